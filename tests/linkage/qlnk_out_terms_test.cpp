// The day's linkage terms by hand on a grid of 3 columns, 2 rows and 2 layers of 200 m2 cells
// under a watershed of 1000 m2, so that a depth in mm equals the volume in m3: every term's
// block, its package and switch conditions, the cell each list entry adds to, and the loads.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "karstel/boundary/karstel_areal_stress_arrays.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "linkage/qlnk_out_members.h"
#include "linkage/qlnk_out_steps.h"
#include "linkage/qlnk_out_support.h"
#include "linkage/qlnk_output_files.h"
#include "support/test_folder.h"

namespace {

namespace gb = karstel_grid_block;
namespace bl = karstel_boundary_lists;
using karstel_unit_table::Slot;
using namespace qlnk_module;

// Layer 1 (100 to 90 m): heads inside, below, above and at the bottom, a no-flow and a fixed-head
// cell; layer 2 (90 to 80 m) at 85 m everywhere.
void terms_heads() {
  const double h1[2][3] = {{95.0, 80.0, 120.0}, {95.0, 92.5, 90.0}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) {
      gb::HNEW(j, i, 1) = h1[i - 1][j - 1];
      gb::HNEW(j, i, 2) = 85.0;
    }
  gb::IBOUND(1, 2, 1) = 0;
  gb::IBOUND(2, 2, 1) = -1;
  // Recharge to the highest active cell: the no-flow column passes it to layer 2, the fixed-head
  // column takes none.
  karstel_areal_stress_arrays::NRCHOP = 3;
}

void terms_list(bl::BOUNDARY_LIST& b, int nvals, int nact, const std::vector<std::array<float, 4>>& rows) {
  b.NVALS = nvals;
  b.MXACT = b.MXROWS = static_cast<int>(rows.size()) + 2;
  b.ROWS.allocate(1, nvals, 1, b.MXROWS, 0.0f);
  b.LINKROWS.allocate(1, nvals, 1, b.MXACT, 0.0f);
  b.NACT = nact;
  b.NLINK = static_cast<int>(rows.size()) - nact;
  for (int n = 1; n <= static_cast<int>(rows.size()); ++n) {
    float* r = n <= nact ? &b.ROWS(1, n) : &b.LINKROWS(1, n - nact);
    for (int v = 0; v < 4; ++v) r[v] = rows[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(v)];
  }
}

// Every input of the day's terms, with the packages of `slots` listed.
void terms_day(const std::vector<Slot>& slots, bool kv4n) {
  qlnk_out_test::make_grid(3, 2, 2, slots);
  qlnk_out_test::set_watershed(0.1f, 3);
  qlnk_out_test::set_kv4n(kv4n);
  terms_heads();
  namespace lp = lpf_property_block;
  lp::LAYTYP.allocate(1, 2, 0);
  lp::LAYTYP(1) = 1;
  lp::SECONDARY_STORAGE.allocate(1, 3, 1, 2, 1, 1, 20.0f);  // specific yield 0.1

  namespace bt = karstel_budget_table;
  bt::BUDVAL.allocate(1, 4, 1, 2, 0.0f);
  bt::NBUDNEXT = 3;
  bt::BUDVAL(3, 1) = 2.0f;  // storage: 2 released, 5 taken up
  bt::BUDVAL(4, 1) = 5.0f;
  bt::BUDVAL(3, 2) = 1.5f;  // fixed heads: net 1 in
  bt::BUDVAL(4, 2) = 0.5f;

  auto& q = qlnk_control;
  q.rech_grid.allocate(1, 3, 1, 2, 0.0f);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) q.rech_grid(j, i) = static_cast<float>(j + 3 * (i - 1));
  q.gwsoil_grid.allocate(1, 3, 1, 2, 0.0f);
  q.gwsoil_grid(1, 1) = 0.5f;
  q.evt_switch = 1;
  namespace ar = karstel_areal_stress_arrays;
  ar::CELLET.allocate(1, 3, 1, 2, 1, 2, 0.0f);
  ar::CELLET(1, 1, 1) = -1.0f;
  ar::CELLET(1, 1, 2) = -2.0f;

