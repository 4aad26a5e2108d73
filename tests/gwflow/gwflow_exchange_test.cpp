// The exchange tables: pumping, tile drains, reservoirs and wetlands, floodplains and canals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gwflow/gwflow_module.h"
#include "gwflow_support.h"

using namespace gwflow_module;
using gwflow_test::GwProject;

namespace {

// Copies group g in its stored order, so a comparison with the result checks the order of the
// entries as well as which ones are there. A group without entries gives an empty vector.
std::vector<int> list_of(const GroupedList<int>& list, int g) {
  std::vector<int> v;
  for (int k = 1; k <= list.ncon(g); ++k) v.push_back(list(g, k));
  return v;
}

// The line must fill a whole record line: a newline and one blank are matched before it and a
// newline after it. The leading blanks in the callers' strings therefore count, and a text that is
// only part of a longer line is not found.
bool record_has(const GwProject& p, const std::string& line) {
  return p.get("gwflow_record").find("\n " + line + "\n") != std::string::npos;
}

}  // namespace

TEST(GwflowExchange, SpecifiedPumpsKeepTheirPeriodsAndTheHruPumpingTablesSpanTheRun) {
  GwProject p;
  p.counts(3, 2);
  // Two years give the monthly table below 2 x 12 = 24 columns and the yearly table 2.
  p.years(2);
  p.set_switch("specified pumping", 1);
  p.option("gwflow.pumpex");
  p.option("gwflow.hru_pump_observe");
  p.run();
  const auto& c = gw_control;
  ASSERT_EQ(c.npumpex, 2);
  // Pumps are given by grid position but stored by cell number. In the 3 x 4 grid position 6 is
  // row 2, column 2, which holds cell 4; cell 6 of the second pump sits at position 8.
  EXPECT_EQ(pumpex_cell(1), 4);  // position 6
  EXPECT_EQ(pumpex_cell(2), 6);
  ASSERT_EQ(pumpex_period.ncon(1), 2);
  const GWFLOW_PUMP_PERIOD& second = pumpex_period(1, 2);
  EXPECT_EQ(second.day_beg, 366);  // simulated days, not days of the year
  EXPECT_EQ(second.day_end, 400);
  EXPECT_FLOAT_EQ(second.rate, 250.0f);
  EXPECT_EQ(pumpex_period.ncon(2), 0);  // a pump without periods stays in the table
  EXPECT_EQ(c.pump_day, 1);
  EXPECT_TRUE(record_has(p, "          groundwater pumping external (gwflow.pumpex found)"));
  EXPECT_TRUE(c.pump_obs_found);
  ASSERT_EQ(c.npump_obs, 2);
  // The table keeps HRU 2 ahead of HRU 1, so it is not sorted by HRU number.
  EXPECT_EQ(pump_obs_hru(1), 2);
  EXPECT_EQ(pump_obs_hru(2), 1);
  EXPECT_EQ(hru_pump_by_month.extent(1), 3);
  EXPECT_EQ(hru_pump_by_month.extent(2), 24);
  EXPECT_EQ(hru_pump_by_year.extent(2), 2);
  for (const char* f : {"gwflow_flux_ppex", "gwflow_flux_ppex_mo", "gwflow_flux_pumping_hru_obs"}) {
    EXPECT_TRUE(p.has(f)) << f;
  }
}

// The two halves mirror each other: the file without its switch, then the switch without its file.
// Each has its own scope, so the first project is gone before the second one is set up.
TEST(GwflowExchange, PumpingFileIsLookedForOnlyWhenItsSwitchIsOn) {
  {
    GwProject p;
    p.option("gwflow.pumpex");
    p.run();
    // With the switch off the period table is not even allocated, so asking it for a group's size
    // would be no valid check here.
    EXPECT_FALSE(pumpex_period.allocated());
    EXPECT_EQ(gw_control.pump_day, 0);
    EXPECT_EQ(p.get("gwflow_record").find("pumpex"), std::string::npos);
  }
  {
    GwProject p;
    p.set_switch("specified pumping", 1);
    p.run();
    EXPECT_EQ(gw_control.npumpex, 0);
    EXPECT_TRUE(record_has(p, "          gwflow.pumpex not found; pumping not simulated"));
    EXPECT_FALSE(p.has("gwflow_flux_ppex"));
  }
}

