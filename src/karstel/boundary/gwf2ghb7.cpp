// General-head boundary package. A boundary adds C (H - h) to its cell at every head, in either
// direction.
#include "karstel/boundary/gwf2ghb7.h"

#include "karstel/boundary/boundary_frame.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "kv4n/kv4n_module.h"
#include "platform/format.h"

namespace gb = karstel_grid_block;
using karstel_boundary_lists::GHBLIST;

namespace {

// AR and RP hand the same set of texts to the shared list routines, so parameter lists and period
// lists carry the same labels.
const boundary_frame::ListTexts TEXTS = {"GHB", "GHB", "AUXILIARY GHB VARIABLE: ",
                                         "LISTS OF GENERAL-HEAD BOUNDARY CELLS WILL NOT BE PRINTED", 5, 1, 5, 5,
                                         "BOUND. NO. LAYER   ROW   COL     STAGE    STRESS FACTOR",
                                         "BOUND. NO. LAYER   ROW   COL     STAGE      CONDUCTANCE"};

const plat::Chr<16> TERM(" HEAD DEP BOUNDS");

}  // namespace

void SGWF2GHB7SAVEPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "GHB"); }
void SGWF2GHB7SETPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "GHB"); }

// The calls depend on each other's results. The header line gives the maxima and ICB, the option
// scan goes on along that same line from icol, and the row width NVALS comes next. Only then can
// size_list run, and it has to come before the parameter lists are read into the list.
void GWF2GHB7AR(int IN, int IGRID) {
  boundary_frame::check_grid(IGRID, "GHB");
  const int IOUT = gb::ILISTUNIT;
  auto& b = GHBLIST;
  // Clears whatever an earlier set-up left, so the counts and options below start from their
  // defaults.
  b = {};
  plat::wfmt(IOUT, "(1X,/1X,'GHB -- GENERAL-HEAD BOUNDARY PACKAGE, VERSION 7',', 5/2/2005',/,9X,'INPUT READ FROM UNIT ',I4)",
             IN);
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int mxpb = 0;
  UPARLSTHDR(IN, IOUT, line, b.NPAR, mxpb);
  int v[2] = {0, 0};
  const int icol = boundary_frame::read_header_integers(line, gb::IFREEFMT, 2, v, IN, IOUT);
  const int mxactb = v[0];
  b.ICB = v[1];
  check_signed_code(IN, b.ICB, "CELL-BY-CELL UNIT");
  plat::wfmt(IOUT, "(1X,'MAXIMUM OF ',I6,' ACTIVE GHB CELLS AT ONE TIME')", mxactb);
  if (b.ICB < 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE PRINTED WHEN ICBCFL NOT 0')");
  if (b.ICB > 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT ',I4)", b.ICB);
  boundary_frame::scan_list_options(line, icol, b, TEXTS, IN, IOUT);
  b.NVALS = 6 + b.NAUX;
  boundary_frame::size_list(b, mxactb, mxpb, IN);
  // Passes the list's capacity on to the transport side, which is why it waits until size_list has
  // run.
  kv4n_module::kv4n_control.max_ghb_sources = b.MXACT;
  plat::wfmt(IOUT, "(1X,//1X,I5,' GHB parameters')", b.NPAR);
  boundary_frame::define_list_parameters(b, TEXTS, IN, IOUT);
  SGWF2GHB7SAVEPTRS(IGRID);
}

void GWF2GHB7RP(int IN, int IGRID) {
  SGWF2GHB7SETPTRS(IGRID);
  const int IOUT = gb::ILISTUNIT;
  auto& b = GHBLIST;
  boundary_frame::read_period_list(
      b, TEXTS,
      {"REUSING NON-PARAMETER GHB CELLS FROM LAST STRESS PERIOD",
       "(1X,/1X,'THE NUMBER OF ACTIVE GHB CELLS (',I6,') IS GREATER THAN MXACTB(',I6,')')"},
      IN, IOUT);
  // A boundary head below the bottom of an active cell stops the run.
  for (int l = 1; l <= b.NACT; ++l) {
    // ROWS holds floats, so the cell's layer, row and column are cast back to integers. The grid
    // arrays take them in the opposite order: column, row, layer.
    const int k = static_cast<int>(b.ROWS(1, l)), i = static_cast<int>(b.ROWS(2, l)), j = static_cast<int>(b.ROWS(3, l));
    if (gb::IBOUND(j, i, k) <= 0) continue;
    // A head equal to the bottom passes: with a bottom of 10.0, a head of 10.0 is accepted and 9.9
    // stops the run. Cells with IBOUND of 0 or less are not tested.
    if (boundary_frame::cell_bottom(j, i, k) > b.ROWS(4, l)) {
      plat::wfmt(IOUT, "('GHB HEAD SET TO BELOW CELL BOTTOM. MODEL STOPPING. ','CELL WITH ERROR (IC,IR,IL): ',3I5)", j, i,
                 k);
      USTOPMSG(" ");
    }
  }
  plat::wfmt(IOUT, "(1X,/1X,I6,' GHB CELLS')", b.NACT);
}

void GWF2GHB7FORMULATE(int IGRID) {
  SGWF2GHB7SETPTRS(IGRID);
  const ArrayView<const int> ib = array_view(std::as_const(gb::IBOUND));
  const ArrayView<double> hcof = array_view(gb::HCOEF), rhs = array_view(gb::RHSIDE);
  // Here row counts from 0, so row[3] is the ROWS(4, l) tested in RP. The one index n addresses
  // IBOUND, HCOEF and RHSIDE alike.
  boundary_frame::for_rows_by_cell(GHBLIST, [&](const float* row, int n) {
    if (ib[n] <= 0) return;
    const float head = row[3], cond = row[4];
    // C (H - h) is split into -C on the head's coefficient and -C H on the right-hand side. With C
    // = 2 and H = 10 these are -2 and -20; at h = 7 the pair gives -14 + 20 = 6 flowing in.
    // Subtracting from what is there lets several boundaries share a cell.
    hcof[n] -= static_cast<double>(cond);
    rhs[n] -= static_cast<double>(cond * head);
  });
}

void GWF2GHB7BUDGET(int KSTP, int KPER, int IGRID) {
  SGWF2GHB7SETPTRS(IGRID);
  boundary_frame::list_budget(GHBLIST, TERM,
                              "(1X,'BOUNDARY ',I6,'   LAYER ',I3,'   ROW ',I5,'   COL ',I5,'   RATE ',1PG15.6)", 6, true,
                              KSTP, KPER, [](const float* row, int j, int i, int k, double& exact) {
                                const float head = row[3], cond = row[4];
                                // The product of head and conductance is formed in float, as in
                                // FORMULATE, so the budget uses the same rounded term as the
                                // equations. The part with HNEW is in double. A positive result is
                                // flow into the cell: 20 - 14 = 6 in the example above.
                                exact = static_cast<double>(head * cond) - static_cast<double>(cond) * gb::HNEW(j, i, k);
                                return static_cast<float>(exact);
                              });
}

void GWF2GHB7DEALLOC(int IGRID) {
  SGWF2GHB7SETPTRS(IGRID);
  GHBLIST = {};
}
