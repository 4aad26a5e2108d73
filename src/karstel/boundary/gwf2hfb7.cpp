// Horizontal flow barrier package. A barrier on a face of width W and conductance C combines in
// series with the barrier's own conductance W T, T being its hydraulic characteristic times the
// face's thickness (the characteristic alone in the Newton flow package's head-dependent layers):
// C becomes W C T / (C + W T).
#include "karstel/boundary/gwf2hfb7.h"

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
using bl::hfblist;

namespace {

// Parameter barriers are listed with a factor, which becomes a hydraulic characteristic only when
// activate() multiplies it by the parameter's value.
const char* LABEL_FACTOR = "BARRIER  LAYER  IROW1  ICOL1  IROW2  ICOL2     FACTOR";
const char* LABEL_HYDCHR = "BARRIER  LAYER  IROW1  ICOL1  IROW2  ICOL2    HYDCHR";
const char* LABEL_ACTIVE = "BARRIER  LAYER  IROW1  ICOL1  IROW2  ICOL2     HYDCHR";

// Value v of barrier l, both counted from 1: layer, row and column of the first cell, row and
// column of the second, then the hydraulic characteristic or factor. It returns a reference, so
// callers also store through it.
inline float& hfb(int v, int l) { return hfblist.HFB(v, l); }
// The cell numbers share a float array with the characteristic. A float holds whole numbers
// exactly up to 16,777,216, so the cast gives back the number stored, up to that size.
inline int ihfb(int v, int l) { return static_cast<int>(hfblist.HFB(v, l)); }

// n is the number printed and l the row shown. read_barriers counts within its block, while
// activate prints the position in the list.
void echo_barrier(int IOUT, int n, int l) {
  plat::wfmt(IOUT, "(1X,I6,2X,I5,1X,4(2X,I5),2X,1PG11.4)", n, ihfb(1, l), ihfb(2, l), ihfb(3, l), ihfb(4, l), ihfb(5, l),
             hfb(6, l));
}

// Tests the value after scaling, so a negative scale factor or parameter value is caught as well:
// 2 times -1 is refused. Zero passes. A negative value could bring the denominator in apply() to
// 0, as C = 4, W = 2 and T = -2 do.
void refuse_negative(int IOUT, int l) {
  if (hfb(6, l) >= 0.0f) return;
  plat::wfmt(IOUT, "(1X,/1X,'BARRIER ',I6,': HYDRAULIC CHARACTERISTIC ',1PG12.5,' IS BELOW 0 -- STOP EXECUTION (GWF2HFB7AR)')",
             l, hfb(6, l));
  USTOPMSG(" ");
}

// Reads n barrier rows into rows first.. of the list, after the block's control lines.
void read_barriers(int n, int first, int IN, int IOUT, const char* label) {
  const bool print = hfblist.IPRHFB == 1;
  int in = IN;
  std::string line;
  // The reads below go through in, which starts as IN, and the call leaves the block's first line
  // in line. close99 records whether a unit has to be closed at the end.
  const bool close99 = open_list_source(in, line, IOUT, print, print, false, "A BARRIER");
  int icol = 1, istart = 0, istop = 0, nn = 0;
  float r = 0.0f;
  float sfac = 1.0f;
  // The search for SFAC works on a copy, because line may already be the first barrier and must
  // reach the loop unaltered.
  std::string look = line;
  UPARSEWORD(look, icol, istart, istop, 1, nn, r, IOUT, in);
  if (UWORD(look, istart, istop) == "SFAC") {
    UPARSEWORD(look, icol, istart, istop, 3, nn, sfac, IOUT, in);
    if (print) plat::wfmt(IOUT, "(1X,'LIST SCALING FACTOR= ',1PG12.5)", sfac);
    // The SFAC line is used up, so the first barrier is fetched here. Without SFAC it is already
    // in line, and sfac stays 1 for this block.
    URDLINE(in, line, KLINE, "A BARRIER");
  }
  if (print) {
    plat::wfmt(IOUT, "(1X,/1X,A)", label);
    plat::wfmt(IOUT, "(1X,A)", std::string(std::string_view(label).size() + 3, '-'));
  }
  for (int m = 1; m <= n; ++m) {
    // Barrier 1 is already in line, so n barriers need n - 1 further reads here.
    if (m > 1) URDLINE(in, line, KLINE, "A BARRIER");
    const int l = first + m - 1;
    icol = 1;
    int v[5] = {0, 0, 0, 0, 0};
    for (int& x : v) UPARSEWORD(line, icol, istart, istop, 2, x, r, IOUT, in);
    float h = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 3, nn, h, IOUT, in);
    // The row is stored and echoed before its cell numbers are tested, so with printing on a
    // refused barrier still appears in the listing ahead of the message.
    for (int c = 0; c < 5; ++c) hfb(c + 1, l) = static_cast<float>(v[c]);
    hfb(6, l) = h * sfac;
    if (print) echo_barrier(IOUT, m, l);
    const char* bad = nullptr;
    if (v[0] < 1 || v[0] > gb::NLAY)
      bad = " Layer number in list is outside of the grid";
    else if (v[1] < 1 || v[1] > gb::NROW || v[3] < 1 || v[3] > gb::NROW)
      bad = " Row number in list is outside of the grid";
    else if (v[2] < 1 || v[2] > gb::NCOL || v[4] < 1 || v[4] > gb::NCOL)
      bad = " Column number in list is outside of the grid";
    if (bad != nullptr) {
      plat::wlist(IOUT, bad);
      USTOPMSG(" ");
    }
    refuse_negative(IOUT, l);
  }
  if (close99) plat::close_unit(plat::OPENCLOSE_UNIT);
}

