// State shared by every part of the KARSTEL groundwater model: grid dimensions, time
// discretisation, the package unit table, cell arrays (status, heads, conductances, the two
// equation terms), per-layer flags, the basic-package state with its output-control flags,
// and the volumetric budget table. Cell arrays are (column, row, layer), column fastest.
// Heads and the equation terms are double precision; every other real is single precision.
#pragma once

#include "karstel/framework/karstel_unit_table.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace karstel_grid_block {
// Largest number of cells of a grid, and of values of the multiplier or zone arrays together,
// so that cell counts and array positions fit 32-bit integers.
inline constexpr long long MAXCELLS = 200000000LL;
// Largest number of time steps per day of a stress period (one-minute steps).
inline constexpr int MAXSTEPSPERDAY = 1440;

// Grid-wide integers.
inline int NCOL = 0, NROW = 0, NLAY = 0, NPER = 0;
inline int NBOTELEV = 0, NCONFBED = 0;
inline int ITIMEUNIT = 0, ILENUNIT = 0, ITRANSIENT = 0;
inline int IXSECTION = 0, IUBAS = 0, IFREEFMT = 0, NCELLS = 0, ILISTUNIT = 0;
inline int MXITER = 1;
inline int IRESTART = 0, IRSTPER = 0, IRSTSTEP = 0, IRSTUNIT = 0;

// Cell arrays.
inline plat::Array3<double> HNEW;
inline plat::Array3<float> HPREV;
inline plat::Array3<int> IBOUND;  // < 0 fixed head, 0 no flow, > 0 active
inline plat::Array3<float> CONDROW, CONDCOL, CONDVERT;
inline plat::Array3<double> HCOEF, RHSIDE;
inline plat::Array3<float> BUFF;
inline plat::Array3<float> STRT;
// Drawdown-reference heads: the starting heads until the first reset gives them storage of
// their own (DDREFSTORE).
inline plat::Array3<float>* DDREFHEAD = &STRT;
inline plat::Array3<float> DDREFSTORE;

// Per-layer arrays.
inline plat::Array1<int> LAYTRANHD, LAYSTORHD, LAYCONFBED, LBOTIDX;

// Lengths and elevations: BOTELEV(j, i, 0) is the top of layer 1.
inline plat::Array1<float> DELR, DELC;
inline plat::Array3<float> BOTELEV;

// Stress-period table.
inline plat::Array1<float> PERLEN, TSMULT;
inline plat::Array1<int> NTSTEPS, ISTEADY;

// Basic-package state.
inline int IHEADPFMT = 0, IHEADUNIT = 0, IDDNPFMT = 0, IDDNUNIT = 0, IBNDUNIT = 0;
inline int LABELHEAD = 0, LABELDDN = 0, LABELIBND = 0;
inline int IBUDPRT = 0, ICBCFL = 0, IHDDOUT = 0;
inline int IAUXSAVE = 0, ICBCFORM = 1;
inline int IOCPER = 0, IOCSTEP = 0;
inline int ICHTOCH = 0;
inline int IDDRSTNOW = 0, IDDRSTREQ = 0;
inline float DELT = 0.0f, PERTIME = 0.0f, TOTIM = 0.0f;
inline float HNOFLO = 0.0f, HDRYVAL = 1.0e30f, STOPERR = 0.0f;
inline plat::Chr<20> HEADSFMT, DDNSFMT, IBNDSFMT;
inline plat::Array2<int> IOFLG;  // (layer, 1..5)
}  // namespace karstel_grid_block

// No grid: every count and value at its starting value, no array, no grid recorded.
void reset_karstel_grid_block();

namespace karstel_budget_table {
inline int NBUDNEXT = 1;
inline int MAXBUDTERMS = 0;            // room in the table
inline plat::Array2<float> BUDVAL;     // (1..4, term): cumulative in, cumulative out, rate in, rate out
inline plat::Array1<plat::Chr<16>> BUDNAM;

// Enters one term of the step at NBUDNEXT: rates in and out (magnitudes, L**3/T) and their
// volumes over the step. Stops the run when the table is full.
void enter_budget_term(const plat::Chr<16>& name, float rate_in, float rate_out);
}  // namespace karstel_budget_table

void reset_karstel_budget_table();

// Records the current references of the grid block, the parameter block and the basic-package
// state as those of grid g (1..10).
void SGWF2BAS7SAVEPTRS(int IGRID);
// Makes the references recorded for grid g current.
void SGWF2BAS7SETPTRS(int IGRID);
