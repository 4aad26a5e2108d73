// Decision-table actions that work the soil or apply chemicals.
#include <algorithm>
#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "constituents/salt_loads.h"
#include "hru/curve_number.h"
#include "hru/hru_module.h"
#include "input/mgt_db.h"
#include "input/ops_db.h"
#include "management/dtbl_action_kinds.h"
#include "management/mgt_burn.h"
#include "management/mgt_fertilizer.h"
#include "management/mgt_log.h"
#include "management/mgt_module.h"
#include "management/mgt_pesticide.h"
#include "management/mgt_puddle.h"
#include "management/mgt_tillage.h"
#include "plant/plant_graze.h"
#include "plant/plant_module.h"
#include "platform/numeric_routines.h"

namespace {

// Fills the name field of log lines for actions that pass no record name or option.
constexpr std::string_view kBlank8 = "        ";

void act_till(DTBL_ACT& x) {
  if (!x.limit_ok()) return;
  mgt_module::act_till = x.db();
  int jj = x.j, it = x.db();
  float bio = 0.0f;
  mgt_tillage_mix(jj, bio, it);
  // An index outside the tillage table logs a default record with its own name and mixing
  // efficiency, so the table is never read out of range.
  const auto& td = db_module::tillage_db;
  const auto& rec = td.in_bounds(it) ? td(it) : db_module::TILLAGE_RECORD{};
  mgt_log_line(x.j, rec.name.view(), "    TILLAGE", 1, false, -1.0f, {rec.mix_eff});
  x.count_full();
}

// Uses two names: the option picks the puddling record, which sets seepage and sediment, and the
// action name picks the tillage record that drives the mixing. Either may be missing without
// stopping the other.
void act_puddle(DTBL_ACT& x) {
  if (!x.limit_ok()) return;
  const auto& pd = db_module::pudl_db;
  int ip = 0;
  // Runs through the whole table, so the last record of a duplicated name wins; the tillage search
  // below stops at the first.
  for (int k = 1; pd.allocated() && k <= pd.ubound(); ++k)
    if (pd(k).name == x.a.option) ip = k;
  auto& wet = hru_module::hru_wet_stor(x.j);
  if (ip > 0) {
    mgt_module::act_pudl = ip;
    if (pd(ip).pond > 0.0f) hru_module::hru(x.j).pond_seep = pd(ip).pond;
    // Replaces the stored sediment instead of adding to it: a concentration of 500 in a flow
    // volume of 20000 gives 500 * 20000 / 1e6 = 10.
    wet.sed = pd(ip).sed_conc * wet.flo / 1.0e6f;
  }
  int it = 0;
  const auto& td = db_module::tillage_db;
  for (int k = 1; td.allocated() && k <= td.ubound(); ++k) {
    if (td(k).name == x.a.act_name) {
      it = k;
      break;
    }
  }
  // A name that no record carries mixes nothing.
  if (it > 0) {
    mgt_module::act_till = it;
    int jj = x.j;
    const float depth = hru_module::hru_wet_body.in_bounds(x.j) ? hru_module::hru_wet_body(x.j).depth : 0.0f;
    // Standing water deeper than 0.001 takes the puddling mix, anything shallower the ordinary
    // tillage mix. An HRU without a wetland body counts as depth 0.
    if (depth > 0.001f) {
      mgt_puddle_mix(jj, it);
    } else {
      float bio = 0.0f;
      mgt_tillage_mix(jj, bio, it);
    }
  }
  x.count_only();
}

void act_fertilize(DTBL_ACT& x) {
  if (!x.limit_ok()) return;
  float amount = x.a.const1;
  int ifrt = x.db();
  int iapp = x.app();
  const auto& ca = db_module::chem_app_db;
  const float sf = ca.in_bounds(iapp) ? ca(iapp).surf_frac : 0.0f;
  // Both conditions must hold: with water standing but a surface fraction of 0.8, the fertilizer
  // still goes to the soil layers. A missing application record gives fraction 0 and so also the
  // soil.
  const bool ponded = hru_module::hru_wet_stor(x.j).flo > 0.0f && sf == 1.0f;
  if (ponded) fert_to_ponded_water(x.j, ifrt, amount);
  else fert_to_soil_layers(x.j, ifrt, amount, iapp);
  using namespace mgt_module;
  // The nutrient parts come from shared variables in mgt_module, not from a return value of the
  // application call.
  mgt_log_line(x.j, x.a.option.view(), ponded ? " FERT-WET" : "    FERT ", 1, true, -1.0f,
               {amount, fert_no3, fert_nh4, fert_orgn, fert_minp, fert_orgp});
  x.count_full();
}

// Sets the application day of the HRU's deferred record that the action names.
void act_fert_future(DTBL_ACT& x) {
  // Works on the action's object number x.ob, not on x.j as the other actions here do.
  const int j = x.ob;
  mgt_module::act_hru = j;
  if (!plant_module::pcom.in_bounds(j)) return;
  auto& pc = plant_module::pcom(j);
  // The action's object number k names the k-th deferred record of the community.
  const int k = x.a.ob_num;
  if (k < 1 || k > pc.fert_fut_num || !pc.fert_fut.in_bounds(k)) return;
  // The cast drops the fraction, so 120.9 becomes day 120.
  pc.fert_fut(k).fut_day = static_cast<int>(x.a.const2);
}

void act_pest(DTBL_ACT& x) {
  if (!x.limit_ok()) return;
  int iapp = x.app();
  int ipest = x.db();
  const auto& ca = db_module::chem_app_db;
  // The rate is reduced to what the application delivers: 2.0 at efficiency 0.75 applies and logs
  // 1.5. Without an application record the amount is 0.
  float amount = x.a.const1 * (ca.in_bounds(iapp) ? ca(iapp).app_eff : 0.0f);
  int jj = x.j;
  pest_apply(jj, ipest, amount, iapp);
  mgt_log_line(x.j, x.a.option.view(), "    PEST ", 1, false, -1.0f, {amount});
  x.count_only();
}

void act_graze(DTBL_ACT& x) {
  const auto& g = db_module::grazeop_db;
  // plant_graze is handed only the HRU number, so the grazing record is copied to the shared
  // variable before the call.
  plant_module::graze = g.in_bounds(x.db()) ? g(x.db()) : db_module::GRAZE_OP_RECORD{};
  plant_graze(x.j);
  x.count_only();
}

void act_burn(DTBL_ACT& x) {
  if (!x.limit_ok()) return;
  auto& pc = plant_module::pcom(x.j);
  int jj = x.j, ifire = x.db();
  // Burns plant by plant, but the log line and the count come once for the whole community.
  for (int ipl = 1; ipl <= pc.npl; ++ipl) mgt_burn(jj, ipl, ifire);
  mgt_log_line(x.j, kBlank8, "    BURN", 1, false, -1.0f, {});
  x.count_only();
}

void act_cn_update(DTBL_ACT& x) {
  auto& cn = hru_module::cn2(x.j);
  // cn is a reference into cn2, so the old value must be saved before the change for the log to
  // show both.
  const float c0 = cn;
  if (x.limit_ok()) {
    cn = chg_par_value(c0, plat::Chr<16>(x.a.option.view().substr(0, 16)), x.a.const1, 35.0f, 95.0f);
    int jj = x.j;
    // Must follow the assignment, as it works from the new curve number.
    cn2_retention_update(cn, jj);
  }
  mgt_log_line(x.j, kBlank8, "    CNUP", 1, false, -1.0f, {c0, cn});
  x.count_only();
}

}  // namespace

// Deferred fertilizer is handled before the HRU check because it does not use x.j; the others
// index HRU arrays with x.j and run only once it passes. Kinds not listed do nothing.
void dtbl_soil_action(DTBL_ACT& x, DtblAct kind) {
  if (kind == DtblAct::fert_future) {
    act_fert_future(x);
    return;
  }
  if (!dtbl_hru_ok(x.j)) return;
  switch (kind) {
    case DtblAct::till: act_till(x); break;
    case DtblAct::puddle: act_puddle(x); break;
    case DtblAct::fertilize: act_fertilize(x); break;
    case DtblAct::pest_apply: act_pest(x); break;
    case DtblAct::graze: act_graze(x); break;
    case DtblAct::burn: act_burn(x); break;
    case DtblAct::cn_update: act_cn_update(x); break;
    default: break;
  }
}
