// The divisor rules of the other-constituent (cs) tables over whole calendars: a month line is
// the sum of the days summed in it and the mean of its states over those days, a year line the
// same over its days, the average-annual line the run's sums per printed year and its states'
// mean over the printed days; the run's last day closes its month; warm-up years are summed by
// the basin only, which divides by the same days and years; a re-run starts from zero.
#include <gtest/gtest.h>

#include <map>

#include "control/run_needs.h"
#include "control/run_needs_module.h"
#include "output/cs/cs_output_module.h"
#include "output/cs_output_support.h"
#include "support/case_names.h"

namespace {

using namespace cs_out_test;

// Day values of HRU j: a flux (surq of seo4) and a state (sl of seo4), and a soil mass (kg/ha).
float flux_of(int j, int jday, int yr) { return 0.01f * static_cast<float>(jday % 7 + j) + 0.001f * static_cast<float>(yr % 3); }
float state_of(int j, int jday) { return static_cast<float>(jday) + 100.0f * static_cast<float>(j); }

struct Line {
  int jday = 0, mon = 0, yr = 0, unit = 0;
  std::vector<double> v;
};

std::vector<Line> hru_lines(const CsProject& p, const std::string& file) {
  std::vector<Line> out;
  for (const auto& l : data_lines(p.lines(file))) {
    Line x;
    x.jday = std::atoi(l.substr(0, 6).c_str());
    x.mon = std::atoi(l.substr(6, 6).c_str());
    x.yr = std::atoi(l.substr(18, 6).c_str());
    x.unit = std::atoi(l.substr(24, 8).c_str());
    x.v = values_at(l, 40, 15);
    out.push_back(x);
  }
  return out;
}

std::vector<Line> basin_lines(const CsProject& p, const std::string& file) {
  std::vector<Line> out;
  for (const auto& l : data_lines(p.lines(file))) {
    Line x;
    x.yr = std::atoi(l.substr(0, 8).c_str());
    x.mon = std::atoi(l.substr(8, 8).c_str());
    x.jday = std::atoi(l.substr(16, 8).c_str());
    x.v = values_at(l, 24, 16);
    out.push_back(x);
  }
  return out;
}

constexpr std::size_t kSl = 0, kSurq = 3;                  // HRU line: sl_seo4, surq_seo4
constexpr std::size_t kBasinSurq = 1, kBasinDisSl = 20;  // basin line, seo4

struct DivisorCase {
  const char* what;
  int yr_start, day_start, years, day_end, warmup;
  const char* d;
  const char* m;
  const char* y;
  int months;  // month lines per HRU
};

class CsDivisors : public ::testing::TestWithParam<DivisorCase> {};

TEST_P(CsDivisors, PeriodLinesDivideByWhatWasSummed) {
  const auto& k = GetParam();
  Counts c;
  c.hru = 2;
  c.layers = 1;
  CsProject p(c);
  CsProject::rows(k.d, k.m, k.y, "y", false);
  open_cs_outputs();

  // Expected sums by (unit, yr, mon) and (unit, yr); unit 0 is the basin.
  struct Acc {
    double flux = 0, state = 0;
    int days = 0;
  };
  std::map<std::tuple<int, int, int>, Acc> mon;
  std::map<std::pair<int, int>, Acc> year;
  Acc run[3], basin_run;
  const auto& t = time_module::sim_time;
  Calendar cal{k.yr_start, k.day_start, k.years, k.day_end, k.warmup, {}};
  cal.day = [&] {
    const bool printed = t.yr_count > k.warmup;
    Acc basin_day;
    for (int j = 1; j <= 2; ++j) {
      auto& b = hru_cs_module::hru_cs_bal(j)(1);
      b.surq = flux_of(j, t.jday, t.yr);
      b.sl = state_of(j, t.jday);
      hru_cs_module::hru_soil_cs(j)(1).cs(1) = state_of(j, t.jday);
      const float area = hru_module::hru(j).area_ha;
      basin_day.flux += static_cast<double>(b.surq * area);
      basin_day.state += static_cast<double>(b.sl * area);
      if (!printed) continue;
      for (Acc* a : {&mon[{j, t.yr, t.mon}], &year[{j, t.yr}], &run[j]}) {
        a->flux += b.surq;
        a->state += b.sl;
        a->days += 1;
      }
    }
    for (Acc* a : {&mon[{0, t.yr, t.mon}], &year[{0, t.yr}], &basin_run}) {
      a->flux += basin_day.flux;
      a->state += basin_day.state;
      a->days += 1;
    }
  };
  run_calendar(cal);

  const auto months = hru_lines(p, "hru_cs_mon.txt");
  const auto years = hru_lines(p, "hru_cs_yr.txt");
  const auto aa = hru_lines(p, "hru_cs_aa.txt");
  const bool month_on = basin_module::print_on(basin_module::basin_print_codes.hru_cs.m);
  EXPECT_EQ(months.size(), month_on ? static_cast<std::size_t>(2 * k.months) : 0u) << k.what;
  EXPECT_EQ(years.size(), static_cast<std::size_t>(2 * (k.years - k.warmup))) << k.what;
  ASSERT_EQ(aa.size(), 2u) << k.what;
  for (const auto& m : months) {
    const Acc& e = mon[{m.unit, m.yr, m.mon}];
    EXPECT_NEAR(m.v[kSurq], e.flux, 1e-3 * e.flux) << k.what << " month " << m.mon << " of " << m.yr;
    EXPECT_NEAR(m.v[kSl], e.state / e.days, 1e-3 * e.state / e.days) << k.what << " month " << m.mon;
  }
  for (const auto& y : years) {
    const Acc& e = year[{y.unit, y.yr}];
    EXPECT_NEAR(y.v[kSurq], e.flux, 1e-3 * e.flux) << k.what << " year " << y.yr;
    EXPECT_NEAR(y.v[kSl], e.state / e.days, 1e-3 * e.state / e.days) << k.what << " year " << y.yr;
  }
  for (const auto& a : aa) {
    const Acc& e = run[a.unit];
    const double years_printed = e.days / (365.0 + (k.yr_start == 2024 && k.years == 1 ? 1.0 : 0.0));
    EXPECT_NEAR(a.v[kSurq], e.flux / years_printed, 1e-3 * e.flux / years_printed) << k.what;
    EXPECT_NEAR(a.v[kSl], e.state / e.days, 1e-3 * e.state / e.days) << k.what;
  }

  // The basin sums every day of the run, warm-up included, and divides by those days.
  const auto bm = basin_lines(p, "basin_cs_mon.txt");
  const auto by = basin_lines(p, "basin_cs_yr.txt");
  const auto ba = basin_lines(p, "basin_cs_aa.txt");
  if (month_on) {
    std::size_t basin_months = 0;
    for (const auto& [key, acc] : mon) basin_months += std::get<0>(key) == 0 ? 1 : 0;
    EXPECT_EQ(bm.size(), basin_months) << k.what;
    for (const auto& m : bm) {
      const Acc& e = mon[{0, m.yr, m.mon}];
      EXPECT_NEAR(m.v[kBasinSurq], e.flux, 1e-3 * e.flux) << k.what << " basin month " << m.mon;
      EXPECT_NEAR(m.v[kBasinDisSl], e.state / e.days, 1e-3 * e.state / e.days) << k.what << " basin month " << m.mon;
    }
  }
  EXPECT_EQ(by.size(), static_cast<std::size_t>(k.years)) << k.what;
  for (const auto& y : by) {
    const Acc& e = year[{0, y.yr}];
    EXPECT_NEAR(y.v[kBasinDisSl], e.state / e.days, 1e-3 * e.state / e.days) << k.what << " basin year " << y.yr;
  }
  ASSERT_EQ(ba.size(), 1u);
  const double basin_years = basin_run.days / (365.0 + (k.yr_start == 2024 && k.years == 1 ? 1.0 : 0.0));
  EXPECT_NEAR(ba[0].v[kBasinSurq], basin_run.flux / basin_years, 1e-3 * basin_run.flux / basin_years) << k.what;
  EXPECT_NEAR(ba[0].v[kBasinDisSl], basin_run.state / basin_run.days, 1e-3 * basin_run.state / basin_run.days)
      << k.what;
}

INSTANTIATE_TEST_SUITE_P(
    Calendars, CsDivisors,
    ::testing::Values(DivisorCase{"two whole years", 2001, 1, 2, 0, 0, "y", "y", "y", 24},
                      DivisorCase{"one warm-up year of three", 2001, 1, 3, 0, 1, "y", "y", "y", 24},
                      DivisorCase{"partial first and last month", 2001, 10, 1, 200, 0, "y", "y", "y", 7},
                      DivisorCase{"leap year", 2024, 1, 1, 0, 0, "y", "y", "y", 12},
                      DivisorCase{"only yearly and average-annual lines", 2003, 40, 2, 100, 0, "n", "n", "y", 0}),
                         [](const auto& i) { return case_names::join(i.param.what); });

TEST(CsRuns, ASecondRunOfTheTimeLoopStartsFromZero) {
  Counts c;
  c.hru = 1;
  c.aqu = 1;
  CsProject p(c);
  CsProject::rows("n", "n", "y", "y", false);
  open_cs_outputs();
  Calendar cal;
  cal.years = 1;
  cal.day = [] {
    hru_cs_module::hru_cs_bal(1)(1).surq = 1.0f;
    aquifer_module::aqu_cs_d(1)(1).gw = 2.0f;
  };
  run_calendar(cal);
  run_calendar(cal);
  for (const char* f : {"hru_cs_aa.txt", "hru_cs_yr.txt", "aquifer_cs_aa.txt", "basin_cs_aa.txt"}) {
    const auto l = data_lines(p.lines(f));
    ASSERT_EQ(l.size(), 2u) << f;
    EXPECT_EQ(l[0], l[1]) << f;
  }
}

// The HRUs copy their day's cs paths and stores into their balance records only when the HRU,
// routing-unit or basin table prints or a balance check reads them; no other table needs them.
TEST(CsTablesOff, HruDayCopiesOnlyForTheirReaders) {
  struct Case {
    const char* name;
    basin_module::PRINT_PERIOD_SWITCHES basin_module::BASIN_PRINT_CODES::*row;  // the one row on; null none
    bool balance;
    bool copied;
  };
  using P = basin_module::BASIN_PRINT_CODES;
  const Case cases[] = {{"none", nullptr, false, false},        {"aquifer", &P::aquifer_cs, false, false},
                        {"channel", &P::channel_cs, false, false}, {"hru", &P::hru_cs, false, true},
                        {"unit", &P::rout_unit_cs, false, true},   {"basin", &P::basin_cs, false, true},
                        {"balance", nullptr, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Counts n;
    n.hru = 1;
    CsProject p(n);
    CsProject::rows("n", "n", "n", "n", false);
    if (c.row != nullptr) (basin_module::basin_print_codes.*c.row).a = "y";
    run_needs_module::balance_checks.basin_cs = c.balance;
    open_cs_outputs();  // the set-up opens the tables before the decision
    decide_run_needs();
    EXPECT_EQ(run_needs_module::run_needs.hru_cs_day_record, c.copied);
    plat::close_all_units();
  }
}

// With every cs table off, neither HRU nor wetland keeps period sums (nothing is allocated for
// them), and the basin day record is formed from the HRU's day only when a balance asks for it.
TEST(CsTablesOff, NoObjectSumsAreKeptAndTheBasinDayOnlyForABalance) {
  for (const bool balance : {false, true}) {
    SCOPED_TRACE(balance ? "balance on" : "balance off");
    Counts c;
    c.hru = 1;
    CsProject p(c);
    CsProject::rows("n", "n", "n", "n", false);
    hru_module::hru(1).db.surf_stor = 1;  // the HRU holds a wetland
    open_cs_outputs();
    run_needs_module::balance_checks.basin_cs = balance;
    decide_run_needs();
    Calendar cal;
    cal.day_end = 3;
    // Each day reads the basin record of the day before (the run's end clears the last one).
    std::vector<float> basin_surq;
    cal.day = [&basin_surq] {
      const auto& b = cs_output_module::basin_cs_d;
      if (b.in_bounds(1)) basin_surq.push_back(b(1).surq);
      hru_cs_module::hru_cs_bal(1)(1).surq = 0.5f;
      hru_cs_module::wet_cs_d(1)(1).out = 7.0f;
    };
    run_calendar(cal);
    EXPECT_FALSE(cs_output_module::wet_cs_m.allocated());
    EXPECT_FALSE(cs_output_module::hru_cs_m.allocated());
    ASSERT_EQ(basin_surq.size(), 2u);
    for (const float v : basin_surq) EXPECT_FLOAT_EQ(v, balance ? 0.5f * hru_module::hru(1).area_ha : 0.0f);
    // The day's terms are reset at the day's end when the balance reads them; with nothing that
    // reads them they are left as the day set them.
    EXPECT_FLOAT_EQ(hru_cs_module::hru_cs_bal(1)(1).surq, balance ? 0.0f : 0.5f);
  }
}

}  // namespace
