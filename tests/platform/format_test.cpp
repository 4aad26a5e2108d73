// Formatted output and input through format texts: every edit descriptor, rounding, field
// overflow, positioning, reversion, malformed formats and fixed-column input.
#include "platform/format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "platform/stop.h"

namespace {

using Item = std::variant<int, long long, float, double, bool, std::string>;

std::string write(std::string_view fmt, const std::vector<Item>& items) {
  std::string out;
  plat::FmtWriter w(out, fmt);
  for (const Item& it : items) std::visit([&](const auto& v) { w << v; }, it);
  w.end();
  return out;
}

struct OutCase {
  const char* fmt;
  std::vector<Item> items;
  const char* expected;
};

void check_table(const std::vector<OutCase>& cases) {
  for (const OutCase& c : cases) {
    SCOPED_TRACE(c.fmt);
    EXPECT_EQ(write(c.fmt, c.items), c.expected);
  }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FormatWrite, Integers) {
  check_table({
      {"(I5)", {42}, "   42"},
      {"(I5)", {-42}, "  -42"},
      {"(I3)", {1234}, "***"},
      {"(I3)", {-99}, "-99"},
      {"(I2)", {-10}, "**"},
      {"(I5.3)", {7}, "  007"},
      {"(I5.3)", {-7}, " -007"},
      {"(I4.4)", {-7}, "****"},
      {"(I0)", {-1234}, "-1234"},
      {"(I0.4)", {12}, "0012"},
      {"(I5.0)", {0}, "     "},
      {"(I0.0)", {0}, " "},
      {"(I20)", {std::numeric_limits<long long>::min()}, "-9223372036854775808"},
      {"(I12)", {12345678901LL}, " 12345678901"},
      {"(I1)", {0}, "0"},
  });
}

TEST(FormatWrite, FixedPointRoundsFromTheExactBinaryValue) {
  check_table({
      // exact ties go to the even digit; other values round by their binary value
      {"(F5.2)", {0.125}, " 0.12"},
      {"(F5.2)", {0.375}, " 0.38"},
      {"(F3.0)", {2.5}, " 2."},
      {"(F3.0)", {3.5}, " 4."},
      {"(F5.1)", {0.15}, "  0.1"},  // 0.1499999999999999944...
      {"(F5.1)", {0.35}, "  0.3"},  // 0.3499999999999999778...
      {"(F5.1)", {123.45}, "123.5"},  // 123.4500000000000028...
      {"(F8.3)", {1.1f}, "   1.100"},
      {"(F12.9)", {0.1f}, " 0.100000001"},  // the float's own value, not 0.1
      // the zero before the point only where there is room for it
      {"(F4.3)", {0.5}, ".500"},
      {"(F5.3)", {0.5}, "0.500"},
      {"(F5.3)", {-0.5}, "-.500"},
      {"(F2.0)", {0.4}, "0."},
      {"(F3.0)", {-0.4}, "-0."},
      // negative values that round to zero, and negative zero, keep their sign
      {"(F6.3)", {-0.0001}, "-0.000"},
      {"(F6.3)", {-0.0}, "-0.000"},
      {"(F6.3)", {0.0}, " 0.000"},
      {"(F4.1)", {123.4}, "****"},
      {"(F5.1)", {-99.96}, "*****"},
      {"(F0.3)", {3.14159}, "3.142"},
      {"(F0.2)", {-0.5}, "-.50"},
      {"(F0.3)", {0.0}, ".000"},
      {"(F0.0)", {-0.4}, "-0."},
      {"(F12.3)", {1.0e9}, "************"},
      {"(F14.3)", {1.0e9}, "1000000000.000"},
      {"(F8.2)", {1.0e-30}, "    0.00"},
  });
}

// Fw.d must equal the correctly rounded decimal text of the value (ties to even) over every
// magnitude and decimal count, exact ties and values one ulp beside them included.
TEST(FormatWrite, FixedPointMatchesCorrectRoundingEverywhere) {
  std::mt19937_64 rng(2024);
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  std::uniform_int_distribution<int> mag(-12, 19);
  std::vector<double> values = {0.5, 1.5, 2.5, 0.125, 0.375, 1e17, 9.99999999999999e17, 5e-324, 0.0};
  for (int i = 0; i < 20000; ++i) values.push_back(mant(rng) * std::pow(10.0, mag(rng)));
  for (int i = 0; i < 2000; ++i) {
    // k + 1/2 units of the last decimal: exact ties when representable
    const int d = i % 6;
    const double tie = (static_cast<double>(rng() % 100000) + 0.5) / std::pow(10.0, d);
    values.push_back(tie);
    values.push_back(std::nextafter(tie, 0.0));
    values.push_back(std::nextafter(tie, 1e300));
  }
  for (double v : values) {
    for (int d = 0; d <= 11; ++d) {
      char buf[400];
      auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
      std::string want(buf, r.ptr);
      if (d == 0) want += '.';
      if (want.size() > 40) continue;
      want.insert(0, 40 - want.size(), ' ');
      const std::string fmt = "(F40." + std::to_string(d) + ")";
      ASSERT_EQ(plat::sfmt(fmt, v), want) << v << " " << fmt;
    }
  }
}

TEST(FormatWrite, ScaleFactorShiftsFixedPointDigits) {
  check_table({
      {"(1P,F8.2)", {1.234}, "   12.34"},
      {"(2PF8.2)", {1.23456}, "  123.46"},
      {"(-1P,F8.3)", {1.25}, "   0.125"},
      {"(-2P,F6.0)", {250.0}, "    2."},  // 2.50 -> 2 (tie to even)
      {"(-2P,F6.0)", {350.0}, "    4."},
      {"(-3P,F6.0)", {400.0}, "    0."},
      {"(1P,F6.2,0P,F6.2)", {1.0, 1.0}, " 10.00  1.00"},
  });
}

TEST(FormatWrite, ExponentForms) {
  check_table({
      {"(E12.4)", {123.4567}, "  0.1235E+03"},
      {"(E15.4)", {123.4567}, "     0.1235E+03"},
      {"(E15.7)", {123.4567}, "  0.1234567E+03"},
      {"(E9.4)", {123.4567}, ".1235E+03"},
      {"(E10.4)", {-123.4567}, "-.1235E+03"},
      {"(E9.4)", {-123.4567}, "*********"},
      {"(E12.4)", {0.0}, "  0.0000E+00"},
      {"(E12.4)", {-0.0}, " -0.0000E+00"},
      {"(E12.4)", {0.99996}, "  0.1000E+01"},
      {"(E12.4)", {1.0e100}, "  0.1000+101"},
      {"(E12.4)", {1.0e-100}, "  0.1000E-99"},
      {"(E12.4)", {1.0e-101}, "  0.1000-100"},
      {"(E12.4E3)", {1.0e5}, " 0.1000E+006"},
      {"(E10.3E1)", {1.0e12}, "**********"},
      {"(E10.3E1)", {1.0e8}, "  0.100E+9"},
      {"(E13.4)", {1.5f}, "   0.1500E+01"},
      {"(D12.4)", {123.4567}, "  0.1235D+03"},
      {"(D12.4)", {-1.0e-5}, " -0.1000D-04"},
      // kP: k digits before the point, d-k+1 after; k <= 0 puts -k zeros after the point
      {"(1P,E12.4)", {123.4567}, "  1.2346E+02"},
      {"(2P,E12.4)", {123.4567}, "  12.346E+01"},
      {"(5P,E12.4)", {123.4567}, "  12346.E-02"},
      {"(6P,E12.4)", {123.4567}, "************"},
      {"(-1P,E12.4)", {123.4567}, "  0.0123E+04"},
      {"(-4P,E12.4)", {123.4567}, "************"},
      {"(1X,1P,E14.8)", {123.4567}, " 1.23456700E+02"},
      {"(1P,E14.8)", {-123.4567}, "**************"},
      {"(1P,2E15.6)", {1.0, -2.5e-7}, "   1.000000E+00  -2.500000E-07"},
      // ES: one nonzero digit before the point
      {"(ES12.4)", {123.4567}, "  1.2346E+02"},
      {"(ES10.3)", {0.0}, " 0.000E+00"},
      {"(ES12.4E3)", {1.0e-5}, " 1.0000E-005"},
      {"(ES0.2)", {-9.999}, "-1.00E+01"},
      // EN: exponent a multiple of 3, 1 to 3 digits before the point
      {"(EN12.3)", {123.4567}, " 123.457E+00"},
      {"(EN12.3)", {1234.5}, "   1.234E+03"},  // exact tie to even
      {"(EN12.3)", {0.5}, " 500.000E-03"},
      {"(EN12.3)", {-4.5e-5}, " -45.000E-06"},
      {"(EN12.1)", {999.96}, "     1.0E+03"},
      {"(EN12.1)", {99.96}, "   100.0E+00"},
      {"(EN12.3)", {0.0}, "   0.000E+00"},
  });
}

TEST(FormatWrite, GeneralForm) {
  check_table({
      // F form with d significant digits and 4 blanks for 0.1 <= |x| < 10**d
      {"(G12.5)", {0.5}, " 0.50000    "},
      {"(G12.5)", {123.456}, "  123.46    "},
      {"(G12.5)", {12345.6}, "  12346.    "},
      {"(G12.5)", {-1.0}, " -1.0000    "},
      {"(G12.5)", {0.0}, "  0.0000    "},
      // the E form below 0.1 and from 10**d, judged after rounding to d digits
      {"(G12.5)", {123456.0}, " 0.12346E+06"},
      {"(G12.5)", {99999.5}, " 0.10000E+06"},
      {"(G12.5)", {99999.4}, "  99999.    "},
      {"(G12.5)", {0.099999}, " 0.99999E-01"},
      {"(G12.5)", {0.0999996}, " 0.10000    "},
      {"(G12.5)", {1.0e-10}, " 0.10000E-09"},
      {"(G10.3)", {2.5}, "  2.50    "},
      {"(G12.4)", {9.99996}, "   10.00    "},
      {"(G12.4)", {-0.09999996}, " -0.1000    "},
      {"(G12.4)", {0.09994}, "  0.9994E-01"},
      {"(G0.9)", {0.0999999999996}, "0.100000000"},
      {"(G0.9)", {0.099999999}, "0.999999990E-01"},
      // kP acts only on the E form
      {"(1P,G12.5)", {123456.0}, " 1.23456E+05"},
      {"(1P,G12.5)", {0.5}, " 0.50000    "},
      {"(1X,1PG12.5)", {-1.0e6}, " -1.00000E+06"},
      {"(1P,G15.6)", {1234567.0}, "   1.234567E+06"},
      {"(1P,G15.6)", {-0.125}, "  -0.125000    "},
      // Gw.dEe: e+2 blanks after the F form
      {"(G12.3E1)", {0.5}, "    0.500   "},
      {"(G12.3E3)", {5.0e10}, "  0.500E+011"},
      {"(G6.3)", {123.0}, "******"},
      // other item types: I, L and A editing
      {"(G12.4)", {1}, "           1"},
      {"(G5.2)", {true}, "    T"},
      {"(G6.2)", {std::string("ab")}, "    ab"},
  });
}

TEST(FormatWrite, MinimalGeneralForm) {
  check_table({
      {"(G0)", {42}, "42"},
      {"(G0)", {-7LL}, "-7"},
      {"(G0)", {1.5f}, "1.50000000"},
      {"(G0)", {1.5}, "1.5000000000000000"},
      {"(G0)", {1.0e10f}, "0.100000000E+11"},
      {"(G0)", {1.0e10}, "10000000000.000000"},
      {"(G0)", {0.1f}, "0.100000001"},
      {"(G0)", {std::string("ab ")}, "ab "},
      {"(G0)", {false}, "F"},
      {"(G0.3)", {123.4}, "123."},
      {"(G0.3)", {0.5}, "0.500"},
      {"(G0.3)", {1.23456}, "1.23"},
      {"(G0.3)", {-12.34}, "-12.3"},
      {"(G0.3)", {1234.5}, "0.123E+04"},
      {"(G0.3)", {12345.0f}, "0.123E+05"},
      {"(G0.3)", {0.001}, "0.100E-02"},
      {"(G0.3)", {999.4}, "999."},
      {"(G0.3)", {999.5}, "0.100E+04"},
      {"(G0.3)", {0.0}, "0.00"},
      {"(G0.3)", {-1.0e-200}, "-0.100-199"},
      {"(*(g0.3,:,','))", {1, 2, std::string("ab  "), 0.5f, 1234.5, -0.0f}, "1,2,ab  ,0.500,0.123E+04,-0.00"},
  });
}

TEST(FormatWrite, InfinityAndNaN) {
  check_table({
      {"(F10.3)", {kInf}, "  Infinity"},
      {"(F9.3)", {-kInf}, "-Infinity"},
      {"(F8.3)", {-kInf}, "    -Inf"},
      {"(F5.1)", {kInf}, "  Inf"},
      {"(F3.1)", {-kInf}, "***"},
      {"(F2.0)", {kNaN}, "**"},
      {"(E12.4)", {kNaN}, "         NaN"},
      {"(G12.4)", {-kInf}, "   -Infinity"},
      {"(G0.3)", {kInf}, "Infinity"},
      {"(F0.1)", {-kInf}, "-Infinity"},
      {"(ES8.1)", {static_cast<double>(std::numeric_limits<float>::infinity())}, "Infinity"},
  });
}

TEST(FormatWrite, TextAndLogical) {
  check_table({
      {"(A)", {std::string("hello")}, "hello"},
      {"(A3)", {std::string("hello")}, "hel"},
      {"(A7)", {std::string("hello")}, "  hello"},
      {"(A5)", {std::string("hello")}, "hello"},
      {"(A,A)", {std::string(""), std::string("x")}, "x"},
      {"(L3)", {true}, "  T"},
      {"(L1,L2)", {false, true}, "F T"},
  });
  plat::Chr<8> name("ab");
  EXPECT_EQ(plat::sfmt("(A,'|')", name), "ab      |");
  EXPECT_EQ(plat::sfmt("(A4,'|')", name), "ab  |");
}

TEST(FormatWrite, PositioningAndLiterals) {
  check_table({
      {"(1X,I3)", {5}, "   5"},
      {"(1X)", {}, " "},
      {"(A,5X)", {std::string("ab")}, "ab     "},
      {"(A,T1,A)", {std::string("hello"), std::string("ab")}, "abllo"},
      {"(T5,A)", {std::string("x")}, "    x"},
      {"(A,TL2,A)", {std::string("abcd"), std::string("XY")}, "abXY"},
      {"(A,TL9,A)", {std::string("abcd"), std::string("XY")}, "XYcd"},
      {"(A,TR2,A)", {std::string("ab"), std::string("cd")}, "ab  cd"},
      {"(10X,TL5,A)", {std::string("ab")}, "     ab"},
      {"('it''s',1X,\"say \"\"hi\"\"\")", {}, "it's say \"hi\""},
      {"('a,b'':)')", {}, "a,b':)"},
      {"(3('-'))", {}, "---"},
      {"(1X,5('ab'))", {}, " ababababab"},
      {"( i 5 , f 8 . 2 )", {3, 1.5}, "    3    1.50"},
      {"(2x,A,I2)", {std::string("q"), 1}, "  q 1"},
      {"('1')", {}, "1"},
      {"()", {}, ""},
  });
}

TEST(FormatWrite, RecordsSlashAndColon) {
  check_table({
      {"(//)", {}, "\n\n"},
      {"(1X,/,/,/,11X,A)", {std::string("x")}, " \n\n\n           x"},
      {"(1X,/28X,'T =',G15.7)", {2.0}, " \n                            T =   2.000000    "},
      {"(1X,'a'/1X,'b',F5.1)", {1.0}, " a\n b  1.0"},
      {"(A,3/,A)", {std::string("a"), std::string("b")}, "a\n\n\nb"},
      {"(I2,/)", {1}, " 1\n"},
      // when the items run out, output stops at the next data descriptor or at a colon
      {"(I3,' and ',I3)", {1}, "  1 and "},
      {"(I3,:,' and ',I3)", {1}, "  1"},
      {"('a',I2,'b')", {}, "a"},
      {"(1X,5(:,'(',I5,',',G10.3,')'))", {1, 2.5}, " (    1,  2.50    )"},
      {"(1X,3(:,'(',I5,')'))", {}, ""},
  });
}

TEST(FormatWrite, RepeatsGroupsAndReversion) {
  check_table({
      {"(I3)", {1, 2, 3}, "  1\n  2\n  3"},
      {"(2I3)", {1, 2, 3}, "  1  2\n  3"},
      {"(2(I2,2(I1)))", {1, 2, 3, 4, 5, 6}, " 123 456"},
      // reversion resumes at the last top-level group, with its repeat count
      {"(I2,2(I3))", {1, 2, 3, 4, 5, 6, 7}, " 1  2  3\n  4  5\n  6  7"},
      {"(A,2(I2,1X))", {std::string("x"), 1, 2, 3, 4, 5}, "x 1  2 \n 3  4 \n 5"},
      {"('h',2(I1,(I1)),'t')", {1, 2, 3, 4, 5}, "h1234t\n5"},
      {"(10(1X,G12.5))", {1.0, 2.0}, "   1.0000       2.0000    "},
      {"(1P,10E12.4)", {1.0, -2.0}, "  1.0000E+00 -2.0000E+00"},
      // the scale factor stays in effect across reversion
      {"(1P,(E11.3))", {1.0, 2.0}, "  1.000E+00\n  2.000E+00"},
      {"(*(I2,:,','))", {1, 2, 3}, " 1, 2, 3"},
      {"(A,*(I2))", {std::string("n"), 1, 2, 3}, "n 1 2 3"},
      {"(1X,77('-'))", {}, " -----------------------------------------------------------------------------"},
  });
}

TEST(FormatWrite, RecordsOfASpecimenTable) {
  // 4 integers, 2 integers, a name and reals, as the output tables write them
  std::string out;
  {
    plat::FmtWriter w(out, "(4i6,2i8,2x,a,3f12.3)");
    w << 1 << 2 << 3 << 2001 << 12 << 120 << plat::Chr<16>("hru0012") ;
    const float v[3] = {1.5f, -2.25f, 1.0e9f};
    w.items(v, 3);
  }
  EXPECT_EQ(out,
            "     1     2     3  2001      12     120  hru0012                1.500      -2.250"
            "************");
}

TEST(FormatWrite, LayerSaveLabelColumns) {
  // step 1, period 2, times 1 and 31, the text, 10 columns, 5 rows, layer 3, the row format
  const std::string line = plat::sfmt("(1X,2I5,1P,2E15.6,1X,A,3I6,1X,A)", 1, 2, 1.0f, 31.0f,
                                      plat::Chr<16>("HEAD"), 10, 5, 3, plat::Chr<20>("(10F8.2)"));
  ASSERT_EQ(line.size(), 97u);
  EXPECT_EQ(line.substr(0, 11), "     1    2");
  EXPECT_EQ(line.substr(11, 15), "   1.000000E+00");  // columns 12-26
  EXPECT_EQ(line.substr(26, 15), "   3.100000E+01");  // columns 27-41
  EXPECT_EQ(line.substr(41, 17), " HEAD            ");
  EXPECT_EQ(line.substr(58, 18), "    10     5     3");  // columns 59-76
  EXPECT_EQ(line.substr(76), " (10F8.2)            ");
}

TEST(FormatWrite, InternalWriteReplacesTheText) {
  std::string out = "old contents";
  { plat::FmtWriter w(out, "(I2)"); w << 5; }
  EXPECT_EQ(out, " 5");
}

TEST(FormatWrite, ItemsThatTheFormatCannotWriteStop) {
  struct Bad {
    const char* fmt;
    std::vector<Item> items;
  };
  const std::vector<Bad> cases = {
      {"(I5)", {1.5}},
      {"(F5.1)", {1}},
      {"(A)", {1}},
      {"(L2)", {1}},
      {"(I5)", {std::string("x")}},
      {"('only text')", {1}},
      {"(I2,2('x'))", {1, 2}},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.fmt);
    EXPECT_THROW(write(c.fmt, c.items), plat::StopRun);
  }
}

