#include "calibration/calsoft_plant.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "calibration/cal_save.h"
#include "calibration/cal_save_module.h"
#include "calibration/calibration_module.h"
#include "calibration/calsoft_steps.h"
#include "calibration/plant_calibration_module.h"
#include "control/basin_module.h"
#include "control/time_control.h"
#include "control/time_module.h"
#include "gwflow/gwflow_setup.h"
#include "hru/hru_data_read.h"
#include "hru/hru_module.h"
#include "input/plant_db.h"
#include "output/landscape/landscape_output_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace cal = calibration_module;
namespace sv = cal_save_module;

namespace {

// A crop is out of tolerance when its simulated yield is more than 3 % off its target.
constexpr float plant_tolerance = 0.03f;

float plant_target(const cal::CROP_GRO_CALIB& c) { return c.target.val[0]; }
float plant_sim(const cal::CROP_GRO_CALIB& c) { return c.run_sum.val[0]; }

// |T - S| / T, 0 without a target.
float plant_rel_error(const cal::CROP_GRO_CALIB& c) {
  const float t = plant_target(c);
  return t > 1.0e-6f ? std::abs((t - plant_sim(c)) / t) : 0.0f;
}

// Plant p of HRU h is the crop when its full database name is the crop name.
bool plant_is_crop(int h, int p, const plat::Chr<16>& crop) {
  const auto& pc = plant_module::pcom(h);
  if (!pc.status.in_bounds(p)) return false;
  const int d = pc.status(p).pl_db;
  if (!db_module::plant_db.in_bounds(d) || d < 1) return false;
  return db_module::plant_db(d).name == crop;
}

// The plant value that a slot calibrates. The pest-stress factor is the share of the harvest
// the plant loses, kept in the status record's place after the harvest index.
float& plant_value(plant_module::PLANT_STATUS& s, int slot) {
  switch (slot) {
    case cal::PL_SLOT_EPCO: return s.epco;
    case cal::PL_SLOT_PEST: return s.moist_frac;
    case cal::PL_SLOT_HI: return s.harv_idx;
    default: return s.lai_pot;
  }
}

// Gives every plant of the crop in the region's HRUs the value `next(old)`, limited to the
// record's value range (the lower limit wins when they cross), in the live and the saved
// communities.
template <class Next>
void plant_values_set(const cal::PLANT_CALIB_REGION& r, const cal::CROP_GRO_CALIB& c, int slot,
                      const cal::PLANT_CALIB_PARM& parm, Next next) {
  auto& live = plant_module::pcom;
  auto& saved = sv::plant_community_saved;
  for (int k = 1; k <= r.hru_count; ++k) {
    const int h = r.hrus(k);
    if (!live.in_bounds(h)) continue;
    auto& pc = live(h);
    for (int p = 1; p <= pc.npl; ++p) {
      if (!plant_is_crop(h, p, c.target.name)) continue;
      float& v = plant_value(pc.status(p), slot);
      v = std::max(std::min(next(v), parm.val_max), parm.val_min);
      if (saved.in_bounds(h) && saved(h).status.in_bounds(p)) plant_value(saved(h).status(p), slot) = v;
    }
  }
}

// Limits a slot's new value to the bounds of its record; a slot that reaches a bound is done.
float plant_slot_clip(cal::CROP_GRO_CALIB& c, int slot, float v, const cal::PLANT_CALIB_PARM& parm) {
  if (v >= parm.adj_max) {
    v = parm.adj_max;
    c.adj_done[slot - 1] = 1.0f;
  }
  if (v <= parm.adj_min) {
    v = parm.adj_min;
    c.adj_done[slot - 1] = 1.0f;
  }
  return v;
}

int plant_pass_slot(PlantPass pass) {
  switch (pass) {
    case PlantPass::epco_first:
    case PlantPass::epco: return cal::PL_SLOT_EPCO;
    case PlantPass::pest_stress: return cal::PL_SLOT_PEST;
    case PlantPass::lai_first:
    case PlantPass::lai: return cal::PL_SLOT_LAI;
    default: return cal::PL_SLOT_HI;
  }
}

std::string_view plant_pass_title(PlantPass pass) {
  switch (pass) {
    case PlantPass::crop_perco: return " crop perco adj";
    case PlantPass::epco_first: return " 1st epco adj";
    case PlantPass::epco: return " epco adj";
    case PlantPass::pest_stress: return " pest stress adj";
    case PlantPass::lai_first: return " first lai potential adj";
    case PlantPass::lai: return " lai potential adj";
    case PlantPass::hi_first: return " first harvest index adj";
    default: return " harvest index adj";
  }
}

// Raises the percolation of waterlogged HRUs without tile drains that grow a crop yielding more
// than 20 % below its target. True when an HRU changed.
bool plant_perco_pass() {
  auto& hru = hru_module::hru;
  auto& strsa = cal::hru_strsa_yr;
  bool changed = false;
  for (int i = 1; i <= cal::plant_cal_region_count; ++i) {
    const auto& r = cal::plant_cal_regions(i);
    for (int k = 1; k <= r.crop_count; ++k) {
      const auto& c = r.crops(k);
      const float t = plant_target(c);
      // A crop without area this run has no simulated yield to compare.
      if (t <= 1.0e-6f || c.ha <= 1.0e-6f || (plant_sim(c) - t) / t >= -0.2f) continue;
      for (int n = 1; n <= r.hru_count; ++n) {
        const int h = r.hrus(n);
        if (!hru.in_bounds(h) || !strsa.in_bounds(h) || !plant_module::pcom.in_bounds(h)) continue;
        if (hru(h).tiledrain > 0 || strsa(h) <= 50.0f) continue;
        bool grows = false;
        for (int p = 1; p <= plant_module::pcom(h).npl && !grows; ++p) grows = plant_is_crop(h, p, c.target.name);
        if (!grows) continue;
        hru(h).perco = 0.95f;
        hru(h).perco_lim = perco_limit(0.95f);
        if (sv::hru_saved.in_bounds(h)) {
          sv::hru_saved(h).perco = hru(h).perco;
          sv::hru_saved(h).perco_lim = hru(h).perco_lim;
        }
        strsa(h) = 0.0f;
        changed = true;
      }
    }
  }
  return changed;
}

// The passes in order, each with the number of times it runs.
struct PlantPassRuns {
  PlantPass pass;
  int runs;
};
constexpr PlantPassRuns plant_passes[] = {
    {PlantPass::crop_perco, 1}, {PlantPass::epco_first, 1}, {PlantPass::epco, 4},
    {PlantPass::pest_stress, 1}, {PlantPass::lai_first, 1}, {PlantPass::lai, 2},
    {PlantPass::hi_first, 1},   {PlantPass::hi, 2},
};

// Re-runs the simulation from the saved state under the pass's title. The changed values stand
// in the saved records too, so the restore keeps them.
void plant_rerun(PlantPass pass) {
  calib_state_restore();
  cal::run_label = plant_pass_title(pass);
  calsoft_plant_reset();
  gwflow_rerun_reset();
  time_control();
}

}  // namespace

