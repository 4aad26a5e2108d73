/*
 * Creates the linkage output files, writes their titles, legends and column headers, and allocates
 * the zeroed month and year grids that the daily writer adds to. qlnk_gw_outputs_open handles
 * water and qlnk_transport_outputs_open nutrients. Both take their array extents from the KARSTEL
 * grid block, so KARSTEL's own set-up has to run first, as it does in qlnk_initialize. The grids
 * and the chosen yield source live in the shared qlnk_output_sums.
 */
#include "linkage/qlnk_output_files.h"

#include <string>
#include <vector>

#include "control/object_counts_module.h"
#include "karstel/flow/flow_specific_yield.h"
#include "karstel/framework/karstel_grid_block.h"
#include "linkage/qlnk_out_members.h"
#include "linkage/qlnk_out_steps.h"
#include "linkage/qlnk_output_module.h"
#include "platform/fchar.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
using qlnk_module::qlnk_output_sums;
using Names = std::vector<plat::Chr<13>>;

// Both tables share the index p (0 to 3), which is also added to a base unit number, so the order
// here, the file names and the units must stay in step.
const char* const period_words[4] = {"Daily", "Monthly", "Yearly", "Average Annual"};
const char* const period_tags[4] = {"dy", "mo", "yr", "aa"};

// A non-zero result from open_unit ends the run, so the heading lines that follow can count on an
// open unit.
void open_output(int unit, const std::string& name) {
  if (plat::open_unit(unit, name, plat::output_options()) != 0)
    plat::stop("cannot create the linkage output file " + name);
}

void free_line(int unit, std::string_view text) { plat::wlist(unit, text); }
void empty_line(int unit) { plat::wlist(unit); }

// tot_area is in hectares and 1 ha is 10000 m2: 250 ha prints as 2500000.
void area_line(int unit) {
  const float area = object_counts_module::tot_area * 10000.0f;
  plat::wlist(unit, "watershed area (m2):", area);
}

// Column header: four blanks, names 1 to 3 in 8 characters, name 4 in 4, name 5 right-justified
// in 16, name 6 in 19, the others in their full 13.
void column_header(int unit, const Names& names) {
  // The first six fields take six names and the repeat count covers the rest: 18 groundwater names
  // give 12a13, 12 phosphorus names 6a13. The subtraction is unsigned, so a list needs more than
  // six names.
  const std::string fmt = "(4x,3a8,a4,a16,a19," + std::to_string(names.size() - 6) + "a13)";
  plat::FmtWriter w(unit, fmt);
  for (const auto& n : names) w << n;
}

Names names_of(std::initializer_list<const char*> list) {
  Names out;
  for (const char* s : list) out.emplace_back(s);
  return out;
}

// p = 2 opens unit base + 2 as "qlnk_out_qk_balance_yr". The daily file (p = 0) has a second role:
// qlnk_output_write returns at once while its unit is closed.
void gw_balance_file(int p) {
  const int unit = plat::QLNK_GW_BALANCE_BASE + p;
  open_output(unit, std::string("qlnk_out_qk_balance_") + period_tags[p]);
  free_line(unit, std::string(period_words[p]) + " Groundwater Balance (mm)");
  free_line(unit, "Note: gwvolume values are approximate");
  empty_line(unit);
  area_line(unit);
  empty_line(unit);
  free_line(unit, "gwvolume:    mm  total groundwater volume");
  free_line(unit, "gwchange:    mm  groundwater volume change");
  free_line(unit, "rech:        mm  recharge to water table");
  free_line(unit, "soil:        mm  transfer to soil profile");
  free_line(unit, "gwet:        mm  groundwater ET");
  free_line(unit, "gwsw:        mm  groundwater --> streams");
  free_line(unit, "swgw:        mm  streams --> groundwater");
  free_line(unit, "bndr:        mm  constant head boundary");
  free_line(unit, "wlag:        mm  wells from water allocation");
  free_line(unit, "wlwl:        mm  other wells from well package");
  free_line(unit, "mnw2:        mm  groundwater pumping");
  free_line(unit, p == 0 ? "canl:        mm  canal exhange" : "canl:        mm  canal exchange");
  free_line(unit, "drng:        mm  groundwater --> drains");
  free_line(unit, "resv:        mm  reservoir exchange");
  empty_line(unit);
  // Four date columns, then the 14 terms in the order of QlnkGwTerm; a term added or moved there
  // has to be added or moved here too.
  column_header(unit, names_of({"jday", "mon", "day", "yr", "gwvolume", "gwchange", "rech", "soil", "gwet", "gwsw",
                                "swgw", "bndr", "wlag", "wlwl", "mnw2", "canl", "drng", "resv"}));
}

