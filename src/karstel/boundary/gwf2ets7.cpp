// Segmented evapotranspiration package. Between end points of depth proportions x and rate
// proportions p (x 0 and p 1 at the surface, x 1 and p 0 at the extinction depth) the loss is
// the rate proportion interpolated along the segment that holds the head's depth, times the
// maximum rate; its slope S enters the diagonal, the rest the right-hand side.
#include "karstel/boundary/gwf2ets7.h"

#include <string>

#include "karstel/boundary/boundary_frame.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"

namespace gb = karstel_grid_block;
namespace as = karstel_areal_stress_arrays;

namespace {

// The label under which the budget term and the saved cell-by-cell flows are written; its 16
// characters are right-justified with leading blanks.
const plat::Chr<16> TERM("     ET SEGMENTS");

// Picks the one cell of column (j, i) that can lose water. Under option 3 the search stops at the
// first nonzero IBOUND, so a fixed-head cell (negative) also ends it; the callers then skip that
// cell and the column loses nothing, even with variable-head cells below. A column with no such
// cell gives layer 1, whose IBOUND of 0 makes the callers skip it too.
inline int et_layer(int j, int i) {
  if (as::NETSOP == 1) return 1;
  if (as::NETSOP == 2) return as::IETS(j, i);
  for (int k = 1; k <= gb::NLAY; ++k)
    if (gb::IBOUND(j, i, k) != 0) return k;
  return 1;
}

// The segment of column (j, i) that holds depth dd below a surface of extinction depth xx: its
// upper end point (x0, p0) and the slope s of the loss against the head, for maximum rate c.
struct Segment {
  float x0, p0;
  double s;
};
// Callers pass a depth dd above 0 and below xx, so xx is positive here. For example, with two
// segments, an inner end point at x 0.5 and p 0.25, xx = 4, c = 8 and dd = 3, the first segment
// ends at depth 2 and is passed over; the second gives pc = 0.25 * 8 = 2 and s = -2 / (0.5 * 4) =
// -1.
Segment segment(int j, int i, float c, float xx, double dd) {
  float x0 = 0.0f, p0 = 1.0f;
  for (int k = 1; k <= as::NETSEG; ++k) {
    // Only the inner end points are stored; the last segment always ends at x 1 and p 0, whatever
    // the arrays hold in layer NETSEG.
    const float x1 = k < as::NETSEG ? as::PXDP(j, i, k) : 1.0f;
    const float p1 = k < as::NETSEG ? as::PETM(j, i, k) : 0.0f;
    // A depth exactly on an end point belongs to the segment above it. With end points in
    // ascending order, a segment of zero length is therefore never chosen, and its zero divisor is
    // never used. The test on k makes the last segment take whatever depth remains.
    if (static_cast<double>(xx) * static_cast<double>(x1) >= dd || k == as::NETSEG) {
      const float pc = (p0 - p1) * c;
      const double s = -static_cast<double>(pc) / ((static_cast<double>(x1) - static_cast<double>(x0)) * xx);
      return {x0, p0, s};
    }
    x0 = x1;
    p0 = p1;
  }
  // Reached only if there are no segments, which GWF2ETS7ALP refuses; otherwise the last pass of
  // the loop returns.
  return {x0, p0, 0.0};
}

}  // namespace

void SGWF2ETS7SETPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "ETS"); }

