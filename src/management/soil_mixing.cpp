#include "management/soil_mixing.h"

#include <algorithm>

#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "management/mgt_module.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

using organic_mineral_mass_module::ORGANIC_MASS;

// Most layers a profile holds here; the shares of the mixed layers live on the stack.
constexpr int kMaxLayers = 64;

struct Shares {
  int n = 0;                 // layers reaching into the mixing depth
  float m[kMaxLayers + 1];   // mixed fraction of the layer
  float s[kMaxLayers + 1];   // the layer's share of the soil depth
  float w[kMaxLayers + 1];   // its share of the soil-and-water column
};

// Mixes q over the layers: T = sum of q x m, then q = q (1 - m) + T x share.
template <class Get>
void mix(const Shares& sh, int nly, Get get, float start, const float* share) {
  float t = start;
  for (int ly = 1; ly <= sh.n; ++ly) t += get(ly) * sh.m[ly];
  for (int ly = 1; ly <= sh.n && ly <= nly; ++ly) get(ly) = get(ly) * (1.0f - sh.m[ly]) + t * share[ly];
}

template <class Get>
void mix_om(const Shares& sh, int nly, Get get, bool c, bool n, bool p, bool mass) {
  if (mass) mix(sh, nly, [&](int ly) -> float& { return get(ly).mass; }, 0.0f, sh.s);
  if (c) mix(sh, nly, [&](int ly) -> float& { return get(ly).carbon; }, 0.0f, sh.s);
  if (n) mix(sh, nly, [&](int ly) -> float& { return get(ly).nitrogen; }, 0.0f, sh.s);
  if (p) mix(sh, nly, [&](int ly) -> float& { return get(ly).phosphorus; }, 0.0f, sh.s);
}

// Texture is a percentage: each mixed layer moves toward the depth-weighted mean of the mixed
// soil, so a uniform profile stays as it is.
template <class Get>
void mix_percent(const Shares& sh, const soil_module::SOIL_PROFILE& sol, Get get) {
  float num = 0.0f, den = 0.0f;
  for (int ly = 1; ly <= sh.n; ++ly) {
    num += get(ly) * sh.m[ly] * sol.phys(ly).thick;
    den += sh.m[ly] * sol.phys(ly).thick;
  }
  if (den <= 0.0f) return;
  const float mean = num / den;
  for (int ly = 1; ly <= sh.n; ++ly) get(ly) = get(ly) * (1.0f - sh.m[ly]) + mean * sh.m[ly];
}

}  // namespace

void soil_layers_mix(int j, float e, float d, WATER_MIX_TOTALS* water, float dw) {
  using namespace organic_mineral_mass_module;
  auto& sol = soil_module::soil(j);
  auto& s = soil1(j);
  const int nly = std::min({sol.nly, s.nly, kMaxLayers});
  if (nly < 1 || d <= 0.0f) return;
  Shares sh;
  const float col = d + (water ? dw : 0.0f);
  for (int ly = 1; ly <= nly; ++ly) {
    const float top = ly > 1 ? sol.phys(ly - 1).z : 0.0f;
    const float z = sol.phys(ly).z;
    const float thick = z - top;
    if (top >= d) break;
    sh.n = ly;
    const float part = z <= d ? thick : d - top;
    sh.m[ly] = thick > 0.0f ? e * part / thick : 0.0f;
    sh.s[ly] = part / d;
    sh.w[ly] = part / col;
  }
  // A profile shallower than the depth: its layers share the whole of it.
  float ssum = 0.0f;
  for (int ly = 1; ly <= sh.n; ++ly) ssum += sh.s[ly];
  if (ssum > 0.0f && ssum < 1.0f) {
    for (int ly = 1; ly <= sh.n; ++ly) {
      sh.s[ly] /= ssum;
      sh.w[ly] = sh.s[ly] * d / col;
    }
  }
  WATER_MIX_TOTALS w0;
  if (water) w0 = *water;
  const float* ws = water ? sh.w : sh.s;
  // The water-exchanged quantities: totals start from the water, shares include it.
  auto water_mix = [&](auto get, float start, float* out) {
    float t = start;
    for (int ly = 1; ly <= sh.n; ++ly) t += get(ly) * sh.m[ly];
    for (int ly = 1; ly <= sh.n; ++ly) get(ly) = get(ly) * (1.0f - sh.m[ly]) + t * ws[ly];
    if (out) *out = water ? t * dw / col : 0.0f;
  };
  WATER_MIX_TOTALS w1;
  water_mix([&](int ly) -> float& { return s.mn(ly).no3; }, w0.no3, &w1.no3);
  water_mix([&](int ly) -> float& { return s.mn(ly).nh4; }, w0.nh4, &w1.nh4);
  water_mix([&](int ly) -> float& { return s.mp(ly).lab; }, w0.lab, &w1.lab);
  water_mix([&](int ly) -> float& { return s.tot(ly).nitrogen; }, w0.orgn, &w1.orgn);
  water_mix([&](int ly) -> float& { return s.tot(ly).phosphorus; }, w0.orgp, &w1.orgp);
  if (water) *water = w1;

  mix(sh, nly, [&](int ly) -> float& { return s.mp(ly).act; }, 0.0f, sh.s);
  mix(sh, nly, [&](int ly) -> float& { return s.mp(ly).sta; }, 0.0f, sh.s);
  mix_om(sh, nly, [&](int ly) -> ORGANIC_MASS& { return s.tot(ly); }, true, false, false, true);
  mix_om(sh, nly, [&](int ly) -> ORGANIC_MASS& { return s.hact(ly); }, false, true, false, false);
  mix_om(sh, nly, [&](int ly) -> ORGANIC_MASS& { return s.hsta(ly); }, false, true, true, false);
  mix_om(sh, nly, [&](int ly) -> ORGANIC_MASS& { return s.man(ly); }, true, true, true, false);
  if (basin_module::basin_codes.carbon_model == 2) {
    for (auto* pool : {&s.str, &s.lig, &s.meta})
      mix_om(sh, nly, [&](int ly) -> ORGANIC_MASS& { return (*pool)(ly); }, true, true, false, true);
    mix_om(sh, nly, [&](int ly) -> ORGANIC_MASS& { return s.microb(ly); }, false, true, false, false);
  }
  auto& pools = mgt_module::hru_pest;
  if (pools.in_bounds(j)) {
    auto& p = pools(j);
    for (int k = 1; k <= p.soil.ubound(2); ++k)
      mix(sh, std::min(nly, p.soil.ubound(1)), [&](int ly) -> float& { return p.soil(ly, k); }, 0.0f, sh.s);
  }
  mix_percent(sh, sol, [&](int ly) -> float& { return sol.phys(ly).clay; });
  mix_percent(sh, sol, [&](int ly) -> float& { return sol.phys(ly).silt; });
  mix_percent(sh, sol, [&](int ly) -> float& { return sol.phys(ly).sand; });
}
