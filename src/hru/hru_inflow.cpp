#include "hru/hru_inflow.h"

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"

using namespace hru_module;

void hru_lat_inflow_to_layers(int& icmd) {
  const float q = objects_module::spatial_object(icmd).hin_lat.flo;
  latq_runon = q;
  auto& soil = soil_module::soil(ihru);
  if (q <= 1e-9f || soil.nly < 1) return;
  const float depth = soil.phys(soil.nly).z;
  if (depth <= 0.0f) {
    soil.phys(1).st += q;  // a profile without depth takes it all in its first layer
    return;
  }
  float above = 0.0f;
  for (int k = 1; k <= soil.nly; ++k) {
    soil.phys(k).st += q * (soil.phys(k).z - above) / depth;
    above = soil.phys(k).z;
  }
}

void hru_tile_inflow_to_layer(int& icmd, float& frac) {
  const int l = hru(ihru).drain_layer;
  auto& soil = soil_module::soil(ihru);
  if (l < 1 || l > soil.nly) return;
  // Nitrate is not yet kept per layer; the water share enters the drained layer.
  soil.phys(l).st += (1.0f - frac) * objects_module::spatial_object(icmd).hin_til.flo;
}
