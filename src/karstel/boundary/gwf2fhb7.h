// Specified-flow and head package: flows into listed cells and heads of listed cells given as
// series at listed times, applied as each step's average flow and end-of-step head, with
// auxiliary series for other packages. Phase routines called by the KARSTEL set-up and daily
// drivers; each receives the grid number last. The data are karstel_boundary_lists::fhb.
#pragma once

#include "karstel/boundary/karstel_boundary_lists.h"

void GWF2FHB7AR(int IN, int IGRID);
void GWF2FHB7AD(int IGRID);
void GWF2FHB7FORMULATE(int IGRID);
void GWF2FHB7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2FHB7DEALLOC(int IGRID);
