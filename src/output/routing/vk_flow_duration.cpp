// Flow-duration curves of the vk channels: every day the channel's outflow is kept in its day
// slot; at a year end the year's flows are sorted once and read off at fixed ranks; at the end
// of the run each point's median over the years, the extremes, the mean flow and the flashiness
// index go to "flow_duration_curve.out", one line per channel.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "control/time_module.h"
#include "objects/objects_module.h"
#include "output/routing/routing_output_writers.h"
#include "platform/format.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

using objects_module::FDC_RECORD;
using objects_module::SPATIAL_OBJECT;

// Ranks (1 = the year's largest flow) of the 27 points p.1, p.5, p1, p2, p3, p5, p10 ... p95,
// p97, p98, p99: the flow exceeded on that percentage of a 365-day year.
constexpr std::array<int, 27> fdc_ranks = {1,   2,   4,   7,   11,  18,  37,  55,  73,  91,  110, 128, 146, 164,
                                           182, 201, 219, 237, 256, 274, 292, 310, 329, 347, 354, 358, 361};

// Places in a flow-duration record: minimum, maximum, mean, then the points.
constexpr int FDC_MIN = 0;
constexpr int FDC_MAX = 1;
constexpr int FDC_MEAN = 2;
constexpr int FDC_POINT = 3;

// A real of a free-format line: 15 columns, seven significant digits, fixed form for
// magnitudes from 0.1 below 10^7, exponent form otherwise (zero included).
std::string free_real(float x) {
  const float ax = x < 0.0f ? -x : x;
  if (ax >= 0.1f && ax < 1.0e7f) {
    std::string s = plat::sfmt("(g15.7)", x);
    if (s.find('E') == std::string::npos) return s;
  }
  return plat::sfmt("(1pe15.7)", x);
}

// A run of the time loop starts the channel's curve afresh.
void start_run(SPATIAL_OBJECT& o) {
  o.fdc_day.fill({});
  o.fdc_year_sums.fill({});
  o.fdc_year.fill(FDC_RECORD{});
  o.fdc_all = FDC_RECORD{};
  o.fdc_head = 1;
  o.fdc_tail = 1;
  o.fdc_sum_q = 0.0f;
  o.fdc_sum_dq = 0.0f;
  o.fdc_q_prev = 0.0f;
}

// The year's figures from the days filled this year; the slots are emptied for the next year.
void close_year(SPATIAL_OBJECT& o, int year) {
  std::array<float, 366> q;
  int n = 0;
  double sum = 0.0;
  for (auto& slot : o.fdc_day) {
    if (slot.day == 0) continue;
    q[static_cast<std::size_t>(n++)] = slot.flo;
    sum += slot.flo;
    slot = {};
  }
  if (!o.fdc_year.in_bounds(year)) return;
  FDC_RECORD& y = o.fdc_year(year);
  y = FDC_RECORD{};
  y.val[FDC_MIN] = 0.0f;
  if (n == 0) return;
  std::sort(q.begin(), q.begin() + n, std::greater<float>());
  for (std::size_t k = 0; k < fdc_ranks.size(); ++k) {
    const int r = fdc_ranks[k];
    y.val[FDC_POINT + k] = r <= n ? q[static_cast<std::size_t>(r - 1)] : 0.0f;
  }
  y.val[FDC_MAX] = q[0];
  y.val[FDC_MIN] = q[static_cast<std::size_t>(n - 1)];
  y.val[FDC_MEAN] = static_cast<float>(sum / n);
}

// The run's figures from the records of years 1..n, then the channel's line.
void close_run(SPATIAL_OBJECT& o, int n) {
  n = std::min(n, o.fdc_year.ubound());
  FDC_RECORD& a = o.fdc_all;
  a = FDC_RECORD{};
  if (n >= 1) {
    std::vector<float> v(static_cast<std::size_t>(n));
    const std::size_t half = static_cast<std::size_t>(n / 2);
    for (std::size_t k = 0; k < fdc_ranks.size(); ++k) {
      for (int y = 1; y <= n; ++y) v[static_cast<std::size_t>(y - 1)] = o.fdc_year(y).val[FDC_POINT + k];
      std::sort(v.begin(), v.end());
      a.val[FDC_POINT + k] = n % 2 == 0 ? 0.5f * (v[half] + v[half - 1]) : v[half];
    }
    float mean_sum = 0.0f;
    for (int y = 1; y <= n; ++y) {
      const FDC_RECORD& r = o.fdc_year(y);
      a.val[FDC_MAX] = std::max(a.val[FDC_MAX], r.val[FDC_MAX]);
      a.val[FDC_MIN] = std::min(a.val[FDC_MIN], r.val[FDC_MIN]);
      mean_sum += r.val[FDC_MEAN];
    }
    a.val[FDC_MEAN] = mean_sum / static_cast<float>(n);
  }
  // m^3 a day to m^3/s.
  for (float& x : a.val) x /= 86400.0f;
  const float flash = o.fdc_sum_q > 1.0e-6f ? o.fdc_sum_dq / o.fdc_sum_q : 0.0f;

  std::string line = " ";
  line += o.type.view();
  line += plat::sfmt("(i12)", o.props);
  for (const float x : {o.area_ha, flash, a.val[FDC_MEAN], a.val[FDC_MAX]}) line += free_real(x);
  for (std::size_t k = 0; k < fdc_ranks.size(); ++k) line += free_real(a.val[FDC_POINT + k]);
  line += free_real(a.val[FDC_MIN]);
  plat::write_line(plat::FDC_UNIT, line);
}

}  // namespace

void write_flow_duration_output(SPATIAL_OBJECT& o) {
  const auto& t = time_module::sim_time;
  if (t.yr_count == 1 && t.jday == t.day_start) start_run(o);
  if (o.fdc_day.in_bounds(t.jday)) o.fdc_day(t.jday) = {o.hd(1).flo, t.jday};
  if (t.end_yr == 1) close_year(o, t.yr_count);
  if (t.end_sim == 1) close_run(o, t.yr_count);
}
