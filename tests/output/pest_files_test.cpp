// The openers of the pesticide and HRU pathogen tables: which files a project gets under the
// print switches and object counts, their "files_out.out" lines, and the heading lines character
// for character.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "output/pest_test_support.h"
#include "output/pesticide/pest_output_files.h"
#include "support/case_names.h"

namespace {

using pest_test::Project;

struct OpenCase {
  const char* what;
  test_support::ObjectCounts counts;
  pest_test::Lists lists;
  const char* row;  // pesticide row, day/mon/yr/aa
  bool csv;
  // A flat list read two at a time, category first and file name second. The order counts, because
  // the test compares the whole list with what was opened.
  std::vector<std::string> listed;  // "files_out.out" lines, category and name
};

// Builds the line as one blank, the category padded to 26 characters and the name. "HRU_PEST" has
// 8 characters and so gets 18 blanks. A category longer than 26 would be cut by the resize.
std::string listed_line(const std::string& category, const std::string& name) {
  std::string c = category;
  c.resize(26, ' ');
  return " " + c + name;
}

class PestOpenMatrix : public ::testing::TestWithParam<OpenCase> {};

TEST_P(PestOpenMatrix, OpensTheFilesTheSwitchesAndCountsAskFor) {
  const OpenCase& c = GetParam();
  Project p(c.counts, c.lists);
  // The row and the csv switch have to be set before the opener runs, since it decides from them
  // which files to create. The project comes first because it sets the counts and the folder.
  pest_test::set_row(basin_module::basin_print_codes.pest, c.row);
  pest_test::set_csv(c.csv);
  open_pest_outputs();
  const auto listed = p.folder().listed();
  std::vector<std::string> expected;
  // The bound i + 1 < size keeps the unsigned index valid for an empty list, where size - 1 would
  // wrap round. A case that expects no files then compares against an empty vector.
  for (std::size_t i = 0; i + 1 < c.listed.size(); i += 2) expected.push_back(listed_line(c.listed[i], c.listed[i + 1]));
  EXPECT_EQ(listed, expected) << c.what;
  for (std::size_t i = 1; i < c.listed.size(); i += 2) {
    const auto lines = p.lines(c.listed[i]);
    // The assertion stops the test before lines[0] is read from a file that is missing or empty.
    ASSERT_EQ(lines.size(), 2u) << c.listed[i];  // title and column line, no units line
    EXPECT_EQ(lines[0], lsout_test::title());
  }
}

// Two HRUs and one object of each other kind, so the land, channel, reservoir and aquifer tables
// all have something to report.
const test_support::ObjectCounts ALL_KINDS = [] {
  test_support::ObjectCounts c;
  c.hru = 2;
  c.chandeg = 1;
  c.res = 1;
  c.aqu = 1;
  return c;
}();
// The case using these counts lists no pesticide either, just two salts. It shows that the tables
// open for any constituent, and that the missing land files are due to the HRU count alone.
const test_support::ObjectCounts NO_HRUS = [] {
  test_support::ObjectCounts c;
  c.chandeg = 2;
  c.res = 1;
  c.aqu = 1;
  return c;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, PestOpenMatrix,
    ::testing::Values(
        OpenCase{"pesticide row off", ALL_KINDS, {{"atrazine"}, {}, 0, 0, 0}, "nnnn", true, {}},
        OpenCase{"no constituent at all", ALL_KINDS, {}, "yyyy", true, {}},
        OpenCase{"only the average-annual switch",
                 ALL_KINDS,
                 {{"atrazine"}, {}, 0, 0, 0},
                 "nnny",
                 false,
                 {"HRU_PEST", "hru_pest_aa.txt", "CHANNEL_PEST", "channel_pest_aa.txt", "RESERVOIR_PEST",
                  "reservoir_pest_aa.txt", "BASIN_AQUIFER_PEST", "basin_aqu_pest_aa.txt", "AQUIFER_PEST",
                  "aquifer_pest_aa.txt", "BASIN_CH_PEST", "basin_ch_pest_aa.txt", "BASIN_RES_PEST",
                  "basin_res_pest_aa.txt", "BASIN_LS_PEST", "basin_ls_pest_aa.txt"}},
        OpenCase{"csv on with the daily and monthly periods off",
                 [] {
                   // A single reservoir leaves two tables, its own and the basin one. With two
                   // periods on and two formats each, that makes the eight files listed below.
                   test_support::ObjectCounts c;
                   c.res = 1;
                   return c;
                 }(),
                 {{"atrazine"}, {}, 0, 0, 0},
                 "nnyy",
                 true,
                 {"RESERVOIR_PEST", "reservoir_pest_yr.txt", "RESERVOIR_PEST", "reservoir_pest_yr.csv",
                  "RESERVOIR_PEST", "reservoir_pest_aa.txt", "RESERVOIR_PEST", "reservoir_pest_aa.csv",
                  "BASIN_RES_PEST", "basin_res_pest_yr.txt", "BASIN_RES_PEST", "basin_res_pest_yr.csv",
                  "BASIN_RES_PEST", "basin_res_pest_aa.txt", "BASIN_RES_PEST", "basin_res_pest_aa.csv"}},
        OpenCase{"no HRUs: the land families are missing, the others open",
                 NO_HRUS,
                 {{}, {}, 0, 2, 0},
                 "ynnn",
                 false,
                 {"CHANNEL_PEST", "channel_pest_day.txt", "RESERVOIR_PEST", "reservoir_pest_day.txt",
                  "BASIN_AQUIFER_PEST", "basin_aqu_pest_day.txt", "AQUIFER_PEST", "aquifer_pest_day.txt",
                  "BASIN_CH_PEST", "basin_ch_pest_day.txt", "BASIN_RES_PEST", "basin_res_pest_day.txt"}}),
                         [](const auto& i) { return case_names::join(i.param.what); });

// The text column lines and their csv form: the fields back to back after one blank, and the
// same fields joined by commas.
struct HeadingCase {
  // The stem without period or extension: "hru_pest" leads to hru_pest_day.txt and
  // hru_pest_aa.csv.
  const char* file;
  // The blanks inside each heading are part of the expected text and stay in the csv line too, so
  // they must not be trimmed.
  std::vector<const char*> fields;
  // Worked for hru_path: the seven lead fields take 55 characters, the first value heading 14 and
  // the other ten 12 each, which with the leading blank gives 1 + 55 + 14 + 120 = 190.
  std::size_t length;  // of the text line, leading blank included
};

class PestHeadings : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(PestHeadings, ColumnLinesCharacterForCharacter) {
  const HeadingCase& c = GetParam();
  // One project serves all families: the pesticide tables and the pathogen table each need their
  // own print row, so both rows are switched on and both openers are called.
  Project p(ALL_KINDS, {{"atrazine"}, {"ecoli"}, 0, 0, 0});
  pest_test::set_row(basin_module::basin_print_codes.pest, "yyyy");
  pest_test::set_row(basin_module::basin_print_codes.hru_wb, "yyyy");
  pest_test::set_csv(true);
  open_pest_outputs();
  open_hru_path_outputs();
  // Only the text line starts with a blank. The csv line starts directly with the first field, and
  // a comma goes in front of each later one.
  std::string txt = " ", csv;
  for (std::size_t i = 0; i < c.fields.size(); ++i) {
    txt += c.fields[i];
    csv += (i ? "," : "") + std::string(c.fields[i]);
  }
  const std::string stem = c.file;
  const auto t = p.lines(stem + "_day.txt");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1], txt);
  // The length is given separately from the headings, so a blank lost both in the opener and in
  // the list above would still be noticed.
  EXPECT_EQ(t[1].size(), c.length);
  // The text form is read from the daily file and the csv form from the average-annual one, so a
  // single case touches two periods as well as two formats.
  const auto v = p.lines(stem + "_aa.csv");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0], lsout_test::title());
  EXPECT_EQ(v[1], csv);
}

