// Salt loads of recall objects: what enters the outflow, and withdrawals from the receiving
// channel's salt.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "constituents/recall_cs_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "input/recall_module.h"
#include "objects/objects_module.h"
#include "objects/recall_daily.h"
#include "water_bodies/vk_channel_module.h"

namespace {

constexpr int kObjIons = 2;

class ObjSaltRecall : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_modules();
    auto& cat = constituent_mass_module::constituent_catalog;
    cat.salt_list.num = kObjIons;
    cat.total = kObjIons;
    auto& t = time_module::sim_time;
    t.yr = 2001;
    t.yr_count = 1;
  }
  void TearDown() override { reset_all_modules(); }

  // Recall objects 1 and 2 send to object 3, chandeg channel 1, which holds `water` m^3 and
  // 4 kg of each ion. Each recall has a water series of time-step code `water_code` at `flow`
  // for 2001 and a salt series of type `salt_typ` whose every entry holds `loads`.
  static void obj_network(float water, int water_code, float flow, int salt_typ, float load1, float load2) {
    using namespace objects_module;
    spatial_object.allocate(1, 3);
    cs_on.allocate(1, 3, 1);
    object_constituents.allocate(1, 3);
    for (int i = 1; i <= 2; ++i) {
      auto& o = spatial_object(i);
      o.num = i;
      o.src_tot = 1;
      o.obj_out.allocate(1, 1, 3);
      o.obtyp_noout.allocate(1, 1, 1);
      object_constituents(i).hd_cs.allocate(1, 1);
      object_constituents(i).hd_cs(1).salt.allocate(1, kObjIons, 0.0f);
    }
    spatial_object(3).itype = OBJ_CHANDEG;

    auto& rec = recall_module::recall;
    rec.allocate(0, 2);
    const int water_periods = water_code == 1 ? 366 : water_code == 2 ? 12 : 1;
    for (int i = 1; i <= 2; ++i) {
      rec(i).time_code = water_code;
      rec(i).start_yr = 2001;
      rec(i).end_yr = 2001;
      rec(i).series.allocate(1, water_periods, 1, 1);
      for (int d = 1; d <= water_periods; ++d) rec(i).series(d, 1).flo = flow;
    }

    using namespace recall_cs_module;
    salt_recall_db.allocate(0, 2);
    const int salt_periods = salt_typ == 1 ? 366 : salt_typ == 2 ? 12 : 1;
    for (int i = 1; i <= 2; ++i) {
      auto& s = salt_recall_db(i);
      s.typ = salt_typ;
      s.start_yr = 2001;
      s.end_yr = 2001;
      s.series.allocate(1, salt_periods, 1, 1);
      for (auto& m : s.series) {
        m.salt.allocate(1, kObjIons, 0.0f);
        m.salt(1) = load1;
        m.salt(2) = load2;
      }
    }
    for (auto* a : {&recall_salt_ps_day, &recall_salt_in_day}) {
      a->allocate(1, 2);
      for (auto& m : *a) m.salt.allocate(1, kObjIons, 0.0f);
    }

    using namespace vk_channel_module;
    ch_stor.allocate(0, 1);
    ch_stor(1).flo = water;
    ch_water.allocate(0, 1);
    ch_water(1).salt.allocate(1, kObjIons, 4.0f);
    ch_salt_d.allocate(0, 1);
    ch_salt_d(1).allocate(1, kObjIons);
  }

  static void obj_day(int jday, int mon) {
    auto& t = time_module::sim_time;
    t.jday = jday;
    t.mon = mon;
  }

  static const plat::Array1<float>& obj_salt_step(int i) {
    recall_salt_step(i, i);
    return objects_module::object_constituents(i).hd_cs(1).salt;
  }
};

}  // namespace

TEST_F(ObjSaltRecall, NegativeLoadsNeverEnterTheOutflowOrTheDaysLoads) {
  // Every salt series type, with a negative first ion and a positive second one.
  for (const int typ : {1, 2, 3, 4}) {
    obj_network(1000.0f, 1, 100.0f, typ, -3.0f, 5.0f);
    obj_day(100, 4);
    const auto& h = obj_salt_step(1);
    EXPECT_FLOAT_EQ(h(1), 0.0f) << "salt series type " << typ;
    EXPECT_FLOAT_EQ(h(2), 5.0f) << "salt series type " << typ;
    EXPECT_FLOAT_EQ(recall_cs_module::recall_salt_ps_day(1).salt(1), 0.0f) << "salt series type " << typ;
    EXPECT_FLOAT_EQ(recall_cs_module::recall_salt_ps_day(1).salt(2), 5.0f) << "salt series type " << typ;
    // The channel gives nothing: no water is withdrawn.
    EXPECT_FLOAT_EQ(vk_channel_module::ch_water(1).salt(1), 4.0f);
  }
}

TEST_F(ObjSaltRecall, WithdrawalsOfOneDayFromOneChannelAddUpInItsDiversionTerm) {
  // 1000 m^3 holding 4 kg of each ion: the first recall takes a quarter (1 kg), the second a
  // quarter of the 3 kg left (0.75 kg).
  obj_network(1000.0f, 1, -250.0f, 1, 9.0f, 9.0f);
  obj_day(10, 1);
  obj_salt_step(1);
  obj_salt_step(2);
  for (int j = 1; j <= kObjIons; ++j) {
    const float div = vk_channel_module::ch_salt_d(1)(j)(vk_channel_module::SF_DIV);
    EXPECT_NEAR(div, -1.75f, 1e-6f) << "ion " << j;
    // What the diversion term books is what left the channel.
    EXPECT_NEAR(vk_channel_module::ch_water(1).salt(j) - div, 4.0f, 1e-6f) << "ion " << j;
    // A withdrawal sends no salt downstream.
    EXPECT_FLOAT_EQ(objects_module::object_constituents(2).hd_cs(1).salt(j), 0.0f);
  }
}

TEST_F(ObjSaltRecall, DailySaltWithAWaterSeriesWithoutDaysTakesTheDaysLoads) {
  // A monthly, yearly or constant water series holds no day of the year: the daily salt
  // loads are the day's, and nothing is withdrawn.
  for (const int code : {2, 3, 4}) {
    obj_network(1000.0f, code, 100.0f, 1, 2.0f, 3.0f);
    obj_day(200, 7);
    const auto& h = obj_salt_step(1);
    EXPECT_FLOAT_EQ(h(1), 2.0f) << "water time-step code " << code;
    EXPECT_FLOAT_EQ(h(2), 3.0f) << "water time-step code " << code;
    EXPECT_FLOAT_EQ(vk_channel_module::ch_water(1).salt(1), 4.0f);
  }
}
