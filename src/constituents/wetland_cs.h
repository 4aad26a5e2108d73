// The other constituents (selenate, selenite, boron) of an HRU wetland's standing water.
#pragma once

namespace reservoir_module {
struct WATER_BODY_DAY;
}

// One day of the wetland of HRU ihru (spatial object obj, its day's record `day`) for the other
// constituents: the HRU's surface inflow joins the water; outflow, seepage, settling and a
// first-order reaction take their shares at the concentration the water held before the inflow,
// the selenate reacted becoming selenite. The outflow mass joins the HRU's outflow, the seepage mass its first soil
// layer. ics names the reservoir constituent parameters of the wetland (0: the defaults).
void wet_cs_daily(const reservoir_module::WATER_BODY_DAY& day, int obj, int ics, int ihru);
