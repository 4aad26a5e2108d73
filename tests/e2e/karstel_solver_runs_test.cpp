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
// Head-dependent terms: a river reach whose cell starts below its bottom, a steady lake and a
// filling lake whose seepage follows stage and head, a convertible cell and interbeds passing
// their preconsolidation head, each as a whole run under PCG (both preconditioners), SIP and DE4
// against heads and budgets worked by hand. Their systems are solved exactly by PCG's first
// inner iteration, and only further outer iterations form the terms again.
//
// The model tests/fixtures/karstel/model_upw_dry, whose convertible upper layer under the Newton
// solver dries as the aquifer drains and rewets under recharge and a rising outlet head, runs its
// whole simulation.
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
#include "karstel/lak/gwf2lak7.h"
#include "karstel/framework/qlnk_karstel.h"
#include "linkage/qlnk_karstel_day.h"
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

void write_unconfined_strip(TestFolder& run, const std::string& zkr_text, const std::string& hnoflo) {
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
  run.put("bas.txt", "# fixed heads 50 and 30 at the ends\nFREE\nINTERNAL 1 (FREE) -1\n" + ib + " -1\n" + hnoflo +
                         "\nINTERNAL 1.0 (FREE) -1\n" + strt + " 30.0\n");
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

// hnoflo: the head the basic package gives no-flow cells (the strip has none).
NewtonRun run_newton(const std::string& zkr_text, const std::string& hnoflo = "-999.0") {
  TestFolder run("", true);
  reset_karstel_modules();
  write_unconfined_strip(run, zkr_text, hnoflo);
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

// ---- Head-dependent terms under every classic solver ----

// The classic solvers, each with several outer iterations and a tight head closure: PCG with the
// modified incomplete Cholesky factor (with and without IHCOFADD) and with the polynomial, SIP and
// DE4 with external iterations.
struct ClassicSolver {
  const char* name;
  std::string line, text;
};

const std::vector<ClassicSolver>& classic_solvers() {
  static const std::vector<ClassicSolver> solvers = {
      {"PCG type 1", "PCG   20  solver.txt\n", "50 30 1\n1.0E-7 1.0E-6 1.0 1 1 1 1.0\n"},
      {"PCG type 1, IHCOFADD", "PCG   20  solver.txt\n", "50 30 1 1\n1.0E-7 1.0E-6 1.0 1 1 1 1.0\n"},
      {"PCG type 2", "PCG   20  solver.txt\n", "50 30 2\n1.0E-7 1.0E-6 1.0 1 1 1 1.0\n"},
      {"SIP", "SIP   20  solver.txt\n", "200 5\n1.0 1.0E-7 1 0 999\n"},
      {"DE4", "DE4   20  solver.txt\n", "50\n3 1 1.0 1.0E-7 1\n"},
  };
  return solvers;
}

struct FixtureRun {
  int status = 0;
  std::string listing;
  std::vector<double> heads;           // layer by layer, cell order, at the end of the run
  std::vector<std::pair<float, float>> terms;  // rates in and out of the last step's budget terms
  std::vector<std::string> names;      // their names
  std::vector<double> discrepancies;   // percent, as listed
  std::vector<double> stages;          // lake stages at the end of the run
};

// Runs a fixture folder of tests/fixtures/karstel for `days` steps with the solver added to its
// name file.
FixtureRun run_with_solver(const std::string& folder, const ClassicSolver& solver, int days) {
  TestFolder run("tests/fixtures/karstel/" + folder, true);
  run.put("karstel.nam", run.get("karstel.nam") + solver.line);
  run.put("solver.txt", solver.text);
  FixtureRun out;
  out.status = test_support::run_karstel_days(days);
  out.listing = run.get("karstel.lst");
  out.discrepancies = test_support::percent_discrepancies(out.listing);
  if (out.status != -1) return out;
  out.heads.assign(gb::HNEW.begin(), gb::HNEW.end());
  namespace bt = karstel_budget_table;
  for (int n = 1; n < bt::NBUDNEXT; ++n) {
    out.terms.emplace_back(bt::BUDVAL(3, n), bt::BUDVAL(4, n));
    std::string name(bt::BUDNAM(n).view());
    name.erase(0, name.find_first_not_of(' '));
    out.names.push_back(name);
  }
  if (lak_lake_state::NLAKES > 0)
    for (int L = 1; L <= lak_lake_state::NLAKES; ++L) out.stages.push_back(lak_lake_state::STGCUR(L));
  return out;
}

// Rates in and out of the budget term with that name (its leading blanks dropped).
std::pair<float, float> term_of(const FixtureRun& r, const std::string& name) {
  for (std::size_t n = 0; n < r.names.size(); ++n)
    if (r.names[n] == name) return r.terms[n];
  ADD_FAILURE() << "no budget term " << name << "\n" << r.listing;
  return {0.0f, 0.0f};
}

// Every budget of the run closes within the listing's rounding and no step failed to converge.
void expect_closed_budgets(const FixtureRun& r, std::size_t budgets, const std::string& what) {
  EXPECT_EQ(r.discrepancies.size(), 2 * budgets) << what << "\n" << r.listing;
  for (double v : r.discrepancies) EXPECT_LE(std::fabs(v), 0.01) << what;
  EXPECT_EQ(r.listing.find("FAILURE TO MEET"), std::string::npos) << what;
}

}  // namespace

// One confined cell between a fixed head hf = 20 m (cell-to-cell conductance C = 100 m2/d) and a
// river of stage s = 26 m, conductance Cr = 50 m2/d and bottom b = 17 m; the cell starts at 15 m,
// below the river bottom. With the cell below the bottom the river gives the fixed Cr (s - b) =
// 450 m3/d, which would put the head at hf + 450 / C = 24.5 m, above the bottom: that regime is
// inconsistent. Above the bottom the river gives Cr (s - h), and
//   C (hf - h) + Cr (s - h) = 0,  h = (C hf + Cr s) / (C + Cr) = (2000 + 1300) / 150 = 22 m,
// which lies above the bottom. The river then gives 50 x 4 = 200 m3/d, which leaves through the
// fixed head: 100 x 2 = 200 m3/d. Only a second outer iteration, formed from the heads of the
// first, finds it.
TEST(KarstelSolverRuns, RiverReachStartingBelowItsBottom) {
  for (const ClassicSolver& s : classic_solvers()) {
    const FixtureRun r = run_with_solver("pcg_river", s, 1);
    ASSERT_EQ(r.status, -1) << s.name << "\n" << r.listing;
    EXPECT_NEAR(r.heads[1], 22.0, 1.0e-5) << s.name;
    EXPECT_EQ(r.heads[0], 20.0) << s.name;
    const auto river = term_of(r, "RIVER LEAKAGE"), fixed = term_of(r, "CONSTANT HEAD");
    EXPECT_NEAR(river.first, 200.0f, 1.0e-3f) << s.name;
    EXPECT_EQ(river.second, 0.0f) << s.name;
    EXPECT_NEAR(fixed.second, 200.0f, 1.0e-3f) << s.name;
    EXPECT_EQ(fixed.first, 0.0f) << s.name;
    expect_closed_budgets(r, 1, s.name);
    // PCG needs three calls: the first regime, the second, and one that finds nothing to change.
    if (s.line.starts_with("PCG")) {
      EXPECT_GE(count_before(r.listing, " CALLS TO PCG ROUTINE"), 3) << s.name << r.listing;
    }
  }
}

// One recharged cell of a convertible layer (bottom 0, K = 10 m/d, cells of 100 m) beside a fixed
// head hf = 10 m. The transmissivities are K hf = 100 and K h, and their harmonic mean gives the
// conductance C(h) = 2 x 100 x 100 x 10 h / (100 x 100 + 100 x 10 h) = 200 h / (10 + h). The
// recharge 0.06 m/d x 1E4 m2 = 600 m3/d leaves through the fixed head:
//   200 h / (10 + h) x (h - 10) = 600,  h^2 - 13 h - 30 = 0,  h = (13 + 17) / 2 = 15 m.
// The first outer iteration, with the conductance of the starting head 10 (C = 100), gives
// h = 16; each further one forms the conductance again from the new head.
TEST(KarstelSolverRuns, ConvertibleLayerFormsItsConductanceAgain) {
  for (const ClassicSolver& s : classic_solvers()) {
    const FixtureRun r = run_with_solver("pcg_convertible", s, 1);
    ASSERT_EQ(r.status, -1) << s.name << "\n" << r.listing;
    EXPECT_NEAR(r.heads[1], 15.0, 1.0e-5) << s.name;
    const auto recharge = term_of(r, "RECHARGE"), fixed = term_of(r, "CONSTANT HEAD");
    EXPECT_NEAR(recharge.first, 600.0f, 1.0e-3f) << s.name;
    EXPECT_NEAR(fixed.second, 600.0f, 1.0e-2f) << s.name;
    expect_closed_budgets(r, 1, s.name);
  }
}

// A steady lake over one confined cell that drains to a fixed head beside it. The runoff R =
// 10 m3/d crosses in series the lakebed (leakance 0.001/d over 1E4 m2: 10 m2/d), the upper half
// of the cell below (1 m/d over 5 m and 1E4 m2: 2000 m2/d) and the conductance T DELC / DELR =
// 100 m2/d to the fixed head of 15 m, so the cell's head is 15 + R / 100 = 15.1 m and the stage
//   15 + R (1/10 + 1/2000 + 1/100) = 16.105 m.
// The seepage depends on the stage and the stage on the aquifer head: the first outer iteration,
// from the starting head of 15 m, finds a stage of 15 + R (1/10 + 1/2000) = 16.005 m only.
TEST(KarstelSolverRuns, SteadyLakeSeepageFollowsTheAquiferHead) {
  for (const ClassicSolver& s : classic_solvers()) {
    const FixtureRun r = run_with_solver("pcg_lake", s, 1);
    ASSERT_EQ(r.status, -1) << s.name << "\n" << r.listing;
    ASSERT_EQ(r.stages.size(), 1u) << s.name;
    EXPECT_NEAR(r.stages[0], 16.105, 1.0e-4) << s.name;
    EXPECT_NEAR(r.heads[2], 15.1, 1.0e-5) << s.name;  // layer 2, column 1
    const auto seepage = term_of(r, "LAKE  SEEPAGE"), fixed = term_of(r, "CONSTANT HEAD");
    EXPECT_NEAR(seepage.first, 10.0f, 1.0e-3f) << s.name;
    EXPECT_NEAR(fixed.second, 10.0f, 1.0e-3f) << s.name;
    expect_closed_budgets(r, 1, s.name);
  }
}

// One confined cell (storage Ss b A = 1 m3/m) with interbeds of elastic storage Sfe A = 1 m3/m
// and inelastic storage Sfv A = 10 m3/m below the preconsolidation head of 98 m, pumped at
// Q = 1.5 m3/d from 100 m, in steps of one day. Above 98 m the head falls by Q / (1 + 1) =
// 0.75 m a day: 99.25, 98.5. On day 3 it passes 98 m: the first 0.5 m take 2 x 0.5 = 1 m3, the
// remaining 0.5 m3 come from 1 + 10 m3/m, so h3 = 98 - 0.5 / 11; on day 4, all inelastic,
// h4 = h3 - 1.5 / 11 = 98 - 2 / 11. The regime of the interbeds follows the head found, so the
// step that passes 98 m needs a second outer iteration. A cell alone has no conductances, so
// PCG keeps it with IHCOFADD, its storage terms making the diagonal.
TEST(KarstelSolverRuns, InterbedPassingItsPreconsolidationHead) {
  const std::vector<ClassicSolver> solvers = {
      {"PCG type 1, IHCOFADD", "PCG   20  solver.txt\n", "50 30 1 1\n1.0E-7 1.0E-6 1.0 1 1 1 1.0\n"},
      {"PCG type 2, IHCOFADD", "PCG   20  solver.txt\n", "50 30 2 1\n1.0E-7 1.0E-6 1.0 1 1 1 1.0\n"},
      {"SIP", "SIP   20  solver.txt\n", "200 5\n1.0 1.0E-7 1 0 999\n"},
      {"DE4", "DE4   20  solver.txt\n", "50\n3 1 1.0 1.0E-7 1\n"},
  };
  const double expected[4] = {99.25, 98.5, 98.0 - 0.5 / 11.0, 98.0 - 2.0 / 11.0};
  for (const ClassicSolver& s : solvers) {
    TestFolder run("tests/fixtures/karstel/pcg_interbed", true);
    run.put("karstel.nam", run.get("karstel.nam") + s.line);
    run.put("solver.txt", s.text);
    reset_karstel_modules();
    std::vector<double> heads;
    const int status = stop_status([&] {
      qlnk_karstel_setup();
      for (int day = 1; day <= 4; ++day) {
        qlnk_karstel_step();
        heads.push_back(gb::HNEW(1, 1, 1));
      }
    });
    FixtureRun r;
    r.listing = run.get("karstel.lst");
    r.discrepancies = test_support::percent_discrepancies(r.listing);
    ASSERT_EQ(status, -1) << s.name << "\n" << r.listing;
    for (int d = 0; d < 4; ++d) EXPECT_NEAR(heads[static_cast<std::size_t>(d)], expected[d], 1.0e-5) << s.name << " day " << d + 1;
    expect_closed_budgets(r, 4, s.name);
  }
}

// A transient lake filling over one confined cell beside a fixed head of 15 m: runoff R =
// 1000 m3/d into a lake of A = 1E4 m2 with vertical walls, starting at 16 m, the cell below
// (no storage) starting at 15 m, days of dt = 1. The lakebed (leakance 0.0032 /d over 1E4 m2:
// 32 m2/d) and the upper half of the cell (0.016 m/d over 5 m: 32 m2/d) join lake and cell by
// Cd = 1 / (1/32 + 1/32) = 16 m2/d; the cell joins the fixed head by 11.2 x 10 = 112 m2/d. Both
// are implicit in the day's stage S and head h:
//   A (S - S0) / dt = R - Cd (S - h)
//   Cd (S - h) + 112 (15 - h) = 0,
// two linear equations solved below by Cramer's rule, day after day. The seepage depends on the
// stage and on the head: only outer iterations that form it again from both reach the pair.
TEST(KarstelSolverRuns, LakeFillingOverALeakyBed) {
  const double Cd = 16.0, A = 1.0e4, R = 1000.0;
  double S0 = 16.0;
  std::vector<double> stage, head;
  for (int d = 0; d < 3; ++d) {
    const double a11 = A + Cd, a12 = -Cd, a21 = -Cd, a22 = Cd + 112.0;
    const double b1 = A * S0 + R, b2 = 112.0 * 15.0;
    const double det = a11 * a22 - a12 * a21;
    S0 = (b1 * a22 - a12 * b2) / det;
    stage.push_back(S0);
    head.push_back((a11 * b2 - a21 * b1) / det);
  }
  for (const ClassicSolver& s : classic_solvers()) {
    TestFolder run("tests/fixtures/karstel/pcg_lake_filling", true);
    run.put("karstel.nam", run.get("karstel.nam") + s.line);
    run.put("solver.txt", s.text);
    reset_karstel_modules();
    std::vector<double> stages, heads;
    std::vector<float> errors;
    const int status = stop_status([&] {
      qlnk_karstel_setup();
      for (int day = 1; day <= 3; ++day) {
        qlnk_karstel_step();
        stages.push_back(lak_lake_state::STGCUR(1));
        heads.push_back(gb::HNEW(1, 1, 2));
        errors.push_back(lak_lake_state::LKSTEPERR(1));
      }
    });
    FixtureRun r;
    r.listing = run.get("karstel.lst");
    r.discrepancies = test_support::percent_discrepancies(r.listing);
    ASSERT_EQ(status, -1) << s.name << "\n" << r.listing;
    for (std::size_t d = 0; d < 3; ++d) {
      EXPECT_NEAR(stages[d], stage[d], 1.0e-5) << s.name << " day " << d + 1;
      EXPECT_NEAR(heads[d], head[d], 1.0e-5) << s.name << " day " << d + 1;
      EXPECT_NEAR(errors[d], 0.0f, 1.0e-2f) << s.name << " day " << d + 1;  // percent
    }
    expect_closed_budgets(r, 3, s.name);
  }
}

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

// The strip's inner cells start at 40 m, and the no-flow head is set to that very value: the cells
// are variable-head cells all the same, and their residuals count, so the Newton solver moves them
// to the Dupuit heads as before (were their residuals taken as 0, the norm would be 0 and the
// heads would stay at 40 m with the step reported converged).
TEST(KarstelSolverRuns, NewtonSolverCountsCellsStandingAtTheNoFlowHead) {
  const NewtonRun r = run_newton("# Newton solver with GMRES\n1.0E-6 1.0E-4 100 1.0E-5 1 1 0 SIMPLE\n", "40.0");
  EXPECT_LT(r.worst, 0.25) << r.listing;
  EXPECT_GE(r.outer, 2) << r.listing;
  ASSERT_EQ(r.heads.size(), 21u);
  for (int j = 2; j <= 20; ++j) EXPECT_GT(std::fabs(r.heads[static_cast<std::size_t>(j - 1)] - 40.0), 0.4) << j;
  const std::vector<double> d = test_support::percent_discrepancies(r.listing);
  EXPECT_EQ(d.size(), 2u);
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01);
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
