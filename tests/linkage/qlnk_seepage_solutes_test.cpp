// Solutes that follow the water seeping from the watershed's water bodies into the aquifer: a
// losing river cell takes its channel's dissolved masses at the channel's concentration, booked
// in the channel's exchange and salt records; a gaining cell brings water alone. On a whole
// coupled day, a cell that gains at the start of the day and loses by its end takes no more than
// its channel holds.
#include <gtest/gtest.h>

#include <cmath>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "karstel/boundary/gwf2res7.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "linkage/qlnk_daily.h"
#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_day_support.h"
#include "linkage/qlnk_link.h"
#include "linkage/qlnk_module.h"
#include "linkage/qlnk_solutes.h"
#include "platform/units.h"
#include "support/karstel_run.h"
#include "support/test_folder.h"
#include "objects/objects_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace bl = karstel_boundary_lists;
namespace gb = karstel_grid_block;
namespace ut = karstel_unit_table;
namespace vk = vk_channel_module;
namespace cm = constituent_mass_module;

// A 4 x 1 grid of one layer, one river cell on cell 2 (stage 82, conductance 10, bottom 78)
// draining to channel 1, whose water holds two salt ions and one other constituent.
class SeepageSolutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qlnk_day_test::one_river_cell_world();
    qlnk_day_test::one_river_cell_day_tables();
    auto& cat = cm::constituent_catalog;
    cat.salt_list.num = 2;
    cat.cs_list.num = 1;
    vk::ch_water.allocate(0, 2);
    vk::ch_salt_d.allocate(0, 2);
    vk::ch_cs_d.allocate(0, 2);
    for (int c = 0; c <= 2; ++c) {
      vk::ch_water(c).salt.allocate(1, 2, 0.0f);
      vk::ch_water(c).cs.allocate(1, 1, 0.0f);
      vk::ch_salt_d(c).allocate(1, 2);
      vk::ch_cs_d(c).allocate(1, 1);
    }
  }
  // Channel 1 holds 100 m3: nitrate 5 kg N (50 g/m3), ammonium 0.2 and nitrite 0.1 kg N, soluble
  // P 0.5 kg, organic N 3 kg and sediment P 0.4 kg, dissolved oxygen 0.9 kg, salt ions 10 and
  // 4 kg and a constituent of 2 kg.
  static void fill_channel() {
    auto& st = vk::ch_stor(1);
    st = {};
    st.flo = 100.0f;
    st.no3 = 5.0f;
    st.nh3 = 0.2f;
    st.no2 = 0.1f;
    st.solp = 0.5f;
    st.orgn = 3.0f;
    st.sedp = 0.4f;
    st.dox = 0.9f;
    vk::ch_water(1).salt(1) = 10.0f;
    vk::ch_water(1).salt(2) = 4.0f;
    vk::ch_water(1).cs(1) = 2.0f;
    vk::ch_gwx_d(1) = {};
    for (auto& r : vk::ch_salt_d(1)) r = {};
    for (auto& r : vk::ch_cs_d(1)) r = {};
  }
};

