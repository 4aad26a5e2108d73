// Whole runs of every example with the daily channel table on, judged as a water-quality modeller
// judges a stream: from "channel_vk_day.txt", per channel and day,
// - the outlet's dissolved oxygen, weighted by flow over the run, lies between 70 % and 110 % of
//   the saturation at the printed water temperature (weighted the same way), and no channel-day
//   with flow holds more than 130 % of saturation;
// - no water temperature lies below 0 deg C;
// - no day with more than 1 m3 of outflow carries more than 100 mg/L of nitrate-N or 10 mg/L of
//   total phosphorus;
// - every channel's dissolved nitrogen and phosphorus close over the run: inflow - outflow +
//   groundwater exchange (which holds what seeps through the bed, negative) - change of storage is
//   minus the bed's release of ammonium and soluble P, within the printed rounding and what the
//   floors of 1e-6 mg/L drop (1e-9 kg per m3 of inflow and form a day); organic N and
//   sediment-bound P deposit with the sediment, never more than came in, and none is made: what
//   deposits is the deposited sediment's share, the day's deposit ("dep" of
//   "channel_vkmorph_day.txt", the flood deposit and what settles as the reach dries) taken from
//   the day's inflow first, in the share of its sediment, and beyond the inflow's sediment from
//   the stored water, in the share of the stored sediment (within 2 percent over the run; the net
//   sediment residual is no measure, as bank and bed erosion add sediment that carries none);
// - the flow-weighted oxygen demand (ultimate CBOD) of every channel is at most 15 mg/L: streams
//   carry 1-5 mg/L unpolluted and up to about 10 mg/L below farm runoff (BOD5 of moderately
//   polluted rivers is 3-8 mg/L, and the ultimate demand 1.5-2 times BOD5: Chapman, Water Quality
//   Assessments, 1996); its flow-weighted chlorophyll-a is at most 0.05 mg/L, above the
//   30 ug/L mean sestonic chlorophyll-a that marks a eutrophic stream (Dodds, Jones and Welch,
//   1998; streams of farmed watersheds carry 1-50 ug/L); no day with more than 1 m3 of outflow
//   carries more than 0.5 mg/L of chlorophyll-a, the few hundred ug/L of the blooms of the most
//   eutrophic waters (a storm that washes in eroded soil brings the most): the humus of eroded
//   soil counted as oxygen demand, or the runoff's nitrogen as algae, exceeds them many times,
//   and a stream's figures three times too large fail.
// Saturation is the standard oxygen-solubility equation, evaluated here in double precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "e2e/run_support.h"
#include "input/channel_db.h"
#include "support/test_folder.h"

namespace {

double stream_saturation(double t) { return e2e::oxygen_saturation(t); }

struct StreamCase {
  const char* folder;
  // Why the nutrient bounds are not yet met by this example, or null: the days are printed but not
  // asserted.
  const char* nutrients_await = nullptr;
};

const StreamCase kStreamCases[] = {
    {"basic"},
    {"watershed"},
    {"soft_cal"},
    {"gwflow"},
    {"coupled"},
    {"coupled_streams"},
    {"coupled_units"},
};

// The sums of one channel over the run.
struct StreamSums {
  double flow = 0.0, dox = 0.0, sat = 0.0, cbod = 0.0, chla = 0.0;  // m3; kg; kg at saturation
  double worst_ratio = 0.0;
  std::string worst_day;
  int nutrient_days = 0;  // days above 100 mg/L of nitrate-N or 10 mg/L of total P
  double chla_day_max = 0.0;  // mg/L, on days with more than 1 m3 of outflow
  std::string chla_day;
  std::string first_nutrient_day;
  double coldest = 1.0e9;
  // Nitrogen and phosphorus over the run: residual, its rounding, the bed's release allowed.
  e2e::PrintedSum n, p;
  // Organic N and sediment-bound P: inflow - outflow - change of storage, what deposited with the
  // sediment; and their inflow.
  std::map<std::string, e2e::PrintedSum> bound;
  std::map<std::string, double> bound_in;
  // What the day's deposits take of them, rebuilt from the deposited sediment (kg).
  std::map<std::string, double> bound_deposit;
  double n_bed = 0.0, p_bed = 0.0, n_in = 0.0, p_in = 0.0;
  double floors = 0.0;  // kg per form that concentrations below 1e-6 mg/L, set to 0, may drop
};

class StreamChemistryRun : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamChemistryRun, OxygenTemperatureAndNutrientsAreThoseOfAStream) {
  const StreamCase& ex = GetParam();
  e2e::ProjectRun run(std::string("examples/") + ex.folder);
  e2e::print_channel_days(run);
  ASSERT_EQ(run.run(), 0) << run.console();

