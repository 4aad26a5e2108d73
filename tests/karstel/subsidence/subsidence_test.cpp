// The interbed packages piece by piece: the compaction of one cell from its head change by hand
// (IBS and SUB no-delay interbeds, above, at, across and below the critical head, and rising), the
// delay-bed string's equations and tridiagonal solve against a dense solve, the node spacing, the
// SWT stresses and storage conversion by hand, the void-ratio invariant, the output-control ranges,
// the general real field of the tables, listing lines, and each refusal with its listing lines,
// its console line and a non-zero status.
#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/subsidence/gwf2ibs7.h"
#include "karstel/subsidence/gwf2sub7.h"
#include "karstel/subsidence/gwf2swt7.h"
#include "karstel/subsidence/interbed_shared.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace bt = karstel_budget_table;
namespace ib = ibs_interbed_data;
namespace sb = sub_interbed_data;
namespace sw = swt_interbed_data;

// One cell of 1e4 m2 (the fixture's first) with elastic capacity 1 and inelastic capacity 10 m3 per m of head.
TEST(InterbedCompaction, OneCellByHandForIbsAndSubNoDelay) {
  struct Case {
    const char* what;
    float hc, hold;
    double hnew;
    double volume;  // released during the step (positive: compaction)
    float hc_after;
  };
  const std::vector<Case> cases = {
      {"above", 98.0f, 100.0f, 99.0, 1.0, 98.0f},        {"down to it", 98.0f, 99.0f, 98.0, 1.0, 98.0f},
      {"across", 98.0f, 99.0f, 97.0, 1.0 + 10.0, 97.0f}, {"below", 97.0f, 97.0f, 96.0, 10.0, 96.0f},
      {"rising", 97.0f, 97.0f, 98.0, -1.0, 97.0f},
  };
  for (const std::string pkg : {"IBS", "SUB"}) {
    RunFolder run("sub_cell");
    if (pkg == "SUB") {
      ASSERT_TRUE(run.replace_first("karstel.nam", "IBS   19  ibs.txt", "SUB   19  sub.txt"));
    }
    qlnk_karstel_setup();
    gb::IBOUND(2, 1, 1) = 0;  // the second cell of the fixture takes no part
    gb::DELT = 2.0f;
    for (const Case& c : cases) {
      float& hc = pkg == "IBS" ? ib::HPCIB(1, 1, 1) : sb::HPCND(1, 1, 1);
      float& comp = pkg == "IBS" ? ib::COMPIB(1, 1, 1) : sb::NDCOMP(1, 1, 1);
      hc = c.hc;
      comp = 0.0f;
      gb::HPREV(1, 1, 1) = c.hold;
      gb::HNEW(1, 1, 1) = c.hnew;
      // Formulate: the release into the cell at the new head, HCOF h - RHS.
      gb::HCOEF(1, 1, 1) = 0.0;
      gb::RHSIDE(1, 1, 1) = 0.0;
      if (pkg == "IBS") {
        GWF2IBS7FORMULATE(1, 1);
      } else {
        GWF2SUB7FORMULATE(1, 1, 0, 1);
      }
      const double rate = gb::HCOEF(1, 1, 1) * c.hnew - gb::RHSIDE(1, 1, 1);
      // At the critical head itself the formulate is elastic; the budget agrees.
      EXPECT_NEAR(rate, c.volume / 2.0, 1e-4) << pkg << " " << c.what;
      bt::NBUDNEXT = 1;
      if (pkg == "IBS") {
        GWF2IBS7BUDGET(1, 1, 1);
      } else {
        GWF2SUB7BUDGET(1, 1, 1);
      }
      EXPECT_NEAR(comp, c.volume / 1e4, 1e-9) << pkg << " " << c.what;
      EXPECT_EQ(hc, c.hc_after) << pkg << " " << c.what;
      EXPECT_NEAR(bt::BUDVAL(3, 1), c.volume > 0 ? c.volume / 2.0 : 0.0, 1e-4) << pkg << " " << c.what;
      EXPECT_NEAR(bt::BUDVAL(4, 1), c.volume < 0 ? -c.volume / 2.0 : 0.0, 1e-4) << pkg << " " << c.what;
    }
    // An inactive cell gets no terms and keeps its state.
    gb::IBOUND(1, 1, 1) = 0;
    gb::HNEW(1, 1, 1) = -999.0;
    gb::HCOEF(1, 1, 1) = 0.0;
    if (pkg == "IBS") {
      GWF2IBS7FORMULATE(1, 1);
      GWF2IBS7BUDGET(1, 1, 1);
    } else {
      GWF2SUB7FORMULATE(1, 1, 0, 1);
      GWF2SUB7BUDGET(1, 1, 1);
    }
    EXPECT_EQ(gb::HCOEF(1, 1, 1), 0.0);
    EXPECT_EQ(pkg == "IBS" ? ib::HPCIB(1, 1, 1) : sb::HPCND(1, 1, 1), 97.0f) << pkg;
  }
}

