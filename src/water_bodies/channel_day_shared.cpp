#include "water_bodies/channel_day_shared.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "gwflow/gwflow_daily.h"
#include "hru/hru_module.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "management/water_allocation.h"
#include "objects/aqu_cha_module.h"
#include "objects/ru_module.h"
#include "plant/sed_nutrient_loss.h"
#include "platform/numeric_routines.h"
#include "water_bodies/ch_pesticide_module.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/channel_subdaily_routing.h"
#include "water_bodies/channel_water_quality.h"

using namespace vk_channel_module;
using hydrograph_module::HYDROGRAPH;

void channel_copy_list(plat::Array1<float>& to, const plat::Array1<float>& from) {
  if (!from.allocated() || from.ubound() < from.lbound()) return;
  if (!(to.allocated() && to.lbound() == from.lbound() && to.ubound() == from.ubound()))
    to.allocate(from.lbound(), from.ubound(), 0.0f);
  for (int k = from.lbound(); k <= from.ubound(); ++k) to(k) = from(k);
}

void channel_take_inflow(CHANNEL_DAY& day, int iob, objects_module::SPATIAL_OBJECT& ob, bool cs) {
  day.ht_in = ob.hin;
  if (ob.wallo_rtn_in.flo > 1.e-6f) {
    day.ht_in = hydrograph_module::hyd_add(day.ht_in, ob.wallo_rtn_in);
    ob.wallo_rtn_in = hydrograph_module::hyd_zero;
  }
  // The constituent work records serve every channel in turn: each channel's day starts from its
  // own inflow, with no pesticide outflow or process terms yet, so that a channel without
  // constituent inflow, or whose pesticide step does not run, passes on nothing another channel
  // or day left there.
  if (cs) {
    constituent_mass_module::cs_mass_set_scaled(day.cs_in_work, 1.0f, objects_module::object_constituents(iob).hin_cs(1));
  } else {
    constituent_mass_module::cs_mass_clear(day.cs_in_work);
  }
  for (float& m : day.cs_out_work.pest) m = 0.0f;
  for (auto& t : day.ch_pest_wrk.pest) t = ch_pesticide_module::CH_PESTICIDE_PROCESSES{};
}

void channel_aquifer_share(CHANNEL_DAY& day, const objects_module::SPATIAL_OBJECT& ob, ZEVEVIV_CHANNEL_DYNAMIC& ch,
                           bool cs) {
  // The aquifer entries of the day's records hold only today's share.
  ch_morph_d(day.ich)(MF_GEO_BF) = 0.0f;
  ch_morph_d(day.ich)(MF_AQU_IN_MM) = 0.0f;
  for (auto* list : {&ch_salt_d(day.ich), &ch_cs_d(day.ich)}) {
    for (int k = 1; k <= list->ubound(); ++k) (*list)(k)(SF_GW) = 0.0f;
  }
  auto& links = aqu_cha_module::aq_ch;
  if (ch.aqu_link <= 0 || !links.in_bounds(ch.aqu_link)) return;
  auto& link = links(ch.aqu_link);
  if (!link.chan_order.in_bounds(ch.aqu_link_ch)) return;
  float& share = link.chan_order(ch.aqu_link_ch).share;
  if (share <= 0.0f) return;
  const float q = link.hd.flo;
  VK_MORPH_RECORD& m = ch_morph_d(day.ich);
  m(MF_GEO_BF) = share * q / 86400.0f;
  m(MF_AQU_IN_MM) = ob.area_ha > 0.0f ? share * q / (10.0f * ob.area_ha) : 0.0f;
  hydrograph_module::hyd_add_scaled(day.ht_in, share, link.hd);
  if (cs) channel_cs_aquifer_share(day, ch.aqu_link, share);
  share = 0.0f;
}

void channel_sed_class_routing(const CHANNEL_DAY& day, int iob, float c, float ttime) {
  const objects_module::AUX_VALUES& in = objects_module::aux_in_of(iob);
  objects_module::AUX_VALUES& out = objects_module::aux_out_of(iob);
  for (int k = 1; k <= 7; ++k) {
    float& stor = ch_sed_cls(k, day.ich);
    if (ttime > 24.0f) {
      out(k) = c * stor;
      stor = (1.0f - c) * stor + in(k);
    } else {
      out(k) = c * in(k) + stor;
      stor = (1.0f - c) * in(k);
    }
    ch_sed_cls_out(day.ich, k) = out(k) / 86400.0f;
  }
  ch_sed_cls_out(day.ich, 8) = 0.0f;
}

void channel_groundwater_oxygen(const CHANNEL_DAY& day, float flo_before, float dox_before) {
  // The gwflow exchanges move water, heat and nutrients but no oxygen, which left the groundwater
  // that feeds a channel without any: the net gain carries oxygen at saturation for the channel's
  // water temperature on the day's air temperature, as all groundwater does, and a net loss takes
  // the store's oxygen in proportion with its water.
  HYDROGRAPH& st = ch_stor(day.ich);
  const float gained = st.flo - flo_before;
  if (gained > 0.0f) {
    const auto& stations = climate_module::wst;
    const float tave = stations.in_bounds(day.iwst_ch) ? stations(day.iwst_ch).weather.tave : 0.0f;
    st.dox = dox_before + channel_wq::groundwater_inflow_oxygen(tave, gained);
  } else if (flo_before > 0.0f) {
    st.dox = dox_before * std::max(0.0f, st.flo) / flo_before;
  }
}

