// The database files of the example project read through the set-up steps that read them.
#include <gtest/gtest.h>

#include <filesystem>

#include "input/aquifer_db.h"
#include "input/aquifer_read.h"
#include "input/channel_db.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/database_read.h"
#include "input/hru_hydrology_module.h"
#include "input/hru_hydrology_read.h"
#include "input/input_support.h"
#include "input/landuse_db.h"
#include "input/mgt_db.h"
#include "input/mgt_sched_db.h"
#include "input/plant_db.h"
#include "input/reservoir_db.h"
#include "input/reservoir_read.h"
#include "input/soil_db.h"
#include "input/soil_read.h"
#include "water_bodies/aquifer_setup.h"
#include "water_bodies/channel_setup.h"
#include "water_bodies/reservoir_setup.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

class ExampleProject : public input_test::ProjectDir {
 protected:
  void SetUp() override {
    ProjectDir::SetUp();
    const auto src = std::filesystem::path(PLOV_SOURCE_DIR) / "examples" / "basic";
    for (const auto& e : std::filesystem::directory_iterator(src))
      std::filesystem::copy_file(e.path(), dir_ / e.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(ExampleProject, DatabasesOfTheExampleAreRead) {
  read_all_databases();
  ASSERT_EQ(database_counts.fertilizer_count, 3);
  // "management.sch": the fertilizer years, the crop rotation and the rice paddy.
  ASSERT_EQ(database_counts.sched_count, 3);
  const auto& s = db::sched(1);
  ASSERT_EQ(s.op_count, 4);
  EXPECT_EQ(s.ops(1).option_index, 3);  // urea
  EXPECT_EQ(s.ops(2).option_index, 2);  // elem_p
  EXPECT_EQ(s.ops(4).sched_year, 2);
  EXPECT_EQ(s.ops(4).day_of_year, 121);
  // Crop, pasture, forest, the tile-drained pasture of the bottomland, whose drain record is
  // the first of "tiledrain.str", and the rice paddy.
  ASSERT_EQ(database_counts.landuse_count, 5);
  EXPECT_EQ(db::lum(1).name, "agrl_lum");
  EXPECT_EQ(db::lum(4).name, "past_tile_lum");
  EXPECT_EQ(db::lum_links(4).tiledrain, 1);
  EXPECT_EQ(db::lum_links(1).mgt_ops, 2);  // the crop rotation
  EXPECT_EQ(db::sched(2).op_count, 6);
  EXPECT_EQ(db::sched(2).ops(4).option_index, 1);  // atrazine, the example's pesticide
  EXPECT_EQ(db::lum_links(3).cn_lu, 3);
  EXPECT_EQ(db::lum_links(2).cons_prac, 1);
  EXPECT_EQ(db::ovn_table_db(3).name, "forest_med");
  // The paddy follows the third schedule on the contour (the second practice); its ponded
  // irrigation names "paddy_flood", the second record of "irr.ops".
  EXPECT_EQ(db::lum(5).name, "rice_lum");
  EXPECT_EQ(db::lum_links(5).mgt_ops, 3);
  EXPECT_EQ(db::lum_links(5).cons_prac, 2);
  ASSERT_EQ(db::sched(3).op_count, 5);
  EXPECT_EQ(db::sched(3).ops(2).option_index, 2);

  topography_hyd_read();
  field_read();
  hydrology_hyd_read();
  EXPECT_EQ(database_counts.topography_count, 3);
  EXPECT_EQ(database_counts.field_count, 2);
  ASSERT_EQ(database_counts.hydrology_count, 3);
  EXPECT_FLOAT_EQ(hru_hydrology_module::hyd_db(3).canmx, 5.f);

  soils_sol_read();
  ASSERT_EQ(database_counts.soil_count, 1);
  EXPECT_EQ(db::soildb(1).ly.ubound(), 3);
  EXPECT_FLOAT_EQ(db::soildb(1).ly(3).z, 1500.f);

  // The flood plains of "chan-surf.lin" name chandeg channels, which this reading without the
  // connection files has none of.
  std::filesystem::remove(dir_ / "chan-surf.lin");
  channel_setup();
  ASSERT_EQ(database_counts.channel_cha_count, 1);
  EXPECT_EQ(db::ch_dat(1).hyd, 1);
  EXPECT_FLOAT_EQ(db::ch_hyd(1).chw, 8.f);

  aqu_setup();
  ASSERT_EQ(db::aqu_dat.ubound(), 1);
  EXPECT_FLOAT_EQ(db::aqu_dat(1).dep_bot, 10.f);

  res_setup();
  read_weir_res();
  EXPECT_EQ(database_counts.hydrology_res_count, 1);
  EXPECT_FLOAT_EQ(db::res_hyddb(1).pvol, 30.f);
  EXPECT_EQ(database_counts.sediment_res_count, 1);
  EXPECT_EQ(database_counts.weir_res_count, 1);

  // The channel names no initial, sediment or nutrient set ("null"): nothing is reported.
  std::string d = diagnostics();
  EXPECT_EQ(diagnostic_lines(), 0) << d;
}

TEST_F(ExampleProject, PlantsCommunitiesAndOperationsOfTheExampleAreRead) {
  read_all_databases();
  ASSERT_EQ(database_counts.plant_db_count, 5);
  EXPECT_EQ(db::plant_db(4).name, "forest");
  EXPECT_EQ(db::plant_db(4).years_to_maturity, 50);
  // Every plant of the example has its leaf-area and uptake curves.
  for (int i = 1; i <= 5; ++i) {
    EXPECT_NE(db::plant_curves(i).lai_c2, 0.f) << i;
    EXPECT_NE(db::plant_curves(i).n_c2, 0.f) << i;
    EXPECT_NE(db::plant_curves(i).p_c2, 0.f) << i;
  }
  ASSERT_EQ(database_counts.plant_community_count, 4);
  const int want[] = {1, 3, 4, 5};  // corn, pasture_grass, forest, rice
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(db::plant_communities(c).plants(1).db_index, want[c - 1]) << c;
  EXPECT_EQ(database_counts.tillage_count, 2);
  EXPECT_EQ(database_counts.harvest_count, 2);
  EXPECT_EQ(database_counts.chem_app_count, 2);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

}  // namespace
