// The set-up lays each HRU's records out together, HRU after HRU in the order the day runs them,
// and a second run in the same process does it again (the first run's region is given back when
// its records go).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "constituents/hru_cs_module.h"
#include "control/object_counts_module.h"
#include "control/module_reset.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "platform/farray.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

// The HRUs in the command order of the run that just ended.
std::vector<int> hrus_in_command_order() {
  using objects_module::spatial_object;
  std::vector<int> order;
  for (int i = object_counts_module::object_counts.cmd_first; i > 0; i = spatial_object(i).next_cmd) {
    if (spatial_object(i).itype == objects_module::OBJ_HRU) order.push_back(spatial_object(i).num);
  }
  return order;
}

void expect_hru_records_together() {
  const std::vector<int> order = hrus_in_command_order();
  ASSERT_GE(order.size(), 2u);
  const auto at = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
  std::uintptr_t after_last = 0;
  for (const int j : order) {
    SCOPED_TRACE(j);
    const auto& ly = soil_module::soil(j).ly;
    const auto& mn = organic_mineral_mass_module::soil1(j).mn;
    const auto& cs = hru_cs_module::hru_soil_cs(j);
    ASSERT_TRUE(plat::array_detail::gathered(&ly(1)));
    ASSERT_TRUE(plat::array_detail::gathered(&mn(1)));
    ASSERT_TRUE(plat::array_detail::gathered(&cs(1).salt(1)));
    // Soil layers, then the soil pools, then the salt masses, all after the HRU before.
    EXPECT_GT(at(&ly(1)), after_last);
    EXPECT_GT(at(&mn(1)), at(&ly(ly.ubound())));
    EXPECT_GT(at(&cs(1).salt(1)), at(&mn(mn.ubound())));
    after_last = at(&cs(cs.ubound()).salt(1));
  }
}

TEST(RecordLayoutRun, EachHrusRecordsLieTogetherInTheDayOrderAlsoInASecondRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address-sanitizer builds take every block from the general allocator";
#else
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    test_support::TestFolder dir("examples/basic");
    dir.enter();
    reset_all_modules();
    std::string console;
    ASSERT_EQ(test_support::run_plov_here(&console), 0) << console;
    ASSERT_GE(constituent_mass_module::constituent_catalog.salt_list.num, 1);
    expect_hru_records_together();
  }
#endif
}

}  // namespace
