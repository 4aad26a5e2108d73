// Variable-direction horizontal anisotropy of the hydrogeologic-unit flow package: the unit
// transmissivities and angles of every cell, the rotated transmissivity tensor, the corner
// weights of a multipoint flux scheme and the nine-point stencil built from them, the cross-term
// correction of the formulation and the flows through a cell's four horizontal faces.
//
// Orientation: column J grows along a row (east), row I grows toward the south. At a corner of
// cell C four half-faces meet, each shared by two of the four cells around the corner; a cell
// with centre head h, components t1, t2, t3 and half-face heads ux (its column-side half-face)
// and uy (its row-side one) receives Fx = t1 (ux - h) + s t2 (uy - h) through the first and
// Fy = s t2 (ux - h) + t3 (uy - h) through the second, s being +1 when the corner lies toward
// increasing (or toward decreasing) column and row alike and -1 otherwise. Flux continuity over
// the four half-faces gives the half-face heads as weights of the four centre heads.
#include <cmath>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/huf/gwf2huf7.h"
#include "platform/format.h"

namespace gb = karstel_grid_block;
namespace hu = huf_unit_properties;

namespace {

constexpr float LVDA_DIV = 1.0e8f;

bool present(int j, int i, int k) {
  return j >= 1 && j <= gb::NCOL && i >= 1 && i <= gb::NROW && gb::IBOUND(j, i, k) != 0;
}
double head_or_zero(int j, int i, int k) { return present(j, i, k) ? gb::HNEW(j, i, k) : 0.0; }

struct Comp {
  float t1 = 0.0f, t2 = 0.0f, t3 = 0.0f;
};
Comp comp_of(int j, int i, int k) { return {lvda_trans(j, i, k, 1), lvda_trans(j, i, k, 2), lvda_trans(j, i, k, 3)}; }
// A neighbour outside the grid or with no flow stands in with the cell's own components
// divided by DIV, so that it conducts next to nothing.
Comp neighbour_comp(const Comp& c, int j, int i, int k, float DIV) {
  if (present(j, i, k)) return comp_of(j, i, k);
  return {c.t1 / DIV, c.t2 / DIV, c.t3 / DIV};
}

// Half-face heads of the corner of cell C toward (sx, sy): ua on C's column-side half-face,
// ub on its row-side one, uc between the column neighbour X and the diagonal cell D, ud between
// the row neighbour Y and D; each as weights of the centre heads (C, X, D, Y). Returns false
// (weights 0) when the continuity system is singular.
bool corner_weights(const Comp& C, const Comp& X, const Comp& D, const Comp& Y, int sx, int sy, double w[4][4]) {
  const double sC = sx * sy, sX = -sx * sy, sD = sx * sy, sY = -sx * sy;
  // Unknowns u = (ua, ub, uc, ud); right-hand sides per centre head (C, X, D, Y).
  double a[4][4] = {}, b[4][4] = {};
  // Fx of a cell into row r of the system: t1 (ux - h) + s t2 (uy - h).
  auto fx = [&](int r, const Comp& c, double s, int ux, int uy, int h) {
    a[r][ux] += c.t1;
    a[r][uy] += s * c.t2;
    b[r][h] += c.t1 + s * c.t2;
  };
  auto fy = [&](int r, const Comp& c, double s, int ux, int uy, int h) {
    a[r][ux] += s * c.t2;
    a[r][uy] += c.t3;
    b[r][h] += s * c.t2 + c.t3;
  };
  fx(0, C, sC, 0, 1, 0);
  fx(0, X, sX, 0, 2, 1);
  fy(1, C, sC, 0, 1, 0);
  fy(1, Y, sY, 3, 1, 3);
  fy(2, X, sX, 0, 2, 1);
  fy(2, D, sD, 3, 2, 2);
  fx(3, Y, sY, 3, 1, 3);
  fx(3, D, sD, 3, 2, 2);
  // Gaussian elimination with partial pivoting, four right-hand sides at once.
  int perm[4] = {0, 1, 2, 3};
  for (int c = 0; c < 4; ++c) {
    int p = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[perm[r]][c]) > std::fabs(a[perm[p]][c])) p = r;
    std::swap(perm[c], perm[p]);
    const double piv = a[perm[c]][c];
    if (piv == 0.0) {
      for (int r = 0; r < 4; ++r)
        for (int h = 0; h < 4; ++h) w[r][h] = 0.0;
      return false;
    }
    for (int r = c + 1; r < 4; ++r) {
      const double f = a[perm[r]][c] / piv;
      if (f == 0.0) continue;
      for (int q = c; q < 4; ++q) a[perm[r]][q] -= f * a[perm[c]][q];
      for (int h = 0; h < 4; ++h) b[perm[r]][h] -= f * b[perm[c]][h];
    }
  }
  for (int h = 0; h < 4; ++h)
    for (int c = 3; c >= 0; --c) {
      double s = b[perm[c]][h];
      for (int q = c + 1; q < 4; ++q) s -= a[perm[c]][q] * w[q][h];
      w[c][h] = s / a[perm[c]][c];
    }
  return true;
}

