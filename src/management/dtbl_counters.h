// Per-HRU decision-table counters and deferred fertilizer, and the HRU's daily table runs.
#pragma once

// Links the automatic tables that every management schedule names to the "lum.dtl" tables of
// those names, once after "lum.dtl" is read, so that the daily pass finds them by number.
void sched_dtbl_link();
// Creates each HRU's action counters for the tables it runs (its schedule's automatic tables,
// then its irrigation-demand and manure-demand tables) and one list of its deferred
// fertilizer records; sets every HRU's place in its schedule.
void hru_dtbl_alloc();
// Early in HRU j's day: advances the action day clocks and the community's day counters, runs
// the automatic tables of its schedule, applies the deferred fertilizer due today, and on the
// last day of the year resets the action counts.
void hru_dtbl_day(int j);
// Runs HRU j's irrigation-demand table, when it has one. It runs late in the day, after the
// soil water: irrigation that its actions set is held for the next day, and the day's
// irrigation record keeps what the field received today.
void hru_dtbl_irrigation(int j);
// Adds to HRU j's irrigation record the irrigation that its irrigation-demand table set the
// day before, once the day's allocations and operations have set theirs.
void hru_irrigation_from_day_before(int j);
