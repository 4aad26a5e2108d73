// The day record of an HRU and what it hands to the gwflow grid.
#include <gtest/gtest.h>

#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/hru_output_day.h"
#include "input/basin_module.h"
#include "hru_support.h"

namespace {

// With the gwflow grid on, the water leaving the profile bottom becomes the HRU's recharge and
// the demand left unmet by evaporation and transpiration its groundwater ET demand.
TEST(HruOutputDay, PercolationAndUnmetDemandReachTheGwflowGrid) {
  struct Case {
    int gwflow_on;
    float rech, et_left;
  };
  const Case cases[] = {{1, 3.5f, 1.75f}, {0, -1.0f, -1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gwflow_on);
    hru_test_setup(2, 10.0f, {{300.0f, 60.0f, 120.0f, 70.0f, 10.0f}});
    hru_output_allocate();
    basin_module::basin_codes.gwflow_on = c.gwflow_on;
    gwflow_module::hru_gw_rech.allocate(1, 2, -1.0f);
    gwflow_module::hru_gw_et.allocate(1, 2, -1.0f);
    hru_module::ihru = 2;
    hru_module::perc(2) = 3.5f;
    hru_module::hru_pet = 5.0f;
    hru_module::ecanopy = 0.5f;
    hru_module::ep_day = 2.0f;
    hru_module::esoil = 0.75f;
    hru_output_day_fill(2);
    EXPECT_FLOAT_EQ(gwflow_module::hru_gw_rech(2), c.rech);
    EXPECT_FLOAT_EQ(gwflow_module::hru_gw_et(2), c.et_left);
    EXPECT_FLOAT_EQ(gwflow_module::hru_gw_rech(1), -1.0f);
  }
}

}  // namespace
