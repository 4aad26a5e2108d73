// The unsaturated zone beneath streams in whole runs: the residual water content under every flow
// package, the seepage a Manning reach's zone takes when its conductivity limits it, the start of
// the columns when a transient period follows a steady one, the seepage cut when a column runs out
// of wave slots, and the zone's columns of the stream listing.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/units.h"
#include "support/karstel_run.h"

namespace {

namespace sfrfin_sn = sfr_stream_network;

// The item-1 line of the sfr_unsat fixture with its wave counts (trailing waves, sets) replaced.
std::string sfrfin_item1(int ntrail, int nsets) {
  return "1 1 0 0 1.0 0.0001 -1 0 3 " + std::to_string(ntrail) + " 1 " + std::to_string(nsets) + "\n";
}

// Replaces the first `from` in a file of the run folder by `to`.
void sfrfin_replace(karstel_test::RunFolder& run, const std::string& name, const std::string& from,
                    const std::string& to) {
  std::string text = run.get(name);
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << name << ": " << from;
  run.put(name, text.replace(at, from.size(), to));
}

// Rate of a term of the KARSTEL budget table in the last step (in less out).
float sfrfin_budget_rate(const char* name) {
  namespace bt = karstel_budget_table;
  for (int n = 1; n < bt::NBUDNEXT; ++n)
    if (std::string(bt::BUDNAM(n).view()) == name) return bt::BUDVAL(3, n) - bt::BUDVAL(4, n);
  return -1.0e30f;
}

// The last two numbers of the last line of the stream listing for the fixture's reach (layer 1,
// row 1, column 11, segment 1, reach 1): flow to the water table and change of unsaturated
// storage.
bool sfrfin_zone_columns(const std::string& lst, double& to_table, double& storage) {
  const std::string key = "   1    1   11     1     1 ";
  const auto at = lst.rfind(key);
  if (at == std::string::npos) return false;
  std::istringstream in(lst.substr(at, lst.find('\n', at) - at));
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  if (v.size() < 2) return false;
  to_table = v[v.size() - 2];
  storage = v.back();
  return true;
}

}  // namespace

