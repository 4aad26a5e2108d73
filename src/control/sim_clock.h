// The simulation period from "time.sim" and the calendar routines of the clock.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

void time_sim_read();
// Month and day of month of a day of year, from the current year's month table; a day past
// the year's last day leaves both unchanged.
void jday_to_mon_day(int jday, int& mon, int& day);
// The same from the month table of calendar year yr.
void jday_to_mon_day_of_year(int jday, int yr, int& mon, int& day);
// Sets flag to "y" when today lies before (start_year, start_day) or after (end_year,
// end_day); never sets it back.
void time_outside_window(int start_day, int start_year, int end_day, int end_year, plat::Chr<1>& flag);
// Gregorian rule: divisible by 4 and either not by 100 or by 400.
bool is_leap_year(int yr);
// Cumulative month-end days of calendar year yr (ndays_leap or ndays_noleap).
const plat::Array1<int>& month_end_days(int yr);
