// Set-up of the watershed-KARSTEL coupling: KARSTEL's own set-up, the link files, the linkage's
// work grids and output files, and whether KV4N carries nitrate and phosphorus in this run.
#include <algorithm>
#include <string>

#include "control/object_counts_module.h"
#include "input/soil_db.h"
#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_setup.h"
#include "linkage/qlnk_cells_read.h"
#include "linkage/qlnk_link.h"
#include "linkage/qlnk_module.h"
#include "linkage/qlnk_output_files.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
using qlnk_module::QLNK_LOG_UNIT;

void log_line(std::string_view text) {
  if (text.empty()) {
    plat::write_line(QLNK_LOG_UNIT, "");
  } else {
    plat::wlist(QLNK_LOG_UNIT, text);
  }
}

// Depths over the watershed are volumes divided by its area: a run without one cannot be coupled.
void check_watershed_area() {
  const float area = object_counts_module::tot_area;
  if (!(area > 0.0f)) {
    std::string value;
    {
      plat::ListWriter w(value);
      w << area;
    }
    plat::stop("object.cnt: the total watershed area is" + value + " ha; the groundwater linkage needs an area above 0");
  }
}

// The daily work grids of the water exchanges.
void create_water_grids() {
  auto& q = qlnk_module::qlnk_control;
  const int nhru = object_counts_module::object_counts.hru;
  q.hru_gwet_demand.allocate(1, nhru, 0.0f);
  q.rech_grid.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  q.gwsoil_grid.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
}

// Soil layers of the per-HRU groundwater-to-soil masses: the deepest soil of the database, and
// never fewer than 20.
int soil_layers_most() {
  int most = 20;
  for (const auto& soil : db_module::soildb) most = std::max(most, soil.nly);
  return most;
}

// The daily grids and per-HRU masses of nitrate-N (species 1) and phosphorus (species 2).
void create_transport_grids() {
  auto& q = qlnk_module::qlnk_control;
  const int nhru = object_counts_module::object_counts.hru;
  for (auto* grid : {&q.cell_leach_load, &q.gwsoil_load_grid, &q.riv_load_grid, &q.well_load_grid,
                     &q.canal_load_grid, &q.drain_load_grid, &q.resv_load_grid}) {
    grid->allocate(1, gb::NCOL, 1, gb::NROW, 1, 2, 0.0f);
  }
  q.denit_grid.allocate(1, gb::NCOL, 1, gb::NROW, 1, gb::NLAY, 0.0f);
  q.hru_gwsoil_layer_load.allocate(1, nhru, 1, soil_layers_most(), 1, 2, 0.0f);
  q.hru_leach_load.allocate(1, nhru, 1, 2, 0.0f);
  q.hru_leach_lagged.allocate(1, nhru, 1, 2, 0.0f);
}

}  // namespace

void qlnk_initialize() {
  log_line("");
  log_line("hyd_connect --> qlnk_initialize");
  log_line("reading all qlnk connections...");
  check_watershed_area();

  // Each daily call of KARSTEL advances its clock by one day; its stress-period bookkeeping
  // during the set-up already counts in such days.
  karstel_day_clock::NDAYSPERCALL = 1;

  plat::wlist(plat::CONSOLE, "PLOV+/karstel: karstel is being used");
  log_line("     reading karstel input files");
  qlnk_karstel_setup();
  log_line("     completed reading karstel input files");

  qlnk_hrucells_read();
  qlnk_canalcells_read();
  qlnk_drngcells_read();
  qlnk_resvcells_read();

  create_water_grids();

  log_line("     opening groundwater balance output files");
  log_line("     opening groundwater flux output files");
  qlnk_gw_outputs_open();

  log_line("");
  log_line("check if kv4n is active for nutrient transport");
  if (!plat::file_exists("karstel_zt.nam")) {
    kv4n_module::kv4n_control.active = 0;
    return;
  }
  plat::wlist(plat::CONSOLE, "PLOV+/karstel: kv4n is being used for nutrients");
  plat::write_line(plat::CONSOLE, "");
  log_line("     karstel_zt.nam found: kv4n is assumed active");
  log_line("     read kv4n input files");
  // Switches the transport model on and reads its name file and packages.
  kv4n_initialize();
  log_line("     finished reading kv4n input files");
  log_line("     open concentration and loading output files");
  qlnk_transport_outputs_open();
  create_transport_grids();
}
