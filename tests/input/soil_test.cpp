#include <gtest/gtest.h>

#include <string>

#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/soil_db.h"
#include "input/soil_read.h"
#include "platform/stop.h"
#include "support/test_folder.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

class Soils : public input_test::ProjectDir {};

void expect_default_layer(const db::SOIL_DB_LAYER& l) {
  EXPECT_FLOAT_EQ(l.z, 1500.f);
  EXPECT_FLOAT_EQ(l.bd, 1.3f);
  EXPECT_FLOAT_EQ(l.awc, 0.2f);
  EXPECT_FLOAT_EQ(l.k, 10.f);
  EXPECT_FLOAT_EQ(l.cbn, 2.f);
  EXPECT_FLOAT_EQ(l.clay, 10.f);
  EXPECT_FLOAT_EQ(l.silt, 60.f);
  EXPECT_FLOAT_EQ(l.sand, 30.f);
  EXPECT_FLOAT_EQ(l.rock, 0.f);
  EXPECT_FLOAT_EQ(l.alb, 0.1f);
  EXPECT_FLOAT_EQ(l.usle_k, 0.2f);
  EXPECT_FLOAT_EQ(l.ec + l.cal + l.ph, 0.f);
}

TEST_F(Soils, ProfilesAndLayersFieldByField) {
  copy_fixture("soils.sol");
  soils_sol_read();
  ASSERT_EQ(database_counts.soil_count, 2);
  const auto& s = db::soildb(1);
  EXPECT_EQ(s.name, "loam_2ly");
  EXPECT_EQ(s.nly, 2);
  EXPECT_EQ(s.hydgrp, "B");
  EXPECT_FLOAT_EQ(s.zmx, 1200.f);
  EXPECT_FLOAT_EQ(s.anion_excl, 0.4f);
  EXPECT_FLOAT_EQ(s.crk, 0.02f);
  EXPECT_EQ(s.texture, "loam");
  ASSERT_EQ(s.ly.ubound(), 2);
  const auto& l2 = s.ly(2);
  EXPECT_FLOAT_EQ(l2.z, 1200.f);
  EXPECT_FLOAT_EQ(l2.bd, 1.55f);
  EXPECT_FLOAT_EQ(l2.awc, 0.14f);
  EXPECT_FLOAT_EQ(l2.k, 8.f);
  EXPECT_FLOAT_EQ(l2.cbn, 0.5f);
  EXPECT_FLOAT_EQ(l2.clay, 30.f);
  EXPECT_FLOAT_EQ(l2.silt, 30.f);
  EXPECT_FLOAT_EQ(l2.sand, 40.f);
  EXPECT_FLOAT_EQ(l2.rock, 5.f);
  EXPECT_FLOAT_EQ(l2.alb, 0.1f);
  EXPECT_FLOAT_EQ(l2.usle_k, 0.25f);
  EXPECT_FLOAT_EQ(l2.ec, 0.2f);
  EXPECT_FLOAT_EQ(l2.cal, 2.f);
  EXPECT_FLOAT_EQ(l2.ph, 7.1f);
  EXPECT_EQ(db::soildb(2).name, "sand_1ly");
  EXPECT_FLOAT_EQ(db::soildb(2).ly(1).sand, 90.f);
  EXPECT_EQ(diagnostic_lines(), 0);
}

TEST_F(Soils, MissingFileGivesTheDefaultSoilWithOneLayer) {
  soils_sol_read();
  EXPECT_EQ(database_counts.soil_count, 0);
  ASSERT_EQ(db::soildb.ubound(), 0);
  const auto& s = db::soildb(0);
  EXPECT_EQ(s.hydgrp, "A");
  EXPECT_FLOAT_EQ(s.zmx, 1500.f);
  EXPECT_FLOAT_EQ(s.anion_excl, 0.5f);
  EXPECT_FLOAT_EQ(s.crk, 0.01f);
  ASSERT_EQ(s.ly.ubound(), 1);
  expect_default_layer(s.ly(1));
}

