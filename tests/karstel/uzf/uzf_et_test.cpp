// Evapotranspiration from the waves of an unsaturated column: each position of the root zone
// against the waves, the extinction water content, the split of the water removed by layer, and
// the per-layer terms of a column for the transport link; on the flow-package test grid (top 20,
// layer bottoms 10 and 0).
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "support/test_folder.h"

namespace {

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;

constexpr double ET_THTR = 0.1;
constexpr float ET_THTS = 0.35f, ET_KS = 0.5f, ET_EPS = 3.5f;

double K(double th) { return uzf_flux_of_theta(th, ET_THTR, ET_THTS, ET_KS, ET_EPS); }

// A column at (column 2, row 2) of the test grid whose waves the test lays out; routing steps
// short enough that the fronts hardly move.
struct EtColumn {
  std::vector<double> D, T, F, S;
  std::vector<int> IT, LT;
  int n = 0;
  EtColumn(std::vector<double> depths, std::vector<double> contents) {
    const int room = uz::NWAVMAX + 2;
    D.assign(room, 0.0);
    T.assign(room, 0.0);
    F.assign(room, 0.0);
    S.assign(room, 0.0);
    IT.assign(room, 0);
    LT.assign(room, 0);
    n = static_cast<int>(depths.size());
    for (int k = 0; k < n; ++k) {
      D[k] = depths[k];
      T[k] = contents[k];
      F[k] = K(T[k]);
    }
    for (int k = 1; k < n; ++k) S[k] = (F[k] - F[k - 1]) / (T[k] - T[k - 1]);
  }
  UzfWaveLists lists() { return {D.data(), T.data(), F.data(), S.data(), IT.data(), LT.data()}; }
  // Total water above ET_THTR from land surface to the water table.
  double storage() { return uzf_water_above(lists(), n, ET_THTR, D[0]); }
  // One step keeping the surface flux of the top wave; returns the water ET removed.
  double et_step(double removal, float extwc, float rd, int split = 0) {
    UzfColumnStep c;
    c.cell = 1;
    c.col = 2;
    c.row = 2;
    c.surface_flux = F[n - 1];
    c.depth_now = c.depth_before = D[0];
    c.thtr = ET_THTR;
    c.thts = ET_THTS;
    c.ks = ks;
    c.eps = eps;
    c.dt = dt;
    c.et_rate = removal / dt;
    extinction = extwc;
    c.extwc = &extinction;
    c.ext_depth = rd;
    c.first_layer = 1;
    c.land = 20.0;
    c.head = 20.0 - D[0];
    c.split = split;
    double prev = 0.0, et = 0.0;
    UZFLOW(lists(), c, n, prev, &et);
    return et;
  }
  float extinction = 0.0f;
  float ks = ET_KS, eps = ET_EPS;  // the column's properties in et_step
  double dt = 1.0e-4;              // et_step's length
};

// A column whose top wave (content 0.12) lies above a trailing set: leader at position 2 (depth
// 6), its count of 3 at position 3, members at positions 3 to 5. Steps are very short; a first
// step without ET lets the routing lay the members out along the set's fan, where the next step
// leaves them.
EtColumn trailing_set_in_the_root_zone(float ks = ET_KS, float eps = ET_EPS) {
  EtColumn col({15.0, 6.0, 4.0, 2.0, 1.5, 0.5}, {0.3, 0.28, 0.25, 0.22, 0.2, 0.12});
  col.ks = ks;
  col.eps = eps;
  col.dt = 1.0e-10;
  for (int k = 0; k < col.n; ++k) col.F[k] = uzf_flux_of_theta(col.T[k], ET_THTR, ET_THTS, ks, eps);
  col.LT[1] = 1;
  col.IT[2] = 3;
  col.S[1] = static_cast<double>(eps) * ks / (ET_THTS - ET_THTR) *
             std::pow((0.28 - ET_THTR) / (ET_THTS - ET_THTR), eps - 1.0);
  for (int k = 2; k < col.n; ++k) col.S[k] = 0.0;
  col.et_step(0.0, 0.15f, 1.0f);
  return col;
}

class UzfEt : public testing::Test {
 protected:
  flow_test::FlowRun run{"flow_lpf"};
  void SetUp() override {
    if (run.setup() != -1) throw std::runtime_error("the basic set-up stopped");
    uz::IETOPT = 1;
    uz::NTRAIL = 15;
    uz::NWAVMAX = 21 * 15;
    uz::WAVEWORK.allocate(1, uz::NWAVMAX + 2, 0.0);
    uz::IWAVEWORK.allocate(1, uz::NWAVMAX + 2, 0);
    uz::UZETLAY.allocate(1, gb::NCOL, 1, gb::NROW, 1, gb::NLAY, 0.0);
  }
};

TEST_F(UzfEt, SingleWaveWithTheWaterTableInTheRootZone) {
  struct Case {
    float extwc;
    double expected_theta;
  };
  // Dried by the removal; stopped at the extinction water content; already at or below it.
  const Case cases[] = {{0.15f, 0.24}, {0.245f, 0.245}, {0.26f, 0.25}};
  for (const auto& c : cases) {
    EtColumn col({1.5}, {0.25});
    const double before = col.storage();
    const double et = col.et_step(0.01, c.extwc, 2.0f);
    EXPECT_EQ(col.n, 1);
    EXPECT_NEAR(col.T[0], c.expected_theta, 1e-7) << c.extwc;
    EXPECT_NEAR(col.F[0], K(col.T[0]), 1e-12);
    EXPECT_NEAR(et, (0.25 - c.expected_theta) * 1.5, 1e-7) << c.extwc;
    EXPECT_NEAR(before - col.storage(), et, 1e-9);
  }
}

// Below the root zone the wave keeps its water; a drier wave starts at the extinction depth and
// moves at the jump speed over the wet wave.
TEST_F(UzfEt, SingleWaveBelowTheRootZoneGainsADrierWave) {
  EtColumn col({5.0}, {0.25});
  const double et = col.et_step(0.01, 0.15f, 2.0f);
  ASSERT_EQ(col.n, 2);
  EXPECT_NEAR(col.T[1], 0.24, 1e-12);
  EXPECT_NEAR(col.D[1], 2.0, 1e-6);
  EXPECT_EQ(col.LT[1], 1);
  EXPECT_NEAR(col.S[1], (K(0.25) - K(0.24)) / 0.01, 1e-9);
  EXPECT_NEAR(et, 0.01 * 2.0, 1e-6);
}

TEST_F(UzfEt, TopWaveReachingBelowTheRootZone) {
  EtColumn col({10.0, 3.0}, {ET_THTR, 0.25});
  const double et = col.et_step(0.01, 0.15f, 2.0f);
  ASSERT_EQ(col.n, 3);
  EXPECT_NEAR(col.T[2], 0.24, 1e-12);
  EXPECT_NEAR(col.D[2], 2.0, 1e-6);
  EXPECT_NEAR(et, 0.01 * 2.0, 1e-6);
}

// Fronts inside the root zone: the waves above its base are dried; a wave whose region holds
// the base is cut there by a new wave.
TEST_F(UzfEt, WavesInsideTheRootZoneAreDried) {
  {
    EtColumn col({10.0, 1.0}, {ET_THTR, 0.25});
    const double et = col.et_step(0.01, 0.15f, 2.0f);
    ASSERT_EQ(col.n, 2);
    EXPECT_NEAR(col.T[1], 0.24, 1e-12);
    EXPECT_EQ(col.LT[1], 0);
    EXPECT_NEAR(col.S[1], (col.F[1] - col.F[0]) / (col.T[1] - col.T[0]), 1e-12);
    EXPECT_NEAR(et, 0.01 * 1.0, 1e-6);
  }
  {
    EtColumn col({10.0, 5.0, 1.0}, {ET_THTR, 0.2, 0.25});
    const double before = col.storage();
    const double et = col.et_step(0.01, 0.15f, 2.0f);
    ASSERT_EQ(col.n, 4);
    EXPECT_NEAR(col.D[2], 2.0, 1e-6);
    EXPECT_NEAR(col.T[2], 0.19, 1e-12);
    EXPECT_NEAR(col.T[3], 0.24, 1e-12);
    EXPECT_EQ(col.LT[2], 1);  // drier than the wave below: its own jump speed
    EXPECT_NEAR(et, 0.01 * 2.0, 1e-6);
    // Less what the top wave brought in during the short step.
    EXPECT_NEAR(before - col.storage(), et, 1e-5);
  }
}

// A root-zone base within 1e-5 of a front inside a trailing set cuts the set there without a new
// wave: every position above the cut up to the set's count position plus its count becomes a
// front at the jump speed over the wave below, the top wave just above the set included.
TEST_F(UzfEt, SetCutAtTheRootZoneBaseReleasesTheWaveAboveIt) {
  EtColumn col = trailing_set_in_the_root_zone();
  ASSERT_EQ(col.n, 6);
  const float rd = static_cast<float>(col.D[3] - 5.0e-6);
  const double et = col.et_step(0.01, 0.15f, rd);
  ASSERT_EQ(col.n, 6);
  EXPECT_GT(et, 0.0);
  EXPECT_EQ(col.IT[2], 1);  // the set keeps its member below the cut
  for (int k = 4; k <= 5; ++k) {
    EXPECT_EQ(col.LT[k], 1) << k;
    EXPECT_EQ(col.IT[k], 0) << k;
    EXPECT_NEAR(col.S[k], (K(col.T[k - 1]) - K(col.T[k])) / (col.T[k - 1] - col.T[k]), 1e-12) << k;
  }
  EXPECT_DOUBLE_EQ(col.T[5], 0.12);  // at or below the extinction content: not dried
}

// A root-zone base further inside the set gets a wave of the set's fan whose speed is the
// characteristic speed of its content, eps x Ks formed in double precision; at the extinction
// content it is not dried, and keeps that speed.
TEST_F(UzfEt, WaveInsertedInATrailingSetMovesAtItsCharacteristicSpeed) {
  const float ks = 0.3f, eps = 3.7f;
  const double wide = static_cast<double>(ks) * eps, narrow = static_cast<double>(ks * eps);
  ASSERT_NE(wide, narrow);
  EtColumn col = trailing_set_in_the_root_zone(ks, eps);
  ASSERT_EQ(col.n, 6);
  // The base between the fronts at positions 4 and 5, where the set's fan from its leader gives
  // a content below position 4's; the extinction content between the two, so that only the
  // inserted wave is not dried.
  const auto fan = [&](double d) { return ET_THTR + (0.28 - ET_THTR) * std::pow(d / col.D[1], 1.0 / (eps - 1.0)); };
  const double below = std::min(col.D[3], col.D[1] * std::pow((col.T[3] - ET_THTR) / (0.28 - ET_THTR), eps - 1.0));
  const float rd = static_cast<float>((col.D[4] + below) / 2.0);
  ASSERT_GT(rd, col.D[4]);
  ASSERT_LT(rd, col.D[3] - 1.0e-3);
  const double inserted = fan(rd);
  ASSERT_GT(col.T[3], inserted + 0.001);
  EXPECT_GT(col.et_step(0.01, static_cast<float>((col.T[3] + inserted) / 2.0), rd), 0.0);
  ASSERT_EQ(col.n, 7);
  EXPECT_NEAR(col.D[4], rd, 1e-9);
  const double th = col.T[4];
  EXPECT_NEAR(th, inserted, 1e-9);
  const double span = static_cast<double>(ET_THTS) - ET_THTR;
  const double shape = std::pow((th - ET_THTR) / span, eps - 1.0);
  EXPECT_NEAR(col.S[4], wide / span * shape, 1e-13 * col.S[4]);
  EXPECT_GT(std::fabs(col.S[4] - narrow / span * shape), 1e-10 * col.S[4]);
}

TEST_F(UzfEt, ExtinctionContentBelowResidualIsRaised) {
  EtColumn col({1.5}, {0.25});
  col.et_step(0.01, 0.05f, 2.0f);
  EXPECT_FLOAT_EQ(col.extinction, static_cast<float>(ET_THTR + 1e-5));
  EtColumn none({1.5}, {0.25});
  EXPECT_EQ(none.et_step(0.5e-10, 0.15f, 2.0f), 0.0);  // a demand of at most 1e-10 removes nothing
  EXPECT_DOUBLE_EQ(none.T[0], 0.25);
}

// The water removed is split over the layers down to the water table (layer 1 from 20 to 10,
// layer 2 below), and the parts add up to it.
TEST_F(UzfEt, SplitByLayerSumsToTheWaterRemoved) {
  EtColumn col({11.0}, {0.25});
  const double et = col.et_step(0.01, 0.15f, 12.0f, 1);
  EXPECT_NEAR(et, 0.01 * 11.0, 1e-6);
  EXPECT_NEAR(uz::UZETLAY(2, 2, 1), 0.01 * 10.0, 1e-6);
  EXPECT_NEAR(uz::UZETLAY(2, 2, 2), 0.01 * 1.0, 1e-6);
  EXPECT_NEAR(uz::UZETLAY(2, 2, 1) + uz::UZETLAY(2, 2, 2), et, 1e-9);
}

// The store full: an ET step that needs a new wave stops the run naming the column.
TEST_F(UzfEt, FullStoreStopsTheEtStep) {
  uz::NWAVMAX = 2;
  EtColumn col({5.0}, {0.25});
  testing::internal::CaptureStdout();
  const int status = test_support::stop_status([&] { col.et_step(0.01, 0.15f, 2.0f); });
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_GT(status, 0);
  EXPECT_NE(console.find("TOO MANY WAVES IN UNSAT CELL"), std::string::npos) << console;
}

// ---- Per-layer terms ----

class UzfLayers : public UzfEt {
 protected:
  void SetUp() override {
    UzfEt::SetUp();
    uz::UZTRFLUX.allocate(1, gb::NLAY + 1, 1, gb::NCOL * gb::NROW, 0.0);
    uz::UZTRSTOR.allocate(1, gb::NLAY, 1, gb::NCOL * gb::NROW, 0.0);
    uz::UZTRTHETA.allocate(1, gb::NLAY, 1, gb::NCOL * gb::NROW, 0.0);
    uz::UZSTORLAY.allocate(1, gb::NCOL, 1, gb::NROW, 1, gb::NLAY, 0.0);
    gb::DELT = 2.0f;
  }
};

// Water table at 5 (15 m below land surface 20): layer 1 holds its 10 m, layer 2 the 5 m above
// the water table; the flux leaving each layer is what entered less its storage gain.
TEST_F(UzfLayers, WalkDownToTheWaterTable) {
  EtColumn col({15.0, 4.0}, {0.2, 0.3});
  const int l = 6;  // column 2, row 2
  int L = -1;
  UZLAYERSPLIT(col.lists(), col.n, 2, 2, l, 1, 20.0, 5.0, L, 0.05, ET_THTR, false);
  EXPECT_EQ(L, 2);  // the last layer reached holds the water table
  const double w1 = 0.2 * 4.0 + 0.1 * 6.0, w2 = 0.1 * 5.0;
  EXPECT_NEAR(uz::UZSTORLAY(2, 2, 1), w1, 1e-12);
  EXPECT_NEAR(uz::UZSTORLAY(2, 2, 2), w2, 1e-12);
  EXPECT_NEAR(uz::UZTRTHETA(1, l), w1 / 10.0 + ET_THTR, 1e-12);
  EXPECT_NEAR(uz::UZTRTHETA(2, l), w2 / 5.0 + ET_THTR, 1e-12);
  EXPECT_NEAR(uz::UZTRSTOR(1, l), -w1 / 2.0, 1e-12);
  EXPECT_DOUBLE_EQ(uz::UZTRFLUX(1, l), 0.05);
  EXPECT_NEAR(uz::UZTRFLUX(2, l), std::max(0.0, 0.05 - w1 / 2.0), 1e-12);
  // A steady step passes the flux unchanged.
  L = -1;
  UZLAYERSPLIT(col.lists(), col.n, 2, 2, l, 1, 20.0, 5.0, L, 0.05, ET_THTR, true);
  EXPECT_EQ(L, 2);
  EXPECT_DOUBLE_EQ(uz::UZTRFLUX(3, l), 0.05);
  EXPECT_DOUBLE_EQ(uz::UZTRSTOR(2, l), 0.0);
}

// The walk stops at the water table: the flux leaving the layer that holds it stays in the entry
// below, and the layers underneath keep what an earlier step gave them.
TEST_F(UzfLayers, LayersBelowTheWaterTableKeepTheirValues) {
  struct Case {
    const char* where;
    double head;          // water table; land surface 20, layer 1 down to 10
    double depth, theta;  // the one wave down to the water table
    double held;          // layer 1's water of the previous step
    double leaving;       // flux out of layer 1
    int last;             // last layer whose unsaturated part is split
  };
  const Case cases[] = {
      {"inside layer 1", 15.0, 5.0, 0.2, 0.45, 0.05 - (0.5 - 0.45) / 2.0, 1},
      {"at the bottom of layer 1", 10.0, 10.0, 0.2, 0.95, 0.05 - (1.0 - 0.95) / 2.0, 1},
      {"at land surface", 20.0, 1.0e-9, 0.2, 0.3, 0.05, 0},
  };
  const int l = 6;  // column 2, row 2
  for (const auto& c : cases) {
    EtColumn col({c.depth}, {c.theta});
    uz::UZSTORLAY(2, 2, 1) = c.held;
    uz::UZSTORLAY(2, 2, 2) = 0.7;
    uz::UZTRTHETA(2, l) = 0.3;
    uz::UZTRSTOR(2, l) = 0.01;
    uz::UZTRFLUX(3, l) = 0.04;
    int L = -1;
    UZLAYERSPLIT(col.lists(), col.n, 2, 2, l, 1, 20.0, c.head, L, 0.05, ET_THTR, false);
    EXPECT_EQ(L, c.last) << c.where;
    EXPECT_DOUBLE_EQ(uz::UZTRFLUX(1, l), 0.05) << c.where;
    EXPECT_NEAR(uz::UZTRFLUX(2, l), c.leaving, 1e-12) << c.where;
    EXPECT_NEAR(uz::UZSTORLAY(2, 2, 1), (c.theta - ET_THTR) * (20.0 - c.head), 1e-12) << c.where;
    EXPECT_DOUBLE_EQ(uz::UZSTORLAY(2, 2, 2), 0.7) << c.where;
    EXPECT_DOUBLE_EQ(uz::UZTRTHETA(2, l), 0.3) << c.where;
    EXPECT_DOUBLE_EQ(uz::UZTRSTOR(2, l), 0.01) << c.where;
    EXPECT_DOUBLE_EQ(uz::UZTRFLUX(3, l), 0.04) << c.where;
  }
}

// A water table a little below the bottom front (moved by less than the routing's tolerance)
// still counts the whole profile, and the bottom wave's content down to it.
TEST_F(UzfLayers, WaterBelowTheBottomFrontIsCounted) {
  EtColumn col({15.0, 4.0}, {0.2, 0.3});
  EXPECT_NEAR(uzf_water_above(col.lists(), col.n, ET_THTR, 15.0 + 1e-8), 0.2 * 4.0 + 0.1 * (11.0 + 1e-8), 1e-12);
  EXPECT_NEAR(uzf_water_above(col.lists(), col.n, ET_THTR, 2.0), 0.2 * 2.0, 1e-12);
}

TEST_F(UzfLayers, LayerWithoutThicknessPassesItsInflowOn) {
  // Layer 1 from 20 to 20: nothing of the column lies in it.
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) gb::BOTELEV(j, i, gb::LBOTIDX(1)) = 20.0f;
  EtColumn col({15.0}, {0.2});
  const int l = 6;
  int L = -1;
  UZLAYERSPLIT(col.lists(), col.n, 2, 2, l, 1, 20.0, 5.0, L, 0.05, ET_THTR, false);
  EXPECT_EQ(L, 2);
  EXPECT_DOUBLE_EQ(uz::UZTRFLUX(2, l), 0.05);
  EXPECT_DOUBLE_EQ(uz::UZSTORLAY(2, 2, 1), 0.0);
  EXPECT_NEAR(uz::UZSTORLAY(2, 2, 2), 0.1 * 15.0, 1e-12);
}

