// Observation times placed on the time steps, the observation file, and the interpolation
// weights of a point inside a cell.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/karstel_support.h"
#include "karstel/observations/obs2bas7.h"
#include "platform/units.h"

using test_support::has_exact_lines;
using test_support::stop_status;

namespace {

// A stress-period table for UOBSTI.
struct Periods {
  std::vector<float> perlen, tsmult;
  std::vector<int> nstp, steady;
  int itrss = 1;
};

// The starting values are ones that no case expects, so an output that UOBSTI leaves unset shows
// up as a mismatch.
struct Placed {
  int numts = -99;
  float frac = -1.0f, time = -1.0f;
};

// Copies the table into arrays that start at 1 and has UOBSTI write its results straight into the
// returned struct. The caller must have unit 7 open for the messages. irefsp is passed on
// unchecked, so a period of 0 or past the last one reaches UOBSTI's own test.
Placed place(const Periods& p, int irefsp, float toffset, int inum, float tomult = 1.0f) {
  const int nper = static_cast<int>(p.perlen.size());
  plat::Array1<float> perlen, tsmult;
  plat::Array1<int> nstp, steady;
  perlen.allocate(1, nper);
  tsmult.allocate(1, nper);
  nstp.allocate(1, nper);
  steady.allocate(1, nper);
  for (int k = 1; k <= nper; ++k) {
    perlen(k) = p.perlen[k - 1];
    tsmult(k) = p.tsmult[k - 1];
    nstp(k) = p.nstp[k - 1];
    steady(k) = p.steady[k - 1];
  }
  Placed r;
  UOBSTI("OBS_A", 7, steady, p.itrss, nper, nstp, irefsp, r.numts, perlen, r.frac, toffset, tomult, tsmult, inum,
         r.time);
  return r;
}

const Periods TEN_STEPS{{10.0f}, {1.0f}, {10}, {0}, 1};
// Each step is twice as long as the one before: 1 + 2 + 4 = 7, with step ends at 1, 3 and 7.
const Periods GEOMETRIC{{7.0f}, {2.0f}, {3}, {0}, 1};
const Periods STEADY{{10.0f}, {1.0f}, {10}, {1}, 0};
const Periods LONG_FIRST{{100.0f}, {1.0f}, {10}, {0}, 1};
const Periods TWO{{10.0f, 4.0f}, {1.0f, 1.0f}, {10, 2}, {0, 0}, 1};

}  // namespace

TEST(ObservationTimes, StepIndexAndFraction) {
  struct Case {
    const char* what;
    Periods p;
    int irefsp;
    float toffset, tomult;
    int inum;
    int numts;
    float frac;
    std::vector<std::string> message;  // lines written to the listing
  };
  const std::string steady_msg = " Observation within a steady-state time step has been moved to the end of the time step.";
  // The last case lies about a millionth past the end and is taken as the end itself, while 4.01
  // in BadTimesStop stops the run. inum separates head observations (0), which may lie in the
  // first step, from flow observations (1), which are moved to its end.
  const std::vector<Case> cases = {
      {"inside a step", TEN_STEPS, 1, 2.5f, 1.0f, 0, 2, 0.5f, {}},
      {"at a step's end", TEN_STEPS, 1, 3.0f, 1.0f, 0, 2, 1.0f, {}},
      {"multiplier", TEN_STEPS, 1, 1.25f, 2.0f, 0, 2, 0.5f, {}},
      {"geometric steps", GEOMETRIC, 1, 2.0f, 1.0f, 0, 1, 0.5f, {}},
      {"steady step", STEADY, 1, 2.5f, 1.0f, 0, 2, 1.0f, {steady_msg}},
      {"steady step's end", STEADY, 1, 3.0f, 1.0f, 0, 2, 1.0f, {}},
      {"first step, head", LONG_FIRST, 1, 0.5f, 1.0f, 0, 0, 0.05f, {}},
      {"first step, flow", TEN_STEPS, 1, 0.0f, 1.0f, 1, 0, 1.0f,
       {" The observation is in the first time step of the simulation, but the observation type does not allow this.",
        " The observation is being moved to the end of the time step."}},
      {"second period", TWO, 2, 3.0f, 1.0f, 0, 11, 0.5f, {}},
      {"just after the end", TWO, 2, 4.000001f, 1.0f, 0, 11, 1.0f, {}},
  };
  for (const auto& c : cases) {
    karstel_test::RunFolder run;
    plat::open_unit(7, "out.txt", plat::output_options());
    const Placed r = place(c.p, c.irefsp, c.toffset, c.inum, c.tomult);
    EXPECT_EQ(r.numts, c.numts) << c.what;
    EXPECT_FLOAT_EQ(r.frac, c.frac) << c.what;
    plat::close_unit(7);
    const std::string out = run.get("out.txt");
    // No expected message means no output at all, so an unexpected warning fails the case too.
    if (c.message.empty()) {
      EXPECT_EQ(out, "") << c.what;
    } else {
      EXPECT_TRUE(has_exact_lines(out, c.message)) << c.what << "\n" << out;
    }
  }
  karstel_test::RunFolder run;
  plat::open_unit(7, "out.txt", plat::output_options());
  // time runs from the start of the simulation: the 10 of period 1 plus the offset 3.
  EXPECT_FLOAT_EQ(place(TWO, 2, 3.0f, 0).time, 13.0f);
}

