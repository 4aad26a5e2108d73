// Salt ions and other constituents that seep from a reservoir into the gwflow grid, over a whole
// day: the gwflow day sets the reservoir's seepage and moves its masses into the cells around its
// cells, then the reservoir's own day releases, seeps and keeps the rest. Reservoir and grid are
// set up through their real readers; the grid's cells are cut off from one another (no
// conductivity, dispersion or reactions), so every cell mass moves by its own terms only.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/cs_read.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_daily.h"
#include "gwflow/gwflow_module.h"
#include "gwflow_support.h"
#include "input/reservoir_db.h"
#include "management/decision_table_module.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/object_tables.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/reservoir_setup.h"
#include "water_bodies/water_body_daily.h"

namespace {

namespace gm = gwflow_module;
namespace rm = reservoir_module;
using gwflow_test::GwProject;

// Solute order of the grid: no3, p, so4, seo4, seo3, boron.
constexpr int kSo4 = 3, kSeo4 = 4, kSeo3 = 5, kBoron = 6;
constexpr int kResvSlot = 8;  // solute term slot "resv"

// One salt ion and the three other constituents in the constituent lists.
void list_salt_and_cs() {
  auto& cat = constituent_mass_module::constituent_catalog;
  auto fill = [](constituent_mass_module::CONSTITUENT_LIST& l, std::vector<const char*> names) {
    l.num = static_cast<int>(names.size());
    l.names.allocate(1, l.num);
    l.db_index.allocate(1, l.num, 0);
    for (int k = 1; k <= l.num; ++k) l.names(k) = names[static_cast<std::size_t>(k - 1)];
  };
  fill(cat.salt_list, {"so4"});
  fill(cat.cs_list, {"seo4", "seo3", "boron"});
  cat.total = 4;
}

// Reservoir 1 sending everything to outlet 1, released at 0.05 m3/s (4320 m3 a day) by a decision
// table of one action; no precipitation, evaporation, settling or reaction.
void one_reservoir(const GwProject& p) {
  test_support::set_object_tables({.res = 1, .outlet = 1});
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  plat::open_unit(plat::AREA_CALC_UNIT, "area_calc.out", plat::output_options());
  p.put("reservoir.con",
        "reservoir.con: written by the tests\nNUMB NAME GISID AREA LAT LONG ELEV RES WST CONST OVER RULE SRC_TOT\n"
        "1 res1 1 10 45 -93 250 1 sta1 0 0 null 1 out 1 tot 1.0\n");
  p.put("outlet.con",
        "outlet.con: written by the tests\nNUMB NAME GISID AREA LAT LONG ELEV OUT WST CONST OVER RULE SRC_TOT\n"
        "1 out1 1 1.0 45.0 -93.0 250.0 1 sta1 0 0 null 0\n");
  p.put("hydrology.res", "hydrology.res: written by the tests\nname yr_op mon_op psa pvol esa evol k evap rise fall\n"
                         "hyd1 0 0 10 10 15 20 0 0 0 0\n");
  p.put("sediment.res", "sediment.res: written by the tests\nname nsed spare carbon bd decay velocity\nsed1 0 0 0 0 1 0\n");
  p.put("reservoir.res", "reservoir.res: written by the tests\nid name init hyd rel sed nut\n"
                         "1 res1 null hyd1 null sed1 null\n");
  hyd_connect();
  res_setup();
  climate_module::wst.allocate(0, 1);
  db_module::res_nut.allocate(0, 0);
  // The other constituents neither settle nor react in the reservoir.
  auto& cs = db_module::res_csdb(0);
  for (int i = 0; i < 3; ++i) cs.cs_settle[i] = cs.cs_rate[i] = 0.0f;
  auto& t = decision_table_module::res_rel_dtbls;
  t.allocate(0, 1);
  t(1).num_acts = 1;
  t(1).acts.allocate(1, 1);
  t(1).acts(1).option = "rate";
  t(1).acts(1).const1 = 0.05f;
  t(1).act_index.allocate(1, 1, 0);
  rm::res_links(1).release = 1;
  rm::res_ob(1).rel_tbl = "d";
}

// The structured test grid with reservoir 1 on cells 1 (ground 101 m) and 5 (ground 106 m) on a
// bed of 0.01 m/day, and the gwflow solutes on or off: 40 g/m3 of so4, 2 of seo4, 3 of seo3 and
// 1 of boron in every cell, no nitrate or phosphorus; no reactions, no dispersion, one sub-step.
void reservoir_grid(const GwProject& p, bool solutes) {
  p.counts(2, 2, 1, 1);
  p.set_switch("reservoir exchange", 1);
  p.option("gwflow.rescells");
  p.edit("gwflow.input", "1  10.0\n2  20.0", "1  0.0\n2  0.0");
  p.edit("gwflow.input", "0 0 0      daily", "1 0 0      daily");
  if (solutes) {
    p.set_switch("solute transport", 1);
    p.put("constituents.cs", "declared\n");
    p.put("gwflow.solutes",
          "gwflow.solutes\nheader\n1\n0.0\nsolute_parameters\n"
          "no3 1.0 0.0 0.0\np 1.0 0.0 0.0\nso4 1.0 0.0 0.0\nseo4 1.0 0.0 0.0\nseo3 1.0 0.0 0.0\nboron 1.0 0.0 0.0\n"
          "initial_concentrations\n"
          "no3\nsingle\n0.0\np\nsingle\n0.0\nso4\nsingle\n40.0\nseo4\nsingle\n2.0\nseo3\nsingle\n3.0\n"
          "boron\nsingle\n1.0\n"
          "reaction_groups\n1 1 1 1\n1 1 1 1\n1 1 1 1\n");
    p.put("cs_reactions", "cs_reactions\nheader\n10 1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
                          "materials\n0\nnumber ratio k_oxy k_no3\n");
    cs_reactions_read();
  }
  p.run();
}

// Cell 2: bottom 81 m, Sy 0.25, head 96 m (37500 m3 stored); cell 6: bottom 82 m, Sy 0.25, head
// 107 m (62500 m3), with the masses of their concentrations.
void reservoir_grid_heads() {
  for (const auto& [cell, head] : {std::pair{2, 96.0f}, std::pair{6, 107.0f}}) {
    auto& g = gm::gw_cell(cell);
    g.head = head;
    g.stor = (head - g.bottom) * g.area * g.sy;
    if (gm::gw_solute.allocated()) {
      for (int s = 1; s <= gm::gw_control.n_solutes; ++s) {
        gm::gw_solute(s, cell).mass = gm::gw_solute(s, cell).conc * g.stor;
      }
    }
  }
}

// 10000 m3 of water holding 1000 kg of so4 (100 g/m3), 20 kg of seo4 (2 g/m3), no seo3 and 5 kg
// of boron (0.5 g/m3), the concentrations the previous day left.
void fill_reservoir() {
  rm::res_stor(1).flo = 10000.0f;
  auto& w = rm::res_water_cs(1);
  w.salt(1) = 1000.0f;
  w.salt_conc(1) = 100.0f;
  const float mass[3] = {20.0f, 0.0f, 5.0f};
  for (int i = 1; i <= 3; ++i) {
    w.cs(i) = mass[i - 1];
    w.cs_conc(i) = mass[i - 1] / 10.0f;
  }
}

// The gwflow day of day 150 of 2021, then the reservoir's day with no inflow.
void grid_then_reservoir_day() {
  auto& t = time_module::sim_time;
  t.yr = 2021;
  t.jday = 150;
  t.mon = 5;
  t.step = 1;
  t.yr_count = 1;
  t.end_mon = t.end_yr = t.end_sim = 0;
  gwflow_simulate();
  const int iob = object_counts_module::object_counts.first_res;
  objects_module::spatial_object(iob).hin = {};
  int j = 1;
  rm::WATER_BODY_DAY day;
  res_control(j, day);
}

}  // namespace

