// Runoff of the unsaturated-zone columns (excess and rejected infiltration, surface leakage)
// routed to stream segments and shared by their reaches by length, and the set-up's warnings for
// runoff that can reach no segment; on the flow-package test grid (4 columns, 3 rows) with a
// stream network laid out by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "support/test_folder.h"

namespace {

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;
namespace sf = sfr_stream_network;

constexpr int UZF_RUNOFF_UNIT = 45;

// Row 1 routes to segment 1, segment 2 (no length), segment 5 (none) and lake 1; rows 2 and 3
// route nowhere.
struct Routed {
  flow_test::FlowRun run{"flow_lpf"};
  Routed() {
    run.put("uzf.txt",
            "# routed runoff\n1 1 1 0 0 0 3 20 0 0.5\nCONSTANT 1\n"
            "INTERNAL 1 (FREE) -1\n1 2 5 -1\n0 0 0 0\n0 0 0 0\n"
            "CONSTANT 0.5\nCONSTANT 3.5\nCONSTANT 0.35\nCONSTANT 0.30\n0\nCONSTANT 0.1\n");
    run.replace("karstel.nam", "LPF   11  lpf.txt\n", "LPF   11  lpf.txt\nDATA  45  uzf.txt\n");
    if (run.setup() != -1) throw std::runtime_error("the basic set-up stopped");
  }
  int setup() {
    int unit = UZF_RUNOFF_UNIT;
    return test_support::stop_status([&] { GWF2UZF1AR(unit, 0, 11, 0, 0, 1); });
  }
};

// Two segments: segment 1 of reaches 30 and 70 long, segment 2 of one reach without length.
void lay_out_streams() {
  sf::NSS = 2;
  sf::NSTRM = 3;
  sf::SEGDATA.allocate(1, 26, 1, 2, 0.0f);
  sf::REACHDATA.allocate(1, 30, 1, 3, 0.0f);
  sf::REACHCELL.allocate(1, 6, 1, 3, 0);
  const float length[] = {30.0f, 70.0f, 0.0f};
  const int segment[] = {1, 1, 2};
  for (int l = 1; l <= 3; ++l) {
    sf::REACHDATA(1, l) = length[l - 1];
    sf::REACHCELL(4, l) = segment[l - 1];
    sf::SEGDATA(1, segment[l - 1]) += length[l - 1];
  }
}

TEST(UzfRunoff, RoutedToSegmentsAndSharedByReachLength) {
  Routed r;
  ASSERT_EQ(r.setup(), -1);
  lay_out_streams();
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      uz::UZEXCESSINF(j, i) = 1.0f * j;
      uz::UZREJECTINF(j, i) = 10.0f * j;
      uz::UZSURFLEAK(j, i) = 100.0f * i;
    }
  SGWF2UZF1RUNOFF(1, 0, 0, 1);
  const float q11 = 1.0f + 10.0f + 100.0f;
  EXPECT_FLOAT_EQ(sf::SEGDATA(26, 1), q11);
  EXPECT_FLOAT_EQ(sf::REACHDATA(24, 1), 0.3f * q11);
  EXPECT_FLOAT_EQ(sf::REACHDATA(24, 2), 0.7f * q11);
  // A segment without length, a segment beyond the network and a lake take nothing.
  EXPECT_EQ(sf::SEGDATA(26, 2), 0.0f);
  EXPECT_EQ(sf::REACHDATA(24, 3), 0.0f);
  // All runoff counts in the routed total, routed or not; leakage is handed on once.
  float total = 0.0f;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) total += 1.0f * j + 10.0f * j + 100.0f * i;
  EXPECT_FLOAT_EQ(uz::UZRUNTOTAL, total);
  EXPECT_EQ(uz::UZSURFLEAK(1, 1), 0.0f);
  // A second pass starts the runoff afresh.
  SGWF2UZF1RUNOFF(1, 0, 0, 1);
  EXPECT_FLOAT_EQ(sf::SEGDATA(26, 1), 11.0f);
}

// Without the stream package every routed column is warned about at set-up, the lake too.
TEST(UzfRunoff, UnroutableRunoffIsWarnedAboutAtSetUp) {
  Routed r;
  ASSERT_EQ(r.setup(), -1);
  const std::string listing = r.run.listing();
  EXPECT_NE(listing.find("***WARNING*** RUNOFF OF UZF CELL AT ROW     1, COLUMN     1 IS ROUTED TO SEGMENT 1 "
                         "WITHOUT THE STREAMFLOW-ROUTING PACKAGE; IT WILL NOT BE ROUTED"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("COLUMN     4 IS ROUTED TO LAKE 1"), std::string::npos);
  EXPECT_EQ(listing.find("ROW     2, COLUMN     1 IS ROUTED"), std::string::npos);
}

// The formulation routes a high water table's rejected infiltration and surface leakage.
TEST(UzfRunoff, FormulationRoutesRejectedWaterAndLeakage) {
  Routed r;
  ASSERT_EQ(r.setup(), -1);
  lay_out_streams();
  flow_test::start_first_step();
  GWF2UZF1RP(UZF_RUNOFF_UNIT, 1, 0, 1);
  flow_test::set_layer_heads(1, 20.0);  // 0.25 above the smoothing elevation of a 0.5 relief
  GWF2UZF1FM(1, 1, 1, 1, 0, 0, 0, 1);
  const double A = 100.0 * 100.0, d = 0.25, q = 0.1;
  const double rejected = (q - q / 0.5 * (0.5 - d)) * A;
  const double cmax = 0.5 * A / (0.5 * 10.0);
  const double leak = d * std::min(cmax, cmax / 0.5 * d);
  EXPECT_NEAR(sf::SEGDATA(26, 1), rejected + leak, 1e-2);
  EXPECT_NEAR(sf::REACHDATA(24, 2), 0.7 * (rejected + leak), 1e-2);
}

}  // namespace
