// Connection files, link resolution and the command order.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "objects/read_con_file.h"
#include "platform/stop.h"
#include "project_support.h"

using namespace objects_module;
using objects_test::con_file;
using objects_test::con_line;

namespace {

// Object numbers in command order, following the chain; the list the daily pass walks holds
// the same objects.
std::vector<int> chain_order() {
  // Index 0 ends the chain, so a chain without objects gives an empty list.
  std::vector<int> order;
  for (int i = object_counts_module::object_counts.cmd_first; i != 0; i = spatial_object(i).next_cmd) order.push_back(i);
  // The chain and command_order are two records of one order and must not drift apart. A mismatch
  // is reported here, but the chain is still returned for the caller's own checks.
  EXPECT_EQ(order, objects_module::command_order);
  return order;
}

}  // namespace

TEST(ConnectionFile, ReadsEveryColumnOfAnObjectLine) {
  objects_test::Project p;
  p.counts({.hru = 1, .cha = 3});
  // An object line holds 13 values up to SRC_TOT and then four for each link. SRC_TOT is 1 here,
  // so "cha, 3, tot, 1.0" follows and the line has 17 values. Commas separate the values in this
  // line; the lines written out in the tests below use blanks.
  p.put("hru.con", con_file("1, hru001, 1, 12.5, 45.1, -93.2, 250, 1, sta1, 0, 0, null, 1, cha, 3, tot, 1.0\n"));
  number_objects();
  // The numbers are the index of the first object, the count of objects, the hydrographs each
  // object gets and the first extent of hyd_flo. The last two come back below as hd.size() 5 and
  // extent 2.
  read_con_file("hru.con", "hru", 1, 1, 5, 2);
  const SPATIAL_OBJECT& o = spatial_object(1);
  EXPECT_EQ(o.num, 1);
  EXPECT_EQ(o.name, "hru001");
  EXPECT_EQ(o.gis_id, 1);
  EXPECT_FLOAT_EQ(o.area_ha, 12.5f);
  EXPECT_FLOAT_EQ(o.lat, 45.1f);
  EXPECT_FLOAT_EQ(o.long_, -93.2f);
  EXPECT_FLOAT_EQ(o.elev, 250.0f);
  EXPECT_EQ(o.props, 1);
  EXPECT_EQ(o.wst_name, "sta1");
  EXPECT_EQ(o.rule, "null");
  ASSERT_EQ(o.src_tot, 1);
  EXPECT_EQ(o.obtyp_out(1), "cha");
  EXPECT_EQ(o.obtyp_noout(1), 3);
  EXPECT_EQ(o.htyp_out(1), "tot");
  EXPECT_FLOAT_EQ(o.frac_out(1), 1.0f);
  EXPECT_FLOAT_EQ(o.drain_area, 12.5f);  // an HRU drains its own area
  EXPECT_EQ(o.hd.size(), 5);
  EXPECT_EQ(o.hyd_flo.extent(1), 2);
}

TEST(ConnectionFile, ObjectWithoutLinksAndDrainAreaByType) {
  objects_test::Project p;
  p.counts({.cha = 1});
  p.put("channel.con", con_file(con_line(1, "ch1", 30.0f)));
  number_objects();
  read_con_file("channel.con", "chan", 1, 1, 3, 2);
  const SPATIAL_OBJECT& o = spatial_object(1);
  EXPECT_EQ(o.src_tot, 0);
  // Without links obtyp_noout still has one element, holding 0, while frac_out is not allocated at
  // all. Code that walks the links must therefore go by src_tot and not by the size of an array.
  ASSERT_EQ(o.obtyp_noout.size(), 1);
  EXPECT_EQ(o.obtyp_noout(1), 0);
  EXPECT_FALSE(o.frac_out.allocated());
  // The channel's own 30 ha are not taken as its drainage area when the file is read, unlike the
  // 12.5 ha of the HRU in the test above.
  EXPECT_FLOAT_EQ(o.drain_area, 0.0f);
}

