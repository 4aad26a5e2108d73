// Kinematic-wave routing of one unsaturated column: wetting fronts, their arrival at the water
// table, trailing waves behind a drop of the infiltration rate, water-table moves, the full wave
// store, and the column's water balance over many steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "support/test_folder.h"

namespace {

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;

constexpr double THTR = 0.1;
constexpr float THTS = 0.35f, KS = 0.5f, EPS = 3.5f;

struct WaveColumn {
  std::vector<double> D, T, F, S;
  std::vector<int> IT, LT;
  int n = 1;
  float eps = EPS;
  double thtr = THTR;
  explicit WaveColumn(double depth, double theta = THTR, double flux = 0.0) {
    const int room = uz::NWAVMAX + 2;
    D.assign(room, 0.0);
    T.assign(room, 0.0);
    F.assign(room, 0.0);
    S.assign(room, 0.0);
    IT.assign(room, 0);
    LT.assign(room, 0);
    D[0] = depth;
    T[0] = theta;
    F[0] = flux;
  }
  UzfWaveLists lists() { return {D.data(), T.data(), F.data(), S.data(), IT.data(), LT.data()}; }
  // Water above residual content held between land surface and the water table.
  double storage() const {
    double s = 0.0;
    for (int k = 0; k < n; ++k) s += (D[k] - (k + 1 < n ? D[k + 1] : 0.0)) * (T[k] - THTR);
    return s;
  }
  double step(double q, double dt, double depth_now, double depth_before) {
    UzfColumnStep c;
    c.cell = 7;
    c.col = 3;
    c.row = 2;
    c.surface_flux = q;
    c.depth_now = depth_now;
    c.depth_before = depth_before;
    c.thtr = thtr;
    c.thts = THTS;
    c.ks = KS;
    c.eps = eps;
    c.dt = dt;
    double prev = 0.0;
    return UZFLOW(lists(), c, n, prev);
  }
  double step(double q, double dt) { return step(q, dt, D[0], D[0]); }
};

class UzfWaves : public testing::Test {
 protected:
  void SetUp() override {
    reset_karstel_modules();
    gb::ITIMEUNIT = 4;
    gb::ILENUNIT = 2;
    uz::NTRAIL = 15;  // trailing sets fine enough for the stepwise profile to hold its water
    uz::NWAVMAX = 21 * 15;
    uz::WAVEWORK.allocate(1, uz::NWAVMAX + 2, 0.0);
    uz::IWAVEWORK.allocate(1, uz::NWAVMAX + 2, 0);
  }
  void TearDown() override { reset_karstel_modules(); }
};

// Water content of a leading front of flux q (the routing forms 1/EPS in double precision).
double theta_of(double q) { return THTR + (THTS - THTR) * std::pow(q / KS, 1.0 / EPS); }

TEST_F(UzfWaves, UnchangedFluxOnOneWavePassesStraightThrough) {
  WaveColumn col(10.0, theta_of(0.1), 0.1);
  col.F[0] = 0.1;
  EXPECT_NEAR(col.step(0.1 + 1e-10, 2.0), 0.2, 1e-12);
  EXPECT_EQ(col.n, 1);
}

// A front of flux q into a dry column moves at q / (theta(q) - THTR); nothing arrives before
// depth / speed, then q for the rest of the step.
TEST_F(UzfWaves, WettingFrontDepthAndArrival) {
  const double q = 0.05, depth = 10.0;
  const double speed = q / (theta_of(q) - THTR);
  const double arrival = depth / speed;
  WaveColumn col(depth);
  const double dt1 = 0.4 * arrival;
  EXPECT_EQ(col.step(q, dt1), 0.0);
  ASSERT_EQ(col.n, 2);
  EXPECT_NEAR(col.D[1], speed * dt1, 1e-9);
  EXPECT_NEAR(col.T[1], theta_of(q), 1e-12);
  const double dt2 = arrival;  // the front arrives 0.6 x arrival into this step
  const double Q = col.step(q, dt2);
  EXPECT_NEAR(Q, q * (dt1 + dt2 - arrival), 1e-9);
  EXPECT_EQ(col.n, 1);
  EXPECT_NEAR(col.T[0], theta_of(q), 1e-12);
  EXPECT_NEAR(col.step(q, 1.0), q, 1e-12);
}

TEST_F(UzfWaves, DropOfTheFluxStartsTrailingWaves) {
  struct Case {
    double q_after;
  };
  const Case cases[] = {{0.0}, {0.01}};
  for (const auto& c : cases) {
    const double q = 0.2;
    WaveColumn col(20.0);
    col.step(q, 1.0);
    ASSERT_EQ(col.n, 2);
    const double top = col.T[1];
    col.step(c.q_after, 1e-3);
    ASSERT_EQ(col.n, 2 + uz::NTRAIL) << c.q_after;
    EXPECT_EQ(col.LT[2], 1);
    EXPECT_EQ(col.IT[3], uz::NTRAIL - 1);
    EXPECT_NEAR(col.T[2], top - 1e-6, 1e-12);
    // The trailing set forms 1/EPS in single precision.
    const double last = std::max(THTR, uzf_theta_of_flux(c.q_after, THTR, THTS, KS, EPS)) - 1e-6;
    EXPECT_NEAR(col.T[col.n - 1], std::max(THTR + 1e-6, last), 1e-9) << c.q_after;
    for (int k = 3; k < col.n; ++k) EXPECT_LT(col.T[k], col.T[k - 1]);
  }
}

TEST_F(UzfWaves, SmallDropAddsOneWaveCarryingThePreviousFlux) {
  WaveColumn col(20.0);
  col.step(0.2, 1.0);
  const double top = col.T[1], flux = col.F[1];
  const double q = 0.2 * (1.0 - 1e-7);
  col.step(q, 1e-4);
  ASSERT_EQ(col.n, 3);
  EXPECT_NEAR(col.T[2], uzf_theta_of_flux(q, THTR, THTS, KS, EPS), 1e-12);
  EXPECT_NEAR(col.F[2], flux, 1e-9);
  EXPECT_LT(top - col.T[2], 1e-6);
}

TEST_F(UzfWaves, FallingWaterTableUnderAWetBottomWave) {
  WaveColumn dry(10.0);
  dry.step(0.0, 1.0, 12.0, 10.0);
  EXPECT_EQ(dry.n, 1);
  EXPECT_DOUBLE_EQ(dry.D[0], 12.0);

  const double th = theta_of(0.1);
  WaveColumn wet(10.0, th, 0.1);
  wet.step(0.1, 1e-6, 12.0, 10.0);
  ASSERT_EQ(wet.n, 2);
  EXPECT_DOUBLE_EQ(wet.T[0], THTR);
  EXPECT_NEAR(wet.S[1], 0.1 / (th - THTR), 1e-9);
}

// A rising water table takes up the water above residual content between the old and new depth.
TEST_F(UzfWaves, RisingWaterTableReleasesStoredWater) {
  const double th = theta_of(0.1);
  WaveColumn col(10.0, th, 0.1);
  const double Q = col.step(0.1, 1.0, 8.0, 10.0);
  EXPECT_NEAR(Q, 0.1 * 1.0 + 2.0 * (th - THTR), 1e-9);
}

TEST_F(UzfWaves, FullWaveStoreStopsNamingTheColumn) {
  uz::NWAVMAX = 6;
  WaveColumn col(50.0);
  testing::internal::CaptureStdout();
  const int status = test_support::stop_status([&] {
    for (int s = 0; s < 10; ++s) col.step(s % 2 == 0 ? 0.3 : 0.0, 1e-3);
  });
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_GT(status, 0);
  EXPECT_NE(console.find("TOO MANY WAVES IN UNSAT CELL"), std::string::npos) << console;
  EXPECT_NE(console.find("PROGRAM TERMINATED IN"), std::string::npos) << console;
}

// A full store when a bottom wave is inserted under a falling water table, and when a new wave
// starts at a rise of the surface flux: the console line names cell 7, the wave count, column 3
// and row 2, in the package's own words.
TEST_F(UzfWaves, FullStoreAtTheWaterTableOrAtTheSurface) {
  uz::NWAVMAX = 2;
  {
    WaveColumn col(10.0, theta_of(0.1), 0.1);
    testing::internal::CaptureStdout();
    const int status = test_support::stop_status([&] { col.step(0.1, 1.0, 12.0, 10.0); });
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_GT(status, 0);
    EXPECT_TRUE(test_support::has_exact_lines(
        console, {" TOO MANY WAVES IN UNSAT CELL  7 2 3 2   PROGRAM TERMINATED IN UZFLOW-1"}))
        << console;
  }
  {
    WaveColumn col(50.0);
    testing::internal::CaptureStdout();
    const int status = test_support::stop_status([&] { col.step(0.3, 1.0e-3); });
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_GT(status, 0);
    EXPECT_TRUE(test_support::has_exact_lines(
        console, {" TOO MANY WAVES IN UNSAT CELL 7 2 3 2    PROGRAM TERMINATED IN UZFLOW-2"}))
        << console;
  }
}

// Over pulses of infiltration the column closes (the stepwise profile of a trailing set holds its
// water the better the more waves it has; 15 keep it within the tolerance): change of water above THTR plus the water that
// reached the water table equals the infiltration of every step.
TEST_F(UzfWaves, ColumnWaterBalanceOverPulses) {
  WaveColumn col(15.0);
  double in = 0.0, out = 0.0;
  const double rates[] = {0.2, 0.2, 0.0, 0.05, 0.3, 0.0, 0.0, 0.1, 0.1, 0.0, 0.0, 0.0};
  for (int rep = 0; rep < 4; ++rep)
    for (double q : rates) {
      const double before = col.storage();
      const double Q = col.step(q, 2.0);
      in += q * 2.0;
      out += Q;
      EXPECT_GE(Q, 0.0);
      EXPECT_NEAR(col.storage() - before + Q, q * 2.0, 1e-3 * (1.0 + q * 2.0)) << rep << " " << q;
    }
  EXPECT_NEAR(col.storage() + out, in, 1e-2);
}

// The stored lists hold the residual content above a column's live count (as the set-up leaves
// them) while a working copy holds 0 there: the routing reads nothing above the live count, so
// a column routed on either, or on lists with any values above the count, ends bit for bit
// alike, through pulses and water-table moves.
TEST_F(UzfWaves, WhatLiesAboveTheLiveCountLeavesTheRoutingAlike) {
  WaveColumn zeros(15.0), residual(15.0), junk(15.0);
  std::fill(residual.T.begin(), residual.T.end(), THTR);
  const auto fill_above = [](WaveColumn& col) {
    for (std::size_t k = static_cast<std::size_t>(col.n); k < col.D.size(); ++k) {
      col.D[k] = 9.0;
      col.T[k] = 0.3;
      col.F[k] = 0.2;
      col.S[k] = 0.05;
      col.IT[k] = 2;
      col.LT[k] = 1;
    }
  };
  const double rates[] = {0.2, 0.0, 0.05, 0.3, 0.0, 0.1, 0.02, 0.0};
  const double depths[] = {15.0, 15.0, 14.0, 14.0, 15.5, 16.0, 13.5, 13.5};
  double before = 15.0;
  for (int rep = 0; rep < 3; ++rep)
    for (int s = 0; s < 8; ++s) {
      fill_above(junk);
      const double q = rates[s], depth = depths[(s + rep) % 8];
      const double Q0 = zeros.step(q, 0.7, depth, before);
      const double Q1 = residual.step(q, 0.7, depth, before);
      const double Q2 = junk.step(q, 0.7, depth, before);
      before = depth;
      ASSERT_EQ(Q1, Q0) << rep << " " << s;
      ASSERT_EQ(Q2, Q0) << rep << " " << s;
      ASSERT_EQ(residual.n, zeros.n);
      ASSERT_EQ(junk.n, zeros.n);
      for (int k = 0; k < zeros.n; ++k)
        for (const WaveColumn* other : {&residual, &junk}) {
          ASSERT_EQ(other->D[k], zeros.D[k]) << rep << " " << s << " " << k;
          ASSERT_EQ(other->T[k], zeros.T[k]) << rep << " " << s << " " << k;
          ASSERT_EQ(other->F[k], zeros.F[k]) << rep << " " << s << " " << k;
          ASSERT_EQ(other->S[k], zeros.S[k]) << rep << " " << s << " " << k;
          ASSERT_EQ(other->IT[k], zeros.IT[k]) << rep << " " << s << " " << k;
          ASSERT_EQ(other->LT[k], zeros.LT[k]) << rep << " " << s << " " << k;
        }
    }
  EXPECT_GT(zeros.n, 2);
}

// The routing keeps the powers it formed, in a table and per column; a column routed with both
// emptied before every step and one routed right after a copy of its waves was routed with
// another exponent (same bases, other powers kept) end bit for bit alike.
TEST_F(UzfWaves, StoredPowersLeaveTheRoutingBitForBit) {
  WaveColumn cold(15.0), warm(15.0);
  const double rates[] = {0.2, 0.0, 0.05, 0.3, 0.0, 0.1, 0.0, 0.0};
  for (int rep = 0; rep < 3; ++rep)
    for (double q : rates) {
      uz::WAVEPOWMEMO.fill(0);
      uz::WAVERATIOSTORE = {};
      uz::WAVERATIOEXP = {};
      const double Qc = cold.step(q, 2.0);
      WaveColumn other = warm;
      other.eps = 4.5f;
      other.step(q, 2.0);
      const double Qw = warm.step(q, 2.0);
      ASSERT_EQ(Qc, Qw) << rep << " " << q;
      ASSERT_EQ(cold.n, warm.n);
      for (int k = 0; k < cold.n; ++k) {
        ASSERT_EQ(cold.D[k], warm.D[k]) << k;
        ASSERT_EQ(cold.T[k], warm.T[k]) << k;
        ASSERT_EQ(cold.S[k], warm.S[k]) << k;
      }
    }
  EXPECT_GT(cold.n, 3);  // trailing waves were routed
}

// Every outer iteration routes a column's same stored waves again, and the second routing takes
// the powers the first kept for the column. Columns with trailing sets below and above the kept
// positions (more than 64 waves), and a column whose lists hold fewer than 64 positions (as many
// are kept), route alike from a cold start and from a warm one, bit for bit.
struct KeptPowersCase {
  int nwavmax, pulses;
  int places;  // positions kept per column
  int beyond;  // the column held more waves than this
};

TEST_F(UzfWaves, RoutingTheSameWavesAgainUsesTheKeptPowersBitForBit) {
  const KeptPowersCase cases[] = {{21 * 15, 13, 64, 64}, {60, 7, 62, 30}};
  for (const auto& k : cases) {
    uz::NWAVMAX = k.nwavmax;
    uz::WAVEWORK.allocate(1, uz::NWAVMAX + 2, 0.0);
    uz::IWAVEWORK.allocate(1, uz::NWAVMAX + 2, 0);
    WaveColumn col(80.0);
    int most = 0;
    for (int pulse = 0; pulse < k.pulses; ++pulse) {
      col.step(0.4 - 0.028 * pulse, 0.005);  // every step a drop: a new trailing set
      most = std::max(most, col.n);
      for (double q : {0.25, 0.0, 0.12}) {
        WaveColumn cold = col, warm = col, again = col;
        uz::WAVEPOWMEMO.fill(0);
        uz::WAVERATIOSTORE = {};
        uz::WAVERATIOEXP = {};
        const double Qc = cold.step(q, 0.7);
        warm.step(q, 0.7);
        const double Qw = again.step(q, 0.7);
        ASSERT_EQ(Qc, Qw) << k.nwavmax << " " << pulse << " " << q;
        ASSERT_EQ(cold.n, again.n);
        for (int w = 0; w < cold.n; ++w) {
          ASSERT_EQ(cold.D[w], again.D[w]) << w;
          ASSERT_EQ(cold.T[w], again.T[w]) << w;
          ASSERT_EQ(cold.F[w], again.F[w]) << w;
          ASSERT_EQ(cold.S[w], again.S[w]) << w;
          ASSERT_EQ(cold.IT[w], again.IT[w]) << w;
        }
      }
    }
    EXPECT_GT(most, k.beyond) << k.nwavmax;
    EXPECT_EQ(uz::WAVERATIOPLACES, k.places) << k.nwavmax;
    EXPECT_EQ(uz::WAVERATIOSTORE.size(), 7u * 2u * static_cast<unsigned>(k.places)) << k.nwavmax;  // cell 7
  }
}

// The routing keeps the depth ratios of trailing waves by wave position while a call lasts. A
// column whose waves sit at the same positions with the same water contents, routed right after
// another column of other properties, takes none of that column's ratios: it ends bit for bit
// like the same column routed alone with every kept power and ratio emptied before each step. A
// long pulse makes a trailing set that lives on from one step into the next.
TEST_F(UzfWaves, RatiosKeptForOneColumnAreNotTakenByTheNext) {
  struct Case {
    const char* what;
    float eps;
    double thtr;
  };
  const Case cases[] = {{"other epsilon", 5.0f, THTR}, {"other residual content", EPS, 0.12}};
  for (const auto& k : cases) {
    WaveColumn alone(25.0), after(25.0);
    const double rates[] = {0.25, 0.25, 0.25, 0.25, 0.0, 0.0, 0.0, 0.1, 0.1, 0.0, 0.0};
    int carried = 0;  // steps that started with a trailing set
    for (double q : rates) {
      for (int w = 0; w < alone.n; ++w)
        if (alone.IT[w] > 0) ++carried;
      uz::WAVEPOWMEMO.fill(0);
      uz::WAVERATIOS = {};
      uz::WAVERATIOSTORE = {};
      uz::WAVERATIOEXP = {};
      const double Qa = alone.step(q, 1.0);
      // The other column forms the kept ratios afresh, just before the column routes.
      uz::WAVERATIOS = {};
      WaveColumn other = after;
      other.eps = k.eps;
      other.thtr = k.thtr;
      other.step(q, 1.0);
      const double Qb = after.step(q, 1.0);
      ASSERT_EQ(Qa, Qb) << k.what << " " << q;
      ASSERT_EQ(alone.n, after.n) << k.what;
      for (int w = 0; w < alone.n; ++w) {
        ASSERT_EQ(alone.D[w], after.D[w]) << k.what << " " << w;
        ASSERT_EQ(alone.T[w], after.T[w]) << k.what << " " << w;
        ASSERT_EQ(alone.F[w], after.F[w]) << k.what << " " << w;
        ASSERT_EQ(alone.S[w], after.S[w]) << k.what << " " << w;
      }
    }
    EXPECT_GT(carried, 0) << k.what;
  }
}

// The routing finds the sets, moves the waves and picks up the caught waves through masks of
// wave positions; the plain walk over every position gives the same numbers. Columns of random
// properties under random pulses, water-table moves and (for some) evapotranspiration are
// routed both ways, bit for bit, with sets of 15, 4 and 2 waves.
struct WalkCompareCase {
  int ntrail;
  unsigned seed;
};

void expect_same_columns(const WaveColumn& a, const WaveColumn& b, const std::string& where) {
  ASSERT_EQ(a.n, b.n) << where;
  for (int k = 0; k < a.n; ++k) {
    ASSERT_EQ(a.D[k], b.D[k]) << where << " wave " << k + 1;
    ASSERT_EQ(a.T[k], b.T[k]) << where << " wave " << k + 1;
    ASSERT_EQ(a.F[k], b.F[k]) << where << " wave " << k + 1;
    ASSERT_EQ(a.S[k], b.S[k]) << where << " wave " << k + 1;
    ASSERT_EQ(a.IT[k], b.IT[k]) << where << " wave " << k + 1;
    ASSERT_EQ(a.LT[k], b.LT[k]) << where << " wave " << k + 1;
  }
}

TEST_F(UzfWaves, MaskWalksRouteRandomColumnsLikeThePlainWalk) {
  const WalkCompareCase cases[] = {{15, 5u}, {4, 6u}, {2, 7u}};
  long events_with_sets = 0;
  for (const auto& k : cases) {
    uz::NTRAIL = k.ntrail;
    uz::NWAVMAX = 21 * k.ntrail + 40;
    uz::WAVEWORK.allocate(1, uz::NWAVMAX + 2, 0.0);
    uz::IWAVEWORK.allocate(1, uz::NWAVMAX + 2, 0);
    std::mt19937 gen(k.seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int column = 0; column < 200; ++column) {
      const double depth0 = 5.0 + 40.0 * u(gen);
      WaveColumn masks(depth0), plain(depth0);
      masks.thtr = plain.thtr = 0.05 + 0.1 * u(gen);
      masks.T[0] = plain.T[0] = masks.thtr;
      masks.eps = plain.eps = static_cast<float>(3.0 + 4.0 * u(gen));
      const float ks = static_cast<float>(0.1 + u(gen)), thts = static_cast<float>(0.3 + 0.15 * u(gen));
      const bool et = u(gen) < 0.3;
      float extwc_masks = static_cast<float>(masks.thtr + 0.02), extwc_plain = extwc_masks;
      double depth = depth0, prev_masks = 0.0, prev_plain = 0.0;
      for (int step = 0; step < 50; ++step) {
        const double r = u(gen);
        const double q = r < 0.35 ? 0.0 : (r < 0.5 ? masks.F[masks.n - 1] : ks * 0.6 * u(gen));
        const double m = u(gen);
        const double next = m < 0.1 ? depth + 0.5 * u(gen) : (m < 0.2 ? std::max(0.5, depth - 0.5 * u(gen)) : depth);
        UzfColumnStep c;
        c.cell = column + 1;
        c.col = c.row = 1;
        c.surface_flux = q;
        c.depth_now = next;
        c.depth_before = depth;
        c.thtr = masks.thtr;
        c.thts = thts;
        c.ks = ks;
        c.eps = masks.eps;
        c.dt = u(gen) < 0.2 ? 0.05 + 0.5 * u(gen) : 1.0;
        uz::IETOPT = et ? 1 : 0;
        if (et) {
          c.et_rate = 0.002 + 0.01 * u(gen);
          c.ext_depth = static_cast<float>(1.0 + 3.0 * u(gen));
        }
        for (int w = 0; w < masks.n; ++w) events_with_sets += masks.IT[w] > 0 ? 1 : 0;
        double et_masks = 0.0, et_plain = 0.0;
        uz::WAVEWALKPLAIN = false;
        c.extwc = &extwc_masks;
        const double Qm = UZFLOW(masks.lists(), c, masks.n, prev_masks, &et_masks);
        uz::WAVEWALKPLAIN = true;
        c.extwc = &extwc_plain;
        const double Qp = UZFLOW(plain.lists(), c, plain.n, prev_plain, &et_plain);
        const std::string where = "ntrail " + std::to_string(k.ntrail) + " column " + std::to_string(column) +
                                  " step " + std::to_string(step);
        ASSERT_EQ(Qm, Qp) << where;
        ASSERT_EQ(et_masks, et_plain) << where;
        ASSERT_NO_FATAL_FAILURE(expect_same_columns(masks, plain, where));
        depth = next;
      }
    }
  }
  uz::IETOPT = 0;
  EXPECT_GT(events_with_sets, 100);  // trailing sets were routed
}

// Hand-laid columns whose meeting times tie exactly (binary fractions): every tied wave is
// caught in one event, also after the lists closed up below it, the same both ways; a tied wave
// that the pick-up steps over with a set's trailing waves stays.
struct TiedColumnCase {
  const char* what;
  std::vector<double> depth, speed;
  int after;  // waves left
  std::vector<int> trail = {};
};

TEST_F(UzfWaves, TiedMeetingTimesCatchTheSameWavesBothWays) {
  // The times stay by position while the lists close up: with waves 3 and 5 tied, wave 3 is
  // caught, and the pick-up ends before position 5 (the top is then 4).
  const TiedColumnCase cases[] = {
      {"two pairs meet at t = 1", {100.0, 10.0, 9.0, 5.0, 4.0}, {0.0, 1.0, 2.0, 1.0, 2.0}, 4},
      {"three pairs meet at t = 0.5", {100.0, 20.0, 19.5, 12.0, 11.5, 6.0, 5.5}, {0.0, 1.0, 2.0, 1.0, 2.0, 1.0, 2.0},
       5},
      {"a chain closing up", {100.0, 8.0, 7.0, 6.0, 5.0}, {0.0, 1.0, 2.0, 3.0, 4.0}, 3},
      // Wave 3 is caught; the lists close up, and the trailing count then at position 4 steps
      // the pick-up over position 6, whose time ties.
      {"a tie stepped over with a set",
       {100.0, 10.0, 9.0, 7.0, 6.0, 5.0, 4.0, 2.0},
       {0.0, 1.0, 2.0, 1.0, 1.0, 2.0, 2.0, 1.0},
       7,
       {0, 0, 0, 0, 3, 0, 0, 0}},
      // The only earliest time, at position 6, lies under the trailing count at position 5.
      {"the earliest time stepped over with a set",
       {100.0, 10.0, 9.0, 7.0, 6.0, 5.0, 4.0, 2.0},
       {0.0, 1.0, 1.0, 1.0, 1.0, 2.0, 2.0, 1.0},
       8,
       {0, 0, 0, 0, 3, 0, 0, 0}},
  };
  for (const auto& k : cases) {
    const int n = static_cast<int>(k.depth.size());
    WaveColumn masks(k.depth[0]);
    masks.n = n;
    for (int w = 0; w < n; ++w) {
      masks.D[w] = k.depth[w];
      masks.S[w] = k.speed[w];
      masks.T[w] = THTR + 0.01 * (w + 1);
      masks.F[w] = uzf_flux_of_theta(masks.T[w], THTR, THTS, KS, EPS);
      if (!k.trail.empty()) masks.IT[w] = k.trail[w];
    }
    WaveColumn plain = masks;
    uz::WAVEWALKPLAIN = false;
    const double Qm = masks.step(masks.F[n - 1], 3.0);
    uz::WAVEWALKPLAIN = true;
    const double Qp = plain.step(plain.F[n - 1], 3.0);
    EXPECT_EQ(Qm, Qp) << k.what;
    EXPECT_EQ(masks.n, k.after) << k.what;
    ASSERT_NO_FATAL_FAILURE(expect_same_columns(masks, plain, k.what));
  }
}

}  // namespace