bool calsoft_plant_pass(PlantPass pass) {
  if (pass == PlantPass::crop_perco) return plant_perco_pass();
  const int slot = plant_pass_slot(pass);
  const int s = slot - 1;
  const bool first = pass == PlantPass::epco_first || pass == PlantPass::pest_stress ||
                     pass == PlantPass::lai_first || pass == PlantPass::hi_first;
  bool changed = false;
  for (int i = 1; i <= cal::plant_cal_region_count; ++i) {
    auto& r = cal::plant_cal_regions(i);
    for (int k = 1; k <= r.crop_count; ++k) {
      auto& c = r.crops(k);
      if (c.parm[s] < 1 || !r.parms.in_bounds(c.parm[s])) continue;
      const auto& parm = r.parms(c.parm[s]);
      // The epco search starts from the value the file gives the crop, between 0 and 1; a crop
      // first out of tolerance in a later pass then still searches toward its target.
      if (pass == PlantPass::epco_first) {
        c.adj[s] = parm.val;
        c.adj_hi[s] = 1.0f;
        c.adj_lo[s] = 0.0f;
      }
      if (plant_rel_error(c) <= plant_tolerance || c.ha <= 1.0e-6f) continue;
      if (pass == PlantPass::epco && c.adj_done[s] >= 1.0e-6f) continue;

      if (first) {
        std::copy(std::begin(c.adj), std::end(c.adj), std::begin(c.adj_prev));
        c.run_sum_prev = c.run_sum;
      } else {
        c.adj_prev[s] = c.adj[s];
        c.run_sum_prev.val[0] = c.run_sum.val[0];
      }

      const float t = plant_target(c);
      const float sim = plant_sim(c);
      const float cur = c.adj[s];
      float next = cur;
      switch (pass) {
        case PlantPass::epco_first: {
          // A crop well above its target takes up less water; one below it, all it can.
          const float rel = (sim - t) / t;
          if (rel > 0.1f) {
            next = 0.06f - 0.01f * rel;
          } else {
            next = 1.0f;
            c.adj_done[s] = 1.0f;
          }
          break;
        }
        case PlantPass::epco:
          // Bisection by thirds between the brackets, toward the target.
          if (sim > t) {
            c.adj_hi[s] = cur;
            next = c.adj_lo[s] + (cur - c.adj_lo[s]) * 0.333f;
          } else {
            c.adj_lo[s] = cur;
            next = cur + (c.adj_hi[s] - cur) * 0.333f;
          }
          break;
        case PlantPass::pest_stress: next = cur + (sim - t) / t; break;
        case PlantPass::lai_first:
        case PlantPass::lai: next = cur + 5.0f * (t - sim) / t; break;
        default: next = cur + 0.5f * (t - sim) / t; break;
      }
      next = plant_slot_clip(c, slot, next, parm);
      c.adj[s] = next;

      if (slot == cal::PL_SLOT_EPCO) {
        plant_values_set(r, c, slot, parm, [next](float) { return next; });
      } else {
        // The plants move by what the slot moved, the full step or up to the bound.
        const float change = next - cur;
        plant_values_set(r, c, slot, parm, [change](float v) { return v + change; });
      }
      changed = true;
    }
  }
  return changed;
}

