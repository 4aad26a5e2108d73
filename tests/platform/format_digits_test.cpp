// The significant digits of the exponent forms: rounded from the exact binary value, ties to
// even, whatever magnitude, for every digit count the integer paths take.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/format.h"
#include "support/fp_mode_guard.h"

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

// The layout rules of Fw.d and Ew.d (no scale factor) applied to correctly rounded digits: the
// zero before the point dropped when only it does not fit, asterisks when nothing fits, a sign
// kept on values that round to zero.
std::string fixed_field(double v, int w, int d) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, d);
  std::string t(buf, r.ptr);
  if (d == 0) t += '.';
  if (std::signbit(v)) t.insert(0, "-");
  if (static_cast<int>(t.size()) > w) {
    const std::size_t zero = std::signbit(v) ? 1 : 0;
    if (d > 0 && t.compare(zero, 2, "0.") == 0 && static_cast<int>(t.size()) - 1 <= w)
      t.erase(zero, 1);
    else
      return std::string(static_cast<std::size_t>(w), '*');
  }
  return std::string(static_cast<std::size_t>(w) - t.size(), ' ') + t;
}
std::string exponent_field(double v, int w, int d, char letter, int k = 0) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, k == 0 ? d - 1 : d);
  const std::string s(buf, r.ptr);
  const std::size_t epos = s.find('e');
  std::string digits;
  for (std::size_t i = 0; i < epos; ++i)
    if (s[i] != '.') digits += s[i];
  const int ex = v == 0.0 ? 0 : std::stoi(s.substr(epos + 1)) + 1 - k;
  const int mag = ex < 0 ? -ex : ex;
  if (mag > 999) return std::string(static_cast<std::size_t>(w), '*');
  std::string e = mag <= 99 ? std::string(1, letter) : std::string();
  e += ex < 0 ? '-' : '+';
  const std::string m = std::to_string(mag);
  e += std::string(m.size() < 2 ? 2 - m.size() : 0, '0') + m;
  const std::string mantissa = k == 0 ? "0." + digits : digits.substr(0, 1) + "." + digits.substr(1);
  std::string t = std::string(std::signbit(v) ? "-" : "") + mantissa + e;
  if (static_cast<int>(t.size()) > w) {
    if (k == 0 && static_cast<int>(t.size()) - 1 <= w)
      t.erase(std::signbit(v) ? 1 : 0, 1);
    else
      return std::string(static_cast<std::size_t>(w), '*');
  }
  return std::string(static_cast<std::size_t>(w) - t.size(), ' ') + t;
}

// Fw.d, Ew.d, 1PEw.d and ESw.d in narrow and wide fields, in single and double precision, over every
// magnitude: halfway values and their neighbours, tiny and huge values, signed zeros.
TEST(FormatDigits, FixedAndExponentFieldsMatchCorrectRoundingAtEveryWidth) {
  std::mt19937_64 rng(4242);
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  std::uniform_int_distribution<int> mag(-40, 40);
  std::vector<double> values = {0.0,    -0.0,   0.5,     -0.5,   0.05,  -0.05,  0.95,   9.5,   99.5,   999.5,
                                0.125,  0.375,  1e17,    -1e17,  1e18,  1e19,   1e-30,  -1e-30, 5e-324, 1e-310,
                                1e99,   9.99e98, 1e100,  1e-99,  1e-100, 1e300, -1e300,  0.0999999, 0.001, 123456.5};
  for (int i = 0; i < 6000; ++i) {
    const double v = mant(rng) * std::pow(10.0, mag(rng)) * (rng() % 2 ? -1.0 : 1.0);
    values.push_back(v);
    if (std::fabs(v) < 3.4e38) values.push_back(static_cast<float>(v));
  }
  for (int i = 0; i < 1500; ++i) {
    const int d = i % 6;
    const double tie = (static_cast<double>(rng() % 100000) + 0.5) / std::pow(10.0, d);
    values.push_back(tie);
    values.push_back(-std::nextafter(tie, 0.0));
    values.push_back(std::nextafter(tie, 1e300));
    values.push_back(static_cast<float>(tie));
  }
  for (double v : values) {
    for (int d = 0; d <= 9; ++d) {
      for (int w : {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 30}) {
        const std::string f = "(F" + std::to_string(w) + "." + std::to_string(d) + ")";
        ASSERT_EQ(plat::sfmt(f, v), fixed_field(v, w, d)) << v << " " << f;
        if (std::fabs(v) < 3.4e38) {
          const float s = static_cast<float>(v);
          ASSERT_EQ(plat::sfmt(f, s), fixed_field(s, w, d)) << s << " " << f;
        }
        if (d == 0) continue;
        const std::string e = "(E" + std::to_string(w) + "." + std::to_string(d) + ")";
        ASSERT_EQ(plat::sfmt(e, v), exponent_field(v, w, d, 'E')) << v << " " << e;
        const std::string dd = "(D" + std::to_string(w) + "." + std::to_string(d) + ")";
        ASSERT_EQ(plat::sfmt(dd, v), exponent_field(v, w, d, 'D')) << v << " " << dd;
        const std::string p1 = "(1PE" + std::to_string(w) + "." + std::to_string(d) + ")";
        ASSERT_EQ(plat::sfmt(p1, v), exponent_field(v, w, d, 'E', 1)) << v << " " << p1;
        const std::string es = "(ES" + std::to_string(w) + "." + std::to_string(d) + ")";
        ASSERT_EQ(plat::sfmt(es, v), exponent_field(v, w, d, 'E', 1)) << v << " " << es;
      }
    }
  }
}

