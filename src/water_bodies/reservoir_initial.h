// Reservoir spillway volumes and areas, the surface-area relation and the initial storage.
#pragma once

// Coefficient and exponent of the surface area of a standing water body, area (ha) =
// br1 * volume (m^3) ^ br2, from its principal and emergency spillway areas (ha) and volumes
// (m^3). The relation passes through the principal point; with an emergency point above it
// the exponent is the slope between the two on log scales, at most 0.9; otherwise 0.9.
struct SurfaceAreaRelation {
  float br1 = 0.1f;
  float br2 = 0.9f;
};
SurfaceAreaRelation res_surface_area_relation(float psa, float pvol, float esa, float evol);

// For every reservoir: the spillway values of its hydrology record, the surface-area
// relation and the weir height; for those that operate on the first simulated day the
// initial storage, surface area and constituents of its initial sets.
void reservoir_init_volumes();
