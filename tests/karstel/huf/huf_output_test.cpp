// Output in hydrogeologic units: with units that coincide with the layers, the head in each unit
// is the head of its layer and the flows in the units are the layer flows; a one-layer model has
// no node interval and gives every unit the no-flow head; a step that did not converge writes
// only its failure lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/huf/gwf2huf7.h"
#include "linkage/qlnk_karstel_day.h"

using flow_test::FlowRun;
namespace gb = karstel_grid_block;
namespace hu = huf_unit_properties;

namespace {

void with_unit_output(FlowRun& run) {
  run.replace("huf.txt", "40 -1.0E30 2 4 0 0", "40 -1.0E30 2 4 50 51");
  run.replace("karstel.nam", "DATA(BINARY)  40  cbc.bin  REPLACE\n",
              "DATA(BINARY)  40  cbc.bin  REPLACE\nDATA(BINARY)  50  unit_heads.bin  REPLACE\n"
              "DATA(BINARY)  51  unit_flows.bin  REPLACE\n");
}

// The values of the unit-head records (a 44-byte header, then NCOL x NROW values each).
std::vector<std::vector<float>> head_records(const std::string& bytes, int n) {
  std::vector<std::vector<float>> out;
  for (std::size_t p = 0; p + 44 + 4 * static_cast<std::size_t>(n) <= bytes.size(); p += 44 + 4 * n) {
    std::vector<float> v(static_cast<std::size_t>(n));
    std::memcpy(v.data(), bytes.data() + p + 44, 4 * static_cast<std::size_t>(n));
    out.push_back(v);
  }
  return out;
}

}  // namespace

TEST(HufOutput, UnitsCoincidingWithLayersCarryTheLayerHeadsAndFlows) {
  FlowRun run("huf_block");
  with_unit_output(run);
  ASSERT_EQ(run.setup(), -1) << run.listing();
  qlnk_karstel_step();
  const int n = gb::NCOL * gb::NROW;
  const auto heads = head_records(run.get("unit_heads.bin"), n);
  ASSERT_EQ(heads.size(), 2u);
  for (int u = 1; u <= 2; ++u)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j)
        EXPECT_NEAR(heads[static_cast<std::size_t>(u - 1)][static_cast<std::size_t>((i - 1) * gb::NCOL + j - 1)],
                    gb::HNEW(j, i, u), 1e-4)
            << u << " " << i << " " << j;
  const auto layers = flow_test::read_budget_records(run.get("cbc.bin"));
  const auto units = flow_test::read_budget_records(run.get("unit_flows.bin"));
  ASSERT_EQ(units.size(), 4u);
  for (const auto& u : units) {
    bool found = false;
    for (const auto& l : layers) {
      if (l.name != u.name) continue;
      found = true;
      ASSERT_EQ(l.values.size(), u.values.size());
      for (std::size_t c = 0; c < u.values.size(); ++c) {
        // The lower face of the bottom unit has no node below it.
        const float want = (u.name == "FLOW LOWER FACE " && c >= static_cast<std::size_t>(n)) ? 0.0f : l.values[c];
        EXPECT_NEAR(u.values[c], want, 1e-4 * (std::fabs(want) + 1.0f)) << u.name << " " << c;
      }
    }
    EXPECT_TRUE(found) << u.name;
  }
  EXPECT_NE(run.listing().find("\n HEAD IN HYDROGEOLOGIC UNITS WILL BE SAVED ON UNIT   50 AT END OF TIME STEP  1, "
                               "STRESS PERIOD  1\n"),
            std::string::npos)
      << run.listing();
}

TEST(HufOutput, OneLayerModelAndUnconvergedStep) {
  FlowRun run("huf_block");
  with_unit_output(run);
  run.put("dis.txt", "# one layer\n1 3 6 1 4 2\n0\nCONSTANT 100.0\nCONSTANT 100.0\nCONSTANT 20.0\nCONSTANT 0.0\n"
                     "1.0 1 1.0 SS\n");
  run.put("bas.txt", "# fixed heads at both ends\nFREE\nINTERNAL 1 (FREE) -1\n-1 1 1 1 1 -1\n-1 1 1 1 1 -1\n"
                     "-1 1 1 1 1 -1\n-999.0\nINTERNAL 1.0 (FREE) -1\n50 40 40 40 40 30\n50 40 40 40 40 30\n"
                     "50 40 40 40 40 30\n");
  run.replace("huf.txt", "0 0\n0 0\nUnitA", "0\n0\nUnitA");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  qlnk_karstel_step();
  for (const auto& rec : head_records(run.get("unit_heads.bin"), 18))
    for (float v : rec) EXPECT_FLOAT_EQ(v, -999.0f);
  const std::size_t size = run.get("unit_heads.bin").size();
  GWF2HUF7OUT(1, 1, 0, 1, 1);
  EXPECT_EQ(run.get("unit_heads.bin").size(), size);
  EXPECT_NE(run.listing().find("           ****FAILED TO CONVERGE IN TIME STEP  1 OF STRESS PERIOD  1****"),
            std::string::npos);
}

