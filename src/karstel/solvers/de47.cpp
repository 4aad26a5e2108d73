// D4 direct solver of the KARSTEL grid.
//
// The active cells are numbered along alternating diagonal planes, so that every equation of the
// upper part (odd planes) couples only to equations of the lower part (even planes). The upper
// part is eliminated into the lower part, which is factorised as a symmetric band matrix without
// pivoting; the system is then solved for the head correction, which the acceleration parameter
// scales. The equations work on corrections: the right-hand side is the residual of the current
// heads. Factorisation and substitution are single precision.
#include "karstel/solvers/de47.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace dd = de4_solver_data;

// Layer, row and column of equation eq (none found: 0, 0, 0).
void cell_of_equation(int eq, int& k, int& i, int& j) {
  for (k = 1; k <= gb::NLAY; ++k)
    for (i = 1; i <= gb::NROW; ++i)
      for (j = 1; j <= gb::NCOL; ++j)
        if (dd::IEQNUM(j, i, k) == eq) return;
  k = i = j = 0;
}

// A solve that cannot go on: the reason is in the listing; the next call rebuilds the matrix.
void fail(int& IERR) {
  IERR = 1;
  dd::D4LASTDELT = std::numeric_limits<float>::quiet_NaN();
}

void zero_pivot(int eq, int& IERR) {
  int k = 0, i = 0, j = 0;
  cell_of_equation(eq, k, i, j);
  const int IOUT = gb::ILISTUNIT;
  plat::write_line(IOUT, " ");
  plat::wfmt(IOUT, "(1X,'ZERO PIVOT IN DE4 SOLVER AT LAYER',I4,', ROW',I6,', COLUMN',I6)", k, i, j);
  plat::write_line(IOUT, " THE CELL MAY BELONG TO A GROUP OF CELLS JOINED TO NO FIXED HEAD, STORAGE OR");
  plat::write_line(IOUT, " HEAD-DEPENDENT BOUNDARY.  CHECK FOR THIS SITUATION AT THE INDICATED CELL.");
  fail(IERR);
}

// The six neighbour slots of a cell: column - 1, row - 1, layer - 1, layer + 1, row + 1,
// column + 1; their equation numbers (0 when missing or not numbered) and conductances.
struct Slots {
  int eq[7];
  float c[7];
};

// For each ordering direction, the slots in the order of increasing equation number.
constexpr int kOrder[7][6] = {{0},
                              {1, 2, 3, 4, 5, 6},
                              {2, 1, 3, 4, 6, 5},
                              {1, 3, 2, 5, 4, 6},
                              {3, 1, 2, 5, 6, 4},
                              {2, 3, 1, 6, 4, 5},
                              {3, 2, 1, 6, 5, 4}};

