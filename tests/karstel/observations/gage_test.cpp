// Stream and lake gauges: the listing echo, the first lines of each gauge file (gauge line,
// diversion note or warnings, column titles, the lake's initial record), the records of whole runs
// against the stream network's flows and the rain-fed lake's hand values, and the input errors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/observations/gage.h"
#include "karstel/observations/gage_module.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/units.h"
#include "support/test_folder.h"

using karstel_test::RunFolder;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::stop_status;
namespace sn = sfr_stream_network;
namespace lk = lak_lake_state;

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The numbers of a record line.
std::vector<double> values(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// Adds the gauge input and its output files to the fixture's name file.
void add_gauges(RunFolder& run, const std::string& input, const std::vector<int>& units) {
  std::string nam = run.get("karstel.nam") + "GAGE  14  gage.txt\n";
  for (int u : units) nam += "DATA  " + std::to_string(u) + "  gage" + std::to_string(u) + ".txt\n";
  run.put("karstel.nam", nam);
  run.put("gage.txt", input);
}

}  // namespace

// On the stream network (segment 4 diverts 4 m3/d from segment 3 with IPRIOR 0): a plain gauge,
// a diversion gauge on the first reach of the diversion, one on its second reach and one on a
// segment that does not exist.
TEST(Gage, StreamGaugesOnTheNetwork) {
  RunFolder run("sfr_network");
  add_gauges(run, "4\n1 2 30 0\n4 1 31 5\n4 2\n32 5\n9 1 33 0\n", {30, 31, 32, 33});
  ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  ASSERT_EQ(stop_status([] { qlnk_karstel_step(); }), -1) << run.get("karstel.lst");
  plat::flush_all_units();
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_exact_lines(
      lst, {"   4 GAGING STATIONS WERE SPECIFIED.",
            "     (Lakes are identified by a negative value of the Lake Number)",
            "     RECORDS WILL BE WRITTEN TO SEPARATE OUTPUT FILES REPRESENTED BY FOLLOWING UNIT NUMBERS:", "",
            " Stream Gages:", "  GAGE #   SEGMENT   REACH   UNIT   OUTTYPE",
            "       1       1       2      30       0", "       2       4       1      31       5",
            "       3       4       2      32       5", "       4       9       1      33       0"}))
      << lst;
  EXPECT_TRUE(has_exact_lines(lst, {"", "  *** WARNING ***   GAGE   4 NOT LOCATED ON ACTIVE STREAM REACH",
                                    "          NO DATA WILL BE WRITTEN TO UNIT  33", ""}))
      << lst;

  const auto g1 = lines(run.get("gage30.txt"));
  ASSERT_EQ(g1.size(), 3u) << run.get("gage30.txt");
  EXPECT_EQ(g1[0], " \"GAGE No.  1:  K,I,J Coord. =   1,  1,  3;  STREAM SEGMENT =   1;  REACH =   2 \"");
  EXPECT_EQ(g1[1], "     \"DATA: Time           Stage            Flow\"");
  EXPECT_EQ(g1[2].substr(0, 18), "     1.0000000E+00");
  EXPECT_EQ(g1[2].substr(34), "   1.0000000E+01");  // the reach's outflow of 10
  EXPECT_FLOAT_EQ(static_cast<float>(values(g1[2])[1]), sn::REACHDATA(15, 2));

  // Diversion: maximum rate = the specified 4, diverted = the reach's inflow 4, upstream flow =
  // 4 + the 10 that segment 3 passes on after the diversion.
  const auto g2 = lines(run.get("gage31.txt"));
  ASSERT_EQ(g2.size(), 4u) << run.get("gage31.txt");
  EXPECT_EQ(g2[1], " \"STREAM SEGMENT   4 IS DIVERTED FROM SEGMENT   3 DIVERSION TYPE IS IPRIOR OF   0 \"");
  EXPECT_EQ(g2[2], "     \"DATA: Time           Stage       Max.-Rate   Rate-Diverted   Upstream-Flow \"");
  const auto v2 = values(g2[3]);
  ASSERT_EQ(v2.size(), 5u);
  EXPECT_DOUBLE_EQ(v2[2], 4.0);
  EXPECT_DOUBLE_EQ(v2[3], 4.0);
  EXPECT_DOUBLE_EQ(v2[4], 14.0);

  // Not the first reach: the warning goes to the gauge's own file and the plain layout follows.
  const std::string g3 = run.get("gage32.txt");
  EXPECT_TRUE(has_exact_lines(
      g3, {"", "  *** WARNING ***  GAGE   3 ON STREAM SEGMENT   4 REACH NO.   2 IS NOT LOCATED ON FIRST REACH OF A "
               "DIVERSION",
           "           RESETTING OUTTYPE FROM 5 TO 0", "     \"DATA: Time           Stage            Flow\""}))
      << g3;
  EXPECT_EQ(lines(g3).size(), 6u) << g3;  // gauge line, warning (3 lines), titles, record
  EXPECT_EQ(run.get("gage33.txt"), "");
}

