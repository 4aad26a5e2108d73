// The plant database with its growth curves, the plant communities and the transplant records.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "control/input_file_module.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/plant_db.h"
#include "input/plant_db_read.h"
#include "input/result_note.h"
#include "platform/stop.h"
#include "support/test_folder.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

class PlantDb : public input_test::ProjectDir {
 protected:
  void read_plants() {
    plants_plt_read();
    plant_curves_init();
  }
};

// y of the S-curve x / (x + exp(c1 - c2 x)).
double scurve(double c1, double c2, double x) { return x / (x + std::exp(c1 - c2 * x)); }

// A plant record line of the file: name, class, trigger and the 50 parameters, those not given
// in `set` (field number 4..53 -> value) at values that give every curve but the population's.
std::string plant_line(const std::string& name, const std::string& cls,
                       std::initializer_list<std::pair<int, std::string>> set) {
  std::string v[54];
  for (int k = 4; k <= 53; ++k) v[k] = "0.5";
  v[5] = "100";
  v[6] = "20";
  v[9] = "0.1";
  v[10] = "0.05";
  v[11] = "0.5";
  v[12] = "0.95";
  v[21] = "0.006";
  v[22] = "0.002";
  v[23] = "0.0015";
  v[24] = "0.0007";
  v[25] = "0.0004";
  v[26] = "0.0003";
  v[28] = "0.01";
  v[30] = "4";
  v[31] = "0.75";
  v[33] = "660";
  v[34] = "25";
  v[38] = "5";
  v[46] = "0";
  v[48] = "0";
  for (const auto& [k, s] : set) v[k] = s;
  std::string line = name + " " + cls + " temp_gro";
  for (int k = 4; k <= 53; ++k) line += " " + v[k];
  return line + "\n";
}

