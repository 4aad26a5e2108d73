// The other constituents in HRU soils and plants: the input files, the initial amounts, the
// sorption split, root shares and uptake, and fertilizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_reactions_module.h"
#include "constituents/cs_read.h"
#include "constituents/cs_soil_plant.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/cs_support.h"
#include "constituents/hru_cs_module.h"
#include "constituents/hru_ini_read.h"
#include "constituents/hru_soil_constituents.h"
#include "constituents/run_time_values.h"
#include "constituents/soil_plant_cs_link.h"
#include "constituents/soil_transport.h"
#include "control/module_reset.h"
#include "control/run_needs_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/database_counts_module.h"
#include "input/mgt_db.h"
#include "input/plant_db.h"
#include "input/soil_db.h"
#include "input/urban_septic_db.h"
#include "output/cs/cs_output_writers.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/stop.h"
#include "support/fp_mode_guard.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

using namespace cs_soil_plant_module;
using namespace hru_cs_module;

namespace {

class CsSoilPlant : public ::testing::Test {
 protected:
  test_support::TestFolder dir{{}, true};
  void SetUp() override {
    reset_all_modules();
    cs_test::declare_cs();
  }
  void TearDown() override { reset_all_modules(); }
};

}  // namespace

TEST_F(CsSoilPlant, InitialSetsComeFromTheSoilPlantRecordAndFallBackToSetOne) {
  auto& dc = database_counts_module::database_counts;
  dc.soil_plant_ini_count = 3;
  dir.put("soil_plant.ini_cs", "soil_plant.ini_cs\nname pest path salt hmet cs\n"
                               "sp1 p1 null s1 null wet\nsp2 p1 null s1 null null\n");
  dir.put("cs_hru.ini", "cs_hru.ini\nh1\nh2\nh3\nh4\n"
                        "dry\n1.0 2.0 3.0 10.0 20.0 30.0\n0 0 0 0 0 0\n"
                        "wet\n4.0 5.0 6.0 40.0 50.0 60.0\n0 0 0 0 0 0\n"
                        "partial\n1 1 1 1 1 1\n");
  dir.put("cs_irrigation", "cs_irrigation\nname seo4 seo3 boron\nirr1 0.1 0.2 0.3\nirr2 0.4 0.5 0.6\n");
  soil_plant_ini_cs_read();
  read_cs_hru_ini();
  read_cs_irrigation();
  ASSERT_EQ(soil_plant_cs_sets.ubound(), 3);
  EXPECT_EQ(soil_plant_cs_sets(1).cs_set, "wet");
  EXPECT_EQ(soil_plant_cs_sets(3).cs_set, "");  // after the end of the file: the default
  EXPECT_EQ(cs_ini_count, 2);                   // the incomplete third record does not count
  EXPECT_EQ(cs_irr_count, 2);

  // HRU 1 names "wet" (set 2), HRU 2 names none ("null": set 1).
  cs_test::one_hru(2.0f, {{200.f, 50.f, 1.5f}, {300.f, 100.f, 1.4f}});
  auto& h = hru_module::hru;
  h.allocate(0, 2);
  h(1).area_ha = 2.0f;
  h(2).area_ha = 5.0f;
  h(1).db.soil_plant_init = 1;
  h(2).db.soil_plant_init = 2;
  soil_module::soil.allocate(0, 2);
  for (int j = 1; j <= 2; ++j) {
    auto& s = soil_module::soil(j);
    s.nly = 2;
    s.phys.allocate(1, 2);
    s.phys(1).thick = 200.f;
    s.phys(1).st = 50.f;
    s.phys(1).bd = 1.5f;
    s.phys(2).thick = 300.f;
    s.phys(2).st = 100.f;
    s.phys(2).bd = 1.4f;
  }
  hru_soil_cs = {};
  hru_cs_bal = {};
  hru_cs_init();
  ASSERT_EQ(hru_soil_cs.ubound(), 2);
  const auto& l1 = hru_soil_cs(1);
  EXPECT_FLOAT_EQ(l1(1).cs_conc(1), 4.0f);
  // 50 mm of water at 4 mg/L is 2 kg/ha; twice the water holds twice the mass.
  EXPECT_NEAR(l1(1).cs(1), 2.0f, 1e-5f);
  EXPECT_NEAR(l1(2).cs(1), 4.0f, 1e-5f);
  // 40 mg/kg in 200 mm of soil at 1.5 Mg/m3: 3 000 000 kg/ha of soil, 120 kg/ha.
  EXPECT_FLOAT_EQ(l1(1).cs_sorb_conc(1), 40.0f);
  EXPECT_NEAR(l1(1).cs_sorb(1), 120.0f, 1e-3f);
  EXPECT_FLOAT_EQ(hru_soil_cs(2)(1).cs_conc(3), 3.0f);
  EXPECT_NEAR(hru_soil_cs(2)(2).cs_sorb(2), 300.f / 100.f * 1.4f * 20.f, 1e-3f);
  // Irrigation water from the record at the position of the initial set.
  EXPECT_FLOAT_EQ(hru_irr_cs(1).cs_conc(2), 0.5f);
  EXPECT_FLOAT_EQ(hru_irr_cs(2).cs_conc(2), 0.2f);
}

