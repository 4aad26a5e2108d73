// The plant and operation databases of the example project.
#include <gtest/gtest.h>

#include <filesystem>

#include "input/database_counts_module.h"
#include "input/database_read.h"
#include "input/input_support.h"
#include "input/mgt_db.h"
#include "input/plant_db.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

// Each test works on copies of the example files in its own folder, so nothing it does there
// changes the example project.
class ExamplePlants : public input_test::ProjectDir {
 protected:
  void SetUp() override {
    ProjectDir::SetUp();
    const auto src = std::filesystem::path(PLOV_SOURCE_DIR) / "examples" / "basic";
    // The folder has to stay flat: directory_iterator does not descend, and copy_file throws on a
    // subdirectory. An example file replaces one of the same name already in dir_, where the copy
    // would otherwise throw.
    for (const auto& e : std::filesystem::directory_iterator(src))
      std::filesystem::copy_file(e.path(), dir_ / e.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(ExamplePlants, PlantsCommunitiesAndOperationsOfTheExampleAreRead) {
  read_all_databases();
  ASSERT_EQ(database_counts.plant_db_count, 4);
  EXPECT_EQ(db::plant_db(4).name, "forest");
  EXPECT_EQ(db::plant_db(4).years_to_maturity, 50);
  // Every plant of the example has its leaf-area and uptake curves.
  for (int i = 1; i <= 4; ++i) {
    // Tells a filled coefficient from a zero one; its value is not checked.
    EXPECT_NE(db::plant_curves(i).lai_c2, 0.f) << i;
    EXPECT_NE(db::plant_curves(i).n_c2, 0.f) << i;
    EXPECT_NE(db::plant_curves(i).p_c2, 0.f) << i;
  }
  ASSERT_EQ(database_counts.plant_community_count, 3);
  const int want[] = {1, 3, 4};  // corn, pasture_grass, forest
  // Communities count from 1 and the array from 0: community 3 takes want[2] = 4, the plant named
  // "forest" above.
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(db::plant_communities(c).plants(1).db_index, want[c - 1]) << c;
  EXPECT_EQ(database_counts.tillage_count, 2);
  EXPECT_EQ(database_counts.harvest_count, 2);
  EXPECT_EQ(database_counts.chem_app_count, 2);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

}  // namespace
