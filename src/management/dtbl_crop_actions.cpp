// Decision-table actions on the plants of an HRU and on "hru_lte" elements.
#include <algorithm>
#include <cmath>

#include "hru/hru_lte_module.h"
#include "hru/hru_module.h"
#include "input/mgt_db.h"
#include "input/mgt_sched_db.h"
#include "input/plant_db.h"
#include "management/dtbl_action_kinds.h"
#include "management/mgt_harvest_kill.h"
#include "management/mgt_log.h"
#include "management/mgt_module.h"
#include "management/mgt_schedule.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "plant/plant_phenology.h"

namespace {

// The plant name an action names: its option, or for the tables of a crop rotation the crop of
// the schedule (the table itself is shared and stays as it is).
std::string_view crop_name(const DTBL_ACT& x) {
  // x.id is the table's position in the schedule's automatic tables, so it selects the table name
  // tested below. Without a schedule or a name at that position, the action's own option stands.
  // The result is a view into the action or the schedule, not a copy.
  const int is = hru_module::hru(x.j).mgt_ops;
  const auto& sc = db_module::sched;
  std::string_view name = x.a.option.view();
  if (!sc.in_bounds(is) || !sc(is).auto_names.in_bounds(x.id)) return name;
  const auto& s = sc(is);
  const auto& tn = s.auto_names(x.id);
  if ((tn == "pl_hv_summer1" || tn == "pl_hv_winter1") && s.auto_crops.in_bounds(1)) name = s.auto_crops(1).view();
  // For "pl_hv_summer2" the rotation year picks the crop: in year 2 it is auto_crops(2). A year
  // beyond the listed crops falls back to the option.
  const int ry = plant_module::pcom(x.j).rot_yr;
  if (tn == "pl_hv_summer2" && s.auto_crops.in_bounds(ry)) name = s.auto_crops(ry).view();
  return name;
}

bool same(std::string_view a, std::string_view b) { return plat::rtrim(a) == plat::rtrim(b); }

// The yield comes from the shared pl_yield, so this must run after the plant's harvest and before
// pl_yield is cleared for the next plant. `b` is the biomass that the caller read before
// harvesting or killing.
void log_harvest(int j, int ipl, std::string_view label, float b) {
  const auto& s = plant_module::pcom(j).stress(ipl);
  mgt_log_line(j, mgt_plant_db_name(j, ipl), label, ipl, false, b,
               {mgt_module::pl_yield.mass, s.strsn_sum, s.strsp_sum, s.strstmp_sum, s.strsw_sum, s.strsa_sum});
}

void act_plant(DTBL_ACT& x) {
  auto& pc = plant_module::pcom(x.j);
  pc.days_plant = 1;
  if (!x.limit_ok()) return;
  const std::string_view name = crop_name(x);
  // The loop does not stop at the first match, so every plant of the community with that name is
  // planted.
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    if (same(name, mgt_community_plant_name(x.j, ipl))) {
      auto& st = pc.status(ipl);
      // Only a plant that is not growing is started; one already growing keeps its state and just
      // gets a log line.
      if (st.gro == "n") {
        st.gro = "y";
        st.dorm = "n";
        int t = x.app();
        if (t >= 1) {
          plant_set_growing(x.j, ipl);
          pl_grow_init(x.j, ipl, t);
        }
        mgt_log_line(x.j, mgt_plant_db_name(x.j, ipl), "    PLANT", ipl, true, -1.0f, {pc.growth(ipl).lai, st.lai_pot});
      } else {
        mgt_log_line(x.j, mgt_plant_db_name(x.j, ipl), "    PLANT_ALREADY_GROWING", ipl, true, -1.0f,
                     {pc.growth(ipl).lai, st.lai_pot});
      }
    }
  }
  // Counted once per firing, however many plants matched, even if none did.
  x.count_full();
}

void act_harvest(DTBL_ACT& x, bool kill) {
  if (!x.limit_ok()) return;
  auto& pc = plant_module::pcom(x.j);
  auto& pm = organic_mineral_mass_module::pl_mass(x.j);
  pc.days_harv = 1;
  const int ih = x.db();
  // Without a valid harvest record the minimum is 0, so any positive biomass is harvested.
  const float bm_min = db_module::harvest_db.in_bounds(ih) ? db_module::harvest_db(ih).bm_min : 0.0f;
  const std::string_view name = crop_name(x);
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    // Read before the harvest and the kill change the plant, so that the log shows the biomass
    // that stood.
    const float b = pm.tot(ipl).mass;
    if (same(name, "all") || same(name, mgt_community_plant_name(x.j, ipl))) {
      // Cleared for each plant, so one below the minimum books and logs a zero yield instead of
      // the previous plant's.
      mgt_module::pl_yield = {};
      // The minimum must be exceeded: with bm_min 500, a biomass of 500 is not harvested. A kill
      // still follows in that case.
      if (b > bm_min) mgt_harvest_by_type(x.j, ipl, ih, x.a.const1);
      if (kill) {
        pc.last_kill = mgt_community_plant_name(x.j, ipl).substr(0, 16);
        int jj = x.j, pp = ipl;
        plant_kill(jj, pp);
      }
      mgt_yield_book(x.j, ipl);
      log_harvest(x.j, ipl, kill ? "    HARV/KILL" : "    HARVEST", b);
    }
    if (!kill) pc.status(ipl).phu_plant = 0.0f;
  }
  x.count_full();
}

