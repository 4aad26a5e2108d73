#include "hru/hru_daily.h"

#include <algorithm>

#include "climate/climate_module.h"
#include "hru/hru_daily_zero.h"
#include "hru/hru_day_module.h"
#include "hru/hru_inflow.h"
#include "hru/hru_lag_practices.h"
#include "hru/hru_module.h"
#include "hru/land_steps.h"
#include "hru/soil_layer_flow.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"

using namespace hru_module;

namespace {

float profile_water(const soil_module::SOIL_PROFILE& soil) {
  float s = 0.0f;
  for (int k = 1; k <= soil.nly; ++k) s += soil.phys(k).st;
  return s;
}

// Soil water of the top 300 mm, the layer reaching 300 mm counted by its share.
float water_top_300(const soil_module::SOIL_PROFILE& soil) {
  float s = 0.0f;
  float above = 0.0f;
  for (int k = 1; k <= soil.nly; ++k) {
    const auto& p = soil.phys(k);
    if (p.d < 300.0f) {
      s += p.st;
    } else {
      if (p.thick > 0.0f) s += p.st * (300.0f - above) / p.thick;
      break;
    }
    above = p.d;
  }
  return s;
}

}  // namespace

void hru_daily() {
  const int j = ihru;
  // An HRU that the set-up has not given its records and arrays has no land phase to run.
  if (!hru.in_bounds(j) || !soil_module::hru_soil.in_bounds(j) || j > surq_cont.ubound()) return;
  auto& h = hru(j);
  auto& soil = soil_module::hru_soil(j);
  // The object being run: the command loop's current object, else the HRU's own.
  int icmd = objects_module::icmd > 0 ? objects_module::icmd : h.obj_no;
  const auto& ob = objects_module::spatial_object(icmd);

  // Start of the day: the station's weather with the HRU's corrections.
  const float sw_start = profile_water(soil);
  const int ist = ob.wst;
  climate_module::iwst = ist;
  if (climate_module::wst.in_bounds(ist)) {
    const auto& station = climate_module::wst(ist);
    climate_module::iwgn_cur = station.gage_ix.wgn;
    w = station.weather;
  } else {
    w = {};  // no station: a dry day with no weather
  }
  if (basin_module::basin_codes.elevation_lapse == 1) {
    w.precip = std::max(0.0f, w.precip + ob.pcp_lapse);
    w.tmax += ob.tmp_lapse;
    w.tmin += ob.tmp_lapse;
    w.tave += ob.tmp_lapse;
  }
  precip_eff = w.precip;
  hru_day_reset();

  // Heat units of the year.
  const int ig = climate_module::iwgn_cur;
  if (w.tave > 0.0f && climate_module::wgn_pms.in_bounds(ig) &&
      climate_module::wgn_pms(ig).phu_annual > 0.01f)
    phubas0(j) += w.tave / climate_module::wgn_pms(ig).phu_annual;

  // Soil temperature, snow, run-on and inflows from other objects.
  soil_temperature();
  hru_snow();
  float frac = 1.0f;  // all tile inflow runs on at the surface
  if (ob.hin_sur.flo > 1e-6f && h.wet_no == 0) hru_runon(icmd, frac);
  if (ob.hin_lat.flo > 0.0f) hru_lat_inflow_to_layers(icmd);
  if (ob.hin_til.flo > 1e-6f && frac > 1e-6f) hru_tile_inflow_to_layer(icmd, frac);

  // Evapotranspiration and surface runoff; an HRU with a wetland generates none.
  if (basin_module::basin_codes.crack_flow == 1) soil_crack_volume();
  hru_pet();
  hru_et();
  if (h.wet_no > 0) {
    surq_cont(j) = 0.0f;
    sedyld(j) = 0.0f;
  } else {
    hru_surface_runoff();
  }
  infil_water = std::max(0.0f, precip_eff - surq_cont(j));

  // Soil water and the saturation-excess lag.
  hru_soil_water();
  const float s = satex_stor(1, j) + satex(j);
  satex_chan = brt(j) * s;
  satex_stor(1, j) = s - satex_chan;

  soil.sw_300 = water_top_300(soil);

  // Sediment-bound losses, lags and practices.
  if (surq_cont(j) > 0.0f && peak_rate > 1e-6f && precip_eff > 0.0f) sed_enrich_ratio();
  lat_tile_sediment();
  hru_lat_tile_lag();
  if (h.fs_on > 0) filter_strip();
  if (h.bmp_on == 1) hru_bmp_user_reduce();

  // Surface lag and water yield.
  hru_surq_lag();
  wateryld(j) = std::max(0.0f, surq_gen + qtile + latq(j));
  soil.sw_total = profile_water(soil);
  sw_change = soil.sw_total - sw_start;
}

void hru_lte_daily(int& i) { (void)i; }
