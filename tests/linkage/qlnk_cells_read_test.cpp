// The link readers on the coupled example: "karstel.con" and the river rows from
// "qlnk.chancells", canal and reservoir cells added to it, more than 5,000 links of one HRU, and
// the checks that stop a bad link file naming the file and the line.
#include <gtest/gtest.h>

#include <string>

#include "karstel/boundary/gwf2res7.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "linkage/qlnk_karstel_day.h"
#include "linkage/qlnk_link.h"
#include "linkage/qlnk_module.h"
#include "linkage/qlnk_setup_fixture.h"

namespace {

using qlnk_setup_fixture::LinkProject;
using test_support::lines_of;
using test_support::stop_status;

const qlnk_module::QLNK_CONTROL& cells_q() { return qlnk_module::qlnk_control; }

int cells_set_up() {
  return stop_status([] {
    qlnk_initialize();
    qlnk_chancells_read();
  });
}

TEST(QlnkCells, RiverCellsFillTheRiverListAndWriteKarstelCon) {
  LinkProject p;
  // A seventh river cell beyond the six "karstel" objects of object.cnt is not read.
  p.put("qlnk.chancells", p.get("qlnk.chancells") + "  99  1   2.0  3  200.0  1\n");
  ASSERT_EQ(cells_set_up(), -1) << p.get("karstel.lst");

  const auto lines = lines_of(p.get("karstel.con"));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], " karstel.con: channel-cell spatial connections");
  EXPECT_EQ(lines[1],
            "  NUMB      NAME      GISID     AREA      LAT       LONG      ELEV      CELL      WST       CONST     "
            "OVER      RULE      SRC_TOT   OBTYPE_O  OBTYPNO_  HTYPE_OU  FRAC_OUT");
  // Each river cell numbered and named by its position; no channels read yet: the station is "1".
  EXPECT_EQ(lines[2], "    1     river_cell_1     1    0   0    0    0        15 1     0    0    0       1         vkc            1        tot  1.00");
  EXPECT_EQ(lines[7], "    6     river_cell_6     1    0   0    0    0        85 1     0    0    0       1         vkc            3        tot  1.00");

  const auto& q = cells_q();
  const auto& riv = karstel_boundary_lists::RIVLIST;
  ASSERT_EQ(q.riv_cell_channel.ubound(), 6);
  const int channels[] = {1, 1, 2, 2, 3, 3};
  for (int r = 1; r <= 6; ++r) {
    EXPECT_EQ(q.riv_cell_channel(r), channels[r - 1]);
    EXPECT_EQ(q.riv_cell_length(r), 200.0f);
    EXPECT_EQ(q.riv_cell_bed_k(r), 0.5f);
    EXPECT_EQ(q.riv_cell_bed_thick(r), 1.0f);
    EXPECT_EQ(q.riv_exchange(r), 0.0f);
    EXPECT_EQ(riv.ROWS(1, r), 1.0f);  // layer
    EXPECT_EQ(riv.ROWS(3, r), 5.0f);  // column
  }
  // Cell 85: row 9, bottom 4.6 m. Stage and conductance wait for the day.
  EXPECT_EQ(riv.ROWS(2, 6), 9.0f);
  EXPECT_EQ(riv.ROWS(6, 6), 4.6f);
  EXPECT_EQ(riv.ROWS(4, 6), 0.0f);
  EXPECT_EQ(riv.ROWS(5, 6), 0.0f);
  EXPECT_TRUE(test_support::has_exact_lines(p.get("qlnk_log"), {"",
                                                                " qlnk.chancells: begin reading",
                                                                " qlnk.chancells: create karstel.con",
                                                                " qlnk.chancells: finished reading",
                                                                "",
                                                                ""}));
}

TEST(QlnkCells, ZonesAreNumberedByTheirOrder) {
  LinkProject p;
  ASSERT_TRUE(p.replace_first("qlnk.chancells", "\n1\n", "\n3\n"));
  ASSERT_TRUE(p.replace_first("qlnk.chancells", "1     0.5         1.0\n", "3  0.1  1.0\n1  0.2  2.0\n2  0.3  4.0\n"));
  ASSERT_TRUE(p.replace_first("qlnk.chancells", "200.0  1\n", "200.0  3\n"));
  ASSERT_EQ(cells_set_up(), -1);
  // The first river cell names zone 3: the third line of the list, whatever its own number.
  EXPECT_EQ(cells_q().riv_cell_bed_k(1), 0.3f);
  EXPECT_EQ(cells_q().riv_cell_bed_thick(1), 4.0f);
  EXPECT_EQ(cells_q().riv_cell_bed_k(2), 0.1f);
}

