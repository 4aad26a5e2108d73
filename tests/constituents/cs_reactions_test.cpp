// The reaction file "cs_reactions" and the weather factors, the reaction step of seo4, seo3 and
// nitrate, and the soil and aquifer reaction days.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_hru_day.h"
#include "constituents/cs_reactions.h"
#include "constituents/cs_reactions_module.h"
#include "constituents/cs_read.h"
#include "constituents/cs_support.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_module.h"
#include "constituents/soil_transport.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/result_note.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "platform/stop.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"
#include "water_bodies/aquifer_module.h"

using namespace cs_reactions_module;

namespace {

class CsReactions : public ::testing::Test {
 protected:
  test_support::TestFolder dir{{}, true};
  void SetUp() override {
    reset_all_modules();
    cs_test::declare_cs();
  }
  void TearDown() override { reset_all_modules(); }
  static void counts(int hrus, int aquifers) {
    object_counts_module::object_counts.hru = hrus;
    object_counts_module::object_counts.aqu = aquifers;
  }
};

// Eleven parameter rows for two sets, two materials, then the HRU and aquifer lines.
const char* const kFile =
    "cs_reactions\nrow set1 set2\n11 2\n"
    "1.0 2.0\n3.0 4.0\n5.0 6.0\n0.1 0.2\n0.3 0.4\n0.5 0.6\n0.07 0.08\n0.09 0.10\n9 9\n10 10\n1.1 1.2\n"
    "materials\n2\nnumber ratio k_oxy k_no3\n7 10.0 0.1 0.01\n8 20.0 0.2 0.02\n"
    "hru set fractions\n1 2 0.25 0.75\n2 1 1.0 0.0\n"
    "aquifer set fractions\n1 2 0.5 0.5\n";

}  // namespace

// The parameter rows and materials are read in order; the HRU and aquifer lines are placed by
// their object numbers.
TEST_F(CsReactions, ParameterRowsMaterialsInOrderAndObjectSetsByNumber) {
  counts(2, 1);
  dir.put("cs_reactions", kFile);
  cs_reactions_read();
  ASSERT_EQ(cs_reaction_table.extent(1), 11);
  EXPECT_FLOAT_EQ(cs_reaction_table(2, 2), 4.0f);
  EXPECT_EQ(cs_material_count, 2);
  EXPECT_FLOAT_EQ(cs_material_table(2, 1), 20.0f);  // the material's number in the file is not used
  // HRU 1 takes set 2, the set of the line that numbers it.
  const auto& h = hru_cs_reaction_sets(1);
  EXPECT_FLOAT_EQ(h.no3_inhib, 2.0f);
  EXPECT_FLOAT_EQ(h.oxy_soil, 4.0f);
  EXPECT_FLOAT_EQ(h.oxy_aqu, 0.0f);
  EXPECT_FLOAT_EQ(h.kd_seo4, 0.2f);
  EXPECT_FLOAT_EQ(h.kd_born, 0.6f);
  EXPECT_FLOAT_EQ(h.k_seo4, 0.08f);
  EXPECT_FLOAT_EQ(h.cs_lat_coef, 1.2f);
  EXPECT_FLOAT_EQ(h.material_frac(2), 0.75f);
  EXPECT_FLOAT_EQ(h.material_k_no3(2), 0.02f);
  EXPECT_FLOAT_EQ(hru_cs_reaction_sets(2).k_seo4, 0.07f);
  const auto& a = aqu_cs_reaction_sets(1);
  EXPECT_FLOAT_EQ(a.oxy_aqu, 6.0f);
  EXPECT_FLOAT_EQ(a.oxy_soil, 0.0f);
  EXPECT_FLOAT_EQ(a.k_seo4, 0.10f);
  EXPECT_FLOAT_EQ(a.cs_lat_coef, 0.0f);
  EXPECT_FLOAT_EQ(a.material_ratio(1), 10.0f);
}

