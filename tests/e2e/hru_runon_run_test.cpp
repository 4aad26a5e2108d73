// Whole runs of examples/basic with the files of tests/fixtures/runon over it: hru_upland_w
// (120 ha) sends its whole outflow ("hru 4 tot" in "hru.con") onto hru_bottom (60 ha), an HRU
// without a wetland; "parameters.bsn" releases the surface runoff and its sediment the day they
// form (surlag 1000), and "print.prt" prints the daily HRU tables. The receiving HRU takes the
// surface part as run-on and the lateral part into its layers, both over its own area: 2 mm for
// each mm of the sending HRU.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "control/module_reset.h"
#include "e2e/run_support.h"
#include "hru/hru_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

constexpr int runon_sender = 1, runon_receiver = 4;
constexpr double runon_area_ratio = 120.0 / 60.0;

// The fixture's files over a copy of examples/basic; `runon_co` replaces the run-on coefficient
// of "topo_gentle" (hru_bottom's topography, 1 in the example) when not empty.
void put_runon_fixture(const e2e::ProjectRun& run, const std::string& runon_co = {}) {
  const auto dir = std::filesystem::path(PLOV_SOURCE_DIR) / "tests/fixtures/runon";
  for (const auto& f : std::filesystem::directory_iterator(dir))
    run.write_file(f.path().filename().string(), test_support::read_file(f.path()));
  if (!runon_co.empty())
    run.replace("topography.hyd", "topo_gentle     0.020    60.00    50.00    120.00   1.00",
                "topo_gentle     0.020    60.00    50.00    120.00   " + runon_co);
}

// A daily table's value of one column by (year, day, HRU).
using RunonDays = std::map<std::tuple<int, int, int>, e2e::PrintedValue>;
RunonDays runon_column(const e2e::DailyTable& t, const std::string& heading) {
  RunonDays out;
  for (const auto& w : t.rows) {
    if (w.size() != t.heads.size()) continue;
    out[{static_cast<int>(t.at(w, "yr")), static_cast<int>(t.at(w, "jday")), static_cast<int>(t.at(w, "unit"))}] =
        t.at_printed(w, heading);
  }
  return out;
}

// The nitrogen and phosphorus an HRU holds, kg: its soil (mineral forms and every organic pool of
// every layer), plants, surface residue and the runoff lags; and the run totals of the terms no
// table prints.
struct RunonHeld {
  double n = 0.0, p = 0.0;
  nutrient_day_module::NUTRIENT_BALANCE_DAY run;
};

RunonHeld runon_held_now(int j) {
  namespace om = organic_mineral_mass_module;
  RunonHeld h;
  const double a = hru_module::hru(j).area_ha;
  const auto& s = om::soil1(j);
  for (int ly = 1; ly <= s.nly; ++ly) {
    h.n += static_cast<double>(s.mn(ly).no3) + s.mn(ly).nh4;
    h.p += static_cast<double>(s.mp(ly).lab) + s.mp(ly).act + s.mp(ly).sta;
    for (const auto* pool : {&s.hact, &s.hsta, &s.hs, &s.hp, &s.microb, &s.str, &s.meta, &s.man, &s.rsd, &s.tot}) {
      if (!pool->in_bounds(ly)) continue;
      h.n += (*pool)(ly).nitrogen;
      h.p += (*pool)(ly).phosphorus;
    }
  }
  const auto& pm = om::pl_mass(j);
  for (int i = 1; pm.tot.allocated() && i <= pm.tot.ubound(); ++i) {
    h.n += pm.tot(i).nitrogen;
    h.p += pm.tot(i).phosphorus;
  }
  const auto& r = om::rsd1(j);
  h.n += r.surf_org.nitrogen;
  h.p += r.surf_org.phosphorus;
  for (int i = 1; r.tot.allocated() && i <= r.tot.ubound(); ++i) {
    h.n += r.tot(i).nitrogen;
    h.p += r.tot(i).phosphorus;
  }
  using hru_module::lag_store, hru_module::lat_lag_store;
  h.n += static_cast<double>(lag_store(4, j)) + lag_store(6, j) + lat_lag_store(2, j) + lat_lag_store(4, j);
  h.p += static_cast<double>(lag_store(5, j)) + lag_store(7, j) + lag_store(8, j) + lag_store(9, j);
  h.n *= a;
  h.p *= a;
  if (nutrient_day_module::hnb_run.in_bounds(j)) h.run = nutrient_day_module::hnb_run(j);
  return h;
}

