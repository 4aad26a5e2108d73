// Values that are no numbers, a byte-order mark in front of a file, a stop without its own text,
// and the interrupt flag: what the file layer and the list reader do with them.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/sysutil.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

using test_support::read_file;
using test_support::stop_status;
using test_support::TestFolder;
using test_support::write_file;

class InputSafety : public ::testing::Test {
 protected:
  void TearDown() override { plat::reset_units(); }
  TestFolder dir;
};

// Every spelling the C++ conversion would take as not-a-number or an infinity is refused in an
// internal read: the item keeps its value, iostat is 5011 and the message names the field.
TEST_F(InputSafety, NonFiniteRealsAreNoValuesInAnInternalRead) {
  const char* texts[] = {"nan", "NaN", "-nan", "inf", "+Inf", "-infinity", "INFINITY", "nan(0x1)"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    const std::string text = std::string("2.5 ") + t + " 7";
    float a = 0.f, b = -1.f;
    double c = -1.0;
    {
      plat::ListReader r{std::string_view(text)};
      r >> a >> b;
      EXPECT_EQ(r.iostat(), plat::IOSTAT_NOT_FINITE);
      EXPECT_NE(r.message().find("\"" + std::string(t) + "\" is not a finite number (field 2)"), std::string::npos)
          << r.message();
    }
    {
      plat::ListReader r{std::string_view(text)};
      double skip = 0.0;
      r >> skip >> c;
      EXPECT_EQ(r.iostat(), plat::IOSTAT_NOT_FINITE);
    }
    EXPECT_EQ(a, 2.5f);
    EXPECT_EQ(b, -1.f);
    EXPECT_EQ(c, -1.0);
  }
  // Words that only begin like one are ordinary bad values; a number beyond the largest real
  // is a bad value as before.
  for (const char* t : {"infiltration", "1e999"}) {
    const std::string text = std::string("1 ") + t;
    plat::ListReader r{std::string_view(text)};
    float a = 0.f, b = 0.f;
    r >> a >> b;
    EXPECT_EQ(r.iostat() == plat::IOSTAT_NOT_FINITE, std::string(t) == "infiltration") << t;
    EXPECT_GT(r.iostat(), 0) << t;
  }
}

// From a file, a nan stops the run at once with the file, the line and the field, on the
// console and in "simulation.out".
TEST_F(InputSafety, NonFiniteRealInAFileStopsNamingFileLineAndField) {
  ASSERT_EQ(plat::open_unit(plat::LOG_UNIT, dir.file("simulation.out"), plat::output_options()), 0);
  write_file(dir.file("table.txt"), "title\n1 2.0 3.0\n2 4.0 inf\n");
  ASSERT_EQ(plat::open_unit(107, dir.file("table.txt"), plat::input_options()), 0);
  std::string title;
  plat::read_line(107, title);
  ::testing::internal::CaptureStdout();
  const int status = stop_status([] {
    for (int k = 0; k < 2; ++k) {
      plat::ListReader r(107);
      int id = 0;
      float x = 0.f, y = 0.f;
      r >> id >> x >> y;
    }
  });
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  const std::string expected = "table.txt\", line 3: \"inf\" is not a finite number (field 3)";
  EXPECT_NE(out.find(expected), std::string::npos) << out;
  EXPECT_NE(read_file(dir.file("simulation.out")).find(expected), std::string::npos);
}

// A value that does not convert names its field: the third item of the statement.
TEST_F(InputSafety, BadValueMessageNamesTheField) {
  plat::ListReader r{std::string_view("soil_a 3 B x7 0.5")};
  std::string name, group;
  int n = 0;
  float depth = 0.f;
  r >> name >> n >> group >> depth;
  EXPECT_EQ(r.iostat(), 5010);
  EXPECT_NE(r.message().find("cannot read \"x7\" as a real number (field 4)"), std::string::npos) << r.message();
}

// The mark an editor writes in front of a file's first line (EF BB BF) is dropped from that
// line, again after a rewind; the same bytes later in the file are data.
TEST_F(InputSafety, ByteOrderMarkInFrontOfTheFirstLineIsDropped) {
  write_file(dir.file("a.txt"), "\xEF\xBB\xBFLIST 7 a.lst\n\xEF\xBB\xBFsecond\n");
  ASSERT_EQ(plat::open_unit(20, dir.file("a.txt"), plat::input_options()), 0);
  std::string l1, l2;
  ASSERT_EQ(plat::read_line(20, l1), 0);
  ASSERT_EQ(plat::read_line(20, l2), 0);
  EXPECT_EQ(l1, "LIST 7 a.lst");
  EXPECT_EQ(l2, "\xEF\xBB\xBFsecond");
  plat::rewind_unit(20);
  std::string word;
  int unit = 0;
  {
    plat::ListReader r(20);
    r >> word >> unit;
  }
  EXPECT_EQ(word, "LIST");
  EXPECT_EQ(unit, 7);
  // A file of the mark alone holds one empty line.
  write_file(dir.file("b.txt"), "\xEF\xBB\xBF");
  ASSERT_EQ(plat::open_unit(21, dir.file("b.txt"), plat::input_options()), 0);
  std::string only;
  EXPECT_EQ(plat::read_line(21, only), 0);
  EXPECT_EQ(only, "");
  EXPECT_EQ(plat::read_line(21, only), -1);
}

