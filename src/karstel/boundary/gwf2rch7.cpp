// Recharge package. RECH holds each column's recharge as a volume per time; it is subtracted from
// the right-hand side of the column's receiving cell.
#include "karstel/boundary/gwf2rch7.h"

#include <string>

#include "karstel/boundary/boundary_frame.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"

namespace gb = karstel_grid_block;
namespace as = karstel_areal_stress_arrays;

namespace {

const plat::Chr<16> TERM("        RECHARGE");

// The layer that receives column c's recharge (0-based, column fastest), 0 when it receives none;
// ib is IBOUND, n2 the cells of a layer.
inline int receiving_layer(int c, const int* ib, int n2) {
  // FORMULATE, BUDGET and rch_receiving_layer all take the layer from here, so the equations, the
  // budget and outside callers agree on the receiving cell.
  switch (as::NRCHOP) {
    case 1:
      // Under option 1, recharge over an inactive or fixed-head top cell is dropped, not passed
      // down to a lower layer.
      return ib[c] > 0 ? 1 : 0;
    case 2: {
      const int k = as::IRCH.data()[c];
      // A layer of 0 is ruled out first, as it would index before the array. With 200 cells in a
      // layer, k = 3 and c = 5 give index 405.
      return k != 0 && ib[static_cast<std::size_t>(k - 1) * n2 + c] > 0 ? k : 0;
    }
    default:
      // The first active cell from the top; a fixed-head cell above it ends the search.
      for (int k = 1; k <= gb::NLAY; ++k) {
        const int v = ib[static_cast<std::size_t>(k - 1) * n2 + c];
        // IBOUND values of 0, 0, 1 down a column give layer 3, while 0, -1, 1 give 0.
        if (v < 0) return 0;
        if (v > 0) return k;
      }
      return 0;
  }
}

}  // namespace

int rch_receiving_layer(int col, int row) {
  // Answers 0 for a position outside the grid or when the arrays it needs are not allocated, so a
  // caller cannot tell these from a column that receives nothing.
  if (col < 1 || col > gb::NCOL || row < 1 || row > gb::NROW || !gb::IBOUND.allocated()) return 0;
  if (as::NRCHOP == 2 && !as::IRCH.allocated()) return 0;
  const int n2 = gb::NCOL * gb::NROW;
  // Turns the 1-based column and row into the 0-based index: column 4 of row 3 in a grid of 10
  // columns is 23.
  return receiving_layer((row - 1) * gb::NCOL + (col - 1), gb::IBOUND.data(), n2);
}

void GWF2RCH7AR(int IN, int IGRID) {
  boundary_frame::check_grid(IGRID, "RCH");
  const int IOUT = gb::ILISTUNIT;
  plat::wfmt(IOUT, "(1X,/1X,'RCH -- RECHARGE PACKAGE, VERSION 7, 5/2/2005',' INPUT READ FROM UNIT ',I4)", IN);
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  as::NPRCH = 0;
  UPARARRHDR(IN, IOUT, line, as::NPRCH);
  int v[2] = {0, 0};
  boundary_frame::read_header_integers(line, gb::IFREEFMT, 2, v, IN, IOUT);
  as::NRCHOP = v[0];
  as::IRCHCB = v[1];
  check_signed_code(IN, as::IRCHCB, "CELL-BY-CELL UNIT");
  // With other codes refused here, the default branch of receiving_layer stands for option 3
  // alone.
  if (as::NRCHOP < 1 || as::NRCHOP > 3) {
    plat::wfmt(IOUT, "(1X,'ILLEGAL RECHARGE OPTION CODE (NRCHOP = ',I5,') -- SIMULATION ABORTING')", as::NRCHOP);
    USTOPMSG(" ");
  }
  if (as::NRCHOP == 1) plat::wfmt(IOUT, "(1X,'OPTION 1 -- RECHARGE TO TOP LAYER')");
  if (as::NRCHOP == 2) plat::wfmt(IOUT, "(1X,'OPTION 2 -- RECHARGE TO ONE SPECIFIED NODE IN EACH',' VERTICAL COLUMN')");
  if (as::NRCHOP == 3) plat::wfmt(IOUT, "(1X,'OPTION 3 -- RECHARGE TO HIGHEST ACTIVE NODE IN',' EACH VERTICAL COLUMN')");
  if (as::IRCHCB > 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT ',I4)", as::IRCHCB);
  // Until a period reads them: no recharge, and layer 1.
  as::RECH.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  // Allocated under every option, not just 2: BUDGET stores the layers found under option 3 in it
  // and hands it to UBDSV3.
  as::IRCH.allocate(1, gb::NCOL, 1, gb::NROW, 1);
  as::INIRCH = 0;
  as::NRCHREADS = 0;
  plat::wfmt(IOUT, "(1X,//1X,I5,' Recharge parameters')", as::NPRCH);
  for (int n = 1; n <= as::NPRCH; ++n) {
    int ip = 0;
    plat::Chr<4> ptyp;
    UPARARRRP(IN, IOUT, ip, 0, ptyp, 1, 1, 0);
    if (!(ptyp == plat::Chr<4>("RCH"))) {
      plat::wfmt(IOUT, "(1X,'Parameter type must be RCH')");
      USTOPMSG(" ");
    }
  }
}

void GWF2RCH7RPLL(int IN, int IGRID) {
  boundary_frame::check_grid(IGRID, "RCH");
  const int IOUT = gb::ILISTUNIT;
  int flags[2] = {0, 0};
  // Only option 2 has a second flag. Otherwise inirch keeps its 0 and is never used, because the
  // routine returns before the layer part.
  boundary_frame::read_count_record(IN, gb::IFREEFMT, as::NRCHOP == 2 ? 2 : 1, flags, "THE RECHARGE FLAGS");
  const int inrech = flags[0], inirch = flags[1];
  // Taken before the count goes up, so a negative flag in the first period is refused: there is
  // nothing yet to reuse.
  const bool first = as::NRCHREADS == 0;
  ++as::NRCHREADS;
  if (inrech < 0) {
    if (first) boundary_frame::refuse_first_reuse("RECH", "GWF2RCH7RPLL");
    plat::wfmt(IOUT, "(1X,/1X,'REUSING RECH FROM LAST STRESS PERIOD')");
  } else {
    if (as::NPRCH == 0) {
      UREAD2DREAL(boundary_frame::plane(as::RECH), "                RECHARGE", gb::NROW, gb::NCOL, 0, IN, IOUT);
    } else {
      UPARTYPDEACT("RCH");
      plat::wfmt(IOUT, "(1X,///1X,'RECH array defined by the following parameters:')");
      // With parameters defined, inrech is the number of them to use, so 0 is an error. Without
      // parameters, any value of 0 or more just means that the array is read.
      if (inrech == 0) {
        plat::wfmt(IOUT, "(A,A,/,A,A)", " ERROR: When parameters are defined for the RCH", " Package, at least one parameter",
                   " must be specified", " each stress period -- STOP EXECUTION (GWF2RCH7RPLL)");
        USTOPMSG(" ");
      }
      UPARARRSUB2(boundary_frame::plane(as::RECH), gb::NCOL, gb::NROW, 0, inrech, IN, IOUT, "RCH",
                  "                RECHARGE", "RCH", as::INIRCH);
    }
    // From a rate per area to a volume per time of the column.
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) as::RECH(j, i) = as::RECH(j, i) * gb::DELR(j) * gb::DELC(i);
  }
  if (as::NRCHOP != 2) return;
  if (inirch < 0) {
    if (first) boundary_frame::refuse_first_reuse("IRCH", "GWF2RCH7RPLL");
    plat::wfmt(IOUT, "(1X,/1X,'REUSING IRCH FROM LAST STRESS PERIOD')");
    return;
  }
  UREAD2DINT(boundary_frame::plane(as::IRCH), "    RECHARGE LAYER INDEX", gb::NROW, gb::NCOL, 0, IN, IOUT);
  // receiving_layer indexes IBOUND by these layers, so they are checked as soon as they are read.
  // A reused array went through this when it came in.
  boundary_frame::check_layer_array(as::IRCH, "IRCH");
}

