// A drying soil layer's water holds no more dissolved constituent than a saturated brine: what the
// water cannot hold stays in the layer's amount, undissolved, and is in the water again once the
// layer wets. The same rule for the salt ions and the other constituents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_soil_plant.h"
#include "constituents/cs_support.h"
#include "constituents/hru_cs_module.h"
#include "constituents/soil_transport.h"
#include "control/module_reset.h"
#include "control/plov_main.h"
#include "control/run_needs_module.h"
#include "hru/soil_module.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

constexpr float water_limit = 3.6e5f;  // mg/L of a layer's water, all its solutes of a kind together

// Two layers of 100 mm of 2 ha, no water leaving by any path; layer 1 dried to 1e-3 mm, layer 2
// holding 20 mm. Each layer holds the given kg/ha of the first n of seo4, seo3 and boron.
void hold_two_layers(int n, const float mass[3]) {
  reset_all_modules();
  cs_test::declare_cs();
  constituent_mass_module::constituent_catalog.cs_list.num = n;
  cs_test::one_hru(2.f, {{100.f, 1.0e-3f, 1.4f}, {100.f, 20.f, 1.4f}});
  run_needs_module::run_needs.hru_cs_day_record = true;
  for (int l = 1; l <= 2; ++l)
    for (int i = 1; i <= 3; ++i) hru_cs_module::hru_soil_cs(1)(l).cs(i) = mass[i - 1];
}

// Half a unit of the last digit of a printed number ("0.178E+06": 500; "8.94": 0.005; "166.": 0.5).
double half_last_digit(const std::string& printed) {
  const std::size_t e = printed.find_first_of("Ee");
  const std::string mantissa = printed.substr(0, e);
  const std::size_t point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  const int exponent = e == std::string::npos ? 0 : std::atoi(printed.c_str() + e + 1);
  return 0.5 * std::pow(10.0, exponent - decimals);
}

}  // namespace