  // The outlet: the channel whose first outflow goes to an "out" object.
  std::string outlet;
  for (const auto& w : e2e::table_rows(run.file("chandeg.con"), 2))
    if (w.size() > 14 && w[13] == "out") outlet = w[1];
  ASSERT_FALSE(outlet.empty()) << ex.folder;

  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  ASSERT_FALSE(t.rows.empty()) << ex.folder;
  const db_module::CHANNEL_NUTRIENT_PARAMS defaults;
  ASSERT_FALSE(run.has_file("nutrients.cha")) << ex.folder << ": the bed's release is not at the default rates";
  const char* const n_forms[] = {"no3", "nh3", "no2"};
  const char* const p_forms[] = {"solp"};
  const char* const bound_forms[] = {"orgn", "sedp"};
  std::map<std::string, StreamSums> sums;
  std::map<std::string, const std::vector<std::string>*> first;
  std::map<std::string, const std::vector<std::string>*> last;
  // The day's deposited sediment and sediment inflow (t) of each channel, by year, day and name.
  const e2e::DailyTable morph = e2e::daily_table(run.file("channel_vkmorph_day.txt"));
  std::map<std::string, std::pair<double, double>> deposited;
  const auto day_key = [](const e2e::DailyTable& d, const std::vector<std::string>& w) {
    return w[d.col("yr")] + " " + w[d.col("jday")] + " " + w[d.col("name")];
  };
  for (const auto& w : morph.rows) deposited[day_key(morph, w)] = {morph.at(w, "dep"), morph.at(w, "sed_in")};
  for (const auto& w : t.rows) {
    const std::string name = w[t.col("name")];
    StreamSums& s = sums[name];
    const double temp = t.at(w, "water_temp");
    s.coldest = std::min(s.coldest, temp);
    if (!first.count(name)) {
      first[name] = &w;  // the closure starts from the end of the first day
      continue;
    }
    const std::vector<std::string>& before = last.count(name) ? *last[name] : *first[name];
    last[name] = &w;
    {
      const auto it = deposited.find(day_key(t, w));
      ASSERT_TRUE(it != deposited.end()) << ex.folder << " " << day_key(t, w) << ": no morphology line";
      const auto [dep, sed_in] = it->second;
      const double sed_stor = t.at(before, "sed_stor");
      for (const char* f : bound_forms) {
        double kg = sed_in > 0.0 ? t.at(w, std::string(f) + "_in") * std::min(dep, sed_in) / sed_in : 0.0;
        if (dep > sed_in && sed_stor > 0.0)
          kg += t.at(before, std::string(f) + "_stor") * std::min(1.0, (dep - sed_in) / sed_stor);
        s.bound_deposit[f] += kg;
      }
    }
    const double q = 86400.0 * t.at(w, "flo_out");
    if (q > 1.0) {
      const double sat = stream_saturation(temp);
      s.flow += q;
      s.dox += t.at(w, "dox_out");
      s.sat += sat * q / 1000.0;
      s.cbod += t.at(w, "cbod_out");
      s.chla += t.at(w, "chla_out");
      const double chla_day = t.at(w, "chla_out") * 1000.0 / q;
      if (chla_day > s.chla_day_max) {
        s.chla_day_max = chla_day;
        s.chla_day = w[t.col("yr")] + " day " + w[t.col("jday")];
      }
      const double ratio = t.at(w, "dox_out") * 1000.0 / q / sat;
      if (ratio > s.worst_ratio) {
        s.worst_ratio = ratio;
        s.worst_day = w[t.col("yr")] + " day " + w[t.col("jday")];
      }
      const double no3 = t.at(w, "no3_out") * 1000.0 / q;
      const double tp = (t.at(w, "sedp_out") + t.at(w, "solp_out")) * 1000.0 / q;
      if (no3 > 100.0 || tp > 10.0) {
        if (s.nutrient_days++ == 0)
          s.first_nutrient_day = w[t.col("yr")] + " day " + w[t.col("jday")] + ": nitrate-N " + std::to_string(no3) +
                                 " mg/L, total P " + std::to_string(tp);
      }
    }
    for (const char* f : n_forms) {
      s.n.add(t.at_printed(w, std::string(f) + "_in"));
      s.n.add(t.at_printed(w, std::string(f) + "_out"), -1.0);
      s.n_in += t.at(w, std::string(f) + "_in");
    }
    for (const char* f : p_forms) {
      s.p.add(t.at_printed(w, std::string(f) + "_in"));
      s.p.add(t.at_printed(w, std::string(f) + "_out"), -1.0);
      s.p_in += t.at(w, std::string(f) + "_in");
    }
    for (const char* f : bound_forms) {
      s.bound[f].add(t.at_printed(w, std::string(f) + "_in"));
      s.bound[f].add(t.at_printed(w, std::string(f) + "_out"), -1.0);
      s.bound_in[f] += t.at(w, std::string(f) + "_in");
    }
    for (const char* x : {"gwsw", "canl", "drng"}) {
      s.n.add(t.at_printed(w, std::string(x) + "_n"));
      s.p.add(t.at_printed(w, std::string(x) + "_p"));
    }
    s.floors += 1.0e-9 * 86400.0 * t.at(w, "flo_in");
    // The bed's release at the default rates over the water surface (10 x the printed area, m x km).
    const double surface = 10.0 * t.at(w, "area") * std::pow(1.074, std::max(0.1, temp) - 20.0) / 1.0e6;
    s.n_bed += defaults.rs3 * surface;
    s.p_bed += defaults.rs2 * surface;
  }
  ASSERT_TRUE(sums.count(outlet)) << ex.folder << " " << outlet;

