// Landscape units of "ls_unit.def" and their elements of "ls_unit.ele": compact lists, elements
// placed by id, and the checks that let the writers index by them safely.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "calibration/ls_unit_read.h"
#include "control/basin_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "output/landscape/landscape_output_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

namespace {

namespace cal = calibration_module;

class LsUnitRead : public ::testing::Test {
 protected:
  LsUnitRead() : folder({}, true) {
    reset_all_modules();
    object_counts_module::object_counts.hru = 4;
    object_counts_module::object_counts.hru_lte = 1;
    plat::open_unit(plat::DIAGNOSTICS_UNIT, folder.file("diagnostics.out"), plat::output_options());
  }
  ~LsUnitRead() override { reset_all_modules(); }
  std::vector<int> elements(int u) const {
    std::vector<int> v;
    for (int i = 1; i <= cal::lsu_units(u).element_count; ++i) v.push_back(cal::lsu_units(u).elements(i));
    return v;
  }
  std::string diagnostics() const { return folder.get("diagnostics.out"); }
  test_support::TestFolder folder;
};

const char* kFiveElements =
    "ls_unit.ele\n"
    "id name obj_typ obj_typ_no bsn_frac ru_frac\n"
    "1 e1 hru 1 0.25 0.4\n"
    "2 e2 hru 2 0.25 0.4\n"
    "3 e3 hru 3 0.25 1.0\n"
    "4 e4 hru 4 0.2 1.0\n"
    "5 e5 hlt 1 0.05 0.2\n";

TEST_F(LsUnitRead, CompactListsExpandIntoElementNumbers) {
  folder.put("ls_unit.ele", kFiveElements);
  folder.put("ls_unit.def",
             "ls_unit.def\n4\nid name area elem_tot elements\n"
             "1 north 120.5 3 1 -2 5\n"
             "2 south 80.0 1 3\n"
             "3 empty 1.0 0\n"
             "4 backwards 1.0 2 5 -3\n");
  ls_unit_read();
  EXPECT_EQ(cal::lsu_count, 4);
  EXPECT_EQ(cal::lsu_elem_count, 5);
  EXPECT_EQ(elements(1), (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(elements(2), (std::vector<int>{3}));
  EXPECT_TRUE(elements(3).empty());
  EXPECT_TRUE(elements(4).empty());
  EXPECT_EQ(cal::lsu_units(1).name, "north");
  EXPECT_FLOAT_EQ(cal::lsu_units(1).area, 120.5f);
  EXPECT_EQ(cal::lsu_elements(5).obj_type, "hlt");
  EXPECT_FLOAT_EQ(cal::lsu_elements(4).basin_frac, 0.2f);
  EXPECT_EQ(landscape_output_module::lsu_out.ubound(), 4);
  EXPECT_EQ(diagnostics(), "");
}

TEST_F(LsUnitRead, ElementsArePlacedByIdAndTheLastLineOfAnIdWins) {
  folder.put("ls_unit.ele",
             "t\nh\n1 a hru 1 0.5 1\n2 b hru 2 0.1 1\n5 c hru 4 0.1 1\n2 d hru 3 0.4 1\n");
  ls_unit_read();
  EXPECT_EQ(cal::lsu_elem_count, 5);
  EXPECT_EQ(cal::lsu_elements(2).name, "d");
  EXPECT_EQ(cal::lsu_elements(3).obj_type, "");
  EXPECT_EQ(cal::lsu_elements(4).basin_frac, 0.0f);
  EXPECT_EQ(cal::lsu_count, 0);
}

// What the writers would index by is checked here: a unit's element outside the element table,
// an element with a negative share or naming an object that does not exist are reported in
// "diagnostics.out" and left out of every sum; an element of another object type stops.
TEST_F(LsUnitRead, ElementsOutsideTheTablesAreReportedAndLeftOut) {
  folder.put("ls_unit.ele",
             "t\nh\n1 a hru 1 0.5 1\n2 b hru 1 -0.5 1\n3 c hru 9 0.5 1\n4 d hlt 2 0.5 1\n");
  folder.put("ls_unit.def", "t\n1\nh\n1 u 10.0 3 1 4 12\n");
  ls_unit_read();
  EXPECT_EQ(elements(1), (std::vector<int>{1, 4}));
  for (int k : {2, 3, 4}) EXPECT_EQ(cal::lsu_elements(k).basin_frac + cal::lsu_elements(k).unit_frac, 0.0f) << k;
  EXPECT_EQ(cal::lsu_elements(1).basin_frac, 0.5f);
  const std::string d = diagnostics();
  EXPECT_NE(d.find("element 2 (b): a fraction is negative"), std::string::npos) << d;
  EXPECT_NE(d.find("element 3 (c): object number 9 lies outside 1 to 4"), std::string::npos) << d;
  EXPECT_NE(d.find("element 4 (d): object number 2 lies outside 1 to 1"), std::string::npos) << d;
  EXPECT_NE(d.find("names elements outside 1 to 4"), std::string::npos) << d;

  folder.put("ls_unit.ele", "t\nh\n1 a hru 1 0.5 1\n2 b cha 1 0.5 1\n");
  const auto out = test_support::run_capturing_stop([] { ls_unit_read(); });
  test_support::expect_stop_with(out, "ls_unit.ele line 4: element 2 (b) gives obj_typ \"cha\", which is none of "
                                      "\"hru\" and \"hlt\"");
}

// A count or a unit value that does not read would leave that unit and the units after it at
// the default record with no elements: the run stops at set-up naming the file, the line and
// the field. An element value of "ls_unit.ele" stops the same way; a line whose id does not
// read is passed over.
TEST_F(LsUnitRead, AValueThatDoesNotReadStopsNamingFileLineAndField) {
  const char* const head = "ls_unit.def\n2\nid name area elem_tot elements\n";
  const struct {
    const char* what;
    const char* file;
    std::string text;
    const char* message;
  } cases[] = {
      {"unit count", "ls_unit.def", "ls_unit.def\nx7q\nheader\n1 north 120.5 1 1\n",
       "file \"ls_unit.def\", line 2: cannot read \"x7q\" as an integer (field 1)"},
      {"unit id", "ls_unit.def", std::string(head) + "1 north 120.5 2 1 2\nx7q south 80.0 1 3\n",
       "file \"ls_unit.def\", line 5: cannot read \"x7q\" as an integer (field 1)"},
      {"area", "ls_unit.def", std::string(head) + "1 north x7q 2 1 2\n2 south 80.0 1 3\n",
       "file \"ls_unit.def\", line 4: cannot read \"x7q\" as a real number (field 3)"},
      {"list length", "ls_unit.def", std::string(head) + "1 north 120.5 x7q 1 2\n2 south 80.0 1 3\n",
       "file \"ls_unit.def\", line 4: cannot read \"x7q\" as an integer (field 4)"},
      {"list entry", "ls_unit.def", std::string(head) + "1 north 120.5 2 1 2\n2 south 80.0 2 3 x7q\n",
       "file \"ls_unit.def\", line 5: cannot read \"x7q\" as an integer (field 6)"},
      {"element fraction", "ls_unit.ele", "t\nh\n1 e1 hru 1 0.5 1\n2 e2 hru 2 x7q 1\n",
       "file \"ls_unit.ele\", line 4: cannot read \"x7q\" as a real number (field 5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_all_modules();
    object_counts_module::object_counts.hru = 4;
    folder.put("ls_unit.ele", kFiveElements);
    folder.put("ls_unit.def", "ls_unit.def\n0\nheader\n");
    folder.put(c.file, c.text);
    const auto out = test_support::run_capturing_stop([] { ls_unit_read(); });
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.console.find(c.message), std::string::npos) << out.console;
  }
  // An element line whose id does not read is passed over, as the reading rule says.
  reset_all_modules();
  plat::open_unit(plat::DIAGNOSTICS_UNIT, folder.file("diagnostics.out"), plat::output_options());
  object_counts_module::object_counts.hru = 4;
  folder.put("ls_unit.ele", "t\nh\n1 e1 hru 1 1.0 1\nx7q e2 hru 2 0.5 1\n");
  folder.put("ls_unit.def", "ls_unit.def\n1\nheader\n1 north 120.5 1 1\n");
  const auto out = test_support::run_capturing_stop([] { ls_unit_read(); });
  ASSERT_EQ(out.status, -1) << out.console;
  EXPECT_EQ(cal::lsu_elem_count, 1);
  EXPECT_EQ(elements(1), (std::vector<int>{1}));
  EXPECT_NE(diagnostics().find("line passed over"), std::string::npos) << diagnostics();
}

TEST_F(LsUnitRead, NoFilesGiveNoUnitsAndBasinTablesWithoutElementsAreReported) {
  basin_module::basin_print_codes.basin_wb.y = "y";
  ls_unit_read();
  EXPECT_EQ(cal::lsu_count, 0);
  EXPECT_EQ(cal::lsu_elem_count, 0);
  EXPECT_FALSE(folder.exists("ls_unit.def"));
  EXPECT_NE(diagnostics().find("basin water-balance, nutrient, losses and plant tables receive no lines"),
            std::string::npos);
}

TEST_F(LsUnitRead, ACountOfZeroDefinesNoUnit) {
  folder.put("ls_unit.ele", kFiveElements);
  folder.put("ls_unit.def", "t\n0\nh\n");
  ls_unit_read();
  EXPECT_EQ(cal::lsu_count, 0);
  EXPECT_EQ(cal::lsu_units.ubound(), 0);
}

// The shares of one region weigh its tables: basin shares that miss 1 by more than half a unit
// in the last printed digit of each share (summed over the shares) stop the run naming the
// region and the sum, and so do the unit shares of one landscape unit. Rounded shares pass.
TEST_F(LsUnitRead, SharesOfARegionThatMissOneStopNamingTheRegionAndTheSum) {
  const struct {
    const char* what;
    const char* shares;  // basin and unit shares of elements 1 to 3 (HRUs 1 to 3)
    const char* def;     // the unit lines of ls_unit.def
    const char* message;  // nullptr: no stop
  } cases[] = {
      // 3 x 0.333 = 0.999, within 3 x 0.0005.
      {"rounded to three digits", "0.333 1 0.333 1 0.333 1", "1 a 1.0 1 1\n2 b 1.0 1 2\n3 c 1.0 1 3\n", nullptr},
      // The same sum printed to four digits explains only 3 x 0.00005.
      {"rounded to four digits", "0.3330 1 0.3330 1 0.3330 1", "1 a 1.0 1 1\n2 b 1.0 1 2\n3 c 1.0 1 3\n",
       "ls_unit.ele: the basin shares of its 3 elements sum to 0.999; they must sum to 1 within 0.00015 (half a unit "
       "in the last printed digit of each share)"},
      // 0.5 + 0.3 + 0.319 = 1.119, beyond 0.05 + 0.05 + 0.0005.
      {"11.9 % too much", "0.5 1 0.3 1 0.319 1", "1 a 1.0 1 1\n2 b 1.0 1 2\n3 c 1.0 1 3\n",
       "ls_unit.ele: the basin shares of its 3 elements sum to 1.119; they must sum to 1 within 0.1005"},
      // Exponent notation: 5.0e-1 and 4.0e-1 are printed to 0.01 (half: 0.005 each), 0.0 to 0.1
      // (0.05): 0.9 misses 1 by more than 0.06.
      {"exponent notation", "5.0e-1 1 4.0e-1 1 0.0 1", "1 a 1.0 1 1\n2 b 1.0 1 2\n3 c 1.0 1 3\n",
       "the basin shares of its 3 elements sum to 0.9; they must sum to 1 within 0.06"},
      // Unit a holds elements 1 and 2: 0.6 + 0.6 = 1.2, beyond 0.05 + 0.05 (line 4 of ls_unit.def).
      {"a unit's shares", "0.25 0.6 0.25 0.6 0.5 1", "1 a 1.0 2 1 2\n2 b 1.0 1 3\n",
       "ls_unit.def line 4: the unit shares of the 2 elements of landscape unit a sum to 1.2; they must sum to 1 "
       "within 0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_all_modules();
    object_counts_module::object_counts.hru = 3;
    std::istringstream in(c.shares);
    std::string ele = "t\nh\n";
    for (int k = 1; k <= 3; ++k) {
      std::string basin, unit;
      in >> basin >> unit;
      ele += std::to_string(k) + " e" + std::to_string(k) + " hru " + std::to_string(k) + " " + basin + " " + unit +
             "\n";
    }
    folder.put("ls_unit.ele", ele);
    const int units = static_cast<int>(std::count(c.def, c.def + std::string(c.def).size(), '\n'));
    folder.put("ls_unit.def", "t\n" + std::to_string(units) + "\nh\n" + c.def);
    test_support::expect_stop_with(test_support::run_capturing_stop([] { ls_unit_read(); }), c.message);
  }
}

// An HRU (or hru_lte object) that no element lists is left out of every basin and landscape-unit
// table: each is named in diagnostics.out and their number told on the console.
TEST_F(LsUnitRead, ObjectsThatNoElementListsAreNamed) {
  folder.put("ls_unit.ele", "t\nh\n1 e1 hru 1 0.5 1\n2 e2 hru 3 0.5 1\n");
  const auto out = test_support::run_capturing_stop([] { ls_unit_read(); });
  ASSERT_EQ(out.status, -1) << out.console;
  const std::string d = diagnostics();
  for (const char* line : {"ls_unit.ele: no element lists HRU 2; it is left out of the basin and landscape-unit tables",
                           "ls_unit.ele: no element lists HRU 4;", "ls_unit.ele: no element lists hru_lte object 1;"})
    EXPECT_NE(d.find(line), std::string::npos) << d;
  EXPECT_EQ(d.find("lists HRU 1;"), std::string::npos) << d;
  EXPECT_NE(out.console.find(" 3 HRUs or hru_lte objects are listed by no element of ls_unit.ele and left out of the "
                             "basin tables (see diagnostics.out)"),
            std::string::npos)
      << out.console;
}

}  // namespace
