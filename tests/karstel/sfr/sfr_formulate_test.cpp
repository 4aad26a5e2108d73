// Stress-period input, formulation and budget of the streamflow-routing package on the strip of
// 11 cells (one row, one confined layer from 10 down to 0): reach values along a segment, the
// reach's depth and leakage in every head regime with its terms in the flow equation, the
// diversion rule, tabular step averages and the lake-outflow tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace sn = sfr_stream_network;
namespace ut = karstel_unit_table;

namespace {

constexpr int kFormulateSfrUnit = 61;
constexpr int kLakeUnit = 62;

// Sets up the strip without its stream, then the stream package from TEXT, and runs the first
// stress period's input; returns the stop status (-1 when everything returns).
int setup_period(RunFolder& run, const std::string& text, bool lake = false) {
  std::string nam = run.get("karstel.nam");
  nam.erase(nam.find("SFR"));
  run.put("karstel.nam", nam);
  run.put("sfr.txt", text);
  qlnk_karstel_setup();
  EXPECT_EQ(plat::open_unit(kFormulateSfrUnit, "sfr.txt", plat::input_options()), 0);
  ut::IUNIT(ut::slot_number(ut::Slot::SFR)) = kFormulateSfrUnit;
  if (lake) ut::IUNIT(ut::slot_number(ut::Slot::LAK)) = kLakeUnit;
  gb::DELT = 1.0f;
  gb::TOTIM = 1.0f;
  return stop_status([lake] {
    GWF2SFR7AR(kFormulateSfrUnit, 0, 11, 0, 0, 1, 0, 0, 0, 1);
    GWF2SFR7RP(kFormulateSfrUnit, 0, lake ? kLakeUnit : 0, 1, 1, 1, 0, 0, 11, 0, 0, 0, 1);
  });
}

// One segment of three reaches (100, 200, 100 m) in cells 9 to 11.
std::string three_reaches(const std::string& segment) {
  return "# three reaches\n3 1 0 0 1.0 0.0001 0 0\n1 1 9 1 1 100.0\n1 1 10 1 2 200.0\n1 1 11 1 3 100.0\n1 0 0\n" + segment;
}

// One reach in cell 11 whose segment record is SEGMENT.
std::string one_reach(const std::string& segment) {
  return "# one reach\n1 1 0 0 1.0 0.0001 0 0\n1 1 11 1 1 100.0\n1 0 0\n" + segment;
}

}  // namespace

// A segment of length 400 with reaches of 100, 200 and 100 and a width from 10 to 20 gives the
// reaches their midpoint values: widths 11.25, 15 and 18.75, runoff shares by length, streambed
// tops along the slope, conductance l K w / T and the stage above the top.
TEST(SfrPeriod, ReachValuesAlongASegment) {
  RunFolder run("sfr_strip");
  ASSERT_EQ(setup_period(run, three_reaches("1 0 0 0 5.0 4.0 0.001 0.002\n2.0 1.0 9.4 10.0 0.5\n1.0 2.0 9.0 20.0 1.0\n")), -1)
      << run.get("karstel.lst");
  const double width[] = {11.25, 15.0, 18.75}, runoff[] = {1.0, 2.0, 1.0}, top[] = {9.35, 9.2, 9.05};
  const double x[] = {50.0, 200.0, 350.0};
  for (int l = 1; l <= 3; ++l) {
    const double len = sn::REACHDATA(1, l);
    const double k = 2.0 - x[l - 1] / 400.0, thk = 1.0 + x[l - 1] / 400.0, depth = 0.5 + 0.5 * x[l - 1] / 400.0;
    EXPECT_NEAR(sn::REACHDATA(5, l), width[l - 1], 1.0e-4) << l;
    EXPECT_NEAR(sn::REACHDATA(12, l), runoff[l - 1], 1.0e-5) << l;
    EXPECT_NEAR(sn::REACHDATA(3, l), top[l - 1], 1.0e-4) << l;
    EXPECT_NEAR(sn::REACHDATA(4, l), top[l - 1] - thk, 1.0e-4) << l;
    EXPECT_NEAR(sn::REACHDATA(2, l), 0.001, 1.0e-7) << l;
    EXPECT_NEAR(sn::REACHDATA(6, l), k, 1.0e-5) << l;
    EXPECT_NEAR(sn::REACHDATA(16, l), len * k * width[l - 1] / thk, 1.0e-2) << l;
    EXPECT_NEAR(sn::REACHDATA(7, l), depth, 1.0e-5) << l;
    EXPECT_NEAR(sn::REACHDATA(15, l), top[l - 1] + depth, 1.0e-4) << l;
    EXPECT_NEAR(sn::REACHDATA(13, l), 0.001 * len * width[l - 1], 1.0e-4) << l;
    EXPECT_NEAR(sn::REACHDATA(14, l), 0.002 * len * width[l - 1], 1.0e-4) << l;
  }
  EXPECT_EQ(sn::SEGFLAGS(3, 1), 5);  // headwater
  EXPECT_NE(run.get("karstel.lst").find("                     1              0               0"), std::string::npos);
}

