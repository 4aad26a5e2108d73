// The default daily step of a chandeg channel: the day's water and sediment close, the
// hydraulics and erosion by hand, the storage routing and the outflow records.
#include <gtest/gtest.h>

#include <cmath>

#include "channel_support.h"
#include "climate/climate_module.h"
#include "control/object_counts_module.h"
#include "gwflow/gwflow_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "water_bodies/channel_day_shared.h"
#include "water_bodies/channel_hydraulics.h"
#include "water_bodies/vk_channel_module.h"
#include "water_bodies/water_body_daily.h"

using namespace vk_channel_module;
using channel_test::con_file;
using channel_test::con_line;

namespace {

hydrograph_module::HYDROGRAPH inflow(float flo, float sed) {
  hydrograph_module::HYDROGRAPH h;
  h.flo = flo;
  h.sed = sed;
  h.no3 = flo / 1000.f;  // 1 mg/L
  h.orgn = flo / 2000.f;
  return h;
}

struct Day {
  float stor_flo, stor_sed;  // the reach's storage at the start of the day
  float in_flo, in_sed;      // the day's inflow (m3, t)
  float precip, pet;         // mm
  float scoef;               // storage coefficient of the basin
  bool sur_linked;           // a receiver takes the overbank ("sur") outflow
};


}  // namespace

TEST(ChannelDaily, WaterAndSedimentCloseOverADay) {
  vk_channel_module::CHANNEL_DAY channel_day;
  const Day days[] = {
      {500.f, 0.5f, 0.f, 0.f, 0.f, 5.f, 1.f, false},            // dry: the store drains, loses and evaporates
      {2000.f, 1.f, 50000.f, 20.f, 2.f, 4.f, 1.f, false},       // in the banks
      {2000.f, 1.f, 5.e6f, 300.f, 0.f, 4.f, 1.f, false},        // over the banks, nobody takes "sur"
      {2000.f, 1.f, 5.e6f, 300.f, 0.f, 4.f, 1.f, true},         // over the banks into "sur"
      {2000.f, 1.f, 50000.f, 20.f, 30.f, 1.f, 1.f, false},      // rain above the losses
      {2000.f, 1.f, 50000.f, 20.f, 2.f, 4.f, 0.f, false},       // nothing leaves the reach
      {0.f, 0.f, 1.e-5f, 0.f, 0.f, 0.f, 1.f, false},            // a trickle below the hydraulics
  };
  float bed_eroded = 0.f;
  for (const Day& d : days) {
    const std::string links = d.sur_linked ? "out 1 tot 1.0 out 1 sur 1.0" : "out 1 tot 1.0";
    channel_test::ChannelProject p(1);
    p.put("chandeg.con", con_file(con_line(1, "reach", 500.f, links)));
    p.put("outlet.con", con_file(con_line(1, "out", 0.f)));
    p.connect(d.precip, d.pet);
    channel_test::set_channel(1, 10.f, 1.f, 0.002f, 2.f, 0.04f);
    basin_module::basin_parameters.chan_stor_mult = d.scoef;
    const int iob = object_counts_module::object_counts.first_chandeg;
    auto& ob = objects_module::spatial_object(iob);
    ob.hin = inflow(d.in_flo, d.in_sed);
    ch_stor(1) = inflow(d.stor_flo, d.stor_sed);
    const auto stor0 = ch_stor(1);
    channel_day.ich = ob.num;
    vk_channel_control(iob, channel_day);

    const auto& out = ob.hd(1);
    const auto& sur = ob.hd(3);
    const auto& wb = ch_wat_d(1);
    const float sur_flo = d.sur_linked ? sur.flo : 0.f;
    const float sur_sed = d.sur_linked ? sur.sed : 0.f;
    const char* what = d.sur_linked ? "overbank into sur" : "one day";
    // start + in + rain = out + evaporation + seepage + end
    const float water_in = stor0.flo + d.in_flo + wb.precip;
    const float water_out = out.flo + sur_flo + wb.evap + wb.seep + ch_stor(1).flo;
    EXPECT_NEAR(water_in, water_out, 1e-5f * std::max(1.f, water_in)) << what << " " << d.in_flo;
    // in + eroded from the banks and the bed = out + deposited + change in store
    const auto& m = ch_morph_d(1);
    const float sed_in = d.in_sed + m(MF_DEG_BANK_T) + m(MF_DEG_BTM_T);
    bed_eroded += m(MF_DEG_BTM_T);
    const float sed_out = out.sed + sur_sed + m(MF_DEP) + (ch_stor(1).sed - stor0.sed);
    EXPECT_NEAR(sed_in, sed_out, 1e-5f * std::max(1.f, sed_in)) << what << " " << d.in_flo;
    EXPECT_GE(out.flo, 0.f);
    EXPECT_GE(ch_stor(1).flo, 0.f);
    // Overbank water reaches a receiver of both outflows once.
    if (d.sur_linked) {
      EXPECT_GT(sur.flo, 0.f);
      EXPECT_EQ(vk_ch(1).bank_state, "ob");
    }
    if (d.scoef == 0.f) {
      EXPECT_FLOAT_EQ(out.flo, 0.f);
    }
  }
  // The floods cut into the bed, and that sediment is part of what the balance carries.
  EXPECT_GT(bed_eroded, 0.1f);
}

