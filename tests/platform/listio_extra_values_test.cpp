// A record line of an input read each record from its own line that holds more numbers than its
// record reads is noted in diagnostics.out, naming the file, the line and the first extra value;
// the values are passed over as before. A word after the values, what a slash ends, a statement
// of one item and a line read again after a backspace are no such.
#include <gtest/gtest.h>

#include <string>

#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

using test_support::read_file;
using test_support::TestFolder;

constexpr int kExtraUnit = 107;

class ListExtraValues : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(plat::open_unit(plat::DIAGNOSTICS_UNIT, dir.file("diagnostics.out"), plat::output_options()), 0);
  }
  void TearDown() override { plat::close_all_units(); }
  // Reads the record (a name, a real and an integer) from each line of `text`, then closes the
  // file; returns what diagnostics.out holds.
  std::string notes_after_reading(const std::string& text) {
    const std::string path = dir.file("table.txt");
    test_support::write_file(path, text);
    EXPECT_EQ(plat::open_unit(kExtraUnit, path, plat::own_line_input_options()), 0);
    for (;;) {
      std::string name;
      float x = 0.f;
      int n = 0;
      plat::ListReader r(kExtraUnit);
      r >> name >> x >> n;
      if (r.end() != 0) break;
    }
    plat::close_unit(kExtraUnit);
    plat::flush_unit(plat::DIAGNOSTICS_UNIT);
    return read_file(dir.file("diagnostics.out"));
  }
  TestFolder dir;
};

TEST_F(ListExtraValues, ARecordLineWithMoreNumbersIsNotedNamingTheFirstExtraValue) {
  struct Case {
    const char* what;
    const char* line;
    const char* note;  // the note's text after "<file> line 1: "; empty: no note
  };
  const Case cases[] = {
      {"an extra number", "crop 1.5 2 7 8\n",
       "the line holds more values than the 3 of its record; \"7\" (value 4) and any after it are passed over"},
      {"an extra real after a comma", "crop,1.5,2,-0.25\n",
       "the line holds more values than the 3 of its record; \"-0.25\" (value 4) and any after it are passed over"},
      {"an extra word (a description)", "crop 1.5 2 upland field 3\n", ""},
      {"a slash ending the record", "crop 1.5 2 / 9 9\n", ""},
      {"a slash before the last item", "crop 1.5 / 9\n", ""},
      {"the record exactly", "crop 1.5 2\n", ""},
      {"the record exactly, trailing blanks", "crop 1.5 2   \t\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string notes = notes_after_reading(c.line);
    if (*c.note == '\0') {
      EXPECT_EQ(notes, "");
    } else {
      EXPECT_EQ(notes, " " + dir.file("table.txt") + " line 1: " + c.note + "\n");
    }
    ASSERT_EQ(plat::open_unit(plat::DIAGNOSTICS_UNIT, dir.file("diagnostics.out"), plat::output_options()), 0);
  }
}

// The values are passed over: the next record is read from the next line.
TEST_F(ListExtraValues, TheExtraValuesArePassedOverAndTheNextLineIsTheNextRecord) {
  const std::string path = dir.file("table.txt");
  test_support::write_file(path, "a 1.5 2 7\nb 2.5 3\n");
  ASSERT_EQ(plat::open_unit(kExtraUnit, path, plat::own_line_input_options()), 0);
  std::string name;
  float x = 0.f;
  int n = 0;
  {
    plat::ListReader r(kExtraUnit);
    r >> name >> x >> n;
    EXPECT_EQ(r.end(), 0);
  }
  {
    plat::ListReader r(kExtraUnit);
    r >> name >> x >> n;
    EXPECT_EQ(r.end(), 0);
  }
  EXPECT_EQ(name, "b");
  EXPECT_EQ(x, 2.5f);
  EXPECT_EQ(n, 3);
  plat::close_unit(kExtraUnit);
  plat::flush_unit(plat::DIAGNOSTICS_UNIT);
  EXPECT_EQ(read_file(dir.file("diagnostics.out")),
            " " + path + " line 1: the line holds more values than the 3 of its record; \"7\" (value 4) and any after "
                         "it are passed over\n");
}

// A reader that looks at a record's first values and reads the line again after a backspace, and
// a statement of one item (a counting pass), give no note; a file opened to let records run on
// over lines is not noted either.
TEST_F(ListExtraValues, ALookAtTheFirstValuesACountingPassAndARunOnFileAreNoRecords) {
  const std::string path = dir.file("table.txt");
  test_support::write_file(path, "a 1.5 2\nb 2.5 3\n");
  ASSERT_EQ(plat::open_unit(kExtraUnit, path, plat::own_line_input_options()), 0);
  std::string name;
  float x = 0.f;
  int n = 0;
  {
    plat::ListReader r(kExtraUnit);
    r >> name;  // counting pass
    EXPECT_EQ(r.end(), 0);
  }
  {
    plat::ListReader r(kExtraUnit);
    r >> name >> x;  // a look at the first values ...
    EXPECT_EQ(r.end(), 0);
  }
  plat::backspace_unit(kExtraUnit);
  {
    plat::ListReader r(kExtraUnit);
    r >> name >> x >> n;  // ... and the record itself
    EXPECT_EQ(r.end(), 0);
  }
  EXPECT_EQ(n, 3);
  plat::close_unit(kExtraUnit);
  test_support::write_file(path, "a 1.5 2 7\n");
  ASSERT_EQ(plat::open_unit(kExtraUnit, path, plat::input_options()), 0);
  {
    plat::ListReader r(kExtraUnit);
    r >> name >> x >> n;
    EXPECT_EQ(r.end(), 0);
  }
  plat::close_unit(kExtraUnit);
  plat::flush_unit(plat::DIAGNOSTICS_UNIT);
  EXPECT_EQ(read_file(dir.file("diagnostics.out")), "");
}

}  // namespace
