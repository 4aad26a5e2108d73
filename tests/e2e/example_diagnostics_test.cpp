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

const std::string kMarkedDays2023 =
    " sta_measured.pcp: 2 days the series mark missing (-99) are generated: day 143 of 2023, day 221 of 2024";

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
        // The measured rain that basic and the examples built on it share (gwflow two years earlier)
        // marks two days missing: the run generates them and names them, as it does a user's gaps.
        ExampleWarnings{"basic", {kMarkedDays2023}}, ExampleWarnings{"soft_cal", {kMarkedDays2023}},
        ExampleWarnings{"coupled", {kMarkedDays2023}}, ExampleWarnings{"watershed", {}},
        // gwflow runs six years on the basic example's two years of point-source and inlet series:
        // the days they cover are named, as a user's series that covers part of a run is.
        ExampleWarnings{"gwflow",
                        {" sta_measured.pcp: 2 days the series mark missing (-99) are generated: day 143 of 2015, "
                         "day 221 of 2016",
                         " ps_wwtp.dat: the series of recall ps_wwtp covers day 1 of 2015 to day 366 of 2016, not "
                         "every day of the run (day 1 of 2015 to the end of 2020); on the days it does not cover the "
                         "recall adds nothing",
                         " inlet_north.dat: the series of recall inlet_north covers month 1 of 2015 to month 12 of "
                         "2016, not every day of the run (day 1 of 2015 to the end of 2020); on the days it does not "
                         "cover the recall adds nothing",
                         " ps_mill.dat: the series of recall ps_mill covers the year 2015 to the year 2016, not every "
                         "day of the run (day 1 of 2015 to the end of 2020); on the days it does not cover the recall "
                         "adds nothing"}},
        // KARSTEL's evapotranspiration package keeps its own rates, and the confined lower layer
        // holds no specific yield for the linkage's groundwater volume.
        ExampleWarnings{"coupled_streams",
                        {kMarkedDays2023,
                         " qlnk: the groundwater volume counts no water in 1 of 2 layers: they have no specific yield "
                         "(confined or steady-state layers, or a flow package without one)",
                         " karstel_daily_link: KARSTEL lists EVT but no watershed routine supplies the HRU groundwater ET "
                         "demand; the ET rates of the EVT input stay in force"}},
        ExampleWarnings{"coupled_units",
                        {kMarkedDays2023,
                         " qlnk: the groundwater volume counts no water in 2 of 2 layers: they have no specific yield "
                         "(confined or steady-state layers, or a flow package without one)"}}),
    [](const ::testing::TestParamInfo<ExampleWarnings>& i) { return std::string(i.param.example); });

}  // namespace
