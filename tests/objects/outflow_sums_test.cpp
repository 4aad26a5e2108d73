// The running sums of an object's outflow hydrographs: made for the DORVA export, which forms
// them, and not otherwise.
#include <gtest/gtest.h>

#include "input/basin_module.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "objects/read_con_file.h"
#include "project_support.h"

namespace {

struct OutflowSumsCase {
  const char* what;
  int dorva_export;
  int sums;  // hydrographs summed
};

class OutflowSums : public ::testing::TestWithParam<OutflowSumsCase> {};

TEST_P(OutflowSums, AreMadeForEachHydrographOnlyForTheDorvaExport) {
  const auto& k = GetParam();
  objects_test::Project p;
  p.counts({.hru = 1, .cha = 1});
  // This comes after Project's constructor, which resets the modules, and before the object line
  // is read, so the reading sees the case's export code.
  basin_module::basin_codes.dorva_export = k.dorva_export;
  p.put("hru.con", objects_test::con_file("1, hru001, 1, 12.5, 45.1, -93.2, 250, 1, sta1, 0, 0, null, 1, cha, 1, tot, 1.0\n"));
  number_objects();
  read_con_file("hru.con", "hru", 1, 1, 5, 1);
  const auto& o = objects_module::spatial_object(1);
  // The object has its 5 hydrographs with either export code; only the sums depend on it.
  EXPECT_EQ(o.hd.size(), 5);
  EXPECT_EQ(o.hd_sum.allocated(), k.sums > 0);
  // Bounds and values are looked at only when sums are expected, since without the export hd_sum
  // has no elements to index. With it, hd_sum runs 1 to 5 and each sum starts at zero flow.
  if (k.sums > 0) {
    EXPECT_EQ(o.hd_sum.lbound(), 1);
    EXPECT_EQ(o.hd_sum.ubound(), k.sums);
    for (int h = 1; h <= k.sums; ++h) EXPECT_EQ(o.hd_sum(h).flo, 0.0f) << h;
  }
}

// The name generator turns each case's text into part of the test name, so the texts must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Codes, OutflowSums,
                         ::testing::Values(OutflowSumsCase{"without_export", 0, 0},
                                           OutflowSumsCase{"dorva_export", 1, 5}),
                         [](const auto& i) { return std::string(i.param.what); });

}  // namespace
