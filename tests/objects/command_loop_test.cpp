// The daily command loop: inflow summation by receiver type, sub-daily inflows, the simple
// processes of the loop itself and the once-a-day groundwater models.
#include <gtest/gtest.h>

#include <string>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "objects/aqu_cha_module.h"
#include "objects/command_loop.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "project_support.h"
#include "water_bodies/vk_channel_module.h"

using namespace objects_module;
using hydrograph_module::HYDROGRAPH;
using objects_test::con_file;
using objects_test::con_line;
using objects_test::hyd_of;

namespace {

const object_counts_module::OBJECT_COUNTS& oc() { return object_counts_module::object_counts; }

}  // namespace

TEST(CommandLoop, OutletPassesTheSumOfItsInflows) {
  // Two channels ("chan" objects keep the outflow they are given) feed one outlet.
  objects_test::Project p;
  p.counts({.cha = 2, .outlet = 1});
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "out 1 tot 1.0") + con_line(2, "c2", 1.0f, "out 1 tot 0.5")));
  p.put("outlet.con", con_file(con_line(1, "o1", 1.0f)));
  hyd_connect();
  spatial_object(oc().first_cha).hd(1) = hyd_of(3.0f, 10.0f);
  spatial_object(oc().first_cha + 1).hd(1) = hyd_of(8.0f, 20.0f);
  // A warm-up year: the inflow writer, which clears each link's day record, does not run.
  basin_module::basin_print_codes.warmup_years = 1;
  object_command_loop();
  const SPATIAL_OBJECT& out = spatial_object(oc().first_outlet);
  EXPECT_FLOAT_EQ(out.hd(1).flo, 7.0f);
  EXPECT_FLOAT_EQ(out.hd(1).sed, 0.07f);
  EXPECT_FLOAT_EQ(out.hd(1).temp, (3.0f * 10.0f + 4.0f * 20.0f) / 7.0f);
  EXPECT_FLOAT_EQ(out.hin_d(1).flo, 3.0f);
  EXPECT_FLOAT_EQ(out.hin_d(2).flo, 4.0f);
  EXPECT_FLOAT_EQ(out.hin_sur.flo, 0.0f);
  EXPECT_EQ(icmd, 0);
}

TEST(CommandLoop, LandReceiversBookEachPartIntoItsOwnInflow) {
  // HRU 1 (100 ha) receives from HRU 2, a channel and an aquifer; HRUs keep the outflows they
  // are given as long as their own step is empty.
  objects_test::Project p;
  p.counts({.hru = 2, .aqu = 1, .cha = 1});
  p.put("hru.con", con_file(con_line(1, "h1", 100.0f) + con_line(2, "h2", 50.0f, "hru 1 tot 0.5 hru 1 rhg 1.0")));
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "hru 1 tot 0.25")));
  p.put("aquifer.con", con_file(con_line(1, "a1", 1.0f, "hru 1 aqu 0.4")));
  hyd_connect();
  SPATIAL_OBJECT& h2 = spatial_object(2);
  h2.hd(1) = hyd_of(1000.0f);
  h2.hd(2) = hyd_of(300.0f);
  h2.hd(3) = hyd_of(400.0f);
  h2.hd(4) = hyd_of(200.0f);
  h2.hd(5) = hyd_of(100.0f);
  spatial_object(oc().first_cha).hd(1) = hyd_of(800.0f);
  spatial_object(oc().first_aqu).hd(1) = hyd_of(50.0f);
  object_command_loop();

  const SPATIAL_OBJECT& h1 = spatial_object(1);
  // Surface: half of HRU 2's surface runoff and a quarter of the channel's total, in mm over
  // 100 ha (m^3 / ha / 10) and masses per ha.
  EXPECT_FLOAT_EQ(h1.hin_sur.flo, (0.5f * 400.0f + 0.25f * 800.0f) / 100.0f / 10.0f);
  EXPECT_FLOAT_EQ(h1.hin_sur.sed, (0.5f * 4.0f + 0.25f * 8.0f) / 100.0f);
  EXPECT_FLOAT_EQ(h1.hin_lat.flo, 0.5f * 200.0f / 100.0f / 10.0f);
  EXPECT_FLOAT_EQ(h1.hin_til.flo, 0.5f * 100.0f / 100.0f / 10.0f);  // the tile part is kept
  EXPECT_FLOAT_EQ(h1.hin_aqu.flo, 0.4f * 50.0f);                    // aquifer inflow stays in m^3
  EXPECT_FLOAT_EQ(h1.hin.flo, 0.0f);
  // Recharge books nothing daily but arrives in the sub-daily inflow; with one step a day the
  // step holds every link's daily volume.
  // HRU 2's total (its lateral and tile volume; no sub-daily surface), its recharge, and the
  // aquifer's outflow; a channel source adds nothing.
  EXPECT_FLOAT_EQ(h1.hin_sub(1), 0.5f * (200.0f + 100.0f) + 300.0f + 0.4f * 50.0f);
}

