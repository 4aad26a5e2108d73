// xMD library: preparation of the structure (row order, node ordering, red-black reduction,
// checks), the orderings, the incomplete-LU factorisations of the reduced system and its
// accelerated iterative solve. Messages go to the listing unit xmdout.
#include "karstel/solvers/xmd_library.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/format.h"
#include "platform/listio.h"

namespace {

namespace xs = xmd_library_storage;

// A sparse system is solved by eliminating some nodes exactly and iterating on the rest.
// Preparation reorders the columns of the rows, numbers the nodes and can split them into black
// ones, which stay in the reduced system, and red ones, whose neighbours are black. Factorisation
// builds an incomplete LU of the reduced matrix and reduces the right-hand side in place; the
// solve iterates on the black unknowns and then recovers the red ones. Numbering, factor and work
// vectors live in shared storage, so calls must run in that order, for one problem at a time.
constexpr int kAbsent = 999999;  // level of a column that is not in the row
constexpr int kGrowth = 200000;  // growth step of a growable array

void error_flag_lines(const char* where, int flag) {
  plat::wfmt(xs::xmdout, "(A)", where);
  plat::wfmt(xs::xmdout, "('    error flag',I8)", flag);
}

// Ascending Shell sort of e[1..m] (1-based pointer view) with gaps m/2, m/4, ..., 1.
void shell_sort(int* e, int m) {
  auto at = [&](int k) -> int& { return e[k - 1]; };
  // A length of 0 or 1 gives a first gap of 0 and e is not read, so the data pointer of an empty
  // vector may be passed. For m = 5 the gaps are 2 and 1.
  for (int g = m / 2; g >= 1; g /= 2)
    for (int s = 1; s <= m - g; ++s)
      for (int j = s; j >= 1 && at(j) > at(j + g); j -= g) std::swap(at(j), at(j + g));
}

// ---- Orderings ----

// Level structure rooted at root over the nodes whose mask is not 0.
void level_structure(int root, const IntArray& ia, const IntArray& ja, int* mask, int& nlvl, int* xls, int* ls) {
  auto M = [&](int k) -> int& { return mask[k - 1]; };
  auto X = [&](int k) -> int& { return xls[k - 1]; };
  auto L = [&](int k) -> int& { return ls[k - 1]; };
  // A node's mask is cleared as it enters the list, which keeps it from being listed twice.
  M(root) = 0;
  L(1) = root;
  nlvl = 0;
  int lvlend = 0, ccsize = 1;
  for (;;) {
    const int lbegin = lvlend + 1;
    lvlend = ccsize;
    ++nlvl;
    X(nlvl) = lbegin;
    for (int i = lbegin; i <= lvlend; ++i) {
      const int node = L(i);
      for (int k = ia(node); k <= ia(node + 1) - 1; ++k) {
        const int nbr = ja(k);
        if (M(nbr) == 0) continue;
        ++ccsize;
        L(ccsize) = nbr;
        M(nbr) = 0;
      }
    }
    if (ccsize - lvlend <= 0) break;
  }
  // The closing entry lets level j be read as positions X(j) to X(j+1) - 1, so xls needs nlvl + 1
  // places. The chain 1-2-3 from node 1 gives three levels and X = 1, 2, 3, 4.
  X(nlvl + 1) = lvlend + 1;
  // The marks go back to 1 so that xmdroot can start again from another root and the numbering
  // still finds the component.
  for (int i = 1; i <= ccsize; ++i) M(L(i)) = 1;
}

// ---- Growable arrays ----

// Growth keeps the contents and adds at least the growth step beyond the requested position,
// and at least the array's own length, so that a factor of many entries costs few copies.
template <class T>
void grow(plat::Array1<T>& array, int k) {
  if (array.allocated() && array.size() > k) return;
  const long long old = array.allocated() ? array.size() : 0;
  // An array of 300000 entries asked for position 300000 grows to 600000, as its own length
  // exceeds the fixed step.
  const long long want = static_cast<long long>(k) + std::max<long long>(kGrowth, old);
  plat::Array1<T> bigger(1, static_cast<int>(std::min<long long>(want, 2147483647LL)), T());
  std::copy(array.begin(), array.end(), bigger.begin());
  array = std::move(bigger);
}

// An exactly zero pivot of a factor row is replaced, as the threshold factorisation of the
// GMRES solver does, by 1e-4 times the mean absolute value of the assembled row (1 for a row
// without values); the count of replacements is reported after the factorisation.
double replaced_pivot(double mean_abs) { return mean_abs > 0.0 ? 1.0e-4 * mean_abs : 1.0; }

void report_pivots(int count, const char* where) {
  if (count > 0) plat::wfmt(xs::xmdout, "(2X,A,A,I8)", where, ": zero pivots replaced:", count);
}

// ---- Symbolic factorisation, by level of fill and (with values) by drop tolerance ----

// Builds the factor rows 1..n_black. With values, also fills luval and reduces rhs.
void symbolic(const RealArray* a, RealArray* rhs, double epsrn, const IntArray& ia, const IntArray& ja, int n,
              int level, int& ierr, bool values, const char* name) {
  // Rows are built in ascending black number because row e is eliminated with the finished rows P
  // < e. Without values the same walk yields the level-of-fill pattern alone.
  const int nb = xs::n_black;
  xs::lurow.fill(0);
  xs::ludiag.fill(0);
  if (xs::lurow.size() >= 1) xs::lurow(1) = 1;
  // The factor arrays keep the room of the previous pass and grow as the rows need.
  if (!xs::lucol.allocated()) xs::lucol.allocate(1, 1, 0);
  if (!xs::lulev.allocated()) xs::lulev.allocate(1, 1, 0);
  if (values && !xs::luval.allocated()) xs::luval.allocate(1, 1, 0.0);
  // The row work arrays are indexed by black number and must return to their neutral state
  // (absent, 0, 0.0) after a row; the write-out does this for the columns the row used.
  std::vector<int> rowlev(static_cast<std::size_t>(std::max(nb, 1)) + 1, kAbsent);
  std::vector<int> rowlnk(static_cast<std::size_t>(std::max(nb, 1)) + 1, 0);
  std::vector<double> rowval(values ? static_cast<std::size_t>(nb) + 1 : 0, 0.0);
  std::vector<int> cols;
  auto diag = [&](int node) { return (*a)(ia(node)); };
  int pos = 0, zero_pivots = 0;
  for (int e = 1; e <= nb; ++e) {
    const int i = xs::rbnode(e);
    // Assembly: the diagonal and black neighbours at level 0; through each red neighbour r the
    // black neighbours of r, a fill of level 1.
    cols.clear();
    // A column may be pushed several times. The smallest level wins, so the diagonal, reached
    // again through a red neighbour, keeps level 0.
    auto add = [&](int c, int lev) {
      cols.push_back(c);
      rowlev[static_cast<std::size_t>(c)] = std::min(rowlev[static_cast<std::size_t>(c)], lev);
    };
    add(e, 0);
    if (values) rowval[static_cast<std::size_t>(e)] = diag(i);
    for (int k = ia(i) + 1; k <= xs::lastblk(i); ++k) {
      const int c = xs::rbnum(ja(k));
      add(c, 0);
      if (values) rowval[static_cast<std::size_t>(c)] += (*a)(k);
    }
    // Red node r is eliminated exactly by subtracting its row times a(i,r)/a(r,r). With a(i,i) =
    // 4, a(i,r) = a(r,i) = -1 and a(r,r) = 2 the diagonal becomes 4 - 1/2 = 3.5.
    for (int k = xs::lastblk(i) + 1; k <= ia(i + 1) - 1; ++k) {
      const int r = ja(k);
      for (int p = ia(r) + 1; p <= ia(r + 1) - 1; ++p) {
        const int c = xs::rbnum(ja(p));
        add(c, 1);
        if (values) rowval[static_cast<std::size_t>(c)] -= ((*a)(p) * (*a)(k)) / diag(r);
      }
      // The reduction happens in the caller's array, so a factorisation needs a freshly assembled
      // rhs; a second run on the same one would subtract the red part twice.
      if (values) (*rhs)(i) = (*rhs)(i) - ((*a)(k) * (*rhs)(r)) / diag(r);
    }
    shell_sort(cols.data(), static_cast<int>(cols.size()));
    double mean_abs = 0.0;
    if (values) {
      int distinct = 0;
      for (std::size_t q = 0; q < cols.size(); ++q) {
        if (q > 0 && cols[q] == cols[q - 1]) continue;
        mean_abs += std::fabs(rowval[static_cast<std::size_t>(cols[q])]);
        ++distinct;
      }
      mean_abs /= distinct;
    }
    // Linked list of the distinct columns in ascending order, ended by n+1.
    int head = cols.front(), last = cols.front();
    // Duplicates are adjacent after the sort, so comparing with the last linked column drops them:
    // 2, 5, 5, 7 becomes 2, 5, 7 and then the end mark.
    for (std::size_t q = 1; q < cols.size(); ++q) {
      if (cols[q] == last) continue;
      rowlnk[static_cast<std::size_t>(last)] = cols[q];
      last = cols[q];
    }
    rowlnk[static_cast<std::size_t>(last)] = n + 1;

    // Elimination with the finished rows P < e.
    for (int P = head; P < e; P = rowlnk[static_cast<std::size_t>(P)]) {
      double mult = 0.0;
      if (values) {
        // The multiplier is the entry of L and takes the place of the row's value, so L has an
        // implied unit diagonal and the pivots stay in U.
        mult = rowval[static_cast<std::size_t>(P)] / xs::luval(xs::ludiag(P));
        rowval[static_cast<std::size_t>(P)] = mult;
      }
      int prev = P, next = rowlnk[static_cast<std::size_t>(P)];
      for (int m = xs::ludiag(P) + 1; m <= xs::lurow(P + 1) - 1; ++m) {
        const int j = xs::lucol(m);
        // A fill entry gets the sum of the two levels that cause it plus 1, so two level-1 entries
        // give 3; a column already present keeps its level if that is lower.
        const int lev = std::min(rowlev[static_cast<std::size_t>(P)] + xs::lulev(m) + 1, rowlev[static_cast<std::size_t>(j)]);
        if (lev > level) continue;
        // The columns of row P ascend, so the search for j resumes where the last one ended and
        // the two rows are merged in one pass.
        while (next < j) {
          prev = next;
          next = rowlnk[static_cast<std::size_t>(next)];
        }
        if (next == j) {
          rowlev[static_cast<std::size_t>(j)] = lev;
          if (values) rowval[static_cast<std::size_t>(j)] -= xs::luval(m) * mult;
          prev = j;
          next = rowlnk[static_cast<std::size_t>(j)];
        } else {
          if (values) {
            const double upd = xs::luval(m) * mult;
            // A new entry must exceed epsrn times the geometric mean of the two original
            // diagonals: 1e-3 with diagonals 4 and 9 gives 0.006. Columns already in the row are
            // updated above without this test. The negated form also drops a NaN.
            if (!(std::fabs(upd) > epsrn * std::sqrt(std::fabs(diag(i) * diag(xs::rbnode(j)))))) continue;
            rowval[static_cast<std::size_t>(j)] = -upd;
          }
          rowlnk[static_cast<std::size_t>(prev)] = j;
          rowlnk[static_cast<std::size_t>(j)] = next;
          rowlev[static_cast<std::size_t>(j)] = lev;
          prev = j;
        }
      }
    }

    // The test waits until elimination has finished the pivot and comes before the row is stored,
    // since later rows divide by it.
    if (values && rowval[static_cast<std::size_t>(e)] == 0.0) {
      rowval[static_cast<std::size_t>(e)] = replaced_pivot(mean_abs);
      ++zero_pivots;
    }

    // Write-out of the row.
    for (int c = head; c != n + 1; c = rowlnk[static_cast<std::size_t>(c)]) {
      ++pos;
      xmdgrowi(xs::lucol, pos);
      xmdgrowi(xs::lulev, pos);
      xs::lucol(pos) = c;
      xs::lulev(pos) = rowlev[static_cast<std::size_t>(c)];
      rowlev[static_cast<std::size_t>(c)] = kAbsent;
      if (c == e) xs::ludiag(e) = pos;
    }
    xs::lurow(e + 1) = pos + 1;
    for (int m = xs::lurow(e); m <= pos; ++m) {
      const int c = xs::lucol(m);
      if (values) {
        xmdgrowd(xs::luval, m);
        xs::luval(m) = rowval[static_cast<std::size_t>(c)];
        rowval[static_cast<std::size_t>(c)] = 0.0;
      }
      // The links are cleared in this second loop because the first one was still following them.
      rowlnk[static_cast<std::size_t>(c)] = 0;
    }
    if (xs::ludiag(e) == 0) {
      ierr = 3;
      plat::wfmt(xs::xmdout, "(A)", std::string("  error in ") + name);
      plat::wfmt(xs::xmdout, "('    no diagonal in L\\U:  row number',I8)", e);
      return;
    }
  }
  // The count sizes the value array when xmdnfctr fills this pattern.
  xs::nlu = pos;
  report_pivots(zero_pivots, name);
}

// ---- Iterative solve ----

// y = S v through the rows of the matrix, with x as scratch (v and y in rbnode order).
void reduced_product(const RealArray& a, const IntArray& ia, const IntArray& ja, RealArray& x, const double* v,
                     double* y, int n) {
  const int nb = xs::n_black;
  // The solution vector x loses its content here, which is why the accelerators keep their iterate
  // in xiter.
  for (int m = 1; m <= nb; ++m) x(xs::rbnode(m)) = v[m - 1];
  // The red values follow from their own rows with a zero right-hand side. Their neighbours are
  // black, so the values just scattered are sufficient.
  for (int q = nb + 1; q <= n; ++q) {
    const int i = xs::rbnode(q);
    double s = 0.0;
    for (int k = ia(i) + 1; k <= ia(i + 1) - 1; ++k) s += a(k) * x(ja(k));
    x(i) = -s / a(ia(i));
  }
  // The black rows now give the product without the reduced matrix being formed. For the matrix
  // with rows (4, -1) and (-1, 2), the second node red and v = 1, the red value is 0.5 and y = 4 -
  // 0.5 = 3.5.
  for (int m = 1; m <= nb; ++m) {
    const int i = xs::rbnode(m);
    double s = 0.0;
    for (int k = ia(i); k <= ia(i + 1) - 1; ++k) s += a(k) * x(ja(k));
    y[m - 1] = s;
  }
}

// z = M^-1 r with the incomplete factor.
void lu_solve(const double* r, double* z) {
  const int nb = xs::n_black;
  for (int k = 0; k < nb; ++k) z[k] = r[k];
  // The forward sweep has no division, as L has a unit diagonal.
  for (int k = 1; k <= nb; ++k) {
    double s = z[k - 1];
    for (int m = xs::lurow(k); m <= xs::ludiag(k) - 1; ++m) s -= xs::luval(m) * z[xs::lucol(m) - 1];
    z[k - 1] = s;
  }
  // The backward sweep divides, because luval at ludiag holds the pivot itself and not its
  // inverse.
  for (int k = nb; k >= 1; --k) {
    double s = z[k - 1];
    for (int m = xs::ludiag(k) + 1; m <= xs::lurow(k + 1) - 1; ++m) s -= xs::luval(m) * z[xs::lucol(m) - 1];
    z[k - 1] = s / xs::luval(xs::ludiag(k));
  }
}

double dot(const double* u, const double* v, int n) {
  double s = 0.0;
  for (int k = 0; k < n; ++k) s += u[k] * v[k];
  return s;
}

// Arguments shared by the three accelerators. iter comes in as the iteration limit and is
// overwritten with the number done when a test is met or a denominator vanishes, so the limit is
// copied before the loop.
struct SolveContext {
  const RealArray& a;
  const RealArray& rhs;
  RealArray& x;
  const IntArray& ia;
  const IntArray& ja;
  int n;
  double hclose, rrctol;
  int north;
  int& iter;
  int& ierr;
  const char* method;
};

// Columns of the iteration vectors, obtained on the first call and kept.
double* vec(int c) {
  return xs::itvec.data() + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(xs::n_black);
}

void obtain_vectors(int count) {
  // Kept vectors still hold values of the last solve, so an accelerator has to set what it reads
  // first. A larger count reallocates, so pointers from vec must be taken after this call.
  if (xs::itvec.allocated() && xs::itvec.extent(2) >= count) return;
  xs::itvec.allocate(1, std::max(xs::n_black, 1), 1, count, 0.0);
}

// Residual r = b - S x_B of the current XSOLN, and the iterate from it; returns ||r||.
double initial_residual(SolveContext& c, double* r, double* y) {
  const int nb = xs::n_black;
  // The start values are copied because reduced_product overwrites x, where they come from.
  std::vector<double> xb(static_cast<std::size_t>(nb));
  for (int m = 1; m <= nb; ++m) {
    xb[static_cast<std::size_t>(m - 1)] = c.x(xs::rbnode(m));
    xs::xiter(m) = c.x(xs::rbnode(m));
  }
  reduced_product(c.a, c.ia, c.ja, c.x, xb.data(), y, c.n);
  // The factorisation has already reduced rhs at the black nodes, so this is the residual of the
  // reduced system.
  for (int m = 1; m <= nb; ++m) r[m - 1] = c.rhs(xs::rbnode(m)) - y[m - 1];
  return std::sqrt(dot(r, r, nb));
}

// A zero denominator ends the iteration with the iterate reached so far.
void breakdown(SolveContext& c, int done) {
  plat::wfmt(xs::xmdout, "(2X,A,A,I6,A)", c.method, ": zero denominator after", done,
             " iterations; the linear iteration ends there");
  // ierr is not touched, so the caller gets the iterate and its count and no error.
  c.iter = done;
}

// Stopping tests after `done` iterations; true when the iteration ends. An exactly zero residual
// has nothing left to reduce.
bool stops(SolveContext& c, int done, double delta, double rnorm, double r0, int limit) {
  // The comparisons are strict, so rrctol = 0 switches the relative test off and leaves the change
  // test and the exactly zero residual.
  if (delta < c.hclose || rnorm < c.rrctol * r0 || rnorm == 0.0) {
    c.iter = done;
    return true;
  }
  // A limit of 50 lets 51 iterations run. iter then still holds the limit, and xmditsolve turns
  // this -1 into 0, so its caller does not see an error.
  if (done >= limit + 1) {
    c.ierr = -1;
    return true;
  }
  return false;
}

void add_to_iterate(const double* p, double alpha) {
  for (int m = 1; m <= xs::n_black; ++m) xs::xiter(m) += alpha * p[m - 1];
}

void xmdcg(SolveContext& c) {
  const int nb = xs::n_black;
  obtain_vectors(5);
  double *r = vec(1), *z = vec(2), *p = vec(3), *w = vec(4), *q = vec(5);
  const double r0 = initial_residual(c, r, w);
  const int limit = c.iter;
  // A negative limit allows no iteration. xiter already holds the start values, and these are what
  // the black nodes get back.
  if (limit < 0) {
    c.ierr = -1;
    return;
  }
  if (r0 == 0.0) {
    c.iter = 0;
    return;
  }
  double rho_prev = 0.0;
  for (int i = 0;; ++i) {
    lu_solve(r, z);
    // The product is taken with z, and q = S p follows by the same recurrence as p, so a step
    // costs one matrix product.
    reduced_product(c.a, c.ia, c.ja, c.x, z, w, c.n);
    const double rho = dot(r, z, nb);
    double beta = 0.0;
    if (i >= 1) {
      if (rho_prev == 0.0) return breakdown(c, i);
      beta = rho / rho_prev;
    }
    rho_prev = rho;
    double pi = 0.0;
    for (int m = 0; m < nb; ++m) {
      // In the first pass p and q may hold leftovers of an earlier solve. The test on i keeps them
      // out even if they are not finite, which a beta of 0 alone would not do.
      p[m] = z[m] + beta * (i == 0 ? 0.0 : p[m]);
      q[m] = w[m] + beta * (i == 0 ? 0.0 : q[m]);
      pi += p[m] * q[m];
    }
    if (pi == 0.0) return breakdown(c, i);
    const double alpha = rho / pi;
    for (int m = 0; m < nb; ++m) r[m] -= alpha * q[m];
    const double rnorm = std::sqrt(dot(r, r, nb));
    double delta = 0.0;
    // The direction counts as well as the step, so a small alpha alone cannot satisfy hclose.
    for (int m = 0; m < nb; ++m) delta = std::max({delta, std::fabs(p[m]), std::fabs(alpha * p[m])});
    add_to_iterate(p, alpha);
    if (stops(c, i + 1, delta, rnorm, r0, limit)) return;
  }
}

void xmdorthomin(SolveContext& c) {
  const int nb = xs::n_black, north = c.north;
  obtain_vectors(2);
  // The direction storage is kept between solves and replaced when north asks for more columns
  // than it has.
  if (!xs::orthodir.allocated() || xs::orthodir.extent(2) < north) {
    xs::orthodir.allocate(1, std::max(nb, 1), 0, north - 1, 0.0);
    xs::orthoprod.allocate(1, std::max(nb, 1), 0, north - 1, 0.0);
    xs::orthonorm.allocate(0, north - 1, 0.0);
  }
  auto P = [&](int k) { return xs::orthodir.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(nb); };
  auto Q = [&](int k) { return xs::orthoprod.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(nb); };
  double *r = vec(1), *u = vec(2);
  const double r0 = initial_residual(c, r, u);
  const int limit = c.iter;
  if (limit < 0) {
    c.ierr = -1;
    return;
  }
  if (r0 == 0.0) {
    c.iter = 0;
    return;
  }
  for (int i = 0;; ++i) {
    // Slots are reused in turn: with north = 5, iterations 0 to 4 fill slots 0 to 4, and iteration
    // 5 starts again at slot 0 with nothing to orthogonalise against.
    const int k = i % north;
    double* pk = P(k);
    double* qk = Q(k);
    lu_solve(r, pk);
    reduced_product(c.a, c.ia, c.ja, c.x, pk, u, c.n);
    for (int m = 0; m < nb; ++m) qk[m] = u[m];
    // The coefficients come from u, the unmodified product, while qk changes. pk and qk get the
    // same combination, so qk remains the product of the matrix with pk without a second
    // multiplication.
    for (int j = 0; j < k; ++j) {
      const double cj = -dot(u, Q(j), nb) / xs::orthonorm(j);
      for (int m = 0; m < nb; ++m) {
        pk[m] += cj * P(j)[m];
        qk[m] += cj * Q(j)[m];
      }
    }
    const double sigma = dot(qk, qk, nb);
    if (sigma == 0.0) return breakdown(c, i);
    xs::orthonorm(k) = sigma;
    // This alpha makes the residual norm smallest along qk: r = (3, 4) and qk = (1, 0) give 3 and
    // leave (0, 4).
    const double alpha = dot(r, qk, nb) / sigma;
    double delta = 0.0;
    for (int m = 0; m < nb; ++m) delta = std::max({delta, std::fabs(pk[m]), std::fabs(alpha * pk[m])});
    for (int m = 0; m < nb; ++m) r[m] -= alpha * qk[m];
    add_to_iterate(pk, alpha);
    const double rnorm = std::sqrt(dot(r, r, nb));
    if (stops(c, i + 1, delta, rnorm, r0, limit)) return;
  }
}

// Moves a divisor away from zero without changing its sign. At ordinary magnitudes the added term
// is lost in rounding and d comes back as it was.
double guard(double d) { return d >= 0.0 ? d + 1.0e-300 : d - 1.0e-300; }

void xmdbicgstab(SolveContext& c) {
  const int nb = xs::n_black;
  obtain_vectors(8);
  double *r = vec(1), *rh = vec(2), *p = vec(3), *ph = vec(4), *v = vec(5), *s = vec(6), *sh = vec(7), *t = vec(8);
  // With p and v zero and the start scalars 1, the general formula gives p = r in the first pass
  // and needs no special case. The vectors are kept between solves, so old contents would spoil
  // that.
  for (int m = 0; m < nb; ++m) p[m] = v[m] = 0.0;
  const double r0 = initial_residual(c, r, t);
  const int limit = c.iter;
  if (limit < 0) {
    c.ierr = -1;
    return;
  }
  if (r0 == 0.0) {
    c.iter = 0;
    return;
  }
  for (int m = 0; m < nb; ++m) rh[m] = r[m];
  double rho_prev = 1.0, alpha = 1.0, omega = 1.0;
  for (int i = 0;; ++i) {
    const double rho = dot(rh, r, nb);
    if (rho_prev == 0.0 || omega == 0.0) return breakdown(c, i);
    const double beta = alpha * (rho / guard(rho_prev)) / guard(omega);
    for (int m = 0; m < nb; ++m) p[m] = r[m] + beta * (p[m] - omega * v[m]);
    lu_solve(p, ph);
    reduced_product(c.a, c.ia, c.ja, c.x, ph, v, c.n);
    const double rhv = dot(rh, v, nb);
    if (rhv == 0.0) return breakdown(c, i);
    alpha = rho / guard(rhv);
    for (int m = 0; m < nb; ++m) s[m] = r[m] - alpha * v[m];
    lu_solve(s, sh);
    reduced_product(c.a, c.ia, c.ja, c.x, sh, t, c.n);
    const double tt = dot(t, t, nb);
    // t = 0 with s = 0: the half step has solved the system.
    if (tt == 0.0 && dot(s, s, nb) != 0.0) return breakdown(c, i);
    // When t and s are both zero, omega = 0 leaves a zero residual, and the stopping test ends the
    // loop before omega is needed as a divisor.
    omega = tt == 0.0 ? 0.0 : dot(t, s, nb) / guard(tt);
    double delta = 0.0;
    for (int m = 0; m < nb; ++m) {
      const double ap = alpha * ph[m], os = omega * sh[m];
      delta = std::max({delta, std::fabs(ap + os), std::fabs(ph[m]), std::fabs(ap), std::fabs(sh[m]), std::fabs(os)});
    }
    for (int m = 0; m < nb; ++m) {
      r[m] = s[m] - omega * t[m];
      xs::xiter(m + 1) += alpha * ph[m] + omega * sh[m];
    }
    const double rnorm = std::sqrt(dot(r, r, nb));
    if (stops(c, i + 1, delta, rnorm, r0, limit)) return;
    // The updated residual drifts from the true one through rounding, so it is recomputed from the
    // iterate once every north iterations. t can take the product because the next pass rewrites
    // it before reading it.
    if ((i + 1) % c.north == 0) {
      reduced_product(c.a, c.ia, c.ja, c.x, xs::xiter.data(), t, c.n);
      for (int m = 1; m <= nb; ++m) r[m - 1] = c.rhs(xs::rbnode(m)) - t[m - 1];
    }
    rho_prev = rho;
  }
}

}  // namespace

