// Well information for the version-2 multi-node wells: borehole flows, the output files written
// each time step character for character, the site read and its errors, and a whole run that
// observes a well screened in two layers.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "karstel/mnw/mnw_support.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace mw = mnw2_well_data;
namespace mi = mnwi_data;

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Well 1: one node at (1,2,3); well 2: three nodes at (1,5,5), (2,5,5), (3,5,5) with the given
// rates. One auxiliary value per well. Listing on unit 7.
void two_wells(double q1, const double q2[3]) {
  ASSERT_EQ(plat::open_unit(7, "karstel.lst", plat::output_options()), 0);
  gb::ILISTUNIT = 7;
  mw::MNWMAX = 2;
  mw::NWELLVAR = 31;
  mw::NODEMAX = 60;
  mw::NODEUSED = 4;
  mw::WELLVAR.allocate(1, 31, 1, 2, 0.0);
  mw::NODEVAR.allocate(1, 34, 1, 60, 0.0);
  mw::WELLID.allocate(1, 3, plat::Chr<20>(""));
  mw::AUXNAME.allocate(1, 20, plat::Chr<16>(""));
  mw::AUXNAME(1) = "ZONE";
  mw::WELLID(1) = "SHALLOW";
  mw::WELLID(2) = "DEEP";
  const double w1[] = {1.0, 1.0, 0, 1.0};
  const double w2[] = {1.0, 3.0, 0, 2.0};
  for (int r = 1; r <= 4; ++r) {
    mw::WELLVAR(r, 1) = w1[r - 1];
    mw::WELLVAR(r, 2) = w2[r - 1];
  }
  mw::WELLVAR(17, 1) = 4.0;
  mw::WELLVAR(17, 2) = 3.0;
  mw::WELLVAR(31, 1) = 7.0;
  mw::WELLVAR(31, 2) = 12.0;
  const int cells[4][3] = {{1, 2, 3}, {1, 5, 5}, {2, 5, 5}, {3, 5, 5}};
  for (int n = 1; n <= 4; ++n) {
    for (int r = 0; r < 3; ++r) mw::NODEVAR(r + 1, n) = cells[n - 1][r];
    mw::NODEVAR(4, n) = n == 1 ? q1 : q2[n - 2];
    mw::NODEVAR(15, n) = mw::WELLVAR(17, n == 1 ? 1 : 2);
  }
  gb::HNEW.allocate(1, 5, 1, 5, 1, 3, 0.0);
  for (int k = 1; k <= 3; ++k) gb::HNEW(5, 5, k) = 5.0 + k;
  gb::HNEW(3, 2, 1) = 9.5;
  gb::HDRYVAL = 1.0e30f;
}

}  // namespace

TEST(Mnw2BoreholeFlows, FlowInTheBoreFromThePumpNode) {
  struct Case {
    double pumploc;
    int pump_layer;  // layer of the pump cell below the nodes of layers 1 to 3
    double active;
    std::vector<double> qbh;
  };
  const std::vector<Case> cases = {
      {0.0, 0, 1.0, {6, 5, 3}},    // pump at the first node
      {0.5, 3, 1.0, {6, 5, 3}},    // a fraction of one counts as none
      {1.0, 1, 1.0, {6, 5, 3}},    // pump cell at the first node
      {1.0, 3, 1.0, {0, -1, 3}},   // pump cell at the third node
      {1.0, 2, 1.0, {0, 5, 3}},    // pump cell at the second node
      {1.0, 2, 0.0, {9, 9, 9}},    // well not active: the old values stay
  };
  for (const Case& c : cases) {
    RunFolder run;
    const double q[3] = {-1.0, -2.0, -3.0};
    two_wells(-4.0, q);
    for (int n = 2; n <= 4; ++n) mw::NODEVAR(27, n) = 9.0;
    mw::WELLVAR(1, 2) = c.active;
    mw::WELLVAR(11, 2) = c.pumploc;
    mw::WELLVAR(14, 2) = c.pump_layer;
    mw::WELLVAR(15, 2) = 5;
    mw::WELLVAR(16, 2) = 5;
    MNW2_BOREHOLE_FLOWS(2, 1);
    for (int n = 0; n < 3; ++n) EXPECT_DOUBLE_EQ(mw::NODEVAR(27, n + 2), c.qbh[n]) << c.pumploc << " " << c.pump_layer;
    if (c.active == 1.0) {
      // The bore is closed at its bottom, and the pump node hands on the whole well rate.
      EXPECT_NEAR(mw::NODEVAR(27, 4) + q[2], 0.0, 1e-12);
      const int p = c.pump_layer == 0 || c.pumploc < 1.0 ? 2 : c.pump_layer + 1;
      const double arriving = p == 2 ? 0.0 : mw::NODEVAR(27, p - 1) + mw::NODEVAR(4, p - 1);
      EXPECT_NEAR(arriving - mw::NODEVAR(27, p), -6.0, 1e-12);
    }
  }
  // A single-node well: the bore carries its whole rate out.
  RunFolder run;
  const double q[3] = {-1.0, -2.0, -3.0};
  two_wells(-4.0, q);
  MNW2_BOREHOLE_FLOWS(1, 1);
  EXPECT_DOUBLE_EQ(mw::NODEVAR(27, 1), 4.0);
}