TEST(LayerWaterHold, ADriedLayerHoldsWhatItsWaterCannotAndGivesItBackWhenItWets) {
  // 100 mg/L is 1 kg/ha per mm of water; dried to 1e-3 mm, 1 kg/ha is 1e5 mg/L. Boron dissolves at
  // most to boric acid's 8 200 mg/L (0.082 kg/ha in 1e-3 mm): the rest waits on the soil, in the
  // sorbed mass. Then the three together hold at most the brine limit. 0.4, 0.1 and 5 kg/ha of
  // seo4, seo3 and boron: 4e4, 1e4 and 8 200 mg/L, 4.918 kg/ha of boron on the soil, no brine.
  // seo4 and seo3 alone, 3 and 2 kg/ha: 3e5 and 2e5 mg/L come down by 3.6 / 5 to 2.16e5 and
  // 1.44e5, and 0.56 kg/ha of seo3 stays undissolved in its amount. 3, 2 and 1 kg/ha: boron 8 200
  // mg/L (0.918 kg/ha on the soil), then 5.082e5 mg/L together come down by 3.6 / 5.082 to
  // 212,514.8, 141,676.5 and 5,808.74 mg/L; of boron's 0.082 kg/ha dissolved, 0.0239126 stays
  // undissolved in its amount. Layer 2's 20 mm hold 5 mg/L per kg/ha, and so does layer 1 once
  // wetted to 20 mm and its sorbed boron returned by the next sorption: everything is in its water.
  struct Case {
    const char* what;
    int n;
    bool sorption;    // the sorption step, else the soil movement
    float mass[3];    // kg/ha in each layer
    float dry[3];     // layer 1's concentrations, mg/L
    float held;       // layer 1's kg/ha of the last constituent undissolved in its amount (brine)
    float on_soil;    // layer 1's kg/ha of boron moved onto the soil
  };
  const Case cases[] = {
      {"movement, three constituents", 3, false, {0.4f, 0.1f, 5.f}, {4e4f, 1e4f, 8200.f}, 0.f, 4.918f},
      {"sorption, three constituents", 3, true, {0.4f, 0.1f, 5.f}, {4e4f, 1e4f, 8200.f}, 0.f, 4.918f},
      {"movement, seo4 and seo3 alone", 2, false, {3.f, 2.f, 0.f}, {2.16e5f, 1.44e5f, 0.f}, 0.56f, 0.f},
      {"sorption, seo4 and seo3 alone", 2, true, {3.f, 2.f, 0.f}, {2.16e5f, 1.44e5f, 0.f}, 0.56f, 0.f},
      {"movement, boron and the brine", 3, false, {3.f, 2.f, 1.f}, {212514.8f, 141676.5f, 5808.737f}, 0.0239126f,
       0.918f},
      {"sorption, boron and the brine", 3, true, {3.f, 2.f, 1.f}, {212514.8f, 141676.5f, 5808.737f}, 0.0239126f,
       0.918f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hold_two_layers(c.n, c.mass);
    auto& layers = hru_cs_module::hru_soil_cs(1);
    auto& st = soil_module::soil(1).phys(1).st;
    const auto step = [&] { c.sorption ? hru_cs_sorption(1) : hru_cs_soil_flux(1, 0.f); };
    step();
    for (int i = 1; i <= c.n; ++i) {
      SCOPED_TRACE(i);
      const float m = c.mass[i - 1];
      const float conc = layers(1).cs_conc(i);
      EXPECT_NEAR(conc, c.dry[i - 1], 1e-5 * c.dry[i - 1]);
      // What stays dissolved and what is held make up the layer's mass, which stays in the layer.
      EXPECT_LE(conc * st / 100.f, layers(1).cs(i) * (1.f + 1e-6f));
      EXPECT_NEAR(layers(1).cs(i) + layers(1).cs_sorb(i), m, 1e-6 * m);
      EXPECT_NEAR(layers(2).cs_conc(i), 5.f * m, 1e-5 * m);
    }
    const int last = c.n;
    EXPECT_NEAR(layers(1).cs(last) - layers(1).cs_conc(last) * st / 100.f, c.held, 1e-5);
    if (c.n == 3) {
      EXPECT_NEAR(layers(1).cs_sorb(3), c.on_soil, 1e-5);
    }
    if (!c.sorption) {
      // The day's balance: the profile's dissolved store, what went onto the soil, and the mean
      // concentration of its two layers.
      hru_cs_balance_day(1);
      const auto& b = hru_cs_module::hru_cs_bal(1)(last);
      EXPECT_NEAR(b.sl, 2.f * c.mass[last - 1] - c.on_soil, 1e-5);
      EXPECT_NEAR(b.sorb, c.on_soil, 1e-5);
      EXPECT_NEAR(b.conc, (c.dry[last - 1] + 5.f * c.mass[last - 1]) / 2.f, 1e-5 * c.dry[last - 1]);
    }
    // The layer wets: everything is in its water again once the sorption has run.
    st = 20.f;
    step();
    if (!c.sorption) hru_cs_sorption(1);
    for (int i = 1; i <= c.n; ++i) {
      const float m = c.mass[i - 1];
      EXPECT_NEAR(layers(1).cs_conc(i), 5.f * m, 1e-5 * m) << i;
      EXPECT_NEAR(layers(1).cs_conc(i) * st / 100.f, m, 1e-6 * m) << i;
      EXPECT_NEAR(layers(1).cs(i), m, 1e-6 * m) << i;
      EXPECT_NEAR(layers(1).cs_sorb(i), 0.f, 1e-6) << i;
    }
  }
  reset_all_modules();
}

TEST(LayerWaterHold, AnyDissolvedAmountInALayerKeepsTheSameRule) {
  // The rule itself, for any list of solutes: 3e5 and 2e5 mg/L come down to 2.16e5 and 1.44e5;
  // negative entries count as nothing in the sum; at or below the limit nothing changes.
  struct Case {
    std::vector<float> conc, held;
    bool brought_down;
  };
  const Case cases[] = {
      {{3.0e5f, 2.0e5f}, {2.16e5f, 1.44e5f}, true},
      {{3.0e5f, -1.0f, 2.0e5f}, {2.16e5f, -0.72f, 1.44e5f}, true},
      {{3.6e5f, 0.f, 0.f}, {3.6e5f, 0.f, 0.f}, false},
      {{1.0e5f, 2.0e5f, 5.0e4f}, {1.0e5f, 2.0e5f, 5.0e4f}, false},
  };
  for (const Case& c : cases) {
    std::vector<float> v = c.conc;
    EXPECT_EQ(hold_in_layer_water(v.data(), static_cast<int>(v.size())), c.brought_down);
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.held[i], 1e-5 * std::abs(c.held[i]) + 1e-6) << i;
  }
}