// ---- Growth ----

void xmdgrowi(IntArray& array, int k) { grow(array, k); }
void xmdgrowd(RealArray& array, int k) { grow(array, k); }

// ---- Preparation ----

void xmdprpc(const IntArray& ia, IntArray& ja, int nja, int n, int norder, int& ierr, bool redsys) {
  (void)nja;
  xs::rbnum.allocate(1, n, 0);
  xs::rbnode.allocate(1, n, 0);
  xs::lastblk.allocate(1, n, 0);
  xs::ordnode.allocate(1, n, 0);
  ierr = 0;
  // Rows: diagonal first, the rest ascending.
  for (int i = 1; i <= n; ++i) {
    bool found = false;
    // The diagonal moves to the front because the other routines read it as a(ia(i)). The value
    // array is not passed in, so values have to be stored in the column order this routine leaves
    // in ja.
    for (int p = ia(i); p <= ia(i + 1) - 1; ++p) {
      if (ja(p) == i) {
        std::swap(ja(p), ja(ia(i)));
        found = true;
      }
    }
    if (!found) {
      plat::wlist(xs::xmdout, "error in data structure!!");
      plat::wlist(xs::xmdout, "on the row of ", i);
      plat::wlist(xs::xmdout, "the diagonal of this row is missing");
      error_flag_lines("  error in xmdprpc (xmdrowrg)", 3);
      ierr = 3;
      return;
    }
    const int m = ia(i + 1) - ia(i) - 1;
    // data() points at position 1, so adding ia(i) lands on position ia(i) + 1, just past the
    // diagonal.
    if (m > 1) shell_sort(ja.data() + ia(i), m);
  }

  // Node ordering.
  std::vector<int> ordmask(static_cast<std::size_t>(n), 0), ordwork(static_cast<std::size_t>(n) + 1, 0);
  if (norder == 1) {
    std::fill(ordmask.begin(), ordmask.end(), 1);
    int next_free = 1;
    // A pass numbers one connected component. Numbered nodes have mask 0, so i moves on to the
    // first node not yet reached. The slice at is scratch for the root search and then receives
    // the component's order.
    for (int i = 1; i <= n && next_free <= n; ++i) {
      if (ordmask[static_cast<std::size_t>(i - 1)] == 0) continue;
      int root = i, nlvl = 0, ccsize = 0;
      int* at = xs::ordnode.data() + (next_free - 1);
      xmdroot(root, n, ia, ja, ordmask.data(), nlvl, ordwork.data(), at);
      xmdrcm(root, n, ia, ja, ordmask.data(), at, ccsize, ordwork.data());
      next_free += ccsize;
    }
  } else if (norder == 2) {
    // Besides the n list heads, an off-diagonal entry can need two cells, one at each end. Three
    // nodes with 7 entries give 17.
    const int nnz = ia(n + 1) - 1;
    const int max = n + 2 * nnz;
    std::vector<int> v(static_cast<std::size_t>(max)), l(static_cast<std::size_t>(max)), head(static_cast<std::size_t>(n));
    int flag = 0;
    xmdmindeg(n, ia, ja, max, v.data(), l.data(), head.data(), xs::ordnode.data(), ordmask.data(), flag);
    if (flag != 0) {
      error_flag_lines("  error in min. degree ordering", flag);
      error_flag_lines("  error in xmdprpc (xmdordng)", 3);
      ierr = 3;
      return;
    }
  } else {
    for (int k = 1; k <= n; ++k) xs::ordnode(k) = k;
  }

  // Red-black numbering.
  xs::n_black = 0;
  // Without reduction all nodes are black, the loops over red nodes run empty and the reduced
  // system is the full one.
  if (!redsys) {
    for (int k = 1; k <= n; ++k) {
      xs::rbnode(k) = xs::ordnode(k);
      xs::rbnum(xs::ordnode(k)) = k;
    }
    xs::n_black = n;
  } else {
    std::vector<int> colour(static_cast<std::size_t>(n) + 1, 0);  // -1 black, 0 not reached, 1 red
    int nred = 0, extra = 0;
    // A node still uncoloured at its turn becomes red and its neighbours black. On the chain
    // 1-2-3-4, nodes 1 and 3 turn red and rbnode is 2, 4, 3, 1: black nodes fill it from the
    // front, red ones from the back. Red nodes get negative numbers in rbnum.
    for (int k = 1; k <= n; ++k) {
      const int v = xs::ordnode(k);
      if (colour[static_cast<std::size_t>(v)] == -1) {
        ++xs::n_black;
        if (xs::n_black + nred <= n) {
          xs::rbnum(v) = xs::n_black;
          xs::rbnode(xs::n_black) = v;
        }
        continue;
      }
      for (int p = ia(v) + 1; p <= ia(v + 1) - 1; ++p)
        if (colour[static_cast<std::size_t>(ja(p))] == 1) ++extra;  // a red neighbour: not symmetric
      colour[static_cast<std::size_t>(v)] = 1;
      for (int p = ia(v) + 1; p <= ia(v + 1) - 1; ++p)
        if (colour[static_cast<std::size_t>(ja(p))] != 1) colour[static_cast<std::size_t>(ja(p))] = -1;
      ++nred;
      if (xs::n_black + nred <= n) {
        xs::rbnum(v) = -nred;
        xs::rbnode(n - nred + 1) = v;
      }
    }
    // A node raises exactly one of the two counters, so the sum misses n just when extra has
    // counted a red node beside a red neighbour.
    if (xs::n_black + nred + extra != n) {
      plat::wfmt(xs::xmdout, "(A)", "  error in subroutine xmdRedBlack");
      plat::wfmt(xs::xmdout, "(A)", "   sum of n_black and n_red <> n");
      ierr = 3;
      xs::n_black = std::min(xs::n_black, n);
    }
  }

  // Row partition: black columns after the diagonal, then red ones, each ascending. Each half
  // has room for the whole row.
  if (ierr == 0) {
    std::vector<int> black, red;
    for (int i = 1; i <= n; ++i) {
      black.clear();
      red.clear();
      for (int p = ia(i) + 1; p <= ia(i + 1) - 1; ++p) (xs::rbnum(ja(p)) < 1 ? red : black).push_back(ja(p));
      shell_sort(black.data(), static_cast<int>(black.size()));
      shell_sort(red.data(), static_cast<int>(red.size()));
      int p = ia(i) + 1;
      for (int c : black) ja(p++) = c;
      // Without black neighbours lastblk equals ia(i), so loops over the black columns are empty
      // and those over red ones start right after the diagonal.
      xs::lastblk(i) = ia(i) + static_cast<int>(black.size());
      for (int c : red) ja(p++) = c;
    }
  }
  xs::lurow.allocate(1, xs::n_black + 1, 0);
  xs::ludiag.allocate(1, std::max(xs::n_black, 0), 0);
}

