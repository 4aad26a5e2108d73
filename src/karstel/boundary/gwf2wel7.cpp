// Well package. A well adds its rate Q to its cell's right-hand side. Under the Newton solver a
// withdrawal (Q < 0) from a convertible layer applies Q f(h), f rising from 0 at the cell bottom
// to 1 at PHIRAMP times the cell thickness above it, and the Newton matrix's diagonal receives
// the derivative Q f'(h) of that inflow.
#include "karstel/boundary/gwf2wel7.h"

#include <string>

#include "input/basin_module.h"
#include "karstel/boundary/boundary_frame.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace bl = karstel_boundary_lists;
using bl::WELLIST;

namespace {

const boundary_frame::ListTexts TEXTS = {"WEL", "Q", "AUXILIARY WELL VARIABLE: ", "LISTS OF WELL CELLS WILL NOT BE PRINTED",
                                         20, 1, 4, 4, "WELL NO.  LAYER   ROW   COL   STRESS FACTOR",
                                         "WELL NO.  LAYER   ROW   COL   STRESS RATE"};

const plat::Chr<16> TERM("           WELLS");

// A withdrawal is reduced under the Newton solver in a convertible layer.
bool reduced(float q, int IUNITZKR, int k) {
  return q < 0.0f && IUNITZKR != 0 && upw_property_block::LAYTYP(k) > 0;
}

// The water-allocation layer: one integer at the very start of the file.
void read_allocation_layer(int IN) {
  int layer = 0;
  plat::ListReader rd(IN);
  rd >> layer;
  rd.end();
  if (rd.iostat() < 0) stop_input_value(IN, "END OF FILE WHILE READING THE WATER-ALLOCATION LAYER");
  if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ THE WATER-ALLOCATION LAYER: " + rd.message());
  qlnk_module::qlnk_control.wallo_pump_layer = layer;
}

// The line after the option line: the settings of the reduction, or the first line of what
// follows, which is read again by its own reader.
void reduction_settings(int IN, int IUNITUPW, int IOUT) {
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  std::string look = line;
  UPARSEWORD(look, icol, istart, istop, 1, n, r, IOUT, IN);
  if (UWORD(look, istart, istop) == "PARAMETER") {
    // The parameter line belongs before the line of MXACTW; read here it would be consumed
    // without effect and its parameters' definitions read as stress-period data.
    plat::wfmt(IOUT, "(1X,/1X,'A PARAMETER LINE FOLLOWS THE LINE OF MXACTW IN THE WELL FILE;',"
                     "' IT MUST COME BEFORE THAT LINE -- STOP EXECUTION (GWF2WEL7AR)')");
    USTOPMSG(" ");
  }
  int np = 0, mxl = 0;
  UPARLSTHDR(IN, IOUT, line, np, mxl);
  icol = 1;
  UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
  if (UWORD(line, istart, istop) == "SPECIFY") {
    float phiramp = 0.0f;
    int iunit = 0;
    UPARSEWORD(line, icol, istart, istop, 3, n, phiramp, IOUT, IN);
    UPARSEWORD(line, icol, istart, istop, 2, iunit, r, IOUT, IN);
    if (phiramp < 1.0e-5f) phiramp = 1.0e-5f;
    if (iunit == 0) iunit = IOUT;
    // The report goes to the listing file or to a data file that the name file opened.
    if (iunit != IOUT && !(karstel_unit_table::is_data_unit(iunit) && plat::unit_is_open(iunit)))
      stop_input_value(IN, "REPORT UNIT " + std::to_string(iunit) + " IS NOT A DATA FILE OF THE NAME FILE");
    bl::PHIRAMP = phiramp;
    bl::IWELREPORT = iunit;
    plat::wfmt(IOUT,
               "(/1X,'NEGATIVE PUMPING RATES WILL BE REDUCED IF HEAD ',/' FALLS WITHIN THE INTERVAL PSIRAMP TIMES THE "
               "CELL ',/' THICKNESS. THE VALUE SPECIFIED FOR PHISRAMP IS ',E12.5,/' WELLS WITH REDUCED PUMPING WILL BE ',"
               "'REPORTED TO FILE UNIT NUMBER',I5)",
               bl::PHIRAMP, bl::IWELREPORT);
    return;
  }
  plat::backspace_unit(IN);
  if (IUNITUPW > 0) {
    bl::IWELREPORT = IOUT;
    plat::wfmt(IOUT, "(1X,'PHIRAMP WILL BE SET TO A DEFAULT VALUE OF 0.05',/1X,'WELLS WITH REDUCED PUMPING WILL BE ',"
                     "'REPORTED TO THE MAIN LISTING FILE')");
  }
}

}  // namespace

