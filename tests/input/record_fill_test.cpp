// Records of numbers that fill their fields exactly: a decimal comma, read as two values, would
// shift every later field of the record; the line stops the read naming the file and the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/aquifer_db.h"
#include "input/aquifer_read.h"
#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/soil_read.h"
#include "input/table_reader.h"

namespace {

namespace db = db_module;

class RecordFill : public input_test::ProjectDir {};

TEST_F(RecordFill, AquiferRecordWithADecimalCommaStops) {
  struct Case {
    const char* record;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {"1 a1 null 0.05 10 3 0.5 0.01 0.5 50 1 0.05 0.02 0.05 0.05 30 3 5", ""},
      {"1 a1 null 0,05 10 3 0.5 0.01 0.5 50 1 0.05 0.02 0.05 0.05 30 3 5",
       "aquifer.aqu line 3: the record of aquifer a1 holds more than its 18 values; a decimal comma reads as two "
       "values (write 0.05, not 0,05)"},
      // A value after the last field is no trailing text of this file.
      {"1 a1 null 0.05 10 3 0.5 0.01 0.5 50 1 0.05 0.02 0.05 0.05 30 3 5 7", "holds more than its 18 values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    put("aquifer.aqu", std::string("title\nheader\n") + c.record + "\n");
    if (input_test::reader_returns_or_stops_with([] { read_aquifer_aqu(); }, c.message)) {
      ASSERT_EQ(db::aqu_dat.ubound(), 1);
      EXPECT_FLOAT_EQ(db::aqu_dat(1).flo_init_mm, 0.05f);
      EXPECT_FLOAT_EQ(db::aqu_dat(1).revap_min, 5.f);
    }
  }
}

// Soils are named by the HRUs: a second soil of one name stops naming both lines.
TEST_F(RecordFill, SoilNameGivenTwiceStopsNamingBothLines) {
  const std::string layer = "300 1.3 0.2 10 2 10 60 30 0 0.1 0.2 0 0 7\n";
  put("soils.sol", "title\nheader\ns1 1 B 1500 0.5 0.01 loam\n" + layer + "s2 1 B 1500 0.5 0.01 loam\n" + layer +
                       "s1 1 C 900 0.5 0.01 clay\n" + layer);
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [] { soils_sol_read(); },
      "soils.sol line 7: soil name \"s1\" is given again; line 3 holds it already, and records are looked up by "
      "their names"));
}

}  // namespace

namespace {

// A file read as text lines up to the records its counts declare takes nothing after them.
TEST_F(RecordFill, TextLinesEndAtTheDeclaredCount) {
  put("hru.con", "title\nheader\n1 a\n\n2 b\n3 c\n4 d\n");
  std::vector<dbio::TextLine> lines;
  ASSERT_EQ(dbio::read_text_lines((dir_ / "hru.con").string(), 107, 2, lines, nullptr, 2), 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "2 b");
  EXPECT_EQ(lines[1].number, 5);
  ASSERT_EQ(dbio::read_text_lines((dir_ / "hru.con").string(), 107, 2, lines), 1);
  EXPECT_EQ(lines.size(), 4u);
}

}  // namespace