// With constituents in the run, a "soil_plant.ini_cs" that is missing or holds no line gives
// every soil and plant set set 1 of every starting file, and diagnostics.out says so once. A line
// naming a starting set while the constituent list "constituents.cs" is missing or empty stops at
// that line: the run would carry none of them.
TEST_F(CsSoilPlant, MissingSetsTakeSetOneWithANoteAndAMissingConstituentListStops) {
  database_counts_module::database_counts.soil_plant_ini_count = 1;
  db_module::sol_plt_ini.allocate(1, 1);
  db_module::sol_plt_ini(1).name = "crop_start";
  const std::string sets = "soil_plant.ini_cs\nname pest path salt hmet cs\nsp1 null null null null cs_soil\n";
  const struct {
    const char* what;
    const char* file;  // nullptr: no file
    bool list_missing;
    int status;           // -1: the read returns
    const char* message;  // on the console (no diagnostics.out is open here)
  } cases[] = {
      {"sets file missing", nullptr, false, -1,
       "soil_plant.ini_cs is missing: every HRU takes set 1 of every constituent starting-set file"},
      {"sets file of its heading only", "t\nh\n", false, -1,
       "soil_plant.ini_cs holds no records: every HRU takes set 1 of every constituent starting-set file"},
      {"constituent list missing", "", true, 1,
       "soil_plant.ini_cs line 3: set sp1 names constituent set \"cs_soil\", but the constituent list "
       "\"constituents.cs\" is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove("soil_plant.ini_cs");
    if (c.file != nullptr) dir.put("soil_plant.ini_cs", *c.file != '\0' ? c.file : sets);
    if (c.list_missing) constituent_mass_module::constituent_catalog = {};
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([] { soil_plant_ini_cs_read(); }), c.status);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    if (c.status == -1) {
      // Linked against a table that holds other names, the sets no line gave keep set 1, also
      // for the salt group, whose unnamed sets on a line give none.
      cs_ini_sets.allocate(1, 1);
      cs_ini_sets(1).name = "other";
      soil_plant_cs_link(cs_ini_sets, 1, &SOIL_PLANT_CS_SET::salt_set, &SOIL_PLANT_CS_SET::salt_ini, 0);
      soil_plant_cs_link(cs_ini_sets, 1, &SOIL_PLANT_CS_SET::cs_set, &SOIL_PLANT_CS_SET::cs_ini, 1);
      const auto& s = soil_plant_cs_sets(1);
      EXPECT_EQ(s.pest_ini + s.path_ini + s.salt_ini + s.hmet_ini + s.cs_ini, 5);
    }
  }
  // Without constituents and without the file, nothing names a set: the defaults stand, unnoted.
  std::remove("soil_plant.ini_cs");
  testing::internal::CaptureStdout();
  soil_plant_ini_cs_read();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(soil_plant_cs_sets(1).cs_ini, 1);
}

// A line of "soil_plant.ini_cs" that names a set "cs_hru.ini" lacks stops naming the line, as a
// salt set does; a set it names is found wherever it stands, and "null" keeps set 1.
TEST_F(CsSoilPlant, ANamedConstituentSetThatIsNotThereStops) {
  database_counts_module::database_counts.soil_plant_ini_count = 2;
  const std::string ini = "cs_hru.ini\nh1\nh2\nh3\nh4\ndry\n1 2 3 10 20 30\n0 0 0 0 0 0\n"
                          "wet\n4 5 6 40 50 60\n0 0 0 0 0 0\n";
  const struct {
    const char* second;   // the cs set of the second line
    const char* file;     // "cs_hru.ini" text; nullptr: no file
    int status;
    const char* message;
    int set;              // the second line's set when the read returns
  } cases[] = {
      {"wet", ini.c_str(), -1, "", 2},
      {"null", ini.c_str(), -1, "", 1},
      {"moist", ini.c_str(), 1,
       "soil_plant.ini_cs line 4: set sp2 names constituent set \"moist\", but the constituent set database "
       "\"cs_hru.ini\" does not hold it",
       0},
      {"wet", nullptr, 1,
       "soil_plant.ini_cs line 3: set sp1 names constituent set \"dry\", but the constituent set database "
       "\"cs_hru.ini\" is missing",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    std::remove("cs_hru.ini");
    if (c.file != nullptr) dir.put("cs_hru.ini", c.file);
    dir.put("soil_plant.ini_cs", std::string("t\nname pest path salt hmet cs\nsp1 null null null null dry\n") +
                                     "sp2 null null null null " + c.second + "\n");
    soil_plant_ini_cs_read();
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([] { read_cs_hru_ini(); }), c.status);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    if (c.status != -1) continue;
    soil_plant_cs_link(cs_ini_sets, cs_ini_count, &SOIL_PLANT_CS_SET::cs_set, &SOIL_PLANT_CS_SET::cs_ini, 1);
    EXPECT_EQ(soil_plant_cs_sets(1).cs_ini, 1);
    EXPECT_EQ(soil_plant_cs_sets(2).cs_ini, c.set);
  }
}