// Arrays of single-precision values written at once through one descriptor (its repeats, or a
// group of it alone repeated without limit), among other items: every field as the layout rules
// give it for the value alone, and the walk through the format left where items written one by
// one leave it (the items after the array land in the right descriptors and records).
TEST(FormatDigits, SinglePrecisionArraysMatchFieldByField) {
  // The runs form each field from the float's bits, the fields one by one from its double: in the
  // program's mode a subnormal float reads as a zero of its sign in both.
  test_support::in_both_fp_modes([&] {
    std::mt19937_64 rng(9191);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    std::uniform_int_distribution<int> mag(-12, 22);
    std::vector<float> values = {0.0f,    -0.0f,  0.5f,     -0.5f,  0.0005f, -0.0005f, 0.0625f, -0.0625f, 9.5f,
                                 999.5f,  99999.5f, 1e-45f, -1e-45f, 1e-38f,  3.4e38f,  -3.4e38f, 1e17f,  1e18f,
                                 16777216.0f, 0.125f,
                                 -0.375f, 12345.678f, -9999.9995f, 0.0004999f};
    for (int i = 0; i < 4000; ++i)
      values.push_back(static_cast<float>(mant(rng) * std::pow(10.0, mag(rng)) * (rng() % 2 ? -1.0 : 1.0)));
    for (int i = 0; i < 1500; ++i) {
      // Ties at every decimal count the float can hold exactly: k / 2**s with a five in the next decimal.
      const int s = 1 + static_cast<int>(rng() % 10);
      values.push_back(std::ldexp(static_cast<float>(rng() % 200000) * 2.0f + 1.0f, -s) * (rng() % 2 ? -1.0f : 1.0f));
    }
    // Each layout: the format with X for the descriptor, whether items 1 and 2 frame the array,
    // how the array is split between calls, and where the records break (after which fields).
    struct Layout {
      std::string fmt;
      bool framed;
      int first_call;  // values in the first call, the rest in a second
      int record;      // fields per record (0: one record)
    };
    const std::vector<Layout> layouts = {{"(i3,3X,4X,i4)", true, 7, 0}, {"(i3,9X)", true, 7, 0},
                                         {"(i3,*(X))", true, 3, 0},     {"(i3,*(2X))", true, 7, 0},
                                         {"(i3,*(3X))", true, 5, 0},    {"(3X)", false, 2, 3}};
    for (int d = 0; d <= 9; ++d) {
      for (int w : {1, 3, 5, 6, 8, 10, 12, 14, 17, 20, 25}) {
        const std::string wd = std::to_string(w) + "." + std::to_string(d);
        for (char kind : {'F', 'E', 'D'}) {
          if (kind != 'F' && d == 0) continue;
          for (const Layout& l : layouts) {
            std::string fmt = l.fmt;
            for (std::size_t x = fmt.find('X'); x != std::string::npos; x = fmt.find('X'))
              fmt.replace(x, 1, std::string(1, kind) + wd);
            for (std::size_t at = 0; at + 7 <= values.size(); at += 7) {
              const float* v = values.data() + at;
              std::string got;
              {
                plat::FmtWriter wr(got, fmt);
                if (l.framed) wr << 1;
                wr.items(v, l.first_call);
                wr.items(v + l.first_call, 7 - l.first_call);
                if (l.framed && l.fmt.find(",i4") != std::string::npos) wr << 2;
              }
              std::string want = l.framed ? "  1" : "";
              for (int j = 0; j < 7; ++j) {
                if (l.record > 0 && j > 0 && j % l.record == 0) want += '\n';
                want += kind == 'F' ? fixed_field(v[j], w, d) : exponent_field(v[j], w, d, kind);
              }
              if (l.framed && l.fmt.find(",i4") != std::string::npos) want += "   2";
              ASSERT_EQ(got, want) << fmt << " from value " << at;
            }
          }
        }
      }
    }
  });
}

