// Whole runs of the soft-calibration example: the re-runs of the hydrology step, the DORVA set
// and the calibrated hydrology file, which, used as the project's hydrology file, gives the last
// re-run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

using test_support::lines_of;

// Data lines of the basin's average-annual water balance (after the title, heading and units).
std::vector<std::string> soft_cal_aa_lines(const std::string& text) {
  auto l = lines_of(text);
  return l.size() > 3 ? std::vector<std::string>(l.begin() + 3, l.end()) : std::vector<std::string>{};
}

// A line's title (25 characters) before its adjustment value (17 characters).
std::string soft_cal_title(const std::string& line) { return test_support::rtrim(line.substr(line.size() - 42, 25)); }

TEST(SoftCalRun, HydrologyStepRunsItsPassesAndWritesTheCalibratedFile) {
  e2e::ProjectRun run("examples/soft_cal");
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto aa = soft_cal_aa_lines(run.file("basin_wb_aa.txt"));
  // The main run, then one re-run per pass that moved a land use (at most 17).
  ASSERT_EQ(aa.size(), 14u);
  const std::vector<std::string> titles = {
      " Original Simulation", " first esco adj", " esco adj",        " pet adj",
      " pet adj",             " first cn3_swf adj", " cn3_swf adj",   " cn3_swf adj",
      " first latq_co adj",   " latq_co adj",    " first perco adj", " perco adj",
      " cn3_swf adj",         " cn3_swf adj"};
  for (std::size_t k = 0; k < aa.size(); ++k) EXPECT_EQ(soft_cal_title(aa[k]), titles[k]) << k;
  // Progress lines carry the title of their run.
  EXPECT_EQ(e2e::count_lines_starting(run.console(), "  first perco adj"), 731);

  const auto hyd = lines_of(run.file("hydrology-cal.hyd"));
  ASSERT_EQ(hyd.size(), 6u);  // one copy: title, heading and the four HRUs
  EXPECT_EQ(hyd[0], " hydrology-cal.hyd developed from soft data calibration");
  EXPECT_EQ(hyd[2].substr(0, 14), " hyd_cropland ");
  EXPECT_TRUE(run.has_file("hru-new.cal"));
  EXPECT_EQ(run.file("hru-new.cal"), "");  // no channel step
  // The DORVA switch of "codes.bsn" is on: the set is written after the calibration.
  for (const char* name : {"file_cio.drv", "precip.drv", "hru_dat.drv", "hru_exco.drv", "hru_wet.drv", "chan_dat.drv",
                           "chan_dr.drv", "aqu_dr.drv", "res_dat.drv", "res_dr.drv"}) {
    EXPECT_TRUE(run.has_file(std::string("DORVA/") + name)) << name;
  }
  const auto cio = lines_of(run.file("DORVA/file_cio.drv"));
  ASSERT_FALSE(cio.empty());
  EXPECT_EQ(cio[0], " DORVA file.cio");
  // Title, count, names and units, then the four HRUs.
  const auto hru_dat = lines_of(run.file("DORVA/hru_dat.drv"));
  ASSERT_EQ(hru_dat.size(), 4u + 4u);
  EXPECT_EQ(hru_dat[7].substr(0, 14), " 4 hru_bottom ");
  EXPECT_TRUE(run.has_file("success.fin"));
}

TEST(SoftCalRun, TheCalibratedHydrologyFileGivesTheLastReRun) {
  e2e::ProjectRun soft("examples/soft_cal");
  ASSERT_EQ(soft.run(), 0) << soft.console();
  const auto calibrated = soft_cal_aa_lines(soft.file("basin_wb_aa.txt"));
  ASSERT_FALSE(calibrated.empty());

  // The same project without soft calibration, its hydrology file replaced by the calibrated
  // one and the set-up change of esco, which the calibration has taken in, left out.
  e2e::ProjectRun plain("examples/soft_cal");
  plain.write_file("hydrology.hyd", soft.file("hydrology-cal.hyd"));
  plain.write_file("codes.sft", "codes.sft\nhyd hlt plt sed c5 chs c7 c8\nn n n n n n n n\n");
  plain.write_file("calibration.cal",
                   "calibration.cal\n1\nname chg_typ chg_val conds lyr1 lyr2 year1 year2 day1 day2 obj_tot\n"
                   "cn2 pctchg -5.0 0 0 0 0 0 0 0 0\n");
  ASSERT_EQ(plain.run(), 0) << plain.console();
  const auto once = soft_cal_aa_lines(plain.file("basin_wb_aa.txt"));
  ASSERT_EQ(once.size(), 1u);
  const std::string& last = calibrated.back();
  EXPECT_EQ(once[0].substr(0, once[0].size() - 42), last.substr(0, last.size() - 42));
}

