// Salt minerals of gwflow cells in the daily solute transport: each transport sub-step brings a
// cell's salt ions to equilibrium with its minerals, the dissolved or precipitated mass joins the
// cell's solute mass in full and is booked as the mineral term, and what the minerals lose is
// what the water and its sorbed part gain.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_daily.h"
#include "gwflow/gwflow_module.h"
#include "gwflow_support.h"

namespace {

using gwflow_module::gw_cell;
using gwflow_module::gw_minerals;
using gwflow_module::gw_solute;

constexpr int kSaltSolutes = 10;  // no3, p, then the eight salt ions
constexpr int kMinl = 16;         // mineral slot of the solute terms
constexpr int kSorb = 17;         // sorption slot

// `n` cells of 100 m x 100 m side by side at a head of 30 m above their bottom (Sy 0.2, 60000 m3
// of water each), so no water moves between them; eight salt ions beside nitrate and phosphorus,
// retarded by `retard`, with `ntsub` transport sub-steps and dispersion between the cells.
void salt_chem_cells(int n, float retard, int ntsub) {
  using namespace gwflow_module;
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.salt_list.num = 8;
  cat.salt_list.names.allocate(1, 8);
  gwflow_test::cell_row(std::vector<gwflow_test::RowCell>(static_cast<std::size_t>(n)));
  auto& c = gw_control;
  c.solute_flag = 1;
  c.salt_flag = 1;
  c.minerals_flag = true;
  c.n_minerals = 5;
  c.n_solutes = kSaltSolutes;
  c.n_tsub = ntsub;
  c.disp_coef = 5.0f;
  gw_solute.allocate(1, kSaltSolutes, 1, n);
  sol_terms_day.allocate(1, kSaltSolutes, 1, n);
  sol_terms_yr.allocate(1, kSaltSolutes, 1, n);
  sol_retard.allocate(1, kSaltSolutes, retard);
  sol_rate.allocate(1, kSaltSolutes, 0.0f);
  solute_bal_yr.allocate(1, 19, 1, kSaltSolutes, 0.0f);
  solute_bal_aa.allocate(1, 19, 1, kSaltSolutes, 0.0f);
  solute_name.allocate(1, kSaltSolutes);
  gw_minerals.allocate(1, 5, 1, n, 0.0f);
  auto& t = time_module::sim_time;
  t.yr = 2001;
  t.jday = 1;
  t.nbyr = 1;
}

// Sets the concentration (g/m3) of solute s in cell i with the mass it implies.
void salt_chem_conc(int s, int i, float conc) {
  auto& e = gw_solute(s, i);
  e.conc = conc;
  const auto& g = gw_cell(i);
  e.mass = conc * (g.head - g.bottom) * g.area * g.sy;
}

double salt_chem_cell_mass(int s) {
  double m = 0.0;
  for (int i = 1; i <= gwflow_module::gw_control.ncell; ++i) m += gw_solute(s, i).mass;
  return m;
}

double salt_chem_term(int s, int slot) {
  double m = 0.0;
  for (int i = 1; i <= gwflow_module::gw_control.ncell; ++i) m += gwflow_module::sol_terms_yr(s, i)(slot);
  return m;
}

// Gypsum (g) held by the aquifer material of the cells: percent of 1.855 t/m3 of the saturated
// bulk volume.
double salt_chem_gypsum(const std::vector<float>& percent) {
  double g = 0.0;
  for (int i = 1; i <= gwflow_module::gw_control.ncell; ++i) {
    const auto& c = gw_cell(i);
    g += percent[static_cast<std::size_t>(i - 1)] / 100.0 * 1.855e6 * (c.head - c.bottom) * c.area;
  }
  return g;
}

}  // namespace

// Gypsum dissolves into two cells of unlike water; with any retardation and number of transport
// sub-steps the cells' salt changes by the mineral term alone (dispersion moves salt between them
// only), and the gypsum lost is what the water and its sorbed part gained.
TEST(GwflowSaltChem, MineralsGiveTheWaterWhatTheyLose) {
  struct Case {
    float retard;
    int ntsub;
  };
  for (const Case& c : {Case{1.0f, 1}, Case{1.0f, 2}, Case{2.0f, 3}}) {
    gwflow_test::GwProject p;
    salt_chem_cells(2, c.retard, c.ntsub);
    salt_chem_conc(3, 2, 240.0f);  // so4
    salt_chem_conc(4, 2, 100.0f);  // ca
    gw_minerals(3, 1) = 1.0f;
    gw_minerals(3, 2) = 0.5f;
    const double gypsum_before = salt_chem_gypsum({gw_minerals(3, 1), gw_minerals(3, 2)});
    double before[kSaltSolutes + 1];
    for (int s = 1; s <= kSaltSolutes; ++s) before[s] = salt_chem_cell_mass(s);
    gwflow_simulate();
    double gained = 0.0, sorbed = 0.0;
    for (int s = 1; s <= kSaltSolutes; ++s) {
      const double change = salt_chem_cell_mass(s) - before[s];
      EXPECT_NEAR(change, salt_chem_term(s, kMinl), 1e-4 * (1.0 + before[s] + std::abs(change)))
          << "solute " << s << " R " << c.retard << " sub-steps " << c.ntsub;
      gained += change;
      sorbed += salt_chem_term(s, kSorb);
    }
    // Only the ions of gypsum come from the minerals.
    EXPECT_GT(salt_chem_term(3, kMinl), 0.0);
    EXPECT_GT(salt_chem_term(4, kMinl), 0.0);
    for (int s : {1, 2, 5, 6, 7, 8, 9, 10}) EXPECT_DOUBLE_EQ(salt_chem_term(s, kMinl), 0.0) << s;
    const double lost = gypsum_before - salt_chem_gypsum({gw_minerals(3, 1), gw_minerals(3, 2)});
    EXPECT_GT(lost, 0.0);
    EXPECT_NEAR(lost, gained + sorbed, 2e-3 * lost) << "R " << c.retard << " sub-steps " << c.ntsub;
    if (c.retard == 1.0f) {
      EXPECT_NEAR(sorbed, 0.0, 1e-6 * lost);
    }
    // The first cell's water, free of salt at the start, reaches at least gypsum's solubility in
    // pure water (356 mg/L of calcium; each sub-step's activities let a little more dissolve).
    EXPECT_GT(gw_solute(4, 1).conc, 355.0f) << "R " << c.retard << " sub-steps " << c.ntsub;
  }
}

// Without the minerals file, or without salt ions among the solutes, no chemistry runs.
TEST(GwflowSaltChem, NoMineralsNoChemistry) {
  for (int variant = 0; variant < 2; ++variant) {
    gwflow_test::GwProject p;
    salt_chem_cells(1, 1.0f, 2);
    gw_minerals(3, 1) = 1.0f;
    if (variant == 0) gwflow_module::gw_control.minerals_flag = false;
    else gwflow_module::gw_control.salt_flag = 0;
    salt_chem_conc(4, 1, 50.0f);
    gwflow_simulate();
    EXPECT_NEAR(gw_solute(4, 1).conc, 50.0f, 1e-3f) << variant;
    EXPECT_FLOAT_EQ(gw_minerals(3, 1), 1.0f) << variant;
    EXPECT_DOUBLE_EQ(salt_chem_term(4, kMinl), 0.0) << variant;
  }
}
