// The figures the example READMEs give about their runs outside their figure lists (the channels,
// the aquifers and grids, the soil water's salt), held at the README's rounding:
// each test runs its example once, works each figure out of the run's tables the way the README
// describes it, formats the README's words with it at the README's rounding and requires the
// README (its whitespace folded) to say them, so that a change that moves a figure fails until
// the text follows.
//
// The days of a channel are those of the whole run, the first included, with more than 1 m3 of
// outflow; a day's concentration is its load over its outflow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"
#include "support/test_folder.h"

namespace {

// A README's text with every run of whitespace folded to one blank.
std::string rf_readme(const std::string& example) {
  std::istringstream r(
      test_support::read_file(std::filesystem::path(PLOV_SOURCE_DIR) / "examples" / example / "README.md"));
  std::string text;
  for (std::string w; r >> w;) text += (text.empty() ? "" : " ") + w;
  return text;
}

std::string rf_text(const char* format, ...) {
  char buf[600];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

// The README says the words (printed either way, for the README when a change moves a figure).
void rf_says(const std::string& readme, const std::string& example, const std::string& words) {
  std::printf("%s: %s\n", example.c_str(), words.c_str());
  EXPECT_NE(readme.find(words), std::string::npos) << "examples/" << example << "/README.md does not say: " << words;
}

// One day of a channel: outflow (m3) and what it carries (kg, sediment t), with its inflow (m3),
// the inflow's nitrate-N (kg), evaporation (m3), its exchange with the aquifer and the drains (m3,
// gained positive), the water it holds at the day's end (m3), the outflow's dissolved oxygen (kg)
// and the water temperature (deg C).
struct RfDay {
  int year = 0, jday = 0;
  double q = 0.0, sedp = 0.0, solp = 0.0, sed_t = 0.0, no3 = 0.0, inflow = 0.0, no3_in = 0.0, evap = 0.0;
  double gwsw = 0.0, drng = 0.0, stor = 0.0, dox = 0.0, temp = 0.0;
  double tp_mg_l() const { return (sedp + solp) * 1000.0 / q; }
  double no3_mg_l() const { return no3 * 1000.0 / q; }
};

// Every day of a channel over the whole run, the first included, whatever its outflow.
std::vector<RfDay> rf_run_days(const e2e::DailyTable& t, const std::string& channel) {
  std::vector<RfDay> days;
  for (const auto& w : t.rows) {
    if (w[t.col("name")] != channel) continue;
    RfDay d;
    d.year = static_cast<int>(t.at(w, "yr"));
    d.jday = static_cast<int>(t.at(w, "jday"));
    d.q = 86400.0 * t.at(w, "flo_out");
    d.sedp = t.at(w, "sedp_out");
    d.solp = t.at(w, "solp_out");
    d.sed_t = t.at(w, "sed_out");
    d.no3 = t.at(w, "no3_out");
    d.inflow = 86400.0 * t.at(w, "flo_in");
    d.no3_in = t.at(w, "no3_in");
    d.evap = t.at(w, "evap");
    d.gwsw = t.at(w, "gwsw");
    d.drng = t.at(w, "drng");
    d.stor = t.at(w, "flo_stor");
    d.dox = t.at(w, "dox_out");
    d.temp = t.at(w, "water_temp");
    days.push_back(d);
  }
  EXPECT_FALSE(days.empty()) << channel;
  return days;
}

// A channel's days over the whole run; with `any_flow` false only those of more than 1 m3 of
// outflow, with it true those of any outflow.
std::vector<RfDay> rf_days(const e2e::DailyTable& t, const std::string& channel, bool any_flow = false) {
  std::vector<RfDay> days;
  for (const auto& d : rf_run_days(t, channel))
    if (d.q > (any_flow ? 0.0 : 1.0)) days.push_back(d);
  EXPECT_FALSE(days.empty()) << channel;
  return days;
}

// What a set of days carries together.
struct RfLoad {
  double q = 0.0, sedp = 0.0, solp = 0.0, sed_t = 0.0, no3 = 0.0;
  int days = 0;
  double tp_mg_l() const { return (sedp + solp) * 1000.0 / q; }
  double no3_mg_l() const { return no3 * 1000.0 / q; }
  double sediment_mg_l() const { return sed_t * 1.0e6 / q; }
  double sediment_p_mg_kg() const { return sedp * 1000.0 / sed_t; }  // kg P per t is 1000 mg/kg
  double bound_pct() const { return 100.0 * sedp / (sedp + solp); }
};

RfLoad rf_load(const std::vector<RfDay>& days, const std::function<bool(const RfDay&)>& which = {}) {
  RfLoad l;
  for (const auto& d : days) {
    if (which && !which(d)) continue;
    l.q += d.q;
    l.sedp += d.sedp;
    l.solp += d.solp;
    l.sed_t += d.sed_t;
    l.no3 += d.no3;
    ++l.days;
  }
  return l;
}

// The days of most outflow that make up `fraction` of the days (the whole days within it).
std::vector<RfDay> rf_top_days(std::vector<RfDay> days, double fraction) {
  std::sort(days.begin(), days.end(), [](const RfDay& a, const RfDay& b) { return a.q > b.q; });
  days.resize(static_cast<std::size_t>(std::floor(fraction * static_cast<double>(days.size()))));
  return days;
}

// The median of the days' total phosphorus (mg/L), of one year (0: of all).
double rf_median_tp(const std::vector<RfDay>& days, int year = 0) {
  std::vector<double> c;
  for (const auto& d : days)
    if (year == 0 || d.year == year) c.push_back(d.tp_mg_l());
  if (c.empty()) return 0.0;
  std::sort(c.begin(), c.end());
  return (c[(c.size() - 1) / 2] + c[c.size() / 2]) / 2.0;
}

// Percent of the days whose total phosphorus lies below `mg_l`.
double rf_pct_tp_below(const std::vector<RfDay>& days, double mg_l) {
  int n = 0;
  for (const auto& d : days) n += d.tp_mg_l() < mg_l ? 1 : 0;
  return 100.0 * n / static_cast<double>(days.size());
}

int rf_count(const std::vector<RfDay>& days, const std::function<bool(const RfDay&)>& which) {
  int n = 0;
  for (const auto& d : days) n += which(d) ? 1 : 0;
  return n;
}

// A whole figure given to two significant digits or three, as the READMEs give sediment (360,
// 1270, 87): rounded once, never finer than a unit, so that printing it with "%.0f" rounds nothing
// again (87.45 is 87, not 87.5 and then 88).
double rf_sig(double x, int digits) {
  if (x == 0.0) return 0.0;
  const double scale =
      std::min(1.0, std::pow(10.0, digits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(x))))));
  return std::round(x * scale) / scale;
}

// The storm days, the sediment and its phosphorus that the READMEs give alike: the outlet's water
// on the 5 % of days of most flow, their total phosphorus and share of the run's, the rest of the
// days, and what the run carries.
struct RfOutlet {
  RfLoad run, top, rest;
  double top_water_pct = 0.0, top_p_pct = 0.0;
};
RfOutlet rf_outlet(const std::vector<RfDay>& days) {
  RfOutlet o;
  o.run = rf_load(days);
  const auto top = rf_top_days(days, 0.05);
  o.top = rf_load(top);
  const double least_top = top.back().q;
  o.rest = rf_load(days, [&](const RfDay& d) { return d.q < least_top; });
  EXPECT_EQ(o.top.days + o.rest.days, o.run.days) << "no tie at the edge of the days of most flow";
  o.top_water_pct = 100.0 * o.top.q / o.run.q;
  o.top_p_pct = 100.0 * (o.top.sedp + o.top.solp) / (o.run.sedp + o.run.solp);
  return o;
}

// "X % of the outlet's water leaves on the 5 % of days with the most flow, at Y mg/L of total
// phosphorus and Z % of the run's phosphorus".
std::string rf_storm_words(const RfOutlet& o, const char* at = "at") {
  return rf_text("%.0f %% of the outlet's water leaves on the 5 %% of days with the most flow, %s %.2f mg/L of total "
                 "phosphorus and %.0f %% of the run's phosphorus",
                 o.top_water_pct, at, o.top.tp_mg_l(), o.top_p_pct);
}

// The shares of days below 0.001 and 0.0001 mg/L of total phosphorus, as the READMEs say them.
std::string rf_low_words(const std::vector<RfDay>& days) {
  return rf_text("below 0.001 mg/L on %.0f %% of the days with more than 1 m3 of outflow and below 0.0001 mg/L on %.0f %%",
                 rf_pct_tp_below(days, 1.0e-3), rf_pct_tp_below(days, 1.0e-4));
}

// A median day's total phosphorus as the READMEs give it: to the significant digit, "below
// 0.001 mg/L" under that.
std::string rf_median_words(double mg_l) {
  if (mg_l < 0.001) return "below 0.001 mg/L";
  return rf_text(mg_l < 0.01 ? "%.3f mg/L" : "%.2f mg/L", mg_l);
}

// The share of the sediment it receives that each channel delivers over the run (every day).
std::map<std::string, double> rf_delivery(const e2e::DailyTable& t) {
  std::map<std::string, std::pair<double, double>> sums;
  for (const auto& w : t.rows) {
    const std::string& name = w[t.col("name")];
    sums[name].first += t.at(w, "sed_out");
    sums[name].second += t.at(w, "sed_in");
  }
  std::map<std::string, double> ratio;
  for (const auto& [name, s] : sums) ratio[name] = s.second > 0.0 ? s.first / s.second : 0.0;
  return ratio;
}

