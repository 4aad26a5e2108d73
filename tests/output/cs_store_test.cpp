// The other-constituent (cs) tables of stores balance from one day line to the next: an aquifer's
// dissolved mass changes by recharge − discharge − seepage − irrigation + diversion − sorption +
// reaction, an HRU's soil-profile mass by what its day brought and took away, and a reservoir's
// and a reach's water by their inflows and outflows, as the same lines report them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "constituents/cs_reactions_module.h"
#include "constituents/cs_soil_plant.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/soil_transport.h"
#include "gwflow/gwflow_module.h"
#include "output/cs_output_support.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "input/reservoir_db.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/reservoir_constituents.h"
#include "water_bodies/water_body_daily.h"

namespace {

constexpr std::size_t kCsStoreLead = 40;  // 4i6, 2i8

// Field f of constituent k (1..3) of a line's values, fields in record order.
double cs_store_item(const std::vector<double>& v, int f, int k) { return v[static_cast<std::size_t>(3 * f + k - 1)]; }

}  // namespace

TEST(CsAquiferStore, DayToDayTheStoreChangesByWhatItsColumnsSay) {
  cs_out_test::Counts c;
  c.hru = 1;
  c.aqu = 1;
  cs_out_test::CsProject p(c);
  namespace am = aquifer_module;
  namespace om = objects_module;
  const int ob = object_counts_module::object_counts.first_aqu;
  auto& o = om::spatial_object(ob);
  o.num = 1;
  o.area_ha = 50.0f;
  o.hd.allocate(1, 2);
  om::cs_on(ob) = 1;
  auto& oc = om::object_constituents(ob);
  oc.hin_cs.allocate(1, 1);
  oc.hin_cs(1).cs.allocate(1, 3, 0.0f);
  oc.hd_cs.allocate(1, 2);
  for (auto& m : oc.hd_cs) m.cs.allocate(1, 3, 0.0f);
  am::aqu_prm.allocate(1, 1);
  am::aqu_prm(1).dep_bot = 8.0f;
  am::aqu_prm(1).sp_yld = 0.25f;
  am::aqu_prm(1).flo_min = 8.0f;
  am::aqu_prm(1).deep_seep = 0.3f;
  am::aqu_fct.allocate(1, 1);
  am::aqu_fct(1).bf_recess = 0.85f;
  am::aqu_d.allocate(1, 1);
  am::aqu_d(1).stor = 300.0f;
  am::aqu_d(1).flo = 1.5f;
  am::aqu_d(1).no3_st = 2.0f;
  auto& store = am::cs_aqu(1);
  store.cs_conc.allocate(1, 3, 0.0f);
  store.cs_sorb_conc.allocate(1, 3, 0.0f);
  const float start[3] = {30.0f, 12.0f, 80.0f};
  for (int k = 1; k <= 3; ++k) store.cs(k) = start[k - 1];
  store.cs_conc(1) = 0.2f;  // selenate and selenite react from the start
  store.cs_conc(2) = 0.08f;
  // Sorption onto the aquifer material, and selenate reduced to selenite.
  auto& sets = cs_reactions_module::aqu_cs_reaction_sets;
  sets.allocate(1, 1);
  sets(1).kd_seo4 = 0.002f;
  sets(1).kd_seo3 = 0.01f;
  sets(1).kd_born = 0.001f;
  sets(1).k_seo4 = 0.05f;
  sets(1).no3_inhib = 5.0f;
  cs_out_test::CsProject::rows("y", "n", "n", "n", false);
  open_cs_outputs();
  cs_out_test::Calendar cal;
  cal.day_end = 20;
  cal.day = [&] {
    const int jd = time_module::sim_time.jday;
    o.hin = hydrograph_module::hyd_zero;
    const float rchg_mm = static_cast<float>((jd * 7) % 4);
    o.hin.flo = 10.0f * rchg_mm * o.area_ha;
    for (int k = 1; k <= 3; ++k) oc.hin_cs(1).cs(k) = rchg_mm * (0.5f + static_cast<float>(k));
    aquifer_daily(ob);
  };
  cs_out_test::run_calendar(cal);

  const auto days = cs_out_test::data_lines(p.lines("aquifer_cs_day.txt"));
  ASSERT_EQ(days.size(), 20u);
  double prev[4] = {0.0, start[0], start[1], start[2]};
  double sorbed = 0.0, reacted = 0.0;
  for (std::size_t d = 0; d < days.size(); ++d) {
    const auto v = cs_out_test::values_at(days[d], kCsStoreLead, 18);  // gw rchg seep irr div sorb rctn mass conc srbd
    ASSERT_EQ(v.size(), 30u) << days[d];
    for (int k = 1; k <= 3; ++k) {
      const double mass = cs_store_item(v, 7, k);
      const double net = cs_store_item(v, 1, k) - cs_store_item(v, 0, k) - cs_store_item(v, 2, k) -
                         cs_store_item(v, 3, k) + cs_store_item(v, 4, k) - cs_store_item(v, 5, k) +
                         cs_store_item(v, 6, k);
      EXPECT_NEAR(mass - prev[k], net, 1e-5 * (prev[k] + std::fabs(net))) << "day " << d + 1 << " cs " << k;
      prev[k] = mass;
      sorbed += std::fabs(cs_store_item(v, 5, k));
      reacted += std::fabs(cs_store_item(v, 6, k));
    }
  }
  EXPECT_GT(sorbed, 0.0);
  EXPECT_GT(reacted, 0.0);
}

