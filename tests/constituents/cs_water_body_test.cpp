// Initial constituent sets of aquifers and channels, the wetland constituent names, and the
// stream-observation list with the heading of its output file.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_read.h"
#include "constituents/cs_support.h"
#include "constituents/water_body_ini_module.h"
#include "constituents/wetland_cs_read.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "input/reservoir_db.h"
#include "input/wetland_db.h"
#include "platform/units.h"
#include "support/test_folder.h"
#include "support/stop_capture.h"

using namespace water_body_ini_module;

namespace {

// The modules are global, so state is reset on both sides of each test. A test puts its input
// files through dir and the readers then open them by their fixed names.
class CsWaterBody : public ::testing::Test {
 protected:
  test_support::TestFolder dir{{}, true};
  void SetUp() override {
    reset_all_modules();
    // This has to follow the reset, so that the three constituents are still declared when the
    // readers run.
    cs_test::declare_cs();
  }
  void TearDown() override {
    plat::close_all_units();
    reset_all_modules();
  }
};

}  // namespace

TEST_F(CsWaterBody, AquiferAndChannelSetsAreCountedFromTheirOwnFiles) {
  // Three lines come before the first aquifer record, while the channel files below have two.
  // Counting a heading as a record, or skipping a record as a heading, would change the expected
  // counts of 4 and 2.
  dir.put("cs_aqu.ini", "cs_aqu.ini\nh1\nh2\n"
                        "a1 1 2 3 4 5 6\na2 1 1 1 1 1 1\na3 0 0 0 0 0 0\na4 9 9 9 9 9 9\n");
  dir.put("cs_channel.ini", "cs_channel.ini\nh\nc1 0.1 0.2 0.3\nc2 0.4 0.5 0.6\n");
  // The last column names the constituent set and the third the pathogen set, which is why c2 and
  // p1 are expected in cs_set and path_set.
  dir.put("initial.cha_cs", "initial.cha_cs\nh\nini1 n1 p1 n4 s1 c2\n");
  cs_aqu_ini_read();
  cs_channel_ini_read();
  initial_cha_cs_read();
  EXPECT_EQ(database_counts_module::database_counts.cs_aqu_ini_count, 4);
  EXPECT_FLOAT_EQ(cs_aqu_ini_sets(1).conc(6), 6.f);
  EXPECT_EQ(cs_channel_ini_count, 2);
  EXPECT_FLOAT_EQ(cs_channel_ini_sets(2).conc(3), 0.6f);
  // Entry 0 is a built-in "default" set, so one record in the file gives an upper bound of 1 and
  // sits at index 1.
  ASSERT_EQ(channel_cs_sets.ubound(), 1);
  EXPECT_EQ(channel_cs_sets(0).name, "default");
  EXPECT_EQ(channel_cs_sets(1).cs_set, "c2");
  EXPECT_EQ(channel_cs_sets(1).path_set, "p1");
  // No cs_streamobs was put in the folder, so observation stays off and its output file is not
  // even created.
  EXPECT_FALSE(cs_obs_on);
  EXPECT_FALSE(plat::file_exists("cs_streamobs_output"));
}

TEST_F(CsWaterBody, StreamObservationHeadingListsTheChannels) {
  // After the title comes the number of channels, then one channel number per line. The same
  // reader that loads the channel sets picks this list up, here without any cs_channel.ini.
  dir.put("cs_streamobs", "cs_streamobs\n2\n3\n12\n");
  object_counts_module::object_counts.chandeg = 12;
  cs_channel_ini_read();
  ASSERT_TRUE(cs_obs_on);
  EXPECT_EQ(cs_obs_count, 2);
  EXPECT_EQ(cs_obs_channels(2), 12);
  // Closing the units first puts the heading on disk before the file is read back.
  plat::close_all_units();
  const std::string out = test_support::read_file("cs_streamobs_output");
  EXPECT_TRUE(test_support::has_exact_lines(
      out, {" Daily concentrations and loads for specified channels", "",
            " first set of columns:   flow rate (m3/sec)", " second set of columns:  seo4 conc (g/m3)",
            " third set of columns:   seo3 conc (g/m3)", " fourth set of columns:  seo4 load (kg/day)",
            " fifth set of columns:   seo3 load (kg/day)", " sixth set of columns:   no3n load (kg/day)", "",
            " channels:       3      12", ""}))
      << out;
}

