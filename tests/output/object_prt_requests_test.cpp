// "object.prt": requests checked when read (object type by its whole name, number within the
// type's count, kind allowed for the type, a plain file name that is no input, no other output
// and no duplicate), taken by position, each with its file and twins on units above every fixed
// unit; and the daily lines of every kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"
#include "output/routing/object_prt_module.h"
#include "output/routing/routing_output_files.h"
#include "output/routing/routing_output_writers.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/object_tables.h"
#include "support/test_folder.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace op = object_prt_module;
namespace om = organic_mineral_mass_module;
using test_support::lines_of;

// Pads on the left to the column width w, which must be at least the length of the text because
// the subtraction is unsigned.
std::string object_prt_requests_right(const std::string& s, std::size_t w) { return std::string(w - s.size(), ' ') + s; }

// Three HRUs (layers 2, 1 and 3), one channel of "channel.con" and two vk channels; salt ions
// and other constituents as asked.
class ObjectPrint : public ::testing::Test {
 protected:
  // Builds the object table that requests are checked against. The tables must be set before the
  // loop, which tells the types apart by position: objects below first_cha are HRUs, those from
  // first_chandeg on are vk channels, and the one between is the channel.
  void SetUp() override {
    reset_all_modules();
    folder_.enter();
    test_support::ObjectCounts c;
    c.hru = 3;
    c.cha = 1;
    c.chandeg = 2;
    test_support::set_object_tables(c);
    auto& so = objects_module::spatial_object;
    const auto& oc = object_counts_module::object_counts;
    for (int i = 1; i <= oc.objs; ++i) {
      auto& o = so(i);
      const bool hru = i < oc.first_cha;
      const bool vkc = i >= oc.first_chandeg;
      o.type = hru ? "hru" : vkc ? "chandeg" : "chan";
      // Numbers restart within each type, so the two vk channels are 1 and 2 and get the names vk1
      // and vk2, whatever their place in the object table.
      o.num = hru ? i : vkc ? i - oc.first_chandeg + 1 : 1;
      o.name = (hru ? "hru" : vkc ? "vk" : "ch") + std::to_string(o.num);
      // The number of hydrographs differs by type and limits the kinds a request may ask for. An
      // HRU needs its five for "lat", which is read from the fourth; a vk channel has a single
      // one, so "sur" is refused for it.
      o.hyd_count = hru ? 5 : vkc ? 1 : 3;
      o.hd.allocate(1, o.hyd_count);
    }
    soils({2, 1, 3});
  }
  // Gives HRU h as many layers as entry h - 1 of the list says, in the physical and the nutrient
  // records alike. Both must have the same layer count, since the nutrient lines walk the layers
  // too.
  static void soils(const std::vector<int>& layers) {
    const int n = static_cast<int>(layers.size());
    soil_module::soil.allocate(0, n);
    om::soil1.allocate(1, n);
    for (int h = 1; h <= n; ++h) {
      const int nly = layers[static_cast<std::size_t>(h - 1)];
      auto& s = soil_module::soil(h);
      s.nly = nly;
      s.phys.allocate(1, nly);
      auto& p = om::soil1(h);
      p.mn.allocate(1, nly);
      p.mp.allocate(1, nly);
      for (auto* a : {&p.hact, &p.hsta, &p.hs, &p.hp, &p.rsd}) a->allocate(1, nly);
      for (int l = 1; l <= nly; ++l) {
        // The value names its own place: HRU 1 layer 2 holds 12, HRU 2 layer 1 holds 21. A line
        // that mixes up HRUs or layers shows at once.
        s.phys(l).st = 10.0f * static_cast<float>(h) + static_cast<float>(l);
        // Nitrate grows with the layer (2, 4, 6) while ammonium is 1 in each, so a single layer
        // can be told from a sum over the profile.
        p.mn(l) = {2.0f * static_cast<float>(l), 1.0f};
        p.mp(l) = {0.0f, 3.0f, 4.0f, 5.0f};
        // Only the active humus and the residue get masses. The three pools between them are left
        // as allocated and print as zeros, which shows the order of the pools in a line.
        p.hact(l) = {100.0f, 50.0f, 5.0f, 0.5f};
        p.rsd(l) = {10.0f, 4.0f, 0.25f, 0.125f};
      }
    }
  }
  // Sets how many salt ions and other constituents the run simulates. Call it before the requests
  // are read, since the counts bear on the twin files. Ions after the first are all named "ca", so
  // more than two would repeat a name.
  static void constituents(int salt, int cs) {
    auto& cat = constituent_mass_module::constituent_catalog;
    cat.salt_list.num = salt;
    cat.salt_list.names.allocate(1, salt);
    for (int i = 1; i <= salt; ++i) cat.salt_list.names(i) = i == 1 ? "so4" : "ca";
    cat.cs_list.num = cs;
    cat.cs_list.names.allocate(1, cs);
    for (int i = 1; i <= cs; ++i) cat.cs_list.names(i) = "boron";
  }
  void requests(const std::string& records) const {
    folder_.put("object.prt", "object.prt: requests\nnumb typ num kind file\n" + records);
  }
  // The stop message of reading the requests, empty when the read went through.
  std::string read_message() const {
    // The stop message goes to the log unit, so the unit has to be open before the read starts. A
    // negative status means that the read returned without a stop, and the log text is then left
    // out.
    plat::open_unit(plat::LOG_UNIT, "simulation.out", plat::output_options());
    const int status = test_support::stop_status([] { object_prt_read(); });
    const std::string log = folder_.get("simulation.out");
    plat::close_unit(plat::LOG_UNIT);
    return status < 0 ? "" : log;
  }
  std::vector<std::string> lines(const std::string& name) const { return lines_of(folder_.get(name)); }
  test_support::TestFolder folder_{"", false};
};

