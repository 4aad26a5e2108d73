// The warnings of a clean run of every example: "diagnostics.out" holds its heading and only the
// warnings listed here, each about something the example's inputs cannot avoid or that the run
// reports as a limit of the model. A name "null" in the inputs says an input is absent, so no
// warning ever names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

using test_support::lines_of;

struct ExampleWarnings {
  const char* example;
  std::vector<std::string> allowed;  // the only warning lines the run may write
};

std::vector<std::string> diag_warnings(const std::string& text) {
  auto l = lines_of(text);
  if (!l.empty() && l.front() == " DIAGNOSTICS.OUT FILE") l.erase(l.begin());
  l.erase(std::remove_if(l.begin(), l.end(), [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }),
          l.end());
  return l;
}

class ExampleDiagnostics : public ::testing::TestWithParam<ExampleWarnings> {};

TEST_P(ExampleDiagnostics, HoldsNoWarningItsInputsCauseOnPurpose) {
  const ExampleWarnings& c = GetParam();
  e2e::ProjectRun run(std::string("examples/") + c.example);
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto got = diag_warnings(run.file("diagnostics.out"));
  for (const auto& w : got) {
    EXPECT_EQ(w.find(" null "), std::string::npos) << w;
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), w), c.allowed.end()) << "an unexpected warning: " << w;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleDiagnostics,
    ::testing::Values(
        ExampleWarnings{"basic", {}}, ExampleWarnings{"soft_cal", {}}, ExampleWarnings{"coupled", {}},
        ExampleWarnings{"watershed", {}}, ExampleWarnings{"gwflow", {}},
        // KARSTEL's evapotranspiration package keeps its own rates, and the confined lower layer
        // holds no specific yield for the linkage's groundwater volume.
        ExampleWarnings{"coupled_streams",
                        {" qlnk: the groundwater volume counts no water in 1 of 2 layers: they have no specific yield "
                         "(confined or steady-state layers, or a flow package without one)",
                         " karstel_daily_link: KARSTEL lists EVT but no watershed routine supplies the HRU groundwater ET "
                         "demand; the ET rates of the EVT input stay in force"}},
        ExampleWarnings{"coupled_units",
                        {" qlnk: the groundwater volume counts no water in 2 of 2 layers: they have no specific yield "
                         "(confined or steady-state layers, or a flow package without one)"}}),
    [](const ::testing::TestParamInfo<ExampleWarnings>& i) { return std::string(i.param.example); });

}  // namespace
