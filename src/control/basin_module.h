// Print control of "print.prt": warm-up years, the daily print window, the output options
// and, for every output family, the daily/monthly/yearly/average-annual switches.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace basin_module {

// A print switch is on only when it holds the lower-case letter "y".
inline bool print_on(const plat::Chr<1>& s) { return s.c[0] == 'y'; }

struct PRINT_PERIOD_SWITCHES {
  plat::Chr<1> d = "n";  // daily lines
  plat::Chr<1> m = "n";  // monthly lines
  plat::Chr<1> y = "n";  // yearly lines
  plat::Chr<1> a = "n";  // average-annual lines
};

// Whether a print row prints any period: daily, monthly, yearly or average-annual lines.
inline bool prints_any_period(const PRINT_PERIOD_SWITCHES& row) {
  return print_on(row.d) || print_on(row.m) || print_on(row.y) || print_on(row.a);
}

inline constexpr int PRINT_ROW_COUNT = 52;

struct BASIN_PRINT_CODES {
  plat::Chr<1> window_on = "n";    // "y" while the daily print window is open
  plat::Chr<1> window_done = "n";  // "y" once the window has closed for good
  int warmup_years = 0;            // leading years that print nothing
  plat::Chr<1> warmup_done = "n";  // "y" from the first day after the warm-up years
  int start_day = 0;               // first day of year of the window
  int end_day = 0;                 // last day of year of the window
  int start_year = 0;              // year in which the window may first open
  int end_year = 0;                // year in which the window closes
  int interval = 1;                // a daily line every `interval` days of the open window
  int interval_counter = 1;        // daily lines are due when it equals `interval`
  int aa_year_count = 0;
  plat::Array1<int> aa_years;      // years closing average-annual intervals (kept, unused)
  // Output options.
  plat::Chr<1> csv;            // "y": every table gets a ".csv" twin
  plat::Chr<1> carbon_status;  // period code of the carbon status lines
  plat::Chr<1> spare_option;   // read, consulted by nothing
  plat::Chr<1> crop_yield;     // "y" yearly, "a" average annual, "b" both
  plat::Chr<1> mgt_out;        // "y": management log and yield file
  plat::Chr<1> hydcon;         // "y": "hydcon.out"
  plat::Chr<1> fdc;            // "y": "flow_duration_curve.out"
  // Switches of the 52 output families, in file order.
  PRINT_PERIOD_SWITCHES basin_wb;
  PRINT_PERIOD_SWITCHES basin_nb;
  PRINT_PERIOD_SWITCHES basin_ls;
  PRINT_PERIOD_SWITCHES basin_pw;
  PRINT_PERIOD_SWITCHES basin_aqu;
  PRINT_PERIOD_SWITCHES basin_res;
  PRINT_PERIOD_SWITCHES basin_cha;
  PRINT_PERIOD_SWITCHES basin_vk_cha;
  PRINT_PERIOD_SWITCHES basin_psc;
  PRINT_PERIOD_SWITCHES spare_row10;
  PRINT_PERIOD_SWITCHES spare_row11;
  PRINT_PERIOD_SWITCHES spare_row12;
  PRINT_PERIOD_SWITCHES spare_row13;
  PRINT_PERIOD_SWITCHES spare_row14;
  PRINT_PERIOD_SWITCHES spare_row15;
  PRINT_PERIOD_SWITCHES spare_row16;
  PRINT_PERIOD_SWITCHES spare_row17;
  PRINT_PERIOD_SWITCHES water_allo;
  PRINT_PERIOD_SWITCHES lsunit_wb;
  PRINT_PERIOD_SWITCHES lsunit_nb;
  PRINT_PERIOD_SWITCHES lsunit_ls;
  PRINT_PERIOD_SWITCHES lsunit_pw;
  PRINT_PERIOD_SWITCHES hru_wb;
  PRINT_PERIOD_SWITCHES hru_nb;
  PRINT_PERIOD_SWITCHES hru_ls;
  PRINT_PERIOD_SWITCHES hru_pw;
  PRINT_PERIOD_SWITCHES hru_lte_wb;
  PRINT_PERIOD_SWITCHES spare_row28;
  PRINT_PERIOD_SWITCHES hru_lte_ls;
  PRINT_PERIOD_SWITCHES hru_lte_pw;
  PRINT_PERIOD_SWITCHES channel;
  PRINT_PERIOD_SWITCHES channel_vk;
  PRINT_PERIOD_SWITCHES aquifer;
  PRINT_PERIOD_SWITCHES reservoir;
  PRINT_PERIOD_SWITCHES recall;
  PRINT_PERIOD_SWITCHES hyd;
  PRINT_PERIOD_SWITCHES ru;
  PRINT_PERIOD_SWITCHES pest;
  PRINT_PERIOD_SWITCHES basin_salt;
  PRINT_PERIOD_SWITCHES hru_salt;
  PRINT_PERIOD_SWITCHES rout_unit_salt;
  PRINT_PERIOD_SWITCHES aquifer_salt;
  PRINT_PERIOD_SWITCHES channel_salt;
  PRINT_PERIOD_SWITCHES reservoir_salt;
  PRINT_PERIOD_SWITCHES wetland_salt;
  PRINT_PERIOD_SWITCHES basin_cs;
  PRINT_PERIOD_SWITCHES hru_cs;
  PRINT_PERIOD_SWITCHES rout_unit_cs;
  PRINT_PERIOD_SWITCHES aquifer_cs;
  PRINT_PERIOD_SWITCHES channel_cs;
  PRINT_PERIOD_SWITCHES reservoir_cs;
  PRINT_PERIOD_SWITCHES spare_row52;
};

// Row n (1..52) of the switches, in the order of the rows in "print.prt".
PRINT_PERIOD_SWITCHES& print_row(BASIN_PRINT_CODES& pc, int n);

inline BASIN_PRINT_CODES basin_print_codes;

// Named after its variable: reset_basin_module() is that of input/basin_module.h, which shares
// the namespace.
inline void reset_basin_print_codes() {
  basin_print_codes = {};
}

}  // namespace basin_module
