// Selenate, selenite and boron in the gwflow cells: the reaction rates of one cell by hand, and a
// day of the grid in which reduction only moves selenium from selenate to selenite.
#include <gtest/gtest.h>

#include <vector>

#include "constituents/constituent_mass_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_daily.h"
#include "gwflow/gwflow_module.h"
#include "gwflow_support.h"

namespace {

// Solutes of the cells: nitrate, phosphorus, then the three other constituents.
constexpr int kCsSolutes = 5;
// Slots of the produced and consumed reaction mass in the solute terms.
constexpr int kCsRcti = 14;
constexpr int kCsRcto = 15;

struct CsMaterial {
  int on;
  float par1, par2, par3;
};

// Total mass (g) of solute s in the cells.
double csr_total(int s) {
  using namespace gwflow_module;
  double m = 0.0;
  for (int i = 1; i <= gw_control.ncell; ++i) m += gw_solute(s, i).mass;
  return m;
}

// n cells of 100 m x 100 m in a row, bottom 0, Sy 0.2, heads as given, every cell with the
// same starting concentrations, reaction parameters and materials.
void csr_grid(const std::vector<float>& heads, const float conc[kCsSolutes], const float rxn[7],
              const std::vector<CsMaterial>& mats) {
  using namespace gwflow_module;
  std::vector<gwflow_test::RowCell> row;
  for (float h : heads) row.push_back({1, h, 10.0f});
  gwflow_test::cell_row(row);
  auto& c = gw_control;
  const int n = static_cast<int>(heads.size());

  auto& cat = constituent_mass_module::constituent_catalog;
  cat.cs_list.num = 3;
  cat.total = 3;
  c.solute_flag = 1;
  c.cs_flag = 1;
  c.n_solutes = kCsSolutes;
  c.n_tsub = 1;
  gw_solute.allocate(1, kCsSolutes, 1, n);
  sol_terms_day.allocate(1, kCsSolutes, 1, n);
  sol_terms_yr.allocate(1, kCsSolutes, 1, n);
  sol_retard.allocate(1, kCsSolutes, 1.0f);
  sol_rate.allocate(1, kCsSolutes, 0.0f);
  solute_bal_yr.allocate(1, 19, 1, kCsSolutes, 0.0f);
  solute_bal_aa.allocate(1, 19, 1, kCsSolutes, 0.0f);
  gw_cs.allocate(1, n);
  const int nmat = static_cast<int>(mats.size());
  mat_on.allocate(1, nmat, 1, n, 0);
  mat_par1.allocate(1, nmat, 1, n, 0.0f);
  mat_par2.allocate(1, nmat, 1, n, 0.0f);
  mat_par3.allocate(1, nmat, 1, n, 0.0f);
  for (int i = 1; i <= n; ++i) {
    const auto& g = gw_cell(i);
    for (int s = 1; s <= kCsSolutes; ++s) {
      auto& e = gw_solute(s, i);
      e.conc = conc[s - 1];
      e.mass = e.conc * (g.head - g.bottom) * g.area * g.sy;
    }
    for (int r = 1; r <= 7; ++r) gw_cs(i).rxn(r) = rxn[r - 1];
    gw_cs(i).nmat = nmat;
    for (int t = 1; t <= nmat; ++t) {
      const auto& m = mats[static_cast<std::size_t>(t - 1)];
      mat_on(t, i) = m.on;
      mat_par1(t, i) = m.par1;
      mat_par2(t, i) = m.par2;
      mat_par3(t, i) = m.par3;
    }
  }
  auto& t = time_module::sim_time;
  t.yr = 2001;
  t.jday = 1;
  t.end_yr = 0;
  t.end_sim = 0;
  t.nbyr = 1;
}

}  // namespace

