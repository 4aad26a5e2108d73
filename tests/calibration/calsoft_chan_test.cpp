// Channel erodibility calibration: the factor rules of its two passes, the bounds of the
// cumulative factor and of the erodibility, and which channels and items a pass touches.
#include <gtest/gtest.h>

#include <cmath>

#include "calibration/cal_save_module.h"
#include "calibration/calsoft_chan.h"
#include "calibration/calsoft_steps.h"
#include "calsoft_run_support.h"
#include "calibration/soft_calibration_module.h"
#include "control/module_reset.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace chan_cal = calibration_module;
namespace chan_vk = vk_channel_module;

// One region of three chandeg channels, two of class "upper", one of class "lower", each with
// erodibility 0.1; one item of `cls` with target 0.2 and the simulated value `sim`.
class CalsoftChan : public ::testing::Test {
 protected:
  CalsoftChan() {
    reset_all_modules();
    chan_vk::vk_ch.allocate(0, 3);
    const char* cls[] = {"upper", "upper", "lower"};
    for (int c = 1; c <= 3; ++c) {
      chan_vk::vk_ch(c).hs_label = cls[c - 1];
      chan_vk::vk_ch(c).cherod = 0.1f;
    }
    cal_save_module::vk_channel_saved = chan_vk::vk_ch;
    chan_cal::ch_sed_parms.allocate(1, 2);
    set_bounds(0.5f, 3.0f, 0.0f, 1.0f);
    chan_cal::ch_sed_parms(2) = chan_cal::ch_sed_parms(1);
    chan_cal::ch_sed_parms(2).adj_max = 100.0f;  // only the first record counts
    chan_cal::ch_sed_region_count = 1;
    chan_cal::ch_sed_regions.allocate(1, 1);
    auto& r = chan_cal::ch_sed_regions(1);
    r.chan_count = 3;
    r.chans.allocate(1, 3);
    for (int c = 1; c <= 3; ++c) r.chans(c) = c;
    r.item_count = 1;
    r.items.allocate(1, 1);
  }
  ~CalsoftChan() override { reset_all_modules(); }

  static void set_bounds(float adj_min, float adj_max, float val_min, float val_max) {
    auto& p = chan_cal::ch_sed_parms(1);
    p.adj_min = adj_min;
    p.adj_max = adj_max;
    p.val_min = val_min;
    p.val_max = val_max;
  }
  static chan_cal::CH_SED_CALIB& item() { return chan_cal::ch_sed_regions(1).items(1); }
  static void set_item(const char* cls, float sim) {
    auto& it = item();
    it.target.cls = cls;
    it.target.val[0] = 0.2f;
    it.run_sum.val[0] = sim;
    it.yr_sum.val[0] = sim;
    it.len_yr = 1000.0f;
    it.nbyr = 5;
  }
  static float erod(int c) { return chan_vk::vk_ch(c).cherod; }
  static float erod_saved(int c) { return cal_save_module::vk_channel_saved(c).cherod; }
};

TEST_F(CalsoftChan, FirstPassFactorFollowsTheSideOfTheTarget) {
  struct Case {
    float sim;
    float factor;
  };
  // 50 % above the target: 1 / (1.05 + 0.5); 50 % below: 1.05 + (0.2 - 0.1) / 0.1.
  const Case cases[] = {{0.3f, 1.0f / 1.55f}, {0.1f, 2.05f}, {0.25f, 1.0f / 1.3f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sim);
    item() = chan_cal::CH_SED_CALIB{};
    for (int k = 1; k <= 3; ++k) chan_vk::vk_ch(k).cherod = 0.1f;
    set_item("upper", c.sim);
    float applied = 0.0f;
    ASSERT_TRUE(calsoft_chan_erod_pass(1, applied));
    EXPECT_NEAR(applied, c.factor, 1e-5);
    EXPECT_NEAR(item().adj[1], c.factor, 1e-5);
    EXPECT_NEAR(erod(1), 0.1f * c.factor, 1e-6);
    EXPECT_NEAR(erod(2), 0.1f * c.factor, 1e-6);
    EXPECT_FLOAT_EQ(erod(3), 0.1f);  // another class
    EXPECT_FLOAT_EQ(erod_saved(1), erod(1));
    // The adjusted item's sums start afresh.
    EXPECT_EQ(item().nbyr, 0);
    EXPECT_EQ(item().run_sum.val[0], 0.0f);
    EXPECT_EQ(item().yr_sum.val[0], 0.0f);
    EXPECT_NEAR(item().run_sum_prev.val[0], c.sim, 1e-7);
  }
}

