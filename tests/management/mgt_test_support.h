// State of the management tests: HRUs on a layered loam with nutrient pools and a community of
// one crop, the management databases the operations name, and sums for mass balances.
#pragma once

#include <initializer_list>
#include <string>

namespace mgt_test {

// Resets every module and makes n HRUs of 10 ha on a loam whose layers end at 10 mm and the
// given depths, with their nutrient pools, under carbon code `carbon`; each has one growing
// corn plant of `biomass` kg/ha (roots 20 percent) and `residue` kg/ha of surface residue.
void make_hrus(int n, std::initializer_list<float> depths = {300.f, 1000.f}, int carbon = 0, float biomass = 0.f,
               float residue = 0.f, int plants = 1);
// Management databases: fertilizer 1 "urea" (mineral N, 20 percent ammonium), 2 "manure"
// (organic N and P), tillage 1 "plow" (eff 0.8, 150 mm), 2 "shallow" (eff 1, 5 mm),
// harvest 1 "hay" (biomass, hi 0.5, eff 0.8), 2 "spuds" (tuber, eff 0.9), chem-app 1 "broadcast"
// (app_eff 1, surf_frac 0.6), 2 "surface" (surf_frac 1).
void make_mgt_db();
// Total N and P of HRU j: mineral and organic soil pools, surface residue and plants.
double total_n(int j);
double total_p(int j);
// Organic mass and carbon of HRU j's plants, surface residue and soil residue and humus.
double total_mass(int j);
// Text of a file, and its lines.
std::string file_text(const char* path);

}  // namespace mgt_test
