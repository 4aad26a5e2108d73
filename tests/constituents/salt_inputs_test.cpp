// The salt input files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "constituents/atmo_dep_module.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/salt_read.h"
#include "constituents/salt_support.h"
#include "constituents/water_body_ini_module.h"
#include "climate/climate_module.h"
#include "input/database_counts_module.h"
#include "input/urban_septic_db.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

using namespace salt_module;
using test_support::stop_status;

// Each record is a name line, then a line of 13 values for the soil set, then a line of 13 for the
// second set, after five heading lines. Records are numbered from 1 in file order, so "saline" is
// record 2.
TEST(SaltInputs, SoilSetsComeInGroupsOfThreeLines) {
  test_support::TestFolder dir({}, true);
  salt_test::salt_list();
  // The last group has its name line but neither of its value lines. It is left out of the count
  // and does not stop the run, so the ASSERT below expects 2 and not 3.
  dir.put("salt_hru.ini", "salt_hru.ini\nh1\nh2\nh3\nh4\n"
                          "fresh\n1 2 3 4 5 6 7 8 0.1 0.2 0.3 0.4 0.5\n0 0 0 0 0 0 0 0 0 0 0 0 0\n"
                          "saline\n10 20 30 40 50 60 70 80 1 2 3 4 5\n9 9 9 9 9 9 9 9 9 9 9 9 9\n"
                          "cut_short\n");
  salt_hru_ini_read();
  ASSERT_EQ(salt_soil_init_count, 2);
  EXPECT_EQ(salt_soil_init_db(2).name, "saline");
  EXPECT_FLOAT_EQ(salt_soil_init_db(2).soil_set(4), 40.f);
  // Positions 1 to 8 of a set are the ions and 9 to 13 the minerals, so 13 is the fifth mineral: 5
  // for "saline". Position 4 above is still an ion, 40.
  EXPECT_FLOAT_EQ(salt_soil_init_db(2).soil_set(13), 5.f);
  EXPECT_FLOAT_EQ(salt_soil_init_db(1).second_set(13), 0.f);
}

// Reading the salt sets also links the soil-plant sets to them: `salt_ini` becomes the record
// number whose name equals `salt_set`. "saline" is the second record of the file, hence 2. The
// soil-plant sets must therefore be filled before the read.
TEST(SaltInputs, SoilPlantSetsFindTheirSaltSetByName) {
  test_support::TestFolder dir({}, true);
  salt_test::salt_list();
  auto& sets = cs_soil_plant_module::soil_plant_cs_sets;
  sets.allocate(1, 3);
  sets(1).salt_set = "saline";
  // A nonzero `line` marks a set as given by a line of the file. Set 2 leaves it unset, which is
  // why its unknown name "nosuch" does not stop the run.
  sets(1).line = 3;
  sets(2).salt_set = "nosuch";  // no line of "soil_plant.ini_cs" gave it
  sets(3).line = 5;             // a line with a blank salt set
  dir.put("salt_hru.ini", "salt_hru.ini\nh1\nh2\nh3\nh4\n"
                          "fresh\n1 2 3 4 5 6 7 8 0.1 0.2 0.3 0.4 0.5\n0 0 0 0 0 0 0 0 0 0 0 0 0\n"
                          "saline\n10 20 30 40 50 60 70 80 1 2 3 4 5\n9 9 9 9 9 9 9 9 9 9 9 9 9\n");
  salt_hru_ini_read();
  // A line naming no salt set gives none (0); a set that no line gave keeps set 1.
  EXPECT_EQ(sets(1).salt_ini, 2);
  EXPECT_EQ(sets(2).salt_ini, 1);
  EXPECT_EQ(sets(3).salt_ini, 0);
  // Without the file a line naming none still gives none, and the set no line gave keeps set 1.
  sets(1).line = 0;
  // Set 1 names "saline", and a line naming a salt set stops the run when the file is missing. Its
  // `line` is cleared first so that this read can return.
  std::remove("salt_hru.ini");
  // The salt sets are globals that outlive a read. Emptying both table and count makes the second
  // call start as a run without the file would.
  salt_soil_init_db = {};
  salt_soil_init_count = 0;
  salt_hru_ini_read();
  EXPECT_EQ(sets(2).salt_ini, 1);
  EXPECT_EQ(sets(3).salt_ini, 0);
}

