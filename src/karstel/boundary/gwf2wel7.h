// Well package: given rates into or out of listed cells; under the Newton solver a withdrawal
// from a convertible layer is reduced smoothly to 0 as the head falls to the cell bottom. Phase
// routines called by the KARSTEL set-up and daily drivers; each receives the grid number last.
// The well list is karstel_boundary_lists::WELLIST.
#pragma once

#include "karstel/boundary/karstel_boundary_lists.h"

void GWF2WEL7AR(int IN, int IUNITUPW, int IGRID);
void GWF2WEL7RP(int IN, int IGRID);
void GWF2WEL7FORMULATE(int IUNITZKR, int IGRID);
void GWF2WEL7BUDGET(int KSTP, int KPER, int IUNITZKR, int IGRID);
void GWF2WEL7DEALLOC(int IGRID);
// The package keeps one grid's state; these check that the grid is that one.
void SGWF2WEL7SAVEPTRS(int IGRID);
void SGWF2WEL7SETPTRS(int IGRID);

// Fraction of a withdrawal applied at head H in a cell from BOT to TOP: 0 at the bottom, 1 at
// PHIRAMP times the thickness above it and higher, smooth between; DF receives its derivative.
double GWF2WEL7RAMP(double H, double TOP, double BOT, double& DF);

// The rate that row l of the wells in force applies at the current heads (after any reduction;
// 0 in a cell that is not active), as the formulation and the budget apply it. The transport
// link takes its well sources from here.
float wel_applied_rate(int l, int IUNITZKR);

// Water-allocation wells of the watershed linkage: kept apart from the file's wells, so that no
// stress-period read overwrites them, and in force after them. A well beyond the package's
// MXACTW wells in force, or in a cell outside the grid, stops the run with a message.
void wel_clear_linked_wells();
void wel_add_linked_well(int layer, int row, int column, float rate);