TEST_F(PlantDb, RecordsFieldByFieldWithTheirSetUpRules) {
  copy_fixture("plants.plt");
  basin_module::basin_parameters.rsdco = 0.07f;
  read_plants();
  ASSERT_EQ(database_counts.plant_db_count, 3);
  ASSERT_EQ(db::plant_db.lbound(), 0);
  ASSERT_EQ(db::plant_db.ubound(), 3);
  ASSERT_EQ(db::plant_curves.ubound(), 3);

  const auto& corn = db::plant_db(1);
  EXPECT_EQ(corn.name, "corn");
  EXPECT_EQ(corn.plant_class, "warm_annual");
  EXPECT_EQ(corn.growth_trigger, "temp_gro");
  EXPECT_EQ(corn.days_to_maturity, 120);
  EXPECT_FLOAT_EQ(corn.rue, 39.f);
  EXPECT_FLOAT_EQ(corn.harvest_index, 0.02f);  // 0.76 is above 0.7
  EXPECT_FLOAT_EQ(corn.lai_max, 10.f);         // 12 kept within 0..10
  EXPECT_FLOAT_EQ(corn.canopy_height_max, 2.5f);
  EXPECT_FLOAT_EQ(corn.temp_base, 8.f);
  EXPECT_FLOAT_EQ(corn.n_frac_emerge, 0.047f);
  EXPECT_FLOAT_EQ(corn.p_frac_mature, 0.0014f);
  EXPECT_FLOAT_EQ(corn.usle_c_min, 0.2f);
  EXPECT_FLOAT_EQ(corn.co2_high, 660.f);       // 330 is read as 660
  EXPECT_FLOAT_EQ(corn.rue_co2_high, 45.f);
  EXPECT_FLOAT_EQ(corn.residue_decomp, 0.07f); // 0 takes the basin's rsdco
  EXPECT_EQ(corn.years_to_maturity, 1);        // 0 is raised to 1
  EXPECT_FLOAT_EQ(corn.light_extinction, 0.65f);
  EXPECT_FLOAT_EQ(corn.biomass_dieoff, 1.f);
  EXPECT_FLOAT_EQ(corn.root_frac_start, 0.4f);
  EXPECT_FLOAT_EQ(corn.root_frac_end, 0.2f);
  EXPECT_NEAR(corn.pop1, 100. / 1001., 1e-6);  // populations per 1001
  EXPECT_NEAR(corn.pop2, 200. / 1001., 1e-6);
  EXPECT_FLOAT_EQ(corn.aeration_thresh, 0.3f);
  EXPECT_FLOAT_EQ(corn.residue_cover_coef, 0.5f);
  EXPECT_FLOAT_EQ(corn.community_sum_coef, 0.03f);

  const auto& potato = db::plant_db(2);
  EXPECT_EQ(potato.plant_class, "warm_annual_tuber");
  EXPECT_FLOAT_EQ(potato.harvest_index, 0.7f);  // 0.7 stays
  EXPECT_FLOAT_EQ(potato.lai_max, 0.f);         // -1 kept within 0..10
  EXPECT_FLOAT_EQ(potato.root_frac_end, 0.7f);  // tubers, whatever the file gives
  EXPECT_EQ(potato.years_to_maturity, 10);
  EXPECT_FLOAT_EQ(potato.biomass_dieoff, 0.3f);

  // Element 0 keeps the default record.
  const auto& d = db::plant_db(0);
  EXPECT_EQ(d.name, "");
  EXPECT_EQ(d.days_to_maturity, 110);
  EXPECT_FLOAT_EQ(d.harvest_index, 0.76f);
  EXPECT_FLOAT_EQ(d.co2_high, 660.f);
  EXPECT_EQ(d.years_to_maturity, 10);
  EXPECT_FLOAT_EQ(d.biomass_dieoff, 0.f);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

TEST_F(PlantDb, CurvesPassThroughTheirPoints) {
  copy_fixture("plants.plt");
  read_plants();
  const auto& p = db::plant_db(1);
  const auto& c = db::plant_curves(1);
  EXPECT_NEAR(scurve(c.lai_c1, c.lai_c2, p.lai_hu_frac1), p.lai_frac1, 1e-5);
  EXPECT_NEAR(scurve(c.lai_c1, c.lai_c2, p.lai_hu_frac2), p.lai_frac2, 1e-5);
  EXPECT_NEAR(scurve(c.pop_c1, c.pop_c2, p.pop1), p.pop_lai_frac1, 1e-5);
  EXPECT_NEAR(scurve(c.pop_c1, c.pop_c2, p.pop2), p.pop_lai_frac2, 1e-5);
  EXPECT_NEAR(scurve(c.co2_c1, c.co2_c2, 330.), 0.39, 1e-5);
  EXPECT_NEAR(scurve(c.co2_c1, c.co2_c2, 660.), 0.45, 1e-5);
  const double ne = 0.047, nh = 0.0177, nm = 0.0138;
  EXPECT_NEAR(scurve(c.n_c1, c.n_c2, 0.5), 1. - (nh - nm) / (ne - nm), 1e-4);
  EXPECT_NEAR(scurve(c.n_c1, c.n_c2, 1.0), 1. - 0.00001 / (ne - nm), 1e-4);
  const double pe = 0.0048, ph = 0.0018, pm = 0.0014;
  EXPECT_NEAR(scurve(c.p_c1, c.p_c2, 0.5), 1. - (ph - pm) / (pe - pm), 1e-4);
  EXPECT_NEAR(c.ln_usle_c_min, std::log(0.2), 1e-6);
  EXPECT_NEAR(c.stom_cond_slope, (1. - 0.75) / (4. - 1.), 1e-7);
  EXPECT_EQ(c.spare_c1, 0.f);

  // No population points: no population curve.
  EXPECT_EQ(db::plant_curves(2).pop_c1, 0.f);
  EXPECT_NE(db::plant_curves(2).lai_c1, 0.f);
  // Open water gets no curves at all, and neither does element 0.
  for (int i : {0, 3}) {
    const auto& w = db::plant_curves(i);
    for (float v : {w.pop_c1, w.lai_c1, w.lai_c2, w.co2_c1, w.n_c1, w.p_c1, w.ln_usle_c_min, w.stom_cond_slope})
      EXPECT_EQ(v, 0.f) << i;
  }
}

TEST_F(PlantDb, NutrientFractionsAreKeptApart) {
  // n: emergence 0.005, half 0.00495 (within 0.0001), maturity 0.0049.
  put("plants.plt", "plants\nheader\n" +
                        plant_line("close", "warm_annual", {{21, "0.005"}, {22, "0.00495"}, {23, "0.0049"}, {6, "20"}}));
  read_plants();
  const auto& p = db::plant_db(1);
  EXPECT_FLOAT_EQ(p.n_frac_half, 0.005f - 0.0001f);
  EXPECT_FLOAT_EQ(p.n_frac_mature, 0.0049f * 0.75f);
  const auto& c = db::plant_curves(1);
  EXPECT_NEAR(scurve(c.n_c1, c.n_c2, 0.5),
              1. - (p.n_frac_half - p.n_frac_mature) / (p.n_frac_emerge - p.n_frac_mature), 1e-4);
}

// Points that give no S-curve keep the curve at zero and are reported with the plant's name.
TEST_F(PlantDb, UndefinedCurvesAreKeptAtZeroAndReported) {
  put("plants.plt", "plants\nheader\n" +
                        plant_line("flat", "perennial", {{6, "20"}, {9, "0.3"}, {10, "1.0"}, {11, "0.6"}, {12, "0.9"}}) +
                        plant_line("same_x", "perennial", {{6, "20"}, {9, "0.4"}, {10, "0.2"}, {11, "0.4"}, {12, "0.9"}}) +
                        plant_line("no_line", "perennial", {{6, "20"}, {30, "1"}}));
  read_plants();
  ASSERT_EQ(database_counts.plant_db_count, 3);
  for (int i : {1, 2}) {
    EXPECT_EQ(db::plant_curves(i).lai_c1, 0.f) << i;
    EXPECT_EQ(db::plant_curves(i).lai_c2, 0.f) << i;
    EXPECT_NE(db::plant_curves(i).co2_c1, 0.f) << i;  // the other curves are computed
  }
  EXPECT_EQ(db::plant_curves(3).stom_cond_slope, 0.f);
  const std::string d = diagnostics();
  EXPECT_EQ(diagnostic_lines(), 3) << d;
  EXPECT_NE(d.find("plants.plt: plant flat: the leaf-area curve"), std::string::npos) << d;
  EXPECT_NE(d.find("plant same_x"), std::string::npos) << d;
  EXPECT_NE(d.find("plant no_line: vpd_threshold 1"), std::string::npos) << d;
}

TEST_F(PlantDb, MissingNullOrHeadingOnlyFilesLeaveTheDefaultRecord) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
    const char* name;
  };
  const Case cases[] = {
      {"no file", nullptr, "plants.plt"},
      {"null", nullptr, "null"},
      {"title only", "plants\n", "plants.plt"},
      {"title and header", "plants\nheader\n", "plants.plt"},
  };
  for (const auto& c : cases) {
    input_file_module::input_file_names.parameter_db.plants_plt = c.name;
    if (c.text) put("plants.plt", c.text);
    read_plants();
    EXPECT_EQ(database_counts.plant_db_count, 0) << c.what;
    ASSERT_EQ(db::plant_db.lbound(), 0) << c.what;
    ASSERT_EQ(db::plant_db.ubound(), 0) << c.what;
    ASSERT_EQ(db::plant_curves.ubound(), 0) << c.what;
    EXPECT_FLOAT_EQ(db::plant_db(0).rue, 15.f) << c.what;
    EXPECT_EQ(db::plant_curves(0).lai_c1, 0.f) << c.what;
  }
}

