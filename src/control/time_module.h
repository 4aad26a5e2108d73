// The simulation clock: the period read from "time.sim" and the running date, year counter,
// period-end flags and print counters that every subsystem reads.
#pragma once

#include "platform/farray.h"

namespace time_module {

struct SIM_TIME {
  int jday = 0;         // day of year of the current day (1..365 or 366)
  int mon = 0;          // month of the current day
  int mon_start = 0;    // month of the first simulated day
  int yr = 0;           // current calendar year
  int yr_start = 0;     // first simulated calendar year
  int yr_end = 0;       // last simulated calendar year
  int yr_count = 0;     // sequence number of the current simulated year, 1 for the first
  int day = 0;          // day of month of the current day
  int end_mon = 0;      // 1 on the last day of a month
  int end_yr = 0;       // 1 on the last simulated day of a year
  int end_sim = 0;      // 1 on the last day of the run
  int day_start = 0;    // first day of year simulated in the current year
  int day_end_yr = 0;   // last day of year simulated in the current year
  int day_end = 0;      // end day of the run in its last year; 0 = end of that year
  int nbyr = 3;         // number of simulated years
  int step = 0;         // computation steps per day; 1 = daily
  float dtm = 0.0f;     // minutes per step, 1440 / step
  float days_prt = 0.0f;  // days simulated in the years past the warm-up so far
  float yrs_prt = 0.0f;   // days printed, turned into years printed on the run's last day
  int num_leap = 0;     // leap years entered so far
  int yrs_total = 0;    // yr_end - yr_start + 1, for the progress line
};

// The clock of the run, and its copy taken after set-up: each run of the time loop starts
// from the copy and restores it when it ends.
inline SIM_TIME sim_time;
inline SIM_TIME saved_time;

// Cumulative day number at the end of each month, with a leading 0: element m+1 is the last
// day of year of month m (elements 1..13).
inline const plat::Array1<int> ndays_noleap = [] {
  plat::Array1<int> a(1, 13);
  const int v[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  for (int i = 1; i <= 13; ++i) a(i) = v[i - 1];
  return a;
}();
inline const plat::Array1<int> ndays_leap = [] {
  plat::Array1<int> a(1, 13);
  const int v[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
  for (int i = 1; i <= 13; ++i) a(i) = v[i - 1];
  return a;
}();
// The table of the current year; the time loop replaces it at the start of every year.
inline plat::Array1<int> ndays = ndays_leap;

// Object indices handed to the scheduled decision tables: a "basin" table gets the values
// that the last table run by the time loop left.
inline int dtbl_ob = 0;
inline int dtbl_iob = 0;

inline void reset_time_module() {
  sim_time = {};
  saved_time = {};
  ndays = ndays_leap;
  dtbl_ob = 0;
  dtbl_iob = 0;
}

}  // namespace time_module