TEST(ConnectionFile, BadFilesStopNamingFileAndLine) {
  struct Case {
    std::string content;  // empty: no file
    std::string message_part;
  };
  const std::string title = "t\nh\n";
  // A good second line brings the file up to the two counted objects, so that a case fails for its
  // own fault and not for a short count.
  const std::string second = con_line(2, "b", 1.0f);
  // Some of the numbers behind the cases: "1 a 1 1.0 45 -93" gives 6 of the 13 values. The line
  // with SRC_TOT 2 and one link gives 13 + 4 = 17 values where 13 + 8 = 21 are needed; the same
  // sum gives the 21 announced in the "/" case with two links.
  const Case cases[] = {
      {"", "Cannot find connection file channel.con"},
      {"only a title\n", "title or header line missing"},
      {title + con_line(1, "a", 1.0f), "holds 1 object lines; object.cnt counts 2"},
      {title + "1 a 1 1.0 45 -93\n" + second, "line 3: fewer than the 13 values"},
      {title + "1 a 1 one 45 -93 250 1 s 0 0 null 0\n" + second, "line 3: unreadable object data"},
      {title + "1 a 1 1.0 45 -93 250 1 s 0 0 null 2 out 1 tot 1.0\n" + second, "line 3: SRC_TOT is 2"},
      {title + "7 a 1 1.0 45 -93 250 1 s 0 0 null 0\n" + second, "object number 7 outside 1..2"},
      // A "/" ends a list-directed record: in a name it would leave the links unread.
      {title + "1 a/1 1 1.0 45 -93 250 1 s 0 0 null 1 out 1 tot 1.0\n" + second,
       "channel.con line 3: a \"/\" after NAME ends the record, so its values after it are not read (13 are "
       "announced); a name may not hold a \"/\""},
      {title + "1 a 1 1.0 45 -93 250 1 s 0 0 null 2 out 1 tot 0.5 out/2 tot 0.5\n" + second,
       "channel.con line 3: a \"/\" after OBTYPE_OUT2 ends the record, so its values after it are not read (21 are "
       "announced)"},
      // The tables name objects by their names: a name given twice would put two objects under one.
      {title + con_line(1, "b", 1.0f) + second,
       "channel.con line 4: chan object name \"b\" is given again; line 3 holds it already"},
  };
  for (const auto& c : cases) {
    // A fresh project for each case keeps the files and counts of one case out of the next.
    objects_test::Project p;
    p.counts({.cha = 2});
    if (!c.content.empty()) p.put("channel.con", c.content);
    number_objects();
    // The reason for a stop is printed to standard output, so the text is captured around the
    // call. EXPECT_THROW catches the exception, which lets the next line end the capture.
    testing::internal::CaptureStdout();
    EXPECT_THROW(read_con_file("channel.con", "chan", 1, 2, 3, 2), plat::StopRun);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message_part), std::string::npos) << out;
  }
}

// Object lines after the objects object.cnt counts are not read: the first is named once in
// diagnostics.out with their number, and each is counted among the lines passed over.
TEST(ConnectionFile, LinesBeyondTheCountAreNamedAndCounted) {
  objects_test::Project p;
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f) + con_line(2, "c2", 1.0f) + con_line(3, "c3", 1.0f) +
                                con_line(4, "c4", 1.0f)));
  // The count is handed in as 1 instead of being set in the project, so one of the four object
  // lines is returned.
  const auto lines = con_file_object_lines("channel.con", "chan", 1, true);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(plat::note_tally().lines_passed_over, 3);
  // The units are closed before "diagnostics.out" is read back, so that the note is in the file
  // and not still in a buffer.
  plat::close_all_units();
  EXPECT_NE(p.get("diagnostics.out")
                .find("channel.con line 4: 3 object line(s) from here on lie beyond the 1 chan objects of object.cnt "
                      "and are not read; line(s) passed over"),
            std::string::npos)
      << p.get("diagnostics.out");
}

