// Drain-return package. A drain removes C (h - E) from its cell while the head h stands above its
// elevation E; with a recipient, the proportion P of that flow, computed from the drain cell's
// head, enters the recipient's right-hand side as a known inflow. Water routed to a recipient
// that is not active leaves the model.
#include "karstel/boundary/gwf2drt7.h"

#include <algorithm>
#include <string>

#include "karstel/boundary/boundary_frame.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace bl = karstel_boundary_lists;
using bl::DRTLIST;

namespace {

// Holds the drains in DRTLIST; with the return-flow option each row also carries a recipient's
// layer, row, column and proportion, which moves the auxiliary values along. GWF2DRT7AR settles
// the row layout and stores the parameters' rows. For each stress period GWF2DRT7RP reads the
// file's own rows to the front of the list, and SGWF2DRT7LS copies those of the active parameters
// behind them. GWF2DRT7FORMULATE and GWF2DRT7BUDGET then walk rows 1 to NACT, and both ask
// recipient() whether the returned water reaches an active cell.
const plat::Chr<16> TERM("    DRAINS (DRT)");
const char* LABEL_SETUP = "DRAIN NO.  LAYER   ROW   COL     DRAIN EL.  STRESS FACTOR";
const char* LABEL_ACTIVE = "DRAIN NO.  LAYER   ROW   COL     DRAIN EL.  CONDUCTANCE  ";

const boundary_frame::ListTexts TEXTS = {"DRT", "DRT", "AUXILIARY DRAIN-RETURN FLOW VARIABLE: ",
                                         "LISTS OF DRAIN-RETURN CELLS WILL NOT BE PRINTED", 20, 0, 5, 5, LABEL_SETUP,
                                         LABEL_ACTIVE};

// Handed to the option scan in GWF2DRT7AR; true tells the scan that the word was recognised. The
// value 4 is more than a flag: it is the number of recipient columns, and the row width and the
// place of the auxiliary values are computed from it.
bool returnflow_option(std::string_view word, std::string&, int&, int, int IOUT) {
  if (word != "RETURNFLOW") return false;
  bl::IDRTRETURN = 4;
  plat::wfmt(IOUT, "(1X,'RETURN FLOW OPTION IS SELECTED')");
  return true;
}

// The first auxiliary value of a row.
int first_aux() { return 6 + bl::IDRTRETURN; }

// Echo of a row: its number, cell, elevation, conductance and auxiliary values.
void echo_row(int IOUT, int n, const float* row) {
  plat::FmtWriter w(IOUT, "(1X,I6,I7,I7,I7,14G16.4:/(29X,14G16.4))");
  w << n << static_cast<int>(row[0]) << static_cast<int>(row[1]) << static_cast<int>(row[2]) << row[3] << row[4];
  // Auxiliary values start at index 5 of the row without return flow and at index 9 with it, after
  // the four recipient columns.
  for (int a = 0; a < DRTLIST.NAUX; ++a) w << row[first_aux() - 1 + a];
}

// The recipient table of rows first..last, numbered from 1.
void recipient_table(int IOUT, int first, int last) {
  plat::wfmt(IOUT, "(1X,/1X,A,/1X,A)", "          ----DRAIN CELL----  --RECIPIENT CELL--   RETURN",
             "DRAIN NO.  LAYER   ROW   COL   LAYER   ROW   COL    PROP.");
  for (int l = first; l <= last; ++l) {
    const float* r = &DRTLIST.ROWS(1, l);
    plat::wfmt(IOUT, "(1X,I6,6I7,2X,F8.6)", l - first + 1, static_cast<int>(r[0]), static_cast<int>(r[1]),
               static_cast<int>(r[2]), static_cast<int>(r[5]), static_cast<int>(r[6]), static_cast<int>(r[7]), r[8]);
  }
}

// Writes the messages of a cell outside the grid; true when any was written.
bool cell_outside(int IOUT, int k, int i, int j) {
  // The three numbers are tested separately, so a cell wrong in layer and column gets both
  // messages before the caller stops the run.
  bool bad = false;
  if (k < 1 || k > gb::NLAY) {
    plat::wlist(IOUT, " ERROR: Layer number is outside of the grid");
    bad = true;
  }
  if (i < 1 || i > gb::NROW) {
    plat::wlist(IOUT, " ERROR: Row number is outside of the grid");
    bad = true;
  }
  if (j < 1 || j > gb::NCOL) {
    plat::wlist(IOUT, " ERROR: Column number is outside of the grid");
    bad = true;
  }
  return bad;
}

}  // namespace

