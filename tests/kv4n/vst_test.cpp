// The variably-saturated step with worked values: water content and saturation of a partly
// saturated cell with and without an unsaturated-zone value, a dry cell, a no-flow marker, a
// confined marker, and a porosity below the water-content floor.
#include <gtest/gtest.h>

#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "kv4n/kv4n_clock.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_vst.h"

namespace kv = kv4n_module;
namespace gb = karstel_grid_block;

TEST(VariablySaturated, WorkedValues) {
  struct Case {
    const char* what;
    float b, phi, record;
    float theta, sat, b_after;
  };
  const Case cases[] = {
      {"partly saturated, no record", 4.0f, 0.3f, 0.0f, 0.228f, 0.76f, 4.0f},
      {"partly saturated, record 0.25", 4.0f, 0.3f, 0.25f, 0.27f, 0.9f, 4.0f},
      {"dry", 0.0f, 0.3f, 0.0f, 0.1f, 0.1f / 0.3f, 0.0f},
      {"no-flow marker", 1.0e30f, 0.3f, 0.0f, 0.1f, 0.1f / 0.3f, 0.0f},
      {"fully saturated", 12.0f, 0.3f, 0.05f, 0.3f, 1.0f, 12.0f},
      {"confined marker", -111.0f, 0.3f, 0.0f, 0.3f, 1.0f, -111.0f},
      {"porosity below the floor", 4.0f, 0.05f, 0.03f, 0.05f, 1.0f, 4.0f},
  };
  for (const Case& c : cases) {
    reset_karstel_modules();
    gb::NCOL = gb::NROW = gb::NLAY = 1;
    auto& ctl = kv::kv4n_control;
    ctl.NODES = 1;
    ctl.NSPEC = 1;
    auto& a = kv::kv4n_arrays;
    a.POROS.allocate(1, 1, 1, 1, 1, 1, c.phi);
    a.DZ.allocate(1, 1, 1, 1, 1, 1, 10.0f);
    a.ICSTAT.allocate(1, 1, 1, 1, 1);
    auto& f = kv::kv4n_flow;
    f.THKSAT.allocate(1, 1, 1, 1, 1, 1, c.b);
    f.QZZ.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    KV4N_VST_ALLOC();
    auto& v = kv::kv4n_vst;
    v.WCONT(1, 1, 1) = c.record;
    KV4N_VST_STEP();
    EXPECT_NEAR(v.WCONT(1, 1, 1), c.theta, 1e-6) << c.what;
    EXPECT_NEAR(v.SATCELL(1, 1, 1), c.sat, 2e-6) << c.what;
    EXPECT_EQ(f.THKSAT(1, 1, 1), c.b_after) << c.what;
    // The first step leaves the previous saturation equal to the new one.
    EXPECT_EQ(v.SATRAT(1, 1, 1), v.SATCELL(1, 1, 1)) << c.what;
  }
}

// A cell whose water content rose from 0.2 to 0.25 in the flow step, carried in two transport
// steps with nothing but storage: the first step dilutes 5 g/m3 to 4 (the dissolved mass 0.2 x 5
// stays), and the second, which starts at the new water content, keeps 4. The step budget's
// starting water content is the one the storage term took.
TEST(VariablySaturated, StorageStartsEachTransportStepFromItsWaterContent) {
  reset_karstel_modules();
  gb::NCOL = gb::NROW = gb::NLAY = 1;
  gb::DELR.allocate(1, 1, 10.0f);
  gb::DELC.allocate(1, 1, 10.0f);
  auto& ctl = kv::kv4n_control;
  ctl.NODES = 1;
  ctl.NSPEC = 1;
  ctl.MOBILE.allocate(1, 1, 1);
  ctl.PKGON[kv::VST] = -1;
  auto& a = kv::kv4n_arrays;
  a.ICSTAT.allocate(1, 1, 1, 1, 1);
  for (auto* t : {&a.CONC, &a.CSTART, &a.CADVECT}) t->allocate(1, 1, 1, 1, 5.0f);
  a.RFAC.allocate(1, 1, 1, 1, 1.0f);
  a.POROS.allocate(1, 1, 1, 1, 1, 1, 0.3f);
  a.DZ.allocate(1, 1, 1, 1, 1, 1, 10.0f);
  a.THKCUR.allocate(1, 1, 1, 1, 1, 1, 10.0f);
  KV4N_VST_ALLOC();
  auto& v = kv::kv4n_vst;
  v.SATRAT(1, 1, 1) = 0.2f / 0.3f;  // the previous flow step's saturation
  v.WCONT(1, 1, 1) = 0.25f;
  auto& b = kv::kv4n_budget;
  b.MASSIO.allocate(1, 28, 1, 2, 1, 1, 0.0f);
  auto& clk = kv::kv4n_clock;
  clk.initial_mass_done = true;
  clk.FLEND = 2.0f;
  clk.DTSTEP = 1.0f;
  auto& g = kv::kv4n_gcg;
  g.NBAND = 7;
  std::vector<float> A(7, 0.0f), rhs(1, 0.0f);
  const float want[2] = {4.0f, 4.0f}, start[2] = {0.2f, 0.25f};
  for (int step = 1; step <= 2; ++step) {
    clk.ITRSTEP = step;
    clk.ISPEC = 1;
    KV4N_STEP_ADVANCE();
    EXPECT_NEAR(v.WCONTB(1, 1, 1), start[step - 1], 1e-6) << "step " << step;
    KV4N_STORAGE_FORMULATE(A.data(), rhs.data());
    a.CONC(1, 1) = rhs[0] / A[0];  // storage alone: the solve is one division
    EXPECT_NEAR(a.CONC(1, 1), want[step - 1], 1e-5) << "step " << step;
  }
}
