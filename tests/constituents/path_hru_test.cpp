// Pathogens of an HRU: set-up from "path_hru.ini", percolation, runoff and sediment loss, foliar
// wash-off, and die-off and regrowth that never create organisms.
#include <gtest/gtest.h>

#include <cmath>

#include "constituents/hru_ini_module.h"
#include "constituents/hru_soil_constituents.h"
#include "constituents/pathogen_hru.h"
#include "constituents/pathogen_module.h"
#include "control/module_reset.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/pathogen_db.h"
#include "output/pesticide/pest_balance_module.h"
#include "pest_support.h"
#include "platform/numeric_routines.h"

namespace {

using pest_balance_module::hru_path_d;

pathogen_module::HRU_PATH_POOLS& pools() { return pathogen_module::hru_path(1); }
db_module::PATHOGEN_RECORD& rec() { return db_module::pathogen_db(1); }

}  // namespace

TEST(PathHru, TemperatureFactorOfTheRates) {
  struct Case {
    float theta, temp, factor;
  } cases[] = {{1.07f, 30.f, 1.967151f}, {1.07f, 20.f, 1.f}, {1.07f, 10.f, 0.508349f}};
  for (const auto& c : cases) EXPECT_NEAR(theta_temp_adjust(1.f, c.theta, c.temp), c.factor, 2e-6f) << c.temp;
}

TEST(PathHru, DieOffAndRegrowthNeverCreateOrganisms) {
  struct Case {
    float f, r, min_pop, want;
  } cases[] = {
      {100.f, 0.f, 5.f, 100.f},                  // die-off equal to regrowth keeps the population
      {100.f, 0.5f, 5.f, 60.653066f},            // e^-0.5 x 100
      {3.f, 0.5f, 5.f, 5.f},                     // a living population is lifted to the floor
      {0.f, -1.f, 5.f, 0.f},                     // an empty population stays empty
      {100.f, -0.1f, 0.f, 110.517092f},          // faster regrowth than die-off grows it
  };
  for (const auto& c : cases) EXPECT_NEAR(path_day_population(c.f, c.r, c.min_pop), c.want, 1e-4f) << c.f << " " << c.r;
}

TEST(PathHru, WashOffThresholdAndTheDayDieOff) {
  struct Case {
    float precip, wash;
  } cases[] = {{2.53f, 0.f}, {2.54f, 40.f}};
  for (const auto& c : cases) {
    pest_test::make_hru(2.f, 0, 1);
    rec().washoff_frac = 0.4f;
    rec().die_soil = 0.2f;
    rec().die_foliar = 0.1f;
    rec().theta = 1.07f;
    pools().plant_on(1, 1) = 100.f;
    pools().soil(1, 1) = 50.f;
    path_foliar_washoff(1, c.precip, 20.f);
    const auto& b = hru_path_d(1, 1);
    EXPECT_NEAR(b.wash, c.wash, 1e-4f) << c.precip;
    const float on = (100.f - c.wash) * std::exp(-0.1f);
    const float soil = (50.f + c.wash) * std::exp(-0.2f);
    EXPECT_NEAR(pools().plant_on(1, 1), on, 1e-3f);
    EXPECT_NEAR(pools().soil(1, 1), soil, 1e-3f);
    EXPECT_NEAR(b.die_off, (100.f - c.wash - on) + (50.f + c.wash - soil), 1e-3f);
  }
  // Regrowth is no negative die-off.
  pest_test::make_hru(2.f, 0, 1);
  rec().grow_soil = 0.3f;
  rec().theta = 1.f;
  pools().soil(1, 1) = 50.f;
  path_foliar_washoff(1, 0.f, 0.f);  // a dry day
  EXPECT_GT(pools().soil(1, 1), 50.f);
  EXPECT_FLOAT_EQ(hru_path_d(1, 1).die_off, 0.f);
  reset_all_modules();
}

TEST(PathHru, PercolationIsBoundedByTheTopLayer) {
  // G = P x F x perc_coef / (soil-mass factor / 1000 x part_coef); factor 1.3 x 100 / 100 = 1.3.
  struct Case {
    float prk, part_coef, want;
  } cases[] = {
      {0.f, 10.f, 0.f},          // no percolation moves nothing
      {2.f, 10000.f, 7.692307f}, // 2 x 100 x 0.5 / (0.0013 x 10000)
      {50.f, 10.f, 100.f},       // never more than the layer holds
      {2.f, 0.f, 100.f},         // no partition: all of it can go
  };
  for (const auto& c : cases) {
    pest_test::make_hru(2.f, 0, 1);
    rec().part_frac = 0.5f;
    rec().perc_kd = c.part_coef;
    soil_module::soil(1).ly(1).prk = c.prk;
    pools().soil(1, 1) = 100.f;
    path_soil_percolate(1);
    EXPECT_NEAR(hru_path_d(1, 1).perc, c.want, 1e-3f) << c.prk << " " << c.part_coef;
    EXPECT_NEAR(pools().soil(1, 1) + hru_path_d(1, 1).perc, 100.f, 1e-3f);
  }
  reset_all_modules();
}

TEST(PathHru, RunoffAndSedimentSharesLeaveTheTopLayer) {
  pest_test::make_hru(2.f, 0, 1);
  rec().part_frac = 0.5f;
  rec().perc_kd = 1000.f;
  hru_module::surq_gen(1) = 1.f;
  hru_module::sedyld(1) = 20.f;
  pools().soil(1, 1) = 100.f;
  path_hru_process(1, 2.f);  // an enrichment ratio of 2
  const auto& b = hru_path_d(1, 1);
  const float surq = 1.f * 100.f * 0.5f / (0.0013f * 1000.f);
  const float c = 100.f - surq;
  const float sed = 2.f * c * 0.5f / 1.3f * 1.e-4f * 20.f / (2.f + 1.e-6f);
  EXPECT_NEAR(b.surq, surq, 1e-3f);
  EXPECT_NEAR(b.sed, sed, 1e-4f);
  EXPECT_NEAR(pools().soil(1, 1), 100.f - surq - sed, 1e-3f);
  EXPECT_GE(b.surq, 0.f);
  EXPECT_GE(b.sed, 0.f);
  reset_all_modules();
}

TEST(PathHru, SetUpPutsTheInitialSetInTheTopLayer) {
  pest_test::make_hru(2.f, 0, 2);
  auto& ini = hru_ini_module::path_hru_ini;
  ini.allocate(1, 1);
  ini(1).soil.allocate(1, 2, 0.f);
  ini(1).plant.allocate(1, 2, 0.f);
  ini(1).soil(1) = 7.f;
  ini(1).soil(2) = 9.f;
  ini(1).plant(2) = 3.f;
  path_hru_init();
  const auto& p = pathogen_module::hru_path(1);
  EXPECT_FLOAT_EQ(p.soil(1, 1), 7.f);
  EXPECT_FLOAT_EQ(p.soil(1, 2), 9.f);
  EXPECT_FLOAT_EQ(p.soil(2, 2), 0.f);
  EXPECT_FLOAT_EQ(hru_path_d(2, 1).plant, 3.f);
  // Without "path_hru.ini" an HRU starts without pathogens.
  pest_test::make_hru(2.f, 0, 1);
  path_hru_init();
  EXPECT_FLOAT_EQ(pathogen_module::hru_path(1).soil(1, 1), 0.f);
  reset_all_modules();
}
