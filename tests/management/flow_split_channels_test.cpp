// A flow-control table on a channel splits the water that channel sends on today, which the
// channel's day holds while its steps run, and not another channel's water nor the outflow
// hydrograph that its object still holds from the day before.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "climate/climate_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "management/water_allocation_module.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "platform/units.h"
#include "support/object_tables.h"
#include "support/test_folder.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/vk_channel_module.h"
#include "water_bodies/water_body_daily.h"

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

// The channel's table acts on object iob of channel ch; a channel's day hands it the outflow
// (m3) it sends on today (null: none runs).
void run_split_table(int ch, int iob, const float* today) {
  int ob = ch, id = 1;
  dtbl_actions(dtm::flo_con_dtbls(1), ob, iob, id, today);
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
  ch.allocate(0, 2);
  ch(1).obj_no = 3;
  ch(2).obj_no = 6;
  dtm::flo_con_dtbls.allocate(0, 1);
  dtm::flo_con_dtbls(1) = min_cms_split_table(2.f);
}

// A project of two chandeg channels read from their connection file (channel 1 on object 1, 2 on
// object 2), both flowing to the outlet, at day 1 of 2000 with the air at 20 deg C and no rain or
// evaporation. Channel 1 (10 m wide, 1 m deep, 2 km, no seepage) holds 5000 m3 that take a day
// through it; its water allocation has one diversion whose table holds a "chan_change".
std::optional<test_support::TestFolder> split_day_project;

void split_day_channels() {
  namespace vkm = vk_channel_module;
  namespace wa = water_allocation_module;
  reset_all_modules();
  split_day_project.emplace(std::string{}, true);
  auto& t = time_module::sim_time;
  t.yr_start = t.yr_end = t.yr = 2000;
  t.nbyr = 1;
  t.step = 1;
  t.dtm = 1440.0f;
  t.day_start = t.jday = t.mon = t.day = t.yr_count = 1;
  plat::open_unit(9001, "diagnostics.out", plat::output_options());
  plat::open_unit(9004, "area_calc.out", plat::output_options());
  test_support::set_object_tables({.outlet = 1, .chandeg = 2});
  const std::string head = "connection file written by the tests\nNUMB NAME GISID AREA LAT LONG ELEV CELL WST CONST OVER RULE SRC_TOT\n";
  split_day_project->put("chandeg.con", head + "1 reach1 1 500 45.0 -93.0 250.0 1 sta1 0 0 null 1 out 1 tot 1.0\n" +
                                            "2 reach2 2 500 45.0 -93.0 250.0 2 sta1 0 0 null 1 out 1 tot 1.0\n");
  split_day_project->put("outlet.con", head + "1 out 1 0 45.0 -93.0 250.0 1 sta1 0 0 null 0\n");
  hyd_connect();
  auto& stations = climate_module::wst;
  stations.allocate(0, 1);
  stations(1).weather.tave = 20.f;
  auto& so = objects_module::spatial_object;
  for (int i = so.lbound(); i <= so.ubound(); ++i) so(i).wst = 1;
  basin_module::basin_parameters.chan_stor_mult = 1.f;
  for (int c = 1; c <= 2; ++c) {
    auto& ch = vkm::vk_ch(c);
    ch.chw = 10.f;
    ch.chd = 1.f;
    ch.chs = 0.002f;
    ch.chl = 2.f;
    ch.chn = 0.04f;
    ch.chss = 2.f;
    ch.fps = 0.001f;
    ch.fpn = 0.1f;
    ch.shape_co = 1.2f;
    ch.ch_bd = 1.4f;
    ch.ch_clay = 20.f;
    ch.cov = 0.2f;
    ch.d50 = 5.f;
    ch.obj_no = object_counts_module::object_counts.first_chandeg + c - 1;
    rating_table_build(c);
    float z = ch.chss;
    vkm::vk_ch_geo(c).wid_btm = channel_bottom_width(ch.chw, ch.chd, z);
    vkm::vk_ch_geo(c).dep_bf = ch.chd;
    ch.ttime_last = 24.f;
  }
  vkm::ch_stor(1).flo = 5000.f;
  // The diversion's table: one always-true "chan_change" (the table runs for object 0).
  dtm::DECISION_TABLE d = min_cms_split_table(0.f);
  d.acts(1).act_type = "chan_change";
  d.acts(1).option = "null";
  d.acts(1).const1 = 3.5f;
  d.acts(1).target_name = "irrigation";
  d.resolved = true;
  dtm::flo_con_dtbls.allocate(0, 1);
  dtm::flo_con_dtbls(1) = d;
  wa::wallo_count = 1;
  wa::wallo.allocate(0, 1);
  auto& w = wa::wallo(1);
  w.name = "canal";
  w.dmd_count = 1;
  w.cha_ob = "y";
  w.dmd.allocate(1, 1);
  auto& dmd = w.dmd(1);
  dmd.num = 1;
  dmd.typ = "divert";
  dmd.kind = wa::DMD_DIVERT;
  dmd.rec_num = 1;
  dmd.treat_typ = "out";
  dmd.treat_out = true;
  dmd.rcv_typ = "null";
  for (auto* out : {&wa::wallo_day, &wa::wallo_mon, &wa::wallo_yr, &wa::wallo_aa}) {
    out->allocate(1, 1);
    (*out)(1).dmd.allocate(1, 1);
  }
  vkm::vk_ch(1).wallo_no = 1;
}

