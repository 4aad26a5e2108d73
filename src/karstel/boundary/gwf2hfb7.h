// Horizontal flow barrier package: thin barriers on faces between horizontally adjacent cells of
// one layer, lowering the faces' conductances. Phase routines called by the KARSTEL set-up and
// daily drivers; each receives the grid number last. The barriers are
// karstel_boundary_lists::hfblist.
#pragma once

#include "karstel/boundary/karstel_boundary_lists.h"

void GWF2HFB7AR(int IN, int IGRID);
void GWF2HFB7FORMULATE(int IGRID);
void GWF2HFB7UPWCOND(int IGRID);
void GWF2HFB7DEALLOC(int IGRID);