void calsoft_plant() {
  for (const auto& p : plant_passes) {
    for (int n = 0; n < p.runs; ++n) {
      if (calsoft_plant_pass(p.pass)) plant_rerun(p.pass);
    }
  }
}

void calsoft_plant_reset() {
  for (int i = 1; i <= cal::plant_cal_region_count; ++i) {
    auto& r = cal::plant_cal_regions(i);
    for (int k = 1; k <= r.crop_count; ++k) {
      auto& c = r.crops(k);
      c.ha = 0.0f;
      c.nbyr = 0;
      c.yield_sum = 0.0f;
      c.yield_seen = 0.0f;
      c.run_sum = cal::CROP_YIELD_SET{};
    }
  }
}

void calsoft_plant_year_sum() {
  const auto& t = time_module::sim_time;
  auto& strsa = cal::hru_strsa_yr;
  const auto& out = landscape_output_module::hru_out;
  for (int h = strsa.lbound(); h <= strsa.ubound(); ++h)
    if (out.in_bounds(h)) strsa(h) = out(h).y.pw.strsa;
  if (cal::plant_cal_region_count < 1) return;
  // A run starts from the set-up state, in which nothing is harvested yet.
  if (t.yr_count == 1) calsoft_plant_reset();

  const bool printed = t.yr_count > basin_module::basin_print_codes.warmup_years;
  const auto& hru = hru_module::hru;
  const auto& mass = organic_mineral_mass_module::pl_mass;
  for (int i = 1; i <= cal::plant_cal_region_count; ++i) {
    auto& r = cal::plant_cal_regions(i);
    for (int k = 1; k <= r.crop_count; ++k) {
      auto& c = r.crops(k);
      float total = 0.0f;  // t harvested since the run started
      float area = 0.0f;   // ha of the region's HRUs growing the crop
      for (int n = 1; n <= r.hru_count; ++n) {
        const int h = r.hrus(n);
        if (!hru.in_bounds(h) || !plant_module::pcom.in_bounds(h) || !mass.in_bounds(h)) continue;
        bool grows = false;
        for (int p = 1; p <= plant_module::pcom(h).npl; ++p) {
          if (!plant_is_crop(h, p, c.target.name)) continue;
          grows = true;
          if (mass(h).yield_tot.in_bounds(p)) total += mass(h).yield_tot(p).mass * hru(h).area_ha / 1000.0f;
        }
        if (grows) area += hru(h).area_ha;
      }
      const float year = std::max(0.0f, total - c.yield_seen);
      c.yield_seen = total;
      if (!printed || area <= 1.0e-6f) continue;
      c.yield_sum += year;
      c.ha += area;
      c.nbyr += 1;
    }
  }
}

