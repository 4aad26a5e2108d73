// Aquifer set-up: the starting state of each aquifer from its "aquifer.aqu" record, the
// constituent arrays by the constituent counts, and "initial.aqu".
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "constituents/constituent_mass_module.h"
#include "platform/stop.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/aquifer_setup.h"
#include "water_bodies/aquifer_support.h"

namespace {

using namespace aquifer_module;
using aquifer_test::AquiferProject;

// An empty fixture of its own, so that these tests are reported under their own suite name while
// AquiferProject supplies the folder, the module reset and build.
class AquiferSetup : public AquiferProject {};

TEST_F(AquiferSetup, EachAquiferStartsFromItsRecord) {
  // Aquifer 4 names record 0: it takes the default record.
  build({{.flo_init = 2.f, .dep_bot = 10.f, .dep_wt = 2.f, .no3 = 5.f, .cbn = 0.6f, .alpha = 0.1f, .sp_yld = 0.2f},
         {.dep_bot = 5.f, .dep_wt = 6.f, .no3 = 1.f, .sp_yld = 0.1f},
         {.dep_bot = 8.f, .dep_wt = 1.f, .no3 = 3.f, .sp_yld = 0.f}},
        100.f, 4, 0);
  struct Case {
    const char* what;
    float flo, dep_wt, stor, no3_st, orgn;
  };
  // The rows stand in aquifer order, because the loop reads cases[i - 1]. In the second, 0.1 x (5
  // - 6) m = -100 mm: the store may be negative, and its 1 mg/L of initial nitrate then gives no
  // mass.
  const Case cases[] = {
      // 0.2 x (10 - 2) m = 1600 mm holding 5 mg/L: 5 x 1600 / 100 = 80 kg/ha.
      {"water between the table and the bottom, holding the initial nitrate", 2.f, 2.f, 1600.f, 80.f, 0.6f},
      {"a water table below the bottom: a storage deficit without nitrate", 0.05f, 6.f, -100.f, 0.f, 0.5f},
      {"no specific yield: no water whatever the depths", 0.05f, 1.f, 0.f, 0.f, 0.5f},
      {"record 0: the defaults", 0.05f, 0.f, 0.f, 0.f, 0.5f},
  };
  // Fatal on purpose: the loop below indexes the aquifers up to 4.
  ASSERT_EQ(aqu_d.ubound(), 4);
  for (int i = 1; i <= 4; ++i) {
    const Case& c = cases[i - 1];
    EXPECT_FLOAT_EQ(aqu_d(i).flo, c.flo) << c.what;
    EXPECT_FLOAT_EQ(aqu_d(i).dep_wt, c.dep_wt) << c.what;
    EXPECT_FLOAT_EQ(aqu_d(i).stor, c.stor) << c.what;
    EXPECT_FLOAT_EQ(aqu_d(i).no3_st, c.no3_st) << c.what;
    EXPECT_FLOAT_EQ(aqu_d(i).orgn, c.orgn) << c.what;
    EXPECT_FLOAT_EQ(aqu_fct(i).area_ha, 100.f) << c.what;
  }
  EXPECT_FLOAT_EQ(aqu_fct(1).bf_recess, 0.9048374f);  // exp(-0.1)
  // The divisor is the default half-life of 30 days plus 0.1.
  EXPECT_FLOAT_EQ(aqu_fct(1).no3_keep, 0.9772398f);   // exp(-0.693 / 30.1)
  EXPECT_FLOAT_EQ(aqu_fct(4).bf_recess, 1.f);         // alpha 0: no recession
  EXPECT_FLOAT_EQ(aqu_prm(1).dep_bot, 10.f);
  // The written file numbers its records from 1, so record 0 never comes from it. These values are
  // the program's own defaults.
  EXPECT_FLOAT_EQ(aqu_prm(4).flo_dist, 50.f);
  EXPECT_FLOAT_EQ(aqu_prm(4).hlife_n, 30.f);
}

// A record that no line of "aquifer.aqu" gives would start the aquifer on the defaults as if
// they were read: the set-up stops at the aquifer's connection line.
TEST_F(AquiferSetup, RecordTheFileDoesNotGiveStopsAtTheConnectionLine) {
  testing::internal::CaptureStdout();
  // One record and two aquifers, with extra_record left at -1, make aquifer 2 name record 2. Its
  // connection line is the fourth of the file, after the title, the header and aquifer 1.
  EXPECT_THROW(build({{.dep_bot = 10.f}}, 100.f, 2), plat::StopRun);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("aquifer.con line 4 (aquifer 2) names aquifer record 2, which no line of aquifer.aqu gives (its "
                     "records run to 1)"),
            std::string::npos)
      << out;
}

TEST_F(AquiferSetup, NitrateHalfLifeOfAtMostMinusOneTenthDecaysWithinTheDay) {
  // With 0.1 added to the half-life, -0.1 would divide by zero, and -5 would give exp(0.693 /
  // 4.9), about 1.15, a daily gain of nitrate. Both must keep nothing instead, while 0 still goes
  // through the formula.
  build({{.hlife_n = -0.1f}, {.hlife_n = -5.f}, {.hlife_n = 0.f}});
  EXPECT_FLOAT_EQ(aqu_fct(1).no3_keep, 0.f);
  EXPECT_FLOAT_EQ(aqu_fct(2).no3_keep, 0.f);
  EXPECT_NEAR(aqu_fct(3).no3_keep, 0.000978f, 1.e-6f);  // exp(-0.693 / 0.1)
}

