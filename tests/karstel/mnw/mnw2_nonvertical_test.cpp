// Nonvertical multi-node wells: the conductance of a slanted piece by hand (a vertical piece is
// Thiem's with Peaceman's radius, a horizontal one Thiem's across the axis, a rising piece the
// mirror of a falling one), and a horizontal two-node well in a steady run: its segments, tilt
// and map angle, and node rates summing to the well's rate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "karstel/mnw/mnw_support.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/units.h"

using karstel_test::RunFolder;
namespace gb = karstel_grid_block;
namespace mw2 = mnw2_well_data;

namespace {

constexpr double kPiSlanted = 3.141592653589793;
constexpr int THIEM = 1, NONE = 0;

// Isotropic cell 10 m x 10 m, half thickness b = 5, k = 10 m/d: T = 50 over the half, rw 0.1.
double slanted(double L, double angle, double tilt, int loss = THIEM, double rw = 0.1) {
  return MNW2_SLANTED_SEGMENT_CWC(L, angle, tilt, loss, 50.0, 50.0, 10.0, 10.0, rw, 0.0, 0.0, 0.0, 0.0, 1.0, 5.0, 0.0,
                                  "W1", 10.0);
}

}  // namespace

TEST(Mnw2Slanted, ConductanceByHand) {
  RunFolder folder;
  ASSERT_EQ(plat::open_unit(7, "karstel.lst", plat::output_options()), 0);
  gb::ILISTUNIT = 7;
  const double k = 10.0, b = 5.0, rw = 0.1;
  // Straight down over b: Thiem with Peaceman's radius of the square cell.
  const double roz = 0.28 * std::sqrt(2.0) * 10.0 / 2.0;
  EXPECT_NEAR(slanted(b, 0.0, 0.0), 2 * kPiSlanted * k * b / std::log(roz / rw), 1e-9);
  // Horizontal along the rows over one cell width: Thiem in the plane of the column and the depth.
  const double rox = 0.28 * std::sqrt(10.0 * 10.0 + b * b) / 2.0;
  EXPECT_NEAR(slanted(10.0, 360.0, 90.0), 2 * kPiSlanted * k * 10.0 / std::log(rox / rw), 1e-9);
  // Along the columns the other horizontal radius applies (the same for this square cell).
  EXPECT_NEAR(slanted(10.0, 90.0, 90.0), slanted(10.0, 360.0, 90.0), 1e-9);
  // A rising piece conducts like its mirror.
  EXPECT_NEAR(slanted(7.0, 30.0, 120.0), slanted(7.0, 30.0, 60.0), 1e-12);
  // No loss: 1000 sqrt(kx ky); a well wider than the effective radius: nothing.
  EXPECT_NEAR(slanted(7.0, 30.0, 60.0, NONE), 1000.0 * k, 1e-9);
  EXPECT_EQ(slanted(7.0, 30.0, 60.0, THIEM, 3.0), 0.0);
  // Without a vertical conductivity (one layer) a slanted piece conducts nothing, never NaN.
  EXPECT_EQ(MNW2_SLANTED_SEGMENT_CWC(5.0, 360.0, 90.0, THIEM, 50.0, 50.0, 10.0, 10.0, 0.1, 0.0, 0.0, 0.0, 0.0, 1.0, 5.0,
                                     0.0, "W1", 0.0),
            0.0);
  plat::close_unit(7);
  const std::string lst = folder.get("karstel.lst");
  EXPECT_NE(lst.find("***WARNING*** At least one value of Ro/Rw < 1, CWC set = 0.0 for well W1"), std::string::npos);
  EXPECT_NE(lst.find("***WARNING*** Kz = 0 in a slanted segment, CWC set = 0.0 for well W1"), std::string::npos);
}

