// Whole runs of the coupled example (examples/coupled): day by day, the water handed between the
// watershed and KARSTEL closes. A probe wraps the command loop's call of the coupled day, so the
// test sees the watershed and the aquifer just before and just after each day's exchange. Every
// check runs on the example, whose channels gain from the aquifer, and on the example with its
// aquifer started low as after a drought, whose channels lose water to it.
//
// What is checked, every day of the two years:
// - the recharge delay: each HRU's percolation = the recharge it hands over + the change of the
//   water held in its delay store (f / (1 - f) x the lagged recharge, f the delay factor), and
//   the lagged recharge of one HRU recomputed by hand from its printed percolation;
// - the recharge volume spread over the grid = the HRUs' lagged recharge x their areas, split
//   into what KARSTEL's recharge budget books and what falls on the fixed-head column (there
//   the model defines the recharge as leaving: the linkage log reports it);
// - the river and drain exchanges KARSTEL's budget books = what the linked channels lose and
//   gain, channel by channel; the seepage of a channel's cells is limited before the step to
//   the water the channel holds, so what a channel could not supply (a named term, booked in the
//   linkage log) stays within rounding over the whole run;
// - KARSTEL's own budget closes, and the daily groundwater balance file prints these volumes
//   (the monthly and yearly files their sums).
// Then the second year closes across the HRUs, channels, delay store and KARSTEL, and a variant
// with the water table in the soils moves groundwater into them without loss.
//
// Tolerances: the pools and exchanges are single-precision numbers of up to 1e5 m3, so sums
// agree to a relative 1e-5 of the largest term; the balance file prints four significant
// digits, so its terms are compared to 1e-3 of their size; KARSTEL's budget closes within what
// its single-precision heads explain (stated at the check).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "e2e/coupled_losing_fixture.h"
#include "e2e/run_support.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "karstel/boundary/gwf2rch7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_daily.h"
#include "linkage/qlnk_module.h"
#include "objects/command_loop.h"
#include "objects/objects_module.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"
#include "water_bodies/vk_channel_module.h"

