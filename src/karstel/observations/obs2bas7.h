// Head and flow observations: phase routines called by the KARSTEL set-up and daily drivers, and
// the observation-time, interpolation-weight and observation-file helpers they share. Each phase
// receives the grid number last; only grid 1 exists.
#pragma once

#include <functional>

#include "platform/farray.h"
#include "platform/fchar.h"

// Places an observation given as an offset TOFF x TOMULT from the start of stress period IREFSP:
// NUMTS time steps of the simulation end before it, and it lies at fraction FRAC of the next
// one. INUM 1 moves an observation in the first step of a transient simulation to that step's
// end. Bad input writes its message to IOUT and ends the run.
void UOBSTI(const plat::Chr<12>& ID, int IOUT, const plat::Array1<int>& ISSFLG, int ITRSS, int NPER,
            const plat::Array1<int>& NSTP, int IREFSP, int& NUMTS, const plat::Array1<float>& PERLEN, float& TOFF,
            float TOFFSET, float TOMULT, const plat::Array1<float>& TSMULT, int INUM, float& OBSTIME);
// Writes an observation file: with IHEAD not 0 the heading line, then per observation its
// simulated and observed values and its name. Nothing when IU is 0 or less. An observation whose
// REACHED entry is false (the run ended before its time) shows "NOT REACHED" as its simulated value.
void UOBSWRITE(int IU, int NOBS, const float* SIM, const float* OBS, const plat::Chr<12>* NAMES, int IHEAD,
               const bool* REACHED = nullptr);
// Interpolation weights of a point at offsets ROFF (along the column) and COFF (along the row)
// from the centre of cell (J, I): own, column-neighbour, row-neighbour and diagonal weights, and
// the row and column directions of the neighbours. AVAILABLE(row, column) tells whether a
// neighbour inside the grid may take part. An offset toward a side with no neighbour becomes 0.
void OBS2BAS7WEIGHTS(int I, int J, float& ROFF, float& COFF, const plat::Array1<float>& DELR,
                     const plat::Array1<float>& DELC, int NCOL, int NROW, const std::function<bool(int, int)>& AVAILABLE,
                     float (&W)[4], int& IDIR, int& JDIR);

void OBS2BAS7AR(int IUHOB, int IGRID);
void OBS2BAS7SE(int IUHOB, int IGRID);
void OBS2BAS7OUTPUT(int IUHOB, int IGRID);
void OBS2BAS7DEALLOC(int IUHOB, int IGRID);
void OBS2DRN7RP(int IN, int IUDRN, int IGRID);
void OBS2RIV7AR(int IN, int IURIV, int IGRID);
void OBS2GHB7AR(int IN, int IUGHB, int IGRID);
void OBS2CHD7AR(int IN, int IGRID);
void OBS2DRN7SE(int IGRID);
void OBS2RIV7SE(int IGRID);
void OBS2GHB7SE(int IGRID);
// Streamflow observations: no name-file key selects them, so the set-up never reads them.
void OBS2STR7READ(int IN, int IUSTR, int IGRID);
void OBS2STR7SE(int IGRID);
void OBS2CHD7SE(int KPER, int IGRID);
void OBS2DRN7OUTPUT(int IGRID);
void OBS2RIV7OUTPUT(int IGRID);
void OBS2GHB7OUTPUT(int IGRID);
void OBS2STR7OUTPUT(int IGRID);
void OBS2CHD7OUTPUT(int IGRID);
void OBS2DRN7DEALLOC(int IGRID);
void OBS2RIV7DEALLOC(int IGRID);
void OBS2GHB7DEALLOC(int IGRID);
void OBS2STR7DEALLOC(int IGRID);
void OBS2CHD7DEALLOC(int IGRID);
// Flow out of fixed-head cell (J, I, K) into its neighbours through its six faces.
double OBS2CHD7CELLFLOW(int J, int I, int K);
