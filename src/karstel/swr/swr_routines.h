// Routines of the surface-water routing package that its own files share: the set-up parts,
// the period datasets, the geometry and stage tables, the Newton-system structure, the
// reordering and the solution space. All work on the current grid's state.
#pragma once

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