// The two storage terms of the right-hand side are formed in single precision and subtracted in
// double precision: next to a start-of-step term of 2^24 a critical-head term of 3 keeps its last
// unit, which a single-precision sum of the two would round away.
TEST(InterbedCompaction, StorageTermsAreSubtractedInDoublePrecision) {
  for (const std::string pkg : {"IBS", "SUB"}) {
    RunFolder run("sub_cell");
    if (pkg == "SUB") {
      ASSERT_TRUE(run.replace_first("karstel.nam", "IBS   19  ibs.txt", "SUB   19  sub.txt"));
    }
    qlnk_karstel_setup();
    gb::DELT = 1.0f;
    // Elastic capacity 1, inelastic 2; the head lies below the critical head of 3.
    (pkg == "IBS" ? ib::SIBELA(1, 1, 1) : sb::SNDELA(1, 1, 1)) = 1.0f;
    (pkg == "IBS" ? ib::SIBINL(1, 1, 1) : sb::SNDINL(1, 1, 1)) = 2.0f;
    (pkg == "IBS" ? ib::HPCIB(1, 1, 1) : sb::HPCND(1, 1, 1)) = 3.0f;
    gb::HPREV(1, 1, 1) = 16777216.0f;
    gb::HNEW(1, 1, 1) = 2.0;
    gb::HCOEF(1, 1, 1) = 0.0;
    gb::RHSIDE(1, 1, 1) = 0.0;
    if (pkg == "IBS") {
      GWF2IBS7FORMULATE(1, 1);
    } else {
      GWF2SUB7FORMULATE(1, 1, 0, 1);
    }
    EXPECT_EQ(gb::RHSIDE(1, 1, 1), -16777216.0 - 3.0) << pkg;
    EXPECT_EQ(gb::HCOEF(1, 1, 1), -2.0) << pkg;
  }
}

TEST(InterbedDelayString, TridiagonalSolveMatchesADenseSolve) {
  RunFolder run;
  const int NN = 6;
  sb::NN = NN;
  sb::HNODE.allocate(1, NN + 2, 0.0f);
  sb::HNODEO.allocate(1, NN + 2, 0.0f);
  sb::HPCNOD.allocate(1, NN + 2, 0.0f);
  sb::DBDIAG.allocate(1, NN, 0.0f);
  sb::DBOFFD.allocate(1, NN, 0.0f);
  sb::DBRHS.allocate(1, NN, 0.0f);
  // The string starts at entry 3; its nodes lie partly below their preconsolidation heads.
  const float H[NN] = {95.0f, 96.0f, 97.5f, 98.0f, 99.0f, 99.5f};
  for (int i = 0; i < NN; ++i) {
    sb::HNODE(3 + i) = H[i];
    sb::HNODEO(3 + i) = H[i] + 0.5f;
    sb::HPCNOD(3 + i) = 97.0f;
  }
  const float HB = 90.0f, C = 0.4f, A = 0.25f, SE = 1e-3f, SV = 2e-2f;
  SGWF2SUB7DBEQNS(HB, C, A, SE, SV, NN, 3);
  // Node 1 couples to the boundary half a spacing away (-3c), the mid-plane node counts half.
  EXPECT_FLOAT_EQ(sb::DBDIAG(1), -3.0f * C - A * SV);
  EXPECT_FLOAT_EQ(sb::DBDIAG(NN), -C - 0.5f * A * SE);
  std::vector<double> d(NN), o(NN), r(NN);
  for (int i = 0; i < NN; ++i) {
    d[i] = sb::DBDIAG(i + 1);
    o[i] = sb::DBOFFD(i + 1);
    r[i] = sb::DBRHS(i + 1);
  }
  // Dense Gaussian elimination with partial pivoting on the same matrix.
  std::vector<std::vector<double>> m(NN, std::vector<double>(NN + 1, 0.0));
  for (int i = 0; i < NN; ++i) {
    m[i][i] = d[i];
    if (i + 1 < NN) m[i][i + 1] = m[i + 1][i] = o[i];
    m[i][NN] = r[i];
  }
  for (int k = 0; k < NN; ++k) {
    int p = k;
    for (int i = k + 1; i < NN; ++i)
      if (std::fabs(m[i][k]) > std::fabs(m[p][k])) p = i;
    std::swap(m[k], m[p]);
    for (int i = k + 1; i < NN; ++i) {
      const double f = m[i][k] / m[k][k];
      for (int j = k; j <= NN; ++j) m[i][j] -= f * m[k][j];
    }
  }
  std::vector<double> x(NN);
  for (int i = NN - 1; i >= 0; --i) {
    double s = m[i][NN];
    for (int j = i + 1; j < NN; ++j) s -= m[i][j] * x[j];
    x[i] = s / m[i][i];
  }
  SGWF2SUB7DBSOLVE(NN);
  for (int i = 0; i < NN; ++i) EXPECT_NEAR(sb::DBRHS(i + 1), x[i], 1e-4 * (1.0 + std::fabs(x[i]))) << i;
  // The corrected heads satisfy the discrete diffusion equation of every node.
  std::vector<double> h(NN);
  for (int i = 0; i < NN; ++i) h[i] = H[i] + x[i];
  for (int i = 0; i < NN; ++i) {
    const double S = H[i] < 97.0f ? SV : SE;
    const double store = A * (S * (h[i] - 97.0) + SE * (97.0 - (H[i] + 0.5)));
    double flow = 0.0;
    if (i == 0) {
      flow = 2.0 * C * (HB - h[0]) + C * (h[1] - h[0]);
    } else if (i < NN - 1) {
      flow = C * (h[i - 1] - 2.0 * h[i] + h[i + 1]);
    } else {
      flow = C * (h[i - 1] - h[i]);
    }
    EXPECT_NEAR(flow, i == NN - 1 ? 0.5 * store : store, 1e-3) << i;
  }
}

