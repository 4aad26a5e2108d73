// The monthly and yearly flux grids of a whole year of gwflow days: month and year sums turned
// into daily rates (heat in MJ, solute mass in kg), the net channel exchange, and the per-HRU
// pumping tables with their continuation lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/time_module.h"
#include "gwflow/gwflow_daily.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_outputs.h"
#include "gwflow_support.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

using namespace gwflow_module;
using gwflow_test::GwProject;

namespace {

using gwflow_setup::Term;

// Two cells that exchange no water with each other (no conductivity), an unstructured grid of
// two values a line, heat and one solute ("no3") switched on, and one HRU with pumping tables
// of `nbyr` years.
void flux_grid_cells(int nbyr) {
  gwflow_test::cell_row({{1, 30.0f, 0.0f}, {1, 30.0f, 0.0f}});
  auto& c = gw_control;
  c.grid_type = "unstructured";
  c.out_cols = 2;
  c.heat_flag = 1;
  gw_heat.allocate(1, 2);
  heat_terms_day.allocate(1, 2);
  heat_terms_yr.allocate(1, 2);
  for (auto& h : gw_heat) h.temp = 10.0f;
  c.solute_flag = 1;
  c.n_solutes = 1;
  c.n_tsub = 1;
  solute_name.allocate(1, 1);
  solute_name(1) = "no3";
  gw_solute.allocate(1, 1, 1, 2);
  sol_terms_day.allocate(1, 1, 1, 2);
  sol_terms_yr.allocate(1, 1, 1, 2);
  sol_retard.allocate(1, 1, 1.0f);
  sol_rate.allocate(1, 1, 0.0f);
  solute_bal_yr.allocate(1, 19, 1, 1, 0.0f);
  solute_bal_aa.allocate(1, 19, 1, 1, 0.0f);
  hru_pump_day.allocate(1, 1, 0.0f);
  hru_pump_mo.allocate(1, 1, 0.0f);
  hru_pump_yr.allocate(1, 1, 0.0f);
  hru_pump_by_month.allocate(1, 1, 1, 12 * nbyr, 0.0f);
  hru_pump_by_year.allocate(1, 1, 1, nbyr, 0.0f);
  time_module::sim_time.nbyr = nbyr;
  time_module::sim_time.yr_start = 2001;
}

// Sets the calendar of day d (1..365) of 2001, the run's first and only year.
void flux_grid_day(int d) {
  static const int kMonthEnd[12] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  auto& t = time_module::sim_time;
  t.yr = 2001;
  t.yr_count = 1;
  t.jday = d;
  t.mon = 1;
  while (d > kMonthEnd[t.mon - 1]) ++t.mon;
  t.end_mon = d == kMonthEnd[t.mon - 1] ? 1 : 0;
  t.end_yr = t.end_sim = d == 365 ? 1 : 0;
}

// The value lines of the block whose title line holds `title` and ends with `date`.
std::vector<std::string> flux_block(const std::vector<std::string>& lines, const std::string& title,
                                    const std::string& date) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.find(title) == std::string::npos || l.size() < date.size() ||
        l.compare(l.size() - date.size(), date.size(), date) != 0) {
      continue;
    }
    for (std::size_t j = i + 1; j < lines.size() && !lines[j].empty(); ++j) out.push_back(lines[j]);
    break;
  }
  return out;
}

}  // namespace