// Without "cs_hru.ini" there is no starting set: the soil starts without constituents.
TEST_F(CsSoilPlant, WithoutInitialSetsTheSoilStartsEmpty) {
  cs_test::one_hru(1.0f, {{100.f, 20.f, 1.3f}});
  database_counts_module::database_counts.soil_plant_ini_count = 1;
  dir.put("soil_plant.ini_cs", "soil_plant.ini_cs\nname pest path salt hmet cs\nsp1 null null null null null\n");
  soil_plant_ini_cs_read();
  read_cs_hru_ini();
  hru_cs_init();
  EXPECT_FLOAT_EQ(hru_soil_cs(1)(1).cs(1), 0.0f);
  EXPECT_FLOAT_EQ(hru_soil_cs(1)(1).cs_sorb(3), 0.0f);
}

// One layer of 100 mm water, 200 mm soil at 1.5 Mg/m3 on 1 ha: 1000 m3 of water and 3 000 000 kg
// of soil, so Kd x M / (1000 V) = 3 Kd. From 2 kg/ha dissolved and 0.4 kg/ha sorbed:
TEST_F(CsSoilPlant, SorptionSplitsTheLayerMassByThePartitionCoefficient) {
  struct Case {
    float kd;
    float dissolved;  // kg/ha after
  };
  const Case cases[] = {{0.f, 2.4f}, {1.f, 2.4f / 4.f}, {1000.f, 2.4f / 3001.f}};
  for (const Case& c : cases) {
    cs_test::one_hru(1.0f, {{200.f, 100.f, 1.5f}});
    auto& set = cs_reactions_module::hru_cs_reaction_sets(1);
    set.kd_seo4 = set.kd_seo3 = set.kd_born = c.kd;
    auto& l = hru_soil_cs(1)(1);
    for (int i = 1; i <= 3; ++i) {
      l.cs(i) = 2.0f;
      l.cs_sorb(i) = 0.4f;
      l.cs_conc(i) = 99.f;  // a stale concentration plays no part
    }
    hru_cs_sorption(1);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_NEAR(l.cs(i), c.dissolved, 1e-5f) << "Kd " << c.kd;
      EXPECT_NEAR(l.cs(i) + l.cs_sorb(i), 2.4f, 1e-5f) << "Kd " << c.kd;
      EXPECT_NEAR(l.cs_conc(i), c.dissolved * 1.0e6f / 1000.f / 1000.f, 1e-5f);
      EXPECT_NEAR(l.cs_sorb_conc(i), (2.4f - c.dissolved) * 1.0e6f / 3.0e6f, 1e-6f);
      EXPECT_NEAR(hru_cs_bal(1)(i).sorb, 2.0f - c.dissolved, 1e-5f);
    }
  }
}

// Without the HRUs' day records nothing reads a layer's dissolved concentration: the masses split
// as above (Kd 1: 2.4 / 4 dissolved), the concentration keeps what it held.
TEST_F(CsSoilPlant, WithoutDayRecordsSorptionLeavesTheDissolvedConcentration) {
  cs_test::one_hru(1.0f, {{200.f, 100.f, 1.5f}});
  run_needs_module::run_needs.hru_cs_day_record = false;
  auto& set = cs_reactions_module::hru_cs_reaction_sets(1);
  set.kd_seo4 = set.kd_seo3 = set.kd_born = 1.f;
  auto& l = hru_soil_cs(1)(1);
  for (int i = 1; i <= 3; ++i) {
    l.cs(i) = 2.0f;
    l.cs_sorb(i) = 0.4f;
    l.cs_conc(i) = 99.f;
  }
  hru_cs_sorption(1);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(l.cs(i), 0.6f, 1e-5f);
    EXPECT_NEAR(l.cs_sorb(i), 1.8f, 1e-5f);
    EXPECT_NEAR(l.cs_sorb_conc(i), 1.8f * 1.0e6f / 3.0e6f, 1e-6f);
    EXPECT_EQ(l.cs_conc(i), 99.f);
    EXPECT_NEAR(hru_cs_bal(1)(i).sorb, 1.4f, 1e-5f);
  }
}

