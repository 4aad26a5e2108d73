// Set-up of a small KARSTEL grid (3 columns, 2 rows, 2 layers) from its name file: the listing
// file, the grid block, the arrays under every array-control form, multipliers, zones and the
// parameter values; and the name-file and discretisation errors that stop the run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_packages.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_karstel_day.h"
#include "linkage/qlnk_module.h"
#include "platform/stop.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::lines_of;
using test_support::rtrim;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace ut = karstel_unit_table;

// The set-up takes no argument: it finds karstel.nam in the folder RunFolder prepares and leaves
// its results in namespace-level variables, which the checks read after the call. Grid arrays are
// indexed from 1 as (column, row, layer).
TEST(KarstelSetup, ReadsTheSmallGrid) {
  RunFolder run("small");
  qlnk_karstel_setup();
  // These three are ASSERTs because the array checks below index up to column 3, row 2 and layer
  // 2; with a smaller grid those reads would leave the arrays.
  ASSERT_EQ(gb::NCOL, 3);
  ASSERT_EQ(gb::NROW, 2);
  ASSERT_EQ(gb::NLAY, 2);
  EXPECT_EQ(gb::NPER, 2);
  EXPECT_EQ(gb::ITIMEUNIT, 4);
  EXPECT_EQ(gb::ILENUNIT, 2);
  EXPECT_EQ(gb::ITRANSIENT, 1);
  // Two layers without confining beds need two bottom surfaces. The third index of BOTELEV starts
  // at 0, which is the top of layer 1, so 10 is that top, 4 a bottom in layer 1 and -2 the bottom
  // of layer 2.
  EXPECT_EQ(gb::NBOTELEV, 2);
  EXPECT_EQ(gb::ICHTOCH, 1);
  EXPECT_EQ(gb::IFREEFMT, 1);
  EXPECT_FLOAT_EQ(gb::DELR(2), 100.0f);
  EXPECT_FLOAT_EQ(gb::DELC(2), 60.0f);
  EXPECT_FLOAT_EQ(gb::BOTELEV(3, 2, 0), 10.0f);
  EXPECT_FLOAT_EQ(gb::BOTELEV(1, 2, 1), 4.0f);
  EXPECT_FLOAT_EQ(gb::BOTELEV(2, 1, 2), -2.0f);
  EXPECT_FLOAT_EQ(gb::PERLEN(1), 7.0f);
  EXPECT_EQ(gb::NTSTEPS(1), 3);
  EXPECT_FLOAT_EQ(gb::TSMULT(1), 2.0f);
  EXPECT_EQ(gb::ISTEADY(2), 0);
  // The sign carries the meaning: negative is a fixed head, zero a no-flow cell, positive a cell
  // whose head is computed. The same column and row can differ by layer, as cell (2, 2) does here.
  EXPECT_EQ(gb::IBOUND(3, 1, 1), -1);
  EXPECT_EQ(gb::IBOUND(2, 2, 1), 0);
  EXPECT_EQ(gb::IBOUND(2, 2, 2), 1);
  EXPECT_EQ(kv4n_module::kv4n_control.MXCNH, 1);
  // Starting heads: OPEN/CLOSE for layer 1, EXTERNAL with multiplier 2 for layer 2.
  EXPECT_FLOAT_EQ(gb::STRT(2, 1, 1), 8.5f);
  // The multiplier is already applied in STRT: a value of 1.5 in the file gives 3.0 here.
  EXPECT_FLOAT_EQ(gb::STRT(3, 2, 2), 3.0f);
  EXPECT_DOUBLE_EQ(gb::HNEW(1, 1, 2), 6.0);
  // The expected value is widened from float on purpose. -999.99 has no exact float, so the double
  // literal -999.99 differs from the stored value by far more than EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(gb::HNEW(2, 2, 1), static_cast<double>(-999.99f));  // no-flow cell
  EXPECT_DOUBLE_EQ(gb::HNEW(3, 1, 1), 9.0);                            // fixed head keeps STRT
  // Addresses are compared, not heads: a separate array holding equal values would fail this
  // check.
  EXPECT_EQ(gb::DDREFHEAD, &gb::STRT);
  EXPECT_FLOAT_EQ(gb::HDRYVAL, 1.0e30f);
  EXPECT_EQ(gb::LAYTRANHD(1), -1);
  // HEADNG counts from 0, unlike the grid arrays, so the second heading is element 1.
  EXPECT_EQ(karstel_run_record::HEADNG[0].str(), "# heading one of the small grid");
  EXPECT_EQ(karstel_run_record::HEADNG[1].str(), "# heading two");
  EXPECT_EQ(upw_property_block::LAYTYP.size(), 2);
  // Output control (word form) and the clock.
  EXPECT_EQ(gb::IHEADUNIT, 30);
  EXPECT_EQ(gb::IHEADPFMT, 3);
  EXPECT_EQ(gb::LABELDDN, 1);
  EXPECT_EQ(gb::IOCPER, 1);
  EXPECT_EQ(gb::IOCSTEP, 1);
  // The set-up leaves the clock at the start of the first stress period, before any time step has
  // run.
  EXPECT_EQ(karstel_day_clock::KPER, 1);
  EXPECT_EQ(karstel_day_clock::INEWPERIOD, 1);
  EXPECT_EQ(ut::unit(ut::Slot::OC), 10);
  EXPECT_EQ(ut::unit(ut::Slot::DIS), 9);
  // Multiplier arrays: constant, read, and (ramp + half) * ramp left to right.
  namespace pb = karstel_parameter_block;
  // The third array is read below by number, so the count must hold first.
  ASSERT_EQ(pb::MULTCOUNT, 3);
  EXPECT_EQ(pb::MULTNAME(3).str(), "Combo");
  EXPECT_FLOAT_EQ(pb::MULTARRAY(3, 1, 1), 0.5f);
  // The last index is the number of the multiplier array, after column and row. At column 3, row
  // 2, half is 0.5 and ramp is 6, so Combo is (6 + 0.5) * 6 = 39. Giving the product precedence
  // would yield 6 + 0.5 * 6 = 9, so this cell tells the two orders apart.
  EXPECT_FLOAT_EQ(pb::MULTARRAY(3, 2, 2), 6.0f);
  EXPECT_FLOAT_EQ(pb::MULTARRAY(3, 2, 3), 39.0f);
  ASSERT_EQ(pb::ZONECOUNT, 1);
  EXPECT_EQ(pb::ZONEARRAY(1, 2, 1), 2);
  // Parameter values.
  EXPECT_EQ(pb::NPVAL, 2);
  EXPECT_EQ(pb::NPRMDEF, 2);
  EXPECT_EQ(pb::PRMNAME(2).str(), "rech_a");
  EXPECT_FLOAT_EQ(pb::PRMVALUE(1), 5.0f);
  // A value from the parameter file does not bring a type with it, so the type is still blank
  // after the set-up.
  EXPECT_TRUE(pb::PRMTYPE(1).blank());
  // Without karstel.obs there is no observation output.
  EXPECT_EQ(qlnk_module::qlnk_control.obs_switch, 0);
  EXPECT_FALSE(plat::file_exists("qlnk_out_qk_gwhead_obs"));
}

