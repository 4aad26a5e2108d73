/*
 * Runs each HRU's management schedule: mgt_schedule_step finds the operations due today by date or
 * heat units, and mgt_sched carries out one and loads the next. The position is kept per HRU in
 * cur_op, while cur_oper is a single working copy shared by the helpers, so one HRU's step has to
 * finish before another's begins. mgt_state_allocate has to come first, then mgt_sched_start to
 * set the position; mgt_sched_year_end lifts a year skip. Harvests pass their result through
 * pl_yield, which mgt_yield_book and the log read before the next harvest clears it.
 */
#include "management/mgt_schedule.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_soil_plant.h"
#include "constituents/salt_loads.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/curve_number.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/chem_db.h"
#include "input/mgt_db.h"
#include "input/mgt_sched_db.h"
#include "input/ops_db.h"
#include "input/plant_db.h"
#include "management/harvest_ops.h"
#include "management/mgt_burn.h"
#include "management/mgt_fertilizer.h"
#include "management/mgt_harvest_kill.h"
#include "management/mgt_log.h"
#include "management/mgt_module.h"
#include "management/mgt_pesticide.h"
#include "management/mgt_puddle.h"
#include "management/mgt_tillage.h"
#include "management/urban_module.h"
#include "objects/objects_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_graze.h"
#include "plant/plant_module.h"
#include "plant/plant_phenology.h"
#include "platform/numeric_routines.h"
#include "platform/stop.h"

using namespace mgt_module;

namespace {

constexpr std::string_view kBlank8 = "        ";
constexpr std::string_view kBlank9 = "         ";

// Keeps a plant number usable for logging: in a community of 3, the value 4 that stands for "none
// named" becomes 3. An empty community gives 1, which mgt_log_line then treats as no plant.
int clamp_plant(int j, int ipl) {
  const int npl = plant_module::pcom(j).npl;
  return npl >= 1 ? std::clamp(ipl, 1, npl) : 1;
}

// The heat-unit fraction that a heat-unit operation is tested against: the plant's own while
// it grows, else the HRU's base-zero fraction of the year.
float trigger_heat_units(int j, int plant_slot) {
  const auto& pc = plant_module::pcom(j);
  // Slot 0 means that no plant is named, and plant 1 is tested in its place.
  const int ipl = std::max(1, plant_slot);
  // The growing switch is one character, read as that character.
  if (ipl <= pc.npl && pc.status(ipl).gro.c[0] == 'y') return pc.status(ipl).phu_plant;
  return hru_module::phubase(j);
}
// Uses the copy in hand, so the result changes as soon as mgt_sched has loaded the next operation.
float trigger_heat_units(int j) { return trigger_heat_units(j, cur_oper.plant_slot); }

void plant_stress_defaults(int j, int ipl) { plant_module::pcom(j).stress(ipl) = {}; }

// The mass b is taken before the harvest or kill, since the pools are already reduced or emptied
// when the line is written.
void log_harvest(int j, int ipl, std::string_view label, float b) {
  const auto& s = plant_module::pcom(j).stress(ipl);
  mgt_log_line(j, mgt_plant_db_name(j, ipl), label, ipl, false, b,
               {pl_yield.mass, s.strsn_sum, s.strsp_sum, s.strstmp_sum, s.strsw_sum, s.strsa_sum});
}

void op_plant(int j) {
  auto& pc = plant_module::pcom(j);
  pc.days_plant = 1;
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    // Several plants of the community may be visited, but only those of the operation's name are
    // started; the others keep their state.
    if (!(cur_oper.option_name == mgt_community_plant_name(j, ipl))) continue;
    auto& st = pc.status(ipl);
    if (st.gro == "n") {
      st.gro = "y";
      st.dorm = "n";
      plant_set_growing(j, ipl);
      // A positive value asks for a transplant: the first transplant record with the method's name
      // gives the plant its starting state. Without a match the plant still grows, from what
      // plant_set_growing gave it.
      if (cur_oper.value > 0.0f) {
        const auto& tp = db_module::transplants;
        for (int t = 1; tp.allocated() && t <= tp.ubound(); ++t) {
          if (tp(t).name == cur_oper.method_name) {
            pl_grow_init(j, ipl, t);
            break;
          }
        }
      }
      mgt_log_line(j, mgt_plant_db_name(j, ipl), "    PLANT ", ipl, true, -1.0f,
                   {pc.growth(ipl).lai, st.lai_pot});
    } else {
      mgt_log_line(j, mgt_plant_db_name(j, ipl), "    PLANT_ALREADY_GROWING", ipl, true, -1.0f,
                   {pc.growth(ipl).lai, st.lai_pot});
    }
  }
}

