// Demands served from KARSTEL cells: the water between the head and the layer bottom, one well
// row per cell pumped, and the checks of cells, layer and well-list room.
#include <string>

#include <gtest/gtest.h>

#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/karstel_grid_block.h"
#include "linkage/qlnk_module.h"
#include "management/wallo_karstel_cells.h"
#include "kv4n/kv4n_module.h"
#include "management/wallo_support.h"
#include "plant/organic_mineral_mass_module.h"

namespace gb = karstel_grid_block;
using karstel_boundary_lists::WELLIST;

namespace {

class WalloKarstel : public wallo_test::WalloProject {
 protected:
  // A 2 x 2 grid of one convertible layer from 0 to 10 m, cells of 10 x 10 m with specific yield
  // 0.1, heads of 5 m (50 m3 above the bottom); HRU 1 linked to all four cells.
  void SetUp() override {
    WalloProject::SetUp();
    hrus(1, 1.f);
    gb::NCOL = 2;
    gb::NROW = 2;
    gb::NLAY = 1;
    gb::HNEW.allocate(1, 2, 1, 2, 1, 1, 5.0);
    gb::BOTELEV.allocate(1, 2, 1, 2, 0, 1, 0.f);
    for (int c = 1; c <= 2; ++c)
      for (int r = 1; r <= 2; ++r) gb::BOTELEV(c, r, 0) = 10.f;
    gb::LBOTIDX.allocate(1, 1, 1);
    gb::DELR.allocate(1, 2, 10.f);
    gb::DELC.allocate(1, 2, 10.f);
    upw_property_block::LAYTYP.allocate(1, 1, 1);
    upw_property_block::SY_CAPACITY.allocate(1, 2, 1, 2, 1, 1, 10.f);
    upw_property_block::SS_CAPACITY.allocate(1, 2, 1, 2, 1, 1, 0.1f);
    WELLIST.NVALS = 4;
    WELLIST.MXACT = 10;
    WELLIST.LINKROWS.allocate(1, 4, 1, 10, 0.f);
    auto& q = qlnk_module::qlnk_control;
    q.wallo_pump_layer = 1;
    q.hru_cell_count.allocate(1, 1, 4);
    q.hru_cell_first.allocate(1, 1, 1);
    q.hru_cell_row.allocate(1, 4);
    q.hru_cell_col.allocate(1, 4);
    for (int k = 1; k <= 4; ++k) {
      q.hru_cell_row(k) = (k + 1) / 2;
      q.hru_cell_col(k) = 2 - k % 2;
    }
  }
  float taken = 0.f;
  float unmet = 0.f;
  float row(int l, int v) const { return WELLIST.LINKROWS(v, l); }
};

TEST_F(WalloKarstel, CellNumbersCountRowByRow) {
  struct Case {
    int cell, row, col;
  };
  for (const Case c : {Case{2, 1, 2}, Case{3, 2, 1}, Case{4, 2, 2}}) {
    wallo_karstel_avail(c.cell, 1, 10.f, taken, unmet, "muni");
    const int l = WELLIST.NLINK;
    EXPECT_EQ(static_cast<int>(row(l, 2)), c.row) << c.cell;
    EXPECT_EQ(static_cast<int>(row(l, 3)), c.col) << c.cell;
    EXPECT_FLOAT_EQ(row(l, 4), -10.f);
  }
  EXPECT_EQ(qlnk_module::qlnk_control.wallo_wells_added, 3);
}

TEST_F(WalloKarstel, AvailableWaterByHeadAndLayer) {
  struct Case {
    double head;
    int laytyp;
    float request, taken;
  };
  const Case cases[] = {
      {5.0, 1, 100.f, 50.f},   // 5 m x 100 m2 x 0.1
      {12.0, 1, 200.f, 100.f}, // head above the top: the whole layer counts
      {0.0, 1, 20.f, 0.f},     // dry cell
      {-1.0, 1, 20.f, 0.f},    // head below the bottom
      {5.0, 0, 20.f, 2.5f},    // confined: 5 m x 100 m2 x (0.1 / 100 x 5)
      {5.0, -1, 20.f, 0.f},    // a layer that gives no water
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    gb::HNEW(1, 1, 1) = c.head;
    upw_property_block::LAYTYP(1) = c.laytyp;
    WELLIST.NLINK = 0;
    qlnk_module::qlnk_control.wallo_wells_added = 1;  // keep the rows of the day
    wallo_karstel_avail(1, 1, c.request, taken, unmet, "hru");
    EXPECT_FLOAT_EQ(taken, c.taken);
    EXPECT_FLOAT_EQ(unmet, c.request - c.taken);
  }
}

// With the block-centred package the pumping layer gives its specific yield by the package's own
// storage rule: a layer of type 1 its primary coefficient (0.1 here), a layer of type 2 its
// secondary one (0.2); a confined layer of type 0 gives nothing.
TEST_F(WalloKarstel, BlockCentredLayersGiveTheirSpecificYield) {
  namespace ut = karstel_unit_table;
  namespace bp = bcf_property_block;
  ut::IUNIT.allocate(1, ut::NIUNIT, 0);
  ut::IUNIT(ut::slot_number(ut::Slot::BCF6)) = 11;
  bp::LAYCON.allocate(1, 1, 1);
  bp::PRIMARY_STORAGE.allocate(1, 2, 1, 2, 1, 1, 10.f);
  bp::SECONDARY_STORAGE.allocate(1, 2, 1, 2, 1, 1, 20.f);
  struct Case {
    int laycon;
    float taken;
  };
  for (const Case c : {Case{1, 50.f}, Case{2, 100.f}, Case{0, 0.f}}) {
    bp::LAYCON(1) = c.laycon;
    WELLIST.NLINK = 0;
    qlnk_module::qlnk_control.wallo_wells_added = 1;
    wallo_karstel_avail(1, 1, 200.f, taken, unmet, "hru");
    EXPECT_FLOAT_EQ(taken, c.taken) << c.laycon;
    EXPECT_FLOAT_EQ(unmet, 200.f - c.taken) << c.laycon;
  }
}

// A confined layer of the layer-property package: specific storage 0.001 over the 10 m layer
// is held as 0.001 x 100 m2 x 10 m = 1 m2 per cell, a storage coefficient of 0.01. Lowering the
// head to the layer bottom frees 0.01 x 100 m2 x the head above the bottom: 5 m3 from a head of
// 5 m, 8 m3 from 8 m, the whole layer's 10 m3 from a head above its top.
TEST_F(WalloKarstel, ConfinedLayerPropertyLayersGiveTheirStorageCoefficient) {
  namespace ut = karstel_unit_table;
  namespace lp = lpf_property_block;
  ut::IUNIT.allocate(1, ut::NIUNIT, 0);
  ut::IUNIT(ut::slot_number(ut::Slot::LPF)) = 11;
  lp::LAYTYP.allocate(1, 1, 0);
  lp::PRIMARY_STORAGE.allocate(1, 2, 1, 2, 1, 1, 1.f);
  struct Case {
    double head;
    float taken;
  };
  for (const Case c : {Case{5.0, 5.f}, Case{8.0, 8.f}, Case{12.0, 10.f}}) {
    gb::HNEW(1, 1, 1) = c.head;
    WELLIST.NLINK = 0;
    qlnk_module::qlnk_control.wallo_wells_added = 1;
    wallo_karstel_avail(1, 1, 200.f, taken, unmet, "hru");
    EXPECT_FLOAT_EQ(taken, c.taken) << c.head;
    EXPECT_FLOAT_EQ(unmet, 200.f - c.taken) << c.head;
  }
}

TEST_F(WalloKarstel, LinkedCellsEachGiveTheirShare) {
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 2; ++r) gb::HNEW(c, r, 1) = 1.0;  // 10 m3 each
  wallo_karstel_avail(0, 1, 100.f, taken, unmet, "hru");
  EXPECT_FLOAT_EQ(taken, 40.f);
  EXPECT_FLOAT_EQ(unmet, 60.f);
  ASSERT_EQ(WELLIST.NLINK, 4);
  for (int l = 1; l <= 4; ++l) EXPECT_FLOAT_EQ(row(l, 4), -10.f);
  EXPECT_EQ(qlnk_module::qlnk_control.wallo_well_count, 4);
}

