// The daily step of an aquifer object: the day's inflow becomes recharge, the stored water gives
// baseflow (outflow hydrograph 1), deep seepage (outflow hydrograph 2) and revap, and nitrate,
// mineral phosphorus, salt ions, other constituents and pesticides leave with the water.
// Water is held in mm over the aquifer's area; a depth d mm over A ha is 10 d A m^3.
#include <algorithm>
#include <cmath>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/cs_reactions.h"
#include "constituents/salt_chem.h"
#include "control/time_module.h"
#include "input/channel_db.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "objects/aqu_cha_module.h"
#include "objects/hydrograph.h"
#include "objects/objects_module.h"
#include "platform/fchar.h"
#include "water_bodies/aquifer_cs_sorption.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/channel_water_quality.h"
#include "water_bodies/water_body_daily.h"

using namespace aquifer_module;
using constituent_mass_module::CONSTITUENT_MASS;
using hydrograph_module::HYDROGRAPH;

namespace {

// The water of the day (mm): the water table from the water held, baseflow, deep seepage and
// revap in that order, each cut to the water left, and the storage that remains. Outflows are
// never negative, so a storage deficit (a water table below the bottom) is only refilled.
void water_balance(const db_module::AQUIFER_PARAMETERS& prm, float bf_recess, float pet, AQUIFER_BALANCE& d) {
  float w = d.stor + d.rchrg;
  // Depth to the water table from the water in the pore space; an aquifer without pore space
  // is full as soon as it holds any water.
  if (prm.sp_yld > 0.f) {
    d.dep_wt = std::max(0.f, prm.dep_bot - w / (1000.f * prm.sp_yld));
  } else {
    d.dep_wt = w > 0.f ? 0.f : prm.dep_bot;
  }

  // Yesterday's baseflow recedes towards today's recharge while the water table lies within
  // flo_min of the surface; a deeper water table gives none, and the recession restarts from 0.
  if (prm.flo_min >= d.dep_wt) {
    const float q = std::max(0.f, d.flo * bf_recess + (1.f - bf_recess) * d.rchrg);
    d.flo = std::max(0.f, std::min(w, q));
    w -= d.flo;
  } else {
    d.flo = 0.f;
  }

  d.seep = std::max(0.f, std::min(d.rchrg * prm.deep_seep, w));
  w -= d.seep;

  if (d.dep_wt < prm.revap_min) {
    d.revap = std::max(0.f, std::min(pet * prm.revap_co, w));
    w -= d.revap;
  } else {
    d.revap = 0.f;
  }
  d.stor = w;
}

// Nitrate of the day (kg/ha): recharge joins the store, baseflow carries its share at the
// concentration of the water left, the rest decays and seepage takes its share of what survives.
// Outflows that emptied the aquifer leave no water to hold nitrate: they take all of it,
// baseflow first.
void nitrate(float area, float no3_in_kg, float no3_keep, AQUIFER_BALANCE& d, HYDROGRAPH& bf, HYDROGRAPH& sp) {
  d.no3_rchg = area > 0.f ? no3_in_kg / area : 0.f;
  const float total = d.no3_st + d.no3_rchg;
  const bool emptied = d.stor <= 1.0e-6f;
  const float c = emptied ? 0.f : total / d.stor;  // kg/ha per mm
  if (emptied) {
    bf.no3 = d.flo > 0.f ? area * std::max(total, 0.f) : 0.f;
  } else {
    bf.no3 = std::min(d.flo * area * c, area * total);
  }
  d.no3_lat = area > 0.f ? bf.no3 / area : 0.f;
  const float left = total - d.no3_lat;
  const float kept = left * no3_keep;
  d.no3_loss = left - kept;
  if (emptied) {
    d.no3_seep = d.seep > 0.f ? std::max(kept, 0.f) : 0.f;
  } else {
    d.no3_seep = std::min(c * d.seep, kept);
  }
  d.no3_st = kept - d.no3_seep;
  sp.no3 = d.no3_seep * area;
}

// Dissolved masses of one constituent group (kg) after the day's recharge, baseflow and seepage
// leave at the concentration of the water that remains (volumes in m^3); outflows that emptied
// the aquifer take all of it, baseflow first. Fills per constituent the day's balance and the
// outflow masses; `to_channels` (may be null) receives the baseflow masses for the linked
// channels.
template <class BalanceList>
void dissolved_transport(int n, float vol, float vol_bf, float vol_sp, const plat::Array1<float>& in,
                         plat::Array1<float>& mass, plat::Array1<float>& conc, BalanceList& bal,
                         plat::Array1<float>& out_bf, plat::Array1<float>& out_sp, plat::Array1<float>* to_channels) {
  for (int k = 1; k <= n; ++k) {
    float m = mass(k) + in(k);
    float gw = 0.f, seep = 0.f;
    if (vol > 0.f) {
      const float c = 1000.f * m / vol;  // mg/L
      gw = std::min(m, vol_bf * c / 1000.f);
      seep = std::min(m - gw, vol_sp * c / 1000.f);
    } else {
      gw = vol_bf > 0.f ? std::max(m, 0.f) : 0.f;
      seep = vol_sp > 0.f ? std::max(m - gw, 0.f) : 0.f;
    }
    m = m - gw - seep;
    mass(k) = m;
    conc(k) = vol > 0.f ? 1000.f * m / vol : 0.f;
    auto& b = bal(k);
    b.rchg = in(k);
    b.gw = gw;
    b.seep = seep;
    b.mass = m;
    b.conc = conc(k);
    out_bf(k) = gw;
    out_sp(k) = seep;
    if (to_channels) (*to_channels)(k) = gw;
  }
}

// Shares of the day's baseflow among an aquifer's linked channels, in their order. Baseflow
// reaches further up the order the larger it is against bf_max: the first entry whose channels
// after it are shorter than flo x total length / bf_max and every entry after it share it by
// length; the last entry always qualifies. Without a positive bf_max every channel takes a share
// as soon as there is baseflow. Shares of the qualifying entries sum to 1; entries without
// length share equally.
void channel_shares(aqu_cha_module::AQU_CHA_LINK& link, float flo, float bf_max) {
  const int n = std::min(link.chan_tot, link.chan_order.ubound());
  if (n < 1) return;
  auto& order = link.chan_order;
  int first = n;
  if (bf_max <= 0.f) {
    if (flo > 0.f) first = 1;
  } else {
    const float x = flo * link.chan_length_tot / bf_max;
    for (int k = 1; k < n; ++k) {
      if (x >= order(k).length_after) {
        first = k;
        break;
      }
    }
  }
  float total = 0.f;
  for (int k = first; k <= n; ++k) total += order(k).length;
  const float equal = 1.f / static_cast<float>(n - first + 1);
  for (int k = 1; k <= n; ++k) {
    auto& e = order(k);
    if (k < first) {
      e.share = 0.f;
    } else {
      e.share = total > 0.f ? e.length / total : equal;
    }
  }
}

// Pesticides of the day: each decays at its soil rate (its metabolites gain the decayed mass
// scaled by molecular weight), then leaves with baseflow and seepage, held back by sorption on
// the aquifer material and capped by its solubility.
void pesticides(int i, const db_module::AQUIFER_PARAMETERS& prm, const AQUIFER_BALANCE& d, const CONSTITUENT_MASS& in,
                CONSTITUENT_MASS& out_bf, CONSTITUENT_MASS& out_sp) {
  const auto& cat = constituent_mass_module::constituent_catalog;
  const int npest = cat.pest_list.num;
  auto& pest = cs_aqu(i).pest;
  auto& bal = aqu_pest_d(i);
  const auto& pestdb = db_module::pestdb;
  const auto& pestcp = db_module::pestcp;
  const db_module::PESTICIDE_RECORD no_record{};
  auto record = [&](int p) -> const db_module::PESTICIDE_RECORD& {
    const int r = cat.pest_list.db_index(p);
    return pestdb.in_bounds(r) ? pestdb(r) : no_record;
  };

  for (int p = 1; p <= npest; ++p) bal(p).metab = 0.f;
  const float q = d.flo + d.seep;
  for (int p = 1; p <= npest; ++p) {
    const float start = pest(p);
    // A metabolite after its parent in the list already holds what the parent formed today; its
    // record books that as formed, so its starting store is the day's start without it.
    const float formed_earlier = bal(p).metab;
    const float inflow = in.pest(p);
    float o = start + inflow;
    float react = 0.f;
    if (o > 1.0e-12f) {
      // The part that survives the day; a pesticide without a decay record keeps none.
      const int r = cat.pest_list.db_index(p);
      const bool known = pestcp.in_bounds(r);
      const float ss = known ? pestcp(r).soil : 0.f;
      react = (1.f - ss) * o;
      o = o * ss;
      const float mw = record(p).mol_wt;
      const int nmetab = known ? std::min(pestcp(r).num_metab, pestcp(r).metab.ubound()) : 0;
      for (int m = 1; m <= nmetab; ++m) {
        const auto& metab = pestcp(r).metab(m);
        // A metabolite that is not simulated gains nothing; without both molecular weights the
        // decayed mass passes on unscaled.
        if (metab.num < 1 || metab.num > npest) continue;
        const float mw_m = record(metab.num).mol_wt;
        const float ratio = mw > 0.f && mw_m > 0.f ? mw_m / mw : 1.f;
        const float formed = metab.frac * react * ratio;
        pest(metab.num) += formed;
        bal(metab.num).metab += formed;
      }
    }

    out_bf.pest(p) = 0.f;
    out_sp.pest(p) = 0.f;
    if (o >= 1.0e-12f && q > 0.f) {
      const auto& rec = record(p);
      const float retard = (prm.sp_yld + 2.f * rec.koc * prm.cbn_init / 100.f) * 1000.f * prm.flo_dist + 1.0e-6f;
      const float rel = std::exp(-q / retard);
      const float out = std::min(o, q * std::min(rec.solub / 100.f, (1.f - rel) * o / q));
      out_bf.pest(p) = d.flo * out / q;
      out_sp.pest(p) = d.seep * out / q;
      o = o - out;
    }

    pest(p) = o;
    auto& b = bal(p);
    b.tot_in = inflow;
    b.sol_flo = out_bf.pest(p);
    b.sor_flo = 0.f;
    b.sol_perc = out_sp.pest(p);
    b.react = react;
    b.stor_init = start - formed_earlier;
    b.stor_ave = o;
    b.stor_final = o;
  }
  // The day's end stores, with what decay formed into pesticides earlier in the list after
  // their turn.
  for (int p = 1; p <= npest; ++p) bal(p).stor_ave = bal(p).stor_final = pest(p);
}

// True when a three-character code holds the three letters of `word`.
bool is_code(const plat::Chr<3>& code, const char (&word)[4]) {
  return code.c[0] == word[0] && code.c[1] == word[1] && code.c[2] == word[2];
}

// Baseflow by destination (mm): the total links to channels, reservoirs and other aquifers.
void baseflow_destinations(const objects_module::SPATIAL_OBJECT& ob, AQUIFER_BALANCE& d) {
  d.flo_cha = 0.f;
  d.flo_res = 0.f;
  d.flo_ls = 0.f;
  for (int j = 1; j <= ob.src_tot; ++j) {
    if (!is_code(ob.htyp_out(j), "tot")) continue;
    const auto& to = ob.obtyp_out(j);
    const float f = d.flo * ob.frac_out(j);
    if (is_code(to, "cha") || is_code(to, "vkc")) {
      d.flo_cha += f;
    } else if (is_code(to, "res")) {
      d.flo_res += f;
    } else if (is_code(to, "aqu")) {
      d.flo_ls += f;
    }
  }
}

}  // namespace