void xmdcheck(const IntArray& ia, const IntArray& ja, int n, int, int& ierr) {
  ierr = 0;
  for (int i = 1; i <= n; ++i) {
    if (ja(ia(i)) == i) continue;
    plat::wlist(xs::xmdout, "error in xmdcheck");
    plat::wlist(xs::xmdout, "  diagonal entry is not placed at the first column");
    plat::wfmt(xs::xmdout, "(A,I5)", "  row number:", i);
    plat::wfmt(xs::xmdout, "(A,I5)", "  column number in the first entry:", ja(ia(i)));
    ierr = 50;
    return;
  }
  for (int i = 1; i <= n; ++i)
    for (int p = ia(i); p <= ia(i + 1) - 1; ++p) {
      const int c = ja(p);
      bool mirrored = false;
      // Row c is searched for column i. A miss is a warning: -2 is set and the scan goes on, so
      // later misses are reported too.
      for (int q = ia(c); q <= ia(c + 1) - 1 && !mirrored; ++q) mirrored = ja(q) == i;
      if (mirrored) continue;
      plat::wlist(xs::xmdout, "warning in xmdcheck");
      plat::wlist(xs::xmdout, "  ia,ja data structure shows non-symmetric structure");
      plat::wfmt(xs::xmdout, "(A,I5)", "  row number:", i);
      plat::wfmt(xs::xmdout, "(A,I5)", "  column number which does not have symmetric part:", c);
      ierr = -2;
    }
  // Red elimination uses rbnum of a red row's columns as an index into arrays over black nodes. A
  // red column there would give a negative index, so this ends with 3 and replaces a -2.
  for (int e = 1; e <= xs::n_black; ++e) {
    const int v = xs::rbnode(e);
    for (int p = ia(v) + 1; p <= ia(v + 1) - 1; ++p) {
      const int c = ja(p);
      if (xs::rbnum(c) >= 0) continue;
      for (int q = ia(c) + 1; q <= ia(c + 1) - 1; ++q) {
        const int d = ja(q);
        if (xs::rbnum(d) >= 0) continue;
        plat::wlist(xs::xmdout, "error in xmdcheck");
        plat::wlist(xs::xmdout, "  error in red-black ordering");
        plat::wlist(xs::xmdout, "  red node should have black node connections only");
        plat::wfmt(xs::xmdout, "(A,I5)", "  row number:", c);
        plat::wfmt(xs::xmdout, "(A,I5)", "  column number:", d);
        plat::wfmt(xs::xmdout, "(A,I5)", "  column number attribute:", xs::rbnum(d));
        ierr = 3;
        return;
      }
    }
  }
}