// Assembly pass: the residual of every equation at the current heads into D4RHS and, with
// `matrix`, the upper equations' rows and the lower diagonal.
void assemble(bool matrix) {
  const int ncol = gb::NCOL, nrow = gb::NROW, nlay = gb::NLAY;
  for (int k = 1; k <= nlay; ++k)
    for (int i = 1; i <= nrow; ++i)
      for (int j = 1; j <= ncol; ++j) {
        const int e = dd::IEQNUM(j, i, k);
        if (e == 0) continue;
        double B = gb::RHSIDE(j, i, k), D = gb::HCOEF(j, i, k);
        Slots s{};
        auto slot = [&](int n, bool inside, int jj, int ii, int kk, float c) {
          if (!inside) return;
          D -= c;
          B -= c * gb::HNEW(jj, ii, kk);
          s.eq[n] = dd::IEQNUM(jj, ii, kk);
          s.c[n] = c;
        };
        slot(1, j > 1, j - 1, i, k, j > 1 ? gb::CONDROW(j - 1, i, k) : 0.0f);
        slot(2, i > 1, j, i - 1, k, i > 1 ? gb::CONDCOL(j, i - 1, k) : 0.0f);
        slot(3, k > 1, j, i, k - 1, k > 1 ? gb::CONDVERT(j, i, k - 1) : 0.0f);
        slot(4, k < nlay, j, i, k + 1, gb::CONDVERT(j, i, k));
        slot(5, i < nrow, j, i + 1, k, gb::CONDCOL(j, i, k));
        slot(6, j < ncol, j + 1, i, k, gb::CONDROW(j, i, k));
        dd::D4RHS(e) = static_cast<float>(B - D * gb::HNEW(j, i, k));
        if (!matrix) continue;
        if (e > dd::D4NUP) {
          dd::AL(1, e - dd::D4NUP) = static_cast<float>(D);
          continue;
        }
        int n = 1;
        for (int m = 0; m < 6; ++m) {
          const int sl = kOrder[dd::D4DIR][m];
          if (s.eq[sl] == 0) continue;
          ++n;
          dd::IUPLINK(n, e) = s.eq[sl];
          dd::AUPPER(n, e) = s.c[sl];
        }
        dd::IUPLINK(1, e) = n;
        dd::AUPPER(1, e) = static_cast<float>(D);
      }
}

// Ordering, assembly, elimination of the upper part and factorisation of the lower band.
// False when the solve cannot go on (capacity or zero pivot; reported, IERR set).
bool rebuild(int& IERR) {
  const int IOUT = gb::ILISTUNIT;
  DE47ORDER(dd::IEQNUM, gb::IBOUND, gb::NCOL, gb::NROW, gb::NLAY, dd::D4DIR, dd::D4NUP, dd::D4NLOW, dd::D4NEQ);
  if (dd::D4NUP > dd::MXUP || dd::D4NLOW > dd::MXLOW) {
    plat::write_line(IOUT, " INSUFFICIENT MEMORY FOR DE4 SOLVER:");
    plat::wfmt(IOUT, "(1X,'MXUP MUST BE AT LEAST',I8)", dd::D4NUP);
    plat::wfmt(IOUT, "(1X,'MXLOW MUST BE AT LEAST',I8)", dd::D4NLOW);
    fail(IERR);
    return false;
  }
  const int nup = dd::D4NUP, nlow = dd::D4NLOW;
  for (int e = 1; e <= nup; ++e)
    for (int m = 2; m <= dd::D4TERMS; ++m) dd::AUPPER(m, e) = 0.0f;
  assemble(true);

  // Band width plus one of the lower part after the elimination; a lower part that no upper
  // equation couples to stays diagonal.
  int lo = 999999, hi = 0;
  for (int e = 1; e <= nup; ++e) {
    const int n = dd::IUPLINK(1, e);
    if (n <= 1) continue;
    if (dd::IUPLINK(2, e) - e < lo) lo = dd::IUPLINK(2, e) - e;
    if (dd::IUPLINK(n, e) - e > hi) hi = dd::IUPLINK(n, e) - e;
  }
  dd::D4BAND = hi >= lo ? hi - lo + 1 : 1;
  if (nup != dd::D4LASTNUP || nlow != dd::D4LASTNLOW || dd::D4BAND != dd::D4LASTBAND) {
    plat::write_line(IOUT, " ");
    plat::wfmt(IOUT, "(1X,I7,' UPPER PART EQS.',I10,' LOWER PART EQS.    BAND WIDTH + 1 =',I5)", nup, nlow,
               dd::D4BAND);
    dd::D4LASTNUP = nup;
    dd::D4LASTNLOW = nlow;
    dd::D4LASTBAND = dd::D4BAND;
  }
  if (dd::D4BAND > dd::MXBW) {
    plat::write_line(IOUT, " INSUFFICIENT MEMORY FOR DE4 SOLVER:");
    plat::wfmt(IOUT, "(1X,'MXBW MUST BE AT LEAST',I5)", dd::D4BAND);
    fail(IERR);
    return false;
  }
  const int band = dd::D4BAND;

  // Elimination of the upper part: its Schur complement is added to the lower band.
  for (int i = 1; i <= nlow; ++i)
    for (int m = 2; m <= band; ++m) dd::AL(m, i) = 0.0f;
  for (int e = 1; e <= nup; ++e) {
    const float d = dd::AUPPER(1, e);
    if (d == 0.0f) {
      zero_pivot(e, IERR);
      return false;
    }
    const int n = dd::IUPLINK(1, e);
    for (int m = 2; m <= n; ++m) {
      const float f = dd::AUPPER(m, e) * (1.0f / d);
      const int q = dd::IUPLINK(m, e);
      for (int l = m; l <= n; ++l) dd::AL(dd::IUPLINK(l, e) - q + 1, q - nup) -= dd::AUPPER(l, e) * f;
      dd::AUPPER(m, e) = f;
    }
  }

  // Band factorisation of the lower part.
  for (int i = 1; i <= nlow; ++i) {
    const float p = dd::AL(1, i);
    if (p == 0.0f) {
      zero_pivot(nup + i, IERR);
      return false;
    }
    if (i == nlow) break;
    for (int m = 2; m <= band; ++m) {
      if (dd::AL(m, i) == 0.0f) continue;
      const float f = dd::AL(m, i) * (1.0f / p);
      for (int l = m; l <= band; ++l) {
        if (dd::AL(l, i) == 0.0f) continue;
        dd::AL(l - m + 1, i + m - 1) -= dd::AL(l, i) * f;
      }
      dd::AL(m, i) = f;
    }
  }
  return true;
}

