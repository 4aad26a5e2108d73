// Test support of the coupled day: a small KARSTEL grid filled directly, the watershed objects
// around it (HRUs, "karstel" objects, chandeg channels) and the linkage's link tables as the link
// readers leave them.
#pragma once

#include <vector>

namespace qlnk_day_test {

// Every watershed, KARSTEL and linkage module at its starting state, the package table empty.
void reset_world();

// A grid of ncol x nrow cells of width w (m) and nlay layers under a model top `top`, each layer
// `thick` m; every cell active with head `head`.
void make_grid(int ncol, int nrow, int nlay, float w, float top, float thick, double head);

// Puts unit u into the package slot of KARSTEL's table.
void set_slot(int slot, int u);

// Objects: nhru HRUs of area_ha each, nriv "karstel" objects (river cell r on cell cells[r-1],
// sending its water to channel r of the chandeg channels) and nch chandeg channels.
void make_objects(int nhru, float area_ha, const std::vector<int>& cells, int nch);

// One HRU-cell link.
struct Link {
  int hru, col, row;
  float hru_frac, area_frac;
};
// The HRU-cell links (grouped by HRU, ascending) and the delay factor of every HRU.
void link_hrus(int nhru, const std::vector<Link>& links, float delay_factor);

// A river list with room for mx rows of layer, row, column, stage, conductance, bottom and rate.
void make_river_list(int mx);

// A 4 x 1 grid of one layer (top 100, bottom 50, heads 80), one river cell on cell 2 draining to
// channel 1 of two chandeg channels: river row 1 at stage 82, conductance 10, bottom 78, the
// river package's slot holding a unit.
void one_river_cell_world();
// That river row's look-ups as the first coupled day builds them.
void one_river_cell_day_tables();

// What the link readers leave for river cell 1 on cell 3 (layer 1, bottom 40) draining to channel
// 1 of width 5 m and depth 2 m, 100 m long in the cell, bed conductivity 0.1 m/day and thickness
// 1 m; one HRU of 1 ha wholly on cell 2, without delay, percolating `perc` mm a day.
void river_cell_on_cell_3(float perc);

}  // namespace qlnk_day_test
