// The stages of the gwflow set-up, run by gwflow_read in this order, and the services they
// share. Each stage reads its inputs, fills its part of the module state, writes its progress
// lines to "gwflow_record" and opens the output files of its options.
#pragma once

#include <string_view>

#include "gwflow/gwflow_input.h"

namespace gwflow_setup {

// "gwflow.input": switches, zones, the grid, output times, observation wells, the channel-cell
// step and the source-sink arrays. Reads the whole file and closes it.
void gwflow_input_read();
// Channel-cell groups, nearest channels and saturation-excess lists.
void channel_exchange_setup();
void pumping_setup();
void tile_setup();
void reservoir_wetland_setup();
void floodplain_canal_setup();
void heat_setup();
void solute_setup();
// HRU, landscape-unit and HUC12 links of the cells.
void link_setup();
// Balance files, cell groups and HUC12 sums.
void balance_setup();
// Recharge delay, initial heads and masses, the state files, stream observations and the
// hydrograph-separation file, and the closing lines of the log.
void final_setup();

// ---- Shared services -----------------------------------------------------------------------

// True for a structured grid ("structured", trailing blanks ignored, letter case significant).
bool structured();

// What a structured position without a cell gives.
enum class NoCell { stop, zero };

// The cell that a number of a gwflow input names: on a structured grid a position number
// (row - 1) x ncol + column, converted to its cell; otherwise the cell number itself. A number
// outside the grid, or outside 1..ncell, stops the run naming the file's line; a structured
// position without a cell stops it too, or gives 0 with NoCell::zero.
int input_cell(dbio::Place at, long long n, std::string_view what, NoCell no_cell = NoCell::stop);

// A number read from an input that must lie in lo..hi; stops the run naming the line otherwise.
int checked_number(dbio::Place at, long long n, int lo, int hi, std::string_view what);

// The number of "chandeg" channels, HRUs, reservoirs and outlets of the object counts.
int channel_count();
int hru_count();
int reservoir_count();
int outlet_count();

// A line of "gwflow_record": one blank, then the text; an empty text is an empty line.
void record(std::string_view text);

}  // namespace gwflow_setup