TEST(GwflowExchange, TileCellsDrainToTheirNearestChannelsAndGroupsKeepTheirCells) {
  GwProject p;
  p.set_switch("tile drainage", 1);
  p.option("gwflow.tiles");
  p.run();
  const auto& c = gw_control;
  EXPECT_FLOAT_EQ(c.tile_depth, 1.2f);
  EXPECT_FLOAT_EQ(c.tile_cond1, 0.5f);
  EXPECT_FLOAT_EQ(c.tile_cond2, 2.0f);
  ASSERT_EQ(c.ntile_group, 2);
  EXPECT_EQ(list_of(tile_group_cell, 1), (std::vector<int>{1, 5}));  // cell numbers, not positions
  EXPECT_EQ(list_of(tile_group_cell, 2), (std::vector<int>{4}));
  // Flags: cells 1, 2, 3, 4, 7 hold drains; cell 5's flag of 2 is none; the flag at position 4,
  // which holds no cell, is dropped.
  const int flags[] = {1, 1, 1, 1, 2, 0, 1};
  // The flag is kept as it was read, so cell 5 shows 2. Only a flag of 1 makes a cell a candidate
  // for the channel lists checked below.
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(gw_cell(i).tile_cell, flags[i - 1]) << i;
  // The boundary cell 4 drains to no channel.
  EXPECT_EQ(list_of(tile_cells, 1), (std::vector<int>{1, 2, 3}));
  // Five cells carry a flag of 1 but only four are listed under the channels: 1, 2 and 3 under
  // channel 1 and 7 under channel 2. Cell 4 is the one that drops out.
  EXPECT_EQ(list_of(tile_cells, 2), (std::vector<int>{7}));
  EXPECT_TRUE(p.has("gwflow_tile_cell_groups"));
  EXPECT_TRUE(p.has("gwflow_flux_tile_mo"));
  EXPECT_TRUE(record_has(p, "          groundwater-tile drainage outflow (gwflow.tiles found)"));
}

TEST(GwflowExchange, TileGroupLinesAreAbsentWhenGroupsAreOff) {
  GwProject p;
  p.set_switch("tile drainage", 1);
  // The 0 after the three tile values is the number of groups. With no groups the flag heading
  // must follow at once, since any group lines would shift what is read as the flag grid. The
  // single flag stands at position 2, which is cell 1.
  p.put("gwflow.tiles", "gwflow.tiles\n1.2\n0.5\n2.0\n0\ntile_flags\n0 1 0 0\n0 0 0 0\n0 0 0 0\n");
  p.run();
  EXPECT_EQ(gw_control.ntile_group, 0);
  EXPECT_FALSE(p.has("gwflow_tile_cell_groups"));
  EXPECT_EQ(list_of(tile_cells, 1), std::vector<int>{1});
}