TEST_F(CsSoilPlant, SorptionBalanceClosesOverLayersAndADryLayerHoldsAllSorbed) {
  cs_test::one_hru(3.0f, {{150.f, 40.f, 1.3f}, {250.f, 0.f, 1.5f}, {400.f, 90.f, 1.6f}});
  auto& set = cs_reactions_module::hru_cs_reaction_sets(1);
  set.kd_seo4 = 0.7f;
  set.kd_seo3 = 2.5f;
  set.kd_born = 0.1f;
  auto& layers = hru_soil_cs(1);
  float total[4] = {}, dissolved[4] = {};
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= 3; ++i) {
      layers(k).cs(i) = 0.3f * k + 0.1f * i;
      layers(k).cs_sorb(i) = 0.05f * k * i;
      total[i] += layers(k).cs(i) + layers(k).cs_sorb(i);
      dissolved[i] += layers(k).cs(i);
    }
  hru_cs_sorption(1);
  for (int i = 1; i <= 3; ++i) {
    float t = 0.f, d = 0.f;
    for (int k = 1; k <= 3; ++k) {
      t += layers(k).cs(i) + layers(k).cs_sorb(i);
      d += layers(k).cs(i);
    }
    EXPECT_NEAR(t, total[i], 1e-5f);
    EXPECT_NEAR(hru_cs_bal(1)(i).sorb, dissolved[i] - d, 1e-5f);
    EXPECT_FLOAT_EQ(layers(2).cs(i), 0.f);
    EXPECT_FLOAT_EQ(layers(2).cs_conc(i), 0.f);
  }
}

// The three constituents of a layer are sorbed side by side: every layer's masses and sorbed
// concentrations, its dissolved concentrations (where no hold to the water's limit applies) and
// the balance carry the bits of the one-by-one form, with and without the day's concentrations,
// in both floating-point modes, for layers dry, nearly dry, without soil mass, with boron beyond
// its solubility, with signed zeros, subnormals and a NaN.
TEST_F(CsSoilPlant, ThreeConstituentsSorbedSideBySideKeepTheOneByOneBits) {
  struct LayerCase {
    cs_test::Layer soil;
    float cs[3], sorb[3];
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float sub = std::numeric_limits<float>::denorm_min() * 64.f;
  const LayerCase table[] = {
      {{150.f, 40.f, 1.3f}, {0.4f, 0.2f, 0.7f}, {0.05f, 0.1f, 0.15f}},
      {{250.f, 0.f, 1.5f}, {0.3f, 0.1f, 0.2f}, {0.2f, 0.f, 0.1f}},
      {{100.f, 1.0e-6f, 1.4f}, {0.01f, 0.02f, 0.03f}, {1.f, 2.f, 3.f}},
      {{100.f, 30.f, 0.f}, {0.5f, 0.5f, 0.5f}, {0.f, 0.f, 0.f}},
      {{200.f, 0.5f, 1.6f}, {0.f, 0.f, 900.f}, {0.f, 0.f, 50.f}},
      {{120.f, 25.f, 1.2f}, {-0.f, sub, 0.f}, {0.f, -0.f, sub}},
      {{300.f, 60.f, 1.5f}, {nan, 0.3f, 0.2f}, {0.1f, nan, 0.4f}},
  };
  const float kd[3] = {0.7f, 2.5f, 0.1f};
  const float area = 3.0f;
  for (const bool with_conc : {false, true}) {
    SCOPED_TRACE(with_conc ? "with the concentrations" : "without the concentrations");
    test_support::in_both_fp_modes([&]() {
      std::vector<cs_test::Layer> soil;
      for (const LayerCase& c : table) soil.push_back(c.soil);
      cs_test::one_hru(area, soil);
      run_needs_module::run_needs.hru_cs_day_record = with_conc;
      auto& set = cs_reactions_module::hru_cs_reaction_sets(1);
      set.kd_seo4 = kd[0];
      set.kd_seo3 = kd[1];
      set.kd_born = kd[2];
      auto& layers = hru_soil_cs(1);
      for (int k = 1; k <= static_cast<int>(std::size(table)); ++k)
        for (int i = 1; i <= 3; ++i) {
          layers(k).cs(i) = table[k - 1].cs[i - 1];
          layers(k).cs_sorb(i) = table[k - 1].sorb[i - 1];
          layers(k).cs_conc(i) = 5.f;
        }
      hru_cs_sorption(1);
      const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
      double before[3] = {}, after[3] = {};
      for (int k = 1; k <= static_cast<int>(std::size(table)); ++k) {
        const LayerCase& c = table[k - 1];
        const float vol = c.soil.st / 1000.f * 10000.f * area;
        const float mass = c.soil.thick / 1000.f * 10000.f * area * c.soil.bd * 1000.f;
        float conc[3];
        bool held = false;
        for (int i = 0; i < 3; ++i) {
          const float d0 = c.cs[i] * 1.0e6f * area;
          const float total = d0 + c.sorb[i] * 1.0e6f * area;
          float d1 = 0.f;
          if (vol > 0.f) d1 = total / (kd[i] * mass / (1000.f * vol) + 1.f);
          if (i == 2) d1 = std::min(d1, 8200.f * vol * 1000.f);
          const float sorbed = total - d1;
          conc[i] = vol > 0.f ? d1 / vol / 1000.f : 0.f;
          held = held || conc[i] > 3.6e5f / 4.f;
          EXPECT_EQ(bits(layers(k).cs(i + 1)), bits(d1 / 1.0e6f / area)) << "layer " << k << " cs " << i + 1;
          EXPECT_EQ(bits(layers(k).cs_sorb(i + 1)), bits(sorbed / 1.0e6f / area)) << "layer " << k << " sorb " << i + 1;
          EXPECT_EQ(bits(layers(k).cs_sorb_conc(i + 1)), bits(mass > 0.f ? sorbed / mass : 0.f))
              << "layer " << k << " sorbed conc " << i + 1;
          before[i] += d0;
          after[i] += d1;
        }
        for (int i = 0; i < 3 && !held; ++i)
          EXPECT_EQ(bits(layers(k).cs_conc(i + 1)), bits(with_conc ? conc[i] : 5.f)) << "layer " << k << " conc " << i + 1;
      }
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bits(hru_cs_bal(1)(i + 1).sorb), bits(static_cast<float>((before[i] - after[i]) / 1.0e6 / area)))
            << "balance " << i + 1;
      reset_all_modules();
      cs_test::declare_cs();
    });
  }
}

