// Preconditioned conjugate-gradient solver of the KARSTEL grid.
//
// The cell equations read: sum over the neighbours of conductance * (neighbour head - head)
// + HCOEF * head = RHSIDE. Each outer iteration solves A x = r for the head change x, where r is
// the residual of the current heads, with a modified incomplete Cholesky factor or a cubic
// polynomial of the symmetrically scaled matrix as preconditioner. The matrix is negative
// definite: its diagonal, HCOEF minus the conductances, is negative.
//
// Cells are numbered in the grid arrays' order (column fastest, then row, then layer); in this
// file n is that number less one, the position in the arrays.
#include "karstel/solvers/pcg7.h"

#include <climits>
#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace pd = pcg_solver_data;

// Views of the grid block's cell arrays and the solver's work arrays, by position.
struct Cells {
  int ncol, nrow, nlay, npl, ncells;
  ArrayView<double> hnew, hcof, rhs;
  ArrayView<int> ibound;
  ArrayView<float> cr, cc, cv, buff;  // row, column and vertical conductances; the residual
  ArrayView<double> v, z, p, h0;      // work vector, preconditioned residual, direction, start heads
  ArrayView<float> f, dcopy;          // factor diagonal, saved diagonal
  ArrayView<double> rf;               // reciprocals of the factor diagonal
};

Cells cells() {
  Cells c{};
  c.ncol = gb::NCOL;
  c.nrow = gb::NROW;
  c.nlay = gb::NLAY;
  c.npl = gb::NCOL * gb::NROW;
  c.ncells = c.npl * gb::NLAY;
  c.hnew = array_view(gb::HNEW);
  c.hcof = array_view(gb::HCOEF);
  c.rhs = array_view(gb::RHSIDE);
  c.ibound = array_view(gb::IBOUND);
  c.cr = array_view(gb::CONDROW);
  c.cc = array_view(gb::CONDCOL);
  c.cv = array_view(gb::CONDVERT);
  c.buff = array_view(gb::BUFF);
  c.v = array_view(pd::WORK_VECTOR);
  c.z = array_view(pd::PRECONDITIONED_RESIDUAL);
  c.p = array_view(pd::SEARCH_DIRECTION);
  c.h0 = array_view(pd::HEAD_AT_START);
  c.f = array_view(pd::FACTOR_DIAGONAL);
  c.dcopy = array_view(pd::DIAGONAL_COPY);
  c.rf = array_view(pd::FACTOR_RECIPROCAL);
  return c;
}

// A head change that does not fit single precision is recorded as the largest one that does.
float single_clamped(double d) {
  constexpr double kHuge = 3.4028234663852886E+38;
  if (d >= kHuge) return 3.4024831E+38f;
  if (d <= -kHuge) return -3.4024831E+38f;
  return static_cast<float>(d);
}

// Layer, row and column of cell position n.
void cell_of(const Cells& c, int n, int& k, int& i, int& j) {
  k = n / c.npl + 1;
  i = (n % c.npl) / c.ncol + 1;
  j = n % c.ncol + 1;
}

// The settings line of the echo: the label ends in column 60, the value follows.
void setting_line(int IOUT, std::string_view label, const std::string& value) {
  plat::write_line(IOUT, std::string(60 - label.size(), ' ') + std::string(label) + value);
}

// Reads line 2 of the file from its first line on (the line number before it is `start`).
void read_line2(int IN, int IOUT, long start, int nvalues, float& hclose, float& rclose, float& relax, int& nbpol,
                int& iprint, int& mutpcg, float& damp, float& dampt) {
  plat::rewind_unit(IN);
  std::string skip;
  for (long l = 0; l < start; ++l) plat::read_line(IN, skip);
  plat::ListReader rd(IN);
  rd >> hclose >> rclose >> relax >> nbpol >> iprint >> mutpcg >> damp;
  if (nvalues == 8) rd >> dampt;
  if (rd.iostat() != 0) {
    plat::wfmt(IOUT, "(1X,/,1X,'ERROR READING THE PCG SOLVER SETTINGS FROM FILE ',A,': ',A)",
               plat::unit_file_name(IN), rd.iostat() < 0 ? std::string("END OF FILE") : rd.message());
    USTOPMSG(" ");
  }
}

// ---- The solve ----

// Polynomial preconditioning product y = C*r + A x over active cells (0 elsewhere), A being the
// scaled matrix with diagonal -1. C*r is formed in single precision. x is 0 at every cell that is
// not active, so the terms of fixed-head neighbours vanish.
void poly_product(const Cells& c, float C, ArrayView<const double> x, ArrayView<double> y) {
  const int ncol = c.ncol, nrow = c.nrow, nlay = c.nlay, npl = c.npl;
  const ArrayView<const int> ib = c.ibound;
  const ArrayView<const float> cr = c.cr, cc = c.cc, cv = c.cv, r = c.buff;
  for (int k = 1; k <= nlay; ++k)
    for (int i = 1; i <= nrow; ++i) {
      const int first = (k - 1) * npl + (i - 1) * ncol, last = first + ncol - 1;
      const bool up = i > 1, down = i < nrow, above = k > 1, below = k < nlay;
      for (int n = first; n <= last; ++n) {
        if (ib[n] <= 0) {
          y[n] = 0.0;
          continue;
        }
        double s = static_cast<double>(C * r[n]);
        if (up) s += cc[n - ncol] * x[n - ncol];
        if (down) s += cc[n] * x[n + ncol];
        if (n > first) s += cr[n - 1] * x[n - 1];
        if (n < last) s += cr[n] * x[n + 1];
        if (above) s += cv[n - npl] * x[n - npl];
        if (below) s += cv[n] * x[n + npl];
        y[n] = s - x[n];
      }
    }
}