// The thickness thresholds are the single-precision 1.0E-15, that is 1.0000000036274937E-15: a
// first layer 1.000000002E-15 thick (land surface that far above its bottom at 0) counts as
// having no thickness, so it holds nothing and passes the flux on; the layer below (0 to -10,
// water table at -5) is split and is the last layer reached.
TEST_F(UzfLayers, ThicknessThresholdIsTheSinglePrecisionValue) {
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      gb::BOTELEV(j, i, gb::LBOTIDX(1)) = 0.0f;
      gb::BOTELEV(j, i, gb::LBOTIDX(2)) = -10.0f;
    }
  const double land = 1.000000002e-15;
  EtColumn col({land + 5.0}, {0.2});
  const int l = 6;
  uz::UZTRTHETA(1, l) = 0.5;
  int L = -1;
  UZLAYERSPLIT(col.lists(), col.n, 2, 2, l, 1, land, -5.0, L, 0.05, ET_THTR, false);
  EXPECT_EQ(L, 2);
  EXPECT_EQ(uz::UZTRTHETA(1, l), 0.0);
  EXPECT_EQ(uz::UZSTORLAY(2, 2, 1), 0.0);
  EXPECT_DOUBLE_EQ(uz::UZTRFLUX(2, l), 0.05);
  EXPECT_NEAR(uz::UZSTORLAY(2, 2, 2), 0.1 * 5.0, 1e-12);
}

TEST(UzfSubsteps, OneSubStepPerDayWithEvapotranspiration) {
  struct Case {
    float delt;
    int unit;
    bool et;
    int count;
    float length;
  };
  const Case cases[] = {{1.0f, 4, true, 1, 1.0f},         {10.0f, 4, true, 10, 1.0f}, {0.5f, 4, true, 1, 0.5f},
                        {86400.0f, 1, true, 1, 86400.0f}, {3.7f, 0, true, 3, 3.7f / 3.0f},
                        {10.0f, 4, false, 1, 10.0f}};
  for (const auto& c : cases) {
    float length = 0.0f;
    EXPECT_EQ(uzf_substeps(c.delt, c.unit, c.et, length), c.count) << c.delt << " " << c.unit;
    EXPECT_FLOAT_EQ(length, c.length) << c.delt << " " << c.unit;
  }
}

}  // namespace