TEST(Format, CompiledOnceAndCached) {
  const plat::Format& a = plat::format("(1X,I5,F10.2)");
  std::string text = "(1X,I5,F10.2)";
  EXPECT_EQ(&plat::format(text), &a);
  EXPECT_NE(&plat::format("(1X,I5,F10.3)"), &a);
}

TEST(Format, MalformedFormatsAreReported) {
  const char* bad[] = {
      "I5",          "(I5",         "(I5))",     "(F10)",      "(F.2)",        "(I)",
      "(Q5)",        "(B8)",        "(5)",       "(I5,)",      "(,I5)",        "(I5 F8.2)",
      "(0I5)",       "(3'ab')",     "('abc)",    "(*(I5),I3)", "(2(*(I5)))",   "(*('x'))",
      "(A0)",        "(L)",         "(T0)",      "(E12.4E0)",  "(I3.4)",       "(-1I5)",
      "(P)",         "(I999999999)", "(I5,,I3)", "(2X3)",      "(E12.4E12)",   "(2:)",
      "((((((((((((((((((I1))))))))))))))))))",  "",           "(I5)x",        "(G12)",
  };
  for (const char* f : bad) {
    SCOPED_TRACE(f);
    std::string err;
    EXPECT_FALSE(plat::check_format(f, &err));
    EXPECT_NE(err.find(f), std::string::npos) << err;  // the message quotes the format
    EXPECT_THROW(plat::format(f, "test.in line 3"), plat::StopRun);
  }
  std::string err;
  ASSERT_FALSE(plat::check_format("(I5,F10)", &err));
  EXPECT_EQ(err, "Invalid format (I5,F10): F needs a width and a digit count, w.d at character 5");
}

