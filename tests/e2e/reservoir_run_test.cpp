// Whole run of the example watershed with its pond on the northern inlet: the pond fills in its
// first month, then releases what rises above its principal volume, and over the run it gives
// back what it took in less what it still holds, evaporated and seeped.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

// Month lines of the pond's inflow (from the inlet) and outflow: flow in m^3 per month.
struct Month {
  int mon = 0, yr = 0;
  double in = 0.0, out = 0.0;
};

std::vector<Month> pond_months(const std::string& hydout) {
  std::vector<Month> months;
  std::istringstream s(hydout);
  std::string line;
  for (int skip = 0; skip < 3 && std::getline(s, line); ++skip) {
  }
  while (std::getline(s, line)) {
    std::istringstream f(line);
    int jday = 0, mon = 0, day = 0, yr = 0, no = 0;
    std::string name, type, to, htyp;
    double frac = 0.0, flo = 0.0;
    f >> jday >> mon >> day >> yr >> name >> type >> to >> no >> htyp >> frac >> flo;
    if (!f) continue;
    if (name == "inlet_north") months.push_back({mon, yr, flo, 0.0});
    if (name == "north_pond" && !months.empty()) months.back().out = flo;
  }
  return months;
}

TEST(ReservoirRun, ThePondFillsThenReleases) {
  e2e::ProjectRun run("examples/basic");
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::vector<Month> m = pond_months(run.file("hydout_mon.txt"));
  ASSERT_EQ(m.size(), 24u);
  // January of the first year: the empty pond keeps the whole inflow (under its principal
  // volume of 300,000 m^3).
  EXPECT_GT(m[0].in, 2.0e5);
  EXPECT_EQ(m[0].out, 0.0);
  // From then on, full, it releases about what flows in.
  double in = 0.0, out = 0.0;
  for (std::size_t k = 1; k < m.size(); ++k) {
    EXPECT_GT(m[k].out, 0.5 * m[k].in) << m[k].mon << "/" << m[k].yr;
    in += m[k].in;
    out += m[k].out;
  }
  EXPECT_LT(out, in + m[0].in);
}

}  // namespace
