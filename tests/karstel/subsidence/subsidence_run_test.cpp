// Whole groundwater runs with interbed storage, from a name file through the set-up and daily
// drivers:
//   - two confined cells, each pumped by a well at 1 m3/d (alike, so they exchange nothing), each
//     with aquifer storage of 1 m3 per m of head and
//     interbeds of elastic capacity 1 and inelastic capacity 10 m3 per m, critical head 98 m below a
//     starting head of 100 m: the head falls at Q / (1 + 1) = 0.5 m/d down to 98 m and at
//     Q / (1 + 10) after, for IBS and for SUB no-delay interbeds alike; the well's volume equals the
//     aquifer's release plus the interbeds', and subsidence equals the summed compaction;
//   - a delay bed 2 m thick (Kv 2e-4 m/d, Ske 1e-3 /m) whose boundary head steps from 100 to 90 m: its compaction follows
//     one-dimensional consolidation (degree of consolidation against the time factor) and reaches
//     the elastic limit Ske b dh;
//   - an SWT system in a confined cell: its compaction follows the log-linear law
//     b Cc / (1 + e) log10(s'1 / s'0) of the centre effective stress.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_endrun.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/subsidence/gwf2ibs7.h"
#include "karstel/subsidence/gwf2sub7.h"
#include "karstel/subsidence/gwf2swt7.h"
#include "platform/stop.h"

using karstel_test::RunFolder;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace bt = karstel_budget_table;

namespace {

constexpr double kPi = 3.141592653589793;

// Budget entry of the step by its name without blanks around it: row 1..4.
double budget(const std::string& name, int row) {
  for (int m = 1; m < bt::NBUDNEXT; ++m)
    if (std::string(bt::BUDNAM(m).trim()).substr(bt::BUDNAM(m).view().find_first_not_of(' ')) == name)
      return bt::BUDVAL(row, m);
  ADD_FAILURE() << "no budget term " << name;
  return 0.0;
}

// Percent discrepancy of the cumulative volumes of the step's budget.
double cumulative_discrepancy() {
  double in = 0.0, out = 0.0;
  for (int m = 1; m < bt::NBUDNEXT; ++m) {
    in += bt::BUDVAL(1, m);
    out += bt::BUDVAL(2, m);
  }
  return 100.0 * (in - out) / (0.5 * (in + out));
}

void replace(RunFolder& run, const std::string& file, const std::string& from, const std::string& to) {
  std::string text = run.get(file);
  const std::size_t p = text.find(from);
  ASSERT_NE(p, std::string::npos) << file << ": " << from;
  text.replace(p, from.size(), to);
  run.put(file, text);
}

// Head expected after day n of the pumped cell.
double pumped_head(int n) { return n <= 4 ? 100.0 - 0.5 * n : 98.0 - (n - 4) / 11.0; }

}  // namespace

TEST(InterbedRun, PumpedCellCompactsElasticallyThenInelastically) {
  for (const std::string pkg : {"IBS", "SUB"}) {
    RunFolder run("sub_cell");
    if (pkg == "SUB") replace(run, "karstel.nam", "IBS   19  ibs.txt", "SUB   19  sub.txt");
    ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
    for (int day = 1; day <= 10; ++day) {
      qlnk_karstel_step();
      EXPECT_NEAR(gb::HNEW(1, 1, 1), pumped_head(day), 2e-4) << pkg << " day " << day;
      const double h = gb::HNEW(1, 1, 1);
      // Compaction: elastic from 100 down to 98, inelastic below.
      const double comp = 1e-4 * (100.0 - std::max(h, 98.0)) + 1e-3 * std::max(0.0, 98.0 - h);
      const double c = pkg == "IBS" ? ibs_interbed_data::COMPIB(1, 1, 1) : sub_interbed_data::NDCOMP(1, 1, 1);
      EXPECT_NEAR(c, comp, 2e-7) << pkg << " day " << day;
      // The well's volume: aquifer storage plus interbed release.
      const std::string term = pkg == "IBS" ? "INTERBED STORAGE" : "INST. IB STORAGE";
      EXPECT_NEAR(budget("WELLS", 2), day * 2.0, 1e-4);
      EXPECT_NEAR(budget("STORAGE", 1) + budget(term, 1), budget("WELLS", 2), 1e-3) << pkg << " day " << day;
      EXPECT_NEAR(budget(term, 1), 2.0 * c * 1e4, 1e-3);
      EXPECT_NEAR(cumulative_discrepancy(), 0.0, 0.01) << pkg << " day " << day;
      EXPECT_NEAR(budget(term, 3), day <= 4 ? 1.0 : 20.0 / 11.0, 1e-3) << pkg << " day " << day;
    }
    // The critical head follows the lowest head reached.
    const float hc = pkg == "IBS" ? ibs_interbed_data::HPCIB(1, 1, 1) : sub_interbed_data::HPCND(1, 1, 1);
    EXPECT_FLOAT_EQ(hc, static_cast<float>(gb::HNEW(1, 1, 1)));
  }
}

