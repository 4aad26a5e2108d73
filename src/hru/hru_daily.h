// Daily steps of the HRUs and "hru_lte" objects.
#pragma once

void hru_daily();
void hru_lte_daily(int& i);
