// Release of a standing water body by the actions of its release decision table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/module_reset.h"
#include "control/time_module.h"
#include "input/recall_module.h"
#include "hru/hru_module.h"
#include "input/reservoir_db.h"
#include "management/water_allocation_module.h"
#include "management/decision_table_module.h"
#include "objects/hydrograph.h"
#include "water_bodies/res_release.h"
#include "water_bodies/reservoir_module.h"

namespace {

namespace rm = reservoir_module;
namespace dt = decision_table_module;

struct Act {
  const char* option;
  float c1 = 0.f;
  float c2 = 1.f;
  const char* target = "null";
  int index = 0;
};

// A table of the given actions; with `alts` alternatives each action is carried out ("y") only
// for the alternatives listed in `yes`, and `hit` says which alternatives hold.
dt::DECISION_TABLE table(const std::vector<Act>& acts, int alts = 0, const std::vector<int>& hit = {},
                         const std::vector<std::vector<int>>& yes = {}) {
  dt::DECISION_TABLE t;
  t.num_acts = static_cast<int>(acts.size());
  t.num_alts = alts;
  t.acts.allocate(1, t.num_acts);
  t.act_index.allocate(1, t.num_acts, 0);
  t.act_outcomes.allocate(1, t.num_acts, 1, std::max(alts, 1), plat::Chr<1>("n"));
  t.alt_hit.allocate(1, std::max(alts, 1), plat::Chr<1>("n"));
  for (int a = 1; a <= t.num_acts; ++a) {
    const Act& x = acts[a - 1];
    t.acts(a).option = x.option;
    t.acts(a).const1 = x.c1;
    t.acts(a).const2 = x.c2;
    t.acts(a).target_name = x.target;
    t.act_index(a) = x.index;
    if (a - 1 < static_cast<int>(yes.size()))
      for (int k : yes[a - 1]) t.act_outcomes(a, k) = "y";
  }
  for (int k : hit) t.alt_hit(k) = "y";
  return t;
}

class WaterBodyRelease : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_modules();
    day_.wbody = &stor_;
    day_.wbody_wb = &wb_;
    day_.wbody_rel = &state_;
    db_module::res_weir.allocate(0, 1);
    db_module::res_weir(1) = {"w1", 1.84f, 2.6f, 2.5f, 0.5f};
  }
  void TearDown() override { reset_all_modules(); }

  // The release (m^3) of table t for storage s (m^3), area (ha) and inflow (m^3).
  float release(dt::DECISION_TABLE& t, float s, float area = 1.f, float inflow = 0.f) {
    stor_ = {};
    stor_.flo = s;
    wb_.area = area;
    day_.res_inflow = {};
    day_.res_inflow.flo = inflow;
    day_.res_outflow = {};
    res_release_dtbl(day_, t, pvol_, evol_);
    return day_.res_outflow.flo;
  }

  hydrograph_module::HYDROGRAPH stor_;
  rm::WATER_BODY_BALANCE wb_;
  rm::RELEASE_STATE state_;
  rm::WATER_BODY_DAY day_;
  float pvol_ = 1.0e5f;
  float evol_ = 2.0e5f;
};

