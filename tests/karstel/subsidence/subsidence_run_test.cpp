// Whole groundwater runs with interbed storage, from a name file through the set-up and daily
// drivers:
//   - two confined cells, each pumped by a well at 1 m3/d (alike, so they exchange nothing), each
//     with aquifer storage of 1 m3 per m of head and interbeds of elastic capacity 1 and inelastic
//     capacity 10 m3 per m, critical head 98 m below a starting head of 100 m: the head falls at
//     Q / (1 + 1) = 0.5 m/d down to 98 m and at Q / (1 + 10) after, for IBS and for SUB no-delay
//     interbeds alike; the well's volume equals the aquifer's release plus the interbeds', and
//     subsidence equals the summed compaction;
//   - a delay bed 2 m thick (Kv 2e-4 m/d, Ske 1e-3 /m) whose boundary head steps from 100 to 90 m:
//     its compaction follows one-dimensional consolidation (degree of consolidation against the
//     time factor) and reaches the elastic limit Ske b dh;
//   - an SWT system in a confined cell: its compaction follows the log-linear law
//     b Cc / (1 + e) log10(s'1 / s'0) of the centre effective stress.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "karstel/framework/karstel_endrun.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/subsidence/gwf2ibs7.h"
#include "karstel/subsidence/gwf2sub7.h"
#include "karstel/subsidence/gwf2swt7.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/stop.h"

using karstel_test::RunFolder;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace bt = karstel_budget_table;

namespace {

constexpr double kSubsidencePi = 3.141592653589793;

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

// Head expected after day n of the pumped cell.
double pumped_head(int n) { return n <= 4 ? 100.0 - 0.5 * n : 98.0 - (n - 4) / 11.0; }

}  // namespace

