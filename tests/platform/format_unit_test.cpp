// Formatted writes and reads through units: records in files, statements that share a unit with
// other writers, end of file and messages naming the file and line.
#include <gtest/gtest.h>

#include <string>

#include "platform/format.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

using test_support::read_file;
using test_support::write_file;
using test_support::TestFolder;

constexpr int kOut = 7501;
constexpr int kIn = 7502;

struct UnitGuard {
  ~UnitGuard() {
    plat::close_unit(kOut);
    plat::close_unit(kIn);
  }
};

TEST(FormatUnit, WritesRecordsToAFile) {
  TestFolder dir;
  UnitGuard guard;
  const std::string path = dir.file("out.txt");
  ASSERT_EQ(plat::open_unit(kOut, path, plat::output_options()), 0);
  plat::write_line(kOut, "title");
  plat::wfmt(kOut, "(1X,A,/,(2I4))", "head", 1, 2, 3);
  {
    plat::FmtWriter w(kOut, plat::format("(4i6,2i8,2x,a,3f12.3)"));
    w << 1 << 2 << 3 << 2001 << 12 << 120 << plat::Chr<8>("hru1");
    const float v[3] = {0.5f, -2.25f, 12345.678f};
    w.items(v, 3);
  }
  plat::wfmt(kOut, "(//)");
  plat::close_unit(kOut);
  EXPECT_EQ(read_file(path),
            "title\n"
            " head\n"
            "   1   2\n"
            "   3\n"
            "     1     2     3  2001      12     120  hru1           0.500      -2.250   12345.678\n"
            "\n\n\n");
}

// A statement ends the record that other writers began in the unit's record buffer, and the
// records of a watched unit are kept as messages, trimmed, whichever way the record is ended.
TEST(FormatUnit, StatementsEndRecordsBegunElsewhereAndFeedWatchedMessages) {
  TestFolder dir;
  UnitGuard guard;
  const std::string path = dir.file("out.txt");
  ASSERT_EQ(plat::open_unit(kOut, path, plat::output_options()), 0);
  plat::record_buffer(kOut).append("lead:");
  plat::wfmt(kOut, "(I3,F6.2)", 4, 1.5f);
  plat::wfmt(kOut, "(A)", "plain");
  plat::watch_messages(kOut);
  const float v[2] = {2.5f, -0.125f};
  {
    plat::FmtWriter w(kOut, plat::format("(1x,a,2f7.3)"));
    w << "kept";
    w.items(v, 2);
  }
  plat::watch_messages(0);
  const auto kept = plat::messages_since_last_read();
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.back(), "kept  2.500 -0.125");
  plat::wfmt(kOut, "(I2)", 9);
  plat::close_unit(kOut);
  EXPECT_EQ(read_file(path), "lead:  4  1.50\nplain\n kept  2.500 -0.125\n 9\n");
}

TEST(FormatUnit, AStoppedStatementLeavesNoStrayCharacters) {
  TestFolder dir;
  UnitGuard guard;
  const std::string path = dir.file("out.txt");
  ASSERT_EQ(plat::open_unit(kOut, path, plat::output_options()), 0);
  plat::wfmt(kOut, "(I3)", 7);
  EXPECT_THROW(plat::wfmt(kOut, "(I3,F6.1)", 1, 2), plat::StopRun);  // F cannot write an integer
  plat::close_unit(kOut);
  const std::string text = read_file(path);
  EXPECT_EQ(text.rfind("  7\n", 0), 0u);
  EXPECT_EQ(text.find('\0'), std::string::npos);
}

TEST(FormatUnit, WritingToAUnitNotOpenStops) {
  plat::close_unit(kOut);
  EXPECT_THROW(plat::wfmt(kOut, "(I3)", 1), plat::StopRun);
}

TEST(FormatUnit, ReadsRecordsFromAFile) {
  TestFolder dir;
  UnitGuard guard;
  const std::string path = dir.file("in.txt");
  write_file(path,
            "         5      2.5 name  \n"
            "skipped line\n"
            "   1   2   3   4\n"
            "   5   6\n"
            "  7.5\n");
  ASSERT_EQ(plat::open_unit(kIn, path, plat::input_options()), 0);

  int n = 0;
  double x = 0;
  std::string name;
  plat::FmtReader r1(kIn, "(I10,F9.0,A)");
  r1 >> n >> x >> name;
  EXPECT_EQ(r1.end(), 0);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(x, 2.5);
  EXPECT_EQ(name, " name");

  // a read with no items passes over one record
  plat::FmtReader skip(kIn, "(A)");
  EXPECT_EQ(skip.end(), 0);

  int v[6] = {};
  plat::FmtReader r2(kIn, "(4I4)");
  r2.items(v, 6);  // reversion continues on the next record
  EXPECT_EQ(r2.end(), 0);
  EXPECT_EQ(v[3], 4);
  EXPECT_EQ(v[5], 6);

  float f = 0, g = -1;
  plat::FmtReader r3(kIn, "(F5.0,/,F5.0)");
  r3 >> f >> g;
  EXPECT_EQ(r3.end(), -1);  // the second record is past the end of the file
  EXPECT_EQ(f, 7.5f);
  EXPECT_EQ(g, -1.0f);
  EXPECT_NE(r3.message().find("in.txt"), std::string::npos) << r3.message();
}

TEST(FormatUnit, ConversionErrorsNameTheFileAndLine) {
  TestFolder dir;
  UnitGuard guard;
  const std::string path = dir.file("bad.txt");
  write_file(path, "        10\n       1x5\n");
  ASSERT_EQ(plat::open_unit(kIn, path, plat::input_options()), 0);
  int a = 0, b = -1;
  {
    plat::FmtReader r(kIn, "(I10)");
    r >> a;
    EXPECT_EQ(r.end(), 0);
  }
  plat::FmtReader r(kIn, "(I10)");
  r >> b;
  EXPECT_GT(r.end(), 0);
  EXPECT_EQ(b, -1);
  const std::string msg = r.message();
  EXPECT_NE(msg.find("bad.txt"), std::string::npos) << msg;
  EXPECT_NE(msg.find("line 2"), std::string::npos) << msg;
  EXPECT_NE(msg.find("columns 1-10"), std::string::npos) << msg;
  EXPECT_NE(msg.find("(I10)"), std::string::npos) << msg;
}

}  // namespace
