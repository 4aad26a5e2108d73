// ZKR Newton solver: the solver block of the grid (settings, numbering of the active cells,
// compressed-row Jacobian, work arrays, iteration state) and the routines that the KARSTEL
// set-up and daily drivers, the flow packages and the tests call.
//
// Numbering and matrix, as the flow and boundary packages use them:
//   IACTNUM(j,i,k)  number n (1..NACT) of cell (column j, row i, layer k) in the system, 0 when
//                   the cell is outside it (no-flow, thin or isolated at set-up);
//   ACTCELL(n,1..3) layer, row and column of cell n;
//   IROWST(n)       position in JCOLNUM/AMAT of the first entry of row n, which is always the
//                   diagonal: a package adds a head derivative of cell (j,i,k) to
//                   AMAT(IROWST(IACTNUM(j,i,k)));
//   HSAVED(j,i,k)   heads at the start of the outer iteration (at the end of a time step, its
//                   final heads), from which the flow package restores HNEW.
#pragma once

#include <string>

#include "platform/farray.h"

// ---- Routines of the drivers ----

// Reads the package file on unit IN, echoes it, numbers the cells, builds the matrix structure
// and sets up the chosen linear solver. MXITER receives the outer-iteration limit.
void GWF2ZKR1AR(int IN, int& MXITER, int IULAK, int IGRID);
// One Newton outer iteration of the current time step; ICNVG is 1 when the step has converged.
void GWF2ZKR1SOLVE(int KITER, int& ICNVG, int KSTP, int KPER, int MXITER, int IULAK, int IGRID);
// After a time step: keeps its final heads as the saved heads, then gives the dry-cell head to
// variable-head cells of convertible layers that stand less than 0.002 above their bottom.
void GWF2ZKR1DRYHEAD();
void GWF2ZKR1DEALLOC(int IGRID);
void GMRES7DEALLOC(int IGRID);
void XMD7DEALLOC(int IGRID);
// After the step's outputs: the step's final heads back into HNEW, so that the dry-cell head
// reaches neither the next time step nor the linkage as the head of an active cell.
void GWF2ZKR1RESTOREHEADS();
// The solver block of grid IGRID becomes current / is recorded as grid IGRID's.
void SGWF2ZKR1SETPTRS(int IGRID);
void SGWF2ZKR1SAVEPTRS(int IGRID);

// ---- Steps of the solver, callable one by one ----

// Reads the next record of unit IN that does not begin with '#' into LINE (200 characters and
// one blank beyond), echoing the comment records, whatever their length, to IOUT; a longer data
// record stops the run.
void read_solver_line(int IN, int IOUT, std::string& LINE);
// Next number item of LINE from column ICOL, as an integer or as a single-precision real
// widened; a line that ends before the item stops the run naming the item.
int solver_line_int(std::string& LINE, int& ICOL, int IN, const char* name);
double solver_line_real(std::string& LINE, int& ICOL, int IN, const char* name);

// Set-up steps after the input line: thin-cell check and head copy, numbering with the
// isolated-cell check, entry count, allocation and structure.
void GWF2ZKR1NUMBER();
int GWF2ZKR1COUNTNZ();
int GWF2ZKR1FILLSTRUCT();
// Cell terms of cell (j,i,k) into the cell-term fields, with fixed or upstream-weighted
// horizontal conductances.
void GWF2ZKR1TERMS(int J, int I, int K);
void GWF2ZKR1TERMSUPW(int J, int I, int K);
// Residual of the cell whose terms were gathered last.
double GWF2ZKR1CELLRES();
// Root-sum-of-squares residual of the variable-head cells; RESMAX and its cell.
double GWF2ZKR1RESNORM(int& JMAX, int& IMAX, int& KMAX);
// Derivative dS/dh of the smoothed saturated fraction of a cell of layer K.
double GWF2ZKR1DSATDH(double H, double TOP, double BOT, int K);
void GWF2ZKR1DNEWTON();
// Newton system of the current heads into AMAT, BRHS and XSOLN (start vector).
void GWF2ZKR1ASSEMBLE();
void GWF2ZKR1SAVEHEADS();
void GWF2ZKR1BACKTRACK(int& JMAX, int& IMAX, int& KMAX);
void GWF2ZKR1BOTADJ(int N);
double GWF2ZKR1ADDSAT(double SUM, int J, int I, int K);
// Damped head change from the solved heads in XSOLN.
void GWF2ZKR1UPDATE(int& JDHMAX, int& IDHMAX, int& KDHMAX, int KOUTER);
// Backtracking decision of outer iteration KOUTER (sets IBTRKNOW).
void GWF2ZKR1BTRKDECIDE(int KOUTER);
// Linear solve of a solving outer iteration by the xMD solver.
void GWF2ZKR1XMDSOLVE(int KOUTER);

