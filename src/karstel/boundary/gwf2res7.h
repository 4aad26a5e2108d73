// Reservoir package: reservoirs whose flooded columns leak through a bed into one cell of each
// column. Phase routines called by the KARSTEL set-up and daily drivers; each receives the grid
// number last. The data are res_reservoir_block.
#pragma once

#include "karstel/boundary/res_reservoir_block.h"

void GWF2RES7AR(int IN, int IGRID);
void GWF2RES7RP(int IN, int IGRID);
void GWF2RES7AD(int KSTP, int KPER, int IGRID);
void GWF2RES7FORMULATE(int IGRID);
void GWF2RES7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2RES7DEALLOC(int IGRID);
// The package keeps one grid's state; these check that the grid is that one.
void SGWF2RES7SAVEPTRS(int IGRID);
void SGWF2RES7SETPTRS(int IGRID);

// Reservoirs supplied by the watershed linkage, one per listed grid cell, connected to the top
// layer: res_link_reservoirs creates NCELLS of them (a reservoir file listed in the name file as
// well stops the run); res_link_cell places reservoir n on cell CELL (numbered row by row,
// columns fastest) with its stage, land surface and bed; each day res_link_stage sets its stage
// from the linked watershed reservoir's volume (m3) and surface area (ha), the land surface when
// that area is 0. The linkage's switch resv_switch, not a unit of the name file, then runs the
// package's phases.
// True when the package's phases run: the name file lists a reservoir file, or the linkage
// supplies the reservoirs.
bool res_in_use();
void res_link_reservoirs(int NCELLS);
void res_link_cell(int n, int CELL, float stage, float landsurf, float bedthick, float bedk);
void res_link_stage(int n, float volume, float area);
