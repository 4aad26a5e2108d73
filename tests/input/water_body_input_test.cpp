// Channel initial and nutrient sets, reservoir nutrient, salt, initial and release-condition
// inputs, "reservoir.res" and the HRU wetlands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_read.h"
#include "constituents/water_body_ini_module.h"
#include "control/input_file_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/channel_db.h"
#include "input/channel_read.h"
#include "input/database_counts_module.h"
#include "input/dtl_read.h"
#include "input/input_support.h"
#include "input/path_water_db.h"
#include "input/recall_module.h"
#include "input/res_nut_salt_read.h"
#include "input/reservoir_db.h"
#include "input/reservoir_read.h"
#include "input/wetland_db.h"
#include "input/wetland_read.h"
#include "objects/objects_module.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/reservoir_setup.h"
#include "water_bodies/vk_channel_module.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;
namespace rm = reservoir_module;

class WaterBodyInput : public input_test::ProjectDir {
 protected:
  // The names of the pesticide and pathogen water sets that "pest_water.ini" and
  // "path_water.ini" would give.
  // The fixture "initial.res" with ini_pond's pesticide and pathogen sets, which the water sets
  // lack, named "null".
  void initial_res_without_missing_sets() const {
    std::string text = test_support::read_file(dir_ / "initial.res");
    const std::string missing = "no_pest  no_path";
    text.replace(text.find(missing), missing.size(), "null  null");
    put("initial.res", text);
  }
  // The reservoir's sets that "reservoir.res" names, read in the set-up's order.
  static void read_reservoir_sets() {
    read_hydrology_res();
    read_sediment_res();
    res_nutrient_read();
    initial_res_read();
    release_records();
    read_res_rel_dtl();
    res_conds_dat_read();
  }
  // The weirs and the recall series that the fixture "res_rel.dtl" names.
  static void release_records() {
    read_weir_res();
    recall_module::recall.allocate(0, 1);
    recall_module::recall(1).name = "inflow1";
    database_counts.recall_entry_count = 1;
  }
  static void water_sets() {
    auto& pest = water_body_ini_module::pest_water_names;
    pest.allocate(1, 2);
    pest(1) = "pest_a";
    pest(2) = "pest_b";
    database_counts.pest_water_ini_count = 2;
    auto& path = db::path_water_names;
    path.allocate(1, 2);
    path(1) = "path_a";
    path(2) = "path_b";
    database_counts.path_water_count = 2;
  }
};

TEST_F(WaterBodyInput, ChannelInitialSetsWithTheirCrossReferences) {
  copy_fixture("initial.cha");
  initial_cha_read();
  ASSERT_EQ(database_counts.initial_cha_count, 2);
  const auto& s = db::ch_init(1);
  EXPECT_EQ(s.name, "ini_main");
  EXPECT_EQ(s.om_init, "om_low");
  EXPECT_EQ(s.pest_init, "pest_none");
  EXPECT_EQ(s.path_init, "path_low");
  EXPECT_EQ(s.hmet_init, "null");
  EXPECT_EQ(s.salt_init, "null");
  ASSERT_EQ(db::ini_xref.ubound(), 2);
  EXPECT_EQ(db::ini_xref(2).om_idx, 1);
  EXPECT_EQ(db::ini_xref(0).cs_idx, 1);
}

// A water set that a set file holding sets lacks would start the channel from set 1 of that file:
// the read stops at the initial set's line, naming the set and the file searched.
TEST_F(WaterBodyInput, ChannelInitialSetNamingAWaterSetTheFileLacksStops) {
  water_sets();
  put("initial.cha", "initial.cha: test\nname org_min pest path hmet salt\nini_a null pest_x null null null\n");
  put("channel-lte.cha", "channel-lte.cha: test\nid name init hyd sed nut\n1 c1 ini_a null null null\n");
  initial_cha_read();
  test_support::expect_stop_with(test_support::run_capturing_stop([] { channel_lte_read(); }),
                                 "initial.cha line 3: channel initial set ini_a names pesticide water set \"pest_x\", "
                                 "but the pesticide water set database \"pest_water.ini\" does not hold it");
}

