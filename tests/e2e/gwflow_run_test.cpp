// Whole runs of the gwflow example: the gwflow set-up turns the channel-cell links into gwflow
// objects, builds the grid and heads its output files; a project that asks for gwflow without
// its channel-cell file runs without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

using test_support::lines_of;

namespace {

// The example runs 2015 to 2020, two of its years leap years.
constexpr int kRunDays = 4 * 365 + 2 * 366;

// The day rows of "gwflow_balance_gw_day": year, day, time step, storage before and after (mm),
// the fifteen exchange columns rech .. fpln, the error (%), the saturated share, the depth to the
// water table and the unmet pumping.
std::vector<std::vector<double>> gw_balance_day_rows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  for (const std::string& l : lines_of(text)) {
    std::vector<double> v;
    std::size_t pos = 0;
    while (pos < l.size()) {
      std::size_t used = 0;
      try {
        v.push_back(std::stod(l.substr(pos), &used));
      } catch (...) {
        break;
      }
      pos += used;
    }
    if (v.size() == 24u) rows.push_back(v);
  }
  return rows;
}

// "gwflow.input" of the example with the heads starting `depth` m below the ground and the named
// switch on.
std::string gwflow_input_with(const std::string& text, float depth, const std::string& switch_label) {
  std::vector<std::string> lines = lines_of(text);
  std::size_t ground = 0, head = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].rfind("ground_elevation", 0) == 0) ground = k;
    if (lines[k].rfind("initial_head", 0) == 0) head = k;
    const auto at = lines[k].find(switch_label);
    if (at != std::string::npos && lines[k].rfind("0", 0) == 0) lines[k][0] = '1';
  }
  for (std::size_t r = 1; r <= 20; ++r) {
    std::istringstream in(lines[ground + r]);
    std::ostringstream out;
    double z = 0.0;
    while (in >> z) out << ' ' << z - depth;
    lines[head + r] = out.str();
  }
  std::string joined;
  for (const std::string& l : lines) joined += l + "\n";
  return joined;
}

}  // namespace

