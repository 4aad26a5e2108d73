// Plant-growth calibration: the rules of its passes with hand values, the plants and HRUs each
// pass touches (full plant names, tile drains), the yearly crop sums and "plant_parms.cal".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calibration/cal_save_module.h"
#include "calibration/calsoft_plant.h"
#include "calibration/calsoft_steps.h"
#include "calibration/plant_calibration_module.h"
#include "calibration/plant_soft_read.h"
#include "calibration/soft_sums.h"
#include "control/basin_module.h"
#include "control/input_file_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/database_counts_module.h"
#include "input/plant_db.h"
#include "input/plant_gro_read.h"
#include "input/plant_parms_read.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "support/test_folder.h"
#include "calsoft_run_support.h"
#include "calibration/cal_save_module.h"

namespace {

namespace plcal = calibration_module;
namespace plm = plant_module;

// Crop slots, from 0.
constexpr int plant_t_epco = plcal::PL_SLOT_EPCO - 1;
constexpr int plant_t_pest = plcal::PL_SLOT_PEST - 1;
constexpr int plant_t_hi = plcal::PL_SLOT_HI - 1;
constexpr int plant_t_lai = plcal::PL_SLOT_LAI - 1;

// Three HRUs of 10 ha: HRU 1 grows "corn" and "corn_silage" (both "corn" in their four-letter
// entries), HRU 2 "corn" and has a tile drain, HRU 3 "soybean_full". One region holds all three
// with the crops "corn" (target 10 t/ha) and "soybean_full"; its parameter records stand in four
// groups of two: pest stress, epco, potential LAI, harvest index.
class CalsoftPlant : public ::testing::Test {
 protected:
  CalsoftPlant() {
    reset_all_modules();
    db_module::plant_db.allocate(0, 3);
    db_module::plant_db(1).name = "corn";
    db_module::plant_db(2).name = "corn_silage";
    db_module::plant_db(3).name = "soybean_full";
    hru_module::hru.allocate(0, 3);
    plm::pcom.allocate(1, 3);
    const int plants[3][2] = {{1, 2}, {1, 0}, {3, 0}};
    for (int h = 1; h <= 3; ++h) {
      hru_module::hru(h).area_ha = 10.0f;
      hru_module::hru(h).perco = 0.5f;
      auto& pc = plm::pcom(h);
      pc.npl = plants[h - 1][1] > 0 ? 2 : 1;
      pc.status.allocate(1, pc.npl);
      pc.pl_name.allocate(1, pc.npl);
      for (int p = 1; p <= pc.npl; ++p) {
        auto& s = pc.status(p);
        s.pl_db = plants[h - 1][p - 1];
        s.epco = 0.8f;
        s.moist_frac = 0.05f;
        s.lai_pot = 4.0f;
        s.harv_idx = 0.5f;
        pc.pl_name(p) = db_module::plant_db(s.pl_db).name.view().substr(0, 4);
      }
    }
    hru_module::hru(2).tiledrain = 1;
    cal_save_module::hru_saved = hru_module::hru;
    cal_save_module::plant_community_saved = plm::pcom;
    plcal::hru_strsa_yr.allocate(1, 3, 60.0f);

    plcal::plant_cal_region_count = 1;
    plcal::plant_cal_regions.allocate(1, 1);
    auto& r = plcal::plant_cal_regions(1);
    r.hru_count = 3;
    r.hrus.allocate(1, 3);
    for (int h = 1; h <= 3; ++h) r.hrus(h) = h;
    r.crop_count = 2;
    r.crops.allocate(1, 2);
    r.crops(1).target.name = "corn";
    r.crops(2).target.name = "soybean_full";
    r.parm_count = 4;
    r.parms.allocate(1, 8);
    const char* names[] = {"pest_stress", "epco", "lai_pot", "harv_idx"};
    const int slots[] = {plant_t_pest, plant_t_epco, plant_t_lai, plant_t_hi};
    for (int g = 0; g < 4; ++g) {
      for (int k = 1; k <= 2; ++k) {
        auto& p = r.parms(g * 2 + k);
        p.name = names[g];
        p.plant = r.crops(k).target.name;
        p.val = 0.8f;
        p.chg_typ = "abschg";
        p.adj_min = -5.0f;
        p.adj_max = 5.0f;
        p.val_min = 0.0f;
        p.val_max = 10.0f;
        r.crops(k).parm[slots[g]] = g * 2 + k;
      }
    }
  }
  ~CalsoftPlant() override { reset_all_modules(); }

