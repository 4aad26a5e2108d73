// HRU wetlands and paddies: the ponded storage at set-up and its daily balance.
#pragma once

#include "hru/soil_module.h"

namespace hru_module {
struct HRU_DAY;
}

namespace reservoir_module {
struct WATER_BODY_DAY;
}

// Wetted area as a fraction of the principal area for volume v of principal volume pvol and the
// shape coefficients c13, c14, c15 of the wetland's hydrology record.
float wetland_init_area_fraction(float v, float pvol, float c13, float c14, float c15);
// Seepage s_mm (mm) that the soil profile cannot take below 0.9 of saturation, mm; the layers
// themselves are not changed.
float wetland_seep_excess(const soil_module::SOIL_PROFILE& sol, float s_mm);
// Sets up the ponded storage of HRU j from its wetland record; nothing without a wetland.
void hru_wetland_init(int j);
// One day of the ponded storage of hday's HRU: the day's precipitation and irrigation, area,
// seepage into the soil, release and the wetland's share of the HRU's yields; the sediment that
// a release eroded from a pond dry at dawn goes to hday.wet_eroded. The release, settling and
// constituent steps run on `day`, the record that the caller holds, begun here for the pond.
void hru_wetland_daily(hru_module::HRU_DAY& hday, reservoir_module::WATER_BODY_DAY& day);
