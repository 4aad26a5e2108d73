#include "constituents/salt_equilibrium.h"

#include <algorithm>
#include <cmath>

#include "constituents/salt_module.h"

namespace {

using salt_module::salt_eq;

// mg per mol of so4, ca, mg, na, k, cl, co3, hco3.
constexpr float mg_per_mol[8] = {96060.f, 40078.f, 24305.f, 23000.f, 39000.f, 35450.f, 60010.f, 61010.f};
// Charges and sizes (1e-10 m) of ca, so4, co3, hco3, mg, na, k.
constexpr float charge[7] = {2.f, -2.f, -2.f, -1.f, 2.f, 1.f, 1.f};
constexpr float size[7] = {6.f, 4.f, 4.5f, 4.f, 8.f, 4.5f, 3.f};
// Positions in the ion array.
constexpr int SO4 = 0, CA = 1, MG = 2, NA = 3, K = 4, CL = 5, CO3 = 6, HCO3 = 7;
// Positions in the coefficient array.
constexpr int G_CA = 0, G_SO4 = 1, G_CO3 = 2, G_HCO3 = 3, G_MG = 4, G_NA = 5, G_K = 6;
constexpr float stop_change = 0.001f;
constexpr int max_sweeps = 500;

// The root x of (b + x)(c + x) = kp that keeps both ions non-negative; the mineral m precipitates
// |x| from supersaturated water, or dissolves x, or all of itself when it holds less than x.
void mineral_step(double& m, double& b, double& c, double kp) {
  const double disc = std::max(0.0, (b + c) * (b + c) - 4.0 * (b * c - kp));
  const double x = (std::sqrt(disc) - b - c) / 2.0;
  if (b * c > kp) {
    const double p = std::min(std::fabs(x), std::min(b, c));
    m += p;
    b -= p;
    c -= p;
  } else if (m > x) {
    m -= x;
    b += x;
    c += x;
  } else {
    b += m;
    c += m;
    m = 0.0;
  }
}

}  // namespace

double salt_mol_from_mg(int i, float conc) {
  const float r = 1.0f / mg_per_mol[i - 1];
  return static_cast<double>(conc * r);
}

double salt_mg_from_mol(int i, double mol) { return mol * static_cast<double>(mg_per_mol[i - 1]); }

void salt_ionic_strength(double& I, double& ca, double& so4, double& co3, double& hco3, double& mg, double& na,
                         double& k) {
  const double c[7] = {ca, so4, co3, hco3, mg, na, k};
  double s = 0.0;
  for (int n = 0; n < 7; ++n) s += static_cast<double>(charge[n] * charge[n]) * c[n];
  I = 0.5 * s;
}

void salt_activity_coef(float& I) {
  for (int n = 0; n < 7; ++n) {
    const float z2 = charge[n] * charge[n];
    float lg;
    if (I >= 5.0f) {
      lg = -0.13210677f * z2;
    } else {
      const float s = std::sqrt(std::max(I, 0.0f));
      if (I <= 0.1f) {
        lg = -0.5f * z2 * s / (1.0f + 0.33f * size[n] * s);
      } else {
        lg = -0.5f * z2 * (s / (1.0f + s) - 0.3f * I);
      }
    }
    salt_eq.gamma[n] = static_cast<double>(std::pow(10.0f, lg));
  }
  if (I >= 5.0f) I = 0.5f;
}

void salt_eq_caco3() { mineral_step(salt_eq.mineral[0], salt_eq.ion[CA], salt_eq.ion[CO3], salt_eq.kprime[0]); }
void salt_eq_mgco3() { mineral_step(salt_eq.mineral[1], salt_eq.ion[MG], salt_eq.ion[CO3], salt_eq.kprime[1]); }
void salt_eq_caso4() { mineral_step(salt_eq.mineral[2], salt_eq.ion[CA], salt_eq.ion[SO4], salt_eq.kprime[2]); }
void salt_eq_mgso4() { mineral_step(salt_eq.mineral[3], salt_eq.ion[MG], salt_eq.ion[SO4], salt_eq.kprime[3]); }
void salt_eq_nacl() { mineral_step(salt_eq.mineral[4], salt_eq.ion[NA], salt_eq.ion[CL], salt_eq.kprime[4]); }

