// The layered soil of every HRU. Layer 1 lies at the surface; water quantities are mm over the
// HRU, counted above the wilting point unless named otherwise.
#pragma once

#include <limits>

#include "platform/farray.h"
#include "platform/fchar.h"

namespace soil_module {

// The four fields that the pesticide steps read for every layer each day come first, in the
// first 16 bytes of the record.
struct SOIL_PHYSICAL_PROPERTIES {
  float thick = 0.0f;    // layer thickness, mm
  float bd = 0.0f;       // moist bulk density, Mg/m3
  float st = 0.0f;       // soil water, mm
  float ul = 0.0f;       // water between wilting point and saturation, mm
  float z = 0.0f;        // depth of the layer bottom, mm
  float k = 0.0f;        // saturated hydraulic conductivity, mm/h
  float clay = 0.0f;     // %
  float silt = 0.0f;     // %
  float sand = 0.0f;     // %
  float rock = 0.0f;     // %
  float conv_wt = 0.0f;  // bd x thick / 100: mg/kg to kg/ha
  float volcr = 0.0f;    // crack-volume potential, mm
  float awc = 0.0f;      // available water capacity, mm/mm
  float fc = 0.0f;       // water between wilting point and field capacity, mm
  float hk = 0.0f;       // percolation travel time, h
  float por = 0.0f;      // porosity
  float tmp = 0.0f;      // temperature, deg C
  float up = 0.0f;       // volumetric water at field capacity
  float wp = 0.0f;       // volumetric water at wilting point
  float wpmm = 0.0f;     // water at wilting point, mm
};
static_assert(sizeof(SOIL_PHYSICAL_PROPERTIES) == 20 * sizeof(float));

struct SOILAYER {
  float ec = 0.0f;
  float cal = 0.0f;
  float ph = 0.0f;
  float alb = 0.0f;
  float usle_k = 0.0f;
  float latk = 0.0f;        // lateral saturated conductivity, mm/h
  float flat = 0.0f;        // lateral plus tile flow out of the layer today, mm
  float prk = 0.0f;         // percolation out of the layer today, mm
  float crack_vol = 0.0f;   // mm
  float rtfr = 0.0f;        // fraction of the roots in the layer
  float perc_c_ly = 0.0f;   // carbon leaving by percolation today, kg/ha
  float lat_c_ly = 0.0f;    // carbon leaving by lateral flow today, kg/ha
  float drain_coef = 0.0f;  // water-table factor of drainable porosity
  float till_fac = 0.0f;    // tillage factor of the soil carbon model, raised by each tillage
  // Exponentials that the daily steps form again and again from the same arguments, kept with the
  // argument they were formed from (NaN: none yet), so that a step whose argument is the kept one
  // reads the very value it would form: the soil-evaporation term exp(2.374 - 0.00713 z) of the
  // layer bottom z (mm), and the nitrate flushing term exp(x) of the day's x = -water / mobile
  // water of the layer.
  float evap_depth_z = std::numeric_limits<float>::quiet_NaN();
  float evap_depth_exp = 0.0f;
  mutable float flush_arg = std::numeric_limits<float>::quiet_NaN();
  mutable float flush_exp = 0.0f;
};

// The two layer arrays and the layer count, which the daily steps of every HRU read, come first;
// the record starts on a cache line, so that they always lie in one, and the profile's numbers
// follow them in the next.
struct alignas(64) SOIL_PROFILE {
  plat::Array1<SOIL_PHYSICAL_PROPERTIES> phys;  // 1..nly
  plat::Array1<SOILAYER> ly;                    // 1..nly
  int nly = 0;
  float zmx = 0.0f;         // maximum rooting depth, mm
  float anion_excl = 0.0f;  // fraction of the pores from which anions are excluded
  float crk = 0.0f;         // crack-volume potential
  float usle_k = 0.0f;
  float det_san = 0.0f;     // fractions of detached sediment by class
  float det_sil = 0.0f;
  float det_cla = 0.0f;
  float det_sag = 0.0f;
  float det_lag = 0.0f;
  float sumul = 0.0f;       // mm
  float sumfc = 0.0f;       // mm
  float sw = 0.0f;          // soil water of the profile, mm
  float sw_300 = 0.0f;      // soil water of the top 300 mm, mm
  float sumwp = 0.0f;       // mm
  float sw_prev = 0.0f;     // mm
  float ffc = 0.0f;         // initial soil water as a fraction of field capacity
  float wat_tbl = 0.0f;     // depth to the water table, mm
  float avpor = 0.0f;
  float avbd = 0.0f;
  // The damping depth's part that the mean bulk density fixes, kept with the avbd it was formed
  // from (NaN: none yet): the largest damping depth (mm) and the logarithm of 500 mm over it.
  float damp_avbd = std::numeric_limits<float>::quiet_NaN();
  float damp_max = 0.0f;
  float damp_ln_ratio = 0.0f;
  // The names, which no daily step reads, after the numbers: the numbers fill the first two
  // cache lines of the record.
  plat::Chr<16> snam;
  plat::Chr<16> hydgrp;
  plat::Chr<16> texture;
};

inline plat::Array1<SOIL_PROFILE, 0> soil;            // 0..number of HRUs, element 0 the default
inline plat::Array1<SOIL_PROFILE, 0> soil_templates;  // 0..number of "soils.sol" records

// Takes up to `want` mm from a layer's water `st`, leaving it at least 1e-6 mm (or what it holds,
// when less); returns what was taken, which is what the layer lost.
inline float take_above_floor(float& st, float want) {
  const float kept = st < 1.0e-6f ? st : 1.0e-6f;
  if (st - want < kept) {
    want = st - kept;
    st = kept;
  } else {
    st -= want;
  }
  return want;
}

inline void reset_soil_module() {
  soil = {};
  soil_templates = {};
}

}  // namespace soil_module
