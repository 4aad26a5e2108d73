// Whole runs of the examples' standing water: the watershed example's reservoir main_res, the
// basic example's reservoir north_pond and its paddy's pond (whose starting water is given
// 30 mg/L of dissolved oxygen, three times saturation, and 20 mg/L of oxygen demand), judged day
// by day from "reservoir_day.txt" and "wetland_day.txt":
// - the stored dissolved oxygen never exceeds the saturation for the water's temperature, 5 +
//   0.75 x the station's mean air temperature, which the channel tables print as "water_temp"
//   for a channel on the same station (every object of these examples named here takes
//   "sta_measured");
// - the release leaves at the stored water's concentrations of oxygen and oxygen demand;
// - each day, what the water held and received (its rain at saturation) becomes what it holds and releases after the
//   day's demand decay, exp(-0.23 x 1.047^(T - 20)) with T the water temperature, and with the
//   oxygen of the day's water (storage and release) held to at most saturation s and then moved
//   from c toward it across the surface, s - (s - c) exp(-K_L / d), K_L = 0.6 m/day x
//   1.024^(T - 20) and d the depth of the water kept, "flo_stor" over "area" (none without area);
// - the water holds a median of at least half saturation, and every release carries oxygen;
// - the watershed reservoir's release carries over the run, weighted by flow, the dissolved
//   oxygen and the share of saturation its README gives (10.4 mg/L, 97 %), and a tenth of
//   the oxygen demand its inflow brings (0.3 of 3.8 mg/L); the basic pond's carries 8.9 mg/L of
//   oxygen (86 % of saturation) where its inlet brings 3.7, and 0.5 mg/L of the inlet's
//   2.5 mg/L of demand.
// Saturation is the standard oxygen-solubility equation in double precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e2e/run_support.h"
#include "support/test_folder.h"

namespace {

// The example's README, every run of whitespace folded to one blank, says the words, which give
// the run's figures at the README's precision (each rounded once, by the format).
void swo_readme_says(const std::string& example, const std::string& words) {
  std::istringstream r(test_support::read_file(std::filesystem::path(PLOV_SOURCE_DIR) / "examples" / example /
                                               "README.md"));
  std::string text;
  for (std::string w; r >> w;) text += (text.empty() ? "" : " ") + w;
  std::printf("%s: %s\n", example.c_str(), words.c_str());
  EXPECT_NE(text.find(words), std::string::npos) << "examples/" << example << "/README.md does not say: " << words;
}

std::string swo_text(const char* format, double a, double b, double c, double d, double e = 0.0) {
  char buf[400];
  std::snprintf(buf, sizeof buf, format, a, b, c, d, e);
  return buf;
}

// Day key: year * 1000 + day of the year.
int swo_day(const std::vector<std::string>& w) { return std::stoi(w[3]) * 1000 + std::stoi(w[0]); }

// The water temperature (deg C) of channel `name` by day.
std::map<int, double> swo_water_temps(const e2e::DailyTable& t, const std::string& name) {
  std::map<int, double> r;
  for (const auto& w : t.rows)
    if (w.size() > 6 && w[6] == name) r[swo_day(w)] = t.at(w, "water_temp");
  return r;
}

// What the checks found over a water body's days, for the messages and the README figures.
struct SwoRun {
  int days = 0, released = 0, capped = 0, released_without_oxygen = 0;
  double highest_ratio = 0.0;  // stored oxygen over saturation, the run's highest
  double median_ratio = 0.0;   // the median of the days holding more than 1 m^3
  double out_flo = 0.0, out_dox = 0.0, out_sat = 0.0, out_cbod = 0.0, in_flo = 0.0, in_dox = 0.0, in_cbod = 0.0;
};

// Checks every day of water body `name` in a reservoir or wetland daily table against the
// water temperatures of a channel on its station.
SwoRun swo_check(const std::string& text, const std::string& name, const std::map<int, double>& temps) {
  SwoRun r;
  const e2e::DailyTable t = e2e::daily_table(text);
  const std::vector<std::string>* prev = nullptr;
  std::vector<double> ratios;
  for (const auto& w : t.rows) {
    if (w.size() < 7 || w[6] != name) continue;
    const auto tw = temps.find(swo_day(w));
    if (tw == temps.end()) {
      ADD_FAILURE() << name << ": no water temperature on " << w[3] << " day " << w[0];
      break;
    }
    const std::string where = name + " " + w[3] + " day " + w[0];
    const double sat = e2e::oxygen_saturation(tw->second);
    const double v = t.at(w, "flo_stor"), q = t.at(w, "flo_out");
    const double dox = t.at(w, "dox_stor"), cbod = t.at(w, "cbod_stor");
    const double dox_out = t.at(w, "dox_out"), cbod_out = t.at(w, "cbod_out");
    // Four printed digits of each value, and of the temperature (0.3 % of saturation per 0.1
    // deg C at most).
    const double rel = 3.0e-3;
    if (v > 1.0) {
      const double c = dox * 1000.0 / v;
      r.highest_ratio = std::max(r.highest_ratio, c / sat);
      ratios.push_back(c / sat);
      EXPECT_LE(c, sat * (1.0 + rel)) << where << ": stored oxygen above saturation";
      if (q > 1.0) {
        ++r.released;
        if (!(dox_out > 0.0)) ++r.released_without_oxygen;
        EXPECT_NEAR(dox_out * 1000.0 / q, c, 2.0e-3 * c + 1.0e-9) << where << ": release off the water's oxygen";
        const double cb = cbod * 1000.0 / v;
        EXPECT_NEAR(cbod_out * 1000.0 / q, cb, 2.0e-3 * cb + 1.0e-9) << where << ": release off the water's demand";
      }
    }
    r.out_flo += q;
    r.out_dox += dox_out;
    r.out_sat += sat * q / 1000.0;
    r.out_cbod += cbod_out;
    r.in_flo += t.at(w, "flo_in");
    r.in_dox += t.at(w, "dox_in");
    r.in_cbod += t.at(w, "cbod_in");
    if (prev) {
      ++r.days;
      const double k = 0.23 * std::pow(1.047, tw->second - 20.0);
      const double cbod_had = e2e::table_number((*prev)[t.col("cbod_stor")]) + t.at(w, "cbod_in");
      const double cbod_end = cbod + cbod_out;
      EXPECT_NEAR(cbod_end, cbod_had * std::exp(-k), 2.0e-3 * cbod_had + 1.0e-9) << where << ": demand decay";
      // The day's rain ("precip", m^3) joins at saturation.
      const double dox_had =
          e2e::table_number((*prev)[t.col("dox_stor")]) + t.at(w, "dox_in") + sat * t.at(w, "precip") / 1000.0;
      const double water = v + q;
      const double dox_most = sat * water / 1000.0;
      if (dox_had > dox_most) ++r.capped;
      const double area = t.at(w, "area");
      const double depth = area > 1.0e-6 ? v / (area * 1.0e4) : 0.0;
      double dox_end = std::min(dox_had, dox_most);
      if (water > 0.0 && depth > 0.0) {
        const double k2 = 0.6 * std::pow(1.024, tw->second - 20.0) / depth;
        dox_end = (sat - (sat - dox_end * 1000.0 / water) * std::exp(-k2)) * water / 1000.0;
      }
      EXPECT_NEAR(dox + dox_out, dox_end, 2.0e-3 * std::max(dox_had, dox_end) + 1.0e-9) << where << ": oxygen";
    }
    prev = &w;
  }
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    r.median_ratio = n % 2 ? ratios[n / 2] : 0.5 * (ratios[n / 2 - 1] + ratios[n / 2]);
  }
  EXPECT_GE(r.median_ratio, 0.5) << name << ": the water holds less than half saturation on most days";
  EXPECT_EQ(r.released_without_oxygen, 0) << name << ": releases without oxygen";
  return r;
}