// A total or a type count that the connection files do not back stops the run before the object
// tables are sized, so a short project never asks for a million object records.
TEST(ObjectTables, SizedOnlyWhenTheConnectionFilesHoldTheCountedObjects) {
  struct Case {
    const char* what;
    int objs, cha, aquifers_replaced;
    const char* message_part;  // empty: no stop
  };
  // In the first case one channel stands against a total of 1000000. In the second the total and
  // the channel count agree, but the file has one object line. In the third, 1 channel and 3
  // replaced aquifers make up the total of 4, so the set-up goes through.
  const Case cases[] = {
      {"total beyond the typed objects", 1000000, 1, 0, "object total of 1000000 is more than the 1 objects"},
      {"type count beyond the file", 1000000, 1000000, 0, "holds 1 object lines; object.cnt counts 1000000 chan"},
      {"replaced aquifers stay default records", 4, 1, 3, ""},
  };
  for (const auto& c : cases) {
    objects_test::Project p;
    auto& oc = object_counts_module::object_counts;
    // The total is set by hand beside the type count, because the first case needs the two to
    // disagree.
    oc.objs = c.objs;
    oc.cha = c.cha;
    object_counts_module::aquifers_replaced = c.aquifers_replaced;
    p.put("channel.con", con_file(con_line(1, "c1", 1.0f)));
    if (*c.message_part == '\0') {
      hyd_connect();
      EXPECT_EQ(spatial_object.size(), c.objs) << c.what;
      // The last of the 4 records has no line in a connection file and keeps the name a new record
      // starts with.
      EXPECT_EQ(spatial_object(c.objs).name, "default") << c.what;
      continue;
    }
    testing::internal::CaptureStdout();
    EXPECT_THROW(hyd_connect(), plat::StopRun) << c.what;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message_part), std::string::npos) << c.what << ": " << out;
    // An empty table shows that the stop came before the object records were allocated.
    EXPECT_EQ(spatial_object.size(), 0) << c.what;
  }
}

TEST(ConnectionFile, LongFileNamesAreUsedWhole) {
  objects_test::Project p;
  p.counts({.outlet = 1});
  // The name has 26 characters. Cut to a shorter field it would name a file that is not there, and
  // the read would stop.
  p.put("a_connection_file_name.con", con_file(con_line(1, "out1", 1.0f)));
  number_objects();
  read_con_file("a_connection_file_name.con", "outlet", 1, 1, 1, 2);
  EXPECT_EQ(spatial_object(1).name, "out1");
}

TEST(ConnectionFile, AquiferLinksDropOnlyTheAquiferLinksWhenGroundwaterReplacesAquifers) {
  struct Case {
    int gwflow, karstel, src_tot_expected;
  };
  // With no groundwater model all 3 links stay. Counting gwflow or karstel objects, each tried
  // alone, takes out the "aqu" link and leaves 2.
  const Case cases[] = {{0, 0, 3}, {4, 0, 2}, {0, 2, 2}};
  for (const auto& c : cases) {
    objects_test::Project p;
    p.counts({.gwflow = c.gwflow, .karstel = c.karstel, .aqu = 1, .cha = 2});
    // The aquifer link stands first, so dropping it has to move the other two up by one place. The
    // link to "res 1" is accepted although no reservoir is counted: read_con_file stores links,
    // and hyd_connect checks their receivers.
    p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "aqu 1 rhg 0.4 cha 2 tot 0.5 res 1 tot 0.1") +
                                  con_line(2, "c2", 1.0f)));
    number_objects();
    // The first channel's index is taken from the counts and not assumed to be 1, since other
    // object types are counted here as well.
    read_con_file("channel.con", "chan", object_counts_module::object_counts.first_cha, 2, 3, 2);
    const SPATIAL_OBJECT& o = spatial_object(object_counts_module::object_counts.first_cha);
    ASSERT_EQ(o.src_tot, c.src_tot_expected);
    if (c.src_tot_expected == 2) {
      // The remaining links keep their own values and order.
      EXPECT_EQ(o.obtyp_out(1), "cha");
      // 0.5 and 0.1 were the second and third fractions of the line; finding 0.4 here would mean
      // that the type moved up without its fraction.
      EXPECT_FLOAT_EQ(o.frac_out(1), 0.5f);
      EXPECT_EQ(o.obtyp_out(2), "res");
      EXPECT_FLOAT_EQ(o.frac_out(2), 0.1f);
    }
  }
}

