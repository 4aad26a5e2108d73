// Daily steps of the HRUs and "hru_lte" objects.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// The day of the current HRU (hru_module::ihru), in a record of its own.
void hru_daily();
// The same in the caller's record, which the day begins for the current HRU and leaves holding
// the day's values.
void hru_daily(hru_module::HRU_DAY& day);
void hru_lte_daily(int& i);