void GWF2RCH7FORMULATE(int IGRID) {
  boundary_frame::check_grid(IGRID, "RCH");
  const int n2 = gb::NCOL * gb::NROW;
  const int* ib = gb::IBOUND.data();
  double* rhs = gb::RHSIDE.data();
  const float* rech = as::RECH.data();
  for (int c = 0; c < n2; ++c) {
    // The layer is looked up again at each call, so under option 3 the recharge moves down when
    // IBOUND shows that an upper cell has become inactive.
    const int k = receiving_layer(c, ib, n2);
    if (k > 0) rhs[static_cast<std::size_t>(k - 1) * n2 + c] -= static_cast<double>(rech[c]);
  }
}

void GWF2RCH7BUDGET(int KSTP, int KPER, int IGRID) {
  boundary_frame::check_grid(IGRID, "RCH");
  const int IOUT = gb::ILISTUNIT;
  boundary_frame::clear_buff();
  // Flows are saved only when a unit is given. Then 1 writes the full three-dimensional array and
  // 2 writes one value per column along with its layer.
  const int ibd = as::IRCHCB > 0 ? gb::ICBCFL : 0;
  double ratin = 0.0, ratout = 0.0;
  const int n2 = gb::NCOL * gb::NROW;
  const int* ib = gb::IBOUND.data();
  float* buff = gb::BUFF.data();
  const float* rech = as::RECH.data();
  int* irch = as::IRCH.data();
  for (int c = 0; c < n2; ++c) {
    // Option 3 records the layer found for UBDSV3, and a column that receives nothing is left at
    // 1. Under option 2 IRCH is input and must not be changed here.
    if (as::NRCHOP == 3) irch[c] = 1;
    const int k = receiving_layer(c, ib, n2);
    if (k == 0) continue;
    if (as::NRCHOP == 3) irch[c] = k;
    const float q = rech[c];
    buff[static_cast<std::size_t>(k - 1) * n2 + c] = q;
    // Negative recharge counts as outflow with its sign turned: -3 adds 3 to ratout. The sums are
    // kept in double and narrowed only for the budget table.
    if (q >= 0.0f)
      ratin += q;
    else
      ratout -= q;
  }
  if (ibd == 1)
    UBUDSV(KSTP, KPER, TERM, as::IRCHCB, array_view(std::as_const(gb::BUFF)), gb::NCOL, gb::NROW, gb::NLAY, IOUT);
  if (ibd == 2)
    UBDSV3(KSTP, KPER, TERM, as::IRCHCB, array_view(std::as_const(gb::BUFF)), boundary_frame::plane(as::IRCH),
           as::NRCHOP, gb::NCOL, gb::NROW, gb::NLAY, IOUT, gb::DELT, gb::PERTIME, gb::TOTIM);
  karstel_budget_table::enter_budget_term(TERM, static_cast<float>(ratin), static_cast<float>(ratout));
}

void GWF2RCH7DEALLOC(int IGRID) {
  boundary_frame::check_grid(IGRID, "RCH");
  // Once the arrays are released, rch_receiving_layer answers 0 under option 2, and FORMULATE and
  // BUDGET need a new GWF2RCH7AR first.
  as::RECH.deallocate();
  as::IRCH.deallocate();
}