TEST(CommandLoop, SubDailyInflowFromLandSources) {
  objects_test::Project p;
  time_module::sim_time.step = 4;
  time_module::sim_time.dtm = 360.0f;
  p.counts({.hru = 2});
  p.put("hru.con", con_file(con_line(1, "h1", 100.0f) + con_line(2, "h2", 50.0f, "hru 1 tot 0.5")));
  hyd_connect();
  SPATIAL_OBJECT& h2 = spatial_object(2);
  h2.hd(4) = hyd_of(200.0f);
  h2.hd(5) = hyd_of(40.0f);
  // HRU 2 runs first: its kept day becomes 1.
  for (int j = 1; j <= 4; ++j) h2.hyd_flo(1, j) = 10.0f * j;
  object_command_loop();
  const SPATIAL_OBJECT& h1 = spatial_object(1);
  for (int j = 1; j <= 4; ++j) EXPECT_FLOAT_EQ(h1.hin_sub(j), 0.5f * (10.0f * j + 240.0f / 4.0f)) << j;
  EXPECT_EQ(h2.day_cur, 1);
  object_command_loop();
  EXPECT_EQ(spatial_object(2).day_cur, 2);  // land objects ring through their kept days
}

TEST(CommandLoop, SubDailyInflowBySourceType) {
  // Each channel receives one link; two steps a day.
  objects_test::Project p;
  time_module::sim_time.step = 2;
  time_module::sim_time.dtm = 720.0f;
  p.counts({.hru = 1, .cha = 5, .res = 1, .outlet = 1, .chandeg = 1});
  p.put("hru.con", con_file(con_line(1, "h1", 10.0f, "cha 1 sur 0.5 cha 2 lat 1.0")));
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f) + con_line(2, "c2", 1.0f) + con_line(3, "c3", 1.0f) +
                                con_line(4, "c4", 1.0f) + con_line(5, "c5", 1.0f)));
  p.put("reservoir.con", con_file(con_line(1, "r1", 1.0f, "cha 3 tot 0.5")));
  p.put("outlet.con", con_file(con_line(1, "o1", 1.0f, "cha 5 tot 1.0")));
  p.put("chandeg.con", con_file(con_line(1, "v1", 1.0f, "cha 4 tot 1.0")));
  hyd_connect();
  SPATIAL_OBJECT& h1 = spatial_object(1);
  h1.hd(4) = hyd_of(60.0f);
  for (int j = 1; j <= 2; ++j) h1.hyd_flo(1, j) = 10.0f * j;  // the HRU's kept day today is 1
  spatial_object(oc().first_res).hd(1) = hyd_of(30.0f);
  spatial_object(oc().first_outlet).hd(1) = hyd_of(99.0f);
  vk_channel_module::vk_ch(1).chl = 0.001f;  // passes its inflow on; its steps stay as given
  for (int j = 1; j <= 2; ++j) spatial_object(oc().first_chandeg).hyd_flo(1, j) = 5.0f * j;
  object_command_loop();

  struct Case {
    const char* source;
    float step1, step2;
  };
  const Case cases[] = {
      {"HRU surface: its sub-daily volumes of the day", 0.5f * 10.0f, 0.5f * 20.0f},
      {"HRU lateral: the day's volume spread over the steps", 30.0f, 30.0f},
      {"reservoir: the carried outflow spread over the steps", 0.5f * 15.0f, 0.5f * 15.0f},
      {"chandeg: its first kept day", 5.0f, 10.0f},
      {"outlet: nothing below the day", 0.0f, 0.0f},
  };
  for (int c = 0; c < 5; ++c) {
    const SPATIAL_OBJECT& ch = spatial_object(oc().first_cha + c);
    EXPECT_FLOAT_EQ(ch.hin_sub(1), cases[c].step1) << cases[c].source;
    EXPECT_FLOAT_EQ(ch.hin_sub(2), cases[c].step2) << cases[c].source;
  }
}