// A stop without its own text (its lines went to the console first) still leaves those lines
// in "simulation.out"; the place of the record read last is known by file and line.
TEST_F(InputSafety, BlankStopRepeatsTheConsoleLinesInTheRunLog) {
  ASSERT_EQ(plat::open_unit(plat::LOG_UNIT, dir.file("simulation.out"), plat::output_options()), 0);
  write_file(dir.file("in.txt"), "one\ntwo\n");
  ASSERT_EQ(plat::open_unit(30, dir.file("in.txt"), plat::input_options()), 0);
  std::string l;
  plat::read_line(30, l);
  plat::write_line(plat::CONSOLE, " before the second read");
  plat::read_line(30, l);
  ::testing::internal::CaptureStdout();
  plat::write_line(plat::CONSOLE, " ERROR - the record cannot be used");
  EXPECT_EQ(stop_status([] { plat::stop(""); }), 1);
  ::testing::internal::GetCapturedStdout();
  const std::string log = read_file(dir.file("simulation.out"));
  EXPECT_EQ(log, " ERROR - the record cannot be used\n");
  EXPECT_EQ(plat::last_record_read_place(), "\"" + dir.file("in.txt") + "\" line 2");
}

// A read that meets the end of a file is the place a stop after it names: an empty file, or one
// read to its end, and not the file read before it.
TEST_F(InputSafety, PlaceOfTheLastReadNamesTheFileWhoseEndItMet) {
  write_file(dir.file("first.txt"), "one\ntwo\n");
  write_file(dir.file("empty.txt"), "");
  ASSERT_EQ(plat::open_unit(31, dir.file("first.txt"), plat::input_options()), 0);
  ASSERT_EQ(plat::open_unit(32, dir.file("empty.txt"), plat::input_options()), 0);
  std::string l;
  plat::read_line(31, l);
  EXPECT_EQ(plat::read_line(32, l), -1);
  EXPECT_EQ(plat::last_record_read_place(), "\"" + dir.file("empty.txt") + "\", which is empty");
  plat::read_line(31, l);
  EXPECT_EQ(plat::last_record_read_place(), "\"" + dir.file("first.txt") + "\" line 2");
  EXPECT_EQ(plat::read_line(31, l), -1);
  EXPECT_EQ(plat::last_record_read_place(), "\"" + dir.file("first.txt") + "\", at its end after line 2");
  plat::close_unit(31);
  plat::close_unit(32);
}

// The handler only notes the signal; the run looks at the note at the day's end.
TEST(Interrupts, SignalIsNotedUntilCleared) {
  plat::clear_interrupt();
  plat::catch_interrupts();
  EXPECT_EQ(plat::interrupt_signal(), 0);
  std::raise(SIGTERM);
  EXPECT_EQ(plat::interrupt_signal(), SIGTERM);
  EXPECT_EQ(plat::signal_name(SIGTERM), "SIGTERM");
  EXPECT_EQ(plat::signal_name(SIGINT), "SIGINT");
  plat::clear_interrupt();
  EXPECT_EQ(plat::interrupt_signal(), 0);
  std::signal(SIGTERM, SIG_DFL);
}

// Inside a day the note is acted on only once the grace after the signal is over: then the stop
// set for it is called with the signal, or a plain stop with the signal's status.
TEST(Interrupts, InsideADayTheSignalIsActedOnAfterTheGrace) {
  static int stopped_with = 0;
  plat::clear_interrupt();
  plat::catch_interrupts();
  plat::poll_interrupt_in_day();  // no signal: nothing happens
  std::raise(SIGTERM);
  plat::set_interrupt_grace_seconds(3600.0);
  plat::poll_interrupt_in_day();  // within the grace: the day goes on
  plat::set_interrupt_grace_seconds(0.0);
  plat::set_in_day_interrupt_stop([](int sig) {
    stopped_with = sig;
    plat::stop("stopped inside the day", 7);
  });
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([] { plat::poll_interrupt_in_day(); }), 7);
  EXPECT_EQ(stopped_with, SIGTERM);
  plat::set_in_day_interrupt_stop(nullptr);
  EXPECT_EQ(test_support::stop_status([] { plat::poll_interrupt_in_day(); }), 128 + SIGTERM);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("The run was interrupted by SIGTERM inside a day"), std::string::npos) << out;
  plat::set_interrupt_grace_seconds(2.0);
  plat::clear_interrupt();
  std::signal(SIGTERM, SIG_DFL);
}

}  // namespace

namespace {

// A write to a unit whose file could not be opened names the file and the reason, not only
// the unit.
TEST_F(InputSafety, WriteAfterAFailedOpenNamesTheFile) {
  std::filesystem::create_directory(dir.file("table_yr.txt"));
  EXPECT_NE(plat::open_unit(2001, dir.file("table_yr.txt"), plat::output_options()), 0);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(stop_status([] { plat::write_line(2001, " year 1"); }), 1);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Cannot write to unit 2001: \"" + dir.file("table_yr.txt") + "\" could not be opened (Is a directory)"),
            std::string::npos)
      << out;
  // A unit never opened keeps the plain message.
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(stop_status([] { plat::write_line(2002, " year 1"); }), 1);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("Cannot write to unit 2002: no file is open on it"),
            std::string::npos);
}

}  // namespace
