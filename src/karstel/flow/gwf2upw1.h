// Upstream-weighting flow package, the flow package of the Newton solver: its property block
// (options, layer flags, hydraulic properties, storage capacities and the smoothed saturated
// fractions of the solver's cells), the phase routines called by the KARSTEL set-up and daily
// drivers, and the steps that the solver, other packages and the tests call. Each phase receives
// the grid number last; only grid 1 is used.
#pragma once

#include "platform/farray.h"

namespace upw_property_block {
inline int CBC_UNIT = 0;                 // > 0 cell-by-cell unit, < 0 list constant-head rates
inline int DRY_HEAD_SWITCH = 0;          // > 0: nearly dry cells get the dry-cell head after a step
inline int STORAGECOEFFICIENT_FLAG = 0;  // storage arrays hold storage coefficients
inline int CONSTANTCV_FLAG = 0;          // recorded only
inline int THICKSTRT_FLAG = 0;           // negative LAYTYP: confined, thickness from the starting head
inline int NOCVCORRECTION_FLAG = 0;      // recorded only
inline int NOVFC_FLAG = 0;               // recorded only
// Smoothed saturated fraction of each cell of the Newton solver's list (by its number), now and
// at the start of the time step; 1 in layers that are not convertible.
inline plat::Array1<double> SAT_FRACTION;
inline plat::Array1<double> SAT_FRACTION_OLD;
// Per layer. LAYTYP above 0 marks a convertible layer (its ordinal among them after set-up);
// all 0 when the package is not used. CHANI holds a read ratio above 0 or minus the layer's HANI
// slice.
inline plat::Array1<int> LAYTYP;
inline plat::Array1<int> LAYAVG;
inline plat::Array1<float> CHANI;
inline plat::Array1<int> LAYVKA;
inline plat::Array1<int> LAYWET;
inline plat::Array1<int> LAYER_THICKSTRT;
inline plat::Array2<int> PARAM_PRINT_FLAG;  // (1..6, layer): HK, VKA, SS, SY, VKCB, HANI
// Per cell (column, row, slice); an array no layer needs has one element.
inline plat::Array3<float> VKA;
inline plat::Array3<float> VKCB;
inline plat::Array3<float> SS_CAPACITY;  // specific storage (or storage coefficient) x cell area
inline plat::Array3<float> SY_CAPACITY;  // specific yield x cell area, 0 in layers not convertible
inline plat::Array3<float> HANI;
inline plat::Array3<float> HK;
inline int SAVED_GRID = 0;  // grid whose state was saved, 0 before set-up
}  // namespace upw_property_block

inline void reset_upw_property_block() {
  using namespace upw_property_block;
  CBC_UNIT = 0;
  DRY_HEAD_SWITCH = 0;
  STORAGECOEFFICIENT_FLAG = 0;
  CONSTANTCV_FLAG = 0;
  THICKSTRT_FLAG = 0;
  NOCVCORRECTION_FLAG = 0;
  NOVFC_FLAG = 0;
  SAT_FRACTION.deallocate();
  SAT_FRACTION_OLD.deallocate();
  LAYTYP.deallocate();
  LAYAVG.deallocate();
  CHANI.deallocate();
  LAYVKA.deallocate();
  LAYWET.deallocate();
  LAYER_THICKSTRT.deallocate();
  PARAM_PRINT_FLAG.deallocate();
  VKA.deallocate();
  VKCB.deallocate();
  SS_CAPACITY.deallocate();
  SY_CAPACITY.deallocate();
  HANI.deallocate();
  HK.deallocate();
  SAVED_GRID = 0;
}

// Phases.
void GWF2UPW1AR(int IN, int IGRID);
void GWF2UPW1SATUPD(int IFLAG, int IGRID);
void GWF2UPW1AD(int IGRID);
void GWF2UPW1FORMULATE(int KITER, int KSTP, int KPER, int IGRID);
void GWF2UPW1BUDGETSTOR(int KSTP, int KPER, int IGRID);
void GWF2UPW1BUDGETCH(int KSTP, int KPER, int IGRID);
void GWF2UPW1BUDGETFLOW(int KSTP, int KPER, int IDIR, int IBDRET, int IC1, int IC2, int IR1, int IR2, int IL1, int IL2,
                        int IGRID);
void GWF2UPW1DEALLOC(int IGRID);
// Makes the grid's state current (the multi-node well package and the transport link call it).
void SGWF2UPW1SETPTRS(int IGRID);
void SGWF2UPW1SAVEPTRS(int IGRID);

// Smoothed saturated fraction of a cell of layer K with head H between BOT and TOP, and its
// derivative with respect to H: 1 and 0 in a layer that is not convertible (and for a cell of no
// thickness).
double SGWF2UPW1SATFRAC(double H, double TOP, double BOT, int K);
// Saturated fraction of cell (J, I, K), now or at the start of the time step, by its number in
// the Newton solver's list; a cell outside the list takes the fraction of its current head.
double upw_cell_fraction(int J, int I, int K, bool start_of_step);
double SGWF2UPW1DSATFRAC(double H, double TOP, double BOT, int K);
// SAT_FRACTION of every cell of the solver's list from the current heads.
void SGWF2UPW1SATALL();
// Set-up steps: elimination of cells that no conductivity reaches, and the conductances of
// layer K (horizontal ones per unit of saturated thickness in a convertible layer).
void SGWF2UPW1NODELIM();
void SGWF2UPW1HORIZCOND(int K);
void SGWF2UPW1VERTCOND(int K);

// Properties read by the multi-node well package MNW2 (built with that package).
void MNW2_PROPS_UPW(int KPER, int IGRID);
