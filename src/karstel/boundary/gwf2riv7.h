// River package: reaches that leak between a river and the cells beneath them through a
// streambed of given conductance. Phase routines called by the KARSTEL set-up and daily drivers;
// each receives the grid number last. The reach list is karstel_boundary_lists::RIVLIST.
#pragma once

#include "karstel/boundary/karstel_boundary_lists.h"

void GWF2RIV7AR(int IN, int IGRID);
void GWF2RIV7RP(int IN, int IGRID);
void GWF2RIV7FORMULATE(int IGRID);
void GWF2RIV7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2RIV7DEALLOC(int IGRID);
// The package keeps one grid's state; these check that the grid is that one.
void SGWF2RIV7SAVEPTRS(int IGRID);
void SGWF2RIV7SETPTRS(int IGRID);