// A channel's pathogen set is the one that the "initial.cha_cs" record at the position of its
// initial set names; the pathogen column of "initial.cha" itself is not what links it.
TEST_F(WaterBodyInput, ChannelPathogenSetsComeFromTheConstituentInitialRecords) {
  water_sets();
  put("initial.cha",
      "initial.cha: test\nname org_min pest path hmet salt\n"
      "ini_a null pest_b path_a null null\n"
      "ini_b null null path_b null null\n");
  put("initial.cha_cs", "initial.cha_cs: test\nname org_min path_set hmet_set salt_set cs_set\n"
                        "ini_a null path_b null null null\n");
  put("channel-lte.cha",
      "channel-lte.cha: test\nid name init hyd sed nut\n"
      "1 c1 ini_a null null null\n"
      "2 c2 ini_b null null null\n");
  initial_cha_read();
  initial_cha_cs_read();
  channel_lte_read();
  const auto& lte = vk_channel_module::vk_lte;
  ASSERT_EQ(lte.ubound(), 2);
  EXPECT_EQ(lte(1).init_idx, 1);
  EXPECT_EQ(lte(2).init_idx, 2);
  ASSERT_EQ(db::ini_xref.ubound(), 2);
  struct Case {
    int set;
    int pest_idx;
    int path_idx;
  };
  // ini_a: "initial.cha_cs" names path_b (set 2); ini_b has no "initial.cha_cs" record, so its
  // pathogen link stays at the first set whatever "initial.cha" names.
  for (const Case c : {Case{1, 2, 2}, Case{2, 1, 1}}) {
    SCOPED_TRACE("initial set " + std::to_string(c.set));
    EXPECT_EQ(db::ini_xref(c.set).pest_idx, c.pest_idx);
    EXPECT_EQ(db::ini_xref(c.set).path_idx, c.path_idx);
  }
}

TEST_F(WaterBodyInput, ChannelNutrientsTakeDefaultsAndRatesPerStep) {
  copy_fixture("nutrients.cha");
  time_module::sim_time.step = 24;
  read_nutrients_cha();
  ASSERT_EQ(database_counts.nutrients_cha_count, 2);
  const auto& c = db::ch_nut(1);
  EXPECT_EQ(c.name, "nut_main");
  EXPECT_FLOAT_EQ(c.rs1, 0.1f);       // 2.4 per day
  EXPECT_FLOAT_EQ(c.rs6, 2.4f);       // not a rate per step
  EXPECT_FLOAT_EQ(c.rk1, 0.2f);
  EXPECT_FLOAT_EQ(c.rk3, 0.f);        // 0 has no default
  EXPECT_FLOAT_EQ(c.rk4, 2.f / 24.f); // 0 takes 2.0, then per step
  EXPECT_FLOAT_EQ(c.rk5, 2.f);        // 0 takes 2.0
  EXPECT_FLOAT_EQ(c.rk6, 1.5f);
  EXPECT_FLOAT_EQ(c.bc2, 0.04f);
  EXPECT_FLOAT_EQ(c.spare20, 2.f);
  EXPECT_EQ(c.growth_lim_method, 3);
  EXPECT_FLOAT_EQ(c.chla_algae_ratio, 40.f);
  EXPECT_FLOAT_EQ(c.algae_p_frac, 0.02f);
  EXPECT_FLOAT_EQ(c.o2_nh3_ox, 3.f);
  EXPECT_FLOAT_EQ(c.algae_mumax, 0.2f);
  EXPECT_FLOAT_EQ(c.algae_resp, 0.1f);
  EXPECT_FLOAT_EQ(c.k_light, 0.06f);  // 1.0 x 0.06
  EXPECT_FLOAT_EQ(c.ext_nonlin, 0.06f);
  EXPECT_FLOAT_EQ(c.spare38, 0.5f);
  const auto& z = db::ch_nut(2);       // all zero: every default
  EXPECT_FLOAT_EQ(z.k_light, 0.045f);
  EXPECT_FLOAT_EQ(z.rs1, 1.f / 24.f);
  EXPECT_FLOAT_EQ(z.rk3, 0.f);
  EXPECT_EQ(z.growth_lim_method, 2);
  EXPECT_FLOAT_EQ(z.spare1, 0.f);
  // Element 0 keeps the initial values, undivided.
  const auto& d = db::ch_nut(0);
  EXPECT_FLOAT_EQ(d.rk3, 2.f);
  EXPECT_FLOAT_EQ(d.rk4, 0.f);
  EXPECT_FLOAT_EQ(d.rk5, 1.71f);
  EXPECT_FLOAT_EQ(d.rs1, 1.f);
  EXPECT_FLOAT_EQ(d.k_light, 0.75f);
}