// One layout serves both nutrients; no3 selects the unit base, the file suffix, the title and the
// extra denitrification term.
void nutrient_balance_file(bool no3, int p) {
  const int unit = (no3 ? plat::QLNK_NO3_BALANCE_BASE : plat::QLNK_P_BALANCE_BASE) + p;
  open_output(unit, std::string("qlnk_out_zt_balance_") + period_tags[p] + (no3 ? "_no3" : "_p"));
  free_line(unit, std::string(period_words[p]) + (no3 ? " NO3-N Loads (kg)" : " P Loads (kg)"));
  empty_line(unit);
  area_line(unit);
  empty_line(unit);
  free_line(unit, "rech:          kg  recharge to water table");
  free_line(unit, "soil:          kg  transfer to soil profile");
  free_line(unit, "gwsw:          kg  groundwater --> streams");
  free_line(unit, "swgw:          kg  streams --> groundwater");
  free_line(unit, "well:          kg  groundwater pumping");
  free_line(unit, "canl:          kg  canal exhange");
  free_line(unit, "drng:          kg  groundwater --> drains");
  free_line(unit, "resv:          kg  reservoir exchange");
  if (no3) free_line(unit, "rctn:          kg  denitrification");
  empty_line(unit);
  Names names = names_of({"jday", "mon", "day", "yr", "rech", "soil", "gwsw", "swgw", "well", "canl", "drng", "resv"});
  // rctn goes last, matching LD_RCTN, so the eight terms before it keep the same columns in both
  // nutrients' files.
  if (no3) names.emplace_back("rctn");
  column_header(unit, names);
}

// A grid file: title, units, the two sign lines of an exchange family, an empty line.
void grid_file(int unit, const std::string& name, const std::string& title, const char* units,
               const char* sign_body) {
  open_output(unit, name);
  free_line(unit, title);
  free_line(unit, units);
  // Heads and concentrations pass a null sign_body, as they have no direction of exchange to
  // explain.
  if (sign_body != nullptr) {
    free_line(unit, std::string("Positive: ") + sign_body + " seepage to aquifer");
    free_line(unit, std::string("Negative: groundwater discharge to ") + sign_body);
  }
  empty_line(unit);
}

// Opens the monthly and the yearly file of one member. The yearly unit lies QLNK_YEARLY_OFFSET
// above the monthly one, so that offset must exceed the span of monthly units in use.
void member_files(const qlnk_out::GridMember& m, int mo_unit, const char* group) {
  for (int yearly = 0; yearly <= 1; ++yearly) {
    const int unit = mo_unit + yearly * plat::QLNK_YEARLY_OFFSET;
    const std::string name = std::string("qlnk_out_") + group + "_" + m.term + (yearly ? "_yr" : "_mo");
    grid_file(unit, name, std::string(yearly ? "Yearly" : "Monthly") + " Averaged " + m.title, m.units, m.sign_body);
  }
}

// A negative dimension becomes 0, which gives the empty index range 1 to 0.
int extent(int n) { return n > 0 ? n : 0; }

// The specific yield of the groundwater volume: the storage arrays of the flow package the grid
// runs, where they hold a specific yield; layers without one (confined layers, steady-state
// models, the hydrogeologic-unit package) count no water, and set-up warns of them.
void settle_yield_source() {
  auto& s = qlnk_output_sums;
  using qlnk_module::QlnkYieldSource;
  using karstel_unit_table::Slot;
  // The first listed package wins, in the order LPF, UPW, BCF6.
  if (qlnk_out::slot_listed(Slot::LPF)) {
    s.yield_source = QlnkYieldSource::lpf;
  } else if (qlnk_out::slot_listed(Slot::UPW)) {
    s.yield_source = QlnkYieldSource::upw;
  } else if (qlnk_out::slot_listed(Slot::BCF6)) {
    s.yield_source = QlnkYieldSource::bcf;
  } else {
    s.yield_source = QlnkYieldSource::none;
  }
  // Counting has to follow the choice above, because layer_yield_capacity reads yield_source. With
  // the source none every layer counts as without: a three-layer grid reports 3 of 3.
  int without = 0;
  for (int k = 1; k <= gb::NLAY; ++k)
    if (qlnk_out::layer_yield_capacity(k) == nullptr) ++without;
  if (without > 0) {
    const std::string msg = "qlnk: the groundwater volume counts no water in " + std::to_string(without) + " of " +
                            std::to_string(gb::NLAY) +
                            " layers: they have no specific yield (confined or steady-state layers, or a flow "
                            "package without one)";
    plat::note(plat::NoteEffect::informs, msg);
    if (plat::unit_is_open(plat::QLNK_LOG_UNIT)) plat::wlist(plat::QLNK_LOG_UNIT, "     " + msg);
  }
}

}  // namespace

