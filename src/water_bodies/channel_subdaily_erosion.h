// Bank and bed erosion of a chandeg channel time step by time step, driven by the hydraulic
// radius that the sub-daily routing recorded for each time step.
#pragma once

namespace vk_channel_module {
struct CHANNEL_DAY;
}

#include "platform/farray.h"

namespace channel_subdaily_erosion {

// A channel as the erosion sees it (m, m/m, km; cov and cherod as read; d50 is the critical
// shear stress of the bed, Pa; ch_clay %, ch_bd t/m3).
struct EROSION_CHANNEL {
  float chw = 0.0f, chd = 0.0f, chs = 0.0f, chl = 0.0f, chss = 0.0f;
  float cov = 0.0f, d50 = 0.0f, ch_clay = 0.0f, ch_bd = 0.0f, cherod = 0.0f;
};

// The day's erosion: depths in cm, masses in t.
struct EROSION_DAY {
  float bank_cm = 0.0f;
  float bed_cm = 0.0f;
  float bank_t = 0.0f;
  float bed_t = 0.0f;
};

// Critical shear stress of the banks (Pa) for a clay content in per cent.
float bank_critical_shear(float ch_clay);

// Erosion of the day's nstep time steps with hydraulic radii hyd_rad(1..nstep) (m). With the
// steps' flow depths (m), the banks erode up to the water's depth (at most the bank height chd);
// without them over the whole bank height.
EROSION_DAY subday_erosion(const EROSION_CHANNEL& c, const plat::Array1<float>& hyd_rad, int nstep,
                           const plat::Array1<float>* depth = nullptr);

// The channel after a day's erosion: widened by the bank depth, deepened by the bed depth (at
// least 0.01 m deep) and flattened by it along the reach (slope at least 1e-6).
void subday_erosion_apply(const EROSION_DAY& e, float& chw, float& chd, float& chs, float chl);

}  // namespace channel_subdaily_erosion

// Sub-daily bank and bed erosion of the day's chandeg channel (the record's ich) over
// nstep time steps, the banks wetted to each step's flow depth: changes its width, depth and
// slope, fills its morphology record of the day and adds the eroded bank and bed material to the
// outflow work hydrograph's sediment (to the reach's store on a day without outflow), with the
// phosphorus and organic N of the soil of the land the reach drains (its HRUs' surface layer).
void vk_channel_erosion_subday(vk_channel_module::CHANNEL_DAY& day, int nstep);