constexpr int C_ = 0, X_ = 1, D_ = 2, Y_ = 3;
// Result orders of the four corners (indices into C, X, D, Y).
constexpr int ORDER_SE[4] = {C_, X_, D_, Y_};  // C, E, SE, S
constexpr int ORDER_SW[4] = {X_, C_, Y_, D_};  // W, C, S, SW
constexpr int ORDER_NW[4] = {D_, Y_, C_, X_};  // NW, N, C, W
constexpr int ORDER_NE[4] = {Y_, D_, X_, C_};  // N, NE, E, C

// The corner of (J, I, K) toward (sx, sy): the weights of ua and ub, in the order of the four
// centre heads given by order (indices into C, X, D, Y).
bool corner(int I, int J, int K, float DIV, int sx, int sy, const int order[4], double W[8]) {
  const Comp c = comp_of(J, I, K);
  const Comp x = neighbour_comp(c, J + sx, I, K, DIV);
  const Comp d = neighbour_comp(c, J + sx, I + sy, K, DIV);
  const Comp y = neighbour_comp(c, J, I + sy, K, DIV);
  double w[4][4];
  const bool solved = corner_weights(c, x, d, y, sx, sy, w);
  for (int n = 0; n < 4; ++n) {
    W[n] = w[0][order[n]];
    W[n + 4] = w[1][order[n]];
  }
  return solved;
}

// Whether the last corner computed of each kind could be solved (a singular corner system
// leaves the cell without a stencil).
struct CornerStatus {
  bool se = true, sw = true, nw = true, ne = true;
  bool all() const { return se && sw && nw && ne; }
};
CornerStatus corner_status(int I, int J, int K) {
  double w[8];
  CornerStatus s;
  s.se = corner(I, J, K, LVDA_DIV, 1, 1, ORDER_SE, w);
  s.sw = corner(I, J, K, LVDA_DIV, -1, 1, ORDER_SW, w);
  s.nw = corner(I, J, K, LVDA_DIV, -1, -1, ORDER_NW, w);
  s.ne = corner(I, J, K, LVDA_DIV, 1, -1, ORDER_NE, w);
  return s;
}

}  // namespace

void SGWF2HUF7LVDASE(int I, int J, int K, float DIV, double W[8], float& T1, float& T2, float& T3) {
  corner(I, J, K, DIV, 1, 1, ORDER_SE, W);
  T1 = lvda_trans(J, I, K, 1);
  T2 = lvda_trans(J, I, K, 2);
  T3 = lvda_trans(J, I, K, 3);
}
void SGWF2HUF7LVDASW(int I, int J, int K, float DIV, double W[8]) {
  corner(I, J, K, DIV, -1, 1, ORDER_SW, W);
}
void SGWF2HUF7LVDANW(int I, int J, int K, float DIV, double W[8]) {
  corner(I, J, K, DIV, -1, -1, ORDER_NW, W);
}
void SGWF2HUF7LVDANE(int I, int J, int K, float DIV, double W[8]) {
  corner(I, J, K, DIV, 1, -1, ORDER_NE, W);
}