void channel_gwflow_exchanges(const CHANNEL_DAY& day) {
  const HYDROGRAPH& st = ch_stor(day.ich);
  const float before = st.flo;
  const float dox_before = st.dox;
  gwflow_chancell_flux(day.ich);
  gwflow_canal_conc(day.ich);
  gwflow_tile_to_channel(day.ich);
  gwflow_satexcess_to_channel(day.ich);
  channel_groundwater_oxygen(day, before, dox_before);
}

void channel_flow_control_and_allocation(CHANNEL_DAY& day, int iob, const ZEVEVIV_CHANNEL_DYNAMIC& ch) {
  const auto& link = decision_table_module::ob_flo_con;
  if (link.in_bounds(iob) && link(iob) > 0 && decision_table_module::flo_con_dtbls.in_bounds(link(iob))) {
    int k = link(iob);
    decision_table_module::current_dtbl = &decision_table_module::flo_con_dtbls(k);
    int ch_no = day.ich;
    int ob_no = iob;
    dtbl_conditions(ch_no, k);
    dtbl_actions(ch_no, ob_no, k, &day.ht_out.flo);
  }
  if (ch.wallo_no > 0) wallo_channel_step(day.ich, day.ht_out);
}

void channel_outflow_constituents(const CHANNEL_DAY& day, int iob) {
  const auto& cat = constituent_mass_module::constituent_catalog;
  auto& out_cs = objects_module::object_constituents(iob).hd_cs(1);
  if (cat.pest_list.num > 0) channel_copy_list(out_cs.pest, day.cs_out_work.pest);
  if (cat.salt_list.num > 0) channel_copy_list(out_cs.salt, day.cs_out_work.salt);
  if (cat.cs_list.num > 0) channel_copy_list(out_cs.cs, day.cs_out_work.cs);
}

float channel_settle_share(HYDROGRAPH& h, float share) {
  share = std::clamp(share, 0.0f, 1.0f);
  const float settled = h.sed * share;
  h.sed -= settled;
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
  const std::pair<float*, float> classes[] = {{&h.san, v.san}, {&h.sil, v.sil}, {&h.cla, v.cla},
                                              {&h.sag, v.sag}, {&h.lag, v.lag}, {&h.grv, v.grv}};
  for (const auto& [mass, velocity] : classes) {
    if (!(*mass > 0.0f)) continue;
    const float settled = *mass * share(velocity);
    classed += *mass;
    classed_settled += settled;
    *mass -= settled;
  }
  // Sediment without a class is what a day's flow left suspended, the fines: it settles as clay.
  const float unclassed = std::max(0.0f, h.sed - classed);
  const float of_sed = classed >= h.sed ? classed_settled / classed
                                        : (classed_settled + unclassed * share(v.cla)) / h.sed;
  const float f = std::clamp(of_sed, 0.0f, 1.0f);
  // What settles is that share of the sediment above the washload concentration, as in
  // a standing water body, c -> c_eq + (c - c_eq) (1 - f); settling all of it as 2 um clay left
  // the low flow of shallow reaches without sediment or bound phosphorus.
  const float excess = h.sed - channel_washload_mg_l * std::max(0.0f, h.flo) / 1.0e6f;
  if (!(excess > 0.0f)) return 0.0f;
  const float settled = f * excess;
  const float of_all = settled / h.sed;
  h.sed -= settled;
  h.orgn -= h.orgn * of_all;
  h.sedp -= h.sedp * of_all;
  return settled;
}

