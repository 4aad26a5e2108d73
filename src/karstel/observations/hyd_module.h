// State of the hydrograph package: the table of point values and labels shared by every kind of
// point, the head and drawdown points of the grid, and the points on stream reaches. Only grid 1
// exists, so each set is the grid's set.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace hyd_module {

struct HYD_POINT_TABLE {
  int point_total = 0;  // value rows filled so far in the current pass
  int save_unit = 0;    // unit of the hydrograph file
  float no_value = 0.0f;  // value of a point on an inactive or dry cell
  plat::Array2<float> values;  // (row, 1..2): 1 the current step, 2 the values at set-up
  plat::Array1<plat::Chr<20>> labels;
};

// Head ("HD") and drawdown ("DD") points of the grid, and the preconsolidation-head ("HC"),
// compaction ("CP") and subsidence ("SB") points of the interbeds.
struct HYD_POINT_SET {
  int count = 0;
  plat::Array1<plat::Chr<4>> array_code;
  plat::Array1<int> check_status;  // 1: the cell status is tested before a value is taken
  plat::Array1<int> interpolate;   // 1: bilinear between four cells; 0: the containing cell
  plat::Array2<int> cell;          // (1..3, point): column, row, layer (lower-left cell when interpolated)
  plat::Array2<float> weight;      // (1..4, point): lower-left, lower-right, upper-right, upper-left
  plat::Array1<float> start_value; // drawdown points: the starting head at the point
};

// Points on the reaches of a stream package. Each point keeps its row in the value table for the
// whole run; its reach is looked up again whenever a stress period lists the reaches anew, and a
// point whose reach is absent takes no_value.
struct HYD_REACH_SET {
  int count = 0;                   // records at set-up; accepted points from the first period on
  plat::Array1<int> reach_index;   // position of the point's reach in the reach list, 0 none
  plat::Array1<plat::Chr<4>> array_code;  // "ST", "SO", "SI" or "SA"
  plat::Array1<int> segment, reach;
};

inline HYD_POINT_TABLE hydtab;
inline HYD_POINT_SET hydbas;
// Points on the interbeds of the interbed-storage and subsidence packages (no start values).
inline HYD_POINT_SET hydibs, hydsub;
inline HYD_REACH_SET hydstr, hydsfr;
inline bool hyd_active = false;

}  // namespace hyd_module

inline void reset_hyd_module() {
  using namespace hyd_module;
  hydtab = {};
  hydbas = {};
  hydibs = {};
  hydsub = {};
  hydstr = {};
  hydsfr = {};
  hyd_active = false;
}