TEST(InterbedRun, IbsPrintsSubsidenceAtThePeriodEnd) {
  RunFolder run("sub_cell");
  qlnk_karstel_setup();
  for (int day = 1; day <= 10; ++day) qlnk_karstel_step();
  const std::string lst = run.get("karstel.lst");
  EXPECT_NE(lst.find("0IBS -- INTERBED STORAGE PACKAGE, VERSION 7, 12/27/2005 INPUT READ FROM UNIT 19"),
            std::string::npos);
  EXPECT_NE(lst.find(" INTERBED STORAGE IN LAYER(S)  1"), std::string::npos);
  // Only the last step of the period prints the subsidence (no output-control records).
  std::size_t count = 0;
  for (std::size_t p = lst.find("SUBSIDENCE IN LAYER"); p != std::string::npos; p = lst.find("SUBSIDENCE IN LAYER", p + 1))
    ++count;
  EXPECT_EQ(count, 1u) << lst;
}

TEST(InterbedRun, DelayBedFollowsOneDimensionalConsolidation) {
  RunFolder run("sub_delay");
  ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  namespace sb = sub_interbed_data;
  // Elastic limit: Ske b dh = 1e-3 x 2 x 10; consolidation coefficient Kv / Ske = 0.2 m2/d over a
  // drainage length of 1 m.
  const double limit = 1e-3 * 2.0 * 10.0;
  for (int day = 1; day <= 20; ++day) {
    qlnk_karstel_step();
    const double tv = 0.2 * day;
    double u = 1.0;
    for (int m = 0; m < 200; ++m) {
      const double M = kPi * (2 * m + 1) / 2.0;
      u -= 2.0 / (M * M) * std::exp(-M * M * tv);
    }
    const double U = sb::DBCOMP(2, 1, 1) / limit;
    EXPECT_NEAR(U, u, 0.015) << "day " << day;
    // The delay-bed budget: its boundary flow mirrors its storage change.
    EXPECT_NEAR(sb::DBBUD(1, 1), sb::DBCOMP(2, 1, 1) * 1e4, 1e-4 * sb::DBBUD(1, 1) + 1e-6);
    EXPECT_NEAR(sb::DBBUD(1, 2), -sb::DBBUD(1, 1), 1e-3 * std::fabs(sb::DBBUD(1, 1)) + 1e-6);
    EXPECT_NEAR(cumulative_discrepancy(), 0.0, 0.01) << "day " << day;
  }
  EXPECT_NEAR(sb::DBCOMP(2, 1, 1), limit, 0.005 * limit);
  // Every node has come down to the boundary head.
  for (int n = 1; n <= sb::NDBNOD; ++n) EXPECT_NEAR(sb::HNODE(n), 90.0, 0.05) << n;
  // The period's last step prints the delay-bed budget table.
  const std::string lst = run.get("karstel.lst");
  EXPECT_NE(lst.find("VOLUMETRIC BUDGET FOR SYSTEMS OF DELAY INTERBEDS"), std::string::npos);
}