namespace qlnk_out {

// Returns null for a layer without a specific yield, and for every layer until settle_yield_source
// has chosen a package, so callers must test the result.
const float* layer_yield_capacity(int k) {
  // The flow package's own rule: a convertible layer of the layer-property or upstream-weighting
  // package, a block-centred layer of type 1 (primary coefficient), 2 or 3 (secondary).
  if (qlnk_output_sums.yield_source == qlnk_module::QlnkYieldSource::none) return nullptr;
  return flow_layer_yield_capacity(k);
}

}  // namespace qlnk_out

void qlnk_gw_outputs_open() {
  for (int p = 0; p < 4; ++p) gw_balance_file(p);
  grid_file(plat::QLNK_HEAD_MO_UNIT, "qlnk_out_qk_gwhead_mo", "Monthly Averaged Head Values for KARSTEL",
            "Units: meter", nullptr);
  grid_file(plat::QLNK_HEAD_YR_UNIT, "qlnk_out_qk_gwhead_yr", "Yearly Averaged Head Values (m) - KARSTEL",
            "Units: meter", nullptr);
  for (int m = 1; m <= qlnk_module::QLNK_FLUX_GRIDS; ++m)
    member_files(qlnk_out::flux_members[m], plat::QLNK_FLUX_MO_BASE + m - 1, "qk");

  // Read once here, after KARSTEL's set-up has filled the grid block.
  const int nc = extent(gb::NCOL), nr = extent(gb::NROW), nl = extent(gb::NLAY);
  for (auto* g : {&qlnk_output_sums.grid_month, &qlnk_output_sums.grid_year}) {
    g->head.allocate(1, nc, 1, nr, 1, nl, 0.0f);
    // Days are counted per cell, not per period, because a cell is left out on days it is no-flow:
    // one active for 20 days of a month has 20 days in its sum.
    g->head_days.allocate(1, nc, 1, nr, 1, nl, 0);
    for (int m = 1; m <= qlnk_module::QLNK_FLUX_GRIDS; ++m) g->flux[static_cast<std::size_t>(m)].allocate(1, nc, 1, nr, 0.0f);
  }
  settle_yield_source();
}

// qlnk_initialize calls this only when karstel_zt.nam exists, and after kv4n_initialize.
void qlnk_transport_outputs_open() {
  for (int p = 0; p < 4; ++p) nutrient_balance_file(true, p);
  for (int p = 0; p < 4; ++p) nutrient_balance_file(false, p);
  grid_file(plat::QLNK_CONC_MO_UNIT, "qlnk_out_zt_conc_mo", "Monthly Averaged Concentration", "Units: g/m3 = mg/L",
            nullptr);
  grid_file(plat::QLNK_CONC_YR_UNIT, "qlnk_out_zt_conc_yr", "Yearly Averaged Concentration", "Units: g/m3 = mg/L",
            nullptr);
  for (int m = 1; m <= qlnk_module::QLNK_LOAD_GRIDS; ++m)
    member_files(qlnk_out::load_members[m], plat::QLNK_LOAD_MO_BASE + m - 1, "zt");

  const int nc = extent(gb::NCOL), nr = extent(gb::NROW), nl = extent(gb::NLAY);
  for (auto* g : {&qlnk_output_sums.grid_month, &qlnk_output_sums.grid_year}) {
    for (int s = 1; s <= 2; ++s) g->conc[static_cast<std::size_t>(s)].allocate(1, nc, 1, nr, 1, nl, 0.0f);
    // One day count serves both species, since being no-flow belongs to the cell and not to the
    // solute.
    g->conc_days.allocate(1, nc, 1, nr, 1, nl, 0);
    // The third index of a load grid is the species (1 to 2), not the layer.
    for (int m = 1; m <= qlnk_module::QLNK_LOAD_GRIDS; ++m)
      g->load[static_cast<std::size_t>(m)].allocate(1, nc, 1, nr, 1, 2, 0.0f);
  }
}

// Assigning {} clears the balance sums together with their day counts. The grids go through
// zero_grids instead, because they must stay allocated for the next run, and yield_source keeps
// its settled value.
void qlnk_output_sums_zero() {
  auto& s = qlnk_output_sums;
  s.gw_day = {};
  s.no3_day = {};
  s.p_day = {};
  s.month = {};
  s.year = {};
  s.run = {};
  for (auto* g : {&s.grid_month, &s.grid_year}) qlnk_out::zero_grids(*g);
}
