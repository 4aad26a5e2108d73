// The HRU's daily balance of the other constituents: the day's transport paths, the dissolved and
// sorbed masses of the soil profile and the mean soil-water concentration, booked by the HRU's
// day so that the profile's mass before the day plus what arrived equals its mass after plus what
// left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_reactions_module.h"
#include "constituents/cs_soil_plant.h"
#include "constituents/cs_support.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_module.h"
#include "constituents/soil_transport.h"
#include "control/module_reset.h"
#include "control/plov_main.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

// Three layers of HRU 1 (2 ha) with water flowing out of them, a tile drain in the second
// (kCsBalanceTile mm of tile flow), and constituent masses (kg/ha) that differ by layer and
// constituent.
constexpr float kCsBalanceTile = 3.f;
void cs_balance_hru() {
  reset_all_modules();
  cs_test::declare_cs();
  cs_test::one_hru(2.f, {{100.f, 30.f, 1.4f}, {200.f, 45.f, 1.5f}, {300.f, 60.f, 1.6f}});
  using namespace hru_module;
  surq_gen.allocate(1, 1, 6.f);
  hru(1).drain_layer = 2;
  auto& sol = soil_module::soil(1);
  const float prk[3] = {12.f, 8.f, 5.f}, flat[3] = {2.f, 7.f, 1.f};
  for (int k = 1; k <= 3; ++k) {
    sol.ly(k).prk = prk[k - 1];
    sol.ly(k).flat = flat[k - 1];
  }
  cs_reactions_module::hru_cs_reaction_sets(1).cs_lat_coef = 0.8f;
  auto& layers = hru_cs_module::hru_soil_cs(1);
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= 3; ++i) {
      layers(k).cs(i) = 0.5f * static_cast<float>(k) + static_cast<float>(i);
      layers(k).cs_sorb(i) = 0.1f * static_cast<float>(k * i);
    }
}

float cs_balance_profile(int i) {
  float s = 0.f;
  for (const auto& l : hru_cs_module::hru_soil_cs(1)) s += l.cs(i);
  return s;
}

}  // namespace

TEST(CsBalanceDay, PathsAndProfileTotalsCloseTheDay) {
  cs_balance_hru();
  // gwflow brings 0.4 kg/ha of boron (solute 2 + 3 without salt ions) into the bottom layer.
  auto& gw = gwflow_module::gw_control;
  gw.solute_flag = 1;
  gw.soil_flag = 1;
  gw.n_solutes = 5;
  gwflow_module::hru_gw_soil_mass.allocate(1, 1, 1, 3, 1, 5, 0.f);
  gwflow_module::hru_gw_soil_mass(1, 3, 5) = 0.4f;
  float before[4];
  for (int i = 1; i <= 3; ++i) before[i] = cs_balance_profile(i);
  hru_constituent_day_start(1);
  hru_cs_soil_flux(1, kCsBalanceTile);
  hru_cs_balance_day(1);
  using namespace salt_module;
  const auto& layers = hru_cs_module::hru_soil_cs(1);
  for (int i = 1; i <= 3; ++i) {
    const auto& b = hru_cs_module::hru_cs_bal(1)(i);
    EXPECT_FLOAT_EQ(b.surq, cs_surq(1, i)) << i;
    EXPECT_FLOAT_EQ(b.latq, cs_latq(1, i)) << i;
    EXPECT_FLOAT_EQ(b.tile, cs_tile(1, i)) << i;
    EXPECT_FLOAT_EQ(b.perc, cs_perc(1, i)) << i;
    EXPECT_FLOAT_EQ(b.gwup, cs_gwup(1, i)) << i;
    EXPECT_GT(b.surq, 0.f) << i;
    EXPECT_GT(b.tile, 0.f) << i;
    EXPECT_GT(b.perc, 0.f) << i;
    EXPECT_NEAR(before[i] + b.gwup, b.sl + b.surq + b.latq + b.tile + b.perc, 1e-5f) << i;
    EXPECT_FLOAT_EQ(b.sl, cs_balance_profile(i)) << i;
    EXPECT_NEAR(b.conc, (layers(1).cs_conc(i) + layers(2).cs_conc(i) + layers(3).cs_conc(i)) / 3.f, 1e-5f) << i;
    EXPECT_NEAR(b.srbd, 0.6f * static_cast<float>(i), 1e-6f) << i;  // 0.1 i + 0.2 i + 0.3 i
  }
  EXPECT_FLOAT_EQ(hru_cs_module::hru_cs_bal(1)(3).gwup, 0.4f);
  EXPECT_FLOAT_EQ(hru_cs_module::hru_cs_bal(1)(1).gwup, 0.f);
  // 1.5 kg/ha of seo4 in 30 mm of the first layer: 0.05 kg/ha per mm, 6 mm of runoff.
  EXPECT_NEAR(hru_cs_module::hru_cs_bal(1)(1).surq, 0.3f, 1e-6f);
  gw = {};
}

