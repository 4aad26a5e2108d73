// The constituent lists of "constituents.cs" and their database links.
#include <gtest/gtest.h>

#include <string>

#include "constituents/constituent_mass_module.h"
#include "constituents/constituents_read.h"
#include "control/input_file_module.h"
#include "control/module_reset.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/pathogen_db.h"
#include "support/test_folder.h"

using constituent_mass_module::constituent_catalog;

namespace {

// A pesticide database of the given names, records 1..n.
void pesticides(std::initializer_list<const char*> names) {
  auto& db = db_module::pestdb;
  db.allocate(0, static_cast<int>(names.size()));
  int i = 0;
  for (const char* n : names) db(++i).name = n;
  database_counts_module::database_counts.pesticide_count = i;
}

struct ListCase {
  const char* what;
  const char* text;
  int pest, path, hmet, salt, cs;
};

}  // namespace

TEST(ConstituentList, CountsAndNamesOfEachGroup) {
  const ListCase cases[] = {
      {"all counts 0 with empty name lines", "t\n0\n\n0\n\n0\n\n0\n\n0\n\n", 0, 0, 0, 0, 0},
      {"an empty pathogen line before the metal count", "t\n2\natrazine,metolachlor\n0\n\n1\ncd\n0\n\n0\n\n", 2, 0,
       1, 0, 0},
      {"names over two lines", "t\n3\natrazine metolachlor\nglyphosate\n0\n\n0\n\n0\n\n0\n\n", 3, 0, 0, 0, 0},
      {"end after the pathogen names", "t\n1\natrazine\n2\necoli fecal\n", 1, 2, 0, 0, 0},
      {"end inside the salt names", "t\n0\n\n0\n\n0\n\n8\nso4 ca\n", 0, 0, 0, 8, 0},
      {"eight ions and three cs", "t\n0\n\n0\n\n0\n\n8\nso4 ca mg na k cl co3 hco3\n3\nseo4 seo3 boron\n", 0, 0,
       0, 8, 3},
  };
  for (const auto& c : cases) {
    test_support::TestFolder dir({}, true);
    reset_all_modules();
    dir.put("constituents.cs", c.text);
    read_constituents_cs();
    const auto& k = constituent_catalog;
    EXPECT_EQ(k.pest_list.num, c.pest) << c.what;
    EXPECT_EQ(k.path_list.num, c.path) << c.what;
    EXPECT_EQ(k.hmet_list.num, c.hmet) << c.what;
    EXPECT_EQ(k.salt_list.num, c.salt) << c.what;
    EXPECT_EQ(k.cs_list.num, c.cs) << c.what;
    EXPECT_EQ(k.total, c.pest + c.path + c.hmet + c.salt + c.cs) << c.what;
  }
  reset_all_modules();
}

// A count that does not read would drop its group's constituents without a word (and with the
// salt ions the whole salt chemistry): the run stops naming the file, the line and the field.
TEST(ConstituentList, UnreadableCountStopsNamingItsLine) {
  struct Case {
    const char* what;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"pesticide count", "t\nx7q\natrazine\n1\necoli\n",
       "file \"constituents.cs\", line 2: cannot read \"x7q\" as an integer (field 1)"},
      {"salt count", "t\n0\n\n0\n\n0\n\nx7q\nso4 ca mg na k cl co3 hco3\n0\n\n",
       "file \"constituents.cs\", line 8: cannot read \"x7q\" as an integer (field 1)"},
      {"other-constituent count after an empty line", "t\n0\n\n0\n\n0\n\n0\n\nx7q\nseo4\n",
       "file \"constituents.cs\", line 10: cannot read \"x7q\" as an integer (field 1)"},
      {"a real for a count", "t\n1.5\natrazine\n",
       "file \"constituents.cs\", line 2: cannot read \"1.5\" as an integer (field 1)"},
  };
  for (const auto& c : cases) {
    test_support::TestFolder dir({}, true);
    reset_all_modules();
    dir.put("constituents.cs", c.text);
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([] { read_constituents_cs(); }), 1) << c.what;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
  }
  reset_all_modules();
}