// Factor diagonal F of the incomplete Cholesky preconditioner, in cell order, restarting with a
// larger diagonal boost while a pivot is 0 or of the wrong sign; with it the reciprocals 1/F that
// the passes of the inner iterations multiply by. Returns false when no boost up to 0.5 gives a
// factor.
bool factorise(const Cells& c) {
  const bool relaxed = pd::PRECONDITIONER_TYPE == 1;
  const double lambda = pd::RELAXATION_FACTOR;
  double delta = 0.0;
  int sign = 0;  // sign of the first pivot of the call
restart:
  int n = 0;
  for (int k = 1; k <= c.nlay; ++k)
    for (int i = 1; i <= c.nrow; ++i)
      for (int j = 1; j <= c.ncol; ++j, ++n) {
        if (c.ibound[n] <= 0) continue;
        const float fu = i > 1 ? c.f[n - c.ncol] : 0.0f;  // factor of the row before, 0 when none
        const float fl = j > 1 ? c.f[n - 1] : 0.0f;
        const float fa = k > 1 ? c.f[n - c.npl] : 0.0f;
        double d = c.hcof[n];
        if (i > 1) d -= c.cc[n - c.ncol];
        if (i < c.nrow) d -= c.cc[n];
        if (j > 1) d -= c.cr[n - 1];
        if (j < c.ncol) d -= c.cr[n];
        if (k > 1) d -= c.cv[n - c.npl];
        if (k < c.nlay) d -= c.cv[n];
        double fn = (1.0 + delta) * d;
        if (fl != 0.0f) fn -= static_cast<double>(c.cr[n - 1]) * c.cr[n - 1] / fl;
        if (fu != 0.0f) fn -= static_cast<double>(c.cc[n - c.ncol]) * c.cc[n - c.ncol] / fu;
        if (fa != 0.0f) fn -= static_cast<double>(c.cv[n - c.npl]) * c.cv[n - c.npl] / fa;
        if (relaxed) {
          // The vertical conductances of the bottom layer join nothing.
          const bool below = k < c.nlay;
          double t = 0.0;
          if (fl != 0.0f) t += (static_cast<double>(c.cc[n - 1]) + (below ? c.cv[n - 1] : 0.0f)) * c.cr[n - 1] / fl;
          if (fu != 0.0f)
            t += (static_cast<double>(c.cr[n - c.ncol]) + (below ? c.cv[n - c.ncol] : 0.0f)) * c.cc[n - c.ncol] / fu;
          if (fa != 0.0f) t += static_cast<double>(c.cr[n - c.npl] + c.cc[n - c.npl]) * c.cv[n - c.npl] / fa;
          fn -= lambda * t;
        }
        const float fs = static_cast<float>(fn);
        const int s = fs > 0.0f ? 1 : fs < 0.0f ? -1 : 0;
        if (sign == 0) sign = s;
        if (s == 0 || s != sign) {
          delta = 1.5 * delta + 0.001;
          if (delta > 0.5) return false;
          goto restart;
        }
        c.f[n] = fs;
        c.rf[n] = 1.0 / static_cast<double>(fs);
      }
  return true;
}

// The two triangular passes of the incomplete Cholesky preconditioner, z = (L D^-1 L^T)^-1 r with
// r in BUFF; returns r . z over the active cells. Forward, in cell order: v(n) = r(n) - sum over
// the neighbours m before n of c(n,m) v(m) / F(m); backward, in reverse order: z(n) = (v(n) - sum
// over the neighbours m after n of c(n,m) z(m)) / F(n). The work vector keeps u = v / F, the
// quotient both passes use. A neighbour that is not active has u = z = 0 and drops out. Within a
// row the value of the column just computed is carried to the next cell and its term is taken
// last, so the chain from cell to cell is one multiplication and one subtraction.
double preconditioner_passes(const Cells& c) {
  const int ncol = c.ncol, nrow = c.nrow, nlay = c.nlay, npl = c.npl;
  const ArrayView<const int> ib = c.ibound;
  const ArrayView<const float> cr = c.cr, cc = c.cc, cv = c.cv, r = c.buff;
  const ArrayView<const double> rf = c.rf;
  const ArrayView<double> u = c.v, z = c.z;
  for (int k = 1; k <= nlay; ++k)
    for (int i = 1; i <= nrow; ++i) {
      const int first = (k - 1) * npl + (i - 1) * ncol;
      const bool up = i > 1, above = k > 1;
      double left = 0.0;  // u of the column before
      for (int n = first; n < first + ncol; ++n) {
        if (ib[n] <= 0) {
          left = 0.0;
          continue;
        }
        double s = r[n];
        if (up) s -= cc[n - ncol] * u[n - ncol];
        if (above) s -= cv[n - npl] * u[n - npl];
        const double f = rf[n];
        double un = s * f;
        if (n > first) un -= cr[n - 1] * f * left;
        u[n] = un;
        left = un;
      }
    }
  double rz = 0.0;
  for (int k = nlay; k >= 1; --k)
    for (int i = nrow; i >= 1; --i) {
      const int first = (k - 1) * npl + (i - 1) * ncol, last = first + ncol - 1;
      const bool down = i < nrow, below = k < nlay;
      double right = 0.0;  // z of the column after
      double row_rz = 0.0;
      for (int n = last; n >= first; --n) {
        if (ib[n] <= 0) {
          right = 0.0;
          continue;
        }
        double s = 0.0;
        if (down) s += cc[n] * z[n + ncol];
        if (below) s += cv[n] * z[n + npl];
        const double f = rf[n];
        double zn = u[n] - s * f;
        if (n < last) zn -= cr[n] * f * right;
        z[n] = zn;
        right = zn;
        row_rz += r[n] * zn;
      }
      rz += row_rz;
    }
  return rz;
}