TEST(InterbedDelayString, NodeSpacingFromTheBedThickness) {
  {
    RunFolder run("sub_delay");
    qlnk_karstel_setup();
    // A bed 2 m thick on 20 nodes: 2 x 0.5 / 19.5; 20 nodes for the one delay cell.
    EXPECT_FLOAT_EQ(sb::DZ(2, 1, 1), 2.0f * 0.5f / 19.5f);
    EXPECT_EQ(sb::NDBNOD, 20);
    EXPECT_FLOAT_EQ(sb::DBRELX, 1.0f);  // 0 on input means 1
  }
  // NN = 2 and a thickness of 3 give a spacing of 1.
  RunFolder two("sub_delay");
  ASSERT_TRUE(two.replace_first("sub.txt", "0 0 0 1 1 20 0.0 0.0 0 40 0", "0 0 0 1 1 2 0.0 0.0 0 40 0"));
  ASSERT_TRUE(two.replace_first("sub.txt", "CONSTANT 2.0", "CONSTANT 3.0"));
  qlnk_karstel_setup();
  EXPECT_FLOAT_EQ(sb::DZ(2, 1, 1), 1.0f);
  EXPECT_EQ(sb::NDBNOD, 2);
}

TEST(SwtStresses, CentreGeostaticAndEffectiveStressByHand) {
  RunFolder run;
  ASSERT_EQ(plat::open_unit(7, "karstel.lst", plat::output_options()), 0);
  gb::ILISTUNIT = 7;
  gb::NCOL = gb::NROW = gb::NLAY = 1;
  gb::IBOUND.allocate(1, 1, 1, 1, 1, 1, 1);
  gb::HNEW.allocate(1, 1, 1, 1, 1, 1, 0.0);
  gb::BOTELEV.allocate(1, 1, 1, 1, 0, 1, 0.0f);
  gb::BOTELEV(1, 1, 0) = 10.0f;
  sw::ZCNTR.allocate(1, 1, 1, 1, 1, 1, 0.0f);
  sw::EFFSTR.allocate(1, 1, 1, 1, 1, 1, 0.0f);
  sw::GEOSTR.allocate(1, 1, 1, 1, 0, 1, 0.0f);
  sw::GEOSTR(1, 1, 0) = 5.0f;
  sw::SGMOIST.allocate(1, 1, 1, 1, 1.7f);
  sw::SGSAT.allocate(1, 1, 1, 1, 2.0f);
  struct Case {
    const char* what;
    int ibound;
    double h;
    float centre, geo, eff;
  };
  const std::vector<Case> cases = {
      {"water table inside", 1, 4.0, 2.0f, (6.0f * 1.7f + 5.0f) + 4.0f * 2.0f, 19.2f},
      {"head at the top", 1, 10.0, 5.0f, 25.0f, 15.0f},
      {"head at the bottom", 1, 0.0, 5.0f, 22.0f, 22.0f},
      {"fixed head inside", -1, 4.0, 2.0f, 23.2f, 19.2f},
      {"no flow", 0, 4.0, 5.0f, 22.0f, 0.0f},
  };
  for (const Case& c : cases) {
    gb::IBOUND(1, 1, 1) = c.ibound;
    gb::HNEW(1, 1, 1) = c.h;
    SGWF2SWT7CENTERELEV();
    SGWF2SWT7GEOSTRESS();
    SGWF2SWT7EFFSTRESS();
    EXPECT_FLOAT_EQ(sw::ZCNTR(1, 1, 1), c.centre) << c.what;
    EXPECT_FLOAT_EQ(sw::GEOSTR(1, 1, 1), c.geo) << c.what;
    EXPECT_NEAR(sw::EFFSTR(1, 1, 1), c.eff, 1e-5) << c.what;
    EXPECT_EQ(sw::GEOSTR(1, 1, 0), 5.0f) << c.what;
  }
  // A head above the geostatic stress plus the bottom stops, naming the cell.
  gb::IBOUND(1, 1, 1) = 1;
  gb::HNEW(1, 1, 1) = 30.0;
  SGWF2SWT7GEOSTRESS();
  EXPECT_EQ(stop_status([] { SGWF2SWT7EFFSTRESS(); }), 1);
  plat::close_unit(7);
  EXPECT_TRUE(has_lines(run.get("karstel.lst"),
                        {" NEGATIVE EFFECTIVE STRESS VALUE AT (ROW,COL,LAY):    1    1    1", "   ABORTING..."}));
}

