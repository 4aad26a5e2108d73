// Whole runs of example projects whose records are out of their place: a series line missing,
// given twice or swapped, an object naming a by-number record that no line gives (a gap, or a
// database that file.cio names "null"), a link line or a by-id record given twice. Each run stops with a non-zero
// status, naming the file and the line, and writes no "success.fin".
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/run_support.h"
#include "support/test_folder.h"

namespace {

enum class LineEdit { none, remove, swap_with_next, repeat };

struct MisplacedRecord {
  const char* what;
  const char* project;
  const char* file;
  LineEdit edit;   // done on line `line` (1-based) of `file`
  int line;
  const char* from;  // or, with LineEdit::none, a text of `file` replaced by `to`
  const char* to;
  const char* message;  // part of the console's stop message
};

void PrintTo(const MisplacedRecord& c, std::ostream* os) { *os << c.what; }

// The file's text with line n (1-based) removed, swapped with the next or given twice.
std::string edited_lines(const std::string& text, LineEdit edit, int n) {
  std::vector<std::string> l = test_support::lines_of(text);
  const auto i = static_cast<std::size_t>(n - 1);
  if (edit == LineEdit::remove) l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
  if (edit == LineEdit::swap_with_next) std::swap(l[i], l[i + 1]);
  if (edit == LineEdit::repeat) l.insert(l.begin() + static_cast<std::ptrdiff_t>(i), l[i]);
  std::string out;
  for (const std::string& s : l) out += s + "\n";
  return out;
}

const MisplacedRecord misplaced_records[] = {
    // ps_town.dat: three heading lines, then one line per month from January 2018; July 2019 is line 22.
    {"monthly series without its July", "examples/watershed", "ps_town.dat", LineEdit::remove, 22, nullptr, nullptr,
     "ps_town.dat line 22: month 8 of 2019 follows month 6 of 2019 (line 21): month 7 of 2019 is missing"},
    {"monthly series with a month given twice", "examples/watershed", "ps_town.dat", LineEdit::repeat, 22, nullptr,
     nullptr, "ps_town.dat line 23: month 7 of 2019 is given again; line 22 holds it already"},
    // ps_wwtp.dat: day 97 of 2023 is line 100.
    {"daily series with two days swapped", "examples/basic", "ps_wwtp.dat", LineEdit::swap_with_next, 100, nullptr,
     nullptr, "ps_wwtp.dat line 100: day 98 of 2023 stands before day 97 of 2023 (line 101): the lines are out of order"},
    {"daily series without a day", "examples/basic", "ps_wwtp.dat", LineEdit::remove, 100, nullptr, nullptr,
     "ps_wwtp.dat line 100: day 98 of 2023 follows day 96 of 2023 (line 99)"},
    // hru-data.hru: record 3 is line 5; hru.con line 5 is HRU 3.
    {"HRU data record of HRU 3 missing", "examples/basic", "hru-data.hru", LineEdit::remove, 5, nullptr, nullptr,
     "hru.con line 5 (HRU 3) names HRU data record 3, which no line of hru-data.hru gives (its records run to 4)"},
    {"HRU data named null", "examples/basic", "file.cio", LineEdit::none, 0, " hru-data.hru", " null",
     "hru.con line 3 (HRU 1) names HRU data record 1, but file.cio line 9 names no HRU data file (\"null\")"},
    {"aquifer database named null", "examples/basic", "file.cio", LineEdit::none, 0, " aquifer.aqu", " null",
     "aquifer.con line 3 (aquifer 1) names aquifer record 1, but file.cio line 13 names no aquifer file (\"null\")"},
    {"channel database named null", "examples/basic", "file.cio", LineEdit::none, 0, " channel-lte.cha", " null",
     "chandeg.con line 3 (channel cha_head) names channel record 1, but file.cio line 6 names no channel file "
     "(\"null\")"},
    {"reservoir database named null", "examples/basic", "file.cio", LineEdit::none, 0, " reservoir.res", " null",
     "(reservoir 1) names reservoir record 1, but file.cio line 7 names no reservoir file (\"null\")"},
    // qlnk.hrucells: the link records begin at line 15 (HRU 1, cell 1).
    {"HRU-cell link given twice", "examples/coupled", "qlnk.hrucells", LineEdit::repeat, 16, nullptr, nullptr,
     "qlnk.hrucells line 17: the link of HRU 1 and cell 2 is given again; line 16 holds it already"},
    // Tables placed by their record ids: a record id on two lines names both lines.
    {"aquifer record given twice", "examples/basic", "aquifer.aqu", LineEdit::repeat, 3, nullptr, nullptr,
     "aquifer.aqu line 4: record id 1 is given again; line 3 holds it already, and each record is given once"},
    {"aquifer record renumbered as another", "examples/watershed", "aquifer.aqu", LineEdit::none, 0,
     "\n 2  aqu_shallow_s", "\n 1  aqu_shallow_s", "aquifer.aqu line 4: record id 1 is given again; line 3 holds it already"},
    {"channel record given twice", "examples/basic", "channel-lte.cha", LineEdit::repeat, 4, nullptr, nullptr,
     "channel-lte.cha line 5: record id 2 is given again; line 4 holds it already, and each record is given once"},
    {"linked HRU listed twice", "examples/coupled", "qlnk.hrucells", LineEdit::none, 0, "4\n1\n2\n3\n4\n",
     "4\n1\n2\n2\n4\n", "qlnk.hrucells line 11: linked HRU 2 is given again; line 10 holds it already"},
};

class RecordsInPlace : public testing::TestWithParam<MisplacedRecord> {};

TEST_P(RecordsInPlace, StopsNamingTheFileAndTheLine) {
  const MisplacedRecord& c = GetParam();
  e2e::ProjectRun run(c.project);
  if (c.edit == LineEdit::none) {
    run.replace(c.file, c.from, c.to);
  } else {
    run.write_file(c.file, edited_lines(run.file(c.file), c.edit, c.line));
  }
  EXPECT_NE(run.run(), 0) << c.what;
  EXPECT_NE(run.console().find(c.message), std::string::npos) << c.what << "\n" << run.console();
  EXPECT_FALSE(run.has_file("success.fin")) << c.what;
}

// Element files whose later line of a number replaces the earlier: the run goes on, with a note
// counted on the console and written to "diagnostics.out" naming both lines.
TEST(RecordsInPlaceNoted, ElementGivenTwiceKeepsTheLaterLineWithACountedNote) {
  struct Repeat {
    const char* file;
    int line;
    const char* note;
  };
  const Repeat repeats[] = {
      {"ls_unit.ele", 5, "ls_unit.ele line 6: record id 3 is given again; line 5 holds it already; the later line "
                         "replaces it"},
      {"aqu_catunit.ele", 3, "aqu_catunit.ele line 4: record id 1 is given again; line 3 holds it already; the later "
                             "line replaces it"},
  };
  for (const Repeat& c : repeats) {
    SCOPED_TRACE(c.file);
    e2e::ProjectRun run("examples/basic");
    run.write_file(c.file, edited_lines(run.file(c.file), LineEdit::repeat, c.line));
    ASSERT_EQ(run.run(), 0) << run.console();
    EXPECT_NE(run.console().find(" 1 note on the inputs changes the results (see diagnostics.out)"),
              std::string::npos)
        << run.console();
    EXPECT_NE(run.file("diagnostics.out").find(c.note), std::string::npos) << run.file("diagnostics.out");
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, RecordsInPlace, testing::ValuesIn(misplaced_records),
                         [](const testing::TestParamInfo<MisplacedRecord>& i) {
                           std::string n;
                           for (const char* p = i.param.what; *p; ++p) n += std::isalnum(*p) ? *p : '_';
                           return n;
                         });

}  // namespace