TEST_F(AquiferSetup, ConstituentArraysFollowTheCounts) {
  auto& cat = constituent_mass_module::constituent_catalog;
  struct Case {
    int pest, salt, cs;
  };
  // Pesticides and salts without the third group, then that group alone, then none, so an array
  // allocated on the wrong count shows up.
  for (const Case c : {Case{2, 3, 0}, Case{0, 0, 3}, Case{0, 0, 0}}) {
    cat = {};
    // The counts go straight into the catalog, before build, because the set-up sizes its arrays
    // from them.
    cat.pest_list.num = c.pest;
    cat.salt_list.num = c.salt;
    cat.cs_list.num = c.cs;
    cat.total = c.pest + c.salt + c.cs;
    build({{.dep_bot = 1.f}, {.dep_bot = 2.f}});
    SCOPED_TRACE(testing::Message() << "pesticides " << c.pest << ", salt ions " << c.salt << ", cs " << c.cs);
    for (int i = 1; i <= 2; ++i) {
      const AQU_CONSTITUENTS& m = cs_aqu(i);
      EXPECT_EQ(m.pest.allocated(), c.pest > 0);
      EXPECT_EQ(m.salt.allocated(), c.salt > 0);
      EXPECT_EQ(m.cs.allocated(), c.cs > 0);
      EXPECT_FALSE(m.path.allocated());  // no pathogens simulated
      // Sizes are checked only for a simulated group; for the others the checks above already
      // require unallocated arrays.
      if (c.pest > 0) {
        EXPECT_EQ(m.pest.size(), c.pest);
        EXPECT_EQ(aqu_pest_d(i).size(), c.pest);
        EXPECT_EQ(aqu_pest_a(i).size(), c.pest);
      }
      if (c.salt > 0) {
        EXPECT_EQ(m.salt_conc.size(), c.salt);
        // This size is fixed at 5 and does not follow the ion count, which is 3 here.
        EXPECT_EQ(m.salt_min.size(), 5);
        EXPECT_EQ(aqu_salt_d(i).size(), c.salt);
        EXPECT_EQ(aqu_salt_y(i).size(), c.salt);
      }
      if (c.cs > 0) {
        for (const auto* l : {&m.cs_conc, &m.cs_sorb, &m.cs_sorb_conc}) EXPECT_EQ(l->size(), c.cs);
        EXPECT_EQ(aqu_cs_d(i).size(), c.cs);
        EXPECT_EQ(aqu_cs_m(i).size(), c.cs);
      }
    }
    EXPECT_EQ(basin_aqu_pest_d.allocated(), c.pest > 0);
    EXPECT_EQ(aqu_salt_d.allocated(), c.salt > 0);
    EXPECT_EQ(aqu_cs_d.allocated(), c.cs > 0);
    // Each case needs a fresh folder and reset modules. The closing SetUp also leaves a project
    // for the fixture's own TearDown after the last case.
    TearDown();
    SetUp();
  }
}

TEST_F(AquiferSetup, WithoutAquifersEveryArrayIsEmpty) {
  // An explicit 0 asks for no aquifers; the default of -1 would make one for the single record.
  build({{.dep_bot = 1.f}}, 100.f, 0);
  for (const auto* a : {&aqu_d, &aqu_m, &aqu_y, &aqu_a, &aqu_d_saved}) EXPECT_TRUE(a->empty());
  EXPECT_TRUE(aqu_prm.empty());
  EXPECT_TRUE(cs_aqu.empty());
  EXPECT_TRUE(aqu_pest_d.empty());
}

TEST_F(AquiferSetup, InitialAquRecordsAreKeptAsRead) {
  struct Case {
    const char* what;
    const char* file;  // nullptr: no file
    int records;
  };
  // Two rows have no fixture file, so the record count tells them apart: 0 writes a file with no
  // records, -1 writes none.
  const Case cases[] = {
      {"two records", "initial.aqu", 2},
      {"a title and header only", nullptr, 0},
      {"no file", nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file) {
      copy_fixture(c.file);
    } else if (c.records == 0) {
      folder_->put("initial.aqu", "initial.aqu\nname org_min pest path hmet salt\n");
    }
    // The file has to be in the folder by now, since build runs the set-up that reads it.
    build({{.dep_bot = 1.f}});
    EXPECT_EQ(aqu_init_links.lbound(), 0);
    // Element 0 exists in every case, so without records the array runs from 0 to 0 and the loop
    // below still checks one element.
    EXPECT_EQ(aqu_init_links.ubound(), c.records > 0 ? c.records : 0);
    for (const auto& l : aqu_init_links) EXPECT_EQ(l.ini_set5, 1);
    // The names tell an empty file from an absent one: they are allocated as soon as the file
    // exists, even with no records.
    EXPECT_EQ(aqu_init_names.allocated(), c.records >= 0);
    if (c.records == 2) {
      EXPECT_EQ(aqu_init_names(1).name, "aq_ini1");
      EXPECT_EQ(aqu_init_names(1).ini_set2, "pest_a");
      EXPECT_EQ(aqu_init_names(1).ini_set5, "salt_a");
      EXPECT_EQ(aqu_init_names(2).ini_set1, "om_b");
      // The word null is kept as text, not turned into an empty name.
      EXPECT_EQ(aqu_init_names(2).ini_set2, "null");
    }
    // Without a new folder the "no file" case would still find the file written by the case before
    // it.
    TearDown();
    SetUp();
  }
}

}  // namespace
