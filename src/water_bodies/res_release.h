// Release of a standing water body (reservoir or HRU wetland) by its release decision table.
#pragma once

// Adds to res_outflow.flo (m^3) the release of every action of the current decision table
// (decision_table_module::current_dtbl, its conditions evaluated) that applies today: all
// actions of a table without alternatives, otherwise those whose outcome is "y" for a hit
// alternative. Works on the water body the caller selected (reservoir_module::wbody, wbody_wb,
// wbody_rel, wbody_weir_hgt) with its principal and emergency volumes pvol and evol (m^3); `id`
// is the reservoir or HRU number and `table` the table's number.
void res_release_dtbl(int& id, int& table, float& pvol, float& evol);