// The first period's segment records are read at set-up whatever its item 5 announces: with a
// segment count of 0 there the reaches still take their values from them.
TEST(SfrPeriod, FirstPeriodRecordsGiveReachValuesWhateverItsCount) {
  RunFolder run("sfr_strip");
  std::string text = three_reaches("1 0 0 0 5.0 4.0 0.001 0.002\n2.0 1.0 9.4 10.0 0.5\n1.0 2.0 9.0 20.0 1.0\n");
  text.replace(text.find("\n1 0 0\n"), 7, "\n0 0 0\n");
  ASSERT_EQ(setup_period(run, text), -1) << run.get("karstel.lst");
  const double width[] = {11.25, 15.0, 18.75}, thk[] = {1.125, 1.5, 1.875}, k[] = {1.875, 1.5, 1.125};
  for (int l = 1; l <= 3; ++l) {
    EXPECT_NEAR(sn::REACHDATA(5, l), width[l - 1], 1.0e-4) << l;
    EXPECT_NEAR(sn::REACHDATA(16, l), sn::REACHDATA(1, l) * k[l - 1] * width[l - 1] / thk[l - 1], 1.0e-2) << l;
  }
  EXPECT_EQ(sn::SEGFLAGS(3, 1), 5);  // classified: headwater
}

// The reach's depth and leakage against the head of its cell, for every channel relation: above
// the stage (the stream gains), between the stage and the bed bottom (it loses through the head
// difference), below the bed bottom (it loses C (stage - bottom) and the head drops out of the
// matrix) and with more bed than water (it runs dry). Every reach closes its balance and its
// terms in the flow equation follow the head regime.
TEST(SfrFormulate, ReachClosureInEveryHeadRegime) {
  struct Channel {
    const char* name;
    std::string record;  // segment record; the bed top is 9.0 at the reach's midpoint
  };
  const std::vector<Channel> channels = {
      {"ICALC 0", "1 0 0 0 @ 0.0 0.0 0.0\n0.002 1.0 9.05 2.0 0.5\n0.002 1.0 8.95 2.0 0.5\n"},
      {"ICALC 1", "1 1 0 0 @ 0.0 0.0 0.0 0.035\n0.002 1.0 9.05 2.0\n0.002 1.0 8.95 2.0\n"},
      {"ICALC 2", "1 2 0 0 @ 0.0 0.0 0.0 0.035 0.05\n0.002 1.0 9.05\n0.002 1.0 8.95\n0.0 1.0 2.0 3.0 5.0 6.0 7.0 8.0\n"
                  "2.0 1.5 0.5 0.0 0.0 0.5 1.5 2.0\n"},
      {"ICALC 3", "1 3 0 0 @ 0.0 0.0 0.0 0.3 0.4 2.0 0.3\n0.002 1.0 9.05\n0.002 1.0 8.95\n"},
      {"ICALC 4", "1 4 0 0 3 @ 0.0 0.0 0.0\n0.002 1.0 9.05\n0.002 1.0 8.95\n0.001 5.0 50.0\n0.01 0.5 1.5\n1.0 2.0 4.0\n"},
  };
  struct Regime {
    const char* name;
    double head, inflow;
    int sign;  // of the leakage
  };
  const std::vector<Regime> regimes = {
      {"gaining", 12.0, 5.0, -1}, {"losing", 8.8, 5.0, 1}, {"disconnected", 5.0, 5.0, 1}, {"dry", 5.0, 1.0e-4, 1}};
  for (const Channel& ch : channels)
    for (const Regime& rg : regimes) {
      SCOPED_TRACE(std::string(ch.name) + " " + rg.name);
      RunFolder run("sfr_strip");
      std::string rec = ch.record;
      rec.replace(rec.find('@'), 1, std::to_string(rg.inflow));
      ASSERT_EQ(setup_period(run, one_reach(rec)), -1) << run.get("karstel.lst");
      gb::HNEW(11, 1, 1) = rg.head;
      gb::HCOEF(11, 1, 1) = 0.0;
      gb::RHSIDE(11, 1, 1) = 0.0;
      for (int it = 1; it <= 3; ++it) {
        gb::HCOEF(11, 1, 1) = gb::RHSIDE(11, 1, 1) = 0.0;
        GWF2SFR7FORM(it, 1, 1, 0, 0, 0, 0, 1);
      }
      const double qin = sn::REACHDATA(10, 1), qout = sn::REACHDATA(9, 1), leak = sn::REACHDATA(11, 1);
      EXPECT_NEAR(qin, rg.inflow, 1.0e-6);
      EXPECT_NEAR(qin, leak + qout, 1.0e-5);
      EXPECT_EQ(leak > 0 ? 1 : -1, rg.sign) << leak;
      const double stage = sn::REACHDATA(15, 1), bottom = sn::REACHDATA(4, 1);
      const double hcof = gb::HCOEF(11, 1, 1), rhs = gb::RHSIDE(11, 1, 1);
      if (std::string(rg.name) == "dry") {
        EXPECT_FLOAT_EQ(static_cast<float>(qout), 0.0f);
        EXPECT_NEAR(rhs, -rg.inflow, 1.0e-9);
        EXPECT_EQ(hcof, 0.0);
      } else if (rg.head < bottom) {
        // Disconnected: a fixed flux, the head out of the matrix.
        EXPECT_NEAR(rhs, -leak, 1.0e-6);
        EXPECT_EQ(hcof, 0.0);
        EXPECT_NEAR(leak, sn::REACHDATA(16, 1) * (stage - bottom), 1.0e-4 * std::max(1.0, std::fabs(leak)));
      } else {
        // Connected: the leakage is the conductance times the head difference, in the matrix.
        EXPECT_LT(hcof, 0.0);
        EXPECT_NEAR(rhs, hcof * stage, 1.0e-6 * std::fabs(rhs) + 1.0e-9);
        EXPECT_NEAR(leak, -hcof * (stage - rg.head), 1.0e-3 * std::max(1.0, std::fabs(leak)));
      }
    }
}