// Orders each barrier's two cells and checks that they are neighbours along a row or a column.
void check_locations(int first, int n, int IOUT) {
  // Faults are gathered over the whole block, so one run reports each misplaced barrier before it
  // stops.
  bool bad = false;
  for (int m = 1; m <= n; ++m) {
    const int l = first + m - 1;
    // Rows and columns are ordered separately. Cells (3,5) and (3,4) become (3,4) and (3,5). A
    // diagonal pair such as (2,5) and (3,4) becomes (2,4) and (3,5), which changes the cells but
    // leaves both differences at 1, so it is still refused. apply() relies on this order, since it
    // finds the face from the first cell.
    const int r1 = std::min(ihfb(2, l), ihfb(4, l)), r2 = std::max(ihfb(2, l), ihfb(4, l));
    const int c1 = std::min(ihfb(3, l), ihfb(5, l)), c2 = std::max(ihfb(3, l), ihfb(5, l));
    hfb(2, l) = static_cast<float>(r1);
    hfb(4, l) = static_cast<float>(r2);
    hfb(3, l) = static_cast<float>(c1);
    hfb(5, l) = static_cast<float>(c2);
    const int dr = r2 - r1, dc = c2 - c1;
    // Exactly one difference must be 1 and the other 0, so a barrier between a cell and itself is
    // refused too.
    if ((dr == 1 && dc == 0) || (dr == 0 && dc == 1)) continue;
    plat::wfmt(IOUT, "(1X,'ERROR DETECTED IN LOCATION DATA OF BARRIER NO. ',I6)", m);
    bad = true;
  }
  if (bad) USTOPMSG(" ");
}

