// Word parser, array-control records and array readers, array printers, layer savers and
// budget-file records: exact listing lines and byte layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/karstel_support.h"
#include "platform/stop.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::has_lines;
using test_support::lines_of;
using test_support::rtrim;
using test_support::stop_status;

namespace {

// Listing unit of these tests. It is passed to the routines as an argument, and the struct below
// also stores it as the global listing unit.
constexpr int LST = 7;


// A run folder with an open listing file on unit 7.
struct Listing : RunFolder {
  // No grid is set up here: the readers and printers tested with this struct need only a listing
  // unit and the files a test writes.
  Listing() {
    plat::open_unit(LST, "list.txt", plat::output_options());
    karstel_grid_block::ILISTUNIT = LST;
  }
  // Reads the file while unit 7 is still open, so it depends on written lines having reached the
  // file by then.
  std::vector<std::string> text() { return lines_of(get("list.txt")); }
};

// The form given here must match the control record that uses the unit: (BINARY) records need a
// unit opened with binary set to true.
void open_input(int unit, const std::string& name, bool binary = false) {
  ASSERT_EQ(plat::open_unit(unit, name, plat::input_options(binary ? plat::Form::Binary : plat::Form::Formatted)), 0);
}

// Appends the bytes of a value just as they lie in memory. The argument type fixes the size, so
// callers must write 1.0f and not 1.0 to get the 4 bytes of a record field.
template <class T>
void put(std::vector<unsigned char>& b, const T& v) {
  const auto* p = reinterpret_cast<const unsigned char*>(&v);
  b.insert(b.end(), p, p + sizeof v);
}

}  // namespace

TEST(KarstelParser, WordsAndNumbers) {
  // The number fields count only in their own mode: n in mode 2, r in mode 3.
  struct Case {
    std::string line;
    int skip;  // words passed over first (mode 0)
    int mode;
    std::string word;
    int n;
    float r;
  };
  // Mode 0 takes the word as written, 1 turns it to capitals, 2 reads an integer and 3 a real,
  // with D accepted as exponent. Blanks, commas and tabs separate words, and ",," does not produce
  // an empty one. An unclosed quote runs from column 2 to KLINE - 1, which is KLINE - 2
  // characters. A missing word is a blank that reads as 0.
  const std::vector<Case> cases = {
      {"A,,B", 1, 0, "B", 0, 0.0f},          {"  first  second", 0, 0, "first", 0, 0.0f},
      {"'two words',x", 0, 0, "two words", 0, 0.0f}, {"'unclosed word", 0, 0, "unclosed word" + std::string(KLINE - 15, ' '), 0, 0.0f},
      {"''", 0, 0, " ", 0, 0.0f},            {"12", 0, 3, "12", 0, 12.0f},
      {"1.5D3", 0, 3, "1.5D3", 0, 1500.0f},  {"-7\t8", 1, 2, "8", 8, 0.0f},
      {"only", 1, 2, " ", 0, 0.0f},          {"open/close", 0, 1, "OPEN/CLOSE", 0, 0.0f},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    line.resize(KLINE, ' ');
    int icol = 1, istart = 0, istop = 0, n = -5;
    float r = -5.0f;
    // Each call leaves icol behind the word it found, so calling again with the same variables
    // steps through the line.
    for (int k = 0; k < c.skip; ++k) UPARSEWORD(line, icol, istart, istop, 0, n, r, 0, 1);
    n = 0;
    r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, c.mode, n, r, 0, 1);
    EXPECT_EQ(std::string(UWORD(line, istart, istop)), c.word) << c.line;
    if (c.mode == 2) {
      EXPECT_EQ(n, c.n) << c.line;
    }
    if (c.mode == 3) {
      EXPECT_FLOAT_EQ(r, c.r) << c.line;
    }
  }
  // Silent conversion: 0 and an 'E' in the last position.
  std::string line = "abc";
  line.resize(KLINE, ' ');
  int icol = 1, istart = 0, istop = 0, n = 3;
  float r = 3.0f;
  // With unit -1 a failed conversion does not stop. Both numbers become 0, even the real one that
  // was not asked for, and the E in the last column lets a caller tell this from a genuine 0.
  UPARSEWORD(line, icol, istart, istop, 2, n, r, -1, 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(line.back(), 'E');
}