namespace {

constexpr int kBcHrus = 4;
constexpr int kBcChannels = 3;

// One coupled day as the probe saw it; volumes in m3, depths in mm.
struct BcDay {
  int yr = 0, jday = 0;
  double perc[kBcHrus + 1] = {}, lag_before[kBcHrus + 1] = {}, lag_after[kBcHrus + 1] = {};
  double rech_taken = 0.0, rech_fixed_head = 0.0;  // grid recharge on receiving / fixed-head columns
  double flo_before[kBcChannels + 1] = {}, flo_after[kBcChannels + 1] = {};
  double seep[kBcChannels + 1] = {}, shortfall[kBcChannels + 1] = {}, drained[kBcChannels + 1] = {};
  double riv_net = 0.0, drain_out = 0.0, shortfall_total = 0.0;
  double soil_before = 0.0, soil_after = 0.0;       // water of the HRUs' soil layers
  double to_soil = 0.0, to_soil_taken = 0.0;         // moved into the soils: all, from receiving columns
  double soil_received = 0.0;                        // the HRUs' own record of what they received
  std::map<std::string, std::pair<double, double>> budget;  // KARSTEL term: rate in, rate out
};

std::vector<BcDay> bc_days;
void (*bc_coupled_day)() = nullptr;

// Water of the HRUs' soil layers, m3.
double bc_soil_layers() {
  double v = 0.0;
  const auto& soil = soil_module::soil;
  for (int h = 1; h <= kBcHrus; ++h) {
    const double area = objects_module::spatial_object(object_counts_module::object_counts.first_hru + h - 1).area_ha;
    for (int j = 1; j <= soil(h).nly; ++j) v += 10.0 * area * soil(h).phys(j).st;
  }
  return v;
}

void bc_probe() {
  namespace q = qlnk_module;
  namespace gb = karstel_grid_block;
  const auto& ch = vk_channel_module::ch_stor;
  BcDay d;
  d.yr = time_module::sim_time.yr;
  d.jday = time_module::sim_time.jday;
  for (int h = 1; h <= kBcHrus; ++h) {
    d.perc[h] = hru_module::perc(h);
    d.lag_before[h] = q::qlnk_control.hru_rech_lagged.allocated() ? q::qlnk_control.hru_rech_lagged(h) : 0.0;
  }
  for (int c = 1; c <= kBcChannels; ++c) d.flo_before[c] = ch(c).flo;
  d.soil_before = bc_soil_layers();

  bc_coupled_day();

  d.soil_after = bc_soil_layers();
  for (int h = 1; h <= kBcHrus; ++h)
    d.soil_received += 10.0 * hru_module::gwsoilq(h) *
                       objects_module::spatial_object(object_counts_module::object_counts.first_hru + h - 1).area_ha;
  const auto& ctl = q::qlnk_control;
  for (int h = 1; h <= kBcHrus; ++h) d.lag_after[h] = ctl.hru_rech_lagged(h);
  for (int r = 1; r <= gb::NROW; ++r)
    for (int c = 1; c <= gb::NCOL; ++c)
      if (rch_receiving_layer(c, r) == 0) {
        d.rech_fixed_head += ctl.rech_grid(c, r);
      } else {
        d.rech_taken += ctl.rech_grid(c, r);
        d.to_soil_taken += ctl.gwsoil_grid(c, r);
      }
  for (int r = 1; r <= gb::NROW; ++r)
    for (int c = 1; c <= gb::NCOL; ++c) d.to_soil += ctl.gwsoil_grid(c, r);
  for (int c = 1; c <= kBcChannels; ++c) d.flo_after[c] = ch(c).flo;
  for (int r = 1; r <= ctl.riv_exchange.ubound(); ++r) {
    const int c = ctl.riv_cell_channel(r);
    d.seep[c] += ctl.riv_exchange(r);
    d.shortfall[c] += q::qlnk_day.riv_deficit(r);
    d.riv_net += ctl.riv_exchange(r);
  }
  for (int j = 1; j <= ctl.drain_flow.ubound(); ++j) {
    d.drained[ctl.drain_channel(j)] -= ctl.drain_flow(j);
    d.drain_out -= ctl.drain_flow(j);
  }
  d.shortfall_total = q::qlnk_day.deficit_total;
  namespace bt = karstel_budget_table;
  for (int e = 1; e < bt::NBUDNEXT; ++e) {
    std::string name = bt::BUDNAM(e).str();
    name.erase(0, name.find_first_not_of(' '));
    auto& t = d.budget[name];
    t.first += bt::BUDVAL(3, e);
    t.second += bt::BUDVAL(4, e);
  }
  bc_days.push_back(std::move(d));
}

double bc_net(const BcDay& d, const std::string& term) {
  const auto it = d.budget.find(term);
  return it == d.budget.end() ? 0.0 : it->second.first - it->second.second;
}

// Rows of a text table from line `skip` on, split into words, keeping rows of `width` numbers.
std::vector<std::vector<double>> bc_rows(const std::string& text, std::size_t width, std::size_t skip = 0) {
  std::vector<std::vector<double>> rows;
  const auto lines = test_support::lines_of(text);
  for (std::size_t k = skip; k < lines.size(); ++k) {
    std::istringstream f(lines[k]);
    std::vector<double> v;
    std::string w;
    bool numeric = true;
    while (f >> w) {
      char* end = nullptr;
      v.push_back(std::strtod(w.c_str(), &end));
      if (*end != '\0') numeric = false;
    }
    if (numeric && v.size() == width) rows.push_back(v);
  }
  return rows;
}

// Water the watershed holds at the end of a run, m3: in the HRUs (soil profile, snow, canopy and
// the lag stores of surface runoff, lateral flow, tile flow and saturation excess) and in the
// channels.
struct BcStores {
  double land = 0.0, channels = 0.0;
};

BcStores bc_stores_now() {
  BcStores s;
  s.land = e2e::hru_water_held_m3();
  const auto& ch = vk_channel_module::ch_stor;
  for (int i = 1; i <= ch.ubound(); ++i) s.channels += ch(i).flo;
  return s;
}

// The two runs the balances are checked on: the example itself, whose water table stands above
// the stage of every river cell, so that its channels only gain, and the example with its aquifer
// started low as after a drought (e2e/coupled_losing_fixture.h), whose channels lose water to
// KARSTEL and have their seepage limited to the water they hold.
struct BcVariant {
  const char* name;
  bool after_drought;
};
const BcVariant bc_variants[] = {{"example", false}, {"after_drought", true}};

// A copy of examples/coupled for the variant.
std::unique_ptr<test_support::TestFolder> bc_project(const BcVariant& v) {
  auto dir = std::make_unique<test_support::TestFolder>("examples/coupled");
  if (v.after_drought) dir->put("bas.txt", e2e::coupled_bas_after_drought(dir->get("bas.txt")));
  return dir;
}

// One whole run as the probe saw it, with the model's state at its end.
struct BcRun {
  std::unique_ptr<test_support::TestFolder> dir;
  std::string console;
  int status = -1;
  std::vector<BcDay> days;
  double area_ha[kBcHrus + 1] = {}, delay[kBcHrus + 1] = {}, basin_ha = 0.0;
  BcStores end;
};

class CoupledWaterBalance : public testing::TestWithParam<BcVariant> {
 protected:
  static void SetUpTestSuite() {
    for (std::size_t k = 0; k < std::size(bc_variants); ++k) {
      auto r = std::make_unique<BcRun>();
      r->dir = bc_project(bc_variants[k]);
      // Daily HRU water balances, to read each day's percolation.
      EXPECT_TRUE(r->dir->replace_first("print.prt", "hru_wb                n", "hru_wb                y"));
      // Daily channel lines: the rain on the channels, their evaporation and seepage.
      EXPECT_TRUE(r->dir->replace_first("print.prt", "channel_vk            n", "channel_vk            y"));
      r->dir->enter();
      reset_all_modules();
      bc_days.clear();
      bc_coupled_day = groundwater_day.karstel;
      groundwater_day.karstel = bc_probe;
      r->status = test_support::run_plov_here(&r->console);
      groundwater_day.karstel = bc_coupled_day;
      for (int h = 1; h <= kBcHrus; ++h) {
        r->area_ha[h] = objects_module::spatial_object(object_counts_module::object_counts.first_hru + h - 1).area_ha;
        r->delay[h] = qlnk_module::qlnk_control.hru_delay_factor(h);
      }
      r->basin_ha = object_counts_module::tot_area;
      r->end = bc_stores_now();
      r->days = std::move(bc_days);
      bc_days.clear();
      r->dir->leave();
      runs_[k] = r.release();
    }
  }
  static void TearDownTestSuite() {
    for (auto*& r : runs_) {
      delete r;
      r = nullptr;
    }
  }
  void SetUp() override {
    for (std::size_t k = 0; k < std::size(bc_variants); ++k)
      if (std::string(bc_variants[k].name) == GetParam().name) r_ = runs_[k];
    ASSERT_NE(r_, nullptr);
    ASSERT_EQ(r_->status, 0) << r_->console;
    ASSERT_EQ(r_->days.size(), 731u);
  }