TEST_F(Soils, FileEndingInTheLayersKeepsLayerDefaultsAndWarns) {
  put("soils.sol",
      "title\nheader\n"
      "s1 3 C 900 0.5 0.01 clay\n"
      "100 1.2 0.1 1 1 50 30 20 0 0.1 0.3 0 0 7\n"
      "400 1.3 0.1 1 1 50 30 20 0 0.1 0.3 0 0 7\n");
  soils_sol_read();
  ASSERT_EQ(database_counts.soil_count, 1);
  const auto& s = db::soildb(1);
  ASSERT_EQ(s.ly.ubound(), 3);
  EXPECT_FLOAT_EQ(s.ly(2).z, 400.f);
  expect_default_layer(s.ly(3));
  EXPECT_EQ(diagnostic_lines(), 1) << diagnostics();
}

// Names are kept as the file gives them up to the 40 characters of an HRU's soil name: a name
// of 30 characters matches the same 30 characters in "hru-data.hru".
TEST_F(Soils, NameIsKeptUpToFortyCharacters) {
  put("soils.sol",
      "title\nheader\n"
      "abcdefghijklmnopqrstuvwxyz1234 1 D 500 0.5 0.01 silt\n"
      "500 1.2 0.1 1 1 50 30 20 0 0.1 0.3 0 0 7\n"
      "abcdefghijklmnopqrstuvwxyz12345678901234567 1 D 500 0.5 0.01 silt\n"
      "500 1.2 0.1 1 1 50 30 20 0 0.1 0.3 0 0 7\n");
  soils_sol_read();
  EXPECT_EQ(db::soildb(1).name, "abcdefghijklmnopqrstuvwxyz1234");
  EXPECT_EQ(db::soildb(2).name, "abcdefghijklmnopqrstuvwxyz12345678901234");
}

// A soil line that stops after the layer count takes its other fields from the next line, so
// the layers shift by one line.
// A soil line of its name and layer count only takes the rest of its values from the first layer
// line, whose depth then stands for the hydrologic group: that group is none of A to D, and the
// run stops naming the line that gave it.
TEST_F(Soils, ShortSoilLineStopsAtItsOwnLine) {
  put("soils.sol",
      "title\nheader\n"
      "s1 2\n"
      "100 1.2 0.1 1 1 50 30 20 0 0.1 0.3 0 0 7\n"
      "400 1.3 0.1 1 1 50 30 20 0 0.1 0.3 0 0 7\n");
  input_test::reader_returns_or_stops_with(
      [] { soils_sol_read(); },
      "soils.sol line 3: the line holds 2 values of its record; value 3 is missing");
}

TEST_F(Soils, SoilWithoutLayersOrUnreadableCountStops) {
  for (const char* line : {"s1 0 A 500 0.5 0.01 silt\n", "s1 two A 500 0.5 0.01 silt\n"}) {
    SCOPED_TRACE(line);
    put("soils.sol", std::string("title\nheader\n") + line);
    EXPECT_THROW(soils_sol_read(), plat::StopRun);
  }
}

// A layer's thickness is its depth less the depth of the layer above: depths that do not
// increase downwards (or a first layer at 0) stop the read naming the file, line and layer.
TEST_F(Soils, LayerDepthsThatDoNotIncreaseStop) {
  struct Case {
    const char* first;
    const char* second;
    const char* message;  // empty: accepted
  };
  const char* const rest = " 1.2 0.1 1 1 50 30 20 0 0.1 0.3 0 0 7\n";
  for (const Case c : {Case{"100", "400", ""}, Case{"0.5", "1", ""},
                       Case{"400", "400", "soils.sol line 5: layer 2 of soil s1 ends at depth 400.000000 mm"},
                       Case{"400", "100", "soils.sol line 5: layer 2 of soil s1 ends at depth 100.000000 mm"},
                       Case{"0", "100", "soils.sol line 4: layer 1 of soil s1 ends at depth 0.000000 mm"},
                       Case{"-50", "100", "soils.sol line 4: layer 1 of soil s1 ends at depth -50.000000 mm"}}) {
    SCOPED_TRACE(std::string(c.first) + " " + c.second);
    put("soils.sol", std::string("title\nheader\ns1 2 C 900 0.5 0.01 clay\n") + c.first + rest + c.second + rest);
    if (input_test::reader_returns_or_stops_with([] { soils_sol_read(); }, c.message)) {
      EXPECT_EQ(database_counts.soil_count, 1);
    }
  }
}

