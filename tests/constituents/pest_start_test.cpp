// The starting pesticide of the HRUs: the "pest_hru.ini" set named by the HRU's soil-plant
// constituent set lands in the HRU pesticide pools that the pesticide day works on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/hru_ini_read.h"
#include "constituents/hru_soil_constituents.h"
#include "constituents/pesticide_hru.h"
#include "control/module_reset.h"
#include "control/plov_main.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "management/mgt_module.h"
#include "management/mgt_pesticide.h"
#include "output/pesticide/pest_balance_module.h"
#include "plant/plant_module.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "support/test_folder.h"
#include "pest_support.h"
#include "support/in_process_run.h"

namespace {

// Two pesticides, two sets: "light" (soil 1 and 0.5 mg/kg, plant 0.4 and 0 kg/ha) and "heavy"
// (soil 2 and 0.5 mg/kg, plant 1 and 3 kg/ha).
const char* const pest_start_file =
    "pest_hru.ini\nname soil plant\nlight\natr 1.0 0.4\nmet 0.5 0.0\nheavy\natr 2.0 1.0\nmet 0.5 3.0\n";

// The fixture HRU with two soil-plant constituent sets naming `first` and `second`, the HRU on
// record `isp`, plants of leaf-area index lai1 and lai2; the sets read and the HRU set up.
void pest_start_setup(test_support::TestFolder& dir, const char* first, const char* second, int isp, float lai1,
                      float lai2, bool with_file = true) {
  pest_test::make_hru(1.f, 2, 0);
  auto& sets = cs_soil_plant_module::soil_plant_cs_sets;
  sets.allocate(1, 2);
  sets(1).pest_set = first;
  sets(2).pest_set = second;
  sets(1).line = 3;  // as the lines of "soil_plant.ini_cs" give them
  sets(2).line = 4;
  hru_module::hru(1).db.soil_plant_init = isp;
  plant_module::pcom(1).growth(1).lai = lai1;
  plant_module::pcom(1).growth(2).lai = lai2;
  if (with_file) dir.put("pest_hru.ini", pest_start_file);
  read_pest_hru_ini();
  hru_pest_soil_plant_init();
}

}  // namespace

TEST(PestStart, LayersAndFoliageStartFromTheNamedSet) {
  test_support::TestFolder dir({}, true);
  pest_start_setup(dir, "light", "heavy", 2, 1.f, 3.f);
  const auto& pp = mgt_module::hru_pest(1);
  // 1.3 Mg/m3 x 100 mm / 100 x 2 mg/kg = 2.6 kg/ha; the 300 mm layer holds three times as much.
  EXPECT_NEAR(pp.soil(1, 1), 2.6f, 1e-5);
  EXPECT_NEAR(pp.soil(2, 1), 7.8f, 1e-5);
  EXPECT_NEAR(pp.soil(2, 2), 1.95f, 1e-5);
  // The foliar amount is shared 1 : 3 by the leaf areas; nothing starts inside the plants.
  EXPECT_NEAR(pp.plant_on(1, 1), 0.25f, 1e-6);
  EXPECT_NEAR(pp.plant_on(2, 1), 0.75f, 1e-6);
  EXPECT_NEAR(pp.plant_on(1, 2) + pp.plant_on(2, 2), 3.f, 1e-5);
  EXPECT_FLOAT_EQ(pp.plant_in(2, 2), 0.f);
  EXPECT_FLOAT_EQ(pest_balance_module::hru_pest_d(2, 1).on_plant, 3.f);
  reset_all_modules();
}