TEST_F(CalsoftChan, ItemWithinTolerancePassesAndKeepsItsSums) {
  set_item("basin", 0.203f);  // 1.5 % off
  float applied = -1.0f;
  EXPECT_FALSE(calsoft_chan_erod_pass(1, applied));
  EXPECT_EQ(applied, -1.0f);
  EXPECT_EQ(item().nbyr, 5);
  EXPECT_FLOAT_EQ(erod(1), 0.1f);
}

TEST_F(CalsoftChan, NoLengthOrNoTargetChangesNothing) {
  set_item("basin", 0.1f);
  item().len_yr = 0.0f;
  float applied = 0.0f;
  EXPECT_FALSE(calsoft_chan_erod_pass(1, applied));
  set_item("basin", 0.1f);
  item().target.val[0] = 0.0f;
  EXPECT_FALSE(calsoft_chan_erod_pass(1, applied));
  EXPECT_FLOAT_EQ(erod(1), 0.1f);
}

TEST_F(CalsoftChan, SecondPassMultipliesAndAClipAppliesOnlyTheRestToTheBound) {
  set_item("basin", 0.1f);  // F = 2.05
  float applied = 0.0f;
  ASSERT_TRUE(calsoft_chan_erod_pass(1, applied));
  EXPECT_NEAR(item().adj[1], 2.05f, 1e-5);
  EXPECT_EQ(item().adj_done[1], 0.0f);
  // Still half the target in the second run: 2.05 x 2.05 = 4.2 is clipped to 3; the channels
  // move from 2.05 times their start to 3 times, by 3 / 2.05.
  item().run_sum.val[0] = 0.1f;
  item().len_yr = 1000.0f;
  ASSERT_TRUE(calsoft_chan_erod_pass(2, applied));
  EXPECT_FLOAT_EQ(item().adj[1], 3.0f);
  EXPECT_EQ(item().adj_done[1], 1.0f);
  EXPECT_NEAR(applied, 3.0f / 2.05f, 1e-5);
  EXPECT_NEAR(erod(3), 0.3f, 1e-6);
  EXPECT_NEAR(erod_saved(3), 0.3f, 1e-6);
  EXPECT_NEAR(item().adj_prev[1], 2.05f, 1e-5);
}

// A class the first pass left within its tolerance has made no factor yet; when the second pass
// finds it off its target, its factor starts from 1 like a first pass (a factor of 0 would clip
// it to the lower bound, mark it done, and leave the channels unchanged).
TEST_F(CalsoftChan, SecondPassStartsAClassTheFirstPassLeftAloneFromOne) {
  struct Case {
    float sim;
    float adj_min;
    float factor;  // cumulative factor after the second pass
    float done;
  };
  const Case cases[] = {
      {0.1f, 0.5f, 2.05f, 0.0f},          // half the target: 1.05 + 1
      {0.3f, 0.5f, 1.0f / 1.55f, 0.0f},   // 50 % above it
      {0.3f, 0.7f, 0.7f, 1.0f},           // 1 / 1.55 lies below the lower bound 0.7
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sim);
    item() = chan_cal::CH_SED_CALIB{};
    for (int k = 1; k <= 3; ++k) chan_vk::vk_ch(k).cherod = 0.1f;
    cal_save_module::vk_channel_saved = chan_vk::vk_ch;
    set_bounds(c.adj_min, 3.0f, 0.0f, 1.0f);
    set_item("basin", 0.201f);  // 0.5 % off
    float applied = 0.0f;
    EXPECT_FALSE(calsoft_chan_erod_pass(1, applied));
    item().run_sum.val[0] = c.sim;
    ASSERT_TRUE(calsoft_chan_erod_pass(2, applied));
    EXPECT_NEAR(item().adj[1], c.factor, 1e-5);
    EXPECT_NEAR(applied, c.factor, 1e-5);
    EXPECT_EQ(item().adj_done[1], c.done);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(erod(k), 0.1f * c.factor, 1e-6);
      EXPECT_NEAR(erod_saved(k), 0.1f * c.factor, 1e-6);
    }
  }
}

TEST_F(CalsoftChan, ClippedFirstPassIsDoneAndPassedOverInTheSecond) {
  set_bounds(0.5f, 1.5f, 0.0f, 1.0f);
  set_item("upper", 0.1f);  // F = 2.05, clipped to 1.5
  float applied = 0.0f;
  ASSERT_TRUE(calsoft_chan_erod_pass(1, applied));
  EXPECT_FLOAT_EQ(applied, 1.5f);
  EXPECT_NEAR(erod(1), 0.15f, 1e-6);
  EXPECT_EQ(item().adj_done[1], 1.0f);
  item().run_sum.val[0] = 0.1f;
  item().len_yr = 1000.0f;
  EXPECT_FALSE(calsoft_chan_erod_pass(2, applied));
  EXPECT_NEAR(erod(1), 0.15f, 1e-6);
}

