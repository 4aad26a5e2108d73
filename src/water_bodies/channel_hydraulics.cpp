// Channel hydraulics, erosion and deposition. The channel is the trapezoid of its rating
// table: bottom width wid_btm, side slope chss (horizontal per vertical), bankfull depth chd.
#include "water_bodies/channel_hydraulics.h"

#include <algorithm>
#include <cmath>

#include "gwflow/gwflow_daily.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "platform/numeric_routines.h"
#include "water_bodies/channel_day_shared.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/vk_channel_module.h"

using namespace vk_channel_module;

namespace {

float trapezoid_flow(float d, float b, float z, float side, float n, float s, float& area, float& radius) {
  area = (b + z * d) * d;
  const float p = b + 2.0f * d * side;
  radius = p > 0.0f ? area / p : 0.0f;
  return manning_flow(area, radius, n, s);
}

}  // namespace

float channel_flow_depth(float q, float b, float z, float n, float s, float& area, float& radius) {
  area = 0.0f;
  radius = 0.0f;
  if (q <= 0.0f || (b <= 0.0f && z <= 0.0f)) return 0.0f;
  const float side = std::sqrt(1.0f + z * z);
  // Bracket the depth: double an upper bound until it carries the flow.
  float lo = 0.0f, hi = 0.1f;
  float a = 0.0f, r = 0.0f;
  float f_lo = -q;
  float f_hi = trapezoid_flow(hi, b, z, side, n, s, a, r) - q;
  for (int grow = 0; f_hi < 0.0f && grow < 40; ++grow) {
    lo = hi;
    f_lo = f_hi;
    hi *= 2.0f;
    f_hi = trapezoid_flow(hi, b, z, side, n, s, a, r) - q;
  }
  // Regula falsi with the Illinois halving: the flow rises with the depth, so the root stays
  // bracketed by [lo, hi] while the estimate converges to within 1e-5 of the flow.
  float d = hi;
  int last = 0;
  for (int it = 0; it < 60 && f_hi - f_lo > 0.0f; ++it) {
    d = (lo * f_hi - hi * f_lo) / (f_hi - f_lo);
    const float f = trapezoid_flow(d, b, z, side, n, s, a, r) - q;
    if (std::fabs(f) <= 1.e-5f * q || hi - lo <= 1.e-6f * hi) break;
    if (f > 0.0f) {
      hi = d;
      f_hi = f;
      if (last > 0) f_lo *= 0.5f;
      last = 1;
    } else {
      lo = d;
      f_lo = f;
      if (last < 0) f_hi *= 0.5f;
      last = -1;
    }
  }
  trapezoid_flow(d, b, z, side, n, s, area, radius);
  return d;
}

float bank_critical_velocity(float clay, float dep) {
  const float p = clay - 7.123f > 0.001f ? ((0.029f * clay - 0.26f) * clay + 42.8f) * clay - 87.0f : 0.0f;
  const float t = 0.021f * std::max(0.0f, p);
  return std::sqrt((14.79f + t) * 0.0004f) * std::log10(8.8f * dep / 0.004f);
}

float bed_shear_stress(float dep, float s) { return 9800.0f * dep * s; }

float bank_erosion_rate(float peak, float area, float dep, float chd, float clay, float shape_co) {
  const float vc = bank_critical_velocity(clay, dep);
  if (!(vc > 1.e-6f && chd > 0.0f && dep / chd > 0.25f && area > 0.0f)) return 0.0f;
  const float v = peak / area;
  const float s = shape_co;
  const float r = 12.0f * std::pow(s, 1.5f) / (13.0f * std::sqrt(s - 1.0f));
  const float fb = 0.66f + 0.33f * (1.74f - 0.52f * std::log10(r));
  return 0.00233f * std::pow(fb * v / vc, 2.2f);
}

