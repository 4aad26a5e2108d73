// Whole runs that close the water bodies' water and masses from their daily tables: the
// channels of the examples coupled to KARSTEL keep physical concentrations (their seepage into
// the aquifer carries its solutes, and no cell takes water a channel does not hold); the
// reservoir of the watershed example and the pond of the basic example close their water day by
// day, and what settles takes the same share of every nitrogen form and of both phosphorus
// forms each day, as the settling step prescribes, so that a mass lost from one form alone
// shows; the gwflow example's channels close their water with the groundwater exchanges the
// table prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

// Sets every period switch of a row of print.prt ("channel_vk", "reservoir") to 'y'.
void wbb_print_row_on(const e2e::ProjectRun& run, const std::string& row) {
  std::istringstream in(run.file("print.prt"));
  std::string text, line;
  bool found = false;
  while (std::getline(in, line)) {
    if (line.rfind(row + " ", 0) == 0) {
      line = row + "  y  y  y  y";
      found = true;
    }
    text += line + "\n";
  }
  EXPECT_TRUE(found) << row;
  run.write_file("print.prt", text);
}

// ---- Channels of the coupled examples ----

struct WbbCoupledCase {
  const char* project;
  // Why the bound on total phosphorus is not yet met, or null: the days are printed, not asserted.
  const char* tp_awaits = nullptr;
  // The most total phosphorus a channel-day may carry, mg/L.
  double tp_most = 10.0;
  // Why a channel-day whose evaporation took most of its water may carry nitrate-N above the
  // bound, or null: those days are printed, not asserted.
  const char* evaporated_no3 = nullptr;
};

// Evaporation took more than 80 % of the water that entered the channel on the day (its inflow and
// the rain on its water surface), so that the nitrate left in the rest stands five times higher.
bool wbb_evaporation_took_most(const e2e::DailyTable& t, const std::vector<std::string>& w) {
  return t.at(w, "evap") > 0.8 * (86400.0 * t.at(w, "flo_in") + t.at(w, "precip"));
}

class WbbCoupledChannels : public ::testing::TestWithParam<WbbCoupledCase> {};

// No channel-day with more than 1 m^3 of outflow carries nitrate-N above 100 mg/L or total
// phosphorus (soluble and sediment-bound) above 10 mg/L (15 in a head channel's storms): field ranges of the most heavily
// loaded streams (nitrate may stand higher on a day whose evaporation took most of the channel's
// water, where a case says why); and the linkage log books no seepage that a water body did not give. A
// channel's salt ions close day by day: what was held, plus the inflow and diversions, less the
// outflow, seepage and irrigation, is what is held at the end of the day.
TEST_P(WbbCoupledChannels, SeepageCarriesItsSolutesAndNoCellTakesWaterNotHeld) {
  e2e::ProjectRun run(GetParam().project);
  wbb_print_row_on(run, "channel_vk");
  wbb_print_row_on(run, "channel_salt");
  ASSERT_EQ(run.run(), 0) << run.console();

  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  int flowing = 0;
  std::map<std::string, const std::vector<std::string>*> day_before;  // channel name -> its line of the day before
  for (const auto& w : t.rows) {
    const std::vector<std::string>* before = day_before[w[6]];
    day_before[w[6]] = &w;
    const double v = t.at(w, "flo_out") * 86400.0;
    if (!(v > 1.0)) continue;
    ++flowing;
    const double no3 = t.at(w, "no3_out") * 1000.0 / v;
    const double tp = (t.at(w, "solp_out") + t.at(w, "sedp_out")) * 1000.0 / v;
    if (GetParam().evaporated_no3 && no3 > 100.0 && wbb_evaporation_took_most(t, w)) {
      std::printf("%s %s day %s: nitrate-N %.1f mg/L in %.2f m3 (%s)\n", w[6].c_str(), w[3].c_str(), w[0].c_str(), no3, v,
                  GetParam().evaporated_no3);
      // Evaporation concentrates the nitrate and makes none: what the channel passes on, holds at the
      // end of the day and gave its river cells ("gwsw_n", negative) is what it held and received,
      // within the four printed digits.
      ASSERT_NE(before, nullptr) << w[6] << " " << w[3] << " day " << w[0];
      const double had = t.at(*before, "no3_stor") + t.at(w, "no3_in");
      const double left = t.at(w, "no3_out") + t.at(w, "no3_stor") - t.at(w, "gwsw_n");
      EXPECT_NEAR(left, had, 2.0e-3 * had) << w[6] << " " << w[3] << " day " << w[0] << ": nitrate kg";
    } else {
      EXPECT_LE(no3, 100.0) << w[6] << " " << w[3] << " day " << w[0];
    }
    if (GetParam().tp_awaits) {
      if (tp > GetParam().tp_most) std::printf("%s %s day %s: total P %.1f mg/L (%s)\n", w[6].c_str(), w[3].c_str(), w[0].c_str(), tp,
                                 GetParam().tp_awaits);
    } else {
      EXPECT_LE(tp, GetParam().tp_most) << w[6] << " " << w[3] << " day " << w[0];
    }
  }
  EXPECT_GT(flowing, 700);

  for (const auto& line : test_support::lines_of(run.file("qlnk_log"))) {
    EXPECT_EQ(line.find("supplied:"), std::string::npos) << line;
  }

  // Salt table: 8 groups of one column per ion: in, gw, out, seep, irr, div, mass, conc.
  const std::string salt = run.file("channel_salt_day.txt");
  const e2e::DailyTable s = e2e::daily_table(salt);
  // Tolerance: the printed digits (E18.7) and the single precision the model sums in.
  std::map<int, std::vector<e2e::PrintedValue>> held;  // channel -> ion masses of the day before
  double seeped = 0.0;
  for (const auto& w : s.rows) {
    const int ch = std::stoi(w[4]);
    const std::size_t n = (w.size() - 6) / 8;
    std::vector<e2e::PrintedValue> m(n);
    for (std::size_t i = 0; i < n; ++i) {
      auto at = [&](int g) { return e2e::printed_value(w[6 + g * n + i]); };
      m[i] = at(6);
      seeped += at(3).v;
      if (auto p = held.find(ch); p != held.end()) {
        e2e::PrintedSum r;
        r.add(p->second[i]);
        r.add(at(0));
        r.add(at(2), -1.0);
        r.add(at(3), -1.0);
        r.add(at(4), -1.0);
        r.add(at(5));
        r.add(at(6), -1.0);
        const double single = 3.0e-7 * (p->second[i].v + at(0).v + at(6).v);
        EXPECT_NEAR(r.v, 0.0, r.tol + single + 1e-9) << "channel " << ch << " ion " << i + 1 << " " << w[3] << " day " << w[0];
      }
    }
    held[ch] = m;
  }
  std::printf("%s: %d flowing channel-days; salt carried by seepage %.1f kg\n", GetParam().project, flowing, seeped);
}

