// Runs a routine that may stop the run, with the console captured: the stop's status (-1 when
// the routine returns) and what it printed, for tests of the messages of readers that stop.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/test_folder.h"

namespace test_support {

struct StopOutcome {
  int status;           // the stop's status, -1 when the routine returned
  std::string console;  // everything the routine printed
};

inline StopOutcome run_capturing_stop(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  const int status = stop_status(f);
  return {status, testing::internal::GetCapturedStdout()};
}

}  // namespace test_support
