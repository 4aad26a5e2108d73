/*
 * Drives the list-directed reader and writer with short texts and real units, and compares values,
 * status and message with what is expected. For reads from text, a table row goes through check to
 * read_text and read_items, which runs one statement and renders its items as strings, so a single
 * comparison shows both the values read and the items left alone. The file tests share unit 107,
 * which the fixture closes after each test, and they depend on statement order because a new
 * reader starts on a new record. The writer tests compare whole records and end by reading written
 * numbers back.
 */
#include "platform/listio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/stop.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

using test_support::read_file;
using test_support::write_file;
using test_support::TestFolder;

// Reads items of the given kinds from `text` in one statement and renders them as text:
// i int, k long long, r float, d double, l logical, c character(6), s string of any length.
// Items start at -1, -1.0, F and "def" so that an item left unchanged is seen.
struct Read {
  std::vector<std::string> values;
  // Holds what end() returned: 0 for success, -1 for the end of the text or file, a positive code
  // for an error.
  int iostat;
  std::string message;
};

// Makes one slot per kind in every typed vector, so item k sits at index k whatever its type and
// the unused slots do no harm. The caller's reader is used for a single statement, which end()
// finishes here; a caller that wants another record needs a new reader.
Read read_items(plat::ListReader& r, const std::string& kinds) {
  std::vector<int> ints(kinds.size(), -1);
  std::vector<long long> longs(kinds.size(), -1);
  std::vector<float> reals(kinds.size(), -1.0f);
  std::vector<double> doubles(kinds.size(), -1.0);
  // A vector<bool> has no real bool elements to bind a reference to, so logicals are kept as char
  // and read through a local bool.
  std::vector<char> logicals(kinds.size(), 0);
  std::vector<plat::Chr<6>> chars(kinds.size(), plat::Chr<6>("def"));
  std::vector<std::string> strings(kinds.size(), "def");
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    switch (kinds[k]) {
      case 'i': r >> ints[k]; break;
      case 'k': r >> longs[k]; break;
      case 'r': r >> reals[k]; break;
      case 'd': r >> doubles[k]; break;
      case 'l': {
        // Starts from the stored value, so an item the statement never reaches is written back as
        // F.
        bool b = logicals[k] != 0;
        r >> b;
        logicals[k] = b;
        break;
      }
      case 'c': r >> chars[k]; break;
      case 's': r >> strings[k]; break;
    }
  }
  Read out;
  // The status is taken before the message, once no more items will be asked for.
  out.iostat = r.end();
  out.message = r.message();
  char buf[64];
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    switch (kinds[k]) {
      case 'i': out.values.push_back(std::to_string(ints[k])); break;
      case 'k': out.values.push_back(std::to_string(longs[k])); break;
      // Nine significant digits tell any two floats apart, and seventeen any two doubles, so the
      // expected text pins the stored value: -2d-1 read as a float must show as -0.200000003, not
      // as -0.2.
      case 'r': std::snprintf(buf, sizeof buf, "%.9g", reals[k]); out.values.push_back(buf); break;
      case 'd': std::snprintf(buf, sizeof buf, "%.17g", doubles[k]); out.values.push_back(buf); break;
      case 'l': out.values.push_back(logicals[k] ? "T" : "F"); break;
      // The view includes the padding, so "abc" in a six-character item is expected as "abc" and
      // three blanks.
      case 'c': out.values.push_back(std::string(chars[k].view())); break;
      case 's': out.values.push_back(strings[k]); break;
    }
  }
  return out;
}

// Reads straight from the text, with no unit involved; running out of text gives -1, as the end of
// a file does.
Read read_text(const std::string& text, const std::string& kinds) {
  plat::ListReader r(text);
  return read_items(r, kinds);
}

struct Case {
  const char* text;
  const char* kinds;
  std::vector<std::string> expect;
  int iostat;  // 0, -1 (end of the text) or 1 (any conversion error)
};

// Runs one table row. The trace names the input and the kinds, since many rows share this one set
// of checks.
void check(const Case& c) {
  SCOPED_TRACE(std::string("input [") + c.text + "] items " + c.kinds);
  Read got = read_text(c.text, c.kinds);
  EXPECT_EQ(got.values, c.expect);
  // Folds every positive code into 1, so a row states only that a conversion failed; 0 and -1 are
  // still compared exactly.
  EXPECT_EQ(got.iostat > 0 ? 1 : got.iostat, c.iostat) << got.message;
  // A message must be present exactly when the status is not 0, which includes the end of the
  // text.
  EXPECT_EQ(got.message.empty(), c.iostat == 0);
}

