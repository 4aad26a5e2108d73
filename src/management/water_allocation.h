// Water allocation: the reader of "water_allocation.wro" and the daily step of one object.
#pragma once

#include "objects/hydrograph.h"

// Reads the allocation objects, resolves their names to record numbers and links channels and
// HRUs to them. Object, source, demand and receiver numbers that the run does not have are
// reported in "diagnostics.out" with the file and line and left out.
void water_allocation_wro_read();

// One day of object iwallo: diversion accounts, demands, withdrawals, irrigation and return
// water. An object runs at most once a day; a second call on the same day does nothing.
void wallo_control(int iwallo);

// The time loop's allocation: every object flagged "n" that no channel runs, in object order.
// Starts the day of every object first.
void wallo_time_loop_step();

// The allocation of a channel's step: runs the object the channel records, its "cha" sources
// drawing from `water`, the channel's water of the day.
void wallo_channel_step(int ich, hydrograph_module::HYDROGRAPH& water);