TEST(GwflowFluxGrids, YearAndMonthSumsBecomeDailyRatesInTheirUnits) {
  GwProject p;
  flux_grid_cells(1);
  gwflow_setup::open_flux_files(Term::rech);
  gwflow_setup::open_flux_files(Term::gwsw);
  gwflow_setup::open_heat_file(Term::rech);
  gwflow_setup::open_mass_file(Term::rech);
  gwflow_setup::open_mass_file(Term::ppag);
  gwflow_setup::open_pumping_files();
  for (int d = 1; d <= 365; ++d) {
    flux_grid_day(d);
    // What the exchanges of the day before left in the terms: 10 m3 of recharge with 10 MJ and
    // 10 kg of nitrate in cell 1, 2 kg of nitrate pumped for irrigation from cell 2, and in April
    // (days 91 to 120) 100 m3 a day to the channel for 20 days, then 50 m3 a day from it.
    for (auto* terms : {&gw_terms_day, &gw_terms_mo, &gw_terms_yr}) (*terms)(1)(RECH) += 10.0f;
    heat_terms_yr(1)(0) += 1.0e7f;
    sol_terms_yr(1, 1)(0) += 10000.0f;
    sol_terms_yr(1, 2)(5) -= 2000.0f;
    if (d >= 91 && d <= 120) {
      const float q = d <= 110 ? -100.0f : 50.0f;
      gw_terms_day(2)(q < 0.0f ? GWSW : SWGW) += q;
      gw_terms_mo(2)(GWSW) += q;
      gw_terms_yr(2)(GWSW) += q;
    }
    hru_pump_day(1) = 2.0f;
    gwflow_simulate();
  }
  plat::flush_all_units();

  struct Case {
    const char* file;
    const char* title;
    const char* date;
    const char* values;
  };
  const Case cases[] = {
      {"gwflow_flux_rech", "Recharge (m3/day) for year:", "2001", "   0.100E+02   0.000E+00"},
      {"gwflow_flux_rech_mo", "Recharge rates (m3/day) for month:", "2001 2", "   0.100E+02   0.000E+00"},
      // Net exchange: (-2000 + 500) / 30 in April, / 365 in the year.
      {"gwflow_flux_gwsw_mo", "Groundwater-channel Exchange rates (m3/day) for month:", "2001 4",
       "   0.000E+00  -0.500E+02"},
      {"gwflow_flux_gwsw_mo", "Groundwater-channel Exchange rates (m3/day) for month:", "2001 5",
       "   0.000E+00   0.000E+00"},
      {"gwflow_flux_gwsw", "Groundwater-channel Exchange Rates (m3/day) for year:", "2001", "   0.000E+00  -0.411E+01"},
      {"gwflow_heat_rech", "Recharge heat (MJ/day) for year:", "2001", "   0.100E+02   0.000E+00"},
      {"gwflow_mass_rech", "recharge flux for year (kg/day):", "2001", "   0.100E+02   0.000E+00"},
      {"gwflow_mass_ppag", "ag pumping flux for year (kg/day):", "2001", "   0.000E+00  -0.200E+01"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.file) + " " + k.date);
    const auto block = flux_block(test_support::lines_of(p.get(k.file)), k.title, k.date);
    ASSERT_EQ(block.size(), 1u);
    EXPECT_EQ(block[0], k.values);
  }
  // A block whose cells fill its last line whole ends there: title, one line of values, an empty line.
  EXPECT_EQ(test_support::lines_of(p.get("gwflow_flux_rech")).size(), 4u);
  // The solute blocks start their title with the solute's name.
  EXPECT_NE(p.get("gwflow_mass_rech").find(" no3             recharge flux for year (kg/day):"), std::string::npos);

  // The HRU's pumping: 2 m3 a day, filed by month and by year.
  const auto mo = test_support::lines_of(p.get("gwflow_flux_pumping_hru_mo"));
  ASSERT_EQ(mo.size(), 3u);
  EXPECT_EQ(mo[2].substr(0, 8 + 3 * 13), "       1   0.6200E+02   0.5600E+02   0.6200E+02");
  const auto yr = test_support::lines_of(p.get("gwflow_flux_pumping_hru_yr"));
  ASSERT_EQ(yr.size(), 3u);
  EXPECT_EQ(yr[2], "       1   0.7300E+03");
}

TEST(GwflowFluxGrids, HruPumpingTablesContinueAfterFiftyValues) {
  GwProject p;
  flux_grid_cells(5);
  gwflow_setup::open_pumping_files();
  for (int m = 1; m <= 60; ++m) hru_pump_by_month(1, m) = static_cast<float>(m);
  flux_grid_day(100);
  time_module::sim_time.end_sim = 1;
  time_module::sim_time.yr_count = 5;
  gwflow_simulate();
  plat::flush_all_units();
  const auto mo = test_support::lines_of(p.get("gwflow_flux_pumping_hru_mo"));
  ASSERT_EQ(mo.size(), 4u);
  EXPECT_EQ(mo[2].size(), 8u + 50u * 13u);
  EXPECT_EQ(mo[2].substr(0, 21), "       1   0.1000E+01");
  EXPECT_EQ(mo[3], "   0.5100E+02   0.5200E+02   0.5300E+02   0.5400E+02   0.5500E+02   0.5600E+02   0.5700E+02"
                   "   0.5800E+02   0.5900E+02   0.6000E+02");
  const auto yr = test_support::lines_of(p.get("gwflow_flux_pumping_hru_yr"));
  ASSERT_EQ(yr.size(), 3u);
  EXPECT_EQ(yr[2], "       1   0.0000E+00   0.0000E+00   0.0000E+00   0.0000E+00   0.0000E+00");
}