// Blanks around a comma belong to that one separator and make no null value. In "1,2.5/abc" the
// slash ends the statement after two items, so the third keeps its padded "def" and the status is
// still 0.
TEST(ListRead, Separators) {
  const Case cases[] = {
      {"1 2.5 abc", "irc", {"1", "2.5", "abc   "}, 0},
      {"1,2.5,abc", "irc", {"1", "2.5", "abc   "}, 0},
      {"   1 ,  2.5  ,abc   ", "irc", {"1", "2.5", "abc   "}, 0},
      {"1\t2.5\t\tabc", "irc", {"1", "2.5", "abc   "}, 0},
      {"1\n\n  2.5,\nabc", "irc", {"1", "2.5", "abc   "}, 0},    // continues on the next lines
      {"1 / 2.5 abc", "irc", {"1", "-1", "def   "}, 0},       // slash ends the statement
      {"1,2.5/abc", "irc", {"1", "2.5", "def   "}, 0},
      {"/", "ii", {"-1", "-1"}, 0},
      {"1 2 3 4", "ii", {"1", "2"}, 0},                         // values beyond the list ignored
  };
  for (const Case& c : cases) check(c);
}

// A null value uses up an item without changing it and is no error. In "1,2* 5" the 1 fills the
// first item, 2* passes over the second and third, which stay -1, and 5 lands in the fourth. A
// repeat count of zero is an error.
TEST(ListRead, RepeatsAndNullValues) {
  const Case cases[] = {
      {"3*7", "iii", {"7", "7", "7"}, 0},
      {"2*7 8", "iii", {"7", "7", "8"}, 0},
      {"2*1.5,3", "rri", {"1.5", "1.5", "3"}, 0},
      {"4*2", "ii", {"2", "2"}, 0},                        // repeats beyond the list dropped
      {"2*'a b' c", "sss", {"a b", "a b", "c"}, 0},
      {"2*x/", "sss", {"x", "x", "def"}, 0},
      {"3*", "iii", {"-1", "-1", "-1"}, 0},                // r* alone: nulls
      {"2*,5", "iii", {"-1", "-1", "5"}, 0},
      {"1,2* 5", "iiii", {"1", "-1", "-1", "5"}, 0},
      {"1,,3", "iii", {"1", "-1", "3"}, 0},
      {",2", "ii", {"-1", "2"}, 0},
      {"1, ,3", "iii", {"1", "-1", "3"}, 0},
      {"1,,,4", "iiii", {"1", "-1", "-1", "4"}, 0},
      {"a,,c", "ccc", {"a     ", "def   ", "c     "}, 0},
      {"1,\n2", "ii", {"1", "2"}, 0},                       // a line end after a comma is no null
      {"0*5", "ii", {"-1", "-1"}, 1},
  };
  for (const Case& c : cases) check(c);
}

// An empty quoted value is a value and sets its item to "", whereas a null would leave "def". A
// doubled quote stands for one quote character. Text directly after a closing quote is a
// conversion error, but a quote never closed runs to the end of the text and gives -1.
TEST(ListRead, CharacterValues) {
  const Case cases[] = {
      {"'a b,c/d' x", "ss", {"a b,c/d", "x"}, 0},
      {"\"a b\",'c d'", "ss", {"a b", "c d"}, 0},
      {"'it''s' \"say \"\"hi\"\"\"", "ss", {"it's", "say \"hi\""}, 0},
      {"'' x", "ss", {"", "x"}, 0},
      {"'ab\ncd' e", "ss", {"abcd", "e"}, 0},                 // a quoted value runs on over lines
      {"hru-data.hru", "c", {"hru-da"}, 0},                   // cut to the field's width
      {"'  ab' x", "cc", {"  ab  ", "x     "}, 0},
      {"data/file.txt x", "ss", {"data", "def"}, 0},          // unquoted: a slash ends it
      {"2010 1.5", "ss", {"2010", "1.5"}, 0},
      {"'a'b", "ss", {"def", "def"}, 1},
      {"'unclosed", "ss", {"def", "def"}, -1},
  };
  for (const Case& c : cases) check(c);
}

