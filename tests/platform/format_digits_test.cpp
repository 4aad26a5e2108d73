// The significant digits of the exponent forms: rounded from the exact binary value, ties to
// even, whatever magnitude, for every digit count the integer paths take.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/format.h"

namespace {

TEST(FormatDigits, ExponentFormMatchesCorrectRoundingEverywhere) {
  std::mt19937_64 rng(77);
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  std::uniform_int_distribution<int> mag(-60, 60);
  std::vector<double> values = {1.0, 9.5, 99.5, 999.5, 9.995, 1e18, 1e19, 123456789.0, 1e-10, 9.9999999999e-11};
  for (int i = 0; i < 20000; ++i) values.push_back(mant(rng) * std::pow(10.0, mag(rng)));
  for (int i = 0; i < 3000; ++i) {
    // Exact ties: an odd or even digit followed by a five, scaled by a power of ten that keeps
    // the value exact.
    const double tie = (static_cast<double>(rng() % 100000) * 10.0 + 5.0) * std::pow(10.0, static_cast<int>(rng() % 12));
    values.push_back(tie);
    values.push_back(std::nextafter(tie, 0.0));
    values.push_back(std::nextafter(tie, 1e300));
    values.push_back(static_cast<float>(mant(rng) * std::pow(10.0, mag(rng) % 30)));
  }
  for (double v : values) {
    for (int d = 1; d <= 8; ++d) {
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, d);
      std::string want(buf, r.ptr);
      want[want.find('e')] = 'E';
      const std::string fmt = "(ES30." + std::to_string(d) + ")";
      want.insert(0, 30 - want.size(), ' ');
      ASSERT_EQ(plat::sfmt(fmt, v), want) << v << " " << fmt;
    }
  }
}

// G0.3 as in the comma-separated tables: F form inside [0.1, 1000), E form outside, the
// rounding carry moving a value into the next form.
TEST(FormatDigits, CommaTableValues) {
  struct Case {
    double x;
    bool single;
    const char* want;
  };
  for (const Case& c : {Case{9.995, false, "9.99"}, Case{999.5, false, "0.100E+04"}, Case{999.4999, false, "999."},
                        Case{0.0009995, false, "0.999E-03"}, Case{0.0125, false, "0.125E-01"},
                        Case{125000.0, false, "0.125E+06"}, Case{1235000.0, false, "0.124E+07"},
                        Case{1245000.0, false, "0.124E+07"}, Case{-0.0, false, "-0.00"}, Case{1.0e-5, true, "0.100E-04"},
                        Case{99950.0, true, "0.100E+06"}, Case{1.0e18, false, "0.100E+19"},
                        Case{9.9951e20, false, "0.100E+22"}, Case{1.0e-200, false, "0.100-199"}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(c.single ? plat::sfmt("(g0.3)", static_cast<float>(c.x)) : plat::sfmt("(g0.3)", c.x), c.want);
  }
}

}  // namespace
