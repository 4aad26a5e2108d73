// The daily step of water-allocation objects: demands, withdrawals by source type, compensation,
// irrigation, return water and diversion accounts, with the day's balances.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/basin_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/database_counts_module.h"
#include "input/recall_module.h"
#include "input/treatment_db.h"
#include "management/wallo_demand.h"
#include "management/wallo_support.h"
#include "management/wallo_withdraw.h"
#include "management/water_allocation.h"
#include "management/water_allocation_module.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/stop_capture.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace wa = water_allocation_module;
using hydrograph_module::HYDROGRAPH;

namespace {

// One object flagged "n" with the given source lines and demand lines.
std::string one_object(const std::string& sources, int nsrc, const std::string& demands, int ndmd,
                       const std::string& cha_ob = "n") {
  return "title\n1\nheading\nobj t " + std::to_string(nsrc) + " " + std::to_string(ndmd) + " " + cha_ob +
         "\nheading\n" + sources + "heading\n" + demands;
}
const std::string no_limit = " 0 0 0 0 0 0 0 0 0 0 0 0\n";
std::string limits(float v) {
  std::string s;
  for (int m = 0; m < 12; ++m) s += " " + std::to_string(v);
  return s + "\n";
}

class WalloDay : public wallo_test::WalloProject {
 protected:
  void SetUp() override {
    WalloProject::SetUp();
    hrus(2, 4.f);
    channels(1);
    reservoirs(1, 1000.f);
    aquifers(1, 10.f, 0.2f, 2.f, 500.f);
    recalls(1, -100.f);
  }
  const wa::WALLO_SOURCE_OUTPUT& src_out(int idmd, int m) { return wa::wallo_day(1).dmd(idmd).src(m); }
};

TEST_F(WalloDay, DemandSharesAndDepthToVolume) {
  struct Case {
    std::string demand;
    float irr_demand;  // the HRU's irrigation demand of the day
    float expect;      // m3
  };
  const Case cases[] = {
      {"1 muni 0 ave_day 500 xx out null null 0 c 2 1 0.6 n 2 0.4 n", 0.f, 500.f},
      {"1 divert 0 ave_day 80 xx out null null 0 c 2 1 0.6 n 2 0.4 n", 0.f, 80.f},
      {"1 hru 1 irr_tbl 25 xx out null null 0 c 2 1 0.6 n 2 0.4 n", 1.f, 1000.f},  // 25 mm over 4 ha
      {"1 hru 1 irr_tbl 25 xx out null null 0 c 2 1 0.6 n 2 0.4 n", 0.f, 0.f},
      {"1 muni 0 rec1 0 xx out null null 0 c 2 1 0.6 n 2 0.4 n", 0.f, -100.f},  // today's series flow
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.demand);
    TearDown();
    SetUp();
    read_wro(one_object("1 unl 0" + no_limit + "2 unl 0" + no_limit, 2, c.demand + "\n", 1));
    hru_module::irrig(1).demand = c.irr_demand;
    wallo_demand(1, 1);
    const auto& d = wa::wallo(1).dmd(1);
    EXPECT_FLOAT_EQ(wa::wallo_day(1).dmd(1).demand, c.expect);
    EXPECT_FLOAT_EQ(d.unmet_m3, c.expect);
    EXPECT_FLOAT_EQ(src_out(1, 1).demand, 0.6f * c.expect);
    EXPECT_FLOAT_EQ(src_out(1, 2).demand, 0.4f * c.expect);
  }
}

// A demand type none of "hru", "muni" and "divert" would ask for nothing every day: the read
// stops at the demand's line, naming the word and the types.
TEST_F(WalloDay, UnknownDemandTypeStopsAtItsLine) {
  test_support::expect_stop_with(
      test_support::run_capturing_stop([&] {
        read_wro(one_object("1 unl 0" + no_limit + "2 unl 0" + no_limit, 2,
                            "1 town 0 ave_day 500 xx out null null 0 c 2 1 0.6 n 2 0.4 n\n", 1));
      }),
      "demand 1 of obj gives typ \"town\", which is none of \"hru\", \"muni\" and \"divert\"");
}

