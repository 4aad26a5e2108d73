// Salt ions and other constituents (cs) carried through a chandeg channel: the linked
// aquifer's share, seepage with the transmission losses, storage routing and the day's
// balance records (the routines of channel_processes.h); and the channel water temperature
// (channel_water_temp, of the numeric routines, which the water-quality header brings).
#pragma once

#include "water_bodies/channel_water_quality.h"
