// Evapotranspiration package. With the ET cell's head h, surface S, maximum rate C (a volume per
// time) and extinction depth X, the loss is C at or above S and C (1 - (S - h) / X) down to
// S - X, as C - C S / X on the right-hand side and - C / X on the diagonal.
#include "karstel/boundary/gwf2evt7.h"

#include <string>

#include "karstel/boundary/boundary_frame.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"

namespace gb = karstel_grid_block;
namespace as = karstel_areal_stress_arrays;

namespace {

// The label of the budget term and of the saved cell-by-cell flows, filled to 16 characters with
// leading blanks.
const plat::Chr<16> TERM("              ET");

// The ET cell's layer of column c (0-based, column fastest) by the option, 0 under option 2 when
// the column has none; ib is IBOUND, n2 the cells of a layer.
inline int et_layer(int c, const int* ib, int n2) {
  if (as::NEVTOP == 1) return 1;
  if (as::NEVTOP == 2) return as::IEVT.data()[c];
  // A fixed-head cell has a negative IBOUND and ends the search like an active one; the callers
  // then skip it, so nothing is drawn from the cells beneath. If the whole column is inactive,
  // layer 1 is returned and skipped in the same way.
  for (int k = 1; k <= gb::NLAY; ++k)
    if (ib[static_cast<std::size_t>(k - 1) * n2 + c] != 0) return k;
  return 1;
}

}  // namespace

