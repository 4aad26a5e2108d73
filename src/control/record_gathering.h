// Lays each HRU's records out together before the first day.
#pragma once

// Copies the HRUs' soil, plant, residue, pesticide, pathogen, salt and constituent records, and
// the constituent masses of their objects, HRU after HRU into one region, so that the day reads
// one HRU's values from one stretch of memory. Values are unchanged; only their places move.
void gather_hru_records();