TEST(CsHruStore, DayToDayTheSoilChangesByWhatItsColumnsSay) {
  cs_out_test::Counts c;
  c.hru = 1;
  cs_out_test::CsProject p(c);
  // Two layers of HRU 1 (10 ha) with water leaving them, a plant taking up the constituents and a
  // reaction set that sorbs them; gwflow brings boron into the second layer.
  auto& sol = soil_module::soil(1);
  sol.phys.allocate(1, 2);
  sol.ly.allocate(1, 2);
  const float thick[2] = {150.f, 350.f}, st[2] = {40.f, 90.f}, prk[2] = {6.f, 4.f}, flat[2] = {1.f, 2.f};
  float z = 0.f;
  for (int l = 1; l <= 2; ++l) {
    z += thick[l - 1];
    sol.phys(l).thick = thick[l - 1];
    sol.phys(l).z = z;
    sol.phys(l).st = st[l - 1];
    sol.phys(l).bd = 1.4f;
    sol.ly(l).prk = prk[l - 1];
    sol.ly(l).flat = flat[l - 1];
  }
  hru_module::surq_gen.allocate(1, 1, 0.f);
  auto& layers = hru_cs_module::hru_soil_cs(1);
  for (auto& l : layers) {
    l.cs_conc.allocate(1, 3, 0.f);
    l.cs_sorb_conc.allocate(1, 3, 0.f);
    for (int k = 1; k <= 3; ++k) l.cs(k) = 3.f * static_cast<float>(k);
  }
  auto& sets = cs_reactions_module::hru_cs_reaction_sets;
  sets.allocate(1, 1);
  sets(1).kd_seo4 = 0.5f;
  sets(1).kd_seo3 = 1.5f;
  sets(1).cs_lat_coef = 1.f;
  auto& pc = plant_module::pcom;
  pc.allocate(1, 1);
  pc(1).npl = 1;
  pc(1).growth.allocate(1, 1);
  pc(1).status.allocate(1, 1);
  pc(1).growth(1).root_dep = 300.f;
  pc(1).status(1).pl_db = 1;
  organic_mineral_mass_module::pl_mass.allocate(1, 1);
  organic_mineral_mass_module::pl_mass(1).root.allocate(1, 1);
  organic_mineral_mass_module::pl_mass(1).root(1).mass = 500.f;
  cs_soil_plant_module::cs_uptake_on = true;
  cs_soil_plant_module::cs_uptake_rates.allocate(1, 1, 1, 3, 0.05f);
  auto& gw = gwflow_module::gw_control;
  gw.solute_flag = 1;
  gw.soil_flag = 1;
  gw.n_solutes = 5;
  gwflow_module::hru_gw_soil_mass.allocate(1, 1, 1, 2, 1, 5, 0.f);
  cs_out_test::CsProject::rows("y", "n", "n", "n", false);
  open_cs_outputs();
  float initial[4] = {};
  for (int k = 1; k <= 3; ++k)
    for (const auto& l : layers) initial[k] += l.cs(k);
  cs_out_test::Calendar cal;
  cal.day_end = 15;
  cal.day = [&] {
    const int jd = time_module::sim_time.jday;
    hru_module::surq_gen(1) = jd % 3 == 0 ? 8.f : 0.f;
    gwflow_module::hru_gw_soil_mass(1, 2, 5) = jd % 2 == 0 ? 0.3f : 0.f;
    hru_constituent_day_start(1);
    hru_cs_sorption(1);
    plant_cs_uptake(1, 1);
    hru_cs_soil_flux(1, 0.f);
    hru_cs_balance_day(1);
  };
  cs_out_test::run_calendar(cal);

  // Fields: sl surq sedm latq urbq wetq tile perc gwup wtsp irsw irgw irwo rain dryd fert uptk rctn
  // sorb conc srbd.
  const auto days = cs_out_test::data_lines(p.lines("hru_cs_day.txt"));
  ASSERT_EQ(days.size(), 15u);
  double prev[4] = {0.0, initial[1], initial[2], initial[3]};
  for (std::size_t d = 0; d < days.size(); ++d) {
    const auto v = cs_out_test::values_at(days[d], kCsStoreLead, 15);
    ASSERT_EQ(v.size(), 63u) << days[d];
    for (int k = 1; k <= 3; ++k) {
      auto f = [&](int field) { return cs_store_item(v, field, k); };
      const double sl = f(0);
      const double in = f(8) + f(9) + f(10) + f(11) + f(12) + f(13) + f(14) + f(15) + f(17);
      const double out = f(1) + f(2) + f(3) + f(4) + f(5) + f(6) + f(7) + f(16) + f(18);
      // E15.4 keeps four digits: each printed value is within 5e-4 of its size.
      double printed = std::fabs(sl) + std::fabs(prev[k]);
      for (int field = 1; field <= 18; ++field) printed += std::fabs(f(field));
      EXPECT_NEAR(sl - prev[k], in - out, 5e-4 * printed) << "day " << d + 1 << " cs " << k;
      prev[k] = sl;
    }
    EXPECT_GT(cs_store_item(v, 16, 1), 0.0) << "day " << d + 1;  // uptake every day
  }
  gw = {};
}