// Unlike act_harvest, this matches the action's option directly, so the schedule's rotation crops
// play no part, and it neither harvests nor books a yield.
void act_kill(DTBL_ACT& x) {
  if (!x.limit_ok()) return;
  auto& pc = plant_module::pcom(x.j);
  auto& pm = organic_mineral_mass_module::pl_mass(x.j);
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    const float b = pm.tot(ipl).mass;
    if (same(x.a.option.view(), "all") || same(x.a.option.view(), mgt_community_plant_name(x.j, ipl))) {
      pc.last_kill = mgt_community_plant_name(x.j, ipl).substr(0, 16);
      int jj = x.j, pp = ipl;
      plant_kill(jj, pp);
      // Cleared so that the log line reports no yield rather than what an earlier harvest left
      // behind.
      mgt_module::pl_yield = {};
      log_harvest(x.j, ipl, "         KILL", b);
    }
    hru_module::phubase(x.j) = 0.0f;
    pc.status(ipl).phu_plant = 0.0f;
  }
  x.count_full();
}

void act_pheno_reset(DTBL_ACT& x) {
  if (x.limit_ok()) {
    auto& pc = plant_module::pcom(x.j);
    for (int ipl = 1; ipl <= pc.npl; ++ipl) {
      auto& st = pc.status(ipl);
      if (plant_moisture_triggered(st)) plant_start_growth(st);
    }
  }
  x.count_full();
}

// Here x.j numbers an "hru_lte" element, not an HRU, hence the separate bounds test.
void act_grow(DTBL_ACT& x, bool start) {
  auto& e = hru_lte_module::hlt;
  if (!e.in_bounds(x.j) || x.j < 1) return;
  auto& h = e(x.j);
  if (start) {
    h.gro = "y";
    h.phu_frac = 0.0f;
    h.lai_frac = 0.0f;
    h.bioms = 0.0f;
    h.lai = 0.0f;
    return;
  }
  // Evapotranspiration as a percentage of its potential. A potential sum below 10 counts as 100
  // percent, which also avoids dividing by zero.
  const float w = h.pet_sum < 10.0f ? 100.0f : 100.0f * h.et_sum / h.pet_sum;
  const auto& pd = db_module::plant_db.in_bounds(h.iplant) ? db_module::plant_db(h.iplant) : db_module::PLANT_DB_RECORD{};
  const float hi_low = pd.harvest_index_min;
  const float hi_opt = pd.harvest_index;
  // The index rises from the minimum towards the optimum as w grows. With 0.2 and 0.5 and w = 50,
  // the fraction is 50 / (50 + 5.56) = 0.90 and the index 0.47; a biomass of 10000 then gives y =
  // 3760 and a stored yield of 3.76.
  const float hi = hi_low + w / (w + std::exp(6.13f - 0.0883f * w)) * (hi_opt - hi_low);
  // The cap matters only when a plant record's optimum lies below its minimum.
  const float y = h.bioms * 0.8f * std::min(hi, hi_opt);
  h.yield = y / 1000.0f;
  h.bioms_harv = h.bioms / 1000.0f;
  h.lai_harv = h.lai;
  // The resets come after the yield, harvested biomass and leaf area are stored, since those are
  // taken from the values cleared here.
  h.gro = "n";
  h.phu_frac = 0.0f;
  h.lai_frac = 0.0f;
  h.bioms = 0.0f;
  h.lai = 0.0f;
  h.et_sum = 0.0f;
  h.pet_sum = 0.0f;
}

}  // namespace

void dtbl_crop_action(DTBL_ACT& x, DtblAct kind) {
  // Handled before the HRU check below, because the number belongs to an "hru_lte" element and
  // need not be a valid HRU.
  if (kind == DtblAct::grow_init || kind == DtblAct::grow_end) {
    act_grow(x, kind == DtblAct::grow_init);
    return;
  }
  if (!dtbl_hru_ok(x.j)) return;
  switch (kind) {
    case DtblAct::plant: act_plant(x); break;
    case DtblAct::harvest: act_harvest(x, false); break;
    case DtblAct::harvest_kill: act_harvest(x, true); break;
    case DtblAct::kill: act_kill(x); break;
    // The constant is raised to at least 1 and then truncated: 2.7 gives year 2, and 0 gives year
    // 1. crop_name uses the year as an index that starts at 1.
    case DtblAct::rot_reset:
      // The rotation year of this HRU only; the shared table keeps its constant.
      plant_module::pcom(x.j).rot_yr = static_cast<int>(std::max(1.0f, x.a.const1));
      break;
    case DtblAct::pheno_reset: act_pheno_reset(x); break;
    default: break;
  }
}
