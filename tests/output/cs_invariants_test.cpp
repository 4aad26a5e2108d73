// Invariants across the other-constituent (cs) families on two HRUs and one aquifer: the
// basin's land terms are the area-weighted sums of the HRU terms in every period, its
// groundwater terms those of the aquifer; and the basin writer leaves every day record ready
// for the next day (fluxes zero, stores kept).
#include <gtest/gtest.h>

#include <map>

#include "constituents/recall_cs_module.h"
#include "output/cs_output_support.h"

namespace {

using namespace cs_out_test;

// Basin field -> HRU field (record order) for the 18 land terms.
constexpr int kHruOf[18] = {3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

float day_value(int j, int f, int k, int jday) {
  return 0.001f * static_cast<float>((jday * 7 + f * 13 + k * 5 + j * 3) % 29) + 0.0005f * static_cast<float>(f);
}

struct Table {
  std::map<std::pair<int, int>, std::vector<double>> rows;  // (jday, unit) -> values
};

Table object_table(const CsProject& p, const std::string& file, std::size_t width) {
  Table t;
  for (const auto& l : data_lines(p.lines(file)))
    t.rows[{std::atoi(l.substr(0, 6).c_str()), std::atoi(l.substr(24, 8).c_str())}] = values_at(l, 40, width);
  return t;
}
Table basin_table(const CsProject& p, const std::string& file) {
  Table t;
  for (const auto& l : data_lines(p.lines(file)))
    t.rows[{std::atoi(l.substr(16, 8).c_str()), 0}] = values_at(l, 24, 16);
  return t;
}

TEST(CsInvariants, BasinLandTermsAreTheAreaWeightedHruTermsInEveryPeriod) {
  Counts c;
  c.hru = 2;
  c.aqu = 1;
  CsProject p(c);
  CsProject::rows("y", "y", "y", "y", false);
  open_cs_outputs();
  Calendar cal;
  cal.years = 1;
  cal.day_end = 75;
  cal.day = [] {
    const int jd = time_module::sim_time.jday;
    for (int j = 1; j <= 2; ++j) {
      for (int k = 1; k <= 3; ++k) {
        auto& b = hru_cs_module::hru_cs_bal(j)(k);
        float* f[18] = {&b.surq, &b.sedm, &b.latq, &b.urbq, &b.wetq, &b.tile, &b.perc, &b.gwup, &b.wtsp,
                        &b.irsw, &b.irgw, &b.irwo, &b.rain, &b.dryd, &b.fert, &b.uptk, &b.rctn, &b.sorb};
        for (int q = 0; q < 18; ++q) *f[q] = day_value(j, q + 1, k, jd);
      }
    }
    auto& a = aquifer_module::aqu_cs_d(1);
    for (int k = 1; k <= 3; ++k) {
      a(k).gw = day_value(3, 1, k, jd);
      a(k).rchg = day_value(3, 2, k, jd);
      a(k).seep = day_value(3, 3, k, jd);
      a(k).rctn = day_value(3, 4, k, jd);
      a(k).sorb = day_value(3, 5, k, jd);
    }
  };
  run_calendar(cal);

  const float area[3] = {0.0f, hru_module::hru(1).area_ha, hru_module::hru(2).area_ha};
  for (const char* period : {"day", "mon", "yr", "aa"}) {
    const Table h = object_table(p, std::string("hru_cs_") + period + ".txt", 15);
    const Table b = basin_table(p, std::string("basin_cs_") + period + ".txt");
    const Table a = object_table(p, std::string("aquifer_cs_") + period + ".txt", 18);
    ASSERT_FALSE(b.rows.empty()) << period;
    for (const auto& [key, basin] : b.rows) {
      const int jday = key.first;
      for (int k = 1; k <= 3; ++k) {
        const std::size_t base = static_cast<std::size_t>((k - 1) * 29);
        for (int f = 0; f < 18; ++f) {
          double want = 0.0;
          for (int j = 1; j <= 2; ++j)
            want += area[j] * h.rows.at({jday, j})[static_cast<std::size_t>(kHruOf[f] * 3 + k - 1)];
          EXPECT_NEAR(basin[base + static_cast<std::size_t>(f)], want, 2e-3 * std::abs(want) + 1e-4)
              << period << " day " << jday << " field " << f << " constituent " << k;
        }
        // gw, rchg, seep, rct_aq, srb_aq of the basin: the aquifer's gw, rchg, seep, rctn, sorb.
        const auto& aq = a.rows.at({jday, 1});
        const std::size_t basin_col[5] = {22, 23, 24, 25, 26}, aqu_col[5] = {0, 1, 2, 6, 5};
        for (int q = 0; q < 5; ++q) {
          const double want = aq[aqu_col[q] * 3 + static_cast<std::size_t>(k - 1)];
          EXPECT_NEAR(basin[base + basin_col[q]], want, 2e-3 * std::abs(want) + 1e-5) << period << " aquifer " << q;
        }
      }
    }
  }
}

TEST(CsInvariants, BasinWriterLeavesDayRecordsReadyForTheNextDay) {
  Counts c;
  c.hru = 1;
  c.aqu = 1;
  c.chandeg = 1;
  c.res = 1;
  c.ru = 1;
  c.recall = 1;
  c.ncs = 4;  // the resets reach every constituent, beyond the basin's three
  CsProject p(c);
  CsProject::rows("n", "n", "n", "n", false);
  recall_cs_module::recall_cs_ps_day.allocate(1, 1);
  recall_cs_module::recall_cs_ps_day(1).cs.allocate(1, 4, 0.0f);
  open_cs_outputs();
  auto fill = [] {
    auto& h = hru_cs_module::hru_cs_bal(1)(4);
    h.sl = h.surq = h.sorb = h.conc = h.srbd = 1.0f;
    auto& w = hru_cs_module::wet_cs_d(1)(4);
    w.in = w.div = w.irrg = w.mass = w.conc = w.vol = 1.0f;
    auto& a = aquifer_module::aqu_cs_d(1)(4);
    a.gw = a.irr = a.rctn = a.mass = a.conc = a.srbd = 1.0f;
    auto& r = reservoir_module::res_cs_d(1)(4);
    r.in = r.irrg = r.setl = r.mass = r.vol = 1.0f;
    auto& ch = vk_channel_module::ch_cs_d(1)(4);
    for (int f = 1; f <= 8; ++f) ch(f) = 1.0f;
    recall_cs_module::recall_cs_ps_day(1).cs(4) = 1.0f;
    ru_module::ru_hru_cs_d(1).hd_cs(3).cs(4) = 1.0f;
    ru_module::ru_cs_bal_d(1)(14, 4) = 1.0f;
  };
  // Warm-up day: the family writers do not run; the basin writer resets the routing unit too.
  basin_module::basin_print_codes.warmup_years = 1;
  auto& t = time_module::sim_time;
  t = {};
  t.yr = 2001;
  t.yr_count = 1;
  t.nbyr = 2;
  t.jday = t.day = t.mon = t.day_start = 1;
  fill();
  write_basin_cs_outputs();
  const auto& h = hru_cs_module::hru_cs_bal(1)(4);
  EXPECT_EQ(h.sl + h.surq + h.sorb, 0.0f);
  EXPECT_EQ(h.conc + h.srbd, 2.0f);
  const auto& w = hru_cs_module::wet_cs_d(1)(4);
  EXPECT_EQ(w.in + w.div + w.irrg, 0.0f);
  EXPECT_EQ(w.mass + w.conc + w.vol, 3.0f);
  const auto& a = aquifer_module::aqu_cs_d(1)(4);
  EXPECT_EQ(a.gw + a.irr + a.rctn, 0.0f);
  EXPECT_EQ(a.mass + a.conc + a.srbd, 3.0f);
  const auto& r = reservoir_module::res_cs_d(1)(4);
  EXPECT_EQ(r.in + r.irrg, 0.0f);
  EXPECT_EQ(r.setl + r.mass + r.vol, 3.0f);
  auto ch = vk_channel_module::ch_cs_d(1)(4);
  using namespace vk_channel_module;
  EXPECT_EQ(ch(SF_GW) + ch(SF_IRR) + ch(SF_DIV), 0.0f);
  EXPECT_EQ(ch(SF_IN) + ch(SF_OUT) + ch(SF_SEEP) + ch(SF_MASS) + ch(SF_CONC), 5.0f);
  EXPECT_EQ(recall_cs_module::recall_cs_ps_day(1).cs(4), 0.0f);
  EXPECT_EQ(ru_module::ru_hru_cs_d(1).hd_cs(3).cs(4), 0.0f);
  EXPECT_EQ(ru_module::ru_cs_bal_d(1)(14, 4), 0.0f);

  // Past the warm-up the routing unit's own writer starts its record again, not the basin's.
  t.yr_count = 2;
  fill();
  write_basin_cs_outputs();
  EXPECT_EQ(ru_module::ru_hru_cs_d(1).hd_cs(3).cs(4), 1.0f);
  EXPECT_EQ(ru_module::ru_cs_bal_d(1)(14, 4), 1.0f);
}

}  // namespace