TEST(GwflowExchange, ReservoirCellsAndWetlandBedThicknesses) {
  GwProject p;
  p.counts(2, 2, 1);
  p.set_switch("reservoir exchange", 1);
  p.set_switch("wetland exchange", 1);
  p.option("gwflow.rescells");
  p.run();
  EXPECT_FLOAT_EQ(gw_control.res_bed_thk, 0.5f);
  EXPECT_FLOAT_EQ(gw_control.res_bed_k, 0.01f);
  // This count covers the lines of the file, including the one that is passed over, so it is 3
  // while reservoir 1 gets only 2 cells. It can't be used as the number of stored entries.
  EXPECT_EQ(gw_control.nres_cell, 3);
  ASSERT_EQ(res_cells.ncon(1), 2);  // the line of reservoir 0 is passed over
  EXPECT_EQ(res_cells(1, 2).cell, 5);
  EXPECT_FLOAT_EQ(res_cells(1, 2).elev, 106.0f);
  // Each cell entry carries its own bed values. Here they equal the file-wide 0.01 and 0.5 checked
  // above.
  EXPECT_FLOAT_EQ(res_cells(1, 2).bed_k, 0.01f);
  EXPECT_FLOAT_EQ(res_cells(1, 2).bed_thk, 0.5f);
  ASSERT_EQ(wetl_bed_thk.ubound(), 2);
  EXPECT_FLOAT_EQ(wetl_bed_thk(2), 0.25f);
  for (const char* f : {"gwflow_flux_resv", "gwflow_flux_resv_mo", "gwflow_flux_wetl", "gwflow_flux_wetl_mo"}) {
    EXPECT_TRUE(p.has(f)) << f;
  }
  EXPECT_TRUE(record_has(p, "          groundwater-->wetland exchange"));
}

TEST(GwflowExchange, FloodplainCellsKeepAnAreaWithinTheCellAndTheCellsHighestChannelLink) {
  GwProject p;
  p.set_switch("floodplain exchange", 1);
  p.option("gwflow.floodplain");
  p.run();
  ASSERT_EQ(gw_control.nfpln_cell, 2);
  ASSERT_EQ(fpln_cells.ncon(1), 1);
  const GWFLOW_FLOODPLAIN_CELL& f = fpln_cells(1, 1);
  EXPECT_EQ(f.cell, 1);
  EXPECT_FLOAT_EQ(f.bed_k, 0.05f);
  EXPECT_FLOAT_EQ(f.area, 10000.0f);  // 20000 m2 cut to the cell's area
  EXPECT_EQ(f.chan_link, 1);
  ASSERT_EQ(fpln_cells.ncon(2), 1);
  EXPECT_EQ(fpln_cells(2, 1).cell, 3);
  // An area below the cell's 10000 m2 is kept as read; only a larger one is cut.
  EXPECT_FLOAT_EQ(fpln_cells(2, 1).area, 3000.0f);
  EXPECT_EQ(fpln_cells(2, 1).chan_link, 0);  // no channel-cell link in the cell
}

TEST(GwflowExchange, CanalsFedByAChannelAndCanalsOfNoChannel) {
  GwProject p;
  p.set_switch("canal seepage", 1);
  p.option("gwflow.canals");
  p.run();
  const auto& c = gw_control;
  EXPECT_EQ(c.ncanal, 2);
  EXPECT_EQ(c.ncanal_zone, 2);
  // The three canal cells are split over two tables: one goes to canal_cells under channel 1, and
  // the two of canal 2, which no channel feeds, go to unlinked_canal_cells. A cell appears in one
  // of them, not in both.
  EXPECT_EQ(c.ncanal_cell, 3);
  EXPECT_EQ(canal_unlinked(1), 0);
  EXPECT_EQ(canal_unlinked(2), 1);
  ASSERT_EQ(chan_canals.ncon(1), 1);
  const GWFLOW_CHANNEL_CANAL& fed = chan_canals(1, 1);
  EXPECT_EQ(fed.canal, 1);
  EXPECT_FLOAT_EQ(fed.width, 2.0f);
  EXPECT_EQ(fed.day_beg, 120);
  EXPECT_EQ(fed.day_end, 273);
  EXPECT_EQ(chan_canals.ncon(2), 0);
  ASSERT_EQ(canal_cells.ncon(1), 1);
  EXPECT_EQ(canal_cells(1, 1).cell, 1);
  EXPECT_FLOAT_EQ(canal_cells(1, 1).bed_k, 0.2f);  // the fifth value picks the zone by its order
  // Canal 2 has cells, but they are not filed here because no channel feeds it.
  EXPECT_EQ(canal_cells.ncon(2), 0);
  ASSERT_EQ(c.nunlinked_canal_cell, 2);
  const GWFLOW_CANAL_CELL& u = unlinked_canal_cells(2);
  // This entry comes from the line "8 2 60.0 99.5 2": position 8 is cell 6, the canal is 2, the
  // length 60 m, the elevation 99.5 and the bed zone 2. The width, depth, bed thickness and days
  // are not on that line, yet the entry holds them, so it can be used without looking the canal
  // up.
  EXPECT_EQ(u.cell, 6);
  EXPECT_FLOAT_EQ(u.width, 3.0f);
  EXPECT_FLOAT_EQ(u.depth, 1.5f);
  EXPECT_FLOAT_EQ(u.bed_thk, 0.4f);
  EXPECT_FLOAT_EQ(u.len, 60.0f);
  EXPECT_FLOAT_EQ(u.elev, 99.5f);
  EXPECT_FLOAT_EQ(u.bed_k, 0.2f);
  EXPECT_EQ(u.day_beg, 1);
  EXPECT_EQ(u.day_end, 365);
  EXPECT_TRUE(p.has("gwflow_flux_canl_mo"));
}

