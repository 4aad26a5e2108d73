// Manure allocation: monthly production into every source's stock, requests served from the
// stock that holds them, and the MANU lines of "mgt_out.txt".
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/basin_module.h"
#include "control/time_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/manure_allocation_module.h"
#include "management/manure_allocation.h"
#include "management/wallo_support.h"
#include "plant/nutrient_day_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace ma = manure_allocation_module;

namespace {

class Manure : public wallo_test::WalloProject {
 protected:
  // One object of two sources (monthly production 100 and 40) and two HRU demands.
  void SetUp() override {
    WalloProject::SetUp();
    hrus(2, 5.f);
    db_module::fertdb.allocate(0, 1);
    auto& f = db_module::fertdb(1);
    f.name = "dairy_manure";
    f.fminn = 0.02f;
    f.fnh3n = 0.5f;
    f.forgn = 0.03f;
    f.fminp = 0.01f;
    f.forgp = 0.005f;
    database_counts_module::database_counts.fertilizer_count = 1;
    ma::manure_allo_count = 1;
    ma::manure_allocation.allocate(0, 1);
    auto& m = ma::manure_allocation(1);
    m.name = "dairy";
    m.src_count = 2;
    m.dmd_count = 2;
    m.src.allocate(1, 2);
    m.dmd.allocate(1, 2);
    for (int s = 1; s <= 2; ++s) {
      m.src(s).manure_pos = 1;
      for (float& p : m.src(s).prod_mon) p = s == 1 ? 100.f : 40.f;
    }
    for (int d = 1; d <= 2; ++d) {
      m.dmd(d).ob_num = d;
      m.dmd(d).dtbl_name = "null";
      m.dmd(d).withdr_d.allocate(1, 2, 0.f);
    }
    auto& t = time_module::sim_time;
    t.mon = 5;
    t.day = 1;
  }
  ma::MANURE_ALLOCATION& obj() { return ma::manure_allocation(1); }
  // The request the "manure_demand" action leaves.
  void request(int d, int src, float amount) {
    auto& q = obj().dmd(d);
    q.rq_flag = 1;
    q.rq_src = src;
    q.rq_amt = amount;
    q.rq_op = 1;
  }
  void day() {
    int i = 1;
    manure_allo_daily(i);
    time_module::sim_time.day += 1;
  }
};

TEST_F(Manure, StockPlusProductionLessAppliedIsTheNewStock) {
  obj().src(1).stock = 10.f;
  request(1, 1, 30.f);
  request(2, 1, 50.f);
  day();  // first of the month: 100 produced, 80 applied
  EXPECT_FLOAT_EQ(obj().src(1).prod, 100.f);
  EXPECT_FLOAT_EQ(obj().src(1).stock, 10.f + 100.f - 30.f - 50.f);
  EXPECT_FLOAT_EQ(obj().src(1).withdr, 80.f);  // both applications of the day
  EXPECT_FLOAT_EQ(obj().src(2).stock, 40.f);   // every source gets its production
  EXPECT_FLOAT_EQ(obj().dmd(1).withdr_d(1), 30.f);
  // Served requests are cleared: nothing is applied twice.
  for (int d = 1; d <= 2; ++d) {
    EXPECT_EQ(obj().dmd(d).rq_flag, 0);
    EXPECT_FLOAT_EQ(obj().dmd(d).rq_amt, 0.f);
  }
  day();  // not the first of the month: no production, no request
  EXPECT_FLOAT_EQ(obj().src(1).stock, 30.f);
}

// The source's day record (stock, added, applied) closes every day: yesterday's stock + added -
// applied = today's stock, however many demands draw on the source that day.
TEST_F(Manure, SourceDayRecordClosesWithSeveralApplications) {
  struct DayCase {
    float ask1, ask2;  // requests of demands 1 and 2 on source 1
    float applied;     // the source's applied amount of the day
  };
  const DayCase days[] = {{30.f, 50.f, 80.f}, {0.f, 0.f, 0.f}, {5.f, 0.f, 5.f}, {7.f, 8.f, 15.f}};
  obj().src(1).stock = 10.f;
  for (const auto& c : days) {
    const float before = obj().src(1).stock;
    if (c.ask1 > 0.f) request(1, 1, c.ask1);
    if (c.ask2 > 0.f) request(2, 1, c.ask2);
    day();
    const auto& s = obj().src(1);
    EXPECT_FLOAT_EQ(s.withdr, c.applied);
    EXPECT_FLOAT_EQ(before + s.prod - s.withdr, s.stock);
    // The day's movements are used up at the day's end.
    for (int k = 1; k <= 2; ++k) obj().src(k).prod = obj().src(k).withdr = 0.f;
  }
}

TEST_F(Manure, ARequestWaitsUntilTheStockHoldsIt) {
  time_module::sim_time.day = 2;
  request(1, 2, 60.f);
  day();
  EXPECT_FLOAT_EQ(obj().src(2).stock, 0.f);
  EXPECT_FLOAT_EQ(obj().dmd(1).rq_amt, 60.f);  // kept for another day
  obj().src(2).stock = 45.f;
  time_module::sim_time.mon = 6;
  time_module::sim_time.day = 1;
  day();  // 45 + 40 = 85 now holds it
  EXPECT_FLOAT_EQ(obj().src(2).stock, 25.f);
  EXPECT_FLOAT_EQ(obj().dmd(1).rq_amt, 0.f);
}

TEST_F(Manure, UnknownSourceOrManureDropsTheRequest) {
  struct Case {
    int src;
    int manure_pos;
  };
  for (const Case c : {Case{3, 1}, Case{0, 1}, Case{1, 7}}) {
    obj().src(1).manure_pos = c.manure_pos;
    request(1, c.src, 5.f);
    day();
    EXPECT_FLOAT_EQ(obj().dmd(1).rq_amt, 0.f) << c.src;
  }
  EXPECT_NE(diagnostics().find("demand 1 asks source 3"), std::string::npos);
}

// The nitrogen of each application is booked for the HRU served (kg/ha) as its manure, not in
// its printed fertilizer sums.
TEST_F(Manure, AppliedNitrogenIsBookedForTheHru) {
  nutrient_day_module::hnb_day.allocate(1, 2);
  request(1, 1, 20.f);
  request(2, 2, 30.f);
  day();
  const auto& run = nutrient_day_module::hnb_run;
  ASSERT_TRUE(run.allocated());
  EXPECT_FLOAT_EQ(run(1).manure_n, 20.f * (0.02f + 0.03f));
  EXPECT_FLOAT_EQ(run(2).manure_n, 30.f * (0.02f + 0.03f));
  for (int j = 1; j <= 2; ++j) {
    const auto& nb = nutrient_day_module::hnb_day(j);
    EXPECT_EQ(nb.fertn + nb.fertp, 0.f) << j;
  }
  request(1, 1, 10.f);
  day();
  EXPECT_FLOAT_EQ(run(1).manure_n, 30.f * (0.02f + 0.03f));
}

TEST_F(Manure, ManuLinesFollowTheManagementSwitch) {
  plat::open_unit(plat::MGT_OUT_UNIT, "mgt_out.txt", plat::output_options());
  basin_module::basin_print_codes.mgt_out = "n";
  request(1, 1, 20.f);
  day();
  EXPECT_FLOAT_EQ(obj().src(1).stock, 80.f);  // applied all the same
  basin_module::basin_print_codes.mgt_out = "y";
  request(2, 1, 40.f);
  day();
  plat::flush_unit(plat::MGT_OUT_UNIT);
  const auto lines = test_support::lines_of(folder_->get("mgt_out.txt"));
  ASSERT_EQ(lines.size(), 1u);
  std::istringstream in(lines[0]);
  std::vector<std::string> items;
  for (std::string w; in >> w;) items.push_back(w);
  ASSERT_EQ(items.size(), 19u);
  EXPECT_EQ(items[0], "2");
  EXPECT_EQ(items[1], "2020");
  EXPECT_EQ(items[3], "2");
  EXPECT_EQ(items[4], "dairy_manure");
  EXPECT_EQ(items[5], "MANU");
  EXPECT_FLOAT_EQ(std::stof(items[13]), 40.f);
  EXPECT_FLOAT_EQ(std::stof(items[14]), 0.4f);  // nitrate N: 40 x 0.02 x 0.5
  EXPECT_FLOAT_EQ(std::stof(items[16]), 1.2f);  // organic N: 40 x 0.03
  EXPECT_FLOAT_EQ(std::stof(items[18]), 0.2f);  // organic P: 40 x 0.005
}

}  // namespace
