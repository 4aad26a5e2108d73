// The flow link of the upstream-weighting package on the strip between two fixed heads: the
// saturated thickness, upstream-weighted face flows, storage and fixed-head flows handed to KV4N
// close each cell's balance as the Newton solver left it, and the link file holds their records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/observations/lmt7.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/units.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
namespace gb = karstel_grid_block;
namespace kv = kv4n_module;

namespace {

// The strip made transient: a day from heads of 40 between the fixed heads 50 and 30, with
// specific storage 1E-5 and specific yield 0.2.
void transient_strip(FlowRun& run) {
  run.replace("dis.txt", "1.0 1 1.0 SS", "1.0 1 1.0 TR");
  run.put("upw.txt", run.get("upw.txt") + "CONSTANT 1.0E-5\nCONSTANT 0.2\n");
}

}  // namespace

TEST(FlowLinkUpw, TermsCloseEveryCellsBalance) {
  for (const bool transient : {false, true}) {
    FlowRun run("strip_upw");
    if (transient) transient_strip(run);
    ASSERT_EQ(run.setup(), -1) << run.listing();
    kv::kv4n_control.active = 1;
    kv::kv4n_ssm.lists_active = true;
    ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
    LMT_WRITE_UPW(7, transient ? 0 : 1, 0, 1, 1, 1);
    const auto& f = kv::kv4n_flow;
    const int n = gb::NCOL;
    for (int j = 1; j <= n; ++j) EXPECT_FLOAT_EQ(f.THKSAT(j, 1, 1), static_cast<float>(gb::HNEW(j, 1, 1))) << j;
    EXPECT_EQ(f.QXX(n, 1, 1), 0.0f);
    EXPECT_GT(f.QXX(1, 1, 1), 0.0f);  // from the higher fixed head into the strip
    // Interior cells: what enters across the left face, less what leaves across the right, plus
    // what storage releases, is nothing.
    for (int j = 2; j < n; ++j) {
      const double sto = transient ? f.STO(j, 1, 1) : 0.0;
      EXPECT_NEAR(f.QXX(j - 1, 1, 1) - f.QXX(j, 1, 1) + sto, 0.0, 1.0e-3 * f.QXX(1, 1, 1)) << j << " " << transient;
    }
    if (transient) {
      EXPECT_LT(f.STO(2, 1, 1), 0.0f);       // rising beside the fixed head 50: water goes into storage
      EXPECT_GT(f.STO(n - 1, 1, 1), 0.0f);   // falling beside the fixed head 30: storage releases
    }
    // The fixed-head cells give what crosses their one face.
    EXPECT_EQ(f.NCNH, 2);
    EXPECT_EQ(f.HASCNH, kv::KV4N_TRUE);
    EXPECT_FLOAT_EQ(kv::kv4n_ssm.CNHLST(4, 1), f.QXX(1, 1, 1));
    EXPECT_FLOAT_EQ(kv::kv4n_ssm.CNHLST(4, 2), -f.QXX(n - 1, 1, 1));
    EXPECT_EQ(kv::kv4n_ssm.CNHLST(3, 2), static_cast<float>(n));
  }
}

// The binary link file of the one-layer, one-row strip: THKSAT and QXX, no QYY or QZZ, STO only
// when not every period is steady, and the fixed-head list.
TEST(FlowLinkUpw, BinaryRecordsOfTheStrip) {
  for (const int allsteady : {1, 0}) {
    FlowRun run("strip_upw");
    ASSERT_EQ(run.setup(), -1) << run.listing();
    ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_step(); }), -1) << run.listing();
    plat::open_unit(60, "link.ftl", plat::output_options(plat::Form::Binary));
    LMT_WRITE_UPW(0, allsteady, 60, 1, 1, 1);
    plat::close_unit(60);
    const std::string data = run.get("link.ftl");
    const std::size_t array_term = 36 + 4 * 21, cnh = 40 + 2 * 16;
    const std::size_t terms = allsteady ? 2 : 3;
    ASSERT_EQ(data.size(), terms * array_term + cnh) << allsteady;
    EXPECT_EQ(data.substr(20, 16), "THKSAT          ");
    EXPECT_EQ(data.substr(array_term + 20, 16), "QXX             ");
    if (!allsteady) {
      // A steady-state period releases nothing from storage.
      EXPECT_EQ(data.substr(2 * array_term + 20, 16), "STO             ");
      for (int j = 0; j < 21; ++j) {
        float v = 1.0f;
        std::memcpy(&v, data.data() + 2 * array_term + 36 + 4 * j, 4);
        EXPECT_EQ(v, 0.0f) << j;
      }
    }
    EXPECT_EQ(data.substr(terms * array_term + 20, 16), "CNH             ");
  }
}