  static plcal::CROP_GRO_CALIB& corn() { return plcal::plant_cal_regions(1).crops(1); }
  // Corn's record of the parameter of a slot.
  static plcal::PLANT_CALIB_PARM& corn_parm(int slot) {
    return plcal::plant_cal_regions(1).parms(corn().parm[slot]);
  }
  static void set_corn(float target, float sim) {
    corn().target.val[0] = target;
    corn().run_sum.val[0] = sim;
    corn().ha = 30.0f;
  }
  static plm::PLANT_STATUS& live(int h, int p) { return plm::pcom(h).status(p); }
  // Every plant back to its starting values, live and saved.
  static void reset_plants() {
    for (int h = 1; h <= 3; ++h) {
      for (int p = 1; p <= plm::pcom(h).npl; ++p) {
        for (auto* s : {&live(h, p), &saved(h, p)}) {
          s->epco = 0.8f;
          s->moist_frac = 0.05f;
          s->lai_pot = 4.0f;
          s->harv_idx = 0.5f;
        }
      }
    }
  }
  // Place of corn's record of a slot's parameter: groups pest stress, epco, LAI, harvest index.
  static int plant_corn_record(int slot) {
    const int group = slot == plant_t_pest ? 0 : slot == plant_t_epco ? 1 : slot == plant_t_lai ? 2 : 3;
    return group * 2 + 1;
  }
  static float plant_value_of(const plm::PLANT_STATUS& s, int slot) {
    if (slot == plant_t_epco) return s.epco;
    if (slot == plant_t_pest) return s.moist_frac;
    if (slot == plant_t_lai) return s.lai_pot;
    return s.harv_idx;
  }
  static plm::PLANT_STATUS& saved(int h, int p) { return cal_save_module::plant_community_saved(h).status(p); }
};

TEST_F(CalsoftPlant, FirstEpcoPassSetsEpcoFromTheYieldRatio) {
  struct Case {
    float sim;
    float adj_min;
    float slot;
    float done;
    bool changed;
  };
  const Case cases[] = {
      {15.0f, 0.0f, 0.055f, 0.0f, true},  // 50 % above: 0.06 - 0.01 x 0.5
      {10.5f, 0.0f, 1.0f, 1.0f, true},    // 5 % above (not above 10 %): all the water it needs
      {9.0f, 0.0f, 1.0f, 1.0f, true},     // below the target
      {15.0f, 0.06f, 0.06f, 1.0f, true},  // below the lower bound: at the bound, done
      {10.2f, 0.0f, 0.8f, 0.0f, false},   // within 3 %: the slot holds the file's value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sim);
    corn().adj_done[plant_t_epco] = 0.0f;
    corn_parm(plant_t_epco).adj_min = c.adj_min;
    corn_parm(plant_t_epco).adj_max = 1.0f;
    for (int h = 1; h <= 2; ++h) live(h, 1).epco = saved(h, 1).epco = 0.8f;
    set_corn(10.0f, c.sim);
    EXPECT_EQ(calsoft_plant_pass(PlantPass::epco_first), c.changed);
    EXPECT_NEAR(corn().adj[plant_t_epco], c.slot, 1e-6);
    EXPECT_EQ(corn().adj_done[plant_t_epco], c.done);
    const float plant = c.changed ? c.slot : 0.8f;
    EXPECT_NEAR(live(1, 1).epco, plant, 1e-6);
    EXPECT_NEAR(live(2, 1).epco, plant, 1e-6);
    EXPECT_NEAR(saved(2, 1).epco, plant, 1e-6);
    // "corn_silage" is another plant, whatever its first four letters.
    EXPECT_FLOAT_EQ(live(1, 2).epco, 0.8f);
    EXPECT_FLOAT_EQ(live(3, 1).epco, 0.8f);
  }
}

TEST_F(CalsoftPlant, EpcoSearchNarrowsTheBracketsTowardTheTarget) {
  corn_parm(plant_t_epco).adj_min = 0.0f;
  corn_parm(plant_t_epco).adj_max = 1.0f;
  set_corn(10.0f, 15.0f);
  ASSERT_TRUE(calsoft_plant_pass(PlantPass::epco_first));  // 0.055, brackets 0 and 1
  // Still above the target: the upper bracket comes down to 0.055.
  ASSERT_TRUE(calsoft_plant_pass(PlantPass::epco));
  const float down = 0.055f * 0.333f;
  EXPECT_NEAR(corn().adj[plant_t_epco], down, 1e-6);
  EXPECT_NEAR(corn().adj_hi[plant_t_epco], 0.055f, 1e-6);
  EXPECT_NEAR(corn().adj_prev[plant_t_epco], 0.055f, 1e-6);
  EXPECT_NEAR(live(1, 1).epco, down, 1e-6);
  // Now below: the lower bracket comes up to the value and the value a third toward 0.055.
  corn().run_sum.val[0] = 5.0f;
  ASSERT_TRUE(calsoft_plant_pass(PlantPass::epco));
  const float up = down + (0.055f - down) * 0.333f;
  EXPECT_NEAR(corn().adj[plant_t_epco], up, 1e-6);
  EXPECT_NEAR(corn().adj_lo[plant_t_epco], down, 1e-6);
  EXPECT_NEAR(saved(2, 1).epco, up, 1e-6);
  EXPECT_NEAR(corn().run_sum_prev.val[0], 5.0f, 1e-6);
}

// A crop within tolerance in the first epco pass that falls short later searches upward.
TEST_F(CalsoftPlant, EpcoSearchOfACropFirstWithinToleranceMovesTowardTheTarget) {
  corn_parm(plant_t_epco).val = 0.6f;
  set_corn(10.0f, 10.1f);
  EXPECT_FALSE(calsoft_plant_pass(PlantPass::epco_first));
  corn().run_sum.val[0] = 8.0f;
  ASSERT_TRUE(calsoft_plant_pass(PlantPass::epco));
  EXPECT_NEAR(corn().adj[plant_t_epco], 0.6f + 0.4f * 0.333f, 1e-6);
  EXPECT_NEAR(saved(1, 1).epco, 0.6f + 0.4f * 0.333f, 1e-6);
}

TEST_F(CalsoftPlant, EpcoDoneInTheFirstPassIsNotSearched) {
  corn_parm(plant_t_epco).adj_max = 2.0f;
  set_corn(10.0f, 9.0f);
  ASSERT_TRUE(calsoft_plant_pass(PlantPass::epco_first));
  EXPECT_FLOAT_EQ(corn().adj[plant_t_epco], 1.0f);
  EXPECT_FALSE(calsoft_plant_pass(PlantPass::epco));
  EXPECT_FLOAT_EQ(corn().adj[plant_t_epco], 1.0f);
}

TEST_F(CalsoftPlant, StepPassesMovePlantsByWhatTheSlotMoved) {
  struct Case {
    PlantPass pass;
    int slot;
    float start_slot;
    float adj_max;
    float sim;
    float slot_after;
    float plant_after;
  };
  const Case cases[] = {
      // Pest stress 20 % above the target: +0.2 on the slot (from -1e-9) and on the plants.
      {PlantPass::pest_stress, plant_t_pest, -1.0e-9f, 5.0f, 12.0f, 0.2f, 0.25f},
      // Clipped at 0.1: the plants move by 0.1 + 1e-9, not by the bound itself.
      {PlantPass::pest_stress, plant_t_pest, -1.0e-9f, 0.1f, 12.0f, 0.1f, 0.15f},
      // Potential LAI 10 % below: +5 x 0.1.
      {PlantPass::lai_first, plant_t_lai, 0.0f, 5.0f, 9.0f, 0.5f, 4.5f},
      // A later LAI pass from 0.8 with the bound 1: the slot moves 0.2, and so do the plants.
      {PlantPass::lai, plant_t_lai, 0.8f, 1.0f, 9.0f, 1.0f, 4.2f},
      // Harvest index 20 % below: +0.5 x 0.2.
      {PlantPass::hi_first, plant_t_hi, 0.0f, 5.0f, 8.0f, 0.1f, 0.6f},
      {PlantPass::hi, plant_t_hi, 0.3f, 0.35f, 8.0f, 0.35f, 0.55f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pass));
    reset_plants();
    corn() = plcal::CROP_GRO_CALIB{};
    corn().target.name = "corn";
    corn().parm[c.slot] = plant_corn_record(c.slot);
    corn().adj[c.slot] = c.start_slot;
    corn_parm(c.slot).adj_max = c.adj_max;
    set_corn(10.0f, c.sim);
    ASSERT_TRUE(calsoft_plant_pass(c.pass));
    EXPECT_NEAR(corn().adj[c.slot], c.slot_after, 1e-6);
    EXPECT_NEAR(plant_value_of(live(2, 1), c.slot), c.plant_after, 1e-5);
    EXPECT_NEAR(plant_value_of(saved(1, 1), c.slot), c.plant_after, 1e-5);
    EXPECT_NEAR(plant_value_of(live(1, 2), c.slot), plant_value_of(saved(3, 1), c.slot), 1e-7);
    EXPECT_NEAR(corn().adj_prev[c.slot], c.start_slot, 1e-7);
  }
}

