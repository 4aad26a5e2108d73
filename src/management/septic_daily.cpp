#include "management/septic_daily.h"

#include <algorithm>
#include <cmath>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/chem_db.h"
#include "input/urban_septic_db.h"
#include "management/septic_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

namespace sp = septic_module;

// Every HRU's septic state starts from its system record.
void make_states() {
  const auto& h = hru_module::hru;
  sp::sep_hru.allocate(1, h.ubound() > 0 ? h.ubound() : 0);
  for (int j = 1; j <= h.ubound(); ++j) {
    const int isep = hru_module::sep_type.in_bounds(j) ? hru_module::sep_type(j) : 0;
    if (isep > 0 && db_module::sep.in_bounds(isep)) sp::sep_hru(j).state = db_module::sep(isep).opt;
  }
}

// x^p for a non-negative base; a base at or below 0 gives 0 (1 for p = 0).
float power(float x, float p) {
  if (p == 0.0f) return 1.0f;
  return x > 0.0f ? std::pow(x, p) : 0.0f;
}

float ratio(float a, float b) { return std::abs(b) > 1.0e-12f ? a / b : 0.0f; }

}  // namespace

bool septic_runs_today(int j) {
  if (!hru_module::sep_type.in_bounds(j)) return false;
  const int isep = hru_module::sep_type(j);
  if (isep <= 0 || !db_module::sep.in_bounds(isep)) return false;
  if (!sp::sep_hru.in_bounds(j)) make_states();
  if (!sp::sep_hru.in_bounds(j) || sp::sep_hru(j).state == 0) return false;
  if (time_module::sim_time.yr < db_module::sep(isep).yr) return false;
  const int ly = hru_module::sep_layer.in_bounds(j) ? hru_module::sep_layer(j) : 0;
  const auto& sol = soil_module::soil;
  return sol.in_bounds(j) && ly >= 1 && ly <= sol(j).nly && sol(j).phys(ly).tmp > 0.0f;
}

