// The gwflow day's reports beside the watershed balance: state grids at the listed output times,
// observation cells and their fit against observed heads and channel flows, and the water
// balances of cell groups and HUC12 units.
#pragma once

// Percentage balance error: the share of the end value that the start value and the terms leave
// unexplained. With an end value of 0 the start value is the scale; with both 0 the error is 0.
double gwflow_balance_error(double before, double terms, double after);

// Head, temperature and concentration grids on the next listed output time, when it is today.
void gwflow_state_grids_times();

// Every day: the observation cells' head, temperature and concentration lines.
void gwflow_obs_day();
// Every day after all objects have run: the observed channels' outflows of the day join their
// month (after the warm-up years); a month's mean flow is stored at its end, and on the last day
// the flow statistics are written.
void gwflow_obs_flow_day();
// On a year end: the observation cells' yearly mean heads and saturated thickness.
void gwflow_obs_head_year();
// On the last day: observed against simulated yearly heads (in the gwflow day) and monthly channel
// flows (after the day's channels, by gwflow_obs_flow_day).
void gwflow_fit_stats();
void gwflow_flow_fit_stats();

// Every day, after the end-of-day volumes: the HUC12 sums and the cell-group balance lines.
void gwflow_huc12_day();
void gwflow_group_balance_day();
// On a month end, the month's HUC12 lines; on the last day, the whole-run HUC12 lines.
void gwflow_huc12_month();
void gwflow_huc12_total();