TEST_F(CsReactions, MissingFileGivesZeroSetsAndBadFilesStop) {
  counts(2, 1);
  cs_reactions_read();
  EXPECT_FALSE(cs_reaction_table.allocated());
  ASSERT_EQ(hru_cs_reaction_sets.ubound(), 2);
  ASSERT_EQ(aqu_cs_reaction_sets.ubound(), 1);
  EXPECT_FLOAT_EQ(hru_cs_reaction_sets(2).kd_seo4, 0.0f);
  EXPECT_FLOAT_EQ(hru_cs_reaction_sets(2).k_seo4, 0.0f);

  // Counts whose table the file cannot hold stop before the table is made, naming the file and
  // the line; each count alone would pass.
  dir.put("cs_reactions", "cs_reactions\nheader\n3000 3000\n" + std::string(6000, ' ') + "\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([] { cs_reactions_read(); }), 1);
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_NE(console.find("cs_reactions line 3: the number of table values (rows x sets) 9000000 exceeds"),
            std::string::npos)
      << console;
  EXPECT_FALSE(cs_reaction_table.allocated());

  // A file that ends inside its parameter rows, and a set number outside the table, stop.
  dir.put("cs_reactions", "cs_reactions\nheader\n2 2\n1.0 2.0\n");
  EXPECT_EQ(test_support::stop_status([] { cs_reactions_read(); }), 1);
  std::string bad = kFile;
  bad.replace(bad.find("1 2 0.25"), 8, "1 3 0.25");
  dir.put("cs_reactions", bad);
  EXPECT_EQ(test_support::stop_status([] { cs_reactions_read(); }), 1);
}

// HRU lines in another order give each HRU the set of its own line; a number outside the HRUs,
// one given twice, or one missing before the last given stops at the line.
TEST_F(CsReactions, ObjectLinesArePlacedByTheirNumbers) {
  counts(2, 1);
  std::string swapped = kFile;
  swapped.replace(swapped.find("1 2 0.25 0.75\n2 1 1.0 0.0\n"), 26, "2 1 1.0 0.0\n1 2 0.25 0.75\n");
  dir.put("cs_reactions", swapped);
  cs_reactions_read();
  EXPECT_FLOAT_EQ(hru_cs_reaction_sets(1).k_seo4, 0.08f);
  EXPECT_FLOAT_EQ(hru_cs_reaction_sets(1).material_frac(2), 0.75f);
  EXPECT_FLOAT_EQ(hru_cs_reaction_sets(2).k_seo4, 0.07f);
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } bad[] = {
      {"2 1 1.0 0.0\n", "3 1 1.0 0.0\n", "cs_reactions line 22: HRU number 3 is outside the 2 HRUs of the project"},
      {"2 1 1.0 0.0\n", "1 1 1.0 0.0\n", "cs_reactions line 22: HRU 1 is given again; line 21 holds it already"},
      {"1 2 0.25 0.75\n2 1", "2 2 0.25 0.75\n0 1", "cs_reactions line 22: HRU number 0 is outside the 2 HRUs"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.to);
    std::string text = kFile;
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    dir.put("cs_reactions", text);
    test_support::expect_stop_with(test_support::run_capturing_stop([] { cs_reactions_read(); }), c.message);
  }
  // Three HRUs, the file ending after the lines of HRUs 1 and 3: HRU 2 has no line.
  counts(3, 0);
  std::string gap = std::string(kFile).substr(0, std::string(kFile).find("aquifer set"));
  gap.replace(gap.find("2 1 1.0 0.0\n"), 12, "3 1 1.0 0.0\n");
  dir.put("cs_reactions", gap);
  test_support::expect_stop_with(test_support::run_capturing_stop([] { cs_reactions_read(); }),
                                 "cs_reactions line 22: no line gives HRU 2, while this line gives HRU 3");
}

