// The cell leaching grid: the delayed leaching of the HRUs spread over their cells, the recharge
// concentrations and river-water concentrations handed to the transport model, once a day.
#include <gtest/gtest.h>

#include <sstream>

#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_cell_leach.h"
#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_day_support.h"
#include "linkage/qlnk_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace kv = kv4n_module;
using qlnk_day_test::Link;

// Two HRUs of 2 ha on a 2 x 1 grid; both put half of their water on cell (1,1), HRU 1 the other
// half on (2,1). Delay factor 0.5. One river cell whose channel is channel 1.
class QlnkLeachTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qlnk_day_test::reset_world();
    qlnk_day_test::make_grid(2, 1, 1, 100.0f, 100.0f, 10.0f, 95.0);
    qlnk_day_test::make_objects(2, 2.0f, {2}, 1);
    qlnk_day_test::link_hrus(2, {{1, 1, 1, 0.5f, 0.1f}, {1, 2, 1, 0.5f, 0.1f}, {2, 1, 1, 0.5f, 0.1f}}, 0.5f);
    auto& q = qlnk_module::qlnk_control;
    kv::kv4n_control.active = 1;
    q.hru_leach_load.allocate(1, 2, 1, 2, 0.0f);
    q.hru_leach_lagged.allocate(1, 2, 1, 2, 0.0f);
    q.cell_leach_load.allocate(1, 2, 1, 1, 1, 2, 0.0f);
    q.rech_grid.allocate(1, 2, 1, 1, 0.0f);
    kv::kv4n_ssm.RCHCONC.allocate(1, 2, 1, 1, 1, 2, 0.0f);
    kv::kv4n_ssm.RIVCONC.allocate(1, 1, 1, 2, 0.0f);
    auto& d = qlnk_module::qlnk_day;
    d.karstel_objects.allocate(1, 1, 1);
    d.riv_row_channel.allocate(1, 1, 1);
  }
  test_support::TestFolder folder_{{}, true};
};

TEST_F(QlnkLeachTest, DelayedLoadsOnTheCellsAndTheirConcentrations) {
  auto& q = qlnk_module::qlnk_control;
  q.hru_leach_load(1, 1) = 4.0f;  // kg/ha of nitrate
  q.hru_leach_load(1, 2) = 0.4f;
  q.hru_leach_load(2, 1) = 2.0f;
  q.rech_grid(1, 1) = 100.0f;  // m3 of the day
  q.rech_grid(2, 1) = 0.0f;    // no recharge: mass counts, concentration 0
  vk_channel_module::ch_stor(1).flo = 0.0f;
  qlnk_module::qlnk_day.leach_pending = true;
  qlnk_cell_leach_write();
  // Lagged: 0.5 x 4 = 2 kg/ha (HRU 1), 1 kg/ha (HRU 2); over 2 ha, halves on the cells.
  EXPECT_FLOAT_EQ(q.hru_leach_lagged(1, 1), 2.0f);
  EXPECT_FLOAT_EQ(q.cell_leach_load(1, 1, 1), 0.5f * 4.0f + 0.5f * 2.0f);
  EXPECT_FLOAT_EQ(q.cell_leach_load(2, 1, 1), 0.5f * 4.0f);
  EXPECT_FLOAT_EQ(q.cell_leach_load(1, 1, 2), 0.5f * 0.4f);
  EXPECT_FLOAT_EQ(kv::kv4n_ssm.RCHCONC(1, 1, 1), 3000.0f / 100.0f);  // g / m3
  EXPECT_EQ(kv::kv4n_ssm.RCHCONC(2, 1, 1), 0.0f);
  EXPECT_EQ(kv::kv4n_ssm.RIVCONC(1, 1), 0.0f);  // the channel is empty
  // One record per HRU-cell link: row, column, nitrate and phosphorus of the link, kg.
  plat::close_unit(plat::CELL_LEACH_UNIT);
  const auto lines = test_support::lines_of(test_support::read_file("qlnk_out_cell_leach"));
  ASSERT_EQ(lines.size(), 3u);
  std::istringstream first(lines[0]);
  float r = 0, c = 0, n = 0, p = 0;
  first >> r >> c >> n >> p;
  EXPECT_EQ(r, 1.0f);
  EXPECT_EQ(c, 1.0f);
  EXPECT_FLOAT_EQ(n, 2.0f);
  EXPECT_FLOAT_EQ(p, 0.2f);
}

TEST_F(QlnkLeachTest, LagAdvancesOnceADayAndDecaysWithoutLeaching) {
  auto& q = qlnk_module::qlnk_control;
  auto& d = qlnk_module::qlnk_day;
  q.hru_leach_load(1, 1) = 8.0f;
  vk_channel_module::ch_stor(1).flo = 1000.0f;
  vk_channel_module::ch_stor(1).no3 = 2.0f;  // kg: 2 g/m3
  d.leach_pending = true;
  qlnk_cell_leach_write();
  qlnk_cell_leach_write();  // a second time step of the same day
  EXPECT_FLOAT_EQ(q.hru_leach_lagged(1, 1), 4.0f);
  EXPECT_FLOAT_EQ(kv::kv4n_ssm.RIVCONC(1, 1), 2.0f);
  q.hru_leach_load(1, 1) = 0.0f;
  const float expect[] = {2.0f, 1.0f, 0.5f};
  for (float e : expect) {
    d.leach_pending = true;
    qlnk_cell_leach_write();
    EXPECT_FLOAT_EQ(q.hru_leach_lagged(1, 1), e);
  }
}

// The concentration of the river water entering the aquifer is that of the channel's water: its
// stored mass (kg) x 1000 over its stored water (m3), 0 without water, and 0 for a species whose
// stored mass is not above 0 (a channel left below 0 of a species gives none of it).
TEST_F(QlnkLeachTest, RiverWaterCarriesTheChannelsRealConcentration) {
  struct Case {
    float flo, no3, solp;  // m3, kg, kg
    float n, p;            // g/m3
  };
  const Case cases[] = {
      {4.0f, 0.02f, 0.004f, 5.0f, 1.0f},   // 20 g over 4 m3, 4 g over 4 m3
      {5.0f, -0.16f, 0.01f, 0.0f, 2.0f},   // no nitrate to give: 0, not -32
      {5.0f, 0.05f, -0.001f, 10.0f, 0.0f},
      {0.0f, 1.0f, 1.0f, 0.0f, 0.0f},      // no water
  };
  for (const Case& c : cases) {
    auto& st = vk_channel_module::ch_stor(1);
    st.flo = c.flo;
    st.no3 = c.no3;
    st.solp = c.solp;
    qlnk_module::qlnk_day.leach_pending = true;
    qlnk_cell_leach_write();
    EXPECT_FLOAT_EQ(kv::kv4n_ssm.RIVCONC(1, 1), c.n) << c.flo << " m3, " << c.no3 << " kg";
    EXPECT_FLOAT_EQ(kv::kv4n_ssm.RIVCONC(1, 2), c.p) << c.flo << " m3, " << c.solp << " kg";
  }
}

}  // namespace
