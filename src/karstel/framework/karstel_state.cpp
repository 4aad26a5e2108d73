/*
 * Takes one set of value copies of the groundwater model's globals, with the read positions of its
 * input files, and later puts both back so the time loop can run again from the same start. Each
 * copy remembers the address of its live object, so the restore is a plain walk over the list in
 * karstel_state_module. Files return by rewinding and reading forward over what had been read. The
 * save must come before the first run, and a restore without it stops.
 */
#include "karstel/framework/karstel_state.h"

#include <algorithm>
#include <string>
#include <vector>

#include "karstel/boundary/karstel_areal_stress_arrays.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/boundary/res_reservoir_block.h"
#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/karstel_state_module.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/solvers/de47.h"
#include "karstel/solvers/pcg7.h"
#include "karstel/solvers/sip7.h"
#include "kv4n/kv4n_module.h"
#include "platform/fchar.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace {

namespace ks = karstel_state_module;
using enum karstel_unit_table::Slot;

// Stores the address of each argument beside its copy, so pass only objects that outlive the save,
// such as namespace globals; a local would leave a dangling pointer for the restore.
template <class... T>
void keep(T&... state) {
  (ks::karstel_saved.push_back(std::make_shared<ks::KARSTEL_SAVED_COPY<T>>(state)), ...);
}

// The packages whose state between steps the save holds in full: the basic, discretization and
// output-control files, the three flow packages, the list and areal boundary packages, the
// linkage's reservoirs, the barriers, the parameter files and three solvers.
constexpr karstel_unit_table::Slot restorable[] = {BCF6, WEL,  DRN, RIV,  EVT,  GHB,  RCH, SIP, DE4, OC,  PCG,
                                                   FHB,  RES,  CHD, HFB6, LPF,  DIS,  PVAL, ZONE, MULT, ETS, DRT,
                                                   UPW};

// A slot added to the list above also needs its state kept in karstel_state_save, since this
// answer alone lets a re-run go ahead.
bool restorable_slot(int s) {
  for (const auto r : restorable)
    if (karstel_unit_table::slot_number(r) == s) return true;
  return false;
}

// Skips a unit of 0 or below and a unit that is not open, so the restore never tries to rewind
// them.
void keep_read_position(int unit) {
  if (unit > 0 && plat::unit_is_open(unit))
    ks::karstel_read_positions.push_back({unit, plat::unit_line_number(unit)});
}

// Stops before a re-run whose model holds state the save does not.
void stop_on_unrestorable_packages() {
  namespace ut = karstel_unit_table;
  for (int s = ut::IUNIT.lbound(); ut::IUNIT.allocated() && s <= ut::IUNIT.ubound(); ++s) {
    // A unit of 0 or below means the package is not listed. LAK with a unit above 0, for example,
    // is not in the list and stops the re-run.
    if (ut::IUNIT(s) <= 0 || restorable_slot(s)) continue;
    const std::string key(plat::rtrim(ut::CUNIT(s).view()));
    plat::stop("KARSTEL package " + key +
               " keeps state between time steps that a calibration re-run cannot put back; "
               "re-run the coupled project without it");
  }
  if (kv4n_module::kv4n_control.active == 1)
    plat::stop("KV4N transport keeps state between time steps that a calibration re-run cannot put back; "
               "re-run the coupled project without karstel_zt.nam");
}

// Reads and discards the given number of records from the top: with 12, the next read returns
// record 13; with 0, the unit stays at its start.
void read_again(int unit, long records) {
  plat::rewind_unit(unit);
  std::string line;
  for (long r = 0; r < records; ++r) {
    if (plat::read_line(unit, line) != 0)
      plat::stop("KARSTEL input " + plat::unit_file_name(unit) + " could not be read again up to record " +
                 std::to_string(records) + " for a calibration re-run");
  }
}

