// The aquifer-channel and channel-surface link files.
#include <gtest/gtest.h>

#include <string>

#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "objects/aqu_cha_lin.h"
#include "water_bodies/chan_surf_lin.h"
#include "platform/stop.h"
#include "project_support.h"
#include "support/stop_capture.h"
#include "water_bodies/vk_channel_module.h"

using aqu_cha_module::aq_ch;

namespace {

void counts(int aqu, int chandeg) {
  auto& oc = object_counts_module::object_counts;
  oc.aqu = aqu;
  oc.chandeg = chandeg;
}

}  // namespace

TEST(AquiferChannelLinks, ListsExpandedPerAquifer) {
  objects_test::Project p;
  counts(3, 10);
  p.put("aqu_cha.lin", "links\naqu name n channels\n2 aq2 3 5 -7 9\n1 aq1 0\n");
  read_aqu_cha_lin();
  EXPECT_EQ(database_counts_module::database_counts.aqu_cha_link_count, 2);
  ASSERT_EQ(aq_ch.ubound(), 3);
  EXPECT_EQ(aq_ch(2).name, "aq2");
  ASSERT_EQ(aq_ch(2).chan_tot, 4);
  EXPECT_EQ(aq_ch(2).chan_list(1), 5);
  EXPECT_EQ(aq_ch(2).chan_list(3), 7);
  EXPECT_EQ(aq_ch(2).chan_list(4), 9);
  EXPECT_EQ(aq_ch(1).chan_tot, 0);  // a line without entries leaves its record blank
  EXPECT_EQ(aq_ch(1).name, "");
}

TEST(AquiferChannelLinks, MissingFileGivesOneDefaultRecord) {
  objects_test::Project p;
  counts(3, 10);
  read_aqu_cha_lin();
  EXPECT_EQ(database_counts_module::database_counts.aqu_cha_link_count, 0);
  EXPECT_EQ(aq_ch.lbound(), 0);
  EXPECT_EQ(aq_ch.ubound(), 0);
}

TEST(AquiferChannelLinks, BadLinesStopNamingFileAndLine) {
  struct Case {
    std::string line, message;
  };
  const Case cases[] = {
      {"4 aq4 1 1\n", "aqu_cha.lin line 3: aquifer 4 outside 1..3"},
      {"1 aq1 2 3 -12\n", "aqu_cha.lin line 3: malformed channel list, or a channel outside 1..10"},
      {"1 aq1 3 1 2\n", "aqu_cha.lin line 3: fewer channel entries than the count 3"},
      {"1 aq1 1 1\n1 again 1 2\n", "aqu_cha.lin line 4: aquifer 1 is given again; line 3 holds it already"},
  };
  for (const auto& c : cases) {
    objects_test::Project p;
    counts(3, 10);
    p.put("aqu_cha.lin", "links\naqu name n channels\n" + c.line);
    testing::internal::CaptureStdout();
    EXPECT_THROW(read_aqu_cha_lin(), plat::StopRun) << c.message;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

TEST(ChannelSurfaceLinks, TableSizeAndChannelSurfaceObjects) {
  struct Case {
    int declared;
    int records;
  };
  for (const Case c : {Case{2, 3}, Case{5, 3}}) {
    objects_test::Project p;
    counts(0, 5);
    p.put("chan-surf.lin", "links\n" + std::to_string(c.declared) +
                               "\nheader\n4 fp4 2 hru 10 hru 11\n2 fp2 0\n1 fp1 1 ru 3\n");
    // The reading after the connection files comes before the chandeg channel records exist: it
    // builds the table and keeps no surface objects.
    read_chan_surf_lin();
    EXPECT_EQ(chan_surf_module::ch_sur.ubound(), c.records + (c.declared > c.records ? c.declared - c.records : 0));
    EXPECT_EQ(database_counts_module::database_counts.chan_surf_link_count, chan_surf_module::ch_sur.ubound());
    EXPECT_FALSE(vk_channel_module::vk_ch.allocated());
    // The channel set-up creates the records, then reads the file again.
    vk_channel_module::vk_channel_records_ensure(5);
    read_chan_surf_lin();
    EXPECT_EQ(chan_surf_module::ch_sur.ubound(), c.records + (c.declared > c.records ? c.declared - c.records : 0));
    const auto& fp = vk_channel_module::vk_ch(4).fp;
    EXPECT_EQ(fp.name, "fp4");
    ASSERT_EQ(fp.num, 2);
    EXPECT_EQ(fp.obtyp(2), "hru");
    EXPECT_EQ(fp.obtypno(2), 11);
    EXPECT_EQ(vk_channel_module::vk_ch(2).fp.num, 0);  // no surface objects: untouched
    EXPECT_EQ(vk_channel_module::vk_ch(1).fp.obtypno(1), 3);
    // A further reading rebuilds the same table and lists.
    read_chan_surf_lin();
    EXPECT_EQ(vk_channel_module::vk_ch(4).fp.num, 2);
  }
}

// A flood plain holds HRUs ("hru") and the HRUs of routing units ("ru"): any other type would
// leave the object off it without a word, and stops naming the line and the word.
TEST(ChannelSurfaceLinks, ObjectTypeNoneOfHruAndRuStops) {
  objects_test::Project p;
  counts(0, 2);
  p.put("chan-surf.lin", "links\n1\nheader\n2 fp2 2 ru 1 hrx 4\n");
  const auto out = test_support::run_capturing_stop([] { read_chan_surf_lin(); });
  EXPECT_EQ(out.status, 1);
  EXPECT_NE(out.console.find("chan-surf.lin line 4: surface object 2 of channel 2 (fp2) gives obtyp \"hrx\", which is "
                             "none of \"hru\" and \"ru\""),
            std::string::npos)
      << out.console;
}

TEST(ChannelSurfaceLinks, ChannelOutsideTheChandegChannelsStops) {
  objects_test::Project p;
  counts(0, 2);
  p.put("chan-surf.lin", "links\n1\nheader\n3 fp3 1 hru 1\n");
  testing::internal::CaptureStdout();
  EXPECT_THROW(read_chan_surf_lin(), plat::StopRun);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("chan-surf.lin line 4: channel 3 outside 1..2"), std::string::npos);
}
