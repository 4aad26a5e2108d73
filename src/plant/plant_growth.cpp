#include "plant/plant_growth.h"

#include <algorithm>
#include <cmath>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/cs_soil_plant.h"
#include "constituents/salt_module.h"
#include "constituents/salt_plant.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "plant/plant_phenology.h"
#include "plant/plant_support.h"
#include "plant/plant_uptake.h"
#include "platform/value_memo.h"

namespace {
// The exponentials of the growth curves (nutrient demand, leaf area, CO2 response), by their
// arguments: the plants of one database record meet the same stages and CO2.
plat::ValueMemo rue_co2_exp_memo;
plat::ValueMemo leaf_area_exp_memo;
plat::ValueMemo n_curve_exp_memo;
plat::ValueMemo p_curve_exp_memo;
plat::ValueMemo lai_curve_exp_memo;
plat::ValueMemo lai_years_curve_exp_memo;
}  // namespace

using namespace plant_module;
using organic_mineral_mass_module::pl_mass;
using organic_mineral_mass_module::soil1;
using plant_support::plant_curve;
using plant_support::plant_record;

namespace {

// Stage on the nutrient curves: the age share of a perennial, else the heat units reached.
float nutrient_stage(int j, int ipl) {
  const auto& st = pcom(j).status(ipl);
  if (plant_support::plant_bits(j, ipl) & plant_support::PERENNIAL)
    return static_cast<float>(st.cur_yrs_mat) /
           static_cast<float>(std::max(1, plant_record(j, ipl).years_to_maturity));
  return st.phu_plant;
}

// Optimal nitrogen fraction and mass and the nitrogen demand of plant ipl at stage x.
void n_demand_at(int j, int ipl, const db_module::PLANT_DB_RECORD& d, const db_module::PLANT_CURVES& cv, float x) {
  const float f = d.n_frac_mature + (d.n_frac_emerge - d.n_frac_mature) *
                                         (1.0f - plant_support::scurve(n_curve_exp_memo, x, cv.n_c1, cv.n_c2));
  pcom(j).nut_frac(ipl).n = f;
  const auto& tot = pl_mass(j).tot(ipl);
  n_opt(ipl) = std::max(tot.nitrogen, f * tot.mass);
  n_demand(ipl) = n_opt(ipl) - tot.nitrogen;
}

// The same for phosphorus, whose demand is half as much again as the shortfall.
void p_demand_at(int j, int ipl, const db_module::PLANT_DB_RECORD& d, const db_module::PLANT_CURVES& cv, float x) {
  const float f = d.p_frac_mature + (d.p_frac_emerge - d.p_frac_mature) *
                                         (1.0f - plant_support::scurve(p_curve_exp_memo, x, cv.p_c1, cv.p_c2));
  pcom(j).nut_frac(ipl).p = f;
  const auto& tot = pl_mass(j).tot(ipl);
  p_opt(ipl) = std::max(tot.phosphorus, f * tot.mass);
  p_demand(ipl) = 1.5f * (p_opt(ipl) - tot.phosphorus);
}

}  // namespace

void plant_growth_daily(const hru_module::HRU_DAY& day) {
  const int j = day.ihru;
  const float tave = day.w.tave;
  auto& pc = pcom(j);
  plant_heat_units_demand(j, tave);
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    bm_grow = {};
    if (plant_support::plant_bits(j, ipl) & plant_support::TEMP_GRO) plant_dormancy(j, ipl, day.w.day_length);
    auto& st = pc.status(ipl);
    if (plant_support::flag_is(st.gro, 'y') && plant_support::flag_is(st.dorm, 'n')) {
      int jj = j;
      plant_biomass_growth(j, ipl, day.vap_deficit, tave);
      plant_root_canopy(jj, ipl);
      plant_leaf_area(j, ipl);
      plant_senescence(j, ipl);
      plant_harvest_index(jj, ipl, day.pet, day.eplant);
      plant_mass_partition(jj, ipl);
    }
    if (time_module::sim_time.end_yr == 1) plant_year_end_biomass(j, ipl);
  }
}

