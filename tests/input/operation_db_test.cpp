// Tillage, harvest and chemical-application databases, the urban and septic databases, and the
// names the management schedules find in them.
#include <gtest/gtest.h>

#include <string>

#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/database_read.h"
#include "input/input_support.h"
#include "input/mgt_db.h"
#include "input/mgt_db_read.h"
#include "input/mgt_sched_db.h"
#include "input/plant_db.h"
#include "input/urban_septic_db.h"
#include "input/urban_septic_read.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

class OperationDb : public input_test::ProjectDir {};

TEST_F(OperationDb, TillageHarvestAndApplicationRecordsFieldByField) {
  for (const char* f : {"tillage.til", "harv.ops", "chem_app.ops"}) copy_fixture(f);
  tillage_til_read();
  harv_ops_read();
  chem_app_ops_read();

  ASSERT_EQ(database_counts.tillage_count, 2);
  const auto& t = db::tillage_db(2);
  EXPECT_EQ(t.name, "moldboard");
  EXPECT_FLOAT_EQ(t.mix_eff, 0.95f);
  EXPECT_FLOAT_EQ(t.mix_depth, 150.f);
  EXPECT_FLOAT_EQ(t.spare_3, 1.f);
  EXPECT_FLOAT_EQ(t.spare_5, 3.f);

  ASSERT_EQ(database_counts.harvest_count, 2);
  const auto& h = db::harvest_db(2);
  EXPECT_EQ(h.name, "hay_cut");
  EXPECT_EQ(h.harv_type, "biomass");
  EXPECT_FLOAT_EQ(h.biomass_frac, 0.6f);
  EXPECT_FLOAT_EQ(h.harv_eff, 0.9f);
  EXPECT_FLOAT_EQ(h.bm_min, 500.f);
  EXPECT_EQ(db::harvest_db(1).harv_type, "grain");

  ASSERT_EQ(database_counts.chem_app_count, 2);
  const auto& c = db::chem_app_db(1);
  EXPECT_EQ(c.name, "broadcast");
  EXPECT_EQ(c.spare_text_b, "dry");
  EXPECT_EQ(c.spare_text_c, "spread");
  EXPECT_FLOAT_EQ(c.app_eff, 0.95f);
  EXPECT_FLOAT_EQ(c.spare_r2, 1.f);
  EXPECT_FLOAT_EQ(c.surf_frac, 0.8f);
  EXPECT_FLOAT_EQ(c.spare_r6, 4.f);
  EXPECT_FLOAT_EQ(db::chem_app_db(2).app_eff, 0.99f);

  // Element 0 is the default: blank names and zeros.
  EXPECT_EQ(db::tillage_db(0).name, "");
  EXPECT_EQ(db::harvest_db(0).bm_min, 0.f);
  EXPECT_EQ(db::chem_app_db(0).surf_frac, 0.f);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

// Missing, "null", title-only and heading-only files all leave the single default element.
TEST_F(OperationDb, MissingOrEmptyFilesLeaveTheDefaultEntry) {
  auto& names = input_file_module::input_file_names;
  names.operations.chem_app_ops = "null";
  put("harv.ops", "harv.ops: heading only\nname harv_type biomass_frac harv_eff bm_min\n");
  put("tillage.til", "tillage.til: a title and nothing else\n");
  tillage_til_read();
  harv_ops_read();
  chem_app_ops_read();
  EXPECT_EQ(database_counts.tillage_count + database_counts.harvest_count + database_counts.chem_app_count, 0);
  for (int ub : {db::tillage_db.ubound(), db::harvest_db.ubound(), db::chem_app_db.ubound()}) EXPECT_EQ(ub, 0);
  EXPECT_EQ(db::tillage_db.lbound(), 0);
  EXPECT_EQ(db::tillage_db(0).mix_depth, 0.f);
}

// A record that runs over two lines takes its values from the next line; the count of lines
// then exceeds the records and the last entry keeps the default.
TEST_F(OperationDb, RecordOverTwoLinesStopsAtItsFirstLine) {
  put("tillage.til", "tillage\nheader\nfieldcult 0.3 100 0 0 0\ndisk\n0.6 150 0 0 0\nchisel 0.5 120 0 0 0\n");
  input_test::reader_returns_or_stops_with(
      [] { tillage_til_read(); }, "tillage.til line 4: the line holds 1 value of its record; value 2 is missing");
}

TEST_F(OperationDb, UrbanAndSepticRecordsFieldByField) {
  copy_fixture("urban.urb");
  copy_fixture("septic.sep");
  urban_read();
  septic_sep_read();

  ASSERT_EQ(database_counts.urban_count, 2);
  const auto& u = db::urban_db(1);
  EXPECT_EQ(u.name, "res_medium");
  EXPECT_FLOAT_EQ(u.imp_frac, 0.38f);
  EXPECT_FLOAT_EQ(u.dcimp_frac, 0.3f);
  EXPECT_FLOAT_EQ(u.curb_den, 0.24f);
  EXPECT_FLOAT_EQ(u.washoff_co, 0.18f);
  EXPECT_FLOAT_EQ(u.dirt_max, 225.f);
  EXPECT_FLOAT_EQ(u.dirt_half, 0.75f);
  EXPECT_FLOAT_EQ(u.tn_conc, 550.f);
  EXPECT_FLOAT_EQ(u.tp_conc, 223.f);
  EXPECT_FLOAT_EQ(u.no3_conc, 7.2f);
  EXPECT_FLOAT_EQ(u.urban_cn, 98.f);
  EXPECT_FLOAT_EQ(db::urban_db(2).urban_cn, 95.f);

  ASSERT_EQ(database_counts.septic_count, 3);
  const auto& s = db::septic_db(2);
  EXPECT_FLOAT_EQ(s.sep_v1, 11.f);
  EXPECT_FLOAT_EQ(s.sep_dem, 12.f);
  EXPECT_FLOAT_EQ(s.sep_nh4, 14.f);
  EXPECT_FLOAT_EQ(s.sep_orgn, 17.f);
  EXPECT_FLOAT_EQ(s.sep_mix, 20.f);
  EXPECT_FLOAT_EQ(db::septic_db(3).sep_mix, 0.25f);
  // Names are cut to 20 characters.
  EXPECT_EQ(db::septic_db(1).name, "conventional_standar");
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

// Two names that share their first 20 characters become one name, which the land uses could not
// tell apart: the read stops naming both lines.
TEST_F(OperationDb, SepticNamesAlikeInTheirFirst20CharactersStop) {
  put("septic.sep", "septic.sep\nheader\nconventional_standard_a 1 2 3 4 5 6 7 8 9 1\n"
                    "conventional_standard_b 1 2 3 4 5 6 7 8 9 0.5\n");
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [] { septic_sep_read(); },
      "septic.sep line 4: septic name \"conventional_standar\" is given again; line 3 holds it already, and records "
      "are looked up by their names"));
}