TEST_F(CalsoftPlant, PlantValuesStayWithinTheirLimitsTheLowerWinning) {
  struct Case {
    float val_min, val_max, expect;
  };
  const Case cases[] = {{0.0f, 0.55f, 0.55f}, {0.7f, 0.65f, 0.7f}, {0.0f, 1.0f, 0.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.val_max);
    reset_plants();
    corn().adj[plant_t_hi] = 0.0f;
    corn_parm(plant_t_hi).val_min = c.val_min;
    corn_parm(plant_t_hi).val_max = c.val_max;
    set_corn(10.0f, 8.0f);
    ASSERT_TRUE(calsoft_plant_pass(PlantPass::hi_first));
    EXPECT_NEAR(live(1, 1).harv_idx, c.expect, 1e-6);
    EXPECT_NEAR(saved(1, 1).harv_idx, c.expect, 1e-6);
  }
}

TEST_F(CalsoftPlant, CropsWithinToleranceOrWithoutAreaOrRecordAreLeftAlone) {
  set_corn(10.0f, 10.25f);  // 2.5 % off
  EXPECT_FALSE(calsoft_plant_pass(PlantPass::hi_first));
  set_corn(10.0f, 5.0f);
  corn().ha = 0.0f;
  EXPECT_FALSE(calsoft_plant_pass(PlantPass::hi_first));
  set_corn(10.0f, 5.0f);
  corn().parm[plant_t_hi] = 0;
  EXPECT_FALSE(calsoft_plant_pass(PlantPass::hi_first));
  set_corn(0.0f, 5.0f);
  corn().parm[plant_t_hi] = plant_corn_record(plant_t_hi);
  EXPECT_FALSE(calsoft_plant_pass(PlantPass::hi_first));
  EXPECT_FLOAT_EQ(live(1, 1).harv_idx, 0.5f);
}