void SGWF2HUF7LVDAHK() {
  const int IOUT = gb::ILISTUNIT;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      for (int n = 1; n <= hu::NHGU; ++n) hu::CELLHK(n) = hu::CELLHANI(n) = hu::CELLKDEP(n) = 0.0f;
      for (int k = 1; k <= gb::NLAY; ++k) hu::HUFHK(j, i, k) = hu::HUFHKCC(j, i, k) = hu::LVDAANGLE(j, i, k) = 0.0f;
      UHUF7POP(hu::CELLHK, "HK  ", i, j, 0, IOUT);
      UHUF7POP(hu::CELLHANI, "HANI", i, j, 0, IOUT);
      UHUF7POP(hu::CELLKDEP, "KDEP", i, j, 0, IOUT);
      UHUF_LVDA_SUM(hu::LVDAANGLE, gb::NCOL, gb::NROW, gb::NLAY, i, j);
      for (int n = 1; n <= hu::NHGU; ++n) {
        if (hu::UNITHANI(n) > 0.0f && hu::CELLHANI(n) == 0.0f) hu::CELLHANI(n) = hu::UNITHANI(n);
        float top = hgu_top_thk(j, i, n, 1);
        const float thk = hgu_top_thk(j, i, n, 2);
        if (std::fabs(thk) < 1.0e-4f) continue;
        float bot = top - thk;
        int kt = 0, kb = 0, flag = 1;
        SGWF2HUF7UNITSPAN(i, j, top, bot, kt, kb, flag);
        if (flag == 1) continue;
        SGWF2HUF7KDEPMEAN(i, j, top, bot, kt, kb, n, hu::CELLKDEP(n));
      }
    }
}

void SGWF2HUF7LVDATENSOR() {
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        if (gb::IBOUND(j, i, k) == 0) {
          for (int c = 1; c <= 3; ++c) lvda_trans(j, i, k, c) = 0.0f;
          continue;
        }
        const float a = hu::HUFHK(j, i, k), b = hu::HUFHKCC(j, i, k);
        const float phi = (12.566371f * hu::LVDAANGLE(j, i, k)) / 360.0f;
        const float s = std::sin(phi), c = std::cos(phi);
        lvda_trans(j, i, k, 1) = (((a + b) + c * (a - b)) * 0.5f) * gb::DELC(i) / gb::DELR(j);
        lvda_trans(j, i, k, 2) = (s * 0.5f) * (a - b);
        lvda_trans(j, i, k, 3) = (gb::DELR(j) * (((a + b) - c * (a - b)) * 0.5f)) / gb::DELC(i);
      }
}

