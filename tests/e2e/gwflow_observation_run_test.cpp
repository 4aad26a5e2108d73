// Whole runs of the gwflow example with its observations: the daily heads of the observation
// cells, the yearly mean heads against "qern_annual_head", the monthly mean flows of the observed
// channels against "gwflow.streamobs" and the fit statistics, each checked against what the run
// itself wrote elsewhere (head grid, channel table) and against the observed series.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

using test_support::lines_of;

namespace {

constexpr double kMissing = -9.99;
constexpr int kFirstYear = 2015;
constexpr int kYears = 6;
constexpr int kMonths = 12 * kYears;
// Observation cells of the example: grid positions on its 20 x 20 grid and their wells.
const int kObsPosition[3] = {85, 192, 308};
const double kObsWell[3] = {4101.0, 4102.0, 4103.0};

std::vector<double> numbers_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  double x = 0.0;
  while (in >> x) v.push_back(x);
  return v;
}

std::string with_line_replaced(const std::string& text, const std::string& from, const std::string& to) {
  std::string joined;
  for (const std::string& l : lines_of(text)) joined += (l == from ? to : l) + "\n";
  return joined;
}

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Month (1..12) of a day of the year.
int month_of(int year, int jday) {
  static const int ends[12] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  for (int m = 0; m < 12; ++m) {
    const int end = ends[m] + (m >= 1 && is_leap(year) ? 1 : 0);
    if (jday <= end) return m + 1;
  }
  return 12;
}

// The observed yearly heads of "qern_annual_head" by well and calendar year (missing ones left out).
std::map<double, std::map<int, double>> observed_heads(const std::string& text) {
  std::map<double, std::map<int, double>> heads;
  const std::vector<std::string> lines = lines_of(text);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    std::istringstream in(lines[k]);
    double id = 0.0, x = 0.0, y = 0.0;
    if (!(in >> id >> x >> y)) continue;
    std::vector<double> v;
    std::string item;
    while (in >> item) {
      const auto star = item.find('*');
      if (star == std::string::npos) {
        v.push_back(std::stod(item));
      } else {
        v.insert(v.end(), static_cast<std::size_t>(std::stoi(item.substr(0, star))), std::stod(item.substr(star + 1)));
      }
    }
    EXPECT_EQ(v.size(), 101u) << lines[k];
    for (std::size_t j = 0; j < v.size(); ++j) {
      if (v[j] != kMissing) heads[id][1920 + static_cast<int>(j)] = v[j];
    }
  }
  return heads;
}

struct StreamObs {
  std::vector<int> channels;
  int split = 0, calib_years = 0;
  std::vector<std::vector<double>> flow;  // [channel k][month m - 1]
};

StreamObs observed_flows(const std::string& text) {
  StreamObs s;
  const std::vector<std::string> l = lines_of(text);
  std::size_t at = 1;
  const int n = std::stoi(l[at++]);
  for (int k = 0; k < n; ++k) s.channels.push_back(std::stoi(l[at++]));
  ++at;  // heading
  s.split = std::stoi(l[at++]);
  if (s.split == 1) s.calib_years = std::stoi(l[at++]);
  ++at;  // heading
  s.flow.assign(static_cast<std::size_t>(n), {});
  for (; at < l.size(); ++at) {
    const std::vector<double> v = numbers_of(l[at]);
    if (v.empty()) continue;
    for (int k = 0; k < n; ++k) s.flow[static_cast<std::size_t>(k)].push_back(v[static_cast<std::size_t>(k)]);
  }
  return s;
}

// Daily outflows (m3/s) of the channels in "channel_vk_day.txt", summed by month of the run:
// [channel][month index from January of the first year] -> (sum, days).
std::map<int, std::map<int, std::pair<double, int>>> channel_month_flows(const std::string& text) {
  std::map<int, std::map<int, std::pair<double, int>>> sums;
  const std::vector<std::string> lines = lines_of(text);
  std::size_t col = 0;
  {
    std::istringstream head(lines.at(1));
    std::string word;
    for (std::size_t k = 0; head >> word; ++k) {
      if (word == "flo_out") col = k;
    }
  }
  EXPECT_GT(col, 0u);
  for (std::size_t n = 3; n < lines.size(); ++n) {
    std::istringstream in(lines[n]);
    std::vector<std::string> w;
    std::string word;
    while (in >> word) w.push_back(word);
    if (w.size() <= col) continue;
    const int year = std::stoi(w[3]), jday = std::stoi(w[0]), chan = std::stoi(w[4]);
    const int m = 12 * (year - kFirstYear) + month_of(year, jday);
    auto& s = sums[chan][m];
    s.first += std::stod(w[col]);
    s.second += 1;
  }
  return sums;
}

