// A whole coupled day on a small KARSTEL model: a confined row of three cells with a fixed head
// at one end and a river cell at the other, recharge from one HRU in between. The model's own
// river and recharge input differ from the linkage's; the day starts a stress period, so the
// linkage's writes must stand over that input. The channel gains exactly what the aquifer gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "control/object_counts_module.h"
#include "kv4n/kv4n_cell_conc.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_setup.h"
#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_day_support.h"
#include "linkage/qlnk_link.h"
#include "linkage/qlnk_module.h"
#include "objects/objects_module.h"
#include "platform/units.h"
#include "support/karstel_run.h"
#include "support/test_folder.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace bl = karstel_boundary_lists;
namespace vk = vk_channel_module;

TEST(QlnkDailyCoupled, ChannelGainsWhatTheAquiferGives) {
  test_support::TestFolder folder("tests/fixtures/linkage/coupled_day", true);
  qlnk_day_test::reset_world();
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_setup(); }), -1);

  // What the link readers leave: river cell 1 on cell 3 (layer 1, bottom 40) draining to
  // channel 1 of width 5 m and depth 2 m, 100 m long in the cell, bed conductivity 0.1 m/day
  // and thickness 1 m; one HRU of 1 ha wholly on cell 2, without delay.
  qlnk_day_test::river_cell_on_cell_3(1.0f);  // 1 mm over 1 ha: 10 m3/day into cell 2
  const auto& q = qlnk_module::qlnk_control;
  const auto& rl = bl::RIVLIST;
  vk::ch_stor(1).flo = 0.0f;

  // By hand: stage s = 42, river conductance Cr = 5 x 100 x 0.1 / 1 = 50, cell conductance C = 10,
  // fixed head 50, recharge R = 10. Cell 3: C (h2 - h3) = Cr (h3 - s); cell 2: C (50 - h2) +
  // C (h3 - h2) + R = 0. The river gains G = Cr (h3 - s) = C (50 - h2) + R.
  const double C = 10.0, Cr = 50.0, s = 42.0, R = 10.0;
  const double a = 1.0 + Cr / C;  // h2 = a h3 - (Cr / C) s
  const double h3 = (C * 50.0 + R + 2.0 * C * (Cr / C) * s) / (2.0 * C * a - C);
  const double G = Cr * (h3 - s);

  for (int day = 1; day <= 2; ++day) {
    time_module::sim_time.jday = day;
    const float before = vk::ch_stor(1).flo;
    ASSERT_EQ(test_support::stop_status([] { karstel_daily_link(); }), -1) << "day " << day;
    const float gained = vk::ch_stor(1).flo - before;
    EXPECT_NEAR(gained, G, 1e-3) << "day " << day;
    EXPECT_NEAR(karstel_grid_block::HNEW(3, 1, 1), h3, 1e-5);
    // The river package's rate of the day, into the aquifer positive.
    EXPECT_FLOAT_EQ(-rl.ROWS(rl.NVALS, 1), gained) << "day " << day;
    EXPECT_FLOAT_EQ(q.riv_exchange(1), -gained);
    EXPECT_FLOAT_EQ(vk::ch_gwx_d(1).gwsw, gained * static_cast<float>(day));
  }
  plat::close_all_units();
  for (double p : test_support::percent_discrepancies(test_support::read_file("karstel.lst")))
    EXPECT_LT(std::abs(p), 0.01);
}

}  // namespace

