// The grid inputs read at set-up, case by case on the small grid: heading and option lines of
// the basic-package file, the open settings of each name-file type, multiplier expressions and
// zone names, and the parameter-value file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "platform/stop.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::lines_of;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace ut = karstel_unit_table;
namespace pb = karstel_parameter_block;

namespace {

// The arrays and no-flow head of the fixture's basic-package file, after its options line.
const std::string kBasArrays =
    "INTERNAL 1 (FREE) 3\n1 1 -1\n1 0 1\nCONSTANT 1\n-999.99\nOPEN/CLOSE strt1.txt 1.0 (FREE) 3\n"
    "EXTERNAL 32 2.0 (3F6.1) 0\n";

// Moves on by one character after a hit, so overlapping hits count too: "aa" is found twice in
// "aaa". An empty part would give the text's length plus one.
std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

}  // namespace

// Comment lines before the options line become the heading lines; the options line is always
// the first other line, and its words act in any case and as often as they are given.
TEST(KarstelBasicPackage, HeadingAndOptionLines) {
  // One options line with the state and listing it must leave. The head text is put directly
  // before kBasArrays, so it must end with a newline or the first array-control record would join
  // the options line.
  struct Case {
    const char* what;
    std::string head;  // lines before the arrays
    std::string heading1, heading2;
    int ifreefmt;
    float stoperr;
    std::vector<std::string> listing;  // consecutive lines of the listing, exactly
  };
  // The text is 13 characters long and 67 blanks fill it up to 80. The first two comment lines are
  // echoed at this full width, while the third and later ones appear without trailing blanks.
  const std::string c80 = "# comment one" + std::string(80 - 13, ' ');
  // The message carries the line number 1, so this helper fits only cases whose options line is
  // the first line of bas.txt.
  auto unknown_word = [](const std::string& w) {
    return " bas.txt line 1: the options word \"" + w +
           "\" is none of \"XSECTION\", \"CHTOCH\", \"FREE\", \"PRINTTIME\" and \"STOPERROR\"; it is passed over";
  };
  // Words may be parted by blanks or a comma and must match whole: "xsection?" and FREEFORMAT are
  // reported as unknown. FREE given twice is announced twice. STOPERROR takes the number after it,
  // 5 here, and 0 when the line ends first. The listing lines follow the order of the words, with
  // the report of an unknown word at its own place.
  const std::vector<Case> cases = {
      {"no comment lines", "FREE\n", "", "", 1, 0.0f, {" THE FREE FORMAT OPTION HAS BEEN SELECTED", " "}},
      {"one comment line", "# only one\nfree\n", "# only one", "", 1, 0.0f,
       {" # only one" + std::string(70, ' '), " THE FREE FORMAT OPTION HAS BEEN SELECTED"}},
      {"four comment lines",
       "# comment one\n# comment two\n# comment three   \n#\nFREE\n",
       "# comment one", "# comment two", 1, 0.0f,
       {" " + c80, " # comment two" + std::string(67, ' '), " # comment three", " #",
        " THE FREE FORMAT OPTION HAS BEEN SELECTED"}},
      {"blank options line", "\n", "", "", 0, 0.0f,
       {"", " ", "", "", std::string(21, ' ') + "BOUNDARY ARRAY FOR LAYER   1"}},
      // A word that names no option is passed over, and named where it is met.
      {"repeated and mixed-case words", "free xsection? Chtoch FREE STOPERROR\n", "", "", 1, 0.0f,
       {" THE FREE FORMAT OPTION HAS BEEN SELECTED", unknown_word("xsection?"),
        " THE FREE FORMAT OPTION HAS BEEN SELECTED",
        " When solver convergence criteria are not met,", " execution will continue unless the budget percent",
        " discrepancy is greater than:    0.0000", " CALCULATE FLOW BETWEEN ADJACENT CONSTANT-HEAD CELLS"}},
      {"stop tolerance and print time", "PRINTTIME,stoperror 5 FREEFORMAT free\n", "", "", 1, 5.0f,
       {" THE PRINTTIME OPTION HAS BEEN SELECTED", " When solver convergence criteria are not met,",
        " execution will continue unless the budget percent", " discrepancy is greater than:    5.0000",
        unknown_word("FREEFORMAT"), " THE FREE FORMAT OPTION HAS BEEN SELECTED"}},
  };
  // A new folder for each case, so that the listing and the edited bas.txt of one case do not
  // reach the next.
  for (const auto& c : cases) {
    RunFolder run("small");
    run.put("bas.txt", c.head + kBasArrays);
    qlnk_karstel_setup();
    EXPECT_EQ(karstel_run_record::HEADNG[0].str(), c.heading1) << c.what;
    EXPECT_EQ(karstel_run_record::HEADNG[1].str(), c.heading2) << c.what;
    EXPECT_EQ(gb::IFREEFMT, c.ifreefmt) << c.what;
    EXPECT_FLOAT_EQ(gb::STOPERR, c.stoperr) << c.what;
    // The number stands in columns 1 to 7, so it reads the same with and without FREE.
    EXPECT_FLOAT_EQ(gb::HNOFLO, -999.99f) << c.what;
    // Third column of the first row "1 1 -1". It comes out right only if the reader stood exactly
    // behind the options line when it began the arrays.
    EXPECT_EQ(gb::IBOUND(3, 1, 1), -1) << c.what;
    const std::string lst = run.get("karstel.lst");
    EXPECT_TRUE(has_exact_lines(lst, c.listing)) << c.what << "\n" << lst;
  }
}