// The exponent may be marked by E, D or Q, or by its sign alone: 1.0+3 is 1000. Too small and too
// large differ: 1e-50 becomes 0 in a float without an error, while 1e40 is refused and the item
// keeps -1.
TEST(ListRead, NumbersAndLogicals) {
  const Case cases[] = {
      {"+2.5 .5 5. 1e3 1.5D2 -2d-1 1.0+3 2.5E+01 7 -0.0", "rrrrrrrrrr",
       {"2.5", "0.5", "5", "1000", "150", "-0.200000003", "1000", "25", "7", "-0"}, 0},
      {"0.1 1.0Q-1 1e-50", "ddr", {"0.10000000000000001", "0.10000000000000001", "0"}, 0},
      {"+12 -7 2147483647 -2147483648", "iiii", {"12", "-7", "2147483647", "-2147483648"}, 0},
      {"12345678901", "k", {"12345678901"}, 0},
      {"T F .TRUE. .false. true", "lllll", {"T", "F", "T", "F", "T"}, 0},
      {"abc", "i", {"-1"}, 1},
      {"1.5", "i", {"-1"}, 1},
      {"1e3", "i", {"-1"}, 1},
      {"2147483648", "i", {"-1"}, 1},
      {"'5'", "i", {"-1"}, 1},
      {"1.5x", "r", {"-1"}, 1},
      {"1e40", "r", {"-1"}, 1},
      {"1.5e", "r", {"-1"}, 1},
      {"+-1", "r", {"-1"}, 1},
      {"1e+-1", "r", {"-1"}, 1},
      {".", "d", {"-1"}, 1},
      {"T", "r", {"-1"}, 1},
      {"yes", "l", {"F"}, 1},
      {"1 x 3", "iii", {"1", "-1", "-1"}, 1},  // items after the error unchanged
  };
  for (const Case& c : cases) check(c);
}

// A number written correctly but beyond what its item holds is told as such, not as text that
// does not read: single precision holds up to about 3.4E+38, a four-byte integer 2147483647.
TEST(ListRead, NumberBeyondItsTypeIsOutsideTheRange) {
  struct RangeCase {
    const char* text;
    const char* items;
    // Text that must occur somewhere in the message, so a row may give only the part it cares
    // about.
    const char* message;
  };
  const RangeCase cases[] = {
      {"1e308", "r", "\"1e308\" is outside the range of a real (largest magnitude 3.402823E+38, field 1)"},
      {"2 -4.0D39", "rr", "\"-4.0D39\" is outside the range of a real (largest magnitude 3.402823E+38, field 2)"},
      {"1e400", "d", "\"1e400\" is outside the range of a double precision real"},
      {"2147483648", "i", "\"2147483648\" is outside the range of an integer (largest magnitude 2147483647, field 1)"},
      {"-99999999999999999999", "k", "is outside the range of an integer"},
      // Not numbers at all: read errors as before.
      {"1e", "r", "cannot read \"1e\" as a real number (field 1)"},
      {"1.5", "i", "cannot read \"1.5\" as an integer (field 1)"},
  };
  for (const RangeCase& c : cases) {
    plat::ListReader r{std::string_view(c.text)};
    const Read got = read_items(r, c.items);
    // Range errors and unreadable text share the code 5010; only the message tells them apart.
    EXPECT_EQ(got.iostat, 5010) << c.text;
    EXPECT_NE(got.message.find(c.message), std::string::npos) << c.text << ": " << got.message;
  }
}

// Items read before the end keep their new values. In "1," the comma is followed by the end of the
// text, so the second item is not a null with status 0 but a missing value with status -1.
TEST(ListRead, EndOfTextKeepsTheItemsNotRead) {
  const Case cases[] = {
      {"1 2", "iii", {"1", "2", "-1"}, -1},
      {"", "i", {"-1"}, -1},
      {"   \n  ", "r", {"-1"}, -1},
      {"1,", "ii", {"1", "-1"}, -1},
  };
  for (const Case& c : cases) check(c);
}

class ListReadFile : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so units are closed while the folder still exists, and
  // unit 107 is free for the next test.
  void TearDown() override { plat::close_all_units(); }
  // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function
  // returning int.
  int open(const std::string& name, const std::string& content) {
    write_file(dir.file(name), content);
    EXPECT_EQ(plat::open_unit(107, dir.file(name), plat::input_options()), 0);
    return 107;
  }
  TestFolder dir;
};