// ---- Orderings ----

void xmdroot(int& root, int n, const IntArray& ia, const IntArray& ja, int* mask, int& nlvl, int* xls, int* ls) {
  (void)n;
  auto M = [&](int k) -> int& { return mask[k - 1]; };
  auto X = [&](int k) -> int& { return xls[k - 1]; };
  auto L = [&](int k) -> int& { return ls[k - 1]; };
  level_structure(root, ia, ja, mask, nlvl, xls, ls);
  const int ccsize = X(nlvl + 1) - 1;
  // With a single level, or one node per level, another root cannot give a deeper structure.
  if (nlvl == 1 || nlvl == ccsize) return;
  for (;;) {
    // The last level holds the nodes farthest from the root, and one of least degree is tried
    // next. On the chain 1-2-3-4-5 begun at 3 there are three levels, the last holds 1 and 5, and
    // starting at 1 gives five. The search ends when the depth no longer grows.
    const int jstrt = X(nlvl);
    int mindeg = ccsize;
    root = L(jstrt);
    if (ccsize != jstrt) {
      for (int j = jstrt; j <= ccsize; ++j) {
        const int node = L(j);
        int ndeg = 0;
        for (int k = ia(node); k <= ia(node + 1) - 1; ++k)
          if (M(ja(k)) > 0) ++ndeg;
        if (ndeg < mindeg) {
          root = node;
          mindeg = ndeg;
        }
      }
    }
    int nunlvl = 0;
    level_structure(root, ia, ja, mask, nunlvl, xls, ls);
    if (nunlvl <= nlvl) return;
    nlvl = nunlvl;
    if (nlvl >= ccsize) return;
  }
}