// The README's recipe: with the set-up change of esco left in, the calibrated hydrology file gives
// other surface runoff and evapotranspiration than the calibration's last re-run; the README
// gives both pairs at its rounding (two decimals of runoff, one of evapotranspiration).
TEST(SoftCalRun, TheReadmesRecipeFiguresAreTheRunsOwn) {
  e2e::ProjectRun soft("examples/soft_cal");
  ASSERT_EQ(soft.run(), 0) << soft.console();
  const auto calibrated = soft_cal_aa_lines(soft.file("basin_wb_aa.txt"));
  ASSERT_FALSE(calibrated.empty());
  e2e::ProjectRun esco_left_in("examples/soft_cal");
  esco_left_in.write_file("hydrology.hyd", soft.file("hydrology-cal.hyd"));
  esco_left_in.write_file("codes.sft", "codes.sft\nhyd hlt plt sed c5 chs c7 c8\nn n n n n n n n\n");
  ASSERT_EQ(esco_left_in.run(), 0) << esco_left_in.console();
  const auto once = soft_cal_aa_lines(esco_left_in.file("basin_wb_aa.txt"));
  ASSERT_EQ(once.size(), 1u);
  const std::string text = soft.file("basin_wb_aa.txt");
  auto value = [&](const std::string& line, const char* col) {
    std::istringstream v(line);
    std::vector<std::string> w;
    for (std::string x; v >> x;) w.push_back(x);
    return e2e::table_number(w.at(e2e::table_column(text, col)));
  };
  char said[200];
  std::snprintf(said, sizeof said,
                "the run would give %.2f mm of surface runoff and %.1f mm of evapotranspiration instead of the "
                "calibration's last %.2f and %.1f.",
                value(once[0], "surq_gen"), value(once[0], "et"), value(calibrated.back(), "surq_gen"),
                value(calibrated.back(), "et"));
  std::string readme;
  {
    std::istringstream r(test_support::read_file(std::filesystem::path(PLOV_SOURCE_DIR) / "examples/soft_cal/README.md"));
    for (std::string x; r >> x;) readme += (readme.empty() ? "" : " ") + x;
  }
  EXPECT_NE(readme.find(said), std::string::npos) << "examples/soft_cal/README.md does not say: " << said;
}

// The re-runs print only the average-annual basin water balance, so every other table is the
// main run's: one yearly line per printed year, whose sums over the printed days, per 365 days,
// are the main run's average-annual line, not the calibrated last one.
TEST(SoftCalRun, YearlyTablesAreThoseOfTheMainRun) {
  e2e::ProjectRun run("examples/soft_cal");
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string yr = run.file("basin_wb_yr.txt");
  const auto rows = e2e::table_rows(yr);
  ASSERT_FALSE(rows.empty());
  double days = 0.0;  // whole printed years: each yearly line's day of the year is its length
  for (std::size_t i = 0; i < rows.size(); ++i) {
    days += e2e::table_number(rows[i][0]);
    if (i > 0) {
      EXPECT_EQ(e2e::table_number(rows[i][3]), e2e::table_number(rows[i - 1][3]) + 1);  // each year once
    }
  }
  EXPECT_EQ(e2e::table_rows(run.file("hru_wb_yr.txt")).size(), 4 * rows.size());  // four HRUs
  const auto aa_text = lines_of(run.file("basin_wb_aa.txt"));
  ASSERT_GT(aa_text.size(), 4u);
  const auto names = test_support::lines_of(run.file("basin_wb_aa.txt"))[1];
  std::vector<std::string> heads;
  {
    std::istringstream h(names);
    for (std::string w; h >> w;) heads.push_back(w);
  }
  auto aa_value = [&](const std::string& line, const std::string& col) {
    std::istringstream v(line.substr(0, 576));
    std::vector<std::string> w;
    for (std::string x; v >> x;) w.push_back(x);
    const auto at = std::find(heads.begin(), heads.end(), col) - heads.begin();
    return e2e::printed_value(w.at(static_cast<std::size_t>(at)));
  };
  const double years = days / 365.0;
  for (const char* col : {"precip", "et", "perc", "latq"}) {
    SCOPED_TRACE(col);
    e2e::PrintedSum sum;
    const std::size_t c = e2e::table_column(yr, col);
    for (const auto& r : rows) sum.add(e2e::printed_value(r[c]), 1.0, 1.0 / years);
    const auto first = aa_value(aa_text[3], col);
    EXPECT_NEAR(sum.v, first.v, sum.tol + first.half + 1e-9);
  }
  // The calibration moved the evapotranspiration: the last line is not the main run's.
  EXPECT_GT(std::abs(aa_value(aa_text.back(), "et").v - aa_value(aa_text[3], "et").v), 1.0);
}

