// Multi-node well package, version 1: conductance between a node's cell and the well bore, from
// the transmissivities that the run's flow package gives the cell.
#include <cmath>

#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/huf/gwf2huf7.h"
#include "karstel/mnw/gwf2mnw17.h"

namespace gb = karstel_grid_block;
using namespace mnw1_well_data;

namespace {

double cell_top(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }
double cell_bot(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }
bool is_dry(double h) { return (h - static_cast<double>(gb::HDRYVAL)) * (h - static_cast<double>(gb::HDRYVAL)) < 1.0e-25; }

// Saturated thickness of the cell: the head bounds it in a layer whose thickness follows the head.
double thickness(int j, int i, int k) {
  const double top = cell_top(j, i, k), bot = cell_bot(j, i, k), h = gb::HNEW(j, i, k);
  if (gb::LAYTRANHD(k) == 0) return top - bot;
  if (is_dry(h)) return 0.0;
  return std::min(top, h) - bot;
}

// Anisotropy of an LPF or UPW layer: the layer's ratio, or the cell's own where the layer has none.
template <class Block>
double anisotropy(const Block& chani, const plat::Array3<float>& hani, int j, int i, int k) {
  const float c = chani(k);
  if (c > 0.0f) return c;
  return hani(j, i, static_cast<int>(-c));
}

double finish(double Tx, double Ty, int J, int I, double RW, double SKIN, double QACT, double CPLOSS) {
  return mnw1_loss_cwc(Tx, Ty, gb::DELR(J), gb::DELC(I), RW, SKIN, QACT, CPLOSS);
}

}  // namespace

double mnw1_loss_cwc(double Tx, double Ty, double DX, double DY, double RW, double SKIN, double QACT, double CPLOSS) {
  if (!(Tx >= 0.0) || !std::isfinite(Tx)) Tx = 0.0;
  if (!(Ty >= 0.0) || !std::isfinite(Ty)) Ty = 0.0;
  if (RW < 1.0e-25 || Tx < 1.0e-25 || Ty < 1.0e-25) return std::sqrt(Tx * Ty);
  const double T = std::sqrt(Tx * Ty);
  const double W = 6.283185307179586 * T;
  const double a = std::sqrt(std::sqrt(Ty / Tx)), d = std::sqrt(std::sqrt(Tx / Ty));
  const double ro = 0.28 * std::sqrt((DX * a) * (DX * a) + (DY * d) * (DY * d)) / (a + d);
  double lin = 0.0, nonlin = 0.0;
  if (POWLOSS > static_cast<double>(0.99f)) {
    lin = SKIN;
    // No rate, no nonlinear loss (a power below 1 would divide by zero).
    nonlin = QACT != 0.0 && CPLOSS != 0.0 ? CPLOSS * std::pow(std::fabs(QACT), POWLOSS - 1.0) : 0.0;
  } else {
    lin = SKIN / W;
  }
  const double r = std::log(ro / RW) / W + lin + nonlin;
  // A well radius at or beyond the effective radius, or losses that cancel, leave no finite
  // positive conductance: the node then draws nothing.
  if (!(r > 0.0) || !std::isfinite(r)) return 0.0;
  const double c = 1.0 / r;
  return std::isfinite(c) ? c : 0.0;
}

double SMNW1_CWC_LPF(int J, int I, int K, double RW, double SKIN, double QACT, double CPLOSS) {
  namespace lp = lpf_property_block;
  double Tx = lp::HK(J, I, K) * thickness(J, I, K);
  if (gb::LAYTRANHD(K) != 0 && Tx < 1.0e-25) Tx = 0.0;
  const double Ty = anisotropy(lp::CHANI, lp::HANI, J, I, K) * Tx;
  return finish(Tx, Ty, J, I, RW, SKIN, QACT, CPLOSS);
}

double SMNW1_CWC_UPW(int J, int I, int K, double RW, double SKIN, double QACT, double CPLOSS) {
  namespace up = upw_property_block;
  double b = thickness(J, I, K);
  if (b < 0.0) b = 0.0;
  double Tx = up::HK(J, I, K) * b;
  if (gb::LAYTRANHD(K) != 0 && Tx < 1.0e-25) Tx = 0.0;
  const double Ty = anisotropy(up::CHANI, up::HANI, J, I, K) * Tx;
  return finish(Tx, Ty, J, I, RW, SKIN, QACT, CPLOSS);
}

