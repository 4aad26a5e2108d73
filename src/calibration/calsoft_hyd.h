// Hydrology soft calibration of the HRUs and the hru_lte elements, with its passes open to the tests: each pass ends by
// calling a re-run routine, which the steps' plain entries set to the restore and time loop.
#pragma once

#include <functional>

#include "hru/hru_lte_module.h"

// Called once after every pass: changed tells whether the pass changed any record.
using SoftRerun = std::function<void(bool changed)>;

// The default end of a pass: the saved initial state is put back, and when the pass changed
// something the whole simulation runs again.
void calsoft_restore_rerun(bool changed);

// The two hydrology modes: 'a' (surface runoff, lateral flow, percolation and evapotranspiration
// ratios) and the other (water yield and base flow).
void calsoft_hyd_wb(const SoftRerun& rerun);
void calsoft_hyd_dispatch(const SoftRerun& rerun);
// The steps of the water-yield mode, each with its passes.
void calsoft_pet_esco(const SoftRerun& rerun);
void calsoft_cn3_swf(const SoftRerun& rerun);
void calsoft_latq_co(const SoftRerun& rerun);
void calsoft_perco(const SoftRerun& rerun);

// The hru_lte elements' hydrology step, its re-runs through rerun.
void calsoft_hru_lte(const SoftRerun& rerun);
// Retention of the dry condition and the retention curve of an hru_lte element from its cn2 and
// cn3_swf: the curve passes through the wet-condition point and near-zero retention at
// saturation. swf_floor keeps the wet point at least half the field capacity.
void hru_lte_cn_update(hru_lte_module::HRU_LTE_ELEMENT& e, bool swf_floor);

// Factor on the potential-evapotranspiration coefficient that moves the simulated amount s
// toward the target t (t above zero): the water-balance mode overshoots by 5 %. A simulated
// amount of zero takes the bound the rule moves toward, lo or hi.
float pet_factor(bool wb_mode, float s, float t, float lo, float hi);
// Secant step from the last two adjustments (a, a0) and simulated amounts (s, s0) toward the
// target t; 0 when the amounts are no farther apart than thr.
bool secant_step(float a, float a0, float s, float s0, float t, float thr, float& d);
