// Channel-cell links and "gwflow.con", nearest channels, and the links of HRUs, landscape units
// and HUC12 areas with their fractions and recharge delays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "control/object_counts_module.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_setup.h"
#include "gwflow_support.h"

using namespace gwflow_module;
using gwflow_test::GwProject;

namespace {

// A fixed-width field: the text right-aligned in w columns.
std::string field(const std::string& text, std::size_t w) { return std::string(w - text.size(), ' ') + text; }

std::vector<int> cells_of(const GroupedList<int>& list, int g) {
  std::vector<int> v;
  for (int k = 1; k <= list.ncon(g); ++k) v.push_back(list(g, k));
  return v;
}

}  // namespace

TEST(GwflowLinks, GwflowConHasOneFixedWidthLineForEveryChannelCellLinkNumberedAndNamedByItsPosition) {
  GwProject p;
  p.counts(2, 3);
  p.put("gwflow.chancells", "links\nheading\nheading\n12 101.5 3 250.0 2\n13 100.0 3 80.0 1\n");
  object_counts_module::object_counts.gwflow = 2;
  gwflow_chancells_read();
  const std::vector<std::string> lines = test_support::lines_of(p.get("gwflow.con"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], " gwflow.con: channel-cell spatial connections");
  EXPECT_EQ(lines[1],
            "  NUMB      NAME      GISID     AREA      LAT       LONG      ELEV      CELL      WST       CONST     OVER   "
            "   RULE      SRC_TOT   OBTYPE_O  OBTYPNO_  HTYPE_OU  FRAC_OUT");
  for (int k = 0; k < 2; ++k) {
    const std::string cell = k == 0 ? "12" : "13";
    // Number and name from the link's position; no channels read yet: the station is "1".
    const std::string number = std::to_string(k + 1);
    const std::string expected = field(number, 5) + " " + field("chan_cell_" + number, 16) + field("1", 6) +
                                 field("0", 5) + field("0", 4) + field("0", 5) + field("0", 5) + field(cell, 10) +
                                 " 1" + field("0", 6) + field("0", 5) + field("0", 5) + field("1", 8) +
                                 field("vkc", 12) + field("3", 13) + field("tot", 11) + field("1.00", 6);
    EXPECT_EQ(lines[static_cast<std::size_t>(k) + 2], expected);
    EXPECT_EQ(expected.size(), 125u);
  }
  EXPECT_EQ(chan_cell_in(2), 13);
  EXPECT_FLOAT_EQ(chan_cell_len(1), 250.0f);
  EXPECT_EQ(chan_cell_zone(2), 1);
  EXPECT_NE(p.get("gwflow_record").find(" reading cell-channel connections in gwflow.chancells...\n"
                                        " writing gwflow.con file...\n"),
            std::string::npos);
}

TEST(GwflowLinks, ChannelCellsAreGroupedByChannelInLinkOrderWithTheirStreambedZones) {
  GwProject p;
  p.run();
  // Positions 2, 7, 8 are cells 1, 5, 6; links 2 and 3 belong to channel 2.
  EXPECT_EQ(chan_cell(1), 1);
  EXPECT_EQ(chan_cell(2), 5);
  EXPECT_EQ(chan_cell(3), 6);
  EXPECT_FLOAT_EQ(chan_cell_bed_k(1), 0.7f);  // zone 2
  EXPECT_FLOAT_EQ(chan_cell_bed_thk(1), 1.0f);
  EXPECT_FLOAT_EQ(chan_cell_bed_k(2), 0.5f);
  ASSERT_EQ(chan_cells.ncon(1), 1);
  ASSERT_EQ(chan_cells.ncon(2), 2);
  EXPECT_EQ(chan_cells(2, 1).cell, 5);
  EXPECT_FLOAT_EQ(chan_cells(2, 1).len, 80.0f);
  EXPECT_FLOAT_EQ(chan_cells(2, 1).elev, 100.0f);
  EXPECT_EQ(chan_cells(2, 2).cell, 6);
  EXPECT_FLOAT_EQ(chan_cells(2, 2).bed_thk, 0.5f);
}

TEST(GwflowLinks, EveryCellTakesTheChannelOfItsNearestLinkTheLowestLinkWinningATie) {
  GwProject p;
  p.run();
  // Cell 2 and cell 4 lie 100 m from link 1 (channel 1) and link 2 (channel 2): link 1 wins.
  const float expected[] = {1, 1, 1, 1, 2, 2, 2};
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(cell_nearest_chan(i), expected[i - 1]) << "cell " << i;
  EXPECT_EQ(satx_cells.allocated(), false);  // saturation excess is off

  GwProject q;
  q.set_switch("saturation excess", 1);
  q.run();
  EXPECT_EQ(cells_of(satx_cells, 1), (std::vector<int>{1, 2, 3, 4}));  // the boundary cell too
  EXPECT_EQ(cells_of(satx_cells, 2), (std::vector<int>{5, 6, 7}));
}

