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
      // No reaction: stored water flushed over two residence times.
      {0.5f, 1.0f, 0.0f, 0.0f, 2.0f, 10.0f, 8.917318f},
      // A day of four residence times with decay 1/day reacts: close to the steady state 8,
      // not the inflow concentration 10.
      {0.25f, 1.0f, 0.0f, -1.0f, 0.0f, 10.0f, 7.946096f},
      // A residence time of a day: half the stored water's deviation remains after decay.
      {1.0f, 1.0f, 0.0f, -1.0f, 4.0f, 4.0f, 2.270671f},
      // No residence time: the inflow passes.
      {0.0f, 1.0f, 5.0f, -1.0f, 3.0f, 7.0f, 7.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(wq_storage_update(c.tau, c.dt, c.source, c.k, c.c_stor, c.c_in), c.expect, 1e-5f) << c.tau;
}

TEST(ChannelWqKinetics, StorageMeanIsTheReactionRate) {
  // Without reaction there is nothing to report, whatever the residence time.
  EXPECT_NEAR(wq_storage_mean(0.25f, 1.0f, 0.0f, 3.0f, 10.0f), 0.0f, 1e-5f);
  EXPECT_NEAR(wq_storage_mean(2.0f, 1.0f, 0.0f, 3.0f, 10.0f), 0.0f, 1e-5f);
  // Decay at 1/day of water at about 8 mg/L: a loss of about 7.6 mg/L per day.
  EXPECT_NEAR(wq_storage_mean(0.25f, 1.0f, -1.0f, 0.0f, 10.0f), -7.622602f, 1e-4f);
  EXPECT_FLOAT_EQ(wq_storage_mean(0.0f, 1.0f, -1.0f, 0.0f, 10.0f), 0.0f);
}

