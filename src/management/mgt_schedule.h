// Scheduled management operations of an HRU and the harvest steps they share with the
// decision tables.
#pragma once

#include <string_view>

#include "platform/farray.h"

// Day of the year from month and day with a table of the days before each month (1..12) of a
// 366-day year; 0 when month is 0.
int jday_from_month_day(const plat::Array1<int>& days_before, int day, int month);
// Runs every operation of HRU j's schedule that is due today, each at most once.
void mgt_schedule_step(int j);
// Carries out the operation in hand for HRU j, logs it and moves to the next one.
void mgt_sched(int j, int isched);
// Starting position of HRU j in its schedule, from the first simulated day of the year and the
// community's rotation year.
void mgt_sched_start(int j);
// Year end of HRU j's schedule: heat units and the year skip start again, past a "skip".
void mgt_sched_year_end(int j);
// Creates the per-HRU schedule, grazing and ponded-irrigation state for every HRU.
void mgt_state_allocate();
// One day of the running grazing period of HRU j.
void mgt_graze_day(int j);

// Harvest of plant ipl of HRU j by the type of harvest record iharv; the yield in hand is 0
// when nothing was harvested.
void mgt_harvest_by_type(int j, int ipl, int iharv, float residue_frac);
// Adds the yield in hand to plant ipl's yields, harvest counts and the basin crop yields.
void mgt_yield_book(int j, int ipl);
// Name (40 characters) of plant ipl of HRU j's community record, and of its plant record.
std::string_view mgt_community_plant_name(int j, int ipl);
std::string_view mgt_plant_db_name(int j, int ipl);
