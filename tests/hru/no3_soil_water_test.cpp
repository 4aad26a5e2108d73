// Nitrate carried out of the layers by runoff, tile, lateral flow and percolation.
#include <gtest/gtest.h>

#include <cmath>

#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/no3_soil_water.h"
#include "input/basin_module.h"
#include "linkage/qlnk_module.h"
#include "plant/nutrient_day_module.h"
#include "hru/soil_module.h"
#include "hru_support.h"

namespace {

struct Flows {
  float prk1, flat1, prk2, flat2, surq, qtile;
  int drain;
  float nperco_tile;
};

float total(const plat::Array1<float>& a) {
  float s = 0.f;
  for (float x : a) s += x;
  return s;
}

// What leaves the profile bottom reaches the groundwater model that carries solutes, and only it.
TEST(No3SoilWater, LeachedNitrateAndPhosphorusReachTheGroundwaterModel) {
  struct Case {
    int gwflow_on, solute_flag, karstel, leach_kept;
    float gw_no3, gw_p, link_no3, link_p;
  };
  const Case cases[] = {
      {1, 1, 0, 0, 4.5f, 0.25f, -1.0f, -1.0f},  // gwflow with solute transport
      {1, 0, 0, 0, -1.0f, -1.0f, -1.0f, -1.0f}, // gwflow without it: nothing written
      {0, 0, 1, 1, -1.0f, -1.0f, 4.5f, 0.25f},  // KARSTEL with transport
      {0, 0, 1, 0, -1.0f, -1.0f, -1.0f, -1.0f}, // KARSTEL without transport keeps no loads
      {0, 1, 0, 0, -1.0f, -1.0f, -1.0f, -1.0f}, // solute switch of a grid not in use
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    basin_module::basin_codes.gwflow_on = c.gwflow_on;
    basin_module::basin_codes.karstel_coupling = c.karstel;
    gwflow_module::gw_control.solute_flag = c.solute_flag;
    hru_module::percn.allocate(1, 2, 0.0f);
    hru_module::percn(2) = 4.5f;
    nutrient_day_module::solp_recharge.allocate(1, 2, 0.0f);
    nutrient_day_module::solp_recharge(2) = 0.25f;
    gwflow_module::hru_perc_mass.allocate(1, 2, 1, 3, -1.0f);
    auto& leach = qlnk_module::qlnk_control.hru_leach_load;
    leach = {};
    if (c.leach_kept) leach.allocate(1, 2, 1, 2, -1.0f);
    hru_leach_hand_over(2);
    EXPECT_FLOAT_EQ(gwflow_module::hru_perc_mass(2, 1), c.gw_no3);
    EXPECT_FLOAT_EQ(gwflow_module::hru_perc_mass(2, 2), c.gw_p);
    EXPECT_FLOAT_EQ(gwflow_module::hru_perc_mass(2, 3), -1.0f);  // salts and others: their own routines
    EXPECT_FLOAT_EQ(gwflow_module::hru_perc_mass(1, 1), -1.0f);  // another HRU untouched
    if (c.leach_kept) {
      EXPECT_FLOAT_EQ(leach(2, 1), c.link_no3);
      EXPECT_FLOAT_EQ(leach(2, 2), c.link_p);
      EXPECT_FLOAT_EQ(leach(1, 1), -1.0f);
    }
  }
  basin_module::basin_codes = {};
  gwflow_module::gw_control = {};
  gwflow_module::hru_perc_mass = {};
  qlnk_module::qlnk_control.hru_leach_load = {};
  hru_module::percn = {};
  nutrient_day_module::solp_recharge = {};
}

}  // namespace

TEST(No3SoilWater, PercolationFlushesByTheMobileWater) {
  hru_test_setup(1, 1.f, {{300.f, 60.f, 100.f, 60.f, 10.f}});
  auto& sol = soil_module::soil(1);
  sol.ly(1).prk = 10.f;
  plat::Array1<float> no3(1, 1, 10.f);
  NO3_WATER_MOVE m;
  no3_move_layers(sol, no3, m);
  EXPECT_NEAR(m.percn, 0.951626f, 1e-5f);  // 10 x (1 - e^-0.1)
  EXPECT_NEAR(no3(1), 9.048374f, 1e-5f);
}

TEST(No3SoilWater, WhatLeavesPlusWhatStaysIsWhatWasThere) {
  const Flows cases[] = {
      {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0, 0.f},       // no water moves: no nitrate moves
      {5.f, 2.f, 4.f, 1.f, 10.f, 0.f, 0, 0.f},      // runoff, lateral and percolation
      {5.f, 2.f, 4.f, 1.f, 10.f, 6.f, 2, 1.f},      // tile flow from the second layer
      {5.f, 2.f, 4.f, 1.f, 0.f, 6.f, 2, 100.f},     // tile demand above what the layers hold
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.surq + c.qtile + c.nperco_tile);
    hru_test_setup(1, 1.f, {{10.f, 2.f, 4.f, 2.f, 10.f}, {300.f, 60.f, 100.f, 60.f, 10.f}});
    auto& sol = soil_module::soil(1);
    sol.anion_excl = 0.5f;
    sol.ly(1).prk = c.prk1;
    sol.ly(1).flat = c.flat1;
    sol.ly(2).prk = c.prk2;
    sol.ly(2).flat = c.flat2;
    plat::Array1<float> no3(1, 2, 0.f);
    no3(1) = 5.f;
    no3(2) = 20.f;
    NO3_WATER_MOVE m;
    m.surq = c.surq;
    m.qtile = c.qtile;
    m.drain_layer = c.drain;
    m.nperco = 0.2f;
    m.nperco_tile = c.nperco_tile;
    no3_move_layers(sol, no3, m);
    const float left = total(no3);
    const float out = m.surqno3 + m.tileno3 + m.latno3 + m.percn;
    // The 1e-4 kg/ha floor a layer keeps may add at most that much per layer.
    EXPECT_NEAR(left + out, 25.f, 3e-4f);
    if (c.prk1 + c.surq + c.qtile == 0.f) {
      EXPECT_FLOAT_EQ(out, 0.f);
    }
    if (c.qtile == 0.f) {
      EXPECT_FLOAT_EQ(m.tileno3, 0.f);
    }
    if (c.nperco_tile > 10.f) {
      EXPECT_LE(m.tileno3, 25.f);  // no more than the layers from the drain down held
    }
    EXPECT_GE(no3(1), 1e-4f);
    EXPECT_GE(no3(2), 1e-4f);
  }
}

TEST(No3SoilWater, FullyExcludedAnionsStayFinite) {
  hru_test_setup(1, 1.f, {{300.f, 60.f, 100.f, 60.f, 10.f}});
  auto& sol = soil_module::soil(1);
  sol.anion_excl = 1.f;
  sol.ly(1).prk = 10.f;
  plat::Array1<float> no3(1, 1, 10.f);
  NO3_WATER_MOVE m;
  no3_move_layers(sol, no3, m);
  EXPECT_TRUE(std::isfinite(no3(1)));
  EXPECT_NEAR(no3(1) + m.percn, 10.f, 2e-4f);
}
