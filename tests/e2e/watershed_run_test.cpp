// Whole runs of the watershed example: two runs write the same files, and year by year the
// basin's water closes: what fell on it and entered from the town's treatment plant and the
// homes' septic systems equals what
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
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "support/in_process_run.h"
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

int ws_day_of_year(int yr, int mon, int day) {
  static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  return before[mon - 1] + day + (mon > 2 && yr % 4 == 0 ? 1 : 0);
}

// The example writes no warning about its inputs, and each of its processes shows in the tables.
TEST(WatershedRun, EveryProcessShowsInTheTables) {
  e2e::ProjectRun run(kWatershed);
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_EQ(test_support::lines_of(run.file("diagnostics.out")), std::vector<std::string>{" DIAGNOSTICS.OUT FILE"});

  // Harvests of both crops with their yields, irrigation, grazing.
  int harvests = 0, irrigations = 0, grazings = 0;
  for (const auto& w : e2e::table_rows(run.file("mgt_out.txt"))) {
    if (w.size() >= 14 && w[5] == "HARV/KILL") {
      ++harvests;
      EXPECT_GT(e2e::table_number(w[13]), 1000.0) << w[0] << " " << w[1];  // the yield, kg/ha
    }
    if (w.size() >= 13 && w[4] == "IRRIGATE" && e2e::table_number(w.back()) > 0.0) ++irrigations;
    if (w.size() >= 13 && w[4] == "GRAZE") ++grazings;
  }
  EXPECT_EQ(harvests, 25);  // five crop HRUs, one harvest a year
  EXPECT_GE(irrigations, 10);
  EXPECT_EQ(grazings, 40);  // four pastures, twice a year

  // The corn field run by its land-use table: planted once a year inside the table's window, on
  // a day that the warming and the wetness of its soil decide (not the same every year), and
  // harvested at maturity, before the late-harvest day, with a yield.
  std::set<int> plant_days;
  int table_harvests = 0, manure = 0;
  for (const auto& w : e2e::table_rows(run.file("mgt_out.txt"))) {
    if (w.size() < 14) continue;
    if (w[0] == "11" && (w[5] == "PLANT" || w[5] == "HARV/KILL")) {
      EXPECT_EQ(w[4], "corn");
      const int jday = ws_day_of_year(std::stoi(w[1]), std::stoi(w[2]), std::stoi(w[3]));
      if (w[5] == "PLANT") {
        EXPECT_GE(jday, 115) << w[1];
        EXPECT_LE(jday, 165) << w[1];
        plant_days.insert(jday);
      } else {
        ++table_harvests;
        EXPECT_LT(jday, 300) << w[1];
        EXPECT_GT(e2e::table_number(w[13]), 1000.0) << w[1];  // the yield, kg/ha
      }
    }
    // The feedlot's manure: 2000 kg/ha on each of the two fields every spring, 60 kg/ha of it
    // organic N.
    if (w[5] == "MANU") {
      ++manure;
      EXPECT_TRUE(w[0] == "2" || w[0] == "16") << w[0];
      EXPECT_EQ(w[4], "beef_manure");
      ASSERT_EQ(w.size(), 19u);
      EXPECT_NEAR(e2e::table_number(w[13]), 2000.0, 1.0e-3);
      EXPECT_NEAR(e2e::table_number(w[16]), 60.0, 1.0e-3);
    }
  }
  // One planting a year (one harvest each), on days of the year that the weather moves.
  EXPECT_GE(plant_days.size(), 4u);
  EXPECT_EQ(table_harvests, 5);
  EXPECT_EQ(manure, 10);

  // The east channel's flow-control table splits its outflow: the reservoir's branch keeps
  // part of it, the bypass to the lower channel takes the rest, and the two add up to all that
  // left the channel (its outflow table books it on the first link).
  const std::string hin = run.file("hydin_yr.txt"), hout = run.file("hydout_yr.txt");
  std::map<int, double> kept, bypassed, east;
  for (const auto& w : e2e::table_rows(hin)) {
    if (w[6] != "chandeg" || w[7] != "2") continue;
    if (w[4] == "cha_middle") kept[std::stoi(w[3])] += e2e::table_number(w[10]);
    if (w[4] == "cha_lower") bypassed[std::stoi(w[3])] += e2e::table_number(w[10]);
  }
  for (const auto& w : e2e::table_rows(hout))
    if (w[4] == "cha_east") east[std::stoi(w[3])] += e2e::table_number(w[10]);
  ASSERT_EQ(east.size(), 4u);
  for (const auto& [yr, q] : east) {
    EXPECT_GT(kept[yr], 1.0e5) << yr;
    EXPECT_GT(bypassed[yr], 1.0e4) << yr;
    EXPECT_NEAR(kept[yr] + bypassed[yr], q, 1.0e-5 * q) << yr;
  }

  // The irrigation water came out of the two shallow aquifers.
  const std::string wallo = run.file("water_allo_yr.txt");
  double withdrawn = 0.0;
  for (const auto& w : e2e::table_rows(wallo)) withdrawn += e2e::table_number(w[e2e::table_column(wallo, "src1_withdraw")]);
  EXPECT_GT(withdrawn, 1.0e5);  // m^3 over the printed years

  // In the three dry weeks from mid-July every year the outlet still carries the aquifers'
  // baseflow and the reservoir's rule keeps releasing.
  const std::string hyd = run.file("hydout_day.txt");
  int dry_days = 0;
  for (const auto& w : e2e::table_rows(hyd)) {
    const int mon = std::stoi(w[1]), day = std::stoi(w[2]);
    if (!((mon == 7 && day >= 20) || (mon == 8 && day <= 2))) continue;
    if (w[4] == "cha_lower" || w[4] == "main_res" || w[4] == "aqu_north" || w[4] == "aqu_south") {
      if (w[4] == "aqu_north" && w[8] != "tot") continue;
      if (w[4] == "aqu_south" && w[8] != "tot") continue;
      EXPECT_GT(e2e::table_number(w[10]), 100.0) << w[4] << " " << w[3] << "/" << mon << "/" << day;
      if (w[4] == "cha_lower") ++dry_days;
    }
  }
  EXPECT_EQ(dry_days, 4 * 14);

  // Urban wash-off loads organic N on the urban HRUs, and the town's plant discharges daily.
  const std::string ls = run.file("hru_ls_yr.txt");
  for (const auto& w : e2e::table_rows(ls)) {
    if (w[6].rfind("urbn", 0) != 0) continue;
    EXPECT_GT(e2e::table_number(w[e2e::table_column(ls, "sedorgn")]), 0.05) << w[6] << " " << w[3];
  }
  const std::string rec = run.file("recall_yr.txt");
  int years = 0;
  for (const auto& w : e2e::table_rows(rec)) {
    EXPECT_NEAR(e2e::table_number(w[e2e::table_column(rec, "flo")]) / 2600.0, 365.0, 10.0) << w[3];  // about 2600 m^3 a day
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
  s.land = e2e::hru_water_held_m3();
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
  auto dir = e2e::run_years_in_process(kWatershed, 2018, last_year, [irrigate](const test_support::TestFolder& d) {
    if (!irrigate) {
      EXPECT_TRUE(d.replace_first("file.cio", "water_allocation.wro", "null"));
    }
  });
  const WsStores s = ws_stores_now();
  if (keep) *keep = std::move(dir);
  return s;
}

// One year's water terms of the basin, m^3.
struct WsYear {
  double precip = 0.0, land_precip = 0.0, point_source = 0.0;  // in (rain on the HRUs and the water bodies)
  double septic = 0.0;                                          // in: the homes' septic effluent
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
  const std::size_t c_p = e2e::table_column(wb, "precip"), c_et = e2e::table_column(wb, "et"), c_irr = e2e::table_column(wb, "irr");
  for (const auto& w : e2e::table_rows(wb)) {
    const double area = hru_module::hru(std::stoi(w[4])).area_ha;
    auto& t = y[std::stoi(w[3])];
    t.precip += 10.0 * area * e2e::table_number(w[c_p]);
    t.land_precip += 10.0 * area * e2e::table_number(w[c_p]);
    t.et += 10.0 * area * e2e::table_number(w[c_et]);
    t.irrigation += 10.0 * area * e2e::table_number(w[c_irr]);
  }
  // The water bodies' yearly sums print four digits (tens of m^3 for the reservoir); their
  // daily lines, summed, give the year to about a cubic metre.
  for (const char* table : {"reservoir_day.txt", "channel_vk_day.txt"}) {
    const std::string text = dir.get(table);
    const std::size_t c_p = e2e::table_column(text, "precip"), c_e = e2e::table_column(text, "evap"), c_s = e2e::table_column(text, "seep");
    for (const auto& w : e2e::table_rows(text)) {
      auto& t = y[std::stoi(w[3])];
      t.precip += e2e::table_number(w[c_p]);
      t.water_evap += e2e::table_number(w[c_e]);
      t.water_seep += e2e::table_number(w[c_s]);
    }
  }
  const std::string aq = dir.get("aquifer_yr.txt");
  const std::size_t c_revap = e2e::table_column(aq, "revap");
  const std::size_t c_loss = e2e::table_column(aq, "no3_loss");
  for (const auto& w : e2e::table_rows(aq)) {
    const double area = aquifer_module::aqu_fct(std::stoi(w[4])).area_ha;
    y[std::stoi(w[3])].revap += 10.0 * area * e2e::table_number(w[c_revap]);
    y[std::stoi(w[3])].no3_decay += area * e2e::table_number(w[c_loss]);
  }
  // Links of the hydrograph table: name, type, receiver type, number, kind, fraction, flow.
  for (const auto& w : e2e::table_rows(dir.get("hydout_yr.txt"))) {
    auto& t = y[std::stoi(w[3])];
    const double flo = e2e::table_number(w[10]);
    if (w[5] == "recall") t.point_source += flo;
    if (w[6] == "out") t.outlet += flo;
    if (w[5] == "ru" && w[8] == "tot") t.to_channels += flo;
    if (w[5] == "ru" && w[8] == "rhg") t.recharge += flo;
    if (w[5] == "aqu" && w[8] == "tot") t.baseflow += flo;
    const double sed = e2e::table_number(w[11]), no3 = e2e::table_number(w[14]);
    if (w[5] == "ru" && w[8] == "rhg") t.no3_recharge += no3;
    if (w[5] == "aqu" && w[8] == "tot") t.no3_baseflow += no3;
    if (w[6] == "vkc" && w[5] != "chandeg") t.sed_to_channels += sed;
    if (w[5] == "res") t.sed_from_reservoir += sed;
    if (w[6] == "res") t.sed_to_reservoir += sed;
    if (w[6] == "out") t.sed_outlet += sed;
  }
  const std::string morph = dir.get("channel_vkmorph_yr.txt");
  // The first "deg_btm" and "deg_bank" columns are the masses (t), the later ones the depths.
  const std::size_t c_dep = e2e::table_column(morph, "dep"), c_btm = e2e::table_column(morph, "deg_btm"),
                    c_bank = e2e::table_column(morph, "deg_bank");
  for (const auto& w : e2e::table_rows(morph)) {
    auto& t = y[std::stoi(w[3])];
    t.sed_eroded += e2e::table_number(w[c_btm]) + e2e::table_number(w[c_bank]);
    t.sed_deposited += e2e::table_number(w[c_dep]);
  }
  const std::string wallo = dir.get("water_allo_yr.txt");
  for (const auto& w : e2e::table_rows(wallo)) y[std::stoi(w[3])].withdrawn += e2e::table_number(w[e2e::table_column(wallo, "src1_withdraw")]);
  // The septic effluent enters its biozone every day: the effluent keeps the biozone above
  // freezing. Its daily depth is the HRU's own (mm).
  double septic_per_day = 0.0;
  for (int j = 1; j <= hru_module::hru.ubound(); ++j)
    if (hru_module::sep_flow.in_bounds(j)) septic_per_day += 10.0 * hru_module::hru(j).area_ha * hru_module::sep_flow(j);
  for (auto& [yr, t] : y) t.septic = septic_per_day * (yr % 4 == 0 ? 366 : 365);
  return y;
}

// Year by year the basin's water closes, with the flows from the yearly and daily tables and the
// stores from the state at the end of runs that stop at the end of each year. Each part closes on
// its own: the HRUs (rain, irrigation and the septic effluent become evapotranspiration, the
// routing units' flows to the channels and aquifers, and the water the HRUs keep), the aquifers
// (recharge becomes baseflow, revap, irrigation withdrawals and storage; the deep aquifer keeps
// the seepage of the shallow ones) and the channels with the reservoir (the routing units' flows,
// baseflow, the point source and the rain on the water become evaporation, seepage, storage and
// the outlet's flow; the east channel's bypass stays inside them).
//
// Tolerance, over the basin's 975 ha (0.001 mm is 9.75 m^3): each part within 0.001 mm and the
// whole, the sum of the three parts' residuals, within 0.0015 mm. The HRU terms are printed with three decimals (0.0005 mm each, about 0.0001 mm over
// the basin's sixteen HRUs); the yearly volumes of the hydrograph table are single-precision sums
// of monthly sums, which the daily lines summed in double precision match within 0.00004 mm; the
// effluent comes from the model's own daily depth. The years measured stay within 0.0005 mm
// (HRUs), 0.0007 mm (aquifers), 0.0006 mm (channels and reservoir) and 0.0012 mm (whole).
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
    const double land =
        t.land_precip + t.irrigation + t.septic - t.et - t.to_channels - t.recharge - (s1.land - s0.land);
    const double aquifers = t.recharge - t.baseflow - t.revap - t.withdrawn - (s1.aquifers - s0.aquifers);
    const double waters = t.to_channels + t.baseflow + t.point_source + (t.precip - t.land_precip) - t.outlet -
                          t.water_evap - t.water_seep - (s1.reservoirs + s1.channels - s0.reservoirs - s0.channels);
    const double whole = t.precip + t.point_source + t.septic - t.et - t.water_evap - t.revap - t.outlet -
                         t.water_seep - (s1.total() - s0.total());
    std::printf("%d: precipitation %.3f mm, outlet %.3f mm; residuals HRUs %.5f, aquifers %.5f, waters %.5f, basin %.5f mm\n",
                yr, t.precip / mm, t.outlet / mm, land / mm, aquifers / mm, waters / mm, whole / mm);
    EXPECT_NEAR(land / mm, 0.0, 0.001) << yr;
    EXPECT_NEAR(aquifers / mm, 0.0, 0.001) << yr;
    EXPECT_NEAR(waters / mm, 0.0, 0.001) << yr;
    EXPECT_NEAR(whole / mm, 0.0, 0.0015) << yr;
    // The irrigation the HRUs received is what the aquifers gave up, and the terms are not empty.
    EXPECT_NEAR(t.irrigation, t.withdrawn, 1.0) << yr;
    EXPECT_GT(t.outlet / mm, 100.0) << yr;
    EXPECT_GT(t.point_source / mm, 90.0) << yr;
    EXPECT_GT(t.septic / mm, 0.4) << yr;  // 12 m^3 a day over the basin's 975 ha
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

// The nitrogen the landscape holds, kg, per HRU: its soil (mineral nitrate and ammonium and every
// organic pool of every layer; the lignin record keeps carbon in its nitrogen value and the
// soil total duplicates nothing it is read for here), its plants and its surface residue; and
// the run totals of the terms no table prints (volatilised, harvested, grazed, irrigation,
// septic-effluent and allocated-manure N).
struct WsNitrogen {
  std::vector<double> soil, plants, residue, lags;
  std::vector<nutrient_day_module::NUTRIENT_BALANCE_DAY> run;
};

WsNitrogen ws_nitrogen_now() {
  namespace om = organic_mineral_mass_module;
  WsNitrogen n;
  const int nh = hru_module::hru.ubound();
  n.soil.assign(nh + 1, 0.0);
  n.plants.assign(nh + 1, 0.0);
  n.residue.assign(nh + 1, 0.0);
  n.lags.assign(nh + 1, 0.0);
  n.run.assign(nh + 1, {});
  for (int j = 1; j <= nh; ++j) {
    const double a = hru_module::hru(j).area_ha;
    const auto& s = om::soil1(j);
    double soil = 0.0;
    for (int ly = 1; ly <= s.nly; ++ly) {
      soil += s.mn(ly).no3 + s.mn(ly).nh4;
      for (const auto* pool : {&s.hact, &s.hsta, &s.hs, &s.hp, &s.microb, &s.str, &s.meta, &s.man, &s.rsd, &s.tot})
        if (pool->in_bounds(ly)) soil += (*pool)(ly).nitrogen;
    }
    n.soil[j] = a * soil;
    const auto& pm = om::pl_mass(j);
    for (int i = 1; pm.tot.allocated() && i <= pm.tot.ubound(); ++i) n.plants[j] += a * pm.tot(i).nitrogen;
    const auto& r = om::rsd1(j);
    double rsd = r.surf_org.nitrogen;
    for (int i = 1; r.tot.allocated() && i <= r.tot.ubound(); ++i) rsd += r.tot(i).nitrogen;
    n.residue[j] = a * rsd;
    // Organic N and nitrate of the surface runoff, and nitrate of the lateral and tile flow,
    // on their way to the HRU's outlet.
    using hru_module::lag_store, hru_module::lat_lag_store;
    n.lags[j] = a * (lag_store(4, j) + lag_store(6, j) + lat_lag_store(2, j) + lat_lag_store(4, j));
    if (nutrient_day_module::hnb_run.in_bounds(j)) n.run[j] = nutrient_day_module::hnb_run(j);
  }
  return n;
}

// One HRU's printed nitrogen terms of one year, kg/ha.
struct WsNitrogenYear {
  double fert = 0.0, graze_manure = 0.0, fixed = 0.0, deposited = 0.0, from_groundwater = 0.0;  // in
  double denit = 0.0, sed_orgn = 0.0, surq_no3 = 0.0, lat_no3 = 0.0, tile_no3 = 0.0, perc_no3 = 0.0;  // out
};

std::map<std::pair<int, int>, WsNitrogenYear> ws_nitrogen_terms(const test_support::TestFolder& dir) {
  std::map<std::pair<int, int>, WsNitrogenYear> y;
  const std::string nb = dir.get("hru_nb_yr.txt"), ls = dir.get("hru_ls_yr.txt"), pw = dir.get("hru_pw_yr.txt");
  auto at = [&](const std::vector<std::string>& w) -> WsNitrogenYear& {
    return y[{std::stoi(w[3]), std::stoi(w[4])}];
  };
  const std::size_t c_fert = e2e::table_column(nb, "fertn"), c_grz = e2e::table_column(nb, "grzn"), c_fix = e2e::table_column(nb, "fixn"),
                    c_den = e2e::table_column(nb, "denit"), c_no3 = e2e::table_column(nb, "no3atmo"), c_nh4 = e2e::table_column(nb, "nh4atmo"),
                    c_gw = e2e::table_column(nb, "gwsoiln");
  for (const auto& w : e2e::table_rows(nb)) {
    auto& t = at(w);
    t.fert += e2e::table_number(w[c_fert]);
    t.graze_manure += e2e::table_number(w[c_grz]);
    t.fixed += e2e::table_number(w[c_fix]);
    t.deposited += e2e::table_number(w[c_no3]) + e2e::table_number(w[c_nh4]);
    t.from_groundwater += e2e::table_number(w[c_gw]);
    t.denit += e2e::table_number(w[c_den]);
  }
  const std::size_t c_sed = e2e::table_column(ls, "sedorgn"), c_sq = e2e::table_column(ls, "surqno3"), c_lat = e2e::table_column(ls, "lat3no3"),
                    c_tile = e2e::table_column(ls, "tileno3"), c_satex = e2e::table_column(ls, "satexn");
  for (const auto& w : e2e::table_rows(ls)) {
    auto& t = at(w);
    t.sed_orgn += e2e::table_number(w[c_sed]);
    t.surq_no3 += e2e::table_number(w[c_sq]) + e2e::table_number(w[c_satex]);
    t.lat_no3 += e2e::table_number(w[c_lat]);
    t.tile_no3 += e2e::table_number(w[c_tile]);
  }
  const std::size_t c_perc = e2e::table_column(pw, "percn");
  for (const auto& w : e2e::table_rows(pw)) at(w).perc_no3 += e2e::table_number(w[c_perc]);
  return y;
}

// Year by year the nitrogen of the landscape's HRUs closes: what fertilizer, grazing manure,
// fixation, deposition, irrigation water, the towns' street dirt, the homes' septic effluent and
// the feedlot's manure bring equals what
// denitrification, volatilisation, harvest, grazing, surface runoff (dissolved and with
// sediment), lateral, tile and percolating water take away, plus what the soils, plants, surface
// residue and runoff lags gained. The printed terms come from the yearly HRU tables (three
// decimals of kg/ha), the others from the run totals at the end of runs that stop at each year end.
//
// Tolerances: the residual is nearly always nitrogen gained, for steps of the model that do not
// conserve it. The nitrate movement keeps at least 0.0001 kg/ha of nitrate in every layer after
// each removal by runoff, lateral flow and percolation, so a layer at that floor hands on nitrate
// that nothing brought: 16 to 23 kg a year over the basin, up to 0.05 kg/ha on an HRU. The soils
// keep 3,000 to 5,000 kg/ha of organic N per layer in single precision (0.00024 to 0.00049 kg/ha
// to the last place), and transfers of nearly the same size round the same way day after day: the
// humus and litter transfers gain or lose up to 6 kg a year over the basin, the grazing manure
// loses 0.2 kg. The septic biozone's denitrification (0.1 kg a year) is in no table. Each HRU
// closes within 0.1 kg/ha a year and the basin within 0.05 kg/ha (49 kg of the 57 to 83 t that
// leave the soils each year); measured, within 0.06 kg/ha on any HRU and 20 kg over the basin.
TEST(WatershedRun, TheLandscapeNitrogenClosesEveryYear) {
  std::map<int, WsNitrogen> end_of;
  for (int yr = 2018; yr <= 2021; ++yr) {
    ws_run_to(yr);
    end_of[yr] = ws_nitrogen_now();
  }
  std::unique_ptr<test_support::TestFolder> last;
  ws_run_to(2022, &last);
  end_of[2022] = ws_nitrogen_now();
  const auto terms = ws_nitrogen_terms(*last);
  const int nh = hru_module::hru.ubound();
  using Nb = nutrient_day_module::NUTRIENT_BALANCE_DAY;
  struct Booked {
    const char* name;
    float Nb::*term;
    double kg = 0.0;  // over the years
  };
  Booked booked[] = {{"volatilised", &Nb::volat_n}, {"harvested", &Nb::harv_n}, {"grazed", &Nb::graze_n},
                     {"irrigation", &Nb::irr_n}, {"street dirt", &Nb::urban_n},
                     {"septic effluent", &Nb::septic_n}, {"feedlot manure", &Nb::manure_n}};
  double fixed = 0.0, manure = 0.0;
  for (int yr = 2019; yr <= 2022; ++yr) {
    const WsNitrogen &n0 = end_of[yr - 1], &n1 = end_of[yr];
    double in_all = 0.0, out_all = 0.0, gain_all = 0.0;
    for (int j = 1; j <= nh; ++j) {
      const double a = hru_module::hru(j).area_ha;
      const WsNitrogenYear& t = terms.at({yr, j});
      const auto &r0 = n0.run[j], &r1 = n1.run[j];
      const double in = a * (t.fert + t.graze_manure + t.fixed + t.deposited + t.from_groundwater + r1.irr_n - r0.irr_n +
                            r1.urban_n - r0.urban_n + r1.septic_n - r0.septic_n + r1.manure_n - r0.manure_n);
      const double out = a * (t.denit + t.sed_orgn + t.surq_no3 + t.lat_no3 + t.tile_no3 + t.perc_no3 +
                              (r1.volat_n - r0.volat_n) + (r1.harv_n - r0.harv_n) + (r1.graze_n - r0.graze_n));
      const double gain = (n1.soil[j] - n0.soil[j]) + (n1.plants[j] - n0.plants[j]) + (n1.residue[j] - n0.residue[j]) +
                          (n1.lags[j] - n0.lags[j]);
      std::printf("%d HRU %2d %-8s in %10.3f out %10.3f gain %10.3f residual %10.4f kg (%.5f kg/ha)\n", yr, j,
                  hru_module::hru_names(j).land_use_mgt_c.str().c_str(), in, out, gain, in - out - gain, (in - out - gain) / a);
      EXPECT_NEAR((in - out - gain) / a, 0.0, 0.1) << yr << " HRU " << j;
      in_all += in;
      out_all += out;
      gain_all += gain;
      for (auto& b : booked) b.kg += a * (r1.*b.term - r0.*b.term);
      fixed += a * t.fixed;
      manure += a * t.graze_manure;
    }
    std::printf("%d: in %.1f kg, out %.1f kg, gain %.1f kg, residual %.3f kg\n", yr, in_all, out_all, gain_all,
                in_all - out_all - gain_all);
    EXPECT_NEAR(in_all - out_all - gain_all, 0.0, 0.05 * 975.0) << yr;
    EXPECT_GT(out_all, 50000.0) << yr;
  }
  // Every term is at work: ammonia volatilises, crops are harvested, pastures grazed and manured,
  // two fields irrigated, soybeans fix nitrogen, the towns' streets wash off, the septic systems
  // load their biozone and the feedlot's manure is spread.
  for (const auto& b : booked) {
    std::printf("%s N over the years: %.1f kg\n", b.name, b.kg);
    EXPECT_GT(b.kg, 1.0) << b.name;
  }
  // The septic HRU's effluent enters its biozone: a layer of its own, 500 to 550 mm deep, above
  // the profile's deepest layer, which takes what leaves the biozone.
  const int sl = hru_module::sep_layer(13);
  const auto& sol = soil_module::soil(13);
  ASSERT_GE(sl, 2);
  ASSERT_LT(sl, sol.nly);
  EXPECT_NEAR(sol.phys(sl - 1).z, 500.0, 1.0e-3);
  EXPECT_NEAR(sol.phys(sl).z, 550.0, 1.0e-3);
  std::printf("fixed N %.1f kg, grazing manure N %.1f kg\n", fixed, manure);
  EXPECT_GT(fixed, 1000.0);
  EXPECT_GT(manure, 1000.0);
}

}  // namespace