TEST(KarstelParser, ConversionErrorStopsWithTheLine) {
  Listing run;
  std::string line = "5 1.5";
  line.resize(KLINE, ' ');
  // Column 3 is the start of "1.5", so the 5 before it is never looked at.
  int icol = 3, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  // Unit 44 is not opened; the number only appears in the message as the source of the line.
  EXPECT_THROW(UPARSEWORD(line, icol, istart, istop, 2, n, r, LST, 44), plat::StopRun);
  const auto l = run.text();
  // Guards the indexing below: with a shorter listing the test ends here.
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], " ");
  EXPECT_EQ(l[1], " FILE UNIT   44 : ERROR CONVERTING \"1.5\" TO AN INTEGER IN LINE:");
  // The line is echoed at its full width with its padding, after one blank.
  EXPECT_EQ(l[2], " 5 1.5" + std::string(KLINE - 5, ' '));
}

TEST(KarstelArrays, EveryControlForm) {
  Listing run;
  // A saved head layer, read back as an input array under OPEN/CLOSE and EXTERNAL (BINARY).
  const float layer[6] = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
  ASSERT_EQ(plat::open_unit(50, "head.bin", plat::output_options(plat::Form::Binary)), 0);
  // Writes a record header in front of the six values. The binary real reader has to pass over it
  // to get the right numbers back.
  USAVE2DBIN(layer, "            HEAD", 1, 2, 1.0f, 31.0f, 3, 2, 1, 50);
  plat::close_unit(50);
  run.put("ext.txt", "1 2 3\n4 5 6\n");
  // Six control records, read in turn from unit 12. The last one is the fixed form, with unit,
  // multiplier and format in columns and no keyword. The rows of the INTERNAL array show that
  // free-format values may continue on the next line.
  run.put("free.txt",
            "CONSTANT 5\n"
            "INTERNAL 1.0 (FREE) -1\n1,2\n3\n4 5 6\n"
            "EXTERNAL 40 0.0 (FREE) -1\n"
            "OPEN/CLOSE head.bin 2.0 (BINARY) -1\n"
            "EXTERNAL 41 1.0 (BINARY) -1\n"
            "        40       3.0           (3F1.0)        -1\n");
  run.put("ext2.txt", "123\n456\n");
  open_input(12, "free.txt");
  open_input(40, "ext.txt");
  open_input(41, "head.bin", true);
  // The first five arrays. A multiplier of 0.0 leaves the EXTERNAL values as they are, while 2.0
  // doubles the saved layer: 1.5 becomes 3 and 6.5 becomes 13.
  std::vector<std::vector<float>> expect = {{5, 5, 5, 5, 5, 5},      {1, 2, 3, 4, 5, 6},
                                            {1, 2, 3, 4, 5, 6},      {3, 5, 7, 9, 11, 13},
                                            {1.5, 2.5, 3.5, 4.5, 5.5, 6.5}};
  for (std::size_t c = 0; c < expect.size(); ++c) {
    float a[6] = {};
    UREAD2DREAL(a, "            INITIAL HEAD", 2, 3, 1, 12, LST);
    for (int v = 0; v < 6; ++v) EXPECT_FLOAT_EQ(a[v], expect[c][v]) << "array " << c << " value " << v;
  }
  // Fixed form from unit 40 again, which is at its end now: reopen on a fresh file.
  plat::close_unit(40);
  open_input(40, "ext2.txt");
  float a[6] = {};
  // The sixth record reads one-digit fields and multiplies by 3.0, so 1 becomes 3 and 6 becomes
  // 18.
  UREAD2DREAL(a, "            INITIAL HEAD", 2, 3, 0, 12, LST);
  EXPECT_FLOAT_EQ(a[0], 3.0f);
  EXPECT_FLOAT_EQ(a[5], 18.0f);
  EXPECT_FALSE(plat::unit_is_open(99));  // the OPEN/CLOSE file was closed after its array
  const auto l = run.text();
  const std::vector<std::string> want = {
      " ",
      "             INITIAL HEAD =   5.00000     FOR LAYER   1",
      " ",
      "",
      "",
      "                       INITIAL HEAD FOR LAYER   1",
      " READING ON UNIT   12 WITH FORMAT: (FREE)              ",
  };
  // at() throws when the listing is too short, so the test fails instead of reading past the end.
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(l.at(i), want[i]) << i;
  const std::string all = run.get("list.txt");
  // The file name is printed in a field of 200 characters: 8 for head.bin and 192 blanks.
  EXPECT_NE(all.find("\n OPENING FILE ON UNIT   99:\n head.bin" + std::string(192, ' ') + "\n"), std::string::npos);
  EXPECT_NE(all.find("\n                       INITIAL HEAD FOR LAYER   1\n READING BINARY ON UNIT   41\n"),
            std::string::npos);
}