// Reads nlist rows into rows first.. of the list: the list's control lines (EXTERNAL unit,
// OPEN/CLOSE file, SFAC scale factor), the rows, their echo and tests, and with the return-flow
// option the recipient table and tests.
static void SGWF2DRT7READLIST(int nlist, int first, int IN, int IOUT) {
  auto& b = DRTLIST;
  const bool print = bl::IDRTNOPRINT == 0;
  int in = IN;
  std::string line;
  // The rows may come from another file: in then holds the unit to read from, and close99 records
  // that this routine must close it at the end.
  const bool close99 = open_list_source(in, line, IOUT, true, true, true, "LIST");
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  float sfac = 1.0f;
  // The search for SFAC works on a copy, because without that word the line is already the first
  // drain row and must still be parsed as read.
  std::string look = line;
  UPARSEWORD(look, icol, istart, istop, 1, n, r, IOUT, in);
  if (UWORD(look, istart, istop) == "SFAC") {
    UPARSEWORD(look, icol, istart, istop, 3, n, sfac, IOUT, in);
    plat::wfmt(IOUT, "(1X,'LIST SCALING FACTOR= ',1PG12.5,/1X,'(THE SCALE FACTOR WAS APPLIED TO FIELD ',I2,')')", sfac, 5);
    URDLINE(in, line, KLINE, "LIST");
  }
  if (print) {
    UWRITEFMT(IOUT, "(1X)");
    UPRINTLISTHDR(IOUT, LABEL_SETUP, array_view(std::as_const(b.AUXNAME)), bl::MXAUXNAMES, b.NAUX);
  }
  const int last = first + nlist - 1;
  for (int ii = first; ii <= last; ++ii) {
    // The first row's line is already in hand from the control lines above; reading again here
    // would skip a drain.
    if (ii != first) URDLINE(in, line, KLINE, "LIST");
    float* row = &b.ROWS(1, ii);
    for (int v = 0; v < b.NVALS; ++v) row[v] = 0.0f;
    int k = 0, i = 0, j = 0, rk = 0, ri = 0, rj = 0;
    float elev = 0.0f, cond = 0.0f, prop = 0.0f;
    bool rest = true;  // the rest of the recipient fields and the auxiliary values follow
    if (gb::IFREEFMT != 0) {
      icol = 1;
      UPARSEWORD(line, icol, istart, istop, 2, k, r, IOUT, in);
      UPARSEWORD(line, icol, istart, istop, 2, i, r, IOUT, in);
      UPARSEWORD(line, icol, istart, istop, 2, j, r, IOUT, in);
      UPARSEWORD(line, icol, istart, istop, 3, n, elev, IOUT, in);
      UPARSEWORD(line, icol, istart, istop, 3, n, cond, IOUT, in);
      if (bl::IDRTRETURN > 0) {
        UPARSEWORD(line, icol, istart, istop, 2, rk, r, IOUT, in);
        // A line may end after a recipient layer of 0 when there are no auxiliary variables. With
        // auxiliary variables the other three recipient fields must still be present, since the
        // auxiliary values are read after them.
        if (rk == 0 && b.NAUX == 0) rest = false;
        if (rest) {
          UPARSEWORD(line, icol, istart, istop, 2, ri, r, IOUT, in);
          UPARSEWORD(line, icol, istart, istop, 2, rj, r, IOUT, in);
          UPARSEWORD(line, icol, istart, istop, 3, n, prop, IOUT, in);
        }
      }
    } else {
      plat::FmtReader rd(line, bl::IDRTRETURN > 0 ? "(3I10,2F10.0,3I10,F10.0)" : "(3I10,2F10.0)", 0);
      rd >> k >> i >> j >> elev >> cond;
      if (bl::IDRTRETURN > 0) rd >> rk >> ri >> rj >> prop;
      if (rd.iostat() > 0) stop_input_value(in, "CANNOT READ A DRAIN-RETURN ROW IN ITS FIELDS OF 10");
      // Column where the auxiliary values begin: five fields of 10 fill columns 1 to 50, and the
      // four recipient fields extend that to 90.
      icol = bl::IDRTRETURN > 0 ? 91 : 51;
    }
    for (int a = 0; a < b.NAUX; ++a) {
      float v = 0.0f;
      UPARSEWORD(line, icol, istart, istop, 3, n, v, IOUT, in);
      row[first_aux() - 1 + a] = v;
    }
    row[0] = static_cast<float>(k);
    row[1] = static_cast<float>(i);
    row[2] = static_cast<float>(j);
    row[3] = elev;
    // The scale factor acts on the conductance alone: with SFAC 0.5 a conductance of 8 is stored
    // as 4.
    row[4] = cond * sfac;
    if (bl::IDRTRETURN > 0) {
      row[5] = static_cast<float>(rk);
      row[6] = static_cast<float>(ri);
      row[7] = static_cast<float>(rj);
      row[8] = prop;
    }
    // The echo comes before the grid test, so that when printing is on the listing shows the row
    // that stopped the run.
    if (print) echo_row(IOUT, ii - first + 1, row);
    if (cell_outside(IOUT, k, i, j)) USTOPMSG(" ");
  }
  // Recipients are tested in a second pass, after the whole table has been printed, so a faulty
  // one can be seen among its neighbours.
  if (bl::IDRTRETURN > 0) {
    if (print) recipient_table(IOUT, first, last);
    for (int ii = first; ii <= last; ++ii) {
      float* row = &b.ROWS(1, ii);
      const int rk = static_cast<int>(row[5]);
      // Layer 0 means no recipient. Whatever stood in the other recipient columns is cleared, and
      // the cell and proportion tests are skipped.
      if (rk == 0) {
        for (int v = 5; v <= 8; ++v) row[v] = 0.0f;
        continue;
      }
      bool bad = cell_outside(IOUT, rk, static_cast<int>(row[6]), static_cast<int>(row[7]));
      // Both limits are allowed: 1.0 returns the whole drain flow.
      if (row[8] < 0.0f || row[8] > 1.0f) {
        plat::wlist(IOUT, "ERROR: Proportion must be between 0.0 and 1.0");
        bad = true;
      }
      if (bad) USTOPMSG(" ");
      // A proportion of zero returns no water, so the recipient is removed from the row. Later
      // code then finds layer 0 and treats the drain as one without a recipient.
      if (row[8] == 0.0f)
        for (int v = 5; v <= 8; ++v) row[v] = 0.0f;
    }
  }
  if (close99) plat::close_unit(plat::OPENCLOSE_UNIT);
}

