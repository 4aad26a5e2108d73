// ZKR Newton solver: package input, numbering of the active cells and the compressed-row
// structure, cell terms, residual and Jacobian, the damped head update with backtracking and the
// below-bottom adjustment, the outer iteration, and the dry-cell pass after a time step.
//
// Cell balance of a variable-head cell: the sum over its neighbours of conductance times
// (neighbour head minus cell head), plus HCOEF times the cell head, equals RHSIDE; the residual
// is the left side minus the right side. The Newton system is written for the new heads
// themselves: J x = J h - r, so the linear solution is the undamped new head of every cell.
#include "karstel/solvers/gwf2zkr1.h"

#include <cmath>
#include <string>

#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/solvers/gmres7.h"
#include "karstel/solvers/ilu_preconditioners.h"
#include "karstel/solvers/xmd7.h"
#include "karstel/solvers/xmd_library.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace zb = zkr_solver_block;
namespace upw = upw_property_block;

// Single-precision constants of the solver, used widened.
constexpr double kUpstreamTol = static_cast<double>(1.0e-15f);
constexpr double kBottomLift = static_cast<double>(1.0e-6f);
constexpr double kDrySum = static_cast<double>(1.0e-7f);
constexpr double kDryHeight = static_cast<double>(0.002f);

double top_of(int j, int i, int k) { return static_cast<double>(gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1)); }
double bottom_of(int j, int i, int k) { return static_cast<double>(gb::BOTELEV(j, i, gb::LBOTIDX(k))); }
double thickness(int j, int i, int k) { return top_of(j, i, k) - bottom_of(j, i, k); }

bool convertible(int k) { return upw::LAYTYP.allocated() && upw::LAYTYP(k) > 0; }

// Smoothed saturated fraction of a cell of a convertible layer (the flow package's function),
// used only for a known-head neighbour that has no number and so no stored fraction. A cell of
// zero or negative thickness counts as full.
double smoothed_fraction(double h, double top, double bot) {
  const double t = top - bot;
  if (t <= 0.0) return 1.0;
  const double w = zb::SMOOTHFRAC, v = 1.0 / (1.0 - w);
  double x = (h - bot) / t;
  if (x < 1.0e-9) x = 1.0e-9;
  if (x < w) return v * x * x / (2.0 * w);
  if (x < 1.0 - w) return (1.0 - v) / 2.0 + v * x;
  if (x < 1.0) return 1.0 - v * (1.0 - x) * (1.0 - x) / (2.0 * w);
  return 1.0;
}

// Saturated fraction of cell (j,i,k): the flow package's value for a numbered cell.
double saturated_fraction(int j, int i, int k) {
  const int n = zb::IACTNUM(j, i, k);
  if (n >= 1 && upw::SAT_FRACTION.allocated()) return upw::SAT_FRACTION(n);
  return smoothed_fraction(gb::HNEW(j, i, k), top_of(j, i, k), bottom_of(j, i, k));
}

// Face of neighbour m as seen from cell n: 1 layer above, 2 row before, 3 column before,
// 4 column after, 5 row after, 6 layer below.
int face_of(int n, int m) {
  if (zb::ACTCELL(m, 1) < zb::ACTCELL(n, 1)) return 1;
  if (zb::ACTCELL(m, 2) < zb::ACTCELL(n, 2)) return 2;
  if (zb::ACTCELL(m, 3) < zb::ACTCELL(n, 3)) return 3;
  if (zb::ACTCELL(m, 3) > zb::ACTCELL(n, 3)) return 4;
  if (zb::ACTCELL(m, 2) > zb::ACTCELL(n, 2)) return 5;
  return 6;
}

double face_head(int f) {
  switch (f) {
    case 1: return zb::HLAYM;
    case 2: return zb::HROWM;
    case 3: return zb::HCOLM;
    case 4: return zb::HCOLP;
    case 5: return zb::HROWP;
    default: return zb::HLAYP;
  }
}

double face_cond(int f) {
  switch (f) {
    case 1: return zb::CLAYM;
    case 2: return zb::CROWM;
    case 3: return zb::CCOLM;
    case 4: return zb::CCOLP;
    case 5: return zb::CROWP;
    default: return zb::CLAYP;
  }
}

void gather(int j, int i, int k, bool upstream) {
  using namespace zkr_solver_block;
  HLAYM = CLAYM = HROWM = CROWM = HCOLM = CCOLM = 0.0;
  HCOLP = CCOLP = HROWP = CROWP = HLAYP = CLAYP = 0.0;
  HCELL = gb::HNEW(j, i, k);
  // Horizontal conductance toward neighbour (jn,in): per unit saturated thickness in a
  // convertible layer, times the thickness and saturated fraction of the upstream cell.
  auto horizontal = [&](double b, int jn, int in) {
    if (!upstream) return b;
    const double hn = gb::HNEW(jn, in, k);
    int ju = j, iu = i;
    if (hn - HCELL > kUpstreamTol) {
      ju = jn;
      iu = in;
    }
    const double t = std::fmax(thickness(ju, iu, k), 0.0);
    return (b * t) * saturated_fraction(ju, iu, k);
  };
  if (k > 1 && gb::IBOUND(j, i, k - 1) != 0) {
    HLAYM = gb::HNEW(j, i, k - 1);
    CLAYM = gb::CONDVERT(j, i, k - 1);
  }
  if (i > 1 && gb::IBOUND(j, i - 1, k) != 0) {
    HROWM = gb::HNEW(j, i - 1, k);
    CROWM = horizontal(gb::CONDCOL(j, i - 1, k), j, i - 1);
  }
  if (j > 1 && gb::IBOUND(j - 1, i, k) != 0) {
    HCOLM = gb::HNEW(j - 1, i, k);
    CCOLM = horizontal(gb::CONDROW(j - 1, i, k), j - 1, i);
  }
  if (j < gb::NCOL && gb::IBOUND(j + 1, i, k) != 0) {
    HCOLP = gb::HNEW(j + 1, i, k);
    CCOLP = horizontal(gb::CONDROW(j, i, k), j + 1, i);
  }
  if (i < gb::NROW && gb::IBOUND(j, i + 1, k) != 0) {
    HROWP = gb::HNEW(j, i + 1, k);
    CROWP = horizontal(gb::CONDCOL(j, i, k), j, i + 1);
  }
  if (k < gb::NLAY && gb::IBOUND(j, i, k + 1) != 0) {
    HLAYP = gb::HNEW(j, i, k + 1);
    CLAYP = gb::CONDVERT(j, i, k);
  }
  DIAGCELL = gb::HCOEF(j, i, k);
  RHSCELL = gb::RHSIDE(j, i, k);
}