void op_monsoon(int j) {
  auto& pc = plant_module::pcom(j);
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    auto& st = pc.status(ipl);
    if (!plant_moisture_triggered(st)) continue;
    // The value chooses the step: 1 raises the plant's monsoon flag, and 0 starts a plant that is
    // still not growing and lowers the flag again. A plant already growing is left as it is by 0,
    // and other values change nothing.
    if (cur_oper.value == 0.0f) {
      if (st.gro == "n") {
        plant_start_growth(st);
        st.monsoon = "n";
      }
    } else if (cur_oper.value == 1.0f) {
      st.monsoon = "y";
    }
  }
}

bool name_matches(int j, int ipl) {
  return cur_oper.option_name == "all" || cur_oper.option_name == mgt_community_plant_name(j, ipl);
}

void op_harvest(int j, bool kill) {
  auto& pc = plant_module::pcom(j);
  auto& pm = organic_mineral_mass_module::pl_mass(j);
  const int ih = cur_oper.option_index;
  // Without a valid harvest record the threshold is 0, but mgt_harvest_by_type then returns with
  // an empty yield.
  const float bm_min = db_module::harvest_db.in_bounds(ih) ? db_module::harvest_db(ih).bm_min : 0.0f;
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    // A plain harvest passes over plants that are not growing, whereas harvest with kill also
    // takes those.
    if (!kill && pc.status(ipl).gro != "y") continue;
    const float b = pm.tot(ipl).mass;
    if (name_matches(j, ipl)) {
      pc.days_harv = 1;
      pl_yield = {};
      // The mass must exceed the threshold: with bm_min 500, a plant of 500 kg/ha is not cut. Its
      // zero yield is still booked below, so its harvest counts rise and its area enters the basin
      // sums.
      if (b > bm_min) mgt_harvest_by_type(j, ipl, ih, cur_oper.value);
      // The kill has to follow the harvest, because it empties the pools that the yield is cut
      // from. It does not touch pl_yield, so the booking after it still sees the harvest.
      if (kill) plant_kill(j, ipl);
      mgt_yield_book(j, ipl);
      log_harvest(j, ipl, kill ? "    HARV/KILL " : "    HARVEST ", b);
    }
  }
  // The heat units are reset over the whole community and not only for the named plant; a plain
  // harvest resets the growing plants alone and leaves the HRU's base-zero units running.
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    if (kill) {
      hru_module::phubase(j) = 0.0f;
      plant_stress_defaults(j, ipl);
      pc.status(ipl).phu_plant = 0.0f;
    } else if (pc.status(ipl).gro == "y") {
      pc.status(ipl).phu_plant = 0.0f;
    }
  }
}

void op_kill(int j) {
  auto& pc = plant_module::pcom(j);
  auto& pm = organic_mineral_mass_module::pl_mass(j);
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    const float b = pm.tot(ipl).mass;
    if (name_matches(j, ipl)) {
      plant_kill(j, ipl);
      pl_yield = {};  // a kill yields nothing
      log_harvest(j, ipl, "    KILL ", b);
    }
  }
  // Heat units go back to zero for the whole community, including plants that the operation did
  // not name.
  for (int ipl = 1; ipl <= pc.npl; ++ipl) pc.status(ipl).phu_plant = 0.0f;
}

void op_fert(int j) {
  int ifrt = cur_oper.option_index;
  float amount = cur_oper.value;
  int iapp = cur_oper.method_index;
  // The ponding test is made once, so that nutrients, other constituents and salts of one
  // application all go to the same place, water or soil, whatever the first call does to the
  // storage.
  const bool ponded = hru_module::hru_wet_stor.in_bounds(j) && hru_module::hru_wet_stor(j).flo > 0.0f;
  if (ponded) fert_to_ponded_water(j, ifrt, amount);
  else fert_to_soil_layers(j, ifrt, amount, iapp);
  if (ponded) cs_fert_apply(j, ifrt, amount);
  else cs_fert_layer_apply(j, ifrt, amount, iapp);
  if (ponded) salt_fert_apply(j, ifrt, amount);
  else salt_fert_layer_apply(j, ifrt, amount, iapp);
  // The fertilizer routines take the amount by reference, so the line shows the value as it stands
  // after the application.
  mgt_log_line(j, cur_oper.option_name.view(), ponded ? " FERT-WET" : "    FERT ", 1, true, -1.0f,
               {amount, fert_no3, fert_nh4, fert_orgn, fert_minp, fert_orgp});
}

