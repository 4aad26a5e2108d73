// A flow-control table on a channel splits the water that channel sends on today, which the
// channel's day holds while its steps run, and not another channel's water nor the outflow
// hydrograph that its object still holds from the day before.
#include <gtest/gtest.h>

#include <vector>

#include "control/module_reset.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "objects/command_loop_module.h"
#include "objects/objects_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace dtm = decision_table_module;
namespace vkm = vk_channel_module;

// A flow-control table of one always-true alternative: "min_cms" `cms` on link 1.
dtm::DECISION_TABLE min_cms_split_table(float cms) {
  dtm::DECISION_TABLE d;
  d.name = "split";
  d.num_alts = 1;
  d.num_acts = 1;
  d.acts.allocate(1, 1);
  d.act_outcomes.allocate(1, 1, 1, 1, plat::Chr<1>("y"));
  d.alt_hit.allocate(1, 1, plat::Chr<1>("y"));
  d.act_index.allocate(1, 1, 0);
  d.act_index2.allocate(1, 1, 0);
  auto& x = d.acts(1);
  x.act_type = "flow_control";
  x.option = "min_cms";
  x.const1 = cms;
  x.const2 = 1.f;
  x.ob_num = 1;
  x.act_name = "s";
  x.target_name = "null";
  return d;
}

// Object `src` sends its outflow to objects src + 1 and src + 2, one inflow link each;
// `yesterday` m3/s is the outflow its hydrograph holds.
void two_way_source(int src, float yesterday) {
  auto& so = objects_module::spatial_object;
  auto& o = so(src);
  o.src_tot = 2;
  o.obj_out.allocate(1, 2);
  o.rcv_pos.allocate(1, 2);
  o.frac_out.allocate(1, 2, 1.f);
  o.hd.allocate(1, 1);
  o.hd(1).flo = yesterday * 86400.f;
  for (int k = 1; k <= 2; ++k) {
    o.obj_out(k) = src + k;
    o.rcv_pos(k) = 1;
    auto& r = so(src + k);
    r.in_tot = 1;
    r.frac_in.allocate(1, 1, 1.f);
    r.in_link.allocate(1, 1);
    r.in_link(1).frac = 1.f;
  }
}

// The channel's table acts on object iob of channel ch.
void run_split_table(int ch, int iob) {
  dtm::current_dtbl = &dtm::flo_con_dtbls(1);
  int ob = ch, id = 1;
  dtbl_actions(ob, iob, id);
}

float share_to(int receiver) { return objects_module::spatial_object(receiver).frac_in(1); }

// Channels 1 and 2 on objects 3 and 6, each object's outflow hydrograph holding `yesterday`
// m3/s, and one table keeping at least 2 m3/s on the first link.
void two_channels_on_a_split_table(float yesterday) {
  reset_all_modules();
  objects_module::spatial_object.allocate(1, 8);
  two_way_source(3, yesterday);
  two_way_source(6, yesterday);
  auto& ch = vkm::vk_ch;
  ch.allocate(1, 2);
  ch(1).obj_no = 3;
  ch(2).obj_no = 6;
  dtm::flo_con_dtbls.allocate(1, 1);
  dtm::flo_con_dtbls(1) = min_cms_split_table(2.f);
}

// Channels 1 and 2 on objects 3 and 6, each with yesterday's 1 m3/s in its outflow hydrograph and
// a table keeping at least 2 m3/s on its first link. Channel 1 sends 8 m3/s on today: 2/8 stays on
// the first link. Channel 2 then sends 4 m3/s: 2/4 on its first link, and channel 1's split is
// left as it was. While channel 2's day runs, a table on channel 1's object splits the outflow
// that object's hydrograph now holds (3 m3/s: 2/3).
TEST(FlowSplitChannels, EachChannelsTableSplitsTheWaterThatChannelSendsToday) {
  two_channels_on_a_split_table(1.f);
  auto& day = command_loop_module::channel_day;

  vkm::channel_day_begin(day, 1, 0);
  day.ht_out.flo = 8.f * 86400.f;
  run_split_table(1, 3);
  EXPECT_FLOAT_EQ(share_to(4), 0.25f);
  EXPECT_FLOAT_EQ(share_to(5), 0.75f);
  EXPECT_FLOAT_EQ(objects_module::spatial_object(4).in_link(1).frac, 0.25f);
  EXPECT_FLOAT_EQ(objects_module::spatial_object(3).frac_out(2), 0.75f);

  vkm::channel_day_begin(day, 2, 0);
  day.ht_out.flo = 4.f * 86400.f;
  float today = -1.f;
  ASSERT_TRUE(vkm::channel_outflow_today(6, today));
  EXPECT_FLOAT_EQ(today, 4.f * 86400.f);
  EXPECT_FALSE(vkm::channel_outflow_today(3, today));
  run_split_table(2, 6);
  EXPECT_FLOAT_EQ(share_to(7), 0.5f);
  EXPECT_FLOAT_EQ(share_to(8), 0.5f);
  EXPECT_FLOAT_EQ(share_to(4), 0.25f);
  EXPECT_FLOAT_EQ(share_to(5), 0.75f);

  objects_module::spatial_object(3).hd(1).flo = 3.f * 86400.f;
  run_split_table(1, 3);
  EXPECT_NEAR(share_to(4), 2.f / 3.f, 1e-6f);
  EXPECT_NEAR(share_to(5), 1.f / 3.f, 1e-6f);
  EXPECT_FLOAT_EQ(share_to(7), 0.5f);
}

// A channel sending on less than the table's minimum keeps all of it on the first link, whatever
// the other channel sends.
TEST(FlowSplitChannels, BelowTheMinimumAllStaysOnTheFirstLink) {
  two_channels_on_a_split_table(10.f);
  auto& day = command_loop_module::channel_day;
  vkm::channel_day_begin(day, 2, 0);
  day.ht_out.flo = 1.5f * 86400.f;
  run_split_table(2, 6);
  EXPECT_FLOAT_EQ(share_to(7), 1.f);
  EXPECT_FLOAT_EQ(share_to(8), 0.f);
}

// A channel's table that changes another channel ("chan_change" on channel 2 during channel 1's
// day) sets the module's current channel and channel 2's use label, while the rest of channel 1's
// day keeps to channel 1.
TEST(FlowSplitChannels, AChangeOfAnotherChannelLeavesTheRunningDayOnItsChannel) {
  reset_all_modules();
  auto& ch = vkm::vk_ch;
  ch.allocate(1, 2);
  ch(1).obj_no = 3;
  ch(2).obj_no = 6;
  dtm::DECISION_TABLE d = min_cms_split_table(0.f);
  d.acts(1).act_type = "chan_change";
  d.acts(1).option = "null";
  d.acts(1).const1 = 3.5f;
  d.acts(1).target_name = "irrigation";
  dtm::flo_con_dtbls.allocate(1, 1);
  dtm::flo_con_dtbls(1) = d;
  vkm::channel_day_begin(command_loop_module::channel_day, 1, 0);
  run_split_table(2, 3);
  EXPECT_EQ(vkm::ich, 2);
  EXPECT_TRUE(ch(2).hs_label == "irrigation");
  EXPECT_EQ(command_loop_module::channel_day.ich, 1);
}

}  // namespace
