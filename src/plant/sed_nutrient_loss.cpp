#include "plant/sed_nutrient_loss.h"

#include <algorithm>
#include <cmath>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "platform/numeric_routines.h"
#include "platform/value_memo.h"

namespace {
// The oxygen deficit's exponential of the runoff's CBOD, and the oxygen at saturation of the
// water temperature, by their arguments: every HRU of a station shares the temperature. The
// temperature is at least 0.1 deg C, so the saturation's powers and quotients never meet a
// subnormal and its value is the same in both floating-point modes.
plat::ValueMemo surq_dox_exp_memo;
plat::ValueMemo surq_oxygen_sat_memo;
}  // namespace

using namespace hru_module;
using organic_mineral_mass_module::rsd1;
using organic_mineral_mass_module::soil1;

namespace {

// The body of sed_attached, in line in this file's steps, each of which calls it once a day.
[[gnu::always_inline]] inline float attached_to_sediment(float pool, float er, float sed_enrich, int j) {
  const auto& p = soil_module::soil(j).phys(1);
  const float e = er <= 0.001f ? sed_enrich : er;
  const float area = hru(j).area_ha;
  if (p.bd * p.z <= 0.0f || area <= 0.0f) return 0.0f;
  return 0.1f * e * pool / (p.bd * p.z) * sedyld(j) / area;
}

}  // namespace

float sed_attached(float pool, float er, float sed_enrich, int j) {
  return attached_to_sediment(pool, er, sed_enrich, j);
}

void sed_orgn_loss(int j, float sed_enrich) {
  auto& s = soil1(j);
  if (s.nly < 1) return;
  auto& a = s.hact(1).nitrogen;
  auto& b = s.hsta(1).nitrogen;
  const float n = a + b;
  float loss = attached_to_sediment(n, hru(j).erorgn, sed_enrich, j);
  if (n > 1.0e-6f) {
    // Each humus pool loses its share; what a pool cannot give is not carried.
    const float la = a / n * loss;
    const float lb = b / n * loss;
    a -= la;
    b -= lb;
    if (a < 0.0f) {
      loss += a;
      a = 0.0f;
    }
    if (b < 0.0f) {
      loss += b;
      b = 0.0f;
    }
  }
  sedorgn(j) = loss;
}

void sed_orgn_loss_c1(int j, float sed_enrich) {
  auto& s = soil1(j);
  if (s.nly < 1) return;
  auto& r = rsd1(j);
  const bool residue = r.tot.allocated() && r.tot.ubound() >= 1;
  const float n = s.tot(1).nitrogen + (residue ? r.tot(1).nitrogen : 0.0f) + r.surf_org.nitrogen;
  float loss = attached_to_sediment(n, hru(j).erorgn, sed_enrich, j);
  if (n > 1.0e-6f) {
    // The pools can lose no more than they hold.
    loss = std::min(loss, n);
    const float f = 1.0f - loss / n;
    s.tot(1).nitrogen *= f;
    if (residue) r.tot(1).nitrogen *= f;
    r.surf_org.nitrogen *= f;
  }
  sedorgn(j) = loss;
}