TEST(KarstelArrays, IntegerAndOneDimensionalReaders) {
  Listing run;
  const int iv[6] = {1, -1, 0, 2, 3, 4};
  ASSERT_EQ(plat::open_unit(50, "ib.bin", plat::output_options(plat::Form::Binary)), 0);
  // The integer file holds bare values without a header, unlike the saved real layer, and the
  // integer reader expects it that way.
  plat::write_bytes(50, iv, sizeof iv);
  plat::close_unit(50);
  // Four control records: two integer arrays, then two one-dimensional real ones. The second array
  // is read with two-column fields and doubled, so its last value 6 becomes 12.
  run.put("in.txt",
            "EXTERNAL 41 1 (BINARY) 0\n"
            "INTERNAL 2 (3I2) 5\n 1 2 3\n 4 5 6\n"
            "       -40       7.0\n"
            "INTERNAL 1.0 (FREE) 0\n1 2 3\n");
  open_input(12, "in.txt");
  open_input(41, "ib.bin", true);
  int a[6] = {};
  UREAD2DINT(a, "          BOUNDARY ARRAY", 2, 3, 1, 12, LST);
  for (int v = 0; v < 6; ++v) EXPECT_EQ(a[v], iv[v]);
  UREAD2DINT(a, "          BOUNDARY ARRAY", 2, 3, 1, 12, LST);
  EXPECT_EQ(a[5], 12);
  float d[3] = {};
  UREAD1DREAL(d, "                    DELR", 3, 12, LST);  // a negative unit is a constant here
  EXPECT_FLOAT_EQ(d[2], 7.0f);
  UREAD1DREAL(d, "                    DELR", 3, 12, LST);
  EXPECT_FLOAT_EQ(d[1], 2.0f);
  const std::string all = run.get("list.txt");
  // Integer print code 0 prints as code 6 (10 values of I11 a line), code 5 as 20 of I5.
  EXPECT_TRUE(has_lines(all, {" ", "                1           2           3", " " + std::string(40, '.'),
                              "   1            1          -1           0", "   2            2           3           4"}))
      << all;
  EXPECT_TRUE(has_lines(all, {" ", "          1     2     3", " " + std::string(22, '.'), "   1      2     4     6"}))
      << all;
  EXPECT_TRUE(has_lines(all, {" ", "                     DELR =   7.00000    "}));
  EXPECT_TRUE(has_lines(all, {"   1.0000       2.0000       3.0000"})) << all;
}

TEST(KarstelArrays, IntegerMultiplierOutsideTheIntegerRangeStops) {
  // 3 x 1,000,000,000 does not fit an integer: the run stops naming the array and its file
  // instead of keeping a wrapped value.
  Listing run;
  // The products are taken in order: 1 and 2 times the multiplier still fit below 2147483647, so
  // the message names value 3.
  run.put("in.txt", "INTERNAL 1000000000 (FREE) -1\n1 2 3\n4 5 6\n");
  open_input(12, "in.txt");
  int a[6] = {};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([&] { UREAD2DINT(a, "          BOUNDARY ARRAY", 2, 3, 1, 12, LST); }), 1);
  const std::string said = ::testing::internal::GetCapturedStdout();
  // The message is looked for on standard output, where the stop reports it, and not in the
  // listing file.
  EXPECT_NE(said.find("ERROR READING ARRAY           BOUNDARY ARRAY FROM FILE \"in.txt\" (UNIT 12): VALUE 3 TIMES MULTIPLIER "
                      "1000000000 IS OUTSIDE THE INTEGER RANGE"),
            std::string::npos)
      << said;
}

