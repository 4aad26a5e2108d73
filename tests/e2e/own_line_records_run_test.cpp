// Every record of the project's text inputs is read from its own line: a record cut short of
// its last value stops the run at that record's own line (or is noted where its trailing values
// have defaults), never taking the missing values from the next line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_support.h"
#include "support/case_names.h"
#include "support/test_folder.h"

namespace {

// The whitespace-separated words of a line.
std::vector<std::string> own_line_words(const std::string& line) {
  std::vector<std::string> w;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) w.push_back(line.substr(i, j - i));
    i = j;
  }
  return w;
}

// The line (from 1) of the record cut: the data line ending with a number with the most values
// among those after the first two lines that another line follows, so that the next line could
// lend it a value.
int record_to_cut(const std::vector<std::string>& lines) {
  int best = 0;
  std::size_t most = 1;
  for (std::size_t k = 2; k + 1 < lines.size(); ++k) {
    const std::vector<std::string> w = own_line_words(lines[k]);
    const std::size_t n = w.size();
    // A record ending with a number; a heading or a line ending with a description is no such.
    if (n == 0 || w.back().find_first_not_of("0123456789.+-eE") != std::string::npos ||
        w.back().find_first_of("0123456789") == std::string::npos)
      continue;
    if (n > most) {
      most = n;
      best = static_cast<int>(k) + 1;
    }
  }
  return best;
}

// Files that are no records of values: documents, outputs of earlier runs.
bool is_table_input(const std::string& name) { return name != "README.md" && name != "file.cio"; }

// Files whose line with the most values ends with values the reader takes as optional, or whose
// record may run over several lines by design (a single record, or lists that their counts
// announce), with the reason.
struct RunOnFile {
  const char* file;
  const char* why;
};
constexpr RunOnFile run_on_files[] = {
    {"time.sim", "its single record may be written over several lines"},
    {"codes.bsn", "its single record may run over several lines; trailing codes keep their defaults"},
    {"parameters.bsn", "its single record may run over several lines; trailing values keep their defaults"},
    {"water_allocation.wro", "a source's monthly limits and a demand's source triples run on over lines"},
    {"constituents.cs", "the names a count announces run on over lines"},
    {"path_hru.ini", "the values of a set run on over lines"},
};

// The grid models' inputs are read by their own packages' rules, where a record may run over
// lines or end early by design.
constexpr RunOnFile grid_model_files[] = {
    {"karstel.nam", "the grid model's name file"},
    {"karstel_zt.nam", "the transport model's name file"},
    {"bas.txt", "a grid-model package"},     {"dis.txt", "a grid-model package"},
    {"drn.txt", "a grid-model package"},     {"evt.txt", "a grid-model package"},
    {"gage.txt", "a grid-model package"},    {"hob.txt", "a grid-model package"},
    {"hyd.txt", "a grid-model package"},     {"huf.txt", "a grid-model package"},
    {"lak.txt", "a grid-model package"},     {"lpf.txt", "a grid-model package"},
    {"mnw1.txt", "a grid-model package"},    {"mnw2.txt", "a grid-model package"},
    {"mnwi.txt", "a grid-model package"},    {"oc.txt", "a grid-model package"},
    {"pcg.txt", "a grid-model package"},     {"rch.txt", "a grid-model package"},
    {"riv.txt", "a grid-model package"},     {"rvob.txt", "a grid-model package"},
    {"sfr.txt", "a grid-model package"},     {"sub.txt", "a grid-model package"},
    {"swr.txt", "a grid-model package"},     {"uzf.txt", "a grid-model package"},
    {"wel.txt", "a grid-model package"},     {"kv4n_adv.txt", "a transport-model package"},
    {"kv4n_btn.txt", "a transport-model package"}, {"kv4n_dsp.txt", "a transport-model package"},
    {"kv4n_gcg.txt", "a transport-model package"}, {"kv4n_rct.txt", "a transport-model package"},
    {"kv4n_ssm.txt", "a transport-model package"},
    {"gwflow.input", "the in-model grid's settings and arrays run on over lines"},
    {"gwflow.solutes", "the in-model grid's solute arrays run on over lines"},
    {"gwflow.streamobs", "the in-model grid's observation cells"},
};

