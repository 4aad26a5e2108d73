// Landscape calibration regions: the land uses to calibrate, and each region's HRUs with their
// areas from HRU and landscape-unit elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "calibration/region_ls_read.h"
#include "calibration/soft_calibration_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

namespace cal = calibration_module;

class RegionLsRead : public ::testing::Test {
 protected:
  // Four HRUs of 10, 20, 30 and 40 ha; landscape unit 1 of 100 ha holds HRUs 2, 3 and 4 with
  // unit shares 0.2, 0.3 and 0.5, and an hru_lte element.
  RegionLsRead() : folder({}, true) {
    reset_all_modules();
    object_counts_module::object_counts.hru = 4;
    hru_module::hru.allocate(0, 4);
    for (int t = 1; t <= 4; ++t) hru_module::hru(t).area_ha = 10.0f * static_cast<float>(t);
    cal::lsu_elem_count = 4;
    cal::lsu_elements.allocate(1, 4);
    const float share[] = {0.2f, 0.3f, 0.5f, 1.0f};
    for (int e = 1; e <= 4; ++e) {
      cal::lsu_elements(e).obj_type = e < 4 ? "hru" : "hlt";
      cal::lsu_elements(e).obj_number = e < 4 ? e + 1 : 1;
      cal::lsu_elements(e).unit_frac = share[e - 1];
    }
    cal::lsu_count = 1;
    cal::lsu_units.allocate(0, 1);
    cal::lsu_units(1).area = 100.0f;
    cal::lsu_units(1).element_count = 4;
    cal::lsu_units(1).elements.allocate(1, 4);
    for (int e = 1; e <= 4; ++e) cal::lsu_units(1).elements(e) = e;
    plat::open_unit(plat::DIAGNOSTICS_UNIT, folder.file("diagnostics.out"), plat::output_options());
  }
  ~RegionLsRead() override { reset_all_modules(); }
  std::vector<int> region_hrus(int i) const {
    std::vector<int> v;
    for (int k = 1; k <= cal::wb_regions(i).hru_count; ++k) v.push_back(cal::wb_regions(i).hrus(k));
    return v;
  }
  float region_area(int i) const {
    float a = 0.0f;
    for (int k = 1; k <= cal::wb_regions(i).hru_count; ++k) a += cal::wb_regions(i).hru_ha(k);
    return a;
  }
  std::string diagnostics() const { return folder.get("diagnostics.out"); }
  test_support::TestFolder folder;
};

TEST_F(RegionLsRead, RegionsCollectHrusFromTheirElements) {
  folder.put("ls_reg.ele",
             "ls_reg.ele\nid name frac obj_typ obj_typ_no\n"
             "1 h1 1.0 hru 1\n2 unit1 1.0 lsu 1\n3 hl 1.0 hlt 1\n4 far 1.0 hru 9\n");
  folder.put("ls_reg.def",
             "ls_reg.def\n3 3 forest pasture crop\nid name area elem_tot elements\n"
             "1 north 0 2 1 -2\n2 all 0 0\n3 odd 0 2 3 4\n");
  ls_reg_read();
  ASSERT_EQ(cal::wb_region_count, 3);
  EXPECT_EQ(cal::cal_lum_count, 3);
  EXPECT_EQ(cal::cal_lum_names(2), "pasture");
  EXPECT_EQ(cal::wb_regions(2).lum_count, 3);
  EXPECT_EQ(cal::wb_regions(1).name, "north");
  // HRU 1 with its own area; the unit's three HRUs with their shares of its 100 ha.
  EXPECT_EQ(region_hrus(1), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(cal::wb_regions(1).hru_ha(1), 10.0f);
  EXPECT_FLOAT_EQ(cal::wb_regions(1).hru_ha(3), 30.0f);
  EXPECT_FLOAT_EQ(region_area(1), 110.0f);
  EXPECT_EQ(region_hrus(2), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(region_area(2), 100.0f);
  // An hru_lte element and an HRU beyond the count add nothing and are reported.
  EXPECT_TRUE(region_hrus(3).empty());
  EXPECT_NE(diagnostics().find("neither hru nor lsu"), std::string::npos);
  EXPECT_NE(diagnostics().find("HRU 9 lies outside 1 to 4"), std::string::npos);
}

TEST_F(RegionLsRead, WithoutLandUsesTheCountLineIsReadOnceAndMissingFilesLeaveNoRegions) {
  folder.put("ls_reg.def", "t\n1 0\nh\n1 basin 0 0\n");
  ls_reg_read();
  EXPECT_EQ(cal::wb_region_count, 1);
  EXPECT_EQ(cal::cal_lum_count, 0);
  EXPECT_EQ(cal::wb_regions(1).lum_count, 0);
  EXPECT_EQ(cal::wb_regions(1).hru_count, 4);
  EXPECT_EQ(cal::lsreg_element_count, 0);
  EXPECT_FALSE(folder.exists("ls_reg.ele"));
  EXPECT_NE(diagnostics().find("ls_reg.ele: file not found"), std::string::npos);
}

}  // namespace
