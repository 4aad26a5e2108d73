// Street-dirt build-up and wash-off on urban HRUs by sub-daily step.
#include <gtest/gtest.h>

#include "hru/hru_module.h"
#include "control/time_module.h"
#include "hru/urban_washoff.h"
#include "management/urban_module.h"
#include "plant/plant_module.h"
#include "hru_support.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

db_module::URBAN_DB street(float fimp) {
  db_module::URBAN_DB u;
  u.imp_frac = fimp;
  u.curb_den = 1.f;
  u.washoff_co = 0.1f;
  u.dirt_max = 100.f;
  u.dirt_half = 1.f;
  u.no3_conc = 2e5f;
  u.tn_conc = 5e5f;
  u.tp_conc = 4e5f;
  return u;
}

}  // namespace

TEST(UrbanWashoff, WetStepWashesDirtIntoTheLoads) {
  plat::Array1<float> steps(1, 2, 0.f);
  steps(1) = 10.f;  // 10 mm/h for an hour, then a dry hour
  float dry_days = 1.f;
  URBAN_LOADS l;
  urban_washoff_steps(street(0.5f), steps, 60.f, 5.f, dry_days, l);
  // 50 kg/km on the street, e^-1 of it left: 31.606 kg/ha washed off.
  EXPECT_NEAR(l.surqno3, 3.160603f, 1e-4f);
  EXPECT_NEAR(l.sedorgn, 4.740904f, 1e-4f);
  EXPECT_NEAR(l.sedorgp, 4.740904f, 1e-4f);
  EXPECT_NEAR(l.surqsolp, 1.580301f, 1e-4f);
  EXPECT_NEAR(dry_days, 0.225400f + 1.f / 24.f, 1e-5f);
}

TEST(UrbanWashoff, DryOrPerviousDaysLeaveTheLoads) {
  struct Case {
    float fimp, surq, p;
    float dry_days_after;
  };
  const Case cases[] = {
      {0.5f, 0.1f, 10.f, 1.f + 2.f / 24.f},             // runoff of 0.1 mm washes nothing
      {0.5f, 5.f, 0.025f / 1.f, 1.f + 2.f / 24.f},      // 0.025 mm/h washes nothing
      {0.f, 5.f, 10.f, 0.225400f + 1.f / 24.f},         // no impervious part: loads unchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fimp + c.surq + c.p);
    plat::Array1<float> steps(1, 2, 0.f);
    steps(1) = c.p;
    float dry_days = 1.f;
    URBAN_LOADS l{1.f, 2.f, 3.f, 4.f};
    urban_washoff_steps(street(c.fimp), steps, 60.f, c.surq, dry_days, l);
    EXPECT_FLOAT_EQ(l.surqno3, 1.f);
    EXPECT_FLOAT_EQ(l.sedorgn, 2.f);
    EXPECT_FLOAT_EQ(l.sedorgp, 3.f);
    EXPECT_FLOAT_EQ(l.surqsolp, 4.f);
    EXPECT_NEAR(dry_days, c.dry_days_after, 1e-5f);
  }
}

TEST(UrbanWashoff, WashingTheStreetCleanResetsTheClock) {
  plat::Array1<float> steps(1, 1, 100.f);
  float dry_days = 1.f;
  URBAN_LOADS l;
  auto u = street(1.f);
  u.washoff_co = 10.f;
  urban_washoff_steps(u, steps, 60.f, 5.f, dry_days, l);
  EXPECT_FLOAT_EQ(dry_days, 0.f);
}

// Over a day of 24 steps the street dirt's loads displace part of the N and P that the soil's
// runoff and sediment took: the soil keeps that part in its surface layer and the dirt's N and P
// are booked as brought in, so that soil, runoff and the booked dirt balance. Two wet steps on a
// half-impervious HRU leave a quarter of the soil's loads in the runoff.
TEST(UrbanWashoff, SubdailyWashoffKeepsWhatTheDirtDisplaced) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  namespace om = organic_mineral_mass_module;
  namespace nd = nutrient_day_module;
  struct Case {
    float p1, p2;  // precipitation of the first two steps, mm
    float kept;    // share of the soil's loads left in the runoff
  };
  const Case cases[] = {{10.f, 10.f, 0.25f}, {10.f, 0.f, 0.5f}, {0.f, 0.f, 1.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept);
    hru_test_setup(1, 10.f, {{300.f, 60.f, 120.f, 70.f, 10.f}}, 24);
    hru_module::hru_day_begin(day, 1, 0.0f);
    db_module::urban_db.allocate(0, 1);
    db_module::urban_db(1) = street(0.5f);
    hru_module::hru(1).urban_db = 1;
    hru_module::urban_dry_days(1) = 2.f;
    hru_module::surq_gen(1) = 5.f;
    day.w.precip_steps.allocate(1, 24, 0.f);
    day.w.precip_steps(1) = c.p1;
    day.w.precip_steps(2) = c.p2;
    om::soil1.allocate(1, 1);
    auto& s = om::soil1(1);
    s.nly = 1;
    s.mn.allocate(1, 1);
    s.mp.allocate(1, 1);
    s.hsta.allocate(1, 1);
    nd::hnb_day.allocate(1, 1);
    nd::hnb_run.allocate(1, 1);
    const om::SURFACE_NUTRIENTS soil{0.4f, 0.f, 0.2f, 1.6f, 0.8f};  // what the soil's runoff took
    hru_module::surqno3(1) = soil.no3;
    hru_module::surqsolp(1) = soil.solp;
    hru_module::sedorgn(1) = soil.orgn;
    hru_module::sedorgp(1) = soil.orgp;
    urban_subdaily_washoff(day);
    const float back = 1.f - c.kept;
    EXPECT_NEAR(s.mn(1).no3, back * soil.no3, 1e-6f);
    EXPECT_NEAR(s.mp(1).lab, back * soil.solp, 1e-6f);
    EXPECT_NEAR(s.hsta(1).nitrogen, back * soil.orgn, 1e-6f);
    EXPECT_NEAR(s.hsta(1).phosphorus, back * soil.orgp, 1e-6f);
    // Soil's net loss + dirt brought in = what the runoff carries.
    const auto& run = nd::hnb_run(1);
    const float n_out = hru_module::surqno3(1) + hru_module::sedorgn(1);
    const float p_out = hru_module::surqsolp(1) + hru_module::sedorgp(1);
    EXPECT_NEAR(c.kept * (soil.no3 + soil.orgn) + run.urban_n, n_out, 1e-5f);
    EXPECT_NEAR(c.kept * (soil.solp + soil.orgp) + run.urban_p, p_out, 1e-5f);
    if (c.kept < 1.f) {
      EXPECT_GT(run.urban_n, 0.1f);
      EXPECT_GT(run.urban_p, 0.1f);
    } else {
      EXPECT_FLOAT_EQ(run.urban_n, 0.f);
      EXPECT_FLOAT_EQ(p_out, soil.solp + soil.orgp);
    }
  }
}