// One request to one source of each type, with the hand-computed volume taken.
TEST_F(WalloDay, WithdrawalBySourceType) {
  struct Case {
    std::string source;
    float request;
    float taken;
  };
  // Channel: 100 m3 of water, 0.0005 m3/s to stay (43.2 m3): 56.8 m3 leaves exactly that, so
  // nothing is taken. Reservoir: 1000 m3, half of the principal volume of 1000 m3 to stay.
  // Aquifer: 1 m between the water table (2 m) and the limit (3 m) x 0.2 x 10 ha = 20000 m3.
  const Case cases[] = {
      {"1 cha 1" + limits(0.0005f), 50.f, 50.f},       {"1 cha 1" + limits(0.0005f), 56.8f, 0.f},
      {"1 res 1" + limits(0.5f), 499.f, 499.f},        {"1 res 1" + limits(0.5f), 500.f, 0.f},
      {"1 aqu 1" + limits(3.f), 1000.f, 1000.f},       {"1 aqu 1" + limits(3.f), 20000.f, 0.f},
      {"1 aqu 1" + limits(2.f), 10.f, 0.f},            {"1 unl 0" + no_limit, 123.f, 123.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source + std::to_string(c.request));
    TearDown();
    SetUp();
    read_wro(one_object(c.source, 1, "1 muni 0 ave_day 0 xx out null null 0 c 1 1 1.0 n\n", 1));
    HYDROGRAPH water{};
    water.flo = 100.f;
    water.no3 = 10.f;
    wa::ch_work_hyd = &water;
    reservoir_module::res_stor(1).flo = 1000.f;
    reservoir_module::res_stor(1).no3 = 50.f;
    aquifer_module::aqu_d(1).no3_st = 5.f;
    auto& d = wa::wallo(1).dmd(1);
    d.unmet_m3 = c.request;
    wallo_withdraw(1, 1, 1, c.request);
    wa::ch_work_hyd = nullptr;
    EXPECT_FLOAT_EQ(src_out(1, 1).withdraw, c.taken);
    EXPECT_FLOAT_EQ(src_out(1, 1).unmet, c.request - c.taken);
    EXPECT_FLOAT_EQ(d.unmet_m3, c.request - c.taken);
    EXPECT_FLOAT_EQ(d.withdr_hyd.flo, c.taken);
    if (c.source.rfind("1 cha", 0) == 0) {
      EXPECT_FLOAT_EQ(water.flo, 100.f - c.taken);
      EXPECT_FLOAT_EQ(d.withdr_hyd.no3 + water.no3, 10.f);
    }
    if (c.source.rfind("1 res", 0) == 0) {
      EXPECT_FLOAT_EQ(reservoir_module::res_stor(1).flo, 1000.f - c.taken);
      EXPECT_FLOAT_EQ(d.withdr_hyd.no3 + reservoir_module::res_stor(1).no3, 50.f);
    }
    if (c.source.rfind("1 aqu", 0) == 0 && c.taken > 0.f) {
      // 1000 m3 over 10 ha is 10 mm of the 500 mm stored: 2 % of the nitrate, 5 kg/ha x 10 ha.
      EXPECT_FLOAT_EQ(aquifer_module::aqu_d(1).stor, 490.f);
      EXPECT_NEAR(d.withdr_hyd.no3, 1.f, 1e-5f);
      EXPECT_NEAR(aquifer_module::aqu_d(1).no3_st, 4.9f, 1e-5f);
    }
  }
}

TEST_F(WalloDay, AquiferStoreMustHoldTheRequest) {
  read_wro(one_object("1 aqu 1" + limits(50.f), 1, "1 muni 0 ave_day 0 xx out null null 0 c 1 1 1.0 n\n", 1));
  aquifer_module::aqu_d(1).stor = 5.f;  // 5 mm over 10 ha: 500 m3
  wallo_withdraw(1, 1, 1, 600.f);
  EXPECT_FLOAT_EQ(src_out(1, 1).withdraw, 0.f);
  EXPECT_FLOAT_EQ(aquifer_module::aqu_d(1).stor, 5.f);
}