TEST_F(CalsoftPlant, CropPercolationReachesWaterloggedUndrainedHrusOnly) {
  struct Case {
    float sim;
    bool changed;
  };
  const Case cases[] = {{7.0f, true}, {9.0f, false}};  // 30 % and 10 % short of 10 t/ha
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sim);
    for (int h = 1; h <= 3; ++h) {
      hru_module::hru(h).perco = cal_save_module::hru_saved(h).perco = 0.5f;
      plcal::hru_strsa_yr(h) = 60.0f;
    }
    set_corn(10.0f, c.sim);
    EXPECT_EQ(calsoft_plant_pass(PlantPass::crop_perco), c.changed);
    const float perco = c.changed ? 0.95f : 0.5f;
    EXPECT_FLOAT_EQ(hru_module::hru(1).perco, perco);
    EXPECT_FLOAT_EQ(cal_save_module::hru_saved(1).perco, perco);
    if (c.changed) {
      EXPECT_NEAR(hru_module::hru(1).perco_lim, 0.06716647f, 1e-6);
      EXPECT_NEAR(cal_save_module::hru_saved(1).perco_lim, 0.06716647f, 1e-6);
      EXPECT_EQ(plcal::hru_strsa_yr(1), 0.0f);
    }
    // The tile-drained HRU and the HRU without corn keep theirs.
    EXPECT_FLOAT_EQ(hru_module::hru(2).perco, 0.5f);
    EXPECT_FLOAT_EQ(hru_module::hru(3).perco, 0.5f);
  }
  // Aeration stress of 50 days or less is not waterlogging.
  hru_module::hru(1).perco = 0.5f;
  plcal::hru_strsa_yr(1) = 50.0f;
  set_corn(10.0f, 7.0f);
  EXPECT_FALSE(calsoft_plant_pass(PlantPass::crop_perco));
}