TEST_F(CalsoftChan, ErodibilityStaysWithinItsLimitsTheLowerWinning) {
  struct Case {
    float val_min, val_max, expect;
  };
  // 0.1 x 2.05 = 0.205: cut to 0.15; limits crossed: the lower limit 0.3 wins.
  const Case cases[] = {{0.0f, 0.15f, 0.15f}, {0.3f, 0.2f, 0.3f}, {0.0f, 1.0f, 0.205f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.val_max);
    item() = chan_cal::CH_SED_CALIB{};
    for (int k = 1; k <= 3; ++k) chan_vk::vk_ch(k).cherod = 0.1f;
    set_bounds(0.5f, 3.0f, c.val_min, c.val_max);
    set_item("lower", 0.1f);
    float applied = 0.0f;
    ASSERT_TRUE(calsoft_chan_erod_pass(1, applied));
    EXPECT_NEAR(erod(3), c.expect, 1e-6);
    EXPECT_NEAR(erod_saved(3), c.expect, 1e-6);
  }
}

TEST_F(CalsoftChan, ChannelThatDidNotWidenTakesTheLargestFactor) {
  set_item("basin", 0.0f);
  float applied = 0.0f;
  ASSERT_TRUE(calsoft_chan_erod_pass(1, applied));
  EXPECT_FLOAT_EQ(applied, 3.0f);
  EXPECT_TRUE(std::isfinite(erod(1)));
  EXPECT_NEAR(erod(1), 0.3f, 1e-6);
}

TEST_F(CalsoftChan, RegionWithoutChannelsChangesItsItemOnly) {
  chan_cal::ch_sed_regions(1).chan_count = 0;
  set_item("basin", 0.3f);
  float applied = 0.0f;
  ASSERT_TRUE(calsoft_chan_erod_pass(1, applied));
  EXPECT_NEAR(item().adj[1], 1.0f / 1.55f, 1e-5);
  EXPECT_EQ(item().nbyr, 0);
  EXPECT_FLOAT_EQ(erod(1), 0.1f);
}

// The whole step on the example: one run per pass that changed a channel, each from the saved
// state, which holds the changed erodibility.
TEST(CalsoftChanRuns, OneRunPerPassThatChangedSomething) {
  struct Case {
    float target;
    float sim;
    int runs;
  };
  // Within 2 %: nothing changes and nothing runs. Far from its target: both passes change the
  // channels (the second one from the sums of the first re-run).
  const Case cases[] = {{0.2f, 0.201f, 0}, {1000.0f, 500.0f, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runs);
    auto dir = calsoft_run::run_example(nullptr);
    chan_cal::cal_codes(6) = "y";
    chan_cal::ch_sed_parms.allocate(1, 1);
    chan_cal::ch_sed_parms(1).adj_min = 0.01f;
    chan_cal::ch_sed_parms(1).adj_max = 1.0e30f;
    chan_cal::ch_sed_parms(1).val_max = 1.0f;
    chan_cal::ch_sed_region_count = 1;
    chan_cal::ch_sed_regions.allocate(1, 1);
    auto& r = chan_cal::ch_sed_regions(1);
    r.chan_count = 3;
    r.chans.allocate(1, 3);
    for (int k = 1; k <= 3; ++k) r.chans(k) = k;
    r.item_count = 1;
    r.items.allocate(1, 1);
    r.items(1).target.cls = "basin";
    r.items(1).target.val[0] = c.target;
    r.items(1).run_sum.val[0] = c.sim;
    r.items(1).len_yr = 10.0f;
    const float start = chan_vk::vk_ch(1).cherod;
    EXPECT_EQ(calsoft_run::count_runs([] { calsoft_chan_erod(); }), c.runs);
    // The restore after the last pass keeps what the passes changed.
    EXPECT_EQ(chan_vk::vk_ch(1).cherod, cal_save_module::vk_channel_saved(1).cherod);
    if (c.runs == 0) {
      EXPECT_EQ(chan_vk::vk_ch(1).cherod, start);
    } else {
      EXPECT_GT(chan_vk::vk_ch(1).cherod, start);
    }
    dir.reset();
    reset_all_modules();
  }
}

}  // namespace