#ifdef PLOV_BOUNDS_CHECK
// A reader, printer or saver told to handle more values than its caller's layer holds is caught
// by the bounds check instead of running past the layer.
TEST(KarstelArraysDeathTest, MoreValuesThanTheLayerHolds) {
  Listing run;
  // The CONSTANT record is meant for the last read of the test, the INTERNAL one after it only
  // lies behind. EXPECT_DEATH runs its statement in a child process, so memory changes made there
  // do not reach the test.
  run.put("in.txt", "CONSTANT 5.0\nINTERNAL 1.0 (FREE) -1\n1 2 3 4 5 6 7 8 9\n");
  open_input(12, "in.txt");
  // Two layers of 3 x 2 = 6 values, 12 in all.
  plat::Array3<float> grid(1, 3, 1, 2, 1, 2, 0.0f);
  // Nine values would fit in the 12 of the whole grid but not in the 6 of the layer, so it is the
  // extent of the view that must be checked.
  EXPECT_DEATH(UREAD2DREAL(layer_view(grid, 1), "            INITIAL HEAD", 3, 3, 1, 12, LST), "outside bounds");
  // The grid has only layers 1 and 2, so asking for the view of layer 3 already fails.
  EXPECT_DEATH(UREAD2DREAL(layer_view(grid, 3), "            INITIAL HEAD", 2, 3, 1, 12, LST), "outside bounds");
  EXPECT_DEATH(UPRINT2DWRAP(layer_view(grid, 2), "            HEAD", 1, 1, 4, 2, 2, 5, LST), "outside bounds");
  ASSERT_EQ(plat::open_unit(50, "out.bin", plat::output_options(plat::Form::Binary)), 0);
  EXPECT_DEATH(USAVE2DBIN(layer_view(grid, 2), "            HEAD", 1, 1, 1.0f, 1.0f, 3, 3, 2, 50), "outside bounds");
  const plat::Chr<16> text("   RIVER LEAKAGE");
  // The whole grid is passed here, but 3 x 2 x 3 asks for 18 values where 12 exist.
  EXPECT_DEATH(UBUDSV(1, 1, text, 50, array_view(grid), 3, 2, 3, LST), "outside bounds");
  // A layer's own extent fits.
  UREAD2DREAL(layer_view(grid, 2), "            INITIAL HEAD", 2, 3, 2, 12, LST);
  // The last cell of layer 2. A 6 here would mean that the INTERNAL record had been read instead
  // of CONSTANT.
  EXPECT_FLOAT_EQ(grid(3, 2, 2), 5.0f);
}
#endif

TEST(KarstelArrays, BadControlRecordAndMissingFileStop) {
  {
    // Each of the three failures runs in its own block with a fresh folder and listing, since a
    // stopped read leaves unit 12 in the middle of its file.
    Listing run;
    run.put("in.txt", "CONSTNT 5.0\n");
    open_input(12, "in.txt");
    float a[6];
    EXPECT_THROW(UREAD2DREAL(a, "            INITIAL HEAD", 2, 3, 2, 12, LST), plat::StopRun);
    const auto l = run.text();
    ASSERT_GE(l.size(), 3u);
    // The message names the array and the layer, and the line after it repeats the offending
    // record.
    EXPECT_EQ(l[1], " ERROR READING ARRAY CONTROL RECORD FOR             INITIAL HEAD FOR LAYER   2:");
    EXPECT_EQ(rtrim(l[2]), " CONSTNT 5.0");
  }
  {
    Listing run;
    run.put("in.txt", "OPEN/CLOSE missing.dat 1.0 (FREE) -1\n");
    open_input(12, "in.txt");
    float a[6];
    EXPECT_THROW(UREAD2DREAL(a, "            INITIAL HEAD", 2, 3, 2, 12, LST), plat::StopRun);
    // A failed open for input must not leave an empty file behind.
    EXPECT_FALSE(plat::file_exists("missing.dat"));
  }
  {
    Listing run;
    // Only one of the two rows is there, so the reader meets the end of the file and has to stop
    // instead of keeping a partly filled array.
    run.put("in.txt", "INTERNAL 1.0 (FREE) -1\n1 2 3\n");
    open_input(12, "in.txt");
    float a[6];
    EXPECT_THROW(UREAD2DREAL(a, "            INITIAL HEAD", 2, 3, 2, 12, LST), plat::StopRun);
  }
}

