// Readers of the control files "object.cnt", "file.cio" and "print.prt".
#include <gtest/gtest.h>

#include <string>

#include "control/basin_module.h"
#include "control/file_cio.h"
#include "control/input_file_module.h"
#include "control/object_cnt.h"
#include "control/object_counts_module.h"
#include "control/print_prt.h"
#include "control/project_dir.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "platform/stop.h"
#include "support/stop_capture.h"

namespace {

using control_test::ProjectDir;
using object_counts_module::object_counts;

TEST(ObjectCntRead, CountsNameAreasAndObjectTables) {
  ProjectDir dir;
  dir.put_fixture("object.cnt", "object.cnt");
  object_cnt_read();
  const auto& oc = object_counts;
  EXPECT_EQ(object_counts_module::project_name, "test_shed");
  EXPECT_FLOAT_EQ(object_counts_module::ls_area, 1250.5f);
  EXPECT_FLOAT_EQ(object_counts_module::tot_area, 1300.0f);
  const int counts[] = {oc.objs, oc.hru, oc.hru_lte, oc.ru, oc.gwflow, oc.karstel, oc.aqu, oc.cha, oc.res,
                        oc.recall, oc.exco, oc.dr, oc.spare1, oc.spare2, oc.outlet, oc.chandeg};
  const int expected[] = {12, 5, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(counts[i], expected[i]) << "count " << i + 1;
  // The object tables wait for the connection files to confirm the counts.
  EXPECT_EQ(objects_module::spatial_object.size(), 0);
  allocate_object_tables();
  ASSERT_EQ(objects_module::spatial_object.size(), 12);
  EXPECT_EQ(objects_module::spatial_object(12).name, "default");
  EXPECT_EQ(objects_module::cs_on(1), 0);
  plat::close_all_units();
  EXPECT_EQ(dir.get("qlnk_log"),
            " log for PLOV+KARSTEL linkage\n\n operations when reading files...\n\n reading object.cnt\n"
            " no KARSTEL objects in object.cnt\n");
  EXPECT_FALSE(dir.exists("gwflow_record"));
}

TEST(ObjectCntRead, LastGroupHoldsAndKarstelCountIsLogged) {
  ProjectDir dir;
  dir.put("object.cnt",
          "t1\nh1\nfirst 1 1 3 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
          "t2\nh2\nsecond 2 2 7 2 0 0 0 4 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n");
  object_cnt_read();
  EXPECT_EQ(object_counts_module::project_name, "second");
  EXPECT_EQ(object_counts.objs, 7);
  EXPECT_EQ(object_counts.hru, 2);
  EXPECT_EQ(object_counts.karstel, 4);
  EXPECT_EQ(object_counts.outlet, 1);
  plat::close_all_units();
  EXPECT_NE(dir.get("qlnk_log").find(" number of KARSTEL objects: 4\n"), std::string::npos) << dir.get("qlnk_log");
}

TEST(ObjectCntRead, NegativeObjectCountGivesEmptyTables) {
  ProjectDir dir;
  dir.put("object.cnt", "t\nh\nneg 0 0 -3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
  object_cnt_read();
  EXPECT_EQ(object_counts.objs, -3);
  allocate_object_tables();
  EXPECT_EQ(objects_module::spatial_object.size(), 0);
}

TEST(ObjectCntRead, MissingFileStops) {
  ProjectDir dir;
  EXPECT_THROW(object_cnt_read(), plat::StopRun);
  EXPECT_FALSE(dir.exists("object.cnt"));
}

TEST(ObjectCntRead, GwflowCellsReplaceAquifers) {
  struct Case {
    const char* what;
    const char* chancells;  // nullptr: no file
    int gwflow_in_file;
    int code, gwflow, aqu, objs;
    const char* aquifer_con;
    const char* gwflow_con;
  };
  const Case cases[] = {
      {"cells counted", "title\nsecond\nheader\n1 3\n2 3\n3 4\n", 0, 1, 3, 0, 118, "null", "gwflow.con"},
      {"cells given in object.cnt", "title\nsecond\nheader\n1 3\n", 3000, 1, 3000, 0, 120, "null",
       "gwflow.con"},
  };
  for (const auto& c : cases) {
    ProjectDir dir;
    dir.put("object.cnt", "t\nh\ngw 0 0 120 10 0 0 " + std::to_string(c.gwflow_in_file) +
                              " 0 5 0 0 0 0 0 0 0 0 0 0 0 0\n");
    if (c.chancells) dir.put("gwflow.chancells", c.chancells);
    basin_module::basin_codes.gwflow_on = 1;
    object_cnt_read();
    EXPECT_EQ(basin_module::basin_codes.gwflow_on, c.code) << c.what;
    EXPECT_EQ(object_counts.gwflow, c.gwflow) << c.what;
    EXPECT_EQ(object_counts.aqu, c.aqu) << c.what;
    EXPECT_EQ(object_counts.objs, c.objs) << c.what;
    const auto& con = input_file_module::input_file_names.connect;
    EXPECT_EQ(con.aquifer_con, c.aquifer_con) << c.what;
    EXPECT_EQ(con.gwflow_con, c.gwflow_con) << c.what;
    plat::close_all_units();
    EXPECT_EQ(dir.get("gwflow_record"), " Record file for gwflow subroutine\n\n") << c.what;
  }
}

// gwflow switched on without its cells would run the project without its groundwater: a missing
// or empty "gwflow.chancells", or a cell record that does not read, stops the run.
TEST(ObjectCntRead, GwflowWithoutItsCellsStops) {
  struct StopCase {
    const char* chancells;  // nullptr: no file
    const char* message;
  };
  const StopCase cases[] = {
      {nullptr, "codes.bsn: gwflow 1 switches gwflow on, but its channel-cell file \"gwflow.chancells\", which gives "
                "the gwflow cells, is missing"},
      {"", "\"gwflow.chancells\", which gives the gwflow cells, holds no cell records"},
      {"title\nsecond\nheader\n1\nx\n3\n",
       "file \"gwflow.chancells\", line 5: cannot read \"x\" as an integer (field 1); every channel-cell record must "
       "start with its cell"},
  };
  for (const auto& c : cases) {
    ProjectDir dir;
    dir.put("object.cnt", "t\nh\ngw 0 0 120 10 0 0 0 0 5 0 0 0 0 0 0 0 0 0 0 0 0\n");
    if (c.chancells) dir.put("gwflow.chancells", c.chancells);
    basin_module::basin_codes.gwflow_on = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([] { object_cnt_read(); }), 1) << c.message;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    plat::close_all_units();
  }
}

std::string full_file_cio() {
  return "file.cio: test\n"
         "simulation sim.tim prt.prt obj.prt obj.cnt cons.cs\n"
         "basin cod.bsn par.bsn\n"
         "climate s w pet pcp tmp slr hmd wnd dep\n"
         "connect a b c d e f g h i j k l m n\n"
         "channel c1 c2 c3 c4 c5 c6 c7 tmp.cha\n"
         "reservoir r1 r2 r3 r4 r5 r6 r7 r8\n"
         "routing_unit u1 u2 u3 u4\n"
         "hru my-hru.hru null\n"
         "exco e1 e2 e3 e4 e5 e6\n"
         "recall null\n";
}

TEST(FileCioRead, NamesByClassUntilTheFileEnds) {
  ProjectDir dir;
  dir.put("file.cio", full_file_cio());
  file_cio_read();
  const auto& n = input_file_module::input_file_names;
  EXPECT_EQ(n.sim.time_sim, "sim.tim");
  EXPECT_EQ(n.sim.constituents_cs, "cons.cs");
  EXPECT_EQ(n.basin.parameters_bsn, "par.bsn");
  EXPECT_EQ(n.climate.atmodep_cli, "dep");
  EXPECT_EQ(n.connect.chandeg_con, "n");
  EXPECT_EQ(n.channel.temperature_cha, "tmp.cha");
  EXPECT_EQ(n.hru.hru_data_hru, "my-hru.hru");
  EXPECT_TRUE(input_file_module::is_null_name(n.hru.hru_lte_hru));
  EXPECT_EQ(n.exco.exco_salt_exc, "e6");
  // "null" as the only name of the recall line: no recall list.
  EXPECT_TRUE(input_file_module::is_null_name(n.recall.recall_rec));
  // The classes after the end of the file keep their standard names.
  EXPECT_EQ(n.delratio.delratio_del, "delratio.del");
  EXPECT_EQ(n.regions.rec_reg_def, "rec_reg.def");
  EXPECT_TRUE(n.folders.pcp_path.blank());
}

// Each class line of file.cio is read on its own. A line that gives fewer names than its class
// has places stops naming the line, the class and both counts, rather than taking the next
// line's names; where the places left out are ones the run never reads, or a folder, they read
// "null" with a note. The end of the file inside its last line keeps the standard names after it.
TEST(FileCioRead, ShortClassLinesAreReadOnTheirOwn) {
  const int counts[] = {5, 2, 9, 14, 8, 8, 4, 2, 6, 1, 6, 2, 3, 3, 2, 3, 5, 10, 6, 5, 9, 11, 3, 4, 17, 1, 1, 1, 1, 1};
  // file.cio with class k (from 1) given `given[k]` names (all of them when absent), its lines
  // ending after class `last`.
  auto cio = [&](std::initializer_list<std::pair<int, int>> given, int last = 30) {
    std::string text = "title\n";
    for (int k = 1; k <= last; ++k) {
      int n = counts[k - 1];
      for (const auto& [cls, g] : given)
        if (cls == k) n = g;
      text += "class" + std::to_string(k);
      for (int i = 1; i <= n; ++i) text += " c" + std::to_string(k) + "_" + std::to_string(i);
      text += "\n";
    }
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // the stop, or nullptr
    const char* note;     // a note in diagnostics.out, or nullptr
  };
  const Case cases[] = {
      {"climate line one name short", cio({{3, 8}}),
       "file.cio line 4: the line of class 3 (class3) gives 8 file names, but the class has 9 places (the "
       "atmospheric deposition file left out); give each place a name, or \"null\" for none, on the class's own "
       "line",
       nullptr},
      {"climate, channel, routing unit, HRU and exco lines short", cio({{3, 7}, {5, 6}, {7, 3}, {8, 1}, {9, 5}}),
       "file.cio line 4: the line of class 3 (class3) gives 7 file names, but the class has 9 places (the wind "
       "list, the atmospheric deposition file left out)",
       nullptr},
      {"HRU line with its label only", cio({{8, 0}}),
       "file.cio line 9: the line of class 8 (class8) gives 0 file names, but the class has 2 places (the HRU data "
       "database, the hru_lte database left out)",
       nullptr},
      {"routing unit line without the delivery ratios the run never reads", cio({{7, 3}}), nullptr,
       "file.cio line 8: the line of class 7 (class7) gives 3 file names of its 4 places; the routing unit delivery "
       "ratio database read \"null\" (the run does not read them)"},
      {"folder line with its label only", cio({{28, 0}}), nullptr,
       "file.cio line 29: the line of class 28 (class28) gives 0 file names of its 1 place; the solar radiation folder "
       "read \"null\" (the project folder)"},
      {"file ends inside the climate line", cio({{3, 4}}, 3), nullptr,
       "file.cio line 4: the file ends inside the line of class 3 (class3), after 4 of its 9 file names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectDir dir;
    input_file_module::reset_input_file_module();
    database_counts_module::database_counts.short_input_notes.clear();
    dir.put("file.cio", c.text);
    test_support::expect_stop_with(test_support::run_capturing_stop([] { file_cio_read(); }), c.message);
    if (c.message != nullptr) continue;
    const auto& notes = database_counts_module::database_counts.short_input_notes;
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(c.note), std::string::npos) << notes[0];
  }
  // The lines after a short line that may leave its places out keep their own names.
  const auto& n = input_file_module::input_file_names;
  ProjectDir dir;
  input_file_module::reset_input_file_module();
  dir.put("file.cio", cio({{7, 3}}));
  file_cio_read();
  EXPECT_EQ(n.routing_unit.rout_unit_rtu, "c7_3");
  EXPECT_EQ(n.routing_unit.rout_unit_dr, "null");
  EXPECT_EQ(n.hru.hru_data_hru, "c8_1");
  EXPECT_EQ(n.folders.wnd_path, "c30_1");
  // The end of the file inside a line keeps the names read and the standard names after them.
  input_file_module::reset_input_file_module();
  dir.put("file.cio", cio({{3, 4}}, 3));
  file_cio_read();
  EXPECT_EQ(n.climate.pcp_cli, "c3_4");
  EXPECT_EQ(n.climate.tmp_cli, "tmp.cli");
  EXPECT_EQ(n.connect.hru_con, "hru.con");
}

TEST(FileCioRead, FolderLinesAndLongNames) {
  ProjectDir dir;
  std::string text = "title\n";
  const int counts[] = {5, 2, 9, 14, 8, 8, 4, 2, 6, 1, 6, 2, 3, 3, 2, 3, 5, 10, 6, 5, 9, 11, 3, 4, 17};
  int serial = 0;
  for (int n : counts) {
    text += "label";
    for (int i = 0; i < n; ++i) text += " f" + std::to_string(++serial);
    text += "\n";
  }
  // A folder holding a separator or a blank is quoted: an unquoted slash ends the read.
  text += "pcp_path 'climate data/pcp/'\ntmp_path \"tmp/\"\nslr_path slr/\n";
  dir.put("file.cio", text);
  file_cio_read();
  const auto& n = input_file_module::input_file_names;
  EXPECT_EQ(n.regions.rec_reg_def, "f148");  // the last of 5 + 2 + ... + 17 = 148 names
  EXPECT_EQ(n.folders.pcp_path, "climate data/pcp/");
  EXPECT_EQ(n.folders.tmp_path, "tmp/");
  EXPECT_EQ(n.folders.slr_path, "slr");
  EXPECT_TRUE(n.folders.wnd_path.blank());

  ProjectDir dir2;
  dir2.put("file.cio", "title\nsimulation a_name_longer_than_twenty_five_characters b c d e\n");
  file_cio_read();
  EXPECT_EQ(input_file_module::input_file_names.sim.time_sim, "a_name_longer_than_twenty");
}

TEST(FileCioRead, MissingFileKeepsDefaultsAndEmptyFileStops) {
  {
    ProjectDir dir;
    file_cio_read();
    EXPECT_EQ(input_file_module::input_file_names.sim.print_prt, "print.prt");
    EXPECT_FALSE(dir.exists("file.cio"));
  }
  {
    ProjectDir dir;
    dir.put("file.cio", "");
    EXPECT_THROW(file_cio_read(), plat::StopRun);
  }
}

// A file named for two roles would be read as both: the run stops naming the file and both
// roles, each by its standard name and the line of file.cio that names it. "null" may stand in
// any number of slots.
TEST(FileCioRead, AFileNamedForTwoRolesStops) {
  struct Case {
    const char* what;
    const char* text;
    const char* message;  // nullptr: no stop
  };
  const Case cases[] = {
      {"time.sim as the print control", "t\nsimulation time.sim time.sim object.prt object.cnt constituents.cs\n",
       "file.cio: \"time.sim\" is named for two roles, the time.sim entry (line 2) and the print.prt entry (line 2); "
       "each role needs a file of its own"},
      {"a line's name given again on a later line", "t\nsimulation time.sim print.prt object.prt object.cnt c.cs\n"
       "basin codes.bsn print.prt\n",
       "file.cio: \"print.prt\" is named for two roles, the print.prt entry (line 2) and the parameters.bsn entry "
       "(line 3)"},
      // The HRU data slot keeps its standard name when file.cio ends before its line.
      {"a standard name taken for another role", "t\nsimulation time.sim hru-data.hru object.prt object.cnt c.cs\n",
       "file.cio: \"hru-data.hru\" is named for two roles, the print.prt entry (line 2) and the hru-data.hru entry "
       "(standard name)"},
      {"null in several slots", "t\nsimulation time.sim print.prt null object.cnt null\nbasin null null\n", nullptr},
  };
  for (const auto& c : cases) {
    ProjectDir dir;
    dir.put("file.cio", c.text);
    SCOPED_TRACE(c.what);
    test_support::expect_stop_with(test_support::run_capturing_stop([] { file_cio_read(); }), c.message);
  }
}

// A "print.prt" of the given window line and rows (row n of `rows` is "label d m y a").
std::string print_file(const std::string& window, const std::string& aa, const std::string& opts1,
                       const std::string& opts2, const std::string& rows) {
  return "print.prt: test\nheader\n" + window + "\nheader\n" + aa + "\nheader\n" + opts1 + "\nheader\n" + opts2 +
         "\nheader\n" + rows;
}

// The names of the 52 rows of switches in file order; the rows no output consults carry
// free labels, here "spare_row<n>".
const char* const kRowLabels[52] = {
    "basin_wb",    "basin_nb",    "basin_ls",     "basin_pw",       "basin_aqu",     "basin_res",
    "basin_cha",   "basin_vk_cha", "basin_psc",   "spare_row10",    "spare_row11",   "spare_row12",
    "spare_row13", "spare_row14", "spare_row15",  "spare_row16",    "spare_row17",   "water_allo",
    "lsunit_wb",   "lsunit_nb",   "lsunit_ls",    "lsunit_pw",      "hru_wb",        "hru_nb",
    "hru_ls",      "hru_pw",      "hru_lte_wb",   "spare_row28",    "hru_lte_ls",    "hru_lte_pw",
    "channel",     "channel_vk",  "aquifer",      "reservoir",      "recall",        "hyd",
    "ru",          "pest",        "basin_salt",   "hru_salt",       "rout_unit_salt", "aquifer_salt",
    "channel_salt", "reservoir_salt", "wetland_salt", "basin_cs",   "hru_cs",        "rout_unit_cs",
    "aquifer_cs",  "channel_cs",  "reservoir_cs", "spare_row52"};

std::string all_rows(const std::string& switches) {
  std::string rows;
  for (const char* label : kRowLabels) rows += std::string(label) + " " + switches + "\n";
  return rows;
}

TEST(PrintPrtRead, WindowOptionsAndRowsByPosition) {
  ProjectDir dir;
  time_module::sim_time.yr_start = 2000;
  time_module::sim_time.nbyr = 5;
  std::string rows = all_rows("n n n n");
  // Row 23 is hru_wb's; its label is read without regard to case, and so are the switches.
  rows.replace(rows.find("hru_wb n n n n"), 14, "HRU_wb y Y y n");
  dir.put("print.prt", print_file("2 200 1999 100 2003 3", "3 2001 2002 2004", "Y D n", "B y n y", rows));
  print_prt_read();
  const auto& pc = basin_module::basin_print_codes;
  EXPECT_EQ(pc.warmup_years, 2);
  EXPECT_EQ(pc.start_day, 200);
  EXPECT_EQ(pc.start_year, 1999);
  EXPECT_EQ(pc.end_day, 100);
  EXPECT_EQ(pc.end_year, 2003);
  EXPECT_EQ(pc.interval, 3);
  EXPECT_EQ(pc.interval_counter, 3);
  ASSERT_EQ(pc.aa_year_count, 3);
  EXPECT_EQ(pc.aa_years(1), 2001);
  EXPECT_EQ(pc.aa_years(3), 2004);
  EXPECT_EQ(pc.csv, "y");
  EXPECT_EQ(pc.carbon_status, "d");
  EXPECT_EQ(pc.crop_yield, "b");
  EXPECT_EQ(pc.mgt_out, "y");
  EXPECT_EQ(pc.fdc, "y");
  EXPECT_TRUE(basin_module::print_on(pc.hru_wb.d));
  EXPECT_TRUE(basin_module::print_on(pc.hru_wb.m));  // "Y" is on as "y"
  EXPECT_TRUE(basin_module::print_on(pc.hru_wb.y));
  EXPECT_FALSE(basin_module::print_on(pc.hru_wb.a));
  EXPECT_FALSE(basin_module::print_on(pc.basin_wb.d));
  EXPECT_EQ(&basin_module::print_row(basin_module::basin_print_codes, 23), &basin_module::basin_print_codes.hru_wb);
  EXPECT_EQ(&basin_module::print_row(basin_module::basin_print_codes, 51),
            &basin_module::basin_print_codes.reservoir_cs);
}

TEST(PrintPrtRead, DefaultsForMissingShortAndZeroFiles) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
    int start_day, end_day, start_year, end_year, interval;
    const char* slot = "print.prt";
  };
  const Case cases[] = {
      {"no file", nullptr, 1, 366, 2000, 2005, 1},
      {"null name, no file", nullptr, 1, 366, 2000, 2005, 1, "null"},
      {"other name, no file", nullptr, 1, 366, 2000, 2005, 1, "my.prt"},
      {"zeros", "t\nh\n0 0 0 0 0 0\n", 1, 366, 2000, 2005, 1},
      {"negative interval", "t\nh\n0 0 0 0 0 -4\n", 1, 366, 2000, 2005, 1},
  };
  for (const auto& c : cases) {
    ProjectDir dir;
    time_module::sim_time.yr_start = 2000;
    time_module::sim_time.nbyr = 5;
    input_file_module::input_file_names.sim.print_prt = c.slot;
    if (c.text) dir.put("print.prt", c.text);
    print_prt_read();
    const auto& pc = basin_module::basin_print_codes;
    EXPECT_EQ(pc.start_day, c.start_day) << c.what;
    EXPECT_EQ(pc.end_day, c.end_day) << c.what;
    EXPECT_EQ(pc.start_year, c.start_year) << c.what;
    EXPECT_EQ(pc.end_year, c.end_year) << c.what;
    EXPECT_EQ(pc.interval, c.interval) << c.what;
    EXPECT_EQ(pc.interval_counter, pc.interval) << c.what;
    EXPECT_EQ(pc.aa_year_count, 0) << c.what;
    EXPECT_TRUE(pc.csv.blank()) << c.what;
    EXPECT_EQ(pc.hru_wb.a, "n") << c.what;
    EXPECT_EQ(dir.exists("print.prt"), c.text != nullptr) << c.what;
    EXPECT_EQ(dir.exists(c.slot), c.text != nullptr) << c.what;  // a missing file is never created
  }
}

