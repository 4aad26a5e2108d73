// Whole run of the KARSTEL example model (tests/fixtures/karstel/model_lpf) seen from its unsaturated-zone
// columns under the irrigated fields (rows 1 to 4, columns 6 to 10, 1 ha each): 14 sandy columns
// take the 10 mm/d of irrigation, 6 silty ones beside the stream only their conductivity of
// 4 mm/d and reject the rest, which runs off into stream segments 1 and 2; crops take 3 mm/d from
// the unsaturated zone. The package's budget closes over the run (infiltration = recharge + ET +
// storage change), its recharge reaches the model's budget, the water table receives the waves
// days after the water infiltrated, and the stream carries exactly the rejected water.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "support/karstel_run.h"
#include "support/test_folder.h"

namespace {

// The cumulative volume and the rate that the budget table starting at `from` gives for a term.
struct UzfexTerm {
  double cumulative = -1.0, rate = -1.0;
};

UzfexTerm uzfex_term(const std::string& lst, std::size_t from, const std::string& label) {
  UzfexTerm t;
  const std::string key = label + " =";
  std::size_t p = lst.find(key, from);
  if (p == std::string::npos) return t;
  t.cumulative = std::strtod(lst.c_str() + p + key.size(), nullptr);
  p = lst.find(key, p + 1);
  if (p != std::string::npos) t.rate = std::strtod(lst.c_str() + p + key.size(), nullptr);
  return t;
}

// The numbers of each data line of a gage file (lines after the two quoted header lines).
std::vector<std::vector<double>> uzfex_gage_rows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  for (const std::string& line : test_support::lines_of(text)) {
    if (line.find('"') != std::string::npos || line.find_first_not_of(' ') == std::string::npos) continue;
    std::istringstream in(line);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    rows.push_back(v);
  }
  return rows;
}

// One reach line of the stream listing.
struct UzfexReach {
  int segment = 0, reach = 0;
  double inflow = 0, to_aquifer = 0, outflow = 0, runoff = 0;
};

std::vector<UzfexReach> uzfex_stream_listing(const std::string& lst, const std::string& title) {
  std::vector<UzfexReach> out;
  const std::size_t p = lst.find(title);
  if (p == std::string::npos) return out;
  const auto lines = test_support::lines_of(lst.substr(p));
  // The title, an empty line, two heading lines and an empty line precede the reaches.
  for (std::size_t n = 5; n < lines.size() && !test_support::rtrim(lines[n]).empty(); ++n) {
    std::istringstream in(lines[n]);
    int k = 0, i = 0, j = 0;
    UzfexReach r;
    in >> k >> i >> j >> r.segment >> r.reach >> r.inflow >> r.to_aquifer >> r.outflow >> r.runoff;
    out.push_back(r);
  }
  return out;
}

}  // namespace

