// The flow link of the unsaturated zone over a column under constant infiltration: the water
// content and the unsaturated flux handed to the variably-saturated transport, cell by cell,
// from the package's per-layer terms, and the link file's four records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/observations/link_file_reader.h"
#include "karstel/observations/lmt7.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "kv4n/kv4n_module.h"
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
