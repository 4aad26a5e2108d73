// Salt ions: the input tables of the salt files, the solubility products and the work record of
// the equilibrium chemistry, the road-salt loads, the cation-exchanger contents of soil layers and
// aquifers, and the day's salt and other-constituent paths of every HRU.
#pragma once

#include <array>
#include <cstdint>

#include "platform/farray.h"
#include "platform/fchar.h"

namespace salt_module {

// The eight ions, by position: so4, ca, mg, na, k, cl, co3, hco3; and the five minerals:
// CaCO3, MgCO3, CaSO4, MgSO4, NaCl.
inline constexpr int salt_ion_count = 8;
inline constexpr int salt_mineral_count = 5;

// "salt_hru.ini": soil-water concentrations (mg/L) of the ions, then the five mineral percentages.
struct SALT_SOIL_INIT {
  plat::Chr<16> name;
  plat::Array1<float> soil_set;    // 1..ions + 5
  plat::Array1<float> second_set;  // 1..ions + 5, kept and not used
};

// "salt_channel.ini", "salt_irrigation": ion concentrations of a water, mg/L.
struct SALT_WATER_CONC {
  plat::Chr<16> name;
  plat::Array1<float> conc;  // 1..ions
};

// "salt_fertilizer.frt": kg of each of the eight ions per kg of fertilizer.
struct SALT_FERT_FRACTIONS {
  plat::Chr<16> name;
  float frac[salt_ion_count] = {};
};

// One salt ion of a road-salt station; the series of the run's time code only.
struct SALT_ROAD_ION {
  float aa_load = 0.f;             // "aa": yearly load
  plat::Array2<float> daily_load;  // "yr": (day of year 1..366, series year) share of the year's load
  plat::Array1<float> mo_load;     // "mo": load of each month of the series
  plat::Array1<float> yr_load;     // "yr": load of each year of the series
};

// Work record of one equilibrium solve (mol/L unless stated).
struct SALT_EQ_WORK {
  double ion[salt_ion_count] = {};          // so4, ca, mg, na, k, cl, co3, hco3
  double mineral[salt_mineral_count] = {};  // mol per litre of pore water
  double kprime[salt_mineral_count] = {};   // conditional solubility products
  double gamma[7] = {};                     // ca, so4, co3, hco3, mg, na, k
  double ionic = 0.0;
  float ionic_single = 0.f;
  double conc_eq[salt_ion_count] = {};  // mg/L after the solve
  int sweeps = 0;                       // sweeps of the last solve
};

// Solubility products (mol^2/L^2) of the five minerals: single-precision literals held in doubles.
inline constexpr double salt_ksp_gw[salt_mineral_count] = {3.0702E-9f, 4.7937E-6f, 7.888E-5f, 0.007244f, 37.3f};
inline constexpr double salt_ksp_soil[salt_mineral_count] = {3.0702E-9f, 4.7937E-6f, 7.888E-5f, 0.007244f, 37.3f};
// Molar masses of the five minerals, g/mol.
inline constexpr float salt_mineral_g_per_mol[salt_mineral_count] = {100.0f, 84.31f, 136.14f, 120.36f, 58.44f};

// A cation exchanger, a finite store on the soil or aquifer material: the exchangeable ca, mg, na
// and k (kg/ha of a soil layer, kg of an aquifer) and the material that holds them (kg/ha, kg).
// `set` is 0 until the store is started from the starting amounts (meq/100 g) on its material.
struct SALT_EXCHANGER {
  double mass[4] = {};
  double material = 0.0;
  int set = 0;
};

inline plat::Array1<SALT_SOIL_INIT> salt_soil_init_db;
inline int salt_soil_init_count = 0;
inline plat::Array1<SALT_WATER_CONC> salt_channel_init_db;
inline int salt_channel_init_count = 0;
inline plat::Array1<SALT_WATER_CONC> salt_irrigation_db;
inline int salt_irrigation_count = 0;
inline plat::Array1<SALT_FERT_FRACTIONS> salt_fert_db;
inline int salt_fert_on = 0;
inline plat::Array2<float> salt_uptake_rate;  // (plant, ion)
inline int salt_uptake_on = 0;
inline plat::Array2<float> salt_urban_conc;   // (urban type, ion)
inline int salt_urban_count = 0;
inline plat::Array1<float> salt_threshold;    // per plant
inline plat::Array1<float> salt_slope;        // per plant
inline float salt_ec_factor = 0.f;
inline int salt_stress_on = 0;
inline int salt_threshold_shift = 0;
inline int salt_stress_combine = 0;

// Road salt: stations 0..count, each with one record per ion (station 0 empty).
inline plat::Array1<plat::Array1<SALT_ROAD_ION>, 0> salt_road_db;

inline SALT_EQ_WORK salt_eq;
// Concentrations (mg/L) handed between plant water uptake and the single-layer chemistry.
inline std::array<float, salt_ion_count> salt_work_conc = {};

// Per HRU the salt set of "salt_hru.ini" it was given (0: none).
inline plat::Array1<int> hru_salt_set;
// Exchangers: per HRU and soil layer, and per aquifer.
inline plat::Array1<plat::Array1<SALT_EXCHANGER>> hru_salt_exchanger;
inline plat::Array1<SALT_EXCHANGER> aqu_salt_exchanger;
// Mass change (g) of each gwflow solute by the salt chemistry of the current cell and sub-step.
inline plat::Array1<float> gwflow_chem_mass;
// Mineral percentages above 100 found in soil layers so far (reported, then cut to 100).
inline int salt_mineral_cut_count = 0;

// What a soil layer's chemistry reads, its exchanger started: the ions (kg/ha), the layer's
// thickness (mm), bulk density and water (mm), in the order of the layer's soil record, the HRU's
// area (ha), the minerals (percent), and the bytes of the exchanger's masses (kg of ca, mg, na, k)
// and material (kg), +0s without one (an exchanger without material exchanges nothing, as none
// does). Two inputs of the same bits, compared as one block (so a -0 is not a +0, and a NaN is the
// same NaN), give the same solve. No padding: every byte is an input's.
struct SALT_LAYER_INPUT {
  float salt[salt_ion_count];
  float thick;
  float bd;
  float st;
  float area;
  float minerals[salt_mineral_count];
  unsigned char exchanger[5 * sizeof(double)];
};
static_assert(sizeof(SALT_LAYER_INPUT) == (salt_ion_count + 4 + salt_mineral_count) * sizeof(float) + 5 * sizeof(double),
              "a layer's chemistry input has no padding");
// The last solve of a soil layer's chemistry, kept when the solve left the layer's ions, minerals
// and exchanger's masses as it found them, bit for bit: what the chemistry read and the
// concentrations it left (mg/L). A layer whose input is that of its last solve takes those
// concentrations and keeps the rest: the same inputs give the same results. A solve that changed
// the layer is not kept: the layer then holds its results, which are not the inputs the solve
// read. The solubility products are constants of the program.
struct SALT_LAYER_SOLVE {
  SALT_LAYER_INPUT in;
  float conc[salt_ion_count];
  std::uint8_t held = 0;  // 1 while a kept solve is recorded
  // 1 while the water of in.salt, in.st and in.area (as the settling after the day's movement
  // forms it) is known to hold no mineral's two ions above its conditional product.
  std::uint8_t settle_clear = 0;
};
static_assert(sizeof(SALT_LAYER_SOLVE) <= 144, "a layer's record of its last solve stays within 144 bytes");
// Every HRU's layers, HRU after HRU, set up on the first day: HRU j's layer l (1 to
// salt_layer_solve_first(j + 1) - salt_layer_solve_first(j)) at salt_layer_solve_first(j) + l.
inline plat::Array1<SALT_LAYER_SOLVE> salt_layer_solves;
inline plat::Array1<int> salt_layer_solve_first;  // 1..nhru + 1
// When set, every layer is solved every day (the reference the recorded solves must agree with).
inline bool salt_solve_every_layer = false;
// Layer-days of the run that took their last solve's results without solving again.
inline long long salt_layer_solves_recalled = 0;

// A table indexed (HRU, ion or constituent) whose storage keeps one HRU's values together, so
// that the day of one HRU reads and writes one short run of memory: the block is laid out as
// (ion, HRU) and the accessor swaps the two indices. Bounds and index order are those of the
// (HRU, ion) table.
class HruIonTable {
 public:
  void allocate(int lb1, int ub1, int lb2, int ub2, float init = 0.0f) { block_.allocate(lb2, ub2, lb1, ub1, init); }
  bool allocated() const { return block_.allocated(); }
  int lbound(int dim) const { return block_.lbound(3 - dim); }
  int ubound(int dim) const { return block_.ubound(3 - dim); }
  int extent(int dim) const { return block_.extent(3 - dim); }
  std::size_t size() const { return block_.size(); }
  float& operator()(int j, int i) { return block_(i, j); }
  const float& operator()(int j, int i) const { return block_(i, j); }
  void fill(float x) { block_.fill(x); }
  // Whether the table holds HRU j.
  bool holds(int j) const { return block_.allocated() && j >= block_.lbound(2) && j <= block_.ubound(2); }
  // One HRU's values lie together: (j, i) is row(j)[i - 1], row(j) being the place of ion 1 of
  // HRU j (the table must hold ion 1), so the day of one HRU may run over its row with a plain
  // pointer.
  float* row(int j) { return &block_(1, j); }
  const float* row(int j) const { return &block_(1, j); }

