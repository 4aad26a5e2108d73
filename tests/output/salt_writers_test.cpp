// The salt writers: the data lines in text and csv form, the period rule (months sum their
// days, years their months, the run its printed years; states are means over the days summed;
// the run's last day closes its month), the basin totals against the HRU and aquifer tables,
// and the basin writer's clearing of the day's salt terms.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "constituents/reservoir_salt.h"
#include "control/object_counts_module.h"
#include "control/run_needs.h"
#include "control/run_needs_module.h"
#include "hru/hru_module.h"
#include "objects/objects_module.h"
#include "support/case_names.h"
#include "water_bodies/reservoir_module.h"
#include "objects/ru_control.h"
#include "output/salt/salt_output_module.h"
#include "output/salt_test_support.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/vk_channel_module.h"

namespace {

using namespace salt_test;

constexpr std::size_t kLead = 40;  // 4i6, 2i8

void all_rows(const char* codes, bool csv) {
  auto& pc = basin_module::basin_print_codes;
  for (auto* r : {&pc.basin_salt, &pc.hru_salt, &pc.aquifer_salt, &pc.channel_salt, &pc.reservoir_salt,
                  &pc.rout_unit_salt, &pc.wetland_salt})
    set_row(*r, codes);
  pc.csv = csv ? "y" : "n";
}

SaltCounts one_of_each(std::vector<std::string> ions) {
  SaltCounts k;
  k.hru = 1;
  k.aqu = 1;
  k.res = 1;
  k.chandeg = 1;
  k.ru = 1;
  k.recall = 1;
  k.wetland_hrus = {1};
  k.ions = std::move(ions);
  return k;
}

// ---- Golden lines ----

TEST(SaltLines, OneDayRunWritesEveryLineInItsForm) {
  SaltProject p(one_of_each({"so4"}));
  all_rows("yyyy", true);
  open_salt_outputs();
  SaltCalendar cal;
  cal.day_end = 1;  // a one-day run: the day closes its month, its year and the run
  cal.day = [] {
    hru_cs_module::hru_salt_bal(1)(1).surq = 123.4567f;
    hru_cs_module::hru_salt_bal(1)(1).dssl = -2.5f;
    aquifer_module::aqu_salt_d(1)(1).gw = 123.4567f;
    aquifer_module::aqu_salt_d(1)(1).mass = 1000.0f;
    reservoir_module::res_salt_d(1)(1).in = 123.4567f;
    reservoir_module::res_salt_d(1)(1).vol_m3 = 5.0e4f;
    hru_cs_module::wet_salt_d(1)(1).out = 123.4567f;
    vk_channel_module::ch_salt_d(1)(1).val[2] = 123.4567f;
    ru_module::ru_salt_bal_d(1)(19, 1) = 123.4567f;  // uptk
  };
  run_calendar(cal);

  const std::string z4 = "     0.0000E+00";
  const std::string date = "     1     1     1  2001";
  std::string hru = date + "       1     101" + z4 + "     0.1235E+03";
  for (int k = 0; k < 17; ++k) hru += z4;
  hru += "    -0.2500E+01";
  // Day, month and year lines of a one-day run hold the same values.
  for (const char* f : {"hru_salt_day.txt", "hru_salt_mon.txt", "hru_salt_yr.txt"}) {
    const auto d = data_lines(p.lines(f));
    ASSERT_EQ(d.size(), 1u) << f;
    EXPECT_EQ(d[0], hru) << f;
  }
  // The whole-run line gives the day as a yearly rate (one day is 1/365 of a year), except the
  // dissolution total, which stays the total over the printed days.
  const auto aa = data_lines(p.lines("hru_salt_aa.txt"));
  ASSERT_EQ(aa.size(), 1u);
  EXPECT_EQ(aa[0].substr(kLead, 30), z4 + "     0.4506E+05");
  EXPECT_EQ(aa[0].substr(aa[0].size() - 15), "    -0.2500E+01");
  EXPECT_EQ(p.lines("hru_salt_day.csv").back(), "1,1,1,2001,1,101,0.00,123.,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,"
                                                 "0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,-2.50");

  struct Golden {
    const char* file;
    std::string text;
  };
  const std::string z7 = "     0.0000000E+00";
  const std::string r7 = "  0.0000000E+00";
  const std::vector<Golden> golden = {
      {"aquifer_salt_day.txt",
       date + "       1     301     0.1234567E+03" + z7 + z7 + z7 + z7 + "     0.1000000E+04" + z7 + z7},
      {"channel_salt_day.txt", date + "       1     401" + z7 + z7 + "     0.1234567E+03" + z7 + z7 + z7 + z7 + z7},
      {"reservoir_salt_day.txt",
       date + "       1     501  0.1234567E+03" + r7 + r7 + r7 + r7 + r7 + r7 + r7 + "  0.5000000E+05"},
      {"wetland_salt_day.txt", date + "       1     101" + z4 + "     0.1235E+03" + z4 + z4 + z4 + z4 + z4 + z4 + z4},
      {"rout_unit_salt_day.txt", [&] {
         std::string s = date + "       1     601";
         for (int k = 0; k < 14; ++k) s += z4;
         return s + "     0.1235E+03" + z4;
       }()},
  };
  for (const auto& g : golden) {
    const auto d = data_lines(p.lines(g.file));
    ASSERT_EQ(d.size(), 1u) << g.file;
    EXPECT_EQ(d[0], g.text) << g.file;
  }
  EXPECT_EQ(p.lines("aquifer_salt_day.csv").back(), "1,1,1,2001,1,301,123.,0.00,0.00,0.00,0.00,0.100E+04,0.00,0.00");

  // The basin line: year, month and day of year, then 28 totals in E16.8: the aquifer's
  // discharge, the runoff of 123.4567 kg/ha over 10 ha and the dissolution of -2.5 kg/ha.
  const auto basin = p.lines("basin_salt_day.txt");
  std::string b = "    2001       1       1";
  for (int k = 1; k <= 28; ++k)
    b += k == 2 ? "  0.12345670E+03" : k == 3 ? "  0.12345670E+04" : k == 23 ? " -0.25000000E+02" : "  0.00000000E+00";
  EXPECT_EQ(basin.back(), b);
  EXPECT_FALSE(p.has("basin_salt_day.csv"));
}

TEST(SaltLines, LinesOfManyIonsAreWrittenWhole) {
  std::vector<std::string> ions;
  for (int i = 1; i <= 40; ++i) ions.push_back("ion" + std::to_string(i));
  SaltCounts k;
  k.hru = 1;
  k.ions = ions;
  SaltProject p(k);
  set_row(basin_module::basin_print_codes.hru_salt, "ynnn");
  basin_module::basin_print_codes.csv = "y";
  open_salt_outputs();
  SaltCalendar cal;
  cal.day_end = 1;
  cal.day = [] { hru_cs_module::hru_salt_bal(1)(40).conc = 7.0f; };
  run_calendar(cal);
  const auto d = data_lines(p.lines("hru_salt_day.txt"));
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].size(), kLead + 15u * (19u * 40u + 1u));
  EXPECT_EQ(d[0].substr(d[0].size() - 30), "     0.7000E+01     0.0000E+00");
  const auto c = p.lines("hru_salt_day.csv");
  EXPECT_EQ(std::count(c.back().begin(), c.back().end(), ','), 6 + 19 * 40 + 1 - 1);
  EXPECT_EQ(std::count(c[2].begin(), c[2].end(), ','), 6 + 19 * 40 + 1 - 1);
}

