#include "platform/units.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/format.h"
#include "platform/stop.h"
#include "support/test_folder.h"

namespace {

using test_support::read_file;
using test_support::stop_status;
using test_support::write_file;
using test_support::TestFolder;

class Units : public ::testing::Test {
 protected:
  void TearDown() override { plat::close_all_units(); }

  // Every record left on the unit, as read_line returns them.
  static std::vector<std::string> rest(int unit) {
    std::vector<std::string> out;
    std::string line;
    while (plat::read_line(unit, line) == 0) out.push_back(line);
    return out;
  }

  TestFolder dir;
};

TEST_F(Units, WritesRecordsAndReadsThemBackWithoutLineEnds) {
  std::string path = dir.file("out.txt");
  ASSERT_EQ(plat::open_unit(0, path, plat::output_options()), 0);  // unit 0 is an ordinary unit
  plat::write_line(0, " first");
  plat::record_buffer(0) += "second";
  plat::record_buffer(0) += " part";
  plat::end_record(0);
  plat::write_line(0, "");
  plat::close_unit(0);
  EXPECT_EQ(read_file(path), " first\nsecond part\n\n");

  ASSERT_EQ(plat::open_unit(0, path, plat::input_options()), 0);
  EXPECT_EQ(rest(0), (std::vector<std::string>{" first", "second part", ""}));
  EXPECT_EQ(plat::unit_line_number(0), 3);
}

TEST_F(Units, RecordEndsAndLastLineWithoutLineEnd) {
  struct Case {
    const char* content;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nlast", {"a", "last"}},
      {"a\nlast\r", {"a", "last"}},
      {"in\rside\n", {"in\rside"}},
      {"", {}},
      {"\n\n", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    write_file(dir.file("in.txt"), c.content);
    ASSERT_EQ(plat::open_unit(107, dir.file("in.txt"), plat::input_options()), 0);
    EXPECT_EQ(rest(107), c.records);
    std::string line = "kept";
    EXPECT_EQ(plat::read_line(107, line), -1);  // end of file again
    EXPECT_EQ(line, "kept");
    plat::close_unit(107);
  }
}

TEST_F(Units, BackspaceStepsBackOverSeveralRecordsToTheStart) {
  write_file(dir.file("in.txt"), "one\r\ntwo\n\nfour\nfive");
  ASSERT_EQ(plat::open_unit(107, dir.file("in.txt"), plat::input_options()), 0);
  std::string line;
  ASSERT_EQ(plat::read_line(107, line), 0);
  ASSERT_EQ(plat::read_line(107, line), 0);
  plat::backspace_unit(107);  // read, step back, read again
  ASSERT_EQ(plat::read_line(107, line), 0);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(rest(107), (std::vector<std::string>{"", "four", "five"}));
  EXPECT_EQ(plat::unit_line_number(107), 5);

  // After the end of the file, the first backspace steps back over the end of the file only.
  plat::backspace_unit(107);
  EXPECT_EQ(plat::read_line(107, line), -1);
  plat::backspace_unit(107);  // over the end of the file
  plat::backspace_unit(107);  // over "five"
  plat::backspace_unit(107);  // over "four"
  EXPECT_EQ(plat::unit_line_number(107), 3);
  EXPECT_EQ(rest(107), (std::vector<std::string>{"four", "five"}));

  for (int i = 0; i < 9; ++i) plat::backspace_unit(107);  // stops at the start of the file
  EXPECT_EQ(plat::unit_line_number(107), 0);
  EXPECT_EQ(rest(107), (std::vector<std::string>{"one", "two", "", "four", "five"}));
}

TEST_F(Units, LongRecordsAcrossReadBuffers) {
  // Records far longer than one read of the system, so backspace has to look behind the buffer.
  std::vector<std::string> recs = {std::string(200000, 'a'), std::string(70000, 'b'), "c",
                                   std::string(150000, 'd')};
  std::string content;
  for (const auto& r : recs) content += r + "\n";
  write_file(dir.file("big.txt"), content);
  ASSERT_EQ(plat::open_unit(107, dir.file("big.txt"), plat::input_options()), 0);
  EXPECT_EQ(rest(107), recs);
  plat::backspace_unit(107);
  for (int i = 0; i < 4; ++i) plat::backspace_unit(107);
  EXPECT_EQ(plat::unit_line_number(107), 0);
  EXPECT_EQ(rest(107), recs);
  plat::rewind_unit(107);
  std::string line;
  ASSERT_EQ(plat::read_line(107, line), 0);
  EXPECT_EQ(line, recs[0]);
}

TEST_F(Units, ALineLongerThanAnyInputStopsNamingTheFileAndLine) {
  // 1 MiB is the longest line: one of that length reads, one character more stops at once, with
  // a line end or without one (the last record, or an endless stream).
  const std::size_t most = std::size_t{1} << 20;
  const std::string longest(most, '7');
  struct Case {
    std::string text;
    bool stops;
  };
  const Case cases[] = {{"title\n" + longest + "\nlast\n", false},
                        {"title\n" + longest + "7\nlast\n", true},
                        {"title\n" + longest + "7", true},
                        {"title\n" + std::string(3 * most, '\0'), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    write_file(dir.file("wide.txt"), c.text);
    ASSERT_EQ(plat::open_unit(108, dir.file("wide.txt"), plat::input_options()), 0);
    std::string line;
    ASSERT_EQ(plat::read_line(108, line), 0);
    if (!c.stops) {
      ASSERT_EQ(plat::read_line(108, line), 0);
      EXPECT_EQ(line, longest);
      EXPECT_EQ(rest(108), std::vector<std::string>{"last"});
    } else {
      testing::internal::CaptureStdout();
      EXPECT_EQ(stop_status([&] { plat::read_line(108, line); }), 1);
      const std::string console = testing::internal::GetCapturedStdout();
      EXPECT_NE(console.find(dir.file("wide.txt") + " line 2: the line is longer than 1048576 characters"),
                std::string::npos)
          << console;
      // The statement that met it takes nothing more while the stop unwinds.
      EXPECT_EQ(plat::read_line(108, line), -1);
    }
    plat::close_unit(108);
  }
}

TEST_F(Units, RewindReadsFromTheFirstRecordAgain) {
  write_file(dir.file("in.txt"), "title\nheader\n1\n2\n");
  ASSERT_EQ(plat::open_unit(107, dir.file("in.txt"), plat::input_options()), 0);
  EXPECT_EQ(rest(107).size(), 4u);  // count the records, then read them again
  plat::rewind_unit(107);
  EXPECT_EQ(plat::unit_line_number(107), 0);
  EXPECT_EQ(rest(107), (std::vector<std::string>{"title", "header", "1", "2"}));
}

TEST_F(Units, MissingInputIsNeverCreated) {
  struct Case {
    plat::Status status;
    plat::Action action;
  };
  const Case cases[] = {
      {plat::Status::Old, plat::Action::Read},    {plat::Status::Old, plat::Action::ReadWrite},
      {plat::Status::Old, plat::Action::Write},   {plat::Status::Unknown, plat::Action::Read},
      {plat::Status::Replace, plat::Action::Read}, {plat::Status::New, plat::Action::Read},
  };
  std::string path = dir.file("missing.txt");
  for (const Case& c : cases) {
    plat::OpenOptions opt;
    opt.status = c.status;
    opt.action = c.action;
    EXPECT_GT(plat::open_unit(107, path, opt), 0);
    EXPECT_FALSE(plat::unit_is_open(107));
    EXPECT_FALSE(plat::file_exists(path));
  }
  EXPECT_GT(plat::open_unit(107, "", plat::output_options()), 0);
}

TEST_F(Units, OpenStatusRules) {
  std::string path = dir.file("data.txt");
  write_file(path, "old content\n");
  plat::OpenOptions opt;

  opt.status = plat::Status::New;
  EXPECT_GT(plat::open_unit(20, path, opt), 0);  // must not exist yet
  EXPECT_EQ(read_file(path), "old content\n");
  EXPECT_EQ(plat::open_unit(20, dir.file("new.txt"), opt), 0);
  EXPECT_TRUE(plat::file_exists(dir.file("new.txt")));
  plat::close_unit(20);

  // Unknown on an existing file keeps it until the first write, which starts it afresh.
  opt.status = plat::Status::Unknown;
  ASSERT_EQ(plat::open_unit(20, path, opt), 0);
  plat::close_unit(20);
  EXPECT_EQ(read_file(path), "old content\n");
  ASSERT_EQ(plat::open_unit(20, path, opt), 0);
  plat::write_line(20, "x");
  plat::close_unit(20);
  EXPECT_EQ(read_file(path), "x\n");

  // Replace empties the file on opening; append writes after what is there.
  ASSERT_EQ(plat::open_unit(20, path, plat::output_options()), 0);
  plat::close_unit(20);
  EXPECT_EQ(read_file(path), "");
  write_file(path, "line 1\n");
  opt.append = true;
  ASSERT_EQ(plat::open_unit(20, path, opt), 0);
  plat::write_line(20, "line 2");
  plat::close_unit(20);
  EXPECT_EQ(read_file(path), "line 1\nline 2\n");

  // A folder holds the name, but is no file to read or write.
  EXPECT_TRUE(plat::file_exists(dir.path().string()));
  EXPECT_THROW(plat::open_unit(20, dir.path().string(), plat::input_options()), plat::StopRun);
  EXPECT_GT(plat::open_unit(20, dir.path().string(), plat::output_options()), 0);
}

TEST_F(Units, PathIsUsedExactlyAsGiven) {
  std::string path = dir.file("a b;$(echo x)*.txt");
  ASSERT_EQ(plat::open_unit(30, path, plat::output_options()), 0);
  plat::write_line(30, "ok");
  plat::close_unit(30);
  EXPECT_EQ(read_file(path), "ok\n");
  EXPECT_TRUE(plat::file_exists(path));
}

TEST_F(Units, WriteAfterReadingMakesTheRecordTheLast) {
  std::string path = dir.file("rw.txt");
  write_file(path, "1\n2\n3\n");
  ASSERT_EQ(plat::open_unit(31, path), 0);  // read and write
  std::string line;
  ASSERT_EQ(plat::read_line(31, line), 0);
  plat::write_line(31, "two");
  plat::rewind_unit(31);
  EXPECT_EQ(rest(31), (std::vector<std::string>{"1", "two"}));
  plat::backspace_unit(31);  // end of file
  plat::backspace_unit(31);
  plat::write_line(31, "2nd");
  plat::close_unit(31);
  EXPECT_EQ(read_file(path), "1\n2nd\n");
}

TEST_F(Units, CloseCanDeleteAndReopeningClosesFirst) {
  std::string a = dir.file("a.txt"), b = dir.file("b.txt");
  ASSERT_EQ(plat::open_unit(40, a, plat::output_options()), 0);
  plat::write_line(40, "kept");
#ifdef PLOV_BOUNDS_CHECK
  // Test builds stop at a unit asked to take a second file while the first is still open,
  // naming both; what was written stays.
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(stop_status([&] { plat::open_unit(40, b, plat::output_options()); }), 1);
  const std::string said = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("unit 40 asked to open \"" + b + "\" while \"" + a + "\" is still open on it"),
            std::string::npos)
      << said;
  EXPECT_EQ(plat::unit_file_name(40), a);
  plat::close_unit(40);
  ASSERT_EQ(plat::open_unit(40, b, plat::output_options()), 0);
#else
  ASSERT_EQ(plat::open_unit(40, b, plat::output_options()), 0);  // a is flushed and closed
#endif
  EXPECT_EQ(read_file(a), "kept\n");
  EXPECT_EQ(plat::unit_file_name(40), b);
  plat::close_unit(40, true);
  EXPECT_FALSE(plat::file_exists(b));
  EXPECT_EQ(plat::unit_file_name(40), "");
  plat::close_unit(40);  // closing a closed unit does nothing

  ASSERT_EQ(plat::open_unit(41, "", plat::OpenOptions{plat::Status::Scratch}), 0);
  plat::write_line(41, "scratch");
  plat::rewind_unit(41);
  EXPECT_EQ(rest(41), std::vector<std::string>{"scratch"});
}

TEST_F(Units, OneFileIsNotWrittenThroughTwoUnits) {
  std::string path = dir.file("shared.txt");
  write_file(path, "x\n");
  ASSERT_EQ(plat::open_unit(50, path, plat::input_options()), 0);
  EXPECT_EQ(plat::open_unit(51, path, plat::input_options()), 0);  // two readers are fine
  EXPECT_GT(plat::open_unit(52, path, plat::output_options()), 0);
  EXPECT_EQ(read_file(path), "x\n");
  plat::close_unit(50);
  plat::close_unit(51);
  ASSERT_EQ(plat::open_unit(52, path, plat::output_options()), 0);
  EXPECT_GT(plat::open_unit(53, path, plat::input_options()), 0);
}

TEST_F(Units, MisusedUnitsStopOrReportWithoutCrashing) {
  std::string line;
  EXPECT_GT(plat::read_line(77, line), 0);
  EXPECT_THROW(plat::write_line(77, "x"), plat::StopRun);
  EXPECT_THROW(plat::record_buffer(77), plat::StopRun);
  EXPECT_THROW(plat::write_bytes(77, "x", 1), plat::StopRun);
  char c;
  EXPECT_GT(plat::read_bytes(77, &c, 1), 0);

  write_file(dir.file("in.txt"), "x\n");
  ASSERT_EQ(plat::open_unit(78, dir.file("in.txt"), plat::input_options()), 0);
  EXPECT_THROW(plat::write_line(78, "x"), plat::StopRun);
  ASSERT_EQ(plat::open_unit(79, dir.file("out.txt"), plat::output_options()), 0);
  EXPECT_GT(plat::read_line(79, line), 0);
  ASSERT_EQ(plat::open_unit(80, dir.file("out.bin"), plat::output_options(plat::Form::Binary)), 0);
  EXPECT_THROW(plat::write_line(80, "x"), plat::StopRun);  // text on a binary unit
  EXPECT_THROW(plat::write_bytes(79, "x", 1), plat::StopRun);
  EXPECT_GT(plat::read_line(plat::CONSOLE, line), 0);
}

TEST_F(Units, BinaryRoundTripHasTheExactByteLayout) {
  std::string path = dir.file("budget.bin");
  ASSERT_EQ(plat::open_unit(28944, path, plat::output_options(plat::Form::Binary)), 0);
  std::int32_t kstp = 1, kper = -2;
  float pertim = 1.5f;
  char text[16];
  std::memset(text, ' ', sizeof text);
  std::memcpy(text, "CONSTANT HEAD", 13);
  plat::write_bytes(28944, &kstp, 4);
  plat::write_bytes(28944, &kper, 4);
  plat::write_bytes(28944, text, 16);
  plat::write_bytes(28944, &pertim, 4);
  plat::close_unit(28944);

  std::string bytes = read_file(path);
  const unsigned char expect[] = {1, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff};
  ASSERT_EQ(bytes.size(), 28u);  // no record markers
  EXPECT_EQ(std::memcmp(bytes.data(), expect, 8), 0);
  EXPECT_EQ(bytes.substr(8, 16), "CONSTANT HEAD   ");
  EXPECT_EQ(bytes.substr(24), std::string("\x00\x00\xc0\x3f", 4));  // 1.5f, little-endian

  ASSERT_EQ(plat::open_unit(28944, path, plat::input_options(plat::Form::Binary)), 0);
  std::int32_t i1 = 0, i2 = 0;
  float r = 0;
  char t[16];
  EXPECT_EQ(plat::read_bytes(28944, &i1, 4), 0);
  EXPECT_EQ(plat::read_bytes(28944, &i2, 4), 0);
  EXPECT_EQ(plat::read_bytes(28944, t, 16), 0);
  EXPECT_EQ(plat::read_bytes(28944, &r, 4), 0);
  EXPECT_EQ(i1, 1);
  EXPECT_EQ(i2, -2);
  EXPECT_EQ(std::string(t, 16), "CONSTANT HEAD   ");
  EXPECT_EQ(r, 1.5f);
  EXPECT_EQ(plat::read_bytes(28944, &r, 4), -1);
  plat::rewind_unit(28944);
  EXPECT_EQ(plat::read_bytes(28944, &i1, 4), 0);
  EXPECT_EQ(plat::read_bytes(28944, t, 100), -1);  // too little left
}

// Only a binary file open for writing takes binary output records.
TEST_F(Units, BinaryOutputUnitsAreKnownByTheirForm) {
  const std::string bin = dir.file("cbc.bin"), txt = dir.file("list.txt");
  ASSERT_EQ(plat::open_unit(51, bin, plat::output_options(plat::Form::Binary)), 0);
  ASSERT_EQ(plat::open_unit(52, txt, plat::output_options()), 0);
  EXPECT_TRUE(plat::unit_is_binary_output(51));
  EXPECT_FALSE(plat::unit_is_binary_output(52));
  EXPECT_FALSE(plat::unit_is_binary_output(53));  // nothing open
  EXPECT_FALSE(plat::unit_is_binary_output(plat::CONSOLE));
  plat::close_unit(51);
  ASSERT_EQ(plat::open_unit(51, bin, plat::input_options(plat::Form::Binary)), 0);
  EXPECT_FALSE(plat::unit_is_binary_output(51));  // read only
}

TEST_F(Units, ManyUnitsOpenAtOnce) {
  // Small unit numbers, large ones and ones beyond the directly indexed range.
  std::vector<int> units;
  for (int u = 1000; u < 4000; ++u) units.push_back(u);
  for (int u : {0, 30400, 65535, 65536, 1000000, -7}) units.push_back(u);
  for (int u : units) {
    ASSERT_EQ(plat::open_unit(u, dir.file("f" + std::to_string(u)), plat::output_options()), 0) << u;
  }
  for (int pass = 0; pass < 3; ++pass) {
    for (int u : units) plat::write_line(u, std::to_string(u) + " " + std::to_string(pass));
  }
  plat::flush_all_units();
  EXPECT_EQ(read_file(dir.file("f30400")), "30400 0\n30400 1\n30400 2\n");
  plat::close_all_units();
  EXPECT_FALSE(plat::unit_is_open(1000000));
  for (int u : units) {
    ASSERT_EQ(read_file(dir.file("f" + std::to_string(u))),
              std::to_string(u) + " 0\n" + std::to_string(u) + " 1\n" + std::to_string(u) + " 2\n");
  }
}

TEST_F(Units, ConsoleWritesGoToStandardOutputInOrder) {
  ::testing::internal::CaptureStdout();
  plat::write_line(plat::CONSOLE, " Program reading . . . executing");
  std::printf("between\n");
  plat::record_buffer(plat::CONSOLE) += " done";
  plat::end_record(plat::CONSOLE);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " Program reading . . . executing\nbetween\n done\n");
  EXPECT_TRUE(plat::unit_is_open(plat::CONSOLE));
}

// The first file record that received a real written as NaN or an infinity is named, whichever
// writer laid it out; the console and finite values are not, and a reset forgets it.
TEST_F(Units, TheFirstRecordHoldingANonFiniteRealIsNamed) {
  plat::reset_units();
  const std::string path = dir.file("table.txt");
  ASSERT_EQ(plat::open_unit(60, path, plat::output_options()), 0);
  { plat::FmtWriter(60, "(2E14.6)") << 1.0f << 2.5; }
  EXPECT_EQ(plat::first_nonfinite_record(), "");
  ::testing::internal::CaptureStdout();
  { plat::FmtWriter(plat::CONSOLE, "(F10.3)") << std::numeric_limits<float>::quiet_NaN(); }
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(plat::first_nonfinite_record(), "");
  { plat::FmtWriter(60, "(F10.3,G14.6)") << 1.0f << std::numeric_limits<double>::infinity(); }
  { plat::FmtWriter(60, "(F10.3)") << std::numeric_limits<float>::quiet_NaN(); }
  EXPECT_EQ(plat::first_nonfinite_record(), "\"" + path + "\" line 2");
  plat::reset_units();
  EXPECT_EQ(plat::first_nonfinite_record(), "");
}

}  // namespace