// A reach's solution is its own: a headwater reach of every channel kind in cell 11 gives the same
// bits when a reach of another kind (in the same pass, in cell 10, gaining or in an inactive cell)
// is solved before it as when it is the only reach.
TEST(SfrFormulate, ReachSolutionDoesNotDependOnTheReachBefore) {
  const std::vector<std::string> records = {
      "1 0 0 0 5.0 0.0 0.0 0.0\n0.002 1.0 9.05 2.0 0.5\n0.002 1.0 8.95 2.0 0.5\n",
      "1 1 0 0 5.0 0.0 0.0 0.0 0.035\n0.002 1.0 9.05 2.0\n0.002 1.0 8.95 2.0\n",
      "1 2 0 0 5.0 0.0 0.0 0.0 0.035 0.05\n0.002 1.0 9.05\n0.002 1.0 8.95\n0.0 1.0 2.0 3.0 5.0 6.0 7.0 8.0\n"
      "2.0 1.5 0.5 0.0 0.0 0.5 1.5 2.0\n",
      "1 3 0 0 5.0 0.0 0.0 0.0 0.3 0.4 2.0 0.3\n0.002 1.0 9.05\n0.002 1.0 8.95\n",
      "1 4 0 0 3 5.0 0.0 0.0 0.0\n0.002 1.0 9.05\n0.002 1.0 8.95\n0.001 5.0 50.0\n0.01 0.5 1.5\n1.0 2.0 4.0\n",
  };
  // The reach's results and its terms in the flow equation after three passes; the cell heads of
  // the strip's last two cells are HEAD_BEFORE and 8.8 (losing).
  auto solve = [](const std::string& text, int l, double head_before, bool inactive_before) {
    std::vector<double> v;
    RunFolder run("sfr_strip");
    EXPECT_EQ(setup_period(run, text), -1) << run.get("karstel.lst");
    gb::HNEW(10, 1, 1) = head_before;
    gb::HNEW(11, 1, 1) = 8.8;
    if (inactive_before) gb::IBOUND(10, 1, 1) = 0;
    for (int it = 1; it <= 3; ++it) {
      gb::HCOEF(11, 1, 1) = gb::RHSIDE(11, 1, 1) = 0.0;
      GWF2SFR7FORM(it, 1, 1, 0, 0, 0, 0, 1);
    }
    for (int q : {5, 7, 9, 10, 11, 15, 16, 20}) v.push_back(sn::REACHDATA(q, l));
    for (int q = 1; q <= 5; ++q) v.push_back(sn::RCHSUM(q, l));
    v.push_back(gb::HCOEF(11, 1, 1));
    v.push_back(gb::RHSIDE(11, 1, 1));
    return v;
  };
  for (const std::string& rec : records) {
    const std::vector<double> alone = solve(one_reach(rec), 1, 8.8, false);
    for (const std::string& before : records)
      for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(rec.substr(0, 3) + " after " + before.substr(0, 3) + (kind ? " inactive" : " gaining"));
        const std::string text = "# two headwater reaches\n2 2 0 0 1.0 0.0001 0 0\n1 1 10 1 1 100.0\n1 1 11 2 1 100.0\n2 0 0\n" +
                                 before + "2" + rec.substr(1);
        const std::vector<double> after = solve(text, 2, 12.0, kind == 1);
        ASSERT_EQ(after.size(), alone.size());
        for (std::size_t n = 0; n < alone.size(); ++n) EXPECT_EQ(after[n], alone[n]) << n;
      }
  }
}

