// Settling of a channel's sediment in still and slowly moving water, the fines it leaves on the
// reach's bed, the washload the water takes up from them again, and the soil of the reach's banks.
#include "water_bodies/channel_bed_settling.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "objects/ru_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "platform/numeric_routines.h"
#include "water_bodies/channel_rating.h"

using namespace vk_channel_module;
using hydrograph_module::HYDROGRAPH;

namespace {

// The sediment's size classes of h, finest last but one as the hydrograph holds them.
std::array<float*, 6> size_classes(HYDROGRAPH& h) { return {&h.san, &h.sil, &h.cla, &h.sag, &h.lag, &h.grv}; }

}  // namespace

float channel_settle_share(HYDROGRAPH& h, float share) {
  share = std::clamp(share, 0.0f, 1.0f);
  const float settled = h.sed * share;
  h.sed -= settled;
  // The size classes settle in the sediment's share, so that they never hold more than it.
  for (float* mass : size_classes(h)) *mass -= *mass * share;
  h.orgn -= h.orgn * share;
  h.sedp -= h.sedp * share;
  h.chla -= h.chla * share;
  return settled;
}

namespace {

// Settling velocity (m/day) in still water at 20 deg C by Stokes' law, v = g (rho_s - rho_w) d^2 /
// (18 mu), of a particle of diameter d_mm (mm) and density rho_s (t/m3); mu = 1.0e-3 Pa s.
constexpr float stokes_velocity(double d_mm, double rho_s) {
  return static_cast<float>(9.81 * (rho_s - 1.0) * 1000.0 * (d_mm * 1.0e-3) * (d_mm * 1.0e-3) / (18.0 * 1.0e-3) *
                            86400.0);
}

}  // namespace

// The size classes of the sediment as eroded soil delivers them: sand 0.2 mm, silt 0.01 mm and
// clay 0.002 mm of mineral density, small aggregates 0.03 mm at 1.8 t/m3, large aggregates 0.5 mm
// at 1.6 t/m3, gravel 2 mm.
const ChannelSettlingVelocities channel_settling_velocities = {
    stokes_velocity(0.2, 2.65), stokes_velocity(0.01, 2.65), stokes_velocity(0.002, 2.65),
    stokes_velocity(0.03, 1.8),  stokes_velocity(0.5, 1.6),   stokes_velocity(2.0, 2.65)};

float channel_standing_settling(HYDROGRAPH& h, float depth, float days) {
  if (!(h.sed > 0.0f)) return 0.0f;
  const ChannelSettlingVelocities& v = channel_settling_velocities;
  // Share of a class that reaches the bed in the time: the particles within that time's fall of it.
  const auto share = [depth, days](float velocity) {
    return depth > 0.0f ? std::min(1.0f, velocity * days / depth) : 1.0f;
  };
  float classed = 0.0f, classed_settled = 0.0f;
  const std::array<float*, 6> masses = size_classes(h);
  const float velocities[] = {v.san, v.sil, v.cla, v.sag, v.lag, v.grv};
  float class_share[6] = {};
  for (int k = 0; k < 6; ++k) {
    if (!(*masses[k] > 0.0f)) continue;
    class_share[k] = share(velocities[k]);
    classed += *masses[k];
    classed_settled += *masses[k] * class_share[k];
  }
  // Sediment without a class is what a day's flow left suspended, the fines: it settles as clay.
  const float unclassed = std::max(0.0f, h.sed - classed);
  const float of_sed = classed >= h.sed ? classed_settled / classed
                                        : (classed_settled + unclassed * share(v.cla)) / h.sed;
  const float f = std::clamp(of_sed, 0.0f, 1.0f);
  // What settles is that share of the sediment above the washload concentration, as in a standing
  // water body, c -> c_eq + (c - c_eq) (1 - f), so that the low flow of shallow reaches keeps the
  // sediment and bound phosphorus of its washload.
  const float excess = h.sed - channel_washload_mg_l * std::max(0.0f, h.flo) / 1.0e6f;
  if (!(excess > 0.0f)) return 0.0f;
  const float settled = f * excess;
  const float of_all = settled / h.sed;
  // The washload is held back from every class alike: each settles its share of the part of it
  // above the washload, excess / sed, so that the classes lose what the total loses of them and
  // never hold more than it.
  const float above = std::min(1.0f, excess / h.sed);
  for (int k = 0; k < 6; ++k)
    if (class_share[k] > 0.0f) *masses[k] -= *masses[k] * class_share[k] * above;
  h.sed -= settled;
  h.orgn -= h.orgn * of_all;
  h.sedp -= h.sedp * of_all;
  return settled;
}

