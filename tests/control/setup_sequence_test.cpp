// The first set-up step on a small project: logs, control files and the minutes per step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "control/basin_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "control/project_dir.h"
#include "control/setup_sequence.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "platform/units.h"

namespace {

// The whole step runs on real example files, with only the clock file written here, so the
// expected values mix those of the example with those of each case.
TEST(BasinSetupRead, ReadsTheControlFilesInOrder) {
  struct Case {
    int step;
    float dtm;
  };
  // The minutes per step are 1440 divided by the steps per day: 24 steps give 60. A step of 0 is
  // taken as 1, so it gives 1440 and no division by zero.
  for (const Case c : {Case{1, 1440.0f}, Case{24, 60.0f}, Case{0, 1440.0f}}) {
    control_test::ProjectDir dir;
    for (const char* f : {"object.cnt", "codes.bsn", "parameters.bsn", "print.prt", "file.cio"}) {
      // The target is a bare name, so it lands in the current folder. Without an overwrite option
      // copy_file throws when the target exists, which is why each case has its own `dir`.
      std::filesystem::copy_file(std::filesystem::path(PLOV_SOURCE_DIR) / "examples/basic" / f, f);
    }
    dir.put("time.sim", "t\nh\n1 2023 0 2024 " + std::to_string(c.step) + "\n");
    basin_setup_read();
    const auto& t = time_module::sim_time;
    EXPECT_EQ(t.step, std::max(c.step, 1));
    EXPECT_FLOAT_EQ(t.dtm, c.dtm);
    EXPECT_EQ(t.nbyr, 2);
    EXPECT_EQ(object_counts_module::project_name, "basic_example");
    EXPECT_EQ(basin_module::basin_codes.unit_hyd_shape, 1);
    EXPECT_FLOAT_EQ(basin_module::basin_parameters.prf, 484.0f);
    // The print window defaults come from the clock read before "print.prt".
    EXPECT_EQ(basin_module::basin_print_codes.start_year, 2023);
    // One past the last simulated year: 2023 plus the two years of the period.
    EXPECT_EQ(basin_module::basin_print_codes.end_year, 2025);
    EXPECT_EQ(basin_module::basin_print_codes.basin_wb.a, "y");
    // Closing the units writes out buffered text, so the logs must be closed before they are read
    // back.
    plat::close_all_units();
    EXPECT_EQ(dir.get("files_out.out"), " files_out.out - OUTPUT FILES WRITTEN\n");
    EXPECT_EQ(dir.get("diagnostics.out"), " DIAGNOSTICS.OUT FILE\n");
    EXPECT_EQ(dir.get("area_calc.out"), "");
  }
}

TEST(BasinSetupRead, MasterFileNamesDoNotMoveTheFilesReadBeforeIt) {
  control_test::ProjectDir dir;
  for (const char* f : {"object.cnt", "codes.bsn", "time.sim", "parameters.bsn", "print.prt"}) {
    std::filesystem::copy_file(std::filesystem::path(PLOV_SOURCE_DIR) / "examples/basic" / f, f);
  }
  // "file.cio" names other files for the clock, the object counts and the basin codes.
  dir.put("file.cio",
          "file.cio: other names\nsimulation other.sim print.prt null other.cnt null\n"
          "basin other.bsn parameters.bsn\n");
  // Each decoy holds values unlike the example's, so reading the wrong file shows: 1990 against
  // 2023 here, other_project against basic_example below.
  dir.put("other.sim", "t\nh\n1 1990 0 1999 1\n");
  dir.put("other.cnt", "t\nh\nother_project 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
  dir.put("other.bsn", "t\nh\nnull null 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 a 0 0 0 0\n");
  basin_setup_read();
  EXPECT_EQ(time_module::sim_time.yr_start, 2023);
  EXPECT_EQ(object_counts_module::project_name, "basic_example");
  EXPECT_EQ(basin_module::basin_codes.pet_method, 0);
  EXPECT_EQ(basin_module::basin_codes.unit_hyd_shape, 1);
  // The names themselves are kept in their slots.
  EXPECT_EQ(input_file_module::input_file_names.sim.time_sim, "other.sim");
  EXPECT_EQ(input_file_module::input_file_names.basin.codes_bsn, "other.bsn");
}

}  // namespace
