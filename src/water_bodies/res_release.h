// Release of a standing water body (reservoir or HRU wetland) by its release decision table.
#pragma once

namespace reservoir_module {
struct WATER_BODY_DAY;
}

// Adds to the day's res_outflow.flo (m^3) the release of every action of the current decision
// table (decision_table_module::current_dtbl, its conditions evaluated) that applies today: all
// actions of a table without alternatives, otherwise those whose outcome is "y" for a hit
// alternative. Works on the water body of the day's record (its storage wbody, balance record
// wbody_wb, release-table state wbody_rel and weir crest wbody_weir_hgt) with its principal and
// emergency volumes pvol and evol (m^3); `id` is the reservoir or HRU number and `table` the
// table's number.
void res_release_dtbl(reservoir_module::WATER_BODY_DAY& day, int& id, int& table, float& pvol, float& evol);