// A value that does not read would leave the rest of its line (window, interval, average-annual
// years) at the initial values: the run stops naming the file, the line and the field.
TEST(PrintPrtRead, UnreadableValueStopsNamingTheField) {
  struct Case {
    const char* what;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"a window year", "t\nh\n1 50 x7q 60 2002 2\nh\n0\n",
       "file \"print.prt\", line 3: cannot read \"x7q\" as an integer (field 3)"},
      {"the interval", "t\nh\n0 0 0 0 0 x7q\nh\n0\n",
       "file \"print.prt\", line 3: cannot read \"x7q\" as an integer (field 6)"},
      {"the average-annual count", "t\nh\n0 0 0 0 0 1\nh\nx7q\n",
       "file \"print.prt\", line 5: cannot read \"x7q\" as an integer (field 1)"},
      {"an average-annual year", "t\nh\n0 0 0 0 0 1\nh\n2 2001 x7q\n",
       "file \"print.prt\", line 5: cannot read \"x7q\" as an integer (field 3)"},
  };
  for (const auto& c : cases) {
    ProjectDir dir;
    time_module::sim_time.yr_start = 2000;
    time_module::sim_time.nbyr = 5;
    dir.put("print.prt", c.text);
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([] { print_prt_read(); }), 1) << c.what;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
  }
}

