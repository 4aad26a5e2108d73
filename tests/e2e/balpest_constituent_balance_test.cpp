// Whole runs of the basic example: day by day and HRU by HRU, the pesticides, the salt ions and
// the other constituents of the HRUs close: the change of what the foliage, the plants and the
// soil hold equals what came in less what went out and what the named processes took or made.
//
// Every term is read from the daily HRU tables, which print four decimals of a mantissa
// ("0.1787E+01"). A day's residual is allowed the sum of half a unit of the last printed digit of
// every value that enters it (both days' stores and the day's terms), plus one part in a million
// of the stores for the single-precision sums behind them; nothing larger is allowed.
//
// What the balances leave out, and the checks therefore leave out too:
// - Pesticide left with the harvested yield has no column in the pesticide balance: on a harvest
//   day the stores drop by the yield's share of the pesticide in and on the plants, with no term
//   to show it. The check asks that such a drop happens only on harvest days, only downward, and
//   never exceeds what the plants held the day before.
// - The sorbed pesticide carried off with the day's sediment is taken from the top layer after the
//   day's soil store is summed, so the printed soil store still holds it; it is subtracted from
//   the store of its day.
// - The application efficiency of a spray: what misses the field is not booked; the applied terms
//   are what reached the foliage and the soil.
// - Mineral dissolution and precipitation move mass between the salt minerals and the dissolved
//   ions, and the salt balance books only their sum over all ions ("dssl_total"). The salt ions
//   therefore close summed over the ions, not one by one.
// - The other constituents' reactions book the change they make ("rctn", a gain to the soil water)
//   and sorption books what went onto the soil ("sorb"); the sorbed store is not part of "sl".
// The store before the first day is not printed: the checks start with the second day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "e2e/run_support.h"
#include "support/test_folder.h"

namespace {

constexpr const char* kBasic = "examples/basic";

// Half a unit of the last printed digit of a value printed as "0.dddd E+xx".
double bp_half_unit(const std::string& s) {
  const auto dot = s.find('.'), e = s.find_first_of("Ee");
  if (dot == std::string::npos || e == std::string::npos || e < dot) return 0.0;
  // A zero prints as zero: any other value, however small, prints its own exponent.
  if (s.find_first_not_of("+-0.", 0) >= e) return 0.0;
  const int decimals = static_cast<int>(e - dot - 1);
  return 0.5 * std::pow(10.0, std::atoi(s.c_str() + e + 1) - decimals);
}

// A sum of printed values with the rounding it may carry.
struct BpSum {
  double value = 0.0;
  double rounding = 0.0;
  void add(const std::string& s, double sign = 1.0) {
    value += sign * e2e::table_number(s);
    rounding += bp_half_unit(s);
  }
};

// The day's store less its day's flows, and the rounding of both.
struct BpDay {
  double store = 0.0, store_rounding = 0.0;
  double net = 0.0, net_rounding = 0.0;  // what came in less what went out during the day
};

// Residual of a day against the day before: change of store less the net of the day.
struct BpResidual {
  double value, allowed;
};
BpResidual bp_residual(const BpDay& before, const BpDay& day) {
  const double r = day.store - before.store - day.net;
  const double allowed = day.store_rounding + before.store_rounding + day.net_rounding +
                         1.0e-6 * (std::abs(day.store) + std::abs(before.store));
  return {r, allowed};
}

// The residuals of one object's days added up: the stores between the first and the last day
// cancel, so that only their rounding at the ends of the run remains, with that of every day's
// terms. A slow leak too small to show against one day's printed stores shows here.
struct BpRunning {
  // The single-precision arithmetic's share of a day, relative to the stores: a few roundings of
  // one part in 1.7e7 for the pesticides and other constituents; for the salt ions, whose
  // chemistry rebuilds pools of tens of thousands of kg/ha from concentrations every day, ten times
  // that.
  double float_share = 1.0e-7;
  bool started = false;
  double residual = 0.0, allowed = 0.0;
  BpDay last;
  // Adds day d; skip: a day whose residual is left out, which ends one stretch and starts another.
  void add(const BpDay& d, bool skip = false) {
    if (!started) {
      allowed = d.store_rounding;
    } else if (skip) {
      allowed += last.store_rounding + d.store_rounding;
    } else {
      residual += d.store - last.store - d.net;
      allowed += d.net_rounding + float_share * (std::abs(d.store) + std::abs(last.store));
    }
    started = true;
    last = d;
  }
  double allowed_at_end() const { return allowed + last.store_rounding; }
};

int bp_day_of_year(int yr, int mon, int day) {
  static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  return before[mon - 1] + day + (mon > 2 && yr % 4 == 0 ? 1 : 0);
}

std::string bp_replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
    text.replace(p, from.size(), to);
  return text;
}