// The no-flow head is read free (anywhere on its line) with FREE, else from columns 1 to 10.
TEST(KarstelBasicPackage, NoFlowHeadColumns) {
  struct Case {
    const char* options;
    const char* hnoflo_line;
    float hnoflo;
  };
  // Without FREE just ten columns count. Twelve blanks before -5.5 leave them empty, which gives
  // 0; six blanks before 1234567 leave room for 1234. With FREE the leading blanks and the text
  // behind the number do not matter.
  const std::vector<Case> cases = {
      {"FREE", "            -5.5 text", -5.5f}, {"", "            -5.5", 0.0f},
      {"", "    -5.5  ", -5.5f},                {"", "      1234567", 1234.0f},
  };
  for (const auto& c : cases) {
    RunFolder run("small");
    std::string arrays = kBasArrays;
    // The 7 is the length of "-999.99", which occurs once in the arrays; the line around it stays
    // whole.
    arrays.replace(arrays.find("-999.99"), 7, c.hnoflo_line);
    run.put("bas.txt", std::string(c.options) + "\n" + arrays);
    qlnk_karstel_setup();
    EXPECT_FLOAT_EQ(gb::HNOFLO, c.hnoflo) << c.options << "|" << c.hnoflo_line;
    // The second boundary row is "1 0 1", so column 2 is inactive and its starting head is
    // replaced by the no-flow value. The cast widens the float as the double head array holds it.
    EXPECT_DOUBLE_EQ(gb::HNEW(2, 2, 1), static_cast<double>(c.hnoflo));  // the no-flow cell
  }
}

// A comment line after the options line is read as the first array-control record.
TEST(KarstelBasicPackage, CommentAfterTheOptionsLineStops) {
  RunFolder run("small");
  run.put("bas.txt", "FREE\n# late comment\n" + kBasArrays);
  // A refused input ends the run instead of returning, so the call goes through stop_status, which
  // gives back the status; the listing is read afterwards.
  EXPECT_EQ(stop_status([] { qlnk_karstel_setup(); }), 1);
  EXPECT_TRUE(has_lines(run.get("karstel.lst"),
                        {" ", " ERROR READING ARRAY CONTROL RECORD FOR           BOUNDARY ARRAY FOR LAYER   1:",
                         " # late comment"}));
}