TEST_F(CsWaterBody, WetlandNamesGiveTheDataNumbersThatMatch) {
  auto& dc = database_counts_module::database_counts;
  dc.wetland_count = 2;
  db_module::wet_data.allocate(0, 2);
  // The preset 4 lies beyond the two sets declared below, so no name match can produce it and
  // finding it later proves the record was left alone.
  db_module::wet_data(2).cs = 4;
  dc.cs_res_count = 2;
  db_module::res_csdb.allocate(0, 2);
  db_module::res_csdb(1).name = "cs_low";
  db_module::res_csdb(2).name = "cs_high";
  dir.put("wetland.wet_cs", "wetland.wet_cs\nh\n1 wet1 x salt1 cs_high\n2 wet2 x salt1 null\n");
  wetland_wet_cs_read();
  // cs_high is the second entry of the set list, hence data number 2.
  EXPECT_EQ(db_module::wet_data(1).cs, 2);
  EXPECT_EQ(db_module::wet_data(2).cs, 4);  // "null" keeps the number
  EXPECT_EQ(wetland_cs_sets(2).cs_data, "null");
  // A set that "cs_res" lacks would leave the wetland on another set without a word: it stops.
  dir.put("wetland.wet_cs", "wetland.wet_cs\nh\n1 wet1 x salt1 cs_high\n2 wet2 x salt1 nothing\n");
  test_support::expect_stop_with(test_support::run_capturing_stop(wetland_wet_cs_read),
                                 "wetland.wet_cs line 4: wetland constituent record wet2 names constituent parameter "
                                 "set \"nothing\", but the constituent parameter set database \"cs_res\" does not "
                                 "hold it");
}

TEST_F(CsWaterBody, ChannelWaterStartsFromTheSetOfItsInitialRecord) {
  dir.put("cs_channel.ini", "cs_channel.ini\nh\nc1 0.1 0.2 0.3\nc2 0.4 0.5 0.6\n");
  // Three records cover a set that exists, the exempt word "null", and "none", which is looked up
  // like any other name. Reading accepts all three; the unknown name stops the run only when
  // cs_channel_initial uses record 3.
  dir.put("initial.cha_cs", "initial.cha_cs\nh\nini1 n1 p1 n4 s1 c2\nini2 n1 p1 n4 s1 null\nini3 n1 p1 n4 s1 none\n");
  cs_channel_ini_read();
  initial_cha_cs_read();
  plat::Array1<float> cs;
  // The fill of 9 is a marker: a value still at 9 was not written by the call.
  cs.allocate(1, 3, 9.f);
  cs_channel_initial(1, 2000.f, cs);  // 0.4 mg/L in 2000 m3: 0.8 kg
  EXPECT_FLOAT_EQ(cs(1), 0.8f);
  // Grams per m3 times m3, over 1000, gives kg: 0.6 x 2000 / 1000 = 1.2.
  EXPECT_FLOAT_EQ(cs(3), 1.2f);
  cs.allocate(1, 3, 9.f);
  cs_channel_initial(2, 2000.f, cs);  // "null": no set
  cs_channel_initial(4, 2000.f, cs);  // no such record
  // One check serves both calls above, since neither may touch the array.
  EXPECT_FLOAT_EQ(cs(1), 9.f);
  // A set that "cs_channel.ini" lacks would start the channel without its constituents.
  test_support::expect_stop_with(test_support::run_capturing_stop([&cs] { cs_channel_initial(3, 2000.f, cs); }),
                                 "initial.cha_cs line 5: channel constituent record ini3 names constituent water set "
                                 "\"none\", but the constituent water set database \"cs_channel.ini\" does not "
                                 "hold it");
}
