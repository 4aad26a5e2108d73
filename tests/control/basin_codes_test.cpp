// Basin method codes that select no method.
#include <gtest/gtest.h>

#include <string>

#include "control/project_dir.h"
#include "input/basin_module.h"
#include "input/basin_read.h"
#include "platform/units.h"

namespace {

using basin_module::basin_codes;

// Each case writes a one-record codes file, reads it, then checks both the stored codes and the
// number of warnings. The fallbacks differ: 0 for the pet and runoff codes, but 1 for the unit
// hydrograph shape.
TEST(CodesBsnRead, UndefinedMethodCodesTakeTheDefaultMethodWithAWarning) {
  struct Case {
    const char* what;
    int pet, shape, runoff;          // as written in the file
    int pet_used, shape_used, runoff_used;
    int warnings;
  };
  // In the last case pet 0 is kept, while shape 2 becomes 1 and runoff 5 becomes 0, giving two
  // warnings.
  const Case cases[] = {
      {"every code defined", 3, 0, 1, 3, 0, 1, 0},
      {"pet method 4", 4, 1, 0, 0, 1, 0, 1},
      {"negative pet method", -1, 1, 0, 0, 1, 0, 1},
      {"unit hydrograph 2, sub-daily runoff 5", 0, 2, 5, 0, 1, 0, 2},
  };
  for (const auto& c : cases) {
    control_test::ProjectDir dir;
    plat::open_unit(9001, "diagnostics.out", plat::output_options());
    // Values are found by position, so the zeros hold the places between the three codes under
    // test.
    std::string record = "pet.cli null " + std::to_string(c.pet) + " 0 0 0 0 0 0 0 0 0 0 0 0 " +
                         std::to_string(c.shape) + " 0 0 0 0 " + std::to_string(c.runoff) + " a 0 0 0 0";
    dir.put("codes.bsn", "title\nheader\n" + record + "\n");
    codes_bsn_read();
    plat::close_unit(9001);
    EXPECT_EQ(basin_codes.pet_method, c.pet_used) << c.what;
    EXPECT_EQ(basin_codes.unit_hyd_shape, c.shape_used) << c.what;
    EXPECT_EQ(basin_codes.subdaily_runoff, c.runoff_used) << c.what;
    const std::string diag = dir.get("diagnostics.out");
    int lines = 0;
    // Each warning names the file and the line of the codes.
    const std::string where = " codes.bsn line 3: ";
    for (std::size_t p = diag.find(where); p != std::string::npos; p = diag.find(where, p + 1)) {
      ++lines;
    }
    EXPECT_EQ(lines, c.warnings) << c.what << "\n" << diag;
  }
}

}  // namespace
