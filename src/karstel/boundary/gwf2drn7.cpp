// Drain package. A drain removes C (h - E) from its cell while the head h stands above its
// elevation E, and nothing otherwise.
#include "karstel/boundary/gwf2drn7.h"

#include "karstel/boundary/boundary_frame.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "kv4n/kv4n_module.h"
#include "platform/format.h"

namespace gb = karstel_grid_block;
using karstel_boundary_lists::DRNLIST;

namespace {

// Holds the drains in DRNLIST, whose rows begin with layer, row, column, elevation and
// conductance. GWF2DRN7AR sizes the list and GWF2DRN7RP fills it for a stress period and tests the
// elevations. GWF2DRN7FORMULATE then adds the drains to the flow equations through HCOEF and
// RHSIDE, and GWF2DRN7BUDGET recomputes the same flows from HNEW under the same condition. Drains
// added by drn_add_linked_drain go into the same DRNLIST, under a count of their own, so they need
// the list to be sized first.
const boundary_frame::ListTexts TEXTS = {"DRN", "DRN", "AUXILIARY DRAIN VARIABLE: ",
                                         "LISTS OF DRAIN CELLS WILL NOT BE PRINTED", 20, 1, 5, 5,
                                         "DRAIN NO.  LAYER   ROW   COL     DRAIN EL.  STRESS FACTOR",
                                         "DRAIN NO.  LAYER   ROW   COL     DRAIN EL.  CONDUCTANCE"};

const plat::Chr<16> TERM("          DRAINS");

}  // namespace

void SGWF2DRN7SAVEPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "DRN"); }
void SGWF2DRN7SETPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "DRN"); }