  static BcRun* runs_[std::size(bc_variants)];
  const BcRun* r_ = nullptr;
};

BcRun* CoupledWaterBalance::runs_[std::size(bc_variants)] = {};

// Percolation = recharge handed over + change of the delay store, every day and every HRU; the
// delay of 10 days gives f = exp(-1 / 10).
TEST_P(CoupledWaterBalance, TheRechargeDelayHoldsWhatItHasNotHandedOver) {
  for (int h = 1; h <= kBcHrus; ++h) {
    EXPECT_NEAR(r_->delay[h], std::exp(-0.1), 1e-6);
    const double f = r_->delay[h], hold = f / (1.0 - f);
    double perc_total = 0.0, handed_total = 0.0;
    for (const BcDay& d : r_->days) {
      const double stored_change = hold * (d.lag_after[h] - d.lag_before[h]);
      // Below 1e-6 mm the lagged recharge ends: the day it does, the 1e-6 mm and the store behind
      // it, (1 + hold) x 1e-6 mm, are dropped. The store (hold x lagged recharge, up to some
      // 100 mm) is single precision: a few of its roundings, parts in 1e7 of it, show in a day's
      // change.
      const double store = hold * std::max(d.lag_before[h], d.lag_after[h]);
      const double dropped = (1.0 + hold) * 1.0e-6;
      EXPECT_NEAR(d.perc[h], d.lag_after[h] + stored_change, dropped + 1e-6 + 1e-5 * d.perc[h] + 3e-7 * store)
          << "HRU " << h << " day " << d.jday << " of " << d.yr;
      perc_total += d.perc[h];
      handed_total += d.lag_after[h];
    }
    EXPECT_GT(perc_total, 100.0) << "HRU " << h;
    EXPECT_NEAR(perc_total, handed_total + hold * r_->days.back().lag_after[h], 1e-4 * perc_total) << "HRU " << h;
  }
}

// The percolation the linkage reads is the HRU's own of the same day (printed to 3 decimals),
// and the lagged recharge of the first HRU follows from it by hand.
TEST_P(CoupledWaterBalance, TheLaggedRechargeOfOneHruFollowsFromItsPrintedPercolation) {
  // jday mon day yr unit gis_id name precip ... perc is column 13.
  std::map<std::pair<int, int>, double> printed;
  for (const std::string& line : test_support::lines_of(r_->dir->get("hru_wb_day.txt"))) {
    std::istringstream f(line);
    std::vector<std::string> w;
    for (std::string s; f >> s;) w.push_back(s);
    if (w.size() < 14 || w[4] != "1" || w[6] != "hru_upland_w") continue;
    printed[{std::stoi(w[3]), std::stoi(w[0])}] = std::stod(w[13]);
  }
  ASSERT_EQ(printed.size(), 731u);
  const double f = std::exp(-1.0 / (10.0 + 1e-6));
  double lagged = 0.0;
  int wet = 0;
  for (const BcDay& d : r_->days) {
    const double p = printed.at({d.yr, d.jday});
    EXPECT_NEAR(d.perc[1], p, 0.0006) << d.jday << " " << d.yr;
    lagged = (1.0 - f) * d.perc[1] + f * lagged;
    if (lagged < 1e-6) lagged = 0.0;
    EXPECT_NEAR(d.lag_after[1], lagged, 1e-5 + 1e-5 * lagged) << d.jday << " " << d.yr;
    if (d.perc[1] > 0.0) ++wet;
  }
  EXPECT_GT(wet, 20);
}

// The grid receives the HRUs' lagged recharge x their areas; KARSTEL's recharge budget books
// all of it but what falls on the fixed-head column.
TEST_P(CoupledWaterBalance, TheGridRechargeIsTheHandedOverVolume) {
  double fixed_head = 0.0, taken = 0.0;
  for (const BcDay& d : r_->days) {
    double volume = 0.0;
    for (int h = 1; h <= kBcHrus; ++h) volume += d.lag_after[h] * r_->area_ha[h] * 10.0;
    EXPECT_NEAR(d.rech_taken + d.rech_fixed_head, volume, 1e-5 * volume + 1e-3) << d.jday << " " << d.yr;
    EXPECT_NEAR(bc_net(d, "RECHARGE"), d.rech_taken, 1e-5 * d.rech_taken + 1e-3) << d.jday << " " << d.yr;
    fixed_head += d.rech_fixed_head;
    taken += d.rech_taken;
  }
  EXPECT_GT(taken, 0.0);
  EXPECT_GT(fixed_head, 0.0);  // the first HRU overlies three cells of the fixed-head column
  EXPECT_LT(fixed_head, 0.2 * taken);
}

// KARSTEL's river and drain terms are what the channels lose and gain, channel by channel; the
// seepage a channel could not supply is the named shortfall, which the limit on the day's
// conductances keeps to rounding: no more than a millionth of the seepage, and below 1 m3.
TEST_P(CoupledWaterBalance, TheChannelsReceiveWhatKarstelBooksForRiversAndDrains) {
  double shortfall = 0.0, gains = 0.0, losses = 0.0;
  for (const BcDay& d : r_->days) {
    const double riv = bc_net(d, "RIVER LEAKAGE"), drn = bc_net(d, "DRAINS");
    const double scale = 1e-5 * (std::abs(d.riv_net) + d.drain_out) + 1e-3;
    EXPECT_NEAR(riv, d.riv_net, scale) << d.jday << " " << d.yr;
    EXPECT_NEAR(-drn, d.drain_out, scale) << d.jday << " " << d.yr;
    double day_shortfall = 0.0;
    for (int c = 1; c <= kBcChannels; ++c) {
      const double change = d.flo_after[c] - d.flo_before[c];
      const double expected = -(d.seep[c] - d.shortfall[c]) + d.drained[c];
      EXPECT_NEAR(change, expected, 1e-6 * (d.flo_before[c] + d.flo_after[c]) + 1e-5 * std::abs(d.seep[c]) + 1e-3)
          << "channel " << c << " day " << d.jday << " of " << d.yr;
      day_shortfall += d.shortfall[c];
      EXPECT_GE(d.shortfall[c], 0.0);
      EXPECT_GE(d.flo_after[c], 0.0);
    }
    EXPECT_NEAR(day_shortfall, d.shortfall_total, 1e-5 * day_shortfall + 1e-3);
    shortfall += day_shortfall;
    gains += d.drain_out;
    for (int c = 1; c <= kBcChannels; ++c) (d.seep[c] > 0.0 ? losses : gains) += std::abs(d.seep[c]);
  }
  EXPECT_GT(gains, 0.0);
  // Started low, the aquifer takes water from the channels.
  if (GetParam().after_drought) {
    EXPECT_GT(losses, 0.0);
  }
  // The shortfall the linkage log books, m3.
  double logged = 0.0;
  for (const std::string& line : test_support::lines_of(r_->dir->get("qlnk_log")))
    if (line.find("deficit:") != std::string::npos) logged += std::stod(line.substr(line.rfind(':') + 1));
  EXPECT_NEAR(logged, shortfall, 1e-4 * shortfall + 1.0);
  // Rounding of the channels' single-precision stores: a millionth of the seepage, or a
  // thousandth of a m3 a day where the channels lose little.
  EXPECT_LE(shortfall, std::min(1.0, 1e-6 * losses + 1e-3 * static_cast<double>(r_->days.size())))
      << "seepage of " << losses << " m3";
}

// KARSTEL's budget closes every day; the daily balance file prints the day's volumes in mm over
// the basin.
TEST_P(CoupledWaterBalance, KarstelsBudgetClosesAndTheBalanceFilePrintsIt) {
  const auto rows = bc_rows(r_->dir->get("qlnk_out_qk_balance_dy"), 18);
  ASSERT_EQ(rows.size(), r_->days.size());
  const double mm = 1000.0 / (r_->basin_ha * 10000.0);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const BcDay& d = r_->days[k];
    const auto& v = rows[k];
    ASSERT_EQ(static_cast<int>(v[0]), d.jday);
    ASSERT_EQ(static_cast<int>(v[3]), d.yr);
    double in = 0.0, out = 0.0;
    for (const auto& [name, t] : d.budget) {
      in += t.first;
      out += t.second;
    }
    // KARSTEL keeps the previous heads (about 5 m) in single precision: one unit of their last
    // place, 5e-7 m, over 90 active cells of 6000 m2 of specific yield is 0.26 m3/day of storage
    // (the solver's head closure of 1e-7 m adds 0.05). The imbalance stays near 0.1 m3/day,
    // three thousandths of a percent of the flows, and does not grow.
    EXPECT_NEAR(in, out, 0.3) << d.jday << " " << d.yr;
    const auto near = [](double printed, double volume_mm, const char* what, const BcDay& day) {
      EXPECT_NEAR(printed, volume_mm, 1e-3 * std::abs(volume_mm) + 1e-7) << what << " " << day.jday << " " << day.yr;
    };
    near(v[5], -bc_net(d, "STORAGE") * mm, "gwchange", d);
    near(v[6], d.rech_taken * mm, "rech", d);
    EXPECT_NEAR(v[9] + v[10], d.riv_net * mm, 1e-3 * (std::abs(v[9]) + std::abs(v[10])) + 1e-7)
        << "gwsw + swgw " << d.jday << " " << d.yr;
    near(v[11], bc_net(d, "CONSTANT HEAD") * mm, "bndr", d);
    near(v[16], -d.drain_out * mm, "drng", d);
  }
  // The monthly and yearly files print the sums of the days' terms.
  for (const auto& [file, by_month] : {std::pair<const char*, bool>{"qlnk_out_qk_balance_mo", true},
                                       std::pair<const char*, bool>{"qlnk_out_qk_balance_yr", false}}) {
    const auto periods = bc_rows(r_->dir->get(file), 18);
    ASSERT_EQ(periods.size(), by_month ? 24u : 2u) << file;
    for (const auto& p : periods) {
      for (std::size_t t = 5; t < 18; ++t) {
        double sum = 0.0, size = 0.0;
        for (const auto& v : rows)
          if (v[3] == p[3] && (!by_month || v[1] == p[1])) {
            sum += v[t];
            size += std::abs(v[t]);
          }
        EXPECT_NEAR(p[t], sum, 1e-3 * size + 1e-6) << file << " column " << t + 1 << " " << p[1] << "/" << p[3];
      }
    }
  }
}