bool runs_on(const std::string& name) {
  const auto named = [&](const RunOnFile& f) { return name == f.file; };
  return std::any_of(std::begin(run_on_files), std::end(run_on_files), named) ||
         std::any_of(std::begin(grid_model_files), std::end(grid_model_files), named);
}

// One input of a project with its record of the most values cut by its last value, run.
struct CutRun {
  std::string file;
  int line = 0;  // 0: no record to cut
  std::string cut_line;
  int status = 0;
  std::string console;
  std::string diagnostics;
};

CutRun run_with_last_value_cut(const std::string& project, const std::string& file) {
  CutRun c;
  c.file = file;
  e2e::ProjectRun p(project);
  std::vector<std::string> lines = test_support::lines_of(p.file(file));
  c.line = record_to_cut(lines);
  if (c.line == 0) return c;
  std::string& text = lines[static_cast<std::size_t>(c.line - 1)];
  const std::size_t end = text.find_last_not_of(" \t\r");
  const std::size_t start = text.find_last_of(" \t", end);
  text.erase(start == std::string::npos ? 0 : start, end + 1 - (start == std::string::npos ? 0 : start));
  c.cut_line = text;
  std::string cut_text;
  for (const std::string& l : lines) cut_text += l + "\n";
  p.write_file(file, cut_text);
  c.status = p.run();
  c.console = p.console();
  if (p.has_file("diagnostics.out")) c.diagnostics = p.file("diagnostics.out");
  return c;
}

// For every input file an example reads, the record with the most values, cut by its last
// value: the run stops naming that record's own line, or completes with a note that names it.
// The runs go two at a time, each a process of its own in a folder of its own.
class OwnLineRecordsSweep : public ::testing::TestWithParam<const char*> {};

TEST_P(OwnLineRecordsSweep, EveryTableCutByItsLastValueStopsAtThatLineOrIsNoted) {
  const std::string project = std::string("examples/") + GetParam();
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(PLOV_SOURCE_DIR) / project))
    if (e.is_regular_file() && is_table_input(e.path().filename().string()) &&
        !runs_on(e.path().filename().string()))
      files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  std::vector<CutRun> runs(files.size());
  for (std::size_t i = 0; i < files.size(); i += 2) {
    std::vector<std::thread> pair;
    for (std::size_t k = i; k < i + 2 && k < files.size(); ++k)
      pair.emplace_back([&, k] { runs[k] = run_with_last_value_cut(project, files[k]); });
    for (auto& t : pair) t.join();
  }
  int cut = 0;
  for (const CutRun& c : runs) {
    if (c.line == 0) continue;
    ++cut;
    SCOPED_TRACE(project + ", " + c.file + " line " + std::to_string(c.line) + ": " + c.cut_line);
    const std::string at = c.file + " line " + std::to_string(c.line);
    if (c.status != 0) {
      EXPECT_NE(c.console.find(at), std::string::npos) << c.console;
    } else {
      EXPECT_NE((c.console + c.diagnostics).find(at), std::string::npos) << c.console;
    }
  }
  EXPECT_GT(cut, 20) << project;
}

INSTANTIATE_TEST_SUITE_P(Examples, OwnLineRecordsSweep,
                         ::testing::Values("basic", "watershed", "coupled", "coupled_streams", "coupled_units",
                                           "gwflow", "soft_cal"),
                         [](const auto& i) { return case_names::join(i.param); });