TEST(KarstelSetup, ListingLinesOfTheSmallGrid) {
  RunFolder run("small");
  qlnk_karstel_setup();
  const std::string lst = run.get("karstel.lst");
  // Blanks count in these lines, including trailing ones. Each heading is one leading blank plus
  // 80 columns: the first has 31 characters and 49 blanks of padding, the second 13 and 67. The
  // opened file name is padded to 200 characters. Each block is looked up in the whole listing by
  // itself, so the order of the blocks here proves nothing about their order in the file.
  const std::vector<std::vector<std::string>> blocks = {
      {"                                  KARSTEL-ZKR      ",
       "      GRIDDED FINITE-DIFFERENCE GROUNDWATER-FLOW MODEL",
       "                            VERSION 1.0.5 05/14/2012",
       "                    BASED ON KARSTEL-BASE VERSION 1.9.01 05/01/2012", "", " LIST FILE: karstel.lst",
       "                         UNIT    7"},
      {" ", " OPENING heads.bin", " FILE TYPE:DATA(BINARY)   UNIT   30   STATUS:REPLACE",
       " FORMAT:BINARY                 ACCESS:SEQUENTIAL          "},
      {" OPENING strt2.txt", " FILE TYPE:DATA   UNIT   32   STATUS:UNKNOWN"},
      {" ", " BAS -- BASIC PACKAGE, VERSION 7, 5/2/2005 INPUT READ FROM UNIT    8", ""},
      {" DISCRETIZATION INPUT DATA READ FROM UNIT    9"},
      {"    2 LAYERS         2 ROWS         3 COLUMNS", "    2 STRESS PERIOD(S) IN SIMULATION",
       " MODEL TIME UNIT IS DAYS", " MODEL LENGTH UNIT IS METERS"},
      {" ", "                     DELR =   100.000    "},
      {" ", " TOP ELEVATION OF LAYER 1 =   10.0000    "},
      {"", "", "             MODEL LAYER BOTTOM EL. FOR LAYER   1",
       " READING ON UNIT    9 WITH FORMAT: (3F5.0)             "},
      {" ", "   MODEL LAYER BOTTOM EL. =  -2.00000     FOR LAYER   2"},
      {" ", "", " STRESS PERIOD     LENGTH       TIME STEPS     MULTIPLIER FOR DELT    SS FLAG",
       " " + std::string(76, '-'),
       "        1         7.000000          3                    2.000         TR",
       "        2         2.000000          2                    1.000         TR", "", " TRANSIENT SIMULATION"},
      {" # heading one of the small grid" + std::string(80 - 31, ' '), " # heading two" + std::string(67, ' '),
       " # third comment", " THE FREE FORMAT OPTION HAS BEEN SELECTED",
       " CALCULATE FLOW BETWEEN ADJACENT CONSTANT-HEAD CELLS"},
      {" ", "           BOUNDARY ARRAY =              1 FOR LAYER   2"},
      {" ", " AQUIFER HEAD WILL BE SET TO  -999.99     AT ALL NO-FLOW NODES (IBOUND=0)."},
      {" ", " OPENING FILE ON UNIT   99:", " strt1.txt" + std::string(191, ' ')},
      {" ", " OUTPUT CONTROL IS SPECIFIED ONLY AT TIME STEPS FOR WHICH OUTPUT IS DESIRED",
       " DRAWDOWN WILL BE SAVED WITH FORMAT: (3F8.2)             ", " SAVED DRAWDOWN WILL BE LABELED",
       " HEAD PRINT FORMAT CODE IS   3    DRAWDOWN PRINT FORMAT CODE IS   0",
       " HEADS WILL BE SAVED ON UNIT   30    DRAWDOWNS WILL BE SAVED ON UNIT   31"},
      {" ", " ZONE OPTION, INPUT READ FROM UNIT   34", "     1 ZONE ARRAYS"},
      {" Calculated multiplier array: Combo     ", "                           ARRAY ramp",
       "                         + ARRAY half", "                         * ARRAY RAMP"},
      {" NUMBER OF PARAMETER VALUES TO BE READ FROM PARAMETER VALUE FILE:    2", "",
       " INFORMATION ON PARAMETERS LISTED IN PARAMETER FILE", "               VALUE IN",
       "    NAME     PARAMETER FILE", " ----------  --------------"},
      {" " + std::string(77, '-'),
       " FOR THE PARAMETERS LISTED IN THE TABLE ABOVE, PARAMETER VALUES IN INDIVIDUAL",
       " PACKAGE INPUT FILES ARE REPLACED BY THE VALUES FROM THE PARAMETER INPUT FILE."},
  };
  for (const auto& b : blocks) EXPECT_TRUE(has_exact_lines(lst, b)) << "missing block starting: " << b.front();
  // Comment lines after the listing line are echoed unchanged, all 300 characters.
  EXPECT_TRUE(has_exact_lines(lst, {"# comment after the listing line" + std::string(300 - 32, ' ')}));
}