// The basic example with its salt inputs at work: the HRU soils start from the example's salt
// set; a deposition station gives the ions in rain and dry deposition and the road salt; the
// phosphorus and urea fertilizers carry salt; the plants take up ions; and the HRU constituent
// table prints every day.
void bp_with_salt_inputs(const e2e::ProjectRun& run) {
  e2e::start_hrus_from_the_salt_set(run);
  std::string cio = run.file("file.cio");
  // The climate line's last name is the deposition file.
  const auto at = cio.find("\nclimate ");
  ASSERT_NE(at, std::string::npos);
  const auto end = cio.find('\n', at + 1);
  const auto last = cio.rfind("null", end);
  ASSERT_TRUE(last != std::string::npos && last > at);
  cio.replace(last, 4, "atmodep.cli");
  run.write_file("file.cio", cio);
  run.write_file("weather-sta.cli", bp_replaced(run.file("weather-sta.cli"), "null     null", "null     dep_sta"));
  run.write_file("atmodep.cli", "atmodep.cli: average deposition\nnum_sta time_code mo_init yr_init num\n"
                                "1 aa 0 0 0\ndep_sta\n0.3\n0.5\n1.0\n1.5\n");
  const char* ions[] = {"so4", "ca", "mg", "na", "k", "cl", "co3", "hco3"};
  std::string atmo = "salt_atmo.cli: salt deposition\nh\nh\nh\nh\nh\ndep_sta\n";
  for (const char* i : ions) atmo += std::string(i) + " 2.0\n";  // in rain, mg/L
  for (const char* i : ions) atmo += std::string(i) + " 5.0\n";  // dry, kg/ha a year
  run.write_file("salt_atmo.cli", atmo);
  std::string road = "salt_road: road salt\nh\nh\nh\ndep_sta\n";
  for (const char* i : ions) road += std::string(i) + " 30.0\n";  // kg/ha a year
  run.write_file("salt_road", road);
  run.write_file("salt_fertilizer.frt", "salt_fertilizer.frt: salt of the fertilizers\n"
                                        "name so4 ca mg na k cl co3 hco3\n"
                                        "elem_n 0 0 0 0 0 0 0 0\n"
                                        "elem_p 0.05 0.02 0.01 0.0 0.0 0.01 0 0\n"
                                        "urea 0.01 0 0 0.005 0 0.002 0 0\n");
  run.write_file("salt_uptake", "salt_uptake: daily uptake of the salt ions by plant, kg/ha\n"
                                "plants in the order of plants.plt\n"
                                "plant so4 ca mg na k cl co3 hco3\n"
                                "corn 0.02 0.01 0.005 0.005 0.01 0.01 0 0.01\n"
                                "soybean 0.02 0.01 0.005 0.005 0.01 0.01 0 0.01\n"
                                "pasture_grass 0.01 0.01 0.005 0.005 0.01 0.01 0 0.01\n"
                                "forest 0.01 0.005 0.002 0.002 0.005 0.005 0 0.005\n"
                                "rice 0.02 0.01 0.005 0.005 0.01 0.01 0 0.01\n");
  run.write_file("print.prt", bp_replaced(run.file("print.prt"), "hru_cs                n", "hru_cs                y"));
}