TEST_F(OperationDb, WithoutUrbanAndSepticFilesTheDefaultRecords) {
  put("septic.sep", "septic.sep: a title only\n");
  urban_read();
  septic_sep_read();
  EXPECT_EQ(database_counts.urban_count + database_counts.septic_count, 0);
  ASSERT_EQ(db::urban_db.ubound(), 0);
  ASSERT_EQ(db::septic_db.ubound(), 0);
  const auto& u = db::urban_db(0);
  const float want[] = {0.05f, 0.05f, 0.f, 0.f, 1000.f, 1.f, 0.f, 0.f, 0.f, 98.f};
  const float got[] = {u.imp_frac, u.dcimp_frac, u.curb_den, u.washoff_co, u.dirt_max,
                       u.dirt_half, u.tn_conc, u.tp_conc, u.no3_conc, u.urban_cn};
  for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(got[k], want[k]) << k;
  EXPECT_EQ(db::septic_db(0).name, "");
  EXPECT_EQ(db::septic_db(0).sep_mix, 0.f);
}

// A value of the wrong kind keeps what was read before it and the defaults after it, is
// reported with the file and line, and the next record is read.
// A value that does not read would leave the urban land on defaults from there on: the run
// stops naming the file, the line and the field.
TEST_F(OperationDb, UnreadableUrbanValueStops) {
  put("urban.urb", "urban\nheader\nu1 0.4 0.3 0.2 bad 300 2 0 0 0 90\nu2 0.5 0.5 0 0 100 1 0 0 0 97\n");
  input_test::reader_returns_or_stops_with(
      [] { urban_read(); }, "file \"urban.urb\", line 3: cannot read \"bad\" as a real number (field 5)");
}

// The schedules find plants, transplants, tillage, harvest and application records by name.
TEST_F(OperationDb, SchedulesLinkToTheRecordsOfTheirNames) {
  for (const char* f : {"plants.plt", "transplant.plt", "tillage.til", "harv.ops", "chem_app.ops", "fertilizer.frt"})
    copy_fixture(f);
  put("management.sch",
      "schedules\nheader\nrot 4 0\n"
      "plnt 4 20 0 potato potato_sprout 0\n"
      "till 4 10 0 moldboard null 0\n"
      "fert 4 25 0 elem_n injected 100\n"
      "harv 9 1 0 potato hay_cut 0\n");
  read_all_databases();
  ASSERT_EQ(database_counts.sched_count, 1);
  const auto& ops = db::sched(1).ops;
  EXPECT_EQ(ops(1).option_index, 2);  // potato
  EXPECT_EQ(ops(1).method_index, 2);  // potato_sprout
  EXPECT_EQ(ops(2).option_index, 2);  // moldboard
  EXPECT_EQ(ops(3).method_index, 2);  // injected
  EXPECT_EQ(ops(4).option_index, 2);  // hay_cut
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

}  // namespace
