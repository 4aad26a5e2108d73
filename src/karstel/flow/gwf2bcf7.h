// Block-centred flow package: its property block (layer-type and interblock codes, wetting
// settings, conductivities and storage capacities of the grid), the phase routines called by the
// KARSTEL set-up and daily drivers, and the steps of set-up and formulate that other packages and
// the tests call. Each phase receives the grid number last; only grid 1 is used.
#pragma once

#include "karstel/flow/flow_shared.h"
#include "platform/farray.h"

namespace bcf_property_block {
inline int CBC_UNIT = 0;          // > 0 cell-by-cell unit, < 0 list constant-head rates
inline int WETTING_FLAG = 0;      // nonzero when rewetting is active
inline int WETTING_INTERVAL = 0;  // rewetting in every n-th outer iteration (as read when inactive)
inline int IHDWET = 0;            // 0 rewetted head from the neighbour, else from the threshold
inline float WETTING_FACTOR = 0.0f;
// Per layer: layer type 0 to 3 (1 and 3 convertible, 2 and 3 with a secondary storage
// coefficient) and the interblock code times ten (0 harmonic, 10 arithmetic, 20 logarithmic,
// 30 unconfined).
inline plat::Array1<int> LAYCON;
inline plat::Array1<int> INTERBLOCK_T_CODE;
// Per cell. HYD_COND_ROWS and WETDRY hold one slice per layer of type 1 or 3, SECONDARY_STORAGE
// one per layer of type 2 or 3 (in layer order); COND_VERT_WET layers 1 to NLAY-1. An array no
// layer needs has one element.
inline plat::Array3<float> HYD_COND_ROWS;
inline plat::Array3<float> PRIMARY_STORAGE;    // primary storage coefficient x cell area
inline plat::Array3<float> SECONDARY_STORAGE;  // secondary storage coefficient x cell area
inline plat::Array3<float> WETDRY;
inline plat::Array3<float> COND_VERT_WET;      // vertical conductances as set up, restored on rewetting
inline plat::Array1<float> COL_ROW_ANISOTROPY;
// Package state kept beside the block.
inline int STEADY_RUN_FLAG = 0;  // 1 when every stress period is steady
inline float RECIP_DELT = 0.0f;  // 1 / DELT of the last transient formulate
inline flow_shared::CellConversions CELL_CONVERSIONS;
inline int SAVED_GRID = 0;  // grid whose state was saved, 0 before set-up
}  // namespace bcf_property_block

inline void reset_bcf_property_block() {
  using namespace bcf_property_block;
  CBC_UNIT = 0;
  WETTING_FLAG = 0;
  WETTING_INTERVAL = 0;
  IHDWET = 0;
  WETTING_FACTOR = 0.0f;
  LAYCON.deallocate();
  INTERBLOCK_T_CODE.deallocate();
  HYD_COND_ROWS.deallocate();
  PRIMARY_STORAGE.deallocate();
  SECONDARY_STORAGE.deallocate();
  WETDRY.deallocate();
  COND_VERT_WET.deallocate();
  COL_ROW_ANISOTROPY.deallocate();
  STEADY_RUN_FLAG = 0;
  RECIP_DELT = 0.0f;
  CELL_CONVERSIONS = flow_shared::CellConversions();
  SAVED_GRID = 0;
}

// Phases.
void GWF2BCF7AR(int IN, int IGRID);
void GWF2BCF7AD(int KPER, int IGRID);
void GWF2BCF7FORMULATE(int KITER, int KSTP, int KPER, int IGRID);
void GWF2BCF7BUDGETSTOR(int KSTP, int KPER, int IGRID);
void GWF2BCF7BUDGETCH(int KSTP, int KPER, int IGRID);
void GWF2BCF7BUDGETFLOW(int KSTP, int KPER, int IDIR, int IBDRET, int IC1, int IC2, int IR1, int IR2, int IL1, int IL2,
                        int IGRID);
void GWF2BCF7DEALLOC(int IGRID);
// Makes the grid's state current (the multi-node well packages call it before reading it).
void SGWF2BCF7SETPTRS(int IGRID);
void SGWF2BCF7SAVEPTRS(int IGRID);

// Steps of set-up and formulate.
// Horizontal conductances of layer K from the transmissivities (or, for the unconfined mean,
// conductivities and saturated thicknesses in BUFF) held in COND_COL.
void SGWF2BCF7HARMEAN(int K);
void SGWF2BCF7ARIMEAN(int K);
void SGWF2BCF7LOGMEAN(int K);
void SGWF2BCF7UNCMEAN(int K);
// Vertical conductances, cell elimination, fixed conductances and storage capacities.
void SGWF2BCF7INIT(int STEADY);
// Drying, rewetting and the transmissivity of convertible layer K, KC-th convertible layer.
void SGWF2BCF7WETDRY(int K, int KC, int KITER, int KSTP, int KPER);

// Properties read by the multi-node well package MNW2 (built with that package).
void MNW2_PROPS_BCF(int KPER, int IGRID);
