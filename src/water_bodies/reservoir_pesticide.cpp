#include "water_bodies/reservoir_pesticide.h"

#include <algorithm>

#include "constituents/constituent_mass_module.h"
#include "input/chem_db.h"
#include "input/reservoir_db.h"
#include "water_bodies/reservoir_module.h"

namespace rm = reservoir_module;
namespace db = db_module;
namespace cm = constituent_mass_module;

namespace {

constexpr float tiny_mass = 1.0e-12f;  // kg: less decays no further
constexpr float keep_mass = 1.0e-10f;  // kg: less is not kept in a store

// Adds the metabolites formed from mass `decayed` of pesticide k into `store` (water or bed) and
// their balance field `metab`. A metabolite outside the pesticide list forms nothing; without
// both molecular weights the decayed mass passes on unscaled.
template <class Field>
void form_metabolites(int k, float decayed, plat::Array1<float>& store, rm::RES_PESTICIDE_OUTPUT& bal, Field metab) {
  const auto& cat = cm::constituent_catalog;
  const int npest = cat.pest_list.num;
  const int r = cat.pest_list.db_index(k);
  if (!db::pestcp.in_bounds(r)) return;
  const auto& cp = db::pestcp(r);
  const float mw = db::pestdb.in_bounds(r) ? db::pestdb(r).mol_wt : 0.f;
  const int nmetab = std::min(cp.num_metab, cp.metab.ubound());
  for (int m = 1; m <= nmetab; ++m) {
    const auto& mt = cp.metab(m);
    if (mt.num < 1 || mt.num > npest) continue;
    const int rm_db = cat.pest_list.db_index(mt.num);
    const float mw_m = db::pestdb.in_bounds(rm_db) ? db::pestdb(rm_db).mol_wt : 0.f;
    const float ratio = mw > 0.f && mw_m > 0.f ? mw_m / mw : 1.f;
    const float formed = mt.frac * decayed * ratio;
    bal.pest(mt.num).*metab += formed;
    store(mt.num) += formed;
  }
}

}  // namespace