void SGWF2HUF7LVDACOEF() {
  const int NCOL = gb::NCOL, NROW = gb::NROW;
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        for (int c = 1; c <= 5; ++c) lvda_coef(j, i, k, c) = 0.0f;
        if (gb::IBOUND(j, i, k) == 0) continue;
        // A corner whose continuity system is singular (no conductance around it) leaves the
        // cell without a stencil.
        if (!corner_status(i, j, k).all()) continue;
        double se[8], sw[8], nw[8], ne[8];
        float t1 = 0.0f, t2 = 0.0f, t3 = 0.0f;
        SGWF2HUF7LVDASE(i, j, k, LVDA_DIV, se, t1, t2, t3);
        SGWF2HUF7LVDASW(i, j, k, LVDA_DIV, sw);
        SGWF2HUF7LVDANW(i, j, k, LVDA_DIV, nw);
        SGWF2HUF7LVDANE(i, j, k, LVDA_DIV, ne);
        // Weights are 1-based in the corner tables.
        auto SE = [&](int n) { return se[n - 1]; };
        auto SW = [&](int n) { return sw[n - 1]; };
        auto NW = [&](int n) { return nw[n - 1]; };
        auto NE = [&](int n) { return ne[n - 1]; };
        float diag = 0.0f;
        if (present(j - 1, i, k)) diag = static_cast<float>(diag + (t2 * (NW(7) - SW(6)) + t1 * (SW(2) + NW(3)) - 2.0 * t1));
        if (present(j + 1, i, k)) diag = static_cast<float>(diag + (t2 * (SE(5) - NE(8)) + t1 * (SE(1) + NE(4)) - 2.0 * t1));
        if (present(j, i - 1, k)) diag = static_cast<float>(diag + (t2 * (NW(3) - NE(4)) + t3 * (NW(7) + NE(8)) - 2.0 * t3));
        if (present(j, i + 1, k)) diag = static_cast<float>(diag + (t2 * (SE(1) - SW(2)) + t3 * (SE(5) + SW(6)) - 2.0 * t3));
        lvda_coef(j, i, k, 1) = diag;
        auto sum = [](std::initializer_list<double> terms) {
          float s = 0.0f;
          for (double t : terms) s = static_cast<float>(s + t);
          return s;
        };
        const double a = t1 + t2, b = t2 + t3, c = t1 - t2, d = t3 - t2;
        if (j < NCOL && present(j + 1, i, k))
          lvda_coef(j, i, k, 2) = sum({a * SE(2), b * SE(6), c * NE(3), d * NE(7)});
        if (i < NROW && j > 1 && present(j - 1, i + 1, k)) lvda_coef(j, i, k, 3) = sum({c * SW(4), d * SW(8)});
        if (i < NROW && present(j, i + 1, k))
          lvda_coef(j, i, k, 4) = sum({a * SE(4), b * SE(8), c * SW(3), d * SW(7)});
        if (i < NROW && j < NCOL && present(j + 1, i + 1, k)) lvda_coef(j, i, k, 5) = sum({a * SE(3), b * SE(7)});
      }
}

void SGWF2HUF7LVDAFM() {
  const int NCOL = gb::NCOL, NROW = gb::NROW;
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (gb::IBOUND(j, i, k) == 0) {
          gb::CONDROW(j, i, k) = gb::CONDCOL(j, i, k) = 0.0f;
          continue;
        }
        // Harmonic means; two zero components give no conductance.
        auto harmonic = [](float x, float y) {
          const float s = x + y;
          return s != 0.0f ? 2.0f * x * y / s : 0.0f;
        };
        gb::CONDROW(j, i, k) = (j < NCOL && gb::IBOUND(j + 1, i, k) != 0)
                                   ? harmonic(lvda_trans(j, i, k, 1), lvda_trans(j + 1, i, k, 1))
                                   : 0.0f;
        gb::CONDCOL(j, i, k) = (i < NROW && gb::IBOUND(j, i + 1, k) != 0)
                                   ? harmonic(lvda_trans(j, i, k, 3), lvda_trans(j, i + 1, k, 3))
                                   : 0.0f;
        const double hc = gb::HNEW(j, i, k);
        auto a = [&](int jj, int ii, int c) { return static_cast<double>(lvda_coef(jj, ii, k, c)); };
        double n9 = a(j, i, 1) * hc;
        if (j < NCOL) n9 += a(j, i, 2) * head_or_zero(j + 1, i, k);
        if (j > 1) n9 += a(j - 1, i, 2) * head_or_zero(j - 1, i, k);
        if (i < NROW) n9 += a(j, i, 4) * head_or_zero(j, i + 1, k);
        if (i > 1) n9 += a(j, i - 1, 4) * head_or_zero(j, i - 1, k);
        if (i < NROW && j > 1) n9 += a(j, i, 3) * head_or_zero(j - 1, i + 1, k);
        if (i > 1 && j < NCOL) n9 += a(j + 1, i - 1, 3) * head_or_zero(j + 1, i - 1, k);
        if (i < NROW && j < NCOL) n9 += a(j, i, 5) * head_or_zero(j + 1, i + 1, k);
        if (i > 1 && j > 1) n9 += a(j - 1, i - 1, 5) * head_or_zero(j - 1, i - 1, k);
        double back = 0.0, front = 0.0, left = 0.0, right = 0.0;
        if (i > 1) back = static_cast<double>(gb::CONDCOL(j, i - 1, k)) * (gb::HNEW(j, i - 1, k) - hc);
        if (i < NROW) front = static_cast<double>(gb::CONDCOL(j, i, k)) * (gb::HNEW(j, i + 1, k) - hc);
        if (j > 1) left = static_cast<double>(gb::CONDROW(j - 1, i, k)) * (gb::HNEW(j - 1, i, k) - hc);
        if (j < NCOL) right = static_cast<double>(gb::CONDROW(j, i, k)) * (gb::HNEW(j + 1, i, k) - hc);
        gb::RHSIDE(j, i, k) -= n9 - back - front - left - right;
      }
}

