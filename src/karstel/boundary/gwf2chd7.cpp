// Time-variant specified-head package. The cells listed for a stress period are made fixed-head
// (for the rest of the run); at every time step each takes the head interpolated between its
// start and end heads at the step's end.
#include "karstel/boundary/gwf2chd7.h"

#include <algorithm>
#include <string>
#include <vector>

#include "karstel/boundary/boundary_frame.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"

namespace gb = karstel_grid_block;
using karstel_boundary_lists::CHDLIST;

namespace {

// Holds the listed cells in CHDLIST, one row per cell: layer, row, column, start head, end head,
// then auxiliary values. GWF2CHD7AR empties and sizes that list, GWF2CHD7RP fills it for a stress
// period and makes the cells' IBOUND negative, and GWF2CHD7AD writes their heads into HNEW and
// HPREV at each time step. GWF2CHD7AD sums into HNEW, so it depends on GWF2CHD7RP having refused
// repeated cells first.
const boundary_frame::ListTexts TEXTS = {"CHD", "CHD", "AUXILIARY CHD VARIABLE: ",
                                         "LISTS OF TIME-VARIANT SPECIFIED-HEAD CELLS WILL NOT BE PRINTED", 20, 0, 4, 5,
                                         "CHD NO.   LAYER   ROW   COL   START FACTOR      END FACTOR",
                                         "CHD NO.   LAYER   ROW   COL    START HEAD        END HEAD"};

struct Cell {
  int k, i, j;
};
// The list keeps cell numbers as floats beside the heads, so they are cast back to whole numbers
// before they index a grid array.
Cell cell_of(int l) {
  return {static_cast<int>(CHDLIST.ROWS(1, l)), static_cast<int>(CHDLIST.ROWS(2, l)), static_cast<int>(CHDLIST.ROWS(3, l))};
}

// A cell listed twice in the period would take the sum of its heads: it stops the run.
void refuse_repeated_cells(int IOUT) {
  const int n = CHDLIST.NACT;
  std::vector<long long> keys(static_cast<std::size_t>(n));
  for (int l = 1; l <= n; ++l) {
    const Cell c = cell_of(l);
    // One number per cell: with NROW = 10 and NCOL = 20, layer 1, row 2, column 3 gives (1 * 10 +
    // 2) * 20 + 3 = 243. Two cells of the grid cannot share a key, and the 64-bit type keeps the
    // product from overflowing on large grids.
    keys[static_cast<std::size_t>(l - 1)] = (static_cast<long long>(c.k) * gb::NROW + c.i) * gb::NCOL + c.j;
  }
  // Sorting puts equal keys side by side; the unsorted keys stay in list order so that a repeated
  // key can be traced back to its row.
  std::vector<long long> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  const auto dup = std::adjacent_find(sorted.begin(), sorted.end());
  if (dup == sorted.end()) return;
  const int l = static_cast<int>(std::find(keys.begin(), keys.end(), *dup) - keys.begin()) + 1;
  const Cell c = cell_of(l);
  plat::wfmt(IOUT,
             "(1X,/1X,'CELL (',I3,',',I5,',',I5,') IS LISTED MORE THAN ONCE IN THIS STRESS PERIOD',/1X,"
             "'A SPECIFIED-HEAD CELL TAKES ONE START AND ONE END HEAD -- STOP EXECUTION (GWF2CHD7RP)')",
             c.k, c.i, c.j);
  USTOPMSG(" ");
}

}  // namespace

void SGWF2CHD7SAVEPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "CHD"); }
void SGWF2CHD7SETPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "CHD"); }

void GWF2CHD7AR(int IN, int IGRID) {
  boundary_frame::check_grid(IGRID, "CHD");
  const int IOUT = gb::ILISTUNIT;
  auto& b = CHDLIST;
  // Starts from an empty list, so nothing of an earlier set-up carries over into the sizes and
  // counts read below.
  b = {};
  plat::wfmt(IOUT, "(1X,/1X,'CHD -- TIME-VARIANT SPECIFIED-HEAD OPTION,',' VERSION 7, 5/2/2005',/1X,'INPUT READ FROM UNIT ',I4)",
             IN);
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int mxpc = 0;
  UPARLSTHDR(IN, IOUT, line, b.NPAR, mxpc);
  int mxactc = 0;
  const int icol = boundary_frame::read_header_integers(line, gb::IFREEFMT, 1, &mxactc, IN, IOUT);
  plat::wfmt(IOUT, "(1X,'MAXIMUM OF ',I6,' TIME-VARIANT SPECIFIED-HEAD CELLS AT ONE TIME')", mxactc);
  boundary_frame::scan_list_options(line, icol, b, TEXTS, IN, IOUT);
  // Three cell numbers and two heads, then the auxiliary values: two auxiliary variables make 7
  // values a row. NAUX is known after the option scan, and the width is needed before the list is
  // sized.
  b.NVALS = 5 + b.NAUX;
  boundary_frame::size_list(b, mxactc, mxpc, IN);
  plat::wfmt(IOUT, "(1X,//1X,I5,' TIME-VARIANT SPECIFIED-HEAD PARAMETERS')", b.NPAR);
  boundary_frame::define_list_parameters(b, TEXTS, IN, IOUT);
  SGWF2CHD7SAVEPTRS(IGRID);
}

