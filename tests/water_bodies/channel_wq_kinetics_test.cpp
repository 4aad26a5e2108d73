// In-stream water-quality kinetics of a chandeg channel: oxygen saturation, the well-mixed
// storage update and the day's kinetics on concentrations.
#include <gtest/gtest.h>

#include <cmath>

#include "input/channel_db.h"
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

CHANNEL_WQ_DAY day_of(float ttime) {
  CHANNEL_WQ_DAY d;
  d.ttime = ttime;
  d.depth = 1.0f;
  d.surf_area = 2.0f;
  d.tave = 20.0f;  // water at 20 deg C: no temperature correction
  d.solar = 20.0f;
  d.day_length = 12.0f;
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

TEST(ChannelWqKinetics, StorageUpdateTable) {
  struct Case {
    float tau, dt, source, k, c_stor, c_in, expect;
  };
  const Case cases[] = {
      // A residence no longer than the step: the inflow concentration, whatever the store, the
      // source and the rate.
      {0.5f, 1.0f, 0.0f, 0.0f, 2.0f, 10.0f, 10.0f},
      {0.25f, 1.0f, 3.0f, -1.0f, 0.0f, 10.0f, 10.0f},
      {1.0f, 1.0f, 0.0f, -1.0f, 4.0f, 6.0f, 6.0f},  // exactly one step
      {0.0f, 1.0f, 5.0f, -1.0f, 3.0f, 7.0f, 7.0f},
      {-1.0f, 1.0f, 5.0f, -1.0f, 3.0f, 7.0f, 7.0f},
      // Two steps of residence, no reaction: 2 exp(-0.5) + (10 / 2) / 0.5 (1 - exp(-0.5)).
      {2.0f, 1.0f, 0.0f, 0.0f, 2.0f, 10.0f, 5.147755f},
      // With a source of 1 and decay 0.5: 1 / tau - k = 1, (6 / 2 + 1) / 1 (1 - exp(-1)).
      {2.0f, 1.0f, 1.0f, -0.5f, 0.0f, 6.0f, 2.528482f},
      // Growth that balances the flushing (k = 1 / tau): the store gains (c_in / tau) dt.
      {2.0f, 1.0f, 0.0f, 0.5f, 3.0f, 4.0f, 5.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(wq_storage_update(c.tau, c.dt, c.source, c.k, c.c_stor, c.c_in), c.expect, 1e-5f) << c.tau;
}

TEST(ChannelWqKinetics, StorageMeanTable) {
  struct Case {
    float tau, k, c_stor, c_in, expect;
  };
  const Case cases[] = {
      // Residence of one step: a = c_in, g = exp(-1): (10 - 3 g) / (1 - g) - 10, whatever k.
      {1.0f, -1.0f, 3.0f, 10.0f, 4.073837f},
      {1.0f, 0.0f, 3.0f, 10.0f, 4.073837f},
      // Two steps, no reaction: the flushed end value, nothing to report.
      {2.0f, 0.0f, 3.0f, 10.0f, 0.0f},
      // Two steps, decay 1: a = 5 / 1.5 (1 - exp(-1.5)), g = exp(-0.5): a / (2 (1 - g)) - 5.
      {2.0f, -1.0f, 0.0f, 10.0f, -1.709316f},
      // No residence: 0.
      {0.0f, -1.0f, 0.0f, 10.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(wq_storage_mean(c.tau, 1.0f, c.k, c.c_stor, c.c_in), c.expect, 1e-5f) << c.tau << " " << c.k;
}

// The reach is flushed within the day (a travel time of a day or more counts as the whole day):
// at the default rates, on a warm and a cold day and with a store far from the inflow, the
// outflow carries the inflow's concentrations. The bed adds ammonia and soluble P: at 30 deg C of
// air the water is 0.75 x 30 + 5 = 27.5 deg C, theta 1.074^7.5 = 1.708174, and over 2000 (m x km)
// of water surface 0.5 x 1.708174 x 2000 / (1 m3 x 1000) = 1.708174 mg/L of ammonia and
// 0.05 x 1.708174 x 2000 / 1000 = 0.1708174 mg/L of soluble P join 1 m3 of inflow; at 4 deg C of
// air (8 deg C of water, theta 1.074^-12 = 0.424569) 0.424569 and 0.0424569 mg/L.
TEST(ChannelWqKinetics, OutflowCarriesTheInflowConcentrations) {
  struct Case {
    float tave, ttime, nh3_gain, solp_gain;
  };
  const Case cases[] = {{30.0f, 12.0f, 1.708174f, 0.1708174f},
                        {30.0f, 30.0f, 1.708174f, 0.1708174f},
                        {4.0f, 2.0f, 0.424569f, 0.0424569f}};
  for (const Case& c : cases) {
    const db_module::CHANNEL_NUTRIENT_PARAMS p;  // the default rates
    auto d = day_of(c.ttime);
    d.tave = c.tave;
    d.surf_area = 2000.0f;
    HYDROGRAPH in;
    in.flo = 1.0f;
    in.orgn = 1.2f, in.nh3 = 0.4f, in.no2 = 0.1f, in.no3 = 3.0f;
    in.sedp = 0.3f, in.solp = 0.5f, in.chla = 0.02f;
    in.cbod = 4.0f, in.dox = 8.0f;
    HYDROGRAPH stor;
    stor.flo = 500.0f;
    stor.orgn = 5.0f, stor.nh3 = 2.0f, stor.no2 = 1.0f, stor.no3 = 0.5f;
    stor.sedp = 0.01f, stor.solp = 2.0f, stor.chla = 1.0f;
    stor.cbod = 20.0f, stor.dox = 1.0f;
    HYDROGRAPH out;
    out.flo = 1.0f;
    ASSERT_TRUE(channel_wq_kinetics(p, d, in, stor, out));
    EXPECT_FLOAT_EQ(out.orgn, 1.2f) << c.tave << " " << c.ttime;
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
  HYDROGRAPH stor;
  HYDROGRAPH out;
  ASSERT_TRUE(channel_wq_kinetics(p, day_of(6.0f), in, stor, out));
  EXPECT_FLOAT_EQ(out.chla, 250.0f);
  EXPECT_FLOAT_EQ(out.no2, 0.0f);
  EXPECT_FLOAT_EQ(out.no3, 0.0f);
  EXPECT_FLOAT_EQ(out.nh3, 0.0f);
  EXPECT_FLOAT_EQ(out.sedp, 0.0f);
  EXPECT_FLOAT_EQ(out.solp, 0.0f);
}

TEST(ChannelWqKinetics, LightFactor) {
  // Surface light 10, half saturation 5, twelve hours of daylight.
  EXPECT_NEAR(wq_light_factor(10.0f, 5.0f, 0.0f, 12.0f), 0.306667f, 1e-5f);
  EXPECT_NEAR(wq_light_factor(10.0f, 5.0f, 1.0f, 12.0f), 0.251697f, 1e-5f);
  EXPECT_FLOAT_EQ(wq_light_factor(10.0f, 5.0f, 1.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(wq_light_factor(0.0f, 0.0f, 1.0f, 12.0f), 0.0f);
}

TEST(ChannelWqKinetics, NoKineticsWithoutWaterOrDepth) {
  const auto p = still_water();
  HYDROGRAPH stor;
  stor.flo = 100.0f;
  stor.no3 = 3.0f;
  HYDROGRAPH in;
  in.no3 = 4.0f;
  HYDROGRAPH out;
  out.no3 = 9.0f;
  // No inflow: nothing leaves.
  EXPECT_FALSE(channel_wq_kinetics(p, day_of(10.0f), in, stor, out));
  EXPECT_FLOAT_EQ(out.no3, 0.0f);
  // Water but no depth: it passes as it came.
  in.flo = 50.0f;
  auto d = day_of(10.0f);
  d.depth = 0.0f;
  EXPECT_FALSE(channel_wq_kinetics(p, d, in, stor, out));
  EXPECT_FLOAT_EQ(out.no3, 4.0f);
}

TEST(ChannelWqKinetics, InflowOxygenClampedAndColdWaterFloored) {
  const auto p = still_water();
  HYDROGRAPH in;
  in.flo = 10.0f;
  in.dox = 50.0f;
  HYDROGRAPH stor;
  HYDROGRAPH out;
  auto d = day_of(5.0f);
  d.tave = -10.0f;
  ASSERT_TRUE(channel_wq_kinetics(p, d, in, stor, out));
  EXPECT_FLOAT_EQ(in.dox, 30.0f);
  EXPECT_FLOAT_EQ(out.temp, 0.1f);
}
