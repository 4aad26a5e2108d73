// Decision-table evaluation and actions.
#pragma once

void dtbl_conditions(int& ob, int& id);
void dtbl_actions(int& ob, int& iob, int& id);
