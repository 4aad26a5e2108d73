// Hydrology soft calibration of the HRUs: the factor rules and the secant search, the passes of
// each parameter with their steps, bounds and limits, and the number of re-runs of each mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calibration/cal_save.h"
#include "calibration/cal_save_module.h"
#include "calibration/calibration_module.h"
#include "calibration/calsoft_hyd.h"
#include "calibration/soft_calibration_module.h"
#include "control/module_reset.h"
#include "hru/hru_data_read.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

namespace cal = calibration_module;
namespace sv = cal_save_module;

TEST(CalsoftHydRules, PetFactorMovesTheSimulatedAmountTowardTheTarget) {
  struct Case {
    bool wb_mode;
    float s, t, expected;
  };
  const Case cases[] = {
      {true, 250.0f, 200.0f, 1.0f / 1.3f},   // 1 / (1.05 + 0.25)
      {true, 160.0f, 200.0f, 1.3f},          // 1.05 + 40 / 160
      {true, 0.0f, 200.0f, 1.5f},            // nothing simulated: the upper bound
      {false, 250.0f, 200.0f, 1.25f},        // 1 + 50 / 200
      {false, 160.0f, 200.0f, 0.75f},        // 1 - 40 / 160
      {false, 0.0f, 200.0f, 0.5f},           // nothing simulated: the lower bound
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(pet_factor(c.wb_mode, c.s, c.t, 0.5f, 1.5f), c.expected) << c.s;
}

TEST(CalsoftHydRules, SecantStepsThroughTheLastTwoRuns) {
  struct Case {
    float a, a0, s, s0, t, thr;
    bool taken;
    float d;
  };
  const Case cases[] = {
      {0.1f, 0.0f, 40.0f, 30.0f, 50.0f, 1.0f, true, 0.1f},    // the line through (0, 30) and (0.1, 40)
      {0.2f, 0.1f, 60.0f, 40.0f, 50.0f, 1.0f, true, -0.05f},  // overshoot: back half a step
      {0.2f, 0.1f, 40.5f, 40.0f, 50.0f, 1.0f, false, 0.0f},   // amounts within the threshold
      {0.2f, 0.1f, 40.5f, 40.0f, 50.0f, 1.0e-6f, true, 1.9f},
  };
  for (const auto& c : cases) {
    float d = 0.0f;
    EXPECT_EQ(secant_step(c.a, c.a0, c.s, c.s0, c.t, c.thr, d), c.taken) << c.s;
    if (c.taken) {
      EXPECT_NEAR(d, c.d, 1.0e-5f) << c.s;
    }
  }
}

// Four HRUs in one region: 1 "agrl", 2 to 4 "past", 3 tile-drained; one land use "past" with a
// precipitation of 1000 mm. Every "wb_parms.sft" record allows wide adjustments and values.
class CalsoftHyd : public ::testing::Test {
 protected:
  CalsoftHyd() {
    reset_all_modules();
    using namespace hru_module;
    hru.allocate(0, 4);
    hru_names.allocate(0, 4);
    const char* group[] = {"agrl", "past", "past", "past"};
    for (int j = 1; j <= 4; ++j) {
      auto& h = hru(j);
      hru_names(j).lum_group_c = group[j - 1];
      h.latq_co = 0.3f;
      h.cn3_swf = 0.5f;
      h.perco = 0.5f;
      h.perco_lim = perco_limit(0.5f);
      h.petco = 1.0f;
      h.esco = 0.9f;
    }
    hru(3).tiledrain = 1;
    soil_module::soil.allocate(0, 4);
    for (auto& s : soil_module::soil) {
      s.sumfc = 100.0f;
      s.sumul = 200.0f;
    }
    cn2.allocate(1, 4, 70.0f);
    cn_retention.allocate(1, 4);
    cn_shape.allocate(1, 2, 1, 4);
    cal_init_save();

    cal::wb_region_count = 1;
    cal::wb_regions.allocate(0, 1);
    cal::wb_soft.allocate(0, 1);
    auto& reg = cal::wb_regions(1);
    reg.hru_count = 4;
    reg.hrus.allocate(1, 4);
    for (int j = 1; j <= 4; ++j) reg.hrus(j) = j;
    reg.lum_count = 1;
    cal::wb_soft(1).lum_count = 1;
    cal::wb_soft(1).lum.allocate(1, 1);
    lu().target.name = "past";
    lu().ha = 30.0f;
    lu().precip = 1000.0f;
    cal::wb_parms_count = 10;
    cal::wb_parms.allocate(1, 10);
    for (auto& p : cal::wb_parms) {
      p.adj_min = -100.0f;
      p.adj_max = 100.0f;
      p.val_min = -100.0f;
      p.val_max = 100.0f;
    }
    cal::wb_parms(4).adj_min = 0.01f;  // pet_co factors stay positive
  }
  ~CalsoftHyd() override { reset_all_modules(); }
  static cal::LANDUSE_WB_CALIB& lu() { return cal::wb_soft(1).lum(1); }
  // A re-run that leaves the land use with the given amounts.
  static void ran(float cal::WB_PROCESS_SET::*comp, float amount) {
    lu().precip = 1000.0f;
    lu().run_sum.*comp = amount;
  }
  // What each pass ends with: whether it changed something, and the run's title and value.
  struct PassEnd {
    bool changed;
    std::string title;
    float value;
  };
  std::vector<PassEnd> ends;
  void record(bool changed) {
    ends.push_back({changed, cal::run_label.str(), cal::cal_adjust_value});
  }
  static float saved(int j, float hru_module::HRU_RECORD::*f) { return sv::hru_saved(j).*f; }
};

TEST_F(CalsoftHyd, LateralFlowStepsBySecantThenTowardTheTargetAndStopsAtItsBounds) {
  lu().target.lfr = 0.05f;  // 50 mm
  lu().run_sum.lfr = 30.0f;
  cal::wb_parms(3).adj_max = 0.35f;
  cal::wb_parms(3).val_max = 0.6f;
  const float after[] = {40.0f, 40.0f, 40.0f};  // the second re-run moves nothing
  calsoft_latq_co([&](bool changed) {
    record(changed);
    ran(&cal::WB_PROCESS_SET::lfr, after[ends.size() - 1]);
  });
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_EQ(ends[0].title, " first latq_co adj");
  EXPECT_FLOAT_EQ(ends[0].value, 0.1f);   // 0.005 x (50 - 30)
  EXPECT_FLOAT_EQ(ends[1].value, 0.1f);   // secant: 0.1 x (50 - 40) / (40 - 30)
  EXPECT_FLOAT_EQ(ends[2].value, 0.15f);  // toward the target by e = 0.2, clipped at 0.35 from 0.2
  EXPECT_FLOAT_EQ(lu().adj.val[2], 0.35f);
  EXPECT_FLOAT_EQ(lu().adj_done[2], 1.0f);
  // HRUs of "past" (tile drain or not) moved 0.3 -> 0.4 -> 0.5 -> 0.65, held at 0.6.
  for (int j : {2, 3, 4}) {
    EXPECT_FLOAT_EQ(hru_module::hru(j).latq_co, 0.6f) << j;
    EXPECT_FLOAT_EQ(saved(j, &hru_module::HRU_RECORD::latq_co), 0.6f) << j;
  }
  EXPECT_FLOAT_EQ(hru_module::hru(1).latq_co, 0.3f);
  EXPECT_EQ(lu().nbyr, 0);  // cleared for the next run
}

TEST_F(CalsoftHyd, Cn3swfFollowsRunoffAndItsCurveNumbersReachTheSavedState) {
  lu().target.srr = 0.04f;  // 40 mm
  lu().run_sum.srr = 60.0f;
  calsoft_cn3_swf([&](bool changed) {
    record(changed);
    ran(&cal::WB_PROCESS_SET::srr, 60.0f);  // runoff does not respond
  });
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_FLOAT_EQ(ends[0].value, 0.2f);  // (60 - 40) / 100
  // No response: the fallback raises cn3_swf, toward less runoff, by e / 10 = 0.05.
  EXPECT_FLOAT_EQ(ends[1].value, 0.05f);
  EXPECT_FLOAT_EQ(ends[2].value, 0.05f);
  EXPECT_FLOAT_EQ(hru_module::hru(2).cn3_swf, 0.8f);
  EXPECT_FLOAT_EQ(saved(4, &hru_module::HRU_RECORD::cn3_swf), 0.8f);
  EXPECT_FLOAT_EQ(hru_module::hru(3).cn3_swf, 0.5f);  // tile-drained
  // The restore puts back the recomputed retention curve, not the one of the old cn3_swf.
  EXPECT_NE(hru_module::cn_shape(2, 2), 0.0f);
  EXPECT_FLOAT_EQ(sv::cn_shape_saved(1, 2), hru_module::cn_shape(1, 2));
  EXPECT_FLOAT_EQ(sv::cn_shape_saved(2, 2), hru_module::cn_shape(2, 2));
  EXPECT_EQ(sv::cn_shape_saved(1, 3), 0.0f);
  EXPECT_FLOAT_EQ(sv::cn2_saved(2), 70.0f);
}

TEST_F(CalsoftHyd, PetFactorsMultiplyAndAClipAppliesWhatReachesTheBound) {
  lu().target.wyld = 0.2f;  // 200 mm
  lu().run_sum.wyld = 250.0f;
  cal::wb_parms(4).adj_max = 1.3f;
  const float after[] = {220.0f, 200.0f};
  calsoft_pet_esco([&](bool changed) {
    record(changed);
    if (changed) ran(&cal::WB_PROCESS_SET::wyld, after[ends.size() - 1]);
  });
  ASSERT_EQ(ends.size(), 5u);  // two pet passes, then three esco passes with nothing to do
  EXPECT_EQ(ends[0].title, " first pet adj");
  EXPECT_FLOAT_EQ(ends[0].value, 1.25f);
  EXPECT_NEAR(ends[1].value, 1.3f / 1.25f, 1.0e-6f);  // 1.1 x 1.25 clipped at 1.3
  for (std::size_t k = 2; k < ends.size(); ++k) EXPECT_FALSE(ends[k].changed) << k;
  EXPECT_FLOAT_EQ(lu().adj.val[3], 1.3f);
  EXPECT_NEAR(hru_module::hru(2).petco, 1.3f, 1.0e-6f);
  EXPECT_NEAR(saved(3, &hru_module::HRU_RECORD::petco), 1.3f, 1.0e-6f);
  EXPECT_FLOAT_EQ(hru_module::hru(1).petco, 1.0f);
}

TEST_F(CalsoftHyd, PercoPassesMarkLandUsesInToleranceDoneAndKeepTheLimitInStep) {
  // Two land uses: "past" out of tolerance, "agrl" within it.
  auto& soft = cal::wb_soft(1);
  soft.lum.allocate(1, 2);
  soft.lum_count = 2;
  for (int j = 1; j <= 2; ++j) {
    soft.lum(j).target.name = j == 1 ? "past" : "agrl";
    soft.lum(j).target.bflow = 0.2f;  // 200 mm
    soft.lum(j).ha = 10.0f;
    soft.lum(j).precip = 1000.0f;
  }
  soft.lum(1).run_sum.bflow = 100.0f;
  soft.lum(2).run_sum.bflow = 195.0f;
  calsoft_perco([&](bool changed) { record(changed); });
  EXPECT_FLOAT_EQ(ends[0].value, 0.1f);  // 0.001 x (200 - 100)
  EXPECT_FLOAT_EQ(soft.lum(2).adj_done[7], 1.0f);
  EXPECT_FLOAT_EQ(hru_module::hru(1).perco, 0.5f);
  EXPECT_FLOAT_EQ(hru_module::hru(2).perco, 0.6f);
  EXPECT_FLOAT_EQ(hru_module::hru(2).perco_lim, perco_limit(0.6f));
  EXPECT_FLOAT_EQ(sv::hru_saved(2).perco_lim, perco_limit(0.6f));
  EXPECT_FLOAT_EQ(hru_module::hru(3).perco, 0.5f);  // tile-drained
}

TEST_F(CalsoftHyd, EachModeRunsItsPassesAsOftenAsTheyAreDue) {
  // A land use that never comes near its targets: every pass acts and re-runs.
  lu().target = cal::WB_PROCESS_SET{"past", 0.05f, 0.05f, 0.2f, 0.6f, 0.0f, 0.0f, 0.0f, 0.3f, 0.2f, 0.0f};
  const auto far = [] {
    lu().precip = 1000.0f;
    lu().run_sum = cal::WB_PROCESS_SET{"default", 10.0f, 10.0f, 50.0f, 300.0f, 0.0f, 0.0f, 0.0f, 70.0f, 60.0f, 0.0f};
  };
  struct Case {
    const char* mode;
    int runs;
  };
  for (const Case c : {Case{"a", 17}, Case{"y", 18}}) {
    far();
    int runs = 0;
    const SoftRerun count = [&](bool changed) {
      runs += changed ? 1 : 0;
      far();
    };
    if (c.mode[0] == 'a') calsoft_hyd_wb(count);
    else calsoft_hyd_dispatch(count);
    EXPECT_EQ(runs, c.runs) << c.mode;
    for (auto& f : lu().adj_done) f = 0.0f;
    lu().adj = {};
  }
}

TEST_F(CalsoftHyd, AMissingBoundsRecordSkipsItsParameterWithAMessage) {
  test_support::TestFolder dir("", true);
  dir.put("diagnostics.out", "");
  plat::open_unit(plat::DIAGNOSTICS_UNIT, dir.file("diagnostics.out"), plat::output_options());
  cal::wb_parms_count = 9;  // no cn3_swf record
  lu().target.srr = 0.04f;
  lu().run_sum.srr = 60.0f;
  int runs = 0;
  calsoft_cn3_swf([&](bool changed) { runs += changed ? 1 : 0; });
  plat::close_unit(plat::DIAGNOSTICS_UNIT);
  EXPECT_EQ(runs, 0);
  EXPECT_FLOAT_EQ(hru_module::hru(2).cn3_swf, 0.5f);
  const std::string diag = dir.get("diagnostics.out");
  EXPECT_NE(diag.find("no record 10 (cn3_swf)"), std::string::npos) << diag;
  EXPECT_EQ(diag.find("no record 10", diag.find("no record 10") + 1), std::string::npos);  // said once
}

}  // namespace

// The names of the HRUs' land uses are part of the saved state: a land-use change of one run
// (its current land use and calibration group) is undone before the next, and the land use that
// the HRU's data record names stays as read.
TEST(CalibrationSavedState, ARerunStartsFromTheSetUpsLandUseNames) {
  reset_all_modules();
  using namespace hru_module;
  hru.allocate(0, 2);
  hru_names.allocate(0, 2);
  const char* land_use[] = {"corn_lum", "past_lum"};
  const char* group[] = {"crops", "grass"};
  for (int j = 1; j <= 2; ++j) {
    hru_names(j).land_use_mgt = land_use[j - 1];
    hru_names(j).land_use_mgt_c = land_use[j - 1];
    hru_names(j).lum_group_c = group[j - 1];
  }
  cal_init_save();
  hru_names(1).land_use_mgt_c = "forest_lum";
  hru_names(1).lum_group_c = "trees";
  calib_state_restore();
  for (int j = 1; j <= 2; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(hru_names(j).land_use_mgt.str(), land_use[j - 1]);
    EXPECT_EQ(hru_names(j).land_use_mgt_c.str(), land_use[j - 1]);
    EXPECT_EQ(hru_names(j).lum_group_c.str(), group[j - 1]);
  }
}
