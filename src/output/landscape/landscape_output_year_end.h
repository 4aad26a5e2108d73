// Yearly resets of the landscape output accumulators.
#pragma once

void hru_lte_output_year_reset();
void hru_output_year_reset(int j);