TEST(SwtStorage, SpecificStorageConvertsToTheCompressionIndex) {
  RunFolder run("sub_cell");
  ASSERT_TRUE(run.replace_first("karstel.nam", "IBS   19  ibs.txt", "SWT   19  swt.txt"));
  // Specific storages read (ISSTOCI 1) and the equivalent indices printed.
  ASSERT_TRUE(run.replace_first("swt.txt", "0 0 1 0 0 0 0\n1\n0 0 0 0 0 0 0 0 0 0", "0 0 1 0 0 0 1\n1\n0 0 0 0 0 0 0 0 1 0"));
  ASSERT_TRUE(run.replace_first("swt.txt", "CONSTANT 0.01\nCONSTANT 0.1", "CONSTANT 1.0E-5\nCONSTANT 2.0E-4"));
  qlnk_karstel_setup();
  // Sske = 0.4342942 Cr / ((1 + e) s'c): with e = 0.5 and s'c = 115, Cr = Sske 1.5 x 115 / 0.4342942.
  const double area = 1e4, sc = 115.0;
  EXPECT_NEAR(sw::CRTERM(1, 1, 1), 1e-5 * area * 1.5 * sc, 1e-6 * sw::CRTERM(1, 1, 1));
  EXPECT_NEAR(sw::CCTERM(1, 1, 1), 2e-4 * area * 1.5 * sc, 1e-6 * sw::CCTERM(1, 1, 1));
  const double cr = 1e-5 * 1.5 * sc / 0.4342942;
  EXPECT_NEAR(sw::CRTERM(1, 1, 1) / (0.4342942 * area), cr, 1e-6 * cr);
  const std::string lst = run.get("karstel.lst");
  EXPECT_NE(lst.find("   EQUIVALENT Cr"), std::string::npos);
  EXPECT_NE(lst.find(" The following array is for system   1 of compressible interbeds:"), std::string::npos);
}

TEST(SwtStorage, VoidRatioVariesWhileTheSolidsStay) {
  RunFolder run("sub_cell");
  ASSERT_TRUE(run.replace_first("karstel.nam", "IBS   19  ibs.txt", "SWT   19  swt.txt"));
  ASSERT_TRUE(run.replace_first("swt.txt", "0 0 1 0 0 0 0", "0 0 1 0 1 0 0"));
  ASSERT_TRUE(run.replace_first("wel.txt", "1 1 1 -1.0\n1 1 2 -1.0", "1 1 1 -10.0\n1 1 2 -10.0"));
  qlnk_karstel_setup();
  for (int day = 1; day <= 10; ++day) {
    qlnk_karstel_step();
    // Thickness of the solids b / (1 + e) is that of the start; the bed thins by its compaction.
    EXPECT_NEAR(sw::THKSYS(1, 1, 1) / (1.0 + sw::VOIDR(1, 1, 1)), 5.0 / 1.5, 1e-5) << day;
    EXPECT_NEAR(sw::THKSYS(1, 1, 1) + sw::COMPSYS(1, 1, 1), 5.0, 1e-5) << day;
  }
  EXPECT_GT(sw::COMPSYS(1, 1, 1), 0.005f);
}

TEST(InterbedOutputControl, RangesAreClampedAndNegativeFlagsKeep) {
  RunFolder run;
  gb::NPER = 3;
  gb::NTSTEPS.allocate(1, 3, 0);
  gb::NTSTEPS(1) = 3;
  gb::NTSTEPS(2) = 2;
  gb::NTSTEPS(3) = 2;
  plat::Array1<int> off(1, 3, 0);
  off(2) = 3;
  off(3) = 5;
  plat::Array2<int> f(1, 2, 1, 7, 0);
  const int set[2] = {1, 1}, keep_clear[2] = {-1, 0};
  // Periods 0..99 clamp to 1..3; step 1 of each.
  interbed_apply_oc(f, 2, 0, 99, 1, 1, set, off);
  // First period above the last: lowered to it (period 1 only); steps 2..9 clamp to 2..3.
  interbed_apply_oc(f, 2, 3, 1, 2, 9, set, off);
  // A later record: -1 keeps the first flag, 0 clears the second, for period 3, step 1.
  interbed_apply_oc(f, 2, 3, 3, 1, 1, keep_clear, off);
  const int want1[7] = {1, 1, 1, 1, 0, 1, 0};
  const int want2[7] = {1, 1, 1, 1, 0, 0, 0};
  for (int n = 1; n <= 7; ++n) {
    EXPECT_EQ(f(1, n), want1[n - 1]) << n;
    EXPECT_EQ(f(2, n), want2[n - 1]) << n;
  }
  // Steps beyond the table (a coupled run past its periods or steps) have no flags: one warning.
  ASSERT_EQ(plat::open_unit(7, "karstel.lst", plat::output_options()), 0);
  gb::ILISTUNIT = 7;
  int warned = 0;
  EXPECT_EQ(interbed_step_column(2, 2, off, 7, "SUB", warned), 5);
  EXPECT_EQ(interbed_step_column(2, 3, off, 7, "SUB", warned), 0);
  EXPECT_EQ(interbed_step_column(4, 1, off, 7, "SUB", warned), 0);
  plat::close_unit(7);
  const std::string lst = run.get("karstel.lst");
  EXPECT_EQ(lst.find("***WARNING*** TIME STEP     3 OF STRESS PERIOD     2 LIES BEYOND THE OUTPUT CONTROL OF THE SUB"),
            lst.rfind("***WARNING***"));
}