// A slow reaction of a large concentration over a short residence: to first order in k the mean
// rate is k (c_in + (c_stor - c_in) g / (tau (1 - g))), g = exp(-dt / tau), whatever the size of
// the concentrations; the two end values it comes from agree to far more digits than a float has.
TEST(ChannelWqKinetics, StorageMeanOfASlowReactionOfALargeConcentration) {
  struct Case {
    float tau, k, c_stor, c_in;
    double expect;
  };
  const Case cases[] = {
      // Algae of 1.87e6 mg/L respiring at 4.6e-13/day, 1.3 h in the reach: g = exp(-18.0) =
      // 1.52e-8, g / (tau (1 - g)) = 2.74e-7, so -4.63865e-13 x (1872326.5 - 0.51) = -8.68506e-7.
      {0.0555616f, -4.63865e-13f, 4986.7f, 1872326.5f, -8.68506e-7},
      // A store at the inflow concentration: k c = -1e-10 x 1e6.
      {0.01f, -1.0e-10f, 1.0e6f, 1.0e6f, -1.0e-4},
      // Half a day: g = exp(-2) = 0.135335, g / (0.5 x 0.864665) = 0.313035;
      // 1e-9 x (50000 - 49998 x 0.313035) = 3.43489e-5.
      {0.5f, 1.0e-9f, 2.0f, 50000.0f, 3.43489e-5},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(wq_storage_mean(c.tau, 1.0f, c.k, c.c_stor, c.c_in), c.expect, 1.0e-4 * std::fabs(c.expect)) << c.tau;
}

// Algae that neither grow nor respire take no soluble P: dense algae (93600 ug/L of
// chlorophyll-a, 1.87e6 mg/L of biomass) flushed through a reach of 1.3 h leave the soluble P of
// the inflow (0.1276429 mg/L) as it came, less g = exp(-24 / 1.33348) = 1.5e-8 of the deviation
// of the stored water (0.158 mg/L): a change of 5e-10 mg/L.
TEST(ChannelWqKinetics, StillAlgaeTakeNoSolubleP) {
  const auto p = still_water();
  HYDROGRAPH in;
  in.flo = 0.718623f;
  in.chla = 93611.0f;
  in.solp = 0.1276429f;
  in.dox = 8.0f;
  HYDROGRAPH stor;
  stor.flo = 48.0f;
  stor.chla = 249.3f;
  stor.solp = 0.15790711f;
  HYDROGRAPH out;
  auto d = day_of(1.33348f);
  d.depth = 0.00796718f;
  ASSERT_TRUE(channel_wq_kinetics(p, d, in, stor, out));
  EXPECT_NEAR(out.solp, 0.1276429f, 2.0e-8f);
}

TEST(ChannelWqKinetics, LightFactor) {
  // Surface light 10, half saturation 5, twelve hours of daylight.
  EXPECT_NEAR(wq_light_factor(10.0f, 5.0f, 0.0f, 12.0f), 0.306667f, 1e-5f);
  EXPECT_NEAR(wq_light_factor(10.0f, 5.0f, 1.0f, 12.0f), 0.251697f, 1e-5f);
  EXPECT_FLOAT_EQ(wq_light_factor(10.0f, 5.0f, 1.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(wq_light_factor(0.0f, 0.0f, 1.0f, 12.0f), 0.0f);
}

TEST(ChannelWqKinetics, ConservativeNitrateMixesWithStorage) {
  const auto p = still_water();
  HYDROGRAPH in;
  in.flo = 1000.0f;
  in.no3 = 10.0f;
  in.dox = 8.0f;
  HYDROGRAPH stor;
  stor.flo = 500.0f;
  stor.no3 = 2.0f;
  HYDROGRAPH out;
  out.flo = 1000.0f;
  ASSERT_TRUE(channel_wq_kinetics(p, day_of(12.0f), in, stor, out));
  EXPECT_NEAR(out.no3, 8.917318f, 1e-4f);  // half a day of residence
  EXPECT_FLOAT_EQ(out.temp, 20.0f);
  EXPECT_FLOAT_EQ(out.flo, 1000.0f);  // flow belongs to the caller
}

TEST(ChannelWqKinetics, OxygenDemandDecaysMoreInALongerReach) {
  auto p = still_water();
  p.rk1 = 1.0f;  // CBOD decay 1/day
  HYDROGRAPH stor;
  stor.flo = 100.0f;
  stor.cbod = 10.0f;
  stor.dox = 8.0f;
  float prev = 10.0f;
  for (float ttime : {1.0f, 6.0f, 24.0f}) {
    HYDROGRAPH in;
    in.flo = 1000.0f;
    in.cbod = 10.0f;
    in.dox = 8.0f;
    HYDROGRAPH out;
    ASSERT_TRUE(channel_wq_kinetics(p, day_of(ttime), in, stor, out));
    EXPECT_LT(out.cbod, prev) << ttime;
    // The oxygen the decay takes is gone from the water.
    EXPECT_LT(out.dox, 8.0f) << ttime;
    prev = out.cbod;
  }
  // A full day of residence from a store at the inflow concentration, flushed at 1/day and
  // decaying at 1/day: 10 (exp(-2) + (1 - exp(-2)) / 2).
  EXPECT_NEAR(prev, 5.676676f, 1e-4f);
}

TEST(ChannelWqKinetics, AlgaeShadeThemselves) {
  // Growth per unit of algae falls as the algae thicken when self-shading is on, and does not
  // when only the water absorbs light.
  auto growth_ratio = [](float ext_lin, float ext_nonlin, float chla) {
    auto p = still_water();
    p.algae_mumax = 2.0f;
    p.growth_lim_method = 2;
    p.ext_lin = ext_lin;
    p.ext_nonlin = ext_nonlin;
    HYDROGRAPH in;
    in.flo = 1000.0f;
    in.chla = chla;
    in.no3 = 5.0f;
    in.solp = 1.0f;
    in.dox = 8.0f;
    HYDROGRAPH stor = in;
    HYDROGRAPH out;
    channel_wq_kinetics(p, day_of(24.0f), in, stor, out);
    return out.chla / chla;
  };
  EXPECT_NEAR(growth_ratio(0.0f, 0.0f, 0.001f), growth_ratio(0.0f, 0.0f, 0.05f), 1e-4f);
  EXPECT_GT(growth_ratio(0.03f, 0.054f, 0.001f), growth_ratio(0.03f, 0.054f, 0.05f) + 0.01f);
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