// Files that array and list inputs read on from their current position (EXTERNAL): back to
// where they stood at the save, so that the re-run's stress periods read their own data again.
// Data files that only receive output are not moved.
void restore_external_inputs() {
  namespace ut = karstel_unit_table;
  // This list is taken as it stands after the run, while the positions date from the save; only
  // units found in both are moved.
  for (int u : ut::EXTERNALTEXTREADS) {
    if (!plat::unit_is_open(u)) continue;
    for (const auto& at : ks::karstel_data_positions)
      if (at.unit == u) read_again(u, at.records);
  }
  for (const auto& [u, read] : ut::EXTERNALBINARYBYTES) {
    if (!plat::unit_is_open(u) || read <= 0) continue;
    const auto saved = ks::karstel_binary_bytes.find(u);
    // A file with no entry at the save was first read during the run, so it goes back to byte 0.
    long long left = saved == ks::karstel_binary_bytes.end() ? 0 : saved->second;
    plat::rewind_unit(u);
    std::vector<unsigned char> scratch(65536);
    while (left > 0) {
      // Reads in blocks of at most 65536 bytes: 150000 saved bytes take two full blocks and one of
      // 18928.
      const std::size_t n = static_cast<std::size_t>(std::min<long long>(left, 65536));
      if (plat::read_bytes(u, scratch.data(), n) != 0)
        plat::stop("KARSTEL input " + plat::unit_file_name(u) + " could not be read again up to byte " +
                   std::to_string(saved->second) + " for a calibration re-run");
      left -= static_cast<long long>(n);
    }
  }
  // The counts must match the rewound files, and are replaced only after the loop, which walks
  // this same map.
  ut::EXTERNALBINARYBYTES = ks::karstel_binary_bytes;
}

}  // namespace

