// Stream chemistry of a chandeg channel's day, through the channel step itself: the oxygen the
// reach takes up from the air and the rain brings, the water temperature on a freezing day, and
// the dissolved masses that evaporation leaves behind and seepage takes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "channel_support.h"
#include "climate/climate_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/channel_read.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/vk_channel_module.h"
#include "water_bodies/water_body_daily.h"

using namespace vk_channel_module;
using channel_test::con_file;
using channel_test::con_line;

namespace {

// A day's inflow of 50 000 m3 at the given concentrations (mg/L).
hydrograph_module::HYDROGRAPH chem_inflow(float no3, float orgn, float solp, float sedp, float dox) {
  hydrograph_module::HYDROGRAPH h;
  h.flo = 50000.f;
  h.sed = 5.f;
  h.no3 = no3 * h.flo / 1000.f;
  h.orgn = orgn * h.flo / 1000.f;
  h.solp = solp * h.flo / 1000.f;
  h.sedp = sedp * h.flo / 1000.f;
  h.dox = dox * h.flo / 1000.f;
  return h;
}

// One reach, 2 km long and 10 m wide (2 ha of water surface), an empty store, the whole day's
// share leaving (storage coefficient 1), the station's weather of the day.
struct OneReach {
  vk_channel_module::CHANNEL_DAY channel_day;  // the reach's day record
  channel_test::ChannelProject p{1};
  int iob = 0;
  OneReach(float precip, float pet, float tave, float chk) {
    p.put("chandeg.con", con_file(con_line(1, "reach", 500.f, "out 1 tot 1.0")));
    p.put("outlet.con", con_file(con_line(1, "out", 0.f)));
    p.connect(precip, pet, tave);
    channel_test::set_channel(1, 10.f, 1.f, 0.002f, 2.f, 0.04f);
    vk_ch(1).chk = chk;
    basin_module::basin_parameters.chan_stor_mult = 1.f;
    iob = object_counts_module::object_counts.first_chandeg;
  }
  objects_module::SPATIAL_OBJECT& ob() const { return objects_module::spatial_object(iob); }
  void run(const hydrograph_module::HYDROGRAPH& in) {
    ob().hin = in;
    ch_stor(1) = {};
    channel_day.ich = ob().num;
    vk_channel_control(iob, channel_day);
  }
};

float conc(float kg, float m3) { return m3 > 0.f ? kg * 1000.f / m3 : 0.f; }

}  // namespace

// At 20 deg C of air the water is 5 + 0.75 x 20 = 20 deg C, saturated at 9.0925 mg/L, and the
// default reaeration rate is 1 per day (no temperature correction at 20 deg C). Water entering at
// 2 mg/L leaves after its travel time tau (days, at most 1) at 9.0925 - 7.0925 exp(-tau); what
// stays in the reach has had the whole day: 9.0925 - 7.0925 exp(-1) = 6.483312 mg/L.
TEST(ChannelStreamChemistry, OxygenReaeratesOverTheTravelTimeAndTheDay) {
  OneReach r(0.f, 0.f, 20.f, 0.f);
  r.run(chem_inflow(1.f, 0.5f, 0.05f, 0.02f, 2.f));
  const auto& out = r.ob().hd(1);
  ASSERT_GT(out.flo, 0.f);
  ASSERT_GT(ch_stor(1).flo, 0.f);
  const float tau = std::min(1.f, r.channel_day.rttime / 24.f);
  EXPECT_NEAR(conc(out.dox, out.flo), 9.0925f - 7.0925f * std::exp(-tau), 3e-3f) << r.channel_day.rttime;
  EXPECT_NEAR(conc(ch_stor(1).dox, ch_stor(1).flo), 6.483312f, 3e-3f);
  // Water above saturation gives its excess to the air the same way: 14 mg/L leaves at
  // 9.0925 + 4.9075 exp(-tau).
  r.run(chem_inflow(1.f, 0.5f, 0.05f, 0.02f, 14.f));
  EXPECT_NEAR(conc(out.dox, out.flo), 9.0925f + 4.9075f * std::exp(-tau), 3e-3f);
}

