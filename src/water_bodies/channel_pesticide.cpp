#include "water_bodies/channel_pesticide.h"

#include <algorithm>
#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "input/chem_db.h"
#include "water_bodies/ch_pesticide_module.h"

namespace channel_pesticide {

using ch_pesticide_module::CH_PESTICIDE_PROCESSES;

float ch_pest_dissolved_fraction(float carbon, float koc, float c_sed) {
  // Kd in L/kg times the sediment in kg/L (1 g/m3 = 1e-6 kg/L) gives the sorbed-to-dissolved
  // ratio.
  const float kd = carbon * koc / 100.0f;
  const float d = 1.0f + kd * std::max(0.0f, c_sed) * 1.0e-6f;
  return d > 0.0f ? 1.0f / d : 1.0f;
}

namespace {

// Stands in for a pesticide without a database record: no sorption, no transfers.
const db_module::PESTICIDE_RECORD no_pest_record{};

const db_module::PESTICIDE_RECORD& pest_record(int ipest) {
  const int r = constituent_mass_module::constituent_catalog.pest_list.db_index(ipest);
  return db_module::pestdb.in_bounds(r) ? db_module::pestdb(r) : no_pest_record;
}

const db_module::PESTICIDE_DECAY_RECORD* decay_record(int ipest) {
  const int r = constituent_mass_module::constituent_catalog.pest_list.db_index(ipest);
  return db_module::pestcp.in_bounds(r) ? &db_module::pestcp(r) : nullptr;
}

// Mass of metabolite `metab` formed from `decayed` kg of parent `parent`, scaled by the ratio
// of their molecular weights (unscaled without both weights).
float metabolite_mass(int parent, int metab, float frac, float decayed) {
  const float mw = pest_record(parent).mol_wt;
  const float mw_m = pest_record(metab).mol_wt;
  const float ratio = mw > 0.0f && mw_m > 0.0f ? mw_m / mw : 1.0f;
  return frac * decayed * ratio;
}

}  // namespace

void ch_pesticide_kernel(const CH_PEST_DAY& day, const plat::Array1<float>& pest_mix,
                         plat::Array1<float>& inflow, plat::Array1<float>& water,
                         plat::Array1<float>& benthic, plat::Array1<float>& outflow,
                         plat::Array1<CH_PESTICIDE_PROCESSES>& terms, plat::Array1<float>& frac_sol,
                         plat::Array1<float>& frac_sor) {
  const int npest = constituent_mass_module::constituent_catalog.pest_list.num;
  const float v = day.v_in + day.v_stor;
  const float c_sed = v > 1.0e-6f ? day.sed_in / v * 1.0e6f : 0.0f;  // g/m3
  const float m = std::clamp(day.ttime / 24.0f, 0.0f, 1.0f);          // share of the day in the reach
  const float d = std::max(0.01f, day.depth);
  const float h = std::min(1.0f, day.v_out / (1.0e-6f + day.v_out + day.v_stor));
  const bool flowing = v / 86400.0f > 1.0e-9f;
  const float porosity = 1.0f - day.ch_bd / 2.65f;

  for (int i = 1; i <= npest; ++i) {
    terms(i) = CH_PESTICIDE_PROCESSES{};
    terms(i).tot_in = inflow(i);
    frac_sol(i) = 1.0f;
    frac_sor(i) = 0.0f;
  }

  for (int i = 1; i <= npest; ++i) {
    CH_PESTICIDE_PROCESSES& t = terms(i);
    float w = inflow(i) + water(i);
    float b = benthic(i);
    if (w + b < 1.0e-12f) {
      water(i) = 0.0f;
      benthic(i) = 0.0f;
      outflow(i) = 0.0f;
      inflow(i) = 0.0f;
      continue;
    }
    const auto& rec = pest_record(i);
    const auto* decay = decay_record(i);
    const int nmetab = decay ? std::min(decay->num_metab, decay->metab.ubound()) : 0;

    if (flowing) {
      const float kd = day.carbon * rec.koc / 100.0f;
      const float fd = ch_pest_dissolved_fraction(day.carbon, rec.koc, c_sed);
      const float fs = 1.0f - fd;
      frac_sol(i) = fd;
      frac_sor(i) = fs;

      // Decay in the water over the time the water spends in the reach: the daily remaining
      // fraction raised to that share of the day.
      if (w > 1.0e-12f) {
        const float k_w = decay ? decay->aq : 0.0f;
        const float left = m > 0.0f ? w * std::pow(k_w, m) : w;
        t.react_h2o = w - left;
        w = left;
        for (int j = 1; j <= nmetab; ++j) {
          const auto& mt = decay->metab(j);
          if (mt.num < 1 || mt.num > npest) continue;
          const float formed = metabolite_mass(i, mt.num, mt.m3, t.react_h2o);
          terms(mt.num).metab_h2o += formed;
          if (mt.num > i) {
            inflow(mt.num) += formed;  // joins the metabolite's water column of the day
          } else if (mt.num == i) {
            w += formed;
          } else {
            // Already balanced today: it leaves and stays like the rest of its water column.
            outflow(mt.num) += formed * h;
            water(mt.num) += formed * (1.0f - h);
          }
        }
      }

      const float volat = std::min(rec.aq_volat * m * fd * w / d, fd * w);
      t.volat = volat;
      w -= volat;

      const float settle = std::min(rec.aq_settle * m * fs * w / d, fs * w);
      t.settle = settle;
      w -= settle;
      b += settle;

      const float resus = std::min(rec.aq_resus * m * b / d, b);
      t.resuspend = resus;
      b -= resus;
      w += resus;

      if (porosity + kd > 1.0e-6f && i <= pest_mix.ubound() && i >= pest_mix.lbound()) {
        const float diff = pest_mix(i) * m * (b / (porosity + kd) - fd * w) / d;
        if (diff > 0.0f) {
          const float moved = std::min(diff, b);
          t.diffuse = moved;
          b -= moved;
          w += moved;
        } else {
          const float moved = std::min(-diff, w);
          t.diffuse = -moved;
          w -= moved;
          b += moved;
        }
      }

      if (rec.ben_act_dep > 1.0e-6f) {
        const float bury = std::min(rec.ben_bury * b / rec.ben_act_dep, b);
        t.bury_benth = bury;
        b -= bury;
      }

      // Dissolved mass above the solubility (mg/L = g/m3, so kg = solub x V / 1000) drops to
      // the bed.
      const float max_sol = rec.solub * v / 1000.0f;
      if (fd * w > max_sol) {
        const float excess = std::min(fd * w - max_sol, w);
        w -= excess;
        b += excess;
      }
    } else {
      b += w;
      w = 0.0f;
    }

    if (b > 1.0e-12f) {
      const float k_b = decay ? decay->ben : 0.0f;
      const float left = k_b * b;
      t.react_benth = b - left;
      b = left;
      for (int j = 1; j <= nmetab; ++j) {
        const auto& mt = decay->metab(j);
        if (mt.num < 1 || mt.num > npest) continue;
        const float formed = metabolite_mass(i, mt.num, mt.m4, t.react_benth);
        terms(mt.num).metab_benth += formed;
        if (mt.num == i) {
          b += formed;
        } else {
          benthic(mt.num) += formed;
        }
      }
    }

    if (v > 1.0e-6f) {
      inflow(i) = w;
    } else {
      b += w;
      w = 0.0f;
      inflow(i) = 0.0f;
    }
    benthic(i) = b;
    outflow(i) = w * h;
    water(i) = w * (1.0f - h);
  }

  for (int i = 1; i <= npest; ++i) {
    terms(i).sol_out = frac_sol(i) * outflow(i);
    terms(i).sor_out = frac_sor(i) * outflow(i);
    terms(i).water_stor = water(i);
    terms(i).benthic = benthic(i);
  }
}

}  // namespace channel_pesticide