TEST(Mnw2BoreholeFlows, PumpCellThatIsNoNodeStops) {
  RunFolder run;
  const double q[3] = {-1.0, -2.0, -3.0};
  two_wells(-4.0, q);
  mw::WELLVAR(11, 2) = 1.0;
  mw::WELLVAR(14, 2) = 4;
  mw::WELLVAR(15, 2) = 5;
  mw::WELLVAR(16, 2) = 5;
  testing::internal::CaptureStdout();
  EXPECT_EQ(stop_status([] { MNW2_BOREHOLE_FLOWS(2, 1); }), 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("MNW2 ERROR - PUMPLOC2"), std::string::npos);
  plat::close_unit(7);
  EXPECT_NE(run.get("karstel.lst").find(" ***ERROR*** Pump location specified but  not found, MNW2"),
            std::string::npos);
}

TEST(MnwiWrite, FilesOfThreeStepsCharacterForCharacter) {
  RunFolder run;
  const double q[3] = {-10.0, -20.0, 5.0};
  two_wells(-100.0, q);
  const int units[] = {21, 22, 23, 31, 32};
  const char* names[] = {"wel1.txt", "qsum.txt", "bynd.txt", "shallow.txt", "deep.txt"};
  for (int f = 0; f < 5; ++f) ASSERT_EQ(plat::open_unit(units[f], names[f], plat::output_options()), 0);
  mi::Wel1flag = 21;
  mi::QSUMflag = 22;
  mi::BYNDflag = 23;
  mi::MNWOBS = 2;
  mi::SITEVAR.allocate(1, 5, 1, 2, 0.0);
  const double site[2][5] = {{1, 0, 31.9, 0.5, 0}, {2, 0, 32, 1, 1}};
  for (int s = 0; s < 2; ++s)
    for (int r = 0; r < 5; ++r) mi::SITEVAR(r + 1, s + 1) = site[s][r];
  // Node 3 of the deep well stands at its own head (a seepage face); the shallow well is off in step 3.
  mw::NODEVAR(15, 4) = 2.5;
  gb::DELT = 10.0f;
  for (int kstp = 1; kstp <= 3; ++kstp) {
    gb::TOTIM = 10.0f * kstp;
    if (kstp == 3) mw::WELLVAR(1, 1) = 0.0;
    karstel_day_clock::IPERIODEND = kstp == 3 ? 1 : 0;  // the third step ends the stress period
    MNWI_WRITE(3, kstp, 1, 1);
  }
  for (int f = 0; f < 5; ++f) plat::close_unit(units[f]);
  const std::string wel1 =
      "        60         0   AUX ZONE            \n"
      "         4\n"
      "         1         2         3    0.00000        7.\n"
      "         1         5         5   -10.0000       12.\n"
      "         2         5         5   -20.0000       12.\n"
      "         3         5         5    5.00000       12.\n";
  EXPECT_EQ(run.get("wel1.txt"), wel1);
  const std::vector<std::string> qsum = lines_of(run.get("qsum.txt"));
  ASSERT_EQ(qsum.size(), 6u);
  EXPECT_EQ(qsum[0], "WELLID                   Totim            Qin           Qout           Qnet          hwell");
  EXPECT_EQ(qsum[2], "DEEP                    10.0000       -30.0000        5.00000       -25.0000        3.00000    ");
  EXPECT_EQ(qsum[5], "DEEP                    30.0000       -30.0000        5.00000       -25.0000        3.00000    ");
  const std::vector<std::string> bynd = lines_of(run.get("bynd.txt"));
  ASSERT_EQ(bynd.size(), 12u);
  EXPECT_EQ(bynd[1], "SHALLOW                  1     1     2     3   1.000000E+01 -1.000000E+02  4.000000E+00  9.500000E+00");
  EXPECT_EQ(bynd[4],
            "DEEP                     3     3     5     5   1.000000E+01  5.000000E+00  3.000000E+00  8.000000E+00  "
            "2.500000E+00");
  const std::vector<std::string> shallow = lines_of(run.get("shallow.txt"));
  ASSERT_EQ(shallow.size(), 4u);
  EXPECT_EQ(shallow[0], "WELLID                      TOTIM           Qin          Qout          Qnet         QCumu         hwell");
  EXPECT_EQ(shallow[2], "SHALLOW                2.000000E+01 -1.000000E+02  0.000000E+00 -1.000000E+02 -2.000000E+03  4.000000E+00");
  EXPECT_EQ(shallow[3], "SHALLOW                3.000000E+01   (Well is inactive)");
  const std::vector<std::string> deep = lines_of(run.get("deep.txt"));
  ASSERT_EQ(deep.size(), 4u);
  EXPECT_EQ(deep[0],
            "WELLID                       TOTIM           Qin          Qout          Qnet         QCumu         hwell "
            "Flow@Nd-->1           2           3 QBH_seg-->1           2           3");
  EXPECT_EQ(deep[3],
            "DEEP                  3.000000E+01 -3.000000E+01  5.000000E+00 -2.500000E+01 -7.500000E+02  3.000000E+00 "
            "-1.0000E+01 -2.0000E+01  5.0000E+00  2.5000E+01  1.5000E+01 -5.0000E+00");
  EXPECT_EQ(deep[3].size(), 176u);
  // Cumulative volumes: the deep well's net rate of -25 over three steps of 10; the shallow
  // well's two active steps only.
  EXPECT_DOUBLE_EQ(mi::SITEVAR(2, 2), -750.0);
  EXPECT_DOUBLE_EQ(mi::SITEVAR(2, 1), -2000.0);
}

