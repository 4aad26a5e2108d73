// Linked into every test binary: a test that leaves the floating-point mode other than it found
// it fails, and the mode is restored, so that no test runs in a mode an earlier one left behind,
// whatever the order or grouping of the tests in one process.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "platform/fp_mode.h"

namespace {

class FpModeCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { at_start_ = plat::current_fp_mode(); }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    const plat::FpMode now = plat::current_fp_mode();
    if (plat::same_fp_mode(now, at_start_)) return;
    plat::restore_fp_mode(at_start_);
    std::ostringstream s;
    s << info.test_suite_name() << "." << info.name() << " left the floating-point mode changed (control word 0x"
      << std::hex << (at_start_.word & ~plat::kFpFlagBits) << " at its start, 0x" << (now.word & ~plat::kFpFlagBits)
      << " at its end): restore it, e.g. with test_support::FpModeGuard";
    // Reported as a failure of the test that ended (OnTestEnd runs before its result is final).
    ADD_FAILURE() << s.str();
  }
  plat::FpMode at_start_;
};

// Registered before main runs the tests.
const bool fp_mode_check_registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FpModeCheck);
  return true;
}();

}  // namespace
