/*
 * Applies the calibration updates in list order to the model's data in place, so a later update of
 * the same value starts from what an earlier one left. For each object an update lists, all its
 * conditions must hold first; the object type of the parameter's definition then picks the route.
 * Plant and weather values are changed here, while soil layers, release tables and everything else
 * go through cal_parm_update. The soils, plant communities, weather series and simulation years
 * must therefore be set up before the call.
 */
#include "calibration/cal_apply.h"

#include <algorithm>
#include <string>

#include "calibration/cal_parm_update.h"
#include "calibration/calibration_module.h"
#include "calibration/region_ls_read.h"
#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "management/decision_table_module.h"
#include "plant/plant_module.h"
#include "platform/numeric_routines.h"
#include "platform/stop.h"

namespace cal = calibration_module;

namespace {

// Whether a condition holds for object n: the object's text named by var equals targc. A
// condition on an object that does not exist fails; an unknown var always holds.
bool condition_holds(const cal::CALIBRATION_CONDITIONS& c, int n) {
  // The test n >= 1 stands beside in_bounds because an array that starts at 0 would otherwise let
  // object 0 through.
  const auto& targ = c.targc;
  const auto& hru = hru_module::hru;
  const auto& soils = soil_module::soil;
  if (c.var == "hsg") return n >= 1 && soils.in_bounds(n) && soils(n).hydgrp == targ.trim();
  if (c.var == "texture") return n >= 1 && soils.in_bounds(n) && soils(n).texture == targ.trim();
  if (c.var == "res_typ") {
    const auto& t = decision_table_module::res_rel_dtbls;
    return n >= 1 && t.in_bounds(n) && t(n).name == targ.trim();
  }
  if (c.var == "plant") {
    const auto& pcom = plant_module::pcom;
    if (n < 1 || !pcom.in_bounds(n)) return false;
    // Only the first plant is compared, and a community with no plants or no stored name passes.
    const auto& pc = pcom(n);
    // The first plant's name in full: a target longer than the stored name never matches it.
    return pc.npl < 1 || !pc.pl_name.in_bounds(1) || pc.pl_name(1) == targ.trim();
  }
  if (c.var == "landuse") return n >= 1 && hru.in_bounds(n) && hru_module::hru_names(n).land_use_mgt_c == targ.trim();
  // An HRU's regions are the landscape calibration regions of "ls_reg.def" that hold it.
  if (c.var == "region" || c.var == "region_lte") return ls_region_holds(targ.trim(), n);
  return true;
}

float changed(float v, const cal::PARAMETER_CHANGE& chg) {
  return chg_par_value(v, chg.chg_typ, chg.val, chg.absmin, chg.absmax);
}

// The plant values of HRU n's community.
void plant_change(const cal::UPDATE_PARAMETERS& u, int n, const cal::PARAMETER_CHANGE& chg) {
  auto& pcom = plant_module::pcom;
  if (n < 1 || !pcom.in_bounds(n)) return;
  auto& pc = pcom(n);
  // Bounded by the allocated status entries as well, in case npl is larger.
  const int npl = std::min(pc.npl, pc.status.ubound());
  const auto& name = chg.name;
  if (name == "phu_mat" || name == "lai_pot" || name == "harv_idx") {
    for (int p = 1; p <= npl; ++p) {
      // The change is made once for each condition whose target is this plant's name, so an update
      // without conditions leaves these three values alone.
      for (int k = 1; k <= u.conds; ++k) {
        if (!(pc.pl_name(p) == u.cond(k).targc.trim())) continue;
        auto& g = pc.status(p);
        float& v = name == "phu_mat" ? g.phu_mat : name == "lai_pot" ? g.lai_pot : g.harv_idx;
        v = changed(v, chg);
      }
    }
  } else if (name == "epco") {
    // Unlike the values above, epco changes for every plant of the community, whatever its name.
    // The pass runs once with no plant condition or one, and three times with three, each pass
    // working on the result of the last.
    int plant_conds = 0;
    for (int k = 1; k <= u.conds; ++k)
      if (u.cond(k).var == "plant") ++plant_conds;
    for (int times = std::max(1, plant_conds); times > 0; --times)
      for (int p = 1; p <= npl; ++p) pc.status(p).epco = changed(pc.status(p).epco, chg);
  }
}

// Days day1..day2 of years year1..year2 of weather station n's series. Years outside the run
// and the series, and days outside 1 to 366, are left out.
void climate_change(const cal::UPDATE_PARAMETERS& u, int n, const cal::PARAMETER_CHANGE& chg) {
  const bool precip = chg.name == "precip";
  if (!precip && !(chg.name == "temp")) return;
  auto& series = precip ? climate_module::pcp_series : climate_module::tmp_series;
  if (n < 1 || !series.in_bounds(n)) {
    plat::note(plat::NoteEffect::changes_results, "calibration.cal: " + u.name.str() + " names weather station " +
                                                      std::to_string(n) + ", which does not exist; left out");
    return;
  }
  auto& s = series(n);
  if (!s.daily.allocated()) return;
  const auto& t = time_module::sim_time;
  const int y1 = std::max(u.year1, t.yr_start), y2 = std::min(u.year2, t.yr_end);
  const int d1 = std::max(u.day1, 1), d2 = std::min(u.day2, 366);
  for (int y = y1; y <= y2; ++y) {
    // Column of year y in the series. With yr_start 2001 and year_offset 2, 2003 gives column 1,
    // while 2002 gives 0 and is skipped.
    const int iy = y - t.yr_start + 1 - s.year_offset;
    if (iy < 1 || iy > s.daily.ubound(2)) continue;
    for (int d = d1; d <= d2; ++d) s.daily(d, iy) = changed(s.daily(d, iy), chg);
  }
}

}  // namespace

