#include "plant/plant_init.h"

#include <algorithm>
#include <cmath>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/landuse_db.h"
#include "input/plant_db.h"
#include "input/urban_septic_db.h"
#include "plant/carbon_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "plant/plant_phenology.h"
#include "plant/plant_growth.h"
#include "plant/plant_support.h"

using organic_mineral_mass_module::ORGANIC_MASS;

namespace plant_support {

int plant_bits_of_record(int idb) {
  return class_bits(db_module::plant_db(db_module::plant_db.in_bounds(idb) ? idb : 0));
}

void plant_class_bits_build() {
  const auto& db = db_module::plant_db;
  auto& bits = plant_module::pl_class_bits;
  if (!db.allocated()) return;
  if (bits.allocated() && bits.lbound() == db.lbound() && bits.ubound() == db.ubound()) return;
  bits.allocate(db.lbound(), db.ubound(), 0);
  for (int i = db.lbound(); i <= db.ubound(); ++i) bits(i) = class_bits(db(i));
}

}  // namespace plant_support

namespace {

// Month of a day of year in the current month table (the last month for a day past its end).
int month_of(int day) {
  const auto& nd = time_module::ndays;
  for (int m = 1; m <= 12; ++m)
    if (day <= nd(m + 1)) return m;
  return 12;
}

// The day of year 1..365 that a running day number stands for.
int wrap_day(int i) {
  while (i > 365) i -= 365;
  return i;
}

float mean_temp(const float (&tm)[12], int day) { return tm[month_of(wrap_day(day)) - 1]; }

// Day of year on which a day-length-triggered plant resumes growth: the first day whose day
// length reaches the shortest day plus the dormancy threshold, searched over the half year
// after the winter solstice.
int day_length_start(int ig) {
  const auto& d = climate_module::wgn_pms(ig);
  const int first = climate_module::wgn(ig).lat > 0.0f ? 1 : 181;
  for (int i = first; i <= first + 180; ++i) {
    const float decl = std::asin(0.4f * std::sin((static_cast<float>(i) - 82.0f) / 58.09f));
    const float c = d.lat_cos != 0.0f ? -d.lat_sin * std::tan(decl) / d.lat_cos : 0.0f;
    const float h = c > 1.0f ? 0.0f : (c >= -1.0f ? std::acos(c) : 3.1416f);
    if (7.6394f * h >= d.day_length_min + d.dormancy_hours) return i;
  }
  return first + 181;
}

// Makes the per-plant work values hold at least n plants.
void size_work_values(int n) {
  using namespace plant_module;
  const int want = std::max(20, n);
  if (n_demand.allocated() && n_demand.ubound() >= want) return;
  for (auto* a : {&n_demand, &p_demand, &n_opt, &p_opt, &par_plant, &ep_plant}) a->allocate(1, want, 0.0f);
}

// Makes the per-HRU arrays of the plants exist for every HRU.
void allocate_hru_arrays() {
  using namespace plant_module;
  using namespace organic_mineral_mass_module;
  const int n = hru_module::hru.ubound();
  if (!pcom.allocated()) pcom.allocate(1, n);
  if (!pl_mass.allocated()) pl_mass.allocate(1, n);
  if (!rsd1.allocated()) rsd1.allocate(1, n);
  if (!soil1.allocated()) soil1.allocate(1, n);
  for (auto* a : {&cover_min_hru, &rsd_decomp_hru})
    if (!a->allocated()) a->allocate(1, n, 0.0f);
  size_work_values(0);
  using namespace nutrient_day_module;
  if (!hnb_day.allocated()) hnb_day.allocate(1, n);
  if (!hls_day.allocated()) hls_day.allocate(1, n);
  if (!soil_c_loss.allocated()) soil_c_loss.allocate(1, n);
  if (!pl_cflux.allocated()) pl_cflux.allocate(1, n);
  if (!rsd_cflux.allocated()) rsd_cflux.allocate(1, n);
  if (!solp_recharge.allocated()) solp_recharge.allocate(1, n, 0.0f);
  using namespace carbon_module;
  if (!tillage_days.allocated()) tillage_days.allocate(1, n, 0);
  if (!tillage_depth.allocated()) tillage_depth.allocate(1, n, 0.0f);
  if (!tillage_factor.allocated()) tillage_factor.allocate(1, n, 1.0f);
}

// Position of a plant name in the basin list, appended when absent.
int basin_list_index(const plat::Chr<4>& name) {
  using namespace plant_module;
  const plat::Chr<16> nm = name.view();
  const int n = plant_list_bsn.allocated() ? plant_list_bsn.ubound() : 0;
  for (int i = 1; i <= n; ++i)
    if (plant_list_bsn(i) == nm) return i;
  plat::Array1<plat::Chr<16>> names(1, n + 1);
  plat::Array1<CROP_YIELD> yb(1, n + 1), ya(1, n + 1);
  for (int i = 1; i <= n; ++i) {
    names(i) = plant_list_bsn(i);
    yb(i) = crop_yld_bsn(i);
    ya(i) = crop_yld_aa(i);
  }
  names(n + 1) = nm;
  plant_list_bsn = std::move(names);
  crop_yld_bsn = std::move(yb);
  crop_yld_aa = std::move(ya);
  return n + 1;
}

}  // namespace