// Set-up: the header must be read first, because NETSEG sizes the end-point arrays and NPETS sets
// how many parameter definitions follow it in the file.
void GWF2ETS7ALP(int IN, int IGRID) {
  boundary_frame::check_grid(IGRID, "ETS");
  const int IOUT = gb::ILISTUNIT;
  as::IETSPF = 20;
  plat::wfmt(IOUT,
             "(1X,/1X,'ETS7 -- EVAPOTRANSPIRATION SEGMENTS PACKAGE, VERSION 7,',' 2/28/2006',/,9X,'INPUT READ FROM "
             "UNIT ',I4)",
             IN);
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int v[4] = {0, 0, 0, 0};
  boundary_frame::read_header_integers(line, gb::IFREEFMT, 4, v, IN, IOUT);
  as::NETSOP = v[0];
  as::IETSCB = v[1];
  as::NPETS = v[2];
  as::NETSEG = v[3];
  check_signed_code(IN, as::IETSCB, "CELL-BY-CELL UNIT");
  if (as::NETSOP < 1 || as::NETSOP > 3) {
    plat::wfmt(IOUT, "(1X,'ILLEGAL ET OPTION CODE. SIMULATION ABORTING')");
    USTOPMSG(" ");
  }
  if (as::NETSOP == 1) plat::wfmt(IOUT, "(1X,'OPTION 1 -- EVAPOTRANSPIRATION FROM TOP LAYER')");
  if (as::NETSOP == 2)
    plat::wfmt(IOUT, "(1X,'OPTION 2 -- EVAPOTRANSPIRATION FROM ONE SPECIFIED',' NODE IN EACH VERTICAL COLUMN')");
  if (as::NETSOP == 3) plat::wfmt(IOUT, "(1X,'OPTION 3 -- EVAPOTRANSPIRATION FROM UPPERMOST ACTIVE ','CELL')");
  if (as::IETSCB > 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT ',I4)", as::IETSCB);
  // NPETS has already come from the header integers, so this call is given -1 where the EVT
  // package passes its input unit.
  UPARARRHDR(-1, IOUT, line, as::NPETS);
  if (as::NETSEG < 1) {
    plat::wfmt(IOUT, "(A,/,A)", " ERROR: EVAPOTRANSPIRATION RATE FUNCTION MUST CONTAIN AT",
               " LEAST ONE SEGMENT -- STOP EXECUTION (GWF2ETS7ALP)");
    USTOPMSG(" ");
  }
  if (as::NETSEG == 1)
    plat::wfmt(IOUT, "(1X,'EVAPOTRANSPIRATION RATE FUNCTION IS LINEAR')");
  else
    plat::wfmt(IOUT, "(1X,I5,' SEGMENTS DEFINE EVAPOTRANSPIRATION RATE FUNCTION')", as::NETSEG);
  // Until a period reads them: no ET, surfaces and depths 0, layer 1 and evenly spaced end points.
  as::ETSR.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  as::ETSX.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  as::ETSS.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  as::IETS.allocate(1, gb::NCOL, 1, gb::NROW, 1);
  // With a single segment the phases use the straight-line formula and never look at the end
  // points, so the two arrays shrink to one element each.
  if (as::NETSEG > 1) {
    allocate_for_file(IN, "THE SEGMENT ARRAYS", [] {
      as::PXDP.allocate(1, gb::NCOL, 1, gb::NROW, 1, as::NETSEG, 0.0f);
      as::PETM.allocate(1, gb::NCOL, 1, gb::NROW, 1, as::NETSEG, 0.0f);
    });
    for (int k = 1; k < as::NETSEG; ++k)
      for (int i = 1; i <= gb::NROW; ++i)
        for (int j = 1; j <= gb::NCOL; ++j) {
          // With four segments this gives x 0.25, 0.5 and 0.75 with p 0.75, 0.5 and 0.25, which
          // all lie on the same straight line as the one-segment function.
          as::PXDP(j, i, k) = static_cast<float>(k) / static_cast<float>(as::NETSEG);
          as::PETM(j, i, k) = 1.0f - as::PXDP(j, i, k);
        }
  } else {
    as::PXDP.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    as::PETM.allocate(1, 1, 1, 1, 1, 1, 0.0f);
  }
  // A count of 0 marks that no stress period has been read, which lets GWF2ETS7RPSS refuse a
  // request to reuse arrays that were never given.
  as::NETSREADS = 0;
  plat::wfmt(IOUT, "(1X,//1X,I5,' Evapotranspiration segments parameters')", as::NPETS);
  for (int n = 1; n <= as::NPETS; ++n) {
    int ip = 0;
    plat::Chr<4> ptyp;
    UPARARRRP(IN, IOUT, ip, 0, ptyp, 1, 1, 0);
    if (!(ptyp == plat::Chr<4>("ETS"))) {
      plat::wfmt(IOUT, "(1X,'Parameter type must be ETS')");
      USTOPMSG(" ");
    }
  }
}

// Reads one stress period. A negative flag keeps an array from the period before. The arrays
// follow in the file in the order surface, rate, depth, layer index and end points, so the blocks
// below cannot be reordered.
void GWF2ETS7RPSS(int IN, int IGRID) {
  SGWF2ETS7SETPTRS(IGRID);
  const int IOUT = gb::ILISTUNIT;
  int flags[5] = {0, 0, 0, 0, 0};
  // The flags are positional: the end-point flag is the fifth, so with several segments the layer
  // flag must be read even when the option is not 2 and its value goes unused.
  const int nflags = as::NETSEG > 1 ? 5 : (as::NETSOP == 2 ? 4 : 3);
  boundary_frame::read_count_record(IN, gb::IFREEFMT, nflags, flags, "THE ET SEGMENT FLAGS");
  const int inetss = flags[0], inetsr = flags[1], inetsx = flags[2], iniets = flags[3], insgdf = flags[4];
  // Taken before the counter goes up, so that it stays true for all the reuse checks of this call.
  const bool first = as::NETSREADS == 0;
  ++as::NETSREADS;
  if (inetss < 0) {
    if (first) boundary_frame::refuse_first_reuse("ETSS", "GWF2ETS7RPSS");
    plat::wfmt(IOUT, "(1X,/1X,'REUSING ETSS FROM LAST STRESS PERIOD')");
  } else {
    UREAD2DREAL(boundary_frame::plane(as::ETSS), "       ET SURFACE (ETSS)", gb::NROW, gb::NCOL, 0, IN, IOUT);
  }
  if (inetsr < 0) {
    if (first) boundary_frame::refuse_first_reuse("ETSR", "GWF2ETS7RPSS");
    plat::wfmt(IOUT, "(1X,/1X,'REUSING ETSR FROM LAST STRESS PERIOD')");
  } else {
    if (as::NPETS == 0) {
      UREAD2DREAL(boundary_frame::plane(as::ETSR), " EVAPOTRANS. RATE (ETSR)", gb::NROW, gb::NCOL, 0, IN, IOUT);
    } else {
      UPARTYPDEACT("ETS");
      plat::wfmt(IOUT, "(1X,///1X,'ETSR array defined by the following parameters:')");
      // With parameters, inetsr is the number of parameters to apply rather than a plain read
      // flag, so 0 would leave the rate undefined and stops the run.
      if (inetsr == 0) {
        plat::wfmt(IOUT, "(A,A,/,A,A)", " ERROR: When parameters are defined for the ETS", " Package, at least one parameter",
                   " must be specified", " each stress period -- STOP EXECUTION (GWF2ETS7RPSS)");
        USTOPMSG(" ");
      }
      UPARARRSUB2(boundary_frame::plane(as::ETSR), gb::NCOL, gb::NROW, 0, inetsr, IN, IOUT, "ETS",
                  " EVAPOTRANS. RATE (ETSR)", "ETS", as::IETSPF);
    }
    // Turns a rate per area into a volume per time: 0.002 over a cell of 100 by 50 becomes 10. It
    // stays inside the reading branch because a reused ETSR has already been multiplied, and a
    // second pass would scale it by the area again.
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) as::ETSR(j, i) = gb::DELC(i) * as::ETSR(j, i) * gb::DELR(j);
  }
  if (inetsx < 0) {
    if (first) boundary_frame::refuse_first_reuse("ETSX", "GWF2ETS7RPSS");
    plat::wfmt(IOUT, "(1X,/1X,'REUSING ETSX FROM LAST STRESS PERIOD')");
  } else {
    UREAD2DREAL(boundary_frame::plane(as::ETSX), " EXTINCTION DEPTH (ETSX)", gb::NROW, gb::NCOL, 0, IN, IOUT);
  }
  if (as::NETSOP == 2) {
    if (iniets < 0) {
      if (first) boundary_frame::refuse_first_reuse("IETS", "GWF2ETS7RPSS");
      plat::wfmt(IOUT, "(1X,/1X,'REUSING IETS FROM LAST STRESS PERIOD')");
    } else {
      UREAD2DINT(boundary_frame::plane(as::IETS), "   ET LAYER INDEX (IETS)", gb::NROW, gb::NCOL, 0, IN, IOUT);
      // An entry of 0 gives its column no ET; one outside the grid's layers is refused.
      boundary_frame::check_layer_array(as::IETS, "IETS", true);
    }
  }
  if (as::NETSEG <= 1) return;
  if (insgdf < 0) {
    if (first) boundary_frame::refuse_first_reuse("PXDP AND PETM", "GWF2ETS7RPSS");
    plat::wfmt(IOUT, "(1X,/1X,'REUSING PXDP AND PETM FROM LAST STRESS PERIOD')");
    return;
  }
  for (int k = 1; k < as::NETSEG; ++k) {
    plat::wfmt(IOUT, "(/,' PXDP AND PETM ARRAYS FOR INTERSECTION ',I4,' OF HEAD/ET RELATION:')", k);
    UREAD2DREAL(layer_view(as::PXDP, k), "EXTINCT. DEP. PROPORTION", gb::NROW, gb::NCOL, 0, IN, IOUT);
    UREAD2DREAL(layer_view(as::PETM, k), "      ET RATE PROPORTION", gb::NROW, gb::NCOL, 0, IN, IOUT);
  }
}