void plant_heat_units_demand(int j, float tave) {
  auto& pc = pcom(j);
  n_demand_com = 0.0f;
  p_demand_com = 0.0f;
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    auto& st = pc.status(ipl);
    if (!(plant_support::flag_is(st.gro, 'y') && plant_support::flag_is(st.dorm, 'n'))) {
      // No demand of the day for a plant not growing now: one that leaves dormancy later in the
      // day grows without taking up nutrients, rather than with the demand another HRU's plant
      // (or an earlier day, or the run before a re-run) left in the shared arrays.
      if (n_demand.in_bounds(ipl)) n_demand(ipl) = 0.0f;
      if (p_demand.in_bounds(ipl)) p_demand(ipl) = 0.0f;
      continue;
    }
    const auto& d = plant_record(j, ipl);
    const float t = tave - d.temp_base;
    if (st.phu_mat > 0.1f) {
      st.phu_plant += std::max(0.0f, t / st.phu_mat);
      if (st.phu_mat_yrs > 0.0f) st.phu_yrs += std::max(0.0f, t / st.phu_mat_yrs);
    }
    // Both demands read the plant at the same stage of its curves.
    const auto& cv = plant_curve(j, ipl);
    const float x = nutrient_stage(j, ipl);
    n_demand_at(j, ipl, d, cv, x);
    p_demand_at(j, ipl, d, cv, x);
    n_demand_com += n_demand(ipl);
    p_demand_com += p_demand(ipl);
  }
  // The profile's nitrate and labile P, which the growing plants' shares read only when the
  // community asks for some nutrient (a share is 1 otherwise): the sums run in locals, layer by
  // layer from +0 as the shared totals would, and are stored once.
  float no3 = 0.0f;
  float labp = 0.0f;
  if ((n_demand_com > 0.0f || p_demand_com > 0.0f) && soil1.in_bounds(j)) {
    const auto& s = soil1(j);
    if (s.nly >= 1) {
      // Both pools' bounds are checked once, and the layers reached through plain pointers.
      (void)s.mn(s.nly);
      (void)s.mp(s.nly);
      const auto* mn = &s.mn(1);
      const auto* mp = &s.mp(1);
      for (int ly = 0; ly < s.nly; ++ly) {
        no3 += mn[ly].no3;
        labp += mp[ly].lab;
      }
    }
  }
  soil_no3_sum = no3;
  soil_labp_sum = labp;
}

float plant_temp_stress_factor(float tave, float topt, float tb) {
  // An optimum at or below the base temperature leaves no range to grow in.
  if (topt - tb <= 1.0e-6f) return tave > tb ? 1.0f : 0.0f;
  const float r = (tave - tb) / (topt - tb);
  // Below the base and from twice the optimum range on there is no growth; the sine would rise
  // again above r = 2.
  if (r <= 0.0f || r >= 2.0f) return 0.0f;
  return std::clamp(std::sin(1.5707f * r), 0.0f, 1.0f);
}

void plant_temp_stress(int j, int ipl, float tave) {
  const auto& d = plant_record(j, ipl);
  pcom(j).stress(ipl).strstmp = plant_temp_stress_factor(tave, d.temp_opt, d.temp_base);
}

void plant_biomass_growth(int j, int ipl, float vap_deficit, float tave) {
  auto& pc = pcom(j);
  auto& st = pc.status(ipl);
  auto& ss = pc.stress(ipl);
  const auto& d = plant_record(j, ipl);
  const auto& cv = plant_curve(j, ipl);
  if (st.phu_plant > 1.0f) return;  // mature: no more growth

  // Radiation-use efficiency under the year's CO2 and the day's vapour-pressure deficit.
  float e = d.rue;
  if (basin_module::basin_parameters.co2_ppm > 350.0f) {
    float c = basin_module::basin_parameters.co2_ppm;
    const int iyr = time_module::sim_time.yr_count;
    if (climate_module::co2_by_year.in_bounds(iyr)) c = climate_module::co2_by_year(iyr);
    e = 100.0f * c / (c + plat::memo_exp(rue_co2_exp_memo, cv.co2_c1 - cv.co2_c2 * c));
  }
  if (vap_deficit > 1.0f) {
    e -= (vap_deficit - 1.0f) * d.rue_vpd_decline;
    e = std::max(e, 0.27f * d.rue);
  }
  bioday_pot = std::max(0.0f, e * par_plant(ipl));
  ss.strstmp = plant_temp_stress_factor(tave, d.temp_opt, d.temp_base);

  // Shares of the soil's nutrients when the community asks for more than there is.
  n_share = n_demand_com > soil_no3_sum && n_demand_com > 0.0f ? n_demand(ipl) / n_demand_com : 1.0f;
  p_share = p_demand_com > soil_labp_sum && p_demand_com > 0.0f ? p_demand(ipl) / p_demand_com : 1.0f;
  n_demand(ipl) = std::min(n_demand(ipl), 4.0f * d.n_frac_mature * bioday_pot);
  if (p_demand(ipl) > 10.0f) p_demand(ipl) = std::min(p_demand(ipl), 4.0f * d.p_frac_mature * bioday_pot);
  // Both uptakes read the same root zone: the first that takes finds its bottom.
  float root_zone = 0.0f;
  plant_n_uptake(j, ipl, root_zone);
  plant_p_uptake(j, ipl, root_zone);
  const auto& cat = constituent_mass_module::constituent_catalog;
  if (cat.salt_list.num > 0 && salt_module::salt_uptake_on == 1) plant_salt_uptake(j, ipl);
  if (cat.cs_list.num > 0) plant_cs_uptake(j, ipl);

  const int mode = basin_module::basin_codes.plant_stress_mode;
  if (mode == 1) {
    ss.strsw = ss.strsa = ss.strsn = ss.strsp = ss.strstmp = ss.strss = 1.0f;
  } else if (mode == 2) {
    ss.strsn = ss.strsp = 1.0f;
  }
  // The salt factor either joins the minimum of the stresses or scales the minimum of the others.
  float g;
  if (salt_module::salt_stress_combine == 1) {
    g = std::min({ss.strsw, ss.strstmp, ss.strsn, ss.strsp, ss.strsa});
    if (cat.salt_list.num > 0) g *= ss.strss;
  } else {
    g = std::min({ss.strsw, ss.strstmp, ss.strsn, ss.strsp, ss.strsa, ss.strss});
  }
  ss.growth_factor = std::clamp(g, 0.0f, 1.0f);

  bm_grow.mass = bioday_pot * ss.growth_factor;
  bm_grow.carbon = 0.42f * bm_grow.mass;
  if (basin_module::basin_codes.carbon_model == 2 && nutrient_day_module::pl_cflux.in_bounds(j))
    nutrient_day_module::pl_cflux(j).npp_c += 0.42f * bm_grow.mass;

  ss.strsw_sum += 1.0f - ss.strsw;
  ss.strstmp_sum += 1.0f - ss.strstmp;
  ss.strsn_sum += 1.0f - ss.strsn;
  ss.strsp_sum += 1.0f - ss.strsp;
  ss.strsa_sum += 1.0f - ss.strsa;
}