TEST(KarstelPrinters, CaptionsHeadingsAndRows) {
  Listing run;
  const float v[2] = {1.5f, -2.25f};
  UPRINT2DWRAP(v, "            HEAD", 1, 2, 2, 1, 2, 5, LST);
  // Column numbers have four digits at most here, so 10000 and 10001 appear as X000 and X001. The
  // rule is 2 x 12 = 24 characters long.
  UCOLUMNHDR(10000, 10001, 0, 10, 12, LST);
  // 10 + 20 x 7 would make a rule of 150 characters; the expected line shows it held to 130.
  UCOLUMNHDR(1, 20, 10, 20, 7, LST);
  const float same[4] = {3.0f, 3.0f, 3.0f, 3.0f};
  // An array with a single value throughout is printed as one line. Layer 0 adds nothing to the
  // label, and -1 in the next call adds FOR CROSS SECTION.
  UPRINT2DLABEL(same, 2, 2, 0, LST, 5, "MY ARRAY");
  UPRINT2DLABEL(same, 2, 2, -1, LST, 5, "MY ARRAY");
  std::vector<float> wide(12);
  for (int j = 0; j < 12; ++j) wide[static_cast<std::size_t>(j)] = static_cast<float>(j + 1);
  // Twelve columns do not fit one strip of ten, so the single row is printed in two parts.
  UPRINT2DSTRIP(wide, "        DRAWDOWN", 3, 1, 12, 1, -1, 0, LST);
  const auto l = run.text();
  const std::vector<std::string> want = {
      "1",
      "              HEAD IN LAYER   2 AT END OF TIME STEP   1 IN STRESS PERIOD    2",
      "  " + std::string(75, '-'),
      " ",
      "           1       2",
      " " + std::string(19, '.'),
      "   1    1.500  -2.250",
      " ",
      "         X000        X001",
      " " + std::string(24, '.'),
      " ",
      " " + std::string(130, '.'),
      " ",
      " MY ARRAY =   3.00000    ",
      " ",
      " MY ARRAY =   3.00000     FOR CROSS SECTION",
      "1",
      "         DRAWDOWN FOR CROSS SECTION AT END OF TIME STEP  3 IN STRESS PERIOD    1",
      " " + std::string(79, '-'),
      " ",
      "            1           2           3           4           5           6           7           8           9          10",
  };
  ASSERT_GE(l.size(), want.size() + 6);
  // Trailing blanks are removed on both sides, so only the visible text and its position are
  // compared.
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(rtrim(l[i]), rtrim(want[i])) << "line " << i;
  // The second strip holds columns 11 and 12 under its own caption and heading.
  EXPECT_EQ(l[want.size() + 2], "1");
  // The expected lines end with the first column heading. After it come the rule, the row, the "1"
  // of the new caption, the caption, its dashes and a blank line, which puts the second heading at
  // offset 6.
  EXPECT_EQ(rtrim(l[want.size() + 6]), "           11          12");
}

