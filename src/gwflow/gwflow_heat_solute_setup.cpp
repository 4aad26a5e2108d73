// Heat and solute set-up: initial temperatures and concentrations, the solute list and its
// transport parameters, the aquifer minerals, the reaction groups and materials of the cells.
#include <algorithm>
#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_reactions_module.h"
#include "gwflow/gwflow_input.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_outputs.h"
#include "gwflow/gwflow_stages.h"
#include "input/soil_db.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"

using namespace gwflow_module;
using gwflow_input::GwInput;

namespace gwflow_setup {

namespace {

// Switches that count as on when odd (the heat and mass files of an option).
bool on(int flag) { return flag % 2 != 0; }

// A grid-valued input of a structured grid: a keyword line, then after "single" one value for
// every position, after "array" nrow records of ncol values. The values go to grid_real and
// every position that holds a cell hands its value to take(cell, value).
template <class Take>
void read_keyword_grid(GwInput& f, const std::string& what, Take&& take) {
  // The values are first laid out over the full grid and handed out in one pass at the end, so
  // both keywords share that pass. grid_real keeps the last grid read; the next call overwrites
  // it.
  const auto& c = gw_control;
  std::string keyword;
  f.read("the keyword of " + what, keyword);
  if (keyword == "single") {
    float v = 0.0f;
    f.read(what, v);
    grid_real.fill(v);
  } else if (keyword == "array") {
    // The buffer counts from 0 and the grid from 1: column 1 comes from row_values[0] and column
    // ncol from row_values[ncol - 1].
    std::vector<float> row_values(static_cast<std::size_t>(c.ncol));
    for (int row = 1; row <= c.nrow; ++row) {
      f.read_n(what + ", row " + std::to_string(row), row_values.data(), c.ncol);
      for (int col = 1; col <= c.ncol; ++col) grid_real(row, col) = row_values[static_cast<std::size_t>(col - 1)];
    }
  } else {
    // The keyword must match exactly, and a wrong one stops the run before take has been called
    // for a cell.
    f.fail("the keyword of " + what + " is \"" + keyword + "\", neither \"single\" nor \"array\"");
  }
  // Positions whose grid_cell is not above 0 hold no cell: their values must stand in the file to
  // keep the layout, but go no further than grid_real.
  for (int row = 1; row <= c.nrow; ++row) {
    for (int col = 1; col <= c.ncol; ++col) {
      if (grid_cell(row, col) > 0) take(grid_cell(row, col), grid_real(row, col));
    }
  }
}

// An integer for every cell: nrow records of ncol values on a structured grid (through
// grid_int), one record of ncell values otherwise (through cs_group).
template <class Take>
void read_cell_integers(GwInput& f, const std::string& what, Take&& take) {
  const auto& c = gw_control;
  if (structured()) {
    std::vector<int> row_values(static_cast<std::size_t>(c.ncol));
    for (int row = 1; row <= c.nrow; ++row) {
      // Each row is handed out before the next is read, so a take that stops the run through
      // f.place() reports the place of the current row.
      f.read_n(what + ", row " + std::to_string(row), row_values.data(), c.ncol);
      for (int col = 1; col <= c.ncol; ++col) {
        grid_int(row, col) = row_values[static_cast<std::size_t>(col - 1)];
        if (grid_cell(row, col) > 0) take(grid_cell(row, col), grid_int(row, col));
      }
    }
  } else {
    // cs_group must already be allocated for ncell values when this branch runs. It is overwritten
    // by each call, so take has to store whatever is needed later. The whole record is read before
    // the first take, so f.place() then stands at the end of the record.
    f.read_n(what, cs_group.data(), c.ncell);
    for (int i = 1; i <= c.ncell; ++i) take(i, cs_group(i));
  }
}

// A solute name becomes part of file names: it must name a file inside the project folder.
void check_file_name(std::string_view name) {
  bool bad = name.empty() || name.find("..") != std::string_view::npos;
  // The cast keeps bytes above 127 from counting as control characters where char is signed, since
  // they would be negative and so below 32.
  for (char ch : name) {
    if (ch == '/' || ch == '\\' || ch == ':' || static_cast<unsigned char>(ch) < 32) bad = true;
  }
  if (bad) {
    plat::stop("constituents.cs: solute name \"" + std::string(name) +
               "\" cannot be part of a file name in the project folder (no \"/\", \"\\\", \":\", \"..\" or control "
               "characters)");
  }
}

// Builds the solute order that the rest of the set-up indexes by: no3 is 1, p is 2, then the
// salts, then the other constituents. With 8 salts and 3 others, n_solutes is 13, the salts take 3
// to 10 and the others 11 to 13. The parameter lines and concentrations of "gwflow.solutes" must
// follow this same order.
void set_solute_list() {
  auto& c = gw_control;
  const auto& cat = constituent_mass_module::constituent_catalog;
  std::vector<plat::Chr<16>> names = {plat::Chr<16>("no3"), plat::Chr<16>("p")};
  // Both flags are cleared first, so each ends up 1 only if "constituents.cs" exists and the
  // matching list has an entry. They later decide whether minerals and reactions are read.
  c.salt_flag = 0;
  c.cs_flag = 0;
  if (gwflow_input::input_exists("constituents.cs")) {
    if (cat.salt_list.num >= 1) {
      c.salt_flag = 1;
      for (int j = 1; j <= cat.salt_list.num; ++j) names.push_back(cat.salt_list.names(j));
    }
    if (cat.cs_list.num >= 1) {
      c.cs_flag = 1;
      for (int j = 1; j <= cat.cs_list.num; ++j) names.push_back(cat.cs_list.names(j));
    }
  }
  c.n_solutes = static_cast<int>(names.size());
  solute_name.allocate(1, c.n_solutes);
  for (int s = 1; s <= c.n_solutes; ++s) {
    solute_name(s) = names[static_cast<std::size_t>(s - 1)];
    check_file_name(solute_name(s).trim());
  }
}

void read_concentrations(GwInput& f) {
  const auto& c = gw_control;
  f.word("the heading of the initial concentrations");
  if (structured()) {
    // On a structured grid the file runs solute by solute, each with its own heading and keyword
    // grid. Otherwise it runs cell by cell, one record holding the concentrations of all solutes
    // in solute order.
    for (int s = 1; s <= c.n_solutes; ++s) {
      const std::string what = "the initial concentrations of " + solute_name(s).str();
      f.word("the heading of " + what);
      read_keyword_grid(f, what, [s](int cell, float v) { gw_solute(s, cell).conc = v; });
    }
    return;
  }
  std::vector<float> values(static_cast<std::size_t>(c.n_solutes));
  for (int i = 1; i <= c.ncell; ++i) {
    f.read_n("the initial concentrations of cell " + std::to_string(i), values.data(), c.n_solutes);
    for (int s = 1; s <= c.n_solutes; ++s) gw_solute(s, i).conc = values[static_cast<std::size_t>(s - 1)];
  }
}

void read_minerals() {
  auto& c = gw_control;
  // The minerals are optional even with salts on: without the file the flag is false, and neither
  // n_minerals nor gw_minerals is touched.
  c.minerals_flag = gwflow_input::input_exists("gwflow.solutes.minerals");
  if (!c.minerals_flag) return;
  // This file needs a unit of its own because solute_setup still has "gwflow.solutes" open, and
  // goes on reading from it after this function returns.
  GwInput f("gwflow.solutes.minerals", plat::GWFLOW_MINERALS_UNIT);
  f.word("the heading");
  c.n_minerals = f.count("the number of minerals");
  // The salt chemistry works on the first five: CaCO3, MgCO3, CaSO4, MgSO4 and NaCl.
  if (c.n_minerals < 5) {
    f.fail("the number of minerals " + std::to_string(c.n_minerals) +
           " must be 5 or more (CaCO3, MgCO3, CaSO4, MgSO4, NaCl)");
  }
  gw_minerals.allocate(1, c.n_minerals, 1, c.ncell, 0.0f);
  f.word("the heading of the mineral contents");
  // Same two layouts as the concentrations: a keyword grid for each mineral, or one record of all
  // minerals for each cell.
  if (structured()) {
    for (int m = 1; m <= c.n_minerals; ++m) {
      const std::string what = "the content of mineral " + std::to_string(m);
      f.word("the heading of " + what);
      read_keyword_grid(f, what, [m](int cell, float v) { gw_minerals(m, cell) = v; });
    }
    return;
  }
  std::vector<float> values(static_cast<std::size_t>(c.n_minerals));
  for (int i = 1; i <= c.ncell; ++i) {
    f.read_n("the mineral contents of cell " + std::to_string(i), values.data(), c.n_minerals);
    for (int m = 1; m <= c.n_minerals; ++m) gw_minerals(m, i) = values[static_cast<std::size_t>(m - 1)];
  }
}

// Reaction groups and reactive materials of the cells, for the other constituents.
void read_reactions(GwInput& f) {
  // Takes over the reader of "gwflow.solutes" where the concentrations ended, so it must run after
  // read_concentrations.
  const auto& c = gw_control;
  using namespace cs_reactions_module;
  if (!cs_reaction_table.allocated()) {
    f.fail("the cells' reaction groups need the reaction sets of \"cs_reactions\", which is missing");
  }
  // The seven rows of the reaction table that a cell uses, in the order of its rxn entries: rxn(1)
  // takes row 1, rxn(2) row 3 and rxn(7) row 10. Rows 2, 7 and 9 are passed over. A larger row
  // number here also needs a larger limit in the extent test below.
  constexpr int kRows[7] = {1, 3, 4, 5, 6, 8, 10};
  if (cs_reaction_table.extent(1) < 10) {
    f.fail("the cells' reaction groups take parameter rows up to 10, but \"cs_reactions\" holds " +
           std::to_string(cs_reaction_table.extent(1)));
  }
  const int nset = cs_reaction_table.extent(2);
  const int nmat = cs_material_count;
  gw_cs.allocate(1, c.ncell);
  // The structured branch of read_cell_integers works through grid_int instead, so cs_group is
  // needed for the other grids only.
  if (!structured()) cs_group.allocate(1, c.ncell, 0);
  f.skip("the heading of the reaction groups");
  read_cell_integers(f, "the reaction groups", [&](int cell, int group) {
    // The group number becomes the column index of the reaction table, hence the range 1 to nset.
    // On a structured grid, positions without a cell never get here, so a 0 may stand there.
    const int set = checked_number(f.place(), group, 1, nset, "reaction group");
    // The parameters are copied into the cell rather than looked up later, because the group
    // number itself is lost when the material records reuse the same work array.
    for (int i = 1; i <= 7; ++i) gw_cs(cell).rxn(i) = cs_reaction_table(kRows[i - 1], set);
  });
  mat_on.allocate(1, nmat, 1, c.ncell, 0);
  mat_par1.allocate(1, nmat, 1, c.ncell, 0.0f);
  mat_par2.allocate(1, nmat, 1, c.ncell, 0.0f);
  mat_par3.allocate(1, nmat, 1, c.ncell, 0.0f);
  // Every cell carries the full number of materials, present or not; mat_on tells which of them
  // the cell has.
  for (int i = 1; i <= c.ncell; ++i) gw_cs(i).nmat = nmat;
  for (int k = 1; k <= nmat; ++k) {
    const std::string what = "the presence of material " + std::to_string(k);
    f.word("the heading of " + what);
    read_cell_integers(f, what, [k](int cell, int present) {
      // Any number of 1 or more means present. For 0 or less the switch and all three parameters
      // are set to 0, so an absent material leaves no values behind.
      const bool here = present >= 1;
      mat_on(k, cell) = here ? 1 : 0;
      mat_par1(k, cell) = here ? cs_material_table(k, 1) : 0.0f;
      mat_par2(k, cell) = here ? cs_material_table(k, 2) : 0.0f;
      mat_par3(k, cell) = here ? cs_material_table(k, 3) : 0.0f;
    });
  }
}

// Soil layers of the groundwater-to-soil masses: 20, or the most layers of a soil of the soil
// database when a soil has more.
int soil_layers_most() {
  // The floor of 20 also covers an empty soil database. Soils of 5 and 23 layers give 23.
  int most = 20;
  for (const auto& soil : db_module::soildb) most = std::max(most, soil.nly);
  return most;
}

// Opens the mass files of the active terms and allocates the HRU mass arrays. The arrays have one
// entry per solute, so n_solutes must be final before this is called.
void open_solute_files() {
  const auto& c = gw_control;
  const int nhru = hru_count();
  open_mass_file(Term::rech);
  hru_rech_mass.allocate(1, nhru, 1, c.n_solutes, 0.0f);
  hru_perc_mass.allocate(1, nhru, 1, c.n_solutes, 0.0f);
  open_mass_file(Term::gwsw);
  if (c.soil_flag == 1) open_mass_file(Term::soil);
  // Allocated whatever soil_flag is; the flag governs only the opening of the file.
  hru_gw_soil_mass.allocate(1, nhru, 1, soil_layers_most(), 1, c.n_solutes, 0.0f);
  if (c.satx_flag == 1) open_mass_file(Term::satx);
  open_mass_file(Term::ppag);
  // From here the flags are tested for being odd, not for being 1: 1 and 3 open the mass file, 0
  // and 2 do not.
  if (on(c.pumpex_flag)) open_mass_file(Term::ppex);
  if (on(c.tile_flag)) open_mass_file(Term::tile);
  if (on(c.resv_flag)) open_mass_file(Term::resv);
  if (on(c.wetl_flag)) open_mass_file(Term::wetl);
  if (on(c.fpln_flag)) open_mass_file(Term::fpln);
  if (on(c.canl_flag)) open_mass_file(Term::canl);
  open_reaction_files();
  open_obs_conc_file();
}

}  // namespace

void heat_setup() {
  auto& c = gw_control;
  // The presence of the file alone turns heat on. Without it no heat array is allocated and no
  // heat file is opened here.
  if (gwflow_input::input_exists("gwflow.heat")) {
    c.heat_flag = 1;
    {
      GwInput f("gwflow.heat", plat::GWFLOW_INPUT_UNIT);
      f.word("the title");
      f.word("the header");
      f.read("the heat conduction coefficient", c.heat_cond);
      // Must precede the temperatures, which are stored straight into gw_heat as they are read.
      gw_heat.allocate(1, c.ncell);
      f.word("the heading of the initial temperatures");
      if (structured()) {
        read_keyword_grid(f, "the initial temperatures", [](int cell, float v) { gw_heat(cell).temp = v; });
      } else {
        // Each read starts on a new line, so the temperatures stand one to a line in cell order.
        for (int i = 1; i <= c.ncell; ++i) {
          f.read("the initial temperature of cell " + std::to_string(i), gw_heat(i).temp);
        }
      }
    }
    heat_terms_day.allocate(1, c.ncell);
    heat_terms_yr.allocate(1, c.ncell);
    obs_temp.allocate(1, c.nobs, 0.0f);
    hru_rech_heat.allocate(1, hru_count(), 0.0f);
    open_obs_temp_file();
    open_heat_file(Term::rech);
    open_heat_file(Term::gwet);
    open_heat_file(Term::gwsw);
    if (c.soil_flag == 1) open_heat_file(Term::soil);
    if (c.satx_flag == 1) open_heat_file(Term::satx);
    open_heat_file(Term::ppag);
    if (on(c.pumpex_flag)) open_heat_file(Term::ppex);
    if (on(c.tile_flag)) open_heat_file(Term::tile);
    if (on(c.resv_flag)) open_heat_file(Term::resv);
    if (on(c.wetl_flag)) open_heat_file(Term::wetl);
    if (on(c.fpln_flag)) open_heat_file(Term::fpln);
    if (on(c.canl_flag)) open_heat_file(Term::canl);
  }
  record("");
}

void solute_setup() {
  auto& c = gw_control;
  // A request for solutes without their input file is withdrawn by resetting the flag, so the run
  // goes on without transport instead of stopping when the file is opened.
  if (c.solute_flag == 1 && !gwflow_input::input_exists("gwflow.solutes")) {
    c.solute_flag = 0;
    record("          gwflow.solutes not found; solute transport not simulated");
  }
  if (c.solute_flag != 1) {
    record("");
    return;
  }
  // Comes before all reading and allocation below, since n_solutes sizes the arrays and sets how
  // many parameter lines are expected.
  set_solute_list();
  record("     groundwater solute transport preparation...");
  record("          groundwater solute being simulated (gwflow.solutes found)");
  {
    GwInput f("gwflow.solutes", plat::GWFLOW_INPUT_UNIT);
    f.word("the title");
    f.word("the header");
    f.read("the number of transport sub-steps", c.n_tsub);
    // The day's solute sources and sinks reach the cells' masses only through the sub-steps.
    if (c.n_tsub < 1) f.fail("the number of transport sub-steps " + std::to_string(c.n_tsub) + " must be 1 or more");
    f.read("the dispersion coefficient", c.disp_coef);
    sol_canal_conc.allocate(1, c.n_solutes, 0.0f);
    sol_retard.allocate(1, c.n_solutes, 0.0f);
    sol_rate.allocate(1, c.n_solutes, 0.0f);
    f.word("the heading of the solute parameters");
    for (int s = 1; s <= c.n_solutes; ++s) {
      std::string name;
      // All four values must stand on one line. The name is read but not compared, so the lines
      // are matched to solutes by position.
      f.read_line("the parameters of " + solute_name(s).str() + " (name, retardation, rate, canal concentration)", name,
             sol_retard(s), sol_rate(s), sol_canal_conc(s));
      // The transport divides the solute's mass changes by its retardation factor.
      if (!(sol_retard(s) > 0.0f)) {
        // The negated test catches a value that is not a number as well as zero and negatives.
        f.fail("the retardation factor " + std::to_string(sol_retard(s)) + " of " + std::string(solute_name(s).trim()) +
               " must be above 0");
      }
    }
    gw_solute.allocate(1, c.n_solutes, 1, c.ncell);
    // The calls follow the order of the file: concentrations first, then reaction groups and
    // materials from the same reader. The minerals come from another file and do not move its
    // position.
    read_concentrations(f);
    if (c.salt_flag == 1) read_minerals();
    if (c.cs_flag == 1) read_reactions(f);
  }
  // The starting concentrations are kept apart from conc, which has to be filled for every solute
  // and cell by now.
  for (GWFLOW_SOLUTE& s : gw_solute) s.conc_ini = s.conc;
  sol_terms_day.allocate(1, c.n_solutes, 1, c.ncell);
  sol_terms_yr.allocate(1, c.n_solutes, 1, c.ncell);
  open_solute_files();
  // Here the observation point is the first index and the solute the second, the reverse of
  // gw_solute and the sol_terms arrays.
  obs_conc.allocate(1, c.nobs, 1, c.n_solutes, 0.0f);
  record("");
}

}  // namespace gwflow_setup