TEST(Format, ValidFormatsAreAccepted) {
  const char* good[] = {
      "(1X,I8,1P,G21.7,I7,0P,F25.3,A11)",
      "(1X,'When solver convergence criteria are not met,'/1X,'execution will continue')",
      "(1X, \"ITERATION \", I4, 2X, 1P, E14.8)",
      "(2(E15.7,','),3(I10,','),100(10(E15.7,',')))",
      "(I10,F10.0,A20,I10)",
      "(4i6,2i8,5000e18.7)",
      "(1P)",
      "(G0,G0.3,ES0.3,EN12.3E2)",
      " ( I5 ) ",
      "(X,I2)",
  };
  for (const char* f : good) {
    std::string err;
    EXPECT_TRUE(plat::check_format(f, &err)) << f << ": " << err;
  }
}

TEST(Format, FormatsCompileAgainAfterTheCompiledOnesAreForgotten) {
  const std::string before = plat::sfmt("(I4,F8.2,A)", 12, 3.25, "x");
  plat::forget_compiled_formats();
  EXPECT_EQ(plat::sfmt("(I4,F8.2,A)", 12, 3.25, "x"), before);
  EXPECT_THROW(plat::format("(I5,F10)"), plat::StopRun);
}

// Two formats whose texts lie 128 bytes apart (the places a table of sixteen slots keyed by the
// address would give one slot) written in turn for 1000 lines: each text is hashed and compiled
// once, on its first line, and every line is the text the format gives: "   42" and "  4.50".
TEST(Format, FormatsUsedInTurnAreFoundByTheirPlace) {
  plat::forget_compiled_formats();
  char texts[256] = {};
  const std::string_view a("(I5)"), b("(F6.2)");
  a.copy(texts, a.size());
  b.copy(texts + 128, b.size());
  const std::string_view at_a(texts, a.size()), at_b(texts + 128, b.size());
  const plat::FormatLookups start = plat::format_lookups();
  for (int line = 0; line < 1000; ++line) {
    std::string out;
    if (line % 2 == 0) {
      plat::FmtWriter(out, at_a) << 42;
      ASSERT_EQ(out, "   42") << line;
    } else {
      plat::FmtWriter(out, at_b) << 4.5;
      ASSERT_EQ(out, "  4.50") << line;
    }
  }
  const plat::FormatLookups end = plat::format_lookups();
  EXPECT_EQ(end.by_text - start.by_text, 2);
  EXPECT_EQ(end.compiled - start.compiled, 2);

  // A text changed at its place is the new text's format: "(I3)" writes 42 as " 42".
  texts[2] = '3';
  std::string out;
  plat::FmtWriter(out, at_a) << 42;
  EXPECT_EQ(out, " 42");
  EXPECT_EQ(plat::format_lookups().compiled - start.compiled, 3);

  // Many places (past any fixed table) each keep their format: the first pass hashes and
  // compiles each text once, the second pass hashes none.
  std::vector<std::string> many;
  for (int w = 10; w < 610; ++w) many.push_back("(I" + std::to_string(w) + ")");
  const plat::FormatLookups before = plat::format_lookups();
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t k = 0; k < many.size(); ++k) {
      std::string o;
      plat::FmtWriter(o, many[k]) << 7;
      ASSERT_EQ(o.size(), k + 10);
      ASSERT_EQ(o.back(), '7');
    }
  EXPECT_EQ(plat::format_lookups().by_text - before.by_text, 600);
  EXPECT_EQ(plat::format_lookups().compiled - before.compiled, 600);
  plat::forget_compiled_formats();
}

