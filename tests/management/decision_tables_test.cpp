/*
 * Checks how decision-table conditions are evaluated against the model's global state. The fixture
 * fills the module arrays with known values; each test then builds a table with `make_table`, runs
 * it through `evaluate` for a calling object, and compares a string with one letter per
 * alternative, "y" where the alternative holds. Conditions read the clock, the weather, the soils
 * and the other arrays directly, so tests that need another day or seed write it to `sim_time` or
 * `prob_seed` before evaluating. The tests of random keywords also rely on counters and
 * probabilities that stay in the table between calls, so there the order of calls is part of what
 * is tested.
 */
#include <gtest/gtest.h>

#include "climate/climate_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/landuse_db.h"
#include "input/mgt_sched_db.h"
#include "management/decision_tables.h"
#include "management/dtbl_compare.h"
#include "management/water_allocation_module.h"
#include "management_support.h"
#include "output/landscape/landscape_output_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "support/object_tables.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace dt = decision_table_module;
using mgt_test::Cond;
using mgt_test::evaluate;
using mgt_test::make_table;

// Two HRUs (the second fallow, without a soil), a reservoir, an aquifer and a weather station,
// with the values the cases below compare against.
class Conditions : public mgt_test::ProjectDir {
 protected:
  // The base set-up and the object tables come first, because `first_hru` and `first_res` are used
  // as indices into `spatial_object` right after them.
  void SetUp() override {
    mgt_test::ProjectDir::SetUp();
    test_support::set_object_tables({.hru = 2, .aqu = 1, .res = 1});
    auto& ob = objects_module::spatial_object;
    const auto& oc = object_counts_module::object_counts;
    ob(oc.first_hru).wst = 1;
    // A daily volume: 4 m3/s over 86,400 s. The "res_inflo" case expects 4.0 back, so the
    // condition compares in m3/s.
    ob(oc.first_res).hin.flo = 4.0f * 86400.0f;

    auto& w = climate_module::wst;
    w.allocate(0, 1);
    w(1).weather.precip = 12.0f;
    w(1).weather.precip_next = 3.0f;
    w(1).weather.phu_base0 = 0.4f;
    // With `pet_sum` 600 this gives 300 / 600 = 0.5, the ratio the "p_pet" case expects.
    w(1).precip_sum = 300.0f;
    w(1).pet_sum = 600.0f;

    auto& h = hru_module::hru;
    h.allocate(0, 2);
    hru_module::hru_names.allocate(0, 2);
    h(1).slope = 0.05f;
    h(2).slope = 0.01f;
    h(1).usle_p = 0.8f;
    hru_module::hru_names(1).land_use_mgt = "corn_lum";
    // Links HRU 1 to schedule 1, whose table names the "tillage" condition searches;
    // `land_use_mgt` = 1 likewise leads to `lum_links(1)` and its tile drain number 2.
    h(1).mgt_ops = 1;
    h(1).land_use_mgt = 1;
    db_module::sched.allocate(0, 1);
    db_module::sched(1).auto_count = 1;
    db_module::sched(1).auto_names.allocate(1, 1);
    db_module::sched(1).auto_names(1) = "pl_hv_corn";
    db_module::lum_links.allocate(0, 1);
    db_module::lum_links(1).tiledrain = 2;
    hru_module::irrig.allocate(1, 2);
    hru_module::irrig(1).demand = 25.0f;

    auto& s = soil_module::soil;
    s.allocate(0, 2);
    // Only soil 1 gets layers. Soil 2 stays empty, so a soil condition on HRU 2 must fail its
    // comparison without reading a layer.
    s(1).nly = 2;
    s(1).phys.allocate(1, 2);
    s(1).ly.allocate(1, 2);
    // Thickness, density and labile phosphorus are matched: 3 / (100 * 1.5) and 6 / (200 * 1.5)
    // are both 0.02. Both layers thus have the same concentration, and "p_lab_150" gives 2.0
    // although its 150 mm end inside layer 2. Changing one of these values alone breaks that.
    s(1).phys(1).thick = 100.0f;
    s(1).phys(2).thick = 200.0f;
    s(1).phys(1).bd = 1.5f;
    s(1).phys(2).bd = 1.5f;
    s(1).phys(2).tmp = 11.0f;
    // Chosen against the two sums below: field capacity * 0.5 is 100, which 150 exceeds, and the
    // upper limit 300 / 2 is exactly 150.
    s(1).sw = 150.0f;
    s(1).sumfc = 200.0f;
    s(1).sumul = 300.0f;
    s(1).hydgrp = "B";
    s(1).ly(1).usle_k = 0.3f;
    auto& s1 = organic_mineral_mass_module::soil1;
    s1.allocate(1, 2);
    s1(1).mp.allocate(1, 2);
    s1(1).mp(1).lab = 3.0f;
    s1(1).mp(2).lab = 6.0f;
    s1(1).cbn.allocate(1, 2);
    s1(1).cbn(1) = 1.2f;

    auto& pc = plant_module::pcom;
    pc.allocate(1, 2);
    auto& c = pc(1);
    c.npl = 2;
    c.pl_name.allocate(1, 2);
    c.pl_name(1) = "corn";
    c.pl_name(2) = "bean";
    c.status.allocate(1, 2);
    c.stress.allocate(1, 2);
    // Plant 1 keeps its default status, which the "plant_gro" case counts as growing; plant 2 is
    // present but not growing. This separates "plant", which looks for a name in the community,
    // from "plant_name_gro", which also needs the plant to grow: "bean" fails there.
    c.status(2).gro = "n";
    c.status(2).phu_plant = 0.6f;
    c.status(1).cur_yrs_mat = 3;
    c.stress(1).strsw = 0.5f;
    // Belongs to the plant that is not growing. If it counted, the mean would be 0.7 and the
    // "w_stress" case "< 0.6" would fail; with plant 1 alone it is 0.5.
    c.stress(2).strsw = 0.9f;
    c.stress(1).strsn = 0.7f;
    c.days_plant = 30;
    c.rot_yr = 2;
    c.lai_sum = 2.5f;
    c.auto_ops.allocate(1, 1);
    c.auto_ops(1).days_act.allocate(1, 2);
    // Different counts for the two actions at table position 1, so that a test can tell which
    // action's counter was read.
    c.auto_ops(1).days_act(1) = 11;
    c.auto_ops(1).days_act(2) = 13;
    pc(2).auto_ops.allocate(1, 1);
    organic_mineral_mass_module::pl_mass.allocate(1, 2);
    organic_mineral_mass_module::pl_mass(1).ab_gr_com.mass = 5000.0f;

    auto& r = reservoir_module::res_ob;
    r.allocate(0, 1);
    // The storage of 150,000 lies halfway between the two volumes, so "e-pv" with 0.5 is met
    // exactly. With "pvol" and "+" 2.0 the limit is 100,002, not twice the volume.
    r(1).pvol = 100000.0f;
    r(1).evol = 200000.0f;
    reservoir_module::res_stor.allocate(0, 1);
    reservoir_module::res_stor(1).flo = 150000.0f;
    hru_module::hru_wet_body.allocate(1, 2);
    hru_module::hru_wet_body(1).pvol = 50.0f;
    hru_module::hru_wet_body(1).evol = 80.0f;
    // Depth and weir height are held in metres, while the limits in the cases are in millimetres:
    // 0.3 is compared as 300 and 0.25 as 250.
    hru_module::hru_wet_body(1).depth = 0.3f;
    hru_module::hru_wet_body(1).weir_hgt = 0.25f;
    hru_module::hru_wet_stor.allocate(1, 2);
    hru_module::hru_wet_stor(1).flo = 51.0f;
    aquifer_module::aqu_d.allocate(1, 1);
    aquifer_module::aqu_d(1).dep_wt = 4.0f;

    auto& st = time_module::sim_time;
    // Day 152 of a year with 365 days is 1 June, so it agrees with the month below. The "jday"
    // case has the limit 152.9 and still expects equality, which shows that the limit's fraction
    // is dropped.
    st.jday = 152;
    st.mon = 6;
    st.yr = 2001;
    st.yr_count = 2;
    st.day_start = 1;
    st.day_end_yr = 365;
  }
};