void xmdrcm(int root, int n, const IntArray& ia, const IntArray& ja, int* mask, int* perm, int& ccsize, int* deg) {
  auto M = [&](int k) -> int& { return mask[k - 1]; };
  auto P = [&](int k) -> int& { return perm[k - 1]; };
  auto D = [&](int k) -> int& { return deg[k - 1]; };
  // Degrees of the component's nodes, by a breadth-first pass with visited marks.
  {
    // A separate visited array is used because the mask must still be set when the numbering below
    // starts.
    std::vector<char> seen(static_cast<std::size_t>(n) + 1, 0);
    std::vector<int> queue{root};
    seen[static_cast<std::size_t>(root)] = 1;
    for (std::size_t q = 0; q < queue.size(); ++q) {
      const int node = queue[q];
      int d = 0;
      for (int k = ia(node); k <= ia(node + 1) - 1; ++k) {
        const int nbr = ja(k);
        if (M(nbr) == 0) continue;
        ++d;
        if (!seen[static_cast<std::size_t>(nbr)]) {
          seen[static_cast<std::size_t>(nbr)] = 1;
          queue.push_back(nbr);
        }
      }
      D(node) = d;
    }
    ccsize = static_cast<int>(queue.size());
  }
  M(root) = 0;
  P(1) = root;
  if (ccsize <= 1) return;
  int lvlend = 0, lnbr = 1;
  for (;;) {
    const int lbegin = lvlend + 1;
    lvlend = lnbr;
    for (int i = lbegin; i <= lvlend; ++i) {
      const int node = P(i);
      const int fnbr = lnbr + 1;
      for (int k = ia(node); k <= ia(node + 1) - 1; ++k) {
        const int nbr = ja(k);
        if (M(nbr) == 0) continue;
        ++lnbr;
        M(nbr) = 0;
        P(lnbr) = nbr;
      }
      // Insertion sort of the neighbours just added, by ascending degree; equal degrees keep their
      // order.
      for (int a = fnbr + 1; a <= lnbr; ++a) {
        const int node_a = P(a), d = D(node_a);
        int b = a - 1;
        while (b >= fnbr && D(P(b)) > d) {
          P(b + 1) = P(b);
          --b;
        }
        P(b + 1) = node_a;
      }
    }
    if (lnbr <= lvlend) break;
  }
  // Reversing the Cuthill-McKee order keeps the bandwidth and tends to lower the fill. With five
  // nodes, places 1 and 5 and places 2 and 4 are exchanged.
  for (int k = 1; k <= ccsize / 2; ++k) std::swap(P(k), P(ccsize + 1 - k));
}

