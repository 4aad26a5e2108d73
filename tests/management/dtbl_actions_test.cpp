#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "control/basin_module.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/manure_allocation_module.h"
#include "input/mgt_sched_db.h"
#include "input/ops_db.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "management/dtbl_compare.h"
#include "management/dtbl_counters.h"
#include "management/mgt_module.h"
#include "mgt_test_support.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "support/case_names.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

using decision_table_module::DECISION_TABLE;
using decision_table_module::lum_dtbls;

struct Act {
  const char* type;
  const char* option;
  float const1;
  float const2;
  int db;
  int app;
  int ob_num;
  const char* name;
  const char* file;
};

// A table whose alternatives all hold and whose actions are switched on for every one of them.
DECISION_TABLE make_table(const char* name, std::vector<Act> acts, int alts = 3) {
  DECISION_TABLE d;
  d.name = name;
  d.num_alts = alts;
  d.num_acts = static_cast<int>(acts.size());
  d.acts.allocate(1, d.num_acts);
  d.act_outcomes.allocate(1, d.num_acts, 1, alts, plat::Chr<1>("y"));
  d.alt_hit.allocate(1, alts, plat::Chr<1>("y"));
  d.act_index.allocate(1, d.num_acts, 0);
  d.act_index2.allocate(1, d.num_acts, 0);
  for (int ia = 1; ia <= d.num_acts; ++ia) {
    const auto& a = acts[static_cast<std::size_t>(ia - 1)];
    auto& x = d.acts(ia);
    x.act_type = a.type;
    x.option = a.option;
    x.const1 = a.const1;
    x.const2 = a.const2;
    x.ob_num = a.ob_num;
    x.act_name = a.name;
    x.target_name = a.file;
    d.act_index(ia) = a.db;
    d.act_index2(ia) = a.app;
  }
  return d;
}

// HRUs whose schedule runs the given tables, with their counters created.
void run_tables(int n, std::vector<DECISION_TABLE> tables) {
  mgt_test::make_hrus(n, {300.f, 1000.f}, 0, 3000.f, 500.f);
  mgt_test::make_mgt_db();
  lum_dtbls.allocate(0, static_cast<int>(tables.size()));
  auto& sc = db_module::sched;
  sc.allocate(0, 1);
  auto& s = sc(1);
  s.auto_count = static_cast<int>(tables.size());
  s.auto_names.allocate(1, s.auto_count);
  s.auto_tables.allocate(1, s.auto_count, 0);
  for (int k = 1; k <= s.auto_count; ++k) {
    lum_dtbls(k) = std::move(tables[static_cast<std::size_t>(k - 1)]);
    s.auto_names(k) = lum_dtbls(k).name.view();
  }
  for (int j = 1; j <= n; ++j) hru_module::hru(j).mgt_ops = 1;
  sched_dtbl_link();
  hru_dtbl_alloc();
  time_module::sim_time.yr = 2001;
  time_module::sim_time.mon = 5;
  time_module::sim_time.day = 1;
  time_module::sim_time.jday = 121;
}

void day(int j, bool year_end = false) {
  time_module::sim_time.end_yr = year_end ? 1 : 0;
  hru_dtbl_day(j);
}

float profile_no3(int j) {
  float t = 0.f;
  for (int ly = 1; ly <= organic_mineral_mass_module::soil1(j).nly; ++ly) t += organic_mineral_mass_module::soil1(j).mn(ly).no3;
  return t;
}

struct LimitCase {
  float limit;
  int runs;
};

class ActionLimit : public ::testing::TestWithParam<LimitCase> {};

