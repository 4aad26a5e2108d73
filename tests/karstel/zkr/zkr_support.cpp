/*
 * Fills the shared grid and flow blocks directly and drives the solver's own set-up from a text
 * file, so tests run without the other packages. The order matters: make_grid comes first, as it
 * allocates the arrays and opens the listing; setup_solver then numbers the cells;
 * saturation_update relies on that numbering and is repeated whenever heads change. The smoothed
 * fraction and the dense solve touch no shared state.
 */
#include "karstel/zkr/zkr_support.h"

#include <cmath>
#include <utility>

#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace zkr_test {

namespace gb = karstel_grid_block;

void make_grid(int nc, int nr, int nl, double top, double thick, double h0, float c, bool convertible) {
  gb::NCOL = nc;
  gb::NROW = nr;
  gb::NLAY = nl;
  gb::IBOUND.allocate(1, nc, 1, nr, 1, nl, 1);
  gb::HNEW.allocate(1, nc, 1, nr, 1, nl, h0);
  gb::CONDROW.allocate(1, nc, 1, nr, 1, nl, c);
  gb::CONDCOL.allocate(1, nc, 1, nr, 1, nl, c);
  gb::CONDVERT.allocate(1, nc, 1, nr, 1, nl, c);
  gb::HCOEF.allocate(1, nc, 1, nr, 1, nl, 0.0);
  gb::RHSIDE.allocate(1, nc, 1, nr, 1, nl, 0.0);
  // The layer index starts at 0 to hold the top of the grid. With top 20 and thick 10 the
  // elevations are 20, 10, 0, and layer k lies between entries k - 1 and k.
  gb::BOTELEV.allocate(1, nc, 1, nr, 0, nl, 0.0f);
  gb::LBOTIDX.allocate(1, nl, 0);
  gb::LAYTRANHD.allocate(1, nl, convertible ? 1 : 0);
  for (int k = 0; k <= nl; ++k) {
    if (k >= 1) gb::LBOTIDX(k) = k;
    for (int i = 1; i <= nr; ++i)
      for (int j = 1; j <= nc; ++j) gb::BOTELEV(j, i, k) = static_cast<float>(top - k * thick);
  }
  upw_property_block::LAYTYP.allocate(1, nl, convertible ? 1 : 0);
  gb::ILISTUNIT = kListUnit;
  if (!plat::unit_is_open(kListUnit)) plat::open_unit(kListUnit, "zkr.lst", plat::output_options());
}

int setup_solver(const std::string& text) {
  test_support::write_file("zkr.txt", text);
  // Closing the unit lets a second set-up in the same test read the new text from its start.
  if (plat::unit_is_open(kZkrUnit)) plat::close_unit(kZkrUnit);
  plat::open_unit(kZkrUnit, "zkr.txt", plat::input_options());
  int mxiter = 0;
  GWF2ZKR1AR(kZkrUnit, mxiter, 0, 1);
  return mxiter;
}

double smoothed_fraction(double h, double top, double bot, double w) {
  const double t = top - bot, v = 1.0 / (1.0 - w);
  if (t <= 0.0) return 1.0;
  double x = (h - bot) / t;
  // The floor keeps a tiny positive fraction at or below the bottom; without it the square below
  // would grow again for negative x.
  if (x < 1.0e-9) x = 1.0e-9;
  if (x < w) return v * x * x / (2.0 * w);
  // The straight part meets both parabolas. For w = 0.1, v = 1.111 and both formulas give 0.0556
  // at x = 0.1 and 0.9444 at x = 0.9.
  if (x < 1.0 - w) return (1.0 - v) / 2.0 + v * x;
  if (x < 1.0) return 1.0 - v * (1.0 - x) * (1.0 - x) / (2.0 * w);
  return 1.0;
}

void saturation_update() {
  namespace zb = zkr_solver_block;
  auto& s = upw_property_block::SAT_FRACTION;
  // Sized by NEQN but filled only up to NACT, since only numbered cells have a fraction.
  if (!s.allocated() || s.size() != zb::NEQN) s.allocate(1, zb::NEQN, 0.0);
  zb::AMAT.fill(0.0);
  for (int n = 1; n <= zb::NACT; ++n) {
    const int k = zb::ACTCELL(n, 1), i = zb::ACTCELL(n, 2), j = zb::ACTCELL(n, 3);
    s(n) = upw_property_block::LAYTYP(k) > 0
               ? smoothed_fraction(gb::HNEW(j, i, k), gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1),
                                   gb::BOTELEV(j, i, gb::LBOTIDX(k)), zb::SMOOTHFRAC)
               : 1.0;
  }
}

// Gaussian elimination with row pivoting on by-value copies, so the caller's system stays intact.
// The matrix must be nonsingular, as pivots are divided by unchecked.
std::vector<double> dense_solve(std::vector<double> a, std::vector<double> b, int n) {
  auto A = [&](int r, int c) -> double& { return a[static_cast<std::size_t>(r * n + c)]; };
  for (int c = 0; c < n; ++c) {
    int p = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(A(r, c)) > std::fabs(A(p, c))) p = r;
    for (int k = 0; k < n; ++k) std::swap(A(c, k), A(p, k));
    std::swap(b[static_cast<std::size_t>(c)], b[static_cast<std::size_t>(p)]);
    for (int r = c + 1; r < n; ++r) {
      const double f = A(r, c) / A(c, c);
      for (int k = c; k < n; ++k) A(r, k) -= f * A(c, k);
      b[static_cast<std::size_t>(r)] -= f * b[static_cast<std::size_t>(c)];
    }
  }
  std::vector<double> x(static_cast<std::size_t>(n));
  // Back substitution runs upwards because row r needs the unknowns after it.
  for (int r = n - 1; r >= 0; --r) {
    double s = b[static_cast<std::size_t>(r)];
    for (int k = r + 1; k < n; ++k) s -= A(r, k) * x[static_cast<std::size_t>(k)];
    x[static_cast<std::size_t>(r)] = s / A(r, r);
  }
  return x;
}

std::string listing() {
  plat::flush_unit(kListUnit);
  return test_support::read_file("zkr.lst");
}

}  // namespace zkr_test
