// The one rule of the readers for a name that should name a record of another file: a name
// given ("null" and a blank name none) that the file does not hold stops the run naming the
// file and line that give it, the user, the name and the file searched; and the printed digits
// that bound the rounding of a number.
#include <gtest/gtest.h>

#include <string>

#include "control/input_file_module.h"
#include "input/input_support.h"
#include "input/named_record.h"
#include "input/printed_digits.h"
#include "input/result_note.h"
#include "support/stop_capture.h"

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

// A database that file.cio names and the folder lacks is named with the file.cio line that names
// it and what to do; under its standard name (no file.cio line) the message ends at "is missing".
TEST_F(NamedRecord, AMissingDatabaseNamesTheFileCioLineThatNamesIt) {
  put("plants.plt", "plants\nname\ncorn\n");
  auto& names = input_file_module::input_file_names;
  struct Case {
    const char* what;
    const char* file;
    long line;            // of the parameter-database line of file.cio; 0 when none gives it
    const char* message;  // the end of the stop's message
  };
  const Case cases[] = {
      {"named in file.cio, missing", "plant.plt", 19,
       "names plant \"corn\", but the plant database \"plant.plt\" is missing; file.cio line 19 names it as the "
       "plant database: put the file in the project folder or write the name of the one there"},
      {"standard name, missing", "plants2.plt", 0, "but the plant database \"plants2.plt\" is missing"},
      {"named in file.cio, present but empty", "plants.plt", 19,
       "but the plant database \"plants.plt\" holds no records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    names.parameter_db.plants_plt = c.file;
    input_file_module::file_cio_class_line[17] = c.line;
    const auto out = test_support::run_capturing_stop([&c] {
      dbio::require_named_record({"plant.ini", 7}, "plant 1 of plant community mixed", {c.file, 0, "plant"}, "corn",
                                 0);
    });
    EXPECT_EQ(out.status, 1);
    const std::string console = out.console.substr(0, out.console.find_last_not_of(" \n") + 1);
    EXPECT_TRUE(console.ends_with(c.message)) << console;
  }
  input_file_module::reset_input_file_module();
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

// A keyword whose words are a fixed set of choices: a word that is none of them stops naming the
// file, the line, the field, the word and the choices; "null" names nothing only where it is a
// choice, in any letter case.
TEST_F(NamedRecord, AWordThatIsNoneOfItsChoicesStopsNamingFieldWordAndChoices) {
  struct Case {
    const char* what;
    const char* word;
    bool with_null;        // "null" is among the choices
    const char* why;       // the consequence said after the choices
    const char* message;   // the stop's message, nullptr when the word passes
  };
  const Case cases[] = {
      {"a choice", "B", false, "", nullptr},
      {"trailing blanks do not count", "D     ", false, "", nullptr},
      {"the first choice", "A", false, "", nullptr},
      {"none of them", "Bx", false, "",
       "soils.sol line 3: soil silt_loam gives hydgrp \"Bx\", which is none of \"A\", \"B\", \"C\" and \"D\""},
      {"letter case counts", "b", false, "",
       "gives hydgrp \"b\", which is none of \"A\", \"B\", \"C\" and \"D\" (letter case counts: write \"B\")"},
      {"the consequence", "E", false, "its curve number would stay",
       "\"C\" and \"D\"; its curve number would stay"},
      {"blank is no choice", "", false, "", "soil silt_loam gives hydgrp \"\", which is none of"},
      {"null where it is no choice", "null", false, "", "gives hydgrp \"null\", which is none of"},
      {"null where it is a choice", "null", true, "", nullptr},
      {"null in capitals where it is a choice", "NULL", true, "", nullptr},
      {"the list names null", "nul", true, "", "\"C\", \"D\" and \"null\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = c.message == nullptr ? std::string() : c.message;
    input_test::reader_returns_or_stops_with(
        [&c] {
          if (c.with_null) {
            dbio::require_choice({"soils.sol", 3}, "soil silt_loam", "hydgrp", c.word, {"A", "B", "C", "D", "null"},
                                 c.why);
          } else {
            dbio::require_choice({"soils.sol", 3}, "soil silt_loam", "hydgrp", c.word, {"A", "B", "C", "D"}, c.why);
          }
        },
        message);
  }
  static constexpr std::string_view one[] = {"release"};
  EXPECT_EQ(dbio::list_of_choices(one), "\"release\"");
  EXPECT_TRUE(dbio::is_choice("release  ", one));
  EXPECT_FALSE(dbio::is_choice("releases", one));
}

// The one wording of a database that does not give a named record.
TEST_F(NamedRecord, TheStateOfADatabaseIsWordedInOnePlace) {
  put("plants.plt", "plants\nname\n");
  EXPECT_EQ(dbio::database_state("plants.plt", 2), "does not hold it");
  EXPECT_EQ(dbio::database_state("plants.plt", 0), "holds no records");
  EXPECT_EQ(dbio::database_state("plants.plt", 0, "entries"), "holds no entries");
  EXPECT_EQ(dbio::database_state("plant.plt", 0), "is missing");
}

// The one rule of the one-letter y/n flags: the first letter in any letter case. Where the field
// knows only "y" and "n", a word whose first letter is neither stops naming the word; where it
// gives any other value a meaning, the word takes it with a note counted on the console.
TEST_F(NamedRecord, AYesNoFlagIsItsFirstLetter) {
  struct Case {
    const char* word;
    const char* flag;  // "" : neither
  };
  const Case cases[] = {{"y", "y"}, {"Y", "y"}, {"yes", "y"}, {"YES", "y"}, {"n", "n"},  {"N", "n"},
                        {"no", "n"}, {"No", "n"}, {"x", ""},   {"1", ""},    {"", ""},    {"ja", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const bool neither = *c.flag == '\0';
    EXPECT_EQ(dbio::yes_no_letter(c.word), c.flag);
    // Known only as "y" and "n": a stop for any other first letter.
    std::string_view strict;
    input_test::reader_returns_or_stops_with(
        [&] { strict = dbio::require_yes_no({"lum.dtl", 12}, "decision table t, action 1", "the outcome", c.word); },
        neither ? "lum.dtl line 12: decision table t, action 1 gives the outcome \"" + std::string(c.word) +
                      "\", which is none of \"y\" and \"n\""
                : std::string());
    if (!neither) {
      EXPECT_EQ(strict, c.flag);
    }
    // With a meaning for any other value: that value, noted and counted.
    const int before = dbio::result_changes_noted();
    EXPECT_EQ(dbio::yes_no_or_other({"plant.ini", 4}, "plant 1", "the growing flag", c.word, "n", "not growing"),
              neither ? "n" : c.flag);
    EXPECT_EQ(dbio::result_changes_noted() - before, neither ? 1 : 0);
    const std::string note = "plant.ini line 4: plant 1 gives the growing flag \"" + std::string(c.word) +
                             "\", which is neither \"y\" nor \"n\", so it selects not growing";
    EXPECT_EQ(diagnostics().find(note) != std::string::npos, neither) << diagnostics();
  }
  // Read into its field, the flag is stored as its letter.
  plat::Chr<1> field;
  input_test::reader_returns_or_stops_with([&] { dbio::read_yes_no({"lum.dtl", 6}, "c", "limit_var", field.ref()); },
                                           "lum.dtl line 6: c gives limit_var \"\", which is none of");
  plat::Chr<25> word("Yes");
  dbio::read_yes_no({"lum.dtl", 6}, "c", "limit_var", word.ref());
  EXPECT_EQ(word, "y");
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