struct FlowStats {
  int n = 0;
  double nse = kMissing, nse1 = kMissing, nnse = kMissing, pbias = kMissing, kge = kMissing;
};

// The fit of a channel over months first..last (1-based) whose observed flow is positive and
// whose simulated flow is given.
FlowStats flow_stats(const std::vector<double>& obs, const std::vector<double>& sim, const std::vector<bool>& used,
                     int first, int last) {
  FlowStats f;
  double so = 0.0, ss = 0.0;
  for (int m = first; m <= last; ++m) {
    const auto i = static_cast<std::size_t>(m - 1);
    if (!used[i] || !(obs[i] > 0.0)) continue;
    so += obs[i];
    ss += sim[i];
    ++f.n;
  }
  if (f.n <= 30) return f;
  const double om = so / f.n, sm = ss / f.n;
  double sq_err = 0, abs_err = 0, sq_o = 0, abs_o = 0, sq_s = 0, cross = 0, diff = 0;
  for (int m = first; m <= last; ++m) {
    const auto i = static_cast<std::size_t>(m - 1);
    if (!used[i] || !(obs[i] > 0.0)) continue;
    const double o = obs[i], s = sim[i];
    sq_err += (o - s) * (o - s);
    abs_err += std::fabs(o - s);
    sq_o += (o - om) * (o - om);
    abs_o += std::fabs(o - om);
    sq_s += (s - sm) * (s - sm);
    cross += (o - om) * (s - sm);
    diff += o - s;
  }
  f.nse = 1.0 - sq_err / sq_o;
  f.nse1 = 1.0 - abs_err / abs_o;
  f.nnse = 1.0 / (2.0 - f.nse);
  f.pbias = 100.0 * diff / so;
  const double r = cross / (std::sqrt(sq_o) * std::sqrt(sq_s));
  const double alpha = std::sqrt(sq_s / f.n) / std::sqrt(sq_o / f.n);
  const double beta = sm / om;
  f.kge = 1.0 - std::sqrt((r - 1) * (r - 1) + (alpha - 1) * (alpha - 1) + (beta - 1) * (beta - 1));
  return f;
}

// E12.3 keeps three significant digits (a printed value is within half a unit of the third
// digit); the simulated means from the channel table carry four.
void expect_stat(double printed, double want, const std::string& what) {
  const double half_digit = want != 0.0 ? 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(want))) - 2.0) : 0.0;
  EXPECT_NEAR(printed, want, half_digit + 2e-3 * std::fabs(want) + 2e-3) << what;
}

// The parts of "gwflow_state_obs_flow": the statistic rows (channel, count, five statistics)
// and the monthly rows of each channel (observed, simulated).
struct FlowFile {
  std::vector<std::vector<double>> stats;
  std::map<int, std::vector<std::pair<double, double>>> monthly;
};

FlowFile flow_file(const std::string& text) {
  FlowFile f;
  const std::vector<std::string> lines = lines_of(text);
  int channel = 0;
  bool in_monthly = false;
  for (const std::string& l : lines) {
    if (l.rfind(" Monthly values", 0) == 0) in_monthly = true;
    if (l.rfind(" Channel:", 0) == 0) channel = static_cast<int>(numbers_of(l.substr(9)).at(0));
    const std::vector<double> v = numbers_of(l);
    if (!in_monthly && v.size() == 7u) f.stats.push_back(v);
    if (in_monthly && v.size() == 3u) f.monthly[channel].emplace_back(v[1], v[2]);
  }
  return f;
}