void karstel_state_save() {
  // A second pass would append later copies behind the first ones, and the restore, going in
  // order, would end on the later values.
  if (ks::karstel_state_saved) return;
  {
    using namespace karstel_grid_block;
    // The drawdown reference refers to the starting heads until the first reset gives it storage
    // of its own: the reference is put back with that storage.
    keep(HNEW, HPREV, IBOUND, CONDROW, CONDCOL, CONDVERT, HCOEF, RHSIDE, BUFF, STRT, DDREFSTORE, DDREFHEAD, BOTELEV);
    keep(IHEADPFMT, IHEADUNIT, IDDNPFMT, IDDNUNIT, IBNDUNIT, LABELHEAD, LABELDDN, LABELIBND, IBUDPRT, ICBCFL,
         IHDDOUT, IAUXSAVE, ICBCFORM, IOCPER, IOCSTEP, ICHTOCH, IDDRSTNOW, IDDRSTREQ, DELT, PERTIME, TOTIM,
         HEADSFMT, DDNSFMT, IBNDSFMT, IOFLG);
  }
  {
    using namespace karstel_budget_table;
    keep(NBUDNEXT, MAXBUDTERMS, BUDVAL, BUDNAM);
  }
  {
    using namespace karstel_day_clock;
    // The clock and the input files have to go back together, or the first period would be set up
    // from a later period's records.
    keep(NDAYSPERCALL, KPER, NDAYSINPER, INEWPERIOD, KSTP);
  }
  // Putting the count back lets the re-run list its own first ten unconverged steps in the notes.
  keep(karstel_run_record::NFAILCONV);
  {
    using namespace karstel_boundary_lists;
    keep(RIVLIST, GHBLIST, DRNLIST, WELLIST, CHDLIST, DRTLIST, PHIRAMP, IWELREPORT, IDRTRETURN, NDRTRETURN,
         IDRTNOPRINT, strnet, fhb, hfblist);
  }
  {
    using namespace karstel_areal_stress_arrays;
    keep(RECH, IRCH, NRCHREADS, SURF, EVTR, EXDP, IEVT, NEVTREADS, CELLET, ETSS, ETSR, ETSX, PXDP, PETM, IETS,
         NETSREADS);
  }
  {
    using namespace res_reservoir_block;
    keep(RESLOC, RESLAYER, RESLANDSURF, RESBEDCOND, RESBEDBOT, RESSTAGE, RESPERSTAGE, RESCELL);
  }
  {
    using namespace karstel_parameter_block;
    keep(NEXTINSTNAME, PRMVALUE, PRMACTIVE, PRMLOC);
  }
  {
    using namespace lpf_property_block;
    // The flow packages share names such as PRIMARY_STORAGE and SAVED_GRID, so each namespace is
    // opened in a block of its own. The copies are taken whether or not the package is listed.
    keep(VKA, VKCB, PRIMARY_STORAGE, SECONDARY_STORAGE, HANI, WETDRY, HK, CELL_CONVERSIONS, SAVED_GRID);
  }
  {
    using namespace bcf_property_block;
    keep(HYD_COND_ROWS, PRIMARY_STORAGE, SECONDARY_STORAGE, WETDRY, COND_VERT_WET, STEADY_RUN_FLAG, RECIP_DELT,
         CELL_CONVERSIONS, SAVED_GRID);
  }
  {
    using namespace upw_property_block;
    keep(SAT_FRACTION, SAT_FRACTION_OLD, VKA, VKCB, SS_CAPACITY, SY_CAPACITY, HANI, HK, SAVED_GRID);
  }
  {
    using namespace pcg_solver_data;
    keep(INNER_TOTAL, WORK_VECTOR, PRECONDITIONED_RESIDUAL, SEARCH_DIRECTION, HEAD_AT_START, FACTOR_DIAGONAL,
         DIAGONAL_COPY, FACTOR_RECIPROCAL, MAX_HEAD_CHANGE_CELL, MAX_RESIDUAL_CELL, MAX_HEAD_CHANGE, MAX_RESIDUAL,
         FIRST_INNER_FLAG, SCALED_FLAG, POLYNOMIAL_BOUND, POLY_C1, POLY_C2, POLY_C3, HEAD_CHANGE_CELL,
         RESIDUAL_CELL);
  }
  {
    using namespace sip_solver_data;
    keep(EAST_FACTOR, ROW_FACTOR, LAYER_FACTOR, HEAD_CHANGE, ITERATION_PARAMETERS, MAX_CHANGE, MAX_CHANGE_CELL);
  }
  {
    using namespace de4_solver_data;
    keep(D4LASTBAND, D4LASTNUP, D4LASTNLOW, D4NLOW, D4NEQ, D4NUP, D4BAND, D4LASTDELT, AUPPER, IUPLINK, AL, IEQNUM,
         D4RHS, D4LCHG, D4HCHG, D4ITER);
  }
  // The input files: the basic package's and those of every listed package.
  namespace ut = karstel_unit_table;
  keep_read_position(karstel_grid_block::IUBAS);
  // The listing file is left out because it is being written, and a restore would rewind it.
  // Packages that cannot be restored need no position, as they stop the re-run first.
  for (int s = ut::IUNIT.lbound(); ut::IUNIT.allocated() && s <= ut::IUNIT.ubound(); ++s)
    if (ut::IUNIT(s) != karstel_grid_block::ILISTUNIT && restorable_slot(s)) keep_read_position(ut::IUNIT(s));
  // Which data files the inputs will read on from is not settled yet, so the position of each open
  // one is noted and the restore picks those it needs.
  for (int u : ut::DATAUNITS)
    if (plat::unit_is_open(u)) ks::karstel_data_positions.push_back({u, plat::unit_line_number(u)});
  ks::karstel_binary_bytes = ut::EXTERNALBINARYBYTES;
  ks::karstel_state_saved = true;
}

void karstel_state_restore() {
  if (!ks::karstel_state_saved) plat::stop("calibration re-run without a saved KARSTEL state");
  // Comes before anything is put back, so a refused re-run leaves the live state and the files
  // untouched.
  stop_on_unrestorable_packages();
  // The saved values are assigned, not moved out, so the same save serves any number of re-runs.
  for (const auto& part : ks::karstel_saved) part->restore();
  restore_external_inputs();
  for (const auto& at : ks::karstel_read_positions) read_again(at.unit, at.records);
}
