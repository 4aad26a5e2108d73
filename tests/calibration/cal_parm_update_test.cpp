// The gwflow parameters of the calibration engine.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "calibration/cal_parm_update.h"
#include "control/module_reset.h"
#include "gwflow/gwflow_module.h"
#include "input/basin_module.h"

namespace {

namespace gwm = gwflow_module;
using GwChange = calibration_module::PARAMETER_CHANGE;

// Each test hands cal_parm_update an object number, layer 0 and one change, then reads the gwflow
// arrays back. SetUp rebuilds that shared state with gwflow switched on, so each test starts from
// the same values. Within a test nothing is reset, so a later change works on what an earlier one
// left.
class CalGwflow : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_modules();
    basin_module::basin_codes.gwflow_on = 1;
    // Two cells, two HRUs, channel 2 with two channel cells, as the gwflow set-up leaves them.
    gwm::gw_cell.allocate(1, 2);
    gwm::gw_cell(2).k = 20.0f;
    gwm::gw_cell(2).sy = 0.2f;
    gwm::gw_cell(2).exdp = 2.0f;
    gwm::hru_delay_fac.allocate(1, 2, 0.9f);
    // The two cells of channel 2 start with different bed values, so a sweep that copied the first
    // cell's result to the second would show.
    gwm::chan_cells.assign(2, {{2, gwm::GWFLOW_CHANNEL_CELL{1, 10.0f, 100.0f, 0.5f, 1.0f}},
                               {2, gwm::GWFLOW_CHANNEL_CELL{2, 10.0f, 100.0f, 0.7f, 2.0f}}});
    gwm::gw_control.stream_bed = 1.5f;
  }
  void TearDown() override { reset_all_modules(); }

  static GwChange change(const char* name, const char* type, float val, float hi = 1000.0f) {
    GwChange c;
    c.name = name;
    c.chg_typ = type;
    c.val = val;
    c.absmin = 0.0f;
    c.absmax = hi;
    return c;
  }
};

}  // namespace

TEST_F(CalGwflow, CellValuesChangeByTheChangeTypeWithinTheLimits) {
  cal_parm_update(2, 0, change("aquifer_K", "pctchg", 10.0f));
  EXPECT_FLOAT_EQ(gwm::gw_cell(2).k, 22.0f);
  // Starts from the 22 just reached: 10 % more is 24.2, which the upper limit cuts to 21.
  cal_parm_update(2, 0, change("aquifer_K", "pctchg", 10.0f, 21.0f));
  EXPECT_FLOAT_EQ(gwm::gw_cell(2).k, 21.0f);
  cal_parm_update(2, 0, change("aquifer_Sy", "absval", 0.3f));
  EXPECT_FLOAT_EQ(gwm::gw_cell(2).sy, 0.3f);
  cal_parm_update(2, 0, change("aquifer_exdp", "abschg", 0.5f));
  EXPECT_FLOAT_EQ(gwm::gw_cell(2).exdp, 2.5f);
  // The delay factor of the HRU itself, not its delay in days.
  cal_parm_update(1, 0, change("aquifer_delay", "absval", 0.5f));
  EXPECT_FLOAT_EQ(gwm::hru_delay_fac(1), 0.5f);
  EXPECT_FLOAT_EQ(gwm::hru_delay_fac(2), 0.9f);
  // A relative change multiplies by one plus its value: 1.5 x (1 + 1) = 3. The value is held once
  // for the whole model, so the object number passed is 0.
  cal_parm_update(0, 0, change("stream_bed", "relchg", 1.0f));
  EXPECT_FLOAT_EQ(gwm::gw_control.stream_bed, 3.0f);
}

TEST_F(CalGwflow, StreambedChangesSweepEveryCellOfTheChannel) {
  // Each cell doubles from its own value, 0.5 to 1.0 and 0.7 to 1.4.
  cal_parm_update(2, 0, change("stream_K", "pctchg", 100.0f));
  EXPECT_FLOAT_EQ(gwm::chan_cells(2, 1).bed_k, 1.0f);
  EXPECT_FLOAT_EQ(gwm::chan_cells(2, 2).bed_k, 1.4f);
  cal_parm_update(2, 0, change("stream_thk", "absval", 0.25f));
  EXPECT_FLOAT_EQ(gwm::chan_cells(2, 1).bed_thk, 0.25f);
  EXPECT_FLOAT_EQ(gwm::chan_cells(2, 2).bed_thk, 0.25f);
}

TEST_F(CalGwflow, NothingChangesWithGwflowOffOrForAnObjectThatIsNotThere) {
  basin_module::basin_codes.gwflow_on = 0;
  cal_parm_update(2, 0, change("aquifer_K", "absval", 50.0f));
  EXPECT_FLOAT_EQ(gwm::gw_cell(2).k, 20.0f);
  basin_module::basin_codes.gwflow_on = 1;
  // Cell 3 is one past the last, and HRU 0 is not short for all HRUs.
  cal_parm_update(3, 0, change("aquifer_K", "absval", 50.0f));
  cal_parm_update(9, 0, change("stream_K", "absval", 50.0f));
  cal_parm_update(0, 0, change("aquifer_delay", "absval", 0.1f));
  cal_parm_update(2, 0, change("no_such_name", "absval", 50.0f));
  EXPECT_FLOAT_EQ(gwm::gw_cell(2).k, 20.0f);
  EXPECT_FLOAT_EQ(gwm::chan_cells(2, 1).bed_k, 0.5f);
  EXPECT_FLOAT_EQ(gwm::hru_delay_fac(1), 0.9f);
}