double SMNW1_CWC_HUF(int J, int I, int K, double RW, double SKIN, double QACT, double CPLOSS) {
  namespace hu = huf_unit_properties;
  const double kr = hu::HUFHK(J, I, K), kc = hu::HUFHKCC(J, I, K);
  // A cell without conductivity along rows has no defined ratio and no conductance.
  if (!(kr > 0.0)) return 0.0;
  double Tx = kr * thickness(J, I, K);
  if (gb::LAYTRANHD(K) != 0 && Tx < 1.0e-25) Tx = 0.0;
  const double Ty = kc / kr * Tx;
  return finish(Tx, Ty, J, I, RW, SKIN, QACT, CPLOSS);
}

double SMNW1_CWC_BCF(int J, int I, int K, double RW, double SKIN, double QACT, double CPLOSS) {
  namespace bp = bcf_property_block;
  double Tx = 0.0, Ty = 0.0;
  if (gb::LAYTRANHD(K) != 0) {
    const double top = cell_top(J, I, K), bot = cell_bot(J, I, K), h = gb::HNEW(J, I, K);
    double b = bp::LAYCON(K) == 3 ? std::min(top, h) - bot : h - bot;
    if (is_dry(h)) b = 0.0;
    int pos = 0;
    for (int k = 1; k <= K; ++k)
      if (bp::LAYCON(k) == 1 || bp::LAYCON(k) == 3) ++pos;
    Tx = pos >= 1 ? bp::HYD_COND_ROWS(J, I, pos) * b : 0.0;
    if (Tx < 1.0e-25) Tx = 0.0;
    Ty = bp::COL_ROW_ANISOTROPY(K) * Tx;
  } else {
    // Transmissivities from the conductances toward the neighbouring cells.
    const double c = HCLOSEMNW1;
    const int nc = gb::NCOL, nr = gb::NROW;
    double R = J < nc ? gb::CONDROW(J, I, K) * (gb::DELR(J) + gb::DELR(J + 1)) * 0.5 : 0.0;
    double L = J > 1 ? gb::CONDROW(J - 1, I, K) * (gb::DELR(J - 1) + gb::DELR(J)) * 0.5 : R;
    if (c > R) R = L;
    if (c > L) L = R;
    double F = I < nr ? gb::CONDCOL(J, I, K) * (gb::DELC(I) + gb::DELC(I + 1)) * 0.5 : 0.0;
    double B = I > 1 ? gb::CONDCOL(J, I - 1, K) * (gb::DELC(I - 1) + gb::DELC(I)) * 0.5 : F;
    if (c > F) F = B;
    if (c > B) B = F;
    R /= gb::DELC(I);
    L /= gb::DELC(I);
    F /= gb::DELR(J);
    B /= gb::DELR(J);
    if (c > F || nr < 2) {
      F = R;
      B = L;
    }
    if (c > R || nc < 2) {
      R = F;
      L = B;
    }
    Tx = R + L > c ? 2.0 * R * L / (R + L) : 0.0;
    Ty = F + B > c ? 2.0 * F * B / (F + B) : 0.0;
    if (Tx > c && c > Ty) Ty = Tx;
    if (Ty > c && c > Tx) Tx = Ty;
  }
  return finish(Tx, Ty, J, I, RW, SKIN, QACT, CPLOSS);
}

double mnw1_node_cwc(int m, double e, int IBCF, int ILPF, int IHUF, int IUPW) {
  using namespace mnw1_row;
  const double rw = WELLNODE(RW, m);
  if (rw < -e) return -rw;
  int j = 0, i = 0, k = 0;
  mnw1_cell_of(WELLNODE(NODECELL, m), j, i, k);
  const double sk = WELLNODE(SKIN, m), q = WELLNODE(QACT, m), cp = WELLNODE(CPLOSS, m);
  double c = 0.0;
  if (IBCF > 0) c = SMNW1_CWC_BCF(j, i, k, rw, sk, q, cp);
  if (ILPF > 0) c = SMNW1_CWC_LPF(j, i, k, rw, sk, q, cp);
  if (IHUF > 0) c = SMNW1_CWC_HUF(j, i, k, rw, sk, q, cp);
  if (IUPW > 0) c = SMNW1_CWC_UPW(j, i, k, rw, sk, q, cp);
  if (rw < e) c *= 1000.0;
  return c;
}