// The residual water content of a reach is its saturated content (0.3) less the specific yield of
// its cell, whichever flow package holds that: the layer-property and upstream-weighting
// packages' specific yield of a convertible layer, the block-centred package's secondary storage
// of a layer of type 3, or the hydrogeologic units' specific yield at the top of the column; a
// confined layer has none. Over all but the block-centred package the zone's vertical conductivity is
// the cell's own.
TEST(SfrfinUnsat, ResidualContentUnderEveryFlowPackage) {
  struct Case {
    const char* ftype;
    const char* file;
    double residual;
    bool check_kv = true;
  };
  const Case cases[] = {
      {"LPF", "0 -1.0E30 0\n1\n0\n1.0\n0\n0\nCONSTANT 1.0\nCONSTANT 0.5\nCONSTANT 1.0E-4\nCONSTANT 0.25\n", 0.05},
      {"UPW", "0 -1.0E30 0 0\n1\n0\n1.0\n0\n0\nCONSTANT 1.0\nCONSTANT 0.5\nCONSTANT 1.0E-4\nCONSTANT 0.2\n", 0.1},
      {"BCF6", "0 -1.0E30 0 1.0 1 0\n3\nCONSTANT 1.0\nCONSTANT 1.0E-4\nCONSTANT 1.0\nCONSTANT 0.15\nCONSTANT 10.0\n",
       0.15},
      // A confined layer of type 0 has no water table: its storage coefficient is no specific
      // yield, and the residual stays 0.
      {"BCF6", "0 -1.0E30 0 1.0 1 0\n0\nCONSTANT 1.0\nCONSTANT 0.002\nCONSTANT 10.0\n", 0.0},
      // So has a confined layer of the upstream-weighting package.
      {"UPW", "0 -1.0E30 0 0\n0\n0\n1.0\n0\n0\nCONSTANT 1.0\nCONSTANT 0.5\nCONSTANT 1.0E-4\n", 0.0},
      // One convertible hydrogeologic unit filling the layer. (The hydrogeologic-unit package's
      // effective vertical conductivity of this partly saturated cell is not checked here.)
      {"HUF2",
       "0 -1.0E30 1 4 0 0\n1\n0\nUnitA\nCONSTANT 10.0\nCONSTANT 10.0\nALL 1.0 0.0\nHK_A HK 1.0 1\nUNITA NONE ALL\n"
       "VK_A VK 0.5 1\nUNITA NONE ALL\nSS_A SS 1.0E-4 1\nUNITA NONE ALL\nSY_A SY 0.22 1\nUNITA NONE ALL\n",
       0.08, false},
      // The same unit in a confined layer: no specific yield, the residual stays 0.
      {"HUF2",
       "0 -1.0E30 1 4 0 0\n0\n0\nUnitA\nCONSTANT 10.0\nCONSTANT 10.0\nALL 1.0 0.0\nHK_A HK 1.0 1\nUNITA NONE ALL\n"
       "VK_A VK 0.5 1\nUNITA NONE ALL\nSS_A SS 1.0E-4 1\nUNITA NONE ALL\nSY_A SY 0.22 1\nUNITA NONE ALL\n",
       0.0},
  };
  for (const Case& c : cases) {
    karstel_test::RunFolder run("sfr_unsat");
    sfrfin_replace(run, "karstel.nam", "LPF   11  lpf.txt", std::string(c.ftype) + "   11  flow.txt");
    run.put("flow.txt", c.file);
    const bool from_flow = std::string(c.ftype) != "BCF6";
    if (from_flow) {
      // The zone's vertical conductivity comes from the flow package's (0.5).
      sfrfin_replace(run, "sfr.txt", "-1 0 3 5 1 20\n", "-1 0 2 5 1 20\n");
      sfrfin_replace(run, "sfr.txt", "0.3 0.1 3.5 0.5\n", "0.3 0.1 3.5\n");
    }
    if (std::string(c.ftype) == "UPW") {
      // The upstream-weighting package goes with the Newton solver.
      sfrfin_replace(run, "karstel.nam", "PCG   12  pcg.txt", "ZKR   12  zkr.txt");
      run.put("zkr.txt", "1.0E-7 1.0E-4 100 1.0E-5 1 0 0 SIMPLE\n");
    }
    try {
      qlnk_karstel_setup();
    } catch (...) {
      plat::flush_all_units();
      const std::string lst = run.get("karstel.lst");
      FAIL() << c.ftype << " " << c.file << "\n" << lst.substr(lst.size() > 1500 ? lst.size() - 1500 : 0);
    }
    ASSERT_EQ(sfrfin_sn::IUNSATZ, 1) << c.ftype;
    EXPECT_NEAR(sfrfin_sn::UZTHRES(1), c.residual, 1.0e-6) << c.ftype << " " << c.file;
    if (c.check_kv) {
      EXPECT_FLOAT_EQ(sfrfin_sn::REACHUZVK(1), 0.5f) << c.ftype;
    }
  }
}


// A Manning reach over a zone of vertical conductivity 0.02 m/d: its bed would pass 0.01 x (d + 1)
// m/d with the stream about 2.2 m deep, but the zone beneath its 1 m by 100 m bed takes only
// 0.02 x 100 = 2 m3/d. The reach loses that, in a steady and in a transient period alike, and the
// stored leakage, the outflow and the groundwater budget agree with it.
TEST(SfrfinUnsat, ManningReachLosesWhatTheZoneTakes) {
  for (const bool steady : {true, false}) {
    karstel_test::RunFolder run("sfr_unsat");
    sfrfin_replace(run, "sfr.txt", "0.3 0.1 3.5 0.5\n", "0.3 0.1 3.5 0.02\n");
    if (steady) sfrfin_replace(run, "dis.txt", "10.0 10 1.0 TR", "1.0 1 1.0 SS");
    qlnk_karstel_setup();
    qlnk_karstel_step();
    EXPECT_NEAR(sfrfin_sn::RCHLKAV(1), 2.0, 1.0e-5) << steady;
    EXPECT_NEAR(sfrfin_sn::REACHDATA(11, 1), 2.0f, 1.0e-5f) << steady;
    EXPECT_NEAR(sfrfin_sn::REACHDATA(9, 1), 5.0f - 2.0f, 1.0e-5f) << steady;
    EXPECT_NEAR(sfrfin_sn::UZINFLUX(1, 1), 0.02, 1.0e-9) << steady;
    EXPECT_NEAR(sfrfin_sn::UZBUDGET(4), 2.0f, 1.0e-5f) << steady;
    if (steady) {
      // All of it reaches the water table at once.
      EXPECT_NEAR(sfrfin_budget_rate("  STREAM LEAKAGE"), 2.0f, 1.0e-5f);
    }
  }
}