// Rows are read by position: a row whose label is not the name its position holds stops naming
// the line and the expected name, so that a deleted, added or misspelt row cannot shift the
// switches below it without a word. Line 11 holds row 1.
TEST(PrintPrtRead, RowNamedOtherThanItsPositionStops) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    const char* message;  // nullptr: read without a stop
  };
  const Case cases[] = {
      {"a misspelt row", "basin_cha n", "basin_chan n",
       "print.prt line 17: row 7 must be named \"basin_cha\", not \"basin_chan\"; rows are read by their position"},
      {"four spare rows deleted",
       "spare_row10 n n n n\nspare_row11 n n n n\nspare_row12 n n n n\nspare_row13 n n n n\n", "",
       "print.prt line 24: row 14 is a spare row, but it is named \"water_allo\", the name of row 18"},
      {"a row added", "hru_wb n n n n\n", "hru_wb n n n n\nhru_wb n n n n\n",
       "print.prt line 34: row 24 must be named \"hru_nb\", not \"hru_wb\""},
      {"a spare row of another label", "spare_row28 n", "unused n", nullptr},
      {"upper-case names", "channel_vk n", "CHANNEL_VK n", nullptr},
  };
  for (const auto& c : cases) {
    ProjectDir dir;
    time_module::sim_time.yr_start = 2000;
    time_module::sim_time.nbyr = 5;
    std::string rows = all_rows("n n n n");
    rows.replace(rows.find(c.from), std::string(c.from).size(), c.to);
    dir.put("print.prt", print_file("0 0 0 0 0 1", "0", "n n n", "n n n n", rows));
    SCOPED_TRACE(c.what);
    test_support::expect_stop_with(test_support::run_capturing_stop([] { print_prt_read(); }), c.message);
  }
}

