// The flow link of the unsaturated zone over a column under constant infiltration: the water
// content and the unsaturated flux handed to the variably-saturated transport, cell by cell,
// from the package's per-layer terms, and the link file's four records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/observations/link_file_reader.h"
#include "karstel/observations/lmt7.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/units.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
namespace gb = karstel_grid_block;
namespace kv = kv4n_module;
namespace uz = uzf_column_state;

TEST(FlowLinkUzf, ContentAndFluxFromTheLayerTerms) {
  FlowRun run("uzf_column");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  for (int day = 1; day <= 30; ++day)
    ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
  kv::kv4n_control.active = 1;
  plat::open_unit(60, "link.ftl", plat::output_options(plat::Form::Binary));
  LMT_WRITE_UZF(0, 0, 60, 1, 1, 1);
  plat::close_unit(60);
  const auto& v = kv::kv4n_vst;
  const int ncells = gb::NCOL * gb::NROW;
  int content_cells = 0;
  for (int k = 1; k <= ncells; ++k) {
    const int r = uz::ICELLRC(1, k), c = uz::ICELLRC(2, k);
    if (uz::IUZEXTENT(c, r) == 0) continue;
    for (int l = 1; l <= gb::NLAY; ++l) {
      const double area = static_cast<double>(gb::DELC(r) * gb::DELR(c));
      const float q = static_cast<float>(area * uz::UZTRFLUX(l, k));
      EXPECT_FLOAT_EQ(v.VSTCELLQ(c, r, l), std::fabs(q) < 1.0e-10f ? 0.0f : q) << c << " " << l;
      if (gb::HNEW(c, r, l) < static_cast<double>(gb::BOTELEV(c, r, l - 1))) {
        EXPECT_FLOAT_EQ(v.WCONT(c, r, l), static_cast<float>(uz::UZTRTHETA(l, k)));
        ++content_cells;
      }
    }
  }
  EXPECT_GT(content_cells, 0);
  // Four array records of the grid's shape, in their order.
  link_test::Reader rd{run.get("link.ftl")};
  const std::size_t record = 36 + 4 * static_cast<std::size_t>(ncells * gb::NLAY);
  ASSERT_EQ(rd.data.size(), 4 * record);
  const char* labels[4] = {"WATER CONTENT", "UZ FLUX", "UZQSTO", "GWQOUT"};
  for (int t = 0; t < 4; ++t) {
    const std::string l = labels[t];
    EXPECT_EQ(rd.data.substr(t * record + 20, 16), l + std::string(16 - l.size(), ' '));
  }
}

// The storage change and the land-surface discharge reach the transport model's arrays as well as
// the link file: a storage change of 0.002 m/day over a cell of DELR x DELC is that area x 0.002
// m3/day in every cell whose head lies below its top; a surface leakage of 3 m3/day leaves the
// column's UZF layer as -3, every other layer 0.
TEST(FlowLinkUzf, StorageChangeAndSurfaceDischargeReachTheTransportArrays) {
  FlowRun run("uzf_column");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  for (int day = 1; day <= 3; ++day)
    ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
  kv::kv4n_control.active = 1;
  const int ncells = gb::NCOL * gb::NROW;
  for (int k = 1; k <= ncells; ++k)
    for (int l = 1; l <= gb::NLAY; ++l) uz::UZTRSTOR(l, k) = 0.002;
  uz::UZSURFLEAK.fill(3.0f);
  LMT_WRITE_UZF(7, 0, 0, 1, 1, 1);
  const auto& v = kv::kv4n_vst;
  ASSERT_TRUE(v.UZSTORCHANGE.allocated());
  ASSERT_TRUE(v.GWSURFOUT.allocated());
  int stored = 0, discharged = 0;
  for (int k = 1; k <= ncells; ++k) {
    const int r = uz::ICELLRC(1, k), c = uz::ICELLRC(2, k);
    const int ext = uz::IUZEXTENT(c, r);
    for (int l = 1; l <= gb::NLAY; ++l) {
      const bool below_top = gb::HNEW(c, r, l) < static_cast<double>(gb::BOTELEV(c, r, l - 1));
      const float area = gb::DELC(r) * gb::DELR(c);
      const float expect = ext != 0 && ext <= l && below_top ? static_cast<float>(static_cast<double>(area) * 0.002) : 0.0f;
      EXPECT_FLOAT_EQ(v.UZSTORCHANGE(c, r, l), expect) << c << " " << l;
      if (expect != 0.0f) ++stored;
      EXPECT_EQ(v.GWSURFOUT(c, r, l), ext != 0 && std::abs(ext) == l ? -3.0f : 0.0f) << c << " " << l;
      if (v.GWSURFOUT(c, r, l) != 0.0f) ++discharged;
    }
  }
  EXPECT_GT(stored, 0);
  EXPECT_GT(discharged, 0);
}

