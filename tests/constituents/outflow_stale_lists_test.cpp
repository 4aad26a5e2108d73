// Pathogens and heavy metals never leave an HRU through its outflows: whatever an earlier day left
// on any element of their lists, every outflow carries none of them after the day's outflow step,
// for short lists and long ones alike.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_outflow_hyds.h"
#include "control/module_reset.h"
#include "hru/hru_module.h"
#include "objects/objects_module.h"
#include "pest_support.h"
#include "plant/nutrient_day_module.h"

namespace {

// HRU 1 of 2 ha as object 1, with one pesticide, `npath` pathogens and `nhmet` heavy metals, its
// five outflows holding 7 of each pathogen and metal from an earlier day.
void stale_outflow_object(int npath, int nhmet) {
  pest_test::make_hru(2.f, 1, npath);
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.hmet_list.num = nhmet;
  cat.total += nhmet;
  auto& so = objects_module::spatial_object;
  so.allocate(1, 1);
  auto& ob = so(1);
  ob.hd.allocate(1, 5);
  ob.day_cur = 1;
  ob.day_max = 1;
  ob.hyd_flo.allocate(1, 1, 1, 1, 0.f);
  objects_module::object_constituents.allocate(1, 1);
  auto& hd_cs = objects_module::object_constituents(1).hd_cs;
  hd_cs.allocate(1, 5);
  for (int k = 1; k <= 5; ++k) {
    constituent_mass_module::cs_mass_clear(hd_cs(k));
    hd_cs(k).path = {};
    hd_cs(k).path.allocate(1, npath, 7.f);
    hd_cs(k).hmet = {};
    hd_cs(k).hmet.allocate(1, nhmet, 7.f);
  }
  objects_module::cs_on.allocate(1, 1, 1);
  nutrient_day_module::hls_day.allocate(1, 1);
}

}  // namespace

TEST(OutflowStaleLists, EveryPathogenAndMetalOfEveryOutflowIsCleared) {
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    stale_outflow_object(n, 7 - n);
    hru_module::HRU_DAY day{};
    day.ihru = 1;
    hru_outflow_hyds(day);
    const auto& hd_cs = objects_module::object_constituents(1).hd_cs;
    for (int k = 1; k <= 5; ++k) {
      for (int i = 1; i <= n; ++i) EXPECT_EQ(hd_cs(k).path(i), 0.f) << "outflow " << k << " pathogen " << i;
      for (int i = 1; i <= 7 - n; ++i) EXPECT_EQ(hd_cs(k).hmet(i), 0.f) << "outflow " << k << " metal " << i;
    }
  }
  reset_all_modules();
}
