// Comma lines "(*(g0.d,:,','))" are written without walking the format's operations: every item
// must come out as the general walk writes it (checked against the same format with one more
// colon, which the writer walks), for every kind of item and every magnitude a real can have.
// Single-precision values take integer shortcuts in the fixed and exponent forms: their digits
// are checked against correct rounding of the exact value.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/format.h"

namespace {

// Fixed seed, so a failing value comes back on the next run. The listed values crowd the places
// where G0.d changes form: 0.09996 rounds to 0.100 for d = 3 and takes the F form, but stays below
// 0.1 for d = 4 and takes the E form.
std::vector<double> format_join_reals() {
  std::vector<double> v = {0.0,      -0.0,     0.05,      0.0499999, 0.0999,   0.09996,  0.1,      0.0999999,
                           0.99949,  0.9995,   1.0,       9.995,     99.95,    999.4,    999.5,    999.6,
                           1000.0,   1234.5,   1e5,       123456.0,  1e-3,     1e-10,    1e-40,    1e-310,
                           3.4e38,   1e100,    1e300,     -0.125,    -1234.5,  -1e-5,    0.0625,   2.5e-2,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min()};
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> mant(-1.0, 1.0);
  std::uniform_int_distribution<int> mag(-12, 12);
  for (int i = 0; i < 4000; ++i) {
    const double x = mant(rng) * std::pow(10.0, mag(rng));
    v.push_back(x);
    // Widened back to double, this value is exactly a float, so the double and single calls of the
    // test get the same number.
    v.push_back(static_cast<float>(x));
  }
  return v;
}

TEST(FormatJoin, RealsMatchTheWalkedFormatForEveryDigitCount) {
  const auto values = format_join_reals();
  for (int d = 1; d <= 10; ++d) {
    const std::string join = "(*(g0." + std::to_string(d) + ",:,','))";
    // The added colon cannot change the text: with items left it does nothing, and when they run
    // out output has already stopped at the first colon.
    const std::string walked = "(*(g0." + std::to_string(d) + ",:,',',:))";
    for (double x : values) {
      // Texts are compared, not numbers, so NaN can match and a lost sign on -0.0 shows.
      ASSERT_EQ(plat::sfmt(join, x), plat::sfmt(walked, x)) << x << " " << join;
      const float f = static_cast<float>(x);
      ASSERT_EQ(plat::sfmt(join, f), plat::sfmt(walked, f)) << f << " " << join;
    }
  }
}

TEST(FormatJoin, MixedItemsAndSeparators) {
  const plat::Chr<8> name("hru1");
  struct Case {
    const char* join;
    const char* walked;
  };
  // Separators of one, two and no characters.
  const Case cases[] = {{"(*(g0.3,:,','))", "(*(g0.3,:,',',:))"},
                        {"(*(G0.5,:,'; '))", "(*(G0.5,:,'; ',:))"},
                        {"(*(g0.3,:,''))", "(*(g0.3,:,'',:))"}};
  for (const auto& c : cases) {
    EXPECT_EQ(plat::sfmt(c.join, 135, -7LL, name, true, 0.5f, 12345.678, false, std::string("  x ")),
              plat::sfmt(c.walked, 135, -7LL, name, true, 0.5f, 12345.678, false, std::string("  x ")))
        << c.join;
    // With no items, output stops at the first data descriptor, before any separator.
    EXPECT_EQ(plat::sfmt(c.join), "") << c.join;
    EXPECT_EQ(plat::sfmt(c.join, 1.5), plat::sfmt(c.walked, 1.5)) << c.join;
  }
  // Written out in full, so that an error shared by both ways of writing still shows. Integers
  // ignore the digit count, the name keeps its padding to 8, and 1e5 is past 10**3, hence the E
  // form.
  EXPECT_EQ(plat::sfmt("(*(g0.3,:,','))", 135, 5, 15, 2001, 1, 100001, name, 0.0f, 0.0123f, 25.0f, 1e5f),
            "135,5,15,2001,1,100001,hru1    ,0.00,0.123E-01,25.0,0.100E+06");
}

// Formats that look alike but are not joins are walked as written.
TEST(FormatJoin, NearJoinFormatsKeepTheirOwnLayout) {
  // Without the colon the comma after the last item is still written, as output runs on to the
  // next data descriptor.
  EXPECT_EQ(plat::sfmt("(*(g0.3,','))", 1.0f, 2.0f), "1.00,2.00,");
  EXPECT_EQ(plat::sfmt("(*(g12.3,:,','))", 1.0f, 2.0f), "    1.00    ,    2.00    ");
  EXPECT_EQ(plat::sfmt("(*(g0,:,','))", 0.5f), "0.500000000");
  EXPECT_EQ(plat::sfmt("(*(g0.3e3,:,','))", 12345.0f), "0.123E+005");
}

TEST(FormatJoin, SinglePrecisionFixedAndExponentDigitsRoundFromTheExactValue) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> mant(1.0f, 10.0f);
  std::uniform_int_distribution<int> mag(-30, 30);
  std::vector<float> values = {0.5f, 2.5f, 0.125f, 1.0e-7f, 3.0e38f, 1.0e-38f, 1.0e-45f, 16777216.0f, 0.0625f};
  for (int i = 0; i < 6000; ++i) values.push_back(mant(rng) * std::pow(10.0f, static_cast<float>(mag(rng))));
  for (const float f : values) {
    // Widening is exact, so to_chars rounds the float's own binary value.
    const double x = f;
    for (int d = 0; d <= 9; ++d) {
      char buf[128];
      const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, d);
      std::string want(buf, r.ptr);
      if (d == 0) want += '.';
      // Must precede the insert: 60 - want.size() is unsigned and would wrap for a longer text.
      if (want.size() > 60) continue;
      const std::string fmt = "(F60." + std::to_string(d) + ")";
      want.insert(0, 60 - want.size(), ' ');
      ASSERT_EQ(plat::sfmt(fmt, f), want) << x << " " << fmt;
    }
    for (int d = 1; d <= 9; ++d) {
      char buf[64];
      // One digit before the point and d - 1 after it make d significant digits.
      const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, d - 1);
      std::string s(buf, r.ptr);
      const std::size_t e = s.find('e');
      std::string digits;
      for (std::size_t k = 0; k < e; ++k)
        if (s[k] != '.') digits += s[k];
      // The point moves one place left, from d.ddd to 0.dddd, so the exponent grows by one. It is
      // taken after rounding: 999.5 with d = 3 gives 1.00e+03, so ex is 4 and the value is checked
      // in the E form.
      const int ex = std::stoi(s.substr(e + 1)) + 1;
      if (ex >= -1 && ex <= d) continue;  // the F form of G0.d
      char expo[24];
      // The width of 3 counts the sign, so 5 gives E+05. A float's ex stays within two digits, so
      // the letter E is kept.
      std::snprintf(expo, sizeof expo, "E%+03d", ex);
      ASSERT_EQ(plat::sfmt("(*(g0." + std::to_string(d) + ",:,','))", f), "0." + digits + expo) << x << " G0." << d;
    }
  }
}

}  // namespace