// r . z over the active cells, r in BUFF.
double residual_dot(const Cells& c) {
  const ArrayView<const int> ib = c.ibound;
  const ArrayView<const float> r = c.buff;
  const ArrayView<const double> z = c.z;
  double rz = 0.0;
  for (int n = 0; n < c.ncells; ++n)
    if (ib[n] > 0) rz += r[n] * z[n];
  return rz;
}

// q = A p over active cells (0 elsewhere) into the work vector; returns p . q.
double matrix_product(const Cells& c, bool scaled) {
  const int ncol = c.ncol, nrow = c.nrow, nlay = c.nlay, npl = c.npl;
  const ArrayView<const int> ib = c.ibound;
  const ArrayView<const float> cr = c.cr, cc = c.cc, cv = c.cv;
  const ArrayView<const double> p = c.p, hcof = c.hcof;
  const ArrayView<double> q = c.v;
  double pq = 0.0;
  for (int k = 1; k <= nlay; ++k)
    for (int i = 1; i <= nrow; ++i) {
      const int first = (k - 1) * npl + (i - 1) * ncol, last = first + ncol - 1;
      const bool up = i > 1, down = i < nrow, above = k > 1, below = k < nlay;
      for (int n = first; n <= last; ++n) {
        if (ib[n] <= 0) {
          q[n] = 0.0;
          continue;
        }
        const double pn = p[n];
        double s = 0.0;
        if (scaled) {
          if (up) s += cc[n - ncol] * p[n - ncol];
          if (down) s += cc[n] * p[n + ncol];
          if (n > first) s += cr[n - 1] * p[n - 1];
          if (n < last) s += cr[n] * p[n + 1];
          if (above) s += cv[n - npl] * p[n - npl];
          if (below) s += cv[n] * p[n + npl];
          s -= pn;
        } else {
          if (up) s += cc[n - ncol] * (p[n - ncol] - pn);
          if (down) s += cc[n] * (p[n + ncol] - pn);
          if (n > first) s += cr[n - 1] * (p[n - 1] - pn);
          if (n < last) s += cr[n] * (p[n + 1] - pn);
          if (above) s += cv[n - npl] * (p[n - npl] - pn);
          if (below) s += cv[n] * (p[n + npl] - pn);
          s += hcof[n] * pn;
        }
        q[n] = s;
        pq += pn * s;
      }
    }
  return pq;
}

// Scale factor of a cell while the matrix is scaled: the root of minus its diagonal.
double scale_of(const Cells& c, int n) { return std::sqrt(-c.hcof[n]); }

void unscale(const Cells& c) {
  for (int n = 0; n < c.ncells; ++n) {
    if (c.ibound[n] == 0) continue;
    const double s = scale_of(c, n);
    if (n < c.ncells - c.ncol && c.cc[n] > 0.0f) c.cc[n] = static_cast<float>(c.cc[n] * scale_of(c, n + c.ncol) * s);
    if (n < c.ncells - 1 && c.cr[n] > 0.0f) c.cr[n] = static_cast<float>(c.cr[n] * scale_of(c, n + 1) * s);
    if (n < c.ncells - c.npl && c.cv[n] > 0.0f) c.cv[n] = static_cast<float>(c.cv[n] * scale_of(c, n + c.npl) * s);
    if (c.ibound[n] > 0) c.hnew[n] = c.hnew[n] / s;
  }
}


void restore_diagonal(const Cells& c) {
  for (int n = 0; n < c.ncells; ++n) c.hcof[n] = c.dcopy[n];
}

