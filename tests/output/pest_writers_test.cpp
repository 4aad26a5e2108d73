// The pesticide and pathogen balance writers: data lines character for character (text and csv),
// the period rule (a month is the sum of its days, stores are means over the days summed,
// average-annual amounts are per printed year), the aquifer start and end stores, the basin sums,
// and tables that were never opened.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "output/pest_test_support.h"
#include "output/pesticide/pest_output_files.h"
#include "output/pesticide/pest_output_writers.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/case_names.h"

namespace {

using pest_test::Project;
namespace pb = pest_balance_module;

// The order is HRUs, channels, reservoirs, aquifers, and kinds that are not passed keep the
// defaults of ObjectCounts. The calls below give bare numbers, so a changed order would silently
// alter the tests.
test_support::ObjectCounts counts(int hru, int chandeg, int res, int aqu) {
  test_support::ObjectCounts c;
  c.hru = hru;
  c.chandeg = chandeg;
  c.res = res;
  c.aqu = aqu;
  return c;
}

// Every writer of the family set, in the command loop's order.
void all_writers() {
  const auto& oc = object_counts_module::object_counts;
  for (int j = 1; j <= oc.hru; ++j) {
    write_hru_pest_outputs(j);
    write_hru_path_outputs(j);
  }
  for (int i = 1; i <= oc.aqu; ++i) write_aquifer_pest_outputs(i);
  for (int i = 1; i <= oc.chandeg; ++i) write_channel_pest_outputs(i);
  for (int i = 1; i <= oc.res; ++i) write_reservoir_pest_outputs(i);
  // The basin writers run after the per-object writers of the same day, and only when the basin
  // has objects of that kind.
  if (oc.chandeg > 0) write_basin_ch_pest_outputs();
  if (oc.res > 0) write_basin_res_pest_outputs();
  if (oc.hru > 0) write_basin_ls_pest_outputs();
  if (oc.aqu > 0) write_basin_aqu_pest_outputs();
}

// The switches must be set before the two openers, which read them to choose the files. It
// therefore has to be called after the Project is built and before the calendar runs.
void open_all(const char* pest_row, const char* hru_row, bool csv) {
  pest_test::set_row(basin_module::basin_print_codes.pest, pest_row);
  pest_test::set_row(basin_module::basin_print_codes.hru_wb, hru_row);
  pest_test::set_csv(csv);
  open_pest_outputs();
  open_hru_path_outputs();
}

// One day, 14 February 2024, that is also the run's only day.
lsw_test::Calendar one_day() {
  lsw_test::Calendar c;
  c.yr_start = 2024;
  // Day 45 is 14 February: 31 days of January plus 14.
  c.day_start = 45;
  c.day_end = 45;
  c.writers = all_writers;
  return c;
}

TEST(PestWriterSums, HruSumsAreKeptOnlyWhileTheirTablePrintsAPeriod) {
  // The HRU pesticide sums follow the pesticide row, the pathogen sums the HRU water-balance row.
  struct Case {
    const char* pest_row;
    const char* hru_row;
    bool pest_sums, path_sums;
  };
  // The second and third cases turn on just one period each, the average-annual and the monthly
  // one.
  for (const Case& c : {Case{"nnnn", "nnnn", false, false}, Case{"nnny", "nnnn", true, false},
                        Case{"nnnn", "nynn", false, true}}) {
    SCOPED_TRACE(std::string(c.pest_row) + " " + c.hru_row);
    Project p(counts(2, 0, 0, 0), {{"atrazine"}, {"ecoli"}, 0, 0, 0});
    open_all(c.pest_row, c.hru_row, false);
    pb::hru_pest_d(1, 2).surq = 3.0f;
    lsw_test::run_calendar(one_day());
    // The three period sums are allocated together: with "nnny" the monthly and yearly sums must
    // exist too, although neither of them is printed.
    for (const auto* s : {&pb::hru_pest_m, &pb::hru_pest_y, &pb::hru_pest_a}) EXPECT_EQ(s->allocated(), c.pest_sums);
    for (const auto* s : {&pb::hru_path_m, &pb::hru_path_y, &pb::hru_path_a}) EXPECT_EQ(s->allocated(), c.path_sums);
  }
}

TEST(PestWriterLines, GoldenTextAndCsvLines) {
  Project p(counts(1, 1, 0, 0), {{"atrazine"}, {"ecoli"}, 0, 0, 0});
  // Nine digits do not fit the eight-character GIS id column, so the channel's text line shows
  // eight asterisks. The basin line prints 1 there and is not affected.
  objects_module::spatial_object(object_counts_module::object_counts.first_chandeg).gis_id = 123456789;
  open_all("ynnn", "ynnn", true);
  auto& h = pb::hru_pest_d(1, 1);
  // The value shows the rounding of both forms: four digits in the text file (0.1235E+04) and
  // three in the csv file (0.123E+04).
  h.on_plant = 1234.56f;
  h.soil = -0.5f;
  // A small value moves the csv form to an exponent, 0.123E-03, whereas -0.5 above stays in fixed
  // form as -0.500.
  h.surq = 0.000123f;
  h.in_plant = 7.0f;
  auto& c = ch_pesticide_module::ch_pest_d(1).pest(1);
  c.tot_in = 2.5f;
  c.benthic = 1.0e6f;
  auto& g = pb::hru_path_d(1, 1);
  g.plant = 1234.56f;
  g.latq = 0.25f;
  g.wash = 3.0f;
  lsw_test::run_calendar(one_day());

  // Zeros as the two text tables print them, both 12 wide: four decimals in the pesticide tables
  // and three in the pathogen table.
  const std::string z4 = "  0.0000E+00", z3 = "   0.000E+00";
  auto rep = [](const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  struct Golden {
    const char* file;
    std::string line;
  };
  const std::vector<Golden> cases = {
      {"hru_pest_day.txt", "    45     2    14  2024       1     101  hru1            atrazine          0.1235E+04 -0.5000E+00" +
                               z4 + "  0.1230E-03" + rep(z4, 11) + "  0.7000E+01"},
      {"hru_pest_day.csv", "45,2,14,2024,1,101,hru1            ,atrazine        ,0.123E+04,-0.500,0.00,0.123E-03," +
                               std::string("0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,7.00")},
      {"channel_pest_day.txt", "    45     2    14  2024       1********  cha1            atrazine          0.2500E+01" +
                                   rep(z4, 12) + "  0.1000E+07"},
      {"basin_ch_pest_day.txt", "    45     2    14  2024       1       1  cha1            atrazine          0.2500E+01" +
                                    rep(z4, 12) + "  0.1000E+07"},
      {"basin_ch_pest_day.csv", "45,2,14,2024,       1,       1,cha1            ,atrazine        ,2.50," +
                                    std::string("0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.100E+07")},
      {"hru_path_day.txt", "    45     2    14  2024       1     101  hru1               0.123E+04" + rep(z3, 3) +
                               "   0.250E+00" + rep(z3, 5) + "   0.300E+01"},
      {"hru_path_day.csv", "45,2,14,2024,1,101,hru1            ,0.123E+04,0.00,0.00,0.00,0.250,0.00,0.00,0.00,0.00,0.00,3.00"},
  };
  for (const Golden& gl : cases) {
    const auto lines = p.lines(gl.file);
    // Title, column heading and one data line, since the run has a single day and each table here
    // has one object and one constituent.
    ASSERT_EQ(lines.size(), 3u) << gl.file;
    EXPECT_EQ(lines[2], gl.line) << gl.file;
  }
}

// The pathogen twin writes the HRU pathogen lines on its own units (2780 text, 2784 csv for the
// day) with the eleven values in fixed point, 12 wide with three decimals: 1234.56 prints as
// "    1234.560", 0.25 as "       0.250"; the csv line is the same as the pathogen table's.
TEST(PestWriterLines, PathogenTwinWritesFixedPointLines) {
  Project p(counts(1, 0, 0, 0), {{}, {"ecoli"}, 0, 0, 0});
  pest_test::set_row(basin_module::basin_print_codes.hru_wb, "ynnn");
  pest_test::set_csv(true);
  // The test opens the two units itself and never calls the table openers. That is why the files
  // hold no title or heading, and why the last check finds no hru_path_day.txt.
  ASSERT_EQ(plat::open_unit(plat::PATH_TWIN_BASE, "path_twin_day.txt", plat::output_options()), 0);
  ASSERT_EQ(plat::open_unit(plat::PATH_TWIN_BASE + 4, "path_twin_day.csv", plat::output_options()), 0);
  auto& g = pb::hru_path_d(1, 1);
  g.plant = 1234.56f;
  g.latq = 0.25f;
  g.wash = 3.0f;
  lsw_test::Calendar c = one_day();
  c.writers = [] {
    int j = 1;
    write_path_twin_outputs(j);
  };
  lsw_test::run_calendar(c);
  plat::close_unit(plat::PATH_TWIN_BASE);
  plat::close_unit(plat::PATH_TWIN_BASE + 4);
  const std::string z = "       0.000";
  std::string want = "    45     2    14  2024       1     101  hru1                1234.560" + z + z + z + "       0.250";
  // The five zero columns between the lateral flow and the wash-off value.
  for (int k = 0; k < 5; ++k) want += z;
  want += "       3.000";
  // The whole file is compared, so a second line or a heading would fail the test as well as a
  // wrong value.
  EXPECT_EQ(p.lines("path_twin_day.txt"), std::vector<std::string>{want});
  EXPECT_EQ(p.lines("path_twin_day.csv"),
            std::vector<std::string>{"45,2,14,2024,1,101,hru1            ,0.123E+04,0.00,0.00,0.00,0.250,0.00,0.00,0.00,0.00,0.00,3.00"});
  EXPECT_FALSE(p.exists("hru_path_day.txt"));
}

// ---- the period rule ----

struct DivisorCase {
  const char* what;
  // The values are given by position in the case table: start year, start day, number of years,
  // end day, warm-up years.
  int yr_start, day_start, years, day_end, warmup;
  const char* row;  // pesticide row
};

// The HRU's day record on a day: a store that changes every day and an amount moved of 1.
float store_of(int yr, int jday) { return static_cast<float>((yr % 10) * 1000 + jday); }

class PestDivisors : public ::testing::TestWithParam<DivisorCase> {};

// Reads the value columns (12 wide, from column 74) of a text data line.
std::vector<double> values(const std::string& line) { return lsw_test::values_at(line, 74, 12); }

void expect_near_rel(double got, double want, const std::string& what) {
  // A number printed as 0.dddd times a power of ten can be off by 0.00005 in 0.1, a relative error
  // of 5e-4, and the factor leaves a little room above that. The small constant keeps the
  // tolerance above zero when the expected value is 0.
  EXPECT_NEAR(got, want, std::abs(want) * 6.0e-4 + 1.0e-9) << what;
}

TEST_P(PestDivisors, PeriodLinesSumAmountsAndAverageStoresOverTheDaysSummed) {
  const DivisorCase& dc = GetParam();
  Project p(counts(1, 1, 0, 0), {{"atrazine"}, {}, 0, 0, 0});
  open_all(dc.row, "nnnn", false);
  // What the writer took in, by (year, month) and by year, in call order.
  struct Sum {
    double days = 0, store = 0;
  };
  // Months are kept in the order in which the writers were called, which is the order of the data
  // lines in the monthly file.
  std::vector<std::pair<int, int>> months;
  std::map<std::pair<int, int>, Sum> month_sum;
  std::map<int, Sum> year_sum;
  Sum run_sum;
  lsw_test::Calendar c;
  c.yr_start = dc.yr_start;
  c.day_start = dc.day_start;
  c.years = dc.years;
  c.day_end = dc.day_end;
  c.warmup = dc.warmup;
  c.day = [] {
    const auto& t = time_module::sim_time;
    auto& h = pb::hru_pest_d(1, 1);
    h.soil = store_of(t.yr, t.jday);
    // An amount of 1 a day makes the flux column count days: a January line must show 31.
    h.surq = 1.0f;
    auto& ch = ch_pesticide_module::ch_pest_d(1).pest(1);
    ch.water_stor = store_of(t.yr, t.jday);
    ch.tot_in = 1.0f;
  };
  // The expected sums are built in the same callback that calls the writers, so they cover exactly
  // the days the writers see, and days the calendar withholds are missing from both sides.
  c.writers = [&] {
    const auto& t = time_module::sim_time;
    const std::pair<int, int> key{t.yr, t.mon};
    if (months.empty() || months.back() != key) months.push_back(key);
    // The map creates a zero sum on first use of a key, and its elements do not move on later
    // insertions, so the three pointers stay valid through the loop.
    for (Sum* s : {&month_sum[key], &year_sum[t.yr], &run_sum}) {
      s->days += 1;
      s->store += store_of(t.yr, t.jday);
    }
    all_writers();
  };
  lsw_test::run_calendar(c);

  const bool m_on = dc.row[1] == 'y', y_on = dc.row[2] == 'y', a_on = dc.row[3] == 'y';
  for (const char* stem : {"hru_pest", "channel_pest"}) {
    const bool hru = std::string(stem) == "hru_pest";
    // Positions among the value columns: soil is 1 and surq is 3 in the HRU table, water_stor is
    // 12 and tot_in is 0 in the channel table. These are the fields filled by the day callback.
    const std::size_t store_col = hru ? 1 : 12, flux_col = hru ? 3 : 0;
    const std::string s(stem);
    // Month lines: one per month the writer saw, the last day of the run closing its month.
    const auto ml = p.lines(s + "_mon.txt");
    ASSERT_EQ(ml.size(), m_on ? 2 + months.size() : 0u) << dc.what;  // no file when off
    // The switch is part of the loop condition because the line list is empty when the monthly
    // table is off, and indexing it would run past its end.
    for (std::size_t k = 0; m_on && k < months.size(); ++k) {
      const Sum& m = month_sum[months[k]];
      const auto v = values(ml[2 + k]);
      expect_near_rel(v[flux_col], m.days, std::string(dc.what) + " month flux " + s);
      // For January 2023 the stores run from 3001 to 3031, so the line must show their mean, 3016,
      // and not the sum.
      expect_near_rel(v[store_col], m.store / m.days, std::string(dc.what) + " month store " + s);
    }
    const auto yl = p.lines(s + "_yr.txt");
    ASSERT_EQ(yl.size(), y_on ? 2 + year_sum.size() : 0u) << dc.what;
    std::size_t k = 2;
    // The map goes through the years in ascending order, which matches the order of the yearly
    // lines. The index starts at 2 to pass the title and heading.
    for (const auto& [yr, ys] : year_sum) {
      if (!y_on) break;
      const auto v = values(yl[k++]);
      expect_near_rel(v[flux_col], ys.days, std::string(dc.what) + " year flux " + s);
      expect_near_rel(v[store_col], ys.store / ys.days, std::string(dc.what) + " year store " + s);
    }
    const auto al = p.lines(s + "_aa.txt");
    ASSERT_EQ(al.size(), a_on ? 3u : 0u) << dc.what;
    if (a_on) {
      const double yrs = time_module::sim_time.yrs_prt;
      const auto v = values(al[2]);
      // Amounts are divided by the printed years but stores by the days summed. For all of 2023
      // the store is the mean of 3001 to 3365, which is 3183.
      expect_near_rel(v[flux_col], run_sum.days / yrs, std::string(dc.what) + " aa flux " + s);
      expect_near_rel(v[store_col], run_sum.store / run_sum.days, std::string(dc.what) + " aa store " + s);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PestDivisors,
    ::testing::Values(DivisorCase{"whole year", 2023, 1, 1, 0, 0, "nyyy"},
                      DivisorCase{"leap year from 15 February", 2024, 46, 1, 0, 0, "nyyy"},
                      DivisorCase{"run ends on 15 June", 2023, 1, 2, 166, 0, "nyyy"},
                      DivisorCase{"warm-up year not summed", 2022, 1, 2, 0, 1, "nyyy"},
                      DivisorCase{"warm-up and a first year from 20 March", 2021, 79, 3, 0, 1, "nyyy"},
                      DivisorCase{"month and year switches off", 2023, 1, 2, 0, 0, "nnny"},
                      DivisorCase{"average-annual switch off", 2023, 100, 1, 200, 0, "nyyn"}),
                         [](const auto& i) { return case_names::join(i.param.what); });

// ---- aquifer stores ----

TEST(PestAquifer, StartAndEndStoresComeFromThePeriodsFirstAndLastDays) {
  Project p(counts(0, 0, 0, 2), {{"atrazine"}, {}, 0, 0, 0});
  open_all("nyyy", "nnnn", false);
  lsw_test::Calendar c;
  c.yr_start = 2023;
  c.day_start = 20;
  c.years = 2;
  c.day_end = 59;  // 28 February of the second year
  c.day = [] {
    const auto& t = time_module::sim_time;
    for (int a = 1; a <= 2; ++a) {
      auto& r = aquifer_module::aqu_pest_d(a)(1);
      // Each day starts from the value the previous day ended with. At the turn of the year the
      // chain breaks on purpose of the formula: 1 January 2024 starts at 4000 after 3365, which
      // tells the new year's own start from the old year's end.
      r.stor_init = a * store_of(t.yr, t.jday - 1);
      r.stor_final = a * store_of(t.yr, t.jday);
      r.stor_ave = r.stor_final;
      r.tot_in = 1.0f;
    }
  };
  c.writers = all_writers;
  lsw_test::run_calendar(c);
  // Columns: tot_in .. metab, stor_ave, stor_init, stor_final.
  const auto ml = p.lines("aquifer_pest_mon.txt");
  // Months: Jan..Dec 2023, Jan and Feb 2024 for aquifer 1 then 2 on each date.
  ASSERT_EQ(ml.size(), 2u + 2u * 14u);
  const auto jan = values(ml[2]), feb = values(ml[4]);
  // The run starts on day 20, so January's start store is that of day 19, 3019, and its end store
  // is 3031.
  EXPECT_DOUBLE_EQ(jan[7], store_of(2023, 19));  // the first day's start
  EXPECT_DOUBLE_EQ(jan[8], store_of(2023, 31));
  EXPECT_DOUBLE_EQ(feb[7], jan[8]);
  EXPECT_DOUBLE_EQ(feb[8], store_of(2023, 59));
  const auto yl = p.lines("aquifer_pest_yr.txt");
  ASSERT_EQ(yl.size(), 2u + 4u);
  const auto y2 = values(yl[4]);
  EXPECT_DOUBLE_EQ(y2[7], store_of(2024, 0));
  EXPECT_DOUBLE_EQ(y2[8], store_of(2024, 59));
  const auto al = p.lines("aquifer_pest_aa.txt");
  ASSERT_EQ(al.size(), 4u);
  // The average-annual line spans the whole run: the start comes from its first day (3019) and the
  // end from its last day (4059), with no averaging of either.
  EXPECT_DOUBLE_EQ(values(al[2])[7], store_of(2023, 19));
  EXPECT_DOUBLE_EQ(values(al[2])[8], store_of(2024, 59));
  // The basin sums the aquifers' stores: twice aquifer 1's plus aquifer 1's.
  const auto bl = p.lines("basin_aqu_pest_aa.txt");
  ASSERT_EQ(bl.size(), 3u);
  // The exact sum is 3 * 4059 = 12177, but four digits print it as 12180. The tolerance of 10
  // covers this rounding.
  EXPECT_NEAR(values(bl[2])[8], 3.0 * store_of(2024, 59), 10.0);
  EXPECT_NEAR(values(bl[2])[7], 3.0 * store_of(2023, 19), 10.0);
}

// ---- basin sums ----

TEST(PestBasin, LandscapeWeighsStoresLikeAmountsAndTakesOnlyHruElements) {
  struct Case {
    const char* what;
    std::vector<lsw_test::Landscape::Element> elements;
    double surq, soil;
  };
  // The expected surq is 0.25 * 4 + 0.75 * 8 = 7 and the soil store 2.5 + 1.5 = 4. The "hlt"
  // element and HRU 9, which is not among the project's two HRUs, must add nothing.
  const std::vector<Case> cases = {
      {"landscape elements", {{"hru", 1, 0.25f, 1.f}, {"hlt", 1, 0.5f, 1.f}, {"hru", 2, 0.75f, 1.f}, {"hru", 9, 1.f, 1.f}},
       0.25 * 4.0 + 0.75 * 8.0, 0.25 * 10.0 + 0.75 * 2.0},
      // Without landscape elements the HRUs weigh by area: 10 and 20 ha.
      {"HRU areas", {}, (4.0 + 2.0 * 8.0) / 3.0, (10.0 + 2.0 * 2.0) / 3.0},
  };
  for (const Case& k : cases) {
    Project p(counts(2, 0, 0, 0), {{"atrazine"}, {}, 0, 0, 0});
    if (!k.elements.empty()) lsw_test::Landscape::set_elements(k.elements);
    open_all("ynnn", "nnnn", false);
    pb::hru_pest_d(1, 1).surq = 4.0f;
    pb::hru_pest_d(1, 1).soil = 10.0f;
    pb::hru_pest_d(1, 2).surq = 8.0f;
    pb::hru_pest_d(1, 2).soil = 2.0f;
    auto c = one_day();
    c.day = nullptr;
    lsw_test::run_calendar(c);
    const auto l = p.lines("basin_ls_pest_day.txt");
    ASSERT_EQ(l.size(), 3u) << k.what;
    // The 34 characters after the date hold unit, GIS id and name. The basin line prints 1 for
    // both numbers, not the GIS id of the first HRU, but does carry that HRU's name.
    EXPECT_EQ(l[2].substr(24, 34), "       1       1  hru1            ") << k.what;
    const auto v = values(l[2]);
    expect_near_rel(v[3], k.surq, k.what);
    expect_near_rel(v[1], k.soil, k.what);
  }
}

TEST(PestBasin, ChannelAndReservoirDaySumsCoverEveryFieldAndObject) {
  Project p(counts(0, 2, 2, 0), {{"atrazine", "metolachlor"}, {}, 0, 0, 0});
  open_all("ynnn", "nnnn", false);
  for (int i = 1; i <= 2; ++i) {
    // Only the second pesticide gets values, so its sums are read from the second data line, and a
    // mix-up of the two pesticides would show as zeros.
    auto& c = ch_pesticide_module::ch_pest_d(i).pest(2);
    c.tot_in = 1.5f * i;
    c.water_stor = 10.0f * i;
    c.benthic = 100.0f * i;
    auto& r = reservoir_module::res_pest_d(i).pest(2);
    r.tot_in = i == 1 ? 1.5f : 2.0f;
    r.benthic = 1.0f;
  }
  lsw_test::run_calendar(one_day());
  const auto ch = p.lines("basin_ch_pest_day.txt");
  ASSERT_EQ(ch.size(), 4u);  // one line per pesticide
  EXPECT_EQ(ch[3].substr(58, 16), "metolachlor     ");
  const auto v = values(ch[3]);
  // The two channels bring 1.5 and 3.0, together 4.5. The stores are added in the same way, 10 +
  // 20 and 100 + 200, without averaging over the objects.
  EXPECT_DOUBLE_EQ(v[0], 4.5);
  EXPECT_DOUBLE_EQ(v[12], 30.0);
  EXPECT_DOUBLE_EQ(v[13], 300.0);
  const auto rs = p.lines("basin_res_pest_day.txt");
  ASSERT_EQ(rs.size(), 4u);
  EXPECT_DOUBLE_EQ(values(rs[3])[0], 3.5);
  EXPECT_DOUBLE_EQ(values(rs[3])[13], 2.0);
  // The per-object day file holds object 1's lines before object 2's, pesticides in list order.
  const auto per = p.lines("channel_pest_day.txt");
  // Title and heading plus two channels times two pesticides.
  ASSERT_EQ(per.size(), 6u);
  EXPECT_EQ(per[2].substr(42, 32), "cha1            atrazine        ");
  EXPECT_EQ(per[5].substr(42, 32), "cha2            metolachlor     ");
}

// ---- pathogens ----

TEST(PathWriter, LateralFlowReachesEveryPeriodLineAndPoolsAreDailyMeans) {
  Project p(counts(1, 0, 0, 0), {{}, {"ecoli"}, 0, 0, 0});
  open_all("nnnn", "nyyy", false);
  lsw_test::Calendar c;
  c.yr_start = 2023;
  c.day_start = 74;  // 15 March
  c.years = 2;
  c.day = [] {
    auto& g = pb::hru_path_d(1, 1);
    g.latq = 1.0f;
    // The store equals the day of the month, which makes the expected mean of a part month easy to
    // work out: days 15 to 31 give (15 + 31) / 2 = 23.
    g.soil = static_cast<float>(time_module::sim_time.day);
  };
  c.writers = all_writers;
  lsw_test::run_calendar(c);
  const auto ml = p.lines("hru_path_mon.txt");
  // March to December of the first year give ten lines and the full second year twelve.
  ASSERT_EQ(ml.size(), 2u + 10u + 12u);
  const auto march = lsw_test::values_at(ml[2], 58, 12);
  EXPECT_DOUBLE_EQ(march[4], 17.0);  // latq over the 17 days summed
  EXPECT_DOUBLE_EQ(march[1], 23.0);  // mean of days 15..31
  const auto al = p.lines("hru_path_aa.txt");
  ASSERT_EQ(al.size(), 3u);
  const double yrs = time_module::sim_time.yrs_prt;
  // The first year contributes 365 - 74 + 1 = 292 days and the leap year 2024 contributes 366. The
  // total is then divided by the printed years.
  expect_near_rel(lsw_test::values_at(al[2], 58, 12)[4], (292.0 + 366.0) / yrs, "aa latq");
}

// ---- tables never opened, and re-runs ----

TEST(PestWriters, WithoutOpenedTablesNothingIsWritten) {
  Project p(counts(0, 1, 0, 0), {{"atrazine"}, {}, 0, 0, 0});
  // All four switches are on, but neither opener is called. The writers must therefore go by
  // whether a table was opened and not by the print row alone.
  pest_test::set_row(basin_module::basin_print_codes.pest, "yyyy");
  ch_pesticide_module::ch_pest_d(1).pest(1).tot_in = 2.0f;
  lsw_test::Calendar c;
  c.yr_start = 2023;
  c.day_start = 1;
  c.day_end = 10;
  c.writers = all_writers;
  c.day = nullptr;
  lsw_test::run_calendar(c);
  EXPECT_FALSE(p.exists("channel_pest_day.txt"));
  EXPECT_TRUE(p.folder().listed().empty());
}

TEST(PestWriters, ASecondRunStartsFromEmptySums) {
  Project p(counts(1, 0, 0, 0), {{"atrazine"}, {}, 0, 0, 0});
  open_all("nyyy", "nnnn", true);
  lsw_test::Calendar c;
  c.yr_start = 2023;
  c.day_start = 1;
  // Day 45 gives each run two monthly lines, a full January and a February of 14 days.
  c.day_end = 45;  // ends inside February
  c.day = [] { pb::hru_pest_d(1, 1).surq = 1.0f; };
  c.writers = all_writers;
  lsw_test::run_calendar(c);
  // The tables stay open between the runs, so the second run's lines follow the first's in the
  // same files.
  lsw_test::run_calendar(c);
  const auto ml = p.lines("hru_pest_mon.txt");
  ASSERT_EQ(ml.size(), 2u + 4u);
  EXPECT_EQ(ml[2], ml[4]);
  EXPECT_EQ(ml[3], ml[5]);
  const auto al = p.lines("hru_pest_aa.txt");
  ASSERT_EQ(al.size(), 4u);
  // The average-annual sum must be cleared as well: carried over, the surq total of 45 days would
  // grow to 90 in the second run.
  EXPECT_EQ(al[2], al[3]);
}

}  // namespace
