// Blank lines in "plant.ini": the counting pass passes over them as the reading pass does, so a
// file with blank lines among a community's plant lines reads like the file without them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/plant_db.h"
#include "input/plant_db_read.h"
#include "support/test_folder.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

class PlantIniBlankLines : public input_test::ProjectDir {};

// The communities as read, one text line per community and per plant entry.
std::vector<std::string> communities_read() {
  std::vector<std::string> out;
  const auto& com = db::plant_communities;
  out.push_back("count " + std::to_string(database_counts.plant_community_count));
  for (int i = com.lbound(); i <= com.ubound(); ++i) {
    const auto& c = com(i);
    out.push_back(c.name.str() + " " + std::to_string(c.plant_count) + " " + std::to_string(c.rotation_year));
    for (int j = c.plants.lbound(); j <= c.plants.ubound(); ++j) {
      const auto& e = c.plants(j);
      out.push_back("  " + e.name.str() + " " + e.growing.str() + " " + std::to_string(e.db_index) + " " +
                    std::to_string(e.lai_init) + " " + std::to_string(e.biomass_init) + " " +
                    std::to_string(e.hu_frac_init) + " " + std::to_string(e.spare_60) + " " +
                    std::to_string(e.age_frac_init) + " " + std::to_string(e.residue_init));
    }
  }
  return out;
}

TEST_F(PlantIniBlankLines, BlankLinesAmongPlantLinesReadLikeTheFileWithoutThem) {
  const std::string plain =
      "communities\nheader\n"
      "two_crops 2 3\n"
      "corn y 0.5 100 0.1 0 1 5000\n"
      "bean n 0 0 0 0 0.5 200\n"
      "bare 0 1\n"
      "grass 1 2\n"
      "fesc y 1.5 900 0.4 0 0.8 3000\n";
  put("plant.ini", plain);
  plant_ini_read();
  const std::vector<std::string> expected = communities_read();
  ASSERT_EQ(database_counts.plant_community_count, 3);
  EXPECT_EQ(db::plant_communities(3).plants(1).name, "fesc");
  EXPECT_FLOAT_EQ(db::plant_communities(3).plants(1).biomass_init, 900.f);

  const std::string blanks[] = {
      // a blank line between the plant lines of a community
      "communities\nheader\ntwo_crops 2 3\ncorn y 0.5 100 0.1 0 1 5000\n\nbean n 0 0 0 0 0.5 200\n"
      "bare 0 1\ngrass 1 2\nfesc y 1.5 900 0.4 0 0.8 3000\n",
      // blank lines (one of blanks only) before the first plant line and before the last community's
      "communities\nheader\ntwo_crops 2 3\n   \ncorn y 0.5 100 0.1 0 1 5000\nbean n 0 0 0 0 0.5 200\n"
      "bare 0 1\ngrass 1 2\n\n\nfesc y 1.5 900 0.4 0 0.8 3000\n\n",
  };
  for (const std::string& text : blanks) {
    SCOPED_TRACE(text);
    put("plant.ini", text);
    EXPECT_EQ(test_support::stop_status([] { plant_ini_read(); }), -1);
    EXPECT_EQ(communities_read(), expected);
  }
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

}  // namespace