TEST_F(ObjectPrint, BadRequestsStopNamingTheLine) {
  constituents(2, 0);
  struct Case {
    const char* records;
    const char* message;
  };
  // Number 0 means every object of the type and is taken for "sol" and "ch_fp" only, which is why
  // the lower bound in the messages is 1 for "tot" and 0 for "ch_fp". The long name has 27
  // characters, one above the limit. In the "salt_a.txt" case the clash is with a twin: with two
  // ions simulated, the first request's a.txt already claims that name.
  const Case cases[] = {
      {"1 hru 4 tot f.txt\n", "object hru 4 is outside 1 to 3"},
      {"1 hru 0 tot f.txt\n", "object hru 0 is outside 1 to 3"},
      {"1 vkc 3 ch_fp f.txt\n", "object vkc 3 is outside 0 to 2"},
      {"1 vkc 1 sol f.txt\n", "print kind sol is written for HRUs (hru) only"},
      {"1 hru 1 ch_fp f.txt\n", "print kind ch_fp is written for vk channels (vkc) only"},
      {"1 vkc 1 sur f.txt\n", "object vkc 1 has no sur outflow hydrograph"},
      {"1 hru 1 tot ../f.txt\n", "../... is not a plain file name"},
      {"1 hru 1 tot ..\n", "the output file name .. is not a file name"},
      {"1 hru 1 tot 'sub/f.txt'\n", "is not a plain file name of the project folder"},
      {"1 hru 1 tot sub/f.txt\n", "sub/... is not a plain file name of the project folder"},
      {"1 hru 1 tot sub\\f.txt\n", "is not a plain file name of the project folder"},
      {"1 hru 1 tot abcdefghijklmnopqrstuvwxyz0\n", "is longer than 26 characters"},
      {"1 hru 1 tot hru.con\n", "the output file hru.con is an input of the run"},
      {"1 hru 1 tot object.prt\n", "the output file object.prt is an input of the run"},
      {"1 hru 1 tot files_out.out\n", "is another output of the run"},
      {"1 hru 1 tot a.txt\n2 hru 2 sol a.txt\n", "the output file a.txt is already written by another request"},
      {"1 hru 1 tot a.txt\n2 hru 2 tot salt_a.txt\n", "salt_a.txt is already written by another request"},
      {"1 hru x tot f.txt\n", "object.prt line 3"},
      {"1 hru 1 tot\n", "request number, object type, object number, print kind and file name expected"},
  };
  for (const auto& c : cases) {
    requests(c.records);
    const std::string msg = read_message();
    EXPECT_NE(msg.find(c.message), std::string::npos) << c.records << " gave: " << msg;
    EXPECT_NE(msg.find("object.prt line"), std::string::npos) << msg;
    // Units opened by a read that then stopped must not stay open for the next case, which uses
    // the same file names and units.
    plat::close_all_units();
  }
}

