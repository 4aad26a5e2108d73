// Land receivers (HRUs and routing units) take their inflows as depths over their area.
#include <gtest/gtest.h>

#include <string>

#include "objects/hyd_connect.h"
#include "platform/stop.h"
#include "project_support.h"

using objects_test::con_file;
using objects_test::con_line;

TEST(ObjReceiverArea, LandReceiverWithoutAreaStopsNamingFileAndLine) {
  struct ObjCase {
    objects_test::Counts counts;
    const char* file;           // connection file of the receiver
    std::string receiver;       // its object lines
    const char* source_file;    // connection file of the source
    std::string source;         // its object lines
    const char* message_part;   // empty: the set-up goes through
  };
  const ObjCase cases[] = {
      {{.hru = 2}, "hru.con", con_line(1, "h1", 0.0f) + con_line(2, "h2", 5.0f, "hru 1 tot 1.0"), nullptr, "",
       "hru.con line 3: hru 1 receives 1 inflow links but its area is not above 0 ha"},
      {{.hru = 2}, "hru.con", con_line(1, "h1", -2.0f) + con_line(2, "h2", 5.0f, "hru 1 sur 0.5"), nullptr, "",
       "hru.con line 3: AREA -2 is outside its allowed range: 0 or more"},
      {{.ru = 1, .outlet = 1}, "rout_unit.con", con_line(1, "u1", 0.0f), "outlet.con",
       con_line(1, "o1", 1.0f, "ru 1 tot 1.0"), "rout_unit.con line 3: ru 1 receives 1 inflow links"},
      // Without inflow links an HRU's area divides nothing.
      {{.hru = 2}, "hru.con", con_line(1, "h1", 0.0f, "hru 2 tot 1.0") + con_line(2, "h2", 5.0f), nullptr, "", ""},
  };
  for (const auto& c : cases) {
    objects_test::Project p;
    p.counts(c.counts);
    p.put(c.file, con_file(c.receiver));
    if (c.source_file) p.put(c.source_file, con_file(c.source));
    testing::internal::CaptureStdout();
    if (std::string(c.message_part).empty()) {
      EXPECT_NO_THROW(hyd_connect()) << c.receiver;
    } else {
      EXPECT_THROW(hyd_connect(), plat::StopRun) << c.receiver;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message_part), std::string::npos) << out;
  }
}

TEST(ObjReceiverArea, UnitWithoutAreaStopsWhenAnHruElementIsAShareOfIt) {
  struct ObjUnitCase {
    float unit_area;
    std::string elements;   // rout_unit.ele data lines
    bool stops;
  };
  const ObjUnitCase cases[] = {
      {0.0f, "1 e1 hru 1 0.5 full\n2 e2 hru 2 1.0 full\n", true},   // half of a unit of no area
      {0.0f, "1 e1 hru 1 1.0 full\n2 e2 hru 2 1.0 full\n", false},  // whole HRUs: no area needed
      {0.0f, "1 e1 hru 1 1.0 full\n2 e2 cha 1 0.5 full\n", false},  // a channel's share is of its outflow
      {100.0f, "1 e1 hru 1 0.5 full\n2 e2 hru 2 0.5 full\n", false},
  };
  for (const auto& c : cases) {
    objects_test::Project p;
    p.counts({.hru = 2, .ru = 1, .cha = 1});
    p.put("hru.con", con_file(con_line(1, "h1", 10.0f) + con_line(2, "h2", 10.0f)));
    p.put("rout_unit.con", con_file(con_line(1, "ru1", c.unit_area)));
    p.put("channel.con", con_file(con_line(1, "c1", 1.0f)));
    p.put("rout_unit.ele", "elements\nid name obtyp obtyp_no frac dr\n" + c.elements);
    p.put("rout_unit.def", "definitions\nid name elem_tot elements\n1 d1 2 1 2\n");
    testing::internal::CaptureStdout();
    if (c.stops) {
      EXPECT_THROW(hyd_connect(), plat::StopRun) << c.elements;
    } else {
      EXPECT_NO_THROW(hyd_connect()) << c.elements;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("rout_unit.con line 3: ru 1 has no area, but its element 1 is given as a share of it") !=
                  std::string::npos,
              c.stops)
        << out;
  }
}
