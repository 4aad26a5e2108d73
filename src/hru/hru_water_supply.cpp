#include "hru/hru_water_supply.h"

#include <algorithm>
#include <string_view>

#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "management/mgt_module.h"
#include "management/wallo_constituents.h"
#include "objects/hydrograph.h"
#include "objects/objects_module.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

using namespace hru_module;
using hydrograph_module::HYDROGRAPH;

namespace {

// A source never gives more than this share of what it stores.
constexpr float max_share = 0.99f;
// A store of this volume (m3) or less gives nothing.
constexpr float min_store = 0.001f;

// Share of a store of `stored` m3 that serves `demand` m3.
float share_of(float stored, float demand) {
  return stored > min_store ? std::min(max_share, demand / stored) : 0.0f;
}

// Takes share f of a stored hydrograph (water and everything it carries) into `into`.
void take_from_store(HYDROGRAPH& store, float f, HYDROGRAPH& into) {
  into = hydrograph_module::hyd_mult_const(f, store);
  store = hydrograph_module::hyd_mult_const(1.0f - f, store);
}

// Number, within its type, of the first outflow link of object s to an object of type `src`;
// 0 when there is none.
int source_number(int s, std::string_view src) {
  const auto& objs = objects_module::spatial_object;
  if (!objs.in_bounds(s)) return 0;
  const auto& o = objs(s);
  for (int k = 1; k <= o.src_tot; ++k)
    if (o.obtyp_out(k).trim() == src) return o.obtyp_noout(k);
  return 0;
}

}  // namespace

void hru_water_supply(const hru_module::HRU_DAY& day) {
  const int j = day.ihru;
  auto& irr = irrig(j);
  auto& h = hru(j);
  auto& src = mgt_module::pond_irr_src(j);
  const float depth_mm = hru_wet_body.in_bounds(j) ? 1000.0f * hru_wet_body(j).depth : 0.0f;
  irr.demand = std::max(0.0f, mgt_module::pond_irr_max(j) - depth_mm) * 10.0f * h.area_ha;
  // What is taken today; nothing is left over from an earlier supply.
  irr.water = {};

  // The source is found among the outflow links of the HRU's (first) routing unit; an HRU outside
  // every routing unit, or one whose source is "null", is served from outside.
  const auto& objs = objects_module::spatial_object;
  int s = 0;
  if (objs.in_bounds(h.obj_no)) {
    const auto& o = objs(h.obj_no);
    if (o.ru_member_tot > 0 && o.ru_numbers.in_bounds(1) && o.ru_numbers(1) > 0)
      s = object_counts_module::object_counts.first_ru + o.ru_numbers(1) - 1;
  }
  int n = 0;
  if (s == 0 || src.trim() == "null") {
    src = "unlim";
  } else {
    n = source_number(s, src.trim());
  }

  const std::string_view kind = src.trim();
  auto& water = irr.water;
  if (kind == "cha" || kind == "vkc") {
    auto& ch = vk_channel_module::ch_stor;
    if (n > 0 && ch.in_bounds(n)) {
      const float f = share_of(ch(n).flo, irr.demand);
      take_from_store(ch(n), f, water);
      irrigation_constituents_take(j, IrrigationSource::channel, n, f);
    } else {
      water.flo = irr.demand;
    }
  } else if (kind == "res") {
    auto& rs = reservoir_module::res_stor;
    if (n > 0 && rs.in_bounds(n)) {
      const float f = share_of(rs(n).flo, irr.demand);
      take_from_store(rs(n), f, water);
      irrigation_constituents_take(j, IrrigationSource::reservoir, n, f);
    } else {
      water.flo = irr.demand;
    }
  } else if (kind == "aqu") {
    // The aquifer keeps its water in mm over its area and its nitrate and mineral phosphorus in
    // kg/ha: the store in m3 gives the share, and the water taken carries that share of both.
    auto& ad = aquifer_module::aqu_d;
    auto& af = aquifer_module::aqu_fct;
    if (n > 0 && ad.in_bounds(n) && af.in_bounds(n)) {
      auto& aq = ad(n);
      const float area = af(n).area_ha;
      const float stored = std::max(0.0f, aq.stor) * 10.0f * area;
      const float f = share_of(stored, irr.demand);
      water.flo = f * stored;
      water.no3 = f * aq.no3_st * area;
      water.solp = f * aq.minp * area;
      aq.stor *= 1.0f - f;
      aq.no3_st *= 1.0f - f;
      aq.minp *= 1.0f - f;
      irrigation_constituents_take(j, IrrigationSource::aquifer, n, f);
    } else {
      water.flo = irr.demand;
    }
  } else {
    water.flo = irr.demand;
  }

  const float t = h.area_ha > 0.0f ? water.flo / (10.0f * h.area_ha) * irr.eff : 0.0f;
  irr.applied = (1.0f - irr.frac_surq) * t;
  irr.runoff = irr.frac_surq * t;
}
