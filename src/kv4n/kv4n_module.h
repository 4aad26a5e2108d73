// State of the KV4N transport model: control switches and dimensions, the flow terms that the
// groundwater model's link writers hand to it after every time step, its sink/source cell lists,
// the per-cell and per-species transport arrays, the transport clock, the mass budget, the
// package data (advection, dispersion, solver, reactions, variably-saturated part) and the
// exchange values the watershed linkage reads.
//
// Cells are numbered n = (k - 1) * NCOL * NROW + (i - 1) * NCOL + j for column j, row i, layer k;
// per-species arrays are indexed (n, species), per-cell grids (j, i, k).
#pragma once

#include <array>
#include <string>

#include "platform/farray.h"

namespace kv4n_module {

// Logical switches are stored with all bits set for true and tested on the low bit.
inline constexpr int KV4N_TRUE = -1;
inline bool is_on(int flag) { return (flag & 1) != 0; }

// Package switch numbers.
inline constexpr int ADV = 1, DSP = 2, SSM = 3, RCT = 4, GCG = 5, NTR = 6, VST = 7;

struct KV4N_CONTROL {
  int active = 0;  // 1 when "karstel_zt.nam" was found at set-up
  int KSTP = 0;      // flow time step within the current coupled day
  int KPER = 0;      // 0 in the first stress period, then the current period
  float DELT = 0.0f; // length of the current flow time step, model time units
  int MXCNH = 0;     // fixed-head cells in the cell status read at set-up
  // Most point sources of each kind, handed over by the boundary packages' set-ups so that the
  // sink-source set-up sizes its arrays: river rows (parameter entries included), general-head,
  // well and drain rows in force.
  int max_river_sources = 0;
  int max_ghb_sources = 0;
  int max_well_sources = 0;
  int max_drain_sources = 0;

