// The aquifer's claim on a channel for its next day (qlnk_channel_claims, ch_aqu_claim): the
// largest seepage its river cells can take, conductance x (stage - bottom), over the cells whose
// latest head lies below their stage; a cell whose head stands at or above its stage gains from
// the aquifer and claims nothing.
#include <gtest/gtest.h>

#include "karstel/framework/karstel_grid_block.h"
#include "linkage/qlnk_daily.h"
#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_day_support.h"
#include "linkage/qlnk_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

struct ClaimCase {
  const char* what;
  double head2, head3;  // heads of the cells under the two river rows, m
  float claim;          // m3, worked by hand
};

// Channel 1, 5 m wide and 2 m deep, runs over cells 2 and 3 of a 4 x 1 grid, 100 m in each, on a
// bed 1 m thick of conductivity 0.1 m a day, its bottom at 40 m: each river row's conductance is
// 5 x 100 x 0.1 / 1 = 50 m2 a day and its stage 42 m, so a losing cell claims 50 x (42 - 40) =
// 100 m3 whatever its head below the stage.
const ClaimCase kClaimCases[] = {
    {"both cells below their bottom", 38.0, 39.0, 200.0f},
    {"a head between bottom and stage claims the whole", 41.0, 39.0, 200.0f},
    {"a gaining cell claims nothing", 38.0, 43.0, 100.0f},
    {"a cell at its stage claims nothing", 42.0, 43.0, 0.0f},
};

class QlnkChannelClaim : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(QlnkChannelClaim, OnlyTheLosingCellsClaim) {
  const ClaimCase& k = GetParam();
  qlnk_day_test::reset_world();
  qlnk_day_test::make_grid(4, 1, 1, 100.0f, 100.0f, 50.0f, 45.0);
  qlnk_day_test::make_objects(0, 1.0f, {2, 3}, 1);
  auto& q = qlnk_module::qlnk_control;
  q.riv_cell_length.allocate(1, 2, 100.0f);
  q.riv_cell_bed_k.allocate(1, 2, 0.1f);
  q.riv_cell_bed_thick.allocate(1, 2, 1.0f);
  vk_channel_module::vk_ch(1).chw = 5.0f;
  vk_channel_module::vk_ch(1).chd = 2.0f;
  auto& d = qlnk_module::qlnk_day;
  d.riv_fixed_rows.allocate(1, 5, 1, 2, 0.0f);
  for (int l = 1; l <= 2; ++l) {
    d.riv_fixed_rows(1, l) = 1.0f;                          // layer
    d.riv_fixed_rows(2, l) = 1.0f;                          // row
    d.riv_fixed_rows(3, l) = static_cast<float>(l + 1);     // column: cells 2 and 3
    d.riv_fixed_rows(4, l) = 40.0f;                         // bottom
  }
  d.riv_row_channel.allocate(1, 2, 1);
  d.chan_row_first = {0, 0, 2};
  d.chan_rows = {1, 2};
  d.tables_built = true;
  karstel_grid_block::HNEW(2, 1, 1) = k.head2;
  karstel_grid_block::HNEW(3, 1, 1) = k.head3;
  qlnk_channel_claims();
  ASSERT_TRUE(vk_channel_module::ch_aqu_claim.in_bounds(1));
  EXPECT_NEAR(vk_channel_module::ch_aqu_claim(1), k.claim, 1e-3f) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Table, QlnkChannelClaim, ::testing::ValuesIn(kClaimCases));

}  // namespace