// Name files that stop the run: each case replaces karstel.nam of the fixture.
TEST(KarstelSetup, NameFileErrorsStop) {
  struct Case {
    const char* what;
    std::string nam;
    const char* listing_text;  // expected in the listing file, when one was created
  };
  // A sound remainder of a name file, so that the line added after it is what stops the run. Unit
  // 32 belongs to it because the starting heads of layer 2 are read from there.
  const std::string rest = "BAS6 8 bas.txt\nDIS 9 dis.txt\nDATA 32 strt2.txt\n";
  const std::vector<Case> cases = {
      {"first line not LIST", "DIS 9 dis.txt\nLIST 7 karstel.lst\n", nullptr},
      {"empty name file", "# only a comment\n\n", nullptr},
      {"illegal type", "LIST 7 karstel.lst\n" + rest + "WELL 20 dis.txt\n", " ILLEGAL FILE TYPE IN NAME FILE: WELL"},
      {"LIST twice", "LIST 7 karstel.lst\nLIST 11 other.lst\n", " ILLEGAL FILE TYPE IN NAME FILE: LIST"},
      {"unit used twice", "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 8 dis.txt\n",
       " CANNOT OPEN dis.txt ON UNIT   8 BECAUSE UNIT IS ALREADY BEING USED"},
      {"unit of the watershed log", "LIST 7 karstel.lst\nBAS6 9003 bas.txt\n",
       " CANNOT OPEN bas.txt ON UNIT9003 BECAUSE UNIT IS ALREADY BEING USED"},
      {"missing package file", "LIST 7 karstel.lst\n" + rest + "RIV 20 nosuchfile.riv\n",
       " *** ERROR OPENING FILE \"nosuchfile.riv\" ON UNIT    20"},
      {"no basic package", "LIST 7 karstel.lst\nDIS 9 dis.txt\n", "  BAS PACKAGE FILE HAS NOT BEEN OPENED."},
      {"MNW1 with MNW2", "LIST 7 karstel.lst\n" + rest + "MNW1 20 strt1.txt\nMNW2 21 dis.txt\n",
       " MNW1 and MNW2 cannot both be active in the same simulation"},
      {"missing unit", "LIST 7 karstel.lst\nBAS6 bas.txt\n", nullptr},
      {"GMG solver", "LIST 7 karstel.lst\n" + rest + "GMG 20 strt1.txt\n",
       " The GMG solver is not included in this version of KARSTEL"},
  };
  for (const auto& c : cases) {
    // A new folder for each case keeps the listing of an earlier case from satisfying the search
    // below.
    RunFolder run("small");
    run.put("karstel.nam", c.nam);
    // This must come before the set-up: it occupies the log's unit, which is what makes the BAS6
    // line on unit 9003 collide.
    plat::open_unit(plat::LOG_UNIT, "simulation.out", plat::output_options());
    // stop_status catches the stop and hands back its status, so the loop can go on to the next
    // case. A call that returns without stopping gives -1, as a later test shows.
    EXPECT_EQ(stop_status([] { qlnk_karstel_setup(); }), 1) << c.what;
    if (c.listing_text != nullptr) {
      const std::string lst = run.get("karstel.lst");
      EXPECT_NE(lst.find(c.listing_text), std::string::npos) << c.what << "\n" << lst;
    }
    // A package file of the name file is opened read-only and never created.
    EXPECT_FALSE(plat::file_exists("nosuchfile.riv")) << c.what;
  }
}

