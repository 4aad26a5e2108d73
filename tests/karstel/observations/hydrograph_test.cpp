// Hydrograph points: input echo and rejections, location and weights, head, drawdown and stream
// values, and the bytes of the hydrograph file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/observations/hyd_module.h"
#include "karstel/observations/hydmod.h"
#include "platform/units.h"

using boundary_test::Grid;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
using hyd_module::hydbas;
using hyd_module::hydtab;

namespace {

// The boundary test grid: columns 100 wide (centres at x 50, 150, 250), rows 50 (row 1) and 60
// (row 2) wide, so row 2 spans y 0 to 60 (centre 30) and row 1 y 60 to 110 (centre 85); layer 1
// row 2 column 2 is no-flow. Starting heads 8 (layer 1) and 3 (layer 2).
const char* HYD_INPUT =
    "0 45 -1.0\n"
    "BAS HD I 2 100 40 PT_A\n"
    "\n"
    "bas dd cell 1 0 0 w1\n"
    "BAS HD C 1 250 100 PT_C\n"
    "BAS HD I 1 20 40 OUTSIDE\n"
    "BAS HDX C 1 10 10 BADARR\n"
    "BAS HD Q 1 10 10 BADINT\n"
    "BAS HD C 5 10 10 BADLAY\n"
    "BAS HD I 1 160 40 NEARDRY\n"
    "STR ST C 1 1 1 S1\n";

void add_hyd(Grid& grid, const std::string& text) {
  // Input is read from unit 44. Unit 45 is opened as binary output because set-up stops when the
  // save unit on the input's first line is not such a file.
  grid.package("HYD", 44, "hyd.txt", text);
  grid.put("karstel.nam", grid.get("karstel.nam") + "DATA(BINARY) 45 hyd.bin REPLACE\n");
}

// Pads a label with blanks to the 20 characters it fills in the file. The text must not be longer
// than that, since the unsigned subtraction would wrap round.
std::string label(const std::string& s) { return s + std::string(20 - s.size(), ' '); }

// Gives the memory image of a value, in the machine's own byte order, for comparison with the
// unformatted file. T must be a plain type without pointers.
template <class T>
std::string bytes_of(const T& v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

// Four of the nine records survive: PT_A, w1, PT_C and NEARDRY. OUTSIDE lies within the grid, but
// its x of 20 is left of the first column centre at 50, so there are no cells on both sides to
// interpolate between. The lower-case record shows that case does not matter in the code words,
// while the label keeps its own.
TEST(Hydrographs, HeadPointsEchoRejectionsAndStartValues) {
  Grid grid;
  add_hyd(grid, HYD_INPUT);
  grid.setup();
  const std::string lst = grid.listing();
  EXPECT_TRUE(has_exact_lines(lst, {" ", " HYD -- HYDROGRAPH DATA FOR BAS PACKAGE, VERSION 7, 07/14/2006",
                                    "         INPUT READ FROM UNIT 44", " HYDROGRAPH VALUES WILL BE SAVED ON UNIT:  45",
                                    " HYDROGRAPH VALUES AT DRY CELLS WILL BE:   -1.0000    ", " ",
                                    " ARR INTYP  KLAY     XL            YL         HYDLBL",
                                    " " + std::string(64, '-'),
                                    " HD   I      2   1.00000E+02   4.00000E+01  HDI002PT_A          ",
                                    " DD   C      1   0.00000E+00   0.00000E+00  DDC001w1            ",
                                    " HD   C      1   2.50000E+02   1.00000E+02  HDC001PT_C          ",
                                    " HD   I      1   2.00000E+01   4.00000E+01  HDI001OUTSIDE       ",
                                    " Coordinates of the following record are outside of the model grid:"}))
      << lst;
  // The label is built from the first two letters of the array word, so HDX is echoed as HD before
  // the whole word is rejected.
  EXPECT_TRUE(has_lines(lst, {" HDX  C      1   1.00000E+01   1.00000E+01  HDC001BADARR        ",
                              " Invalid array type was found on the following record:",
                              "BAS HDX C 1 10 10 BADARR", " Hydrograph Record will be ignored.",
                              " HD   Q      1   1.00000E+01   1.00000E+01  HDQ001BADINT        ",
                              " Invalid interpolation type was found on the following record:",
                              "BAS HD Q 1 10 10 BADINT", " Hydrograph Record will be ignored.",
                              " HD   C      5   1.00000E+01   1.00000E+01  HDC005BADLAY        ",
                              " Layer of the following record is outside the model grid:",
                              "BAS HD C 5 10 10 BADLAY", " Hydrograph Record will be ignored."}))
      << lst;
  // Two columns for each record: column 1 takes the values of the current step, column 2 the
  // starting values. Rejected records are counted too, so the size is 9 x 2 although only four
  // rows are used.
  EXPECT_EQ(hydtab.values.size(), 18u);  // nine records, the other package's counted too
  ASSERT_EQ(hydbas.count, 4);
  EXPECT_EQ(hydtab.point_total, 4);
  EXPECT_EQ(hydtab.labels(1), "HDI002PT_A");
  EXPECT_EQ(hydtab.labels(2), "DDC001w1");
  EXPECT_EQ(hydtab.labels(4), "HDI001NEARDRY");
  // PT_A: lower-left cell (1, 2), half way to column 2, 10 of the 55 between row centres.
  EXPECT_EQ(hydbas.cell(1, 1), 1);
  EXPECT_EQ(hydbas.cell(2, 1), 2);
  // y = 40 lies 10 above the centre of row 2 at 30, and the centres are 85 - 30 = 55 apart, so dy
  // is about 0.182. The lower-left weight is (1 - 0.5)(1 - dy) = 0.409 and the third is 0.5 dy =
  // 0.091.
  const float dy = 10.0f / 55.0f;
  EXPECT_FLOAT_EQ(hydbas.weight(1, 1), 0.5f - dy + 0.5f * dy);
  EXPECT_FLOAT_EQ(hydbas.weight(3, 1), 0.5f * dy);
  // Start values: heads at set-up; a drawdown of 0; no value next to the no-flow cell.
  EXPECT_FLOAT_EQ(hydtab.values(1, 2), 3.0f);
  EXPECT_FLOAT_EQ(hydtab.values(2, 2), 0.0f);
  EXPECT_FLOAT_EQ(hydtab.values(3, 2), 8.0f);
  // At x = 160, y = 40 the lower-left cell is column 2 of row 2, the no-flow cell itself, so the
  // point gets the no-value number of the first input line.
  EXPECT_FLOAT_EQ(hydtab.values(4, 2), -1.0f);
}

// Builds the expected file byte by byte next to the calls that write it, so the layout and the
// values are tested together. Set-up already writes the header and the starting record; each step
// must then store its values before it writes them.
TEST(Hydrographs, ValuesOnAPlanarFieldAndTheFileBytes) {
  Grid grid;
  add_hyd(grid, HYD_INPUT);
  grid.setup();
  // Heads 0.1 x + 0.2 y at the cell centres; drawdown cell (1, 2, 1) at 2.5.
  const double xc[] = {0, 50, 150, 250}, yc[] = {0, 85, 30};
  auto field = [&](double shift) {
    for (int k = 1; k <= 2; ++k)
      for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) gb::HNEW(j, i, k) = shift + 0.1 * xc[j] + 0.2 * yc[i];
    // Set after the loops, which would overwrite it. The cell is in layer 1 and PT_A reads layer
    // 2, so the break in the plane does not disturb the interpolation.
    gb::HNEW(1, 2, 1) = 2.5 + shift;
  };
  std::string expected;
  const int head[2] = {4, 4};
  expected += std::string(reinterpret_cast<const char*>(head), 8) + "TIME" + label("HDI002PT_A") + label("DDC001w1") +
              label("HDC001PT_C") + label("HDI001NEARDRY") + bytes_of(0.0f);
  for (float v : {3.0f, 0.0f, 8.0f, -1.0f}) expected += bytes_of(v);
  for (int step = 1; step <= 2; ++step) {
    const double shift = step == 1 ? 0.0 : -1.0;
    field(shift);
    // The time leads each record of the file, so it must be set before HYD_WRITE.
    gb::TOTIM = static_cast<float>(step);
    HYD_STORE_BAS(1, 1);
    HYD_WRITE(step, 1, 1);
    const float pt_a = static_cast<float>(shift + 0.1 * 100.0 + 0.2 * 40.0);
    EXPECT_NEAR(hydtab.values(1, 1), pt_a, 1e-5) << step;
    // Drawdown is the starting head less the present one: 8 - 2.5 = 5.5 in step 1 and 8 - 1.5 =
    // 6.5 in step 2.
    EXPECT_FLOAT_EQ(hydtab.values(2, 1), 8.0f - static_cast<float>(2.5 + shift)) << step;
    // A cell point takes the head of its cell, not of its own position: 0.2 x 85 = 17 from the row
    // centre, where y = 100 would give 20.
    EXPECT_FLOAT_EQ(hydtab.values(3, 1), static_cast<float>(shift + 25.0 + 17.0)) << step;
    EXPECT_EQ(hydtab.values(4, 1), -1.0f) << step;
    expected += bytes_of(static_cast<float>(step));
    // The stored values are used, not the hand values, because PT_A is only known to about 1e-5
    // and the file is compared bit for bit.
    for (int n = 1; n <= 4; ++n) expected += bytes_of(hydtab.values(n, 1));
  }
  // Output may still be in the buffers, so it is flushed before the file is read back.
  plat::flush_all_units();
  const std::string file = grid.get("hyd.bin");
  // Header 8, TIME 4, four labels of 20, starting time 4 and four values 16, then two records of 4
  // + 16 bytes: 152 in all, with no record marks between them.
  EXPECT_EQ(file.size(), 8u + 4u + 80u + 4u + 16u + 2u * 20u);
  EXPECT_EQ(file, expected);
  EXPECT_TRUE(has_exact_lines(grid.listing(), {" A TOTAL OF   4 HYDROGRAPH POINTS HAVE BEEN PREPARED."}));
  // A dry drawdown cell gives no value, not a drawdown.
  gb::IBOUND(1, 2, 1) = 0;
  HYD_STORE_BAS(1, 1);
  EXPECT_EQ(hydtab.values(2, 1), -1.0f);
}

// Without any points the store and write calls must do nothing and leave the file empty, without
// even a header.
TEST(Hydrographs, OnlyTheFirstLineAndBadSaveUnits) {
  {
    Grid grid;
    add_hyd(grid, "0 45 -1.0\n");
    grid.setup();
    EXPECT_TRUE(has_exact_lines(grid.listing(), {" NO HYDROGRAPHS FOR BAS PACKAGE"}));
    EXPECT_EQ(grid.listing().find("ARR INTYP"), std::string::npos);
    EXPECT_EQ(hydtab.point_total, 0);
    HYD_STORE_BAS(1, 1);
    HYD_WRITE(1, 1, 1);
    plat::flush_all_units();
    EXPECT_EQ(grid.get("hyd.bin"), "");
  }
  {
    // The hydrograph file must be binary output of the name file.
    Grid grid;
    // add_hyd opens unit 45, but this input asks for 41.
    add_hyd(grid, "0 41 -1.0\n");
    EXPECT_EQ(stop_status([&] { grid.setup(); }), 1);
    EXPECT_NE(grid.listing().find("SAVE UNIT 41 IS NOT A DATA(BINARY) FILE OF THE NAME FILE"), std::string::npos);
  }
}

namespace {

// A stream list of n reaches, reach l in segment seg[l], reach 1, on cell (l, 1, 1), with stage
// 10 + l, flow out 100 + l, flow in 200 + l and leakage 300 + l.
void stream_list(const std::vector<int>& seg) {
  auto& s = karstel_boundary_lists::strnet;
  const int n = static_cast<int>(seg.size());
  s.NSTRACT = n;
  // An empty list still gets one column, so the arrays are allocated while NSTRACT = 0 says that
  // no reach is active.
  s.REACHCELL.allocate(1, 5, 1, n > 0 ? n : 1, 0);
  s.REACHVAL.allocate(1, 11, 1, n > 0 ? n : 1, 0.0f);
  for (int l = 1; l <= n; ++l) {
    s.REACHCELL(1, l) = 1;
    s.REACHCELL(2, l) = 1;
    s.REACHCELL(3, l) = l;
    s.REACHCELL(4, l) = seg[static_cast<std::size_t>(l - 1)];
    s.REACHCELL(5, l) = 1;
    // The values follow the segment number, not the place in the list, so a reach can be
    // recognised after reordering: segment 2 has stage 12 wherever it stands.
    s.REACHVAL(2, l) = 10.0f + static_cast<float>(seg[static_cast<std::size_t>(l - 1)]);
    s.REACHVAL(9, l) = 100.0f + static_cast<float>(seg[static_cast<std::size_t>(l - 1)]);
    s.REACHVAL(10, l) = 200.0f + static_cast<float>(seg[static_cast<std::size_t>(l - 1)]);
    s.REACHVAL(11, l) = 300.0f + static_cast<float>(seg[static_cast<std::size_t>(l - 1)]);
  }
}

}  // namespace

TEST(Hydrographs, StreamPointsKeepTheirRows) {
  Grid grid;
  add_hyd(grid, "0 45 -7.0\nBAS HD C 1 250 100 H\nSTR st c 1 2.7 1.2 Upper\nSTR SA C 1 3 1 Lower\n"
                "STR STAGE C 1 2 1 BAD\nSTR SO C 1 9 1 NOREACH\nSTR SI I 1 2 1 INTERP\n");
  grid.setup();
  HYD_COUNT_STR(44, 1);
  // All five STR records are counted before any is checked; only two of them become points.
  EXPECT_EQ(hyd_module::hydstr.count, 5);
  stream_list({2, 3});
  const std::size_t m = grid.mark();
  HYD_PREP_STR(44, 1, 1);
  EXPECT_TRUE(has_lines(grid.listing_since(m),
                        {" Invalid streamflow array was found on the following record:", "STR STAGE C 1 2 1 BAD",
                         " Hydrograph Record will be ignored.", "  Hydrograph specified for non-existent stream reach",
                         " Hydrograph Record will be ignored.",
                         " Invalid interpolation type was found on the following record:", "STR SI I 1 2 1 INTERP",
                         " Hydrograph Record will be ignored.", " A total of   2 hydrographs have been added for STR arrays."}))
      << grid.listing_since(m);
  EXPECT_EQ(hydtab.point_total, 3);
  EXPECT_EQ(hydtab.labels(2), "ST002001Upper");
  EXPECT_EQ(hydtab.labels(3), "SA003001Lower");
  // The stage of segment 2 is 10 + 2 = 12, and SA reads the leakage of segment 3, 300 + 3 = 303.
  EXPECT_EQ(hydtab.values(2, 2), 12.0f);
  EXPECT_EQ(hydtab.values(3, 2), 303.0f);
  // A later period lists the reaches the other way round: each point finds its own reach again.
  stream_list({3, 2});
  // A later period must look the reaches up again without adding points, so the total stays 3 and
  // each label keeps its row.
  HYD_PREP_STR(44, 2, 1);
  HYD_STORE_BAS(1, 1);
  HYD_STORE_STR(1, 1);
  EXPECT_EQ(hydtab.point_total, 3);
  EXPECT_EQ(hydtab.values(2, 1), 12.0f);
  EXPECT_EQ(hydtab.values(3, 1), 303.0f);
  // A period without its reach, or without reaches, keeps the rows with no value.
  stream_list({3});
  HYD_PREP_STR(44, 3, 1);
  HYD_STORE_BAS(1, 1);
  HYD_STORE_STR(1, 1);
  // Segment 2 is gone and its row falls back to the no-value number -7, while segment 3, now first
  // in the list, is still found.
  EXPECT_EQ(hydtab.values(2, 1), -7.0f);
  EXPECT_EQ(hydtab.values(3, 1), 303.0f);
  stream_list({});
  const std::size_t m2 = grid.mark();
  HYD_PREP_STR(44, 4, 1);
  EXPECT_TRUE(has_exact_lines(grid.listing_since(m2),
                              {" No Active Streams in this Model", " Stream hydrograph records will be ignored."}));
  HYD_STORE_BAS(1, 1);
  HYD_STORE_STR(1, 1);
  EXPECT_EQ(hydtab.point_total, 3);
  EXPECT_EQ(hydtab.values(3, 1), -7.0f);
}