// The soil the banks and the bed lose carries its P and organic N (here 0.8 kg and 1.5 kg a
// tonne): on a flood day with an inflow without either, and no water lost to the bed or the air,
// what leaves and stays of them is 0.8 and 1.5 times the eroded tonnes.
TEST(ChannelDaily, ErodedSoilCarriesItsPhosphorusAndOrganicN) {
  vk_channel_module::CHANNEL_DAY channel_day;
  channel_test::ChannelProject p(1);
  p.put("chandeg.con", con_file(con_line(1, "reach", 500.f, "out 1 tot 1.0")));
  p.put("outlet.con", con_file(con_line(1, "out", 0.f)));
  p.connect(0.f, 0.f);
  channel_test::set_channel(1, 10.f, 1.f, 0.002f, 2.f, 0.04f);
  basin_module::basin_parameters.chan_stor_mult = 1.f;
  vk_ch(1).chk = 0.f;
  vk_ch(1).bank_p = 0.8f;
  vk_ch(1).bank_orgn = 1.5f;
  const int iob = object_counts_module::object_counts.first_chandeg;
  auto& ob = objects_module::spatial_object(iob);
  ob.hin = inflow(5.e6f, 300.f);
  ob.hin.orgn = 0.f;
  ch_stor(1) = {};
  channel_day.ich = ob.num;
  vk_channel_control(iob, channel_day);
  const auto& m = ch_morph_d(1);
  const float eroded = m(MF_DEG_BANK_T) + m(MF_DEG_BTM_T);
  ASSERT_GT(eroded, 0.1f);
  const auto& out = ob.hd(1);
  EXPECT_NEAR(out.sedp + ch_stor(1).sedp, 0.8f * eroded, 1e-4f * eroded);
  EXPECT_NEAR(out.orgn + ch_stor(1).orgn, 1.5f * eroded, 1e-4f * eroded);
}

TEST(ChannelDaily, DryChannelRoutesItsStoreWithItsOwnTravelTime) {
  vk_channel_module::CHANNEL_DAY channel_day;
  channel_test::ChannelProject p(2);
  p.put("chandeg.con", con_file(con_line(1, "wet", 500.f, "out 1 tot 1.0") + con_line(2, "dry", 50.f, "out 1 tot 1.0")));
  p.put("outlet.con", con_file(con_line(1, "out", 0.f)));
  p.connect();
  channel_test::set_channel(1, 10.f, 1.f, 0.002f, 2.f, 0.04f);
  channel_test::set_channel(2, 2.f, 0.5f, 0.001f, 5.f, 0.05f);
  vk_ch(1).cov = 0.35f;
  vk_ch(2).chk = 0.f;
  basin_module::basin_parameters.chan_stor_mult = 1.f;
  const int first = object_counts_module::object_counts.first_chandeg;
  // A flood in channel 1 leaves a short travel time in the shared work state.
  objects_module::spatial_object(first).hin = inflow(5.e6f, 100.f);
  vk_channel_control(first, channel_day);
  EXPECT_FLOAT_EQ(vk_ch(1).cov, 0.35f);  // the cover read from input is kept
  const float flood_time = channel_day.rttime;
  // Channel 2 has no inflow: its store leaves by its own low-flow travel time.
  const float own_time = vk_ch(2).ttime_last;
  ASSERT_GT(std::fabs(own_time - flood_time), 1.f);
  ch_stor(2) = inflow(1000.f, 0.f);
  objects_module::spatial_object(first + 1).hin = {};
  vk_channel_control(first + 1, channel_day);
  const float c = 24.f / (own_time + 24.f);
  EXPECT_NEAR(objects_module::spatial_object(first + 1).hd(1).flo, c * 1000.f, 1e-3f);
  EXPECT_NEAR(ch_stor(2).flo, (1.f - c) * 1000.f, 1e-3f);
}

