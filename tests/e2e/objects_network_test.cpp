// Whole runs of the example network: point sources and an inlet, a routing unit, a
// delivery-ratio object and three outlets. The daily hydrograph link tables show what every
// source released along each link and what every object received.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

// One line of a hydout or hydin table.
struct LinkLine {
  int jday = 0, yr = 0;
  std::string name, type, objtyp, htyp;
  int typ_no = 0;
  double frac = 0.0;
  double v[18] = {};  // flo .. grv, temp
};

std::vector<LinkLine> link_lines(const std::string& text) {
  std::vector<LinkLine> out;
  std::istringstream in(text);
  std::string line;
  for (int skip = 0; skip < 3 && std::getline(in, line); ++skip) {
  }
  while (std::getline(in, line)) {
    std::istringstream f(line);
    LinkLine l;
    int mon = 0, day = 0;
    f >> l.jday >> mon >> day >> l.yr >> l.name >> l.type >> l.objtyp >> l.typ_no >> l.htyp >> l.frac;
    for (double& x : l.v) f >> x;
    if (f) out.push_back(l);
  }
  return out;
}

// Daily link tables for the run.
void daily_hydrograph_tables(e2e::ProjectRun& run) {
  std::string prt = run.file("print.prt");
  const std::size_t at = prt.find("\nhyd ");
  const std::size_t end = prt.find('\n', at + 1);
  prt.replace(at + 1, end - at - 1, "hyd                   y        y        y       y");
  run.write_file("print.prt", prt);
}

double rel_diff(double a, double b) { return std::fabs(a - b) / std::max(1.0, std::fabs(b)); }

}  // namespace