void SGWF2WEL7SAVEPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "WEL"); }
void SGWF2WEL7SETPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "WEL"); }

double GWF2WEL7RAMP(double H, double TOP, double BOT, double& DF) {
  const double x = H - BOT;
  const double s = static_cast<double>(bl::PHIRAMP) * (TOP - BOT);
  DF = 0.0;
  if (x < 0.0) return 0.0;
  if (x - s > static_cast<double>(-1.0e-14f)) return 1.0;
  const double s2 = s * s, s3 = s2 * s;
  DF = (-6.0 * x / s3 + 6.0 / s2) * x;
  return x * x * (3.0 / s2 - 2.0 * x / s3);
}

void GWF2WEL7AR(int IN, int IUNITUPW, int IGRID) {
  boundary_frame::check_grid(IGRID, "WEL");
  const int IOUT = gb::ILISTUNIT;
  auto& b = WELLIST;
  b = {};
  if (basin_module::basin_codes.karstel_coupling == 1) read_allocation_layer(IN);
  plat::wfmt(IOUT, "(1X,/1X,'WEL -- WELL PACKAGE, VERSION 1.0.6, 12/05/2012',' INPUT READ FROM UNIT ',I4)", IN);
  bl::PHIRAMP = 0.05f;
  bl::IWELREPORT = IOUT;
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int mxpw = 0;
  UPARLSTHDR(IN, IOUT, line, b.NPAR, mxpw);
  int v[2] = {0, 0};
  const int icol = boundary_frame::read_header_integers(line, gb::IFREEFMT, 2, v, IN, IOUT);
  const int mxactw = v[0];
  b.ICB = v[1];
  check_signed_code(IN, b.ICB, "CELL-BY-CELL UNIT");
  plat::wfmt(IOUT, "(1X,'MAXIMUM OF ',I6,' ACTIVE WELLS AT ONE TIME')", mxactw);
  if (b.ICB < 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE PRINTED WHEN ICBCFL NOT 0')");
  if (b.ICB > 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT ',I4)", b.ICB);
  kv4n_module::kv4n_control.max_well_sources = mxactw > 0 ? mxactw : 0;
  boundary_frame::scan_list_options(line, icol, b, TEXTS, IN, IOUT);
  reduction_settings(IN, IUNITUPW, IOUT);
  b.NVALS = 5 + b.NAUX;
  if (mxactw < 1) {
    plat::wfmt(IOUT, "(1X,'Deactivating the Well Package because MXACTW=0')");
    karstel_unit_table::IUNIT(karstel_unit_table::slot_number(karstel_unit_table::Slot::WEL)) = 0;
  }
  // A negative MXACTW counts as 0 for the sizes, so that the parameters' rows lie in the list.
  boundary_frame::size_list(b, mxactw, mxpw, IN);
  plat::wfmt(IOUT, "(1X,//1X,I5,' Well parameters')", b.NPAR);
  boundary_frame::define_list_parameters(b, TEXTS, IN, IOUT);
  SGWF2WEL7SAVEPTRS(IGRID);
}

void GWF2WEL7RP(int IN, int IGRID) {
  SGWF2WEL7SETPTRS(IGRID);
  const int IOUT = gb::ILISTUNIT;
  auto& b = WELLIST;
  boundary_frame::read_period_list(
      b, TEXTS,
      {"REUSING NON-PARAMETER WELLS FROM LAST STRESS PERIOD",
       "(1X,/1X,'THE NUMBER OF ACTIVE WELLS (',I6,') IS GREATER THAN MXACTW(',I6,')')"},
      IN, IOUT);
  if (b.NACT == 1)
    plat::wfmt(IOUT, "(1X,/1X,I6,' WELL ')", b.NACT);
  else
    plat::wfmt(IOUT, "(1X,/1X,I6,' WELLS')", b.NACT);
  boundary_frame::check_linked_capacity(b, "WEL", IOUT);
}

void GWF2WEL7FORMULATE(int IUNITZKR, int IGRID) {
  SGWF2WEL7SETPTRS(IGRID);
  const ArrayView<const int> ib = array_view(std::as_const(gb::IBOUND));
  const ArrayView<double> rhs = array_view(gb::RHSIDE);
  boundary_frame::for_rows_by_cell(WELLIST, [&](const float* row, int n) {
    if (ib[n] <= 0) return;
    const int k = static_cast<int>(row[0]), i = static_cast<int>(row[1]), j = static_cast<int>(row[2]);
    const float q = row[3];
    if (reduced(q, IUNITZKR, k)) {
      double df = 0.0;
      const double f = GWF2WEL7RAMP(gb::HNEW(j, i, k), boundary_frame::cell_top(j, i, k),
                                    boundary_frame::cell_bottom(j, i, k), df);
      gb::RHSIDE(j, i, k) -= static_cast<double>(q) * f;
      // The inflow Q f(h) enters the cell's residual; its derivative belongs on the diagonal.
      namespace zk = zkr_solver_block;
      zk::AMAT(zk::IROWST(zk::IACTNUM(j, i, k))) += static_cast<double>(q) * df;
    } else {
      rhs[n] -= static_cast<double>(q);
    }
  });
}

float wel_applied_rate(int l, int IUNITZKR) {
  auto& b = WELLIST;
  const float* row = boundary_frame::row_in_force(b, l);
  const int k = static_cast<int>(row[0]), i = static_cast<int>(row[1]), j = static_cast<int>(row[2]);
  if (gb::IBOUND(j, i, k) <= 0) return 0.0f;
  const float q = row[3];
  if (!reduced(q, IUNITZKR, k)) return q;
  double df = 0.0;
  const double f =
      GWF2WEL7RAMP(gb::HNEW(j, i, k), boundary_frame::cell_top(j, i, k), boundary_frame::cell_bottom(j, i, k), df);
  return static_cast<float>(static_cast<double>(q) * f);
}

void GWF2WEL7BUDGET(int KSTP, int KPER, int IUNITZKR, int IGRID) {
  SGWF2WEL7SETPTRS(IGRID);
  auto& b = WELLIST;
  const int report = bl::IWELREPORT;
  bool reported = false;
  double f = 1.0;  // reduction of the row just budgeted
  boundary_frame::list_budget(
      b, TERM, "(1X,'WELL ',I6,'   LAYER ',I3,'   ROW ',I5,'   COL ',I5,'   RATE ',1PG15.6)", 5, true, KSTP, KPER,
      [&](const float* row, int j, int i, int k, double& exact) {
        const float q = row[3];
        float rate = q;
        f = 1.0;
        if (reduced(q, IUNITZKR, k)) {
          double df = 0.0;
          f = GWF2WEL7RAMP(gb::HNEW(j, i, k), boundary_frame::cell_top(j, i, k), boundary_frame::cell_bottom(j, i, k),
                           df);
          rate = static_cast<float>(static_cast<double>(q) * f);
        }
        exact = static_cast<double>(rate);
        return rate;
      },
      [&](const float* row, int j, int i, int k, float rate) {
        if (!(f < 0.9999 && IUNITZKR != 0 && b.IPRINT == 1)) return;
        if (!reported)
          plat::wfmt(report,
                     "(/,' WELLS WITH REDUCED PUMPING FOR STRESS PERIOD ',I5,' TIME STEP ',I5,/,'   LAY   ROW   COL"
                     "         APPL.Q          ACT.Q        GW-HEAD       CELL-BOT')",
                     KPER, KSTP);
        reported = true;
        plat::wfmt(report, "(3I6,4E15.6)", k, i, j, row[3], rate, gb::HNEW(j, i, k), boundary_frame::cell_bottom(j, i, k));
      },
      [&] {
        if (reported) plat::write_line(report, "");
      });
}

void GWF2WEL7DEALLOC(int IGRID) {
  SGWF2WEL7SETPTRS(IGRID);
  WELLIST = {};
}

void wel_clear_linked_wells() { WELLIST.NLINK = 0; }

void wel_add_linked_well(int layer, int row, int column, float rate) {
  const float v[4] = {static_cast<float>(layer), static_cast<float>(row), static_cast<float>(column), rate};
  boundary_frame::add_linked_row(WELLIST, v, 4, "WEL");
}