// The soft-calibration example with two hru_lte elements draining to its lowest channel, and
// only their hydrology calibrated (switch 2).
void soft_cal_add_lte(e2e::ProjectRun& run) {
  run.replace("object.cnt", "370.0     16     4    0 ", "370.0     18     4    2 ");
  run.replace("file.cio", "hru.con         null ", "hru.con         hru-lte.con ");
  run.replace("file.cio", "hru-data.hru    null", "hru-data.hru    hru-lte.hru");
  run.replace("file.cio", "soils.sol       nutrients.sol   null", "soils.sol       nutrients.sol   soils_lte.sol");
  run.replace("codes.sft", "\na    n ", "\nn    y ");
  run.write_file("hru-lte.con",
                 "hru-lte.con\nNUMB NAME GISID AREA LAT LONG ELEV HRU WST CONST OVER RULE SRC_TOT OBTYPE_OUT1 "
                 "OBTYPNO_OUT1 HTYPE_OUT1 FRAC_OUT1\n"
                 "1 lte_north 601 200.0 45.17 -93.27 285.0 1 sta_generated 0 0 null 1 vkc 3 tot 1.0\n"
                 "2 lte_south 602 300.0 45.12 -93.23 262.0 2 sta_generated 0 0 null 1 vkc 3 tot 1.0\n");
  run.write_file("hru-lte.hru",
                 "hru-lte.hru\nid name area cn2 cn3_swf tc soildep perco slope slopelen etco sy abf revapc percc sw gw "
                 "gwflow gwdeep snow lat texture tspare dtbl_start dtbl_end plant bio_fac pet irr irr_src tile uslek "
                 "uslec uslep uslels\n"
                 "1 lte_a 2.0 75 0.5 0 1000 0.6 0.05 50 0.8 0.1 0.05 0.2 0.1 0.5 0 0 0 0 45 loam x null null corn 1.0 "
                 "harg no_irr outside_bsn 0 0.3 0.2 0.5 0\n"
                 "2 lte_b 3.0 65 0.4 30 800 0.5 0.02 40 0.9 0.1 0.02 0.1 0.1 0.5 0 0 0 0 45 loam x null null corn 1.0 "
                 "harg no_irr outside_bsn 0 0.3 0.2 0.5 0\n");
  run.write_file("soils_lte.sol",
                 "soils_lte.sol\ntexture awc por scon\nsand 0.05 0.40 50\nloamy_sand 0.07 0.41 30\n"
                 "sandy_loam 0.10 0.41 20\nloam 0.15 0.45 10\nsilt_loam 0.18 0.48 7\nsilt 0.19 0.48 5\n"
                 "sandy_clay_loam 0.12 0.40 4\nclay_loam 0.15 0.45 2\nsilty_clay_loam 0.16 0.47 1.5\n"
                 "sandy_clay 0.11 0.42 1\nsilty_clay 0.15 0.48 0.8\nclay 0.14 0.48 0.5\n");
}

TEST(SoftCalRun, HruLteStepCalibratesTheElementsAndWritesTheirRecords) {
  e2e::ProjectRun run("examples/soft_cal");
  soft_cal_add_lte(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  // One logged line per re-run; the main run's line comes first.
  const auto log = lines_of(run.file("hru_lte_cal.log"));
  const auto aa = soft_cal_aa_lines(run.file("basin_wb_aa.txt"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(aa.size(), log.size() + 1);
  EXPECT_LE(log.size(), 10u);
  // "hru-out.cal": after its title and heading, an "hru-lte.hru" body line per element.
  const auto out = lines_of(run.file("hru-out.cal"));
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[2].substr(0, 11), " lte_north ");
  EXPECT_EQ(out[3].substr(0, 11), " lte_south ");
  EXPECT_NE(out[3].find(" loam "), std::string::npos);
  // Hydrology of the HRUs was not calibrated: no hydrology file.
  EXPECT_FALSE(run.has_file("hydrology-cal.hyd"));
}

}  // namespace
