// Heavy-metal and salt-ion loads of the export-coefficient objects.
#include <gtest/gtest.h>

#include <string>

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/dr_cs_read.h"
#include "input/exco_db.h"
#include "input/exco_read.h"
#include "input/input_support.h"
#include "objects/objects_module.h"
#include "support/object_tables.h"
#include "support/test_folder.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;
namespace ob = objects_module;

// Four export-coefficient objects (numbers 2 to 5, after one channel) naming the "exco.exc"
// records 1, 2, 3 and 0 (none): record 1 names load records that exist,
// record 2 "null" and record 3 names that none of the load files holds.
class ExcoCs : public input_test::ProjectDir {
 protected:
  void SetUp() override {
    ProjectDir::SetUp();
    test_support::set_object_tables({.cha = 1, .exco = 4});
    const int props[] = {1, 2, 3, 0};
    for (int k = 0; k < 4; ++k) {
      ob::spatial_object(2 + k).props = props[k];
      ob::spatial_object(2 + k).hd.allocate(1, 1);
      ob::object_constituents(2 + k).hd_cs.allocate(1, 1);
    }
    put("exco.exc",
        "records\nname om pest path hmet salt\n"
        "r1 null null null metal_a src1\n"
        "r2 null null null null null\n"
        "r3 null null null metal_x src_x\n");
  }
  static void constituents(int nhmet, int nsalt) {
    auto& cat = constituent_mass_module::constituent_catalog;
    cat.hmet_list.num = nhmet;
    cat.salt_list.num = nsalt;
    cat.total = nhmet + nsalt;
  }
  static const plat::Array1<float>& salt(int iob) { return ob::object_constituents(iob).hd_cs(1).salt; }
  static const plat::Array1<float>& hmet(int iob) { return ob::object_constituents(iob).hd_cs(1).hmet; }
};

TEST_F(ExcoCs, ObjectsReleaseTheLoadsOfTheirRecords) {
  put("exco_salt.exc", "salt loads\nname so4 ca\nsrc1 1.5 2.0\nsrc2 7.0 7.0\n");
  put("exco_hmet.exc", "metal loads\nname cd\nmetal_a 0.25\n");
  constituents(1, 2);
  const std::string misspelt = test_support::read_file(dir_ / "exco.exc");
  put("exco.exc",
      "records\nname om pest path hmet salt\n"
      "r1 null null null metal_a src1\n"
      "r2 null null null null null\n"
      "r3 null null null null null\n");
  exco_read();
  EXPECT_EQ(database_counts.exco_salt_count, 2);
  EXPECT_EQ(database_counts.exco_hmet_count, 1);
  EXPECT_EQ(db::exco_salt_db(1).name, "src1");
  // The record of that name gives the loads.
  EXPECT_EQ(db::exco_salt_index(1), 1);
  ASSERT_EQ(salt(2).ubound(), 2);
  EXPECT_FLOAT_EQ(salt(2)(1), 1.5f);
  EXPECT_FLOAT_EQ(salt(2)(2), 2.0f);
  ASSERT_EQ(hmet(2).ubound(), 1);
  EXPECT_FLOAT_EQ(hmet(2)(1), 0.25f);
  // "null" and a record number outside "exco.exc": zero loads.
  for (int iob : {3, 4, 5}) {
    ASSERT_EQ(salt(iob).ubound(), 2) << iob;
    EXPECT_EQ(salt(iob)(1) + salt(iob)(2) + hmet(iob)(1), 0.f) << iob;
  }
  EXPECT_EQ(db::exco_salt_index(3), 0);
  // Record 0 is reported once, with the organic-mineral loads.
  const std::string d = diagnostics();
  ASSERT_EQ(diagnostic_lines(), 1) << d;
  EXPECT_NE(d.find("record 0"), std::string::npos) << d;

  // A load record that a load file holding records lacks stops at the record's line.
  put("exco.exc", misspelt);
  input_test::reader_returns_or_stops_with(
      [] { exco_read(); },
      "exco.exc line 5: export-coefficient record r3 names export coefficient set \"metal_x\", but the export "
      "coefficient set database \"exco_hmet.exc\" does not hold it");
  constituents(0, 2);
  input_test::reader_returns_or_stops_with(
      [] { exco_read(); },
      "exco.exc line 5: export-coefficient record r3 names export coefficient set \"src_x\", but the export "
      "coefficient set database \"exco_salt.exc\" does not hold it");
}

// A "null" salt record zeroes the salt list also without the load file; without heavy metals in
// the constituent list the heavy-metal file is not read and no heavy-metal list is touched.
TEST_F(ExcoCs, NullRecordsWithoutFilesAndGroupsNotCarried) {
  put("exco_hmet.exc", "metal loads\nname cd\nmetal_a 0.25\n");
  constituents(0, 1);
  exco_read();
  EXPECT_EQ(database_counts.exco_salt_count, 0);
  EXPECT_EQ(database_counts.exco_hmet_count, 0);
  EXPECT_EQ(db::exco_hmet_db.size(), 0);
  ASSERT_EQ(salt(3).ubound(), 1);
  EXPECT_EQ(salt(3)(1), 0.f);
  for (int iob = 2; iob <= 5; ++iob) EXPECT_FALSE(hmet(iob).allocated()) << iob;
}

// A load file that ends before its header, and records that run out of values.
TEST_F(ExcoCs, ShortFiles) {
  put("exco_salt.exc", "salt loads\n");
  constituents(0, 2);
  exco_read();
  EXPECT_EQ(database_counts.exco_salt_count, 0);
  EXPECT_EQ(salt(2)(1), 0.f);

  // A last record one value short would load 0 of its last salt: it stops.
  put("exco_salt.exc", "salt loads\nname so4 ca\nsrc1 1.5\n");
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [] { exco_read(); },
      "exco_salt.exc line 3: the file ends inside this record: it holds 2 of its 3 values; value 3 is missing"));
}

// A missing load file named in "file.cio" is not created.
TEST_F(ExcoCs, MissingLoadFileIsNotCreated) {
  input_file_module::input_file_names.exco.exco_salt_exc = "my_salt.exc";
  constituents(0, 1);
  exco_read();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "my_salt.exc"));
  EXPECT_EQ(salt(2)(1), 0.f);
}

// The constituent ratio and load sets ("dr_pest.del", "exco_path.exc", ...): a value that does not
// read is reported with the file and the line, its set keeps 0 from there on, and the sets after
// it are read as usual.
TEST_F(ExcoCs, RatioSetWithAnUnreadableValueStops) {
  put("dr_test.del",
      "ratios\nname a b\n"
      "set_a 0.5 0.25\n"
      "set_b 0.1 oops\n"
      "set_c 0.3 0.6\n");
  dr_cs_module::DR_RATIO_TABLE t;
  input_test::reader_returns_or_stops_with(
      [&] { cs_ratio_table_read("dr_test.del", 2, t); },
      "file \"dr_test.del\", line 4: cannot read \"oops\" as a real number (field 3)");
}

}  // namespace