// A reservoir's constituents: inflow joins the water, outflow, seepage, settling and reaction
// leave it, and the selenate reacted becomes selenite.
TEST(CsReservoirStore, DayToDayTheStoreChangesByWhatItsColumnsSay) {
  cs_out_test::Counts c;
  c.res = 1;
  cs_out_test::CsProject p(c);
  namespace rm = reservoir_module;
  const int ob = object_counts_module::object_counts.first_res;
  rm::res_water_cs.allocate(1, 1);
  rm::res_water_cs(1).cs.allocate(1, 3, 0.0f);
  rm::res_water_cs(1).cs_conc.allocate(1, 3, 0.0f);
  const float start[3] = {40.0f, 10.0f, 120.0f};
  rm::res_stor.allocate(0, 1);
  rm::res_stor(1).flo = 2.0e5f;
  for (int k = 1; k <= 3; ++k) {
    rm::res_water_cs(1).cs(k) = start[k - 1];
    rm::res_water_cs(1).cs_conc(k) = start[k - 1] * 1000.0f / 2.0e5f;
  }
  rm::res_wb_d.allocate(1, 1);
  rm::res_wb_d(1).seep = 300.0f;
  rm::res_wb_d(1).area = 8.0f;
  db_module::res_csdb.allocate(0, 1);
  constituent_mass_module::CONSTITUENT_MASS in, out;
  rm::WATER_BODY_DAY water_day;
  in.cs.allocate(1, 3, 0.0f);
  out.cs.allocate(1, 3, 0.0f);
  cs_out_test::CsProject::rows("y", "n", "n", "n", false);
  open_cs_outputs();
  cs_out_test::Calendar cal;
  cal.day_end = 12;
  cal.day = [&] {
    const int jd = time_module::sim_time.jday;
    for (int k = 1; k <= 3; ++k) in.cs(k) = static_cast<float>((jd + k) % 4) * 2.0f;
    water_day.res_outflow.flo = 1500.0f + 500.0f * static_cast<float>(jd % 3);
    res_cs_proc(water_day, 1, 1, ob, in, out);
  };
  cs_out_test::run_calendar(cal);

  // Fields: in out seep setl rctn prod fert irrg div mass conc, then the volume once.
  const auto days = cs_out_test::data_lines(p.lines("reservoir_cs_day.txt"));
  ASSERT_EQ(days.size(), 12u);
  double prev[4] = {0.0, start[0], start[1], start[2]};
  for (std::size_t d = 0; d < days.size(); ++d) {
    const auto v = cs_out_test::values_at(days[d], kCsStoreLead, 15);
    ASSERT_EQ(v.size(), 34u) << days[d];
    for (int k = 1; k <= 3; ++k) {
      auto f = [&](int field) { return cs_store_item(v, field, k); };
      const double net = f(0) - f(1) - f(2) - f(3) - f(4) + f(5) + f(6) + f(7) + f(8);
      double printed = std::fabs(f(9)) + std::fabs(prev[k]);
      for (int field = 0; field <= 8; ++field) printed += std::fabs(f(field));
      EXPECT_NEAR(f(9) - prev[k], net, 5e-4 * printed) << "day " << d + 1 << " cs " << k;
      prev[k] = f(9);
    }
    EXPECT_GT(cs_store_item(v, 5, 2), 0.0);  // selenite produced from selenate
  }
}