// Activates one parameter named on the next line and copies its barriers into force.
void activate(int IN, int IOUT) {
  namespace pb = karstel_parameter_block;
  // An iout of 0 silences only the echo; error messages still go to IOUT.
  const int iout = hfblist.IPRHFB == 1 ? IOUT : 0;
  std::string line;
  URDLINE(IN, line, KLINE, "A PARAMETER NAME");
  int icol = 1, istart = 0, istop = 0, nn = 0;
  float r = 0.0f;
  UPARSEWORD(line, icol, istart, istop, 0, nn, r, IOUT, IN);
  const std::string name(plat::rtrim(UWORD(line, istart, istop)));
  plat::wfmt(IOUT, "(/,' Parameter:  ',A)", name);
  const int ip = karstel_param_detail::find_named_parameter(name, "HFB ", "HFB ", "HFB ", false, IOUT);
  // Naming a parameter twice would copy its barriers twice, and apply() would then put each of
  // them on its face two times.
  if (pb::PRMACTIVE(ip) != 0) {
    plat::wfmt(IOUT, "(/,1X,'*** ERROR: PARAMETER \"',A,'\" HAS ALREADY BEEN ACTIVATED THIS STRESS PERIOD',/,"
                     "' -- STOP EXECUTION (UPARLSTSUB)')",
               pb::PRMNAME(ip));
    USTOPMSG(" ");
  }
  pb::PRMACTIVE(ip) = 1;
  // PRMLOC holds the first and last rows of the definition, both included: rows 31 to 35 are 5
  // barriers.
  const int nlst = pb::PRMLOC(2, ip) - pb::PRMLOC(1, ip) + 1;
  const int first = hfblist.NHFB + 1;
  hfblist.NHFB += nlst;
  // Active rows end at NHFBNOP + MXHFBP and the parameter definitions start right after. Testing
  // before the copy keeps an activation from overwriting definitions that are still needed.
  const int maxact = hfblist.NHFBNOP + hfblist.MXHFBP;
  if (hfblist.NHFB > maxact) {
    plat::wfmt(IOUT, "(1X,/1X,'THE NUMBER OF ACTIVE LIST ENTRIES (',I6,')',/1X,'IS GREATER THAN THE MAXIMUM ALLOWED (',I6,')')",
               hfblist.NHFB, maxact);
    USTOPMSG(" ");
  }
  if (iout > 0) {
    plat::wfmt(iout, "(1X,A)", LABEL_ACTIVE);
    plat::wfmt(iout, "(1X,56('-'))");
  }
  for (int m = 0; m < nlst; ++m) {
    const int src = pb::PRMLOC(1, ip) + m, dst = first + m;
    for (int v = 1; v <= 6; ++v) hfb(v, dst) = hfb(v, src);
    // Replaces the copied factor with factor times parameter value, so 0.5 with a value of 4
    // becomes 2. The definition itself keeps its factor.
    hfb(6, dst) = hfb(6, src) * pb::PRMVALUE(ip);
    if (iout > 0) echo_barrier(iout, dst, dst);
    refuse_negative(IOUT, dst);
  }
}

// Thickness of a cell's saturated part: up to the head when the head lies below the top, 0
// when it lies below the bottom.
inline float saturated(float top, float bot, float h) {
  // With top 100 and bottom 90, a head of 96 gives 6, a head of 105 gives 10 and a head of 85
  // gives 0.
  const float t = std::min(top, h) - bot;
  return t > 0.0f ? t : 0.0f;
}

// Combines barrier l in series with the conductance of its face, with thickness factor T.
inline void apply(int l, float T) {
  const int k = ihfb(1, l), r1 = ihfb(2, l), c1 = ihfb(3, l), r2 = ihfb(4, l);
  float* face = nullptr;
  float w = 0.0f;
  // Equal rows mean neighbours along a row: the face is in CONDROW and its width is that row's
  // DELC. Otherwise the face is in CONDCOL, with the column's DELR as width. Both arrays are
  // indexed by the cell with the lower number, which check_locations has put first.
  if (r1 == r2) {
    face = &gb::CONDROW(c1, r1, k);
    w = gb::DELC(r1);
  } else {
    face = &gb::CONDCOL(c1, r1, k);
    w = gb::DELR(c1);
  }
  const float c = *face;
  if (c == 0.0f) return;
  // With C = 6, W = 100 and T = 0.02, W T is 2 and the face becomes 12 / 8 = 1.5. The result
  // replaces C, so a second barrier on the face starts from 1.5. For the same reason, a repeated
  // call needs a freshly computed conductance, or the barrier counts again. T = 0 closes the face.
  const float denom = c + w * T;
  *face = denom == 0.0f ? 0.0f : w * c * T / denom;
}