TEST(InterbedRun, PumpedCellCompactsElasticallyThenInelastically) {
  for (const std::string pkg : {"IBS", "SUB"}) {
    RunFolder run("sub_cell");
    if (pkg == "SUB") {
      ASSERT_TRUE(run.replace_first("karstel.nam", "IBS   19  ibs.txt", "SUB   19  sub.txt"));
    }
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
  for (std::size_t p = lst.find("SUBSIDENCE IN LAYER"); p != std::string::npos;
       p = lst.find("SUBSIDENCE IN LAYER", p + 1))
    ++count;
  EXPECT_EQ(count, 1u) << lst;
}

// A coupled run steps once a day, so a period of 10 days counted as 2 time steps takes 10 steps.
// The IBS file holds one output-control record per counted step: the steps beyond the count read
// none (one warning, no output) and the next period's records stay with that period's steps.
TEST(InterbedRun, IbsOutputControlRecordsStayWithTheirPeriods) {
  RunFolder run("sub_cell");
  ASSERT_TRUE(run.replace_first("dis.txt", "1 1 2 1 4 2", "1 1 2 2 4 2"));
  ASSERT_TRUE(run.replace_first("dis.txt", "10.0 10 1.0 TR", "10.0 2 1.0 TR\n3.0 3 1.0 TR"));
  ASSERT_TRUE(run.replace_first("wel.txt", "1 1 2 -1.0\n", "1 1 2 -1.0\n-1\n"));
  ASSERT_TRUE(run.replace_first("ibs.txt", "         0         0", "         0         1"));
  std::string ibs = run.get("ibs.txt");
  ibs += "         0         0         0         0         0         0\n";
  // Period 1 prints the subsidence in its two counted steps, period 2 the critical head in its three.
  for (int s = 1; s <= 2; ++s) ibs += "         1         0         0         0         0         0\n";
  for (int s = 1; s <= 3; ++s) ibs += "         0         0         1         0         0         0\n";
  run.put("ibs.txt", ibs);
  ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  const int status = stop_status([] {
    for (int day = 1; day <= 13; ++day) qlnk_karstel_step();
  });
  const std::string lst = run.get("karstel.lst");
  ASSERT_EQ(status, -1) << lst;
  auto count = [&](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t p = lst.find(text); p != std::string::npos; p = lst.find(text, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("SUBSIDENCE IN LAYER"), 2u) << lst;
  EXPECT_EQ(count("CRITICAL HEAD IN LAYER"), 3u) << lst;
  EXPECT_EQ(count("0FLAGS FOR PRINTING AND STORING SUBSIDENCE"), 5u);
  EXPECT_EQ(count("***WARNING*** TIME STEP     3 OF STRESS PERIOD     1 LIES BEYOND THE OUTPUT CONTROL OF THE IBS"),
            1u);
  EXPECT_EQ(count("***WARNING*** TIME STEP"), 1u);
}

// With SIP a string is re-solved in the first outer iteration of each step and then only while
// SIP's head change in its cell reaches SIP's closure.
TEST(InterbedRun, DelayBedFollowsOneDimensionalConsolidation) {
  for (const std::string solver : {"PCG", "SIP"}) {
    RunFolder run("sub_delay");
    if (solver == "SIP") {
      ASSERT_TRUE(run.replace_first("karstel.nam", "PCG   12  pcg.txt", "SIP   12  sip.txt"));
      run.put("sip.txt", "# strongly implicit procedure\n50 5\n1.0 1.0E-6 0 0.001 1\n");
    }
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
        const double M = kSubsidencePi * (2 * m + 1) / 2.0;
        u -= 2.0 / (M * M) * std::exp(-M * M * tv);
      }
      const double U = sb::DBCOMP(2, 1, 1) / limit;
      EXPECT_NEAR(U, u, 0.015) << solver << " day " << day;
      // The delay-bed budget: its boundary flow mirrors its storage change.
      EXPECT_NEAR(sb::DBBUD(1, 1), sb::DBCOMP(2, 1, 1) * 1e4, 1e-4 * sb::DBBUD(1, 1) + 1e-6);
      EXPECT_NEAR(sb::DBBUD(1, 2), -sb::DBBUD(1, 1), 1e-3 * std::fabs(sb::DBBUD(1, 1)) + 1e-6);
      EXPECT_NEAR(cumulative_discrepancy(), 0.0, 0.01) << solver << " day " << day;
    }
    EXPECT_NEAR(sb::DBCOMP(2, 1, 1), limit, 0.005 * limit);
    // Every node has come down to the boundary head.
    for (int n = 1; n <= sb::NDBNOD; ++n) EXPECT_NEAR(sb::HNODE(n), 90.0, 0.05) << n;
    // The period's last step prints the delay-bed budget table: cumulative storage change, boundary
    // flow, their sum and its percent, then the same for the step's rates, in fields of 15 columns.
    const std::string lst = run.get("karstel.lst");
    const std::string head = std::string(31, ' ') + "VOLUMETRIC BUDGET FOR SYSTEMS OF DELAY INTERBEDS\n" +
                             std::string(42, ' ') + "AT END OF TIME STEP400 IN STRESS PERIOD  1\n\n";
    const std::size_t at = lst.find(head);
    ASSERT_NE(at, std::string::npos) << lst;
    std::vector<std::string> lines;
    for (std::size_t p = at + head.size(), e = 0; lines.size() < 5; p = e + 1) {
      e = lst.find('\n', p);
      lines.push_back(lst.substr(p, e - p));
    }
    EXPECT_EQ(lines[0],
              "          |   C U M U L A T I V E   V O L U M E S   L**3           | R A T E S   F O R  T H I S"
              "  T I M E  S T E P   L**3/T  |");
    EXPECT_EQ(lines[3], "  --------|" + std::string(56, '-') + "|" + std::string(56, '-') + "|");
    const std::string& row = lines[4];
    ASSERT_EQ(row.size(), 7u + 8u * 15u) << row;
    EXPECT_EQ(row.substr(0, 7), "      1");
    auto field = [&](int f) {
      return std::strtod(row.substr(7 + 15 * static_cast<std::size_t>(f), 15).c_str(), nullptr);
    };
    EXPECT_NEAR(field(0), sb::DBBUD(1, 1), 1e-4 * sb::DBBUD(1, 1));
    EXPECT_NEAR(field(1), sb::DBBUD(1, 2), 1e-4 * sb::DBBUD(1, 1));
    EXPECT_NEAR(field(4), sb::DBBUD(1, 3), 1e-4 * std::fabs(sb::DBBUD(1, 3)) + 1e-9);
    EXPECT_NEAR(field(3), 0.0, 0.01);  // cumulative percent discrepancy
    // One system: no totals line.
    EXPECT_EQ(lst.find(" TOTALS:"), std::string::npos);
  }
}