void sed_orgnc_loss_c2(int j, float sed_enrich) {
  auto& s = soil1(j);
  auto& sol = soil_module::soil(j);
  if (s.nly < 1 || sol.nly < 1) return;
  auto& r = rsd1(j);
  auto& p1 = sol.phys(1);
  auto& l1 = sol.ly(1);
  auto& closs = nutrient_day_module::soil_c_loss(j);

  // Organic N of the surface residue litter and of the surface layer's humus: the sediment
  // carries its enriched share of it, each pool losing in proportion, and the load is the
  // nitrogen the pools lose.
  float* pools[4] = {&r.str.nitrogen, &r.meta.nitrogen, &s.hp(1).nitrogen, &s.hs(1).nitrogen};
  float n_surface = 0.0f;
  for (const float* n : pools) n_surface += *n;
  float loss = 0.0f;
  if (n_surface > 1.0e-6f) {
    loss = std::min(n_surface, attached_to_sediment(n_surface, hru(j).erorgn, sed_enrich, j));
    const float f = 1.0f - loss / n_surface;
    for (float* n : pools) *n *= f;
  }
  sedorgn(j) = loss;

  // Eroded share of the surface layer and the carbon it takes.
  const float sm = p1.z / 1000.0f * 1.0e7f * p1.bd * (1.0f - p1.rock / 100.0f);
  const float area = hru(j).area_ha;
  const float ef = sm > 0.0f && area > 0.0f ? std::min(0.9f, (sedyld(j) / area) / (sm / 1000.0f)) : 0.0f;
  const float c_eroded = ef * (s.hs(1).carbon + s.hp(1).carbon + r.meta.carbon + r.str.carbon);
  for (auto* om : {&r.str, &r.meta}) {
    om->carbon *= 1.0f - ef;
    om->mass *= 1.0f - ef;
  }
  r.lig.mass *= 1.0f - ef;
  s.hs(1).carbon *= 1.0f - ef;
  s.hp(1).carbon *= 1.0f - ef;

  // Microbial carbon of layer 1 with the water that leaves it and with the sediment.
  float mic_sed = 0.0f;
  l1.perc_c_ly = 0.0f;
  l1.lat_c_ly = 0.0f;
  closs.surq_c = 0.0f;
  auto& mic = s.microb(1).carbon;
  if (mic > 0.01f) {
    const float cs = 0.1f * (s.hs(1).carbon + s.hp(1).carbon + mic + r.str.carbon + r.meta.carbon);
    const float w = std::max(0.01f, p1.por * p1.z - p1.wpmm) + cs;
    const float q = surq_gen(j);
    const float water = l1.prk + l1.flat + q;
    if (water > 1.0e-10f) {
      const float moved = mic * (1.0f - std::exp(-water / w));
      const float conc = moved / (l1.prk + 0.5f * (q + l1.flat));
      l1.perc_c_ly = l1.prk * conc;
      const float rest = 0.5f * (q + l1.flat) * conc;
      closs.surq_c = rest * q / (q + l1.flat + 1.0e-6f);
      l1.lat_c_ly = rest * l1.flat / (q + l1.flat + 1.0e-6f);
      mic -= l1.perc_c_ly + closs.surq_c + l1.lat_c_ly;
      if (ef > 0.0f) {
        mic_sed = std::min(mic, ef * cs * mic / w);
        mic -= mic_sed;
      }
      mic = std::max(0.0f, mic);
    }
  }
  closs.sed_c = c_eroded + mic_sed;

  // Deeper layers pass microbial carbon down and sideways.
  float arriving = l1.perc_c_ly;
  float lat_sum = 0.0f;
  for (int k = 2; k <= std::min(sol.nly, s.nly); ++k) {
    auto& p = sol.phys(k);
    auto& l = sol.ly(k);
    const float a = arriving + s.microb(k).carbon;
    l.perc_c_ly = 0.0f;
    l.lat_c_ly = 0.0f;
    if (a >= 0.01f && l.prk + l.flat > 0.0f) {
      const float cl = s.str(k).carbon + s.meta(k).carbon + s.hp(k).carbon + s.hs(k).carbon;
      const float store = std::max(1.0e-6f, 0.0001f * cl * 1000.0f + p.por * p.thick - p.wpmm);
      const float moved = a * (1.0f - std::exp(-(l.prk + l.flat) / store));
      l.lat_c_ly = moved * l.flat / (l.prk + 1.0e-6f + l.flat);
      l.perc_c_ly = moved - l.lat_c_ly;
      s.microb(k).carbon = a - moved;
    } else {
      s.microb(k).carbon = a;
    }
    lat_sum += l.lat_c_ly;
    arriving = l.perc_c_ly;
  }
  closs.latq_c = lat_sum;
  closs.perc_c = sol.nly >= 2 ? sol.ly(sol.nly).perc_c_ly : l1.perc_c_ly;
}

