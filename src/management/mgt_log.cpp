/*
 * Gathers the state of an HRU at the moment of the call and writes it as one list line to the
 * management or the land-use unit. The pools are read as they stand, so a biomass from before an
 * operation has to be handed in by the caller. Nothing here changes model state, and a closed unit
 * makes a call return without output.
 */
#include "management/mgt_log.h"

#include "control/basin_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

bool mgt_log_on() {
  return basin_module::print_on(basin_module::basin_print_codes.mgt_out) && plat::unit_is_open(plat::MGT_OUT_UNIT);
}

void mgt_log_line(int j, std::string_view name, std::string_view label, int ipl, bool rsd_total, float biomass,
                  std::initializer_list<float> vars, const int* tail) {
  using namespace organic_mineral_mass_module;
  if (!mgt_log_on()) return;
  const auto& t = time_module::sim_time;
  // These columns start at zero and stay so when HRU j lies outside an array's bounds, so the line
  // keeps its layout.
  float phubase = 0.0f, phuplant = 0.0f, sw = 0.0f, rsd = 0.0f, no3 = 0.0f, solp = 0.0f;
  if (hru_module::phubase.in_bounds(j)) phubase = hru_module::phubase(j);
  if (soil_module::soil.in_bounds(j)) sw = soil_module::soil(j).sw;
  if (hru_module::soil_no3.in_bounds(j)) no3 = hru_module::soil_no3(j);
  if (hru_module::soil_solp.in_bounds(j)) solp = hru_module::soil_solp(j);
  const bool has_plant = plant_module::pcom.in_bounds(j) && ipl >= 1 && ipl <= plant_module::pcom(j).npl;
  if (has_plant) phuplant = plant_module::pcom(j).status(ipl).phu_plant;
  // A negative biomass asks for the plant's present total mass; without a valid plant it becomes
  // 0.
  if (biomass < 0.0f) biomass = has_plant && pl_mass.in_bounds(j) ? pl_mass(j).tot(ipl).mass : 0.0f;
  if (rsd1.in_bounds(j)) {
    const auto& r = rsd1(j);
    if (rsd_total) rsd = r.tot_com.mass;
    else if (r.tot.in_bounds(ipl)) rsd = r.tot(ipl).mass;
  }
  plat::ListWriter w(plat::MGT_OUT_UNIT);
  w << j << t.yr << t.mon << t.day << name << label << phubase << phuplant << sw << biomass << rsd << no3 << solp;
  for (float v : vars) w << v;
  if (tail) w << *tail;
}

void lu_log_names(int j, std::string_view label, std::string_view before, std::string_view after) {
  // Only the open unit decides here; the print switch tested by mgt_log_on has no say.
  if (!plat::unit_is_open(plat::LU_CHANGE_OUT_UNIT)) return;
  const auto& t = time_module::sim_time;
  plat::ListWriter w(plat::LU_CHANGE_OUT_UNIT);
  w << j << t.yr << t.mon << t.day << label << before << after << "   0   0";
}

void lu_log_values(int j, std::string_view label, std::string_view names, float before, float after) {
  if (!plat::unit_is_open(plat::LU_CHANGE_OUT_UNIT)) return;
  const auto& t = time_module::sim_time;
  plat::ListWriter w(plat::LU_CHANGE_OUT_UNIT);
  w << j << t.yr << t.mon << t.day << label << names << before << after;
}