// A salt set named on a line of "soil_plant.ini_cs" that "salt_hru.ini" lacks, or named while
// the file is missing or empty, stops naming that line: its HRUs would start without salt. A set
// named "null" or left blank names nothing.
TEST(SaltInputs, SoilPlantLineNamingASaltSetTheFileLacksStops) {
  // Two lines of "soil_plant.ini_cs" (lines 3 and 4): sp1 names "null", sp2 names `second`.
  auto two_sets = [](const char* second) {
    // The tables are global, so each call puts them back to a known state; otherwise sets read for
    // an earlier case could satisfy the lookup.
    salt_test::salt_list();
    salt_soil_init_db = {};
    salt_soil_init_count = 0;
    auto& sets = cs_soil_plant_module::soil_plant_cs_sets;
    sets.allocate(1, 2);
    sets(1).name = "sp1";
    sets(1).salt_set = "null";
    sets(1).line = 3;
    sets(2).name = "sp2";
    sets(2).salt_set = second;
    sets(2).line = 4;
  };
  // A well-formed file whose only record is "fresh": the lookup of "saline" then fails on the
  // name, not because the table is empty.
  const std::string fresh = "salt_hru.ini\nh1\nh2\nh3\nh4\nfresh\n1 2 3 4 5 6 7 8 0.1 0.2 0.3 0.4 0.5\n"
                            "0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  // `state` is the end of the expected message, so each way of failing must be told apart in the
  // text and not only by the status.
  const struct {
    const char* file;  // nullptr: no file
    const char* state;
  } cases[] = {{nullptr, "is missing"}, {"", "holds no records"}, {fresh.c_str(), "does not hold it"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    test_support::TestFolder dir({}, true);
    two_sets("saline");
    if (c.file != nullptr) dir.put("salt_hru.ini", c.file);
    // Capture starts before the call and ends before the checks, so that `out` holds what the
    // stopping run printed.
    testing::internal::CaptureStdout();
    EXPECT_EQ(stop_status([] { salt_hru_ini_read(); }), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("soil_plant.ini_cs line 4: set sp2 names salt set \"saline\", but the salt set database "
                       "\"salt_hru.ini\" " +
                       std::string(c.state)),
              std::string::npos)
        << out;
  }
  test_support::TestFolder dir({}, true);
  // Here sp1 names "null" and sp2 is blank, with no file in the folder. Neither needs a salt set,
  // so the read returns and both links are 0.
  two_sets("");
  salt_hru_ini_read();
  EXPECT_EQ(cs_soil_plant_module::soil_plant_cs_sets(1).salt_ini, 0);
  EXPECT_EQ(cs_soil_plant_module::soil_plant_cs_sets(2).salt_ini, 0);
}

// The folder holds no salt file, so the stop with seven ions does not hang on a file's contents.
// With eight, a status of -1 stands for a call that returned without stopping.
TEST(SaltInputs, TheChemistryNeedsExactlyEightIons) {
  test_support::TestFolder dir({}, true);
  salt_test::salt_list(7);
  EXPECT_EQ(stop_status([] { salt_hru_ini_read(); }), 1);
  salt_test::salt_list(8);
  EXPECT_EQ(stop_status([] { salt_list_check(); }), -1);
}

TEST(SaltInputs, WaterAquiferAndIrrigationSets) {
  test_support::TestFolder dir({}, true);
  salt_test::salt_list();
  // The aquifer file has four heading lines, the other two have two. An aquifer line carries a
  // name, eight ions and five minerals; irrigation and channel lines end after the ions.
  dir.put("salt_aqu.ini", "t\nh\nh\nh\naq1 1 2 3 4 5 6 7 8 0.5 0.4 0.3 0.2 0.1\n");
  dir.put("salt_irrigation", "t\nh\nirr1 1 1 1 1 1 1 1 1\nirr2 2 2 2 2 2 2 2 9\n");
  dir.put("salt_channel.ini", "t\nh\ncha1 3 3 3 3 3 3 3 3\n");
  salt_aqu_ini_read();
  salt_irr_read();
  salt_channel_ini_read();
  namespace wi = water_body_ini_module;
  ASSERT_EQ(database_counts_module::database_counts.salt_aqu_init_count, 1);
  EXPECT_FLOAT_EQ(wi::salt_aqu_init_db(1).conc(8), 8.f);
  // `minerals` counts from 0 while `conc` counts from 1, so index 4 is the fifth mineral, the last
  // value of the line.
  EXPECT_FLOAT_EQ(wi::salt_aqu_init_db(1).minerals[4], 0.1f);
  ASSERT_EQ(salt_irrigation_count, 2);
  EXPECT_FLOAT_EQ(salt_irrigation_db(2).conc(8), 9.f);
  EXPECT_EQ(salt_channel_init_count, 1);
}

// A value that does not read, or a line that ends before its record's last value, would start
// the record's salt from 0 in its place: the run stops naming the file, the line and the field
// (the first value missing of a short line).
TEST(SaltInputs, UnreadableValueStopsNamingTheField) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    const char* message;
  };
  // Fields count from 1 within the line, name included. On an aquifer line the third mineral is
  // field 1 + 8 + 3 = 12; in "salt_hru.ini" the name has its own line, so field 3 is ion 3.
  // Likewise "irr1 1 2 3" holds 4 of 9 values, and value 5 is ion 4.
  const Case cases[] = {
      {"soil set", "salt_hru.ini",
       "salt_hru.ini\nh1\nh2\nh3\nh4\nfresh\n1 2 x7q 4 5 6 7 8 0.1 0.2 0.3 0.4 0.5\n0 0 0 0 0 0 0 0 0 0 0 0 0\n",
       "salt_hru.ini line 7: unreadable value (cannot read \"x7q\" as a real number (field 3))"},
      {"second set", "salt_hru.ini",
       "salt_hru.ini\nh1\nh2\nh3\nh4\nfresh\n1 2 3 4 5 6 7 8 0.1 0.2 0.3 0.4 0.5\n0 0 0 0 0 0 0 0 0 0 0 0 x7q\n",
       "salt_hru.ini line 8: unreadable value (cannot read \"x7q\" as a real number (field 13))"},
      {"irrigation concentration", "salt_irrigation", "t\nh\nirr1 1 1 1 1 x7q 1 1 1\n",
       "salt_irrigation line 3: unreadable value (cannot read \"x7q\" as a real number (field 6))"},
      {"channel concentration", "salt_channel.ini", "t\nh\ncha1 3 3 3 3 3 3 3 x7q\n",
       "salt_channel.ini line 3: unreadable value (cannot read \"x7q\" as a real number (field 9))"},
      {"aquifer mineral", "salt_aqu.ini", "t\nh\nh\nh\naq1 1 2 3 4 5 6 7 8 0.5 0.4 x7q 0.2 0.1\n",
       "salt_aqu.ini line 5: unreadable value (cannot read \"x7q\" as a real number (field 12))"},
      {"short irrigation line", "salt_irrigation", "t\nh\nirr1 1 2 3\n",
       "salt_irrigation line 3: the salt set irr1 holds 4 of its 9 values; ion 4 (value 5) is missing"},
      {"second set short of its last mineral", "salt_hru.ini",
       "salt_hru.ini\nh1\nh2\nh3\nh4\nfresh\n1 2 3 4 5 6 7 8 0.1 0.2 0.3 0.4 0.5\n0 0 0 0 0 0 0 0 0 0 0 0\n",
       "salt_hru.ini line 8: the second set of fresh holds 12 of its 13 values; nacl (value 13) is missing"},
      {"aquifer set short of its minerals", "salt_aqu.ini", "t\nh\nh\nh\naq1 1 2 3 4 5 6 7 8\n",
       "salt_aqu.ini line 5: the salt set aq1 holds 9 of its 14 values; caco3 (value 10) is missing"},
  };
  for (const auto& c : cases) {
    test_support::TestFolder dir({}, true);
    salt_test::salt_list();
    dir.put(c.file, c.text);
    testing::internal::CaptureStdout();
    // All four readers run for every case. Only the case's own file exists, and the readers of
    // absent files return quietly, so the stop comes from the file under test.
    const int status = stop_status([] {
      salt_hru_ini_read();
      salt_irr_read();
      salt_channel_ini_read();
      salt_aqu_ini_read();
    });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1) << c.what;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
  }
}

