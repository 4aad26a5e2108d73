// Geometry input of a stress period: dataset 10 assigns geometry numbers and offsets to reaches,
// dataset 11 defines each geometry number once; the reaches named get their tables and layer
// ranges, two-dimensional reaches their cells, and the echo shows the items and tables.
#include <algorithm>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "platform/format.h"
#include "platform/units.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;

namespace {

// The values of one dataset 11 line. A field that the item's type or conductance option does not
// read keeps its zero, and NGEOPTS stays 1 for types without a list of points.
struct GeometryItem {
  int IGEONUM = 0, IGEOTYPE = 0, IGCNDOP = 0, NGEOPTS = 1;
  double GMANNING = 0, GWIDTH = 0, GBELEV = 0, GSSLOPE = 0, GCND = 0, GLK = 0, GCNDLN = 0, GETEXTD = 0;
};

// J is the item's position in dataset 11, not its geometry number or a reach. The blank message
// passed on makes swr_input_stop add only the file and line to the text printed here.
void negative_value_error(int J, const char* name, double v) {
  plat::wfmt(swr_listing_unit(), "(//1X,'ERROR REACH ITEM',I10,' WITH SPECIFIED ',A10,' = ',F15.7,' IS LESS THAN ZERO')",
             J, name, v);
  swr_input_stop(" ");
}

// Writes rows 1 to n of the reach's table arrays; the caller picks n, so the same arrays serve for
// the points given and for the full table.
void echo_table(int IOUT, const TREACH& r, int n) {
  plat::wfmt(IOUT, "(1X,A10,6(1X,A))", "         N", "  ELEVATION [L]", " XSECTAREA [L2]", "    VOLUME [L3]",
             "WET. PERIM. [L]", "  TOP WIDTH [L]", "SURF. AREA [L2]");
  std::string dash = " " + std::string(10, '-') + " ";
  for (int i = 0; i < 6; ++i) dash += std::string(15, '-') + " ";
  plat::write_line(IOUT, dash);
  for (int k = 1; k <= n; ++k)
    plat::wfmt(IOUT, "(1X,I10,6(1X,G15.7))", k, r.GELEV(k), r.GXAREA(k), r.GVOL(k), r.GWETPER(k), r.GTOPW(k),
               r.GSAREA(k));
}

// A value that does not apply becomes ten blanks, the width of G10.3, so the columns after it stay
// aligned.
std::string field(double v, bool applies) { return applies ? plat::sfmt("(G10.3)", v) : std::string(10, ' '); }

}  // namespace

