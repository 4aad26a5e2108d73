// A KARSTEL input stop that follows a codes.bsn cut short before its karstel code names
// codes.bsn: the code left at its default 0 changes how the KARSTEL inputs are read.
#include <gtest/gtest.h>

#include <string>

#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "karstel/framework/utl7.h"
#include "support/test_folder.h"

namespace {

TEST(KarstelStopCause, StopAfterACodesFileCutShortNamesIt) {
  auto& notes = database_counts_module::database_counts.short_input_notes;
  auto& coupling = basin_module::basin_codes.karstel_coupling;
  const auto kept_notes = notes;
  const int kept_coupling = coupling;
  notes = {"codes.bsn: the file ends inside its record of method codes"};
  coupling = 0;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([] { USTOPMSG("ROW NUMBER IN LIST IS OUTSIDE OF THE GRID"); }), 1);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ROW NUMBER IN LIST IS OUTSIDE OF THE GRID; the fault may lie in codes.bsn, which is cut "
                     "short: its karstel code takes its default 0"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("(codes.bsn: the file ends inside its record of method codes)"), std::string::npos) << out;
  // With the coupling code given, or no note on codes.bsn, the stop is as written.
  for (const bool given : {true, false}) {
    coupling = given ? 1 : 0;
    notes = given ? notes : std::vector<std::string>{"other.txt: the file ends early"};
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([] { USTOPMSG("BAD ROW"); }), 1);
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, " BAD ROW\n") << given;
  }
  notes = kept_notes;
  coupling = kept_coupling;
}

}  // namespace
