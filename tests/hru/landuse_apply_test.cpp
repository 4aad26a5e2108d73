// Land-use application: the land use's choices recorded in the HRU.
#include <gtest/gtest.h>

#include "calibration/soft_calibration_module.h"
#include "hru/hru_module.h"
#include "hru/hru_setup.h"
#include "hru_support.h"
#include "input/landuse_db.h"
#include "input/mgt_sched_db.h"
#include "plant/plant_module.h"

using namespace hru_module;

namespace {

// Land uses 1 and 2 with distinct numbers and calibration groups "crops" and "pasture".
void two_land_uses() {
  hru_test::make_hrus(1);
  auto& lum = db_module::lum;
  auto& links = db_module::lum_links;
  lum.allocate(0, 2);
  links.allocate(0, 2);
  lum(1).lum_group = "crops";
  lum(1).plant_com = "corn_soy_rotation_with_a_cover_crop_and_more";
  lum(2).lum_group = "pasture";
  lum(2).plant_com = "grass";
  for (int k : {1, 2}) {
    auto& l = links(k);
    l.plant_cov = 10 * k + 1;
    l.mgt_ops = 10 * k + 2;
    l.cn_lu = 10 * k + 3;
    l.cons_prac = 10 * k + 4;
    l.tiledrain = 10 * k + 5;
    l.septic = 10 * k + 6;
    l.fstrip = 10 * k + 7;
    l.grassww = 10 * k + 8;
    l.bmpuser = 10 * k + 9;
  }
  plant_module::pcom.allocate(1, 1);
}

}  // namespace

TEST(LanduseApply, RecordsTheLandUsesChoicesAtOnce) {
  two_land_uses();
  for (int lu : {1, 2}) {
    SCOPED_TRACE(lu);
    hru(1).land_use_mgt = lu;
    hru_landuse_apply(1);
    const auto& h = hru(1);
    const int b = 10 * lu;
    EXPECT_EQ(h.plant_cov, b + 1);
    EXPECT_EQ(h.mgt_ops, b + 2);
    EXPECT_EQ(h.cn_lu, b + 3);
    EXPECT_EQ(h.cons_prac, b + 4);
    EXPECT_EQ(h.tiledrain, b + 5);
    EXPECT_EQ(h.septic, b + 6);
    EXPECT_EQ(h.fstrip, b + 7);
    EXPECT_EQ(h.grassww, b + 8);
    EXPECT_EQ(h.bmpuser, b + 9);
    EXPECT_TRUE(hru_names(1).lum_group_c == db_module::lum(lu).lum_group);
  }
  // The community's name is the land use's, cut to 35 characters.
  hru(1).land_use_mgt = 1;
  hru_landuse_apply(1);
  EXPECT_EQ(plant_module::pcom(1).name.str(), "corn_soy_rotation_with_a_cover_crop");
}

TEST(LanduseApply, CalibrationGroupPosition) {
  two_land_uses();
  // Empty list, as at set-up: the position stays 0.
  hru(1).land_use_mgt = 1;
  hru_landuse_apply(1);
  EXPECT_EQ(hru(1).lum_group, 0);
  // The last equal name counts; a group not in the list keeps the position.
  auto& names = calibration_module::cal_lum_names;
  names.allocate(1, 3);
  names(1) = "crops";
  names(2) = "urban";
  names(3) = "crops";
  calibration_module::cal_lum_count = 3;
  hru_landuse_apply(1);
  EXPECT_EQ(hru(1).lum_group, 3);
  hru(1).land_use_mgt = 2;
  hru_landuse_apply(1);
  EXPECT_EQ(hru(1).lum_group, 3);
}

// Street sweeping follows the schedule's first "swep" operation: one dated 15 April (day 105 of
// a 365-day year) sweeps from that day on; one timed at 0.4 of the heat units sweeps once they
// are passed; a schedule without one never sweeps.
TEST(LanduseApply, SweepingDayAndTriggerFromTheSchedulesSweepOperation) {
  two_land_uses();
  auto& sc = db_module::sched;
  sc.allocate(0, 22);
  auto swep_schedule = [&](int k, int month, int day, int day_of_year, float hu) {
    auto& s = sc(k);
    s.op_count = 3;
    s.ops.allocate(1, 3);
    s.ops(1).op_code = "plnt";
    s.ops(1).day_of_year = 90;
    s.ops(2).op_code = "swep";
    s.ops(2).month = month;
    s.ops(2).day = day;
    s.ops(2).day_of_year = day_of_year;
    s.ops(2).heat_unit_frac = hu;
    s.ops(3).op_code = "swep";
    s.ops(3).day_of_year = 200;
  };
  swep_schedule(12, 4, 15, 105, 0.f);
  swep_schedule(22, 0, 0, 0, 0.4f);
  hru(1).land_use_mgt = 1;
  hru_landuse_apply(1);
  EXPECT_EQ(sweep_day(1), 105);
  EXPECT_EQ(sweep_trigger(1), 0.f);
  hru(1).land_use_mgt = 2;
  hru_landuse_apply(1);
  EXPECT_EQ(sweep_day(1), 0);
  EXPECT_FLOAT_EQ(sweep_trigger(1), 0.4f);
  // A land use whose schedule has no sweeping clears what an earlier one set.
  sc(22).ops(2).op_code = "kill";
  sc(22).ops(3).op_code = "harv";
  hru_landuse_apply(1);
  EXPECT_EQ(sweep_day(1), 0);
  EXPECT_EQ(sweep_trigger(1), 0.f);
}