TEST(ExampleNetwork, WaterAndMassesReachingTheOutletsBalanceWhatTheSourcesReleased) {
  e2e::ProjectRun run("examples/basic");
  daily_hydrograph_tables(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto out = link_lines(run.file("hydout_day.txt"));
  const auto in = link_lines(run.file("hydin_day.txt"));
  ASSERT_FALSE(out.empty());
  ASSERT_FALSE(in.empty());

  // Per day: what the recall objects released, what entered the delivery-ratio object, and
  // what reached the basin outlet and the diversion.
  struct Day {
    double released[18] = {}, into_dr[18] = {}, at_outlets[18] = {};
  };
  std::map<int, Day> days;
  // The reservoir on the inlet's path holds back what it takes in and does not release.
  for (const auto& l : out) {
    if (l.type != "recall" && l.type != "res") continue;
    Day& d = days[l.yr * 1000 + l.jday];
    for (int k = 0; k < 17; ++k) d.released[k] += l.v[k];
  }
  for (const auto& l : in) {
    Day& d = days[l.yr * 1000 + l.jday];
    if (l.type == "res") {
      for (int k = 0; k < 17; ++k) d.released[k] -= l.v[k];
    }
    if (l.type == "dr") {
      for (int k = 0; k < 17; ++k) d.into_dr[k] += l.v[k];
    }
    // The channel chain carries the HRUs' water, not the sources'.
    if (l.type == "outlet" && l.objtyp != "chandeg" && (l.name == "basin_outlet" || l.name == "diversion")) {
      for (int k = 0; k < 17; ++k) d.at_outlets[k] += l.v[k];
    }
  }
  ASSERT_EQ(days.size(), 731u);  // every day of 2023 and the leap year 2024

  // The delivery-ratio object keeps (1 - ratio) of its inflow: 10 % of the water, half of the
  // sediment, 30 % of the nitrate; everything else reaches an outlet the same day.
  const struct {
    int field;
    double kept;
  } fields[] = {{0, 0.1}, {1, 0.5}, {4, 0.3}, {5, 0.2}};
  for (const auto& [key, d] : days) {
    for (const auto& f : fields) {
      const double expected = d.released[f.field] - f.kept * d.into_dr[f.field];
      EXPECT_LT(rel_diff(d.at_outlets[f.field], expected), 2e-6) << "day " << key << " field " << f.field;
    }
  }
}

TEST(ExampleNetwork, FractionsSplitAndSourcesRunBeforeTheirReceivers) {
  e2e::ProjectRun run("examples/basic");
  daily_hydrograph_tables(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto out = link_lines(run.file("hydout_day.txt"));
  const auto in = link_lines(run.file("hydin_day.txt"));

  // The mill sends 60 % of its water to the basin outlet and 40 % to the diversion.
  std::map<int, std::vector<LinkLine>> mill;
  for (const auto& l : out) {
    if (l.name == "ps_mill") mill[l.yr * 1000 + l.jday].push_back(l);
  }
  ASSERT_EQ(mill.size(), 731u);
  for (const auto& [key, links] : mill) {
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].typ_no, 1);
    EXPECT_DOUBLE_EQ(links[0].frac, 0.6);
    EXPECT_EQ(links[1].typ_no, 3);
    EXPECT_LT(rel_diff(links[0].v[0] / links[1].v[0], 1.5), 1e-6) << key;
    EXPECT_DOUBLE_EQ(links[0].v[17], links[1].v[17]);  // both carry the mill's temperature
  }

  // Upstream first: on the first day the outlet already holds that day's water of the point
  // source through the delivery-ratio object (0.9 of 800 m^3 plus the seasonal part).
  double wwtp_day1 = 0.0, outlet_from_dr_day1 = 0.0;
  for (const auto& l : out) {
    if (l.yr == 2023 && l.jday == 1 && l.name == "ps_wwtp") wwtp_day1 = l.v[0];
  }
  for (const auto& l : in) {
    if (l.yr == 2023 && l.jday == 1 && l.name == "basin_outlet" && l.objtyp == "dr") outlet_from_dr_day1 = l.v[0];
  }
  ASSERT_GT(wwtp_day1, 0.0);
  EXPECT_LT(rel_diff(outlet_from_dr_day1, 0.9 * wwtp_day1), 1e-6);

  // Drainage areas accumulate downstream: the basin outlet drains the routing unit, 60 % of the
  // mill's area and the lowest channel of the chain. The objects are numbered by kind: HRUs 1-4,
  // the routing unit 5, the aquifer 6, the reservoir 7, the recall objects 8-10, the
  // delivery-ratio object 11, the outlets 12-14, the channels 15-17. The aquifer receives the
  // recharge of all four HRUs (120 + 100 + 90 + 60 ha).
  const std::string area = run.file("area_calc.out");
  EXPECT_NE(area.find(" 12 outlet   1 0.000000 1200.000 4 ru       1 5 1.000000 800.0000 800.0000 recall   3 10 0.6000000 50.00000 50.00000 dr       1 11 1.000000 20.00000 150.0000 chandeg  3 17 1.000000 370.0000 370.0000\n"),
            std::string::npos)
      << area;
  EXPECT_NE(area.find(" 14 outlet   3 0.000000 20.00000 1 recall   3 10 0.4000000 50.00000 50.00000\n"), std::string::npos) << area;
  EXPECT_NE(area.find(" 6 aqu      1 370.0000 370.0000 4 hru      1 1 1.000000 120.0000 120.0000 hru      2 2 1.000000 100.0000 100.0000 hru      3 3 1.000000 90.00000 90.00000 hru      4 4 1.000000 60.00000 60.00000\n"),
            std::string::npos)
      << area;
}

TEST(ExampleNetwork, LoopedConnectionsWriteLoopingConAndExitWithOne) {
  e2e::ProjectRun run("examples/basic");
  // The basin outlet sends its water back into the delivery-ratio object that feeds it.
  std::string con = run.file("outlet.con");
  const std::string from = "1  basin_outlet  401     0.0  45.05  -93.15  240.0  1  sta_measured   0  0  null  0";
  const std::size_t at = con.find(from);
  ASSERT_NE(at, std::string::npos);
  con.replace(at, from.size(), "1  basin_outlet  401  0.0  45.05  -93.15  240.0  1  sta_measured  0  0  null  1  dr  1  tot  1.0");
  run.write_file("outlet.con", con);
  EXPECT_EQ(run.run(), 1);
  EXPECT_NE(run.console().find("ERROR - An infinite loop is detected in the connect file(s)"), std::string::npos);
  ASSERT_TRUE(run.has_file("looping.con"));
  const std::string looping = run.file("looping.con");
  EXPECT_NE(looping.find(" LOOPING.CON CHECKING INFINITE LOOPS\n"), std::string::npos);
  EXPECT_NE(looping.find(" dr       1 2 recall   1 outlet   1\n"), std::string::npos) << looping;
  EXPECT_NE(looping.find(" outlet   1 4 ru       1 recall   3 dr       1 chandeg  3\n"), std::string::npos) << looping;
  EXPECT_FALSE(run.has_file("success.fin"));
}