TEST(CommandLoop, ChannelWithoutLengthPassesItsInflowOn) {
  objects_test::Project p;
  p.counts({.cha = 2, .chandeg = 1});
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "vkc 1 tot 1.0") + con_line(2, "c2", 1.0f, "vkc 1 tot 1.0")));
  p.put("chandeg.con", con_file(con_line(1, "v1", 1.0f)));
  hyd_connect();
  vk_channel_module::vk_ch(1).chl = 0.001f;
  spatial_object(oc().first_cha).hd(1) = hyd_of(86400.0f);
  spatial_object(oc().first_cha + 1).hd(1) = hyd_of(43200.0f);
  object_command_loop();
  const SPATIAL_OBJECT& v = spatial_object(oc().first_chandeg);
  EXPECT_FLOAT_EQ(v.hd(1).flo, 129600.0f);
  EXPECT_FLOAT_EQ(vk_channel_module::ch_in_d(1).flo, 1.5f);  // m^3/s
  EXPECT_FLOAT_EQ(vk_channel_module::ch_outflow_d(1).flo, 1.5f);
  EXPECT_FLOAT_EQ(vk_channel_module::ch_morph_d(1)(1), 1.5f);
  EXPECT_FLOAT_EQ(vk_channel_module::ch_morph_d(1)(5), 1296.0f);
  EXPECT_FLOAT_EQ(vk_channel_module::ch_morph_d(1)(13), vk_channel_module::vk_ch(1).chw);
}

// A channel without length also passes on what it takes besides its links: the water that
// allocation returned to it and its share of the linked aquifer's baseflow (that share is then
// used up, as a routed channel uses it).
TEST(CommandLoop, ChannelWithoutLengthPassesOnItsAquiferShareAndReturnedWater) {
  objects_test::Project p;
  p.counts({.cha = 1, .chandeg = 1});
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "vkc 1 tot 1.0")));
  p.put("chandeg.con", con_file(con_line(1, "v1", 1.0f)));
  hyd_connect();
  auto& ch = vk_channel_module::vk_ch(1);
  ch.chl = 0.001f;
  auto& links = aqu_cha_module::aq_ch;
  links.allocate(1, 1);
  links(1).chan_order.allocate(1, 1);
  links(1).chan_order(1).share = 0.25f;
  links(1).hd = hyd_of(34560.0f);  // a quarter: 8640 m3
  ch.aqu_link = 1;
  ch.aqu_link_ch = 1;
  spatial_object(oc().first_cha).hd(1) = hyd_of(86400.0f);
  SPATIAL_OBJECT& v = spatial_object(oc().first_chandeg);
  v.wallo_rtn_in = hyd_of(4320.0f);
  object_command_loop();
  EXPECT_FLOAT_EQ(v.hd(1).flo, 86400.0f + 8640.0f + 4320.0f);
  EXPECT_FLOAT_EQ(v.hd(1).sed, 864.0f + 86.4f + 43.2f);
  EXPECT_FLOAT_EQ(vk_channel_module::ch_outflow_d(1).flo, 99360.0f / 86400.0f);
  EXPECT_FLOAT_EQ(vk_channel_module::ch_morph_d(1)(2), 0.1f);  // the aquifer's share, m^3/s
  EXPECT_FLOAT_EQ(links(1).chan_order(1).share, 0.0f);
  EXPECT_FLOAT_EQ(v.wallo_rtn_in.flo, 0.0f);
}