void hru_surface_soil_content(int j, float& p, float& orgn) {
  using organic_mineral_mass_module::soil1;
  p = orgn = 0.0f;
  if (!soil1.in_bounds(j) || soil1(j).nly < 1 || !soil_module::soil.in_bounds(j)) return;
  const auto& s = soil1(j);
  const auto& l = soil_module::soil(j).phys(1);
  if (!(l.bd * l.z > 0.0f)) return;
  using organic_mineral_mass_module::ORGANIC_MASS;
  const auto layer1 = [](const plat::Array1<ORGANIC_MASS>& pool) {
    return pool.allocated() && pool.in_bounds(1) ? pool(1) : ORGANIC_MASS{};
  };
  const float mineral = s.mp.in_bounds(1) ? s.mp(1).act + s.mp(1).sta : 0.0f;
  const float p_ha = layer1(s.hsta).phosphorus + layer1(s.man).phosphorus + mineral;
  float n_ha = 0.0f;
  switch (basin_module::basin_codes.carbon_model) {
    case 1: n_ha = layer1(s.tot).nitrogen; break;
    case 2: n_ha = layer1(s.hs).nitrogen + layer1(s.hp).nitrogen + layer1(s.microb).nitrogen; break;
    default: n_ha = layer1(s.hact).nitrogen + layer1(s.hsta).nitrogen; break;
  }
  // kg/ha over the layer's soil mass, 10 x bd (t/m3) x z (mm) t/ha.
  p = 0.1f * std::max(0.0f, p_ha) / (l.bd * l.z);
  orgn = 0.1f * std::max(0.0f, n_ha) / (l.bd * l.z);
}

void channel_bank_soil(ZEVEVIV_CHANNEL_DYNAMIC& ch) {
  using namespace objects_module;
  double area = 0.0, p = 0.0, n = 0.0, up_p = 0.0, up_n = 0.0;
  int ups = 0;
  const auto add_hru = [&](int h) {
    if (h < 1 || !hru_module::hru.in_bounds(h)) return;
    const double a = std::max(0.0f, hru_module::hru(h).area_ha);
    float hp = 0.0f, hn = 0.0f;
    hru_surface_soil_content(h, hp, hn);
    area += a;
    p += a * hp;
    n += a * hn;
  };
  if (spatial_object.in_bounds(ch.obj_no)) {
    const SPATIAL_OBJECT& ob = spatial_object(ch.obj_no);
    for (int k = 1; k <= ob.in_tot; ++k) {
      const int src = ob.obj_in(k);
      if (!spatial_object.in_bounds(src)) continue;
      const SPATIAL_OBJECT& so = spatial_object(src);
      if (so.itype == OBJ_HRU) {
        add_hru(so.num);
      } else if (so.itype == OBJ_RU && ru_module::ru_def.in_bounds(so.num)) {
        const auto& def = ru_module::ru_def(so.num);
        for (int e = 1; e <= def.elem_tot && def.elem.in_bounds(e); ++e) {
          if (!ru_module::ru_elem.in_bounds(def.elem(e))) continue;
          const auto& el = ru_module::ru_elem(def.elem(e));
          if (el.obtyp == "hru") add_hru(el.obtyp_no);
        }
      } else if (so.itype == OBJ_CHANDEG && vk_ch.in_bounds(so.num) && vk_ch(so.num).bank_p >= 0.0f) {
        ++ups;
        up_p += vk_ch(so.num).bank_p;
        up_n += vk_ch(so.num).bank_orgn;
      }
    }
  }
  if (area > 0.0) {
    ch.bank_p = static_cast<float>(p / area);
    ch.bank_orgn = static_cast<float>(n / area);
  } else if (ups > 0) {
    ch.bank_p = static_cast<float>(up_p / ups);
    ch.bank_orgn = static_cast<float>(up_n / ups);
  } else {
    ch.bank_p = ch.bank_orgn = 0.0f;
  }
}