TEST(InterbedTables, GeneralRealFieldOfFifteenColumns) {
  struct Case {
    float v;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0.0f, "     0.0000    "},     {1.5f, "     1.5000    "}, {-3.25f, "    -3.2500    "},
      {12345.6f, "     12346.    "}, {0.1f, "    0.10000    "}, {123456.0f, "    0.12346E+06"},
      {0.05f, "    0.50000E-01"},
  };
  for (const Case& c : cases) EXPECT_EQ(interbed_g15(c.v), c.text) << c.v;
}

TEST(InterbedListing, SubEchoesItsSetUp) {
  RunFolder run("sub_delay");
  qlnk_karstel_setup();
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(
      has_lines(lst, {"", "SUB7 -- SUBSIDENCE PACKAGE, VERSION 7, 03/31/2006 INPUT READ FROM UNIT 19",
                      " # one delay system in layer 1: a bed 2 m thick with Kv 2e-4 m/d and Ss 1e-3 /m, elastic "
                      "throughout",
                      "", "         NUMBER OF SYSTEMS OF NO-DELAYED INTERBEDS:  0",
                      "              NUMBER OF SYSTEMS OF DELAY INTERBEDS:  1",
                      "                          NUMBER OF MATERIAL ZONES:  1",
                      "                    NUMBER OF NODES IN EACH STRING: 20",
                      " RESTART INFORMATION WILL BE SAVED ON UNIT    40 FOR DELAY INTERBEDS",
                      " RESTART INFORMATION WILL NOT BE READ FOR DELAY INTERBEDS"}))
      << lst;
  EXPECT_TRUE(
      has_lines(lst, {" MATERIAL PROPERTIES OF INTERBEDS WITH DELAY PROPERTIES", "",
                      "   ZONE        HYDRAULIC           ELASTIC            INELASTIC",
                      "  NUMBER      CONDUCTIVITY     SPECIFIC STORAGE    SPECIFIC STORAGE", " " + std::string(69, '-'),
                      "    1        0.20000E-03         0.10000E-02         0.10000E-01"}))
      << lst;
  EXPECT_TRUE(has_lines(lst, {"", " MODEL LAYER ASSIGNMENTS FOR EACH OF  1 DELAY SYSTEMS OF INTERBEDS:", "    1"}));
}

// Input that the packages refuse: the listing lines, one console line naming the input file and
// the listing, and a non-zero status.
TEST(InterbedRefusals, EachStopsWithItsMessage) {
  struct Case {
    const char* what;
    const char* pkg;  // name-file line replacing the IBS line, or empty
    const char* file;
    const char* from;
    const char* to;
    const char* listing;
  };
  const std::vector<Case> cases = {
      {"IBS with SUB", "IBS   19  ibs.txt\nSUB   21  sub.txt", "", "", "",
       "0***ERROR*** THE IBS AND SUB PACKAGE SHOULD NOT BOTH BE USED IN "},
      {"IBS steady period 2", "", "dis.txt", "1 1 2 1 4 2\n0\n", "1 1 2 2 4 2\n0\n",
       " INTERBED STORAGE INAPPROPRIATE FOR A STEADY-STATE\n STRESS PERIOD AFTER PERIOD 1 -- SIMULATION STOPPING."},
      {"SUB steady period 2", "SUB   19  sub.txt", "dis.txt", "1 1 2 1 4 2\n0\n", "1 1 2 2 4 2\n0\n",
       " SUBSIDENCE CANNOT BE USED IN SIMULATIONS IN WHICH STRESS PERIODS OTHER THAN THE"},
      {"SWT steady period 2", "SWT   19  swt.txt", "dis.txt", "1 1 2 1 4 2\n0\n", "1 1 2 2 4 2\n0\n",
       " SUBSIDENCE CANNOT BE USED IN SIMULATIONS IN WHICH STRESS PERIODS OTHER THAN THE"},
      {"SUB without systems", "SUB   19  sub.txt", "sub.txt", "0 0 1 0", "0 0 0 0",
       " NO LAYERS WITH INTERBED STORAGE OF EITHER TYPE WERE SPECIFIED IN INPUT."},
      {"SUB layer outside", "SUB   19  sub.txt", "sub.txt", "0.0 0 0 0\n1\n", "0.0 0 0 0\n2\n",
       " IMPROPER LAYER ASSIGNMENT FOR NO-DELAY SYSTEM OF INTERBEDS."},
      {"SUB one node", "SUB   19  sub.txt", "sub.txt", "0 0 1 0 0 0", "0 0 1 1 1 1",
       "  STOPPING-- Number of nodes in strings for delay beds (NN) should be at least 2."},
      {"SWT without systems", "SWT   19  swt.txt", "swt.txt", "0 0 1 0 0 0 0", "0 0 0 0 0 0 0",
       " NO LAYERS WITH INTERBED STORAGE WERE SPECIFIED IN INPUT."},
      {"SWT layer outside", "SWT   19  swt.txt", "swt.txt", "0 0 0 0\n1\n", "0 0 0 0\n3\n",
       " IMPROPER LAYER ASSIGNMENT FOR SUB-WT SYSTEM OF INTERBEDS."},
      {"SWT negative effective stress", "SWT   19  swt.txt", "swt.txt", "CONSTANT 200.0", "CONSTANT 0.0",
       " NEGATIVE EFFECTIVE STRESS VALUE AT (ROW,COL,LAY):    1    1    1"},
      {"SWT void ratio -1", "SWT   19  swt.txt", "swt.txt", "CONSTANT 0.5", "CONSTANT -1.0",
       " SUB-WT SYSTEM   1: 1 + VOID RATIO IS 0 OR LESS AT (ROW,COL,LAY):    1    1    1"},
  };
  for (const Case& c : cases) {
    RunFolder run("sub_cell");
    if (*c.pkg != '\0') {
      ASSERT_TRUE(run.replace_first("karstel.nam", "IBS   19  ibs.txt", c.pkg));
    }
    if (*c.file != '\0') {
      ASSERT_TRUE(run.replace_first(c.file, c.from, c.to));
    }
    if (std::string(c.what).find("steady") != std::string::npos) {
      ASSERT_TRUE(run.replace_first("dis.txt", "10.0 10 1.0 TR", "10.0 10 1.0 TR\n1.0 1 1.0 SS"));
    }
    ::testing::internal::CaptureStdout();
    const int status = stop_status([] { qlnk_karstel_setup(); });
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1) << c.what;
    const std::string lst = run.get("karstel.lst");
    EXPECT_NE(lst.find(c.listing), std::string::npos) << c.what << "\n" << lst;
    EXPECT_NE(console.find("PACKAGE READING \""), std::string::npos) << c.what << "\n" << console;
    EXPECT_NE(console.find("SEE THE LISTING FILE \"karstel.lst\""), std::string::npos) << c.what << "\n" << console;
  }
}

