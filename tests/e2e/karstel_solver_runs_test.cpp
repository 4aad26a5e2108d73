// Whole groundwater runs from a name file through the set-up and daily drivers, one model solved
// in turn by every solver.
//
// Classic solvers: a confined aquifer of two layers (transmissivities T1 = 20 and T2 = 50 m2/d)
// in a strip of 5 rows and 21 columns of 100 m cells between fixed heads of 30 m (first column)
// and 25 m (last column) in both layers, with recharge R = 0.001 m/d on the upper layer; one
// steady day. Adding the two layers' equations cancels the leakage between them, so the
// transmissivity-weighted head (T1 h1 + T2 h2) / (T1 + T2) follows the parabola of recharge
// between two fixed heads,
//   h(x) = 30 + (25 - 30) x / L + R x (L - x) / (2 (T1 + T2)),  L = 2000 m,
// which the five-point differences reproduce exactly at the cell centres. PCG with modified
// incomplete Cholesky and with the polynomial preconditioner, SIP and DE4 each meet it and each
// other within a small multiple of their head closure (1.0E-6 m), and every budget balances.
//
// Newton solver: an unconfined strip between fixed heads 50 and 30 m over a flat bottom, 21 cells
// of 10 m, conductivity 5 m/d, recharge 0.01 m/d, under upstream weighting (UPW, a convertible
// layer). The Dupuit solution with recharge,
//   h(x)^2 = 50^2 + (30^2 - 50^2) x / L + R x (L - x) / K,  L = 200 m,
// is approached to first order in the cell width by the upstream-weighted conductances. ZKR with
// GMRES and with xMD agree within their head tolerance, both stay within 0.25 m of Dupuit, and
// the listing reports the outer and inner iterations of each.
//
// The example tests/fixtures/karstel/model_upw_dry, whose convertible upper layer under the Newton solver
// dries as the aquifer drains and rewets under recharge and a rising outlet head, runs its whole
// simulation.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "support/test_folder.h"
#include "support/karstel_run.h"

namespace gb = karstel_grid_block;
using test_support::stop_status;
using test_support::TestFolder;

