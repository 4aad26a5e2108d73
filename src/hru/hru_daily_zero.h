// Start-of-day reset of the HRUs.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// Clears the daily arrays of every HRU (whole-array fills) and recomputes the soil totals.
void hru_daily_zero();
// Clears the day values the HRU's day shares with the other subsystems and the HRU's own step
// rows before the day of day.ihru (the soil water routing clears the layers' daily flows).
void hru_day_reset(const hru_module::HRU_DAY& day);