// The reaeration rate follows the water temperature T: k = rk2 x 1.024^(T - 20) per day. At 0 deg
// C of air the water is at 5 deg C, saturated at 12.7710 mg/L (the published fresh-water
// saturation equation), and k = 1.024^-15 = 0.700649; at 26.667 deg C of air the water is at 25
// deg C, 8.26346 mg/L, k = 1.024^5 = 1.125900. Water entering at 2 mg/L stays the whole day in
// the store: 12.7710 - 10.7710 exp(-0.700649) = 7.42575 and 8.26346 - 6.26346 exp(-1.125900) =
// 6.23184 mg/L (8.8086 and 5.9593 at the uncorrected rate).
TEST(ChannelStreamChemistry, ReaerationRateFollowsTheWaterTemperature) {
  struct Case {
    float tave, water, sat, k, stored;
  };
  const Case cases[] = {{0.f, 5.f, 12.7710f, 0.700649f, 7.42575f}, {80.f / 3.f, 25.f, 8.26346f, 1.125900f, 6.23184f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.water);
    OneReach r(0.f, 0.f, c.tave, 0.f);
    r.run(chem_inflow(1.f, 0.5f, 0.05f, 0.02f, 2.f));
    ASSERT_NEAR(r.channel_day.wtemp, c.water, 1e-5f);
    const auto& out = r.ob().hd(1);
    ASSERT_GT(out.flo, 0.f);
    EXPECT_NEAR(conc(ch_stor(1).dox, ch_stor(1).flo), c.stored, 3e-3f);
    const float tau = std::min(1.f, r.channel_day.rttime / 24.f);
    EXPECT_NEAR(conc(out.dox, out.flo), c.sat - (c.sat - 2.f) * std::exp(-c.k * tau), 3e-3f) << r.channel_day.rttime;
  }
}

// "nutrients.cha" gives its rates per day; the reader keeps them per computation step. A run of
// 24 steps a day reaerates its channel as the daily run does (at 25 deg C of water, 6.23184 mg/L
// in the store, as above), and its bed releases the same day's ammonium and soluble P into the
// day's 500 m3 (enough for the release to show above the concentration floors): rates applied
// over a day count per day.
TEST(ChannelStreamChemistry, SubDailyRunReaeratesAsTheDailyRun) {
  struct Result {
    float out_dox, stored_dox, out_nh3, out_solp;
  };
  auto day_at_steps = [](int steps) {
    OneReach r(0.f, 0.f, 80.f / 3.f, 0.f);
    time_module::sim_time.step = steps;
    // Every value 0, so each rate takes its default (reaeration 1 per day), but rk2 given as 1.
    std::string line = "nut_a";
    for (int k = 1; k <= 38; ++k) line += k == 11 ? " 1.0" : " 0";
    r.p.put("nutrients.cha", "nutrients.cha: one record\nname values\n" + line + "\n");
    read_nutrients_cha();
    r.run(hydrograph_module::hyd_mult_const(0.01f, chem_inflow(1.f, 0.5f, 0.05f, 0.02f, 2.f)));
    const auto& out = r.ob().hd(1);
    const Result res{conc(out.dox, out.flo), conc(ch_stor(1).dox, ch_stor(1).flo), out.nh3, out.solp};
    time_module::sim_time.step = 1;
    return res;
  };
  const Result daily = day_at_steps(1);
  const Result hourly = day_at_steps(24);
  EXPECT_NEAR(daily.stored_dox, 6.23184f, 3e-3f);
  EXPECT_NEAR(hourly.stored_dox, daily.stored_dox, 1e-4f);
  EXPECT_NEAR(hourly.out_dox, daily.out_dox, 1e-4f);
  EXPECT_GT(daily.out_nh3, 0.f);
  EXPECT_NEAR(hourly.out_nh3, daily.out_nh3, 1e-5f * daily.out_nh3);
  EXPECT_NEAR(hourly.out_solp, daily.out_solp, 1e-5f * daily.out_solp);
}