// Substitution: the residuals in D4RHS become the corrections.
void substitute() {
  const int nup = dd::D4NUP, nlow = dd::D4NLOW, band = dd::D4BAND;
  plat::Array1<float>& r = dd::D4RHS;
  for (int e = 1; e <= nup; ++e) {
    const int n = dd::IUPLINK(1, e);
    for (int m = 2; m <= n; ++m) r(dd::IUPLINK(m, e)) -= r(e) * dd::AUPPER(m, e);
    r(e) = r(e) / dd::AUPPER(1, e);
  }
  if (nlow >= 1) {
    for (int i = 1; i <= nlow - 1; ++i) {
      const int e = nup + i;
      const float f = r(e);
      for (int m = 2; m <= band; ++m)
        if (dd::AL(m, i) != 0.0f) r(e + m - 1) -= dd::AL(m, i) * f;
      r(e) = f / dd::AL(1, i);
    }
    r(dd::D4NEQ) /= dd::AL(1, nlow);
    for (int i = nlow - 1; i >= 1; --i) {
      const int e = nup + i;
      for (int m = 2; m <= band; ++m)
        if (dd::AL(m, i) != 0.0f) r(e) -= dd::AL(m, i) * r(e + m - 1);
    }
  }
  for (int e = nup; e >= 1; --e) {
    const int n = dd::IUPLINK(1, e);
    for (int m = 2; m <= n; ++m) r(e) -= dd::AUPPER(m, e) * r(dd::IUPLINK(m, e));
  }
}

