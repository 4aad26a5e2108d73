// The schedule year of the HRUs in the time loop: north of the equator (and on it) it ends with
// the calendar year, south of it on day 181, each HRU stepping once per schedule year.
#include <gtest/gtest.h>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/project_dir.h"
#include "control/time_control.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/mgt_sched_db.h"
#include "management/mgt_module.h"
#include "objects/objects_module.h"
#include "platform/units.h"

namespace {

struct CtlScheduleCase {
  const char* what;
  int day_start, day_end;  // of the one simulated year, 2023
  int south_op, north_op, equator_op;  // current operation of each HRU after the run
};

// Three HRUs at latitudes -30, 30 and 0, each on a schedule of two "skip" operations and a
// third one; every schedule starts at its first operation with half the year's heat units.
void ctl_schedule_hrus() {
  auto& oc = object_counts_module::object_counts;
  oc.hru = 3;
  oc.objs = 3;
  oc.first_hru = 1;
  auto& so = objects_module::spatial_object;
  so.allocate(1, 3);
  const float lat[] = {-30.0f, 30.0f, 0.0f};
  auto& sc = db_module::sched;
  sc.allocate(0, 1);
  sc(1).op_count = 3;
  sc(1).ops.allocate(1, 3);
  sc(1).ops(1).op_code = "skip";
  sc(1).ops(2).op_code = "skip";
  sc(1).ops(3).op_code = "fert";
  hru_module::hru.allocate(0, 3);
  hru_module::phubase.allocate(1, 3);
  mgt_module::cur_op.allocate(1, 3);
  mgt_module::yr_skip.allocate(1, 3);
  for (int j = 1; j <= 3; ++j) {
    so(j).lat = lat[j - 1];
    hru_module::hru(j).obj_no = j;
    hru_module::hru(j).mgt_ops = 1;
    hru_module::phubase(j) = 0.5f;
    mgt_module::cur_op(j) = 1;
    mgt_module::yr_skip(j) = 1;
  }
}

TEST(CtlScheduleYear, SouthernHrusStepOnDay181AndTheOthersAtTheYearEnd) {
  const CtlScheduleCase cases[] = {
      {"whole year", 1, 0, 2, 2, 2},
      {"run ends before day 181", 1, 150, 1, 2, 2},
      {"run starts after day 181", 182, 0, 1, 2, 2},
      {"run ends on day 181", 1, 181, 2, 2, 2},
  };
  for (const auto& c : cases) {
    control_test::ProjectDir dir;
    plat::open_unit(9003, "simulation.out", plat::output_options());
    auto& t = time_module::sim_time;
    t.day_start = c.day_start;
    t.yr_start = t.yr_end = t.yr = 2023;
    t.day_end = c.day_end;
    t.step = 1;
    t.nbyr = 1;
    time_module::saved_time = t;
    ctl_schedule_hrus();

    time_control();
    plat::close_unit(9003);
    EXPECT_EQ(mgt_module::cur_op(1), c.south_op) << c.what;
    EXPECT_EQ(mgt_module::cur_op(2), c.north_op) << c.what;
    EXPECT_EQ(mgt_module::cur_op(3), c.equator_op) << c.what;
    // A schedule step starts the heat units and the paused schedule afresh.
    for (int j = 2; j <= 3; ++j) {
      EXPECT_EQ(hru_module::phubase(j), 0.0f) << c.what << " HRU " << j;
      EXPECT_EQ(mgt_module::yr_skip(j), 0) << c.what << " HRU " << j;
    }
    EXPECT_EQ(hru_module::phubase(1), c.south_op == 2 ? 0.0f : 0.5f) << c.what;
  }
}

}  // namespace
