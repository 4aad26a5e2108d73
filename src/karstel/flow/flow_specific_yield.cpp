// Specific yield of a cell by the storage rule of the flow package in use.
#include "karstel/flow/flow_specific_yield.h"

#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/huf/gwf2huf7.h"

namespace {

namespace gb = karstel_grid_block;

// Slice n of a storage array that spans the whole grid; null otherwise (a steady-state model's
// single element, a slice the package never filled).
const float* grid_slice(const plat::Array3<float>& a, int n) {
  if (n < 1 || !a.allocated() || a.lbound(1) != 1 || a.lbound(2) != 1 || a.extent(1) != gb::NCOL ||
      a.extent(2) != gb::NROW || n < a.lbound(3) || n > a.ubound(3))
    return nullptr;
  return &a(1, 1, n);
}

int listed(karstel_unit_table::Slot s) {
  namespace ut = karstel_unit_table;
  return ut::IUNIT.allocated() && ut::IUNIT.in_bounds(ut::slot_number(s)) ? ut::unit(s) : 0;
}

}  // namespace

FlowYieldPackage flow_yield_package() {
  namespace ut = karstel_unit_table;
  using enum ut::Slot;
  if (listed(LPF) > 0) return FlowYieldPackage::lpf;
  if (listed(BCF6) > 0) return FlowYieldPackage::bcf;
  if (listed(UPW) > 0) return FlowYieldPackage::upw;
  if (listed(HUF2) > 0) return FlowYieldPackage::huf;
  if (ut::IUNIT.allocated()) return FlowYieldPackage::none;
  // No package table: each package's own storage arrays exist only while it runs (the
  // upstream-weighting layer types alone are kept for every model, so its yield array decides).
  if (lpf_property_block::LAYTYP.allocated()) return FlowYieldPackage::lpf;
  if (bcf_property_block::LAYCON.allocated()) return FlowYieldPackage::bcf;
  if (upw_property_block::SY_CAPACITY.allocated()) return FlowYieldPackage::upw;
  if (huf_unit_properties::HUFSYTOP.allocated()) return FlowYieldPackage::huf;
  return FlowYieldPackage::none;
}

const float* flow_layer_yield_capacity(int k) {
  switch (flow_yield_package()) {
    case FlowYieldPackage::lpf: {
      // A convertible layer keeps its specific yield in the slice of its ordinal.
      namespace lp = lpf_property_block;
      if (!lp::LAYTYP.in_bounds(k) || lp::LAYTYP(k) < 1) return nullptr;
      return grid_slice(lp::SECONDARY_STORAGE, lp::LAYTYP(k));
    }
    case FlowYieldPackage::upw: {
      // Slice k of layer k; layers that are not convertible release no specific yield.
      namespace up = upw_property_block;
      if (!up::LAYTYP.in_bounds(k) || up::LAYTYP(k) < 1) return nullptr;
      return grid_slice(up::SY_CAPACITY, k);
    }
    case FlowYieldPackage::bcf: {
      namespace bp = bcf_property_block;
      if (!bp::LAYCON.in_bounds(k)) return nullptr;
      const int t = bp::LAYCON(k);
      // An unconfined layer (type 1) stores by its primary coefficient alone: that is what a
      // falling water table releases.
      if (t == 1) return grid_slice(bp::PRIMARY_STORAGE, k);
      if (t == 2 || t == 3) {
        // The secondary coefficient, one slice per layer of type 2 or 3 in layer order.
        int n = 0;
        for (int l = 1; l <= k; ++l)
          if (bp::LAYCON(l) == 2 || bp::LAYCON(l) == 3) ++n;
        return grid_slice(bp::SECONDARY_STORAGE, n);
      }
      return nullptr;
    }
    case FlowYieldPackage::huf:
    case FlowYieldPackage::none:
      break;
  }
  return nullptr;
}

bool flow_cell_specific_yield(int j, int i, int k, float& sy) {
  if (j < 1 || j > gb::NCOL || i < 1 || i > gb::NROW || k < 1 || k > gb::NLAY) return false;
  if (flow_yield_package() == FlowYieldPackage::huf) {
    namespace hu = huf_unit_properties;
    const auto& top = hu::HUFSYTOP;
    if (!top.allocated() || j > top.ubound(1) || i > top.ubound(2) || top.lbound(1) != 1 || top.lbound(2) != 1 ||
        !hu::LTHUF.in_bounds(k) || hu::LTHUF(k) == 0)
      return false;
    // The units' specific yield belongs to the uppermost active layer of the column.
    if (gb::IBOUND.allocated() && k <= gb::IBOUND.ubound(3))
      for (int l = 1; l < k; ++l)
        if (gb::IBOUND(j, i, l) != 0) return false;
    sy = top(j, i);
    return true;
  }
  const float* cap = flow_layer_yield_capacity(k);
  if (cap == nullptr) return false;
  if (!gb::DELR.in_bounds(j) || !gb::DELC.in_bounds(i)) return false;
  const float area = gb::DELR(j) * gb::DELC(i);
  if (!(area > 0.0f)) return false;
  sy = cap[static_cast<long long>(i - 1) * gb::NCOL + (j - 1)] / area;
  return true;
}