void print_changes(int count) {
  const int IOUT = gb::ILISTUNIT;
  const bool wide = gb::NCOL > 999 || gb::NROW > 999;
  plat::write_line(IOUT, " ");
  plat::write_line(IOUT, " MAXIMUM HEAD CHANGE FOR EACH ITERATION:");
  plat::write_line(IOUT, " ");
  const int per_line = wide ? 2 : 3;
  std::string title = " ";
  for (int g = 0; g < per_line; ++g) title += wide ? "    HEAD CHANGE  LAY,ROW,COL  " : "  HEAD CHANGE  LAY,ROW,COL";
  plat::write_line(IOUT, title);
  plat::write_line(IOUT, " " + std::string(wide ? 60 : 79, '-'));
  const int last = count < dd::D4HCHG.size() ? count : dd::D4HCHG.size();
  for (int r0 = 1; r0 <= last; r0 += per_line) {
    std::string line = "  ";
    for (int r = r0; r <= last && r < r0 + per_line; ++r)
      line += plat::sfmt(wide ? "(2X,1PG10.3,' (',I3,',',I5,',',I5,')')" : "(2X,1PG10.3,' (',I3,',',I3,',',I3,')')",
                         dd::D4HCHG(r), dd::D4LCHG(1, r), dd::D4LCHG(2, r), dd::D4LCHG(3, r));
    plat::write_line(IOUT, line);
  }
  plat::write_line(IOUT, " ");
  plat::write_line(IOUT, " ");
}

}  // namespace

void DE47ORDER(plat::Array3<int>& IEQNUM, const plat::Array3<int>& IBOUND, int NCOL, int NROW, int NLAY, int D4DIR,
               int& NUP, int& NLOW, int& NEQ) {
  IEQNUM.fill(0);
  // For each direction, which grid index (0 column, 1 row, 2 layer) is the outer, the inner and
  // the third index of the planes.
  constexpr int kIndex[7][3] = {{0, 0, 0}, {2, 1, 0}, {2, 0, 1}, {1, 2, 0}, {1, 0, 2}, {0, 2, 1}, {0, 1, 2}};
  if (D4DIR < 1 || D4DIR > 6) USTOPMSG(" ");
  const int* which = kIndex[D4DIR];
  const int size[3] = {NCOL, NROW, NLAY};
  int dim[3] = {0, 0, 0};
  for (int d = 0; d < 3; ++d) dim[d] = size[which[d]];
  int eq = 0;
  auto plane = [&](int s) {
    for (int a = dim[0]; a >= 1; --a)
      for (int b = dim[1]; b >= 1; --b) {
        const int c = s - a - b;
        if (c < 1 || c > dim[2]) continue;
        int idx[3];
        idx[which[0]] = a;
        idx[which[1]] = b;
        idx[which[2]] = c;
        if (IBOUND(idx[0], idx[1], idx[2]) > 0) IEQNUM(idx[0], idx[1], idx[2]) = ++eq;
      }
  };
  const int smax = NCOL + NROW + NLAY;
  for (int s = 3; s <= smax; s += 2) plane(s);
  NUP = eq;
  for (int s = 4; s <= smax; s += 2) plane(s);
  NEQ = eq;
  NLOW = NEQ - NUP;
}

