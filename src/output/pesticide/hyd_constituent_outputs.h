// The constituent hydrograph tables: the pesticide, pathogen, heavy-metal and salt-ion masses
// that enter objects through their inflow links ("hydin_<group>_*") and leave them through their
// outflow links ("hydout_<group>_*"), by day, month, year and on average over the printed years.
#pragma once

// Opens and heads the tables that the hydrograph row of "print.prt" asks for, for every group
// that has constituents, and lists them in "files_out.out".
void open_hyd_constituent_outputs();
// Once a day after the pass over all objects, in years past the warm-up: every object's outflow
// links, objects in increasing number. Does nothing when none of its tables is open.
void write_hydout_constituent_outputs();
// The same for every object's inflow links.
void write_hydin_constituent_outputs();
