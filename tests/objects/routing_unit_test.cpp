// Routing units: their files, the element lists and membership, the delivery ratios, the
// ordering around them and the daily step; and the delivery-ratio objects.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "control/object_counts_module.h"
#include "control/run_needs_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/database_counts_module.h"
#include "input/hru_hydrology_module.h"
#include "objects/command_loop.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "objects/ru_control.h"
#include "objects/ru_elements.h"
#include "objects/ru_module.h"
#include "output/routing/object_prt_module.h"
#include "platform/stop.h"
#include "project_support.h"
#include "support/fp_mode_guard.h"
#include "support/same_bits.h"
#include "support/stop_capture.h"

using namespace objects_module;
using namespace ru_module;
using objects_test::con_file;
using objects_test::con_line;
using objects_test::hyd_of;

namespace {

const object_counts_module::OBJECT_COUNTS& oc() { return object_counts_module::object_counts; }

// Element lines of "rout_unit.ele" and definition lines of "rout_unit.def".
void ru_files(const objects_test::Project& p, const std::string& ele, const std::string& def) {
  p.put("rout_unit.ele", "elements\nid name obtyp obtyp_no frac dr\n" + ele);
  p.put("rout_unit.def", "definitions\nid name elem_tot elements\n" + def);
}

}  // namespace

TEST(RoutingUnitInput, UnitTableByNumberWithTopographyAndFieldNames) {
  objects_test::Project p;
  p.counts({.ru = 3});
  p.put("rout_unit.con", con_file(con_line(1, "ru1", 100.0f) + con_line(2, "ru2", 100.0f) + con_line(3, "ru3", 1.0f)));
  p.put("rout_unit.rtu",
        "units\nid name a b topo field\n2 u2 x y topo_b fld_a\n1 u1 x y topo_a null\n0 end\n3 u3 x y a b\n");
  ru_files(p, "1 e1 ru 3 1.0 full\n", "1 d1 0\n2 d2 0\n3 d3 0\n");
  hru_hydrology_module::topo_db.allocate(0, 2);
  hru_hydrology_module::topo_db(1).name = "topo_a";
  hru_hydrology_module::topo_db(2).name = "topo_b";
  hru_hydrology_module::field_db.allocate(0, 1);
  hru_hydrology_module::field_db(1).name = "fld_a";
  hru_hydrology_module::field_db(1).field_len = 250.0f;
  database_counts_module::database_counts.topography_count = 2;
  database_counts_module::database_counts.field_count = 1;
  testing::internal::CaptureStdout();
  hyd_connect();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ru(1).name, "u1");
  EXPECT_EQ(ru(2).name, "u2");
  EXPECT_EQ(ru(3).name, "");  // a record numbered 0 ends the list
  EXPECT_EQ(ru(1).topography_index, 1);
  EXPECT_EQ(ru(2).topography_index, 2);
  EXPECT_EQ(ru(2).field_index, 1);
  EXPECT_FLOAT_EQ(ru(2).field_length, 250.0f);
  EXPECT_EQ(ru(1).field_index, 1);  // "null" keeps the defaults
  EXPECT_FLOAT_EQ(ru(1).field_length, 500.0f);
  EXPECT_EQ(ru_d.ubound(), 3);
}

