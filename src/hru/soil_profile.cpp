/*
 * Turns soil records into ready profiles in two stages: templates are filled with defaults and
 * derived values, then copied to the HRUs, where a septic biozone may cut further layers.
 * Derivation runs in a fixed order, because layer_water_limits needs usable density and available
 * water, and soil_profile_sums needs the limits it sets. soil_profile_sums also resets the layers'
 * water to its starting amount, so soil_layer_split saves that water first and puts it back.
 * Results go to the shared soil arrays and to the HRUs' septic layer and suction head; nutrient
 * pools come last.
 */
#include "hru/soil_profile.h"

#include <algorithm>
#include <cmath>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "input/soil_db.h"
#include "plant/plant_init.h"

using soil_module::SOIL_PROFILE;

namespace {

// Copies only what the record holds; thickness, capacities and water stay at their defaults until
// soil_profile_sums derives them.
void copy_db_layer(const db_module::SOIL_DB_LAYER& d, soil_module::SOIL_PHYSICAL_PROPERTIES& p,
                   soil_module::SOILAYER& l) {
  p.z = d.z;
  p.bd = d.bd;
  p.awc = d.awc;
  p.k = d.k;
  p.clay = d.clay;
  p.silt = d.silt;
  p.sand = d.sand;
  p.rock = d.rock;
  l.ec = d.ec;
  l.cal = d.cal;
  l.ph = d.ph;
  l.alb = d.alb;
  l.usle_k = d.usle_k;
}

// Wilting point, porosity, field capacity and the water-table factor of one layer.
void layer_water_limits(soil_module::SOIL_PHYSICAL_PROPERTIES& p, soil_module::SOILAYER& l) {
  // Clay 20 % at density 1.5 gives 0.4 x 20 x 1.5 / 100 = 0.12.
  p.wp = 0.4f * p.clay * p.bd / 100.0f;
  if (p.wp <= 0.0f) p.wp = 0.005f;
  p.por = 1.0f - p.bd / 2.65f;
  p.up = p.wp + p.awc;
  // Field capacity must stay below porosity, or no drainable pores remain. Clay 30 %, density 2.0
  // and awc 0.2 give 0.44 against a porosity of 0.245; lowering it to 0.195 makes the wilting
  // point negative, so the quarter shares apply: 0.184 and 0.061. In that last case up - wp no
  // longer equals awc.
  if (p.up >= p.por) {
    p.up = p.por - 0.05f;
    p.wp = p.up - p.awc;
    if (p.wp <= 0.0f) {
      p.up = 0.75f * p.por;
      p.wp = 0.25f * p.por;
    }
  }
  const float e = p.por - p.up;  // drainable porosity
  l.drain_coef = (437.13f * e - 95.08f) * e + 8.257f;
}

// Zero or negative input becomes 0.005, while small values above 1e-6 are kept.
float awc_limited(float awc) {
  if (awc <= 1.0e-6f) awc = 0.005f;
  return std::min(awc, 0.8f);
}

}  // namespace

// Porosity is a fraction here, but clay and sand are percentages.
float wetting_front_suction(float por, float clay, float sand) {
  const float p = por, c = clay, s = sand;
  return 10.0f * std::exp(6.5309f - 7.32561f * p + 3.809479f * p * p + 0.001583f * c * c + 0.000344f * s * c -
                          0.049837f * s * p + 0.001608f * s * s * p * p + 0.001602f * c * c * p * p -
                          0.0000136f * s * s * c - 0.003479f * c * c * p - 0.000799f * s * s * p);
}