void op_pest(int j) {
  const auto& pl = constituent_mass_module::constituent_catalog.pest_list;
  int ipest = 0;
  for (int k = 1; k <= pl.num; ++k) {
    if (pl.names(k) == cur_oper.option_name) {
      ipest = k;
      break;
    }
  }
  // Only the copy in hand gets the index found; the schedule's own record stays as it was read.
  cur_oper.option_index = ipest;
  int iapp = cur_oper.method_index;
  // The efficiency scales the dose: 2 kg/ha at 0.75 places 1.5. A missing application record gives
  // efficiency 0 and so an amount of 0.
  const float eff = db_module::chem_app_db.in_bounds(iapp) ? db_module::chem_app_db(iapp).app_eff : 0.0f;
  float amount = cur_oper.value * eff;
  int jj = j;
  // An unknown pesticide name leaves ipest at 0 and nothing is placed, though the operation is
  // still logged.
  if (ipest > 0) pest_apply(jj, ipest, amount, iapp);
  mgt_log_line(j, cur_oper.option_name.view(), "    PEST ", 1, false, -1.0f, {amount});
}

// Logged for the community's plant op_ipl.
void op_drain(int j, int op_ipl) {
  auto& h = hru_module::hru(j);
  const auto& sol = soil_module::soil(j);
  h.tile_dep = cur_oper.value;
  // A depth of zero or less takes the drain out of use by setting its layer to 0.
  if (cur_oper.value <= 0.0f) {
    h.drain_layer = 0;
  } else {
    for (int ly = 1; ly <= sol.nly; ++ly) {
      // The first layer whose z is greater than the drain depth holds the drain. With z of 300,
      // 1000 and 2000, a drain at 900 falls in layer 2 and one at exactly 1000 in layer 3, since
      // the test is strict.
      if (cur_oper.value < sol.phys(ly).z) {
        h.drain_layer = ly;
        break;
      }
    }
  }
  const int ipl = clamp_plant(j, op_ipl);
  mgt_log_line(j, mgt_plant_db_name(j, ipl).substr(0, 16), "  DRAIN_CONTROL", ipl, true, -1.0f, {cur_oper.value});
}

// Logged for the community's plant op_ipl.
void op_pond_irrigation(int j, int op_ipl) {
  const int ir = db_module::irrop_db.in_bounds(cur_oper.option_index) ? cur_oper.option_index : 0;
  // Without a valid irrigation record the default values of the record type are used, so the code
  // below needs no further check.
  const auto& r = db_module::irrop_db.in_bounds(ir) ? db_module::irrop_db(ir) : db_module::IRRIGATION_OP_RECORD{};
  pond_irr_src(j) = cur_oper.method_name.view().substr(0, 5);
  // The paddy's supply is applied with the operation's efficiency and runoff share.
  if (hru_module::irrig.in_bounds(j)) {
    hru_module::irrig(j).eff = r.irr_eff;
    hru_module::irrig(j).frac_surq = r.runoff_frac;
  }
  plant_module::pcom(j).days_irr = 1;
  const float v = cur_oper.value;
  // A positive value is the upper ponding depth, with the lower one from the record, and turns the
  // supply on; zero turns it off and clears both depths.
  if (v >= 0.0f) {
    pond_irr_max(j) = v;
    if (v == 0.0f) {
      pond_irr_on(j) = 0;
      pond_irr_min(j) = 0.0f;
    } else {
      pond_irr_min(j) = r.dep_mm;
      pond_irr_on(j) = 1;
    }
  } else {
    pond_irr_min(j) = r.dep_mm;
    pond_irr_max(j) = r.amt_mm;
  }
  const int ipl = clamp_plant(j, op_ipl);
  const int db2 = cur_oper.method_index;
  mgt_log_line(j, kBlank8, "BEGIN PADDY IRRIGATION ", ipl, false, -1.0f, {cur_oper.value}, &db2);
}

