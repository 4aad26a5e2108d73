// Groundwater into the HRU soils: the volume between the water table and the soil bottom, its
// shares among the soil layers below the water table, the cell's recharge that loses it, and the
// cases that move nothing.
#include <gtest/gtest.h>

#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "karstel/boundary/karstel_areal_stress_arrays.h"
#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_day_support.h"
#include "linkage/qlnk_daily.h"
#include "linkage/qlnk_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"

namespace {

namespace gb = karstel_grid_block;
namespace ut = karstel_unit_table;
namespace lp = lpf_property_block;
using qlnk_day_test::Link;

// Two 100 m cells, two layers of 5 m under a top at 100 m; LPF with a convertible top layer of
// specific yield 0.2. Two HRUs of 1 ha, each with a soil of three layers ending at 300, 600 and
// 1000 mm.
class QlnkGwsoilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qlnk_day_test::reset_world();
    qlnk_day_test::make_grid(2, 1, 2, 100.0f, 100.0f, 5.0f, 80.0);
    qlnk_day_test::make_objects(2, 1.0f, {}, 0);
    ut::IUNIT(ut::slot_number(ut::Slot::LPF)) = 40;
    lp::LAYTYP.allocate(1, 2, 0);
    lp::LAYTYP(1) = 1;
    lp::SECONDARY_STORAGE.allocate(1, 2, 1, 1, 1, 1, 0.2f * 10000.0f);
    auto& soil = soil_module::soil;
    soil.allocate(0, 2);
    for (int h = 1; h <= 2; ++h) {
      soil(h).nly = 3;
      soil(h).phys.allocate(1, 3);
      const float z[3] = {300.0f, 600.0f, 1000.0f};
      for (int j = 1; j <= 3; ++j) {
        soil(h).phys(j).z = z[j - 1];
        soil(h).phys(j).thick = z[j - 1] - (j > 1 ? z[j - 2] : 0.0f);
        soil(h).phys(j).st = 10.0f;
      }
    }
    hru_module::gwsoilq.allocate(1, 2, 0.0f);
    hru_module::perc.allocate(1, 2, 0.0f);
    landscape_output_module::hru_out.allocate(1, 2);
    karstel_areal_stress_arrays::RECH.allocate(1, 2, 1, 1, 0.0f);
    qlnk_module::qlnk_control.gwsoil_switch = 1;
  }
};

TEST_F(QlnkGwsoilTest, WaterTableInSecondSoilLayerFillsTheLayersBelowIt) {
  // The water table 0.51 m deep, inside soil layer 2 (0.3 to 0.6 m): 0.49 m of drainable water
  // over the whole cell, 1e4 x 0.2 x 0.49 = 980 m3; layer 2 gets 0.09 of the 0.49 m of shares,
  // layer 3 its 0.4 m.
  qlnk_day_test::link_hrus(2, {{1, 1, 1, 1.0f, 1.0f}}, 0.0f);
  gb::HNEW(1, 1, 1) = 99.49;
  qlnk_plov_to_karstel();
  const auto& q = qlnk_module::qlnk_control;
  const float U = 10000.0f * 0.2f * (1.0f - 0.51f);
  EXPECT_NEAR(q.gwsoil_grid(1, 1), U, 0.01);
  EXPECT_NEAR(karstel_areal_stress_arrays::RECH(1, 1), -U, 0.01);
  EXPECT_NEAR(q.rech_grid(1, 1), 0.0f, 1e-6);
  const auto& sol = soil_module::soil(1);
  const float T = (0.6f - 0.51f) + 0.4f;
  EXPECT_FLOAT_EQ(sol.phys(1).st, 10.0f);
  EXPECT_NEAR(sol.phys(2).st, 10.0f + U * (0.09f / T) / 10000.0f * 1000.0f, 1e-2);
  EXPECT_NEAR(sol.phys(3).st, 10.0f + U * (0.4f / T) / 10000.0f * 1000.0f, 1e-2);
  EXPECT_NEAR(hru_module::gwsoilq(1), U / 10.0f, 1e-2);
  EXPECT_NEAR(landscape_output_module::hru_out(1).d.wb.gwsoilq, U / 10.0f, 1e-2);
}

TEST_F(QlnkGwsoilTest, TwoHrusOnOneCellEachMoveTheirShare) {
  qlnk_day_test::link_hrus(2, {{1, 2, 1, 1.0f, 0.25f}, {2, 2, 1, 1.0f, 0.5f}}, 0.0f);
  gb::HNEW(2, 1, 1) = 99.6;  // water table 0.4 m deep: 0.6 m to the soil bottom
  qlnk_gwsoil_transfer();
  const float full = 10000.0f * 0.2f * 0.6f;
  EXPECT_NEAR(qlnk_module::qlnk_control.gwsoil_grid(2, 1), 0.75f * full, 0.01);
  EXPECT_NEAR(hru_module::gwsoilq(1), 0.25f * full / 10.0f, 1e-3);
  EXPECT_NEAR(hru_module::gwsoilq(2), 0.5f * full / 10.0f, 1e-3);
}

