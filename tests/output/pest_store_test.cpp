// Cross-family invariant of the reservoir pesticide table: day to day the printed stores in the
// water and the bed change by what the day's columns bring in and take out, with a metabolite
// formed from a pesticide listed after it and days on which the reservoir holds next to no water.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "input/chem_db.h"
#include "output/pest_test_support.h"
#include "output/pesticide/pest_output_files.h"
#include "output/pesticide/pest_output_writers.h"
#include "water_bodies/reservoir_pesticide.h"

namespace {

// The 14 values of a pesticide table's data line (its last 14 fields).
std::vector<double> pest_store_values(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<double> v;
  for (std::size_t k = words.size() >= 14 ? words.size() - 14 : 0; k < words.size(); ++k) v.push_back(std::stod(words[k]));
  return v;
}

TEST(PestReservoirStore, DayToDayTheStoresChangeByWhatTheColumnsSay) {
  test_support::ObjectCounts c;
  c.res = 1;
  // The metabolite comes first in the list, so it forms after its own day was worked out.
  pest_test::Project p(c, {{"metab", "parent"}, {}, 0, 0, 0});
  namespace rm = reservoir_module;
  namespace db = db_module;
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.pest_list.db_index.allocate(1, 2);
  cat.pest_list.db_index(1) = 1;
  cat.pest_list.db_index(2) = 2;
  db::pestdb.allocate(0, 2);
  db::pestcp.allocate(0, 2);
  for (int k = 1; k <= 2; ++k) {
    auto& d = db::pestdb(k);
    d.koc = 200.f;
    d.aq_volat = 0.05f;
    d.aq_settle = 0.4f;
    d.aq_resus = 0.01f;
    d.ben_act_dep = 0.1f;
    d.ben_bury = 0.002f;
    d.mol_wt = k == 1 ? 150.f : 300.f;
    db::pestcp(k).aq = 0.9f;
    db::pestcp(k).ben = 0.95f;
  }
  db::pestcp(2).num_metab = 1;
  db::pestcp(2).metab.allocate(1, 1);
  db::pestcp(2).metab(1).num = 1;
  db::pestcp(2).metab(1).frac = 0.6f;
  rm::res_stor.allocate(0, 1);
  rm::res_wb_d.allocate(1, 1);
  rm::res_wb_d(1).area = 2.f;
  rm::res_ob.allocate(0, 1);
  rm::res_ob(1).pest_diff.allocate(1, 2, 0.02f);
  rm::res_water_cs.allocate(1, 1);
  rm::res_benthic_cs.allocate(1, 1);
  rm::res_water_cs(1).pest.allocate(1, 2, 0.f);
  rm::res_benthic_cs(1).pest.allocate(1, 2, 0.f);
  rm::res_water_cs(1).pest(2) = 30.f;
  rm::res_benthic_cs(1).pest(2) = 12.f;
  rm::res_benthic_cs(1).pest(1) = 3.f;
  rm::WATER_BODY_DAY water_day;
  water_day.res_outflow_cs = constituent_mass_module::cs_mass_zero_record();
  constituent_mass_module::CONSTITUENT_MASS in = constituent_mass_module::cs_mass_zero_record();
  pest_test::set_row(basin_module::basin_print_codes.pest, "ynnn");
  pest_test::set_csv(false);
  open_pest_outputs();

  lsw_test::Calendar cal;
  cal.day_end = 12;
  cal.day = [&] {
    const int jd = time_module::sim_time.jday;
    // Days 5 and 6 hold next to no water (the second releases it); the others 5e4 m3 and 20 t.
    const bool dry = jd == 5 || jd == 6;
    rm::res_stor(1).flo = dry ? 0.8f : 5.0e4f;
    rm::res_stor(1).sed = dry ? 0.f : 20.f;
    water_day.res_outflow = {};
    water_day.res_outflow.flo = jd == 5 ? 0.f : dry ? 0.5f : 4000.f + 1000.f * static_cast<float>(jd % 3);
    in.pest(1) = static_cast<float>(jd % 2);
    in.pest(2) = static_cast<float>((jd + 1) % 4) * 2.5f;
    res_pest(water_day, 1, in);
  };
  cal.writers = [] {
    int jres = 1;
    write_reservoir_pest_outputs(jres);
  };
  lsw_test::run_calendar(cal);

  const auto lines = p.lines("reservoir_pest_day.txt");
  ASSERT_EQ(lines.size(), 2u + 2u * 12u);
  double prev[2] = {3.0, 42.0};
  for (std::size_t d = 0; d < 12; ++d) {
    for (int k = 0; k < 2; ++k) {
      const auto v = pest_store_values(lines[2 + 2 * d + static_cast<std::size_t>(k)]);
      ASSERT_EQ(v.size(), 14u);
      // tot_in sol_out sor_out react_h2o metab_h2o volat settle resuspend diffuse react_benth
      // metab_benth bury_benth water_stor benthic; settling, resuspension and diffusion move
      // pesticide between water and bed only.
      const double net = v[0] - v[1] - v[2] - v[3] + v[4] - v[5] - v[9] + v[10] - v[11];
      const double store = v[12] + v[13];
      double printed = std::fabs(prev[k]) + std::fabs(store);
      for (double x : v) printed += std::fabs(x);
      EXPECT_NEAR(store - prev[k], net, 5e-4 * printed) << "day " << d + 1 << " pesticide " << k + 1;
      prev[k] = store;
    }
  }
  // The dry days: the inflow is held on the first and leaves on the second.
  const auto held = pest_store_values(lines[2 + 2 * 4 + 1]);
  EXPECT_GT(held[0], 0.0);
  EXPECT_EQ(held[1], 0.0);
  const auto released = pest_store_values(lines[2 + 2 * 5 + 1]);
  EXPECT_GT(released[1], 0.0);
  EXPECT_EQ(released[12], 0.0);
}

}  // namespace
