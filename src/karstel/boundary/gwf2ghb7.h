// General-head boundary package: cells joined to an outside head through a conductance. Phase
// routines called by the KARSTEL set-up and daily drivers; each receives the grid number last.
// The boundary list is karstel_boundary_lists::GHBLIST.
#pragma once

#include "karstel/boundary/karstel_boundary_lists.h"

void GWF2GHB7AR(int IN, int IGRID);
void GWF2GHB7RP(int IN, int IGRID);
void GWF2GHB7FORMULATE(int IGRID);
void GWF2GHB7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2GHB7DEALLOC(int IGRID);
// The package keeps one grid's state; these check that the grid is that one.
void SGWF2GHB7SAVEPTRS(int IGRID);
void SGWF2GHB7SETPTRS(int IGRID);