  // River cells 1 to 3, then the canal cell, on the river list: (layer, row, column, stage).
  terms_list(bl::RIVLIST, 7, 4, {{1, 1, 1, 0}, {1, 2, 3, 0}, {1, 2, 3, 0}, {1, 1, 2, 0}});
  q.riv_exchange.allocate(1, 3, 0.0f);
  q.riv_exchange(1) = -4.0f;
  q.riv_exchange(2) = 0.0f;
  q.riv_exchange(3) = 2.0f;
  q.canal_switch = 1;
  q.canal_cell_count = 1;
  q.canal_exchange.allocate(1, 1, 3.0f);

  // Two wells of the well file, one appended by water allocation.
  terms_list(bl::WELLIST, 5, 2, {{1, 1, 1, -1.0f}, {1, 2, 2, -2.0f}, {1, 1, 3, -0.5f}});
  q.wel_file_well_count = 2;
  q.wallo_well_count = 3;

  // Multi-node wells: well 1 over two nodes with flows -2 and -4, well 2 on one node.
  namespace mw = mnw2_well_data;
  mw::MNWMAX = 2;
  mw::WELLVAR.allocate(1, 30, 1, 2, 0.0);
  mw::NODEVAR.allocate(1, 34, 1, 3, 0.0);
  const double wells[2][4] = {{1.0, 2.0, 1.0, -6.0}, {1.0, 1.0, 3.0, -1.0}};  // active, nodes, first, rate
  for (int w = 1; w <= 2; ++w) {
    mw::WELLVAR(1, w) = wells[w - 1][0];
    mw::WELLVAR(2, w) = wells[w - 1][1];
    mw::WELLVAR(4, w) = wells[w - 1][2];
    mw::WELLVAR(18, w) = wells[w - 1][3];
  }
  const double nodes[3][3] = {{1.0, 2.0, -2.0}, {2.0, 2.0, -4.0}, {2.0, 1.0, 0.0}};  // row, column, flow
  for (int n = 1; n <= 3; ++n) {
    mw::NODEVAR(1, n) = 1.0;
    mw::NODEVAR(2, n) = nodes[n - 1][0];
    mw::NODEVAR(3, n) = nodes[n - 1][1];
    mw::NODEVAR(4, n) = nodes[n - 1][2];
  }

  terms_list(bl::DRNLIST, 6, 1, {{1, 2, 2, 0}});
  q.drain_switch = 1;
  q.drain_count = 1;
  q.drain_flow.allocate(1, 1, -0.8f);
  q.resv_switch = 1;
  q.resv_cell_count = 1;
  q.resv_exchange.allocate(1, 1, 1.25f);
  q.resv_cell_col.allocate(1, 1, 3);
  q.resv_cell_row.allocate(1, 1, 1);

  for (auto* a : {&q.cell_leach_load, &q.gwsoil_load_grid, &q.well_load_grid, &q.riv_load_grid, &q.canal_load_grid,
                  &q.drain_load_grid, &q.resv_load_grid, &q.denit_grid})
    a->allocate(1, 3, 1, 2, 1, 2, 0.0f);
  q.cell_leach_load(1, 1, 1) = 1.0f;
  q.cell_leach_load(1, 1, 2) = 0.1f;
  q.gwsoil_load_grid(1, 1, 1) = 0.2f;
  q.well_load_grid(3, 1, 1) = 0.3f;
  q.well_load_grid(3, 1, 2) = 0.03f;
  q.riv_load_grid(1, 1, 1) = 0.4f;
  q.riv_load_grid(1, 1, 2) = 0.04f;
  q.riv_load_grid(3, 2, 1) = 0.2f;
  q.riv_load_grid(3, 2, 2) = 0.02f;
  q.canal_load_grid(2, 1, 1) = 0.6f;
  q.drain_load_grid(2, 2, 1) = 0.7f;
  q.resv_load_grid(3, 1, 1) = 0.9f;
  q.denit_grid(1, 1, 1) = 0.05f;
  q.denit_grid(2, 2, 2) = 0.05f;

