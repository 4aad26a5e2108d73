// Whole runs of every example, on the default channel step and on the alternative (sub-daily)
// one, with the daily channel tables on ("channel_vk_day.txt", "channel_vkmorph_day.txt"): the
// water a reach keeps after a storm settles its sediment, and a trickle evaporates from its own
// water surface.
// - On the outlet's days at or below its median flow (more than 1 m3 of outflow), sediment above
//   100 mg/L on at most 5 % of the days, and the median day's sediment within 1 to 50 mg/L (both
//   steps): the low flow of small agricultural streams carries 5 to 50 mg/L, not the 100 to 2000
//   mg/L of a storm, nor none (the still water keeps its washload, 10 mg/L, from its bed's fines
//   or, on a bare bed, the clay of the bed itself; the outlet's day mixes it with the day's clear
//   groundwater).
// - The outlet's water carries less than 0.001 mg/L of total phosphorus on at most 5 % of its days
//   with more than 1 m3 of outflow (both steps), from the run's first day: the washload keeps the
//   bed's P in the water, also in the first weeks, before any storm has left fines on the beds.
// - No line of the daily channel tables prints a non-zero mass that its water holds below 1e-6
//   mg/L (both steps): the stored, inflowing and outflowing masses of "channel_vk_day.txt" in the
//   store's and the day's water, the sediment in and out, N and P of the morphology table.
// - No channel delivers over the run more sediment than it receives (both steps) unless its banks
//   and bed erode and the example's README says so for that channel.
// - No channel-day with more than 1 m3 of outflow carries more than 10 mg/L of total phosphorus
//   outside the channel's 1 % of days with most flow, unless the day's own inflow carried more (a
//   storm straight off a tilled field; 1 % for the printed rounding): the still water after a
//   storm may not.
// - No channel-day with more than 1 m3 of outflow carries more than 50 mg/L of nitrate-N.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"
#include "support/test_folder.h"

