// The figures the example READMEs give about their runs' channels, held at the README's rounding:
// each test runs its example once, works each figure out of the run's tables the way the README
// describes it, formats the README's words with it at the README's rounding and requires the
// README (its whitespace folded) to say them, so that a change that moves a figure fails until
// the text follows.
//
// The days of a channel are those after its first (the run's figures start from the end of the
// first day) with more than 1 m3 of outflow; a day's concentration is its load over its outflow.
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

// One day of a channel: outflow (m3) and what it carries (kg, sediment t), with its inflow and
// evaporation (m3).
struct RfDay {
  int year = 0, jday = 0;
  double q = 0.0, sedp = 0.0, solp = 0.0, sed_t = 0.0, no3 = 0.0, inflow = 0.0, evap = 0.0;
  double tp_mg_l() const { return (sedp + solp) * 1000.0 / q; }
  double no3_mg_l() const { return no3 * 1000.0 / q; }
};

// A channel's days after its first; with `any_flow` false only those of more than 1 m3 of outflow.
std::vector<RfDay> rf_days(const e2e::DailyTable& t, const std::string& channel, bool any_flow = false) {
  std::vector<RfDay> days;
  bool first = true;
  for (const auto& w : t.rows) {
    if (w[t.col("name")] != channel) continue;
    if (first) {
      first = false;
      continue;
    }
    RfDay d;
    d.year = static_cast<int>(t.at(w, "yr"));
    d.jday = static_cast<int>(t.at(w, "jday"));
    d.q = 86400.0 * t.at(w, "flo_out");
    if (d.q <= (any_flow ? 0.0 : 1.0)) continue;
    d.sedp = t.at(w, "sedp_out");
    d.solp = t.at(w, "solp_out");
    d.sed_t = t.at(w, "sed_out");
    d.no3 = t.at(w, "no3_out");
    d.inflow = 86400.0 * t.at(w, "flo_in");
    d.evap = t.at(w, "evap");
    days.push_back(d);
  }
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

// The days of most outflow that make up `fraction` of the days (the count rounded up).
std::vector<RfDay> rf_top_days(std::vector<RfDay> days, double fraction) {
  std::sort(days.begin(), days.end(), [](const RfDay& a, const RfDay& b) { return a.q > b.q; });
  days.resize(static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(days.size()))));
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

// A figure given to two significant digits or three, as the READMEs give sediment (360, 1270).
double rf_sig(double x, int digits) {
  if (x == 0.0) return 0.0;
  const double scale = std::pow(10.0, digits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(x)))));
  return std::round(x * scale) / scale;
}