void soil_sed_fractions(SOIL_PROFILE& sol) {
  if (sol.nly < 1) return;
  const auto& p = sol.phys(1);
  const float c = p.clay / 100.0f;
  sol.det_san = std::pow(1.0f - c, 2.49f) * p.sand / 100.0f;
  sol.det_sil = 0.13f * p.silt / 100.0f;
  sol.det_cla = 0.2f * c;
  // The three branches meet at their limits: 0.5 at a clay share of 0.25 and 0.57 at 0.5.
  if (c < 0.25f) {
    sol.det_sag = 2.0f * c;
  } else if (c > 0.5f) {
    sol.det_sag = 0.57f;
  } else {
    sol.det_sag = 0.28f * (c - 0.25f) + 0.5f;
  }
  sol.det_lag = 1.0f - sol.det_san - sol.det_sil - sol.det_cla - sol.det_sag;
  if (sol.det_lag < 0.0f) {
    // The negative remainder shows how far the other four exceed 1. If they add up to 1.1, det_lag
    // is -0.1 and the scale 1.1, which brings their sum back to 1.
    const float scale = 1.0f - sol.det_lag;
    sol.det_san /= scale;
    sol.det_sil /= scale;
    sol.det_cla /= scale;
    sol.det_sag /= scale;
    sol.det_lag = 0.0f;
  }
}

void soil_profile_sums(SOIL_PROFILE& sol) {
  sol.sumul = 0.0f;
  sol.sumfc = 0.0f;
  sol.sw = 0.0f;
  sol.sumwp = 0.0f;
  float por_depth = 0.0f;
  for (int ly = 1; ly <= sol.nly; ++ly) {
    auto& p = sol.phys(ly);
    auto& l = sol.ly(ly);
    // Thickness comes from neighbouring bottom depths, so moving one boundary changes two layers.
    p.thick = p.z - (ly > 1 ? sol.phys(ly - 1).z : 0.0f);
    p.fc = (p.up - p.wp) * p.thick;
    p.wpmm = p.wp * p.thick;
    p.ul = (p.por - p.wp) * p.thick;
    p.volcr = 0.916f * sol.crk * std::exp(-0.0012f * p.z) * p.thick;
    p.st = sol.ffc * p.fc;
    // Water between field capacity and saturation over conductivity: 40 mm at 5 mm/h takes 8 h.
    // The floor is 1 h.
    p.hk = std::max(1.0f, p.k > 0.0f ? (p.ul - p.fc) / p.k : 1.0f);
    l.crack_vol = p.fc > 0.0f ? p.volcr * (p.fc - p.st) / p.fc : 0.0f;
    sol.sumul += p.ul;
    sol.sumfc += p.fc;
    sol.sw += p.st;
    sol.sumwp += p.wpmm;
    por_depth += p.por * p.thick;
  }
  sol.sw_prev = sol.sw;
  const float zbot = sol.nly > 0 ? sol.phys(sol.nly).z : 0.0f;
  // A profile filled above field capacity starts with a water table whose depth follows the
  // share of the drainable water (between field capacity and saturation) that is filled.
  sol.wat_tbl = 0.0f;
  if (sol.ffc > 1.0f && sol.sumul > sol.sumfc) {
    // With 300 mm at field capacity, 500 mm at saturation and 360 mm held, 0.3 is filled; in a
    // 2000 mm profile the table lies at 1400 mm.
    const float filled = std::clamp((sol.sw - sol.sumfc) / (sol.sumul - sol.sumfc), 0.0f, 1.0f);
    sol.wat_tbl = zbot * (1.0f - filled);
  }
  sol.avpor = zbot > 0.0f ? por_depth / zbot : 0.0f;
  // Inverts por = 1 - bd / 2.65 for the depth-weighted mean porosity.
  sol.avbd = 2.65f * (1.0f - sol.avpor);
}

void soil_phys_init(int isol) {
  auto& sol = soil_module::soil_templates(isol);
  if (sol.anion_excl <= 1.0e-6f) sol.anion_excl = 0.5f;
  if (sol.anion_excl >= 1.0f) sol.anion_excl = 0.99f;
  for (int ly = 1; ly <= sol.nly; ++ly) {
    auto& p = sol.phys(ly);
    auto& l = sol.ly(ly);
    if (p.k <= 0.0f) {
      if (sol.hydgrp == "A") p.k = 50.0f;
      else if (sol.hydgrp == "B") p.k = 20.0f;
      else if (sol.hydgrp == "C") p.k = 5.0f;
      else if (sol.hydgrp == "D") p.k = 2.0f;
      else p.k = 10.0f;
    }
    if (p.bd <= 1.0e-6f) p.bd = 1.3f;
    // The cap keeps porosity at or above about 0.245.
    p.bd = std::min(p.bd, 2.0f);
    p.awc = awc_limited(p.awc);
    p.rock = std::min(p.rock, 98.0f);
    if (l.cal <= 1.0e-6f) l.cal = 2.8f;
    if (l.ph <= 1.0e-6f) l.ph = 6.5f;
    layer_water_limits(p, l);
  }
  soil_sed_fractions(sol);
  soil_profile_sums(sol);
  // Runs after the sediment fractions, which therefore use the record's sand; the suction head
  // computed later uses this remainder.
  if (time_module::sim_time.step > 1 && sol.nly > 0) {
    auto& p = sol.phys(1);
    p.sand = 100.0f - p.clay - p.silt;
  }
}