TEST(BalpestRun, ThePesticidesOfEveryHruCloseEveryDay) {
  e2e::ProjectRun run(kBasic);
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto t = e2e::daily_table(run.file("hru_pest_day.txt"));
  ASSERT_GT(t.rows.size(), 700u);

  // Harvest days of each HRU: (HRU, year, day of year).
  std::set<std::tuple<int, int, int>> harvests;
  for (const auto& line : test_support::lines_of(run.file("mgt_out.txt"))) {
    std::istringstream f(line);
    std::vector<std::string> w;
    for (std::string s; f >> s;) w.push_back(s);
    if (w.size() < 6 || (w[5] != "HARV/KILL" && w[5] != "HARVEST")) continue;
    const int yr = std::stoi(w[1]);
    harvests.insert({std::stoi(w[0]), yr, bp_day_of_year(yr, std::stoi(w[2]), std::stoi(w[3]))});
  }
  ASSERT_FALSE(harvests.empty());

  const char* stores[] = {"on_plant_kg/h", "soil_kg/ha", "in_plant_kg/ha"};
  const char* gains[] = {"apply_s_kg/ha", "apply_f_kg/ha", "metab_s_kg/ha", "metab_f_kg/ha"};
  const char* losses[] = {"decay_s_kg/ha", "decay_f_kg/ha", "surq_kg/ha", "latq_kg/ha",
                          "tileq_kg/ha",   "perc_kg/ha",    "sed_kg/ha"};
  const std::size_t c_on = t.col("on_plant_kg/h"), c_in = t.col("in_plant_kg/ha"), c_sed = t.col("sed_kg/ha");
  std::map<std::string, double> total;  // each column over the run and the HRUs
  std::map<std::pair<std::string, std::string>, std::pair<BpDay, double>> last;  // with the plants' stores
  std::map<std::pair<std::string, std::string>, BpRunning> running;
  int days = 0, yield_days = 0;
  double yield_share = 0.0;
  for (const auto& w : t.rows) {
    BpDay d;
    BpSum s, n;
    for (const char* c : stores) s.add(w[t.col(c)]);
    s.add(w[c_sed], -1.0);  // taken after the soil store was summed
    for (const char* c : gains) n.add(w[t.col(c)]);
    for (const char* c : losses) n.add(w[t.col(c)], -1.0);
    d = {s.value, s.rounding, n.value, n.rounding};
    for (std::size_t k = 8; k < w.size(); ++k) total[t.heads[k]] += e2e::table_number(w[k]);
    const auto key = std::make_pair(w[4], w[7]);
    const double plants = e2e::table_number(w[c_on]) + e2e::table_number(w[c_in]);
    const bool harvest = harvests.count({std::stoi(w[4]), std::stoi(w[3]), std::stoi(w[0])}) > 0;
    running[key].add(d, harvest);
    const auto it = last.find(key);
    if (it != last.end()) {
      ++days;
      const BpResidual r = bp_residual(it->second.first, d);
      if (!harvest) {
        EXPECT_NEAR(r.value, 0.0, r.allowed) << "HRU " << w[4] << " " << w[7] << " day " << w[0] << " " << w[3];
      } else {
        // The yield's share leaves unbooked: only a loss, at most what the plants held.
        EXPECT_LE(r.value, r.allowed) << "HRU " << w[4] << " day " << w[0] << " " << w[3];
        EXPECT_LE(-r.value, it->second.second + r.allowed) << "HRU " << w[4] << " day " << w[0] << " " << w[3];
        if (r.value < -r.allowed) {
          ++yield_days;
          yield_share -= r.value;
        }
      }
    }
    last[key] = {d, plants};
  }
  std::printf("%d HRU-days closed; pesticide left with the yield on %d harvest days: %.4f kg/ha\n", days, yield_days,
              yield_share);
  EXPECT_GE(yield_days, 1);
  for (const auto& [key, run_sum] : running) {
    std::printf("HRU %s %s: residual over the run %.3e kg/ha, allowed %.1e\n", key.first.c_str(), key.second.c_str(),
                run_sum.residual, run_sum.allowed_at_end());
    EXPECT_NEAR(run_sum.residual, 0.0, run_sum.allowed_at_end()) << "HRU " << key.first << " " << key.second;
  }
  // Every term that the example exercises is at work.
  for (const char* c : {"apply_s_kg/ha", "apply_f_kg/ha", "decay_s_kg/ha", "decay_f_kg/ha", "wash_kg/ha",
                        "uptake_kg/ha", "surq_kg/ha", "latq_kg/ha", "perc_kg/ha", "sed_kg/ha"})
    EXPECT_GT(total[c], 0.0) << c;
}