void xmdmindeg(int n, const IntArray& ia, const IntArray& ja, int max, int* v_, int* l_, int* head_, int* last_,
               int* next_, int& flag) {
  // v and l form linked lists in one pool. Cells 1 to n of l are the list heads, while the same
  // cells of v serve as mark; the cells from n + 1 hold the neighbours.
  auto v = [&](int k) -> int& { return v_[k - 1]; };
  auto l = [&](int k) -> int& { return l_[k - 1]; };
  auto head = [&](int k) -> int& { return head_[k - 1]; };
  auto last = [&](int k) -> int& { return last_[k - 1]; };
  auto next = [&](int k) -> int& { return next_[k - 1]; };
  auto mark = [&](int k) -> int& { return v_[k - 1]; };  // the first n entries of v
  flag = 0;
  // Initialisation: the symmetric structure into vertex lists, then the degree lists.
  for (int x = 1; x <= n; ++x) {
    mark(x) = 1;
    l(x) = 0;
    head(x) = 0;
  }
  int sfs = n + 1;
  for (int a = 1; a <= n; ++a) {
    for (int j = ia(a); j <= ia(a + 1) - 1; ++j) {
      const int b = ja(j);
      if (b == a) continue;
      // A lower-numbered neighbour may already have been linked from its own row. Looking it up
      // avoids a double link, and a pair stored in one direction only is still recorded at both
      // nodes.
      if (b < a) {
        bool seen = false;
        int s = a;
        for (int k = 1; k <= mark(a) - 1; ++k) {
          s = l(s);
          if (v(s) == b) {
            seen = true;
            break;
          }
        }
        if (seen) continue;
      }
      // Two cells are taken per pair, so sfs = max already leaves too little room.
      if (sfs >= max) {
        flag = 9 * n + a;
        return;
      }
      ++mark(a);
      v(sfs) = b;
      l(sfs) = l(a);
      l(a) = sfs;
      ++sfs;
      ++mark(b);
      v(sfs) = a;
      l(sfs) = l(b);
      l(b) = sfs;
      ++sfs;
    }
  }
  // Nodes go into doubly linked lists by degree + 1, the count left in mark. A negative last names
  // the list a node heads, so a removal can tell the head from an inner node.
  for (int a = 1; a <= n; ++a) {
    const int d = mark(a);
    next(a) = head(d);
    head(d) = a;
    last(a) = -d;
    if (next(a) > 0) last(next(a)) = a;
    mark(a) = 0;
  }

  int k = 0, dmin = 1, tag = 0;
  while (k < n) {
    while (head(dmin) == 0) ++dmin;
    const int vk = head(dmin);
    head(dmin) = next(vk);
    if (head(dmin) > 0) last(head(dmin)) = -dmin;
    ++k;
    // A negative next marks the node as eliminated and holds its position in the order; before
    // that the field links the degree lists.
    next(vk) = -k;
    last(vk) = dmin - 1;
    // The tag rises by the degree so that the degree update has an unused mark for each vertex of
    // the element. From an old tag of 7 and degree 3 the new tag is 10, and marks 8 to 10 are
    // available.
    tag += last(vk);
    mark(vk) = tag;
    const int ek = vk;

    // Form the element: the uneliminated neighbours of vk, directly or through elements.
    int tail = vk;
    {
      int ls = l(vk);
      while (ls != 0) {
        const int s = ls;
        ls = l(s);
        const int vs = v(s);
        // An uneliminated neighbour is relinked directly. An eliminated one stands for an element,
        // whose vertices are taken over unless already tagged. Existing cells are reused, so the
        // pool does not grow during elimination.
        if (next(vs) >= 0) {
          mark(vs) = tag;
          l(tail) = s;
          tail = s;
        } else {
          int lb = l(vs);
          for (int blp = 1; blp <= last(vs); ++blp) {
            const int b = lb;
            lb = l(b);
            const int vb = v(b);
            if (mark(vb) >= tag) continue;
            mark(vb) = tag;
            l(tail) = b;
            tail = b;
          }
          mark(vs) = tag;
        }
      }
      l(tail) = 0;
    }

    // Purge and mass elimination.
    {
      const int t = mark(ek);
      int li = ek, freecell = 0;
      const int ilpmax = last(ek);
      for (int ilp = 1; ilp <= ilpmax; ++ilp) {
        int i = li;
        li = l(i);
        const int vi = v(li);
        if (last(vi) != 0) {
          if (last(vi) > 0) next(last(vi)) = next(vi);
          else head(-last(vi)) = next(vi);
          if (next(vi) > 0) last(next(vi)) = last(vi);
        }
        for (int ls = vi;;) {
          const int s = ls;
          ls = l(s);
          if (ls == 0) break;
          // Tagged entries are vertices of the new element or older elements merged into it, and
          // ek now covers both. The last removed cell is kept to link ek below.
          if (mark(v(ls)) >= t) {
            freecell = ls;
            l(s) = l(ls);
            ls = s;
          }
        }
        const int lvi = l(vi);
        // With nothing left but ek, vi has the same neighbours as the element's other vertices. It
        // is numbered at once and leaves the element, whose size drops by 1.
        if (lvi == 0) {
          l(i) = l(li);
          li = i;
          ++k;
          next(vi) = -k;
          --last(ek);
          continue;
        }
        bool classified = false;
        if (l(lvi) == 0) {
          const int evi = v(lvi);
          if (next(evi) < 0) {
            // vi touches ek and one older element. The first such vertex represents the pair and
            // moves to the end of the list; later ones get last = 0 and are counted in mark(evi),
            // which goes -1, -2 and so on.
            if (mark(evi) >= 0) {
              last(vi) = evi;
              mark(evi) = -1;
              l(tail) = li;
              tail = li;
              l(i) = l(li);
              li = i;
            } else {
              last(vi) = 0;
              --mark(evi);
            }
            classified = true;
          }
        }
        if (!classified) last(vi) = -ek;
        v(freecell) = ek;
        l(freecell) = l(vi);
        l(vi) = freecell;
      }
      l(tail) = 0;
    }

    // Degree update of the vertices of the element.
    {
      int utag = mark(ek) - last(ek);
      int i = ek;
      const int ilpmax = last(ek);
      for (int ilp = 1; ilp <= ilpmax; ++ilp) {
        i = l(i);
        const int vi = v(i);
        int dvi = 0;
        if (last(vi) < 0) {
          ++utag;
          dvi = last(ek);
          bool outmatched = false;
          // The first cell is ek, whose vertices are already counted through last(ek), so the scan
          // starts at the second.
          int s = l(l(vi));
          while (s != 0) {
            const int vs = v(s);
            if (next(vs) >= 0) {
              mark(vs) = utag;
              ++dvi;
            } else if (mark(vs) < 0) {
              // vs has a representative whose neighbours are all neighbours of vi too, so the
              // degree of vi cannot be smaller. vi stays out of the degree lists until a later
              // elimination reaches it again.
              last(vi) = 0;
              --mark(vs);
              for (int s2 = l(s); s2 != 0; s2 = l(s2))
                if (mark(v(s2)) < 0) --mark(v(s2));
              outmatched = true;
              break;
            } else {
              int b = vs;
              for (int blp = 1; blp <= last(vs); ++blp) {
                b = l(b);
                const int vb = v(b);
                if (mark(vb) >= utag) continue;
                mark(vb) = utag;
                ++dvi;
              }
            }
            s = l(s);
          }
          if (outmatched) continue;
        } else if (last(vi) == 0) {
          continue;
        } else {
          const int evi = last(vi);
          // Vertices in both elements must count once, and mark(evi) is minus their number: sizes
          // 4 and 5 with 2 shared give 7. The representative was moved to the end of the list, so
          // the count is complete by now.
          dvi = last(ek) + last(evi) + mark(evi);
          mark(evi) = 0;
        }
        next(vi) = head(dvi);
        head(dvi) = vi;
        last(vi) = -dvi;
        if (next(vi) > 0) last(next(vi)) = vi;
        if (dvi < dmin) dmin = dvi;
      }
    }
  }
  // The stored positions become positive and are inverted, so last ends as the order: last(p) is
  // the node eliminated at place p.
  for (int a = 1; a <= n; ++a) {
    next(a) = -next(a);
    last(next(a)) = a;
  }
}