TEST(ChannelDaily, ReturnWaterEntersOnceAndYesterdaysBaseflowShareIsCleared) {
  vk_channel_module::CHANNEL_DAY channel_day;
  channel_test::ChannelProject p(1);
  p.put("chandeg.con", con_file(con_line(1, "reach", 500.f, "out 1 tot 1.0")));
  p.put("outlet.con", con_file(con_line(1, "out", 0.f)));
  p.connect();
  channel_test::set_channel(1, 10.f, 1.f, 0.002f, 2.f, 0.04f);
  basin_module::basin_parameters.chan_stor_mult = 1.f;
  const int iob = object_counts_module::object_counts.first_chandeg;
  auto& ob = objects_module::spatial_object(iob);
  // Water allocation returned 800 m3 to the channel; yesterday an aquifer gave it baseflow.
  ob.hin = inflow(50000.f, 0.f);
  ob.wallo_rtn_in.flo = 800.f;
  ch_morph_d(1)(MF_GEO_BF) = 7.f;
  ch_morph_d(1)(MF_AQU_IN_MM) = 2.f;
  vk_channel_control(iob, channel_day);
  EXPECT_NEAR(ch_in_d(1).flo * 86400.f, 50800.f, 0.05f);
  EXPECT_FLOAT_EQ(ob.wallo_rtn_in.flo, 0.f);
  EXPECT_FLOAT_EQ(ch_morph_d(1)(MF_GEO_BF), 0.f);
  EXPECT_FLOAT_EQ(ch_morph_d(1)(MF_AQU_IN_MM), 0.f);
  // The next day only the linked inflow arrives.
  vk_channel_control(iob, channel_day);
  EXPECT_NEAR(ch_in_d(1).flo * 86400.f, 50000.f, 0.05f);
}

// Each reach's water warms with the mean air temperature of its own weather station:
// 5 + 0.75 * tave, carried by the stored water and the day's outflow.
TEST(ChannelDaily, WaterTemperatureFollowsTheReachsOwnStation) {
  vk_channel_module::CHANNEL_DAY channel_day;
  channel_test::ChannelProject p(2);
  p.put("chandeg.con", con_file(con_line(1, "cold", 500.f, "out 1 tot 1.0") + con_line(2, "warm", 500.f, "out 1 tot 1.0")));
  p.put("outlet.con", con_file(con_line(1, "out", 0.f)));
  p.connect(0.f, 0.f, 4.f);
  auto& st = climate_module::wst;
  st.allocate(0, 2);
  st(1).weather.tave = 4.f;
  st(2).weather.tave = 24.f;
  channel_test::set_channel(1, 10.f, 1.f, 0.002f, 2.f, 0.04f);
  channel_test::set_channel(2, 10.f, 1.f, 0.002f, 2.f, 0.04f);
  const int first = object_counts_module::object_counts.first_chandeg;
  objects_module::spatial_object(first + 1).wst = 2;
  const float expected[2] = {5.f + 0.75f * 4.f, 5.f + 0.75f * 24.f};  // 8 and 23 deg C
  for (int k = 0; k < 2; ++k) {
    auto& ob = objects_module::spatial_object(first + k);
    ob.hin = inflow(50000.f, 1.f);
    vk_channel_control(first + k, channel_day);
    EXPECT_FLOAT_EQ(ch_stor(k + 1).temp, expected[k]) << k;
    EXPECT_FLOAT_EQ(ob.hd(1).temp, expected[k]) << k;
  }
}