TEST_F(QlnkGwsoilTest, CasesThatMoveLessOrNothing) {
  struct Case {
    const char* what;
    double head1, head2;
    int nly_deeper;  // 1: the soil reaches 1.5 m, below the model's two layers
    int switch_on, confined, zero_area;
    float moved;
    int thin_layers = 0;  // 1: soil layers 2 and 3 have no thickness
  };
  const Case cases[] = {
      {"water table at the soil bottom", 99.0, 80.0, 0, 1, 0, 0, 0.0f},
      {"transfer switched off", 99.6, 80.0, 0, 0, 0, 0, 0.0f},
      {"no specific yield of layer 1", 99.6, 80.0, 0, 1, 1, 0, 0.0f},
      {"HRU without area", 99.6, 80.0, 0, 1, 0, 1, 0.0f},
      // Layers of 0.5 m; the water table 0.8 m deep inside layer 2, which holds 0.2 m of water:
      // the soil bottom at 1.5 m lies 0.7 m lower, but only the 0.2 m above the layer bottom
      // can move.
      {"capped by the saturated thickness", 99.0, 99.2, 1, 1, 0, 0, 10000.0f * 0.2f * 0.2f},
      // The water table exactly at the bottom of layer 1 (moved to 0.5 m) over layers that have
      // no thickness: no layer takes the water, so none leaves the cell.
      {"no soil layer takes it", 99.5, 80.0, 0, 1, 0, 0, 0.0f, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    qlnk_day_test::link_hrus(2, {{1, 1, 1, 1.0f, 1.0f}}, 0.0f);
    if (c.nly_deeper) qlnk_day_test::make_grid(2, 1, 2, 100.0f, 100.0f, 0.5f, 80.0);
    gb::HNEW(1, 1, 1) = c.head1;
    gb::HNEW(1, 1, 2) = c.head2;
    qlnk_module::qlnk_control.gwsoil_switch = c.switch_on;
    if (c.confined) lp::LAYTYP(1) = 0;
    if (c.zero_area) objects_module::spatial_object(object_counts_module::object_counts.first_hru).area_ha = 0.0f;
    if (c.nly_deeper) {
      soil_module::soil(1).phys(3).z = 1500.0f;
      soil_module::soil(1).phys(3).thick = 900.0f;
    }
    if (c.thin_layers) {
      soil_module::soil(1).phys(1).z = 500.0f;
      for (int j = 2; j <= 3; ++j) soil_module::soil(1).phys(j).thick = 0.0f;
    }
    qlnk_gwsoil_transfer();
    EXPECT_NEAR(qlnk_module::qlnk_control.gwsoil_grid(1, 1), c.moved, 0.01) << c.what;
    EXPECT_NEAR(hru_module::gwsoilq(1), c.moved / 10.0f, 1e-3) << c.what;
    EXPECT_EQ(qlnk_module::qlnk_day.no_specific_yield, c.confined == 1) << c.what;
  }
}

// With the block-centred package an unconfined top layer (type 1) gives its primary storage
// coefficient, the only one it releases from a falling water table; a confined one (type 0)
// gives none.
TEST_F(QlnkGwsoilTest, BlockCentredTopLayerGivesItsSpecificYield) {
  namespace bp = bcf_property_block;
  for (const int laycon : {1, 0}) {
    SetUp();
    ut::IUNIT(ut::slot_number(ut::Slot::LPF)) = 0;
    ut::IUNIT(ut::slot_number(ut::Slot::BCF6)) = 41;
    lp::LAYTYP.deallocate();
    lp::SECONDARY_STORAGE.deallocate();
    bp::LAYCON.allocate(1, 2, 0);
    bp::LAYCON(1) = laycon;
    bp::PRIMARY_STORAGE.allocate(1, 2, 1, 1, 1, 2, 0.2f * 10000.0f);
    qlnk_day_test::link_hrus(2, {{1, 1, 1, 1.0f, 1.0f}}, 0.0f);
    gb::HNEW(1, 1, 1) = 99.6;  // 0.6 m of drainable water down to the soil bottom
    qlnk_gwsoil_transfer();
    const float moved = laycon == 1 ? 10000.0f * 0.2f * 0.6f : 0.0f;
    EXPECT_NEAR(qlnk_module::qlnk_control.gwsoil_grid(1, 1), moved, 0.01) << laycon;
    EXPECT_EQ(qlnk_module::qlnk_day.no_specific_yield, laycon == 0) << laycon;
  }
}

}  // namespace
