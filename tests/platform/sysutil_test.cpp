#include "platform/sysutil.h"

#include <gtest/gtest.h>

#include <ctime>

#include "support/fp_mode_guard.h"
#include "support/test_folder.h"

namespace {

#if defined(__x86_64__) || defined(__SSE__)
TEST(FpMode, DenormalsAreFlushedToZero) {
  volatile float a = 1e-20f, b = 1e-20f;
  volatile float tiny = 1e-40f;  // a denormal operand
  float product = 0.0f, doubled = 0.0f;
  {
    const test_support::DefaultFpMode mode;
    EXPECT_GT(a * b, 0.0f);  // 1e-40 is a denormal result by default
    EXPECT_FALSE(plat::fp_flushes_subnormals());
  }
  {
    const test_support::FpModeGuard saved;
    plat::set_fp_mode();
    EXPECT_TRUE(plat::fp_flushes_subnormals());
    product = a * b;
    doubled = tiny * 2.0f;
  }
  EXPECT_EQ(product, 0.0f);
  EXPECT_EQ(doubled, 0.0f);
}

// The mode saved is the mode restored, whatever was set in between, and the exception flags that
// the work in between raised stay raised.
TEST(FpMode, TheGuardRestoresTheModeAndKeepsTheFlags) {
  const plat::FpMode before = plat::current_fp_mode();
  plat::fp_clear_nonfinite();
  {
    const test_support::ProgramFpMode mode;
    EXPECT_TRUE(plat::fp_flushes_subnormals());
    volatile float zero = 0.0f;
    volatile float q = 1.0f / zero;  // raises divide-by-zero
    (void)q;
  }
  EXPECT_TRUE(plat::same_fp_mode(plat::current_fp_mode(), before));
  EXPECT_TRUE(plat::fp_nonfinite_raised());
  plat::fp_clear_nonfinite();
}
#endif

TEST(Clock, WallClockIsTheLocalTimeNow) {
  std::time_t before = std::time(nullptr);
  plat::DateTime d = plat::wall_clock();
  std::time_t after = std::time(nullptr);
  std::tm lt{};
  localtime_r(&before, &lt);
  EXPECT_EQ(d.year, lt.tm_year + 1900);
  EXPECT_EQ(d.utc_offset_minutes, static_cast<int>(lt.tm_gmtoff / 60));
  std::tm back{};
  back.tm_year = d.year - 1900;
  back.tm_mon = d.month - 1;
  back.tm_mday = d.day;
  back.tm_hour = d.hour;
  back.tm_min = d.minute;
  back.tm_sec = d.second;
  back.tm_isdst = -1;
  std::time_t t = std::mktime(&back);
  EXPECT_GE(t, before);
  // time() reads a coarse clock that may still show the previous second when the precise
  // clock behind wall_clock has passed into the next one.
  EXPECT_LE(t, after + 1);
  EXPECT_GE(d.millisecond, 0);
  EXPECT_LT(d.millisecond, 1000);
}

TEST(Clock, ProcessorTimeGrowsWithWork) {
  double t0 = plat::cpu_seconds();
  volatile double x = 0;
  while (plat::cpu_seconds() - t0 < 0.02) x = x + 1.0;
  EXPECT_GE(t0, 0.0);
  EXPECT_GE(plat::cpu_seconds() - t0, 0.02);
}

TEST(Folder, MakeDirCreatesNestedFolders) {
  test_support::TestFolder dir;
  std::string nested = dir.file("DORVA/inputs");
  EXPECT_TRUE(plat::make_dir(nested));
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(plat::make_dir(nested));  // already there
  test_support::write_file(dir.file("plain"), "x");
  EXPECT_FALSE(plat::make_dir(dir.file("plain")));
  EXPECT_FALSE(plat::make_dir(dir.file("plain/sub")));
  EXPECT_FALSE(plat::make_dir(""));
}

}  // namespace
