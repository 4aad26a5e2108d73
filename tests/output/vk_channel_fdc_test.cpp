// Flow-duration curves of the vk channels: points, medians over years, extremes, mean flow and
// flashiness index of known daily flows, first years that start late, all-zero flows, the
// free-format number forms of the line, and a second run of the time loop.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "output/vk_channel_test_support.h"

namespace {

using lsw_test::Calendar;
using lsw_test::run_calendar;

constexpr int RANKS[27] = {1,   2,   4,   7,   11,  18,  37,  55,  73,  91,  110, 128, 146, 164,
                           182, 201, 219, 237, 256, 274, 292, 310, 329, 347, 354, 358, 361};

// Daily outflow (m^3) of channel i on day j of year y (1-based year count).
using Flows = std::function<float(int i, int j, int y)>;

// n channels with the flow-duration option on, run through the calendar; every day each
// channel's outflow is set, the curve routine runs, and the flashiness sums follow as the
// command loop keeps them after each call. Returns the data lines of the file.
std::vector<std::string> run_curves(int n, Calendar c, const Flows& q, int runs = 1,
                                    const std::vector<float>& areas = {}) {
  vk_test::VkChannels p(n);
  basin_module::basin_print_codes.fdc = "y";
  open_basin_routing_outputs();
  for (int i = 1; i <= n; ++i) {
    auto& o = vk_test::VkChannels::object(i);
    o.type = "chandeg";
    o.props = i;
    o.num = i;
    o.area_ha = areas.empty() ? 100.0f : areas[static_cast<std::size_t>(i - 1)];
    o.hd.allocate(1, 1);
    o.fdc_year.allocate(1, c.years);
  }
  c.day = [&] {
    const auto& t = time_module::sim_time;
    for (int i = 1; i <= n; ++i) {
      auto& o = vk_test::VkChannels::object(i);
      o.hd(1).flo = q(i, t.jday, t.yr_count);
      write_flow_duration_output(o);
      const float flo = o.hd(1).flo;
      o.fdc_sum_q += flo;
      o.fdc_sum_dq += std::abs(flo - o.fdc_q_prev);
      o.fdc_q_prev = flo;
    }
  };
  for (int r = 0; r < runs; ++r) run_calendar(c);
  auto l = p.lines("flow_duration_curve.out");
  return {l.begin() + 2, l.end()};
}

// The numbers of a line after the type: props, area, flash index, mean, max, 27 points, min.
std::vector<double> numbers(const std::string& line) {
  std::istringstream s(line.substr(9));
  std::vector<double> v;
  for (double x; s >> x;) v.push_back(x);
  return v;
}
constexpr int FLASH = 2, MEAN = 3, MAX = 4, POINT = 5, MIN = 32;

void expect_curve(const std::vector<double>& v, const std::vector<double>& want_per_day, const char* what) {
  ASSERT_EQ(v.size(), 33u) << what;
  for (std::size_t k = 0; k < want_per_day.size(); ++k)
    EXPECT_NEAR(v[k + 3], want_per_day[k] / 86400.0, 1e-6 * std::fabs(want_per_day[k] / 86400.0) + 1e-12)
        << what << ", value " << k;
}

TEST(VkFlowDuration, OneYearOfKnownFlows) {
  Calendar c;
  c.yr_start = 2001;
  const auto lines = run_curves(1, c, [](int, int j, int) { return static_cast<float>(j); });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 1u + 8u + 12u + 32u * 15u);
  EXPECT_EQ(lines[0].substr(0, 36), " chandeg            1   100.0000    ");
  std::vector<double> want = {183.0, 365.0};  // mean, max
  for (int r : RANKS) want.push_back(366.0 - r);
  want.push_back(1.0);  // min
  const auto v = numbers(lines[0]);
  expect_curve(v, want, "one year");
  // The sums are updated after the call: the last day's change is not in the index.
  EXPECT_NEAR(v[FLASH], 364.0 / (364.0 * 365.0 / 2.0), 1e-9);
}