void channel_bank_soil(vk_channel_module::ZEVEVIV_CHANNEL_DYNAMIC& ch) {
  if (ch.bank_p >= 0.0f) return;  // found once
  using namespace objects_module;
  double area = 0.0, p = 0.0, n = 0.0, up_p = 0.0, up_n = 0.0;
  int ups = 0;
  const auto add_hru = [&](int h) {
    if (h < 1 || !hru_module::hru.in_bounds(h)) return;
    const double a = std::max(0.0f, hru_module::hru(h).area_ha);
    float hp = 0.0f, hn = 0.0f;
    soil_surface_nutrient_content(h, hp, hn);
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
      } else if (so.itype == OBJ_CHANDEG && vk_channel_module::vk_ch.in_bounds(so.num) &&
                 vk_channel_module::vk_ch(so.num).bank_p >= 0.0f) {
        ++ups;
        up_p += vk_channel_module::vk_ch(so.num).bank_p;
        up_n += vk_channel_module::vk_ch(so.num).bank_orgn;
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
  // What the deposit lacks, the clay of the bed's own material gives, with the phosphorus and
  // organic N of the soil the bed is made of: a run starts with bare beds, and the clear water of
  // its first weeks carried neither sediment nor phosphorus over a bed of 20 to 30 % clay. A bed
  // without clay gives none.
  const float from_bed = wanted - taken;
  if (!(from_bed > 0.0f) || !(ch.ch_clay > 0.0f)) return taken;
  channel_bank_soil(ch);
  h.sed += from_bed;
  h.sedp += from_bed * std::max(0.0f, ch.bank_p);
  h.orgn += from_bed * std::max(0.0f, ch.bank_orgn);
  return taken + from_bed;
}

float channel_store_settling(const CHANNEL_DAY& day, ZEVEVIV_CHANNEL_DYNAMIC& ch, bool flood_plain) {
  HYDROGRAPH& st = ch_stor(day.ich);
  const HYDROGRAPH before = st;
  float settled = 0.0f;
  if (ch.stor_flo_left > 0.0f && st.flo < ch.stor_flo_left)
    settled = channel_settle_share(st, 1.0f - std::max(0.0f, st.flo) / ch.stor_flo_left);
  // The water the reach kept stood in it since its last day, and what is suspended
  // settles through the depth of that water; the plain form settled nothing there, so that the
  // reach handed its storm sediment on for weeks at the storm's concentration while its flow fell.
  HYDROGRAPH* plain = flood_plain && fp_stor.in_bounds(day.ich) ? &fp_stor(day.ich) : nullptr;
  const float kept = std::max(0.0f, st.flo) + (plain ? std::max(0.0f, plain->flo) : 0.0f);
  const float depth = kept > 0.0f ? rating_point_by_volume(day.ich, kept).dep : 0.0f;
  settled += channel_standing_settling(st, depth);
  // What the reach's own water settled lies on its bed with its organic N and phosphorus (what
  // the flood plain's water settles lies on the flood plain).
  channel_bed_receives(ch, before, st);
  if (plain) settled += channel_standing_settling(*plain, depth);
  // The kept water takes up from its bed's fines what it lacks of the washload
  // concentration, so that clear groundwater in a reach with a silty bed carries what such a
  // stream carries at low flow; the day's deposition is net of it.
  return settled - channel_bed_washload(st, ch);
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
    const auto section = channel_subdaily_routing::flow_section(t.point(1), t.point(2), p, q);
    depth = section.depth;
    const float v = manning_flow(1.0f, section.radius, ch.chn, ch.chs);
    hours = v > 0.0f ? ch.chl / (3.6f * v) : 24.0f;
  }
  const HYDROGRAPH before = out;
  const float settled = channel_standing_settling(out, depth, std::clamp(hours / 24.0f, 0.0f, 1.0f));
  channel_bed_receives(ch, before, out);
  return settled;
}

namespace {

// The section of the current channel's water at flow flo (m3/s) from the rating table. Below the
// table's lowest point the lookup scales every field with the flow, the widths too, but the
// shallow water still covers the channel's bottom: its top width and wetted perimeter lie on the
// in-bank lines through the lowest point and bankfull at the table's depth (in a trapezoid both
// are linear in depth), which meet the bottom width at depth 0.
VK_RATING_POINT channel_section_at_flow(int ich, float flo) {
  const VK_RATING_TABLE& t = rating_tables(ich);
  const VK_RATING_POINT& p1 = t.point(1);
  const VK_RATING_POINT& p2 = t.point(2);
  VK_RATING_POINT p = rating_point_by_flow(ich, flo);
  if (flo < p1.flo && p2.dep > p1.dep) {
    p.top_wid = p1.top_wid + (p2.top_wid - p1.top_wid) * (p.dep - p1.dep) / (p2.dep - p1.dep);
    p.wet_perim = p1.wet_perim + (p2.wet_perim - p1.wet_perim) * (p.dep - p1.dep) / (p2.dep - p1.dep);
  }
  return p;
}

}  // namespace

float channel_water_surface(const CHANNEL_DAY& day, float flo) {
  if (!(flo > 0.0f)) return 0.0f;
  return std::max(0.0f, channel_section_at_flow(day.ich, flo).top_wid) * vk_ch(day.ich).chl * 1000.0f;
}

float channel_wetted_bed(const CHANNEL_DAY& day, float flo) {
  if (!(flo > 0.0f)) return 0.0f;
  return std::max(0.0f, channel_section_at_flow(day.ich, flo).wet_perim) * vk_ch(day.ich).chl * 1000.0f;
}

void channel_store_left(const CHANNEL_DAY& day, ZEVEVIV_CHANNEL_DYNAMIC& ch) { ch.stor_flo_left = ch_stor(day.ich).flo; }

void channel_deposit_bound(HYDROGRAPH& out, float dep_t, float sed_in) {
  if (!(dep_t > 0.0f && sed_in > 0.0f)) return;
  const float share = std::min(1.0f, dep_t / sed_in);
  out.orgn -= out.orgn * share;
  out.sedp -= out.sedp * share;
}

float channel_loss_settling(HYDROGRAPH& h, float before, float after) {
  if (!(before > 1.e-6f) || after / before >= 1.0f) return 0.0f;
  return channel_settle_share(h, 1.0f - after / before);
}