// A topography or field name that its database lacks would run the unit on the first topography
// record and the default field: the set-up stops naming the line, the name and the database.
TEST(RoutingUnitInput, TopographyOrFieldNamingNothingStops) {
  const struct {
    const char* unit;
    const char* message;
  } cases[] = {
      {"1 u1 x y topo_c fld_a",
       "topography \"topo_c\", but the topography database \"topography.hyd\" does not hold it"},
      {"1 u1 x y topo_a fld_b", "field \"fld_b\", but the field database \"field.fld\" does not hold it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    objects_test::Project p;
    p.counts({.ru = 1});
    p.put("rout_unit.con", con_file(con_line(1, "ru1", 100.0f)));
    p.put("rout_unit.rtu", std::string("units\nid name a b topo field\n") + c.unit + "\n");
    ru_files(p, "1 e1 ru 1 1.0 full\n", "1 d1 0\n");
    hru_hydrology_module::topo_db.allocate(0, 1);
    hru_hydrology_module::topo_db(1).name = "topo_a";
    hru_hydrology_module::field_db.allocate(0, 1);
    hru_hydrology_module::field_db(1).name = "fld_a";
    database_counts_module::database_counts.topography_count = 1;
    database_counts_module::database_counts.field_count = 1;
    const std::string message = std::string("rout_unit.rtu line 3: routing unit 1 (u1) names ") + c.message;
    test_support::expect_stop_with(test_support::run_capturing_stop(hyd_connect), message.c_str());
  }
}

TEST(RoutingUnitInput, ElementListsAndMembership) {
  // Unit 1 holds HRUs 1-4 and 7 (written 1, -4, 7), unit 2 holds HRU 2 and unit 1 itself.
  objects_test::Project p;
  p.counts({.hru = 7, .ru = 2});
  std::string hrus;
  for (int i = 1; i <= 7; ++i) hrus += con_line(i, "h" + std::to_string(i), 10.0f);
  p.put("hru.con", con_file(hrus));
  p.put("rout_unit.con", con_file(con_line(1, "ru1", 100.0f) + con_line(2, "ru2", 100.0f)));
  std::string ele;
  for (int i = 1; i <= 7; ++i) ele += std::to_string(i) + " e" + std::to_string(i) + " hru " + std::to_string(i) + " 1.0 full\n";
  ele += "8 e8 ru 1 1.0 full\n";
  ru_files(p, ele, "1 d1 3 1 -4 7\n2 d2 2 2 8\n");
  hyd_connect();
  EXPECT_EQ(ru_def(1).elem_tot, 5);
  EXPECT_EQ(ru_def(1).elem(5), 7);
  EXPECT_EQ(spatial_object(oc().first_ru).elem_tot, 5);
  const SPATIAL_OBJECT& h2 = spatial_object(2);
  ASSERT_EQ(h2.ru_member_tot, 2);
  EXPECT_EQ(h2.ru_numbers(1), 1);
  EXPECT_EQ(h2.ru_numbers(2), 2);
  // Unit 1 is an element of unit 2: its membership survives the reading of its own list.
  const SPATIAL_OBJECT& u1 = spatial_object(oc().first_ru);
  ASSERT_EQ(u1.ru_member_tot, 1);
  EXPECT_EQ(u1.ru_numbers(1), 2);
  EXPECT_EQ(u1.ru_list(1), oc().first_ru + 1);
  // Each unit is placed after all of its elements: unit 1 after HRU 7, unit 2 after unit 1.
  EXPECT_GT(u1.cmd_pass, 0);
  EXPECT_GT(spatial_object(oc().first_ru + 1).cmd_pass, 0);
  int pos = 0, pos_h7 = 0, pos_u1 = 0, pos_u2 = 0;
  for (int i = oc().cmd_first; i != 0; i = spatial_object(i).next_cmd) {
    ++pos;
    if (i == 7) pos_h7 = pos;
    if (i == oc().first_ru) pos_u1 = pos;
    if (i == oc().first_ru + 1) pos_u2 = pos;
  }
  EXPECT_LT(pos_h7, pos_u1);
  EXPECT_LT(pos_u1, pos_u2);
}

TEST(RoutingUnitInput, BadElementsStopNamingFileAndLine) {
  struct Case {
    std::string ele, def, message;
  };
  const Case cases[] = {
      {"1 e1 hru 1 1.0 full\n", "1 d1 2 1 2\n", "rout_unit.def line 3: malformed element list, or an element above"},
      {"1 e1 xyz 1 1.0 full\n", "1 d1 1 1\n", "rout_unit.ele line 3: element object type xyz"},
      {"1 e1 hru 5 1.0 full\n", "1 d1 1 1\n", "rout_unit.ele line 3: element object hru 5, but object.cnt counts 2"},
      {"2 e2 hru 1 1.0 full\n", "1 d1 1 1\n", "rout_unit.def line 3: element 1 is not in rout_unit.ele"},
      {"1 e1 hru 1 1.0\n", "1 d1 1 1\n", "rout_unit.ele line 3: fewer values than"},
      {"1 e1 hru 1 1.0 full\n1 e2 hru 2 1.0 full\n", "1 d1 1 1\n", "rout_unit.ele line 4: element number 1 is given again; line 3 holds it already"},
      {"0 e0 hru 1 1.0 full\n", "1 d1 1 1\n", "rout_unit.ele line 3: element number 0 below 1"},
      {"e1 hru 1 1.0 full\n", "1 d1 1 1\n", "rout_unit.ele line 3: unreadable element number"},
      // A definition line gives its own routing unit, the one of its position.
      {"1 e1 hru 1 1.0 full\n", "1 d1 1 1\n2 d2 1 1\n",
       "rout_unit.def line 4: routing unit 2 is outside the 1 routing unit of object.cnt (1 to 1)"},
      {"1 e1 hru 1 1.0 full\n", "0 d1 1 1\n", "rout_unit.def line 3: routing unit 0 is outside"},
      {"1 e1 hru 1 1.0 full\n", "d1 1 1\n", "rout_unit.def line 3: unreadable routing-unit number"},
  };
  for (const auto& c : cases) {
    objects_test::Project p;
    p.counts({.hru = 2, .ru = 1});
    p.put("hru.con", con_file(con_line(1, "h1", 10.0f) + con_line(2, "h2", 10.0f)));
    p.put("rout_unit.con", con_file(con_line(1, "ru1", 100.0f)));
    ru_files(p, c.ele, c.def);
    testing::internal::CaptureStdout();
    EXPECT_THROW(hyd_connect(), plat::StopRun) << c.message;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

TEST(RoutingUnitInput, LinkIntoAUnitAlsoReachesEveryElement) {
  objects_test::Project p;
  p.counts({.hru = 2, .ru = 1, .cha = 1});
  p.put("hru.con", con_file(con_line(1, "h1", 10.0f, "hru 2 sur 1.0") + con_line(2, "h2", 10.0f)));
  p.put("rout_unit.con", con_file(con_line(1, "ru1", 100.0f)));
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "ru 1 tot 0.5")));
  ru_files(p, "1 e1 hru 1 0.2 full\n2 e2 hru 2 0.8 full\n", "1 d1 2 1 2\n");
  hyd_connect();
  // HRU 2 lists its own inflow from HRU 1 and, at its own next position, the channel's link
  // through the unit with the element's share.
  const SPATIAL_OBJECT& h2 = spatial_object(2);
  ASSERT_EQ(h2.in_tot, 2);
  EXPECT_EQ(h2.obj_in(1), 1);
  EXPECT_EQ(h2.obj_in(2), oc().first_cha);
  EXPECT_FLOAT_EQ(h2.frac_in(2), 0.5f * 0.8f);
  const SPATIAL_OBJECT& h1 = spatial_object(1);
  ASSERT_EQ(h1.in_tot, 1);
  EXPECT_FLOAT_EQ(h1.frac_in(1), 0.5f * 0.2f);
}

