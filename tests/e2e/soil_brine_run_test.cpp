// Whole runs of every example with salts and constituents (the watershed's soils dry furthest):
// no HRU-day prints a soil water that could not exist. The profile means of hru_salt_day and hru_cs_day hold at most boric
// acid's 8 200 mg/L of boron (8 300 allowed for the printed digits), a product of the molar
// calcium and carbonate of at most 1e-5 (mol/L)^2 and of calcium and sulfate of at most 1e-2:
// bounds far above calcite's 3.1e-9 and gypsum's 7.9e-5, for the brines' activity coefficients and
// for means over layers, but far below what a water without minerals' solubility reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"
#include "support/case_names.h"
#include "support/test_folder.h"

namespace {

std::vector<std::string> brine_words(const std::string& line) {
  std::istringstream f(line);
  std::vector<std::string> w;
  for (std::string s; f >> s;) w.push_back(s);
  return w;
}

// The daily lines of the HRU salt and constituent tables on.
void print_hru_brine_days(const e2e::ProjectRun& run) {
  std::string out;
  for (const auto& line : test_support::lines_of(run.file("print.prt"))) {
    const auto w = brine_words(line);
    if (!w.empty() && (w[0] == "hru_salt" || w[0] == "hru_cs"))
      out += w[0] + std::string(22 - w[0].size(), ' ') + "y        y        y       y\n";
    else
      out += line + "\n";
  }
  run.write_file("print.prt", out);
}

}  // namespace

class SoilBrineRun : public ::testing::TestWithParam<const char*> {};

TEST_P(SoilBrineRun, NoProfileMeanSoilWaterHoldsMoreThanItsMineralsAndBoronAllow) {
  e2e::ProjectRun run(std::string("examples/") + GetParam());
  print_hru_brine_days(run);
  ASSERT_EQ(run.run(), 0) << run.console();

  const auto cs = e2e::daily_table(run.file("hru_cs_day.txt"));
  ASSERT_GT(cs.rows.size(), 1000u);
  double boron = 0.0;
  for (const auto& w : cs.rows) {
    const double b = cs.at(w, "conc_born");
    boron = std::max(boron, b);
    EXPECT_LE(b, 8300.0) << "HRU " << w[4] << " " << w[3] << " day " << w[0];
  }
  std::printf("greatest profile-mean boron %.1f mg/L\n", boron);

  const auto salt = e2e::daily_table(run.file("hru_salt_day.txt"));
  ASSERT_EQ(salt.rows.size(), cs.rows.size());
  double calcite = 0.0, gypsum = 0.0;
  for (const auto& w : salt.rows) {
    const double ca = salt.at(w, "conc_ca") / 40078.0;  // mol/L
    const double co3 = salt.at(w, "conc_co3") / 60010.0;
    const double so4 = salt.at(w, "conc_so4") / 96060.0;
    calcite = std::max(calcite, ca * co3);
    gypsum = std::max(gypsum, ca * so4);
    EXPECT_LE(ca * co3, 1e-5) << "HRU " << w[4] << " " << w[3] << " day " << w[0];
    EXPECT_LE(ca * so4, 1e-2) << "HRU " << w[4] << " " << w[3] << " day " << w[0];
  }
  std::printf("greatest profile-mean ca x co3 %.3g, ca x so4 %.3g (mol/L)^2\n", calcite, gypsum);
}

INSTANTIATE_TEST_SUITE_P(Examples, SoilBrineRun,
                         ::testing::Values("basic", "soft_cal", "coupled", "coupled_streams", "coupled_units",
                                           "watershed"),
                         [](const auto& i) { return case_names::join(i.param); });