TEST_F(WalloDay, DiversionAccountGivesWhatItHoldsAndKeepsTheRest) {
  read_wro(one_object("1 div 1" + no_limit, 1, "1 muni 0 ave_day 0 xx out null null 0 c 1 1 1.0 n\n", 1) +
           "lag\n0\n");
  wa::div_vol_cum(1) = 30.f;
  wallo_withdraw(1, 1, 1, 50.f);
  EXPECT_FLOAT_EQ(src_out(1, 1).withdraw, 30.f);
  EXPECT_FLOAT_EQ(src_out(1, 1).unmet, 20.f);
  EXPECT_FLOAT_EQ(wa::wallo(1).dmd(1).withdr_hyd.flo, 0.f);
  // Seepage took the storage below what was used: the account gives nothing, never less.
  wa::div_vol_cum(1) = 10.f;
  wallo_withdraw(1, 1, 1, 5.f);
  EXPECT_FLOAT_EQ(src_out(1, 1).withdraw, 30.f);
  EXPECT_FLOAT_EQ(wa::div_withdr_cum(1), 30.f);
}

TEST_F(WalloDay, DiversionLagFillsTheCanalFromTheDivertedVolume) {
  read_wro(one_object("1 div 1" + no_limit, 1, "1 muni 0 ave_day 0 xx out null null 0 c 1 1 1.0 n\n", 1) +
           "lag\n2\n");
  const float f = std::exp(-1.f / (2.f + 1.e-6f));
  int i = 1;
  wallo_control(i);
  EXPECT_FLOAT_EQ(wa::div_vol_day(1), (1.f - f) * 100.f);
  time_module::sim_time.jday += 1;
  wallo_control(i);
  const float l2 = f * (1.f - f) * 100.f + (1.f - f) * 100.f;
  EXPECT_FLOAT_EQ(wa::div_vol_day(1), l2);
  EXPECT_FLOAT_EQ(wa::div_vol_cum(1), (1.f - f) * 100.f + l2);
  // A series written with positive flows diverts the same volumes.
  recall_module::recall(1).series(time_module::sim_time.jday + 1, 1).flo = 100.f;
  time_module::sim_time.jday += 1;
  wallo_control(i);
  EXPECT_FLOAT_EQ(wa::div_vol_day(1), f * l2 + (1.f - f) * 100.f);
}

// A demand of 100 m3: the first source (60 %, compensation) can give everything, the second
// (40 %) nothing; the compensation pass asks the first again for the 40 m3 missing.
TEST_F(WalloDay, CompensationSourceMakesUpTheShortfall) {
  read_wro(one_object("1 res 1" + limits(0.f) + "2 cha 1" + limits(0.f), 2,
                      "1 muni 0 ave_day 100 xx out null null 0 c 2 1 0.6 y 2 0.4 n\n", 1));
  reservoir_module::res_stor(1).flo = 1000.f;
  int i = 1;
  wallo_control(i);  // run by the time loop: no channel water, so the channel gives nothing
  const auto& d = wa::wallo(1).dmd(1);
  EXPECT_FLOAT_EQ(src_out(1, 1).withdraw, 100.f);
  EXPECT_FLOAT_EQ(src_out(1, 2).unmet, 40.f);
  EXPECT_FLOAT_EQ(d.unmet_m3, 0.f);
  EXPECT_FLOAT_EQ(d.withdr_tot, 100.f);
  EXPECT_FLOAT_EQ(reservoir_module::res_stor(1).flo, 900.f);
}

