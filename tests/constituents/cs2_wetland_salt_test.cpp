// The salt of an HRU's pond when the day leaves it without water: the salt goes with the water
// that left, the release first, and stays only in a pond that lost no water.
#include <gtest/gtest.h>

#include "constituents/reservoir_salt.h"
#include "constituents/salt_support.h"
#include "objects/objects_module.h"
#include "water_bodies/reservoir_module.h"

namespace {

// An HRU of 2 ha whose empty pond held 40 kg of na before the day and receives 6 kg.
void cs2_emptied_pond(float release, float seepage, reservoir_module::WATER_BODY_DAY& day) {
  salt_test::salt_list();
  salt_test::one_hru({salt_test::Layer{}}, 2.f);
  salt_module::salt_wetq.allocate(1, 1, 1, 8, 0.f);
  salt_module::salt_wtsp.allocate(1, 1, 1, 8, 0.f);
  auto& wet = hru_cs_module::hru_wet_cs;
  wet.allocate(1, 1);
  wet(1).salt.allocate(1, 8, 0.f);
  wet(1).salt_conc.allocate(1, 8, 0.f);
  wet(1).salt(4) = 40.f;
  hru_cs_module::wet_salt_d.allocate(1, 1);
  hru_cs_module::wet_salt_d(1).allocate(1, 8);
  hru_module::hru_wet_stor.allocate(1, 1);
  hru_module::hru_wet_stor(1).flo = 0.f;  // nothing left at the end of the day
  hru_module::hru_wet_bal.allocate(1, 1);
  hru_module::hru_wet_bal(1).seepage = -seepage;
  day.res_outflow.flo = release;
  auto& oc = objects_module::object_constituents;
  oc.allocate(1, 1);
  oc(1).hin_sur_cs.allocate(1, 1);
  oc(1).hin_sur_cs(1).salt.allocate(1, 8, 0.f);
  oc(1).hin_sur_cs(1).salt(4) = 6.f;
}

}  // namespace

TEST(Cs2WetlandSalt, AnEmptiedPondSendsItsSaltWithTheWaterThatLeft) {
  struct Case {
    const char* what;
    float release, seepage;  // m3 of the day
    float out, seep, kept;   // kg of na
  };
  const Case cases[] = {
      {"drained by its release", 300.f, 0.f, 46.f, 0.f, 0.f},
      {"drained by seepage", 0.f, 500.f, 0.f, 46.f, 0.f},
      {"release and seepage: the release first", 300.f, 500.f, 46.f, 0.f, 0.f},
      {"dry and losing nothing", 0.f, 0.f, 0.f, 0.f, 46.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reservoir_module::WATER_BODY_DAY day;
    cs2_emptied_pond(c.release, c.seepage, day);
    hru_wetland_salt(day, 1, 1);
    const auto& b = hru_cs_module::wet_salt_d(1)(4);
    EXPECT_FLOAT_EQ(b.in, 6.f);
    EXPECT_FLOAT_EQ(b.out, c.out);
    EXPECT_FLOAT_EQ(b.seep, c.seep);
    EXPECT_FLOAT_EQ(b.mass, c.kept);
    EXPECT_FLOAT_EQ(hru_cs_module::hru_wet_cs(1).salt(4), c.kept);
    EXPECT_FLOAT_EQ(hru_cs_module::hru_wet_cs(1).salt_conc(4), 0.f);
    // The release's salt joins the HRU's outflow, the seepage's its first layer (per ha).
    EXPECT_FLOAT_EQ(salt_module::salt_wetq(1, 4), c.out / 2.f);
    EXPECT_FLOAT_EQ(salt_module::salt_wtsp(1, 4), c.seep / 2.f);
    EXPECT_FLOAT_EQ(salt_test::layer(1).salt(4), c.seep / 2.f);
    // 40 kg held + 6 kg in = out + seepage + kept.
    EXPECT_FLOAT_EQ(b.out + b.seep + b.mass, 46.f);
  }
  reset_all_modules();
}
