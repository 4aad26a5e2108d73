// Counts, dimensions, unit numbers and print codes read from the KARSTEL inputs: a value that is
// out of range, or more than the file can hold, stops with a message naming the file and line
// before anything is sized by it or indexes with it.
#include <gtest/gtest.h>

#include <climits>
#include <exception>
#include <string>
#include <vector>

#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/framework/utl7.h"
#include "karstel/karstel_support.h"
#include "platform/stop.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace pb = karstel_parameter_block;

namespace {

// text with its first `from` replaced by `to` (which must be there).
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

// One line of one file of the small grid changed; set-up stops with the listed message.
TEST(KarstelCounts, ValuesOutOfRangeStopNamingTheFile) {
  struct Case {
    const char* file;
    std::string from, to;
    std::string message;  // in the listing file
  };
  const std::vector<Case> cases = {
      // Dimensions whose product overflows 64 bits.
      {"dis.txt", "2 2 3 2 4 2", "2097152 2097152 4194304 2 4 2",
       " LAYERS, ROWS, COLUMNS AND STRESS PERIODS MUST EACH BE AT LEAST 1, AND THE GRID AT MOST  200000000 CELLS,"},
      {"dis.txt", "2 2 3 2 4 2", "2 2 3 2000000000 4 2",
       " KARSTEL INPUT ERROR: NUMBER OF STRESS PERIODS 2000000000 NEEDS A LINE EACH, BUT ONLY 12 LINES FOLLOW IN "
       "FILE \"dis.txt\" (UNIT 9, LINE 2)"},
      {"dis.txt", "7.0 3 2.0 TR", "7.0 10081 2.0 TR",
       " KARSTEL INPUT ERROR: STRESS PERIOD 1 HAS 10081 TIME STEPS, BUT AT MOST 1440 PER DAY OF ITS LENGTH ARE "
       "ALLOWED IN FILE \"dis.txt\" (UNIT 9, LINE 13)"},
      {"dis.txt", "2.0 2 1.0 tr", "0.5 1441 1.0 tr",
       " KARSTEL INPUT ERROR: STRESS PERIOD 2 HAS 1441 TIME STEPS, BUT AT MOST 1440 PER DAY OF ITS LENGTH ARE "
       "ALLOWED IN FILE \"dis.txt\" (UNIT 9, LINE 14)"},
      {"zone.txt", "1\nZones", "1000000000\nZones",
       " KARSTEL INPUT ERROR: NUMBER OF ZONE ARRAYS 1000000000 NEEDS 2 LINES EACH, BUT ONLY 4 LINES FOLLOW IN "
       "FILE \"zone.txt\" (UNIT 34, LINE 1)"},
      {"mult.txt", "\n3\n", "\n2147483647\n",
       " KARSTEL INPUT ERROR: NUMBER OF MULTIPLIER ARRAYS 2147483647 NEEDS 2 LINES EACH, BUT ONLY 8 LINES FOLLOW "
       "IN FILE \"mult.txt\" (UNIT 33, LINE 2)"},
      {"bas.txt", "EXTERNAL 32 2.0 (3F6.1) 0", "EXTERNAL -2147483648 2.0 (3F6.1) 0",
       " KARSTEL INPUT ERROR: UNIT -2147483648 OF THE ARRAY-CONTROL RECORD FOR INITIAL HEAD IS OUT OF RANGE IN "
       "FILE \"bas.txt\" (UNIT 8, LINE 11)"},
      {"bas.txt", "INTERNAL 1 (FREE) 3", "INTERNAL 1 (FREE) -2147483648",
       " KARSTEL INPUT ERROR: PRINT CODE -2147483648 OF THE ARRAY-CONTROL RECORD FOR BOUNDARY ARRAY IS OUT OF "
       "RANGE IN FILE \"bas.txt\" (UNIT 8, LINE 5)"},
      {"oc.txt", "head print format 3", "head print format -2147483648",
       " KARSTEL INPUT ERROR: HEAD PRINT FORMAT -2147483648 IS OUT OF RANGE IN FILE \"oc.txt\" (UNIT 10, LINE 3)"},
      {"oc.txt", "HEAD SAVE UNIT 30", "0 -2147483648 30 0",
       " KARSTEL INPUT ERROR: DRAWDOWN PRINT FORMAT -2147483648 IS OUT OF RANGE IN FILE \"oc.txt\" (UNIT 10, "
       "LINE 2)"},
      {"karstel.nam", "BAS6   8  bas.txt", "BAS6   -2147483648  bas.txt",
       " NAME FILE LINE NEEDS A FILE TYPE, A POSITIVE UNIT AND A FILE NAME:"},
  };
  for (const auto& c : cases) {
    RunFolder run("small");
    run.put(c.file, replaced(run.get(c.file), c.from, c.to));
    try {
      EXPECT_EQ(stop_status([] { qlnk_karstel_setup(); }), 1) << c.to;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.to << ": " << e.what();  // an allocation failure naming no file
      continue;
    }
    const std::string lst = run.get("karstel.lst");
    EXPECT_NE(lst.find(c.message), std::string::npos) << c.to << "\n" << lst;
  }
}

// At most 1440 steps a day: the limit itself is accepted, also for a period shorter than a day.
TEST(KarstelCounts, TimeStepsUpToTheLimitAreAccepted) {
  RunFolder run("small");
  run.put("dis.txt", replaced(replaced(run.get("dis.txt"), "7.0 3 2.0 TR", "7.0 10080 1.0 TR"), "2.0 2 1.0 tr",
                              "0.5 1440 1.0 tr"));
  qlnk_karstel_setup();
  EXPECT_EQ(gb::NTSTEPS(1), 10080);
  EXPECT_EQ(gb::NTSTEPS(2), 1440);
}

// An observation count beyond the cells the file lists stops at the file's end, without lists
// sized by the count.
TEST(KarstelCounts, ObservationCountBeyondTheFileStops) {
  RunFolder run("small");
  run.put("karstel.obs", "observation cells\n2000000000\ncell layer\n3 1\n");
  EXPECT_EQ(stop_status([] { qlnk_karstel_setup(); }), 1);
  EXPECT_NE(run.get("karstel.lst").find(" ERROR READING karstel.obs (LINE 4): fewer cells than the count"),
            std::string::npos);
}

// A period longer than any whole number of days covers every run.
TEST(KarstelCounts, VeryLongPeriodCoversTheRun) {
  RunFolder run("small");
  run.put("dis.txt", replaced(run.get("dis.txt"), "7.0 3 2.0 TR", "1E30 3 2.0 TR"));
  qlnk_karstel_setup();
  EXPECT_EQ(stop_status([] { SGWF2BAS7CHECKDAYS(731); }), -1);
}

// Parameter and list counts of a package file, read by the shared routines.
TEST(KarstelCounts, PackageCountsOutOfRangeStop) {
  constexpr int PKG = 60;
  struct Case {
    const char* what;
    std::string file;
    void (*read)();
    std::string message;
  };
  const std::vector<Case> cases = {
      {"array parameters beyond the store", "PARAMETER 2001\nnext\n",
       [] {
         std::string line;
         URDLINE(PKG, line);
         int np = 0;
         UPARARRHDR(PKG, gb::ILISTUNIT, line, np);
       },
       " KARSTEL INPUT ERROR: 2001 NAMED PARAMETERS ARE MORE THAN THE 2000 THAT THE PARAMETER STORE HOLDS IN FILE "
       "\"pkg.txt\" (UNIT 60, LINE 1)"},
      {"list parameters beyond the store", "PARAMETER 2001 10\nnext\n",
       [] {
         std::string line;
         URDLINE(PKG, line);
         int np = 0, mxl = 0;
         UPARLSTHDR(PKG, gb::ILISTUNIT, line, np, mxl);
       },
       " KARSTEL INPUT ERROR: 2001 NAMED PARAMETERS ARE MORE THAN THE 2000 THAT THE PARAMETER STORE HOLDS IN FILE "
       "\"pkg.txt\" (UNIT 60, LINE 1)"},
      {"instances beyond the integers", "Q_1 Q 1.0 0 INSTANCES 2147483647\n",
       [] {
         int lstsum = 1, ip = 0, numinst = 0;
         UPARLSTRP(lstsum, 10, PKG, gb::ILISTUNIT, ip, "WEL", "Q", 1, numinst);
       },
       " EXCEEDED THE MAXIMUM NUMBER OF INSTANCES:"},
      {"list entries beyond the integers", "1 1 1 5.0\n",
       [] {
         plat::Array2<float> rlist(1, 4, 1, 3, 0.0f);
         UREADLIST(INT_MAX, rlist, 2, 4, 3, 0, PKG, gb::ILISTUNIT, "L", {}, 0, 0, 1, 3, 2, 2, 4, 4, 0);
       },
       " LIST OF ****** ENTRIES FROM ENTRY      2 DOES NOT FIT THE LIST OF      3 ENTRIES IN FILE pkg.txt"},
      {"list on a unit out of range", "EXTERNAL -2147483648\n1 1 1 5.0\n",
       [] {
         plat::Array2<float> rlist(1, 4, 1, 3, 0.0f);
         UREADLIST(1, rlist, 1, 4, 3, 0, PKG, gb::ILISTUNIT, "L", {}, 0, 0, 1, 3, 2, 2, 4, 4, 0);
       },
       " KARSTEL INPUT ERROR: LIST UNIT -2147483648 IS NOT OPEN IN FILE \"pkg.txt\" (UNIT 60, LINE 1)"},
  };
  for (const auto& c : cases) {
    RunFolder run("small");
    qlnk_karstel_setup();
    run.put("pkg.txt", c.file);
    ASSERT_EQ(plat::open_unit(PKG, "pkg.txt", plat::input_options()), 0);
    EXPECT_EQ(stop_status(c.read), 1) << c.what;
    const std::string lst = run.get("karstel.lst");
    EXPECT_NE(lst.find(c.message), std::string::npos) << c.what << "\n" << lst.substr(lst.size() > 600 ? lst.size() - 600 : 0);
  }
}