TEST_F(ObjectPrint, RequestsAreTakenByPositionWithTheirFilesAndTwins) {
  constituents(2, 1);
  // The leading numbers 5, 7 and 9 are not used: the requests become 1, 2 and 3 by their order.
  // The last name has 24 characters, so its twin's name, with "salt_" in front, would have 29 and
  // is cut to 26.
  requests("5 cha 1 tot ch_tot.txt\n7 hru 0 sol soil.txt\n9 hru 2 sur a23456789012345678901234\n");
  ASSERT_EQ(read_message(), "");
  ASSERT_EQ(op::object_print_count, 3);
  const auto& r = op::object_print_requests;
  // The stored number is the place in the whole object table, not the number within the type:
  // channel 1 becomes first_cha. The 0 of the soil request is kept as it is.
  EXPECT_EQ(r(1).object_number, object_counts_module::object_counts.first_cha);
  EXPECT_EQ(r(1).kind_code, 1);
  EXPECT_EQ(r(2).object_number, 0);
  EXPECT_EQ(r(2).kind_code, 6);
  EXPECT_EQ(r(3).object_number, 2);
  // A request's unit is the base of its file group plus its position, so the main file, the salt
  // twin and the constituent twin of one request differ only in the base.
  EXPECT_EQ(plat::unit_file_name(plat::OBJECT_PRT_BASE + 2), "soil.txt");
  EXPECT_EQ(plat::unit_file_name(plat::OBJECT_PRT_SALT_BASE + 3), "salt_a23456789012345678901");
  EXPECT_EQ(plat::unit_file_name(plat::OBJECT_PRT_CS_BASE + 1), "cs_ch_tot.txt");

  // Column lines: the main files by kind; the twins of a "tot" request only, one column per ion.
  const std::string lead = " " + object_prt_requests_right("jday", 11) + object_prt_requests_right("mon", 12) + object_prt_requests_right("day", 12) + "          yr " +
                           "  name      " + "  type";
  const auto tot = lines("ch_tot.txt");
  ASSERT_EQ(tot.size(), 1u);
  // The date, name and type take 67 characters, the flow column 17 and the other 17 columns 15
  // each: 67 + 17 + 255 = 339. The last column therefore starts at 324.
  EXPECT_EQ(tot[0].size(), 339u);
  EXPECT_EQ(tot[0].substr(0, 84), lead + object_prt_requests_right("flo", 17));
  EXPECT_EQ(tot[0].substr(324), object_prt_requests_right("null", 15));
  // The twins' columns are the fixed eight ions (187 characters) and three constituents (112).
  std::string salt_cols = lead, cs_cols = lead;
  for (const char* n : {"so4_kg", "ca_kg", "mg_kg", "na_kg", "k_kg", "cl_kg", "co3_kg", "hco3_kg"})
    salt_cols += object_prt_requests_right(n, 15);
  for (const char* n : {"seo4_kg", "seo3_kg", "bor_kg"}) cs_cols += object_prt_requests_right(n, 15);
  // These two checks guard the expected text itself: 67 + 8 x 15 = 187 and 67 + 3 x 15 = 112. The
  // heading keeps its full width although the run simulates only two ions and one constituent.
  ASSERT_EQ(salt_cols.size(), 187u);
  ASSERT_EQ(cs_cols.size(), 112u);
  EXPECT_EQ(lines("salt_ch_tot.txt"), std::vector<std::string>{salt_cols});
  EXPECT_EQ(lines("cs_ch_tot.txt"), std::vector<std::string>{cs_cols});
  const auto sol = lines("soil.txt");
  ASSERT_EQ(sol.size(), 1u);
  // Ten layer columns of 15 characters follow the 67 of the lead, however many layers the HRUs
  // have.
  EXPECT_EQ(sol[0].size(), 217u);
  EXPECT_EQ(sol[0].substr(202), "       st_mm_10");
  EXPECT_TRUE(lines("salt_soil.txt").empty());
  EXPECT_TRUE(lines("salt_a23456789012345678901").empty());
}