TEST(KarstelSetup, PackageKeysAreCaseInsensitiveButExact) {
  RunFolder run("small");
  // The keys mix lower and upper case and one file name is quoted. dis.txt is listed on units 9
  // and 21: one file may be open on two units, whereas one unit for two files stops the run. No
  // output-control file is listed, which leads to the defaults checked below.
  run.put("karstel.nam", "list 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nDATA 32 strt2.txt\nlmt6 20 strt1.txt\nfmp 21 'dis.txt'\n"
                         "sip 19 sip.txt\n");
  qlnk_karstel_setup();
  EXPECT_EQ(ut::unit(ut::Slot::LMT6), 20);
  EXPECT_EQ(ut::unit(ut::Slot::FMP), 21);
  // Unit 0 marks a package that the name file does not list.
  EXPECT_EQ(ut::unit(ut::Slot::OC), 0);
  // Without an output-control file the defaults are written.
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_exact_lines(lst, {" ", " DEFAULT OUTPUT CONTROL",
                              " THE FOLLOWING OUTPUT COMES AT THE END OF EACH STRESS PERIOD:",
                              " TOTAL VOLUMETRIC BUDGET", "           HEAD"}));
  EXPECT_EQ(gb::IOFLG(2, 1), 1);
}

// Every package that a name file can list is built: the set-up's check of the listed packages
// lets each of them through, and a name file of built packages only runs.
TEST(KarstelSetup, EveryListablePackageIsBuilt) {
  RunFolder listed("small");
  qlnk_karstel_setup();
  // Slots are numbered from 1, and the number doubles as the value of the Slot enumeration. A slot
  // whose key is empty or does not start with a capital letter is passed over.
  for (int s = 1; s <= ut::NIUNIT; ++s) {
    const std::string key(ut::CUNIT(s).view());
    const bool listable = !key.empty() && key[0] >= 'A' && key[0] <= 'Z';
    if (listable) {
      EXPECT_TRUE(package_built(static_cast<ut::Slot>(s))) << key;
      // Any non-zero unit marks the package as listed; 1000 + s gives each slot its own number. No
      // file is opened on these units here.
      ut::IUNIT(s) = 1000 + s;
    }
  }
  // -1 means that the check returned normally with every listable package marked.
  EXPECT_EQ(stop_status([] { stop_on_unbuilt_packages("karstel.nam"); }), -1);
  // This object lives until the end of the test, so the folder is left by hand before the next one
  // is entered.
  listed.leave();
  // Every built package of the name file: the set-up and the first day run.
  RunFolder run("small");
  // The lines are joined straight onto the fixture's name file, which must therefore end with a
  // line break, and units 40 to 42 must be free in it.
  run.put("karstel.nam", run.get("karstel.nam") + "LMT6 40 strt1.txt\nPCGN 41 dis.txt\nFMP 42 bas.txt\n");
  qlnk_karstel_setup();
  // The step works on the state that the set-up leaves behind, so it cannot come first. It moves
  // the clock to time step 1.
  qlnk_karstel_step();
  EXPECT_EQ(ut::unit(ut::Slot::PCGN), 41);
  EXPECT_EQ(karstel_day_clock::KSTP, 1);
}

