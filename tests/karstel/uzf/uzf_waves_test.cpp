// Kinematic-wave routing of one unsaturated column: wetting fronts, their arrival at the water
// table, trailing waves behind a drop of the infiltration rate, water-table moves, the full wave
// store, and the column's water balance over many steps.
#include <gtest/gtest.h>

#include <cmath>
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

// The routing keeps the powers it formed; a column routed with that table emptied before every
// step and one routed right after a copy of its waves was routed with another exponent (same
// bases, other powers in the table) end bit for bit alike.
TEST_F(UzfWaves, StoredPowersLeaveTheRoutingBitForBit) {
  WaveColumn cold(15.0), warm(15.0);
  const double rates[] = {0.2, 0.0, 0.05, 0.3, 0.0, 0.1, 0.0, 0.0};
  for (int rep = 0; rep < 3; ++rep)
    for (double q : rates) {
      uz::WAVEPOWMEMO.fill(0);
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

}  // namespace
