// The daily driver on the small grid: stress periods and their full length, time steps of a day
// that add up to the day, geometric steps, non-convergence handling, the saved heads and
// drawdowns, the observation-cell heads and the end of the stress periods.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "karstel/boundary/karstel_areal_stress_arrays.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/karstel_state.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::has_lines;
using test_support::lines_of;
using test_support::rtrim;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace dc = karstel_day_clock;

namespace {

// A fixture variant with one stress period line replaced.
void one_period(RunFolder& run, const std::string& period) {
  std::string dis = run.get("dis.txt");
  const std::size_t p = dis.find("7.0 3 2.0 TR\n2.0 2 1.0 tr\n");
  dis.replace(p, std::string::npos, period);
  std::string head = dis.substr(0, dis.find('\n', dis.find("2 2 3 2 4 2")));
  dis.replace(dis.find("2 2 3 2 4 2"), 11, "2 2 3 1 4 2");
  run.put("dis.txt", dis);
  run.put("karstel.nam", "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nDATA 32 strt2.txt\nSIP 19 sip.txt\n");
}

}  // namespace

TEST(KarstelTime, GeometricStepsOfAPeriod) {
  RunFolder run("small");
  qlnk_karstel_setup();
  GWF2BAS7PERIODSTART(1, 1);
  EXPECT_FLOAT_EQ(gb::DELT, 1.0f);  // 7 days in 3 steps with multiplier 2: 1, 2, 4
  const float want[3] = {1.0f, 2.0f, 4.0f};
  float total = 0.0f;
  for (int k = 1; k <= 3; ++k) {
    GWF2BAS7ADVANCE(1, k, 1);
    total += want[k - 1];
    EXPECT_FLOAT_EQ(gb::DELT, want[k - 1]);
    EXPECT_FLOAT_EQ(gb::TOTIM, total);
    EXPECT_FLOAT_EQ(gb::PERTIME, total);
  }
  EXPECT_FLOAT_EQ(gb::HPREV(1, 1, 2), 6.0f);
  gb::HCOEF(2, 2, 2) = 3.0;
  gb::RHSIDE(2, 2, 1) = 4.0;
  GWF2BAS7FORMULATE(1);
  EXPECT_EQ(gb::HCOEF(2, 2, 2), 0.0);
  EXPECT_EQ(gb::RHSIDE(2, 2, 1), 0.0);
  EXPECT_TRUE(has_lines(run.get("karstel.lst"),
                        {"1", "                            STRESS PERIOD NO.    1, LENGTH =   7.000000",
                         "                            " + std::string(47, '-'), "",
                         "                              NUMBER OF TIME STEPS =     3", "",
                         "                               MULTIPLIER FOR DELT =     2.000", " ",
                         "                            INITIAL TIME STEP SIZE =   1.000000"}));
}

// Steps of one day: their number, the length of the last and the total time after the day.
TEST(KarstelStep, StepsOfADayAddUpToTheDay) {
  struct Case {
    const char* period;
    int days;
    int steps;       // KSTP after the days
    float last;      // DELT of the last step
    float totim;
  };
  const std::vector<Case> cases = {
      {"1.0 4 1.0 TR\n", 1, 4, 0.25f, 1.0f},        {"1.0 2 1.0 TR\n", 1, 2, 0.5f, 1.0f},
      {"0.5 1 1.0 TR\n", 1, 1, 0.5f, 0.5f},         {"10.0 10 1.0 TR\n", 3, 3, 1.0f, 3.0f},
      {"1.0 3 2.0 TR\n", 1, 3, 4.0f / 7.0f, 1.0f},  {"30.0 4 1.5 TR\n", 4, 4, 1.0f, 4.0f},
      {"2.0 4 1.0 TR\n", 2, 4, 0.5f, 2.0f},
  };
  for (const auto& c : cases) {
    RunFolder run("small");
    one_period(run, c.period);
    qlnk_karstel_setup();
    for (int d = 0; d < c.days; ++d) qlnk_karstel_step();
    EXPECT_EQ(dc::KSTP, c.steps) << c.period;
    EXPECT_NEAR(gb::DELT, c.last, 1e-6) << c.period;
    EXPECT_NEAR(gb::TOTIM, c.totim, 2e-6 * c.totim) << c.period;
  }
}

// The fixture without its parameter-value file, whose names no package defines.
void without_pval(RunFolder& run) {
  std::string nam = run.get("karstel.nam");
  nam.erase(nam.find("PVAL"), nam.find('\n', nam.find("PVAL")) - nam.find("PVAL") + 1);
  run.put("karstel.nam", nam);
}