void channel_hydraulics(CHANNEL_DAY& day, int iob) {
  objects_module::SPATIAL_OBJECT& ob = objects_module::spatial_object(iob);
  ZEVEVIV_CHANNEL_DYNAMIC& ch = vk_ch(day.ich);
  VK_CHANNEL_GEOMETRY& geo = vk_ch_geo(day.ich);
  day.ebank_m = day.ebank_t = day.ebtm_m = day.ebtm_t = day.fp_dep_t = 0.0f;

  // Bankfull geometry and flow of the day (the depth follows the bed's downcutting).
  const float z = ch.chss;
  const float b = geo.wid_btm;
  const float d = ch.chd;
  float a_bf = 0.0f, r_bf = 0.0f;
  geo.flo_bf = trapezoid_flow(d, b, z, std::sqrt(1.0f + z * z), ch.chn, ch.chs, a_bf, r_bf);
  geo.area_bf = a_bf;
  geo.dep_bf = d;

  // Depth, area and radius that carry the peak.
  day.rchdep = channel_flow_depth(day.peakrate, b, z, ch.chn, ch.chs, day.rcharea, day.hyd_rad);
  const bool has_sur = ob.hyd_count >= 3;
  bool sur_linked = false;
  for (int l = 1; l <= ob.src_tot; ++l) sur_linked = sur_linked || ob.ihtyp_out(l) == 3;
  if (day.peakrate > geo.flo_bf && geo.flo_bf > 1.e-6f) {
    // Out of the banks: the flooded plain exchanges water with the groundwater cells under it,
    // and the share above bankfull is the "sur" outflow. When a receiver takes that outflow,
    // the water leaves the channel flow, so that it is not delivered twice.
    if (basin_module::basin_codes.gwflow_on == 1) {
      const float flo_before = ch_stor(day.ich).flo, dox_before = ch_stor(day.ich).dox;
      gwflow_floodplain_exchange(day.ich);
      channel_groundwater_oxygen(ch_stor(day.ich), day.iwst_ch, flo_before, dox_before);  // its groundwater's oxygen, as every exchange's
    }
    ch.bank_state = "ob";
    const float f = (day.peakrate - geo.flo_bf) / day.peakrate;
    if (has_sur) ob.hd(3) = hydrograph_module::hyd_mult_const(f, day.ht_in);
    if (has_sur && sur_linked) day.ht_in = hydrograph_module::hyd_mult_const(1.0f - f, day.ht_in);
  } else {
    ch.bank_state = "ib";
    if (has_sur) ob.hd(3) = hydrograph_module::hyd_zero;
  }

  // Mean daily rate raised for small drainage areas.
  const float k = 0.002f * ob.area_ha + 0.2f;
  day.peakrate = (day.ht_in.flo / 86400.0f) / std::min(1.0f, k);
  const VK_RATING_POINT peak = rating_point_by_flow(day.ich, day.peakrate);
  const float dep = peak.dep;
  const float area = peak.area;

  // Bank erosion.
  day.ebank_m = bank_erosion_rate(day.peakrate, area, dep, ch.chd, ch.ch_clay, ch.shape_co);
  day.ebank_t = std::max(0.0f, 800.0f * ch.chd * ch.cov * ch.chl * ch.ch_bd * day.ebank_m);

  // Bed erosion deepens the channel. Its mass leaves with the day's sediment below, like the
  // banks': reported without leaving, it would drop out of the channel's sediment balance.
  if (ch.chs > 1.e-6f) {
    const float tau = bed_shear_stress(dep, ch.chs);
    if (tau > ch.d50) {
      day.ebtm_m = (tau - ch.d50) * ch.cherod;
      day.ebtm_t = ch.chw * 10.0f * ch.chl * ch.ch_bd * day.ebtm_m;
      ch.chd += day.ebtm_m;
      if (ch.chd < 0.0f) ch.chd = 0.01f;
    }
  }

  // Flood-plain deposition, at most the sediment present, on days whose peak exceeds bankfull_flo
  // times the day's bankfull flow. That flow follows the bed's downcutting, as the overbank test
  // above does, rather than the rating table's bankfull point, which is built once at set-up and
  // stays below it once the bed has cut down: a channel carrying its flow within its banks does not
  // deposit on its flood plain. Before any downcutting the two are the same flow.
  const float sed_in = day.ht_in.sed;
  if (day.peakrate > geo.flo_bf * ch.bankfull_flo) day.fp_dep_t = ch.flood_sedfrac * sed_in;
  day.fp_dep_t = std::clamp(day.fp_dep_t, 0.0f, std::max(0.0f, sed_in + day.ebank_t + day.ebtm_t));
  // What the banks and the bed lost travels on with the inflow's sediment.
  day.sed_reduc_t = day.ebank_t + day.ebtm_t - day.fp_dep_t + sed_in;
}