// At -20 deg C of air the plain form gives water of 5 - 15 = -10 deg C; flowing water is held at
// 0.1 deg C in every record that carries it.
TEST(ChannelStreamChemistry, WaterTemperatureIsAtLeastATenthOfADegree) {
  OneReach r(0.f, 0.f, -20.f, 0.f);
  r.run(chem_inflow(1.f, 0.5f, 0.05f, 0.02f, 8.f));
  EXPECT_FLOAT_EQ(r.channel_day.wtemp, 0.1f);
  EXPECT_FLOAT_EQ(r.ob().hd(1).temp, 0.1f);
  EXPECT_FLOAT_EQ(ch_stor(1).temp, 0.1f);
  EXPECT_FLOAT_EQ(ch_outflow_d(1).temp, 0.1f);
  EXPECT_FLOAT_EQ(ch_in_d(1).temp, 0.1f);
}

// The day's 50 000 m3 (0.5787 m3/s) run 6.620 m wide over a wetted perimeter of 6.6930 m: the
// rating table's lowest point (0.1 m deep, 6.4 m wide, 6.4472 m wetted, 0.14197 m3/s) and its
// bankfull point (1 m, 10 m wide, 10.4721 m wetted, 7.2923 m3/s) interpolated at the flow, 0.061078
// of the way. Over that water surface along the 2 km, 5 mm of evapotranspiration at the basin's
// coefficient 0.6 evaporate 0.6 x 0.005 x 6.620 x 2000 = 39.72 m3, and a bed that loses 50 mm a day
// seeps 0.05 x 6.6930 x 2000 = 669.30 m3 through the bed the water covers. Evaporation takes no
// dissolved mass; the seepage leaves at the concentration of the water as the evaporation raises
// it, taking 1 - (49 290.98 / 50 000)^(669.30 / 709.02) = 1.33914 % of the dissolved nitrogen and
// soluble P. Nitrate (no bed source) entering at 1 mg/L, 50 kg, leaves or stays as 49.3304 kg; the
// seeping share is booked as the channel's groundwater exchange, negative. The sediment is another
// matter: the reach deposits half of the inflow's 5 t (its deposition fraction 0.5 at a bankfull
// factor of 0), and that half takes half of the organic N (25 kg) and sediment-bound P (1 kg)
// bound to it; of the rest, the share of the water lost, 709.02 / 50 000 = 1.41805 %, settles with
// the water that left: 25 x 0.5 x 0.985820 = 12.3227 kg of organic N and 0.49291 kg of P stay.
TEST(ChannelStreamChemistry, EvaporationKeepsTheDissolvedMassAndSeepageTakesItsShare) {
  OneReach r(0.f, 5.f, 20.f, 50.f);
  r.run(chem_inflow(1.f, 0.5f, 0.05f, 0.02f, 8.f));
  const auto& out = r.ob().hd(1);
  const auto& st = ch_stor(1);
  const auto& wb = ch_wat_d(1);
  ASSERT_NEAR(wb.evap, 39.719f, 2e-3f);
  ASSERT_NEAR(wb.seep, 669.305f, 2e-2f);
  ASSERT_NEAR(r.channel_day.fp_dep_t, 2.5f, 1e-5f);
  EXPECT_NEAR(out.flo + st.flo, 50000.f - 709.024f, 0.05f);
  const float seeped = 0.0133914f;  // share of the dissolved masses, by hand above
  EXPECT_NEAR(out.no3 + st.no3, 49.3304f, 1e-4f);
  EXPECT_NEAR(out.orgn + st.orgn, 12.3227f, 1e-4f);
  EXPECT_NEAR(out.sedp + st.sedp, 0.49291f, 1e-5f);
  // What deposited is booked: the half and 1.41805 % of the 2.5 t carried on.
  EXPECT_NEAR(out.sed + st.sed, 2.5f * 0.985820f, 1e-5f);
  EXPECT_NEAR(ch_morph_d(1)(MF_DEP), 2.5f + 2.5f * 0.0141805f, 1e-5f);
  // The bed adds ammonium and soluble P before the losses; 1.33914 % of what the day then held seeped.
  const float nh3_held = (out.nh3 + st.nh3) / (1.f - seeped);
  const float solp_held = (out.solp + st.solp) / (1.f - seeped);
  EXPECT_GT(solp_held, 2.5f);
  EXPECT_NEAR(ch_gwx_d(1).gwsw_n, -(seeped * 50.f + seeped * nh3_held), 1e-4f);
  EXPECT_NEAR(ch_gwx_d(1).gwsw_p, -seeped * solp_held, 1e-5f);
  // Oxygen keeps its concentration through the losses (here reaerated from saturation only).
  EXPECT_NEAR(conc(st.dox, st.flo), 9.0925f - 1.0925f * std::exp(-1.f), 3e-3f);
}