// Type texts are cut to 3 characters and kind texts to 6 ("hru_lte" reads as "hru", "exco" as
// "exc"); a type or a kind outside the tables is taken without a word: object number 0 or kind
// code 0, and the request's files are created and get no data line.
TEST_F(ObjectPrint, UnknownTypesAndKindsGiveEmptyFiles) {
  constituents(2, 0);
  // The four requests pair known and unknown parts: a type cut to a known one, an unknown type
  // with a known kind, a known type with an unknown kind, and both unknown.
  requests("1 hru_lte 2 tot a.txt\n2 aqu 1 tot b.txt\n3 hru 1 subday c.txt\n4 zzz 1 nothing d.txt\n");
  ASSERT_EQ(read_message(), "");
  ASSERT_EQ(op::object_print_count, 4);
  const auto& r = op::object_print_requests;
  EXPECT_TRUE(r(1).object_type == "hru");
  EXPECT_EQ(r(1).object_number, 2);  // HRU 2, the first HRU being object 1
  EXPECT_EQ(r(1).kind_code, 1);
  EXPECT_EQ(r(2).object_number, 0);
  EXPECT_EQ(r(2).kind_code, 1);
  EXPECT_EQ(r(3).kind_code, 0);
  EXPECT_TRUE(r(3).print_kind == "subday");
  EXPECT_EQ(r(4).object_number, 0);
  EXPECT_EQ(r(4).kind_code, 0);
  // "nothing" is stored as its first six characters, whereas "subday" just fits.
  EXPECT_TRUE(r(4).print_kind == "nothin");
  for (const char* f : {"c.txt", "d.txt", "salt_c.txt", "salt_d.txt"}) {
    EXPECT_TRUE(folder_.exists(f)) << f;
    EXPECT_TRUE(lines(f).empty()) << f;
  }
  // A "tot" request of an unknown type has its column lines and never a data line.
  EXPECT_EQ(lines("b.txt").size(), 1u);
  EXPECT_EQ(lines("salt_b.txt").size(), 1u);
  // The files were already looked at after the read. Looking again after the writer has run shows
  // that it skips requests with object number 0 under "tot" or with kind code 0.
  write_object_prt_outputs();
  plat::close_all_units();
  for (const char* f : {"c.txt", "d.txt", "salt_c.txt", "salt_d.txt"}) EXPECT_TRUE(lines(f).empty()) << f;
  EXPECT_EQ(lines("b.txt").size(), 1u);
  EXPECT_EQ(lines("salt_b.txt").size(), 1u);
  EXPECT_EQ(lines("a.txt").size(), 2u);  // the column line and HRU 2's line
}

TEST_F(ObjectPrint, NoFileOrNullNameNoRequests) {
  // No "object.prt" exists in the folder yet, and that is no error: the read returns with no
  // requests.
  ASSERT_EQ(read_message(), "");
  EXPECT_EQ(op::object_print_count, 0);
  requests("1 hru 1 tot f.txt\n");
  // The request file is now present and valid, so it is the name "null" alone that turns the
  // requests off; f.txt is not created either.
  input_file_module::input_file_names.sim.object_prt = "null";
  ASSERT_EQ(read_message(), "");
  EXPECT_EQ(op::object_print_count, 0);
  EXPECT_FALSE(folder_.exists("f.txt"));
}

// The writer's day: the date of 3 January 2001.
void today() {
  // The expected lines below are built from these four numbers. In January the day of the year
  // equals the day of the month, so swapping those two would not show here.
  auto& t = time_module::sim_time;
  t.jday = 3;
  t.mon = 1;
  t.day = 3;
  t.yr = 2001;
}

// The date part of the hydrograph, soil and storage lines, 49 characters wide. The first field has
// 13 characters instead of 12 because of the leading blank; plant lines have no such blank and
// build their date with 12.
std::string date_free() { return object_prt_requests_right("3", 13) + object_prt_requests_right("1", 12) + object_prt_requests_right("3", 12) + object_prt_requests_right("2001", 12); }

