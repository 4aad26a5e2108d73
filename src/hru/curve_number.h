// Curve numbers of the HRUs and the retention curve derived from them.
#pragma once

// Sets the HRU's curve number of average moisture to cnn and derives the retention of the
// driest soil and the two coefficients of the retention curve against soil water.
void cn2_retention_update(float& cnn, int j);
// Takes the HRU's curve number from its land use's curve-number row by hydrologic soil group.
void mgt_cn2_update(int j);
// Runs mgt_cn2_update for every HRU.
void hru_cn2_init_all();