// An object number of 0 in a condition means the calling object; another number overrides the
// caller. Without a growing plant, water stress reads 1.0 but nitrogen stress 0.0. An entry "-"
// normally leaves the condition out and so holds, but "tillage", and "phu_plant" on the fallow
// HRU, give "n" for it. An unknown keyword holds for every entry.
TEST_F(Conditions, KeywordsAgainstTheStateOfObjects) {
  // `ob` is the calling object and `holds` the expected letters, in the order of the condition's
  // entries.
  struct Case {
    Cond cond;
    int ob;
    const char* holds;
  } cases[] = {
      // Plant community: stresses of growing plants, fallbacks without one.
      {{"w_stress", "hru", 0, "null", "-", 0.6f, {"<", ">="}}, 1, "yn"},
      {{"w_stress", "hru", 0, "null", "-", 1.0f, {"=", "<"}}, 2, "yn"},
      {{"n_stress", "hru", 0, "null", "-", 0.0f, {"="}}, 2, "y"},
      {{"n_stress", "hru", 0, "null", "-", 0.7f, {"="}}, 1, "y"},
      {{"phu_plant", "hru", 0, "null", "-", 0.5f, {">"}}, 1, "y"},
      {{"phu_plant", "hru", 0, "null", "-", 0.5f, {"-", "<"}}, 2, "nn"},
      {{"biomass", "hru", 0, "null", "-", 4000.0f, {">"}}, 1, "y"},
      {{"ground_cov", "hru", 0, "null", "-", 4000.0f, {"<="}}, 1, "n"},
      {{"leaf_area", "hru", 0, "null", "-", 3.0f, {"<"}}, 1, "y"},
      // Weather of the HRU's station; the caller's object and a named one.
      {{"phu_base0", "hru", 0, "null", "-", 0.4f, {">="}}, 1, "y"},
      {{"precip_cur", "hru", 0, "null", "-", 12.0f, {"=", "<"}}, 1, "yn"},
      {{"precip_next", "hru", 1, "null", "-", 3.0f, {"="}}, 2, "y"},
      {{"precip_next", "hlt", 0, "null", "-", 3.0f, {"=", "-"}}, 1, "ny"},
      {{"p_pet", "null", 0, "null", "-", 0.5f, {"="}}, 1, "y"},
      // HRU and soil.
      {{"slope", "hru", 0, "null", "-", 0.04f, {">"}}, 1, "y"},
      {{"slope", "hru", 2, "null", "-", 0.04f, {">"}}, 1, "n"},
      {{"p_factor", "hru", 0, "null", "-", 0.8f, {"="}}, 1, "y"},
      {{"soil_water", "hru", 0, "fc", "*", 0.5f, {"<", ">"}}, 1, "ny"},
      {{"soil_water", "hru", 0, "wp", "+", 100.0f, {">"}}, 1, "y"},
      {{"soil_water", "hru", 0, "ul", "/", 2.0f, {"="}}, 1, "y"},
      {{"soil_water", "hru", 0, "fc", "*", 0.5f, {"<", "-"}}, 2, "ny"},
      {{"k_factor", "hru", 0, "null", "-", 0.3f, {"="}}, 1, "y"},
      {{"p_lab_150", "hru", 0, "null", "-", 2.0f, {"="}}, 1, "y"},
      {{"soil_temp2", "hru", 0, "null", "-", 11.0f, {"="}}, 1, "y"},
      {{"soil_carbon", "hru", 0, "null", "-", 1.0f, {">"}}, 1, "y"},
      {{"irr_demand", "hru", 0, "null", "-", 25.0f, {">="}}, 1, "y"},
      // Water bodies.
      {{"aqu_dep", "aqu", 1, "null", "-", 5.0f, {"<"}}, 0, "y"},
      {{"vol", "res", 0, "e-pv", "-", 0.5f, {"="}}, 1, "y"},
      {{"vol", "res", 0, "pvol", "+", 2.0f, {">", "<"}}, 1, "yn"},
      {{"vol", "res", 0, "evol", "*", 0.5f, {">"}}, 1, "y"},
      {{"vol", "res", 0, "pvol", "-", 1.0f, {">"}}, 1, "y"},
      {{"res_inflo", "res", 0, "null", "-", 4.0f, {"="}}, 1, "y"},
      {{"wet_depth", "hru", 0, "hwater", "-", 300.0f, {"="}}, 1, "y"},
      {{"wet_depth", "hru", 0, "weir", "-", 0.0f, {">"}}, 1, "y"},
      {{"weirh", "hru", 0, "null", "-", 250.0f, {"="}}, 1, "y"},
      {{"vol_wet", "hru", 0, "pvol", "+", 1.0f, {"="}}, 1, "y"},
      {{"channel_flo", "cha", 1, "null", "-", 1.0f, {"<", "-"}}, 1, "ny"},
      // Calendar and community counters.
      {{"jday", "null", 0, "null", "-", 152.9f, {"=", "<"}}, 1, "yn"},
      {{"month", "null", 0, "null", "-", 6.0f, {"="}}, 1, "y"},
      {{"year_cal", "null", 0, "null", "-", 2001.0f, {"="}}, 1, "y"},
      {{"year_seq", "null", 0, "null", "-", 2.0f, {"="}}, 1, "y"},
      {{"day_start", "null", 0, "null", "-", 1.0f, {"="}}, 1, "y"},
      {{"days_plant", "hru", 0, "null", "-", 29.0f, {">"}}, 1, "y"},
      {{"year_rot", "hru", 0, "null", "-", 2.0f, {"="}}, 1, "y"},
      {{"year_gro", "hru", 0, "null", "-", 3.0f, {"="}}, 1, "y"},
      // Membership and text conditions.
      {{"plant_gro", "hru", 0, "y", "-", 1.0f, {"=", "-"}}, 1, "yy"},
      {{"plant_gro", "hru", 0, "y", "-", 2.0f, {"=", "-"}}, 1, "ny"},
      {{"plant_name_gro", "hru", 0, "bean", "-", 0.0f, {"=", "-"}}, 1, "ny"},
      {{"plant_name_gro", "hru", 0, "corn", "-", 0.0f, {"=", "-"}}, 1, "yy"},
      {{"plant_name_gro", "hru", 0, "rice", "-", 0.0f, {"=", "-"}}, 1, "ny"},
      {{"plant", "hru", 0, "corn", "-", 0.0f, {"=", "/"}}, 1, "yn"},
      {{"plant", "hru", 0, "rice", "-", 0.0f, {"=", "/"}}, 1, "ny"},
      {{"plant", "hru", 0, "cornfield", "-", 0.0f, {"=", "/"}}, 1, "ny"},
      {{"hyd_soil_group", "hru", 0, "B", "-", 0.0f, {"=", "-"}}, 1, "yy"},
      {{"hyd_soil_group", "hru", 0, "C", "-", 0.0f, {"=", "-"}}, 1, "ny"},
      {{"land_use", "hru", 0, "corn_lum", "-", 0.0f, {"=", "-"}}, 1, "yy"},
      {{"land_use", "hru", 0, "corn_lum", "-", 0.0f, {"=", "-"}}, 2, "ny"},
      {{"tillage", "hru", 0, "pl_hv_corn", "-", 0.0f, {"=", "-"}}, 1, "yn"},
      {{"tillage", "hru", 0, "other", "-", 0.0f, {"=", "-"}}, 1, "nn"},
      {{"tile_drained", "hru", 0, "null", "-", 2.0f, {"=", "/"}}, 1, "yn"},
      {{"tile_drained", "hru", 0, "null", "-", 0.0f, {"=", "/"}}, 1, "ny"},
      {{"no_such_keyword", "hru", 0, "null", "-", 0.0f, {"=", "<"}}, 1, "yy"},
  };
  for (const auto& c : cases) {
    // A new table for each case, so nothing that an evaluation leaves in a table reaches the next
    // case.
    auto t = make_table({c.cond});
    EXPECT_EQ(evaluate(t, c.ob), c.holds) << c.cond.var << " " << c.cond.limit_var << " " << c.cond.limit_const
                                          << " object " << c.ob;
  }
}