TEST(QlnkCells, CanalCellsFollowTheRiverCellsInTheRiverList) {
  LinkProject p;
  ASSERT_TRUE(p.replace_first("riv.txt", "6 0", "8 0"));
  std::string canals;
  for (int n = 1; n <= 11; ++n) canals += "heading" + std::to_string(n) + "\n";
  canals +=
      "2\n"
      "canal channel div width depth thick k first last\n"
      "1  2  0  4.0  1.5  0.5  0.2  100  250\n"
      "2  3  2  2.0  1.0  0.25 0.1  1    365\n"
      "canal-cells\n"
      "2\n";
  for (int n = 1; n <= 7; ++n) canals += "heading" + std::to_string(n) + "\n";
  canals += "33  1  1  150.0  7.0\n34  1  2  100.0  6.5\n";
  p.put("qlnk.canalcells", canals);
  ASSERT_EQ(cells_set_up(), -1) << p.get("karstel.lst");

  const auto& q = cells_q();
  const auto& riv = karstel_boundary_lists::RIVLIST;
  EXPECT_EQ(q.canal_switch, 1);
  ASSERT_EQ(q.canal_cell_count, 2);
  // Rows 7 and 8 of the river list: cells 33 and 34 (row 4, columns 3 and 4).
  EXPECT_EQ(riv.ROWS(2, 7), 4.0f);
  EXPECT_EQ(riv.ROWS(3, 8), 4.0f);
  EXPECT_EQ(riv.ROWS(4, 7), 7.0f);
  EXPECT_EQ(riv.ROWS(6, 7), 5.5f);
  EXPECT_EQ(riv.ROWS(6, 8), 5.5f);
  // Conductance: length x width x bed conductivity / bed thickness.
  EXPECT_FLOAT_EQ(q.canal_cell_cond(1), 150.0f * 4.0f * 0.2f / 0.5f);
  EXPECT_FLOAT_EQ(q.canal_cell_cond(2), 100.0f * 2.0f * 0.1f / 0.25f);
  EXPECT_EQ(q.canal_cell_div(1), 0);
  EXPECT_EQ(q.canal_cell_div(2), 2);
  EXPECT_EQ(q.canal_cell_channel(2), 3);
  EXPECT_EQ(q.canal_cell_day_start(1), 100);
  EXPECT_EQ(q.canal_cell_day_end(1), 250);
  EXPECT_EQ(q.canal_exchange.ubound(), 2);
  // The river cells read after the canals keep rows 1 to 6.
  EXPECT_EQ(riv.ROWS(2, 1), 2.0f);
}

TEST(QlnkCells, ReservoirCellsRunTheReservoirPackageOnTheLinkageSwitch) {
  LinkProject p;
  p.put("qlnk.resvcells",
        "reservoir cells\ncount\n2\n"
        "h1\nh2\nh3\nh4\nh5\nh6\nh7\nh8\n"
        "47  1  8.0  2.0  0.1  0.5\n"
        "48  1  8.0  2.0  0.1  0.5\n");
  ASSERT_EQ(cells_set_up(), -1) << p.get("karstel.lst");
  namespace rb = res_reservoir_block;
  const auto& q = cells_q();
  EXPECT_EQ(q.resv_switch, 1);
  ASSERT_EQ(q.resv_cell_count, 2);
  EXPECT_EQ(q.resv_cell_res(2), 1);
  EXPECT_EQ(q.resv_cell_row(2), 5);
  EXPECT_EQ(q.resv_cell_col(2), 8);
  // No unit stands for the package; the switch runs it.
  EXPECT_EQ(karstel_unit_table::unit(karstel_unit_table::Slot::RES), 0);
  EXPECT_TRUE(res_in_use());
  EXPECT_EQ(rb::RESCOUNT, 2);
  EXPECT_EQ(rb::RESLOC(8, 5), 2);
  EXPECT_EQ(rb::RESSTAGE(1), 8.0f);
  EXPECT_EQ(rb::RESLANDSURF(7, 5), 6.0f);
  EXPECT_EQ(rb::RESBEDBOT(7, 5), 5.5f);
  EXPECT_FLOAT_EQ(rb::RESBEDCOND(7, 5), 0.1f * 200.0f * 200.0f / 0.5f);
  // The first day's budget books the reservoirs' leakage.
  ASSERT_EQ(stop_status([] { qlnk_karstel_step(); }), -1) << p.get("karstel.lst");
  EXPECT_NE(p.get("karstel.lst").find("RESERV. LEAKAGE"), std::string::npos) << p.get("karstel.lst");
}

// The link tables are a pool with no bound per HRU: HRU 4 over every one of the grid's 100 cells,
// each linked once (a cell linked twice stops, as the table below has it).
TEST(QlnkCells, AnHruMayLinkEveryCellOfTheGridOnce) {
  LinkProject p;
  std::string text = p.get("qlnk.hrucells");
  text = text.substr(0, text.find("\n4   ") + 1);
  for (int k = 1; k <= 100; ++k) text += "4  600000.0  " + std::to_string(k) + "  100.0\n";
  p.put("qlnk.hrucells", text);
  ASSERT_EQ(cells_set_up(), -1);
  const auto& q = cells_q();
  ASSERT_EQ(q.hru_cell_count(4), 100);
  const int last = q.hru_cell_first(4) + 99;
  EXPECT_EQ(q.hru_cell_row.ubound(), last);
  EXPECT_EQ(q.hru_cell_row(last), 10);
  EXPECT_EQ(q.hru_cell_col(last), 10);
  EXPECT_FLOAT_EQ(q.hru_cell_hru_frac(last), 100.0f / 600000.0f);
}