// Unit A (HK 5) fills layer 1 except in column 4, where unit B (HK 2) reaches up to the top: A's
// flow through the right face of column 3 passes into B's material beside it, limited to A's
// thickness in the cell, and so equals the layer's right-face flow there.
TEST(HufOutput, AUnitAbsentBesideACellConductsThroughTheNeighboursUnit) {
  FlowRun run("huf_block");
  with_unit_output(run);
  const std::string col4_a = "INTERNAL 1.0 (FREE) -1\n10 10 10 0 10 10\n10 10 10 0 10 10\n10 10 10 0 10 10\n";
  const std::string col4_btop = "INTERNAL 1.0 (FREE) -1\n10 10 10 20 10 10\n10 10 10 20 10 10\n10 10 10 20 10 10\n";
  const std::string col4_bthk = "INTERNAL 1.0 (FREE) -1\n10 10 10 20 10 10\n10 10 10 20 10 10\n10 10 10 20 10 10\n";
  run.replace("huf.txt", "UnitA\nCONSTANT 20.0\nCONSTANT 10.0\nUnitB\nCONSTANT 10.0\nCONSTANT 10.0\n",
              "UnitA\nCONSTANT 20.0\n" + col4_a + "UnitB\n" + col4_btop + col4_bthk);
  ASSERT_EQ(run.setup(), -1) << run.listing();
  qlnk_karstel_step();
  const int n = gb::NCOL * gb::NROW;
  std::vector<float> layer_right, unit_right;
  for (const auto& r : flow_test::read_budget_records(run.get("cbc.bin")))
    if (r.name == "FLOW RIGHT FACE ") layer_right = r.values;
  for (const auto& r : flow_test::read_budget_records(run.get("unit_flows.bin")))
    if (r.name == "FLOW RIGHT FACE ") unit_right = r.values;
  ASSERT_EQ(layer_right.size(), unit_right.size());
  const std::size_t c = static_cast<std::size_t>((2 - 1) * gb::NCOL + 3 - 1);  // row 2, column 3
  EXPECT_GT(std::fabs(layer_right[c]), 1.0e-3f);
  EXPECT_NEAR(unit_right[c], layer_right[c], 1e-4f * std::fabs(layer_right[c]));  // unit A, layer 1
  EXPECT_NEAR(unit_right[c + static_cast<std::size_t>(n)], layer_right[c + static_cast<std::size_t>(n)],
              1e-4f * std::fabs(layer_right[c + static_cast<std::size_t>(n)]));  // unit B, layer 2
}

// Layer 1 steps down between columns 3 and 4 (20..15 west of the step, 14..8 east of it). Unit A
// fills layer 1 west of the step and is absent east of it; unit B lies below A in the west and
// reaches from 16 down to 0 in the east. Beside A's elevations (15..20) the eastern layer holds
// nothing, so A carries no flow through the right face of column 3, although the layer does.
TEST(HufOutput, AUnitWithNothingBesideItInTheNeighboursLayerCarriesNoFaceFlow) {
  FlowRun run("huf_block");
  with_unit_output(run);
  auto by_column = [](const std::string& west, const std::string& east) {
    const std::string row = west + " " + west + " " + west + " " + east + " " + east + " " + east + "\n";
    return "INTERNAL 1.0 (FREE) -1\n" + row + row + row;
  };
  run.replace("dis.txt", "CONSTANT 20.0\nCONSTANT 10.0\nCONSTANT 0.0\n",
              by_column("20", "14") + by_column("15", "8") + "CONSTANT 0.0\n");
  run.replace("huf.txt", "UnitA\nCONSTANT 20.0\nCONSTANT 10.0\nUnitB\nCONSTANT 10.0\nCONSTANT 10.0\n",
              "UnitA\nCONSTANT 20.0\n" + by_column("5", "0") + "UnitB\n" + by_column("15", "16") +
                  by_column("15", "16"));
  ASSERT_EQ(run.setup(), -1) << run.listing();
  qlnk_karstel_step();
  std::vector<float> layer_right, unit_right;
  for (const auto& r : flow_test::read_budget_records(run.get("cbc.bin")))
    if (r.name == "FLOW RIGHT FACE ") layer_right = r.values;
  for (const auto& r : flow_test::read_budget_records(run.get("unit_flows.bin")))
    if (r.name == "FLOW RIGHT FACE ") unit_right = r.values;
  ASSERT_EQ(layer_right.size(), unit_right.size());
  for (int i = 1; i <= gb::NROW; ++i) {
    const std::size_t c = static_cast<std::size_t>((i - 1) * gb::NCOL + 3 - 1);  // column 3, layer 1 / unit A
    EXPECT_GT(std::fabs(layer_right[c]), 1.0e-3f) << i;
    EXPECT_EQ(unit_right[c], 0.0f) << i;
  }
}