TEST(PestStart, SetChoiceAndEdgeCases) {
  struct Case {
    const char* what;
    const char* first;
    const char* second;
    int isp;       // the HRU's soil-plant record
    float lai;     // leaf-area index of each plant
    bool file;     // "pest_hru.ini" present
    float soil11;  // expected pesticide 1 in layer 1, kg/ha
    float foliage; // expected pesticide 1 on both plants, kg/ha
    float on_plant;  // expected balance on_plant of pesticide 1
  };
  const std::vector<Case> cases = {
      {"a line naming \"null\" takes set 1", "light", "null", 2, 1.f, true, 1.3f, 0.4f, 0.4f},
      {"a record beyond the constituent sets takes set 1 of the file", "heavy", "heavy", 7, 1.f, true, 1.3f, 0.4f,
       0.4f},
      {"a bare community holds no foliar pesticide", "heavy", "light", 1, 0.f, true, 2.6f, 0.f, 1.f},
      {"no file and no set named: no starting pesticide", "null", "null", 1, 1.f, false, 0.f, 0.f, 0.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TestFolder dir({}, true);
    pest_start_setup(dir, c.first, c.second, c.isp, c.lai, c.lai, c.file);
    const auto& pp = mgt_module::hru_pest(1);
    EXPECT_NEAR(pp.soil(1, 1), c.soil11, 1e-5);
    EXPECT_NEAR(pp.plant_on(1, 1) + pp.plant_on(2, 1), c.foliage, 1e-6);
    EXPECT_FLOAT_EQ(pest_balance_module::hru_pest_d(1, 1).on_plant, c.on_plant);
    reset_all_modules();
  }
}

// A line naming a set that "pest_hru.ini" lacks, or naming one while the file is missing, stops
// naming the line: its HRUs would start from set 1.
TEST(PestStart, NamedSetThatIsNotThereStops) {
  for (const bool file : {true, false}) {
    SCOPED_TRACE(file);
    test_support::TestFolder dir({}, true);
    testing::internal::CaptureStdout();
    const int status =
        test_support::stop_status([&] { pest_start_setup(dir, "light", "nosuch", 2, 1.f, 1.f, file); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    const std::string message = file ? "soil_plant.ini_cs line 4: set  names pesticide set \"nosuch\", but the "
                                       "pesticide set database \"pest_hru.ini\" does not hold it"
                                     : "soil_plant.ini_cs line 3: set  names pesticide set \"light\", but the "
                                       "pesticide set database \"pest_hru.ini\" is missing";
    EXPECT_NE(out.find(message), std::string::npos) << out;
    reset_all_modules();
  }
}

TEST(PestStart, ManagementPoolsKeepTheStartingAmounts) {
  test_support::TestFolder dir({}, true);
  pest_start_setup(dir, "heavy", "light", 1, 1.f, 1.f);
  // The management set-up that follows the HRU set-up makes the pools only where none exist.
  mgt_pest_pools_allocate();
  EXPECT_NEAR(mgt_module::hru_pest(1).soil(1, 1), 2.6f, 1e-5);
  // The pesticide day then works on these amounts: the day's soil store is what the layers hold.
  hru_pest_day_start(1);
  hru_pest_soil_totals(1);
  EXPECT_NEAR(pest_balance_module::hru_pest_d(1, 1).soil, 2.6f + 7.8f, 1e-4);
  reset_all_modules();
}

TEST(PestStart, ExampleHrusStartWithTheSetOfPestHruIni) {
  test_support::TestFolder dir("examples/basic");
  dir.put("time.sim", "time.sim\nday_start yrc_start day_end yrc_end step\n1 2023 1 2023 1\n");
  // Without soil and plant initial sets every HRU takes set 1.
  dir.put("pest_hru.ini", "pest_hru.ini\nname soil plant\nstart_atrazine\natrazine 0.5 0.0\n");
  ASSERT_TRUE(dir.replace_first(
      "file.cio", "plant.ini       soil_plant.ini  om_water.ini    null            null            path_hru.ini",
      "plant.ini       soil_plant.ini  om_water.ini    pest_hru.ini    null            path_hru.ini"));
  dir.enter();
  reset_all_modules();
  std::string console;
  int status = test_support::run_plov_here(&console);
  ASSERT_EQ(status, 0) << console;
  // HRU 2 is never sprayed: all it holds is what it started with, less one day's losses.
  const auto& sol = soil_module::soil(2);
  float start = 0.f, held = 0.f;
  for (int l = 1; l <= sol.nly; ++l) {
    start += sol.phys(l).bd * sol.phys(l).thick / 100.f * 0.5f;
    held += mgt_module::hru_pest(2).soil(l, 1);
  }
  EXPECT_GT(held, 0.9f * start);
  EXPECT_LE(held, start * (1.f + 1e-5f));
  dir.leave();
  reset_all_modules();
}
