// The paddy supply carries the constituents stored with its source's water into the pond.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "hru/hru_water_supply.h"
#include "management/mgt_module.h"
#include "mgt_test_support.h"
#include "objects/objects_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

// HRU 1 of 0.5 ha with an empty paddy kept up to 100 mm, listed by routing unit 1 (object 2),
// which drains to channel 1; the channel stores 100 m3 with 10 and 4 kg of two salt ions.
void paddy_on_a_salty_channel() {
  mgt_test::make_hrus(1);
  auto& h = hru_module::hru(1);
  h.area_ha = 0.5f;
  h.obj_no = 1;
  h.db.surf_stor = 1;
  object_counts_module::object_counts.first_ru = 2;
  auto& objs = objects_module::spatial_object;
  objs.allocate(1, 2);
  objs(1).ru_member_tot = 1;
  objs(1).ru_numbers.allocate(1, 1, 1);
  objs(2).src_tot = 1;
  objs(2).obtyp_out.allocate(1, 1);
  objs(2).obtyp_noout.allocate(1, 1);
  objs(2).obtyp_out(1) = "cha";
  objs(2).obtyp_noout(1) = 1;
  using namespace mgt_module;
  pond_irr_on.allocate(1, 1, 1);
  pond_irr_src.allocate(1, 1);
  pond_irr_src(1) = "cha";
  pond_irr_max.allocate(1, 1, 100.f);
  pond_irr_min.allocate(1, 1, 50.f);
  if (!hru_module::hru_wet_body.allocated()) hru_module::hru_wet_body.allocate(1, 1);
  hru_module::hru_wet_body(1).depth = 0.f;
  hru_module::irrig(1).eff = 1.f;
  vk_channel_module::ch_stor.allocate(0, 1);
  vk_channel_module::ch_stor(1).flo = 100.f;
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.salt_list.num = 2;
  vk_channel_module::ch_water.allocate(0, 1);
  vk_channel_module::ch_water(1).salt.allocate(1, 2);
  vk_channel_module::ch_water(1).salt(1) = 10.f;
  vk_channel_module::ch_water(1).salt(2) = 4.f;
  namespace hc = hru_cs_module;
  hc::hru_wet_cs.allocate(1, 1);
  hc::hru_wet_cs(1).salt.allocate(1, 2, 0.f);
  hc::wet_salt_d.allocate(1, 1);
  hc::wet_salt_d(1).allocate(1, 2);
  hc::hru_irr_cs.allocate(1, 1);
}

// The paddy asks 100 mm x 10 x 0.5 ha = 500 m3 of a channel holding 100: it takes 0.99 of it,
// 99 m3, and with it 0.99 of each ion, 9.9 and 3.96 kg, which the pond's water receives and its
// balance books as irrigation; the channel keeps 0.1 and 0.04 kg, so channel plus pond hold the
// 10 and 4 kg the channel held.
TEST(PaddySupplyConstituents, TheChannelsSaltGoesWithItsWaterIntoThePond) {
  paddy_on_a_salty_channel();
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_water_supply(day);
  ASSERT_NEAR(hru_module::irrig(1).water.flo, 99.f, 1e-3f);
  const auto& ch = vk_channel_module::ch_water(1).salt;
  const auto& pond = hru_cs_module::hru_wet_cs(1).salt;
  const float held[] = {10.f, 4.f};
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NEAR(pond(i), 0.99f * held[i - 1], 1e-5f) << "ion " << i;
    EXPECT_NEAR(ch(i), 0.01f * held[i - 1], 1e-5f) << "ion " << i;
    EXPECT_NEAR(ch(i) + pond(i), held[i - 1], 1e-5f) << "ion " << i;
    EXPECT_NEAR(hru_cs_module::wet_salt_d(1)(i).irr, 0.99f * held[i - 1], 1e-5f) << "ion " << i;
    EXPECT_NEAR(hru_cs_module::hru_irr_cs(1).salt(i), 0.99f * held[i - 1], 1e-5f) << "ion " << i;
  }
}

}  // namespace
