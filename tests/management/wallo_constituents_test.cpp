// Salt ions carried by allocated water: taken from the source in proportion to the water, never
// more than it holds, and delivered to the irrigated HRU's soil or wetland.
#include <string>

#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "hru/hru_module.h"
#include "management/wallo_support.h"
#include "management/water_allocation.h"
#include "management/water_allocation_module.h"
#include "objects/objects_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace wa = water_allocation_module;
using namespace hru_cs_module;

namespace {

class WalloSalt : public wallo_test::WalloProject {
 protected:
  // Two salt ions; HRU 1 of 4 ha irrigated 1000 m3 a day, half from reservoir 1 and half from
  // channel 1 (drawing from the channel's water of the day through its step).
  void SetUp() override {
    WalloProject::SetUp();
    hrus(1, 4.f);
    channels(1);
    reservoirs(1, 1000.f);
    constituent_mass_module::constituent_catalog.salt_list.num = 2;
    auto salts = [](constituent_mass_module::CONSTITUENT_MASS& c) {
      c.salt.allocate(1, 2, 0.f);
      c.salt_conc.allocate(1, 2, 0.f);
    };
    hru_soil_cs.allocate(1, 1);
    hru_soil_cs(1).allocate(1, 1);
    salts(hru_soil_cs(1)(1));
    hru_wet_cs.allocate(1, 1);
    salts(hru_wet_cs(1));
    hru_salt_bal.allocate(1, 1);
    hru_salt_bal(1).allocate(1, 2);
    wet_salt_d.allocate(1, 1);
    wet_salt_d(1).allocate(1, 2);
    using namespace reservoir_module;
    res_water_cs.allocate(1, 1);
    salts(res_water_cs(1));
    res_water_cs(1).salt(1) = 1000.f;  // kg
    res_water_cs(1).salt(2) = 10.f;
    res_water_cs(1).salt_conc(1) = 100.f;  // g/m3
    res_water_cs(1).salt_conc(2) = 100.f;
    res_salt_d.allocate(1, 1);
    res_salt_d(1).allocate(1, 2);
    res_stor(1).flo = 5000.f;
    salts(vk_channel_module::ch_water(1));
    vk_channel_module::ch_water(1).salt(1) = 40.f;
    objects_module::spatial_object(1).hd.allocate(1, 1);
    read_wro(
        "title\n1\nheading\nobj t 2 1 n\nheading\n1 res 1 0 0 0 0 0 0 0 0 0 0 0 0\n"
        "2 cha 1 0 0 0 0 0 0 0 0 0 0 0 0\nheading\n1 hru 1 irr_tbl 25 xx out null null 0 c 2 1 0.5 n 2 0.5 n\n");
    wa::wallo(1).dmd(1).irr_eff = 1.f;
    hru_module::irrig(1).demand = 1.f;
  }
  void run_day(float channel_outflow) {
    objects_module::spatial_object(1).hd(1).flo = channel_outflow;
    hydrograph_module::HYDROGRAPH water{};
    water.flo = 2000.f;
    wallo_channel_step(1, water);
  }
};

TEST_F(WalloSalt, DeliveredEqualsTaken) {
  run_day(10000.f);
  // Reservoir: 100 g/m3 x 500 m3 = 50 kg of ion 1; ion 2 gives all of its 10 kg.
  EXPECT_FLOAT_EQ(reservoir_module::res_water_cs(1).salt(1), 950.f);
  EXPECT_FLOAT_EQ(reservoir_module::res_water_cs(1).salt(2), 0.f);
  EXPECT_FLOAT_EQ(reservoir_module::res_salt_d(1)(1).irr, 50.f);
  // Channel: 40 kg x 500 / 10000 = 2 kg of ion 1.
  EXPECT_FLOAT_EQ(vk_channel_module::ch_water(1).salt(1), 38.f);
  const float taken1 = 50.f + 2.f, taken2 = 10.f;
  EXPECT_FLOAT_EQ(hru_soil_cs(1)(1).salt(1) * 4.f, taken1);
  EXPECT_FLOAT_EQ(hru_soil_cs(1)(1).salt(2) * 4.f, taken2);
  EXPECT_FLOAT_EQ(hru_salt_bal(1)(1).irsw * 4.f, taken1);
  EXPECT_FLOAT_EQ(hru_salt_bal(1)(1).irgw, 0.f);
}

TEST_F(WalloSalt, ChannelOutflowOfTenCubicMetresMovesNothing) {
  struct Case {
    float q, moved;
  };
  for (const Case c : {Case{10.f, 0.f}, Case{10.1f, 40.f}}) {
    TearDown();
    SetUp();
    run_day(c.q);
    EXPECT_FLOAT_EQ(40.f - vk_channel_module::ch_water(1).salt(1), c.moved) << c.q;
  }
}

TEST_F(WalloSalt, AnHruWithAWetlandGetsKilogramsInItsWater) {
  hru_module::hru(1).db.surf_stor = 1;
  run_day(10000.f);
  EXPECT_FLOAT_EQ(hru_wet_cs(1).salt(1), 52.f);
  EXPECT_FLOAT_EQ(wet_salt_d(1)(1).irr, 52.f);
  EXPECT_FLOAT_EQ(hru_soil_cs(1)(1).salt(1), 0.f);
  EXPECT_FLOAT_EQ(hru_salt_bal(1)(1).irsw, 0.f);
}

// Both groups take from the channel what they deliver and book it as the channel's irrigation
// term, so the channel's salt and constituent tables close.
TEST_F(WalloSalt, ChannelBooksWhatItGivesInBothGroups) {
  using namespace vk_channel_module;
  constituent_mass_module::constituent_catalog.cs_list.num = 1;
  auto cs = [](constituent_mass_module::CONSTITUENT_MASS& c) {
    c.cs.allocate(1, 1, 0.f);
    c.cs_conc.allocate(1, 1, 0.f);
  };
  cs(hru_soil_cs(1)(1));
  cs(hru_wet_cs(1));
  cs(ch_water(1));
  cs(reservoir_module::res_water_cs(1));
  hru_cs_bal.allocate(1, 1);
  hru_cs_bal(1).allocate(1, 1);
  ch_water(1).cs(1) = 80.f;
  ch_salt_d.allocate(0, 1);
  ch_salt_d(1).allocate(1, 2);
  ch_cs_d.allocate(0, 1);
  ch_cs_d(1).allocate(1, 1);
  run_day(10000.f);
  // 500 m3 of 10000: a twentieth of the channel's masses.
  EXPECT_FLOAT_EQ(ch_water(1).salt(1), 38.f);
  EXPECT_FLOAT_EQ(ch_salt_d(1)(1)(SF_IRR), 2.f);
  EXPECT_FLOAT_EQ(ch_water(1).cs(1), 76.f);
  EXPECT_FLOAT_EQ(ch_cs_d(1)(1)(SF_IRR), 4.f);
  EXPECT_FLOAT_EQ(hru_soil_cs(1)(1).cs(1) * 4.f, 4.f);
  EXPECT_FLOAT_EQ(hru_cs_bal(1)(1).irsw * 4.f, 4.f);
}

}  // namespace