// The thickness factor of barrier l: H times the mean of the two cells' thicknesses.
inline float full_thickness(int l) {
  // Uses whole cell thicknesses, whatever the heads. Cells 10 and 14 thick with H = 0.5 give 0.5
  // times 12, or 6.
  const int k = ihfb(1, l), r1 = ihfb(2, l), c1 = ihfb(3, l), r2 = ihfb(4, l), c2 = ihfb(5, l);
  const float t1 = boundary_frame::cell_top(c1, r1, k) - boundary_frame::cell_bottom(c1, r1, k);
  const float t2 = boundary_frame::cell_top(c2, r2, k) - boundary_frame::cell_bottom(c2, r2, k);
  return hfb(6, l) * 0.5f * (t1 + t2);
}

}  // namespace

void GWF2HFB7AR(int IN, int IGRID) {
  boundary_frame::check_grid(IGRID, "HFB");
  const int IOUT = gb::ILISTUNIT;
  hfblist = {};
  plat::wfmt(IOUT, "(1X,/1X,'HFB -- HORIZONTAL-FLOW BARRIER',' PACKAGE, ZKR VERSION 1.0.5, 4/05/2012.',/,'   INPUT READ FROM "
                   "UNIT ',I4)",
             IN);
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int icol = 1, istart = 0, istop = 0, nn = 0;
  float r = 0.0f;
  UPARSEWORD(line, icol, istart, istop, 2, hfblist.NHFBNP, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, hfblist.MXHFBP, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, hfblist.NHFBNOP, r, IOUT, IN);
  // Negative counts are taken as 0, so the sizes and loops below never see one.
  hfblist.NHFBNP = std::max(hfblist.NHFBNP, 0);
  hfblist.MXHFBP = std::max(hfblist.MXHFBP, 0);
  hfblist.NHFBNOP = std::max(hfblist.NHFBNOP, 0);
  UPARSEWORD(line, icol, istart, istop, 1, nn, r, IOUT, IN);
  if (UWORD(line, istart, istop) == "NOPRINT") hfblist.IPRHFB = 0;
  karstel_param_detail::check_parameter_count(IN, hfblist.NHFBNP);
  plat::wfmt(IOUT, "(1X,I5,' PARAMETERS DEFINE A MAXIMUM OF ',I6,' HORIZONTAL FLOW BARRIERS')", hfblist.NHFBNP,
             hfblist.MXHFBP);
  plat::wfmt(IOUT, "(1X,I6,' HORIZONTAL FLOW BARRIERS NOT DEFINED BY',' PARAMETERS')", hfblist.NHFBNOP);
  if (hfblist.IPRHFB == 0) plat::wfmt(IOUT, "(1X,'LISTS OF HORIZONTAL FLOW BARRIER CELLS WILL NOT BE PRINTED')");
  // The parameter share counts twice, once for active copies and once for definitions. With
  // NHFBNOP = 10 and MXHFBP = 20, rows 1 to 10 hold the direct barriers, 11 to 30 the active
  // copies and 31 to 50 the definitions. The sum is formed in 64 bits and checked before it is
  // narrowed to int.
  const long long rows = static_cast<long long>(hfblist.NHFBNOP) + 2LL * hfblist.MXHFBP;
  // A cell has two faces toward its neighbours, and barriers on one face combine in series, so
  // the barriers may outnumber the cells; the grid's list limit leaves several per face.
  check_grid_list_size(IN, rows, "BARRIER LIST");
  hfblist.MXHFB = static_cast<int>(rows);
  hfblist.NHFBNEXT = hfblist.NHFBNOP + hfblist.MXHFBP + 1;
  allocate_for_file(IN, "THE BARRIER LIST", [] { hfblist.HFB.allocate(1, 6, 1, hfblist.MXHFB, 0.0f); });
  if (gb::LAYTRANHD(1) < 0) {
    plat::wfmt(IOUT, "(/,A,/,A)", " ERROR: SELECTED FLOW PACKAGE DOES NOT SUPPORT HFB PACKAGE", " -- STOP EXECUTION (GWF2HFB7AR)");
    USTOPMSG(" ");
  }
  plat::wfmt(IOUT, "(//,1X,I5,' HFB parameters')", hfblist.NHFBNP);
  for (int p = 1; p <= hfblist.NHFBNP; ++p) {
    // UPARLSTRP moves NHFBNEXT past the rows it reserves, so the old value is kept: it is the
    // block's first row, and the difference is its length.
    const int lstbeg = hfblist.NHFBNEXT;
    int ip = 0, numinst = 0;
    UPARLSTRP(hfblist.NHFBNEXT, hfblist.MXHFB, IN, IOUT, ip, "HFB ", "HFB", 1, numinst);
    if (numinst > 0) {
      plat::wlist(IOUT, " INSTANCES ARE NOT SUPPORTED FOR HFB");
      USTOPMSG(" ");
    }
    const int nlst = hfblist.NHFBNEXT - lstbeg;
    read_barriers(nlst, lstbeg, IN, IOUT, LABEL_FACTOR);
    check_locations(lstbeg, nlst, IOUT);
  }
  // NHFB counts barriers in force only; the definitions just read are not among them. The direct
  // barriers must be counted before any activation, because activate() appends after row NHFB.
  hfblist.NHFB = 0;
  plat::wfmt(IOUT, "(/,1X,I6,' BARRIERS NOT DEFINED BY PARAMETERS')", hfblist.NHFBNOP);
  if (hfblist.NHFBNOP > 0) {
    read_barriers(hfblist.NHFBNOP, 1, IN, IOUT, LABEL_HYDCHR);
    hfblist.NHFB += hfblist.NHFBNOP;
    check_locations(1, hfblist.NHFBNOP, IOUT);
  }
  UPARTYPDEACT("HFB");
  if (hfblist.NHFBNP > 0) {
    URDLINE(IN, line, KLINE, "THE NUMBER OF PARAMETERS TO USE");
    int nuse = 0;
    icol = 1;
    UPARSEWORD(line, icol, istart, istop, 2, nuse, r, IOUT, IN);
    for (int p = 1; p <= nuse; ++p) activate(IN, IOUT);
  }
  // Barriers in layers of constant conductances are applied once, here.
  for (int l = 1; l <= hfblist.NHFB; ++l)
    if (gb::LAYTRANHD(ihfb(1, l)) == 0) apply(l, full_thickness(l));
  plat::wfmt(IOUT, "(/,1X,I6,' HFB BARRIERS')", hfblist.NHFB);
}