// A transient period after a steady one starts each column from the steady seepage: the first
// wave carries the infiltration flux of the steady period down to the water table, so the
// column passes on at once what the stream loses and stores no more.
TEST(SfrfinUnsat, TransientAfterSteadyCarriesTheSteadyFlux) {
  karstel_test::RunFolder run("sfr_unsat");
  sfrfin_replace(run, "dis.txt", "1 1 11 1 4 2", "1 1 11 2 4 2");
  sfrfin_replace(run, "dis.txt", "10.0 10 1.0 TR", "1.0 1 1.0 SS\n3.0 3 1.0 TR");
  run.put("sfr.txt", run.get("sfr.txt") + "-1 0 0\n");
  qlnk_karstel_setup();
  qlnk_karstel_step();
  const double flux = sfrfin_sn::UZINFLUX(1, 1);
  ASSERT_GT(flux, 0.01);
  const double loss = sfrfin_sn::RCHLKAV(1);
  EXPECT_NEAR(loss, 100.0 * flux, 1.0e-4 * loss);
  for (int day = 1; day <= 3; ++day) {
    qlnk_karstel_step();
    const auto& B = sfrfin_sn::UZBUDGET;
    EXPECT_NEAR(B(4), loss, 1.0e-3 * loss) << day;
    EXPECT_NEAR(B(6), B(4), 1.0e-3 * loss) << day;
    EXPECT_NEAR(B(5), 0.0f, 1.0e-3 * loss) << day;
    EXPECT_NEAR(sfrfin_budget_rate("  STREAM LEAKAGE"), B(4), 1.0e-3 * loss) << day;
  }
  // The column's one wave holds the content that carries the steady flux (residual content 0 over
  // the confined layer): theta = 0.3 (q / 0.5)^(1 / 3.5).
  EXPECT_EQ(sfrfin_sn::UZNWAVE(1, 1), 1);
  EXPECT_NEAR(sfrfin_sn::UZTHETA0(1, 1), 0.3 * std::pow(flux / 0.5, 1.0 / 3.5), 1.0e-6);
}

// With one trailing wave and four sets a width cell holds four waves, and a reach takes no
// seepage while its cell holds more than 4 - 2 - 1 = 1 wave: the first day's wetting front (two
// waves) stops the seepage of the second day, the stream keeps its water and the listing says
// why, naming the reach.
TEST(SfrfinUnsat, SeepageCutWhenAColumnLacksWaveRoom) {
  karstel_test::RunFolder run("sfr_unsat");
  sfrfin_replace(run, "sfr.txt", "1 1 0 0 1.0 0.0001 -1 0 3 5 1 20\n", sfrfin_item1(1, 4));
  qlnk_karstel_setup();
  qlnk_karstel_step();
  plat::flush_all_units();
  const std::string warning = "*** WARNING *** SEEPAGE FROM REACH      1 (SEGMENT     1, REACH    1) SET TO ZERO:";
  EXPECT_GT(sfrfin_sn::RCHLKAV(1), 3.0);
  EXPECT_EQ(run.get("karstel.lst").find(warning), std::string::npos);
  ASSERT_EQ(sfrfin_sn::UZNWAVE(1, 1), 2);
  qlnk_karstel_step();
  plat::flush_all_units();
  EXPECT_EQ(sfrfin_sn::RCHLKAV(1), 0.0);
  EXPECT_EQ(sfrfin_sn::REACHDATA(11, 1), 0.0f);
  EXPECT_EQ(sfrfin_sn::REACHDATA(9, 1), sfrfin_sn::REACHDATA(10, 1));
  EXPECT_EQ(sfrfin_sn::UZBUDGET(4), 0.0f);
  const std::string lst = run.get("karstel.lst");
  const auto at = lst.find(warning);
  ASSERT_NE(at, std::string::npos) << lst;
  EXPECT_EQ(lst.find(warning, at + 1), std::string::npos);
  EXPECT_NE(lst.find("          TOO FEW WAVE SLOTS LEFT IN THE UNSATURATED ZONE BENEATH IT; INCREASE NSFRSETS", at),
            std::string::npos);
}