// The days each channel's peak rate passes its bankfull flow ("peakr" above "velav_bf" of
// "channel_vkmorph_day.txt"), in the order of the channels, and the days printed.
struct RfBankfull {
  std::vector<std::pair<std::string, int>> above;
  int days = 0;
};
RfBankfull rf_bankfull(const e2e::ProjectRun& run) {
  RfBankfull b;
  const e2e::DailyTable m = e2e::daily_table(run.file("channel_vkmorph_day.txt"));
  std::map<std::string, int> days;
  for (const auto& w : m.rows) {
    const std::string& name = w[m.col("name")];
    if (!days.count(name)) b.above.push_back({name, 0});
    ++days[name];
    if (m.at(w, "peakr") > m.at(w, "velav_bf"))
      for (auto& [n, k] : b.above)
        if (n == name) ++k;
  }
  if (!days.empty()) b.days = days.begin()->second;
  return b;
}

// The bankfull words of the examples whose chain of three reaches starts at "cha_head".
std::string rf_bankfull_words(const e2e::ProjectRun& run) {
  const RfBankfull b = rf_bankfull(run);
  int others = 0, head = 0;
  for (const auto& [n, k] : b.above) (n == "cha_head" ? head : others) += k;
  if (head == 0 && others == 0) return rf_text("here no reach on any of the %d days", b.days);
  EXPECT_EQ(others, 0) << "the middle and lowest reaches above bankfull";
  return rf_text("here the head reach on %d of the %d days, the others on none", head, b.days);
}

// The basin's rain of each year ("precip" of "basin_wb_yr.txt"), as the READMEs of the two years
// 2023 and 2024 give it.
std::string rf_rain_words(const e2e::ProjectRun& run) {
  const e2e::DailyTable y = e2e::daily_table(run.file("basin_wb_yr.txt"));
  std::map<int, double> mm;
  for (const auto& w : y.rows) mm[static_cast<int>(y.at(w, "yr"))] = y.at(w, "precip");
  return rf_text("%.0f mm of rain in 2023 and %.0f mm in 2024", mm[2023], mm[2024]);
}

// The soil water's salt of a run's daily HRU salt table: the sum of the eight ions'
// concentrations (the means of the layers' waters) of each HRU-day, the share of the HRU-days
// below 1e4 mg/L and the most; and the most boron of its daily HRU constituent table, when the
// run prints one.
struct RfSoilWaterSalt {
  double fresh_pct = 0.0;
  double most = 0.0;
  double most_boron = 0.0;
};
RfSoilWaterSalt rf_soil_water_salt(const e2e::ProjectRun& run) {
  RfSoilWaterSalt r;
  const e2e::DailyTable salt = e2e::daily_table(run.file("hru_salt_day.txt"));
  std::vector<std::size_t> ions;
  for (std::size_t k = 0; k < salt.heads.size(); ++k)
    if (salt.heads[k].rfind("conc_", 0) == 0) ions.push_back(k);
  EXPECT_EQ(ions.size(), 8u);
  EXPECT_FALSE(salt.rows.empty());
  int fresh = 0;
  for (const auto& w : salt.rows) {
    double sum = 0.0;
    for (const std::size_t k : ions) sum += e2e::table_number(w[k]);
    fresh += sum < 1.0e4 ? 1 : 0;
    r.most = std::max(r.most, sum);
  }
  if (!salt.rows.empty()) r.fresh_pct = 100.0 * fresh / salt.rows.size();
  if (run.has_file("hru_cs_day.txt")) {
    const e2e::DailyTable cs = e2e::daily_table(run.file("hru_cs_day.txt"));
    for (const auto& w : cs.rows) r.most_boron = std::max(r.most_boron, cs.at(w, "conc_born"));
  }
  return r;
}

// The outputs guide says `words` (compared word by word, line breaks aside).
void rf_guide_says(const std::string& words) {
  std::istringstream g(test_support::read_file(std::filesystem::path(PLOV_SOURCE_DIR) / "docs/outputs.md"));
  std::string guide;
  for (std::string x; g >> x;) guide += (guide.empty() ? "" : " ") + x;
  EXPECT_NE(guide.find(words), std::string::npos) << "docs/outputs.md does not say: " << words;
}

TEST(ReadmeFigures, Basic) {
  e2e::ProjectRun run("examples/basic");
  e2e::print_channel_days(run);
  run.replace("print.prt", "\naquifer               n", "\naquifer               y");
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string readme = rf_readme("basic");
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  const auto lower = rf_days(t, "cha_lower");
  const RfOutlet o = rf_outlet(lower);
  rf_says(readme, "basic",
          rf_storm_words(o) +
              rf_text(", the rest of the days at %.2f mg/L; over the run the outlet carries %.0f mg/L of sediment at "
                      "%.0f mg/kg of P (the head reach cha_head %.0f mg/L), so that %.0f %% of its phosphorus is bound",
                      o.rest.tp_mg_l(), rf_sig(o.run.sediment_mg_l(), 3), rf_sig(o.run.sediment_p_mg_kg(), 3),
                      rf_sig(rf_load(rf_days(t, "cha_head")).sediment_mg_l(), 3), o.run.bound_pct()));
  const auto delivered = rf_delivery(t);
  // The outlet's days at or below its median flow (of every day of the run) that carry more
  // than 100 mg/L of sediment.
  std::vector<double> flows;
  for (const auto& d : rf_days(t, "cha_lower", true)) flows.push_back(d.q);
  std::sort(flows.begin(), flows.end());
  const double median_flow = flows[flows.size() / 2];
  const int low = rf_count(lower, [&](const RfDay& d) { return d.q <= median_flow; });
  const int turbid = rf_count(lower, [&](const RfDay& d) { return d.q <= median_flow && d.sed_t * 1.0e6 / d.q > 100.0; });
  rf_says(readme, "basic",
          rf_text("over the run cha_head, cha_middle and cha_lower deliver %.2f, %.2f and %.2f of the sediment they "
                  "receive, and on the outlet's days at or below its median flow the water carries more than 100 mg/L "
                  "of sediment on %.1f %% of them.",
                  delivered.at("cha_head"), delivered.at("cha_middle"), delivered.at("cha_lower"), 100.0 * turbid / low));
  rf_says(readme, "basic", "on the median day the outlet carries " + rf_median_words(rf_median_tp(lower)) +
                               " of total phosphorus");

  // The spells without baseflow: the aquifer's printed "flo" is 0.
  const e2e::DailyTable aq = e2e::daily_table(run.file("aquifer_day.txt"));
  std::map<int, bool> no_baseflow;  // year * 1000 + day
  for (const auto& w : aq.rows)
    if (aq.at(w, "flo") == 0.0)
      no_baseflow[1000 * static_cast<int>(aq.at(w, "yr")) + static_cast<int>(aq.at(w, "jday"))] = true;
  std::vector<std::pair<int, int>> spells;  // first and last day of each spell
  for (const auto& [day, x] : no_baseflow) {
    if (!spells.empty() && spells.back().second == day - 1) spells.back().second = day;
    else spells.push_back({day, day});
  }
  std::string said, singles;
  int single_count = 0, single_year = 0;
  for (const auto& [a, b] : spells) {
    if (a == b) {
      singles += rf_text("%s%d", single_count++ ? " and " : "", a % 1000);
      if (single_year != 0) {
        EXPECT_EQ(single_year, a / 1000) << "single days of one year";
      }
      single_year = a / 1000;
      continue;
    }
    said += rf_text("%sfrom day %d to day %d of %d (%d days)", said.empty() ? "" : ", ", a % 1000, b % 1000, a / 1000,
                    b - a + 1);
  }
  if (single_count > 0)
    said += rf_text(" and on day%s %s of %d", single_count > 1 ? "s" : "", singles.c_str(), single_year);
  rf_says(readme, "basic", "gives baseflow (\"flo_min\") " + said);
  double least = 1.0e30, most = 0.0, least_tp = 1.0e30;
  for (const auto& d : lower) {
    least_tp = std::min(least_tp, d.tp_mg_l());
    if (!no_baseflow.count(1000 * d.year + d.jday)) continue;
    least = std::min(least, d.q);
    most = std::max(most, d.q);
  }
  rf_says(readme, "basic", rf_text("lateral flow, %.0f to %.0f m3 a day", rf_sig(least, 2), rf_sig(most, 2)));
  // Between storms the washload that the reaches' beds give their kept water holds the outlet's
  // total phosphorus up: no day falls below 0.0001 mg/L.
  EXPECT_EQ(rf_count(lower, [](const RfDay& d) { return d.tp_mg_l() < 1.0e-4; }), 0) << "days below 0.0001 mg/L";
  rf_says(readme, "basic", rf_text("falls no lower than %.3f mg/L", least_tp));
  rf_says(readme, "basic", rf_bankfull_words(run));
  {
    const RfBankfull b = rf_bankfull(run);
    int days = 0;
    for (const auto& [n, k] : b.above) days += k;
    const char* words[] = {"no", "one", "two", "three", "four", "five"};
    ASSERT_LT(days, 6);
    rf_says(readme, "basic", rf_text("on days above bankfull (%s day%s of the run)", words[days], days == 1 ? "" : "s"));
  }
  rf_says(readme, "basic", rf_rain_words(run));
  // The baseflow stops at once as the water table sinks past "flo_min" (3 m) in July 2023.
  double flo_before = 0.0, wt_before = 0.0, wt_stop = 0.0;
  int stop_day = 0;
  for (const auto& w : aq.rows) {
    if (aq.at(w, "yr") != 2023) continue;
    const int day = static_cast<int>(aq.at(w, "jday"));
    if (day > 150 && stop_day == 0 && aq.at(w, "flo") == 0.0) {
      stop_day = day;
      wt_stop = aq.at(w, "dep_wt");
    } else if (stop_day == 0) {
      flo_before = aq.at(w, "flo");
      wt_before = aq.at(w, "dep_wt");
    }
  }
  rf_says(readme, "basic",
          rf_text("(day %d of 2023: %.2f mm to none as the water table passes from %.3f to %.3f m)", stop_day, flo_before,
                  wt_before, wt_stop));
  // The soil water's salt, the mean of the layers' concentrations of the eight ions, over the
  // HRU-days: the share below 1e4 mg/L and the most, which the outputs guide gives too.
  {
    const RfSoilWaterSalt salt = rf_soil_water_salt(run);
    rf_says(readme, "basic", rf_text("holds below 1e4 mg/L of salt on %.0f %% of the HRU-days", salt.fresh_pct));
    const std::string reaches = rf_text("%.0f mg/L", rf_sig(salt.most, 2));
    rf_says(readme, "basic", "so the mean reaches some " + reaches);
    rf_guide_says("the daily table shows up to about " + reaches + " in basic");
  }

  // The aquifer starts with the state the run ends with: its baseflow, stored water and nitrate
  // at their rounding; its water table, given to the tenth of a millimetre, against the run's end.
  const auto& end = aq.rows.back();
  const auto aqu = e2e::table_rows(run.file("aquifer.aqu"), 2);
  ASSERT_FALSE(aqu.empty());
  const double start_wt = e2e::table_number(aqu[0][5]);
  const double end_wt = aq.at(end, "dep_wt");
  EXPECT_NEAR(e2e::table_number(aqu[0][3]), aq.at(end, "flo"), 0.005) << "the starting baseflow is the run's last";
  rf_says(readme, "basic",
          rf_text("%.2f mm of baseflow, the water table at %.4f m (the run ends with it at %.3f m, %.0f cm above the 3 m "
                  "below which it gives no baseflow; %.0f mm of water stored) and %.3f mg/L of nitrate",
                  aq.at(end, "flo"), start_wt, end_wt, 100.0 * (3.0 - end_wt), aq.at(end, "stor"),
                  100.0 * aq.at(end, "no3_st") / aq.at(end, "stor")));
}