// A print control file that file.cio names and that is missing stops as an empty one does;
// "null" asks for the defaults, and so does the standard name of a run without file.cio (with a
// line in diagnostics.out).
TEST(PrintPrtRead, MissingFileNamedByFileCioStops) {
  {
    ProjectDir dir;
    input_file_module::file_cio_class_line[0] = 2;
    input_file_module::input_file_names.sim.print_prt = "my.prt";
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([] { print_prt_read(); }), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("file.cio line 2: the print control file \"my.prt\" is missing; a file that file.cio names "
                       "must be there (name it \"null\" to run on the defaults)"),
              std::string::npos)
        << out;
  }
  {
    ProjectDir dir;
    input_file_module::file_cio_class_line[0] = 2;
    input_file_module::input_file_names.sim.print_prt = "null";
    EXPECT_EQ(test_support::stop_status([] { print_prt_read(); }), -1);
    EXPECT_EQ(basin_module::basin_print_codes.interval, 1);
  }
}

TEST(PrintPrtRead, AverageAnnualCountLargerThanItsYears) {
  ProjectDir dir;
  dir.put("print.prt", "t\nh\n0 0 0 0 0 1\nh\n1000000000 2001\n");
  print_prt_read();
  // Only the years actually present are kept; no table is sized by a wrong count.
  EXPECT_EQ(basin_module::basin_print_codes.aa_year_count, 1);
  EXPECT_EQ(basin_module::basin_print_codes.aa_years(1), 2001);
}