// ---- Factorisations ----

void xmdprecl(const IntArray& ia, const IntArray& ja, int level, int, int n, int& ierr) {
  ierr = 0;
  symbolic(nullptr, nullptr, 0.0, ia, ja, n, level, ierr, false, "xmdsfacl");
  if (ierr != 0) error_flag_lines("  error in xmdprecl (xmdsfacl)", ierr);
}

// Pattern and values are built in the same pass on each call, because the drop decisions depend on
// the values.
void xmdprecd(const RealArray& a, RealArray& rhs, double epsrn, const IntArray& ia, const IntArray& ja, int, int n,
              int level, int& ierr) {
  ierr = 0;
  symbolic(&a, &rhs, epsrn, ia, ja, n, level, ierr, true, "xmdsfacd");
  if (ierr != 0) error_flag_lines("  error in xmdprecd (xmdsfacd)", ierr);
}

// Numeric pass over a fixed pattern, so xmdprecl must have run on the same structure. Red nodes
// are eliminated during assembly and rhs is reduced in place, so it may run once per assembled
// system.
void xmdnfctr(const RealArray& a, RealArray& rhs, const IntArray& ia, const IntArray& ja, int, int, int& ierr) {
  const int nb = xs::n_black;
  // Every entry of the pattern is written below, so the array of the last call is reused.
  if (!xs::luval.allocated() || xs::luval.size() < xs::nlu) xs::luval.allocate(1, xs::nlu, 0.0);
  if (!xs::rowval.allocated()) {
    xs::rowval.allocate(1, std::max(nb, 1), 0.0);
    xs::rowmark.allocate(1, std::max(nb, 1), 0);
  }
  xs::rowval.fill(0.0);
  xs::rowmark.fill(0);
  int zero_pivots = 0;
  for (int e = 1; e <= nb; ++e) {
    const int i = xs::rbnode(e);
    xs::rowval(e) = a(ia(i));
    for (int k = ia(i) + 1; k <= xs::lastblk(i); ++k) xs::rowval(xs::rbnum(ja(k))) += a(k);
    for (int k = xs::lastblk(i) + 1; k <= ia(i + 1) - 1; ++k) {
      const int r = ja(k);
      const double d = a(ia(r));
      for (int p = ia(r) + 1; p <= ia(r + 1) - 1; ++p) xs::rowval(xs::rbnum(ja(p))) -= (a(p) * a(k)) / d;
      rhs(i) = rhs(i) - (rhs(r) * a(k)) / d;
    }
    double mean_abs = 0.0;
    for (int m = xs::lurow(e); m <= xs::lurow(e + 1) - 1; ++m) {
      xs::rowmark(xs::lucol(m)) = 1;
      mean_abs += std::fabs(xs::rowval(xs::lucol(m)));
    }
    mean_abs /= (xs::lurow(e + 1) - xs::lurow(e));
    for (int m = xs::lurow(e); m <= xs::ludiag(e) - 1; ++m) {
      const int P = xs::lucol(m);
      const double mult = xs::rowval(P) / xs::luval(xs::ludiag(P));
      xs::rowval(P) = mult;
      for (int m2 = xs::ludiag(P) + 1; m2 <= xs::lurow(P + 1) - 1; ++m2) {
        const int c = xs::lucol(m2);
        // The marks hold the elimination to the stored pattern; an update to an unmarked column is
        // dropped.
        if (xs::rowmark(c) > 0) xs::rowval(c) -= xs::luval(m2) * mult;
      }
    }
    if (xs::rowval(e) == 0.0) {
      xs::rowval(e) = replaced_pivot(mean_abs);
      ++zero_pivots;
    }
    for (int m = xs::lurow(e); m <= xs::lurow(e + 1) - 1; ++m) {
      const int c = xs::lucol(m);
      xs::luval(m) = xs::rowval(c);
      // Both work arrays return to zero because the assembly of the next row adds to what is
      // there.
      xs::rowval(c) = 0.0;
      xs::rowmark(c) = 0;
    }
  }
  report_pivots(zero_pivots, "xmdnfctr");
  if (ierr != 0) error_flag_lines("  error in xmdnfctr (xmbnfac)", ierr);
}