TEST(KarstelStep, UndefinedParameterValuesStopAtTheSecondPeriod) {
  RunFolder run("small");
  qlnk_karstel_setup();
  for (int day = 1; day <= 7; ++day) qlnk_karstel_step();
  EXPECT_EQ(stop_status([] { qlnk_karstel_step(); }), 1);
  EXPECT_TRUE(has_lines(run.get("karstel.lst"),
                        {" ", " PARAMETER \"Hk_1      \" IN PARAMETER INPUT FILE HAS NOT BEEN DEFINED", " -- STOP EXECUTION",
                         " ", " PARAMETER \"rech_a    \" IN PARAMETER INPUT FILE HAS NOT BEEN DEFINED", " -- STOP EXECUTION"}));
}

TEST(KarstelStep, StressPeriodsCoverTheirFullLength) {
  RunFolder run("small");
  without_pval(run);
  qlnk_karstel_setup();
  for (int day = 1; day <= 7; ++day) {
    qlnk_karstel_step();
    EXPECT_EQ(dc::KPER, day < 7 ? 1 : 2) << day;
  }
  EXPECT_EQ(dc::INEWPERIOD, 1);
  EXPECT_EQ(dc::NDAYSINPER, 0);
  EXPECT_EQ(kv4n_module::kv4n_control.KPER, 2);
  qlnk_karstel_step();
  qlnk_karstel_step();
  EXPECT_FLOAT_EQ(gb::TOTIM, 9.0f);
  // The tenth day has no stress period: the run stops instead of reading past the table.
  EXPECT_EQ(stop_status([] { qlnk_karstel_step(); }), 1);
  EXPECT_NE(run.get("karstel.lst").find(" THE SIMULATION NEEDS STRESS PERIOD     3, BUT THE DISCRETIZATION FILE DEFINES ONLY     2"),
            std::string::npos);
  EXPECT_THROW(SGWF2BAS7CHECKDAYS(10), plat::StopRun);
  SGWF2BAS7CHECKDAYS(9);
}

// A step that does not converge goes on with its heads, as the listing says; "diagnostics.out"
// names it too, and the run record counts it for the console line at the end of the run.
TEST(KarstelStep, StepThatDoesNotConvergeIsNamedInTheDiagnostics) {
  RunFolder run("small");
  ASSERT_EQ(plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options()), 0);
  qlnk_karstel_setup();
  EXPECT_TRUE(plat::unit_is_open(plat::DIAGNOSTICS_UNIT));
  qlnk_karstel_step();
  EXPECT_TRUE(plat::unit_is_open(plat::DIAGNOSTICS_UNIT));
  plat::close_unit(plat::DIAGNOSTICS_UNIT);
  EXPECT_EQ(karstel_run_record::NFAILCONV, 1);
  const std::string diag = run.get("diagnostics.out");
  EXPECT_NE(diag.find("KARSTEL time step 1 of stress period 1 on day "), std::string::npos) << diag;
  EXPECT_NE(diag.find(" did not meet the convergence criteria of the solver settings in \"sip.txt\"; its heads are "
                      "used as they are (see \"karstel.lst\")"),
            std::string::npos)
      << diag;
}

