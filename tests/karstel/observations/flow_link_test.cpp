// The flow link: terms of the layer-property flow package and of the list and recharge packages,
// handed to KV4N and written to the link file in both forms; the link input and its file header.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/gwf2drn7.h"
#include "karstel/boundary/gwf2drt7.h"
#include "karstel/boundary/gwf2ghb7.h"
#include "karstel/boundary/gwf2riv7.h"
#include "karstel/boundary/gwf2wel7.h"
#include "karstel/boundary/karstel_areal_stress_arrays.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/observations/link_file_reader.h"
#include "karstel/observations/lmt7.h"
#include "kv4n/kv4n_module.h"
#include "platform/listio.h"
#include "platform/units.h"

using test_support::has_exact_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace kv = kv4n_module;

namespace {

using link_test::Reader;

// The flow-package grid: 4 columns, 3 rows, 2 layers (layer 1 convertible from 10 to 20, layer 2
// confined from 0 to 10). Cell (1, 1, 2) made inactive and (4, 3, 2) fixed head; heads 15 - column
// in layer 1 and 12 in layer 2, 0.5 higher at the start of the step; conductances 2 along rows,
// 3 along columns, 4 vertically.
void link_grid() {
  qlnk_karstel_setup();
  gb::IBOUND(1, 1, 2) = 0;
  gb::IBOUND(4, 3, 2) = -1;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) {
      gb::HNEW(j, i, 1) = 15.0 - j;
      gb::HNEW(j, i, 2) = 12.0;
    }
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 4; ++j) gb::HPREV(j, i, k) = static_cast<float>(gb::HNEW(j, i, k)) + 0.5f;
  gb::CONDROW.fill(2.0f);
  gb::CONDCOL.fill(3.0f);
  gb::CONDVERT.fill(4.0f);
  gb::DELT = 1.0f;
}

struct ArrayTerm {
  int kper, kstp, ncol, nrow, nlay;
  std::string label;
  std::vector<float> values;
};

ArrayTerm array_term(Reader& r) {
  ArrayTerm t{r.get<int>(), r.get<int>(), r.get<int>(), r.get<int>(), r.get<int>(), r.text(16), {}};
  for (int n = 0; n < t.ncol * t.nrow * t.nlay; ++n) t.values.push_back(r.get<float>());
  return t;
}

float at(const ArrayTerm& t, int j, int i, int k) {
  return t.values[static_cast<std::size_t>(((k - 1) * 3 + (i - 1)) * 4 + (j - 1))];
}

}  // namespace