int planting_day(const float (&tm)[12], float lat) {
  float hu0 = 0.0f;
  for (int i = 1; i <= 365; ++i) hu0 += std::max(0.0f, mean_temp(tm, i));
  const int first = lat > 0.0f ? 1 : 181;
  float sum = 0.0f;
  for (int i = first; i < first + 365; ++i) {
    sum += std::max(0.0f, mean_temp(tm, i));
    if (sum > 0.15f * hu0) return wrap_day(i);
  }
  return 0;
}

float heat_units_to_maturity(const float (&tm)[12], int start, int days, float tb) {
  if (days < 0) return 0.0f;
  float sum = 0.0f;
  if (days == 0) {
    for (int i = 1; i <= 365; ++i) sum += std::max(0.0f, mean_temp(tm, i) - tb);
    return 0.95f * sum;
  }
  const int s = std::max(1, start);
  for (int i = s; i <= s + days; ++i) sum += std::max(0.0f, mean_temp(tm, i) - tb);
  return sum;
}

void plant_community_init(int lu_change, int j) {
  using namespace plant_module;
  using namespace organic_mineral_mass_module;
  using plant_support::scurve;
  allocate_hru_arrays();
  plant_support::plant_class_bits_build();
  auto& h = hru_module::hru(j);
  auto& pc = pcom(j);
  auto& pm = pl_mass(j);
  auto& rs = rsd1(j);
  const auto& sol = soil_module::soil(j);
  const int k = h.plant_cov;
  const auto& coms = db_module::plant_communities;

  // A rebuilt community starts from nothing; so does an HRU without plants.
  pc.npl = 0;
  pc.pl_name = {};
  pc.growth = {};
  pc.stress = {};
  pc.status = {};
  pc.nut_frac = {};
  pm = {};
  rs.tot = {};
  cover_min_hru(j) = 0.0f;
  rsd_decomp_hru(j) = 0.0f;
  pc.cover_coef = 0.0f;
  pc.laimx_sum = 0.0f;

  if (k > 0 && coms.in_bounds(k)) {
    const auto& rec = coms(k);
    const int npl = rec.plants.allocated() ? std::max(0, std::min(rec.plant_count, rec.plants.ubound())) : 0;
    pc.npl = npl;
    size_work_values(npl);
    pc.pl_name.allocate(1, npl);
    pc.growth.allocate(1, npl);
    pc.stress.allocate(1, npl);
    pc.status.allocate(1, npl);
    pc.nut_frac.allocate(1, npl);
    for (auto* a : {&pm.tot, &pm.ab_gr, &pm.leaf, &pm.stem, &pm.root, &pm.seed, &pm.yield_tot, &pm.yield_yr})
      a->allocate(1, npl);
    rs.tot.allocate(1, npl);
    for (int ipl = 1; ipl <= npl; ++ipl) pc.status(ipl).uptake_layer.allocate(1, std::max(0, sol.nly), 0.0f);

    pc.com_db = k;
    pc.rot_yr = 1;
    const int ig = plant_support::hru_wgn(j);
    float tm[12] = {};
    float lat = 0.0f;
    if (ig > 0) {
      const auto& g = climate_module::wgn(ig);
      for (int m = 1; m <= 12; ++m) tm[m - 1] = (g.tmax_mean(m) + g.tmin_mean(m)) / 2.0f;
      lat = g.lat;
    }

    for (int ipl = 1; ipl <= npl; ++ipl) {
      const auto& e = rec.plants(ipl);
      const int idb = db_module::plant_db.in_bounds(e.db_index) ? e.db_index : 0;
      const auto& d = db_module::plant_db(idb);
      const auto& cv = db_module::plant_curves.in_bounds(idb) ? db_module::plant_curves(idb) : db_module::PLANT_CURVES{};
      auto& st = pc.status(ipl);
      auto& gr = pc.growth(ipl);
      pc.pl_name(ipl) = e.name.view().substr(0, 4);

      // Starting surface residue of the plant.
      const float rm = e.residue_init;
      rs.tot(ipl) = ORGANIC_MASS{rm, 0.43f * rm, 0.43f * rm / 57.0f, 0.43f * rm / 300.0f};

      st.gro = e.growing;
      st.dorm = "y";
      st.pl_db = idb;

      // Heat units to maturity, summed from the plant's own start day: the planting day of an
      // annual, else the day its day length wakes it.
      int start = 0;
      if (d.days_to_maturity > 0 && ig > 0) {
        if (plant_support::is_annual(d)) start = planting_day(tm, lat);
        if (start == 0) start = day_length_start(ig);
      }
      st.phu_mat = ig > 0 ? heat_units_to_maturity(tm, start, d.days_to_maturity, d.temp_base) : 0.0f;

      pc.name = rec.name.view().substr(0, 35);
      pc.rot_yr = rec.rotation_year;

      st.phu_plant = e.hu_frac_init;
      const float f_age = e.age_frac_init;
      const float x = plant_support::is_perennial(d) ? f_age : st.phu_plant;
      gr.cht = plant_support::is_perennial(d) ? d.canopy_height_max * f_age
                                              : d.canopy_height_max * std::sqrt(scurve(x, cv.lai_c1, cv.lai_c2));
      gr.lai_frac = scurve(x, cv.lai_c1, cv.lai_c2);
      gr.lai = st.gro == "y" ? e.lai_init : 0.0f;
      pc.laimx_sum += d.lai_max;
      pm.tot(ipl).mass = e.biomass_init;
      st.cur_yrs_mat = std::max(1, static_cast<int>(f_age * static_cast<float>(d.years_to_maturity)));
      st.phu_mat_yrs = st.phu_mat * static_cast<float>(d.years_to_maturity);
      // The cover factor's exponent per percent of residue cover is the community-summed
      // coefficient (0.04 by default), not the per-tonne residue-cover coefficient (0.4), which
      // already turns residue mass into cover and would make 30 percent cover stop all erosion.
      pc.cover_coef += d.community_sum_coef;
      cover_min_hru(j) += cv.ln_usle_c_min;
      rsd_decomp_hru(j) += d.residue_decomp;

      // Optimal nutrient fractions at the starting stage.
      auto& nf = pc.nut_frac(ipl);
      nf.n = (d.n_frac_emerge - d.n_frac_mature) * (1.0f - scurve(x, cv.n_c1, cv.n_c2)) + d.n_frac_mature;
      nf.p = (d.p_frac_emerge - d.p_frac_mature) * (1.0f - scurve(x, cv.p_c1, cv.p_c2)) + d.p_frac_mature;
      pm.tot(ipl).nitrogen = nf.n * pm.tot(ipl).mass;
      pm.tot(ipl).phosphorus = nf.p * pm.tot(ipl).mass;

      st.lai_pot = d.lai_max;
      st.harv_idx = d.harvest_index;

      if (st.gro == "y") {
        bm_grow = {};
        plant_root_canopy(j, ipl);
        plant_harvest_index_at_set_out(j, ipl);
        plant_mass_partition(j, ipl);
      }
    }
    if (npl > 0) {
      cover_min_hru(j) /= static_cast<float>(npl);
      pc.cover_coef /= static_cast<float>(npl);
    }
    for (int ipl = 1; ipl <= npl; ++ipl) pc.status(ipl).epco = h.epco;

    // A rebuilt community finds its names in the basin list again, adding new ones.
    if (lu_change > 0)
      for (int ipl = 1; ipl <= npl; ++ipl) pc.status(ipl).bsn_yld_idx = basin_list_index(pc.pl_name(ipl));
  }

  // Slope-length factor of the soil-loss equation and the support-practice factor.
  const float a = std::atan(h.slope);
  const float sa = std::sin(a);
  const float m = 0.6f * (1.0f - std::exp(-35.835f * h.slope));
  h.usle_ls = (65.41f * sa * sa + 4.56f * sa + 0.065f) * std::pow(h.slope_len / 22.128f, m);
  if (db_module::cons_prac_db.in_bounds(h.cons_prac)) h.usle_p = db_module::cons_prac_db(h.cons_prac).usle_p;

  // Urban records and overland roughness of the land use; a name not found leaves them alone.
  const int lu = h.land_use_mgt;
  if (db_module::lum.in_bounds(lu)) {
    const auto& l = db_module::lum(lu);
    h.urban_ro = l.urban_ro.view().substr(0, 16);
    const plat::Chr<16> urban = l.urban.view().substr(0, 16);
    const auto& udb = db_module::urban_db;
    for (int i = 1; udb.allocated() && i <= udb.ubound(); ++i) {
      if (udb(i).name == urban) {
        h.urban_db = i;
        break;
      }
    }
    const auto& ovn = db_module::ovn_table_db;
    for (int i = 1; ovn.allocated() && i <= ovn.ubound(); ++i) {
      if (ovn(i).name == l.ovn_table) {
        h.ovn = ovn(i).ovn;
        break;
      }
    }
  }
}

void plant_hru_arrays_allocate() { allocate_hru_arrays(); }

void hru_plant_init_all() {
  using namespace plant_module;
  allocate_hru_arrays();
  const int n = hru_module::hru.ubound();
  // Soils whose nutrient pools were not built with the profile get them now.
  for (int j = 1; j <= n; ++j) {
    auto& s = organic_mineral_mass_module::soil1(j);
    if (s.nly != soil_module::soil(j).nly || !s.cbn.allocated()) {
      soil_nutrient_init(j, hru_module::hru(j).db.soil);
    }
  }
  int zero = 0;
  for (int j = 1; j <= n; ++j) plant_community_init(zero, j);

  // The basin's distinct plant names in HRU and plant order, with their yield tables.
  plant_list_bsn = {};
  crop_yld_bsn = {};
  crop_yld_aa = {};
  for (int j = 1; j <= n; ++j)
    for (int ipl = 1; ipl <= pcom(j).npl; ++ipl) pcom(j).status(ipl).bsn_yld_idx = basin_list_index(pcom(j).pl_name(ipl));
}