namespace {

// A nearly dry channel on a whole coupled day: river cell 1 on cell 3 (bottom 40, stage 42,
// conductance 5 x 100 x 0.1 / 1 = 50) and a canal cell on cell 2 (bottom 43, stage 44, canal-bed
// conductance 20) both seep from channel 1; the fixed head of 30 at cell 1 lies below both beds.
// The first day starts a stress period whose river input gives the canal row a stage of 48: the
// canal's own stage of 44 stands over it.
TEST(QlnkDailyCoupled, SeepageFromANearlyDryChannelIsNoMoreThanItHolds) {
  test_support::TestFolder folder("tests/fixtures/linkage/dry_channel_day", true);
  qlnk_day_test::reset_world();
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_setup(); }), -1);
  qlnk_day_test::river_cell_on_cell_3(0.0f);
  auto& q = qlnk_module::qlnk_control;
  q.canal_switch = 1;
  q.canal_cell_count = 1;
  q.canal_cell_cond.allocate(1, 1, 20.0f);
  q.canal_cell_day_start.allocate(1, 1, 1);
  q.canal_cell_day_end.allocate(1, 1, 366);
  q.canal_cell_div.allocate(1, 1, 0);
  q.canal_cell_channel.allocate(1, 1, 1);
  auto& rl = bl::RIVLIST;
  const float canal_row[6] = {1, 1, 2, 44, 0, 43};
  for (int v = 0; v < 6; ++v) rl.ROWS(v + 1, 2) = canal_row[v];
  plat::open_unit(qlnk_module::QLNK_LOG_UNIT, "qlnk_log", plat::output_options());

  struct Day {
    float held;                 // channel water before the day, m3
    float river, canal;         // seepage of the river and canal cells, m3
    double h2, h3;              // heads of cells 2 and 3
  };
  // Day 1, 30 m3 held. Largest seepage: river 50 x (42 - 40) = 100, canal 20 x (44 - 43) = 20,
  // together 120 > 30: both conductances are lowered by 30 / 120 to 12.5 and 5, so the river
  // gives 25 and the canal 5 while the heads stay below the beds. Steady: cell 2 passes the 30 to
  // the fixed head, 10 (h2 - 30) = 30, h2 = 33; cell 3 passes its 25 to cell 2,
  // 10 (h3 - h2) = 25, h3 = 35.5.
  // Day 2, 1000 m3 held: nothing is lowered. The canal gives 20 (h2 < 43); the river cell's head
  // rises over the bed, Q = 50 (42 - h3) with h2 = 30 + (Q + 20) / 10 and h3 = h2 + Q / 10, so
  // Q = 500 / 11, h2 = 32 + 50 / 11, h3 = 32 + 100 / 11.
  const Day days[] = {{30.0f, 25.0f, 5.0f, 33.0, 35.5},
                      {1000.0f, 500.0f / 11.0f, 20.0f, 32.0 + 50.0 / 11.0, 32.0 + 100.0 / 11.0}};
  for (int day = 1; day <= 2; ++day) {
    const Day& e = days[day - 1];
    time_module::sim_time.jday = day;
    vk::ch_stor(1).flo = e.held;
    vk::ch_gwx_d(1) = {};
    ASSERT_EQ(test_support::stop_status([] { karstel_daily_link(); }), -1) << "day " << day;
    EXPECT_NEAR(karstel_grid_block::HNEW(2, 1, 1), e.h2, 1e-4) << "day " << day;
    EXPECT_NEAR(karstel_grid_block::HNEW(3, 1, 1), e.h3, 1e-4) << "day " << day;
    EXPECT_NEAR(q.riv_exchange(1), e.river, 1e-3) << "day " << day;
    EXPECT_NEAR(q.canal_exchange(1), e.canal, 1e-3) << "day " << day;
    // The aquifer gains, through the river package, what the channel lost; nothing is owed.
    const float aquifer_gain = rl.ROWS(rl.NVALS, 1) + rl.ROWS(rl.NVALS, 2);
    const float channel_loss = e.held - vk::ch_stor(1).flo;
    EXPECT_NEAR(aquifer_gain, e.river + e.canal, 1e-3) << "day " << day;
    EXPECT_NEAR(channel_loss, aquifer_gain, 1e-3) << "day " << day;
    EXPECT_NEAR(-vk::ch_gwx_d(1).gwsw - vk::ch_gwx_d(1).canl, channel_loss, 1e-3) << "day " << day;
    EXPECT_LE(channel_loss, e.held) << "day " << day;
    EXPECT_NEAR(qlnk_module::qlnk_day.deficit_total, 0.0f, 1e-4) << "day " << day;
  }
  plat::close_all_units();
  for (double p : test_support::percent_discrepancies(test_support::read_file("karstel.lst")))
    EXPECT_LT(std::abs(p), 0.01);

  // The linkage log gives the limit its reason: one line on day 1, the channel's 30 m3 and the
  // fraction 30 / 120 = 0.25 of its conductances kept (the stress period's re-application of the
  // day's writes adds none); none on day 2.
  std::vector<std::string> limits;
  int day_of_line = 0;
  for (const auto& l : test_support::lines_of(test_support::read_file("qlnk_log"))) {
    if (l.find("running qlnk for time:") != std::string::npos) ++day_of_line;
    if (l.find("seepage limited to the water held:") != std::string::npos) {
      EXPECT_EQ(day_of_line, 1) << l;
      limits.push_back(l);
    }
  }
  ASSERT_EQ(limits.size(), 1u);
  std::istringstream f(limits[0].substr(limits[0].find(':') + 1));
  std::string what, held_label, fraction_label;
  int n = 0;
  float held = 0.0f, kept = 0.0f;
  f >> what >> n;
  std::string word;
  while (f >> word && word != "m3:") held_label += word + " ";
  f >> held;
  while (f >> word && word != "kept:") fraction_label += word + " ";
  f >> kept;
  EXPECT_EQ(what, "channel");
  EXPECT_EQ(n, 1);
  EXPECT_EQ(held_label, "water held ");
  EXPECT_EQ(fraction_label, "fraction ");
  EXPECT_FLOAT_EQ(held, 30.0f);
  EXPECT_FLOAT_EQ(kept, 0.25f);
}

}  // namespace