TEST_F(CalsoftPlant, YearlySumsGiveTheAverageYieldPerHectareOfPrintedYears) {
  auto& t = time_module::sim_time;
  basin_module::basin_print_codes.warmup_years = 1;
  auto& mass = organic_mineral_mass_module::pl_mass;
  mass.allocate(1, 3);
  for (int h = 1; h <= 3; ++h) mass(h).yield_tot.allocate(1, plm::pcom(h).npl);
  corn().run_sum.val[0] = 99.0f;  // left from an earlier run
  // Harvested corn, kg/ha, after each year: 4000 in the warm-up year, 5000 and 7000 later in
  // HRU 1; 6000 a year in HRU 2. HRU 1's "corn_silage" is not corn.
  const float hru1[] = {4000.0f, 9000.0f, 16000.0f};
  const float hru2[] = {6000.0f, 12000.0f, 18000.0f};
  for (int y = 1; y <= 3; ++y) {
    t.yr_count = y;
    mass(1).yield_tot(1).mass = hru1[y - 1];
    mass(1).yield_tot(2).mass = 1.0e6f;
    mass(2).yield_tot(1).mass = hru2[y - 1];
    calsoft_plant_year_sum();
  }
  // The run-end averaging of all soft sums sets the crops' yields.
  t.yrs_prt = 2.0f;
  soft_sums_end_average();
  // Printed years 2 and 3: (5 + 6 + 7 + 6) t/ha x 10 ha over 4 x 10 ha.
  EXPECT_EQ(corn().nbyr, 2);
  EXPECT_NEAR(corn().ha, 40.0f, 1e-4);
  EXPECT_NEAR(corn().yield_sum, 240.0f, 1e-3);
  EXPECT_NEAR(corn().run_sum.val[0], 6.0f, 1e-5);
  // A new run clears the sums at its first year end.
  t.yr_count = 1;
  mass(1).yield_tot(1).mass = 0.0f;
  mass(2).yield_tot(1).mass = 0.0f;
  calsoft_plant_year_sum();
  EXPECT_EQ(corn().nbyr, 0);
  EXPECT_EQ(corn().yield_sum, 0.0f);
}