TEST_F(ListReadFile, ConversionErrorNamesFileLineAndText) {
  int u = open("nutrients.sol", "title\nname  1  2\nsoil1 x 3\n");
  {
    plat::ListReader r(u);
    // A statement without items still uses up one record, which is how the title is skipped.
    EXPECT_EQ(r.end(), 0);  // the title line
  }
  Read ok;
  {
    plat::ListReader r(u);
    ok = read_items(r, "sii");
  }
  EXPECT_EQ(ok.values, (std::vector<std::string>{"name", "1", "2"}));
  plat::ListReader r(u);
  Read bad = read_items(r, "sii");
  EXPECT_GT(bad.iostat, 0);
  // The name read before the bad value stays, the failing item is unchanged, and the 3 after it is
  // not taken.
  EXPECT_EQ(bad.values, (std::vector<std::string>{"soil1", "-1", "-1"}));
  EXPECT_NE(bad.message.find(dir.file("nutrients.sol")), std::string::npos) << bad.message;
  EXPECT_NE(bad.message.find("line 3"), std::string::npos) << bad.message;
  EXPECT_NE(bad.message.find("\"x\""), std::string::npos) << bad.message;
}

TEST_F(ListReadFile, StatementsStartOnNewRecords) {
  int u = open("in.txt", "1 2 3\n4 5\n\n6\n7 8");
  std::vector<Read> reads;
  // The first statement takes 1 and drops "2 3"; the second takes line two. The third skips the
  // blank line, takes 6, fetches 7 from the next record and drops 8, so the fourth finds nothing
  // left.
  for (const char* kinds : {"i", "ii", "ii", "ii"}) {
    plat::ListReader r(u);
    reads.push_back(read_items(r, kinds));
  }
  EXPECT_EQ(reads[0].values, std::vector<std::string>{"1"});
  EXPECT_EQ(reads[1].values, (std::vector<std::string>{"4", "5"}));
  EXPECT_EQ(reads[2].values, (std::vector<std::string>{"6", "7"}));  // over a blank line
  EXPECT_EQ(reads[3].values, (std::vector<std::string>{"-1", "-1"}));
  EXPECT_EQ(reads[3].iostat, -1);
  EXPECT_NE(reads[3].message.find("End of file"), std::string::npos);
}

TEST_F(ListReadFile, ReadBackspaceAndReadAgain) {
  // A record whose count comes first: read the count, step back, read count and list.
  int u = open("ele.def", "3 10 -12 20\n");
  int n = 0;
  {
    plat::ListReader r(u);
    r >> n;
  }
  ASSERT_EQ(n, 3);
  // Steps back one record so that the next reader sees the count again; without it the list would
  // be looked for after the only line.
  plat::backspace_unit(u);
  // The list needs its storage before it is read, which is why the count is read once on its own.
  std::vector<int> elems(static_cast<std::size_t>(n));
  plat::ListReader r(u);
  // The count must be read again to move past it; otherwise 3 would become the first element.
  r >> n;
  r.items(elems.data(), n);
  EXPECT_EQ(r.end(), 0);
  EXPECT_EQ(elems, (std::vector<int>{10, -12, 20}));
}

TEST_F(ListReadFile, GroupsOfRecordsUntilTheEndOfTheFile) {
  // Title, header and one data record per group; the last complete group stays.
  int u = open("object.cnt",
               "first\nhdr\n'proj one' 10.5 2*3\n"
               "second\nhdr\nproj_two 20.25 4 5\n");
  plat::Chr<25> name;
  float area = 0;
  int counts[2] = {0, 0};
  int groups = 0;
  for (;;) {
    plat::Chr<80> title, header;
    plat::ListReader t(u);
    t >> title;
    // The normal way out: after the last group the title read meets the end of the file.
    if (t.end() != 0) break;
    plat::ListReader h(u);
    h >> header;
    if (h.end() != 0) break;
    plat::ListReader d(u);
    d >> name >> area;
    // Continues the same statement, so the repeat in 2*3 fills both counts.
    d.items(counts, 2);
    // Only the end of the file leaves the loop here; a conversion error has a positive status and
    // the group would still be counted.
    if (d.end() < 0) break;
    ++groups;
  }
  EXPECT_EQ(groups, 2);
  EXPECT_EQ(name, "proj_two");
  EXPECT_EQ(area, 20.25f);
  EXPECT_EQ(counts[0], 4);
  EXPECT_EQ(counts[1], 5);
}

