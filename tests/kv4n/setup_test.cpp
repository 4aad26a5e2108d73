// Set-up of the transport model: its echoes in "qlnk_out_zt", and the stops for missing files
// and bad records, each naming the file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_support.h"

namespace kv = kv4n_module;

namespace {

// Five cells with the first one fixed, and two mobile species starting at 1.0 and 2.0, different
// so that a mix-up of species shows. Advection, dispersion, sources and the solver are switched
// on; the fourth switch, reactions, is off.
kv4n_test::Transport column_transport() {
  kv4n_test::Transport t;
  std::vector<int> st(5, 1);
  st[0] = -1;
  t.btn = kv4n_test::btn_text("T T T F T F F F F F", st, {std::vector<float>(5, 1.0f), std::vector<float>(5, 2.0f)}, 0.25f, 2);
  t.dsp = "dispersivity\n0 2.0\nhorizontal\n0 0.1\nvertical\n0 0.1\ndiffusion\n0 0.0\n";
  return t;
}

// The strip's five columns must match the five statuses and five concentrations per species in
// column_transport().
void write_all(const test_support::TestFolder& run, const kv4n_test::Transport& t) {
  kv4n_test::Strip strip;
  strip.delr.assign(5, 10.0f);
  kv4n_test::write_strip(run, strip);
  kv4n_test::write_transport(run, t);
}

}  // namespace

// Follows the inputs through to the echo: the package list holds the four that are switched on and
// leaves out reactions, and the grid lines repeat the strip's 1 layer, 1 row and 5 columns.
TEST(Kv4nSetup, EchoesTheBannerSummaryAndPackages) {
  test_support::TestFolder run({}, true);
  write_all(run, column_transport());
  ASSERT_EQ(kv4n_test::set_up(), -1);
  EXPECT_EQ(kv::kv4n_control.active, 1);
  const std::string out = run.get("qlnk_out_zt");
  const std::string stars(50, '*');
  EXPECT_TRUE(test_support::has_exact_lines(
      out, {" " + stars, "                     UZF-KV4N", "     Variably-Saturated Reactive Transport of",
            "      Multiple Chemical Species in Soil and", "               Groundwater Systems", " " + stars, "",
            "                         3D Grid:     1 Layers    1 Rows    5 Columns",
            "              Total No. of Cells:     5", "",
            "           No. of Stress Periods:       0", "",
            "                  No. of Species:     2",
            "           No. of Mobile Species:    2",
            "       Units of Time,Length,Mass:    d     m     g   ", "",
            "                   Packages used:",
            "                                     ADV", "                                     DSP",
            "                                     SSM", "                                     GCG", "",
            "     Flow Source/Sink Components:", ""}))
      << out;
  EXPECT_TRUE(test_support::has_exact_lines(
      out, {" ADVECTION IS SOLVED WITH THE UPSTREAM FINITE DIFFERENCE SCHEME",
            " DSP3 -- DISPERSION PACKAGE, VER Vek_3.0, JUNE 1998, INPUT READ FROM UNIT 8003", "", "",
            " DISPERSION PARAMETERS", " ---------------------", ""}))
      << out;
  // These lines come from the default solver text "200 2 3 0": 200 inner and 2 outer iterations,
  // preconditioner 3, and cross-term switch 0, which puts the cross terms on the right-hand side.
  EXPECT_TRUE(test_support::has_exact_lines(
      out, {" GCG3 -- GENERALIZED CONJUGATE GRADIENT SOLVER PACKAGE, VER Vek_3.0, JUNE 1998 INPUT READ FROM UNIT 8006",
            " MAXIMUM OF    2 OUTER ITERATIONS", "        AND  200 INNER ITERATIONS ALLOWED FOR CLOSURE",
            " THE PRECONDITIONING TYPE SELECTED IS MODIFIED INCOMPLETE CHOLESKY (MIC).",
            " DISPERSION CROSS TERMS LUMPED INTO RIGHT-HAND-SIDE",
            "        516 ELEMENTS OF THE  X ARRAY USED BY THE GCG PACKAGE",
            "       1206 ELEMENTS OF THE IX ARRAY USED BY THE GCG PACKAGE", "", "", "", ""}))
      << out;
  // The second solver record, "1.0 1.0E-6 1", shows up here as the acceleration parameter, the
  // closure criterion 0.10000E-05 and the printout interval.
  EXPECT_TRUE(test_support::has_exact_lines(
      out, {"              SOLUTION BY THE GENERALIZED CONJUGATE GRADIENT ISOLVE",
            "              -----------------------------------------------------",
            "          MAXIMUM OUTER ITERATIONS ALLOWED FOR CLOSURE =        2",
            "          MAXIMUM INNER ITERATIONS ALLOWED FOR CLOSURE =      200",
            "                         PRECONDITIONING TYPE SELECTED =    3",
            "                                ACCELERATION PARAMETER =     1.0000    ",
            "            CONCENTRATION CHANGE CRITERION FOR CLOSURE =    0.10000E-05",
            "            GCG CONCENTRATION CHANGE PRINTOUT INTERVAL =        1"}))
      << out;
  // Starting state: the fixed cell and the species' concentrations; inactive cells none here.
  EXPECT_EQ(kv::kv4n_arrays.ICSTAT(1, 2), -1);
  // Species 2 starts at 2.0 and species 1 at 1.0, so this also shows that the second block of
  // concentrations went to the second species.
  EXPECT_EQ(kv::kv4n_arrays.CONC(3, 2), 2.0f);
  EXPECT_EQ(kv::kv4n_arrays.DZ(2, 1, 1), 100.0f);
  // Two columns of 10 m and half of the third: 20 + 5 = 25.
  EXPECT_EQ(kv::kv4n_arrays.XCEN(3), 25.0f);
  // Middle of the single layer, which reaches from 0 to 100.
  EXPECT_EQ(kv::kv4n_arrays.ZCEN(3, 1, 1), 50.0f);
}