TEST(RoutingUnitDaily, ElementSharesDeliveryRatiosAndRecharge) {
  // A 1 km^2 unit holds a 50 ha HRU with 25 % of the unit's area and 40 % of a channel.
  objects_test::Project p;
  p.counts({.hru = 1, .ru = 1, .cha = 1});
  p.put("hru.con", con_file(con_line(1, "h1", 50.0f)));
  p.put("rout_unit.con", con_file(con_line(1, "ru1", 100.0f)));
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f)));
  ru_files(p, "1 e1 hru 1 0.25 calc\n2 e2 cha 1 0.4 full\n", "1 d1 2 1 2\n");
  hyd_connect();
  ru(1).area_km2 = 1.0f;
  ru_tc(1) = 2.0f;
  hru_module::tconc.allocate(1, 1, 0.5f);  // a quarter of the unit's: delivery ratio sqrt(0.25)
  ru_elem_delratio_calc();
  EXPECT_FLOAT_EQ(ru_elem(1).dr.flo, 1.0f);
  EXPECT_FLOAT_EQ(ru_elem(1).dr.sed, 0.5f);
  EXPECT_FLOAT_EQ(ru_elem(1).dr.temp, 0.0f);
  EXPECT_FLOAT_EQ(ru_elem(2).dr.sed, 1.0f);

  SPATIAL_OBJECT& h = spatial_object(1);
  for (int k = 1; k <= 5; ++k) h.hd(k) = hyd_of(100.0f * k);
  spatial_object(oc().first_cha).hd(1) = hyd_of(1000.0f);
  object_command_loop();
  const SPATIAL_OBJECT& u = spatial_object(oc().first_ru);
  // ef = 1 km^2 x 0.25 / (50 ha / 100) = 0.5 for the HRU; 0.4 for the channel.
  EXPECT_FLOAT_EQ(u.hd(1).flo, 0.5f * 100.0f + 0.4f * 1000.0f);
  EXPECT_FLOAT_EQ(u.hd(1).sed, 0.5f * 0.5f * 1.0f + 0.4f * 10.0f);
  EXPECT_FLOAT_EQ(u.hd(2).flo, 0.5f * 200.0f);  // recharge without the delivery ratio
  EXPECT_FLOAT_EQ(u.hd(2).sed, 0.5f * 2.0f);
  EXPECT_FLOAT_EQ(u.hd(4).flo, 0.5f * 400.0f);
  EXPECT_FLOAT_EQ(u.hyd_flo(u.day_cur, 1), u.hd(1).flo);  // one step a day
  // The day's output hydrograph: the total outflow and the recharge, each once (surface,
  // lateral and tile flow are parts of the total): 0.5 x (100 + 200) + 0.4 x 1000 = 550.
  EXPECT_FLOAT_EQ(ru_d(1).flo, 550.0f);
  EXPECT_FLOAT_EQ(ru_d(1).flo, u.hd(1).flo + u.hd(2).flo);
}

