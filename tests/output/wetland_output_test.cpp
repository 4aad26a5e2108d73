// The HRU wetland writer: the day line and the water-balance line character for character, the
// balance line's end volume taken from the storage as it is written (so that the line closes),
// and the period lines: flows and areas as means of the days summed, masses as totals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hru/hru_allocate.h"
#include "hru/hru_module.h"
#include "output/landscape_writers_support.h"
#include "output/routing/routing_output_writers.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

namespace hm = hru_module;
using lsw_test::values_at;

struct Wetlands : lsw_test::Landscape {
  Wetlands() : Landscape(2, 0) {
    hru_module_allocate();
    auto& pc = basin_module::basin_print_codes;
    pc.window_on = "y";
    pc.interval = 1;
    pc.interval_counter = 1;
    pc.reservoir = {"y", "y", "y", "y"};
    open_family(plat::WETLAND_BASE, "wetland");
    open_unit(plat::WETLAND_BALANCE_UNIT, "wetland_balance_day.txt");
  }
  ~Wetlands() { reset_all_modules(); }
  std::vector<std::string> read(const std::string& name) const {
    plat::close_all_units();
    return lines(name);
  }
};

TEST(WetlandWriter, DayAndBalanceLinesAndTheBalanceCloses) {
  Wetlands w;
  basin_module::basin_print_codes.csv = "y";
  auto& t = time_module::sim_time;
  t = {};
  t.jday = 45;
  t.mon = 2;
  t.day = 14;
  t.yr = 2001;
  t.day_start = 1;
  time_module::ndays = month_end_days(2001);
  // The day of HRU 2's wetland: gains positive, losses negative; a channel's overbank flow
  // reached the storage after the HRU's step, so the stored end volume is stale.
  auto& b = hm::hru_wet_bal(2);
  b = {2.0f, 0.05f, 1000.0f, 0.0f, 50.0f, 10.0f, 200.0f, 0.0f, 30.0f, 0.0f, -20.0f, -150.0f, -5.0f};
  hm::hru_wet_stor(2).flo = 1115.0f;
  hm::hru_wet_stor(2).no3 = 3.0f;
  hm::hru_wet_in_d(2).flo = 200.0f;
  hm::hru_wet_in_d(2).sed = 0.5f;
  hm::hru_wet_out_d(2).flo = 150.0f;
  int j = 2;
  write_wetland_outputs(j);

  const auto bal = w.read("wetland_balance_day.txt");
  ASSERT_EQ(bal.size(), 1u);
  const std::string lead = "    45     2    14  2001         2       102  hru2            ";
  EXPECT_EQ(bal[0], lead + "     0.2000E+01     0.5000E-01     0.1000E+04     0.1115E+04     0.5000E+02"
                           "     0.1000E+02     0.2000E+03     0.0000E+00     0.3000E+02     0.0000E+00"
                           "    -0.2000E+02    -0.1500E+03    -0.5000E+01");
  EXPECT_EQ(bal[0].size(), 257u);
  const auto v = values_at(bal[0], 62, 15);
  double fluxes = 0.0;
  for (std::size_t k = 4; k < v.size(); ++k) fluxes += v[k];
  EXPECT_NEAR(v[3] - v[2], fluxes, 1e-6);

  const auto day = w.read("wetland_day.txt");
  ASSERT_EQ(day.size(), 1u);
  EXPECT_EQ(day[0].substr(0, lead.size() + 60),
            lead + "     0.2000E+01     0.5000E+02     0.2000E+02     0.5000E+01");
  EXPECT_EQ(day[0].size(), 932u);
  const auto dv = values_at(day[0], 62, 15);
  EXPECT_EQ(dv[4], 1115.0);  // storage flo
  EXPECT_EQ(dv[8], 3.0);     // storage no3
  EXPECT_EQ(dv[22], 200.0);  // inflow flo
  EXPECT_EQ(dv[23], 0.5);    // inflow sed
  EXPECT_EQ(dv[40], 150.0);  // outflow flo
  const auto csv = lsw_test::csv_items(w.read("wetland_day.csv")[0]);
  ASSERT_EQ(csv.size(), 65u);
  EXPECT_EQ(csv[6], "hru2            ");
  // The writer reports: the HRU's balance record keeps what its owner stored.
  EXPECT_EQ(hm::hru_wet_bal(2).vol_end, 0.0f);
}

TEST(WetlandWriter, PeriodFlowsAndAreasAreMeansOfTheDaysSummed) {
  Wetlands w;
  auto& pc = basin_module::basin_print_codes;
  pc.reservoir.d = "n";
  pc.csv = "n";
  struct Sum {
    double area = 0, flo = 0, sed = 0, precip = 0;
    int days = 0;
  };
  std::vector<Sum> months(1), years(1);
  Sum run;
  lsw_test::Calendar cal;
  // 10 July 2001 to the end of 2002.
  cal.yr_start = 2001;
  cal.day_start = 191;
  cal.years = 2;
  cal.day = [&] {
    const int jd = time_module::sim_time.jday;
    const float area = 1.0f + static_cast<float>(jd % 3);
    const float flo = static_cast<float>(jd % 11) * 10.0f;
    hm::hru_wet_bal(1) = {};
    hm::hru_wet_bal(1).area = area;
    hm::hru_wet_bal(1).precip = 4.0f;
    hm::hru_wet_in_d(1) = {};
    hm::hru_wet_in_d(1).flo = flo;
    hm::hru_wet_in_d(1).sed = 0.5f;
    hm::hru_wet_out_d(1) = {};
    for (Sum* s : {&months.back(), &years.back(), &run}) {
      s->area += area;
      s->flo += flo;
      s->sed += 0.5;
      s->precip += 4.0;
      s->days += 1;
    }
  };
  cal.writers = [&] {
    int j = 1;
    write_wetland_outputs(j);
    const auto& t = time_module::sim_time;
    if (t.end_mon == 1 || t.end_sim == 1) months.emplace_back();
    if (t.end_yr == 1) years.emplace_back();
  };
  lsw_test::run_calendar(cal);
  months.pop_back();
  years.pop_back();

  auto near = [](double got, double want) { return std::abs(got - want) <= 6e-4 * std::abs(want) + 1e-9; };
  auto check = [&](const std::string& file, const std::vector<Sum>& sums, double mass_div) {
    const auto l = w.read(file);
    ASSERT_EQ(l.size(), sums.size()) << file;
    for (std::size_t i = 0; i < sums.size(); ++i) {
      const auto v = values_at(l[i], 62, 15);
      const auto& s = sums[i];
      EXPECT_TRUE(near(v[0], s.area / s.days)) << file << " " << i << ": " << v[0];
      EXPECT_TRUE(near(v[1], s.precip / mass_div)) << file << " " << i;
      EXPECT_TRUE(near(v[22], s.flo / s.days)) << file << " " << i << ": " << v[22];
      EXPECT_TRUE(near(v[23], s.sed / mass_div)) << file << " " << i;
    }
  };
  ASSERT_EQ(months.size(), 18u);
  EXPECT_EQ(months.front().days, 22);  // 10 to 31 July
  check("wetland_mon.txt", months, 1.0);
  check("wetland_yr.txt", years, 1.0);
  check("wetland_aa.txt", {run}, time_module::sim_time.yrs_prt);
}

}  // namespace