// Adds each column's loss to the flow equations, where a cell's inflow from a boundary is HCOEF *
// h - RHSIDE; a loss therefore raises RHSIDE or lowers HCOEF. It depends on the current HNEW, so
// the segment chosen can change from one call to the next.
void GWF2ETS7FORMULATE(int IGRID) {
  SGWF2ETS7SETPTRS(IGRID);
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      const int k = et_layer(j, i);
      // The test for k = 0 has to come first, since IBOUND has no layer 0. Fixed-head and inactive
      // cells take no loss.
      if (k == 0 || gb::IBOUND(j, i, k) <= 0) continue;
      const float c = as::ETSR(j, i), ss = as::ETSS(j, i), xx = as::ETSX(j, i);
      const double hh = gb::HNEW(j, i, k);
      if (hh >= static_cast<double>(ss)) {
        gb::RHSIDE(j, i, k) += static_cast<double>(c);
        continue;
      }
      const double dd = static_cast<double>(ss) - hh;
      // This also keeps an extinction depth of 0 away from the divisions below, because the depth
      // dd is positive here.
      if (dd >= static_cast<double>(xx)) continue;
      if (as::NETSEG == 1) {
        gb::RHSIDE(j, i, k) += static_cast<double>(c) - static_cast<double>(c * ss / xx);
        gb::HCOEF(j, i, k) -= static_cast<double>(c / xx);
        continue;
      }
      const Segment g = segment(j, i, c, xx, dd);
      // The loss is c * p0 + s * (depth - x0 * xx), with the part in the head moved to the
      // diagonal. In the example at segment(), with surface 10 and head 7, rhs = 2 - 1 * (10 - 2)
      // = -6, and the flow is -1 * 7 + 6 = -1, a loss of 1.
      const double rhs = static_cast<double>(c * g.p0) + g.s * (static_cast<double>(ss) - static_cast<double>(g.x0) * xx);
      gb::HCOEF(j, i, k) += static_cast<double>(static_cast<float>(g.s));
      gb::RHSIDE(j, i, k) += static_cast<double>(static_cast<float>(rhs));
    }
}