// Discretisation files that stop the run, with the line the listing shows.
TEST(KarstelSetup, DiscretisationErrorsStop) {
  // A discretisation file is put together as head, then the shared arrays, then periods. The head
  // holds layers, rows, columns, periods and the time and length codes, followed by one
  // confining-bed flag per layer; a period line holds length, steps, multiplier and SS or TR.
  struct Case {
    std::string head, periods;
    const char* text;
  };
  // In reading order: column widths, row widths, top of layer 1, bottom of layer 1, bottom of
  // layer 2. This fits two layers without confining beds, so a case with another layer count must
  // stop before reaching it.
  const std::string arrays =
      "CONSTANT 100.0\nCONSTANT 50.0\nCONSTANT 10.0\nCONSTANT 5.0\nCONSTANT -2.0\n";
  const std::vector<Case> cases = {
      {"0 2 3 1 4 2\n", "", "LAYERS, ROWS, COLUMNS AND STRESS PERIODS MUST EACH BE AT LEAST 1"},
      {"2 2 3 0 4 2\n0 0\n", "", "LAYERS, ROWS, COLUMNS AND STRESS PERIODS MUST EACH BE AT LEAST 1"},
      {"2 2 3 1 4 2\n0 0\n", "10.0 1 1.0 XX\n", " SSFLAG MUST BE EITHER \"SS\" OR \"TR\" -- STOP EXECUTION (SGWF2BAS7ARDIS)"},
      {"2 2 3 1 4 2\n0 0\n", "10.0 0 1.0 TR\n", " THERE MUST BE AT LEAST ONE TIME STEP IN EVERY STRESS PERIOD"},
      {"2 2 3 1 4 2\n0 0\n", "0.0 1 1.0 TR\n", " PERLEN MUST NOT BE 0.0 FOR TRANSIENT STRESS PERIODS"},
      {"2 2 3 1 4 2\n0 0\n", "5.0 1 0.0 TR\n", " TSMULT MUST BE GREATER THAN 0.0"},
      {"2 2 3 1 4 2\n0 0\n", "-5.0 1 1.0 SS\n", " PERLEN CANNOT BE LESS THAN 0.0 FOR ANY STRESS PERIOD"},
      {"2 2 3 1 4 2\n0 0\n", "10.0 1 1.0\n", " SSFLAG MUST BE EITHER"},
      {"2 2 3 1 4 x\n", "", " FILE UNIT    9 : ERROR CONVERTING \"x\" TO AN INTEGER IN LINE:"},
  };
  for (const auto& c : cases) {
    RunFolder run("small");
    run.put("karstel.nam", "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\n");
    // A head without its flag line is 12 characters long, so with no periods it stays under 14 and
    // goes out alone. The zero-period case has 16 characters with its flags and still gets the
    // arrays. Changing the length of a head can therefore change which file is written.
    run.put("dis.txt", c.head + (c.periods.empty() && c.head.size() < 14 ? "" : arrays) + c.periods);
    EXPECT_EQ(stop_status([] { qlnk_karstel_setup(); }), 1) << c.text;
    EXPECT_NE(run.get("karstel.lst").find(c.text), std::string::npos) << c.text;
  }
}

