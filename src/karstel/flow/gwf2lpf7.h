// Layer-property flow package: its property block (options, layer flags, hydraulic properties
// and storage capacities of the grid), the phase routines called by the KARSTEL set-up and daily
// drivers, and the steps of set-up and formulate that other packages and the tests call. Each
// phase receives the grid number last; only grid 1 is used.
#pragma once

#include "karstel/flow/flow_shared.h"
#include "platform/farray.h"

namespace lpf_property_block {
inline int CBC_UNIT = 0;                 // > 0 cell-by-cell unit, < 0 list constant-head rates
inline int WETTING_FLAG = 0;             // 1 when a layer is wettable
inline int WETTING_INTERVAL = 1;         // rewetting in every n-th outer iteration
inline int IHDWET = 0;                   // 0 rewetted head from the neighbour, else from the threshold
inline int STORAGECOEFFICIENT_FLAG = 0;  // storage arrays hold storage coefficients
inline int CONSTANTCV_FLAG = 0;          // vertical conductance never from the head
inline int THICKSTRT_FLAG = 0;           // negative LAYTYP: confined, thickness from the starting head
inline int NOCVCORRECTION_FLAG = 0;      // the lower half-cell term is never dropped
inline int NOVFC_FLAG = 0;               // no vertical flow correction
inline float WETTING_FACTOR = 0.0f;
// Per layer. After set-up LAYTYP holds a convertible layer's ordinal (its SECONDARY_STORAGE slice)
// and 0 otherwise; CHANI a read ratio above 0 or minus the layer's HANI slice; LAYWET a wettable
// layer's WETDRY slice.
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
inline plat::Array3<float> PRIMARY_STORAGE;    // SS x cell volume, or storage coefficient x area
inline plat::Array3<float> SECONDARY_STORAGE;  // SY x cell area, one slice per convertible layer
inline plat::Array3<float> HANI;
inline plat::Array3<float> WETDRY;
inline plat::Array3<float> HK;
// Cells that dried or rewetted in the current pass over a layer.
inline flow_shared::CellConversions CELL_CONVERSIONS;
inline int SAVED_GRID = 0;  // grid whose state was saved, 0 before set-up
}  // namespace lpf_property_block

inline void reset_lpf_property_block() {
  using namespace lpf_property_block;
  CBC_UNIT = 0;
  WETTING_FLAG = 0;
  WETTING_INTERVAL = 1;
  IHDWET = 0;
  STORAGECOEFFICIENT_FLAG = 0;
  CONSTANTCV_FLAG = 0;
  THICKSTRT_FLAG = 0;
  NOCVCORRECTION_FLAG = 0;
  NOVFC_FLAG = 0;
  WETTING_FACTOR = 0.0f;
  LAYTYP.deallocate();
  LAYAVG.deallocate();
  CHANI.deallocate();
  LAYVKA.deallocate();
  LAYWET.deallocate();
  LAYER_THICKSTRT.deallocate();
  PARAM_PRINT_FLAG.deallocate();
  VKA.deallocate();
  VKCB.deallocate();
  PRIMARY_STORAGE.deallocate();
  SECONDARY_STORAGE.deallocate();
  HANI.deallocate();
  WETDRY.deallocate();
  HK.deallocate();
  CELL_CONVERSIONS = flow_shared::CellConversions();
  SAVED_GRID = 0;
}

// Phases.
void GWF2LPF7AR(int IN, int IGRID);
void GWF2LPF7AD(int KPER, int IGRID);
void GWF2LPF7FORMULATE(int KITER, int KSTP, int KPER, int IGRID);
void GWF2LPF7BUDGETSTOR(int KSTP, int KPER, int IGRID);
void GWF2LPF7BUDGETCH(int KSTP, int KPER, int IGRID);
void GWF2LPF7BUDGETFLOW(int KSTP, int KPER, int IDIR, int IBDRET, int IC1, int IC2, int IR1, int IR2, int IL1, int IL2,
                        int IGRID);
void GWF2LPF7DEALLOC(int IGRID);
// Makes the grid's state current (the multi-node well packages call it before reading it).
void SGWF2LPF7SETPTRS(int IGRID);
void SGWF2LPF7SAVEPTRS(int IGRID);

// Steps of set-up and formulate.
// Horizontal conductances of layer K with rewetting, saturated thickness and drying.
void SGWF2LPF7LAYERCOND(int K, int KITER, int KSTP, int KPER);
// Rewetting pass over the dry cells of wettable layer K.
void SGWF2LPF7REWET(int K, int KITER, int KSTP, int KPER);
// Vertical conductances between layer K and K+1.
void SGWF2LPF7VERTCOND(int K);
// Cell elimination and the conductances fixed for the run.
void SGWF2LPF7INIT();
// Storage capacity of one layer slice: times the cell area, and the layer thickness when
// WITH_THICKNESS is not 0.
void SGWF2LPF7STORAGE(ArrayView<float> SLICE, int K, int WITH_THICKNESS);

// Properties read by the multi-node well package MNW2 (built with that package).
void MNW2_PROPS_LPF(int KPER, int IGRID);
