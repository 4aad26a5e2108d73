// Channel catchment units and channel regions: element lists, elements placed by id, and the
// objects and areas each channel region gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calibration/soft_calibration_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "input/catunit_read.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

namespace cal = calibration_module;

// Each test starts from reset module state with 12 channels and diagnostics.out open in its own
// folder, so a test only puts the input files it needs, calls ch_catunit_def_read() and checks the
// module tables and diagnostics. The channel count is set after the reset and is the length a
// region without a list takes.
class RegionChannel : public ::testing::Test {
 protected:
  RegionChannel() : folder({}, true) {
    reset_all_modules();
    object_counts_module::object_counts.cha = 12;
    plat::open_unit(plat::DIAGNOSTICS_UNIT, folder.file("diagnostics.out"), plat::output_options());
  }
  ~RegionChannel() override { reset_all_modules(); }
  std::string diagnostics() const { return folder.get("diagnostics.out"); }
  test_support::TestFolder folder;
};

// Ids jump from 5 to 40 and differ from the channel numbers, so a mix-up of line order, element id
// and object number shows in the results.
const char* kRegionChannelElements =
    "element.ccu\nid name obj_typ obj_typ_no bsn_frac sub_frac reg_frac\n"
    "3 c3 cha 7 0.1 0.5 0.2\n"
    "4 c4 cha 8 0.1 0.25 0.2\n"
    "5 c5 cha 9 0.1 0.25 0.2\n"
    "40 c40 cha 12 0.1 1.0 1.0\n";

// The list "3 -5" is a range: elements 3, 4 and 5, which name channels 7, 8 and 9. Areas come from
// sub_frac, not reg_frac: 0.25 x 80 = 20 ha for channel 8, where reg_frac would give 16.
TEST_F(RegionChannel, RegionsLinkTheirElementsObjectsWithAreasFromTheRegion) {
  folder.put("element.ccu", kRegionChannelElements);
  folder.put("ch_reg.def", "ch_reg.def\n1\nid name area elem_tot elements\n1 upper 80.0 2 3 -5\n");
  ch_catunit_def_read();
  ASSERT_EQ(cal::ch_regions.ubound(), 1);
  // Asserted, not expected, because the lines below index entries 1 to 3.
  ASSERT_EQ(cal::ch_cal_regions(1).hru_count, 3);
  EXPECT_EQ(cal::ch_cal_regions(1).name, "upper");
  const auto& cr = cal::ch_cal_regions(1);
  EXPECT_EQ((std::vector<int>{cr.hrus(1), cr.hrus(2), cr.hrus(3)}), (std::vector<int>{7, 8, 9}));
  EXPECT_FLOAT_EQ(cr.hru_ha(1), 40.0f);  // unit share 0.5 of the region's 80 ha
  EXPECT_FLOAT_EQ(cr.hru_ha(2), 20.0f);
  EXPECT_EQ(cal::ccu_elements.ubound(), 40);  // placed by id: 36 default records
  EXPECT_EQ(cal::ccu_elements(10).obj_number, 0);
  EXPECT_FLOAT_EQ(cal::ccu_elements(3).region_frac, 0.2f);
  EXPECT_EQ(cal::ccu_units.ubound(), 0);
  EXPECT_EQ(diagnostics().find("does not hold"), std::string::npos);
}

// An elem_tot of 0 expands to channels 1 to 12, the count set by the fixture.
TEST_F(RegionChannel, ARegionWithoutAListHoldsEveryChannel) {
  folder.put("ch_reg.def", "ch_reg.def\n1\nheader\n1 all 10.0 0\n");
  ch_catunit_def_read();
  ASSERT_EQ(cal::ch_regions(1).element_count, 12);
  EXPECT_EQ(cal::ch_regions(1).elements(12), 12);
  // Without "element.ccu" no element exists for the region's objects: reported, left out.
  EXPECT_EQ(cal::ch_cal_regions(1).hru_count, 0);
  EXPECT_NE(diagnostics().find("element.ccu does not hold"), std::string::npos);
}

// Catchment units are still read when ch_reg.def is absent; only the region tables stay empty.
TEST_F(RegionChannel, MissingFilesAreReportedNotCreatedAndLeaveNoRegions) {
  folder.put("element.ccu", kRegionChannelElements);
  folder.put("ch_catunit.def", "ch_catunit.def\n1\nheader\n1 unit 5.0 1 3\n");
  ch_catunit_def_read();
  EXPECT_EQ(cal::ccu_units.ubound(), 1);
  EXPECT_EQ(cal::ch_regions.ubound(), 0);
  EXPECT_EQ(cal::ch_cal_regions.ubound(), 0);
  EXPECT_FALSE(folder.exists("ch_reg.def"));
  EXPECT_NE(diagnostics().find("ch_reg.def: file not found"), std::string::npos);
}

}  // namespace