// One run of a copy of the example with the daily channel table switched on.
struct ObservedRun {
  e2e::ProjectRun run{"examples/gwflow"};
  explicit ObservedRun(int warmup_years = 0, bool split = true) {
    std::string prt = run.file("print.prt");
    prt = with_line_replaced(prt, "channel_vk            n        n        n       n",
                             "channel_vk            y        n        n       n");
    if (warmup_years > 0) {
      prt = with_line_replaced(prt, "     0              0          0          0          0          1",
                               "     " + std::to_string(warmup_years) + "              0          0          0          0          1");
    }
    run.write_file("print.prt", prt);
    if (!split) {
      std::string obs = run.file("gwflow.streamobs");
      const auto at = obs.find("\n1\n3\n");
      EXPECT_NE(at, std::string::npos);
      obs.replace(at, 5, "\n0\n");
      run.write_file("gwflow.streamobs", obs);
    }
  }
};

// Checks the flow statistics and the monthly table of the run against the observed series and
// the channel table; months before `first_counted` (warm-up) hold a simulated 0 and are not
// compared.
void expect_flow_fit(const ObservedRun& r, int first_counted) {
  const StreamObs obs = observed_flows(r.run.file("gwflow.streamobs"));
  const auto channel = channel_month_flows(r.run.file("channel_vk_day.txt"));
  const FlowFile file = flow_file(r.run.file("gwflow_state_obs_flow"));
  ASSERT_EQ(obs.channels, (std::vector<int>{1, 2}));
  const int periods = obs.split == 1 ? 2 : 1;
  ASSERT_EQ(file.stats.size(), obs.channels.size() * static_cast<std::size_t>(periods));
  for (std::size_t k = 0; k < obs.channels.size(); ++k) {
    const int ch = obs.channels[k];
    SCOPED_TRACE("channel " + std::to_string(ch));
    const auto& written = file.monthly.at(ch);
    ASSERT_EQ(written.size(), static_cast<std::size_t>(kMonths));
    std::vector<double> sim(kMonths, 0.0);
    std::vector<bool> used(kMonths, false);
    for (int m = 1; m <= kMonths; ++m) {
      const auto i = static_cast<std::size_t>(m - 1);
      EXPECT_NEAR(written[i].first, obs.flow[k][i], 5.1e-4) << "month " << m;
      if (m < first_counted) {
        EXPECT_EQ(written[i].second, 0.0) << "warm-up month " << m;
        continue;
      }
      // The month's mean of the channel's daily outflows, every day of the month.
      const auto& s = channel.at(ch).at(m);
      sim[i] = s.first / s.second;
      used[i] = true;
      EXPECT_NEAR(written[i].second, sim[i], 5.1e-4 + 1e-3 * sim[i]) << "month " << m;
    }
    const int cal_last = obs.split == 1 ? 12 * obs.calib_years : kMonths;
    for (int p = 0; p < periods; ++p) {
      const FlowStats want = p == 0 ? flow_stats(obs.flow[k], sim, used, 1, cal_last)
                                    : flow_stats(obs.flow[k], sim, used, cal_last + 1, kMonths);
      const auto& got = file.stats[k * static_cast<std::size_t>(periods) + static_cast<std::size_t>(p)];
      const std::string what = "period " + std::to_string(p + 1);
      EXPECT_EQ(got[0], ch) << what;
      EXPECT_EQ(got[1], want.n) << what;
      EXPECT_GT(want.n, 30) << what;
      expect_stat(got[2], want.nse, what + " NSE");
      expect_stat(got[3], want.nse1, what + " NSE1");
      expect_stat(got[4], want.nnse, what + " NNSE");
      expect_stat(got[5], want.pbias, what + " PBIAS");
      expect_stat(got[6], want.kge, what + " KGE");
    }
  }
}

