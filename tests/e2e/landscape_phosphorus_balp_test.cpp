// Whole runs of the watershed example that stop at each year end: year by year the phosphorus of
// every HRU closes. What fertilizer, grazing manure, groundwater, irrigation water, the towns'
// street dirt, the homes' septic effluent and the feedlot's manure bring equals what harvest,
// grazing, sediment (organic and mineral P), surface runoff, tile flow and percolation take away,
// plus what the soils (labile, active and stable mineral P and every organic pool of every
// layer), plants, surface residue and runoff lags gained. Lateral flow carries no soluble P; the
// organic P that an HRU's lateral-flow sediment concentration adds to its sediment comes from no
// pool, and the example's concentrations are 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"
#include "control/module_reset.h"
#include "hru/hru_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

constexpr const char* kPhosphorusProject = "examples/watershed";

// The phosphorus an HRU holds, kg: its soil, plants, surface residue and the runoff lags; and
// the run totals of the terms no table prints.
struct LpHeld {
  std::vector<double> soil, plants, residue, lags;
  std::vector<nutrient_day_module::NUTRIENT_BALANCE_DAY> run;
};

LpHeld lp_held_now() {
  namespace om = organic_mineral_mass_module;
  LpHeld p;
  const int nh = hru_module::hru.ubound();
  p.soil.assign(nh + 1, 0.0);
  p.plants.assign(nh + 1, 0.0);
  p.residue.assign(nh + 1, 0.0);
  p.lags.assign(nh + 1, 0.0);
  p.run.assign(nh + 1, {});
  for (int j = 1; j <= nh; ++j) {
    const double a = hru_module::hru(j).area_ha;
    const auto& s = om::soil1(j);
    double soil = 0.0;
    for (int ly = 1; ly <= s.nly; ++ly) {
      soil += static_cast<double>(s.mp(ly).lab) + s.mp(ly).act + s.mp(ly).sta;
      for (const auto* pool : {&s.hact, &s.hsta, &s.hs, &s.hp, &s.microb, &s.str, &s.meta, &s.man, &s.rsd, &s.tot})
        if (pool->in_bounds(ly)) soil += (*pool)(ly).phosphorus;
    }
    p.soil[j] = a * soil;
    const auto& pm = om::pl_mass(j);
    for (int i = 1; pm.tot.allocated() && i <= pm.tot.ubound(); ++i) p.plants[j] += a * pm.tot(i).phosphorus;
    const auto& r = om::rsd1(j);
    double rsd = r.surf_org.phosphorus;
    for (int i = 1; r.tot.allocated() && i <= r.tot.ubound(); ++i) rsd += r.tot(i).phosphorus;
    p.residue[j] = a * rsd;
    // Organic P, soluble P and the active and stable mineral P of the surface runoff on their way
    // to the HRU's outlet.
    using hru_module::lag_store;
    p.lags[j] = a * (static_cast<double>(lag_store(5, j)) + lag_store(7, j) + lag_store(8, j) + lag_store(9, j));
    if (nutrient_day_module::hnb_run.in_bounds(j)) p.run[j] = nutrient_day_module::hnb_run(j);
  }
  return p;
}

// Runs the example in this process from its first year to the end of `last_year`, every year
// printed, and returns what the HRUs hold then. `keep` (when given) receives the run's folder.
LpHeld lp_run_to(int last_year, std::unique_ptr<test_support::TestFolder>* keep = nullptr) {
  auto dir = e2e::run_years_in_process(kPhosphorusProject, 2018, last_year);
  LpHeld p = lp_held_now();
  if (keep) *keep = std::move(dir);
  return p;
}

// One HRU's printed phosphorus terms of one year, kg/ha.
struct LpYear {
  double fert = 0.0, graze_manure = 0.0, from_groundwater = 0.0;                    // in
  double sed_orgp = 0.0, sed_minp = 0.0, surq_solp = 0.0, tile_solp = 0.0, perc_solp = 0.0;  // out
};

std::map<std::pair<int, int>, LpYear> lp_year_terms(const test_support::TestFolder& dir) {
  std::map<std::pair<int, int>, LpYear> y;
  const std::string nb = dir.get("hru_nb_yr.txt"), ls = dir.get("hru_ls_yr.txt");
  auto at = [&](const std::vector<std::string>& w) -> LpYear& { return y[{std::stoi(w[3]), std::stoi(w[4])}]; };
  const std::size_t c_fert = e2e::table_column(nb, "fertp"), c_grz = e2e::table_column(nb, "grzp"), c_gw = e2e::table_column(nb, "gwsoilp");
  for (const auto& w : e2e::table_rows(nb)) {
    auto& t = at(w);
    t.fert += e2e::table_number(w[c_fert]);
    t.graze_manure += e2e::table_number(w[c_grz]);
    t.from_groundwater += e2e::table_number(w[c_gw]);
  }
  const std::size_t c_orgp = e2e::table_column(ls, "sedorgp"), c_minp = e2e::table_column(ls, "sedminp"),
                    c_solp = e2e::table_column(ls, "surqsolp"), c_tile = e2e::table_column(ls, "tilelabp"),
                    c_perc = e2e::table_column(ls, "lchlabp");
  for (const auto& w : e2e::table_rows(ls)) {
    auto& t = at(w);
    t.sed_orgp += e2e::table_number(w[c_orgp]);
    t.sed_minp += e2e::table_number(w[c_minp]);
    t.surq_solp += e2e::table_number(w[c_solp]);
    t.tile_solp += e2e::table_number(w[c_tile]);
    t.perc_solp += e2e::table_number(w[c_perc]);
  }
  return y;
}