void gather_by_layer(int j, int i, int k) {
  if (convertible(k)) GWF2ZKR1TERMSUPW(j, i, k);
  else GWF2ZKR1TERMS(j, i, k);
}

// ---- Reading the package file ----

struct WordReader {
  int in = 0, iout = 0;
  std::string line;
  int icol = 1;

  int integer(const char* name) { return solver_line_int(line, icol, in, name); }
  double real(const char* name) { return solver_line_real(line, icol, in, name); }
  std::string word() {
    int n = 0, istart = 0, istop = 0;
    float r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 1, n, r, iout, in);
    return std::string(plat::rtrim(UWORD(line, istart, istop)));
  }
};

[[noreturn]] void range_stop(int in, const std::string& what) { stop_input_value(in, "ZKR INPUT: " + what); }

void write_option_lines(int iout, int ioptset) {
  switch (ioptset) {
    case 1:
      plat::wfmt(iout, "(1X,A)", "SIMPLE OPTION:");
      plat::wfmt(iout, "(1X,A)", "DEFAULT SOLVER INPUT VALUES REFLECT NEARLY LINEAR MODEL");
      break;
    case 2:
      plat::wfmt(iout, "(1X,A)", "MODERATE OPTION:");
      plat::wfmt(iout, "(1X,A,A)", "DEFAULT SOLVER", " INPUT VALUES REFLECT MODERETELY NONLINEAR MODEL");
      break;
    case 3:
      plat::wfmt(iout, "(1X,A)", "COMPLEX OPTION:");
      plat::wfmt(iout, "(1X,A,A)", "DEFAULT SOLVER", " INPUT VALUES REFLECT STRONGLY NONLINEAR MODEL");
      break;
    default:
      plat::wfmt(iout, "(1X,A)", "SPECIFIED OPTION:");
      plat::wfmt(iout, "(1X,A,A)", "SOLVER INPUT", " VALUES ARE SPECIFIED BY USER");
      break;
  }
}

// Values of the three preset option sets (single precision, widened).
void set_option_values(int ioptset) {
  using namespace zkr_solver_block;
  constexpr float red[] = {0.97f, 0.9f, 0.85f}, inc[] = {0.0001f, 0.0001f, 0.00001f},
                         mom[] = {0.0f, 0.1f, 0.1f}, tol[] = {1.5f, 1.1f, 1.1f}, bred[] = {0.97f, 0.9f, 0.7f};
  constexpr int btrk[] = {0, 0, 1}, nmax[] = {20, 20, 50};
  const int o = ioptset - 1;
  DBDRED = red[o];
  DBDINC = inc[o];
  DBDRELAX = 0.0;
  MOMENTUM = mom[o];
  IBTRK = btrk[o];
  NBTRKMAX = nmax[o];
  BTRKTOL = tol[o];
  BTRKRED = bred[o];
}

void write_echo(int iout, int mxiter) {
  using namespace zkr_solver_block;
  plat::wfmt(iout, "(1X,'  CONVERGENCE CRITERION OF',E15.6,' FOR HEAD SOLUTION')", HEADCRIT);
  plat::wfmt(iout, "(1X,'  AND A TOLERANCE OF',E15.6,' FOR FLOW SOLUTION AND ')", FLOWTOL);
  plat::wfmt(iout, "(1X,'  A MAXIMUM OF ',I5,' OUTER ITERATIONS. ')", mxiter);
  plat::write_line(iout, "");
  plat::write_line(iout, "");
  plat::wfmt(iout, "(1X,'  D-B-D REDUCTION FACTOR OF ',E15.6,' AND ')", DBDRED);
  plat::wfmt(iout, "(1X,'  A D-B-D INCREASE FACTOR OF ',E15.6,' AND ')", DBDINC);
  plat::wfmt(iout, "(1X,'  A D-B-D RELAXATION OF ',E15.6,' AND ')", DBDRELAX);
  plat::wfmt(iout, "(1X,'  A MOMENTUM FACTOR OF ',E15.6,' .')", MOMENTUM);
  plat::write_line(iout, "");
  plat::write_line(iout, "");
  if (IBTRK < 1) {
    plat::wlist(iout, "***BACKTRACKING IS INACTIVE***");
    return;
  }
  plat::wfmt(iout, "(1X,'  BACKTRACKING IS ACTIVE ')");
  plat::wfmt(iout, "(1X,'  THE MAXIMUM NUMBER OF BACKTRACKS IS ',I5,' AND ')", NBTRKMAX);
  plat::wfmt(iout, "(1X,'  THE BACKTRACKING TOLERANCE IS ',E15.6,' AND')", BTRKTOL);
  plat::wfmt(iout, "(1X,'  THE BACKTRACKING REDUCTION FACTOR IS ',E15.6)", BTRKRED);
  plat::write_line(iout, "");
}