// ---------------------------------------------------------------------------------------------
// Input

TEST(FormatRead, IntegersAndReals) {
  int i = -1, j = -1;
  double x = -1, y = -1;
  plat::FmtReader r("   12    3.5   7  1.0+3", "(I5,F8.0,2X,I3,F6.0)", 0);
  r >> i >> x >> j >> y;
  EXPECT_EQ(r.end(), 0);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(x, 3.5);
  EXPECT_EQ(j, 7);
  EXPECT_EQ(y, 1000.0);
}

struct RealCase {
  const char* fmt;
  const char* text;
  double expected;
};

TEST(FormatRead, RealFields) {
  const std::vector<RealCase> cases = {
      {"(F8.2)", "     123", 123.0},      // a number without a point keeps its written value
      {"(F8.2)", "   1.234", 1.234},
      {"(F10.0)", " 1 2 . 5 ", 12.5},     // blanks are ignored
      {"(F10.0)", "          ", 0.0},     // an all-blank field is zero
      {"(F10.0)", "", 0.0},               // as is a field past the end of the record
      {"(F10.0)", "1.5D2", 150.0},
      {"(F10.0)", "1.5d+2", 150.0},
      {"(F10.0)", "1.5E-1", 0.15},
      {"(F10.0)", "-2.5e-3", -2.5e-3},
      {"(F10.0)", "1.0+3", 1000.0},       // signed exponent without a letter
      {"(F10.0)", "2.-1", 0.2},
      {"(F10.0)", ".5", 0.5},
      {"(F10.0)", "+7.", 7.0},
      {"(F10.0)", " - ", 0.0},            // a sign or a point alone is zero
      {"(F10.0)", "+.", 0.0},
      {"(F10.0)", "1e-400", 0.0},         // below the smallest value: zero
      {"(E10.3)", "  1.234E5", 123400.0},
      {"(D10.3)", "1.5D0", 1.5},
      {"(ES10.3)", "2.5", 2.5},
      {"(G10.3)", "0.25", 0.25},
      {"(1P,F10.2)", "12.5", 1.25},       // kP divides a number without exponent by 10**k
      {"(1P,F10.2)", "1.25E1", 12.5},     // but not one with an exponent
      {"(-2P,F10.0)", "3", 300.0},
      {"(F3.0)", "12345", 123.0},         // only the field's columns are read
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(std::string(c.fmt) + " \"" + c.text + "\"");
    double v = -99;
    plat::FmtReader r(c.text, c.fmt, 0);
    r >> v;
    EXPECT_EQ(r.end(), 0) << r.message();
    EXPECT_DOUBLE_EQ(v, c.expected);
  }
  float f = 0;
  plat::FmtReader r("0.1", "(F20.0)", 0);
  r >> f;
  EXPECT_EQ(f, 0.1f);  // rounded once, straight to single precision
}

