// Albedo of the HRU surface and canopy interception.
#include <gtest/gtest.h>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru/surface_cover.h"
#include "plant/plant_module.h"
#include "hru_support.h"

namespace {

// Snow is decided first: the 0.6 mm case has leaves and mass as well, yet expects the flat 0.8.
// Without snow, the 0.23 canopy share enters only when there is leaf area, so 5000 of plant mass
// alone leaves the soil's 0.15.
TEST(SurfaceAlbedo, SnowSoilAndCover) {
  struct C {
    const char* what;
    float sno_mm, lai, mass, residue, albedo;
  };
  // cover = exp(-5e-5 x (0.1 + 2000 + 1000)) = 0.860703: 0.23 x 0.139297 + 0.15 x 0.860703.
  const C cases[] = {
      {"more than 0.5 mm of snow", 0.6f, 2.f, 2000.f, 1000.f, 0.8f},
      {"exactly 0.5 mm of snow is bare soil", 0.5f, 0.f, 0.f, 0.f, 0.15f},
      {"no leaves: the soil's albedo whatever the mass", 0.f, 0.f, 5000.f, 0.f, 0.15f},
      {"leaves and mass blend in the canopy", 0.f, 2.f, 2000.f, 1000.f, 0.161144f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CANOPY_COVER cover;
    cover.lai_sum = c.lai;
    cover.plant_mass = c.mass;
    cover.residue_mass = c.residue;
    EXPECT_NEAR(surface_albedo(c.sno_mm, 0.15f, cover), c.albedo, 1e-5f);
  }
}

// Capacity is the maximum storage scaled by current over maximum leaf area: 4 x 1.5 / 3 = 2 mm.
TEST(CanopyInterception, CapacityFollowsTheLeafArea) {
  CANOPY_COVER cover;
  cover.lai_sum = 1.5f;
  cover.lai_max = 3.f;
  EXPECT_FLOAT_EQ(canopy_capacity(4.f, cover), 2.f);
  cover.lai_sum = 0.0005f;  // below 0.001: no canopy
  EXPECT_FLOAT_EQ(canopy_capacity(4.f, cover), 0.f);
  // Leaf area is now well above the cutoff, so only the zero maximum can bring the capacity to 0;
  // a plain division by it would give infinity.
  cover.lai_sum = 1.f;
  cover.lai_max = 0.f;
  EXPECT_FLOAT_EQ(canopy_capacity(4.f, cover), 0.f);
}

TEST(CanopyInterception, DailyFillKeepsTheWater) {
  struct C {
    const char* what;
    float cap, store, precip;
    float store_after, precip_after;
  };
  // The canopy takes the smaller of its free room and the rain. In the second case the room is 2 -
  // 0.5 = 1.5 mm, so 1.5 of the 3 mm pass. In the last, the store is 0.5 mm over capacity and the
  // rain grows from 2 to 2.5 mm.
  const C cases[] = {
      {"all held", 2.f, 0.5f, 1.f, 1.5f, 0.f},
      {"the canopy fills and passes the rest", 2.f, 0.5f, 3.f, 2.f, 1.5f},
      {"a full canopy passes everything", 2.f, 2.f, 3.f, 2.f, 3.f},
      {"a fallen capacity gives back its surplus", 1.f, 1.5f, 2.f, 1.f, 2.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The call changes both amounts in place, so it gets copies and the case keeps its starting
    // values for the balance check below.
    float store = c.store, precip = c.precip;
    canopy_fill_day(c.cap, store, precip);
    EXPECT_FLOAT_EQ(store, c.store_after);
    EXPECT_FLOAT_EQ(precip, c.precip_after);
    EXPECT_FLOAT_EQ(store + precip, c.store + c.precip);
  }
}

TEST(CanopyInterception, StepsFillInOrderAndKeepTheWater) {
  plat::Array1<float> steps(1, 3);
  steps(1) = 0.5f;
  steps(2) = 2.f;
  steps(3) = 1.f;
  float store = 0.5f;
  // Room is 2 - 0.5 = 1.5 mm: step 1 is held whole, step 2 gives the remaining 1 mm and keeps 1,
  // and step 3 passes untouched.
  canopy_fill_steps(2.f, store, steps);
  EXPECT_FLOAT_EQ(steps(1), 0.f);
  EXPECT_FLOAT_EQ(steps(2), 1.f);
  EXPECT_FLOAT_EQ(steps(3), 1.f);
  EXPECT_FLOAT_EQ(store, 2.f);
}

TEST(CanopyInterception, HruStepsOnABareSurface) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // Without a plant community the canopy holds nothing and the soil gives the albedo.
  hru_test_setup(1, 10.f, {{300.f, 50.f, 100.f, 25.f, 10.f}});
  hru_module::hru_day_begin(day, 1, 0.0f);
  // The bare-soil albedo is read from the top layer.
  soil_module::soil(1).ly(1).alb = 0.13f;
  hru_module::hru(1).canmx = 5.f;
  day.precip_net = 7.f;
  hru_albedo(day, hru_canopy_cover_no_residue_cover(day.ihru));
  canopy_interception(day, hru_canopy_cover_no_residue_cover(day.ihru));
  EXPECT_FLOAT_EQ(day.albedo_day, 0.13f);
  EXPECT_FLOAT_EQ(day.precip_net, 7.f);
  EXPECT_FLOAT_EQ(hru_module::canopy_store(1), 0.f);
  // Snow is read from the HRU and not from the day's record, so the same day gives a new albedo
  // once it is recomputed.
  hru_module::hru(1).sno_mm = 20.f;
  hru_albedo(day, hru_canopy_cover_no_residue_cover(day.ihru));
  EXPECT_FLOAT_EQ(day.albedo_day, 0.8f);
}

// By time step the canopy takes its water out of the steps and out of the day's water reaching
// the ground alike: what it holds is not infiltrated as well, and what it gives back reaches both.
TEST(CanopyInterception, StepsAndTheDaysWaterLoseTheSameWater) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  struct C {
    const char* what;
    float store, store_after, precip_net_after;
  };
  // Steps 0.5, 2 and 1 mm (3.5 mm); capacity 4 mm x 1.5 / 3 = 2 mm.
  const C cases[] = {
      {"the canopy takes 1.5 mm", 0.5f, 2.f, 2.f},
      {"a full canopy passes everything", 2.f, 2.f, 3.5f},
      {"a fallen capacity gives back 1 mm", 3.f, 2.f, 4.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hru_test_setup(1, 10.f, {{300.f, 50.f, 100.f, 25.f, 10.f}}, 3);
    hru_module::hru_day_begin(day, 1, 0.0f);
    plant_module::pcom.allocate(1, 1);
    plant_module::pcom(1).lai_sum = 1.5f;
    plant_module::pcom(1).laimx_sum = 3.f;
    hru_module::hru(1).canmx = 4.f;
    hru_module::canopy_store(1) = c.store;
    // A reference into the day's record, so the sums below see what the interception did to the
    // steps.
    auto& steps = day.w.precip_steps;
    steps.allocate(1, 3);
    steps(1) = 0.5f;
    steps(2) = 2.f;
    steps(3) = 1.f;
    // Must equal the sum of the steps, since both are checked against one expected value
    // afterwards.
    day.precip_net = 3.5f;
    canopy_interception(day, hru_canopy_cover_no_residue_cover(day.ihru));
    EXPECT_FLOAT_EQ(hru_module::canopy_store(1), c.store_after);
    EXPECT_FLOAT_EQ(day.precip_net, c.precip_net_after);
    // Only the sum is checked, which leaves open the step that receives water given back.
    EXPECT_FLOAT_EQ(steps(1) + steps(2) + steps(3), c.precip_net_after);
    EXPECT_FLOAT_EQ(hru_module::canopy_store(1) + day.precip_net, c.store + 3.5f);
  }
}

}  // namespace
