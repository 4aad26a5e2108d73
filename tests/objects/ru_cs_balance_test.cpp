// A routing unit's day balance of the other constituents: each HRU element adds its kg/ha terms
// times its area and the share of it that belongs to the unit.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/run_needs.h"
#include "control/run_needs_module.h"
#include "hru/hru_module.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "objects/ru_control.h"
#include "objects/ru_elements.h"
#include "objects/ru_module.h"
#include "output/cs/cs_output_module.h"
#include "output/cs/cs_output_writers.h"
#include "project_support.h"

using objects_test::con_file;
using objects_test::con_line;

TEST(RoutingUnitConstituents, BalanceTakesEachHruElementsShareOfItsMass) {
  struct Case {
    bool table, balance;
  };
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "table " << c.table << " balance " << c.balance);
    objects_test::Project p;
    auto& cat = constituent_mass_module::constituent_catalog;
    cat.cs_list.num = 2;
    cat.total = 2;
    p.counts({.hru = 2, .ru = 1});
    p.put("hru.con", con_file(con_line(1, "h1", 50.0f) + con_line(2, "h2", 50.0f)));
    p.put("rout_unit.con", con_file(con_line(1, "ru1", 100.0f)));
    // HRU 1 wholly in the unit; a quarter of the 1 km2 unit is half of HRU 2.
    p.put("rout_unit.ele", "elements\nid name obtyp obtyp_no frac dr\n1 e1 hru 1 1.0 full\n2 e2 hru 2 0.25 full\n");
    p.put("rout_unit.def", "definitions\nid name elem_tot elements\n1 d1 2 1 2\n");
    hyd_connect();
    basin_module::basin_print_codes.rout_unit_cs.y = c.table ? "y" : "n";
    run_needs_module::balance_checks.ru_constituents = c.balance;
    decide_run_needs();
    ru_elem_delratio_calc();
    ru_module::ru(1).area_km2 = 1.0f;

    using hru_cs_module::hru_cs_bal;
    hru_module::hru.allocate(0, 2);
    hru_cs_bal.allocate(1, 2);
    for (int j = 1; j <= 2; ++j) {
      hru_module::hru(j).area_ha = 50.0f;
      hru_cs_bal(j).allocate(1, 2);
      hru_cs_bal(j)(2).rain = 2.0f * static_cast<float>(j);  // kg/ha
      hru_cs_bal(j)(1).sorb = -1.0f;
      hru_cs_bal(j)(1).surq = 7.0f;  // carried by the transport part, not the balance
    }
    const auto& oc = object_counts_module::object_counts;
    objects_module::spatial_object(oc.first_ru).day_cur = 1;  // the command loop sets the day slot
    ru_control(oc.first_ru);

    if (!c.table && !c.balance) {
      // Without either reader the unit keeps no constituent records at all.
      EXPECT_FALSE(ru_module::ru_cs_bal_d.allocated());
      EXPECT_FALSE(ru_module::ru_hru_cs_d.allocated());
      continue;
    }
    const auto& bal = ru_module::ru_cs_bal_d(1);
    // The record is formed only for a unit table that prints or a balance check that reads it.
    const float formed = c.table || c.balance ? 1.0f : 0.0f;
    EXPECT_FLOAT_EQ(bal(14, 2), formed * (2.0f * 50.0f + 4.0f * 50.0f * 0.5f));  // rain
    EXPECT_FLOAT_EQ(bal(19, 1), formed * (-50.0f - 25.0f));                     // sorb
    EXPECT_FLOAT_EQ(bal(2, 1), 0.0f);                                           // surq is no balance field
  }
}

TEST(RoutingUnitConstituents, UnitOfEveryWholeHruMatchesTheBasin) {
  objects_test::Project p;
  run_needs_module::balance_checks.ru_constituents = true;  // the check reads the unit's day record
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.cs_list.num = 3;
  cat.cs_list.names.allocate(1, 3);
  cat.total = 3;
  p.counts({.hru = 2, .ru = 1});
  p.put("hru.con", con_file(con_line(1, "h1", 30.0f) + con_line(2, "h2", 70.0f)));
  p.put("rout_unit.con", con_file(con_line(1, "ru1", 100.0f)));
  p.put("rout_unit.ele", "elements\nid name obtyp obtyp_no frac dr\n1 e1 hru 1 1.0 full\n2 e2 hru 2 1.0 full\n");
  p.put("rout_unit.def", "definitions\nid name elem_tot elements\n1 d1 2 1 2\n");
  hyd_connect();
  decide_run_needs();  // as the set-up decides, once the objects are read
  ru_elem_delratio_calc();
  ru_module::ru(1).area_km2 = 1.0f;

  using hru_cs_module::hru_cs_bal;
  hru_module::hru.allocate(0, 2);
  hru_cs_bal.allocate(1, 2);
  for (int j = 1; j <= 2; ++j) {
    hru_module::hru(j).area_ha = j == 1 ? 30.0f : 70.0f;
    hru_cs_bal(j).allocate(1, 3);
    for (int k = 1; k <= 3; ++k) {
      auto& b = hru_cs_bal(j)(k);
      const float v = 0.1f * static_cast<float>(j + 2 * k);
      b.sedm = v;
      b.wtsp = 2 * v;
      b.irsw = 3 * v;
      b.irgw = 4 * v;
      b.irwo = 5 * v;
      b.rain = 6 * v;
      b.dryd = 7 * v;
      b.fert = 8 * v;
      b.uptk = 9 * v;
      b.rctn = -v;
      b.sorb = -2 * v;
    }
  }
  const auto& oc = object_counts_module::object_counts;
  objects_module::spatial_object(oc.first_ru).day_cur = 1;
  ru_control(oc.first_ru);
  const auto unit = ru_module::ru_cs_bal_d(1);
  run_needs_module::balance_checks.basin_cs = true;  // no basin table is open: the check asks for the record
  decide_run_needs();
  write_basin_cs_outputs();
  const auto& basin = cs_output_module::basin_cs_d;
  for (int k = 1; k <= 3; ++k) {
    const auto& b = basin(k);
    const std::pair<int, float> pairs[11] = {{3, b.sedm},  {10, b.wtsp}, {11, b.irsw}, {12, b.irgw},
                                             {13, b.irwo}, {14, b.rain}, {15, b.dryd}, {16, b.fert},
                                             {17, b.uptk}, {18, b.rct_sl}, {19, b.srb_sl}};
    for (const auto& [pos, value] : pairs) EXPECT_NEAR(unit(pos, k), value, 1e-4f) << "position " << pos << " of " << k;
  }
}
