// Snowfall, the snow pack and its melt.
#pragma once

#include "platform/farray.h"

namespace hru_module {
struct HRU_RECORD;
struct HRU_DAY;
}

// One day of snow of an HRU: splits precip_net (mm) into snowfall and rain, keeps the pack
// (h.sno_mm) and its temperature (h.sno_tmp), and adds the melt to precip_net. With more than
// one step per day the per-step precipitation series is cleared on a snow day and receives an
// equal share of the melt in each step.
void snow_hru_day(hru_module::HRU_RECORD& h, float tave, float tmax, int jday, int steps,
                  plat::Array1<float>& precip_steps, float& precip_net, float& snofall, float& snomlt);
// Snow of the day's HRU from its day's weather: day.precip_net and day.snofall, the melt in day.snomlt.
void snow_step(hru_module::HRU_DAY& day);