// What a unit's readers take of its outflow is decided once for the run: its surface, lateral
// and tile hydrographs are summed where a receiver linked to that hydrograph, an object print
// request for it, a land receiver (which takes a total in its parts), a unit it is an element
// of or the sub-daily steps read them; the others stay at their zeros. The total and recharge
// are always summed, and the day hydrograph (total plus recharge) where the unit's table prints.
TEST(RoutingUnitDaily, OutflowHydrographsAreSummedWhereDecidedRead) {
  struct Case {
    const char* links;  // the unit's outflow links
    int print_kind;     // a print request's hydrograph for the unit, 0: none
    int steps;          // time steps a day
    bool member;        // the unit is an element of another unit
    bool table;         // the unit's table prints
    bool summed[3];     // sur, lat, til
  };
  const Case cases[] = {
      {"", 0, 1, false, false, {false, false, false}},
      {"cha 1 tot 1.0", 1, 1, false, true, {false, false, false}},  // the total alone is read
      {"cha 1 sur 1.0", 0, 1, false, false, {true, false, false}},
      {"cha 1 til 1.0", 0, 1, false, true, {false, false, true}},
      {"", 4, 1, false, false, {false, true, false}},
      {"cha 1 sur 1.0", 5, 1, false, false, {true, false, true}},
      {"", 0, 24, false, false, {true, true, true}},
      {"hru 2 tot 1.0", 0, 1, false, false, {true, true, true}},
      {"", 0, 1, true, false, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.links) + " print " + std::to_string(c.print_kind) + " steps " +
                 std::to_string(c.steps) + (c.member ? " member" : ""));
    objects_test::Project p;
    time_module::sim_time.step = c.steps;
    p.counts({.hru = 2, .ru = 1, .cha = 1});
    p.put("hru.con", con_file(con_line(1, "h1", 50.0f) + con_line(2, "h2", 50.0f)));
    p.put("rout_unit.con", con_file(con_line(1, "ru1", 100.0f, c.links)));
    p.put("channel.con", con_file(con_line(1, "c1", 1.0f)));
    ru_files(p, "1 e1 hru 1 0.5 calc\n", "1 d1 1 1\n");
    hyd_connect();
    ru(1).area_km2 = 1.0f;
    ru_tc(1) = 2.0f;
    hru_module::tconc.allocate(1, 2, 0.5f);  // a quarter of the unit's: delivery ratio sqrt(0.25)
    ru_elem_delratio_calc();
    if (c.member) spatial_object(oc().first_ru).ru_member_tot = 1;
    if (c.print_kind > 0) {
      object_prt_module::object_print_requests.allocate(0, 1);
      object_prt_module::object_print_requests(1).object_number = oc().first_ru;
      object_prt_module::object_print_requests(1).kind_code = c.print_kind;
      object_prt_module::object_print_count = 1;
    }
    auto& needs = run_needs_module::run_needs;
    decide_ru_outflow_reads(needs.ru_outflow_read);
    needs.ru_day_hydrographs = c.table;
    ASSERT_TRUE(needs.ru_outflow_read.in_bounds(1));
    for (int k = 1; k <= 2; ++k) EXPECT_TRUE(needs.ru_outflow_read(1).hyd[k - 1]) << k;
    for (int k = 3; k <= 5; ++k) EXPECT_EQ(needs.ru_outflow_read(1).hyd[k - 1], c.summed[k - 3]) << k;

    // The day: hydrograph k of the HRU holds 100 k m^3 and k kg of sediment.
    SPATIAL_OBJECT& h = spatial_object(1);
    for (int k = 1; k <= 5; ++k) h.hd(k) = hyd_of(100.0f * k);
    icmd = oc().first_ru;
    spatial_object(icmd).day_cur = 1;
    ru_control(icmd);
    const SPATIAL_OBJECT& u = spatial_object(oc().first_ru);
    // ef = 1 km^2 x 0.5 / (50 ha / 100) = 1, sediment through the ratio 0.5 (recharge without).
    EXPECT_FLOAT_EQ(u.hd(1).flo, 100.0f);
    EXPECT_FLOAT_EQ(u.hd(1).sed, 0.5f);
    EXPECT_FLOAT_EQ(u.hd(2).flo, 200.0f);
    EXPECT_FLOAT_EQ(u.hd(2).sed, 2.0f);
    for (int k = 3; k <= 5; ++k) {
      EXPECT_FLOAT_EQ(u.hd(k).flo, c.summed[k - 3] ? 100.0f * k : 0.0f) << k;
      EXPECT_FLOAT_EQ(u.hd(k).sed, c.summed[k - 3] ? 0.5f * k : 0.0f) << k;
    }
    // The day hydrograph: the total outflow and the recharge, where the table prints.
    EXPECT_FLOAT_EQ(ru_d(1).flo, c.table ? 300.0f : 0.0f);
    EXPECT_FLOAT_EQ(ru_d(1).sed, c.table ? 2.5f : 0.0f);
  }
}