// The second year across the systems: the rain on the HRUs and channels (and the seepage that
// dry channels give KARSTEL without holding it) = evapotranspiration + the channels'
// evaporation and bed seepage + the lowest channel's outflow + what the fixed heads take and
// the recharge falling on them + the change in soil, snow, canopy, lag stores, channel water,
// the recharge delay store and KARSTEL's storage. Percolation, recharge and the river and
// drain exchanges stay inside. The reservoir and the point sources feed the outlets directly
// and do not touch the linkage.
//
// Tolerance, over the HRUs' 370 ha (1 mm is 3700 m3): the HRU terms print three decimals, the
// channel lines and the outflow seven digits, and KARSTEL's budget closes within 0.3 m3 a day
// (0.03 mm a year at most; measured about 0.1 m3 a day, which is the 0.009 mm the year leaves).
TEST_P(CoupledWaterBalance, TheBasinWaterClosesInItsSecondYear) {
  // The state at the end of the first year, from a run that stops there.
  BcStores first;
  {
    const auto dir = bc_project(GetParam());
    dir->put("time.sim", "time.sim\nday_start yrc_start day_end yrc_end step\n1 2023 365 2023 1\n");
    dir->enter();
    reset_all_modules();
    std::string console;
    ASSERT_EQ(test_support::run_plov_here(&console), 0) << console;
    first = bc_stores_now();
  }
  const int yr = 2024;
  double land_rain = 0.0, et = 0.0, hru_ha = 0.0;
  const std::string wb = r_->dir->get("hru_wb_yr.txt");
  const std::size_t c_p = e2e::table_column(wb, "precip"), c_et = e2e::table_column(wb, "et");
  for (const std::string& line : test_support::lines_of(wb)) {
    std::istringstream f(line);
    std::vector<std::string> w;
    for (std::string x; f >> x;) w.push_back(x);
    if (w.size() <= c_et || w[3] != std::to_string(yr)) continue;
    const double area = r_->area_ha[std::stoi(w[4])];
    land_rain += 10.0 * area * std::stod(w[c_p]);
    et += 10.0 * area * std::stod(w[c_et]);
  }
  for (int h = 1; h <= kBcHrus; ++h) hru_ha += r_->area_ha[h];
  double water_rain = 0.0, water_evap = 0.0, water_seep = 0.0;
  const std::string cha = r_->dir->get("channel_vk_day.txt");
  const std::size_t w_p = e2e::table_column(cha, "precip"), w_e = e2e::table_column(cha, "evap"), w_s = e2e::table_column(cha, "seep");
  int channel_days = 0;
  for (const std::string& line : test_support::lines_of(cha)) {
    std::istringstream f(line);
    std::vector<std::string> w;
    for (std::string x; f >> x;) w.push_back(x);
    if (w.size() <= w_s || w[3] != std::to_string(yr)) continue;
    water_rain += std::stod(w[w_p]);
    water_evap += std::stod(w[w_e]);
    water_seep += std::stod(w[w_s]);
    ++channel_days;
  }
  EXPECT_EQ(channel_days, 3 * 366);
  double outflow = 0.0;
  for (const std::string& line : test_support::lines_of(r_->dir->get("hydout_yr.txt"))) {
    std::istringstream f(line);
    std::vector<std::string> w;
    for (std::string x; f >> x;) w.push_back(x);
    if (w.size() > 10 && w[3] == std::to_string(yr) && w[4] == "cha_lower" && w[6] == "out") outflow += std::stod(w[10]);
  }
  double shortfall = 0.0, storage_gain = 0.0, to_fixed_heads = 0.0, rech_on_fixed_heads = 0.0;
  const BcDay* year_start = nullptr;
  for (const BcDay& d : r_->days) {
    if (d.yr != yr) {
      year_start = &d;
      continue;
    }
    shortfall += d.shortfall_total;
    storage_gain -= bc_net(d, "STORAGE");
    to_fixed_heads -= bc_net(d, "CONSTANT HEAD");
    rech_on_fixed_heads += d.rech_fixed_head;
  }
  ASSERT_NE(year_start, nullptr);
  double delay_gain = 0.0;
  for (int h = 1; h <= kBcHrus; ++h)
    delay_gain += r_->delay[h] / (1.0 - r_->delay[h]) * (r_->days.back().lag_after[h] - year_start->lag_after[h]) * r_->area_ha[h] * 10.0;
  const double residual = land_rain + water_rain + shortfall - et - water_evap - water_seep - outflow - to_fixed_heads -
                          rech_on_fixed_heads - (r_->end.land - first.land) - (r_->end.channels - first.channels) -
                          delay_gain - storage_gain;
  const double mm = 10.0 * hru_ha;
  std::printf("%d: rain %.3f mm, outflow %.3f, shortfall %.3f, to fixed heads %.3f, aquifer gain %.3f; residual %.5f mm\n", yr,
              (land_rain + water_rain) / mm, outflow / mm, shortfall / mm, to_fixed_heads / mm, storage_gain / mm,
              residual / mm);
  EXPECT_NEAR(residual / mm, 0.0, 0.03);
  EXPECT_GT(outflow / mm, 10.0);
  EXPECT_GT(to_fixed_heads / mm, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Coupled, CoupledWaterBalance, ::testing::ValuesIn(bc_variants),
                         [](const ::testing::TestParamInfo<BcVariant>& i) { return std::string(i.param.name); });

// With the water table above the soils' bottoms (starting heads 0.5 m below the model top) and
// the groundwater-to-soil transfer on, what leaves the cells for the soils is what the soil
// layers gain and what the HRUs book, and KARSTEL's recharge budget books the day's recharge less
// it; the recharge delay still holds.
TEST(CoupledWaterTransfer, GroundwaterMovedIntoTheSoilsArrivesThere) {
  test_support::TestFolder dir("examples/coupled");
  ASSERT_TRUE(dir.replace_first("qlnk.hrucells", "groundwater-to-soil-transfer\n0", "groundwater-to-soil-transfer\n1"));
  // The ten rows of starting heads follow the no-flow head and their array's heading.
  std::string bas = dir.get("bas.txt");
  const std::string heads = "-999.0\nINTERNAL 1.0 (FREE) -1\n";
  const std::size_t at = bas.find(heads);
  ASSERT_NE(at, std::string::npos) << bas;
  std::string rows;
  for (int r = 0; r < 10; ++r) rows += "9.5 9.5 9.5 9.5 9.5 9.5 9.5 9.5 9.5 4.0\n";
  bas = bas.substr(0, at + heads.size()) + rows;
  dir.put("bas.txt", bas);
  dir.put("time.sim", "time.sim\nday_start yrc_start day_end yrc_end step\n1 2023 60 2023 1\n");
  dir.enter();
  reset_all_modules();
  bc_days.clear();
  bc_coupled_day = groundwater_day.karstel;
  groundwater_day.karstel = bc_probe;
  std::string console;
  const int status = test_support::run_plov_here(&console);
  groundwater_day.karstel = bc_coupled_day;
  ASSERT_EQ(status, 0) << console;
  ASSERT_EQ(bc_days.size(), 60u);
  double moved = 0.0;
  for (const BcDay& d : bc_days) {
    const double scale = 1e-5 * (d.soil_before + d.to_soil) + 1e-2;
    EXPECT_NEAR(d.soil_after - d.soil_before, d.to_soil, scale) << d.jday;
    EXPECT_NEAR(d.soil_received, d.to_soil, 1e-5 * d.to_soil + 1e-2) << d.jday;
    EXPECT_NEAR(bc_net(d, "RECHARGE"), d.rech_taken - d.to_soil_taken, 1e-5 * (d.rech_taken + d.to_soil_taken) + 1e-2)
        << d.jday;
    moved += d.to_soil;
  }
  EXPECT_GT(moved, 1e5);  // m3: the first day alone lifts about 40 mm over the basin
}

}  // namespace
