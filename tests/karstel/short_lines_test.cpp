// Lines of the KARSTEL inputs that end before a value they must give: a list entry, a free-form
// array-control record and a header line each stop naming the file, the line and the value,
// where the missing value would otherwise read as 0.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "karstel/boundary/boundary_frame.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/framework/utl7.h"
#include "karstel/karstel_support.h"
#include "platform/farray.h"
#include "platform/stop.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::stop_status;
namespace gb = karstel_grid_block;

namespace {

// Appears as "UNIT 60" in the expected messages, so a change here means changing those strings
// too.
constexpr int SHORT_LINE_UNIT = 60;

// Reads one entry of four values, three integers and a rate, into a 4 by 3 array; what was read is
// not checked, only whether the call stops.
void read_list_entry() {
  plat::Array2<float> rlist(1, 4, 1, 3, 0.0f);
  UREADLIST(1, rlist, 1, 4, 3, 0, SHORT_LINE_UNIT, gb::ILISTUNIT, "L", {}, 0, 0, 1, 3, 2, 2, 4, 4, 0);
}

// Two rows of three columns fill the six floats, which is why the internal cases give "1 2 3" and
// "4 5 6" after the control record.
void read_array() {
  float a[6] = {};
  UREAD2DREAL(a, "            INITIAL HEAD", 2, 3, 1, SHORT_LINE_UNIT, gb::ILISTUNIT);
}

// Takes two steps: the line is fetched from the unit first, then two integers are parsed from that
// text, with the unit passed again for the message.
void read_header() {
  std::string line;
  URDLINE(SHORT_LINE_UNIT, line);
  int v[2] = {0, 0};
  boundary_frame::read_header_integers(line, 1, 2, v, SHORT_LINE_UNIT, gb::ILISTUNIT);
}

}  // namespace

TEST(KarstelShortLines, AValueTheLineDoesNotHoldStopsNamingIt) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void()> read;
    const char* message;  // nullptr: the read completes
  };
  // The whole inputs guard against a reader that stops on good lines. The message names the first
  // value missing: "1 1" holds two of four, so value 3 is reported. Expected texts may be cut
  // short, since they are matched as substrings.
  const Case cases[] = {
      {"list entry without its rate", "1 1 1\n", read_list_entry,
       "KARSTEL INPUT ERROR: THE LINE ENDS BEFORE VALUE 4 OF THE 4 VALUES OF THE LIST ENTRY IN FILE \"pkg.txt\" "
       "(UNIT 60, LINE 1)"},
      {"list entry without its column", "1 1\n", read_list_entry,
       "KARSTEL INPUT ERROR: THE LINE ENDS BEFORE VALUE 3 OF THE 4 VALUES OF THE LIST ENTRY IN FILE \"pkg.txt\""},
      {"whole list entry", "1 1 1 -400.0\n", read_list_entry, nullptr},
      {"constant array without its value", "CONSTANT\n", read_array,
       "KARSTEL INPUT ERROR: THE LINE ENDS BEFORE THE CONSTANT OF THE ARRAY-CONTROL RECORD FOR INITIAL HEAD IN FILE "
       "\"pkg.txt\" (UNIT 60, LINE 1)"},
      {"internal array without its print code", "INTERNAL 1.0 (FREE)\n1 2 3\n4 5 6\n", read_array,
       "KARSTEL INPUT ERROR: THE LINE ENDS BEFORE THE PRINT CODE OF THE ARRAY-CONTROL RECORD FOR INITIAL HEAD"},
      {"internal array without its format", "INTERNAL 1.0\n1 2 3\n4 5 6\n", read_array,
       "KARSTEL INPUT ERROR: THE LINE ENDS BEFORE THE FORMAT OF THE ARRAY-CONTROL RECORD FOR INITIAL HEAD"},
      {"whole internal array", "INTERNAL 1.0 (FREE) -1\n1 2 3\n4 5 6\n", read_array, nullptr},
      {"header line without its second integer", "40\n", read_header,
       "KARSTEL INPUT ERROR: THE LINE ENDS BEFORE INTEGER 2 OF THE 2 OF THE HEADER LINE IN FILE \"pkg.txt\" "
       "(UNIT 60, LINE 1)"},
      {"whole header line", "40 0\n", read_header, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunFolder run("small");
    qlnk_karstel_setup();
    run.put("pkg.txt", c.file);
    // The file must exist in the run folder before this; a failed open ends the whole test, not
    // just this case.
    ASSERT_EQ(plat::open_unit(SHORT_LINE_UNIT, "pkg.txt", plat::input_options()), 0);
    const int status = stop_status(c.read);
    // A status of -1 means the read returned without stopping.
    if (c.message == nullptr) {
      EXPECT_EQ(status, -1);
      continue;
    }
    EXPECT_EQ(status, 1);
    const std::string lst = run.get("karstel.lst");
    // On failure shows the last 600 characters of the listing; the size test keeps the unsigned
    // subtraction from wrapping, so 450 characters start at 0 and 1000 at 400.
    EXPECT_NE(lst.find(c.message), std::string::npos) << lst.substr(lst.size() > 600 ? lst.size() - 600 : 0);
  }
}