// A last record cut short by the end of the file would take the defaults of the values it does
// not reach: it stops the run naming the line, the values it gives and the first missing one.
TEST_F(WaterBodyInput, ChannelNutrientsCutShortStop) {
  put("nutrients.cha",
      "nutrients.cha: test\nname v1 v2 rs1 rs2 ...\n"
      "nut_short 1.0 2.0 2.4 0.0\n");
  time_module::sim_time.step = 24;
  testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([] { read_nutrients_cha(); }), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("nutrients.cha line 3: the file ends inside this record: it holds 5 of its "), std::string::npos)
      << out;
  EXPECT_NE(out.find(" values; value 6 is missing"), std::string::npos) << out;
}

TEST_F(WaterBodyInput, MissingChannelFilesLeaveTheInitialRecords) {
  initial_cha_read();
  read_nutrients_cha();
  cha_nut_read();
  ASSERT_EQ(db::ch_init.ubound(), 0);
  EXPECT_EQ(db::ch_init(0).name, "default");
  ASSERT_EQ(db::ini_xref.ubound(), 0);
  ASSERT_EQ(db::ch_nut.ubound(), 0);
  EXPECT_FLOAT_EQ(db::ch_nut(0).rk3, 2.f);
  ASSERT_EQ(db::rte_nut.ubound(), 0);
  EXPECT_EQ(db::rte_nut(0).name, "Drainage_Ditch");
  EXPECT_FLOAT_EQ(db::rte_nut(0).val[0], 250.f);
  EXPECT_FLOAT_EQ(db::rte_nut(0).val[7], -0.0002f);
  EXPECT_FLOAT_EQ(db::rte_nut(0).val[19], 0.015f);
  EXPECT_EQ(database_counts.initial_cha_count + database_counts.nutrients_cha_count +
                database_counts.nutrients_rte_count,
            0);
}

TEST_F(WaterBodyInput, RouteNutrientsAreKeptAsRead) {
  copy_fixture("nutrients.rte");
  cha_nut_read();
  ASSERT_EQ(database_counts.nutrients_rte_count, 1);
  EXPECT_EQ(db::rte_nut(1).name, "ditch_b");
  for (int k = 0; k < 20; ++k) EXPECT_FLOAT_EQ(db::rte_nut(1).val[k], static_cast<float>(k + 1));
}

TEST_F(WaterBodyInput, ReservoirNutrientsInMetresPerDay) {
  copy_fixture("nutrients.res");
  res_nutrient_read();
  ASSERT_EQ(database_counts.nutrients_res_count, 2);
  const auto& n = db::res_nut(1);
  EXPECT_EQ(n.name, "nut_lake");
  EXPECT_EQ(n.mid_start_mon, 5);
  EXPECT_EQ(n.mid_end_mon, 9);
  EXPECT_FLOAT_EQ(n.nsetlr1, 0.1f);
  EXPECT_FLOAT_EQ(n.nsetlr2, 0.02f);
  EXPECT_FLOAT_EQ(n.psetlr1, 0.2f);
  EXPECT_FLOAT_EQ(n.psetlr2, 0.01f);
  EXPECT_FLOAT_EQ(n.chlar, 1.2f);
  EXPECT_FLOAT_EQ(n.seccir, 0.9f);
  EXPECT_FLOAT_EQ(n.theta_n, 1.08f);
  EXPECT_FLOAT_EQ(n.theta_p, 1.05f);
  EXPECT_FLOAT_EQ(n.conc_n_min, 0.2f);
  EXPECT_FLOAT_EQ(n.conc_p_min, 0.02f);
  EXPECT_FLOAT_EQ(db::res_nut(0).chlar, 1.f);
  EXPECT_FLOAT_EQ(db::res_nut(0).conc_p_min, 0.01f);
}

// A last record that the end of the file cuts short stops the run: the header names the 13
// values of a record, of which the last line gives 6.
TEST_F(WaterBodyInput, ReservoirNutrientsCutShortStop) {
  put("nutrients.res",
      "nutrients.res: test\nname mid_start mid_end nsetlr1 nsetlr2 psetlr1 psetlr2 chlar seccir theta_n theta_p "
      "conc_n_min conc_p_min\n"
      "nut_full 5 9 36.5 7.3 73.0 3.65 1.2 0.9 1.08 1.05 0.2 0.02\n"
      "nut_short 4 10 36.5 18.25 7.3\n");
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [] { res_nutrient_read(); },
      "nutrients.res line 4: the file ends inside this record: it holds 6 of its 13 values; value 7 is missing"));
}