TEST(KarstelSavers, BinaryAndLabelledLayers) {
  RunFolder run;
  const float v[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(plat::open_unit(30, "h.bin", plat::output_options(plat::Form::Binary)), 0);
  USAVE2DBIN(v, "            HEAD", 1, 2, 1.0f, 31.0f, 3, 2, 3, 30);
  USAVE2DBIN(v, "            HEAD", 1, 2, 1.0f, 31.0f, 3, 2, -1, 30);
  plat::close_unit(30);
  std::vector<unsigned char> want;
  // Builds the record by hand in file order: step, period, two times, 16 characters of text,
  // columns, rows, layer, values. The layer of -1 is stored unchanged.
  for (int rec = 0; rec < 2; ++rec) {
    put(want, 1);
    put(want, 2);
    put(want, 1.0f);
    put(want, 31.0f);
    const char* text = "            HEAD";
    want.insert(want.end(), text, text + 16);
    put(want, 3);
    put(want, 2);
    put(want, rec == 0 ? 3 : -1);
    for (float x : v) put(want, x);
  }
  const std::string got = run.get("h.bin");
  // One record is 44 bytes of header and 24 of values, so two make 136. Checking the size first
  // keeps the comparison below from reading past the data.
  ASSERT_EQ(got.size(), 136u);
  EXPECT_EQ(std::memcmp(got.data(), want.data(), want.size()), 0);

  ASSERT_EQ(plat::open_unit(31, "h.txt", plat::output_options()), 0);
  std::vector<float> row(10, 1.25f);
  USAVE2DFMT(row, "            HEAD", 1, 2, 1.0f, 31.0f, 10, 1, 3, 31, "(10F8.2)", 1);
  // The final 0 leaves out the header line that the calls with 1 write before their values.
  USAVE2DFMT(v, "        DRAWDOWN", 1, 2, -1.25f, 0.0f, 3, 2, 1, 31, "(3F5.1)", 0);
  std::vector<int> ib(25, 1);
  // Step 100000 needs six digits in a field of five and comes out as asterisks. The 25 values fill
  // one line of 20 and leave 5 for a second.
  USAVE2DINTFMT(ib, "          IBOUND", 100000, 2, 86400.0f, 0.0f, 25, 1, 1, 31, "(20I4)", 1);
  plat::close_unit(31);
  const auto l = lines_of(run.get("h.txt"));
  // Header and one row, then two rows without a header, then header and two lines: 2 + 2 + 3.
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[0], "     1    2   1.000000E+00   3.100000E+01             HEAD    10     1     3 (10F8.2)            ");
  EXPECT_EQ(l[1], std::string("    1.25") + "    1.25    1.25    1.25    1.25    1.25    1.25    1.25    1.25    1.25");
  EXPECT_EQ(l[2], "  1.0  2.0  3.0");
  EXPECT_EQ(l[3], "  4.0  5.0  6.0");
  EXPECT_EQ(l[4], " *****    2   8.640000E+04   0.000000E+00           IBOUND    25     1     1 (20I4)              ");
  EXPECT_EQ(l[5].size(), 80u);
  EXPECT_EQ(l[6], "   1   1   1   1   1");
}