// The diversion rule by priority: whatever is there up to the request, all or nothing, a
// fraction, or only the flow above the request.
TEST(SfrFormulate, DiversionPriorities) {
  struct Case {
    int iprior;
    double available, request, taken;
  };
  const Case cases[] = {{0, 10.0, 4.0, 4.0},   {0, 3.0, 4.0, 3.0},  {-1, 10.0, 4.0, 4.0}, {-1, 3.0, 4.0, 0.0},
                        {-2, 10.0, 0.25, 2.5}, {-3, 10.0, 4.0, 6.0}, {-3, 4.0, 4.0, 0.0}, {-3, 3.0, 4.0, 0.0}};
  for (const Case& c : cases) {
    double d = c.request;
    SGWF2SFR7DIVRULE(c.iprior, c.available, d);
    EXPECT_DOUBLE_EQ(d, c.taken) << c.iprior << " " << c.available;
  }
}

// The smoothing factor of an ICALC 1 channel: 0 at and below depth 0, 0.75 halfway, 1 from 1.0E-5.
TEST(SfrFormulate, DepthSmoothing) {
  double dS = 0.0;
  EXPECT_EQ(SGWF2SFR7SMOOTH(0.0, dS), 0.0);
  EXPECT_EQ(SGWF2SFR7SMOOTH(-1.0, dS), 0.0);
  EXPECT_NEAR(SGWF2SFR7SMOOTH(5.0e-6, dS), 0.75, 1.0e-12);
  EXPECT_EQ(SGWF2SFR7SMOOTH(1.0e-5, dS), 1.0);
  EXPECT_EQ(SGWF2SFR7SMOOTH(1.0, dS), 1.0);
  SGWF2SFR7SMOOTH(1.0e-12, dS);
  EXPECT_NEAR(dS, 2.0e5, 1.0);
}

// Tabular inflows with times 0, 10, 20 and flows 1, 2, 3, averaged over steps of 10.
TEST(SfrPeriod, TabularStepAverages) {
  RunFolder run("sfr_strip");
  run.put("tab.txt", "0.0 1.0\n10.0 2.0\n20.0 -3.0\n");
  std::string text = one_reach("1 0 0 0 0.0 0.0 0.0 0.0\n0.002 1.0 9.05 2.0 0.5\n0.002 1.0 8.95 2.0 0.5\n1 3 63\n");
  text.insert(text.find('\n') + 1, "TABFILES 1 5\n");
  ASSERT_EQ(plat::open_unit(63, "tab.txt", plat::input_options()), 0);
  ASSERT_EQ(setup_period(run, text), -1) << run.get("karstel.lst");
  EXPECT_FLOAT_EQ(sn::TABFLOW(3, 1), 0.0f);  // a negative inflow is reset to zero
  sn::TABFLOW(3, 1) = 3.0f;
  struct Case {
    float end, average;
  };
  const Case cases[] = {{15.0f, 1.5f}, {25.0f, 2.5f}, {30.0f, 3.0f}, {35.0f, 3.0f}, {5.0f, 1.0f}, {8.0f, 1.0f}};
  for (const Case& c : cases) {
    gb::TOTIM = c.end;
    gb::DELT = 10.0f;
    GWF2SFR7TABINFLOW(0);
    EXPECT_NEAR(sn::SEGDATA(2, 1), c.average, 1.0e-6) << c.end;
  }
  const std::string lst = run.get("karstel.lst");
  EXPECT_NE(lst.find(" TABULAR INFLOWS WERE READ FOR SEGMENT      1\n FROM FILE UNIT NUMBER     63"), std::string::npos) << lst;
  EXPECT_NE(lst.find(" A NEGATIVE VALUE FOR FLOW WAS SPECIFIED IN A SFR TABULAR INFLOW FILE. VALUE WILL BE RESET TO ZERO\n"
                     "            20.0000000000         0.0000000000"),
            std::string::npos)
      << lst;
}