// Head 80: 10 x (82 - 80) = 20 m3 of the 100 held seep, a share of 0.2. The seeping water takes
// 0.2 of every dissolved mass: nitrate 1, ammonium 0.04, nitrite 0.02 (N 1.06), soluble P 0.1,
// oxygen 0.18, the salt ions 2 and 0.8, the constituent 0.4; organic N and sediment P stay. The
// store's concentrations are those of before: 4 kg in 80 m3 is 50 g/m3 of nitrate.
TEST_F(SeepageSolutesTest, LosingCellTakesItsShareOfTheDissolvedMasses) {
  fill_channel();
  karstel_to_plov_convert();
  const auto& st = vk::ch_stor(1);
  EXPECT_FLOAT_EQ(st.flo, 80.0f);
  EXPECT_FLOAT_EQ(st.no3, 4.0f);
  EXPECT_FLOAT_EQ(st.no3 / st.flo * 1000.0f, 50.0f);
  EXPECT_FLOAT_EQ(st.nh3, 0.16f);
  EXPECT_FLOAT_EQ(st.no2, 0.08f);
  EXPECT_FLOAT_EQ(st.solp, 0.4f);
  EXPECT_FLOAT_EQ(st.dox, 0.72f);
  EXPECT_FLOAT_EQ(st.orgn, 3.0f);
  EXPECT_FLOAT_EQ(st.sedp, 0.4f);
  const auto& x = vk::ch_gwx_d(1);
  EXPECT_FLOAT_EQ(x.gwsw, -20.0f);
  EXPECT_FLOAT_EQ(x.gwsw_n, -1.06f);
  EXPECT_FLOAT_EQ(x.gwsw_p, -0.1f);
  EXPECT_FLOAT_EQ(qlnk_module::qlnk_day.n_to_aquifer_total, 1.06f);
  EXPECT_FLOAT_EQ(qlnk_module::qlnk_day.p_to_aquifer_total, 0.1f);
  EXPECT_FLOAT_EQ(vk::ch_water(1).salt(1), 8.0f);
  EXPECT_FLOAT_EQ(vk::ch_water(1).salt(2), 3.2f);
  EXPECT_FLOAT_EQ(vk::ch_water(1).cs(1), 1.6f);

  // The channel's step of the day sets its own seepage terms; the linkage's are added after it.
  vk::ch_salt_d(1)(1)(vk::SF_SEEP) = 0.5f;
  qlnk_book_aquifer_solutes();
  EXPECT_FLOAT_EQ(vk::ch_salt_d(1)(1)(vk::SF_SEEP), 2.5f);
  EXPECT_FLOAT_EQ(vk::ch_salt_d(1)(2)(vk::SF_SEEP), 0.8f);
  EXPECT_FLOAT_EQ(vk::ch_cs_d(1)(1)(vk::SF_SEEP), 0.4f);
  // Booked once: a second call adds nothing.
  qlnk_book_aquifer_solutes();
  EXPECT_FLOAT_EQ(vk::ch_salt_d(1)(1)(vk::SF_SEEP), 2.5f);
}

// Seepage beyond the water held (head below the bed: 10 x (82 - 78) = 40 > 25 held) takes all
// the water and every dissolved mass with it; a gaining cell (head 85) brings 30 m3 and, without
// a transport model, no solutes, but the oxygen of all groundwater entering a channel: saturation
// for the channel's water, 5 + 0.75 x 20 = 20 deg C under air at 20 deg C, 9.0925 mg/L, so
// 0.272775 kg join the 0.9 held.
TEST_F(SeepageSolutesTest, AllTheWaterTakesAllItsSolutesAndAGainBringsWaterAlone) {
  fill_channel();
  vk::ch_stor(1).flo = 25.0f;
  gb::HNEW(2, 1, 1) = 60.0;
  karstel_to_plov_convert();
  EXPECT_EQ(vk::ch_stor(1).flo, 0.0f);
  EXPECT_EQ(vk::ch_stor(1).no3, 0.0f);
  EXPECT_EQ(vk::ch_stor(1).solp, 0.0f);
  EXPECT_EQ(vk::ch_water(1).salt(1), 0.0f);
  EXPECT_FLOAT_EQ(vk::ch_gwx_d(1).gwsw_n, -5.3f);
  EXPECT_FLOAT_EQ(vk::ch_gwx_d(1).gwsw_p, -0.5f);
  EXPECT_FLOAT_EQ(qlnk_module::qlnk_day.chan_salt_to_aquifer(1, 1), 10.0f);

  fill_channel();
  const int obj = object_counts_module::object_counts.first_chandeg;
  vk::vk_ch(1).obj_no = obj;
  objects_module::spatial_object(obj).wst = 1;
  climate_module::wst.allocate(0, 1);
  climate_module::wst(1).weather.tave = 20.0f;
  gb::HNEW(2, 1, 1) = 85.0;
  karstel_to_plov_convert();
  EXPECT_FLOAT_EQ(vk::ch_stor(1).flo, 130.0f);
  EXPECT_FLOAT_EQ(vk::ch_stor(1).no3, 5.0f);
  EXPECT_NEAR(vk::ch_stor(1).dox, 0.9f + 0.272775f, 2e-5f);
  EXPECT_FLOAT_EQ(vk::ch_water(1).salt(1), 10.0f);
  EXPECT_EQ(vk::ch_gwx_d(1).gwsw_n, 0.0f);
  EXPECT_EQ(qlnk_module::qlnk_day.chan_salt_to_aquifer(1, 1), 0.0f);
}