// With gwflow on, a day out of the banks exchanges water between the channel and the
// groundwater cells under its flood plain: 0.01 m/day through 2000 m2 is 20 m3, into the cell
// when its head lies below the ground plus the channel depth, out of it otherwise; a day in the
// banks exchanges nothing. The channel's water balance counts the exchange.
TEST(ChannelDaily, OverbankDayExchangesWithTheFloodplainCells) {
  vk_channel_module::CHANNEL_DAY channel_day;
  struct Case {
    const char* what;
    float in_flo;   // the day's inflow, m3
    float head;     // head of the floodplain cell, m (ground at 60 m, channel 1 m deep)
    float to_cell;  // m3 the cell gains
  };
  const Case cases[] = {
      {"overbank over a low water table", 5.e6f, 50.f, 20.f},
      {"overbank over a high water table", 5.e6f, 61.5f, -20.f},
      {"in the banks", 10000.f, 50.f, 0.f},
  };
  for (const Case& c : cases) {
    channel_test::ChannelProject p(1);
    p.put("chandeg.con", con_file(con_line(1, "reach", 500.f, "out 1 tot 1.0")));
    p.put("outlet.con", con_file(con_line(1, "out", 0.f)));
    p.connect(0.f, 3.f);
    channel_test::set_channel(1, 10.f, 1.f, 0.002f, 2.f, 0.04f);
    basin_module::basin_parameters.chan_stor_mult = 1.f;
    basin_module::basin_codes.gwflow_on = 1;
    {
      using namespace gwflow_module;
      gw_control.fpln_flag = 1;
      gw_control.ncell = 1;
      gw_cell.allocate(1, 1);
      gw_cell(1).status = 1;
      gw_cell(1).elev = 60.f;
      gw_cell(1).head = c.head;
      gw_cell(1).area = 10000.f;
      gw_cell(1).stor = 1.e6f;
      gw_terms_day.allocate(1, 1);
      gw_terms_mo.allocate(1, 1);
      gw_terms_yr.allocate(1, 1);
      fpln_cells.assign(1, {{1, GWFLOW_FLOODPLAIN_CELL{1, 0.01f, 2000.f, 0}}});
    }
    const int iob = object_counts_module::object_counts.first_chandeg;
    auto& ob = objects_module::spatial_object(iob);
    ob.hin = inflow(c.in_flo, 10.f);
    ch_stor(1) = inflow(1000.f, 0.f);
    vk_channel_control(iob, channel_day);
    const float to_cell = gwflow_module::gw_terms_day(1)(gwflow_module::FPLN);
    EXPECT_NEAR(to_cell, c.to_cell, 1e-3f) << c.what;
    // start + in = out + evaporation + seepage + to the cell + end
    const auto& wb = ch_wat_d(1);
    const float water_in = 1000.f + c.in_flo + wb.precip;
    const float water_out = ob.hd(1).flo + wb.evap + wb.seep + to_cell + ch_stor(1).flo;
    EXPECT_NEAR(water_in, water_out, 2.f) << c.what;
  }
}

// The flood plain takes its share of the sediment on days whose peak exceeds the channel's
// bankfull flow of the day. A reach 10 m wide with a 6 m bottom (side slope 2), slope 0.002 and n
// 0.04 carries 7.292 m3/s at its set-up depth of 1 m (area 8 m2, radius 0.7639 m); after its bed
// has cut down to 1.3 m it carries 11.755 m3/s within its banks (area 11.18 m2, radius 0.9464 m).
// Over 500 ha the day's peak is the mean rate: 9 m3/s stays within the deepened banks and
// deposits nothing; 13 m3/s deposits half of the 40 t.
TEST(ChannelDaily, FloodPlainTakesSedimentAboveTheDaysBankfullFlow) {
  vk_channel_module::CHANNEL_DAY channel_day;
  struct Case {
    float peak, deposited;
  };
  for (const Case c : {Case{9.f, 0.f}, Case{13.f, 20.f}}) {
    channel_test::ChannelProject p(1);
    p.put("chandeg.con", con_file(con_line(1, "reach", 500.f, "out 1 tot 1.0")));
    p.put("outlet.con", con_file(con_line(1, "out", 0.f)));
    p.connect();
    channel_test::set_channel(1, 10.f, 1.f, 0.002f, 2.f, 0.04f);
    ASSERT_NEAR(rating_tables(1).point(2).flo, 7.292f, 2e-3f);
    vk_ch(1).bankfull_flo = 1.f;
    vk_ch(1).chd = 1.3f;  // cut down since the set-up
    const int iob = object_counts_module::object_counts.first_chandeg;
    auto& ob = objects_module::spatial_object(iob);
    ob.hin = inflow(c.peak * 86400.f, 40.f);
    channel_day.ich = ob.num;
    vk_channel_control(iob, channel_day);
    EXPECT_NEAR(vk_ch_geo(1).flo_bf, 11.755f, 3e-3f);
    EXPECT_NEAR(ch_morph_d(1)(MF_PEAKR), c.peak, 1e-4f * c.peak);
    EXPECT_NEAR(channel_day.fp_dep_t, c.deposited, 1e-4f) << c.peak;
  }
}