// Each case in the table must stop with status 1 and leave its message on unit 7. Some list just
// part of the text, which has_exact_lines accepts: period 3 names one line of the message that
// period 0 gives in full.
TEST(ObservationTimes, BadTimesStop) {
  struct Case {
    const char* what;
    Periods p;
    int irefsp;
    float toffset, tomult;
    int inum;
    std::vector<std::string> message;
  };
  // The last case needs inum 1, because with inum 0 an offset of zero at a transient start is
  // refused on its own account, as the fourth case shows. Moved to the end of its step instead,
  // the observation meets a step of length 0, in which no fraction can be formed.
  const std::vector<Case> cases = {
      {"period 0", TWO, 0, 1.0f, 1.0f, 0,
       {"", " REFERENCE STRESS PERIOD (IREFSP) WAS SPECIFIED AS     0, BUT IT MUST BE",
        " BETWEEN 1 AND NPER (OF THE DISCRETIZATION INPUT FILE)", " -- STOP EXECUTION (UOBSTI)"}},
      {"period NPER + 1", TWO, 3, 1.0f, 1.0f, 0,
       {" REFERENCE STRESS PERIOD (IREFSP) WAS SPECIFIED AS     3, BUT IT MUST BE"}},
      {"negative offset", TWO, 1, -0.5f, 1.0f, 0,
       {"", " TOFFSET IS NEGATIVE FOR OBSERVATION \"OBS_A\" -- STOP EXECUTION (UOBSTI)"}},
      {"start of a transient run", TWO, 1, 0.0f, 1.0f, 0,
       {" An observation cannot be placed at the very beginning of the simulation if the first period is transient."}},
      {"after the end", TWO, 2, 4.01f, 1.0f, 0,
       {"", " TIME SPECIFIED FOR OBSERVATION \"OBS_A       \" IS AFTER END OF SIMULATION",
        " -- STOP EXECUTION (UOBSTI)"}},
      {"transient step of no length", Periods{{0.0f, 4.0f}, {1.0f, 1.0f}, {1, 2}, {0, 0}, 1}, 1, 0.0f, 1.0f, 1,
       {"", " TIME STEP     1 OF STRESS PERIOD     1 HAS NO LENGTH: OBSERVATION \"OBS_A\" CANNOT BE PLACED IN IT -- "
            "STOP EXECUTION (UOBSTI)"}},
  };
  for (const auto& c : cases) {
    karstel_test::RunFolder run;
    plat::open_unit(7, "out.txt", plat::output_options());
    EXPECT_EQ(stop_status([&] { place(c.p, c.irefsp, c.toffset, c.inum, c.tomult); }), 1) << c.what;
    plat::close_unit(7);
    const std::string out = run.get("out.txt");
    EXPECT_TRUE(has_exact_lines(out, c.message)) << c.what << "\n" << out;
  }
  // A negative multiplier with a positive offset passes the offset test.
  karstel_test::RunFolder run;
  plat::open_unit(7, "out.txt", plat::output_options());
  EXPECT_EQ(stop_status([] { place(TWO, 1, 0.5f, 0, -1.0f); }), -1);
}

TEST(ObservationFile, LinesAndHeader) {
  karstel_test::RunFolder run;
  plat::open_unit(30, "obs.txt", plat::output_options());
  const float sim[] = {12.5f, -0.000123f, 0.0f};
  const float obs[] = {12.0f, 0.0f, 3.0e38f};
  const plat::Chr<12> names[] = {"W1", "LONGNAME_012", "X"};
  // Unit 0 writes nothing, whatever the header flag. The next call has no observations but still
  // writes the header, and the calls with flag 0 add lines without one, so the file holds one
  // header followed by three lines and then two.
  UOBSWRITE(0, 3, sim, obs, names, 1);
  UOBSWRITE(30, 0, sim, obs, names, 1);
  UOBSWRITE(30, 3, sim, obs, names, 0);
  // The text for a false entry is as wide as the number it replaces, 20 characters, so the
  // observed value and the name stay in their columns.
  const bool reached[] = {true, false, true};
  UOBSWRITE(30, 2, sim, obs, names, 0, reached);
  plat::close_unit(30);
  EXPECT_EQ(run.get("obs.txt"),
            "\"SIMULATED EQUIVALENT\"   \"OBSERVED VALUE\"    \"OBSERVATION NAME\"\n"
            "   1.25000000000E+01   1.20000000000E+01  W1          \n"
            "  -1.23000005260E-04   0.00000000000E+00  LONGNAME_012\n"
            "   0.00000000000E+00   3.00000000550E+38  X           \n"
            "   1.25000000000E+01   1.20000000000E+01  W1          \n"
            "         NOT REACHED   0.00000000000E+00  LONGNAME_012\n");
}