TEST_F(WaterBodyInput, ReservoirSaltSetsHoldOneValuePerIon) {
  copy_fixture("salt_res");
  constituent_mass_module::constituent_catalog.salt_list.num = 3;
  res_salt_read();
  ASSERT_EQ(database_counts.salt_res_count, 2);
  const auto& s = db::res_salt_db(1);
  EXPECT_EQ(s.name, "salt_lake");
  ASSERT_EQ(s.salt_conc.ubound(), 3);
  EXPECT_FLOAT_EQ(s.salt_conc(1), 100.f);
  EXPECT_FLOAT_EQ(s.salt_conc(3), 20.f);  // the fourth value is not read
  EXPECT_EQ(db::res_salt_db(2).name, "salt_pond");
  EXPECT_FLOAT_EQ(db::res_salt_db(2).salt_conc(2), 5.f);
  ASSERT_EQ(db::res_salt_db(0).salt_conc.ubound(), 3);  // zeros for water bodies naming no set
  EXPECT_FLOAT_EQ(db::res_salt_db(0).salt_conc(1), 0.f);
}

TEST_F(WaterBodyInput, ReservoirSaltSetsSwitchedOffOrTooShort) {
  constituent_mass_module::constituent_catalog.salt_list.num = 1;
  copy_fixture("salt_res");
  input_file_module::input_file_names.reservoir.nutrients_res = "null";
  res_salt_read();
  EXPECT_EQ(database_counts.salt_res_count, 0);
  EXPECT_EQ(db::res_salt_db.ubound(), 0);

  input_file_module::reset_input_file_module();
  put("salt_res", "title only\n");
  res_salt_read();
  EXPECT_EQ(database_counts.salt_res_count, 0);
  ASSERT_EQ(db::res_salt_db.ubound(), 0);
  EXPECT_EQ(db::res_salt_db(0).salt_conc.ubound(), 1);
}

TEST_F(WaterBodyInput, InitialSetsOfReservoirsAndWetlands) {
  copy_fixture("initial.res");
  initial_res_read();
  ASSERT_EQ(database_counts.initial_res_count, 3);
  const auto& s = rm::res_init_names(2);
  EXPECT_EQ(s.name, "ini_pond");
  EXPECT_EQ(s.org_min, "om_a");
  EXPECT_EQ(s.pest, "no_pest");
  EXPECT_EQ(s.path, "no_path");
  EXPECT_EQ(s.hmet, "null");
  ASSERT_EQ(rm::res_init_links.ubound(), 3);
  ASSERT_EQ(rm::wet_init_links.ubound(), 3);
  EXPECT_EQ(rm::wet_init_links(3).path, 1);

  std::filesystem::remove(dir_ / "initial.res");
  initial_res_read();
  EXPECT_EQ(database_counts.initial_res_count, 0);
  ASSERT_EQ(rm::res_init_links.ubound(), 0);
  EXPECT_EQ(rm::res_init_links(0).org_min, 1);
  EXPECT_EQ(rm::wet_init_links(0).pest, 1);
}