TEST(RoutingUnitDaily, ManyElementsAreEachSummedOnceInTheirOrder) {
  // A unit of 18 HRUs and a channel: more elements than the day takes in one block of places.
  // HRU i (full share, full delivery) gives 10 i m^3 of total outflow and 20 i of recharge; the
  // channel, last in the list, 40 % of 1000. Totals: 10 x 171 + 400 = 2110 and 20 x 171 = 3420.
  objects_test::Project p;
  constexpr int n = 18;
  p.counts({.hru = n, .ru = 1, .cha = 1});
  std::string hrus, ele;
  for (int i = 1; i <= n; ++i) {
    hrus += con_line(i, "h" + std::to_string(i), 50.0f);
    ele += std::to_string(i) + " e" + std::to_string(i) + " hru " + std::to_string(i) + " 1.0 full\n";
  }
  ele += std::to_string(n + 1) + " ec cha 1 0.4 full\n";
  p.put("hru.con", con_file(hrus));
  p.put("rout_unit.con", con_file(con_line(1, "ru1", 900.0f)));
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f)));
  ru_files(p, ele, "1 d1 2 1 -" + std::to_string(n + 1) + "\n");
  hyd_connect();
  ru(1).area_km2 = 9.0f;
  ru_tc(1) = 2.0f;
  hru_module::tconc.allocate(1, n, 0.5f);
  ru_elem_delratio_calc();
  for (int i = 1; i <= n + 1; ++i) EXPECT_FLOAT_EQ(ru_elem(i).dr.flo, 1.0f) << i;  // "full" delivery
  for (int i = 1; i <= n; ++i) {
    SPATIAL_OBJECT& h = spatial_object(i);
    for (int k = 1; k <= 5; ++k) h.hd(k) = hyd_of(0.0f);
    h.hd(1) = hyd_of(10.0f * i);
    h.hd(2) = hyd_of(20.0f * i);
  }
  spatial_object(oc().first_cha).hd(1) = hyd_of(1000.0f);
  object_command_loop();
  const SPATIAL_OBJECT& u = spatial_object(oc().first_ru);
  EXPECT_FLOAT_EQ(u.hd(1).flo, 2110.0f);
  EXPECT_FLOAT_EQ(u.hd(2).flo, 3420.0f);
  EXPECT_FLOAT_EQ(ru_d(1).flo, 2110.0f + 3420.0f);
}

