// Reservoir set-up: the surface-area relation, the initial volumes and constituents, the
// release kind of each reservoir's record, the initial-set reports and the release chosen
// from a release-condition table.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "constituents/constituent_mass_module.h"
#include "constituents/water_body_ini_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/reservoir_db.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"
#include "water_bodies/reservoir_initial.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/reservoir_release_conds.h"
#include "water_bodies/reservoir_setup.h"

namespace {

namespace rm = reservoir_module;
namespace db = db_module;
using database_counts_module::database_counts;

class ReservoirSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace(std::string(), true);
    reset_all_modules();
    auto& t = time_module::sim_time;
    t.yr_start = t.yr = 2000;
    t.mon_start = t.mon = 6;
    plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
    plat::wlist(plat::DIAGNOSTICS_UNIT, "DIAGNOSTICS.OUT FILE");
  }
  void TearDown() override {
    folder_.reset();
    reset_all_modules();
  }
  std::string diagnostics() const {
    plat::flush_unit(plat::DIAGNOSTICS_UNIT);
    return folder_->get("diagnostics.out");
  }
  std::optional<test_support::TestFolder> folder_;
};

// Hand values: the exponent is the slope of log area over log volume between the spillways,
// at most 0.9, and the relation passes through the principal spillway.
TEST(ReservoirSurfaceArea, CoefficientsFromTheSpillways) {
  struct Case {
    float psa, pvol, esa, evol;  // ha, m^3
    float br2, br1;
  };
  const Case cases[] = {
      {100.f, 5.0e5f, 150.f, 8.0e5f, 0.862685f, 1.2122264e-3f},  // volume ratio under 10
      {10.f, 1.0e5f, 50.f, 2.0e6f, 0.537244f, 2.0595964e-2f},
      {20.f, 1.0e5f, 20.f, 3.0e5f, 0.9f, 6.3245553e-4f},        // no larger emergency area
      {10.f, 1.0e5f, 1000.f, 2.0e5f, 0.9f, 3.1622777e-4f},      // steeper than 0.9: capped
      {0.f, 1.0e5f, 50.f, 2.0e5f, 0.9f, 0.1f},                  // no principal area
      {0.f, 0.f, 0.f, 0.f, 0.9f, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.psa << " ha " << c.pvol << " m3, " << c.esa << " ha " << c.evol << " m3");
    const SurfaceAreaRelation s = res_surface_area_relation(c.psa, c.pvol, c.esa, c.evol);
    EXPECT_NEAR(s.br2, c.br2, 1e-5f);
    EXPECT_NEAR(s.br1, c.br1, c.br1 * 1e-4f);
    if (c.psa > 0.f) {
      EXPECT_NEAR(s.br1 * std::pow(c.pvol, s.br2), c.psa, c.psa * 1e-4f);
    }
    if (c.psa > 0.f && s.br2 < 0.9f) {
      EXPECT_NEAR(s.br1 * std::pow(c.evol, s.br2), c.esa, c.esa * 1e-4f);
    }
  }
}