TEST_F(ObjectPrint, HydrographLinesAndTheirTwins) {
  constituents(2, 1);
  requests("1 hru 2 lat h2.txt\n");
  ASSERT_EQ(read_message(), "");
  auto& o = objects_module::spatial_object(2);
  // Only the fourth hydrograph is filled, so a "lat" line read from any other would print zeros
  // for flow and temperature.
  o.hd(4).flo = 1.0f;
  o.hd(4).temp = 12.5f;
  auto& cs = objects_module::object_constituents(2);
  cs.hd_cs.allocate(1, 5);
  // The masses are put into the first entry, the total outflow, though the request is for "lat":
  // the twins take the total for any hydrograph kind.
  cs.hd_cs(1).salt.allocate(1, 2, 0.0f);
  cs.hd_cs(1).salt(1) = 3.0f;
  cs.hd_cs(1).cs.allocate(1, 1, 0.5f);
  today();
  write_object_prt_outputs();
  const auto l = lines("h2.txt");
  ASSERT_EQ(l.size(), 2u);
  std::string expect = date_free() + " hru2            hru        1.000000    ";
  // The sixteen fields between flow and temperature were never set and print as zeros.
  for (int i = 0; i < 16; ++i) expect += "  0.0000000E+00";
  expect += "   12.50000    ";
  EXPECT_EQ(l[1], expect);
  // The twins: the masses of the total outflow, as many as the run simulates.
  EXPECT_EQ(lines("salt_h2.txt"), std::vector<std::string>{date_free() + " hru2            hru        3.000000      "
                                                                         "0.0000000E+00"});
  EXPECT_EQ(lines("cs_h2.txt"), std::vector<std::string>{date_free() + " hru2            hru       0.5000000    "});
}

TEST_F(ObjectPrint, SoilLinesOfEveryHruAndOfOne) {
  requests("1 hru 0 sol sol.txt\n2 hru 1 soln soln.txt\n3 hru 3 solpn solpn.txt\n");
  ASSERT_EQ(read_message(), "");
  today();
  write_object_prt_outputs();
  // One soil-water line per HRU, as many values as the HRU has layers.
  const auto sol = lines("sol.txt");
  // One column line and three HRU lines, since number 0 asks for all of them.
  ASSERT_EQ(sol.size(), 4u);
  EXPECT_EQ(sol[1], date_free() + " hru1            hru        11.00000       12.00000    ");
  EXPECT_EQ(sol[2], date_free() + " hru2            hru        21.00000    ");
  // Date, name and type fill 74 characters, and the three layers of HRU 3 add 15 each.
  EXPECT_EQ(sol[3].size(), 74u + 3u * 15u);
  // One nutrient line per layer: nitrate, ammonium, five pool N, four mineral P, five pool P.
  const auto soln = lines("soln.txt");
  // HRU 1 has two layers and so two lines; this kind has no column line. Index 1 is therefore
  // layer 2, whose nitrate is 2 x 2 = 4.
  ASSERT_EQ(soln.size(), 2u);
  EXPECT_EQ(soln[1].substr(74),
            std::string("   4.000000       1.000000       5.000000    ") + "  0.0000000E+00  0.0000000E+00" +
                "  0.0000000E+00  0.2500000      0.0000000E+00   3.000000       4.000000       5.000000    " +
                "  0.5000000      0.0000000E+00  0.0000000E+00  0.0000000E+00  0.1250000    ");
  // The profile line: 26 sums over the layers of that HRU, nothing else.
  const auto pn = lines("solpn.txt");
  ASSERT_EQ(pn.size(), 1u);
  EXPECT_EQ(pn[0].size(), 1u + 26u * 15u);
  // HRU 3 has three layers, so nitrate is 12 and ammonium 3 x 1 = 3. The line carries no date or
  // name, just one blank and then fields of 15 characters.
  EXPECT_EQ(pn[0].substr(0, 31), "    12.00000       3.000000    ");  // nitrate 2 + 4 + 6, ammonium 3
  // Two mineral N and four mineral P sums come first, so the first pool starts at field 6, counted
  // from 0. Its mass is 3 x 100 = 300.
  EXPECT_EQ(pn[0].substr(1 + 6 * 15, 15), "   300.0000    ");                // active humus mass
}

