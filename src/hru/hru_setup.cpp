/*
 * Builds the HRUs at the start of a run and opens two of their reports. hru_setup fills the shared
 * hru array from the HRU records, then lets land use, septic systems, soils, other structures,
 * plants, curve numbers and constituents build on it in that order. hru_landuse_apply turns the
 * land use number held in an HRU into record numbers that the later steps read, so that number
 * must be set before the call. Pond set-up and the linking of schedules to decision tables are
 * separate entry points, which hru_setup does not call.
 */
#include "hru/hru_setup.h"
#include "hru/hru_wetland.h"

#include <string>

#include "calibration/soft_calibration_module.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/hru_soil_constituents.h"
#include "constituents/pesticide_hru.h"
#include "control/object_counts_module.h"
#include "control/program_module.h"
#include "hru/curve_number.h"
#include "hru/hru_allocate.h"
#include "hru/hru_output_day.h"
#include "hru/hru_data_read.h"
#include "hru/hru_init_factors.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru/soil_profile.h"
#include "input/channel_read.h"
#include "input/landuse_db.h"
#include "input/mgt_sched_db.h"
#include "management/dtbl_counters.h"
#include "management/structure_apply.h"
#include "platform/format.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "plant/carbon_params_read.h"
#include "plant/plant_init.h"
#include "plant/plant_module.h"

namespace {

std::string title_line() {
  return " " + std::string(object_counts_module::project_name.view()) + std::string(program_module::prog.view());
}

// n must not be negative: the cast would turn it into a huge size and the string constructor would
// throw.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

void write_erosion_heading() {
  plat::open_unit(plat::EROSION_OUT_UNIT, "erosion.out", plat::output_options());
  plat::write_line(plat::EROSION_OUT_UNIT, title_line());
  plat::write_line(plat::EROSION_OUT_UNIT,
                   " " + blanks(6) + "     e" + "     s" + "     p" + "  peak_r" + "   k_fac" + "      slope     " +
                       "     length " + "  ls_factor " + "   p_factor " + "   c_factor " + "      rsd_m " +
                       " rsd_pctcov " + "   rsd_cfac " + "   can_lai3 " + "   can_hgt  " + "   can_cfac ");
  // The units stand under the names by width alone, so both lines must change together. The 24
  // blanks here cover the first 6 blanks and the three 6-character columns e, s and p; the
  // 8-character "m" then falls under peak_r.
  plat::write_line(plat::EROSION_OUT_UNIT, " " + blanks(24) + "       m" + blanks(8) + "        m/m     " +
                                               "          m " + blanks(36) + "      kg/ha " + "    percent " +
                                               blanks(24) + "          m " + blanks(12));
}

void write_checker() {
  using namespace hru_module;
  plat::open_unit(plat::CHECKER_UNIT, "checker.out", plat::output_options());
  plat::write_line(plat::CHECKER_UNIT, title_line());
  // The 32 blanks span the two 16-character names that open a data row; the headings after them
  // are 12 characters wide, like the numbers.
  plat::write_line(plat::CHECKER_UNIT, " " + blanks(32) + "       zmx  " + "     usle_k " + "      sumfc " +
                                           "      sumul " + "     usle_p " + "    usle_ls " + "       esco " +
                                           "       epco " + "    cn3_swf " + "      perco " + "    latq_co " +
                                           "  tiledrain ");
  // The 84 blanks skip the seven 12-character columns without a unit, usle_p to latq_co, so that
  // the tile note lands on the last one.
  plat::write_line(plat::CHECKER_UNIT, " " + std::string("sname           ") + "hydgrp          " + "       (mm) " + blanks(12) + "       (mm) " +
                                           "       (mm) " + blanks(84) + "0=notile;1=tile;");
  plat::write_line(plat::FILES_OUT_UNIT, " CHK                       checker.out");
  plat::mark_file_listed("checker.out");
  for (int j = 1; j <= hru.ubound(); ++j) {
    const auto& sol = soil_module::soil(j);
    const auto& h = hru(j);
    // The format fixes the order of the arguments: two names, eleven reals, then the integer
    // tiledrain. A new column needs a change here and in both heading lines.
    plat::wfmt(plat::CHECKER_UNIT, "(2a16,11f12.4,i12)", sol.snam, sol.hydgrp, sol.zmx, sol.usle_k, sol.sumfc,
               sol.sumul, h.usle_p, h.usle_ls, h.esco, h.epco, h.cn3_swf, h.perco, h.latq_co, h.tiledrain);
  }
}


void hru_landuse_init_all() {
  for (int j = 1; j <= hru_module::hru.ubound(); ++j) {
    // hru_landuse_apply reads land_use_mgt and not the database number, so the copy has to come
    // first.
    hru_module::hru(j).land_use_mgt = hru_module::hru(j).db.land_use_mgt;
    hru_landuse_apply(j);
  }
}

void hru_init_structures() {
  // Pairs the type text given to structure_apply with the land use field that names the practice
  // and the link field that holds its record number. The type need not match the field: bmpuser
  // goes out as "user_def". Septic systems are left out because hru_setup installs them earlier.
  const struct {
    const char* type;
    plat::Chr<40> db_module::LANDUSE_DB::*name;
    int db_module::LANDUSE_LINKS::*num;
  } practices[] = {
      {"tiledrain", &db_module::LANDUSE_DB::tiledrain, &db_module::LANDUSE_LINKS::tiledrain},
      {"fstrip", &db_module::LANDUSE_DB::fstrip, &db_module::LANDUSE_LINKS::fstrip},
      {"grassww", &db_module::LANDUSE_DB::grassww, &db_module::LANDUSE_LINKS::grassww},
      {"user_def", &db_module::LANDUSE_DB::bmpuser, &db_module::LANDUSE_LINKS::bmpuser},
  };
  for (int j = 1; j <= hru_module::hru.ubound(); ++j) {
    const int lu = hru_module::hru(j).land_use_mgt;
    if (!db_module::lum.in_bounds(lu) || !db_module::lum_links.in_bounds(lu)) continue;
    for (const auto& p : practices) {
      if (db_module::lum(lu).*p.name == "null") continue;
      // A local copy, so the land use's link record, which other HRUs may share, stays as it is
      // whatever the call does with the number.
      int num = db_module::lum_links(lu).*p.num;
      structure_apply(plat::Chr<16>(p.type), num, j);
    }
  }
}

}  // namespace