TEST_F(WalloKarstel, TwoDemandsOnOneCellAndOtherDemandTypes) {
  wallo_karstel_avail(1, 1, 30.f, taken, unmet, "hru");
  EXPECT_FLOAT_EQ(taken, 30.f);
  wallo_karstel_avail(1, 1, 30.f, taken, unmet, "muni");
  EXPECT_FLOAT_EQ(taken, 20.f);  // the second sees what the first took
  EXPECT_FLOAT_EQ(unmet, 10.f);
  EXPECT_EQ(WELLIST.NLINK, 2);
  wallo_karstel_avail(1, 1, 30.f, taken, unmet, "divert");
  EXPECT_FLOAT_EQ(taken, 0.f);
  EXPECT_FLOAT_EQ(unmet, 0.f);
  EXPECT_EQ(WELLIST.NLINK, 2);
}

// With transport on, the nitrate and phosphorus of the pumped water leave the cell's groundwater
// (the day's pumped-mass grid) and reach the irrigated HRU: two pumpings of one cell on one day
// both count, so what the groundwater loses is what the soil gains.
TEST_F(WalloKarstel, PumpedMassOfOneCellSumsOverTheDay) {
  auto& kc = kv4n_module::kv4n_control;
  auto& ka = kv4n_module::kv4n_arrays;
  kc.active = 1;
  kc.NSPEC = 2;
  ka.CONC.allocate(1, 4, 1, 2, 0.f);
  ka.ICSTAT.allocate(1, 4, 1, 2, 1);
  ka.CONC(1, 1) = 20.f;  // g/m3 nitrate in cell 1
  ka.CONC(1, 2) = 2.f;   // g/m3 phosphorus
  auto& q = qlnk_module::qlnk_control;
  q.well_load_grid.allocate(1, 2, 1, 2, 1, 2, 0.f);
  wallo_karstel_avail(1, 1, 10.f, taken, unmet, "hru");
  wallo_karstel_avail(1, 1, 15.f, taken, unmet, "hru");
  // 25 m3 at 20 and 2 g/m3: 0.5 kg nitrate and 0.05 kg phosphorus.
  EXPECT_FLOAT_EQ(q.well_load_grid(1, 1, 1), 0.5f);
  EXPECT_FLOAT_EQ(q.well_load_grid(1, 1, 2), 0.05f);
  const auto& soil = organic_mineral_mass_module::soil1(1);
  EXPECT_FLOAT_EQ(soil.mn(1).no3, q.well_load_grid(1, 1, 1));  // 1 ha
  EXPECT_FLOAT_EQ(soil.mp(1).lab, q.well_load_grid(1, 1, 2));
}

