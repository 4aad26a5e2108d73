// Specific yield of a cell by the flow package in use: each package's storage rule for its
// layer kinds, on a grid of two columns of 10 m by one row of 20 m (cell area 200 m2), with
// storage capacities written as the packages' set-ups leave them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "karstel/flow/flow_specific_yield.h"
#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/huf/gwf2huf7.h"

namespace {

namespace flowyield_gb = karstel_grid_block;
namespace flowyield_ut = karstel_unit_table;
using FlowyieldSlot = karstel_unit_table::Slot;

// A grid of NLAY layers, all cells active; the flow package's slot listed (none when `listed` is
// false: a model without a package table).
void flowyield_grid(int nlay, FlowyieldSlot slot, bool listed = true) {
  reset_karstel_modules();
  namespace gb = flowyield_gb;
  gb::NCOL = 2;
  gb::NROW = 1;
  gb::NLAY = nlay;
  gb::DELR.allocate(1, 2, 10.0f);
  gb::DELC.allocate(1, 1, 20.0f);
  gb::IBOUND.allocate(1, 2, 1, 1, 1, nlay, 1);
  if (!listed) return;
  flowyield_ut::IUNIT.allocate(1, flowyield_ut::NIUNIT, 0);
  flowyield_ut::IUNIT(flowyield_ut::slot_number(slot)) = 11;
}

// Capacity array of NCOL x NROW x n with the specific yield (or coefficient) of slice s at every
// cell times the cell area.
void flowyield_capacity(plat::Array3<float>& a, const std::vector<float>& per_slice) {
  a.allocate(1, 2, 1, 1, 1, static_cast<int>(per_slice.size()), 0.0f);
  for (int s = 1; s <= static_cast<int>(per_slice.size()); ++s)
    for (int j = 1; j <= 2; ++j) a(j, 1, s) = per_slice[static_cast<std::size_t>(s - 1)] * 200.0f;
}

// Layer-property package of layers convertible, confined, convertible (ordinals 1, -, 2).
void flowyield_lpf() {
  flowyield_grid(3, FlowyieldSlot::LPF);
  namespace lp = lpf_property_block;
  lp::LAYTYP.allocate(1, 3, 0);
  lp::LAYTYP(1) = 1;
  lp::LAYTYP(3) = 2;
  flowyield_capacity(lp::PRIMARY_STORAGE, {1.0e-3f, 2.0e-3f, 3.0e-3f});
  flowyield_capacity(lp::SECONDARY_STORAGE, {0.15f, 0.25f});
}

// Upstream weighting: layers convertible, confined, confined by THICKSTRT (-1); specific yield
// capacity 0 in the layers that are not convertible.
void flowyield_upw() {
  flowyield_grid(3, FlowyieldSlot::UPW);
  namespace up = upw_property_block;
  up::LAYTYP.allocate(1, 3, 0);
  up::LAYTYP(1) = 1;
  up::LAYTYP(3) = -1;
  flowyield_capacity(up::SY_CAPACITY, {0.18f, 0.0f, 0.0f});
  flowyield_capacity(up::SS_CAPACITY, {1.0e-5f, 1.0e-5f, 1.0e-5f});
}

// Block-centred package of layer types 1, 2, 0, 3: primary coefficients 0.12, 1E-3, 2E-3, 3E-3;
// secondary coefficients of the type 2 and 3 layers 0.2 and 0.3.
void flowyield_bcf() {
  flowyield_grid(4, FlowyieldSlot::BCF6);
  namespace bp = bcf_property_block;
  bp::LAYCON.allocate(1, 4, 0);
  bp::LAYCON(1) = 1;
  bp::LAYCON(2) = 2;
  bp::LAYCON(4) = 3;
  flowyield_capacity(bp::PRIMARY_STORAGE, {0.12f, 1.0e-3f, 2.0e-3f, 3.0e-3f});
  flowyield_capacity(bp::SECONDARY_STORAGE, {0.2f, 0.3f});
}

// Hydrogeologic units over layers convertible, confined, convertible; the units' specific yield
// at the top of both columns 0.22.
void flowyield_huf() {
  flowyield_grid(3, FlowyieldSlot::HUF2);
  namespace hu = huf_unit_properties;
  hu::LTHUF.allocate(1, 3, 0);
  hu::LTHUF(1) = 1;
  hu::LTHUF(3) = 2;
  hu::HUFSYTOP.allocate(1, 2, 1, 1, 0.22f);
}

}  // namespace