TEST(KarstelExampleUzf, IrrigatedColumnsRechargeLateAndFeedTheStream) {
  test_support::TestFolder run("tests/fixtures/karstel/model_lpf", true);
  ASSERT_EQ(test_support::run_karstel_days(10), -1) << run.get("karstel.lst");
  const std::string lst = run.get("karstel.lst");

  // The package's table of the last step: it balances, and its cumulative terms close over the
  // run: infiltration = UZ ET + recharge + storage change.
  const std::size_t table = lst.find("UNSATURATED ZONE PACKAGE VOLUMETRIC BUDGET FOR  TIME STEP   10 STRESS PERIOD    1");
  ASSERT_NE(table, std::string::npos) << lst;
  const UzfexTerm inf = uzfex_term(lst, table, "    INFILTRATION");
  const UzfexTerm uzet = uzfex_term(lst, table, "          UZF ET");
  const UzfexTerm rch = uzfex_term(lst, table, "    UZF RECHARGE");
  const UzfexTerm sto = uzfex_term(lst, table, "  STORAGE CHANGE");
  const UzfexTerm pct = uzfex_term(lst, table, "PERCENT DISCREPANCY");
  EXPECT_LE(std::abs(pct.cumulative), 0.01);
  EXPECT_LE(std::abs(pct.rate), 0.01);
  // 14 columns x 0.01 m/d + 6 columns x 0.004 m/d, over 10000 m2 each, for ten days.
  EXPECT_NEAR(inf.rate, 1640.0, 1e-3);
  EXPECT_NEAR(inf.cumulative, 16400.0, 1e-2);
  EXPECT_NEAR(inf.cumulative, uzet.cumulative + rch.cumulative + sto.cumulative, 1e-2);
  EXPECT_NEAR(inf.rate, uzet.rate + rch.rate + sto.rate, 1e-2);
  // The unsaturated zone still holds part of the ten days' water, and crops took some of it.
  EXPECT_GT(sto.cumulative, 0.1 * inf.cumulative);
  EXPECT_GT(uzet.cumulative, 0.0);

  // The model's budget of the last step books the package's recharge as an inflow; the water
  // table stays below the crops' roots and the land surface, so no groundwater ET and no surface
  // leakage.
  const std::size_t model = lst.rfind("VOLUMETRIC BUDGET FOR ENTIRE MODEL");
  ASSERT_NE(model, std::string::npos);
  ASSERT_GT(model, table);
  const UzfexTerm grid_rch = uzfex_term(lst, model, "    UZF RECHARGE");
  EXPECT_NEAR(grid_rch.cumulative, rch.cumulative, 1e-2);
  EXPECT_NEAR(grid_rch.rate, rch.rate, 1e-2);
  EXPECT_EQ(uzfex_term(lst, lst.find("OUT:", model), "           GW ET").rate, 0.0);
  EXPECT_EQ(uzfex_term(lst, lst.find("OUT:", model), " SURFACE LEAKAGE").rate, 0.0);

  // The recharge record of the cell-by-cell file (a 36-byte header, then the 15 x 10 values of
  // each layer): the package's recharge rate, all of it in the upper layer of the fields.
  const std::string cbc = run.get("cbc.bin");
  const std::size_t label = cbc.find("    UZF RECHARGE");
  ASSERT_NE(label, std::string::npos);
  ASSERT_LE(label + 28 + 300 * 4, cbc.size());
  double cbc_sum = 0.0, outside = 0.0;
  for (int n = 0; n < 300; ++n) {
    float q = 0.0f;
    std::memcpy(&q, cbc.data() + label + 28 + 4 * n, 4);
    const int layer = n / 150 + 1, row = n % 150 / 15 + 1, column = n % 15 + 1;
    cbc_sum += q;
    if (layer != 1 || row > 4 || column < 6 || column > 10) outside += std::abs(q);
  }
  EXPECT_NEAR(cbc_sum, rch.rate, 1e-2);
  EXPECT_EQ(outside, 0.0);

  // The whole-area gage, a line a day: time, applied infiltration, runoff, actual infiltration,
  // surface leakage, UZ ET, GW ET, storage change, recharge (rates). Of the 2000 m3/d irrigated the
  // silty columns reject 6 x 60 m3/d, which runs off; the rest is applied and infiltrates. Crops
  // take their full 3 mm/d (600 m3/d) on the first day; recharge rises as the waves reach the
  // water table.
  const auto area = uzfex_gage_rows(run.get("uzf_area.txt"));
  ASSERT_EQ(area.size(), 10u);
  for (std::size_t d = 0; d < area.size(); ++d) {
    const auto& v = area[d];
    ASSERT_EQ(v.size(), 9u) << d;
    EXPECT_DOUBLE_EQ(v[0], d + 1.0);
    EXPECT_NEAR(v[1], 1640.0, 1e-3) << d;
    EXPECT_NEAR(v[2], 360.0, 1e-3) << d;
    EXPECT_NEAR(v[3], 1640.0, 1e-3) << d;
    EXPECT_EQ(v[4], 0.0) << d;
    EXPECT_GT(v[5], 0.0) << d;
    EXPECT_EQ(v[6], 0.0) << d;
    EXPECT_NEAR(v[3], v[5] + v[7] + v[8], 1e-2) << d;
  }
  EXPECT_NEAR(area[0][5], 600.0, 1e-3);
  EXPECT_GT(area[9][8], 1.5 * area[0][8]);
  EXPECT_NEAR(area[9][8], rch.rate, 1e-3);

  // The gaged column (row 2, column 8), some 5 m above the water table: of its 100 m3/d the crops
  // take 30 and the unsaturated zone stores nearly all of the rest on the first day; by the last
  // the waves have reached the water table and most of it recharges.
  const auto col = uzfex_gage_rows(run.get("uzf_column.txt"));
  ASSERT_EQ(col.size(), 10u);
  for (const auto& v : col) {
    ASSERT_EQ(v.size(), 15u);
    EXPECT_GT(v[3], 4.0);  // unsaturated thickness
    EXPECT_NEAR(v[11] - v[12] - v[13], 30.0, 1e-3);  // infiltration - recharge - storage = UZ ET
  }
  EXPECT_LT(col[0][12], 10.0);
  EXPECT_GT(col[9][12], 50.0);

  // The stream listing of the last step: the rejected water enters segment 1 (4 columns), shared
  // by its two reaches of equal length, and the tributary, segment 2 (2 columns); the runoff of
  // the reaches is the package's runoff, and every reach passes on its inflow and runoff less its
  // leakage.
  const auto reaches = uzfex_stream_listing(lst, " STREAM LISTING     PERIOD      1   STEP       10");
  ASSERT_EQ(reaches.size(), 7u) << lst;
  double seg1 = 0.0, seg2 = 0.0, other = 0.0;
  for (const auto& r : reaches) {
    (r.segment == 1 ? seg1 : r.segment == 2 ? seg2 : other) += r.runoff;
    // Five digits of the flows, four of the runoff.
    EXPECT_NEAR(r.inflow + r.runoff - r.to_aquifer, r.outflow, 0.1) << r.segment << " " << r.reach;
  }
  EXPECT_NEAR(seg1, 240.0, 0.1);
  EXPECT_NEAR(seg2, 120.0, 0.1);
  EXPECT_EQ(other, 0.0);
  EXPECT_NEAR(seg1 + seg2, area[9][2], 0.1);
}