// Status, form and the reading of the fourth word for each kind of name-file line.
TEST(KarstelNameFile, OpenSettingsOfEachType) {
  RunFolder run("small");
  // The fourth word matters for the DATA and DATAGLO lines, in any case: Replace gives REPLACE,
  // old gives OLD, and keep leaves UNKNOWN. On the OC line REPLACE changes nothing and the file is
  // opened as OLD. Quotes allow a file name with a blank in it.
  run.put("karstel.nam",
            "# before the listing line: not echoed\n"
            "LIST 7 karstel.lst\n"
            "BAS6 8 bas.txt\nDIS 9 dis.txt\nDATA 32 strt2.txt\n"
            "OC 10 oc.txt REPLACE\n"
            "DATA(BINARY) 40 out.bin\n"
            "data 41 out2.txt keep\n"
            "DATAGLO 42 out3.txt Replace\n"
            "DATAGLO(BINARY) 43 'out file.bin' old\n"
            "SIP 19 sip.txt\n");
  // Status OLD needs a file that is already there, so an empty one is made before the set-up.
  run.put("out file.bin", "");
  qlnk_karstel_setup();
  const std::string lst = run.get("karstel.lst");
  // The comment stands before the LIST line, when there is no open listing to echo it to.
  EXPECT_EQ(lst.find("before the listing line"), std::string::npos);
  const std::vector<std::vector<std::string>> blocks = {
      {" OPENING oc.txt", " FILE TYPE:OC   UNIT   10   STATUS:OLD    ",
       " FORMAT:FORMATTED              ACCESS:SEQUENTIAL          "},
      {" OPENING out.bin", " FILE TYPE:DATA(BINARY)   UNIT   40   STATUS:UNKNOWN",
       " FORMAT:BINARY                 ACCESS:SEQUENTIAL          "},
      {" OPENING out2.txt", " FILE TYPE:DATA   UNIT   41   STATUS:UNKNOWN"},
      {" OPENING out3.txt", " FILE TYPE:DATAGLO   UNIT   42   STATUS:REPLACE"},
      {" OPENING out file.bin", " FILE TYPE:DATAGLO(BINARY)   UNIT   43   STATUS:OLD    "},
  };
  for (const auto& b : blocks) EXPECT_TRUE(has_exact_lines(lst, b)) << b.front() << "\n" << lst;
  EXPECT_EQ(ut::unit(ut::Slot::OC), 10);
  // Opening with status UNKNOWN or REPLACE must leave a file on disk even though these tests write
  // nothing to it.
  for (const char* f : {"out.bin", "out2.txt", "out3.txt"}) EXPECT_TRUE(plat::file_exists(f)) << f;
  EXPECT_TRUE(plat::unit_is_open(43));
}

// Multiplier arrays computed left to right, their print codes, and names matched on their
// first 10 characters in any case; zone names taken from columns 1 to 10 as they stand.
TEST(KarstelMultZone, ExpressionsPrintCodesAndNames) {
  struct Case {
    const char* what;
    std::string mult;
    int count;
    float want11, want31;  // the last array at (1,1) and (3,1)
    std::vector<std::string> listing;  // consecutive listing lines, trailing blanks ignored
  };
  // Array R has the rows 1 2 3 and 4 5 6, so it is 1 at (1,1) and 3 at (3,1). Its own print code
  // -1 keeps it out of the listing, away from the lines under test.
  const std::string ramp = "R\nINTERNAL 1.0 (FREE) -1\n1 2 3\n4 5 6\n";
  // From R come R - R = 0 and 0, R * R = 1 and 9, R + R = 2 and 6. In "R R" the second word is no
  // operator, so the expression ends there with 1 and 3. LongNameABCxyz is kept as LongNameAB,
  // which both operands match, giving 3 x 3 = 9. An array of one value is listed as a single line,
  // others as a table. A count of -3 is echoed but defines no arrays.
  const std::vector<Case> cases = {
      {"negative count", "-3\n", 0, 0.0f, 0.0f, {" ", " MULTIPLIER OPTION, INPUT READ FROM UNIT   33", "  -3 MULTIPLIER ARRAYS"}},
      {"difference of one array with itself", "2\n" + ramp + "D FUNCTION\nR - R\n", 2, 0.0f, 0.0f,
       {" ", " Calculated multiplier array: D", "                           ARRAY R",
        "                         - ARRAY R", " ", "  MULT. ARRAY: D          =   0.00000"}},
      {"print code -1 prints nothing", "2\n" + ramp + "Q function more words\nR * R -1\n", 2, 1.0f, 9.0f,
       {"                         * ARRAY R", " ", "", "", std::string(13, ' ') + "ZONE ARRAY: Zones"}},
      {"missing print code prints with code 0", "2\n" + ramp + "Q FUNCTION\nR + R\n", 2, 2.0f, 6.0f,
       {"                         + ARRAY R", " ", "", std::string(12, ' ') + "MULT. ARRAY: Q", " ",
        "            1           2           3", " " + std::string(36, '.'),
        "   1    2.000       4.000       6.000"}},
      {"a word that is no print code", "2\n" + ramp + "Q FUNCTION\nR R\n", 2, 1.0f, 3.0f,
       {"                           ARRAY R", " ", "", std::string(12, ' ') + "MULT. ARRAY: Q"}},
      {"names on their first 10 characters, any case", "2\nLongNameABCxyz\nCONSTANT 3\nF FUNCTION\nlongnameabQQ * LONGNAMEAB -1\n",
       2, 9.0f, 9.0f, {"                           ARRAY longnameabQQ", "                         * ARRAY LONGNAMEAB"}},
  };
  for (const auto& c : cases) {
    RunFolder run("small");
    run.put("mult.txt", c.mult);
    qlnk_karstel_setup();
    // ASSERT, because the count is used as an index just below.
    ASSERT_EQ(pb::MULTCOUNT, c.count) << c.what;
    // The arrays are numbered from 1, so with a count of 0 there is no last array to look at.
    if (c.count > 0) {
      EXPECT_FLOAT_EQ(pb::MULTARRAY(1, 1, c.count), c.want11) << c.what;
      EXPECT_FLOAT_EQ(pb::MULTARRAY(3, 1, c.count), c.want31) << c.what;
    }
    EXPECT_TRUE(has_lines(run.get("karstel.lst"), c.listing)) << c.what << "\n" << run.get("karstel.lst");
  }
}