// Values that would make the iteration meaningless stop the run at set-up.
void check_values(int in, int mxiter) {
  using namespace zkr_solver_block;
  if (!(HEADCRIT > 0.0)) range_stop(in, "HEADCRIT MUST BE ABOVE 0");
  if (!(FLOWTOL > 0.0)) range_stop(in, "FLOWTOL MUST BE ABOVE 0");
  if (mxiter < 1) range_stop(in, "MXITER MUST BE AT LEAST 1");
  if (!(SMOOTHFRAC > 0.0 && SMOOTHFRAC < 0.5)) range_stop(in, "SMOOTHFRAC MUST BE ABOVE 0 AND BELOW 0.5");
  if (IOPTSET != 4) return;
  if (!(DBDRED <= 1.0)) range_stop(in, "DBDRED MUST NOT BE ABOVE 1");
  if (!(DBDINC >= 0.0)) range_stop(in, "DBDINC MUST NOT BE BELOW 0");
  if (!(DBDRELAX >= 0.0 && DBDRELAX < 1.0)) range_stop(in, "DBDRELAX MUST BE AT LEAST 0 AND BELOW 1");
  if (!(MOMENTUM >= 0.0 && MOMENTUM < 1.0)) range_stop(in, "MOMENTUM MUST BE AT LEAST 0 AND BELOW 1");
  if (IBTRK < 1) return;
  if (NBTRKMAX < 1) range_stop(in, "NBTRKMAX MUST BE AT LEAST 1 WHEN BACKTRACKING IS ON");
  if (!(BTRKTOL > 0.0)) range_stop(in, "BTRKTOL MUST BE ABOVE 0");
  if (!(BTRKRED > 0.0 && BTRKRED <= 1.0)) range_stop(in, "BTRKRED MUST BE ABOVE 0 AND NOT ABOVE 1");
}

// ---- Set-up steps on the grid ----

void thin_cells_and_head_copy() {
  using namespace zkr_solver_block;
  const int iout = gb::ILISTUNIT;
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        if (gb::IBOUND(j, i, k) > 0 && thickness(j, i, k) < SMOOTHFRAC * 100.0) {
          plat::wlist(iout, "Extremely thin cell for Column = ", j, " and Row = ", i, " and Layer = ", k,
                      " Check input, Setting IBOUND = 0");
          gb::IBOUND(j, i, k) = 0;
        }
        HSAVED(j, i, k) = gb::HNEW(j, i, k);
      }
}

// A numbered fixed-head cell of zero or negative thickness has no saturated thickness to weight
// by: its saturated fraction counts as 1 and its derivative as 0.
void warn_flat_cells() {
  using namespace zkr_solver_block;
  for (int n = 1; n <= NACT; ++n) {
    const int k = ACTCELL(n, 1), i = ACTCELL(n, 2), j = ACTCELL(n, 3);
    if (thickness(j, i, k) > 0.0) continue;
    plat::wlist(gb::ILISTUNIT, "Cell of zero or negative thickness for Column = ", j, " and Row = ", i,
                " and Layer = ", k, " Its saturated fraction is taken as 1");
  }
}

// ---- Listing of the outer iteration ----

void write_header(int iout) {
  if (zb::IBTRK > 0) {
    plat::wfmt(iout, "(1X,34X,16X,'Max.-Head-Change',24X,'Max.-Flux-Residual')");
    plat::wfmt(iout, "(A,A,A,A,A,A,12X,'L2-New',15X,'L2-Old',11X,A)", "  Residual-Control   Outer-Iter.   ",
               "Inner-Iter.    ", " Column Row Layer ", "   Max.-Head-Change   ", " Column Row Layer ",
               "   Max.-Flux-Residual", "Solver-Max-Delh");
  } else {
    plat::wfmt(iout, "(1X,32X,18X,'Max.-Head-Change',25X,'Max.-Flux-Residual')");
    plat::wfmt(iout, "(A,A,A,A,A,A)", "  Residual-Control   Outer-Iter.   ", "Inner-Iter.    ",
               " Column Row Layer ", "   Maximum-Head-Change ", " Column Row Layer ",
               "   Maximum-Flux-Residual          L2-NORM ");
  }
}

void write_row(int iout, int jres, int ires, int kres) {
  using namespace zkr_solver_block;
  if (IBTRK > 0) {
    plat::wfmt(iout,
               "(5X,I6,12X,I6,6X,I6,8X,I6,1X,I4,3X,I3,3X,E20.10,2X,I6,1X,I4,3X,I2,1X,2X,E20.10,2X,E20.10,2X,E20.10,"
               "2X,E20.10)",
               NBTRK, NOUTIT, LINITS, JDHMAX, IDHMAX, KDHMAX, DHMAX, jres, ires, kres, RESMAX, RESNORM, RESNORMOLD,
               DHMAXOLD);
  } else {
    plat::wfmt(iout, "(5X,I6,12X,I6,6X,I6,8X,I6,1X,I4,3X,I3,3X,E20.10,2X,I6,1X,I4,3X,I2,3X,2X,E20.10,2X,E20.10)",
               NBTRK, NOUTIT, LINITS, JDHMAX, IDHMAX, KDHMAX, DHMAX, jres, ires, kres, RESMAX, RESNORM);
  }
}

void write_summary(int iout) {
  const std::string dashes(48, '-');
  plat::write_line(iout, "");
  plat::wfmt(iout, "(4X,A)", dashes);
  plat::wfmt(iout, "(7X,'ZKR REQUIRED     ',I8,' OUTER ITERATIONS ')", zb::NOUTIT);
  plat::wfmt(iout, "(7X,'AND A TOTAL OF   ',I8,' INNER ITERATIONS.')", zb::LINITSTOT);
  plat::wfmt(iout, "(4X,A)", dashes);
}

