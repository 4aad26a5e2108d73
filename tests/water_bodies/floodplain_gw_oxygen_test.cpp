// A day out of the banks with gwflow on: the groundwater the flood plain's cells give the channel
// brings oxygen at saturation for the channel's water, and water the cells take from the channel
// takes its share of the store's oxygen, so the store's concentration is that of its water.
#include <gtest/gtest.h>

#include "channel_support.h"
#include "control/object_counts_module.h"
#include "gwflow/gwflow_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "water_bodies/channel_hydraulics.h"
#include "water_bodies/vk_channel_module.h"

using channel_test::con_file;
using channel_test::con_line;

namespace {

// Channel 1 (10 m wide, 1 m deep, 2 km) over one flood-plain cell with its ground at 60 m: 0.01
// m/day through 2000 m2 of flood plain, 20 m3 a day; the air at 20 deg C. The store holds 1000 m3
// with 5 kg of oxygen (5 mg/L). Runs the hydraulics of a day bringing 5e6 m3, far over the banks.
void floodplain_oxygen_day(float head) {
  namespace vkm = vk_channel_module;
  basin_module::basin_parameters.chan_stor_mult = 1.f;
  basin_module::basin_codes.gwflow_on = 1;
  {
    using namespace gwflow_module;
    gw_control.fpln_flag = 1;
    gw_control.ncell = 1;
    gw_cell.allocate(1, 1);
    gw_cell(1).status = 1;
    gw_cell(1).elev = 60.f;
    gw_cell(1).head = head;
    gw_cell(1).area = 10000.f;
    gw_cell(1).stor = 1.e6f;
    gw_terms_day.allocate(1, 1);
    gw_terms_mo.allocate(1, 1);
    gw_terms_yr.allocate(1, 1);
    fpln_cells.assign(1, {{1, GWFLOW_FLOODPLAIN_CELL{1, 0.01f, 2000.f, 0}}});
  }
  vkm::ch_stor(1) = {};
  vkm::ch_stor(1).flo = 1000.f;
  vkm::ch_stor(1).dox = 5.f;
  const int iob = object_counts_module::object_counts.first_chandeg;
  vkm::CHANNEL_DAY day;
  vkm::channel_day_begin(day, 1, 0);
  day.iwst_ch = objects_module::spatial_object(iob).wst;
  day.ht_in.flo = 5.e6f;
  day.ht_in.sed = 10.f;
  day.sed_reduc_t = day.ht_in.sed;
  day.peakrate = 2.f * day.ht_in.flo / 5400.f;
  channel_hydraulics(day, iob);
}

}  // namespace

// Air at 20 deg C gives channel water at 5 + 0.75 x 20 = 20 deg C, saturated at 9.0925 mg/L.
// A cell whose head (61.5 m) stands above the ground plus the channel's depth gives 20 m3: the
// store holds 1020 m3 with 5 + 20 x 9.0925 / 1000 = 5.18185 kg of oxygen. A cell whose head (50 m)
// lies below takes 20 m3 with their oxygen: 980 m3 keep 5 x 980 / 1000 = 4.9 kg, still 5 mg/L.
TEST(FloodplainGwOxygen, TheFloodPlainsGroundwaterBringsAndTakesOxygenWithItsWater) {
  struct Case {
    const char* what;
    float head;     // m
    float flo;      // m3 the store holds after the exchange
    float dox;      // kg of oxygen it holds
  };
  const Case cases[] = {
      {"the cell gives", 61.5f, 1020.f, 5.18185f},
      {"the cell takes", 50.f, 980.f, 4.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    channel_test::ChannelProject p(1);
    p.put("chandeg.con", con_file(con_line(1, "reach", 500.f, "out 1 tot 1.0")));
    p.put("outlet.con", con_file(con_line(1, "out", 0.f)));
    p.connect(0.f, 0.f, 20.f);
    channel_test::set_channel(1, 10.f, 1.f, 0.002f, 2.f, 0.04f);
    floodplain_oxygen_day(c.head);
    ASSERT_TRUE(vk_channel_module::vk_ch(1).bank_state == "ob");
    const auto& st = vk_channel_module::ch_stor(1);
    EXPECT_NEAR(st.flo, c.flo, 1e-3f);
    EXPECT_NEAR(st.dox, c.dox, 1e-4f);
  }
}