TEST(FlowLink, LayerPropertyTermsInTheBinaryFileAndKv4n) {
  karstel_test::RunFolder run("flow_lpf");
  link_grid();
  kv::kv4n_control.active = 1;
  kv::kv4n_ssm.lists_active = true;  // the fixed-head list counted none at set-up: it grows
  plat::open_unit(60, "link.ftl", plat::output_options(plat::Form::Binary));
  LMT_WRITE_LPF(0, 0, 60, 2, 1, 1);
  plat::close_unit(60);
  Reader r{run.get("link.ftl")};
  const std::vector<std::string> labels = {"THKSAT", "QXX", "QYY", "QZZ", "STO"};
  std::vector<ArrayTerm> terms;
  for (const auto& l : labels) {
    terms.push_back(array_term(r));
    const ArrayTerm& t = terms.back();
    EXPECT_EQ(t.kper, 1);
    EXPECT_EQ(t.kstp, 2);
    EXPECT_EQ(t.ncol * 100 + t.nrow * 10 + t.nlay, 432);
    EXPECT_EQ(t.label, l + std::string(16 - l.size(), ' '));
  }
  const auto& thk = terms[0];
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(at(thk, j, 2, 1), static_cast<float>(5 - j)) << j;
  EXPECT_EQ(at(thk, 1, 1, 2), 1.0e30f);
  EXPECT_EQ(at(thk, 2, 1, 2), -111.0f);
  EXPECT_EQ(at(terms[1], 1, 1, 1), 2.0f);   // one metre down to the next column
  EXPECT_EQ(at(terms[1], 4, 1, 1), 0.0f);   // last column
  EXPECT_EQ(at(terms[1], 1, 1, 2), 0.0f);   // next to the inactive cell
  EXPECT_EQ(at(terms[2], 2, 1, 1), 0.0f);
  EXPECT_EQ(at(terms[3], 1, 2, 1), 8.0f);   // 14 over 12
  EXPECT_EQ(at(terms[3], 4, 2, 1), -4.0f);  // 11 over 12
  EXPECT_EQ(at(terms[3], 1, 1, 1), 0.0f);   // over the inactive cell
  EXPECT_EQ(at(terms[3], 4, 3, 1), -4.0f);  // over the fixed-head cell
  // Storage: the head fell by 0.5 over a step of 1.
  const float sy = lpf_property_block::SECONDARY_STORAGE(2, 2, 1), ss = lpf_property_block::PRIMARY_STORAGE(2, 2, 2);
  EXPECT_FLOAT_EQ(at(terms[4], 2, 2, 1), sy * 0.5f);
  EXPECT_FLOAT_EQ(at(terms[4], 2, 2, 2), 0.5f * ss);
  EXPECT_EQ(at(terms[4], 4, 3, 2), 0.0f);
  // The fixed-head list term: one cell, 4 from the cell above (11 against 12).
  EXPECT_EQ(r.get<int>(), 1);
  r.p += 16;
  EXPECT_EQ(r.text(16), "CNH             ");
  EXPECT_EQ(r.get<int>(), 1);
  EXPECT_EQ(r.get<int>(), 2);
  EXPECT_EQ(r.get<int>(), 3);
  EXPECT_EQ(r.get<int>(), 4);
  EXPECT_EQ(r.get<float>(), 4.0f);
  EXPECT_EQ(r.p, r.data.size());
  EXPECT_EQ(r.data.size(), 5u * (36u + 96u) + 40u + 16u);
  // KV4N holds the same terms, and the fixed-head entry.
  EXPECT_EQ(kv::kv4n_flow.QZZ(1, 2, 1), 8.0f);
  EXPECT_EQ(kv::kv4n_flow.THKSAT(1, 1, 2), 1.0e30f);
  EXPECT_EQ(kv::kv4n_flow.NCNH, 1);
  EXPECT_EQ(kv::kv4n_flow.HASCNH, kv::KV4N_TRUE);
  EXPECT_EQ(kv::kv4n_ssm.CNHLST(4, 1), 4.0f);
  EXPECT_EQ(kv::kv4n_ssm.CNHLST(1, 1), 2.0f);
}

// Once no cell is fixed head any more, the fixed-head list handed to KV4N holds no entry of the
// step before.
TEST(FlowLink, FixedHeadListEmptiesWithItsCells) {
  karstel_test::RunFolder run("flow_lpf");
  link_grid();
  kv::kv4n_control.active = 1;
  kv::kv4n_ssm.lists_active = true;
  LMT_WRITE_LPF(7, 1, 0, 1, 1, 1);
  ASSERT_EQ(kv::kv4n_flow.NCNH, 1);
  gb::IBOUND(4, 3, 2) = 1;
  LMT_WRITE_LPF(7, 1, 0, 2, 1, 1);
  EXPECT_EQ(kv::kv4n_flow.NCNH, 0);
}