TEST(ReadmeFigures, SoftCal) {
  e2e::ProjectRun run("examples/soft_cal");
  e2e::print_channel_days(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string readme = rf_readme("soft_cal");
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  const auto lower = rf_days(t, "cha_lower");
  const RfOutlet o = rf_outlet(lower);
  rf_says(readme, "soft_cal",
          rf_storm_words(o, "storm runoff at") +
              rf_text(", the rest of the days at %.2f mg/L; %.0f %% of the outlet's phosphorus is bound", o.rest.tp_mg_l(),
                      o.run.bound_pct()));
  const auto delivered = rf_delivery(t);
  rf_says(readme, "soft_cal",
          rf_text("(the reaches deliver %.2f, %.2f and %.2f of the sediment they receive)", delivered.at("cha_head"),
                  delivered.at("cha_middle"), delivered.at("cha_lower")));
  rf_says(readme, "soft_cal", rf_low_words(lower) + " (" + rf_median_words(rf_median_tp(lower)) + " on the median day)");
  rf_says(readme, "soft_cal", rf_bankfull_words(run));
  rf_says(readme, "soft_cal", rf_rain_words(run));
}

// The run-long sediment words of the coupled examples: what the outlet carries and how much of
// it each reach delivers.
std::string rf_delivery_words(const e2e::DailyTable& t) {
  const auto delivered = rf_delivery(t);
  return rf_text("the reaches deliver %.2f (cha_head), %.2f and %.2f of the sediment they receive",
                 delivered.at("cha_head"), delivered.at("cha_middle"), delivered.at("cha_lower"));
}

// The storm sentence of the coupled examples' outlets, followed by the run-long sediment the
// outlet carries, its P content and the share of its phosphorus bound to it.
std::string rf_storm_and_sediment_words(const RfOutlet& o) {
  return rf_storm_words(o) + rf_text(", and over the run the outlet carries %.0f mg/L of sediment at %.0f mg/kg of P, "
                                     "%.0f %% of its phosphorus bound to it",
                                     rf_sig(o.run.sediment_mg_l(), 3), rf_sig(o.run.sediment_p_mg_kg(), 3),
                                     o.run.bound_pct());
}

// The outlet cha_lower of an example run on the sub-daily channel step (code 1 of "codes.bsn"),
// whose flow-weighted total phosphorus lies within the streams' 0.05 to 0.5 mg/L, and the
// sediment each reach delivers.
struct RfSubdaily {
  RfOutlet outlet;
  std::map<std::string, double> delivered;
};
RfSubdaily rf_subdaily(const std::string& example) {
  e2e::ProjectRun run("examples/" + example);
  e2e::print_channel_days(run);
  e2e::use_subdaily_channel_step(run);
  RfSubdaily r;
  if (run.run() != 0) {
    ADD_FAILURE() << example << ": " << run.console();
    return r;
  }
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  r.outlet = rf_outlet(rf_days(t, "cha_lower"));
  r.delivered = rf_delivery(t);
  EXPECT_GE(r.outlet.run.tp_mg_l(), 0.05) << example;
  EXPECT_LE(r.outlet.run.tp_mg_l(), 0.5) << example;
  return r;
}

// The outlets of the examples whose reaches deposit storm sediment on their flood plains on the
// daily step, run on the sub-daily channel step (code 1 of "codes.bsn"), which deposits none
// there but lets the routed water settle along its reaches: the flow-weighted total phosphorus of
// the outlet, within the streams' 0.05 to 0.5 mg/L, the sediment the reaches deliver and the
// storm days that carry it.
TEST(ReadmeFigures, SubdailyStepOutlets) {
  // coupled_units, whose outlet flows on a part of the run's days, takes its storm days over the
  // run's days (ReadmeFigures.CoupledUnitsSubdailyStep).
  for (const char* example : {"soft_cal", "coupled", "coupled_streams"}) {
    const RfSubdaily sub = rf_subdaily(example);
    const RfOutlet& o = sub.outlet;
    const auto& delivered = sub.delivered;
    rf_says(rf_readme(example), example,
            rf_text("On the sub-daily channel step (channel-routing code 1 in \"codes.bsn\") the outlet carries %.2f "
                    "mg/L of total phosphorus weighted by flow: that step deposits no sediment on the flood plain, "
                    "but the routed water settles what it carries above its washload on its way along each reach, so "
                    "the reaches deliver %.2f, %.2f and %.2f of the sediment they receive and ",
                    o.run.tp_mg_l(), delivered.at("cha_head"), delivered.at("cha_middle"), delivered.at("cha_lower")) +
                rf_storm_words(o) + rf_text(", the rest of the days at %.2f mg/L.", o.rest.tp_mg_l()));
  }
}

// The outlets of the examples whose reaches the sub-daily channel step runs as it runs the daily
// step's (no flood-plain deposit on either): the outlet's flow-weighted total phosphorus, within
// the streams' 0.05 to 0.5 mg/L, what each reach delivers of the sediment it receives, in the
// order of "chandeg.con", and the storm days.
TEST(ReadmeFigures, SubdailyStepOutletsOfTheOtherExamples) {
  const std::vector<std::pair<const char*, std::vector<const char*>>> examples = {
      {"basic", {"cha_head", "cha_middle", "cha_lower"}},
      {"gwflow", {"cha_upper", "cha_lower"}},
      {"watershed", {"cha_north", "cha_east", "cha_middle", "cha_south", "cha_lower"}}};
  for (const auto& [example, reaches] : examples) {
    const RfSubdaily sub = rf_subdaily(example);
    const RfOutlet& o = sub.outlet;
    const auto& delivered = sub.delivered;
    std::string shares;
    for (std::size_t i = 0; i < reaches.size(); ++i)
      shares += rf_text("%s%.2f (%s)", i == 0 ? "" : i + 1 == reaches.size() ? " and " : ", ",
                        delivered.at(reaches[i]), reaches[i]);
    rf_says(rf_readme(example), example,
            rf_text("On the sub-daily channel step (channel-routing code 1 in \"codes.bsn\") the outlet cha_lower "
                    "carries %.2f mg/L of total phosphorus weighted by flow, and the reaches deliver ",
                    o.run.tp_mg_l()) +
                shares + " of the sediment they receive; " + rf_storm_words(o) +
                rf_text(", the rest of the days at %.2f mg/L.", o.rest.tp_mg_l()));
  }
}

TEST(ReadmeFigures, Coupled) {
  e2e::ProjectRun run("examples/coupled");
  e2e::print_channel_days(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string readme = rf_readme("coupled");
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  const auto lower = rf_days(t, "cha_lower");
  const RfOutlet o = rf_outlet(lower);
  rf_says(readme, "coupled", rf_storm_and_sediment_words(o));
  rf_says(readme, "coupled", rf_delivery_words(t));
  // The streams gain from the aquifer and never lose water to it.
  int gaining = 0;
  for (const auto& w : t.rows) {
    EXPECT_GE(t.at(w, "gwsw"), 0.0) << w[t.col("name")] << " loses to the aquifer on day " << w[0] << " " << w[3];
    gaining += t.at(w, "gwsw") > 0.0 ? 1 : 0;
  }
  EXPECT_GT(gaining, 0);
  rf_says(readme, "coupled", rf_bankfull_words(run));
  rf_says(readme, "coupled", rf_rain_words(run));
  rf_says(readme, "coupled",
          rf_low_words(lower) + " (" + rf_median_words(rf_median_tp(lower, 2023)) + " on the median day of 2023, " +
              rf_median_words(rf_median_tp(lower, 2024)) + " on that of the wet 2024)");
  // The most sediment and total phosphorus of a day of the head and middle channels, on days of
  // the autumn storms of 2024.
  double sediment = 0.0, tp = 0.0;
  RfDay most_sediment, most_tp;
  for (const char* name : {"cha_head", "cha_middle"})
    for (const auto& d : rf_days(t, name)) {
      if (d.sed_t * 1.0e3 / d.q > sediment) {
        sediment = d.sed_t * 1.0e3 / d.q;
        most_sediment = d;
      }
      if (d.tp_mg_l() > tp) {
        tp = d.tp_mg_l();
        most_tp = d;
      }
    }
  for (const RfDay& d : {most_sediment, most_tp}) {
    EXPECT_EQ(d.year, 2024) << "day " << d.jday;
    EXPECT_GE(d.jday, 245) << "in the autumn";
  }
  rf_says(readme, "coupled",
          rf_text("autumn storms of the wet 2024 up to %.0f g/L of sediment and %.0f mg/L of total phosphorus in the "
                  "head and middle channels",
                  sediment, tp));
}

TEST(ReadmeFigures, CoupledStreams) {
  e2e::ProjectRun run("examples/coupled_streams");
  e2e::print_channel_days(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string readme = rf_readme("coupled_streams");
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  const auto lower = rf_days(t, "cha_lower");
  const RfOutlet o = rf_outlet(lower);
  rf_says(readme, "coupled_streams", rf_storm_and_sediment_words(o));
  rf_says(readme, "coupled_streams", rf_delivery_words(t));
  rf_says(readme, "coupled_streams", rf_bankfull_words(run));
  rf_says(readme, "coupled_streams", rf_rain_words(run));
  const double m23 = rf_median_tp(lower, 2023), m24 = rf_median_tp(lower, 2024);
  rf_says(readme, "coupled_streams",
          rf_text("on the median day of each year the outlet carries %.2f (2023) and %.2f mg/L (2024) of total phosphorus",
                  m23, m24));
  // The coupled example's README compares its medians with these.
  rf_says(rf_readme("coupled"), "coupled", rf_text("carries %.2f and %.2f mg/L on its median days", m23, m24));
}

}  // namespace

namespace {

// The mean head of each day in a KARSTEL head file ("unit_heads.bin": per day and unit a record
// of two whole numbers, two reals, a 16-character title, the columns, rows and unit, then a real
// head per cell, row by row), over the cells of columns [first, last] (from 1) of one unit; heads
// of -999 and below (dry cells) are left out.
std::vector<double> rf_mean_heads(const std::string& bytes, int unit, int first, int last) {
  std::vector<double> means;
  std::size_t at = 0;
  auto whole = [&](std::size_t p) {
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + p, 4);
    return static_cast<int>(v);
  };
  while (at + 44 <= bytes.size()) {
    const int ncol = whole(at + 32), nrow = whole(at + 36), layer = whole(at + 40);
    at += 44;
    if (ncol <= 0 || nrow <= 0 || at + 4u * static_cast<std::size_t>(ncol * nrow) > bytes.size()) {
      ADD_FAILURE() << "a head record runs past the end of the file";
      break;
    }
    double sum = 0.0;
    int n = 0;
    for (int r = 0; r < nrow; ++r)
      for (int c = first - 1; c < last; ++c) {
        float h = 0.0f;
        std::memcpy(&h, bytes.data() + at + 4u * static_cast<std::size_t>(r * ncol + c), 4);
        if (h <= -999.0f || !std::isfinite(h)) continue;
        sum += h;
        ++n;
      }
    at += 4u * static_cast<std::size_t>(ncol * nrow);
    if (layer == unit && n > 0) means.push_back(sum / n);
  }
  return means;
}

// Each reach's loss to the aquifer over the run ("gwsw" of "channel_vk_day.txt" summed, the loss
// positive; m3), on the daily step or the sub-daily one.
std::map<std::string, double> rf_aquifer_loss(const std::string& example, bool subdaily) {
  e2e::ProjectRun run("examples/" + example);
  e2e::print_channel_days(run);
  if (subdaily) e2e::use_subdaily_channel_step(run);
  std::map<std::string, double> loss;
  if (run.run() != 0) {
    ADD_FAILURE() << example << ": " << run.console();
    return loss;
  }
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  for (const auto& w : t.rows) loss[w[t.col("name")]] -= t.at(w, "gwsw");
  return loss;
}

// The losing reaches' loss to the aquifer over the run on both channel steps, as the READMEs give
// it. Under the KARSTEL linkage and under gwflow a losing reach gives its aquifer the water it
// carried on its day on either step: each reach's loss on the sub-daily step lies within 0.67 to
// 1.5 times the daily step's.
TEST(ReadmeFigures, LossToTheAquiferOnBothSteps) {
  const std::vector<std::pair<const char*, std::vector<const char*>>> examples = {
      {"coupled_units", {"cha_head", "cha_middle", "cha_lower"}}, {"gwflow", {"cha_upper"}}};
  for (const auto& [example, reaches] : examples) {
    const auto daily = rf_aquifer_loss(example, false), sub = rf_aquifer_loss(example, true);
    std::string daily_words, sub_words;
    for (std::size_t i = 0; i < reaches.size(); ++i) {
      const std::string sep = i == 0 ? "" : i + 1 == reaches.size() ? " and " : ", ";
      const double d = daily.count(reaches[i]) ? daily.at(reaches[i]) : 0.0;
      const double s = sub.count(reaches[i]) ? sub.at(reaches[i]) : 0.0;
      daily_words += sep + rf_text("%.0f (%s)", rf_sig(d, 3), reaches[i]);
      sub_words += sep + rf_text("%.0f", rf_sig(s, 3));
      EXPECT_GT(d, 0.0) << example << " " << reaches[i];
      EXPECT_GE(s, 0.67 * d) << example << " " << reaches[i];
      EXPECT_LE(s, 1.5 * d) << example << " " << reaches[i];
    }
    rf_says(rf_readme(example), example,
            "loss to the aquifer over the run (\"gwsw\" of \"channel_vk_day.txt\", summed) is " + daily_words +
                " m3 on the daily channel step and " + sub_words +
                " m3 on the sub-daily step (channel-routing code 1 in \"codes.bsn\")");
  }
}

// The streams' gross loss to the aquifer over a run (m3): "swgw" of "qlnk_out_qk_balance_dy" (mm
// over the watershed area), summed over the days. A reach whose river cells gain on some days and
// lose on others nets a gain in "channel_vk_day.txt"; this is what its losing cells take.
double rf_stream_seepage_m3(const std::string& example, bool subdaily) {
  e2e::ProjectRun run("examples/" + example);
  if (subdaily) e2e::use_subdaily_channel_step(run);
  if (run.run() != 0) {
    ADD_FAILURE() << example << ": " << run.console();
    return 0.0;
  }
  double area_m2 = 0.0, mm = 0.0;
  int col = -1;
  std::istringstream in(run.file("qlnk_out_qk_balance_dy"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream w(line);
    std::vector<std::string> f;
    for (std::string t; w >> t;) f.push_back(t);
    if (f.size() == 4 && f[0] == "watershed" && f[2] == "(m2):") area_m2 = std::stod(f[3]);
    if (col < 0) {
      if (!f.empty() && f[0] == "jday")
        for (std::size_t i = 0; i < f.size(); ++i)
          if (f[i] == "swgw") col = static_cast<int>(i);
      continue;
    }
    if (static_cast<int>(f.size()) > col) mm += std::stod(f[static_cast<std::size_t>(col)]);
  }
  EXPECT_GE(col, 0) << example;
  EXPECT_GT(area_m2, 0.0) << example;
  return mm * area_m2 / 1000.0;
}

// coupled_streams' cha_lower is the one reach whose river cells lose: a reach cut down to the
// water table, whose cells' heads stand between their bottom and their stage. On either step it
// gives its aquifer the water it carried on its day: the loss on the sub-daily step lies within
// 0.67 to 1.5 times the daily step's.
TEST(ReadmeFigures, CutDownReachLosesOnBothSteps) {
  const double d = rf_stream_seepage_m3("coupled_streams", false), s = rf_stream_seepage_m3("coupled_streams", true);
  EXPECT_GT(d, 0.0);
  EXPECT_GE(s, 0.67 * d);
  EXPECT_LE(s, 1.5 * d);
  rf_says(rf_readme("coupled_streams"), "coupled_streams",
          rf_text("the losing cells of cha_lower give the aquifer %.0f m3 over the run (\"swgw\" of "
                  "\"qlnk_out_qk_balance_dy\", summed) on the daily channel step and %.0f m3 on the sub-daily step",
                  rf_sig(d, 3), rf_sig(s, 3)));
}

// examples/coupled_units is a losing valley whose outlet flows on a part of the run's days only,
// so each of its figures names the days it is taken over: the run's days (every day, the first
// included, whatever its outflow), or those with more than 1 m3 of outflow, of the run or of a
// year. The figures of both channel steps follow.

// What the run's days of the outlet carry, weighted by flow: dissolved oxygen and its saturation
// at the day's water temperature, nitrate-N, total phosphorus (mg/L).
struct RfRunCarried {
  double oxygen = 0.0, saturation = 0.0, nitrate = 0.0, phosphorus = 0.0;
};
RfRunCarried rf_run_carried(const std::vector<RfDay>& days) {
  double q = 0.0, dox = 0.0, sat = 0.0, no3 = 0.0, tp = 0.0;
  for (const auto& d : days) {
    q += d.q;
    dox += d.dox;
    sat += e2e::oxygen_saturation(d.temp) * d.q / 1000.0;
    no3 += d.no3;
    tp += d.sedp + d.solp;
  }
  RfRunCarried c;
  if (q <= 0.0) return c;
  c.oxygen = dox * 1000.0 / q;
  c.saturation = sat * 1000.0 / q;
  c.nitrate = no3 * 1000.0 / q;
  c.phosphorus = tp * 1000.0 / q;
  return c;
}

// The storm days of the outlet taken over the run's days: the 5 % of them with the most outflow,
// the share of the water and the phosphorus they carry, and the rest of the days.
std::string rf_run_storm_words(const std::vector<RfDay>& run_days) {
  const RfOutlet o = rf_outlet(run_days);
  return rf_text("%.0f %% of the outlet's water leaves on the 5 %% of the run's days with the most flow (%d of its %zu "
                 "days), at %.2f mg/L of total phosphorus and %.0f %% of the run's phosphorus, the rest of the days at "
                 "%.2f mg/L",
                 o.top_water_pct, o.top.days, run_days.size(), o.top.tp_mg_l(), o.top_p_pct, o.rest.tp_mg_l());
}

// The river cells of each channel as the inputs give them: the cells' conductance (m2/d), the
// channel's width times the river length in the cell times the bed's conductivity over its
// thickness ("qlnk.chancells", "hyd-sed-lte.cha"), and the largest seepage the channel's cells
// can take in a day (m3), that conductance times the channel's full depth, the stage above the
// river bottom.
struct RfUnitsChannelBed {
  std::vector<double> conductance;  // of each cell
  double largest_seepage = 0.0;
};
std::vector<RfUnitsChannelBed> rf_units_beds(const e2e::ProjectRun& run) {
  std::map<int, std::pair<double, double>> zones;  // conductivity, thickness
  std::vector<std::vector<double>> cells;          // cell, layer, bottom, channel, length, zone
  std::string part;
  for (const auto& line : test_support::lines_of(run.file("qlnk.chancells"))) {
    std::istringstream l(line);
    std::vector<std::string> w;
    for (std::string x; l >> x;) w.push_back(x);
    if (w.empty()) continue;
    if (w[0] == "zone" || w[0] == "cell") {
      part = w[0];
      continue;
    }
    char* end = nullptr;
    std::strtod(w[0].c_str(), &end);
    if (*end != '\0') {
      part.clear();
      continue;
    }
    if (part == "zone" && w.size() == 3) zones[std::stoi(w[0])] = {std::stod(w[1]), std::stod(w[2])};
    if (part == "cell" && w.size() == 6) {
      std::vector<double> c;
      for (const auto& x : w) c.push_back(std::stod(x));
      cells.push_back(c);
    }
  }
  const auto sections = e2e::table_rows(run.file("hyd-sed-lte.cha"), 2);  // name, order, width, depth ...
  std::vector<RfUnitsChannelBed> beds(sections.size());
  EXPECT_EQ(cells.size(), 6u);
  for (const auto& c : cells) {
    const auto ch = static_cast<std::size_t>(c[3]);
    if (ch < 1 || ch > beds.size() || !zones.count(static_cast<int>(c[5]))) {
      ADD_FAILURE() << "qlnk.chancells: a cell of no channel or zone";
      continue;
    }
    const auto [k, thick] = zones.at(static_cast<int>(c[5]));
    const double width = std::stod(sections[ch - 1][2]), depth = std::stod(sections[ch - 1][3]);
    const double cond = width * c[4] * k / thick;
    beds[ch - 1].conductance.push_back(cond);
    beds[ch - 1].largest_seepage += cond * depth;
  }
  return beds;
}

// The outlet's days on one channel step: how many carry more than 1 m3 of outflow (of the run and
// of 2023), how many carry none, and the days it releases nothing of more than 100 m3 of inflow,
// with the mean of the water it holds at their ends.
struct RfUnitsOutletDays {
  int flowing = 0, flowing_2023 = 0, dry = 0, kept = 0, days = 0;
  double kept_mean_held = 0.0;
};
RfUnitsOutletDays rf_units_outlet_days(const std::vector<RfDay>& run_days) {
  RfUnitsOutletDays o;
  o.days = static_cast<int>(run_days.size());
  double held = 0.0;
  for (const auto& d : run_days) {
    o.flowing += d.q > 1.0 ? 1 : 0;
    o.flowing_2023 += d.q > 1.0 && d.year == 2023 ? 1 : 0;
    o.dry += d.q > 0.0 ? 0 : 1;
    if (d.q <= 0.0 && d.inflow > 100.0) {
      ++o.kept;
      held += d.stor;
    }
  }
  if (o.kept > 0) o.kept_mean_held = held / o.kept;
  return o;
}

const char* const kRfUnitsReaches[] = {"cha_head", "cha_middle", "cha_lower"};

// How the reaches lose to their river cells over the run's days: none gains on any day, each loses
// on every day after one it ends holding water (the aquifer's day runs ahead of the channels' and
// takes from the water the reach holds), and what the cells take (m3 a day, the mean over the
// run's days and the most).
struct RfUnitsLosing {
  std::vector<int> losing;  // days
  std::string words;
  std::vector<double> mean_take, most_take;
};
RfUnitsLosing rf_units_losing(const e2e::DailyTable& t) {
  RfUnitsLosing r;
  std::size_t days = 0;
  for (const char* name : kRfUnitsReaches) {
    int n = 0;
    double sum = 0.0, most = 0.0;
    double held_before = 0.0;  // the water the reach held at the end of the day before
    const auto run_days = rf_run_days(t, name);
    days = run_days.size();
    for (const auto& d : run_days) {
      EXPECT_LE(d.gwsw, 0.0) << name << " gains from the aquifer on day " << d.jday << " of " << d.year;
      if (held_before > 0.0) {
        EXPECT_LT(d.gwsw, 0.0) << name << " holds water and loses none on day " << d.jday << " of " << d.year;
      }
      held_before = d.stor;
      n += d.gwsw < 0.0 ? 1 : 0;
      sum -= d.gwsw;
      most = std::max(most, -d.gwsw);
    }
    r.losing.push_back(n);
    r.mean_take.push_back(days > 0 ? sum / static_cast<double>(days) : 0.0);
    r.most_take.push_back(most);
  }
  r.words = rf_text("the reaches lose to their cells on %d (cha_head), %d and %d of the %zu days and gain on none",
                    r.losing[0], r.losing[1], r.losing[2], days);
  return r;
}

TEST(ReadmeFigures, CoupledUnits) {
  e2e::ProjectRun run("examples/coupled_units");
  e2e::print_channel_days(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string readme = rf_readme("coupled_units");
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  const auto lower = rf_days(t, "cha_lower");
  const auto lower_run = rf_run_days(t, "cha_lower");
  ASSERT_EQ(lower_run.size(), 731u);

  // How often the outlet flows, and why: the reaches lose to their cells on the days they hold
  // water, each keeping back the largest seepage its cells can take.
  const RfUnitsOutletDays od = rf_units_outlet_days(lower_run);
  rf_says(readme, "coupled_units",
          rf_text("on the daily channel step the outlet cha_lower carries more than 1 m3 of outflow on %d of the run's "
                  "%d days (%d of them in 2023) and nothing on %d;",
                  od.flowing, od.days, od.flowing_2023, od.dry));
  const RfUnitsLosing losing = rf_units_losing(t);
  rf_says(readme, "coupled_units", losing.words);
  const auto beds = rf_units_beds(run);
  ASSERT_EQ(beds.size(), 3u);
  for (const auto& b : beds) {
    ASSERT_EQ(b.conductance.size(), 2u);
    EXPECT_EQ(b.conductance[0], b.conductance[1]) << "the cells of a channel alike";
  }
  rf_says(readme, "coupled_units",
          rf_text("%.0f, %.0f and %.0f m2/d a cell) times the full depth: %.0f (cha_head), %.0f and %.0f (cha_lower) m3 a "
                  "day",
                  beds[0].conductance[0], beds[1].conductance[0], beds[2].conductance[0], beds[0].largest_seepage,
                  beds[1].largest_seepage, beds[2].largest_seepage));
  rf_says(readme, "coupled_units",
          rf_text("on the daily step they take %.0f, %.0f and %.0f m3 a day over the run (at most %.0f, %.0f and %.0f)",
                  losing.mean_take[0], losing.mean_take[1], losing.mean_take[2], losing.most_take[0],
                  losing.most_take[1], losing.most_take[2]));
  double drains = 0.0;
  for (const auto& d : lower_run) drains += d.drng;
  rf_says(readme, "coupled_units",
          rf_text("little more than the %.0f m3 a day of the field drains", drains / static_cast<double>(lower_run.size())));
  rf_says(readme, "coupled_units",
          rf_text("on %d days it releases nothing of more than 100 m3 of inflow, holding %.0f m3 on the mean of those days",
                  od.kept, od.kept_mean_held));

  // What the outlet carries, weighted by flow over the run's days.
  {
    const RfRunCarried c = rf_run_carried(lower_run);
    rf_says(readme, "coupled_units",
            rf_text("%.1f mg/L of dissolved oxygen (%.0f %% of saturation at its water temperature), %.2f mg/L of "
                    "nitrate-N and %.2f mg/L of total phosphorus",
                    c.oxygen, 100.0 * c.oxygen / c.saturation, c.nitrate, c.phosphorus));
  }
  const RfOutlet o = rf_outlet(lower_run);
  rf_says(readme, "coupled_units",
          rf_run_storm_words(lower_run) +
              rf_text(". Over the run %.0f %% of the outlet's phosphorus is bound to sediment (%.0f mg/L at %.0f mg/kg of P)",
                      o.run.bound_pct(), rf_sig(o.run.sediment_mg_l(), 3), rf_sig(o.run.sediment_p_mg_kg(), 3)));
  rf_says(readme, "coupled_units", rf_delivery_words(t));
  rf_says(readme, "coupled_units", rf_bankfull_words(run));
  rf_says(readme, "coupled_units", rf_rain_words(run));
  // The head channel's trickle over the days of the dry summer of 2023 (June to September, days
  // 152 to 273): what it receives and what evaporates over the day's water surface.
  double in_least = 1e30, in_most = 0.0, evap_least = 1e30, evap_most = 0.0, no3_least = 1e30, no3_most = 0.0;
  int summer = 0;
  for (const auto& d : rf_run_days(t, "cha_head")) {
    if (d.year != 2023 || d.jday < 152 || d.jday > 273) continue;
    ++summer;
    in_least = std::min(in_least, d.inflow);
    in_most = std::max(in_most, d.inflow);
    if (d.inflow > 0.0) {
      no3_least = std::min(no3_least, d.no3_in * 1000.0 / d.inflow);
      no3_most = std::max(no3_most, d.no3_in * 1000.0 / d.inflow);
    }
    evap_least = std::min(evap_least, d.evap);
    evap_most = std::max(evap_most, d.evap);
  }
  EXPECT_EQ(summer, 122);
  rf_says(readme, "coupled_units",
          rf_text("In the dry summer of 2023 (June to September) the head channel cha_head receives a trickle of %.0f "
                  "to %.0f m3 a day of the corn field's and the upland pasture's subsurface flow at %.0f to %.0f mg/L of "
                  "nitrate-N",
                  in_least, in_most, no3_least, no3_most));
  rf_says(readme, "coupled_units",
          rf_text("a trickle covers little more than the channel's 0.6 m bottom, so that %.1f to %.1f m3 a day "
                  "evaporate here",
                  evap_least, evap_most));
  // The channel-days of most total phosphorus among those of more than 1 m3 of outflow: the
  // outlet's and that of every channel.
  RfDay top;
  std::string top_name;
  for (const char* name : kRfUnitsReaches)
    for (const auto& d : rf_days(t, name))
      if (top_name.empty() || d.tp_mg_l() > top.tp_mg_l()) {
        top = d;
        top_name = name;
      }
  double outlet_most = 0.0;
  for (const auto& d : lower) outlet_most = std::max(outlet_most, d.tp_mg_l());
  rf_says(readme, "coupled_units",
          rf_text("The most that a channel-day of more than 1 m3 of outflow carries is %.1f (cha_lower) to %.1f mg/L of "
                  "total phosphorus (%s, day %d of %d",
                  outlet_most, top.tp_mg_l(), top_name.c_str(), top.jday, top.year));
  // The outlet's days with more than 1 m3 of outflow below 0.001 and 0.0001 mg/L, and the median
  // of those days of each year.
  {
    int n23 = 0, n24 = 0;
    for (const auto& d : lower) (d.year == 2023 ? n23 : n24) += 1;
    rf_says(readme, "coupled_units",
            rf_low_words(lower) + rf_text(" (%s on the median of its %d such days of 2023, %s on that of its %d of 2024)",
                                          rf_median_words(rf_median_tp(lower, 2023)).c_str(), n23,
                                          rf_median_words(rf_median_tp(lower, 2024)).c_str(), n24));
  }

  // The nitrate of the channels: the channel-day of most among those of more than 1 m3 of outflow,
  // and the head channel's and the outlet's weighted by flow over the run's days.
  RfDay richest;
  std::string richest_name;
  for (const char* name : kRfUnitsReaches)
    for (const auto& d : rf_days(t, name))
      if (richest_name.empty() || d.no3_mg_l() > richest.no3_mg_l()) {
        richest = d;
        richest_name = name;
      }
  rf_says(readme, "coupled_units",
          rf_text("at most %.0f mg/L of nitrate-N on a channel-day of more than 1 m3 of outflow (%s, day %d of %d); "
                  "weighted by flow the head channel carries %.2f mg/L over the run, and the outlet %.2f mg/L.",
                  richest.no3_mg_l(), richest_name.c_str(), richest.jday, richest.year,
                  rf_run_carried(rf_run_days(t, "cha_head")).nitrate, rf_run_carried(lower_run).nitrate));

  // The water table of the losing valley: the mean head of columns 2 to 13 of the aquifer's unit
  // and the linkage's groundwater below its start.
  const auto heads = rf_mean_heads(run.file("unit_heads.bin"), 2, 2, 13);
  ASSERT_EQ(heads.size(), 731u);
  // The low of the dry year 2023 (the wet year's late-winter low stands within a millimetre of it).
  const auto lowest = std::min_element(heads.begin(), heads.begin() + 365);
  const int lowest_day = static_cast<int>(lowest - heads.begin()) + 1;
  EXPECT_GE(lowest_day, 274) << "at the end of October 2023";
  EXPECT_LE(lowest_day, 304) << "at the end of October 2023";
  const e2e::DailyTable gw = e2e::daily_table(run.file("qlnk_out_qk_balance_dy"));
  double held = 0.0, least_held = 0.0;
  int least_day = 0;
  for (const auto& w : gw.rows) {
    held += gw.at(w, "gwchange");
    if (held < least_held && gw.at(w, "yr") == 2023) {
      least_held = held;
      least_day = static_cast<int>(gw.at(w, "jday")) + (gw.at(w, "yr") == 2024 ? 365 : 0);
    }
  }
  EXPECT_EQ(least_day, lowest_day) << "the linkage's groundwater is lowest on the day of the lowest heads";
  // The two years' change of the linkage's groundwater ("gwchange" of the yearly balance).
  {
    const e2e::DailyTable yr = e2e::daily_table(run.file("qlnk_out_qk_balance_yr"));
    double net = 0.0;
    for (const auto& w : yr.rows) net += yr.at(w, "gwchange");
    EXPECT_EQ(yr.rows.size(), 2u);
    rf_says(readme, "coupled_units",
            rf_text("the two years change the groundwater by %.0f mm over the two years", std::round(net) + 0.0));
  }
  rf_says(readme, "coupled_units",
          rf_text("falls %.2f m from the start to its low of 2023, at the end of October 2023 (the linkage's "
                  "groundwater %.0f mm below its start), and is back within %.2f m at the end of 2024",
                  heads.front() - *lowest, -least_held, std::fabs(heads.back() - heads.front())));
}

// coupled_units on the sub-daily channel step (code 1 of "codes.bsn"): how often its outlet flows,
// the days it keeps its inflow, and what it carries over the run's days. That step releases more
// than a cubic metre from the outlet only on days its store holds the whole largest seepage of its
// cells (the water above its pools on the other days, less than the dry reach's cubic metre, flows).
TEST(ReadmeFigures, CoupledUnitsSubdailyStep) {
  e2e::ProjectRun run("examples/coupled_units");
  e2e::print_channel_days(run);
  e2e::use_subdaily_channel_step(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string readme = rf_readme("coupled_units");
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  const auto lower_run = rf_run_days(t, "cha_lower");
  ASSERT_EQ(lower_run.size(), 731u);
  const RfUnitsOutletDays od = rf_units_outlet_days(lower_run);
  rf_says(readme, "coupled_units",
          rf_text("on the sub-daily step (channel-routing code 1 in \"codes.bsn\") on %d (%d in 2023) and nothing on %d.",
                  od.flowing, od.flowing_2023, od.dry));
  rf_says(readme, "coupled_units",
          rf_text("(%d days and %.0f m3 on the sub-daily step, which releases more than a cubic metre from "
                  "cha_lower only on days its store holds the whole %.0f m3)",
                  od.kept, od.kept_mean_held, rf_units_beds(run)[2].largest_seepage));
  const double claim = rf_units_beds(run)[2].largest_seepage;
  for (const auto& d : lower_run) {
    if (d.q > 1.0) {
      EXPECT_GE(d.stor, claim - 0.5) << "cha_lower flows on day " << d.jday << " of " << d.year;
    }
  }
  {
    const RfUnitsLosing losing = rf_units_losing(t);
    rf_says(readme, "coupled_units",
            rf_text("and gain on none (%d, %d and %d on the sub-daily step;", losing.losing[0], losing.losing[1],
                    losing.losing[2]));
  }
  const auto delivered = rf_delivery(t);
  EXPECT_GE(rf_run_carried(lower_run).phosphorus, 0.05);
  EXPECT_LE(rf_run_carried(lower_run).phosphorus, 0.5);
  rf_says(readme, "coupled_units",
          rf_text("On the sub-daily channel step (channel-routing code 1 in \"codes.bsn\") the outlet carries %.2f "
                  "mg/L of total phosphorus weighted by flow over the run: that step deposits no sediment on the flood "
                  "plain, but the routed water settles what it carries above its washload on its way along each reach, "
                  "so the reaches deliver %.2f, %.2f and %.2f of the sediment they receive and ",
                  rf_run_carried(lower_run).phosphorus, delivered.at("cha_head"), delivered.at("cha_middle"),
                  delivered.at("cha_lower")) +
              rf_run_storm_words(lower_run) + ".");
}

// A gwflow solute table's rows: the lines after its heading line (whose first word is "year") whose
// first word is a year, by heading.
std::vector<std::map<std::string, double>> rf_gwflow_rows(const std::string& text) {
  std::vector<std::map<std::string, double>> rows;
  std::vector<std::string> heads;
  for (const auto& line : test_support::lines_of(text)) {
    std::istringstream l(line);
    std::vector<std::string> w;
    for (std::string x; l >> x;) w.push_back(x);
    if (w.empty()) continue;
    if (heads.empty()) {
      if (w[0] == "year") heads = w;
      continue;
    }
    if (w.size() < heads.size() || w[0].size() != 4) continue;
    std::map<std::string, double> r;
    for (std::size_t k = 0; k < heads.size(); ++k) r[heads[k]] = e2e::table_number(w[k]);
    rows.push_back(r);
  }
  EXPECT_FALSE(rows.empty()) << "no year rows";
  return rows;
}

TEST(ReadmeFigures, Gwflow) {
  e2e::ProjectRun run("examples/gwflow");
  e2e::print_channel_days(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string readme = rf_readme("gwflow");
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  const auto lower = rf_days(t, "cha_lower");
  // The median day of each year: its soluble P and its nitrate-N.
  double p_lo = 1e30, p_hi = 0.0, n_lo = 1e30, n_hi = 0.0, p_last = 0.0;
  for (int year = 2015; year <= 2020; ++year) {
    std::vector<double> p, n;
    for (const auto& d : lower)
      if (d.year == year) {
        p.push_back(d.solp * 1000.0 / d.q);
        n.push_back(d.no3_mg_l());
      }
    ASSERT_FALSE(p.empty()) << year;
    std::sort(p.begin(), p.end());
    std::sort(n.begin(), n.end());
    const double mp = (p[(p.size() - 1) / 2] + p[p.size() / 2]) / 2.0;
    const double mn = (n[(n.size() - 1) / 2] + n[n.size() / 2]) / 2.0;
    if (year > 2016) {
      EXPECT_GE(std::round(mp * 1000.0), std::round(p_last * 1000.0)) << year << ": rising at its rounding";
    }
    p_last = mp;
    p_lo = std::min(p_lo, mp);
    p_hi = std::max(p_hi, mp);
    n_lo = std::min(n_lo, mn);
    n_hi = std::max(n_hi, mn);
  }
  rf_says(readme, "gwflow",
          rf_text("the outlet carries %.3f to %.3f mg/L of soluble P (the median day of each year, rising from 2016 to "
                  "2020) and %.1f to %.1f mg/L of nitrate-N",
                  p_lo, p_hi, n_lo, n_hi));
  // The upper channel loses water to the grid: between storms what the storm water left.
  const auto upper = rf_days(t, "cha_upper");
  int losing = 0, days = 0;
  bool first = true;
  for (const auto& w : t.rows) {
    if (w[t.col("name")] != "cha_upper") continue;
    if (first) {
      first = false;
      continue;
    }
    ++days;
    losing += t.at(w, "gwsw") < 0.0 ? 1 : 0;
    EXPECT_LE(t.at(w, "gwsw"), 0.0) << "cha_upper gains on day " << w[0] << " " << w[3];
    EXPECT_LE(t.at(w, "gwsw_p"), 0.0) << "the grid brings cha_upper phosphorus on day " << w[0] << " " << w[3];
  }
  const int low = rf_count(upper, [](const RfDay& d) { return d.tp_mg_l() < 1.0e-4; });
  rf_says(readme, "gwflow",
          rf_text("The upper channel cha_upper loses water to the grid (\"gwsw\" of \"channel_vk_day.txt\" negative) on "
                  "%d of the %d days after the first and gains on none, so the grid brings it no phosphorus: its total "
                  "phosphorus is below 0.0001 mg/L on %d of its %zu days with more than 1 m3 of outflow (%.0f %%), "
                  "between storms what the storm water left in its reach",
                  losing, days, low, upper.size(),
                  100.0 * low / static_cast<double>(upper.size())));
  // From the run's first day: before the storms have left fines on the bed, its own clay gives the
  // water its washload, with the phosphorus of its soil.
  EXPECT_EQ(low, 0) << "cha_upper below 0.0001 mg/L";
  rf_says(readme, "gwflow", "the washload of the bed's own clay with the phosphorus of its soil");

  // Over the six years: the sediment each channel receives and delivers (t, every day after the
  // first), and its banks' and beds' erosion and its deposit ("channel_vkmorph_day.txt", t).
  std::map<std::string, std::map<std::string, double>> sums;
  {
    std::map<std::string, bool> seen;
    for (const auto& w : t.rows) {
      const std::string& name = w[t.col("name")];
      if (!seen[name]) {
        seen[name] = true;
        continue;
      }
      sums[name]["in"] += t.at(w, "sed_in");
      sums[name]["out"] += t.at(w, "sed_out");
    }
    const e2e::DailyTable m = e2e::daily_table(run.file("channel_vkmorph_day.txt"));
    seen.clear();
    for (const auto& w : m.rows) {
      const std::string& name = w[m.col("name")];
      if (!seen[name]) {
        seen[name] = true;
        continue;
      }
      for (const char* c : {"deg_bank", "deg_btm", "dep"}) sums[name][c] += m.at(w, c);  // the first: t
    }
  }
  {
    const RfBankfull b = rf_bankfull(run);
    ASSERT_EQ(b.above.size(), 2u);
    rf_says(readme, "gwflow",
            rf_text("here %s on %d and %s on %d of the %d days.", b.above[0].first.c_str(), b.above[0].second,
                    b.above[1].first.c_str(), b.above[1].second, b.days));
    // The beds' depth from the first day to the last, and the bankfull flow of the last day.
    const e2e::DailyTable m = e2e::daily_table(run.file("channel_vkmorph_day.txt"));
    std::map<std::string, std::vector<double>> depth;
    std::map<std::string, double> bankfull;
    for (const auto& w : m.rows) {
      depth[w[m.col("name")]].push_back(m.at(w, "depth"));
      bankfull[w[m.col("name")]] = m.at(w, "velav_bf");
    }
    const auto& du = depth["cha_upper"];
    const auto& dl = depth["cha_lower"];
    for (const auto* d : {&du, &dl}) {
      ASSERT_FALSE(d->empty());
      EXPECT_EQ(*std::min_element(d->begin(), d->end()), d->front()) << "the beds only deepen";
      EXPECT_EQ(*std::max_element(d->begin(), d->end()), d->back()) << "the beds only deepen";
    }
    rf_says(readme, "gwflow",
            rf_text("the beds now deepen by %.2f and %.2f m in the six years (\"depth\" of \"channel_vkmorph_day.txt\", "
                    "%.1f to %.2f m and %.1f to %.2f m) and the bankfull flow ends at %.1f and %.1f m3/s",
                    du.back() - du.front(), dl.back() - dl.front(), du.front(), du.back(), dl.front(), dl.back(),
                    bankfull["cha_upper"], bankfull["cha_lower"]));
  }
  // The grid's solutes: what the percolation brings each year (kg, and kg/ha over the basin), the
  // mass at the start and the end; the mass grows every year.
  {
    const double ha = 1188.24;
    double p_lo = 1e30, p_hi = 0.0, n_lo = 1e30, n_hi = 0.0;
    for (const auto& r : rf_gwflow_rows(run.file("gwflow_balance_yr_p"))) {
      p_lo = std::min(p_lo, r.at("rech"));
      p_hi = std::max(p_hi, r.at("rech"));
      EXPECT_GT(r.at("delm"), 0.0) << r.at("year") << ": the P the grid keeps";
    }
    for (const auto& r : rf_gwflow_rows(run.file("gwflow_balance_yr_no3"))) {
      n_lo = std::min(n_lo, r.at("rech"));
      n_hi = std::max(n_hi, r.at("rech"));
      EXPECT_GT(r.at("delm"), 0.0) << r.at("year") << ": the nitrate the grid keeps";
    }
    const auto pd = rf_gwflow_rows(run.file("gwflow_balance_day_p"));
    const auto nd = rf_gwflow_rows(run.file("gwflow_balance_day_no3"));
    auto ten = [](double kg) { return 10.0 * std::round(kg / 10.0); };
    rf_says(readme, "gwflow",
            rf_text("The HRUs' percolation brings %.0f to %.0f kg of P a year (%.1f to %.1f kg/ha) and %.0f to %.0f t of "
                    "nitrate-N, more than the channels and the sediments take, so the aquifer holds %.0f kg of P at the "
                    "start and %.0f kg at the end, and %.0f and %.0f t of nitrate-N",
                    ten(p_lo), ten(p_hi), p_lo / ha, p_hi / ha, n_lo / 1000.0, n_hi / 1000.0, ten(pd.front().at("mbef")),
                    ten(pd.back().at("maft")), nd.front().at("mbef") / 1000.0, nd.back().at("maft") / 1000.0));
  }
  auto& up = sums["cha_upper"];
  auto& lo = sums["cha_lower"];
  rf_says(readme, "gwflow",
          rf_text("cha_upper %.0f of %.0f t (%.2f) and cha_lower %.0f of %.0f t (%.2f): the banks of both channels erode "
                  "more (\"deg_bank\" of \"channel_vkmorph_day.txt\", %.0f and %.0f t; the beds %.0f and %.0f t) than the "
                  "flood plains and the water the reaches keep from one day to the next settle (\"dep\", %.0f and %.0f t, "
                  "net of the washload that water takes up again).",
                  rf_sig(up["out"], 3), rf_sig(up["in"], 3), up["out"] / up["in"], rf_sig(lo["out"], 3),
                  rf_sig(lo["in"], 3), lo["out"] / lo["in"], rf_sig(up["deg_bank"], 3), rf_sig(lo["deg_bank"], 3),
                  rf_sig(up["deg_btm"], 2), rf_sig(lo["deg_btm"], 2), rf_sig(up["dep"], 2), rf_sig(lo["dep"], 2)));
}

TEST(ReadmeFigures, Watershed) {
  e2e::ProjectRun run("examples/watershed");
  // Its "print.prt" prints the channels daily; the HRUs' salt and constituents daily as well, for
  // the soil water's salt and boron that the outputs guide gives.
  run.replace("print.prt", "hru_salt              n        n", "hru_salt              y        n");
  run.replace("print.prt", "hru_cs                n        n", "hru_cs                y        n");
  ASSERT_EQ(run.run(), 0) << run.console();
  {
    const RfSoilWaterSalt salt = rf_soil_water_salt(run);
    rf_guide_says(rf_text("and %.0f mg/L in watershed when most of a profile is dry", rf_sig(salt.most, 2)));
    rf_guide_says(rf_text("(watershed's daily table reaches %.0f mg/L of boron", rf_sig(salt.most_boron, 2)));
  }
  const std::string readme = rf_readme("watershed");
  const auto lower = rf_days(e2e::daily_table(run.file("channel_vk_day.txt")), "cha_lower");
  double least = 1.0e30, most = 0.0;
  for (int year = 2019; year <= 2022; ++year) {
    const double m = rf_median_tp(lower, year);
    least = std::min(least, m);
    most = std::max(most, m);
  }
  rf_says(readme, "watershed",
          rf_text("between storms the outlet carries %.2f to %.2f mg/L of total phosphorus (the median day of each year)",
                  least, most));
  std::map<std::string, int> above;
  const RfBankfull b = rf_bankfull(run);
  for (const auto& [name, k] : b.above) above[name] = k;
  EXPECT_EQ(above.size(), 5u);
  EXPECT_EQ(above["cha_middle"] + above["cha_lower"], 0) << "the middle and lower reaches above bankfull";
  rf_says(readme, "watershed",
          rf_text("here the north reach on %d, the east on %d and the south on %d of the %d printed days, the middle and "
                  "lower reaches on none.",
                  above["cha_north"], above["cha_east"], above["cha_south"], b.days));
}

}  // namespace

namespace {

// The table that holds each README's figures of the outlet cha_lower in the example's default run
// (its "print.prt" and "object.prt" as they stand), and the words by which the README names it.
struct RfOutletTable {
  const char* example;
  const char* table;
  const char* words;
};

constexpr const char* kRfTotWords =
    "In the default run (\"print.prt\" and \"object.prt\" as they stand) the outlet's figures come from "
    "\"cha_lower_tot.txt\", which \"object.prt\" asks for: the daily outflow of cha_lower";

const RfOutletTable kRfOutletTables[] = {
    {"basic", "cha_lower_tot.txt", kRfTotWords},
    {"coupled", "cha_lower_tot.txt", kRfTotWords},
    {"coupled_streams", "cha_lower_tot.txt", kRfTotWords},
    {"coupled_units", "cha_lower_tot.txt", kRfTotWords},
    {"soft_cal", "cha_lower_tot.txt", kRfTotWords},
    {"gwflow", "channel_vk_day.txt",
     "In the default run these figures come from \"channel_vk_day.txt\": \"print.prt\" turns the daily "
     "\"channel_vk\" switch on"},
    {"watershed", "channel_vk_day.txt", "weighted by flow over the run (from \"channel_vk_day.txt\"),"},
};

// What an object's daily outflow file ("<object>_tot.txt": the hydrograph of each day, the water
// temperature last) carries over its first run, weighted by flow, as e2e::channel_carried takes
// it from the channel table: every day after the first with more than 1 m3 of outflow. The
// first run ends where the dates stop rising (a calibration's re-runs follow it).
e2e::ChannelCarried rf_tot_carried(const std::string& text) {
  const e2e::DailyTable t = e2e::daily_table(text);
  e2e::ChannelCarried c;
  double dox = 0.0, sat = 0.0, no3 = 0.0, tp = 0.0;  // kg
  long last = -1;
  bool first = true;
  for (const auto& w : t.rows) {
    const long date = 1000L * static_cast<long>(t.at(w, "yr")) + static_cast<long>(t.at(w, "jday"));
    if (date <= last) break;
    last = date;
    if (first) {
      first = false;
      continue;
    }
    const double q = t.at(w, "flo");
    if (q <= 1.0) continue;
    c.flow_m3 += q;
    dox += t.at(w, "dox");
    sat += e2e::oxygen_saturation(e2e::table_number(w.back())) * q / 1000.0;
    no3 += t.at(w, "no3");
    tp += t.at(w, "sedp") + t.at(w, "solp");
  }
  if (c.flow_m3 > 0.0) {
    c.oxygen_mg_l = dox * 1000.0 / c.flow_m3;
    c.saturation_mg_l = sat * 1000.0 / c.flow_m3;
    c.nitrate_mg_l = no3 * 1000.0 / c.flow_m3;
    c.phosphorus_mg_l = tp * 1000.0 / c.flow_m3;
  }
  return c;
}

// The README's figure agrees with the value to its last printed digit.
void rf_agrees(const std::string& figure, double value, const char* what) {
  const std::size_t dot = figure.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(figure.size() - dot - 1);
  EXPECT_NEAR(value, std::atof(figure.c_str()), 0.5 * std::pow(10.0, -decimals) + 1.0e-9)
      << what << ": the README gives " << figure;
}

class ReadmeOutletTable : public ::testing::TestWithParam<RfOutletTable> {};

TEST_P(ReadmeOutletTable, TheDefaultRunWritesTheTableThatHoldsTheOutletFigures) {
  const RfOutletTable& c = GetParam();
  const std::string readme = rf_readme(c.example);
  EXPECT_NE(readme.find(c.words), std::string::npos)
      << "examples/" << c.example << "/README.md does not say: " << c.words;
  e2e::ProjectRun run(std::string("examples/") + c.example);
  ASSERT_EQ(run.run(), 0) << run.console();
  ASSERT_TRUE(run.has_file(c.table)) << c.table;
  const std::string text = run.file(c.table);
  const bool channel_table = std::string(c.table) == "channel_vk_day.txt";
  const e2e::ChannelCarried got =
      channel_table ? e2e::channel_carried(e2e::daily_table(text), "cha_lower") : rf_tot_carried(text);
  ASSERT_GT(got.flow_m3, 0.0) << c.table << " holds no day of cha_lower";
  std::smatch m;
  const std::regex figures(
      "([0-9.]+) mg/L of dissolved oxygen \\(([0-9]+) % of saturation at its water temperature\\), ([0-9.]+) "
      "mg/L of nitrate-N and ([0-9.]+) mg/L of total phosphorus");
  ASSERT_TRUE(std::regex_search(readme, m, figures)) << "examples/" << c.example << "/README.md: no outlet figures";
  rf_agrees(m[1], got.oxygen_mg_l, "dissolved oxygen");
  rf_agrees(m[2], 100.0 * got.oxygen_mg_l / got.saturation_mg_l, "percent of saturation");
  rf_agrees(m[3], got.nitrate_mg_l, "nitrate-N");
  rf_agrees(m[4], got.phosphorus_mg_l, "total phosphorus");
}

INSTANTIATE_TEST_SUITE_P(Examples, ReadmeOutletTable, ::testing::ValuesIn(kRfOutletTables),
                         [](const ::testing::TestParamInfo<RfOutletTable>& i) { return std::string(i.param.example); });

}  // namespace
