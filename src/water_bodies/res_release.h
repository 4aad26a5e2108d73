// Release of a standing water body (reservoir or HRU wetland) by its release decision table.
#pragma once

namespace reservoir_module {
struct WATER_BODY_DAY;
}
namespace decision_table_module {
struct DECISION_TABLE;
}

// Adds to the day's res_outflow.flo (m^3) the release of every action of the water body's release
// decision table `table` (its conditions evaluated) that applies today: all actions of a table
// without alternatives, otherwise those whose outcome is "y" for a hit alternative. Works on the
// water body of the day's record (its storage wbody, balance record wbody_wb, release-table state
// wbody_rel and weir crest wbody_weir_hgt) with its principal and emergency volumes pvol and evol
// (m^3).
void res_release_dtbl(reservoir_module::WATER_BODY_DAY& day, const decision_table_module::DECISION_TABLE& table,
                      float& pvol, float& evol);
