// Writers of the landscape output tables.
#pragma once

namespace landscape_lines {
struct PeriodClock;
}

void wb_init_sw_snow();
void write_hru_lte_outputs(int j);
void write_hru_outputs(int j);
void write_hru_carbon_outputs(int j);
// The same with today's period clock, formed once for the day's pass over the HRUs: for the HRU
// tables hru_outputs_clock(), whose day lines are due only when an HRU table prints them today;
// for the carbon tables period_clock(). The carbon writer with a clock is called only on runs
// whose carbon sums are kept (run_needs_module::table_sums_kept of the carbon row).
landscape_lines::PeriodClock hru_outputs_clock();
void write_hru_outputs(int j, const landscape_lines::PeriodClock& c);
void write_hru_carbon_outputs(int j, const landscape_lines::PeriodClock& c);
// The HRU writer on a run whose HRU sums nothing reads: the day's soil-water and snow state
// (when `day_read`, for the basin and landscape-unit sums) and the crop-yield lines; no period
// sum and no table line.
void write_hru_day_outputs(int j, const landscape_lines::PeriodClock& c, bool day_read);
void write_carbon_status_outputs();
void write_lsunit_outputs();
void write_basin_outputs();
