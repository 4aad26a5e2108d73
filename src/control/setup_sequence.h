// The set-up steps that only sequence other readers.
#pragma once

// First set-up step: the logs, basin codes, object counts, clock, master file, basin
// parameters, print codes and CO2.
void basin_setup_read();
// Set-up step of the initial conditions, deposition, soils and constituent inputs.
void db_read_dispatch();