TEST_F(ObjectPrint, PlantLinesTwoPlantsToALine) {
  requests("1 hru 1 plt plt.txt\n2 hru 2 plt none.txt\n");
  ASSERT_EQ(read_message(), "");
  auto& pc = plant_module::pcom;
  pc.allocate(1, 3);
  om::pl_mass.allocate(1, 3);
  auto& c = pc(1);
  // Three plants are the smallest number that shows both a full line of two and a line with one
  // left over.
  c.npl = 3;
  c.pl_name.allocate(1, 3);
  c.status.allocate(1, 3);
  c.growth.allocate(1, 3);
  auto& m = om::pl_mass(1);
  for (auto* a : {&m.tot, &m.ab_gr, &m.leaf, &m.stem, &m.root, &m.seed}) a->allocate(1, 3);
  const char* names[3] = {"corn", "soyb", "wwht"};
  for (int p = 1; p <= 3; ++p) {
    c.pl_name(p) = names[p - 1];
    // Leaf area index p and seed mass 100 x p tell the plants apart in the first and last of their
    // number fields.
    c.growth(p).lai = static_cast<float>(p);
    m.seed(p).mass = 100.0f * static_cast<float>(p);
  }
  // Plant 2 gets the opposite of the flags plant 1 prints, growing "n" and dormant "y", so that
  // the order of the two columns can be seen.
  c.status(2).gro = "n";
  c.status(2).dorm = "y";
  today();
  write_object_prt_outputs();
  const auto l = lines("plt.txt");
  ASSERT_EQ(l.size(), 3u);  // heading, plants 1 and 2, plant 3
  const std::string head = object_prt_requests_right("3", 12) + object_prt_requests_right("1", 12) + object_prt_requests_right("3", 12) + object_prt_requests_right("2001", 12) + "       hru1            " +
                           " hru     ";
  std::string plant1 = "    corn" + std::string(16, ' ') + "y" + std::string(18, ' ') + "n" + "          1.0000000";
  EXPECT_EQ(l[1].substr(0, head.size() + plant1.size()), head + plant1);
  // Where the second plant starts: after the head, the first plant takes 4 blanks, a name of 4,
  // its flags in fields of 17 and 19, and ten numbers of 19 characters.
  const std::size_t p2 = head.size() + 4 + 4 + 16 + 1 + 18 + 1 + 10 * 19;
  EXPECT_EQ(l[1].substr(p2, 17 + 4 + 13 + 13 + 4 + 19), std::string(17, ' ') + "soyb" + std::string(12, ' ') + "n" +
                                                           std::string(12, ' ') + "y" + std::string(14, ' ') + "2.0000000");
  // The second plant is laid out differently from the first: 17 blanks, the name, two flags of 13
  // characters each, 4 blanks and again ten numbers of 19.
  EXPECT_EQ(l[1].size(), p2 + 17 + 4 + 2 * 13 + 4 + 10 * 19);
  // The third plant opens a line of its own without date, HRU name or type, and with the blanks of
  // a second plant rather than a first.
  EXPECT_EQ(l[2].substr(0, 21), std::string(17, ' ') + "wwht");
  // The last field is the seed mass of plant 3, 100 x 3.
  EXPECT_EQ(l[2].substr(l[2].size() - 15), "    300.0000000");
  // An HRU without plants: the date, name and type only.
  EXPECT_EQ(lines("none.txt").back(), object_prt_requests_right("3", 12) + object_prt_requests_right("1", 12) + object_prt_requests_right("3", 12) + object_prt_requests_right("2001", 12) +
                                          "       hru2             hru     ");
}

TEST_F(ObjectPrint, StorageLinesOfEveryVkChannel) {
  requests("1 vkc 0 ch_fp fp.txt\n2 vkc 2 ch_fp fp2.txt\n");
  ASSERT_EQ(read_message(), "");
  vk_channel_module::ch_wb.allocate(0, 2);
  // Only channel 2 gets an inflow, so the 7 must turn up in the second channel's line and nowhere
  // else.
  vk_channel_module::ch_wb(2).inflo = 7.0f;
  today();
  write_object_prt_outputs();
  const auto fp = lines("fp.txt");
  ASSERT_EQ(fp.size(), 3u);
  // The lead of 67 characters and twelve storage columns of 15 make 247.
  EXPECT_EQ(fp[0].size(), 247u);
  EXPECT_EQ(fp[0].substr(67, 30), "        inflo         outflo  ");
  EXPECT_EQ(fp[1].substr(50, 24), "vk1             chandeg ");
  // The values start at character 74, after the date (49), a blank and the 24 characters of name
  // and type.
  EXPECT_EQ(fp[2].substr(74, 15), "   7.000000    ");
  // Asking for channel 2 by its number gives the same line as asking for all with 0; index 1 is
  // the first line after the columns.
  EXPECT_EQ(lines("fp2.txt")[1], fp[2]);
}

}  // namespace