// The sentences of the storm days, the sediment and its phosphorus that the READMEs give alike:
// the share of the outlet's water on the 5 % of days of most flow, and what the run carries.
struct RfOutlet {
  RfLoad run, top;
  double top_share_pct;
};
RfOutlet rf_outlet(const std::vector<RfDay>& days) {
  RfOutlet o;
  o.run = rf_load(days);
  o.top = rf_load(rf_top_days(days, 0.05));
  o.top_share_pct = 100.0 * o.top.q / o.run.q;
  return o;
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
          rf_text("%.0f %% of the outlet's water leaves on the 5 %% of days with the most flow, at %.1f mg/L of total "
                  "phosphorus, and over the run the outlet carries %.0f mg/L of sediment at %.0f mg/kg of P (the head "
                  "reach cha_head %.0f mg/L), so that %.0f %% of its phosphorus is bound",
                  o.top_share_pct, o.top.tp_mg_l(), rf_sig(o.run.sediment_mg_l(), 2),
                  rf_sig(o.run.sediment_p_mg_kg(), 3), rf_sig(rf_load(rf_days(t, "cha_head")).sediment_mg_l(), 3),
                  o.run.bound_pct()));
  rf_says(readme, "basic", rf_text("on the median day the outlet carries %.2f mg/L of total phosphorus",
                                   rf_median_tp(lower)));

  // The spells without baseflow: the aquifer's printed "flo" is 0.
  const e2e::DailyTable aq = e2e::daily_table(run.file("aquifer_day.txt"));
  std::map<int, bool> no_baseflow;
  for (const auto& w : aq.rows)
    if (aq.at(w, "flo") == 0.0) no_baseflow[1000 * static_cast<int>(aq.at(w, "yr")) + static_cast<int>(aq.at(w, "jday"))] = true;
  std::vector<std::pair<int, int>> spells;  // first and last day of each spell
  for (const auto& [day, x] : no_baseflow) {
    if (!spells.empty() && spells.back().second == day - 1) spells.back().second = day;
    else spells.push_back({day, day});
  }
  std::string said, singles;
  int single_count = 0;
  for (const auto& [a, b] : spells) {
    if (a == b) {
      singles += rf_text("%s%d", single_count++ ? " and " : "", a % 1000);
      continue;
    }
    said += rf_text("%sfrom day %d to day %d of %d (%d days)", said.empty() ? "" : ", ", a % 1000, b % 1000, a / 1000, b - a + 1);
  }
  rf_says(readme, "basic", "gives baseflow (\"flo_min\") " + said);
  if (single_count > 0) rf_says(readme, "basic", rf_text("and on day%s %s of %d", single_count > 1 ? "s" : "", singles.c_str(), spells.back().first / 1000));
  double least = 1.0e30, most = 0.0, least_tp = 1.0e30;
  for (const auto& d : lower) {
    least_tp = std::min(least_tp, d.tp_mg_l());
    if (!no_baseflow.count(1000 * d.year + d.jday)) continue;
    least = std::min(least, d.q);
    most = std::max(most, d.q);
  }
  rf_says(readme, "basic", rf_text("lateral flow, %.0f to %.0f m3 a day", rf_sig(least, 2), rf_sig(most, 2)));
  // The days below 0.0001 mg/L: one spell of one year.
  std::vector<const RfDay*> below;
  for (const auto& d : lower)
    if (d.tp_mg_l() < 1.0e-4) below.push_back(&d);
  ASSERT_FALSE(below.empty());
  EXPECT_EQ(below.back()->year, below.front()->year);
  EXPECT_EQ(below.back()->jday - below.front()->jday + 1, static_cast<int>(below.size())) << "one spell";
  rf_says(readme, "basic",
          rf_text("falls to %.5f mg/L, below 0.0001 mg/L on days %d to %d of %d", least_tp, below.front()->jday,
                  below.back()->jday, below.front()->year));
}

}  // namespace