TEST(FlowLink, TextFileReadsBackAndSteadyRunsHaveNoStorage) {
  karstel_test::RunFolder run("flow_lpf");
  link_grid();
  plat::open_unit(61, "link.txt", plat::output_options());
  LMT_WRITE_LPF(1, 1, 61, 1, 1, 1);
  plat::close_unit(61);
  const auto lines = test_support::lines_of(run.get("link.txt"));
  // Per array term: the five integers, the quoted label, then the rows of each layer.
  ASSERT_EQ(lines.size(), 4u * (2u + 6u) + 2u + 1u);
  EXPECT_EQ(lines[0], " 1 1 4 3 2");
  EXPECT_EQ(lines[1], " 'THKSAT          '");
  EXPECT_EQ(lines[17], " 'QYY             '");
  EXPECT_EQ(lines[33], " 'CNH             ' 1");  // no STO term when every period is steady
  plat::ListReader rd{std::string_view(lines[34])};
  int k = 0, i = 0, j = 0;
  float q = 0;
  rd >> k >> i >> j >> q;
  EXPECT_EQ(k * 100 + i * 10 + j, 234);
  EXPECT_EQ(q, 4.0f);
  plat::ListReader row{std::string_view(lines[2])};
  float v[4];
  row.items(v, 4);
  EXPECT_EQ(v[0], 4.0f);
  EXPECT_EQ(v[3], 1.0f);
  // With code 7 nothing is written, and with KV4N off nothing is handed over.
  LMT_WRITE_LPF(7, 0, 61, 1, 1, 1);
  EXPECT_FALSE(kv::kv4n_flow.THKSAT.allocated());
}

TEST(FlowLink, ListTermsByHand) {
  boundary_test::Grid grid;
  grid.package("RIV", 12, "riv.txt", "3 0\n3\n1 1 1 10.0 2.0 8.0\n1 1 2 10.0 2.0 8.0\n1 1 3 10.0 2.0 8.0\n");
  grid.package("DRN", 13, "drn.txt", "2 0\n2\n2 1 1 10.0 5.0\n2 1 2 10.0 5.0\n");
  grid.package("GHB", 14, "ghb.txt", "1 0\n1\n2 2 3 7.0 4.0\n");
  grid.package("WEL", 15, "wel.txt", "2 0\n2\n2 2 2 -100.0\n1 2 2 -50.0\n");
  grid.setup();
  GWF2RIV7RP(12, 1);
  GWF2DRN7RP(13, 1);
  GWF2GHB7RP(14, 1);
  GWF2WEL7RP(15, 1);
  kv::kv4n_control.active = 1;
  kv::kv4n_ssm.lists_active = true;
  for (auto* l : {&kv::kv4n_ssm.RIVLST, &kv::kv4n_ssm.DRNLST, &kv::kv4n_ssm.GHBLST, &kv::kv4n_ssm.WELLST})
    l->allocate(1, 4, 1, 3, 0.0f);
  gb::HNEW(1, 1, 1) = 9.0;
  gb::HNEW(2, 1, 1) = 11.0;
  gb::HNEW(3, 1, 1) = 7.0;
  gb::HNEW(1, 1, 2) = 12.0;
  gb::HNEW(2, 1, 2) = 10.0;
  gb::HNEW(3, 2, 2) = 9.0;
  plat::open_unit(60, "link.ftl", plat::output_options(plat::Form::Binary));
  LMT_WRITE_RIV(0, 60, 1, 1, 1);
  LMT_WRITE_DRN(0, 60, 1, 1, 1);
  LMT_WRITE_GHB(0, 60, 1, 1, 1);
  LMT_WRITE_WEL(0, 0, 60, 1, 1, 1);
  plat::close_unit(60);
  Reader r{grid.get("link.ftl")};
  struct Expect {
    const char* label;
    std::vector<std::vector<float>> rows;  // layer, row, column, rate
  };
  const std::vector<Expect> expect = {
      {"RIV", {{1, 1, 1, 2.0f}, {1, 1, 2, -2.0f}, {1, 1, 3, 4.0f}}},
      {"DRN", {{2, 1, 1, -10.0f}, {2, 1, 2, 0.0f}}},
      {"GHB", {{2, 2, 3, -8.0f}}},
      {"WEL", {{2, 2, 2, -100.0f}, {1, 2, 2, 0.0f}}},  // the second well's cell is no-flow
  };
  const std::vector<plat::Array2<float>*> lists = {&kv::kv4n_ssm.RIVLST, &kv::kv4n_ssm.DRNLST, &kv::kv4n_ssm.GHBLST,
                                                   &kv::kv4n_ssm.WELLST};
  for (std::size_t t = 0; t < expect.size(); ++t) {
    const auto& e = expect[t];
    EXPECT_EQ(r.get<int>(), 1);
    EXPECT_EQ(r.get<int>(), 1);
    r.p += 12;
    EXPECT_EQ(r.text(16), std::string(e.label) + std::string(13, ' '));
    EXPECT_EQ(r.get<int>(), static_cast<int>(e.rows.size())) << e.label;
    for (std::size_t l = 0; l < e.rows.size(); ++l) {
      const int lay = r.get<int>(), row = r.get<int>(), col = r.get<int>();
      const float q = r.get<float>();
      EXPECT_EQ(lay * 100 + row * 10 + col,
                static_cast<int>(e.rows[l][0] * 100 + e.rows[l][1] * 10 + e.rows[l][2])) << e.label;
      EXPECT_EQ(q, e.rows[l][3]) << e.label << " " << l;
      EXPECT_EQ((*lists[t])(4, static_cast<int>(l) + 1), e.rows[l][3]) << e.label;
    }
  }
  EXPECT_EQ(r.p, r.data.size());
  EXPECT_EQ(kv::kv4n_flow.NRIV, 3);
  EXPECT_EQ(kv::kv4n_flow.HASGHB, kv::KV4N_TRUE);
  // A step without drains leaves no stale entries in force.
  karstel_boundary_lists::DRNLIST.NACT = 0;
  LMT_WRITE_DRN(7, 0, 1, 1, 1);
  EXPECT_EQ(kv::kv4n_flow.NDRN, 0);
}