// A unit with nothing open on it gives a positive status, not the -1 of an end of file, and the
// item keeps its 4.
TEST_F(ListReadFile, UnitThatCannotBeReadIsReported) {
  plat::ListReader r(555);
  int i = 4;
  r >> i;
  EXPECT_GT(r.end(), 0);
  EXPECT_EQ(i, 4);
  EXPECT_NE(r.message().find("555"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------

std::string written(void (*f)(plat::ListWriter&)) {
  // The old content shows that a record replaces the string: it must be gone even when no item is
  // written.
  std::string out = "old";
  {
    // The writer lives in its own block, so it has ended before the string is returned.
    plat::ListWriter w(out);
    f(w);
  }
  return out;
}

// A record begins with a blank and numbers are set apart by one blank, but neighbouring texts run
// together: 3, "abc", "def", 4 gives " 3 abcdef 4". Floats show seven significant digits and
// doubles fifteen, with an exponent for very large or small values. An empty text still yields the
// leading blank; no items at all yield an empty record.
TEST(ListWrite, RecordConvention) {
  struct Case {
    void (*items)(plat::ListWriter&);
    const char* expect;
  };
  const Case cases[] = {
      {[](plat::ListWriter& w) { w << "files_out.out - OUTPUT FILES WRITTEN"; },
       " files_out.out - OUTPUT FILES WRITTEN"},
      {[](plat::ListWriter& w) { w << 5 << -3 << 12345678901LL; }, " 5 -3 12345678901"},
      {[](plat::ListWriter& w) { w << 1.5f << 0.1f << 1e-5f << 123456789.f << 1e10f << -0.0f; },
       " 1.500000 0.1000000 1.000000E-05 1.234568E+08 1.000000E+10 -0.000000"},
      {[](plat::ListWriter& w) { w << 0.1 << 1.0 / 3.0 << 2.0e20; }, " 0.100000000000000 0.333333333333333 2.00000000000000E+20"},
      {[](plat::ListWriter& w) { w << true << false; }, " T F"},
      {[](plat::ListWriter& w) { w << "number of KARSTEL objects:" << 3; }, " number of KARSTEL objects: 3"},
      {[](plat::ListWriter& w) { w << 3 << "abc" << "def" << 4; }, " 3 abcdef 4"},
      {[](plat::ListWriter& w) { w << plat::Chr<6>("ab") << "|"; }, " ab    |"},
      {[](plat::ListWriter& w) { w << ""; }, " "},
      {[](plat::ListWriter&) {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(written(c.items), c.expect);
}

TEST(ListWrite, RecordsOnUnits) {
  TestFolder dir;
  std::string path = dir.file("log.txt");
  ASSERT_EQ(plat::open_unit(30400, path, plat::output_options()), 0);
  plat::wlist(30400, "log for PLOV+KARSTEL linkage");
  // Without items the record is an empty line, with no leading blank.
  plat::wlist(30400);
  {
    plat::ListWriter w(30400);
    int cells[3] = {4, 5, 6};
    w << "cells:";
    w.items(cells, 3);
  }
  plat::close_unit(30400);
  EXPECT_EQ(read_file(path), " log for PLOV+KARSTEL linkage\n\n cells: 4 5 6\n");
  // The unit was closed above, so writing to it again must stop the run, seen here as an
  // exception.
  EXPECT_THROW(plat::wlist(30400, 1), plat::StopRun);
}

TEST(ListWrite, WrittenValuesReadBackTheSame) {
  // Values of at most seven significant digits, in every written form.
  const float reals[] = {0.1f, 1e-30f, 3.402823e38f, -2.5e-7f, 123456.7f, 1e10f};
  std::string text;
  {
    plat::ListWriter w(text);
    w.items(reals, 6);
  }
  float back[6] = {};
  plat::ListReader r(text);
  r.items(back, 6);
  EXPECT_EQ(r.end(), 0);
  // Compared without a tolerance. The value 3.402823e38f lies just under the largest float, so a
  // last digit written one too high would be refused as out of range on the way back.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back[i], reals[i]) << text;
}

}  // namespace
