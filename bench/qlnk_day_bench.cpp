// One coupled day's conversions without the KARSTEL step and without outputs: 10,000 HRUs with 10
// cell links each (recharge, ET demand and groundwater-to-soil transfer), 5,000 river cells on a
// 250 x 200 grid of two layers, the watershed's stresses into KARSTEL and the aquifer's exchanges
// back to the channels.
#include <benchmark/benchmark.h>

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "karstel/boundary/karstel_areal_stress_arrays.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_daily.h"
#include "linkage/qlnk_module.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace gb = karstel_grid_block;
namespace ut = karstel_unit_table;

// Times the two conversions of a coupled day, from the watershed to the groundwater grid and back,
// on state that is built entirely in memory. The set-up fills the grid, the object tables, the
// river list, the links between HRUs and cells, and the soils, in that order, because later parts
// use the counts and object numbers of earlier ones. Two benchmarks share this set-up and the same
// pair of calls; they differ only in the switch for groundwater-to-soil transfer. Nothing in the
// loops solves for new heads or resets the state between iterations.
constexpr int NCOL = 250, NROW = 200, NLAY = 2, NHRU = 10000, LINKS = 10, NRIV = 5000;

void build_day() {
  reset_all_modules();
  // All slots start at 0; only the four set below get a nonzero unit number.
  ut::IUNIT.allocate(1, ut::NIUNIT, 0);
  ut::IUNIT(ut::slot_number(ut::Slot::RIV)) = 30;
  ut::IUNIT(ut::slot_number(ut::Slot::RCH)) = 31;
  ut::IUNIT(ut::slot_number(ut::Slot::EVT)) = 32;
  ut::IUNIT(ut::slot_number(ut::Slot::LPF)) = 33;

  gb::NCOL = NCOL;
  gb::NROW = NROW;
  gb::NLAY = NLAY;
  gb::DELR.allocate(1, NCOL, 100.0f);
  gb::DELC.allocate(1, NROW, 100.0f);
  gb::BOTELEV.allocate(1, NCOL, 1, NROW, 0, NLAY, 0.0f);
  gb::LBOTIDX.allocate(1, NLAY, 0);
  for (int k = 1; k <= NLAY; ++k) gb::LBOTIDX(k) = k;
  // Index 0 is the top of the grid: elevations are 100 at the top, 90 below layer 1 and 80 below
  // layer 2. The heads of 99.5 set next thus lie just under the top.
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j)
      for (int k = 0; k <= NLAY; ++k) gb::BOTELEV(j, i, k) = 100.0f - 10.0f * static_cast<float>(k);
  gb::IBOUND.allocate(1, NCOL, 1, NROW, 1, NLAY, 1);
  gb::HNEW.allocate(1, NCOL, 1, NROW, 1, NLAY, 99.5);
  namespace lp = lpf_property_block;
  lp::LAYTYP.allocate(1, NLAY, 0);
  lp::LAYTYP(1) = 1;
  // The factor 10000 is the area of a 100 x 100 cell, so each cell holds 0.1 x 10000 = 1000. One
  // layer is enough, as only layer 1 has a nonzero LAYTYP.
  lp::SECONDARY_STORAGE.allocate(1, NCOL, 1, NROW, 1, 1, 0.1f * 10000.0f);
  karstel_areal_stress_arrays::RECH.allocate(1, NCOL, 1, NROW, 0.0f);
  karstel_areal_stress_arrays::EVTR.allocate(1, NCOL, 1, NROW, 0.0f);

  auto& oc = object_counts_module::object_counts;
  // Clears old counts first. The total is 10,000 HRUs + 5,000 channels + 5,000 river cells =
  // 20,000 objects, and the counts must be set before the objects are numbered and their tables
  // allocated.
  oc = {};
  oc.hru = NHRU;
  oc.karstel = NRIV;
  oc.chandeg = NRIV;
  oc.objs = NHRU + 2 * NRIV;
  number_objects();
  allocate_object_tables();
  namespace om = objects_module;
  for (int h = 1; h <= NHRU; ++h) {
    auto& o = om::spatial_object(oc.first_hru + h - 1);
    o.itype = om::OBJ_HRU;
    o.num = h;
    o.area_ha = 5.0f;
  }
  namespace vk = vk_channel_module;
  vk::vk_ch.allocate(0, NRIV);
  vk::ch_stor.allocate(0, NRIV);
  vk::ch_gwx_d.allocate(0, NRIV);
  auto& rl = karstel_boundary_lists::RIVLIST;
  rl.NVALS = 7;
  rl.MXACT = rl.MXROWS = NRIV;
  rl.ROWS.allocate(1, 7, 1, NRIV, 0.0f);
  auto& q = qlnk_module::qlnk_control;
  for (int n = 1; n <= NRIV; ++n) {
    auto& ch = om::spatial_object(oc.first_chandeg + n - 1);
    ch.itype = om::OBJ_CHANDEG;
    ch.num = n;
    vk::ch_stor(n).flo = 1000.0f;
    // River cells spread over the grid, every tenth cell.
    const int cell = 10 * (n - 1) + 1;
    auto& o = om::spatial_object(oc.first_karstel + n - 1);
    o.itype = om::OBJ_KARSTEL;
    o.num = n;
    o.props = cell;
    o.src_tot = 1;
    // Each river cell has one outgoing object, the channel with the same n; riv_cell_channel below
    // repeats this pairing and must agree with it.
    o.obj_out.allocate(1, 1, oc.first_chandeg + n - 1);
    // Turns the 1-based cell number into row and column. For n = 26 the cell is 251, giving r =
    // 250 / 250 + 1 = 2 and c = 251 - 250 = 1. The last cell, 49,991, still fits the 50,000 of a
    // layer.
    const int r = (cell - 1) / NCOL + 1, c = cell - (r - 1) * NCOL;
    rl.ROWS(1, n) = 1.0f;
    rl.ROWS(2, n) = static_cast<float>(r);
    rl.ROWS(3, n) = static_cast<float>(c);
    // Columns 4, 5 and 7 keep the zeros of the allocation.
    rl.ROWS(6, n) = 98.0f;
  }
  q.riv_cell_channel.allocate(1, NRIV, 0);
  for (int n = 1; n <= NRIV; ++n) q.riv_cell_channel(n) = n;
  q.riv_cell_length.allocate(1, NRIV, 100.0f);
  q.riv_cell_bed_k.allocate(1, NRIV, 0.1f);
  q.riv_cell_bed_thick.allocate(1, NRIV, 1.0f);

  const int nlink = NHRU * LINKS;
  q.hru_delay_factor.allocate(1, NHRU, 0.3f);
  q.hru_rech_lagged.allocate(1, NHRU, 0.0f);
  q.hru_cell_count.allocate(1, NHRU, LINKS);
  q.hru_cell_first.allocate(1, NHRU, 0);
  q.hru_cell_row.allocate(1, nlink, 0);
  q.hru_cell_col.allocate(1, nlink, 0);
  // An HRU of 5 ha split over 10 links gives 0.5 ha per link, half of a 1 ha cell, which is the
  // area fraction of 0.5 on the next line. Change the areas, LINKS and these fractions together.
  q.hru_cell_hru_frac.allocate(1, nlink, 1.0f / LINKS);
  q.hru_cell_area_frac.allocate(1, nlink, 0.5f);
  q.hru_gwet_demand.allocate(1, NHRU, 0.5f);
  for (int h = 1; h <= NHRU; ++h) {
    // Links of all HRUs lie in one flat 1-based list: HRU 1 owns 1 to 10, HRU 2 owns 11 to 20.
    q.hru_cell_first(h) = (h - 1) * LINKS + 1;
    for (int k = 0; k < LINKS; ++k) {
      // Consecutive HRUs start 5 cells apart but cover 10, so each cell is shared by exactly two
      // HRUs. The modulo wraps the last one: HRU 10,000 starts at 49,995 and ends on cells 0 to 4.
      const int cell = ((h - 1) * 5 + k) % (NCOL * NROW);
      const int l = (h - 1) * LINKS + k + 1;
      q.hru_cell_row(l) = cell / NCOL + 1;
      q.hru_cell_col(l) = cell % NCOL + 1;
    }
  }
  q.gwsoil_switch = 1;
  q.evt_switch = 1;
  qlnk_module::qlnk_day.gwet_demand_supplied = 1;

  hru_module::perc.allocate(1, NHRU, 2.0f);
  hru_module::gwsoilq.allocate(1, NHRU, 0.0f);
  auto& soil = soil_module::soil;
  soil.allocate(0, NHRU);
  for (int h = 1; h <= NHRU; ++h) {
    soil(h).nly = 3;
    soil(h).phys.allocate(1, 3);
    for (int j = 1; j <= 3; ++j) {
      // Here z is the cumulative depth of the layer's bottom, 400, 800 and 1200, consistent with
      // the equal thickness of 400.
      soil(h).phys(j).z = 400.0f * static_cast<float>(j);
      soil(h).phys(j).thick = 400.0f;
    }
  }
}

void BM_QlnkDayConversions(benchmark::State& state) {
  build_day();
  for (auto _ : state) {
    qlnk_plov_to_karstel();
    karstel_to_plov_convert();
    benchmark::DoNotOptimize(qlnk_module::qlnk_control.riv_exchange(1));
  }
}
BENCHMARK(BM_QlnkDayConversions)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The same day with the groundwater-to-soil transfer switched off.
void BM_QlnkDayConversionsNoSoilTransfer(benchmark::State& state) {
  build_day();
  // Must come after build_day, which sets the switch to 1.
  qlnk_module::qlnk_control.gwsoil_switch = 0;
  for (auto _ : state) {
    qlnk_plov_to_karstel();
    karstel_to_plov_convert();
    benchmark::DoNotOptimize(qlnk_module::qlnk_control.riv_exchange(1));
  }
}
BENCHMARK(BM_QlnkDayConversionsNoSoilTransfer)->Unit(benchmark::kMillisecond);

}  // namespace
