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

// The gwflow example with the basic example's pond on its northern inlet over grid position 150,
// released by the given release table ("res_rel.dtl"); the run's daily pond lines and aquifer
// balance lines.
struct PondDays {
  std::vector<double> seep;   // the pond's seepage (m3), eleventh column of "reservoir_day.txt"
  std::vector<double> stor;   // the pond's water at the end of the day (m3), twelfth column
  std::vector<double> gain;   // the aquifer's resv gain (m3): mm over the 1188.24 ha
  double worst = 0.0;         // largest daily balance error of the aquifer (%)
};

PondDays run_pond(const std::string& release_tables) {
  PondDays r;
  e2e::ProjectRun run("examples/gwflow");
  for (const char* f : {"reservoir.con", "reservoir.res", "initial.res", "nutrients.res"}) {
    run.write_file(f, basic_file(f));
  }
  run.write_file("res_rel.dtl", release_tables);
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
  EXPECT_EQ(run.run(), 0) << run.console();
  EXPECT_TRUE(run.has_file("gwflow_flux_resv"));
  for (const std::string& l : lines_of(run.file("reservoir_day.txt"))) {
    std::istringstream in(l);
    std::vector<std::string> w;
    std::string x;
    while (in >> x) w.push_back(x);
    if (w.size() > 11 && w[6] == "north_pond") {
      r.seep.push_back(std::stod(w[10]));
      r.stor.push_back(std::stod(w[11]));
    }
  }
  for (const std::string& l : lines_of(run.file("gwflow_balance_gw_day"))) {
    std::istringstream in(l);
    std::vector<double> v;
    double x = 0.0;
    while (in >> x) v.push_back(x);
    if (v.size() != 24u) continue;
    r.gain.push_back(v[16] * 1.18824e7 / 1000.0);
    r.worst = std::max(r.worst, std::fabs(v[20]));
  }
  return r;
}

// What the pond loses to seepage each day is what the cells around it gain that day. The files
// print four significant digits.
void expect_pond_loses_what_the_cells_gain(const PondDays& r) {
  ASSERT_EQ(r.seep.size(), 4u * 365u + 2u * 366u);
  ASSERT_EQ(r.gain.size(), r.seep.size());
  EXPECT_LT(r.worst, 1e-3) << "largest daily balance error " << r.worst << " %";
  double total_seep = 0.0, total_gain = 0.0;
  for (std::size_t d = 0; d < r.seep.size(); ++d) {
    EXPECT_NEAR(r.seep[d], r.gain[d], 1e-3 * std::max(1.0, std::fabs(r.seep[d]))) << "day " << d + 1;
    total_seep += r.seep[d];
    total_gain += r.gain[d];
  }
  EXPECT_GT(total_seep, 1000.0);
  EXPECT_NEAR(total_seep, total_gain, 1e-4 * total_seep);
}

}  // namespace

TEST(GwflowReservoirRun, ThePondLosesWhatTheCellsAroundItGain) {
  const PondDays r = run_pond(basic_file("res_rel.dtl"));
  // The pond starts empty and gives nothing on its first day; it then seeps every day, and the
  // gwflow day runs before the pond's, so both take the same day's seepage.
  ASSERT_FALSE(r.gain.empty());
  EXPECT_EQ(r.gain.front(), 0.0);
  expect_pond_loses_what_the_cells_gain(r);
}

// A pond that lets out a steady 0.12 m3/s (10,368 m3 a day) fills over the wet seasons and runs
// dry when its inflow falls short: on the day it empties the cells have taken that day's seepage
// from the water it held overnight, and the seepage leaves before the release, so the pond still
// loses what the cells gain.
TEST(GwflowReservoirRun, APondItsReleaseEmptiesLosesWhatTheCellsGain) {
  const PondDays r = run_pond(
      "res_rel.dtl: a steady release\n1\n\nname       conds  alts  acts\npond_rel       0     0     1\n"
      "var        obj  obj_num  lim_var  lim_op  lim_const\n"
      "act_typ    obj  obj_num  name     option  const  const2  fp\n"
      "release    res        0  steady   rate     0.12   1.0     null\n");
  int emptied_while_seeping = 0;
  for (std::size_t d = 0; d < r.seep.size() && d < r.stor.size(); ++d)
    if (r.stor[d] == 0.0 && r.seep[d] > 1.0) ++emptied_while_seeping;
  EXPECT_GE(emptied_while_seeping, 1);
  expect_pond_loses_what_the_cells_gain(r);
}