TEST(KarstelStep, OutputOfTheFirstDays) {
  RunFolder run("small");
  run.put("karstel.obs", "cells\n3\ncell layer\n2 1\n5 1\n6 2\n");
  qlnk_karstel_setup();
  gb::HDRYVAL = 8.5f;  // the head of cell 2 of layer 1 now counts as dry
  qlnk_karstel_step();
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {"", " SOLVING FOR HEAD", "  "}));
  EXPECT_TRUE(has_lines(lst, {" ", " OUTPUT CONTROL FOR STRESS PERIOD    1   TIME STEP    1",
                              "    PRINT HEAD FOR ALL LAYERS", "    PRINT BUDGET", "    SAVE HEAD FOR LAYERS:   2"}));
  EXPECT_TRUE(has_lines(lst, {" ", "         ****FAILED TO MEET SOLVER CONVERGENCE CRITERIA IN TIME STEP    1 OF STRESS PERIOD    1****"}));
  EXPECT_TRUE(has_lines(lst, {"1", "              HEAD IN LAYER   1 AT END OF TIME STEP   1 IN STRESS PERIOD    1",
                              "  " + std::string(75, '-'), " ", "           1       2       3",
                              " " + std::string(27, '.'), "   1      8.0     8.5     9.0",
                              "   2      7.5 -1000.0     6.5"}));
  EXPECT_TRUE(has_lines(lst, {" ", " HEAD WILL BE SAVED ON UNIT   30 AT END OF TIME STEP    1, STRESS PERIOD    1"}));
  EXPECT_TRUE(has_lines(lst, {" ", "", "", "         TIME SUMMARY AT END OF TIME STEP    1 IN STRESS PERIOD    1",
                              "                    SECONDS     MINUTES      HOURS       DAYS        YEARS",
                              "                    " + std::string(59, '-'),
                              "   TIME STEP LENGTH  86400.      1440.0      24.000      1.0000     2.73785E-03",
                              " STRESS PERIOD TIME  86400.      1440.0      24.000      1.0000     2.73785E-03",
                              "         TOTAL TIME  86400.      1440.0      24.000      1.0000     2.73785E-03", "1"}));
  EXPECT_TRUE(has_lines(lst, {" FAILURE TO MEET SOLVER CONVERGENCE CRITERIA", " BUDGET PERCENT DISCREPANCY IS    0.0000",
                              " CONTINUING EXECUTION"}));
  // Heads of the observation cells, the dry one as -999.0.
  EXPECT_EQ(lines_of(run.get("qlnk_out_qk_gwhead_obs")).back(), "   -999.0000   -999.9900      3.0000");
  // Layer 2 saved in the binary form: 44 header bytes and 6 values.
  std::string bin = run.get("heads.bin");
  ASSERT_EQ(bin.size(), 68u);
  int hdr[2];
  float t[2];
  std::memcpy(hdr, bin.data(), 8);
  std::memcpy(t, bin.data() + 8, 8);
  EXPECT_EQ(hdr[0], 1);
  EXPECT_EQ(hdr[1], 1);
  EXPECT_EQ(t[1], 1.0f);
  EXPECT_EQ(bin.substr(16, 16), "            HEAD");
  int dims[3];
  std::memcpy(dims, bin.data() + 32, 12);
  EXPECT_EQ(dims[0], 3);
  EXPECT_EQ(dims[1], 2);
  EXPECT_EQ(dims[2], 2);
  float v[6];
  std::memcpy(v, bin.data() + 44, 24);
  EXPECT_EQ(v[0], 6.0f);
  EXPECT_EQ(v[5], 3.0f);

  // Day 2 has no output control; day 3 saves every head layer and the drawdown of layer 1.
  qlnk_karstel_step();
  gb::HNEW(1, 1, 1) = 7.0;  // a head that fell by 1
  qlnk_karstel_step();
  EXPECT_TRUE(has_lines(run.get("karstel.lst"), {" ", " NO OUTPUT CONTROL FOR STRESS PERIOD    1   TIME STEP    2"}));
  bin = run.get("heads.bin");
  EXPECT_EQ(bin.size(), 3u * 68u);
  EXPECT_EQ(lines_of(run.get("ddn.txt")),
            (std::vector<std::string>{
                "     3    1   3.000000E+00   3.000000E+00         DRAWDOWN     3     2     1 (3F8.2)             ",
                "    1.00    0.00    0.00", "    0.00 -999.99    0.00"}));
}

TEST(KarstelStep, DrawdownReferenceResetKeepsStartingHeads) {
  RunFolder run("small");
  without_pval(run);
  qlnk_karstel_setup();
  for (int d = 0; d < 7; ++d) qlnk_karstel_step();
  gb::HNEW(1, 1, 2) = 1.0;
  qlnk_karstel_step();  // period 2, step 1: PRINT DRAWDOWN 2 and DDREFERENCE
  EXPECT_NE(gb::DDREFHEAD, &gb::STRT);
  EXPECT_FLOAT_EQ(gb::STRT(1, 1, 2), 6.0f);
  EXPECT_FLOAT_EQ((*gb::DDREFHEAD)(1, 1, 2), 1.0f);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {" Drawdown Reference will be reset at the end of this time step", "    PRINT DRAWDOWN FOR LAYERS:   2"}));
  EXPECT_TRUE(has_lines(lst, {" Drawdown Reference has been reset to the end of this time step"}));
  // The drawdown printed in the reset step is still measured from the starting heads.
  EXPECT_NE(lst.find("        DRAWDOWN IN LAYER   2 AT END OF TIME STEP   1 IN STRESS PERIOD    2"), std::string::npos);
  EXPECT_TRUE(has_lines(lst, {"   1    5.000       0.000       0.000"})) << lst;
}