// Conditions on other objects' state: the tile flow of any HRU's latest day, an allocation
// object's total demand and a channel's use label; an object that does not exist meets nothing.
TEST_F(Conditions, OtherObjectsTileFlowDemandAndChannelUse) {
  auto& out = landscape_output_module::hru_out;
  // The bounds are 1 to 2, so the case naming HRU 3 asks for a missing record. It fails even ">=
  // 0": a missing object is not read as one with zero flow.
  out.allocate(1, 2);
  out(1).d.wb.qtile = 0.5f;
  out(2).d.wb.qtile = 4.0f;
  namespace wa = water_allocation_module;
  wa::wallo_count = 2;
  wa::wallo.allocate(0, 2);
  wa::wallo(1).tot_demand = 1500.0f;
  // A real object with zero demand meets "= 0", unlike object 3, which does not exist.
  wa::wallo(2).tot_demand = 0.0f;
  auto& ch = vk_channel_module::vk_ch;
  ch.allocate(0, 2);
  ch(1).hs_label = "irrigation";
  ch(2).hs_label = "natural";
  struct Case {
    Cond cond;
    int ob;
    const char* holds;
  } cases[] = {
      {{"tile_flo", "hru", 0, "null", "-", 2.0f, {">", "<="}}, 2, "yn"},
      {{"tile_flo", "hru", 2, "null", "-", 2.0f, {">", "<="}}, 1, "yn"},
      {{"tile_flo", "hru", 0, "null", "-", 0.5f, {"=", "-"}}, 1, "yy"},
      {{"tile_flo", "hru", 3, "null", "-", 0.0f, {">=", "-"}}, 1, "ny"},
      {{"irr_demand_wro", "wro", 1, "null", "-", 1000.0f, {">", "<"}}, 0, "yn"},
      {{"irr_demand_wro", "wro", 0, "null", "-", 0.0f, {"=", ">"}}, 2, "yn"},
      {{"irr_demand_wro", "wro", 3, "null", "-", 0.0f, {">=", "-"}}, 0, "ny"},
      {{"ch_use", "cha", 0, "irrigation", "-", 0.0f, {"=", "-"}}, 1, "yy"},
      {{"ch_use", "cha", 0, "irrigation", "-", 0.0f, {"=", "-"}}, 2, "ny"},
      {{"ch_use", "cha", 1, "irrigation", "-", 0.0f, {"=", "-"}}, 2, "yy"},
      {{"ch_use", "cha", 5, "irrigation", "-", 0.0f, {"=", "-"}}, 1, "ny"},
  };
  for (const auto& c : cases) {
    auto t = make_table({c.cond});
    EXPECT_EQ(evaluate(t, c.ob), c.holds) << c.cond.var << " " << c.cond.ob_num << " object " << c.ob;
  }
}

