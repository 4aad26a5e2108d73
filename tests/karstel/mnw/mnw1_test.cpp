// Multi-node wells (version 1): the input-line and number readers, rounding, the options line,
// the stress-period records, the conductances, the advance and formulation of a two-node well,
// cut-off and restart, the budget with its output files, the per-site series, the flow-link
// records, and a whole steady run of a pumping well checked against the Thiem solution.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/mnw/gwf2mnw17.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "karstel/mnw/mnw_support.h"
#include "karstel/observations/lmt7.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace mw1 = mnw1_well_data;
namespace ut = karstel_unit_table;
using namespace mnw1_row;

namespace {

constexpr double kMnw1Pi = 3.141592653589793;

double mnw1_head(int j, int i, int k = 1) { return gb::HNEW(j, i, k); }

// Terms fill the budget table from slot 1 and NBUDNEXT is the next free slot, so the search stops
// before it. Names are compared with their leading blanks, right-aligned in 16 characters. Index 3
// is the rate in and 4 the rate out. A missing name fails the test without ending it.
float mnw1_budget_rate(const std::string& name, int which) {
  for (int m = 1; m < karstel_budget_table::NBUDNEXT; ++m)
    if (karstel_budget_table::BUDNAM(m).view() == name) return karstel_budget_table::BUDVAL(which, m);
  ADD_FAILURE() << "no budget term " << name;
  return 0.0f;
}

// Asked for anew at each call, since a redirection puts another unit in the slot while it lasts.
int mnw1_unit() { return ut::unit(ut::Slot::MNW1); }

// Sets up the Thiem fixture with the given package file and reads the first stress period.
void setup_with(RunFolder& run, const std::string& mnw1) {
  // The file must be in place before the set-up, which reads its options. The period is then read
  // by a direct call and no day is run, so the heads stay at their starting values.
  run.put("mnw1.txt", mnw1);
  qlnk_karstel_setup();
  GWF2MNW17RP(mnw1_unit(), 0, ut::unit(ut::Slot::LPF), 0, 0, 1, 1);
}

// The line reader on a file of its own, with the package's slot in place.
struct LineFile {
  // No model is set up here, so the slot table has to be made by hand before its entry can be set.
  // A failed open is only recorded, because a constructor cannot hold an ASSERT.
  explicit LineFile(const std::string& name) {
    ut::IUNIT.allocate(1, ut::NIUNIT, 0);
    mw1::SAVED_INPUT_UNIT = plat::MNW1_REDIRECT_UNIT;
    ut::IUNIT(static_cast<int>(ut::Slot::MNW1)) = 30;
    EXPECT_EQ(plat::open_unit(30, name, plat::input_options()), 0);
  }
  int in = 30;
  std::string next(int& istat) {
    std::string line;
    SMNW1_READLINE(in, line, istat);
    // The trailing blanks are cut; for a line of blanks the search gives npos, which wraps to 0
    // and leaves an empty string.
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
};

}  // namespace

TEST(Mnw1Reader, LinesSkipCommentsFollowRedirectionAndReportMarkers) {
  RunFolder run;
  // The comment line and the tail after the exclamation mark vanish, and after RETURN CONTROL in
  // more.txt reading goes on behind the REDIRECT line. Text after the END marker is cut, while
  // text after the STOP marker stays.
  run.put("main.txt",
          "# comment\n10 20 ! tail\nREDIRECT: more.txt\nafter redirect\nx <END> gone\n<STOP> y\nreturn control\n");
  run.put("more.txt", "# inside\nfrom more\nRETURN CONTROL\nnever read\n");
  LineFile f("main.txt");
  struct Case {
    std::string line;
    int istat, unit;
  };
  const std::vector<Case> cases = {
      {"10 20", 0, 30},
      {"from more", 0, plat::MNW1_REDIRECT_UNIT},
      {"after redirect", 0, 30},
      {"x <END>", 1, 30},
      {"<STOP> y", 2, 30},
  };
  for (const Case& c : cases) {
    int istat = -9;
    EXPECT_EQ(f.next(istat), c.line);
    EXPECT_EQ(istat, c.istat) << c.line;
    EXPECT_EQ(f.in, c.unit) << c.line;
    EXPECT_EQ(mnw1_unit(), c.unit) << c.line;
  }
  // RETURN CONTROL on the main file ends the input.
  int istat = 0;
  // The main file ends with these words in small letters, more.txt with capitals, so the marker
  // has to be matched in either case.
  EXPECT_EQ(f.next(istat).substr(0, 3), "EOF");
  EXPECT_EQ(istat, -1);
  EXPECT_FALSE(plat::unit_is_open(plat::MNW1_REDIRECT_UNIT));
}

TEST(Mnw1Reader, BadRedirectionsStopNamingFileAndLine) {
  struct Case {
    std::string main, more, text;
  };
  // A redirected file may not redirect further, even to a file that exists, and the message names
  // the file that holds the offending line. The second case needs none.txt to be absent.
  const std::vector<Case> cases = {
      {"1\nREDIRECT: more.txt\n", "REDIRECT: main.txt\n", "CANNOT REDIRECT AGAIN IN FILE \"more.txt\" (UNIT 6900, LINE 1)"},
      {"1\nREDIRECT: none.txt\n", "", "CANNOT BE OPENED IN FILE \"main.txt\" (UNIT 30, LINE 2)"},
  };
  for (const Case& c : cases) {
    RunFolder run;
    run.put("main.txt", c.main);
    run.put("more.txt", c.more);
    LineFile f("main.txt");
    int istat = 0;
    f.next(istat);
    testing::internal::CaptureStdout();
    EXPECT_EQ(stop_status([&] { f.next(istat); }), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
  }
}

TEST(Mnw1Reader, NumbersAndRounding) {
  struct Case {
    std::string line;
    int n;
    std::vector<double> want;  // numbers read, then V(N + 1), V(N + 2), NMISS
  };
  // V(N + 1) counts the words passed over that are not numbers, and V(N + 2) is the column where
  // reading ended. In "A 3 B 4" the words A and B make 2, and the 4 stands in column 7. "3 4"
  // asked for four numbers runs on to column 256 with NMISS 2. A lone minus or an unfinished "1e"
  // counts as a word.
  const std::vector<Case> cases = {
      {"5,6:7=8", 4, {5, 6, 7, 8, 0, 7, 0}},
      {"A 3 B 4", 2, {3, 4, 2, 7, 0}},
      {"3 4", 4, {3, 4, 0, 256, 2}},
      {"  -1.5E2 2.5d1 +.5 7.", 4, {-150, 25, 0.5, 7, 0, 21, 0}},
      {"1e 2 - 3", 2, {2, 3, 2, 8, 0}},
  };
  for (const Case& c : cases) {
    plat::Array1<double> v;
    v.allocate(1, c.n + 2, -99.0);
    int nmiss = 0;
    SMNW1_READNUMBERS(v, c.n, c.line, nmiss);
    // NMISS is last in want, so the count read is N less NMISS: for "3 4" that is 4 - 2 = 2, and
    // the two trailing values start at want[2].
    const int got = c.n - static_cast<int>(c.want.back());
    for (int k = 1; k <= got; ++k) EXPECT_DOUBLE_EQ(v(k), c.want[k - 1]) << c.line;
    for (int k = got + 1; k <= c.n; ++k) EXPECT_DOUBLE_EQ(v(k), -99.0) << c.line << " keeps unread values";
    EXPECT_DOUBLE_EQ(v(c.n + 1), c.want[got]) << c.line;
    EXPECT_DOUBLE_EQ(v(c.n + 2), c.want[got + 1]) << c.line;
    EXPECT_EQ(nmiss, c.want.back()) << c.line;
  }
  // A word that reaches the end of the 256-character line ends there.
  plat::Array1<double> v;
  v.allocate(1, 3, 0.0);
  int nmiss = 0;
  // The blanks leave columns 251 to 256 for the word, so of its nine digits only 123456 is seen.
  SMNW1_READNUMBERS(v, 1, std::string(250, ' ') + "123456789", nmiss);
  EXPECT_EQ(nmiss, 0);
  EXPECT_DOUBLE_EQ(v(1), 123456.0);
  EXPECT_DOUBLE_EQ(v(3), 256.0);
  for (const auto& [x, n] : std::vector<std::pair<double, int>>{{2.5, 3}, {-2.5, -3}, {2.49999, 2}, {0.5, 1}, {-0.49, 0}})
    EXPECT_EQ(SMNW1_NINT(x), n) << x;
}

TEST(Mnw1Options, OptionLineAndListing) {
  struct Case {
    std::string line1, line2;
    int mx, icb, iprt, itcut, kref;
    double pow;
  };
  // The numbers are taken in order up to REF, and the one after REF is the reference period, so in
  // "10 REF 2 40" the 40 is not a budget unit. Left out, the cut-off iteration is 9999 and the
  // reference period 1. SKIN or an unknown word gives power 0, LINEAR alone gives 1, and NONLINEAR
  // takes its own number.
  const std::vector<Case> cases = {
      {"10 40 1", "SKIN", 10, 40, 1, 9999, 1, 0.0},
      {"10 40 1 25", "LINEAR", 10, 40, 1, 25, 1, 1.0},
      {"10 40 0 25 REF: 3", "nonlinear: 2.5", 10, 40, 0, 25, 3, 2.5},
      {"10 REF 2 40", "nothing", 10, 0, 0, 9999, 2, 0.0},
      {"10 REF", "NONLINEAR 3.6", 10, 0, 0, 9999, 1, 3.6},
  };
  for (const Case& c : cases) {
    RunFolder run("mnw1_thiem");
    run.put("mnw1.txt", c.line1 + "\n" + c.line2 + "\n0\n");
    qlnk_karstel_setup();
    EXPECT_EQ(mw1::mxwel2, c.mx) << c.line1;
    EXPECT_EQ(mw1::ICBMNW, c.icb) << c.line1;
    EXPECT_EQ(mw1::IPRTMNW, c.iprt) << c.line1;
    EXPECT_EQ(mw1::ITCUTOFF, c.itcut) << c.line1;
    EXPECT_EQ(mw1::KREFSP, c.kref) << c.line1;
    EXPECT_DOUBLE_EQ(mw1::POWLOSS, c.pow) << c.line2;
    // The closure is a single-precision constant widened to double, so 1.0e-7 written as a double
    // would not match exactly.
    EXPECT_DOUBLE_EQ(mw1::HCLOSEMNW1, static_cast<double>(1.0e-7f));
  }
  RunFolder run("mnw1_thiem");
  // The -40 selects printed flows, the prefix ends at its first blank, and units 30 to 32 are not
  // the ones the files are opened on.
  run.put("mnw1.txt", "10 -40 1 25 REF 2\nSKIN\nPREFIX:wells more\nFILE:w.txt WEL1:30\nfile:b.txt bynode 31 ALLTIME\n"
                      "FILE:q.txt QSUM:32 alltime\n0\n");
  qlnk_karstel_setup();
  EXPECT_TRUE(has_lines(run.get("karstel.lst"),
                        {"", " MNW1 -- MULTI-NODE WELL 1 PACKAGE, VERSION 7, 04/05/2012.", "    INPUT READ FROM UNIT  60",
                         " MAXIMUM OF     10 WELLS", " CELL-BY-CELL FLOWS WILL BE PRINTED WHEN ICBCFL NOT 0",
                         "  The heads at the beginning of SP:   2 will be the default reference elevations.", "",
                         " Flow rates will not be estimated after the  25th iteration", "",
                         "  A WEL1   data input file will be written to w.txt on unit 6901"}));
  EXPECT_EQ(mw1::AUXPREFIX.str(), "wells");
  // The package writes its files on units of its own; ALLTIME counts in capitals only.
  EXPECT_EQ(mw1::IAUXUNIT(1), plat::MNW1_WEL1_UNIT);
  EXPECT_EQ(mw1::IAUXUNIT(2), -plat::MNW1_BYNODE_UNIT);
  EXPECT_EQ(mw1::IAUXUNIT(3), plat::MNW1_QSUM_UNIT);
  EXPECT_EQ(run.get("w.txt"), "        10       -40         1\n");
  EXPECT_EQ(run.get("b.txt"),
            "SiteID                           Entry  NODE     Total_Time        Q     H-Well     H-Cell     QW-Avg\n");
  EXPECT_EQ(run.get("q.txt"), "SiteID                               Entry     Total_Time          Qin          Qout"
                              "          Qsum     H-Well     QW-Avg\n");
}

TEST(Mnw1Options, BadOptionsStopNamingFileAndLine) {
  struct Case {
    std::string text, message;
  };
  // Both lines are read by the set-up, so it is the set-up that has to stop. The comment is
  // skipped, which leaves the first file without an options line.
  const std::vector<Case> cases = {
      {"# nothing but a comment\n", "END OF FILE WHILE READING THE MNW1 OPTIONS LINE IN FILE \"mnw1.txt\""},
      {"no numbers here\nSKIN\n", "NO NUMBER OF WELL-NODES ON THE MNW1 OPTIONS LINE IN FILE \"mnw1.txt\" (UNIT 60, LINE 1)"},
      {"1 0 0\n", "END OF FILE WHILE READING THE MNW1 LOSS-TYPE LINE"},
      {"1 0 0\nLINEAR: 3.7\n", "MNW1 POWER TERM ABOVE 3.6 IN FILE \"mnw1.txt\" (UNIT 60, LINE 2)"},
  };
  for (const Case& c : cases) {
    RunFolder run("mnw1_thiem");
    run.put("mnw1.txt", c.text);
    testing::internal::CaptureStdout();
    EXPECT_EQ(stop_status([] { qlnk_karstel_setup(); }), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

TEST(Mnw1Period, RecordsDefaultsKeywordsAndMultiNodeWells) {
  struct Node {
    int cell;
    double qrate, qwvalue, rw, skin, hlimit, hrefer, qwgroup, qoff, qon, cploss;
    std::string site;
    int wellno;
  };
  struct Case {
    std::string name, options, records;
    std::vector<Node> nodes;
  };
  // Starting heads are 20 m everywhere: the reference head of every cell.
  const int c1 = 20 * 41 + 21;  // layer 1, row 21, column 21
  // Without a limit a pumping well gets -1e26 and an injecting one 1e26. Under DD the limit is a
  // distance from the reference: 100 and 1e6 are replaced by the starting head 20, and 5 gives 15
  // or 25. DEFAULT carries its fractions on to the third record, and a lone 15 serves for both.
  // Numbers after QCUT and CP also count as free numbers, so they appear under QWVALUE, RW and
  // HLIMIT. In the MN run node 1's limit holds 3, the well's last node, and the rates add up to
  // -175.
  const std::vector<Case> cases = {
      {"defaults", "", "2\n1 21 21 -100\n1 21 22 50\n",
       {{c1, -100, -1, 0, 0, -1e26, 20, 1, 1e-25, 1e-25, 0, "NO-PRINT", 1},
        {c1 + 1, 50, -1, 0, 0, 1e26, 20, 2, 1e-25, 1e-25, 0, "NO-PRINT", 2}}},
      {"DD and an oversized reference", "", "2\n1 21 21 -100 5 0.1 0 5 100 DD\n1 21 22 100 5 0.1 0 5 1e6 dd\n",
       {{c1, -100, 5, 0.1, 0, 15, 20, 1, 1e-25, 1e-25, 0, "NO-PRINT", 1},
        {c1 + 1, 100, 5, 0.1, 0, 25, 20, 2, 1e-25, 1e-25, 0, "NO-PRINT", 2}}},
      {"cut-off fractions", "", "4\n1 21 21 -100 QCUT 10 20\n1 21 22 -100 %CUT: 10 20 DEFAULT\n1 21 23 -50\n"
                                "1 21 24 -50 %cut 15\n",
       {{c1, -100, 10, 20, 0, -1e26, 20, 1, 0.1, 0.2, 0, "NO-PRINT", 1},
        {c1 + 1, -100, 10, 20, 0, -1e26, 20, 2, 0.1, 0.2, 0, "NO-PRINT", 2},
        {c1 + 2, -50, -1, 0, 0, -1e26, 20, 3, 0.1, 0.2, 0, "NO-PRINT", 3},
        {c1 + 3, -50, 15, 0, 0, -1e26, 20, 4, 0.15, 0.15, 0, "NO-PRINT", 4}}},
      {"CP: and SITE", "2", "2\n1 21 21 -100 -1 0.1 0 SITE:Well_a CP:0.5\n1 21 22 -10 SITE:B\n",
       {{c1, -100, -1, 0.1, 0, 0.5, 20, 1, 1e-25, 1e-25, 0.5, "Well_a", 1},
        {c1 + 1, -10, -1, 0, 0, -1e26, 20, 2, 1e-25, 1e-25, 0, "B", 2}}},
      {"an MN run and a zero radius", "",
       "4\n1 21 21 -100 -1 0.1 SITE:W\n1 21 22 -50 -1 0.1 MN\n2 21 21 -25 -1 0.1 MN SITE:X\n1 20 20 -5 -1 0 MN\n",
       {{c1, 0, -1, 0.1, 0, 3, 1e31, 1, 1e-25, 1e-25, 0, "X", 1},
        {c1 + 1, 0, -1, 0.1, 0, 1e31, 1e31, 2, 1e-25, 1e-25, 0, "X", 1},
        {c1 + 41 * 41, -175, -1, 0.1, 0, -1e26, 20, 3, 1e-25, 1e-25, 0, "X", 1},
        {19 * 41 + 20, -5, -1, 0, 0, -1e26, 20, 4, 1e-25, 1e-25, 0, "NO-PRINT", 2}}},
      {"refused records and fixed columns", "",
       "2\n1 99 21 -100\n         1        21        21      -7.5WELL -1 0.1 ZONE 5\n",
       {{c1, -7.5, -1, 0.1, 0, -1e26, 20, 1, 1e-25, 1e-25, 0, "NO-PRINT", 1}}},
  };
  for (const Case& c : cases) {
    RunFolder run("mnw1_thiem");
    // The grid has to be changed before setup_with runs the set-up. The MN run needs the second
    // layer: its third node is cell 841 + 41 x 41 = 2522.
    mnw_test::two_layer_thiem_grid(run, 10.0, 10.0);
    setup_with(run, "10 0 0\n" + (c.options.empty() ? std::string("SKIN") : "LINEAR:" + c.options) + "\n" + c.records);
    // The count must match before the loop indexes the nodes. The record with row 99 lies outside
    // the 41 rows and is dropped, so that case leaves one node.
    ASSERT_EQ(mw1::nwell2, static_cast<int>(c.nodes.size())) << c.name;
    for (int m = 1; m <= mw1::nwell2; ++m) {
      const Node& n = c.nodes[m - 1];
      const std::string at = c.name + ", node " + std::to_string(m);
      EXPECT_EQ(mw1::WELLNODE(NODECELL, m), n.cell) << at;
      EXPECT_DOUBLE_EQ(mw1::WELLNODE(QRATE, m), n.qrate) << at;
      EXPECT_DOUBLE_EQ(mw1::WELLNODE(QDESIGN, m), n.qrate) << at;
      EXPECT_DOUBLE_EQ(mw1::WELLNODE(QWVALUE, m), n.qwvalue) << at;
      EXPECT_DOUBLE_EQ(mw1::WELLNODE(RW, m), n.rw) << at;
      EXPECT_DOUBLE_EQ(mw1::WELLNODE(SKIN, m), n.skin) << at;
      EXPECT_DOUBLE_EQ(mw1::WELLNODE(HLIMIT, m), n.hlimit) << at;
      EXPECT_DOUBLE_EQ(mw1::WELLNODE(HREFER, m), n.hrefer) << at;
      EXPECT_DOUBLE_EQ(mw1::WELLNODE(QWGROUP, m), n.qwgroup) << at;
      EXPECT_NEAR(mw1::WELLNODE(QOFFFRAC, m), n.qoff, 1e-12) << at;
      EXPECT_NEAR(mw1::WELLNODE(QONFRAC, m), n.qon, 1e-12) << at;
      EXPECT_DOUBLE_EQ(mw1::WELLNODE(CPLOSS, m), n.cploss) << at;
      EXPECT_EQ(mw1::SITEID(m).str(), n.site) << at;
      EXPECT_EQ(mw1::WELLNODE(WELLNO, m), n.wellno) << at;
    }
  }
}

TEST(Mnw1Period, ReuseAddAndListing) {
  RunFolder run("mnw1_thiem");
  // Three periods in one file: one well, -1 to keep it, and one record to ADD. Each call reads on
  // from where the last one stopped, so the periods have to be called in order.
  setup_with(run, "5 0 0\nSKIN\n1\n1 21 21 -100 -1 0.1 0\n-1\n1 ADD\n1 21 22 -50 -1 0.1 0 MN\n");
  GWF2MNW17RP(mnw1_unit(), 0, ut::unit(ut::Slot::LPF), 0, 0, 2, 1);
  EXPECT_EQ(mw1::nwell2, 1);
  GWF2MNW17RP(mnw1_unit(), 0, ut::unit(ut::Slot::LPF), 0, 0, 3, 1);
  // The added MN record joins the earlier node into one well.
  ASSERT_EQ(mw1::nwell2, 2);
  EXPECT_DOUBLE_EQ(mw1::WELLNODE(QRATE, 2), -150.0);
  EXPECT_DOUBLE_EQ(mw1::WELLNODE(HLIMIT, 1), 2.0);
  // The listed conductance worked by hand: cells 10 wide give an effective radius of 1.98, and 2
  // pi 100 / ln(1.98 / 0.1) is about 210.4. Its first seven characters go into the expected
  // listing line.
  const double ro = 0.28 * std::sqrt(200.0) / 2.0;
  const double cwc = 2 * kMnw1Pi * 100.0 / std::log(ro / 0.1);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {" ", " REUSING MNW7  FROM LAST STRESS PERIOD"}));
  EXPECT_TRUE(has_lines(
      lst, {" ", "              1 MNW WELLS",
            "    No.   Lay   Row   Col    Stress   QW param      Rw       Skin    WL Limit    WL Refer   NonLinear Cp"
            "  QW Group  Cell-To-Well  Min-Qoff  Min-Qon  Site Identifier",
            "      1     1    21    21 -100.0     -1.000     0.1000      0.000    -0.1000E+27  20.00      0.00000   "
            "          1  " + std::to_string(cwc).substr(0, 7) + "         0.000     0.000  NO-PRINT"}))
      << lst;
}

// An added MN record after an earlier multi-node well extends that well: one well of three nodes
// with the sum of the rates on its last node, the earlier limit and level kept.
TEST(Mnw1Period, AddedRecordExtendsTheLastMultiNodeWell) {
  RunFolder run("mnw1_thiem");
  setup_with(run, "5 0 0\nSKIN\n2\n1 21 21 -100 -1 0.1 0 15 18\n1 21 22 -50 -1 0.1 0 MN\n"
                  "1 ADD\n1 21 23 -25 -1 0.1 0 MN\n");
  // Before this call node 2 holds the total of -150 with limit 15 and level 18. The added record
  // moves them on to node 3, where the total becomes -175, and node 2 is left with 1e31 in both
  // places. Node 1's limit then points to node 3.
  GWF2MNW17RP(mnw1_unit(), 0, ut::unit(ut::Slot::LPF), 0, 0, 2, 1);
  ASSERT_EQ(mw1::nwell2, 3);
  const double big = 1.0e31;
  const double hlimit[] = {3.0, big, 15.0}, hrefer[] = {big, big, 18.0}, qrate[] = {0.0, 0.0, -175.0};
  for (int m = 1; m <= 3; ++m) {
    EXPECT_DOUBLE_EQ(mw1::WELLNODE(HLIMIT, m), hlimit[m - 1]) << m;
    EXPECT_DOUBLE_EQ(mw1::WELLNODE(HREFER, m), hrefer[m - 1]) << m;
    EXPECT_DOUBLE_EQ(mw1::WELLNODE(QRATE, m), qrate[m - 1]) << m;
    EXPECT_EQ(mw1::WELLNODE(WELLNO, m), 1.0) << m;
  }
}

TEST(Mnw1Period, BadRecordsStopNamingFileAndLine) {
  struct Case {
    std::string records, message;
  };
  const std::vector<Case> cases = {
      {"", "END OF FILE WHILE READING THE MNW1 ITMP LINE OF STRESS PERIOD 1 IN FILE \"mnw1.txt\""},
      {"none\n", "NO NUMBER OF MNW1 WELL RECORDS (ITMP) IN FILE \"mnw1.txt\" (UNIT 60, LINE 3)"},
      {"2\n1 21 21 -100\n", "END OF FILE WHILE READING THE MNW1 WELL RECORDS"},
      {"1\n1 21 -100\n", "MNW1 WELL RECORD: \"1 21 -100\" IS NOT AN INTEGER IN FILE \"mnw1.txt\" (UNIT 60, LINE 4)"},
      {"1\n\n", "MNW1 WELL RECORD WITHOUT ITS LAYER, ROW, COLUMN AND RATE IN FILE \"mnw1.txt\" (UNIT 60, LINE 4)"},
      {"3\n1 21 21 -1\n1 21 22 -1\n1 21 23 -1\n", "MORE MNW1 WELL-NODES THAN THE 2 DECLARED"},
      {"1\n1 21 21 -1 SITE:../up\n", "MNW1 SITE \"../up\" WOULD PLACE ITS FILE OUTSIDE THE PROJECT FOLDER"},
  };
  for (const Case& c : cases) {
    RunFolder run("mnw1_thiem");
    run.put("mnw1.txt", "2 0 0\nSKIN\n" + c.records);
    qlnk_karstel_setup();
    testing::internal::CaptureStdout();
    EXPECT_EQ(stop_status([] { qlnk_karstel_step(); }), 1) << c.message;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

TEST(Mnw1Conductance, LossFormulaByHand) {
  struct Case {
    double pow, rw, skin, cp, q, want, tol;
  };
  const double ro = 0.28 * std::sqrt(2.0) * 100.0 / 2.0;  // 19.799
  // The ratio ro / rw is 198 and its logarithm 5.288, so 2 pi 10 / 5.288 = 11.88; a skin of 2 is
  // added to the logarithm, 62.83 / 7.288 = 8.62. In the power form the terms add as resistances:
  // 5.288 / 62.83 + 0.001 + 0.0005 x 500^(2 - 1) = 0.335, and the conductance is 1 / 0.335 = 2.98.
  const std::vector<Case> cases = {
      {0.0, 0.1, 0.0, 0.0, 0.0, 11.88, 0.01},
      {0.0, 0.1, 2.0, 0.0, 0.0, 8.62, 0.01},
      {2.0, 0.1, 0.001, 0.0005, -500.0, 2.98, 0.01},
      {static_cast<double>(0.99f), 0.1, 2.0, 0.0, 0.0, 8.62, 0.01},  // still the skin form
      {0.0, 0.0, 0.0, 0.0, 0.0, 10.0, 0.0},                          // no radius: the transmissivity
      {0.0, 50.0, 0.0, 0.0, 0.0, 0.0, 0.0},                          // radius beyond ro: nothing
      {1.5, 0.1, 0.0, 0.5, 0.0, 2 * kMnw1Pi * 10.0 / std::log(ro / 0.1), 1e-9},  // no rate, no nonlinear loss
  };
  for (const Case& c : cases) {
    // The power is shared package state and not an argument, so each case sets it first, and the
    // line after the loop puts it back to 0 for the anisotropic check.
    mw1::POWLOSS = c.pow;
    const double cwc = mnw1_loss_cwc(10.0, 10.0, 100.0, 100.0, c.rw, c.skin, c.q, c.cp);
    EXPECT_NEAR(cwc, c.want, c.tol) << c.pow << " " << c.rw << " " << c.skin;
    EXPECT_TRUE(std::isfinite(cwc) && cwc >= 0.0);
  }
  mw1::POWLOSS = 0.0;
  // Anisotropy: the effective radius weights the cell widths by the fourth roots of the ratio.
  const double tx = 10.0, ty = 40.0, a = std::sqrt(std::sqrt(ty / tx)), d = 1.0 / a;
  // Here a is the fourth root of 4, 1.414, and d is 0.707: sqrt(141.4^2 + 35.4^2) = 145.8, times
  // 0.28 over 2.121 gives 19.24. The conductance uses the geometric mean sqrt(10 x 40) = 20 as its
  // transmissivity.
  const double r0 = 0.28 * std::sqrt(std::pow(100.0 * a, 2) + std::pow(50.0 * d, 2)) / (a + d);
  EXPECT_NEAR(mnw1_loss_cwc(tx, ty, 100.0, 50.0, 0.1, 0.0, 0.0, 0.0), 2 * kMnw1Pi * 20.0 / std::log(r0 / 0.1), 1e-9);
  EXPECT_EQ(mnw1_loss_cwc(0.0, 10.0, 100.0, 100.0, 0.1, 0.0, 0.0, 0.0), 0.0);
}

TEST(Mnw1Run, ThiemWellInASquareGrid) {
  RunFolder run("mnw1_thiem");
  qlnk_karstel_setup();
  qlnk_karstel_step();
  const double Q = -500.0, T = 100.0;
  // The well is in column 21, so columns 31 and 26 are 100 and 50 m away in cells 10 wide. Thiem
  // gives 500 / (2 pi 100) ln 2 = 0.55 m between them, whatever the level at the boundary.
  const double d_model = mnw1_head(31, 21) - mnw1_head(26, 21);
  const double d_thiem = -Q / (2 * kMnw1Pi * T) * std::log(100.0 / 50.0);
  EXPECT_NEAR(d_model, d_thiem, 0.01 * d_thiem);
  const double r0 = 0.28 * std::sqrt(2.0) * 10.0 / 2.0;
  const double cwc = 2 * kMnw1Pi * T / std::log(r0 / 0.1);
  const double hwell = mw1::WELLNODE(HWELL, 1);
  // The cell head is not the head in the well: the loss Q / cwc = -500 / 210.4 puts the well about
  // 2.38 m lower.
  EXPECT_NEAR(hwell, mnw1_head(21, 21) + Q / cwc, 1e-6);
  EXPECT_NEAR(mw1::WELLNODE(CWC, 1), cwc, 1e-9 * cwc);
  const double from_rw = -Q / (2 * kMnw1Pi * T) * std::log(100.0 / 0.1);
  EXPECT_NEAR(mnw1_head(31, 21) - hwell, from_rw, 0.01 * from_rw);
  EXPECT_NEAR(mw1::WELLNODE(QBUDGET, 1), Q, 1e-3);
  const float out = mnw1_budget_rate("             MNW", 4);
  const float in = mnw1_budget_rate("   CONSTANT HEAD", 3);
  EXPECT_NEAR(out, 500.0f, 1e-2f);
  EXPECT_NEAR(in, out, 1e-3f * out);
}

TEST(Mnw1Run, SameHeadsAsTheVersion2Well) {
  std::vector<double> h2;
  double hw2 = 0.0;
  {
    // The version 2 run has its own block so that its folder object is gone before the next is
    // made. Its heads are copied because the second run writes to the same HNEW.
    RunFolder run("mnw2_thiem");
    qlnk_karstel_setup();
    qlnk_karstel_step();
    for (int j = 1; j <= 41; ++j) h2.push_back(mnw1_head(j, 21));
    hw2 = mnw2_well_data::WELLVAR(17, 1);
  }
  RunFolder run("mnw1_thiem");
  qlnk_karstel_setup();
  qlnk_karstel_step();
  for (int j = 1; j <= 41; ++j) EXPECT_NEAR(mnw1_head(j, 21), h2[j - 1], 1e-4) << j;
  EXPECT_NEAR(mw1::WELLNODE(HWELL, 1), hw2, 1e-4);
}

TEST(Mnw1Run, TwoNodeWellSplitsItsRateAndHonoursItsHeadLimit) {
  for (const bool limited : {false, true}) {
    RunFolder run("mnw1_thiem");
    // Layers of transmissivity 10 and 30 with the same radius have conductances in the ratio 1 to
    // 3, which the node rates follow closely.
    mnw_test::two_layer_thiem_grid(run, 10.0, 30.0);
    // The limit 19 and its reference 20 stand on the first record and the MN record has none, so
    // the limited case also shows that they are carried to the whole well.
    run.put("mnw1.txt", std::string("2 0 0\nSKIN\n2\n1 21 21 0 -1 0.1 0") + (limited ? " 19.0 20.0" : "") +
                            "\n2 21 21 -500 -1 0.1 0 MN\n");
    qlnk_karstel_setup();
    qlnk_karstel_step();
    // After the budget the well's rate sits on its last node; the budget holds each node's.
    const double q1 = mw1::WELLNODE(QBUDGET, 1), q2 = mw1::WELLNODE(QBUDGET, 2), hw = mw1::WELLNODE(HWELL, 2);
    EXPECT_NEAR(q1, mw1::WELLNODE(CWC, 1) * (hw - mnw1_head(21, 21, 1)), 1e-2);
    EXPECT_NEAR(q2, mw1::WELLNODE(CWC, 2) * (hw - mnw1_head(21, 21, 2)), 1e-2);
    EXPECT_DOUBLE_EQ(mw1::WELLNODE(QACT, 1), 0.0);
    EXPECT_NEAR(mw1::WELLNODE(QACT, 2), q1 + q2, 1e-9);
    if (!limited) {
      EXPECT_NEAR(q1 + q2, -500.0, 1e-2);
      EXPECT_NEAR(q2 / q1, 3.0, 0.05);
    } else {
      EXPECT_NEAR(hw, 19.0, 1e-9);
      EXPECT_GT(q1 + q2, -500.0);
      EXPECT_LT(q1 + q2, 0.0);
    }
  }
}

TEST(Mnw1Advance, CutOffAndRestart) {
  struct Case {
    double qoff, qon, qact, hlim;
    double want_qrate, want_qact;
  };
  // The cell head is 20 and the conductance 1: at a limit of 20 - 30 the well could give -30.
  const std::vector<Case> cases = {
      {0.5, 0.6, -100, -10, 0, 0},              // t = 0.3 below the cut-off fraction
      {0.2, 0.25, 0, -10, -100, -30},           // idle and above the restart fraction
      {0.2, 0.25, -40, -10, -100, -40},         // pumping: nothing changes
      {0.2, 0.25, 0, 20 - 99.995, -100, -100},  // t = 0.99995 counts as 1
  };
  for (const Case& c : cases) {
    RunFolder run("mnw1_thiem");
    // A negative radius gives the conductance itself, so -1 makes it 1 and the possible rate is
    // simply the limit less the cell head.
    setup_with(run, "1 0 0\nSKIN\n1\n1 21 21 -100 -1 -1 0\n");
    // These rows are set after the records are read, which would overwrite them. The t of the
    // cases is the possible rate over the desired one, 30 / 100 = 0.3: a pumping well stops when t
    // is below QOFFFRAC, an idle one starts when it is above QONFRAC.
    mw1::WELLNODE(QOFFFRAC, 1) = c.qoff;
    mw1::WELLNODE(QONFRAC, 1) = c.qon;
    mw1::WELLNODE(QACT, 1) = c.qact;
    mw1::WELLNODE(HLIMIT, 1) = c.hlim;
    GWF2MNW17AD(0, ut::unit(ut::Slot::LPF), 0, 0, 1);
    EXPECT_DOUBLE_EQ(mw1::WELLNODE(CWC, 1), 1.0);
    EXPECT_NEAR(mw1::WELLNODE(QRATE, 1), c.want_qrate, 1e-9) << c.qoff << " " << c.qact;
    EXPECT_NEAR(mw1::WELLNODE(QACT, 1), c.want_qact, 1e-9) << c.qoff << " " << c.qact;
  }
}

TEST(Mnw1Budget, NodeTableAuxiliaryFilesAndSiteSeries) {
  RunFolder run("mnw1_thiem");
  mnw_test::two_layer_thiem_grid(run, 10.0, 10.0);
  // Negative radii again give the conductances, 5 for both nodes of well A and 2 for B. A has two
  // nodes and B one, so the files show both kinds of well.
  setup_with(run, "4 -40 0\nSKIN\nFILE:n.txt BYNODE:1 ALLTIME\nFILE:s.txt QSUM:2 ALLTIME\nFILE:w.txt WEL1:3\n"
                  "3\n1 21 21 -100 10 -5 0 SITE:A\n2 21 21 -300 20 -5 0 MN\n1 10 10 -50 5 -2 SITE:B\n");
  // Fixed node rates, heads at 10: the budget of the step as the formulation left it.
  mw1::WELLNODE(QACT, 1) = -100.0;
  mw1::WELLNODE(QACT, 2) = -300.0;
  mw1::WELLNODE(QACT, 3) = -50.0;
  for (int m = 1; m <= 3; ++m) mw1::WELLNODE(HWELL, m) = 9.0;
  mw1::WELLNODE(QWGROUP, 2) = 1.0;  // the two nodes of well A in one quality group
  ASSERT_EQ(plat::open_unit(40, "cbc.bin", plat::output_options(plat::Form::Binary)), 0);
  gb::ICBCFL = 1;
  gb::TOTIM = 1.0f;
  gb::DELT = 1.0f;
  karstel_day_clock::IPERIODEND = 1;  // the step ends its stress period: the WEL1 block is written
  GWF2MNW17BUDGET(1, 1, 1, 1);
  // The average weights each node's QW by its rate: (100 x 10 + 300 x 20) / 400 = 17.5, the same
  // for both nodes of the well.
  EXPECT_DOUBLE_EQ(mw1::QWAVG(1), 17.5);
  EXPECT_DOUBLE_EQ(mw1::QWAVG(2), 17.5);
  EXPECT_DOUBLE_EQ(mw1::QWAVG(3), 5.0);
  EXPECT_DOUBLE_EQ(mw1::WELLNODE(CWC, 1), 5.0);  // the conductance row keeps its conductance
  // The budget leaves the well's sum on its last node, -100 - 300 = -400, while the tables below
  // still show each node's own rate.
  EXPECT_DOUBLE_EQ(mw1::WELLNODE(QACT, 1), 0.0);
  EXPECT_DOUBLE_EQ(mw1::WELLNODE(QACT, 2), -400.0);
  EXPECT_FLOAT_EQ(mnw1_budget_rate("             MNW", 4), 450.0f);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {"              MNW PERIOD =    1  STEP =    1",
                              "  Entry LAY ROW COL         Q      H-Well       H-Cell       DD           QW-Avg      "
                              "s-LINEAR   s-NonLINEAR",
                              "      1   1  21  21 -100.000      9.00000      20.0000     -11.0000      17.5000     "
                              " 11.0000      0.00000",
                              "      2   2  21  21 -300.000      9.00000      20.0000     -11.0000      17.5000     "
                              " 11.0000      0.00000",
                              "      3   1  10  10 -50.0000      9.00000      20.0000     -11.0000      5.00000     "
                              " 11.0000      0.00000",
                              "", "      Multi-Node Rates & Average QW",
                              " Site Identifier      ENTRY: Begin - End  Q-Total       H-Well       DD           QW-Avg",
                              "A                               1     2 -400.000      9.00000     -11.0000      17.5000",
                              ""}))
      << lst;
  // After the header and the node count each line has the node's own rate and, further on, its
  // QACT, which for well A is 0 on the first node and -400 on the last.
  EXPECT_EQ(run.get("w.txt"),
            "         4       -40         0\n         3\n"
            "        1        21        21  -100.0              0    0.000      9.000      20.00     -11.00      20.00"
            "      17.50    \n"
            "        2        21        21  -300.0              0   -400.0      9.000      20.00     -11.00      20.00"
            "      17.50    \n"
            "        1        10        10  -50.00              0   -50.00      9.000      20.00     -11.00      20.00"
            "      5.000    \n");
  // Row 10, column 10 is cell 9 x 41 + 10 = 379, and layer 2 adds 1681 to 841. Each node has a
  // line with its place alone and another with the time and values.
  const std::string nodes = run.get("n.txt");
  EXPECT_TRUE(has_lines(nodes, {"A                                       1     841",
                                "A                                       2    2522",
                                "B                                       3     379",
                                "A                                       1     841  1.0000000     -100.00000      "
                                "9.0000000      20.000000      17.500000",
                                "A                                       2    2522  1.0000000     -300.00000      "
                                "9.0000000      20.000000      17.500000",
                                "B                                       3     379  1.0000000     -50.000000      "
                                "9.0000000      20.000000      5.0000000"}))
      << nodes;
  EXPECT_TRUE(has_lines(run.get("s.txt"), {"A                                00001-00002",
                                           "A                                00001-00002  1.0000000     -400.00000      "
                                           "0.0000000     -400.00000      9.0000000      17.500000    "}))
      << run.get("s.txt");
  // End of the run: one series per site; well A's line takes its sums from QSUM.
  GWF2MNW17CLOSE(1);
  // Each node of the well has a column of its own after the net flows, headed by its seven-digit
  // cell number; a single-node site, as B below, has just the first four columns.
  const std::string a = run.get("OUTput_MNW.A.txt");
  EXPECT_EQ(a, "TIME\tDischarge\tH-Well\tConcentration\tNet-Inflow\tNet-Outflow\tNode0000841\tNode0002522\n"
               "  1.0000000    \t -400.00000    \t  9.0000000    \t  17.500000    \t -400.00000    \t  0.0000000    \t"
               " -100.00000    \t -300.00000    \t\n");
  EXPECT_EQ(run.get("OUTput_MNW.B.txt"), "TIME\tDischarge\tH-Well\tConcentration\n"
                                         "  1.0000000    \t -50.000000    \t  9.0000000    \t  5.0000000    \t\n");
}

TEST(Mnw1Link, RecordsByHand) {
  RunFolder run("mnw1_thiem");
  setup_with(run, "3 0 0\nSKIN\n2\n1 21 21 -100\n1 21 22 -50\n");
  // Cell 74 of a 10 x 5 grid: layer 2, row 3, column 4; 73.5 rounds to 74.
  gb::NCOL = 10;
  gb::NROW = 5;
  int j = 0, i = 0, k = 0;
  mnw1_cell_of(74.0, j, i, k);
  // One number for three indices, which works while each is below 10. By steps, 74 - 1 = 73 leaves
  // 23 after one layer of 50, which is two full rows and the fourth column.
  EXPECT_EQ(k * 100 + i * 10 + j, 234);
  mnw1_cell_of(73.5, j, i, k);
  EXPECT_EQ(k * 100 + i * 10 + j, 234);
  mnw1_cell_of(73.4, j, i, k);
  EXPECT_EQ(k * 100 + i * 10 + j, 233);
  // The true grid size comes back before the records are written, because the cells of the two
  // wells are numbered by it.
  gb::NCOL = 41;
  gb::NROW = 41;
  mw1::WELLNODE(QBUDGET, 1) = -100.0;
  mw1::WELLNODE(QBUDGET, 2) = -50.0;
  gb::IBOUND(22, 21, 1) = 0;  // an inactive cell hands over no rate
  ASSERT_EQ(plat::open_unit(40, "link.txt", plat::output_options()), 0);
  LMT_WRITE_MNW1(1, 40, 1, 1, 1);
  LMT_WRITE_MNW1(7, 40, 1, 1, 1);  // the transport model's own code writes nothing
  const std::string text = run.get("link.txt");
  EXPECT_NE(text.find("MNW"), std::string::npos) << text;
  // Both nodes are listed and counted, the inactive one with rate 0, so the count in the header
  // and the lines after it agree.
  EXPECT_TRUE(has_lines(text, {" 1 1 41 41 1", " 'MNW             ' 2", " 1 21 21 -100.0000 1 0.000000", " 1 21 22 0.000000 2 0.000000"})) << text;
}

TEST(Mnw1Budget, NodeInNoFlowCellOrDryCellHasNoRate) {
  struct Case {
    int ibound;
    bool dry;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    RunFolder run("mnw1_thiem");
    // The record leaves a rate of -100, so a zero budget has to come from the cell's state:
    // inactive in the first case, active but with the dry-cell head in the second.
    setup_with(run, "1 0 0\nSKIN\n1\n1 21 21 -100 -1 0.1 0\n");
    gb::IBOUND(21, 21, 1) = c.ibound;
    if (c.dry) gb::HNEW(21, 21, 1) = gb::HDRYVAL;
    gb::ICBCFL = 0;
    GWF2MNW17BUDGET(1, 1, 1, 1);
    EXPECT_DOUBLE_EQ(mw1::WELLNODE(QBUDGET, 1), 0.0) << c.ibound;
    EXPECT_FLOAT_EQ(mnw1_budget_rate("             MNW", 4), 0.0f) << c.ibound;
  }
}

// The WEL1 file gets one block per stress period, at the step that ends the period, however the
// days split the period into steps; the second period, one day of one step, adds the next block.
TEST(Mnw1Run, Wel1BlockIsWrittenAtTheStepThatEndsEachStressPeriod) {
  struct Case {
    const char* period;       // PERLEN NSTP TSMULT of the first period
    std::vector<int> blocks;  // blocks in the WEL1 file after each day
  };
  const std::vector<Case> cases = {
      {"7.0 3 1.0", {0, 0, 0, 0, 0, 0, 1, 2}},  // one step a day: step 3 on day 3, the period ends on day 7
      {"3.0 4 1.0", {0, 0, 1, 2}},              // one step a day: the period ends at its step 3
      {"1.0 3 1.0", {1, 2}},                    // three steps in one day: the third both ends and counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    RunFolder run("mnw1_thiem");
    mnw_test::period_then_one_day(run, c.period);
    run.put("mnw1.txt", "1 0 0\nSKIN\nFILE:w.txt WEL1:30\n1\n1 21 21 -500.0 -1 0.1 0\n-1\n");
    qlnk_karstel_setup();
    std::vector<int> blocks;
    // The length of blocks sets the number of days, and the counts are running totals: 1 then 2 is
    // one new block on each of two days.
    for (std::size_t day = 0; day < c.blocks.size(); ++day) {
      qlnk_karstel_step();
      // The file is read while the run still has it open, so what is buffered must be written out
      // first.
      plat::flush_all_units();
      blocks.push_back(mnw_test::wel1_blocks(run.get("w.txt")));
    }
    EXPECT_EQ(blocks, c.blocks);
    // Each block: the node count, then the node with its steady rate.
    const std::string wel1 = run.get("w.txt");
    const std::string block = "         1\n        1        21        21  -500.0    ";
    const std::size_t first = wel1.find(block);
    ASSERT_NE(first, std::string::npos) << wel1;
    EXPECT_NE(wel1.find(block, first + 1), std::string::npos) << wel1;
  }
}