TEST(FormatRead, IntegerFields) {
  struct IntCase {
    const char* fmt;
    const char* text;
    int expected;
  };
  const std::vector<IntCase> cases = {
      {"(I5)", "   42", 42},  {"(I5)", "1 2 3", 123}, {"(I5)", "     ", 0}, {"(I5)", "-  7", -7},
      {"(I5)", "+7", 7},     {"(I3)", "12345", 123},
      {"(I11)", "-2147483648", std::numeric_limits<int>::min()},
      {"(G5.0)", "  -12", -12}, {"(I5)", "  -  ", 0},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(std::string(c.fmt) + " \"" + c.text + "\"");
    int v = -99;
    plat::FmtReader r(c.text, c.fmt, 0);
    r >> v;
    EXPECT_EQ(r.end(), 0) << r.message();
    EXPECT_EQ(v, c.expected);
  }
  long long big = 0;
  plat::FmtReader r("9223372036854775807", "(I19)", 0);
  r >> big;
  EXPECT_EQ(big, std::numeric_limits<long long>::max());
}

TEST(FormatRead, BadFieldsGiveAnErrorAndLeaveTheItem) {
  struct BadCase {
    const char* fmt;
    const char* text;
    const char* columns;
  };
  const std::vector<BadCase> cases = {
      {"(I5)", "12a45", "columns 1-5"},
      {"(I5)", "1.0", "columns 1-5"},
      {"(2X,I10)", "  2147483648", "columns 3-12"},
      {"(F5.0)", "1.2.3", "columns 1-5"},
      {"(F5.0)", "1e", "columns 1-5"},
      {"(F5.0)", "e5", "columns 1-5"},
      {"(F5.0)", "1e2e", "columns 1-5"},
      {"(F10.0)", "1e400", "columns 1-10"},
      {"(F5.0)", "abc", "columns 1-5"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(std::string(c.fmt) + " \"" + c.text + "\"");
    double x = -99;
    int i = -99;
    plat::FmtReader r(c.text, c.fmt, 0);
    if (std::string(c.fmt).find('I') != std::string::npos)
      r >> i;
    else
      r >> x;
    EXPECT_GT(r.iostat(), 0);
    EXPECT_EQ(x, -99);
    EXPECT_EQ(i, -99);
    EXPECT_NE(r.message().find(c.columns), std::string::npos) << r.message();
    EXPECT_NE(r.message().find(c.fmt), std::string::npos) << r.message();
  }
}

TEST(FormatRead, LaterItemsAreNotReadAfterAnError) {
  int a = -1, b = -1;
  plat::FmtReader r("  x    5", "(2I4)", 0);
  r >> a >> b;
  EXPECT_GT(r.end(), 0);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, -1);
}

