// Soil profiles of the HRUs: the physical and process records of each layer.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace soil_module {

// Physical state of one soil layer.
struct SOIL_PHYSICAL_PROPERTIES {
  float d = 0.0f;         // depth of the layer bottom, mm
  float thick = 0.0f;     // layer thickness, mm
  float ksat = 0.0f;      // saturated conductivity, mm/h
  float rock = 0.0f;      // rock fragments, % of weight
  float clay = 0.0f;      // %
  float silt = 0.0f;      // %
  float crk = 0.0f;       // crack volume potential, fraction
  float fc = 0.0f;        // water at field capacity, mm
  float ul = 0.0f;        // water at saturation, mm
  float porosity = 0.0f;  // fraction
  float st = 0.0f;        // soil water, mm
  float tmp = 0.0f;       // temperature, deg C
  float hk = 0.0f;        // percolation travel time, h
};

// Process values of one soil layer.
struct SOILAYER {
  float usle_k = 0.0f;     // soil erodibility factor K (read from the first layer)
  float albedo = 0.0f;     // moist-soil albedo (read for the first layer)
  float crack = 0.0f;      // crack volume, mm; kept from day to day
  float perc_flux = 0.0f;  // daily flux field, cleared at the start of the HRU day
  float lat_flux = 0.0f;   // daily flux field, cleared at the start of the HRU day
};

struct SOIL_PROFILE {
  plat::Chr<40> snam;
  int nly = 0;              // number of layers
  float zmx = 0.0f;         // profile depth, mm
  float sw_total = 0.0f;    // soil water of the profile, mm
  float sumfc = 0.0f;       // field-capacity water of the profile, mm
  float sumul = 0.0f;       // saturation water of the profile, mm
  float sw_300 = 0.0f;      // soil water of the top 300 mm, mm
  float fc_frac_init = 0.0f;
  float det_san = 0.0f, det_sil = 0.0f, det_cla = 0.0f, det_sag = 0.0f, det_lag = 0.0f;
  plat::Array1<SOIL_PHYSICAL_PROPERTIES> phys;  // 1..nly, top first
  plat::Array1<SOILAYER> ly;                    // 1..nly
};

inline plat::Array1<SOIL_PROFILE> hru_soil;  // 0..number of HRUs

inline void reset_soil_module() {
  hru_soil = {};
}

}  // namespace soil_module