// The linear solve of a solving outer iteration: GMRES with the incomplete-LU preconditioner, or
// the xMD solver. Leaves the new heads in XSOLN and the inner iterations in LINITS.
void linear_solve(int KOUTER) {
  using namespace zkr_solver_block;
  namespace gm = gmres_solver_block;
  const int iout = gb::ILISTUNIT;
  if (LINSOLV == 1) {
    if (gm::ILUTYPE == 1) {
      ilut(NACT, AMAT, JCOLNUM, IROWST, gm::ILUFILL, gm::ILUDROP, gm::PCVAL, gm::PCIDX, gm::PCUST, IPCERR);
    } else {
      iluk(NACT, AMAT, JCOLNUM, IROWST, gm::ILUFILL, gm::PCVAL, gm::PCIDX, gm::PCUST, IPCERR);
    }
    if (IPCERR != 0) {
      plat::wlist(iout, "Error in Preconditioning: ", IPCERR);
      USTOPMSG(" ");
    }
    gmres(NACT, gm::KRYDIM, BRHS, XSOLN, gm::GMTOL, gm::ITINNER, AMAT, JCOLNUM, IROWST, gm::PCVAL, gm::PCIDX,
          gm::PCUST, IPCERR, LINITS, LINRES);
    if (IPCERR != 0 && IPCERR != 1) {
      plat::wlist(iout, "Error in gmres: ", IPCERR, LINITS, LINRES);
      USTOPMSG(" ");
    }
  } else if (LINSOLV == 2) {
    GWF2ZKR1XMDSOLVE(KOUTER);
  }
}

}  // namespace

// ---- Reading a line of the package file ----

void read_solver_line(int IN, int IOUT, std::string& LINE) {
  std::string rec;
  for (;;) {
    URDLINE(IN, rec, 100000, "THE ZKR SOLVER INPUT");
    if (rec.empty() || rec[0] != '#') break;
    // A comment carries no values: it is echoed whatever its length.
    if (IOUT > 0) plat::wfmt(IOUT, "(1X,A)", plat::rtrim(rec));
  }
  if (plat::rtrim(rec).size() > static_cast<std::size_t>(KLINE))
    stop_input_value(IN, "ZKR INPUT LINE LONGER THAN 200 CHARACTERS");
  // One column beyond the longest line, which the word parser keeps blank.
  rec.resize(static_cast<std::size_t>(KLINE) + 1, ' ');
  LINE.swap(rec);
}

namespace {
// One number item; the blank word at the end of the line means the item is missing.
void number_item(std::string& LINE, int& ICOL, int IN, const char* name, int code, int& n, float& r) {
  int istart = 0, istop = 0;
  UPARSEWORD(LINE, ICOL, istart, istop, code, n, r, karstel_grid_block::ILISTUNIT, IN);
  if (plat::rtrim(UWORD(LINE, istart, istop)).empty())
    stop_input_value(IN, std::string("THE SOLVER INPUT LINE ENDS BEFORE ") + name);
}
}  // namespace

int solver_line_int(std::string& LINE, int& ICOL, int IN, const char* name) {
  int n = 0;
  float r = 0.0f;
  number_item(LINE, ICOL, IN, name, 2, n, r);
  return n;
}

double solver_line_real(std::string& LINE, int& ICOL, int IN, const char* name) {
  int n = 0;
  float r = 0.0f;
  number_item(LINE, ICOL, IN, name, 3, n, r);
  return static_cast<double>(r);
}

// ---- Package input ----