// ---- Solver block ----

namespace zkr_solver_block {
// Input values.
inline double HEADCRIT = 0.0, FLOWTOL = 0.0, SMOOTHFRAC = 0.0;
inline int LINSOLV = 0, IPRITER = 0, IBOTADJ = 0, IOPTSET = 0, ICONTINUE = 0;
inline double DBDRED = 0.0, DBDINC = 0.0, DBDRELAX = 0.0, MOMENTUM = 0.0;
inline int IBTRK = 0, NBTRKMAX = 0;
inline double BTRKTOL = 1.0, BTRKRED = 1.0;

// Counts, numbering and compressed-row structure.
inline int NACT = 0, NEQN = 0, NNZCOUNT = 0, NNZ = 0;
inline plat::Array3<int> IACTNUM;  // (column, row, layer)
inline plat::Array2<int> ACTCELL;  // (number, 1..3): layer, row, column
inline plat::Array1<int> IROWST;   // 1..NEQN+1
inline plat::Array1<int> JCOLNUM;  // 1..NNZCOUNT
inline plat::Array1<double> AMAT;  // 1..NNZCOUNT

// Work arrays of the outer iteration.
inline plat::Array1<double> BRHS, XSOLN, DBDWT, DBDAVG;  // 1..NEQN
inline plat::Array2<double> DNEWTON;                     // (1..NEQN, face 1..6)
inline plat::Array3<double> HSAVED;                      // (column, row, layer)

// Iteration state.
inline int NOUTIT = 0, IBTRKNOW = 0, NBTRK = 0;
inline double DHMAX = 0.0, DHMAXOLD = 0.0, RESMAX = 0.0;
inline double RESNORM = 0.0, RESNORMOLD = 0.0, RESBTRK = 0.0;
inline int IPCERR = 0;

// Terms of the cell gathered last: its head, the packages' head coefficient and right-hand
// side, and per face the neighbour's head and the conductance toward it (0 without one).
inline double HCELL = 0.0, DIAGCELL = 0.0, RHSCELL = 0.0;
inline double HLAYM = 0.0, CLAYM = 0.0, HROWM = 0.0, CROWM = 0.0, HCOLM = 0.0, CCOLM = 0.0;
inline double HCOLP = 0.0, CCOLP = 0.0, HROWP = 0.0, CROWP = 0.0, HLAYP = 0.0, CLAYP = 0.0;

// Kept by the outer iteration from one call to the next: inner iterations of the call and of
// the time step, the residual reported by GMRES, and the cell of DHMAX.
inline int LINITS = 0, LINITSTOT = 0;
inline double LINRES = 0.0;
inline int JDHMAX = 1, IDHMAX = 1, KDHMAX = 1;
// Grid whose block was recorded at set-up (0 before).
inline int IGRIDSAVED = 0;
}  // namespace zkr_solver_block

inline void reset_zkr_solver_block() {
  using namespace zkr_solver_block;
  HEADCRIT = 0.0;
  FLOWTOL = 0.0;
  SMOOTHFRAC = 0.0;
  LINSOLV = 0;
  IPRITER = 0;
  IBOTADJ = 0;
  IOPTSET = 0;
  ICONTINUE = 0;
  DBDRED = 0.0;
  DBDINC = 0.0;
  DBDRELAX = 0.0;
  MOMENTUM = 0.0;
  IBTRK = 0;
  NBTRKMAX = 0;
  BTRKTOL = 1.0;
  BTRKRED = 1.0;
  NACT = 0;
  NEQN = 0;
  NNZCOUNT = 0;
  NNZ = 0;
  IACTNUM.deallocate();
  ACTCELL.deallocate();
  IROWST.deallocate();
  JCOLNUM.deallocate();
  AMAT.deallocate();
  BRHS.deallocate();
  XSOLN.deallocate();
  DBDWT.deallocate();
  DBDAVG.deallocate();
  DNEWTON.deallocate();
  HSAVED.deallocate();
  NOUTIT = 0;
  IBTRKNOW = 0;
  NBTRK = 0;
  DHMAX = 0.0;
  DHMAXOLD = 0.0;
  RESMAX = 0.0;
  RESNORM = 0.0;
  RESNORMOLD = 0.0;
  RESBTRK = 0.0;
  IPCERR = 0;
  HCELL = DIAGCELL = RHSCELL = 0.0;
  HLAYM = CLAYM = HROWM = CROWM = HCOLM = CCOLM = 0.0;
  HCOLP = CCOLP = HROWP = CROWP = HLAYP = CLAYP = 0.0;
  LINITS = 0;
  LINITSTOT = 0;
  LINRES = 0.0;
  JDHMAX = IDHMAX = KDHMAX = 1;
  IGRIDSAVED = 0;
}
