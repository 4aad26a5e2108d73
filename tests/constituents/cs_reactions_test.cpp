// The reaction-set and material tables of "cs_reactions".
#include <gtest/gtest.h>

#include "constituents/cs_read.h"
#include "constituents/cs_reactions_module.h"
#include "control/module_reset.h"
#include "platform/stop.h"
#include "support/test_folder.h"

using namespace cs_reactions_module;

TEST(CsReactions, ParameterRowsAndMaterialsAreReadByPosition) {
  test_support::TestFolder dir({}, true);
  reset_all_modules();
  dir.put("cs_reactions", "cs_reactions\nrow set1 set2\n3 2\n1.0 2.0\n1.5 2.5\n1.75\n2.75\n"
                          "materials\n2\nnumber ratio k_oxy k_no3\n7 10.0 0.1 0.01\n8 20.0 0.2 0.02\n");
  cs_reactions_read();
  ASSERT_EQ(cs_reaction_table.extent(1), 3);
  ASSERT_EQ(cs_reaction_table.extent(2), 2);
  EXPECT_FLOAT_EQ(cs_reaction_table(2, 2), 2.5f);
  EXPECT_FLOAT_EQ(cs_reaction_table(3, 2), 2.75f);  // a row may run over two lines
  EXPECT_EQ(cs_material_count, 2);
  EXPECT_FLOAT_EQ(cs_material_table(2, 1), 20.0f);  // the material's number in the file is not used
  EXPECT_FLOAT_EQ(cs_material_table(1, 3), 0.01f);
  reset_all_modules();
}

TEST(CsReactions, MissingFileLeavesNoTablesAndAShortFileStops) {
  test_support::TestFolder dir({}, true);
  reset_all_modules();
  cs_reactions_read();
  EXPECT_FALSE(cs_reaction_table.allocated());
  dir.put("cs_reactions", "cs_reactions\nheader\n2 2\n1.0 2.0\n");
  EXPECT_EQ(test_support::stop_status([] { cs_reactions_read(); }), 1);
  reset_all_modules();
}