TEST(GwflowLinks, HruLinksGiveTheSharesOfTheHruAndOfTheCell) {
  GwProject p;
  p.counts(3, 2);
  p.run();
  EXPECT_EQ(hru_in_grid(1), 1);
  EXPECT_EQ(hru_in_grid(3), 0);
  ASSERT_EQ(hru_cells.ncon(1), 2);
  EXPECT_EQ(hru_cells(1, 1).cell, 1);
  EXPECT_FLOAT_EQ(hru_cells(1, 1).hru_cell_frac, 0.25f);  // 5000 of 20000 m2
  EXPECT_FLOAT_EQ(hru_cells(1, 1).cell_hru_frac, 0.5f);   // 5000 of the cell's 10000 m2
  EXPECT_EQ(hru_cells(1, 2).cell, 5);
  EXPECT_FLOAT_EQ(hru_cells(1, 2).cell_hru_frac, 1.0f);
  // HRU 2's link to position 1, which holds no cell, is dropped.
  ASSERT_EQ(hru_cells.ncon(2), 1);
  EXPECT_EQ(hru_cells(2, 1).cell, 7);
  EXPECT_FLOAT_EQ(hru_cells(2, 1).hru_cell_frac, 0.25f);
  EXPECT_EQ(hru_cells.ncon(3), 0);
  // Without "gwflow.huc12cell" the cells list their HRUs.
  EXPECT_FALSE(gw_control.huc12_flag);
  ASSERT_EQ(cell_hru.ncon(5), 2);
  EXPECT_EQ(cell_hru(5, 2).hru, 2);
  EXPECT_FLOAT_EQ(cell_hru(5, 2).cell_hru_area_frac, 0.2f);
  EXPECT_EQ(cell_hru.ncon(1), 1);
}

TEST(GwflowLinks, OverlapOfAQuarterOfAnHruOnACellOfFourHectares) {
  GwProject p(gwflow_test::kUnstructured);
  p.edit("gwflow.input", "150.0  50.0 10000.0", "150.0  50.0 40000.0");
  p.run();
  // HRU 2 of 10000 m2 overlaps cell 7 of 40000 m2 by 2500 m2.
  EXPECT_FLOAT_EQ(hru_cells(2, 1).hru_cell_frac, 0.25f);
  EXPECT_FLOAT_EQ(hru_cells(2, 1).cell_hru_frac, 0.0625f);
}

TEST(GwflowLinks, OverlapsCoveringAnHruWholeOrWithinRoundingAreKept) {
  struct Case {
    const char* links;  // HRU 1's link lines; the HRU has 20000 m2
    float frac1, frac2;
  };
  const Case cases[] = {
      {"1  20000.0   2  10000.0\n1  20000.0   7  10000.0\n", 0.5f, 0.5f},
      // 1.0005 of the area: rounding of the areas.
      {"1  20000.0   2  10000.0\n1  20000.0   7  10010.0\n", 0.5f, 0.5005f},
      {"1  20000.0   2      0.0\n1  20000.0   7   5000.0\n", 0.0f, 0.25f},
  };
  for (const Case& c : cases) {
    GwProject p;
    p.edit("gwflow.hrucell", "1  20000.0   2   5000.0\n1  20000.0   7  10000.0\n", c.links);
    ASSERT_EQ(p.run_status(), -1) << c.links << p.stop_message();
    ASSERT_EQ(hru_cells.ncon(1), 2);
    EXPECT_FLOAT_EQ(hru_cells(1, 1).hru_cell_frac, c.frac1);
    EXPECT_FLOAT_EQ(hru_cells(1, 2).hru_cell_frac, c.frac2);
  }
}

TEST(GwflowLinks, RechargeDelayOfAnHruIsThatOfItsLastListedCell) {
  struct Case {
    const char* links;  // HRU 1's link lines
    float factor;
  };
  // Cells 1 and 2 have delays of 10 and 30 days.
  const Case cases[] = {
      {"1  20000.0   2   5000.0\n1  20000.0   3   5000.0\n", 0.9672161f},
      {"1  20000.0   3   5000.0\n1  20000.0   2   5000.0\n", 0.9048374f},
  };
  for (const Case& c : cases) {
    GwProject p;
    p.counts(3, 2);
    p.edit("gwflow.hrucell", "1  20000.0   2   5000.0\n1  20000.0   7  10000.0\n", c.links);
    p.run();
    EXPECT_NEAR(hru_delay_fac(1), c.factor, 1e-6f);
    // HRU 3 has no cell: the mean delay of all cells, 120 / 7 days.
    EXPECT_NEAR(hru_delay_fac(3), std::exp(-1.0f / (120.0f / 7.0f + 0.000001f)), 1e-6f);
    EXPECT_FLOAT_EQ(hru_rech_delayed(1), 0.0f);
  }
  GwProject p;
  p.edit("gwflow.input", "0.0 10.0 30.0 0.0\n5.0 0.0 20.0 40.0\n0.0 15.0 0.0 0.0",
         "0.0 0.0 0.0 0.0\n0.0 0.0 0.0 0.0\n0.0 0.0 0.0 0.0");
  p.run();
  // All delays 0: the recharge reaches the cells the same day.
  EXPECT_FLOAT_EQ(hru_delay_fac(1), 0.0f);
  EXPECT_FLOAT_EQ(hru_delay_fac(2), 0.0f);
}