void GWF2HFB7FORMULATE(int IGRID) {
  boundary_frame::check_grid(IGRID, "HFB");
  for (int l = 1; l <= hfblist.NHFB; ++l) {
    const int k = ihfb(1, l);
    // Layers with LAYTRANHD of 0 had their barriers applied in AR and must not get them again.
    // GWF2HFB7UPWCOND covers the same layers as this routine, so running both on one set of
    // conductances would count each barrier twice.
    if (gb::LAYTRANHD(k) <= 0) continue;
    const int r1 = ihfb(2, l), c1 = ihfb(3, l), r2 = ihfb(4, l), c2 = ihfb(5, l);
    // Each side's saturated thickness at its current head, none below its bottom.
    const float s1 = saturated(boundary_frame::cell_top(c1, r1, k), boundary_frame::cell_bottom(c1, r1, k),
                               static_cast<float>(gb::HNEW(c1, r1, k)));
    const float s2 = saturated(boundary_frame::cell_top(c2, r2, k), boundary_frame::cell_bottom(c2, r2, k),
                               static_cast<float>(gb::HNEW(c2, r2, k)));
    // The mean includes a dry side as 0: thicknesses 6 and 0 give 3, so the barrier term reaches 0
    // through thickness only when both sides are dry.
    apply(l, hfb(6, l) * 0.5f * (s1 + s2));
  }
}

void GWF2HFB7UPWCOND(int IGRID) {
  // Reads no heads or cell thicknesses. As apply() changes the faces in place, each call expects
  // conductances that do not yet include the barriers.
  boundary_frame::check_grid(IGRID, "HFB");
  for (int l = 1; l <= hfblist.NHFB; ++l)
    if (gb::LAYTRANHD(ihfb(1, l)) > 0) apply(l, hfb(6, l));
}

void GWF2HFB7DEALLOC(int IGRID) {
  boundary_frame::check_grid(IGRID, "HFB");
  hfblist = {};
}