void op_puddle(int j) {
  int ip = 0;
  const auto& pd = db_module::pudl_db;
  // This search runs to the end, so the last of several puddle records with the same name is used,
  // while the tillage search below stops at the first.
  for (int k = 1; pd.allocated() && k <= pd.ubound(); ++k)
    if (pd(k).name == cur_oper.method_name) ip = k;
  auto& wet = hru_module::hru_wet_stor(j);
  if (ip > 0) {
    if (pd(ip).pond > 0.0f) hru_module::hru(j).pond_seep = pd(ip).pond;
    // The storage's sediment is set anew from the record and not added to: a concentration of 500
    // in a storage of 2000 gives 500 x 2000 / 1e6 = 1.
    wet.sed = pd(ip).sed_conc * wet.flo / 1.0e6f;
  }
  int it = 0;
  const auto& td = db_module::tillage_db;
  for (int k = 1; td.allocated() && k <= td.ubound(); ++k) {
    if (td(k).name == cur_oper.option_name) {
      it = k;
      break;
    }
  }
  if (it == 0) return;
  const float depth = hru_module::hru_wet_body.in_bounds(j) ? hru_module::hru_wet_body(j).depth : 0.0f;
  int jj = j;
  // Up to 1 mm of water (0.001 m) counts as dry, and the ordinary tillage mixing is used; deeper
  // water takes part in the mixing through mgt_puddle_mix.
  if (depth <= 0.001f) {
    float bio = 0.0f;
    mgt_tillage_mix(jj, bio, it);
  } else {
    mgt_puddle_mix(jj, it);
  }
}

}  // namespace

// The table entry is used as it stands for January and February and reduced by one from March on:
// with 60 in the March entry, 1 March gives 60. A month outside 1 to 12 gives 0, which
// mgt_sched_start reads as "no date".
int jday_from_month_day(const plat::Array1<int>& days_before, int day, int month) {
  if (month < 1 || month > 12) return 0;
  if (month <= 2) return day + days_before(month);
  return day + days_before(month) - 1;
}

// Operations are matched against the name in the community record; the plant database name stands
// in when the community or its slot is out of bounds.
std::string_view mgt_community_plant_name(int j, int ipl) {
  const auto& pc = plant_module::pcom(j);
  const auto& coms = db_module::plant_communities;
  if (coms.in_bounds(pc.com_db) && coms(pc.com_db).plants.in_bounds(ipl)) return coms(pc.com_db).plants(ipl).name.view();
  return mgt_plant_db_name(j, ipl);
}

std::string_view mgt_plant_db_name(int j, int ipl) {
  // Static, because the returned view has to stay valid after the call ends.
  static const plat::Chr<40> none;
  const auto& pc = plant_module::pcom(j);
  if (ipl < 1 || ipl > pc.npl || !db_module::plant_db.in_bounds(pc.status(ipl).pl_db)) return none.view();
  return db_module::plant_db(pc.status(ipl).pl_db).name.view();
}

void mgt_harvest_by_type(int j, int ipl, int iharv, float residue_frac) {
  // Cleared before any return, so that a missing record or a type not listed below cannot leave
  // the previous harvest's yield to be booked again.
  pl_yield = {};
  if (!db_module::harvest_db.in_bounds(iharv)) return;
  const auto& type = db_module::harvest_db(iharv).harv_type;
  int jj = j, pp = ipl, ih = iharv;
  if (type == "biomass") {
    mgt_harvest_biomass(jj, pp, ih);
  } else if (type == "grain" || type == "stripper" || type == "picker") {
    mgt_harvest_grain(jj, pp, ih);
  } else if (type == "residue") {
    // The residue taken off the field is the harvest's yield, so that it is booked as harvested.
    const auto surface_residue = [j] {
      namespace om = organic_mineral_mass_module;
      om::ORGANIC_MASS t{};
      const auto& r = om::rsd1(j).tot;
      for (int i = 1; r.allocated() && i <= r.ubound(); ++i) t = om::om_add(t, r(i));
      return t;
    };
    // The yield is the fall in the summed residue pools: 3000 kg/ha before and 1800 after give
    // 1200. The first sum has to be taken before mgt_harvest_residue changes the pools.
    const auto before = surface_residue();
    mgt_harvest_residue(jj, residue_frac);
    pl_yield = organic_mineral_mass_module::om_sub(before, surface_residue());
  } else if (type == "tuber" || type == "peanuts") {
    mgt_harvest_tuber(jj, pp, ih);
  }
}