TEST(FormatRead, TextFields) {
  plat::Chr<3> c3;
  plat::Chr<4> c4, c4b;
  std::string s, t;
  plat::FmtReader r("abcdefgXY  hello world  ", "(A5,A2,A,A9,A)", 0);
  r >> c3 >> c4 >> c4b >> s >> t;
  EXPECT_EQ(r.end(), 0);
  EXPECT_EQ(std::string(c3.view()), "cde");   // the rightmost 3 of 5 columns
  EXPECT_EQ(std::string(c4.view()), "fg  ");  // 2 columns, padded with blanks
  EXPECT_EQ(std::string(c4b.view()), "XY  "); // A: the item's length
  EXPECT_EQ(s, "hello wor");
  EXPECT_EQ(t, "ld");                         // A into a text: the rest of the record
  plat::Chr<6> shortrec;
  plat::FmtReader r2("ab", "(A)", 0);
  r2 >> shortrec;
  EXPECT_EQ(std::string(shortrec.view()), "ab    ");  // a short record reads as padded
  // an empty text, even a view with no storage behind it, is one blank record
  plat::Chr<6> blank("xyz");
  plat::FmtReader r3(std::string_view(), "(A)", 0);
  r3 >> blank;
  EXPECT_EQ(r3.end(), 0);
  EXPECT_EQ(std::string(blank.view()), "      ");
}