// A count of interbed systems whose per-system grids hold more values than the grid allows
// (ten per cell, at least a million) stops before anything is sized from it, naming the file and
// line. The test grid has one row of two columns.
TEST(InterbedRefusals, SystemCountsTooLargeToHold) {
  struct Case {
    const char* pkg;
    const char* file;
    const char* from;
    const char* to;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"SUB   19  sub.txt", "sub.txt", "0 0 1 0", "0 0 2000000000 0",
       "ARRAY OF 2000000000 SYSTEMS OF NO-DELAY INTERBEDS OF 4000000000 VALUES IS TOO LARGE FOR A GRID OF 2 CELLS "
       "(AT MOST 1000000 VALUES)"},
      {"SUB   19  sub.txt", "sub.txt", "0 0 1 0", "0 0 1 2000000000",
       "ARRAY OF 2000000000 SYSTEMS OF DELAY INTERBEDS OF 4000000000 VALUES IS TOO LARGE"},
      {"SWT   19  swt.txt", "swt.txt", "0 0 1 0 0 0 0", "0 0 2000000000 0 0 0 0",
       "ARRAY OF 2000000000 SYSTEMS OF INTERBEDS OF 4000000000 VALUES IS TOO LARGE"},
      {"SUB   19  sub.txt", "sub.txt", "0 0 1 0", "0 0 500001 0",
       "ARRAY OF 500001 SYSTEMS OF NO-DELAY INTERBEDS OF 1000002 VALUES IS TOO LARGE"},
      {"SUB   19  sub.txt", "sub.txt", "0 0 1 0", "0 0 1 50000000",
       "ARRAY OF 50000000 SYSTEMS OF DELAY INTERBEDS OF 100000000 VALUES IS TOO LARGE"},
      {"SWT   19  swt.txt", "swt.txt", "0 0 1 0 0 0 0", "0 0 500001 0 0 0 0",
       "ARRAY OF 500001 SYSTEMS OF INTERBEDS OF 1000002 VALUES IS TOO LARGE"},
      {"SUB   19  sub.txt", "sub.txt", "0 0 1 0 0 0", "0 0 0 1 1000001 2",
       "MATERIAL ZONE TABLE OF 1000001 ROWS IS TOO LARGE FOR A GRID OF 2 CELLS (AT MOST 1000000 ROWS)"},
  };
  for (const Case& c : cases) {
    RunFolder run("sub_cell");
    ASSERT_TRUE(run.replace_first("karstel.nam", "IBS   19  ibs.txt", c.pkg));
    ASSERT_TRUE(run.replace_first(c.file, c.from, c.to));
    ::testing::internal::CaptureStdout();
    const int status = stop_status([] { qlnk_karstel_setup(); });
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1) << c.text;
    EXPECT_NE(console.find(c.text), std::string::npos) << console;
    EXPECT_NE(console.find(std::string("IN FILE \"") + c.file + "\""), std::string::npos) << console;
    EXPECT_NE(run.get("karstel.lst").find(c.text), std::string::npos) << c.text;
  }
}