// A tabular series with more rows than set up, or times that do not ascend, stops the run.
TEST(SfrPeriod, BadTabularSeriesStop) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"0.0 1.0\n10.0 2.0\n", "1 3 63\n"},
                                                                   {"0.0 1.0\n0.0 2.0\n", "1 2 63\n"},
                                                                   {"0.0 1.0\n1.0 2.0\n", "2 2 63\n"}};
  for (const auto& [rows, entry] : cases) {
    RunFolder run("sfr_strip");
    run.put("tab.txt", rows);
    std::string text = one_reach("1 0 0 0 0.0 0.0 0.0 0.0\n0.002 1.0 9.05 2.0 0.5\n0.002 1.0 8.95 2.0 0.5\n" + entry);
    text.insert(text.find('\n') + 1, "TABFILES 1 2\n");
    ASSERT_EQ(plat::open_unit(63, "tab.txt", plat::input_options()), 0);
    EXPECT_EQ(setup_period(run, text), 1) << entry;
  }
}

// A lake-fed Manning segment gets 200 stages from its upstream bed top, 0.05 apart, with the
// outflow and its derivative from its own channel.
TEST(SfrPeriod, LakeOutflowTables) {
  RunFolder run("sfr_strip");
  ASSERT_EQ(setup_period(run, one_reach("1 1 0 -1 0.0 0.0 0.0 0.0 0.04\n0.5 1.0 100.0 10.0\n0.5 1.0 99.9 10.0\n"), true), -1)
      << run.get("karstel.lst");
  EXPECT_DOUBLE_EQ(sn::LAKETABSTAGE(1, 1), 100.0);
  EXPECT_NEAR(sn::LAKETABSTAGE(200, 1), 109.95, 1.0e-9);
  EXPECT_EQ(sn::LAKETABFLOW(1, 1), 0.0);
  const double c = static_cast<float>(1.0f / 0.04f * 10.0f), s = sn::REACHDATA(2, 1);
  const double d = 1.0 + static_cast<double>(0.01f);
  EXPECT_NEAR(sn::LAKETABFLOW(21, 1), c * std::sqrt(s), 1.0e-9);
  EXPECT_NEAR(sn::LAKETABDQDH(21, 1), 5.0 / 3.0 * std::pow(d, 5.0 / 3.0) * c * std::sqrt(s) / d, 1.0e-9);
  EXPECT_EQ(sn::SEGFLAGS(3, 1), 6);  // a lake-fed segment counts as a diversion
}