void GWF2ZKR1AR(int IN, int& MXITER, int, int IGRID) {
  using namespace zkr_solver_block;
  const int iout = gb::ILISTUNIT;
  WordReader rd;
  rd.in = IN;
  rd.iout = iout;
  read_solver_line(IN, iout, rd.line);

  reset_zkr_solver_block();
  plat::write_line(iout, "");
  plat::wfmt(iout, "(1X,'ZKR1 -- Newton Solver, ',A)", "VERSION 1.0.6, 12/05/2012");
  plat::wfmt(iout, "(9X,'INPUT READ FROM UNIT',I5)", IN);
  plat::write_line(iout, "");

  HEADCRIT = rd.real("HEADCRIT");
  FLOWTOL = rd.real("FLOWTOL");
  MXITER = rd.integer("MXITER");
  SMOOTHFRAC = rd.real("SMOOTHFRAC");
  LINSOLV = rd.integer("LINSOLV");
  IPRITER = rd.integer("IPRITER");
  IBOTADJ = rd.integer("IBOTADJ");

  const std::string option = rd.word();
  IOPTSET = option == "SIMPLE" ? 1 : option == "MODERATE" ? 2 : option == "COMPLEX" ? 3 : option == "SPECIFIED" ? 4 : 0;
  if (IOPTSET > 0) write_option_lines(iout, IOPTSET);
  const int before = rd.icol;
  if (rd.word() == "CONTINUE") ICONTINUE = 1;
  else rd.icol = before;

  if (IOPTSET == 4) {
    DBDRED = rd.real("DBDRED");
    DBDINC = rd.real("DBDINC");
    DBDRELAX = rd.real("DBDRELAX");
    MOMENTUM = rd.real("MOMENTUM");
    IBTRK = rd.integer("IBTRK");
    if (IBTRK >= 1) {
      NBTRKMAX = rd.integer("NBTRKMAX");
      BTRKTOL = rd.real("BTRKTOL");
      BTRKRED = rd.real("BTRKRED");
    }
    // CONTINUE belongs directly after the option word; after the values it is not read.
    const int after = rd.icol;
    for (std::string w = rd.word(); !w.empty(); w = rd.word())
      if (w == "CONTINUE") {
        plat::wlist(iout, "WARNING: CONTINUE AFTER THE SPECIFIED VALUES IS IGNORED;",
                    " IT MUST FOLLOW THE OPTION WORD");
        break;
      }
    rd.icol = after;
  } else if (IOPTSET >= 1) {
    set_option_values(IOPTSET);
  } else {
    plat::write_line(iout, "");
    plat::wlist(iout, "***Erroneous value for Input value \"Options.\"***");
    plat::wlist(iout, "Check input. Model Stopping.");
    plat::write_line(iout, "");
    USTOPMSG(" ");
  }

  if (LINSOLV == 3) range_stop(IN, "LINSOLV 3 (SAMG) IS NOT AVAILABLE; USE 1 (GMRES) OR 2 (XMD)");
  if (LINSOLV == 1) plat::wlist(iout, "***GMRES linear solver will be used***");
  else if (LINSOLV == 2) plat::wlist(iout, "***XMD linear solver will be used***");
  else {
    plat::wlist(iout, "***Incorrect value for Linear solution method ", "specified. Check input.***");
    plat::write_line(iout, "");
    USTOPMSG(" ");
  }
  plat::write_line(iout, "");

  if (DBDRED < 1.0e-15) DBDRED = 0.9;
  check_values(IN, MXITER);
  write_echo(iout, MXITER);

  // Cells, numbering and structure.
  const int nc = gb::NCOL, nr = gb::NROW, nl = gb::NLAY;
  const long long ncells = static_cast<long long>(nc) * nr * nl;
  IACTNUM.allocate(1, nc, 1, nr, 1, nl, 0);
  ACTCELL.allocate(1, static_cast<int>(ncells), 1, 3, 0);
  HSAVED.allocate(1, nc, 1, nr, 1, nl, 0.0);
  thin_cells_and_head_copy();
  GWF2ZKR1NUMBER();
  NNZCOUNT = GWF2ZKR1COUNTNZ();
  if (NACT < 2) {
    plat::wlist(iout, "Model Stopping.");
    USTOPMSG(" ");
  }
  NEQN = NACT;
  AMAT.allocate(1, NNZCOUNT, 0.0);
  IROWST.allocate(1, NEQN + 1, 0);
  JCOLNUM.allocate(1, NNZCOUNT, 0);
  BRHS.allocate(1, NEQN, 0.0);
  XSOLN.allocate(1, NEQN, 0.0);
  DBDWT.allocate(1, NEQN, 0.0);
  DBDAVG.allocate(1, NEQN, 1.0);
  DNEWTON.allocate(1, NEQN, 1, 6, 0.0);
  GWF2ZKR1FILLSTRUCT();
  NNZ = IROWST(NEQN + 1) - 1;
  warn_flat_cells();

  NBTRK = 0;
  DHMAX = DHMAXOLD = RESMAX = 0.0;
  if (LINSOLV == 1) GMRES7AR(IN);
  if (LINSOLV == 2) XMD7AR(IN);
  SGWF2ZKR1SAVEPTRS(IGRID);
}

void SGWF2ZKR1SAVEPTRS(int IGRID) { zb::IGRIDSAVED = IGRID; }

void SGWF2ZKR1SETPTRS(int IGRID) {
  if (IGRID != zb::IGRIDSAVED) USTOPMSG("THE ZKR SOLVER HAS NOT BEEN SET UP FOR GRID " + std::to_string(IGRID));
}

void GWF2ZKR1DEALLOC(int) {}

// ---- Numbering and structure ----

void GWF2ZKR1NUMBER() {
  using namespace zkr_solver_block;
  const int nc = gb::NCOL, nr = gb::NROW, nl = gb::NLAY, iout = gb::ILISTUNIT;
  auto status = [&](int j, int i, int k) { return std::abs(gb::IBOUND(j, i, k)); };
  int counter = 1;
  for (int k = 1; k <= nl; ++k)
    for (int i = 1; i <= nr; ++i)
      for (int j = 1; j <= nc; ++j) {
        if (gb::IBOUND(j, i, k) == 0) continue;
        long long sum = 0;
        if (k > 1) sum += status(j, i, k - 1);
        if (i > 1) sum += status(j, i - 1, k);
        if (j > 1) sum += status(j - 1, i, k);
        if (k < nl) sum += status(j, i, k + 1);
        if (i < nr) sum += status(j, i + 1, k);
        if (j < nc) sum += status(j + 1, i, k);
        if (sum < 1) {
          plat::write_line(iout, "");
          plat::wlist(iout, "**Active cell surrounded by inactive cells**");
          plat::wlist(iout, "**Resetting cell to inactive**");
          plat::wlist(iout, "ROW=", i, "COL=", j, "LAY=", k);
          plat::write_line(iout, "");
          gb::IBOUND(j, i, k) = 0;
          gb::HNEW(j, i, k) = static_cast<double>(gb::HDRYVAL);
          continue;
        }
        ACTCELL(counter, 1) = k;
        ACTCELL(counter, 2) = i;
        ACTCELL(counter, 3) = j;
        IACTNUM(j, i, k) = counter;
        ++counter;
      }
  NACT = counter - 1;
}