// A store that loses water between the channel's days (a coupled aquifer's river cell draining it)
// keeps its sediment at the concentration it was left with: the store left with 4000 m3 holding
// 8 t (2000 mg/L), 4 kg of sediment-bound P and 20 kg of organic N is drained to 1000 m3; its
// sediment settles in the share of the water lost, 3/4, before the 1000 m3 left stand the day.
// In the reach (10 m wide at the top, a 6 m bottom, 1 m deep, 2 km long) 1000 m3 stand 0.0806 m
// deep (the rating table's lowest point, 0.1 m deep with 0.62 m2 of section, scaled by 0.5 /
// 0.62), through which clay's 0.311 m a day takes the rest down to the washload of 10 mg/L: the
// store and what it gives hold 0.01 t of sediment with 0.005 kg of P and 0.025 kg of organic N
// (the 2 t left after the drain lost 1.99 t), and the day's deposit is 7.99 t.
TEST(ChannelStreamChemistry, DrainedStoreSettlesItsSedimentWithTheWaterLost) {
  OneReach r(0.f, 0.f, 20.f, 0.f);
  ch_stor(1) = {};
  ch_stor(1).flo = 1000.f;
  ch_stor(1).sed = 8.f;
  ch_stor(1).sedp = 4.f;
  ch_stor(1).orgn = 20.f;
  ch_stor(1).no3 = 10.f;
  vk_ch(1).stor_flo_left = 4000.f;
  ASSERT_NEAR(rating_point_by_volume(1, 1000.f).dep, 0.0806f, 1e-4f);
  r.ob().hin = {};
  r.channel_day.ich = r.ob().num;
  vk_channel_control(r.iob, r.channel_day);
  const auto& out = r.ob().hd(1);
  const auto& st = ch_stor(1);
  EXPECT_NEAR(out.flo + st.flo, 1000.f, 1e-3f);
  EXPECT_NEAR(out.sed + st.sed, 0.01f, 1e-6f);
  EXPECT_NEAR(out.sedp + st.sedp, 0.005f, 1e-6f);
  EXPECT_NEAR(out.orgn + st.orgn, 0.025f, 1e-6f);
  EXPECT_NEAR(out.no3 + st.no3, 10.f, 1e-5f);  // dissolved: it left with no water, so it stays
  EXPECT_NEAR(ch_morph_d(1)(MF_DEP), 7.99f, 1e-5f);
  EXPECT_NEAR(vk_ch(1).stor_flo_left, st.flo, 1e-6f);
  // A store that gained water settles only what falls through its depth: 40 000 m3 fill the 8 m2
  // bankfull section and spread 12 m2 over the flood plain, 1 + 0.2 x 12 / 42 = 1.0571 m deep
  // (between the bankfull point and the one 0.2 m above it, 42 m2 more), so that of the 3.6 t of
  // its 4 t above the washload (0.4 t in 40 000 m3) the day's fall of clay takes 0.311 / 1.0571.
  ch_stor(1).flo = 40000.f;
  ch_stor(1).sed = 4.f;
  vk_ch(1).stor_flo_left = 30000.f;
  ASSERT_NEAR(rating_point_by_volume(1, 40000.f).dep, 1.0571f, 1e-4f);
  vk_channel_control(r.iob, r.channel_day);
  EXPECT_NEAR(ch_morph_d(1)(MF_DEP), 3.6f * 0.311f / 1.0571f, 2e-3f);
}

