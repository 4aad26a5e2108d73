// The order of a channel's exchanges with its gwflow cells on the channel's day: the cells that
// give the channel water come first and the losing cells after, so that a losing cell takes of
// the day's water, gains included, whatever the order of the cells in "gwflow.chancells".
#include <gtest/gtest.h>

#include <cmath>

#include "control/time_module.h"
#include "gwflow/gwflow_daily.h"
#include "gwflow/gwflow_module.h"
#include "gwflow_support.h"
#include "water_bodies/channel_day_shared.h"
#include "water_bodies/vk_channel_module.h"

using namespace gwflow_module;
using gwflow_test::GwProject;

namespace {

// Puts cell `cell` at `head`, with the stored volume that goes with it.
void order_head(int cell, float head) {
  auto& g = gw_cell(cell);
  g.head = head;
  g.stor = (head - g.bottom) * g.area * g.sy;
}

}  // namespace

// Channel 2 of the structured test grid, 4 m wide and 0.5 m deep, lies over two cells of
// streambed zone 1 (K 0.5 m a day, 0.5 m thick), its bed 1.5 m below the cells' channel
// elevation, listed in this order:
// - the cell at position 7 (elevation 100 m, 80 m of channel: 320 m2 of bed at 98.5 m, stage
//   99 m), its head at 98 m below the bed: it takes 320 x 0.5 x 0.5 / 0.5 = 160 m3 of the day;
// - the cell at position 8 (elevation 99 m, 100 m of channel: 400 m2 of bed at 97.5 m, stage
//   98 m), its head at 99 m, 1 m above the stage: it gives 0.5 x 400 x 1 / 0.5 = 400 m3.
// The reach holds nothing and receives nothing else on its day: the gaining cell's 400 m3 come
// first, the losing cell takes its 160 m3 of them, and 240 m3 stay. Taken in the file's order,
// the losing cell would find an empty reach and take nothing.
TEST(GwflowChannelOrder, TheGainingCellsGiveBeforeTheLosingCellsTake) {
  namespace vk = vk_channel_module;
  GwProject p;
  p.edit("gwflow.input", "1  10.0\n2  20.0", "1  0.0\n2  0.0");
  p.run();
  vk::vk_channel_records_ensure(2);
  for (int c = 1; c <= 2; ++c) {
    vk::vk_ch(c).chw = 4.0f;
    vk::vk_ch(c).chd = 0.5f;
  }
  auto& t = time_module::sim_time;
  t.yr = 2021;
  t.jday = 150;
  t.end_mon = t.end_yr = t.end_sim = 0;
  gwflow_simulate();
  ASSERT_EQ(chan_cells.ncon(2), 2);
  const int losing = chan_cells(2, 1).cell, gaining = chan_cells(2, 2).cell;
  order_head(losing, 98.0f);
  order_head(gaining, 99.0f);
  vk::ch_stor(2) = hydrograph_module::HYDROGRAPH{};
  vk::ch_gwx_d(2) = vk::VK_GW_EXCHANGE_RECORD{};
  const float swgw_losing = gw_terms_day(losing)(SWGW), gwsw_gaining = gw_terms_day(gaining)(GWSW);
  vk::CHANNEL_DAY day;
  day.ich = 2;
  channel_groundwater_exchanges(day);
  EXPECT_NEAR(gw_terms_day(losing)(SWGW) - swgw_losing, 160.0f, 1e-3f);
  EXPECT_NEAR(vk::ch_stor(2).flo, 240.0f, 1e-3f);
  EXPECT_NEAR(vk::ch_gwx_d(2).gwsw, 240.0f, 1e-3f);
  // The gaining cell's water, with its sign in the cell's balance.
  EXPECT_NEAR(std::fabs(gw_terms_day(gaining)(GWSW) - gwsw_gaining), 400.0f, 1e-3f);
}