// Turns a print.prt row's four switches on.
void swo_print_row_on(const e2e::ProjectRun& run, const std::string& row) {
  std::string prt = run.file("print.prt");
  const std::size_t at = prt.find("\n" + row + " ");
  ASSERT_NE(at, std::string::npos) << "print.prt names no " << row << " row";
  const std::size_t end = prt.find('\n', at + 1);
  prt.replace(at + 1, end - at - 1, row + "  y  y  y  y");
  run.write_file("print.prt", prt);
}

TEST(StandingWaterOxygenRun, TheWatershedReservoirReleasesTheOxygenOfItsWater) {
  e2e::ProjectRun run("examples/watershed");
  swo_print_row_on(run, "channel_vk");
  swo_print_row_on(run, "reservoir");
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto temps = swo_water_temps(e2e::daily_table(run.file("channel_vk_day.txt")), "cha_lower");
  const SwoRun r = swo_check(run.file("reservoir_day.txt"), "main_res", temps);
  EXPECT_GT(r.days, 1000);
  EXPECT_GT(r.released, 1000);
  ASSERT_GT(r.out_flo, 0.0);
  const double dox = r.out_dox * 1000.0 / r.out_flo, share = 100.0 * r.out_dox / r.out_sat;
  const double cbod_out = r.out_cbod * 1000.0 / r.out_flo, cbod_in = r.in_cbod * 1000.0 / r.in_flo;
  std::printf("main_res: stored oxygen at most %.3f of saturation; release %.2f mg/L of oxygen (%.1f %% of "
              "saturation), %.2f mg/L of demand (inflow %.2f)\n",
              r.highest_ratio, dox, share, cbod_out, cbod_in);
  swo_readme_says("watershed", swo_text("its release carries %.1f mg/L of dissolved oxygen (%.0f %% of saturation) "
                                        "and %.1f mg/L of oxygen demand, of the %.1f mg/L its inflow brings",
                                        dox, share, cbod_out, cbod_in));
}

