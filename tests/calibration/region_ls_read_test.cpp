// Landscape calibration regions: the land uses to calibrate, and each region's HRUs with their
// areas from HRU and landscape-unit elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "calibration/region_ls_module.h"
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
  static const cal::CALIB_REGION_DEF& ls_region(int i) { return region_ls_module::ls_regions(i).def; }
  static std::vector<int> hrus_of(const cal::CALIB_REGION_DEF& reg) {
    std::vector<int> v;
    for (int k = 1; k <= reg.hru_count; ++k) v.push_back(reg.hrus(k));
    return v;
  }
  static float area_of(const cal::CALIB_REGION_DEF& reg) {
    float a = 0.0f;
    for (int k = 1; k <= reg.hru_count; ++k) a += reg.hru_ha(k);
    return a;
  }
  std::vector<int> region_hrus(int i) const { return hrus_of(ls_region(i)); }
  float region_area(int i) const { return area_of(ls_region(i)); }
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
  ASSERT_EQ(region_ls_module::ls_region_count, 3);
  EXPECT_EQ(cal::cal_lum_count, 3);
  EXPECT_EQ(cal::cal_lum_names(2), "pasture");
  EXPECT_EQ(ls_region(2).lum_count, 3);
  EXPECT_EQ(ls_region(1).name, "north");
  // HRU 1 with its own area; the unit's three HRUs with their shares of its 100 ha.
  EXPECT_EQ(region_hrus(1), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(ls_region(1).hru_ha(1), 10.0f);
  EXPECT_FLOAT_EQ(ls_region(1).hru_ha(3), 30.0f);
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
  EXPECT_EQ(region_ls_module::ls_region_count, 1);
  EXPECT_EQ(cal::cal_lum_count, 0);
  EXPECT_EQ(ls_region(1).lum_count, 0);
  EXPECT_EQ(ls_region(1).hru_count, 4);
  EXPECT_EQ(cal::lsreg_element_count, 0);
  EXPECT_FALSE(folder.exists("ls_reg.ele"));
  EXPECT_NE(diagnostics().find("ls_reg.ele: file not found"), std::string::npos);
}

// The regions of the water-balance soft data keep their targets and take their HRUs from the
// landscape region of the same name; "basin" keeps every HRU, and a name without a landscape
// region is reported. The "region" conditions of the changes test the same regions.
TEST_F(RegionLsRead, SoftDataRegionsAndConditionsUseTheLandscapeRegionsOfTheirNames) {
  folder.put("ls_reg.ele", "ls_reg.ele\nid name frac obj_typ obj_typ_no\n1 h1 1.0 hru 1\n2 unit1 1.0 lsu 1\n");
  folder.put("ls_reg.def", "ls_reg.def\n2 0\nid name area elem_tot elements\n1 north 0 1 2\n2 south 0 1 1\n");
  ls_reg_read();
  cal::wb_region_count = 3;
  cal::wb_regions.allocate(0, 3);
  const char* names[] = {"south", "basin", "east"};
  for (int i = 1; i <= 3; ++i) cal::wb_regions(i).name = names[i - 1];
  // "basin" holds every HRU already, as the soft-data reader gives it.
  cal::wb_regions(2).hru_count = 4;
  cal::wb_regions(2).hrus.allocate(1, 4);
  ls_reg_wb_regions_assign();
  EXPECT_EQ(hrus_of(cal::wb_regions(1)), (std::vector<int>{1}));
  EXPECT_FLOAT_EQ(area_of(cal::wb_regions(1)), 10.0f);
  EXPECT_EQ(cal::wb_regions(2).hru_count, 4);
  EXPECT_EQ(cal::wb_regions(3).hru_count, 0);
  EXPECT_NE(diagnostics().find("region east is no landscape calibration region"), std::string::npos);

  struct Case {
    const char* region;
    int hru;
    bool holds;
  };
  const Case cases[] = {{"north", 2, true}, {"north", 4, true}, {"north", 1, false},
                        {"south", 1, true}, {"south", 3, false}, {"east", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.region) + " " + std::to_string(c.hru));
    EXPECT_EQ(ls_region_holds(c.region, c.hru), c.holds);
  }
}

}  // namespace
