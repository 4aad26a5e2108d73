// State of the HRU tests: a fresh set of HRU records with their soils and per-HRU values.
#pragma once

namespace hru_test {

// Resets every module and creates n HRUs with default records, empty soils and zeroed values.
void make_hrus(int n);

}  // namespace hru_test
