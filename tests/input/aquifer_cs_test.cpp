#include <gtest/gtest.h>

#include <string>

#include "constituents/constituent_mass_module.h"
#include "constituents/water_body_ini_module.h"
#include "control/object_counts_module.h"
#include "input/aquifer_read.h"
#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/path_water_db.h"
#include "objects/objects_module.h"
#include "support/object_tables.h"
#include "water_bodies/aquifer_module.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;
namespace wi = water_body_ini_module;
namespace aq = aquifer_module;

// Three aquifers (objects 1 to 3) of 10 ha with 100 mm stored over a bottom 10 m deep: the
// first names the sets "aqu_cs1" (the second record of the file), the second none ("null"), the
// third "aqu_cs3" with a specific yield of 1.
class AquiferCs : public input_test::ProjectDir {
 protected:
  void SetUp() override {
    ProjectDir::SetUp();
    test_support::set_object_tables({.aqu = 3});
    aq::aqu_prm.allocate(1, 3);
    aq::aqu_d.allocate(1, 3);
    aq::cs_aqu.allocate(1, 3);
    const char* init[] = {"aqu_cs1", "null", "aqu_cs3"};
    for (int i = 1; i <= 3; ++i) {
      objects_module::spatial_object(i).area_ha = 10.f;
      aq::aqu_prm(i).cs_init = init[i - 1];
      aq::aqu_prm(i).dep_bot = 10.f;
      aq::aqu_prm(i).sp_yld = i == 3 ? 1.f : 0.2f;
      aq::aqu_d(i).stor = 100.f;
    }
    auto& cat = constituent_mass_module::constituent_catalog;
    cat.pest_list.num = 1;
    cat.path_list.num = 1;
    cat.salt_list.num = 2;
    cat.cs_list.num = 1;
    cat.total = 5;
    wi::pest_water_names.allocate(1, 1);
    wi::pest_water_names(1) = "pw1";
    wi::pest_water_ini.allocate(1, 1);
    wi::pest_water_ini(1).water.allocate(1, 1, 2.f);
    database_counts.pest_water_ini_count = 1;
    db::path_water_names.allocate(1, 1);
    db::path_water_names(1) = "pathw1";
    db::path_water_sets.allocate(1, 1);
    db::path_water_sets(1).water.allocate(1, 1, 7.f);
    database_counts.path_water_count = 1;
    wi::salt_aqu_init_db.allocate(1, 1);
    wi::salt_aqu_init_db(1).name = "salt1";
    wi::salt_aqu_init_db(1).conc.allocate(1, 2);
    wi::salt_aqu_init_db(1).conc(1) = 5.f;
    wi::salt_aqu_init_db(1).conc(2) = 10.f;
    for (int k = 0; k < 5; ++k) wi::salt_aqu_init_db(1).minerals[k] = static_cast<float>(k + 1);
    database_counts.salt_aqu_init_count = 1;
    wi::cs_aqu_ini_sets.allocate(1, 1);
    wi::cs_aqu_ini_sets(1).name = "cs1";
    wi::cs_aqu_ini_sets(1).conc.allocate(1, 2);
    wi::cs_aqu_ini_sets(1).conc(1) = 3.f;
    wi::cs_aqu_ini_sets(1).conc(2) = 4.f;
    database_counts.cs_aqu_ini_count = 1;
  }
};

TEST_F(AquiferCs, InitialAmountsFromTheNamedSets) {
  copy_fixture("initial.aqu_cs");
  read_initial_aqu_cs();
  EXPECT_EQ(database_counts.aqu_cs_init_count, 3);
  const auto& a = aq::cs_aqu(1);
  // Water 100 mm over 10 ha: 10000 m^3; aquifer material 0.8 x 2e7 x 10 x 10 = 1.6e9 kg.
  EXPECT_FLOAT_EQ(a.pest(1), 400.f);  // 2 x 20 x 10 m
  EXPECT_FLOAT_EQ(a.path(1), 7.f);
  EXPECT_FLOAT_EQ(a.salt_conc(2), 10.f);
  EXPECT_FLOAT_EQ(a.salt(1), 50.f);
  EXPECT_FLOAT_EQ(a.salt(2), 100.f);
  EXPECT_FLOAT_EQ(a.salt_min(5), 5.f);
  EXPECT_FLOAT_EQ(a.cs_conc(1), 3.f);
  EXPECT_FLOAT_EQ(a.cs(1), 30.f);
  EXPECT_FLOAT_EQ(a.cs_sorb_conc(1), 4.f);
  EXPECT_FLOAT_EQ(a.cs_sorb(1), 640.f);  // 4 x 1.6e9 / 1e6 / 10 ha
  // "null" names no record: nothing from the file.
  EXPECT_FALSE(aq::cs_aqu(2).pest.allocated());
  EXPECT_FALSE(aq::cs_aqu(2).salt.allocated());
  // A specific yield of 1 leaves no aquifer material to sorb on.
  EXPECT_FLOAT_EQ(aq::cs_aqu(3).cs_sorb(1), 0.f);
  EXPECT_FLOAT_EQ(aq::cs_aqu(3).cs(1), 30.f);
}