// A day of an object with three demands: demand = withdrawn + unmet for each and for the object,
// and what the sources lose is what the demands receive.
TEST_F(WalloDay, AllocationDayBalances) {
  read_wro(one_object("1 res 1" + limits(0.5f) + "2 aqu 1" + limits(3.f) + "3 unl 0" + no_limit, 3,
                      "1 hru 1 irr_tbl 25 xx out null null 0 c 2 1 0.5 n 3 0.5 n\n"
                      "2 muni 0 ave_day 700 xx out null null 0 c 2 1 0.5 y 2 0.5 n\n"
                      "3 muni 0 ave_day 30000 xx out null null 0 c 1 2 1.0 n\n",
                      3));
  auto& w = wa::wallo(1);
  w.dmd(1).irr_eff = 0.8f;
  w.dmd(1).irr_surq = 0.1f;
  hru_module::irrig(1).demand = 1.f;
  reservoir_module::res_stor(1).flo = 1200.f;
  const float aqu_before = aquifer_module::aqu_d(1).stor;
  int i = 1;
  wallo_control(i);
  float withdrawn = 0.f;
  for (int k = 1; k <= 3; ++k) {
    const auto& d = w.dmd(k);
    const float demand = wa::wallo_day(1).dmd(k).demand;
    EXPECT_NEAR(demand, d.withdr_tot + d.unmet_m3, 1e-3f) << "demand " << k;
    withdrawn += d.withdr_tot;
  }
  EXPECT_NEAR(w.tot_demand, w.tot_withdraw + w.tot_unmet, 1e-3f);
  EXPECT_FLOAT_EQ(w.tot_withdraw, withdrawn);
  const float res_loss = 1200.f - reservoir_module::res_stor(1).flo;
  const float aqu_loss = (aqu_before - aquifer_module::aqu_d(1).stor) * 10.f * 10.f;
  float unl = 0.f;
  for (int k = 1; k <= 3; ++k)
    for (int m = 1; m <= w.dmd(k).src_count; ++m)
      if (w.dmd(k).src_ob(m).typ == "unl") unl += src_out(k, m).withdraw;
  EXPECT_NEAR(res_loss + aqu_loss + unl, withdrawn, 1e-2f);
  // The irrigated HRU: 1000 m3 asked, 500 from the reservoir and 500 from outside, over 4 ha.
  EXPECT_FLOAT_EQ(w.dmd(1).withdr_tot, 1000.f);
  EXPECT_FLOAT_EQ(hru_module::irrig(1).applied, 0.9f * 0.8f * 25.f);
  EXPECT_FLOAT_EQ(hru_module::irrig(1).runoff, 0.1f * 25.f);
  EXPECT_EQ(plant_module::pcom(1).days_irr, 1);
  // The large demand cannot be met by the aquifer (all or nothing): all of it is unmet.
  EXPECT_FLOAT_EQ(w.dmd(3).unmet_m3, 30000.f);
}

TEST_F(WalloDay, IrrigationRunoffFollowsTheWaterWithdrawn) {
  read_wro(one_object("1 res 1" + limits(0.f), 1, "1 hru 1 irr_tbl 25 xx out null null 0 c 1 1 1.0 n\n", 1));
  auto& d = wa::wallo(1).dmd(1);
  d.irr_eff = 1.f;
  d.irr_surq = 0.2f;
  hru_module::irrig(1).demand = 1.f;
  reservoir_module::res_stor(1).flo = 1001.f;  // 1000 m3 asked, the store keeps more than 0
  int i = 1;
  wallo_control(i);
  EXPECT_FLOAT_EQ(hru_module::irrig(1).runoff, 0.2f * 25.f);
  // Next day the reservoir holds too little: no water, no runoff, and no applied depth left over.
  hru_module::irrig(1).runoff = 0.f;
  time_module::sim_time.jday += 1;
  wallo_control(i);
  EXPECT_FLOAT_EQ(d.withdr_tot, 0.f);
  EXPECT_FLOAT_EQ(hru_module::irrig(1).runoff, 0.f);
  EXPECT_FLOAT_EQ(hru_module::irrig(1).applied, 0.f);
  EXPECT_FLOAT_EQ(wa::wallo(1).tot_unmet, 1000.f);
}

// The nitrate and mineral P that the irrigation water takes out of an aquifer arrive in the top
// soil layer of the irrigated HRU: what the aquifer loses, the soil gains.
TEST_F(WalloDay, IrrigationCarriesTheAquifersNitrateToTheSoil) {
  read_wro(one_object("1 aqu 1" + limits(3.f), 1, "1 hru 1 irr_tbl 25 xx out null null 0 c 1 1 1.0 n\n", 1));
  auto& d = wa::wallo(1).dmd(1);
  d.irr_eff = 1.f;
  hru_module::irrig(1).demand = 1.f;
  auto& aq = aquifer_module::aqu_d(1);
  aq.no3_st = 5.f;  // kg/ha over the aquifer's 10 ha
  aq.minp = 0.5f;
  auto& top = organic_mineral_mass_module::soil1(1);
  top.mn(1).no3 = 20.f;  // kg/ha over the HRU's 4 ha
  top.mp(1).lab = 3.f;
  const double n_before = 10.0 * aq.no3_st + 4.0 * top.mn(1).no3, p_before = 10.0 * aq.minp + 4.0 * top.mp(1).lab;
  int i = 1;
  wallo_control(i);
  // 25 mm over 4 ha is 1000 m3, 10 mm of the aquifer's 500 mm: 2 % of its 50 kg of nitrate.
  ASSERT_FLOAT_EQ(d.withdr_tot, 1000.f);
  EXPECT_NEAR(top.mn(1).no3, 20.f + 1.f / 4.f, 1e-5f);
  EXPECT_NEAR(top.mp(1).lab, 3.f + 0.1f / 4.f, 1e-5f);
  EXPECT_NEAR(10.0 * aq.no3_st + 4.0 * top.mn(1).no3, n_before, 1e-4);
  EXPECT_NEAR(10.0 * aq.minp + 4.0 * top.mp(1).lab, p_before, 1e-4);
}

