// The pathogen database and the initial pathogen sets of water bodies.
#include <gtest/gtest.h>

#include <string>

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/path_water_db.h"
#include "input/path_water_read.h"
#include "input/pathogen_db.h"
#include "support/test_folder.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

class Pathogen : public input_test::ProjectDir {
 protected:
  static void pathogens_in_list(int n) { constituent_mass_module::constituent_catalog.path_list.num = n; }
};

TEST_F(Pathogen, DatabaseFieldByField) {
  copy_fixture("pathogens.pth");
  pathogens_pth_read();
  ASSERT_EQ(database_counts.pathogen_count, 2);
  const auto& p = db::pathogen_db(1);
  EXPECT_EQ(p.name, "fecal_coliform");
  EXPECT_FLOAT_EQ(p.die_soil, 0.1f);
  EXPECT_FLOAT_EQ(p.grow_soil, 0.01f);
  EXPECT_FLOAT_EQ(p.part_frac, 0.9f);
  EXPECT_FLOAT_EQ(p.theta, 1.07f);
  EXPECT_FLOAT_EQ(p.washoff_frac, 0.3f);
  EXPECT_FLOAT_EQ(p.die_foliar, 0.2f);
  EXPECT_FLOAT_EQ(p.grow_foliar, 0.02f);
  EXPECT_FLOAT_EQ(p.perc_kd, 10.f);
  EXPECT_FLOAT_EQ(p.die_water, 0.5f);
  EXPECT_FLOAT_EQ(p.pop_min, 10.f);
  EXPECT_EQ(db::pathogen_db(2).name, "e_coli");
  EXPECT_FLOAT_EQ(db::pathogen_db(2).pop_min, 5.f);
  EXPECT_EQ(db::pathogen_db(0).name, "");
  EXPECT_EQ(db::pathogen_db(0).theta, 0.f);
}

TEST_F(Pathogen, HeadingOnlyOrMissingDatabaseLeavesOneZeroRecord) {
  for (const char* text : {"", "pathogens\nheader\n", "pathogens\n"}) {
    if (*text) put("pathogens.pth", text);
    pathogens_pth_read();
    EXPECT_EQ(database_counts.pathogen_count, 0) << text;
    ASSERT_EQ(db::pathogen_db.lbound(), 0);
    ASSERT_EQ(db::pathogen_db.ubound(), 0) << text;
    EXPECT_EQ(db::pathogen_db(0).die_water, 0.f);
  }
}

TEST_F(Pathogen, WaterSetsOneValuePerPathogen) {
  copy_fixture("path_water.ini");
  pathogens_in_list(2);
  path_water_ini_read();
  ASSERT_EQ(database_counts.path_water_count, 2);
  EXPECT_EQ(db::path_water_names(1), "low_path");
  EXPECT_EQ(db::path_water_names(2), "high_path");
  const auto& low = db::path_water_sets(1);
  ASSERT_EQ(low.water.ubound(), 2);
  EXPECT_FLOAT_EQ(low.water(1), 10.f);
  EXPECT_FLOAT_EQ(low.water(2), 20.f);
  EXPECT_FLOAT_EQ(low.benthic(1), 1.f);
  EXPECT_FLOAT_EQ(low.benthic(2), 2.f);
  // A water line with one value of two: the second stays 0, reported with the file and line.
  const auto& high = db::path_water_sets(2);
  EXPECT_FLOAT_EQ(high.water(1), 100.f);
  EXPECT_FLOAT_EQ(high.water(2), 0.f);
  EXPECT_FLOAT_EQ(high.benthic(2), 6.f);
  const std::string d = diagnostics();
  ASSERT_EQ(diagnostic_lines(), 1) << d;
  EXPECT_NE(d.find("path_water.ini line 8: the water line of set high_path holds fewer than 2 values"),
            std::string::npos)
      << d;
}

// Rates are multiplied by theta^(T - 20): a theta of 0 or below (infinite or undefined factor
// below 20 degrees) stops the read naming the file, the line and the pathogen.
TEST_F(Pathogen, ThetaNotAboveZeroStopsNamingFileAndLine) {
  struct Case {
    const char* theta;
    const char* message;  // empty: the record is accepted
  };
  const std::string head = "title\nheader\nok 0.1 0.01 0 0 0.9 1.07 0.3 0.2 0.02 0 10 0 0.5 0 0 0 0 10\n";
  for (const Case c : {Case{"1.07", ""}, Case{"0.01", ""},
                       Case{"0.0", "pathogens.pth line 4: temperature-adjustment theta 0.000000 of pathogen bad"},
                       Case{"-1.05", "pathogens.pth line 4: temperature-adjustment theta -1.050000 of pathogen bad"},
                       Case{"x", "pathogens.pth line 4: temperature-adjustment theta 0.000000 of pathogen bad"}}) {
    SCOPED_TRACE(c.theta);
    put("pathogens.pth", head + "bad 0.2 0.02 0 0 0.8 " + c.theta + " 0.4 0.3 0.03 0 12 0 0.7 0 0 0 0 5\n");
    if (input_test::reader_returns_or_stops_with([] { pathogens_pth_read(); }, c.message)) {
      EXPECT_EQ(database_counts.pathogen_count, 2);
    }
  }
  // A last record cut short before its theta by the end of the file: a record holds 19 values.
  put("pathogens.pth", head + "cut 0.2 0.02 0 0\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([] { pathogens_pth_read(); }), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("pathogens.pth line 4: the file ends inside this record: it holds 5 of its 19 values; value 6 "
                     "is missing"),
            std::string::npos)
      << out;
}

// A set cut short by the end of the file counts, with zeros for what is missing; without
// pathogens in the constituent list every set holds empty lists.
TEST_F(Pathogen, SetCutShortAndSetsWithoutPathogens) {
  put("path_water.ini", "title\nheader\nset_a\nwater 1\nbenthic 2\nset_b\nwater 3\n");
  pathogens_in_list(1);
  path_water_ini_read();
  ASSERT_EQ(database_counts.path_water_count, 2);
  EXPECT_FLOAT_EQ(db::path_water_sets(2).water(1), 3.f);
  EXPECT_FLOAT_EQ(db::path_water_sets(2).benthic(1), 0.f);

  pathogens_in_list(0);
  path_water_ini_read();
  ASSERT_EQ(database_counts.path_water_count, 2);
  EXPECT_EQ(db::path_water_sets(1).water.size(), 0);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

// A missing file is not created; "null" and a file without sets give no sets.
TEST_F(Pathogen, MissingWaterSetFileIsNotCreated) {
  pathogens_in_list(1);
  input_file_module::input_file_names.initial.path_water_ini = "my_path.ini";
  path_water_ini_read();
  EXPECT_EQ(database_counts.path_water_count, 0);
  EXPECT_EQ(db::path_water_sets.size(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "my_path.ini"));

  put("path_water.ini", "title\nheader\n");
  input_file_module::input_file_names.initial.path_water_ini = "null";
  path_water_ini_read();
  EXPECT_EQ(database_counts.path_water_count, 0);
  input_file_module::input_file_names.initial.path_water_ini = "path_water.ini";
  path_water_ini_read();
  EXPECT_EQ(database_counts.path_water_count, 0);
  EXPECT_EQ(db::path_water_names.size(), 0);
}

}  // namespace