namespace {
int gwflow_runs = 0;
int karstel_runs = 0;
}  // namespace

TEST(CommandLoop, GroundwaterModelsRunOnceADayWhateverTheOrder) {
  // Each model runs once a day, at the first of its objects; every object still takes its
  // turn of the pass.
  objects_test::Project p;
  p.counts({.gwflow = 3, .karstel = 2, .outlet = 1});
  p.put("outlet.con", con_file(con_line(1, "o1", 1.0f)));
  p.put("gwflow.con", con_file(con_line(1, "g1", 1.0f) + con_line(2, "g2", 1.0f) + con_line(3, "g3", 1.0f)));
  p.put("karstel.con", con_file(con_line(1, "k1", 1.0f) + con_line(2, "k2", 1.0f)));
  // The gwflow objects of the connection file above, without the gwflow inputs.
  const GWFLOW_SETUP_ROUTINES setup = gwflow_setup_routines;
  gwflow_setup_routines = {[] {}, [] {}};
  // Likewise the KARSTEL objects, without a KARSTEL model and link files.
  const KARSTEL_SETUP_ROUTINES linkage = karstel_setup_routines;
  karstel_setup_routines = {[] {}, [] {}};
  hyd_connect();
  gwflow_setup_routines = setup;
  karstel_setup_routines = linkage;
  const GROUNDWATER_DAY_ROUTINES saved = groundwater_day;
  groundwater_day = {[] { ++gwflow_runs; }, [] { ++karstel_runs; }};
  gwflow_runs = karstel_runs = 0;
  for (int day = 0; day < 3; ++day) object_command_loop();
  groundwater_day = saved;
  EXPECT_EQ(gwflow_runs, 3);
  EXPECT_EQ(karstel_runs, 3);
  int placed = 0;
  for (int i = oc().cmd_first; i != 0; i = spatial_object(i).next_cmd) ++placed;
  EXPECT_EQ(placed, 6);  // every object still runs its turn of the pass
}

namespace {
AUX_VALUES outlet_aux_in_seen;
}  // namespace

TEST(CommandLoop, ExchangeValuesAreSummedAlongTheLinksAndLiveOneDay) {
  // Two channels feed an outlet; the KARSTEL object, placed after the outlet, looks at the
  // outlet's summed values during the pass.
  objects_test::Project p;
  p.counts({.karstel = 1, .cha = 2, .outlet = 1});
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "out 1 tot 1.0") + con_line(2, "c2", 1.0f, "out 1 tot 0.5")));
  p.put("outlet.con", con_file(con_line(1, "o1", 1.0f)));
  p.put("karstel.con", con_file(con_line(1, "k1", 1.0f)));
  const KARSTEL_SETUP_ROUTINES linkage = karstel_setup_routines;
  karstel_setup_routines = {[] {}, [] {}};
  hyd_connect();
  karstel_setup_routines = linkage;
  for (int m = 1; m <= 7; ++m) {
    spatial_object(oc().first_cha).aux_out(m) = static_cast<float>(m);
    spatial_object(oc().first_cha + 1).aux_out(m) = 10.0f;
  }
  const GROUNDWATER_DAY_ROUTINES saved = groundwater_day;
  groundwater_day.karstel = [] { outlet_aux_in_seen = spatial_object(oc().first_outlet).aux_in.values(); };
  object_command_loop();
  groundwater_day = saved;
  for (int m = 1; m <= 7; ++m) {
    EXPECT_FLOAT_EQ(outlet_aux_in_seen(m), static_cast<float>(m) + 0.5f * 10.0f) << m;
    // The end of the day clears them.
    EXPECT_EQ(spatial_object(oc().first_outlet).aux_in(m), 0.0f) << m;
    EXPECT_EQ(spatial_object(oc().first_cha).aux_out(m), 0.0f) << m;
  }
}