// A reach's constituents: inflow, seepage and routing, booked by the channel's balance.
TEST(CsChannelStore, DayToDayTheStoreChangesByWhatItsColumnsSay) {
  cs_out_test::Counts c;
  c.hru = 1;
  c.chandeg = 1;
  cs_out_test::CsProject p(c);
  namespace vkm = vk_channel_module;
  vkm::vk_channel_records_ensure(1);
  for (auto* a : {&vkm::ch_cs_d, &vkm::ch_cs_m, &vkm::ch_cs_y, &vkm::ch_cs_a})
    for (auto& l : *a) l.allocate(1, 3);
  constituent_mass_module::cs_work_records_allocate();
  vkm::CHANNEL_DAY work;  // the channel's day record
  work.ich = 1;
  vkm::ch_water(1).cs.allocate(1, 3, 0.0f);
  const float start[3] = {6.0f, 2.0f, 15.0f};
  for (int k = 1; k <= 3; ++k) vkm::ch_water(1).cs(k) = start[k - 1];
  cs_out_test::CsProject::rows("y", "n", "n", "n", false);
  open_cs_outputs();
  struct Day {
    float in_kg, water_m3, seep_m3, route;
  };
  const Day days_in[] = {{4.0f, 2000.0f, 500.0f, 0.6f}, {0.0f, 1000.0f, 0.0f, 0.5f}, {9.0f, 800.0f, 200.0f, 0.9f},
                         {1.0f, 3000.0f, 100.0f, 0.3f}};
  int d = 0;
  cs_out_test::Calendar cal;
  cal.day_end = 4;
  cal.day = [&] {
    const Day& x = days_in[d++];
    work.cs_in_work = constituent_mass_module::cs_mass_zero_record();
    work.cs_out_work = constituent_mass_module::cs_mass_zero_record();
    for (int k = 1; k <= 3; ++k) work.cs_in_work.cs(k) = x.in_kg * static_cast<float>(k);
    channel_cs_seepage(work, x.water_m3, x.seep_m3);
    channel_cs_routing(work, x.route);
    channel_cs_balance(work, x.water_m3 - x.seep_m3);
  };
  cs_out_test::run_calendar(cal);

  // Fields: in gw out seep irr div mass conc.
  const auto lines = cs_out_test::data_lines(p.lines("channel_cs_day.txt"));
  ASSERT_EQ(lines.size(), 4u);
  double prev[4] = {0.0, start[0], start[1], start[2]};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto v = cs_out_test::values_at(lines[i], kCsStoreLead, 18);
    ASSERT_EQ(v.size(), 24u) << lines[i];
    for (int k = 1; k <= 3; ++k) {
      auto f = [&](int field) { return cs_store_item(v, field, k); };
      EXPECT_NEAR(f(6) - prev[k], f(0) - f(2) - f(3) - f(4) + f(5), 1e-5 * (1.0 + prev[k] + f(0)))
          << "day " << i + 1 << " cs " << k;
      prev[k] = f(6);
    }
  }
}