// Water drawn from a reservoir carries every form of its nitrogen and phosphorus; all of what
// leaves the reservoir with the 1,000 m3 (a fifth of its 5,000 m3) reaches the HRU's soil.
TEST_F(WalloDay, IrrigationFromAReservoirBringsAllItsNitrogenAndPhosphorus) {
  read_wro(one_object("1 res 1" + limits(0.f), 1, "1 hru 1 irr_tbl 25 xx out null null 0 c 1 1 1.0 n\n", 1));
  auto& d = wa::wallo(1).dmd(1);
  d.irr_eff = 0.7f;
  d.irr_surq = 0.1f;
  hru_module::irrig(1).demand = 1.f;
  auto& r = reservoir_module::res_stor(1);
  r.flo = 5000.f;
  r.no3 = 10.f;
  r.no2 = 1.f;
  r.nh3 = 4.f;
  r.orgn = 15.f;  // 30 kg of nitrogen
  r.solp = 2.f;
  r.sedp = 3.f;   // 5 kg of phosphorus
  const auto& top = organic_mineral_mass_module::soil1(1);
  const double no3_0 = top.mn(1).no3, nh4_0 = top.mn(1).nh4, lab_0 = top.mp(1).lab;
  const double orgn_0 = top.hsta(1).nitrogen, orgp_0 = top.hsta(1).phosphorus;
  int i = 1;
  wallo_control(i);
  ASSERT_FLOAT_EQ(d.withdr_tot, 1000.f);
  // A fifth of each load over the HRU's 4 ha.
  EXPECT_NEAR(top.mn(1).no3 - no3_0, 0.2 * 11.0 / 4.0, 1e-5);
  EXPECT_NEAR(top.mn(1).nh4 - nh4_0, 0.2 * 4.0 / 4.0, 1e-5);
  EXPECT_NEAR(top.mp(1).lab - lab_0, 0.2 * 2.0 / 4.0, 1e-5);
  EXPECT_NEAR(top.hsta(1).nitrogen - orgn_0, 0.2 * 15.0 / 4.0, 1e-4);
  EXPECT_NEAR(top.hsta(1).phosphorus - orgp_0, 0.2 * 3.0 / 4.0, 1e-5);
  const double n_left = double(r.no3) + r.no2 + r.nh3 + r.orgn, p_left = double(r.solp) + r.sedp;
  EXPECT_NEAR(n_left, 0.8 * 30.0, 1e-4);
  EXPECT_NEAR(p_left, 0.8 * 5.0, 1e-5);
}