void write_table(int IOUT, bool heads, int first, int last, bool wide, bool last_iter1) {
  const plat::Array1<float>& val = heads ? pd::MAX_HEAD_CHANGE : pd::MAX_RESIDUAL;
  const plat::Array2<int>& cell = heads ? pd::MAX_HEAD_CHANGE_CELL : pd::MAX_RESIDUAL_CELL;
  const char* what = heads ? "MAXIMUM HEAD CHANGE" : "MAXIMUM RESIDUAL";
  plat::write_line(IOUT, " ");
  if (last_iter1) {
    plat::wfmt(IOUT, "(1X,A,' FOR LAST ITER1 ITERATIONS')", what);
    plat::write_line(IOUT, " (1 INDICATES THE FIRST INNER ITERATION):");
  } else {
    plat::wfmt(IOUT, "(1X,A,' FOR EACH ITERATION (1 INDICATES THE FIRST INNER ITERATION):')", what);
  }
  plat::write_line(IOUT, "");
  std::string title = " ", cells_title = " ";
  for (int m = 0; m < 5; ++m) {
    title += heads ? "   HEAD CHANGE " : "   RESIDUAL    ";
    cells_title += "  LAYER,ROW,COL";
  }
  plat::write_line(IOUT, title);
  plat::write_line(IOUT, cells_title);
  plat::write_line(IOUT, " " + std::string(75, '-'));
  for (int r0 = first; r0 <= last; r0 += 5) {
    const int r1 = r0 + 4 < last ? r0 + 4 : last;
    std::string values = " ", where = " ";
    for (int r = r0; r <= r1; ++r) {
      values += plat::sfmt(wide ? "(4X,I1,G12.4,2X)" : "(2X,I1,G12.4)", pd::FIRST_INNER_FLAG(r), val(r));
      where += plat::sfmt(wide ? "(2X,'(',I3,',',I5,',',I5,')')" : "(2X,'(',I3,',',I3,',',I3,')')", cell(1, r),
                          cell(2, r), cell(3, r));
    }
    plat::write_line(IOUT, values);
    plat::write_line(IOUT, where);
  }
}

void report(int KITER, int ICNVG, int KSTP, int KPER) {
  const int IOUT = gb::ILISTUNIT;
  const int mode = pd::PRINT_MODE;
  bool tables = false;
  if (mode < 2) {
    if (KSTP == 1) {
      plat::write_line(IOUT, " ");
      plat::write_line(IOUT, " ");
    }
    plat::wfmt(IOUT, "(I6,' CALLS TO PCG ROUTINE FOR TIME STEP',I4,' IN STRESS PERIOD ',I4)", KITER, KSTP, KPER);
    plat::wfmt(IOUT, "(I6,' TOTAL ITERATIONS')", pd::INNER_TOTAL);
    tables = mode < 1 && (ICNVG == 0 || KSTP == gb::NTSTEPS(KPER) || KSTP % pd::PRINT_INTERVAL == 0);
  } else if (mode == 3) {
    tables = ICNVG == 0;
  }
  if (!tables) return;
  if (pd::PRECONDITIONER_TYPE == 2) {
    plat::write_line(IOUT, " ");
    plat::wfmt(IOUT, "(1X,'B OF THE POLYNOMIAL PRECONDITIONING METHOD:',E13.4)", pd::POLYNOMIAL_BOUND);
  }
  const int total = pd::INNER_TOTAL < pd::FIRST_INNER_FLAG.size() ? pd::INNER_TOTAL : pd::FIRST_INNER_FLAG.size();
  const bool last_iter1 = mode < 0;
  const int first = last_iter1 && total - pd::ITER1 + 1 > 1 ? total - pd::ITER1 + 1 : 1;
  const bool wide = gb::NCOL > 999 || gb::NROW > 999;
  write_table(IOUT, true, first, total, wide, last_iter1);
  write_table(IOUT, false, first, total, wide, last_iter1);
  plat::write_line(IOUT, " ");
  plat::write_line(IOUT, " ");
}

// Records the inner iteration's largest head change and residual at INNER_TOTAL.
void record(const Cells& c, float H, float R, int m) {
  const int idx = pd::INNER_TOTAL;
  if (idx < 1 || idx > pd::FIRST_INNER_FLAG.size()) return;
  int k = 0, i = 0, j = 0;
  pd::MAX_HEAD_CHANGE(idx) = H;
  pd::MAX_RESIDUAL(idx) = R;
  if (pd::HEAD_CHANGE_CELL > 0) cell_of(c, pd::HEAD_CHANGE_CELL - 1, k, i, j);
  pd::MAX_HEAD_CHANGE_CELL(1, idx) = k;
  pd::MAX_HEAD_CHANGE_CELL(2, idx) = i;
  pd::MAX_HEAD_CHANGE_CELL(3, idx) = j;
  k = i = j = 0;
  if (pd::RESIDUAL_CELL > 0) cell_of(c, pd::RESIDUAL_CELL - 1, k, i, j);
  pd::MAX_RESIDUAL_CELL(1, idx) = k;
  pd::MAX_RESIDUAL_CELL(2, idx) = i;
  pd::MAX_RESIDUAL_CELL(3, idx) = j;
  pd::FIRST_INNER_FLAG(idx) = m == 1 ? 1 : 0;
}

}  // namespace