TEST_F(WalloKarstel, FullWellListAndMissingLayerGiveNothing) {
  WELLIST.MXACT = 1;
  wallo_karstel_avail(1, 1, 10.f, taken, unmet, "hru");
  EXPECT_FLOAT_EQ(taken, 10.f);
  wallo_karstel_avail(2, 1, 10.f, taken, unmet, "hru");
  EXPECT_FLOAT_EQ(taken, 0.f);
  EXPECT_FLOAT_EQ(unmet, 10.f);
  EXPECT_NE(diagnostics().find("KARSTEL well list is full"), std::string::npos);
  qlnk_module::qlnk_control.wallo_pump_layer = 3;
  wallo_karstel_avail(1, 1, 10.f, taken, unmet, "hru");
  EXPECT_FLOAT_EQ(unmet, 10.f);
}

TEST_F(WalloKarstel, TheFirstWellOfADayReplacesYesterdays) {
  wallo_karstel_avail(1, 1, 10.f, taken, unmet, "hru");
  wallo_karstel_avail(2, 1, 10.f, taken, unmet, "hru");
  qlnk_module::qlnk_control.wallo_wells_added = 0;  // the time loop starts a new day
  wallo_karstel_avail(1, 1, 10.f, taken, unmet, "hru");
  EXPECT_EQ(WELLIST.NLINK, 1);
  EXPECT_FLOAT_EQ(taken, 10.f);
}

}  // namespace