// Lead columns shared by the channel, reservoir and aquifer headings, 72 characters in all. Their
// blanks are placed differently from those of the HRU tables ("  jday" against " jday"), so the
// two sets cannot be merged.
const std::vector<const char*> CH_LEAD = {"  jday",   "   mon",           "   day",          "    yr",
                                          "   unit ", " gis_id ",         " name           ", " pesticide      "};

// The first list is taken by value, so appending to it leaves CH_LEAD unchanged for the next case.
std::vector<const char*> join(std::vector<const char*> a, const std::vector<const char*>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Families, PestHeadings,
    ::testing::Values(
        HeadingCase{"hru_pest",
                    {" jday", "   mon", "   day", "    yr", "    unit", "  gis_id", "  name          ",
                     "  pesticide     ", "  on_plant_kg/h", "    soil_kg/ha ", "    sed_kg/ha  ", "   surq_kg/ha  ",
                     "   latq_kg/ha  ", "  tileq_kg/ha  ", "   perc_kg/ha  ", " apply_s_kg/ha ", " apply_f_kg/ha ",
                     " decay_s_kg/ha ", " decay_f_kg/ha ", "   wash_kg/ha  ", " metab_s_kg/ha ", " metab_f_kg/ha ",
                     "  uptake_kg/ha ", " in_plant_kg/ha"},
                    312},
        HeadingCase{"basin_ch_pest",
                    join(CH_LEAD, {"tot_in_kg    ", "sol_out_kg   ", "sor_out_kg    ", "react_h2o_kg ",
                                   "metab_h2o_kg ", "volat_kg    ", "settle_kg   ", "resuspend_kg ", "diffuse_kg  ",
                                   "react_benth_kg ", "metab_benth_kg ", "bury_benth_kg ", "water_stor_kg ",
                                   "benthic_kg  "}),
                    258},
        HeadingCase{"reservoir_pest",
                    join(CH_LEAD, {"tot_in_kg    ", "sol_out_kg   ", "sor_out_kg    ", "react_h2o_kg ",
                                   "metab_h2o_kg ", "volat_kg  ", "settle_kg ", "resuspend_kg ", "diffuse_kg ",
                                   "react_benth_kg ", "metab_benth_kg ", "bury_benth_kg ", "water_stor_kg ",
                                   "benthic_kg   "}),
                    254},
        HeadingCase{"aquifer_pest",
                    join(CH_LEAD, {"  tot_in_kg  ", "  sol_flo_kg ", "  sor_flo_kg ", "sol_perc_kg  ", "react_kg     ",
                                   "metab_kg     ", "stor_ave_kg  ", "stor_init_kg ", "stor_final_kg"}),
                    190},
        HeadingCase{"hru_path",
                    {" jday", "   mon", "   day", "    yr", "    unit", "  gis_id", "  name          ",
                     "  plant_kg/h  ", "  soil_kg/h ", "   sed_kg/h ", "  surq_kg/h ", "  latq_kg/h ", "  perc_kg/h ",
                     " apply_kg/h ", " decay_kg/h ", " spare_kg/h ", "die_off_kg/h", "  wash_kg/h "},
                    190}),
                         [](const auto& i) { return case_names::join(i.param.file); });