TEST(FormatRead, Logicals) {
  bool a = false, b = true, c = false;
  plat::FmtReader r("  T.FALSE t", "(L3,L6,L2)", 0);
  r >> a >> b >> c;
  EXPECT_EQ(r.end(), 0);
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(c);
  bool d = true;
  plat::FmtReader bad("xx", "(L2)", 0);
  bad >> d;
  EXPECT_GT(bad.iostat(), 0);
  EXPECT_TRUE(d);
}

TEST(FormatRead, PositioningRecordsAndReversion) {
  int a = 0, b = 0, c = 0;
  plat::FmtReader r("12345678", "(T3,I2,TL4,I2,TR2,I1)", 0);
  r >> a >> b >> c;
  EXPECT_EQ(r.end(), 0);
  EXPECT_EQ(a, 34);
  EXPECT_EQ(b, 12);
  EXPECT_EQ(c, 5);

  int x = 0, y = 0;
  plat::FmtReader s("  1 99\n  2", "(I3,/,I3)", 0);
  s >> x >> y;
  EXPECT_EQ(s.end(), 0);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);

  int v[5] = {};
  plat::FmtReader t("  1  2\n  3  4\n  5", "(2I3)", 0);
  t.items(v, 5);
  EXPECT_EQ(t.end(), 0);
  EXPECT_EQ(v[4], 5);
  EXPECT_EQ(v[2], 3);

  // reversion to the last top-level group, on a new record
  int w[5] = {};
  plat::FmtReader u("9  1  2\n  3  4\n  5", "(I1,2(I3))", 0);
  u.items(w, 5);
  EXPECT_EQ(u.end(), 0);
  EXPECT_EQ(w[0], 9);
  EXPECT_EQ(w[3], 3);
  EXPECT_EQ(w[4], 4);
}