// Dataset 10 has to be complete before dataset 11 is read, since the count of its distinct numbers
// decides how many item lines follow.
void swr_read_geometry(int IN, int KPER) {
  const int IOUT = swr_listing_unit();
  const int nr = SWR->NREACHES;
  SSWR_DATASET_BANNER("10");
  SSWR_SKIP_COMMENTS(IN);
  plat::Array1<float> rows;
  SSWR_READ_LIST(IN, IOUT, 3, SWR->IRDGEO, rows);
  plat::Array1<double> numbers;
  int nnum = 0;
  plat::Array1<double> listed;
  listed.allocate(1, std::max(SWR->IRDGEO, 1), 0.0);
  for (int i = 1; i <= SWR->IRDGEO; ++i) {
    // While a row number is set, an error stop names the file line of that row; the 0 set after
    // the loop returns to the current line of the unit.
    swr_list_row(i);
    // The list is flat, three values to a row: row 2 holds its reach, geometry number and offset
    // in rows(4), rows(5) and rows(6).
    const int R = swr_list_int(rows(3 * i - 2));
    if (R < 1 || R > nr) {
      plat::wfmt(IOUT, "(//1X,A,/1X,'ERROR REACH ITEM',I10,' WITH SPECIFIED ',A10,' = ',I10,/3X,"
                       "' IS LESS THAN ZERO OR GREATER THAN NREACHES [',I10,']')",
                 "INPUT ITEM 10: SWR REACH GEOMETRY DEFINITION", i, "     REACH", R, nr);
      swr_input_stop(" ");
    }
    const int N = swr_list_int(rows(3 * i - 1));
    // A number below 1 leaves the reach as it was, including its offset and its group's change
    // flag.
    if (N < 1) continue;
    TREACH& r = SWR->REACH(R);
    // If a reach is listed twice the last row wins, but the earlier number stays in the list and
    // still needs its definition in dataset 11.
    r.IGEONUM = N;
    listed(++nnum) = N;
    SWR->RCHGRP(r.IRG).IGEOCHG = 1;
    // The conversion goes through seven decimal digits, so an offset typed as 0.1 becomes the
    // double 0.1 and not the widened single 0.100000001.
    r.GOFFSET = SSWR_R4_TO_R8(rows(3 * i));
  }
  swr_list_row(0);
  // Sized to the rows kept, because the sort works on the whole array and unused zeros would count
  // as a geometry number.
  numbers.allocate(1, nnum);
  for (int k = 1; k <= nnum; ++k) numbers(k) = listed(k);
  // Ascending order is what the binary search in item_index relies on. Numbers 7, 3, 7 become 3,
  // 7, giving two items.
  SSWR_SORT_DISTINCT(numbers);
  const int nitems = nnum > 0 ? numbers.ubound() : 0;
  plat::Array1<int> defined;
  defined.allocate(1, std::max(nitems, 1), 0);
  // The reaches of each geometry number, so that an item visits only its own reaches.
  plat::Array1<int> first, next;
  // Chained lists: first holds the lowest reach of an item, next the following reach with the same
  // number, and 0 ends the chain.
  first.allocate(1, std::max(nitems, 1), 0);
  next.allocate(1, std::max(nr, 1), 0);
  // Finds the first entry not below num and returns its position, or 0 if it differs. With 3, 7,
  // 9, looking for 7 gives 2, while 8 ends at 9 and gives 0. Without items, numbers is not
  // touched.
  auto item_index = [&](int num) {
    int lo = 1, hi = nitems;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (numbers(mid) < num) lo = mid + 1;
      else hi = mid;
    }
    return nitems > 0 && numbers(lo) == num ? lo : 0;
  };
  // Going down makes each chain run upward: reaches 5 and 2 give first = 2, next(2) = 5. All
  // reaches are looked at, so one that kept its number from before is set again when that number
  // is redefined.
  for (int R = nr; R >= 1; --R) {
    const int idx = SWR->REACH(R).IGEONUM >= 1 ? item_index(SWR->REACH(R).IGEONUM) : 0;
    if (idx == 0) continue;
    next(R) = first(idx);
    first(idx) = R;
  }

  SSWR_DATASET_BANNER("11");
  SSWR_SKIP_COMMENTS(IN);
  int IU = IN, ICLOSE = 0;
  SSWR_LIST_CONTROL(IN, IOUT, IU, ICLOSE);
  for (int J = 1; J <= nitems; ++J) {
    // For the first item SSWR_LIST_CONTROL has already passed over the comments.
    if (J > 1) SSWR_SKIP_COMMENTS(IU);
    INPUT_UNIT_IN_USE = IU;
    std::string line;
    URDLINE(IU, line, KLINE, "ZID1 dataset 11");
    // icol moves on with each word read, so the order of the next_int and next_real calls below is
    // the order of values on the line. A type 2 item with IGCNDOP 3 reads GMANNING, GWIDTH,
    // GBELEV, GSSLOPE, GLK, GCNDLN after its three integers.
    int icol = 1, istart = 0, istop = 0, n = 0;
    float rv = 0.0f;
    auto next_int = [&]() {
      UPARSEWORD(line, icol, istart, istop, 2, n, rv, IOUT, IU);
      return n;
    };
    auto next_real = [&]() {
      UPARSEWORD(line, icol, istart, istop, 3, n, rv, IOUT, IU);
      return SSWR_R4_TO_R8(rv);
    };
    GeometryItem g;
    g.IGEONUM = next_int();
    g.IGEOTYPE = next_int();
    g.IGCNDOP = next_int();
    if (g.IGEOTYPE < 1 || g.IGEOTYPE > 5)
      swr_input_stop("IGEOTYPE " + std::to_string(g.IGEOTYPE) + " OF GEOMETRY ITEM " + std::to_string(J) +
                     " MUST BE 1 TO 5");
    if (g.IGCNDOP < 0 || g.IGCNDOP > 3)
      swr_input_stop("IGCNDOP " + std::to_string(g.IGCNDOP) + " OF GEOMETRY ITEM " + std::to_string(J) +
                     " MUST BE 0 TO 3");
    const int idx = item_index(g.IGEONUM);
    // This test comes before defined(idx) is used, as 0 is no valid position there.
    if (idx == 0) swr_input_stop("GEOMETRY NUMBER " + std::to_string(g.IGEONUM) + " IS NOT ASSIGNED IN DATASET 10");
    if (defined(idx) != 0) swr_input_stop("GEOMETRY NUMBER " + std::to_string(g.IGEONUM) + " IS DEFINED TWICE");
    defined(idx) = 1;
    g.GMANNING = next_real();
    if (g.GMANNING < 0.0) negative_value_error(J, "GMANNING", g.GMANNING);
    if (g.IGEOTYPE == 3 || g.IGEOTYPE == 4) {
      g.NGEOPTS = next_int();
      if (g.NGEOPTS < 2)
        swr_input_stop("NGEOPTS OF GEOMETRY ITEM " + std::to_string(J) + " MUST BE AT LEAST 2");
    }
    if (g.IGEOTYPE == 1 || g.IGEOTYPE == 2) {
      g.GWIDTH = next_real();
      // Stricter than the sign checks: a width of zero is refused as well.
      if (g.GWIDTH < 1.0e-6) {
        plat::wfmt(IOUT, "(//1X,'ERROR REACH ITEM',I10,' WITH SPECIFIED ',A10,' = ',G15.7,' IS LESS THAN',1X,G15.7)", J,
                   "GWIDTH", g.GWIDTH, 1.0e-6);
        swr_input_stop(" ");
      }
      g.GBELEV = next_real();
    }
    if (g.IGEOTYPE == 2) {
      g.GSSLOPE = next_real();
      if (g.GSSLOPE < 0.0) negative_value_error(J, "GSSLOPE", g.GSSLOPE);
    }
    if (g.IGCNDOP == 0) {
      g.GCND = next_real();
      if (g.GCND < 0.0) negative_value_error(J, "GCND", g.GCND);
    }
    if (g.IGCNDOP == 1 || g.IGCNDOP == 3) {
      g.GLK = next_real();
      if (g.GLK < 0.0) negative_value_error(J, "GLK", g.GLK);
    }
    if (g.IGCNDOP == 2 || g.IGCNDOP == 3) {
      g.GCNDLN = next_real();
      if (g.GCNDLN < 0.0) negative_value_error(J, "GCNDLN", g.GCNDLN);
    }
    if (g.IGEOTYPE == 5) g.GETEXTD = next_real();
    // The points are sized once their rows have been read.
    plat::Array2<double> pts;
    if (g.IGEOTYPE == 3 || g.IGEOTYPE == 4) {
      // pts has five columns for both types; a cross-section fills the first two and leaves the
      // rest zero.
      const int ncol = g.IGEOTYPE == 3 ? 2 : 5;
      SSWR_SKIP_COMMENTS(IU);
      plat::Array1<float> v;
      SSWR_READ_LIST(IU, IOUT, ncol, g.NGEOPTS, v);
      INPUT_UNIT_IN_USE = IU;
      pts.allocate(1, g.NGEOPTS, 1, 5, 0.0);
      for (int k = 1; k <= g.NGEOPTS; ++k)
        for (int c = 1; c <= ncol; ++c) pts(k, c) = SSWR_R4_TO_R8(v(ncol * (k - 1) + c));
      for (int k = 2; k <= g.NGEOPTS; ++k) {
        // Equal distances are allowed, which permits a vertical wall, but table elevations must
        // strictly rise. The negated comparison also refuses NaN.
        if (g.IGEOTYPE == 3 && pts(k, 1) < pts(k - 1, 1))
          swr_input_stop("DISTANCES OF THE CROSS-SECTION OF GEOMETRY ITEM " + std::to_string(J) + " DECREASE");
        if (g.IGEOTYPE == 4 && !(pts(k, 1) > pts(k - 1, 1)))
          swr_input_stop("ELEVATIONS OF THE TABLE OF GEOMETRY ITEM " + std::to_string(J) + " ARE NOT ASCENDING");
      }
    } else {
      pts.allocate(1, g.NGEOPTS, 1, 5, 0.0);
    }
    // The chain can be empty if later rows of dataset 10 gave all its reaches another number.
    for (int R = first(idx); R != 0; R = next(R)) {
      SSWR_SET_REACH_GEOTAB(R, g.IGEOTYPE, g.IGCNDOP, g.NGEOPTS, g.GMANNING, g.GWIDTH, g.GBELEV, g.GSSLOPE, g.GCND,
                            g.GLK, g.GCNDLN, g.GETEXTD, pts);
      SSWR_SET_REACH_LAYERS(R);
    }
    if (SWR->IPTFLG > 0) {
      // Each item is echoed as soon as it is applied, so after an error the listing still shows
      // the items before it.
      if (J == 1) {
        plat::wfmt(IOUT, "(//1X,A,A,I10,/)", "SURFACE-WATER ROUTING GENERIC GEOMETRY DATA ", "FOR STRESS PERIOD", KPER);
        plat::wfmt(IOUT, "(1X,13(A,1X))", "  GEO ITEM", "   IGEONUM", "  IGEOTYPE", "   IGCNDOP", "   NGEOPTS",
                   "  GMANNING", "    GWIDTH", "    GBELEV", "   GSSLOPE", "  CONDUCT.", "  LEAKANCE", "    GCNDLN",
                   "   GETEXTD");
        plat::wfmt(IOUT, "(1X,A)", std::string(142, '-'));
      }
      const bool chan = g.IGEOTYPE == 1 || g.IGEOTYPE == 2;
      std::string text = plat::sfmt("(1X,5(I10,1X))", J, g.IGEONUM, g.IGEOTYPE, g.IGCNDOP, g.NGEOPTS);
      for (const std::string& f :
           {field(g.GMANNING, true), field(g.GWIDTH, chan), field(g.GBELEV, chan), field(g.GSSLOPE, g.IGEOTYPE == 2),
            field(g.GCND, g.IGCNDOP == 0), field(g.GLK, g.IGCNDOP == 1 || g.IGCNDOP == 3),
            field(g.GCNDLN, g.IGCNDOP == 2 || g.IGCNDOP == 3), field(g.GETEXTD, g.IGEOTYPE == 5)})
        text += f + " ";
      plat::write_line(IOUT, text);
    }
  }
  // The aquifer connections of all reaches, counted once the items have set their layer ranges.
  if (nitems >= 1) {
    // Summed afresh over all reaches, not just those changed. Both ends count: layers 2 to 4 add
    // 3. Without items the former total stands.
    SWR->NLAYCONN = 0;
    for (int R = 1; R <= nr; ++R) SWR->NLAYCONN += SWR->REACH(R).LAYEND - SWR->REACH(R).LAYSTR + 1;
  }
  if (ICLOSE != 0) SSWR_LIST_CONTROL(IN, IOUT, IU, ICLOSE);
  INPUT_UNIT_IN_USE = IN;
  for (int k = 1; k <= nitems; ++k)
    if (defined(k) == 0)
      swr_input_stop("GEOMETRY NUMBER " + std::to_string(static_cast<int>(numbers(k))) + " IS NOT DEFINED IN DATASET 11");

  if (SWR->IQM2D != 0) {
    // The map is rebuilt from empty, so a reach that is no longer type 5 leaves no trace; its
    // first index is the column.
    SWR->I2DRCH = 0;
    SWR->ICELLRCH.fill(0);
    SWR->CELLRCHVAL.fill(0.0);
    // Every sheet reach stands in the map, whether its geometry was given now or kept from an
    // earlier period: the cross slopes of the sheets must not lose a neighbour whose geometry
    // did not change.
    for (int R = 1; R <= nr; ++R) {
      const TREACH& r = SWR->REACH(R);
      if (r.IGEOTYPE == 5) {
        SWR->I2DRCH = 1;
        SWR->ICELLRCH(r.JRCHCOL, r.IRCHROW) = R;
      }
    }
  }
  // Everything below only prints.
  if (SWR->IPTFLG <= 0) return;
  for (int R = 1; R <= nr; ++R) {
    const TREACH& r = SWR->REACH(R);
    if (r.IGEONUM < 1) continue;
    if (r.IGEOTYPE == 3) {
      plat::wfmt(IOUT, "(/1X,'IRREGULAR CROSS-SECTION FOR REACH =',1X,I5,/1X,A10,1X,A,1X,A,/1X,A,1X,A,1X,A,1X)", R,
                 "         N", "H. DISTANCE [L]", "  ELEVATION [L]", std::string(10, '-'), std::string(15, '-'),
                 std::string(15, '-'));
      for (int k = 1; k <= r.NGXS; ++k) plat::wfmt(IOUT, "(1X,I10,2(1X,G15.7))", k, r.GXSDIST(k), r.GXSELEV(k));
    } else if (r.IGEOTYPE == 4) {
      plat::wfmt(IOUT, "(/1X,A,A,1X,I5)", "SPECIFIED STAGE, AREA, VOLUME, WETTED PERIMETER, ",
                 "TOP WIDTH RELATION FOR REACH =", R);
      // Shows the first NGEOPTS rows; the rating curve echo further down runs to NGTAB.
      echo_table(IOUT, r, r.NGEOPTS);
    }
  }
  plat::wfmt(IOUT, "(//1X,A,/1X,A)", "REACH RATING CURVE DATA FOR STRESS PERIOD", std::string(90, '-'));
  for (int R = 1; R <= nr; ++R) {
    const TREACH& r = SWR->REACH(R);
    if (r.IGEONUM < 1) continue;
    plat::wfmt(IOUT, "(/1X,'REACH   =',1X,I5,/1X,'LAYSTR  =',1X,I5,/1X,'LAYEND  =',1X,I5)", R, r.LAYSTR, r.LAYEND);
    echo_table(IOUT, r, r.NGTAB);
  }
}
