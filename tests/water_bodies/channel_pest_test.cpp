// Pesticides of a chandeg channel: partition, decay with metabolites, bed exchange and the
// day's balance of water column and bed.
#include <gtest/gtest.h>

#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "control/module_reset.h"
#include "input/chem_db.h"
#include "water_bodies/ch_pesticide_module.h"
#include "water_bodies/channel_pesticide.h"

using namespace channel_pesticide;
using ch_pesticide_module::CH_PESTICIDE_PROCESSES;

namespace {

// Three pesticides: 1 decays in water and bed into 3 (as does 2); every transfer is on.
struct PestFixture : ::testing::Test {
  int n = 3;
  plat::Array1<float> inflow, water, benthic, outflow, mix, fsol, fsor;
  plat::Array1<CH_PESTICIDE_PROCESSES> terms;

  void SetUp() override {
    reset_all_modules();
    auto& cat = constituent_mass_module::constituent_catalog;
    cat.pest_list.num = n;
    cat.pest_list.names.allocate(1, n);
    cat.pest_list.db_index.allocate(1, n);
    for (int i = 1; i <= n; ++i) cat.pest_list.db_index(i) = i;
    db_module::pestdb.allocate(0, n);
    db_module::pestcp.allocate(0, n);
    for (int i = 1; i <= n; ++i) {
      auto& r = db_module::pestdb(i);
      r.koc = 500.0f;
      r.solub = 100.0f;
      r.mol_wt = 200.0f;
      r.aq_volat = 0.1f;
      r.aq_settle = 0.5f;
      r.aq_resus = 0.05f;
      r.ben_act_dep = 0.1f;
      r.ben_bury = 0.002f;
      auto& d = db_module::pestcp(i);
      d.aq = std::exp(-0.693f / 4.0f);    // four-day half-life in water
      d.ben = std::exp(-0.693f / 40.0f);  // forty days in the bed
    }
    db_module::pestdb(3).mol_wt = 100.0f;
    for (int parent : {1, 2}) {
      auto& d = db_module::pestcp(parent);
      d.num_metab = 1;
      d.metab.allocate(1, 1);
      d.metab(1).num = 3;
      d.metab(1).m3 = 0.6f;
      d.metab(1).m4 = 0.3f;
    }
    for (auto* a : {&inflow, &water, &benthic, &outflow, &fsol, &fsor}) a->allocate(1, n, 0.0f);
    mix.allocate(1, n, 0.02f);
    terms.allocate(1, n);
  }

  CH_PEST_DAY day() const {
    CH_PEST_DAY d;
    d.v_in = 50000.0f;
    d.v_stor = 10000.0f;
    d.v_out = 50000.0f;
    d.sed_in = 3.0f;  // 50 g/m3
    d.ttime = 12.0f;
    d.depth = 0.8f;
    d.carbon = 0.04f;
    d.ch_bd = 1.4f;
    return d;
  }
};

}  // namespace

TEST(ChannelPesticide, SorptionFactorTable) {
  struct Case {
    float carbon, koc, c_sed, fd;
  };
  // Kd (L/kg) = carbon x koc / 100 against the sediment in kg/L (g/m3 x 1e-6).
  const Case cases[] = {
      {0.0f, 500.0f, 100.0f, 1.0f},           // no carbon: nothing sorbs
      {1.0f, 100.0f, 0.0f, 1.0f},             // no sediment
      {2.0f, 50.0f, 1.0e6f, 0.5f},            // Kd = 1 L/kg in 1 kg/L of sediment
      {1.0f, 300.0f, 1.0e6f, 0.25f},          // Kd = 3
      {5.0f, 20000.0f, 1.0e4f, 1.0f / 11.0f}, // Kd = 1000 L/kg, 10 kg/m3: ten times sorbed
      {1.0f, 1000.0f, 1000.0f, 1.0f / 1.01f}, // Kd = 10 L/kg, 1 kg/m3: 1 % sorbed
      {1.0f, 100.0f, -5.0f, 1.0f},            // a negative concentration counts as none
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ch_pest_dissolved_fraction(c.carbon, c.koc, c.c_sed), c.fd, 1e-6f) << c.carbon << " " << c.koc;
}

