// Street-dirt build-up and wash-off on urban HRUs by sub-daily step.
#include <gtest/gtest.h>

#include "hru/urban_washoff.h"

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
