// Start-of-day reset of the HRUs.
#pragma once

// Clears the daily arrays of every HRU (whole-array fills) and recomputes the soil totals.
void hru_daily_zero();
// Clears the day values, the layers' daily fluxes and the HRU's own step rows before the current
// HRU's day.
void hru_day_reset();
