// Salt ions and other constituents (cs) carried through a chandeg channel: the linked
// aquifer's share, seepage with the transmission losses, storage routing and the day's
// balance records (the routines of channel_processes.h); and the channel water temperature.
#pragma once

// Water temperature of a channel (deg C) from the mean air temperature of its station.
inline float channel_water_temp(float tave) { return 5.0f + 0.75f * tave; }
