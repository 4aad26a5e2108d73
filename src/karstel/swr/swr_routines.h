// Routines of the surface-water routing package that its own files share: the set-up parts,
// the period datasets, the geometry and stage tables, the Newton-system structure, the
// reordering and the solution space. All work on the current grid's state.
#pragma once

#include <string>

#include "karstel/swr/swr_state.h"
#include "platform/farray.h"

// Set-up parts.
void swr_read_reaches(int IN);              // datasets 4A and 4B
void SSWR_CHECK_CONNECTIVITY();            // sorts the connection lists, checks symmetry, echoes
void SSWR_BUILD_RCHGRP();                  // reach groups from the group numbers
void swr_echo_reaches();                   // reach and reach-group tables
void swr_read_tabular_items(int IN);       // datasets 4C and 4D
void SSWR_READ_TAB_FILE(int IU, float TOTSIMTIME, gwfswrmodule::TTSDATA& SERIES);
void SSWR_READ_STAGE_FILE(int IU, float TOTSIMTIME, gwfswrmodule::TTABS& ITEM);
void SSWR_ALLO_SOLN(int n);

// Period datasets.
void swr_read_boundaries(int IN);          // dataset 6
void swr_read_stresses(int IN);            // datasets 7 to 9
void swr_echo_boundaries();
void swr_echo_stresses();
void swr_read_geometry(int IN, int KPER);  // datasets 10 and 11, cell map, layer range, echo
void swr_read_structures(int IN);          // datasets 12 and 13 with their echo and checks
void swr_resolve_controlling_structures();
void swr_read_stages(int IN, int KPER);    // dataset 14, default stages, offsets, stage tables
void swr_read_auxiliary(int IN, int KPER); // dataset 15

// Geometry and stage tables.
void SSWR_SET_REACH_GEOTAB(int IRCH, int IGEOTYPE, int IGCNDOP, int NGEOPTS, double GMANNING, double GWIDTH,
                           double GBELEV, double GSSLOPE, double GCND, double GLK, double GCNDLN, double GETEXTD,
                           const plat::Array2<double>& POINTS);
void SSWR_SET_RCHGRP_STAGETAB();
void SSWR_SET_REACH_LAYERS(int IRCH);
double SSWR_TABLE_INTERP8(const plat::Array1<double>& X, const plat::Array1<double>& Y, double x);
// Volume of a reach at a stage; 0 for a reach without a table.
double swr_reach_volume(const gwfswrmodule::TREACH& r, double stage);
// Volume of a group at a group stage.
double swr_group_volume(const gwfswrmodule::TRCHGRP& g, double stage);

// The linear piece of a reach's volume table that holds a stage: the volume is A + (x - B) * M,
// or A alone on a flat piece, for every stage x with LOW < x <= HIGH. Searches that move the
// stage in small steps (bisection, ascending stage lists) keep the piece while the stage stays
// inside it and so get the volume of swr_reach_volume without looking the table up again.
struct ReachVolumePiece {
  double LOW = 0.0, HIGH = -1.0;  // an empty range until the first look-up
  double A = 0.0, B = 0.0, M = 0.0;
  bool FLAT = true;
};
// Whether the reach's table elevations ascend (equal neighbours allowed): only then may a piece
// stand for a range of stages.
bool swr_table_ascending(const gwfswrmodule::TREACH& r);
// Sets p to the piece of r's table that holds stage x; ascending as swr_table_ascending gives it.
// Without ascending elevations, or for a stage that is no number, the piece holds x alone.
void swr_volume_piece(const gwfswrmodule::TREACH& r, double x, bool ascending, ReachVolumePiece& p);
// Adds to sums(j) the volume of reach r at stages(j) + offset, for every j of stages, as
// swr_reach_volume gives it; stages that do not fall are looked up in one pass over the table.
void swr_add_reach_volumes(const gwfswrmodule::TREACH& r, const plat::Array1<double>& stages, double offset,
                           plat::Array1<double>& sums);
// Volume of reach r at stage x, from the piece p when x lies inside it, else after finding it.
// Equals swr_reach_volume(r, x) bit for bit.
inline double swr_piece_volume(const gwfswrmodule::TREACH& r, double x, bool ascending, ReachVolumePiece& p) {
  if (!(p.LOW < x && x <= p.HIGH)) swr_volume_piece(r, x, ascending, p);
  return p.FLAT ? p.A : p.A + (x - p.B) * p.M;
}

// Stage adjustment.
void SSWR_CALC_STGOFFSET(const plat::Array1<int>& RCH, const plat::Array1<double>& STG, int n);
void SSWR_ADJUST_RCHGRP_STAGE();
double SSWR_RCHGRP_STAGEBOUNDS(const gwfswrmodule::TRCHGRP& g, double volume);

// Newton-system structure and reordering.
void SSWR_SET_JACSTRUCT();
void swr_echo_jacstruct();
void SSWR_RCM_ORDER(int n, int m, plat::Array1<int>& XADJ, const plat::Array1<int>& ADJ, plat::Array1<int>& PERM);
void SSWR_INVERSE_PERM(int n, const plat::Array1<int>& PERM, plat::Array1<int>& IPERM);
int SSWR_BANDWIDTH(int n, int m, const plat::Array1<int>& IA, const plat::Array1<int>& JA,
                   const plat::Array1<int>& PERM, const plat::Array1<int>& IPERM);

// ---- Solution: flow terms, structures, connections, residual, Newton solve, routing steps,
// aquifer coupling and its convergence check. Stages are group stages unless a routine says
// reach stage; STG holds one stage per reach group.

