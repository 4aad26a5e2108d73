// Whole runs of the watershed example: two runs write the same files, and year by year the
// basin's water closes: what fell on it and entered from the town's treatment plant equals what
// evaporated, seeped from its water bodies and left at the outlet, plus what its soils, snow,
// canopies, runoff lags, aquifers, reservoir and channels gained.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "control/module_reset.h"
#include "control/plov_main.h"
#include "e2e/run_support.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "support/test_folder.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWatershed = "examples/watershed";

// The wall-clock time and date that the log lines of a run carry ("Time 21:18:25",
// "Date of Sim 12/17/2026"), blanked so that two runs' lines compare equal.
std::string ws_without_clock(const std::string& line) {
  static const std::regex clock(R"(Time\s+\d{1,2}:\s*\d{1,2}:\s*\d{1,2})");
  static const std::regex date(R"(Date of Sim\s+\d{1,2}/\s*\d{1,2}/\d{4})");
  return std::regex_replace(std::regex_replace(line, clock, "Time"), date, "Date of Sim");
}

std::set<std::string> ws_file_names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) names.insert(e.path().filename().string());
  return names;
}

TEST(WatershedRun, TwoRunsWriteTheSameFiles) {
  e2e::ProjectRun first(kWatershed), second(kWatershed);
  ASSERT_EQ(first.run(), 0) << first.console();
  ASSERT_EQ(second.run(), 0) << second.console();
  const auto names = ws_file_names(first.dir());
  ASSERT_EQ(names, ws_file_names(second.dir()));
  ASSERT_GT(names.size(), 200u);
  std::set<std::string> differing;
  for (const auto& name : names) {
    const std::string a = first.file(name), b = second.file(name);
    if (a == b) continue;
    differing.insert(name);
    // Only the lines that carry the time of the run may differ, and only in that time.
    const auto la = test_support::lines_of(a), lb = test_support::lines_of(b);
    ASSERT_EQ(la.size(), lb.size()) << name;
    for (std::size_t k = 0; k < la.size(); ++k) {
      if (la[k] == lb[k]) continue;
      EXPECT_EQ(ws_without_clock(la[k]), ws_without_clock(lb[k])) << name << " line " << k + 1;
    }
  }
  // The log ("simulation.out") is the one file whose lines carry the time of the run; whether
  // two runs straddle a second decides whether it differs at all.
  for (const auto& name : differing) EXPECT_EQ(name, "simulation.out");
}

// A text table's rows after its title, heading and unit lines, split into words.
std::vector<std::vector<std::string>> ws_rows(const std::string& text, std::size_t skip = 3) {
  std::vector<std::vector<std::string>> rows;
  const auto lines = test_support::lines_of(text);
  for (std::size_t k = skip; k < lines.size(); ++k) {
    std::istringstream f(lines[k]);
    std::vector<std::string> w;
    for (std::string s; f >> s;) w.push_back(s);
    if (!w.empty()) rows.push_back(w);
  }
  return rows;
}

// Column number of a heading word in a table's heading line (the second line).
std::size_t ws_column(const std::string& text, const std::string& heading) {
  const auto lines = test_support::lines_of(text);
  std::istringstream f(lines.size() > 1 ? lines[1] : "");
  std::size_t k = 0;
  for (std::string s; f >> s; ++k)
    if (s == heading) return k;
  ADD_FAILURE() << "no column " << heading;
  return 0;
}