// The rain-fed lake of 1E4 m2 rises 0.016 m a day from its initial stage 12: rain 100 m3/d,
// evaporation 40 m3/d and runoff 100 m3/d, a volume change of 160 m3/d.
TEST(Gage, LakeGaugesFollowTheLakeBalance) {
  RunFolder run("lak_rain");
  add_gauges(run, "3\n-1 30\n-1 -31 2\n-1 -32 4\n", {30, 31, 32});
  ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  for (int d = 1; d <= 3; ++d) ASSERT_EQ(stop_status([] { qlnk_karstel_step(); }), -1) << run.get("karstel.lst");
  plat::flush_all_units();
  EXPECT_TRUE(has_exact_lines(run.get("karstel.lst"), {" Lake Gages:", "  GAGE #    LAKE     UNIT   OUTTYPE",
                                                        "       1      -1      30", "       2      -1     -31       2",
                                                        "       3      -1     -32       4"}));

  const auto g0 = lines(run.get("gage30.txt"));
  ASSERT_EQ(g0.size(), 6u) << run.get("gage30.txt");
  EXPECT_EQ(g0[0], " \"GAGE No.  1:  Lake No. =   1 \"");
  EXPECT_EQ(g0[1], "    \"DATA: Time       Stage(H)         Volume \"");
  EXPECT_EQ(g0[2].substr(0, 33), "     0.0000000E+00     12.0000000");
  for (int d = 1; d <= 3; ++d) {
    const auto v = values(g0[static_cast<std::size_t>(2 + d)]);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_DOUBLE_EQ(v[0], d);
    EXPECT_NEAR(v[1], 12.0 + 0.016 * d, 1.0e-6) << d;
  }

  // Type 2: the stage changes of the step and since the start; the initial record holds zeros.
  const auto g2 = lines(run.get("gage31.txt"));
  ASSERT_EQ(g2.size(), 6u);
  const auto init = values(g2[2]);
  ASSERT_EQ(init.size(), 8u);
  EXPECT_FLOAT_EQ(static_cast<float>(init[2]), lk::LKVOLINIT(1));
  for (std::size_t n = 3; n < 8; ++n) EXPECT_EQ(init[n], 0.0) << n;
  const auto last2 = values(g2[5]);
  EXPECT_NEAR(last2[3], 0.016, 1.0e-6);   // Del-H-TS
  EXPECT_NEAR(last2[4], 160.0, 1.0e-3);   // Del-V-TS
  EXPECT_NEAR(last2[5], 0.048, 1.0e-6);   // Del-H-Cum
  EXPECT_NEAR(last2[6], 480.0, 1.0e-3);   // Del-V-Cum

  // Type 4: rates.
  const auto g4 = lines(run.get("gage32.txt"));
  ASSERT_EQ(g4.size(), 6u);
  EXPECT_EQ(g4[1],
            "    \"DATA: Time       Stage(H)         Volume     Vol.Change        Precip.          Evap.         Runoff"
            "       GW-Inflw      GW-Outflw       SW-Inflw      SW-Outflw     Withdrawal     Lake-Inflx     Total-Cond"
            "    Percent-Err \"");
  const auto r = values(g4[4]);
  ASSERT_EQ(r.size(), 15u);
  EXPECT_NEAR(r[3], 160.0, 1.0e-3);  // Vol.Change
  EXPECT_NEAR(r[4], 100.0, 1.0e-4);  // Precip.
  EXPECT_NEAR(r[5], 40.0, 1.0e-4);   // Evap.
  EXPECT_NEAR(r[6], 100.0, 1.0e-4);  // Runoff
  EXPECT_EQ(r[7], 0.0);              // sealed bed: no groundwater inflow
}

// A record continued on the next line is read whole, whatever the line holds after it: a lake
// gauge whose unit and output type stand on lines of their own, then a plain lake gauge.
TEST(Gage, RecordsContinuedOnTheNextLineAreReadWhole) {
  RunFolder run("lak_rain");
  add_gauges(run, "2\n-1\n-31\n2\n-1 30 9\n", {30, 31});
  ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  plat::flush_all_units();
  EXPECT_TRUE(has_exact_lines(run.get("karstel.lst"), {" Lake Gages:", "  GAGE #    LAKE     UNIT   OUTTYPE",
                                                        "       1      -1     -31       2", "       2      -1      30"}))
      << run.get("karstel.lst");
  ASSERT_EQ(gage_module::NUMGAGE, 2);
  EXPECT_EQ(gage_module::gages(1).OUTTYPE, 2);
  EXPECT_EQ(gage_module::gages(2).unit, 30);
  EXPECT_EQ(gage_module::gages(2).OUTTYPE, 0);
}

