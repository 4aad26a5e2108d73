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
    const double dt = 1.0e-4;
    UzfColumnStep c;
    c.cell = 1;
    c.col = 2;
    c.row = 2;
    c.surface_flux = F[n - 1];
    c.depth_now = c.depth_before = D[0];
    c.thtr = ET_THTR;
    c.thts = ET_THTS;
    c.ks = ET_KS;
    c.eps = ET_EPS;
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
};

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
  UZLAYERSPLIT(col.lists(), col.n, 2, 2, l, 1, 20.0, 5.0, 0.05, ET_THTR, false);
  const double w1 = 0.2 * 4.0 + 0.1 * 6.0, w2 = 0.1 * 5.0;
  EXPECT_NEAR(uz::UZSTORLAY(2, 2, 1), w1, 1e-12);
  EXPECT_NEAR(uz::UZSTORLAY(2, 2, 2), w2, 1e-12);
  EXPECT_NEAR(uz::UZTRTHETA(1, l), w1 / 10.0 + ET_THTR, 1e-12);
  EXPECT_NEAR(uz::UZTRTHETA(2, l), w2 / 5.0 + ET_THTR, 1e-12);
  EXPECT_NEAR(uz::UZTRSTOR(1, l), -w1 / 2.0, 1e-12);
  EXPECT_DOUBLE_EQ(uz::UZTRFLUX(1, l), 0.05);
  EXPECT_NEAR(uz::UZTRFLUX(2, l), std::max(0.0, 0.05 - w1 / 2.0), 1e-12);
  // A steady step passes the flux unchanged.
  UZLAYERSPLIT(col.lists(), col.n, 2, 2, l, 1, 20.0, 5.0, 0.05, ET_THTR, true);
  EXPECT_DOUBLE_EQ(uz::UZTRFLUX(3, l), 0.05);
  EXPECT_DOUBLE_EQ(uz::UZTRSTOR(2, l), 0.0);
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
  UZLAYERSPLIT(col.lists(), col.n, 2, 2, l, 1, 20.0, 5.0, 0.05, ET_THTR, false);
  EXPECT_DOUBLE_EQ(uz::UZTRFLUX(2, l), 0.05);
  EXPECT_DOUBLE_EQ(uz::UZSTORLAY(2, 2, 1), 0.0);
  EXPECT_NEAR(uz::UZSTORLAY(2, 2, 2), 0.1 * 15.0, 1e-12);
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