TEST_F(WaterBodyInput, ReservoirRecordsPlacedByIdWithLinksAndReports) {
  for (const char* f : {"hydrology.res", "sediment.res", "nutrients.res", "initial.res", "weir.res", "res_rel.dtl",
                        "res_conds.dat", "reservoir.res"})
    copy_fixture(f);
  // The fixture's res_b names records that their files lack (the next test): here "null".
  std::string text = test_support::read_file(dir_ / "reservoir.res");
  text.replace(text.find("no_hyd"), 6, "null");
  text.replace(text.find("no_sed"), 6, "null");
  text.replace(text.find("no_nut"), 6, "null");
  put("reservoir.res", text);
  initial_res_without_missing_sets();
  water_sets();
  read_reservoir_sets();
  rm::res_ob.allocate(0, 2);
  rm::res_ob(1).props = 1;
  rm::res_ob(2).props = 2;
  const int before = diagnostic_lines();
  reservoir_res_read();

  // The table runs to the largest id, 7; ids no line gives keep the default record.
  ASSERT_EQ(database_counts.reservoir_res_count, 7);
  ASSERT_EQ(rm::res_names.ubound(), 7);
  EXPECT_EQ(rm::res_names(1).name, "res_a");
  EXPECT_EQ(rm::res_names(2).name, "res_b");
  EXPECT_EQ(rm::res_names(3).name, "default");  // no line has id 3
  EXPECT_EQ(rm::res_names(7).name, "res_x");
  const auto& a = rm::res_links(1);
  EXPECT_EQ(a.init, 1);  // the initial set of the name
  EXPECT_EQ(a.hyd, 1);
  EXPECT_EQ(a.release, 2);
  EXPECT_EQ(rm::res_ob(1).rel_tbl, "d");
  EXPECT_EQ(a.sed, 1);
  EXPECT_EQ(a.nut, 1);
  // The initial set that a reservoir names has its water sets resolved.
  EXPECT_EQ(rm::res_init_links(1).pest, 2);
  EXPECT_EQ(rm::res_init_links(1).path, 2);
  const auto& b = rm::res_links(2);
  EXPECT_EQ(b.init, 2);
  EXPECT_EQ(rm::res_init_links(2).pest, 0);  // "null": no set
  EXPECT_EQ(b.release, 1);                  // "ctbl_" names a release-condition table
  EXPECT_EQ(rm::res_ob(2).rel_tbl, "c");
  EXPECT_EQ(b.hyd + b.sed + b.nut, 0);

  const std::string d = diagnostics();
  // Besides these three: om_a of the initial sets named ("om_water.ini" not read; one note,
  // written once).
  EXPECT_EQ(diagnostic_lines() - before, 4) << d;
  EXPECT_NE(d.find("null" + std::string(21, ' ') + " not found (res-hyd)"), std::string::npos) << d;
  EXPECT_NE(d.find("null" + std::string(21, ' ') + " not found (res-sed)"), std::string::npos) << d;
  EXPECT_NE(d.find("null" + std::string(21, ' ') + " not found (res-nut)"), std::string::npos) << d;
  // A reservoir that names a record no line gives stops at its connection line.
  rm::res_ob(2).props = 4;
  rm::res_ob(2).ob = 1;
  objects_module::spatial_object.allocate(1, 1);
  EXPECT_NE(test_support::stop_status([] { reservoir_res_read(); }), -1);
}

// A record that a file holding records lacks would run the reservoir or the wetland on that
// file's defaults: the read stops at the record's line, naming the name and the file searched.
TEST_F(WaterBodyInput, ReservoirAndWetlandNamesTheirFilesLackStop) {
  for (const char* f : {"hydrology.res", "sediment.res", "nutrients.res", "initial.res", "weir.res", "res_rel.dtl",
                        "res_conds.dat", "reservoir.res", "hydrology.wet", "wetland.wet"})
    copy_fixture(f);
  water_sets();
  read_reservoir_sets();
  read_hydrology_wet();
  rm::res_ob.allocate(0, 2);
  // ini_pond of "initial.res" names a pesticide set that the water sets lack.
  test_support::expect_stop_with(test_support::run_capturing_stop([] { reservoir_res_read(); }),
                                 "initial.res line 4: reservoir initial set ini_pond names pesticide water set "
                                 "\"no_pest\", but the pesticide water set database \"pest_water.ini\" does not hold "
                                 "it");
  initial_res_without_missing_sets();
  initial_res_read();
  test_support::expect_stop_with(test_support::run_capturing_stop([] { reservoir_res_read(); }),
                                 "reservoir.res line 3: reservoir record res_b names reservoir hydrology \"no_hyd\", "
                                 "but the reservoir hydrology database \"hydrology.res\" does not hold it");
  test_support::expect_stop_with(test_support::run_capturing_stop([] { wet_read(); }),
                                 "wetland.wet line 4: wetland wet_lost names reservoir initial set \"no_init\", but "
                                 "the reservoir initial set database \"initial.res\" does not hold it");
}

