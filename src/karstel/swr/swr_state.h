// State of the surface-water routing package: settings, counts, the reach and reach-group
// records, the tabular series, the Newton-system structure and the solution space. One state
// object exists per grid; every phase makes its grid's object current first.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/farray.h"
#include "platform/fchar.h"

namespace gwfswrmodule {

// One time series: times and values, with the search position used while it is evaluated.
struct TTSDATA {
  int INTERPCODE = 0;  // 1 none, 2 average, 3 interpolate
  int NDATA = 0;
  int ISEARCH = 0;
  plat::Array1<float> TSTIMES, TSVALUES;
  std::array<float, 2> TSCURRENT{};
};

// One tabular-data item of dataset 4D.
struct TTABS {
  int ITABTYPE = 0;  // 0 time, 1 rain, 2 evap, 3 latflow, 4 stage, 5 structure
  int ITABUNIT = 0;  // negative: unformatted
  int NTABRCH = 0;
  plat::Array1<int> ITABRCH;
  int ISWRSTAGEFILE = 0;
  TTSDATA TSERIES;
  plat::Array1<TTSDATA> RCHSERIES;
};

// Structure results kept per print time for the structure-flow output.
struct TSTRSOLN {
  std::array<double, 4> VALUES{};
};

// One structure of a reach.
struct TSTRUCT {
  int ISTRTYPE = 0, ISTRCONN = 0, NSTRPTS = 0;
  double STRCD = 0, STRCD2 = 0, STRCD3 = 0, STRINV = 0, STRINV2 = 0, STRWID = 0, STRWID2 = 0, STRLEN = 0,
         STRMAN = 0;
  int ISTRDIR = 0;
  double STRVAL = 0;
  int ISTRBND = 0;
  int CSTROTYP = 0;  // 1 stage, 2 flow
  int ISTRORCH = 0, ISTRORCHC = 0, ISTRORCHCPOS = 0;
  int LOPR = 0;  // 1 lt, 2 ge
  double STRCRIT = 0, STRCRITC = 0, STRRT = 0, STRMAX = 0;
  int ISTRCRITRCH = 0, ISTRTABNUM = 0, ISTRTSTYPE = 0;
  plat::Array1<double> STRELEV, STRQ;
  std::array<double, 2> STRCTRL0{}, STRCTRLPREV{}, STRCTRL{};
  plat::Array1<double> STRSTEPVAL;
  plat::Array1<TSTRSOLN> STRSOLN;
  int ISFRSEG = 0, ISFRRCH = 0, ISFRSTRM = 0;
  bool FRESH = false;  // read this period and not yet through a time step: starts from its read controls
  double STRFLOW = 0;                 // discharge of the last evaluation, kept for the structure output
  std::array<double, 3> STROUT{};     // gate elevation, crest elevation and opening of the last control update
};

// The ten computed flow terms of a reach or group, in output order.
struct TQTERMS {
  double QPFLOW = 0, QLATFLOW = 0, QUZFLOW = 0, RAIN = 0, EVAP = 0, QAQFLOW = 0, QNFLOW = 0, QEXTFLOW = 0,
         QBCFLOW = 0, QCRFLOW = 0;
};

// Aquifer-exchange record of a reach and layer; Newton-correction record of a reach, step and layer.
struct TQAQTERMS {
  double HEAD = 0, WETPERM = 0, CONDUCT = 0, HEADDIFF = 0, QAQFLOW = 0;
};
struct TQAQZKR {
  double F1 = 0, F2 = 0, C1 = 0, C2 = 0;
};

// One reach.
struct TREACH {
  plat::Chr<2> CROUTE;
  int REACHNO = 0, IROUTETYPE = 0, IRGNUM = 0, IRG = 0, KRCH = 0, IRCHROW = 0, JRCHCOL = 0;
  int LAYSTR = 0, LAYEND = 0, LAYACT = 0;
  double DLEN = 0;
  double DLENINPUT = 0;  // the length given in dataset 4A, which the geometry may replace in DLEN
  int NCONN = 0;
  plat::Array1<int> ICONN, ICONNFLAG1, ICONNFLAG2;
  plat::Array1<double> CONNQM;
  int ISWRBND = 1;
  double RAIN = 0, EVAP = 0, QLATFLOW = 0;
  double QUZFLOW = 0, QEXTFLOW = 0;
  int NGEOPTS = 0, IGEONUM = 0, IGEOTYPE = 0, IGCNDOP = 1;
  double GOFFSET = 0;
  double GMANNING = 0, GSSLOPE = 0, GWIDTH = 0, GTOPELEV = 0, GBELEV = 0, GCND = 0, GLK = 0, GCNDLN = 0,
         GETEXTD = 0, GSAREAMAX = 0;
  int NSTRUCT = 0, ISTROUT = 0, NSTROPR = 0;
  plat::Array1<TSTRUCT> STRUCT;
  double STAGE = 0;
  int IAQCONN = 0;
  double STGOFFSET = 0;
  TQTERMS QTERMS;
  double VOLUME = 0;
  plat::Array1<TQAQTERMS> QAQTERMS;   // (1..NLAY)
  plat::Array2<TQAQZKR> QAQZKR;       // (1..NTMAX, 1..NLAY), with a Newton correction only
  // Irregular cross-section (geometry type 3).
  int NGXS = 0;
  plat::Array1<double> GXSELEV, GXSDIST;
  // Geometry table.
  int NGTAB = 0;
  plat::Array1<double> GELEV, GXAREA, GVOL, GWETPER, GTOPW, GSAREA;
  double DV = 0;          // storage change rate over the last routing step
  double EVAPDEF = 0;     // evaporation the reach could not supply (<= 0)
  double GWETRATE = 0;    // groundwater evapotranspiration taken beneath a cell-geometry reach (<= 0)
  plat::Array1<double> SLOPE2D;  // water-surface slope of each connection between cell-geometry reaches
};

// Per connection to another group: flow, flow area, a third value and velocity.
struct TQCONN {
  std::array<double, 4> VALUES{};
};

// One reach group: the reaches that share one stage of the Newton solve.
struct TRCHGRP {
  bool CONSTANT = false, INACTIVE = false, DIFFWAVE = false;
  int IRGNUM = 0, IRG = 0, IGEOCHG = 0, ISWRBND = 0, IRCHREF = 0;
  double QPFLOW = 0, QLATFLOW = 0, QUZFLOW = 0, RAIN = 0, EVAP = 0, QAQFLOW = 0, QNFLOW = 0, QEXTFLOW = 0,
         QBCFLOW = 0, QCRFLOW = 0, VOLUME = 0, DV = 0;
  plat::Array1<int> REACH;
  plat::Array1<std::array<double, 13>> FLOWSLOT;
  plat::Array1<double> STAGETAB, VOLUMETAB;
  int NRGREACH = 0, NGSTRUCT = 0, IGSTROUT = 0;
  double GLENGTH = 0;
  plat::Array1<int> IGCONNRCH, IGCONN, IGCONN3;
  int NGCONN = 0;
  plat::Array1<int> JGCONN1, JGCONN2, JGCONN3;
  double STAGE = 0;
  plat::Array1<TQCONN> CONNFLOW;
  plat::Array2<TQCONN> CONNFLOWSLOT;
};

// Structure and work space of the reach-group Newton system.
struct TJAC {
  int IJACSET = 0, NNZ = 0, IBAND = 0, NBW = 0, NHALFB = 0;
  plat::Array1<int> IRGROW, IROWRG, IA, JA;
  plat::Array2<double> ADENSE, ABANDL;
  plat::Array1<double> AMAT, SCALE1, SCALE2;
  int NPCROW = 0, NPCVAL = 0, NPCIW1 = 0, NPCIW2 = 0, NPCW = 0;
  plat::Array1<int> PCIW1, IAU, PCIW2;
  plat::Array1<double> PCW, PCVAL, AXPROD;
  std::array<plat::Array1<double>, 12> RGWORK;  // RGWORK1..RGWORK12 at 0..11
  std::array<plat::Array1<double>, 6> EQWORK;   // EQWORK1..EQWORK6 at 0..5
  plat::Array1<int> LUIWORK;
  plat::Array1<double> LUWORK;
  std::array<plat::Array1<double>, 8> BCGWORK;  // BCGWORK1..BCGWORK8
  std::array<plat::Array1<double>, 8> GMRWORK;  // GMRWORK1..GMRWORK8
  plat::Array2<double> GMRHESS, GMRBASIS;
};

// One stored SWR step of the current groundwater step.
struct TSWRSTEP {
  int IPRINTSTEP = 0, ISWRDT = 0, ITER = 0, LOC = 0;
  float SWRDT = 0.0f, DTFRAC = 1.0f, MAXRESID = 0.0f;
};

// Work vectors of the reach-group solve, sized once per layout of the groups so that the routing
// steps allocate nothing. Group-sized, reach-sized and solution-sized (NSOLRG) vectors.
struct TSOLVEWORK {
  int NG = -1, NR = -1, NS = -1;
  plat::Array1<double> STGNEW, STGSTEP0, QINFLOW, QINFLOW0, RESALL, STGSAVE, STGBASE, STGPERT, DSTGPERT,
      STGABS, LSDIR, LSSTG, LSRES;
  plat::Array1<double> RSTAGE, RSTAGE0;
  plat::Array1<double> XSOL, XSOLSAVE, RESSOL, RESSAVE, X, X0, RHS, AXSTG, LSSOL;
};

// The package state of one grid.
struct GWFSWRMODULE {
  double SWRCPUTOTAL = 0;
  int IUNITSFR = 0, IUNITZKR = 0;
  int NAUXSWR = 0, NLAYCONN = 0;
  std::array<plat::Chr<16>, 20> CAUXSWR{};
  plat::Array2<float> AUXVALUE;
  plat::Array1<float> AUXWORK;
  int NREACHES = 0, ISURFONLY = 0;
  int ISWRCBC = 0, ISWRPRGF = 0, ISWRPSTG = 0, ISWRPQAQ = 0, ISWRPQM = 0, ISWRPSTR = 0;
  int IPRVELFRN = 0, IOPTBLOCK = 0, IPRSCREEN = 0, IUSAVEDT = 0, IUSAVECNV = 0, IURIVPKG = 0, IRIVPKGALL = 0;
  int ISAVEAVG = 0, NTABFILES = 0, ITABTIMESTEP = 0, INCCONT = 0, IUPSTREAMWT = 0, INEXCTZKR = 0;
  int ISSSTORAGE = 0, ILAGGEDOPR = 0, IDEPTHSCL = 1, IJACSCALE = 0, IRCMORDER = 0, ISTAGETRANS = 0;
  int IWEIGHTHDS = 0, INEWTONCORR = 0, ISOLVESTATE = 0, IQM2D = 1, IQMSRCCELL = 1;
  double CONVLENGTH = 0, CONVTIME = 0, CONVFLOWVOL = 0, CONVFLOWLEN = 0, GRADMIN = 0, DMINDPTH = 0,
         DSCALEDPTH = 0, DMAXRAIN = 0, DMAXSTAGE = 0, DMAXINFLOW = 0;
  int ISOLVER = 0, NOUTER = 0, NINNER = 0;
  plat::Chr<40> CSOLVER;
  int IBT = 0, NTMAX = 0, NUMTIME = 0, NTMULTCNT = 1, NTMULTCNT0 = 1;
  int ISTEPCOUNT1 = 0, ISTEPCOUNT2 = 0;
  float SWRDT = 0, SWRDT0 = 0, RTMIN = 0, RTMAX = 0, RTMAXRUN = 0, RTPRINT = 0, SWRPRNTIM = 0,
        SWRPRNTIM0 = 0, RTMULT = 0, TOTSIMTIME = 0;
  int NTMULT = 0, ISWRDTMODE = 0;
  double TOLS = 0, TOLR = 0, TOLA = 0, DAMPSS = 0, DAMPTR = 0;
  int IPRSWR = 0, MUTSWR = 0, IPC = 0, NLEVELS = 0;
  double DROPTOL = 0;
  int IBTPRT = 0;
  int IREUSE = 0, IPTFLG = 0, IRDBND = 0, IRDRAI = 0, IRDEVP = 0, IRDLIN = 0, IRDGEO = 0, IRDSTR = 0,
      IRDSTG = 0, IRDAUX = 0;
  plat::Array2<double> REACHBUDGET;  // (1..4, reach)
  int NSWRBUD = 9;
  plat::Array2<float> SWRBDRATE, SWRBDCUM;  // (1..2, term)
  std::array<float, 2> SWRAQRATE{}, SWRAQCUM{};
  int IOUTHEADERS = 0;
  int NRCHGRP = 0, NSOLRG = 0;
  int ISWRSS = 0;  // 0 transient period, 1 steady, 2 steady with storage
  int ISOLNSTATE1 = 0;
  double SOLNCONST = 1.0;
  int ISOLNSTATE2 = 0;
  double CONDTOL = 1.0e-07;
  int I2DRCH = 0;  // 1 when a two-dimensional reach was mapped this period
  plat::Array2<int> ICELLRCH;    // reach of each cell of the two-dimensional map
  plat::Array2<double> CELLRCHVAL;
  int IUZFZERO = 0;
  const plat::Array3<float>* CELLHK = nullptr;
  plat::Array2<double, 1, 0> RCHSTG, RCHGRPSTG;  // (reach or group, 0..NTMAX)
  plat::Array1<TTABS> TABITEM;
  plat::Array1<TREACH> REACH;
  plat::Array1<TRCHGRP> RCHGRP;
  TJAC JAC;
  plat::Array1<TSWRSTEP> SWRSTEP;  // solution space, (1..NTMAX)
  std::array<double, 6> FROUDE{};
  int NPRINTMAX = 1;
  plat::Array2<double> RCHPRINTVAL, RCHGRPPRINTVAL;  // (reach or group, 1..NPRINTMAX)
  bool SOLNSPACE = false;  // the solution space exists
  // Routing steps of the current groundwater step.
  int KITERSWR = 0;        // outer iteration of the last solve
  int ISWRDT = 0;          // routing step whose head weighting and correction slot the flow terms use
  int INEWTONPASS = 2;     // 1 in the perturbed pass of an implicit Newton correction
  int ISWRCNVG = 1;        // 1 when every solve attempt of the last call converged
  bool LNOINCREASE = false;
  float RTMAXSTEP = 0.0f;
  double DSWRDT = 0.0;
  double DAMPING = 1.0;    // damping factor of the current Newton solve
  double FORCING = 0.0;    // forcing term of the inexact Newton solve, updated by the Krylov solvers
  plat::Array2<double> QAQCHECK;  // (1..4, reach): routing-side gain, loss, aquifer-side gain, loss
  TSOLVEWORK WORK;
};

inline constexpr int MAXGRIDS = 10;
// The save records, one per grid, and the state of the grid made current last.
inline std::array<std::unique_ptr<GWFSWRMODULE>, MAXGRIDS> SWRSAVE;
inline GWFSWRMODULE* SWR = nullptr;

// Start and stop times of the seven timed sections (set-up, period read, advance, UZF entry,
// solve, convergence check, budget), seconds of processor time.
inline std::array<double, 7> SECTION_START{}, SECTION_STOP{};
enum Section { SETUP = 0, READPERIOD, ADVANCE, UZFIN, SOLVE, CNVG, BUDGET };

// Input unit whose current line a stop names; while a list's rows are checked, the row being
// checked, with the file and the line of every row of the list read last.
inline int INPUT_UNIT_IN_USE = 0;
inline int LIST_ROW = 0;
inline std::string LIST_FILE;
inline std::vector<long> LIST_ROW_LINE;
}  // namespace gwfswrmodule

inline void reset_gwfswrmodule() {
  for (auto& s : gwfswrmodule::SWRSAVE) s.reset();
  gwfswrmodule::SWR = nullptr;
  gwfswrmodule::SECTION_START = {};
  gwfswrmodule::SECTION_STOP = {};
  gwfswrmodule::INPUT_UNIT_IN_USE = 0;
  gwfswrmodule::LIST_ROW = 0;
  gwfswrmodule::LIST_FILE.clear();
  gwfswrmodule::LIST_ROW_LINE.clear();
}
