#include "plant/residue_decomp.h"

#include <algorithm>
#include <cmath>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "plant/plant_support.h"
#include "platform/value_memo.h"

using organic_mineral_mass_module::ORGANIC_MASS;

float decomp_temp_factor(float t) { return std::max(0.1f, 0.9f * t / (t + std::exp(9.93f - 0.312f * t)) + 0.1f); }

float decomp_water_factor(float st, float fc) {
  const float r = fc > 0.0f ? std::max(0.0f, st) / fc : 0.0f;
  return std::max(0.05f, 0.1f + 0.9f * std::sqrt(r));
}

namespace {

// The exponentials of the C:P and C:N factors, by their arguments: the residue pools of HRUs of
// one land use meet the same ratios again and again. The temperature factor is formed each time:
// a layer's temperature seldom repeats its bits where soils differ.
plat::ValueMemo decomp_cp_exp_memo;
plat::ValueMemo decomp_cn_exp_memo;

// Decay limit of residue by its C:N and C:P ratios.
// The ratios are cut at 500 and 5000 (a ratio that is not a number counts as the cut), so the
// exponents are never NaN. An exponent x >= 0 gives e^x >= 1: the C:P factor is then cut back
// to 1, and a C:N factor of at least 1 is never below the C:P factor (at most 1), so the
// smaller of the two is the C:P factor. Either way the exponential need not be formed.
float ratio_factor_of_pool(const ORGANIC_MASS& r) {
  float fp = 1.0f;
  if (r.phosphorus > 0.0001f) {
    const float cp = std::min(5000.0f, r.carbon / r.phosphorus);
    const float xp = -0.693f * (cp - 200.0f) / 200.0f;
    if (xp < 0.0f) fp = std::min(1.0f, plat::memo_exp(decomp_cp_exp_memo, xp));
  }
  float fn = 1.0f;
  if (r.nitrogen > 0.0001f) {
    const float cn = std::min(500.0f, r.carbon / r.nitrogen);
    const float xn = -0.693f * (cn - 25.0f) / 25.0f;
    if (xn >= 0.0f) return fp;
    fn = plat::memo_exp(decomp_cn_exp_memo, xn);
  }
  return std::min(fn, fp);
}

// A pool with next to no nitrogen and phosphorus (most layers' litter) is not limited: both
// factors are 1.
inline float nutrient_ratio_factor(const ORGANIC_MASS& r) {
  if (!(r.nitrogen > 0.0001f) && !(r.phosphorus > 0.0001f)) return 1.0f;
  return ratio_factor_of_pool(r);
}

float combined_factor(float sut, float tf) { return std::min(1.0e6f, std::max(0.0f, sut * tf)); }

// The layer that an active septic system of HRU j feeds, 0 when there is none.
int active_septic_layer(int j) {
  const int isep = hru_module::sep_type.in_bounds(j) ? hru_module::sep_type(j) : 0;
  if (isep > 0 && db_module::sep.in_bounds(isep) && db_module::sep(isep).opt == 1 && hru_module::sep_layer.in_bounds(j))
    return hru_module::sep_layer(j);
  return 0;
}

}  // namespace

