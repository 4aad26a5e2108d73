// Daily steps of the HRUs and "hru_lte" objects.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// The day of HRU j, in a record of its own.
void hru_daily(int j);
// The same in the caller's record, which the day begins for HRU j and leaves holding the day's
// values.
void hru_daily(int j, hru_module::HRU_DAY& day);
void hru_lte_daily(int i);