// A reach that receives little water at 18 mg/L of nitrate-N over a store of 5 m3 at 6 mg/L, on a
// bed 3 m wide at the top and 0.6 m at the bottom (side slope 2, sqrt(5) = 2.236068 of slope
// length per unit depth), 0.6 m deep and 2.5 km long, that seeps chk mm a day through the bed
// its water covers and evaporates (evrch 1) pet over the day's water surface only: 30 m3 a day
// (3.472e-4 m3/s) is 0.04321 of the flow at the rating table's lowest point (0.06 m deep, 0.84 m
// wide, 8.036e-3 m3/s), 0.0025925 m deep, and covers the bottom 0.6 + 4 x 0.0025925 = 0.6104 m
// wide, 1525.92 m2 along the reach, over a wetted perimeter of 0.6 + 2 x 2.236068 x 0.0025925 =
// 0.611594 m, 1528.98 m2 of bed (31 m3: 0.0026789 m, 1526.79 m2 of surface and 1529.95 m2 of
// bed). The day's water is one well-mixed parcel losing water to the bed at rate S and to the air
// at rate E at once: dM/dt = -S M / V and dV/dt = -(S + E), so the nitrate it keeps is M0 (V /
// V0)^(S / (S + E)) and the seepage carries the rest. The outflow leaves at the concentration of
// the store mixed with what is left of the day's water, whatever share of it the storage routing
// hands on.
TEST(ChannelDaily, LowFlowNitrateLeavesAtTheConcentrationOfTheWaterItLeavesFrom) {
  vk_channel_module::CHANNEL_DAY channel_day;
  struct Case {
    const char* what;
    float in_m3, chk_mm, pet_mm;
    float kept;            // share of the day's nitrate the water left keeps, by hand
    float out_mg_l;        // outflow and store concentration, by hand
    bool below_mixed;      // no evaporation concentrates what is left: at most store and inflow mixed
  };
  const float store_m3 = 5.f, store_kg = 5.f * 6.f / 1000.f;  // 0.03 kg
  const Case cases[] = {
      // 31 m3; seepage 25 mm x 1529.95 m2 = 38.25 m3, cut to the 31 m3 there: no water is left, so
      // the seepage carried all of it; the outflow is the store's own water at 6 mg/L, below the
      // 16.3 mg/L of store and inflow mixed.
      {"all the day's water lost", 31.f, 25.f, 3.f, 0.f, 6.f, true},
      // 30 m3; seepage 10 mm x 1528.98 m2 = 15.290 m3, evaporation 5 mm x 1525.92 m2 = 7.630 m3,
      // 7.0805 m3 left: kept = (7.0805 / 30)^(15.290 / 22.920) = 0.381666, 0.206100 kg of the
      // 0.54; out (0.03 + 0.206100) / 12.0805 m3 = 19.544 mg/L.
      {"three quarters lost", 30.f, 10.f, 5.f, 0.381666f, 19.544f, false},
      // 30 m3; seepage 15.290 m3 alone: kept 14.710 / 30 = 0.490338, 0.264783 kg; out (0.03 +
      // 0.264783) / 19.710 = 14.956 mg/L.
      {"seepage alone", 30.f, 10.f, 0.f, 0.490338f, 14.956f, true},
      // 30 m3; evaporation 1 mm x 1525.92 m2 = 1.526 m3 alone takes water, not nitrate: out (0.03 +
      // 0.54) / 33.474 = 17.028 mg/L.
      {"evaporation alone", 30.f, 0.f, 1.f, 1.f, 17.028f, false},
  };
  for (const Case& k : cases) {
    channel_test::ChannelProject p(1);
    p.put("chandeg.con", con_file(con_line(1, "reach", 220.f, "out 1 tot 1.0")));
    p.put("outlet.con", con_file(con_line(1, "out", 0.f)));
    p.connect(0.f, k.pet_mm);
    channel_test::set_channel(1, 3.f, 0.6f, 0.004f, 2.5f, 0.045f);
    vk_ch(1).chk = k.chk_mm;
    basin_module::basin_parameters.evrch = 1.f;
    basin_module::basin_parameters.chan_stor_mult = 1.f;
    const int iob = object_counts_module::object_counts.first_chandeg;
    auto& ob = objects_module::spatial_object(iob);
    ob.hin = {};
    ob.hin.flo = k.in_m3;
    ob.hin.no3 = k.in_m3 * 18.f / 1000.f;
    ch_stor(1) = {};
    ch_stor(1).flo = store_m3;
    ch_stor(1).no3 = store_kg;
    ch_gwx_d(1) = {};
    channel_day.ich = ob.num;
    vk_channel_control(iob, channel_day);

    const auto& out = ob.hd(1);
    ASSERT_GT(out.flo, 0.f) << k.what;
    const float in_kg = k.in_m3 * 18.f / 1000.f;
    const float mixed = 1000.f * (store_kg + in_kg) / (store_m3 + k.in_m3);
    const float out_mg_l = 1000.f * out.no3 / out.flo;
    EXPECT_NEAR(out_mg_l, k.out_mg_l, 2e-3f * k.out_mg_l) << k.what;
    EXPECT_NEAR(1000.f * ch_stor(1).no3 / ch_stor(1).flo, k.out_mg_l, 2e-3f * k.out_mg_l) << k.what;
    if (k.below_mixed) {
      EXPECT_LE(out_mg_l, mixed * 1.0001f) << k.what;
    }
    // Nitrate closes: inflow + store = outflow + store + what the seepage carried.
    const float seeped = (1.f - k.kept) * in_kg;
    EXPECT_NEAR(in_kg + store_kg, out.no3 + ch_stor(1).no3 + seeped, 1e-5f) << k.what;
    // The seepage's nitrogen is booked with the groundwater exchange (leaving: negative).
    EXPECT_LE(ch_gwx_d(1).gwsw_n, -seeped + 1e-6f) << k.what;
  }
}