TEST(GwflowRun, ExampleSetsUpItsGridAndHeadsItsOutputs) {
  e2e::ProjectRun run("examples/gwflow");
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_TRUE(run.has_file("success.fin"));
  EXPECT_NE(run.console().find("\n reading from groundwater file           Time "), std::string::npos);

  // One gwflow object for each of the 18 channel-cell links, each sending its outflow to its
  // channel.
  const std::vector<std::string> con = lines_of(run.file("gwflow.con"));
  ASSERT_EQ(con.size(), 20u);
  const auto objects = e2e::table_rows(run.file("gwflow.con"), 2);
  ASSERT_EQ(objects.size(), 18u);
  const std::vector<std::string> first = {"1", "chan_cell_1", "1", "0", "0", "0", "0", "30", "sta_measured"};
  EXPECT_EQ(std::vector<std::string>(objects[0].begin(), objects[0].begin() + 9), first) << con[2];
  const std::vector<std::string> last_link = {"18", "chan_cell_18", "vkc", "2", "tot", "1.00"};
  ASSERT_EQ(objects[17].size(), 17u) << con[19];
  EXPECT_EQ((std::vector<std::string>{objects[17][0], objects[17][1], objects[17][13], objects[17][14], objects[17][15],
                                      objects[17][16]}),
            last_link)
      << con[19];
  // The file the set-up wrote reads back without a warning.
  EXPECT_EQ(run.file("diagnostics.out").find("gwflow.con line"), std::string::npos) << run.file("diagnostics.out");

  const std::vector<std::string> record = lines_of(run.file("gwflow_record"));
  ASSERT_GE(record.size(), 3u);
  EXPECT_EQ(record[0], " Record file for gwflow subroutine");
  // The set-up ends with its last heading; then one line for every day of the two years.
  int days = 0;
  for (const std::string& l : record) days += l.rfind(" gwflow subroutine called:", 0) == 0 ? 1 : 0;
  EXPECT_EQ(days, kRunDays);
  EXPECT_NE(run.file("gwflow_record").find(" record of daily gwflow use...\n"), std::string::npos);

  // The grid of 20 x 20 positions, 388 of them cells: the initial heads row by row, then the
  // heads of the one listed output time.
  const std::vector<std::string> heads = lines_of(run.file("gwflow_state_head"));
  ASSERT_EQ(heads.size(), 44u);
  EXPECT_EQ(heads[1].size(), 20u * 12u);
  EXPECT_EQ(heads[22], " Groundwater Head for: 2017 182");
  for (const char* f : {"gwflow_balance_gw_day", "gwflow_balance_gw_yr", "gwflow_balance_gw_aa", "gwflow_flux_rech",
                        "gwflow_flux_gwsw_mo", "gwflow_state_hydsep", "gwflow_state_obs_head"}) {
    EXPECT_TRUE(run.has_file(f)) << f;
  }
  EXPECT_EQ(lines_of(run.file("gwflow_state_obs_head"))[1], "     cell:          85         192         308");
  EXPECT_EQ(lines_of(run.file("gwflow_balance_gw_day"))[2], " watershed area (m2): 1.188240E+07");

  // Every day's water balance closes: the error column stays within a thousandth of a percent.
  int rows = 0;
  double worst = 0.0;
  for (const std::vector<double>& v : gw_balance_day_rows(run.file("gwflow_balance_gw_day"))) {
    ++rows;
    worst = std::max(worst, std::fabs(v[20]));
  }
  EXPECT_EQ(rows, kRunDays);
  EXPECT_LT(worst, 1e-3) << "largest daily balance error " << worst << " %";
  // Every year the HRUs' percolation recharges the grid, and the year's change in storage is
  // the sum of its exchange terms (dvol .. fpln; ppdf is a demand, not water).
  const std::vector<std::string> yr = lines_of(run.file("gwflow_balance_gw_yr"));
  ASSERT_GE(yr.size(), 6u);
  for (int y = 0; y < 6; ++y) {
    const std::string& l = yr[yr.size() - 6 + static_cast<std::size_t>(y)];
    SCOPED_TRACE(l);
    EXPECT_EQ(l.substr(0, 8), "    " + std::to_string(2015 + y));
    std::istringstream in(l.substr(8));
    std::vector<double> v;
    double x = 0.0;
    while (in >> x) v.push_back(x);
    ASSERT_EQ(v.size(), 17u);
    EXPECT_GT(v[1], 10.0);  // rech (mm)
    double terms = 0.0, size = 0.0;
    for (std::size_t k = 1; k < 16; ++k) {
      terms += v[k];
      size += std::fabs(v[k]);
    }
    EXPECT_NEAR(v[0], terms, 1e-3 * size);
  }
  // Monthly and yearly head grids: per block a title line, 20 rows and an empty line.
  EXPECT_EQ(lines_of(run.file("gwflow_state_head_mo")).size(), 2u + 72u * 22u);
  EXPECT_EQ(lines_of(run.file("gwflow_state_head_yr")).size(), 2u + 6u * 22u);
  EXPECT_EQ(lines_of(run.file("gwflow_flux_rech")).size(), 1u + 6u * 22u);
}

// gwflow switched on without its channel cells would run the project without its groundwater:
// the run stops before the connection files are read.
TEST(GwflowRun, GwflowSwitchWithoutChannelCellsStops) {
  e2e::ProjectRun run("examples/gwflow");
  run.remove_file("gwflow.chancells");
  ASSERT_EQ(run.run(), 1) << run.console();
  EXPECT_FALSE(run.has_file("gwflow.con"));
  EXPECT_FALSE(run.has_file("success.fin"));
}