// Refills the layers to their starting water and leaves the sediment fractions alone.
void soil_profile_totals(int j) {
  auto& sol = soil_module::soil(j);
  for (int ly = 1; ly <= sol.nly; ++ly) {
    sol.phys(ly).awc = awc_limited(sol.phys(ly).awc);
    layer_water_limits(sol.phys(ly), sol.ly(ly));
  }
  soil_profile_sums(sol);
}

void soil_sed_particle_fractions(int j) { soil_sed_fractions(soil_module::soil(j)); }

void soil_layer_split(int j, float depth) {
  auto& sol = soil_module::soil(j);
  int at = 0;
  for (int ly = 2; ly <= sol.nly; ++ly) {
    if (sol.phys(ly).z > depth) {
      at = ly;
      break;
    }
  }
  // No layer from the second down reaches below the depth.
  if (at == 0) return;
  const float top = sol.phys(at - 1).z;
  if (depth <= top + 1.0e-3f || depth >= sol.phys(at).z - 1.0e-3f) return;

  // The layer is cut in two with the same properties; its water is shared by thickness.
  const float share = (depth - top) / (sol.phys(at).z - top);
  plat::Array1<soil_module::SOIL_PHYSICAL_PROPERTIES> phys(1, sol.nly + 1);
  plat::Array1<soil_module::SOILAYER> lys(1, sol.nly + 1);
  for (int ly = 1; ly <= sol.nly; ++ly) {
    // The cut layer and those below move down one number, so layer numbers found before a split
    // must be looked up again.
    const int to = ly < at ? ly : ly + 1;
    phys(to) = sol.phys(ly);
    lys(to) = sol.ly(ly);
  }
  phys(at) = sol.phys(at);
  lys(at) = sol.ly(at);
  phys(at).z = depth;
  const float st = sol.phys(at).st;
  // A layer from 300 to 500 mm cut at 350 has share 0.25: of 40 mm, 10 stay above. The lower part
  // takes the remainder, which preserves the total.
  phys(at).st = st * share;
  phys(at + 1).st = st - phys(at).st;
  sol.nly += 1;
  sol.phys = std::move(phys);
  sol.ly = std::move(lys);

  // Thickness, capacities and sums follow the new layering; the water each layer holds is kept.
  plat::Array1<float> st_kept(1, sol.nly);
  for (int ly = 1; ly <= sol.nly; ++ly) st_kept(ly) = sol.phys(ly).st;
  soil_profile_sums(sol);
  sol.sw = 0.0f;
  for (int ly = 1; ly <= sol.nly; ++ly) {
    auto& p = sol.phys(ly);
    p.st = st_kept(ly);
    // Crack volume is formed again because the sums based it on the starting water.
    sol.ly(ly).crack_vol = p.fc > 0.0f ? std::max(0.0f, p.volcr * (p.fc - p.st) / p.fc) : 0.0f;
    sol.sw += p.st;
  }
  sol.sw_prev = sol.sw;
}

