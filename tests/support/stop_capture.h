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

// With `message`, expects a stop of status 1 whose console holds the message; without (nullptr),
// a routine that returned.
inline void expect_stop_with(const StopOutcome& out, const char* message) {
  if (message == nullptr) {
    EXPECT_EQ(out.status, -1) << out.console;
    return;
  }
  EXPECT_EQ(out.status, 1) << out.console;
  EXPECT_NE(out.console.find(message), std::string::npos) << out.console;
}

}  // namespace test_support