// Blank lines between the lines of a soil are passed over in both passes, so that the soils
// after them are counted and read from their own lines.
TEST_F(Soils, BlankLinesAmongLayersArePassedOver) {
  put("soils.sol",
      "title\nheader\n"
      "s1 2 C 900 0.5 0.01 clay\n"
      "100 1.2 0.1 1 1 50 30 20 0 0.1 0.3 0 0 7\n"
      "\n"
      "400 1.3 0.1 1 1 50 30 20 0 0.1 0.3 0 0 7\n"
      "\n"
      "s2 1 D 500 0.5 0.01 silt\n"
      "   \n"
      "500 1.4 0.1 1 1 50 30 20 0 0.1 0.3 0 0 7\n");
  soils_sol_read();
  ASSERT_EQ(database_counts.soil_count, 2);
  ASSERT_EQ(db::soildb(1).ly.ubound(), 2);
  EXPECT_FLOAT_EQ(db::soildb(1).ly(2).z, 400.f);
  EXPECT_EQ(db::soildb(2).name, "s2");
  ASSERT_EQ(db::soildb(2).ly.ubound(), 1);
  EXPECT_FLOAT_EQ(db::soildb(2).ly(1).bd, 1.4f);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

TEST_F(Soils, LiteTexturesAreTwelveRecords) {
  copy_fixture("soils_lte.sol");
  soils_lte_read();
  ASSERT_EQ(db::soil_lte.lbound(), 1);
  ASSERT_EQ(db::soil_lte.ubound(), 12);
  EXPECT_EQ(db::soil_lte(1).texture, "sand");
  EXPECT_FLOAT_EQ(db::soil_lte(4).awc, 0.14f);
  EXPECT_FLOAT_EQ(db::soil_lte(4).por, 0.46f);
  EXPECT_FLOAT_EQ(db::soil_lte(4).scon, 15.f);
  EXPECT_EQ(db::soil_lte(12).texture, "clay");  // the thirteenth line is not read

  put("soils_lte.sol", "title\nheader\nsand 0.05 0.4 200\n");
  soils_lte_read();
  ASSERT_EQ(db::soil_lte.ubound(), 12);
  EXPECT_TRUE(db::soil_lte(2).texture.blank());
  EXPECT_EQ(db::soil_lte(2).awc, 0.f);
}

TEST_F(Soils, SoilPlantSetsFromOneWithoutDefaultSet) {
  copy_fixture("soil_plant.ini");
  soil_plant_ini_read();
  ASSERT_EQ(database_counts.soil_plant_ini_count, 2);
  EXPECT_EQ(db::sol_plt_ini.lbound(), 1);
  const auto& a = db::sol_plt_ini(1);
  EXPECT_EQ(a.name, "soilplant1");
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_EQ(a.nutc, "fresh_soil");
  EXPECT_EQ(a.pestc, "pest_low");
  EXPECT_EQ(a.pathc, "null");
  EXPECT_EQ(a.saltc, "salt_a");
  EXPECT_EQ(a.nut, 0);
  EXPECT_EQ(a.pest + a.path + a.hmet + a.salt + a.cs, 5);

  put("soil_plant.ini", "title only\n");
  soil_plant_ini_read();
  EXPECT_EQ(database_counts.soil_plant_ini_count, 0);
  EXPECT_TRUE(db::sol_plt_ini.empty());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.ini"));
}

TEST_F(Soils, SoilPlantShortLinesAndLongNames) {
  put("soil_plant.ini",
      "title\nheader\n"
      "set_a 0.5 nut_a pest_a path_a hmet_a salt_a\n"
      "set_b_with_a_name_of_45_characters_abcdefghij 1.0 n p h m s\n");
  soil_plant_ini_read();
  ASSERT_EQ(database_counts.soil_plant_ini_count, 2);
  const auto& a = db::sol_plt_ini(1);
  EXPECT_EQ(a.name, "set_a");
  EXPECT_EQ(a.nutc, "nut_a");
  EXPECT_EQ(a.saltc, "salt_a");
  EXPECT_EQ(db::sol_plt_ini(2).name, "set_b_with_a_name_of_45_characters_abcde");
  EXPECT_EQ(db::sol_plt_ini(2).saltc, "s");
  // A set short of its names stops at its own line: the next line is not its names.
  put("soil_plant.ini", "title\nheader\nset_a 0.5\nnut_a pest_a path_a hmet_a salt_a\n");
  input_test::reader_returns_or_stops_with(
      [] { soil_plant_ini_read(); }, "soil_plant.ini line 3: the line holds 2 values of its record; value 3 is missing");
}

TEST_F(Soils, MissingSoilPlantFileIsNeverCreated) {
  input_file_module::input_file_names.initial.soil_plant_ini = "other.ini";
  soil_plant_ini_read();
  EXPECT_EQ(database_counts.soil_plant_ini_count, 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "other.ini"));
}