TEST(SaltInputs, FertilizerLinesAlwaysCarryEightFractions) {
  test_support::TestFolder dir({}, true);
  salt_test::salt_list();
  // The reader expects as many lines as this count, so it must be set before the call. Raised to 3
  // below, the same two-line file is too short.
  database_counts_module::database_counts.fertilizer_count = 2;
  dir.put("salt_fertilizer.frt", "t\nh\nurea 0 0 0 0 0 0 0 0\ngypsum 0.5 0.2 0 0 0 0 0 0.01\n");
  salt_fert_read();
  EXPECT_EQ(salt_fert_on, 1);
  EXPECT_FLOAT_EQ(salt_fert_db(2).frac[0], 0.5f);
  EXPECT_FLOAT_EQ(salt_fert_db(2).frac[7], 0.01f);
  // One line per fertilizer of the database: a missing line stops the run.
  database_counts_module::database_counts.fertilizer_count = 3;
  EXPECT_EQ(stop_status([] { salt_fert_read(); }), 1);
}

TEST(SaltInputs, PlantSwitchesUptakeRatesAndUrbanConcentrations) {
  test_support::TestFolder dir({}, true);
  salt_test::salt_list();
  auto& dc = database_counts_module::database_counts;
  dc.plant_db_count = 2;
  dc.urban_count = 3;
  db_module::urban_db.allocate(0, 3);
  // Types 1 and 3 share a name on purpose: one line of "salt_urban" must fill both rows, while
  // "utrn", which has no line, stays at 0.
  db_module::urban_db(1).name = "urml";
  db_module::urban_db(2).name = "utrn";
  db_module::urban_db(3).name = "urml";
  // The switches are found by their position: after two heading lines come the factor 2.5, a
  // skipped line, then 1, 1 and 0. Four skipped lines and a heading follow before the plants,
  // whose second number is the slope.
  dir.put("salt_plants", "t\nh\n2.5\nx\n1\n1\n0\nx\nx\nx\nx\nh\ncorn 1.7 12\nwheat 6.0 7.1\n");
  dir.put("salt_uptake", "t\nh\nh\ncorn 1 2 3 4 5 6 7 8\nwheat 8 7 6 5 4 3 2 1\n");
  dir.put("salt_urban", "t\nh\nurml 1 1 1 1 1 1 1 4\n");
  salt_plants_read();
  read_salt_uptake();
  read_salt_urban();
  EXPECT_FLOAT_EQ(salt_ec_factor, 2.5f);
  EXPECT_EQ(salt_stress_on, 1);
  EXPECT_EQ(salt_threshold_shift, 1);
  EXPECT_EQ(salt_stress_combine, 0);
  EXPECT_FLOAT_EQ(salt_slope(2), 7.1f);
  EXPECT_EQ(salt_uptake_on, 1);
  // Plant comes first, ion second. Wheat's rates run downwards so that swapped indices would show:
  // (2, 1) is 8, whereas (1, 2) is corn's 2.
  EXPECT_FLOAT_EQ(salt_uptake_rate(2, 1), 8.f);
  EXPECT_FLOAT_EQ(salt_urban_conc(1, 8), 4.f);  // both urban types of that name
  EXPECT_FLOAT_EQ(salt_urban_conc(3, 8), 4.f);
  EXPECT_FLOAT_EQ(salt_urban_conc(2, 8), 0.f);
  // A line whose urban type "urban.urb" lacks would be dropped without a word: it stops.
  dir.put("salt_urban", "t\nh\nurml 1 1 1 1 1 1 1 4\nurlm 1 1 1 1 1 1 1 4\n");
  test_support::expect_stop_with(test_support::run_capturing_stop(read_salt_urban),
                                 "salt_urban line 4: the line names urban land type \"urlm\", but the urban land type "
                                 "database \"urban.urb\" does not hold it");
}