void DE47AR(int IN, int& MXITER, int IGRID) {
  const int IOUT = gb::ILISTUNIT;
  const int ncol = gb::NCOL, nrow = gb::NROW, nlay = gb::NLAY;
  plat::write_line(IOUT, " ");
  plat::wfmt(IOUT, "(1X,'DE4 -- D4 DIRECT SOLUTION PACKAGE',', VERSION 7, 5/2/2005  INPUT READ FROM UNIT ',I4)", IN);

  dd::D4TERMS = 7;
  dd::D4LASTDELT = 0.0f;
  dd::D4LASTBAND = dd::D4LASTNUP = dd::D4LASTNLOW = 0;
  // The smallest grid dimension is the outer index of the ordering, the middle one the inner.
  int smallest = 0;
  long long band = 0;
  if (nlay <= ncol && nlay <= nrow) {
    smallest = nlay;
    dd::D4DIR = ncol < nrow ? 2 : 1;
    band = static_cast<long long>(ncol < nrow ? ncol : nrow) * nlay + 1;
  } else if (nrow <= ncol && nrow <= nlay) {
    smallest = nrow;
    dd::D4DIR = ncol < nlay ? 4 : 3;
    band = static_cast<long long>(nrow) * (ncol < nlay ? ncol : nlay) + 1;
  } else {
    smallest = ncol;
    dd::D4DIR = nrow < nlay ? 6 : 5;
    band = static_cast<long long>(ncol) * (nrow < nlay ? nrow : nlay) + 1;
  }
  if (smallest == 1) dd::D4TERMS = 5;

  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int icol = 1, istart = 0, istop = 0;
  float r = 0.0f;
  dd::D4ITMAX = dd::MXUP = dd::MXLOW = dd::MXBW = 0;
  UPARSEWORD(line, icol, istart, istop, 2, dd::D4ITMAX, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, dd::MXUP, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, dd::MXLOW, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, dd::MXBW, r, IOUT, IN);
  if (dd::D4ITMAX < 1) dd::D4ITMAX = 1;
  plat::wfmt(IOUT, "(1X,'MAXIMUM ITERATIONS (EXTERNAL OR INTERNAL) =',I3)", dd::D4ITMAX);

  const int nodes = ncol * nrow * nlay;
  const int upper_default = (nodes - 1) / 2 + 1;
  if (dd::MXUP < 1) dd::MXUP = upper_default;
  if (dd::MXLOW < 1) dd::MXLOW = nodes - upper_default;
  if (dd::MXBW < 1) dd::MXBW = static_cast<int>(band);
  if (static_cast<long long>(dd::MXUP) + dd::MXLOW > INT_MAX)
    stop_input_value(IN, "DE4 CAPACITIES MXUP " + std::to_string(dd::MXUP) + " AND MXLOW " +
                             std::to_string(dd::MXLOW) + " ARE TOO LARGE TO HOLD");
  dd::D4MAXEQ = dd::MXUP + dd::MXLOW;
  plat::wfmt(IOUT, "(1X,'MAXIMUM EQUATIONS IN UPPER PART OF [A]:',I7)", dd::MXUP);
  plat::wfmt(IOUT, "(1X,'MAXIMUM EQUATIONS IN LOWER PART OF [A]:',I7)", dd::MXLOW);
  plat::wfmt(IOUT, "(1X,'MAXIMUM BAND WIDTH OF [AL] PLUS 1:',I5)", dd::MXBW);

  allocate_for_file(IN, "DE4 CAPACITIES", [&] {
    dd::AUPPER.allocate(1, dd::D4TERMS, 1, dd::MXUP, 0.0f);
    dd::IUPLINK.allocate(1, dd::D4TERMS, 1, dd::MXUP, 0);
    dd::AL.allocate(1, dd::MXBW, 1, dd::MXLOW, 0.0f);
    dd::IEQNUM.allocate(1, ncol, 1, nrow, 1, nlay, 0);
    dd::D4RHS.allocate(1, dd::D4MAXEQ, 0.0f);
    dd::D4LCHG.allocate(1, 3, 1, dd::D4ITMAX, 0);
    dd::D4HCHG.allocate(1, dd::D4ITMAX, 0.0f);
  });

  {
    plat::ListReader rd(IN);
    rd >> dd::IFREQ >> dd::D4PRFLAG >> dd::D4ACCEL >> dd::D4HCLOSE >> dd::D4PRINT;
    if (rd.iostat() != 0) {
      plat::wfmt(IOUT, "(1X,/,1X,'ERROR READING THE DE4 SOLVER SETTINGS FROM FILE ',A,': ',A)",
                 plat::unit_file_name(IN), rd.iostat() < 0 ? std::string("END OF FILE") : rd.message());
      USTOPMSG(" ");
    }
  }
  if (dd::D4ACCEL <= 0.0f) dd::D4ACCEL = 1.0f;
  if (dd::D4PRINT < 1) dd::D4PRINT = 999;
  if (dd::D4PRFLAG < 0 || dd::D4PRFLAG > 3) dd::D4PRFLAG = 0;
  if (dd::IFREQ < 1 || dd::IFREQ > 3) {
    plat::write_line(IOUT, " ");
    plat::wfmt(IOUT, "(1X,'INVALID VALUE FOR IFREQ PARAMETER:',I8)", dd::IFREQ);
    USTOPMSG(" ");
  }

  if (dd::D4ITMAX == 1) {
    MXITER = 1;
    dd::D4INNER = 1;
    dd::D4ACCEL = 1.0f;
    plat::write_line(IOUT, " ");
    plat::write_line(IOUT, std::string(21, ' ') + "SOLUTION BY D4 DIRECT SOLVER WITH NO ITERATION");
    plat::write_line(IOUT, std::string(21, ' ') + std::string(46, '-'));
    plat::write_line(IOUT, "");
    if (dd::D4PRFLAG == 2) plat::write_line(IOUT, " PRINTOUT OF MAXIMUM HEAD CHANGE WILL BE SUPPRESSED");
  } else {
    const bool external = dd::IFREQ == 3;
    MXITER = external ? dd::D4ITMAX : 1;
    dd::D4INNER = external ? 1 : dd::D4ITMAX;
    plat::write_line(IOUT, " ");
    plat::write_line(IOUT, std::string(21, ' ') + "SOLUTION BY D4 DIRECT SOLVER WITH " +
                               (external ? "EXTERNAL" : "INTERNAL") + " ITERATION");
    plat::write_line(IOUT, std::string(21, ' ') + std::string(52, '-'));
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(1X,'MAXIMUM ITERATIONS =',I3)", dd::D4ITMAX);
    plat::wfmt(IOUT, "(1X,'RELAXATION-ACCELERATION PARAMETER =',F10.6)", dd::D4ACCEL);
    plat::wfmt(IOUT, "(1X,'HEAD CHANGE CRITERION FOR CLOSURE =',G15.5)", dd::D4HCLOSE);
    plat::wfmt(IOUT, "(1X,'D4 PRINTOUT INTERVAL =',I4)", dd::D4PRINT);
    if (dd::D4PRFLAG == 1) plat::write_line(IOUT, " CONVERGENCE PRINTOUT WILL SHOW ONLY THE NUMBER OF ITERATIONS");
    if (dd::D4PRFLAG == 2) plat::write_line(IOUT, " CONVERGENCE PRINTOUT WILL BE SUPPRESSED");
  }
  if (dd::IFREQ == 3) {
    plat::write_line(IOUT, " NON-LINEAR PROBLEM -- [A] MATRIX ELIMINATED EVERY TIME EQUATIONS ARE REFORMULATED");
  } else {
    plat::wfmt(IOUT, "(1X,'LINEAR PROBLEM -- [A] MATRIX ELIMINATED ONLY',' WHEN IT CHANGES -- IFREQ=',I1)", dd::IFREQ);
  }
  dd::GRID = IGRID;
}

