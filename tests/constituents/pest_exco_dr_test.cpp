// The constituent tables of the export-coefficient and delivery-ratio objects: pathogen loads
// ("exco_path.exc") and pesticide ratios ("dr_pest.del"), linked by record name.
#include <gtest/gtest.h>

#include <filesystem>

#include "constituents/constituent_mass_module.h"
#include "constituents/dr_cs_module.h"
#include "control/module_reset.h"
#include "input/delratio_module.h"
#include "input/database_counts_module.h"
#include "input/dr_cs_read.h"
#include "input/exco_db.h"
#include "input/exco_path.h"
#include "pest_support.h"
#include "support/object_tables.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

namespace {

// Objects 1..n of one type with a total outflow mass each, object k defined by record k.
void objects_with_masses(int n, bool exco) {
  // The conditional picks which of the two counts receives n; the other keeps its default. The
  // tables must be sized before the loop below writes to objects 1..n.
  test_support::ObjectCounts c;
  (exco ? c.exco : c.dr) = n;
  test_support::set_object_tables(c);
  for (int iob = 1; iob <= n; ++iob) {
    objects_module::object_constituents(iob).hd_cs.allocate(1, 1);
    objects_module::spatial_object(iob).props = iob;
  }
}

const constituent_mass_module::CONSTITUENT_MASS& total_out(int iob) {
  return objects_module::object_constituents(iob).hd_cs(1);
}

}  // namespace

TEST(PestExcoDr, DeliveryRatioObjectsTakeTheRatiosOfTheirNamedRecord) {
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(1.f, 2, 0);
  // After the title and header lines, each row holds a name and one ratio per pesticide. The name
  // r2 appears twice with different ratios, so the values read show which row was taken.
  dir.put("dr_pest.del", "dr_pest.del\nname p1 p2\nr1 0.5 0.25\nr2 1.0 1.0\nr2 0.1 0.1\n");
  auto& db = delratio_module::delratio_db;
  db.allocate(1, 3);
  db(1).pest_name = "r2";
  db(2).pest_name = "null";  // no set
  db(3).pest_name = "r1";
  // The objects must exist before the read, since dr_read_pest writes the ratios into their
  // hd_cs(1).
  objects_with_masses(3, false);
  dr_read_pest();
  const auto& t = dr_cs_module::dr_pest;
  ASSERT_EQ(t.names.ubound(), 3);
  EXPECT_EQ(t.link(1), 2);  // the first record of a name twice in the file
  EXPECT_EQ(t.link(2), 0);
  EXPECT_FLOAT_EQ(total_out(1).pest(1), 1.f);
  EXPECT_FLOAT_EQ(total_out(1).pest(2), 1.f);
  EXPECT_FLOAT_EQ(total_out(2).pest(1), 0.f);
  // Object 3 uses record 3, which names r1, so its second pesticide gets 0.25.
  EXPECT_FLOAT_EQ(total_out(3).pest(2), 0.25f);
  // A set that the file lacks would pass no pesticide on without a word: it stops.
  db(2).name = "dr2";
  // The name "null" gave link 0 and zero ratios, but any other name has to be found in the file.
  // The same record therefore now stops the read.
  db(2).pest_name = "r9";
  test_support::expect_stop_with(test_support::run_capturing_stop(dr_read_pest),
                                 "delivery-ratio record dr2 names delivery ratio set \"r9\", but the delivery ratio "
                                 "set database \"dr_pest.del\" does not hold it");
  reset_all_modules();
}

TEST(PestExcoDr, AnExportRecordNamedNullReleasesNoPathogens) {
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(1.f, 0, 1);
  // The file deliberately holds a row called null with a load of 500. The zero expected for object
  // 1 shows that the name means no set even when a row matches it.
  dir.put("exco_path.exc", "exco_path.exc\nname ecoli\nnull 500.0\nfarm 2.5e6\n");
  auto& db = db_module::exco_db;
  db.allocate(0, 2);
  db(1).path_name = "null";
  db(2).path_name = "farm";
  // The records are filled by hand here, so their count is set by hand too.
  database_counts_module::database_counts.exco_count = 2;
  objects_with_masses(2, true);
  exco_read_path();
  EXPECT_FLOAT_EQ(total_out(1).path(1), 0.f);
  EXPECT_FLOAT_EQ(total_out(2).path(1), 2.5e6f);
  reset_all_modules();
}

TEST(PestExcoDr, WithoutPesticidesTheRecordsAreNamesOnlyAndAMissingFileGivesZeros) {
  test_support::TestFolder dir({}, true);
  pest_test::make_hru(1.f, 0, 0);
  dir.put("dr_pest.del", "t\nh\nr1\nr2\n");
  delratio_module::delratio_db.allocate(1, 1);
  delratio_module::delratio_db(1).pest_name = "r2";
  dr_read_pest();
  EXPECT_EQ(dr_cs_module::dr_pest.names.ubound(), 2);
  // Names are linked even with no ratio columns: r2 is the second row, hence 2.
  EXPECT_EQ(dr_cs_module::dr_pest.link(1), 2);
  pest_test::make_hru(1.f, 1, 0);
  delratio_module::delratio_db.allocate(1, 1);
  delratio_module::delratio_db(1).pest_name = "r2";
  objects_with_masses(1, false);
  // The record still names r2, yet with the whole file gone the read does not stop, unlike a name
  // absent from an existing file. The table ends up empty and the ratio is zero.
  std::filesystem::remove(dir.path() / "dr_pest.del");
  dr_read_pest();
  EXPECT_EQ(dr_cs_module::dr_pest.names.ubound(), 0);
  EXPECT_FLOAT_EQ(total_out(1).pest(1), 0.f);
  reset_all_modules();
}
