// Operation, pesticide, fertilizer, septic and snow databases, and the order in which all
// databases are read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "control/input_file_module.h"
#include "input/chem_db.h"
#include "input/chem_db_read.h"
#include "input/database_counts_module.h"
#include "input/database_read.h"
#include "input/input_support.h"
#include "input/mgt_sched_db.h"
#include "input/ops_db.h"
#include "input/ops_read.h"
#include "input/snow_read.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

// Adds nothing to its base: the name groups the tests, and copy_fixture, put and the diagnostics
// helpers come from ProjectDir.
class Databases : public input_test::ProjectDir {};

TEST_F(Databases, OperationFilesFieldByField) {
  for (const char* f : {"fertilizer.frt", "graze.ops", "irr.ops", "fire.ops", "sweep.ops", "puddle.ops"})
    copy_fixture(f);
  // The fertilizers go first because read_graze_ops looks each manure name up among them. With no
  // fertilizer records loaded, cow_manure_fresh would not be found and the run would stop.
  read_fertilizer_frt();
  irr_ops_read();
  read_graze_ops();
  read_sweep_ops();
  fire_ops_read();
  read_puddle_ops();

  // ASSERT rather than EXPECT for the counts: the lines below index the records, so a short table
  // has to end the test here.
  ASSERT_EQ(database_counts.irr_ops_count, 2);
  EXPECT_EQ(db::irrop_db(1).name, "sprinkler");
  EXPECT_FLOAT_EQ(db::irrop_db(1).amt_mm, 25.f);
  EXPECT_FLOAT_EQ(db::irrop_db(1).irr_eff, 0.75f);
  EXPECT_FLOAT_EQ(db::irrop_db(1).runoff_frac, 0.05f);
  // Records count from 1, but extra is indexed from 0, so extra[2] is the third extra value.
  EXPECT_FLOAT_EQ(db::irrop_db(1).extra[2], 3.f);
  EXPECT_FLOAT_EQ(db::irrop_db(2).dep_mm, 150.f);
  EXPECT_FLOAT_EQ(db::irrop_db(0).amt_mm, 25.4f);  // the default record

  ASSERT_EQ(database_counts.graze_ops_count, 2);
  EXPECT_EQ(db::grazeop_db(1).fertnm, "cow_manure_fresh");
  EXPECT_EQ(db::grazeop_db(1).manure_id, 2);  // the fertilizer record of that name
  EXPECT_FLOAT_EQ(db::grazeop_db(1).eat, 30.f);
  EXPECT_FLOAT_EQ(db::grazeop_db(1).tramp, 25.f);
  EXPECT_FLOAT_EQ(db::grazeop_db(1).manure, 9.4f);
  EXPECT_FLOAT_EQ(db::grazeop_db(1).biomin, 500.f);
  EXPECT_EQ(db::grazeop_db(2).manure_id, 0);  // "null": no manure, the default record, no message

  ASSERT_EQ(database_counts.fire_ops_count, 1);
  EXPECT_FLOAT_EQ(db::fire_db(1).cn2_chg, -5.f);
  EXPECT_FLOAT_EQ(db::fire_db(1).fr_left, 0.3f);
  ASSERT_EQ(database_counts.sweep_ops_count, 1);
  EXPECT_FLOAT_EQ(db::sweepop_db(1).eff, 0.8f);
  ASSERT_EQ(database_counts.puddle_ops_count, 1);
  EXPECT_FLOAT_EQ(db::pudl_db(1).pond, 3.f);
  EXPECT_FLOAT_EQ(db::pudl_db(1).sed_conc, 150.f);
  EXPECT_FLOAT_EQ(db::pudl_db(1).extra[5], 6.f);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

TEST_F(Databases, FertilizerNamesAreCutToSixteenCharacters) {
  copy_fixture("fertilizer.frt");
  read_fertilizer_frt();
  ASSERT_EQ(database_counts.fertilizer_count, 3);
  // The expected name is exactly 16 characters long (8 + 1 + 7), the full width a fertilizer name
  // keeps.
  EXPECT_EQ(db::fertdb(3).name, "ammonium_nitrate");
  EXPECT_FLOAT_EQ(db::fertdb(3).fminn, 0.35f);
  EXPECT_FLOAT_EQ(db::fertdb(2).fnh3n, 0.99f);
  EXPECT_FLOAT_EQ(db::fertdb(2).forgn, 0.016f);
}

// A manure name of up to 40 characters names a fertilizer of 16 when it agrees in those 16
// and is blank after them; one that names no fertilizer (longer than the 16 characters a
// fertilizer name keeps) stops at its line instead of grazing with a manure of no nutrients.
TEST_F(Databases, ManureNamesMatchSixteenCharacterFertilizers) {
  copy_fixture("fertilizer.frt");
  read_fertilizer_frt();
  const std::string head = "graze\nname manure eat tramp manure biomin\n";
  put("graze.ops", head + "g1 cow_manure_fresh 1 1 1 1\ng3 ammonium_nitrate 1 1 1 1\n");
  read_graze_ops();
  ASSERT_EQ(database_counts.graze_ops_count, 2);
  EXPECT_EQ(db::grazeop_db(1).manure_id, 2);
  EXPECT_EQ(db::grazeop_db(2).manure_id, 3);
  EXPECT_EQ(diagnostic_lines(), 0);
  // Both names agree with a stored fertilizer in their first 16 characters and differ only beyond
  // them (20 and 18 characters long). A comparison that simply cut the name to 16 would accept
  // them, so these cases prove the tail is checked too.
  for (const char* manure : {"cow_manure_fresh_old", "ammonium_nitrate17"}) {
    SCOPED_TRACE(manure);
    // A good record comes first, so the stop has to name the failing line and operation, not
    // merely the first record.
    put("graze.ops", head + "g1 cow_manure_fresh 1 1 1 1\ng2 " + manure + " 1 1 1 1\n");
    input_test::reader_returns_or_stops_with(
        [] { read_graze_ops(); }, std::string("graze.ops line 4: grazing operation g2 names fertilizer \"") + manure +
                                      "\", but the fertilizer database \"fertilizer.frt\" does not hold it");
  }
}

TEST_F(Databases, PuddleFileIsReadUnderItsFixedNameOnly) {
  copy_fixture("puddle.ops");
  read_puddle_ops();
  EXPECT_EQ(database_counts.puddle_ops_count, 1);
}

TEST_F(Databases, PesticideDecayFactorsFromHalfLives) {
  copy_fixture("pesticide.pes");
  read_pesticide_pes();
  ASSERT_EQ(database_counts.pesticide_count, 2);
  const auto& a = db::pestdb(1);
  EXPECT_EQ(a.name, "atrazine");
  EXPECT_FLOAT_EQ(a.koc, 100.f);
  EXPECT_FLOAT_EQ(a.solub, 33.f);
  EXPECT_FLOAT_EQ(a.mol_wt, 215.7f);
  EXPECT_FLOAT_EQ(a.ben_hlife, 100.f);
  EXPECT_FLOAT_EQ(a.pl_uptake, 0.1f);
  EXPECT_EQ(a.descrip, "herbicide");
  ASSERT_EQ(db::pestcp.ubound(), 2);
  // The factor is exp(-0.693 / half-life); 0.0693 means a half-life of 10. The tolerance is tight
  // enough to tell 0.693 from the exact ln 2, which would give 0.933033, about 1.7e-5 lower.
  EXPECT_NEAR(db::pestcp(1).soil, 0.93305, 5e-6);  // exp(-0.0693)
  EXPECT_NEAR(db::pestcp(1).foliar, std::exp(-0.693 / 5.), 1e-6);
  EXPECT_NEAR(db::pestcp(1).ben, std::exp(-0.693 / 100.), 1e-6);
  // Compared exactly with 0: a decay factor that is merely small fails.
  for (float f : {db::pestcp(2).foliar, db::pestcp(2).soil, db::pestcp(2).aq, db::pestcp(2).ben}) EXPECT_EQ(f, 0.f);
  EXPECT_EQ(db::pestcp(0).soil, 0.f);
}

TEST_F(Databases, SepticStructureAndSnowRecords) {
  copy_fixture("septic.str");
  copy_fixture("snow.sno");
  read_septic_str();
  read_snow_sno();
  ASSERT_EQ(database_counts.septic_str_count, 1);
  const auto& s = db::sep(1);
  EXPECT_EQ(s.name, "gen_septic");
  EXPECT_EQ(s.typ, 1);
  EXPECT_EQ(s.yr, 1990);
  EXPECT_EQ(s.opt, 1);
  EXPECT_FLOAT_EQ(s.area, 100.f);
  EXPECT_EQ(s.tfail, 70);
  EXPECT_FLOAT_EQ(s.z, 500.f);
  EXPECT_FLOAT_EQ(s.thk, 50.f);
  EXPECT_FLOAT_EQ(s.coef[0], 1.f);
  // The first and last of the 19 coefficients hold 1 and 19, so a value skipped or read twice on
  // the way would shift the last one.
  EXPECT_FLOAT_EQ(s.coef[18], 19.f);
  EXPECT_EQ(db::sep(0).name, "default");

  ASSERT_EQ(database_counts.snow_count, 1);
  EXPECT_FLOAT_EQ(db::snodb(1).falltmp, -1.f);
  EXPECT_FLOAT_EQ(db::snodb(1).covmx, 50.f);
  EXPECT_FLOAT_EQ(db::snodb(1).init_mm, 10.f);
}

TEST_F(Databases, MissingFilesLeaveTheDefaultRecords) {
  // Snow is switched off by name, while the other three readers look for files that this test
  // never puts in the folder. Both routes must end with record 0 alone and a count of 0.
  input_file_module::input_file_names.parameter_db.snow_sno = "null";
  irr_ops_read();
  read_snow_sno();
  read_septic_str();
  read_pesticide_pes();
  // An upper bound of 0 still means one record, the default at index 0, which the next lines read.
  ASSERT_EQ(db::irrop_db.ubound(), 0);
  EXPECT_FLOAT_EQ(db::irrop_db(0).amt_mm, 25.4f);
  EXPECT_FLOAT_EQ(db::irrop_db(0).irr_eff, 0.f);
  ASSERT_EQ(db::snodb.ubound(), 0);
  const auto& s = db::snodb(0);
  EXPECT_FLOAT_EQ(s.falltmp, 0.f);
  EXPECT_FLOAT_EQ(s.melttmp, 0.5f);
  EXPECT_FLOAT_EQ(s.meltmx, 4.5f);
  EXPECT_FLOAT_EQ(s.meltmn, 0.5f);
  EXPECT_FLOAT_EQ(s.timp, 0.8f);
  EXPECT_FLOAT_EQ(s.covmx, 25.f);
  EXPECT_FLOAT_EQ(s.cov50, 0.5f);
  EXPECT_EQ(db::sep(0).name, "default");
  EXPECT_EQ(db::pestcp.ubound(), 0);
  EXPECT_EQ(database_counts.irr_ops_count + database_counts.snow_count + database_counts.pesticide_count, 0);
}

TEST_F(Databases, TitleOnlyFileStillHasItsDefaultRecord) {
  // The file opens but ends before its column names and records. The reader must return normally
  // and still set up record 0, just as for a missing file.
  put("irr.ops", "irr.ops with only a title\n");
  irr_ops_read();
  EXPECT_EQ(database_counts.irr_ops_count, 0);
  ASSERT_EQ(db::irrop_db.ubound(), 0);
  EXPECT_FLOAT_EQ(db::irrop_db(0).amt_mm, 25.4f);
}

TEST_F(Databases, ProjectWithoutDatabaseFilesReadsDefaultsEverywhere) {
  // Runs the whole reading sequence on a folder without database files: no reader may stop, and
  // each table checked below keeps only its record 0.
  read_all_databases();
  EXPECT_EQ(db::fertdb.ubound(), 0);
  EXPECT_EQ(db::grazeop_db.ubound(), 0);
  EXPECT_EQ(db::pudl_db.ubound(), 0);
  EXPECT_EQ(db::sched.ubound(), 0);
  EXPECT_EQ(db::sched(0).op_count, 0);
  EXPECT_EQ(database_counts.sched_count, 0);
  // Missing files under the default names must not leave a line in the diagnostics either.
  EXPECT_EQ(diagnostic_lines(), 0);
}

}  // namespace
