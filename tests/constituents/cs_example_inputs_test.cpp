// The other-constituent inputs of the example project read as a run with seo4, seo3 and boron
// reads them: every file is complete and reaches every object it names.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_reactions_module.h"
#include "constituents/cs_read.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/cs_support.h"
#include "constituents/recall_cs.h"
#include "constituents/recall_cs_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/database_counts_module.h"
#include "support/test_folder.h"

// The readers are called directly and no day is simulated, so the test itself sets the
// constituents, object counts, database counts and start year before calling them.
TEST(CsExampleInputs, EveryFileIsReadForEveryObject) {
  test_support::TestFolder dir("examples/basic", true);
  // The reset comes before the setup, as it would clear constituents and counts declared earlier.
  reset_all_modules();
  cs_test::declare_cs();
  auto& oc = object_counts_module::object_counts;
  oc.hru = 4;
  oc.aqu = 0;
  auto& dc = database_counts_module::database_counts;
  dc.plant_db_count = 4;
  dc.fertilizer_count = 3;
  time_module::sim_time.yr_start = 2023;

  cs_reactions_read();
  read_cs_hru_ini();
  read_cs_irrigation();
  cs_uptake_read();
  read_fertilizer_frt_cs();
  cs_recall_rec_read();

  using namespace cs_reactions_module;
  // An assertion that ends the test, because the loop below indexes sets 1 to 4.
  ASSERT_EQ(hru_cs_reaction_sets.ubound(), 4);
  for (int j = 1; j <= 4; ++j) {
    EXPECT_GT(hru_cs_reaction_sets(j).k_seo4, 0.f) << j;
    // Strictly above 0, so a set that was sized but left at zero fails for its HRU.
    EXPECT_GT(hru_cs_reaction_sets(j).material_frac(1), 0.f) << j;
  }
  using namespace cs_soil_plant_module;
  EXPECT_EQ(cs_ini_count, 1);
  EXPECT_EQ(cs_irr_count, 1);
  EXPECT_TRUE(cs_uptake_on);
  // Index 4 equals the plant count set above, so a table that stops short of the last plant fails
  // here.
  EXPECT_GT(cs_uptake_rates(4, 3), 0.f);
  EXPECT_TRUE(fert_cs_on);
  EXPECT_GT(fert_cs(2).born, 0.f);
  const auto& db = recall_cs_module::cs_recall_db;
  // The size counts record 2 as well, although its series stays unallocated; the checks below
  // index all three records.
  ASSERT_EQ(db.ubound(), 3);
  EXPECT_EQ(db(1).typ, 2);
  EXPECT_GT(db(1).series(12, 2).cs(3), 0.f);
  EXPECT_EQ(db(3).typ, 3);
  EXPECT_GT(db(3).series(1, 2).cs(1), 0.f);
  EXPECT_FALSE(db(2).series.allocated());  // the inlet carries no constituents
  reset_all_modules();
}