TEST(CommandOrder, UpstreamFirstForTwoChannels) {
  objects_test::Project p;
  p.counts({.cha = 2});
  // The lower number is the downstream one, so the order cannot come out right by simply following
  // the object numbers.
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f) + con_line(2, "c2", 1.0f, "cha 1 tot 1.0")));
  hyd_connect();
  EXPECT_EQ(chain_order(), (std::vector<int>{2, 1}));
  // Channel 1 has to wait for the outflow of channel 2: pass 1 places channel 2, and pass 2 places
  // channel 1.
  EXPECT_EQ(spatial_object(2).cmd_pass, 1);
  EXPECT_EQ(spatial_object(1).cmd_pass, 2);
  EXPECT_EQ(spatial_object(1).prev_cmd, 2);
  // Channel 1 is the last to run, so its next_cmd is the 0 that ends the chain.
  EXPECT_EQ(spatial_object(1).next_cmd, 0);
}

TEST(CommandOrder, LongChainNumberedDownstreamFirstIsNotALoop) {
  // Outlet i sends to outlet i - 1: each pass places only one object, far more passes than any
  // fixed limit of 1000.
  const int n = 1500;
  objects_test::Project p;
  p.counts({.outlet = n});
  std::string lines = con_line(1, "o1", 1.0f);
  // Outlet 1500 has no inflow and can be placed at once; each other outlet waits for the one
  // numbered above it.
  for (int i = 2; i <= n; ++i) lines += con_line(i, "o" + std::to_string(i), 1.0f, "out " + std::to_string(i - 1) + " tot 1.0");
  p.put("outlet.con", con_file(lines));
  hyd_connect();
  const std::vector<int> order = chain_order();
  ASSERT_EQ(static_cast<int>(order.size()), n);
  // The order counts down: position 0 holds outlet 1500 and position 1499 holds outlet 1.
  for (int k = 0; k < n; ++k) EXPECT_EQ(order[static_cast<std::size_t>(k)], n - k);
  // One object is placed in each pass, so outlet 1 is reached in pass 1500.
  EXPECT_EQ(spatial_object(1).cmd_pass, n);
}

TEST(CommandOrder, LoopWritesLoopingConAndStopsWithStatusOne) {
  objects_test::Project p;
  p.counts({.cha = 3});
  // c1 and c2 feed each other, so neither can ever be placed. c3 has no links and shows that an
  // object outside the loop is still placed.
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "cha 2 tot 1.0") + con_line(2, "c2", 1.0f, "cha 1 tot 1.0") +
                                con_line(3, "c3", 1.0f)));
  testing::internal::CaptureStdout();
  // A try block is used in place of EXPECT_THROW because the status carried by the exception is
  // checked too.
  try {
    hyd_connect();
    FAIL() << "a loop must stop the run";
  } catch (const plat::StopRun& s) {
    EXPECT_EQ(s.status, 1);
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR - An infinite loop is detected in the connect file(s)"), std::string::npos);
  EXPECT_NE(out.find("(review looping.con file for more info)"), std::string::npos);
  const std::string looping = p.get("looping.con");
  // rfind with position 0 matches at the start of the text alone, so this asks that the file
  // begins with the heading.
  EXPECT_EQ(looping.rfind(" LOOPING.CON CHECKING INFINITE LOOPS\n", 0), 0u) << looping;
  // The two channels of the loop are each listed with the receiver of their link, chan 1 to chan 2
  // and chan 2 to chan 1, from which the circle can be followed.
  EXPECT_NE(looping.find(" chan     1 1 chan     2\n"), std::string::npos) << looping;
  EXPECT_NE(looping.find(" chan     2 1 chan     1\n"), std::string::npos) << looping;
  EXPECT_EQ(looping.find("chan    3"), std::string::npos) << looping;  // placed, not listed
}