// The cases of each reader: a short record in the middle of its file, a line given twice, a
// class line of file.cio with a name too many.
TEST(OwnLineRecords, ShortAndRepeatedRecordsStopNamingTheirLines) {
  struct Case {
    const char* what;
    const char* project;
    const char* file;
    const char* from;  // text replaced ...
    const char* to;    // ... by this
    const char* message;
  };
  const Case cases[] = {
      {"ls_unit.ele without ru_frac", "examples/basic", "ls_unit.ele", nullptr, nullptr, "ls_unit.ele line 3: "},
      {"weather-sta.cli without its atmodep", "examples/basic", "weather-sta.cli", nullptr, nullptr,
       "weather-sta.cli line 3: "},
      {"landuse.lum short of its last name", "examples/basic", "landuse.lum", nullptr, nullptr, "landuse.lum line 3: "},
      {"initial.res short of its last name", "examples/basic", "initial.res", nullptr, nullptr, "initial.res line 3: "},
      {"ls_unit.def one element short", "examples/basic", "ls_unit.def", "1   uplands   220.0  2         1  2\n",
       "1   uplands   220.0  2         1\n",
       "ls_unit.def line 4: landscape unit uplands gives elem_tot 2, but its line holds 1 element value; value 6 is "
       "missing"},
      {"file.cio climate line with 10 names", "examples/basic", "file.cio", "tmp.cli         null            null            null            null\n",
       "tmp.cli         null            null            null            null            extra.cli\n",
       "file.cio line 4: the line of class 3 (climate) gives 10 file names, but the class has 9 places"},
      {"constituents.cs salt names one short", "examples/basic", "constituents.cs", "so4 ca mg na k cl co3 hco3\n",
       "so4 ca mg na k cl co3\n",
       "constituents.cs line 9: the names of this group hold 7 of the 8 names its count (line 8) announces; \"3\" "
       "after them is the next group's count"},
      // water_allocation.wro: the object line, a source's leading values and a demand's values up
      // to its source count stand on their own lines; only the monthly limits and the source
      // triples run on.
      {"water-allocation object line without cha_ob", "examples/basic", "water_allocation.wro",
       "farm_irr    farms   1          1          n\n", "farm_irr    farms   1          1\n",
       "water_allocation.wro line 4: the line holds 4 values of its record; value 5 is missing"},
      {"water-allocation source without its object number", "examples/basic", "water_allocation.wro",
       "1    aqu  1       9.0", "1    aqu\n9.0",
       "water_allocation.wro line 6: the line holds 2 values of its record; value 3 is missing"},
      {"water-allocation demand without its source count", "examples/watershed", "water_allocation.wro",
       "1    hru   1       irr_dry_soil  25      irr   out        null        null     0        null      1          1 1.0 n\n",
       "1    hru   1       irr_dry_soil  25      irr   out        null        null     0        null\n",
       "water_allocation.wro line 9: the line holds 11 values of its record; value 12 is missing"},
      // lum.dtl: a condition short of its alternative entry, an action short of its outcome flag.
      {"decision-table condition without its alternative", "examples/basic", "lum.dtl",
       "soil_water     hru            0  fc        *            0.60  <\n",
       "soil_water     hru            0  fc        *            0.60\n",
       "lum.dtl line 7: the line holds 6 values of its record; value 7 is missing"},
      {"decision-table action short of an outcome", "examples/watershed", "lum.dtl", "grain_harvest  n  y  y\n",
       "grain_harvest  n  y\n", "lum.dtl line 26: the line holds 10 values of its record; value 11 is missing"},
      {"weather station given twice", "examples/basic", "weather-sta.cli",
       "sta_measured    basic_wgn", "sta_generated   basic_wgn",
       "weather-sta.cli line 4: weather station name \"sta_generated\" is given again; line 3 holds it already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::ProjectRun p(c.project);
    if (c.from != nullptr) {
      p.replace(c.file, c.from, c.to);
    } else {
      // The last value of line 3 cut.
      std::vector<std::string> lines = test_support::lines_of(p.file(c.file));
      std::string& l = lines.at(2);
      const std::size_t end = l.find_last_not_of(" \t\r");
      l.erase(l.find_last_of(" \t", end));
      std::string text;
      for (const std::string& x : lines) text += x + "\n";
      p.write_file(c.file, text);
    }
    EXPECT_NE(p.run(), 0);
    EXPECT_NE(p.console().find(c.message), std::string::npos) << p.console();
    EXPECT_FALSE(p.has_file("success.fin"));
  }
}

// weather-wgn.cli: a monthly line given twice moves every later month up one and the next
// station's line down; a monthly line one value short stops at its own line.
TEST(OwnLineRecords, WeatherGeneratorMonthLinesGivenTwiceOrShortStop) {
  e2e::ProjectRun base("examples/basic");
  const std::vector<std::string> lines = test_support::lines_of(base.file("weather-wgn.cli"));
  // Lines: 1 title, 2 station, 3 header, 4..15 January to December.
  ASSERT_GE(lines.size(), 15u);
  {
    e2e::ProjectRun p("examples/basic");
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      text += lines[k] + "\n";
      if (k == 11) text += lines[k] + "\n";  // September (line 12) twice
    }
    p.write_file("weather-wgn.cli", text);
    EXPECT_NE(p.run(), 0);
    EXPECT_NE(p.console().find("weather-wgn.cli line 13: weather generator basic_wgn: this monthly line repeats "
                               "line 12 (month 9)"),
              std::string::npos)
        << p.console();
  }
  {
    e2e::ProjectRun p("examples/basic");
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      std::string l = lines[k];
      if (k == 6) l.erase(l.find_last_of(" \t", l.find_last_not_of(" \t\r")));  // April without its wind
      text += l + "\n";
    }
    p.write_file("weather-wgn.cli", text);
    EXPECT_NE(p.run(), 0);
    EXPECT_NE(p.console().find("weather-wgn.cli line 7: the line holds 13 values of its record; value 14 is missing"),
              std::string::npos)
        << p.console();
  }
}

}  // namespace