// Alternatives need every condition; a table without conditions holds everywhere, one
// without alternatives has nothing to hold.
TEST_F(Conditions, AlternativesCombineConditions) {
  // Read the entries by column. Slope 0.05 and month 6 meet both entries of the first alternative;
  // the second fails on "/=" 6, the third on the slope, whatever its "-" says.
  auto t = make_table({{"slope", "hru", 0, "null", "-", 0.04f, {">", ">", "<"}},
                       {"month", "null", 0, "null", "-", 6.0f, {"=", "/=", "-"}}});
  EXPECT_EQ(evaluate(t, 1), "ynn");
  // Without conditions there are no entries either, so the result has no letters at all.
  auto none = make_table({});
  EXPECT_EQ(evaluate(none, 1), "");
  auto noalt = make_table({{"slope", "hru", 0, "null", "-", 0.04f, {}}});
  EXPECT_EQ(evaluate(noalt, 1), "");
}

// "days_act" reads the linked action's counter at the caller's table position; the threshold
// is the limit plus 2.
TEST_F(Conditions, DaysSinceActionUsesTheLinkedAction) {
  for (int linked : {1, 2}) {
    dt::DECISION_TABLE t = make_table({{"jday", "null", 0, "null", "-", 0.0f, {">"}}});
    t.conds(1).var = "days_act";
    t.conds(1).limit_const = 10.0f;
    t.cond_action(1) = linked;
    // Resolving comes last, after the keyword, limit and linked action have been rewritten, so
    // that it works on the finished condition and not on the "jday" one the table was built with.
    dtbl_resolve(t, "test.dtl");
    EXPECT_EQ(evaluate(t, 1, 1), linked == 2 ? "y" : "n");  // 13 > 12, 11 is not
    EXPECT_EQ(evaluate(t, 1, 2), "n");                     // no counters at position 2
  }
}

