// Stream package: reaches grouped into segments, streamflow routed down them in list order with
// tributaries and diversions, leakage through the streambed into the reaches' cells, stages given
// or computed from Manning's formula. Phase routines called by the KARSTEL set-up and daily
// drivers; each receives the grid number last. The network is karstel_boundary_lists::strnet.
#pragma once

#include "karstel/boundary/karstel_boundary_lists.h"

void GWF2STR7AR(int IN, int IGRID);
void GWF2STR7RP(int IN, int IGRID);
void GWF2STR7FORMULATE(int IGRID);
void GWF2STR7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2STR7DEALLOC(int IGRID);
// The package keeps one grid's state; these check that the grid is that one.
void SGWF2STR7SAVEPTRS(int IGRID);
void SGWF2STR7SETPTRS(int IGRID);

// One routing pass over the reaches in force with the current heads: inflows, stages, leakage
// (limited by the inflow) and outflows, as the formulation and the budget run it.
void str_route();
