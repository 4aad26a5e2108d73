// Hydrology soft calibration of the hru_lte elements: the curve-number update, the passes with
// their steps and bounds, the re-runs and their log, and the hru_lte soft data and sums.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calibration/cal_save_module.h"
#include "calibration/calibration_module.h"
#include "calibration/calsoft.h"
#include "calibration/calsoft_hyd.h"
#include "calibration/plant_calibration_module.h"
#include "calibration/soft_calibration_module.h"
#include "calibration/soft_data_read.h"
#include "calibration/soft_sums.h"
#include "control/input_file_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_lte_module.h"
#include "output/landscape/landscape_output_module.h"
#include "support/test_folder.h"

namespace {

namespace cal = calibration_module;
namespace sv = cal_save_module;
namespace hl = hru_lte_module;

float lte_curve_at(const hl::HRU_LTE_ELEMENT& e, float x) { return x / (x + std::exp(e.scurve_a - e.scurve_b * x)); }

TEST(CalsoftLteCurve, TheRetentionCurvePassesBothPoints) {
  struct Case {
    float cn2, cn3_swf;
    bool floor;
    float cn2_kept, x1;
  };
  const Case cases[] = {
      {70.0f, 0.5f, false, 70.0f, 150.0f},
      {70.0f, 0.0f, true, 70.0f, 100.0f},   // the floor, half the field capacity, lies below
      {100.0f, 0.5f, false, 98.0f, 150.0f},  // no retention at 100: held at 98
      {70.0f, 1.0f, false, 70.0f, 199.95f},  // a wet point at saturation moves just below it
  };
  for (const auto& c : cases) {
    hl::HRU_LTE_ELEMENT e;
    e.awc = 100.0f;
    e.ul = 200.0f;
    e.cn2 = c.cn2;
    e.cn3_swf = c.cn3_swf;
    hru_lte_cn_update(e, c.floor);
    EXPECT_FLOAT_EQ(e.cn2, c.cn2_kept) << c.cn2;
    ASSERT_GT(e.smx, 0.0f) << c.cn2;
    const float u = 100.0f - e.cn2;
    const float cn3 = e.cn2 * std::exp(0.00673f * u);
    const float y1 = 1.0f - 254.0f * (100.0f / cn3 - 1.0f) / e.smx;
    const float y2 = 1.0f - 2.54f / e.smx;
    EXPECT_NEAR(lte_curve_at(e, c.x1), y1, 1.0e-4f) << c.cn2 << " " << c.cn3_swf;
    EXPECT_NEAR(lte_curve_at(e, 200.0f), y2, 1.0e-4f) << c.cn2 << " " << c.cn3_swf;
  }
  // By hand for cn2 70: cn1 = 70 - 600 / (30 + e^0.643) = 51.19, so the driest retention is
  // 254 x (100 / 51.19 - 1) = 242.2 mm.
  hl::HRU_LTE_ELEMENT e;
  e.awc = 100.0f;
  e.ul = 200.0f;
  e.cn2 = 70.0f;
  e.cn3_swf = 0.5f;
  hru_lte_cn_update(e, false);
  EXPECT_NEAR(e.smx, 242.17f, 0.05f);
}

// Two hru_lte elements in one region with one land use of 1000 mm precipitation.
class CalsoftLte : public ::testing::Test {
 protected:
  CalsoftLte() : dir("", true) {
    reset_all_modules();
    hl::hlt.allocate(1, 2);
    for (auto& e : hl::hlt) {
      e.awc = 100.0f;
      e.ul = 200.0f;
      e.cn2 = 70.0f;
      e.cn3_swf = 0.5f;
      e.etco = 1.0f;
      e.perco = 0.5f;
      e.revapc = 0.1f;
      hru_lte_cn_update(e, false);
    }
    sv::hru_lte_saved = hl::hlt;
    cal::wb_region_count = 1;
    cal::wb_regions.allocate(0, 1);
    cal::wb_soft_lte.allocate(0, 1);
    auto& soft = cal::wb_soft_lte(1);
    soft.elem_count = 2;
    soft.elems.allocate(1, 2);
    soft.elems(1) = 1;
    soft.elems(2) = 2;
    soft.lum_count = 1;
    soft.lum.allocate(1, 1);
    lu().ha = 40.0f;
    lu().precip = 1000.0f;
    cal::wb_parms_count = 10;
    cal::wb_parms.allocate(1, 10);
    for (auto& p : cal::wb_parms) {
      p.adj_min = -10.0f;
      p.adj_max = 10.0f;
      p.val_min = -100.0f;
      p.val_max = 100.0f;
    }
  }
  ~CalsoftLte() override { reset_all_modules(); }
  static cal::LANDUSE_WB_CALIB& lu() { return cal::wb_soft_lte(1).lum(1); }
  test_support::TestFolder dir;
};

TEST_F(CalsoftLte, Cn2PassesStepTowardRunoffWithinTheirBounds) {
  struct Case {
    const char* what;
    float start, adj_min, adj_max, simulated, after_first;
    float adj, cn2;
    int runs;
  };
  const Case cases[] = {
      // target 300 mm: (300 - 270) / 15 = 2; the re-run meets the target
      {"step", 0.0f, -10.0f, 10.0f, 270.0f, 300.0f, 2.0f, 72.0f, 1},
      {"upper bound", 0.0f, -10.0f, 1.0f, 270.0f, 300.0f, 1.0f, 71.0f, 1},
      // (300 - 360) / 15 = -4 from -1 passes -3: the elements move by -2
      {"lower bound", -1.0f, -3.0f, 10.0f, 360.0f, 300.0f, -3.0f, 68.0f, 1},
      // no response: the second pass moves toward the target by rel / 200 = 0.0005
      // (the two cn3_swf passes, fitted to runoff too, run as well)
      {"no response, low", 0.0f, -10.0f, 10.0f, 270.0f, 270.0f, 2.0005f, 72.0005f, 4},
      {"no response, high", 0.0f, -10.0f, 10.0f, 330.0f, 330.0f, -2.0005f, 67.9995f, 4},
  };
  for (const auto& c : cases) {
    hl::hlt = sv::hru_lte_saved = [] {
      auto h = hl::hlt;
      for (auto& e : h) e.cn2 = 70.0f;
      return h;
    }();
    lu() = cal::LANDUSE_WB_CALIB{};
    lu().ha = 40.0f;
    lu().precip = 1000.0f;
    lu().target.srr = 0.3f;
    lu().run_sum.srr = c.simulated;
    lu().adj.val[0] = c.start;
    cal::wb_parms(1).adj_min = c.adj_min;
    cal::wb_parms(1).adj_max = c.adj_max;
    cal::cal_codes(1) = "y";
    int runs = 0;
    calsoft_hru_lte([&](bool changed) {
      if (!changed) return;
      ++runs;
      lu().precip = 1000.0f;
      lu().run_sum.srr = c.after_first;
    });
    EXPECT_EQ(runs, c.runs) << c.what;
    EXPECT_NEAR(lu().adj.val[0], c.adj, 1.0e-5f) << c.what;
    for (int e : {1, 2}) {
      EXPECT_NEAR(hl::hlt(e).cn2, c.cn2, 1.0e-4f) << c.what;
      EXPECT_FLOAT_EQ(sv::hru_lte_saved(e).cn2, hl::hlt(e).cn2) << c.what;
      EXPECT_FLOAT_EQ(sv::hru_lte_saved(e).scurve_b, hl::hlt(e).scurve_b) << c.what;
    }
    EXPECT_EQ(cal::cal_codes(1), "n") << c.what;
  }
}

TEST_F(CalsoftLte, EveryPassOutOfToleranceRunsAgainAndIsLogged) {
  lu().target = cal::WB_PROCESS_SET{"basin", 0.3f, 0.05f, 0.2f, 0.6f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  const auto far = [] {
    lu().precip = 1000.0f;
    lu().run_sum = cal::WB_PROCESS_SET{"default", 200.0f, 20.0f, 100.0f, 400.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  };
  far();
  int runs = 0;
  calsoft_hru_lte([&](bool changed) {
    runs += changed ? 1 : 0;
    far();
  });
  EXPECT_EQ(runs, 10);
  plat::close_all_units();
  const auto log = test_support::lines_of(dir.get("hru_lte_cal.log"));
  ASSERT_EQ(log.size(), 10u);
  EXPECT_EQ(log[0], "  first cn2 adj ");
  EXPECT_EQ(log[9], "  cn3_swf adj ");
  // etco + (600 - 400) / 200, then the secant finds no response: + 1/3 / 200
  EXPECT_NEAR(hl::hlt(1).etco, 2.0f + (1.0f / 3.0f) / 200.0f, 1.0e-5f);
  // perco - (200 - 100) / 200, twice: the second pass keeps the sign of target - simulated
  EXPECT_NEAR(hl::hlt(2).perco, -0.5f, 1.0e-5f);
}

// The crops' sums of a run are cleared before each re-run (area and yield kept) and survive the
// step when no pass re-runs, for the plant-growth step that follows.
TEST_F(CalsoftLte, ReRunsClearTheCropSumsAndOnlyThey) {
  cal::plant_cal_region_count = 1;
  cal::plant_cal_regions.allocate(1, 1);
  auto& reg = cal::plant_cal_regions(1);
  reg.crop_count = 1;
  reg.crops.allocate(1, 1);
  auto& crop = reg.crops(1);
  const auto fill_crop = [&crop] {
    crop.ha = 40.0f;
    crop.yield_sum = 240.0f;
    crop.nbyr = 2;
    crop.run_sum.name = "corn";
    crop.run_sum.val[0] = 6.0f;
  };
  struct Case {
    const char* what;
    float simulated;  // runoff, mm; the target is 300 mm
    int runs;
  };
  const Case cases[] = {{"within tolerance", 300.0f, 0}, {"out of tolerance", 270.0f, 1}};
  for (const auto& c : cases) {
    fill_crop();
    lu() = cal::LANDUSE_WB_CALIB{};
    lu().ha = 40.0f;
    lu().precip = 1000.0f;
    lu().target.srr = 0.3f;
    lu().run_sum.srr = c.simulated;
    int runs = 0;
    bool cleared_before_run = true;
    calsoft_hru_lte([&](bool changed) {
      if (!changed) return;
      ++runs;
      cleared_before_run = cleared_before_run && crop.nbyr == 0 && crop.run_sum.val[0] == 0.0f &&
                           crop.run_sum.name == "default" && crop.ha == 40.0f && crop.yield_sum == 240.0f;
      lu().precip = 1000.0f;
      lu().run_sum.srr = 300.0f;
      fill_crop();  // the re-run sums the crops again
    });
    EXPECT_EQ(runs, c.runs) << c.what;
    EXPECT_TRUE(cleared_before_run) << c.what;
    EXPECT_EQ(crop.nbyr, 2) << c.what;
    EXPECT_FLOAT_EQ(crop.run_sum.val[0], 6.0f) << c.what;
  }
}

TEST_F(CalsoftLte, SoftDataHoldEveryElementOfTheBasinAndSumTheirYears) {
  reset_all_modules();
  namespace lo = landscape_output_module;
  object_counts_module::object_counts.hru_lte = 2;
  hl::hlt.allocate(1, 2);
  hl::hlt(1).area_km2 = 0.1f;
  hl::hlt(2).area_km2 = 0.3f;
  cal::cal_codes(2) = "y";
  dir.put("water_balance.sft", "water_balance.sft\n1\nname lum\nbasin 1\nname srr lfr pcr etr tfr s6 sed wyld bflow s10\n"
                               "basin 0 0 0.2 0.6 0 0 0 0.4 0.25 0\n");
  input_file_module::input_file_names.calibration.water_balance_sft = "water_balance.sft";
  water_balance_sft_read();
  ASSERT_EQ(cal::wb_soft_lte.ubound(), 1);
  const auto& soft = cal::wb_soft_lte(1);
  ASSERT_EQ(soft.elem_count, 2);
  EXPECT_FLOAT_EQ(soft.elem_ha(1), 10.0f);
  EXPECT_FLOAT_EQ(soft.elem_ha(2), 30.0f);
  EXPECT_FLOAT_EQ(soft.lum(1).target.srr, 0.3f);  // the land-use targets, derived as for the HRUs

  lo::hlt_out.allocate(1, 2);
  lo::hlt_out(1).y.wb.precip = 1000.0f;
  lo::hlt_out(2).y.wb.precip = 1000.0f;
  lo::hlt_out(1).y.wb.surq_gen = 100.0f;
  lo::hlt_out(2).y.wb.surq_gen = 300.0f;
  for (int y = 1; y <= 2; ++y) {
    time_module::sim_time.yr_count = y;
    calib_region_wb_sum();
  }
  time_module::sim_time.yrs_prt = 2.0f;
  soft_sums_end_average();
  // Each year (100 x 10 + 300 x 30) / 40 = 250 mm over 1000 mm of precipitation.
  EXPECT_EQ(soft.lum(1).nbyr, 2);
  EXPECT_FLOAT_EQ(soft.lum(1).ha, 40.0f);
  EXPECT_FLOAT_EQ(soft.lum(1).run_sum.srr, 250.0f);
  EXPECT_FLOAT_EQ(soft.lum(1).precip, 1000.0f);
}

}  // namespace
