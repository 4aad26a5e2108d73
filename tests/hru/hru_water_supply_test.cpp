// Paddy supply: the water that refills a pond and where it is taken from.
#include <gtest/gtest.h>

#include <string>

#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "hru/hru_water_supply.h"
#include "hru_support.h"
#include "management/mgt_module.h"
#include "objects/objects_module.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

using namespace hru_module;

namespace {

struct SupplyCase {
  const char* name;
  const char* src;    // the ponded irrigation's source
  bool in_ru;         // the HRU is listed by routing unit 1 (object 2)
  const char* link;   // type of the routing unit's outflow link to object 1 of that type
  float store;        // channel or reservoir water (m3), or aquifer water (mm over 10 ha)
  float depth_m;      // pond depth
  float water;        // m3 taken
  float kept;         // what the source keeps (m3; mm for an aquifer)
  const char* src_after;
};

// HRU 1 of 2 ha with a pond kept between 50 and 100 mm, its supply reaching the field at 0.8 with
// a quarter of it running off; routing unit 1 (object 2) drains to one object of type `link`.
void paddy_hru(const SupplyCase& c) {
  hru_test_setup(1, 2.f, {{300.f, 60.f, 100.f, 40.f, 10.f}});
  auto& oc = object_counts_module::object_counts;
  oc.first_ru = 2;
  auto& objs = objects_module::spatial_object;
  objs.allocate(1, 2);
  hru(1).obj_no = 1;
  auto& ob = objs(1);
  ob.ru_member_tot = c.in_ru ? 1 : 0;
  ob.ru_numbers.allocate(1, ob.ru_member_tot, 1);
  auto& ru = objs(2);
  ru.src_tot = 1;
  ru.obtyp_out.allocate(1, 1);
  ru.obtyp_noout.allocate(1, 1);
  ru.obtyp_out(1) = c.link;
  ru.obtyp_noout(1) = 1;
  using namespace mgt_module;
  pond_irr_on.allocate(1, 1, 1);
  pond_irr_src.allocate(1, 1);
  pond_irr_src(1) = c.src;
  pond_irr_max.allocate(1, 1, 100.f);
  pond_irr_min.allocate(1, 1, 50.f);
  hru_wet_body(1).depth = c.depth_m;
  irrig(1).eff = 0.8f;
  irrig(1).frac_surq = 0.25f;
  vk_channel_module::ch_stor.allocate(0, 1);
  reservoir_module::res_stor.allocate(0, 1);
  aquifer_module::aqu_d.allocate(1, 1);
  aquifer_module::aqu_fct.allocate(1, 1);
  aquifer_module::aqu_fct(1).area_ha = 10.f;
  const std::string src = c.src;
  if (src.rfind("cha", 0) == 0 || src.rfind("vkc", 0) == 0) {
    vk_channel_module::ch_stor(1).flo = c.store;
    vk_channel_module::ch_stor(1).no3 = 10.f;
  } else if (src.rfind("res", 0) == 0) {
    reservoir_module::res_stor(1).flo = c.store;
    reservoir_module::res_stor(1).no3 = 10.f;
  } else if (src.rfind("aqu", 0) == 0) {
    aquifer_module::aqu_d(1).stor = c.store;
    aquifer_module::aqu_d(1).no3_st = 2.f;  // kg/ha
  }
}

float source_kept(const SupplyCase& c) {
  const std::string src = c.src;
  if (src.rfind("cha", 0) == 0) return vk_channel_module::ch_stor(1).flo;
  if (src.rfind("res", 0) == 0) return reservoir_module::res_stor(1).flo;
  if (src.rfind("aqu", 0) == 0) return aquifer_module::aqu_d(1).stor;
  return 0.f;
}

}  // namespace

TEST(HruWaterSupply, RefillsThePondFromItsSource) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  // Demand: (100 mm - pond depth) over 2 ha; 30 mm of pond asks for 1400 m3.
  const SupplyCase cases[] = {
      {"outside water", "unlim", true, "cha", 0.f, 0.03f, 1400.f, 0.f, "unlim"},
      {"no routing unit: outside water", "cha", false, "cha", 500.f, 0.03f, 1400.f, 500.f, "unlim"},
      {"null source: outside water", "null", true, "cha", 0.f, 0.03f, 1400.f, 0.f, "unlim"},
      {"large channel", "cha", true, "cha", 100000.f, 0.03f, 1400.f, 98600.f, "cha"},
      {"channel of 100 m3, demand 500", "cha", true, "cha", 100.f, 0.075f, 99.f, 1.f, "cha"},
      {"tiny channel gives nothing", "cha", true, "cha", 0.0005f, 0.03f, 0.f, 0.0005f, "cha"},
      {"reservoir", "res", true, "res", 7000.f, 0.03f, 1400.f, 5600.f, "res"},
      {"no link of the type: unlimited", "res", true, "cha", 7000.f, 0.03f, 1400.f, 7000.f, "res"},
      // 50 mm over 10 ha is 5000 m3: 1400 m3 is 28 % of it, leaving 36 mm.
      {"aquifer", "aqu", true, "aqu", 50.f, 0.03f, 1400.f, 36.f, "aqu"},
      {"pond already full", "unlim", true, "cha", 0.f, 0.1f, 0.f, 0.f, "unlim"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    paddy_hru(c);
    hru_water_supply(day);
    const auto& irr = irrig(1);
    EXPECT_NEAR(irr.water.flo, c.water, 1e-3f);
    EXPECT_NEAR(source_kept(c), c.kept, 1e-3f);
    EXPECT_TRUE(mgt_module::pond_irr_src(1) == c.src_after) << mgt_module::pond_irr_src(1).str();
    // Taken water over 20 m3/mm, times the efficiency; a quarter of that runs off.
    const float t = c.water / 20.f * 0.8f;
    EXPECT_NEAR(irr.applied, 0.75f * t, 1e-4f);
    EXPECT_NEAR(irr.runoff, 0.25f * t, 1e-4f);
  }
}

// The water taken from a store carries the store's share of what it holds.
TEST(HruWaterSupply, TakenWaterCarriesItsShare) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  paddy_hru({"reservoir", "res", true, "res", 7000.f, 0.03f, 0.f, 0.f, "res"});
  hru_water_supply(day);
  EXPECT_NEAR(irrig(1).water.no3, 10.f * 0.2f, 1e-5f);  // 1400 of 7000 m3
  EXPECT_NEAR(irrig(1).water.no3 + reservoir_module::res_stor(1).no3, 10.f, 1e-5f);

  paddy_hru({"aquifer", "aqu", true, "aqu", 50.f, 0.03f, 0.f, 0.f, "aqu"});
  hru_water_supply(day);
  EXPECT_NEAR(irrig(1).water.no3, 0.28f * 2.f * 10.f, 1e-4f);  // of 2 kg/ha over 10 ha
  EXPECT_NEAR(aquifer_module::aqu_d(1).no3_st, 0.72f * 2.f, 1e-5f);
}