// Selected by three alternatives every day, a limited action runs its limit's number of times a
// year, and again after the year-end reset.
TEST_P(ActionLimit, RunsItsLimitTimesAYear) {
  const auto c = GetParam();
  run_tables(1, {make_table("fert_auto", {{"fertilize", "urea", 100.f, c.limit, 1, 1, 0, "f", "null"}})});
  const float n0 = profile_no3(1);
  for (int d = 1; d <= 5; ++d) day(1, d == 5);
  const float per_run = 0.46f * 0.8f * 100.f;
  EXPECT_NEAR(profile_no3(1) - n0, c.runs * per_run, 1e-3f);
  day(1);
  EXPECT_NEAR(profile_no3(1) - n0, (c.runs + 1) * per_run, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Limits, ActionLimit,
                         ::testing::Values(LimitCase{1.f, 1}, LimitCase{2.7f, 2}, LimitCase{10.f, 5}),
                         [](const auto& i) { return case_names::join("limit", i.param.limit); });

TEST(ActionCounters, ConsecutiveActionsStopThePrecedingDayClock) {
  run_tables(1, {make_table("two", {{"till", "null", 0.f, 1.f, 1, 0, 0, "t", "null"},
                                    {"fertilize", "urea", 50.f, 1.f, 1, 1, 0, "f", "null"}})});
  day(1);
  auto& ao = plant_module::pcom(1).auto_ops(1);
  EXPECT_EQ(ao.days_act(1), 0);
  EXPECT_EQ(ao.days_act(2), 1);
  day(1);
  EXPECT_EQ(ao.days_act(2), 2);
  EXPECT_EQ(ao.num_actions(1), 2);
}

TEST(ActionCounters, SpentCurveNumberUpdateStillCounts) {
  run_tables(1, {make_table("cn", {{"cn_update", "absval", 70.f, 1.f, 0, 0, 0, "c", "null"}})});
  hru_module::cn2(1) = 80.f;
  day(1);
  EXPECT_FLOAT_EQ(hru_module::cn2(1), 70.f);
  hru_module::cn2(1) = 80.f;
  day(1);
  EXPECT_FLOAT_EQ(hru_module::cn2(1), 80.f);
  EXPECT_EQ(plant_module::pcom(1).auto_ops(1).num_actions(1), 3);
}

TEST(ActionObject, ObjectNumberNamesTheHruAndItsCounters) {
  run_tables(5, {make_table("other", {{"fertilize", "urea", 100.f, 1.f, 1, 1, 5, "f", "null"}})});
  const float n1 = profile_no3(1), n5 = profile_no3(5);
  day(1);
  day(2);
  EXPECT_EQ(profile_no3(1), n1);
  EXPECT_NEAR(profile_no3(5) - n5, 36.8f, 1e-3f);  // once: HRU 5's counters were spent
  EXPECT_EQ(plant_module::pcom(5).auto_ops(1).num_actions(1), 2);
  EXPECT_EQ(plant_module::pcom(1).auto_ops(1).num_actions(1), 1);
}

TEST(DtblCounters, PositionsOfScheduleAndIrrigationTables) {
  mgt_test::make_hrus(2);
  lum_dtbls.allocate(0, 3);
  lum_dtbls(1) = make_table("a", {{"till", "", 0.f, 1.f, 1, 0, 0, "t", "null"},
                                  {"fert_future", "urea", 30.f, 1.f, 0, 0, 1, "ff", "broadcast"}});
  lum_dtbls(2) = make_table("b", {{"fert_future", "urea", 20.f, 1.f, 0, 0, 1, "fb", "null"}});
  lum_dtbls(3) = make_table("irr", {{"irr_demand", "", 25.f, 1.f, 0, 0, 0, "i", "null"}});
  mgt_test::make_mgt_db();
  auto& sc = db_module::sched;
  sc.allocate(0, 1);
  sc(1).auto_count = 2;
  sc(1).auto_names.allocate(1, 2);
  sc(1).auto_tables.allocate(1, 2, 0);
  sc(1).auto_names(1) = "a";
  sc(1).auto_names(2) = "b";
  hru_module::hru(1).mgt_ops = 1;
  hru_module::hru(1).irr_dtbl = 3;
  sched_dtbl_link();
  hru_dtbl_alloc();
  const auto& pc = plant_module::pcom(1);
  EXPECT_EQ(mgt_module::irr_dtbl_pos(1), 3);
  ASSERT_EQ(pc.auto_ops.ubound(), 3);
  EXPECT_EQ(pc.auto_ops(1).num_actions.ubound(), 2);
  EXPECT_EQ(pc.fert_fut_num, 2);  // one list over both tables
  EXPECT_EQ(pc.fert_fut(1).fert_idx, 1);
  EXPECT_EQ(pc.fert_fut(1).app_idx, 1);
  EXPECT_EQ(pc.fert_fut(2).fert_kg, 20.f);
  EXPECT_EQ(pc.fert_fut(2).fut_day, 0);
  EXPECT_FALSE(plant_module::pcom(2).auto_ops.allocated());
}

TEST(DtblCounters, DeferredFertilizerIsAppliedOnItsDay) {
  run_tables(1, {make_table("ff", {{"fert_future", "urea", 100.f, 135.6f, 0, 0, 1, "f1", "broadcast"}})});
  const float n0 = profile_no3(1);
  day(1);  // day 121: the action sets day 135
  EXPECT_EQ(plant_module::pcom(1).fert_fut(1).fut_day, 135);
  auto& t = time_module::sim_time;
  t.jday = 135;
  decision_table_module::lum_dtbls(1).alt_hit(1) = "n";
  decision_table_module::lum_dtbls(1).alt_hit(2) = "n";
  decision_table_module::lum_dtbls(1).alt_hit(3) = "n";
  day(1);
  EXPECT_NEAR(profile_no3(1) - n0, 36.8f, 1e-3f);
  EXPECT_EQ(plant_module::pcom(1).fert_fut(1).fut_day, 0);
}

// The deferred-fertilizer action's object number k names the k-th deferred record of the
// community, whatever that record's own name and number: object number 2 with second constant
// 135.6 sets the second record's day to int(135.6) = 135; an object number 0 names no record.
TEST(DtblCounters, DeferredFertilizerActionNamesTheKthRecord) {
  run_tables(1, {make_table("ff", {{"fert_future", "urea", 100.f, 135.6f, 0, 0, 2, "f1", "broadcast"},
                                   {"fert_future", "urea", 50.f, 0.f, 0, 0, 0, "f2", "broadcast"}})});
  const auto& pc = plant_module::pcom(1);
  ASSERT_EQ(pc.fert_fut_num, 2);
  day(1);
  EXPECT_EQ(pc.fert_fut(1).fut_day, 0);
  EXPECT_EQ(pc.fert_fut(2).fut_day, 135);
}

// The decision-table fertilizer action applies the fertilizer's nutrients only: a fertilizer that
// carries salt ions in a salt run leaves the soil's salt as it was (0 kg/ha in every layer).
TEST(ActionFertilize, AppliesNoSaltFertilizer) {
  run_tables(1, {make_table("f", {{"fertilize", "urea", 100.f, 1.f, 1, 1, 0, "f", "null"}})});
  constituent_mass_module::constituent_catalog.salt_list.num = salt_module::salt_ion_count;
  salt_module::salt_fert_on = 1;
  salt_module::salt_fert_db.allocate(1, 1);
  salt_module::salt_fert_db(1).frac[3] = 0.1f;
  auto& soil = hru_cs_module::hru_soil_cs;
  soil.allocate(1, 1);
  soil(1).allocate(1, 3);
  for (int ly = 1; ly <= 3; ++ly) soil(1)(ly).salt.allocate(1, salt_module::salt_ion_count, 0.f);
  const float n0 = profile_no3(1);
  day(1);
  EXPECT_NEAR(profile_no3(1) - n0, 0.46f * 0.8f * 100.f, 1e-3f);  // the nutrients do arrive
  for (int ly = 1; ly <= 3; ++ly) EXPECT_EQ(soil(1)(ly).salt(4), 0.f) << "layer " << ly;
  constituent_mass_module::constituent_catalog.salt_list.num = 0;
  salt_module::salt_fert_on = 0;
  salt_module::salt_fert_db = {};
  soil = {};
}

// A flow-control table's channel change acts on the channel of the call: that channel becomes the
// current one and takes the action's file pointer as its use label and the constant as its value.
TEST(ChannelChange, SetsTheUseLabelAndValueOfTheCallingChannel) {
  reset_all_modules();
  auto& ch = vk_channel_module::vk_ch;
  ch.allocate(0, 2);
  ch(1).hs_label = "natural";
  ch(2).hs_label = "natural";
  decision_table_module::flo_con_dtbls.allocate(0, 1);
  decision_table_module::flo_con_dtbls(1) = make_table("ch", {{"chan_change", "null", 3.5f, 0.f, 0, 0, 0, "c", "irrigation"}}, 1);
  int ob = 2, iob = 7, id = 1;
  dtbl_actions(decision_table_module::flo_con_dtbls(1), ob, iob, id);
  EXPECT_EQ(vk_channel_module::ich, 2);
  EXPECT_TRUE(ch(2).hs_label == "irrigation");
  EXPECT_FLOAT_EQ(ch(2).use_value, 3.5f);
  EXPECT_TRUE(ch(1).hs_label == "natural");
  EXPECT_FLOAT_EQ(ch(1).use_value, 0.f);
}

struct PracticeCase {
  const char* type;
  const char* file;
  float usle_p;
};

class Practice : public ::testing::TestWithParam<PracticeCase> {};

// Support-practice factors on a 5 percent slope, with their "lu_change_out.txt" lines.
TEST_P(Practice, FactorBySlope) {
  const auto c = GetParam();
  test_support::TestFolder dir({}, true);
  run_tables(1, {make_table("p", {{c.type, "null", 0.5f, 1.f, 0, 0, 0, "p", c.file}})});
  hru_module::hru(1).usle_p = 1.f;
  hru_module::hru(1).usle_ls = 1.f;
  plat::open_unit(plat::LU_CHANGE_OUT_UNIT, "lu_change_out.txt", plat::output_options());
  day(1);
  plat::close_unit(plat::LU_CHANGE_OUT_UNIT);
  EXPECT_NEAR(hru_module::hru(1).usle_p, c.usle_p, 1e-5f);
  const auto& sol = soil_module::soil(1);
  EXPECT_NEAR(hru_module::hru(1).usle_mult, std::exp(-0.053f * sol.phys(1).rock) * 11.8f * sol.ly(1).usle_k * c.usle_p,
              1e-5f);
  const auto lines = test_support::lines_of(test_support::read_file("lu_change_out.txt"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(" 1 2001 5 1", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("  null           null"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Slope5, Practice,
                         ::testing::Values(PracticeCase{"contour", "null", 0.395f},
                                           PracticeCase{"stripcrop", "pasture", 0.238f},
                                           PracticeCase{"stripcrop", "null", 0.476f},
                                           PracticeCase{"terrace", "sod_outlet", 0.40f},
                                           PracticeCase{"p_factor", "null", 0.5f}),
                         [](const auto& i) { return case_names::join(i.param.type, i.param.file); });

TEST(CropActions, HarvestKillOfAllPlantsBooksTheYieldAndKills) {
  run_tables(1, {make_table("hk", {{"harvest_kill", "all", 0.f, 1.f, 1, 0, 0, "h", "null"}})});
  const double m0 = mgt_test::total_mass(1);
  day(1);
  const auto& y = organic_mineral_mass_module::pl_mass(1).yield_tot(1);
  EXPECT_NEAR(y.mass, 0.5f * 0.8f * 2400.f, 0.01f);
  EXPECT_NEAR(mgt_test::total_mass(1) + y.mass, m0, 1e-4 * m0);
  EXPECT_TRUE(plant_module::pcom(1).status(1).gro == "n");
}

TEST(CropActions, RotationResetLeavesTheSharedTableAsItIs) {
  run_tables(1, {make_table("rr", {{"rot_reset", "", 0.f, 1.f, 0, 0, 0, "r", "null"}})});
  day(1);
  EXPECT_EQ(plant_module::pcom(1).rot_yr, 1);
  EXPECT_EQ(lum_dtbls(1).acts(1).const1, 0.f);
}

}  // namespace

namespace {

// The irrigation-demand table keeps its own counters whatever position its caller passes.
TEST(ActionCounters, IrrigationTableUsesItsOwnPositionWhateverTheCallerPasses) {
  run_tables(1, {make_table("sched_t", {{"till", "null", 0.f, 1.f, 1, 0, 0, "t", "null"}})});
  lum_dtbls.allocate(0, 2);
  lum_dtbls(1) = make_table("sched_t", {{"till", "null", 0.f, 1.f, 1, 0, 0, "t", "null"}});
  lum_dtbls(2) = make_table("irr_t", {{"irr_demand", "null", 25.f, 1.f, 0, 0, 0, "i", "null"}});
  hru_module::hru(1).irr_dtbl = 2;
  plant_module::pcom(1).auto_ops = {};
  sched_dtbl_link();
  hru_dtbl_alloc();
  ASSERT_EQ(mgt_module::irr_dtbl_pos(1), 2);
  int ob = 1, iob = 0, id = 7;  // a table number, not a position
  dtbl_actions(lum_dtbls(2), ob, iob, id);
  EXPECT_FLOAT_EQ(hru_module::irrig(1).demand, 25.f * 10.f * 10.f);
  EXPECT_EQ(plant_module::pcom(1).auto_ops(2).num_actions(1), 1);  // demand does not count
  EXPECT_EQ(plant_module::pcom(1).auto_ops(1).num_actions(1), 1);
}

}  // namespace

namespace {

struct DivertCase {
  const char* option;
  float constant;
  float outflow;
  float divert;
};

class Divert : public ::testing::TestWithParam<DivertCase> {};

// The day's diversion from the outflow of the object given as second argument.
TEST_P(Divert, VolumeByOption) {
  const auto c = GetParam();
  run_tables(1, {make_table("div", {{"divert", c.option, c.constant, 1.f, 0, 0, 0, "d", "null"}})});
  auto& o = objects_module::spatial_object(1);
  o.hd.allocate(1, 1);
  o.hd(1).flo = c.outflow;
  mgt_module::divert_vol = -1.f;
  int ob = 0, iob = 1, id = 1;
  dtbl_actions(lum_dtbls(1), ob, iob, id);
  EXPECT_NEAR(mgt_module::divert_vol, c.divert, 1e-2f) << c.option;
}

INSTANTIATE_TEST_SUITE_P(Options, Divert,
                         ::testing::Values(DivertCase{"min_cms", 2.f, 172800.f, 0.f},
                                           DivertCase{"min_cms", 2.f, 200000.f, 27200.f},
                                           DivertCase{"flo_cms", 1.5f, 0.f, 129600.f},
                                           DivertCase{"all_flo", 0.f, 5000.f, 5000.f},
                                           DivertCase{"min_frac", 0.25f, 8000.f, 2000.f},
                                           DivertCase{"other", 0.25f, 8000.f, -1.f}),
                         [](const auto& i) {
                           return case_names::join(i.param.option, i.param.constant, "out", i.param.outflow);
                         });


// Schedules are linked to their tables by name once at set-up, every schedule whether an HRU
// uses it yet or not; with duplicate names the last table wins, and a name that matches no
// table keeps its number.
TEST(DtblCounters, SchedulesAreLinkedToTheirTablesByNameOnce) {
  mgt_test::make_hrus(1);
  lum_dtbls.allocate(0, 3);
  lum_dtbls(1) = make_table("a", {});
  lum_dtbls(2) = make_table("b", {});
  lum_dtbls(3) = make_table("a", {});
  auto& sc = db_module::sched;
  sc.allocate(0, 2);
  for (int is = 1; is <= 2; ++is) {
    sc(is).auto_count = 2;
    sc(is).auto_names.allocate(1, 2);
    sc(is).auto_tables.allocate(1, 2, 0);
    sc(is).auto_names(1) = "a";
    sc(is).auto_names(2) = "b";
  }
  hru_module::hru(1).mgt_ops = 1;
  sched_dtbl_link();
  for (int is = 1; is <= 2; ++is) {
    EXPECT_EQ(sc(is).auto_tables(1), 3) << is;
    EXPECT_EQ(sc(is).auto_tables(2), 2) << is;
  }
  // A name that matches no table would leave the schedule's automatic operations undone: the
  // run stops naming the schedule's line and the table.
  sc(2).name = "rot";
  sc(2).auto_names(2) = "none";
  sc(2).auto_tables(2) = 0;
  sc(2).auto_lines.allocate(1, 2, 0);
  sc(2).auto_lines(2) = 7;
  testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([] { sched_dtbl_link(); }), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("management.sch line 7: schedule rot (its automatic tables) names decision table \"none\", but "
                     "the decision table database \"lum.dtl\" does not hold it"),
            std::string::npos)
      << out;
}

// A table's conditions read the HRU's counters at the table's position in the HRU's list, not
// at its number in "lum.dtl": table "b" (number 2) stands first in the schedule, and its
// "days_act" condition sees the 5 days (6 after today's step) of position 1.
TEST(DtblCounters, ConditionsReadTheCountersOfTheTablesPosition) {
  auto b = make_table("b", {{"divert", "flo_cms", 1.f, 1.f, 0, 0, 0, "go", "null"}});
  b.num_conds = 1;
  b.conds.allocate(1, 1);
  b.conds(1).var = "days_act";
  b.conds(1).limit_var = "go";
  b.conds(1).limit_const = 0.f;
  b.alt_entries.allocate(1, 1, 1, b.num_alts, plat::Chr<25>(">"));
  b.cond_action.allocate(1, 1, 1);
  dtbl_resolve(b, "test.dtl");
  run_tables(1, {make_table("a", {}), std::move(b)});
  auto& s = db_module::sched(1);
  s.auto_names(1) = "b";
  s.auto_names(2) = "a";
  s.auto_tables(1) = s.auto_tables(2) = 0;
  sched_dtbl_link();
  plant_module::pcom(1).auto_ops = {};
  hru_dtbl_alloc();
  ASSERT_EQ(s.auto_tables(1), 2);
  auto& ao = plant_module::pcom(1).auto_ops;
  ao(1).days_act(1) = 5;
  ao(2).days_act(1) = 0;
  mgt_module::divert_vol = -1.f;
  day(1);
  EXPECT_FLOAT_EQ(mgt_module::divert_vol, 86400.f);
  // With the count at position 1 too low, the condition fails.
  ao(1).days_act(1) = 1;
  mgt_module::divert_vol = -1.f;
  day(1);
  EXPECT_FLOAT_EQ(mgt_module::divert_vol, -1.f);
}

struct TileCase {
  float qtile;     // tile flow of HRU 1's latest day, mm
  float constant;  // the action's flow limit
  float link1, link2;
};

class TileControl : public ::testing::TestWithParam<TileCase> {};

// "tile_control" "min_flo" sends the share limit / tile flow of object 3's outflow down its
// first link and the rest down the second; the tile flow is HRU 1's, read from its daily
// water-balance record whichever HRU is being run.
TEST_P(TileControl, SplitsTheOutflowByTheHrusTileFlow) {
  const auto c = GetParam();
  run_tables(2, {make_table("tile", {{"tile_control", "min_flo", c.constant, 1.f, 0, 0, 1, "t", "null"}})});
  auto& out = landscape_output_module::hru_out;
  out.allocate(1, 2);
  out(1).d.wb.qtile = c.qtile;
  out(2).d.wb.qtile = 100.f;
  auto& so = objects_module::spatial_object;
  so.allocate(1, 5);
  auto& src = so(3);
  src.src_tot = 2;
  src.obj_out.allocate(1, 2);
  src.rcv_pos.allocate(1, 2);
  src.obj_out(1) = 4;
  src.obj_out(2) = 5;
  src.rcv_pos(1) = 1;
  src.rcv_pos(2) = 1;
  for (int r = 4; r <= 5; ++r) {
    so(r).in_tot = 1;
    so(r).frac_in.allocate(1, 1, -1.f);
  }
  int ob = 1, iob = 3, id = 1;
  dtbl_actions(lum_dtbls(1), ob, iob, id);
  EXPECT_FLOAT_EQ(so(4).frac_in(1), c.link1) << c.qtile << " " << c.constant;
  EXPECT_FLOAT_EQ(so(5).frac_in(1), c.link2) << c.qtile << " " << c.constant;
}

INSTANTIATE_TEST_SUITE_P(Flows, TileControl,
                         ::testing::Values(TileCase{4.f, 1.f, 0.25f, 0.75f}, TileCase{0.5f, 1.f, 1.f, 0.f},
                                           TileCase{1.f, 1.f, 1.f, 0.f}, TileCase{0.f, 0.f, 1.f, 0.f}),
                         [](const auto& i) {
                           return case_names::join("tile", i.param.qtile, "mm_limit", i.param.constant);
                         });

// "flow_control" "min_frac" 0.3 on link 1 of object 3: the first receiver takes 0.3 of the
// outflow, the second the rest; the daily pass sums the receivers' inflows through their packed
// links, so those carry the same fractions as the receivers' inflow lists.
TEST(FlowControl, SplitReachesThePackedInflowLinks) {
  run_tables(1, {make_table("split", {{"flow_control", "min_frac", 0.3f, 1.f, 0, 0, 1, "s", "null"}})});
  auto& so = objects_module::spatial_object;
  so.allocate(1, 5);
  auto& src = so(3);
  src.src_tot = 2;
  src.obj_out.allocate(1, 2);
  src.rcv_pos.allocate(1, 2);
  src.frac_out.allocate(1, 2, 1.f);
  for (int k = 1; k <= 2; ++k) {
    src.obj_out(k) = 3 + k;
    src.rcv_pos(k) = 1;
    auto& r = so(3 + k);
    r.in_tot = 1;
    r.frac_in.allocate(1, 1, 1.f);
    r.in_link.allocate(1, 1);
    r.in_link(1).frac = 1.f;
  }
  int ob = 1, iob = 3, id = 1;
  dtbl_actions(lum_dtbls(1), ob, iob, id);
  EXPECT_FLOAT_EQ(so(4).frac_in(1), 0.3f);
  EXPECT_FLOAT_EQ(so(4).in_link(1).frac, 0.3f);
  EXPECT_FLOAT_EQ(so(5).frac_in(1), 0.7f);
  EXPECT_FLOAT_EQ(so(5).in_link(1).frac, 0.7f);
  // The source's outflow lines report the split it sends.
  EXPECT_FLOAT_EQ(so(3).frac_out(1), 0.3f);
  EXPECT_FLOAT_EQ(so(3).frac_out(2), 0.7f);
}

struct AquiferIrrigationCase {
  float stor;      // aquifer storage, mm over its 100 ha
  bool served;     // whether the 25 mm asked for over the 10-ha HRU (2,500 m3) are taken
  float stor_end;  // storage afterwards, mm
};

class AquiferIrrigation : public ::testing::TestWithParam<AquiferIrrigationCase> {};

// "irrigate" from an aquifer serves the HRU only when the aquifer's storage holds the whole
// demand; an aquifer holding less (here 1,000 m3 of the 2,500 m3) leaves the day without
// irrigation, so the field never gets water the aquifer did not give.
TEST_P(AquiferIrrigation, ServesOnlyWhatTheStorageHolds) {
  const auto c = GetParam();
  run_tables(1, {make_table("irr", {{"irrigate", "sprinkler", 25.f, 5.f, 1, 0, 1, "i", "null"}})});
  lum_dtbls(1).acts(1).ob_type = "aqu";
  auto& ops = db_module::irrop_db;
  ops.allocate(0, 1);
  ops(1).irr_eff = 0.8f;
  ops(1).runoff_frac = 0.1f;
  hru_module::hru(1).area_ha = 10.f;
  aquifer_module::aqu_d.allocate(1, 1);
  aquifer_module::aqu_fct.allocate(1, 1);
  aquifer_module::aqu_fct(1).area_ha = 100.f;
  aquifer_module::aqu_d(1).stor = c.stor;
  aquifer_module::aqu_d(1).no3_st = 2.f * c.stor;
  day(1);
  const auto& irr = hru_module::irrig(1);
  EXPECT_NEAR(aquifer_module::aqu_d(1).stor, c.stor_end, 1.0e-5f) << c.stor;
  EXPECT_NEAR(aquifer_module::aqu_d(1).no3_st, 2.f * c.stor_end, 1.0e-5f) << c.stor;
  if (c.served) {
    EXPECT_FLOAT_EQ(irr.water.flo, 2500.f) << c.stor;
    EXPECT_FLOAT_EQ(irr.applied, 0.8f * 25.f * 0.9f) << c.stor;
    EXPECT_FLOAT_EQ(irr.runoff, 0.1f * 25.f) << c.stor;
  } else {
    EXPECT_EQ(irr.demand, 0.f) << c.stor;
    EXPECT_EQ(irr.applied, 0.f) << c.stor;
    EXPECT_EQ(irr.runoff, 0.f) << c.stor;
  }
}

INSTANTIATE_TEST_SUITE_P(Storages, AquiferIrrigation,
                         ::testing::Values(AquiferIrrigationCase{10.f, true, 7.5f},
                                           AquiferIrrigationCase{2.5f, true, 0.f},
                                           AquiferIrrigationCase{1.f, false, 1.f},
                                           AquiferIrrigationCase{0.f, false, 0.f}),
                         [](const auto& i) { return case_names::join("store", i.param.stor, "mm"); });

// The request posted by "manure_demand" carries the application record resolved from the
// action's option (held with the database index), never the second index.
TEST(ManureDemand, RequestCarriesTheApplicationRecordOfTheOption) {
  run_tables(1, {make_table("man", {{"manure_demand", "broadcast", 40.f, 1.f, 2, 5, 3, "m", "null"}})});
  namespace ma = manure_allocation_module;
  ma::manure_allo_count = 1;
  ma::manure_allocation.allocate(0, 1);
  ma::manure_allocation(1).dmd.allocate(1, 1);
  int ob = 1, iob = 1, id = 1;
  dtbl_actions(lum_dtbls(1), ob, iob, id);
  const auto& q = ma::manure_allocation(1).dmd(1);
  EXPECT_EQ(q.rq_flag, 1);
  EXPECT_EQ(q.rq_src, 3);
  EXPECT_FLOAT_EQ(q.rq_amt, 40.f);
  EXPECT_EQ(q.rq_op, 2);
}

// A demand table run for the second manure-allocation object posts its request to that
// object's demand; the first object's demand of the same number is left alone.
TEST(ManureDemand, RequestGoesToTheObjectBeingRun) {
  run_tables(1, {make_table("man", {{"manure_demand", "broadcast", 25.f, 1.f, 2, 5, 1, "m", "null"}})});
  namespace ma = manure_allocation_module;
  ma::manure_allo_count = 2;
  ma::manure_allocation.allocate(0, 2);
  for (int i = 1; i <= 2; ++i) ma::manure_allocation(i).dmd.allocate(1, 1);
  ma::imallo_cur = 2;
  int ob = 1, iob = 1, id = 1;
  dtbl_actions(lum_dtbls(1), ob, iob, id);
  EXPECT_FLOAT_EQ(ma::manure_allocation(2).dmd(1).rq_amt, 25.f);
  EXPECT_EQ(ma::manure_allocation(2).dmd(1).rq_flag, 1);
  EXPECT_EQ(ma::manure_allocation(1).dmd(1).rq_flag, 0);
  EXPECT_FLOAT_EQ(ma::manure_allocation(1).dmd(1).rq_amt, 0.f);
}

// "impound_off" lets the pond go without losing it: the 2,000 m3 over the 10-ha HRU run off as
// 20 mm of the day's surface runoff, and the pond's 9 kg of nitrogen (3 nitrate, 1 ammonium,
// 5 organic) and 1.5 kg of phosphorus (0.5 soluble, 1 sediment-bound) stay on the field, in
// the surface layer: the HRU's nitrogen grows by 0.9 kg/ha and its phosphorus by 0.15 kg/ha.
TEST(ImpoundOff, ThePondRunsOffAndItsNutrientsStayOnTheField) {
  run_tables(1, {make_table("drain", {{"impound_off", "null", 0.f, 0.f, 0, 0, 0, "pond", "null"}}, 1)});
  auto& h = hru_module::hru(1);
  h.db.surf_stor = 1;
  auto& pond = hru_module::hru_wet_stor(1);
  pond.flo = 2000.f;
  pond.sed = 4.f;
  pond.no3 = 3.f;
  pond.nh3 = 1.f;
  pond.orgn = 5.f;
  pond.solp = 0.5f;
  pond.sedp = 1.f;
  const double n0 = mgt_test::total_n(1), p0 = mgt_test::total_p(1);
  const float no3_0 = organic_mineral_mass_module::soil1(1).mn(1).no3;
  hru_module::irrig(1).runoff = 1.f;  // irrigation water already running off today
  day(1);
  EXPECT_EQ(h.db.surf_stor, 0);
  EXPECT_EQ(hru_module::hru_wet_stor(1).flo, 0.f);
  EXPECT_FLOAT_EQ(hru_module::irrig(1).runoff, 21.f);
  EXPECT_NEAR(mgt_test::total_n(1) - n0, 0.9, 1e-4);
  EXPECT_NEAR(mgt_test::total_p(1) - p0, 0.15, 1e-4);
  EXPECT_FLOAT_EQ(organic_mineral_mass_module::soil1(1).mn(1).no3 - no3_0, 0.3f);
}

struct IrrigationSourceCase {
  const char* type;
  double source_n;  // nitrogen the source holds, kg
  double source_p;  // phosphorus it holds, kg
};

class IrrigationNutrients : public ::testing::TestWithParam<IrrigationSourceCase> {};

// What "irrigate" takes from its source reaches the field: the nitrogen and phosphorus that leave
// the aquifer, channel or reservoir with the 2,500 m3 (25 mm over the 10-ha HRU) are found in the
// HRU's soil, and the irrigation record keeps no load that could be applied a second time.
TEST_P(IrrigationNutrients, WhatLeavesTheSourceReachesTheField) {
  const auto c = GetParam();
  run_tables(1, {make_table("irr", {{"irrigate", "sprinkler", 25.f, 5.f, 1, 0, 1, "i", "null"}})});
  lum_dtbls(1).acts(1).ob_type = c.type;
  auto& ops = db_module::irrop_db;
  ops.allocate(0, 1);
  ops(1).irr_eff = 0.8f;
  ops(1).runoff_frac = 0.1f;
  hru_module::hru(1).area_ha = 10.f;
  // Each source holds 10,000 m3: a quarter of it is taken.
  aquifer_module::aqu_d.allocate(1, 1);
  aquifer_module::aqu_fct.allocate(1, 1);
  aquifer_module::aqu_fct(1).area_ha = 100.f;
  aquifer_module::aqu_d(1).stor = 10.f;      // mm over 100 ha
  aquifer_module::aqu_d(1).no3_st = 0.4f;    // kg/ha: 40 kg
  aquifer_module::aqu_d(1).minp = 0.02f;     // kg/ha: 2 kg
  hydrograph_module::HYDROGRAPH w{};
  w.flo = 10000.f;
  w.no3 = 12.f;
  w.no2 = 1.f;
  w.nh3 = 2.f;
  w.orgn = 25.f;  // 40 kg of nitrogen
  w.solp = 1.5f;
  w.sedp = 0.5f;  // 2 kg of phosphorus
  vk_channel_module::ch_stor.allocate(0, 1);
  vk_channel_module::ch_stor(1) = w;
  reservoir_module::res_stor.allocate(0, 1);
  reservoir_module::res_stor(1) = w;
  auto source_n = [&] {
    const std::string t = c.type;
    if (t == "aqu") return 100.0 * aquifer_module::aqu_d(1).no3_st;
    const auto& h = t == "cha" ? vk_channel_module::ch_stor(1) : reservoir_module::res_stor(1);
    return double(h.no3) + h.no2 + h.nh3 + h.orgn;
  };
  auto source_p = [&] {
    const std::string t = c.type;
    if (t == "aqu") return 100.0 * aquifer_module::aqu_d(1).minp;
    const auto& h = t == "cha" ? vk_channel_module::ch_stor(1) : reservoir_module::res_stor(1);
    return double(h.solp) + h.sedp;
  };
  ASSERT_NEAR(source_n(), c.source_n, 1e-4);
  ASSERT_NEAR(source_p(), c.source_p, 1e-5);
  const double n0 = 10.0 * mgt_test::total_n(1), p0 = 10.0 * mgt_test::total_p(1);
  day(1);
  EXPECT_FLOAT_EQ(hru_module::irrig(1).water.flo, 2500.f) << c.type;
  EXPECT_NEAR(source_n(), 0.75 * c.source_n, 1e-4) << c.type;
  EXPECT_NEAR(source_p(), 0.75 * c.source_p, 1e-5) << c.type;
  EXPECT_NEAR(10.0 * mgt_test::total_n(1) - n0, 0.25 * c.source_n, 1e-3) << c.type;
  EXPECT_NEAR(10.0 * mgt_test::total_p(1) - p0, 0.25 * c.source_p, 1e-3) << c.type;
  const auto& iw = hru_module::irrig(1).water;
  EXPECT_EQ(iw.no3 + iw.nh3 + iw.orgn + iw.solp + iw.sedp, 0.f) << c.type;
}

INSTANTIATE_TEST_SUITE_P(Sources, IrrigationNutrients,
                         ::testing::Values(IrrigationSourceCase{"aqu", 40.0, 2.0},
                                           IrrigationSourceCase{"cha", 40.0, 2.0},
                                           IrrigationSourceCase{"res", 40.0, 2.0}),
                         [](const auto& i) { return case_names::join(i.param.type); });

// The constituents stored with a source's water: two salt ions (100 and 40 kg), one other
// constituent (20 kg) and one pesticide (8 kg), and the HRU records that receive them.
void irrigation_constituent_set_up(const std::string& type) {
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.salt_list.num = 2;
  cat.cs_list.num = 1;
  cat.pest_list.num = 1;
  constituent_mass_module::CONSTITUENT_MASS m;
  m.salt.allocate(1, 2);
  m.salt(1) = 100.f;
  m.salt(2) = 40.f;
  m.cs.allocate(1, 1, 20.f);
  m.pest.allocate(1, 1, 8.f);
  if (type == "aqu") {
    aquifer_module::cs_aqu.allocate(1, 1);
    aquifer_module::cs_aqu(1) = m;
  } else if (type == "cha") {
    vk_channel_module::ch_water.allocate(0, 1);
    vk_channel_module::ch_water(1) = m;
  } else {
    reservoir_module::res_water_cs.allocate(1, 1);
    reservoir_module::res_water_cs(1) = m;
  }
  namespace hc = hru_cs_module;
  hc::hru_soil_cs.allocate(1, 1);
  hc::hru_soil_cs(1).allocate(1, 2);
  for (int ly = 1; ly <= 2; ++ly) {
    hc::hru_soil_cs(1)(ly).salt.allocate(1, 2, 0.f);
    hc::hru_soil_cs(1)(ly).cs.allocate(1, 1, 0.f);
  }
  hc::hru_salt_bal.allocate(1, 1);
  hc::hru_salt_bal(1).allocate(1, 2);
  hc::hru_cs_bal.allocate(1, 1);
  hc::hru_cs_bal(1).allocate(1, 1);
  hc::hru_irr_cs.allocate(1, 1);
  mgt_module::hru_pest.allocate(1, 1);
  mgt_module::hru_pest(1).soil.allocate(1, 2, 1, 1, 0.f);
}

const constituent_mass_module::CONSTITUENT_MASS& irrigation_source_mass(const std::string& type) {
  if (type == "aqu") return aquifer_module::cs_aqu(1);
  if (type == "cha") return vk_channel_module::ch_water(1);
  return reservoir_module::res_water_cs(1);
}

class IrrigationConstituents : public ::testing::TestWithParam<IrrigationSourceCase> {};

// "irrigate" asks 25 mm of a 10-ha HRU, 2,500 m3, of a source of 10,000 m3: a quarter of the
// water and a quarter of every constituent stored with it leave the source. The 25 and 10 kg of
// the salt ions, 5 kg of the other constituent and 2 kg of the pesticide reach the HRU's top
// layer as 2.5, 1.0, 0.5 and 0.2 kg/ha; source plus HRU hold what the source held; the balance
// books them as irrigation from surface water (a channel or reservoir) or groundwater (an aquifer).
TEST_P(IrrigationConstituents, WhatLeavesTheSourceReachesTheHru) {
  const IrrigationSourceCase c = GetParam();
  const std::string t = c.type;
  run_tables(1, {make_table("irr", {{"irrigate", "sprinkler", 25.f, 5.f, 1, 0, 1, "i", "null"}})});
  lum_dtbls(1).acts(1).ob_type = c.type;
  auto& ops = db_module::irrop_db;
  ops.allocate(0, 1);
  ops(1).irr_eff = 0.8f;
  hru_module::hru(1).area_ha = 10.f;
  aquifer_module::aqu_d.allocate(1, 1);
  aquifer_module::aqu_fct.allocate(1, 1);
  aquifer_module::aqu_fct(1).area_ha = 100.f;
  aquifer_module::aqu_d(1).stor = 10.f;  // mm over 100 ha: 10,000 m3
  vk_channel_module::ch_stor.allocate(0, 1);
  vk_channel_module::ch_stor(1).flo = 10000.f;
  reservoir_module::res_stor.allocate(0, 1);
  reservoir_module::res_stor(1).flo = 10000.f;
  irrigation_constituent_set_up(t);
  day(1);
  ASSERT_FLOAT_EQ(hru_module::irrig(1).water.flo, 2500.f) << t;
  const auto& src = irrigation_source_mass(t);
  const auto& top = hru_cs_module::hru_soil_cs(1)(1);
  const float area = 10.f;
  const float held[] = {100.f, 40.f};
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NEAR(src.salt(i), 0.75f * held[i - 1], 1e-4f) << t << " ion " << i;
    EXPECT_NEAR(top.salt(i), 0.025f * held[i - 1], 1e-5f) << t << " ion " << i;
    EXPECT_NEAR(src.salt(i) + area * top.salt(i), held[i - 1], 1e-4f) << t;  // the balance closes
    const auto& b = hru_cs_module::hru_salt_bal(1)(i);
    EXPECT_NEAR(t == "aqu" ? b.irgw : b.irsw, 0.025f * held[i - 1], 1e-5f) << t;
    EXPECT_NEAR(hru_cs_module::hru_irr_cs(1).salt(i), 0.25f * held[i - 1], 1e-4f) << t;
  }
  EXPECT_NEAR(src.cs(1), 15.f, 1e-4f) << t;
  EXPECT_NEAR(top.cs(1), 0.5f, 1e-5f) << t;
  EXPECT_NEAR(src.pest(1), 6.f, 1e-5f) << t;
  EXPECT_NEAR(mgt_module::hru_pest(1).soil(1, 1), 0.2f, 1e-6f) << t;
  EXPECT_EQ(hru_cs_module::hru_soil_cs(1)(2).salt(1), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Sources, IrrigationConstituents,
                         ::testing::Values(IrrigationSourceCase{"aqu", 0.0, 0.0}, IrrigationSourceCase{"cha", 0.0, 0.0},
                                           IrrigationSourceCase{"res", 0.0, 0.0}),
                         [](const auto& i) { return case_names::join(i.param.type); });

// A channel holding less than the demand cancels the day's irrigation: nothing leaves it, and
// the soil gets nothing, whatever the irrigation record still holds from an earlier supply.
TEST(IrrigationNutrientsCancelled, ACancelledIrrigationBringsNothing) {
  run_tables(1, {make_table("irr", {{"irrigate", "sprinkler", 25.f, 5.f, 1, 0, 1, "i", "null"}})});
  lum_dtbls(1).acts(1).ob_type = "cha";
  auto& ops = db_module::irrop_db;
  ops.allocate(0, 1);
  ops(1).irr_eff = 0.8f;
  hru_module::hru(1).area_ha = 10.f;
  vk_channel_module::ch_stor.allocate(0, 1);
  vk_channel_module::ch_stor(1).flo = 2000.f;  // 2,500 m3 asked
  vk_channel_module::ch_stor(1).no3 = 8.f;
  hru_module::irrig(1).water.flo = 300.f;
  hru_module::irrig(1).water.no3 = 5.f;
  const double n0 = mgt_test::total_n(1);
  day(1);
  EXPECT_EQ(hru_module::irrig(1).demand, 0.f);
  EXPECT_EQ(vk_channel_module::ch_stor(1).no3, 8.f);
  EXPECT_NEAR(mgt_test::total_n(1), n0, 1e-6);
}

}  // namespace