// Kinematic-wave routing of one sub-step: a steady flow passes every channel unchanged; with no
// flow before the sub-step and no storage (ICALC 0) the outflow is the inflow plus the lateral
// inflow less the leakage, and a leakage above the water there is is cut to it.
TEST(SfrRouting, SteadyFlowPassesUnchanged) {
  RunFolder run;
  sn::ROUTETOL = 1.0e-6f;
  sn::ROUTEWEIGHT = 1.0f;
  sn::MANNCONST = 1.0f;
  sn::SEGDATA.allocate(1, 26, 1, 1, 0.0f);
  sn::SEGFLAGS.allocate(1, 4, 1, 1, 0);
  sn::SEGXSECT.allocate(1, 16, 1, 1, 0.0f);
  sn::SEGTABLE.allocate(1, 150, 1, 1, 0.0f);
  const float xz[16] = {0, 1, 2, 3, 5, 6, 7, 8, 2.0f, 1.5f, 0.5f, 0, 0, 0.5f, 1.5f, 2.0f};
  for (int r = 1; r <= 16; ++r) sn::SEGXSECT(r, 1) = xz[r - 1];
  const float tab[9] = {0.5f, 5.0f, 50.0f, 0.1f, 0.5f, 1.5f, 1.0f, 2.0f, 4.0f};
  for (int r = 1; r <= 9; ++r) sn::SEGTABLE(r, 1) = tab[r - 1];
  sn::SEGFLAGS(2, 1) = 3;
  sn::SEGDATA(16, 1) = 0.035f;
  sn::SEGDATA(17, 1) = 0.05f;
  for (int icalc = 0; icalc <= 4; ++icalc) {
    sn::SEGFLAGS(1, 1) = icalc;
    double qo = 0.0, leak = 0.0, width = 2.0, depth = 0.0;
    int itstr = 0;
    float balance = 0.0f;
    const float c = static_cast<float>(std::sqrt(0.001) * 2.0 / 0.035);
    ROUTE_CHAN(5.0, 5.0, 5.0, qo, c, 0.3, 2.0, 0.4, 0.3, 0.25f, icalc, 100.0f, 0.001, 1, 1, itstr, 0.0f, leak, width, 1,
               balance, depth);
    EXPECT_NEAR(qo, 5.0, 1.0e-5) << icalc;
    EXPECT_NEAR(balance, 0.0f, 1.0e-4f) << icalc;
    if (icalc == 3) {
      // A power-law channel leaves the depth and width of the flow two difference steps above the
      // last iterate.
      const double eps = static_cast<double>(sn::ROUTETOL / 10.0f);
      EXPECT_NEAR(depth, 0.3 * std::pow(5.0 + 2.0 * eps, 0.4), 1.0e-12);
      EXPECT_NEAR(width, 2.0 * std::pow(5.0 + 2.0 * eps, 0.3), 1.0e-12);
    }
  }
  sn::SEGFLAGS(1, 1) = 0;
  double qo = 0.0, leak = 1.5, width = 2.0, depth = 0.0;
  int itstr = 0;
  float balance = 0.0f;
  ROUTE_CHAN(0.0, 0.0, 4.0, qo, 0.0f, 0, 0, 0, 0, 0.25f, 0, 100.0f, 0.001, 1, 1, itstr, 0.01f, leak, width, 1, balance, depth);
  EXPECT_NEAR(qo, 4.0 + 1.0 - 1.5, 1.0e-5);
  leak = 9.0;
  ROUTE_CHAN(0.0, 0.0, 4.0, qo, 0.0f, 0, 0, 0, 0, 0.25f, 0, 100.0f, 0.001, 1, 1, itstr, 0.01f, leak, width, 1, balance, depth);
  EXPECT_NEAR(leak, 5.0, 1.0e-6);
  EXPECT_NEAR(qo, 0.0, 1.0e-5);
}

// With segment listing code 2 a diversion's downstream streambed top is given as a depth below
// the land surface (10 on the strip), its upstream top as an elevation. Segment 2 (L = 200, two
// reaches of 100): reach 1, x = 50, a = 10 - 9 = 1, top = 9 + (1 - 1.2) / 200 x 50 = 8.95;
// reach 2, x = 150, top = 10 - 1.2 x 150 / 200 = 9.1. The first reach's slope
// (9 - 9.1) / (100 / 2 + 100) is below 1.0E-07 and becomes 1.0E-06. No segment follows the
// diversion, so its downstream value stays the depth given.
TEST(SfrPeriod, LandRelativeDiversionElevations) {
  RunFolder run("sfr_strip");
  const std::string text =
      "# a stream and a diversion from it\n3 2 0 0 1.0 0.0001 0 0\n1 1 9 1 1 100.0\n1 1 10 2 1 100.0\n1 1 11 2 2 100.0\n"
      "2 2 0\n1 0 0 0 5.0 0.0 0.0 0.0\n0.1 1.0 9.5 2.0 0.5\n0.1 1.0 9.4 2.0 0.5\n"
      "2 0 0 1 0 1.0 0.0 0.0 0.0\n0.1 1.0 9.0 1.0 0.3\n0.1 1.0 1.2 1.0 0.3\n";
  ASSERT_EQ(setup_period(run, text), -1) << run.get("karstel.lst");
  EXPECT_FLOAT_EQ(sn::SEGDATA(8, 2), 9.0f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(13, 2), 1.2f);
  EXPECT_NEAR(sn::REACHDATA(3, 2), 8.95, 1.0e-5);
  EXPECT_NEAR(sn::REACHDATA(3, 3), 9.1, 1.0e-5);
  EXPECT_FLOAT_EQ(sn::REACHDATA(2, 2), 1.0e-06f);
  EXPECT_NE(run.get("karstel.lst").find(" SLOPE FOR SEGMENT AND REACH      2     1IS LESS THAN 1.0E-07: SETTING SLOPE TO 1.0E-06"),
            std::string::npos);
  EXPECT_FLOAT_EQ(sn::SEGDATA(8, 1), 9.5f);  // the stream itself keeps its elevations
}

