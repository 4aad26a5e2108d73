/*
 * Checks how basin_param_defaults replaces unusable values in the global basin_parameters record
 * in place and derives the plant uptake factors in plant_module from the result. Each test first
 * fills the reals with zero, which overwrites the whole record, and only then sets the fields it
 * cares about, calls the function and reads both modules.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "input/basin_module.h"
#include "input/basin_param_defaults.h"
#include "plant/plant_module.h"

namespace {

using basin_module::BASIN_PARAMETERS;
using basin_module::basin_parameters;

// The 42 reals stand one after the other at the start of the record.
static_assert(offsetof(BASIN_PARAMETERS, co2_ppm) == 41 * sizeof(float));

// Every real of the record set to the same value, as a file of zeros would read.
BASIN_PARAMETERS all_reals(float v) {
  // The walk relies on evlai being the first of the reals; the assertion above stops the build if
  // co2_ppm is no longer the 42nd. Other fields keep their initial values.
  BASIN_PARAMETERS p;
  float* f = &p.evlai;
  for (int i = 0; i < 42; ++i) f[i] = v;
  return p;
}

TEST(BasinParamDefaults, ZerosTakeEveryDefault) {
  basin_parameters = all_reals(0.f);
  // Not one of the 42 reals, so it is set by hand; 5 must come back as 2.
  basin_parameters.subday_days = 5;
  basin_param_defaults();
  const auto& p = basin_parameters;
  struct Case {
    const char* name;
    float value, want;
  };
  const Case cases[] = {
      {"ffcb", p.ffcb, 0.f},       {"surlag", p.surlag, 4.f},      {"adj_pkr", p.adj_pkr, 1.f},
      {"prf", p.prf, 1.f},         {"cmn", p.cmn, 0.0003f},        {"n_updis", p.n_updis, 20.f},
      {"p_updis", p.p_updis, 20.f}, {"nperco", p.nperco, 0.1f},    {"pperco", p.pperco, 10.f},
      {"phoskd", p.phoskd, 175.f}, {"psp", p.psp, 0.4f},           {"rsdco", p.rsdco, 0.05f},
      {"percop", p.percop, 0.5f},  {"msk_co1", p.msk_co1, 0.75f},  {"msk_co2", p.msk_co2, 0.25f},
      {"msk_x", p.msk_x, 0.2f},    {"nperco_lchtile", p.nperco_lchtile, 0.5f},
      {"cdn", p.cdn, 1.4f},        {"sdnco", p.sdnco, 1.3f},       {"tb_adj", p.tb_adj, 0.f},
      {"pos27", p.frozen_cn_coef, 0.000862f}, {"pos31", p.n_fix_max, 20.f},
      {"pos32", p.rsd_decomp_min, 0.01f},     {"pos34", p.urban_abst_max, 0.f},
      {"pos36", p.uh_gamma_alpha, 1.f},       {"pos37", p.splash_depth_coef, 0.f},
      {"pos40", p.rill_erod_adj, 0.f},        {"co2_ppm", p.co2_ppm, 400.f},
      // read as they are
      {"evrch", p.evrch, 0.f},     {"pos22", p.chan_stor_mult, 0.f}, {"dorm_hr", p.dorm_hr, 0.f},
      {"plaps", p.plaps, 0.f},     {"tlaps", p.tlaps, 0.f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c.value, c.want) << c.name;
  EXPECT_EQ(p.subday_days, 2);
  EXPECT_FLOAT_EQ(plant_module::uptake_water_dist, 10.f);
  // This is 1 - exp(-10), from the water distribution of 10 above.
  EXPECT_FLOAT_EQ(plant_module::uptake_water_norm, 0.9999546f);
  // Uses the default of 20 put in for n_updis; the original zero would give 1 - exp(0) = 0.
  EXPECT_FLOAT_EQ(plant_module::uptake_n_norm, static_cast<float>(1. - std::exp(-20.)));
  EXPECT_FLOAT_EQ(plant_module::uptake_p_norm, static_cast<float>(1. - std::exp(-20.)));
}

TEST(BasinParamDefaults, EdgeValues) {
  basin_parameters = all_reals(0.f);
  basin_parameters.psp = -0.2f;
  basin_parameters.ffcb = -1.f;
  // Just under 100, the lowest value shown to be kept by the second call below.
  basin_parameters.co2_ppm = 99.9f;
  // A usable value stays, and the uptake factor follows it: 1 - exp(-5) is about 0.9933.
  basin_parameters.n_updis = 5.f;
  basin_parameters.cmn = 5e-7f;  // tiny positive values are replaced too
  basin_param_defaults();
  EXPECT_FLOAT_EQ(basin_parameters.psp, 0.4f);
  EXPECT_FLOAT_EQ(basin_parameters.ffcb, 0.f);
  EXPECT_FLOAT_EQ(basin_parameters.co2_ppm, 400.f);
  EXPECT_FLOAT_EQ(basin_parameters.n_updis, 5.f);
  EXPECT_FLOAT_EQ(basin_parameters.cmn, 0.0003f);
  EXPECT_FLOAT_EQ(plant_module::uptake_n_norm, static_cast<float>(1. - std::exp(-5.)));

  basin_parameters.co2_ppm = 100.f;
  basin_param_defaults();
  EXPECT_FLOAT_EQ(basin_parameters.co2_ppm, 100.f);
}

}  // namespace