namespace {

// A channel emptied by its seepage on a whole coupled day with KV4N: river rows 1 (cell 3) and
// 2 (cell 2), both bottom 40 and stage 40 + 2 = 42, conductance 5 x 100 x 0.1 / 1 = 50, seep from
// channel 1; cell 1 holds a fixed head of 30. Each morning the channel holds 10 m3 of water with
// 0.1 kg of nitrate and 0.01 kg of phosphorus (10 and 1 g/m3).
TEST(QlnkDailyCoupled, AChannelEmptiedBySeepageGivesNoMoreNitrateThanItHolds) {
  test_support::TestFolder folder("tests/fixtures/linkage/seeping_channel_day", true);
  qlnk_day_test::reset_world();
  ASSERT_EQ(test_support::stop_status([] {
              qlnk_karstel_setup();
              kv4n_initialize();
            }),
            -1);
  ASSERT_EQ(kv4n_module::kv4n_control.active, 1);
  qlnk_day_test::make_objects(1, 1.0f, {3, 2}, 1);
  {
    auto& o = objects_module::spatial_object(object_counts_module::object_counts.first_karstel + 1);
    o.obj_out(1) = object_counts_module::object_counts.first_chandeg;  // river cell 2 also feeds channel 1
  }
  qlnk_day_test::link_hrus(1, {{1, 2, 1, 1.0f, 0.01f}}, 0.0f);
  auto& q = qlnk_module::qlnk_control;
  q.riv_cell_channel.allocate(1, 2, 1);
  q.riv_cell_length.allocate(1, 2, 100.0f);
  q.riv_cell_bed_k.allocate(1, 2, 0.1f);
  q.riv_cell_bed_thick.allocate(1, 2, 1.0f);
  // The linkage's transport grids, as its set-up creates them with KV4N.
  for (auto* g : {&q.cell_leach_load, &q.riv_load_grid, &q.canal_load_grid}) g->allocate(1, 3, 1, 1, 1, 2, 0.0f);
  q.denit_grid.allocate(1, 3, 1, 1, 1, 1, 0.0f);
  q.hru_leach_load.allocate(1, 1, 1, 2, 0.0f);
  q.hru_leach_lagged.allocate(1, 1, 1, 2, 0.0f);
  auto& rl = bl::RIVLIST;
  const float rows[2][6] = {{1, 1, 3, 0, 0, 40}, {1, 1, 2, 0, 0, 40}};
  for (int l = 0; l < 2; ++l)
    for (int v = 0; v < 6; ++v) rl.ROWS(v + 1, l + 1) = rows[l][v];
  vk::vk_ch(1).chw = 5.0f;
  vk::vk_ch(1).chd = 2.0f;
  hru_module::perc.allocate(1, 1, 0.0f);
  const auto& d = qlnk_module::qlnk_day;
  auto& st = vk::ch_stor(1);

  // Day 1: both cells start at 50, above the stage, so they count as gaining and keep their
  // conductance; each could reach 50 x (42 - 40) = 100 m3 on turning to losing, 200 together
  // against the 10 m3 held, so their bottoms rise to 42 - 2 x 10 / 200 = 41.9. The heads fall below
  // them (h2 = 31, h3 = 31.5) and each row seeps 50 x 0.1 = 5 m3 (within the float spacing of the
  // stage, 4e-6 m). Days 2 to 10: the heads stand below the stage, the two conductances are
  // lowered by 10 / (2 x 50 x 2) to 2.5, the heads stay below the beds and each row seeps
  // 2.5 x 2 = 5 m3. Every day the channel gives its 10 m3 with its 0.1 kg of nitrate (0.01 kg of
  // phosphorus), what KV4N moves at 10 g/m3, and nothing is owed.
  for (int day = 1; day <= 10; ++day) {
    time_module::sim_time.jday = day;
    st.flo = 10.0f;
    st.no3 += 0.1f;
    st.solp += 0.01f;
    const float no3_before = st.no3, solp_before = st.solp;
    vk::ch_gwx_d(1) = {};
    ASSERT_EQ(test_support::stop_status([] { karstel_daily_link(); }), -1) << "day " << day;
    const double Q1 = 5.0, Q2 = 5.0;
    EXPECT_NEAR(q.riv_exchange(1), Q1, 1e-3) << "day " << day;
    EXPECT_NEAR(q.riv_exchange(2), Q2, 1e-3) << "day " << day;
    const double into_aquifer = 0.01 * (Q1 + Q2), p_into_aquifer = 0.001 * (Q1 + Q2);  // kg

    // The channel never goes negative and gives what it held.
    EXPECT_GE(st.no3, 0.0f) << "day " << day;
    EXPECT_GE(st.solp, 0.0f) << "day " << day;
    EXPECT_NEAR(st.no3, 0.0f, 1e-5) << "day " << day;
    const float no3_loss = no3_before - st.no3, p_loss = solp_before - st.solp;
    EXPECT_NEAR(no3_loss, 0.1f, 1e-5) << "day " << day;
    EXPECT_NEAR(p_loss, 0.01f, 1e-6) << "day " << day;
    EXPECT_NEAR(-vk::ch_gwx_d(1).gwsw_n, no3_loss, 1e-6) << "day " << day;
    // What the aquifer took through the river rows: the channel's loss and the owed rest.
    EXPECT_NEAR(q.riv_load_grid(3, 1, 1) + q.riv_load_grid(2, 1, 1), no3_loss, 1e-6) << "day " << day;
    EXPECT_NEAR(no3_loss + d.no3_deficit_total, into_aquifer, 1e-5) << "day " << day;
    EXPECT_NEAR(p_loss + d.solp_deficit_total, p_into_aquifer, 1e-6) << "day " << day;
    EXPECT_NEAR(d.no3_deficit_total, 0.0f, 1e-6) << "day " << day;
    EXPECT_NEAR(d.deficit_total, 0.0f, 1e-6) << "day " << day;
    for (int j = 1; j <= 3; ++j) {
      EXPECT_TRUE(std::isfinite(kv4n_cell_conc(j, 1, 1, 1))) << "day " << day << " cell " << j;
      EXPECT_GE(kv4n_cell_conc(j, 1, 1, 1), -1e-6f) << "day " << day << " cell " << j;
    }
  }
  plat::close_all_units();
}

}  // namespace