namespace {
// Calls f(j,i,k) for each face neighbour of (j,i,k) inside the grid with IBOUND not 0, in the
// order of the row's entries: layer above, row before, column before, column after, row after,
// layer below.
template <class F>
void for_each_neighbour(int j, int i, int k, F f) {
  if (k > 1 && gb::IBOUND(j, i, k - 1) != 0) f(j, i, k - 1);
  if (i > 1 && gb::IBOUND(j, i - 1, k) != 0) f(j, i - 1, k);
  if (j > 1 && gb::IBOUND(j - 1, i, k) != 0) f(j - 1, i, k);
  if (j < gb::NCOL && gb::IBOUND(j + 1, i, k) != 0) f(j + 1, i, k);
  if (i < gb::NROW && gb::IBOUND(j, i + 1, k) != 0) f(j, i + 1, k);
  if (k < gb::NLAY && gb::IBOUND(j, i, k + 1) != 0) f(j, i, k + 1);
}
}  // namespace

int GWF2ZKR1COUNTNZ() {
  using namespace zkr_solver_block;
  long long count = 0;
  for (int n = 1; n <= NACT; ++n) {
    ++count;
    for_each_neighbour(ACTCELL(n, 3), ACTCELL(n, 2), ACTCELL(n, 1), [&](int, int, int) { ++count; });
  }
  return static_cast<int>(count);
}

int GWF2ZKR1FILLSTRUCT() {
  using namespace zkr_solver_block;
  IROWST.fill(0);
  JCOLNUM.fill(0);
  int p = 1;
  for (int n = 1; n <= NACT; ++n) {
    const int k = ACTCELL(n, 1), i = ACTCELL(n, 2), j = ACTCELL(n, 3);
    IROWST(n) = p;
    JCOLNUM(p++) = IACTNUM(j, i, k);
    for_each_neighbour(j, i, k, [&](int jn, int in, int kn) { JCOLNUM(p++) = IACTNUM(jn, in, kn); });
  }
  IROWST(NACT + 1) = p;
  return p;
}

// ---- Cell terms, residual and Jacobian ----

void GWF2ZKR1TERMS(int J, int I, int K) { gather(J, I, K, false); }
void GWF2ZKR1TERMSUPW(int J, int I, int K) { gather(J, I, K, true); }

double GWF2ZKR1CELLRES() {
  using namespace zkr_solver_block;
  // A cell whose head equals the no-flow head keeps its residual rather than 0: a variable-head
  // cell may hold that value (starting heads equal to HNOFLO), and a residual of 0 would leave it
  // unsolved while the norm reports convergence.
  const double h = HCELL;
  return CLAYM * (HLAYM - h) + CROWM * (HROWM - h) + CCOLM * (HCOLM - h) + CCOLP * (HCOLP - h) +
         CROWP * (HROWP - h) + CLAYP * (HLAYP - h) + DIAGCELL * h - RHSCELL;
}

double GWF2ZKR1RESNORM(int& JMAX, int& IMAX, int& KMAX) {
  using namespace zkr_solver_block;
  RESMAX = 0.0;
  double sum = 0.0;
  for (int n = 1; n <= NACT; ++n) {
    const int k = ACTCELL(n, 1), i = ACTCELL(n, 2), j = ACTCELL(n, 3);
    if (gb::IBOUND(j, i, k) <= 0) continue;
    gather_by_layer(j, i, k);
    const double r = GWF2ZKR1CELLRES();
    sum += r * r;
    if (std::fabs(r) > std::fabs(RESMAX)) {
      RESMAX = r;
      JMAX = j;
      IMAX = i;
      KMAX = k;
    }
  }
  return std::sqrt(sum);
}

double GWF2ZKR1DSATDH(double H, double TOP, double BOT, int K) {
  if (!convertible(K)) return 0.0;
  const double t = TOP - BOT;
  if (t <= 0.0) return 0.0;
  const double w = zb::SMOOTHFRAC, v = 1.0 / (1.0 - w);
  double x = (H - BOT) / t;
  if (x < 1.0e-9) x = 1.0e-9;
  if (w > x) return v * x / (w * t);
  if (1.0 - w > x) return v / t;
  if (1.0 > x) return v * (1.0 - x) / (w * t);
  return 0.0;
}

void GWF2ZKR1DNEWTON() {
  using namespace zkr_solver_block;
  for (int n = 1; n <= NACT; ++n) {
    for (int f = 1; f <= 6; ++f) DNEWTON(n, f) = 0.0;
    const int k = ACTCELL(n, 1), i = ACTCELL(n, 2), j = ACTCELL(n, 3);
    if (!upw::LAYTYP.allocated() || upw::LAYTYP(k) == 0) continue;
    const double h = gb::HNEW(j, i, k);
    double v = 0.0;
    if (upw::LAYTYP(k) > 0) v = GWF2ZKR1DSATDH(h, top_of(j, i, k), bottom_of(j, i, k), k) * thickness(j, i, k);
    if (i > 1 && h > gb::HNEW(j, i - 1, k)) DNEWTON(n, 2) = gb::CONDCOL(j, i - 1, k) * v;
    if (j > 1 && h > gb::HNEW(j - 1, i, k)) DNEWTON(n, 3) = gb::CONDROW(j - 1, i, k) * v;
    if (j < gb::NCOL && h > gb::HNEW(j + 1, i, k)) DNEWTON(n, 4) = gb::CONDROW(j, i, k) * v;
    if (i < gb::NROW && h > gb::HNEW(j, i + 1, k)) DNEWTON(n, 5) = gb::CONDCOL(j, i, k) * v;
  }
}