// The face flows of the day (0.01 m/day over faces 100 m wide): cell 2 takes 0.01 x (101 - 96) x
// 100 = 5 m3 beside cell 1 and 0.01 x (106 - 96) x 100 = 10 m3 beside cell 5; cell 6, 1 m above
// cell 5's stage, gives 1 m3. The reservoir seeps 14 m3 net and releases 4320 m3: 5666 m3 remain.
// At the reservoir's concentrations the cells take 15 m3 x 100 g/m3 = 1500 g of so4, 30 g of seo4
// and 7.5 g of boron, and cell 6's 1 m3 brings 40 g of so4, 2 g of seo4, 3 g of seo3 and 1 g of
// boron. The release carries 4320 m3 x 100 g/m3 = 432 kg of so4, 8.64 kg of seo4, no seo3 and
// 2.16 kg of boron. So the reservoir ends with 1000 - 1.5 + 0.04 - 432 = 566.54 kg of so4,
// 20 - 0.03 + 0.002 - 8.64 = 11.332 kg of seo4, 0.003 kg of seo3 and 5 - 0.0075 + 0.001 - 2.16 =
// 2.8335 kg of boron: before = after + what the cells gained + outflow, for every one of them.
TEST(GwflowReservoirMass, SeepageMassLeavesTheReservoirOnceAndArrivesInTheCells) {
  GwProject p;
  list_salt_and_cs();
  one_reservoir(p);
  reservoir_grid(p, true);
  ASSERT_EQ(gm::gw_control.n_solutes, 6);
  reservoir_grid_heads();
  fill_reservoir();
  ASSERT_TRUE(gwflow_res_takes_salt(1));
  ASSERT_TRUE(gwflow_res_takes_cs(1));

  double cell_mass_before[7] = {};
  for (int s = kSo4; s <= kBoron; ++s) {
    for (int c = 1; c <= 7; ++c) cell_mass_before[s] += gm::gw_solute(s, c).mass;
  }
  grid_then_reservoir_day();

  EXPECT_NEAR(rm::res_wb_d(1).seep, 14.0f, 1e-4);
  EXPECT_NEAR(rm::res_stor(1).flo, 5666.0f, 1e-2);
  const auto& w = rm::res_water_cs(1);
  const auto& out = objects_module::object_constituents(object_counts_module::object_counts.first_res).hd_cs(1);
  struct Case {
    int solute;
    double before, cells_gain, outflow, after;
    float res_mass, res_out;
  };
  const Case cases[] = {
      {kSo4, 1000.0, 1.5 - 0.04, 432.0, 566.54, w.salt(1), out.salt(1)},
      {kSeo4, 20.0, 0.030 - 0.002, 8.64, 11.332, w.cs(1), out.cs(1)},
      {kSeo3, 0.0, -0.003, 0.0, 0.003, w.cs(2), out.cs(2)},
      {kBoron, 5.0, 0.0075 - 0.001, 2.16, 2.8335, w.cs(3), out.cs(3)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(gm::solute_name(k.solute).str());
    const double tol = 1e-6 * k.before + 1e-6;
    // What the cells gained (kg), in their masses and in their resv terms.
    double cell_mass_after = 0.0, resv_term = 0.0;
    for (int c = 1; c <= 7; ++c) {
      cell_mass_after += gm::gw_solute(k.solute, c).mass;
      resv_term += gm::sol_terms_yr(k.solute, c)(kResvSlot);
    }
    // The cells' masses are single precision: a few parts in 10^7 of what they hold.
    EXPECT_NEAR((cell_mass_after - cell_mass_before[k.solute]) / 1000.0, k.cells_gain,
                3e-7 * cell_mass_before[k.solute] / 1000.0 + 1e-6);
    EXPECT_NEAR(resv_term / 1000.0, k.cells_gain, 1e-6 + 1e-6 * k.before);
    EXPECT_NEAR(k.res_out, k.outflow, tol + 1e-4);
    EXPECT_NEAR(k.res_mass, k.after, tol + 1e-4);
    EXPECT_NEAR(k.res_mass + resv_term / 1000.0 + k.res_out, k.before, tol + 1e-4);
  }
  // The reservoir's day books no second seepage of the masses the cells took.
  EXPECT_EQ(rm::res_salt_d(1)(1).seep, 0.0f);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(rm::res_cs_d(1)(i).seep, 0.0f) << i;
  EXPECT_NEAR(w.salt_conc(1), 566.54 * 1000.0 / 5666.0, 1e-3);

  // The grid's own daily balances of water and of every salt and other constituent close.
  const auto water = gwflow_test::numeric_rows(p, "gwflow_balance_gw_day", plat::GWFLOW_BALANCE_GW_DAY_UNIT, 24);
  ASSERT_EQ(water.size(), 1u);
  EXPECT_NEAR(water[0][20], 0.0, 1e-3);
  for (int s = kSo4; s <= kBoron; ++s) {
    const std::string name(gm::solute_name(s).trim());
    const auto mass = gwflow_test::numeric_rows(p, "gwflow_balance_day_" + name, plat::GWFLOW_SOLUTE_DAY_BASE + s, 24);
    ASSERT_EQ(mass.size(), 1u) << name;
    EXPECT_NEAR(mass[0][23], 0.0, 1e-3) << name;
  }
}

// With the gwflow solutes off the exchange moves water only: the reservoir's own day takes the
// seepage's salt and constituents from its water at the previous day's concentrations, to no
// cell: so4 14 m3 x 100 g/m3 = 1.4 kg, seo4 14 x 2 = 0.028 kg, boron 14 x 0.5 = 0.007 kg.
TEST(GwflowReservoirMass, WithoutGwflowSolutesTheReservoirsOwnSeepageLossStands) {
  GwProject p;
  list_salt_and_cs();
  one_reservoir(p);
  reservoir_grid(p, false);
  ASSERT_FALSE(gm::gw_solute.allocated());
  reservoir_grid_heads();
  fill_reservoir();
  EXPECT_FALSE(gwflow_res_takes_salt(1));
  EXPECT_FALSE(gwflow_res_takes_cs(1));
  grid_then_reservoir_day();

  EXPECT_NEAR(rm::res_wb_d(1).seep, 14.0f, 1e-4);
  const auto& w = rm::res_water_cs(1);
  EXPECT_NEAR(rm::res_salt_d(1)(1).seep, 1.4f, 1e-5);
  EXPECT_NEAR(w.salt(1), 1000.0f - 432.0f - 1.4f, 1e-3);
  EXPECT_NEAR(rm::res_cs_d(1)(1).seep, 0.028f, 1e-6);
  EXPECT_NEAR(w.cs(1), 20.0f - 8.64f - 0.028f, 1e-5);
  EXPECT_EQ(rm::res_cs_d(1)(2).seep, 0.0f);
  EXPECT_NEAR(rm::res_cs_d(1)(3).seep, 0.007f, 1e-6);
  EXPECT_NEAR(w.cs(3), 5.0f - 2.16f - 0.007f, 1e-5);
}
