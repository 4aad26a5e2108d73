#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "constituents/constituent_mass_module.h"
#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "input/exco_db.h"
#include "input/exco_read.h"
#include "input/input_support.h"
#include "objects/objects_module.h"
#include "support/object_tables.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;
namespace ob = objects_module;

// Four export-coefficient objects (numbers 2 to 5, after one channel) naming records 1, 2, 1
// and 0 (none).
class Exco : public input_test::ProjectDir {
 protected:
  void SetUp() override {
    ProjectDir::SetUp();
    test_support::set_object_tables({.cha = 1, .exco = 4});
    const int props[] = {1, 2, 1, 0};
    for (int k = 0; k < 4; ++k) {
      auto& o = ob::spatial_object(2 + k);
      o.props = props[k];
      o.hd.allocate(1, 1);
      o.hd(1).flo = -1.f;  // anything the reader must overwrite
      ob::object_constituents(2 + k).hd_cs.allocate(1, 1);
    }
  }
};

TEST_F(Exco, ObjectsReleaseTheLoadsOfTheirRecords) {
  for (const char* f : {"exco.exc", "exco_om.exc", "exco_pest.exc"}) copy_fixture(f);
  exco_read();
  EXPECT_EQ(database_counts.exco_count, 3);
  EXPECT_EQ(database_counts.exco_om_count, 2);
  const auto& city = ob::spatial_object(2).hd(1);
  EXPECT_FLOAT_EQ(city.flo, 1000.f);
  EXPECT_FLOAT_EQ(city.sed, 2.f);
  EXPECT_FLOAT_EQ(city.dox, 11.f);
  EXPECT_FLOAT_EQ(city.grv, 17.f);
  EXPECT_FLOAT_EQ(city.temp, 18.f);
  // The same record gives the same loads.
  EXPECT_EQ(std::memcmp(&city, &ob::spatial_object(4).hd(1), sizeof city), 0);
  // A set named "null", and record 0: nothing released.
  EXPECT_FLOAT_EQ(ob::spatial_object(3).hd(1).flo, 0.f);
  EXPECT_FLOAT_EQ(ob::spatial_object(5).hd(1).flo, 0.f);
  std::string d = diagnostics();
  EXPECT_EQ(diagnostic_lines(), 1) << d;
  EXPECT_NE(d.find("record 0"), std::string::npos) << d;
  // No pesticide in the constituent lists: no pesticide table.
  EXPECT_EQ(database_counts.exco_pest_count, 0);
  EXPECT_FALSE(ob::object_constituents(2).hd_cs(1).pest.allocated());
}

TEST_F(Exco, PesticideLoadsAndNullSets) {
  for (const char* f : {"exco.exc", "exco_om.exc", "exco_pest.exc"}) copy_fixture(f);
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.pest_list.num = 2;
  cat.total = 2;
  exco_read();
  EXPECT_EQ(database_counts.exco_pest_count, 2);
  const auto& p2 = ob::object_constituents(2).hd_cs(1).pest;
  ASSERT_EQ(p2.ubound(), 2);
  EXPECT_FLOAT_EQ(p2(1), 0.5f);
  EXPECT_FLOAT_EQ(p2(2), 0.25f);
  // Record 2's pesticide set is "null": zero masses even though a set named "null" exists.
  const auto& p3 = ob::object_constituents(3).hd_cs(1).pest;
  ASSERT_EQ(p3.ubound(), 2);
  EXPECT_FLOAT_EQ(p3(1), 0.f);
  EXPECT_FLOAT_EQ(p3(2), 0.f);
  // The object naming record 0 releases no pesticide either, and is reported once.
  EXPECT_EQ(ob::object_constituents(5).hd_cs(1).pest.ubound(), 2);
  EXPECT_FLOAT_EQ(ob::object_constituents(5).hd_cs(1).pest(1), 0.f);
  EXPECT_EQ(diagnostic_lines(), 1) << diagnostics();
}

// Every record is resolved against every set, whatever the two counts. A set name that the
// sets lack stops at its record's line instead of releasing nothing.
TEST_F(Exco, MoreRecordsThanSetsAreAllResolved) {
  put("exco_om.exc",
      "sets\nname flo\n"
      "om_a 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
      "om_b 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
      "om_c 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
  const std::string records =
      "records\nname om pest path hmet salt\n"
      "r1 om_c null null null null\nr2 null null null null null\nr3 om_a null null null null\n"
      "r4 om_b null null null null\nr5 om_c null null null null\n";
  put("exco.exc", records);
  exco_read();
  ASSERT_EQ(database_counts.exco_count, 5);
  ASSERT_EQ(database_counts.exco_om_count, 3);
  const int want[] = {3, 0, 1, 2, 3};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(db::exco_om_pos(i), want[i - 1]) << i;
  EXPECT_FLOAT_EQ(ob::spatial_object(2).hd(1).flo, 3.f);  // record 1
  EXPECT_FLOAT_EQ(ob::spatial_object(3).hd(1).flo, 0.f);  // record 2: "null", no set

  std::string misspelt = records;
  misspelt.replace(misspelt.find("r2 null"), 7, "r2 om_x");
  put("exco.exc", misspelt);
  input_test::reader_returns_or_stops_with(
      [] { exco_read(); },
      "exco.exc line 4: export-coefficient record r2 names export coefficient set \"om_x\", but the export "
      "coefficient set database \"exco_om.exc\" does not hold it");
}

// A record number that "exco.exc" does not give would let the object release nothing as if
// its record said so: the set-up stops at the object's connection line.
TEST_F(Exco, RecordTheFileDoesNotGiveStops) {
  for (const char* f : {"exco.exc", "exco_om.exc", "exco_pest.exc"}) copy_fixture(f);
  ob::spatial_object(5).props = 9;
  input_test::reader_returns_or_stops_with(
      [] { exco_read(); }, "names export-coefficient record 9, which no line of exco.exc gives (its records run to 3)");
}

TEST_F(Exco, WithoutFilesObjectsReleaseNothing) {
  exco_read();
  EXPECT_EQ(db::exco_om.ubound(), 0);
  EXPECT_FLOAT_EQ(ob::spatial_object(2).hd(1).flo, 0.f);
  // Every object names a record that does not exist; the two that name record 1 give one note,
  // written once.
  EXPECT_EQ(diagnostic_lines(), 3);
}

}  // namespace