namespace {

// The day record that the command loop's pass holds for the reach, begun afresh each day.
vk_channel_module::CHANNEL_DAY rain_channel_day;

// One day of OneReach on the default step or on the sub-daily one, from an empty store.
void rain_day(const OneReach& r, const hydrograph_module::HYDROGRAPH& in, bool subdaily) {
  basin_module::basin_codes.channel_routing = subdaily ? 1 : 0;
  if (subdaily) {
    vk_channel_muskingum_init(1);
    vk_ch(1).in1_vol = vk_ch(1).out1_vol = 0.f;
  }
  r.ob().hin = in;
  ch_stor(1) = {};
  fp_stor(1) = {};
  rain_channel_day = {};
  rain_channel_day.ich = r.ob().num;
  if (subdaily) {
    vk_channel_control_alt(r.iob, rain_channel_day);
  } else {
    vk_channel_control(r.iob, rain_channel_day);
  }
  basin_module::basin_codes.channel_routing = 0;
}

}  // namespace

// Rain falls through the air and joins the reach's water at saturation for the water's
// temperature. At 20 deg C of air the water is at 20 deg C, saturated at 9.0925 mg/L (the
// published fresh-water saturation equation); 10 mm of rain on the reach's 2 ha of water surface
// are 200 m3 bringing 1.8185 kg of oxygen. The day's water is the mixture of the inflow and the
// rain, and the bed and the air take its oxygen at the mixture's concentration:
// - rain alone on an empty reach: saturation;
// - 1000 m3 entering at 2 mg/L and the 200 m3 of rain: (2000 + 1818.5) / 1200 = 3.18209 mg/L;
// - 1000 m3 entering at saturation, 20 mm of rain (400 m3), a bed losing 50 mm a day and 5 mm of
//   evapotranspiration: saturation, whatever the losses.
// The default step then reaerates what stays in the reach over the day (rate 1 per day at 20 deg
// C): 9.0925 - (9.0925 - 3.18209) exp(-1) = 6.91819 mg/L for the second; saturated water stays
// saturated. On either step the outflow reaerates over its travel time tau (days):
// 9.0925 - (9.0925 - mixture) exp(-tau).
TEST(ChannelStreamChemistry, RainJoinsTheReachAtSaturationOnBothSteps) {
  struct Case {
    float in_m3, in_mg_l, rain_mm, chk, pet, mixture, stored;
  };
  const float sat = 9.0925f;
  const Case cases[] = {{0.f, 0.f, 10.f, 0.f, 0.f, sat, sat},
                        {1000.f, 2.f, 10.f, 0.f, 0.f, 3.18209f, 6.91819f},
                        {1000.f, sat, 20.f, 50.f, 5.f, sat, sat}};
  for (const bool subdaily : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(subdaily ? "sub-daily step, " : "default step, ") + std::to_string(c.in_m3) + " m3 in, " +
                   std::to_string(c.rain_mm) + " mm of rain");
      OneReach r(c.rain_mm, c.pet, 20.f, c.chk);
      const hydrograph_module::HYDROGRAPH in =
          c.in_m3 > 0.f ? hydrograph_module::hyd_mult_const(c.in_m3 / 50000.f, chem_inflow(1.f, 0.5f, 0.05f, 0.02f, c.in_mg_l))
                        : hydrograph_module::HYDROGRAPH{};
      rain_day(r, in, subdaily);
      ASSERT_NEAR(ch_wat_d(1).precip, 20.f * c.rain_mm, 1e-3f);
      const auto& out = r.ob().hd(1);
      ASSERT_GT(out.flo, 1.f);
      if (c.chk > 0.f) {
        ASSERT_GT(ch_wat_d(1).seep, 1.f);
      }
      const auto& day = rain_channel_day;
      const float hours = subdaily ? day.rating.ttime : day.rttime;
      const float tau = std::min(1.f, std::max(0.f, hours) / 24.f);
      // The routed water of the sub-daily step comes from a store that held only the inflow.
      float mixture = c.mixture;
      if (subdaily && c.in_m3 > 0.f && c.in_mg_l < sat) {
        const float routed = out.flo - ch_wat_d(1).precip;
        ASSERT_GT(routed, 0.f);
        mixture = (c.in_mg_l * routed + sat * ch_wat_d(1).precip) / out.flo;
      }
      EXPECT_NEAR(conc(out.dox, out.flo), sat - (sat - mixture) * std::exp(-tau), 3e-3f) << hours << " h";
      if (!subdaily && ch_stor(1).flo > 1.f) {
        EXPECT_NEAR(conc(ch_stor(1).dox, ch_stor(1).flo), c.stored, 3e-3f);
      }
    }
  }
}
