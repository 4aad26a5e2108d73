// The end of a run: the line with the date and time at which it ended.
#include <gtest/gtest.h>

#include "control/plov_main.h"
#include "platform/run_log.h"
#include "platform/sysutil.h"

namespace {

TEST(CompletionDateLine, TwoColumnFieldsWithLeadingBlanks) {
  struct Case {
    int year, month, day, hour, minute, second;
    const char* line;
  };
  const Case cases[] = {
      {2024, 3, 5, 9, 5, 3, "  Date of Sim   3/ 5/2024 Time   9: 5: 3"},
      {2023, 12, 31, 23, 59, 0, "  Date of Sim  12/31/2023 Time  23:59: 0"},
  };
  for (const auto& c : cases) {
    plat::DateTime now{};
    now.year = c.year;
    now.month = c.month;
    now.day = c.day;
    now.hour = c.hour;
    now.minute = c.minute;
    now.second = c.second;
    EXPECT_EQ(plat::date_of_sim_line(now), c.line);
  }
}

}  // namespace
