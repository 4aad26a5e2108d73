// The pathogen and heavy-metal lists of an HRU's five outflows are zeroed at their group's count
// every day, four places at a time and the rest one by one: every count from 1 to 9 zeroes
// places 1 to the count of a list left full of yesterday's values, and no place beyond it.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_outflow_hyds.h"
#include "control/module_reset.h"
#include "hru/hru_module.h"
#include "objects/objects_module.h"
#include "pest_support.h"
#include "plant/nutrient_day_module.h"

namespace {

// HRU 1 of 2 ha as object 1, with `n` pathogens and `n` heavy metals whose outflow lists hold
// n + 3 places of 7 (places a longer list kept from before).
void zero_lists_fixture(int n) {
  pest_test::make_hru(2.f, 1, n);
  auto& so = objects_module::spatial_object;
  so.allocate(1, 1);
  auto& ob = so(1);
  ob.hd.allocate(1, 5);
  ob.day_cur = 1;
  ob.day_max = 1;
  ob.hyd_flo.allocate(1, 1, 1, 1, 0.f);
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.hmet_list.num = n;
  cat.total += n;
  objects_module::object_constituents.allocate(1, 1);
  auto& hd_cs = objects_module::object_constituents(1).hd_cs;
  hd_cs.allocate(1, 5);
  for (int k = 1; k <= 5; ++k) {
    constituent_mass_module::cs_mass_clear(hd_cs(k));
    hd_cs(k).path.allocate(1, n + 3, 7.f);
    hd_cs(k).hmet.allocate(1, n + 3, 7.f);
  }
  objects_module::cs_on.allocate(1, 1, 1);
  nutrient_day_module::hls_day.allocate(1, 1);
}

}  // namespace

TEST(HruOutflowLists, EachCountZeroesItsPlacesAndNoneBeyond) {
  for (int n = 1; n <= 9; ++n) {
    zero_lists_fixture(n);
    hru_module::HRU_DAY day{};
    day.ihru = 1;
    hru_outflow_hyds(day);
    const auto& hd_cs = objects_module::object_constituents(1).hd_cs;
    for (int k = 1; k <= 5; ++k) {
      for (const auto* list : {&hd_cs(k).path, &hd_cs(k).hmet}) {
        ASSERT_EQ(list->ubound(), n + 3);
        for (int i = 1; i <= n + 3; ++i)
          EXPECT_EQ((*list)(i), i <= n ? 0.f : 7.f) << "count " << n << ", outflow " << k << ", place " << i;
      }
    }
    reset_all_modules();
  }
}