TEST(KarstelBudgetFiles, RecordLayouts) {
  RunFolder run;
  plat::open_unit(LST, "list.txt", plat::output_options());
  ASSERT_EQ(plat::open_unit(50, "cbc.bin", plat::output_options(plat::Form::Binary)), 0);
  std::vector<float> buff(60, 2.0f);
  const plat::Chr<16> text("   RIVER LEAKAGE");
  // The full form is 36 bytes of header and 60 values of 4 bytes, 276 in all. The compact form
  // adds a method code and three times, 16 bytes, to make 292.
  UBUDSV(1, 2, text, 50, buff, 5, 4, 3, LST);                          // 276 bytes
  UBDSV1(1, 2, text, 50, buff, 5, 4, 3, LST, 1.0f, 2.0f, 3.0f);        // 292 bytes
  // Writes the header, the 16 extra bytes and the number of listed cells: 36 + 16 + 4. The cells
  // themselves follow through UBUDLISTVAL, so the two calls belong together in this order.
  UBDSV2(1, 2, text, 50, 10, 5, 2, 1, LST, 1.0f, 2.0f, 3.0f);                 // 56 bytes
  UBUDLISTVAL(50, 10, 5, 4, 3, 2, 9.5f);                                      // 8 bytes, cell 74
  UBDSV4(1, 2, text, 0, {}, 50, 10, 5, 2, 0, 0, 1.0f, 2.0f, 3.0f);       // 60 bytes, no note
  std::vector<int> lay(20, 2);
  // With the option set to 1 only the 20 values of one layer are written: 36 + 16 + 80 = 132
  // bytes. The layer numbers passed in lay take no room in the file.
  UBDSV3(1, 2, text, 50, buff, lay, 1, 5, 4, 3, LST, 1.0f, 2.0f, 3.0f);  // 132 bytes
  plat::close_unit(50);
  const std::string b = run.get("cbc.bin");
  // The offsets below are sums of the record sizes before them: 276, 568, 624, 632 and 692. If one
  // record changes size, each later offset moves with it.
  ASSERT_EQ(b.size(), 276u + 292u + 56u + 8u + 60u + 132u);
  auto int_at = [&](std::size_t off) {
    int x;
    std::memcpy(&x, b.data() + off, 4);
    return x;
  };
  EXPECT_EQ(int_at(32), 3);          // full form: layers positive
  EXPECT_EQ(int_at(276 + 32), -3);   // compact form: layers negative
  EXPECT_EQ(int_at(276 + 36), 1);    // method code
  EXPECT_EQ(int_at(568 + 52), 1);    // one listed cell
  // Cells are numbered through the grid by column, then row, then layer: 1 x 50 + 2 x 10 + 4 = 74.
  EXPECT_EQ(int_at(624), 74);        // layer 2, row 3, column 4 of 10 x 5
  EXPECT_EQ(int_at(632 + 36), 5);    // method 5
  EXPECT_EQ(int_at(632 + 52), 1);    // only the value itself
  EXPECT_EQ(int_at(692 + 36), 4);    // one layer
  const auto l = lines_of(run.get("list.txt"));
  // Six calls but four notes: UBUDLISTVAL writes none, and UBDSV4 was given listing unit 0.
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0], " UBUDSV SAVING \"   RIVER LEAKAGE\" ON UNIT 50 AT TIME STEP    1, STRESS PERIOD    2");
  // The number fields differ in width between the routines, so this line is not the first one with
  // another name in it.
  EXPECT_EQ(l[1], " UBDSV1 SAVING \"   RIVER LEAKAGE\" ON UNIT  50 AT TIME STEP    1, STRESS PERIOD   2");
}

// Binary captions without a layer number or for a cross section: the real reader's start one
// column in, the integer reader's eleven.
TEST(KarstelArrays, BinaryCaptionsWithoutALayer) {
  struct Case {
    bool real;
    int layer;
    std::string caption;
  };
  // The names passed in already begin with 12 and 10 blanks. Adding 1 and 11 gives the 13 and 21
  // expected here.
  const std::vector<Case> cases = {
      {true, 0, "             INITIAL HEAD"},
      {true, -1, "             INITIAL HEAD FOR CROSS SECTION"},
      {false, 0, std::string(21, ' ') + "BOUNDARY ARRAY"},
      {false, -1, std::string(21, ' ') + "BOUNDARY ARRAY FOR CROSS SECTION"},
  };
  for (const auto& c : cases) {
    Listing run;
    const float fv[6] = {1, 2, 3, 4, 5, 6};
    const int iv[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(plat::open_unit(50, "a.bin", plat::output_options(plat::Form::Binary)), 0);
    if (c.real) {
      // The real file needs the header that the saver writes; the integer file in the other branch
      // must be without one.
      USAVE2DBIN(fv, "            HEAD", 1, 1, 1.0f, 1.0f, 3, 2, c.layer, 50);
    } else {
      plat::write_bytes(50, iv, sizeof iv);
    }
    plat::close_unit(50);
    // The multiplier 0 leaves the values unscaled, so the last one must come back as 6.
    run.put("in.txt", "OPEN/CLOSE a.bin 0 (BINARY) -1\n");
    open_input(12, "in.txt");
    float a[6] = {};
    int ia[6] = {};
    if (c.real) {
      UREAD2DREAL(a, "            INITIAL HEAD", 2, 3, c.layer, 12, LST);
      EXPECT_EQ(a[5], 6.0f);
    } else {
      UREAD2DINT(ia, "          BOUNDARY ARRAY", 2, 3, c.layer, 12, LST);
      EXPECT_EQ(ia[5], 6);
    }
    EXPECT_TRUE(has_lines(run.get("list.txt"), {" ", "", "", c.caption, " READING BINARY ON UNIT   99"}))
        << c.caption << "\n" << run.get("list.txt");
  }
}