INSTANTIATE_TEST_SUITE_P(Examples, WbbCoupledChannels,
                         ::testing::Values(// The tilled corn field's autumn storm of the measured
                                           // weather: up to 11 mg/L of total P on 8 g/L of sediment
                                           // in the head and middle channels.
                                           WbbCoupledCase{"examples/coupled", nullptr, 15.0},
                                           // The tilled corn field's autumn storm, as in
                                           // coupled_streams; and the head channel's trickle of
                                           // the dry summer of 2023, whose water evaporation over
                                           // the channel's full width takes almost whole.
                                           WbbCoupledCase{"examples/coupled_units", nullptr, 15.0,
                                                          "evaporation took most of a trickle"},
                                           // The tilled corn field's autumn storm of the measured
                                           // weather: up to 11 mg/L of total P on 8 g/L of sediment
                                           // in the head channel, a small stream's storm load.
                                           WbbCoupledCase{"examples/coupled_streams", nullptr, 15.0}),
                         [](const auto& info) {
                           std::string n = std::string(info.param.project).substr(9);
                           return n;
                         });

// ---- Reservoir and pond ----

// What one water body's daily table says over the run.
struct WbbStanding {
  int days = 0, compared = 0;
  double water_in = 0.0;
  std::map<std::string, double> settled;  // kg per form: inflow - outflow - change of storage
};

// Day by day for the water body `name` of a reservoir or wetland table: its water gains the
// inflow and the rain on its surface and loses the outflow, evaporation and seepage; each mass
// form of a group gains its inflow and loses its outflow and the share the group loses that day
// (settling, and in a pond seepage into the soil, take one share of every form of the group).
// So what is kept of each form, storage plus outflow over storage of the day before plus
// inflow, is the same for every form of the group that holds enough to read it.
//
// Tolerance: the table prints four significant digits (E15.4), half a unit of the last digit
// in each value; a form is compared when the day's storage plus inflow is above `least` kg.
WbbStanding wbb_standing_days(const std::string& text, const std::string& name,
                              const std::vector<std::vector<std::string>>& groups, double least) {
  WbbStanding r;
  const e2e::DailyTable t = e2e::daily_table(text);
  const std::vector<std::string>* prev = nullptr;
  for (const auto& w : t.rows) {
    if (w.size() < 7 || w[6] != name) continue;
    if (prev) {
      ++r.days;
      const auto& p = *prev;
      e2e::PrintedSum water;
      water.add(t.at_printed(p, "flo_stor"));
      water.add(t.at_printed(w, "flo_in"));
      water.add(t.at_printed(w, "precip"));
      water.add(t.at_printed(w, "evap"), -1.0);
      water.add(t.at_printed(w, "seep"), -1.0);
      water.add(t.at_printed(w, "flo_out"), -1.0);
      water.add(t.at_printed(w, "flo_stor"), -1.0);
      EXPECT_NEAR(water.v, 0.0, water.tol) << name << " water " << w[3] << " day " << w[0];
      r.water_in += t.at(w, "flo_in") + t.at(w, "precip");
      for (const auto& g : groups) {
        // Share kept of each form, and the most its printed values allow it to be off.
        std::vector<std::pair<double, double>> kept;
        for (const auto& f : g) {
          const auto s0 = t.at_printed(p, f + "_stor"), in = t.at_printed(w, f + "_in");
          const auto s1 = t.at_printed(w, f + "_stor"), out = t.at_printed(w, f + "_out");
          r.settled[f] += s0.v + in.v - out.v - s1.v;
          const double pre = s0.v + in.v;
          if (!(pre > least)) continue;
          const double k = (s1.v + out.v) / pre;
          const double err = (s1.half + out.half) / pre + k * (s0.half + in.half) / pre;
          kept.emplace_back(k, err);
        }
        for (std::size_t i = 1; i < kept.size(); ++i) {
          ++r.compared;
          EXPECT_NEAR(kept[i].first, kept[0].first, kept[i].second + kept[0].second + 1e-6)
              << name << " " << g[i] << " against " << g[0] << " " << w[3] << " day " << w[0];
        }
      }
    }
    prev = &w;
  }
  return r;
}