TEST(BalpestRun, TheSaltIonsOfEveryHruCloseEveryDay) {
  e2e::ProjectRun run(kBasic);
  bp_with_salt_inputs(run);
  // The salt table prints the surface runoff's salt as the lag releases it, while the soil loses
  // the generated runoff's salt; a surface-runoff lag coefficient of 24 releases a day's runoff
  // within the day, so that the soil closes against the printed terms on every runoff day.
  run.replace("parameters.bsn", "\n3.000 1.000 4.000 ", "\n3.000 1.000 24.000 ");
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto t = e2e::daily_table(run.file("hru_salt_day.txt"));
  ASSERT_GT(t.rows.size(), 700u);
  std::vector<std::string> ions;
  for (const auto& h : t.heads)
    if (h.rfind("soil_", 0) == 0) ions.push_back(h.substr(5));
  ASSERT_EQ(ions.size(), 8u);
  const char* gains[] = {"gwup", "wtsp", "irsw", "irgw", "irwo", "rain", "dryd", "road", "fert", "amnd"};
  const char* losses[] = {"surq", "latq", "urbq", "wetq", "tile", "perc", "uptk"};
  const std::size_t c_dssl = t.col("dssl_total");
  std::map<std::string, double> total;
  std::map<std::string, BpDay> last;
  std::map<std::string, BpRunning> running;
  std::map<std::string, double> surface_before;
  int days = 0;
  for (const auto& w : t.rows) {
    BpSum s, n;
    // The surface paths are what the runoff lag releases; the soil lost what formed, so a day's
    // residual is the change of the lag storage, which, with a release share of at least a half,
    // is no more than the larger of the two days' releases.
    double surface = 0.0;
    for (const auto& i : ions) {
      for (const char* l : {"surq", "urbq", "wetq"}) surface += std::abs(e2e::table_number(w[t.col(std::string(l) + "_" + i)]));
      s.add(w[t.col("soil_" + i)]);
      for (const char* g : gains) n.add(w[t.col(std::string(g) + "_" + i)]);
      for (const char* l : losses) n.add(w[t.col(std::string(l) + "_" + i)], -1.0);
    }
    n.add(w[c_dssl]);  // dissolution less precipitation, all ions together
    const BpDay d{s.value, s.rounding, n.value, n.rounding};
    for (std::size_t k = 6; k < w.size(); ++k) total[t.heads[k].substr(0, t.heads[k].find('_'))] += e2e::table_number(w[k]);
    auto& run_sum = running[w[4]];
    run_sum.float_share = 1.0e-6;
    run_sum.add(d);
    const auto it = last.find(w[4]);
    if (it != last.end()) {
      ++days;
      const BpResidual r = bp_residual(it->second, d);
      const double lag = std::max(surface, surface_before[w[4]]);
      EXPECT_NEAR(r.value, 0.0, r.allowed + lag) << "HRU " << w[4] << " day " << w[0] << " " << w[3];
    }
    last[w[4]] = d;
    surface_before[w[4]] = surface;
  }
  std::printf("%d HRU-days closed\n", days);
  for (const auto& [hru, run_sum] : running) {
    std::printf("HRU %s: salt residual over the run %.3e kg/ha, allowed %.1e\n", hru.c_str(), run_sum.residual,
                run_sum.allowed_at_end());
    EXPECT_NEAR(run_sum.residual, 0.0, run_sum.allowed_at_end()) << "HRU " << hru;
  }
  for (const char* c : {"rain", "dryd", "road", "fert", "uptk", "surq", "latq", "perc"}) EXPECT_GT(total[c], 0.0) << c;
  EXPECT_NE(total["dssl"], 0.0);
}