// The objects after the last line run on zero sets, with one counted note per list that ends
// early naming the last line given (line 22 holds HRU 2) and the objects left without a line.
TEST_F(CsReactions, ObjectsBeyondTheLinesKeepZeroSets) {
  counts(3, 2);
  std::string text = kFile;
  text = text.substr(0, text.find("aquifer set"));
  dir.put("cs_reactions", text);
  const int before = dbio::result_changes_noted();
  testing::internal::CaptureStdout();
  cs_reactions_read();
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_FLOAT_EQ(hru_cs_reaction_sets(2).k_seo4, 0.07f);
  EXPECT_FLOAT_EQ(hru_cs_reaction_sets(3).k_seo4, 0.0f);
  EXPECT_FLOAT_EQ(aqu_cs_reaction_sets(1).kd_seo4, 0.0f);
  EXPECT_EQ(dbio::result_changes_noted(), before + 2);
  EXPECT_NE(said.find("cs_reactions line 22: the file ends before the line of HRU 3 of the 3 HRUs; it takes a zero "
                      "reaction set: no reaction and no sorption"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("cs_reactions line 22: the file ends before the line of aquifers 1 to 2 of the 2 aquifers; "
                      "each takes a zero reaction set"),
            std::string::npos)
      << said;
}

TEST_F(CsReactions, OnlyThreeOtherConstituentsAreAccepted) {
  constituent_mass_module::constituent_catalog.cs_list.num = 2;
  EXPECT_EQ(test_support::stop_status([] { cs_reactions_read(); }), 1);
}

// The lateral multiplier of an HRU's set is row 11 of the table; where no row gives it (no file,
// a table of ten rows, an HRU after the last line) lateral flow keeps the soil water's
// concentration, so that dissolved constituents still leave with it.
TEST_F(CsReactions, LateralMultiplierIsOneWhereNoRowGivesIt) {
  const std::string two_hru_lines = std::string(kFile).substr(0, std::string(kFile).find("aquifer set"));
  std::string ten_rows = two_hru_lines;
  ten_rows.replace(ten_rows.find("11 2\n"), 5, "10 2\n");
  ten_rows.erase(ten_rows.find("1.1 1.2\n"), 8);
  const struct {
    const char* what;
    const char* file;  // null: no "cs_reactions"
    int hru;
    float want;
  } cases[] = {
      {"no file", nullptr, 1, 1.0f},
      {"a table of ten rows", ten_rows.c_str(), 1, 1.0f},
      {"an HRU after the last line", two_hru_lines.c_str(), 3, 1.0f},
      {"row 11 of the HRU's set", two_hru_lines.c_str(), 1, 1.2f},
      {"row 11 of set 1", two_hru_lines.c_str(), 2, 1.1f},
  };
  for (const auto& c : cases) {
    counts(3, 0);
    if (c.file) dir.put("cs_reactions", c.file);
    else std::filesystem::remove(dir.path() / "cs_reactions");
    cs_reactions_read();
    EXPECT_FLOAT_EQ(hru_cs_reaction_sets(c.hru).cs_lat_coef, c.want) << c.what;
  }

  // Without the file, 2 kg/ha of seo4 in 40 mm of soil water sends 0.05 kg/ha with each of the
  // layer's 2 mm of lateral flow.
  std::filesystem::remove(dir.path() / "cs_reactions");
  cs_test::one_hru(2.f, {{100.f, 40.f, 1.4f}});
  counts(1, 0);
  cs_reactions_read();
  hru_module::surq_gen.allocate(1, 1, 0.f);
  soil_module::soil(1).ly(1).flat = 2.f;
  hru_cs_module::hru_soil_cs(1)(1).cs(1) = 2.f;
  hru_cs_soil_flux(1, 0.f);
  EXPECT_NEAR(salt_module::cs_latq(1, 1), 0.1f, 1e-6f);
  EXPECT_NEAR(hru_cs_module::hru_soil_cs(1)(1).cs(1), 1.9f, 1e-6f);
}

TEST_F(CsReactions, WeatherFactorFilesSetTheirFactors) {
  counts(1, 0);
  cs_reactions_read();
  EXPECT_FALSE(cs_precip_factor_on);
  EXPECT_FLOAT_EQ(cs_precip_factor, 1.0f);
  dir.put("cs_fract_precip", "precipitation factor\n0.5\n");
  dir.put("cs_fract_temp", "temperature factor\n1.2\n");
  cs_reactions_read();
  EXPECT_TRUE(cs_precip_factor_on);
  EXPECT_FLOAT_EQ(cs_precip_factor, 0.5f);
  EXPECT_TRUE(cs_temp_factor_on);
  EXPECT_FLOAT_EQ(cs_temp_factor, 1.2f);
}

TEST_F(CsReactions, WeatherFactorsActOnlyInRunsWithOtherConstituents) {
  cs_precip_factor_on = cs_temp_factor_on = true;
  cs_precip_factor = 0.5f;
  cs_temp_factor = 2.0f;
  climate_module::WEATHER_DAILY w;
  w.precip = 10.f;
  w.tmax = 20.f;
  w.tmin = 4.f;
  w.tave = 12.f;
  cs_weather_factors(w);
  EXPECT_FLOAT_EQ(w.precip, 5.f);
  EXPECT_FLOAT_EQ(w.tmin, 8.f);
  EXPECT_FLOAT_EQ(w.tave, 24.f);
  constituent_mass_module::constituent_catalog.cs_list.num = 0;
  cs_weather_factors(w);
  EXPECT_FLOAT_EQ(w.precip, 5.f);
  EXPECT_FLOAT_EQ(w.tmax, 40.f);
}

// Without materials seo4 decays at a = k_seo4 x no3_inhib / (no3_inhib + no3) into seo3; one
// fourth-order step of one day multiplies seo4 by the series 1 - a + a^2/2 - a^3/6 + a^4/24.
TEST(CsReactionStep, OneStepWithoutMaterialsFollowsTheSeries) {
  struct Case {
    float k, inhib, no3, seo4, seo3;
  };
  const Case cases[] = {
      {0.1f, 2.0f, 2.0f, 10.0f, 0.0f},  // a = 0.05
      {0.5f, 1.0f, 0.0f, 4.0f, 1.0f},   // a = 0.5: no nitrate, no inhibition
      {0.2f, 0.0f, 0.0f, 3.0f, 0.5f},   // no inhibition constant and no nitrate: a = 0.2
      {0.3f, 0.0f, 5.0f, 3.0f, 0.5f},   // no inhibition constant with nitrate: fully inhibited
      {0.0f, 1.0f, 1.0f, 3.0f, 0.5f},   // no reduction
      {1.5f, 1.0f, 0.0f, 1.0f, 0.0f},   // a = 1.5: the stages go negative and are taken as they are
      {2.0f, 1.0f, 0.0f, 1.0f, 0.0f},   // a = 2: f = 1/3
  };
  for (const Case& c : cases) {
    CS_REACTION_SET set;
    set.k_seo4 = c.k;
    set.no3_inhib = c.inhib;
    const double inh = c.inhib + c.no3 > 0.f ? c.inhib / (c.inhib + c.no3) : 1.0;
    const double a = c.k * inh;
    const double f = 1 - a + a * a / 2 - a * a * a / 6 + a * a * a * a / 24;
    const CS_REACTION_STATE n = cs_reaction_step(set, 5.0f, {c.seo4, c.seo3, c.no3});
    EXPECT_NEAR(n.seo4, c.seo4 * f, 1e-5) << "k " << c.k << " no3 " << c.no3;
    EXPECT_NEAR(n.seo3, c.seo3 + c.seo4 * (1 - f), 1e-5) << "k " << c.k << " no3 " << c.no3;
    EXPECT_FLOAT_EQ(n.no3, c.no3);
  }
}

// A rate too fast for a one-day step (a = 3: the series gives seo4 x 1.375 and a negative seo3)
// leaves no negative mass and creates no selenium: the selenite the step lacks comes out of
// the selenate.
TEST(CsReactionStep, AnOvershootingStepConservesSelenium) {
  CS_REACTION_SET set;
  set.k_seo4 = 3.0f;
  set.no3_inhib = 1.0f;
  for (float seo3 : {0.0f, 0.2f, 2.0f}) {
    const CS_REACTION_STATE n = cs_reaction_step(set, 5.0f, {1.0f, seo3, 0.0f});
    EXPECT_GE(n.seo4, 0.0f) << seo3;
    EXPECT_GE(n.seo3, 0.0f) << seo3;
    EXPECT_NEAR(n.seo4 + n.seo3, 1.0f + seo3, 1e-5) << seo3;
  }
}

// Nitrate-driven release uses the running total over the materials walked, so the second of
// two equal materials releases twice what the first does; oxygen-driven release adds per material.
TEST(CsReactionStep, MaterialsReleaseByRunningNitrateTotalAndByOxygen) {
  CS_REACTION_SET set;
  for (auto* a : {&set.material_frac, &set.material_ratio, &set.material_k_oxy, &set.material_k_no3})
    a->allocate(1, 2, 0.f);
  for (int m = 1; m <= 2; ++m) {
    set.material_frac(m) = 0.5f;
    set.material_ratio(m) = 2.0f;
    set.material_k_no3(m) = 0.1f;
    set.material_k_oxy(m) = 0.2f;
  }
  const CS_REACTION_STATE r = cs_reaction_rates(set, 5.0f, {1.0f, 0.0f, 10.0f});
  // Nitrate consumed: 10 x 0.1 x 0.5 per material, 1.0 in all; release 4.028571 x (0.5 + 1.0) / 2;
  // oxygen release 2 x 0.2 x 5 x 0.5 x 1.41 / 2.
  EXPECT_NEAR(r.no3, -1.0f, 1e-6);
  EXPECT_NEAR(r.seo4, 4.028571f * 1.5f / 2.0f + 0.705f, 1e-5);
  EXPECT_FLOAT_EQ(r.seo3, 0.0f);

  // A material without a ratio releases nothing instead of dividing by zero.
  set.material_ratio(2) = 0.0f;
  const CS_REACTION_STATE z = cs_reaction_rates(set, 5.0f, {1.0f, 0.0f, 10.0f});
  EXPECT_TRUE(std::isfinite(z.seo4));
  EXPECT_NEAR(z.seo4, 4.028571f * 0.5f / 2.0f + 0.3525f, 1e-5);
  // Nothing comes out negative, even when the nitrate demand exceeds what is there.
  set.material_k_no3(1) = 50.0f;
  const CS_REACTION_STATE e = cs_reaction_step(set, 0.0f, {0.0f, 0.0f, 1.0f});
  EXPECT_GE(e.no3, 0.0f);
  EXPECT_GE(e.seo4, 0.0f);
}

// Materials that consume no nitrate release seo4 by oxygen alone, at the constant rate
// R = sum of k_oxy x oxy x frac x 1.41 / ratio; seo4 then follows x' = R - a x with
// a = k_seo4 x no3_inhib / (no3_inhib + no3), whose fourth-order step from x0 is
// x0 (1 - a + a^2/2 - a^3/6 + a^4/24) + R (1 - a/2 + a^2/6 - a^3/24). Nitrate is left as it is.
TEST(CsReactionStep, MaterialsWithoutNitrateRatesReleaseByOxygenAlone) {
  CS_REACTION_SET set;
  for (auto* a : {&set.material_frac, &set.material_ratio, &set.material_k_oxy, &set.material_k_no3})
    a->allocate(1, 2, 0.f);
  for (int m = 1; m <= 2; ++m) {
    set.material_frac(m) = 0.5f;
    set.material_k_oxy(m) = 0.2f;
  }
  set.material_ratio(1) = 2.0f;  // the second material has no ratio and releases nothing
  set.k_seo4 = 0.2f;
  set.no3_inhib = 1.0f;
  const double r = 0.2 * 5.0 * 0.5 * 1.41 / 2.0;
  for (float no3 : {0.0f, 3.0f}) {
    const double a = 0.2 * 1.0 / (1.0 + no3);
    const double x1 = 1.0 * (1 - a + a * a / 2 - a * a * a / 6 + a * a * a * a / 24) +
                      r * (1 - a / 2 + a * a / 6 - a * a * a / 24);
    const CS_REACTION_STATE n = cs_reaction_step(set, 5.0f, {1.0f, 0.1f, no3});
    EXPECT_NEAR(n.seo4, x1, 1e-6) << no3;
    EXPECT_NEAR(n.seo3, 0.1 + r - (x1 - 1.0), 1e-6) << no3;  // what seo4 did not keep of the release
    EXPECT_EQ(n.no3, no3);
  }
}

// Selenate plus selenite is conserved by the soil day without materials: what leaves seo4 is
// seo3's reaction term; boron, nitrate and a dry layer are left as they are.
TEST_F(CsReactions, SoilDayConservesSelenateAndSelenite) {
  using namespace hru_cs_module;
  cs_test::one_hru(2.0f, {{100.f, 30.f, 1.4f}, {200.f, 50.f, 1.5f}, {300.f, 0.f, 1.6f}});
  auto& set = hru_cs_reaction_sets(1);
  set.k_seo4 = 0.2f;
  set.no3_inhib = 1.0f;
  auto& layers = hru_soil_cs(1);
  auto& mn = organic_mineral_mass_module::soil1(1).mn;
  const float seo4[3] = {1.0f, 0.5f, 0.7f}, seo3[3] = {0.1f, 0.2f, 0.3f}, no3[3] = {3.f, 0.f, 1.f};
  for (int k = 1; k <= 3; ++k) {
    layers(k).cs(1) = seo4[k - 1];
    layers(k).cs(2) = seo3[k - 1];
    layers(k).cs(3) = 0.4f;
    mn(k).no3 = no3[k - 1];
  }
  float before = 0.f;
  for (int k = 1; k <= 3; ++k) before += layers(k).cs(1) + layers(k).cs(2);
  cs_soil_reactions(1);
  float after = 0.f;
  for (int k = 1; k <= 3; ++k) after += layers(k).cs(1) + layers(k).cs(2);
  EXPECT_NEAR(after, before, 1e-5f);
  const auto& b = hru_cs_bal(1);
  EXPECT_LT(b(1).rctn, 0.f);
  EXPECT_NEAR(b(1).rctn, -b(2).rctn, 1e-6f);
  EXPECT_FLOAT_EQ(b(3).rctn, 0.f);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FLOAT_EQ(layers(k).cs(3), 0.4f);
    EXPECT_NEAR(mn(k).no3, no3[k - 1], 1e-6f);
  }
  // The dry layer keeps its masses.
  EXPECT_FLOAT_EQ(layers(3).cs(1), 0.7f);
  EXPECT_FLOAT_EQ(layers(3).cs(2), 0.3f);
  // Layer 2 (no nitrate, inh = 1, a = 0.2): concentration 0.5 kg/ha x 2 ha x 1000 / 1000 m3.
  const double a = 0.2, f = 1 - a + a * a / 2 - a * a * a / 6 + a * a * a * a / 24;
  EXPECT_NEAR(layers(2).cs(1), 0.5 * f, 1e-6);
  EXPECT_NEAR(layers(2).cs_conc(1), 1.0 * f, 1e-6);
}

