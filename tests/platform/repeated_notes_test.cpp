// Notes given again are written once with their count; a signal noted while the inputs are read
// ends the run at once; a word after a record's values is no value too many.
#include <gtest/gtest.h>

#include <csignal>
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

class RepeatedNotes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(plat::open_unit(plat::DIAGNOSTICS_UNIT, dir.file("diagnostics.out"), plat::output_options()), 0);
  }
  void TearDown() override { plat::close_all_units(); }
  TestFolder dir;
};

// A note given four times among others is written where it was first given, and its count at
// the end of the run.
TEST_F(RepeatedNotes, ANoteGivenAgainIsWrittenOnceWithItsCountAtTheEnd) {
  for (int day = 1; day <= 3; ++day) plat::warning("channel 2: outflow capped");
  plat::warning("recall entry 1: no record");
  plat::warning("channel 2: outflow capped");
  EXPECT_EQ(stop_status([] { plat::stop_normal(); }), 0);
  EXPECT_EQ(read_file(dir.file("diagnostics.out")),
            " channel 2: outflow capped\n recall entry 1: no record\n"
            " given 4 times in all, written once above: channel 2: outflow capped\n");
}

// A stop on an error writes the counts too; a diagnostics file opened afresh starts with no
// notes behind it.
TEST_F(RepeatedNotes, CountsAreWrittenByAStopAndForgottenWithTheirFile) {
  plat::warning("a");
  plat::warning("a");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(stop_status([] { plat::stop("bad input", 1); }), 1);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(read_file(dir.file("diagnostics.out")), " a\n given 2 times in all, written once above: a\n");
  plat::close_unit(plat::DIAGNOSTICS_UNIT);
  ASSERT_EQ(plat::open_unit(plat::DIAGNOSTICS_UNIT, dir.file("second.out"), plat::output_options()), 0);
  plat::warning("a");
  EXPECT_EQ(stop_status([] { plat::stop_normal(); }), 0);
  EXPECT_EQ(read_file(dir.file("second.out")), " a\n");
}

// Before the day loop a signal ends the run at the next record read, naming the record read
// last; once the day loop has set its own stop, reading goes on and the day's checks decide.
TEST_F(RepeatedNotes, SignalWhileTheInputsAreReadStopsAtTheNextRecord) {
  const std::string file = dir.file("input.txt");
  test_support::write_file(file, "first\nsecond\nthird\n");
  ASSERT_EQ(plat::open_unit(31, file, plat::input_options()), 0);
  plat::clear_interrupt();
  plat::catch_interrupts();
  plat::set_in_day_interrupt_stop(nullptr);
  std::string line;
  ASSERT_EQ(plat::read_line(31, line), 0);
  std::raise(SIGTERM);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(stop_status([&] { plat::read_line(31, line); }), 128 + SIGTERM);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            " The run was interrupted by SIGTERM while the inputs were read (at \"" + file +
                "\" line 1); nothing was simulated\n");

  plat::catch_interrupts();  // the handler is set for one signal at a time
  std::raise(SIGTERM);
  plat::set_in_day_interrupt_stop([](int) { plat::stop("inside the day", 5); });
  EXPECT_EQ(plat::read_line(31, line), 0);
  EXPECT_EQ(line, "second");
  plat::set_in_day_interrupt_stop(nullptr);
  // A reader that ends its statement in its destructor never stops there.
  {
    const plat::NoInterruptStop no_stop;
    EXPECT_EQ(plat::read_line(31, line), 0);
    EXPECT_EQ(line, "third");
  }
  plat::clear_interrupt();
  std::signal(SIGTERM, SIG_DFL);
}

// After the values a record asks for: a number is a value too many, a word is not.
TEST(NumberFollows, ANumberFollowsButAWordDoesNot) {
  struct Case {
    const char* text;
    bool number;
  };
  const Case cases[] = {
      {"2019 100 5.3 1", true},    {"2019 100 5.3,1", true},       {"2019 100 5.3 2*4", true},
      {"2019 100 5.3 1e3", true},  {"2019 100 5.3 gauge", false},  {"2019 100 5.3 'x'", false},
      {"2019 100 5.3 / 7", false}, {"2019 100 5.3", false},        {"2019 100 5.3   ", false},
  };
  for (const Case& c : cases) {
    plat::ListReader r{std::string_view(c.text)};
    int year = 0, day = 0;
    float v = 0.f;
    r >> year >> day >> v;
    EXPECT_EQ(r.number_follows(), c.number) << c.text;
  }
}

}  // namespace
