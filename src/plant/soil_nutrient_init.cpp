#include <algorithm>
#include <cmath>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/soil_db.h"
#include "plant/nutrients_sol_db.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_init.h"

namespace {

// The nutrient starting set of HRU j: its soil-plant set's record, else the defaults.
db_module::NUTRIENTS_SOL_RECORD hru_nutrient_set(int j) {
  const auto& sets = db_module::sol_plt_ini;
  const int iset = hru_module::hru(j).db.soil_plant_init;
  int inut = 0;
  if (sets.in_bounds(iset)) inut = sets(iset).nut;
  const auto& tab = db_module::sol_nut;
  if (tab.in_bounds(inut)) return tab(inut);
  if (tab.in_bounds(0)) return tab(0);
  return {};
}

template <class T>
void layer_array(plat::Array1<T>& a, int nly) {
  a.allocate(1, nly);
}

}  // namespace

// Pools of one HRU's profile sized to its layers, all zero.
void soil_mass_allocate(organic_mineral_mass_module::SOIL_PROFILE_MASS1& s, int nly) {
  s.nly = nly;
  const int n = std::max(nly, 0);
  // The pools are taken in the order in which the day's decomposition and sediment losses read
  // them, those of the layered carbon cycle last, so that the pools read together lie next to
  // each other.
  layer_array(s.cbn, n);
  layer_array(s.mn, n);
  layer_array(s.mp, n);
  for (auto* a : {&s.hact, &s.hsta, &s.rsd, &s.str, &s.meta, &s.man, &s.lig, &s.tot, &s.hs, &s.hp, &s.microb})
    layer_array(*a, n);
}

void soil_nutrient_init(int j, int isol) {
  using namespace organic_mineral_mass_module;
  auto& sol = soil_module::soil(j);
  if (!soil1.allocated()) soil1.allocate(1, hru_module::hru.ubound());
  auto& s = soil1(j);
  soil_mass_allocate(s, sol.nly);
  if (sol.nly < 1) return;
  const auto nut = hru_nutrient_set(j);
  const auto& bsn = basin_module::basin_parameters;

  // Carbon of the top layer from the soil record, decaying exponentially with depth below.
  float cbn1 = 0.0f;
  const auto& sdb = db_module::soildb;
  if (sdb.in_bounds(isol) && sdb(isol).ly.allocated() && sdb(isol).ly.ubound() >= 1) cbn1 = sdb(isol).ly(1).cbn;
  s.cbn(1) = std::max(0.001f, cbn1);
  for (int ly = 2; ly <= sol.nly; ++ly) s.cbn(ly) = s.cbn(1) * std::exp(-nut.exp_co * sol.phys(ly).z);

  // Nitrate and labile P: surface concentrations (mg/kg) decaying with depth, in kg/ha.
  const float lab_p = nut.lab_p > 1.0e-9f ? nut.lab_p : 5.0f;
  const float nitrate = nut.nitrate > 1.0e-9f ? nut.nitrate : 7.0f;
  for (int ly = 1; ly <= sol.nly; ++ly) {
    auto& p = sol.phys(ly);
    p.conv_wt = p.bd * p.thick / 100.0f;
    const float e = std::exp(-nut.exp_co * p.z);
    s.mn(ly).no3 = nitrate * e * p.conv_wt;
    s.mp(ly).lab = lab_p * e * p.conv_wt;
  }

  // Active and stable mineral P in equilibrium with the labile P.
  if (basin_module::basin_codes.soil_p_method != 0) {
    const float psp = bsn.psp;
    for (int ly = 1; ly <= sol.nly; ++ly) {
      auto& mp = s.mp(ly);
      mp.act = mp.lab * (1.0f - psp) / psp;
      mp.sta = 4.0f * mp.act;
    }
  } else {
    // The coefficient is the layer's own; the basin value stays as read.
    for (int ly = 1; ly <= sol.nly; ++ly) {
      const auto& p = sol.phys(ly);
      auto& mp = s.mp(ly);
      const float lab_conc = p.conv_wt > 0.0f ? mp.lab / p.conv_wt : 0.0f;
      // The carbon of the layer's total organic pool is not filled yet, so its term drops out.
      float psp = p.clay > 0.0f ? 0.43f - 0.035f * s.tot(ly).carbon + 0.001f * lab_conc - 0.045f * std::log(p.clay)
                          : 0.4f;
      psp = std::clamp(psp, 0.05f, 0.9f);
      mp.act = mp.lab * (1.0f - psp) / psp;
      float ssp = 1.0f;
      if (p.conv_wt > 0.0f && mp.lab + mp.act > 0.0f)
        ssp = 25.044f * std::pow((mp.lab + mp.act) / p.conv_wt, -0.3833f);
      ssp = std::clamp(ssp, 1.0f, 7.0f);
      mp.sta = ssp * (mp.lab + mp.act);
    }
  }

  // Organic pools from the layer's soil mass and carbon.
  const float f = nut.fr_hum_act >= 1.0e-9f ? nut.fr_hum_act : 0.02f;
  for (int ly = 1; ly <= sol.nly; ++ly) {
    const auto& p = sol.phys(ly);
    const float sm = p.thick * 10000.0f * p.bd;  // kg/ha
    const float c = s.cbn(ly) * sm / 100.0f;
    auto pool = [](float m, float cc, float cn, float cp) { return ORGANIC_MASS{m, cc, cc / cn, cc / cp}; };
    s.tot(ly) = pool(sm, c, 10.0f, 100.0f);
    s.hact(ly) = pool(f * sm, f * c, 10.0f, 80.0f);
    s.hsta(ly) = pool((1.0f - f) * sm, (1.0f - f) * c, 10.0f, 80.0f);
    s.hs(ly) = pool(0.54f * sm, 0.2268f * c, 10.0f, 80.0f);
    s.hp(ly) = pool(0.44f * sm, 0.1848f * c, 10.0f, 80.0f);
    s.microb(ly) = pool(0.02f * sm, 0.0084f * c, 8.0f, 80.0f);
    s.str(ly) = ORGANIC_MASS{sm / 1000.0f, 0.0f, 0.0f, 0.0f};
    s.lig(ly) = ORGANIC_MASS{0.8f * sm / 1000.0f, 0.0f, 0.0f, 0.0f};
    s.meta(ly) = ORGANIC_MASS{sm / 1000.0f, 0.0f, 0.0f, 0.0f};
    s.rsd(ly) = ORGANIC_MASS{};
  }
}