  qlnk_gw_outputs_open();
  if (kv4n) qlnk_transport_outputs_open();
}

const std::vector<Slot> terms_all = {Slot::RCH, Slot::EVT, Slot::RIV, Slot::WEL, Slot::MNW2, Slot::DRN,
                                               Slot::RES, Slot::LPF};

std::vector<float> terms_gw() {
  const auto& d = qlnk_output_sums.gw_day;
  return std::vector<float>(d.begin() + 1, d.end());
}

float terms_flux(int member, int j, int i) {
  const float m = qlnk_output_sums.grid_month.flux[static_cast<std::size_t>(member)](j, i);
  EXPECT_EQ(m, qlnk_output_sums.grid_year.flux[static_cast<std::size_t>(member)](j, i));
  return m;
}

TEST(QlnkOutTerms, EveryTermOfTheDayByHand) {
  test_support::TestFolder dir({}, true);
  terms_day(terms_all, true);
  qlnk_out::day_terms();
  // gwvolume: layer 1 holds 5, 10 (head below the bottom), 10 (above the top), 0 (no flow),
  // 2.5 (fixed head) and 10 (head at the bottom) m of water at specific yield 0.1 on 200 m2;
  // layer 2 is confined and counts none. Recharge counts the 16 m3 that reach the grid, not the
  // 5 m3 on the fixed-head column.
  const std::vector<float> expect = {750.0f, 3.0f,  16.0f, -0.5f,  -3.0f, -4.0f, 2.0f,
                                     1.0f,   -0.5f, -3.0f, -7.0f,  3.0f,  -0.8f, 1.25f};
  const std::vector<float> got = terms_gw();
  ASSERT_EQ(got.size(), expect.size());
  for (std::size_t n = 0; n < expect.size(); ++n) EXPECT_FLOAT_EQ(got[n], expect[n]) << "term " << n + 1;

  // Cells of the flux grids, month and year alike.
  struct Cell {
    int member, j, i;
    float value;
  };
  const Cell cells[] = {
      {FX_RECH, 2, 1, 2.0f},   {FX_SOIL, 1, 1, -0.5f}, {FX_GWET, 1, 1, -3.0f},  {FX_GWSW, 1, 1, -4.0f},
      {FX_GWSW, 3, 2, 2.0f},   {FX_CANL, 2, 1, 3.0f},  {FX_WLWL, 1, 1, -1.0f},  {FX_WLWL, 2, 2, -2.0f},
      {FX_WLAG, 3, 1, -0.5f},  {FX_MNW2, 2, 1, -2.0f}, {FX_MNW2, 2, 2, -4.0f},  {FX_MNW2, 1, 2, -1.0f},
      {FX_DRNG, 2, 2, -0.8f},  {FX_RESV, 3, 1, 1.25f}, {FX_MNW2, 1, 1, 0.0f},   {FX_WLAG, 1, 1, 0.0f},
  };
  for (const auto& c : cells) EXPECT_FLOAT_EQ(terms_flux(c.member, c.j, c.i), c.value) << c.member << " " << c.j << " " << c.i;

  // Loads: the river loads of a cell shared by two river cells count once, on the side of the
  // cell's net exchange; soil and well loads are negated in the balance.
  const auto& n = qlnk_output_sums.no3_day;
  const auto& p = qlnk_output_sums.p_day;
  const float no3[] = {0, 1.0f, -0.2f, 0.4f, 0.2f, -0.3f, 0.6f, 0.7f, 0.9f, -0.1f};
  for (int t = 1; t <= QLNK_NO3_TERMS; ++t) EXPECT_FLOAT_EQ(n[static_cast<std::size_t>(t)], no3[t]) << "no3 " << t;
  const float ph[] = {0, 0.1f, 0.0f, 0.04f, 0.02f, -0.03f, 0.0f, 0.0f, 0.0f};
  for (int t = 1; t <= QLNK_P_TERMS; ++t) EXPECT_FLOAT_EQ(p[static_cast<std::size_t>(t)], ph[t]) << "p " << t;
  const auto& lg = qlnk_output_sums.grid_year.load;
  EXPECT_FLOAT_EQ(lg[LG_SOIL](1, 1, 1), -0.2f);
  EXPECT_FLOAT_EQ(lg[LG_WELL](3, 1, 2), 0.03f);
  EXPECT_FLOAT_EQ(lg[LG_GWSW](3, 2, 1), 0.2f);
  EXPECT_FLOAT_EQ(lg[LG_RESV](3, 1, 1), 0.9f);
}