// Reads pl_yield, so it belongs after the harvest and before the next one. It is safe to call once
// the plant is killed as far as its indexes go, because plant_kill keeps the harvest counts and
// the basin yield index.
void mgt_yield_book(int j, int ipl) {
  using organic_mineral_mass_module::om_add;
  auto& pm = organic_mineral_mass_module::pl_mass(j);
  auto& st = plant_module::pcom(j).status(ipl);
  pm.yield_tot(ipl) = om_add(pm.yield_tot(ipl), pl_yield);
  pm.yield_yr(ipl) = om_add(pm.yield_yr(ipl), pl_yield);
  nutrient_day_module::nb_book(j, &nutrient_day_module::NUTRIENT_BALANCE_DAY::harv_n, pl_yield.nitrogen);
  nutrient_day_module::nb_book(j, &nutrient_day_module::NUTRIENT_BALANCE_DAY::harv_p, pl_yield.phosphorus);
  st.harv_count += 1;
  st.harv_count_yr += 1;
  auto& cy = plant_module::crop_yld_bsn;
  if (cy.in_bounds(st.bsn_yld_idx)) {
    const float a = hru_module::hru(j).area_ha;
    cy(st.bsn_yld_idx).area_ha += a;
    // From kg/ha to tonnes: 10 ha at 5000 kg/ha add 50 t. The area is added at each harvest, so a
    // field cut twice counts twice.
    cy(st.bsn_yld_idx).yield += a * pl_yield.mass / 1000.0f;
  }
}

namespace {

// Whether plant community record `com` holds a plant of the name.
bool community_holds(int com, std::string_view plant) {
  const auto& coms = db_module::plant_communities;
  if (com < 1 || !coms.in_bounds(com)) return false;
  const auto& plants = coms(com).plants;
  for (int k = 1; plants.allocated() && k <= plants.ubound(); ++k)
    if (plat::same_text(plants(k).name.view(), plant)) return true;
  return false;
}

// A planting, harvest or kill acts on the plants of the HRU's community of the same name: one
// naming a plant the community lacks does nothing on its date (a field left bare for the whole
// rotation). Each pairing of a schedule and a community that HRUs hold is checked once, at set-
// up; a plant the community lacks stops the run at the operation's line. Such an
// operation otherwise passes without a word.
void mgt_schedule_plants_check() {
  const auto& sc = db_module::sched;
  const auto& coms = db_module::plant_communities;
  const auto& pcom = plant_module::pcom;
  const int n = hru_module::hru.allocated() ? hru_module::hru.ubound() : 0;
  std::vector<std::pair<int, int>> checked;
  for (int j = 1; j <= n; ++j) {
    const int is = hru_module::hru(j).mgt_ops;
    if (is < 1 || !sc.in_bounds(is) || !pcom.in_bounds(j)) continue;
    const int com = pcom(j).com_db;
    const std::pair<int, int> pairing{is, com};
    // HRUs that share both schedule and community would repeat the same test, so a pairing already
    // seen is passed over.
    if (std::find(checked.begin(), checked.end(), pairing) != checked.end()) continue;
    checked.push_back(pairing);
    const auto& s = sc(is);
    for (int k = 1; k <= s.op_count && s.ops.in_bounds(k); ++k) {
      const auto& op = s.ops(k);
      const bool names_plant = op.op_code == "plnt" || op.op_code == "harv" || op.op_code == "kill" ||
                               op.op_code == "hvkl";
      const std::string_view plant = op.option_name.trim();
      // An empty name, "null" and "all" point to no single plant and need no match.
      if (!names_plant || plant.empty() || plant == "all" || plant == "null" || community_holds(com, plant)) continue;
      const std::string where = std::string(input_file_module::input_file_names.landuse.management_sch.trim()) +
                                " line " + std::to_string(op.line) + ": ";
      const std::string what = "operation " + std::to_string(k) + " (" + std::string(op.op_code.trim()) +
                               ") of schedule " + s.name.str() + " names plant \"" + std::string(plant) + "\", but ";
      const auto& so = objects_module::spatial_object;
      // HRUs are numbered from 1 within the spatial objects: with first_hru at 101, HRU 3 is
      // object 103.
      const int iob = object_counts_module::object_counts.first_hru + j - 1;
      const std::string hru_text = "HRU " + std::to_string(j) + " (" + (so.in_bounds(iob) ? so(iob).name.str() + ", " : "") +
                                   "land use " + hru_module::hru_names(j).land_use_mgt_c.str() + ")";
      // This case is handled first because the message after it reads the community record, which
      // has to be in bounds.
      if (com < 1 || !coms.in_bounds(com)) {
        plat::stop(where + what + hru_text + ", which follows the schedule, has no plant community; the " +
                   std::string(op.op_code.trim()) + " would do nothing");
      }
      plat::stop(where + what + "plant community " + coms(com).name.str() + " of " + hru_text +
                 ", which follows the schedule, does not hold it; the " + std::string(op.op_code.trim()) +
                 " would do nothing (add the plant to the community in " +
                 std::string(input_file_module::input_file_names.initial.plant_ini.trim()) + ")");
    }
  }
}

}  // namespace