// The daily head lines: [observation cell][year index][day index] heads, also checked for one
// line a day of the whole run.
std::vector<std::vector<std::vector<double>>> daily_obs_heads(const std::string& text) {
  std::vector<std::vector<std::vector<double>>> heads(3, std::vector<std::vector<double>>(kYears));
  const std::vector<std::string> lines = lines_of(text);
  EXPECT_EQ(lines.at(0), " Daily head (m) values for observation wells");
  EXPECT_EQ(lines.at(1), "     cell:          85         192         308");
  EXPECT_EQ(lines.at(2), "");
  int year = kFirstYear, jday = 0;
  for (std::size_t n = 3; n < lines.size(); ++n) {
    const std::vector<double> v = numbers_of(lines[n]);
    EXPECT_EQ(lines[n].size(), 16u + 3u * 12u) << lines[n];
    if (v.size() != 5u) continue;
    ++jday;
    if (jday > (is_leap(year) ? 366 : 365)) {
      ++year;
      jday = 1;
    }
    EXPECT_EQ(static_cast<int>(v[0]), year);
    EXPECT_EQ(static_cast<int>(v[1]), jday);
    for (int k = 0; k < 3; ++k) heads[static_cast<std::size_t>(k)][static_cast<std::size_t>(year - kFirstYear)].push_back(v[static_cast<std::size_t>(k) + 2]);
  }
  EXPECT_EQ(year, kFirstYear + kYears - 1);
  EXPECT_EQ(jday, 366);
  return heads;
}

// Ground elevation of a grid position from "gwflow.input".
double ground_at(const std::string& input, int position) {
  const std::vector<std::string> lines = lines_of(input);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].rfind("ground_elevation", 0) != 0) continue;
    const std::vector<double> row = numbers_of(lines[n + 1 + static_cast<std::size_t>((position - 1) / 20)]);
    return row.at(static_cast<std::size_t>((position - 1) % 20));
  }
  return 0.0;
}

}  // namespace

TEST(GwflowObservationRun, ObservationCellsWriteTheHeadOfTheirCellEveryDay) {
  ObservedRun r;
  ASSERT_EQ(r.run.run(), 0) << r.run.console();
  const auto heads = daily_obs_heads(r.run.file("gwflow_state_obs_head"));
  // The head grid of the listed output time (2017, day 182) shows the same heads, digit for digit.
  const std::vector<std::string> grid = lines_of(r.run.file("gwflow_state_head"));
  std::size_t block = 0;
  for (std::size_t n = 0; n < grid.size(); ++n) {
    if (grid[n] == " Groundwater Head for: 2017 182") block = n;
  }
  ASSERT_GT(block, 0u);
  const std::vector<std::string> obs_lines = lines_of(r.run.file("gwflow_state_obs_head"));
  std::string day_line;
  for (const std::string& l : obs_lines) {
    if (l.rfind("    2017     182", 0) == 0) day_line = l;
  }
  ASSERT_FALSE(day_line.empty());
  for (int k = 0; k < 3; ++k) {
    const int p = kObsPosition[k];
    const std::string& row = grid.at(block + 1 + static_cast<std::size_t>((p - 1) / 20));
    EXPECT_EQ(day_line.substr(16 + 12 * static_cast<std::size_t>(k), 12), row.substr(12 * static_cast<std::size_t>((p - 1) % 20), 12))
        << "position " << p;
  }
  // The whole run wrote one line a day; the grid starts from the heads its six years end with,
  // so every observation cell ends within a few centimetres of its first day's head.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(heads[k][5].back(), heads[k][0].front(), 0.05) << "cell " << k;
}