TEST(QlnkOutTerms, PackagesAndSwitchesThatLeaveTermsAtZero) {
  struct Case {
    std::string name;
    std::vector<Slot> slots;
    bool kv4n;
    std::function<void()> change;
    std::vector<std::pair<int, float>> gw;    // terms to check
    std::vector<std::pair<int, float>> no3;   // loads to check
  };
  const std::vector<Case> cases = {
      // KV4N off: no load term and the water terms unchanged.
      {"kv4n off", terms_all, false, [] {}, {{GW_RECH, 16.0f}, {GW_SW, -4.0f}, {GW_DRNG, -0.8f}},
       {{LD_RECH, 0.0f}, {LD_GWSW, 0.0f}, {LD_RCTN, 0.0f}}},
      // Drains and canals without their package: no water term, the loads still summed.
      {"no DRN or RIV", {Slot::RCH, Slot::LPF}, true, [] {},
       {{GW_DRNG, 0.0f}, {GW_CANL, 0.0f}, {GW_SW, 0.0f}, {GW_SWGW, 0.0f}, {GW_RECH, 16.0f}},
       {{LD_DRNG, 0.7f}, {LD_CANL, 0.6f}, {LD_GWSW, 0.0f}}},
      // Linked reservoirs leave the reservoir slot empty (the name file may not list a reservoir
      // file beside them); their exchange still counts, water and load. No RCH: no recharge.
      {"linked reservoirs, no RES file", {Slot::LPF}, true, [] {},
       {{GW_RESV, 1.25f}, {GW_RECH, 0.0f}, {GW_SOIL, 0.0f}}, {{LD_RESV, 0.9f}, {LD_RECH, 0.0f}}},
      // Switches off: no canal, drain or reservoir term, water or load.
      {"switches off", terms_all, true,
       [] {
         qlnk_control.canal_switch = 0;
         qlnk_control.drain_switch = 0;
         qlnk_control.resv_switch = 0;
       },
       {{GW_CANL, 0.0f}, {GW_DRNG, 0.0f}, {GW_RESV, 0.0f}}, {{LD_CANL, 0.0f}, {LD_DRNG, 0.0f}, {LD_RESV, 0.0f}}},
      // EVT listed but not linked, and no allocation wells today.
      {"no ET link, no allocation wells", terms_all, true,
       [] {
         qlnk_control.evt_switch = 0;
         qlnk_control.wallo_well_count = qlnk_control.wel_file_well_count;
       },
       {{GW_ET, 0.0f}, {GW_WLAG, 0.0f}, {GW_WLWL, -3.0f}}, {}},
      // Every river cell discharging: all river loads in the discharge term.
      {"all river cells discharge", terms_all, true,
       [] {
         qlnk_control.riv_exchange(2) = -1.0f;
         qlnk_control.riv_exchange(3) = -0.5f;
       },
       {{GW_SWGW, 0.0f}, {GW_SW, -5.5f}}, {{LD_GWSW, 0.6f}, {LD_SWGW, 0.0f}}},
  };
  for (const auto& c : cases) {
    test_support::TestFolder dir({}, true);
    terms_day(c.slots, c.kv4n);
    c.change();
    qlnk_out::day_terms();
    for (const auto& [t, v] : c.gw) EXPECT_FLOAT_EQ(qlnk_output_sums.gw_day[static_cast<std::size_t>(t)], v) << c.name << " term " << t;
    for (const auto& [t, v] : c.no3) EXPECT_FLOAT_EQ(qlnk_output_sums.no3_day[static_cast<std::size_t>(t)], v) << c.name << " load " << t;
  }
}

