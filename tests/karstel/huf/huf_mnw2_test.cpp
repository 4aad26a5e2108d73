// The multi-node well package takes its cell properties from the hydrogeologic-unit flow package
// when that is the flow package: a well in one confined layer filled by one unit of HK 10 gets
// the cell-to-well conductance 2 pi T / ln(r0 / rw) of the transmissivity 100, as under the
// layer-property package.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "linkage/qlnk_karstel_day.h"

using flow_test::FlowRun;
namespace mw = mnw2_well_data;

TEST(HufMnw2, CellToWellConductanceFromTheUnits) {
  FlowRun run("mnw2_thiem");
  run.put("huf.txt", "# one unit filling the layer: HK 10, VK 10\n0 -1.0E30 1 2 0 0\n0\n0\nONLY\nCONSTANT 10.0\n"
                     "CONSTANT 10.0\nALL 1.0 0.0\nHK HK 10.0 1\nONLY NONE ALL\nVK VK 10.0 1\nONLY NONE ALL\n");
  run.replace("karstel.nam", "LPF   11  lpf.txt", "HUF2  11  huf.txt");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  qlnk_karstel_step();
  const double pi = 3.14159265358979323846, T = 100.0;
  const double r0 = 0.28 * std::sqrt(2.0) * 10.0 / 2.0;
  const double cwc = 2 * pi * T / std::log(r0 / 0.1);
  EXPECT_NEAR(mw::NODEVAR(14, 1), cwc, 1e-6 * cwc);
  EXPECT_NEAR(mw::WELLVAR(18, 1), -500.0, 1e-3);
}