// The stream listing's last two columns are the step's flow to the water table and change of
// unsaturated storage, as rates: together the stream's loss, each the zone budget's rate.
TEST(SfrfinUnsat, ListingShowsFlowToWaterTableAndStorageChange) {
  karstel_test::RunFolder run("sfr_unsat");
  qlnk_karstel_setup();
  bool stored = false;
  for (int day = 1; day <= 10; ++day) {
    qlnk_karstel_step();
    plat::flush_all_units();
    double to_table = 0.0, storage = 0.0;
    ASSERT_TRUE(sfrfin_zone_columns(run.get("karstel.lst"), to_table, storage)) << day;
    const auto& B = sfrfin_sn::UZBUDGET;
    const double tol = 1.0e-3 * B(4);
    EXPECT_NEAR(to_table, B(6), tol) << day;
    EXPECT_NEAR(storage, B(5), tol) << day;
    EXPECT_NEAR(to_table + storage, sfrfin_sn::RCHLKAV(1), 5.0e-3 * B(4)) << day;
    if (storage > 0.1) stored = true;
  }
  EXPECT_TRUE(stored);
}

// Routed in four sub-steps a day, the reach's zone takes the day's mean seepage once, on the last
// sub-step: the zone's loss is the step-averaged leakage, it equals the storage change plus the
// recharge, and the aquifer receives the recharge only.
TEST(SfrfinUnsat, RoutedSubStepsFeedTheZoneTheStepMean) {
  karstel_test::RunFolder run("sfr_unsat");
  sfrfin_replace(run, "sfr.txt", "REACHINPUT\n", "REACHINPUT TRANSROUTE\n");
  sfrfin_replace(run, "sfr.txt", "-1 0 3 5 1 20\n", "-1 0 3 5 1 20 1 4 1.0 0.00001\n");
  qlnk_karstel_setup();
  ASSERT_EQ(sfrfin_sn::IROUTE, 1);
  ASSERT_EQ(sfrfin_sn::NROUTESTEP, 4);
  bool arrived = false;
  for (int day = 1; day <= 10; ++day) {
    qlnk_karstel_step();
    const auto& B = sfrfin_sn::UZBUDGET;
    const double loss = B(4);
    ASSERT_GT(loss, 0.5) << day;
    EXPECT_NEAR(loss, sfrfin_sn::RCHLKAV(1), 1.0e-5 * loss) << day;
    EXPECT_NEAR(loss, B(5) + B(6), 1.0e-5 * loss) << day;
    EXPECT_NEAR(sfrfin_budget_rate("  STREAM LEAKAGE"), B(6), 1.0e-4 * loss + 1.0e-6) << day;
    // The stream's own balance over the day: what it lost left the channel.
    EXPECT_LT(sfrfin_sn::REACHDATA(9, 1), 5.0f) << day;
    if (B(6) > 0.9 * loss) arrived = true;
  }
  EXPECT_TRUE(arrived);
  plat::flush_all_units();
  const std::vector<double> pd = test_support::percent_discrepancies(run.get("karstel.lst"));
  ASSERT_GE(pd.size(), 20u);
  for (double p : pd) EXPECT_LT(std::fabs(p), 0.01);
}
