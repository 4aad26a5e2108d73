// A one-HRU fixture of the pesticide and pathogen tests: two soil layers, two plants, the
// constituent lists, the databases and the pools, every value set by hand.
#pragma once

namespace pest_test {

// HRU 1 of area_ha with two layers (100 and 300 mm thick, 1.3 Mg/m3, 30 and 60 mm of upper-limit
// water, 20 and 40 mm of soil water, 1 % organic carbon), two plants and the given numbers of
// pesticides and pathogens, each linked to database record of its own position (all values 0).
void make_hru(float area_ha, int npest, int npath);

}  // namespace pest_test
