// The land objects' areas against the landscape area of "object.cnt": a difference that the
// printed digits of the areas do not explain is said on the console and in "diagnostics.out"
// with both areas, and the run goes on with each area as given.
#include <gtest/gtest.h>

#include <string>

#include "e2e/run_support.h"

namespace {

struct AreaCase {
  const char* what;
  const char* hru_area;  // area of HRU 1 (hru.con line 3), 120.0 in the example
  const char* ls_area;   // landscape area of object.cnt (line 3), 370.0 in the example
  const char* note;      // the note, or nullptr for none
};

// The other three HRUs hold 100.0 + 90.0 + 60.0 = 250.0 ha. Printed with one decimal, the four
// HRU areas and the landscape area explain 5 x 0.05 = 0.25 ha; with two decimals in HRU 1 and in
// object.cnt, 3 x 0.05 + 2 x 0.005 = 0.16 ha.
const AreaCase area_cases[] = {
    {"the example's own areas", "120.0", "370.0", nullptr},
    {"0.2 ha apart, within the printed digits", "120.2", "370.0", nullptr},
    {"0.3 ha apart, beyond the printed digits", "120.3", "370.0",
     "hru.con: the 4 land objects hold 370.3 ha, but object.cnt line 3 gives a landscape area of 370 ha: they differ "
     "by 0.3 ha, more than the 0.25 ha their printed digits explain"},
    {"0.15 ha apart with two decimals", "120.15", "370.00", nullptr},
    {"0.17 ha apart with two decimals", "120.17", "370.00",
     "hru.con: the 4 land objects hold 370.17 ha, but object.cnt line 3 gives a landscape area of 370 ha: they "
     "differ by 0.17 ha, more than the 0.16 ha their printed digits explain"},
    {"landscape area above the HRUs", "120.0", "400.0",
     "hru.con: the 4 land objects hold 370 ha, but object.cnt line 3 gives a landscape area of 400 ha: they differ "
     "by 30 ha, more than the 0.25 ha their printed digits explain"},
};

TEST(LandArea, ADifferenceThePrintedDigitsDoNotExplainIsSaid) {
  for (const AreaCase& c : area_cases) {
    SCOPED_TRACE(c.what);
    e2e::ProjectRun p("examples/basic");
    p.write_file("hru.con", e2e::with_token(p.file("hru.con"), 3, 4, c.hru_area));
    p.write_file("object.cnt", e2e::with_token(p.file("object.cnt"), 3, 2, c.ls_area));
    ASSERT_EQ(p.run(), 0) << p.console();
    EXPECT_TRUE(p.has_file("success.fin"));
    const std::string diag = p.file("diagnostics.out");
    if (c.note == nullptr) {
      EXPECT_EQ(diag.find("land objects hold"), std::string::npos) << diag;
      EXPECT_EQ(p.console().find("land objects hold"), std::string::npos) << p.console();
    } else {
      EXPECT_NE(diag.find(c.note), std::string::npos) << diag;
      EXPECT_EQ(e2e::count_lines_starting(p.console(), std::string(" ") + c.note), 1) << p.console();
    }
  }
}

}  // namespace