TEST(KarstelSetup, ConfiningBedsAndUnitCodes) {
  RunFolder run("small");
  run.put("karstel.nam", "LIST 7 karstel.lst\nBAS6 8 bas3.txt\nDIS 9 dis3.txt\nSIP 19 sip.txt\n");
  // Three layers, one row, two columns. The flags are split over two lines and separated by a
  // comma, and all three are 1. After the two widths come the top, 100, and the bottoms going
  // down: layer 1 at 90, its bed at 80, layer 2 at 70, its bed at 60, layer 3 at 50. A length of
  // 0.0 is accepted because the period is steady.
  run.put("dis3.txt",
            "3 1 2 1 7 -1\n1, 1\n1\nCONSTANT 10\nCONSTANT 10\nCONSTANT 100\nCONSTANT 90\nCONSTANT 80\n"
            "CONSTANT 70\nCONSTANT 60\nCONSTANT 50\n0.0 1 1.0 ss\n");
  // The empty first line is the options line and has to stay: it leaves free format off, and
  // without it the first CONSTANT line would be taken for options.
  run.put("bas3.txt", "\nCONSTANT 1\nCONSTANT 1\nCONSTANT 1\n     -1.0\nCONSTANT 95\nCONSTANT 85\nCONSTANT 75\n");
  qlnk_karstel_setup();
  // The flag turns into a running bed number, 1 and 2. The lowest layer has no bed beneath it, so
  // its flag of 1 is reset to 0.
  EXPECT_EQ(gb::LAYCONFBED(1), 1);
  EXPECT_EQ(gb::LAYCONFBED(2), 2);
  EXPECT_EQ(gb::LAYCONFBED(3), 0);
  // Each bed takes one surface, so the layer bottoms sit at 1, 3 and 5, and three layers plus two
  // beds make five surfaces. Surface 4 is the bottom of the second bed, at 60.
  EXPECT_EQ(gb::LBOTIDX(1), 1);
  EXPECT_EQ(gb::LBOTIDX(2), 3);
  EXPECT_EQ(gb::LBOTIDX(3), 5);
  EXPECT_EQ(gb::NBOTELEV, 5);
  EXPECT_FLOAT_EQ(gb::BOTELEV(1, 1, 4), 60.0f);
  // The codes 7 and -1 in the file lie outside the known units and are turned into 0, undefined,
  // rather than stopping the run.
  EXPECT_EQ(gb::ITIMEUNIT, 0);
  EXPECT_EQ(gb::ILENUNIT, 0);
  EXPECT_EQ(gb::ITRANSIENT, 0);
  EXPECT_EQ(gb::IFREEFMT, 0);
  EXPECT_FLOAT_EQ(gb::HNOFLO, -1.0f);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_exact_lines(lst, {"  Confining bed flag for each layer:", "   1   1   0"}));
  EXPECT_TRUE(has_exact_lines(lst, {" MODEL TIME UNIT IS UNDEFINED", " MODEL LENGTH UNIT IS UNDEFINED"}));
  EXPECT_TRUE(has_exact_lines(lst, {"", " STEADY-STATE SIMULATION"}));
  EXPECT_TRUE(has_exact_lines(lst, {" ", " BOT. EL. OF QUASI-3D BED =   80.0000     FOR LAYER   1"}));
}

