// The seepage of a reach into the unsaturated zone beneath it: capped by the zone's vertical
// conductivity, held at the previous step's seepage when its flux changes by no more than the
// tolerance, cut while a column lacks wave room, and none below the tolerance; in whole runs
// the held seepage is what the stream loses and the zone's budget still closes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/sfr/sfr_unsat.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/units.h"
#include "support/karstel_run.h"

namespace {

namespace sfrseep_sn = sfr_stream_network;

// One reach of 100 m over a zone of vertical conductivity 0.5 m/d beneath a bed 1 m wide: the
// zone passes at most 50 m3/d. One width cell of 2 trailing waves in 4 sets (8 slots).
void sfrseep_reach() {
  reset_karstel_modules();
  namespace sn = sfrseep_sn;
  sn::IUNSATZ = 1;
  sn::NSTRM = sn::NSS = 1;
  sn::NUZCELL = 1;
  sn::NTRAILWAVE = 2;
  sn::NSFRSETS = 4;
  sn::NUZREACH = 1;
  sn::NUZWAVE = 8;
  sn::NUZPROFILE = 21;
  sn::REACHDATA.allocate(1, 30, 1, 1, 0.0f);
  sn::REACHDATA(1, 1) = 100.0f;
  sn::REACHUZVK.allocate(1, 1, 0.5f);
  sn::UZNWAVE.allocate(1, 1, 1, 1, 1);
  sfr_uz_allocate();
  sn::UZWPER(1, 1) = 1.0;
}

}  // namespace

// The rules with the tolerance 5E-8 m/d and a wetted bed of 1 m by 100 m, so that a seepage
// change of 5E-6 m3/d is a flux change of exactly the tolerance.
TEST(SfrSeepage, CapHoldCutAndTolerance) {
  struct Case {
    const char* what;
    int icalc;
    double q, previous, pw;
    int waves;
    double expected;
    bool full;
  };
  const double tol = 5.0e-8;
  const Case cases[] = {
      {"new seepage, far from the previous", 1, 3.2, 1.0, 1.0, 1, 3.2, false},
      {"within the tolerance above: the previous", 1, 3.2 + 4.0e-6, 3.2, 1.0, 1, 3.2, false},
      {"within the tolerance below: the previous", 1, 3.2 - 4.0e-6, 3.2, 1.0, 1, 3.2, false},
      {"just beyond the tolerance: the new", 1, 3.2 + 6.0e-6, 3.2, 1.0, 1, 3.2 + 6.0e-6, false},
      // The same change through a bed a tenth as wide is ten times the flux change.
      {"narrow bed: the new", 1, 3.2 + 4.0e-6, 3.2, 0.1, 1, 3.2 + 4.0e-6, false},
      {"above what the zone passes: the cap", 2, 80.0, 0.0, 1.0, 1, 50.0, false},
      {"cap within the tolerance of the previous", 2, 80.0, 50.0 - 1.0e-6, 1.0, 1, 50.0 - 1.0e-6, false},
      // 8 slots less two sets of 2 less 1 leave room for 3 waves.
      {"column of 3 waves", 1, 3.2, 0.0, 1.0, 3, 3.2, false},
      {"column of 4 waves: no seepage", 1, 3.2, 0.0, 1.0, 4, 0.0, true},
      {"below the tolerance: none", 1, 4.0e-8, 1.0, 1.0, 1, 0.0, false},
      {"just above the tolerance", 1, 6.0e-8, 1.0, 1.0, 1, 6.0e-8, false},
      {"small change of a small seepage: the previous, then none", 1, 3.0e-8, 2.0e-8, 1.0, 1, 0.0, false},
      {"no seepage", 1, 0.0, 1.0, 1.0, 1, 0.0, false},
      {"a wide-channel reach has no zone: unchanged", 0, 4.0e-8, 1.0, 1.0, 1, 4.0e-8, false},
      {"a rating-table reach has no zone: unchanged", 4, 80.0, 1.0, 1.0, 4, 80.0, false},
  };
  for (const Case& c : cases) {
    sfrseep_reach();
    sfrseep_sn::UZRCHW(1) = c.previous;
    sfrseep_sn::UZNWAVE(1, 1) = c.waves;
    bool full = false;
    const double q = sfr_uz_seepage(1, c.icalc, c.q, c.pw, tol, full);
    EXPECT_EQ(q, c.expected) << c.what;
    EXPECT_EQ(full, c.full) << c.what;
  }
  reset_karstel_modules();
}

// The budget keeps the step's seepage for the next step's comparison, and nothing while the
// water table stands at or above the bed.
TEST(SfrSeepage, BudgetStoresTheStepSeepage) {
  sfrseep_reach();
  sfrseep_sn::RCHLKAV.allocate(1, 1, 2.5);
  sfr_uz_store_seepage(1, 1, true);
  EXPECT_EQ(sfrseep_sn::UZRCHW(1), 2.5);
  sfr_uz_store_seepage(1, 1, false);
  EXPECT_EQ(sfrseep_sn::UZRCHW(1), 0.0);
  reset_karstel_modules();
  EXPECT_FALSE(sfrseep_sn::UZRCHW.allocated());
}