TEST(VkFlowDuration, MediansOverYearsAndTheRunsExtremes) {
  struct Case {
    const char* what;
    int years;
    std::vector<float> factor;  // flows of year y are j x factor[y]
    double median;              // of the factors
  };
  const std::vector<Case> cases = {
      {"two years: the mean of both", 2, {1.0f, 3.0f}, 2.0},
      {"three years: the middle one", 3, {5.0f, 1.0f, 2.0f}, 2.0},
      {"four years, ties", 4, {2.0f, 2.0f, 1.0f, 4.0f}, 2.0},
  };
  for (const auto& cs : cases) {
    Calendar c;
    c.yr_start = 2001;  // 2001 .. 2004: the last a leap year, still read at the same ranks
    c.years = cs.years;
    const auto lines = run_curves(1, c, [&](int, int j, int y) {
      return static_cast<float>(std::min(j, 365)) * cs.factor[static_cast<std::size_t>(y - 1)];
    });
    ASSERT_EQ(lines.size(), 1u) << cs.what;
    const auto v = numbers(lines[0]);
    double fmax = 0.0, fmin = 1e30, fsum = 0.0;
    for (float f : cs.factor) fmax = std::max<double>(fmax, f), fmin = std::min<double>(fmin, f), fsum += f;
    EXPECT_NEAR(v[MAX] * 86400.0, 365.0 * fmax, 1e-3) << cs.what;
    EXPECT_NEAR(v[MIN] * 86400.0, fmin, 1e-5) << cs.what;
    // The mean of the yearly means (a leap year's extra day repeats day 365).
    double means = 0.0;
    for (int y = 0; y < cs.years; ++y) {
      const int days = (y == 3) ? 366 : 365;
      const double s = 365.0 * 366.0 / 2.0 + (days == 366 ? 365.0 : 0.0);
      means += s / days * cs.factor[static_cast<std::size_t>(y)];
    }
    EXPECT_NEAR(v[MEAN] * 86400.0, means / cs.years, 1e-3) << cs.what;
    // Point p50 (rank 182) of a 365-day year is 184 x factor.
    EXPECT_NEAR(v[POINT + 14] * 86400.0, 184.0 * cs.median, 1e-3) << cs.what;
    EXPECT_NEAR(v[POINT] * 86400.0, 365.0 * cs.median, 1e-3) << cs.what;
  }
}

TEST(VkFlowDuration, AFirstYearStartingLateUsesOnlyItsFilledDays) {
  Calendar c;
  c.yr_start = 2001;
  c.day_start = 100;  // days 100 .. 365: 266 days
  const auto lines = run_curves(1, c, [](int, int j, int) { return static_cast<float>(j); });
  const auto v = numbers(lines.at(0));
  std::vector<double> want = {232.5, 365.0};
  for (int r : RANKS) want.push_back(r <= 266 ? 366.0 - r : 0.0);
  want.push_back(100.0);
  expect_curve(v, want, "late start");
}

TEST(VkFlowDuration, NegativeAndZeroFlows) {
  Calendar c;
  c.yr_start = 2001;
  const auto lines = run_curves(2, c, [](int i, int j, int) {
    if (i == 2) return 0.0f;
    return j <= 5 ? -static_cast<float>(j) : 10.0f;  // five withdrawals, then a steady flow
  });
  ASSERT_EQ(lines.size(), 2u);
  const auto v1 = numbers(lines[0]);
  EXPECT_NEAR(v1[MIN] * 86400.0, -5.0, 1e-4);
  EXPECT_NEAR(v1[MAX] * 86400.0, 10.0, 1e-4);
  EXPECT_NEAR(v1[POINT + 26] * 86400.0, -1.0, 1e-4);  // rank 361: the fifth smallest
  EXPECT_NEAR(v1[MEAN] * 86400.0, (3600.0 - 15.0) / 365.0, 1e-3);
  // All zero: every figure 0, the minimum included, and no flashiness.
  const auto v2 = numbers(lines[1]);
  for (std::size_t k = 2; k < v2.size(); ++k) EXPECT_EQ(v2[k], 0.0) << k;
  EXPECT_EQ(lines[1].substr(36, 15), "  0.0000000E+00");
}

TEST(VkFlowDuration, FreeFormatNumberForms) {
  struct Case {
    float area;
    const char* text;
  };
  const std::vector<Case> cases = {
      {220.0f, "   220.0000    "},      {1.0f, "   1.000000    "},     {0.1f, "  0.1000000    "},
      {-3.5f, "  -3.500000    "},      {0.0625f, "  6.2500000E-02"}, {12345678.0f, "  1.2345678E+07"},
      {9999999.0f, "   9999999.    "}, {0.0f, "  0.0000000E+00"},     {-0.0625f, " -6.2500000E-02"},
  };
  std::vector<float> areas;
  for (const auto& cs : cases) areas.push_back(cs.area);
  Calendar c;
  c.yr_start = 2001;
  c.day_end = 3;
  const auto lines =
      run_curves(static_cast<int>(cases.size()), c, [](int, int, int) { return 0.0f; }, 1, areas);
  ASSERT_EQ(lines.size(), cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(lines[k].substr(21, 15), cases[k].text) << cases[k].area;
    EXPECT_EQ(lines[k].substr(9, 12), "           " + std::to_string(k + 1));
  }
}

TEST(VkFlowDuration, ASecondRunOfTheTimeLoopStartsAfresh) {
  Calendar c;
  c.yr_start = 2001;
  c.years = 2;
  const auto lines = run_curves(1, c, [](int, int j, int y) { return static_cast<float>(j * y); }, 2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
