// Tile flow of an HRU with a tile drain.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// Drainage equations of one day. Depths and lengths in mm, conductivity in mm/h.
struct TILE_EQUATION_INPUT {
  float zmx = 0.0f;         // depth of the profile (the impervious layer), mm
  float wt_dep = 0.0f;      // depth of the water table below the surface, mm
  float k_eff = 0.0f;       // effective lateral conductivity, mm/h
  float tile_dep = 0.0f;    // drain depth, mm
  float tile_rad = 0.0f;    // drain radius, mm
  float tile_dist = 0.0f;   // drain spacing, mm
  float tile_drain = 0.0f;  // drainage coefficient, mm/day
  float ponded = 0.0f;      // water ponded on the surface, mm
  float sstmax = 0.0f;      // maximum depressional storage, mm
};
// Tile flow (mm/day): Kirkham's equation under a ponded surface over a water table near the
// surface, Hooghoudt's otherwise. A drain without radius or spacing gives no flow.
float tile_drain_equations(const TILE_EQUATION_INPUT& in);
// The current HRU's tile flow by the drainage equations, into day.qtile_day.
void hru_tile_drain_hooghoudt(hru_module::HRU_DAY& day);
// The current HRU's maximum depressional storage from its roughness and the rain since tillage.
void depression_storage_update(const hru_module::HRU_DAY& day);
