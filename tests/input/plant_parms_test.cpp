// The plant-parameter regions: their HRUs and their override lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/plant_db.h"
#include "input/plant_parms_db.h"
#include "input/plant_parms_read.h"
#include "plant/plant_module.h"
#include "platform/stop.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

// Ten HRUs.
class PlantParms : public input_test::ProjectDir {
 protected:
  void SetUp() override {
    ProjectDir::SetUp();
    object_counts_module::object_counts.hru = 10;
    hru_module::hru.allocate(0, 10);
  }
  static std::vector<int> regions_of_hrus() {
    std::vector<int> r;
    for (int i = 1; i <= 10; ++i) r.push_back(hru_module::hru(i).plant_parm_region);
    return r;
  }
};

TEST_F(PlantParms, RegionsMarkTheirHrusAndKeepTheirOverrides) {
  copy_fixture("plant_parms.sft");
  plant_parms_sft_read();
  ASSERT_EQ(database_counts.plant_parm_region_count, 2);
  const auto& all = db::plant_parm_regions(1);
  EXPECT_EQ(all.name, "region_all");
  EXPECT_EQ(all.n_plants, 1);
  EXPECT_EQ(all.n_parms, 2);
  EXPECT_EQ(all.hru_count, 10);  // element count 0: every HRU
  ASSERT_EQ(all.overrides.ubound(), 2);
  const auto& o = all.overrides(1);
  EXPECT_EQ(o.parm, "lai_pot");
  EXPECT_EQ(o.plant, "corn");
  EXPECT_FLOAT_EQ(o.value, 4.5f);
  EXPECT_EQ(o.spare_text, "absval");
  EXPECT_EQ(all.overrides(2).parm, "epco");
  EXPECT_FLOAT_EQ(all.overrides(2).value, 0.8f);

  // 3, -6 and 9 stand for HRUs 3 to 6 and 9; no plants: no header and no override lines.
  const auto& some = db::plant_parm_regions(2);
  ASSERT_EQ(some.hru_count, 5);
  const int want[] = {3, 4, 5, 6, 9};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(some.hrus(k), want[k - 1]);
  EXPECT_EQ(some.overrides.size(), 0);
  // A later region wins for the HRUs it lists.
  EXPECT_EQ(regions_of_hrus(), (std::vector<int>{1, 1, 2, 2, 2, 2, 1, 1, 2, 1}));
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

// The overrides reach the plants of the regions' HRUs whose full name they give: "corn_silage"
// is not "corn", though both are "corn" in the community's short names. A later region's
// override wins; a parameter other than the four, or a plant the plant database lacks, stops at
// its line instead of changing nothing.
TEST_F(PlantParms, OverridesSetTheValuesOfTheNamedPlantsOfTheRegionsHrus) {
  auto& plants = db::plant_db;
  plants.allocate(0, 3);
  plants(1).name = "corn";
  plants(2).name = "corn_silage";
  plants(3).name = "soybean";
  database_counts.plant_db_count = 3;
  auto& pcom = plant_module::pcom;
  pcom.allocate(1, 10);
  const auto grow = [&](int h, std::vector<int> dbs) {
    auto& pc = pcom(h);
    pc.npl = static_cast<int>(dbs.size());
    pc.pl_name.allocate(1, pc.npl);
    pc.status.allocate(1, pc.npl);
    for (int p = 1; p <= pc.npl; ++p) {
      auto& st = pc.status(p);
      st.pl_db = dbs[static_cast<std::size_t>(p - 1)];
      pc.pl_name(p) = plants(st.pl_db).name.view().substr(0, 4);
      st.lai_pot = 3.0f;
      st.harv_idx = 0.5f;
      st.moist_frac = 0.0f;
      st.epco = 0.9f;
    }
  };
  grow(1, {1, 2});
  grow(2, {1});
  grow(3, {3});
  put("plant_parms.sft",
      "regions\n2\nheader\n"
      "r_all 2 2 0\nheader\n"
      "lai_pot corn 4.5 x 0 0 0 0\nepco corn 0.8 x 0 0 0 0\n"
      "harv_idx corn_silage 0.3 x 0 0 0 0\npest_stress corn_silage 0.1 x 0 0 0 0\n"
      "r_two 1 1 1 2\nheader\n"
      "epco corn 0.6 x 0 0 0 0\n");
  plant_parms_sft_read();
  ASSERT_EQ(database_counts.plant_parm_region_count, 2);
  struct Case {
    int hru, plant;
    float lai_pot, harv_idx, pest_stress, epco;
  };
  const Case cases[] = {
      {1, 1, 4.5f, 0.5f, 0.0f, 0.8f},  // corn of the first region
      {1, 2, 3.0f, 0.3f, 0.1f, 0.9f},  // corn_silage
      {2, 1, 4.5f, 0.5f, 0.0f, 0.6f},  // corn, epco of the second region
      {3, 1, 3.0f, 0.5f, 0.0f, 0.9f},  // soybean: no override
  };
  for (const auto& c : cases) {
    const auto& st = pcom(c.hru).status(c.plant);
    SCOPED_TRACE("HRU " + std::to_string(c.hru) + " plant " + std::to_string(c.plant));
    EXPECT_FLOAT_EQ(st.lai_pot, c.lai_pot);
    EXPECT_FLOAT_EQ(st.harv_idx, c.harv_idx);
    EXPECT_FLOAT_EQ(st.moist_frac, c.pest_stress);
    EXPECT_FLOAT_EQ(st.epco, c.epco);
  }
  for (const auto& [line, message] :
       {std::pair<const char*, const char*>{"frost corn 9.0 x 0 0 0 0",
                                            "plant_parms.sft line 6: override 1 of region r_one gives parm \"frost\", "
                                            "which is none of \"lai_pot\", \"harv_idx\", \"pest_stress\" and "
                                            "\"epco\""},
        {"epco corm 0.6 x 0 0 0 0", "plant_parms.sft line 6: override 1 of region r_one names plant \"corm\", but "
                                    "the plant database \"plants.plt\" does not hold it"}}) {
    SCOPED_TRACE(line);
    put("plant_parms.sft", std::string("regions\n1\nheader\nr_one 1 1 1 2\nheader\n") + line + "\n");
    input_test::reader_returns_or_stops_with([] { plant_parms_sft_read(); }, message);
  }
}

// HRU numbers beyond the HRUs are reported with the file and line and never used.
TEST_F(PlantParms, HrusOutsideTheProjectAreReportedAndLeftOut) {
  put("plant_parms.sft", "regions\n1\nheader\nr1 0 0 3 8 -12 2\n");
  plant_parms_sft_read();
  ASSERT_EQ(database_counts.plant_parm_region_count, 1);
  const auto& r = db::plant_parm_regions(1);
  ASSERT_EQ(r.hru_count, 4);
  EXPECT_EQ(r.hrus(4), 2);
  EXPECT_EQ(regions_of_hrus(), (std::vector<int>{0, 1, 0, 0, 0, 0, 0, 1, 1, 1}));
  const std::string d = diagnostics();
  ASSERT_EQ(diagnostic_lines(), 1) << d;
  EXPECT_NE(d.find("plant_parms.sft line 4: region r1 lists HRUs outside 1 to 10"), std::string::npos) << d;
}

// A file that ends among the regions or the overrides its counts announce, or inside an
// override, would leave regions without their HRUs and overrides: the run stops naming the file
// and the line.
TEST_F(PlantParms, EarlyEndOfFile) {
  const struct {
    const char* what;
    const char* text;
    const char* message;
  } cases[] = {
      {"second override and later regions missing",
       "regions\n3\nheader\nr1 1 2 1 4\nheader\nharv_idx corn 0.4 x 0 0 0 0\n",
       "plant_parms.sft line 6: the file ends inside region r1, which announces 2 overrides (1 given)"},
      {"later regions missing", "regions\n2\nheader\nr1 1 1 1 4\nheader\nharv_idx corn 0.4 x 0 0 0 0\n",
       "plant_parms.sft line 6: the file ends inside the 2 regions its count announces (1 given)"},
      {"override cut short", "regions\n1\nheader\nr1 1 1 1 4\nheader\nharv_idx corn 0.4\n",
       "plant_parms.sft line 6: the file ends inside this record: it holds 3 of its 8 values; value 4 is missing"},
      {"regions after the count missing", "regions\n2\n",
       "plant_parms.sft line 2: the file ends inside the 2 regions its count announces (0 given)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put("plant_parms.sft", c.text);
    EXPECT_FALSE(input_test::reader_returns_or_stops_with([] { plant_parms_sft_read(); }, c.message));
  }
  put("plant_parms.sft", "regions\n1\nheader\nr1 1 2 1 4\nheader\nharv_idx corn 0.4 x 0 0 0 0\n"
                         "lai_pot corn 3.5 x 0 0 0 0\n");
  plant_parms_sft_read();
  ASSERT_EQ(database_counts.plant_parm_region_count, 1);
  const auto& r1 = db::plant_parm_regions(1);
  ASSERT_EQ(r1.overrides.ubound(), 2);
  EXPECT_FLOAT_EQ(r1.overrides(1).value, 0.4f);
  EXPECT_EQ(r1.overrides(2).parm, "lai_pot");
  EXPECT_EQ(regions_of_hrus(), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PlantParms, WithoutRegionsOneDefaultRegion) {
  struct Case {
    const char* what;
    const char* name;
    const char* text;  // nullptr: no file
  };
  const Case cases[] = {{"no file", "plant_parms.sft", nullptr},
                        {"null", "null", nullptr},
                        {"title only", "plant_parms.sft", "regions\n"},
                        {"no regions and no header", "plant_parms.sft", "regions\n0\n"}};
  for (const auto& c : cases) {
    input_file_module::input_file_names.calibration.plant_parms_sft = c.name;
    if (c.text) put("plant_parms.sft", c.text);
    plant_parms_sft_read();
    EXPECT_EQ(database_counts.plant_parm_region_count, 0) << c.what;
    ASSERT_EQ(db::plant_parm_regions.lbound(), 0) << c.what;
    ASSERT_EQ(db::plant_parm_regions.ubound(), 0) << c.what;
    EXPECT_EQ(regions_of_hrus(), std::vector<int>(10, 0)) << c.what;
  }
}

// Counts that cannot be: a negative region count, and more overrides than the file can hold.
TEST_F(PlantParms, ImpossibleCountsStop) {
  for (const char* text : {"regions\n-1\nheader\n", "regions\n1\nheader\nr1 100000 100000 0\nheader\n"}) {
    put("plant_parms.sft", text);
    EXPECT_THROW(plant_parms_sft_read(), plat::StopRun) << text;
  }
}

}  // namespace