// Without "karstel_zt.nam" the transport model stays off.
TEST(Kv4nSetup, StaysOffWithoutItsNameFile) {
  test_support::TestFolder run({}, true);
  write_all(run, column_transport());
  // The other transport files stay in the folder, so the name file alone decides; set-up must
  // still end normally, with status -1.
  std::filesystem::remove(run.path() / "karstel_zt.nam");
  ASSERT_EQ(kv4n_test::set_up(), -1);
  EXPECT_EQ(kv::kv4n_control.active, 0);
}

// Each bad input stops with a non-zero status and a message naming the file (and line).
TEST(Kv4nSetup, BadInputsStopNamingFileAndLine) {
  // A change edits either the folder, where it takes effect at once, or the transport texts, which
  // the loop below writes out again. The expected text is only a part of the console output.
  struct Case {
    const char* what;
    std::function<void(const test_support::TestFolder&, kv4n_test::Transport&)> change;
    std::string expect;
  };
  // Line numbers in the messages count from 1 in the text as written: in the half-saturation case
  // "0.0" is the fifth line of rct.txt. The short layer loses its last 6 characters, which leaves
  // three of the five values of species 2. The first entry's change does nothing, because the loop
  // itself deletes that file.
  const std::vector<Case> cases = {
      {"missing package file", [](const test_support::TestFolder&, kv4n_test::Transport&) {},
       "KV4N INPUT ERROR: CANNOT OPEN THE FILE \"gcg.txt\" NAMED ON LINE 6 OF \"karstel_zt.nam\""},
      {"short name file",
       [](const test_support::TestFolder& f, kv4n_test::Transport&) { f.put("karstel_zt.nam", "btn.txt\nadv.txt\n"); },
       "THE NAME FILE NEEDS SEVEN FILE NAMES; RECORD 3 IS MISSING IN FILE \"karstel_zt.nam\""},
      {"long name",
       [](const test_support::TestFolder& f, kv4n_test::Transport&) {
         // The name has 41 characters. It is also the only record, so the expected message
         // requires its length to be checked before the missing second record is noticed.
         f.put("karstel_zt.nam", "btn_input_with_a_name_too_long_for_it.txt\n");
       },
       "IS LONGER THAN 30 CHARACTERS IN FILE \"karstel_zt.nam\" (LINE 1)"},
      {"letters for NSPEC",
       [](const test_support::TestFolder&, kv4n_test::Transport& t) {
         t.btn.replace(t.btn.find("\n2 2\n"), 5, "\nx 2\n");
       },
       "CANNOT READ NSPEC AND NMOBIL IN FILE \"btn.txt\" (LINE 4)"},
      {"no species", [](const test_support::TestFolder&, kv4n_test::Transport& t) { t.btn.replace(t.btn.find("\n2 2\n"), 5, "\n0 0\n"); },
       "THE NUMBER OF SPECIES 0 IS NOT FROM 1 TO 100 IN FILE \"btn.txt\" (LINE 4)"},
      {"solver off",
       [](const test_support::TestFolder&, kv4n_test::Transport& t) { t.btn.replace(t.btn.find("T T T T T"), 9, "T T T T F"); },
       "THE GCG SOLVER PACKAGE (FIFTH SWITCH) MUST BE ON"},
      {"variably saturated on one layer",
       [](const test_support::TestFolder&, kv4n_test::Transport& t) {
         // Turns on the seventh switch, VST, while the strip still has one layer. The text
         // searched for exists only because the loop has already switched reactions on.
         t.btn.replace(t.btn.find("T T T T T F F"), 13, "T T T T T F T");
       },
       "THE VST PACKAGE NEEDS A GRID OF AT LEAST TWO LAYERS IN FILE \"btn.txt\""},
      {"short concentration layer",
       [](const test_support::TestFolder&, kv4n_test::Transport& t) { t.btn.resize(t.btn.size() - 6); },
       "END OF FILE WHILE READING THE CONCENTRATIONS OF SPECIES 2 IN LAYER 1 IN FILE \"btn.txt\""},
      {"bad preconditioner",
       [](const test_support::TestFolder&, kv4n_test::Transport& t) { t.gcg = "200 2 4 0\n1.0 1.0E-6 1\n"; },
       "INVALID PRECONDITIONING TYPE 4 IN FILE \"gcg.txt\" (LINE 1)"},
      {"decay with one constant",
       [](const test_support::TestFolder&, kv4n_test::Transport& t) { t.rct = "reactions\n0 10 1 0 0 0\nrates\n0.2\n"; },
       "REACTION OPTION 10 NEEDS TWO RATE CONSTANTS, K1 AND KS IN FILE \"rct.txt\""},
      {"decay without half-saturation",
       [](const test_support::TestFolder&, kv4n_test::Transport& t) { t.rct = "reactions\n0 10 2 0 0 0\nrates\n0.2\n0.0\n"; },
       "REACTION OPTION 10 NEEDS A HALF-SATURATION CONSTANT KS ABOVE 0 IN FILE \"rct.txt\" (LINE 5)"},
      {"bulk density flag",
       [](const test_support::TestFolder&, kv4n_test::Transport& t) { t.rct = "reactions\n1 0 0 0 0 0\nrhob\n1 1.6\n"; },
       "THE FLAG OF THE BULK DENSITY IS 1; ONLY 0 (ONE VALUE FOR EVERY CELL) IS ACCEPTED IN FILE \"rct.txt\" (LINE 4)"},
  };
  for (const Case& c : cases) {
    test_support::TestFolder run({}, true);
    kv4n_test::Transport t = column_transport();
    // Has to come before the change: the entries that edit the switches look for five T in a row.
    // If a search found nothing, find would give npos and replace would throw std::out_of_range.
    // With reactions on, the cases that spoil rct.txt have a package to act on.
    t.btn.replace(t.btn.find("T T T F T F F"), 13, "T T T T T F F");  // reactions on
    // Written before the change, so that an entry which replaces the name file has the last word
    // on it.
    write_all(run, t);
    c.change(run, t);
    // The texts may have been changed since they were written, so the three that entries alter are
    // put again. The missing-file case must not pass through here, as that would write the gcg.txt
    // it is about to delete.
    if (std::string(c.what) != "missing package file") {
      run.put("btn.txt", t.btn);
      run.put("gcg.txt", t.gcg);
      run.put("rct.txt", t.rct);
    } else {
      std::filesystem::remove(run.path() / "gcg.txt");
    }
    // The message is looked for on the console, so the capture spans set-up only and is closed
    // before the checks.
    testing::internal::CaptureStdout();
    const int status = kv4n_test::set_up();
    const std::string console = testing::internal::GetCapturedStdout();
    // A normal end gives -1, so a status above 0 shows that set-up was stopped with an error.
    EXPECT_GT(status, 0) << c.what;
    EXPECT_NE(console.find(c.expect), std::string::npos) << c.what << "\n" << console;
  }
}