void aquifer_daily(int iob) {
  using namespace objects_module;
  SPATIAL_OBJECT& ob = spatial_object(iob);
  const int i = ob.num;
  // An aquifer whose arrays were never set up keeps the outflows it has.
  if (!aqu_d.in_bounds(i)) return;

  const auto& cat = constituent_mass_module::constituent_catalog;
  const db_module::AQUIFER_PARAMETERS& prm = aqu_prm(i);
  AQUIFER_FACTORS& fct = aqu_fct(i);
  AQUIFER_BALANCE& d = aqu_d(i);
  const float area = ob.area_ha;
  const bool cs = carries_cs(iob);

  climate_module::iwst = ob.wst;
  const auto& stations = climate_module::wst;
  const float pet = stations.in_bounds(ob.wst) ? stations(ob.wst).weather.pet : 0.f;

  HYDROGRAPH& bf = ob.hd(1);
  HYDROGRAPH& sp = ob.hd(2);
  bf = hydrograph_module::hyd_zero;
  sp = hydrograph_module::hyd_zero;
  // Outflow constituent masses: the pesticide, salt and other-constituent masses are all
  // written below; pathogens and heavy metals never leave an aquifer.
  OBJECT_CONSTITUENTS* oc = cs ? &object_constituents(iob) : nullptr;
  if (oc && (cat.path_list.num > 0 || cat.hmet_list.num > 0)) {
    for (int h = 1; h <= 2; ++h) {
      for (float& m : oc->hd_cs(h).path) m = 0.f;
      for (float& m : oc->hd_cs(h).hmet) m = 0.f;
    }
  }

  // Recharge (mm) and the chemistry of the water stored yesterday.
  d.rchrg = area > 0.f ? ob.hin.flo / (10.f * area) : 0.f;
  if (cat.salt_list.num > 0) aqu_salt_chem(iob);
  if (cat.cs_list.num > 0) {
    aqu_cs_reactions(iob);
    aqu_cs_sorption(iob);
  }

  water_balance(prm, fct.bf_recess, pet, d);
  fct.rchrg = d.rchrg;
  bf.flo = 10.f * d.flo * area;
  sp.flo = 10.f * d.seep * area;

  nitrate(area, ob.hin.no3, fct.no3_keep, d, bf, sp);
  fct.no3_rchg = d.no3_rchg;

  // Salt ions and other constituents leave at the concentration of the water left (m^3).
  const bool links = database_counts_module::database_counts.aqu_cha_link_count > 0 && i >= 1 &&
                     aqu_cha_module::aq_ch.in_bounds(i);
  auto* link_cs = links && aqu_cha_module::aqu_cha_cs.in_bounds(i) ? &aqu_cha_module::aqu_cha_cs(i) : nullptr;
  if (oc) {
    const float vol = d.stor / 1000.f * 10000.f * area;
    const float vol_bf = d.flo / 1000.f * 10000.f * area;
    const float vol_sp = d.seep / 1000.f * 10000.f * area;
    const CONSTITUENT_MASS& in = oc->hin_cs(1);
    AQU_CONSTITUENTS& c = cs_aqu(i);
    if (cat.salt_list.num > 0) {
      dissolved_transport(cat.salt_list.num, vol, vol_bf, vol_sp, in.salt, c.salt, c.salt_conc, aqu_salt_d(i),
                          oc->hd_cs(1).salt, oc->hd_cs(2).salt, link_cs ? &link_cs->salt : nullptr);
    }
    if (cat.cs_list.num > 0) {
      dissolved_transport(cat.cs_list.num, vol, vol_bf, vol_sp, in.cs, c.cs, c.cs_conc, aqu_cs_d(i),
                          oc->hd_cs(1).cs, oc->hd_cs(2).cs, link_cs ? &link_cs->cs : nullptr);
    }
  }

  // Mineral phosphorus leaves at the groundwater's concentration (mg/L) with the baseflow.
  // It leaves in the baseflow volume, in place of the recharge volume, which sent P out on days
  // of recharge without baseflow and none with baseflow on days without recharge.
  bf.solp = prm.minp_init * bf.flo / 1000.f;
  d.minp = area > 0.f ? bf.solp / area : 0.f;
  // The record's temperature is the water's as it leaves the aquifer; its oxygen is what that
  // water holds in the channel it joins (outputs guide); no process reads the one for the other.
  bf.temp = db_module::w_temp.temp_gw;
  // Baseflow carries dissolved oxygen (kg), in place of none, which left every channel fed by an
  // aquifer without oxygen: at saturation for the water temperature of the channel it enters on
  // the day's air temperature, as all groundwater does, not for the fixed groundwater
  // temperature, whose winter saturation put summer inflow far above saturation.
  const float tave = stations.in_bounds(ob.wst) ? stations(ob.wst).weather.tave : 0.f;
  bf.dox = channel_wq::groundwater_inflow_oxygen(tave, bf.flo);

  if (links) {
    auto& link = aqu_cha_module::aq_ch(i);
    channel_shares(link, d.flo, prm.bf_max);
    link.hd = bf;
  }

  if (oc && cat.pest_list.num > 0) pesticides(i, prm, d, oc->hin_cs(1), oc->hd_cs(1), oc->hd_cs(2));

  baseflow_destinations(ob, d);

  // Running sums for the outputs, and the baseflow spread evenly over the day's steps.
  ob.hd_in_sum = hydrograph_module::hyd_add(ob.hd_in_sum, ob.hin);
  ob.hd_out_sum = hydrograph_module::hyd_add(hydrograph_module::hyd_add(ob.hd_out_sum, bf), sp);
  const int steps = time_module::sim_time.step > 0 ? time_module::sim_time.step : 1;
  if (ob.hd_sub.allocated()) {
    const HYDROGRAPH per_step = hydrograph_module::hyd_div_const(bf, static_cast<float>(steps));
    for (int s = 1; s <= steps && s <= ob.hd_sub.ubound(2); ++s) ob.hd_sub(1, s) = per_step;
  }
}