// Two diversions from segment 1 (segment 2: two reaches of 100 in cells 9 and 10, upstream top
// 9.0, downstream depth 1.2, thickness 1.0; segment 3: one reach of 100 in cell 11, upstream top
// 9.2, downstream depth 1.0, thickness 0.5) are laid out by each diversion in turn over the
// reaches of both, one cumulative length running on through them; the second one's layout stands
// (L = 100, thickness 0.5). Land 10 on the strip.
// Reach 2: x = 50, a = 10 - 9 = 1, top = 9 + (1 - 1.2) / 100 x 50 = 8.9.
// Reach 3: x = 150, a = 0, top = 10 - 1.2 x 150 / 100 = 8.2.
// Reach 4: x = 250, a = 10 - 9.2 = 0.8, top = 9.2 + (0.8 - 1.0) / 100 x 250 = 8.7.
// Bottoms 0.5 below; stages top + depth (0.3 in segment 2, 0.4 in segment 3).
// Slopes: reach 2 starts its segment, (9.0 - 8.2) / (100 / 2 + 100) = 0.8 / 150; reach 3 ends
// it, (8.9 - (10 - 1.2)) / (100 / 2 + 100) = 0.1 / 150. The first diversion's own layout
// (L = 200: tops 8.95, 9.1, 8.95) gave reach 2 a slope below 1.0E-07, reported as it was laid.
TEST(SfrPeriod, DiversionsFromOneSegmentLaidOutByEach) {
  RunFolder run("sfr_strip");
  const std::string text =
      "# a stream and two diversions from it\n4 3 0 0 1.0 0.0001 0 0\n1 1 8 1 1 100.0\n1 1 9 2 1 100.0\n"
      "1 1 10 2 2 100.0\n1 1 11 3 1 100.0\n"
      "3 2 0\n1 0 0 0 5.0 0.0 0.0 0.0\n0.1 1.0 9.5 2.0 0.5\n0.1 1.0 9.4 2.0 0.5\n"
      "2 0 0 1 0 1.0 0.0 0.0 0.0\n0.1 1.0 9.0 1.0 0.3\n0.1 1.0 1.2 1.0 0.3\n"
      "3 0 0 1 0 1.0 0.0 0.0 0.0\n0.1 0.5 9.2 1.0 0.4\n0.1 0.5 1.0 1.0 0.4\n";
  ASSERT_EQ(setup_period(run, text), -1) << run.get("karstel.lst");
  const double top[] = {8.9, 8.2, 8.7}, depth[] = {0.3, 0.3, 0.4};
  for (int c = 2; c <= 4; ++c) {
    const double t = top[c - 2];
    EXPECT_NEAR(sn::REACHDATA(3, c), t, 1.0e-5) << c;
    EXPECT_NEAR(sn::REACHDATA(4, c), t - 0.5, 1.0e-5) << c;
    EXPECT_NEAR(sn::REACHDATA(15, c), t + depth[c - 2], 1.0e-5) << c;
  }
  EXPECT_NEAR(sn::REACHDATA(2, 2), 0.8 / 150.0, 1.0e-7);
  EXPECT_NEAR(sn::REACHDATA(2, 3), 0.1 / 150.0, 1.0e-7);
  EXPECT_NE(run.get("karstel.lst").find(" SLOPE FOR SEGMENT AND REACH      2     1IS LESS THAN 1.0E-07: SETTING SLOPE TO 1.0E-06"),
            std::string::npos);
  EXPECT_FLOAT_EQ(sn::SEGDATA(8, 1), 9.5f);
}