double ws_num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// The example writes no warning about its inputs, and each of its processes shows in the tables.
TEST(WatershedRun, EveryProcessShowsInTheTables) {
  e2e::ProjectRun run(kWatershed);
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_EQ(test_support::lines_of(run.file("diagnostics.out")), std::vector<std::string>{" DIAGNOSTICS.OUT FILE"});

  // Harvests of both crops with their yields, irrigation, grazing.
  int harvests = 0, irrigations = 0, grazings = 0;
  for (const auto& w : ws_rows(run.file("mgt_out.txt"))) {
    if (w.size() >= 14 && w[5] == "HARV/KILL") {
      ++harvests;
      EXPECT_GT(ws_num(w[13]), 1000.0) << w[0] << " " << w[1];  // the yield, kg/ha
    }
    if (w.size() >= 13 && w[4] == "IRRIGATE" && ws_num(w.back()) > 0.0) ++irrigations;
    if (w.size() >= 13 && w[4] == "GRAZE") ++grazings;
  }
  EXPECT_EQ(harvests, 25);  // five crop HRUs, one harvest a year
  EXPECT_GE(irrigations, 10);
  EXPECT_EQ(grazings, 40);  // four pastures, twice a year

  // The irrigation water came out of the two shallow aquifers.
  const std::string wallo = run.file("water_allo_yr.txt");
  double withdrawn = 0.0;
  for (const auto& w : ws_rows(wallo)) withdrawn += ws_num(w[ws_column(wallo, "src1_withdraw")]);
  EXPECT_GT(withdrawn, 1.0e5);  // m^3 over the printed years

  // In the three dry weeks from mid-July every year the outlet still carries the aquifers'
  // baseflow and the reservoir's rule keeps releasing.
  const std::string hyd = run.file("hydout_day.txt");
  int dry_days = 0;
  for (const auto& w : ws_rows(hyd)) {
    const int mon = std::stoi(w[1]), day = std::stoi(w[2]);
    if (!((mon == 7 && day >= 20) || (mon == 8 && day <= 2))) continue;
    if (w[4] == "cha_lower" || w[4] == "main_res" || w[4] == "aqu_north" || w[4] == "aqu_south") {
      if (w[4] == "aqu_north" && w[8] != "tot") continue;
      if (w[4] == "aqu_south" && w[8] != "tot") continue;
      EXPECT_GT(ws_num(w[10]), 100.0) << w[4] << " " << w[3] << "/" << mon << "/" << day;
      if (w[4] == "cha_lower") ++dry_days;
    }
  }
  EXPECT_EQ(dry_days, 4 * 14);

  // Urban wash-off loads organic N on the urban HRUs, and the town's plant discharges daily.
  const std::string ls = run.file("hru_ls_yr.txt");
  for (const auto& w : ws_rows(ls)) {
    if (w[6].rfind("urbn", 0) != 0) continue;
    EXPECT_GT(ws_num(w[ws_column(ls, "sedorgn")]), 0.05) << w[6] << " " << w[3];
  }
  const std::string rec = run.file("recall_yr.txt");
  int years = 0;
  for (const auto& w : ws_rows(rec)) {
    EXPECT_NEAR(ws_num(w[ws_column(rec, "flo")]) / 2600.0, 365.0, 10.0) << w[3];  // about 2600 m^3 a day
    ++years;
  }
  EXPECT_EQ(years, 4);
}

// The water a run holds at its end, m^3: in the HRUs (soil profile, snow, canopy and the lag
// stores of surface runoff, lateral flow, tile flow and saturation excess), the aquifers, the
// reservoirs and the channels.
struct WsStores {
  double land = 0.0, aquifers = 0.0, reservoirs = 0.0, channels = 0.0;
  double channel_sed = 0.0, reservoir_sed = 0.0;  // sediment, t
  double aquifer_no3 = 0.0;                       // nitrate-N in the aquifers, kg
  double total() const { return land + aquifers + reservoirs + channels; }
};

WsStores ws_stores_now() {
  WsStores s;
  using namespace hru_module;
  for (int j = 1; j <= hru.ubound(); ++j) {
    double mm = soil_module::soil(j).sw + hru(j).sno_mm + canopy_store(j);
    mm += lag_store(1, j) + lat_lag_store(1, j) + lat_lag_store(3, j) + satex_lag_store(1, j);
    s.land += 10.0 * hru(j).area_ha * mm;
  }
  const auto& aq = aquifer_module::aqu_d;
  for (int i = 1; i <= aq.ubound(); ++i) {
    s.aquifers += 10.0 * aquifer_module::aqu_fct(i).area_ha * aq(i).stor;
    s.aquifer_no3 += aquifer_module::aqu_fct(i).area_ha * aq(i).no3_st;
  }
  const auto& res = reservoir_module::res_stor;
  for (int i = 1; i <= res.ubound(); ++i) {
    s.reservoirs += res(i).flo;
    s.reservoir_sed += res(i).sed;
  }
  const auto& ch = vk_channel_module::ch_stor;
  for (int i = 1; i <= ch.ubound(); ++i) {
    s.channels += ch(i).flo;
    s.channel_sed += ch(i).sed;
  }
  return s;
}