namespace {

// The sentences of the outlet's storm days and sediment that the soft-calibration and coupled
// READMEs give alike.
std::string rf_storm_words(const RfOutlet& o) {
  return rf_text("%.0f %% of the outlet's water leaves on the 5 %% of days with the most flow, at %.1f mg/L of total "
                 "phosphorus, and over the run the outlet carries %.0f mg/L of sediment at %.0f mg/kg of P, %.0f %% of "
                 "its phosphorus bound to it",
                 o.top_share_pct, o.top.tp_mg_l(), rf_sig(o.run.sediment_mg_l(), 2),
                 rf_sig(o.run.sediment_p_mg_kg(), 3), o.run.bound_pct());
}

// The shares of days below 0.001 and 0.0001 mg/L of total phosphorus, as the READMEs say them.
std::string rf_low_words(const std::vector<RfDay>& days) {
  return rf_text("below 0.001 mg/L on %.0f %% of the days with more than 1 m3 of outflow and below 0.0001 mg/L on %.0f %%",
                 rf_pct_tp_below(days, 1.0e-3), rf_pct_tp_below(days, 1.0e-4));
}

TEST(ReadmeFigures, SoftCal) {
  e2e::ProjectRun run("examples/soft_cal");
  e2e::print_channel_days(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string readme = rf_readme("soft_cal");
  const auto lower = rf_days(e2e::daily_table(run.file("channel_vk_day.txt")), "cha_lower");
  const RfOutlet o = rf_outlet(lower);
  rf_says(readme, "soft_cal",
          rf_text("%.0f %% of the outlet's water leaves on the 5 %% of days with the most flow, storm runoff at %.1f mg/L "
                  "of total phosphorus, %.0f %% of it bound",
                  o.top_share_pct, o.top.tp_mg_l(), o.top.bound_pct()));
  rf_says(readme, "soft_cal", rf_low_words(lower) + rf_text(" (%.2f mg/L on the median day)", rf_median_tp(lower)));
}

TEST(ReadmeFigures, Coupled) {
  e2e::ProjectRun run("examples/coupled");
  e2e::print_channel_days(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string readme = rf_readme("coupled");
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  const auto lower = rf_days(t, "cha_lower");
  rf_says(readme, "coupled", rf_storm_words(rf_outlet(lower)));
  rf_says(readme, "coupled",
          rf_low_words(lower) + rf_text(" (%.2f mg/L on the median day of 2023, %.2f mg/L on that of the wet 2024",
                                        rf_median_tp(lower, 2023), rf_median_tp(lower, 2024)));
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
          rf_text("in the autumn storms of the wet 2024 up to %.0f g/L of sediment and %.0f mg/L of total phosphorus in "
                  "the head and middle channels",
                  sediment, tp));
}

TEST(ReadmeFigures, CoupledStreams) {
  e2e::ProjectRun run("examples/coupled_streams");
  e2e::print_channel_days(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string readme = rf_readme("coupled_streams");
  const auto lower = rf_days(e2e::daily_table(run.file("channel_vk_day.txt")), "cha_lower");
  rf_says(readme, "coupled_streams", rf_storm_words(rf_outlet(lower)));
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

TEST(ReadmeFigures, CoupledUnits) {
  e2e::ProjectRun run("examples/coupled_units");
  e2e::print_channel_days(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string readme = rf_readme("coupled_units");
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  const auto lower = rf_days(t, "cha_lower");
  const RfLoad all = rf_load(lower);
  const RfLoad october = rf_load(lower, [](const RfDay& d) { return d.year == 2024 && d.jday >= 275 && d.jday <= 305; });
  const RfLoad march = rf_load(lower, [](const RfDay& d) { return d.year == 2024 && d.jday >= 61 && d.jday <= 91; });
  // The sediment of the ten days after the storm of day 279 of 2024.
  double least = 1.0e30, most = 0.0;
  for (const auto& d : lower)
    if (d.year == 2024 && d.jday > 279 && d.jday <= 289) {
      least = std::min(least, d.sed_t * 1.0e3 / d.q);
      most = std::max(most, d.sed_t * 1.0e3 / d.q);
    }
  rf_says(readme, "coupled_units",
          rf_text("carries %.0f %% of the run's outflow at %.1f mg/L of total phosphorus, %.0f %% of the run's "
                  "phosphorus, %.0f %% of it bound to %.0f to %.0f g/L of sediment that the reaches carry over the ten "
                  "days after; the rains and thaw of March 2024 carry %.0f %% of the water at %.2f mg/L. Over the run "
                  "%.0f %% of the outlet's phosphorus is bound to sediment.",
                  100.0 * october.q / all.q, october.tp_mg_l(),
                  100.0 * (october.sedp + october.solp) / (all.sedp + all.solp), october.bound_pct(), least, most,
                  100.0 * march.q / all.q, march.tp_mg_l(), all.bound_pct()));
  // The channel-day of most total phosphorus.
  RfDay top;
  std::string top_name;
  for (const char* name : {"cha_head", "cha_middle", "cha_lower"})
    for (const auto& d : rf_days(t, name))
      if (top_name.empty() || d.tp_mg_l() > top.tp_mg_l()) {
        top = d;
        top_name = name;
      }
  rf_says(readme, "coupled_units",
          rf_text("mg/L of total phosphorus (%s, day %d of %d, on %.1f g/L of sediment)", top_name.c_str(), top.jday,
                  top.year, top.sed_t * 1.0e3 / top.q));
  rf_says(readme, "coupled_units",
          rf_low_words(lower) + rf_text(" (%.3f mg/L on the median day of 2023, %.2f mg/L on that of 2024)",
                                        rf_median_tp(lower, 2023), rf_median_tp(lower, 2024)));
  // A losing valley: no channel gains from the aquifer on any day.
  for (const auto& w : t.rows) EXPECT_LE(t.at(w, "gwsw"), 0.0) << w[t.col("name")] << " day " << w[0];

  // The head channel's summer trickle: its days of more than 1 m3 of outflow at 60 mg/L of
  // nitrate-N or more.
  const auto head = rf_days(t, "cha_head");
  const RfLoad head_all = rf_load(head);
  std::vector<RfDay> rich;
  for (const auto& d : head)
    if (d.no3_mg_l() >= 60.0) rich.push_back(d);
  ASSERT_FALSE(rich.empty());
  RfLoad in_rich;
  double in_lo = 1e30, in_hi = 0, nin_lo = 1e30, nin_hi = 0, ev_lo = 1e30, ev_hi = 0, sh_lo = 1e30, sh_hi = 0;
  double q_lo = 1e30, q_hi = 0, c_lo = 1e30;
  RfDay richest = rich.front();
  for (const auto& d : rich) {
    EXPECT_EQ(d.year, 2023);
    EXPECT_GE(d.jday, 152) << "from June";
    EXPECT_LE(d.jday, 212) << "to July";
    in_lo = std::min(in_lo, d.inflow);
    in_hi = std::max(in_hi, d.inflow);
    ev_lo = std::min(ev_lo, d.evap);
    ev_hi = std::max(ev_hi, d.evap);
    sh_lo = std::min(sh_lo, 100.0 * d.evap / d.inflow);
    sh_hi = std::max(sh_hi, 100.0 * d.evap / d.inflow);
    q_lo = std::min(q_lo, d.q);
    q_hi = std::max(q_hi, d.q);
    c_lo = std::min(c_lo, d.no3_mg_l());
    if (d.no3_mg_l() > richest.no3_mg_l()) richest = d;
  }
  for (const auto& w : t.rows) {
    if (w[t.col("name")] != "cha_head" || t.at(w, "yr") != 2023) continue;
    const int day = static_cast<int>(t.at(w, "jday"));
    for (const auto& d : rich)
      if (d.jday == day) {
        const double q_in = 86400.0 * t.at(w, "flo_in");
        nin_lo = std::min(nin_lo, t.at(w, "no3_in") * 1000.0 / q_in);
        nin_hi = std::max(nin_hi, t.at(w, "no3_in") * 1000.0 / q_in);
      }
  }
  in_rich = rf_load(rich);
  int above_head = 0, above = 0, above_any = 0;
  for (const char* name : {"cha_head", "cha_middle"}) {
    const int n = rf_count(rf_days(t, name), [](const RfDay& d) { return d.no3_mg_l() > 100.0; });
    above += n;
    if (std::string(name) == "cha_head") above_head = n;
    above_any += rf_count(rf_days(t, name, true), [](const RfDay& d) { return d.no3_mg_l() > 100.0; });
  }
  EXPECT_EQ(above - above_head, 1) << "the middle channel's days above 100 mg/L";
  double outlet_most = 0.0;
  for (const auto& d : lower) outlet_most = std::max(outlet_most, d.no3_mg_l());
  rf_says(readme, "coupled_units",
          rf_text("on %zu days from early June to mid-July (those of more than 1 m3 of outflow at 60 mg/L or more) the "
                  "head channel receives %.0f to %.0f m3 a day at %.0f to %.0f mg/L of nitrate-N, evaporates %.0f to "
                  "%.0f m3 of it (%.0f to %.0f %%) and passes on %.0f to %.0f m3 a day at %.0f to %.0f mg/L (the most "
                  "on day %d, in %.2f m3), above 100 mg/L on %d of them; with the middle channel's one, %d channel-days "
                  "of more than 1 m3 of outflow lie above 100 mg/L (%d of any outflow).",
                  rich.size(), in_lo, in_hi, nin_lo, nin_hi, ev_lo, ev_hi, sh_lo, sh_hi, q_lo, q_hi, c_lo,
                  richest.no3_mg_l(), richest.jday, richest.q, above_head, above, above_any));
  rf_says(readme, "coupled_units",
          rf_text("These days hold %.2f %% of the head channel's water and %.0f %% of its nitrate: weighted by flow it "
                  "carries %.2f mg/L of nitrate-N over the run, and the outlet %.2f mg/L, never more than %.0f mg/L on a "
                  "day.",
                  100.0 * in_rich.q / head_all.q, 100.0 * in_rich.no3 / head_all.no3, head_all.no3_mg_l(),
                  all.no3_mg_l(), std::ceil(outlet_most)));

  // The water table of the losing valley: the mean head of columns 2 to 13 of the aquifer's unit
  // and the linkage's groundwater below its start.
  const auto heads = rf_mean_heads(run.file("unit_heads.bin"), 2, 2, 13);
  ASSERT_EQ(heads.size(), 731u);
  const auto lowest = std::min_element(heads.begin(), heads.end());
  const int lowest_day = static_cast<int>(lowest - heads.begin()) + 1;
  EXPECT_GE(lowest_day, 274) << "at the end of October 2023";
  EXPECT_LE(lowest_day, 304) << "at the end of October 2023";
  const e2e::DailyTable gw = e2e::daily_table(run.file("qlnk_out_qk_balance_dy"));
  double held = 0.0, least_held = 0.0;
  int least_day = 0;
  for (const auto& w : gw.rows) {
    held += gw.at(w, "gwchange");
    if (held < least_held) {
      least_held = held;
      least_day = static_cast<int>(gw.at(w, "jday")) + (gw.at(w, "yr") == 2024 ? 365 : 0);
    }
  }
  EXPECT_EQ(least_day, lowest_day) << "the linkage's groundwater is lowest on the day of the lowest heads";
  rf_says(readme, "coupled_units",
          rf_text("falls %.2f m from the start to its lowest, at the end of October 2023 (the linkage's groundwater %.0f "
                  "mm below its start), and is back within %.2f m at the end of 2024",
                  heads.front() - *lowest, -least_held, std::fabs(heads.back() - heads.front())));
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
    EXPECT_GE(std::round(mp * 1000.0), std::round(p_last * 1000.0)) << year << ": rising at its rounding";
    p_last = mp;
    p_lo = std::min(p_lo, mp);
    p_hi = std::max(p_hi, mp);
    n_lo = std::min(n_lo, mn);
    n_hi = std::max(n_hi, mn);
  }
  rf_says(readme, "gwflow",
          rf_text("the outlet carries %.3f to %.3f mg/L of soluble P (the median day of each year, rising from 2015 to "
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
  }
  const int low = rf_count(upper, [](const RfDay& d) { return d.tp_mg_l() < 1.0e-4; });
  rf_says(readme, "gwflow",
          rf_text("The upper channel cha_upper loses water to the grid (\"gwsw\" of \"channel_vk_day.txt\" negative) on "
                  "%d of the %d days after the first and gains on none, so the grid brings it no phosphorus: its total "
                  "phosphorus is below 0.0001 mg/L on %d of its %zu days with more than 1 m3 of outflow (%.0f %%), "
                  "between storms what the storm water left in its reach.",
                  losing, days, low, upper.size(),
                  100.0 * low / static_cast<double>(upper.size())));
}

}  // namespace
