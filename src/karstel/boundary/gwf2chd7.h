// Time-variant specified-head package: listed cells become fixed-head cells whose head moves
// linearly through each stress period from a start head to an end head. Phase routines called by
// the KARSTEL set-up and daily drivers; each receives the grid number last. The cell list is
// karstel_boundary_lists::CHDLIST.
#pragma once

#include "karstel/boundary/karstel_boundary_lists.h"

void GWF2CHD7AR(int IN, int IGRID);
void GWF2CHD7RP(int IN, int IGRID);
void GWF2CHD7AD(int KPER, int IGRID);
void GWF2CHD7DEALLOC(int IGRID);
// The package keeps one grid's state; these check that the grid is that one.
void SGWF2CHD7SAVEPTRS(int IGRID);
void SGWF2CHD7SETPTRS(int IGRID);
