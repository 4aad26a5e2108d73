// Salt and other constituents leaving an HRU's soil: the runoff of an HRU whose wetland pond
// covers the soil is the pond's release, which takes nothing from the soil.
#include <gtest/gtest.h>

#include "constituents/salt_support.h"
#include "constituents/soil_transport.h"

namespace {

using salt_test::layer;

// One layer of 30 mm water (upper limit 50 mm) with 20 mm percolation and 5 mm lateral flow, and
// 10 kg/ha of na; or, for the other constituents, 40 mm water, 10 mm and 2 mm, 2 kg/ha each.
void cs2_one_layer(bool salt, bool ponded) {
  salt_test::Layer l;
  if (salt) {
    salt_test::salt_list();
    l.st = 30.f, l.ul = 50.f, l.prk = 20.f, l.flat = 5.f;
  } else {
    reset_all_modules();
    auto& cat = constituent_mass_module::constituent_catalog;
    cat.cs_list.num = 3;
    cat.total = 3;
    l.st = 40.f, l.prk = 10.f, l.flat = 2.f;
  }
  salt_test::one_hru({l});
  hru_module::surq_gen(1) = 10.f;  // the day's runoff, or the pond's release, mm
  hru_module::hru(1).db.surf_stor = ponded ? 1 : 0;
  if (salt) {
    layer(1).salt(4) = 10.f;
  } else {
    layer(1).cs.allocate(1, 3, 2.f);
    layer(1).cs_conc.allocate(1, 3, 0.f);
  }
}

}  // namespace

TEST(Cs2SoilPaths, APondsReleaseTakesNothingFromTheSoil) {
  struct Case {
    const char* what;
    bool salt, ponded;
    float surq, latq, perc, left;  // kg/ha
  };
  // Salt, open soil: w = 35 mm, c = (1 - exp(-35/25)) x 10/35 = 0.215258 per mm; runoff and
  // lateral flow at 0.1 of it. Under a pond: w = 25 mm, c = (1 - exp(-1)) x 10/25 = 0.252848.
  // Other constituents: 2 kg/ha over 40 mm, 0.05 per mm, runoff 10 mm, lateral 2, percolation 10.
  const Case cases[] = {
      {"salt, open soil", true, false, 0.215258f, 0.107629f, 4.305160f, 5.371953f},
      {"salt, ponded", true, true, 0.f, 0.126424f, 5.056964f, 4.816612f},
      {"other constituents, open soil", false, false, 0.5f, 0.1f, 0.5f, 0.9f},
      {"other constituents, ponded", false, true, 0.f, 0.1f, 0.5f, 1.4f},
  };
  using namespace salt_module;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cs2_one_layer(c.salt, c.ponded);
    if (c.salt) {
      hru_salt_soil_flux(1, 0.f);
      EXPECT_NEAR(salt_surq(1, 4), c.surq, 1e-5);
      EXPECT_NEAR(salt_latq(1, 4), c.latq, 1e-5);
      EXPECT_NEAR(salt_perc(1, 4), c.perc, 1e-4);
      EXPECT_NEAR(layer(1).salt(4), c.left, 1e-4);
      EXPECT_NEAR(layer(1).salt(4) + salt_surq(1, 4) + salt_latq(1, 4) + salt_perc(1, 4), 10.f, 1e-4);
    } else {
      hru_cs_soil_flux(1, 0.f);
      EXPECT_NEAR(cs_surq(1, 2), c.surq, 1e-6);
      EXPECT_NEAR(cs_latq(1, 2), c.latq, 1e-6);
      EXPECT_NEAR(cs_perc(1, 2), c.perc, 1e-6);
      EXPECT_NEAR(layer(1).cs(2), c.left, 1e-6);
    }
  }
  reset_all_modules();
}
