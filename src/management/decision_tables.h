// Decision-table evaluation and actions.
#pragma once

void dtbl_conditions(int& ob, int& id);
// Runs the selected actions of the table. A channel that runs a table during its day hands the
// outflow (m3) it sends on today as flow_today: its outflow hydrograph still holds yesterday's
// water, and a flow-control action splits today's. Without it an action splits the object's
// outflow hydrograph.
void dtbl_actions(int& ob, int& iob, int& id, const float* flow_today = nullptr);
