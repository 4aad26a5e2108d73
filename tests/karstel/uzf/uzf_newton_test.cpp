// The formulation's terms for the Newton solver: the derivative of surface leakage goes to the
// Jacobian's diagonal of a cell the solver numbered; a cell without a number (a column over a
// cell the solver left out) gets the same flow terms and no derivative. On the flow-package test
// grid (4 columns, 3 rows, top 20, layer bottoms 10 and 0).
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "support/test_folder.h"

namespace {

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;
namespace zk = zkr_solver_block;

constexpr int UZF_NEWTON_UNIT = 45;

// Waves and ET in every column; row 1 half a relief above the smoothing elevation (surface
// leakage growing with the head), rows 2 and 3 within the extinction depth below it.
struct NewtonColumns {
  flow_test::FlowRun run{"flow_lpf"};
  NewtonColumns() {
    run.put("uzf.txt",
            "# newton terms\n1 1 0 1 0 0 3 20 0 0.5\nCONSTANT 1\n"
            "CONSTANT 0.5\nCONSTANT 3.5\nCONSTANT 0.35\nCONSTANT 0.30\n"
            "0\nCONSTANT 0.1\n0\nCONSTANT 0.004\n0\nCONSTANT 2.0\n0\nCONSTANT 0.2\n");
    run.replace("karstel.nam", "LPF   11  lpf.txt\n", "LPF   11  lpf.txt\nDATA  45  uzf.txt\n");
    if (run.setup() != -1) throw std::runtime_error("the basic set-up stopped");
    int unit = UZF_NEWTON_UNIT;
    if (test_support::stop_status([&] { GWF2UZF1AR(unit, 0, 11, 0, 0, 1); }) != -1)
      throw std::runtime_error("the UZF set-up stopped");
    flow_test::start_first_step();
    GWF2UZF1RP(UZF_NEWTON_UNIT, 1, 0, 1);
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) gb::HNEW(j, i, 1) = i == 1 ? 20.0 : 19.0;
  }
  ~NewtonColumns() {
    zk::IACTNUM.deallocate();
    zk::IROWST.deallocate();
    zk::AMAT.deallocate();
  }
};

// Only cells (1,1,1) and (1,2,1) carry a number; each has one Jacobian entry, its diagonal.
void number_two_cells() {
  zk::IACTNUM.allocate(1, gb::NCOL, 1, gb::NROW, 1, gb::NLAY, 0);
  zk::IACTNUM(1, 1, 1) = 1;
  zk::IACTNUM(1, 2, 1) = 2;
  zk::IROWST.allocate(1, 3, 0);
  for (int n = 1; n <= 3; ++n) zk::IROWST(n) = n;
  zk::AMAT.allocate(1, 2, 0.0);
}

TEST(UzfNewtonTerms, UnnumberedCellsGetFlowTermsAndNoDerivative) {
  NewtonColumns m;
  const std::vector<double> rhs0(gb::RHSIDE.data(), gb::RHSIDE.data() + gb::RHSIDE.size());
  const std::vector<double> hcof0(gb::HCOEF.data(), gb::HCOEF.data() + gb::HCOEF.size());
  GWF2UZF1FM(1, 1, 1, 0, 0, 0, 0, 1);
  const std::vector<double> rhs(gb::RHSIDE.data(), gb::RHSIDE.data() + gb::RHSIDE.size());
  const std::vector<double> hcof(gb::HCOEF.data(), gb::HCOEF.data() + gb::HCOEF.size());
  ASSERT_GT(uz::UZSURFLEAK(2, 1), 0.0f);

  std::copy(rhs0.begin(), rhs0.end(), gb::RHSIDE.data());
  std::copy(hcof0.begin(), hcof0.end(), gb::HCOEF.data());
  number_two_cells();
  GWF2UZF1FM(1, 1, 1, 0, 0, 1, 0, 1);
  // The equations are those without the solver, cell for cell.
  for (std::size_t n = 0; n < rhs.size(); ++n) {
    EXPECT_EQ(gb::RHSIDE.data()[n], rhs[n]) << n;
    EXPECT_EQ(gb::HCOEF.data()[n], hcof[n]) << n;
  }
  // Leakage q = (Cmax / D) d^2 with Cmax = VKSAT A / (T / 2): its derivative's share beyond the
  // conductance term, (Cmax / D) (Zc - h), at the numbered cell of row 1.
  const double A = 100.0 * 100.0, cmax = 0.5 * A / (0.5 * 10.0);
  EXPECT_NEAR(zk::AMAT(1), cmax / 0.5 * (19.75 - 20.0), 1e-9);
  // The ET demand left does not depend on the head here, so its derivative terms are 0.
  EXPECT_EQ(zk::AMAT(2), 0.0);
}

}  // namespace