// A value of the wrong kind is reported with the file and line and ends its record; the
// record keeps its defaults from there on and the next line is read.
// A value that does not read would leave the plant on defaults from there on: the run stops
// naming the file, the line and the field.
TEST_F(PlantDb, BadValueStopsNamingItsField) {
  put("plants.plt", "plants\nheader\n" + plant_line("bad", "warm_annual", {{6, "20"}, {8, "x"}}) +
                        plant_line("good", "warm_annual", {{6, "30"}}));
  input_test::reader_returns_or_stops_with(
      [this] { read_plants(); }, "file \"plants.plt\", line 3: cannot read \"x\" as a real number (field 8)");
}

TEST_F(PlantDb, TransplantRecords) {
  copy_fixture("transplant.plt");
  transplant_plt_read();
  ASSERT_EQ(database_counts.transplant_count, 2);
  const auto& t = db::transplants(1);
  EXPECT_EQ(t.name, "corn_seedling");
  EXPECT_FLOAT_EQ(t.biomass, 50.f);
  EXPECT_FLOAT_EQ(t.hu_frac, 0.1f);
  EXPECT_FLOAT_EQ(t.age_frac, 0.2f);
  EXPECT_FLOAT_EQ(t.population, 3.f);
  EXPECT_EQ(db::transplants(2).name, "potato_sprout");
  EXPECT_EQ(db::transplants(0).name, "frsd");
}

TEST_F(PlantDb, WithoutTransplantFileOnlyTheDefaultRecord) {
  transplant_plt_read();
  EXPECT_EQ(database_counts.transplant_count, 0);
  ASSERT_EQ(db::transplants.ubound(), 0);
  EXPECT_EQ(db::transplants(0).name, "frsd");
  EXPECT_FLOAT_EQ(db::transplants(0).age_frac, 0.05f);
}