TEST_F(PestFixture, WaterAndBedBalanceClose) {
  inflow(1) = 2.0f;
  inflow(2) = 0.5f;
  inflow(3) = 0.1f;
  water(1) = 0.4f;
  benthic(1) = 1.0f;
  benthic(3) = 0.2f;
  plat::Array1<float> start(1, n);
  for (int i = 1; i <= n; ++i) start(i) = inflow(i) + water(i) + benthic(i);
  ch_pesticide_kernel(day(), mix, inflow, water, benthic, outflow, terms, fsol, fsor);
  for (int i = 1; i <= n; ++i) {
    const auto& t = terms(i);
    const float sources = start(i) + t.metab_h2o + t.metab_benth;
    const float sinks = outflow(i) + water(i) + benthic(i) + t.react_h2o + t.react_benth + t.volat + t.bury_benth;
    EXPECT_NEAR(sources, sinks, 1e-6f * sources) << "pesticide " << i;
    EXPECT_FLOAT_EQ(t.water_stor, water(i));
    EXPECT_FLOAT_EQ(t.benthic, benthic(i));
    EXPECT_NEAR(t.sol_out + t.sor_out, outflow(i), 1e-6f * outflow(i));
    EXPECT_GT(t.react_h2o, 0.0f);
    EXPECT_GT(t.settle, 0.0f);
  }
  EXPECT_FLOAT_EQ(terms(1).tot_in, 2.0f);
  // The metabolite gains what both parents form, once: 0.6 x decayed x 100 / 200.
  EXPECT_NEAR(terms(3).metab_h2o, 0.3f * (terms(1).react_h2o + terms(2).react_h2o), 1e-6f);
  EXPECT_NEAR(terms(3).metab_benth, 0.15f * (terms(1).react_benth + terms(2).react_benth), 1e-6f);
}

TEST_F(PestFixture, ShorterReachReactsLess) {
  // Water decay only, over the share of the day the water spends in the reach.
  for (int i = 1; i <= n; ++i) {
    auto& r = db_module::pestdb(i);
    r.aq_volat = r.aq_settle = r.aq_resus = r.ben_bury = 0.0f;
  }
  mix.fill(0.0f);
  float prev = 0.0f;
  for (float ttime : {3.0f, 12.0f, 24.0f, 48.0f}) {
    inflow.fill(0.0f);
    water.fill(0.0f);
    benthic.fill(0.0f);
    inflow(2) = 1.0f;
    auto d = day();
    d.ttime = ttime;
    ch_pesticide_kernel(d, mix, inflow, water, benthic, outflow, terms, fsol, fsor);
    const float m = std::min(1.0f, ttime / 24.0f);
    EXPECT_NEAR(terms(2).react_h2o, 1.0f - std::pow(std::exp(-0.693f / 4.0f), m), 1e-6f) << ttime;
    EXPECT_GE(terms(2).react_h2o, prev) << ttime;
    prev = terms(2).react_h2o;
  }
}

TEST_F(PestFixture, SolubilityInKilograms) {
  // 1 mg/L over 60000 m3 holds 60 kg dissolved; 100 kg of a non-sorbing pesticide puts 40 kg
  // in the bed.
  for (int i = 1; i <= n; ++i) {
    auto& r = db_module::pestdb(i);
    r.koc = 0.0f;
    r.solub = 1.0f;
    r.aq_volat = r.aq_settle = r.aq_resus = r.ben_bury = 0.0f;
    db_module::pestcp(i).aq = 1.0f;
    db_module::pestcp(i).ben = 1.0f;
  }
  mix.fill(0.0f);
  inflow(3) = 100.0f;
  ch_pesticide_kernel(day(), mix, inflow, water, benthic, outflow, terms, fsol, fsor);
  EXPECT_NEAR(benthic(3), 40.0f, 1e-3f);
  EXPECT_NEAR(outflow(3) + water(3), 60.0f, 1e-3f);
}

TEST_F(PestFixture, NoWaterAndNoActiveBedAreGuarded) {
  db_module::pestdb(1).ben_act_dep = 0.0f;
  inflow(1) = 1.0f;
  benthic(1) = 1.0f;
  ch_pesticide_kernel(day(), mix, inflow, water, benthic, outflow, terms, fsol, fsor);
  EXPECT_FLOAT_EQ(terms(1).bury_benth, 0.0f);
  EXPECT_TRUE(std::isfinite(benthic(1)));

  // An empty channel: the water-column mass settles to the bed before the bed reacts.
  inflow.fill(0.0f);
  water.fill(0.0f);
  benthic.fill(0.0f);
  water(1) = 2.0f;
  auto d = day();
  d.v_in = d.v_stor = d.v_out = 0.0f;
  d.sed_in = 1.0f;
  ch_pesticide_kernel(d, mix, inflow, water, benthic, outflow, terms, fsol, fsor);
  EXPECT_FLOAT_EQ(outflow(1), 0.0f);
  EXPECT_FLOAT_EQ(water(1), 0.0f);
  EXPECT_NEAR(benthic(1) + terms(1).react_benth, 2.0f, 1e-6f);
  EXPECT_TRUE(std::isfinite(benthic(1)));
}
