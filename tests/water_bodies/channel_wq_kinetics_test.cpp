// In-stream water-quality kinetics of a chandeg channel: oxygen saturation, reaeration, the
// temperature of flowing water and the day's kinetics of a reach flushed within the day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "input/channel_db.h"
#include "platform/numeric_routines.h"
#include "water_bodies/channel_water_quality.h"

using hydrograph_module::HYDROGRAPH;
using namespace channel_wq;

namespace {

// A parameter record with every rate 0: the constituents only mix.
db_module::CHANNEL_NUTRIENT_PARAMS still_water() {
  db_module::CHANNEL_NUTRIENT_PARAMS p;
  p.rs1 = p.rs2 = p.rs3 = p.rs4 = p.rs5 = 0.0f;
  p.rk1 = p.rk2 = p.rk3 = 0.0f;
  p.bc2 = p.bc3 = p.bc4 = 0.0f;
  p.algae_mumax = 0.0f;
  p.algae_resp = 0.0f;
  return p;
}

CHANNEL_WQ_DAY day_of() {
  CHANNEL_WQ_DAY d;
  d.depth = 1.0f;
  d.surf_area = 2.0f;
  d.tave = 20.0f;  // water at 20 deg C: no temperature correction
  return d;
}

}  // namespace

TEST(ChannelWqKinetics, OxygenSaturationByTemperature) {
  struct Case {
    float temp, dosat;
  };
  // The standard solubility of oxygen in fresh water at one atmosphere, mg/L.
  const Case cases[] = {{0.0f, 14.6210f}, {10.0f, 11.2881f}, {20.0f, 9.0925f}, {30.0f, 7.5589f}};
  for (const Case& c : cases) EXPECT_NEAR(oxygen_saturation(c.temp), c.dosat, 2e-3f) << c.temp;
}

// Reaeration towards saturation, DO_sat - (DO_sat - DO_in) exp(-k_r t), worked by hand: at
// 20 deg C (saturation 9.0925 mg/L) water at 4 mg/L, 2 per day for half a day:
// 9.0925 - 5.0925 exp(-1) = 7.219074; water above saturation (14 mg/L against 8) loses its excess
// the same way: 8 + 6 exp(-1) = 10.207277; no time, no change.
TEST(ChannelWqKinetics, ReaerationTowardsSaturation) {
  struct Case {
    float do_in, sat, k, days, expect;
  };
  const Case cases[] = {{4.0f, 9.0925f, 2.0f, 0.5f, 7.219074f},
                        {14.0f, 8.0f, 1.0f, 1.0f, 10.207277f},
                        {3.0f, 9.0925f, 1.0f, 0.0f, 3.0f},
                        {9.0925f, 9.0925f, 5.0f, 1.0f, 9.0925f}};
  for (const Case& c : cases)
    EXPECT_NEAR(reaerated_oxygen(c.do_in, c.sat, c.k, c.days), c.expect, 2e-6f) << c.do_in << " " << c.days;
}

// The channel water is 5 + 0.75 x the air's mean temperature, and flowing water is at least
// 0.1 deg C, whatever the air gives.
TEST(ChannelWqKinetics, FlowingWaterIsNotBelowATenthOfADegree) {
  const std::pair<float, float> cases[] = {{-8.0f, 0.1f}, {-6.6f, 0.1f}, {-6.5f, 0.125f}, {0.0f, 5.0f}, {10.0f, 12.5f}};
  for (const auto& [tair, want] : cases) EXPECT_FLOAT_EQ(channel_water_temp(tair), want) << tair;
}