TEST(FlowSpecificYield, EachPackagesRuleByLayer) {
  struct Case {
    const char* what;
    std::function<void()> model;
    int layer;
    bool has;
    float sy;
  };
  const Case cases[] = {
      {"LPF convertible layer", flowyield_lpf, 1, true, 0.15f},
      {"LPF confined layer: none", flowyield_lpf, 2, false, 0.0f},
      {"LPF second convertible layer: its own slice", flowyield_lpf, 3, true, 0.25f},
      {"LPF steady-state model: none",
       [] {
         flowyield_lpf();
         lpf_property_block::SECONDARY_STORAGE.allocate(1, 1, 1, 1, 1, 1, 0.0f);
       },
       1, false, 0.0f},
      {"UPW convertible layer", flowyield_upw, 1, true, 0.18f},
      {"UPW confined layer: none", flowyield_upw, 2, false, 0.0f},
      {"UPW confined layer with THICKSTRT: none", flowyield_upw, 3, false, 0.0f},
      {"BCF type 1: the primary coefficient", flowyield_bcf, 1, true, 0.12f},
      {"BCF type 2: the secondary coefficient", flowyield_bcf, 2, true, 0.2f},
      {"BCF type 0: none", flowyield_bcf, 3, false, 0.0f},
      {"BCF type 3: the second secondary slice", flowyield_bcf, 4, true, 0.3f},
      {"HUF uppermost convertible layer", flowyield_huf, 1, true, 0.22f},
      {"HUF confined layer: none", flowyield_huf, 2, false, 0.0f},
      {"HUF convertible layer below an active one: none", flowyield_huf, 3, false, 0.0f},
      {"HUF convertible layer under inactive cells",
       [] {
         flowyield_huf();
         for (int k = 1; k <= 2; ++k) flowyield_gb::IBOUND(2, 1, k) = 0;
       },
       3, true, 0.22f},
      {"no flow package listed: none",
       [] {
         flowyield_lpf();
         flowyield_ut::IUNIT(flowyield_ut::slot_number(FlowyieldSlot::LPF)) = 0;
       },
       1, false, 0.0f},
      {"no package table: the package whose arrays exist",
       [] {
         flowyield_upw();
         flowyield_ut::IUNIT.deallocate();
       },
       1, true, 0.18f},
  };
  for (const Case& c : cases) {
    c.model();
    float sy = -7.0f;
    EXPECT_EQ(flow_cell_specific_yield(2, 1, c.layer, sy), c.has) << c.what;
    EXPECT_FLOAT_EQ(sy, c.has ? c.sy : -7.0f) << c.what;
  }
  reset_karstel_modules();
}

// The layer slices hold specific yield times cell area, column after column; the hydrogeologic
// units keep no slice per layer.
TEST(FlowSpecificYield, LayerSlicesOfCapacity) {
  struct Case {
    const char* what;
    std::function<void()> model;
    int layer;
    float capacity;  // 0: no slice
  };
  const Case cases[] = {
      {"LPF layer 3", flowyield_lpf, 3, 50.0f},  {"LPF layer 2", flowyield_lpf, 2, 0.0f},
      {"UPW layer 1", flowyield_upw, 1, 36.0f},  {"UPW layer 2", flowyield_upw, 2, 0.0f},
      {"BCF layer 1", flowyield_bcf, 1, 24.0f},  {"BCF layer 4", flowyield_bcf, 4, 60.0f},
      {"BCF layer 3", flowyield_bcf, 3, 0.0f},   {"HUF layer 1", flowyield_huf, 1, 0.0f},
      {"beyond the grid", flowyield_bcf, 5, 0.0f},
  };
  for (const Case& c : cases) {
    c.model();
    const float* slice = flow_layer_yield_capacity(c.layer);
    if (c.capacity == 0.0f) {
      EXPECT_EQ(slice, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(slice, nullptr) << c.what;
    EXPECT_FLOAT_EQ(slice[0], c.capacity) << c.what;
    EXPECT_FLOAT_EQ(slice[1], c.capacity) << c.what;
  }
  reset_karstel_modules();
}

// A cell outside the grid, or of no area, has none.
TEST(FlowSpecificYield, CellsOutsideTheGridOrWithoutAreaHaveNone) {
  flowyield_lpf();
  float sy = -7.0f;
  EXPECT_FALSE(flow_cell_specific_yield(3, 1, 1, sy));
  EXPECT_FALSE(flow_cell_specific_yield(1, 2, 1, sy));
  EXPECT_FALSE(flow_cell_specific_yield(1, 1, 0, sy));
  flowyield_gb::DELR(1) = 0.0f;
  EXPECT_FALSE(flow_cell_specific_yield(1, 1, 1, sy));
  EXPECT_EQ(sy, -7.0f);
  EXPECT_TRUE(flow_cell_specific_yield(2, 1, 1, sy));
  EXPECT_FLOAT_EQ(sy, 0.15f);
  reset_karstel_modules();
}