// The water table starts 1 m below the ground, inside the soils of 1.5 m: with the
// groundwater-to-soil transfer on, the soils take groundwater on the first days, and every day's
// balance still closes with the transfer in its own column.
TEST(GwflowRun, GroundwaterToSoilRunClosesEveryDay) {
  e2e::ProjectRun run("examples/gwflow");
  run.write_file("gwflow.input", gwflow_input_with(run.file("gwflow.input"), 1.0f, "groundwater to soil"));
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_TRUE(run.has_file("gwflow_flux_soil"));
  const auto rows = gw_balance_day_rows(run.file("gwflow_balance_gw_day"));
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRunDays));
  double soil = 0.0, worst = 0.0;
  for (const auto& v : rows) {
    EXPECT_LE(v[10], 0.0);  // the soil column only takes from the aquifer
    soil += v[10];
    worst = std::max(worst, std::fabs(v[20]));
  }
  EXPECT_LT(soil, -1.0) << "groundwater reached the soils (mm over the watershed)";
  EXPECT_LT(worst, 1e-3) << "largest daily balance error " << worst << " %";
  // The storage falls by what the terms of the day take: before + terms = after.
  const auto& d1 = rows.front();
  double terms = 0.0;
  for (int k = 5; k < 20; ++k) terms += d1[static_cast<std::size_t>(k)];
  EXPECT_NEAR(d1[3] + terms, d1[4], 1e-4 * std::max(1.0, std::fabs(d1[3])));
}

namespace {

std::string with_replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Columns area .. seepage of the day lines of "wetland_balance_day.txt" for the named HRU.
std::vector<std::vector<double>> wetland_rows(const std::string& text, const std::string& hru) {
  std::vector<std::vector<double>> rows;
  for (const std::string& line : lines_of(text)) {
    std::istringstream f(line);
    int jday = 0, mon = 0, day = 0, yr = 0, unit = 0;
    long long gis = 0;
    std::string name;
    std::vector<double> v(13, 0.0);
    f >> jday >> mon >> day >> yr >> unit >> gis >> name;
    for (double& x : v) f >> x;
    if (f && name == hru) rows.push_back(v);
  }
  return rows;
}

}  // namespace

// A pond on the north-west HRU (ground at 290 m) over a water table 0.5 m below the ground: the
// cells standing above the pond's surface feed it, the others take its seepage. The pond's own
// balance closes every day with the groundwater inflow in it, and over the run the pond receives
// what the gwflow balance books as leaving the aquifer for wetlands.
TEST(GwflowRun, GroundwaterToWetlandFeedsThePondAndBothBalancesClose) {
  e2e::ProjectRun run("examples/gwflow");
  run.write_file("gwflow.input", gwflow_input_with(run.file("gwflow.input"), 0.5f, "wetland exchange"));
  run.write_file("hru-data.hru",
                 "hru-data.hru: the gwflow example's HRUs, the north-west one with a pond\n"
                 "id  name  topo  hydro  soil  lu_mgt  soil_plant_init  surf_stor  snow  field\n"
                 "1  hru_nw  null  null  silt_loam_3ly  null  null  wet_pond  null  null\n"
                 "2  hru_ne  null  null  silt_loam_3ly  null  null  null  null  null\n"
                 "3  hru_sw  null  null  silt_loam_3ly  null  null  null  null  null\n"
                 "4  hru_se  null  null  silt_loam_3ly  null  null  null  null  null\n");
  run.write_file("hydrology.wet",
                 "hydrology.wet: pond\n"
                 "name  psa  pdep  esa  edep  k  evrsv  c13  c14  c15  c16\n"
                 "wet_pond  0.3  200  0.5  500  0.5  0.7  1  1  1  0.5\n");
  run.write_file("wetland.wet",
                 "wetland.wet: pond of the north-west HRU\n"
                 "id  name  init  hyd  rel  sed  nut\n"
                 "1  wet_pond  null  wet_pond  null  null  null\n");
  std::string cio = run.file("file.cio");
  cio = with_replaced(cio, "hru             null            null", "hru             hru-data.hru    null");
  cio = with_replaced(cio, "weir.res        null            null", "weir.res        wetland.wet     hydrology.wet");
  run.write_file("file.cio", cio);
  run.write_file("print.prt", with_replaced(run.file("print.prt"), "reservoir             n", "reservoir             y"));
  ASSERT_EQ(run.run(), 0) << run.console();

  const auto gw = gw_balance_day_rows(run.file("gwflow_balance_gw_day"));
  ASSERT_EQ(gw.size(), static_cast<std::size_t>(kRunDays));
  double wetl_mm = 0.0, worst = 0.0;
  for (const auto& v : gw) {
    EXPECT_LE(v[17], 0.0);  // the wetland column only takes from the aquifer
    wetl_mm += v[17];
    worst = std::max(worst, std::fabs(v[20]));
  }
  EXPECT_LT(worst, 1e-3) << "largest daily balance error " << worst << " %";

  const auto pond = wetland_rows(run.file("wetland_balance_day.txt"), "hru_nw");
  ASSERT_EQ(pond.size(), static_cast<std::size_t>(kRunDays));
  double inflow = 0.0, largest = 0.0, seeped = 0.0;
  for (std::size_t k = 0; k < pond.size(); ++k) {
    SCOPED_TRACE(k);
    const auto& v = pond[k];
    double sum = v[2], size = std::fabs(v[2]);
    for (int c = 4; c < 13; ++c) {
      sum += v[static_cast<std::size_t>(c)];
      size += std::fabs(v[static_cast<std::size_t>(c)]);
    }
    EXPECT_NEAR(v[3], sum, 1e-3 * std::max(1.0, size));
    EXPECT_GE(v[7], 0.0);
    inflow += v[7];
    largest = std::max(largest, v[7]);
    seeped -= v[12];
  }
  EXPECT_GT(inflow, 0.0);
  EXPECT_GT(seeped, 0.0);
  // The watershed's 1.18824e7 m2: mm to m3. The last day's inflow may come after that day's gwflow
  // solution and so stay out of the printed balance.
  const double booked = -wetl_mm * 1.18824e7 / 1000.0;
  EXPECT_NEAR(booked, inflow, largest + 1e-3 * inflow);
}