// Channels 1 and 2 on objects 3 and 6, each with yesterday's 1 m3/s in its outflow hydrograph and
// a table keeping at least 2 m3/s on its first link. Channel 1 sends 8 m3/s on today: 2/8 stays on
// the first link. Channel 2 then sends 4 m3/s: 2/4 on its first link, and channel 1's split is
// left as it was. A table on channel 1's object that no channel's day runs splits the outflow
// that object's hydrograph holds (3 m3/s: 2/3).
TEST(FlowSplitChannels, EachChannelsTableSplitsTheWaterThatChannelSendsToday) {
  two_channels_on_a_split_table(1.f);
  vk_channel_module::CHANNEL_DAY day;

  vkm::channel_day_begin(day, 1, 0);
  day.ht_out.flo = 8.f * 86400.f;
  run_split_table(1, 3, &day.ht_out.flo);
  EXPECT_FLOAT_EQ(share_to(4), 0.25f);
  EXPECT_FLOAT_EQ(share_to(5), 0.75f);
  EXPECT_FLOAT_EQ(objects_module::spatial_object(4).in_link(1).frac, 0.25f);
  EXPECT_FLOAT_EQ(objects_module::spatial_object(3).frac_out(2), 0.75f);

  vkm::channel_day_begin(day, 2, 0);
  day.ht_out.flo = 4.f * 86400.f;
  run_split_table(2, 6, &day.ht_out.flo);
  EXPECT_FLOAT_EQ(share_to(7), 0.5f);
  EXPECT_FLOAT_EQ(share_to(8), 0.5f);
  EXPECT_FLOAT_EQ(share_to(4), 0.25f);
  EXPECT_FLOAT_EQ(share_to(5), 0.75f);

  objects_module::spatial_object(3).hd(1).flo = 3.f * 86400.f;
  run_split_table(1, 3, nullptr);
  EXPECT_NEAR(share_to(4), 2.f / 3.f, 1e-6f);
  EXPECT_NEAR(share_to(5), 1.f / 3.f, 1e-6f);
  EXPECT_FLOAT_EQ(share_to(7), 0.5f);
}

// A channel sending on less than the table's minimum keeps all of it on the first link, whatever
// the other channel sends.
TEST(FlowSplitChannels, BelowTheMinimumAllStaysOnTheFirstLink) {
  two_channels_on_a_split_table(10.f);
  vk_channel_module::CHANNEL_DAY day;
  vkm::channel_day_begin(day, 2, 0);
  day.ht_out.flo = 1.5f * 86400.f;
  run_split_table(2, 6, &day.ht_out.flo);
  EXPECT_FLOAT_EQ(share_to(7), 1.f);
  EXPECT_FLOAT_EQ(share_to(8), 0.f);
}

// A channel's table that changes another channel ("chan_change" on channel 2 during channel 1's
// day) sets the module's current channel and channel 2's use label, while the rest of channel 1's
// day keeps to channel 1: its outflow, store and records are channel 1's.
TEST(FlowSplitChannels, AChangeOfAnotherChannelLeavesTheRunningDayOnItsChannel) {
  vk_channel_module::CHANNEL_DAY channel_day;
  reset_all_modules();
  auto& ch = vkm::vk_ch;
  ch.allocate(0, 2);
  ch(1).obj_no = 3;
  ch(2).obj_no = 6;
  dtm::DECISION_TABLE d = min_cms_split_table(0.f);
  d.acts(1).act_type = "chan_change";
  d.acts(1).option = "null";
  d.acts(1).const1 = 3.5f;
  d.acts(1).target_name = "irrigation";
  dtm::flo_con_dtbls.allocate(0, 1);
  dtm::flo_con_dtbls(1) = d;
  vkm::channel_day_begin(channel_day, 1, 0);
  run_split_table(2, 3, &channel_day.ht_out.flo);
  EXPECT_EQ(vkm::ich, 2);
  EXPECT_TRUE(ch(2).hs_label == "irrigation");
  EXPECT_EQ(channel_day.ich, 1);

  // The whole day of channel 1, whose water allocation evaluates a diversion's table during the
  // day: the table runs on no channel (object 0), and its "chan_change" turns the module's current
  // channel away from channel 1 before the day writes its outflow. The store's 5000 m3 travel a
  // day (24 h) through the reach: 24 / (24 + 24) = 0.5 of them leave, 2500 m3, 0.0289352 m3/s,
  // and 2500 m3 stay, at the day's water temperature of 5 + 0.75 x 20 = 20 deg C. Channel 2 has no
  // day yet: its records stay empty.
  split_day_channels();
  vkm::ich = 1;  // as the command loop sets it for channel 1's day
  vk_channel_control(vkm::vk_ch(1).obj_no, channel_day);
  EXPECT_EQ(vkm::ich, 0);
  EXPECT_NEAR(vkm::ch_outflow_d(1).flo, 2500.f / 86400.f, 1e-7f);
  EXPECT_NEAR(objects_module::spatial_object(vkm::vk_ch(1).obj_no).hd(1).flo, 2500.f, 1e-2f);
  EXPECT_NEAR(vkm::ch_stor(1).flo, 2500.f, 1e-2f);
  EXPECT_FLOAT_EQ(vkm::ch_stor(1).temp, 20.f);
  EXPECT_FLOAT_EQ(vkm::ch_morph_d(1)(vkm::MF_DEP_BF), 1.f);
  EXPECT_FLOAT_EQ(vkm::ch_outflow_d(2).flo, 0.f);
  EXPECT_FLOAT_EQ(vkm::ch_stor(2).flo, 0.f);
  EXPECT_FLOAT_EQ(vkm::ch_stor(2).temp, 0.f);
  EXPECT_FLOAT_EQ(vkm::ch_morph_d(2)(vkm::MF_DEP_BF), 0.f);
  split_day_project.reset();
  reset_all_modules();
}

}  // namespace