// Runs the example in this process from its first year to the end of `last_year`, every year
// printed; returns the water held at the end. `keep` (when given) receives the run's folder.
WsStores ws_run_to(int last_year, std::unique_ptr<test_support::TestFolder>* keep = nullptr, bool irrigate = true) {
  auto dir = std::make_unique<test_support::TestFolder>(kWatershed);
  if (!irrigate) {
    EXPECT_TRUE(dir->replace_first("file.cio", "water_allocation.wro", "null"));
  }
  dir->put("time.sim", "time.sim\nday_start yrc_start day_end yrc_end step\n1 2018 0 " +
                           std::to_string(last_year) + " 1\n");
  EXPECT_TRUE(dir->replace_first("print.prt", "\n     1              0", "\n     0              0"));
  dir->enter();
  reset_all_modules();
  testing::internal::CaptureStdout();
  int status = -1;
  try {
    plov_main();
  } catch (const plat::StopRun& s) {
    plat::flush_all_units();
    status = s.status;
  }
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << console;
  const WsStores s = ws_stores_now();
  if (keep) *keep = std::move(dir);
  return s;
}

// One year's water terms of the basin, m^3.
struct WsYear {
  double precip = 0.0, land_precip = 0.0, point_source = 0.0;  // in (rain on the HRUs and the water bodies)
  double et = 0.0, water_evap = 0.0, revap = 0.0;             // out to the air
  double outlet = 0.0, water_seep = 0.0;                      // out of the basin
  double irrigation = 0.0, to_channels = 0.0, recharge = 0.0;  // the landscape's share
  double baseflow = 0.0, withdrawn = 0.0;                      // the aquifers' share
  // Sediment, t: what reaches the channels from the land, the point source and the reservoir;
  // what the channels cut from their banks and beds and deposit; what enters the reservoir and
  // leaves at the outlet.
  double sed_to_channels = 0.0, sed_eroded = 0.0, sed_deposited = 0.0, sed_to_reservoir = 0.0, sed_outlet = 0.0;
  double sed_from_reservoir = 0.0;
  // Nitrate-N, kg: what percolation brings the aquifers, what their baseflow carries to the
  // channels and what decays in them.
  double no3_recharge = 0.0, no3_baseflow = 0.0, no3_decay = 0.0;
};

// The terms of each printed year, from the yearly tables of a finished run.
std::map<int, WsYear> ws_year_terms(const test_support::TestFolder& dir) {
  std::map<int, WsYear> y;
  const std::string wb = dir.get("hru_wb_yr.txt");
  const std::size_t c_p = ws_column(wb, "precip"), c_et = ws_column(wb, "et"), c_irr = ws_column(wb, "irr");
  for (const auto& w : ws_rows(wb)) {
    const double area = hru_module::hru(std::stoi(w[4])).area_ha;
    auto& t = y[std::stoi(w[3])];
    t.precip += 10.0 * area * ws_num(w[c_p]);
    t.land_precip += 10.0 * area * ws_num(w[c_p]);
    t.et += 10.0 * area * ws_num(w[c_et]);
    t.irrigation += 10.0 * area * ws_num(w[c_irr]);
  }
  // The water bodies' yearly sums print four digits (tens of m^3 for the reservoir); their
  // daily lines, summed, give the year to about a cubic metre.
  for (const char* table : {"reservoir_day.txt", "channel_vk_day.txt"}) {
    const std::string text = dir.get(table);
    const std::size_t c_p = ws_column(text, "precip"), c_e = ws_column(text, "evap"), c_s = ws_column(text, "seep");
    for (const auto& w : ws_rows(text)) {
      auto& t = y[std::stoi(w[3])];
      t.precip += ws_num(w[c_p]);
      t.water_evap += ws_num(w[c_e]);
      t.water_seep += ws_num(w[c_s]);
    }
  }
  const std::string aq = dir.get("aquifer_yr.txt");
  const std::size_t c_revap = ws_column(aq, "revap");
  const std::size_t c_loss = ws_column(aq, "no3_loss");
  for (const auto& w : ws_rows(aq)) {
    const double area = aquifer_module::aqu_fct(std::stoi(w[4])).area_ha;
    y[std::stoi(w[3])].revap += 10.0 * area * ws_num(w[c_revap]);
    y[std::stoi(w[3])].no3_decay += area * ws_num(w[c_loss]);
  }
  // Links of the hydrograph table: name, type, receiver type, number, kind, fraction, flow.
  for (const auto& w : ws_rows(dir.get("hydout_yr.txt"))) {
    auto& t = y[std::stoi(w[3])];
    const double flo = ws_num(w[10]);
    if (w[5] == "recall") t.point_source += flo;
    if (w[6] == "out") t.outlet += flo;
    if (w[5] == "ru" && w[8] == "tot") t.to_channels += flo;
    if (w[5] == "ru" && w[8] == "rhg") t.recharge += flo;
    if (w[5] == "aqu" && w[8] == "tot") t.baseflow += flo;
    const double sed = ws_num(w[11]), no3 = ws_num(w[14]);
    if (w[5] == "ru" && w[8] == "rhg") t.no3_recharge += no3;
    if (w[5] == "aqu" && w[8] == "tot") t.no3_baseflow += no3;
    if (w[6] == "vkc" && w[5] != "chandeg") t.sed_to_channels += sed;
    if (w[5] == "res") t.sed_from_reservoir += sed;
    if (w[6] == "res") t.sed_to_reservoir += sed;
    if (w[6] == "out") t.sed_outlet += sed;
  }
  const std::string morph = dir.get("channel_vkmorph_yr.txt");
  // The first "deg_btm" and "deg_bank" columns are the masses (t), the later ones the depths.
  const std::size_t c_dep = ws_column(morph, "dep"), c_btm = ws_column(morph, "deg_btm"),
                    c_bank = ws_column(morph, "deg_bank");
  for (const auto& w : ws_rows(morph)) {
    auto& t = y[std::stoi(w[3])];
    t.sed_eroded += ws_num(w[c_btm]) + ws_num(w[c_bank]);
    t.sed_deposited += ws_num(w[c_dep]);
  }
  const std::string wallo = dir.get("water_allo_yr.txt");
  for (const auto& w : ws_rows(wallo)) y[std::stoi(w[3])].withdrawn += ws_num(w[ws_column(wallo, "src1_withdraw")]);
  return y;
}