void PCG7AR(int IN, int& MXITER, int IGRID) {
  const int IOUT = gb::ILISTUNIT;
  plat::write_line(IOUT, " ");
  plat::write_line(IOUT, " PCG -- CONJUGATE-GRADIENT SOLUTION PACKAGE, VERSION 7, 5/2/2005");

  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int icol = 1, istart = 0, istop = 0;
  float r = 0.0f;
  MXITER = 0;
  pd::ITER1 = pd::PRECONDITIONER_TYPE = pd::IHCOFADD = 0;
  UPARSEWORD(line, icol, istart, istop, 2, MXITER, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, pd::ITER1, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, pd::PRECONDITIONER_TYPE, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, pd::IHCOFADD, r, -IOUT, IN);
  plat::wfmt(IOUT, "(' MAXIMUM OF ',I6,' CALLS OF SOLUTION ROUTINE')", MXITER);
  plat::wfmt(IOUT, "(' MAXIMUM OF ',I6,' INTERNAL ITERATIONS PER CALL TO SOLUTION ROUTINE')", pd::ITER1);
  plat::wfmt(IOUT, "(' MATRIX PRECONDITIONING TYPE :',I5)", pd::PRECONDITIONER_TYPE);
  if (pd::IHCOFADD != 0) {
    plat::write_line(IOUT, " IHCOFADD option -- When an active cell is surrounded by dry cells, convert");
    plat::write_line(IOUT, " the cell to dry only if storage and head-dependent boundary flow are 0.");
  }
  // The iteration records hold MXITER calls of ITER1 inner iterations each: both limits must let
  // at least one inner iteration be recorded.
  if (MXITER < 1 || pd::ITER1 < 1) {
    stop_input_value(IN, "PCG ITERATION LIMITS MXITER " + std::to_string(MXITER) + " AND ITER1 " +
                             std::to_string(pd::ITER1) + " MUST BOTH BE AT LEAST 1");
  }
  const long long nrec = static_cast<long long>(MXITER) * pd::ITER1;
  if (nrec > INT_MAX) {
    stop_input_value(IN, "PCG ITERATION LIMITS MXITER " + std::to_string(MXITER) + " AND ITER1 " +
                             std::to_string(pd::ITER1) + " ARE TOO LARGE TO HOLD");
  }
  const int ncells = gb::NCOL * gb::NROW * gb::NLAY;
  const int NREC = static_cast<int>(nrec);
  allocate_for_file(IN, "PCG ITERATION RECORDS", [&] {
    pd::WORK_VECTOR.allocate(1, ncells, 0.0);
    pd::PRECONDITIONED_RESIDUAL.allocate(1, ncells, 0.0);
    pd::SEARCH_DIRECTION.allocate(1, ncells, 0.0);
    pd::HEAD_AT_START.allocate(1, ncells, 0.0);
    pd::FACTOR_DIAGONAL.allocate(1, ncells, 0.0f);
    pd::DIAGONAL_COPY.allocate(1, pd::PRECONDITIONER_TYPE == 2 ? ncells : 1, 0.0f);
    pd::FACTOR_RECIPROCAL.allocate(1, pd::PRECONDITIONER_TYPE == 2 ? 1 : ncells, 0.0);
    pd::MAX_HEAD_CHANGE_CELL.allocate(1, 3, 1, NREC, 0);
    pd::MAX_HEAD_CHANGE.allocate(1, NREC, 0.0f);
    pd::MAX_RESIDUAL_CELL.allocate(1, 3, 1, NREC, 0);
    pd::MAX_RESIDUAL.allocate(1, NREC, 0.0f);
    pd::FIRST_INNER_FLAG.allocate(1, NREC, 0);
  });

  // Line 2; a negative damping value means a transient damping value follows it on the line.
  float hclose = 0.0f, rclose = 0.0f, relax = 0.0f, damp = 0.0f, dampt = 0.0f;
  int nbpol = 0, iprint = 0, mutpcg = 0;
  const long line2 = plat::unit_line_number(IN);
  read_line2(IN, IOUT, line2, 7, hclose, rclose, relax, nbpol, iprint, mutpcg, damp, dampt);
  if (damp < 0.0f) {
    read_line2(IN, IOUT, line2, 8, hclose, rclose, relax, nbpol, iprint, mutpcg, damp, dampt);
    pd::STEADY_DAMPING = -damp;
    pd::TRANSIENT_DAMPING = dampt == 0.0f ? 1.0f : dampt;
  } else {
    pd::STEADY_DAMPING = damp == 0.0f ? 1.0f : damp;
    pd::TRANSIENT_DAMPING = pd::STEADY_DAMPING;
  }
  pd::HEAD_CLOSURE = hclose;
  pd::RESIDUAL_CLOSURE = rclose;
  pd::RELAXATION_FACTOR = relax;
  pd::POLYNOMIAL_BOUND_OPTION = nbpol;
  pd::PRINT_INTERVAL = iprint < 1 ? 999 : iprint;
  pd::PRINT_MODE = mutpcg;

  plat::write_line(IOUT, " ");
  plat::write_line(IOUT, "");
  plat::write_line(IOUT, "");
  plat::write_line(IOUT, std::string(36, ' ') + "SOLUTION BY THE CONJUGATE-GRADIENT METHOD");
  plat::write_line(IOUT, std::string(35, ' ') + std::string(43, '-'));
  auto ival = [](int v) { return plat::sfmt("(I9)", v); };
  auto rval = [](float v) { return plat::sfmt("(E15.5)", v); };
  setting_line(IOUT, "MAXIMUM NUMBER OF CALLS TO PCG ROUTINE =", ival(MXITER));
  setting_line(IOUT, "MAXIMUM ITERATIONS PER CALL TO PCG =", ival(pd::ITER1));
  setting_line(IOUT, "MATRIX PRECONDITIONING TYPE =", ival(pd::PRECONDITIONER_TYPE));
  if (pd::PRECONDITIONER_TYPE == 2) plat::write_line(IOUT, std::string(54, ' ') + "THE MATRIX WILL BE SCALED");
  setting_line(IOUT, "RELAXATION FACTOR (ONLY USED WITH PRECOND. TYPE 1) =", rval(pd::RELAXATION_FACTOR));
  setting_line(IOUT, "PARAMETER OF POLYNOMIAL PRECOND. = 2 (2) OR IS CALCULATED :", ival(pd::POLYNOMIAL_BOUND_OPTION));
  setting_line(IOUT, "HEAD CHANGE CRITERION FOR CLOSURE =", rval(pd::HEAD_CLOSURE));
  setting_line(IOUT, "RESIDUAL CHANGE CRITERION FOR CLOSURE =", rval(pd::RESIDUAL_CLOSURE));
  setting_line(IOUT, "PCG HEAD AND RESIDUAL CHANGE PRINTOUT INTERVAL =", ival(pd::PRINT_INTERVAL));
  setting_line(IOUT, "PRINTING FROM SOLVER IS LIMITED(1) OR SUPPRESSED (>1) =", ival(pd::PRINT_MODE));
  setting_line(IOUT, "STEADY-STATE DAMPING PARAMETER =", rval(pd::STEADY_DAMPING));
  setting_line(IOUT, "TRANSIENT DAMPING PARAMETER =", rval(pd::TRANSIENT_DAMPING));

  pd::INNER_TOTAL = 0;
  pd::GRID = IGRID;
}

