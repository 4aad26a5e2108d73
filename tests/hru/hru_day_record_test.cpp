// The record of an HRU's day: it starts from the HRU it is begun for and from nothing the HRU
// before left in it, and the steps act on the HRU it names.
#include <gtest/gtest.h>

#include "climate/climate_module.h"
#include "hru/hru_daily.h"
#include "hru/hru_inflow.h"
#include "hru/hru_module.h"
#include "hru/hru_output_day.h"
#include "hru/soil_module.h"
#include "hru/soil_water_routing.h"
#include "input/basin_module.h"
#include "hru_support.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"

namespace {

// Two HRUs of 10 ha on objects 1 and 2 and station 1 (a dry day at 15 deg C), each with three
// layers below field capacity, so that the water of the day stays where it enters; output day
// records for both.
void two_dry_hrus_on_one_station() {
  hru_test_setup(2, 10.0f, {{100.0f, 30.0f, 40.0f, 20.0f, 10.0f},
                            {250.0f, 40.0f, 60.0f, 30.0f, 10.0f},
                            {400.0f, 40.0f, 60.0f, 30.0f, 10.0f}});
  hru_output_allocate();
  objects_module::spatial_object.allocate(1, 2);
  climate_module::wst.allocate(0, 1);
  climate_module::wst(1).weather.tave = 15.0f;
  for (int j = 1; j <= 2; ++j) {
    hru_module::hru(j).obj_no = j;
    objects_module::spatial_object(j).wst = 1;
  }
}

float profile_water_of(int j) {
  float s = 0.0f;
  for (const auto& p : soil_module::soil(j).phys) s += p.st;
  return s;
}

}  // namespace

// HRU 1 takes 4 mm of lateral inflow, HRU 2 none; the two days run in turn in one record. HRU 2's
// day starts from nothing of HRU 1's: no lateral run-on in its water balance and no soil-water
// change (a dry day below field capacity), while HRU 1's books the 4 mm both ways.
TEST(HruDayRecord, TheNextHrusDayKeepsNothingOfTheHruBefore) {
  two_dry_hrus_on_one_station();
  objects_module::spatial_object(1).hin_lat.flo = 4.0f;
  hru_module::HRU_DAY day{};
  for (int j = 1; j <= 2; ++j) {
    SCOPED_TRACE(j);
    hru_daily(j, day);
    EXPECT_EQ(day.ihru, j);
    const auto& wb = landscape_output_module::hru_out(j).d.wb;
    const float inflow = j == 1 ? 4.0f : 0.0f;
    EXPECT_FLOAT_EQ(wb.latq_runon, inflow);
    EXPECT_NEAR(wb.sw_change, inflow, 1e-5f);
    EXPECT_NEAR(profile_water_of(j), 80.0f + inflow, 1e-4f);
  }
}

// HRU 1's day leaves in the record the erosion index and soil loss of a rainy day: 20 mm with
// half of it in the wettest half hour give EI = p (12.1 + 8.9 (log10(-2 ln(1 - r) p) - 0.4343))
// (2 p r) / 1000 = 8.43. HRU 2's dry day that follows in the same record has no runoff, so no
// erosion index is formed: the day's index and soil loss are 0, not HRU 1's.
TEST(HruDayRecord, TheNextHrusDayKeepsNoErosionIndexOfTheHruBefore) {
  two_dry_hrus_on_one_station();
  hru_module::HRU_DAY day{};
  hru_daily(1, day);
  EXPECT_EQ(day.ei_day, 0.0f);  // a dry day
  day.ei_day = 8.43f;
  day.usle = 2.0f;
  day.erosion_mult = 0.3f;
  hru_daily(2, day);
  EXPECT_EQ(day.ihru, 2);
  EXPECT_EQ(day.ei_day, 0.0f);
  EXPECT_EQ(day.usle, 0.0f);
}

// The day's potential evapotranspiration is the record's: 4 mm of observed PET, times the HRU's
// PET coefficient (1 and 0.5), is 4 mm on HRU 1 and 2 mm on HRU 2, run in turn in one record, in
// each HRU's record and water balance; HRUs without plants transpire nothing.
TEST(HruDayRecord, EachHrusPetIsItsOwnDaysAndReachesItsWaterBalance) {
  two_dry_hrus_on_one_station();
  basin_module::basin_codes.pet_method = 3;  // the station's observed PET
  climate_module::wst(1).weather.pet = 4.0f;
  hru_module::hru(1).petco = 1.0f;
  hru_module::hru(2).petco = 0.5f;
  hru_module::HRU_DAY day{};
  for (int j = 1; j <= 2; ++j) {
    SCOPED_TRACE(j);
    const float pet = j == 1 ? 4.0f : 2.0f;
    hru_daily(j, day);
    EXPECT_FLOAT_EQ(day.pet, pet);
    EXPECT_EQ(day.eplant, 0.0f);
    const auto& wb = landscape_output_module::hru_out(j).d.wb;
    EXPECT_FLOAT_EQ(wb.pet, pet);
    EXPECT_EQ(wb.eplant, 0.0f);
  }
}

// The steps act on the HRU of the record, whichever HRU the module's index names: 10 mm of
// infiltration and 3 mm of lateral inflow reach HRU 2's layers, and HRU 1's keep their 80 mm.
TEST(HruDayRecord, StepsActOnTheRecordsHru) {
  two_dry_hrus_on_one_station();
  objects_module::spatial_object(2).hin_lat.flo = 3.0f;
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 2, 10.0f);
  day.infiltration = 10.0f;
  int object = 2;
  hru_lat_inflow_to_layers(day, object);
  soil_water_route(day);
  EXPECT_FLOAT_EQ(day.latq_runon, 3.0f);
  EXPECT_NEAR(profile_water_of(2), 93.0f, 1e-4f);
  EXPECT_FLOAT_EQ(profile_water_of(1), 80.0f);
  EXPECT_EQ(hru_module::perc(1) + hru_module::latq(1), 0.0f);
}

// The begin names the HRU and the day's precipitation and clears every other value but the
// weather, which the driver has copied in before: its values stay, and its list of 24 steps keeps
// its storage.
TEST(HruDayRecord, BeginStartsFromTheHruAndItsPrecipitation) {
  hru_module::HRU_DAY day;
  day.latq_runon = 5.0f;
  day.usle = 2.0f;
  day.latno3 = 1.0f;
  day.wet_eroded = 0.5f;
  day.hyd_work2.sed = 3.0f;
  day.pet = 4.0f;
  day.eplant = 1.5f;
  day.w.tave = 7.0f;
  day.w.precip_steps.allocate(1, 24, 0.5f);
  const float* steps = &day.w.precip_steps(1);
  hru_module::hru_day_begin(day, 7, 12.5f);
  EXPECT_EQ(day.ihru, 7);
  EXPECT_EQ(day.precip_net, 12.5f);
  EXPECT_EQ(day.latq_runon + day.usle + day.latno3 + day.wet_eroded + day.hyd_work2.sed + day.pet + day.eplant, 0.0f);
  EXPECT_EQ(day.w.tave, 7.0f);
  ASSERT_EQ(day.w.precip_steps.ubound(), 24);
  EXPECT_EQ(&day.w.precip_steps(1), steps);
  EXPECT_EQ(day.w.precip_steps(24), 0.5f);
}