TEST(FlowLink, RechargeReachesTheHighestActiveCell) {
  boundary_test::Grid grid;
  grid.setup();
  namespace ar = karstel_areal_stress_arrays;
  ar::NRCHOP = 3;
  ar::RECH.allocate(1, 3, 1, 2, 6.0f);
  ar::IRCH.allocate(1, 3, 1, 2, 1);
  kv::kv4n_control.active = 1;
  plat::open_unit(60, "link.ftl", plat::output_options(plat::Form::Binary));
  LMT_WRITE_RCH(0, 60, 1, 1, 1);
  plat::close_unit(60);
  Reader r{grid.get("link.ftl")};
  r.p = 36;
  std::vector<int> layers;
  for (int n = 0; n < 6; ++n) layers.push_back(r.get<int>());
  // Row 2, column 2 is no-flow in layer 1: its recharge goes to layer 2. Column 3 of row 2 is
  // fixed head in layer 1: no recharge enters.
  EXPECT_EQ(layers, (std::vector<int>{1, 1, 1, 1, 2, 1}));
  std::vector<float> rates;
  for (int n = 0; n < 6; ++n) rates.push_back(r.get<float>());
  EXPECT_EQ(rates, (std::vector<float>{6, 6, 6, 6, 6, 0}));
  EXPECT_EQ(kv::kv4n_ssm.RCHLAY(2, 2), 2);
  EXPECT_EQ(kv::kv4n_ssm.RCHFLX(3, 2), 6.0f);
  EXPECT_EQ(kv::kv4n_flow.HASRCH, kv::KV4N_TRUE);
}