// Systems whose grids hold exactly the limit, and a zone table of as many rows, pass the check:
// the set-up goes on to read the systems' layers (here given for one system of the other kind, so
// it stops at that record instead).
TEST(InterbedRefusals, SystemCountsAtTheLimitPassTheCheck) {
  const std::vector<std::array<const char*, 4>> cases = {
      {"SUB   19  sub.txt", "sub.txt", "0 0 1 0", "0 0 500000 0"},
      {"SWT   19  swt.txt", "swt.txt", "0 0 1 0 0 0 0", "0 0 500000 0 0 0 0"},
      {"SUB   19  sub.txt", "sub.txt", "0 0 1 0 0 0", "0 0 0 1 1000000 2"},
  };
  for (const auto& c : cases) {
    RunFolder run("sub_cell");
    ASSERT_TRUE(run.replace_first("karstel.nam", "IBS   19  ibs.txt", c[0]));
    ASSERT_TRUE(run.replace_first(c[1], c[2], c[3]));
    ::testing::internal::CaptureStdout();
    const int status = stop_status([] { qlnk_karstel_setup(); });
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1) << c[3];
    EXPECT_EQ(console.find("TOO LARGE"), std::string::npos) << console;
    EXPECT_NE(run.get("karstel.lst").find("SYSTEMS OF INTERBEDS"), std::string::npos) << c[3];
  }
}

// A delay cell's material zone must be a zone of the table with a positive vertical conductivity
// and storages that are not negative.
TEST(InterbedRefusals, DelayCellZones) {
  struct Case {
    const char* from;
    const char* to;
    const char* listing;
  };
  const std::vector<Case> cases = {
      {"CONSTANT 1\n", "CONSTANT 2\n", "MATERIAL ZONE     2 IS NOT A ZONE OF THE MATERIAL TABLE"},
      {"2.0E-4 1.0E-3", "0.0 1.0E-3", "HAS A VERTICAL HYDRAULIC CONDUCTIVITY OF 0 OR LESS"},
      {"1.0E-3 1.0E-2", "1.0E-3 -1.0E-2", "HAS A NEGATIVE SPECIFIC STORAGE"},
  };
  for (const Case& c : cases) {
    RunFolder run("sub_delay");
    ASSERT_TRUE(run.replace_first("sub.txt", c.from, c.to));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(stop_status([] { qlnk_karstel_setup(); }), 1) << c.from;
    ::testing::internal::GetCapturedStdout();
    const std::string lst = run.get("karstel.lst");
    EXPECT_NE(lst.find(" DELAY SYSTEM   1, ROW     1, COLUMN     2:"), std::string::npos) << lst;
    EXPECT_NE(lst.find(c.listing), std::string::npos) << lst;
  }
}

TEST(InterbedUnits, SaveOnAUnitThatIsNotBinaryWarnsAndSavesNothing) {
  RunFolder run("sub_cell");
  // The per-step record asks to save the subsidence on unit 7, the listing.
  ASSERT_TRUE(run.replace_first("ibs.txt", "         0         0", "         0         1"));
  std::string ibs = run.get("ibs.txt");
  ibs += "         0         0         0         7         0         0\n";
  for (int s = 1; s <= 10; ++s) ibs += "         0         0         0         1         0         0\n";
  run.put("ibs.txt", ibs);
  qlnk_karstel_setup();
  for (int day = 1; day <= 2; ++day) qlnk_karstel_step();
  const std::string lst = run.get("karstel.lst");
  EXPECT_NE(lst.find(" ***WARNING*** IBS PACKAGE: \"      SUBSIDENCE\" IS TO BE SAVED ON UNIT     7"),
            std::string::npos)
      << lst;
  EXPECT_EQ(lst.find("***WARNING*** IBS PACKAGE"), lst.rfind("***WARNING*** IBS PACKAGE"));
  EXPECT_TRUE(has_exact_lines(lst, {" OUTPUT CONTROL RECORDS FOR IBS PACKAGE WILL BE READ EACH TIME STEP.",
                                    " INTERBED STORAGE IN LAYER(S)  1"}));
  EXPECT_TRUE(
      has_exact_lines(lst, {"0    SUBSIDENCE PRINT FORMAT IS NUMBER   0", "     COMPACTION PRINT FORMAT IS NUMBER   0",
                            "  CRITICAL HEAD PRINT FORMAT IS NUMBER   0", "0    UNIT FOR SAVING SUBSIDENCE IS   7"}));
  EXPECT_TRUE(has_lines(lst, {"0FLAGS FOR PRINTING AND STORING SUBSIDENCE, COMPACTION, AND CRITICAL HEAD:",
                              "   ISUBPR    ICOMPR    IHCPR     ISUBSV    ICOMSV    IHCSV",
                              " ------------------------------------------------------------",
                              "     0         0         0         1         0         0"}));
}

