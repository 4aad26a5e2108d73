// The initial-set files of HRUs and the pesticide metabolite file.
#include <gtest/gtest.h>

#include <filesystem>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_ini_module.h"
#include "constituents/hru_ini_read.h"
#include "constituents/pest_read.h"
#include "constituents/water_body_ini_module.h"
#include "constituents/water_ini_read.h"
#include "control/module_reset.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "pest_support.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

using hru_ini_module::path_hru_ini;
using hru_ini_module::pest_hru_ini;

// With two pesticides a set spans three lines, its name and one value line per pesticide, so the
// eleven lines of the first file make (11 - 2) / 3 = 3 sets.
TEST(PestIniRead, PesticideSetsTakeValuesByListPosition) {
  test_support::TestFolder dir({}, true);
  // The pesticide count has to be in place before the read, because it sets how many value lines
  // belong to a set.
  pest_test::make_hru(1.f, 2, 0);
  // Two pesticides and three sets: 2 + 3 x 3 lines; the names on the lines are not used.
  dir.put("pest_hru.ini", "pest_hru.ini\nname soil plant\nset_a\nx 1.0 2.0\ny 3.0 4.0\nset_b\n"
                          "y 5.0 6.0\nx 7.0 8.0\nset_c\nx 9 10\ny 11 12\n");
  read_pest_hru_ini();
  ASSERT_EQ(pest_hru_ini.ubound(), 3);
  EXPECT_EQ(pest_hru_ini(2).name.str(), "set_b");
  // The first value line of set_b is labelled y, yet its 6.0 goes to pesticide 1. Matching by
  // label, with x as the first pesticide, would give 8.0 here.
  EXPECT_FLOAT_EQ(pest_hru_ini(2).plant(1), 6.f);
  EXPECT_FLOAT_EQ(pest_hru_ini(3).soil(2), 11.f);
  // A set cut short by the end of the file does not count.
  dir.put("pest_hru.ini", "t\nh\nset_a\nx 1 2\ny 3 4\nset_b\nx 5 6\n");
  // The second read replaces the sets of the first: the bound falls from 3 to 1, since set_b has
  // one of its two value lines.
  read_pest_hru_ini();
  EXPECT_EQ(pest_hru_ini.ubound(), 1);
  reset_all_modules();
}

// With a count of 0 a set shrinks to its name line, so the two lines after the title and the
// header are two sets.
TEST(PestIniRead, WithoutPesticidesTheSetsAreNamesOnly) {
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(1.f, 0, 0);
  dir.put("pest_hru.ini", "t\nh\nset_a\nset_b\n");
  read_pest_hru_ini();
  ASSERT_EQ(pest_hru_ini.ubound(), 2);
  EXPECT_EQ(pest_hru_ini(2).name.str(), "set_b");
  reset_all_modules();
}

// After the title, each set has a header line of its own, then a name, a soil line and a plant
// line. Three pathogens need three values, so the second set's soil line, which holds 7 and 8,
// takes its 9 from the next line. The plant value of 10 shows that reading resumes at the right
// line after the extra one.
TEST(PestIniRead, PathogenSetsOfFourLinesWithValuesRunningOn) {
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(1.f, 0, 3);
  dir.put("path_hru.ini", "path_hru.ini\nheader\nset_a\nsoil 1.0 2.0 3.0\nplant 4 5 6\nheader\nset_b\n"
                          "soil 7 8\n9\nplant 10 11 12\n");
  path_hru_ini_read();
  ASSERT_EQ(path_hru_ini.ubound(), 2);
  EXPECT_FLOAT_EQ(path_hru_ini(1).soil(3), 3.f);
  EXPECT_FLOAT_EQ(path_hru_ini(2).soil(3), 9.f);
  EXPECT_FLOAT_EQ(path_hru_ini(2).plant(1), 10.f);
  // Missing or "null": no sets.
  std::filesystem::remove(dir.path() / "path_hru.ini");
  path_hru_ini_read();
  EXPECT_EQ(path_hru_ini.ubound(), 0);
  reset_all_modules();
}

// A value that does not read would start the HRUs' pathogens (or pesticides) from 0 in its place:
// the run stops naming the file, the line and the field, in either of the two value lines or in a
// value line that runs on.
TEST(PestIniRead, UnreadableValueStopsNamingTheField) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"pathogen soil value", "path_hru.ini", "path_hru.ini\nheader\nset_a\nsoil  x7q 2 3\nplant 4 5 6\n",
       "file \"path_hru.ini\", line 4: cannot read \"x7q\" as a real number (field 2)"},
      {"pathogen plant value", "path_hru.ini", "path_hru.ini\nheader\nset_a\nsoil 1 2 3\nplant 4 5 x7q\n",
       "file \"path_hru.ini\", line 5: cannot read \"x7q\" as a real number (field 4)"},
      {"value on the continuation line of the second set", "path_hru.ini",
       "path_hru.ini\nheader\nset_a\nsoil 1 2 3\nplant 4 5 6\nheader\nset_b\nsoil 7 8\nx7q\nplant 10 11 12\n",
       "path_hru.ini line 8: the values of the soil set of initial set set_b run on from this line into line 9, where "
       "cannot read \"x7q\" as a real number (field 4)"},
      {"pesticide plant value", "pest_hru.ini", "pest_hru.ini\nname soil plant\nset_a\nx 1.0 x7q\n",
       "file \"pest_hru.ini\", line 4: cannot read \"x7q\" as a real number (field 3)"},
  };
  for (const auto& c : cases) {
    test_support::TestFolder dir({}, true);
    // One pesticide makes a pesticide set two lines long, and three pathogens ask for three values
    // per soil or plant part; the case texts are laid out for these counts.
    pest_test::make_hru(1.f, 1, 3);
    dir.put(c.file, c.text);
    testing::internal::CaptureStdout();
    // Both readers run in each case, though a case puts only one of the two files in the folder.
    // The pesticide reader goes first, so in the pathogen cases it has to pass over its missing
    // file without a stop for the expected message to appear.
    EXPECT_EQ(test_support::stop_status([] {
                read_pest_hru_ini();
                path_hru_ini_read();
              }),
              1)
        << c.what;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
    reset_all_modules();
  }
}

