// Whole runs of the example's channel network on the sub-daily channel switch of "codes.bsn":
// the channels bring the water of the HRUs to the outlet as on the default daily step, give or
// take their different losses (the sub-daily step evaporates from the water surface of the
// day's flow, the daily step from the whole channel).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

using test_support::lines_of;

namespace {

// The average-annual water (m3/s) that the outlet receives from the channels.
double outlet_inflow(const std::string& hydin) {
  double sum = 0.0;
  for (const std::string& l : lines_of(hydin)) {
    if (l.find(" outlet ") == std::string::npos || l.find(" chandeg ") == std::string::npos) continue;
    std::istringstream in(l);
    std::vector<std::string> w;
    std::string word;
    while (in >> word) w.push_back(word);
    if (w.size() > 10) sum += std::stod(w[10]);
  }
  return sum;
}

}  // namespace

TEST(ChannelSubdailyRun, ExampleNetworkReachesTheOutlet) {
  e2e::ProjectRun daily("examples/basic");
  ASSERT_EQ(daily.run(), 0) << daily.console();
  const double q_daily = outlet_inflow(daily.file("hydin_aa.txt"));

  e2e::ProjectRun sub("examples/basic");
  e2e::use_subdaily_channel_step(sub);
  ASSERT_EQ(sub.run(), 0) << sub.console();
  const double q_sub = outlet_inflow(sub.file("hydin_aa.txt"));
  ASSERT_GT(q_daily, 0.0);
  EXPECT_GT(q_sub, 0.5 * q_daily);
  EXPECT_LT(q_sub, 2.0 * q_daily);
  EXPECT_FALSE(sub.has_file("chan_55_output"));
}