TEST(GwflowLinks, LandscapeUnitLinksReplaceHruLinksAndSwitchOffSoilAndWetlandTransfers) {
  GwProject p;
  p.set_switch("connection type", 2);
  p.set_switch("groundwater to soil", 1);
  p.set_switch("wetland exchange", 1);
  p.option("gwflow.lsucell");
  p.option("gwflow.huc12cell");  // not read with landscape-unit links
  p.run();
  EXPECT_EQ(gw_control.lsu_link_flag, 1);
  EXPECT_EQ(gw_control.soil_flag, 0);
  EXPECT_EQ(gw_control.wetl_flag, 0);
  EXPECT_FALSE(gw_control.huc12_flag);
  EXPECT_EQ(gw_control.n_lsu, 3);
  ASSERT_EQ(lsu_cells.ncon(1), 2);
  EXPECT_EQ(lsu_cells(1, 2).cell, 5);
  EXPECT_FLOAT_EQ(lsu_cells(1, 2).lsu_cell_frac, 0.5f);
  EXPECT_EQ(lsu_cells.ncon(2), 0);
  EXPECT_EQ(lsu_cells(3, 1).cell, 7);
  EXPECT_FALSE(hru_cells.allocated());
  EXPECT_FALSE(p.has("gwflow_balance_huc12"));
  // Every HRU keeps the default delay.
  EXPECT_FLOAT_EQ(hru_delay_fac(1), hru_delay_fac(2));
  const std::string record = p.get("gwflow_record");
  EXPECT_NE(record.find("          found gwflow.lsucell: proceed\n"
                        "           gwflow.lsucell: gw-->soil transfer not simulated\n"
                        "           gwflow.lsucell: gw-->wetland transfer not simulated\n"),
            std::string::npos);
  EXPECT_NE(record.find("           LSU-cell connections (gwflow.lsucell)\n"), std::string::npos);
}

TEST(GwflowLinks, Huc12UnitsTakeTheirHrusAndCellsACellBelongingToTheFirstOnly) {
  GwProject p;
  p.counts(3, 2, 0, 2);
  for (const char* f : {"gwflow.huc12cell", "out.key", "hru.con"}) p.option(f);
  p.put("gwflow.cellhru", "not read with HUC12 links\n");
  p.run();
  EXPECT_TRUE(gw_control.huc12_flag);
  EXPECT_DOUBLE_EQ(huc12_code(2), 70100010102.0);
  EXPECT_EQ(cells_of(huc12_hru, 1), (std::vector<int>{1, 2}));
  EXPECT_EQ(cells_of(huc12_hru, 2), (std::vector<int>{3}));
  // Positions 2 and 3 are cells 1 and 2; position 3 comes again for the second HUC12.
  EXPECT_EQ(cells_of(huc12_cell, 1), (std::vector<int>{1, 2}));
  EXPECT_EQ(cells_of(huc12_cell, 2), (std::vector<int>{6}));
  EXPECT_EQ(cell_in_huc12(2), 1);
  EXPECT_EQ(cell_in_huc12(3), 0);
  EXPECT_FALSE(cell_hru.allocated());
  ASSERT_TRUE(p.has("gwflow_balance_huc12"));
  EXPECT_EQ(huc12_tot.extent(1), 15);
  EXPECT_EQ(huc12_tot.extent(2), 2);
}

TEST(GwflowLinks, AHuc12SwitchedOffGetsNoCellsAndItsCodesGoToTheNextUsedOne) {
  GwProject p;
  p.counts(3, 2, 0, 2);
  for (const char* f : {"gwflow.huc12cell", "out.key", "hru.con"}) p.option(f);
  p.edit("gwflow.huc12cell", "70100010101 1\n70100010102 1", "70100010101 0\n70100010102 1");
  p.run();
  EXPECT_EQ(huc12_cell.ncon(1), 0);
  // The lines of the first code do not match the second HUC12: it gets none either.
  EXPECT_EQ(huc12_cell.ncon(2), 0);
}