// ---- The period rule ----

struct Line {
  int jday = 0, mon = 0, yr = 0;
  std::vector<double> v;
};
std::vector<Line> object_lines(const SaltProject& p, const std::string& file, std::size_t width) {
  std::vector<Line> out;
  for (const auto& l : data_lines(p.lines(file))) {
    Line x;
    x.jday = std::atoi(l.substr(0, 6).c_str());
    x.mon = std::atoi(l.substr(6, 6).c_str());
    x.yr = std::atoi(l.substr(18, 6).c_str());
    x.v = values_at(l, kLead, width);
    out.push_back(x);
  }
  return out;
}
std::vector<Line> basin_lines(const SaltProject& p, const std::string& file) {
  std::vector<Line> out;
  for (const auto& l : p.lines(file)) {
    if (l.size() != 24 + 28 * 16 || l[0] != ' ') continue;
    if (l.find("yr") != std::string::npos) continue;
    Line x;
    x.yr = std::atoi(l.substr(0, 8).c_str());
    x.mon = std::atoi(l.substr(8, 8).c_str());
    x.jday = std::atoi(l.substr(16, 8).c_str());
    x.v = values_at(l, 24, 16);
    out.push_back(x);
  }
  return out;
}

struct SaltWritersDivisorCase {
  const char* what;
  int yr_start, day_start, years, day_end, warmup;
  const char* codes;
  int printed_days;  // days of the printed years
  int months;        // month lines written (codes permitting)
};

class SaltPeriods : public ::testing::TestWithParam<SaltWritersDivisorCase> {};