// The printed terms come from the yearly HRU tables, the others from the run totals at the end of
// runs that stop at each year end. The boundary is the HRU's outlet: the sediment and soluble P of
// the surface runoff are counted as they leave (after the runoff lag, with the urban street dirt
// mixed in), and what waits in the lag is stored.
//
// Tolerances: eight printed yearly terms of three decimals are each off by up to 0.0005 kg/ha,
// 0.004 kg/ha together; the mineral and organic pools (up to some thousands of kg/ha per layer in
// single precision, 0.0001 to 0.0005 kg/ha to the last place) round their daily transfers both
// ways. Each HRU closes within 0.005 kg/ha a year and the basin within 1 kg (0.001 kg/ha);
// measured, within 0.003 kg/ha on any HRU and 0.25 kg over the basin, with residuals of both signs.
// The repair of a failed septic system empties its biozone's P pools, which no term books; the
// example's system does not fail in these years.
TEST(LandscapePhosphorusRun, EveryHrusPhosphorusClosesEveryYear) {
  std::map<int, LpHeld> end_of;
  for (int yr = 2018; yr <= 2021; ++yr) end_of[yr] = lp_run_to(yr);
  std::unique_ptr<test_support::TestFolder> last;
  end_of[2022] = lp_run_to(2022, &last);
  const auto terms = lp_year_terms(*last);
  const int nh = hru_module::hru.ubound();
  using Nb = nutrient_day_module::NUTRIENT_BALANCE_DAY;
  struct Booked {
    const char* name;
    float Nb::*term;
    double kg = 0.0;  // over the years
  };
  Booked booked[] = {{"harvested", &Nb::harv_p},        {"grazed", &Nb::graze_p},
                     {"irrigation", &Nb::irr_p},        {"street dirt", &Nb::urban_p},
                     {"septic effluent", &Nb::septic_p}, {"feedlot manure", &Nb::manure_p}};
  for (int yr = 2019; yr <= 2022; ++yr) {
    const LpHeld &p0 = end_of[yr - 1], &p1 = end_of[yr];
    double in_all = 0.0, out_all = 0.0, gain_all = 0.0;
    for (int j = 1; j <= nh; ++j) {
      const double a = hru_module::hru(j).area_ha;
      const LpYear& t = terms.at({yr, j});
      const auto &r0 = p0.run[j], &r1 = p1.run[j];
      const double in = a * (t.fert + t.graze_manure + t.from_groundwater + (r1.irr_p - r0.irr_p) +
                             (r1.urban_p - r0.urban_p) + (r1.septic_p - r0.septic_p) + (r1.manure_p - r0.manure_p));
      const double out = a * (t.sed_orgp + t.sed_minp + t.surq_solp + t.tile_solp + t.perc_solp +
                              (r1.harv_p - r0.harv_p) + (r1.graze_p - r0.graze_p));
      const double gain = (p1.soil[j] - p0.soil[j]) + (p1.plants[j] - p0.plants[j]) +
                          (p1.residue[j] - p0.residue[j]) + (p1.lags[j] - p0.lags[j]);
      std::printf("%d HRU %2d %-8s in %10.3f out %10.3f gain %10.3f residual %10.4f kg (%.5f kg/ha)\n", yr, j,
                  hru_module::hru_names(j).land_use_mgt_c.str().c_str(), in, out, gain, in - out - gain, (in - out - gain) / a);
      EXPECT_NEAR((in - out - gain) / a, 0.0, 0.005) << yr << " HRU " << j;
      in_all += in;
      out_all += out;
      gain_all += gain;
      for (auto& b : booked) b.kg += a * (r1.*b.term - r0.*b.term);
    }
    std::printf("%d: in %.1f kg, out %.1f kg, gain %.1f kg, residual %.3f kg\n", yr, in_all, out_all, gain_all,
                in_all - out_all - gain_all);
    EXPECT_NEAR(in_all - out_all - gain_all, 0.0, 1.0) << yr;
    EXPECT_GT(out_all, 2000.0) << yr;
  }
  // Every unprinted term is at work: crops are harvested, pastures grazed, two fields irrigated
  // from the aquifers (whose water carries little P), the towns' streets wash off, the septic
  // systems load their biozone and the feedlot's manure is spread.
  for (const auto& b : booked) {
    std::printf("%s P over the years: %.4f kg\n", b.name, b.kg);
    EXPECT_GT(b.kg, 0.0) << b.name;
  }
}

}  // namespace
