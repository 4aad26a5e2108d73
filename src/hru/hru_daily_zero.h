// Start-of-day reset of the HRUs.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// Clears the daily arrays of every HRU (whole-array fills) and recomputes the soil totals.
void hru_daily_zero();
// Clears the day values the HRU's day shares with the other subsystems, the layers' daily fluxes
// and the HRU's own step rows before the day of day.ihru.
void hru_day_reset(const hru_module::HRU_DAY& day);