namespace {

// water_allocation.wro: a source's twelve monthly limits and a demand's source triples are lists
// that may run on to the following lines; written so, the run is the example's, table by table.
TEST(OwnLineRecords, WaterAllocationListsRunOnOverLines) {
  e2e::ProjectRun plain("examples/watershed");
  ASSERT_EQ(plain.run(), 0) << plain.console();
  e2e::ProjectRun split("examples/watershed");
  split.replace("water_allocation.wro", "1    aqu  1       9.0   9.0   9.0   9.0   9.0   9.0",
                "1    aqu  1       9.0   9.0   9.0   9.0   9.0   9.0\n");
  split.replace("water_allocation.wro", "null      1          2 1.0 n", "null      1\n2 1.0\nn");
  ASSERT_EQ(split.run(), 0) << split.console();
  int compared = 0;
  for (const auto& e : std::filesystem::directory_iterator(plain.dir())) {
    const std::string name = e.path().filename().string();
    if (name.find("wallo") == std::string::npos && name.find("basin_wb") == std::string::npos) continue;
    EXPECT_EQ(split.file(name), plain.file(name)) << name;
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

// A whole run with a record line holding one number too many runs on the record's values and
// names the line and the extra value in diagnostics.out; a word after the values is no value.
TEST(OwnLineRecords, ALineWithAnExtraNumberRunsAndIsNoted) {
  e2e::ProjectRun base("examples/basic");
  ASSERT_EQ(base.run(), 0);
  std::vector<std::string> lines = test_support::lines_of(base.file("hydrology.hyd"));
  ASSERT_GE(lines.size(), 3u);
  const std::vector<std::string> words = own_line_words(lines[2]);
  const std::string note = "hydrology.hyd line 3: the line holds more values than the " +
                           std::to_string(words.size()) + " of its record; \"0.5\" (value " +
                           std::to_string(words.size() + 1) + ") and any after it are passed over";
  for (const char* tail : {" 0.5", " cropland_terraces"}) {
    SCOPED_TRACE(tail);
    e2e::ProjectRun p("examples/basic");
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) text += lines[k] + (k == 2 ? tail : "") + "\n";
    p.write_file("hydrology.hyd", text);
    ASSERT_EQ(p.run(), 0) << p.console();
    const std::string diagnostics = p.file("diagnostics.out");
    EXPECT_EQ(diagnostics.find(note) != std::string::npos, std::string(tail) == " 0.5") << diagnostics;
    // The values passed over change nothing the run computes.
    EXPECT_EQ(p.file("basin_wb_day.txt"), base.file("basin_wb_day.txt"));
  }
}

}  // namespace
