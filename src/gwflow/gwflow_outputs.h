// The gwflow output files: each is opened on its own unit, headed at once and left open for the
// run; the daily solution appends its rows. Every file is opened by the set-up stage that sets up
// the option it reports.
#pragma once

#include <string_view>

#include "platform/farray.h"

namespace gwflow_setup {

// The source and sink terms that have yearly and monthly grid files of their own.
enum class Term { rech, gwet, gwsw, soil, satx, ppag, ppex, tile, resv, wetl, fpln, canl };

// Opens `name` on `unit` (replacing an existing file) and writes the title lines, each as a
// list-directed line; an empty text is an empty line. A file that cannot be created stops the run.
void open_output(int unit, std::string_view name);
void open_titled(int unit, std::string_view name, std::initializer_list<std::string_view> lines);

// The yearly and the monthly water grid files of a term, in that order.
void open_flux_files(Term t);
// The yearly heat grid file and the yearly solute-mass grid file of a term.
void open_heat_file(Term t);
void open_mass_file(Term t);

// Observation files, headed by the observation cells as given.
void open_obs_head_file(const plat::Array1<int>& cells);
void open_obs_temp_file();
void open_obs_conc_file();

// Files of the pumping set-up, the tile groups and the solute reactions.
void open_pumping_files();
void open_pump_obs_file();
void open_tile_groups_file();
void open_reaction_files();
void open_lateral_file();

// Balance files: the watershed-wide water, heat and solute balances whose print switches are on,
// the file of cell group n, and the two HUC12 files.
void open_water_balance_files();
void open_heat_balance_files();
void open_solute_balance_files(int s);
void open_group_file(int n, float area);
void open_huc12_files();

// State files: the grids of the initial heads, temperatures and concentrations, then the titles
// of the monthly and yearly averages.
void open_head_state_files();
void open_temp_state_files();
void open_conc_state_files();
void open_head_average_files();
void open_temp_average_files();
void open_conc_average_files();

// Stream observations and the hydrograph separation of channel flow.
void open_obs_flow_file();
void open_hydsep_file();

// One grid block on an open unit: the values of cells 1..ncell, in the rows and columns of a
// structured grid (0 at positions without a cell; at most 10,000 values a line) with the number
// format `structured` (such as "F12.3"), or cell after cell, out_cols values a line, with
// `unstructured`.
void gwflow_write_grid(int unit, const plat::Array1<float>& values, std::string_view structured,
                       std::string_view unstructured);

}  // namespace gwflow_setup