void channel_bank_soil_setup() {
  using namespace objects_module;
  const int n = std::min(object_counts_module::object_counts.chandeg, vk_ch.ubound());
  if (n < 1) return;
  for (int ich = 1; ich <= n; ++ich) vk_ch(ich).bank_p = -1.0f;
  // Upstream reaches first, so that a reach that only channels feed finds their soil formed: a
  // depth-first walk up the channel sources of each reach, without a recursion's depth; a reach
  // met again on its own walk (a loop of channels) is left out of the mean it would join.
  enum : char { unformed, walking, formed };
  std::vector<char> state(n + 1, unformed);
  std::vector<std::pair<int, bool>> stack;  // reach, its sources already pushed
  const auto upstream_reach = [&](int src) {
    if (!spatial_object.in_bounds(src)) return 0;
    const SPATIAL_OBJECT& so = spatial_object(src);
    return so.itype == OBJ_CHANDEG && so.num >= 1 && so.num <= n ? so.num : 0;
  };
  for (int first = 1; first <= n; ++first) {
    if (state[first] != unformed) continue;
    stack.push_back({first, false});
    while (!stack.empty()) {
      auto [ich, expanded] = stack.back();
      if (expanded) {
        stack.pop_back();
        if (state[ich] == walking) channel_bank_soil(vk_ch(ich));
        state[ich] = formed;
        continue;
      }
      stack.back().second = true;
      if (state[ich] != unformed) continue;
      state[ich] = walking;
      const int iob = vk_ch(ich).obj_no;
      if (!spatial_object.in_bounds(iob)) continue;
      const SPATIAL_OBJECT& ob = spatial_object(iob);
      for (int k = 1; k <= ob.in_tot; ++k)
        if (const int up = upstream_reach(ob.obj_in(k)); up > 0 && state[up] == unformed) stack.push_back({up, false});
    }
  }
}

namespace {

// What water settled between `before` and `after` lies on the reach's bed with its organic N and
// sediment-bound P: the fines its washload can take up again.
void channel_bed_receives(ZEVEVIV_CHANNEL_DYNAMIC& ch, const HYDROGRAPH& before, const HYDROGRAPH& after) {
  ch.bed_fines_sed += std::max(0.0f, before.sed - after.sed);
  ch.bed_fines_orgn += std::max(0.0f, before.orgn - after.orgn);
  ch.bed_fines_sedp += std::max(0.0f, before.sedp - after.sedp);
}

}  // namespace

float channel_bed_washload(HYDROGRAPH& h, ZEVEVIV_CHANNEL_DYNAMIC& ch) {
  if (!(h.flo > 0.0f)) return 0.0f;
  const float wanted = channel_washload_mg_l * h.flo / 1.0e6f - std::max(0.0f, h.sed);
  if (!(wanted > 0.0f)) return 0.0f;
  // From the fines the water left on the bed, at most all of them, with their organic N and P in
  // the same share.
  float taken = 0.0f;
  if (ch.bed_fines_sed > 0.0f) {
    if (wanted >= ch.bed_fines_sed) {
      taken = ch.bed_fines_sed;
      h.orgn += ch.bed_fines_orgn;
      h.sedp += ch.bed_fines_sedp;
      ch.bed_fines_sed = ch.bed_fines_orgn = ch.bed_fines_sedp = 0.0f;
    } else {
      taken = wanted;
      const float of_bed = wanted / ch.bed_fines_sed;
      const float orgn = ch.bed_fines_orgn * of_bed;
      const float sedp = ch.bed_fines_sedp * of_bed;
      h.orgn += orgn;
      h.sedp += sedp;
      ch.bed_fines_sed -= wanted;
      ch.bed_fines_orgn -= orgn;
      ch.bed_fines_sedp -= sedp;
    }
    h.sed += taken;
  }
  // What the water takes up from its bed is the washload of still water, the particles that stay
  // suspended in it: clay, which settles 0.3 m a day, where silt settles 8 m a day and leaves a
  // reach's kept water within the day. It joins the clay class, as it joins the sediment.
  h.cla += taken;
  // What the deposit lacks, the clay of the bed's own material gives, with the phosphorus and
  // organic N of the soil the bed is made of: a run starts with bare beds, and the clear water of
  // its first weeks over a bed of 20 to 30 % clay carries the sediment and phosphorus such a bed
  // gives. A bed without clay gives none.
  const float from_bed = wanted - taken;
  if (!(from_bed > 0.0f) || !(ch.ch_clay > 0.0f)) return taken;
  h.sed += from_bed;
  h.cla += from_bed;
  h.sedp += from_bed * std::max(0.0f, ch.bank_p);
  h.orgn += from_bed * std::max(0.0f, ch.bank_orgn);
  return taken + from_bed;
}

