// The day record of a standing water body: one record serves every reservoir of the day in turn,
// as the command loop's record does, and each day works on the water body it was begun for,
// with nothing left from the water body or the day before.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "control/module_reset.h"
#include "management/decision_table_module.h"
#include "objects/hydrograph.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/reservoir_support.h"

namespace {

namespace rm = reservoir_module;
namespace cm = constituent_mass_module;
using hydrograph_module::HYDROGRAPH;

// Release table k: one "days" action without alternatives, drawing the storage down over 10 days
// to `target` ("pvol": the principal volume; "last": the water body's own last target).
void wbd_draw_down_table(int k, const char* target) {
  auto& t = decision_table_module::res_rel_dtbls(k);
  t.name = target;
  t.num_acts = 1;
  t.acts.allocate(1, 1);
  t.acts(1).option = "days";
  t.acts(1).const1 = 10.f;
  t.acts(1).const2 = 1.f;
  t.acts(1).target_name = target;
  t.act_index.allocate(1, 1, 0);
  rm::res_links(k).release = k;
  rm::res_ob(k).rel_tbl = "d";
}

HYDROGRAPH wbd_inflow(float flo, float no3) {
  HYDROGRAPH h;
  h.flo = flo;
  h.no3 = no3;
  return h;
}

class WaterBodyDayRecord : public reservoir_test::ReservoirProject {};

// Reservoir 1 draws 1.2e5 m^3 down toward its principal volume, 1e5 m^3 (release (S - 1e5) / 10,
// and the target kept in its own release state); reservoir 2 toward its own last target, still 0
// (release S / 10). Both run on one record, reservoir 1 first, for two days without evaporation,
// seepage or nutrient settling; the release takes Q / (V + Q) of the stored nitrate.
// Day 1: reservoir 1 releases 2000 m^3 of 1.2e5 holding 12 kg (0.2 kg) and keeps 1.18e5 m^3;
// reservoir 2 takes in 1000 m^3 with 1 kg onto 4.9e4 m^3 with 4 kg, and releases 5000 m^3 of
// 5e4 m^3 holding 5 kg (0.5 kg), keeping 4.5e4 m^3.
// Day 2, nothing flowing in: 1800 m^3 (0.18 kg of 11.8) and 4500 m^3 (0.45 kg of 4.5).
// A record begun on the other reservoir's storage, balance or release state, or keeping the
// release or the inflow of the reservoir or day before, misses these.
TEST_F(WaterBodyDayRecord, EachReservoirWorksOnItsOwnWaterWithNothingLeftFromTheOneBefore) {
  build({}, 2);
  decision_table_module::res_rel_dtbls.allocate(0, 2);
  wbd_draw_down_table(1, "pvol");
  wbd_draw_down_table(2, "last");
  rm::res_stor(1).flo = 1.2e5f;
  rm::res_stor(1).no3 = 12.f;
  rm::res_stor(2).flo = 4.9e4f;
  rm::res_stor(2).no3 = 4.f;
  struct Day {
    HYDROGRAPH in1, in2;
    float out1, no3_out1, stor1, out2, no3_out2, stor2;
  };
  const Day days[] = {
      {wbd_inflow(0.f, 0.f), wbd_inflow(1000.f, 1.f), 2000.f, 0.2f, 1.18e5f, 5000.f, 0.5f, 4.5e4f},
      {wbd_inflow(0.f, 0.f), wbd_inflow(0.f, 0.f), 1800.f, 0.18f, 1.162e5f, 4500.f, 0.45f, 4.05e4f},
  };
  for (const Day& d : days) {
    SCOPED_TRACE(&d - days + 1);
    day(1, d.in1);
    EXPECT_FLOAT_EQ(object(1).hd(1).flo, d.out1);
    EXPECT_NEAR(object(1).hd(1).no3, d.no3_out1, 1e-6f);
    EXPECT_FLOAT_EQ(rm::res_stor(1).flo, d.stor1);
    EXPECT_FLOAT_EQ(rm::res_rel_state(1).rel_targ_vol, 1.0e5f);
    const float stor2_before = rm::res_stor(2).flo;
    day(2, d.in2);
    EXPECT_FLOAT_EQ(object(2).hd(1).flo, d.out2);
    EXPECT_NEAR(object(2).hd(1).no3, d.no3_out2, 1e-6f);
    EXPECT_FLOAT_EQ(rm::res_stor(2).flo, d.stor2);
    EXPECT_FLOAT_EQ(rm::res_stor(2).flo, stor2_before + d.in2.flo - d.out2);
    EXPECT_EQ(rm::res_rel_state(2).rel_targ_vol, 0.f);
    // Reservoir 2's day left reservoir 1 as its own day did.
    EXPECT_FLOAT_EQ(rm::res_stor(1).flo, d.stor1);
    EXPECT_FLOAT_EQ(rm::res_rel_state(1).rel_targ_vol, 1.0e5f);
    // The record the day leaves is the second reservoir's.
    EXPECT_EQ(water_day_.wbody, &rm::res_stor(2));
    EXPECT_EQ(water_day_.wbody_wb, &rm::res_wb_d(2));
    EXPECT_EQ(water_day_.wbody_rel, &rm::res_rel_state(2));
  }
}

// Beginning a record that another water body's day filled: it points at the new water body, holds
// the new day's inflow, and its outflow and what settled start at zero; the
// outflow's constituent lists keep their sizes.
TEST(WaterBodyDayBegin, PointsAtTheNewWaterBodyAndKeepsNothingOfTheLastDay) {
  reset_all_modules();
  cm::constituent_catalog.pest_list.num = 2;
  rm::WATER_BODY_DAY day;
  HYDROGRAPH old_stor, new_stor;
  rm::WATER_BODY_BALANCE old_wb, new_wb;
  rm::RELEASE_STATE old_rel;
  day.wbody = &old_stor;
  day.wbody_wb = &old_wb;
  day.wbody_rel = &old_rel;
  day.wbody_weir_hgt = 1.5f;
  day.res_inflow.flo = day.res_outflow.flo = 700.f;
  day.res_outflow.no3 = day.res_outflow.dox = day.wbody_settled.sed = day.wbody_settled.no3 = 3.f;
  cm::cs_mass_clear(day.res_outflow_cs);
  day.res_outflow_cs.pest(2) = 4.f;
  HYDROGRAPH in;
  in.flo = 50.f;
  in.sed = 0.1f;
  rm::water_body_day_begin(day, new_stor, new_wb, nullptr, 0.25f, in);
  EXPECT_EQ(day.wbody, &new_stor);
  EXPECT_EQ(day.wbody_wb, &new_wb);
  EXPECT_EQ(day.wbody_rel, nullptr);
  EXPECT_EQ(day.wbody_weir_hgt, 0.25f);
  EXPECT_EQ(day.res_inflow.flo, 50.f);
  EXPECT_EQ(day.res_inflow.sed, 0.1f);
  const HYDROGRAPH zero{};
  for (const HYDROGRAPH* h : {&day.res_outflow, &day.wbody_settled}) {
    EXPECT_EQ(h->flo, zero.flo);
    EXPECT_EQ(h->no3, zero.no3);
    EXPECT_EQ(h->dox, zero.dox);
    EXPECT_EQ(h->sed, zero.sed);
  }
  ASSERT_EQ(day.res_outflow_cs.pest.size(), 2);
  reset_all_modules();
}

}  // namespace