// Links of one hydrograph kind that share out more than the whole (0.7 + 0.6 = 1.3 of "tot"),
// or a negative fraction, stop the set-up naming the file and the object's line; shares of
// different kinds, each within 1 (sur 1.0, lat 1.0, tot 0.5), and a sum of 1 within rounding
// (0.3333 x 3 = 0.9999; 0.50005 + 0.5 = 1.00005, within 1e-4) pass.
TEST(CommandOrder, LinkFractionsAboveTheWholeOrNegativeStop) {
  struct Case {
    const char* links;
    const char* message_part;  // empty: the set-up goes through
  };
  // In the second case "tot" sums to exactly 1.0, so the negative "sur" fraction is the one thing
  // that can stop the run. An HRU is used as the source because it has the "sur" and "lat"
  // hydrographs that the cases need; an outlet has a single one.
  const Case cases[] = {
      {"out 1 tot 0.7 out 2 tot 0.6", "hru.con line 3: outflow fractions of hydrograph tot sum to 1.3000, more than"},
      {"out 1 tot 1.0 out 2 sur -0.1", "hru.con line 3: outflow link 2 has the negative fraction -0.1000"},
      {"out 1 sur 1.0 out 2 lat 1.0 out 2 tot 0.5", ""},
      {"out 1 tot 0.3333 out 2 tot 0.3333 out 2 tot 0.3333", ""},
      {"out 1 tot 0.50005 out 2 tot 0.5", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.links);
    objects_test::Project p;
    p.counts({.hru = 1, .outlet = 2});
    p.put("hru.con", con_file(con_line(1, "h1", 1.0f, c.links)));
    // Both outlets exist, so each link has a valid receiver and the fractions alone decide the
    // result.
    p.put("outlet.con", con_file(con_line(1, "o1", 1.0f) + con_line(2, "o2", 1.0f)));
    if (*c.message_part == '\0') {
      EXPECT_NO_THROW(hyd_connect());
      continue;
    }
    testing::internal::CaptureStdout();
    EXPECT_THROW(hyd_connect(), plat::StopRun);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message_part), std::string::npos) << out;
  }
}

TEST(CommandOrder, BadLinksStopNamingFileAndLine) {
  struct Case {
    const char* links;
    const char* message_part;
  };
  // Two outlets and nothing else are counted, so receiver numbers 1 and 2 of "out" are valid, 0
  // and 3 are not, and "cha 1" is already beyond a count of 0. "til" is a known code, but it
  // stands for the fifth hydrograph of an object and an outlet has one.
  const Case cases[] = {
      {"out 3 tot 1.0", "outlet.con line 3: outflow link 1 goes to out 3, but object.cnt counts 2"},
      {"out 0 tot 1.0", "goes to out 0"},
      {"cha 1 tot 1.0", "goes to cha 1, but object.cnt counts 0"},
      {"out 2 til 1.0", "hydrograph code til but a outlet object has only 1 outflow hydrographs"},
      // The receiver type and the hydrograph code are checked whole before their 3-character
      // fields hold them: a word longer than the field, or none of the choices, stops naming the
      // object, the link and the word. A receiver type that no object has would lose the link's water.
      {"out 2 xyz 1.0", "outlet.con line 3: outlet object o1 gives the hydrograph code of outflow link 1 \"xyz\", "
                        "which is none of \"tot\", \"rhg\", \"sur\", \"lat\", \"til\" and \"aqu\""},
      {"out 2 totl 1.0", "outlet object o1 gives the hydrograph code of outflow link 1 \"totl\", which is none of"},
      {"out 2 rhgx 1.0", "outlet object o1 gives the hydrograph code of outflow link 1 \"rhgx\", which is none of"},
      {"out 2 tot 0.5 out 2 sur_ 0.5",
       "outlet object o1 gives the hydrograph code of outflow link 2 \"sur_\", which is none of"},
      {"out 2 TOT 1.0", "outlet object o1 gives the hydrograph code of outflow link 1 \"TOT\", which is none of "
                        "\"tot\", \"rhg\", \"sur\", \"lat\", \"til\" and \"aqu\" (letter case counts: write \"tot\")"},
      {"rec 1 tot 1.0", "outlet.con line 3: outlet object o1 gives the receiver type of outflow link 1 \"rec\", "
                        "which is none of \"hru\", \"hlt\", \"ru\", \"aqu\", \"cha\", \"res\", \"exc\", \"dr\", "
                        "\"out\" and \"vkc\"; its water would be lost"},
      {"outx 2 tot 1.0", "outlet object o1 gives the receiver type of outflow link 1 \"outx\", which is none of"},
      {"vkcc 1 tot 1.0", "outlet object o1 gives the receiver type of outflow link 1 \"vkcc\", which is none of"},
      {"AQU 1 tot 1.0", "outlet object o1 gives the receiver type of outflow link 1 \"AQU\", which is none of "
                        "\"hru\", \"hlt\", \"ru\", \"aqu\", \"cha\", \"res\", \"exc\", \"dr\", \"out\" and \"vkc\" "
                        "(letter case counts: write \"aqu\"); its water would be lost"},
      {"out 2 tot 0.5 xyz 1 tot 0.5", "outlet.con line 3: outlet object o1 gives the receiver type of outflow link 2 "
                                      "\"xyz\""},
  };
  for (const auto& c : cases) {
    objects_test::Project p;
    p.counts({.outlet = 2});
    p.put("outlet.con", con_file(con_line(1, "o1", 1.0f, c.links) + con_line(2, "o2", 1.0f)));
    testing::internal::CaptureStdout();
    // The whole set-up is run, not just read_con_file, because a receiver can be checked against
    // the counts only when the links are resolved.
    EXPECT_THROW(hyd_connect(), plat::StopRun) << c.links;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message_part), std::string::npos) << out;
  }
}