TEST_F(CalsoftPlant, PlantParmsCalHoldsTheCalibratedValues) {
  test_support::TestFolder dir({}, true);
  plcal::plant_cal_regions(1).name = "north";
  corn().adj[plant_t_pest] = 0.1f;
  corn().adj[plant_t_epco] = 0.3f;
  corn().adj[plant_t_lai] = 20.0f;  // beyond val_max 10
  corn().adj[plant_t_hi] = -0.2f;
  plant_parms_cal_write();
  const auto lines = test_support::lines_of(dir.get("plant_parms.cal"));
  ASSERT_EQ(lines.size(), 3u + 2u + 8u);
  EXPECT_EQ(lines[0], " Calibrated plant parameter file");
  EXPECT_EQ(lines[1], " 1");
  EXPECT_EQ(lines[2], " header");
  EXPECT_EQ(lines[3], " north            2 4   0");
  EXPECT_EQ(lines[4], " header");
  // Pest stress of corn: 0.8 + 0.1; the soybean's slots are unchanged.
  EXPECT_EQ(lines[5],
            " pest_stress     corn             0.9000000 abschg           -5.000000 5.000000 0.000000 10.00000");
  EXPECT_EQ(lines[7].substr(0, 44), " epco            corn             0.3000000 ");
  EXPECT_EQ(lines[9].substr(0, 43), " lai_pot         corn             10.00000 ");
  EXPECT_EQ(lines[6].substr(0, 44), " pest_stress     soybean_full     0.8000000 ");
  EXPECT_EQ(lines[11].substr(0, 44), " harv_idx        corn             0.6000000 ");
}

TEST(CalsoftPlantInit, CropRecordsAndTheirParameterPlacesFromTheFiles) {
  reset_all_modules();
  test_support::TestFolder dir({}, true);
  object_counts_module::object_counts.hru = 3;
  hru_module::hru.allocate(0, 3);
  auto& names = input_file_module::input_file_names.calibration;
  names.plant_gro_sft = "plant_gro.sft";
  names.plant_parms_sft = "plant_parms.sft";
  dir.put("plant_gro.sft",
          "plant_gro.sft\n1\nname plant_tot elem_tot elements\nnorth 2 2 1 -3\nplant yield\n"
          "corn 9.5 1 2 3 4 5\nsoybean_full 3.1 0 0 0 0 0\n");
  // The soybean's harvest-index record is missing (its group holds an epco record instead).
  dir.put("plant_parms.sft",
          "plant_parms.sft\n1\nname n_plants n_parms elem_tot\nnorth 2 4 0\nparm plant val\n"
          "pest_stress corn 0 abschg -1 1 0 1\npest_stress soybean_full 0 abschg -1 1 0 1\n"
          "epco corn 0.9 abschg 0 1 0 1\nepco soybean_full 0.9 abschg 0 1 0 1\n"
          "lai_pot corn 0 abschg -2 2 1 8\nlai_pot soybean_full 0 abschg -2 2 1 8\n"
          "harv_idx corn 0 abschg -0.2 0.2 0.1 0.9\nepco soybean_full 0 abschg -0.2 0.2 0.1 0.9\n");
  read_plant_gro_sft();
  plant_parms_sft_read();
  plant_calib_init();
  ASSERT_EQ(plcal::plant_cal_region_count, 1);
  const auto& r = plcal::plant_cal_regions(1);
  EXPECT_EQ(r.name, "north");
  ASSERT_EQ(r.crop_count, 2);
  EXPECT_EQ(r.hru_count, 3);
  EXPECT_EQ(r.crops(2).target.name, "soybean_full");
  EXPECT_FLOAT_EQ(r.crops(1).target.val[0], 9.5f);
  EXPECT_EQ(r.crops(1).parm[plant_t_pest], 1);
  EXPECT_EQ(r.crops(1).parm[plant_t_epco], 3);
  EXPECT_EQ(r.crops(2).parm[plant_t_lai], 6);
  EXPECT_EQ(r.crops(1).parm[plant_t_hi], 7);
  EXPECT_EQ(r.crops(2).parm[plant_t_hi], 0);
  EXPECT_FLOAT_EQ(r.parms(7).adj_min, -0.2f);
  EXPECT_FLOAT_EQ(r.parms(7).val_max, 0.9f);
  EXPECT_FLOAT_EQ(r.crops(1).adj[plant_t_pest], -1.0e-9f);
  dir.leave();
  reset_all_modules();
}

