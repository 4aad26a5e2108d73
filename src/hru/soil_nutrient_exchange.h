// Mineral phosphorus exchange of the soil layers and the atmospheric nitrogen deposition of an
// HRU's day.
#pragma once

#include "objects/organic_mineral_mass_module.h"
#include "platform/farray.h"

namespace hru_module {
struct HRU_DAY;
}

// Moves mineral P between the labile, active and stable pools of every layer toward
// equilibrium for a phosphorus availability index psp; lab_min_p and act_sta_p receive the
// day's labile-to-active and active-to-stable transfers summed over the layers (kg P/ha).
void soil_mineral_p_exchange(float psp, plat::Array1<organic_mineral_mass_module::MINERAL_PHOSPHORUS>& layers,
                             float& lab_min_p, float& act_sta_p);
// Nitrate and ammonium (kg/ha, day.no3atmo and day.nh4atmo) deposited today on the day's HRU by
// rain of w.precip mm and by dry deposition, from its station's deposition record; both 0 outside
// the deposition records.
void hru_atmo_n_dep(hru_module::HRU_DAY& day);