TEST(StandingWaterOxygenRun, TheBasicPondAndPaddyKeepTheirOxygenAtOrBelowSaturation) {
  e2e::ProjectRun run("examples/basic");
  swo_print_row_on(run, "channel_vk");
  swo_print_row_on(run, "reservoir");
  // The paddy starts with 30 mg/L of oxygen and 20 mg/L of demand ("cbod" and "dox" of its set).
  run.replace("om_water.ini", "wet_start  0.5  50  1  0.1  2  0.1  0  0.2  0.1  0  0",
              "wet_start  0.5  50  1  0.1  2  0.1  0  0.2  0.1  20  30");
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto temps = swo_water_temps(e2e::daily_table(run.file("channel_vk_day.txt")), "cha_lower");
  const SwoRun pond = swo_check(run.file("reservoir_day.txt"), "north_pond", temps);
  EXPECT_GT(pond.days, 700);
  EXPECT_GT(pond.released, 100);
  const SwoRun paddy = swo_check(run.file("wetland_day.txt"), "hru_midslope", temps);
  EXPECT_GT(paddy.days, 700);
  EXPECT_GT(paddy.released, 10);
  EXPECT_GT(paddy.capped, 0) << "the paddy's starting oxygen above saturation is held to it";
  std::printf("north_pond: stored oxygen at most %.3f of saturation, %d release days; paddy: at most %.3f, %d "
              "release days, %d days held to saturation\n",
              pond.highest_ratio, pond.released, paddy.highest_ratio, paddy.released, paddy.capped);
  // The pond's release over the run as the README gives it (the paddy's start does not reach it).
  ASSERT_GT(pond.out_flo, 0.0);
  ASSERT_GT(pond.in_flo, 0.0);
  const double dox = pond.out_dox * 1000.0 / pond.out_flo, share = 100.0 * pond.out_dox / pond.out_sat;
  const double cbod = pond.out_cbod * 1000.0 / pond.out_flo;
  const double dox_in = pond.in_dox * 1000.0 / pond.in_flo, cbod_in = pond.in_cbod * 1000.0 / pond.in_flo;
  std::printf("north_pond release: %.2f mg/L of oxygen (%.1f %% of saturation), %.2f mg/L of demand; inflow %.2f and "
              "%.2f mg/L\n",
              dox, share, cbod, dox_in, cbod_in);
  swo_readme_says("basic", swo_text("Weighted by flow its release carries %.1f mg/L of dissolved oxygen (%.0f %% of "
                                    "saturation), where the inlet's water brings %.1f mg/L, and %.1f mg/L of oxygen "
                                    "demand, of the inlet's %.1f mg/L",
                                    dox, share, dox_in, cbod, cbod_in));
}

// On the sub-daily channel step the water the reservoirs receive comes another way; the same
// checks hold day by day for main_res, north_pond and the paddy.
TEST(StandingWaterOxygenRun, OnTheSubDailyChannelStepToo) {
  for (const char* example : {"watershed", "basic"}) {
    SCOPED_TRACE(example);
    e2e::ProjectRun run(std::string("examples/") + example);
    swo_print_row_on(run, "channel_vk");
    swo_print_row_on(run, "reservoir");
    e2e::use_subdaily_channel_step(run);
    ASSERT_EQ(run.run(), 0) << run.console();
    const auto temps = swo_water_temps(e2e::daily_table(run.file("channel_vk_day.txt")), "cha_lower");
    if (std::string(example) == "watershed") {
      EXPECT_GT(swo_check(run.file("reservoir_day.txt"), "main_res", temps).released, 1000);
    } else {
      EXPECT_GT(swo_check(run.file("reservoir_day.txt"), "north_pond", temps).released, 100);
      EXPECT_GT(swo_check(run.file("wetland_day.txt"), "hru_midslope", temps).released, 10);
    }
  }
}

// basic's channels start from the "om_water.ini" record "wet_start" (half their bankfull depth,
// water at 10 deg C), which gives no dissolved oxygen: the water starts at saturation for 10 deg C,
// 11.288 mg/L, and on the first day (water at 2.45 deg C, saturation 13.6 mg/L) it only rises
// toward saturation, so every reach's first outflow carries at least 11.288 mg/L (less the
// printing's four digits) on both channel steps.
TEST(StandingWaterOxygenRun, ChannelsStartWithOxygenWhereTheirRecordGivesNone) {
  for (const bool subdaily : {false, true}) {
    SCOPED_TRACE(subdaily ? "sub-daily step" : "daily step");
    e2e::ProjectRun run("examples/basic");
    swo_print_row_on(run, "channel_vk");
    if (subdaily) e2e::use_subdaily_channel_step(run);
    ASSERT_EQ(run.run(), 0) << run.console();
    const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
    int reaches = 0;
    for (const auto& w : t.rows) {
      if (t.at(w, "jday") != 1.0 || t.at(w, "yr") != 2023.0) continue;
      ++reaches;
      const double q = 86400.0 * t.at(w, "flo_out");
      ASSERT_GT(q, 1.0) << w[6];
      EXPECT_GE(t.at(w, "dox_out") * 1000.0 / q, 11.288 * (1.0 - 1.0e-3)) << w[6];
      EXPECT_LE(t.at(w, "dox_out") * 1000.0 / q, e2e::oxygen_saturation(t.at(w, "water_temp")) * (1.0 + 1.0e-3)) << w[6];
    }
    EXPECT_EQ(reaches, 3);
  }
}

}  // namespace
