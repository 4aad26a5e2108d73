// Flow-duration curves of the vk channels: every day the channel's outflow is kept for its day
// of the year; at a year end the year's flows are sorted once and read off at fixed ranks; at
// the end of the run each point's median over the years, the extremes, the mean flow and the
// flashiness index go to "flow_duration_curve.out", one line per channel.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "objects/objects_module.h"
#include "output/routing/routing_output_writers.h"
#include "output/routing/ru_recall_lines.h"
#include "output/routing/vk_output_module.h"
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

using routing_lines::free_real;

// A run of the time loop starts the channel's curve afresh; the first channel of the run makes
// room for the day flows of all of them.
void start_run(SPATIAL_OBJECT& o) {
  auto& flows = vk_output_module::fdc_day_flows;
  const int n = std::max(object_counts_module::object_counts.chandeg, o.num);
  if (!flows.allocated() || flows.ubound(1) < n) flows.allocate(1, n, 1, 366, 0.0f);
  o.fdc_year.fill(FDC_RECORD{});
  o.fdc_all = FDC_RECORD{};
  o.fdc_head = 0;
  o.fdc_tail = 0;
  o.fdc_sum_q = 0.0f;
  o.fdc_sum_dq = 0.0f;
  o.fdc_q_prev = 0.0f;
}

// Sorts n flows into descending order: a radix sort on the flows' bit patterns, turned so that
// their unsigned order is the descending order of the values (a year's flows are sorted once,
// for every channel, so this runs a hundred thousand times in a ten-year run of 10,000 channels).
void sort_descending(float* q, int n) {
  std::array<std::uint32_t, 366> a, b;
  for (int i = 0; i < n; ++i) {
    const auto u = std::bit_cast<std::uint32_t>(q[i]);
    a[static_cast<std::size_t>(i)] = (u & 0x80000000u) ? u : ~u & 0x7fffffffu;
  }
  std::uint32_t* from = a.data();
  std::uint32_t* to = b.data();
  for (int shift = 0; shift < 32; shift += 8) {
    std::array<int, 257> count{};
    for (int i = 0; i < n; ++i) ++count[((from[i] >> shift) & 0xffu) + 1];
    if (count[((from[0] >> shift) & 0xffu) + 1] == n) continue;  // one digit for all: nothing moves
    for (int d = 0; d < 256; ++d) count[static_cast<std::size_t>(d) + 1] += count[static_cast<std::size_t>(d)];
    for (int i = 0; i < n; ++i) to[count[(from[i] >> shift) & 0xffu]++] = from[i];
    std::swap(from, to);
  }
  for (int i = 0; i < n; ++i) {
    const std::uint32_t k = from[i];
    q[i] = std::bit_cast<float>((k & 0x80000000u) ? k : ~k & 0x7fffffffu);
  }
}

// The year's figures from the days filled this year, fdc_head to fdc_tail; the next year fills
// its days anew.
void close_year(SPATIAL_OBJECT& o, int year) {
  const auto& flows = vk_output_module::fdc_day_flows;
  std::array<float, 366> q;
  int n = 0;
  double sum = 0.0;
  if (o.fdc_head >= 1) {
    for (int d = o.fdc_head; d <= o.fdc_tail; ++d) {
      const float f = flows(o.num, d);
      q[static_cast<std::size_t>(n++)] = f;
      sum += f;
    }
  }
  o.fdc_head = 0;
  o.fdc_tail = 0;
  if (!o.fdc_year.in_bounds(year)) return;
  FDC_RECORD& y = o.fdc_year(year);
  y = FDC_RECORD{};
  y.val[FDC_MIN] = 0.0f;
  if (n == 0) return;
  sort_descending(q.data(), n);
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
  // The days of the year filled so far run from fdc_head to fdc_tail.
  auto& flows = vk_output_module::fdc_day_flows;
  if (o.num >= 1 && o.num <= flows.ubound(1) && t.jday >= 1 && t.jday <= 366) {
    flows(o.num, t.jday) = o.hd(1).flo;
    if (o.fdc_head < 1) o.fdc_head = t.jday;
    o.fdc_tail = t.jday;
  }
  if (t.end_yr == 1) close_year(o, t.yr_count);
  if (t.end_sim == 1) close_run(o, t.yr_count);
}