TEST(KarstelStep, NonConvergenceBeyondStopErrorStops) {
  RunFolder run("small");
  std::string bas = run.get("bas.txt");
  bas.replace(bas.find("FREE chtoch"), 11, "FREE STOPERROR -1");
  run.put("bas.txt", bas);
  qlnk_karstel_setup();
  EXPECT_FLOAT_EQ(gb::STOPERR, -1.0f);
  EXPECT_EQ(stop_status([] { qlnk_karstel_step(); }), 1);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {" When solver convergence criteria are not met,",
                              " execution will continue unless the budget percent",
                              " discrepancy is greater than:   -1.0000"}));
  EXPECT_TRUE(has_lines(lst, {" BUDGET PERCENT DISCREPANCY IS    0.0000", " STOPPING SIMULATION"}));
  EXPECT_EQ(dc::KPER, 1);
  EXPECT_EQ(dc::NDAYSINPER, 0);  // the day did not end
}

TEST(KarstelStep, RestartSkipsToTheRestartStep) {
  RunFolder run("small");
  without_pval(run);
  run.put("oc.txt", "RESTART 2 1 45\nPERIOD 2 STEP 1\n  PRINT BUDGET\n");
  run.put("restart.txt", "CONSTANT 3.0\nCONSTANT 2.0\n");
  std::string nam = run.get("karstel.nam");
  run.put("karstel.nam", nam + "DATA 45 restart.txt\n");
  qlnk_karstel_setup();
  for (int d = 0; d < 7; ++d) qlnk_karstel_step();
  EXPECT_DOUBLE_EQ(gb::HNEW(1, 1, 1), 8.0);  // untouched while the steps are passed over
  qlnk_karstel_step();
  EXPECT_DOUBLE_EQ(gb::HNEW(1, 1, 1), 3.0);
  EXPECT_DOUBLE_EQ(gb::HNEW(2, 2, 1), static_cast<double>(-999.99f));  // no-flow cell
  EXPECT_DOUBLE_EQ(gb::HNEW(3, 2, 2), 2.0);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {"", " SKIPPING STEP TO RESTART", "  "}));
  EXPECT_EQ(lst.find("TIME SUMMARY AT END OF TIME STEP    1 IN STRESS PERIOD    1"), std::string::npos);
  EXPECT_TRUE(has_lines(lst, {" ", " ", "", "", "                       RESTART HEAD FOR LAYER   1"}) ||
              lst.find("RESTART HEAD =   3.00000     FOR LAYER   1") != std::string::npos);
  EXPECT_NE(lst.find("TIME SUMMARY AT END OF TIME STEP    1 IN STRESS PERIOD    2"), std::string::npos);
}

// Period start and advance at their edges: a steady period of length 0, the multiplier from the
// second step on, times at the end of the step and heads rounded to single precision.
// After the module reset a run in the same process writes exactly what it writes in a fresh
// process, whatever the run before it left behind (here the observation cells of its
// "karstel.obs").
TEST(KarstelStep, ResetGivesTheNextRunAFreshStart) {
  // The folder of the run after the reset is not a RunFolder, whose constructor would reset the
  // modules itself.
  auto one_run = [](test_support::TestFolder& run, bool with_obs) {
    std::string nam = run.get("karstel.nam");
    nam.erase(nam.find("PVAL"), nam.find('\n', nam.find("PVAL")) - nam.find("PVAL") + 1);
    run.put("karstel.nam", nam);
    if (with_obs) run.put("karstel.obs", "cells\n2\ncell layer\n1 1\n6 2\n");
    qlnk_karstel_setup();
    for (int day = 1; day <= 9; ++day) qlnk_karstel_step();
    std::vector<std::string> out;
    for (const char* f : {"karstel.lst", "heads.bin", "ddn.txt"}) out.push_back(run.get(f));
    out.push_back(run.exists("qlnk_out_qk_gwhead_obs") ? "observation heads" : "");
    return out;
  };
  std::vector<std::string> fresh, after_reset;
  {
    RunFolder run("small");
    fresh = one_run(run, false);
  }
  {
    RunFolder run("small");
    one_run(run, true);
  }
  reset_karstel_modules();
  {
    test_support::TestFolder run("tests/fixtures/karstel/small", true);
    after_reset = one_run(run, false);
  }
  ASSERT_EQ(fresh.size(), after_reset.size());
  for (std::size_t f = 0; f < fresh.size(); ++f) EXPECT_EQ(fresh[f], after_reset[f]) << f;
  EXPECT_FALSE(fresh[0].empty());
}