namespace {

struct StillWaterCase {
  const char* folder;
  bool subdaily;  // the alternative channel step
  // A channel whose run-long delivery exceeds what it receives, and the README's words for why.
  const char* eroding = nullptr;
  const char* eroding_reason = nullptr;
};

std::string sw_label(const StillWaterCase& c) { return std::string(c.folder) + (c.subdaily ? " sub-daily" : ""); }

const StillWaterCase kStillWaterCases[] = {
    {"basic", false},
    {"basic", true},
    {"soft_cal", false},
    {"soft_cal", true},
    {"coupled", false},
    {"coupled", true},
    {"coupled_streams", false},
    {"coupled_streams", true},
    {"coupled_units", false},
    {"coupled_units", true},
    {"watershed", false},
    {"watershed", true},
    {"gwflow", false, "cha_upper|cha_lower", "the banks of both channels erode more"},
    {"gwflow", true},
};

class StillWaterRun : public ::testing::TestWithParam<StillWaterCase> {};

TEST_P(StillWaterRun, StillWaterSettlesAndATrickleEvaporatesAsATrickle) {
  const StillWaterCase& ex = GetParam();
  const std::string label = sw_label(ex);
  e2e::ProjectRun run(std::string("examples/") + ex.folder);
  e2e::print_channel_days(run);
  if (ex.subdaily) e2e::use_subdaily_channel_step(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  std::string outlet;
  for (const auto& w : e2e::table_rows(run.file("chandeg.con"), 2))
    if (w.size() > 14 && w[13] == "out") outlet = w[1];
  ASSERT_FALSE(outlet.empty()) << label;
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  ASSERT_FALSE(t.rows.empty()) << label;
  std::map<std::string, std::vector<const std::vector<std::string>*>> days;
  for (const auto& w : t.rows) days[w[t.col("name")]].push_back(&w);
  const std::string readme = run.has_file("README.md") ? run.file("README.md") : std::string();

  // The print floor, over every channel-day of both tables.
  {
    const char* masses[] = {"sed", "orgn", "sedp", "no3", "solp", "chla", "nh3", "no2", "cbod", "dox",
                            "san", "sil", "cla", "sag", "lag", "grv"};
    int traces = 0;
    std::string first;
    auto check = [&](const std::vector<std::string>& w, double v, double water, bool tons, const std::string& what) {
      // 1 % below the floor for the printed rounding of the water.
      if (v == 0.0 || !(water > 0.0) || std::fabs(v) * (tons ? 1.0e6 : 1.0e3) / water >= 0.99e-6) return;
      if (traces++ == 0) first = w[t.col("name")] + " " + w[t.col("yr")] + " day " + w[t.col("jday")] + " " + what;
    };
    std::map<std::string, double> stored;  // the store's water by year, day and channel
    for (const auto& w : t.rows) {
      stored[w[t.col("yr")] + " " + w[t.col("jday")] + " " + w[t.col("name")]] = t.at(w, "flo_stor");
      for (const char* part : {"stor", "in", "out"}) {
        const std::string k = part;
        const double water = (k == "stor" ? 1.0 : 86400.0) * t.at(w, "flo_" + k);
        for (std::size_t i = 0; i < std::size(masses); ++i)
          check(w, t.at(w, std::string(masses[i]) + "_" + k), water, i == 0 || i >= 10, std::string(masses[i]) + "_" + k);
      }
    }
    const e2e::DailyTable m = e2e::daily_table(run.file("channel_vkmorph_day.txt"));
    ASSERT_FALSE(m.rows.empty()) << label;
    for (const auto& w : m.rows) {
      const double in = 86400.0 * m.at(w, "flo_in"), out = 86400.0 * m.at(w, "flo_out");
      const double st = stored[w[m.col("yr")] + " " + w[m.col("jday")] + " " + w[m.col("name")]];
      const auto check_m = [&](const char* k, double water, bool tons) {
        const double v = m.at(w, k);
        if (v == 0.0 || !(water > 0.0) || std::fabs(v) * (tons ? 1.0e6 : 1.0e3) / water >= 0.99e-6) return;
        if (traces++ == 0) first = w[m.col("name")] + " " + w[m.col("yr")] + " day " + w[m.col("jday")] + " morph " + k;
      };
      check_m("sed_in", in, true);
      check_m("sed_out", in, true);  // the hydraulics' sediment out of the day's inflow water
      check_m("n_tot", out, false);
      check_m("p_tot", out, false);
      check_m("sed_stor", st, true);
    }
    EXPECT_EQ(traces, 0) << label << ": masses printed below 1e-6 mg/L of their water, first " << first;
  }

  for (auto& [name, rows] : days) {
    ASSERT_GT(rows.size(), 100u) << label << " " << name;
    rows.erase(rows.begin());  // the run's figures start from the end of the first day
    std::vector<double> flows;
    double sed_in = 0.0, sed_out = 0.0;
    for (const auto* w : rows) {
      flows.push_back(86400.0 * t.at(*w, "flo_out"));
      sed_in += t.at(*w, "sed_in");
      sed_out += t.at(*w, "sed_out");
    }
    std::vector<double> sorted = flows;
    std::sort(sorted.begin(), sorted.end());
    // An outlet that its losing reaches leave dry on most days (they keep the day's water for the
    // aquifer) has its low flows among the days it flows: the median of those.
    std::vector<double> flowing;
    for (double q : sorted)
      if (q > 1.0) flowing.push_back(q);
    const double median =
        sorted[sorted.size() / 2] > 1.0 || flowing.empty() ? sorted[sorted.size() / 2] : flowing[flowing.size() / 2];
    const double top = sorted[sorted.size() - sorted.size() / 100];  // the 1 % of days with most flow

    // Run-long delivery.
    const double ratio = sed_in > 0.0 ? sed_out / sed_in : 0.0;
    std::printf("%-26s %-11s sediment delivered %.3f of %.1f t\n", label.c_str(), name.c_str(), ratio, sed_in);
    const bool eroding = ex.eroding && (std::string("|") + ex.eroding + "|").find("|" + name + "|") != std::string::npos;
    if (eroding) {
      EXPECT_NE(readme.find(ex.eroding_reason), std::string::npos) << label << ": README does not say \""
                                                                    << ex.eroding_reason << "\"";
    } else {
      EXPECT_LE(ratio, 1.0) << label << " " << name << ": delivers more sediment than it receives";
    }

    // Phosphorus of the still water and nitrate of a trickle.
    int tp_days = 0, no3_days = 0, low_days = 0, low_turbid = 0, days_flowing = 0, days_without_p = 0;
    std::vector<double> low_sediment;
    std::string tp_first, no3_first;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const auto& w = *rows[k];
      const double q = flows[k];
      if (!(q > 1.0)) continue;
      const std::string day = w[t.col("yr")] + " day " + w[t.col("jday")];
      const double tp = (t.at(w, "sedp_out") + t.at(w, "solp_out")) * 1000.0 / q;
      const double q_in = 86400.0 * t.at(w, "flo_in");
      const double tp_in = q_in > 0.0 ? (t.at(w, "sedp_in") + t.at(w, "solp_in")) * 1000.0 / q_in : 0.0;
      if (tp > 10.0 && q < top && tp > 1.01 * tp_in && tp_days++ == 0) tp_first = day + ": " + std::to_string(tp) + " mg/L";
      const double no3 = t.at(w, "no3_out") * 1000.0 / q;
      if (no3 > 50.0 && no3_days++ == 0) {
        no3_first = day + ": " + std::to_string(no3) + " mg/L";
      }
      if (name == outlet) {
        ++days_flowing;
        if (tp < 0.001) ++days_without_p;
      }
      if (name == outlet && q <= median) {
        ++low_days;
        const double sed = t.at(w, "sed_out") * 1.0e6 / q;
        low_sediment.push_back(sed);
        if (sed > 100.0) ++low_turbid;
      }
    }
    EXPECT_EQ(tp_days, 0) << label << " " << name << ": still water above 10 mg/L of total P, first " << tp_first;
    EXPECT_EQ(no3_days, 0) << label << " " << name << ": nitrate-N above 50 mg/L, first " << no3_first;
    if (name == outlet) {
      ASSERT_GT(low_days, 0) << label;
      std::sort(low_sediment.begin(), low_sediment.end());
      const double low_median = low_sediment[low_sediment.size() / 2];
      std::printf("%-26s outlet: %d of %d days at or below the median flow above 100 mg/L of sediment, their median "
                  "%.3g mg/L; %d of %d days below 0.001 mg/L of total P\n",
                  label.c_str(), low_turbid, low_days, low_median, days_without_p, days_flowing);
      EXPECT_LE(20 * low_turbid, low_days) << label << ": the low flow carries storm sediment";
      EXPECT_GE(low_median, 1.0) << label << ": the low flow runs clear of sediment";
      EXPECT_LE(low_median, 50.0) << label << ": the low flow carries more than a stream's washload";
      EXPECT_LE(20 * days_without_p, days_flowing) << label << ": the outlet runs without phosphorus";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, StillWaterRun, ::testing::ValuesIn(kStillWaterCases),
                         [](const ::testing::TestParamInfo<StillWaterCase>& i) {
                           return std::string(i.param.folder) + (i.param.subdaily ? "_subdaily" : "");
                         });

}  // namespace