// Later stress periods: a period that reuses the last one's segments only says so; one whose new
// record sends a segment's outflow to a lower-numbered segment stops before anything is routed,
// naming the SFR file and line.
TEST(SfrPeriod, LaterPeriodsReuseOrStopOnBadLinks) {
  RunFolder run("sfr_strip");
  const std::string text =
      "# a stream and a second segment\n2 2 0 0 1.0 0.0001 0 0\n1 1 10 1 1 100.0\n1 1 11 2 1 100.0\n"
      "2 0 0\n1 0 2 0 5.0 0.0 0.0 0.0\n0.1 1.0 9.5 2.0 0.5\n0.1 1.0 9.4 2.0 0.5\n"
      "2 0 0 0 1.0 0.0 0.0 0.0\n0.1 1.0 9.3 1.0 0.3\n0.1 1.0 9.2 1.0 0.3\n"
      "-1 0 0\n"
      "1 0 0\n2 0 1 0 1.0 0.0 0.0 0.0\n0.1 1.0 9.3 1.0 0.3\n0.1 1.0 9.2 1.0 0.3\n";
  ASSERT_EQ(setup_period(run, text), -1) << run.get("karstel.lst");
  EXPECT_EQ(sn::SEGFLAGS(3, 2), 7);
  EXPECT_EQ(stop_status([] { GWF2SFR7RP(kFormulateSfrUnit, 0, 0, 2, 1, 1, 0, 0, 11, 0, 0, 0, 1); }), -1);
  EXPECT_NE(run.get("karstel.lst").find(" REUSING STREAM SEGMENT DATA FROM LAST STRESS PERIOD"), std::string::npos);
  testing::internal::CaptureStdout();
  EXPECT_EQ(stop_status([] { GWF2SFR7RP(kFormulateSfrUnit, 0, 0, 3, 1, 1, 0, 0, 11, 0, 0, 0, 1); }), 1);
  const std::string screen = testing::internal::GetCapturedStdout();
  EXPECT_NE(screen.find("OUTFLOW TO A LOWER-NUMBERED SEGMENT IN FILE \"sfr.txt\""), std::string::npos) << screen;
  EXPECT_NE(run.get("karstel.lst").find("OUTFLOW GOES TO SEGMENT     1; IT MUST BE A HIGHER SEGMENT NUMBER"), std::string::npos);
}

// A named parameter activated for the period (its name matched without regard to case) copies
// its entry into the segment with the streambed conductivities scaled by its value; naming it
// twice in one period stops the run.
TEST(SfrPeriod, ParameterInstancesFillTheirSegments) {
  RunFolder run("sfr_strip");
  const std::string text =
      "# a segment given by a parameter\n1 1 1 1 1.0 0.0001 0 0\n1 1 11 1 1 100.0\nKPAR SFR 0.5 1\n"
      "1 0 0 0 5.0 0.0 0.0 0.0\n2.0 1.0 9.05 2.0 0.5\n4.0 1.0 8.95 2.0 0.5\n0 0 0 1\nkpar\n0 0 0 2\nKPAR\nKpar\n";
  ASSERT_EQ(setup_period(run, text), -1) << run.get("karstel.lst");
  EXPECT_FLOAT_EQ(sn::SEGDATA(6, 1), 1.0f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(11, 1), 2.0f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(7, 1), 1.0f);
  EXPECT_FLOAT_EQ(sn::SEGDATA(2, 1), 5.0f);
  EXPECT_EQ(sn::SEGDEFCOUNT(1), 1);
  EXPECT_NEAR(sn::REACHDATA(6, 1), 1.5, 1.0e-6);
  EXPECT_EQ(stop_status([] { GWF2SFR7RP(kFormulateSfrUnit, 0, 0, 2, 1, 1, 0, 0, 11, 0, 0, 0, 1); }), 1);
  EXPECT_NE(run.get("karstel.lst").find(" *** ERROR: PARAMETER \"KPAR      \" HAS ALREADY BEEN ACTIVATED THIS STRESS PERIOD"),
            std::string::npos)
      << run.get("karstel.lst");
}

// The depth smoothing of a Manning channel with its coefficients as double constants, 2/eps =
// 199999.99999999997 and 1/eps^2 = 9999999999.999998: 0 at and below depth 0, the ramp below
// 1E-5, 1 from 1E-5 less the single-precision 1E-14 on.
TEST(SfrFormulate, DepthSmoothingByItsCoefficients) {
  const double a = 199999.99999999997, b = 9999999999.999998;
  const double ramp[] = {1.0e-7, 3.3e-6, 5.0e-6, 9.99e-6, 1.0e-5 - 2.0e-14};
  for (double x : ramp) {
    double dS = -1.0;
    EXPECT_EQ(SGWF2SFR7SMOOTH(x, dS), (a - x * b) * x) << x;
    EXPECT_EQ(dS, a - 2.0 * x * b) << x;
  }
  for (double x : {-1.0, 0.0}) {
    double dS = -1.0;
    EXPECT_EQ(SGWF2SFR7SMOOTH(x, dS), 0.0) << x;
    EXPECT_EQ(dS, 0.0);
  }
  for (double x : {1.0e-5 - 5.0e-15, 1.0e-5, 2.0}) {
    double dS = -1.0;
    EXPECT_EQ(SGWF2SFR7SMOOTH(x, dS), 1.0) << x;
    EXPECT_EQ(dS, 0.0);
  }
}