// Activates one parameter named on the next line of the file and appends its rows (for a
// parameter with instances, the named instance's) behind the rows in force, the conductance
// times the parameter's value.
static void SGWF2DRT7LS(int IN, int IOUTU) {
  namespace pb = karstel_parameter_block;
  auto& b = DRTLIST;
  // The sign of IOUTU is the print switch and its size is the listing unit: -7 still sends errors
  // to unit 7 but suppresses the row listing.
  const int IOUT = IOUTU < 0 ? -IOUTU : IOUTU;
  std::string line;
  URDLINE(IN, line, KLINE, "PARAMETER NAME");
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
  const std::string name(plat::rtrim(UWORD(line, istart, istop)));
  plat::wfmt(IOUT, "(1X,/1X,'Parameter:  ',A)", name);
  const int ip = karstel_param_detail::find_named_parameter(name, "DRT", "DRT", "DRT", false, IOUT);
  const int ninst = pb::PRMLOC(3, ip);
  // Rows taken by one activation. A parameter stored in rows 41 to 60 has 20; with two instances
  // each has 10.
  int nper = pb::PRMLOC(2, ip) - pb::PRMLOC(1, ip) + 1;
  if (ninst > 0) nper /= ninst;
  // A parameter without instances counts as instance 1, which gives an offset of zero in the copy
  // below and a positive activity mark.
  int inst = 1;
  if (ninst > 0) {
    UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
    plat::Chr<10> iname(UWORD(line, istart, istop));
    if (iname.blank()) {
      plat::wfmt(IOUT, "(1X,/1X,'Blank instance name in the ',A,' file for parameter ',A)", "DRT", pb::PRMNAME(ip));
      USTOPMSG(" ");
    }
    plat::wfmt(IOUT, "(3X,'Instance:  ',A)", iname);
    const std::string ikey = karstel_param_detail::upper10(iname.view());
    // Zero means not found. The search compares upper-case names, so case does not matter, and
    // ends at the first match.
    inst = 0;
    for (int m = 1; m <= ninst && inst == 0; ++m)
      if (karstel_param_detail::upper10(pb::PRMINSTNAME(pb::PRMLOC(4, ip) + m - 1).view()) == ikey) inst = m;
    if (inst == 0) {
      plat::wfmt(IOUT, "(1X,/1X,'The ',A,' file specifies undefined instance \"',A,'\" for parameter ',A)", "DRT", iname,
                 pb::PRMNAME(ip));
      USTOPMSG(" ");
    }
  }
  // GWF2DRT7RP clears these marks before each period's activations, so a positive mark means the
  // parameter was already named in this period.
  if (pb::PRMACTIVE(ip) > 0) {
    plat::wfmt(IOUT,
               "(1X,/1X,'*** ERROR: PARAMETER \"',A,'\" HAS ALREADY BEEN ACTIVATED THIS STRESS PERIOD',/,"
               "' -- STOP EXECUTION (SGWF2DRT7LS)')",
               pb::PRMNAME(ip));
    USTOPMSG(" ");
  }
  pb::PRMACTIVE(ip) = inst;
  // The count is raised and tested before any row is copied, so the copies cannot run past MXACT.
  b.NACT += nper;
  if (b.NACT > b.MXACT) {
    plat::wfmt(IOUT, "(1X,/1X,'THE NUMBER OF ACTIVE LIST ENTRIES (',I6,')',/1X,'IS GREATER THAN THE MAXIMUM ALLOWED (',I6,')')",
               b.NACT, b.MXACT);
    USTOPMSG(" ");
  }
  if (IOUTU > 0) UPRINTLISTHDR(IOUT, LABEL_ACTIVE, array_view(std::as_const(b.AUXNAME)), bl::MXAUXNAMES, b.NAUX);
  // With 5 rows in force and 10 to add, NACT is now 15 and the copies start at row 6.
  const int firstcopy = b.NACT - nper + 1;
  for (int m = 1; m <= nper; ++m) {
    // Instances lie one after another: for a parameter starting at row 41 with 10 rows per
    // instance, the first row of instance 2 is 41 + 10 = 51.
    const int src = pb::PRMLOC(1, ip) + (inst - 1) * nper + m - 1;
    const int dst = firstcopy + m - 1;
    for (int v = 1; v <= b.NVALS; ++v) b.ROWS(v, dst) = b.ROWS(v, src);
    // The copy alone is multiplied. The stored row keeps its factor, so the parameter can be
    // activated again in a later period without being scaled twice.
    b.ROWS(5, dst) = b.ROWS(5, dst) * pb::PRMVALUE(ip);
    if (IOUTU > 0) echo_row(IOUT, dst, &b.ROWS(1, dst));
  }
  if (bl::IDRTRETURN > 0 && IOUTU > 0) recipient_table(IOUT, firstcopy, b.NACT);
}