float channel_store_settling(const CHANNEL_DAY& day, ZEVEVIV_CHANNEL_DYNAMIC& ch, HYDROGRAPH& st,
                             HYDROGRAPH* flood_plain) {
  const HYDROGRAPH before = st;
  float settled = 0.0f;
  if (ch.stor_flo_left > 0.0f && st.flo < ch.stor_flo_left)
    settled = channel_settle_share(st, 1.0f - std::max(0.0f, st.flo) / ch.stor_flo_left);
  // The water the reach kept stood in it since its last day, and what is suspended settles through
  // the depth of that water, so that a reach hands its storm sediment on at a concentration that
  // falls with its flow rather than at the storm's for weeks.
  const float kept = std::max(0.0f, st.flo) + (flood_plain ? std::max(0.0f, flood_plain->flo) : 0.0f);
  const float depth = kept > 0.0f ? rating_point_by_volume(day.ich, kept).dep : 0.0f;
  settled += channel_standing_settling(st, depth);
  // What the reach's own water settled lies on its bed with its organic N and phosphorus (what
  // the flood plain's water settles lies on the flood plain).
  channel_bed_receives(ch, before, st);
  if (flood_plain) settled += channel_standing_settling(*flood_plain, depth);
  // The kept water takes up from its bed's fines what it lacks of the washload
  // concentration, so that clear groundwater in a reach with a silty bed carries what such a
  // stream carries at low flow; the day's deposition is net of it.
  return settled - channel_bed_washload(st, ch);
}

HYDROGRAPH* channel_flood_plain_store(const CHANNEL_DAY& day) {
  return fp_stor.in_bounds(day.ich) ? &fp_stor(day.ich) : nullptr;
}

float channel_transit_settling(const CHANNEL_DAY& day, ZEVEVIV_CHANNEL_DYNAMIC& ch, HYDROGRAPH& out) {
  if (!(out.flo > 0.0f) || !(out.sed > 0.0f)) return 0.0f;
  const float q = out.flo / 86400.0f;
  const VK_RATING_TABLE& t = rating_tables(day.ich);
  const VK_RATING_POINT p = rating_point_by_flow(day.ich, q);
  float depth = p.dep, hours = p.ttime;
  if (q < t.point(1).flo) {
    // Below the table's lowest point the lookup scales depth and travel time with the flow: the
    // water's own depth in the trapezoid, and the time its Manning velocity takes along the reach.
    const auto section = channel_flow_section(t.point(1), t.point(2), p, q);
    depth = section.depth;
    const float v = manning_flow(1.0f, section.radius, ch.chn, ch.chs);
    hours = v > 0.0f ? ch.chl / (3.6f * v) : 24.0f;
  }
  const HYDROGRAPH before = out;
  const float settled = channel_standing_settling(out, depth, std::clamp(hours / 24.0f, 0.0f, 1.0f));
  channel_bed_receives(ch, before, out);
  return settled;
}

void channel_store_left(const CHANNEL_DAY& day, ZEVEVIV_CHANNEL_DYNAMIC& ch) { ch.stor_flo_left = ch_stor(day.ich).flo; }

void channel_deposit_bound(HYDROGRAPH& out, float dep_t, float sed_in) {
  if (!(dep_t > 0.0f && sed_in > 0.0f)) return;
  const float share = std::min(1.0f, dep_t / sed_in);
  for (float* mass : size_classes(out)) *mass -= *mass * share;
  out.orgn -= out.orgn * share;
  out.sedp -= out.sedp * share;
}

float channel_loss_settling(HYDROGRAPH& h, ZEVEVIV_CHANNEL_DYNAMIC& ch, float before, float after) {
  if (!(before > 1.e-6f) || after / before >= 1.0f) return 0.0f;
  const HYDROGRAPH kept = h;
  const float settled = channel_settle_share(h, 1.0f - after / before);
  channel_bed_receives(ch, kept, h);
  return settled;
}
