// Stores that drain: the held water's release by the routing's storage relation, the dry reach
// of both channel steps, the losses of still water on the sub-daily step and the oxygen of a
// reach that evaporates dry.
#include <gtest/gtest.h>

#include <cmath>

#include "channel_support.h"
#include "climate/climate_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/channel_subdaily_routing.h"
#include "water_bodies/vk_channel_module.h"

namespace vkm = vk_channel_module;
using hydrograph_module::HYDROGRAPH;

namespace {

// The day record that the command loop's pass holds for the reach.
vk_channel_module::CHANNEL_DAY drain_day;

HYDROGRAPH water_with(float flo, float no3, float sed) {
  HYDROGRAPH h;
  h.flo = flo;
  h.no3 = no3;
  h.sed = sed;
  return h;
}

// One 3 km channel 6 m wide and 1 m deep on hourly steps, without a flood-plain HRU.
struct StoreDrainReach : ::testing::Test {
  void SetUp() override {
    reset_all_modules();
    channel_test::hourly_reach_3km();
    rating_table_build(1);
    vk_channel_muskingum_init(1);
    channel_test::hourly_reach_object();
    drain_day.ich = 1;
    drain_day.iob = 1;
  }

  // The reach starts the day holding `held` within its banks.
  static void hold(const HYDROGRAPH& held) {
    vkm::ch_stor(1) = held;
    vkm::tot_stor(1) = held;
  }

  // A day whose inflow `in` arrives evenly over the 24 hours.
  static void run_day(const HYDROGRAPH& in) {
    auto& o = objects_module::spatial_object(1);
    for (int s = 1; s <= 24; ++s) o.hin_sub(s) = in.flo / 24.0f;
    drain_day.ht_in = in;
    vk_channel_route_subday(drain_day);
  }

  static float reach_water() { return vkm::ch_stor(1).flo + vkm::fp_stor(1).flo; }
  static const HYDROGRAPH& outflow() { return drain_day.ht_out; }
};

}  // namespace

