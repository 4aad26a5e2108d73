/*
 * Checks how a run ends: stop and stop_normal throw StopRun, and stop_status turns that into the
 * status the tests compare. Messages go to the console and, when that unit is open, also to the
 * run log, while warnings take the diagnostics unit in place of the console. The last test needs a
 * real process exit, so it runs in a child process.
 */
#include "platform/stop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/units.h"
#include "support/test_folder.h"

namespace {

using test_support::read_file;
using test_support::stop_status;
using test_support::TestFolder;

class Stop : public ::testing::Test {
 protected:
  // Units outlive a single test, so one left open would change where the next test's messages go;
  // closing here also comes before dir is destroyed.
  void TearDown() override { plat::close_all_units(); }
  TestFolder dir;
};

TEST_F(Stop, WritesTheMessageToConsoleAndRunLogAndFlushesEveryUnit) {
  ASSERT_EQ(plat::open_unit(plat::LOG_UNIT, dir.file("simulation.out"), plat::output_options()), 0);
  ASSERT_EQ(plat::open_unit(2000, dir.file("table.txt"), plat::output_options()), 0);
  plat::write_line(plat::LOG_UNIT, " banner");
  plat::write_line(2000, "day 1");

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(stop_status([] { plat::stop("Cannot find object.cnt input file", 3); }), 3);
  // The blank in front is added by stop: the message passed in has none.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " Cannot find object.cnt input file\n");
  // Written and on disk while the units are still open.
  EXPECT_EQ(read_file(dir.file("simulation.out")), " banner\n Cannot find object.cnt input file\n");
  EXPECT_EQ(read_file(dir.file("table.txt")), "day 1\n");
}

TEST_F(Stop, StatusOfAFatalStopIsNeverZero) {
  ::testing::internal::CaptureStdout();
  // A status of 0 passed to a fatal stop comes back as 1, even with no message to write.
  EXPECT_EQ(stop_status([] { plat::stop("", 0); }), 1);
  EXPECT_EQ(stop_status([] { plat::stop("   "); }), 1);
  EXPECT_EQ(stop_status([] { plat::stop("(GWF2BAS7AR)", 0); }), 1);
  // A blank message writes nothing; without the run log open only the console gets it.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " (GWF2BAS7AR)\n");
  EXPECT_EQ(stop_status([] { plat::stop_normal(); }), 0);
}

TEST_F(Stop, WarningsGoToDiagnosticsWhenOpenElseToTheConsole) {
  ::testing::internal::CaptureStdout();
  plat::warning("not found (hydrology.cha)");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " not found (hydrology.cha)\n");

  ASSERT_EQ(plat::open_unit(plat::DIAGNOSTICS_UNIT, dir.file("diagnostics.out"), plat::output_options()), 0);
  ::testing::internal::CaptureStdout();
  plat::warning("not found (hydrology.cha)");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  // Closing first puts the record on disk, whatever the unit still buffers.
  plat::close_unit(plat::DIAGNOSTICS_UNIT);
  EXPECT_EQ(read_file(dir.file("diagnostics.out")), " not found (hydrology.cha)\n");
}

}  // namespace

namespace {

// A run whose output could not be written does not end as a success, and the file is named.
TEST(StopDeathTest, NormalEndAfterAFailedWriteIsAFailure) {
  if (!plat::file_exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Exit code 9 keeps a failed open apart from the expected 1; the pattern is matched against the
  // child's standard error.
  EXPECT_EXIT(
      {
        if (plat::open_unit(60, "/dev/full", plat::output_options()) != 0) std::exit(9);
        plat::write_line(60, "day 1");
        try {
          plat::stop_normal();
        } catch (const plat::StopRun& s) {
          // An exception leaving the statement would fail the death test, so its status becomes
          // the exit code.
          std::exit(s.status);
        }
      },
      ::testing::ExitedWithCode(1), "Error writing file \"/dev/full\"");
}

}  // namespace
