// Whole runs whose soil water routing meets more water in a day than its passes of 1000 mm can
// lower in single precision: the day ends, and so does the run, within a bound of processor time.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "e2e/run_support.h"

namespace {

// The basic example's corn HRUs irrigated once, on 1 June 2023, with `amount` mm from the
// "sprinkler" operation (efficiency 1, no runoff), in place of their atrazine application.
void irrigate_corn_once(const e2e::ProjectRun& p, const std::string& amount) {
  p.replace("management.sch", "pest      5   20    0.00  atrazine  broadcast    2.0",
            "irrm      6    1    0.00  sprinkler  null    0.0");
  p.replace("irr.ops", "sprinkler  25.0", "sprinkler  " + amount);
}

}  // namespace

// Above about 1.7e10 mm a pass of 1000 mm no longer lowers the water left to route, so without
// the bound on the passes the day would never end. Each amount is all infiltrated (the sprinkler
// loses nothing to runoff); the run then completes with every value finite, which the day-end
// check would otherwise stop on.
TEST(SoilWaterRun, WaterBeyondWhatPassesCanLowerEndsTheRunWithinAProcessorTimeBound) {
  for (const char* amount : {"2e10", "1e15"}) {
    SCOPED_TRACE(amount);
    e2e::ProjectRun p("examples/basic");
    irrigate_corn_once(p, amount);
    p.limit_cpu_seconds(60);
    const int status = p.run();
    EXPECT_NE(status, 128 + SIGXCPU) << "the run did not end within 60 s of processor time";
    EXPECT_EQ(status, 0) << p.console();
    EXPECT_TRUE(p.has_file("success.fin"));
  }
}