TEST(CommandOrder, ExportCoefficientObjectsArePlacedButNeverRun) {
  objects_test::Project p;
  p.counts({.exco = 1, .outlet = 1});
  p.put("exco.con", con_file(con_line(1, "ex1", 1.0f, "out 1 tot 1.0")));
  p.put("outlet.con", con_file(con_line(1, "o1", 1.0f)));
  hyd_connect();
  const int ex = object_counts_module::object_counts.first_exco;
  // The object must still be marked as placed: the outlet waits for its inflow and could not be
  // ordered otherwise.
  EXPECT_EQ(spatial_object(ex).ordered, 1);
  EXPECT_EQ(spatial_object(ex).cmd_pass, 1);
  // The chain starts at the outlet and holds nothing else, so the daily pass does not visit the
  // exco object.
  EXPECT_EQ(chain_order(), (std::vector<int>{object_counts_module::object_counts.first_outlet}));
}

TEST(CommandOrder, InflowListsAndDrainageAreas) {
  // Two outlets feed a third with fractions; the area report lists the drainage areas.
  objects_test::Project p;
  p.counts({.recall = 2, .outlet = 1});
  // The outlet's own area is 0, so all of its drainage area has to come from the two recall
  // objects that feed it.
  p.put("outlet.con", con_file(con_line(1, "o1", 0.0f)));
  p.put("recall.con", con_file(con_line(1, "r1", 100.0f, "out 1 tot 0.5") + con_line(2, "r2", 40.0f, "out 1 tot 1.0")));
  // The recall list names r1 and r2, the same two objects as the connection file.
  p.put("recall.rec", "recall list\nid name typ file\n1 r1 4 null\n2 r2 4 null\n");
  hyd_connect();
  const auto& oc = object_counts_module::object_counts;
  const SPATIAL_OBJECT& out = spatial_object(oc.first_outlet);
  ASSERT_EQ(out.in_tot, 2);
  EXPECT_EQ(out.obj_in(1), oc.first_recall);
  EXPECT_EQ(out.obj_in(2), oc.first_recall + 1);
  EXPECT_EQ(out.obtyp_in(1), "recall");
  EXPECT_FLOAT_EQ(out.frac_in(1), 0.5f);
  // rcv_pos is the way back from a link to its receiver's inflow list: link 1 of the first recall
  // object fills place 1 of the outlet's obj_in and frac_in, and link 1 of the second fills place
  // 2.
  EXPECT_EQ(spatial_object(oc.first_recall).rcv_pos(1), 1);
  EXPECT_EQ(spatial_object(oc.first_recall + 1).rcv_pos(1), 2);
  EXPECT_FLOAT_EQ(out.drain_area, 90.0f);  // 0.5 x 100 + 40
  const std::string area = p.get("area_calc.out");
  std::istringstream lines(area);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) ++count;
  // The report has one line for each object and no heading.
  EXPECT_EQ(count, 3);  // two recall objects and the outlet
  // The outlet's line gives its own area 0 and drainage area 90, then the number of inflows, 2,
  // and a group for each inflow with its fraction, 0.5 and 1.0, before the areas 100 and 40.
  EXPECT_NE(area.find(" 3 outlet   1 0.000000 90.00000 2 recall   1 1 0.5000000 100.0000 100.0000 recall   2 2 1.000000 40.00000 40.00000\n"), std::string::npos) << area;
}