  // Units of the name file, the package inputs, the listing and the output file.
  int INNAM = 0, INBTN = 0, INADV = 0, INDSP = 0, INSSM = 0, INRCT = 0, INGCG = 0, ILST = 0, IOUT = 0;
  int IU8450 = 0;  // species s writes its step budget on IU8450 + s
  std::array<int, 11> PKGON{};  // switches 1..10
  // Run dimensions and labels.
  int NSPEC = 0, NMOBIL = 0, NODES = 0, IOUTOPT = 0;
  plat::Array1<int> MOBILE, SPPRINT;
  plat::Array1<std::string> SPNAME;
  std::string UNITT, UNITL, UNITM;
};

inline KV4N_CONTROL kv4n_control;

// True once the set-up has run (the daily driver's calls do nothing before).
inline bool set_up_done() { return kv4n_control.IOUT > 0 && kv4n_control.NODES > 0; }

inline bool pkg(int index) { return is_on(kv4n_control.PKGON[static_cast<std::size_t>(index)]); }

// Flow terms of the latest groundwater time step, volumetric as the link writers leave them:
// saturated thickness (1.0E30 for an inactive cell, -111 for a cell of a confined layer), flows
// across the right, front and lower faces (positive toward the higher column, row and layer),
// flow released from storage; presence switches of the point-source packages and the counts of
// their lists. The flow link turns the flows into fluxes per unit face area and the storage into
// a rate per unit cell volume.
struct KV4N_FLOW_TERMS {
  plat::Array3<float> THKSAT, QXX, QYY, QZZ, STO;  // (column, row, layer)
  int HASWEL = 0, HASDRN = 0, HASRCH = 0, HASEVT = 0, HASRIV = 0, HASGHB = 0, HASCNH = 0;
  int NCNH = 0, NWEL = 0, NDRN = 0, NRIV = 0, NGHB = 0;
};
inline KV4N_FLOW_TERMS kv4n_flow;

// Cell lists of the sink/source package: rows of layer, row, column and rate (positive into the
// aquifer; for fixed-head cells positive out of the cell into the aquifer). They exist only while
// the sink/source package is active (lists_active); each holds as many rows as its capacity.
// The recharge and river concentrations are set by the watershed linkage before each transport
// step (0 until it does); the river and drain exchange masses (g) add up over the flow steps
// until the linkage reads and clears them.
struct KV4N_SINK_SOURCE_LISTS {
  bool lists_active = false;
  plat::Array2<float> CNHLST, WELLST, DRNLST, RIVLST, GHBLST;  // (1..4, row)
  plat::Array2<int> RCHLAY;    // (column, row): recharge layer
  plat::Array2<float> RCHFLX;  // (column, row): recharge rate, volume per time
  plat::Array3<float> RCHCONC;           // (column, row, species)
  plat::Array2<float> RIVCONC, RIVMASS;  // (river row, species)
  plat::Array2<float> DRNMASS;           // (drain row, species)
  bool LPTSRC = false, LVSTSRC = false;
  plat::Array2<float> CPTSRC;  // (cell, species): concentration entering at fixed/general heads
};
inline KV4N_SINK_SOURCE_LISTS kv4n_ssm;

// Per-cell and per-species transport arrays.
struct KV4N_ARRAYS {
  plat::Array1<int> TLAYTYP;          // (layer): 0 thickness is DZ, else from the flow model
  plat::Array2<int> ICSTAT;           // (cell, species): 0 inactive, < 0 fixed, > 0 active
  plat::Array2<float> HTOP;           // (column, row)
  plat::Array3<float> DZ, THKCUR, POROS, ZCEN;  // (column, row, layer)
  plat::Array1<float> XCEN, YCEN;
  plat::Array2<float> CONC, CSTART, CADVECT, RFAC;  // (cell, species)
};
inline KV4N_ARRAYS kv4n_arrays;

// Transport clock, on the groundwater model's time axis.
struct KV4N_CLOCK {
  float FLSTART = 0.0f, FLEND = 0.0f, TRSTART = 0.0f, TREND = 0.0f, DTSTEP = 0.0f;
  int ITRSTEP = 0, ISPEC = 0;
  bool NEWLHS = true;
  float DTADVLIM = 1.0e30f, DTADVLIM2 = 1.0e30f, DTSSMLIM = 1.0e30f;
  float MINRF = 1.0f, CNOFLOW = 0.0f, THKFRAC = 0.0f;
  bool initial_mass_done = false;  // the initial mass is taken once, at the first transport step
  // The budget report of the step goes to the output file: set by the step driver on the last
  // transport step of every flow step.
  bool PRTFLAG = false;
};
inline KV4N_CLOCK kv4n_clock;

// Mass budget per species: 28 terms in (1) and out (2).
struct KV4N_BUDGET {
  plat::Array3<float> MASSIO, MASSCUM;  // (term, 1..2, species)
  plat::Array2<float> MASSTOT;          // (1..6, species)
  plat::Array1<float> DISCUM, DISSTEP;
  plat::Array2<float> LEACHSTEP, LEACHCUM;  // (cell, species)
  float MASS0 = 0, MASSNOW = 0, DMASS1 = 0, CUMIN = 0, CUMOUT = 0, DMASS2 = 0;
};
inline KV4N_BUDGET kv4n_budget;

// Advection input.
struct KV4N_ADVECTION {
  int MIXELM = 0;
  float PERCEL = 0.0f;
};
inline KV4N_ADVECTION kv4n_adv;

// Dispersion input and face conductances.
struct KV4N_DISPERSION {
  plat::Array3<float> DSPLON;
  plat::Array1<float> DSPTRH, DSPTRV, DSPDIF;
  plat::Array3<float> DXX, DXY, DXZ, DYX, DYY, DYZ, DZX, DZY, DZZ;
  // Net dispersive inflow of each cell by band of the 19-point stencil, (cell, band), formed
  // once per flow step from the conductances: principal and cross parts.
  plat::Array2<float> PCOEF, XCOEF;
  std::array<bool, 20> band_used{};   // a band with a coefficient anywhere
  std::array<bool, 20> cross_used{};  // a band with a cross coefficient anywhere
  float DTDSPLIM = 1.0e30f;
  int limit_layer = 0, limit_row = 0, limit_col = 0;
};
inline KV4N_DISPERSION kv4n_dsp;

// Generalized conjugate gradient solver: input, switches and the work arrays X and IX with the
// 1-based starts of their segments.
struct KV4N_WORK_ARRAYS {
  int MXINNER = 0, MXOUTER = 0, ISOLVE = 0, ICROSS = 0, IPRCHG = 0;
  float ACCFAC = 0.0f, CCRIT = 0.0f;
  int IMPLSOL = 0, ISYMM = 0, NBAND = 7, ITOUT = 0, NINNER = 0, ICONVG = 0;
  plat::Array1<float> X;
  plat::Array1<int> IX;
  int LA = 1, LQ = 1, LWK = 1, LDCMAX = 1, LRHS = 1, LXCONC = 1, LDCLOC = 1, LIXSTAT = 1;
  std::array<int, 20> NBROFF{};  // 1..19
  int NPLANE = 0;
  float ALPHA = 0.0f, RHO = 0.0f, DEN = 0.0f;
};
inline KV4N_WORK_ARRAYS kv4n_gcg;

// Reaction input.
struct KV4N_REACTIONS {
  int ISORB = 0, IRXN = 0, NRXNK = 0, NRATE_FIELD = 0, IRCTARRAYS = 0;
  plat::Array3<float> RHOB;                 // (column, row, layer)
  plat::Array2<float> SORB_PAR1, SORB_PAR2;  // (cell, mobile-species set)
  plat::Array1<double> RXNK;
  plat::Array2<double> RATE_FIELD;  // (cell, parameter)
};
inline KV4N_REACTIONS kv4n_rct;

// Variably-saturated part (only with its switch on).
struct KV4N_VST_ARRAYS {
  plat::Array3<float> WCONT, WCONTB, SATRAT, SATCELL, SATIND, QZVST, VSTCELLQ;  // (column, row, layer)
  // Unsaturated-zone storage change and groundwater discharged at the land surface (negative),
  // volumetric rates of the flow step as the unsaturated-zone link writer hands them on.
  plat::Array3<float> UZSTORCHANGE, GWSURFOUT;  // (column, row, layer)
  plat::Array2<float> VSTCOLQ;   // (column, row)
  plat::Array3<float> VSTCOLC;   // (column, row, species)
  plat::Array2<float> VSTMASS, VSTMASS0, VSTMASS1;  // (cell, species)
  bool first_step = true;
};
inline KV4N_VST_ARRAYS kv4n_vst;

// Values the watershed linkage reads: nitrate removed by denitrification in each cell (kg),
// added up over the transport steps until the linkage reads and clears it.
struct KV4N_LINKAGE_EXCHANGE {
  plat::Array3<float> qlnk_cell_denitrification;  // (column, row, layer)
};
inline KV4N_LINKAGE_EXCHANGE kv4n_exchange;

inline void reset_kv4n_module() {
  kv4n_control = {};
  kv4n_flow = {};
  kv4n_ssm = {};
  kv4n_arrays = {};
  kv4n_clock = {};
  kv4n_budget = {};
  kv4n_adv = {};
  kv4n_dsp = {};
  kv4n_gcg = {};
  kv4n_rct = {};
  kv4n_vst = {};
  kv4n_exchange = {};
}

}  // namespace kv4n_module