// An absent file is an ordinary state as long as nothing refers to its records. The deposition
// switch is the text "n" or "y", the others are 0 or 1.
TEST(SaltInputs, MissingFilesLeaveTablesEmptyAndSwitchesOff) {
  test_support::TestFolder dir({}, true);
  salt_test::salt_list();
  salt_hru_ini_read();
  salt_plants_read();
  read_salt_uptake();
  salt_fert_read();
  salt_atmo_cli_read();
  EXPECT_EQ(salt_soil_init_count, 0);
  EXPECT_EQ(salt_stress_on, 0);
  EXPECT_EQ(salt_uptake_on, 0);
  EXPECT_EQ(salt_fert_on, 0);
  EXPECT_EQ(atmo_dep_module::salt_dep_on, "n");
}

TEST(SaltInputs, DepositionFileFollowsTheStationLayout) {
  test_support::TestFolder dir({}, true);
  salt_test::salt_list();
  auto& c = climate_module::atmodep_cntrl;
  // The station count and the number of values per line come from these controls, not from the
  // salt file, so they are set before the read.
  c.num_sta = 1;
  c.time_code = "mo";
  c.num = 2;
  std::string text = "t\nh\nh\nh\nh\nh\nsta1\n";
  // Eight wet lines come first, one per ion, then eight dry lines. Ion i holds i and i + 1, so ion
  // 3 reads "3 4" and its second month is 4, a value that shows a slip in ion or month.
  for (int i = 1; i <= 8; ++i) text += "ion " + std::to_string(i) + " " + std::to_string(i + 1) + "\n";
  for (int i = 1; i <= 8; ++i) text += "ion 0.5 0.25\n";
  dir.put("salt_atmo.cli", text);
  salt_atmo_cli_read();
  EXPECT_EQ(atmo_dep_module::salt_dep_on, "y");
  const auto& d = atmo_dep_module::salt_atmo_dep(1)(3);
  EXPECT_FLOAT_EQ(d.wet_mo(2), 4.f);
  EXPECT_FLOAT_EQ(d.dry_mo(2), 0.25f);
  // A file cut short within a station stops the run.
  dir.put("salt_atmo.cli", "t\nh\nh\nh\nh\nh\nsta1\nion 1 2\n");
  // The station needs sixteen ion lines, eight wet and eight dry, and the file ends after the
  // first.
  EXPECT_EQ(stop_status([] { salt_atmo_cli_read(); }), 1);
}
