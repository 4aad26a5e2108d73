// Point-source and inlet series of the recall objects ("recall.rec" and its series files),
// and the recall outflows of the day and their period sums for the recall outputs.
#pragma once

#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace recall_module {

using hydrograph_module::HYDROGRAPH;

struct RECALL_INPUT {
  plat::Chr<25> name;
  int time_code = -1;  // 0 sub-daily, 1 daily, 2 monthly, 3 yearly, 4 constant; -1 not listed
  plat::Chr<25> file_name;  // series file, or export-coefficient object name for code 4
  long list_line = 0;       // line of the recall list that gives the entry
  // Amounts of one day by (position within the year, year of the run).
  plat::Array2<HYDROGRAPH> series;
  // Code 0: volume of each time step, m^3, by (step of the year, year of the run).
  plat::Array2<float> step_flow;
  int start_yr = 0;  // first calendar year of the series within the run (0: none)
  int end_yr = 0;    // last calendar year of the file
};

inline plat::Array1<RECALL_INPUT, 0> recall;  // 0..largest number of "recall.rec"
inline plat::Array1<HYDROGRAPH> recall_sum_day;  // 1..largest number
inline plat::Array1<HYDROGRAPH> recall_sum_mon;
inline plat::Array1<HYDROGRAPH> recall_sum_yr;
inline plat::Array1<HYDROGRAPH> recall_sum_aa;
// Constant series take the loads of the export-coefficient object they name; those loads are
// set after the connection files, so they are linked on the first day.
inline bool exco_loads_linked = false;

inline void reset_recall_module() {
  recall = {};
  recall_sum_day = {};
  recall_sum_mon = {};
  recall_sum_yr = {};
  recall_sum_aa = {};
  exco_loads_linked = false;
}

}  // namespace recall_module
