// Whole runs of plov inside the test process, in the current folder, so that a test can read the
// model's state when the run ends.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "control/plov_main.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace test_support {

// Runs plov in the current folder (the caller resets the modules first) and returns the run's
// stop status; the console text goes to *console when given.
inline int run_plov_here(std::string* console = nullptr) {
  testing::internal::CaptureStdout();
  int status = -1;
  try {
    plov_main();
  } catch (const plat::StopRun& s) {
    plat::flush_all_units();
    status = s.status;
  }
  std::string out = testing::internal::GetCapturedStdout();
  if (console) *console = std::move(out);
  return status;
}

}  // namespace test_support
