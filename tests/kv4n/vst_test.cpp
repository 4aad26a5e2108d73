// The variably-saturated step with worked values: water content and saturation of a partly
// saturated cell with and without an unsaturated-zone value, a dry cell, a no-flow marker, a
// confined marker, and a porosity below the water-content floor.
#include <gtest/gtest.h>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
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