// Runs the fixture over examples/basic in this process, every table printed from the first day
// and the nutrient and plant tables daily too, to the end of the run or (first_day_only) to the
// end of its first day; returns what the receiving HRU holds then.
RunonHeld runon_run_in_process(bool first_day_only, std::unique_ptr<test_support::TestFolder>* keep = nullptr) {
  auto dir = std::make_unique<test_support::TestFolder>("examples/basic");
  const auto fixture = std::filesystem::path(PLOV_SOURCE_DIR) / "tests/fixtures/runon";
  for (const auto& f : std::filesystem::directory_iterator(fixture))
    dir->put(f.path().filename().string(), test_support::read_file(f.path()));
  EXPECT_TRUE(dir->replace_first("print.prt", "hru_nb                n", "hru_nb                y"));
  EXPECT_TRUE(dir->replace_first("print.prt", "hru_pw                n", "hru_pw                y"));
  if (first_day_only)
    dir->put("time.sim", "time.sim\nday_start yrc_start day_end yrc_end step\n1 2023 1 2023 1\n");
  dir->enter();
  reset_all_modules();
  std::string console;
  EXPECT_EQ(test_support::run_plov_here(&console), 0) << console;
  RunonHeld h = runon_held_now(runon_receiver);
  if (keep) *keep = std::move(dir);
  return h;
}

// One HRU's printed nitrogen and phosphorus terms, kg/ha: what comes in, what goes out, and what
// its surface runoff, lateral and tile flow carry off (the loads it sends to a receiver).
struct RunonTerms {
  double n_in = 0.0, n_out = 0.0, n_sent = 0.0;
  double p_in = 0.0, p_out = 0.0, p_sent = 0.0;
};

// Adds (sign 1) or takes away (sign -1) the rows of HRU unit that `pick` accepts from the
// nutrient, loss and plant tables of one interval.
template <class Pick>
void runon_add_terms(RunonTerms& t, const test_support::TestFolder& dir, const std::string& interval, int unit,
                     double sign, Pick pick) {
  const e2e::DailyTable nb = e2e::daily_table(dir.get("hru_nb_" + interval + ".txt"));
  const e2e::DailyTable ls = e2e::daily_table(dir.get("hru_ls_" + interval + ".txt"));
  const e2e::DailyTable pw = e2e::daily_table(dir.get("hru_pw_" + interval + ".txt"));
  auto rows = [&](const e2e::DailyTable& tb, auto f) {
    for (const auto& w : tb.rows) {
      if (w.size() != tb.heads.size() || static_cast<int>(tb.at(w, "unit")) != unit) continue;
      if (pick(static_cast<int>(tb.at(w, "yr")), static_cast<int>(tb.at(w, "jday")))) f(tb, w);
    }
  };
  rows(nb, [&](const e2e::DailyTable& tb, const std::vector<std::string>& w) {
    t.n_in += sign * (tb.at(w, "fertn") + tb.at(w, "grzn") + tb.at(w, "fixn") + tb.at(w, "no3atmo") +
                      tb.at(w, "nh4atmo") + tb.at(w, "gwsoiln"));
    t.n_out += sign * tb.at(w, "denit");
    t.p_in += sign * (tb.at(w, "fertp") + tb.at(w, "grzp") + tb.at(w, "gwsoilp"));
  });
  rows(ls, [&](const e2e::DailyTable& tb, const std::vector<std::string>& w) {
    const double n_sent = tb.at(w, "sedorgn") + tb.at(w, "surqno3") + tb.at(w, "lat3no3") + tb.at(w, "tileno3");
    const double p_sent = tb.at(w, "sedorgp") + tb.at(w, "sedminp") + tb.at(w, "surqsolp") + tb.at(w, "tilelabp");
    t.n_sent += sign * n_sent;
    t.n_out += sign * (n_sent + tb.at(w, "satexn"));
    t.p_sent += sign * p_sent;
    t.p_out += sign * (p_sent + tb.at(w, "lchlabp"));
  });
  rows(pw, [&](const e2e::DailyTable& tb, const std::vector<std::string>& w) { t.n_out += sign * tb.at(w, "percn"); });
}

}  // namespace