TEST_F(PlantDb, CommunitiesLinkTheirPlantsByName) {
  copy_fixture("plants.plt");
  copy_fixture("plant.ini");
  // The fixture's "weed" is no plant of the database (the next test): here it is water.
  std::string ini = test_support::read_file(dir_ / "plant.ini");
  ini.replace(ini.find("weed "), 5, "WATR ");
  put("plant.ini", ini);
  read_plants();
  plant_ini_read();
  ASSERT_EQ(database_counts.plant_community_count, 3);
  const auto& com = db::plant_communities;
  ASSERT_EQ(com.ubound(), 3);

  const auto& c1 = com(1);
  EXPECT_EQ(c1.name, "corn_comm");
  EXPECT_EQ(c1.plant_count, 1);
  EXPECT_EQ(c1.rotation_year, 1);
  ASSERT_EQ(c1.plants.ubound(), 1);
  const auto& e = c1.plants(1);
  EXPECT_EQ(e.name, "corn");
  EXPECT_EQ(e.db_index, 1);
  EXPECT_EQ(e.growing, "y");
  EXPECT_FLOAT_EQ(e.lai_init, 0.5f);
  EXPECT_FLOAT_EQ(e.biomass_init, 100.f);
  EXPECT_FLOAT_EQ(e.hu_frac_init, 0.1f);
  EXPECT_FLOAT_EQ(e.age_frac_init, 1.f);
  EXPECT_FLOAT_EQ(e.residue_init, 5000.f);

  const auto& c2 = com(2);
  EXPECT_EQ(c2.rotation_year, 3);
  ASSERT_EQ(c2.plants.ubound(), 2);
  EXPECT_EQ(c2.plants(1).db_index, 2);  // potato
  EXPECT_EQ(c2.plants(1).growing, "n");
  EXPECT_FLOAT_EQ(c2.plants(1).age_frac_init, 0.5f);
  EXPECT_EQ(c2.plants(2).db_index, 3);  // WATR

  // A community without plants is counted with an empty list.
  EXPECT_EQ(com(3).name, "bare");
  EXPECT_EQ(com(3).plant_count, 0);
  EXPECT_EQ(com(3).plants.size(), 0);

  // Element 0: the default community with one default plant.
  EXPECT_EQ(com(0).name, "frsd_frsd");
  ASSERT_EQ(com(0).plants.ubound(), 1);
  EXPECT_EQ(com(0).plants(1).name, "frsd");
  EXPECT_FLOAT_EQ(com(0).plants(1).residue_init, 10000.f);

  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

// A community plant that the plant database lacks would grow plant record 1 in its place: the
// read stops naming the line, the community, the name and the database.
TEST_F(PlantDb, ACommunityPlantThePlantDatabaseLacksStops) {
  copy_fixture("plants.plt");
  copy_fixture("plant.ini");
  read_plants();
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [] { plant_ini_read(); },
      "plant.ini line 7: plant 2 of plant community mixed names plant \"weed\", but the plant database "
      "\"plants.plt\" does not hold it"));
}

// Two plants of one name that hold different values: a community would take one of them whatever
// the other holds, so the read stops naming both lines.
TEST_F(PlantDb, TwoRecordsOfOneNameStopNamingBothLines) {
  put("plants.plt", "plants\nheader\n" + plant_line("twin", "warm_annual", {{6, "10"}}) +
                        plant_line("twin", "warm_annual", {{6, "20"}}));
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [this] { read_plants(); },
      "plants.plt line 4: plant name \"twin\" is given again; line 3 holds it already, and records are looked up "
      "by their names"));
}

// A community whose plant lines the file cuts short, or a plant line the end of the file cuts
// short, would start on default plants: the run stops naming the file and the line. Without a
// plant database the entries keep the default record and nothing is reported.
TEST_F(PlantDb, CommunityCutShortAndCommunitiesWithoutPlantDatabase) {
  put("plant.ini", "communities\nheader\nc1 1 2\nfrsd y 0 0 0 0 1 0\nc2 3 1\nfrsd y 0 0 0 0 1 0\n");
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [] { plant_ini_read(); },
      "plant.ini line 6: the file ends inside plant community c2, which announces 3 plants (1 given)"));
  put("plant.ini", "communities\nheader\nc1 1 2\nfrsd y 0 0 0 0 1\n");
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [] { plant_ini_read(); },
      "plant.ini line 4: the file ends inside this record: it holds 7 of its 8 values; value 8 is missing"));
  put("plant.ini", "communities\nheader\nc1 1 2\nfrsd y 0 0 0 0 1 0\n");
  plant_ini_read();
  EXPECT_EQ(database_counts.plant_community_count, 1);
  ASSERT_EQ(db::plant_communities.ubound(), 1);
  EXPECT_EQ(db::plant_communities(1).name, "c1");
  EXPECT_EQ(db::plant_communities(1).rotation_year, 2);
  EXPECT_EQ(db::plant_communities(1).plants(1).db_index, 0);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