TEST(ConstituentList, NamesKeepSixteenCharactersAndUnreadNamesStayBlank) {
  test_support::TestFolder dir({}, true);
  reset_all_modules();
  dir.put("constituents.cs", "t\n3\natrazine\nmetolachlor\nglyphosate\n0\n\n1\ncadmium\n8\nso4 ca\n");
  read_constituents_cs();
  const auto& k = constituent_catalog;
  EXPECT_EQ(k.pest_list.names(3).str(), "glyphosate");
  EXPECT_EQ(k.hmet_list.names(1).str(), "cadmium");
  EXPECT_EQ(k.salt_list.names(2).str(), "ca");
  EXPECT_TRUE(k.salt_list.names(3).blank());
  EXPECT_EQ(k.total, 12);

  dir.put("constituents.cs", "t\n1\nchlorpyrifos_methyl\n");
  read_constituents_cs();
  EXPECT_EQ(k.pest_list.names(1).str(), "chlorpyrifos_met");
  reset_all_modules();
}

TEST(ConstituentList, MissingOrNullFileCarriesNothing) {
  test_support::TestFolder dir({}, true);
  reset_all_modules();
  read_constituents_cs();
  EXPECT_EQ(constituent_catalog.total, 0);
  EXPECT_TRUE(constituent_catalog.pest_list.names.allocated());
  EXPECT_EQ(constituent_catalog.pest_list.names.size(), 0);
  dir.put("null", "t\n1\natrazine\n");
  input_file_module::input_file_names.sim.constituents_cs = "null";
  read_constituents_cs();
  EXPECT_EQ(constituent_catalog.total, 0);
  reset_all_modules();
}

TEST(ConstituentList, PesticideAndPathogenNamesFindTheirFirstRecord) {
  test_support::TestFolder dir({}, true);
  reset_all_modules();
  pesticides({"metolachlor", "atrazine", "atrazine", "chlorpyrifos_met"});
  db_module::pathogen_db.allocate(0, 1);
  db_module::pathogen_db(1).name = "ecoli";
  database_counts_module::database_counts.pathogen_count = 1;
  dir.put("constituents.cs", "t\n2\natrazine chlorpyrifos_methyl\n1\necoli\n");
  read_constituents_cs();
  const auto& k = constituent_catalog;
  EXPECT_EQ(k.pest_list.db_index(1), 2);  // the first of two records of the name
  EXPECT_EQ(k.pest_list.db_index(2), 4);  // matched on its first 16 characters
  EXPECT_EQ(k.path_list.db_index(1), 1);
  // A name that its database lacks would show the constituent at 0 in every table: the run
  // stops naming the list's line and the database.
  dir.put("constituents.cs", "t\n3\natrazine unknown chlorpyrifos_methyl\n1\necoli\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([] { read_constituents_cs(); }), 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "constituents.cs line 3: the constituent list names pesticide \"unknown\", but the pesticide database "
                "\"pesticide.pes\" does not hold it"),
            std::string::npos);
  dir.put("constituents.cs", "t\n1\natrazine\n2\nsalmonella ecoli\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([] { read_constituents_cs(); }), 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("constituents.cs line 5: the constituent list names pathogen "
                                                        "\"salmonella\""),
            std::string::npos);
  reset_all_modules();
}

TEST(ConstituentList, ACountBeyondTheLargestTableStops) {
  test_support::TestFolder dir({}, true);
  reset_all_modules();
  dir.put("constituents.cs", "t\n2000000000\natrazine\n");
  EXPECT_EQ(test_support::stop_status([] { read_constituents_cs(); }), 1);
  reset_all_modules();
}

// A count that asks for more names than the whole file can hold (a mistyped 1000 for 1, whose
// name list would run through the rest of the file) stops at its line instead of carrying a
// thousand nameless pesticides through the run; a list cut short by the end of the file within
// what the file can hold keeps its count.
TEST(ConstituentList, ACountBeyondWhatTheFileCanHoldStopsAtItsLine) {
  test_support::TestFolder dir({}, true);
  reset_all_modules();
  const std::string text = "t\n1000\natrazine\n1\necoli\n0\n\n0\n\n0\n\n";
  dir.put("constituents.cs", text);
  testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([] { read_constituents_cs(); }), 1);
  const std::string console = testing::internal::GetCapturedStdout();
  const std::string want = "constituents.cs line 2: constituent count 1000 exceeds " +
                           std::to_string((text.size() + 1) / 2) + ", more names than the file can hold";
  EXPECT_NE(console.find(want), std::string::npos) << console;

  reset_all_modules();
  dir.put("constituents.cs", "t\n5\natrazine metolachlor\n");
  read_constituents_cs();
  EXPECT_EQ(constituent_catalog.pest_list.num, 5);
  EXPECT_EQ(constituent_catalog.pest_list.names(2).str(), "metolachlor");
  EXPECT_EQ(constituent_catalog.total, 5);
  reset_all_modules();
}
