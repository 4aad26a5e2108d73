// The manure-allocation tables: named and headed files of their own under the water-allocation
// switches; the source writer keeps the stock and clears only the day's additions and
// applications; period records carry the stock at their end and the sums of the movements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/module_reset.h"
#include "input/manure_allocation_module.h"
#include "output/landscape_writers_support.h"
#include "output/routing/manure_output_module.h"
#include "output/routing/routing_output_files.h"
#include "output/routing/routing_output_writers.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

namespace ma = manure_allocation_module;
namespace mo = manure_output_module;
using test_support::lines_of;

// Pads a value on the left to its column width, so right("10.0", 15) is eleven blanks and the
// text. The text must not be longer than w: the subtraction is unsigned, and a wrapped count makes
// the string constructor throw.
std::string right(const std::string& s, std::size_t w) { return std::string(w - s.size(), ' ') + s; }

TEST(ManureSourceRecord, SumsTakeTheStockOfTheLaterRecord) {
  struct Case {
    mo::MANURE_SOURCE_RECORD sum, day, expect;
  };
  // The first case starts from an empty sum, which simply takes over the day's record. In the
  // second the stock 470 is replaced by 440, while the movements add up: 100 + 0 = 100 and 30 + 30
  // = 60.
  const Case cases[] = {
      {{0.f, 0.f, 0.f}, {500.f, 100.f, 30.f}, {500.f, 100.f, 30.f}},
      {{470.f, 100.f, 30.f}, {440.f, 0.f, 30.f}, {440.f, 100.f, 60.f}},
  };
  for (const auto& c : cases) {
    const auto r = mo::plov_rec3_add_tail(c.sum, c.day);
    EXPECT_FLOAT_EQ(r.stock, c.expect.stock);
    EXPECT_FLOAT_EQ(r.added, c.expect.added);
    EXPECT_FLOAT_EQ(r.applied, c.expect.applied);
  }
  // The average divides the movements alone, 100 / 2 = 50 and 30 / 2 = 15. A stock is a level, not
  // a flow, so it stays at 500.
  const auto half = mo::plov_rec3_div_tail({500.f, 100.f, 30.f}, 2.0f);
  EXPECT_FLOAT_EQ(half.stock, 500.f);
  EXPECT_FLOAT_EQ(half.added, 50.f);
  EXPECT_FLOAT_EQ(half.applied, 15.f);
}

// One manure-allocation object with two sources and one HRU demand.
class ManureTables : public ::testing::Test {
 protected:
  // The reset comes first so that nothing of an earlier test survives it. The folder is entered
  // before the unit is opened because the list file is given by its bare name.
  void SetUp() override {
    reset_all_modules();
    folder_.enter();
    plat::open_unit(plat::FILES_OUT_UNIT, "files_out.out", plat::output_options());
    object_counts_module::project_name = "proj";
    ma::manure_allo_count = 1;
    ma::manure_allocation.allocate(0, 1);
    auto& m = ma::manure_allocation(1);
    m.src_count = 2;
    m.dmd_count = 1;
    m.src.allocate(1, 2);
    m.dmd.allocate(1, 1);
    for (int k = 1; k <= 2; ++k) {
      m.src(k).num = k;
      m.src(k).src_code = "liq";
      m.src(k).manure_name = k == 1 ? "dairy_fresh" : "swine_fresh";
    }
    auto& d = m.dmd(1);
    d.num = 1;
    d.ob_typ = "hru";
    d.ob_num = 4;
    // The four withdrawal arrays hold one entry per source, here two, and start at zero because
    // the period values are summed up in them.
    for (auto* a : {&d.withdr_d, &d.withdr_m, &d.withdr_y, &d.withdr_a}) a->allocate(1, 2, 0.f);
    basin_module::basin_print_codes.water_allo = {"y", "y", "y", "y"};
  }
  std::vector<std::string> lines(const std::string& name) const { return lines_of(folder_.get(name)); }
  test_support::TestFolder folder_{"", false};
};

TEST_F(ManureTables, FilesAreNamedHeadedAndListed) {
  basin_module::basin_print_codes.csv = "y";
  open_water_allo_outputs();
  const auto src = lines("manure_source_mon.txt");
  // With no day written yet, a table consists of its three heading lines; the later tests
  // therefore find their first data line at index 3.
  ASSERT_EQ(src.size(), 3u);
  EXPECT_EQ(src[0].substr(0, 5), " proj");
  EXPECT_EQ(src[1], "   jday   mon   day    yr    unit src_num       kind  name                               stock"
                    "          added        applied");
  const auto dmd = lines("manure_demand_day.csv");
  ASSERT_EQ(dmd.size(), 3u);
  EXPECT_EQ(dmd[1].substr(0, 71), "  jday,   mon,   day,    yr,    unit, dmd_pos,     dmd_typ   ,      dmd");
  const auto listed = lines("files_out.out");
  // Two tables, four periods and two formats make 16 entries. The eight source files come first,
  // each text file followed by its csv, so the demand files start at index 8.
  ASSERT_EQ(listed.size(), 16u);
  EXPECT_EQ(listed[0], " MANURE_ALLOCATION         manure_source_day.txt");
  EXPECT_EQ(listed[1], " MANURE_ALLOCATION         manure_source_day.csv");
  EXPECT_EQ(listed[8], " MANURE_ALLOCATION         manure_demand_day.txt");
}