TEST_F(WaterBodyInput, ReleaseNameWithTheConditionPrefixIsSearchedOnlyThere) {
  copy_fixture("res_rel.dtl");
  copy_fixture("weir.res");
  put("reservoir.res", "t\nh\n1 res_a null null ctbl_rel_rate null null\n2 res_b null null rel_rate null null\n");
  release_records();
  read_res_rel_dtl();
  res_conds_dat_read();
  rm::res_ob.allocate(0, 2);
  reservoir_res_read();
  EXPECT_EQ(rm::res_links(1).release, 0);
  EXPECT_EQ(rm::res_ob(1).rel_tbl, "d");
  EXPECT_EQ(rm::res_links(2).release, 2);
  EXPECT_NE(diagnostics().find("ctbl_rel_rate" + std::string(12, ' ') + " not found (res-release)"),
            std::string::npos)
      << diagnostics();
  // No "initial.res": every reservoir reports its init name.
  EXPECT_NE(diagnostics().find("null" + std::string(21, ' ') + " not found (res-init)"), std::string::npos);
}

TEST_F(WaterBodyInput, ReleaseConditionTables) {
  copy_fixture("res_conds.dat");
  res_conds_dat_read();
  ASSERT_EQ(database_counts.res_conds_count, 1);
  const auto& t = rm::res_conds(1);
  EXPECT_EQ(t.name, "ctbl_dry");
  ASSERT_EQ(t.nsets, 2);
  ASSERT_EQ(t.ntables, 2);
  ASSERT_EQ(t.sets(1).nconds, 1);
  EXPECT_EQ(t.sets(1).conds(1).var, "stor");
  EXPECT_EQ(t.sets(1).conds(1).op, "<");
  EXPECT_FLOAT_EQ(t.sets(1).conds(1).lim, 5000.f);
  EXPECT_FLOAT_EQ(t.sets(1).tbl_num, 1.f);
  EXPECT_EQ(t.sets(2).nconds, 0);
  EXPECT_EQ(t.sets(2).conds.ubound(), 0);
  ASSERT_EQ(t.tables(1).nrows, 2);
  EXPECT_EQ(t.tables(1).rows(1).conds(1).op, ">");
  EXPECT_FLOAT_EQ(t.tables(1).rows(1).rel_vol, 250.f);
  EXPECT_FLOAT_EQ(t.tables(1).rows(2).rel_vol, 50.f);
  const auto& row = t.tables(2).rows(1);
  ASSERT_EQ(row.nconds, 2);
  EXPECT_EQ(row.conds(1).op, ">=");
  EXPECT_EQ(row.conds(2).var, "inflo");
  EXPECT_EQ(row.conds(2).op, "/=");
  EXPECT_FLOAT_EQ(row.rel_vol, 75.f);
}

// A set naming a release table the table does not have, or a table cut short, stops the run
// naming the file and line; a count of 0 or less reads nothing.
TEST_F(WaterBodyInput, ReleaseConditionErrors) {
  struct Case {
    const char* text;
    const char* message;  // nullptr: no stop
  };
  const Case cases[] = {
      {"t\n1\nctbl_a 1 1\n0 1.0\n1\n0 5.0\n", "res_conds.dat line 4: condition set 1 of ctbl_a names release table 1"},
      {"t\n1\nctbl_a 1 1\n0 0.0\n2\n0 5.0\n", "res_conds.dat line 6: the file ends before the row 2"},
      {"t\n1\nctbl_a 1 1\n0 x\n", "res_conds.dat"},
      {"t\n-2\nctbl_a 1 1\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    put("res_conds.dat", c.text);
    testing::internal::CaptureStdout();
    const int status = test_support::stop_status([] { res_conds_dat_read(); });
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.message) {
      EXPECT_EQ(status, 1) << out;
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
    } else {
      EXPECT_EQ(status, -1) << out;
      EXPECT_EQ(database_counts.res_conds_count, 0);
    }
  }
}