void calsoft_plant_run_sums_clear() {
  for (int i = 1; i <= cal::plant_cal_region_count && i <= cal::plant_cal_regions.ubound(); ++i) {
    auto& r = cal::plant_cal_regions(i);
    for (int k = 1; k <= r.crop_count && k <= r.crops.ubound(); ++k) {
      r.crops(k).nbyr = 0;
      r.crops(k).run_sum = cal::CROP_YIELD_SET{};
    }
  }
}

// Every run ends with each crop's yield per summed hectare, whatever the plant-growth switch: the
// crop records keep a summed area, not a harvest count with a counter and a sum record to reset.
void calsoft_plant_end_average() {
  for (int i = 1; i <= cal::plant_cal_region_count; ++i) {
    auto& r = cal::plant_cal_regions(i);
    for (int k = 1; k <= r.crop_count; ++k) {
      auto& c = r.crops(k);
      if (c.ha > 1.0e-6f) c.run_sum.val[0] = c.yield_sum / c.ha;
    }
  }
}

// "plant_parms.cal": the records of "plant_parms.sft" with the values the calibration found.
void plant_parms_cal_write() {
  const int u = plat::INPUT_UNIT;
  if (plat::open_unit(u, "plant_parms.cal", plat::output_options()) != 0)
    plat::stop("cannot open plant_parms.cal for writing");
  plat::wlist(u, "Calibrated plant parameter file");
  plat::wlist(u, cal::plant_cal_region_count);
  plat::wlist(u, "header");
  for (int i = 1; i <= cal::plant_cal_region_count; ++i) {
    const auto& r = cal::plant_cal_regions(i);
    const int nrec = r.parms.in_bounds(1) ? r.parms.ubound() : 0;
    plat::wlist(u, r.name, r.crop_count, r.parm_count, "  0");
    plat::wlist(u, "header");
    for (int n = 1; n <= nrec; ++n) {
      cal::PLANT_CALIB_PARM p = r.parms(n);
      // The crop whose record this is: its place within its parameter's group.
      const int k = r.crop_count > 0 ? (n - 1) % r.crop_count + 1 : 0;
      if (r.crops.in_bounds(k)) {
        const auto& c = r.crops(k);
        bool known = true;
        if (p.name == "pest_stress") {
          p.val += c.adj[cal::PL_SLOT_PEST - 1];
        } else if (p.name == "epco") {
          p.val = c.adj[cal::PL_SLOT_EPCO - 1];
        } else if (p.name == "lai_pot") {
          p.val += c.adj[cal::PL_SLOT_LAI - 1];
        } else if (p.name == "harv_idx") {
          p.val += c.adj[cal::PL_SLOT_HI - 1];
        } else {
          known = false;
        }
        if (known) p.val = std::max(std::min(p.val, p.val_max), p.val_min);
      }
      plat::wlist(u, p.name, p.plant, p.val, p.chg_typ, p.adj_min, p.adj_max, p.val_min, p.val_max);
    }
  }
  plat::close_unit(u);
}