void GWF2ZKR1ASSEMBLE() {
  using namespace zkr_solver_block;
  GWF2ZKR1DNEWTON();
  for (int n = 1; n <= NACT; ++n) {
    const int k = ACTCELL(n, 1), i = ACTCELL(n, 2), j = ACTCELL(n, 3);
    const double h = gb::HNEW(j, i, k);
    const int d = IROWST(n), e1 = IROWST(n) + 1, e2 = IROWST(n + 1) - 1;
    XSOLN(n) = h;
    // A fixed-head cell, or a numbered cell that a package has made no-flow, keeps its head.
    if (gb::IBOUND(j, i, k) <= 0) {
      AMAT(d) = 1.0;
      BRHS(n) = h;
      for (int e = e1; e <= e2; ++e) AMAT(e) = 0.0;
      continue;
    }
    gather_by_layer(j, i, k);
    if (convertible(k)) {
      for (int e = e1; e <= e2; ++e) {
        const int m = JCOLNUM(e);
        const int jm = ACTCELL(m, 3), im = ACTCELL(m, 2), km = ACTCELL(m, 1);
        if (gb::IBOUND(jm, im, km) == 0) continue;  // no flow toward a no-flow neighbour
        const double u = DNEWTON(n, face_of(n, m));
        if (std::fabs(u) > kUpstreamTol) AMAT(d) += (gb::HNEW(jm, im, km) - h) * u;
      }
    }
    AMAT(d) = AMAT(d) - CLAYM - CCOLM - CROWM - CROWP - CCOLP - CLAYP + DIAGCELL;
    const double r = GWF2ZKR1CELLRES();
    BRHS(n) = h * AMAT(d) - r;
    double s = 0.0;
    for (int e = e1; e <= e2; ++e) {
      const int m = JCOLNUM(e);
      if (gb::IBOUND(ACTCELL(m, 3), ACTCELL(m, 2), ACTCELL(m, 1)) == 0) {
        AMAT(e) = 0.0;  // a no-flow neighbour exchanges nothing
        continue;
      }
      const int f = face_of(n, m);
      const double hf = face_head(f);
      AMAT(e) = face_cond(f) + (hf - HCELL) * DNEWTON(m, 7 - f);
      BRHS(n) += hf * AMAT(e);
      s += AMAT(e);
    }
    if (std::fabs(AMAT(d)) < 1.0e-9) {
      AMAT(d) = 1.0;
      BRHS(n) += h;
    } else if (std::fabs(s) < 1.0e-9) {
      AMAT(d) += 1.0e-9;
      BRHS(n) += 1.0e-9 * h;
    }
  }
}

// ---- Heads: saving, backtracking, below-bottom adjustment, damped update ----

void GWF2ZKR1SAVEHEADS() {
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) zb::HSAVED(j, i, k) = gb::HNEW(j, i, k);
}

double GWF2ZKR1ADDSAT(double SUM, int J, int I, int K) {
  if (J < 1 || J > gb::NCOL || I < 1 || I > gb::NROW || K < 1 || K > gb::NLAY) return SUM;
  const int n = zb::IACTNUM(J, I, K);
  if (n < 1 || !upw::SAT_FRACTION.allocated()) return SUM;
  return SUM + upw::SAT_FRACTION(n);
}

void GWF2ZKR1BOTADJ(int N) {
  using namespace zkr_solver_block;
  const int k = ACTCELL(N, 1), i = ACTCELL(N, 2), j = ACTCELL(N, 3);
  // A fixed head, or a numbered cell that a package has made no-flow, is a known head: its head
  // stays where it is, whatever it stands below.
  if (gb::IBOUND(j, i, k) <= 0) return;
  // Base of the cell's active column: down through the contiguous variable-head cells below it.
  int m = k;
  while (m < gb::NLAY && gb::IBOUND(j, i, m + 1) > 0) ++m;
  if (m < gb::NLAY && gb::IBOUND(j, i, m + 1) != 0) return;  // a fixed head lies beneath
  const double b = bottom_of(j, i, m);
  if (!(gb::HNEW(j, i, k) < b)) return;
  const double start = HSAVED(j, i, k);
  const double from = start < b ? b + kBottomLift : start;
  double sum = 0.0;
  sum = GWF2ZKR1ADDSAT(sum, j, i, k);
  sum = GWF2ZKR1ADDSAT(sum, j - 1, i, k);
  sum = GWF2ZKR1ADDSAT(sum, j + 1, i, k);
  sum = GWF2ZKR1ADDSAT(sum, j, i - 1, k);
  sum = GWF2ZKR1ADDSAT(sum, j, i + 1, k);
  sum = GWF2ZKR1ADDSAT(sum, j, i, k - 1);
  sum = GWF2ZKR1ADDSAT(sum, j, i, k + 1);
  if (sum < kDrySum) {
    gb::HNEW(j, i, k) = (from + b) * 0.5;
    // The change kept is the whole change of the update, from the head the iteration began with.
    XSOLN(N) = gb::HNEW(j, i, k) - start;
  }
}

void GWF2ZKR1BACKTRACK(int& JMAX, int& IMAX, int& KMAX) {
  using namespace zkr_solver_block;
  DHMAX = 0.0;
  for (int n = 1; n <= NACT; ++n) {
    const int k = ACTCELL(n, 1), i = ACTCELL(n, 2), j = ACTCELL(n, 3);
    HSAVED(j, i, k) -= XSOLN(n);
    XSOLN(n) = BTRKRED * XSOLN(n);
    gb::HNEW(j, i, k) = HSAVED(j, i, k) + XSOLN(n);
    if (IBOTADJ > 0 && convertible(k)) GWF2ZKR1BOTADJ(n);
    if (std::fabs(XSOLN(n)) > std::fabs(DHMAX)) {
      DHMAX = XSOLN(n);
      JMAX = j;
      IMAX = i;
      KMAX = k;
    }
  }
}

