// After every day the command loop counts the gwflow day and writes the hydrograph separation of
// the channels flagged for it.
#include <gtest/gtest.h>

#include <string>

#include "control/time_module.h"
#include "gwflow/gwflow_module.h"
#include "input/basin_module.h"
#include "objects/command_loop_output.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "project_support.h"
#include "water_bodies/vk_channel_module.h"

TEST(GwflowDayEnd, FlaggedChannelsGetTheirSeparationRowAndTheDayIsCounted) {
  objects_test::Project p;
  p.counts({.chandeg = 12});
  auto& t = time_module::sim_time;
  t.yr = 2010;
  t.jday = 5;
  t.yr_count = 0;  // no other writer runs
  basin_module::basin_codes.gwflow_on = 1;
  vk_channel_module::vk_channel_records_ensure(12);
  gwflow_module::chan_hydsep_flag.allocate(1, 12, 0);
  gwflow_module::chan_hydsep_flag(12) = 1;
  for (int k = 1; k <= 7; ++k) vk_channel_module::ch_hydsep(12, k) = 0.5f * static_cast<float>(k);
  plat::open_unit(plat::GWFLOW_STATE_HYDSEP_UNIT, "gwflow_state_hydsep", plat::output_options());
  gwflow_module::gw_control.pump_day = 1;
  command_loop_end_of_day();
  EXPECT_EQ(gwflow_module::gw_control.pump_day, 2);
  std::string row = "  2010" + std::string(11, ' ') + "  5" + std::string(8, ' ') + "   12" + std::string(5, ' ');
  for (const char* v : {"0.5000", "1.0000", "1.5000", "2.0000", "2.5000", "3.0000", "3.5000"}) {
    row += std::string(16 - std::string(v).size(), ' ') + v;
  }
  EXPECT_EQ(p.get("gwflow_state_hydsep"), row + "\n");

  // With gwflow off no row is written; the day is still counted.
  basin_module::basin_codes.gwflow_on = 0;
  command_loop_end_of_day();
  EXPECT_EQ(gwflow_module::gw_control.pump_day, 3);
  EXPECT_EQ(p.get("gwflow_state_hydsep"), row + "\n");
}