TEST_F(AquiferCs, AquiferWithoutAreaHoldsNoSorbedMass) {
  copy_fixture("initial.aqu_cs");
  objects_module::spatial_object(1).area_ha = 0.f;
  read_initial_aqu_cs();
  EXPECT_FLOAT_EQ(aq::cs_aqu(1).cs_sorb(1), 0.f);
  EXPECT_FLOAT_EQ(aq::cs_aqu(1).cs(1), 0.f);
}

// A set that its set file lacks, or a record that "initial.aqu_cs" lacks, stops at the line that
// names it: the aquifer would start without that group of constituents.
TEST_F(AquiferCs, SetsAndRecordsThatNameNothingStop) {
  const std::string head = "initial.aqu_cs\nname pest path hmet salt cs\naqu_cs1 pw1 pathw1 null salt1 cs1\n";
  const struct {
    const char* record;
    const char* message;
  } cases[] = {
      {"aqu_cs3 pw2 pathw1 null salt1 cs1", "pesticide water set \"pw2\", but the pesticide water set database "
                                              "\"pest_water.ini\" does not hold it"},
      {"aqu_cs3 pw1 pathw2 null salt1 cs1", "pathogen water set \"pathw2\", but the pathogen water set database "
                                              "\"path_water.ini\" does not hold it"},
      {"aqu_cs3 pw1 pathw1 null salt2 cs1", "aquifer salt set \"salt2\", but the aquifer salt set database "
                                              "\"salt_aqu.ini\" does not hold it"},
      {"aqu_cs3 pw1 pathw1 null salt1 cs2", "aquifer constituent water set \"cs2\", but the aquifer constituent "
                                              "water set database \"cs_aqu.ini\" does not hold it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    put("initial.aqu_cs", head + c.record + "\n");
    input_test::reader_returns_or_stops_with(
        [] { read_initial_aqu_cs(); },
        std::string("initial.aqu_cs line 4: aquifer constituent set aqu_cs3 names ") + c.message);
  }
  // Aquifer 2 on record 2 of "aquifer.aqu" (its line 4), which names a set the file lacks.
  put("aquifer.aqu",
      "aquifer.aqu\nid name init gw_flo dep_bot dep_wt no3_n sol_p carbon flo_dist bf_max alpha_bf revap rchg_dp "
      "spec_yld hl_no3n flo_min revap_min\n"
      "1 aqu_a aqu_cs1 0 10 3 0 0 0.5 50 1 0.05 0.02 0.05 0.05 30 3 5\n"
      "2 aqu_b aqu_cs2 0 10 3 0 0 0.5 50 1 0.05 0.02 0.05 0.05 30 3 5\n");
  read_aquifer_aqu();
  objects_module::spatial_object(2).props = 2;
  aq::aqu_prm(2).name = "aqu_b";
  aq::aqu_prm(2).cs_init = "aqu_cs2";
  put("initial.aqu_cs", head);
  input_test::reader_returns_or_stops_with(
      [] { read_initial_aqu_cs(); },
      "aquifer.aqu line 4: aquifer record aqu_b names aquifer constituent set \"aqu_cs2\", but the aquifer "
      "constituent set database \"initial.aqu_cs\" does not hold it");
}

TEST_F(AquiferCs, WithoutTheFileNothingIsSet) {
  read_initial_aqu_cs();
  EXPECT_EQ(database_counts.aqu_cs_init_count, 0);
  EXPECT_FALSE(aq::cs_aqu(1).pest.allocated());
}

}  // namespace
