// Potential evapotranspiration by the four methods and the plants' maximum transpiration.
#include <gtest/gtest.h>

#include "climate/climate_module.h"
#include "hru/hru_module.h"
#include "hru/pet.h"
#include "hru_support.h"
#include "input/basin_module.h"
#include "input/plant_db.h"
#include "plant/plant_module.h"

namespace {

// Every test starts from this weather and changes only what it probes. The mean temperature is set
// apart from the extremes, so day(30.f, 0.1f) still has a maximum of 28. The pet field is the
// station's observation, which method 3 hands back.
climate_module::WEATHER_DAILY day(float tave = 20.f, float rhum = 0.6f) {
  climate_module::WEATHER_DAILY w;
  w.tave = tave;
  w.tmax = 28.f;
  w.tmin = 12.f;
  w.rhum = rhum;
  w.solar = 20.f;
  w.solar_max = 30.f;
  w.wind_speed = 2.f;
  w.pet = 4.2f;
  return w;
}

struct MethodCase {
  int method;
  float sno_mm;
  float pet;
};

TEST(Pet, Methods) {
  const MethodCase cases[] = {
      {0, 0.f, 3.91828f},  // Priestley-Taylor
      {0, 0.5f, 3.91828f},  // a 0.5 mm pack still uses the 0.77 short-wave factor
      {0, 0.6f, 0.f},      // deeper snow reflects most radiation: long-wave loss dominates
      {1, 0.f, 4.45962f},  // Penman-Monteith
      {2, 0.f, 5.32741f},  // Hargreaves
      {3, 0.f, 4.2f},      // the station's observed value
      {7, 0.f, 1.5f},      // an unknown method keeps the value held
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    // Fresh weather for each case, since pet_compute can write to the record it is given, as the
    // calm-day test shows.
    auto w = day();
    // The last argument is the value held before the call; 1.5 differs from every computed result,
    // so only the unknown method can return it.
    const auto r = pet_compute(c.method, w, 100.f, c.sno_mm, 400.f, 0.23f, PET_CANOPY{}, 1.5f);
    // The tolerance has an absolute and a relative part: 1e-4 where 0 is expected, about 6.3e-4
    // for 5.32741.
    EXPECT_NEAR(r.pet, c.pet, 1e-4f * (1.f + c.pet));
    // The deficit is the same whatever the method: saturation pressure at 20 deg C is about 2.34
    // kPa, and 1 - 0.6 = 0.4 of it is missing.
    EXPECT_NEAR(r.vap_deficit, 0.935841f, 1e-5f);
    EXPECT_FLOAT_EQ(r.eplant_max, 0.f);
  }
}

TEST(Pet, HargreavesWithoutDailyRangeIsZero) {
  auto w = day();
  // Both extremes become 28, so the range is 0; the held 1.5 must not come back in its place.
  w.tmin = w.tmax;
  EXPECT_FLOAT_EQ(pet_compute(2, w, 100.f, 0.f, 400.f, 0.23f, PET_CANOPY{}, 1.5f).pet, 0.f);
}

TEST(Pet, CalmDayRunsWithMinimumWindAndKeepsIt) {
  auto w = day();
  w.wind_speed = 0.f;
  const auto r = pet_compute(1, w, 100.f, 0.f, 400.f, 0.23f, PET_CANOPY{}, 0.f);
  EXPECT_NEAR(r.pet, 3.06959f, 1e-4f);
  EXPECT_FLOAT_EQ(w.wind_speed, 0.01f);
}

struct CanopyCase {
  const char* what;
  float tave, rhum, cht, vpdcoef;
  float eplant;
};

TEST(Pet, PlantTranspirationOfPenmanMonteith) {
  // At 20 deg C and 0.6 humidity the deficit is 0.94 kPa, below the 1 kPa threshold, so vpdcoef
  // has no effect in the first four rows. At 30 deg C and 0.1 it is about 3.8 kPa, and the
  // coefficient decides.
  const CanopyCase cases[] = {
      {"half-metre canopy", 20.f, 0.6f, 0.5f, 0.5f, 1.18124f},
      {"canopy under 1 cm taken as 1 cm", 20.f, 0.6f, 0.005f, 0.5f, 1.91667f},
      {"1 m canopy measured at 170 cm", 20.f, 0.6f, 1.0f, 0.5f, 0.99454f},
      {"1.01 m canopy measured at 201 cm", 20.f, 0.6f, 1.01f, 0.5f, 1.03082f},
      {"deficit above 1 kPa lowers the conductance", 30.f, 0.1f, 0.5f, 0.2f, 2.51369f},
      {"but not below a tenth of the maximum", 30.f, 0.1f, 0.5f, 5.f, 2.39626f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = day(c.tave, c.rhum);
    PET_CANOPY can;
    can.nplants = 1;
    can.any_growing = true;
    can.cht_mx = c.cht;
    can.lai_sum = 0.2f;
    can.gmax = 0.002f;
    can.vpdcoef = c.vpdcoef;
    const auto r = pet_compute(1, w, 100.f, 0.f, 400.f, 0.23f, can, 0.f);
    EXPECT_NEAR(r.eplant_max, c.eplant, 1e-4f * (1.f + c.eplant));
    // Transpiration may not exceed the potential evapotranspiration of the same call.
    EXPECT_LE(r.eplant_max, r.pet);
  }
}

TEST(Pet, NoGrowingPlantLeavesTranspirationAtZero) {
  auto w = day();
  PET_CANOPY can;
  can.nplants = 2;
  can.any_growing = false;
  // A large leaf area and a high conductance, so only any_growing can bring the result to zero.
  can.lai_sum = 3.f;
  can.gmax = 0.006f;
  EXPECT_FLOAT_EQ(pet_compute(1, w, 100.f, 0.f, 400.f, 0.23f, can, 0.f).eplant_max, 0.f);
}

TEST(Pet, StepTakesTheCanopyOfTheHrusCommunity) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  // The HRU's day under Penman-Monteith: the half-metre canopy of the table above, now read from
  // the HRU's plant community (the last plant gives the conductance), with the same result.
  struct C {
    const char* what;
    const char* gro;
    float eplant;
  };
  const C cases[] = {{"a growing plant transpires", "y", 1.18124f}, {"a dormant one does not", "n", 0.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hru_test::make_hrus(1);
    hru_module::hru_day_begin(hday, 1, 0.0f);
    hday.ihru = 1;
    basin_module::basin_codes.pet_method = 1;
    basin_module::basin_parameters.co2_ppm = 400.f;
    hru_module::hru(1).elev = 100.f;
    hday.albedo_day = 0.23f;
    hday.w = day();
    db_module::plant_db.allocate(0, 2);
    db_module::plant_curves.allocate(0, 2);
    // Plant 1 has a different conductance and slope from plant 2, so reading the wrong plant would
    // miss 1.18124.
    db_module::plant_db(1).stom_cond_max = 0.009f;
    db_module::plant_curves(1).stom_cond_slope = 3.f;
    db_module::plant_db(2).stom_cond_max = 0.002f;
    db_module::plant_curves(2).stom_cond_slope = 0.5f;
    plant_module::pcom.allocate(1, 1);
    auto& pc = plant_module::pcom(1);
    pc.npl = 2;
    pc.status.allocate(1, 2);
    pc.status(1).pl_db = 1;
    // Dormant in both cases, which leaves plant 2 alone to decide whether anything grows.
    pc.status(1).gro = "n";
    pc.status(2).pl_db = 2;
    pc.status(2).gro = c.gro;
    pc.cht_mx = 0.5f;
    pc.lai_sum = 0.2f;
    pet_step(hday);
    EXPECT_NEAR(hday.eplant_max, c.eplant, 1e-4f);
    EXPECT_GT(hday.pet, hday.eplant_max);
  }
}

}  // namespace