// One cell of 10 m3 with no3 4, p 0.5, seo4 2, seo3 1 and boron 3 g/m3; the inhibition constant 4
// halves both reductions: selenate 2 x 0.5 x 0.1 = 0.1 and selenite 0.5 x 1 x 0.2 = 0.1 g/m3/day.
TEST(GwflowCsReactions, RatesOfOneCellByHand) {
  using namespace gwflow_module;
  const float conc[kCsSolutes] = {4.0f, 0.5f, 2.0f, 1.0f, 3.0f};
  const float rxn[7] = {4.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.2f};
  // Material 1 (ratio 2) uses 0.25 x 4 = 1 g/m3 of nitrate, material 2 (ratio 4) another 2; the
  // nitrate release of material 2 counts the running total 3. Material 3 is absent; material 4
  // has no selenium ratio: it uses nitrate and releases nothing.
  const CsMaterial m1{1, 2.0f, 0.5f, 0.25f}, m2{1, 4.0f, 0.25f, 0.5f}, off{0, 1.0f, 9.0f, 9.0f},
      no_ratio{1, 0.0f, 9.0f, 0.25f};
  struct Case {
    const char* what;
    std::vector<CsMaterial> mats;
    int cs_flag, ncs;
    float no3, seo4, seo3, boron;
  } cases[] = {
      {"no materials", {}, 1, 3, -4.0f, -1.0f, 0.0f, -1.5f},
      {"two materials", {m1, m2, off}, 1, 3, -4.0f - 30.0f,
       (0.5f * 8.0f * 1.41f / 2.0f + 0.25f * 8.0f * 1.41f / 4.0f + 4.028571f * (1.0f / 2.0f + 3.0f / 4.0f)) * 10.0f -
           1.0f,
       0.0f, -1.5f},
      {"material without ratio", {no_ratio}, 1, 3, -4.0f - 10.0f, -1.0f, 0.0f, -1.5f},
      {"no other constituents", {m1}, 0, 3, -4.0f, 0.0f, 0.0f, 0.0f},
      // The chemistry takes selenate, selenite and boron together; fewer constituents get none.
      {"two other constituents", {m1}, 1, 2, -4.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    gwflow_test::GwProject p;
    csr_grid({30.0f}, conc, rxn, c.mats);
    gw_control.cs_flag = c.cs_flag;
    constituent_mass_module::constituent_catalog.cs_list.num = c.ncs;
    sol_rate(1) = -0.1f;
    sol_rate(2) = 0.2f;
    sol_rate(5) = -0.05f;
    float react[kCsSolutes + 1], mineral[kCsSolutes + 1];
    gwflow_cell_chem(1, 10.0f, 1.0f, react, mineral);
    EXPECT_NEAR(react[1], c.no3, 1e-4f) << c.what;
    EXPECT_NEAR(react[2], 1.0f, 1e-6f) << c.what;  // 0.2 x 10 x 0.5
    EXPECT_NEAR(react[3], c.seo4, 1e-4f) << c.what;
    EXPECT_NEAR(react[4], c.seo3, 1e-5f) << c.what;
    EXPECT_NEAR(react[5], c.boron, 1e-5f) << c.what;
    for (int s = 1; s <= kCsSolutes; ++s) EXPECT_FLOAT_EQ(mineral[s], 0.0f) << c.what;
  }
}

// Without nitrate and without an inhibition constant the reductions run unslowed.
TEST(GwflowCsReactions, NoNitrateMeansNoInhibition) {
  using namespace gwflow_module;
  gwflow_test::GwProject p;
  const float conc[kCsSolutes] = {0.0f, 0.0f, 2.0f, 1.0f, 0.0f};
  const float rxn[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.3f};
  csr_grid({30.0f}, conc, rxn, {});
  float react[kCsSolutes + 1], mineral[kCsSolutes + 1];
  gwflow_cell_chem(1, 10.0f, 1.0f, react, mineral);
  EXPECT_NEAR(react[3], -2.0f, 1e-5f);         // 2 x 0.1 x 10
  EXPECT_NEAR(react[4], 2.0f - 3.0f, 1e-5f);   // (0.2 - 1 x 0.3) x 10
}

// A day of three cells with flow between them and no further reduction of selenite: reduction
// only moves selenium from selenate to selenite, so the selenium in the cells stays what it was;
// boron changes by exactly its booked reaction.
TEST(GwflowCsReactions, SeleniumIsConservedThroughADayOfTheGrid) {
  using namespace gwflow_module;
  gwflow_test::GwProject p;
  const float conc[kCsSolutes] = {5.0f, 0.0f, 4.0f, 1.0f, 2.0f};
  const float rxn[7] = {5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.05f, 0.0f};
  csr_grid({30.0f, 20.0f, 25.0f}, conc, rxn, {});
  gw_control.n_tsub = 2;
  gw_control.disp_coef = 1.0f;
  sol_rate(5) = -0.01f;
  auto total = csr_total;
  const double seo4_before = total(3), seo3_before = total(4), b_before = total(5);
  gwflow_simulate();
  double seo4_out = 0.0, seo3_in = 0.0, b_react = 0.0;
  for (int i = 1; i <= 3; ++i) {
    seo4_out += sol_terms_yr(3, i)(kCsRcto);
    seo3_in += sol_terms_yr(4, i)(kCsRcti);
    b_react += sol_terms_yr(5, i)(kCsRcto);
  }
  EXPECT_LT(seo4_out, 0.0);
  EXPECT_NEAR(seo3_in, -seo4_out, 1e-4 * seo4_before);
  EXPECT_NEAR(total(3), seo4_before + seo4_out, 1e-4 * seo4_before);
  EXPECT_NEAR(total(3) + total(4), seo4_before + seo3_before, 1e-4 * seo4_before);
  EXPECT_LT(b_react, 0.0);
  EXPECT_NEAR(total(5), b_before + b_react, 1e-4 * b_before);
}