namespace {

// Replaces the first `from` in a file of the run folder by `to`.
void sfrseep_replace(karstel_test::RunFolder& run, const std::string& name, const std::string& from,
                     const std::string& to) {
  std::string text = run.get(name);
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << name << ": " << from;
  run.put(name, text.replace(at, from.size(), to));
}

}  // namespace

// Ten days of a reach losing about 3.2 m3/d through its bed into the zone beneath: each day's
// seepage is kept as the next day's previous seepage and the stream loses the same every day;
// the zone's loss is its storage change plus its recharge, and the groundwater budget closes.
TEST(SfrSeepage, StoredSeepageAndTheZoneBalanceOverTenDays) {
  karstel_test::RunFolder run("sfr_unsat");
  qlnk_karstel_setup();
  qlnk_karstel_step();
  const double first = sfrseep_sn::RCHLKAV(1);
  ASSERT_GT(first, 3.0);
  EXPECT_EQ(sfrseep_sn::UZRCHW(1), first);
  for (int day = 2; day <= 10; ++day) {
    qlnk_karstel_step();
    const auto& B = sfrseep_sn::UZBUDGET;
    EXPECT_EQ(sfrseep_sn::RCHLKAV(1), first) << day;
    EXPECT_EQ(sfrseep_sn::UZRCHW(1), first) << day;
    EXPECT_NEAR(B(4), first, 1.0e-6 * first) << day;
    EXPECT_NEAR(B(4), B(5) + B(6), 1.0e-3 * first) << day;
    // The stream's own balance: what it lost left the channel.
    EXPECT_NEAR(sfrseep_sn::REACHDATA(10, 1) - sfrseep_sn::REACHDATA(9, 1), first, 1.0e-5) << day;
  }
  // Cumulative loss = cumulative storage change + cumulative recharge.
  const auto& B = sfrseep_sn::UZBUDGET;
  EXPECT_NEAR(B(1), B(2) + B(3), 1.0e-3 * B(1));
  EXPECT_NEAR(B(1), 10.0 * first, 1.0e-5 * B(1));
  plat::flush_all_units();
  const std::vector<double> pd = test_support::percent_discrepancies(run.get("karstel.lst"));
  ASSERT_GE(pd.size(), 20u);
  for (double p : pd) EXPECT_LT(std::fabs(p), 0.01);
}

// A previous seepage set 4E-6 m3/d (a flux change of 4E-8 m/d through the 100 m2 bed) away from
// what the bed passes is kept; one 6E-6 m3/d away is not.
TEST(SfrSeepage, PreviousSeepageWithinTheToleranceIsKept) {
  for (const double offset : {4.0e-6, -4.0e-6, 6.0e-6}) {
    karstel_test::RunFolder run("sfr_unsat");
    qlnk_karstel_setup();
    qlnk_karstel_step();
    const double first = sfrseep_sn::RCHLKAV(1);
    sfrseep_sn::UZRCHW(1) = first + offset;
    qlnk_karstel_step();
    if (std::fabs(offset) < 5.0e-6) {
      EXPECT_EQ(sfrseep_sn::RCHLKAV(1), first + offset) << offset;
    } else {
      EXPECT_NEAR(sfrseep_sn::RCHLKAV(1), first, 1.0e-7) << offset;
    }
    EXPECT_EQ(sfrseep_sn::UZRCHW(1), sfrseep_sn::RCHLKAV(1)) << offset;
    EXPECT_NEAR(sfrseep_sn::UZBUDGET(4), sfrseep_sn::RCHLKAV(1), 1.0e-6) << offset;
  }
}

// A bed of conductivity 1E-11 m/d passes about 3E-9 m3/d, below the tolerance: the reach loses
// nothing, its outflow is its inflow, and the zone receives nothing. (A previous seepage of
// 1 m3/d, far from it, leaves the first day to the tolerance rule alone.)
TEST(SfrSeepage, SeepageBelowTheToleranceIsNone) {
  karstel_test::RunFolder run("sfr_unsat");
  sfrseep_replace(run, "sfr.txt", "1.0 0.01 0.3 0.1 3.5 0.5\n", "1.0 1.0E-11 0.3 0.1 3.5 0.5\n");
  qlnk_karstel_setup();
  sfrseep_sn::UZRCHW(1) = 1.0;
  for (int day = 1; day <= 3; ++day) {
    qlnk_karstel_step();
    EXPECT_EQ(sfrseep_sn::RCHLKAV(1), 0.0) << day;
    EXPECT_EQ(sfrseep_sn::REACHDATA(11, 1), 0.0f) << day;
    EXPECT_EQ(sfrseep_sn::REACHDATA(9, 1), sfrseep_sn::REACHDATA(10, 1)) << day;
    EXPECT_EQ(sfrseep_sn::UZBUDGET(4), 0.0f) << day;
    EXPECT_EQ(sfrseep_sn::UZRCHW(1), 0.0) << day;
  }
}
