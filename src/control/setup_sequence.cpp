/*
 * Runs the input readers of set-up in a fixed order, in two functions that take no arguments and
 * return nothing. Results pass between steps through shared module state, such as the clock in
 * sim_time and the constituent catalogue, so the order of the calls is what has to be kept. The
 * only value computed here is the length of a time step.
 */
#include "control/setup_sequence.h"

#include "climate/atmodep.h"
#include "climate/co2.h"
#include "climate/weather_sta.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/constituents_read.h"
#include "constituents/cs_read.h"
#include "constituents/hru_ini_read.h"
#include "constituents/pest_read.h"
#include "constituents/salt_read.h"
#include "control/file_cio.h"
#include "control/object_cnt.h"
#include "control/print_prt.h"
#include "control/sim_clock.h"
#include "control/time_module.h"
#include "input/basin_param_defaults.h"
#include "input/basin_read.h"
#include "input/channel_read.h"
#include "input/hru_hydrology_read.h"
#include "input/snow_read.h"
#include "input/soil_read.h"
#include "plant/nutrients_sol_read.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

void basin_setup_read() {
  // The logs open before any reader runs, because readers report into them: time_sim_read can warn
  // about an end day of 366 in a common year.
  plat::open_unit(plat::FILES_OUT_UNIT, "files_out.out", plat::output_options());
  plat::wlist(plat::FILES_OUT_UNIT, "files_out.out - OUTPUT FILES WRITTEN");
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  plat::wlist(plat::DIAGNOSTICS_UNIT, "DIAGNOSTICS.OUT FILE");
  plat::open_unit(plat::AREA_CALC_UNIT, "area_calc.out", plat::output_options());

  codes_bsn_read();
  object_cnt_read();
  // A missing file or an invalid period stops the run here, so the code below sees a step count of
  // 1 to 1440.
  time_sim_read();
  // Minutes per computation step; time_sim_read guarantees at least one step a day.
  auto& t = time_module::sim_time;
  // Daily runs (step 1) get 1440 minutes and 24 steps give 60; the float division keeps fractions.
  t.dtm = 1440.0f / static_cast<float>(t.step);
  file_cio_read();
  codes_bsn_presence_check();
  parameters_bsn_read();
  basin_param_defaults();
  print_prt_read();
  co2_yearly();
}

void db_read_dispatch() {
  temperature_cha_read();
  atmodep_cli_read();
  weather_sta_cli_read();
  read_constituents_cs();
  pest_metab_read();
  soil_plant_ini_read();
  soil_plant_ini_cs_read();
  nutrients_sol_read();
  read_pest_hru_ini();
  path_hru_ini_read();
  hmet_hru_ini_read();

  const auto& cat = constituent_mass_module::constituent_catalog;
  // The salt and cs counts are tested separately, so a run with salts alone skips the second block
  // entirely.
  if (cat.salt_list.num >= 1) {
    salt_hru_ini_read();
    salt_aqu_ini_read();
    salt_irr_read();
    salt_plants_read();
    salt_atmo_cli_read();
    read_salt_road();
    read_salt_uptake();
    read_salt_urban();
    salt_fert_read();
  }
  if (cat.cs_list.num >= 1) {
    read_cs_hru_ini();
    cs_aqu_ini_read();
    read_cs_atmo_cli();
    read_cs_irrigation();
    cs_plants_boron_read();
    cs_uptake_read();
    cs_reactions_read();
    read_cs_urban();
    read_fertilizer_frt_cs();
  }

  topography_hyd_read();
  field_read();
  hydrology_hyd_read();
  read_snow_sno();
  soils_sol_read();
  soils_lte_read();
}