namespace {

// A dry day of 24 hourly steps on a half-impervious urban HRU whose street has built up dirt for
// 2 days, with the "swep" operation's record sweeping half of the dirt (sweep_frac 0.5).
void dry_urban_day(int jday, hru_module::HRU_DAY& day) {
  hru_test_setup(1, 10.f, {{300.f, 60.f, 120.f, 70.f, 10.f}}, 24);
  db_module::urban_db.allocate(0, 1);
  db_module::urban_db(1) = street(0.5f);
  hru_module::hru(1).urban_db = 1;
  hru_module::urban_dry_days(1) = 2.f;
  hru_module::surq_gen(1) = 0.f;
  day.w.precip_steps.allocate(1, 24, 0.f);
  plant_module::pcom.allocate(1, 1);  // no plants: none is growing
  urban_module::sweep_frac = 0.5f;
  time_module::sim_time.jday = jday;
}

}  // namespace

// Sweeping runs after every dry step and once more after the day's last step: each step adds
// 1/24 day of build-up, d = t x 100 / (t + 1) kg/km, then the sweep leaves d x (1 - 1 x 0.5) and
// the clock becomes t = 1 x d / (100 - d). From t = 2: the first step gives t = 2.0417,
// d = 67.12, swept to 33.56, t = 33.56 / 66.44 = 0.5052; after the 24 steps t = 0.038572, and the sweep after the
// last step leaves t = 0.018921. Without sweeping the clock reaches 2 + 24 / 24 = 3 days.
TEST(UrbanWashoff, DryStepsAreSweptFromTheSweepingDayOrPastTheTrigger) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  struct Case {
    const char* what;
    int jday, sweep_day;
    float trigger, phubase;
    float dry_days;
  };
  const Case cases[] = {
      {"the sweeping day is reached", 120, 105, 0.f, 0.f, 0.018921f},
      {"the sweeping day itself", 105, 105, 0.f, 0.f, 0.018921f},
      {"before the sweeping day", 90, 105, 0.f, 0.f, 3.f},
      {"heat units past the trigger, no plant growing", 90, 0, 0.5f, 0.6f, 0.018921f},
      {"heat units short of the trigger", 90, 0, 0.5f, 0.4f, 3.f},
      {"no sweeping in the schedule", 200, 0, 0.f, 0.9f, 3.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dry_urban_day(c.jday, hday);
    hru_module::sweep_day(1) = c.sweep_day;
    hru_module::sweep_trigger(1) = c.trigger;
    hru_module::phubase(1) = c.phubase;
    urban_subdaily_washoff(hday);
    EXPECT_NEAR(hru_module::urban_dry_days(1), c.dry_days, 2e-5f);
  }
  urban_module::sweep_frac = 0.f;
}

// A growing plant's own heat units decide instead: 0.6 of them passes a 0.5 trigger, 0.3 does
// not, whatever the year's base heat units.
TEST(UrbanWashoff, AGrowingPlantsHeatUnitsDecideTheSweeping) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  for (const float phu : {0.6f, 0.3f}) {
    SCOPED_TRACE(phu);
    dry_urban_day(90, day);
    auto& pc = plant_module::pcom(1);
    pc.npl = 1;
    pc.status.allocate(1, 1);
    pc.status(1).gro = "y";
    pc.status(1).phu_plant = phu;
    hru_module::sweep_trigger(1) = 0.5f;
    hru_module::phubase(1) = 0.9f;
    urban_subdaily_washoff(day);
    EXPECT_NEAR(hru_module::urban_dry_days(1), phu > 0.5f ? 0.018921f : 3.f, 2e-5f);
  }
  urban_module::sweep_frac = 0.f;
}