void plant_leaf_area(int j, int ipl) {
  auto& pc = pcom(j);
  auto& st = pc.status(ipl);
  auto& gr = pc.growth(ipl);
  const auto& d = plant_record(j, ipl);
  const auto& cv = plant_curve(j, ipl);
  const bool perennial = (plant_support::plant_bits(j, ipl) & plant_support::PERENNIAL) != 0;

  const float f = plant_support::scurve(lai_curve_exp_memo, st.phu_plant, cv.lai_c1, cv.lai_c2);
  const float f0 = std::min(f, gr.lai_frac);
  gr.lai_frac = f;
  if (st.phu_plant >= d.lai_decline_hu) return;  // leaf area now follows senescence

  float lai_max = st.lai_pot;
  if (perennial) {
    st.cur_yrs_mat = std::max(st.cur_yrs_mat, 1);
    const float age = static_cast<float>(st.cur_yrs_mat) / static_cast<float>(std::max(1, d.years_to_maturity));
    // A mature plant's age share is 1, whose every power is 1 (a NaN exponent's too): the power
    // need not be formed.
    const float grown = age == 1.0f ? 1.0f : std::pow(age, d.tree_lai_exp);
    lai_max = std::min(st.lai_pot, st.lai_pot * grown);
    gr.cht = d.canopy_height_max *
             std::sqrt(plant_support::scurve(lai_years_curve_exp_memo, st.phu_yrs, cv.lai_c1, cv.lai_c2));
    gr.lai_perennial = 0.03f;
  } else {
    gr.cht = d.canopy_height_max * std::sqrt(f);
  }
  const float l0 = std::min(lai_max, gr.lai);

  // Share of the light this plant wins against the community's canopy.
  float heights = 0.0f;
  for (int i = 1; i <= pc.npl; ++i) heights += pc.growth(i).cht;
  const float s_all = l0 * heights;
  const float share = s_all > 1.0e-6f ? gr.cht * l0 / s_all : 1.0f;

  const float dl = (f - f0) * std::sqrt(pc.stress(ipl).strsw) * lai_max *
                   (1.0f - plat::memo_exp(leaf_area_exp_memo, 5.0f * (l0 - lai_max))) * share;
  gr.phu_lai = st.phu_plant;
  gr.lai = std::min(lai_max, l0 + dl);
  gr.lai_peak = gr.lai;
}

void plant_root_canopy(int j, int ipl) {
  auto& pc = pcom(j);
  auto& st = pc.status(ipl);
  auto& gr = pc.growth(ipl);
  const auto& d = plant_record(j, ipl);
  const float zmx = soil_module::soil.in_bounds(j) ? soil_module::soil(j).zmx : 0.0f;
  const int bits = plant_support::plant_bits(j, ipl);
  const float x = (bits & plant_support::ANNUAL) ? st.phu_plant : st.phu_yrs;
  gr.root_dep = std::max(25.4f, std::min(zmx, 2.5f * x * 1000.0f * d.root_depth_max));
  const float re = d.root_frac_start;
  const float rm = d.root_frac_end;
  if (bits & plant_support::PERENNIAL) {
    const int y = d.years_to_maturity;
    if (y >= 1) {
      const float r = static_cast<float>(st.cur_yrs_mat) / static_cast<float>(y);
      gr.root_frac = r < 0.2f ? re - (re - rm) * r / 0.2f : rm;
    } else {
      gr.root_frac = rm;
    }
  } else {
    gr.root_frac = re - (re - rm) * std::min(1.0f, st.phu_plant);
  }
  auto& pm = pl_mass(j);
  pm.root(ipl).mass = gr.root_frac * pm.tot(ipl).mass;
}