// Each day: aquifer discharge 2 kg (flux) over a steady store of 1000 kg (state); HRU surface
// runoff 1 kg/ha and a soil store of 50 kg/ha; 3 kg/ha in the soil water of each layer.
TEST_P(SaltPeriods, SumsAndMeansCoverTheDaysSummed) {
  const auto& k = GetParam();
  SaltCounts c;
  c.hru = 1;
  c.aqu = 1;
  c.ions = {"so4"};
  SaltProject p(c);
  all_rows(k.codes, false);
  open_salt_outputs();
  SaltCalendar cal;
  cal.yr_start = k.yr_start;
  cal.day_start = k.day_start;
  cal.years = k.years;
  cal.day_end = k.day_end;
  cal.warmup = k.warmup;
  cal.day = [] {
    auto& a = aquifer_module::aqu_salt_d(1)(1);
    a.gw = 2.0f;
    a.mass = 1000.0f;
    auto& h = hru_cs_module::hru_salt_bal(1)(1);
    h.surq = 1.0f;
    h.soil = 50.0f;
    for (int l = 1; l <= 2; ++l) hru_cs_module::hru_soil_cs(1)(l).salt(1) = 3.0f;
  };
  run_calendar(cal);
  const float yrs = time_module::sim_time.yrs_prt;
  const bool d = k.codes[0] == 'y', m = k.codes[1] == 'y', y = k.codes[2] == 'y', a = k.codes[3] == 'y';

  // Aquifer: gw is value 0, mass value 5; HRU: soil value 0, surq value 1.
  const auto aq_day = object_lines(p, "aquifer_salt_day.txt", 18);
  const auto aq_mon = object_lines(p, "aquifer_salt_mon.txt", 18);
  const auto aq_yr = object_lines(p, "aquifer_salt_yr.txt", 18);
  const auto aq_aa = object_lines(p, "aquifer_salt_aa.txt", 18);
  EXPECT_EQ(aq_day.size(), d ? static_cast<std::size_t>(k.printed_days) : 0u) << k.what;
  ASSERT_EQ(aq_mon.size(), m ? static_cast<std::size_t>(k.months) : 0u) << k.what;
  std::map<std::pair<int, int>, int> days_of_month;
  int first_printed_year = k.yr_start + k.warmup;
  {
    // Days summed per month, from the calendar.
    int yr = k.yr_start, ds = k.day_start;
    for (int i = 1; i <= k.years; ++i, ++yr, ds = 1) {
      const int len = (yr % 4 == 0 && (yr % 100 != 0 || yr % 400 == 0)) ? 366 : 365;
      const int last = (i == k.years && k.day_end > 0) ? std::min(len, k.day_end) : len;
      if (yr < first_printed_year) continue;
      for (int jd = ds; jd <= last; ++jd) {
        int mo = 0, dd = 0;
        time_module::ndays = month_end_days(yr);
        jday_to_mon_day(jd, mo, dd);
        days_of_month[{yr, mo}] += 1;
      }
    }
  }
  for (const auto& l : aq_mon) {
    EXPECT_NEAR(l.v[0], 2.0 * days_of_month[std::make_pair(l.yr, l.mon)], 1e-3) << k.what << " month " << l.mon;
    EXPECT_NEAR(l.v[5], 1000.0, 1e-3) << k.what << " month " << l.mon;
  }
  const auto hru_mon = object_lines(p, "hru_salt_mon.txt", 15);
  for (const auto& l : hru_mon) {
    EXPECT_NEAR(l.v[0], 50.0, 1e-3) << k.what;
    EXPECT_NEAR(l.v[1], days_of_month[std::make_pair(l.yr, l.mon)], 1e-3) << k.what;
  }
  ASSERT_EQ(aq_yr.size(), y ? static_cast<std::size_t>(k.years - k.warmup) : 0u);
  for (const auto& l : aq_yr) {
    int days = 0;
    for (const auto& [key, n] : days_of_month)
      if (key.first == l.yr) days += n;
    EXPECT_NEAR(l.v[0], 2.0 * days, 1e-2) << k.what;
    EXPECT_NEAR(l.v[5], 1000.0, 1e-3) << k.what;
  }
  ASSERT_EQ(aq_aa.size(), a ? 1u : 0u);
  if (a) {
    EXPECT_NEAR(aq_aa[0].v[0], 2.0 * k.printed_days / yrs, 1e-2) << k.what;
    EXPECT_NEAR(aq_aa[0].v[5], 1000.0, 1e-3) << k.what;
    const auto hru_aa = object_lines(p, "hru_salt_aa.txt", 15);
    ASSERT_EQ(hru_aa.size(), 1u);
    EXPECT_NEAR(hru_aa[0].v[0], 50.0, 1e-3);
    EXPECT_NEAR(hru_aa[0].v[1], k.printed_days / yrs, 1e-2);
    // The basin: soil water salt of one 10-ha HRU, 2 layers of 3 kg/ha, is a steady 60 kg;
    // its whole-run runoff is the HRU's, times the area.
    const auto b = basin_lines(p, "basin_salt_aa.txt");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NEAR(b[0].v[24], 60.0, 1e-3) << k.what;
    EXPECT_NEAR(b[0].v[2], 10.0 * k.printed_days / yrs, 1e-1) << k.what;
    EXPECT_NEAR(b[0].v[1], 2.0 * k.printed_days / yrs, 1e-2) << k.what;
  }
  if (m) {
    // Basin months run in warm-up years too, and their states are means of the days summed.
    for (const auto& l : basin_lines(p, "basin_salt_mon.txt")) EXPECT_NEAR(l.v[24], 60.0, 1e-3) << k.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calendars, SaltPeriods,
    ::testing::Values(SaltWritersDivisorCase{"whole year", 2001, 1, 1, 0, 0, "yyyy", 365, 12},
                      SaltWritersDivisorCase{"leap year", 2004, 1, 1, 0, 0, "yyyy", 366, 12},
                      SaltWritersDivisorCase{"one warm-up year", 2003, 1, 2, 0, 1, "yyyy", 366, 12},
                      SaltWritersDivisorCase{"run starts mid-month", 2001, 46, 1, 0, 0, "yyyy", 320, 11},
                      SaltWritersDivisorCase{"run ends mid-month", 2001, 1, 1, 45, 0, "yyyy", 45, 2},
                      SaltWritersDivisorCase{"warm-up and a short last year", 2001, 1, 2, 100, 1, "nyyy", 100, 4},
                      SaltWritersDivisorCase{"months and days off", 2001, 1, 2, 0, 0, "nnyy", 730, 24}),
    [](const auto& info) {
      std::string s = info.param.what;
      for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

// ---- Basin totals and the day's clearing ----

TEST(SaltBasin, TotalsAreTheAreaWeightedSumsOfTheObjects) {
  SaltCounts c;  // two HRUs of 10 and 20 ha, one aquifer, eight ions
  c.recall = 3;
  SaltProject p(c);
  all_rows("yyyy", false);
  // Only the first recall object has salt records.
  recall_cs_module::recall_salt_ps_day.allocate(1, 1);
  recall_cs_module::recall_salt_in_day.allocate(1, 1);
  recall_cs_module::recall_salt_ps_day(1).salt.allocate(1, 8, 0.0f);
  recall_cs_module::recall_salt_in_day(1).salt.allocate(1, 8, 0.0f);
  open_salt_outputs();
  SaltCalendar cal;
  cal.day_end = 40;
  std::map<int, double> lat_by_day;
  cal.day = [&] {
    const int jd = time_module::sim_time.jday;
    double lat = 0.0;
    for (int j = 1; j <= 2; ++j) {
      for (int i = 1; i <= 8; ++i) {
        auto& h = hru_cs_module::hru_salt_bal(j)(i);
        h.latq = 0.01f * static_cast<float>(i * j + jd % 5);
        h.fert = 2.0e-9f;  // 4.8e-7 kg over all ions and HRUs: below a milligram
        h.dryd = 2.0e-9f;
        lat += h.latq * 10.0 * j;
      }
      auto& s = hru_cs_module::hru_soil_cs(j);
      s(1).salt_min(1) = 2.0f;
      s(1).salt_min(2) = 0.3f;
      s(1).salt_min(3) = 0.5f;
      s(2).salt_min = s(1).salt_min;
    }
    lat_by_day[jd] = lat;
    aquifer_module::cs_aqu(1).salt_min(5) = 1.0f;
    recall_cs_module::recall_salt_ps_day(1).salt(3) = 4.0f;
  };
  run_calendar(cal);
  const auto days = basin_lines(p, "basin_salt_day.txt");
  ASSERT_EQ(days.size(), 40u);
  const auto hru_days = object_lines(p, "hru_salt_day.txt", 15);
  ASSERT_EQ(hru_days.size(), 80u);
  for (std::size_t d = 0; d < days.size(); ++d) {
    const auto& b = days[d];
    EXPECT_NEAR(b.v[0], lat_by_day[b.jday], 1e-3) << b.jday;
    // The same total from the HRU table's latq columns (values 16..23).
    double from_table = 0.0;
    for (int j = 1; j <= 2; ++j)
      for (int i = 0; i < 8; ++i) from_table += hru_days[2 * d + j - 1].v[16 + i] * 10.0 * j;
    EXPECT_NEAR(b.v[0], from_table, 1e-2);
    EXPECT_EQ(b.v[15], 0.0);  // fert: reported as none
    EXPECT_NEAR(b.v[13], 8 * 2.0e-9 * 30, 1e-12);  // dryd: kept as it is
    EXPECT_NEAR(b.v[18], 4.0, 1e-6);           // the one recall object with salt
    // Soil minerals: 2.8 % of 0.1 m and 0.2 m of soil at 1.5 Mg/m3 over 10 and 20 ha.
    EXPECT_NEAR(b.v[25], 3.78e6, 5.0);
    // Aquifer minerals: 1 % of 150000 x 2 x 1000 kg per ha over the aquifer's 80 ha.
    EXPECT_NEAR(b.v[27], 2.4e8, 1e2);
  }
  // The month line sums the HRU month lines, weighted by area.
  const auto mon = basin_lines(p, "basin_salt_mon.txt");
  const auto hru_mon = object_lines(p, "hru_salt_mon.txt", 15);
  ASSERT_EQ(mon.size(), 2u);
  for (std::size_t m = 0; m < 2; ++m) {
    double s = 0.0;
    for (int j = 1; j <= 2; ++j)
      for (int i = 0; i < 8; ++i) s += hru_mon[2 * m + j - 1].v[16 + i] * 10.0 * j;
    EXPECT_NEAR(mon[m].v[0], s, 1e-1);
  }
}

TEST(SaltBasin, ClearsTheDayTermsAndKeepsTheStates) {
  SaltProject p(one_of_each({"so4", "ca"}));
  namespace hc = hru_cs_module;
  for (int i = 1; i <= 2; ++i) {
    auto& h = hc::hru_salt_bal(1)(i);
    h = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    hc::wet_salt_d(1)(i) = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    aquifer_module::aqu_salt_d(1)(i) = {1, 2, 3, 4, 5, 6, 7, 8};
    reservoir_module::res_salt_d(1)(i) = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int f = 0; f < 8; ++f) vk_channel_module::ch_salt_d(1)(i).val[f] = static_cast<float>(f + 1);
    ru_module::ru_salt_bal_d(1)(12, i) = 3.0f;
    ru_module::ru_hru_salt_d(1).hd_cs(3).salt(i) = 3.0f;
  }
  recall_cs_module::recall_salt_ps_day.allocate(1, 1);
  recall_cs_module::recall_salt_ps_day(1).salt.allocate(1, 2, 6.0f);
  auto& t = time_module::sim_time;
  t.yr = 2001;
  t.jday = 10;
  t.day_start = 1;
  t.mon = 1;
  t.day = 10;
  run_needs_module::balance_checks.basin_salt = true;  // no basin table is open: the check asks for the record
  decide_run_needs();
  write_basin_salt_outputs();

  const auto& h1 = hc::hru_salt_bal(1)(1);
  const auto& h2 = hc::hru_salt_bal(1)(2);
  EXPECT_EQ(h1.soil, 0.0f);
  EXPECT_EQ(h1.dssl, 0.0f);
  EXPECT_EQ(h1.uptk, 0.0f);
  EXPECT_EQ(h1.conc, 20.0f);
  EXPECT_EQ(h2.dssl, 2.0f);  // only the first entry holds the dissolution
  const auto& w = hc::wet_salt_d(1)(2);
  EXPECT_EQ(w.in + w.out + w.seep + w.fert + w.irr + w.div, 0.0f);
  EXPECT_EQ(w.mass, 7.0f);
  EXPECT_EQ(w.vol_m3, 9.0f);
  const auto& a1 = aquifer_module::aqu_salt_d(1)(1);
  const auto& a2 = aquifer_module::aqu_salt_d(1)(2);
  EXPECT_EQ(a1.dssl + a1.rchg + a1.seep + a1.gw + a1.irr + a1.div, 0.0f);
  EXPECT_EQ(a2.dssl, 1.0f);
  EXPECT_EQ(a2.mass, 7.0f);
  const auto& r = reservoir_module::res_salt_d(1)(1);
  EXPECT_EQ(r.in + r.out + r.seep + r.fert + r.irr + r.div, 0.0f);
  EXPECT_EQ(r.mass, 7.0f);
  const auto& ch = vk_channel_module::ch_salt_d(1)(2);
  EXPECT_EQ(ch.val[1] + ch.val[4] + ch.val[5], 0.0f);          // gw, irr, div
  EXPECT_EQ(ch.val[0] + ch.val[2] + ch.val[3], 1.0f + 3.0f + 4.0f);  // in, out, seep kept
  EXPECT_EQ(ru_module::ru_salt_bal_d(1)(12, 2), 0.0f);
  EXPECT_EQ(ru_module::ru_hru_salt_d(1).hd_cs(3).salt(2), 0.0f);
  EXPECT_EQ(recall_cs_module::recall_salt_ps_day(1).salt(2), 0.0f);
  // The day record was formed before the clearing: 10 ha times the two ions' runoff.
  EXPECT_FLOAT_EQ(salt_output_module::bsn_salt_d.sur_kg, 10.0f * (3.0f + 3.0f));
  EXPECT_FLOAT_EQ(salt_output_module::bsn_salt_d.ptso_kg, 12.0f);
}

// ---- Routing units ----

TEST(SaltRoutingUnit, LinesAreSumsOfTheDaysAndTheDayRecordIsCleared) {
  SaltCounts c;
  c.hru = 0;
  c.aqu = 0;
  c.ru = 1;
  c.ions = {"so4", "cl"};
  SaltProject p(c);
  all_rows("yyyy", false);
  open_salt_outputs();
  SaltCalendar cal;
  cal.years = 2;
  cal.warmup = 1;
  cal.day = [] {
    // The unit's HRUs deliver 1 kg of cl in surface runoff and take up 0.5 kg of so4 a day.
    ru_module::ru_hru_salt_d(1).hd_cs(3).salt(2) += 1.0f;
    ru_module::ru_salt_bal_d(1)(19, 1) += 0.5f;
  };
  run_calendar(cal);
  const auto day = object_lines(p, "rout_unit_salt_day.txt", 15);
  ASSERT_EQ(day.size(), 365u);  // the warm-up year writes nothing
  for (const auto& l : day) {
    EXPECT_EQ(l.v[5], 1.0) << l.jday;  // surq of cl: one day's mass, not a running sum
    EXPECT_EQ(l.v[28], 0.5);          // uptk of so4
  }
  const auto mon = object_lines(p, "rout_unit_salt_mon.txt", 15);
  ASSERT_EQ(mon.size(), 12u);
  EXPECT_EQ(mon[1].v[5], 28.0);
  const auto aa = object_lines(p, "rout_unit_salt_aa.txt", 15);
  ASSERT_EQ(aa.size(), 1u);
  EXPECT_NEAR(aa[0].v[5], 365.0, 1e-3);  // the printed year's sum over one printed year
  EXPECT_NEAR(aa[0].v[28], 182.5, 1e-3);
}

// Routing units take their HRU elements' salt balance by the element's share, so that the units
// together hold the basin's salt once, whether an HRU lies in one unit or is split between two.
class SaltUnitShares : public ::testing::TestWithParam<float> {};

TEST_P(SaltUnitShares, UnitsTogetherHoldTheBasinSaltOnce) {
  const float share = GetParam();  // share of HRU 2 (20 ha) in unit 1; the rest lies in unit 2
  SaltCounts c;
  c.ru = 2;
  SaltProject p(c);
  const auto& oc = object_counts_module::object_counts;
  namespace rm = ru_module;
  namespace om = objects_module;
  run_needs_module::balance_checks.basin_salt = true;  // the check reads the basin day record
  run_needs_module::balance_checks.ru_constituents = true;  // and the units' day records
  decide_run_needs();
  for (int j = 1; j <= 2; ++j) {
    auto& o = om::spatial_object(oc.first_hru + j - 1);
    o.itype = om::OBJ_HRU;
    o.aux_out.assign(oc.first_hru + j - 1);
    o.area_ha = hru_module::hru(j).area_ha;  // 10 and 20 ha
    for (int i = 1; i <= 8; ++i) {
      auto& h = hru_cs_module::hru_salt_bal(j)(i);
      h.rain = 0.1f * static_cast<float>(i);
      h.uptk = 0.5f * static_cast<float>(j);
      h.dssl = 2.0f;
    }
  }
  // Unit 1 holds all of HRU 1 and part of HRU 2, unit 2 the rest of HRU 2 and 5 ha without an
  // element; an element's fraction is its share of the unit's area (a fraction of 1 takes the
  // whole object).
  const float a2 = 20.0f * share, b2 = 20.0f - a2;
  rm::ru.allocate(0, 2);
  rm::ru_d.allocate(1, 2);
  rm::ru(1).area_km2 = (10.0f + a2) / 100.0f;
  rm::ru(2).area_km2 = (b2 + 5.0f) / 100.0f;
  struct El {
    int unit, hru;
    float frac;
  };
  std::vector<El> els = {{1, 1, 10.0f / (10.0f + a2)}};
  if (a2 > 0.0f) els.push_back({1, 2, a2 / (10.0f + a2)});
  if (b2 > 0.0f) els.push_back({2, 2, b2 / (b2 + 5.0f)});
  const int ne = static_cast<int>(els.size());
  rm::ru_elem.allocate(1, ne);
  rm::ru_def.allocate(1, 2);
  for (int u = 1; u <= 2; ++u) rm::ru_def(u).elem.allocate(1, ne, 0);
  for (int e = 1; e <= ne; ++e) {
    const El& x = els[static_cast<std::size_t>(e - 1)];
    auto& el = rm::ru_elem(e);
    el.obj = oc.first_hru + x.hru - 1;
    el.obtyp_no = x.hru;
    el.frac = x.frac;
    el.dr.flo = 1.0f;
    auto& d = rm::ru_def(x.unit);
    d.elem_tot += 1;
    d.elem(d.elem_tot) = e;
  }
  double rain = 0.0, uptk = 0.0, dssl = 0.0;
  for (int u = 1; u <= 2; ++u) {
    auto& o = om::spatial_object(oc.first_ru + u - 1);
    o.num = u;  // routing unit u
    o.hyd_count = 5;
    o.hd.allocate(1, 5);
    o.day_cur = o.day_max = 1;
    o.hyd_flo.allocate(1, 1, 1, 1, 0.0f);
    o.aux_out.assign(oc.first_ru + u - 1);
    ru_control(oc.first_ru + u - 1);
    const auto& bal = rm::ru_salt_bal_d(u);
    for (int i = 1; i <= 8; ++i) {
      rain += bal(14, i);
      uptk += bal(19, i);
    }
    dssl += bal(2, 1);
  }
  write_basin_salt_outputs();
  const auto& b = salt_output_module::bsn_salt_d;
  EXPECT_NEAR(rain, b.rain_kg, 1e-3) << share;
  EXPECT_NEAR(uptk, b.uptk_kg, 1e-3);
  EXPECT_NEAR(dssl, b.dssl_kg, 1e-3);
  EXPECT_NEAR(b.dssl_kg, 2.0 * 30.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Shares, SaltUnitShares, ::testing::Values(0.0f, 0.25f, 1.0f),
                         [](const auto& i) { return case_names::join("share", i.param); });

// A second run of the time loop in the same process (as calibration runs it) starts every
// period sum afresh: its lines repeat those of the first run.
TEST(SaltRerun, EveryRunStartsItsSumsAfresh) {
  SaltProject p(one_of_each({"so4", "cl"}));
  all_rows("nnyy", false);
  open_salt_outputs();
  SaltCalendar cal;
  cal.years = 2;
  cal.warmup = 1;
  cal.day_end = 200;  // the run ends inside July
  cal.day = [] {
    hru_cs_module::hru_salt_bal(1)(2).perc = 0.25f;
    hru_cs_module::wet_salt_d(1)(1).mass = 40.0f;
    aquifer_module::aqu_salt_d(1)(2).rchg = 1.5f;
    reservoir_module::res_salt_d(1)(1).vol_m3 = 1.0e4f;
    vk_channel_module::ch_salt_d(1)(1).val[0] = 3.0f;
    ru_module::ru_salt_bal_d(1)(11, 2) += 0.5f;
  };
  run_calendar(cal);
  std::map<std::string, std::vector<std::string>> first;
  const std::vector<std::string> files = {"hru_salt_yr.txt",       "hru_salt_aa.txt",       "wetland_salt_aa.txt",
                                          "aquifer_salt_aa.txt",   "channel_salt_yr.txt",   "reservoir_salt_aa.txt",
                                          "rout_unit_salt_aa.txt", "basin_salt_yr.txt",     "basin_salt_aa.txt"};
  for (const auto& f : files) first[f] = p.lines(f);
  run_calendar(cal);
  for (const auto& f : files) {
    const auto both = p.lines(f);
    const auto& once = first[f];
    const auto added = once.size() - data_lines(once).size();  // heading lines
    ASSERT_EQ(both.size(), once.size() + (once.size() - added)) << f;
    for (std::size_t i = added; i < once.size(); ++i) EXPECT_EQ(both[once.size() + i - added], once[i]) << f;
  }
}

// The reservoir table of a simulated reservoir balances: from one day line to the next the
// stored mass changes by in - out - seep, and a month's flux sums carry the store from the end
// of the month before to the end of the month.
TEST(SaltStores, ReservoirStoreChangesByItsInflowLessItsOutflows) {
  SaltProject p(one_of_each({"so4", "cl"}));
  all_rows("yynn", false);
  open_salt_outputs();
  namespace rm = reservoir_module;
  namespace om = objects_module;
  const int ob = object_counts_module::object_counts.first_res;
  rm::res_ob.allocate(0, 1);
  rm::res_ob(1).ob = ob;
  rm::res_water_cs.allocate(1, 1);
  rm::res_water_cs(1).salt.allocate(1, 2, 800.0f);
  rm::res_water_cs(1).salt_conc.allocate(1, 2, 8.0f);
  rm::res_stor.allocate(0, 1);
  rm::res_stor(1).flo = 1.0e5f;
  rm::res_wb_d.allocate(1, 1);
  rm::res_wb_d(1).seep = 150.0f;
  auto& oc = om::object_constituents(ob);
  oc.hin_cs.allocate(1, 1);
  oc.hin_cs(1).salt.allocate(1, 2, 0.0f);
  oc.hd_cs.allocate(1, 1);
  oc.hd_cs(1).salt.allocate(1, 2, 0.0f);
  rm::WATER_BODY_DAY water_day;
  SaltCalendar cal;
  cal.day_end = 59;
  cal.day = [&] {
    const int jd = time_module::sim_time.jday;
    oc.hin_cs(1).salt(1) = 5.0f + static_cast<float>(jd % 3);
    oc.hin_cs(1).salt(2) = 1.0f;
    water_day.res_outflow.flo = 1000.0f + 100.0f * static_cast<float>(jd % 4);
    reservoir_salt_balance(water_day, 1);
  };
  run_calendar(cal);
  // Values of a 2-ion line: in 0-1, out 2-3, seep 4-5, fert 6-7, irr 8-9, div 10-11, mass 12-13.
  const auto days = object_lines(p, "reservoir_salt_day.txt", 15);
  ASSERT_EQ(days.size(), 59u);
  double prev[2] = {800.0, 800.0};
  for (const auto& d : days)
    for (int i = 0; i < 2; ++i) {
      const double change = d.v[static_cast<std::size_t>(12 + i)] - prev[i];
      const double net = d.v[static_cast<std::size_t>(i)] - d.v[static_cast<std::size_t>(2 + i)] -
                         d.v[static_cast<std::size_t>(4 + i)];
      EXPECT_NEAR(change, net, 2e-3 * (1.0 + std::fabs(net))) << "day " << d.jday << " ion " << i + 1;
      prev[i] = d.v[static_cast<std::size_t>(12 + i)];
    }
  const auto months = object_lines(p, "reservoir_salt_mon.txt", 15);
  ASSERT_EQ(months.size(), 2u);
  const double jan_end = days[30].v[12], feb_end = days[58].v[12];
  const auto& feb = months[1].v;
  EXPECT_NEAR(feb_end - jan_end, feb[0] - feb[2] - feb[4], 1e-2);
}

}  // namespace

// ---- A channel's store in its table follows its columns ----

// Three days of a reach's salt step (inflow, seepage, routing, balance) written by the channel
// salt writer: from one day's line to the next, the stored mass changes by inflow − outflow −
// seepage as the same lines report them, and each line's mass is the reach's store that day.
TEST(SaltChannelStore, DayToDayTheStoreChangesByWhatItsColumnsSay) {
  SaltCounts k;
  k.hru = 1;
  k.aqu = 0;
  k.chandeg = 1;
  k.ions = {"so4"};
  SaltProject p(k);
  namespace vkm = vk_channel_module;
  vkm::vk_channel_records_ensure(1);
  for (auto* a : {&vkm::ch_salt_d, &vkm::ch_salt_m, &vkm::ch_salt_y, &vkm::ch_salt_a})
    for (auto& l : *a) l.allocate(1, 1);
  constituent_mass_module::cs_work_records_allocate();
  vkm::CHANNEL_DAY work;  // the channel's day record
  work.ich = 1;
  vkm::ch_water(1).salt.allocate(1, 1, 0.0f);
  vkm::ch_water(1).salt(1) = 50.0f;
  auto& pc = basin_module::basin_print_codes;
  salt_test::set_row(pc.channel_salt, "ynnn");
  pc.csv = "n";
  open_salt_outputs();

  struct Day {
    float in_kg, water_m3, seep_m3, route;
  };
  const Day days[] = {{40.0f, 2000.0f, 500.0f, 0.6f}, {0.0f, 1000.0f, 0.0f, 0.5f}, {12.0f, 800.0f, 200.0f, 0.9f}};
  std::vector<float> stores;
  int d = 0;
  reservoir_module::WATER_BODY_DAY water_day;
  SaltCalendar cal;
  cal.day_end = 3;
  cal.day = [&] {
    const Day& x = days[d++];
    work.cs_in_work = constituent_mass_module::cs_mass_zero_record();
    work.cs_out_work = constituent_mass_module::cs_mass_zero_record();
    work.cs_in_work.salt(1) = x.in_kg;
    channel_cs_seepage(work, x.water_m3, x.seep_m3);
    channel_cs_routing(work, x.route);
    channel_cs_balance(work, x.water_m3 - x.seep_m3);
    stores.push_back(vkm::ch_water(1).salt(1));
  };
  run_calendar(cal);

  const auto lines = data_lines(p.lines("channel_salt_day.txt"));
  ASSERT_EQ(lines.size(), 3u);
  float previous = 50.0f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto v = values_at(lines[i], kLead, 18);  // in, gw, out, seep, irr, div, mass, conc
    ASSERT_GE(v.size(), 7u) << lines[i];
    EXPECT_NEAR(v[6] - previous, v[0] - v[2] - v[3] + v[5], 1e-4 * std::max(1.0, v[6])) << "day " << i + 1;
    EXPECT_NEAR(v[6], stores[i], 1e-4 * std::max(1.0f, stores[i])) << "day " << i + 1;
    previous = static_cast<float>(v[6]);
  }
}

// The same for an HRU's wetland: three days of its salt step and the wetland salt table.
TEST(SaltWetlandStore, DayToDayTheStoreChangesByWhatItsColumnsSay) {
  SaltCounts k;
  k.hru = 1;
  k.aqu = 0;
  k.wetland_hrus = {1};
  k.ions = {"so4"};
  SaltProject p(k);
  auto& wet = hru_cs_module::hru_wet_cs;
  wet.allocate(1, 1);
  wet(1).salt.allocate(1, 1, 0.0f);
  wet(1).salt_conc.allocate(1, 1, 0.0f);
  wet(1).salt(1) = 30.0f;
  hru_module::hru_wet_stor.allocate(1, 1);
  hru_module::hru_wet_bal.allocate(1, 1);
  const int iob = object_counts_module::object_counts.first_hru;
  auto& oc = objects_module::object_constituents;
  oc.allocate(1, iob);
  oc(iob).hin_sur_cs.allocate(1, 1);
  oc(iob).hin_sur_cs(1).salt.allocate(1, 1, 0.0f);
  auto& pc = basin_module::basin_print_codes;
  salt_test::set_row(pc.wetland_salt, "ynnn");
  pc.csv = "n";
  open_salt_outputs();

  struct Day {
    float in_kg, volume_m3, release_m3, seep_m3;
  };
  const Day days[] = {{20.0f, 5000.0f, 1000.0f, 500.0f}, {0.0f, 4000.0f, 0.0f, 800.0f}, {8.0f, 6000.0f, 3000.0f, 0.0f}};
  std::vector<float> stores;
  int d = 0;
  reservoir_module::WATER_BODY_DAY water_day;
  SaltCalendar cal;
  cal.day_end = 3;
  cal.day = [&] {
    const Day& x = days[d++];
    oc(iob).hin_sur_cs(1).salt(1) = x.in_kg;
    hru_module::hru_wet_stor(1).flo = x.volume_m3;
    water_day.res_outflow.flo = x.release_m3;
    hru_module::hru_wet_bal(1).seepage = -x.seep_m3;
    hru_wetland_salt(water_day, iob, 1);
    stores.push_back(wet(1).salt(1));
  };
  run_calendar(cal);

  const auto lines = data_lines(p.lines("wetland_salt_day.txt"));
  ASSERT_EQ(lines.size(), 3u);
  double previous = 30.0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // in, out, seep, fert, irr, div, mass, conc of the ion, then the volume
    std::istringstream items(lines[i].substr(kLead));
    std::vector<double> v;
    for (double x; items >> x;) v.push_back(x);
    ASSERT_GE(v.size(), 7u) << lines[i];
    EXPECT_NEAR(v[6] - previous, v[0] - v[1] - v[2] + v[3] + v[4] + v[5], 1e-4 * std::max(1.0, v[6]))
        << "day " << i + 1;
    EXPECT_NEAR(v[6], stores[i], 1e-4 * std::max(1.0f, stores[i])) << "day " << i + 1;
    EXPECT_NE(v[6], previous) << "day " << i + 1;  // every day moves salt
    previous = v[6];
  }
}

