/*
 * Turns the plant-growth targets and parameter records held by the input databases into the
 * calibration's own working regions. plant_calib_init first sizes the region array and the per-HRU
 * stress array, then copies each region's HRUs, crop targets and bounds, and last links the crops
 * to their parameter records by position. The database tables and the HRU count must be filled
 * before it is called.
 */
#include "calibration/plant_soft_read.h"

#include <string>

#include "calibration/plant_calibration_module.h"
#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "input/plant_gro_db.h"
#include "input/plant_parms_db.h"
#include "platform/stop.h"

namespace cal = calibration_module;

namespace {

// Parameter of each adjustment slot, and its group in the region's "plant_parms.sft" records.
struct PlantSlotParm {
  int slot;
  const char* name;
  int group;
};
// Group order differs from slot order: pest stress is slot 2 but group 1, so the two numbers are
// not interchangeable.
constexpr PlantSlotParm plant_slot_parms[] = {
    {cal::PL_SLOT_PEST, "pest_stress", 1},
    {cal::PL_SLOT_EPCO, "epco", 2},
    {cal::PL_SLOT_LAI, "lai_pot", 3},
    {cal::PL_SLOT_HI, "harv_idx", 4},
};

}  // namespace

void plant_calib_init() {
  const auto& gro = db_module::plant_gro_regions;
  const auto& pp = db_module::plant_parm_regions;
  const int nreg = db_module::plant_gro_region_count;
  const int npp = database_counts_module::database_counts.plant_parm_region_count;

  cal::plant_cal_regions.allocate(1, nreg);
  cal::plant_cal_region_count = nreg;
  cal::hru_strsa_yr.allocate(1, object_counts_module::object_counts.hru, 0.0f);

  for (int i = 1; i <= nreg && gro.in_bounds(i); ++i) {
    const auto& g = gro(i);
    auto& r = cal::plant_cal_regions(i);
    r.name = g.name;
    r.hru_count = g.elem_tot;
    r.hrus.allocate(1, g.elem_tot);
    for (int k = 1; k <= g.elem_tot; ++k) r.hrus(k) = g.elem(k);
    // Without a plant list the count is 0, which keeps the crop loops below from indexing
    // g.plants.
    r.crop_count = g.plants.in_bounds(1) ? g.plant_tot : 0;
    r.crops.allocate(1, r.crop_count);
    for (int k = 1; k <= r.crop_count; ++k) {
      auto& c = r.crops(k);
      c.target.name = g.plants(k).plant_name;
      for (int v = 0; v < 6; ++v) c.target.val[v] = g.plants(k).obs[v];
    }

    // Targets and parameters are paired by region index; the names are not compared.
    if (i <= npp && pp.in_bounds(i)) {
      const auto& src = pp(i);
      r.parm_count = src.n_parms;
      const int nrec = src.overrides.in_bounds(1) ? src.overrides.ubound() : 0;
      r.parms.allocate(1, nrec);
      for (int n = 1; n <= nrec; ++n) {
        const auto& o = src.overrides(n);
        auto& p = r.parms(n);
        p.name = o.parm;
        p.plant = o.plant;
        p.val = o.value;
        p.chg_typ = o.spare_text;
        // The override's general-purpose fields carry the bounds here: a and b limit the
        // cumulative change, c and d the plant value.
        p.adj_min = o.spare_a;
        p.adj_max = o.spare_b;
        p.val_min = o.spare_c;
        p.val_max = o.spare_d;
      }
    }

    // Each crop's record of each parameter stands at its place in the parameter's group.
    for (int k = 1; k <= r.crop_count; ++k) {
      auto& c = r.crops(k);
      for (const auto& s : plant_slot_parms) {
        // With 3 crops, "harv_idx" (group 4) of crop 2 is expected at (4 - 1) * 3 + 2 = 11.
        const int n = (s.group - 1) * r.crop_count + k;
        // Only this place is tried, so a record standing elsewhere leaves the crop's parm entry at
        // 0.
        if (r.parms.in_bounds(n) && r.parms(n).name == s.name) {
          c.parm[s.slot - 1] = n;
        } else {
          plat::note(plat::NoteEffect::changes_results,
                     "plant-growth calibration: region " + r.name.str() + " has no \"" + s.name +
                         "\" record for crop " + c.target.name.str() + " at place " + std::to_string(n) +
                         " of \"plant_parms.sft\"; that parameter is not calibrated for it");
        }
      }
    }
  }
}