// Runs the table for HRU 1 on the days first..last of a year; the days on which it held.
std::vector<int> held_days(dt::DECISION_TABLE& t, int first, int last) {
  // Suits tables with one alternative only, since it compares the whole result with "y". The days
  // must run upwards on the same table, which keeps its draw between calls, and `sim_time.jday` is
  // left at the last day.
  std::vector<int> days;
  for (int d = first; d <= last; ++d) {
    time_module::sim_time.jday = d;
    if (evaluate(t, 1) == "y") days.push_back(d);
  }
  return days;
}

TEST_F(Conditions, UniformDayIsDrawnInsideItsWindowOncePerYear) {
  for (int seed : {1, 77, 4242, 987654}) {
    climate_module::prob_seed = seed;
    // For this keyword the object number is the window's first day and the limit its last, both
    // included.
    auto t = make_table({{"prob_unif", "1.0", 100, "null", "-", 130.0f, {"="}}});
    t.unif_prob = 1.0f;
    const auto days = held_days(t, 1, 365);
    ASSERT_EQ(days.size(), 1u) << seed;
    EXPECT_GE(days[0], 100);
    EXPECT_LE(days[0], 130);

    // Across the year end: days 350..365, then 1..10 of the next year.
    auto x = make_table({{"prob_unif", "1.0", 350, "null", "-", 10.0f, {"="}}});
    x.unif_prob = 1.0f;
    // The autumn days have to run before the January days, on the same table: the draw made in the
    // old year must carry over, so that both parts together give exactly one day.
    auto late = held_days(x, 340, 365);
    const auto early = held_days(x, 1, 20);
    late.insert(late.end(), early.begin(), early.end());
    ASSERT_EQ(late.size(), 1u) << seed;
    EXPECT_TRUE(late[0] >= 350 || late[0] <= 10) << late[0];
  }
  // A probability of 0 never draws a day.
  plant_module::pcom(1).auto_ops(1).num = 0;
  auto t = make_table({{"prob_unif", "0.0", 100, "null", "-", 130.0f, {"="}}});
  EXPECT_TRUE(held_days(t, 1, 365).empty());
}

