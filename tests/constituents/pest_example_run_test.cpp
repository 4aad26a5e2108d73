// The example project carries the pesticide its crop HRU's schedule applies through the channel
// chain to the basin outlet.
#include <gtest/gtest.h>

#include <string>

#include "constituents/constituent_mass_module.h"
#include "control/module_reset.h"
#include "control/plov_main.h"
#include "management/mgt_module.h"
#include "objects/objects_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

int object_named(const std::string& name) {
  const auto& ob = objects_module::spatial_object;
  for (int i = ob.lbound(); i <= ob.ubound(); ++i)
    if (ob(i).name.str() == name) return i;
  return 0;
}

}  // namespace

TEST(PestExampleRun, AppliedPesticideReachesTheBasinOutlet) {
  test_support::TestFolder dir("examples/basic");
  // Forty days after the application of 20 May 2023.
  dir.put("time.sim", "time.sim\nday_start yrc_start day_end yrc_end step\n1 2023 180 2023 1\n");
  dir.enter();
  reset_all_modules();
  std::string console;
  int status = test_support::run_plov_here(&console);
  ASSERT_EQ(status, 0) << console;
  const auto& cat = constituent_mass_module::constituent_catalog;
  ASSERT_EQ(cat.pest_list.num, 1);
  ASSERT_EQ(cat.path_list.num, 1);
  EXPECT_EQ(cat.salt_list.num, 8);
  EXPECT_EQ(cat.cs_list.num, 3);
  EXPECT_GT(cat.pest_list.db_index(1), 0);

  // The crop HRU holds pesticide in its soil, and lateral flow carries some of it away each day.
  const auto& pools = mgt_module::hru_pest(1);
  EXPECT_GT(pools.soil(1, 1) + pools.soil(2, 1), 0.f);
  EXPECT_GT(pest_balance_module::hru_pest_d(1, 1).latq, 0.f);
  const int hru = object_named("hru_upland_w");
  ASSERT_GT(hru, 0);
  EXPECT_GT(objects_module::object_constituents(hru).hd_cs(1).pest(1), 0.f);
  // Pesticide-free HRUs send none.
  EXPECT_FLOAT_EQ(objects_module::object_constituents(object_named("hru_upland_e")).hd_cs(1).pest(1), 0.f);

  const int outlet = object_named("basin_outlet");
  ASSERT_GT(outlet, 0);
  EXPECT_GT(objects_module::object_constituents(outlet).hin_cs(1).pest(1), 0.f);
  dir.leave();
  reset_all_modules();
}