void cal_parms_apply() {
  for (int i = 1; i <= cal::cal_upd_count; ++i) {
    const cal::UPDATE_PARAMETERS& u = cal::cal_upd(i);
    // A database number outside the table falls back to entry 0, and if that is missing too, to a
    // default definition, so the lookup stays in bounds.
    const int idb = cal::cal_parms.in_bounds(u.num_db) ? u.num_db : 0;
    const cal::CALIBRATION_PARAMETER def = cal::cal_parms.in_bounds(idb) ? cal::cal_parms(idb) : cal::CALIBRATION_PARAMETER{};
    cal::PARAMETER_CHANGE chg;
    chg.name = u.name.trim();
    chg.chg_typ = u.chg_typ;
    chg.val = u.val;
    chg.num_db = u.num_db;
    chg.absmin = def.absmin;
    chg.absmax = def.absmax;
    const auto& ob_typ = def.ob_typ;
    for (int j = 1; j <= u.num_tot; ++j) {
      const int n = u.num(j);
      chg.n = n;
      // chg is reused for all objects of the update, so the layer left by the previous object's
      // loop has to be cleared.
      chg.ly = 0;
      bool pass = true;
      for (int k = 1; k <= u.conds && pass; ++k) pass = condition_holds(u.cond(k), n);
      if (!pass) continue;
      if (ob_typ == "sol") {
        const auto& soils = soil_module::soil;
        if (n < 1 || !soils.in_bounds(n)) continue;
        const int nly = soils(n).nly;
        // A zero lyr1 or lyr2 leaves that end open. In a soil of 5 layers, 0 and 0 give layers 1
        // to 5, and 2 and 9 give 2 to 5; a first layer below the profile changes nothing.
        const int first = u.lyr1 > 1 ? u.lyr1 : 1;
        const int last = u.lyr2 > 0 ? std::min(u.lyr2, nly) : nly;
        for (int ly = first; ly <= last; ++ly) {
          chg.ly = ly;
          cal_parm_update(n, ly, chg);
        }
      } else if (ob_typ == "rdt") {
        // For release tables these five fields serve as switches, not as layers, years or days.
        // Each nonzero one passes its position on as the layer: with only lyr2 and day1 set, the
        // calls are for 2 and 5.
        const int flags[5] = {u.lyr1, u.lyr2, u.year1, u.year2, u.day1};
        if (!(chg.name == "drawdown_days") && !(chg.name == "withdraw_rate")) continue;
        for (int k = 0; k < 5; ++k) {
          if (flags[k] == 0) continue;
          chg.ly = k + 1;
          cal_parm_update(n, k + 1, chg);
        }
      } else if (ob_typ == "plt") {
        plant_change(u, n, chg);
      } else if (ob_typ == "cli") {
        climate_change(u, n, chg);
      } else {
        cal_parm_update(n, 0, chg);
      }
    }
  }
}