TEST_F(ManureTables, StockIsKeptAndPeriodsCarryItsEndValue) {
  open_water_allo_outputs();
  // January and February 2001: each month's first day adds 100 to source 1, and 10 a day is
  // applied from it to the demand (as the allocation step does).
  lsw_test::Calendar c;
  // Day 59 is 28 February (31 + 28), so the run ends together with its second month.
  c.day_end = 59;
  c.day = [] {
    const auto& t = time_module::sim_time;
    auto& s = ma::manure_allocation(1).src(1);
    // True on 1 January and 1 February only, which adds 200 in all. No other day sets prod, so an
    // addition the writer failed to clear would be counted again on the next day.
    if (t.day == 1) {
      s.prod = 100.f;
      s.stock += s.prod;
    }
    s.withdr = 10.f;
    s.stock -= 10.f;
    ma::manure_allocation(1).dmd(1).withdr_d(1) = 10.f;
  };
  c.writers = [] {
    int i = 1;
    write_manure_allo_outputs(i);
    write_manure_demand_outputs(i);
  };
  ma::manure_allocation(1).src(1).stock = 1000.f;
  lsw_test::run_calendar(c);

  // The stock went on from day to day: 1000 + 200 - 590.
  const auto& s = ma::manure_allocation(1).src(1);
  EXPECT_FLOAT_EQ(s.stock, 610.f);
  EXPECT_FLOAT_EQ(s.prod, 0.f);
  EXPECT_FLOAT_EQ(s.withdr, 0.f);

  const auto day = lines("manure_source_day.txt");
  // Three heading lines, then one line for each of the two sources on each of the 59 days.
  ASSERT_EQ(day.size(), 3u + 2u * 59u);
  // The stock is the one at the end of the day: 1000 + 100 - 10 = 1090.
  EXPECT_EQ(day[3], "     1     1     1  2001       1       1        liq  dairy_fresh              " + right("1090.0", 15) +
                        right("100.0", 15) + right("10.0", 15));
  const auto mon = lines("manure_source_mon.txt");
  ASSERT_EQ(mon.size(), 3u + 4u);
  // Lines alternate between the sources, so 3 and 5 are source 1 in January and February, and the
  // stock column starts at character 78. January ends at 1000 + 100 - 310 = 790, February at 790 +
  // 100 - 280 = 610.
  EXPECT_EQ(mon[3].substr(78), right("790.0", 15) + right("100.0", 15) + right("310.0", 15));
  EXPECT_EQ(mon[5].substr(78), right("610.0", 15) + right("100.0", 15) + right("280.0", 15));
  // The year and the whole run: the stock at the run's end, the movements per printed year.
  const auto yr = lines("manure_source_yr.txt");
  EXPECT_EQ(yr[3].substr(78), right("610.0", 15) + right("200.0", 15) + right("590.0", 15));
  const auto aa = lines("manure_source_aa.txt");
  // The run covers 59 / 365 of a year, so the movements are scaled up: 200 x 365 / 59 = 1237.3 and
  // 590 x 365 / 59 = 3650. The stock is not scaled.
  EXPECT_EQ(aa[3].substr(78), right("610.0", 15) + right("1237.3", 15) + right("3650.0", 15));

  const auto dmd = lines("manure_demand_mon.txt");
  ASSERT_EQ(dmd.size(), 3u + 2u);
  // A demand has one line a month that lists both sources side by side: 31 days of 10 from source
  // 1, and nothing from source 2.
  EXPECT_EQ(dmd[3], "    31     1    31  2001       1       1     hru       " + right("4", 13) + right("1", 13) +
                        "        liq  dairy_fresh              " + right("310.0", 15) + right("2", 13) +
                        "        liq  swine_fresh              " + right("0.0", 15));
  EXPECT_FLOAT_EQ(ma::manure_allocation(1).dmd(1).withdr_d(1), 0.f);
}

TEST_F(ManureTables, NoObjectsNoFiles) {
  // The print switches stay at "y" from SetUp, so the object count alone keeps the files from
  // being created.
  ma::manure_allo_count = 0;
  open_water_allo_outputs();
  EXPECT_FALSE(folder_.exists("manure_source_day.txt"));
  EXPECT_TRUE(lines("files_out.out").empty());
}

}  // namespace