// The receiving HRU prints its run-on: each year its "surq_runon" is twice the sender's surface
// runoff ("surq_gen"; the sender has no tile flow) and its "latq_runon" twice the sender's lateral
// flow. Its water balance closes with the run-on in it: precipitation + irrigation + run-on +
// lateral run-on + groundwater taken in = ET + generated runoff + lateral flow + percolation + tile
// flow + saturation excess + the changes of soil water, snow and the lateral lag store, summed
// from the start of the run to each year's end within the canopy's capacity (2 mm for the
// grassland of hru_bottom) and the printing's three decimals.
TEST(HruRunonRun, ReceivingHruPrintsItsRunonAndItsWaterBalanceCloses) {
  e2e::ProjectRun run("examples/basic");
  put_runon_fixture(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto yr = e2e::daily_table(run.file("hru_wb_yr.txt"));
  std::map<std::pair<int, int>, std::vector<std::string>> rows;  // by HRU and year
  for (const auto& w : yr.rows) rows[{static_cast<int>(yr.at(w, "unit")), static_cast<int>(yr.at(w, "yr"))}] = w;
  double lat_store_end[2] = {0.0, 0.0};
  const auto day = e2e::daily_table(run.file("hru_wb_day.txt"));
  for (const auto& w : day.rows) {
    if (static_cast<int>(day.at(w, "unit")) != runon_receiver) continue;
    const int y = static_cast<int>(day.at(w, "yr"));
    if (y == 2023 || y == 2024) lat_store_end[y - 2023] = day.at(w, "laglatq");
  }
  double since_start = 0.0;
  for (int y : {2023, 2024}) {
    SCOPED_TRACE(y);
    ASSERT_TRUE(rows.count({runon_sender, y}) && rows.count({runon_receiver, y}));
    const auto& s = rows[{runon_sender, y}];
    const auto& r = rows[{runon_receiver, y}];
    EXPECT_EQ(yr.at(s, "qtile"), 0.0);
    EXPECT_GT(yr.at(r, "surq_runon"), 50.0);
    EXPECT_NEAR(yr.at(r, "surq_runon"), runon_area_ratio * yr.at(s, "surq_gen"), 0.0005 + runon_area_ratio * 0.0005);
    EXPECT_NEAR(yr.at(r, "latq_runon"), runon_area_ratio * yr.at(s, "latq"), 0.0005 + runon_area_ratio * 0.0005);
    // The other HRUs receive nothing.
    for (int u : {1, 2, 3}) EXPECT_EQ(yr.at(rows[{u, y}], "surq_runon"), 0.0) << "HRU " << u;
    const double in = yr.at(r, "precip") + yr.at(r, "irr") + yr.at(r, "surq_runon") + yr.at(r, "latq_runon") +
                      yr.at(r, "gwsoilq");
    const double lat_start = y == 2023 ? 0.0 : lat_store_end[0];
    const double out = yr.at(r, "et") + yr.at(r, "surq_cont") + yr.at(r, "latq") + yr.at(r, "perc") +
                       yr.at(r, "qtile") + yr.at(r, "satex") + (yr.at(r, "sw_final") - yr.at(r, "sw_init")) +
                       (yr.at(r, "sno_final") - yr.at(r, "sno_init")) + (lat_store_end[y - 2023] - lat_start) +
                       yr.at(r, "wet_evap");
    since_start += in - out;
    EXPECT_GE(since_start, -0.01);
    EXPECT_LE(since_start, 2.0 + 0.01);
  }
}

// The run-on's sediment: of s t/ha arriving, min(s, c) passes the HRU with its own sediment yield
// and max(0, s - c) deposits, c the run-on's transport capacity (run-on coefficient x run-on x
// cover factor x slope^1.4 x field width^1.4). With the coefficient 1e6 the capacity exceeds
// every day's s: all of it passes; with 0 none does. Every day the receiving HRU's "sedyld"
// ("hru_ls_day.txt", t/ha) of the first run is that of the second plus s = 2 x the sender's
// (its 120 ha of yield spread over 60 ha), within the three printed decimals; at the example's
// coefficient of 1 it lies between the two. By hand for 2023 day 266: the sender yields
// 0.139 t/ha (16.68 t), so s = 0.278 t/ha; hru_bottom's own yield that day is 0.000 t/ha, so it
// prints 0.278 t/ha with all of it passing and 0.000 with none. The nutrients on the deposited
// sediment feed the receiver's soil and so its plants and cover: its own yield may differ between
// the runs by up to 0.1 %.
TEST(HruRunonRun, RunonSedimentPassesUpToTheCapacityAndTheRestDeposits) {
  RunonDays sed[3];
  const char* coefficients[3] = {"1e6", "0", ""};
  for (int i = 0; i < 3; ++i) {
    e2e::ProjectRun run("examples/basic");
    put_runon_fixture(run, coefficients[i]);
    ASSERT_EQ(run.run(), 0) << run.console();
    sed[i] = runon_column(e2e::daily_table(run.file("hru_ls_day.txt")), "sedyld");
  }
  int days_with_runon_sediment = 0;
  for (const auto& [key, all] : sed[0]) {
    const auto [y, d, u] = key;
    if (u != runon_receiver) continue;
    SCOPED_TRACE(testing::Message() << y << " day " << d);
    const e2e::PrintedValue sender = sed[0].at({y, d, runon_sender});
    const e2e::PrintedValue none = sed[1].at(key), example = sed[2].at(key);
    if (sender.v > 0.0) ++days_with_runon_sediment;
    const double own = 0.001 * all.v;
    EXPECT_NEAR(all.v, none.v + runon_area_ratio * sender.v,
                all.half + none.half + runon_area_ratio * sender.half + own);
    EXPECT_GE(example.v, none.v - example.half - none.half - own);
    EXPECT_LE(example.v, all.v + example.half + all.half + own);
  }
  EXPECT_GT(days_with_runon_sediment, 20);
  EXPECT_DOUBLE_EQ(sed[0].at({2023, 266, runon_sender}).v, 0.139);
  EXPECT_DOUBLE_EQ(sed[1].at({2023, 266, runon_receiver}).v, 0.0);
  EXPECT_DOUBLE_EQ(sed[0].at({2023, 266, runon_receiver}).v, 0.278);
}

// Over the run (from the end of its first day, on which nothing runs on, to its end) the receiving
// HRU's nitrogen and phosphorus close with the sender's loads in them: what fertilizer, fixation,
// deposition and groundwater bring, plus everything the sender's surface runoff, lateral and tile
// flow carry (its printed "surqno3", "sedorgn", "lat3no3", "tileno3"; "surqsolp", "sedorgp",
// "sedminp", "tilelabp", kg/ha over its 120 ha, spread over the receiver's 60), equals what
// leaves the receiver (denitrification, volatilisation, harvest, grazing, surface runoff with
// its sediment, lateral, tile and percolating water) plus what its soil, plants, residue and lags
// gained. So the sender's loads are in the receiver's soil (in solution, or on the sediment that
// deposits) or in its runoff (in solution, or on the sediment that passes). Within 1 % of the
// sender's loads.
TEST(HruRunonRun, TheReceiverHoldsTheNitrogenAndPhosphorusTheRunonBrings) {
  const RunonHeld start = runon_run_in_process(true);
  std::unique_ptr<test_support::TestFolder> dir;
  const RunonHeld end = runon_run_in_process(false, &dir);
  auto whole_run = [](int, int) { return true; };
  auto first_day = [](int y, int d) { return y == 2023 && d == 1; };
  RunonTerms sender, receiver;
  for (auto* t : {&sender, &receiver}) {
    const int unit = t == &sender ? runon_sender : runon_receiver;
    runon_add_terms(*t, *dir, "yr", unit, 1.0, whole_run);
    runon_add_terms(*t, *dir, "day", unit, -1.0, first_day);
  }
  const double a = hru_module::hru(runon_receiver).area_ha;
  ASSERT_DOUBLE_EQ(a, 60.0);
  const auto &r0 = start.run, &r1 = end.run;
  const double n_runon = 120.0 * sender.n_sent, p_runon = 120.0 * sender.p_sent;  // kg
  const double n_in = a * (receiver.n_in + r1.irr_n - r0.irr_n + r1.urban_n - r0.urban_n + r1.septic_n - r0.septic_n +
                           r1.manure_n - r0.manure_n) + n_runon;
  const double n_out =
      a * (receiver.n_out + r1.volat_n - r0.volat_n + r1.harv_n - r0.harv_n + r1.graze_n - r0.graze_n);
  const double p_in = a * (receiver.p_in + r1.irr_p - r0.irr_p + r1.urban_p - r0.urban_p + r1.septic_p - r0.septic_p +
                           r1.manure_p - r0.manure_p) + p_runon;
  const double p_out = a * (receiver.p_out + r1.harv_p - r0.harv_p + r1.graze_p - r0.graze_p);
  const double n_residual = n_in - n_out - (end.n - start.n), p_residual = p_in - p_out - (end.p - start.p);
  std::printf("run-on N %.2f kg: in %.2f out %.2f gain %.2f residual %.3f kg (%.3f %%)\n", n_runon, n_in, n_out,
              end.n - start.n, n_residual, 100.0 * n_residual / n_runon);
  std::printf("run-on P %.2f kg: in %.2f out %.2f gain %.2f residual %.3f kg (%.3f %%)\n", p_runon, p_in, p_out,
              end.p - start.p, p_residual, 100.0 * p_residual / p_runon);
  EXPECT_GT(n_runon, 250.0);
  EXPECT_GT(p_runon, 80.0);
  EXPECT_NEAR(n_residual, 0.0, 0.01 * n_runon);
  EXPECT_NEAR(p_residual, 0.0, 0.01 * p_runon);
}
