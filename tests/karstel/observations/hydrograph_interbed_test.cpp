// Hydrograph points on interbeds: preconsolidation head, compaction and subsidence points of the
// interbed-storage and subsidence packages, placed behind the head points, their echo and
// rejections, and their values in every step against the packages' own arrays.
#include <gtest/gtest.h>

#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/observations/hyd_module.h"
#include "karstel/subsidence/gwf2ibs7.h"
#include "karstel/subsidence/gwf2sub7.h"
#include "linkage/qlnk_karstel_day.h"

using karstel_test::RunFolder;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
using hyd_module::hydtab;

namespace {

// One head point, then interbed points of the package WORD: a preconsolidation head and a
// compaction point in the two cells, a subsidence point given layer 3 (the grid's only interbed
// system is counted), "HCX" taken as "HC", a bad array word and a system that does not exist.
std::string hyd_input(const std::string& word) {
  return "0 41 -1.0E30\nBAS HD C 1 50 50 H1\n" + word + " HC C 1 50 50 P1\n" + word + " CP C 1 150 50 C2\n" + word +
         " SB C 3 50 50 S1\n" + word + " HCX C 1 150 50 X1\n" + word + " XY C 1 50 50 BAD\n" + word +
         " CP C 2 50 50 NOSYS\n";
}

}  // namespace

TEST(HydrographInterbeds, PointsFollowThePackageArrays) {
  for (const std::string pkg : {"IBS", "SUB"}) {
    RunFolder run("sub_cell");
    std::string nam = run.get("karstel.nam");
    if (pkg == "SUB") nam.replace(nam.find("IBS   19  ibs.txt"), 17, "SUB   19  sub.txt");
    run.put("karstel.nam", nam + "HYD   43  hyd.txt\nDATA(BINARY)  41  hyd.bin  REPLACE\n");
    run.put("hyd.txt", hyd_input(pkg));
    ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
    const std::string lst = run.get("karstel.lst");
    EXPECT_TRUE(has_lines(lst, {" SB   C      1   5.00000E+01   5.00000E+01  SBC003S1"})) << pkg << "\n" << lst;
    EXPECT_TRUE(has_lines(lst, {" Invalid array type was found on the following record:", pkg + " XY C 1 50 50 BAD",
                                " Hydrograph Record will be ignored."}))
        << pkg << "\n" << lst;
    EXPECT_EQ(lst.find("XYC001BAD"), std::string::npos) << "a bad array word gets no echo";
    EXPECT_NE(lst.find(" Interbed system of the following record does not exist:"), std::string::npos) << lst;
    EXPECT_NE(lst.find(" A total of   4 points have been added for the hydrographs of " + pkg + " arrays."),
              std::string::npos)
        << lst;
    EXPECT_EQ(std::string(hydtab.labels(5).view()), "HCC001X1            ");
    for (int day = 1; day <= 10; ++day) {
      qlnk_karstel_step();
      const auto& hc = pkg == "IBS" ? ibs_interbed_data::HPCIB : sub_interbed_data::HPCND;
      const auto& cp = pkg == "IBS" ? ibs_interbed_data::COMPIB : sub_interbed_data::NDCOMP;
      ASSERT_EQ(hydtab.point_total, 5) << pkg;
      EXPECT_FLOAT_EQ(hydtab.values(1, 1), static_cast<float>(gb::HNEW(1, 1, 1)));
      EXPECT_FLOAT_EQ(hydtab.values(2, 1), hc(1, 1, 1)) << pkg << " day " << day;
      EXPECT_FLOAT_EQ(hydtab.values(3, 1), cp(2, 1, 1)) << pkg << " day " << day;
      EXPECT_FLOAT_EQ(hydtab.values(4, 1), cp(1, 1, 1)) << pkg << " day " << day;
      EXPECT_FLOAT_EQ(hydtab.values(5, 1), hc(2, 1, 1)) << pkg << " day " << day;
    }
    EXPECT_GT(hydtab.values(4, 1), 0.0f);  // the pumped cell has compacted
  }
}