namespace {

// A write that the system refuses (a full device: "/dev/full" takes no byte) is remembered with
// its file and the system's reason; the day-end check then stops the run naming both, and stops
// nothing while every write has gone through.
TEST_F(Units, FailedWriteStopsTheRunNamingTheFileAndTheReason) {
  plat::reset_units();
  EXPECT_EQ(plat::first_write_failure(), "");
  EXPECT_EQ(stop_status([] { plat::stop_if_write_failed("At the end of day 1 of 2000 (1/1/2000)"); }), -1);
  if (plat::open_unit(41, "/dev/full", plat::output_options()) != 0) GTEST_SKIP() << "no /dev/full";
  testing::internal::CaptureStderr();
  plat::write_line(41, " a record");
  plat::flush_unit(41);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(plat::any_write_failed());
  const std::string reason = std::strerror(ENOSPC);
  EXPECT_EQ(plat::first_write_failure(), "\"/dev/full\" (" + reason + ")");
  testing::internal::CaptureStdout();
  EXPECT_EQ(stop_status([] { plat::stop_if_write_failed("At the end of day 1 of 2000 (1/1/2000)"); }), 1);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("At the end of day 1 of 2000 (1/1/2000): the output file \"/dev/full\" (" + reason +
                      ") could no longer be written; the run stops"),
            std::string::npos)
      << said;
  plat::reset_units();
  EXPECT_FALSE(plat::any_write_failed());
  EXPECT_EQ(plat::first_write_failure(), "");
}

}  // namespace
