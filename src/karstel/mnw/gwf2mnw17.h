// Multi-node well package, version 1: the well-node data of the grid and the phase routines called
// by the KARSTEL set-up and daily drivers. Each phase receives the grid number last; only grid 1
// is used. Node and well rates are flows into the aquifer (negative for pumping).
#pragma once

#include <string>
#include <string_view>

#include "platform/farray.h"
#include "platform/fchar.h"

namespace mnw1_well_data {
inline plat::Chr<200> AUXPREFIX;  // prefix of the per-site series files
inline int nwell2 = 0;            // well-nodes now defined
inline int mxwel2 = 0;            // room for well-nodes
inline int ICBMNW = 0;            // > 0 cell-by-cell unit; < 0 print node flows, save the grid on |ICBMNW|
inline int IPRTMNW = 0;           // 0 print the stress-period well table
inline int ITCUTOFF = 9999;       // outer iteration after which node rates are held
inline int KREFSP = 1;            // last period whose starting heads are the default reference levels
inline double POWLOSS = 0.0;      // power of the nonlinear well loss
inline double HCLOSEMNW1 = 0.0;   // head closure of the solver in use, the package's small tolerance
inline double HREFMAX = 0.0;      // largest |HREFCELL|
inline plat::Array1<int> IAUXUNIT;      // 1 WEL1, 2 BYNODE, 3 QSUM; < 0 written every step
inline plat::Array3<double> HREFCELL;   // reference head of every cell
inline plat::Array2<double> WELLNODE;   // (1..18, node), column mxwel2 + 1 the end marker
inline plat::Array1<plat::Chr<32>> SITEID;
// Water-quality average of each node after the budget ("QW-Avg"), kept apart from the
// conductances so the next step's wells never see it as one.
inline plat::Array1<double> QWAVG;
// Unit the line reader returns to when a redirected file ends; the redirect unit while none is.
inline int SAVED_INPUT_UNIT = 0;
inline int SAVED_GRID = 0;  // grid whose data were saved, 0 before set-up
}  // namespace mnw1_well_data

void reset_mnw1_well_data();

// Rows of WELLNODE.
namespace mnw1_row {
inline constexpr int NODECELL = 1, QRATE = 2, QACT = 3, QWVALUE = 4, RW = 5, SKIN = 6, HLIMIT = 7, HREFER = 8,
                     QWGROUP = 9, HWELL = 10, CWC = 11, QWFLAG = 12, QOFFFRAC = 13, QONFRAC = 14, QDESIGN = 15,
                     CPLOSS = 16, QBUDGET = 17, WELLNO = 18;
}

// Phases.
void GWF2MNW17AR(int IN, int IUSIP, int IUDE4, int IUZKR, int IUNUSED1, int IUPCG, int IUNUSED2, int IUGMG,
                 std::string_view FNAME, int IGRID);
void GWF2MNW17RP(int IN, int IBCF, int ILPF, int IHUF, int IUPW, int KPER, int IGRID);
void GWF2MNW17AD(int IBCF, int ILPF, int IHUF, int IUPW, int IGRID);
void GWF2MNW17FORM(int KITER, int IBCF, int ILPF, int IHUF, int IUPW, int IGRID);
void GWF2MNW17BUDGET(int NSTP, int KSTP, int KPER, int IGRID);
void GWF2MNW17CLOSE(int IGRID);
void GWF2MNW17FREE(int IGRID);
void SGWF2MNW17PSV(int IGRID);
void SGWF2MNW17SETPTR(int IGRID);

// Input lines. READLINE returns the next line that is no comment, following REDIRECT lines into
// another file (one level) and back at its end or at RETURN CONTROL; IN is the unit read now and
// the package's slot follows it. ISTAT 0 a line, -1 end of input, 1 "<END>", 2 "<STOP>".
void SMNW1_READLINE(int& IN, std::string& LINE, int& ISTAT);
// Up to N numbers from LINE into V(1..N); V(N + 1) the words passed over, V(N + 2) the column of
// the last character of the last number (256 when the line ran out). V must span 1..N + 2.
void SMNW1_READNUMBERS(plat::Array1<double>& V, int N, const std::string& LINE, int& NMISS);
// Nearest integer, halves away from zero.
int SMNW1_NINT(double X);

// Cell-to-well conductance of a node for each flow package (column J, row I, layer K).
double SMNW1_CWC_BCF(int J, int I, int K, double RW, double SKIN, double QACT, double CPLOSS);
double SMNW1_CWC_LPF(int J, int I, int K, double RW, double SKIN, double QACT, double CPLOSS);
double SMNW1_CWC_HUF(int J, int I, int K, double RW, double SKIN, double QACT, double CPLOSS);
double SMNW1_CWC_UPW(int J, int I, int K, double RW, double SKIN, double QACT, double CPLOSS);
// The loss formula shared by the four: transmissivities along rows and columns of a cell of
// widths DX, DY. Never NaN, infinite or negative.
double mnw1_loss_cwc(double Tx, double Ty, double DX, double DY, double RW, double SKIN, double QACT, double CPLOSS);

// Shared steps of the phases.
void mnw1_cell_of(double nodecell, int& J, int& I, int& K);
// Conductance of node m from the active flow package, threshold e for the negligible radius.
double mnw1_node_cwc(int m, double e, int IBCF, int ILPF, int IHUF, int IUPW);
// Opens an output file on one of the package's own units; a unit already in use stops the run,
// naming the input file and line that asked for it.
void mnw1_open_output(int unit, const std::string& path, int IN);
