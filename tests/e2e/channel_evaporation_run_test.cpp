// Whole runs of the examples on both channel steps, their channels printed daily: the water a reach
// evaporates does not depend on the step. Both steps evaporate over the water surface of the
// reach's water by one section rule, the sub-daily step each sub-step from the water the reach
// holds and carries then, so that each reach's evaporation over the run ("evap" of
// "channel_vk_day.txt", summed) on the sub-daily step lies within 0.67 to 1.5 times the daily
// step's; reaches that evaporate under 100 m3 on both steps are left aside.
//
// The water the bed and the air take raises what the rest carries, no more than its water holds:
// on the sub-daily step no channel-day with more than 1 m3 of outflow carries nitrate above
// 50 mg/L or dissolved salts (the eight ions of "channel_salt_day.txt") above 5000 mg/L, a
// summer trickle over the covered bottom of a wide reach and salty return water of the land too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

// Turns on the daily lines of the channel salt table in a copy's print.prt.
void ce_print_salt_days(const e2e::ProjectRun& run) {
  std::string prt = run.file("print.prt");
  const std::size_t row = prt.find("\nchannel_salt ");
  ASSERT_NE(row, std::string::npos) << "print.prt names no channel_salt row";
  const std::size_t daily = prt.find_first_of("ny", row + 13);
  ASSERT_NE(daily, std::string::npos);
  prt[daily] = 'y';
  run.write_file("print.prt", prt);
}

// One channel-day of a run: water (m3) and nitrate (kg) in, out, lost and held; salt (kg) in and
// out when the run prints its salt.
struct CeDay {
  double in = 0.0, rain = 0.0, out = 0.0, evap = 0.0, seep = 0.0, held = 0.0;
  double no3_in = 0.0, no3_out = 0.0, no3_held = 0.0;
  double salt_in = 0.0, salt_out = 0.0, salt_held = 0.0;
  bool salt = false;
};

// A run's channel-days keyed by channel name and day (year x 1000 + day of the year), and each channel's
// evaporation over the run (m3).
struct CeRun {
  std::map<std::string, std::map<int, CeDay>> days;
  std::map<std::string, double> evap;
};

CeRun ce_run(const std::string& example, bool subdaily) {
  CeRun r;
  e2e::ProjectRun run("examples/" + example);
  e2e::print_channel_days(run);
  ce_print_salt_days(run);
  if (subdaily) e2e::use_subdaily_channel_step(run);
  if (run.run() != 0) {
    ADD_FAILURE() << example << ": " << run.console();
    return r;
  }
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  std::map<std::string, std::string> name_of_unit;
  for (const auto& w : t.rows) {
    const std::string name = w[t.col("name")];
    name_of_unit[w[t.col("unit")]] = name;
    CeDay& d = r.days[name][std::stoi(w[3]) * 1000 + std::stoi(w[0])];
    d.in = 86400.0 * t.at(w, "flo_in");
    d.out = 86400.0 * t.at(w, "flo_out");
    d.rain = t.at(w, "precip");
    d.evap = t.at(w, "evap");
    d.seep = t.at(w, "seep");
    d.held = t.at(w, "flo_stor");
    d.no3_in = t.at(w, "no3_in");
    d.no3_out = t.at(w, "no3_out");
    d.no3_held = t.at(w, "no3_stor");
    r.evap[name] += d.evap;
  }
  if (!run.has_file("channel_salt_day.txt")) return r;
  const e2e::DailyTable s = e2e::daily_table(run.file("channel_salt_day.txt"));
  for (const auto& w : s.rows) {
    if (!name_of_unit.count(w[4])) continue;
    auto& named = r.days[name_of_unit[w[4]]];
    const auto at = named.find(std::stoi(w[3]) * 1000 + std::stoi(w[0]));
    if (at == named.end()) continue;
    CeDay& d = at->second;
    d.salt = true;
    for (const char* ion : {"so4", "ca", "mg", "na", "k", "cl", "co3", "hco3"}) {
      d.salt_in += s.at(w, std::string(ion) + "_in");
      d.salt_out += s.at(w, std::string(ion) + "_out");
      d.salt_held += s.at(w, std::string(ion) + "_mass");
    }
  }
  return r;
}

class ChannelEvaporationRun : public ::testing::TestWithParam<const char*> {};

TEST_P(ChannelEvaporationRun, DoesNotDependOnTheStep) {
  const std::string example = GetParam();
  const CeRun daily = ce_run(example, false), sub = ce_run(example, true);
  ASSERT_FALSE(daily.evap.empty());
  for (const auto& [name, d] : daily.evap) {
    ASSERT_TRUE(sub.evap.count(name)) << name;
    const double s = sub.evap.at(name);
    std::printf("%s %-12s evaporation over the run: %9.0f m3 daily, %9.0f m3 sub-daily (%.3f)\n", example.c_str(),
                name.c_str(), d, s, d > 0.0 ? s / d : 0.0);
    if (d < 100.0 && s < 100.0) continue;
    EXPECT_GE(s, 0.67 * d) << example << " " << name;
    EXPECT_LE(s, 1.5 * d) << example << " " << name;
  }

  // The sub-daily channel-days' concentrations (mg/L = kg / m3 x 1000).
  int checked = 0;
  double no3_most = 0.0, salt_most = 0.0;
  for (const auto& [name, days] : sub.days) {
    for (const auto& [day, d] : days) {
      if (!(d.out > 1.0)) continue;
      ++checked;
      const std::string at =
          example + " " + name + " " + std::to_string(day / 1000) + " day " + std::to_string(day % 1000);
      const double no3 = d.no3_out / d.out * 1000.0, salt = d.salt_out / d.out * 1000.0;
      no3_most = std::max(no3_most, no3);
      salt_most = std::max(salt_most, salt);
      const double no3_in = d.in > 0.0 ? d.no3_in / d.in * 1000.0 : 0.0;
      const double salt_in = d.in > 0.0 ? d.salt_in / d.in * 1000.0 : 0.0;
      EXPECT_LE(no3, 50.0) << at << ": nitrate in " << d.out << " m3 (inflow at " << no3_in << " mg/L)";
      EXPECT_LE(salt, 5000.0) << at << ": salt in " << d.out << " m3 (inflow at " << salt_in << " mg/L)";
    }
  }
  std::printf("%s: %d sub-daily channel-days with more than 1 m3 of outflow, at most %.1f mg/L of nitrate and "
              "%.0f mg/L of salt\n",
              example.c_str(), checked, no3_most, salt_most);
  EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Examples, ChannelEvaporationRun,
                         ::testing::Values("basic", "soft_cal", "watershed", "gwflow", "coupled_units"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