TEST(KarstelTime, PeriodStartAndAdvanceEdges) {
  RunFolder run("small");
  qlnk_karstel_setup();
  gb::PERLEN(1) = 0.0f;
  gb::TSMULT(1) = 1.0f;
  GWF2BAS7PERIODSTART(1, 1);
  EXPECT_EQ(gb::DELT, 0.0f);
  EXPECT_EQ(gb::PERTIME, 0.0f);
  gb::TSMULT(1) = 1.5f;
  gb::DELT = 0.5f;
  gb::TOTIM = 3.0f;
  gb::HNEW(2, 1, 2) = 123.456789012;
  GWF2BAS7ADVANCE(1, 1, 1);  // the first step keeps DELT
  EXPECT_EQ(gb::DELT, 0.5f);
  EXPECT_EQ(gb::TOTIM, 3.5f);
  EXPECT_EQ(gb::PERTIME, 0.5f);
  EXPECT_EQ(gb::HPREV(2, 1, 2), 123.456789012f);
  GWF2BAS7ADVANCE(1, 2, 1);
  EXPECT_EQ(gb::DELT, 0.75f);
  EXPECT_EQ(gb::PERTIME, 1.25f);
  // Equation terms are cleared in every cell, inactive and fixed-head cells included.
  gb::HCOEF(2, 2, 1) = 1.0;   // no-flow cell
  gb::RHSIDE(3, 1, 1) = 2.0;  // fixed-head cell
  GWF2BAS7FORMULATE(1);
  EXPECT_EQ(gb::HCOEF(2, 2, 1), 0.0);
  EXPECT_EQ(gb::RHSIDE(3, 1, 1), 0.0);
}

// Calibration re-runs of the small grid from the state saved before the first day: the re-run
// writes the first run's drawdowns again (the drawdown reference is put back with the heads), and
// reads the stress-period lists and arrays of data files named under EXTERNAL again from where
// they stood.
namespace {

// The small grid without its parameter-value file, whose names no package defines (the second
// stress period would stop on them).
void kfw_without_parameter_values(RunFolder& run) {
  std::string nam = run.get("karstel.nam");
  nam.erase(nam.find("PVAL"), nam.find('\n', nam.find("PVAL")) - nam.find("PVAL") + 1);
  run.put("karstel.nam", nam);
}

// Days 1 to 9 of the small grid: period 1 saves the drawdowns of layer 1 at its third step, and
// the first step of period 2 resets the drawdown reference to that step's heads.
void kfw_nine_days() {
  for (int day = 1; day <= 9; ++day) qlnk_karstel_step();
}

}  // namespace

TEST(KfwRerun, DrawdownReferenceIsPutBackWithTheHeads) {
  RunFolder run("small");
  kfw_without_parameter_values(run);
  qlnk_karstel_setup();
  karstel_state_save();
  kfw_nine_days();
  const std::string first = run.get("ddn.txt");
  ASSERT_NE(karstel_grid_block::DDREFHEAD, &karstel_grid_block::STRT);  // the first run did reset
  karstel_state_restore();
  // Before any reset of the re-run the drawdowns are measured from the starting heads again.
  EXPECT_EQ(karstel_grid_block::DDREFHEAD, &karstel_grid_block::STRT);
  kfw_nine_days();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(run.get("ddn.txt"), first + first);
}

// Rivers whose list of each stress period is read on from a data file: the re-run's periods read
// their own rows again, instead of reading past the file's end.
TEST(KfwRerun, ListsReadFromExternalDataFilesAreReadAgain) {
  RunFolder run("small");
  kfw_without_parameter_values(run);
  run.put("karstel.nam", run.get("karstel.nam") + "RIV 20 riv.txt\nDATA 40 rivers.txt\n");
  // The grid has no flow package, so no step converges: the river's imbalance is accepted.
  ASSERT_TRUE(run.replace_first("bas.txt", "FREE chtoch", "FREE chtoch STOPERROR 1000"));
  run.put("riv.txt", "1 0\n1\nEXTERNAL 40\n1\nEXTERNAL 40\n");
  run.put("rivers.txt", "1 1 1 9.0 1.0 6.0\n1 1 1 8.0 1.0 6.5\n");
  qlnk_karstel_setup();
  karstel_state_save();
  std::vector<float> stages;
  auto days = [&stages] {
    for (int day = 1; day <= 9; ++day) {
      qlnk_karstel_step();
      stages.push_back(karstel_boundary_lists::RIVLIST.ROWS(4, 1));
    }
  };
  days();
  const std::vector<float> first = stages;
  ASSERT_EQ(first.front(), 9.0f);
  ASSERT_EQ(first.back(), 8.0f);
  karstel_state_restore();
  stages.clear();
  EXPECT_EQ(stop_status(days), -1);
  EXPECT_EQ(stages, first);
}