TEST_F(WalloDay, IrrigateLineOfTheManagementLog) {
  plat::open_unit(plat::MGT_OUT_UNIT, "mgt_out.txt", plat::output_options());
  basin_module::basin_print_codes.mgt_out = "y";
  read_wro(one_object("1 unl 0" + no_limit, 1, "1 hru 2 irr_tbl 10 xx out null null 0 c 1 1 1.0 n\n", 1));
  wa::wallo(1).dmd(1).irr_eff = 0.5f;
  hru_module::irrig(2).demand = 1.f;
  hru_module::phubase(2) = 0.25f;
  // The soil columns hold the profile's mineral N (nitrate and ammonium) and labile P as summed
  // in the morning.
  hru_module::soil_no3.allocate(1, 2, 0.f);
  hru_module::soil_solp.allocate(1, 2, 0.f);
  hru_module::soil_no3(2) = 33.f;
  hru_module::soil_solp(2) = 4.f;
  organic_mineral_mass_module::soil1(2).mn(1).no3 = 30.f;
  organic_mineral_mass_module::soil1(2).mn(1).nh4 = 3.f;
  organic_mineral_mass_module::soil1(2).mp(1).lab = 4.f;
  int i = 1;
  wallo_control(i);
  plat::flush_unit(plat::MGT_OUT_UNIT);
  const auto lines = test_support::lines_of(folder_->get("mgt_out.txt"));
  ASSERT_EQ(lines.size(), 1u);
  std::istringstream in(lines[0]);
  std::vector<std::string> items;
  for (std::string w; in >> w;) items.push_back(w);
  ASSERT_EQ(items.size(), 13u);  // the blank crop column reads as no item
  EXPECT_EQ(items[0], "2");
  EXPECT_EQ(items[1], "2020");
  EXPECT_EQ(items[2], "4");
  EXPECT_EQ(items[3], "9");
  EXPECT_EQ(items[4], "IRRIGATE");
  EXPECT_FLOAT_EQ(std::stof(items[5]), 0.25f);
  EXPECT_FLOAT_EQ(std::stof(items[10]), 33.f);
  EXPECT_FLOAT_EQ(std::stof(items[11]), 4.f);
  EXPECT_FLOAT_EQ(std::stof(items[12]), 5.f);  // half of 10 mm
  EXPECT_NE(lines[0].find("        IRRIGATE"), std::string::npos);
}

TEST_F(WalloDay, ObjectRunsOnceADayAndAChannelRunsItsOwn) {
  read_wro(one_object("1 cha 1" + limits(0.f), 1, "1 muni 0 ave_day 40 xx out null null 0 c 1 1 1.0 n\n", 1));
  HYDROGRAPH water{};
  water.flo = 100.f;
  // The time loop leaves an object that a channel runs, whatever its flag.
  wallo_time_loop_step();
  EXPECT_FLOAT_EQ(wa::wallo(1).tot_demand, 0.f);
  wallo_channel_step(1, water);
  EXPECT_FLOAT_EQ(water.flo, 60.f);
  wallo_channel_step(1, water);  // a second run on the same day does nothing
  EXPECT_FLOAT_EQ(water.flo, 60.f);
  time_module::sim_time.jday += 1;
  wallo_channel_step(1, water);
  EXPECT_FLOAT_EQ(water.flo, 20.f);
}

TEST_F(WalloDay, ReturnWaterToEachReceiver) {
  db_module::trt_name.allocate(0, 1);
  db_module::trt.allocate(0, 1);
  db_module::trt_name(1) = "plant";
  db_module::trt(1).flo = 0.8f;
  db_module::trt(1).no3 = 10.f;  // g/m3
  database_counts_module::database_counts.treatment_count = 1;
  read_wro(one_object("1 unl 0" + no_limit, 1,
                      "1 muni 0 ave_day 1000 xx treat plant cha 1 c 1 1 1.0 n\n"
                      "2 muni 0 ave_day 500 xx out null cha 1 c 1 1 1.0 n\n"
                      "3 muni 0 ave_day 5000 xx out null aqu 1 c 1 1 1.0 n\n"
                      "4 muni 0 ave_day 200 xx out null res 1 c 1 1 1.0 n\n"
                      "5 muni 0 ave_day 200 xx out null null 1 c 1 1 1.0 n\n"
                      "6 muni 0 ave_day 0 xx recall rec1 res 1 c 1 1 1.0 n\n",
                      6));
  recall_module::recall(1).series(time_module::sim_time.jday, 1).flo = 50.f;
  aquifer_module::aqu_fct(1).area_ha = 50.f;
  const float stor = aquifer_module::aqu_d(1).stor;
  int i = 1;
  wallo_control(i);
  const auto& rtn = wa::wallo(1).dmd(1).rtn_hyd;
  EXPECT_FLOAT_EQ(rtn.flo, 800.f);
  EXPECT_FLOAT_EQ(rtn.no3, 8.f);
  // Returns of two demands to one channel wait together for its next step.
  EXPECT_FLOAT_EQ(objects_module::spatial_object(1).wallo_rtn_in.flo, 1300.f);
  EXPECT_FLOAT_EQ(aquifer_module::aqu_d(1).stor, stor + 10.f);  // 5000 m3 over 50 ha
  // 200 m3 passed on and a recall return of 50 m3 on a day without demand.
  EXPECT_FLOAT_EQ(reservoir_module::res_stor(1).flo, 250.f);
  // A day without withdrawal returns nothing through "treat" and "out".
  objects_module::spatial_object(1).wallo_rtn_in = {};
  for (int k = 1; k <= 5; ++k) wa::wallo(1).dmd(k).amount = 0.f;
  time_module::sim_time.jday += 1;
  wallo_control(i);
  EXPECT_FLOAT_EQ(objects_module::spatial_object(1).wallo_rtn_in.flo, 0.f);
}