TEST_F(WaterBodyRelease, ReleaseOfEachRule) {
  struct Case {
    const char* what;
    std::vector<Act> acts;
    float s, area, inflow, weir_hgt;
    float want;
  };
  const Case cases[] = {
      {"rate 1 m3/s", {{"rate", 1.f}}, 5.0e4f, 1.f, 0.f, 0.f, 86400.f},
      {"two rates add up", {{"rate", 1.f}, {"rate", 0.5f}}, 5.0e4f, 1.f, 0.f, 0.f, 129600.f},
      {"percent of the principal volume", {{"rate_pct", 10.f}}, 5.0e4f, 1.f, 0.f, 0.f, 1.0e4f},
      {"inflow or a floor", {{"inflo_rate", 0.1f, 0.f}}, 5.0e4f, 1.f, 2000.f, 0.f, 8640.f},
      {"share of the inflow", {{"inflo_frac", 0.5f}}, 5.0e4f, 1.f, 2000.f, 0.f, 1000.f},
      {"above the emergency volume", {{"ab_emer"}}, 2.005e5f, 1.f, 0.f, 0.f, 500.f},
      {"below the emergency volume", {{"ab_emer"}}, 1.5e5f, 1.f, 0.f, 0.f, 0.f},
      // 1000 m^3 above the principal volume drawn down over 10 days.
      {"days to the principal volume", {{"days", 10.f, 1.f, "pvol"}}, 1.01e5f, 1.f, 0.f, 0.f, 100.f},
      {"days with no day count", {{"days", 0.f, 1.f, "pvol"}}, 1.01e5f, 1.f, 0.f, 0.f, 0.f},
      {"below the target releases nothing", {{"dyrt", 10.f, 0.f, "pvol"}}, 9.0e4f, 1.f, 0.f, 0.f, 0.f},
      {"below the target, percentage makes up", {{"dyrt", 10.f, 2.f, "pvol"}}, 9.9e4f, 1.f, 0.f, 0.f, 1900.f},
      // 1.5 m of water over a 0.5 m crest: 1.84 x 2.5 x 1^2.6 m^3/s for a day.
      {"weir", {{"weir", 0.f, 1.f, "w1", 1}}, 1.5e4f, 1.f, 0.f, 0.5f, 397440.f},
      {"weir below its crest", {{"weir", 0.f, 1.f, "w1", 1}}, 4.0e3f, 1.f, 0.f, 0.5f, 0.f},
      {"weir without surface", {{"weir", 0.f, 1.f, "w1", 1}}, 1.5e4f, 0.f, 0.f, 0.5f, 0.f},
      {"weir record missing", {{"weir", 0.f, 1.f, "w9", 9}}, 1.5e4f, 1.f, 0.f, 0.5f, 0.f},
      {"unknown option", {{"spill"}}, 1.5e4f, 1.f, 0.f, 0.f, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state_ = {};
    day_.wbody_weir_hgt = c.weir_hgt;
    auto t = table(c.acts);
    EXPECT_NEAR(release(t, c.s, c.area, c.inflow), c.want, 1e-3f * std::max(1.f, c.want));
  }
}

// The release follows the table the water body's day hands over, whichever table released
// before: 1 m3/s for a day, 86 400 m3, not the other table's 2 m3/s.
TEST_F(WaterBodyRelease, TheTableHandedOverReleases) {
  auto own = table({{"rate", 1.f}});
  auto other = table({{"rate", 2.f}});
  EXPECT_NEAR(release(other, 5.0e4f), 2.f * 86400.f, 1e-2f);
  EXPECT_NEAR(release(own, 5.0e4f), 86400.f, 1e-2f);
}

// Only actions carried out for an alternative that holds release anything.
TEST_F(WaterBodyRelease, AlternativesChooseTheActions) {
  auto none_hit = table({{"rate", 1.f}}, 2, {}, {{1, 2}});
  EXPECT_EQ(release(none_hit, 5.0e4f), 0.f);
  auto second = table({{"rate", 1.f}, {"rate", 2.f}}, 2, {2}, {{1}, {2}});
  EXPECT_FLOAT_EQ(release(second, 5.0e4f), 172800.f);
}

// "dyrt1" takes its target from the condition its keyword names ("con1" the fifth); a condition
// number the table lacks, as for "inflo_targ", releases nothing.
TEST_F(WaterBodyRelease, TargetsFromTheTableConditions) {
  auto t = table({{"dyrt1", 10.f, 0.f, "con1"}});
  t.num_conds = 5;
  t.conds.allocate(1, 5);
  t.conds(5).limit_op = "=";
  t.conds(5).limit_const = 0.5f;  // halfway between the spillways: 1.5e5 m^3
  EXPECT_FLOAT_EQ(release(t, 1.6e5f), 1000.f);
  EXPECT_FLOAT_EQ(state_.rel_targ_vol, 1.5e5f);
  EXPECT_EQ(state_.rel_cond_num, 5);

  auto targ = table({{"inflo_targ", 2.f}});
  targ.num_conds = 2;
  targ.conds.allocate(1, 2);
  targ.conds(2).limit_const = 1.2f;  // 1.2 x pvol
  // The storage of 1.3e5 m^3 holds the day's 500 m^3 of inflow: all above 1.2e5 m^3 leaves.
  EXPECT_NEAR(release(targ, 1.3e5f, 1.f, 500.f), 1.3e5f - 1.2e5f, 0.05f);
  EXPECT_EQ(release(targ, 1.1e5f, 1.f, 500.f), 0.f);  // below the target nothing

  state_ = {};
  auto missing = table({{"inflo_targ", 9.f}, {"dyrt1", 10.f, 0.f, "keep"}});
  missing.num_conds = 2;
  missing.conds.allocate(1, 2);
  EXPECT_EQ(release(missing, 1.6e5f), 0.f);
}

// Each water body keeps its own target: one body's choice is not another's default.
TEST_F(WaterBodyRelease, TargetsAreKeptPerWaterBody) {
  rm::RELEASE_STATE a, b;
  auto set = table({{"days", 10.f, 1.f, "pvol"}});
  auto keep = table({{"days", 10.f, 1.f, "last"}});
  day_.wbody_rel = &a;
  release(set, 1.1e5f);
  EXPECT_FLOAT_EQ(a.rel_targ_vol, 1.0e5f);
  day_.wbody_rel = &b;
  EXPECT_FLOAT_EQ(release(keep, 1.1e5f), 1.1e4f);  // its own target is still 0
  day_.wbody_rel = &a;
  EXPECT_FLOAT_EQ(release(keep, 1.1e5f), 1000.f);
}

// "irrig_dmd" releases c times a demand: the day's total of the allocation object ("wro") or
// the irrigation demand of the HRU ("hru") that const2 numbers; any other word repeats the
// demand this water body read last, and a number naming nothing asks for nothing.
TEST_F(WaterBodyRelease, IrrigationDemandOfAnAllocationObjectOrAnHru) {
  namespace wa = water_allocation_module;
  wa::wallo_count = 2;
  wa::wallo.allocate(0, 2);
  wa::wallo(1).tot_demand = 3000.f;
  wa::wallo(2).tot_demand = 800.f;
  hru_module::irrig.allocate(1, 1);
  hru_module::irrig(1).demand = 450.f;
  struct Case {
    Act act;
    float want;
  } cases[] = {
      {{"irrig_dmd", 1.f, 1.f, "wro"}, 3000.f},
      {{"irrig_dmd", 1.1f, 2.f, "wro"}, 880.f},
      {{"irrig_dmd", 2.f, 1.f, "hru"}, 900.f},
      {{"irrig_dmd", 1.f, 3.f, "wro"}, 0.f},
      {{"irrig_dmd", 1.f, 0.f, "wro"}, 0.f},
      {{"irrig_dmd", 1.f, 2.f, "hru"}, 0.f},
  };
  for (const auto& c : cases) {
    state_ = {};
    auto t = table({c.act});
    EXPECT_NEAR(release(t, 5.0e4f), c.want, 1e-2f) << c.act.target << " " << c.act.c2;
  }
  // The last demand read is the water body's own.
  rm::RELEASE_STATE a, b;
  auto wro = table({{"irrig_dmd", 1.f, 1.f, "wro"}});
  auto last = table({{"irrig_dmd", 0.5f, 1.f, "last"}});
  day_.wbody_rel = &a;
  release(wro, 5.0e4f);
  EXPECT_FLOAT_EQ(a.rel_irr_dmd, 3000.f);
  day_.wbody_rel = &b;
  EXPECT_EQ(release(last, 5.0e4f), 0.f);
  day_.wbody_rel = &a;
  EXPECT_FLOAT_EQ(release(last, 5.0e4f), 1500.f);
}

// "meas" releases the recorded volume of the day's period: a monthly series gives every day of
// the month the month's value.
TEST_F(WaterBodyRelease, MeasuredReleaseFromARecallSeries) {
  auto& r = recall_module::recall;
  r.allocate(0, 1);
  r(1).time_code = 2;
  r(1).series.allocate(1, 12, 1, 2);
  r(1).series(7, 2).flo = 640.f;
  auto& t = time_module::sim_time;
  t.mon = 7;
  t.yr_count = 2;
  auto tb = table({{"meas", 0.f, 1.f, "gauge", 1}});
  for (int day : {1, 15, 31}) {
    t.day = day;
    EXPECT_FLOAT_EQ(release(tb, 5.0e4f), 640.f);
  }
  t.yr_count = 3;  // past the series
  EXPECT_EQ(release(tb, 5.0e4f), 0.f);
}

}  // namespace