  for (auto& [name, s] : sums) {
    const std::string where = std::string(ex.folder) + " " + name;
    ASSERT_TRUE(last.count(name)) << where;
    for (const char* f : n_forms) {
      s.n.add(t.at_printed(*last[name], std::string(f) + "_stor"), -1.0);
      s.n.add(t.at_printed(*first[name], std::string(f) + "_stor"));
    }
    for (const char* f : p_forms) {
      s.p.add(t.at_printed(*last[name], std::string(f) + "_stor"), -1.0);
      s.p.add(t.at_printed(*first[name], std::string(f) + "_stor"));
    }
    // What deposits with the sediment is never more than came in, and nothing is made.
    for (const char* f : bound_forms) {
      e2e::PrintedSum& b = s.bound[f];
      b.add(t.at_printed(*last[name], std::string(f) + "_stor"), -1.0);
      b.add(t.at_printed(*first[name], std::string(f) + "_stor"));
      EXPECT_GE(b.v, -b.tol - 1.0e-3 * s.bound_in[f]) << where << " " << f << " made";
      EXPECT_LE(b.v, s.bound_in[f] + b.tol) << where << " " << f << " deposited beyond its inflow";
      const double rebuilt = s.bound_deposit[f];
      EXPECT_NEAR(b.v, rebuilt, 0.02 * std::max(std::fabs(b.v), rebuilt) + b.tol)
          << where << " " << f << ": what deposits is not the deposited sediment's share";
    }
    const double do_mg = s.flow > 0.0 ? s.dox * 1000.0 / s.flow : 0.0;
    const double sat_mg = s.flow > 0.0 ? s.sat * 1000.0 / s.flow : 0.0;
    std::printf("%-16s %-11s%s DO %6.2f mg/L of %6.2f (%5.1f %%), worst day %5.1f %% (%s), coldest %.2f C, "
                "CBOD %.2f, chl-a %.3f mg/L (day at most %.3f); N residual %.4g of %.4g kg (bed %.4g), P %.4g of %.4g kg (bed %.4g); "
                "%d days above the nutrient bounds\n",
                ex.folder, name.c_str(), name == outlet ? "*" : " ", do_mg, sat_mg,
                sat_mg > 0.0 ? 100.0 * do_mg / sat_mg : 0.0, 100.0 * s.worst_ratio, s.worst_day.c_str(), s.coldest,
                s.flow > 0.0 ? s.cbod * 1000.0 / s.flow : 0.0, s.flow > 0.0 ? s.chla * 1000.0 / s.flow : 0.0, s.chla_day_max,
                s.n.v, s.n_in, s.n_bed, s.p.v, s.p_in, s.p_bed, s.nutrient_days);

    EXPECT_GE(s.coldest, 0.0) << where << ": water below freezing";
    if (s.flow > 0.0) {
      const double cbod = s.cbod * 1000.0 / s.flow, chla = s.chla * 1000.0 / s.flow;
      EXPECT_LE(cbod, 15.0) << where << ": oxygen demand beyond a stream's below farm runoff";
      EXPECT_LE(chla, 0.05) << where << ": chlorophyll-a beyond a eutrophic stream's";
    }
    EXPECT_LE(s.chla_day_max, 0.5) << where << ": " << s.chla_day << " carries chlorophyll-a of a bloom";
    if (name == outlet) {
      ASSERT_GT(s.flow, 0.0) << where;
      EXPECT_GE(do_mg, 0.7 * sat_mg) << where << ": outlet oxygen below 70 % of saturation";
      EXPECT_LE(do_mg, 1.1 * sat_mg) << where << ": outlet oxygen above 110 % of saturation";
    }
    EXPECT_LE(s.worst_ratio, 1.3) << where << ": " << s.worst_day << " holds more than 130 % of saturation";
    if (ex.nutrients_await) {
      std::printf("  %s: the nutrient bounds await: %s\n", where.c_str(), ex.nutrients_await);
    } else {
      EXPECT_EQ(s.nutrient_days, 0) << where << ": first " << s.first_nutrient_day;
    }
    // in + exchange - out - change of storage = -(the bed's release), a source; what the floors
    // of 1e-6 mg/L drop leaves it above that; within a thousandth of what entered for the
    // single-precision sums of a run (a loss with the evaporating water is a tenth or more).
    EXPECT_LE(s.n.v, s.n.tol + 1.0e-3 * s.n_in + 4.0 * s.floors) << where << " nitrogen lost without a record";
    EXPECT_GE(s.n.v, -s.n_bed - s.n.tol - 1.0e-3 * s.n_in) << where << " nitrogen made";
    EXPECT_LE(s.p.v, s.p.tol + 1.0e-3 * s.p_in + 2.0 * s.floors) << where << " phosphorus lost without a record";
    EXPECT_GE(s.p.v, -s.p_bed - s.p.tol - 1.0e-3 * s.p_in) << where << " phosphorus made";
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, StreamChemistryRun, ::testing::ValuesIn(kStreamCases),
                         [](const ::testing::TestParamInfo<StreamCase>& i) { return std::string(i.param.folder); });

}  // namespace