// Yearly mean heads: the "Sim" column is the mean of the year's daily heads of the observation
// line, "SatThick" the head above the cell bottom (ground less 30 m), and the statistics of the
// calibration years 1 to 3 and the testing years 4 to 6 follow from the observed heads.
TEST(GwflowObservationRun, YearlyHeadsAndTheirFitFollowTheDailyHeadsAndTheObservedHeads) {
  ObservedRun r;
  ASSERT_EQ(r.run.run(), 0) << r.run.console();
  const auto daily = daily_obs_heads(r.run.file("gwflow_state_obs_head"));
  const auto observed = observed_heads(r.run.file("qern_annual_head"));
  const std::string input = r.run.file("gwflow.input");
  const std::vector<std::string> l = lines_of(r.run.file("gwflow_state_obs_head_qern"));
  ASSERT_GE(l.size(), 11u + 3u * kYears);
  EXPECT_EQ(l[0], " Average annual heads: QERN observed vs. simulated");
  EXPECT_EQ(l[1], " MAE_calib,MAE_test,SAT/MAE_calib,SAT_MAE_test,#calib,#test");
  EXPECT_EQ(l[10], " Year, Well, Cell, Obs, Sim, SatThick");

  double mean[3][kYears] = {}, sat[3][kYears] = {};
  for (int k = 0; k < 3; ++k) {
    const double bottom = ground_at(input, kObsPosition[k]) - 30.0;
    for (int y = 0; y < kYears; ++y) {
      const auto& d = daily[static_cast<std::size_t>(k)][static_cast<std::size_t>(y)];
      ASSERT_EQ(d.size(), is_leap(kFirstYear + y) ? 366u : 365u);
      double s = 0.0;
      for (double h : d) s += h;
      mean[k][y] = s / static_cast<double>(d.size());
      sat[k][y] = mean[k][y] - bottom;
      const std::vector<double> v = numbers_of(l[11 + static_cast<std::size_t>(k * kYears + y)]);
      ASSERT_EQ(v.size(), 6u);
      EXPECT_EQ(v[0], kFirstYear + y);
      EXPECT_EQ(v[1], kObsWell[k]);
      EXPECT_EQ(v[2], kObsPosition[k]);  // the cell as "gwflow.input" gives it
      const auto& o = observed.at(kObsWell[k]);
      const auto it = o.find(kFirstYear + y);
      EXPECT_NEAR(v[3], it == o.end() ? kMissing : it->second, 1e-9);
      // Daily heads printed to 3 decimals: their mean agrees to well within the last digit.
      EXPECT_NEAR(v[4], mean[k][y], 6e-4);
      EXPECT_NEAR(v[5], sat[k][y], 6e-4);
    }
  }

  // The statistics of each period, from the observed heads and the simulated yearly means.
  struct Period {
    double mae = 0.0, sat_mae = 0.0;
    int n = 0;
    double err[3] = {}, well_sat_mae[3] = {};
    int well_n[3] = {};
  };
  auto period = [&](int first, int last) {
    Period p;
    double sum_abs = 0.0, sum_sat = 0.0;
    for (int k = 0; k < 3; ++k) {
      double sum_d = 0.0, s = 0.0;
      for (int y = first; y <= last; ++y) {
        const auto& o = observed.at(kObsWell[k]);
        const auto it = o.find(kFirstYear + y - 1);
        if (it == o.end()) continue;
        const double d = it->second - mean[k][y - 1];
        sum_d += d;
        s += sat[k][y - 1];
        sum_abs += std::fabs(d);
        sum_sat += sat[k][y - 1];
        ++p.well_n[k];
        ++p.n;
      }
      p.err[k] = sum_d / p.well_n[k];
      p.well_sat_mae[k] = std::fabs(s / p.well_n[k] / p.err[k]);
    }
    p.mae = sum_abs / p.n;
    p.sat_mae = sum_sat / p.n / p.mae;
    return p;
  };
  const Period cal = period(1, 3), tst = period(4, 6);
  const std::vector<double> all = numbers_of(l[2]);
  ASSERT_EQ(all.size(), 6u);
  auto near = [](double got, double want) { EXPECT_NEAR(got, want, 6e-4 + 5e-3 * std::fabs(want)); };
  near(all[0], cal.mae);
  near(all[1], tst.mae);
  near(all[2], cal.sat_mae);
  near(all[3], tst.sat_mae);
  EXPECT_EQ(all[4], cal.n);
  EXPECT_EQ(all[5], tst.n);
  EXPECT_EQ(cal.n + tst.n, 14);  // observed heads within the run's years
  for (int k = 0; k < 3; ++k) {
    const std::vector<double> v = numbers_of(l[6 + static_cast<std::size_t>(k)]);
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[0], kObsWell[k]);
    near(v[1], cal.err[k]);
    near(v[2], tst.err[k]);
    near(v[3], cal.well_sat_mae[k]);
    near(v[4], tst.well_sat_mae[k]);
    EXPECT_EQ(v[5], cal.well_n[k]);
    EXPECT_EQ(v[6], tst.well_n[k]);
  }
}