namespace {

// The integer that the listing shows right before `label` (its last occurrence), -1 when absent.
int count_before(const std::string& listing, const std::string& label) {
  const std::size_t p = listing.rfind(label);
  if (p == std::string::npos) return -1;
  std::size_t b = p;
  while (b > 0 && listing[b - 1] == ' ') --b;
  std::size_t a = b;
  while (a > 0 && std::isdigit(static_cast<unsigned char>(listing[a - 1]))) --a;
  return a < b ? std::atoi(listing.substr(a, b - a).c_str()) : -1;
}

// The integer that follows `label` (its last occurrence), -1 when absent.
int count_after(const std::string& listing, const std::string& label) {
  const std::size_t p = listing.rfind(label);
  if (p == std::string::npos) return -1;
  return std::atoi(listing.c_str() + p + label.size());
}

// A value for the test's recorded properties.
std::string short_number(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.3g", v);
  return b;
}

// ---- Classic solvers on the recharged two-layer strip ----

constexpr int kRows = 5, kCols = 21;
constexpr double kT1 = 20.0, kT2 = 50.0, kRecharge = 0.001, kLength = 2000.0;

double recharged_strip(double x) {
  return 30.0 + (25.0 - 30.0) * x / kLength + kRecharge * x * (kLength - x) / (2.0 * (kT1 + kT2));
}

void write_two_layer_model(TestFolder& run, const std::string& solver_line, const std::string& solver_text) {
  run.put("karstel.nam",
          "# confined two-layer strip with recharge between fixed heads\n"
          "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nOC 10 oc.txt\nLPF 11 lpf.txt\nRCH 12 rch.txt\n" +
              solver_line);
  run.put("dis.txt",
          "# two layers of 10 m, 5 rows, 21 columns of 100 m, one steady day\n"
          "2 5 21 1 4 2\n0 0\nCONSTANT 100.0\nCONSTANT 100.0\nCONSTANT 20.0\nCONSTANT 10.0\nCONSTANT 0.0\n"
          "1.0 1 1.0 SS\n");
  std::string ib, strt;
  for (int i = 1; i <= kRows; ++i) {
    for (int j = 1; j <= kCols; ++j) {
      ib += j == 1 || j == kCols ? " -1" : " 1";
      strt += j == 1 ? " 30.0" : j == kCols ? " 25.0" : " 27.0";
    }
    ib += "\n";
    strt += "\n";
  }
  run.put("bas.txt", "# fixed heads in the first and last columns of both layers\nFREE\nINTERNAL 1 (FREE) -1\n" + ib +
                         "INTERNAL 1 (FREE) -1\n" + ib + "-999.0\nINTERNAL 1.0 (FREE) -1\n" + strt +
                         "INTERNAL 1.0 (FREE) -1\n" + strt);
  run.put("lpf.txt",
          "# both layers confined; conductivities 2 and 5, vertical 0.2 and 0.5\n"
          "0 -1.0E30 0\n0 0\n0 0\n1.0 1.0\n0 0\n0 0\n"
          "CONSTANT 2.0\nCONSTANT 0.2\nCONSTANT 5.0\nCONSTANT 0.5\n");
  run.put("rch.txt", "# recharge on the upper layer\n1 0\n0\nCONSTANT 0.001\n");
  run.put("oc.txt", "PERIOD 1 STEP 1\n  PRINT BUDGET\n");
  run.put("solver.txt", solver_text);
}

struct ClassicRun {
  std::vector<double> heads;  // layer 1 then layer 2, cell order
  double worst = 0.0;         // largest error of the weighted head against the parabola
  std::string listing;
};

ClassicRun run_classic(const std::string& solver_line, const std::string& solver_text) {
  TestFolder run("", true);
  reset_karstel_modules();
  write_two_layer_model(run, solver_line, solver_text);
  ClassicRun out;
  const int status = stop_status([] {
    qlnk_karstel_setup();
    qlnk_karstel_step();
  });
  out.listing = run.get("karstel.lst");
  EXPECT_EQ(status, -1) << out.listing;
  if (status != -1) return out;
  out.heads.assign(gb::HNEW.begin(), gb::HNEW.end());
  for (int i = 1; i <= kRows; ++i)
    for (int j = 1; j <= kCols; ++j) {
      const double mean = (kT1 * gb::HNEW(j, i, 1) + kT2 * gb::HNEW(j, i, 2)) / (kT1 + kT2);
      out.worst = std::max(out.worst, std::fabs(mean - recharged_strip(100.0 * (j - 1))));
    }
  return out;
}

// ---- Newton solver on the recharged unconfined strip ----

constexpr double kK = 5.0, kUnconfinedRecharge = 0.01, kStrip = 200.0;

double dupuit_with_recharge(double x) {
  return std::sqrt(50.0 * 50.0 + (30.0 * 30.0 - 50.0 * 50.0) * x / kStrip +
                   kUnconfinedRecharge * x * (kStrip - x) / kK);
}

void write_unconfined_strip(TestFolder& run, const std::string& zkr_text) {
  run.put("karstel.nam",
          "# unconfined strip with recharge between fixed heads, Newton solver\n"
          "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nOC 10 oc.txt\nUPW 11 upw.txt\nRCH 12 rch.txt\n"
          "ZKR 13 zkr.txt\n");
  run.put("dis.txt", "# one layer from 100 down to 0, 21 cells of 10 m\n1 1 21 1 4 2\n0\nCONSTANT 10.0\n"
                     "CONSTANT 10.0\nCONSTANT 100.0\nCONSTANT 0.0\n1.0 1 1.0 SS\n");
  std::string ib = "-1", strt = "50.0";
  for (int j = 2; j < 21; ++j) {
    ib += " 1";
    strt += " 40.0";
  }
  run.put("bas.txt", "# fixed heads 50 and 30 at the ends\nFREE\nINTERNAL 1 (FREE) -1\n" + ib +
                         " -1\n-999.0\nINTERNAL 1.0 (FREE) -1\n" + strt + " 30.0\n");
  run.put("upw.txt", "# convertible layer, conductivity 5\n0 -1.0E30 0 0\n1\n0\n1.0\n0\n0\nCONSTANT 5.0\nCONSTANT 1.0\n");
  run.put("rch.txt", "1 0\n0\nCONSTANT 0.01\n");
  run.put("oc.txt", "PERIOD 1 STEP 1\n  PRINT BUDGET\n");
  run.put("zkr.txt", zkr_text);
}

struct NewtonRun {
  std::vector<double> heads;
  double worst = 0.0;
  int outer = -1, inner = -1;
  std::string listing;
};

NewtonRun run_newton(const std::string& zkr_text) {
  TestFolder run("", true);
  reset_karstel_modules();
  write_unconfined_strip(run, zkr_text);
  NewtonRun out;
  const int status = stop_status([] {
    qlnk_karstel_setup();
    qlnk_karstel_step();
  });
  out.listing = run.get("karstel.lst");
  EXPECT_EQ(status, -1) << out.listing;
  if (status != -1) return out;
  out.heads.assign(gb::HNEW.begin(), gb::HNEW.end());
  for (int j = 1; j <= 21; ++j)
    out.worst = std::max(out.worst, std::fabs(gb::HNEW(j, 1, 1) - dupuit_with_recharge(10.0 * (j - 1))));
  out.outer = count_after(out.listing, "ZKR REQUIRED");
  out.inner = count_after(out.listing, "AND A TOTAL OF");
  return out;
}

}  // namespace