// The urban runoff's and the sediment's constituents of the day reach their balance fields:
// 0.2 and 0.05 kg/ha of constituent 2 are the day's "urbq" and "sedm", and the day start clears
// them.
TEST(CsBalanceDay, UrbanAndSedimentPathsReachTheBalance) {
  cs_balance_hru();
  hru_constituent_day_start(1);
  hru_cs_soil_flux(1, kCsBalanceTile);
  using namespace salt_module;
  ASSERT_TRUE(cs_urbq.allocated());
  ASSERT_TRUE(cs_sedm.allocated());
  cs_urbq(1, 2) = 0.2f;
  cs_sedm(1, 2) = 0.05f;
  hru_cs_balance_day(1);
  const auto& b = hru_cs_module::hru_cs_bal(1)(2);
  EXPECT_FLOAT_EQ(b.urbq, 0.2f);
  EXPECT_FLOAT_EQ(b.sedm, 0.05f);
  EXPECT_FLOAT_EQ(hru_cs_module::hru_cs_bal(1)(1).urbq, 0.f);
  hru_constituent_day_start(1);
  EXPECT_EQ(cs_urbq(1, 2), 0.f);
  EXPECT_EQ(cs_sedm(1, 2), 0.f);
}

// Sorption moves dissolved mass into the sorbed pool: the profile's dissolved plus sorbed mass
// stays, and the day's sorption term is the dissolved mass lost.
TEST(CsBalanceDay, SorbedMassJoinsTheProfileState) {
  cs_balance_hru();
  auto& set = cs_reactions_module::hru_cs_reaction_sets(1);
  set.kd_seo4 = 2.f;
  set.kd_seo3 = 0.5f;
  set.kd_born = 0.f;
  hru_module::surq_gen(1) = 0.f;
  for (auto& l : soil_module::soil(1).ly) l.prk = l.flat = 0.f;
  float dissolved[4], total[4];
  for (int i = 1; i <= 3; ++i) {
    dissolved[i] = cs_balance_profile(i);
    total[i] = dissolved[i] + 0.6f * static_cast<float>(i);
  }
  hru_constituent_day_start(1);
  hru_cs_sorption(1);
  hru_cs_soil_flux(1, 0.f);
  hru_cs_balance_day(1);
  for (int i = 1; i <= 3; ++i) {
    const auto& b = hru_cs_module::hru_cs_bal(1)(i);
    EXPECT_NEAR(b.sl + b.srbd, total[i], 1e-5f) << i;
    EXPECT_NEAR(dissolved[i] - b.sl, b.sorb, 1e-5f) << i;
  }
  EXPECT_GT(hru_cs_module::hru_cs_bal(1)(1).srbd, 0.6f);    // seo4 sorbs
  EXPECT_FLOAT_EQ(hru_cs_module::hru_cs_bal(1)(3).srbd, 0.f);  // boron with Kd 0 does not
}

// In a whole run every HRU's day ends with its profile's state in its balance: the soil-water
// concentration and the sorbed mass that the basin writer keeps across its daily clearing.
TEST(CsBalanceDay, EveryHrusDayBooksItsProfileState) {
  test_support::TestFolder dir("examples/basic");
  dir.put("time.sim", "time.sim\nday_start yrc_start day_end yrc_end step\n1 2023 40 2023 1\n");
  dir.enter();
  reset_all_modules();
  std::string console;
  int status = test_support::run_plov_here(&console);
  ASSERT_EQ(status, 0) << console;
  const auto& soil = hru_cs_module::hru_soil_cs;
  const auto& bal = hru_cs_module::hru_cs_bal;
  ASSERT_EQ(constituent_mass_module::constituent_catalog.cs_list.num, 3);
  ASSERT_GE(bal.ubound(), 1);
  float any = 0.f;
  for (int j = 1; j <= bal.ubound(); ++j) {
    const int nly = soil(j).ubound();
    for (int i = 1; i <= 3; ++i) {
      float conc = 0.f, sorbed = 0.f;
      for (int l = 1; l <= nly; ++l) {
        conc += soil(j)(l).cs_conc(i);
        sorbed += soil(j)(l).cs_sorb(i);
      }
      EXPECT_NEAR(bal(j)(i).conc, conc / static_cast<float>(nly), 1e-5f * (1.f + conc)) << j << " " << i;
      EXPECT_NEAR(bal(j)(i).srbd, sorbed, 1e-5f * (1.f + sorbed)) << j << " " << i;
      any += conc;
    }
  }
  EXPECT_GT(any, 0.f);
}