TEST_F(PlantDb, WithoutCommunityFileOnlyTheDefaultCommunity) {
  for (const char* name : {"plant.ini", "null"}) {
    input_file_module::input_file_names.initial.plant_ini = name;
    plant_ini_read();
    EXPECT_EQ(database_counts.plant_community_count, 0);
    ASSERT_EQ(db::plant_communities.ubound(), 0);
    EXPECT_EQ(db::plant_communities(0).name, "frsd_frsd");
    EXPECT_EQ(db::plant_communities(0).plant_count, 1);
    EXPECT_EQ(db::plant_communities(0).plants.ubound(), 1);
  }
  put("plant.ini", "communities only a title\n");
  input_file_module::input_file_names.initial.plant_ini = "plant.ini";
  plant_ini_read();
  EXPECT_EQ(db::plant_communities.ubound(), 0);
  EXPECT_EQ(db::plant_communities(0).plants(1).name, "frsd");
}

TEST_F(PlantDb, UnreadableCommunityLineStops) {
  put("plant.ini", "communities\nheader\nc1 two 1\n");
  EXPECT_THROW(plant_ini_read(), plat::StopRun);
}

// A plant value that does not read would start the plant on defaults: the run stops naming the
// file, the line and the field, in the first community or a later one.
TEST_F(PlantDb, UnreadablePlantValueStopsNamingTheField) {
  struct Case {
    const char* what;
    const char* text;
    const char* message;  // empty: the file reads
  };
  const Case cases[] = {
      {"starting leaf area", "communities\nheader\nc1 1 1\nfrsd y x7q 0 0 0 1 0\n",
       "file \"plant.ini\", line 4: cannot read \"x7q\" as a real number (field 3)"},
      {"starting residue of a second community", "communities\nheader\nc1 1 1\nfrsd y 0 0 0 0 1 0\nc2 1 1\n"
       "frsd n 0 0 0 0 1 x7q\n",
       "file \"plant.ini\", line 6: cannot read \"x7q\" as a real number (field 8)"},
      {"Y in the growing switch", "communities\nheader\nc1 1 1\nfrsd Y 0 0 0 0 1 0\n", ""},
  };
  for (const auto& c : cases) {
    put("plant.ini", c.text);
    if (input_test::reader_returns_or_stops_with([] { plant_ini_read(); }, c.message)) {
      ASSERT_EQ(db::plant_communities.ubound(), 1) << c.what;
      EXPECT_EQ(db::plant_communities(1).plants(1).growing, "y") << c.what;
      EXPECT_FLOAT_EQ(db::plant_communities(1).plants(1).age_frac_init, 1.f) << c.what;
    }
  }
}

// The growing flag is read by its first letter in any letter case: "yes" and "Y" are growing,
// "no" and "N" not; any other letter is the flag's "any other letter" (not growing), with a note
// counted on the console.
TEST_F(PlantDb, GrowingFlagIsItsFirstLetter) {
  struct Case {
    const char* word;
    const char* growing;
    bool noted;
  };
  const Case cases[] = {
      {"y", "y", false}, {"Y", "y", false},  {"yes", "y", false}, {"Yes", "y", false},
      {"n", "n", false}, {"NO", "n", false}, {"no", "n", false},  {"x7q", "n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    put("plant.ini", std::string("communities\nheader\nc1 1 1\nfrsd ") + c.word + " 0 0 0 0 1 0\n");
    const int before = dbio::result_changes_noted();
    ASSERT_TRUE(input_test::reader_returns_or_stops_with([] { plant_ini_read(); }, ""));
    ASSERT_EQ(db::plant_communities.ubound(), 1);
    EXPECT_EQ(db::plant_communities(1).plants(1).growing, c.growing);
    EXPECT_EQ(dbio::result_changes_noted() - before, c.noted ? 1 : 0);
    const std::string note = "plant.ini line 4: plant 1 of plant community c1 gives the growing flag \"" +
                             std::string(c.word) + "\", which is neither \"y\" nor \"n\", so it selects a plant that "
                             "is not growing at the start";
    EXPECT_EQ(diagnostics().find(note) != std::string::npos, c.noted) << diagnostics();
  }
}

}  // namespace