void SPCG7SETPTRS(int IGRID) {
  if (pd::GRID == 0 || IGRID != pd::GRID) USTOPMSG("KARSTEL GRID " + std::to_string(IGRID) + " HAS NO PCG SOLVER DATA");
}

void PCG7DEALLOC(int IGRID) {
  // Releases the grid's data; a grid that has none is left as it is.
  if (pd::GRID != 0 && IGRID == pd::GRID) reset_pcg_solver_data();
}

void PCG7AP(int KITER, int& ICNVG, int KSTP, int KPER, int& IERR, int /*IGRID*/) {
  const Cells c = cells();
  const int IOUT = gb::ILISTUNIT;
  const int MXITER = gb::MXITER;
  const int type = pd::PRECONDITIONER_TYPE;
  const float omega = gb::ISTEADY(KPER) != 0 ? pd::STEADY_DAMPING : pd::TRANSIENT_DAMPING;

  // 1. Scaling switch, cleared work vectors and the heads the call starts from.
  pd::SCALED_FLAG = type == 2 ? 1 : 0;
  const bool scaled = pd::SCALED_FLAG == 1;
  if (scaled)
    for (int n = 0; n < c.ncells; ++n) c.dcopy[n] = static_cast<float>(c.hcof[n]);
  for (int n = 0; n < c.ncells; ++n) {
    c.v[n] = 0.0;
    c.z[n] = 0.0;
    c.p[n] = 0.0;
    c.f[n] = 0.0f;  // cleared for every preconditioner, so no factor of an earlier call is read
  }
  if (type != 2)
    for (int n = 0; n < c.ncells; ++n) c.rf[n] = 0.0;
  if (MXITER > 1)
    for (int n = 0; n < c.ncells; ++n) c.h0[n] = c.hnew[n];

  // 2. Cell pass: conductances of no-flow cells cleared, isolated cells removed, residuals formed.
  double rmax = 0.0;
  int bad_cell = 0;  // first active cell whose residual is not a finite number (number + 1)
  int n = 0;
  for (int k = 1; k <= c.nlay; ++k)
    for (int i = 1; i <= c.nrow; ++i)
      for (int j = 1; j <= c.ncol; ++j, ++n) {
        if (c.ibound[n] == 0) {
          c.cc[n] = 0.0f;
          c.cr[n] = 0.0f;
          if (n < c.ncells - c.npl) c.cv[n] = 0.0f;
          if (n > 0) c.cr[n - 1] = 0.0f;
          if (n >= c.ncol) c.cc[n - c.ncol] = 0.0f;
          if (n >= c.npl) c.cv[n - c.npl] = 0.0f;
          c.hcof[n] = 0.0;
          c.rhs[n] = 0.0;
          c.buff[n] = 0.0f;
          continue;
        }
        const double h = c.hnew[n];
        double flow = 0.0, csum = 0.0;
        auto term = [&](float cond, int m) {
          flow += cond * (c.hnew[m] - h);
          csum += cond;
        };
        if (i > 1) term(c.cc[n - c.ncol], n - c.ncol);
        if (i < c.nrow) term(c.cc[n], n + c.ncol);
        if (j > 1) term(c.cr[n - 1], n - 1);
        if (j < c.ncol) term(c.cr[n], n + 1);
        if (k > 1) term(c.cv[n - c.npl], n - c.npl);
        if (k < c.nlay) term(c.cv[n], n + c.npl);
        if (i == c.nrow) c.cc[n] = 0.0f;
        if (j == c.ncol) c.cr[n] = 0.0f;
        const bool joined = (i > 1 && c.cc[n - c.ncol] != 0.0f) || (i < c.nrow && c.cc[n] != 0.0f) ||
                            (j > 1 && c.cr[n - 1] != 0.0f) || (j < c.ncol && c.cr[n] != 0.0f) ||
                            (k > 1 && c.cv[n - c.npl] != 0.0f) || (k < c.nlay && c.cv[n] != 0.0f);
        if (!joined && (pd::IHCOFADD == 0 || c.hcof[n] == 0.0)) {
          c.ibound[n] = 0;
          c.hnew[n] = gb::HDRYVAL;
          c.hcof[n] = 0.0;
          c.rhs[n] = 0.0;
          c.buff[n] = 0.0f;
          plat::wfmt(IOUT, "(/,1X,'ISOLATED CELL IS BEING ELIMINATED (LAYER,ROW,COL):',3I6,/,1X,'(PCG7AP)')", k, i, j);
          continue;
        }
        const double r = c.rhs[n] - flow - h * c.hcof[n];
        if (std::fabs(r) > rmax) rmax = std::fabs(r);
        c.buff[n] = c.ibound[n] > 0 ? static_cast<float>(r) : 0.0f;
        if (bad_cell == 0 && !std::isfinite(c.buff[n])) bad_cell = n + 1;
        if (scaled) c.hcof[n] = c.hcof[n] - csum;
      }

  // An equation holding a value that is no number (or a residual beyond single precision) gives
  // no solution: the solve stops at the first such cell and leaves the heads as they are.
  if (bad_cell != 0) {
    if (scaled) restore_diagonal(c);
    int k = 0, i = 0, j = 0;
    cell_of(c, bad_cell - 1, k, i, j);
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(1X,'PCG SOLVER: RESIDUAL AT LAYER',I4,', ROW',I6,', COLUMN',I6,' IS NOT A NUMBER')", k, i, j);
    plat::write_line(IOUT, " -- STOP EXECUTION (PCG7AP)");
    IERR = 1;
    return;
  }

  // 3. Heads that already satisfy every equation.
  if (pd::IHCOFADD != 0 && rmax == 0.0) {
    plat::wlist(IOUT, "INITIAL HNEW IS AN EXACT SOLUTION.");
    ICNVG = 1;
    if (scaled) restore_diagonal(c);
    return;
  }

  // 4. Symmetric scaling to a unit diagonal; the root of a diagonal that is not negative would be
  // no number, so such a cell stops the solve.
  if (scaled) {
    for (n = 0; n < c.ncells; ++n) {
      if (c.ibound[n] == 0 || c.hcof[n] < 0.0) continue;
      int k = 0, i = 0, j = 0;
      cell_of(c, n, k, i, j);
      restore_diagonal(c);
      plat::wfmt(IOUT,
                 "(/,1X,'MATRIX DIAGONAL IS NOT NEGATIVE AT CELL (LAYER,ROW,COL):',3I6,/,1X,"
                 "'THE MATRIX CANNOT BE SCALED -- STOP EXECUTION (PCG7AP)')",
                 k, i, j);
      IERR = 1;
      return;
    }
    for (n = 0; n < c.ncells; ++n) {
      if (c.ibound[n] == 0) continue;
      const double s = scale_of(c, n);
      if (n < c.ncells - c.ncol && c.cc[n] > 0.0f) c.cc[n] = static_cast<float>(c.cc[n] / (scale_of(c, n + c.ncol) * s));
      if (c.cr[n] > 0.0f) c.cr[n] = static_cast<float>(c.cr[n] / (scale_of(c, n + 1) * s));
      if (n < c.ncells - c.npl && c.cv[n] > 0.0f) c.cv[n] = static_cast<float>(c.cv[n] / (scale_of(c, n + c.npl) * s));
      // Fixed heads take no part in the scaled solve and keep their values exactly.
      if (c.ibound[n] > 0) c.hnew[n] = c.hnew[n] * s;
      c.buff[n] = static_cast<float>(c.buff[n] / s);
    }
  }

  // 5. Polynomial coefficients.
  if (type == 2) {
    float B = 0.0f;
    if (pd::POLYNOMIAL_BOUND_OPTION == 2) {
      B = 2.0f;
    } else {
      n = 0;
      for (int k = 1; k <= c.nlay; ++k)
        for (int i = 1; i <= c.nrow; ++i)
          for (int j = 1; j <= c.ncol; ++j, ++n) {
            if (c.ibound[n] <= 0) continue;
            double s = 1.0;
            if (i > 1) s += std::fabs(c.cc[n - c.ncol]);
            if (i < c.nrow) s += std::fabs(c.cc[n]);
            if (j > 1) s += std::fabs(c.cr[n - 1]);
            if (j < c.ncol) s += std::fabs(c.cr[n]);
            if (k > 1) s += std::fabs(c.cv[n - c.npl]);
            if (k < c.nlay) s += std::fabs(c.cv[n]);
            if (static_cast<float>(s) > B) B = static_cast<float>(s);
          }
    }
    pd::POLYNOMIAL_BOUND = B;
    pd::POLY_C1 = static_cast<float>(2.25 * B);
    pd::POLY_C2 = static_cast<float>(1.6875 * B * B);
    pd::POLY_C3 = static_cast<float>(0.46875 * B * B * B);
  }

  // 6. Inner iterations.
  ICNVG = 0;
  if (KITER == 1) pd::INNER_TOTAL = 0;
  double rho_prev = 0.0;
  bool residual_zero = true;  // every residual of an active cell is exactly 0
  for (n = 0; n < c.ncells; ++n)
    if (c.ibound[n] > 0 && c.buff[n] != 0.0f) {
      residual_zero = false;
      break;
    }
  for (int m = 1;; ++m) {
    ++pd::INNER_TOTAL;
    // Preconditioned residual z and rho = r . z.
    double rho = 0.0;
    if (type == 2) {
      for (n = 0; n < c.ncells; ++n) c.v[n] = c.buff[n];
      poly_product(c, pd::POLY_C1, c.v, c.z);
      poly_product(c, pd::POLY_C2, c.z, c.v);
      poly_product(c, pd::POLY_C3, c.v, c.z);
      rho = residual_dot(c);
    } else {
      if (m == 1 && !factorise(c)) {
        plat::write_line(IOUT, "");
        plat::write_line(IOUT, " MATRIX IS SEVERELY NON-DIAGONALLY DOMINANT.  CHECK INPUT FILES.");
        plat::write_line(IOUT, " -- STOP EXECUTION (PCG7AP)");
        IERR = 1;
        return;
      }
      rho = preconditioner_passes(c);
    }
    // Search direction.
    if (m == 1) {
      for (n = 0; n < c.ncells; ++n) c.p[n] = c.z[n];
    } else {
      const double beta = rho_prev != 0.0 ? rho / rho_prev : 0.0;
      for (n = 0; n < c.ncells; ++n) c.p[n] = c.z[n] + beta * c.p[n];
    }
    const double pi = matrix_product(c, scaled);
    double alpha = 1.0;
    if (pi != 0.0) {
      alpha = rho / pi;
    } else if (residual_zero) {
      alpha = 0.0;  // the heads solve the equations exactly: nothing to change
    } else if (MXITER == 1) {
      plat::write_line(IOUT, "");
      plat::write_line(IOUT, " CONJUGATE-GRADIENT METHOD FAILED.");
      plat::write_line(IOUT, " SET MXITER GREATER THAN ONE AND TRY AGAIN.  STOP EXECUTION");
      IERR = 1;
      return;
    }
    // A search direction or step that is no number (or infinite) would spoil every head it
    // touches, and such changes would never count as the largest: the solve stops here, before
    // the heads change. (A value that is no number in any direction reaches the step length
    // through p . A p.)
    if (!std::isfinite(alpha)) {
      if (scaled) {
        unscale(c);
        restore_diagonal(c);
      }
      plat::write_line(IOUT, "");
      plat::wfmt(IOUT, "(1X,'PCG SOLVER: THE HEAD CHANGE OF INNER ITERATION',I5,' IS NOT A NUMBER')", m);
      plat::write_line(IOUT, " -- STOP EXECUTION (PCG7AP)");
      IERR = 1;
      return;
    }
    // Update of heads and residuals, with the largest of each.
    float H = 0.0f, R = 0.0f;
    for (n = 0; n < c.ncells; ++n) {
      if (c.ibound[n] <= 0) continue;
      const double d = alpha * c.p[n];
      if (std::fabs(d) > std::fabs(H)) {
        H = single_clamped(d);
        pd::HEAD_CHANGE_CELL = n + 1;
      }
      c.hnew[n] += d;
      c.buff[n] = static_cast<float>(c.buff[n] - alpha * c.v[n]);
      if (std::fabs(c.buff[n]) > std::fabs(R)) {
        R = c.buff[n];
        pd::RESIDUAL_CELL = n + 1;
      }
    }
    residual_zero = R == 0.0f;
    if (scaled) {
      if (H != 0.0f) H = static_cast<float>(H / scale_of(c, pd::HEAD_CHANGE_CELL - 1));
      if (R != 0.0f) R = static_cast<float>(R * scale_of(c, pd::RESIDUAL_CELL - 1));
    }
    // The heads are damped after the inner iterations only when there are several outer
    // iterations; the largest change and residual are damped with them, so that the records and
    // the closure test describe the change actually made.
    if (MXITER > 1) {
      H = omega * H;
      R = omega * R;
    }
    // A residual of exactly 0 ends the inner iterations whatever the head change: another
    // iteration would find no direction to search. With a single outer iteration the heads then
    // solve the step's equations and the step has converged.
    bool closure = (std::fabs(H) <= pd::HEAD_CLOSURE && std::fabs(R) <= pd::RESIDUAL_CLOSURE);
    bool converged = closure;
    if (residual_zero) {
      if (pd::IHCOFADD != 0) plat::wlist(IOUT, "HNEW FOR CURRENT INNER ITERATION IS AN EXACT SOLUTION.");
      closure = true;
      // A zero residual with more than one outer iteration (IHCOFADD on or off) still needs the
      // head change within the closure: the terms that depend on head must be formed again from
      // the heads just found, so a step whose heads moved runs another outer iteration.
      if (MXITER == 1) converged = true;
    }
    if (converged && (MXITER == 1 || m == 1)) ICNVG = 1;
    record(c, H, R, m);
    rho_prev = rho;
    if (MXITER == 1 ? (ICNVG == 1 || m >= pd::ITER1) : (closure || m >= pd::ITER1)) break;
  }

  // 7. Back to unscaled values, damping, report.
  if (scaled) unscale(c);
  if (MXITER > 1) {
    for (n = 0; n < c.ncells; ++n)
      if (c.ibound[n] > 0) c.hnew[n] = (1.0 - omega) * c.h0[n] + omega * c.hnew[n];
  }
  if (ICNVG == 1 || KITER == MXITER) {
    report(KITER, ICNVG, KSTP, KPER);
    pd::INNER_TOTAL = 0;
  }
  if (scaled) restore_diagonal(c);
}