void GWF2CHD7RP(int IN, int IGRID) {
  SGWF2CHD7SETPTRS(IGRID);
  const int IOUT = gb::ILISTUNIT;
  auto& b = CHDLIST;
  boundary_frame::read_period_list(
      b, TEXTS,
      {"REUSING NON-PARAMETER SPECIFIED-HEAD DATA FROM LAST STRESS PERIOD",
       "(1X,/1X,'THE NUMBER OF ACTIVE CHD CELLS (',I6,') IS GREATER THAN MXACTC(',I6,')')"},
      IN, IOUT);
  plat::wfmt(IOUT, "(1X,//1X,I6,' TIME-VARIANT SPECIFIED-HEAD CELLS')", b.NACT);
  refuse_repeated_cells(IOUT);
  for (int l = 1; l <= b.NACT; ++l) {
    const Cell c = cell_of(l);
    int& ib = gb::IBOUND(c.j, c.i, c.k);
    // Negative marks a fixed head. A cell already negative, for instance from an earlier period,
    // is left as it is, and nothing here turns it positive again.
    if (ib > 0) ib = -ib;
    // What remains is IBOUND = 0, a no-flow cell, which stops the run.
    if (ib != 0) continue;
    plat::wfmt(IOUT,
               "(1X,'CELL (',I3,',',I5,',',I5,') IS NO FLOW (IBOUND=0)',/1X,'NO-FLOW CELLS CANNOT BE CONVERTED TO "
               "SPECIFIED HEAD')",
               c.k, c.i, c.j);
    USTOPMSG(" ");
  }
}

void GWF2CHD7AD(int KPER, int IGRID) {
  SGWF2CHD7SETPTRS(IGRID);
  auto& b = CHDLIST;
  if (b.NACT <= 0) return;
  const int IOUT = gb::ILISTUNIT;
  // The heads are added to HNEW below, so each listed cell must first be cleared; otherwise the
  // old head would be included in the new one.
  for (int l = 1; l <= b.NACT; ++l) {
    const Cell c = cell_of(l);
    gb::HNEW(c.j, c.i, c.k) = 0.0;
  }
  const float perlen = gb::PERLEN(KPER);
  // Fraction of the period elapsed at the step's end. With PERLEN = 10 and PERTIME = 2.5 it is
  // 0.25, so heads of 100 and 104 give 101. A period of zero length takes 1, the end head, and
  // avoids a division by zero.
  const float frac = perlen == 0.0f ? 1.0f : gb::PERTIME / perlen;
  for (int l = 1; l <= b.NACT; ++l) {
    const Cell c = cell_of(l);
    const float start = b.ROWS(4, l), end = b.ROWS(5, l);
    if (perlen == 0.0f && start != end)
      plat::wfmt(IOUT,
                 "(/,' ***WARNING***  FOR CHD CELL (',I3,',',I5,',',I5,'), START HEAD AND END HEAD DIFFER',/,"
                 "' FOR A STRESS PERIOD OF ZERO LENGTH --',/,' USING ENDING HEAD AS CONSTANT HEAD',' (GWF2CHD7AD)',/)",
                 c.k, c.i, c.j);
    const float h = start + (end - start) * frac;
    double& hnew = gb::HNEW(c.j, c.i, c.k);
    hnew += static_cast<double>(h);
    // HPREV receives the same value, so the two arrays agree at a fixed-head cell.
    gb::HPREV(c.j, c.i, c.k) = static_cast<float>(hnew);
  }
}

void GWF2CHD7DEALLOC(int IGRID) {
  SGWF2CHD7SETPTRS(IGRID);
  CHDLIST = {};
}
