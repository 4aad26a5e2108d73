// Decision-table files.
#pragma once

// "lum.dtl": the land-use management tables, with the probabilities of "prob_unif", the HRU
// counts of "land_use" conditions, the database records of the actions and the links of
// conditions to actions.
void dtbl_lum_read();
// "flo_con.dtl": the flow-control tables, with the recall series of "divert" actions; links
// every spatial object to the table its connection record names.
void flo_con_dtl_read();
// Resolves the condition keywords and entries of the release and scenario tables, which the
// readers of "res_rel.dtl" and "scen_lu.dtl" fill.
void dtbl_resolve_read_sets();
// Conditions on the demand of a water-allocation object ("irr_demand_wro") that name an object
// "water_allocation.wro" does not have are reported in "diagnostics.out" with their file, line
// and table; the other conditions are checked against the object counts as their file is read.
// A condition whose object is missing is never met.
void dtbl_check_wro_objects();
// Actions of "lum.dtl" that name, by their options, an object beyond its count in "object.cnt"
// (an irrigation source, the reservoir of a weir) stop the run at the action's line; run after
// the HRUs' schedules are linked to their tables.
void dtbl_check_action_objects();
