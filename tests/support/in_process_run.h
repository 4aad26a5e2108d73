// Whole runs of plov inside the test process, in the current folder, so that a test can read the
// model's state when the run ends.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/fp_mode_guard.h"
#include "support/test_folder.h"

#include "control/plov_main.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace test_support {

// Runs plov in the current folder (the caller resets the modules first) and returns the run's
// stop status; the console text goes to *console when given. The run sets the program's
// floating-point mode; the caller's mode is back when it returns.
inline int run_plov_here(std::string* console = nullptr) {
  const FpModeGuard fp_mode;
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

// Sets the warm-up years (the first field of the first data line) of the project's "print.prt"
// in folder dir; false when the file has no such line.
inline bool set_warmup_years(const TestFolder& dir, int years) {
  std::string prt = dir.get("print.prt");
  std::size_t line = 0;
  for (int k = 0; k < 2 && line != std::string::npos; ++k) {
    line = prt.find('\n', line);
    if (line != std::string::npos) ++line;
  }
  if (line == std::string::npos || line >= prt.size()) return false;
  const std::size_t start = prt.find_first_not_of(' ', line);
  const std::size_t end = prt.find(' ', start);
  if (start == std::string::npos || end == std::string::npos || end > prt.find('\n', line)) return false;
  std::string field = std::to_string(years);
  field.insert(0, end - line > field.size() ? end - line - field.size() : 0, ' ');
  prt.replace(line, end - line, field);
  dir.put("print.prt", prt);
  return true;
}

}  // namespace test_support