namespace {

// The HRUs copy their day's salt paths and stores into their balance records only when the HRU,
// routing-unit or basin table prints or a balance check reads them; no other table needs them.
TEST(SaltTablesOff, HruDayCopiesOnlyForTheirReaders) {
  struct Case {
    const char* name;
    basin_module::PRINT_PERIOD_SWITCHES basin_module::BASIN_PRINT_CODES::*row;  // the one row on; null none
    bool balance;
    bool copied;
  };
  using P = basin_module::BASIN_PRINT_CODES;
  const Case cases[] = {{"none", nullptr, false, false},          {"aquifer", &P::aquifer_salt, false, false},
                        {"channel", &P::channel_salt, false, false}, {"hru", &P::hru_salt, false, true},
                        {"unit", &P::rout_unit_salt, false, true},   {"basin", &P::basin_salt, false, true},
                        {"balance", nullptr, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaltProject p(one_of_each({"so4"}));
    all_rows("nnnn", false);
    if (c.row != nullptr) set_row(basin_module::basin_print_codes.*c.row, "nnny");
    run_needs_module::balance_checks.basin_salt = c.balance;
    open_salt_outputs();  // the set-up opens the tables before the decision
    decide_run_needs();
    EXPECT_EQ(run_needs_module::run_needs.hru_salt_day_record, c.copied);
    plat::close_all_units();
  }
}

// With every salt table off, the per-object writers keep no period sums (nothing is allocated
// for them), and the basin day record is formed only when a balance check asks for it.
TEST(SaltTablesOff, NoObjectSumsAreKeptAndTheBasinDayOnlyForABalance) {
  for (const bool balance : {false, true}) {
    SCOPED_TRACE(balance ? "balance on" : "balance off");
    SaltProject p(one_of_each({"so4"}));
    all_rows("nnnn", false);
    open_salt_outputs();
    run_needs_module::balance_checks.basin_salt = balance;
    decide_run_needs();
    SaltCalendar cal;
    cal.day_end = 3;
    cal.day = [] {
      hru_cs_module::hru_salt_bal(1)(1).perc = 0.5f;
      hru_cs_module::wet_salt_d(1)(1).out = 7.0f;
    };
    run_calendar(cal);
    EXPECT_FALSE(salt_output_module::wet_salt_m.allocated());
    EXPECT_FALSE(salt_output_module::hru_salt_m.allocated());
    // The last day's basin record: the HRU's percolated salt over its area, kg; none without
    // a balance that reads it.
    EXPECT_FLOAT_EQ(salt_output_module::bsn_salt_d.perc_kg, balance ? 0.5f * hru_module::hru(1).area_ha : 0.0f);
    EXPECT_GT(hru_module::hru(1).area_ha, 0.0f);
    // The day terms are cleared at the day's end when the balance reads them; with nothing that
    // reads them they are left as the day set them.
    EXPECT_FLOAT_EQ(hru_cs_module::hru_salt_bal(1)(1).perc, balance ? 0.0f : 0.5f);
  }
}

}  // namespace
