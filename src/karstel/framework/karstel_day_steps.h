// The pieces of a simulated day of KARSTEL, which the watershed linkage's daily driver runs in
// turn with its own stresses, logs and the transport step between them.
#pragma once

// Reads and prepares the stress period that starts today.
void karstel_stress_period_start();
// The number of time steps today takes, and the length of its first step (days).
int karstel_day_step_count(float& first_length);
// Runs time step idaystep of ndaysteps: advance, outer iterations to convergence, budgets,
// transport-link terms, observations and outputs; stops the run when the day's last step does
// not converge.
void karstel_time_step(int idaystep, int ndaysteps, float first_length);
// Counts the day in its stress period and flags a new period for tomorrow when this one ends.
void karstel_day_clock_advance();
