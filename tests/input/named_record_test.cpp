// The one rule of the readers for a name that should name a record of another file: a name
// given ("null" and a blank name none) that the file does not hold stops the run naming the
// file and line that give it, the user, the name and the file searched; and the printed digits
// that bound the rounding of a number.
#include <gtest/gtest.h>

#include <string>

#include "input/input_support.h"
#include "input/named_record.h"
#include "input/printed_digits.h"

namespace {

class NamedRecord : public input_test::ProjectDir {};

TEST_F(NamedRecord, ANameTheDatabaseLacksStopsNamingLineUserNameAndFile) {
  put("plants.plt", "plants\nname\ncorn\n");
  struct Case {
    const char* what;
    const char* file;  // the database as file.cio names it
    int count;         // its records
    const char* name;
    int index;             // the position found, 0 for none
    const char* message;   // the stop's message, nullptr when the look-up passes
  };
  const Case cases[] = {
      {"found", "plants.plt", 1, "corn", 1, nullptr},
      {"null names nothing", "plants.plt", 1, "null", 0, nullptr},
      {"blank names nothing", "plants.plt", 1, "", 0, nullptr},
      {"not held", "plants.plt", 1, "corm", 0,
       "plant.ini line 7: plant 1 of plant community mixed names plant \"corm\", but the plant database "
       "\"plants.plt\" does not hold it"},
      {"trailing blanks do not count", "plants.plt   ", 1, "corm    ", 0,
       "names plant \"corm\", but the plant database \"plants.plt\" does not hold it"},
      {"database missing", "plant.plt", 0, "corn", 0,
       "names plant \"corn\", but the plant database \"plant.plt\" is missing"},
      {"database without records", "plants.plt", 0, "corn", 0,
       "names plant \"corn\", but the plant database \"plants.plt\" holds no records"},
      {"database switched off", "null", 0, "corn", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = c.message == nullptr ? std::string() : c.message;
    input_test::reader_returns_or_stops_with(
        [&c] {
          dbio::require_named_record({"plant.ini", 7}, "plant 1 of plant community mixed", {c.file, c.count, "plant"},
                                     c.name, c.index);
        },
        message);
  }
}

// Only a database that holds records is searched: a database missing or empty as a whole is left
// to the set-up's check of the databases.
TEST_F(NamedRecord, OnlyAHeldDatabaseIsSearched) {
  input_test::reader_returns_or_stops_with(
      [] { dbio::require_record_of_held_database({"landuse.lum", 3}, "land use a", {"plant.ini", 0, "x"}, "c", 0); },
      "");
  input_test::reader_returns_or_stops_with(
      [] { dbio::require_record_of_held_database({"landuse.lum", 3}, "land use a", {"plant.ini", 2, "x"}, "c", 0); },
      "landuse.lum line 3: land use a names x \"c\", but the x database \"plant.ini\" does not hold it");
}

TEST(PrintedDigits, HalfAUnitOfTheLastDigit) {
  EXPECT_DOUBLE_EQ(dbio::half_last_digit("370.0"), 0.05);
  EXPECT_DOUBLE_EQ(dbio::half_last_digit("1188.24"), 0.005);
  EXPECT_DOUBLE_EQ(dbio::half_last_digit("370"), 0.5);
  EXPECT_DOUBLE_EQ(dbio::half_last_digit("3.7e2"), 5.0);
  EXPECT_DOUBLE_EQ(dbio::half_last_digit("1.25d-1"), 0.0005);
  EXPECT_DOUBLE_EQ(dbio::half_last_digit("1.5ex"), 0.0);
}

}  // namespace
