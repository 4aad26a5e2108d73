#include "water_bodies/channel_day_shared.h"

#include <algorithm>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "gwflow/gwflow_daily.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "management/water_allocation.h"
#include "objects/aqu_cha_module.h"
#include "input/basin_module.h"
#include "water_bodies/ch_pesticide_module.h"
#include "water_bodies/channel_bed_settling.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/channel_rating.h"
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
  // The size classes of the reach's water hold at most its sediment: an inflow whose classes hold
  // more (a reservoir's release, whose classes settle apart from its sediment) brings them scaled
  // down to its sediment, so that the reach's classes and sediment move together.
  HYDROGRAPH& in = day.ht_in;
  const float classed = in.san + in.sil + in.cla + in.sag + in.lag + in.grv;
  if (classed > std::max(0.0f, in.sed)) {
    const float f = std::max(0.0f, in.sed) / classed;
    for (float* mass : {&in.san, &in.sil, &in.cla, &in.sag, &in.lag, &in.grv}) *mass *= f;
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
  for (auto* moved : {&day.salt_in_stored, &day.cs_in_stored})
    if (moved->allocated()) moved->fill(0.0f);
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

std::span<float, 7> channel_sed_class_store(int ich) {
  PLAT_CHECK_BOUND("size classes of a reach", 7, ch_sed_cls.lbound(1), ch_sed_cls.ubound(1));
  return std::span<float, 7>(&ch_sed_cls(1, ich), 7);
}

void channel_sed_class_routing(std::span<float, 7> stor, const objects_module::AUX_VALUES& in,
                               objects_module::AUX_VALUES& out, plat::Array2<float>& rates, int row, float c,
                               float ttime) {
  for (int k = 1; k <= 7; ++k) {
    float& held = stor[static_cast<std::size_t>(k - 1)];
    if (ttime > 24.0f) {
      out(k) = c * held;
      held = (1.0f - c) * held + in(k);
    } else {
      out(k) = c * in(k) + held;
      held = (1.0f - c) * in(k);
    }
    rates(row, k) = out(k) / 86400.0f;
  }
  rates(row, 8) = 0.0f;
}

void channel_groundwater_oxygen(HYDROGRAPH& st, int iwst, float flo_before, float dox_before) {
  // The gwflow exchanges move water, heat and nutrients but no oxygen: the net gain carries oxygen
  // at saturation for the channel's water temperature on the day's air temperature, as all
  // groundwater does, and a net loss takes the store's oxygen in proportion with its water.
  const float gained = st.flo - flo_before;
  if (gained > 0.0f) {
    const auto& stations = climate_module::wst;
    const float tave = stations.in_bounds(iwst) ? stations(iwst).weather.tave : 0.0f;
    st.dox = dox_before + channel_wq::groundwater_inflow_oxygen(tave, gained);
  } else if (flo_before > 0.0f) {
    st.dox = dox_before * std::max(0.0f, st.flo) / flo_before;
  }
}

float channel_keep_for_aquifer(HYDROGRAPH& out, HYDROGRAPH& store, float claim) {
  const float lack = claim - std::max(0.0f, store.flo);
  if (!(lack > 0.0f) || !(out.flo > 0.0f)) return 0.0f;
  const float kept = std::min(lack, out.flo);
  // Less than the driest store the reach keeps is left to flow: the dry reach's rule holds.
  if (kept < channel_dry_volume) return 0.0f;
  if (!(kept < out.flo)) {
    store = hydrograph_module::hyd_add(store, out);
    out = hydrograph_module::hyd_mult_const(0.0f, out);
    return 1.0f;
  }
  const float f = kept / out.flo;
  const HYDROGRAPH part = hydrograph_module::hyd_mult_const(f, out);
  store = hydrograph_module::hyd_add(store, part);
  out = hydrograph_module::hyd_subtract(out, part);
  return f;
}

float channel_aquifer_claim(int ich) { return ch_aqu_claim.in_bounds(ich) ? ch_aqu_claim(ich) : 0.0f; }

namespace {

// Moves share f of the inflow list `in` (kg) into the store's list, booking it in `moved`.
void inflow_list_to_store(plat::Array1<float>& in, plat::Array1<float>& stored, plat::Array1<float>& moved, float f) {
  if (!in.allocated() || in.ubound() < 1) return;
  const int n = in.ubound();
  if (!(stored.allocated() && stored.ubound() == n)) {
    plat::Array1<float> kept;
    kept.allocate(1, n, 0.0f);
    if (stored.allocated())
      for (int k = 1; k <= std::min(n, stored.ubound()); ++k) kept(k) = stored(k);
    stored = kept;
  }
  if (!(moved.allocated() && moved.ubound() == n)) moved.allocate(1, n, 0.0f);
  for (int k = 1; k <= n; ++k) {
    const float m = f * in(k);
    in(k) -= m;
    stored(k) += m;
    moved(k) += m;
  }
}

}  // namespace

float channel_inflow_to_store(CHANNEL_DAY& day, float want) {
  HYDROGRAPH& st = ch_stor(day.ich);
  HYDROGRAPH& in = day.ht_in;
  const float lack = want - std::max(0.0f, st.flo);
  if (!(lack > 0.0f) || !(in.flo > 0.0f)) return 0.0f;
  const float before = in.flo;
  const float moved = std::min(lack, in.flo);
  const float f = moved < in.flo ? moved / in.flo : 1.0f;
  // What the cells take with the water: nitrate, soluble P and the salt ions and other
  // constituents; the oxygen keeps its concentration.
  for (auto field : {&HYDROGRAPH::no3, &HYDROGRAPH::solp, &HYDROGRAPH::dox}) {
    const float m = f < 1.0f ? f * (in.*field) : in.*field;
    st.*field += m;
    in.*field -= m;
  }
  // The moved water brings its temperature: the store's water mixes with it.
  const float held = std::max(0.0f, st.flo);
  st.temp = held > 0.0f ? (st.temp * held + in.temp * moved) / (held + moved) : in.temp;
  st.flo += moved;
  in.flo = f < 1.0f ? in.flo - moved : 0.0f;
  auto& w = ch_water(day.ich);
  inflow_list_to_store(day.cs_in_work.salt, w.salt, day.salt_in_stored, f);
  inflow_list_to_store(day.cs_in_work.cs, w.cs, day.cs_in_stored, f);
  // The sediment and algae that the water given to the cells carried settle on the bed, as those
  // of water the bed and the air take, rather than stay suspended in the inflow left.
  return channel_loss_settling(in, vk_ch(day.ich), before, in.flo);
}

namespace {

// The gwflow exchanges of channel ich's store `st` (its ch_stor): the gaining channel cells, tile
// flow and saturation excess, then the losing channel cells and the canals, in that order; then
// the store's oxygen for the water they moved, on the air of weather station iwst.
void channel_gwflow_exchanges(int ich, int iwst, HYDROGRAPH& st) {
  const float before = st.flo;
  const float dox_before = st.dox;
  // The water the cells give the channel first, then what the losing cells and the canals take:
  // a losing cell takes of the day's water, gains included, whatever the order of the cells.
  // By channel number: gwflow finds the channel's cells and books their moves on its records by it.
  gwflow_chancell_flux(ich, -1);
  gwflow_tile_to_channel(ich);
  gwflow_satexcess_to_channel(ich);
  gwflow_chancell_flux(ich, +1);
  gwflow_canal_conc(ich);
  channel_groundwater_oxygen(st, iwst, before, dox_before);
}

}  // namespace

float channel_groundwater_exchanges(CHANNEL_DAY& day) {
  if (basin_module::basin_codes.gwflow_on != 1) return 0.0f;
  float settled = channel_inflow_to_store(day, gwflow_channel_seepage_demand(day.ich));
  HYDROGRAPH& st = ch_stor(day.ich);
  const float before = st.flo;
  channel_gwflow_exchanges(day.ich, day.iwst_ch, st);
  // The sediment and algae of the water the cells took settle on the bed, rather than stay in
  // the store without their water.
  if (st.flo < before) settled += channel_loss_settling(st, vk_ch(day.ich), before, std::max(0.0f, st.flo));
  return settled;
}

namespace {

// The channel's "flo_con.dtl" table `table` (number k of the flow-control tables) evaluates its
// conditions and takes its actions for channel object iob, whose split reads the outflow of the
// day that runs.
void channel_flow_control(const CHANNEL_DAY& day, int iob, decision_table_module::DECISION_TABLE& table, int k) {
  int ch_no = day.ich;
  int ob_no = iob;
  dtbl_conditions(table, ch_no, k);
  dtbl_actions(table, ch_no, ob_no, k, &day.ht_out.flo);
}

}  // namespace

void channel_flow_control_and_allocation(CHANNEL_DAY& day, int iob, const ZEVEVIV_CHANNEL_DYNAMIC& ch) {
  const auto& link = decision_table_module::ob_flo_con;
  if (link.in_bounds(iob) && link(iob) > 0 && decision_table_module::flo_con_dtbls.in_bounds(link(iob)))
    channel_flow_control(day, iob, decision_table_module::flo_con_dtbls(link(iob)), link(iob));
  if (ch.wallo_no > 0) wallo_channel_step(day.ich, day.ht_out);
}

void channel_outflow_constituents(const CHANNEL_DAY& day, constituent_mass_module::CONSTITUENT_MASS& out_cs) {
  const auto& cat = constituent_mass_module::constituent_catalog;
  if (cat.pest_list.num > 0) channel_copy_list(out_cs.pest, day.cs_out_work.pest);
  if (cat.salt_list.num > 0) channel_copy_list(out_cs.salt, day.cs_out_work.salt);
  if (cat.cs_list.num > 0) channel_copy_list(out_cs.cs, day.cs_out_work.cs);
}

float channel_water_surface(const CHANNEL_DAY& day, float flo) {
  if (!(flo > 0.0f)) return 0.0f;
  return std::max(0.0f, channel_section_at_flow(day.ich, flo).top_wid) * vk_ch(day.ich).chl * 1000.0f;
}

float channel_wetted_bed(const CHANNEL_DAY& day, float flo) {
  if (!(flo > 0.0f)) return 0.0f;
  return std::max(0.0f, channel_section_at_flow(day.ich, flo).wet_perim) * vk_ch(day.ich).chl * 1000.0f;
}

