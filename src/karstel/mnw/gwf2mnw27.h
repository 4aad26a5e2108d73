// Multi-node well package, version 2, and well information: the package's well data and the
// phase routines called by the KARSTEL set-up and daily drivers. Each phase receives the grid
// number last; only grid 1 is used.
#pragma once

#include <string_view>
#include <vector>

#include "platform/farray.h"
#include "platform/fchar.h"

namespace mnw2_well_data {
inline int NACTIVE = 0;    // wells listed as active in the current stress period
inline int MNWMAX = 0;     // number of wells defined in the first stress period
inline int NWELLVAR = 30;  // rows of WELLVAR: 30 plus the auxiliary names stored
inline int IWL2CB = 0;     // > 0 cell-by-cell unit; < 0 print node flows and save the grid on |IWL2CB|
inline int MNWPRNT = 0;    // print level 0, 1 or 2
inline int NODEMAX = 0;    // node and interval capacity: (MNWMAX + 10) x NLAY + 25
inline int NODEUSED = 0;   // node columns assigned
inline int INTUSED = 0;    // open-interval columns assigned
inline double HCLOSEMNW = 0.0;  // head closure of the solver in use, the package's small tolerance
inline plat::Array2<double> WELLVAR;     // (row, well)
inline plat::Array2<double> NODEVAR;     // (1..34, node)
inline plat::Array2<double> SCREENVAR;   // (1..11, open interval)
inline plat::Array3<double> CapTable;    // (well, 1..27, 1 lift | 2 discharge)
inline plat::Array1<plat::Chr<20>> WELLID;  // 1..MNWMAX + 1, upper case
inline plat::Array1<plat::Chr<16>> AUXNAME; // 1..20, at most 5 filled
inline int SAVED_GRID = 0;  // grid whose data were saved, 0 before set-up
}  // namespace mnw2_well_data

inline void reset_mnw2_well_data() {
  using namespace mnw2_well_data;
  NACTIVE = 0;
  MNWMAX = 0;
  NWELLVAR = 30;
  IWL2CB = 0;
  MNWPRNT = 0;
  NODEMAX = 0;
  NODEUSED = 0;
  INTUSED = 0;
  HCLOSEMNW = 0.0;
  WELLVAR.deallocate();
  NODEVAR.deallocate();
  SCREENVAR.deallocate();
  CapTable.deallocate();
  WELLID.deallocate();
  AUXNAME.deallocate();
  SAVED_GRID = 0;
}

// Observation companion of the wells: output switches (units of files the name file opened, 0 for
// none), the observed sites and their values (rows: 1 well index, 2 cumulative volume, 3 unit of
// the site file, 4 node-rate switch, 5 borehole-flow switch).
namespace mnwi_data {
inline int Wel1flag = 0;
inline int QSUMflag = 0;
inline int BYNDflag = 0;
inline int MNWOBS = 0;
inline plat::Array1<plat::Chr<20>> SITENAME;  // 1..MNWOBS + 1
inline plat::Array2<double> SITEVAR;          // (1..5, site)
}  // namespace mnwi_data

inline void reset_mnwi_data() {
  using namespace mnwi_data;
  Wel1flag = 0;
  QSUMflag = 0;
  BYNDflag = 0;
  MNWOBS = 0;
  SITENAME.deallocate();
  SITEVAR.deallocate();
}

void MNW2_READ_OPTIONS(int IN, int IGRID);
void MNWI_READ(int IN, int IUMNW2, int IGRID);
void MNW2_READ_STRESS(int IN, int KPER, int IUSIP, int IUDE4, int IUNUSED, int IUPCG, int IGWT, int IUZKR, int IGRID);
void MNWI_PREP_SITES(int IN, int IUNUSED, int IGRID);
void MNW2_ADVANCE(int KSTP, int KPER, int IUPW, int IGRID);
void MNW2_FORMULATE(int KITER, int IUPW, int KSTP, int KPER, int IGRID);
void MNW2_BUDGET(int KSTP, int KPER, int IUPW, int IGRID);
void MNWI_WRITE(int NSTP, int KSTP, int KPER, int IGRID);
void MNW2_DEALLOC(int IGRID);
void MNWI_DEALLOC(int IGRID);

void MNW2_SAVE_POINTERS(int IGRID);
void MNW2_LOAD_POINTERS(int IGRID);
void MNWI_SAVE_POINTERS(int IGRID);
void MNWI_LOAD_POINTERS(int IGRID);