TEST_F(CsReactions, AquiferDayReactsOnYesterdaysStorageAndKeepsADryAquifer) {
  using namespace aquifer_module;
  objects_module::spatial_object.allocate(1, 1);
  objects_module::spatial_object(1).num = 1;
  objects_module::spatial_object(1).area_ha = 10.f;
  aqu_d.allocate(1, 1);
  aqu_d(1).stor = 100.f;  // 10 000 m3 of water
  aqu_d(1).no3_st = 0.f;
  cs_aqu.allocate(1, 1);
  auto& c = cs_aqu(1);
  for (auto* a : {&c.cs, &c.cs_conc, &c.cs_sorb, &c.cs_sorb_conc}) a->allocate(1, 3, 0.f);
  c.cs_conc(1) = 2.0f;  // mg/L, the stored concentration is used as it is
  c.cs_conc(2) = 0.5f;
  c.cs(1) = 20.f;
  c.cs(2) = 5.f;
  aqu_cs_d.allocate(1, 1);
  aqu_cs_d(1).allocate(1, 3);
  aqu_cs_reaction_sets.allocate(1, 1);
  aqu_cs_reaction_sets(1).k_seo4 = 0.5f;
  aqu_cs_reaction_sets(1).no3_inhib = 1.f;
  aqu_cs_reactions(1);
  const double a = 0.5, f = 1 - a + a * a / 2 - a * a * a / 6 + a * a * a * a / 24;
  EXPECT_NEAR(c.cs_conc(1), 2.0 * f, 1e-5);
  EXPECT_NEAR(c.cs(1), 20.0 * f, 1e-4);
  EXPECT_NEAR(c.cs(2), 5.0 + 20.0 * (1 - f), 1e-4);
  EXPECT_NEAR(aqu_cs_d(1)(1).rctn, -aqu_cs_d(1)(2).rctn, 1e-4);

  aqu_d(1).stor = 0.f;
  const float m1 = c.cs(1), m2 = c.cs(2);
  aqu_cs_reactions(1);
  EXPECT_FLOAT_EQ(c.cs(1), m1);
  EXPECT_FLOAT_EQ(c.cs(2), m2);
  EXPECT_FLOAT_EQ(aqu_cs_d(1)(1).rctn, 0.f);
}
