// "hru-data.hru": records stored at their own numbers, names resolved against the databases,
// bad record numbers stopped, and the HRU set-up files.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "hru/hru_data_read.h"
#include "hru/hru_module.h"
#include "hru/hru_setup.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/hru_hydrology_module.h"
#include "input/landuse_db.h"
#include "input/soil_db.h"
#include "objects/objects_module.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

namespace {

// HRU records 1..n with their names records, as hru_allocate sizes them.
void hru_data_records(int n) {
  // The tests that call hru_data_copy directly size these arrays here first; the checker test goes
  // through hru_setup and does without this helper.
  hru_module::hru.allocate(0, n);
  hru_module::hru_names.allocate(0, n);
  hru_module::hru_db_names.allocate(0, n);
}

const char* const heading = "hru-data.hru: test\nid name topo hyd soil lu init wet snow field\n";

// Every test starts from reset modules in its own folder, with one topography and two hydrology
// records. The database record counts are left as the reset leaves them, so an unmatched name is
// only reported and defaulted unless a test sets the counts.
class HruData : public ::testing::Test {
 protected:
  // The order matters: the reset comes before the databases are filled, or it would wipe them, and
  // the folder exists before the two units are opened, because the tests read diagnostics.out and
  // files_out.out back from it.
  void SetUp() override {
    reset_all_modules();
    folder_.emplace(std::string(), true);
    plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
    plat::open_unit(plat::FILES_OUT_UNIT, "files_out.out", plat::output_options());
    hru_hydrology_module::topo_db.allocate(0, 1);
    hru_hydrology_module::topo_db(1).name = "topo1";
    // This zero length is what the derived-values test relies on to see the 50 m default.
    hru_hydrology_module::topo_db(1).lat_len = 0.f;
    hru_hydrology_module::hyd_db.allocate(0, 2);
    hru_hydrology_module::hyd_db(1).name = "hyd1";
    hru_hydrology_module::hyd_db(2).name = "hyd2";
    // Only the second record gets coefficients, so the derived-values test has one HRU on the
    // limits for zero and one on computed values.
    hru_hydrology_module::hyd_db(2).perco = 0.5f;
    hru_hydrology_module::hyd_db(2).petco = 0.005f;
  }
  // The modules are global state, so they are reset again here to keep these databases from
  // reaching later tests in the same process.
  void TearDown() override {
    folder_.reset();
    reset_all_modules();
  }
  // Sets up n HRU objects where object i uses record i of the file and covers 5 x i ha, so HRU 2
  // has 10 ha.
  void hrus(int n) {
    object_counts_module::object_counts.hru = n;
    object_counts_module::object_counts.first_hru = 1;
    objects_module::spatial_object.allocate(1, n);
    for (int i = 1; i <= n; ++i) {
      // This is the record number the HRU takes from hru-data.hru; tests overwrite it to point an
      // HRU at record 0 or at a record the file lacks.
      objects_module::spatial_object(i).props = i;
      objects_module::spatial_object(i).area_ha = 5.f * static_cast<float>(i);
    }
  }
  // Optional so that the folder is created in SetUp, after the reset, and destroyed in TearDown,
  // before the next one.
  std::optional<test_support::TestFolder> folder_;
};

TEST_F(HruData, RecordsLandAtTheirNumbersAndNamesResolve) {
  hrus(3);
  // The records come out of order and with gaps (7, 1, 3), so a reader that stored them by
  // position instead of by number would fail the checks below.
  folder_->put("hru-data.hru", std::string(heading) +
                                   "7 h7 topo1 hyd2 s l null null null null\n"
                                   "1 h1 topo1_far_too_long_name hyd1 s l i null null null\n"
                                   "3 h3 topo1 hyd9 s l i null snowy fieldx\n");
  hru_data_read();
  const auto& d = hru_module::hru_data;
  ASSERT_EQ(d.lbound(), 0);
  // The highest record number sets the upper bound, not the count of three records.
  ASSERT_EQ(d.ubound(), 7);
  EXPECT_EQ(d(7).db.hyd, 2);
  EXPECT_EQ(d(7).db.topo, 1);
  EXPECT_EQ(d(3).db_names.name.str(), "h3");
  EXPECT_EQ(d(3).db.hyd, 1);  // not found: the default
  for (const int i : {0, 2, 4, 5, 6}) EXPECT_EQ(d(i).db_names.name.str(), "");
  const std::string diag = folder_->get("diagnostics.out");
  // The 23-character name must be reported whole; cut short, it could not be told from another
  // long name in the message.
  EXPECT_NE(diag.find("topo1_far_too_long_name not found (topography.hyd)"), std::string::npos);
  EXPECT_NE(diag.find("hyd9 not found (hydrology.hyd)"), std::string::npos);
  EXPECT_NE(diag.find("snowy not found (snow.sno)"), std::string::npos);
  EXPECT_NE(diag.find("fieldx not found (field.fld)"), std::string::npos);
  // A named soil-plant set that matches nothing is reported; "null" names none.
  EXPECT_NE(diag.find("i not found (soil_plant.ini)"), std::string::npos);
  EXPECT_EQ(diag.find("null not found"), std::string::npos);
}

// Record 0 is the defaults' place and may be given: an HRU naming it takes the file's values.
// A name that a database holding records lacks (a typo) would run the HRU on the database's
// first record: the run stops naming the line, the record, the name and the database. "null"
// names no soil-plant set, snow or field; a database without records is left to the set-up
// check of the databases that file.cio names.
TEST_F(HruData, NameADatabaseHoldingRecordsLacksStops) {
  auto& c = database_counts_module::database_counts;
  db_module::lum.allocate(0, 1);
  db_module::lum(1).name = "lu1";
  db_module::sol_plt_ini.allocate(1, 1);
  db_module::sol_plt_ini(1).name = "spi1";
  db_module::soildb.allocate(0, 1);
  db_module::soildb(1).name = "soil1";
  db_module::snodb.allocate(0, 1);
  db_module::snodb(1).name = "snow1";
  hru_hydrology_module::field_db.allocate(0, 1);
  hru_hydrology_module::field_db(1).name = "field1";
  // The counts, not the arrays, decide whether a missing name stops the run: the last part of this
  // test sets only the land use count to 0, leaves its array filled, and the same kind of name
  // passes.
  c.landuse_count = c.soil_plant_ini_count = c.soil_count = c.snow_count = c.field_count = c.topography_count = 1;
  c.hydrology_count = 2;
  // Each stopping case differs from the first line in one name only, so the message can come from
  // that column alone.
  const struct {
    const char* line;     // record 2 of hru-data.hru, on line 3
    const char* message;  // nullptr: no stop
  } cases[] = {
      {"2 h2 topo1 hyd2 soil1 lu1 spi1 null snow1 field1", nullptr},
      {"2 h2 topo1 hyd2 soil1 lu1 null null null null", nullptr},
      {"2 h2 topo1 hyd2 soil1 lu2 spi1 null snow1 field1",
       "hru-data.hru line 3: HRU data record 2 (h2) names land use \"lu2\", but the land use database "
       "\"landuse.lum\" does not hold it"},
      {"2 h2 topo1 hyd2 soil1 lu1 spi2 null snow1 field1",
       "names soil-plant set \"spi2\", but the soil-plant set database \"soil_plant.ini\" does not hold it"},
      {"2 h2 topo2 hyd2 soil1 lu1 spi1 null snow1 field1",
       "names topography \"topo2\", but the topography database \"topography.hyd\" does not hold it"},
      {"2 h2 topo1 hyd3 soil1 lu1 spi1 null snow1 field1",
       "names hydrology \"hyd3\", but the hydrology database \"hydrology.hyd\" does not hold it"},
      {"2 h2 topo1 hyd2 soil2 lu1 spi1 null snow1 field1",
       "names soil \"soil2\", but the soil database \"soils.sol\" does not hold it"},
      {"2 h2 topo1 hyd2 soil1 lu1 spi1 null snow2 field1",
       "names snow \"snow2\", but the snow database \"snow.sno\" does not hold it"},
      {"2 h2 topo1 hyd2 soil1 lu1 spi1 null snow1 field2",
       "names field \"field2\", but the field database \"field.fld\" does not hold it"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    hrus(1);
    folder_->put("hru-data.hru", std::string(heading) + k.line + "\n");
    test_support::expect_stop_with(test_support::run_capturing_stop([] { hru_data_read(); }), k.message);
  }
  // The same names against databases without records keep the defaults here.
  c.landuse_count = 0;
  hrus(1);
  folder_->put("hru-data.hru", std::string(heading) + "2 h2 topo1 hyd2 soil1 lu2 spi1 null snow1 field1\n");
  // A status of -1 means the call returned without stopping.
  EXPECT_EQ(test_support::stop_status([] { hru_data_read(); }), -1);
  EXPECT_EQ(hru_module::hru_data(2).db.land_use_mgt, 1);
}

TEST_F(HruData, RecordZeroLandsInTheDefaultsPlace) {
  hrus(1);
  objects_module::spatial_object(1).props = 0;
  folder_->put("hru-data.hru", std::string(heading) + "0 h0 topo1 hyd2 s l null null null null\n");
  hru_data_records(1);
  hru_data_read();
  const auto& d = hru_module::hru_data;
  // The only record is number 0, so the array holds just that element.
  ASSERT_EQ(d.ubound(), 0);
  EXPECT_EQ(d(0).db_names.name.str(), "h0");
  EXPECT_EQ(d(0).db.hyd, 2);
  hru_data_copy();
  // Hydrology 2 differs from the default of 1, so this shows that the copy took the file's value.
  EXPECT_EQ(hru_module::hru(1).db.hyd, 2);
}

TEST_F(HruData, BadRecordNumbersStop) {
  // The record array starts at 0, so a negative number has no place in it. Each line carries its
  // own newline.
  for (const char* line : {"-1 h s t h s l i null null null\n", "-2 h t h s l i null null null\n"}) {
    SCOPED_TRACE(line);
    hrus(1);
    folder_->put("hru-data.hru", std::string(heading) + line);
    EXPECT_NE(test_support::stop_status([] { hru_data_read(); }), -1);
  }
}

TEST_F(HruData, CopyStopsOnPropertiesBeyondTheFile) {
  hrus(2);
  // The read succeeds because the file itself is valid; only the copy, which follows HRU 2 to
  // record 5, can find that the file ends at record 1.
  objects_module::spatial_object(2).props = 5;
  folder_->put("hru-data.hru", std::string(heading) + "1 h1 topo1 hyd1 s l i null null null\n");
  hru_data_records(2);
  hru_data_read();
  EXPECT_NE(test_support::stop_status([] { hru_data_copy(); }), -1);
}

TEST_F(HruData, DerivedValuesOfTheHydrologyRecord) {
  hrus(2);
  folder_->put("hru-data.hru", std::string(heading) + "1 h1 topo1 hyd1 s l i null null null\n"
                                                      "2 h2 topo1 hyd2 s l i null null null\n");
  hru_data_records(2);
  hru_data_read();
  hru_data_copy();
  hru_init_names();
  const auto& h1 = hru_module::hru(1);
  const auto& h2 = hru_module::hru(2);
  EXPECT_FLOAT_EQ(h1.area_ha, 5.f);
  // 10 ha / 100 = 0.1 km2.
  EXPECT_FLOAT_EQ(h2.km, 0.1f);
  EXPECT_FLOAT_EQ(h1.lat_len, 50.f);    // lateral length below 1e-6 becomes 50 m
  EXPECT_FLOAT_EQ(h1.perco_lim, 0.f);   // a percolation coefficient of 0 lets nothing out
  EXPECT_FLOAT_EQ(h1.petco, 1.f);       // a PET coefficient of 0 becomes 1
  // The stored value is the coefficient relative to 0.0023, here about 2.174.
  EXPECT_NEAR(h2.petco, 0.005f / 0.0023f, 1e-5f);
  EXPECT_NEAR(h2.perco_lim, 0.0049036f, 5e-5f);
}

TEST(PercoLimit, BoundedForEveryCoefficient) {
  struct C {
    float perco, lim;
  };
  // Covers both ends and the steep rise near 1: 0.9 gives only about 0.033, 1 gives 1, and 3 is
  // held at 1.
  const C cases[] = {{0.f, 0.f}, {1e-7f, 0.f}, {1e-6f, 0.f}, {0.5f, 0.0049036f}, {0.9f, 0.0325772f}, {1.f, 1.f}, {3.f, 1.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.perco);
    const float l = perco_limit(c.perco);
    // A NaN fails this too, since both comparisons with it are false.
    EXPECT_TRUE(l >= 0.f && l <= 1.f);
    EXPECT_NEAR(l, c.lim, 5e-5f);
  }
}

TEST_F(HruData, CheckerHasOneLinePerHru) {
  hrus(2);
  folder_->put("hru-data.hru", std::string(heading) + "1 h1 topo1 hyd1 s l i null null null\n"
                                                      "2 h2 topo1 hyd2 s l i null null null\n");
  hru_setup();
  const auto lines = test_support::lines_of(folder_->get("checker.out"));
  // Three heading lines and one line for each of the two HRUs.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].substr(0, 45), " " + std::string(32, ' ') + "       zmx  ");
  // 32 + 132 + 12 = 176 characters, so a changed column width shows up here.
  EXPECT_EQ(lines[3].size(), 2u * 16u + 11u * 12u + 12u);
  // The last three columns of HRU 2, each 12 characters wide.
  EXPECT_EQ(lines[4].substr(lines[4].size() - 36), "      0.5000      0.3000           0");
  EXPECT_EQ(test_support::lines_of(folder_->get("erosion.out")).size(), 3u);
  EXPECT_NE(folder_->get("files_out.out").find(" CHK                       checker.out"), std::string::npos);
}

}  // namespace
