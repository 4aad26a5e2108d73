// The daily pesticide balance of a reservoir's water column and active bed layer.
#pragma once

#include "constituents/constituent_mass_module.h"

namespace reservoir_module {
struct WATER_BODY_DAY;
}

// Reservoir jres after its water balance: every pesticide of the list decays, volatilises,
// settles, resuspends, diffuses, is buried and leaves with the outflow; decay forms the
// metabolites. `in` holds the day's inflow masses (kg), `day` the reservoir's day (its outflow
// water). Fills res_pest_d(jres) and the outflow masses of the day's res_outflow_cs, and the
// day's end stores of water and bed. A reservoir holding 1 m^3
// of water or less takes the inflow into its water and passes it on with any outflow.
void res_pest(reservoir_module::WATER_BODY_DAY& day, int jres, const constituent_mass_module::CONSTITUENT_MASS& in);
