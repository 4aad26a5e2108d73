// A calibration re-run takes the atmospheric-deposition record of the first simulated day again:
// the nitrogen, salt and other-constituent deposition and the road salt of the re-run follow the
// same monthly or yearly records as the first run.
#include <gtest/gtest.h>

#include "calibration/cal_save.h"
#include "climate/climate_module.h"
#include "constituents/atmo_dep.h"
#include "control/module_reset.h"
#include "control/time_module.h"

namespace {

// Walks the deposition index through `months` month starts after the run's first day.
void cs2_run_months(int months) {
  auto& t = time_module::sim_time;
  t.yr_count = 1;
  t.day_start = 1;
  t.jday = 1;
  t.yr = t.yr_start;
  t.mon = 1;
  t.day = 1;
  atmo_dep_index();  // the run's first day
  for (int m = 1; m <= months; ++m) {
    t.mon = m % 12 + 1;
    if (t.mon == 1) {
      ++t.yr;
      ++t.yr_count;
    }
    t.jday = 2;  // any day after the first of the run
    t.day = 1;
    atmo_dep_index();
  }
}

}  // namespace

TEST(Cs2RerunDeposition, TheRerunStartsFromTheSetUpRecord) {
  struct Case {
    const char* what;
    int yr_init;      // first year of the monthly series
    int record;       // record found at set-up (0: the series has not begun)
    int not_started;  // waiting flag at set-up
  };
  const Case cases[] = {
      {"series under way at the start", 2019, 13, 0},
      {"series beginning in the second year", 2021, 0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    reset_all_modules();
    time_module::sim_time.yr_start = 2020;
    auto& c = climate_module::atmodep_cntrl;
    c.num_sta = 1;
    c.time_code = "mo";
    c.mo_init = 1;
    c.yr_init = k.yr_init;
    c.num = 60;
    c.record_ix = k.record;
    c.not_started = k.not_started;
    cal_init_save();
    cal_run_state_save();

    cs2_run_months(30);
    EXPECT_NE(c.record_ix, k.record);  // the first run moved the record on

    calib_state_restore();
    EXPECT_EQ(c.record_ix, k.record);
    EXPECT_EQ(c.not_started, k.not_started);
    // The re-run's records are those of the first run, month by month.
    cs2_run_months(30);
    EXPECT_EQ(c.record_ix, k.record == 0 ? 19 : k.record + 30);
  }
  reset_all_modules();
}