TEST(GwflowFluxGrids, MonthlyAndYearlyStateGridsAverageTheDaysInTheRowsOfTheGrid) {
  // Two rows of two positions, the lower left one without a cell; cell 1 gains 200 m3 a day
  // (0.1 m of head) at 12 deg C, so its head at the end of day d is 30 + 0.1 d. The run ends on 31 January.
  GwProject p;
  flux_grid_cells(1);
  gwflow_test::cell_row({{1, 30.0f, 0.0f}, {1, 20.0f, 0.0f}, {1, 10.0f, 0.0f}});
  auto& c = gw_control;
  c.grid_type = "structured";
  c.nrow = 2;
  c.ncol = 2;
  grid_cell.allocate(1, 2, 1, 2, 0);
  grid_cell(1, 1) = 1;
  grid_cell(1, 2) = 2;
  grid_cell(2, 2) = 3;
  grid_real.allocate(1, 2, 1, 2, 0.0f);
  gw_heat.allocate(1, 3);
  heat_terms_day.allocate(1, 3);
  heat_terms_yr.allocate(1, 3);
  for (auto& h : gw_heat) h.temp = 12.0f;
  c.n_solutes = 2;
  solute_name.allocate(1, 2);
  solute_name(1) = "no3";
  solute_name(2) = "p";
  gw_solute.allocate(1, 2, 1, 3);
  sol_terms_day.allocate(1, 2, 1, 3);
  sol_terms_yr.allocate(1, 2, 1, 3);
  sol_retard.allocate(1, 2, 1.0f);
  sol_rate.allocate(1, 2, 0.0f);
  solute_bal_yr.allocate(1, 19, 1, 2, 0.0f);
  solute_bal_aa.allocate(1, 19, 1, 2, 0.0f);
  for (int i = 2; i <= 3; ++i) {
    for (int s = 1; s <= 2; ++s) {
      auto& e = gw_solute(s, i);
      e.conc = 2.0f * static_cast<float>(s);
      e.mass = e.conc * gw_cell(i).head * gw_cell(i).area * gw_cell(i).sy;
    }
  }
  gwflow_setup::open_head_average_files();
  gwflow_setup::open_temp_average_files();
  gwflow_setup::open_conc_average_files();
  for (int d = 1; d <= 31; ++d) {
    flux_grid_day(d);
    time_module::sim_time.end_yr = time_module::sim_time.end_sim = d == 31 ? 1 : 0;
    gw_terms_day(1)(RECH) += 200.0f;
    heat_terms_day(1)(0) += 1000.0f * 4182.0f * 12.0f * 200.0f;  // recharge at the aquifer's 12 deg C
    gwflow_simulate();
  }
  plat::flush_all_units();
  // The mean of 30.1 .. 33.1 is 31.6, in the month's and in the year's file.
  EXPECT_EQ(test_support::lines_of(p.get("gwflow_state_head_mo")),
            (std::vector<std::string>{" Monthly average groundwater head (m) for each grid cell", "", " 2001 1",
                                      "      31.600      20.000", "       0.000      10.000", ""}));
  EXPECT_EQ(test_support::lines_of(p.get("gwflow_state_head_yr")),
            (std::vector<std::string>{" Annual average groundwater head (m) for each grid cell", "", " 2001",
                                      "      31.600      20.000", "       0.000      10.000", ""}));
  EXPECT_TRUE(test_support::has_lines(p.get("gwflow_state_temp_mo"),
                                      {" 2001 1", "      12.000      12.000", "       0.000      12.000", ""}));
  // Concentrations in exponent form; the solutes follow one another without an empty line.
  EXPECT_TRUE(test_support::has_lines(p.get("gwflow_state_conc_yr"),
                                      {" 2001", " no3             ", "   0.000E+00   0.200E+01", "   0.000E+00   0.200E+01",
                                       " p               ", "   0.000E+00   0.400E+01", "   0.000E+00   0.400E+01",
                                       ""}));
}
