// The reservoir day: its water balance (release cut to what is there, smoothing, evaporation and
// seepage), the operation start, the release rules in the daily step and the closing balance of
// water over days, with smoothing on and off.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/reservoir_db.h"
#include "management/decision_table_module.h"
#include "management/water_allocation_module.h"
#include "objects/hydrograph.h"
#include "objects/objects_module.h"
#include "water_bodies/reservoir_daily.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/reservoir_support.h"

namespace {

namespace rm = reservoir_module;
namespace db = db_module;
using hydrograph_module::HYDROGRAPH;
using reservoir_test::Hydrology;
using reservoir_test::ReservoirProject;

// Hand values on 1 ha of surface: 10 mm of rain is 100 m^3; 5 mm of potential evaporation with
// a coefficient of 0.5 is 25 m^3; 0.1 mm/h of seepage is 24 m^3.
TEST(ReservoirWaterBalance, HandValues) {
  const float ln2 = std::numbers::ln2_v<float>;
  struct Case {
    const char* what;
    float stor, release, precip, pet, k_res;
    float flo_smooth, rise, fall;
    bool seep_given;
    float out, evap, seep, end;
    float seep_m3 = 0.f;  // seepage given by the groundwater side
  };
  const Case cases[] = {
      {"smoothing off", 1000.f, 300.f, 10.f, 5.f, 0.1f, 0.f, 0.f, 0.f, false, 300.f, 25.f, 24.f, 751.f},
      {"release beyond the water", 1000.f, 5000.f, 10.f, 5.f, 0.1f, 0.f, 0.f, 0.f, false, 1100.f, 0.f, 0.f, 0.f},
      {"evaporation beyond the rest", 1000.f, 990.f, 0.f, 5.f, 0.1f, 0.f, 0.f, 0.f, false, 990.f, 10.f, 0.f, 0.f},
      {"rising halfway", 10000.f, 3000.f, 0.f, 0.f, 0.f, 1000.f, ln2, ln2, false, 2000.f, 0.f, 0.f, 8000.f},
      {"falling halfway", 10000.f, 1000.f, 0.f, 0.f, 0.f, 3000.f, ln2, ln2, false, 2000.f, 0.f, 0.f, 8000.f},
      {"smoothing gives no more than is held", 1000.f, 0.f, 0.f, 0.f, 0.f, 5000.f, ln2, ln2, false, 1000.f, 0.f,
       0.f, 0.f},
      {"seepage from the groundwater side", 1000.f, 0.f, 0.f, 0.f, 5.f, 0.f, 0.f, 0.f, true, 0.f, 0.f, 0.f, 1000.f},
      // The cells have taken the given seepage already: it leaves before a release that would
      // empty the reservoir, which gets 1000 + 100 - 30 m^3.
      {"given seepage before an emptying release", 1000.f, 5000.f, 10.f, 5.f, 5.f, 0.f, 0.f, 0.f, true, 1070.f, 0.f,
       30.f, 0.f, 30.f},
      {"given seepage before evaporation", 100.f, 60.f, 0.f, 5.f, 0.f, 0.f, 0.f, 0.f, true, 60.f, 10.f, 30.f, 0.f,
       30.f},
      {"groundwater gained", 1000.f, 300.f, 0.f, 5.f, 0.f, 0.f, 0.f, 0.f, true, 300.f, 25.f, -40.f, 715.f, -40.f},
      {"given seepage beyond the water", 20.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, true, 0.f, 0.f, 20.f, 0.f, 50.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::RES_HYDROLOGY h;
    h.evrsv = 0.5f;
    h.k_res = c.k_res;
    const ReservoirWater b =
        res_water_balance(c.stor, c.release, 1.f, c.precip, c.pet, h, c.flo_smooth, c.rise, c.fall, c.seep_given,
                          c.seep_m3);
    EXPECT_NEAR(b.outflow, c.out, 1e-2f);
    EXPECT_NEAR(b.evap, c.evap, 1e-3f);
    EXPECT_NEAR(b.seep, c.seep, 1e-3f);
    EXPECT_NEAR(b.stor, c.end, 1e-2f);
    EXPECT_NEAR(c.stor + b.precip - b.outflow - b.evap - b.seep, b.stor, 1e-6f * (c.stor + b.precip));
  }
}

// A release table of one "rate" action without alternatives: 0.01 m^3/s every day.
void rate_table(float rate) {
  auto& t = decision_table_module::res_rel_dtbls;
  t.allocate(0, 1);
  t(1).name = "steady";
  t(1).num_acts = 1;
  t(1).acts.allocate(1, 1);
  t(1).acts(1).option = "rate";
  t(1).acts(1).const1 = rate;
  t(1).act_index.allocate(1, 1, 0);
  rm::res_links(1).release = 1;
  rm::res_ob(1).rel_tbl = "d";
}

HYDROGRAPH inflow(float flo, float sed = 0.f, float no3 = 0.f) {
  HYDROGRAPH h;
  h.flo = flo;
  h.sed = h.sil = sed;
  h.no3 = no3;
  return h;
}

class ReservoirDay : public ReservoirProject {};

// Over days of rain, evaporation and seepage the water closes: end = start + inflow +
// precipitation - outflow - evaporation - seepage, with smoothing off and on.
TEST_F(ReservoirDay, WaterBalanceClosesOverDays) {
  for (const float co : {0.f, 0.7f}) {
    SCOPED_TRACE(co);
    build({.k_res = 0.05f, .evrsv = 0.6f, .rise_co = co, .fall_co = co});
    rate_table(0.01f);
    rm::res_stor(1).flo = 5.0e4f;
    rm::res_wb_d(1).area = 2.f;
    double start = rm::res_stor(1).flo, in = 0, p = 0, out = 0, ev = 0, sp = 0;
    for (int d = 1; d <= 30; ++d) {
      const float q_in = d % 7 == 0 ? 3000.f : 200.f;
      day(1, inflow(q_in), d % 5 == 0 ? 20.f : 0.f, 4.f);
      in += q_in;
      p += rm::res_wb_d(1).precip;
      out += object(1).hd(1).flo;
      ev += rm::res_wb_d(1).evap;
      sp += rm::res_wb_d(1).seep;
      EXPECT_FLOAT_EQ(object(1).hd(1).flo, water_day_.res_outflow.flo);
    }
    const double end = rm::res_stor(1).flo;
    EXPECT_NEAR(end, start + in + p - out - ev - sp, 1e-5 * start);
    EXPECT_GT(out, 0.0);
    EXPECT_GT(rm::res_wb_d(1).area, 0.f);
    TearDown();
    SetUp();
  }
}

// A release rule serving an allocation object's demand lets the day's total demand go, taken
// from the reservoir's storage: the water released is exactly what the storage loses.
TEST_F(ReservoirDay, IrrigationDemandReleaseIsTakenFromStorage) {
  build({});
  rate_table(0.f);
  auto& act = decision_table_module::res_rel_dtbls(1).acts(1);
  act.option = "irrig_dmd";
  act.target_name = "wro";
  act.const1 = 1.f;
  act.const2 = 1.f;
  namespace wa = water_allocation_module;
  wa::wallo_count = 1;
  wa::wallo.allocate(0, 1);
  wa::wallo(1).tot_demand = 2500.f;
  rm::res_stor(1).flo = 5.0e4f;
  rm::res_wb_d(1).area = 2.f;
  const float before = rm::res_stor(1).flo;
  day(1, inflow(300.f));
  EXPECT_FLOAT_EQ(object(1).hd(1).flo, 2500.f);
  EXPECT_FLOAT_EQ(rm::res_stor(1).flo, before + 300.f - 2500.f);
  // A demand larger than the storage releases only what is there.
  wa::wallo(1).tot_demand = 1.0e6f;
  const float held = rm::res_stor(1).flo;
  day(1, inflow(0.f));
  EXPECT_LE(object(1).hd(1).flo, held);
  EXPECT_NEAR(rm::res_stor(1).flo + object(1).hd(1).flo, held, 1e-3f * held);
}

// Before its month of operation the reservoir passes its inflow through and keeps nothing.
TEST_F(ReservoirDay, PassesItsInflowOnBeforeOperating) {
  build({.yr_op = 2000, .mon_op = 7});
  rate_table(0.f);
  const HYDROGRAPH in = inflow(800.f, 0.2f, 3.f);
  day(1, in);
  EXPECT_FLOAT_EQ(object(1).hd(1).flo, 800.f);
  EXPECT_FLOAT_EQ(object(1).hd(1).no3, 3.f);
  EXPECT_EQ(rm::res_stor(1).flo, 0.f);
  time_module::sim_time.mon = 7;
  day(1, in);
  EXPECT_EQ(object(1).hd(1).flo, 0.f);
  EXPECT_FLOAT_EQ(rm::res_stor(1).flo, 800.f);
}

// A reservoir released by a release-condition table takes its sediment with the release.
TEST_F(ReservoirDay, ConditionTableReleaseCarriesSediment) {
  folder_->put("res_conds.dat",
               "res_conds.dat: written by the tests\n1\n"
               "ctbl_steady 1 1\n"
               "0 0\n"
               "1\n"
               "0 500.0\n");
  build({}, 1, "0 0 0 0 1 0", "ctbl_steady");
  ASSERT_EQ(rm::res_ob(1).rel_tbl, "c");
  rm::res_stor(1).flo = 4500.f;
  rm::res_wb_d(1).area = 1.f;  // with no settling velocity nothing of the inflow is trapped
  day(1, inflow(500.f, 0.05f));
  // 5000 m^3 holding 0.05 t (10 mg/L); 500 m^3 leave with 0.005 t.
  EXPECT_FLOAT_EQ(object(1).hd(1).flo, 500.f);
  EXPECT_NEAR(object(1).hd(1).sed, 0.005f, 1e-6f);
  EXPECT_NEAR(rm::res_stor(1).sed, 0.045f, 1e-6f);
}

// A release to a target volume ("inflo_targ", the target 0.9 of the principal volume by the
// table's first condition) lets the day's inflow through and holds the storage at the target.
TEST_F(ReservoirDay, InflowTargetReleaseHoldsTheStorageAtItsTarget) {
  build({});  // principal volume 1e5 m^3
  rate_table(0.f);
  auto& t = decision_table_module::res_rel_dtbls(1);
  t.acts(1).option = "inflo_targ";
  t.acts(1).const1 = 1.f;
  t.num_conds = 1;
  t.conds.allocate(1, 1);
  t.conds(1).limit_const = 0.9f;
  rm::res_stor(1).flo = 9.5e4f;
  rm::res_wb_d(1).area = 2.f;
  for (const float q_in : {2000.f, 500.f, 8000.f}) {
    SCOPED_TRACE(q_in);
    const float before = rm::res_stor(1).flo;
    day(1, inflow(q_in));
    EXPECT_FLOAT_EQ(rm::res_stor(1).flo, 9.0e4f);
    EXPECT_FLOAT_EQ(object(1).hd(1).flo, before + q_in - 9.0e4f);
  }
}

// The release takes the sediment of the water it carries: 10,000 m^3 holding 100 mg/L give a
// release cut to the water there, or smoothed halfway from yesterday's nothing, the sediment of
// its own volume; the storage keeps the rest.
TEST_F(ReservoirDay, ReleaseCarriesTheSedimentOfTheWaterThatLeaves) {
  const float ln2 = std::numbers::ln2_v<float>;
  struct Case {
    const char* what;
    float smoothing, rate;  // coefficient, m^3/s
    float out;              // m^3
  };
  const Case cases[] = {
      {"smoothing off", 0.f, 0.02f, 1728.f},
      {"smoothed halfway", ln2, 0.02f, 864.f},
      {"cut to the water there", 0.f, 1.f, 1.0e4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build({.rise_co = c.smoothing, .fall_co = c.smoothing}, 1, "0 0 0 0 1 0");
    rate_table(c.rate);
    rm::res_stor(1).flo = 1.0e4f;
    rm::res_stor(1).sed = 1.f;
    rm::res_wb_d(1).area = 1.f;
    day(1, inflow(0.f));
    EXPECT_FLOAT_EQ(object(1).hd(1).flo, c.out);
    EXPECT_NEAR(object(1).hd(1).sed, 100.f * c.out / 1.0e6f, 1e-6f);
    EXPECT_NEAR(rm::res_stor(1).sed + object(1).hd(1).sed, 1.f, 1e-6f);
    TearDown();
    SetUp();
  }
}

// A release larger than what comes in drains the reservoir and keeps it empty: from then on the
// day's inflow passes through, and its nitrate and sediment leave with it instead of piling up
// in, or settling out of, a reservoir without water or surface. Nitrogen closes:
// start + inflow = end + outflow + settled.
TEST_F(ReservoirDay, DrainedReservoirPassesItsNutrientsAndSedimentOn) {
  build({}, 1, "0 0 0 0 1 1");  // settling at 1 m/day
  rate_table(0.1f);               // 8640 m^3 a day
  rm::res_stor(1).flo = 5000.f;
  rm::res_stor(1).no3 = 10.f;
  rm::res_wb_d(1).area = 1.f;
  double n_in = 0, n_out = 0, n_settled = 0;
  const double n_start = rm::res_stor(1).no3;
  for (int d = 1; d <= 5; ++d) {
    SCOPED_TRACE(d);
    day(1, inflow(500.f, 0.01f, 1.f));
    n_in += 1.0;
    n_out += object(1).hd(1).no3;
    n_settled += water_day_.wbody_settled.no3;
    EXPECT_EQ(rm::res_stor(1).flo, 0.f);
    EXPECT_EQ(rm::res_stor(1).no3, 0.f);
    if (d > 1) {
      EXPECT_FLOAT_EQ(object(1).hd(1).no3, 1.f);
      EXPECT_FLOAT_EQ(object(1).hd(1).sed, 0.01f);
      EXPECT_EQ(water_day_.wbody_settled.sed, 0.f);
    }
  }
  EXPECT_NEAR(n_start + n_in, rm::res_stor(1).no3 + n_out + n_settled, 1e-5);
}

// The day's records for the outputs are kept only past the warm-up years; the sub-daily
// outflows share the day's outflow.
TEST_F(ReservoirDay, OutputRecordsAfterTheWarmUp) {
  basin_module::basin_print_codes.warmup_years = 1;
  build({});
  rate_table(0.01f);
  rm::res_stor(1).flo = 1.0e4f;
  day(1, inflow(100.f));
  EXPECT_EQ(rm::res_in_d(1).flo, 0.f);
  time_module::sim_time.yr_count = 2;
  day(1, inflow(100.f));
  EXPECT_FLOAT_EQ(rm::res_in_d(1).flo, 100.f);
  EXPECT_FLOAT_EQ(rm::res_out_d(1).flo, 864.f);
}

}  // namespace

namespace {

// Pesticides and other constituents ride with the day's outflow into the object's outflow
// record; before its month of operation the reservoir passes them on with the water.
TEST_F(ReservoirDay, ConstituentsLeaveWithTheOutflow) {
  use_constituents(1, 1);
  build({.yr_op = 2000, .mon_op = 7});
  rate_table(0.01f);
  auto& oc = objects_module::object_constituents(object_counts_module::object_counts.first_res);
  oc.hin_cs(1).pest(1) = 2.f;
  oc.hin_cs(1).cs(1) = 5.f;
  day(1, inflow(1000.f));
  EXPECT_FLOAT_EQ(oc.hd_cs(1).pest(1), 2.f);
  EXPECT_FLOAT_EQ(oc.hd_cs(1).cs(1), 5.f);

  time_module::sim_time.mon = 7;
  rm::res_stor(1).flo = 8.0e4f;
  rm::res_wb_d(1).area = 1.f;
  rm::res_water_cs(1).cs(1) = 800.f;
  rm::res_water_cs(1).cs_conc(1) = 10.f;
  day(1, inflow(1000.f));
  // 864 m^3 leave at yesterday's 10 g/m^3; the pesticide leaves dissolved at its share.
  EXPECT_NEAR(oc.hd_cs(1).cs(1), 8.64f, 1e-4f);
  EXPECT_GT(oc.hd_cs(1).pest(1), 0.f);
  EXPECT_FLOAT_EQ(oc.hd_cs(1).pest(1), rm::res_pest_d(1).pest(1).sol_out + rm::res_pest_d(1).pest(1).sor_out);
  EXPECT_FLOAT_EQ(rm::res_cs_d(1)(1).in, 5.f);
}

}  // namespace

namespace {

// With 24 steps a day each sub-daily outflow is a 24th of the day's outflow.
TEST_F(ReservoirDay, SubDailyOutflowsShareTheDay) {
  time_module::sim_time.step = 24;
  time_module::sim_time.dtm = 60.f;
  build({});
  rate_table(0.01f);
  rm::res_stor(1).flo = 1.0e4f;
  day(1, inflow(100.f));
  const auto& o = object(1);
  ASSERT_TRUE(o.hd_sub.allocated());
  ASSERT_GE(o.hd_sub.ubound(2), 24);
  for (int s = 1; s <= 24; ++s) EXPECT_FLOAT_EQ(o.hd_sub(1, s).flo, 864.f / 24.f) << s;
}

}  // namespace
