// The calls the time loop makes into the soft calibration that runs it again: calibration
// registers them at set-up (calibration_register_time_loop_hooks), so that the time loop
// reaches calibration only through them. A hook left empty is not called.
#pragma once

namespace time_loop_hooks_module {

using time_loop_hook = void (*)();

// At each year's end, after the year's last day: the soft-data region water balances and the
// crop yields of the year.
inline time_loop_hook year_end_sums = nullptr;
// At the end of the run: the run sums become average-annual values.
inline time_loop_hook run_end_sums = nullptr;

}  // namespace time_loop_hooks_module

inline void reset_time_loop_hooks_module() {
  using namespace time_loop_hooks_module;
  year_end_sums = nullptr;
  run_end_sums = nullptr;
}
