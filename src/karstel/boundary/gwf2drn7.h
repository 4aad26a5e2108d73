// Drain package: cells that lose water to a drain while their head stands above the drain's
// elevation. Phase routines called by the KARSTEL set-up and daily drivers; each receives the
// grid number last. The drain list is karstel_boundary_lists::DRNLIST.
#pragma once

#include "karstel/boundary/karstel_boundary_lists.h"

void GWF2DRN7AR(int IN, int IGRID);
void GWF2DRN7RP(int IN, int IGRID);
void GWF2DRN7FORMULATE(int IGRID);
void GWF2DRN7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2DRN7DEALLOC(int IGRID);
// The package keeps one grid's state; these check that the grid is that one.
void SGWF2DRN7SAVEPTRS(int IGRID);
void SGWF2DRN7SETPTRS(int IGRID);

// Drains of the watershed linkage: kept apart from the file's drains, so that no stress-period
// read overwrites them, and in force after them. A drain beyond the package's MXACTD drains in
// force, or in a cell outside the grid, stops the run with a message.
void drn_clear_linked_drains();
void drn_add_linked_drain(int layer, int row, int column, float elevation, float conductance);