namespace {

// The column fixture made two layers deep with a confining bed between them: layer 1 from 60 to
// 40, the bed from 40 to 35, layer 2 from 35 to 0; both layers confined and held at 50 in the
// second column.
void two_layers_with_bed(FlowRun& run) {
  run.put("dis.txt", "# the column over two layers and a confining bed\n2 1 2 1 4 2\n1 0\nCONSTANT 100.0\n"
                     "CONSTANT 100.0\nCONSTANT 60.0\nCONSTANT 40.0\nCONSTANT 35.0\nCONSTANT 0.0\n40.0 40 1.0 TR\n");
  run.put("bas.txt", "# the second cell holds 50 in both layers\nFREE\nINTERNAL 1 (FREE) -1\n1 -1\n"
                     "INTERNAL 1 (FREE) -1\n1 -1\n-999.0\nCONSTANT 50.0\nCONSTANT 50.0\n");
  run.put("lpf.txt", "# two confined layers and a bed\n40 -1.0E30 0\n0 0\n0 0\n1.0 1.0\n0 0\n0 0\n"
                     "CONSTANT 10000.0\nCONSTANT 10000.0\nCONSTANT 1.0E-7\nCONSTANT 1.0\n"
                     "CONSTANT 10000.0\nCONSTANT 10000.0\nCONSTANT 1.0E-7\n");
}

}  // namespace

// The content of a layer under a confining bed counts while the head lies below the layer's own
// top (35), not below the bed's top (40).
TEST(FlowLinkUzf, LayerTopLiesUnderTheConfiningBed) {
  FlowRun run("uzf_column");
  two_layers_with_bed(run);
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
  kv::kv4n_control.active = 1;
  ASSERT_EQ(uz::ICELLRC(1, 1), 1);
  ASSERT_EQ(uz::ICELLRC(2, 1), 1);
  uz::UZTRTHETA(2, 1) = 0.3;
  const struct {
    double head;
    float content;
  } cases[] = {{37.0, 0.0f}, {35.0, 0.0f}, {34.0, 0.3f}};
  for (const auto& c : cases) {
    gb::HNEW(1, 1, 2) = c.head;
    LMT_WRITE_UZF(7, 0, 0, 1, 1, 1);
    EXPECT_EQ(kv::kv4n_vst.WCONT(1, 1, 2), c.content) << c.head;
  }
}

// The evapotranspiration terms of the unsaturated zone go to the link file only: the
// unsaturated-zone ET as zeros, then the groundwater ET as a loss in each column's layer; a
// column whose layer lies outside the grid is left out, and without ET nothing is written.
TEST(FlowLinkUzf, EvapotranspirationRecords) {
  FlowRun run("uzf_column");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
  const std::size_t cells = static_cast<std::size_t>(gb::NCOL) * gb::NROW * gb::NLAY;
  const std::size_t record = 36 + 4 * cells;
  const struct {
    int et, extent2;
    std::size_t size;
  } cases[] = {{0, 0, 0}, {1, 0, 2 * record}, {1, 5, 2 * record}};
  for (const auto& c : cases) {
    uz::IETOPT = c.et;
    uz::IUZEXTENT(2, 1) = c.extent2;
    uz::GWETCOL(1, 1) = 3.0f;
    uz::GWETCOL(2, 1) = 1.0f;
    plat::open_unit(60, "et.ftl", plat::output_options(plat::Form::Binary));
    LMT_WRITE_UZF_ET(0, 0, 60, 2, 1, 1);
    plat::close_unit(60);
    link_test::Reader rd{run.get("et.ftl")};
    ASSERT_EQ(rd.data.size(), c.size) << c.et << " " << c.extent2;
    if (c.size == 0) continue;
    for (const char* label : {"UZ-ET", "GW-ET"}) {
      EXPECT_EQ(rd.get<int>(), 1);  // stress period
      EXPECT_EQ(rd.get<int>(), 2);  // time step
      rd.p += 12;
      const std::string l = label;
      EXPECT_EQ(rd.text(16), l + std::string(16 - l.size(), ' '));
      std::vector<float> v;
      for (std::size_t n = 0; n < cells; ++n) v.push_back(rd.get<float>());
      const bool gw = l == "GW-ET";
      EXPECT_EQ(v[0], gw ? -3.0f : 0.0f);
      EXPECT_EQ(v[1], 0.0f);  // the second column: no unsaturated zone, or a layer beyond the grid
    }
  }
}