TEST(BalpestRun, TheOtherConstituentsOfEveryHruCloseEveryDay) {
  e2e::ProjectRun run(kBasic);
  bp_with_salt_inputs(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto t = e2e::daily_table(run.file("hru_cs_day.txt"));
  ASSERT_GT(t.rows.size(), 700u);
  std::vector<std::string> names;
  for (const auto& h : t.heads)
    if (h.rfind("sl_", 0) == 0) names.push_back(h.substr(3));
  ASSERT_EQ(names.size(), 3u);
  const char* gains[] = {"gwup", "wtsp", "irsw", "irgw", "irwo", "rain", "dryd", "fert", "rctn"};
  const char* losses[] = {"surq", "sedm", "latq", "urbq", "wetq", "tile", "perc", "uptk", "sorb"};
  std::map<std::string, double> total;
  std::map<std::pair<std::string, std::string>, BpDay> last;
  std::map<std::pair<std::string, std::string>, BpRunning> running;
  std::map<std::pair<std::string, std::string>, double> surface_before;
  int days = 0;
  for (const auto& w : t.rows) {
    for (const auto& c : names) {
      BpSum s, n;
      // The surface paths are what the runoff lag releases; the soil lost what formed, so a
      // day's residual is the change of the lag storage, which, with a release share of at least
      // a half, is no more than the larger of the two days' releases.
      double surface = 0.0;
      for (const char* l : {"surq", "sedm", "urbq", "wetq"})
        surface += std::abs(e2e::table_number(w[t.col(std::string(l) + "_" + c)]));
      s.add(w[t.col("sl_" + c)]);
      for (const char* g : gains) n.add(w[t.col(std::string(g) + "_" + c)]);
      for (const char* l : losses) n.add(w[t.col(std::string(l) + "_" + c)], -1.0);
      const BpDay d{s.value, s.rounding, n.value, n.rounding};
      for (const char* g : gains) total[g] += std::abs(e2e::table_number(w[t.col(std::string(g) + "_" + c)]));
      for (const char* l : losses) total[l] += std::abs(e2e::table_number(w[t.col(std::string(l) + "_" + c)]));
      const auto key = std::make_pair(w[4], c);
      running[key].add(d);
      const auto it = last.find(key);
      if (it != last.end()) {
        ++days;
        const BpResidual r = bp_residual(it->second, d);
        const double lag = std::max(surface, surface_before[key]);
        EXPECT_NEAR(r.value, 0.0, r.allowed + lag) << "HRU " << w[4] << " " << c << " day " << w[0] << " " << w[3];
      }
      last[key] = d;
      surface_before[key] = surface;
    }
  }
  std::printf("%d HRU-constituent-days closed\n", days);
  for (const auto& [key, run_sum] : running) {
    std::printf("HRU %s %s: residual over the run %.3e kg/ha, allowed %.1e\n", key.first.c_str(), key.second.c_str(),
                run_sum.residual, run_sum.allowed_at_end());
    EXPECT_NEAR(run_sum.residual, 0.0, run_sum.allowed_at_end()) << "HRU " << key.first << " " << key.second;
  }
  for (const char* c : {"fert", "rctn", "sorb", "uptk", "latq", "perc"}) EXPECT_GT(total[c], 0.0) << c;
}

}  // namespace
