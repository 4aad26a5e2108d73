// A losing reach under the KARSTEL linkage keeps back from its day's outflow, in its store, the
// seepage its river cells take at the aquifer's latest heads, up to the water it carried: a reach
// that passes its day's water on (the sub-daily step) still gives the aquifer what the exchange
// asks, and the reaches below receive what is left.
#include <gtest/gtest.h>

#include "channel_support.h"

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "support/case_names.h"
#include "water_bodies/channel_day_shared.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/channel_subdaily_routing.h"
#include "water_bodies/vk_channel_module.h"
#include "water_bodies/water_body_daily.h"

namespace vkm = vk_channel_module;
using hydrograph_module::HYDROGRAPH;

namespace {

struct AkCase {
  const char* what;
  float store, out, claim;       // m3: the store, the day's outflow and the aquifer's claim
  float store_after, out_after;  // m3, worked by hand
  float share;                   // the share of the outflow kept
};

// The day's outflow carries 1 kg of nitrate and 0.05 t of sediment; the kept share takes its
// share of both.
const AkCase kAkCases[] = {
    {"an empty store keeps the claim", 0.0f, 500.0f, 120.0f, 120.0f, 380.0f, 0.24f},
    {"a store keeps what it lacks of the claim", 50.0f, 500.0f, 120.0f, 120.0f, 430.0f, 0.14f},
    {"the claim is capped at the water carried", 0.0f, 100.0f, 120.0f, 100.0f, 0.0f, 1.0f},
    {"a store holding the claim keeps nothing more", 200.0f, 500.0f, 120.0f, 200.0f, 500.0f, 0.0f},
    {"less than the dry reach's volume flows on", 0.0f, 500.0f, 0.6f, 0.0f, 500.0f, 0.0f},
};

class AquiferKeepCases : public ::testing::TestWithParam<AkCase> {};

TEST_P(AquiferKeepCases, TheStoreKeepsWhatItLacksOfTheClaim) {
  const AkCase& k = GetParam();
  reset_all_modules();
  vkm::vk_channel_records_ensure(1);
  vkm::ch_aqu_claim.allocate(1, 1, k.claim);
  vkm::CHANNEL_DAY day;
  day.ich = 1;
  vkm::ch_stor(1) = HYDROGRAPH{};
  vkm::ch_stor(1).flo = k.store;
  day.ht_out.flo = k.out;
  day.ht_out.no3 = 1.0f;
  day.ht_out.sed = 0.05f;
  const float share = channel_keep_for_aquifer(day.ht_out, vkm::ch_stor(1), channel_aquifer_claim(1));
  EXPECT_NEAR(share, k.share, 1e-6f) << k.what;
  EXPECT_NEAR(vkm::ch_stor(1).flo, k.store_after, 1e-3f) << k.what;
  EXPECT_NEAR(day.ht_out.flo, k.out_after, 1e-3f) << k.what;
  // Nothing is made or lost: what the outflow no longer carries the store holds.
  EXPECT_NEAR(vkm::ch_stor(1).no3, k.share * 1.0f, 1e-6f) << k.what;
  EXPECT_NEAR(day.ht_out.no3 + vkm::ch_stor(1).no3, 1.0f, 1e-6f) << k.what;
  EXPECT_NEAR(vkm::ch_stor(1).sed, k.share * 0.05f, 1e-7f) << k.what;
  EXPECT_NEAR(day.ht_out.sed + vkm::ch_stor(1).sed, 0.05f, 1e-7f) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Table, AquiferKeepCases, ::testing::ValuesIn(kAkCases),
                         [](const auto& i) { return case_names::join(i.param.what); });

// Without the linkage no channel has a claim, and the outflow flows on whole.
TEST(AquiferKeep, NoClaimWithoutTheLinkage) {
  reset_all_modules();
  vkm::vk_channel_records_ensure(1);
  vkm::CHANNEL_DAY day;
  day.ich = 1;
  day.ht_out.flo = 500.0f;
  EXPECT_EQ(channel_keep_for_aquifer(day.ht_out, vkm::ch_stor(1), channel_aquifer_claim(1)), 0.0f);
  EXPECT_EQ(day.ht_out.flo, 500.0f);
  EXPECT_EQ(vkm::ch_stor(1).flo, 0.0f);
}

// A whole sub-daily day of a 2 km reach 5 m wide and 0.8 m deep under the linkage (no bed loss
// of its own, no rain, no evaporation): 2000 m3 with 4 kg of nitrate flow through it within the
// day, and the aquifer's river cells claim 300 m3 for its next day. The routing alone leaves the
// store far below the claim; the day keeps 300 m3 in the reach, at the inflow's 2 mg/L (0.6 kg
// of nitrate), and passes on 1700 m3 with 3.4 kg, the day's records and sub-daily flows with it.
TEST(AquiferKeep, ASubdailyReachThatPassesItsWaterKeepsTheClaim) {
  reset_all_modules();
  auto& t = time_module::sim_time;
  t.step = 1;
  t.dtm = 1440.0f;
  basin_module::basin_codes.channel_routing = 1;
  basin_module::basin_codes.karstel_coupling = 1;
  constituent_mass_module::cs_work_records_allocate();
  vkm::vk_channel_records_ensure(1);
  auto& ch = vkm::vk_ch(1);
  ch.chw = 5.0f;
  ch.chd = 0.8f;
  ch.chs = 0.002f;
  ch.chl = 2.0f;
  ch.chn = 0.04f;
  ch.chss = 1.5f;
  ch.fps = 0.001f;
  ch.fpn = 0.1f;
  ch.chk = 0.0f;
  ch.cherod = 0.0f;
  rating_table_build(1);
  vk_channel_muskingum_init(1);
  vkm::ch_aqu_claim.allocate(1, 1, 300.0f);
  vkm::CHANNEL_DAY day;
  day.cs_in_work = constituent_mass_module::cs_mass_zero_record();
  day.cs_out_work = constituent_mass_module::cs_mass_zero_record();
  channel_test::reach_object_800ha(1);
  auto& o = objects_module::spatial_object(1);
  o.hin = HYDROGRAPH{};
  o.hin.flo = 2000.0f;
  o.hin.no3 = 4.0f;
  o.hin_sub(1) = 2000.0f;
  vk_channel_control_alt(1, day);
  const float reach = vkm::ch_stor(1).flo + vkm::fp_stor(1).flo;
  EXPECT_NEAR(reach, 300.0f, 0.01f);
  EXPECT_NEAR(day.ht_out.flo, 1700.0f, 0.01f);
  EXPECT_NEAR(vkm::ch_stor(1).no3 + vkm::fp_stor(1).no3, 0.6f, 1e-4f);
  EXPECT_NEAR(day.ht_out.no3, 3.4f, 1e-4f);
  EXPECT_NEAR(o.hd(1).flo, 1700.0f, 0.01f);
  EXPECT_NEAR(vkm::ch_wb(1).outflo, 1700.0f, 0.01f);
  EXPECT_NEAR(o.hyd_flo(1, 1), 1700.0f, 0.01f);
  EXPECT_NEAR(86400.0f * vkm::ch_outflow_d(1).flo, 1700.0f, 0.02f);
}

}  // namespace

