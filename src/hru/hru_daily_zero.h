// Start-of-day reset of the HRUs and the sizing of their daily arrays.
#pragma once

// Sizes the per-HRU daily arrays and day-to-day stores to nhru HRUs and nstep steps per day,
// all zero.
void hru_day_arrays_allocate(int nhru, int nstep);
// Clears the daily arrays of every HRU (whole-array fills) and recomputes the soil totals.
void hru_daily_zero();
// Clears the day scalars and the HRU's own step rows before the current HRU's day.
void hru_day_reset();