TEST(KarstelSetup, ObservationCells) {
  RunFolder run("small");
  // 3 columns: cell 3 is row 1, column 3; cell 4 is row 2, column 1.
  run.put("karstel.obs", "observation cells\n3\ncell layer\n3 1\n4, 2\n6 1\n");
  qlnk_karstel_setup();
  const auto& q = qlnk_module::qlnk_control;
  ASSERT_EQ(q.obs_switch, 1);
  ASSERT_EQ(q.obs_cell_count, 3);
  EXPECT_EQ(q.obs_cell_row(1), 1);
  EXPECT_EQ(q.obs_cell_col(1), 3);
  EXPECT_EQ(q.obs_cell_row(2), 2);
  EXPECT_EQ(q.obs_cell_col(2), 1);
  EXPECT_EQ(q.obs_cell_lay(2), 2);
  // Cells are numbered along the rows: cell 6 is row (6 - 1) / 3 + 1 = 2 and column (6 - 1) % 3 +
  // 1 = 3.
  EXPECT_EQ(q.obs_cell_col(3), 3);
  // The set-up writes the heading alone; no head values follow until later.
  EXPECT_EQ(run.get("qlnk_out_qk_gwhead_obs"),
            " Head values (m) for selected cells\n cells in same order as in karstel.obs\n\n");
}

TEST(KarstelSetup, ObservationCellsOutsideTheGridStop) {
  // Of the 2 * 3 = 6 cells in 2 layers: cell 7 is too high, cell 0 too low, layer 3 does not
  // exist, and the last file announces two cells but lists one.
  for (const char* obs : {"t\n1\nh\n7 1\n", "t\n1\nh\n0 1\n", "t\n1\nh\n2 3\n", "t\n2\nh\n2 1\n"}) {
    RunFolder run("small");
    run.put("karstel.obs", obs);
    EXPECT_EQ(stop_status([] { qlnk_karstel_setup(); }), 1) << obs;
  }
  RunFolder run("small");
  // A count of zero is valid and needs no cell lines.
  run.put("karstel.obs", "t\n0\n");
  qlnk_karstel_setup();
  EXPECT_EQ(qlnk_module::qlnk_control.obs_cell_count, 0);
  // The file is still created and holds just the heading: 36 + 39 + 1 = 76 characters, line breaks
  // included.
  EXPECT_EQ(run.get("qlnk_out_qk_gwhead_obs").size(), 76u);
}
