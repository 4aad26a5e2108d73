// Whole runs of a row of three cells between a fixed head (10), a river (stage 6, conductance 5),
// a general head (2, conductance 5) and a drain (3, conductance 10), with conductance 10 between
// neighbours. Steady heads: h2 = 146/21 and h3 = (10 h2 + 40)/25. The observations, their files
// and the hydrograph file carry the flows and heads that follow by hand; with the transport
// model's link on, every active cell's link flows balance and the fixed-head entry carries the
// flow out of its faces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "karstel/framework/karstel_endrun.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/observations/hyd_module.h"
#include "karstel/observations/obs_module.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_karstel_day.h"
#include "support/karstel_run.h"

using test_support::has_exact_lines;
namespace gb = karstel_grid_block;
namespace kv = kv4n_module;

namespace {

const double H2 = 146.0 / 21.0;
const double H3 = (10.0 * H2 + 40.0) / 25.0;

}  // namespace

TEST(ObservationRun, EquivalentsAndHydrographsMatchTheHandValues) {
  karstel_test::RunFolder run("obs_run");
  ASSERT_EQ(test_support::run_karstel_days(2), -1) << run.get("karstel.lst");
  EXPECT_NEAR(gb::HNEW(2, 1, 1), H2, 1e-5);
  EXPECT_NEAR(gb::HNEW(3, 1, 1), H3, 1e-5);
  const auto& hob = obs_module::hob;
  EXPECT_NEAR(hob.H(1), H2, 1e-5);
  EXPECT_NEAR(hob.H(2), 0.75 * H2 + 0.25 * H3, 1e-5);
  auto sim = [](obs_module::FlowMember m) { return obs_module::flowobs[m].SIM(1); };
  EXPECT_NEAR(sim(obs_module::RIV_OBS), 5.0 * (6.0 - H2), 1e-4);
  EXPECT_NEAR(sim(obs_module::GHB_OBS), 5.0 * (2.0 - H3), 1e-4);
  EXPECT_NEAR(sim(obs_module::DRN_OBS), 10.0 * (3.0 - H3), 1e-4);
  EXPECT_NEAR(sim(obs_module::CHD_OBS), 10.0 * (10.0 - H2), 1e-4);
  // The general-head observation, half way through a steady step, moves to the step's end.
  EXPECT_TRUE(has_exact_lines(run.get("karstel.lst"),
                              {" Observation within a steady-state time step has been moved to the end of the time step."}));

  // The hydrograph file: three points, the starting values, then one record per step.
  const std::string bin = run.get("hyd.bin");
  ASSERT_EQ(bin.size(), 8u + 4u + 60u + 16u + 2u * 16u);
  int head[2];
  std::memcpy(head, bin.data(), 8);
  EXPECT_EQ(head[0], 3);
  EXPECT_EQ(head[1], 4);
  auto label = [](std::string s) { return s + std::string(20 - s.size(), ' '); };
  EXPECT_EQ(bin.substr(8, 64), "TIME" + label("HDC001MIDDLE") + label("HDC001LAST") + label("DDC001LAST"));
  float rec[4];
  std::memcpy(rec, bin.data() + 72, 16);
  EXPECT_EQ(rec[0], 0.0f);
  EXPECT_EQ(rec[1], 5.0f);
  EXPECT_EQ(rec[3], 0.0f);
  for (int step = 1; step <= 2; ++step) {
    std::memcpy(rec, bin.data() + 72 + 16 * step, 16);
    EXPECT_EQ(rec[0], static_cast<float>(step));
    EXPECT_NEAR(rec[1], H2, 1e-5);
    EXPECT_NEAR(rec[2], H3, 1e-5);
    EXPECT_NEAR(rec[3], 5.0 - H3, 1e-5);
  }

  // The final tables and files, written when the coupled run ends.
  karstel_final_outputs();
  const std::string lst = run.get("karstel.lst");
  EXPECT_NE(lst.find(" HEAD AND DRAWDOWN OBSERVATIONS"), std::string::npos);
  EXPECT_NE(lst.find(" CONSTANT HEAD FLOW OBSERVATIONS"), std::string::npos);
  const auto hob_file = test_support::lines_of(run.get("hob.out"));
  ASSERT_EQ(hob_file.size(), 3u);
  EXPECT_NEAR(std::strtod(hob_file[1].c_str(), nullptr), H2, 1e-5);
  const auto riv_file = test_support::lines_of(run.get("rvob.out"));
  ASSERT_EQ(riv_file.size(), 1u);
  EXPECT_NEAR(std::strtod(riv_file[0].c_str(), nullptr), 5.0 * (6.0 - H2), 1e-4);
}

TEST(ObservationRun, LinkFlowsBalanceInEveryActiveCell) {
  karstel_test::RunFolder run("obs_run");
  reset_karstel_modules();
  qlnk_karstel_setup();
  kv::kv4n_control.active = 1;
  kv::kv4n_ssm.lists_active = true;
  for (auto* l : {&kv::kv4n_ssm.RIVLST, &kv::kv4n_ssm.DRNLST, &kv::kv4n_ssm.GHBLST, &kv::kv4n_ssm.WELLST})
    l->allocate(1, 4, 1, 1, 0.0f);
  kv::kv4n_ssm.CNHLST.allocate(1, 4, 1, kv::kv4n_control.MXCNH, 0.0f);
  for (int day = 1; day <= 2; ++day) {
    qlnk_karstel_step();
    const auto& f = kv::kv4n_flow;
    const auto& s = kv::kv4n_ssm;
    // Boundary rates of each cell from the lists.
    std::vector<double> bnd(4, 0.0);
    auto add = [&](const plat::Array2<float>& l, int n) {
      for (int r = 1; r <= n; ++r) bnd[static_cast<std::size_t>(l(3, r))] += l(4, r);
    };
    add(s.RIVLST, f.NRIV);
    add(s.GHBLST, f.NGHB);
    add(s.DRNLST, f.NDRN);
    for (int j = 1; j <= 3; ++j) {
      const double in_faces = (j > 1 ? f.QXX(j - 1, 1, 1) : 0.0f) - f.QXX(j, 1, 1);
      if (gb::IBOUND(j, 1, 1) > 0) {
        EXPECT_NEAR(in_faces + f.STO(j, 1, 1) + bnd[static_cast<std::size_t>(j)], 0.0, 1e-4) << day << " " << j;
      } else {
        ASSERT_EQ(f.NCNH, 1);
        EXPECT_EQ(s.CNHLST(3, 1), static_cast<float>(j));
        EXPECT_NEAR(s.CNHLST(4, 1), -in_faces, 1e-5) << day;
      }
    }
    EXPECT_NEAR(s.CNHLST(4, 1), 10.0 * (10.0 - H2), 1e-4);
    EXPECT_EQ(f.THKSAT(2, 1, 1), -111.0f);  // a confined layer
  }
  EXPECT_NE(run.get("karstel.lst").find(" SAVING SATURATED THICKNESS AND FLOW TERMS ON UNIT    0 FOR VELTRA"),
            std::string::npos);
}