namespace {

// The day's percolation of all HRUs (m3) from "hru_wb_day.txt", in day order; every HRU of the
// example covers 297.06 ha.
std::vector<double> hru_percolation_days(const std::string& text) {
  const std::vector<std::string> lines = lines_of(text);
  std::size_t col = 0;
  {
    std::istringstream head(lines.at(1));
    std::string word;
    for (std::size_t k = 0; head >> word; ++k) {
      if (word == "perc") col = k;
    }
  }
  std::vector<double> days;
  std::string last_date;
  for (std::size_t n = 3; n < lines.size(); ++n) {
    std::istringstream in(lines[n]);
    std::vector<std::string> w;
    std::string word;
    while (in >> word) w.push_back(word);
    if (w.size() <= col) continue;
    const std::string date = w[3] + " " + w[0];
    if (date != last_date) days.push_back(0.0);
    last_date = date;
    days.back() += std::stod(w[col]) * 297.06 * 10.0;
  }
  return days;
}

}  // namespace

// The grid's recharge is the HRUs' percolation of the same day passed through the cells' delay
// of 20 days (each day the store gives its share 1 - exp(-1/20) of today's percolation and keeps
// the rest of yesterday's release): day by day, and over the run, percolation = recharge + what
// the delay still holds.
TEST(GwflowRun, HruPercolationRechargesTheGridThroughItsDelay) {
  e2e::ProjectRun run("examples/gwflow");
  run.write_file("print.prt", with_replaced(run.file("print.prt"), "hru_wb                n        n",
                                            "hru_wb                y        n"));
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::vector<double> perc = hru_percolation_days(run.file("hru_wb_day.txt"));
  const auto gw = gw_balance_day_rows(run.file("gwflow_balance_gw_day"));
  ASSERT_EQ(perc.size(), static_cast<std::size_t>(kRunDays));
  ASSERT_EQ(gw.size(), perc.size());
  const double f = std::exp(-1.0 / 20.0);
  double delayed = 0.0, perc_total = 0.0, rech_total = 0.0;
  for (std::size_t d = 0; d < perc.size(); ++d) {
    delayed = (1.0 - f) * perc[d] + f * delayed;
    const double rech = gw[d][5] * 1.18824e7 / 1000.0;  // mm over the watershed's 1188.24 ha
    EXPECT_NEAR(rech, delayed, 1e-3 * delayed + 5.0) << "day " << d + 1;
    perc_total += perc[d];
    rech_total += rech;
  }
  EXPECT_GT(rech_total, 1e6);
  EXPECT_NEAR(perc_total, rech_total + delayed * f / (1.0 - f), 1e-3 * perc_total);
}