TEST(LayerWaterHold, NoHruDayOfTheWatershedPrintsMoreThanItsWaterHolds) {
  // The watershed example with the daily HRU salt and constituent tables on: its dry summers dry
  // layers to their last 1e-6 mm of water, and every concentration printed stays within what that
  // water holds, the kind's solutes together.
  test_support::TestFolder dir("examples/watershed");
  ASSERT_TRUE(dir.replace_first("print.prt", "hru_salt              n", "hru_salt              y"));
  ASSERT_TRUE(dir.replace_first("print.prt", "hru_cs                n", "hru_cs                y"));
  dir.enter();
  reset_all_modules();
  std::string console;
  ASSERT_EQ(test_support::run_plov_here(&console), 0) << console;
  for (const char* table : {"hru_salt_day.csv", "hru_cs_day.csv"}) {
    SCOPED_TRACE(table);
    const std::vector<std::string> lines = test_support::lines_of(dir.get(table));
    const auto split = [](const std::string& line) {
      std::vector<std::string> words;
      std::size_t p = 0;
      while (p <= line.size()) {
        std::size_t e = line.find(',', p);
        if (e == std::string::npos) e = line.size();
        std::string w = line.substr(p, e - p);
        w.erase(0, w.find_first_not_of(' '));
        w.erase(w.find_last_not_of(' ') + 1);
        words.push_back(w);
        p = e + 1;
      }
      return words;
    };
    std::size_t h = 0;
    while (h < lines.size() && split(lines[h]).front() != "jday") ++h;
    ASSERT_LT(h, lines.size());
    const std::vector<std::string> heading = split(lines[h]);
    std::vector<std::size_t> conc_columns;
    for (std::size_t k = 0; k < heading.size(); ++k)
      if (heading[k].rfind("conc_", 0) == 0) conc_columns.push_back(k);
    ASSERT_FALSE(conc_columns.empty());
    double highest = 0.0;
    int days = 0;
    for (std::size_t r = h + 1; r < lines.size(); ++r) {
      const std::vector<std::string> w = split(lines[r]);
      if (w.size() < heading.size()) continue;
      ++days;
      // The limit holds for the kind's solutes together: their concentrations' sum, within half a
      // unit of each printed value's last digit.
      double sum = 0.0, rounding = 0.0;
      for (std::size_t k : conc_columns) {
        const double v = std::strtod(w[k].c_str(), nullptr);
        EXPECT_LE(v, water_limit) << heading[k] << " on line " << r + 1;
        highest = std::max(highest, v);
        sum += std::max(v, 0.0);
        rounding += half_last_digit(w[k]);
      }
      EXPECT_LE(sum, water_limit + rounding) << "the sum on line " << r + 1;
    }
    // Every printed day of the example's 16 HRUs: more than three years of them.
    EXPECT_GT(days, 16 * 365 * 3);
  }
  dir.leave();
  reset_all_modules();
}