TEST(CsRootShare, SharesOfTheRootZoneByLayer) {
  struct Case {
    float bottom, thick, root, share;
  };
  const Case cases[] = {
      {200.f, 200.f, 500.f, 0.4f}, {400.f, 200.f, 500.f, 0.4f}, {700.f, 300.f, 500.f, 0.2f},
      {200.f, 200.f, 100.f, 1.0f}, {400.f, 200.f, 100.f, 0.0f}, {200.f, 200.f, 0.f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(cs_root_share(c.bottom, c.thick, c.root), c.share, 1e-6f) << c.bottom << " " << c.root;
}

// Two growing plants each take up their own rate once: the community's first plant is not
// counted twice; a layer never gives more than it holds.
TEST_F(CsSoilPlant, EachGrowingPlantTakesUpItsOwnRateOnce) {
  cs_test::one_hru(1.0f, {{200.f, 50.f, 1.5f}, {200.f, 50.f, 1.5f}, {300.f, 50.f, 1.5f}});
  auto& pc = plant_module::pcom;
  pc.allocate(1, 1);
  pc(1).npl = 2;
  pc(1).growth.allocate(1, 2);
  pc(1).status.allocate(1, 2);
  pc(1).growth(1).root_dep = 500.f;
  pc(1).growth(2).root_dep = 200.f;
  pc(1).status(1).pl_db = 1;
  pc(1).status(2).pl_db = 2;
  auto& pm = organic_mineral_mass_module::pl_mass;
  pm.allocate(1, 1);
  pm(1).root.allocate(1, 2);
  pm(1).root(1).mass = 10.f;
  pm(1).root(2).mass = 5.f;
  cs_uptake_on = true;
  cs_uptake_rates.allocate(1, 2, 1, 3, 0.f);
  cs_uptake_rates(1, 1) = 1.0f;  // plant 1: 1 kg/ha per day of seo4
  cs_uptake_rates(2, 1) = 0.5f;  // plant 2: 0.5 kg/ha per day of seo4
  cs_uptake_rates(1, 3) = 10.f;  // more boron than the layers hold
  auto& layers = hru_soil_cs(1);
  for (int k = 1; k <= 3; ++k) {
    layers(k).cs(1) = 5.f;
    layers(k).cs(3) = 1.f;
  }
  for (int ipl = 1; ipl <= 2; ++ipl) {
    plant_cs_uptake(1, ipl);
  }
  // Plant 1: shares 0.4, 0.4, 0.2 of 1 kg/ha; plant 2: all of 0.5 kg/ha from the first layer.
  EXPECT_NEAR(layers(1).cs(1), 5.f - 0.4f - 0.5f, 1e-6f);
  EXPECT_NEAR(layers(2).cs(1), 5.f - 0.4f, 1e-6f);
  EXPECT_NEAR(layers(3).cs(1), 5.f - 0.2f, 1e-6f);
  EXPECT_NEAR(hru_cs_bal(1)(1).uptk, 1.5f, 1e-6f);
  // Boron: share x 10 kg/ha exceeds the 1 kg/ha of each layer, which gives what it has.
  for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(layers(k).cs(3), 0.f);
  EXPECT_NEAR(hru_cs_bal(1)(3).uptk, 3.f, 1e-6f);
  // A plant without roots takes nothing.
  pm(1).root(2).mass = 0.f;
  plant_cs_uptake(1, 2);
  EXPECT_NEAR(hru_cs_bal(1)(1).uptk, 1.5f, 1e-6f);
}

// The three constituents of a layer are taken up side by side: every layer mass and balance sum
// carries the bits of the one-by-one form u = max(0, min(mass, share x rate)), mass - u, sum + u
// over the layers in order, in both floating-point modes, for masses at their edges (zero, -0, a
// subnormal, NaN, a negative, near the largest float), rates of 0 and 10, layers below the roots
// and a layer whose record holds only two constituents.
TEST_F(CsSoilPlant, ThreeConstituentsTakenUpSideBySideKeepTheOneByOneBits) {
  struct LayerCase {
    float thick;
    float cs[3];
    int held;  // constituents the layer's record holds
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float sub = std::numeric_limits<float>::denorm_min() * 64.f;
  const LayerCase table[] = {
      {100.f, {5.f, 0.25f, 1.f}, 3},         {100.f, {0.f, -0.f, sub}, 3},  {50.f, {nan, 2.f, -1.f}, 3},
      {100.f, {-sub, 3.0e38f, 1.0e-30f}, 3}, {100.f, {0.7f, 0.1f, 9.f}, 2}, {150.f, {1.f, 1.f, 1.f}, 3},
      {300.f, {2.f, 2.f, 2.f}, 3},
  };
  const float rates[3] = {1.f, 0.f, 10.f};
  const float root_depth = 520.f;  // the last layer lies below the roots
  std::vector<cs_test::Layer> soil;
  for (const LayerCase& c : table) soil.push_back({c.thick, 10.f, 1.4f});
  const auto run = [&]() {
    cs_test::one_hru(1.0f, soil);
    auto& layers = hru_soil_cs(1);
    for (int k = 1; k <= static_cast<int>(std::size(table)); ++k) {
      const LayerCase& c = table[k - 1];
      layers(k).cs.allocate(1, c.held, 0.f);
      for (int i = 1; i <= c.held; ++i) layers(k).cs(i) = c.cs[i - 1];
    }
    auto& pc = plant_module::pcom;
    pc.allocate(1, 1);
    pc(1).npl = 1;
    pc(1).growth.allocate(1, 1);
    pc(1).status.allocate(1, 1);
    pc(1).growth(1).root_dep = root_depth;
    pc(1).status(1).pl_db = 1;
    organic_mineral_mass_module::pl_mass.allocate(1, 1);
    organic_mineral_mass_module::pl_mass(1).root.allocate(1, 1);
    organic_mineral_mass_module::pl_mass(1).root(1).mass = 1.f;
    cs_uptake_on = true;
    cs_uptake_rates.allocate(1, 1, 1, 3, 0.f);
    for (int i = 1; i <= 3; ++i) cs_uptake_rates(1, i) = rates[i - 1];
    for (int i = 1; i <= 3; ++i) hru_cs_bal(1)(i).uptk = 0.5f;
    plant_cs_uptake(1, 1);
    // The one-by-one form.
    float sum[3] = {0.5f, 0.5f, 0.5f};
    float z = 0.f;
    for (int k = 1; k <= static_cast<int>(std::size(table)); ++k) {
      const LayerCase& c = table[k - 1];
      z += c.thick;
      const float share = cs_root_share(z, c.thick, root_depth);
      for (int i = 0; i < c.held; ++i) {
        // The table's values, and each step's result, reach the next step of the one-by-one form
        // unknown when the test is built, so that each operation runs in the mode of the run, as
        // the program's do, not folded or rewritten by the compiler's rules (by which a subnormal
        // less +0 is itself, where the program's mode reads it as a zero).
        float mass = test_runtime::value(c.cs[i]);
        if (share > 0.f) {
          const float u =
              test_runtime::value(std::max(0.f, std::min(mass, share * test_runtime::value(rates[i]))));
          mass -= u;
          sum[i] += u;
        }
        EXPECT_EQ(std::bit_cast<std::uint32_t>(layers(k).cs(i + 1)), std::bit_cast<std::uint32_t>(mass))
            << "layer " << k << " constituent " << i + 1;
      }
    }
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(hru_cs_bal(1)(i + 1).uptk), std::bit_cast<std::uint32_t>(sum[i]))
          << "constituent " << i + 1;
    reset_all_modules();
    cs_test::declare_cs();
  };
  test_support::in_both_fp_modes(run);
}

TEST_F(CsSoilPlant, FertilizerGoesToTheTopLayersOrTheWetlandAndAddsUpOverADay) {
  database_counts_module::database_counts.fertilizer_count = 2;
  dir.put("fertilizer.frt_cs", "fertilizer.frt_cs\nname seo4 seo3 boron\nplain 0 0 0\nselen 0.01 0.002 0.03\n");
  read_fertilizer_frt_cs();
  ASSERT_TRUE(fert_cs_on);
  EXPECT_FLOAT_EQ(fert_cs(2).born, 0.03f);
  cs_test::one_hru(2.0f, {{200.f, 50.f, 1.5f}, {300.f, 50.f, 1.5f}});
  auto& ca = db_module::chem_app_db;
  ca.allocate(0, 1);
  ca(1).surf_frac = 0.2f;
  cs_fert_layer_apply(1, 2, 100.f, 1);
  auto& layers = hru_soil_cs(1);
  EXPECT_NEAR(layers(1).cs(1), 0.2f, 1e-6f);
  EXPECT_NEAR(layers(2).cs(1), 0.8f, 1e-6f);
  EXPECT_NEAR(hru_cs_bal(1)(1).fert, 1.0f, 1e-6f);
  EXPECT_NEAR(hru_cs_bal(1)(3).fert, 3.0f, 1e-5f);
  cs_fert_layer_apply(1, 2, 100.f, 1);
  EXPECT_NEAR(hru_cs_bal(1)(1).fert, 2.0f, 1e-6f);

  // Into the wetland water: kg over the HRU's 2 ha, and the soil is not touched.
  cs_fert_apply(1, 2, 100.f);
  cs_fert_apply(1, 2, 50.f);
  EXPECT_NEAR(hru_wet_cs(1).cs(1), 3.0f, 1e-6f);
  EXPECT_NEAR(wet_cs_d(1)(1).fert, 3.0f, 1e-6f);
  EXPECT_NEAR(layers(1).cs(1), 0.4f, 1e-6f);
  // Fertilizer record 0 or without the file: nothing.
  cs_fert_layer_apply(1, 0, 100.f, 1);
  EXPECT_NEAR(layers(1).cs(1), 0.4f, 1e-6f);
}

TEST_F(CsSoilPlant, UptakeUrbanAndBoronTablesFollowTheirDatabases) {
  auto& dc = database_counts_module::database_counts;
  dc.plant_db_count = 2;
  dir.put("cs_uptake", "cs_uptake\nh1\nh2\ncorn 0.1 0.2 0.3\nsoybean 0.4 0.5 0.6\nextra 9 9 9\n");
  dir.put("cs_plants_boron", "cs_plants_boron\nline\n1\na\nb\nc\nd\ncorn 1.5 2.5\nsoybean 3.5 4.5\n");
  cs_uptake_read();
  cs_plants_boron_read();
  EXPECT_TRUE(cs_uptake_on);
  EXPECT_EQ(cs_uptake_rates.extent(1), 2);
  EXPECT_FLOAT_EQ(cs_uptake_rates(2, 3), 0.6f);
  EXPECT_EQ(cs_plants_boron_switch, 1);
  EXPECT_FLOAT_EQ(cs_plants_boron(2, 1), 3.5f);
  dir.put("cs_uptake", "cs_uptake\nh1\nh2\ncorn 0.1 x 0.3\n");
  EXPECT_EQ(test_support::stop_status([] { cs_uptake_read(); }), 1);
}

// "cs_uptake" pairs its lines with the plant records by position: a plant the database gives
// twice (a repeat with the same values passes the plant database's own check) stops naming the
// line that belongs to the repeat, or the last line when the file has none for it.
TEST_F(CsSoilPlant, UptakeLinesStopOnAPlantTheDatabaseGivesTwice) {
  auto& dc = database_counts_module::database_counts;
  const char* const lines = "cs_uptake\nh1\nh2\ncorn 0.1 0.2 0.3\nsoybean 0.4 0.5 0.6\nrice 0.7 0.8 0.9\n";
  struct Case {
    std::vector<const char*> plants;
    const char* message;  // empty: the read returns
  };
  const Case cases[] = {
      {{"corn", "soybean", "rice"}, ""},
      {{"corn", "corn", "soybean"},
       "cs_uptake line 5: the lines of this file follow the plant database \"plants.plt\" record by record, but it "
       "gives plant \"corn\" twice (records 1 and 2), so the lines after the repeat would fall on other plants: "
       "give each plant one record"},
      {{"corn", "soybean", "rice", "soybean"}, "cs_uptake line 6: the lines of this file follow the plant database"},
  };
  dir.put("cs_uptake", lines);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plants.size());
    dc.plant_db_count = static_cast<int>(c.plants.size());
    db_module::plant_db.allocate(0, dc.plant_db_count);
    for (int p = 1; p <= dc.plant_db_count; ++p) db_module::plant_db(p).name = c.plants[static_cast<std::size_t>(p - 1)];
    testing::internal::CaptureStdout();
    const int status = test_support::stop_status([] { cs_uptake_read(); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, *c.message == '\0' ? -1 : 1) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    if (*c.message == '\0') {
      EXPECT_FLOAT_EQ(cs_uptake_rates(3, 3), 0.9f);
    }
  }
}

TEST_F(CsSoilPlant, UrbanLinesFillEveryUrbanTypeOfTheirName) {
  database_counts_module::database_counts.urban_count = 3;
  auto& u = db_module::urban_db;
  u.allocate(0, 3);
  u(1).name = "resid";
  u(2).name = "comm";
  u(3).name = "resid";
  dir.put("cs_urban", "cs_urban\nname seo4 seo3 boron\nresid 0.1 0.2 0.3\n");
  read_cs_urban();
  EXPECT_FLOAT_EQ(cs_urban_conc(1, 2), 0.2f);
  EXPECT_FLOAT_EQ(cs_urban_conc(3, 3), 0.3f);
  EXPECT_FLOAT_EQ(cs_urban_conc(2, 1), 0.0f);  // no line names it
  // A line whose urban type "urban.urb" lacks would be dropped without a word: it stops.
  dir.put("cs_urban", "cs_urban\nname seo4 seo3 boron\nresid 0.1 0.2 0.3\nindust 9 9 9\n");
  test_support::expect_stop_with(test_support::run_capturing_stop(read_cs_urban),
                                 "cs_urban line 4: the line names urban land type \"indust\", but the urban land "
                                 "type database \"urban.urb\" does not hold it");
}

TEST_F(CsSoilPlant, PesticideSetUpKeepsTheLayersOtherConstituents) {
  cs_test::one_hru(1.0f, {{100.f, 20.f, 1.3f}, {200.f, 40.f, 1.4f}});
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.pest_list.num = 2;
  hru_irr_cs = {};
  hru_pest_soil_plant_init();
  // The irrigation water's pesticide list exists, empty; the soil layers carry no pesticide list
  // of their own (the HRU pesticide pools hold it).
  EXPECT_EQ(hru_irr_cs(1).pest.ubound(), 2);
  EXPECT_FLOAT_EQ(hru_irr_cs(1).pest(2), 0.f);
  EXPECT_FALSE(hru_soil_cs(1)(1).pest.allocated());
  EXPECT_EQ(hru_soil_cs(1)(1).cs.ubound(), 3);
}

TEST_F(CsSoilPlant, FertilizerAndUptakeOfTheDayStartFromZero) {
  cs_test::one_hru(1.0f, {{100.f, 20.f, 1.3f}});
  // Yesterday's values, cleared by the day's end, and irrigation water that allocation brought
  // after it, before the HRU's day.
  auto& b = hru_cs_bal(1)(2);
  b.fert = 0.4f;
  b.uptk = 0.3f;
  write_basin_cs_outputs();  // the day's end of a run with no basin table
  b.irsw = 0.2f;
  hru_constituent_day_start(1);
  EXPECT_FLOAT_EQ(b.fert, 0.f);
  EXPECT_FLOAT_EQ(b.uptk, 0.f);
  EXPECT_FLOAT_EQ(b.irsw, 0.2f);
  // Two applications and an uptake of the new day add up from there.
  fert_cs.allocate(0, 1);
  fert_cs(1).seo3 = 0.01f;
  fert_cs_on = true;
  cs_fert_layer_apply(1, 1, 10.f, 0);
  cs_fert_layer_apply(1, 1, 20.f, 0);
  EXPECT_NEAR(b.fert, 0.3f, 1e-6);
}
