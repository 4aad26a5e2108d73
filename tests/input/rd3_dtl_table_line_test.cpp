// Decision-table files whose table line (name and three counts) does not read whole. A count
// that does not read stops the run naming the file and the line; a line the end of the file cuts
// short leaves the table empty like the tables after it, so that no count it did read announces
// lists that were never sized, and the tables before it are kept.
#include <gtest/gtest.h>

#include <string>

#include "input/database_counts_module.h"
#include "input/dtl_read.h"
#include "input/input_support.h"
#include "management/decision_table_module.h"
#include "management/dtbl_read.h"
#include "support/test_folder.h"

namespace {

using database_counts_module::database_counts;
namespace dt = decision_table_module;

class CutShortTableLine : public input_test::ProjectDir {};

// One of the four files of the common layout, with its reader, its set and its count.
struct TableFile {
  const char* name;
  bool separator;  // a line follows every table
  void (*read)();
  plat::Array1<dt::DECISION_TABLE, 0>* set;
  int* count;
};

// A file of three tables: the first whole, the second the given text from its table line on.
// Returns the text and, in `table_line`, the number of the second table's table line.
std::string three_tables(const TableFile& file, const std::string& second, int& table_line) {
  std::string text =
      "title\n3\nheader\n"
      "heading\n"
      "kept 1 1 1\n"
      "conditions\n"
      "month null 0 null - 6 '<'\n"
      "actions\n"
      "release res 0 low rate 1.0 2.0 null y\n";
  table_line = 11;
  if (file.separator) {
    text += "---\n";
    ++table_line;
  }
  return text + "heading\n" + second;
}

TEST_F(CutShortTableLine, UnreadableCountStopsAndCutShortTableIsLeftEmpty) {
  const TableFile files[] = {
      {"lum.dtl", false, dtbl_lum_read, &dt::lum_dtbls, &dt::lum_dtbl_count},
      {"flo_con.dtl", true, flo_con_dtl_read, &dt::flo_con_dtbls, &dt::flo_con_dtbl_count},
      {"res_rel.dtl", true, read_res_rel_dtl, &dt::res_rel_dtbls, &database_counts.res_rel_dtl_count},
      {"scen_lu.dtl", true, scen_lu_dtl_read, &dt::scen_lu_dtbls, &database_counts.scen_lu_dtl_count},
  };
  struct Form {
    const char* second;  // the second table from its table line on
    int bad_line;        // line the stop names, counted from the table line; -1: no message
  };
  const Form forms[] = {
      {"t 1 x 1\n", 0},  // a count that is no number, at the end of the file
      {"t 1 x 1\nconditions\nmonth null 0 null - 6 '<'\nactions\n---\n", 0},  // ... with the table's lines
      {"t 1 1\nconditions\n", 0},  // a count missing: the line stops, the next is not read for it
      {"t\nconditions\n", 0},      // no counts at all
      {"t 1 1 one\n", 0},          // the last count is no number
      {"t 2\n", -1},               // the file ends within the table line: no message
      {"t 1 1\n", -1},
  };
  for (const TableFile& file : files) {
    for (const Form& form : forms) {
      SCOPED_TRACE(std::string(file.name) + ": " + form.second);
      int table_line = 0;
      put(file.name, three_tables(file, form.second, table_line));
      if (form.bad_line >= 0) {
        const std::string line = std::to_string(table_line + form.bad_line);
        const std::string at = "\"" + std::string(file.name) + "\", line " + line + ":";
        // A table line short of its counts is read from its own line: it stops there, naming
        // the first value missing.
        const std::string short_at = std::string(file.name) + " line " + line + ": the line holds ";
        testing::internal::CaptureStdout();
        EXPECT_EQ(test_support::stop_status(file.read), 1);
        const std::string out = testing::internal::GetCapturedStdout();
        const bool short_line = out.find(short_at) != std::string::npos;
        EXPECT_TRUE(short_line || out.find(at) != std::string::npos) << at << "\n" << out;
        if (!short_line) {
          EXPECT_NE(out.find("a table line of a name and three counts was expected"), std::string::npos) << out;
        }
        continue;
      }
      // The file ends within the second table's line: the tables the count announces after the
      // first are missing, and the run stops naming the file.
      testing::internal::CaptureStdout();
      EXPECT_EQ(test_support::stop_status(file.read), 1);
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_NE(out.find(std::string(file.name) + " line " + std::to_string(table_line) +
                         ": the file ends inside its 3 decision tables (1 read)"),
                std::string::npos)
          << out;
    }
  }
}

// A table count beyond what the file can hold (a typed 1000000 for 1) stops at its line before
// the tables are sized; a count the file can hold but does not reach stops when the file ends.
TEST_F(CutShortTableLine, TableCountBeyondTheFileStopsAtItsLine) {
  const std::string tables =
      "header\nheading\nkept 1 1 1\nconditions\nmonth null 0 null - 6 '<'\nactions\n"
      "rot_reset hru 0 low null 1.0 2.0 null y\n";
  put("lum.dtl", "title\n1000000\n" + tables);
  input_test::reader_returns_or_stops_with(dtbl_lum_read, "lum.dtl line 2: the number of tables 1000000 exceeds");
  put("lum.dtl", "title\n4\n" + tables);
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      dtbl_lum_read, "lum.dtl line 9: the file ends inside its 4 decision tables (1 read)"));
  put("lum.dtl", "title\n1\n" + tables);
  EXPECT_TRUE(input_test::reader_returns_or_stops_with(dtbl_lum_read, ""));
  EXPECT_EQ(dt::lum_dtbl_count, 1);
  EXPECT_EQ(dt::lum_dtbls(1).name, "kept");
}

}  // namespace
