// Whole runs of the example project with one bad value in one input: each reader family either
// stops the run or reports the value in "diagnostics.out" and goes on, and the message names the
// file and the line of the value either way.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

TEST(ReadPolicy, BadValueStopsOrWarnsNamingFileAndLine) {
  struct Case {
    const char* family;
    const char* file;
    int line, token;
    const char* value;
    bool stops;
    const char* message;  // part of the message, with the file and line
  };
  const Case cases[] = {
      {"table", "fertilizer.frt", 5, 2, "x", true, "\"fertilizer.frt\", line 5: cannot read \"x\""},
      {"table", "management.sch", 4, 3, "ides", true, "\"management.sch\", line 4: cannot read \"ides\""},
      {"ratio sets", "dr_om.del", 3, 3, "half", true, "\"dr_om.del\", line 3: cannot read \"half\""},
      {"connection", "outlet.con", 3, 7, "high", true, "outlet.con line 3: unreadable object data"},
      {"connection", "rout_unit.ele", 3, 5, "one", true, "rout_unit.ele line 3: unreadable value"},
      {"connection", "recall.rec", 3, 3, "daily", true, "recall.rec line 3: unreadable value"},
      {"climate", "sta_measured.pcp", 5, 3, "dry", true, "\"sta_measured.pcp\", line 5: cannot read \"dry\""},
      {"climate", "pcp.cli", 3, 1, "sta_lost.pcp", true, "pcp.cli line 3: the series file \"sta_lost.pcp\" is missing"},
      {"control", "time.sim", 3, 2, "20x3", true, "\"time.sim\", line 3: cannot read \"20x3\""},
      {"control", "print.prt", 3, 6, "daily", true, "\"print.prt\", line 3: cannot read \"daily\""},
      {"control", "object.cnt", 3, 22, "none", true, "\"object.cnt\", line 3: cannot read \"none\""},
      {"control", "codes.bsn", 3, 16, "7", false, "codes.bsn line 3: unit_hyd_shape 7 selects no method"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + ": " + c.file);
    e2e::ProjectRun p("examples/basic");
    p.write_file(c.file, e2e::with_token(p.file(c.file), c.line, c.token, c.value));
    const int status = p.run();
    EXPECT_EQ(status != 0, c.stops) << p.console();
    EXPECT_EQ(p.has_file("success.fin"), !c.stops);
    const std::string report = c.stops ? p.console() : p.file("diagnostics.out");
    EXPECT_NE(report.find(c.message), std::string::npos) << report;
  }
}

}  // namespace
