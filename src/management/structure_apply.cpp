#include "management/structure_apply.h"

#include <algorithm>
#include <cmath>

#include "hru/grassed_waterway.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/chem_db.h"
#include "input/structural_db.h"
#include "input/urban_septic_db.h"

void structure_apply(const plat::Chr<16>& type, int number, int j) {
  using namespace hru_module;
  if (!hru.in_bounds(j)) return;
  auto& h = hru(j);
  if (type == "tiledrain") {
    if (!db_module::tile_db.in_bounds(number)) return;
    const auto& t = db_module::tile_db(number);
    h.tile_dtime = t.tile_dtime;
    h.tile_lag = t.tile_lag;
    h.tile_rad = t.tile_rad;
    h.tile_dist = t.tile_dist;
    h.tile_drain = t.tile_drain;
    h.tile_pump = t.tile_pump;
    h.tile_latk = t.tile_latk;
    h.tile_dep = t.tile_dep;
    if (h.tile_dep > 0.0f) {
      // The drain lies in the first layer whose bottom is below it.
      if (soil_module::soil.in_bounds(j)) {
        const auto& sol = soil_module::soil(j);
        for (int ly = 1; ly <= sol.nly; ++ly) {
          if (sol.phys(ly).z > h.tile_dep) {
            h.drain_layer = ly;
            break;
          }
        }
      }
      // A drain with a lag of 0.01 h or less releases its water the same day (a factor of 0
      // would hold the tile water for ever).
      if (h.drain_layer > 0) h.tile_lag_coef = h.tile_lag > 0.01f ? 1.0f - std::exp(-24.0f / h.tile_lag) : 1.0f;
      else h.tile_lag_coef = 0.0f;
    } else {
      h.drain_layer = 0;
      h.tile_lag_coef = 0.0f;
    }
  } else if (type == "fstrip") {
    if (!db_module::filtstrip_db.in_bounds(number)) return;
    const auto& f = db_module::filtstrip_db(number);
    h.fs_on = f.fs_on;
    h.fs_area_ratio = std::clamp(f.fs_area_ratio, 0.0f, 300.0f);
    h.fs_conc_frac = f.fs_conc_frac > 0.0f ? std::clamp(f.fs_conc_frac, 0.1f, 0.95f) : 0.5f;
    h.fs_chan_frac = std::clamp(f.fs_chan_frac, 0.0f, 0.95f);
  } else if (type == "user_def") {
    if (!db_module::bmpuser_db.in_bounds(number)) return;
    const auto& b = db_module::bmpuser_db(number);
    h.bmp_on = 1;
    h.bmp_sed_red = b.bmp_sed_red;
    h.bmp_pp_red = b.bmp_pp_red;
    h.bmp_solp_red = b.bmp_solp_red;
    h.bmp_orgn_red = b.bmp_orgn_red;
    h.bmp_no3_red = b.bmp_no3_red;
    h.bmp_red6 = b.bmp_red6;
  } else if (type == "grassww") {
    h.grassww = number;
    if (number < 1 || !db_module::grwaterway_db.in_bounds(number)) return;
    const auto& g = db_module::grwaterway_db(number);
    h.grww_on = g.grww_on;
    h.grww_n = g.grww_n > 0.0f ? g.grww_n : 0.35f;
    h.grww_sed_co = g.grww_sed_co > 0.0f ? g.grww_sed_co : 0.005f;
    h.grww_width = g.grww_width;
    h.grww_depth = g.grww_depth > 0.0f ? g.grww_depth : 0.046875f * g.grww_width;
    h.grww_len = g.grww_len > 0.0f ? g.grww_len : std::sqrt(std::max(0.0f, h.km));
    h.grww_slope = g.grww_slope > 0.0f ? g.grww_slope : 0.75f * h.slope;
    // Waterway time of concentration: the overland time of the HRU plus the channel time along
    // the waterway, h; a flat or empty waterway has none.
    const float t_ov = 0.0556f * std::pow(h.slope_len * h.ovn, 0.6f) / std::pow(h.slope + 0.0001f, 0.3f);
    h.grww_tc = 0.0f;
    if (h.km > 0.0f && h.grww_slope > 0.0f) {
      h.grww_tc = t_ov + 0.62f * h.grww_len * std::pow(h.grww_n, 0.6f) /
                             (std::pow(h.km, 0.125f) * std::pow(h.grww_slope, 0.375f));
    }
    // A waterway too narrow for side slopes of 8 on its depth gets the depth of its width.
    if (h.grww_width - 16.0f * h.grww_depth <= 0.0f) h.grww_depth = 0.046875f * h.grww_width;
    if (hru_chan_geom.in_bounds(j)) grwway_channel_geom(j);
  } else if (type == "septic") {
    if (sep_type.in_bounds(j)) sep_type(j) = number;
    // The day's effluent, mm over the HRU: the persons the system serves times the effluent
    // type's volume per person (m3 a day), spread over the HRU.
    if (sep_flow.in_bounds(j)) {
      float q = 0.0f;
      if (db_module::sep.in_bounds(number) && number >= 1 && h.area_ha > 0.0f) {
        const int ieff = db_module::sep(number).typ;
        if (db_module::septic_db.in_bounds(ieff) && ieff >= 1)
          q = std::max(0.0f, db_module::sep(number).cap * db_module::septic_db(ieff).sep_v1) / (10.0f * h.area_ha);
      }
      sep_flow(j) = q;
    }
  }
}
