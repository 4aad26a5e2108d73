// Unsaturated-zone flow over a hydrogeologic-unit grid: the columns take their vertical
// conductivity and, through their specific yield, their residual water content from the units,
// and the transient strip's budgets balance with the recharge.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/huf/gwf2huf7.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "linkage/qlnk_karstel_day.h"
#include "support/karstel_run.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
namespace uz = uzf_column_state;

TEST(UzfHufRun, ColumnsTakeTheirPropertiesFromTheUnits) {
  FlowRun run("huf_block");
  run.put("dis.txt", "# strip of 8 cells, one convertible layer from 20 to 0, transient\n1 1 8 1 4 2\n0\n"
                     "CONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 20.0\nCONSTANT 0.0\n4.0 4 1.0 TR\n");
  run.put("bas.txt", "# fixed head at the east end\nFREE\nINTERNAL 1 (FREE) -1\n1 1 1 1 1 1 1 -1\n-999.0\n"
                     "INTERNAL 1.0 (FREE) -1\n15 15 15 15 15 15 15 4\n");
  run.put("oc.txt", "# budgets of every step\nPERIOD 1 STEP 1\n  PRINT BUDGET\nPERIOD 1 STEP 2\n  PRINT BUDGET\n"
                    "PERIOD 1 STEP 3\n  PRINT BUDGET\nPERIOD 1 STEP 4\n  PRINT BUDGET\n");
  // Two units cut at 12: specific yield 0.1 above, 0.3 below; vertical conductivity 2 and 0.5.
  run.put("huf.txt", "# two units cut at 12\n40 -1.0E30 2 6 0 0\n1\n0\nUPPER\nCONSTANT 20.0\nCONSTANT 8.0\n"
                     "LOWER\nCONSTANT 12.0\nCONSTANT 12.0\nALL 1.0 0.0\nHK HK 20.0 2\nUPPER NONE ALL\nLOWER NONE ALL\n"
                     "SS SS 1.0E-5 2\nUPPER NONE ALL\nLOWER NONE ALL\nSYU SY 0.1 1\nUPPER NONE ALL\n"
                     "SYL SY 0.3 1\nLOWER NONE ALL\nVKU VK 2.0 1\nUPPER NONE ALL\nVKL VK 0.5 1\nLOWER NONE ALL\n");
  run.put("uzf.txt", "# infiltration of 1 mm/d over the strip\n1 2 0 0 0 0 15 20 0 1.0\nCONSTANT 1\n"
                     "CONSTANT 3.5\nCONSTANT 0.35\nCONSTANT 0.2\n1\nCONSTANT 0.001\n");
  run.put("karstel.nam", run.get("karstel.nam") + "UZF   45  uzf.txt\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  // The cell's effective vertical conductivity of its units in series (no anisotropy ratio
  // given), lying between the two units' values; the top unit's specific yield.
  EXPECT_FLOAT_EQ(uz::VKSAT(3, 1), huf_unit_properties::HUFVK(3, 1, 1)) << run.listing();
  EXPECT_GT(uz::VKSAT(3, 1), 0.5f);
  EXPECT_LT(uz::VKSAT(3, 1), 2.0f);
  EXPECT_NEAR(uz::THTR(3, 1), 0.35f - huf_unit_properties::HUFSYTOP(3, 1), 1e-6);
  EXPECT_GT(huf_unit_properties::HUFSYTOP(3, 1), 0.0f);
  for (int day = 1; day <= 4; ++day)
    ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
  const std::vector<double> d = test_support::percent_discrepancies(run.listing());
  EXPECT_GE(d.size(), 8u) << run.listing();  // the groundwater budgets and the UZF tables
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << run.listing();
}