// Two reservoirs filled as the readers fill them: the first operates from before the run and
// starts from its initial sets; the second starts after the first simulated month and stays empty
// (with the bed-water exchange factor of its sediment record all the same).
TEST_F(ReservoirSetup, InitialVolumesAndConstituents) {
  namespace cm = constituent_mass_module;
  namespace wi = water_body_ini_module;
  auto& oc = object_counts_module::object_counts;
  oc.res = 2;
  oc.first_res = 4;
  auto& cat = cm::constituent_catalog;
  cat.pest_list.num = 1;
  cat.pest_list.db_index.allocate(1, 1, 1);
  cat.salt_list.num = 2;
  cat.cs_list.num = 4;
  cat.total = 7;
  db::pestdb.allocate(0, 1);
  db::pestdb(1).mol_wt = 200.f;

  auto& dc = database_counts;
  db::res_hyddb.allocate(0, 2);
  db::res_hyddb(1) = {.name = "hyd_a", .yr_op = 1999, .mon_op = 9, .psa = 10.f, .pvol = 10.f, .esa = 50.f,
                      .evol = 200.f, .rise_co = 0.3f, .fall_co = 0.2f};
  db::res_hyddb(2) = {.name = "hyd_b", .yr_op = 2000, .mon_op = 7, .psa = 20.f, .pvol = 40.f};
  dc.hydrology_res_count = 2;
  db::res_seddb.allocate(0, 1);
  db::res_seddb(1).sed_bd = 1.325f;
  dc.sediment_res_count = 1;
  wi::om_water_ini.allocate(0, 1);
  wi::om_water_ini(1) = {.flo = 0.5f, .sed = 20.f, .no3 = 2.f};
  dc.om_water_ini_count = 1;
  wi::pest_water_ini.allocate(1, 1);
  wi::pest_water_ini(1).water.allocate(1, 1, 3.f);
  wi::pest_water_ini(1).benthic.allocate(1, 1, 4.f);
  dc.pest_water_ini_count = 1;
  db::res_salt_db.allocate(0, 1);
  db::res_salt_db(1).salt_conc.allocate(1, 2, 0.f);
  db::res_salt_db(1).salt_conc(1) = 100.f;
  db::res_salt_db(1).salt_conc(2) = 8.f;
  dc.salt_res_count = 1;
  db::res_csdb.allocate(0, 1);
  db::res_csdb(1).cs_conc_init[0] = 1.f;
  db::res_csdb(1).cs_conc_init[2] = 5.f;
  dc.cs_res_count = 1;

  res_allocate_init();
  rm::res_ob(1).props = 2;  // reservoir 1 uses record 2, reservoir 2 record 1
  rm::res_ob(2).props = 1;
  rm::res_links.allocate(0, 2);
  rm::res_links(2) = {.init = 1, .hyd = 1, .sed = 1, .salt = 1, .cs = 1};
  rm::res_links(1) = {.init = 1, .hyd = 2, .sed = 1};
  rm::res_init_links.allocate(0, 1);
  reservoir_init_volumes();

  const auto& a = rm::res_ob(1);
  EXPECT_EQ(a.ob, 4);
  EXPECT_FLOAT_EQ(a.pvol, 1.0e5f);
  EXPECT_FLOAT_EQ(a.evol, 2.0e6f);
  EXPECT_FLOAT_EQ(a.weir_hgt, 1.f);  // 1e5 m3 over 10 ha
  EXPECT_NEAR(a.br2, 0.537244f, 1e-5f);
  EXPECT_FLOAT_EQ(a.rise_co, 0.3f);
  EXPECT_FLOAT_EQ(a.fall_co, 0.2f);
  const auto& s = rm::res_stor(1);
  EXPECT_FLOAT_EQ(s.flo, 5.0e4f);     // half the principal volume
  EXPECT_FLOAT_EQ(s.sed, 1.f);        // 20 mg/L in 5e4 m3, t
  EXPECT_FLOAT_EQ(s.no3, 100.f);      // 2 mg/L in 5e4 m3, kg
  EXPECT_FLOAT_EQ(rm::res_stor_init(1).flo, s.flo);
  EXPECT_NEAR(rm::res_wb_d(1).area, a.br1 * std::pow(5.0e4f, a.br2), 1e-5f);
  EXPECT_LT(rm::res_wb_d(1).area, a.psa);
  const auto& w = rm::res_water_cs(1);
  EXPECT_FLOAT_EQ(w.pest(1), 3.f);
  EXPECT_FLOAT_EQ(rm::res_benthic_cs(1).pest(1), 4.f);
  EXPECT_FLOAT_EQ(a.pest_diff(1), 100.f);  // 200 x (1 - 1.325 / 2.65)
  EXPECT_FLOAT_EQ(w.salt_conc(1), 100.f);
  EXPECT_FLOAT_EQ(w.salt(1), 5000.f);      // 100 g/m3 in 5e4 m3, kg
  EXPECT_FLOAT_EQ(w.salt(2), 400.f);
  ASSERT_EQ(w.cs.ubound(), 4);             // every cs constituent has a value
  EXPECT_FLOAT_EQ(w.cs(1), 50.f);
  EXPECT_FLOAT_EQ(w.cs(3), 250.f);
  EXPECT_FLOAT_EQ(w.cs(4), 0.f);
  EXPECT_FLOAT_EQ(w.cs_conc(4), 0.f);

  // Starts in July of the first year, after the run's first month: nothing stored.
  const auto& b = rm::res_ob(2);
  EXPECT_FLOAT_EQ(b.pvol, 4.0e5f);
  EXPECT_FLOAT_EQ(b.br2, 0.9f);
  EXPECT_FLOAT_EQ(rm::res_stor(2).flo, 0.f);
  EXPECT_FLOAT_EQ(rm::res_wb_d(2).area, 0.f);
  EXPECT_FLOAT_EQ(rm::res_water_cs(2).pest(1), 0.f);
  EXPECT_FLOAT_EQ(rm::res_water_cs(2).salt(1), 0.f);
  // Its bed still exchanges pesticide with its water once it operates.
  EXPECT_FLOAT_EQ(b.pest_diff(1), 100.f);
}

// Allocation follows the constituent counts: no constituent, no per-reservoir list.
TEST_F(ReservoirSetup, AllocationFollowsTheConstituentCounts) {
  object_counts_module::object_counts.res = 3;
  res_allocate_init();
  EXPECT_EQ(rm::res_ob.ubound(), 3);
  EXPECT_EQ(rm::res_ob(3).rel_tbl, "d");
  EXPECT_EQ(rm::res_stor.lbound(), 0);
  EXPECT_EQ(rm::res_wb_d.ubound(), 3);
  EXPECT_FALSE(rm::res_water_cs(1).pest.allocated());
  EXPECT_FALSE(rm::bres_pest_d.allocated());

  reset_all_modules();
  object_counts_module::object_counts.res = 1;
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.path_list.num = 2;
  cat.total = 2;
  res_allocate_init();
  EXPECT_EQ(rm::res_water_cs(1).path.ubound(), 2);
  EXPECT_EQ(rm::res_benthic_cs(1).path.ubound(), 2);
  EXPECT_FALSE(rm::res_water_cs(1).pest.allocated());
  EXPECT_TRUE(rm::res_water_cs(1).salt.allocated());
  EXPECT_EQ(rm::res_water_cs(1).salt.size(), 0u);
  EXPECT_FALSE(rm::res_salt_d(1).allocated());
}

