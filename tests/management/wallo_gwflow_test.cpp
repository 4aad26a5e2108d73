// Demands served from gwflow cells: equal shares of the linked cells, the water above each cell's
// bottom, the pumping booked in the cells' terms, and the solutes that go with the water.
#include <string>

#include <gtest/gtest.h>

#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "management/wallo_gwflow_pumping.h"
#include "management/wallo_support.h"
#include "plant/organic_mineral_mass_module.h"

using namespace gwflow_module;

namespace {

class WalloGwflow : public wallo_test::WalloProject {
 protected:
  // Four active cells of 100 m2 with specific yield 0.1: cell 1 holds 10 m3 above its bottom,
  // the others 100 m3. HRU 1 is linked to all four, HRU 2 to none.
  void SetUp() override {
    WalloProject::SetUp();
    hrus(2, 2.f);
    gw_control.grid_type = "unstructured";
    gw_control.ncell = 4;
    gw_cell.allocate(1, 4);
    for (int i = 1; i <= 4; ++i) {
      gw_cell(i).area = 100.f;
      gw_cell(i).sy = 0.1f;
      gw_cell(i).bottom = 0.f;
      gw_cell(i).head = i == 1 ? 1.f : 10.f;
      gw_cell(i).status = 1;
    }
    gw_terms_day.allocate(1, 4);
    gw_terms_mo.allocate(1, 4);
    gw_terms_yr.allocate(1, 4);
    hru_cells.assign(2, {{1, {1, 0.25f, 1.f}}, {1, {2, 0.25f, 1.f}}, {1, {3, 0.25f, 1.f}}, {1, {4, 0.25f, 1.f}}});
    hru_pump_day.allocate(1, 2, 0.f);
  }
  float pumped = 0.f;
  float not_met = 0.f;
};

TEST_F(WalloGwflow, LinkedCellsShareTheRequestEqually) {
  wallo_gwflow_pump(0, 1, 100.f, pumped, not_met, "hru");
  EXPECT_FLOAT_EQ(pumped, 85.f);  // 10 + 25 + 25 + 25: the short cell passes nothing on
  EXPECT_FLOAT_EQ(not_met, 15.f);
  EXPECT_FLOAT_EQ(gw_terms_day(1)(PPAG), -10.f);
  EXPECT_FLOAT_EQ(gw_terms_day(1)(PPDF), 15.f);
  EXPECT_FLOAT_EQ(gw_terms_day(2)(PPAG), -25.f);
  EXPECT_FLOAT_EQ(gw_terms_yr(2)(PPAG), -25.f);
  EXPECT_FLOAT_EQ(gw_terms_mo(1)(PPAG), -10.f);
  EXPECT_FLOAT_EQ(gw_terms_yr(1)(PPDF), 15.f);
  EXPECT_FLOAT_EQ(hru_pump_day(1), 85.f);
}

TEST_F(WalloGwflow, CasesOfDemandTypeAndCell) {
  struct Case {
    int cell;
    int object;
    const char* type;
    float request;
    float pumped, not_met;
    int slot;  // term that books the water, -1 none
  };
  const Case cases[] = {
      {0, 2, "hru", 100.f, 0.f, 0.f, -1},      // an HRU without cells: nothing pumped or unmet
      {2, 1, "muni", 30.f, 30.f, 0.f, PPEX},   // one cell for a town: booked as specified pumping
      {2, 1, "hru", 130.f, 100.f, 30.f, PPAG}, // one cell for irrigation, short by 30 m3
      {2, 1, "divert", 30.f, 0.f, 0.f, -1},    // other demand types are not served from cells
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    TearDown();
    SetUp();
    wallo_gwflow_pump(c.cell, c.object, c.request, pumped, not_met, c.type);
    EXPECT_FLOAT_EQ(pumped, c.pumped);
    EXPECT_FLOAT_EQ(not_met, c.not_met);
    if (c.slot >= 0) {
      EXPECT_FLOAT_EQ(gw_terms_day(c.cell)(c.slot), -c.pumped);
    }
    if (std::string(c.type) == "muni") {
      EXPECT_FLOAT_EQ(hru_pump_day(1), 0.f);
    }
  }
}

TEST_F(WalloGwflow, OnlyActiveCellsGiveAndASecondPumpingSeesTheFirst) {
  gw_cell(3).status = 2;  // a boundary cell: its terms never reach the head solution
  wallo_gwflow_pump(3, 1, 20.f, pumped, not_met, "hru");
  EXPECT_FLOAT_EQ(pumped, 0.f);
  EXPECT_FLOAT_EQ(not_met, 20.f);
  EXPECT_FLOAT_EQ(gw_terms_day(3)(PPAG), 0.f);
  wallo_gwflow_pump(2, 1, 80.f, pumped, not_met, "hru");
  EXPECT_FLOAT_EQ(pumped, 80.f);
  wallo_gwflow_pump(2, 2, 50.f, pumped, not_met, "muni");
  EXPECT_FLOAT_EQ(pumped, 20.f);
  EXPECT_FLOAT_EQ(gw_terms_day(2)(PPAG) + gw_terms_day(2)(PPEX), -100.f);
}

TEST_F(WalloGwflow, SolutesLeaveWithTheWaterAndReachTheSoil) {
  gw_control.solute_flag = 1;
  gw_control.n_solutes = 2;
  gw_solute.allocate(1, 2, 1, 4);
  sol_terms_day.allocate(1, 2, 1, 4);
  sol_terms_yr.allocate(1, 2, 1, 4);
  for (int s = 1; s <= 2; ++s) {
    gw_solute(s, 2).conc = 50.f;  // g/m3
    gw_solute(s, 2).mass = 1.e6f;
  }
  gw_solute(2, 2).mass = 2000.f;  // less phosphorus than the water would carry
  gw_cell(2).head = 100.f;        // 1000 m3 above the bottom
  wallo_gwflow_pump(2, 1, 200.f, pumped, not_met, "hru");
  EXPECT_FLOAT_EQ(pumped, 200.f);
  EXPECT_FLOAT_EQ(sol_terms_day(1, 2)(5), -10000.f);  // 50 g/m3 x 200 m3
  EXPECT_FLOAT_EQ(sol_terms_day(2, 2)(5), -2000.f);   // all the phosphorus the cell holds
  const auto& soil = organic_mineral_mass_module::soil1(1);
  EXPECT_FLOAT_EQ(soil.mn(1).no3, 10.f / 2.f);  // kg over the HRU's 2 ha
  EXPECT_FLOAT_EQ(soil.mp(1).lab, 2.f / 2.f);
}

}  // namespace