namespace {

// Weights of a point in cell (row 2, column 2) of a 3 by 3 grid with uneven widths.
struct Weighted {
  // The order is own cell, column neighbour, row neighbour, diagonal cell. When a direction is
  // dropped its neighbour is the own cell again, so several weights may belong to one cell and
  // have to be added.
  float w[4];
  int idir, jdir;
  float roff, coff;
};

Weighted weights(float roff, float coff, bool row_ok, bool col_ok, bool diag_ok) {
  plat::Array1<float> delr, delc;
  delr.allocate(1, 3);
  delc.allocate(1, 3);
  delr(1) = 80.0f;
  delr(2) = 100.0f;
  delr(3) = 120.0f;
  delc(1) = 40.0f;
  delc(2) = 50.0f;
  delc(3) = 70.0f;
  Weighted r{};
  r.roff = roff;
  r.coff = coff;
  // The neighbours' side follows the sign, with zero counted as positive: roff -0.2 makes row 1
  // the row neighbour, 0.3 or 0.0 row 3.
  const int s = roff < 0 ? -1 : 1, t = coff < 0 ? -1 : 1;
  // A cell that is neither the row nor the column neighbour gets the diagonal's answer.
  auto avail = [&](int i, int j) {
    if (i == 2 + s && j == 2) return row_ok;
    if (i == 2 && j == 2 + t) return col_ok;
    return diag_ok;
  };
  OBS2BAS7WEIGHTS(2, 2, r.roff, r.coff, delr, delc, 3, 3, avail, r.w, r.idir, r.jdir);
  return r;
}

// A planar head field: x along the rows (columns' widths 80, 100, 120), y along the columns
// (rows' widths 40, 50, 70).
double centre_x(int j) { return j == 1 ? 40.0 : j == 2 ? 130.0 : 240.0; }
double centre_y(int i) { return i == 1 ? 20.0 : i == 2 ? 65.0 : 125.0; }
double plane(double x, double y) { return 3.0 + 0.02 * x - 0.05 * y; }

}  // namespace

// With both directions dropped, all four weights of 0.25 fall on the own cell and idir and jdir
// are 0; an offset of 0.0005 counts as none. In the last case the point is 0.3 * 50 = 15 below the
// centre, 15 / 60 = 0.25 of the way to row 3: the own cell gets 0.75 and the one below 0.25, each
// split into two equal weights.
TEST(HeadObservationWeights, SpecialCasesGiveTheirWeights) {
  struct Case {
    const char* what;
    float roff, coff;
    bool row_ok, col_ok, diag_ok;
    float w[4];
    int idir, jdir;
  };
  // Even widths are not needed for these: row 2's width is 50 and its neighbours' centres lie
  // 45 (above) and 60 (below) away; column 2's width is 100, centres 90 and 110 away.
  const std::vector<Case> cases = {
      {"no offsets", 0.0005f, 0.0f, true, true, true, {0.25f, 0.25f, 0.25f, 0.25f}, 0, 0},
      {"column neighbour unusable, no row offset", 0.0f, 0.3f, true, false, true, {0.25f, 0.25f, 0.25f, 0.25f}, 0, 0},
      {"no neighbour usable", 0.3f, 0.3f, false, false, true, {0.25f, 0.25f, 0.25f, 0.25f}, 0, 0},
      {"along the column", 0.3f, 0.0f, true, true, true, {0.375f, 0.375f, 0.125f, 0.125f}, 1, 0},
  };
  for (const auto& c : cases) {
    const Weighted r = weights(c.roff, c.coff, c.row_ok, c.col_ok, c.diag_ok);
    for (int q = 0; q < 4; ++q) EXPECT_FLOAT_EQ(r.w[q], c.w[q]) << c.what << " " << q;
    EXPECT_EQ(r.idir, c.idir) << c.what;
    EXPECT_EQ(r.jdir, c.jdir) << c.what;
  }
}