void res_pest(rm::WATER_BODY_DAY& day, int jres, const cm::CONSTITUENT_MASS& in) {
  const auto& cat = cm::constituent_catalog;
  const int npest = cat.pest_list.num;
  if (npest <= 0 || !rm::res_pest_d.in_bounds(jres)) return;
  auto& bal = rm::res_pest_d(jres);
  for (auto& b : bal.pest) b = rm::RES_PESTICIDE_PROCESSES{};
  auto& out_cs = day.res_outflow_cs;
  for (int k = 1; k <= npest && out_cs.pest.in_bounds(k); ++k) out_cs.pest(k) = 0.f;

  const auto& stor = rm::res_stor(jres);
  const float v = stor.flo;
  auto& water = rm::res_water_cs(jres).pest;
  auto& bed = rm::res_benthic_cs(jres).pest;
  const float q = std::max(day.res_outflow.flo, 0.f);
  if (v <= 1.f) {
    // Next to no water: nothing reacts or settles; the inflow joins the water, and the water's
    // pesticide leaves with any outflow or stays.
    for (int k = 1; k <= npest; ++k) {
      auto& b = bal.pest(k);
      b.tot_in = in.pest.in_bounds(k) ? in.pest(k) : 0.f;
      const float w = water(k) + b.tot_in;
      b.sol_out = q > 0.f ? std::max(w, 0.f) : 0.f;
      water(k) = w - b.sol_out;
      b.water_stor = water(k);
      b.benthic = bed(k);
      if (out_cs.pest.in_bounds(k)) out_cs.pest(k) = b.sol_out;
    }
    return;
  }

  const auto& diff = rm::res_ob(jres).pest_diff;
  const int props = rm::res_ob(jres).props;
  const int sed = rm::res_links.in_bounds(props) ? rm::res_links(props).sed : 0;
  const float oc = db::res_seddb.in_bounds(sed) ? db::res_seddb(sed).sed_carbon : 0.f;
  const float m_sed = std::max(stor.sed, 0.f);  // tons
  const float area = rm::res_wb_d(jres).area;
  // 1 / mean depth (1/m); a water body without surface area exchanges nothing at its surface.
  const float inv_depth = area > 1.0e-6f ? area * 10000.f / v : 0.f;
  // Water net of the sediment it holds (m^3, particles 2.65 t/m^3).
  const float v_water = v - m_sed / 2.65f;

  for (int k = 1; k <= npest; ++k) {
    const int r = cat.pest_list.db_index(k);
    const db::PESTICIDE_RECORD p = db::pestdb.in_bounds(r) ? db::pestdb(r) : db::PESTICIDE_RECORD{};
    const float sw = db::pestcp.in_bounds(r) ? db::pestcp(r).aq : 0.f;
    const float sb = db::pestcp.in_bounds(r) ? db::pestcp(r).ben : 0.f;
    auto& b = bal.pest(k);

    // Dissolved and sorbed fractions; sediment that fills the whole volume holds all of a
    // sorbing pesticide.
    const float kd = p.koc * oc / 100.f;
    float fd = 1.f;
    if (m_sed > 0.f && kd > 0.f) fd = v_water > 1.0e-6f ? std::min(1.f, 1.f / (m_sed / v_water * kd + 1.f)) : 0.f;
    const float fs = 1.f - fd;

    b.tot_in = in.pest.in_bounds(k) ? in.pest(k) : 0.f;
    const float w0 = water(k) + b.tot_in;
    float w = w0;
    if (w0 > tiny_mass) {
      w = w0 * sw;
      b.react_h2o = w0 - w;
      form_metabolites(k, w0 - w, water, bal, &rm::RES_PESTICIDE_PROCESSES::metab_h2o);
    }

    const float vol = p.aq_volat * fd * w * inv_depth;
    b.volat = std::min(w, vol);
    w -= b.volat;

    b.settle = std::min(w, p.aq_settle * fs * w * inv_depth);
    w -= b.settle;

    float bm = bed(k) + b.settle;
    const bool layer = p.ben_act_dep > 1.0e-6f;
    b.resuspend = layer ? std::min(bm, p.aq_resus * bm / p.ben_act_dep) : 0.f;
    bm -= b.resuspend;
    w += b.resuspend;

    // Diffusion between the pore water of the bed and the water column, positive upwards.
    const float fb = std::min(1.f, 1.f / (kd * 0.026f + 0.8f));
    const float bed_conc = layer ? fb * bm / p.ben_act_dep : 0.f;
    const float k_diff = diff.in_bounds(k) ? diff(k) : 0.f;
    float d = (bed_conc - fd * w * inv_depth) * k_diff;
    if (d > 0.f) {
      d = std::min(d, bm);
      bm -= d;
      w += d;
    } else {
      d = -std::min(-d, w);
      w += d;
      bm -= d;
    }
    b.diffuse = d;

    const float b0 = bm;
    if (b0 > tiny_mass) {
      bm = b0 * sb;
      b.react_benth = b0 - bm;
      form_metabolites(k, b0 - bm, bed, bal, &rm::RES_PESTICIDE_PROCESSES::metab_benth);
    }
    b.bury_benth = layer ? std::min(bm, p.ben_bury * bm / p.ben_act_dep) : 0.f;
    bm -= b.bury_benth;

    // Outflow of the dissolved part, then of the sorbed part of what is left.
    b.sol_out = std::min(w, fd * q * w / v);
    w -= b.sol_out;
    b.sor_out = std::min(w, fs * q * w / v);
    w -= b.sor_out;

    water(k) = w < keep_mass ? 0.f : w;
    bed(k) = bm < keep_mass ? 0.f : bm;
    if (out_cs.pest.in_bounds(k)) out_cs.pest(k) = b.sol_out + b.sor_out;
  }
  // The day's end stores, after every pesticide has formed its metabolites.
  for (int k = 1; k <= npest; ++k) {
    bal.pest(k).water_stor = water(k);
    bal.pest(k).benthic = bed(k);
  }
}