// ---- Iterative solve ----

void xmditsolve(const RealArray& a, const RealArray& rhs, RealArray& x, double hclose, double rrctol,
                const IntArray& ia, const IntArray& ja, int, int n, int north, int& iter, int iacl, int& ierr) {
  xs::n_red = n - xs::n_black;
  if (!xs::xiter.allocated()) xs::xiter.allocate(1, std::max(xs::n_black, 1), 0.0);
  const char* name = iacl == 1 ? "xMD ORTHOMIN" : iacl == 2 ? "xMD BiCGSTAB" : "xMD conjugate gradients";
  SolveContext c{a, rhs, x, ia, ja, n, hclose, rrctol, north, iter, ierr, name};
  if (iacl == 0) xmdcg(c);
  else if (iacl == 1) xmdorthomin(c);
  else xmdbicgstab(c);
  if (ierr == -1) ierr = 0;
  // The accelerators used x as scratch, so the black values are written back first and the red
  // ones computed from them.
  for (int m = 1; m <= xs::n_black; ++m) x(xs::rbnode(m)) = xs::xiter(m);
  for (int q = xs::n_black + 1; q <= n; ++q) {
    const int i = xs::rbnode(q);
    // The factorisations leave rhs at red nodes unchanged, so the original row can be solved. With
    // row (2, -1), right-hand side 3 and a black value of 1, x = (3 + 1) / 2 = 2.
    double s = rhs(i);
    for (int k = ia(i) + 1; k <= ia(i + 1) - 1; ++k) s -= a(k) * x(ja(k));
    x(i) = s / a(ia(i));
  }
}