void SGWF2HUF7LVDAFLOW(int I, int J, int K, double& QL, double& QR, double& QB, double& QF) {
  QL = QR = QB = QF = 0.0;
  if (!corner_status(I, J, K).all()) return;
  const Comp c = comp_of(J, I, K);
  const double t1 = c.t1, t2 = c.t2, t3 = c.t3;
  const double hc = gb::HNEW(J, I, K);
  double se[8], sw[8], nw[8], ne[8];
  float f1 = 0.0f, f2 = 0.0f, f3 = 0.0f;
  SGWF2HUF7LVDASE(I, J, K, LVDA_DIV, se, f1, f2, f3);
  SGWF2HUF7LVDASW(I, J, K, LVDA_DIV, sw);
  SGWF2HUF7LVDANW(I, J, K, LVDA_DIV, nw);
  SGWF2HUF7LVDANE(I, J, K, LVDA_DIV, ne);
  const double h_e = head_or_zero(J + 1, I, K), h_se = head_or_zero(J + 1, I + 1, K), h_s = head_or_zero(J, I + 1, K);
  const double h_w = head_or_zero(J - 1, I, K), h_sw = head_or_zero(J - 1, I + 1, K);
  const double h_nw = head_or_zero(J - 1, I - 1, K), h_n = head_or_zero(J, I - 1, K);
  const double h_ne = head_or_zero(J + 1, I - 1, K);
  auto dot = [](const double* w, double a, double b, double c2, double d) { return w[0] * a + w[1] * b + w[2] * c2 + w[3] * d; };
  // Half-face heads of the cell's own half-faces at each corner.
  const double se_ux = dot(se, hc, h_e, h_se, h_s), se_uy = dot(se + 4, hc, h_e, h_se, h_s);
  const double sw_ux = dot(sw, h_w, hc, h_s, h_sw), sw_uy = dot(sw + 4, h_w, hc, h_s, h_sw);
  const double nw_ux = dot(nw, h_nw, h_n, hc, h_w), nw_uy = dot(nw + 4, h_nw, h_n, hc, h_w);
  const double ne_ux = dot(ne, h_n, h_ne, h_e, hc), ne_uy = dot(ne + 4, h_n, h_ne, h_e, hc);
  // Inflow to the cell through each half-face (s = +1 at SE and NW, -1 at SW and NE).
  auto fx = [&](double ux, double uy, double s) { return t1 * (ux - hc) + s * t2 * (uy - hc); };
  auto fy = [&](double ux, double uy, double s) { return s * t2 * (ux - hc) + t3 * (uy - hc); };
  QL = fx(sw_ux, sw_uy, -1.0) + fx(nw_ux, nw_uy, 1.0);
  QR = -(fx(se_ux, se_uy, 1.0) + fx(ne_ux, ne_uy, -1.0));
  QB = fy(nw_ux, nw_uy, 1.0) + fy(ne_ux, ne_uy, -1.0);
  QF = -(fy(se_ux, se_uy, 1.0) + fy(sw_ux, sw_uy, -1.0));
}