void residue_decomp_mineral(int j) {
  auto& sol = soil_module::soil(j);
  auto& s = organic_mineral_mass_module::soil1(j);
  auto& pc = plant_module::pcom(j);
  auto& rsd = organic_mineral_mass_module::rsd1(j);
  const auto& bsn = basin_module::basin_parameters;
  auto& nb = nutrient_day_module::hnb_day(j);
  auto& closs = nutrient_day_module::soil_c_loss(j);
  const int nly = std::min(sol.nly, s.nly);
  // A layer's negative water counts as a trace. Each layer is set so before the day's first
  // reading of it: layers 1 and 2 here, which the surface residue and the surface layer read
  // first, every deeper one as the walk below reaches it.
  soil_module::SOIL_PHYSICAL_PROPERTIES* phys = nullptr;
  if (nly >= 1) {
    (void)sol.phys(nly);
    phys = &sol.phys(1);
    for (int ly = 1; ly <= std::min(2, nly); ++ly)
      if (phys[ly - 1].st < 0.0f) phys[ly - 1].st = 1.0e-7f;
  }

  // Surface residue of each plant into nitrate, labile P and active humus of layer 1; the
  // carbon that does not reach the humus is respired.
  nb.rsd_nitorg_n = 0.0f;
  nb.rsd_laborg_p = 0.0f;
  if (nly >= 1 && phys[0].tmp > 0.0f && pc.npl > 0) {
    const float tf = decomp_temp_factor(phys[0].tmp);
    const float sut = decomp_water_factor(phys[0].st, phys[0].fc);
    const float root_csf = std::sqrt(combined_factor(sut, tf));
    for (int ipl = 1; ipl <= pc.npl && ipl <= rsd.tot.ubound(); ++ipl) {
      auto& r = rsd.tot(ipl);
      const float kp = plant_support::plant_record(j, ipl).residue_decomp;
      float decr = nutrient_ratio_factor(r) * kp * root_csf;
      decr = std::min(1.0f, std::max(decr, bsn.rsd_decomp_min));
      const float rdn = decr * r.nitrogen;
      const float rdp = decr * std::max(1.0e-6f, r.phosphorus);
      const float c_before = r.carbon;
      r.mass = std::max(0.0f, std::max(1.0e-6f, r.mass) * (1.0f - decr));
      r.carbon = std::max(0.0f, (1.0f - decr) * r.carbon);
      r.nitrogen = std::max(1.0e-6f, r.nitrogen) - rdn;
      r.phosphorus = std::max(1.0e-6f, r.phosphorus) - rdp;
      s.mn(1).no3 += 0.8f * rdn;
      s.hact(1).nitrogen += 0.2f * rdn;
      s.mp(1).lab += 0.8f * rdp;
      s.hact(1).phosphorus += 0.2f * rdp;
      const float to_humus = decr * r.carbon;
      s.hact(1).carbon += to_humus;
      closs.rsp_c += std::max(0.0f, c_before - r.carbon - to_humus);
      nb.rsd_nitorg_n += 0.8f * rdn;
      nb.rsd_laborg_p += 0.8f * rdp;
    }
  }

  nb.denit = nb.act_nit_n = nb.act_sta_n = nb.org_lab_p = 0.0f;
  const float nplants = static_cast<float>(pc.npl);
  // Mean decomposition coefficient of the community's litter, the same in every layer.
  const float kmean =
      pc.npl > 0 && plant_module::rsd_decomp_hru.in_bounds(j) ? plant_module::rsd_decomp_hru(j) / nplants : 0.0f;
  const int septic_k = active_septic_layer(j);
  // Temperature and water factors of layer `factors_of`; the walk changes no layer's temperature,
  // nor the water of a layer it has read, so the factors of layer 2, which layers 1 and 2 both
  // use, are formed once.
  int factors_of = 0;
  float tf = 0.0f;
  float sut = 0.0f;
  float root_csf = 0.0f;
  if (nly < 1) return;
  // The day's sums run in locals, added layer by layer in the same order, and are stored once.
  float sum_denit = 0.0f;
  float sum_act_nit_n = 0.0f;
  float sum_act_sta_n = 0.0f;
  float sum_org_lab_p = 0.0f;
  // Any layer above freezing reads its humus, litter and mineral pools (and its residue pool when
  // there are plants): their bounds are checked once for the deepest layer, and the layers are
  // reached through plain pointers.
  (void)s.hact(nly);
  (void)s.hsta(nly);
  (void)s.str(nly);
  (void)s.meta(nly);
  (void)s.mn(nly);
  (void)s.mp(nly);
  ORGANIC_MASS* hact_l = &s.hact(1);
  ORGANIC_MASS* hsta_l = &s.hsta(1);
  ORGANIC_MASS* str_l = &s.str(1);
  ORGANIC_MASS* meta_l = &s.meta(1);
  organic_mineral_mass_module::MINERAL_NITROGEN* mn_l = &s.mn(1);
  organic_mineral_mass_module::MINERAL_PHOSPHORUS* mp_l = &s.mp(1);
  const ORGANIC_MASS* rsd_l = nullptr;
  if (pc.npl > 0) {
    (void)s.rsd(nly);
    rsd_l = &s.rsd(1);
  }
  const bool has_plants = pc.npl > 0;
  // Layer k decomposes at the temperature and water factors of layer src.
  const auto decompose = [&](int k, int src) __attribute__((always_inline)) {
    const auto& ps = phys[src - 1];
    if (ps.tmp <= 0.0f) return;
    if (src != factors_of) {
      factors_of = src;
      tf = decomp_temp_factor(ps.tmp);
      sut = decomp_water_factor(ps.st, ps.fc);
      root_csf = std::sqrt(combined_factor(sut, tf));
    }
    auto& hact = hact_l[k - 1];
    auto& hsta = hsta_l[k - 1];
    auto& str = str_l[k - 1];
    auto& meta = meta_l[k - 1];
    auto& mn = mn_l[k - 1];
    auto& mp = mp_l[k - 1];

    // Nitrogen between active and stable humus toward a 1:49 balance.
    float rwn = 0.00001f * (49.0f * hact.nitrogen - hsta.nitrogen);
    rwn = rwn > 0.0f ? std::min(rwn, hact.nitrogen) : -std::min(-rwn, hsta.nitrogen);
    hsta.nitrogen = std::max(1.0e-6f, hsta.nitrogen + rwn);
    hact.nitrogen = std::max(1.0e-6f, hact.nitrogen - rwn);

    // Humus mineralisation.
    const float hmn = std::min(hact.nitrogen, bsn.cmn * hact.nitrogen * root_csf);
    const float nsum = hsta.nitrogen + hact.nitrogen;
    float hmp = nsum > 1.0e-6f ? 1.4f * hsta.phosphorus * hmn / nsum : 0.0f;
    hmp = std::min(hmp, hsta.phosphorus);
    hact.nitrogen = std::max(1.0e-6f, hact.nitrogen - hmn);
    hsta.phosphorus -= hmp;
    mp.lab += hmp;

    // Litter in the layer decays: its nitrogen and phosphorus go, like the surface residue's,
    // 80 percent to the mineral pools and 20 percent to active humus. The lignin record is part
    // of the structural litter, but its nitrogen and phosphorus values are read only by the
    // layered carbon cycle and by the tillage mixing that runs with it; this decomposition runs
    // only without that cycle, so the record is left as it is rather than scaled with the litter.
    float decr = 0.0f;
    if (has_plants) {
      decr = kmean * root_csf * nutrient_ratio_factor(rsd_l[k - 1]);
    } else {
      decr = k == 1 ? 0.0f : 0.05f;
    }
    decr = std::min(1.0f, std::max(decr, bsn.rsd_decomp_min));
    // The structural litter, then the metabolic; the sums start from +0, so that a -0 share
    // gives +0.
    const float keep = 1.0f - decr;
    float lit_n = 0.0f + decr * str.nitrogen;
    float lit_p = 0.0f + decr * str.phosphorus;
    str.nitrogen *= keep;
    str.phosphorus *= keep;
    lit_n += decr * meta.nitrogen;
    lit_p += decr * meta.phosphorus;
    meta.nitrogen *= keep;
    meta.phosphorus *= keep;
    mn.no3 += 0.8f * lit_n;
    hact.nitrogen += 0.2f * lit_n;
    mp.lab += 0.8f * lit_p;
    hact.phosphorus += 0.2f * lit_p;

    // Denitrification, except where an active septic system feeds the layer.
    float denit = 0.0f;
    if (k == septic_k) {
      mn.no3 += hmn;
    } else {
      const float n = mn.no3 + hmn;
      if (sut >= bsn.sdnco) denit = n * (1.0f - std::exp(-bsn.cdn * tf * s.cbn(k) / 100.0f));
      mn.no3 = std::max(0.0001f, n - denit);
    }
    sum_act_sta_n += rwn;
    sum_act_nit_n += hmn;
    sum_org_lab_p += hmp;
    sum_denit += denit;
  };
  // The surface layer decomposes at the factors of the layer below it, when there is one.
  decompose(1, std::min(2, nly));
  for (int k = 2; k <= nly; ++k) {
    auto& st = phys[k - 1].st;
    if (st < 0.0f) st = 1.0e-7f;
    decompose(k, k);
  }
  nb.act_sta_n = sum_act_sta_n;
  nb.act_nit_n = sum_act_nit_n;
  nb.org_lab_p = sum_org_lab_p;
  nb.denit = sum_denit;
}