TEST_F(Conditions, OneDayOfWindowHasRisingProbabilities) {
  // Here the limit is the window's length, not its last day: 5 days from day 200 end on day 204.
  auto t = make_table({{"prob_unif1", "null", 200, "null", "-", 5.0f, {"=", "-"}}});
  // One divided by the days left, today included: 1/5, 1/4, up to 1/1. This makes all days equally
  // likely overall; for the second day, 4/5 * 1/4 = 1/5.
  const float expected[] = {0.2f, 0.25f, 1.0f / 3.0f, 0.5f, 1.0f};
  for (int d = 200; d <= 204; ++d) {
    time_module::sim_time.jday = d;
    // The first letter is a random draw and is not checked here; only the "-" alternative is
    // certain.
    const std::string got = evaluate(t, 1);
    EXPECT_FLOAT_EQ(t.unif1_prob, expected[d - 200]) << d;
    EXPECT_EQ(got[1], 'y');
    // A second evaluation of the day keeps the day's probability.
    evaluate(t, 2);
    EXPECT_FLOAT_EQ(t.unif1_prob, expected[d - 200]) << d;
  }
  // The clock still stands at day 204 from the loop.
  EXPECT_EQ(evaluate(t, 1), "yy");  // probability 1 on the last day
  time_module::sim_time.jday = 230;
  evaluate(t, 1);
  EXPECT_FLOAT_EQ(t.unif1_prob, 1.0f);  // kept until the next window
}

// The changed share of a land use follows the window's passed share: the chance stays within
// 0 and 1, every change is counted, no more HRUs change than the land use has, and the counters
// start afresh after the window.
TEST_F(Conditions, GradualLandUseChangeCountsItsChanges) {
  for (int seed : {3, 99, 123457}) {
    climate_module::prob_seed = seed;
    auto t = make_table({{"prob_unif_lu", "null", 100, "null", "-", 119.0f, {"="}}});
    t.lu_hru_count = 10;
    int changes = 0;
    for (int d = 100; d <= 119; ++d) {
      time_module::sim_time.jday = d;
      // Ten calls a day stand for the ten HRUs of the land use; all of them pass HRU 1, and only
      // the table's own counters tell how many have changed.
      for (int hru = 1; hru <= 10; ++hru) changes += evaluate(t, 1) == "y";
      EXPECT_EQ(t.lu_changed_count, changes);
      EXPECT_LE(changes, 10);
    }
    // The draws are random, so this is a loose lower bound and not the full 10.
    EXPECT_GE(changes, 5) << seed;
    time_module::sim_time.jday = 120;
    // This evaluation is also what clears the counters, so it must come before the two checks
    // below.
    EXPECT_EQ(evaluate(t, 1), "n");
    EXPECT_EQ(t.lu_changed_count, 0);
    EXPECT_FLOAT_EQ(t.lu_changed_area, 0.0f);
  }
}

TEST_F(Conditions, ProbabilityDrawsAdvanceTheTablesStream) {
  // A fixed seed makes the 1000 draws the same in each run.
  climate_module::prob_seed = 1;
  auto t = make_table({{"prob", "null", 0, "null", "-", 0.5f, {"<"}}});
  int holds = 0;
  for (int i = 0; i < 1000; ++i) holds += evaluate(t, 1) == "y";
  EXPECT_NE(climate_module::prob_seed, 1);
  // At a chance of 0.5 the expected count is 500 with a standard deviation of about 16, so these
  // bounds lie more than six deviations away.
  EXPECT_GT(holds, 400);
  EXPECT_LT(holds, 600);
}

}  // namespace