// Set-up: reads the options, gives the arrays their starting values and reads the parameter
// definitions, in the order in which they stand in the file.
void GWF2EVT7AR(int IN, int IGRID) {
  boundary_frame::check_grid(IGRID, "EVT");
  const int IOUT = gb::ILISTUNIT;
  as::CELLET.allocate(1, gb::NCOL, 1, gb::NROW, 1, gb::NLAY, 0.0f);
  as::INIEVT = 0;
  plat::wfmt(IOUT, "(1X,/1X,'EVT -- EVAPOTRANSPIRATION PACKAGE, VERSION 7,',' 5/2/2005',/,9X,'INPUT READ FROM UNIT ',I4)",
             IN);
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  as::NPEVT = 0;
  // Has to run before the header integers are taken, because those are read from the line that
  // this call leaves in line.
  UPARARRHDR(IN, IOUT, line, as::NPEVT);
  int v[2] = {0, 0};
  boundary_frame::read_header_integers(line, gb::IFREEFMT, 2, v, IN, IOUT);
  as::NEVTOP = v[0];
  as::IEVTCB = v[1];
  check_signed_code(IN, as::IEVTCB, "CELL-BY-CELL UNIT");
  if (as::NEVTOP < 1 || as::NEVTOP > 3) {
    plat::wfmt(IOUT, "(1X,'ILLEGAL ET OPTION CODE (NEVTOP = ',I5,') -- SIMULATION ABORTING')", as::NEVTOP);
    USTOPMSG(" ");
  }
  if (as::NEVTOP == 1) plat::wfmt(IOUT, "(1X,'OPTION 1 -- EVAPOTRANSPIRATION FROM TOP LAYER')");
  if (as::NEVTOP == 2)
    plat::wfmt(IOUT, "(1X,'OPTION 2 -- EVAPOTRANSPIRATION FROM ONE SPECIFIED',' NODE IN EACH VERTICAL COLUMN')");
  if (as::NEVTOP == 3)
    plat::wfmt(IOUT, "(1X,'OPTION 3 -- EVAPOTRANSPIRATION FROM HIGHEST ACTIVE',' NODE IN EACH VERTICAL COLUMN')");
  if (as::IEVTCB > 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT ',I4)", as::IEVTCB);
  // Until a period reads them: no ET, surfaces and depths 0, and layer 1.
  as::EVTR.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  as::EXDP.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  as::SURF.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  as::IEVT.allocate(1, gb::NCOL, 1, gb::NROW, 1);
  // Lets GWF2EVT7RPSS recognise the first stress period, when there is nothing earlier to reuse.
  as::NEVTREADS = 0;
  plat::wfmt(IOUT, "(1X,//1X,I5,' Evapotranspiration parameters')", as::NPEVT);
  for (int n = 1; n <= as::NPEVT; ++n) {
    int ip = 0;
    plat::Chr<4> ptyp;
    UPARARRRP(IN, IOUT, ip, 0, ptyp, 1, 1, 0);
    if (!(ptyp == plat::Chr<4>("EVT"))) {
      plat::wfmt(IOUT, "(1X,'Parameter type must be EVT')");
      USTOPMSG(" ");
    }
  }
}

// Reads one stress period; a negative flag keeps the array of the period before. The arrays are
// read in the order in which they stand in the file: surface, rate, extinction depth and, under
// option 2 only, layer index.
void GWF2EVT7RPSS(int IN, int IGRID) {
  boundary_frame::check_grid(IGRID, "EVT");
  const int IOUT = gb::ILISTUNIT;
  int flags[4] = {0, 0, 0, 0};
  boundary_frame::read_count_record(IN, gb::IFREEFMT, as::NEVTOP == 2 ? 4 : 3, flags, "THE ET FLAGS");
  const int insurf = flags[0], inevtr = flags[1], inexdp = flags[2], inievt = flags[3];
  // Must be set before the counter goes up, or a first period that asks for reuse would not be
  // refused.
  const bool first = as::NEVTREADS == 0;
  ++as::NEVTREADS;
  if (insurf < 0) {
    if (first) boundary_frame::refuse_first_reuse("SURF", "GWF2EVT7RPSS");
    plat::wfmt(IOUT, "(1X,/1X,'REUSING SURF FROM LAST STRESS PERIOD')");
  } else {
    UREAD2DREAL(boundary_frame::plane(as::SURF), "              ET SURFACE", gb::NROW, gb::NCOL, 0, IN, IOUT);
  }
  if (inevtr < 0) {
    if (first) boundary_frame::refuse_first_reuse("EVTR", "GWF2EVT7RPSS");
    plat::wfmt(IOUT, "(1X,/1X,'REUSING EVTR FROM LAST STRESS PERIOD')");
  } else {
    // Without parameters any flag of 0 or more means that the array itself follows; with them,
    // inevtr is the number of parameters to apply, which is why 0 is refused below.
    if (as::NPEVT == 0) {
      UREAD2DREAL(boundary_frame::plane(as::EVTR), " EVAPOTRANSPIRATION RATE", gb::NROW, gb::NCOL, 0, IN, IOUT);
    } else {
      UPARTYPDEACT("EVT");
      plat::wfmt(IOUT, "(1X,///1X,'EVTR array defined by the following parameters:')");
      if (inevtr == 0) {
        plat::wfmt(IOUT, "(A,A,/,A,A)", " ERROR: When parameters are defined for the EVT", " Package, at least one parameter",
                   " must be specified", " each stress period -- STOP EXECUTION (GWF2EVT7RPSS)");
        USTOPMSG(" ");
      }
      UPARARRSUB2(boundary_frame::plane(as::EVTR), gb::NCOL, gb::NROW, 0, inevtr, IN, IOUT, "EVT",
                  " EVAPOTRANSPIRATION RATE", "EVT", as::INIEVT);
    }
    // From a rate per area to a volume per time of the column.
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) as::EVTR(j, i) = gb::DELC(i) * as::EVTR(j, i) * gb::DELR(j);
  }
  if (inexdp < 0) {
    if (first) boundary_frame::refuse_first_reuse("EXDP", "GWF2EVT7RPSS");
    plat::wfmt(IOUT, "(1X,/1X,'REUSING EXDP FROM LAST STRESS PERIOD')");
  } else {
    UREAD2DREAL(boundary_frame::plane(as::EXDP), "        EXTINCTION DEPTH", gb::NROW, gb::NCOL, 0, IN, IOUT);
  }
  // The other options do not read a layer index: option 1 uses layer 1 and option 3 searches the
  // column each time.
  if (as::NEVTOP != 2) return;
  if (inievt < 0) {
    if (first) boundary_frame::refuse_first_reuse("IEVT", "GWF2EVT7RPSS");
    plat::wfmt(IOUT, "(1X,/1X,'REUSING IEVT FROM LAST STRESS PERIOD')");
    return;
  }
  UREAD2DINT(boundary_frame::plane(as::IEVT), "          ET LAYER INDEX", gb::NROW, gb::NCOL, 0, IN, IOUT);
  boundary_frame::check_layer_array(as::IEVT, "IEVT");
}