// Recharge whose array of each stress period is read on from a binary data file: the re-run's
// periods read their own layer records again.
TEST(KfwRerun, ArraysReadFromExternalBinaryFilesAreReadAgain) {
  RunFolder run("small");
  kfw_without_parameter_values(run);
  run.put("karstel.nam", run.get("karstel.nam") + "RCH 21 rch.txt\nDATA(BINARY) 41 rech.bin\n");
  ASSERT_TRUE(run.replace_first("bas.txt", "FREE chtoch", "FREE chtoch STOPERROR 1000"));
  run.put("rch.txt", "1 0\n0\nEXTERNAL 41 1.0 (BINARY) -1\n0\nEXTERNAL 41 1.0 (BINARY) -1\n");
  std::string bin;
  for (const float rate : {0.001f, 0.002f}) {
    const int step_period[2] = {1, 1};
    const float times[2] = {1.0f, 1.0f};
    const int dims[3] = {3, 2, 1};
    bin.append(reinterpret_cast<const char*>(step_period), 8);
    bin.append(reinterpret_cast<const char*>(times), 8);
    bin += "        RECHARGE";
    bin.append(reinterpret_cast<const char*>(dims), 12);
    for (int c = 0; c < 6; ++c) bin.append(reinterpret_cast<const char*>(&rate), 4);
  }
  run.put("rech.bin", bin);
  qlnk_karstel_setup();
  karstel_state_save();
  std::vector<float> rates;
  auto days = [&rates] {
    for (int day = 1; day <= 9; ++day) {
      qlnk_karstel_step();
      rates.push_back(karstel_areal_stress_arrays::RECH(2, 1));
    }
  };
  days();
  const std::vector<float> first = rates;
  ASSERT_NE(first.front(), first.back());
  karstel_state_restore();
  rates.clear();
  EXPECT_EQ(stop_status(days), -1);
  EXPECT_EQ(rates, first);
}

// A stress period of three days given one time step runs one step a day. The budget is printed
// at the period's end whatever its step count, as the default output control announces, and
// still at the period's NTSTEPS-th step; the steps between print nothing.
TEST(KfwPeriodEnd, BudgetAndHeadsArePrintedAtTheEndOfEveryStressPeriod) {
  struct Case {
    const char* oc;  // output-control line of the name file, or none (default output control)
    const char* oc_file;
  };
  const Case cases[] = {{"", ""}, {"OC 10 oc.txt\n", "PERIOD 1 STEP 2\n  SAVE BUDGET\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oc);
    RunFolder run("strip_bcf");
    run.put("karstel.nam", std::string("LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nBCF6 11 bcf.txt\n"
                                       "PCG 12 pcg.txt\nDATA(BINARY) 40 cbc.bin REPLACE\n") + c.oc);
    run.put("oc.txt", c.oc_file);
    ASSERT_TRUE(run.replace_first("dis.txt", "1 1 21 1 4 2", "1 1 21 2 4 2"));
    ASSERT_TRUE(run.replace_first("dis.txt", "1.0 1 1.0 SS", "3.0 1 1.0 SS\n1.0 1 1.0 SS"));
    qlnk_karstel_setup();
    for (int day = 1; day <= 4; ++day) qlnk_karstel_step();
    const std::string lst = run.get("karstel.lst");
    auto budget = [&lst](int kstp, int kper) {
      const std::string title = "  VOLUMETRIC BUDGET FOR ENTIRE MODEL AT END OF TIME STEP    " + std::to_string(kstp) +
                                ", STRESS PERIOD   " + std::to_string(kper);
      return lst.find(title) != std::string::npos;
    };
    EXPECT_TRUE(budget(1, 1));
    EXPECT_FALSE(budget(2, 1));
    EXPECT_TRUE(budget(3, 1));
    EXPECT_TRUE(budget(1, 2));
    const bool heads_at_end =
        lst.find("HEAD IN LAYER   1 AT END OF TIME STEP   3 IN STRESS PERIOD    1") != std::string::npos;
    EXPECT_EQ(heads_at_end, std::string(c.oc).empty());  // default output control prints heads too
  }
}
