#include "management/tillage_factor.h"

#include <cmath>

#include "hru/soil_module.h"

void tillage_layer_factor(int j, float bmix, float emix, float dtil) {
  auto& sl = soil_module::soil;
  if (!sl.in_bounds(j) || sl(j).nly < 1) return;
  auto& s = sl(j);
  emix -= bmix;
  if (emix <= 0.0f) return;
  // Largest factor, by the clay of the first layer.
  const float fmax = 3.0f + 5.0f * std::exp(-5.5f * s.phys(1).clay / 100.0f);
  float top = 0.0f;  // depth of the layer's top, mm
  for (int i = 1; i <= s.nly; ++i) {
    const float bottom = s.phys(i).z;
    float g = 0.0f;
    if (dtil >= bottom) {
      g = emix;
    } else if (dtil > top && s.phys(i).thick > 0.0f) {
      // The layer holds the mixing depth: its mixed share.
      g = (dtil - top) * emix / s.phys(i).thick;
      emix = g;
    } else {
      emix = 0.0f;
    }
    if (g == 0.0f) return;
    float& tf = s.ly(i).till_fac;
    const float x = tf / fmax;
    const float f = x > 0.01f ? std::pow(x, std::exp(1.06f * x - 0.13f)) * std::exp(0.64f + 0.64f * std::pow(x, 100.0f))
                              : 0.0f;
    const float sum = f + g;
    tf = fmax * sum / (sum + std::exp(1.0f - 2.0f * sum));
    top = bottom;
  }
}