// Depth-scaling factor of a depth: 1 at or below DMINDPTH and above DSCALEDPTH.
double swr_depth_factor(double d);
// Reach-table lookups (0 for a reach without a table).
double swr_reach_area(const gwfswrmodule::TREACH& r, double stage);      // surface area
double swr_reach_xarea(const gwfswrmodule::TREACH& r, double stage);     // cross-sectional area
double swr_reach_wetper(const gwfswrmodule::TREACH& r, double stage);    // wetted perimeter
double swr_reach_bottom(const gwfswrmodule::TREACH& r);                   // lowest table elevation

// Single-reach flow terms (reach number, reach stage).
void swr_reach_rain(int IRCH);
double swr_reach_evap(int IRCH, double stage);
double swr_reach_inflows(int IRCH);  // sets QLATFLOW, QUZFLOW, QEXTFLOW terms, returns their sum
// Aquifer exchange with the heads the routing steps see (per-layer HEAD, Newton-correction slots).
double swr_reach_qaq(int IRCH, double stage);
// Aquifer exchange with the current groundwater heads.
double SSWR_CALC_QAQ_GW(int IRCH, double stage);
// The groundwater-side exchange of a reach over the routing steps of the groundwater step.
double SSWR_GW_QAQFLOW(int IRCH);
void swr_reach_boundary_structures(int IRCH, const plat::Array1<double>& STG);
void swr_reach_constant_closure(int IRCH);

// Group forms: totals over the member reaches.
double swr_group_rain(int IRG);
double swr_group_evap(int IRG, double stage);
double swr_group_qaq(int IRG, double stage);
double swr_group_connections(int IRG, const plat::Array1<double>& STG);
double swr_group_inflows(int IRG);
double swr_group_boundary_structures(int IRG, const plat::Array1<double>& STG);
double swr_group_constant_closure(int IRG, double inflow, double rain, double evap, double qaq, double qconn,
                                  double qbc);
double swr_group_volume_at(int IRG, double stage);
void swr_group_end_of_step(int IRG, double volume, double rain, double evap, double qaq, double qbc, double qcr);

// Tabular series.
void swr_update_tabular(float t0, float t1);
double SSWR_TS_STEPVALUE(float t0, float t1, gwfswrmodule::TTSDATA& series);
double SSWR_TS_INTERP(const plat::Array1<float>& times, const plat::Array1<float>& values, float x);

// Structures: discharge (positive out of the own reach) and controls.
double swr_structure_flow(const gwfswrmodule::TSTRUCT& st, int IRCH, const plat::Array1<double>& STG);
void SSWR_GET_STRGATE(float t0, float t1);
void SWR_CALC_STRVALS(const plat::Array1<double>& STG);

// Connections and diffusive-wave routing.
double swr_reach_connections(int IRCH, const plat::Array1<double>& STG);
// Flow into reach n from reach c (c <= 0: no reach; other stage -999 gives free outfall). gn, gc
// are the groups for a group-level evaluation, or values below 1 at reach level.
double swr_dw_flow(int n, int c, int gn, int gc, double sn, double sc, const plat::Array1<double>& STG);
double SSWR_SLOPE_SRCCELL(int ra, int rb, double sa, double sb, double d, const plat::Array1<double>& STG);
double SSWR_SLOPE_INTERP(int ra, int rb, double sa, double sb, double d, const plat::Array1<double>& STG);
void swr_explicit_slopes(const plat::Array1<double>& STG);

// Residual and the solve.
double SSWR_RCHGRP_RESIDUAL(int IRG, const plat::Array1<double>& STG);
void SSWR_RESIDUALS(const plat::Array1<double>& X, plat::Array1<double>& R);
double SSWR_RCHGRP_INFLOW(int IRG);
void swr_size_work();
void SSWR_NEWTON_SOLVE(int& NITER, int& NINNERTOT, plat::Array1<double>& STG, bool& NONCONV);
void swr_solve_driver(int KITER, int KPER, int KSTP);
void swr_coupling_terms();
void swr_convergence_check(int KITER, int& ICNVG, int MXITER);
// A real as ten characters: 1PE10.3 for magnitudes above 999999 or below 0.01, else F10.3.
std::string SSWR_FMT_REAL(float x);

// ---- Budget, summaries and output files ----
// A real as seventeen characters: 1PE17.4 for magnitudes from 9.99999E11 or below 0.1 (0
// excluded), else F17.4; the exponent form also where the fixed form would not fit.
std::string SSWR_FMT_REAL17(float x);
// Report of the SWR steps of the groundwater step in the listing file, and the step files.
void swr_solution_report(int KPER, int KSTP);
void swr_step_files(int KPER, int KSTP);
// Surface-water budget of the groundwater step, with the leakage term as the groundwater budget
// booked it (cumulative out, rate out, cumulative in, rate in; in = from the reaches to the aquifer).
void SSWR_SW_BUDGET(int KPER, int KSTP, float CUMOUT, float RATEOUT, float CUMIN, float RATEIN);
// Puts back the structure control values that SWR step j used for the structures of a reach.
void SSWR_SET_STEP_GATES(int IRCH, int j);
// Output-time buffer of reach stages and the reach stage file.
void swr_stage_output(int KPER, int KSTP);
// Reach-group flows, aquifer-reach flows with the river file, lateral and structure flows, and
// the Froude number summary.
void swr_group_flow_output(int KPER, int KSTP);
void swr_aquifer_flow_output(int KPER, int KSTP);
void swr_lateral_flow_output(int KPER, int KSTP);
void swr_structure_flow_output(int KPER, int KSTP);
void swr_froude_summary(int KPER, int KSTP);
// Moves every reach by the land subsidence of its cell (positive increments lower the land).
void SSWR_SUB_ADJUST(const plat::Array3<float>& SUBINC);
