// The steps of the linkage's daily output writer, in the order it runs them, and their helpers.
// Exported for the writer itself and for the tests that drive one step at a time.
#pragma once

#include "linkage/qlnk_output_module.h"

namespace qlnk_out {

// Specific yield times cell area of every cell of layer k (column fastest), from the storage
// arrays of the flow package the grid runs; null when the layer has none.
const float* layer_yield_capacity(int k);
// Sets every sum of one period's grids (and their per-cell day counts) to 0.
void zero_grids(qlnk_module::QLNK_PERIOD_GRIDS& g);

// Counts the day into the month, year and run, computes the day's groundwater balance terms and
// nitrate and phosphorus loads, and adds the day's cell values to the flux and load grids.
void day_terms();
// The day's line of the groundwater balance, and the month, year and run lines when due.
void gw_balance_lines();
// Adds the day's heads to the head sums; writes the monthly and yearly head grids when due.
void head_grids();
// Writes the monthly, then the yearly flux grids when due.
void flux_grids();
// The nitrate and phosphorus balance lines (KV4N active).
void nutrient_balance_lines();
// Adds the day's concentrations to their sums; writes the concentration grids when due.
void conc_grids();
// Writes the monthly, then the yearly load grids when due.
void load_grids();
// Ends the day: starts new month and year counts after their last day.
void close_day();

// Writes a grid of ncol x nrow values (column fastest) as nrow rows of E13.5 fields; a row of
// more than 10000 values continues on the next line in the same layout.
void grid_rows(int unit, const float* values, int ncol, int nrow);
// A watershed-wide volume (m3) as a depth over the watershed (mm).
float to_mm(double volume);

}  // namespace qlnk_out
