// Openers of the HRU, hru_lte, landscape-unit, basin, crop-yield and carbon output tables.
#pragma once

void open_landscape_outputs();
void open_mgt_output();
void open_yield_outputs();
void open_carbon_text_outputs();
