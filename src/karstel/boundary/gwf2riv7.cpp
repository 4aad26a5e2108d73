// River package. A reach leaks C (S - h) into its cell while the head h stands above the
// streambed bottom B, and C (S - B) once the head has fallen to the bottom or below.
#include "karstel/boundary/gwf2riv7.h"

#include "karstel/boundary/boundary_frame.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "kv4n/kv4n_module.h"
#include "platform/format.h"

namespace gb = karstel_grid_block;
using karstel_boundary_lists::RIVLIST;

namespace {

const boundary_frame::ListTexts TEXTS = {
    "RIV", "RIV", "AUXILIARY RIVER VARIABLE: ", "LISTS OF RIVER CELLS WILL NOT BE PRINTED", 20, 1, 5, 5,
    "REACH NO.  LAYER   ROW   COL     STAGE    STRESS FACTOR     BOTTOM EL.",
    "REACH NO.  LAYER   ROW   COL     STAGE      CONDUCTANCE     BOTTOM EL."};

const plat::Chr<16> TERM("   RIVER LEAKAGE");

}  // namespace

void SGWF2RIV7SAVEPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "RIV"); }
void SGWF2RIV7SETPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "RIV"); }

// Reads the header and options, sizes the reach list and stores the parameter definitions. Each
// step uses counts set by the one before, so their order matters.
void GWF2RIV7AR(int IN, int IGRID) {
  boundary_frame::check_grid(IGRID, "RIV");
  const int IOUT = gb::ILISTUNIT;
  auto& b = RIVLIST;
  // Clears what an earlier run left in the shared list before counts are read into it.
  b = {};
  plat::wfmt(IOUT, "(1X,/1X,'RIV -- RIVER PACKAGE, VERSION 7, 5/2/2005',' INPUT READ FROM UNIT ',I4)", IN);
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int mxpr = 0;
  UPARLSTHDR(IN, IOUT, line, b.NPAR, mxpr);
  int v[2] = {0, 0};
  const int icol = boundary_frame::read_header_integers(line, gb::IFREEFMT, 2, v, IN, IOUT);
  const int mxactr = v[0];
  b.ICB = v[1];
  check_signed_code(IN, b.ICB, "CELL-BY-CELL UNIT");
  plat::wfmt(IOUT, "(1X,'MAXIMUM OF ',I6,' ACTIVE RIVER REACHES AT ONE TIME')", mxactr);
  if (b.ICB < 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE PRINTED WHEN ICBCFL NOT 0')");
  if (b.ICB > 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT ',I4)", b.ICB);
  boundary_frame::scan_list_options(line, icol, b, TEXTS, IN, IOUT);
  // The row length includes the auxiliary values, so it is set after the options are scanned and
  // before the list is sized.
  b.NVALS = 7 + b.NAUX;
  boundary_frame::size_list(b, mxactr, mxpr, IN);
  // Hands the row capacity to the kv4n module, which is why it comes after size_list.
  kv4n_module::kv4n_control.max_river_sources = b.MXROWS;
  plat::wfmt(IOUT, "(1X,//1X,I5,' River parameters')", b.NPAR);
  boundary_frame::define_list_parameters(b, TEXTS, IN, IOUT);
  SGWF2RIV7SAVEPTRS(IGRID);
}

// Reads or reuses the reaches of a stress period, then checks the stages of the whole active list,
// reused reaches included.
void GWF2RIV7RP(int IN, int IGRID) {
  SGWF2RIV7SETPTRS(IGRID);
  const int IOUT = gb::ILISTUNIT;
  auto& b = RIVLIST;
  boundary_frame::read_period_list(
      b, TEXTS,
      {"REUSING NON-PARAMETER RIVER REACHES FROM LAST STRESS PERIOD",
       "(1X,/1X,'THE NUMBER OF ACTIVE REACHES (',I6,') IS GREATER THAN MXACTR(',I6,')')"},
      IN, IOUT);
  // A stage below the bottom of an active cell stops the run.
  for (int l = 1; l <= b.NACT; ++l) {
    // A row is stored as floats: layer, row, column, stage, conductance and streambed bottom, in
    // that order. The cell numbers are converted back before they index the grid.
    const int k = static_cast<int>(b.ROWS(1, l)), i = static_cast<int>(b.ROWS(2, l)), j = static_cast<int>(b.ROWS(3, l));
    if (gb::IBOUND(j, i, k) <= 0) continue;
    // A stage exactly at the cell bottom passes. Inactive and fixed-head cells were skipped above
    // because reaches there add nothing to the equations.
    if (boundary_frame::cell_bottom(j, i, k) > b.ROWS(4, l)) {
      plat::wfmt(IOUT, "('RIVER HEAD SET TO BELOW CELL BOTTOM. MODEL STOPPING. ','CELL WITH ERROR (IC,IR,IL): ',3I5)", j,
                 i, k);
      USTOPMSG(" ");
    }
  }
  plat::wfmt(IOUT, "(1X,/1X,I6,' RIVER REACHES')", b.NACT);
}

void GWF2RIV7FORMULATE(int IGRID) {
  SGWF2RIV7SETPTRS(IGRID);
  // The views let one running cell number n address all four arrays.
  const ArrayView<const int> ib = array_view(std::as_const(gb::IBOUND));
  const ArrayView<const double> hnew = array_view(std::as_const(gb::HNEW));
  const ArrayView<double> hcof = array_view(gb::HCOEF), rhs = array_view(gb::RHSIDE);
  boundary_frame::for_rows_by_cell(RIVLIST, [&](const float* row, int n) {
    if (ib[n] <= 0) return;
    const float stage = row[3], cond = row[4], bot = row[5];
    // With conductance 10, stage 5 and bottom 2, a head of 3 puts -10 on hcof and -50 on rhs, a
    // net inflow of 20. A head of 1 puts -30 on rhs alone. Both forms agree at the bottom itself.
    if (hnew[n] > static_cast<double>(bot)) {
      hcof[n] -= static_cast<double>(cond);
      rhs[n] -= static_cast<double>(cond * stage);
    } else {
      rhs[n] -= static_cast<double>(cond * (stage - bot));
    }
  });
}

// Supplies list_budget with the leakage of one reach, using the same head test as
// GWF2RIV7FORMULATE so that the budget matches the solved equations.
void GWF2RIV7BUDGET(int KSTP, int KPER, int IGRID) {
  SGWF2RIV7SETPTRS(IGRID);
  boundary_frame::list_budget(
      RIVLIST, TERM, "(1X,'REACH ',I6,'   LAYER ',I3,'   ROW ',I5,'   COL ',I5,'   RATE',1PG15.6)", 7, true, KSTP,
      KPER, [](const float* row, int j, int i, int k, double& exact) {
        const float stage = row[3], cond = row[4], bot = row[5];
        const double h = gb::HNEW(j, i, k);
        if (h > static_cast<double>(bot)) {
          // The subtraction is done in double precision because the two products can be large and
          // nearly equal. The function returns the rate rounded to single precision and passes the
          // unrounded one through exact.
          exact = static_cast<double>(stage * cond) - static_cast<double>(cond) * h;
          return static_cast<float>(exact);
        }
        const float q = cond * (stage - bot);
        // Below the bottom the rate does not involve the head, so the single-precision value
        // serves for both results.
        exact = q;
        return q;
      });
}

void GWF2RIV7DEALLOC(int IGRID) {
  SGWF2RIV7SETPTRS(IGRID);
  RIVLIST = {};
}