// Iw at every width for magnitudes at and around each power of ten, both signs and the extremes,
// alone and in a row of descriptors (entered at their start and inside their repeats): the
// decimal digits right-justified, asterisks when they do not fit.
TEST(FormatDigits, IntegerFieldsAtEveryWidth) {
  std::vector<long long> values = {0, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max()};
  long long p = 1;
  for (int k = 0; k <= 18; ++k, p = k <= 18 ? p * 10 : p) {
    for (long long v : {p - 1, p, p + 1}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  auto field = [](long long v, int w) {
    const std::string t = std::to_string(v);
    return static_cast<int>(t.size()) > w ? std::string(static_cast<std::size_t>(w), '*')
                                          : std::string(static_cast<std::size_t>(w) - t.size(), ' ') + t;
  };
  for (int w = 1; w <= 22; ++w) {
    const std::string iw = "I" + std::to_string(w);
    for (long long v : values) {
      const long long third = -(v / 3);  // no negation of the most negative value
      ASSERT_EQ(plat::sfmt("(" + iw + ")", v), field(v, w)) << v << " " << iw;
      ASSERT_EQ(plat::sfmt("(i2,2" + iw + ",1x," + iw + ")", 7, v, third, v / 7),
                " 7" + field(v, w) + field(third, w) + " " + field(v / 7, w))
          << v << " " << iw;
    }
  }
}

// Values that are not numbers and infinities among the values of an array, in fixed and exponent
// fields wide and narrow: as each is written alone.
TEST(FormatDigits, NonFiniteValuesInArrays) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float v[] = {1.5f, nan, -inf, 2.25f, inf, -0.0f};
  for (const char* f : {"(6F12.3)", "(6F4.1)", "(*(E12.3))", "(*(E4.1))", "(*(D9.2))", "(2F12.3,*(E12.3))"}) {
    std::string want;
    {
      plat::FmtWriter wr(want, f);
      for (float x : v) wr << x;
    }
    std::string got;
    {
      plat::FmtWriter wr(got, f);
      wr.items(v, 6);
    }
    EXPECT_EQ(got, want) << f;
  }
  EXPECT_EQ(plat::sfmt("(2F9.2,E9.2)", nan, -inf, inf), "      NaN-Infinity Infinity");
}

// Values that are not numbers and infinities in fixed and exponent fields.
TEST(FormatDigits, NonFiniteFields) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(plat::sfmt("(F12.3,E12.4,F3.1,E2.1)", nan, nan, nan, nan), "         NaN         NaNNaN**");
  EXPECT_EQ(plat::sfmt("(F12.3,E9.4,F7.1,E3.1)", inf, -inf, inf, inf), "    Infinity-Infinity    InfInf");
  EXPECT_EQ(plat::sfmt("(F4.1,E5.1)", -inf, static_cast<float>(-inf)), "-Inf -Inf");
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