void septic_daily(int j) {
  namespace om = organic_mineral_mass_module;
  using namespace hru_module;
  if (!sep_type.in_bounds(j)) return;
  const int isep = sep_type(j);
  if (isep <= 0 || !db_module::sep.in_bounds(isep)) return;
  if (!sp::sep_hru.in_bounds(j)) make_states();
  if (!sp::sep_hru.in_bounds(j)) return;
  const auto& rec = db_module::sep(isep);
  const int ieff = rec.typ;
  // The biozone layer and the one below it, which takes what leaves the biozone.
  const int L = sep_layer.in_bounds(j) ? sep_layer(j) : 0;
  if (!soil_module::soil.in_bounds(j) || !om::soil1.in_bounds(j)) return;
  auto& sol = soil_module::soil(j);
  auto& m = om::soil1(j);
  if (L < 1 || L >= sol.nly || !m.mn.in_bounds(L + 1) || !m.mp.in_bounds(L + 1) || !m.tot.in_bounds(L) ||
      !m.hact.in_bounds(L))
    return;
  if (!db_module::septic_db.in_bounds(ieff)) return;
  const auto& q = db_module::septic_db(ieff);
  auto& s = sp::sep_hru(j);
  auto& ph = sol.phys(L);
  const float area = hru(j).area_ha;
  if (area <= 0.0f) return;
  // Biozone coefficients by their place in the record: S11 depth, S12 thickness, S15..S31.
  const auto S = [&rec](int k) -> float {
    if (k == 11) return rec.z;
    if (k == 12) return rec.thk;
    return rec.coef[k - 13];
  };

  if (s.state == 2) {
    ++s.days;
    if (s.days < rec.tfail) return;
    // Repaired: the biozone starts afresh.
    ph.ul = (ph.por - ph.wp) * S(12);
    ph.fc = S(12) * (ph.up - ph.wp);
    s.state = 1;
    s.days = 0;
    m.mp(L).lab = 0.0f;
    m.mp(L).act = 0.0f;
    m.hact(L).nitrogen = 0.0f;
    m.hact(L).phosphorus = 0.0f;
    m.tot(L).phosphorus = 0.0f;
    m.mn(L) = {};
    s.bz_biom = 0.0f;
    s.bz_clog = 0.0f;
    s.bz_bod = 0.0f;
    s.bz_fc = 0.0f;
    return;
  }

  // The water that percolated out of the biozone today carries its nitrogen and phosphorus
  // into the layer below.
  s.bz_w = sol.ly(L).prk;
  const float sep_q = sep_flow.in_bounds(j) ? sep_flow(j) : 0.0f;
  const float A = sep_q * area * 10.0f;  // effluent, m3/day
  const float B = A / area / 1000.0f;    // mg/L to kg/ha

  // 1. Effluent loads.
  m.tot(L).nitrogen += 0.5f * q.sep_orgn * B;
  m.hact(L).nitrogen += 0.5f * q.sep_orgn * B;
  m.tot(L).phosphorus += 0.5f * q.sep_orgp * B;
  m.hact(L).phosphorus += 0.5f * q.sep_orgp * B;
  m.mn(L).no3 += (q.sep_no3 + q.sep_no3b) * B;
  m.mn(L).nh4 += q.sep_nh4 * B;
  m.mp(L).lab += q.sep_minp * B;
  nutrient_day_module::nb_book(j, &nutrient_day_module::NUTRIENT_BALANCE_DAY::septic_n,
                               2.0f * (0.5f * q.sep_orgn * B) + (q.sep_no3 + q.sep_no3b) * B + q.sep_nh4 * B);
  nutrient_day_module::nb_book(j, &nutrient_day_module::NUTRIENT_BALANCE_DAY::septic_p,
                               2.0f * (0.5f * q.sep_orgp * B) + q.sep_minp * B);

  // 2. Clogging fills the pores; the system fails when they are full.
  const float s15 = S(15) * 10.0f;
  const float g = ph.fc + ratio(power(ph.ul - ph.fc, S(19)) * S(18) * s.bz_grow, s15);
  ph.fc = g;
  const float h = S(12) * ph.por - ratio(s.bz_clog, s15);
  if (g >= h) {
    ph.ul = g;
    s.state = 2;
  } else {
    ph.ul = h;
  }

  // 3. Water through the biozone and its oxygen demand.
  const float J = (sep_q + ph.st + sol.ly(L).prk) * area * 10.0f;
  float K = ratio((s.bz_bod + B * q.sep_dem) * area, J) * 1000.0f;

  // 4. Clogging mass.
  const float Y = power(s.bz_w, S(25)) * S(24) * s.bz_biom;
  s.bz_clog += std::max(0.0f, S(21) * A * q.sep_grow / (1000.0f * area) + S(22) * s.bz_biom - Y);

  // 5. Biomass density.
  const float N = ratio(s.bz_biom, 10.0f * S(12) * ph.por);

  // 6. Oxygen demand decays.
  K *= std::exp(-std::min(4.0f, std::max(0.0f, S(16) * N)));
  s.bz_bod = 10.0f * ph.st * K / 1000.0f;

  // 7. Fecal coliform mixes with the effluent and dies.
  const float held = area * 10.0f * ph.st;
  const float f = ratio(held, A + held);
  s.bz_fc = (s.bz_fc * f + q.sep_mix * (1.0f - f)) * std::exp(-std::max(0.0f, S(20) * N));

  // 8. Nitrogen: nitrification, ammonium carried below, denitrification.
  auto& mn = m.mn(L);
  const float nitrified = (1.0f - std::exp(-std::max(0.0f, S(26) * N))) * mn.nh4;
  mn.nh4 -= nitrified;
  const float U = s.bz_w * area * 10.0f;
  const float moved_n = std::max(0.0f, std::min(0.2f * ratio(U, J) * mn.nh4, 0.5f * mn.nh4));
  mn.nh4 -= moved_n;
  m.mn(L + 1).nh4 += moved_n;
  mn.no3 = (mn.no3 + nitrified) * std::exp(-std::max(0.0f, S(27) * N));

  // 9. Phosphorus: sorption when the solution holds little, then leaching below.
  float W = m.mp(L).lab;
  float X = ratio(area * W, J) * 1000.0f;
  const float zmax = sol.phys(sol.nly).z;
  if (area * W < std::min(S(28) * X, S(29)) * 0.0016f * ((zmax - S(11)) * area * 10.0f) * (1.0f - ph.por)) {
    const float sum = W + m.mp(L).act;
    const float y = std::min(W, S(31) + S(30) * sum);
    m.mp(L).act = sum - y;
    W = y;
    X = ratio(area * W, J) * 1000.0f;
  }
  const float moved_p = std::clamp(X * 0.01f * U / area * 0.001f, 0.0f, std::max(0.0f, W));
  m.mp(L).lab = W - moved_p;
  m.mp(L + 1).lab += moved_p;

  // 10. Biomass growth.
  const float F = std::max(1.0e-6f, S(17) * (q.sep_dem * A - U * K) / (1000.0f * area) - S(23) * s.bz_biom -
                                        S(22) * s.bz_biom - Y);
  s.bz_grow = F;
  s.bz_biom += F;
}
