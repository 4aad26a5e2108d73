// The Newton solver listed in a KARSTEL name file: set up by the set-up driver and run by the
// daily driver's outer iterations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "linkage/qlnk_karstel_day.h"
#include "support/test_folder.h"

namespace {

namespace gb = karstel_grid_block;

// Without a flow package there is no flow between cells: each step's first outer iteration
// keeps every head and converges.
TEST(ZkrDriver, NameFileRunsTheSolverEachStep) {
  karstel_test::RunFolder run("small");
  // The fixture's classic solver gives way to the Newton solver.
  std::string nam = run.get("karstel.nam");
  const auto sip = nam.find("SIP ");
  ASSERT_NE(sip, std::string::npos);
  nam.erase(sip, nam.find('\n', sip) + 1 - sip);
  run.put("karstel.nam", nam + "ZKR 20 zkr.txt\n");
  run.put("zkr.txt", "# Newton solver\n1e-4 1e-2 40 1e-4 1 1 1 SIMPLE\n");
  qlnk_karstel_setup();
  EXPECT_EQ(gb::MXITER, 40);
  std::vector<double> before(gb::HNEW.begin(), gb::HNEW.end());
  qlnk_karstel_step();
  EXPECT_EQ(karstel_day_clock::KSTP, 1);
  EXPECT_EQ(zkr_solver_block::NOUTIT, 1);
  EXPECT_EQ(std::vector<double>(gb::HNEW.begin(), gb::HNEW.end()), before);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(test_support::has_exact_lines(lst, {" # Newton solver", "", " ZKR1 -- Newton Solver, VERSION 1.0.6, 12/05/2012"}))
      << lst;
  EXPECT_TRUE(test_support::has_exact_lines(lst, {"", "    " + std::string(48, '-'),
                                                  "       ZKR REQUIRED            1 OUTER ITERATIONS ",
                                                  "       AND A TOTAL OF          0 INNER ITERATIONS.",
                                                  "    " + std::string(48, '-')}))
      << lst;
}

}  // namespace