// The expected lines are written out in full instead of being built with listed_line(), which
// makes this an independent check of the 26-character padding.
TEST(PestFiles, FilesOutLinesOfTheFirstTextAndCsvTables) {
  Project p(ALL_KINDS, {{"atrazine"}, {}, 0, 0, 0});
  pest_test::set_row(basin_module::basin_print_codes.pest, "ynnn");
  pest_test::set_csv(true);
  open_pest_outputs();
  const auto l = p.folder().listed();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[0], " HRU_PEST                  hru_pest_day.txt");
  EXPECT_EQ(l[1], " HRU_PEST                  hru_pest_day.csv");
  // Only the presence of this line is required, not its position. The first two lines above are
  // fixed by index.
  EXPECT_NE(std::find(l.begin(), l.end(), " BASIN_CH_PEST             basin_ch_pest_day.csv"), l.end());
}

// The pathogen tables follow the HRU water-balance row and open whenever any constituent exists,
// pathogens or not; they are not opened without constituents.
TEST(PathFiles, OpenUnderTheHruWaterBalanceRow) {
  struct Case {
    pest_test::Lists lists;
    const char* row;
    bool csv;
    std::vector<std::string> files;
  };
  const std::vector<Case> cases = {
      {{{"atrazine"}, {}, 0, 0, 0}, "nnyy", false, {"hru_path_yr.txt", "hru_path_aa.txt"}},
      {{{}, {"ecoli"}, 0, 0, 0}, "ynnn", true, {"hru_path_day.txt", "hru_path_day.csv"}},
      {{}, "yyyy", true, {}},
  };
  for (const Case& c : cases) {
    // A new project for each case gives a fresh folder and starting values, so files and switches
    // from the previous case cannot leak into the comparison.
    Project p(ALL_KINDS, c.lists);
    pest_test::set_row(basin_module::basin_print_codes.hru_wb, c.row);
    pest_test::set_csv(c.csv);
    open_hru_path_outputs();
    std::vector<std::string> expected;
    for (const auto& f : c.files) expected.push_back(listed_line("HRU_PATH", f));
    EXPECT_EQ(p.folder().listed(), expected) << c.row;
  }
}

}  // namespace
