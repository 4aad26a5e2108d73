// The allowed ranges of input values and the one message every reader gives for a value outside
// its range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/value_range.h"

namespace {

TEST(ValueRange, EndsIncludedOrNot) {
  struct RangeCase {
    plat::ValueRange range;
    double value;
    bool inside;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The pairs sit on either side of an end: zero fails above(0.0) yet passes at_least(0.0), and
  // -0.0 fails the former too because it compares equal to 0.0. NaN must be refused even where the
  // range names no upper end.
  const RangeCase cases[] = {
      {plat::above(0.0), 0.0, false},          {plat::above(0.0), 1e-30, true},
      {plat::above(0.0), -0.0, false},         {plat::at_least(0.0), 0.0, true},
      {plat::at_least(0.0), -1e-30, false},    {plat::between(-90.0, 90.0), -90.0, true},
      {plat::between(-90.0, 90.0), 90.0, true}, {plat::between(-90.0, 90.0), 90.5, false},
      {plat::between(-90.0, 90.0), -91.0, false}, {plat::at_least(0.0), nan, false},
      {plat::ValueRange{}, 1e300, true},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the streamed value tells which case
  // failed.
  for (const RangeCase& c : cases) EXPECT_EQ(plat::in_range(c.value, c.range), c.inside) << c.value;
}

TEST(ValueRange, MessageGivesFieldValueAndRange) {
  EXPECT_EQ(plat::out_of_range("AREA", -20.0, plat::at_least(0.0)),
            "AREA -20 is outside its allowed range: 0 or more");
  EXPECT_EQ(plat::out_of_range("len", 0.0, plat::above(0.0)), "len 0 is outside its allowed range: above 0");
  // With both ends included the range reads as "-90 to 90"; a range with one end excluded spells
  // out each end, as half_open does below.
  EXPECT_EQ(plat::out_of_range("LAT", 95.25, plat::between(-90.0, 90.0)),
            "LAT 95.25 is outside its allowed range: -90 to 90");
  // A value read in single precision shows its seven digits.
  EXPECT_EQ(plat::value_text(static_cast<float>(0.35)), "0.35");
  EXPECT_EQ(plat::value_text(1e30), "1e+30");
  // The flags after the two ends say whether the low and the high end belong to the range: here 0
  // does and 1 does not.
  plat::ValueRange half_open{0.0, 1.0, true, false};
  EXPECT_EQ(plat::range_text(half_open), "at least 0 and below 1");
  // An infinite low end counts as no limit, so the text names the upper end alone although the low
  // flag is true.
  EXPECT_EQ(plat::range_text({-std::numeric_limits<double>::infinity(), 1.0, true, true}), "at most 1");
}

}  // namespace