TEST(PestIniRead, MetabolitesAttachToEveryParentRecordOfTheName) {
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(1.f, 3, 0);
  auto& l = constituent_mass_module::constituent_catalog.pest_list;
  // These names replace the pest1 to pest3 of make_hru, so that list and database disagree: parent
  // is list entry 1 but database records 1 and 3, and daughter is record 2 but list entries 2 and
  // 3.
  l.names(1) = "parent";
  l.names(2) = "daughter";
  l.names(3) = "daughter";  // a name twice in the list: the later entry
  db_module::pestdb(1).name = "parent";
  db_module::pestdb(2).name = "daughter";
  db_module::pestdb(3).name = "parent";
  dir.put("pest_metabolite.pes", "t\nh\nparent 2\ndaughter 0.1 0.5 0.3 0.4\nparent 0.0 0.25 0.0 0.0\n");
  pest_metab_read();
  for (int i : {1, 3}) {
    const auto& cp = db_module::pestcp(i);
    ASSERT_EQ(cp.num_metab, 2) << i;
    // The number is the later list entry of daughter, 3, and not its database record, 2. The four
    // values on its line all differ, so 0.5 and 0.3 pin the second and the third of them.
    EXPECT_EQ(cp.metab(1).num, 3);
    EXPECT_FLOAT_EQ(cp.metab(1).frac, 0.5f);
    EXPECT_FLOAT_EQ(cp.metab(1).m3, 0.3f);
    // A parent can be listed as its own metabolite: the file's second metabolite line names parent
    // again, which is list entry 1.
    EXPECT_EQ(cp.metab(2).num, 1);
  }
  // Record 2 holds daughter, which the file gives only as a metabolite and never as a parent.
  EXPECT_EQ(db_module::pestcp(2).num_metab, 0);
  // A parent that the pesticide database lacks, or a metabolite that the constituent list lacks,
  // would form nothing without a word: each stops at its line.
  dir.put("pest_metabolite.pes", "t\nh\nunknown 1\nx 0.1 0.2 0.3 0.4\n");
  test_support::expect_stop_with(test_support::run_capturing_stop(pest_metab_read),
                                 "pest_metabolite.pes line 3: the metabolites of unknown names pesticide \"unknown\", "
                                 "but the pesticide database \"pesticide.pes\" does not hold it");
  dir.put("pest_metabolite.pes", "t\nh\nparent 1\nother 0.0 0.25 0.0 0.0\n");
  test_support::expect_stop_with(test_support::run_capturing_stop(pest_metab_read),
                                 "pest_metabolite.pes line 4: metabolite 1 of parent names pesticide \"other\", but the "
                                 "pesticide database \"constituents.cs\" does not hold it");
  reset_all_modules();
}

TEST(PestIniRead, WaterBodySetsOfOrganicMineralAndPesticideValues) {
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(1.f, 2, 0);
  namespace wi = water_body_ini_module;
  dir.put("om_water.ini", "om_water.ini\nname flo sed ...\nlow 0.5 10 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n"
                          "high 1.0 20 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 17\n");
  om_water_ini_read();
  // Place 0 is a record of zeros ahead of the sets, so the first set of the file is number 1.
  ASSERT_EQ(wi::om_water_ini.lbound(), 0);
  ASSERT_EQ(wi::om_water_ini.ubound(), 2);
  EXPECT_FLOAT_EQ(wi::om_water_ini(0).sed, 0.f);
  EXPECT_FLOAT_EQ(wi::om_water_ini(2).sed, 20.f);
  // This is the last number of the row. It follows a 15, so a reader one field short would give 15
  // here.
  EXPECT_FLOAT_EQ(wi::om_water_ini(2).temp, 17.f);
  EXPECT_EQ(wi::om_water_names(1).str(), "low");
  // A set is three lines, its name, a water line and a benthic line, each value line holding one
  // value per pesticide.
  dir.put("pest_water.ini", "pest_water.ini\nheader\nset_a\nwater 0.1 0.2\nbenthic 1 2\nset_b\nwater 3 4\n"
                            "benthic 5 6\nset_c\nwater 7 8\n");
  pest_water_ini_read();
  ASSERT_EQ(wi::pest_water_ini.ubound(), 2);  // the third set is cut short
  EXPECT_EQ(wi::pest_water_names(2).str(), "set_b");
  EXPECT_FLOAT_EQ(wi::pest_water_ini(1).water(2), 0.2f);
  EXPECT_FLOAT_EQ(wi::pest_water_ini(2).benthic(1), 5.f);
  reset_all_modules();
}