// Every combination of usable neighbours and offset signs: the weights sum to 1 and reproduce a
// planar head field exactly at the point when three or four cells take part, and along the
// direction kept when only two do.
TEST(HeadObservationWeights, ExactOnAPlanarFieldForEveryNeighbourCase) {
  for (float roff : {0.3f, -0.2f, 0.0f}) {
    for (float coff : {0.25f, -0.4f, 0.0f}) {
      for (int mask = 0; mask < 8; ++mask) {
        const bool row_ok = mask & 1, col_ok = mask & 2, diag_ok = mask & 4;
        const Weighted r = weights(roff, coff, row_ok, col_ok, diag_ok);
        const std::string what = "roff " + std::to_string(roff) + " coff " + std::to_string(coff) + " mask " +
                                 std::to_string(mask);
        EXPECT_NEAR(r.w[0] + r.w[1] + r.w[2] + r.w[3], 1.0, 1e-6) << what;
        const int i = 2, j = 2, in = i + r.idir, jn = j + r.jdir;
        // The cells weighted must be usable (or the own cell).
        if (r.w[1] != 0.0f && jn != j) { EXPECT_TRUE(col_ok) << what; }
        if (r.w[2] != 0.0f && in != i) { EXPECT_TRUE(row_ok) << what; }
        // Only with both directions in use is this the diagonal cell; otherwise it coincides with
        // a cell weighted above and diag_ok has no say.
        if (r.w[3] != 0.0f && (in != i || jn != j)) { EXPECT_TRUE(in == i || jn == j || diag_ok) << what; }
        const double sim = r.w[0] * plane(centre_x(j), centre_y(i)) + r.w[1] * plane(centre_x(jn), centre_y(i)) +
                           r.w[2] * plane(centre_x(j), centre_y(in)) + r.w[3] * plane(centre_x(jn), centre_y(in));
        // A dropped direction counts as no offset, since the head is then taken at the own centre
        // in that direction. With all cells usable, roff 0.3 and coff 0.25 give the point (130 +
        // 25, 65 + 15) and a head of 3 + 3.1 - 4 = 2.1.
        const double dx = r.jdir != 0 ? r.coff * 100.0 : 0.0;  // column 2 is 100 wide
        const double dy = r.idir != 0 ? r.roff * 50.0 : 0.0;   // row 2 is 50 wide
        EXPECT_NEAR(sim, plane(centre_x(j) + dx, centre_y(i) + dy), 1e-4) << what;
      }
    }
  }
}

TEST(HeadObservationWeights, DryNeighboursOfTheQuarterPoint) {
  // Offsets 0.25 and 0.25 between even cells of 100: bilinear weights; a dry row neighbour moves
  // them to the triangle of own, column and diagonal cells; with the diagonal dry as well, to the
  // row.
  plat::Array1<float> d;
  d.allocate(1, 3, 100.0f);
  struct Case {
    bool row_ok, col_ok, diag_ok;
    float w[4];
    int idir, jdir;
  };
  const Case cases[] = {
      {true, true, true, {0.5625f, 0.1875f, 0.1875f, 0.0625f}, 1, 1},
      {false, true, true, {0.75f, 0.0f, 0.0f, 0.25f}, 1, 1},
      {false, true, false, {0.375f, 0.125f, 0.375f, 0.125f}, 0, 1},
      {true, true, false, {0.5f, 0.25f, 0.25f, 0.0f}, 1, 1},
      {true, false, true, {0.75f, 0.0f, 0.0f, 0.25f}, 1, 1},
      {true, false, false, {0.375f, 0.375f, 0.125f, 0.125f}, 1, 0},
  };
  for (const auto& c : cases) {
    // Declared inside the loop because the call may change the offsets; 9 is no valid direction,
    // so one left unset is noticed.
    float roff = 0.25f, coff = 0.25f, w[4];
    int idir = 9, jdir = 9;
    auto avail = [&](int i, int j) {
      if (i == 3 && j == 2) return c.row_ok;
      if (i == 2 && j == 3) return c.col_ok;
      return c.diag_ok;
    };
    OBS2BAS7WEIGHTS(2, 2, roff, coff, d, d, 3, 3, avail, w, idir, jdir);
    for (int q = 0; q < 4; ++q) EXPECT_FLOAT_EQ(w[q], c.w[q]) << c.row_ok << c.col_ok << c.diag_ok << " " << q;
    EXPECT_EQ(idir, c.idir);
    EXPECT_EQ(jdir, c.jdir);
  }
  // A point toward a side with no neighbour loses that offset.
  float roff = 0.25f, coff = -0.25f, w[4];
  int idir = 0, jdir = 0;
  // Every cell is reported usable here, so it is the grid's edge alone that removes the offsets.
  OBS2BAS7WEIGHTS(3, 1, roff, coff, d, d, 3, 3, [](int, int) { return true; }, w, idir, jdir);
  EXPECT_EQ(roff, 0.0f);
  EXPECT_EQ(coff, 0.0f);
  EXPECT_EQ(w[0], 0.25f);
}