// Groundwater entering a channel carries oxygen at saturation for the channel's water
// temperature, 5 + 0.75 x the air's mean, at least 0.1 deg C: air at 20 deg C gives water at
// 20 deg C, 9.0925 mg/L, so 1000 m3 bring 9.0925 kg; air at 0 deg C gives water at 5 deg C
// (12.7711 mg/L), 200 m3 bring 2.55423 kg; air at -20 deg C gives water at 0.1 deg C
// (14.5797 mg/L), 50 m3 bring 0.728985 kg; and never the 14.2 mg/L of groundwater at 1 deg C in
// summer: air at 30 deg C gives water at 27.5 deg C (7.8977 mg/L). No water brings none.
TEST(ChannelWqKinetics, GroundwaterInflowAtSaturationOfTheChannelWater) {
  struct Case {
    float tave, flo, kg;
  };
  const Case cases[] = {{20.0f, 1000.0f, 9.0925f},
                        {0.0f, 200.0f, 2.55423f},
                        {-20.0f, 50.0f, 0.728985f},
                        {30.0f, 1000.0f, 7.8977f},
                        {20.0f, 0.0f, 0.0f},
                        {20.0f, -5.0f, 0.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(groundwater_inflow_oxygen(c.tave, c.flo), c.kg, 2e-4f * std::max(1.0f, c.kg)) << c.tave << " " << c.flo;
}

// The reach is flushed within the day: at the default rates, on a warm and a cold day, the
// outflow carries the inflow's concentrations, oxygen included (its exchange with the air is the
// channel day's own step). The bed adds ammonia and soluble P: at 30 deg C of
// air the water is 0.75 x 30 + 5 = 27.5 deg C, theta 1.074^7.5 = 1.708174, and over 2000 (m x km)
// of water surface 0.5 x 1.708174 x 2000 / (1 m3 x 1000) = 1.708174 mg/L of ammonia and
// 0.05 x 1.708174 x 2000 / 1000 = 0.1708174 mg/L of soluble P join 1 m3 of inflow; at 4 deg C of
// air (8 deg C of water, theta 1.074^-12 = 0.424569) 0.424569 and 0.0424569 mg/L.
TEST(ChannelWqKinetics, OutflowCarriesTheInflowConcentrations) {
  struct Case {
    float tave, nh3_gain, solp_gain;
  };
  const Case cases[] = {{30.0f, 1.708174f, 0.1708174f}, {4.0f, 0.424569f, 0.0424569f}};
  for (const Case& c : cases) {
    const db_module::CHANNEL_NUTRIENT_PARAMS p;  // the default rates
    auto d = day_of();
    d.tave = c.tave;
    d.surf_area = 2000.0f;
    HYDROGRAPH in;
    in.flo = 1.0f;
    in.orgn = 1.2f, in.nh3 = 0.4f, in.no2 = 0.1f, in.no3 = 3.0f;
    in.sedp = 0.3f, in.solp = 0.5f, in.chla = 0.02f;
    in.cbod = 4.0f, in.dox = 8.0f;
    HYDROGRAPH out;
    out.flo = 1.0f;
    ASSERT_TRUE(channel_wq_kinetics(p, d, in, out));
    EXPECT_FLOAT_EQ(out.orgn, 1.2f) << c.tave;
    EXPECT_FLOAT_EQ(out.no2, 0.1f);
    EXPECT_FLOAT_EQ(out.no3, 3.0f);
    EXPECT_FLOAT_EQ(out.sedp, 0.3f);
    EXPECT_FLOAT_EQ(out.chla, 0.02f);
    EXPECT_FLOAT_EQ(out.cbod, 4.0f);
    EXPECT_FLOAT_EQ(out.dox, 8.0f);
    EXPECT_NEAR(out.nh3, 0.4f + c.nh3_gain, 2e-6f) << c.tave;
    EXPECT_NEAR(out.solp, 0.5f + c.solp_gain, 2e-7f) << c.tave;
    EXPECT_FLOAT_EQ(out.temp, 0.75f * c.tave + 5.0f);
    EXPECT_FLOAT_EQ(out.flo, 1.0f);  // flow belongs to the caller
    EXPECT_FLOAT_EQ(out.sed, 0.0f);
  }
}

// The caps and floors of the outflow: algae of 300 ug/L of chlorophyll-a are 300 x 1000 / 50 =
// 6000 mg/L of biomass, capped at 5000, so 5000 x 50 / 1000 = 250 ug/L leave; concentrations
// below 1e-6 mg/L leave as 0.
TEST(ChannelWqKinetics, OutflowCapsAndFloors) {
  auto p = still_water();
  p.chla_algae_ratio = 50.0f;
  HYDROGRAPH in;
  in.flo = 100.0f;
  in.chla = 300.0f;
  in.no2 = 5.0e-7f, in.no3 = 9.0e-7f, in.nh3 = 2.0e-7f, in.sedp = 1.0e-7f, in.solp = 4.0e-7f;
  in.dox = 8.0f;
  HYDROGRAPH out;
  ASSERT_TRUE(channel_wq_kinetics(p, day_of(), in, out));
  EXPECT_FLOAT_EQ(out.chla, 250.0f);
  EXPECT_FLOAT_EQ(out.no2, 0.0f);
  EXPECT_FLOAT_EQ(out.no3, 0.0f);
  EXPECT_FLOAT_EQ(out.nh3, 0.0f);
  EXPECT_FLOAT_EQ(out.sedp, 0.0f);
  EXPECT_FLOAT_EQ(out.solp, 0.0f);
}

TEST(ChannelWqKinetics, NoKineticsWithoutWaterOrDepth) {
  const auto p = still_water();
  HYDROGRAPH in;
  in.no3 = 4.0f;
  HYDROGRAPH out;
  out.no3 = 9.0f;
  // No inflow: nothing leaves.
  EXPECT_FALSE(channel_wq_kinetics(p, day_of(), in, out));
  EXPECT_FLOAT_EQ(out.no3, 0.0f);
  // Water but no depth: it passes as it came.
  in.flo = 50.0f;
  auto d = day_of();
  d.depth = 0.0f;
  EXPECT_FALSE(channel_wq_kinetics(p, d, in, out));
  EXPECT_FLOAT_EQ(out.no3, 4.0f);
}

TEST(ChannelWqKinetics, InflowOxygenClampedAndColdWaterFloored) {
  const auto p = still_water();
  HYDROGRAPH in;
  in.flo = 10.0f;
  in.dox = 50.0f;
  HYDROGRAPH out;
  auto d = day_of();
  d.tave = -10.0f;
  ASSERT_TRUE(channel_wq_kinetics(p, d, in, out));
  EXPECT_FLOAT_EQ(in.dox, 30.0f);
  EXPECT_FLOAT_EQ(out.temp, 0.1f);
}