// Two nodes in cells (21,21) and (22,21) of the upper of two confined layers (vertical
// conductivity 10 m/d): the line runs east at mid-depth.
TEST(Mnw2Slanted, HorizontalWellInASteadyRun) {
  RunFolder run("mnw2_thiem");
  mnw_test::two_layer_thiem_grid(run, 10.0, 10.0);
  run.put("mnw2.txt", "# one horizontal well of two nodes pumping 500 m3/d\n1 0 1\nW1 2\nTHIEM 0 0 0 0\n0.1\n"
                      "1 21 21\n1 21 22\n1\nW1 -500.0\n");
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.get("karstel.lst");
  ASSERT_EQ(mw2::WELLVAR(21, 1), 1.0);
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(26, 1), 5.0);  // the point at mid-depth
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(28, 1), 90.0);
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(29, 1), 360.0);
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(23, 1), 5.0);  // straight down from the top to the point
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(24, 1), 5.0);  // to the shared face
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(23, 2), 5.0);
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(24, 2), 5.0);  // the last node's second piece repeats its first
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(25, 1), 0.0);  // no closed casing between adjacent cells
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(31, 1), slanted(5.0, 360.0, 90.0));
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(14, 1), mw2::NODEVAR(30, 1) + mw2::NODEVAR(31, 1));
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(14, 2), 2.0 * mw2::NODEVAR(30, 2));
  // Each node draws its conductance times the head difference to the bore; together the rate.
  const double hw = mw2::WELLVAR(17, 1);
  EXPECT_NEAR(mw2::NODEVAR(4, 1), mw2::NODEVAR(14, 1) * (hw - gb::HNEW(21, 21, 1)), 1e-3);
  EXPECT_NEAR(mw2::NODEVAR(4, 2), mw2::NODEVAR(14, 2) * (hw - gb::HNEW(22, 21, 1)), 1e-3);
  EXPECT_NEAR(mw2::NODEVAR(4, 1) + mw2::NODEVAR(4, 2), -500.0, 1e-3);
}

// The same well idle in the first stress period and listed from the second on: its points are
// placed at mid-depth when it is first treated, not left at elevation 0 (the layer's bottom).
TEST(Mnw2Slanted, WellFirstListedAfterThePeriodOne) {
  RunFolder run("mnw2_thiem");
  mnw_test::two_layer_thiem_grid(run, 10.0, 10.0);
  std::string dis = run.get("dis.txt");
  dis.replace(dis.find("2 41 41 1 4 2\n"), 14, "2 41 41 2 4 2\n");
  dis += "1.0 1 1.0 SS\n";
  run.put("dis.txt", dis);
  run.put("mnw2.txt", "# the horizontal well, idle in period 1\n1 0 1\nW1 2\nTHIEM 0 0 0 0\n0.1\n"
                      "1 21 21\n1 21 22\n0\n1\nW1 -500.0\n");
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.get("karstel.lst");
  ASSERT_EQ(mw2::WELLVAR(1, 1), 0.0);
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.get("karstel.lst");
  ASSERT_EQ(mw2::WELLVAR(1, 1), 1.0);
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(26, 1), 5.0);
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(26, 2), 5.0);
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(28, 1), 90.0);
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(23, 1), 5.0);
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(24, 1), 5.0);
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(31, 1), slanted(5.0, 360.0, 90.0));
  EXPECT_NEAR(mw2::NODEVAR(4, 1) + mw2::NODEVAR(4, 2), -500.0, 1e-3);
}

// A slanted well whose first cell's lower face lies at elevation 0.0: node 1 in column 2 of layer 1
// (columns 1 and 2 are 2 m and 10 m wide, so its point is at x = 7, z = 5, its box x 2 to 12 and
// z 0 to 10), node 2 in column 1 of layer 2 (point x = 1, z = -5, box x 0 to 2, z -10 to 0). The
// line leaves cell 1 not through its west face (at x = 2 it lies at z = 5 - 10 x 5/6, below the
// box) but through its bottom at z = 0.0, at x = 7 - 6 x 0.5 = 4; that point lies on the top of
// cell 2 as well. Both segments are sqrt(3^2 + 5^2) = sqrt(34) long.
TEST(Mnw2Slanted, ExitThroughAFaceAtElevationZero) {
  RunFolder run("mnw2_thiem");
  mnw_test::two_layer_thiem_grid(run, 10.0, 10.0);
  std::string dis = run.get("dis.txt");
  std::string widths = "INTERNAL 1.0 (FREE) 0\n2.0";
  for (int j = 2; j <= 41; ++j) widths += " 10.0";
  dis.replace(dis.find("CONSTANT 10.0\n"), 14, widths + "\n");
  run.put("dis.txt", dis);
  run.put("mnw2.txt", "# one slanted well of two nodes pumping 50 m3/d\n1 0 1\nW1 2\nTHIEM 0 0 0 0\n0.1\n"
                      "1 21 2\n2 21 1\n1\nW1 -50.0\n");
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.get("karstel.lst");
  ASSERT_EQ(mw2::WELLVAR(21, 1), 1.0);
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(26, 1), 5.0);
  EXPECT_DOUBLE_EQ(mw2::NODEVAR(26, 2), -5.0);
  EXPECT_NEAR(mw2::NODEVAR(24, 1), std::sqrt(34.0), 1e-5);  // from the point to the exit at z = 0
  EXPECT_NEAR(mw2::NODEVAR(23, 2), std::sqrt(34.0), 1e-5);  // from the shared point to node 2's point
  EXPECT_NEAR(mw2::NODEVAR(25, 1), 0.0, 1e-9);              // no closed casing between the cells
}