void soil_profile_setup() {
  using namespace soil_module;
  const auto& soildb = db_module::soildb;
  const int ns = soildb.allocated() ? soildb.ubound() : 0;
  soil_templates.allocate(0, ns);
  for (int isol = 1; isol <= ns; ++isol) {
    const auto& d = soildb(isol);
    auto& t = soil_templates(isol);
    t.snam = d.name.view().substr(0, 16);
    t.hydgrp = d.hydgrp;
    t.texture = d.texture;
    t.zmx = d.zmx;
    t.anion_excl = d.anion_excl;
    t.crk = d.crk;
    t.ffc = basin_module::basin_parameters.ffcb;
    const int nly_db = std::max(0, d.ly.allocated() ? d.ly.ubound() : 0);
    if (nly_db == 0) continue;
    // A first layer reaching 250 mm becomes two with equal properties, 0-10 and 10-250 mm. A
    // thinner one is not doubled; its bottom is just set to 10 mm, and the next layer takes up the
    // difference.
    const bool surface_layer = d.ly(1).z > 19.5f;
    t.nly = surface_layer ? nly_db + 1 : nly_db;
    t.phys.allocate(1, t.nly);
    t.ly.allocate(1, t.nly);
    const int off = surface_layer ? 1 : 0;
    for (int i = 1; i <= nly_db; ++i) copy_db_layer(d.ly(i), t.phys(i + off), t.ly(i + off));
    if (surface_layer) copy_db_layer(d.ly(1), t.phys(1), t.ly(1));
    t.phys(1).z = 10.0f;
  }
  for (int isol = 1; isol <= ns; ++isol) soil_phys_init(isol);

  auto& hru = hru_module::hru;
  soil.allocate(0, hru.ubound());
  for (int j = 1; j <= hru.ubound(); ++j) {
    const int isol = hru(j).db.soil;
    // An HRU without a valid soil number keeps an empty profile.
    if (!soil_templates.in_bounds(isol)) continue;
    const auto& t = soil_templates(isol);
    if (t.nly > 0) hru_module::wfsh(j) = wetting_front_suction(t.phys(1).por, t.phys(1).clay, t.phys(1).sand);
    soil(j) = t;
    auto& sol = soil(j);
    hru_module::sep_layer(j) = 0;
    const int isep = hru_module::sep_type(j);
    if (isep <= 0 || !db_module::sep.in_bounds(isep) || db_module::sep(isep).opt == 0 || sol.nly < 1) continue;

    // The septic biozone, D deep and T thick, gets a layer of its own.
    const float dz = db_module::sep(isep).z;
    const float tz = db_module::sep(isep).thk;
    if (dz + tz > sol.phys(sol.nly).z) {
      soil_layer_split(j, dz - tz);
      hru_module::sep_layer(j) = sol.nly;
    } else {
      int k = 0;
      for (int ly = 2; ly <= sol.nly; ++ly) {
        if (sol.phys(ly).z > dz) {
          k = ly;
          break;
        }
      }
      // Happens in a one-layer profile, for example.
      if (k == 0) {
        hru_module::sep_layer(j) = sol.nly;
        continue;
      }
      float split1 = 0.0f;
      // A boundary up to 25.4 mm below the biozone depth is moved there instead of adding a thin
      // layer; one less than 25.4 mm above it cancels the cut.
      if (std::fabs(dz - sol.phys(k).z) > 25.4f) {
        split1 = dz;
      } else {
        sol.phys(k).z = dz;
        soil_profile_sums(sol);
      }
      if (std::fabs(dz - sol.phys(k - 1).z) < 25.4f) split1 = 0.0f;
      if (split1 > 1.0e-6f) soil_layer_split(j, split1);
      if (dz + tz > 1.0e-6f) soil_layer_split(j, dz + tz);
      // The effluent enters the layer whose top lies at the biozone depth.
      int sl = sol.nly;
      // With bottoms at 10, 300 and 800 mm, depth 500 and thickness 50, the cuts give 10, 300,
      // 500, 550 and 800, and layer 4 is chosen.
      for (int ly = 1; ly <= sol.nly; ++ly) {
        if (sol.phys(ly).z > dz + 1.0e-3f) {
          sl = ly;
          break;
        }
      }
      hru_module::sep_layer(j) = sl;
    }
  }
  // Each profile's nutrient pools, built on its final layers.
  for (int j = 1; j <= hru.ubound(); ++j) {
    // Called in a separate loop because the septic steps above skip ahead for many HRUs.
    soil_nutrient_init(j, hru(j).db.soil);
  }
}
