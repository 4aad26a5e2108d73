// Salt ions and other constituents carried through a chandeg channel (aquifer share, seepage,
// storage routing, balance records) and the water-quality step on the channel records.
#include <gtest/gtest.h>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/module_reset.h"
#include "input/channel_db.h"
#include "objects/aqu_cha_module.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/vk_channel_module.h"

namespace vkm = vk_channel_module;

namespace {

struct ChannelCs : ::testing::Test {
  vk_channel_module::CHANNEL_DAY channel_day;  // the day record the loop's day pass holds
  void SetUp() override {
    reset_all_modules();
    auto& cat = constituent_mass_module::constituent_catalog;
    cat.salt_list.num = 2;
    cat.cs_list.num = 1;
    cat.total = 3;
    constituent_mass_module::cs_work_records_allocate();
    vkm::vk_channel_records_ensure(1);
    channel_day.ich = 1;
    channel_day.cs_in_work = constituent_mass_module::cs_mass_zero_record();
    channel_day.cs_out_work = constituent_mass_module::cs_mass_zero_record();
  }
};

}  // namespace

TEST_F(ChannelCs, SaltAndConstituentBalancesClose) {
  auto& in = channel_day.cs_in_work;
  in.salt(1) = 40.0f;
  in.salt(2) = 8.0f;
  in.cs(1) = 2.0f;
  auto& stored = vkm::ch_water(1);
  stored.salt(1) = 10.0f;
  stored.salt(2) = 1.0f;
  stored.cs(1) = 0.5f;
  // The linked aquifer hands half of its masses to this channel.
  aqu_cha_module::aqu_cha_cs.allocate(1, 1);
  aqu_cha_module::aqu_cha_cs(1) = constituent_mass_module::cs_mass_zero_record();
  aqu_cha_module::aqu_cha_cs(1).salt(1) = 6.0f;
  aqu_cha_module::aqu_cha_cs(1).salt(2) = 2.0f;
  aqu_cha_module::aqu_cha_cs(1).cs(1) = 1.0f;
  const float start[3] = {10.0f, 1.0f, 0.5f};
  const float inflow[3] = {40.0f + 3.0f, 8.0f + 1.0f, 2.0f + 0.5f};

  channel_cs_aquifer_share(channel_day, 1, 0.5f);
  // 2000 m3 of water of which 500 m3 seep: a quarter of each inflow mass leaves with it.
  channel_cs_seepage(channel_day, 2000.0f, 500.0f);
  channel_cs_routing(channel_day, 0.6f);
  const float outflow_water = 1200.0f;
  channel_cs_balance(channel_day, outflow_water);

  const auto& salt = vkm::ch_salt_d(1);
  const auto& cs = vkm::ch_cs_d(1);
  const vkm::CH_SALT_RECORD* rec[3] = {&salt(1), &salt(2), &cs(1)};
  const float end_store[3] = {stored.salt(1), stored.salt(2), stored.cs(1)};
  const auto& out = channel_day.cs_out_work;
  const float out_mass[3] = {out.salt(1), out.salt(2), out.cs(1)};
  for (int k = 0; k < 3; ++k) {
    const auto& r = *rec[k];
    EXPECT_NEAR(r(vkm::SF_IN), inflow[k], 1e-5f) << k;  // the aquifer part counted once
    EXPECT_NEAR(r(vkm::SF_SEEP), 0.25f * inflow[k], 1e-5f) << k;
    EXPECT_NEAR(r(vkm::SF_IN) + start[k], r(vkm::SF_OUT) + r(vkm::SF_SEEP) + end_store[k], 1e-5f) << k;
    EXPECT_FLOAT_EQ(r(vkm::SF_OUT), out_mass[k]);
    EXPECT_FLOAT_EQ(r(vkm::SF_MASS), end_store[k]);
    EXPECT_NEAR(r(vkm::SF_CONC), out_mass[k] * 1000.0f / outflow_water, 1e-4f);
  }
  EXPECT_FLOAT_EQ(salt(1)(vkm::SF_GW), 3.0f);
  EXPECT_FLOAT_EQ(cs(1)(vkm::SF_GW), 0.5f);
  // Routing: 0.6 of (0.75 x 43 + 10) leaves.
  EXPECT_NEAR(out_mass[0], 0.6f * (0.75f * 43.0f + 10.0f), 1e-4f);
}