namespace {

// The Thiem fixture with a second, three times more conductive layer and its well screened in
// both, observed by the well information package on the units the name file adds.
void two_layer_observed(RunFolder& run, const std::string& mnwi) {
  mnw_test::two_layer_thiem_grid(run, 10.0, 30.0);
  run.put("mnw2.txt", "# one Thiem well screened in both layers\n1 0 1\nW1 2\nTHIEM 0 0 0 0\n0.1\n1 21 21\n2 21 21\n"
                      "1\nW1 -500.0\n");
  run.put("karstel.nam", run.get("karstel.nam") +
                             "MNWI  61  mnwi.txt\nDATA  70  wel1.txt\nDATA  71  qsum.txt\nDATA  72  bynd.txt\n"
                             "DATA  73  site_w1.txt\n");
  run.put("mnwi.txt", mnwi);
}

}  // namespace

TEST(MnwiRun, ObservedTwoLayerWell) {
  RunFolder run("mnw2_thiem");
  two_layer_observed(run, "70 71 72\n1\nw1 73 1 1\n");
  qlnk_karstel_setup();
  qlnk_karstel_step();
  plat::close_all_units();
  const double q1 = mw::NODEVAR(4, 1), q2 = mw::NODEVAR(4, 2);
  EXPECT_NEAR(q1 + q2, -500.0, 1e-3);
  // Pump at the first node: the bore carries the whole rate there, then what the lower node adds.
  EXPECT_NEAR(mw::NODEVAR(27, 1), 500.0, 1e-3);
  EXPECT_NEAR(mw::NODEVAR(27, 2), 500.0 + q1, 1e-3);
  EXPECT_NEAR(mi::SITEVAR(2, 1), -500.0, 1e-3);
  const std::string lst = run.get("karstel.lst");
  EXPECT_NE(lst.find("SITE ID FOR   1 MNW2 WELL DESIGNATED FOR OBSERVATION:"), std::string::npos);
  EXPECT_NE(lst.find("       1   W1                73       1       1"), std::string::npos);
  EXPECT_EQ(run.get("wel1.txt"),
            "        47         0\n         2\n         1        21        21   -125.000    \n"
            "         2        21        21   -375.000    \n");
  const std::vector<std::string> site = lines_of(run.get("site_w1.txt"));
  ASSERT_EQ(site.size(), 2u);
  EXPECT_EQ(site[0].size(), 116u + 12 + 12 + 12);
  EXPECT_EQ(site[1].substr(0, 20), "W1                  ");
  EXPECT_EQ(lines_of(run.get("qsum.txt")).size(), 2u);
  EXPECT_EQ(lines_of(run.get("bynd.txt")).size(), 3u);
}

