/*
 * Drives one coupled groundwater day. Period input comes first, then the linkage's stresses, then
 * the time steps; heads are sampled once, after the last step and before the clock advances. With
 * kv4n active, transport runs inside the step loop, so it follows each groundwater step before the
 * next begins.
 */
#include "linkage/qlnk_karstel_day.h"

#include <cstddef>
#include <vector>

#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_day_steps.h"
#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_steps.h"
#include "linkage/qlnk_cell_leach.h"
#include "linkage/qlnk_daily.h"
#include "linkage/qlnk_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace {

void karstel_day_log_line(const char* text) {
  if (plat::unit_is_open(qlnk_module::QLNK_LOG_UNIT)) plat::wlist(qlnk_module::QLNK_LOG_UNIT, text);
}

// The day's heads of the observation cells of "karstel.obs", one line a day; a dry cell
// prints -999.
void observation_heads() {
  namespace gb = karstel_grid_block;
  auto& q = qlnk_module::qlnk_control;
  // With no observation cells the day writes nothing, not even a blank line.
  if (q.obs_switch != 1 || q.obs_cell_count <= 0) return;
  std::vector<float> heads(static_cast<std::size_t>(q.obs_cell_count));
  for (int i = 1; i <= q.obs_cell_count; ++i) {
    float h = static_cast<float>(gb::HNEW(q.obs_cell_col(i), q.obs_cell_row(i), q.obs_cell_lay(i)));
    if (h == gb::HDRYVAL) h = -999.0f;
    // Cells count from 1 and the vector from 0: cell 1 fills heads[0].
    heads[static_cast<std::size_t>(i - 1)] = h;
  }
  // One record holds 1000 values; cell 1001 would start a second line for the same day.
  plat::FmtWriter w(qlnk_module::QLNK_OBS_OUT_UNIT, "(1000F12.4)");
  w.items(heads.data(), q.obs_cell_count);
}

}  // namespace

void qlnk_karstel_step() {
  const bool kv4n = kv4n_module::kv4n_control.active == 1;
  karstel_day_log_line("     running karstel");
  if (karstel_day_clock::INEWPERIOD == 1) {
    karstel_stress_period_start();
    // The watershed's stresses of the day stand over what the period's input gave.
    qlnk_period_start_reapply();
  }
  if (kv4n) {
    // Zeroed every day kv4n is active, not only when a stress period starts.
    kv4n_module::kv4n_control.KSTP = 0;
    UPRTSTRESS();
  }
  float first_length = 0.0f;
  const int ndaysteps = karstel_day_step_count(first_length);
  for (int idaystep = 1; idaystep <= ndaysteps; ++idaystep) {
    karstel_time_step(idaystep, ndaysteps, first_length);
    if (kv4n) {
      karstel_day_log_line("     running kv4n");
      qlnk_cell_leach_write();
      KV4N_FLOW_LINK();
      KV4N_TRANSPORT_STEP();
    }
  }
  observation_heads();
  karstel_day_clock_advance();
}