// Records the land use's choices in HRU j.
void hru_landuse_apply(int j) {
  auto& h = hru_module::hru(j);
  const int lu = h.land_use_mgt;
  // A land use number without links changes nothing: the HRU keeps the choices it had.
  if (!db_module::lum_links.in_bounds(lu)) return;
  const auto& l = db_module::lum_links(lu);
  const auto& use = db_module::lum(lu);
  // The community takes the land use's name for it, also when no "plant.ini" record matched.
  if (plant_module::pcom.in_bounds(j)) plant_module::pcom(j).name = use.plant_com.view().substr(0, 35);
  auto& names = hru_module::hru_names(j);
  names.lum_group_c = use.lum_group;
  // Position of the calibration group among the land uses to calibrate; the last equal name
  // counts, and without one the position is kept.
  const auto& cal_names = calibration_module::cal_lum_names;
  // With equal names at positions 2 and 5, lum_group ends as 5, since the loop does not stop at a
  // match.
  for (int i = 1; i <= calibration_module::cal_lum_count && cal_names.in_bounds(i); ++i)
    if (cal_names(i) == names.lum_group_c) h.lum_group = i;
  h.plant_cov = l.plant_cov;
  // Set before the sweeping search below, which looks up the schedule through h.mgt_ops.
  h.mgt_ops = l.mgt_ops;
  // Street sweeping follows the schedule's first "swep" operation: from its day of year, or,
  // for an operation timed by heat units, once its heat-unit fraction is passed.
  auto& sd = hru_module::sweep_day;
  auto& st = hru_module::sweep_trigger;
  if (sd.in_bounds(j) && st.in_bounds(j)) {
    // Cleared first, so that a schedule without a "swep" operation does not keep the trigger of an
    // earlier land use.
    sd(j) = 0;
    st(j) = 0.0f;
    const auto& sc = db_module::sched;
    if (sc.in_bounds(h.mgt_ops)) {
      const auto& ops = sc(h.mgt_ops).ops;
      for (int k = 1; k <= sc(h.mgt_ops).op_count && ops.in_bounds(k); ++k) {
        if (ops(k).op_code == "swep") {
          sd(j) = ops(k).day_of_year;
          st(j) = ops(k).heat_unit_frac;
          break;
        }
      }
    }
  }
  // Only the record numbers are stored here; putting a practice into effect is left to
  // structure_apply.
  h.tiledrain = l.tiledrain;
  h.septic = l.septic;
  h.fstrip = l.fstrip;
  h.grassww = l.grassww;
  h.bmpuser = l.bmpuser;
  h.cn_lu = l.cn_lu;
  h.cons_prac = l.cons_prac;
}

// HRU set-up; its last step, taken also without HRUs, reads the route nutrient records.
void hru_setup() {
  const int nhru = object_counts_module::object_counts.hru;
  if (nhru > 0) {
    hru_allocate();
    hru_data_read();
    // Must come before the release of hru_data below, and before the land use step, which reads
    // the copied db numbers.
    hru_data_copy();
    // Each HRU record now holds its copy of the database numbers and names.
    hru_module::hru_data.deallocate();
    hru_landuse_init_all();
    hru_init_names();
    hru_output_allocate();
    carbon_params_read();

    // Septic systems are installed before the soils, which give them a layer of their own.
    for (int j = 1; j <= nhru; ++j) {
      const int lu = hru_module::hru(j).land_use_mgt;
      if (!db_module::lum.in_bounds(lu) || !db_module::lum_links.in_bounds(lu)) continue;
      if (db_module::lum(lu).septic == "null") continue;
      int num = db_module::lum_links(lu).septic;
      structure_apply(plat::Chr<16>("septic"), num, j);
    }
    soil_profile_setup();
    // These practices follow the soil set-up, unlike the septic systems above. Both loops need the
    // land use number that hru_landuse_init_all has stored.
    hru_init_structures();
    hru_plant_init_all();
    hru_cn2_init_all();
    hru_init_factors();

    const auto& cat = constituent_mass_module::constituent_catalog;
    if (cat.pest_list.num > 0) hru_pest_balance_allocate();
    if (cat.pest_list.num > 0) hru_pest_soil_plant_init();
    if (cat.path_list.num > 0) path_hru_init();
    if (cat.salt_list.num > 0) hru_salt_soil_alloc();
    if (cat.cs_list.num > 0) hru_cs_init();

    write_erosion_heading();
    // Comes after the steps above so that the table shows the values they leave in the soils and
    // HRUs.
    write_checker();
  }
  cha_nut_read();
}

// Sets up the ponds and their starting water. It reads each HRU's area and surface storage number,
// so it must run after hru_setup; hru_wetland_init passes over an HRU whose storage number is 0 or
// less.
void hru_init_hyd_copy() {
  for (int j = 1; j <= hru_module::hru.ubound(); ++j) hru_wetland_init(j);
}

void sched_dtbl_resolve() { sched_dtbl_link(); }