void salt_equilibrium_solve(const double ksp[5], bool guarded) {
  auto& e = salt_eq;
  salt_ionic_strength(e.ionic, e.ion[CA], e.ion[SO4], e.ion[CO3], e.ion[HCO3], e.ion[MG], e.ion[NA], e.ion[K]);
  e.ionic_single = static_cast<float>(e.ionic);
  salt_activity_coef(e.ionic_single);
  const double* g = e.gamma;
  const double prod[5] = {g[G_CA] * g[G_CO3], g[G_CO3] * g[G_MG], g[G_CA] * g[G_SO4], g[G_MG] * g[G_SO4],
                          g[G_NA] * g[G_NA]};
  for (int m = 0; m < 5; ++m) e.kprime[m] = (guarded && !(prod[m] > 0.0)) ? 0.0 : ksp[m] / prod[m];
  (void)G_HCO3;
  (void)G_K;

  int sweeps = 0;
  while (true) {
    salt_eq_caco3();
    const double ca1 = e.ion[CA], co3_1 = e.ion[CO3];
    salt_eq_mgco3();
    const double co3_2 = e.ion[CO3];
    salt_eq_caso4();
    const double ca2 = e.ion[CA], so4_1 = e.ion[SO4];
    salt_eq_mgso4();
    const double so4_2 = e.ion[SO4];
    salt_eq_nacl();
    ++sweeps;
    const double change = std::max({std::fabs(ca1 - ca2), std::fabs(so4_1 - so4_2), std::fabs(co3_1 - co3_2)});
    if (sweeps >= max_sweeps || change < static_cast<double>(stop_change)) break;
  }
  e.sweeps = sweeps;
  for (int i = 1; i <= 8; ++i) e.conc_eq[i - 1] = salt_mg_from_mol(i, e.ion[i - 1]);
}

bool salt_cation_exchange(float x[4]) {
  double* c = salt_eq.conc_eq;
  const float ca = static_cast<float>(c[CA]) / 40.0f;
  const float mg = static_cast<float>(c[MG]) / 24.0f;
  const float na = static_cast<float>(c[NA]) / 23.0f;
  const float k = static_cast<float>(c[K]) / 39.0f;
  if (!(ca > 0.0f) || !(mg > 0.0f) || !(na > 0.0f) || !(k > 0.0f)) return false;
  const float l = std::sqrt(ca);
  const float o = std::sqrt(mg);
  float xn[4];
  xn[0] = 15.0f / (1.0f + k / (0.4f * l) + 0.7f * o / l + na / (6.0f * l));
  xn[1] = 15.0f / (1.0f + k / (4.0f * o) + l / (0.7f * o) + na / (0.2f * o));
  xn[2] = 15.0f / (1.0f + 6.0f * l / na + 4.0f * o / na + 16.0f * k / na);
  xn[3] = 15.0f / (1.0f + 0.4f * l / k + 0.2f * o / k + na / (16.0f * k));
  const float base[4] = {40.0f * ca, 24.0f * mg, 23.0f * na, 39.0f * k};
  float nc[4];
  for (int n = 0; n < 4; ++n) {
    nc[n] = base[n] - (xn[n] - x[n]) * salt_exchanger_to_conc[n];
    if (!(nc[n] > 0.0f)) return false;
  }
  const int pos[4] = {CA, MG, NA, K};
  for (int n = 0; n < 4; ++n) {
    c[pos[n]] = static_cast<double>(nc[n]);
    x[n] = xn[n];
  }
  return true;
}
