// Year-end resets of the HRU and "hru_lte" year accumulators, run by the time loop after the
// last day of every year, warm-up years included.
#include "output/landscape/landscape_output_year_end.h"

#include "output/landscape/landscape_output_module.h"

namespace lo = landscape_output_module;

void hru_lte_output_year_reset() {
  for (int j = lo::hlt_out.lbound(); j <= lo::hlt_out.ubound(); ++j) {
    auto& s = lo::hlt_out(j);
    const float sw = s.y.wb.sw_final, sno = s.y.wb.sno_final;
    s.y = {};
    s.y.wb.sw_init = sw;
    s.y.wb.sno_init = sno;
  }
}

// The water balance of the new year starts from the end state of the year just ended.
void hru_output_year_reset(int j) {
  if (!lo::hru_out.in_bounds(j)) return;
  auto& s = lo::hru_out(j);
  const float sw = s.y.wb.sw_final, sno = s.y.wb.sno_final;
  s.y = {};
  s.y.wb.sw_init = sw;
  s.y.wb.sno_init = sno;
}
