// Whole runs on edited copies of the examples where an input was taken in silence or told only
// in "diagnostics.out": a renamed "codes.bsn" stops naming both names; a word that selects a
// switch's other form is counted on the console; a decision-table action whose option names an
// object beyond its count stops at set-up; a PET series the options never read may be missing;
// a missing connection file names the "file.cio" line that names it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e/run_support.h"

namespace {

struct ToldCase {
  const char* what;
  const char* project;
  std::function<void(e2e::ProjectRun&)> change;
  bool stops;
  const char* message;  // on the console (stops) or in "diagnostics.out" (completes)
  const char* console;  // a further text of the console, or nullptr
};

// file.cio line 3 is the basin line, line 4 the climate line (its third place the PET list),
// line 5 the connect line. lum.dtl line 7 is the table line of irr_dry_soil (4 conditions, 1
// alternative, 1 action), line 12 its action; water_allocation.wro line 8 the demand of farm_irr,
// which runs irr_dry_soil for HRU 1 (its third token). The basic example has 4 HRUs, 1 aquifer
// and 1 reservoir.
void add_action(e2e::ProjectRun& p, const std::string& action) {
  p.replace("lum.dtl", "irr_dry_soil                4     1     1", "irr_dry_soil                4     1     2");
  p.replace("lum.dtl", "irr_demand     hru            0  irr_crop  sprinkler  25.0   12.0    null  y\n",
            "irr_demand     hru            0  irr_crop  sprinkler  25.0   12.0    null  y\n" + action + "\n");
}

TEST(ToldInputs, EachInputIsToldWhereItChangesTheRun) {
  const ToldCase cases[] = {
      // codes.bsn renamed to the name file.cio gives it: the gwflow codes would go unread.
      {"codes.bsn renamed", "examples/gwflow",
       [](e2e::ProjectRun& p) {
         p.replace("file.cio", "basin           codes.bsn", "basin           gw_codes.bsn");
         p.write_file("gw_codes.bsn", p.file("codes.bsn"));
         p.remove_file("codes.bsn");
       },
       true,
       "file.cio line 3: the basin codes are read from \"codes.bsn\", which is not in the folder; file.cio names "
       "\"gw_codes.bsn\" in its place, which is there, but the basin codes file must be named \"codes.bsn\" "
       "(rename \"gw_codes.bsn\" to \"codes.bsn\")",
       nullptr},
      // No codes.bsn and "null" in its place: the default codes, counted on the console.
      {"codes.bsn absent, null in its place", "examples/basic",
       [](e2e::ProjectRun& p) {
         p.replace("file.cio", "basin           codes.bsn", "basin           null");
         p.remove_file("codes.bsn");
       },
       false, "codes.bsn not found: the defaults of the basin codes are used",
       " 1 note on the inputs changes the results (see diagnostics.out)"},
      // A two-way switch's other form is counted.
      {"cha_ob neither y nor n", "examples/basic",
       [](e2e::ProjectRun& p) {
         p.replace("water_allocation.wro", "farm_irr    farms   1          1          n",
                   "farm_irr    farms   1          1          x");
       },
       false, "water_allocation.wro line 4: water-allocation object farm_irr gives cha_ob \"x\"",
       " 1 note on the inputs changes the results (see diagnostics.out)"},
      // weir_height with any option but "wet" sets the weir of the reservoir numbered as the HRU
      // that runs the table: HRU 1 has reservoir 1, HRU 3 none.
      {"weir of the HRU's reservoir, HRU 1", "examples/basic",
       [](e2e::ProjectRun& p) {
         add_action(p, "weir_height    hru            0  weir      wetx       500.0  1.0     null  y");
       },
       false, "", " 1 note on the inputs changes the results"},
      {"weir of the HRU's reservoir, HRU 3", "examples/basic",
       [](e2e::ProjectRun& p) {
         add_action(p, "weir_height    hru            0  weir      wetx       500.0  1.0     null  y");
         p.replace("water_allocation.wro", "1    hru   1       irr_dry_soil", "1    hru   3       irr_dry_soil");
       },
       true,
       "lum.dtl line 13: decision table irr_dry_soil, action 2 (weir_height): with option \"wetx\" it sets the weir "
       "of the reservoir whose number is the HRU's, but HRU 3 runs the table and object.cnt counts 1 reservoir",
       nullptr},
      {"weir of reservoir 2", "examples/basic",
       [](e2e::ProjectRun& p) {
         add_action(p, "weir_height    res            2  weir      wetx       500.0  1.0     null  y");
       },
       true,
       "lum.dtl line 13: decision table irr_dry_soil, action 2 (weir_height): with option \"wetx\" it sets the weir "
       "of reservoir 2, but object.cnt counts 1 reservoir",
       nullptr},
      {"irrigation from aquifer 2", "examples/basic",
       [](e2e::ProjectRun& p) {
         add_action(p, "irrigate       aqu            2  irr_aq    sprinkler  25.0   12.0    null  y");
       },
       true,
       "lum.dtl line 13: decision table irr_dry_soil, action 2 (irrigate) takes its water from aqu 2, but object.cnt "
       "counts 1 aquifer",
       nullptr},
      {"tillage of HRU 5", "examples/basic",
       [](e2e::ProjectRun& p) {
         add_action(p, "till           hru            5  till_x    field_cultivator  0.0  1.0  null  y");
       },
       true,
       "lum.dtl line 13: decision table irr_dry_soil, action 2 (till) acts on hru 5, but object.cnt counts 4 HRUs",
       nullptr},
      // A PET list whose series is missing while codes.bsn computes PET (pet_method 0).
      {"PET series missing while PET is computed", "examples/basic",
       [](e2e::ProjectRun& p) {
         p.replace("file.cio", "weather-wgn.cli null ", "weather-wgn.cli pet.cli ");
         p.write_file("pet.cli", "pet.cli: the PET series\nfilename\nsta_measured.pet\n");
       },
       false,
       "pet.cli line 3: the series file \"sta_measured.pet\" is missing; it is not read, as codes.bsn's pet_method 0 "
       "computes PET",
       nullptr},
      // A connection file that file.cio names and that is missing names that line.
      {"connection file misspelt", "examples/basic",
       [](e2e::ProjectRun& p) { p.replace("file.cio", "connect         hru.con ", "connect         hru.conx"); },
       true,
       "Cannot find connection file hru.conx, needed for the 4 hru objects of object.cnt; file.cio line 5 names it "
       "as the HRU connection file",
       nullptr},
      // The recall list is named on its own class line of file.cio.
      {"recall list misspelt", "examples/basic",
       [](e2e::ProjectRun& p) { p.replace("file.cio", "recall          recall.rec", "recall          recall.recx"); },
       true,
       "Cannot find recall list recall.recx, needed for the 3 recall objects of object.cnt; file.cio line 11 names "
       "it as the ",
       nullptr},
  };
  for (const ToldCase& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::ProjectRun p(c.project);
    c.change(p);
    const int status = p.run();
    EXPECT_EQ(status != 0, c.stops) << p.console();
    EXPECT_EQ(p.has_file("success.fin"), !c.stops);
    if (c.stops) {
      EXPECT_NE(p.console().find(c.message), std::string::npos) << p.console();
    } else if (*c.message != '\0') {
      EXPECT_NE(p.file("diagnostics.out").find(c.message), std::string::npos) << p.file("diagnostics.out");
    }
    if (c.console != nullptr) {
      EXPECT_NE(p.console().find(c.console), std::string::npos) << p.console();
    }
  }
}

}  // namespace