TEST(MnwiInput, BadInputStops) {
  struct Case {
    std::string mnwi, listing, stop;
  };
  const std::vector<Case> cases = {
      {"70 71 74\n0\n", " ***ERROR*** MNWI BYND UNIT 74 IS NOT A FILE OF THE NAME FILE", "MNWI ERROR"},
      {"70 71 72\n1\nw1 75 0 0\n", " ***ERROR*** MNWI SITE UNIT 75 IS NOT A FILE OF THE NAME FILE", "MNWI ERROR"},
      {"0 0 0\n1\nw2 73 0 0\n", " ***ERROR***   SITE FOR MNWI ",
       "MNWI ERROR"},
      {"0 0 0\n2\nw1 73 0 0\nw1 73 0 0\n", " ***ERROR*** MNWOBS > MNWMAX", "MNWI ERROR"},
  };
  for (const Case& c : cases) {
    RunFolder run("mnw2_thiem");
    two_layer_observed(run, c.mnwi);
    testing::internal::CaptureStdout();
    EXPECT_EQ(stop_status([] {
                qlnk_karstel_setup();
                qlnk_karstel_step();
              }),
              1)
        << c.listing;
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find(c.stop), std::string::npos) << console;
    EXPECT_NE(console.find("MNWI INPUT ERROR IN FILE \"mnwi.txt\", LINE"), std::string::npos) << console;
    plat::close_all_units();
    EXPECT_NE(run.get("karstel.lst").find(c.listing), std::string::npos) << c.listing;
  }
}

// The WEL1 list of the observed wells is written once per stress period, at the step that ends
// the period, however the days split the period into steps; every other file gets a line a step.
TEST(MnwiRun, Wel1ListIsWrittenAtTheStepThatEndsEachStressPeriod) {
  struct Case {
    const char* period;       // PERLEN NSTP TSMULT of the first period
    std::vector<int> blocks;  // blocks in the WEL1 file after each day
    std::size_t steps;        // time steps of the whole run
  };
  const std::vector<Case> cases = {
      {"7.0 3 1.0", {0, 0, 0, 0, 0, 0, 1, 2}, 8},  // one step a day: step 3 on day 3, the end on day 7
      {"3.0 4 1.0", {0, 0, 1, 2}, 4},              // one step a day: the period ends at its step 3
      {"1.0 3 1.0", {1, 2}, 4},                    // three steps in one day: the third both ends and counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    RunFolder run("mnw2_thiem");
    two_layer_observed(run, "70 71 72\n1\nw1 73 1 1\n");
    run.put("mnw2.txt", run.get("mnw2.txt") + "-1\n");
    mnw_test::period_then_one_day(run, c.period);
    qlnk_karstel_setup();
    std::vector<int> blocks;
    for (std::size_t day = 0; day < c.blocks.size(); ++day) {
      qlnk_karstel_step();
      plat::flush_all_units();
      blocks.push_back(mnw_test::wel1_blocks(run.get("wel1.txt")));
    }
    EXPECT_EQ(blocks, c.blocks);
    const std::vector<std::string> wel1 = lines_of(run.get("wel1.txt"));
    ASSERT_EQ(wel1.size(), 7u);
    EXPECT_EQ(wel1[4], "         2");
    EXPECT_EQ(wel1[5].substr(0, 30), "         1        21        21");
    EXPECT_EQ(lines_of(run.get("qsum.txt")).size(), 1 + c.steps);
  }
}