// Year by year the basin's water closes, with the flows from the yearly and daily tables and the
// stores from the state at the end of runs that stop at the end of each year. Each part closes on
// its own: the HRUs (rain and irrigation become evapotranspiration, the routing units' flows to
// the channels and aquifers, and the water the HRUs keep), the aquifers (recharge becomes
// baseflow, revap, irrigation withdrawals and storage; the deep aquifer keeps the seepage of the
// shallow ones) and the channels with the reservoir (the routing units' flows, baseflow, the
// point source and the rain on the water become evaporation, seepage, storage and the outlet's
// flow).
//
// Tolerances, over the basin's 975 ha (0.001 mm is 9.75 m^3): each part within 0.001 mm, the
// whole within 0.002 mm. The HRU terms are printed with three decimals (0.0005 mm each), the
// yearly volumes of the hydrograph table with seven digits of sums that the model adds up in
// single precision (the outlet's 3.3e6 m^3 a year carry a unit of 0.25 m^3 in the last place),
// and the parts' rounding adds up in the whole; the years measured stay within 0.0006 mm
// (HRUs), 0.0005 mm (aquifers), 0.0006 mm (channels and reservoir) and 0.0012 mm (whole).
TEST(WatershedRun, TheBasinWaterBalanceClosesEveryYear) {
  std::map<int, WsStores> end_of;
  for (int yr = 2018; yr <= 2021; ++yr) end_of[yr] = ws_run_to(yr);
  std::unique_ptr<test_support::TestFolder> last;
  end_of[2022] = ws_run_to(2022, &last);
  const auto terms = ws_year_terms(*last);
  ASSERT_EQ(terms.size(), 5u);
  const double mm = 10.0 * 975.0;  // m^3 per mm over the basin
  for (int yr = 2019; yr <= 2022; ++yr) {
    const WsYear& t = terms.at(yr);
    const WsStores &s0 = end_of[yr - 1], &s1 = end_of[yr];
    const double land = t.land_precip + t.irrigation - t.et - t.to_channels - t.recharge - (s1.land - s0.land);
    const double aquifers = t.recharge - t.baseflow - t.revap - t.withdrawn - (s1.aquifers - s0.aquifers);
    const double waters = t.to_channels + t.baseflow + t.point_source + (t.precip - t.land_precip) - t.outlet -
                          t.water_evap - t.water_seep - (s1.reservoirs + s1.channels - s0.reservoirs - s0.channels);
    const double whole = t.precip + t.point_source - t.et - t.water_evap - t.revap - t.outlet - t.water_seep -
                         (s1.total() - s0.total());
    std::printf("%d: precipitation %.3f mm, outlet %.3f mm; residuals HRUs %.5f, aquifers %.5f, waters %.5f, basin %.5f mm\n",
                yr, t.precip / mm, t.outlet / mm, land / mm, aquifers / mm, waters / mm, whole / mm);
    EXPECT_NEAR(land / mm, 0.0, 0.001) << yr;
    EXPECT_NEAR(aquifers / mm, 0.0, 0.001) << yr;
    EXPECT_NEAR(waters / mm, 0.0, 0.001) << yr;
    EXPECT_NEAR(whole / mm, 0.0, 0.002) << yr;
    // The irrigation the HRUs received is what the aquifers gave up, and the terms are not empty.
    EXPECT_NEAR(t.irrigation, t.withdrawn, 1.0) << yr;
    EXPECT_GT(t.outlet / mm, 100.0) << yr;
    EXPECT_GT(t.point_source / mm, 90.0) << yr;
  }
}

