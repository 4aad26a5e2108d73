// A day's new leaf area of a growing crop: the leaf-area curve's rise since yesterday, slowed by the
// square root of the water stress factor.
#include <gtest/gtest.h>

#include <cmath>

#include "hru/hru_module.h"
#include "plant/plant_growth.h"
#include "plant/plant_module.h"
#include "plant_test_support.h"

// Corn's leaf-area curve passes through 5 % of its maximum at 15 % of its heat units and 95 % at
// 50 %. Yesterday at 15 % and today at 50 %, a crop of leaf area 0.5 and maximum 6 alone on its
// HRU (all the light is its own) gains (0.95 - 0.05) x sqrt(strsw) x 6 x (1 - e^(5 (0.5 - 6))):
// 5.4 without water stress (leaf area 5.9), 5.4 x 0.5 = 2.7 at strsw 0.25 (3.2), 5.4 x 0.3 = 1.62
// at strsw 0.09 (2.12), and nothing in a soil too dry to give water (0.5).
TEST(LeafWaterStress, TheDaysLeafAreaGrowsWithTheRootOfTheWaterStressFactor) {
  struct Case {
    float strsw;  // water stress factor, 1 unstressed
    float lai;    // leaf area at the end of the day
  };
  const Case cases[] = {{1.f, 5.9f}, {0.25f, 3.2f}, {0.09f, 2.12f}, {0.f, 0.5f}};
  for (const Case& c : cases) {
    plant_test::make_hrus(1);
    plant_test::make_plant_db();
    plant_test::make_community(1, {plant_test::CORN});
    auto& pc = plant_module::pcom(1);
    auto& st = pc.status(1);
    auto& gr = pc.growth(1);
    st.lai_pot = 6.f;
    st.phu_plant = 0.5f;
    gr.lai_frac = 0.05f;
    gr.lai = 0.5f;
    pc.stress(1).strsw = c.strsw;
    plant_leaf_area(1, 1);
    EXPECT_NEAR(gr.lai, c.lai, 2e-3f) << c.strsw;
    EXPECT_NEAR(gr.lai_frac, 0.95f, 1e-4f) << c.strsw;
  }
}