// The water above x K I drains as a linear store of lag K (1 - x) over the sub-step t.
TEST(StoreRelease, MuskingumStorageRelation) {
  struct Case {
    const char* what;
    float store, inflow, k, x, t;
    float expected;  // m3
  } cases[] = {
      // No inflow, K 2 h, x 0.2, t 1 h: lag 1.6 h, share 1 - exp(-0.625) = 0.4647386.
      {"a still store", 1000.0f, 0.0f, 2.0f, 0.2f, 1.0f, 464.7386f},
      // 100 m3 over the hour: x K I = 0.2 x 2 h x 100 m3/h = 40 m3 stay, 960 x 0.4647386 drain.
      {"a store fed by inflow", 1000.0f, 100.0f, 2.0f, 0.2f, 1.0f, 446.1490f},
      // 30 m3 held below x K I = 40 m3: the inflow sustains the store, nothing drains from it.
      {"a store below what the inflow holds", 30.0f, 100.0f, 2.0f, 0.2f, 1.0f, 0.0f},
      // Without travel time the whole store leaves within the sub-step.
      {"a reach without lag", 250.0f, 0.0f, 0.0f, 0.2f, 1.0f, 250.0f},
      {"an empty reach", 0.0f, 10.0f, 2.0f, 0.2f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(channel_subdaily_routing::muskingum_store_release(c.store, c.inflow, c.k, c.x, c.t), c.expected,
                1e-5f * std::max(1.0f, c.expected));
  }
}

// The dry reach: a store under 1 m3 joins the outflow, an outflow under a litre stays stored.
TEST(ReachDryRule, SmallStoresAndTrickles) {
  struct Case {
    const char* what;
    HYDROGRAPH out, store;
    REACH_DRY_OUTCOME outcome;
    HYDROGRAPH out_after, store_after;
  } cases[] = {
      {"a flowing reach with a pool", water_with(500.0f, 1.0f, 0.0f), water_with(5.0f, 0.5f, 0.1f),
       REACH_DRY_OUTCOME::flows, water_with(500.0f, 1.0f, 0.0f), water_with(5.0f, 0.5f, 0.1f)},
      {"a film of 0.4 m3 leaves with the flow", water_with(500.0f, 1.0f, 0.0f), water_with(0.4f, 0.2f, 0.1f),
       REACH_DRY_OUTCOME::dried, water_with(500.4f, 1.2f, 0.1f), water_with(0.0f, 0.0f, 0.0f)},
      {"a still film of 0.6 m3 flows out whole", water_with(0.0f, 0.0f, 0.3f), water_with(0.6f, 0.05f, 0.0f),
       REACH_DRY_OUTCOME::dried, water_with(0.6f, 0.05f, 0.3f), water_with(0.0f, 0.0f, 0.0f)},
      {"half a litre stays in a pool of 20 m3", water_with(5.0e-4f, 1.0e-3f, 0.0f), water_with(20.0f, 0.5f, 0.0f),
       REACH_DRY_OUTCOME::held, water_with(0.0f, 0.0f, 0.0f), water_with(20.0005f, 0.501f, 0.0f)},
      {"0.7 litres in all stay in the reach", water_with(4.0e-4f, 0.0f, 0.0f), water_with(3.0e-4f, 0.0f, 0.2f),
       REACH_DRY_OUTCOME::held, water_with(0.0f, 0.0f, 0.0f), water_with(7.0e-4f, 0.0f, 0.2f)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(channel_reach_dry_rule(c.out, c.store), c.outcome);
    for (const auto& [got, want] : {std::pair{c.out, c.out_after}, std::pair{c.store, c.store_after}}) {
      EXPECT_NEAR(got.flo, want.flo, 1e-6f * std::max(1.0f, want.flo));
      EXPECT_NEAR(got.no3, want.no3, 1e-6f);
      EXPECT_NEAR(got.sed, want.sed, 1e-6f);
    }
  }
}

// The daily step's storage routing: the share c leaves, then the dry rule; the share that left.
TEST(ReachDryRule, DailyStorageRoutingShare) {
  struct Case {
    float total, c;
    float share, out, store;
  } cases[] = {
      {100.0f, 0.3f, 0.3f, 30.0f, 70.0f},   // a pool of 70 m3 stays
      {1.2f, 0.5f, 1.0f, 1.2f, 0.0f},       // 0.6 m3 would stay: the reach dries
      {5.0e-4f, 0.5f, 0.0f, 0.0f, 5.0e-4f}, // half a litre does not flow
  };
  for (const Case& c : cases) {
    HYDROGRAPH out, store;
    EXPECT_FLOAT_EQ(channel_store_release(water_with(c.total, 0.0f, 0.0f), c.c, out, store), c.share) << c.total;
    EXPECT_NEAR(out.flo, c.out, 1e-6f * std::max(1.0f, c.out)) << c.total;
    EXPECT_NEAR(store.flo, c.store, 1e-6f * std::max(1.0f, c.store)) << c.total;
  }
}

// A reach that holds 2000 m3 and receives nothing drains to its pools: by the storage relation
// the water above them keeps at most 1934 exp(-24 h / (K (1 - x))) m3 at the day's end, below 1 m3
// for this reach's K, so the reach keeps its pools' 66 m3 (a tenth of the 660 m3 of its table's
// lowest point) and the rest left as the day's outflow, spread over the hours, with its share of
// the nitrate, 4 kg x 1934 / 2000. The routing from the inflow alone releases nothing from it: no
// inflow, no previous outflow.
TEST_F(StoreDrainReach, StillStoreDrainsWithoutInflow) {
  const auto& ch = vkm::vk_ch(1);
  const auto& bsn = basin_module::basin_parameters;
  const float k = (bsn.msk_co1 * ch.msk_kbf + bsn.msk_co2 * ch.msk_k01) / (bsn.msk_co1 + bsn.msk_co2);
  ASSERT_GT(k, 0.0f);
  ASSERT_LT(1934.0 * std::exp(-24.0 / (k * (1.0 - bsn.msk_x))), 1.0);
  ASSERT_NEAR(vkm::rating_tables(1).point(1).vol, 660.0f, 1e-2f);
  hold(water_with(2000.0f, 4.0f, 0.0f));
  run_day(HYDROGRAPH{});
  EXPECT_NEAR(outflow().flo, 1934.0f, 1e-2f);
  EXPECT_NEAR(outflow().no3, 3.868f, 1e-5f);
  EXPECT_NEAR(reach_water(), 66.0f, 1e-2f);
  EXPECT_NEAR(vkm::tot_stor(1).flo, 66.0f, 1e-2f);
  float rows = 0.0f;
  for (int s = 1; s <= 24; ++s) rows += objects_module::spatial_object(1).hyd_flo(1, s);
  EXPECT_NEAR(rows, 1934.0f, 1e-2f);
  EXPECT_FLOAT_EQ(vkm::ch_wb(1).outflo, outflow().flo);
}

// Still water loses to its bed and the air. A rough reach (n 3) with vertical banks (side slope
// 0: a rectangle 6 m wide, 1 m deep, 3 km long) starts the day holding 9000 m^3, 0.5 m deep, and
// drains slowly, so that it flows out and still holds water at the day's end. Worked by hand:
// - evaporation over its water surface, top width x length x evrch x pet, is the same at every
//   depth within the banks: 6 m x 3000 m x 1 x 5 mm = 90 m^3 for the day, each hour's share
//   taken from the water the reach holds in that hour;
// - seepage, bed conductivity x wetted perimeter x length, with the perimeter 6 m + 2 x depth of
//   the water held, lies between the bed's bottom and the starting water's perimeter: at
//   10 mm a day between 6 m x 10 mm x 3000 m = 180 m^3 and 7 m x 10 mm x 3000 m = 210 m^3;
// - a bed of 14,400 mm a day takes 6 m x 600 mm x 3000 m = 10800 m^3 in the first hour through its
//   bottom alone: all 9000 m^3, before any of it flows out, leaving no outflow and no water.
TEST_F(StoreDrainReach, StillWaterLosesThroughItsWettedBed) {
  struct Case {
    const char* what;
    float chk, pet;              // mm/day, mm
    float seep_lo, seep_hi, ev;  // m^3
    bool dries;
  };
  const Case cases[] = {
      {"evaporation alone", 0.0f, 5.0f, 0.0f, 0.0f, 90.0f, false},
      {"seepage alone", 10.0f, 0.0f, 180.0f, 210.0f, 0.0f, false},
      {"seepage and evaporation", 10.0f, 5.0f, 180.0f, 210.0f, 90.0f, false},
      {"a bed that takes it all", 14400.0f, 0.0f, 9000.0f, 9000.0f, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    auto& ch = vkm::vk_ch(1);
    ch.chn = 3.0f;
    ch.chss = 0.0f;
    ch.chk = c.chk;
    rating_table_build(1);
    vk_channel_muskingum_init(1);
    basin_module::basin_parameters.evrch = 1.0f;
    climate_module::wst(1).weather.pet = c.pet;
    hold(water_with(9000.0f, 0.0f, 0.0f));
    run_day(HYDROGRAPH{});
    const float tl = vkm::ch_wb(1).tl, ev = vkm::ch_wb(1).ev;
    EXPECT_GE(tl, c.seep_lo * (1.0f - 1e-4f));
    EXPECT_LE(tl, c.seep_hi * (1.0f + 1e-4f));
    EXPECT_NEAR(ev, c.ev, 1e-3f * std::max(1.0f, c.ev));
    EXPECT_FLOAT_EQ(vkm::ch_wat_d(1).seep, tl);
    // The water closes: what the reach held is what flowed out, seeped, evaporated and stays.
    EXPECT_NEAR(outflow().flo + tl + ev + reach_water(), 9000.0f, 0.05f);
    if (c.dries) {
      EXPECT_EQ(outflow().flo, 0.0f);
      EXPECT_EQ(reach_water(), 0.0f);
    } else {
      EXPECT_GT(outflow().flo, 100.0f);
      EXPECT_GT(reach_water(), 100.0f);
    }
  }
}

// A reach that evaporates dry without seepage: 50 m3 carrying 3 kg of nitrate, 0.45 kg of
// oxygen (9 mg/L) and 2 t of sediment under a potential evaporation of 10 m. The air takes all
// the water; the nitrate and the sediment stay on the dry bed (evaporation takes water alone), and
// the oxygen, dissolved in the water that evaporated, goes with it: the dry reach holds 0 kg.
TEST_F(StoreDrainReach, ReachEvaporatedDryKeepsNoOxygen) {
  climate_module::wst(1).weather.pet = 1.0e4f;
  HYDROGRAPH in = water_with(50.0f, 3.0f, 2.0f);
  in.dox = 0.45f;
  run_day(in);
  EXPECT_EQ(outflow().flo, 0.0f);
  EXPECT_EQ(outflow().dox, 0.0f);
  EXPECT_EQ(reach_water(), 0.0f);
  EXPECT_NEAR(vkm::ch_wb(1).ev, 50.0f, 1e-4f);
  EXPECT_NEAR(vkm::ch_stor(1).no3, 3.0f, 1e-5f);
  EXPECT_NEAR(vkm::ch_stor(1).sed, 2.0f, 1e-5f);
  EXPECT_EQ(vkm::ch_stor(1).dox, 0.0f);
  EXPECT_EQ(vkm::fp_stor(1).dox, 0.0f);
}