TEST(RoutingUnitDaily, DayShiftSpreadsTheVolumeOverTheKeptDays) {
  plat::Array2<float> uh(1, 3, 1, 2, 0.0f), buf(1, 3, 1, 2, 9.0f);
  uh(1, 1) = 0.5f;
  uh(1, 2) = 0.3f;
  uh(2, 1) = 0.1f;
  uh(2, 2) = 0.1f;
  ru_hyd_dayshift(1, 10.0f, {}, {}, uh, buf);
  EXPECT_FLOAT_EQ(buf(1, 1), 9.0f + 5.0f);
  EXPECT_FLOAT_EQ(buf(1, 2), 9.0f + 3.0f);
  EXPECT_FLOAT_EQ(buf(2, 1), 9.0f + 1.0f);
  EXPECT_FLOAT_EQ(buf(2, 2), 9.0f + 1.0f);
  EXPECT_FLOAT_EQ(buf(3, 1), 0.0f);  // yesterday's slot cleared, then gets (0, 0)
  EXPECT_FLOAT_EQ(buf(3, 2), 0.0f);
}

TEST(DeliveryRatioObject, PassesItsRatiosOfTheInflow) {
  objects_test::Project p;
  p.counts({.cha = 1, .dr = 2, .outlet = 1});
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "dr 1 tot 0.5 dr 2 tot 0.5")));
  p.put("delratio.con", con_file(con_line(1, "d1", 1.0f, "out 1 tot 1.0", 2) + con_line(2, "d2", 1.0f, "out 1 tot 1.0", 1)));
  p.put("outlet.con", con_file(con_line(1, "o1", 1.0f)));
  p.put("delratio.del", "ratios\nname om pest path hmet salt\nhalf om_half null null null null\nnone null null null null null\n");
  p.put("dr_om.del", "om ratios\nname flo sed ...\nom_half 0.5 0.25 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0\n");
  hyd_connect();
  EXPECT_NE(p.get("diagnostics.out").find("set null not found in dr_om.del"), std::string::npos);
  spatial_object(oc().first_cha).hd(1) = hyd_of(100.0f, 12.0f);
  object_command_loop();
  const SPATIAL_OBJECT& d1 = spatial_object(oc().first_dr);
  EXPECT_FLOAT_EQ(d1.hd(1).flo, 0.0f);  // record 2 names no ratio set
  const SPATIAL_OBJECT& d2 = spatial_object(oc().first_dr + 1);
  // d2 takes half of the channel's 100 m^3 (sed 1 t): flo 0.5 x 50 = 25, sed 0.25 x 0.5 = 0.125.
  EXPECT_FLOAT_EQ(d2.hd(1).flo, 25.0f);
  EXPECT_FLOAT_EQ(d2.hd(1).sed, 0.125f);
  EXPECT_FLOAT_EQ(d2.hd(1).temp, 12.0f);  // the inflow's temperature
  EXPECT_FLOAT_EQ(spatial_object(oc().first_outlet).hd(1).flo, 25.0f);
}

// A ratio set that "dr_om.del" lacks would give the record's objects zero ratios: the set-up stops
// at the record's line, naming the set and the file searched.
TEST(DeliveryRatioObject, RecordNamingARatioSetTheFileLacksStops) {
  objects_test::Project p;
  p.counts({.cha = 1, .dr = 2, .outlet = 1});
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "dr 1 tot 0.5 dr 2 tot 0.5")));
  p.put("delratio.con", con_file(con_line(1, "d1", 1.0f, "out 1 tot 1.0", 2) + con_line(2, "d2", 1.0f, "out 1 tot 1.0", 1)));
  p.put("outlet.con", con_file(con_line(1, "o1", 1.0f)));
  p.put("delratio.del", "ratios\nname om pest path hmet salt\nhalf om_half null null null null\nnone om_missing null null null null\n");
  p.put("dr_om.del", "om ratios\nname flo sed ...\nom_half 0.5 0.25 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0\n");
  test_support::expect_stop_with(test_support::run_capturing_stop([] { hyd_connect(); }),
                                 "delratio.del line 4: delivery-ratio record none names delivery ratio set "
                                 "\"om_missing\", but the delivery ratio set database \"dr_om.del\" does not hold it");
}