TEST(PrintWindow, OpensWaitsForStartDayAndClosesForGood) {
  ProjectDir dir;
  auto& pc = basin_module::basin_print_codes;
  pc.start_day = 200;
  pc.start_year = 1990;
  pc.end_day = 100;
  pc.end_year = 2001;
  pc.interval = 3;
  pc.interval_counter = 3;
  int written = 0;
  int first = 0, last = 0;
  for (int yr = 2000; yr <= 2002; ++yr) {
    for (int jday = 1; jday <= 365; ++jday) {
      print_window_advance(jday, yr);
      if (pc.window_on == "y" && pc.interval_counter == pc.interval) {
        ++written;
        if (first == 0) first = yr * 1000 + jday;
        last = yr * 1000 + jday;
      }
    }
  }
  // Open on day 200 of the first year (not its first day); a line every third day; the
  // last one on or before day 100 of the end year; never reopened in 2002.
  EXPECT_EQ(first, 2000200);
  EXPECT_EQ(pc.window_done, "y");
  EXPECT_LE(last, 2001100);
  EXPECT_EQ(written, (166 + 100 + 2) / 3);
}

TEST(PrintWindow, ClosesOnlyInItsEndYear) {
  struct Case {
    const char* what;
    int end_year;
    int last_open;  // last open day, as year x 1000 + day
    bool done;
  };
  const Case cases[] = {
      {"end year simulated", 2001, 2001100, true},
      {"end year past the run", 2005, 2002365, false},
      {"end year before the run's years", 1999, 2002365, false},
  };
  for (const auto& c : cases) {
    ProjectDir dir;
    auto& pc = basin_module::basin_print_codes;
    pc.start_day = 1;
    pc.start_year = 2000;
    pc.end_day = 100;
    pc.end_year = c.end_year;
    int last = 0;
    for (int yr = 2000; yr <= 2002; ++yr) {
      for (int jday = 1; jday <= 365; ++jday) {
        print_window_advance(jday, yr);
        if (pc.window_on == "y") last = yr * 1000 + jday;
      }
    }
    EXPECT_EQ(last, c.last_open) << c.what;
    EXPECT_EQ(pc.window_done == "y", c.done) << c.what;
  }
}

}  // namespace