// Every array item asked for at the last step, printed and saved on one binary unit: the save
// records follow the packages' fixed order, each a 44-byte header (its text at bytes 16..31) and
// the layer's values.
TEST(InterbedOutput, ItemsAreSavedInTheirOrder) {
  struct Case {
    const char* pkg;
    const char* file;
    std::vector<std::pair<std::string, std::string>> edits;
    std::string extra;  // output-control records appended to the file
    std::vector<std::string> texts;
    std::vector<std::string> listing;
  };
  const std::vector<Case> cases = {
      {"SUB   19  sub.txt",
       "sub.txt",
       {{"0 0 1 0 0 0 0.0 0.0 0 0 0", "0 1 1 0 0 0 0.0 0.0 0 0 0"}},
       "0 40 0 40 0 40 0 40 0 40 0 40\n1 1 10 10 1 1 1 1 1 1 1 1 1 1 1 1 1\n",
       {"      SUBSIDENCE", "NDSYS COMPACTION", "LAYER COMPACTION", "  Z DISPLACEMENT", "ND CRITICAL HEAD"},
       {"", "  SYSTEM   1 OF NO-DELAY BEDS:", "1",
        "  NDSYS COMPACTION IN LAYER   1 AT END OF TIME STEP  10 IN STRESS PERIOD    1"}},
      {"SWT   19  swt.txt",
       "swt.txt",
       {{"0 0 1 0 0 0 0", "0 1 1 0 0 0 0"}},
       "0 40 0 40 0 40 0 40 0 40 0 40 0 40 0 40 0 40 0 40 0 40 0 40 0 40\n"
       "1 1 10 10 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n",
       {"      SUBSIDENCE", "SYSTM COMPACTION", "LAYER COMPACTION", "  Z DISPLACEMENT", "PRECONSOL STRESS",
        "CHANGE IN PCSTRS", "GEOSTATIC STRESS", "CHANGE IN G-STRS", "EFFECTIVE STRESS", "CHANGE IN EFF-ST",
        "      VOID RATIO", "       THICKNESS", "CENTER ELEVATION"},
       {" The following subsidence array is the sum of compaction values for all systems of interbeds:"}},
  };
  for (const Case& c : cases) {
    RunFolder run("sub_cell");
    ASSERT_TRUE(run.replace_first("karstel.nam", "IBS   19  ibs.txt", c.pkg));
    for (const auto& [from, to] : c.edits) ASSERT_TRUE(run.replace_first(c.file, from, to));
    run.put(c.file, run.get(c.file) + c.extra);
    ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
    for (int day = 1; day <= 10; ++day) qlnk_karstel_step();
    const std::string bin = run.get("cbc.bin");
    const std::size_t rec = 44 + 2 * 4;  // a header and the two cells of the layer
    ASSERT_EQ(bin.size(), c.texts.size() * rec) << c.pkg;
    for (std::size_t r = 0; r < c.texts.size(); ++r) EXPECT_EQ(bin.substr(r * rec + 16, 16), c.texts[r]) << c.pkg;
    const std::string lst = run.get("karstel.lst");
    EXPECT_TRUE(has_lines(lst, c.listing)) << c.pkg;
    if (c.texts.size() == 5u) {
      EXPECT_TRUE(has_lines(lst, {"", "  SYSTEM OR SYSTEMS OF NO-DELAY BEDS:  1", "1",
                                  "  ND CRITICAL HEAD IN LAYER   1 AT END OF TIME STEP  10 IN STRESS PERIOD    1"}));
    }
  }
}

TEST(InterbedUnits, CellByCellUnitThatIsNotBinaryAndNegativeRelaxationWarn) {
  RunFolder run("sub_delay");
  ASSERT_TRUE(run.replace_first("sub.txt", "0 0 0 1 1 20 0.0 0.0 0 40 0", "9 0 0 1 1 20 0.0 -0.5 0 40 0"));
  ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  EXPECT_EQ(sub_interbed_data::ISBCBU, 0);
  EXPECT_EQ(sub_interbed_data::DBRELX, -0.5f);
  const std::string lst = run.get("karstel.lst");
  EXPECT_NE(lst.find(" ***WARNING*** CELL-BY-CELL UNIT     9 OF THE SUB PACKAGE IS NOT A BINARY FILE OF THE NAME FILE"),
            std::string::npos)
      << lst;
  EXPECT_NE(lst.find(" ***WARNING*** DBRELX OF THE SUB PACKAGE IS"), std::string::npos);
}

// With a variable void ratio, a step whose compaction would use up the whole interbed thickness
// stops the run naming the cell.
TEST(InterbedRefusals, SwtCompactionBeyondTheThickness) {
  RunFolder run("sub_cell");
  ASSERT_TRUE(run.replace_first("karstel.nam", "IBS   19  ibs.txt", "SWT   19  swt.txt"));
  ASSERT_TRUE(run.replace_first("swt.txt", "0 0 1 0 0 0 0", "0 0 1 0 1 0 0"));
  ASSERT_TRUE(run.replace_first("swt.txt", "CONSTANT 5.0\nCONSTANT 0.01\nCONSTANT 0.1",
          "CONSTANT 1.0E-4\nCONSTANT 0.01\nCONSTANT 1000.0"));
  ASSERT_TRUE(run.replace_first("wel.txt", "1 1 1 -1.0\n1 1 2 -1.0", "1 1 1 -10.0\n1 1 2 -10.0"));
  ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(stop_status([] { qlnk_karstel_step(); }), 1);
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(console.find("KARSTEL STOPPED IN THE SWT PACKAGE: SEE THE LISTING FILE \"karstel.lst\""), std::string::npos)
      << console;
  EXPECT_TRUE(
      has_lines(run.get("karstel.lst"),
                {"",
                 " SUB-WT SYSTEM   1: COMPACTION OF THE STEP LEAVES NO INTERBED THICKNESS AT (ROW,COL,LAY):    1"
                 "    1    1",
                 "    ABORTING..."}));
}