TEST(KarstelSolverRuns, ClassicSolversMeetTheRechargedStripAndEachOther) {
  struct Case {
    const char* name;
    std::string line, text;
    std::string outer_label;  // listing label of the solver's iteration count
  };
  const std::vector<Case> cases = {
      {"PCG, modified incomplete Cholesky", "PCG 20 solver.txt\n", "50 100 1\n1.0E-6 1.0E-4 1.0 0 1 1 1.0\n",
       " CALLS TO PCG ROUTINE"},
      {"PCG, polynomial", "PCG 20 solver.txt\n", "50 200 2\n1.0E-6 1.0E-4 1.0 0 1 1 1.0\n", " CALLS TO PCG ROUTINE"},
      // SIP converges slowly: its last change is a small fraction of the error left, so it is given
      // a closure ten times tighter.
      {"SIP", "SIP 20 solver.txt\n", "2000 5\n1.0 1.0E-7 1 0 999\n", " ITERATIONS FOR TIME STEP"},
      {"DE4", "DE4 20 solver.txt\n", "5\n1 1 1.0 1.0E-6 1\n", " INTERNAL ITERATIONS FOR TIME STEP"},
  };
  std::vector<ClassicRun> runs;
  for (const Case& c : cases) {
    ClassicRun r = run_classic(c.line, c.text);
    EXPECT_LT(r.worst, 1.0e-5) << c.name;
    const std::vector<double> d = test_support::percent_discrepancies(r.listing);
    EXPECT_EQ(d.size(), 2u) << c.name;
    for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << c.name;
    EXPECT_EQ(r.listing.find("FAILURE TO MEET"), std::string::npos) << c.name << r.listing;
    // The listing reports the solver's iterations of the step (for PCG its calls, that is outer
    // iterations, and the inner iterations they made).
    const int iterations = count_before(r.listing, c.outer_label);
    EXPECT_GE(iterations, 1) << c.name << r.listing;
    std::string report = "iterations " + std::to_string(iterations);
    if (c.line.starts_with("PCG")) report += ", inner " + std::to_string(count_before(r.listing, " TOTAL ITERATIONS"));
    RecordProperty(std::string(c.name), report + ", largest error " + short_number(r.worst) + ", discrepancy " +
                                            (d.empty() ? std::string("-") : short_number(d.back())));
    runs.push_back(std::move(r));
  }
  // Each solver's heads against the first's, cell by cell: the two layers differ by the leakage
  // that carries the recharge down, and every solver finds the same split.
  for (std::size_t s = 1; s < runs.size(); ++s) {
    ASSERT_EQ(runs[s].heads.size(), runs[0].heads.size()) << cases[s].name;
    for (std::size_t n = 0; n < runs[0].heads.size(); ++n)
      ASSERT_NEAR(runs[s].heads[n], runs[0].heads[n], 1.0e-5) << cases[s].name << " cell " << n;
  }
  // The recharge reaches the lower layer: the upper layer stands above it inside the strip.
  const std::vector<double>& h = runs[0].heads;
  for (int j = 2; j < kCols; ++j) EXPECT_GT(h[static_cast<std::size_t>(j - 1)], h[static_cast<std::size_t>(kRows * kCols + j - 1)]) << j;
}