// A reservoir cell (floor 79, bed base 78, bed conductance 10) at stage 82 over head 80 seeps
// 10 x (82 - 80) = 20 of the 100 m3 held: a fifth of its nitrate (4 kg of 20) and of its salt
// (1 kg of 5) goes with it, the salt booked in the reservoir's seepage term.
TEST_F(SeepageSolutesTest, ReservoirSeepageCarriesTheReservoirsConcentration) {
  namespace rm = reservoir_module;
  res_link_reservoirs(1);
  res_link_cell(1, 3, 82.0f, 79.0f, 1.0f, 0.001f);
  auto& q = qlnk_module::qlnk_control;
  q.resv_switch = 1;
  q.resv_cell_count = 1;
  q.resv_cell_res.allocate(1, 1, 1);
  q.resv_cell_row.allocate(1, 1, 1);
  q.resv_cell_col.allocate(1, 1, 3);
  rm::res_stor.allocate(0, 1);
  rm::res_water_cs.allocate(1, 1);
  rm::res_water_cs(1).salt.allocate(1, 2, 0.0f);
  rm::res_water_cs(1).cs.allocate(1, 1, 0.0f);
  rm::res_salt_d.allocate(1, 1);
  rm::res_salt_d(1).allocate(1, 2);
  rm::res_cs_d.allocate(1, 1);
  rm::res_cs_d(1).allocate(1, 1);
  res_reservoir_block::RESSTAGE(1) = 82.0f;
  gb::HNEW(3, 1, 1) = 80.0;
  rm::res_stor(1).flo = 100.0f;
  rm::res_stor(1).no3 = 20.0f;
  rm::res_water_cs(1).salt(1) = 5.0f;
  karstel_to_plov_convert();
  EXPECT_FLOAT_EQ(rm::res_stor(1).flo, 80.0f);
  EXPECT_FLOAT_EQ(rm::res_stor(1).no3, 16.0f);
  EXPECT_FLOAT_EQ(rm::res_water_cs(1).salt(1), 4.0f);
  rm::res_salt_d(1)(1).seep = 0.25f;  // the reservoir's own seepage of the day
  qlnk_book_aquifer_solutes();
  EXPECT_FLOAT_EQ(rm::res_salt_d(1)(1).seep, 1.25f);
}

}  // namespace

namespace {

// A whole coupled day on the dry-channel model (fixed head 30 at cell 1, cell conductance 10
// between cells): river cell 1 on cell 3, bottom 40, stage 42, conductance 50, draining channel
// 1. The cell's head starts at 45, above the stage, so the cell gains at the start of the day;
// the day ends with it losing. With the channel holding 1000 m3 the cell keeps its reach: Q =
// 50 (42 - h3), h3 = 30 + Q / 5, Q = 600 / 11, and a share Q / 1000 of the channel's 2 kg of
// nitrate leaves with it. Holding 1 m3, the cell could reach 50 x (42 - 40) = 100 on turning: its
// bottom rises to 42 - 2 x 1 / 100 = 41.98, the head ends below it and the cell seeps
// 50 x 0.02 = 1 m3, all the channel holds, with all its nitrate; nothing is owed.
TEST(QlnkSeepageTurn, ACellThatTurnsToLosingTakesNoMoreThanItsChannelHolds) {
  test_support::TestFolder folder("tests/fixtures/linkage/dry_channel_day", true);
  qlnk_day_test::reset_world();
  ASSERT_EQ(test_support::stop_status([] { qlnk_karstel_setup(); }), -1);
  qlnk_day_test::river_cell_on_cell_3(0.0f);
  const auto& q = qlnk_module::qlnk_control;
  const auto& rl = bl::RIVLIST;

  struct Day {
    float held, seep;
  };
  const Day days[] = {{1000.0f, 600.0f / 11.0f}, {1.0f, 1.0f}};
  for (int day = 1; day <= 2; ++day) {
    const Day& e = days[day - 1];
    time_module::sim_time.jday = day;
    for (int c = 1; c <= 3; ++c) gb::HNEW(c, 1, 1) = c == 1 ? 30.0 : 45.0;
    auto& st = vk::ch_stor(1);
    st = {};
    st.flo = e.held;
    st.no3 = 2.0f;
    vk::ch_gwx_d(1) = {};
    ASSERT_EQ(test_support::stop_status([] { karstel_daily_link(); }), -1) << "day " << day;
    EXPECT_NEAR(q.riv_exchange(1), e.seep, 1e-3) << "day " << day;
    EXPECT_NEAR(e.held - st.flo, e.seep, 1e-3) << "day " << day;
    EXPECT_EQ(qlnk_module::qlnk_day.deficit_total, 0.0f) << "day " << day;
    // The nitrate leaves at the channel's concentration, 2 kg / held, with the water taken (on
    // day 2 within the float spacing of the raised bottom: the channel keeps 2e-4 m3 and its share).
    const float taken = e.held - st.flo;
    EXPECT_NEAR(-vk::ch_gwx_d(1).gwsw_n, 2.0f * taken / e.held, 1e-5) << "day " << day;
    EXPECT_NEAR(st.no3, 2.0f * st.flo / e.held, 1e-6) << "day " << day;
    EXPECT_LT(st.flo, e.held - e.seep + 5e-4f) << "day " << day;
    // The aquifer received through the river package what the channel gave.
    EXPECT_NEAR(rl.ROWS(rl.NVALS, 1), e.held - st.flo, 1e-4) << "day " << day;
  }
  plat::close_all_units();
}

}  // namespace