void mgt_state_allocate() {
  const int n = hru_module::hru.allocated() ? hru_module::hru.ubound() : 0;
  if (n < 1) return;
  // The check needs the schedules, communities and HRU names already read, and comes before any
  // state is made.
  mgt_schedule_plants_check();
  // Each array is made only when it is not allocated yet, so a second call keeps positions and
  // switches already set.
  for (auto* a : {&cur_op, &yr_skip, &graze_on, &graze_days, &graze_ndays, &irr_dtbl_pos, &manure_dtbl_pos,
                  &pond_irr_on})
    if (!a->allocated()) a->allocate(1, n, 0);
  for (auto* a : {&pond_irr_max, &pond_irr_min})
    if (!a->allocated()) a->allocate(1, n, 0.0f);
  if (!pond_irr_src.allocated()) pond_irr_src.allocate(1, n);
  if (!irr_next_day.allocated()) irr_next_day.allocate(1, n);
  if (!dtbl_pos_table.allocated()) dtbl_pos_table.allocate(1, n);
}

void mgt_sched_start(int j) {
  if (!cur_op.in_bounds(j) || !hru_module::hru.in_bounds(j)) return;
  const int is = hru_module::hru(j).mgt_ops;
  const auto& sc = db_module::sched;
  if (!sc.in_bounds(is) || sc(is).op_count < 1) {
    cur_op(j) = 1;
    return;
  }
  const auto& s = sc(is);
  // A first operation without a day of the year gives no calendar to follow, so the schedule
  // starts at its first position.
  if (s.ops(1).day_of_year < 1) {
    cur_op(j) = 1;
    return;
  }
  const int rot = plant_module::pcom.in_bounds(j) ? plant_module::pcom(j).rot_yr : 1;
  const int start_day = time_module::sim_time.day_start;
  int y = 1;
  int prev = s.ops(1).day_of_year;
  int stop = 0;
  for (int k = 1; k <= s.op_count; ++k) {
    const auto& op = s.ops(k);
    if (y == rot && op.day_of_year >= start_day) {
      stop = k;
      break;
    }
    // A rotation year ends at a "skip" or where the day of the year falls: days 100, 250 and 90
    // put the third operation in year 2.
    if (op.op_code == "skip" || op.day_of_year < prev) y += 1;
    prev = op.day_of_year;
  }
  // The operation before the first one still due this year is the last one done.
  const int pos = stop > 0 ? stop - 1 : s.op_count;
  cur_op(j) = std::clamp(pos, 1, std::max(1, s.op_count));
}

// Ends the skipping of the year, so that heat-unit operations can run again, and starts the HRU's
// base-zero heat units from zero.
void mgt_sched_year_end(int j) {
  if (hru_module::phubase.in_bounds(j)) hru_module::phubase(j) = 0.0f;
  if (!yr_skip.in_bounds(j)) return;
  yr_skip(j) = 0;
  const int is = hru_module::hru(j).mgt_ops;
  const auto& sc = db_module::sched;
  if (!sc.in_bounds(is) || sc(is).op_count < 1) return;
  int& c = cur_op(j);
  if (c < 1 || c > sc(is).op_count) c = 1;
  // A "skip" holds the position until here; now it moves on, and from the last operation back to
  // the first. In a schedule of 5, a skip at 5 leads to 1.
  if (sc(is).ops(c).op_code == "skip") c = c + 1 > sc(is).op_count ? 1 : c + 1;
}

void mgt_graze_day(int j) {
  if (!graze_on.in_bounds(j) || graze_on(j) != 1) return;
  // The day is counted before the test, so a period of 3 days grazes on three calls and then
  // switches off, and a period of 0 days still grazes once.
  graze_days(j) += 1;
  plant_graze(j);
  if (graze_days(j) >= graze_ndays(j)) {
    graze_days(j) = 0;
    graze_on(j) = 0;
  }
}