TEST(DeliveryRatioObject, RecordNumberMustExist) {
  objects_test::Project p;
  p.counts({.dr = 1});
  p.put("delratio.con", con_file(con_line(1, "d1", 1.0f, "", 3)));
  p.put("delratio.del", "ratios\nname om pest path hmet salt\nhalf om_half null null null null\n");
  testing::internal::CaptureStdout();
  EXPECT_THROW(hyd_connect(), plat::StopRun);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("delratio.con line 3: delivery-ratio record 3 not in delratio.del (1 records)"), std::string::npos)
      << out;
}

namespace {

// Masses of every kind a sum must keep the bits of: zeros of both signs, subnormals, the largest
// floats, infinities and NaN among plain values.
std::vector<float> awkward_mass_values() {
  const float k_inf = std::numeric_limits<float>::infinity();
  const float k_big = std::numeric_limits<float>::max();
  return {0.0f,   -0.0f,  1.0f,    -2.5f,   3.0e-39f, std::numeric_limits<float>::denorm_min(),
          k_big,  -k_big, k_inf,   -k_inf,  std::numeric_limits<float>::quiet_NaN(),
          1.0e-7f, 7.25f, 123456.7f, 0.1f, -0.3f, 5.0f};
}

}  // namespace

// The four-at-a-time scaled sum of a unit's mass lists gives, value by value, the bits of
// to = to + f x from formed one value at a time (a NaN as any NaN), over runs of every length
// around the width of four and values that include zeros of both signs, NaN, infinities,
// subnormals and the largest floats (whose products overflow).
TEST(RoutingUnitMasses, ScaledRunSumsHaveTheBitsOfTheOneByOneSum) {
  test_support::in_both_fp_modes([&] {
    const float k_inf = std::numeric_limits<float>::infinity();
    const float k_nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> values = awkward_mass_values();
    const std::vector<float> factors = {0.0f, -0.0f, 1.0f, 0.37f, 2.0f, -1.5f, 1.0e30f, 1.0e-30f, k_inf, k_nan};
    for (float f : factors) {
      for (int n = 0; n <= 13; ++n) {
        for (std::size_t shift = 0; shift < values.size(); shift += 3) {
          std::vector<float> to(n), from(n);
          for (int i = 0; i < n; ++i) {
            to[i] = values[(shift + i) % values.size()];
            from[i] = values[(shift + 5 * i + 1) % values.size()];
          }
          std::vector<float> want = to;
          for (int i = 0; i < n; ++i) want[i] = want[i] + f * from[i];
          add_scaled_run(to.data(), f, from.data(), n);
          for (int i = 0; i < n; ++i)
            EXPECT_TRUE(test_support::same_bits(to[i], want[i])) << "f " << f << " n " << n << " i " << i;
        }
      }
    }
  });
}

// Two runs summed at once (the masses of an element's total and recharge) give, value by value,
// the bits of to = to + f x from formed one value at a time for each, over runs of every length
// from none to beyond two widths of four, with zeros of both signs, NaN, infinities,
// subnormals and the largest floats.
TEST(RoutingUnitMasses, PairedRunSumsHaveTheBitsOfTheOneByOneSums) {
  test_support::in_both_fp_modes([&] {
    const float k_inf = std::numeric_limits<float>::infinity();
    const float k_nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> values = awkward_mass_values();
    const std::vector<float> factors = {0.0f, -0.0f, 1.0f, 0.37f, -1.5f, 1.0e30f, 1.0e-30f, k_inf, k_nan};
    for (std::size_t a = 0; a < factors.size(); ++a) {
      const float f1 = factors[a], f2 = factors[(a + 4) % factors.size()];
      for (int n = 0; n <= 11; ++n) {
        for (std::size_t shift = 0; shift < values.size(); shift += 4) {
          std::vector<float> to1(n), from1(n), to2(n), from2(n);
          for (int i = 0; i < n; ++i) {
            to1[i] = values[(shift + i) % values.size()];
            from1[i] = values[(shift + 5 * i + 1) % values.size()];
            to2[i] = values[(shift + 3 * i + 2) % values.size()];
            from2[i] = values[(shift + 7 * i + 3) % values.size()];
          }
          std::vector<float> want1 = to1, want2 = to2;
          for (int i = 0; i < n; ++i) {
            want1[i] = want1[i] + f1 * from1[i];
            want2[i] = want2[i] + f2 * from2[i];
          }
          add_scaled_pair(to1.data(), f1, from1.data(), to2.data(), f2, from2.data(), n);
          for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(test_support::same_bits(to1[i], want1[i])) << "f " << f1 << " n " << n << " i " << i;
            EXPECT_TRUE(test_support::same_bits(to2[i], want2[i])) << "f " << f2 << " n " << n << " i " << i;
          }
        }
      }
    }
  });
}