TEST(InterbedRun, RestartRecordsHoldTheFinalNodeHeads) {
  namespace sb = sub_interbed_data;
  std::vector<float> heads, pcs;
  std::string bytes;
  {
    RunFolder run("sub_delay");
    ASSERT_TRUE(run.replace_first("dis.txt", "20.0 400 1.0 TR", "1.0 20 1.0 TR"));
    qlnk_karstel_setup();
    qlnk_karstel_step();
    heads.assign(sb::HNODE.begin(), sb::HNODE.end());
    pcs.assign(sb::HPCNOD.begin(), sb::HPCNOD.end());
    // Written when the watershed run ends, and not again by the end of the groundwater run.
    karstel_final_outputs();
    EXPECT_EQ(run.get("restart.bin").size(), 4u + 2u * 20u * 4u);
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
    ASSERT_TRUE(again.replace_first("karstel.nam", "DATA(BINARY)  40  restart.bin  REPLACE", "DATA(BINARY)  41  old.bin  OLD"));
    ASSERT_TRUE(again.replace_first("sub.txt", "0 0 0 1 1 20 0.0 0.0 0 40 0", "0 0 0 1 1 20 0.0 0.0 0 0 41"));
    ASSERT_TRUE(again.replace_first("sub.txt", "CONSTANT 100.0\nCONSTANT 0.0\n", ""));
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
  ASSERT_TRUE(run.replace_first("karstel.nam", "IBS   19  ibs.txt", "SWT   19  swt.txt"));
  ASSERT_TRUE(run.replace_first("wel.txt", "1 1 1 -1.0\n1 1 2 -1.0", "1 1 1 -10.0\n1 1 2 -10.0"));
  ASSERT_TRUE(run.replace_first("dis.txt", "10.0 10 1.0 TR", "10.0 100 1.0 TR"));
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

// A steady first period: no interbed terms and no compaction in it, its budget entries with zero
// rates; at the start of period 2 the interbeds take their state from the steady heads of the
// active cells (the fixed-head cell keeps its own).
TEST(InterbedRun, SteadyFirstPeriodHandsItsHeadsToTheInterbeds) {
  for (const std::string pkg : {"IBS", "SUB", "SWT"}) {
    RunFolder run("sub_delay");
    ASSERT_TRUE(run.replace_first("bas.txt", "CONSTANT 90.0", "INTERNAL 1.0 (FREE) 0\n90.0 100.0"));
    ASSERT_TRUE(run.replace_first("dis.txt", "1 1 2 1 4 2", "1 1 2 2 4 2"));
    ASSERT_TRUE(run.replace_first("dis.txt", "20.0 400 1.0 TR", "1.0 1 1.0 SS\n2.0 2 1.0 TR"));
    if (pkg == "IBS") {
      ASSERT_TRUE(run.replace_first("karstel.nam", "SUB   19  sub.txt", "IBS   19  ibs.txt"));
      run.put("ibs.txt", "         0         0\n 1\nCONSTANT 98.0\nCONSTANT 1.0E-4\nCONSTANT 1.0E-3\nCONSTANT 0.0\n");
    } else if (pkg == "SWT") {
      ASSERT_TRUE(run.replace_first("karstel.nam", "SUB   19  sub.txt", "SWT   19  swt.txt"));
      run.put("swt.txt",
              "0 0 1 0 0 0 0\n1\n0 0 0 0 0 0 0 0 0 0\nCONSTANT 200.0\nCONSTANT 1.7\nCONSTANT 2.0\nCONSTANT 5.0\n"
              "CONSTANT 0.01\nCONSTANT 0.1\nCONSTANT 0.5\nCONSTANT 0.0\nCONSTANT 0.0\n");
    }
    ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
    namespace ib = ibs_interbed_data;
    namespace sb = sub_interbed_data;
    namespace sw = swt_interbed_data;
    if (pkg == "SWT") {
      // The stresses wait for the steady heads.
      EXPECT_EQ(sw::INITDONE, 0);
      EXPECT_EQ(sw::EFFOLD(2, 1, 1), 0.0f);
    }
    qlnk_karstel_step();
    EXPECT_NEAR(gb::HNEW(2, 1, 1), 90.0, 1e-3) << pkg;
    const std::string term = pkg == "SUB" ? "DELAY IB STORAGE" : "INTERBED STORAGE";
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(budget(term, row), 0.0) << pkg << " row " << row;
    if (pkg == "IBS") {
      EXPECT_EQ(ib::HPCIB(2, 1, 1), 98.0f);
      EXPECT_EQ(ib::COMPIB(2, 1, 1), 0.0f);
    } else if (pkg == "SUB") {
      EXPECT_EQ(sb::HNODE(1), 100.0f);
      EXPECT_EQ(sb::DBCOMP(2, 1, 1), 0.0f);
    }
    qlnk_karstel_step();
    if (pkg == "IBS") {
      EXPECT_NEAR(ib::HPCIB(2, 1, 1), 90.0f, 1e-3f);
      EXPECT_EQ(ib::HPCIB(1, 1, 1), 98.0f);  // fixed head
      EXPECT_NEAR(ib::COMPIB(2, 1, 1), 0.0f, 1e-7f);
    } else if (pkg == "SUB") {
      for (int n = 1; n <= sb::NDBNOD; ++n) EXPECT_NEAR(sb::HNODE(n), 90.0f, 1e-3f) << n;
      EXPECT_NEAR(sb::DBCOMP(2, 1, 1), 0.0f, 1e-5f);
    } else {
      EXPECT_EQ(sw::INITDONE, 1);
      EXPECT_NEAR(sw::EFFINIT(2, 1, 1), 220.0f - 90.0f, 1e-3f);
      EXPECT_NEAR(sw::PCSTRS(2, 1, 1), 130.0f, 1e-3f);
      EXPECT_NEAR(sw::COMPSYS(2, 1, 1), 0.0f, 1e-6f);
    }
  }
}
