// Whole run of the gwflow example with the basic example's pond added on its northern inlet,
// lying over grid position 150: every day the gwflow day sets the pond's seepage from the face
// flows to the four cells around the pond's cell, the pond's own day takes that seepage from its
// water, and what the pond loses is what the aquifer gains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

using test_support::lines_of;

namespace {

std::string basic_file(const std::string& name) {
  return test_support::read_file(std::filesystem::path(PLOV_SOURCE_DIR) / "examples/basic" / name);
}

}  // namespace

TEST(GwflowReservoirRun, ThePondLosesWhatTheCellsAroundItGain) {
  e2e::ProjectRun run("examples/gwflow");
  for (const char* f : {"reservoir.con", "reservoir.res", "initial.res", "nutrients.res", "res_rel.dtl"}) {
    run.write_file(f, basic_file(f));
  }
  run.replace("file.cio", "null            recall.con", "reservoir.con   recall.con");
  run.replace("file.cio", "reservoir       null            null            hydrology.res   sediment.res    null",
              "reservoir       initial.res     reservoir.res   hydrology.res   sediment.res    nutrients.res");
  run.replace("file.cio", "decision_table  null            null", "decision_table  null            res_rel.dtl");
  run.replace("object.cnt", "     14     4    0    1     0     0     0     0     0",
              "     15     4    0    1     0     0     0     0     1");
  run.replace("recall.con", "1  out  2  tot  1.0\n3", "1  res  1  tot  1.0\n3");  // the inlet fills the pond
  run.replace("print.prt", "reservoir             n        n        n       n",
              "reservoir             y        n        n       n");
  run.replace("gwflow.input", "0            reservoir exchange", "1            reservoir exchange");
  run.write_file("gwflow.rescells",
                 "gwflow.rescells: the pond over one cell\nreservoir_cells\n0.5\n0.01\n1\ncell reservoir value\n"
                 "150 1 0.0\n");
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_TRUE(run.has_file("gwflow_flux_resv"));

  // The pond's daily seepage (m3), in the eleventh column of its day lines.
  std::vector<double> seep;
  for (const std::string& l : lines_of(run.file("reservoir_day.txt"))) {
    std::istringstream in(l);
    std::vector<std::string> w;
    std::string x;
    while (in >> x) w.push_back(x);
    if (w.size() > 10 && w[6] == "north_pond") seep.push_back(std::stod(w[10]));
  }
  // The aquifer's daily resv gain, mm over the 1188.24 ha, and every day's balance.
  std::vector<double> gain;
  double worst = 0.0;
  for (const std::string& l : lines_of(run.file("gwflow_balance_gw_day"))) {
    std::istringstream in(l);
    std::vector<double> v;
    double x = 0.0;
    while (in >> x) v.push_back(x);
    if (v.size() != 24u) continue;
    gain.push_back(v[16] * 1.18824e7 / 1000.0);
    worst = std::max(worst, std::fabs(v[20]));
  }
  ASSERT_EQ(seep.size(), 4u * 365u + 2u * 366u);
  ASSERT_EQ(gain.size(), seep.size());
  EXPECT_LT(worst, 1e-3) << "largest daily balance error " << worst << " %";
  // The pond starts empty and gives nothing on its first day; it then seeps every day, and the
  // gwflow day runs before the pond's, so both take the same day's seepage. The files print four
  // significant digits.
  EXPECT_EQ(gain.front(), 0.0);
  double total_seep = 0.0, total_gain = 0.0;
  for (std::size_t d = 0; d < seep.size(); ++d) {
    EXPECT_NEAR(seep[d], gain[d], 1e-3 * std::max(1.0, std::fabs(seep[d]))) << "day " << d + 1;
    total_seep += seep[d];
    total_gain += gain[d];
  }
  EXPECT_GT(total_seep, 1000.0);
  EXPECT_NEAR(total_seep, total_gain, 1e-4 * total_seep);
}