// Flow inside the bore at each node of well IW (node row 27): the rates of the nodes above, less
// the whole well rate from the pump node down. Stops when the pump cell is not a node of the well.
void MNW2_BOREHOLE_FLOWS(int IW, int IGRID);

// Steps the phases use, exported for the tests.
// Conductance between a cell and the well bore for one open piece of screen (loss code 0 none,
// 1 Thiem, 2 skin, 3 general, 4 specified). B returns the linear loss used; SKIN returns the
// dimensionless skin coefficient for the skin loss.
double MNW2_PIECE_CWC(int LOSSTYPE, double Tx, double Ty, double DX, double DY, double Rw, double Rskin,
                      double Kskin, double& B, double C, double P, double b, double Qn, std::string_view WELLID,
                      double& SKIN, int IW, int J, int I, int K, int IUPW);
// Conductance of a slanted piece of well of length L with map angle and tilt in degrees (tilt 0
// straight down), from the conductances along the three axes with Peaceman radii; b is half the
// saturated thickness of the cell.
double MNW2_SLANTED_SEGMENT_CWC(double L, double ANGLE, double TILT, int LOSSTYPE, double Tx, double Ty, double DX,
                                double DY, double Rw, double Rskin, double Kskin, double B, double C, double P,
                                double b, double Qn, std::string_view WELLID, double Kz);
// Conductances of the nodes FIRSTNODE..LASTNODE of a well whose nodes leave the column of its
// first node; with IPRINT 1 their conductance-table rows and the well's segment table.
void MNW2_NONVERTICAL_CWC(int IGRID, int LOSSTYPE, int NNODES, int FIRSTNODE, int LASTNODE, int IW, int KSTP, int KPER,
                          int IPRINT, double PPFRAC, int IUPW);
// Partial penetration: the dimensionless screen (depths of its top and bottom below the saturated
// top, as fractions of the saturated thickness) and the well's anisotropy term (Kz/Kh)(Rw/b)^2.
struct Mnw2PpParams {
  double betaw = 0.0, dD = 0.0, lD = 0.0;
};
double MNW2_BESSEL_I0(double x);
double MNW2_BESSEL_I1(double x);
double MNW2_BESSEL_K0(double x);
double MNW2_BESSEL_K1(double x);
// Gaver-Stehfest weights V(1..N) of an even N; element 0 is unused.
std::vector<double> MNW2_STEHFEST_WEIGHTS(int N);
// Dimensionless drawdown at the well radius of a fully penetrating line source at time tD.
double MNW2_LINE_SOURCE_DRAWDOWN(double tD);
// Dimensionless drawdown at a partially penetrating well of finite radius at time tD.
double MNW2_PP_DRAWDOWN(double tD, const Mnw2PpParams& P);
// Head loss dpp of node n for partial penetration: places its screen in the cell when not yet
// placed (rows 20, 21) and returns the loss with the screen and a status: 1 converged, -1
// significant but not converged, 0 never significant. L, zt, zb: overlap length and clipped top
// and bottom of the node's last interval, for nodes built from intervals.
double MNW2_PP_HEADLOSS(int n, double top, double bot, double f, double Rw, bool by_intervals, double L, double zt,
                        double zb, bool several_intervals, int laytranhd, double& screen_top, double& screen_bot,
                        int& status);
// Cell-to-well conductances of every node of every active well.
void MNW2_COMPUTE_CWC(int IGRID, int KSTP, int KPER, int KITER, int IFORM, int IUPW);
// Well head and node rates of well IW for the current iterate.
void MNW2_SOLVE_WELL_HEAD(int IGRID, int KPER, int KSTP, int IW, int KITER, int IUPW);
// Signed rate of the pump-capacity table of well IW at the current lift.
double MNW2_CAPACITY_LOOKUP(int IW);

// The scan shared by the cell-property loaders of the flow packages: for every node of every
// well whose active flag is exactly 1, `cell_props` gives the transmissivities along rows and
// columns and the vertical conductivity of the node's cell (column J, row I, layer K), which are
// stored in the node's rows 16, 17 and 33 (the vertical conductivity in single precision).
void mnw2_load_node_properties(int IGRID, void (*cell_props)(int J, int I, int K, double& TX, double& TY, double& KZ));
