// The eight ions and five minerals of a reacting soil layer, converted between the layer's
// stores (kg/ha, mg/L, percent) and the molarities of its chemistry, four values at a time. Each
// value takes the same operations on the same operands as one by one (no contraction: products
// and quotients are rounded one at a time), and the running sums add the values in ion order,
// so every result has the bits of the one-by-one form (a sum in which two NaNs meet keeps either,
// by the compiler's order of the operands, in either form).
#pragma once

#include "constituents/salt_module.h"
#include "platform/four_lanes.h"

namespace salt_layer_ions {

using plat::Double4;
using plat::Float4;
using plat::load4;
using plat::max_zero;
using plat::store4;

static_assert(salt_module::salt_ion_count == 8);

// Before the chemistry: the ions (kg/ha) cut below at +0, their concentrations in the layer's
// water v (m3) of area a (ha), kg x a x 1000 / v, and the sum += kg x a ion after ion.
inline void ions_before(float* salt, float* conc, float a, float v, float& sum) {
  // The terms of the sum go through memory, from which the additions read them one by one.
  float ka[8];
  for (int h = 0; h < 8; h += 4) {
    const Float4 kg = max_zero(load4(salt + h));
    store4(salt + h, kg);
    const Float4 m = kg * a;
    store4(ka + h, m);
    store4(conc + h, m * 1000.0f / v);
  }
  for (int i = 0; i < 8; ++i) sum += ka[i];
}

// After the chemistry: the concentrations ceq (mg/L) rounded to float, the ions c / 1000 x v / a
// (kg/ha), the sum += kg x a and the brine += max(c, 0), ion after ion.
// Always inlined: both layer loops of the salt chemistry call it once per layer.
[[gnu::always_inline]] inline void ions_after(const double* ceq, float* conc, float* salt, float a, float v, float& sum,
                                              float& brine) {
  // The terms of the two sums go through memory, from which the additions read them one by one.
  float ka[8], cb[8];
  for (int h = 0; h < 8; h += 4) {
    Double4 d;
    load4(d, ceq + h);
    const Float4 c = __builtin_convertvector(d, Float4);
    store4(conc + h, c);
    const Float4 kg = c / 1000.0f * v / a;
    store4(salt + h, kg);
    store4(ka + h, kg * a);
    store4(cb + h, max_zero(c));
  }
  for (int i = 0; i < 8; ++i) {
    sum += ka[i];
    brine += cb[i];
  }
}

// The ions salt (kg/ha) of a layer of area a (ha) that its chemistry leaves as they are: the sum
// += max(kg, +0) x a (ions_cut_sum) or += kg x a (ions_sum), ion after ion.
inline void ions_cut_sum(const float* salt, float a, float& sum) {
  // The terms of the sum go through memory, from which the additions read them one by one.
  float ka[8];
  for (int h = 0; h < 8; h += 4) store4(ka + h, max_zero(load4(salt + h)) * a);
  for (int i = 0; i < 8; ++i) sum += ka[i];
}
inline void ions_sum(const float* salt, float a, float& sum) {
  float ka[8];
  for (int h = 0; h < 8; h += 4) store4(ka + h, load4(salt + h) * a);
  for (int i = 0; i < 8; ++i) sum += ka[i];
}

// The five minerals' moles per litre of water per percent: to_mol = bd / (g per mol x theta), and
// the molarities of the minerals held, percent / 100 x 1000 x to_mol, as doubles.
inline void mineral_moles(const float* minerals, float bd, float theta, float* to_mol, double* mineral) {
  const Float4 g = load4(salt_module::salt_mineral_g_per_mol);
  const Float4 t = bd / (g * theta);
  store4(to_mol, t);
  const Float4 mol = load4(minerals) / 100.0f * 1000.0f * t;
  const Double4 md = __builtin_convertvector(mol, Double4);
  store4(mineral, md);
  to_mol[4] = bd / (salt_module::salt_mineral_g_per_mol[4] * theta);
  mineral[4] = static_cast<double>(minerals[4] / 100.0f * 1000.0f * to_mol[4]);
}

// The minerals' percentages from their molarities after the chemistry:
// float(mineral) x 100 / (1000 x to_mol).
inline void mineral_percent(const double* mineral, const float* to_mol, float* percent) {
  Double4 md;
  load4(md, mineral);
  const Float4 p = __builtin_convertvector(md, Float4) * 100.0f / (1000.0f * load4(to_mol));
  store4(percent, p);
  percent[4] = static_cast<float>(mineral[4]) * 100.0f / (1000.0f * to_mol[4]);
}

}  // namespace salt_layer_ions
