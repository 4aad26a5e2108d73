// Grassed waterway of an HRU: its channel geometry and the daily trapping of what the surface
// runoff carries.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// Fills hru_chan_geom(j) from HRU j's waterway depth, width, length, slope and roughness.
void grwway_channel_geom(int j);
// Trapping of sediment, sediment-bound nutrients and dissolved nitrate and phosphorus of the
// current HRU's runoff in its waterway.
void grwway_daily(const hru_module::HRU_DAY& day);
