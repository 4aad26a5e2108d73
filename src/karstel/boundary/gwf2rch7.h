// Recharge package: one specified inflow per vertical column of cells, into the top cell, a
// cell of a given layer or the highest active cell. Phase routines called by the KARSTEL set-up
// and daily drivers; each receives the grid number last. The arrays are in
// karstel_areal_stress_arrays.
#pragma once

#include "karstel/boundary/karstel_areal_stress_arrays.h"

void GWF2RCH7AR(int IN, int IGRID);
void GWF2RCH7RPLL(int IN, int IGRID);
void GWF2RCH7FORMULATE(int IGRID);
void GWF2RCH7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2RCH7DEALLOC(int IGRID);
// The layer that receives the recharge of the column at (col, row), 0 when no cell of the column
// takes it (a fixed-head or inactive column, or a column outside the grid).
int rch_receiving_layer(int col, int row);