// A step of no length has no rates: the type-4 record reports its volume change and lake inflow
// as 0 instead of dividing by the step length.
TEST(Gage, LakeRatesOfAStepWithoutLength) {
  RunFolder run("lak_rain");
  add_gauges(run, "1\n-1 -30 4\n", {30});
  ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  ASSERT_EQ(stop_status([] { qlnk_karstel_step(); }), -1) << run.get("karstel.lst");
  plat::Array1<float> gwin, gwout, inflx, volold;
  for (auto* a : {&gwin, &gwout, &inflx, &volold}) a->allocate(1, lk::NLAKES, 0.0f);
  inflx(1) = 50.0f;
  volold(1) = lk::LKVOL(1) - 160.0f;
  karstel_grid_block::DELT = 0.0f;
  GAGE_LAKE_RECORD(0, 0, 1.0f, gwin, gwout, inflx, volold, 0);
  plat::flush_all_units();
  const auto g = lines(run.get("gage30.txt"));
  ASSERT_EQ(g.size(), 5u) << run.get("gage30.txt");
  const auto r = values(g[4]);
  ASSERT_EQ(r.size(), 15u) << g[4];
  EXPECT_EQ(r[3], 0.0);   // Vol.Change
  EXPECT_EQ(r[12], 0.0);  // Lake-Inflx
  EXPECT_EQ(g[4].find("NaN"), std::string::npos) << g[4];
  EXPECT_EQ(g[4].find("Inf"), std::string::npos) << g[4];
}

struct GageInputCase {
  const char* name;
  const char* fixture;
  const char* input;
  bool stops;
  const char* listing;  // text the listing must hold
};

class GageInput : public ::testing::TestWithParam<GageInputCase> {};

TEST_P(GageInput, TurnsOffOrStops) {
  const auto c = GetParam();
  RunFolder run(c.fixture);
  add_gauges(run, c.input, {30});
  const int status = stop_status([] { qlnk_karstel_setup(); });
  plat::flush_all_units();
  const std::string lst = run.get("karstel.lst");
  if (c.stops)
    EXPECT_GT(status, 0) << lst;
  else
    EXPECT_EQ(status, -1) << lst;
  EXPECT_NE(lst.find(c.listing), std::string::npos) << lst;
  if (!c.stops) {
    EXPECT_EQ(gage_module::NUMGAGE, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GageInput,
    ::testing::Values(
        GageInputCase{"no_streams_or_lakes", "flow_lpf", "1\n-1 30\n", false,
                      " GAGE PACKAGE ACTIVE EVEN THOUGH SFR AND LAK PACKAGES ARE INACTIVE: GAGE PACKAGE IS BEING "
                      "TURNED OFF"},
        GageInputCase{"no_gauges", "sfr_strip", "0\n", false, " NUMGAGE=0, SO GAGE IS BEING TURNED OFF"},
        GageInputCase{"segment_zero", "sfr_strip", "1\n0 1 30 0\n", true,
                      "*** ERROR *** Expected non-zero value for segment no."},
        GageInputCase{"unit_not_opened", "sfr_strip", "1\n1 1 55 0\n", true,
                      "GAGE UNIT 55 OF GAGE 1 IS NOT A TEXT FILE OPENED BY THE NAME FILE"},
        GageInputCase{"record_missing", "sfr_strip", "2\n1 1 30 0\n", true, "GAGES 2 NEEDS A LINE EACH"},
        GageInputCase{"record_unreadable", "sfr_strip", "1\n1 x 30 0\n", true,
                      "GAGE RECORD 1 IS INCOMPLETE OR UNREADABLE"},
        GageInputCase{"record_short_at_the_end", "lak_rain", "1\n-1 -30\n", true,
                      "GAGE RECORD 1 IS INCOMPLETE OR UNREADABLE"},
        GageInputCase{"unit_binary", "lak_rain", "1\n-1 40\n", true,
                      "GAGE UNIT 40 OF GAGE 1 IS NOT A TEXT FILE OPENED BY THE NAME FILE"},
        GageInputCase{"unit_an_input", "lak_rain", "1\n-1 13\n", true,
                      "GAGE UNIT 13 OF GAGE 1 IS NOT A TEXT FILE OPENED BY THE NAME FILE"}),
    [](const auto& i) { return std::string(i.param.name); });