// The linkage's reservoir cells run the reservoir package without a slot of their own: the
// exchange KARSTEL received enters the balance and the reservoir grids at the reservoir's cell.
TEST(QlnkOutTerms, LinkedReservoirsCountWithoutAReservoirFile) {
  test_support::TestFolder dir({}, true);
  terms_day({Slot::RCH, Slot::RIV, Slot::LPF}, false);
  ASSERT_EQ(karstel_unit_table::unit(Slot::RES), 0);
  qlnk_out::day_terms();
  EXPECT_FLOAT_EQ(qlnk_output_sums.gw_day[GW_RESV], 1.25f);
  EXPECT_FLOAT_EQ(terms_flux(FX_RESV, 3, 1), 1.25f);
  EXPECT_TRUE(qlnk_out::slot_listed(Slot::RES));
  qlnk_control.resv_switch = 0;
  EXPECT_FALSE(qlnk_out::slot_listed(Slot::RES));
}

TEST(QlnkOutTerms, SpecificYieldOfEachFlowPackage) {
  struct Case {
    std::string name;
    Slot flow;
    std::function<void()> arrays;
    float gwvolume;
  };
  const std::vector<Case> cases = {
      // Layer-property flow with the second layer convertible too: its own slice, 5 m x 0.2 x 200.
      {"LPF, both layers convertible", Slot::LPF,
       [] {
         namespace lp = lpf_property_block;
         lp::LAYTYP(2) = 2;
         lp::SECONDARY_STORAGE.allocate(1, 3, 1, 2, 1, 2, 20.0f);
         for (int i = 1; i <= 2; ++i)
           for (int j = 1; j <= 3; ++j) lp::SECONDARY_STORAGE(j, i, 2) = 40.0f;
       },
       750.0f + 6 * 200.0f},
      // A steady-state model: the storage array has one element, no layer has a specific yield.
      {"LPF steady", Slot::LPF, [] { lpf_property_block::SECONDARY_STORAGE.allocate(1, 1, 1, 1, 1, 1, 20.0f); }, 0.0f},
      // Upstream weighting: layer k's own capacity, none in a layer that is not convertible.
      {"UPW", Slot::UPW,
       [] {
         namespace up = upw_property_block;
         up::LAYTYP.allocate(1, 2, 0);
         up::LAYTYP(1) = 1;
         up::SY_CAPACITY.allocate(1, 3, 1, 2, 1, 2, 20.0f);
       },
       750.0f},
      // Block-centred flow: type 1 takes its primary coefficient, type 3 its secondary slice.
      {"BCF", Slot::BCF6,
       [] {
         namespace bp = bcf_property_block;
         bp::LAYCON.allocate(1, 2, 0);
         bp::LAYCON(1) = 1;
         bp::LAYCON(2) = 3;
         bp::PRIMARY_STORAGE.allocate(1, 3, 1, 2, 1, 2, 20.0f);
         bp::SECONDARY_STORAGE.allocate(1, 3, 1, 2, 1, 1, 40.0f);
       },
       750.0f + 6 * 200.0f},
      // Hydrogeologic-unit flow keeps no specific-yield array: no water counted.
      {"HUF", Slot::HUF2, [] {}, 0.0f},
  };
  for (const auto& c : cases) {
    test_support::TestFolder dir({}, true);
    terms_day({c.flow}, false);
    c.arrays();
    qlnk_gw_outputs_open();  // settles the source again with the package's arrays in place
    qlnk_out::day_terms();
    EXPECT_FLOAT_EQ(qlnk_output_sums.gw_day[GW_VOLUME], c.gwvolume) << c.name;
  }
}

}  // namespace
