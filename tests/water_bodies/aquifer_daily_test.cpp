// The aquifer day: baseflow recession, the water table under recharge, nitrate decay, the
// channels' shares of baseflow, the water, nitrate and constituent balances, and the guards of
// the divisions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "climate/climate_module.h"
#include "control/basin_module.h"

#include "constituents/constituent_mass_module.h"
#include "control/object_counts_module.h"
#include "input/channel_db.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "objects/aqu_cha_module.h"
#include "objects/command_loop.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "support/object_tables.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/aquifer_setup.h"
#include "water_bodies/aquifer_support.h"

namespace {

using namespace aquifer_module;
using aquifer_test::AquiferProject;
using aquifer_test::AquiferRecord;

class AquiferDay : public AquiferProject {};

// The rounding of a few single-precision sums and differences of values up to the larger of a
// and b in size.
double rounding(float a, float b) {
  return 4.0 * std::numeric_limits<float>::epsilon() * std::max(std::fabs(a), std::fabs(b)) + 1.e-30;
}

TEST_F(AquiferDay, BaseflowRecedesWithoutRecharge) {
  // Full aquifers (the water table at the surface, within flo_min), 10 m of 0.2 specific yield.
  struct Case {
    const char* what;
    float flo_init, alpha, flo_min, dep_wt;
    int days;
    float flo;  // baseflow of the last day, mm
  };
  const Case cases[] = {
      {"one day at alpha 0.1: 2 exp(-0.1)", 2.f, 0.1f, 1.f, 0.f, 1, 1.8096748f},
      {"three days at alpha 0.5: exp(-1.5)", 1.f, 0.5f, 1.f, 0.f, 3, 0.22313016f},
      {"four days at alpha 1: 2 exp(-4)", 2.f, 1.f, 1.f, 0.f, 4, 0.036631278f},
      {"alpha 0: the baseflow stays", 1.5f, 0.f, 1.f, 0.f, 5, 1.5f},
      {"a water table below flo_min: no baseflow", 2.f, 0.1f, 1.f, 3.f, 1, 0.f},
  };
  std::vector<AquiferRecord> records;
  for (const Case& c : cases)
    records.push_back({.flo_init = c.flo_init, .dep_bot = 10.f, .dep_wt = c.dep_wt, .alpha = c.alpha,
                       .sp_yld = 0.2f, .flo_min = c.flo_min});
  build(records);
  for (int i = 1; i <= static_cast<int>(records.size()); ++i) {
    const Case& c = cases[i - 1];
    for (int d = 1; d <= c.days; ++d) day(i, 0.f);
    EXPECT_NEAR(state(i).flo, c.flo, 1.e-6f * c.flo + 1.e-9f) << c.what;
    EXPECT_FLOAT_EQ(object(i).hd(1).flo, 10.f * state(i).flo * 100.f) << c.what;
    EXPECT_FLOAT_EQ(state(i).rchrg, 0.f) << c.what;
  }
}

TEST_F(AquiferDay, RechargeRaisesTheWaterTableUntilItReachesTheSurface) {
  // No baseflow below the surface (flo_min 0), no seepage, no revap: every mm of recharge stays
  // and lifts the table by rchrg / (1000 sp_yld) m a day.
  struct Case {
    const char* what;
    float sp_yld, dep_wt, rchrg;
    int days;
    float dep_wt_end, stor_end;
  };
  const Case cases[] = {
      {"0.25 specific yield, 50 mm a day: 0.2 m a day", 0.25f, 4.f, 50.f, 5, 3.f, 1750.f},
      {"0.1 specific yield, 20 mm a day: 0.2 m a day", 0.1f, 4.f, 20.f, 3, 3.4f, 660.f},
      {"0.05 specific yield, 10 mm a day: 0.2 m a day", 0.05f, 1.f, 10.f, 4, 0.2f, 490.f},
      {"the table reaches the surface and stays there", 0.05f, 0.5f, 10.f, 4, 0.f, -1.f},
  };
  std::vector<AquiferRecord> records;
  for (const Case& c : cases) records.push_back({.dep_bot = 10.f, .dep_wt = c.dep_wt, .alpha = 0.5f, .sp_yld = c.sp_yld});
  build(records);
  for (int i = 1; i <= static_cast<int>(records.size()); ++i) {
    const Case& c = cases[i - 1];
    const float stor0 = state(i).stor;
    for (int d = 1; d <= c.days; ++d) day(i, c.rchrg);
    EXPECT_NEAR(state(i).dep_wt, c.dep_wt_end, 1.e-5f) << c.what;
    if (c.stor_end >= 0.f) {
      EXPECT_FLOAT_EQ(state(i).stor, stor0 + c.days * c.rchrg) << c.what;
      EXPECT_FLOAT_EQ(state(i).flo, 0.f) << c.what;
    } else {
      EXPECT_GT(state(i).flo, 0.f) << c.what;  // at the surface, baseflow starts
    }
  }
}

TEST_F(AquiferDay, NitrateDecaysByItsHalfLife) {
  // 1000 mm of still water (no baseflow, seepage or revap) holding 8 mg/L: 80 kg/ha.
  struct Case {
    float hlife_n;
    int days;
    float no3_st;
  };
  const Case cases[] = {
      {30.f, 1, 78.179181f},   // 80 exp(-0.693 / 30.1)
      {30.f, 10, 63.547908f},  // 80 exp(-0.693 / 30.1)^10
      {10.f, 1, 74.694971f},   // 80 exp(-0.693 / 10.1)
      {0.f, 1, 0.078240f},     // 80 exp(-0.693 / 0.1)
  };
  std::vector<AquiferRecord> records;
  for (const Case& c : cases)
    records.push_back({.dep_bot = 10.f, .dep_wt = 5.f, .no3 = 8.f, .sp_yld = 0.2f, .hlife_n = c.hlife_n});
  build(records);
  for (int i = 1; i <= static_cast<int>(records.size()); ++i) {
    const Case& c = cases[i - 1];
    ASSERT_FLOAT_EQ(state(i).no3_st, 80.f);
    float before = 0.f;
    for (int d = 1; d <= c.days; ++d) {
      before = state(i).no3_st;
      day(i, 0.f);
    }
    EXPECT_NEAR(state(i).no3_st, c.no3_st, 2.e-6f * 80.f) << c.hlife_n << " days, " << c.days << " days";
    EXPECT_FLOAT_EQ(state(i).no3_loss, before - state(i).no3_st);
    EXPECT_FLOAT_EQ(object(i).hd(1).no3, 0.f);
  }
}

// Links aquifer 1 to channels of the given lengths (km), in their order along the aquifer, as
// the channel set-up leaves the link record.
void link_channels(const std::vector<float>& lengths) {
  auto& link = aqu_cha_module::aq_ch;
  link.allocate(1, 1);
  auto& l = link(1);
  l.chan_tot = static_cast<int>(lengths.size());
  l.chan_order.allocate(1, l.chan_tot);
  float total = 0.f;
  for (float x : lengths) total += x;
  l.chan_length_tot = total;
  float after = total;
  for (int k = 1; k <= l.chan_tot; ++k) {
    after -= lengths[static_cast<std::size_t>(k - 1)];
    l.chan_order(k).length = lengths[static_cast<std::size_t>(k - 1)];
    l.chan_order(k).length_after = after;
  }
  database_counts_module::database_counts.aqu_cha_link_count = 1;
}

TEST_F(AquiferDay, ChannelSharesOfBaseflowSumToOne) {
  // Baseflow flo (mm) reaches up the channel order as far as flo x total length / bf_max; the
  // channels reached share it by length.
  struct Case {
    const char* what;
    std::vector<float> lengths;
    float flo, bf_max;
    std::vector<float> shares;
  };
  const Case cases[] = {
      {"baseflow at bf_max: every channel", {1.f, 2.f, 3.f}, 1.f, 1.f, {1.f / 6, 2.f / 6, 3.f / 6}},
      {"0.6 of bf_max: 3.6 km reach the last two", {1.f, 2.f, 3.f}, 0.6f, 1.f, {0.f, 0.4f, 0.6f}},
      {"no baseflow: the last channel", {1.f, 2.f, 3.f}, 0.f, 1.f, {0.f, 0.f, 1.f}},
      {"bf_max 0: every channel", {1.f, 2.f, 3.f}, 0.5f, 0.f, {1.f / 6, 2.f / 6, 3.f / 6}},
      {"bf_max 0 and no baseflow: the last channel", {1.f, 2.f, 3.f}, 0.f, 0.f, {0.f, 0.f, 1.f}},
      {"channels without length: equal shares", {0.f, 0.f}, 1.f, 1.f, {0.5f, 0.5f}},
      {"one channel takes all", {4.f}, 0.2f, 1.f, {1.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A full aquifer whose baseflow holds at flo (alpha 0).
    build({{.flo_init = c.flo, .dep_bot = 10.f, .bf_max = c.bf_max, .sp_yld = 0.2f, .flo_min = 1.f}});
    link_channels(c.lengths);
    day(1, 0.f);
    ASSERT_FLOAT_EQ(state(1).flo, c.flo);
    const auto& l = aqu_cha_module::aq_ch(1);
    float sum = 0.f;
    for (int k = 1; k <= l.chan_tot; ++k) {
      EXPECT_NEAR(l.chan_order(k).share, c.shares[static_cast<std::size_t>(k - 1)], 1.e-6f) << "channel " << k;
      sum += l.chan_order(k).share;
    }
    EXPECT_NEAR(sum, 1.f, 1.e-6f);
    EXPECT_FLOAT_EQ(l.hd.flo, object(1).hd(1).flo);
    TearDown();
    SetUp();
  }
}

TEST_F(AquiferDay, TheWaterBalanceClosesEveryDay) {
  // Every term active; the second aquifer is shallow and soon runs dry, so that baseflow,
  // seepage and revap are cut to the water present; the third has no pore space.
  build({{.flo_init = 1.f, .dep_bot = 10.f, .dep_wt = 1.f, .alpha = 0.05f, .revap_co = 0.3f, .deep_seep = 0.1f,
          .sp_yld = 0.2f, .flo_min = 2.f, .revap_min = 3.f},
         {.flo_init = 3.f, .dep_bot = 0.1f, .alpha = 0.2f, .revap_co = 1.f, .deep_seep = 0.5f, .sp_yld = 0.1f,
          .flo_min = 1.f, .revap_min = 1.f},
         {.flo_init = 1.f, .dep_bot = 5.f, .alpha = 0.3f, .revap_co = 0.5f, .deep_seep = 0.2f, .sp_yld = 0.f,
          .flo_min = 1.f, .revap_min = 1.f},
         {.dep_bot = 5.f, .dep_wt = 7.f, .alpha = 0.3f, .revap_co = 0.5f, .deep_seep = 0.2f, .sp_yld = 0.1f,
          .flo_min = 10.f, .revap_min = 10.f}});
  const float recharge[] = {0.f, 12.f, 0.f, 0.f, 30.f, 2.f, 0.f, 0.f, 0.f, 8.f};
  for (int i = 1; i <= 4; ++i) {
    for (int d = 0; d < 30; ++d) {
      const float before = state(i).stor;
      day(i, recharge[d % 10], 0.f, 4.f);
      const AQUIFER_BALANCE& s = state(i);
      SCOPED_TRACE(testing::Message() << "aquifer " << i << ", day " << d + 1);
      // Storage change = recharge - baseflow - seepage - revap.
      const double change = static_cast<double>(s.stor) - before;
      const double terms = static_cast<double>(s.rchrg) - s.flo - s.seep - s.revap;
      EXPECT_NEAR(change, terms, rounding(before, s.stor + s.rchrg));
      for (float v : {s.flo, s.seep, s.revap, s.dep_wt}) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, 0.f);
      }
      EXPECT_FLOAT_EQ(object(i).hd(1).flo, 10.f * s.flo * 100.f);
      EXPECT_FLOAT_EQ(object(i).hd(2).flo, 10.f * s.seep * 100.f);
      EXPECT_LE(s.seep, s.rchrg * aqu_prm(i).deep_seep);
      EXPECT_LE(s.revap, 4.f * aqu_prm(i).revap_co);
      // Withdrawals never take more than the water held.
      if (i <= 3) {
        EXPECT_GE(s.stor, 0.f);
      }
    }
  }
}

TEST_F(AquiferDay, AnAquiferWithoutPoreSpaceFillsAtOnce) {
  build({{.flo_init = 1.f, .dep_bot = 5.f, .alpha = 0.f, .sp_yld = 0.f, .flo_min = 0.f}});
  day(1, 0.f);
  EXPECT_FLOAT_EQ(state(1).dep_wt, 5.f);  // no water: the table at the bottom
  EXPECT_FLOAT_EQ(state(1).flo, 0.f);
  day(1, 2.f);
  EXPECT_FLOAT_EQ(state(1).dep_wt, 0.f);  // any water fills it
  EXPECT_FLOAT_EQ(state(1).flo, 0.f);     // the recession restarted from no baseflow (alpha 0)
  EXPECT_FLOAT_EQ(state(1).stor, 2.f);
}

TEST_F(AquiferDay, NitrateAndMineralPhosphorusLeaveWithTheWater) {
  // 1800 mm stored at 2 mg/L nitrate; baseflow 5 mm, seepage of a tenth of the recharge.
  build({{.flo_init = 5.f, .dep_bot = 10.f, .dep_wt = 1.f, .no3 = 2.f, .minp = 0.05f, .deep_seep = 0.1f,
          .sp_yld = 0.2f, .flo_min = 2.f}},
        50.f);
  const float no3_0 = state(1).no3_st;
  ASSERT_FLOAT_EQ(no3_0, 36.f);
  day(1, 20.f, 3.f);
  const AQUIFER_BALANCE& s = state(1);
  // Recharge, start = baseflow + decay + seepage + end (kg/ha).
  EXPECT_NEAR(no3_0 + s.no3_rchg, s.no3_lat + s.no3_loss + s.no3_seep + s.no3_st, 1.e-5f);
  EXPECT_FLOAT_EQ(s.no3_rchg, 3.f);
  // Baseflow and seepage carry the concentration of the water left.
  const float c = (no3_0 + 3.f) / s.stor;
  EXPECT_FLOAT_EQ(s.no3_lat, s.flo * c);
  EXPECT_FLOAT_EQ(s.no3_seep, s.seep * c);
  EXPECT_FLOAT_EQ(object(1).hd(1).no3, s.no3_lat * 50.f);
  EXPECT_FLOAT_EQ(object(1).hd(2).no3, s.no3_seep * 50.f);
  // Mineral P at 0.05 mg/L in the baseflow volume: 5 mm over 50 ha = 2500 m^3 -> 0.125 kg.
  EXPECT_FLOAT_EQ(object(1).hd(1).flo, 2500.f);
  EXPECT_FLOAT_EQ(object(1).hd(1).solp, 0.125f);
  EXPECT_FLOAT_EQ(s.minp, 0.125f / 50.f);

  // Recharge without baseflow carries no mineral P out (in the recharge volume, 20 mm over 50 ha,
  // 1e4 m^3, it would be 0.5 kg).
  TearDown();
  SetUp();
  build({{.dep_bot = 10.f, .dep_wt = 5.f, .minp = 0.05f, .sp_yld = 0.2f}}, 50.f);
  day(1, 20.f);
  EXPECT_FLOAT_EQ(object(1).hd(1).solp, 0.f);

  // Baseflow without recharge carries it: 4 mm (alpha 0, the recession holds it) over 50 ha,
  // 2000 m^3 at 0.05 mg/L, 0.1 kg (in the recharge volume, none).
  TearDown();
  SetUp();
  build({{.flo_init = 4.f, .dep_bot = 10.f, .dep_wt = 1.f, .minp = 0.05f, .sp_yld = 0.2f, .flo_min = 2.f}}, 50.f);
  day(1, 0.f);
  ASSERT_FLOAT_EQ(object(1).hd(1).flo, 2000.f);
  EXPECT_FLOAT_EQ(object(1).hd(1).solp, 0.1f);
}

// Baseflow carries dissolved oxygen at saturation for the water of the channel it enters,
// 5 + 0.75 x the day's mean air temperature: air at 20 deg C gives water at 20 deg C, 9.0925 mg/L
// by the standard solubility, so the 2500 m^3 of a day carry 22.73 g; air at 0 deg C gives 5 deg C,
// 12.7711 mg/L and 31.93 g; air at -20 deg C gives water at its floor of 0.1 deg C, 14.5797 mg/L
// and 36.45 g. The groundwater temperature of "temperature.cha" (0.97 deg C without the file,
// whose 14.2284 mg/L is 156 % of saturation at 20 deg C) stays the baseflow's temperature and
// plays no part. Deep seepage carries none.
TEST_F(AquiferDay, BaseflowCarriesOxygenAtSaturationOfTheChannelWater) {
  const std::pair<float, float> cases[] = {{20.f, 9.0925f}, {0.f, 12.7711f}, {-20.f, 14.5797f}};
  for (const auto& [tave, sat] : cases) {
    build({{.flo_init = 5.f, .dep_bot = 10.f, .dep_wt = 1.f, .deep_seep = 0.1f, .sp_yld = 0.2f, .flo_min = 2.f}},
          50.f);
    db_module::w_temp.temp_gw = 0.97f;
    climate_module::wst(object(1).wst).weather.tave = tave;
    day(1, 20.f, 3.f);
    ASSERT_FLOAT_EQ(object(1).hd(1).flo, 2500.f);
    EXPECT_NEAR(object(1).hd(1).dox, sat * 2.5f, 5e-3f) << tave;
    EXPECT_FLOAT_EQ(object(1).hd(1).temp, 0.97f);
    EXPECT_FLOAT_EQ(object(1).hd(2).dox, 0.f);
    TearDown();
    SetUp();
  }
}

// Outflows that empty the aquifer take its nitrate along: baseflow first, seepage what survives
// the day's decay; with nothing flowing out an aquifer without water keeps its nitrate.
// 0.1 m of pore space at a specific yield of 0.1 holds 10 mm, at 10 mg/L 1 kg/ha of nitrate.
TEST_F(AquiferDay, OutflowsThatEmptyTheAquiferTakeItsNitrate) {
  struct Case {
    const char* what;
    AquiferRecord rec;
    float rchrg, no3_in;          // mm, kg/ha
    float start, lat, seep, end;  // kg/ha
  };
  const float keep = std::exp(-0.693f / 30.1f);
  const AquiferRecord draining{.flo_init = 20.f, .dep_bot = 0.1f, .no3 = 10.f, .sp_yld = 0.1f, .flo_min = 1.f};
  const Case cases[] = {
      {"baseflow takes all the water", draining, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f},
      {"and all the recharge", draining, 5.f, 0.5f, 1.f, 1.5f, 0.f, 0.f},
      {"seepage takes all the water", {.flo_init = 0.f, .dep_bot = 0.1f, .no3 = 10.f, .deep_seep = 2.f, .sp_yld = 0.1f},
       10.f, 1.f, 1.f, 0.f, 2.f * keep, 0.f},
      {"nothing flows out of an empty aquifer", {.flo_init = 0.f, .dep_bot = 0.1f, .dep_wt = 0.1f, .sp_yld = 0.1f},
       0.f, 1.f, 0.f, 0.f, 0.f, keep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build({c.rec}, 10.f);
    ASSERT_FLOAT_EQ(state(1).no3_st, c.start);
    day(1, c.rchrg, c.no3_in);
    const AQUIFER_BALANCE& s = state(1);
    ASSERT_LE(s.stor, 1.e-6f);
    EXPECT_NEAR(c.start + s.no3_rchg, s.no3_lat + s.no3_loss + s.no3_seep + s.no3_st, 1.e-6f);
    EXPECT_NEAR(s.no3_lat, c.lat, 1.e-6f);
    EXPECT_NEAR(s.no3_seep, c.seep, 1.e-6f);
    EXPECT_NEAR(s.no3_st, c.end, 1.e-6f);
    EXPECT_FLOAT_EQ(object(1).hd(1).no3, s.no3_lat * 10.f);
    EXPECT_FLOAT_EQ(object(1).hd(2).no3, s.no3_seep * 10.f);
    TearDown();
    SetUp();
  }
}

TEST_F(AquiferDay, BaseflowIsBookedByDestination) {
  test_support::set_object_tables({.aqu = 2, .cha = 1, .res = 1, .outlet = 1});
  folder_->put("aquifer.con",
               "aquifer.con\nNUMB NAME GISID AREA LAT LONG ELEV AQU WST CONST OVER RULE SRC_TOT\n"
               "1 aq1 1 100 45 -93 250 1 sta1 0 0 null 5 cha 1 tot 0.4 res 1 tot 0.3 aqu 2 tot 0.2 out 1 tot 0.1 "
               "cha 1 rhg 1.0\n"
               "2 aq2 2 100 45 -93 250 1 sta1 0 0 null 0\n");
  folder_->put("channel.con",
               "channel.con\nNUMB NAME GISID AREA LAT LONG ELEV CHA WST CONST OVER RULE SRC_TOT\n"
               "1 ch1 1 1 45 -93 250 1 sta1 0 0 null 0\n");
  folder_->put("reservoir.con",
               "reservoir.con\nNUMB NAME GISID AREA LAT LONG ELEV RES WST CONST OVER RULE SRC_TOT\n"
               "1 res1 1 1 45 -93 250 1 sta1 0 0 null 0\n");
  folder_->put("outlet.con",
               "outlet.con\nNUMB NAME GISID AREA LAT LONG ELEV OUT WST CONST OVER RULE SRC_TOT\n"
               "1 out1 1 1 45 -93 250 1 sta1 0 0 null 0\n");
  folder_->put("aquifer.aqu",
               aquifer_test::aquifer_aqu({{.flo_init = 2.f, .dep_bot = 10.f, .sp_yld = 0.2f, .flo_min = 1.f}}));
  hyd_connect();
  aqu_setup();
  climate_module::wst.allocate(0, 1);
  day(1, 0.f);
  const AQUIFER_BALANCE& s = state(1);
  ASSERT_FLOAT_EQ(s.flo, 2.f);
  EXPECT_FLOAT_EQ(s.flo_cha, 0.8f);  // the "rhg" link carries seepage, not baseflow
  EXPECT_FLOAT_EQ(s.flo_res, 0.6f);
  EXPECT_FLOAT_EQ(s.flo_ls, 0.4f);
}

TEST_F(AquiferDay, TheCommandLoopRunsTheAquiferOnItsRecharge) {
  // A channel (which keeps the outflow it is given) recharges the aquifer; the aquifer's
  // baseflow reaches the outlet on the same day.
  test_support::set_object_tables({.aqu = 1, .cha = 1, .outlet = 1});
  folder_->put("aquifer.con",
               "aquifer.con\nNUMB NAME GISID AREA LAT LONG ELEV AQU WST CONST OVER RULE SRC_TOT\n"
               "1 aq1 1 10 45 -93 250 1 sta1 0 0 null 1 out 1 tot 1.0\n");
  folder_->put("channel.con",
               "channel.con\nNUMB NAME GISID AREA LAT LONG ELEV CHA WST CONST OVER RULE SRC_TOT\n"
               "1 ch1 1 1 45 -93 250 1 sta1 0 0 null 1 aqu 1 tot 0.5\n");
  folder_->put("outlet.con",
               "outlet.con\nNUMB NAME GISID AREA LAT LONG ELEV OUT WST CONST OVER RULE SRC_TOT\n"
               "1 out1 1 1 45 -93 250 1 sta1 0 0 null 0\n");
  // A full aquifer: baseflow recedes half-way to the recharge each day.
  folder_->put("aquifer.aqu", aquifer_test::aquifer_aqu({{.flo_init = 1.f, .dep_bot = 10.f, .alpha = 0.6931472f,
                                                          .sp_yld = 0.2f, .flo_min = 1.f}}));
  hyd_connect();
  aqu_setup();
  climate_module::wst.allocate(0, 1);
  const auto& oc = object_counts_module::object_counts;
  objects_module::spatial_object(oc.first_cha).hd(1).flo = 600.f;  // half of it, 3 mm over 10 ha
  basin_module::basin_print_codes.warmup_years = 1;
  object_command_loop();
  EXPECT_FLOAT_EQ(state(1).rchrg, 3.f);
  EXPECT_FLOAT_EQ(state(1).flo, 2.f);  // 1 x 0.5 + 0.5 x 3
  EXPECT_FLOAT_EQ(objects_module::spatial_object(oc.first_outlet).hd(1).flo, 200.f);
}

}  // namespace
