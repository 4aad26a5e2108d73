// The default example under the layered soil carbon cycle: the run completes, the corn of the
// crop HRU is harvested with a yield, and the crop HRU's nitrogen balances from the end of the
// first day to the end of the run: what its soil, residue and plants held then plus what came in
// equals what they hold at the end plus what left, as the HRU's daily tables report the terms,
// up to the ammonia volatilised, which no table carries.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "control/module_reset.h"
#include "control/plov_main.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/nutrient_day_module.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "plant_test_support.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

// Sums, over the data lines of an HRU table, the named columns of the HRU with the given
// number (the "unit" column), leaving out the day 1 January 2023. Headings are the table's
// second line.
std::map<std::string, double> layered_run_column_sums(const std::string& text, int unit,
                                                       const std::vector<std::string>& names) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // title
  std::getline(in, line);  // headings
  std::vector<std::string> heads;
  {
    std::istringstream h(line);
    for (std::string w; h >> w;) heads.push_back(w);
  }
  std::map<std::string, double> sums;
  for (const auto& n : names) sums[n] = 0.0;
  int unit_col = -1, jday_col = -1, yr_col = -1;
  for (std::size_t i = 0; i < heads.size(); ++i) {
    if (heads[i] == "unit") unit_col = static_cast<int>(i);
    if (heads[i] == "jday") jday_col = static_cast<int>(i);
    if (heads[i] == "yr") yr_col = static_cast<int>(i);
  }
  if (unit_col < 0 || jday_col < 0 || yr_col < 0) return {};
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::vector<std::string> v;
    for (std::string w; l >> w;) v.push_back(w);
    // Lines shorter than the headings are the units line.
    if (v.size() != heads.size()) continue;
    if (std::stoi(v[static_cast<std::size_t>(unit_col)]) != unit) continue;
    if (std::stoi(v[static_cast<std::size_t>(jday_col)]) == 1 && std::stoi(v[static_cast<std::size_t>(yr_col)]) == 2023)
      continue;
    for (std::size_t i = 0; i < heads.size(); ++i)
      if (sums.count(heads[i])) sums[heads[i]] += std::stod(v[i]);
  }
  return sums;
}

// Nitrogen held by HRU j, kg/ha: its plants and surface residue, and every soil pool that holds
// nitrogen, fresh residue and dead roots among them.
double layered_run_stored_n(int j) {
  const auto& s = organic_mineral_mass_module::soil1(j);
  double t = plant_test::total_n(j);
  for (int ly = 1; ly <= s.nly; ++ly) t += s.rsd(ly).nitrogen;
  return t;
}

// Runs plov in the current folder; the run's stop status.
int layered_run_plov(std::string& console) {
  reset_all_modules();
  int status = test_support::run_plov_here(&console);
  return status;
}

// Replaces the value at position `pos` (0-based) of the values line under the headings of a
// one-line table ("codes.bsn").
std::string layered_run_set_value(const std::string& text, std::size_t pos, const std::string& value) {
  std::istringstream in(text);
  std::string title, heads, values;
  std::getline(in, title);
  std::getline(in, heads);
  std::getline(in, values);
  std::istringstream v(values);
  std::vector<std::string> w;
  for (std::string s; v >> s;) w.push_back(s);
  if (w.size() <= pos) return text;
  w[pos] = value;
  std::string line;
  for (const auto& s : w) line += "  " + s;
  return title + "\n" + heads + "\n" + line + "\n";
}

// Turns on the daily table of the named object row of "print.prt".
std::string layered_run_print_daily(const std::string& text, const std::string& row) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream l(line);
    std::string first, daily;
    l >> first >> daily;
    if (first == row && daily == "n") {
      const auto at = line.find('n', first.size());
      line[at] = 'y';
    }
    out += line + "\n";
  }
  return out;
}