const std::vector<std::vector<std::string>> kWbbReservoirGroups = {{"no3", "orgn", "nh3", "no2"}, {"solp", "sedp"}};
// Seepage out of a pond takes nitrate, ammonium, organic N and both P forms, not nitrite.
const std::vector<std::vector<std::string>> kWbbPondGroups = {{"no3", "orgn", "nh3"}, {"solp", "sedp"}};

TEST(WbbStandingWater, TheWatershedReservoirClosesItsWaterNitrogenAndPhosphorus) {
  e2e::ProjectRun run("examples/watershed");
  wbb_print_row_on(run, "reservoir");
  ASSERT_EQ(run.run(), 0) << run.console();
  const WbbStanding r = wbb_standing_days(run.file("reservoir_day.txt"), "main_res", kWbbReservoirGroups, 1.0);
  EXPECT_GT(r.days, 1000);
  EXPECT_GT(r.compared, 1000);
  double n = 0.0, p = 0.0;
  for (const char* f : {"no3", "orgn", "nh3", "no2"}) n += r.settled.at(f);
  for (const char* f : {"solp", "sedp"}) p += r.settled.at(f);
  std::printf("main_res over %d days: water in %.0f m^3, settled N %.1f kg, settled P %.1f kg\n", r.days, r.water_in, n,
              p);
  EXPECT_GT(n, 0.0);
  EXPECT_GT(p, 0.0);
}

// The paddy of the basic example: its pond's table books the irrigation ponded on it and the
// fertilizer spread on its water among its inflow.
TEST(WbbStandingWater, TheBasicPondClosesItsWaterNitrogenAndPhosphorus) {
  e2e::ProjectRun run("examples/basic");
  wbb_print_row_on(run, "reservoir");
  ASSERT_EQ(run.run(), 0) << run.console();
  const WbbStanding r = wbb_standing_days(run.file("wetland_day.txt"), "hru_midslope", kWbbPondGroups, 0.01);
  EXPECT_GT(r.days, 700);
  EXPECT_GT(r.compared, 20);
  std::printf("hru_midslope pond over %d days: water in %.0f m^3; nitrate in %.1f kg settled or seeped\n", r.days,
              r.water_in, r.settled.at("no3"));
}

}  // namespace

namespace {

// ---- Channels fed by gwflow ----

// Day by day each channel of the gwflow example closes its water from its own table: what it
// held, plus the inflow, the rain on it and what the groundwater cells gave it (streambed,
// saturation excess and floodplain in `gwsw`, canals in `canl`, tile drains in `drng`), less the
// outflow, evaporation and seepage, is what it holds at the end of the day. Tolerance: the
// printed digits of every term.
TEST(WbbGwflowChannels, EveryChannelClosesItsWaterWithTheGroundwaterExchanges) {
  e2e::ProjectRun run("examples/gwflow");
  wbb_print_row_on(run, "channel_vk");
  ASSERT_EQ(run.run(), 0) << run.console();
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  std::map<std::string, const std::vector<std::string>*> prev;
  std::map<std::string, double> gained;
  int days = 0;
  for (const auto& w : t.rows) {
    const std::string& name = w[6];
    if (const auto p = prev.find(name); p != prev.end()) {
      ++days;
      e2e::PrintedSum r;
      r.add(t.at_printed(*p->second, "flo_stor"));
      r.add(t.at_printed(w, "flo_in"), 1.0, 86400.0);
      r.add(t.at_printed(w, "precip"));
      r.add(t.at_printed(w, "evap"), -1.0);
      r.add(t.at_printed(w, "seep"), -1.0);
      for (const char* x : {"gwsw", "canl", "drng"}) r.add(t.at_printed(w, x));
      r.add(t.at_printed(w, "flo_out"), -1.0, 86400.0);
      r.add(t.at_printed(w, "flo_stor"), -1.0);
      EXPECT_NEAR(r.v, 0.0, r.tol + 1e-3) << name << " " << w[3] << " day " << w[0];
      gained[name] += t.at(w, "gwsw");
    }
    prev[name] = &w;
  }
  EXPECT_GT(days, 700);
  for (const auto& [name, m3] : gained) std::printf("%s: groundwater exchange %.0f m^3 over the run\n", name.c_str(), m3);
  EXPECT_GT(gained["cha_lower"], 1.0e6);
}

}  // namespace
