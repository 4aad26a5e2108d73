// Whole runs carrying the eight salt ions: the basic example runs with them, and in every example
// with salt the soils release a field amount of salt a year, no percolate is richer in a
// mineral's ions than its solubility, and no soil water holds more than a saturated brine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/run_support.h"
#include "support/case_names.h"
#include "support/test_folder.h"

TEST(SaltRun, BasicExampleRunsWithSaltIons) {
  e2e::ProjectRun run("examples/basic");
  run.write_file("constituents.cs",
                 "constituents.cs: salt ions only\n0\n\n0\n\n0\n\n8\nso4 ca mg na k cl co3 hco3\n0\n\n");
  e2e::start_hrus_from_the_salt_set(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_TRUE(run.has_file("success.fin"));
}

namespace {

std::vector<std::string> salt_words(const std::string& line) {
  std::istringstream f(line);
  std::vector<std::string> w;
  for (std::string s; f >> s;) w.push_back(s);
  return w;
}

// The daily and yearly HRU water-balance and salt tables on, whatever the example prints.
void print_hru_salt_days(const e2e::ProjectRun& run) {
  std::string out;
  for (const auto& line : test_support::lines_of(run.file("print.prt"))) {
    const auto w = salt_words(line);
    if (!w.empty() && (w[0] == "hru_wb" || w[0] == "hru_salt"))
      out += w[0] + std::string(22 - w[0].size(), ' ') + "y        y        y       y\n";
    else
      out += line + "\n";
  }
  run.write_file("print.prt", out);
}

// The five mineral percentages of the salt set "soil_salt" of "salt_hru.ini" (its 9th to 13th
// values).
std::vector<double> salt_set_minerals(const e2e::ProjectRun& run) {
  const auto lines = test_support::lines_of(run.file("salt_hru.ini"));
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    const auto w = salt_words(lines[k]);
    if (w.size() == 1 && w[0] == "soil_salt") {
      const auto v = salt_words(lines[k + 1]);
      std::vector<double> m;
      for (std::size_t i = 8; i < 13 && i < v.size(); ++i) m.push_back(std::stod(v[i]));
      return m;
    }
  }
  ADD_FAILURE() << "no salt set soil_salt";
  return {};
}

// Activity coefficient of an ion of charge z and size a (1e-10 m) at ionic strength I: extended
// Debye-Hueckel up to 0.1, Davies below 5, and the Davies value at 0.5 from 5 on.
double salt_gamma(double z, double a, double I) {
  const double z2 = z * z;
  if (I >= 5.0) return std::pow(10.0, -0.13210677 * z2);
  const double s = std::sqrt(I);
  if (I <= 0.1) return std::pow(10.0, -0.5 * z2 * s / (1.0 + 0.33 * a * s));
  return std::pow(10.0, -0.5 * z2 * (s / (1.0 + s) - 0.3 * I));
}

class SaltExampleRun : public ::testing::TestWithParam<const char*> {};

TEST_P(SaltExampleRun, SoilsReleaseAFieldAmountAndNoPercolateExceedsAMineralsSolubility) {
  e2e::ProjectRun run(std::string("examples/") + GetParam());
  print_hru_salt_days(run);
  const std::vector<double> minerals = salt_set_minerals(run);
  ASSERT_EQ(minerals.size(), 5u);
  ASSERT_EQ(run.run(), 0) << run.console();

  // The salt the soils release (dissolution and exchange less precipitation, all ions), kg/ha a
  // year, after the first year. Over the basin (the HRUs' values weighted by their areas) a
  // humid soil releases a few to tens of kg/ha a year: base-cation weathering of humid temperate
  // soils is 0.2-2 keq/ha a year, some 4-40 kg/ha of cations, and a wet year's dissolution less a
  // dry year's precipitation stays within that; so between -30 and 50 kg/ha. A single HRU on its
  // 2 percent calcite releases or precipitates at most 300 kg/ha: carbonate weathering of humid
  // calcareous land removes 20-60 t/km2 a year, 200-600 kg/ha.
  const auto yr = e2e::daily_table(run.file("hru_salt_yr.txt"));
  ASSERT_FALSE(yr.rows.empty());
  std::vector<double> area;  // ha, by HRU number
  for (const auto& w : e2e::table_rows(run.file("hru.con"), 2))
    if (w.size() > 3) area.push_back(std::stod(w[3]));
  ASSERT_FALSE(area.empty());
  int first = 1 << 30;
  for (const auto& w : yr.rows) first = std::min(first, static_cast<int>(yr.at(w, "yr")));
  std::map<int, std::pair<double, double>> basin;  // per year: kg, ha
  for (const auto& w : yr.rows) {
    const int year = static_cast<int>(yr.at(w, "yr"));
    if (year == first) continue;
    const double kg_ha = yr.at(w, "dssl_total");
    EXPECT_LE(std::fabs(kg_ha), 300.0) << "HRU " << w[4] << " year " << w[3];
    const auto unit = static_cast<std::size_t>(yr.at(w, "unit"));
    ASSERT_TRUE(unit >= 1 && unit <= area.size()) << "HRU " << w[4];
    basin[year].first += kg_ha * area[unit - 1];
    basin[year].second += area[unit - 1];
  }
  EXPECT_FALSE(basin.empty());
  for (const auto& [year, b] : basin) {
    const double kg_ha = b.first / b.second;
    std::printf("%s: %d basin salt release %.2f kg/ha\n", GetParam(), year, kg_ha);
    EXPECT_GE(kg_ha, -30.0) << "basin, year " << year;
    EXPECT_LE(kg_ha, 50.0) << "basin, year " << year;
  }

  // The percolate of every HRU-day with at least 1 mm of percolation: its ion activity product
  // for each mineral of the salt set, against the mineral's solubility product. The soil water
  // leaves at most saturated (5 percent above allowed for the four printed digits of each ion and
  // the ionic strength the check forms from the percolate itself), and over a run the soil water
  // of a soil that holds the mineral comes near saturation with one, as soil solutions over
  // calcareous soils lie near calcite saturation (saturation index within -0.3 and +0.3): the
  // greatest product of the run is at least half the solubility product.
  const auto wb = e2e::daily_table(run.file("hru_wb_day.txt"));
  std::map<std::tuple<int, int, int>, double> perc;
  for (const auto& w : wb.rows)
    perc[{static_cast<int>(wb.at(w, "yr")), static_cast<int>(wb.at(w, "jday")), static_cast<int>(wb.at(w, "unit"))}] =
        wb.at(w, "perc");
  const auto day = e2e::daily_table(run.file("hru_salt_day.txt"));
  const char* ions[8] = {"so4", "ca", "mg", "na", "k", "cl", "co3", "hco3"};
  const double mg_per_mol[8] = {96060., 40078., 24305., 23000., 39000., 35450., 60010., 61010.};
  // CaCO3, MgCO3, CaSO4, MgSO4, NaCl: their two ions (0-based), the ions' sizes and the products.
  const int ion_of[5][2] = {{1, 6}, {2, 6}, {1, 0}, {2, 0}, {3, 5}};
  const double size_of[5][2] = {{6., 4.5}, {8., 4.5}, {6., 4.}, {8., 4.}, {4.5, 4.5}};
  const double charge_of[5] = {2., 2., 2., 2., 1.};
  const double ksp[5] = {3.0702e-9, 4.7937e-6, 7.888e-5, 0.007244, 37.3};
  int checked = 0;
  double worst = 0.0;
  for (const auto& w : day.rows) {
    const auto it = perc.find({static_cast<int>(day.at(w, "yr")), static_cast<int>(day.at(w, "jday")),
                               static_cast<int>(day.at(w, "unit"))});
    if (it == perc.end() || it->second < 1.0) continue;
    double mol[8];
    for (int i = 0; i < 8; ++i)
      mol[i] = day.at(w, std::string("perc_") + ions[i]) / it->second * 100.0 / mg_per_mol[i];  // kg/ha per mm x 100: mg/L
    const double I = 0.5 * (4 * mol[1] + 4 * mol[0] + 4 * mol[6] + mol[7] + 4 * mol[2] + mol[3] + mol[4]);
    for (int m = 0; m < 5; ++m) {
      if (!(minerals[m] > 0.0)) continue;
      const double g = salt_gamma(charge_of[m], size_of[m][0], I) * salt_gamma(charge_of[m], size_of[m][1], I);
      const double ratio = mol[ion_of[m][0]] * mol[ion_of[m][1]] * g / ksp[m];
      worst = std::max(worst, ratio);
      ++checked;
      EXPECT_LE(ratio, 1.05) << "mineral " << m + 1 << " HRU " << w[4] << " day " << w[0] << " " << w[3];
    }
  }
  std::printf("%s: %d percolate checks, largest activity product %.3f of the solubility product\n", GetParam(),
              checked, worst);
  EXPECT_GT(checked, 0);
  EXPECT_GE(worst, 0.5) << "no percolate comes near saturation with a mineral the soil holds";

  // The soil water's concentrations of every HRU-day: a mean of its layers' waters, each of
  // which holds at most a saturated brine (3.6e5 mg/L of all eight ions together; the four
  // printed digits allowed for), and on three days in four or more within what field soil water
  // holds (below 1e4 mg/L; the soils start with 465 mg/L).
  int days = 0, fresh = 0;
  double most = 0.0;
  for (const auto& w : day.rows) {
    double sum = 0.0;
    for (const char* ion : ions) sum += day.at(w, std::string("conc_") + ion);
    most = std::max(most, sum);
    EXPECT_LE(sum, 3.6e5 * 1.001) << "HRU " << w[4] << " day " << w[0] << " " << w[3];
    ++days;
    if (sum < 1.0e4) ++fresh;
  }
  std::printf("%s: soil water of %d HRU-days at most %.0f mg/L, %d below 1e4 mg/L\n", GetParam(), days, most, fresh);
  EXPECT_GE(4 * fresh, 3 * days);
}

INSTANTIATE_TEST_SUITE_P(Examples, SaltExampleRun,
                         ::testing::Values("basic", "coupled", "coupled_streams", "coupled_units", "soft_cal",
                                           "watershed"),
                         [](const auto& i) { return case_names::join(i.param); });

}  // namespace
