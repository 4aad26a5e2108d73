// Drain-return package: drains that remove water while the head stands above their elevation
// and, with the return-flow option, put a proportion of it back into a recipient cell. Phase
// routines called by the KARSTEL set-up and daily drivers; each receives the grid number last.
// The drain list is karstel_boundary_lists::DRTLIST.
#pragma once

#include "karstel/boundary/karstel_boundary_lists.h"

void GWF2DRT7AR(int IN, int IGRID);
void GWF2DRT7RP(int IN, int IGRID);
void GWF2DRT7FORMULATE(int IGRID);
void GWF2DRT7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2DRT7DEALLOC(int IGRID);
// The package keeps one grid's state; these check that the grid is that one.
void SGWF2DRT7SAVEPTRS(int IGRID);
void SGWF2DRT7SETPTRS(int IGRID);