void GWF2ZKR1UPDATE(int& JDHMAX, int& IDHMAX, int& KDHMAX, int KOUTER) {
  using namespace zkr_solver_block;
  DHMAX = 0.0;
  for (int n = 1; n <= NACT; ++n) {
    const int k = ACTCELL(n, 1), i = ACTCELL(n, 2), j = ACTCELL(n, 3);
    const double d = XSOLN(n) - gb::HNEW(j, i, k);
    XSOLN(n) = d;
    if (KOUTER == 1) {
      DBDWT(n) = 1.0;
      DBDAVG(n) = d;
    }
    const double w = DBDWT(n), a = DBDAVG(n);
    const double wnew = a * d < 0.0 ? DBDRED * w : DBDINC + w;
    DBDAVG(n) = (1.0 - DBDRELAX) * d + DBDRELAX * a;
    DBDWT(n) = std::fmin(1.0, wnew);
    XSOLN(n) = DBDWT(n) * d + MOMENTUM * DBDAVG(n);
    gb::HNEW(j, i, k) = HSAVED(j, i, k) + XSOLN(n);
    if (IBOTADJ >= 1 && convertible(k)) GWF2ZKR1BOTADJ(n);
    if (std::fabs(XSOLN(n)) > std::fabs(DHMAX)) {
      DHMAX = XSOLN(n);
      JDHMAX = j;
      IDHMAX = i;
      KDHMAX = k;
    }
  }
}

void GWF2ZKR1BTRKDECIDE(int KOUTER) {
  using namespace zkr_solver_block;
  IBTRKNOW = 0;
  if (IBTRK == 0 || NBTRK >= NBTRKMAX || BTRKTOL * RESBTRK > RESNORM || KOUTER == 1) return;
  if (NBTRK == 0 || RESNORM <= RESNORMOLD) IBTRKNOW = 1;
}

// ---- Outer iteration ----

void GWF2ZKR1SOLVE(int KITER, int& ICNVG, int, int, int MXITER, int, int IGRID) {
  using namespace zkr_solver_block;
  const int KOUTER = KITER, iout = gb::ILISTUNIT;
  SGWF2ZKR1SETPTRS(IGRID);
  IPCERR = 0;
  ICNVG = 0;
  JDHMAX = IDHMAX = KDHMAX = 1;
  LINITS = 0;
  GWF2ZKR1SAVEHEADS();
  if (KOUTER == 1) {
    LINITSTOT = 0;
    NBTRK = 0;
  }
  if (NBTRK == 0) RESBTRK = RESNORM;
  RESNORMOLD = RESNORM;
  int jres = 1, ires = 1, kres = 1;
  RESNORM = GWF2ZKR1RESNORM(jres, ires, kres);

  bool converged_after_update = false;
  if (KOUTER >= 2 && RESNORM <= FLOWTOL && std::fabs(DHMAXOLD) <= HEADCRIT) {
    ICNVG = 1;
  } else {
    GWF2ZKR1BTRKDECIDE(KOUTER);
    if (IBTRKNOW == 1) {
      LINITS = 0;
      GWF2ZKR1BACKTRACK(JDHMAX, IDHMAX, KDHMAX);
      ++NBTRK;
    } else {
      NBTRK = 0;
      GWF2ZKR1ASSEMBLE();
      linear_solve(KOUTER);
      GWF2ZKR1UPDATE(JDHMAX, IDHMAX, KDHMAX, KOUTER);
      DHMAXOLD = DHMAX;
      if (RESNORM < FLOWTOL && std::fabs(DHMAX) < HEADCRIT) {
        ICNVG = 1;
        converged_after_update = true;
      }
      ++NOUTIT;
    }
  }
  // The packages add their head derivatives onto cleared rows in the next outer iteration.
  AMAT.fill(0.0);

  if (IPRITER >= 1) {
    if (KOUTER % 10 == 1 && ICNVG == 0) write_header(iout);
    LINITSTOT += LINITS;
    if (ICNVG == 0 || converged_after_update) write_row(iout, jres, ires, kres);
  } else {
    LINITSTOT += LINITS;
  }
  if (ICNVG == 1 || NOUTIT >= MXITER) write_summary(iout);
}

// ---- After a time step ----

void GWF2ZKR1DRYHEAD() {
  using namespace zkr_solver_block;
  if (!HSAVED.allocated()) return;
  // The step's final heads, from which the next time step starts.
  GWF2ZKR1SAVEHEADS();
  if (upw::DRY_HEAD_SWITCH <= 0) return;
  const float headdry = gb::HDRYVAL;
  for (int k = 1; k <= gb::NLAY; ++k) {
    if (gb::LAYTRANHD(k) <= 0) continue;
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j)
        if (gb::IBOUND(j, i, k) > 0 && gb::HNEW(j, i, k) - bottom_of(j, i, k) < kDryHeight)
          gb::HNEW(j, i, k) = static_cast<double>(headdry);
  }
}

void GWF2ZKR1RESTOREHEADS() {
  if (!zb::HSAVED.allocated()) return;
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) gb::HNEW(j, i, k) = zb::HSAVED(j, i, k);
}

// ---- Linear solve by xMD ----

void GWF2ZKR1XMDSOLVE(int KOUTER) {
  using namespace zkr_solver_block;
  namespace xc = xmd_control_values;
  if (xc::IDROPTOL != 0 && KOUTER == 1) {
    xmdprecd(AMAT, BRHS, xc::EPSRN, IROWST, JCOLNUM, NNZ, NACT, xc::LEVEL, xc::IERRXMD);
  } else {
    xmdnfctr(AMAT, BRHS, IROWST, JCOLNUM, NNZ, NACT, xc::IERRXMD);
  }
  xc::ITERXMD = xc::MXITERXMD;
  xmditsolve(AMAT, BRHS, XSOLN, xc::HCLOSEXMD, xc::RRCTOL, IROWST, JCOLNUM, NNZ, NACT, xc::NORTH, xc::ITERXMD,
             xc::IACL, xc::IERRXMD);
  LINITS = xc::ITERXMD;
}