TEST_F(WaterBodyInput, WetlandsResolveTheirRecordsAndHrusFindThem) {
  for (const char* f : {"initial.res", "hydrology.wet", "weir.res", "res_rel.dtl", "sediment.res", "nutrients.res",
                        "wetland.wet"})
    copy_fixture(f);
  // The fixture's wet_lost names records that their files lack (the test above): here "null".
  std::string text = test_support::read_file(dir_ / "wetland.wet");
  const std::string lost = "no_init  no_hyd  no_rel  no_sed  no_nut";
  text.replace(text.find(lost), lost.size(), "null  null  null  null  null");
  put("wetland.wet", text);
  initial_res_without_missing_sets();
  water_sets();
  initial_res_read();
  read_hydrology_wet();
  release_records();
  read_res_rel_dtl();
  read_sediment_res();
  res_nutrient_read();
  auto& hru = hru_module::hru;
  hru.allocate(0, 4);
  auto& db_names = hru_module::hru_db_names;
  db_names.allocate(0, 4);
  db_names(1).surf_stor = "wet_rice";
  db_names(2).surf_stor = "null";
  db_names(3).surf_stor = "wet_lost";
  db_names(4).surf_stor = "wet_none";
  const int before = diagnostic_lines();
  // A wetland name the database lacks stops the run (after its diagnostics line): the HRU would
  // run without its wetland.
  const auto out = test_support::run_capturing_stop([] { wet_read(); });
  EXPECT_EQ(out.status, 1);
  EXPECT_NE(out.console.find("HRU 4 (by its hru-data.hru") , std::string::npos) << out.console;
  EXPECT_NE(out.console.find("names wetland \"wet_none\", but the wetland database \"wetland.wet\" does not hold it"),
            std::string::npos)
      << out.console;

  ASSERT_EQ(database_counts.wetland_count, 3);
  EXPECT_EQ(db::wet_names(1).name, "wet_rice");  // placed in file order, whatever the number
  EXPECT_EQ(db::wet_names(3).hyd, "wet_small");
  const auto& w = db::wet_data(1);
  EXPECT_EQ(w.name, "default");
  EXPECT_EQ(w.init, 3);  // the set named ini_wet
  EXPECT_EQ(w.hyd, 1);
  EXPECT_EQ(w.rel, 2);
  EXPECT_EQ(w.sed, 1);
  EXPECT_EQ(w.nut, 1);
  EXPECT_EQ(reservoir_module::wet_init_links(3).pest, 1);
  EXPECT_EQ(reservoir_module::res_init_links(1).pest, 1);  // the reservoirs' links are apart
  const auto& p = db::wet_data(3);
  EXPECT_EQ(p.init, 2);
  EXPECT_EQ(p.hyd, 2);
  EXPECT_EQ(p.rel, 1);
  EXPECT_EQ(p.nut, 2);

  EXPECT_EQ(hru(1).db.surf_stor, 1);  // the wetland of that name
  EXPECT_EQ(hru(2).db.surf_stor, 0);
  EXPECT_EQ(hru(3).db.surf_stor, 2);
  EXPECT_EQ(hru(4).db.surf_stor, 0);

  const std::string d = diagnostics();
  // Besides these six: the initial sets' names that match no water set (wet-init-om and the like).
  EXPECT_EQ(diagnostic_lines() - before, 8) << d;
  const char* texts[] = {" not found (wet-init)", " not found (wet-hyd)", " not found (wet-release)",
                         " not found (wet-sed)", " not found (wet-nut)"};
  const char* names[] = {"null", "null", "null", "null", "null"};
  for (int k = 0; k < 5; ++k) {
    const std::string name = names[k];
    EXPECT_NE(d.find(name + std::string(25 - name.size(), ' ') + texts[k]), std::string::npos) << d;
  }
  EXPECT_NE(d.find("wet_none" + std::string(32, ' ') + "not found (wetland.wet)"), std::string::npos) << d;
}

TEST_F(WaterBodyInput, MissingWetlandFileGivesNoWetlandAndNoReport) {
  auto& hru = hru_module::hru;
  hru.allocate(0, 1);
  hru_module::hru_db_names.allocate(0, 1);
  hru_module::hru_db_names(1).surf_stor = "wet_rice";
  wet_read();
  EXPECT_EQ(database_counts.wetland_count, 0);
  ASSERT_EQ(db::wet_names.ubound(), 0);
  EXPECT_EQ(db::wet_data(0).name, "default");
  EXPECT_EQ(hru(1).db.surf_stor, 0);
  EXPECT_EQ(diagnostic_lines(), 0);

  put("wetland.wet", "title only\n");
  wet_read();
  EXPECT_EQ(database_counts.wetland_count, 0);
  EXPECT_EQ(db::wet_data.ubound(), 0);
  EXPECT_EQ(diagnostic_lines(), 0);

  // Title and header without wetlands: the HRU that names one is told it is not there.
  put("wetland.wet", "title\nid name init hyd rel sed nut\n");
  wet_read();
  EXPECT_EQ(database_counts.wetland_count, 0);
  EXPECT_EQ(hru(1).db.surf_stor, 0);
  EXPECT_EQ(diagnostic_lines(), 1);
  EXPECT_NE(diagnostics().find("not found (wetland.wet)"), std::string::npos) << diagnostics();
}

}  // namespace
