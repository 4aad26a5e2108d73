// Period sums of the linkage outputs: the day's groundwater balance terms and nitrate and
// phosphorus loads, their month, year and run sums, the head and concentration sums, and the
// flux and load grids, each with the number of days it holds. Grids are indexed (column, row
// [, layer or species]); species 1 is nitrate-N and 2 phosphorus.
#pragma once

#include <array>

#include "platform/farray.h"

namespace qlnk_module {

// Groundwater balance terms (mm over the watershed), in their column order.
enum QlnkGwTerm : int {
  GW_VOLUME = 1, GW_CHANGE, GW_RECH, GW_SOIL, GW_ET, GW_SW, GW_SWGW, GW_BNDR, GW_WLAG, GW_WLWL,
  GW_MNW2, GW_CANL, GW_DRNG, GW_RESV
};
inline constexpr int QLNK_GW_TERMS = 14;

// Nitrate and phosphorus load terms (kg), in their column order; phosphorus has no rctn.
enum QlnkLoadTerm : int { LD_RECH = 1, LD_SOIL, LD_GWSW, LD_SWGW, LD_WELL, LD_CANL, LD_DRNG, LD_RESV, LD_RCTN };
inline constexpr int QLNK_NO3_TERMS = 9;
inline constexpr int QLNK_P_TERMS = 8;

// Flux grids (m3/day) and load grids (kg/day), in the order of their files.
enum QlnkFluxGrid : int { FX_RECH = 1, FX_SOIL, FX_GWET, FX_GWSW, FX_WLAG, FX_WLWL, FX_MNW2, FX_CANL, FX_DRNG, FX_RESV };
inline constexpr int QLNK_FLUX_GRIDS = 10;
enum QlnkLoadGrid : int { LG_RECH = 1, LG_SOIL, LG_GWSW, LG_WELL, LG_CANL, LG_DRNG, LG_RESV };
inline constexpr int QLNK_LOAD_GRIDS = 7;

// Where the groundwater volume takes the specific yield of a cell from.
enum class QlnkYieldSource : int { none = 0, lpf, upw, bcf };

// One period's balance sums and the days summed into them and into the period's grids.
struct QLNK_PERIOD_SUMS {
  std::array<float, QLNK_GW_TERMS + 1> gw{};
  std::array<float, QLNK_NO3_TERMS + 1> no3{};
  std::array<float, QLNK_P_TERMS + 1> p{};
  int days = 0;
};

// One period's grids: flux grids, head and concentration sums with the days each cell was
// summed (a cell is summed only on days it is not a no-flow cell), and load grids.
struct QLNK_PERIOD_GRIDS {
  std::array<plat::Array2<float>, QLNK_FLUX_GRIDS + 1> flux;  // 1..10
  plat::Array3<float> head;                                   // (column, row, layer), m
  plat::Array3<int> head_days;
  std::array<plat::Array3<float>, 3> conc;                    // species 1..2: (column, row, layer), g/m3
  plat::Array3<int> conc_days;
  std::array<plat::Array3<float>, QLNK_LOAD_GRIDS + 1> load;  // 1..7: (column, row, species)
};

struct QLNK_OUTPUT_SUMS {
  // The day's terms, rebuilt by every call of the output writer.
  std::array<float, QLNK_GW_TERMS + 1> gw_day{};
  std::array<float, QLNK_NO3_TERMS + 1> no3_day{};
  std::array<float, QLNK_P_TERMS + 1> p_day{};
  // Balance sums of the month, the year and the run.
  QLNK_PERIOD_SUMS month, year, run;
  // Grids of the month and the year.
  QLNK_PERIOD_GRIDS grid_month, grid_year;
  // Specific yield of the groundwater volume, settled when the outputs are opened.
  QlnkYieldSource yield_source = QlnkYieldSource::none;
};

inline QLNK_OUTPUT_SUMS qlnk_output_sums;

inline void reset_qlnk_output_module() {
  qlnk_output_sums = {};
}

}  // namespace qlnk_module