void GWF2DRN7AR(int IN, int IGRID) {
  boundary_frame::check_grid(IGRID, "DRN");
  const int IOUT = gb::ILISTUNIT;
  auto& b = DRNLIST;
  b = {};
  plat::wfmt(IOUT, "(1X,/1X,'DRN -- DRAIN PACKAGE, VERSION 7, 5/2/2005',' INPUT READ FROM UNIT ',I4)", IN);
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int mxpd = 0;
  UPARLSTHDR(IN, IOUT, line, b.NPAR, mxpd);
  int v[2] = {0, 0};
  const int icol = boundary_frame::read_header_integers(line, gb::IFREEFMT, 2, v, IN, IOUT);
  const int mxactd = v[0];
  // The sign of ICB selects the output of cell flows: negative prints them, positive names the
  // unit they are saved on, and zero gives neither message below.
  b.ICB = v[1];
  check_signed_code(IN, b.ICB, "CELL-BY-CELL UNIT");
  plat::wfmt(IOUT, "(1X,'MAXIMUM OF ',I6,' ACTIVE DRAINS AT ONE TIME')", mxactd);
  if (b.ICB < 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE PRINTED WHEN ICBCFL NOT 0')");
  if (b.ICB > 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT ',I4)", b.ICB);
  boundary_frame::scan_list_options(line, icol, b, TEXTS, IN, IOUT);
  // One value more than the five that the flow computation reads, plus the auxiliary values: two
  // auxiliary variables make 8 values a row.
  b.NVALS = 6 + b.NAUX;
  // A negative MXACTD counts as 0 for the sizes, so that the parameters' rows lie in the list.
  boundary_frame::size_list(b, mxactd, mxpd, IN);
  // Passes the list's capacity on to the kv4n module. It has to follow size_list, because the list
  // was reset at the top of this routine.
  kv4n_module::kv4n_control.max_drain_sources = b.MXACT;
  plat::wfmt(IOUT, "(1X,//1X,I5,' Drain parameters')", b.NPAR);
  boundary_frame::define_list_parameters(b, TEXTS, IN, IOUT);
  SGWF2DRN7SAVEPTRS(IGRID);
}

void GWF2DRN7RP(int IN, int IGRID) {
  SGWF2DRN7SETPTRS(IGRID);
  const int IOUT = gb::ILISTUNIT;
  auto& b = DRNLIST;
  boundary_frame::read_period_list(
      b, TEXTS,
      {"REUSING NON-PARAMETER DRAINS FROM LAST STRESS PERIOD",
       "(1X,/1X,'THE NUMBER OF ACTIVE DRAINS (',I6,') IS GREATER THAN MXACTD(',I6,')')"},
      IN, IOUT);
  plat::wfmt(IOUT, "(1X,/1X,I6,' DRAINS')", b.NACT);
  // A drain elevation below the bottom of an active cell stops the run.
  for (int l = 1; l <= b.NACT; ++l) {
    const int k = static_cast<int>(b.ROWS(1, l)), i = static_cast<int>(b.ROWS(2, l)), j = static_cast<int>(b.ROWS(3, l));
    // Cells with IBOUND of zero or below are passed over, as they are when the drain terms are
    // formed.
    if (gb::IBOUND(j, i, k) <= 0) continue;
    // An elevation equal to the cell bottom is accepted: with the bottom at 10.0, a drain at 10.0
    // passes and one at 9.5 stops the run.
    if (boundary_frame::cell_bottom(j, i, k) > b.ROWS(4, l)) {
      plat::wfmt(IOUT, "('DRAIN SET TO BELOW CELL BOTTOM. MODEL STOPPING. ','CELL WITH ERROR (IC,IR,IL): ',3I5)", j, i, k);
      USTOPMSG(" ");
    }
  }
  // Comes after the read, which sets the number of the file's drains in force and so the room left
  // for linked ones.
  boundary_frame::check_linked_capacity(b, "DRN", IOUT);
}

void GWF2DRN7FORMULATE(int IGRID) {
  SGWF2DRN7SETPTRS(IGRID);
  const ArrayView<const int> ib = array_view(std::as_const(gb::IBOUND));
  const ArrayView<const double> hnew = array_view(std::as_const(gb::HNEW));
  const ArrayView<double> hcof = array_view(gb::HCOEF), rhs = array_view(gb::RHSIDE);
  boundary_frame::for_rows_by_cell(DRNLIST, [&](const float* row, int n) {
    if (ib[n] <= 0) return;
    const float elev = row[3], cond = row[4];
    // The outflow C (h - E) is split into a part that multiplies the head and a known part. With C
    // = 2 and E = 10, HCOEF falls by 2 and RHSIDE by 20; at h = 12 the two together make 2 * 12 -
    // 20 = 4 leaving the cell. A head equal to the elevation adds nothing.
    if (hnew[n] > static_cast<double>(elev)) {
      hcof[n] -= static_cast<double>(cond);
      rhs[n] -= static_cast<double>(cond * elev);
    }
  });
}

void GWF2DRN7BUDGET(int KSTP, int KPER, int IGRID) {
  SGWF2DRN7SETPTRS(IGRID);
  boundary_frame::list_budget(DRNLIST, TERM,
                              "(1X,'DRAIN ',I6,'   LAYER ',I3,'   ROW ',I5,'   COL ',I5,'   RATE ',1PG15.6)", 6, true,
                              KSTP, KPER, [](const float* row, int j, int i, int k, double& exact) {
                                const float elev = row[3], cond = row[4];
                                const double h = gb::HNEW(j, i, k);
                                exact = 0.0;
                                // The rate is negative because the water leaves the cell: C = 2, E
                                // = 10 and h = 12 give 20 - 24 = -4. The product of elevation and
                                // conductance is formed in float as in GWF2DRN7FORMULATE, so the
                                // budget matches the terms that were solved. The unrounded rate
                                // goes back through exact, the rounded one as the result.
                                if (h > static_cast<double>(elev))
                                  exact = static_cast<double>(elev * cond) - static_cast<double>(cond) * h;
                                return static_cast<float>(exact);
                              });
}

void GWF2DRN7DEALLOC(int IGRID) {
  SGWF2DRN7SETPTRS(IGRID);
  // Resetting the whole list drops the linked drains together with the file's.
  DRNLIST = {};
}

// Sets just the count to zero; the file's drains and the list's sizes are untouched. Call it
// before adding a fresh set, or the new drains join the earlier ones.
void drn_clear_linked_drains() { DRNLIST.NLINK = 0; }

void drn_add_linked_drain(int layer, int row, int column, float elevation, float conductance) {
  // The values must stand in the order of a list row, since the flow computation takes elevation
  // and conductance from positions 3 and 4 counted from 0.
  const float v[5] = {static_cast<float>(layer), static_cast<float>(row), static_cast<float>(column), elevation,
                      conductance};
  boundary_frame::add_linked_row(DRNLIST, v, 5, "DRN");
}
