// Working state of the coupled day: look-ups built once on the first coupled day (the "karstel"
// objects in object-number order, the object of each grid cell, the channel of each river cell,
// the fixed columns of the river and canal rows), the flags that tie the day's steps together,
// and the seepage the watershed water bodies could not supply.
#pragma once

#include <vector>

#include "platform/farray.h"

namespace qlnk_module {

struct QLNK_DAY_STATE {
  bool tables_built = false;
  // The "karstel" objects in object-number order: river cell r belongs to karstel_objects(r).
  plat::Array1<int> karstel_objects;
  // Object number of the "karstel" object carrying each grid cell (cell numbers row by row from
  // 1), 0 for a cell that no object carries.
  plat::Array1<int> cell_object;
  // Chandeg channel that the first outflow link of each river cell's object names, 0 for none.
  plat::Array1<int> riv_row_channel;
  plat::Array1<int> riv_row_warned;  // 1 once a row without a matching object was reported
  // Layer, row, column, bottom and stage of the river and canal rows of the river list (5, rows),
  // as the link readers left them; rewritten after a stress-period read of the river package (the
  // stage of the canal rows only: the river rows get theirs every day).
  plat::Array2<float> riv_fixed_rows;
  // Layer, row, column, elevation and conductance of the linked drains (5, drains) when they are
  // rows of the drain list itself; rewritten after a stress-period read of the drain package.
  plat::Array2<float> drn_fixed_rows;

  // 1 when a watershed routine supplies the HRU groundwater-ET demand; until then the ET rates of
  // the KARSTEL input stay in force.
  int gwet_demand_supplied = 0;
  // The flow package gives no specific yield of layer 1: the soils receive no groundwater.
  bool no_specific_yield = false;

  // Set by the conversion to KARSTEL, cleared once the day's KARSTEL step is over: the package
  // writes are to be repeated after a stress-period read.
  bool stresses_pending = false;
  // Set by the conversion to KARSTEL: the leaching delay and grid are due once for the day.
  bool leach_pending = false;

  // Seepage that KARSTEL received but the water body could not supply, m3 of the day, per river
  // row, canal cell and reservoir cell, and their day total.
  plat::Array1<float> riv_deficit, canal_deficit, resv_deficit;
  float deficit_total = 0.0f;
  // The river-list rows (river cells, then canal cells fed by a channel) that draw on each channel:
  // rows chan_rows[chan_row_first[c] .. chan_row_first[c + 1] - 1] for channel c; built with the
  // day's look-ups.
  std::vector<int> chan_row_first, chan_rows;
  // Nitrate-N and phosphorus that KV4N moved into the aquifer through river and canal rows but the
  // channels could not give, kg of the day.
  float no3_deficit_total = 0.0f, solp_deficit_total = 0.0f;
  // Dissolved nitrogen and phosphorus that the day's seepage carried from the channels and
  // reservoirs into the aquifer outside the transport model, kg.
  float n_to_aquifer_total = 0.0f, p_to_aquifer_total = 0.0f;
  // Salt ions and other constituents that the day's seepage carried into the aquifer, kg per ion
  // or constituent (first index) and channel or reservoir (second); added to the water bodies'
  // balances after their own steps of the day, then cleared.
  plat::Array2<float> chan_salt_to_aquifer, chan_cs_to_aquifer, res_salt_to_aquifer, res_cs_to_aquifer;

  // Bed conductance of each reservoir cell's column (m2/day) as the link reader set it: the day's
  // conductance starts from it before it is limited to the water the reservoir holds.
  plat::Array1<float> resv_bed_cond;
  // Bed base of each reservoir cell's column (m) as the link reader set it: the day's bed base
  // starts from it before a cell gaining at the start of the day has it raised.
  plat::Array1<float> resv_bed_bot;
  // Work sums of the day's limit on seepage, m3: the largest seepage of the cells drawing on each
  // channel, diversion and reservoir.
  std::vector<double> channel_seep_max, diversion_seep_max, reservoir_seep_max, reservoir_cell_seep_max;
  // The largest seepage that the cells gaining from the aquifer at the start of the day could
  // reach on turning to losing, m3, per channel and diversion.
  std::vector<double> channel_turn_max, diversion_turn_max;

  // Soil layers of the HRU being served: shares of one HRU-cell link, bottoms and thicknesses, m.
  std::vector<float> layer_share, layer_bottom, layer_thick;
  // Each linked cell (column fastest from 0): its area and specific yield, found when the link
  // index is built, and the day's water table, found once per call of the transfer.
  struct CELL_WATER_TABLE {
    int active = 0;         // 1 when the cell of layer 1 is active
    float depth = 0.0f;     // water table below the model top, m
    float sat = 0.0f;       // saturated thickness of the layer holding it, m
    float yield = 0.0f;     // specific yield, below 0 when the flow package keeps none
    float area = 0.0f;      // cell area, m2
  };
  std::vector<CELL_WATER_TABLE> cell_wt;
  // Cell (column fastest from 0) of every HRU-cell link, in link order, and the distinct linked
  // cells in ascending order; built at the first transfer from the link tables, which set-up
  // leaves fixed.
  std::vector<int> link_cell, linked_cells;
};

inline QLNK_DAY_STATE qlnk_day;

inline void reset_qlnk_day_module() {
  qlnk_day = {};
}

}  // namespace qlnk_module
