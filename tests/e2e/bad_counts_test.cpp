// Whole runs of the example project with one line of one input replaced by a count, an id or a
// period that the file cannot hold: each run stops with a message naming the file and the line,
// writes no "success.fin", and is rejected before anything is sized by the value, so its peak
// memory stays small.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

// The text with line `line` (from 1) replaced by `text`, or removed when `text` is null.
std::string with_line(const std::string& file_text, int line, const char* text) {
  std::vector<std::string> lines = test_support::lines_of(file_text);
  const auto at = static_cast<std::size_t>(line - 1);
  if (text == nullptr) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
  } else {
    lines.at(at) = text;
  }
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Generous for a run of the example (a few MB; some hundreds under a sanitizer, whose shadow
// memory and freed-block quarantine count too) and far below the gigabytes that any of the
// values below would size.
long peak_limit_kb() { return (e2e::address_space_reserved() ? 1024 : 300) * 1024L; }

TEST(BadCounts, ValueBeyondWhatTheFileHoldsStopsNamingFileAndLine) {
  struct Case {
    const char* file;
    int line;
    const char* text;     // the replacement line; null removes the line
    const char* message;  // part of the console text
  };
  const Case cases[] = {
      {"object.cnt", 3, nullptr, "object.cnt line 2: the file ends before its counts"},
      {"object.cnt", 3, "basic_example 1250.0 1250.0 8 0 0 1", "object.cnt line 3: the file ends before its counts"},
      {"object.cnt", 3, "basic_example 1250.0 1250.0 1000000000 0 0 1 0 0 0 0 0 3 0 1 0 0 3 0 0 0 0",
       "object.cnt line 3: object total 1000000000 exceeds 1000000"},
      {"object.cnt", 3, "basic_example 1250.0 1250.0 8 0 0 2147483647 0 0 0 0 0 3 0 1 0 0 3 0 0 0 0",
       "object.cnt line 3: ru count 2147483647 exceeds 1000000"},
      {"object.cnt", 3, "basic_example 1250.0 1250.0 1000000 0 0 1 0 0 0 0 0 3 0 1 0 0 3 0 0 0 0",
       "object.cnt: the object total of 1000000 is more than the 8 objects its type counts number"},
      {"object.cnt", 3, "basic_example 1250.0 1250.0 1000000 0 0 1 0 0 0 0 0 999995 0 1 0 0 3 0 0 0 0",
       "recall.con: holds 3 object lines; object.cnt counts 999995 recall objects"},
      {"time.sim", 3, "1 2023 0 2024 100000000", "time.sim line 3: steps per day 100000000 above 1440"},
      {"time.sim", 3, "65536 2023 0 2024 1", "time.sim line 3: start day 65536 beyond the 365 days of 2023"},
      {"time.sim", 3, "1 -2147483648 0 2024 1", "time.sim line 3: start year -2147483648 outside 1..9999"},
      {"rout_unit.con", 3,
       "1 ru_north 301 800.0 45.14 -93.24 265.0 1 sta_generated 0 0 null 1000000000 out 1 tot 1.0",
       "rout_unit.con line 3: outflow link count SRC_TOT 1000000000 exceeds"},
      {"rout_unit.def", 3, "1 ru_north 1000000000 1", "rout_unit.def line 3: element count 1000000000 exceeds"},
      {"rout_unit.ele", 3, "1000000000 north_inlet out 2 1.0 full",
       "rout_unit.ele line 3: element number 1000000000 exceeds 1000000"},
      {"channel.cha", 3, "1000000000 cha_main null hyd_main null null",
       "channel.cha line 3: record id 1000000000 exceeds 1000000"},
      {"recall.rec", 3, "1000000000 ps_wwtp 1 ps_wwtp.dat", "recall.rec line 3: entry number 1000000000 exceeds"},
      {"ps_wwtp.dat", 2, "1000000000", "ps_wwtp.dat line 2: year count 1000000000 exceeds 1000"},
      {"sta_measured.pcp", 3, "1000000000 0 42.10 -93.55 287.0",
       "sta_measured.pcp line 3: year count 1000000000 exceeds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " line " + std::to_string(c.line) + ": " + (c.text ? c.text : "(removed)"));
    e2e::ProjectRun p("examples/basic");
    p.write_file(c.file, with_line(p.file(c.file), c.line, c.text));
    const int status = p.run();
    EXPECT_EQ(status, 1) << p.console();
    EXPECT_FALSE(p.has_file("success.fin"));
    EXPECT_NE(p.console().find(c.message), std::string::npos) << p.console();
    EXPECT_LT(p.peak_memory_kb(), peak_limit_kb());
  }
}

TEST(BadCounts, MemoryThatRunsOutIsReportedWithTheInputBeingRead) {
  if (e2e::address_space_reserved()) GTEST_SKIP() << "the sanitizer reserves the address space a cap would limit";
  // One-minute steps over a sub-daily series of 731 years: within every bound, but more than
  // the capped address space holds.
  e2e::ProjectRun p("examples/basic");
  p.write_file("time.sim", with_line(p.file("time.sim"), 3, "1 2023 0 2024 1440"));
  p.write_file("recall.rec", with_line(p.file("recall.rec"), 3, "1 ps_wwtp 0 ps_wwtp.dat"));
  p.write_file("ps_wwtp.dat", with_line(p.file("ps_wwtp.dat"), 2, "731"));
  p.limit_memory(std::size_t{1} << 30);
  EXPECT_EQ(p.run(), 1) << p.console();
  EXPECT_FALSE(p.has_file("success.fin"));
  EXPECT_NE(p.console().find("Not enough memory to hold what ps_wwtp.dat describes"), std::string::npos)
      << p.console();
  EXPECT_NE(p.file("simulation.out").find("ps_wwtp.dat"), std::string::npos);
}

}  // namespace