// Two separate inputs share one set-up: the quotient is taken cell by cell, and a zone name keeps
// its leading blanks.
TEST(KarstelMultZone, DivisionByZeroAndLeadingBlanksOfZoneNames) {
  RunFolder run("small");
  run.put("mult.txt", "2\nZ\nINTERNAL 1.0 (FREE) -1\n0 1 2\n1 1 1\nQ FUNCTION\nZ / Z -1\n");
  run.put("zone.txt", "1\n  Zn  more text\nCONSTANT 4\n");
  qlnk_karstel_setup();
  // The first cell of Z is 0 and the third is 2, so Z / Z is not a number at (1,1) and 1 at (3,1).
  // isnan is needed because such a value compares unequal even to itself.
  EXPECT_TRUE(std::isnan(pb::MULTARRAY(1, 1, 2)));  // 0 / 0, without a message
  EXPECT_FLOAT_EQ(pb::MULTARRAY(3, 1, 2), 1.0f);
  // Two blanks, "Zn", two blanks and "more" make exactly ten characters; " text" falls outside the
  // name.
  EXPECT_EQ(std::string(pb::ZONENAME(1).view()), "  Zn  more");
  EXPECT_EQ(pb::ZONEARRAY(3, 2, 1), 4);
  EXPECT_TRUE(has_lines(run.get("karstel.lst"), {" ", "   ZONE ARRAY:   Zn  more =" + std::string(14, ' ') + "4"}));
}

TEST(KarstelMultZone, UndefinedOperandsStop) {
  struct Case {
    const char* what;
    const char* mult;
    const char* word;  // the word the message shows
  };
  // An operand is looked up among the arrays finished so far, so neither the array's own name nor
  // a later one is found. After "A +" the line has no further word, and the message ends with a
  // blank in place of a name.
  const std::vector<Case> cases = {
      {"the array being defined", "1\nS FUNCTION\nS\n", "S"},
      {"an array defined later", "2\nA FUNCTION\nB\nB\nCONSTANT 1\n", "B"},
      {"an expression ending with an operator", "2\nA\nCONSTANT 1\nB FUNCTION\nA +\n", " "},
  };
  for (const auto& c : cases) {
    RunFolder run("small");
    run.put("mult.txt", c.mult);
    EXPECT_EQ(stop_status([] { qlnk_karstel_setup(); }), 1) << c.what;
    // The exact match covers the end of the line too, which is what tells the blank operand of the
    // last case from an absent one.
    EXPECT_TRUE(has_exact_lines(run.get("karstel.lst"),
                                {std::string(" ARRAY OPERAND HAS NOT BEEN PREVIOUSLY DEFINED:") + c.word}))
        << c.what << "\n" << run.get("karstel.lst");
  }
}

// The parameter-value file: counts, names cut to 10 characters and the duplicate report.
TEST(KarstelParameterValues, CountsNamesAndDuplicates) {
  RunFolder run("small");
  // The entries are read free, not line by line: the text after the count and after 2.5 is
  // skipped, the value of Second is taken from the following line, and a comma parts third from
  // -1E2. Names are cut at ten characters, so LongName1234 becomes LongName12.
  run.put("pval.txt", "3 values\nLongName1234 2.5 comment\nSecond\n 7\nthird,-1E2\n");
  qlnk_karstel_setup();
  ASSERT_EQ(pb::NPVAL, 3);
  EXPECT_EQ(pb::NPRMDEF, 3);
  EXPECT_EQ(pb::PRMNAME(1).str(), "LongName12");
  EXPECT_FLOAT_EQ(pb::PRMVALUE(2), 7.0f);
  EXPECT_FLOAT_EQ(pb::PRMVALUE(3), -100.0f);
  EXPECT_TRUE(has_lines(run.get("karstel.lst"), {" LongName12" + std::string(4, ' ') + "2.5000",
                                                  " Second" + std::string(8, ' ') + "7.0000",
                                                  " third" + std::string(8, ' ') + "-100.00"}));
}