 private:
  plat::Array2<float> block_;
};

// One HRU's row of a day's path table, read: its values and the number of ions it holds (0 when
// the table does not hold the HRU). An ion beyond the row has no path that day: 0.
struct HruIonRow {
  const float* v = nullptr;
  int n = 0;
  HruIonRow() = default;
  HruIonRow(const HruIonTable& a, int j) {
    if (a.holds(j) && a.ubound(2) >= 1) {
      v = a.row(j);
      n = a.ubound(2);
    }
  }
  float operator()(int i) const { return i <= n ? v[i - 1] : 0.0f; }
};

// The day's paths of every HRU (HRU x ion or constituent, kg/ha), zeroed at the start of its day;
// the runoff, lateral, tile and percolation rows by the soil movement, which writes them.
inline HruIonTable salt_surq, salt_latq, salt_tile, salt_perc, salt_gwup, salt_wetq, salt_wtsp;
inline HruIonTable cs_surq, cs_latq, cs_tile, cs_perc, cs_gwup, cs_wetq, cs_wtsp;
// Salt and other constituents in the urban runoff of the impervious area, and the sorbed other
// constituents that leave on the eroded sediment (kg/ha); they leave with the surface runoff.
inline HruIonTable salt_urbq, cs_urbq, cs_sedm;

inline void reset_salt_module() {
  salt_soil_init_db = {};
  salt_soil_init_count = 0;
  salt_channel_init_db = {};
  salt_channel_init_count = 0;
  salt_irrigation_db = {};
  salt_irrigation_count = 0;
  salt_fert_db = {};
  salt_fert_on = 0;
  salt_uptake_rate = {};
  salt_uptake_on = 0;
  salt_urban_conc = {};
  salt_urban_count = 0;
  salt_threshold = {};
  salt_slope = {};
  salt_ec_factor = 0.f;
  salt_stress_on = 0;
  salt_threshold_shift = 0;
  salt_stress_combine = 0;
  salt_road_db = {};
  salt_eq = {};
  salt_work_conc = {};
  hru_salt_set = {};
  hru_salt_exchanger = {};
  aqu_salt_exchanger = {};
  gwflow_chem_mass = {};
  salt_mineral_cut_count = 0;
  salt_layer_solves = {};
  salt_layer_solve_first = {};
  salt_solve_every_layer = false;
  salt_layer_solves_recalled = 0;
  salt_surq = {};
  salt_latq = {};
  salt_tile = {};
  salt_perc = {};
  salt_gwup = {};
  salt_wetq = {};
  salt_wtsp = {};
  cs_surq = {};
  cs_latq = {};
  cs_tile = {};
  cs_perc = {};
  cs_gwup = {};
  cs_wetq = {};
  cs_wtsp = {};
  salt_urbq = {};
  cs_urbq = {};
  cs_sedm = {};
}

}  // namespace salt_module