TEST_F(ChannelCs, SeepageEdgeCases) {
  struct Case {
    float water, seep, left, lost;  // left < 0: no evaporation
  };
  const Case cases[] = {
      {0.0f, 100.0f, -1.0f, 0.0f},     // no water: no seepage mass
      {100.0f, 500.0f, -1.0f, 40.0f},  // seepage cut to the water: the whole mass leaves
      {100.0f, 0.0f, -1.0f, 0.0f},
      {400.0f, 100.0f, 300.0f, 10.0f},  // no evaporation: the seepage's share of the water
      // 100 of 400 m3 seep while 200 evaporate: 40 x 0.25^(1/3) = 25.19842 kg stay, 14.80158 leave.
      {400.0f, 100.0f, 100.0f, 14.80158f},
      // The air takes the 300 m3 the bed left: the salt left in no water went with the seepage.
      {400.0f, 100.0f, 0.0f, 40.0f},
      {400.0f, 0.0f, 100.0f, 0.0f},  // evaporation alone takes water, not salt
      {400.0f, 100.0f, -1.0f, 10.0f},
  };
  for (const Case& c : cases) {
    channel_day.cs_in_work.salt(1) = 40.0f;
    channel_cs_seepage(channel_day, c.water, c.seep, c.left);
    EXPECT_NEAR(vkm::ch_salt_d(1)(1)(vkm::SF_SEEP), c.lost, 1e-5f) << c.water << " " << c.seep;
    EXPECT_NEAR(channel_day.cs_out_work.salt(1), 40.0f - c.lost, 1e-5f);
  }
  // A storage coefficient of 0 keeps everything in the channel; a dry outflow reports no
  // concentration.
  vkm::ch_water(1).salt(1) = 5.0f;
  channel_cs_routing(channel_day, 0.0f);
  channel_cs_balance(channel_day, 0.0f);
  EXPECT_FLOAT_EQ(vkm::ch_salt_d(1)(1)(vkm::SF_OUT), 0.0f);
  EXPECT_FLOAT_EQ(vkm::ch_salt_d(1)(1)(vkm::SF_CONC), 0.0f);
  EXPECT_FLOAT_EQ(vkm::ch_water(1).salt(1), 35.0f);  // the outflow's 30 kg joined the 5 kg stored
}

// A reach that dries keeps its salt while its water drains away: over an outflow of 1e-6 m3 or
// less there is no concentration to report (9 kg in 1e-40 m3 would be beyond the range of a
// real); just above that volume the concentration is the mass over the water.
TEST_F(ChannelCs, VanishingOutflowReportsNoConcentration) {
  struct Case {
    float water, conc;
  };
  const Case cases[] = {
      {1.e-40f, 0.0f},
      {1.e-6f, 0.0f},
      {2.e-6f, 9.0f * 1000.0f / 2.e-6f},
      {3.0f, 3000.0f},
  };
  for (const Case& c : cases) {
    channel_day.cs_out_work.salt(1) = 9.0f;
    channel_cs_balance(channel_day, c.water);
    EXPECT_FLOAT_EQ(vkm::ch_salt_d(1)(1)(vkm::SF_CONC), c.conc) << c.water;
    EXPECT_FLOAT_EQ(vkm::ch_salt_d(1)(1)(vkm::SF_OUT), 9.0f) << c.water;
  }
}

TEST(ChannelWqStep, NoInflowKeepsTheStoredWater) {
  vk_channel_module::CHANNEL_DAY channel_day;
  reset_all_modules();
  vkm::vk_channel_records_ensure(1);
  channel_day.ich = 1;
  db_module::ch_nut.allocate(0, 1);
  channel_day.inut = 1;
  climate_module::wst.allocate(0, 1);
  climate_module::wst(1).weather.tave = 20.0f;
  channel_day.iwst_ch = 1;
  channel_day.rchdep = 0.5f;
  channel_day.rttime = 10.0f;
  channel_day.sfc_area = 1.0f;
  vkm::ch_stor(1).flo = 300.0f;
  vkm::ch_stor(1).no3 = 2.0f;
  channel_day.ht_in_conc = {};
  channel_day.ht_out.flo = 5.0f;
  channel_day.ht_out.no3 = 7.0f;
  channel_water_quality(channel_day);
  EXPECT_FLOAT_EQ(channel_day.ht_out.flo, 0.0f);
  EXPECT_FLOAT_EQ(channel_day.ht_out.no3, 0.0f);
  EXPECT_FLOAT_EQ(vkm::ch_stor(1).flo, 300.0f);
  EXPECT_FLOAT_EQ(vkm::ch_stor(1).no3, 2.0f);
  EXPECT_EQ(channel_day.jrch, 1);

  // With inflow the reach is flushed within the day: the inflow's nitrate leaves.
  channel_day.ht_in_conc.flo = 1000.0f;
  channel_day.ht_in_conc.no3 = 4.0f;
  channel_day.ht_in_conc.dox = 8.0f;
  channel_day.ht_out = {};
  channel_day.ht_out.flo = 1000.0f;
  channel_water_quality(channel_day);
  EXPECT_FLOAT_EQ(channel_day.ht_out.no3, 4.0f);
  EXPECT_FLOAT_EQ(channel_day.ht_out.flo, 1000.0f);
}
