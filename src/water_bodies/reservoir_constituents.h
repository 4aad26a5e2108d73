// The daily balance of the other constituents (cs) of a reservoir's water.
#pragma once

#include "constituents/constituent_mass_module.h"

namespace reservoir_module {
struct WATER_BODY_DAY;
}

// Reservoir jres after its water balance (`day` holds its outflow water), with cs parameter set
// `cs` of "cs_res" and the weather station of object `ob`: each cs constituent of `in` (kg) joins the water and leaves by
// outflow, seepage, settling and reaction, in that order and each at most what is left, at the
// concentration of the previous day; the first constituent's reaction feeds the second. Fills
// res_cs_d(jres) and the cs masses of `out`. Nothing moves in 1 m^3 of water or less. Where the
// gwflow reservoir exchange moves the cs constituents, the seepage's mass goes with it instead.
void res_cs_proc(const reservoir_module::WATER_BODY_DAY& day, int jres, int cs, int ob, const constituent_mass_module::CONSTITUENT_MASS& in,
                 constituent_mass_module::CONSTITUENT_MASS& out);