TEST(FlowLink, EvapotranspirationRatesByHand) {
  boundary_test::Grid grid;
  grid.setup();
  namespace ar = karstel_areal_stress_arrays;
  // Surface 10, extinction depth 2; heads 11, 9 and 8 along row 1, 10 at row 2 column 1 (row 2
  // column 2 is no-flow, column 3 fixed head).
  gb::HNEW(1, 1, 1) = 11.0;
  gb::HNEW(2, 1, 1) = 9.0;
  gb::HNEW(3, 1, 1) = 8.0;
  gb::HNEW(1, 2, 1) = 10.0;
  ar::NEVTOP = 1;
  ar::SURF.allocate(1, 3, 1, 2, 10.0f);
  ar::EXDP.allocate(1, 3, 1, 2, 2.0f);
  ar::EVTR.allocate(1, 3, 1, 2, 5.0f);
  ar::IEVT.allocate(1, 3, 1, 2, 1);
  plat::open_unit(60, "evt.ftl", plat::output_options(plat::Form::Binary));
  LMT_WRITE_EVT(0, 60, 1, 1, 1);
  plat::close_unit(60);
  Reader r{grid.get("evt.ftl")};
  r.p = 20;
  EXPECT_EQ(r.text(16), "EVT             ");
  r.p += 24;  // the layer array
  std::vector<float> q;
  for (int n = 0; n < 6; ++n) q.push_back(r.get<float>());
  EXPECT_EQ(q, (std::vector<float>{-5.0f, -2.5f, 0.0f, -5.0f, 0.0f, 0.0f}));
  // Two segments through (0.5, 0.2): depth 0.5 on the first, 1.5 on the second.
  ar::NETSOP = 1;
  ar::NETSEG = 2;
  ar::ETSS.allocate(1, 3, 1, 2, 10.0f);
  ar::ETSX.allocate(1, 3, 1, 2, 2.0f);
  ar::ETSR.allocate(1, 3, 1, 2, 10.0f);
  ar::IETS.allocate(1, 3, 1, 2, 1);
  ar::PXDP.allocate(1, 3, 1, 2, 1, 1, 0.5f);
  ar::PETM.allocate(1, 3, 1, 2, 1, 1, 0.2f);
  gb::HNEW(1, 1, 1) = 9.5;
  gb::HNEW(2, 1, 1) = 8.5;
  LMT_WRITE_ETS(7, 0, 1, 1, 1);
  EXPECT_FLOAT_EQ(gb::BUFF(1, 1, 1), -6.0f);
  EXPECT_FLOAT_EQ(gb::BUFF(2, 1, 1), -1.0f);
  EXPECT_EQ(gb::BUFF(3, 1, 1), 0.0f);
}

TEST(FlowLink, DrainReturnHeaderCountsTheEntriesWritten) {
  boundary_test::Grid grid;
  // Drain 1 returns half to an active cell, drain 2 all to a fixed-head cell (no return entry),
  // drain 3 a quarter to its own cell.
  grid.package("DRT", 19, "drt.txt",
               "3 0 0 0 RETURNFLOW\n3\n1 1 1 6.0 2.0 2 1 1 0.5\n1 1 2 6.0 1.0 1 2 3 1.0\n1 1 3 6.0 4.0 1 1 3 0.25\n");
  grid.setup();
  GWF2DRT7RP(19, 1);
  boundary_test::set_heads(8.0);
  plat::open_unit(60, "drt.ftl", plat::output_options(plat::Form::Binary));
  LMT_WRITE_DRT(0, 60, 1, 1, 1);
  plat::close_unit(60);
  Reader r{grid.get("drt.ftl")};
  r.p = 36;
  ASSERT_EQ(r.get<int>(), 5);
  struct Entry {
    int k, i, j;
    float q;
    int cell;
  };
  const Entry expect[] = {{1, 1, 1, -4.0f, 0}, {2, 1, 1, 2.0f, 1}, {1, 1, 2, -2.0f, 0},
                          {1, 1, 3, -8.0f, 0}, {1, 1, 3, 2.0f, 3}};
  for (const auto& e : expect) {
    EXPECT_EQ(r.get<int>(), e.k);
    EXPECT_EQ(r.get<int>(), e.i);
    EXPECT_EQ(r.get<int>(), e.j);
    EXPECT_EQ(r.get<float>(), e.q);
    EXPECT_EQ(r.get<int>(), e.cell);
    EXPECT_EQ(r.get<float>(), 0.0f);
  }
  EXPECT_EQ(r.p, r.data.size());
}