// A switch without its file is no error: the set-up runs to its end and logs one line for each
// exchange. The wording differs between the messages, and record_has compares whole lines, so each
// is spelled out in full.
TEST(GwflowExchange, OptionFilesMissingAreLoggedAndLeaveTheirTablesEmpty) {
  GwProject p;
  for (const char* s : {"tile drainage", "reservoir exchange", "floodplain exchange", "canal seepage"}) {
    p.set_switch(s, 1);
  }
  p.run();
  EXPECT_TRUE(record_has(p, "          gwflow.tiles not found; tile drainage not simulated"));
  EXPECT_TRUE(record_has(p, "          gwflow.rescells not found (groundwater-res exchange not simulated)"));
  EXPECT_TRUE(record_has(p, "          gwflow.floodplain not found (groundwater-fp exchange not simulated)"));
  EXPECT_TRUE(record_has(p, "          gwflow.canals not found (canal seepage not simulated)"));
  // These tables are asked for the size of a group, which must be 0, so code that loops over a
  // group's entries simply does nothing.
  EXPECT_EQ(tile_cells.ncon(1), 0);
  EXPECT_EQ(fpln_cells.ncon(2), 0);
  EXPECT_EQ(chan_canals.ncon(1), 0);
  EXPECT_EQ(res_cells.ncon(1), 0);
}

TEST(GwflowExchange, CanalCellLinesOfNoCellArePassedOver) {
  GwProject p;
  p.set_switch("canal seepage", 1);
  p.option("gwflow.canals");
  // Position 4 holds no cell; a cell number of 0 names none.
  p.edit("gwflow.canals", "canal_cells\n3\n", "canal_cells\n5\n");
  // The count above has to rise from 3 to 5 together with these two extra lines, or they would not
  // be read. One names canal 2 and the other canal 1, so both the unlinked and the channel-fed
  // table are checked for unwanted entries.
  p.edit("gwflow.canals", "8 2  60.0  99.5 2\n", "8 2  60.0  99.5 2\n4 2  40.0  99.0 1\n0 1  30.0  99.0 1\n");
  p.run();
  // The count again covers all lines read, 5, while 2 + 1 = 3 cells are stored.
  EXPECT_EQ(gw_control.ncanal_cell, 5);
  ASSERT_EQ(gw_control.nunlinked_canal_cell, 2);
  // The extra line of position 4 leaves no gap in the table: cell 5, at position 7, is still first
  // and cell 6 second.
  EXPECT_EQ(unlinked_canal_cells(1).cell, 5);
  EXPECT_EQ(unlinked_canal_cells(2).cell, 6);
  ASSERT_EQ(canal_cells.ncon(1), 1);
  EXPECT_EQ(canal_cells(1, 1).cell, 1);
}
