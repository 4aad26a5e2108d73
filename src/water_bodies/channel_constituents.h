// Salt ions and other constituents (cs) carried through a chandeg channel: the linked
// aquifer's share, seepage with the transmission losses, storage routing and the day's
// balance records (the routines of channel_processes.h); and the channel water temperature.
#pragma once

#include "water_bodies/channel_water_quality.h"

// Water temperature of a channel (deg C) from the mean air temperature of its station:
// 5 + 0.75 x the air temperature, floored at 0.1 deg C, since flowing water is not below 0; the
// plain form reaches -8 deg C on cold days.
inline float channel_water_temp(float tave) { return channel_wq::flowing_water_temp(5.0f + 0.75f * tave); }