// Adds the loss to the equations in the form inflow = HCOEF * h - RHSIDE, choosing the branch from
// the current HNEW. Above the surface the loss is constant and touches only the right-hand side;
// below it the part that varies with the head goes to the diagonal.
void GWF2EVT7FORMULATE(int IGRID) {
  boundary_frame::check_grid(IGRID, "EVT");
  // Columns in the order rows, then columns within a row; the arrays run column fastest.
  const int n2 = gb::NCOL * gb::NROW;
  const int* ib = gb::IBOUND.data();
  const double* hnew = gb::HNEW.data();
  double* rhs = gb::RHSIDE.data();
  double* hcof = gb::HCOEF.data();
  const float *evtr = as::EVTR.data(), *surf = as::SURF.data(), *exdp = as::EXDP.data();
  for (int c = 0; c < n2; ++c) {
    const int k = et_layer(c, ib, n2);
    // This must come before the index is formed: for layer 0, k - 1 is negative and would wrap to
    // a huge unsigned value.
    if (k == 0) continue;
    // The position in the three-dimensional arrays. With 10 columns and 5 rows, c = 12 is row 2,
    // column 3, and in layer 3 it becomes 2 * 50 + 12 = 112.
    const std::size_t x = static_cast<std::size_t>(k - 1) * n2 + c;
    if (ib[x] <= 0) continue;
    const float cc = evtr[c], ss = surf[c], xx = exdp[c];
    const double hh = hnew[x];
    if (hh >= static_cast<double>(ss)) {
      rhs[x] += static_cast<double>(cc);
    } else if (static_cast<double>(ss) - hh < static_cast<double>(xx)) {
      // With a rate of 10, surface 100, extinction depth 5 and head 98, the right-hand side gains
      // 10 - 200 = -190 and the diagonal loses 2, so the flow is -2 * 98 + 190 = -6, which is 10 *
      // (1 - 2 / 5) taken out.
      rhs[x] += static_cast<double>(cc) - static_cast<double>(cc * ss / xx);
      hcof[x] -= static_cast<double>(cc / xx);
    }
  }
}

// Works out the losses again from the final heads, with the same cells and limits as
// GWF2EVT7FORMULATE, so the two must be changed together to keep the budget in step with the
// equations.
void GWF2EVT7BUDGET(int KSTP, int KPER, int IGRID) {
  boundary_frame::check_grid(IGRID, "EVT");
  const int IOUT = gb::ILISTUNIT;
  boundary_frame::clear_buff();
  const int ibd = as::IEVTCB > 0 ? gb::ICBCFL : 0;
  double ratout = 0.0;
  const int n2 = gb::NCOL * gb::NROW;
  const int* ib = gb::IBOUND.data();
  const double* hnew = gb::HNEW.data();
  float* buff = gb::BUFF.data();
  const float *evtr = as::EVTR.data(), *surf = as::SURF.data(), *exdp = as::EXDP.data();
  for (int c = 0; c < n2; ++c) {
    const int k = et_layer(c, ib, n2);
    // Under option 3 the layer found is recorded even for columns that are then skipped, because
    // UBDSV3 is given IEVT along with the flows.
    if (as::NEVTOP == 3) as::IEVT.data()[c] = k;
    if (k == 0) continue;
    const std::size_t x = static_cast<std::size_t>(k - 1) * n2 + c;
    if (ib[x] <= 0) continue;
    const float cc = evtr[c], ss = surf[c], xx = exdp[c];
    const double hh = hnew[x];
    double q = 0.0;
    if (hh >= static_cast<double>(ss)) {
      q = -static_cast<double>(cc);
    } else if (static_cast<double>(ss) - hh < static_cast<double>(xx)) {
      // The same straight line multiplied out, negative for water leaving: with the numbers used
      // in GWF2EVT7FORMULATE, 98 * -2 + (200 - 10) = -6.
      q = hh * static_cast<double>(-cc / xx) + static_cast<double>(cc * ss / xx - cc);
    } else {
      // The cell keeps the 0 that clear_buff gave it.
      continue;
    }
    buff[x] = static_cast<float>(q);
    ratout -= q;
  }
  // Comes after the loop so that CELLET receives the complete set of this step's flows, with
  // losses as negative values and 0 in cells without any.
  as::CELLET = gb::BUFF;
  if (ibd == 1)
    UBUDSV(KSTP, KPER, TERM, as::IEVTCB, array_view(std::as_const(gb::BUFF)), gb::NCOL, gb::NROW, gb::NLAY, IOUT);
  if (ibd == 2)
    UBDSV3(KSTP, KPER, TERM, as::IEVTCB, array_view(std::as_const(gb::BUFF)), boundary_frame::plane(as::IEVT),
           as::NEVTOP, gb::NCOL, gb::NROW, gb::NLAY, IOUT, gb::DELT, gb::PERTIME, gb::TOTIM);
  // There is no inflow from this package; ratout has been summed with its sign reversed and is
  // entered as a positive outflow.
  karstel_budget_table::enter_budget_term(TERM, 0.0f, static_cast<float>(ratout));
}

void GWF2EVT7DEALLOC(int IGRID) {
  boundary_frame::check_grid(IGRID, "EVT");
  as::SURF.deallocate();
  as::EVTR.deallocate();
  as::EXDP.deallocate();
  as::IEVT.deallocate();
}