TEST(KarstelSolverRuns, NewtonSolverWithGmresAndXmdOnAnUnconfinedStrip) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"GMRES", "# Newton solver with GMRES\n1.0E-6 1.0E-4 100 1.0E-5 1 1 0 SIMPLE\n"},
      {"xMD", "# Newton solver with xMD\n1.0E-6 1.0E-4 100 1.0E-5 2 1 0 MODERATE\n"},
  };
  std::vector<NewtonRun> runs;
  for (const Case& c : cases) {
    NewtonRun r = run_newton(c.text);
    EXPECT_LT(r.worst, 0.25) << c.name;
    EXPECT_GE(r.outer, 1) << c.name << r.listing;
    EXPECT_GE(r.inner, 1) << c.name << r.listing;
    const std::vector<double> d = test_support::percent_discrepancies(r.listing);
    EXPECT_EQ(d.size(), 2u) << c.name;
    for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << c.name;
    RecordProperty(std::string(c.name), "outer " + std::to_string(r.outer) + ", inner " + std::to_string(r.inner) +
                                            ", largest error " + short_number(r.worst) + ", discrepancy " +
                                            (d.empty() ? std::string("-") : short_number(d.back())));
    runs.push_back(std::move(r));
  }
  ASSERT_EQ(runs[0].heads.size(), runs[1].heads.size());
  for (std::size_t n = 0; n < runs[0].heads.size(); ++n) EXPECT_NEAR(runs[0].heads[n], runs[1].heads[n], 1.0e-6) << n;
}

// The example model under the Newton solver. Its upper layer's outlet column (bottom 21 m) loses
// its water table in the dry first period, as the lower layer drains to the 18 m outlet, and gets
// it back in the second, under recharge and an outlet head rising to 24 m. The heads saved at the
// end of each period mark the cells below the layer bottom with the dry-cell head, which never
// becomes the head the run goes on from; every budget balances and the Newton solver reports
// each step's iterations.
TEST(KarstelSolverRuns, UpstreamWeightingExampleDriesAndRewets) {
  TestFolder run("tests/fixtures/karstel/model_upw_dry", true);
  reset_karstel_modules();
  std::vector<int> outlet_below;  // outlet cells of the upper layer below its bottom, day by day
  std::vector<int> others_below;  // any other cell of the upper layer below its bottom
  const int status = stop_status([&] {
    qlnk_karstel_setup();
    for (int day = 1; day <= 20; ++day) {
      qlnk_karstel_step();
      int outlet = 0, others = 0;
      for (int i = 1; i <= gb::NROW; ++i)
        for (int j = 1; j <= gb::NCOL; ++j) {
          const double h = gb::HNEW(j, i, 1);
          EXPECT_GT(h, 15.0) << day << " " << i << " " << j;  // a head, never the dry-cell value
          if (h < gb::BOTELEV(j, i, 1)) ++(j == gb::NCOL ? outlet : others);
        }
      outlet_below.push_back(outlet);
      others_below.push_back(others);
    }
  });
  const std::string lst = run.get("karstel.lst");
  ASSERT_EQ(status, -1) << lst;
  EXPECT_EQ(outlet_below[0], 0);
  EXPECT_EQ(outlet_below[9], 10);   // the whole outlet column at the end of the dry period
  EXPECT_EQ(outlet_below[19], 0);   // and none at the end of the wet one
  for (int n : others_below) EXPECT_EQ(n, 0);

  // Saved heads: both layers at the end of each period (a 44-byte header and 150 values each);
  // the outlet column of the upper layer holds the dry-cell head after the first period only.
  const std::string heads = run.get("heads.bin");
  ASSERT_EQ(heads.size(), 4u * (44 + 150 * 4));
  auto saved = [&](int record, int i, int j) {
    float v = 0.0f;
    std::memcpy(&v, heads.data() + record * (44 + 600) + 44 + ((i - 1) * 15 + j - 1) * 4, 4);
    return v;
  };
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(saved(0, i, 15), -1.0e30f) << i;
    EXPECT_GT(saved(0, i, 14), 21.0f) << i;
    EXPECT_GT(saved(2, i, 15), 21.0f) << i;
  }

  const std::vector<double> d = test_support::percent_discrepancies(lst);
  EXPECT_EQ(d.size(), 4u);
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01);
  int summaries = 0;
  for (std::size_t p = lst.find("ZKR REQUIRED"); p != std::string::npos; p = lst.find("ZKR REQUIRED", p + 1)) ++summaries;
  EXPECT_EQ(summaries, 20);
}