// The release kind stays with the record; every reservoir takes that of the record it uses,
// whatever its own number. A reservoir naming a record the file does not have uses record 0.
TEST_F(ReservoirSetup, ReleaseKindFollowsTheRecordTheReservoirUses) {
  folder_->put("res_conds.dat", "t\n1\nctbl_a 1 1\n0 0.0\n1\n0 5.0\n");
  folder_->put("reservoir.res",
               "t\nh\n1 res_a null null ctbl_a null null\n2 res_b null null other null null\n");
  res_conds_dat_read();
  object_counts_module::object_counts.res = 3;
  res_allocate_init();
  rm::res_ob(1).props = 2;
  rm::res_ob(2).props = 1;
  rm::res_ob(3).props = 0;  // the default record (a record id beyond the file stops: a whole-run test)
  reservoir_res_read();
  EXPECT_EQ(rm::res_links(1).rel_tbl, "c");
  EXPECT_EQ(rm::res_links(1).release, 1);
  EXPECT_EQ(rm::res_ob(1).rel_tbl, "d");
  EXPECT_EQ(rm::res_ob(2).rel_tbl, "c");
  EXPECT_EQ(rm::res_ob(3).props, 0);
  EXPECT_EQ(rm::res_ob(3).rel_tbl, "d");
}

// Initial-set names of "initial.res" that match no set are reported and name no set; "null" is
// silent.
TEST_F(ReservoirSetup, InitialSetNamesNotFoundAreReported) {
  folder_->put("initial.res", "t\nh\nini_a om_x pest_x null null null\n");
  folder_->put("reservoir.res", "t\nh\n1 res_a ini_a null null null null\n");
  initial_res_read();
  object_counts_module::object_counts.res = 1;
  res_allocate_init();
  rm::res_ob(1).props = 1;
  reservoir_res_read();
  const auto& l = rm::res_init_links(1);
  EXPECT_EQ(l.org_min, 0);
  EXPECT_EQ(l.pest, 0);
  EXPECT_EQ(l.path, 0);
  const std::string d = diagnostics();
  EXPECT_NE(d.find("om_x" + std::string(21, ' ') + " not found (res-init-om)"), std::string::npos) << d;
  EXPECT_NE(d.find("pest_x" + std::string(19, ' ') + " not found (res-init-pest)"), std::string::npos) << d;
  EXPECT_EQ(d.find("(res-init-path)"), std::string::npos) << d;
}

// The release of the day from the test table: set 1 (storage below 5000 m3) uses release
// table 1 (the second), set 2 (no conditions) table 0 (the first).
TEST_F(ReservoirSetup, ReleaseConditionSelection) {
  folder_->put("res_conds.dat",
               "t\n1\nctbl_dry 2 2\n1 stor '<' 5000.0 1.0\n0 0.0\n2\n1 inflo '>' 100.0 250.0\n0 50.0\n1\n"
               "2 stor '>=' 1000.0 inflo '/=' 0.0 75.0\n");
  res_conds_dat_read();
  struct Case {
    float stor, inflo, release;
  };
  const Case cases[] = {
      {8000.f, 150.f, 250.f},  // set 2, first table, first row
      {8000.f, 100.f, 50.f},   // set 2, first table, second row ("> 100" fails at 100)
      {4999.f, 10.f, 75.f},    // set 1, second table
      {5000.f, 10.f, 50.f},    // "< 5000" fails at 5000: set 2, second row of the first table
      {2000.f, 0.f, 0.f},      // set 1, no row holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stor << " m3 stored, " << c.inflo << " m3 in");
    rm::WATER_BODY_DAY day;
    hydrograph_module::HYDROGRAPH stor, in;
    stor.flo = c.stor;
    in.flo = c.inflo;
    res_conds_select(day, 1, stor, in, 0.f);
    EXPECT_FLOAT_EQ(day.res_outflow.flo, c.release);
  }
}

TEST(ReservoirReleaseConditions, Comparisons) {
  struct Case {
    const char* op;
    float value, limit;
    bool holds;
  };
  const Case cases[] = {{"<", 1.f, 2.f, true},  {"<", 2.f, 2.f, false}, {"<=", 2.f, 2.f, true},
                        {">", 2.f, 2.f, false}, {">=", 2.f, 2.f, true}, {"=", 2.f, 2.f, true},
                        {"=", 1.f, 2.f, false}, {"/=", 2.f, 2.f, false}, {"/=", 1.f, 2.f, true},
                        {"??", 1.f, 2.f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " " << c.op << " " << c.limit);
    EXPECT_EQ(dtbl_res_compare(c.op, c.value, c.limit), c.holds);
    EXPECT_EQ(dtbl_res_compare_int(c.op, static_cast<int>(c.value), static_cast<int>(c.limit)), c.holds);
  }
}

}  // namespace
