// Decision-table evaluation and actions.
#pragma once

namespace decision_table_module {
struct DECISION_TABLE;
}

// Evaluates the conditions of table t for object ob (counters at position id): alt_hit of each
// alternative says whether it holds.
void dtbl_conditions(decision_table_module::DECISION_TABLE& t, int ob, int id);
// Runs the selected actions of table t. A channel that runs a table during its day hands the
// outflow (m3) it sends on today as flow_today: its outflow hydrograph still holds yesterday's
// water, and a flow-control action splits today's. Without it an action splits the object's
// outflow hydrograph.
void dtbl_actions(decision_table_module::DECISION_TABLE& t, int ob, int iob, int id,
                  const float* flow_today = nullptr);