void sed_orgp_loss(int j, float sed_enrich) {
  auto& s = soil1(j);
  if (s.nly < 1) return;
  auto& r = rsd1(j);
  auto& mp = s.mp(1);
  float* org[3] = {&s.hsta(1).phosphorus, &s.man(1).phosphorus, &r.surf_org.phosphorus};
  const float po = *org[0] + *org[1] + *org[2];
  const float t = po + mp.sta + mp.act;
  sedorgp(j) = 0.0f;
  sedminp_act(j) = 0.0f;
  sedminp_sta(j) = 0.0f;
  if (t <= 1.0e-9f) return;
  const float fo = po / t;
  const float fs = mp.sta / t;
  const float fa = mp.act / t;
  const float loss = attached_to_sediment(t, hru(j).erorgp, sed_enrich, j);
  if (loss <= 1.0e-9f) return;
  sedorgp(j) = fo * loss;
  sedminp_act(j) = std::min(mp.act, fa * loss);
  mp.act -= sedminp_act(j);
  sedminp_sta(j) = std::min(mp.sta, fs * loss);
  mp.sta -= sedminp_sta(j);
  if (po > 1.0e-6f) {
    float taken = 0.0f;
    for (float* pool : org) {
      const float x = std::min(*pool, *pool / po * fo * loss);
      *pool -= x;
      taken += x;
    }
    sedorgp(j) = taken;  // what the pools gave
  }
}

namespace {

// Share of the surface layer's humus that is active (nitrogen of the active pool over all humus
// nitrogen): the living and fresh part of the soil's organic matter, which decomposes within days.
float active_humus_share(int j) {
  if (!soil1.in_bounds(j) || soil1(j).nly < 1) return 0.0f;
  const float a = soil1(j).hact(1).nitrogen, b = soil1(j).hsta(1).nitrogen;
  return a + b > 1.0e-6f ? std::clamp(a / (a + b), 0.0f, 1.0f) : 0.0f;
}

}  // namespace

void hru_surq_wq(int j, float sed_enrich, float tave) {
  const float t = channel_water_temp(tave);
  const float q = wateryld(j);
  if (q <= 0.0001f) {
    surq_chla(j) = 0.0f;
    surq_cbod(j) = 0.0f;
    surq_dox(j) = 0.0f;
    return;
  }
  const float active = active_humus_share(j);
  // Chlorophyll-a rides on the living share of the organic N the sediment carries: the runoff's
  // nitrogen is mostly humus and nitrate, not algae, and a tenth of all of it as chlorophyll
  // would put 1-2 mg/L of chlorophyll-a in every stream.
  surq_chla(j) = active * sedorgn(j) * 100.0f / q * 0.1f;
  // Only the active share of the sediment's organic carbon demands oxygen within the days the
  // water is in the streams: the humus decays over decades, and counted as demand it would give
  // 25-470 mg/L. This holds for the carbon of every carbon model.
  float carbon = 0.0f;
  if (basin_module::basin_codes.carbon_model == 2) {
    // The eroded carbon (kg/ha) that the carbon model books, over the HRU's area.
    carbon = active * nutrient_day_module::soil_c_loss(j).sed_c * hru(j).area_ha;
  } else if (soil1.in_bounds(j) && soil1(j).nly >= 1) {
    // The sediment's organic carbon (kg): its carbon content in percent, enriched. The surface
    // layer's carbon content is `cbn`; its total pool holds kg/ha, not percent.
    carbon = active * soil1(j).cbn(1) / 100.0f * sed_enrich * sedyld(j) * 1000.0f;
  }
  if (hru(j).km > 0.0f) surq_cbod(j) += 2.7f * carbon / (q * hru(j).km);
  const float os = std::max(0.0f, plat::memo_value(surq_oxygen_sat_memo, t, oxygen_saturation));
  surq_dox(j) = std::min(os, std::max(0.0f, plat::memo_exp(surq_dox_exp_memo, -0.1f * surq_cbod(j)) * os));
}
