// Kinematic waves of one unsaturated column: the speed a released trailing wave gets when the
// wave above the water table arrives, and the lines a full store writes when a drop of the
// surface flux needs more trailing waves than the store holds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;

constexpr double SPEED_THTR = 0.1;
constexpr float SPEED_THTS = 0.35f;
constexpr int SPEED_LIST_UNIT = 93;

// A column's lists of room entries; positions from 0.
struct SpeedColumn {
  std::vector<double> D, T, F, S;
  std::vector<int> IT, LT;
  int n = 0;
  float ks = 0.5f, eps = 3.5f;
  explicit SpeedColumn(int room) : D(room, 0.0), T(room, 0.0), F(room, 0.0), S(room, 0.0), IT(room, 0), LT(room, 0) {}
  UzfWaveLists lists() { return {D.data(), T.data(), F.data(), S.data(), IT.data(), LT.data()}; }
  double flux(double th) const { return uzf_flux_of_theta(th, SPEED_THTR, SPEED_THTS, ks, eps); }
  // One step at surface flux q with the water table at depth D[0].
  double step(double q, double dt) {
    UzfColumnStep c;
    c.cell = 4;
    c.col = 7;
    c.row = 5;
    c.surface_flux = q;
    c.depth_now = c.depth_before = D[0];
    c.thtr = SPEED_THTR;
    c.thts = SPEED_THTS;
    c.ks = ks;
    c.eps = eps;
    c.dt = dt;
    double prev = 0.0;
    return UZFLOW(lists(), c, n, prev);
  }
};

class UzfWaveSpeed : public testing::Test {
 protected:
  void SetUp() override {
    reset_karstel_modules();
    gb::ITIMEUNIT = 4;
    gb::ILENUNIT = 2;
    uz::NTRAIL = 15;
    uz::NWAVMAX = 21 * 15;
    uz::WAVEWORK.allocate(1, uz::NWAVMAX + 2, 0.0);
    uz::IWAVEWORK.allocate(1, uz::NWAVMAX + 2, 0);
  }
  void TearDown() override {
    plat::close_all_units();
    reset_karstel_modules();
  }
};

// A front just above the water table leading one trailing wave arrives within the step: the
// trailing wave becomes a leading wave at the characteristic speed of its content, with
// eps x Ks formed in double precision.
TEST_F(UzfWaveSpeed, ReleasedTrailingWaveMovesAtItsCharacteristicSpeed) {
  SpeedColumn col(uz::NWAVMAX + 2);
  col.ks = 0.3f;
  col.eps = 3.7f;
  const double wide = static_cast<double>(col.ks) * col.eps, narrow = static_cast<double>(col.ks * col.eps);
  ASSERT_NE(wide, narrow);
  const double lead = 0.25, trail = 0.2, span = static_cast<double>(SPEED_THTS) - SPEED_THTR;
  const double lead_speed = wide / span * std::pow((lead - SPEED_THTR) / span, col.eps - 1.0);
  col.n = 3;
  col.D[0] = 10.0;
  col.T[0] = SPEED_THTR;
  col.D[1] = 10.0 - 1.0e-4 * lead_speed;  // arrives after a tenth of the step
  col.T[1] = lead;
  col.LT[1] = 1;
  col.S[1] = lead_speed;
  col.D[2] = col.D[1] * std::pow((trail - SPEED_THTR) / (lead - SPEED_THTR), col.eps - 1.0);
  col.T[2] = trail;
  col.IT[2] = 1;
  for (int k = 0; k < col.n; ++k) col.F[k] = col.flux(col.T[k]);
  col.step(col.F[2], 1.0e-3);
  ASSERT_EQ(col.n, 2);
  EXPECT_DOUBLE_EQ(col.T[1], trail);
  EXPECT_EQ(col.LT[1], 1);
  EXPECT_EQ(col.IT[1], 0);
  const double shape = std::pow((trail - SPEED_THTR) / span, col.eps - 1.0);
  EXPECT_NEAR(col.S[1], wide / span * shape, 1e-13 * col.S[1]);
  EXPECT_GT(std::fabs(col.S[1] - narrow / span * shape), 1e-10 * col.S[1]);
}

// A drop of the surface flux whose trailing set (15 waves from position 3) does not fit the store
// stops the run. With a store of 10 a trailing position lies beyond it; with 17 the set fits but
// leaves the column with 17 waves, the store's size. Each stop writes the package's own console
// and listing lines: cell number 4 and the wave count at that moment, without column and row.
TEST_F(UzfWaveSpeed, TrailingSetPastTheStoreStops) {
  struct Case {
    int store;
    std::string console, listing;
  };
  const Case cases[] = {
      {10, " TOO MANY WAVES IN UNSAT CELL 4 3    PROGRAM TERMINATED IN TRAILWAVE2 UZF - 2",
       " TOO MANY WAVES IN UNSAT CELL 4 3    PROGRAM TERMINATED IN UZFLOW-2; INCREASE NSETS2"},
      {17, " TOO MANY WAVES IN UNSAT CELL 4 17    PROGRAM TERMINATED IN UZFLOW-4",
       " TOO MANY WAVES IN UNSAT CELL 4 17    PROGRAM TERMINATED IN UZFLOW-4; INCREASE NSETS2"},
  };
  for (const Case& c : cases) {
    test_support::TestFolder dir;
    gb::ILISTUNIT = SPEED_LIST_UNIT;
    plat::open_unit(SPEED_LIST_UNIT, dir.file("list.txt"), plat::output_options());
    uz::NWAVMAX = c.store;
    SpeedColumn col(uz::NWAVMAX + 2);
    col.n = 2;
    col.D[0] = 30.0;
    col.T[0] = SPEED_THTR;
    col.D[1] = 5.0;
    col.T[1] = 0.3;
    col.F[1] = col.flux(0.3);
    testing::internal::CaptureStdout();
    const int status = test_support::stop_status([&] { col.step(0.0, 1.0e-3); });
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_GT(status, 0) << c.store;
    EXPECT_TRUE(test_support::has_exact_lines(console, {c.console})) << console;
    plat::close_unit(SPEED_LIST_UNIT);
    const std::string listing = dir.get("list.txt");
    EXPECT_TRUE(test_support::has_exact_lines(listing, {c.listing})) << listing;
  }
}

}  // namespace