// Recomputes the loss from the final heads with the same cell choice and branches as
// GWF2ETS7FORMULATE; a change to the function in one must be made in the other, or the budget no
// longer matches the equations.
void GWF2ETS7BUDGET(int KSTP, int KPER, int IGRID) {
  SGWF2ETS7SETPTRS(IGRID);
  const int IOUT = gb::ILISTUNIT;
  boundary_frame::clear_buff();
  const int ibd = as::IETSCB > 0 ? gb::ICBCFL : 0;
  double ratout = 0.0;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      const int k = et_layer(j, i);
      // Stores the layer found before any cell is skipped, so that the layer array handed to
      // UBDSV3 has an entry for every column.
      if (as::NETSOP == 3) as::IETS(j, i) = k;
      if (k == 0 || gb::IBOUND(j, i, k) <= 0) continue;
      const float c = as::ETSR(j, i), ss = as::ETSS(j, i), xx = as::ETSX(j, i);
      const double hh = gb::HNEW(j, i, k);
      // Flows are negative when water leaves the cell; at or below the extinction depth q stays 0.
      double q = 0.0;
      if (hh >= static_cast<double>(ss)) {
        q = -static_cast<double>(c);
      } else {
        const double dd = static_cast<double>(ss) - hh;
        if (dd < static_cast<double>(xx)) {
          if (as::NETSEG == 1) {
            q = hh * static_cast<double>(-c / xx) + static_cast<double>(c * ss / xx - c);
          } else {
            const Segment g = segment(j, i, c, xx, dd);
            q = g.s * hh - g.s * (static_cast<double>(ss) - static_cast<double>(g.x0) * xx) -
                static_cast<double>(c * g.p0);
          }
        }
      }
      gb::BUFF(j, i, k) = static_cast<float>(q);
      ratout -= q;
    }
  if (ibd == 1)
    UBUDSV(KSTP, KPER, TERM, as::IETSCB, array_view(std::as_const(gb::BUFF)), gb::NCOL, gb::NROW, gb::NLAY, IOUT);
  if (ibd == 2)
    UBDSV3(KSTP, KPER, TERM, as::IETSCB, array_view(std::as_const(gb::BUFF)), boundary_frame::plane(as::IETS),
           as::NETSOP, gb::NCOL, gb::NROW, gb::NLAY, IOUT, gb::DELT, gb::PERTIME, gb::TOTIM);
  // This package only removes water, so its inflow is 0 and the outflow is entered as a positive
  // total.
  karstel_budget_table::enter_budget_term(TERM, 0.0f, static_cast<float>(ratout));
}

// Frees the arrays only; the options and the period counter keep their values until GWF2ETS7ALP
// sets them again.
void GWF2ETS7DEALLOC(int IGRID) {
  SGWF2ETS7SETPTRS(IGRID);
  as::ETSS.deallocate();
  as::ETSR.deallocate();
  as::ETSX.deallocate();
  as::PXDP.deallocate();
  as::PETM.deallocate();
  as::IETS.deallocate();
}
