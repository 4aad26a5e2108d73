// Data lines of the other-constituent (cs) tables, character for character: the E15.4 lines of
// HRUs, reservoirs and routing units, the E18.7 lines of aquifers and channels, the E16.8 basin
// lines, the E14.6 stream-observation lines and the csv twins, on a one-day run whose day closes
// the month, the year and the run.
#include <gtest/gtest.h>

#include "constituents/cs_read.h"
#include "constituents/recall_cs_module.h"
#include "constituents/water_body_ini_module.h"
#include "output/cs_output_support.h"
#include "platform/unit_numbers.h"

namespace {

using namespace cs_out_test;

// Four six-wide integers: day of the year, month, day of the month and year. The unit number and
// its gis id follow, eight wide each, so the values of the object tables start at column 40.
const std::string kDate = "     1     1     1  2001";

// One zero as E15.4 prints it: five blanks and ten characters, fifteen in all.
std::string zeros15(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "     0.0000E+00";
  return s;
}

// Every test gets a fresh project with the default three constituents and all tables and csv twins
// switched on, sets a few fields of the day records and checks them at their place in the line.
class CsLines : public ::testing::Test {
 protected:
  void SetUp() override {
    Counts c;
    c.hru = 2;
    c.aqu = 1;
    c.chandeg = 1;
    c.res = 1;
    c.ru = 1;
    project = std::make_unique<CsProject>(c);
    // The project must exist first, since building it resets the modules and allocates the HRUs.
    // Only HRU 1 gets surface storage, so the calendar writes a wetland line for it and none for
    // HRU 2.
    hru_module::hru(1).db.surf_stor = 1;
    CsProject::rows("y", "y", "y", "y", true);
    open_cs_outputs();
  }
  // The callback runs before the writers, so what it sets is what the day line shows.
  void run_one_day(const std::function<void()>& day) {
    Calendar cal;
    cal.day_end = 1;
    cal.day = day;
    run_calendar(cal);
  }
  std::unique_ptr<CsProject> project;
};

TEST_F(CsLines, HruLinesInTextAndCsvForm) {
  run_one_day([] {
    auto& b = hru_cs_module::hru_cs_bal(1);
    b(1).sl = 10.0f;
    b(1).surq = 1.5f;
    b(2).surq = -0.25f;
    b(3).conc = 123.45678f;
  });
  const auto day = data_lines(project->lines("hru_cs_day.txt"));
  ASSERT_EQ(day.size(), 2u);
  // Values are grouped by field, with the constituent running fastest: value 0 is sl of the first,
  // 3 and 4 are surq of the first two, and conc of the third stands at 19 * 3 + 2 = 59, which
  // leaves 54 zeros between.
  EXPECT_EQ(day[0], kDate + "       1     101     0.1000E+02" + zeros15(2) + "     0.1500E+01    -0.2500E+00" +
                        zeros15(54) + "     0.1235E+03" + zeros15(3));
  // 40 + 21 fields * 3 constituents * 15 = 985.
  EXPECT_EQ(day[0].size(), 985u);
  EXPECT_EQ(day[1].substr(0, 40), kDate + "       2     102");
  const auto csv = project->lines("hru_cs_day.csv");
  // Three heading lines, then one line for each of the two HRUs.
  ASSERT_EQ(csv.size(), 5u);
  EXPECT_EQ(csv[3].substr(0, 46), "1,1,1,2001,1,101,10.0,0.00,0.00,1.50,-0.250,0.");
  // The one day closes the month, the year and the run: the average-annual flux is per year.
  const auto aa = data_lines(project->lines("hru_cs_aa.txt"));
  ASSERT_EQ(aa.size(), 2u);
  // The flux is scaled to a year, 1.5 * 365 = 547.5, while the state sl stays at its mean of 10.
  EXPECT_EQ(aa[0].substr(0, 100), kDate + "       1     101     0.1000E+02" + zeros15(2) + "     0.5475E+03");
  EXPECT_EQ(data_lines(project->lines("hru_cs_mon.txt")).size(), 2u);
  EXPECT_EQ(data_lines(project->lines("hru_cs_yr.txt")).size(), 2u);
}

TEST_F(CsLines, AquiferAndChannelLinesTakeSevenDigits) {
  run_one_day([] {
    aquifer_module::aqu_cs_d(1)(1).gw = 1.5f;
    aquifer_module::aqu_cs_d(1)(3).srbd = 12.3456789f;
    vk_channel_module::ch_cs_d(1)(2)(vk_channel_module::SF_OUT) = 0.123456789f;
  });
  const auto aqu = data_lines(project->lines("aquifer_cs_day.txt"));
  ASSERT_EQ(aqu.size(), 1u);
  EXPECT_EQ(aqu[0].substr(0, 76), kDate + "       1     301     0.1500000E+01     0.0000000E+00");
  EXPECT_EQ(aqu[0].size(), 40u + 30 * 18);
  EXPECT_EQ(aqu[0].substr(aqu[0].size() - 18), "     0.1234568E+02");
  const auto cha = data_lines(project->lines("channel_cs_day.txt"));
  ASSERT_EQ(cha.size(), 1u);
  // 40 + 8 fields * 3 constituents * 18 = 472.
  EXPECT_EQ(cha[0].size(), 472u);
  // Value 7 is 2 * 3 + 1: the third printed field, second constituent.
  EXPECT_EQ(cha[0].substr(40 + 7 * 18, 18), "     0.1234568E+00");
  const std::string csv = project->lines("aquifer_cs_day.csv").at(3);
  EXPECT_EQ(csv.substr(0, 26), "1,1,1,2001,1,301,1.50,0.00");
  // The csv form keeps three significant digits, so 12.3456789 ends the line as 12.3.
  EXPECT_EQ(csv.substr(csv.size() - 5), ",12.3");
}

TEST_F(CsLines, WaterBodyLinesCarryOneVolume) {
  run_one_day([] {
    auto& r = reservoir_module::res_cs_d(1);
    r(1).in = 2.0f;
    r(1).vol = 5000.0f;
    r(2).vol = 777.0f;  // only the first constituent's volume is the water body's
    hru_cs_module::wet_cs_d(1)(1).div = 9.0f;  // wetlands have no diversion column
    hru_cs_module::wet_cs_d(1)(1).irrg = 4.0f;
  });
  const auto res = data_lines(project->lines("reservoir_cs_day.txt"));
  ASSERT_EQ(res.size(), 1u);
  // Eleven fields for three constituents, and a single volume at the end: 33 + 1 = 34.
  EXPECT_EQ(res[0].size(), 40u + 34 * 15);
  EXPECT_EQ(res[0].substr(40, 15), "     0.2000E+01");
  EXPECT_EQ(res[0].substr(res[0].size() - 15), "     0.5000E+04");
  const auto wet = data_lines(project->lines("wetland_cs_day.txt"));
  ASSERT_EQ(wet.size(), 1u);
  // One field fewer than the reservoir line: 10 * 3 + 1 = 31.
  EXPECT_EQ(wet[0].size(), 40u + 31 * 15);
  EXPECT_EQ(wet[0].substr(0, 40), kDate + "       1     101");
  // Without a diversion column irrg is the eighth field, so its first constituent is value 7 * 3 =
  // 21.
  EXPECT_EQ(wet[0].substr(40 + 21 * 15, 15), "     0.4000E+01");
  EXPECT_EQ(wet[0].find("0.9000E+01"), std::string::npos);
}

TEST_F(CsLines, BasinLineIsYearMonthDayThenSixteenWideValues) {
  run_one_day([] {
    hru_cs_module::hru_cs_bal(1)(1).surq = 1.5f;    // 10 ha
    hru_cs_module::hru_cs_bal(2)(1).surq = 0.25f;   // 20 ha
    hru_cs_module::hru_soil_cs(2)(2).cs(3) = 6.0f;  // boron in the soil water
  });
  const auto l = project->lines("basin_cs_day.txt");
  ASSERT_EQ(l.size(), 39u);
  // The HRU values are weighted by area: 1.5 * 10 + 0.25 * 20 = 20.
  EXPECT_EQ(l[38].substr(0, 56), "    2001       1       1  0.00000000E+00  0.20000000E+02");
  EXPECT_EQ(l[38].size(), 24u + 87 * 16);
  // Unlike the HRU line, this one holds all 29 fields of a constituent together. Boron, the third,
  // starts at 2 * 29 = 58, and its dissolved soil mass is field 20: 6 kg/ha * 20 ha = 120.
  EXPECT_EQ(l[38].substr(24 + (58 + 20) * 16, 16), "  0.12000000E+03");
  // The stored mass of the whole run is its mean over the days; the flux is per year.
  const auto aa = project->lines("basin_cs_aa.txt");
  EXPECT_EQ(aa.back().substr(24 + (58 + 20) * 16, 16), "  0.12000000E+03");
  // 20 * 365 = 7300.
  EXPECT_EQ(aa.back().substr(24 + 16, 16), "  0.73000000E+04");
}

TEST_F(CsLines, RoutingUnitLineHoldsTransportThenBalance) {
  run_one_day([] {
    ru_module::ru_hru_cs_d(1).hd_cs(1).cs(1) = 3.0f;
    ru_module::ru_cs_bal_d(1)(19, 3) = 0.5f;  // sorb of boron
  });
  const auto ru = data_lines(project->lines("rout_unit_cs_day.txt"));
  ASSERT_EQ(ru.size(), 1u);
  // 40 + 48 values * 15 = 760, which is 16 columns for each of the three constituents.
  EXPECT_EQ(ru[0].size(), 760u);
  EXPECT_EQ(ru[0].substr(0, 55), kDate + "       1     201     0.3000E+01");
  EXPECT_EQ(ru[0].substr(ru[0].size() - 15), "     0.5000E+00");
  // The writer starts the day record again from zero.
  EXPECT_FLOAT_EQ(ru_module::ru_hru_cs_d(1).hd_cs(1).cs(1), 0.0f);
}

TEST_F(CsLines, StreamObservationLineHasFlowConcentrationsAndLoads) {
  using namespace water_body_ini_module;
  cs_obs_on = true;
  cs_obs_count = 1;
  cs_obs_channels.allocate(1, 1, 1);
  // The test opens this unit itself, so the file holds no heading and the day's line is its only
  // one.
  plat::open_unit(plat::CS_STREAMOBS_UNIT, project->folder().file("cs_streamobs_output"), plat::output_options());
  run_one_day([] {
    vk_channel_module::ch_outflow_d(1).flo = 12.345678f;
    vk_channel_module::ch_outflow_d(1).no3 = 2.5f;
    auto& r = vk_channel_module::ch_cs_d(1);
    r(1)(vk_channel_module::SF_CONC) = 0.5f;
    r(1)(vk_channel_module::SF_OUT) = 3.0f;
    r(3)(vk_channel_module::SF_OUT) = 99.0f;  // boron is not reported
  });
  const auto l = project->lines("cs_streamobs_output");
  ASSERT_EQ(l.size(), 1u);
  // Year and day, then flow, the concentrations of the first two constituents, their loads, and
  // last the no3 of the outflow.
  EXPECT_EQ(l[0], "    2001       1  0.123457E+02  0.500000E+00  0.000000E+00  0.300000E+01  0.000000E+00  0.250000E+01");
}

}  // namespace

namespace {

// A status of -1 means the reader returned without stopping the program.
TEST(CsStreamObservations, ListedChannelsMustBeChannelsOfTheProject) {
  Counts c;
  c.chandeg = 2;
  CsProject p(c);
  // Two channels are listed, 2 and 5, but the project has only two, so 5 must stop the run.
  p.folder().put("cs_streamobs", "cs_streamobs\n2\n2\n5\n");
  EXPECT_NE(test_support::stop_status([] { cs_channel_ini_read(); }), -1);
  // The same list with 1 in place of 5 is accepted, although it is not in ascending order.
  p.folder().put("cs_streamobs", "cs_streamobs\n2\n2\n1\n");
  EXPECT_EQ(test_support::stop_status([] { cs_channel_ini_read(); }), -1);
  EXPECT_EQ(water_body_ini_module::cs_obs_count, 2);
}

}  // namespace
