#include "hru/hru_init_factors.h"

#include <algorithm>
#include <cmath>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/structural_db.h"
#include "objects/objects_module.h"
#include "plant/plant_module.h"

using namespace hru_module;

void hru_init_factors() {
  const int nhru = hru.ubound();
  const auto& bp = basin_module::basin_parameters;
  // Tangent of the solar declination of the current day of year; during set-up the day is 0, so
  // the plants' first dormancy follows the day length of late December.
  const float day = static_cast<float>(time_module::sim_time.jday);
  const float tan_decl = std::tan(std::asin(0.4f * std::sin((day - 82.0f) / 58.09f)));
  for (int i = 1; i <= nhru; ++i) {
    auto& h = hru(i);
    auto& soil = soil_module::soil(i);
    // The HRU's generator through its object's weather station.
    int ig = 0;
    if (objects_module::spatial_object.in_bounds(h.obj_no)) {
      const int ist = objects_module::spatial_object(h.obj_no).wst;
      if (climate_module::wst.in_bounds(ist)) ig = climate_module::wst(ist).gage_ix.wgn;
    }
    const bool has_wgn =
        climate_module::wgn.in_bounds(ig) && climate_module::wgn_pms.in_bounds(ig);

    if (soil.nly >= 1) {
      const float cfrg = std::exp(-0.053f * soil.phys(1).rock);
      h.usle_mult = 11.8f * cfrg * soil.ly(1).usle_k * h.usle_p * h.usle_ls;
    }

    float ffc = bp.ffcb;
    if (ffc <= 0.0f) {
      const float p = has_wgn ? climate_module::wgn_pms(ig).precip_annual : 0.0f;
      ffc = p / (p + std::exp(9.043f - 0.002135f * p));
    }
    soil.ffc = ffc;
    const float t_dec = has_wgn ? climate_module::wgn(ig).tmax_mean(12) : 0.0f;
    soil.sw = 0.0f;
    for (int k = 1; k <= soil.nly; ++k) {
      soil.phys(k).st = soil.phys(k).fc * ffc;
      soil.phys(k).tmp = t_dec;
      soil.sw += soil.phys(k).st;
    }
    soil.sw_prev = soil.sw;
    soil.zmx = soil.nly >= 1 ? soil.phys(soil.nly).z : 0.0f;

    // Dormancy of the plants on the first day: a growing plant is dormant while the day is
    // shorter than the station's shortest day plus its dormancy threshold; one not growing is not.
    if (has_wgn && plant_module::pcom.in_bounds(i)) {
      const auto& g = climate_module::wgn_pms(ig);
      // -tan(latitude) x tan(declination); at a pole the sun stays up or down all day.
      const float x = g.lat_cos != 0.0f ? g.lat_sin * tan_decl / -g.lat_cos : (g.lat_sin * tan_decl > 0.0f ? -2.0f : 2.0f);
      const float hour_angle = x > 1.0f ? 0.0f : (x < -1.0f ? 3.1416f : std::acos(x));
      const float day_length = 7.6394f * hour_angle;
      auto& pc = plant_module::pcom(i);
      for (int ip = 1; ip <= pc.npl && pc.status.in_bounds(ip); ++ip) {
        auto& st = pc.status(ip);
        st.dorm = st.gro == "y" && g.day_length_min > day_length - g.dormancy_hours ? "y" : "n";
      }
    }

    // Lateral-flow lag: from the travel time, else from the slope length and the fastest layer.
    float f = 0.0f;
    if (h.lat_ttime > 0.0f) {
      f = 1.0f - std::exp(-1.0f / h.lat_ttime);
    } else {
      float kmax = 0.0f;
      for (int k = 1; k <= soil.nly; ++k) kmax = std::max(kmax, soil.phys(k).k);
      if (kmax > 0.0f) {
        const float tt = 10.4f * h.lat_len / kmax;
        f = 1.0f - std::exp(-1.0f / std::max(1.0f, tt));
      }
    }
    h.lat_ttime = f;

    h.tile_lag_coef = 0.0f;
    if (h.drain_layer > 0 && db_module::tile_db.in_bounds(h.tiledrain)) {
      const float lag = db_module::tile_db(h.tiledrain).tile_lag;
      // A lag of 0.01 h or less is no lag: the tile water leaves the same day (a factor of 0
      // would hold it in the tile storage for ever).
      h.tile_lag_coef = lag > 0.01f ? 1.0f - std::exp(-24.0f / lag) : 1.0f;
    }
  }
}