TEST_F(Soils, SoilPlantSetsLinkedByName) {
  copy_fixture("soil_plant.ini");
  soil_plant_ini_read();
  SOIL_PLANT_SET_LOOKUPS find;
  find.nut = [](std::string_view n) { return n == "fresh_soil" ? 3 : 0; };
  find.pest = [](std::string_view n) { return n == "pest_low" ? 2 : 0; };
  find.salt = [](std::string_view) { return 0; };
  soil_plant_ini_link(find);
  const auto& a = db::sol_plt_ini(1);
  EXPECT_EQ(a.nut, 3);
  EXPECT_EQ(a.pest, 2);
  EXPECT_EQ(a.salt, 1);  // "salt_a" matches nothing: default kept, reported
  EXPECT_EQ(a.path, 1);  // "null"
  const auto& b = db::sol_plt_ini(2);
  EXPECT_EQ(b.nut, 0);   // "rich_soil" matches nothing
  std::string d = diagnostics();
  EXPECT_EQ(diagnostic_lines(), 2) << d;
  EXPECT_NE(d.find("salt_a"), std::string::npos) << d;
  EXPECT_NE(d.find("rich_soil"), std::string::npos) << d;
}

}  // namespace

// Every value of a layer line is given: a line one value short, at the end of the file or before
// the next layer, and a line with more values than the layer (a decimal comma reads as two)
// stop naming the file, the line and the missing field.
TEST_F(Soils, ShortOrOverlongLayerLinesStop) {
  struct Case {
    const char* layers;
    const char* message;  // empty: accepted
  };
  const char* const full = "200.0 1.35 0.20 15.0 1.80 18.0 62.0 20.0 1.0 0.13 0.32 0.0 0.0 6.5\n";
  const char* const short_one = "200.0 1.35 0.20 15.0 1.80 18.0 62.0 20.0 1.0 0.13 0.32 0.0 0.0\n";
  const std::string deeper = std::string("700.0") + (full + 5);
  const Case cases[] = {
      {"", ""},
      {"short-first", "soils.sol line 4: the line of layer 1 of soil s1 holds 13 of its 14 values; ph (value 14) "
                      "is missing and would be taken from the next line"},
      {"short-last", "soils.sol line 5: the line of layer 2 of soil s1 holds 13 of its 14 values; ph (value 14) "
                     "is missing"},
      {"comma", "soils.sol line 4: the line of layer 1 of soil s1 holds more than its 14 values; a decimal comma "
                "reads as two values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.layers ? c.layers : "whole");
    std::string text = "title\nheader\ns1 2 C 1500 0.5 0.01 clay\n";
    const std::string kind = c.layers;
    if (kind == "short-first") {
      text += short_one + deeper;
    } else if (kind == "short-last") {
      text += full + std::string("700.0") + (short_one + 5);
    } else if (kind == "comma") {
      text += std::string("200,0 1,35") + (full + 10) + deeper;
    } else {
      text += full + deeper;
    }
    put("soils.sol", text);
    if (input_test::reader_returns_or_stops_with([] { soils_sol_read(); }, c.message)) {
      EXPECT_EQ(database_counts.soil_count, 1);
      EXPECT_FLOAT_EQ(db::soildb(1).ly(2).z, 700.f);
      EXPECT_FLOAT_EQ(db::soildb(1).ly(2).ph, 6.5f);
    }
  }
}
