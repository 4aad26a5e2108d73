// Whole run of the example project: the flashiness index that "flow_duration_curve.out" gives its
// lower channel is the sum of the day-to-day changes of the channel's outflow, taken without
// their sign, over the sum of the outflow, both over every day of the run.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "control/module_reset.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

TEST(FlowDurationRun, FlashinessIsTheSumOfTheDayChangesWithoutSignOverTheFlowSum) {
  reset_all_modules();
  test_support::TestFolder dir("examples/basic", true);
  std::string console;
  ASSERT_EQ(test_support::run_plov_here(&console), 0) << console;
  dir.leave();
  // The channel's daily outflow (m3), from its object print "cha_lower_tot.txt": jday mon day yr
  // name type flo ...
  std::vector<double> q;
  for (const std::string& l : test_support::lines_of(dir.get("cha_lower_tot.txt"))) {
    std::istringstream s(l);
    int jday = 0, mon = 0, day = 0, yr = 0;
    std::string name, type;
    double flo = 0.0;
    if (s >> jday >> mon >> day >> yr >> name >> type >> flo) q.push_back(flo);
  }
  ASSERT_EQ(q.size(), 731u);
  // Flows 10, 14, 11 give the changes 10, 4 and 3: a change sum of 17 (the signed changes would
  // sum to the last flow, 11, whatever happened between).
  double sum = 0.0, changes = 0.0, prev = 0.0;
  for (double x : q) {
    sum += x;
    changes += std::fabs(x - prev);
    prev = x;
  }
  ASSERT_GT(sum, 0.0);
  const double expected = changes / sum;
  ASSERT_GT(expected, 10.0 * q.back() / sum);  // far from the signed sum's value
  // "flow_duration_curve.out": ob_typ props area_ha flash_idx mean max ...
  double flash = -1.0;
  for (const std::string& l : test_support::lines_of(dir.get("flow_duration_curve.out"))) {
    std::istringstream s(l);
    std::string type;
    int props = 0;
    double area = 0.0, f = 0.0;
    if (s >> type >> props >> area >> f && type == "chandeg" && props == 3) flash = f;
  }
  // The object print carries about eight significant digits of each day's flow, the index is
  // summed in single precision.
  EXPECT_NEAR(flash, expected, 5e-3 * expected);
  reset_all_modules();
}

}  // namespace