// The bed the day's water covers: the wetted perimeter at the flow's depth in the rating table
// along the reach. On the reach above (2.5 km, 0.6 m bottom, side slope 2) the lowest point (0.06
// m) wets 0.6 + 2 x 0.06 x 2.236068 = 0.868328 m, 2170.82 m2, and bankfull (0.6 m) 3.283282 m,
// 8208.20 m2; half way between the two in flow, half way in perimeter, 5189.51 m2; 30 m3 a day,
// 0.0025925 m deep, 1528.98 m2 (not the 7500 m2 between the banks); none without flow. At 2 mm a
// day the trickle seeps 3.058 m3, a tenth of its water, not the 15 m3 of the whole bankfull bed.
TEST(ChannelDaily, WaterSeepsThroughTheBedItCovers) {
  vk_channel_module::CHANNEL_DAY channel_day;
  channel_test::ChannelProject p(1);
  p.put("chandeg.con", con_file(con_line(1, "reach", 220.f, "out 1 tot 1.0")));
  p.put("outlet.con", con_file(con_line(1, "out", 0.f)));
  p.connect(0.f, 0.f);
  channel_test::set_channel(1, 3.f, 0.6f, 0.004f, 2.5f, 0.045f);
  const auto& t = rating_tables(1);
  ASSERT_NEAR(t.point(1).flo, 8.036e-3f, 2e-6f);
  channel_day.ich = 1;
  struct Case {
    float flo, m2;
  };
  const float mid = 0.5f * (t.point(1).flo + t.point(2).flo);
  for (const Case k : {Case{0.f, 0.f}, Case{30.f / 86400.f, 1528.98f}, Case{t.point(1).flo, 2170.82f},
                       Case{mid, 5189.51f}, Case{t.point(2).flo, 8208.20f}}) {
    EXPECT_NEAR(channel_wetted_bed(channel_day, k.flo), k.m2, 2e-4f * k.m2 + 0.05f) << k.flo;
  }
  vk_ch(1).chk = 2.f;
  basin_module::basin_parameters.chan_stor_mult = 1.f;
  const int iob = object_counts_module::object_counts.first_chandeg;
  auto& ob = objects_module::spatial_object(iob);
  ob.hin = {};
  ob.hin.flo = 30.f;
  ch_stor(1) = {};
  channel_day.ich = ob.num;
  vk_channel_control(iob, channel_day);
  EXPECT_NEAR(ch_wat_d(1).seep, 3.0580f, 1e-3f);
  // The day's water closes: in = out + seepage + what the reach keeps.
  EXPECT_NEAR(30.f, ob.hd(1).flo + ch_wat_d(1).seep + ch_stor(1).flo, 1e-4f);
}