// The example with one plant-calibration region of all HRUs and the crop "corn" (HRU 1 grows
// and harvests it each year) with target yield `target`; plant_gro.sft and plant_parms.sft are
// named in file.cio.
std::unique_ptr<test_support::TestFolder> plant_run_example(float target) {
  return calsoft_run::run_example([target](test_support::TestFolder& dir) {
    std::string cio = dir.get("file.cio");
    const auto at = cio.find("chg ");
    cio.replace(at, cio.find('\n', at) - at,
                "chg cal_parms.cal calibration.cal null null null null null plant_parms.sft plant_gro.sft");
    dir.put("file.cio", cio);
    dir.put("plant_gro.sft", "plant_gro.sft\n1\nname plant_tot elem_tot\nall 1 0\nplant yield\ncorn " +
                                 std::to_string(target) + " 0 0 0 0 0\n");
    dir.put("plant_parms.sft",
            "plant_parms.sft\n1\nname n_plants n_parms elem_tot\nall 1 4 0\nparm plant val\n"
            "pest_stress corn 0 abschg -0.5 0.5 0 0.9\nepco corn 0.9 abschg 0 1 0.01 1\n"
            "lai_pot corn 0 abschg -2 2 1 8\nharv_idx corn 0 abschg -0.3 0.3 0.1 0.9\n");
  });
}

// The whole step on the example: a crop at its target makes no run; one far above it makes a run
// for each pass that changed its plants, the first the epco pass, and the changes stand in the
// saved state.
TEST(CalsoftPlantRuns, RunsFollowThePassesThatChangedPlants) {
  float yield = 0.0f;
  {
    auto dir = plant_run_example(1.0f);
    ASSERT_EQ(plcal::plant_cal_region_count, 1);
    yield = plcal::plant_cal_regions(1).crops(1).run_sum.val[0];
    ASSERT_GT(yield, 0.0f);
    // At its target: nothing to do.
    plcal::plant_cal_regions(1).crops(1).target.val[0] = yield;
    const float epco = cal_save_module::plant_community_saved(1).status(1).epco;
    EXPECT_EQ(calsoft_run::count_runs([] { calsoft_plant(); }), 0);
    EXPECT_FLOAT_EQ(cal_save_module::plant_community_saved(1).status(1).epco, epco);
    dir.reset();
    reset_all_modules();
  }
  auto dir = plant_run_example(yield / 2.0f);
  std::string console;
  const int runs = calsoft_run::count_runs([] { calsoft_plant(); }, &console);
  // The first epco pass changes corn (twice its target: epco 0.05); the later passes run only
  // while corn stays out of tolerance.
  EXPECT_GE(runs, 1);
  EXPECT_LE(runs, 12);
  EXPECT_EQ(console.find(" crop perco adj"), std::string::npos);
  EXPECT_EQ(console.find(" 1st epco adj"), 1u);
  const auto& corn_crop = plcal::plant_cal_regions(1).crops(1);
  EXPECT_GT(corn_crop.run_sum.val[0], 0.0f);  // the re-runs summed the crop again
  // The runs start from the saved communities, which hold the calibrated epco within the
  // record's value range [0.01, 1].
  const float epco = std::max(std::min(corn_crop.adj[plant_t_epco], 1.0f), 0.01f);
  EXPECT_FLOAT_EQ(cal_save_module::plant_community_saved(1).status(1).epco, epco);
  dir.reset();
  reset_all_modules();
}

}  // namespace