void SGWF2DRT7SAVEPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "DRT"); }
void SGWF2DRT7SETPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "DRT"); }

void GWF2DRT7AR(int IN, int IGRID) {
  boundary_frame::check_grid(IGRID, "DRT");
  const int IOUT = gb::ILISTUNIT;
  auto& b = DRTLIST;
  b = {};
  // The return-flow settings lie outside DRTLIST, so resetting the list does not clear them.
  // IDRTRETURN must be 0 unless this file's options select return flow.
  bl::IDRTRETURN = 0;
  bl::NDRTRETURN = 0;
  plat::wfmt(IOUT, "(1X,/1X,'DRT7 -- DRAIN RETURN PACKAGE, VERSION 7, 2/28/2006',/1X,'INPUT READ FROM UNIT ',I4)", IN);
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int v[4] = {0, 0, 0, 0};
  const int icol = boundary_frame::read_header_integers(line, gb::IFREEFMT, 4, v, IN, IOUT);
  const int mxadrt = v[0];
  b.ICB = v[1];
  // A negative count is taken as 0, here and for the reserved rows, before either is used for
  // sizing.
  b.NPAR = std::max(v[2], 0);
  const int nreserved = std::max(v[3], 0);
  check_signed_code(IN, b.ICB, "CELL-BY-CELL UNIT");
  karstel_param_detail::check_parameter_count(IN, b.NPAR);
  plat::wfmt(IOUT, "(1X,'MAXIMUM OF ',I6,' ACTIVE DRAINS WITH RETURN FLOW AT ONE TIME')", mxadrt);
  if (b.ICB < 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE PRINTED WHEN ICBCFL NOT 0')");
  if (b.ICB > 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT ',I4)", b.ICB);
  if (b.NPAR < 1)
    plat::wfmt(IOUT, "(1X,'No named parameters')");
  else
    plat::wfmt(IOUT, "(1X,I5,' Named Parameters     ',I5,' List entries')", b.NPAR, nreserved);
  // Must come before the row width is computed, since the options set both IDRTRETURN and the
  // number of auxiliary variables.
  boundary_frame::scan_list_options(line, icol, b, TEXTS, IN, IOUT, returnflow_option);
  bl::IDRTNOPRINT = b.IPRINT == 0 ? 1 : 0;
  // With one auxiliary variable a row has 6 values, or 10 when return flow is selected.
  b.NVALS = 5 + bl::IDRTRETURN + b.NAUX;
  boundary_frame::size_list(b, mxadrt, nreserved, IN);
  plat::wfmt(IOUT, "(1X,//1X,I5,' Drain-return parameters')", b.NPAR);
  // First row of the parameters' part of the list. UPARLSTRP moves lstsum on by the rows each
  // parameter takes, so the difference from lstbeg is that parameter's row count.
  int lstsum = b.IFIRSTPAR;
  for (int n = 1; n <= b.NPAR; ++n) {
    const int lstbeg = lstsum;
    int ip = 0, numinst = 0;
    UPARLSTRP(lstsum, b.MXROWS, IN, IOUT, ip, "DRT", "DRT", 1, numinst);
    const int nlst = lstsum - lstbeg;
    if (numinst == 0) {
      SGWF2DRT7READLIST(nlst, lstbeg, IN, IOUT);
    } else {
      // The rows are shared equally among the instances: 20 rows from row 41 with two instances
      // are read as blocks starting at rows 41 and 51.
      const int ninlst = nlst / numinst;
      for (int i = 1; i <= numinst; ++i) {
        UINSRP(i, IN, IOUT, ip, b.IPRINT);
        SGWF2DRT7READLIST(ninlst, lstbeg + (i - 1) * ninlst, IN, IOUT);
      }
    }
  }
  SGWF2DRT7SAVEPTRS(IGRID);
}

void GWF2DRT7RP(int IN, int IGRID) {
  SGWF2DRT7SETPTRS(IGRID);
  const int IOUT = gb::ILISTUNIT;
  auto& b = DRTLIST;
  int items[2] = {0, 0};
  // The second count is requested only when parameters are defined; otherwise np stays 0 and no
  // parameter is activated.
  boundary_frame::read_count_record(IN, gb::IFREEFMT, b.NPAR > 0 ? 2 : 1, items, "THE STRESS PERIOD'S COUNT RECORD");
  const int itmp = items[0], np = items[1];
  ++b.NPERREAD;
  const int ioutu = bl::IDRTNOPRINT == 1 ? -IOUT : IOUT;
  if (itmp < 0) {
    // The first stress period has no list before it to reuse: its records would be passed over.
    if (b.NPERREAD == 1) {
      stop_input_value(IN, "A NEGATIVE ITMP (" + std::to_string(itmp) +
                               ") IN THE FIRST STRESS PERIOD WOULD REUSE A LIST THAT HAS NOT BEEN READ");
    }
    plat::wfmt(IOUT, "(1X,/1X,'REUSING NON-PARAMETER DRAIN-RETURN CELLS FROM',' LAST STRESS PERIOD')");
  } else {
    // A negative ITMP skips this branch, so NNONPAR and the rows at the front of the list remain
    // from the period before. Zero leaves the period without rows of its own.
    b.NNONPAR = itmp;
    if (b.NNONPAR > b.MXACT) {
      plat::wfmt(IOUT, "(1X,/1X,'THE NUMBER OF ACTIVE DRT DRAINS (',I6,') IS GREATER THAN MXADRT(',I6,')')", b.NNONPAR,
                 b.MXACT);
      USTOPMSG(" ");
    }
    if (b.NNONPAR > 0) SGWF2DRT7READLIST(b.NNONPAR, 1, IN, IOUT);
  }
  // Falls back to the file's own rows, which drops the parameter rows of the period before; this
  // period's activations are written over them.
  b.NACT = b.NNONPAR;
  // Parameters have to be named anew in each period. Without this step, one carried over from the
  // last period would be refused as already activated.
  UPARTYPDEACT("DRT");
  for (int n = 1; n <= np; ++n) SGWF2DRT7LS(IN, ioutu);
  // Counts the drains that name a recipient, whether or not its cell is active at present.
  bl::NDRTRETURN = 0;
  if (bl::IDRTRETURN > 0)
    for (int l = 1; l <= b.NACT; ++l)
      if (b.ROWS(6, l) > 0.0f) ++bl::NDRTRETURN;
  plat::wfmt(IOUT, "(1X,/1X,I6,' DRAIN-RETURN CELLS')", b.NACT);
}

namespace {

// The recipient of row l, when the return-flow option gives it one and its cell is active.
bool recipient(const float* row, int& rk, int& ri, int& rj) {
  if (bl::IDRTRETURN == 0 || row[5] == 0.0f) return false;
  rk = static_cast<int>(row[5]);
  ri = static_cast<int>(row[6]);
  rj = static_cast<int>(row[7]);
  // A no-flow or fixed-head recipient gives false even though its cell numbers have been filled
  // in, so callers must go by the result before using them.
  return gb::IBOUND(rj, ri, rk) > 0;
}

}  // namespace

void GWF2DRT7FORMULATE(int IGRID) {
  SGWF2DRT7SETPTRS(IGRID);
  auto& b = DRTLIST;
  for (int l = 1; l <= b.NACT; ++l) {
    const float* row = &b.ROWS(1, l);
    const int k = static_cast<int>(row[0]), i = static_cast<int>(row[1]), j = static_cast<int>(row[2]);
    if (gb::IBOUND(j, i, k) <= 0) continue;
    const float elev = row[3], cond = row[4];
    const double h = gb::HNEW(j, i, k);
    if (!(h > static_cast<double>(elev))) continue;
    // The drain cell's own terms: with C = 2, E = 10 and h = 12, HCOEF falls by 2 and RHSIDE by
    // 20, an outflow of 4 at that head.
    gb::HCOEF(j, i, k) -= static_cast<double>(cond);
    gb::RHSIDE(j, i, k) -= static_cast<double>(elev * cond);
    int rk = 0, ri = 0, rj = 0;
    // The return flow is worked out from the head now in HNEW and enters the right-hand side
    // alone, with no coefficient tying the two cells together. It therefore follows the drain's
    // head from one call to the next. In the example above, a proportion of 0.25 lowers the
    // recipient's RHSIDE by 1.
    if (recipient(row, rk, ri, rj))
      gb::RHSIDE(rj, ri, rk) -= static_cast<double>((static_cast<float>(h) - elev) * row[8] * cond);
  }
}

void GWF2DRT7BUDGET(int KSTP, int KPER, int IGRID) {
  SGWF2DRT7SETPTRS(IGRID);
  const int IOUT = gb::ILISTUNIT;
  auto& b = DRTLIST;
  // The mode selects the output of single flows: -1 prints each one, 1 saves the summed array, and
  // 2 saves a list with one entry per flow. The totals are gathered in every mode.
  const int ibd = boundary_frame::list_budget_mode(b.ICB);
  const int naux = gb::IAUXSAVE != 0 ? b.NAUX : 0;
  if (ibd == 2) {
    // The record announces exactly the entries that follow: every drain, and every recipient
    // that is active now.
    int nentries = b.NACT;
    for (int l = 1; l <= b.NACT; ++l) {
      int rk = 0, ri = 0, rj = 0;
      if (recipient(&b.ROWS(1, l), rk, ri, rj)) ++nentries;
    }
    UBDSV4(KSTP, KPER, TERM, naux, array_view(std::as_const(b.AUXNAME)), b.ICB, gb::NCOL, gb::NROW, gb::NLAY, nentries,
           IOUT, gb::DELT, gb::PERTIME, gb::TOTIM);
  }
  // The rates below are added into BUFF, so it must start from zero.
  boundary_frame::clear_buff();
  double ratin = 0.0, ratout = 0.0;
  bool heading = false;
  for (int l = 1; l <= b.NACT; ++l) {
    const float* row = &b.ROWS(1, l);
    const int k = static_cast<int>(row[0]), i = static_cast<int>(row[1]), j = static_cast<int>(row[2]);
    int rk = 0, ri = 0, rj = 0;
    const bool hasrec = recipient(row, rk, ri, rj);
    // Both rates stay zero when the drain's cell is inactive or its head is not above the
    // elevation, and these zeros are still written to the saved list.
    float q = 0.0f, rq = 0.0f;
    if (gb::IBOUND(j, i, k) > 0) {
      const float elev = row[3], cond = row[4];
      const double h = gb::HNEW(j, i, k);
      if (h > static_cast<double>(elev)) {
        // The positive outflow in double precision. With C = 2, E = 10, h = 12 and a proportion of
        // 0.25, d is 4, q is -4 and rq is 1.
        const double d = static_cast<double>(cond) * h - static_cast<double>(elev * cond);
        q = static_cast<float>(-d);
        ratout += d;
        // The returned part counts as inflow and the full drain flow as outflow, so the example
        // enters 1 in and 4 out, a net loss of 3.
        if (hasrec) {
          rq = static_cast<float>(static_cast<double>(row[8]) * d);
          ratin += static_cast<double>(rq);
        }
      }
      if (ibd == -1) {
        // The heading is written once, before the first active drain, so a step without active
        // drains prints none.
        if (!heading) boundary_frame::list_rate_heading(IOUT, TERM, KPER, KSTP);
        heading = true;
        plat::wfmt(IOUT, "(1X,'DRAIN ',I6,'   LAYER ',I3,'   ROW ',I5,'   COL ',I5,'   RATE ',1PG15.6)", l, k, i, j, q);
        if (hasrec)
          plat::wfmt(IOUT, "(1X,'DRAIN ',I6,' RETURN:  LAYER ',I3,'   ROW ',I5,'   COL ',I5,'   RATE ',1PG15.6)", l, rk,
                     ri, rj, rq);
      }
      // Rates are added because a cell can hold several drains, or be a drain cell and a recipient
      // at once.
      gb::BUFF(j, i, k) += q;
      if (hasrec) gb::BUFF(rj, ri, rk) += rq;
    }
    // Stands outside the IBOUND test on purpose of the count: the record's header announced an
    // entry for every drain, active or not, and one for each active recipient. Skipping any here
    // would leave the saved list shorter than announced.
    if (ibd == 2) {
      const ArrayView<const float> vals(row, b.NVALS);
      UBUDLISTAUX(b.ICB, gb::NCOL, gb::NROW, j, i, k, q, vals, b.NVALS, naux, first_aux());
      if (hasrec) UBUDLISTAUX(b.ICB, gb::NCOL, gb::NROW, rj, ri, rk, rq, vals, b.NVALS, naux, first_aux());
    }
  }
  if (ibd == 1 && b.NACT > 0)
    UBUDSV(KSTP, KPER, TERM, b.ICB, array_view(std::as_const(gb::BUFF)), gb::NCOL, gb::NROW, gb::NLAY, IOUT);
  // Entered even when no drain is in force, with both totals zero.
  karstel_budget_table::enter_budget_term(TERM, static_cast<float>(ratin), static_cast<float>(ratout));
}

void GWF2DRT7DEALLOC(int IGRID) {
  SGWF2DRT7SETPTRS(IGRID);
  // Clears the list alone; the return-flow settings keep their values until GWF2DRT7AR sets them
  // again.
  DRTLIST = {};
}