namespace {

// The same day on the default step, the reach carrying a salt ion and another constituent: 2000 m3
// with 10 kg of the ion and 4 kg of the constituent flow in, the storage coefficient lets the
// whole day's water leave (c = 1), and the aquifer claims 300 m3. The reach keeps 300 m3, a share
// 0.15 of the day's water, and with it 0.15 of the ion (1.5 kg) and of the constituent (0.6 kg);
// 1700 m3 pass on with 8.5 and 3.4 kg.
TEST(AquiferKeep, ADailyReachKeepsTheClaimWithItsShareOfSaltAndConstituents) {
  reset_all_modules();
  auto& t = time_module::sim_time;
  t.step = 1;
  t.dtm = 1440.0f;
  basin_module::basin_codes.channel_routing = 0;
  basin_module::basin_codes.karstel_coupling = 1;
  basin_module::basin_parameters.chan_stor_mult = 100.0f;
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.salt_list.num = 1;
  cat.cs_list.num = 1;
  cat.total = 2;
  constituent_mass_module::cs_work_records_allocate();
  vkm::vk_channel_records_ensure(1);
  channel_test::set_channel(1, 5.0f, 0.8f, 0.002f, 2.0f, 0.04f);
  vkm::vk_ch(1).cherod = 0.0f;
  vkm::ch_aqu_claim.allocate(1, 1, 300.0f);
  vkm::CHANNEL_DAY day;
  day.cs_in_work = constituent_mass_module::cs_mass_zero_record();
  day.cs_out_work = constituent_mass_module::cs_mass_zero_record();
  channel_test::reach_object_800ha(1);
  objects_module::cs_on(1) = 1;
  auto& c = objects_module::object_constituents(1);
  c.hin_cs.allocate(1, 1, constituent_mass_module::cs_mass_zero_record());
  c.hd_cs.allocate(1, 1, constituent_mass_module::cs_mass_zero_record());
  c.hin_cs(1).salt(1) = 10.0f;
  c.hin_cs(1).cs(1) = 4.0f;
  auto& o = objects_module::spatial_object(1);
  o.hin = HYDROGRAPH{};
  o.hin.flo = 2000.0f;
  o.hin_sub(1) = 2000.0f;
  vk_channel_control(1, day);
  EXPECT_NEAR(vkm::ch_stor(1).flo, 300.0f, 0.01f);
  EXPECT_NEAR(o.hd(1).flo, 1700.0f, 0.01f);
  const auto& kept = vkm::ch_water(1);
  ASSERT_TRUE(kept.salt.allocated() && kept.cs.allocated());
  EXPECT_NEAR(kept.salt(1), 1.5f, 1e-4f);
  EXPECT_NEAR(kept.cs(1), 0.6f, 1e-4f);
  const auto& out = c.hd_cs(1);
  ASSERT_TRUE(out.salt.allocated() && out.cs.allocated());
  EXPECT_NEAR(out.salt(1), 8.5f, 1e-4f);
  EXPECT_NEAR(out.cs(1), 3.4f, 1e-4f);
}

}  // namespace
