// Whole runs of example projects whose records are read across lines, by position or not at
// all: a link or head line one value short, a record given twice or out of its key's range, two
// records on one line, a heading split over two lines, a count below 0, an item line short of a
// value, a file that file.cio misnames. Each run stops naming the file, the line and the value at
// fault (or file.cio's line), or completes with the note the case calls for.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/run_support.h"
#include "support/test_folder.h"

namespace {

enum class ByLineEdit { replace, cut_last_value, repeat_line, remove_line, join_with_next, swap_with_next };

struct ByLineCase {
  const char* what;
  const char* project;
  const char* file;
  ByLineEdit edit;
  int line;          // 1-based line of `file` for the line edits
  const char* from;  // for ByLineEdit::replace: the text replaced by `to`
  const char* to;
  const char* message;  // part of the console's stop message
};

void PrintTo(const ByLineCase& c, std::ostream* os) { *os << c.what; }

std::string by_line_edited(const std::string& text, const ByLineCase& c) {
  std::vector<std::string> l = test_support::lines_of(text);
  const auto i = static_cast<std::size_t>(c.line - 1);
  switch (c.edit) {
    case ByLineEdit::cut_last_value: {
      std::string& s = l.at(i);
      const std::size_t end = s.find_last_not_of(" \t\r");
      s.erase(s.find_last_of(" \t", end));
      break;
    }
    case ByLineEdit::repeat_line:
      l.insert(l.begin() + static_cast<std::ptrdiff_t>(i), l.at(i));
      break;
    case ByLineEdit::remove_line:
      l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    case ByLineEdit::join_with_next:
      l.at(i) += "  " + l.at(i + 1);
      l.erase(l.begin() + static_cast<std::ptrdiff_t>(i + 1));
      break;
    case ByLineEdit::swap_with_next:
      std::swap(l.at(i), l.at(i + 1));
      break;
    case ByLineEdit::replace:
      break;
  }
  std::string out;
  for (const std::string& s : l) out += s + "\n";
  return out;
}

const ByLineCase by_line_cases[] = {
    // gwflow.hrucell: the links start at line 11; line 13 links HRU 1 to cell 5.
    {"HRU-cell link line without its overlap area", "examples/gwflow", "gwflow.hrucell", ByLineEdit::replace, 0,
     "1  2970625.0  5  30625.0\n", "1  2970625.0  5\n",
     "gwflow.hrucell line 13: the line holds 3 values of its record; value 4 is missing"},
    // qern_annual_head line 2: a well id, two values and its 101 yearly heads.
    {"observed heads of a well one year short", "examples/gwflow", "qern_annual_head", ByLineEdit::cut_last_value, 2,
     nullptr, nullptr, "qern_annual_head line 2: the line holds 103 values of its record; value 104 is missing"},
    {"channel cell given twice", "examples/gwflow", "gwflow.chancells", ByLineEdit::repeat_line, 5, nullptr, nullptr,
     "gwflow.chancells line 6: the link of cell 50 and channel 1 is given again; line 5 holds it already"},
    // gwflow.chancells: three heading lines, then one link per line; the links are counted by their lines.
    {"channel-cell heading joined to the first link", "examples/gwflow", "gwflow.chancells",
     ByLineEdit::join_with_next, 3, nullptr, nullptr,
     "gwflow.chancells line 3: the third heading line ends in the values of a link (\"30 295.8 1 175.0 1\")"},
    {"channel-cell heading left out", "examples/gwflow", "gwflow.chancells", ByLineEdit::remove_line, 3, nullptr,
     nullptr, "gwflow.chancells line 3: the third heading line ends in the values of a link (\"30 295.8 1 175.0 1\")"},
    // cs_reactions of coupled_units: the HRU lines 20 to 23 give HRUs 1 to 4.
    {"reaction line of an HRU beyond the HRUs", "examples/coupled_units", "cs_reactions", ByLineEdit::replace, 0,
     "\n3  1  0.01", "\n5  1  0.01", "cs_reactions line 22: HRU number 5 is outside the 4 HRUs of the project (1 to 4)"},
    {"reaction line of an HRU missing", "examples/coupled_units", "cs_reactions", ByLineEdit::remove_line, 21, nullptr,
     nullptr, "cs_reactions line 22: no line gives HRU 2, while this line gives HRU 4"},
    {"reaction line of an HRU given twice", "examples/coupled_units", "cs_reactions", ByLineEdit::replace, 0,
     "\n2  1  0.01", "\n1  1  0.01", "cs_reactions line 21: HRU 1 is given again; line 20 holds it already"},
    // inlet_north.dat: monthly lines from line 4, month 1 of 2023 first.
    {"two recall months swapped", "examples/basic", "inlet_north.dat", ByLineEdit::swap_with_next, 5, nullptr,
     nullptr, "inlet_north.dat line 5: month 3 of 2023 stands before month 2 of 2023 (line 6): the lines are out of order"},
    // qlnk.hrucells of coupled_units: linked HRUs 1 to 4 on lines 9 to 12.
    {"linked HRU given twice", "examples/coupled_units", "qlnk.hrucells", ByLineEdit::replace, 0, "\n3\n4\n",
     "\n3\n3\n", "qlnk.hrucells line 12: linked HRU 3 is given again; line 11 holds it already"},
    {"HRU-cell link given twice", "examples/coupled_units", "qlnk.hrucells", ByLineEdit::replace, 0,
     "\n1    450000.0     2   10000.0", "\n1    450000.0     1   10000.0",
     "qlnk.hrucells line 16: the link of HRU 1 and cell 1 is given again; line 15 holds it already"},
    // manure_allo.mnu of watershed: its source on line 6, its demands 1 and 2 on lines 8 and 9.
    {"manure demand number given twice", "examples/watershed", "manure_allo.mnu", ByLineEdit::replace, 0,
     "\n2    hru         16", "\n1    hru         16",
     "manure_allo.mnu line 9: demand number 1 is given again; line 8 holds it already"},
    {"manure source number beyond its count", "examples/watershed", "manure_allo.mnu", ByLineEdit::replace, 0,
     "\n1    fdl", "\n2    fdl", "manure_allo.mnu line 6: source number 2 is outside 1 to 1"},
    // plants.plt: three words and 50 numbers per record.
    {"two plant records on one line", "examples/basic", "plants.plt", ByLineEdit::join_with_next, 3, nullptr, nullptr,
     "plants.plt line 3: the line holds a second record after the 53 values of the plant record corn: \"soybean\" "
     "(value 54) begins it; each record stands on a line of its own"},
    {"water-allocation source heading over two lines", "examples/basic", "water_allocation.wro", ByLineEdit::replace,
     0, "jan   feb   mar   apr", "jan   feb   mar\napr",
     "water_allocation.wro line 6: source number does not read (cannot read \"apr\" as an integer"},
    {"reservoir record numbered beyond its lines", "examples/basic", "reservoir.res", ByLineEdit::replace, 0,
     "\n1   north_pond", "\n2   north_pond",
     "reservoir.con line 3 (reservoir 1) names reservoir record 1, which no line of reservoir.res gives (its records "
     "run to 2)"},
    {"constituent count below 0", "examples/basic", "constituents.cs", ByLineEdit::replace, 0, "\n1\natrazine",
     "\n-1\natrazine", "constituents.cs line 2: constituent count -1 is below 0"},
    {"pesticide names line left empty", "examples/basic", "constituents.cs", ByLineEdit::replace, 0, "atrazine", "",
     "constituents.cs line 3: the names of this group hold 0 of the 1 name its count (line 2) announces; \"1\" after "
     "them is the next group's count"},
    {"constituent count line left empty", "examples/basic", "constituents.cs", ByLineEdit::replace, 0,
     "\n1\natrazine", "\n\natrazine",
     "constituents.cs line 2: the line of a constituent count is empty: the read goes on to the next line and cannot "
     "read \"atrazine\" as an integer"},
    // Lists that may run on over lines, short of their values: the line they start on is named.
    {"water-allocation source one monthly limit short", "examples/watershed", "water_allocation.wro",
     ByLineEdit::cut_last_value, 6, nullptr, nullptr,
     "water_allocation.wro line 6: the values of source 1 of farm_irr run on from this line into line 7, whose "
     "further values would be lost"},
    {"pathogen soil set without its value", "examples/basic", "path_hru.ini", ByLineEdit::replace, 0,
     "soil  50000.0", "soil",
     "path_hru.ini line 4: the values of the soil set of initial set basic_path run on from this line into line 5, "
     "where cannot read \"plant\" as a real number"},
    // KARSTEL item lines of a fixed set of values.
    {"unsaturated-zone item 1 without SURFRELIEF", "examples/coupled_streams", "uzf.txt", ByLineEdit::replace, 0,
     "1 1 1 1 40 0 15 60 2 1.0\n", "1 1 1 1 40 0 15 60 2\n",
     "THE LINE ENDS BEFORE SURFRELIEF OF ITEM 1 IN FILE \"uzf.txt\" (UNIT 25, LINE 12)"},
    {"hydrogeologic-unit parameter without its cluster count", "examples/coupled_units", "huf.txt",
     ByLineEdit::cut_last_value, 30, nullptr, nullptr,
     "THE LINE ENDS BEFORE NCLU OF THE PARAMETER DEFINITION IN FILE \"huf.txt\" (UNIT 11, LINE 30)"},
    // KARSTEL stress-period lists: a negative count in the first period reuses no list.
    {"well list reused in the first stress period", "examples/coupled_streams", "wel.txt", ByLineEdit::replace, 0,
     "\n1\n2 8 6 -400.0", "\n-1\n2 8 6 -400.0",
     "A NEGATIVE ITMP (-1) IN THE FIRST STRESS PERIOD WOULD REUSE A LIST THAT HAS NOT BEEN READ IN FILE \"wel.txt\" "
     "(UNIT 16, LINE 6)"},
    {"multi-node wells reused in the first stress period", "examples/coupled_units", "mnw1.txt", ByLineEdit::replace,
     0, "SKIN\n1\n", "SKIN\n-1\n",
     "A NEGATIVE MNW1 ITMP (-1) IN THE FIRST STRESS PERIOD WOULD REUSE WELLS THAT HAVE NOT BEEN READ IN FILE "
     "\"mnw1.txt\" (UNIT 20, LINE 5)"},
    {"second-kind well list reused in the first stress period", "examples/coupled_streams", "mnw2.txt",
     ByLineEdit::replace, 0, "12.0 0\n1\nSUPPLY", "12.0 0\n-1\nSUPPLY",
     "A NEGATIVE NUMBER OF ACTIVE MNW2 WELLS (-1) IN THE FIRST STRESS PERIOD WOULD REUSE A LIST THAT HAS NOT BEEN "
     "READ IN FILE \"mnw2.txt\" (UNIT 23, LINE 10)"},
    {"head save unit without its number", "examples/coupled_streams", "oc.txt", ByLineEdit::replace, 0,
     "HEAD SAVE UNIT 30", "HEAD SAVE UNIT",
     "THE LINE ENDS BEFORE THE SAVE UNIT IN FILE \"oc.txt\" (UNIT 10, LINE 2)"},
    {"gage given twice", "examples/coupled_streams", "gage.txt", ByLineEdit::repeat_line, 2, nullptr, nullptr,
     "GAGE UNIT 50 OF GAGE 2 IS THE UNIT OF GAGE 1: EACH GAGE WRITES A FILE OF ITS OWN IN FILE \"gage.txt\" (UNIT "
     "27, LINE 3)"},
    {"gage after its count", "examples/coupled_streams", "gage.txt", ByLineEdit::replace, 0, "2\n-1", "1\n-1",
     "A RECORD FOLLOWS THE 1 GAGE THE COUNT ANNOUNCES IN FILE \"gage.txt\" (UNIT 27, LINE 3)"},
    {"two hydrograph records on one line", "examples/coupled_streams", "hyd.txt", ByLineEdit::join_with_next, 2,
     nullptr, nullptr,
     "THE LINE HOLDS A SECOND HYDROGRAPH RECORD (\"BAS\" AS FIELD 8) AFTER THE 7 FIELDS OF ITS RECORD: EACH RECORD "
     "STANDS ON A LINE OF ITS OWN IN FILE \"hyd.txt\" (UNIT 22, LINE 2)"},
    // calibration.cal line 5: esco with two elements.
    {"calibration change one element short", "examples/basic", "calibration.cal", ByLineEdit::cut_last_value, 5,
     nullptr, nullptr,
     "calibration.cal line 5: the change line of esco holds 12 of its 13 values; element 2 of 2 (value 13) is "
     "missing"},
    {"salt soil set without its last mineral", "examples/basic", "salt_hru.ini", ByLineEdit::cut_last_value, 8,
     nullptr, nullptr,
     "salt_hru.ini line 8: the second set of soil_salt holds 12 of its 13 values; nacl (value 13) is missing"},
    {"salt irrigation set without its last ion", "examples/basic", "salt_irrigation", ByLineEdit::cut_last_value, 3,
     nullptr, nullptr,
     "salt_irrigation line 3: the salt set irr_salt holds 8 of its 9 values; hco3 (value 9) is missing"},
    {"pathogen set without its plant value", "examples/basic", "path_hru.ini", ByLineEdit::cut_last_value, 5,
     nullptr, nullptr,
     "path_hru.ini line 3: the file ends inside initial set basic_path, which begins on this line and which "
     "soil_plant.ini_cs line 3 names"},
    {"HRU data line without its field", "examples/basic", "hru-data.hru", ByLineEdit::cut_last_value, 4, nullptr,
     nullptr,
     "hru-data.hru line 4: HRU data record 2 (hru_upland_e) holds 9 of its 10 values; field (value 10) is missing"},
    // One rule for the two unit definition files: elem_tot counts the values written.
    {"aquifer unit counting the elements of its range", "examples/basic", "aqu_catunit.def", ByLineEdit::replace, 0,
     "370.0  1         1", "370.0  3         1 -3",
     "aqu_catunit.def line 4: unit shallow gives elem_tot 3, but its line holds 2 element values (1 -3; a negative "
     "value closes a range): elem_tot counts the values written, not the elements a range names (write 2)"},
    {"negative slope", "examples/basic", "topography.hyd", ByLineEdit::replace, 0, "0.020    60.00",
     "-0.020    60.00", "topography.hyd line 3: slope -0.02 is outside its allowed range: 0 or more"},
    {"negative slope length", "examples/basic", "topography.hyd", ByLineEdit::replace, 0, "0.020    60.00",
     "0.020    -60.00", "topography.hyd line 3: slp_len -60 is outside its allowed range: 0 or more"},
    // Files whose lines follow plants.plt or fertilizer.frt record by record (basic: plants corn,
    // soybean, ... from plants.plt line 3 and cs_uptake line 4; fertilizers elem_n, elem_p, urea
    // from line 3 of fertilizer.frt and fertilizer.frt_cs): each line names its own record.
    {"uptake lines of two plants swapped", "examples/basic", "cs_uptake", ByLineEdit::swap_with_next, 4, nullptr,
     nullptr,
     "cs_uptake line 4: the line is for plant \"soybean\" (\"soybean\" is its record 2), but it stands at record 1 of "
     "the plant database \"plants.plt\" (plants.plt line 3), plant \"corn\""},
    {"uptake line of a plant given twice", "examples/basic", "cs_uptake", ByLineEdit::repeat_line, 4, nullptr, nullptr,
     "cs_uptake line 5: the line is for plant \"corn\" (\"corn\" is its record 1), but it stands at record 2 of the "
     "plant database \"plants.plt\" (plants.plt line 4), plant \"soybean\""},
    {"uptake line of a plant left out", "examples/basic", "cs_uptake", ByLineEdit::remove_line, 5, nullptr, nullptr,
     "cs_uptake line 5: the line is for plant \"pasture_grass\" (\"pasture_grass\" is its record 3), but it stands at "
     "record 2"},
    {"plant records swapped under their uptake lines", "examples/basic", "plants.plt", ByLineEdit::swap_with_next, 3,
     nullptr, nullptr,
     "cs_uptake line 4: the line is for plant \"corn\" (\"corn\" is its record 2), but it stands at record 1 of the "
     "plant database \"plants.plt\" (plants.plt line 3), plant \"soybean\""},
    {"plant record given twice above its uptake lines", "examples/basic", "plants.plt", ByLineEdit::repeat_line, 3,
     nullptr, nullptr,
     "cs_uptake line 5: the lines of this file follow the plant database \"plants.plt\" record by record, but it gives "
     "plant \"corn\" twice (records 1 and 2, plants.plt lines 3 and 4)"},
    {"constituent lines of two fertilizers swapped", "examples/basic", "fertilizer.frt_cs",
     ByLineEdit::swap_with_next, 3, nullptr, nullptr,
     "fertilizer.frt_cs line 3: the line is for fertilizer \"elem_p\" (\"elem_p\" is its record 2), but it stands at "
     "record 1 of the fertilizer database \"fertilizer.frt\" (fertilizer.frt line 3), fertilizer \"elem_n\""},
    {"constituent line of a fertilizer given twice", "examples/basic", "fertilizer.frt_cs", ByLineEdit::repeat_line, 3,
     nullptr, nullptr,
     "fertilizer.frt_cs line 4: the line is for fertilizer \"elem_n\" (\"elem_n\" is its record 1), but it stands at "
     "record 2"},
    {"fertilizer records swapped under their constituent lines", "examples/basic", "fertilizer.frt",
     ByLineEdit::swap_with_next, 3, nullptr, nullptr,
     "fertilizer.frt_cs line 3: the line is for fertilizer \"elem_n\" (\"elem_n\" is its record 2), but it stands at "
     "record 1 of the fertilizer database \"fertilizer.frt\" (fertilizer.frt line 3), fertilizer \"elem_p\""},
    {"constituent line of a fertilizer the database lacks", "examples/basic", "fertilizer.frt_cs", ByLineEdit::replace,
     0, "\nurea", "\nureas",
     "fertilizer.frt_cs line 5: the line is for fertilizer \"ureas\" (the database holds no fertilizer \"ureas\"), "
     "but it stands at record 3"},
    // rout_unit.def of the watershed: lines 3 to 5 define routing units 1 to 3, each in its place.
    {"routing-unit definitions swapped", "examples/watershed", "rout_unit.def", ByLineEdit::swap_with_next, 3, nullptr,
     nullptr,
     "rout_unit.def line 3: the line gives routing unit 2, but it is the line of routing unit 1: the lines fill the "
     "routing units in their order, one line per unit"},
    {"routing-unit definition given twice", "examples/watershed", "rout_unit.def", ByLineEdit::repeat_line, 3, nullptr,
     nullptr, "rout_unit.def line 4: routing unit 1 is given again; line 3 holds it already"},
    {"routing-unit definition left out", "examples/watershed", "rout_unit.def", ByLineEdit::remove_line, 4, nullptr,
     nullptr, "rout_unit.def line 4: the line gives routing unit 3, but it is the line of routing unit 2"},
    {"routing-unit definition beyond the units", "examples/watershed", "rout_unit.def", ByLineEdit::replace, 0,
     "\n3  ru_south", "\n4  ru_south",
     "rout_unit.def line 5: routing unit 4 is outside the 3 routing units of object.cnt (1 to 3)"},
    // Files that file.cio misnames: the stop names file.cio's line.
    {"weather generator file misnamed", "examples/basic", "file.cio", ByLineEdit::replace, 0, " weather-wgn.cli",
     " weather-wgx.cli", "\"basic_wgn\" is not in weather-wgx.cli); file.cio line 4 names it as the weather generator"},
    {"routing-unit element file misnamed", "examples/basic", "file.cio", ByLineEdit::replace, 0, " rout_unit.ele",
     " rout_unit.elx", "rout_unit.elx is missing; file.cio line 8 names it as the routing unit element database"},
    {"delivery-ratio file misnamed", "examples/basic", "file.cio", ByLineEdit::replace, 0, " delratio.del",
     " delratio.dex", "Cannot find delivery-ratio file delratio.dex, needed for the 1 delivery-ratio objects of "
                      "object.cnt; file.cio line 12 names it as the delivery ratio database"},
};

class RecordsByLine : public testing::TestWithParam<ByLineCase> {};

TEST_P(RecordsByLine, StopsNamingTheFileTheLineAndTheValue) {
  const ByLineCase& c = GetParam();
  e2e::ProjectRun run(c.project);
  if (c.edit == ByLineEdit::replace) {
    run.replace(c.file, c.from, c.to);
  } else {
    run.write_file(c.file, by_line_edited(run.file(c.file), c));
  }
  EXPECT_NE(run.run(), 0) << c.what;
  EXPECT_NE(run.console().find(c.message), std::string::npos) << c.what << "\n" << run.console();
  EXPECT_FALSE(run.has_file("success.fin")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Examples, RecordsByLine, testing::ValuesIn(by_line_cases),
                         [](const testing::TestParamInfo<ByLineCase>& i) {
                           std::string n;
                           for (const char* p = i.param.what; *p; ++p) n += std::isalnum(*p) ? *p : '_';
                           return n;
                         });

// Edits that are valid inputs run as the file reads: two HRU lines of cs_reactions swapped give
// every HRU its own set, so every table is the one of the file as written.
TEST(RecordsByLineValid, SwappedReactionLinesRunAsWritten) {
  e2e::ProjectRun plain("examples/coupled_units");
  ASSERT_EQ(plain.run(), 0) << plain.console();
  e2e::ProjectRun swapped("examples/coupled_units");
  std::vector<std::string> l = test_support::lines_of(swapped.file("cs_reactions"));
  std::swap(l.at(20), l.at(21));  // lines 21 and 22: HRUs 2 and 3
  std::string text;
  for (const std::string& s : l) text += s + "\n";
  swapped.write_file("cs_reactions", text);
  ASSERT_EQ(swapped.run(), 0) << swapped.console();
  int compared = 0;
  for (const char* table : {"hru_cs_aa.txt", "basin_cs_aa.txt", "basin_cs_yr.txt"}) {
    if (!plain.has_file(table)) continue;
    ++compared;
    // The first line holds the run's date and time.
    const std::string a = plain.file(table), b = swapped.file(table);
    EXPECT_EQ(a.substr(a.find('\n')), b.substr(b.find('\n'))) << table;
  }
  EXPECT_GT(compared, 0);
}

// Every table of two runs, but for the first line of each (the run's date and time).
void expect_same_tables(const e2e::ProjectRun& a, const e2e::ProjectRun& b, const std::vector<std::string>& tables) {
  int compared = 0;
  for (const std::string& table : tables) {
    if (!a.has_file(table)) continue;
    ++compared;
    const std::string x = a.file(table), y = b.file(table);
    EXPECT_EQ(x.substr(x.find('\n')), y.substr(y.find('\n'))) << table;
  }
  EXPECT_GT(compared, 0);
}

std::string with_lines_swapped(const std::string& text, std::size_t first) {
  std::vector<std::string> l = test_support::lines_of(text);
  std::swap(l.at(first), l.at(first + 1));
  std::string out;
  for (const std::string& s : l) out += s + "\n";
  return out;
}

// Two records of plants.plt swapped together with their lines of cs_uptake, and two of
// fertilizer.frt with their lines of fertilizer.frt_cs: the records are found by name, so every
// table is the one of the files as given.
TEST(RecordsByLineValid, DatabaseRecordsSwappedWithTheirLinesRunAsBefore) {
  e2e::ProjectRun plain("examples/basic");
  ASSERT_EQ(plain.run(), 0) << plain.console();
  e2e::ProjectRun swapped("examples/basic");
  for (const char* f : {"plants.plt", "fertilizer.frt", "fertilizer.frt_cs"})
    swapped.write_file(f, with_lines_swapped(swapped.file(f), 2));  // lines 3 and 4
  swapped.write_file("cs_uptake", with_lines_swapped(swapped.file("cs_uptake"), 3));
  ASSERT_EQ(swapped.run(), 0) << swapped.console();
  expect_same_tables(plain, swapped,
                     {"hru_cs_aa.txt", "basin_cs_aa.txt", "basin_cs_yr.txt", "hru_wb_aa.txt", "hru_nb_aa.txt",
                      "crop_yld_yr.txt", "basin_salt_aa.txt"});
}

// A second set of the three-line initial files, written before the set the HRUs name or after
// it: the HRUs find their set by name, so the tables are the same either way.
TEST(RecordsByLineValid, InitialSetsInEitherOrderRunAlike) {
  for (const char* f : {"cs_hru.ini"}) {
    SCOPED_TRACE(f);
    e2e::ProjectRun after("examples/basic"), before("examples/basic");
    const std::vector<std::string> l = test_support::lines_of(after.file(f));
    std::string head, set, other;
    for (std::size_t i = 0; i < 5; ++i) head += l.at(i) + "\n";
    for (std::size_t i = 5; i < 8; ++i) set += l.at(i) + "\n";
    other = "other_set\n" + l.at(6) + "\n" + l.at(6) + "\n";
    after.write_file(f, head + set + other);
    before.write_file(f, head + other + set);
    ASSERT_EQ(after.run(), 0) << after.console();
    ASSERT_EQ(before.run(), 0) << before.console();
    expect_same_tables(after, before, {"hru_cs_aa.txt", "basin_cs_aa.txt", "basin_cs_yr.txt", "basin_salt_aa.txt"});
  }
}

// "codes.bsn" absent and named "null" in file.cio: the run keeps the default codes and says so
// once, never that the file is read.
TEST(RecordsByLineValid, AbsentCodesNamedNullIsNotSaidToBeRead) {
  e2e::ProjectRun run("examples/basic");
  run.remove_file("codes.bsn");
  run.replace("file.cio", " codes.bsn ", " null      ");
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string said = run.console() + run.file("diagnostics.out");
  EXPECT_NE(said.find("codes.bsn not found"), std::string::npos) << said;
  EXPECT_EQ(said.find("\"codes.bsn\" is read"), std::string::npos) << said;
}

// Channels that name record 0 of a "channel-lte.cha" named "null" run on the default record, which
// they name: nothing says the record is not found.
TEST(RecordsByLineValid, DefaultChannelRecordIsNotReportedMissing) {
  e2e::ProjectRun run("examples/basic");
  run.replace("file.cio", " channel-lte.cha", " null           ");
  run.replace("chandeg.con", "278.0  1  sta_measured", "278.0  0  sta_measured");
  run.replace("chandeg.con", "262.0  2  sta_measured", "262.0  0  sta_measured");
  run.replace("chandeg.con", "248.0  3  sta_measured", "248.0  0  sta_measured");
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_EQ(run.file("diagnostics.out").find("channel record 0 not found"), std::string::npos)
      << run.file("diagnostics.out");
}

// "ls_unit.ele" with a line given twice keeps the later line with a counted note; the share
// check reads the same lines, so no element is said to misweigh its unit.
TEST(RecordsByLineValid, RepeatedLandscapeElementRaisesNoShareWarning) {
  e2e::ProjectRun run("examples/basic");
  std::vector<std::string> l = test_support::lines_of(run.file("ls_unit.ele"));
  l.insert(l.begin() + 4, l.at(4));
  std::string text;
  for (const std::string& s : l) text += s + "\n";
  run.write_file("ls_unit.ele", text);
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string d = run.file("diagnostics.out");
  EXPECT_NE(d.find("ls_unit.ele line 6: record id 3 is given again; line 5 holds it already"), std::string::npos) << d;
  EXPECT_EQ(d.find("share"), std::string::npos) << d;
}

}  // namespace
