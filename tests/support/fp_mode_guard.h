// The floating-point mode saved when a scope starts and restored when it ends, for the tests that
// set it (a whole run inside the test process sets the program's mode), and the scopes that run
// a check under the program's mode or the default one.
#pragma once

#include <gtest/gtest.h>

#include "platform/fp_mode.h"
#include "platform/sysutil.h"

namespace test_support {

class FpModeGuard {
 public:
  FpModeGuard() : saved_(plat::current_fp_mode()) {}
  ~FpModeGuard() { plat::restore_fp_mode(saved_); }
  FpModeGuard(const FpModeGuard&) = delete;
  FpModeGuard& operator=(const FpModeGuard&) = delete;

 private:
  plat::FpMode saved_;
};

// The program's mode (subnormals flushed to zero) for the scope.
class ProgramFpMode : FpModeGuard {
 public:
  ProgramFpMode() { plat::set_fp_mode(); }
};

// The processor's default mode (subnormals kept) for the scope.
class DefaultFpMode : FpModeGuard {
 public:
  DefaultFpMode() { plat::restore_fp_mode(plat::FpMode{plat::current_fp_mode().word & ~plat::kProgramFpBits}); }
};

// Runs check() in the default mode, then in the program's: the fast forms of a kernel must give
// the bits of its plain form in both (the program runs in its own; a test binary in the default).
template <class Check>
void in_both_fp_modes(const Check& check) {
  {
    SCOPED_TRACE("in the default floating-point mode");
    const DefaultFpMode mode;
    check();
  }
  {
    SCOPED_TRACE("in the program's floating-point mode (subnormals flushed to zero)");
    const ProgramFpMode mode;
    check();
  }
}

}  // namespace test_support
