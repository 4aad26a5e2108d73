/*
 * Writes reservoir input files into a project folder, runs their readers, and checks the records
 * left in the global tables and in database_counts. A reader sizes its table, keeps a default
 * record in element 0 and places the file's records from 1. The assignment reader then turns set
 * names into indices in res_links, so the sets, the reservoir count and res_links must be in place
 * before it is called. Rejected input shows up as a line of diagnostics or as a stop with a
 * message. The last test covers how reservoirs get their object numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/reservoir_db.h"
#include "input/reservoir_read.h"
#include "objects/objects_module.h"
#include "support/object_tables.h"
#include "support/test_folder.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/reservoir_setup.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

class ReservoirDb : public input_test::ProjectDir {};

TEST_F(ReservoirDb, HydrologyRecordsWithDerivedVolumesAndAreas) {
  copy_fixture("hydrology.res");
  read_hydrology_res();
  // ASSERT rather than EXPECT: with a wrong count the test ends here, before records 1 to 3 are
  // indexed.
  ASSERT_EQ(database_counts.hydrology_res_count, 3);
  const auto& a = db::res_hyddb(1);
  EXPECT_EQ(a.name, "res_full");
  EXPECT_EQ(a.yr_op, 1990);
  EXPECT_EQ(a.mon_op, 4);
  EXPECT_FLOAT_EQ(a.psa, 120.f);
  EXPECT_FLOAT_EQ(a.pvol, 500.f);
  EXPECT_FLOAT_EQ(a.esa, 150.f);
  EXPECT_FLOAT_EQ(a.evol, 700.f);
  EXPECT_FLOAT_EQ(a.k_res, 0.5f);
  EXPECT_FLOAT_EQ(a.evrsv, 0.8f);
  EXPECT_FLOAT_EQ(a.rise_co, 0.1f);
  EXPECT_FLOAT_EQ(a.fall_co, 0.2f);

  const auto& e = db::res_hyddb(2);  // nothing given
  // With no sizes in the file, the others follow from the principal volume of 60000: evol is 1.11
  // x 60000 = 66600, psa is 0.08 x 60000 = 4800 and esa is 1.5 x 4800 = 7200.
  EXPECT_FLOAT_EQ(e.pvol, 60000.f);
  EXPECT_FLOAT_EQ(e.evol, 66600.f);
  EXPECT_FLOAT_EQ(e.psa, 4800.f);
  EXPECT_FLOAT_EQ(e.esa, 7200.f);
  EXPECT_FLOAT_EQ(e.evrsv, 0.6f);

  const auto& v = db::res_hyddb(3);  // only the emergency volume
  // Here the chain starts from the emergency volume: pvol is 0.9 x 100 = 90, then psa is 0.08 x 90
  // = 7.2 and esa is 1.5 x 7.2 = 10.8. The given evol must survive; recomputing it from pvol would
  // give 99.9.
  EXPECT_FLOAT_EQ(v.pvol, 90.f);
  EXPECT_FLOAT_EQ(v.evol, 100.f);
  EXPECT_FLOAT_EQ(v.psa, 7.2f);
  EXPECT_FLOAT_EQ(v.esa, 10.8f);

  EXPECT_FLOAT_EQ(db::res_hyddb(0).evrsv, 0.7f);  // the default record is not derived
  EXPECT_FLOAT_EQ(db::res_hyddb(0).pvol, 0.f);
}

TEST_F(ReservoirDb, OperationMonthOutsideTheYearIsReported) {
  // Month 13 is the only value out of place; areas and volumes are all given. The read returns
  // instead of stopping and leaves one diagnostic line.
  put("hydrology.res", "title\nheader\nr1 2000 13 1 1 1 1 0.1 0.7 0 0\n");
  read_hydrology_res();
  EXPECT_EQ(diagnostic_lines(), 1) << diagnostics();
}

TEST_F(ReservoirDb, SedimentAndWeirRecords) {
  copy_fixture("sediment.res");
  copy_fixture("weir.res");
  read_sediment_res();
  read_weir_res();
  ASSERT_EQ(database_counts.sediment_res_count, 1);
  const auto& s = db::res_seddb(1);
  EXPECT_FLOAT_EQ(s.nsed, 50.f);
  EXPECT_FLOAT_EQ(s.sed_carbon, 2.5f);
  EXPECT_FLOAT_EQ(s.sed_bd, 1.1f);
  EXPECT_FLOAT_EQ(s.sed_decay, 0.184f);
  EXPECT_FLOAT_EQ(s.sed_velocity, 1.5f);
  // Element 0 keeps its own defaults even after a file has filled the records from 1 on.
  EXPECT_FLOAT_EQ(db::res_seddb(0).nsed, 0.f);
  ASSERT_EQ(database_counts.weir_res_count, 2);
  EXPECT_EQ(db::res_weir(2).name, "weir_two");
  EXPECT_FLOAT_EQ(db::res_weir(2).weir_c, 1.8f);
  EXPECT_FLOAT_EQ(db::res_weir(2).weir_k, 2.4f);
  EXPECT_FLOAT_EQ(db::res_weir(2).weir_w, 4.f);
  EXPECT_FLOAT_EQ(db::res_weir(2).weir_hgt, 1.f);
  EXPECT_FLOAT_EQ(db::res_weir(0).weir_c, 1.84f);
  EXPECT_FLOAT_EQ(db::res_weir(0).weir_k, 2.6f);
  EXPECT_FLOAT_EQ(db::res_weir(0).weir_w, 2.5f);
}

TEST_F(ReservoirDb, ConstituentParametersNeedTheNutrientFile) {
  copy_fixture("cs_res");
  read_cs_res();
  ASSERT_EQ(database_counts.cs_res_count, 2);
  const auto& c = db::res_csdb(1);
  EXPECT_EQ(c.name, "cs_a");
  // The tables count records from 1, but the arrays inside a record count constituents from 0, so
  // [2] is the third constituent.
  EXPECT_FLOAT_EQ(c.cs_settle[2], 0.004f);
  EXPECT_FLOAT_EQ(c.cs_rate[0], 0.06f);
  EXPECT_FLOAT_EQ(c.cs_theta[1], 1.06f);
  EXPECT_FLOAT_EQ(c.cs_conc_init[2], 0.7f);
  EXPECT_FLOAT_EQ(db::res_csdb(0).cs_rate[1], 0.03f);

  // The file is still in the folder, yet the name "null" means no input. The second read must also
  // clear the first one's result: the count drops from 2 to 0 and just the default element
  // remains.
  input_file_module::input_file_names.reservoir.nutrients_res = "null";
  read_cs_res();
  EXPECT_EQ(database_counts.cs_res_count, 0);
  EXPECT_EQ(db::res_csdb.ubound(), 0);
}

// The day's reaction rate is cs_rate x cs_theta^(T - 20): a theta of 0 or below for a
// constituent the run carries stops the read naming the file and line; the parameters of
// constituents the run does not carry are not checked.
TEST_F(ReservoirDb, ConstituentThetaNotAboveZeroStops) {
  struct Case {
    int ncs;
    const char* thetas;
    const char* message;  // empty: accepted
  };
  std::string head = "cs_res\nheader\n";
  for (int i = 0; i < 12; ++i) head += "note\n";
  head += "name settle rate theta init\n";
  // With one constituent carried, "1.07 0 -1" passes because the check ends after 1.07. With five
  // carried, it goes on to the third theta, -1, and stops there.
  for (const Case c : {Case{3, "1.07 1.06 1.05", ""}, Case{1, "1.07 0 -1", ""}, Case{0, "0 0 0", ""},
                       Case{1, "0 1.06 1.05", "cs_res line 17: cs_theta 0.000000 of constituent 1 of record bad"},
                       Case{5, "1.07 1.06 -1", "cs_res line 17: cs_theta -1.000000 of constituent 3 of record bad"}}) {
    SCOPED_TRACE(std::to_string(c.ncs) + ": " + c.thetas);
    constituent_mass_module::constituent_catalog.cs_list.num = c.ncs;
    put("cs_res", head + "ok 0.001 0.001 0.001 0.05 0.03 0 1.08 1.08 1.08 0 0 0\n" +
                      "bad 0.001 0.001 0.001 0.05 0.03 0 " + c.thetas + " 0 0 0\n");
    // The result is true when the read came back without a stop; the count is checked just for
    // those cases.
    if (input_test::reader_returns_or_stops_with([] { read_cs_res(); }, c.message)) {
      EXPECT_EQ(database_counts.cs_res_count, 2);
    }
  }
}

TEST_F(ReservoirDb, ConstituentAssignmentsPlacedByIdAndLinked) {
  copy_fixture("cs_res");
  copy_fixture("reservoir.res_cs");
  read_cs_res();
  database_counts.reservoir_res_count = 2;  // as the "reservoir.res" reader leaves it
  // The reader writes its indices into res_links, so elements 1 and 2 must exist before the call.
  reservoir_module::res_links.allocate(0, 2);
  db::res_salt_db.allocate(0, 1);
  // A salt set entered by hand, with its count, gives the salt name in the assignment file
  // something to match; the index expected below is its position, 1.
  db::res_salt_db(1).name = "salt_x";
  database_counts.salt_res_count = 1;
  read_reservoir_res_cs();
  // The table is sized by the two reservoirs, not by the highest id in the file, so the row for
  // reservoir 7 has no place and is reported.
  ASSERT_EQ(db::res_cs_assign.ubound(), 2);
  EXPECT_EQ(db::res_cs_assign(1).name, "res_a");
  EXPECT_EQ(db::res_cs_assign(2).name, "res_b");
  EXPECT_EQ(reservoir_module::res_links(1).cs, 1);
  EXPECT_EQ(reservoir_module::res_links(2).cs, 2);
  EXPECT_EQ(reservoir_module::res_links(1).salt, 1);
  std::string d = diagnostics();
  EXPECT_EQ(diagnostic_lines(), 1) << d;  // reservoir 7 has no record
  EXPECT_NE(d.find("reservoir.res_cs line 4"), std::string::npos) << d;
}

TEST_F(ReservoirDb, SwitchedOffConstituentSetsGiveNoConstituentIndex) {
  copy_fixture("cs_res");
  copy_fixture("reservoir.res_cs");
  input_file_module::input_file_names.reservoir.nutrients_res = "null";
  read_cs_res();
  database_counts.reservoir_res_count = 2;
  reservoir_module::res_links.allocate(0, 2);
  read_reservoir_res_cs();
  ASSERT_EQ(db::res_cs_assign.ubound(), 2);
  EXPECT_EQ(db::res_cs_assign(1).cs, "cs_a");  // the row is read ...
  EXPECT_EQ(reservoir_module::res_links(1).cs, 0);  // ... but names no set
  EXPECT_EQ(reservoir_module::res_links(2).cs, 0);
}

TEST_F(ReservoirDb, WithoutReservoirsOnlyTheDatabasesAreRead) {
  copy_fixture("hydrology.res");
  copy_fixture("reservoir.res_cs");
  // The count is 2 and the assignment file is present, so neither an empty count nor a missing
  // file explains why it stays unread.
  database_counts.reservoir_res_count = 2;
  res_setup();
  EXPECT_EQ(database_counts.hydrology_res_count, 3);
  EXPECT_FALSE(db::res_cs_assign.allocated());  // "reservoir.res_cs" is not opened
  EXPECT_FALSE(reservoir_module::res_ob.allocated());
}

TEST_F(ReservoirDb, MissingFilesLeaveDefaultRecords) {
  // Two ways of having no input are covered: the weir file is named "null", while the hydrology
  // and sediment files are simply not in the folder.
  input_file_module::input_file_names.reservoir.weir_res = "null";
  read_hydrology_res();
  read_sediment_res();
  read_weir_res();
  EXPECT_EQ(db::res_hyddb.ubound(), 0);
  EXPECT_EQ(db::res_seddb.ubound(), 0);
  EXPECT_EQ(db::res_weir.ubound(), 0);
  EXPECT_EQ(database_counts.hydrology_res_count + database_counts.sediment_res_count + database_counts.weir_res_count,
            0);
}

TEST_F(ReservoirDb, ReservoirsTakeTheirObjectAndRecordNumbers) {
  test_support::set_object_tables({.cha = 2, .res = 2});  // reservoirs are objects 3 and 4
  // The two channels take objects 1 and 2, so reservoir i is object 2 + i. Different props values,
  // 5 and 2, would reveal swapped or shifted objects.
  objects_module::spatial_object(3).props = 5;
  objects_module::spatial_object(4).props = 2;
  res_allocate_init();
  res_objects_assign();
  EXPECT_EQ(reservoir_module::res_ob(1).ob, 3);
  EXPECT_EQ(reservoir_module::res_ob(1).props, 5);
  EXPECT_EQ(reservoir_module::res_ob(2).ob, 4);
  EXPECT_EQ(reservoir_module::res_ob(2).props, 2);
}

}  // namespace