TEST(KarstelParameterValues, BadFilesStop) {
  struct Case {
    const char* what;
    std::string pval;
    std::vector<std::string> listing;
  };
  // The largest accepted file, used at the end of the test: 2000 entries from p1 to p2000 with
  // distinct names, so that no duplicate report can stop it.
  std::string full = "2000\n";
  for (int i = 1; i <= 2000; ++i) full += "p" + std::to_string(i) + " 1.0\n";
  // In the last case the fourth entry, Abc, equals both abc and ABC in any case, so its report
  // comes twice in a row, in its own spelling; "other" between them makes no difference.
  const std::vector<Case> cases = {
      {"count 0", "0\n", {" ", " NUMBER OF PARAMETER VALUES TO BE READ FROM PARAMETER VALUE FILE:    0",
                          " NPVAL IN PARAMETER INPUT FILE MUST BE > 0 -- STOP EXECUTION"}},
      {"value that is no number", "1\nP1 x\n",
       {" ", " ERROR ENCOUNTERED IN READING PARAMETER INPUT FILE", " -- STOP EXECUTION"}},
      {"a name given three times", "4\nabc 1\nABC 2\nother 0\nAbc 3\n",
       {" Abc" + std::string(11, ' ') + "3.0000    ", " PARAMETER \"Abc       \" IS LISTED MORE THAN ONCE IN PARAMETER FILE",
        " -- STOP EXECUTION", " PARAMETER \"Abc       \" IS LISTED MORE THAN ONCE IN PARAMETER FILE",
        " -- STOP EXECUTION", " " + std::string(77, '-')}},
  };
  for (const auto& c : cases) {
    RunFolder run("small");
    run.put("pval.txt", c.pval);
    EXPECT_EQ(stop_status([] { qlnk_karstel_setup(); }), 1) << c.what;
    const std::string lst = run.get("karstel.lst");
    EXPECT_TRUE(has_exact_lines(lst, c.listing)) << c.what << "\n" << lst;
  }
  {
    // One duplicate line at the second occurrence, two at the third, then the closing lines.
    RunFolder run("small");
    // The three spellings keep the reports apart, since each quotes the name of the later entry.
    // ABC meets one earlier entry and Abc meets two, so the search does not end at its first
    // match.
    run.put("pval.txt", "3\nabc 1\nABC 2\nAbc 3\n");
    EXPECT_EQ(stop_status([] { qlnk_karstel_setup(); }), 1);
    const std::string lst = run.get("karstel.lst");
    EXPECT_EQ(count_of(lst, "\"ABC       \" IS LISTED MORE THAN ONCE"), 1u);
    EXPECT_EQ(count_of(lst, "\"Abc       \" IS LISTED MORE THAN ONCE"), 2u);
    // A duplicate does not stop the reading at once: Abc is still reported after ABC, and these
    // closing lines sum up before the run stops.
    EXPECT_TRUE(has_exact_lines(lst, {"", " ERROR FOUND IN PARAMETER INPUT FILE.  SEARCH ABOVE",
                                      " FOR \"STOP EXECUTION\""}));
  }
  {
    // 2001 values stop before any entry is read; 2000 are accepted.
    RunFolder run("small");
    // The file holds the count and no entries, so the stop can come only from the count. The
    // heading of the entry list must therefore be missing from the listing.
    run.put("pval.txt", "2001\n");
    EXPECT_EQ(stop_status([] { qlnk_karstel_setup(); }), 1);
    const std::string lst = run.get("karstel.lst");
    EXPECT_NE(lst.find(" PARAMETER FILE CONTAINS"), std::string::npos);
    EXPECT_NE(lst.find("2001"), std::string::npos);
    EXPECT_NE(lst.find(" VALUES, BUT THE MAXIMUM NUMBER OF PARAMETERS IS"), std::string::npos);
    EXPECT_EQ(lst.find("INFORMATION ON PARAMETERS LISTED"), std::string::npos);
  }
  RunFolder run("small");
  run.put("pval.txt", full);
  qlnk_karstel_setup();
  // The limit itself is allowed, and the name of entry 2000 shows that the table was filled to its
  // end.
  EXPECT_EQ(pb::NPVAL, 2000);
  EXPECT_EQ(pb::PRMNAME(2000).str(), "p2000");
}