void DE47SETPTR(int IGRID) {
  if (dd::GRID == 0 || IGRID != dd::GRID) USTOPMSG("KARSTEL GRID " + std::to_string(IGRID) + " HAS NO DE4 SOLVER DATA");
}

void DE47DEALLOC(int IGRID) {
  // Releases the grid's data; a grid that has none is left as it is.
  if (dd::GRID != 0 && IGRID == dd::GRID) reset_de4_solver_data();
}

void DE47SOLVE(int KITER, int& ICNVG, int KSTP, int KPER, int& IERR, int /*IGRID*/) {
  const int IOUT = gb::ILISTUNIT;
  const int MXITER = gb::MXITER;
  ICNVG = 0;
  dd::D4ITER = 0;

  bool build = dd::IFREQ == 3 || gb::DELT != dd::D4LASTDELT || (dd::IFREQ == 1 && KPER == 1 && KSTP == 1) ||
               (dd::IFREQ == 2 && KSTP == 1);
  // Cells that dried or became wet since the last ordering need a new one.
  if (!build) {
    for (int k = 1; k <= gb::NLAY && !build; ++k)
      for (int i = 1; i <= gb::NROW && !build; ++i)
        for (int j = 1; j <= gb::NCOL; ++j)
          if ((gb::IBOUND(j, i, k) > 0) != (dd::IEQNUM(j, i, k) != 0)) {
            build = true;
            break;
          }
  }
  dd::D4LASTDELT = gb::DELT;
  dd::D4ITER = 1;
  if (build) {
    if (!rebuild(IERR)) return;
  } else {
    assemble(false);
  }

  for (;;) {
    substitute();
    // A correction that is no number (from a singular system) never reaches the heads.
    for (int e = 1; e <= dd::D4NEQ; ++e) {
      if (std::isfinite(dd::D4RHS(e) * dd::D4ACCEL)) continue;
      int k = 0, i = 0, j = 0;
      cell_of_equation(e, k, i, j);
      plat::write_line(IOUT, " ");
      plat::wfmt(IOUT, "(1X,'DE4 SOLVER: HEAD CHANGE AT LAYER',I4,', ROW',I6,', COLUMN',I6,' IS NOT A NUMBER')", k, i, j);
      fail(IERR);
      return;
    }
    float big = 0.0f;
    int bk = 0, bi = 0, bj = 0;
    for (int k = 1; k <= gb::NLAY; ++k)
      for (int i = 1; i <= gb::NROW; ++i)
        for (int j = 1; j <= gb::NCOL; ++j) {
          const int e = dd::IEQNUM(j, i, k);
          if (e == 0) continue;
          const float c = dd::D4RHS(e) * dd::D4ACCEL;
          if (std::fabs(c) > std::fabs(big)) {
            big = c;
            bk = k;
            bi = i;
            bj = j;
          }
          gb::HNEW(j, i, k) += c;
        }

    if (dd::D4INNER == 1 && MXITER == 1) {
      // No iteration: the solution stands.
      ICNVG = 1;
      if (dd::D4PRFLAG < 2) {
        plat::write_line(IOUT, " ");
        plat::wfmt(IOUT,
                   "(1X,'MAXIMUM HEAD CHANGE IN TIME STEP ',I3,' OF STRESS PERIOD ',I4,' =',G15.5,' AT LAYER =',I3,"
                   "', ROW =',I5,', COL=',I5)",
                   KSTP, KPER, big, bk, bi, bj);
      }
      return;
    }
    const bool external = dd::D4INNER == 1;
    const int pos = external ? KITER : dd::D4ITER;
    if (pos >= 1 && pos <= dd::D4HCHG.size()) {
      dd::D4HCHG(pos) = big;
      dd::D4LCHG(1, pos) = bk;
      dd::D4LCHG(2, pos) = bi;
      dd::D4LCHG(3, pos) = bj;
    }
    if (std::fabs(big) <= dd::D4HCLOSE) {
      ICNVG = 1;
    } else if (external) {
      if (KITER < MXITER) return;
    } else if (dd::D4ITER < dd::D4INNER) {
      ++dd::D4ITER;
      assemble(false);
      continue;
    }
    // Report of the iterating modes.
    if (dd::D4PRFLAG == 0 || dd::D4PRFLAG == 1) {
      if (KSTP == 1) plat::write_line(IOUT, " ");
      plat::wfmt(IOUT, "(1X,I5,A,I4,' IN STRESS PERIOD ',I4)", pos,
                 external ? " EXTERNAL ITERATIONS FOR TIME STEP" : " INTERNAL ITERATIONS FOR TIME STEP", KSTP, KPER);
    }
    const bool table = dd::D4PRFLAG == 0 ? ICNVG == 0 || KSTP == gb::NTSTEPS(KPER) || KSTP % dd::D4PRINT == 0
                                         : dd::D4PRFLAG == 3 && ICNVG == 0;
    if (table) print_changes(pos);
    return;
  }
}