// Year by year the channels' sediment closes: what the land, the point source and the
// reservoir's outflow bring, and what the banks and beds lose, leaves to the reservoir and the
// outlet, settles in the channels or stays in their water. The reservoir keeps what it settles:
// between 0 and everything that entered it. The morphology table prints four digits (0.05 % of
// each term at most), so the channels close within 0.1 % of the sediment they moved; measured,
// within 0.01 % (0.015 t of 233 t).
TEST(WatershedRun, TheChannelsSedimentClosesEveryYear) {
  std::map<int, WsStores> end_of;
  for (int yr = 2018; yr <= 2021; ++yr) end_of[yr] = ws_run_to(yr);
  std::unique_ptr<test_support::TestFolder> last;
  end_of[2022] = ws_run_to(2022, &last);
  const auto terms = ws_year_terms(*last);
  for (int yr = 2019; yr <= 2022; ++yr) {
    const WsYear& t = terms.at(yr);
    const WsStores &s0 = end_of[yr - 1], &s1 = end_of[yr];
    const double moved = t.sed_to_channels + t.sed_eroded;
    const double residual = moved - t.sed_deposited - t.sed_to_reservoir - t.sed_outlet - (s1.channel_sed - s0.channel_sed);
    std::printf("%d: sediment to the channels %.3f t, eroded %.3f t, deposited %.3f t, outlet %.3f t, residual %.5f t\n", yr,
                t.sed_to_channels, t.sed_eroded, t.sed_deposited, t.sed_outlet, residual);
    EXPECT_GT(t.sed_eroded, 0.0) << yr;
    EXPECT_GT(t.sed_outlet, 0.0) << yr;
    EXPECT_NEAR(residual, 0.0, 1.0e-3 * moved) << yr;
    const double settled = t.sed_to_reservoir - t.sed_from_reservoir - (s1.reservoir_sed - s0.reservoir_sed);
    EXPECT_GE(settled, -1.0e-3) << yr;
    EXPECT_LE(settled, t.sed_to_reservoir + s0.reservoir_sed + 1.0e-3) << yr;
  }
}

// Year by year the aquifers' nitrate closes: what percolation brings equals what the baseflow
// carries to the channels, what decays and what the aquifers gain (the deep aquifer keeps the
// nitrate seeping from the shallow ones). The irrigation is left out here: the nitrate its water
// takes is not in the tables. The aquifer table prints three decimals of kg/ha (0.5 kg over
// the basin per term at most); the years close within 1 kg of the tens of tonnes moved (measured: 0.4 kg).
TEST(WatershedRun, TheAquifersNitrateClosesEveryYear) {
  std::map<int, WsStores> end_of;
  for (int yr = 2018; yr <= 2021; ++yr) end_of[yr] = ws_run_to(yr, nullptr, false);
  std::unique_ptr<test_support::TestFolder> last;
  end_of[2022] = ws_run_to(2022, &last, false);
  const auto terms = ws_year_terms(*last);
  for (int yr = 2019; yr <= 2022; ++yr) {
    const WsYear& t = terms.at(yr);
    const double gain = end_of[yr].aquifer_no3 - end_of[yr - 1].aquifer_no3;
    const double residual = t.no3_recharge - t.no3_baseflow - t.no3_decay - gain;
    std::printf("%d: nitrate recharge %.1f kg, baseflow %.1f kg, decay %.1f kg, gain %.1f kg, residual %.4f kg\n", yr,
                t.no3_recharge, t.no3_baseflow, t.no3_decay, gain, residual);
    EXPECT_EQ(t.withdrawn, 0.0) << yr;
    EXPECT_GT(t.no3_recharge, 1000.0) << yr;
    EXPECT_GT(t.no3_baseflow, 100.0) << yr;
    EXPECT_NEAR(residual, 0.0, 1.0) << yr;
  }
}

}  // namespace