TEST(FlowLink, DefaultLinkFileNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"model.lmt", "model.FTL"}, {"lmt", "lmt.FTL"}, {".lmt", ".lmt.FTL"},
      {"run.1/lmt", "run.1/lmt.FTL"}, {"dir/a.b.lmt", "dir/a.b.FTL"}, {"dir/.lmt", "dir/.lmt.FTL"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(lmt_default_link_name(in), out) << in;
}

TEST(FlowLink, LinkInputOpensTheFileAndWritesItsHeader) {
  boundary_test::Grid grid;
  grid.package("RIV", 12, "riv.txt", "1 0\n");
  grid.package("LMT6", 50, "model.lmt", "# link\noutput_file_header standard\nOUTPUT_FILE_UNIT 0\n");
  grid.setup();
  LMT_READ(99, 1);
  EXPECT_EQ(lmt_link_settings::ILINKUNIT, 333);
  EXPECT_EQ(lmt_link_settings::ILINKFMT, 0);
  EXPECT_EQ(lmt_link_settings::IALLSTEADY, 0);
  EXPECT_TRUE(has_exact_lines(grid.listing(), {"", " WARNING READING LMT PACKAGE INPUT DATA:",
                                               " [STANDARD] HEADER NO LONGER SUPPORTED; [EXTENDED] HEADER USED INSTEAD."}));
  EXPECT_TRUE(has_exact_lines(grid.listing(), {" ON UNIT NUMBER:   333", " FILE TYPE: UNFORMATTED",
                                               " HEADER OPTION: EXTENDED", " ***Link-VELTRA Package v7***", " "}));
  plat::close_unit(333);
  Reader r{grid.get("model.FTL")};
  ASSERT_EQ(r.data.size(), 95u);
  EXPECT_EQ(r.text(11), "VLTR4.00.00");
  std::vector<int> items;
  for (int n = 0; n < 21; ++n) items.push_back(r.get<int>());
  EXPECT_EQ(items, (std::vector<int>{0, 0, 0, 0, 12, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(FlowLink, LinkInputErrors) {
  struct Case {
    std::string input;
    std::vector<std::string> message;
  };
  const std::vector<Case> cases = {
      {"OUTPUT_FILE_UNIT -5\n", {"", " ERROR READING LMT PACKAGE INPUT DATA:", " INVALID OUTPUT FILE UNIT:    -5"}},
      {"OUTPUT_FILE_HEADER short\n", {" INVALID OUTPUT_FILE_HEADER CODE: SHORT"}},
      {"OUTPUT_FILE_FORMAT binary\n", {" INVALID OUTPUT_FILE_FORMAT SPECIFIER: BINARY"}},
      {"OUTPUT_FILE_UNIT 12\n",
       {"", " ERROR IN LMT PACKAGE INPT DATA:", " UNIT NUMBER GIVEN FOR FLOW-TRANSPORT LINK FILE:  12 ALREADY IN USE;",
        " SPECIFY A UNIQUE UNIT NUMBER."}},
      {"OUTPUT_FILE_UNIT 99\n", {" UNIT NUMBER GIVEN FOR FLOW-TRANSPORT LINK FILE:  99 ALREADY IN USE;"}},
      {"OUTPUT_FILE_NAME riv.txt\n", {" UNIT NUMBER GIVEN FOR FLOW-TRANSPORT LINK FILE: 333 ALREADY IN USE;"}},
  };
  for (const auto& c : cases) {
    boundary_test::Grid grid;
    grid.package("RIV", 12, "riv.txt", "1 0\n");
    grid.package("LMT6", 50, "model.lmt", c.input);
    grid.setup();
    EXPECT_EQ(stop_status([] { LMT_READ(99, 1); }), 1) << c.input;
    EXPECT_TRUE(has_exact_lines(grid.listing(), c.message)) << c.input << grid.listing();
  }
  // Without a link input the settings stay as set-up left them.
  boundary_test::Grid grid;
  grid.setup();
  LMT_READ(99, 1);
  EXPECT_EQ(lmt_link_settings::ILINKFMT, 7);
}