TEST(FormatRead, EndOfText) {
  int x = 0, y = -5;
  plat::FmtReader r("  1", "(I3,/,I3)", 0);
  r >> x >> y;
  EXPECT_EQ(r.end(), -1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, -5);
  EXPECT_FALSE(r.message().empty());

  // a read with no items still takes one record
  plat::FmtReader empty("", "(A)", 0);
  EXPECT_EQ(empty.end(), 0);
}

TEST(FormatRead, FormatsThatCannotReadTheItems) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"(I5)", "1.5"},          // I cannot read a real
      {"('x',F5.0)", "1.5"},    // literals cannot be read
      {"(1X)", "1.5"},          // no data descriptor
      {"(F0.2)", "1.5"},        // no width
  };
  for (const auto& [fmt, text] : cases) {
    SCOPED_TRACE(fmt);
    double v = -1;
    plat::FmtReader r(text, fmt, 0);
    r >> v;
    EXPECT_GT(r.end(), 0);
    EXPECT_EQ(v, -1);
  }
  float f = 0;
  plat::FmtReader r("12", "(I5)", 0);
  r >> f;
  EXPECT_GT(r.end(), 0);
}

}  // namespace

// Every width from the value's own length to 40 columns: the blanks before the value fill the
// field exactly, for runs of blanks of every length (stores of eight, four, two and one). The
// exponent form's digits, an even and an odd count of them, are written from the last.
TEST(FormatWrite, BlanksBeforeAValueFillEveryFieldWidth) {
  struct Value {
    const char* descriptor;  // without its width
    double x;
    std::string text;  // the value at its own length
  };
  const std::vector<Value> values = {
      {"F{}.2", 1.25, "1.25"},            // 1.25 is exact in binary
      {"F{}.3", -1234.5, "-1234.500"},
      {"E{}.4", 1234.5, "0.1234E+04"},    // 0.12345 exactly: the tie goes to the even 4
      {"E{}.5", -1234.5, "-0.12345E+04"},
      {"E{}.3", 0.000987654, "0.988E-03"},
  };
  for (const Value& v : values) {
    for (std::size_t w = v.text.size(); w <= 40; ++w) {
      std::string d = v.descriptor;
      d.replace(d.find("{}"), 2, std::to_string(w));
      SCOPED_TRACE(d);
      EXPECT_EQ(write("(" + d + ")", {v.x}), std::string(w - v.text.size(), ' ') + v.text);
    }
  }
}