// Monthly mean flows of the observed channels are the means of the channel's daily outflows of
// every day of the month; the statistics of the calibration and testing periods follow from them
// and the observed flows (months not observed, or observed as 0, left out).
TEST(GwflowObservationRun, MonthlyFlowsAndTheirFitFollowTheChannelTable) {
  ObservedRun r;
  ASSERT_EQ(r.run.run(), 0) << r.run.console();
  const std::vector<std::string> l = lines_of(r.run.file("gwflow_state_obs_flow"));
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], " Channels: observed vs. simulated monthly values");
  EXPECT_EQ(l[1], " Statistics for specified channels (calib/testing)");
  EXPECT_EQ(l[2], " Channel, count, NSE, NSE1, NNSE, PBIAS, KGE");
  expect_flow_fit(r, 1);
}

// With a warm-up year the channel table starts in the second year: the first year's months hold
// a simulated flow of 0 and stay out of the flow statistics (one period without the split), while
// the observation cells and the yearly heads cover every year.
TEST(GwflowObservationRun, WarmUpYearStaysOutOfTheFlowFitButNotOutOfTheHeads) {
  ObservedRun r(1, false);
  ASSERT_EQ(r.run.run(), 0) << r.run.console();
  const std::vector<std::string> l = lines_of(r.run.file("gwflow_state_obs_flow"));
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[1], " Statistics for specified channels");
  expect_flow_fit(r, 13);
  daily_obs_heads(r.run.file("gwflow_state_obs_head"));
  const std::vector<std::string> q = lines_of(r.run.file("gwflow_state_obs_head_qern"));
  ASSERT_GE(q.size(), 3u);
  EXPECT_EQ(q[1], " MAE (m), SAT/MAE, #Meas");
  const std::vector<double> all = numbers_of(q[2]);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2], 14);  // every observed year of the run, the warm-up year's included
}

// The channels run after the gwflow day, so a month's last flow is known only once the day's
// channels have run: with the treated wastewater sent to the upper channel as one pulse on the
// last day of every month of 2015 and 2016, the years of its series (the month's number in
// m3/s, so that no two pulses of a year are alike), each month's mean still equals the mean of the channel table's days of that month.
TEST(GwflowObservationRun, AMonthsLastDayCountsInThatMonthsMeanFlow) {
  ObservedRun r;
  std::string con = r.run.file("recall.con");
  const auto at = con.find("null  1  dr   1  tot  1.0");
  ASSERT_NE(at, std::string::npos);
  con.replace(at, 25, "null  1  vkc  1  tot  1.0");
  r.run.write_file("recall.con", con);
  std::string series;
  const std::vector<std::string> lines = lines_of(r.run.file("ps_wwtp.dat"));
  int pulses = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::istringstream in(lines[n]);
    std::vector<std::string> w;
    std::string word;
    while (in >> word) w.push_back(word);
    if (n < 3 || w.size() != 24u) {
      series += lines[n] + "\n";
      continue;
    }
    const int mon = std::stoi(w[1]), day = std::stoi(w[2]), year = std::stoi(w[3]);
    const bool last = month_of(year, std::stoi(w[0]) + 1) != mon || (mon == 12 && day == 31);
    pulses += last ? 1 : 0;
    w[6] = last ? std::to_string(86400 * mon) : "0.0";
    for (const std::string& x : w) series += x + "  ";
    series += "\n";
  }
  EXPECT_EQ(pulses, 24);
  r.run.write_file("ps_wwtp.dat", series);
  ASSERT_EQ(r.run.run(), 0) << r.run.console();
  expect_flow_fit(r, 1);
  // The pulses reached the upper channel: in December 2016 its table's mean flow holds a good
  // part of 12 m3/s for one day of 31, and after the series ends the flows fall back.
  const auto channel = channel_month_flows(r.run.file("channel_vk_day.txt"));
  const auto& dec = channel.at(1).at(24);
  EXPECT_GT(dec.first / dec.second, 0.2);
  const auto& later = channel.at(1).at(36);
  EXPECT_LT(later.first / later.second, 0.1);
}