// An element's share added four fields at a time gives the unit's hydrograph and its day's
// output hydrograph the bits of hyd_add(to, hyd_mult_const(ef, hyd_mult_hyd(from, ratio))) (and
// of hyd_mult_const(ef, from) for recharge, which takes no ratio), every field and the mixed
// temperature, over records that hold zeros of both signs, NaN, infinities, subnormals, the
// largest floats and volumes around the 1e-6 m^3 below which a mix has no temperature.
TEST(RoutingUnitShares, FourFieldsAtATimeHaveTheBitsOfTheOperators) {
  using hydrograph_module::HYDROGRAPH;
  using hydrograph_module::hyd_add;
  using hydrograph_module::hyd_mult_const;
  using hydrograph_module::hyd_mult_hyd;
  test_support::in_both_fp_modes([&] {
    const float k_inf = std::numeric_limits<float>::infinity();
    const float k_nan = std::numeric_limits<float>::quiet_NaN();
    const float k_big = std::numeric_limits<float>::max();
    const float k_tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<float> values = {0.0f,   -0.0f, 1.0f,    -2.5f, 3.0e-39f, k_tiny, k_big,  -k_big, k_inf,
                                       -k_inf, k_nan, 1.0e-6f, 5.0e-7f, 7.25f,  0.1f,   -0.3f, 123456.7f};
    const std::vector<float> factors = {0.0f, -0.0f, 1.0f, 0.37f, 2.0f, 1.0e30f, 1.0e-30f, k_nan};
    auto record = [&](std::size_t shift, std::size_t step) {
      HYDROGRAPH h;
      float* const p = &h.flo;
      for (std::size_t i = 0; i < 18; ++i) p[i] = values[(shift + step * i) % values.size()];
      return h;
    };
    // Every field the same bits, a NaN as any NaN.
    auto same = [](const HYDROGRAPH& a, const HYDROGRAPH& b) {
      for (int i = 0; i < 18; ++i)
        if (test_support::value_bits((&a.flo)[i]) != test_support::value_bits((&b.flo)[i])) return false;
      return true;
    };
    for (float ef : factors) {
      for (std::size_t shift = 0; shift < values.size(); ++shift) {
        const HYDROGRAPH from = record(shift, 1), ratio = record(shift + 3, 5), to0 = record(shift + 7, 2),
                         out0 = record(shift + 11, 3);
        for (const bool with_ratio : {true, false}) {
          const HYDROGRAPH want_share =
              with_ratio ? hyd_mult_const(ef, hyd_mult_hyd(from, ratio)) : hyd_mult_const(ef, from);
          HYDROGRAPH to = to0, out = out0, share;
          ru_add_share(to, &out, &share, from, with_ratio ? &ratio : nullptr, ef);
          EXPECT_TRUE(same(share, want_share)) << "ef " << ef << " shift " << shift << " ratio " << with_ratio;
          EXPECT_TRUE(same(to, hyd_add(to0, want_share))) << "ef " << ef << " shift " << shift;
          EXPECT_TRUE(same(out, hyd_add(out0, want_share))) << "ef " << ef << " shift " << shift;
          HYDROGRAPH alone = to0;
          ru_add_share(alone, nullptr, &share, from, with_ratio ? &ratio : nullptr, ef);
          EXPECT_TRUE(same(alone, to)) << "ef " << ef << " shift " << shift;
        }
      }
    }
  });
}