TEST(LayeredCycleRun, ExampleGrowsCropsAndClosesTheHruNitrogenBalance) {
  using namespace organic_mineral_mass_module;
  constexpr int crop_hru = 1;
  test_support::TestFolder dir("examples/basic");
  // The aquifer's irrigation of the crop field brings nitrate that the HRU tables do not carry;
  // without the allocation object the tables hold every nitrogen term of the HRU.
  ASSERT_TRUE(dir.replace_first("file.cio", "water_allocation.wro", "null"));
  // The carbon code is the fourteenth value of the codes line.
  dir.put("codes.bsn", layered_run_set_value(dir.get("codes.bsn"), 13, "2"));
  std::string prt = dir.get("print.prt");
  for (const char* row : {"hru_nb", "hru_ls", "hru_pw"}) prt = layered_run_print_daily(prt, row);
  dir.put("print.prt", prt);
  const std::string time_sim = dir.get("time.sim");
  dir.enter();

  // The crop HRU's nitrogen after the first day.
  dir.put("time.sim", "time.sim\nday_start yrc_start day_end yrc_end step\n1 2023 1 2023 1\n");
  std::string console;
  ASSERT_EQ(layered_run_plov(console), 0) << console;
  const double first_day = layered_run_stored_n(crop_hru);
  // The run keeps its totals only once something is booked.
  const auto run_volat = [] {
    const auto& r = nutrient_day_module::hnb_run;
    return r.in_bounds(crop_hru) ? static_cast<double>(r(crop_hru).volat_n) : 0.0;
  };
  const double first_day_volat = run_volat();

  // The whole two years.
  dir.put("time.sim", time_sim);
  ASSERT_EQ(layered_run_plov(console), 0) << console;
  EXPECT_TRUE(dir.exists("success.fin"));

  // Corn of the crop HRU is harvested each year, with a yield in the management log.
  ASSERT_TRUE(pl_mass.in_bounds(crop_hru));
  const auto yield = pl_mass(crop_hru).yield_tot(1);
  EXPECT_GT(yield.mass, 0.f);
  EXPECT_GT(yield.nitrogen, 0.f);
  const std::string log = dir.get("mgt_out.txt");
  int harvests = 0;
  double logged_yield = 0.0;
  {
    // HRU, year, month, day, plant, label, then seven state values and the yield (kg/ha).
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
      std::istringstream l(line);
      std::vector<std::string> w;
      for (std::string x; l >> x;) w.push_back(x);
      if (w.size() < 14 || w[0] != "1" || w[4] != "corn" || w[5].find("HARV") == std::string::npos) continue;
      ++harvests;
      EXPECT_GT(std::stod(w[13]), 0.0) << line;
      logged_yield += std::stod(w[13]);
    }
  }
  EXPECT_NEAR(logged_yield, yield.mass, 0.01 * yield.mass);
  EXPECT_EQ(harvests, 2) << log;

  // Nitrogen of the crop HRU from the end of the first day to the end of the run, kg/ha.
  const auto nb = layered_run_column_sums(dir.get("hru_nb_day.txt"), crop_hru,
                                          {"fertn", "fixn", "denit", "no3atmo", "nh4atmo", "grzn", "gwsoiln", "lab_min_p"});
  const auto ls = layered_run_column_sums(dir.get("hru_ls_day.txt"), crop_hru,
                                          {"sedorgn", "surqno3", "lat3no3", "tileno3"});
  const auto pw = layered_run_column_sums(dir.get("hru_pw_day.txt"), crop_hru, {"percn"});
  ASSERT_EQ(nb.size(), 8u);
  // Mineral P exchanges between its pools every day, and the table reports it.
  EXPECT_NE(nb.at("lab_min_p"), 0.0);
  ASSERT_EQ(ls.size(), 4u);
  ASSERT_EQ(pw.size(), 1u);
  const double in = nb.at("fertn") + nb.at("fixn") + nb.at("no3atmo") + nb.at("nh4atmo") + nb.at("grzn") +
                    nb.at("gwsoiln");
  const double out = nb.at("denit") + ls.at("sedorgn") + ls.at("surqno3") + ls.at("lat3no3") + ls.at("tileno3") +
                     pw.at("percn") + yield.nitrogen;
  const double last = layered_run_stored_n(crop_hru);
  // What the tables do not carry is the ammonia volatilised from the soil's ammonium, which the
  // run keeps in its per-HRU totals; the rest is the rounding of 730 daily lines.
  const double volatilised = run_volat() - first_day_volat;
  const double residual = first_day + in - out - volatilised - last;
  EXPECT_GT(in, 100.0);
  EXPECT_GT(out, 50.0);
  EXPECT_GT(volatilised, 1.0);
  EXPECT_NEAR(residual, 0.0, 0.5) << "first " << first_day << " in " << in << " out " << out << " volatilised "
                                  << volatilised << " last " << last;
  dir.leave();
  reset_all_modules();
}

}  // namespace