TEST(InterbedRun, RestartRecordsHoldTheFinalNodeHeads) {
  namespace sb = sub_interbed_data;
  std::vector<float> heads, pcs;
  std::string bytes;
  {
    RunFolder run("sub_delay");
    replace(run, "dis.txt", "20.0 400 1.0 TR", "1.0 20 1.0 TR");
    qlnk_karstel_setup();
    qlnk_karstel_step();
    heads.assign(sb::HNODE.begin(), sb::HNODE.end());
    pcs.assign(sb::HPCNOD.begin(), sb::HPCNOD.end());
    EXPECT_EQ(stop_status([] { GWF2ENDRUN(); }), 0);
    bytes = run.get("restart.bin");
  }
  ASSERT_EQ(bytes.size(), 4u + 2u * 20u * 4u);
  int n = 0;
  std::memcpy(&n, bytes.data(), 4);
  EXPECT_EQ(n, 20);
  for (int i = 0; i < 20; ++i) {
    float h = 0.0f, p = 0.0f;
    std::memcpy(&h, bytes.data() + 4 + 4 * i, 4);
    std::memcpy(&p, bytes.data() + 84 + 4 * i, 4);
    EXPECT_EQ(h, heads[static_cast<std::size_t>(i)]);
    EXPECT_EQ(p, pcs[static_cast<std::size_t>(i)]);
  }

  // A later run reads them instead of the starting-head arrays; one counting other nodes stops.
  for (const bool same : {true, false}) {
    RunFolder again("sub_delay");
    again.put("old.bin", same ? bytes : bytes.substr(0, 40));
    replace(again, "karstel.nam", "DATA(BINARY)  40  restart.bin  REPLACE", "DATA(BINARY)  41  old.bin  OLD");
    replace(again, "sub.txt", "0 0 0 1 1 20 0.0 0.0 0 40 0", "0 0 0 1 1 20 0.0 0.0 0 0 41");
    replace(again, "sub.txt", "CONSTANT 100.0\nCONSTANT 0.0\n", "");
    const int status = stop_status([] { qlnk_karstel_setup(); });
    const std::string lst = again.get("karstel.lst");
    if (same) {
      ASSERT_EQ(status, -1) << lst;
      for (int i = 1; i <= 20; ++i) EXPECT_EQ(sb::HNODE(i), heads[static_cast<std::size_t>(i - 1)]);
      EXPECT_NE(lst.find(" HEAD AND PRECONSOLIDATION HEAD FOR DELAY BEDS ARE BEING READ FROM RESTART RECORDS"),
                std::string::npos);
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_NE(lst.find(" HEAD AND PRECONSOLIDATION HEAD FOR DELAY BEDS CANNOT BE READ FROM RESTART RECORDS"),
                std::string::npos);
    }
  }
}

TEST(InterbedRun, SwtConfinedCellFollowsTheLogLinearLaw) {
  RunFolder run("sub_cell");
  replace(run, "karstel.nam", "IBS   19  ibs.txt", "SWT   19  swt.txt");
  replace(run, "wel.txt", "1 1 1 -1.0\n1 1 2 -1.0", "1 1 1 -10.0\n1 1 2 -10.0");
  replace(run, "dis.txt", "10.0 10 1.0 TR", "10.0 100 1.0 TR");
  ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  namespace sw = swt_interbed_data;
  // Geostatic stress at the bottom 200 + 10 x 2.0; effective stress there 220 - h; at the centre,
  // 5 m above the bottom through saturated sediment, 215 - h.
  EXPECT_FLOAT_EQ(sw::GEOSTR(1, 1, 1), 220.0f);
  EXPECT_FLOAT_EQ(sw::EFFSTR(1, 1, 1), 120.0f);
  EXPECT_FLOAT_EQ(sw::ZCNTR(1, 1, 1), 5.0f);
  for (int day = 1; day <= 10; ++day) {
    qlnk_karstel_step();
    const double h = gb::HNEW(1, 1, 1);
    const double law = 5.0 * 0.1 / 1.5 * std::log10((215.0 - h) / 115.0);
    EXPECT_NEAR(sw::COMPSYS(1, 1, 1), law, 0.005 * law) << "day " << day;
    EXPECT_NEAR(budget("STORAGE", 1) + budget("INTERBED STORAGE", 1), budget("WELLS", 2), 1e-3 * budget("WELLS", 2));
    EXPECT_NEAR(budget("INTERBED STORAGE", 1), 2.0 * sw::COMPSYS(1, 1, 1) * 1e4, 1e-3 * budget("INTERBED STORAGE", 1));
  }
  EXPECT_LT(gb::HNEW(1, 1, 1), 97.0);
}