void mgt_schedule_step(int j) {
  if (!cur_op.in_bounds(j) || !plant_module::pcom.in_bounds(j) || !organic_mineral_mass_module::pl_mass.in_bounds(j))
    return;
  isched = hru_module::hru(j).mgt_ops;
  const auto& sc = db_module::sched;
  if (!sc.in_bounds(isched)) return;
  const int nops = sc(isched).op_count;
  if (nops < 1) return;
  // A position outside the schedule goes back to its first operation before it is used as an
  // index.
  if (cur_op(j) < 1 || cur_op(j) > nops) cur_op(j) = 1;
  const auto& t = time_module::sim_time;
  // The operation due next is copied to the one being run only on a day it runs: by its date, or
  // by its heat units on a day the schedule is not skipping its year.
  {
    const auto& next = sc(isched).ops(cur_op(j));
    const bool by_date = next.month == t.mon && next.day == t.day;
    if (!by_date && (yr_skip(j) == 1 || !(next.heat_unit_frac > 0.0f &&
                                          trigger_heat_units(j, next.plant_slot) > next.heat_unit_frac)))
      return;
  }
  cur_oper = sc(isched).ops(cur_op(j));
  // Each operation runs at most once a day: a full turn of the schedule ends the step.
  int runs = 0;
  // mgt_sched replaces cur_oper with the next operation, so each pass tests a new one and several
  // operations of the same date run in schedule order.
  while (runs < nops && cur_oper.month == t.mon && cur_oper.day == t.day) {
    mgt_sched(j, isched);
    ++runs;
    // A schedule of one operation would load itself again, and a "skip" stays in place, so both
    // end the loop.
    if (nops == 1 || yr_skip(j) == 1) break;
  }
  if (yr_skip(j) == 1) return;
  float phu = trigger_heat_units(j);
  // The units must exceed the operation's fraction: at a fraction of 1.15, a plant at exactly 1.15
  // waits. The count of runs carries over from the dated operations, so both loops together stay
  // within one turn.
  while (runs < nops && cur_oper.heat_unit_frac > 0.0f && phu > cur_oper.heat_unit_frac) {
    mgt_sched(j, isched);
    ++runs;
    if (nops == 1) break;
    // Read again, because the operation just run may have started a plant or reset its heat units,
    // and the next one may name another plant.
    phu = trigger_heat_units(j);
    // A "skip" that follows a heat-unit operation is run at once, without a test of its own date
    // or heat units, so that the rest of the year is passed over from this day.
    if (cur_oper.op_code == "skip" && runs < nops) {
      mgt_sched(j, isched);
      ++runs;
    }
    if (yr_skip(j) == 1) break;
  }
}