TEST(QlnkCells, BadLinkFilesStopNamingFileAndLine) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    const char* message;  // the start of the stop's message
    const char* append = "";  // lines added at the end of the file
  };
  const Case cases[] = {
      {"qlnk.hrucells", "\n3\n4\n", "\n7\n4\n", "qlnk.hrucells line 11: HRU 7 is outside 1 to 4 (the HRUs of object.cnt)"},
      {"qlnk.hrucells", "\n3\n4\n", "\n3\n3\n",
       "qlnk.hrucells line 12: linked HRU 3 is given again; line 11 holds it already"},
      {"qlnk.hrucells", "1   1200000.0     2 ", "1   1200000.0     1 ",
       "qlnk.hrucells line 16: the link of HRU 1 and cell 1 is given again; line 15 holds it already: a cell is "
       "linked to an HRU once, by its overlap area"},
      {"qlnk.hrucells", "10.0 ", "-1.0 ", "qlnk.hrucells line 4: recharge delay (days) -1.000000 is below 0"},
      {"qlnk.hrucells", "10.0 ", "ten ", "qlnk.hrucells line 4: unreadable delay of every HRU"},
      {"qlnk.hrucells", "1   1200000.0     1 ", "2   1200000.0     1 ",
       "qlnk.hrucells line 15: link record of HRU 2 where the records of linked HRU 1 are due"},
      {"qlnk.hrucells", "1   1200000.0     1 ", "1   1200000.0   101 ",
       "qlnk.hrucells line 15: cell 101 is outside the KARSTEL grid of 100 cells (10 rows of 10 columns)"},
      {"qlnk.hrucells", "1   1200000.0     1 ", "1         0.0     1 ",
       "qlnk.hrucells line 15: HRU area 0.000000 is not above 0"},
      {"qlnk.hrucells", "93   20000.0\n", "93   20000.0\n2  1000000.0  1  5.0\n",
       "qlnk.hrucells line 109: link record of HRU 2, which is not a linked HRU or comes after the records of a higher HRU"},
      {"qlnk.chancells", "1     0.5         1.0", "1     0.5         0.0",
       "qlnk.chancells line 5: streambed zone 1: bed thickness 0.000000 is not above 0"},
      {"qlnk.chancells", "  15  1   6.0  1  200.0  1", "  15  1   6.0  1  200.0  2",
       "qlnk.chancells line 14: streambed zone 2 is outside 1 to 1 (the zones of the file)"},
      {"qlnk.chancells", "  15  1   6.0  1  200.0  1", "  15  1   6.0  4  200.0  1",
       "qlnk.chancells line 14: channel 4 is outside 1 to 3 (the chandeg channels of object.cnt)"},
      {"qlnk.chancells", "  15  1   6.0  1  200.0  1", "  15  2   6.0  1  200.0  1",
       "qlnk.chancells line 14: layer 2 is outside 1 to 1 (the layers of the KARSTEL grid)"},
      {"riv.txt", "6 0", "5 0", "qlnk.chancells line 19: river cell 6 needs row 6 of the KARSTEL RIV list, which holds 5 rows"},
      {"qlnk.chancells", "  85  1   4.6  3  200.0  1\n", "",
       "qlnk.chancells line 18: the file ends before river cell 6 (cell, layer, bottom, channel, length, zone)"},
      {"qlnk.drngcells", "95  1  5.0  3  1", "95  1  5.0  3  2",
       "qlnk.drngcells line 15: drain zone 2 is outside 1 to 1 (the zones of the file)"},
      {"qlnk.drngcells", "95  1  5.0  3  1", "95  1  5.0  0  1",
       "qlnk.drngcells line 15: channel 0 is outside 1 to 3 (the chandeg channels of object.cnt)"},
      {"qlnk.drngcells", "\n2\n", "\n3\n", "qlnk.drngcells line 17: unreadable drain 3", "x  1  5.0  3  1\n"},
      {"drn.txt", "2 0", "1 0", "qlnk.drngcells line 16: drain 2 needs row 2 of the KARSTEL DRN list, which holds 1 rows"},
  };
  for (const Case& c : cases) {
    LinkProject p;
    ASSERT_TRUE(p.replace_first(c.file, c.from, c.to)) << c.message;
    p.put(c.file, p.get(c.file) + c.append);
    EXPECT_EQ(cells_set_up(), 1) << c.message;
    EXPECT_EQ(p.stop_message().rfind(c.message, 0), 0u) << c.message << "\n" << p.stop_message();
  }
}

}  // namespace