namespace {

// A reservoir cell on cell 3 (floor 79, bed 1 m thick: bed base 78, bed conductance 10) holding
// 25 m3 over 0.001 ha: stage 79 + 25 / 10 = 81.5. The head, 83, stands above the stage at the
// start of the day, so the cell gains and keeps its conductance; on turning to losing it could
// reach 10 x (81.5 - 78) = 35 m3 against the 25 held, so its bed base rises to
// 81.5 - 3.5 x 25 / 35 = 79. The head falls to 70: the cell seeps 10 x (81.5 - 79) = 25 m3, all
// the reservoir holds, and nothing is owed. The next day, holding 1000 m3 over 1 ha (stage 79.1,
// reach 11 m3), the bed base is 78 again.
TEST_F(SeepageSolutesTest, AReservoirCellThatTurnsToLosingTakesNoMoreThanItsReservoirHolds) {
  namespace rm = reservoir_module;
  namespace rb = res_reservoir_block;
  res_link_reservoirs(1);
  res_link_cell(1, 3, 82.0f, 79.0f, 1.0f, 0.001f);
  auto& q = qlnk_module::qlnk_control;
  q.resv_switch = 1;
  q.resv_cell_count = 1;
  q.resv_cell_res.allocate(1, 1, 1);
  q.resv_cell_row.allocate(1, 1, 1);
  q.resv_cell_col.allocate(1, 1, 3);
  rm::res_stor.allocate(0, 1);
  rm::res_wb_d.allocate(1, 1);
  rm::res_wb_d(1).area = 0.001f;
  rm::res_stor(1).flo = 25.0f;
  gb::HNEW(3, 1, 1) = 83.0;
  qlnk_plov_to_karstel();
  EXPECT_FLOAT_EQ(rb::RESSTAGE(1), 81.5f);
  EXPECT_FLOAT_EQ(rb::RESBEDCOND(3, 1), 10.0f);
  EXPECT_NEAR(rb::RESBEDBOT(3, 1), 79.0f, 1e-5);
  EXPECT_LE(rb::RESBEDCOND(3, 1) * (rb::RESSTAGE(1) - rb::RESBEDBOT(3, 1)), 25.0f);
  gb::HNEW(3, 1, 1) = 70.0;
  karstel_to_plov_convert();
  EXPECT_NEAR(q.resv_exchange(1), 25.0f, 1e-4);
  EXPECT_NEAR(rm::res_stor(1).flo, 0.0f, 1e-4);
  EXPECT_EQ(qlnk_module::qlnk_day.resv_deficit(1), 0.0f);
  rm::res_stor(1).flo = 1000.0f;
  rm::res_wb_d(1).area = 1.0f;
  gb::HNEW(3, 1, 1) = 83.0;
  qlnk_plov_to_karstel();
  EXPECT_FLOAT_EQ(rb::RESBEDBOT(3, 1), 78.0f);
}

}  // namespace