void mgt_sched(int j, int is) {
  auto& pc = plant_module::pcom(j);
  auto& h = hru_module::hru(j);
  // This is a reference into cur_oper, so it changes when the next operation is loaded at the end;
  // the last test of it has to come before that.
  const auto& code = cur_oper.op_code;

  // The plant of the community that the operation names, in a community of several plants (one
  // past the last when it names none of them); 1 in a community of one.
  int op_ipl = 1;
  if (!(code == "fert")) {
    // The slot is set in the copy in hand, and loading the next operation replaces it.
    cur_oper.plant_slot = 0;
    if (pc.com_db > 0 && pc.npl > 1) {
      int ipl = 1;
      for (; ipl <= pc.npl; ++ipl)
        if (cur_oper.option_name == mgt_community_plant_name(j, ipl)) break;
      op_ipl = ipl;
      if (ipl <= pc.npl) cur_oper.plant_slot = ipl;
    }
  }
  // For a name that matches no plant this gives plant 1, unlike op_ipl, which clamp_plant turns
  // into the last plant.
  const int ipl1 = clamp_plant(j, std::max(1, cur_oper.plant_slot));

  if (code == "plnt") {
    op_plant(j);
  } else if (code == "mons") {
    op_monsoon(j);
  } else if (code == "harv") {
    op_harvest(j, false);
  } else if (code == "kill") {
    op_kill(j);
  } else if (code == "hvkl") {
    op_harvest(j, true);
  } else if (code == "till") {
    int jj = j, it = cur_oper.option_index;
    float bio = 0.0f;
    mgt_tillage_mix(jj, bio, it);
    const auto& td = db_module::tillage_db;
    const auto& rec = td.in_bounds(it) ? td(it) : db_module::TILLAGE_RECORD{};
    mgt_log_line(j, rec.name.view(), "    TILLAGE ", ipl1, false, -1.0f, {rec.mix_eff});
  } else if (code == "irrm" || code == "irpm") {
    const auto& ir = db_module::irrop_db;
    const auto r = ir.in_bounds(cur_oper.option_index) ? ir(cur_oper.option_index) : db_module::IRRIGATION_OP_RECORD{};
    auto& irr = hru_module::irrig(j);
    // With 50 mm, an efficiency of 0.8 and a runoff share of 0.1, 50 x 0.8 x 0.9 = 36 mm are
    // applied and 5 mm run off.
    irr.applied = r.amt_mm * r.irr_eff * (1.0f - r.runoff_frac);
    irr.runoff = r.amt_mm * r.runoff_frac;
    pc.days_irr = 1;
    mgt_log_line(j, kBlank8, "IRRIGATE ", 1, false, -1.0f, {irr.applied, irr.runoff});
  } else if (code == "fert") {
    op_fert(j);
  } else if (code == "pest") {
    op_pest(j);
  } else if (code == "graz") {
    graze_on(j) = 1;
    graze_days(j) = 0;
    // The fraction is cut off, so 2.9 gives 2 days. A new operation restarts the count even when
    // an earlier period still runs.
    graze_ndays(j) = static_cast<int>(cur_oper.value);
    const auto& g = db_module::grazeop_db;
    plant_module::graze = g.in_bounds(cur_oper.option_index) ? g(cur_oper.option_index) : db_module::GRAZE_OP_RECORD{};
    mgt_log_line(j, kBlank9, "    GRAZE ", ipl1, false, -1.0f, {plant_module::graze.eat, plant_module::graze.manure});
  } else if (code == "cnup") {
    // A reference, so the changed curve number is stored in cn2 before the retention update and
    // the log use it.
    auto& cn = hru_module::cn2(j);
    cn = chg_par_value(cn, plat::Chr<16>(cur_oper.option_name.view().substr(0, 16)), cur_oper.value, 35.0f, 95.0f);
    int jj = j;
    cn2_retention_update(cn, jj);
    mgt_log_line(j, cur_oper.option_name.view(), "    CNUP ", 1, true, -1.0f, {cur_oper.value, cn});
  } else if (code == "burn") {
    int jj = j, ifire = cur_oper.option_index;
    // A fire goes over every plant of the community, whatever name the operation carries.
    for (int ipl = 1; ipl <= pc.npl; ++ipl) mgt_burn(jj, ipl, ifire);
    mgt_log_line(j, kBlank8, "    BURN ", 1, false, -1.0f, {});
  } else if (code == "swep") {
    const auto& sw = db_module::sweepop_db;
    sweep_op = sw.in_bounds(cur_oper.option_index) ? sw(cur_oper.option_index) : db_module::SWEEP_OP_RECORD{};
    // The efficiency goes to the urban module, where it stays until the next sweep replaces it.
    urban_module::sweep_frac = sweep_op.eff;
    mgt_log_line(j, kBlank8, "STREET SWEEP ", ipl1, false, -1.0f, {});
  } else if (code == "dwm") {
    op_drain(j, op_ipl);
  } else if (code == "weir") {
    if (hru_module::hru_wet_body.in_bounds(j)) {
      auto& wb = hru_module::hru_wet_body(j);
      // Height comes in mm: 100 gives 0.1 m, and on 2 ha a pvol of 0.1 x 2 x 10000 = 2000 m3. The
      // evol is raised to at least 1.1 times that, 2200, and is not lowered.
      wb.weir_hgt = cur_oper.value / 1000.0f;
      wb.pvol = wb.weir_hgt * h.area_ha * 10000.0f;
      wb.evol = std::max(wb.evol, 1.1f * wb.pvol);
    }
  } else if (code == "irrp") {
    op_pond_irrigation(j, op_ipl);
  } else if (code == "pudl") {
    op_puddle(j);
  } else if (code == "skip") {
    yr_skip(j) = 1;
  }

  const auto& s = db_module::sched(is);
  // A "skip" keeps its position, and mgt_sched_year_end moves past it; the other operations
  // advance by one, and the last wraps to the first.
  if (!(code == "skip")) {
    cur_op(j) += 1;
    if (cur_op(j) > s.op_count) cur_op(j) = 1;
  }
  // The next operation is loaded even when it is not due today; mgt_schedule_step tests it before
  // running it.
  cur_oper = s.ops(cur_op(j));
}