// An irrigated HRU that also names a receiving object returns only the water its field did not
// use. 1000 m3 (25 mm over 4 ha) with 10 kg of nitrate come out of the reservoir; with a runoff
// share of 0.1 and an efficiency of 0.8 the field takes in 720 m3 (18 mm) and sheds 100 m3
// (2.5 mm), and the 180 m3 the efficiency leaves unused are all there is to return: passed on
// ("out") with their share of the nitrate, or treated ("treat", 80 % of the withdrawal asked)
// at the plant's 10 g/m3. Water withdrawn = applied + runoff + returned, and the nitrate that
// passes on is no longer in the soil.
TEST_F(WalloDay, AnIrrigatedHruReturnsOnlyTheWaterItDidNotUse) {
  db_module::trt_name.allocate(0, 1);
  db_module::trt.allocate(0, 1);
  db_module::trt_name(1) = "plant";
  db_module::trt(1).flo = 0.8f;
  db_module::trt(1).no3 = 10.f;
  database_counts_module::database_counts.treatment_count = 1;
  struct Case {
    const char* demand;
    float aquifer_mm, aquifer_no3, channel_m3, soil_no3;  // gains: mm, kg/ha, m3, kg/ha
  };
  const Case cases[] = {
      {"1 hru 1 irr_tbl 25 xx out null aqu 1 c 1 1 1.0 n\n", 1.8f, 0.18f, 0.f, 0.82f * 10.f / 4.f},
      {"1 hru 1 irr_tbl 25 xx treat plant cha 1 c 1 1 1.0 n\n", 0.f, 0.f, 180.f, 10.f / 4.f},
      {"1 hru 1 irr_tbl 25 xx out null null 0 c 1 1 1.0 n\n", 0.f, 0.f, 0.f, 10.f / 4.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.demand);
    read_wro(one_object("1 res 1" + limits(0.f), 1, c.demand, 1));
    auto& d = wa::wallo(1).dmd(1);
    d.irr_eff = 0.8f;
    d.irr_surq = 0.1f;
    hru_module::irrig(1).demand = 1.f;
    reservoir_module::res_stor(1).flo = 2000.f;
    reservoir_module::res_stor(1).no3 = 20.f;
    auto& aq = aquifer_module::aqu_d(1);
    const float stor = aq.stor, no3 = aq.no3_st;
    objects_module::spatial_object(1).wallo_rtn_in = {};
    auto& top = organic_mineral_mass_module::soil1(1);
    const float soil_no3 = top.mn(1).no3;
    time_module::sim_time.jday += 1;
    int i = 1;
    wallo_control(i);
    ASSERT_FLOAT_EQ(d.withdr_tot, 1000.f);
    const float applied = hru_module::irrig(1).applied * 40.f, runoff = hru_module::irrig(1).runoff * 40.f;
    EXPECT_NEAR(applied, 720.f, 1e-3f);
    EXPECT_NEAR(runoff, 100.f, 1e-3f);
    const float returned = (aq.stor - stor) * 100.f + objects_module::spatial_object(1).wallo_rtn_in.flo;
    EXPECT_NEAR(returned, 1000.f * 0.9f * 0.2f * (c.aquifer_mm + c.channel_m3 > 0.f ? 1.f : 0.f), 1e-2f);
    EXPECT_NEAR(aq.stor - stor, c.aquifer_mm, 1e-4f);
    EXPECT_NEAR(aq.no3_st - no3, c.aquifer_no3, 1e-5f);
    EXPECT_NEAR(objects_module::spatial_object(1).wallo_rtn_in.flo, c.channel_m3, 1e-3f);
    EXPECT_NEAR(top.mn(1).no3 - soil_no3, c.soil_no3, 1e-5f);
    if (c.channel_m3 > 0.f) {
      EXPECT_NEAR(objects_module::spatial_object(1).wallo_rtn_in.no3, 1.8f, 1e-5f);
    }
  }
}

}  // namespace
