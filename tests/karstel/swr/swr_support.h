// Test support of the surface-water routing tests: a one-layer grid and a package state with
// reaches placed on it, as the set-up would leave them, without reading an input file.
#pragma once

#include "karstel/swr/swr_state.h"

namespace swr_test {

// A grid of ncol x nrow cells of 100 m (DELR) by 50 m (DELC), nlay layers, the top at `top` and
// each layer `thickness` deep; a fresh package state for grid 1 with n reaches, reach r in column
// r (wrapping by rows), each in its own group, level-pool routing, length 100.
void make_state(int n, int ncol, int nrow = 1, int nlay = 1, float top = 12.0f, float thickness = 12.0f);
// Gathers the reaches into groups by their IRGNUM as the set-up does.
void build_groups();

}  // namespace swr_test
