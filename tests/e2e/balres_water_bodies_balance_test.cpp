// Whole runs that check the water bodies keep their water and masses: the watershed example's
// reservoir and every aquifer, shallow and deep (water, sediment, nitrogen and phosphorus forms,
// nitrate; salt ions and other constituents in a copy that carries them, with irrigation from
// an aquifer and from the reservoir), and the basic example's pond (pesticide in water and bed)
// and a paddy wetland. Day by day from the daily tables, and year by year against the stores the
// model holds at the end of runs that stop at each year end, what came in equals what went out,
// plus what the named processes took (evaporation, seepage, settling, decay, reactions,
// irrigation withdrawals), plus the change of storage.
//
// What the model does not book, and the checks therefore infer or leave out: the sediment,
// nitrogen and phosphorus that settle in a reservoir or wetland leave the budget (no table prints
// them: they are inflow - outflow - change of storage, checked never negative and never more than
// was there); chlorophyll-a is derived each day from phosphorus, not carried; an aquifer's
// mineral phosphorus is a fixed concentration of its baseflow, not a store; the nitrate that
// irrigation water takes from an aquifer is not printed (derived from the withdrawal); a
// pesticide store below 1e-10 kg is dropped unbooked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "control/module_reset.h"
#include "e2e/run_support.h"
#include "objects/hydrograph.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"

namespace {

constexpr const char* kBrWatershed = "examples/watershed";

// Day key: year * 1000 + day of the year.
int br_day(const std::vector<std::string>& w) { return std::stoi(w[3]) * 1000 + std::stoi(w[0]); }

// The reservoir's water (m^3), sediment (t) and nutrient forms (kg) that the daily table prints
// for its storage ("_stor"), inflow ("_in") and outflow ("_out"). Chlorophyll-a is left out:
// the reservoir derives it each day from its phosphorus, it is no mass that is carried over.
const char* const kBrResForms[] = {"flo", "sed", "orgn", "sedp", "no3", "solp", "nh3", "no2"};

// The daily terms of a water body over the printed days (m^3, t, kg).
struct BrWaterBodyRun {
  int days = 0;  // days checked (each but the first has a yesterday)
  double inflow = 0.0, evap = 0.0, seep = 0.0;
  std::map<std::string, double> settled;
};

// Checks each day of a reservoir or wetland table ("reservoir_day.txt", "wetland_day.txt") for
// the water body of the given name: its water gains the inflow and the rain on its surface and
// loses the outflow, evaporation and seepage; sediment and each nitrogen and phosphorus form
// gain the inflow and lose the outflow and what settles, and nothing else. Settling only takes,
// so the day's residual of a mass (inflow - outflow - change of storage) is what settled: never
// negative, and never more than the storage and inflow held.
//
// Tolerance: the table prints four significant digits ("E15.4"), so each printed value is off
// by up to 0.05 % of itself; a day closes within 0.05 % of the sum of its terms' magnitudes.
// Sediment also within 1e-6 t: a day's sediment inflow below that is booked as none, though the
// water has taken it in.
//
// `supplied` holds, by day (br_day), water brought into the body from outside its inflow (m^3):
// a paddy's ponded irrigation, which its balance table books as "irrig". `dosed` holds, by form
// and day, masses put straight into the water (kg): fertilizer spread on a ponded paddy.
using BrDoses = std::map<std::string, std::map<int, double>>;
BrWaterBodyRun br_water_body_days(const std::string& text, const std::string& name,
                                  const std::map<int, double>& supplied = {}, const BrDoses& dosed = {}) {
  BrWaterBodyRun r;
  const e2e::DailyTable t = e2e::daily_table(text);
  const std::size_t c_p = t.col("precip"), c_e = t.col("evap"), c_s = t.col("seep");
  const std::vector<std::string>* prev = nullptr;
  for (const auto& w : t.rows) {
    if (w.size() < 7 || w[6] != name) continue;
    if (prev) {
      ++r.days;
      for (const char* f : kBrResForms) {
        const std::string form = f;
        const bool water = form == "flo";
        const std::size_t c_st = t.col(form + "_stor");
        const double s0 = e2e::table_number((*prev)[c_st]), s1 = e2e::table_number(w[c_st]);
        const auto sup = supplied.find(br_day(w));
        double dose = 0.0;
        if (const auto fd = dosed.find(form); fd != dosed.end()) {
          if (const auto dd = fd->second.find(br_day(w)); dd != fd->second.end()) dose = dd->second;
        }
        const double in = e2e::table_number(w[t.col(form + "_in")]) + dose +
                          (water ? e2e::table_number(w[c_p]) + (sup == supplied.end() ? 0.0 : sup->second) : 0.0);
        const double out = e2e::table_number(w[t.col(form + "_out")]) + (water ? e2e::table_number(w[c_e]) + e2e::table_number(w[c_s]) : 0.0);
        const double residual = in - out - (s1 - s0);
        const double tol = 5.0e-4 * (std::fabs(s0) + std::fabs(s1) + in + out) + (form == "sed" ? 1.0e-6 : 1.0e-9);
        if (water) {
          EXPECT_NEAR(residual, 0.0, tol) << name << " " << w[3] << " day " << w[0];
          r.inflow += in;
          r.evap += e2e::table_number(w[c_e]);
          r.seep += e2e::table_number(w[c_s]);
        } else {
          EXPECT_GE(residual, -tol) << name << " " << form << " " << w[3] << " day " << w[0];
          EXPECT_LE(residual, s0 + in + tol) << name << " " << form << " " << w[3] << " day " << w[0];
          r.settled[form] += residual;
        }
      }
    }
    prev = &w;
  }
  return r;
}

// Day by day the reservoir's water, sediment and nutrients close. Measured: the water within
// 0.022 % of the storage.
TEST(BalresWaterBodies, TheReservoirClosesEveryDay) {
  e2e::ProjectRun run(kBrWatershed);
  ASSERT_EQ(run.run(), 0) << run.console();
  const BrWaterBodyRun r = br_water_body_days(run.file("reservoir_day.txt"), "main_res");
  EXPECT_EQ(r.days, 4 * 365 + 1 - 1);  // 2019 to 2022 printed, the first day has no yesterday
  std::printf("reservoir over the printed days: inflow %.0f m^3, evaporation %.0f m^3, seepage %.0f m^3\n", r.inflow,
              r.evap, r.seep);
  EXPECT_GT(r.evap, 0.0);
  EXPECT_GT(r.seep, 0.0);
  // Sediment and every nutrient form settle.
  for (const auto& [form, mass] : r.settled) {
    std::printf("settled %s: %.3f\n", form.c_str(), mass);
    EXPECT_GT(mass, 0.0) << form;
  }
  // The sand the channels bring (and aggregates and gravel, which they do not) never leaves with
  // the outflow: it settles the day it arrives and does not pile up in the water.
  const e2e::DailyTable t = e2e::daily_table(run.file("reservoir_day.txt"));
  double sand_in = 0.0;
  for (const auto& w : t.rows) {
    sand_in += e2e::table_number(w[t.col("san_in")]);
    for (const char* coarse : {"san_stor", "sag_stor", "lag_stor", "grv_stor"})
      EXPECT_EQ(e2e::table_number(w[t.col(coarse)]), 0.0) << coarse << " " << w[3] << " day " << w[0];
  }
  EXPECT_GT(sand_in, 1.0);
}

// The reservoir's storage and the aquifers' storage and nitrate at the end of a run, exactly as
// the model holds them (m^3, t, kg; aquifers in mm and kg/ha).
struct BrStores {
  hydrograph_module::HYDROGRAPH res;
  std::vector<double> aqu_mm, aqu_no3;  // 1..aquifers
};

// Runs the example in this process from its first year to the end of `last_year`, every year
// printed; `keep` (when given) receives the run's folder.
BrStores br_run_to(int last_year, std::unique_ptr<test_support::TestFolder>* keep = nullptr) {
  auto dir = e2e::run_years_in_process(kBrWatershed, 2018, last_year);
  BrStores s;
  s.res = reservoir_module::res_stor(1);
  const auto& aq = aquifer_module::aqu_d;
  s.aqu_mm.assign(aq.ubound() + 1, 0.0);
  s.aqu_no3.assign(aq.ubound() + 1, 0.0);
  for (int i = 1; i <= aq.ubound(); ++i) {
    s.aqu_mm[i] = aq(i).stor;
    s.aqu_no3[i] = aq(i).no3_st;
  }
  if (keep) *keep = std::move(dir);
  return s;
}

// Year by year the reservoir's water closes against the storage the model holds, and its
// sediment, nitrogen and phosphorus lose to settling no more than entered and was stored.
// The daily lines summed in double precision give each year's terms within about 0.005 %
// (four digits a day, the rounding errors of a year's days do not add up on one side); the
// stored water is the model's single-precision volume (about 0.03 m^3 on its 400,000 m^3).
// The year closes within 0.01 % of the water that passed. Measured: within 0.001 % (58 m^3 in
// 2019, a walk of a few m^3 a day through the May floods, whose daily inflows print to 10 m^3).
TEST(BalresWaterBodies, TheReservoirClosesEveryYearAgainstItsStorage) {
  std::map<int, BrStores> end_of;
  for (int yr = 2018; yr <= 2021; ++yr) end_of[yr] = br_run_to(yr);
  std::unique_ptr<test_support::TestFolder> last;
  end_of[2022] = br_run_to(2022, &last);
  const e2e::DailyTable t = e2e::daily_table(last->get("reservoir_day.txt"));
  struct Year {
    std::map<std::string, double> in, out;
  };
  std::map<int, Year> years;
  for (const auto& w : t.rows) {
    Year& y = years[std::stoi(w[3])];
    for (const char* f : kBrResForms) {
      const std::string form = f;
      y.in[form] += e2e::table_number(w[t.col(form + "_in")]);
      y.out[form] += e2e::table_number(w[t.col(form + "_out")]);
    }
    y.in["flo"] += e2e::table_number(w[t.col("precip")]);
    y.out["flo"] += e2e::table_number(w[t.col("evap")]) + e2e::table_number(w[t.col("seep")]);
  }
  using H = hydrograph_module::HYDROGRAPH;
  const std::map<std::string, float H::*> stored = {{"flo", &H::flo},   {"sed", &H::sed},   {"orgn", &H::orgn},
                                                     {"sedp", &H::sedp}, {"no3", &H::no3},   {"solp", &H::solp},
                                                     {"nh3", &H::nh3},   {"no2", &H::no2}};
  for (int yr = 2019; yr <= 2022; ++yr) {
    const Year& y = years.at(yr);
    for (const auto& [form, field] : stored) {
      const double s0 = end_of[yr - 1].res.*field, s1 = end_of[yr].res.*field;
      const double in = y.in.at(form), out = y.out.at(form);
      const double residual = in - out - (s1 - s0);
      std::printf("%d reservoir %-4s in %14.3f out %14.3f change %12.3f residual %10.4f\n", yr, form.c_str(), in, out,
                  s1 - s0, residual);
      const double tol = 1.0e-4 * (in + out + s0 + s1);
      if (form == "flo") {
        EXPECT_NEAR(residual, 0.0, tol) << yr;
        EXPECT_GT(in, 1.0e6) << yr;
      } else {
        EXPECT_GE(residual, -tol) << form << " " << yr;  // settling only takes
        EXPECT_LE(residual, in + s0 + tol) << form << " " << yr;
      }
    }
  }
}

// Aquifer areas (ha) from the example's "aquifer.con": three shallow aquifers and the deep one
// beneath the whole basin, which takes all their seepage.
const double kBrAquArea[] = {0.0, 400.0, 325.0, 250.0, 975.0};

// Day by day every aquifer's water closes: recharge = baseflow + seepage to the deep aquifer +
// revap + the irrigation withdrawn (the water allocation table's m^3 over the aquifer's area)
// + the change of storage; the deep aquifer's recharge is the shallow aquifers' seepage of the
// same day, and so is its nitrate. Nitrate closes too: what recharge brings = what baseflow and
// seepage carry + what decays + the change of storage, where an aquifer that gave irrigation
// water that day also gave the nitrate of the share of its water withdrawn (taken before the
// day's recharge, at yesterday's concentration; the table does not print it).
//
// Tolerance: the aquifer table prints three decimals (0.0005 mm or kg/ha a value), six values
// a day: a day closes within 0.004 mm and 0.004 kg/ha; the withdrawal is printed to 0.1 m^3. The
// deep aquifer's recharge prints within 0.0005 mm x 975 ha and each shallow seepage within
// 0.0005 mm of its own area: 9.75 m^3 and 0.975 kg a day. Measured: 0.002 mm, 0.002 kg/ha
// (0.0015 kg/ha with the withdrawn nitrate), 8.75 m^3 and 0.83 kg.
TEST(BalresWaterBodies, EveryAquiferClosesEveryDay) {
  e2e::ProjectRun run(kBrWatershed);
  ASSERT_EQ(run.run(), 0) << run.console();
  const e2e::DailyTable aq = e2e::daily_table(run.file("aquifer_day.txt"));
  const e2e::DailyTable wa = e2e::daily_table(run.file("water_allo_day.txt"));
  // Withdrawn m^3 by day and aquifer (the source number of an "aqu" source).
  std::map<std::pair<int, int>, double> withdrawn;
  const std::size_t c_styp = wa.col("src1_typ"), c_snum = wa.col("src1_num"), c_wd = wa.col("src1_withdraw");
  for (const auto& w : wa.rows)
    if (w[c_styp] == "aqu") withdrawn[{br_day(w), std::stoi(w[c_snum])}] += e2e::table_number(w[c_wd]);

  struct AquDay {
    double stor, rchrg, flo, seep, revap, no3_st, no3_rchg, no3_lat, no3_loss, no3_seep;
  };
  std::map<int, std::map<int, AquDay>> days;  // day -> aquifer -> terms
  for (const auto& w : aq.rows) {
    auto v = [&](const char* h) { return e2e::table_number(w[aq.col(h)]); };
    days[br_day(w)][std::stoi(w[4])] = {v("stor"),   v("rchrg"),    v("flo"),     v("seep"),     v("revap"),
                                        v("no3_st"), v("no3_rchg"), v("no3_lat"), v("no3_loss"), v("no3_seep")};
  }
  ASSERT_EQ(days.size(), 4u * 365u + 1u);
  double total_withdrawn = 0.0, withdrawn_no3 = 0.0, deep_recharge = 0.0;
  const std::map<int, AquDay>* prev = nullptr;
  for (const auto& [day, today] : days) {
    ASSERT_EQ(today.size(), 4u) << day;
    if (prev) {
      for (const auto& [a, d] : today) {
        const AquDay& p = prev->at(a);
        const auto found = withdrawn.find({day, a});
        const double wd = found == withdrawn.end() ? 0.0 : found->second;
        const double wd_mm = wd / (10.0 * kBrAquArea[a]);
        const double water = d.rchrg - d.flo - d.seep - d.revap - wd_mm - (d.stor - p.stor);
        EXPECT_NEAR(water, 0.0, 0.004) << "aquifer " << a << " day " << day;
        const double no3_wd = p.stor > 0.0 ? wd_mm / p.stor * p.no3_st : 0.0;
        const double no3 = d.no3_rchg - d.no3_lat - d.no3_seep - d.no3_loss - no3_wd - (d.no3_st - p.no3_st);
        EXPECT_NEAR(no3, 0.0, 0.004) << "aquifer " << a << " day " << day;
        total_withdrawn += wd;
        withdrawn_no3 += no3_wd * kBrAquArea[a];
      }
    }
    double seep = 0.0, seep_no3 = 0.0;
    for (int a = 1; a <= 3; ++a) {
      seep += 10.0 * kBrAquArea[a] * today.at(a).seep;
      seep_no3 += kBrAquArea[a] * today.at(a).no3_seep;
    }
    const AquDay& deep = today.at(4);
    EXPECT_NEAR(10.0 * kBrAquArea[4] * deep.rchrg, seep, 9.75) << day;
    EXPECT_NEAR(kBrAquArea[4] * deep.no3_rchg, seep_no3, 0.975) << day;
    deep_recharge += 10.0 * kBrAquArea[4] * deep.rchrg;
    prev = &today;
  }
  std::printf("irrigation withdrawn %.0f m^3 with %.1f kg nitrate-N; deep recharge %.0f m^3\n", total_withdrawn,
              withdrawn_no3, deep_recharge);
  EXPECT_GT(total_withdrawn, 1.0e5);
  EXPECT_GT(withdrawn_no3, 1.0);
  EXPECT_GT(deep_recharge, 1.0e5);
}

// Year by year the aquifers close against the storage the model holds: the yearly table's terms
// (single-precision sums of the days, printed with three decimals: 0.0005 mm or kg/ha a term)
// against the exact mm and kg/ha at the year ends, each aquifer within 0.003 mm and 0.003 kg/ha
// (measured: 0.001 mm and 0.0011 kg/ha).
// (The daily lines summed would not do: a term that is nearly the same every day rounds the
// same way every day.)
TEST(BalresWaterBodies, EveryAquiferClosesEveryYearAgainstItsStorage) {
  std::map<int, BrStores> end_of;
  for (int yr = 2018; yr <= 2021; ++yr) end_of[yr] = br_run_to(yr);
  std::unique_ptr<test_support::TestFolder> last;
  end_of[2022] = br_run_to(2022, &last);
  const e2e::DailyTable aq = e2e::daily_table(last->get("aquifer_yr.txt"));
  const e2e::DailyTable wa = e2e::daily_table(last->get("water_allo_day.txt"));
  std::map<std::pair<int, int>, double> withdrawn;  // (year, aquifer) -> m^3
  for (const auto& w : wa.rows)
    if (w[wa.col("src1_typ")] == "aqu")
      withdrawn[{std::stoi(w[3]), std::stoi(w[wa.col("src1_num")])}] += e2e::table_number(w[wa.col("src1_withdraw")]);
  std::map<std::pair<int, int>, std::pair<double, double>> net;  // (year, aquifer) -> water mm, nitrate kg/ha
  for (const auto& w : aq.rows) {
    auto v = [&](const char* h) { return e2e::table_number(w[aq.col(h)]); };
    auto& n = net[{std::stoi(w[3]), std::stoi(w[4])}];
    n.first += v("rchrg") - v("flo") - v("seep") - v("revap");
    n.second += v("no3_rchg") - v("no3_lat") - v("no3_seep") - v("no3_loss");
  }
  ASSERT_EQ(end_of[2022].aqu_mm.size(), 5u);
  for (int yr = 2019; yr <= 2022; ++yr) {
    for (int a = 1; a <= 4; ++a) {
      const auto found = withdrawn.find({yr, a});
      const double wd_mm = found == withdrawn.end() ? 0.0 : found->second / (10.0 * kBrAquArea[a]);
      const double water = net.at({yr, a}).first - wd_mm - (end_of[yr].aqu_mm[a] - end_of[yr - 1].aqu_mm[a]);
      // Without withdrawals the nitrate closes too; the irrigated aquifers gave some with the water.
      const double no3 = net.at({yr, a}).second - (end_of[yr].aqu_no3[a] - end_of[yr - 1].aqu_no3[a]);
      std::printf("%d aquifer %d: withdrawn %.3f mm, water residual %.5f mm, nitrate residual %.5f kg/ha\n", yr, a,
                  wd_mm, water, no3);
      EXPECT_NEAR(water, 0.0, 0.003) << yr << " aquifer " << a;
      if (wd_mm == 0.0) {
        EXPECT_NEAR(no3, 0.0, 0.003) << yr << " aquifer " << a;
      } else {
        EXPECT_GT(no3, 0.0) << yr << " aquifer " << a;
      }
    }
  }
}

// A copy of the watershed example that carries salt ions and other constituents: the town's
// plant sends its water with salt and selenium and boron loads into the north aquifer (instead
// of its channel), whose baseflow carries them on to the channels and the reservoir, and the
// second field takes its irrigation from the reservoir (instead of the east aquifer). The
// constituent tables of the reservoir and the aquifers are printed every day.
void br_carry_constituents(const e2e::ProjectRun& run) {
  if (run.file("file.cio").find("object.cnt      constituents.cs") == std::string::npos)
    run.replace("file.cio", "object.cnt      null", "object.cnt      constituents.cs");
  run.write_file("constituents.cs",
                 "constituents.cs: salt ions and other constituents\n0\n\n0\n\n0\n\n8\nso4 ca mg na k cl co3 hco3\n3\n"
                 "seo4 seo3 boron\n");
  run.replace("recall.con", "1  vkc  3  tot  1.0", "1  aqu  1  tot  1.0");
  std::string cs = "cs_town.dat: monthly loads of the town's plant, kg per day\n5\n"
                   "jday  mon  day  yr  ob_typ  ob_name  seo4  seo3  boron\n";
  std::string salt = "salt_town.dat: monthly loads of the town's plant, kg per day\n5\n"
                     "jday  mon  day  yr  ob_typ  ob_name  so4  ca  mg  na  k  cl  co3  hco3\n";
  for (int yr = 2018; yr <= 2022; ++yr) {
    for (int mon = 1; mon <= 12; ++mon) {
      const std::string date = "1 " + std::to_string(mon) + " 1 " + std::to_string(yr) + " recall ps_town ";
      cs += date + "0.5 0.2 3.0\n";
      salt += date + "50 40 10 30 5 20 1 60\n";
    }
  }
  run.write_file("cs_town.dat", cs);
  run.write_file("salt_town.dat", salt);
  run.write_file("cs_recall.rec", "cs_recall.rec: loads of the town\nid  name  typ  file\n1  ps_town  2  cs_town.dat\n");
  run.write_file("salt_recall.rec",
                 "salt_recall.rec: loads of the town\nid  name  typ  file\n1  ps_town  2  salt_town.dat\n");
  run.replace("water_allocation.wro", "2    aqu  2       9.0   9.0   9.0   9.0   9.0   9.0   9.0   9.0   9.0   9.0   9.0   9.0",
           "2    res  1       0.1   0.1   0.1   0.1   0.1   0.1   0.1   0.1   0.1   0.1   0.1   0.1");
  // The four rows print every period, whatever the example prints of them.
  std::string prt;
  for (const auto& line : test_support::lines_of(run.file("print.prt"))) {
    std::string out = line;
    for (const std::string row : {"aquifer_salt", "aquifer_cs", "reservoir_salt", "reservoir_cs"})
      if (line.rfind(row + " ", 0) == 0) out = row + std::string(22 - row.size(), ' ') + "y        y        y       y";
    prt += out + "\n";
  }
  run.write_file("print.prt", prt);
}

// The rows of a constituent table (the rows after its heading line, which starts "jday") by
// heading name.

const char* const kBrIons[] = {"so4", "ca", "mg", "na", "k", "cl", "co3", "hco3"};
const char* const kBrOthers[] = {"seo4", "seo3", "born"};

// Day by day the salt ions and the other constituents of the reservoir and of every aquifer
// close on their balance columns:
// - reservoir, each salt ion: in + fertilizer + diversion = out + seepage + irrigation + change
//   of mass; each other constituent also loses what settles and reacts, and selenite gains what
//   selenate's reaction produced;
// - aquifer, each other constituent: recharge + diversion + reaction = baseflow + seepage +
//   irrigation + sorption + change of mass; salt ions: the same for their sum, with the mass the
//   chemistry dissolved ("dssl_total"); the equilibrium chemistry moves mass between the ions
//   (calcite precipitates calcium and carbonate), which the table books for all ions together;
// - the deep aquifer's recharge of every ion is the shallow aquifers' seepage of the same day.
// Tolerance: the salt and aquifer tables print eight significant digits (0.00005 % of a value),
// the reservoir's other-constituent table four (0.05 %): a day closes within 0.0001 % or 0.05 %
// of the sum of its terms' magnitudes.
TEST(BalresWaterBodies, TheReservoirAndAquifersConstituentsCloseEveryDay) {
  e2e::ProjectRun run(kBrWatershed);
  br_carry_constituents(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  std::map<std::string, double> booked;  // term totals over the printed days, kg (water m^3)

  // Reservoir: one line a day.
  struct Group {
    const char* table;
    bool salt;
    double rel;
  };
  for (const Group g : {Group{"reservoir_salt_day.txt", true, 1.0e-6}, Group{"reservoir_cs_day.txt", false, 5.0e-4}}) {
    const e2e::DailyTable t = e2e::daily_table(run.file(g.table));
    ASSERT_EQ(t.rows.size(), 4u * 365u + 1u) << g.table;
    std::vector<const char*> names;
    if (g.salt) names.assign(std::begin(kBrIons), std::end(kBrIons));
    else names.assign(std::begin(kBrOthers), std::end(kBrOthers));
    for (std::size_t d = 1; d < t.rows.size(); ++d) {
      const auto &w = t.rows[d], &p = t.rows[d - 1];
      for (const char* c : names) {
        const std::string n = c;
        auto v = [&](const char* term) { return t.at(w, n + "_" + term); };
        const double gain = v("in") + v("fert") + v("div") + (g.salt ? 0.0 : v("prod"));
        const double loss = v("out") + v("seep") + (g.salt ? v("irrg") : v("irrg") + v("setl") + v("rctn"));
        const double m0 = t.at(p, n + "_mass"), m1 = v("mass");
        const double tol = g.rel * (std::fabs(gain) + std::fabs(loss) + std::fabs(m0) + std::fabs(m1)) + 1.0e-9;
        EXPECT_NEAR(gain - loss - (m1 - m0), 0.0, tol) << g.table << " " << n << " " << w[3] << " day " << w[0];
        booked[std::string(g.salt ? "reservoir salt " : "reservoir cs ") + "irrigation"] += v("irrg");
        booked[std::string(g.salt ? "reservoir salt " : "reservoir cs ") + "inflow"] += v("in");
      }
    }
  }

  // Aquifers: one line a day each, shallow ones 1 to 3, the deep one 4.
  for (const bool salt : {true, false}) {
    const e2e::DailyTable t = e2e::daily_table(run.file(salt ? "aquifer_salt_day.txt" : "aquifer_cs_day.txt"));
    ASSERT_EQ(t.rows.size(), 4u * (4u * 365u + 1u));
    std::vector<const char*> names;
    if (salt) names.assign(std::begin(kBrIons), std::end(kBrIons));
    else names.assign(std::begin(kBrOthers), std::end(kBrOthers));
    std::map<int, const std::vector<std::string>*> prev;
    std::map<std::string, double> shallow_seep;  // of the day, per constituent
    for (const auto& w : t.rows) {
      const int a = std::stoi(w[4]);
      auto v = [&](const std::string& term, const std::string& n) { return t.at(w, term + "_" + n); };
      if (a == 1) shallow_seep.clear();
      double sum_net = 0.0, sum_size = 0.0;
      for (const char* c : names) {
        const std::string n = c;
        if (a <= 3) shallow_seep[n] += v("seep", n);
        if (a == 4) {
          EXPECT_NEAR(v("rchg", n), shallow_seep[n], 1.0e-6 * shallow_seep[n] + 1.0e-9) << n << " " << w[3] << " day " << w[0];
        }
        if (!prev.count(a)) continue;
        const double m0 = t.at(*prev[a], "mass_" + n), m1 = v("mass", n);
        double gain = v("rchg", n) + v("div", n), loss = v("gw", n) + v("seep", n) + v("irr", n);
        if (!salt) {
          gain += v("rctn", n);
          loss += v("sorb", n);
        }
        const double net = gain - loss - (m1 - m0);
        const double size = std::fabs(gain) + std::fabs(loss) + std::fabs(m0) + std::fabs(m1);
        if (!salt) {
          EXPECT_NEAR(net, 0.0, 1.0e-6 * size + 1.0e-9) << "aquifer " << a << " " << n << " " << w[3] << " day " << w[0];
        }
        sum_net += net;
        sum_size += size;
        booked[std::string(salt ? "aquifer salt " : "aquifer cs ") + "irrigation"] += v("irr", n);
        if (a == 4) booked[std::string(salt ? "aquifer salt " : "aquifer cs ") + "deep recharge"] += v("rchg", n);
      }
      if (salt && prev.count(a)) {
        const double dssl = t.at(w, "dssl_total");
        booked["aquifer salt chemistry (magnitude)"] += std::fabs(dssl);
        EXPECT_NEAR(sum_net + dssl, 0.0, 1.0e-6 * (sum_size + std::fabs(dssl)) + 1.0e-9)
            << "aquifer " << a << " " << w[3] << " day " << w[0];
      }
      prev[a] = &w;
    }
  }
  // The reservoir's water closes with the irrigation it gave, which the water allocation table
  // books (to 0.1 m^3) and the reservoir table does not.
  {
    const e2e::DailyTable wa = e2e::daily_table(run.file("water_allo_day.txt"));
    std::map<int, double> withdrawn;
    for (const auto& w : wa.rows)
      if (w[wa.col("src1_typ")] == "res") withdrawn[br_day(w)] += e2e::table_number(w[wa.col("src1_withdraw")]);
    const e2e::DailyTable t = e2e::daily_table(run.file("reservoir_day.txt"));
    const std::vector<std::string>* prev = nullptr;
    for (const auto& w : t.rows) {
      const int day = br_day(w);
      const double wd = withdrawn.count(day) ? withdrawn[day] : 0.0;
      booked["reservoir water irrigation (m^3)"] += wd;
      if (prev) {
        auto v = [&](const char* h) { return e2e::table_number(w[t.col(h)]); };
        const double s0 = e2e::table_number((*prev)[t.col("flo_stor")]), s1 = v("flo_stor");
        const double in = v("flo_in") + v("precip"), out = v("flo_out") + v("evap") + v("seep") + wd;
        EXPECT_NEAR(in - out - (s1 - s0), 0.0, 5.0e-4 * (s0 + s1 + in + out) + 0.1) << w[3] << " day " << w[0];
      }
      prev = &w;
    }
  }
  // Every term is at work: the constituents reach the reservoir, irrigation takes water and them
  // from it and from the north aquifer, the deep aquifer receives the seepage and the chemistry
  // reacts.
  for (const auto& [term, amount] : booked) {
    std::printf("%s: %.3f\n", term.c_str(), amount);
    EXPECT_GT(amount, 1.0) << term;
  }
}

// Day by day the example's paddy (its midslope HRU, 90 ha) closes its water, sediment, nitrogen
// and phosphorus like the reservoir's, from its own table alone: the ponded irrigation that its
// balance table books as "irrig" and the fertilizer spread on the ponded water ("FERT-WET" in
// "mgt_out.txt") are among the inflow of "wetland_day.txt". Measured: the water within 0.08 % of
// the day's terms.
TEST(BalresWaterBodies, TheHruWetlandClosesEveryDay) {
  e2e::ProjectRun run("examples/basic");
  ASSERT_EQ(run.run(), 0) << run.console();
  // "wetland_balance_day.txt": jday mon day yr unit gis_id name area depth vol_beg vol_end precip
  // irrig ...
  std::map<int, double> supplied;
  for (const auto& l : test_support::lines_of(run.file("wetland_balance_day.txt"))) {
    std::istringstream f(l);
    std::vector<std::string> w;
    for (std::string s; f >> s;) w.push_back(s);
    if (w.size() > 12 && w[6] == "hru_midslope") supplied[br_day(w)] = e2e::table_number(w[12]);
  }
  double supply = 0.0;
  for (const auto& [day, m3] : supplied) supply += m3;
  EXPECT_GT(supply, 0.0);
  // "mgt_out.txt": hru year mon day name operation phubase phuplant soil_water plant_bioms surf_rsd
  // soil_no3 soil_solp amount no3 nh4 orgn minp orgp ...
  int doses = 0;
  for (const auto& l : test_support::lines_of(run.file("mgt_out.txt"))) {
    std::istringstream f(l);
    std::vector<std::string> w;
    for (std::string s; f >> s;) w.push_back(s);
    if (w.size() >= 19 && w[0] == "3" && w[5] == "FERT-WET") ++doses;
  }
  EXPECT_GE(doses, 1);  // the urea of 10 May 2023
  const BrWaterBodyRun r = br_water_body_days(run.file("wetland_day.txt"), "hru_midslope");
  EXPECT_GT(r.inflow, supply);
  EXPECT_EQ(r.days, 365 + 366 - 1);
  std::printf("paddy over the run: inflow %.0f m^3, evaporation %.0f m^3, seepage %.0f m^3\n", r.inflow, r.evap,
              r.seep);
  EXPECT_GT(r.inflow, 1.0e4);
  EXPECT_GT(r.evap, 1.0e3);
  EXPECT_GT(r.seep, 1.0e3);
  for (const auto& [form, mass] : r.settled) {
    std::printf("settled %s: %.4f\n", form.c_str(), mass);
    EXPECT_GT(mass, 0.0) << form;
  }
}

// The basic example's pond starts with 5 kg of atrazine in its water and 20 kg in its bed. Day by
// day the pesticide closes in both: the water gains the inflow, what the bed gives back
// (resuspension, diffusion upwards) and the metabolites formed in it, and loses the outflow
// (dissolved and sorbed), decay, volatilisation and settling; the bed gains what settles and the
// metabolites formed in it and loses resuspension, diffusion, decay and burial. The pesticide
// table prints four significant digits: a day closes within 0.05 % of the sum of its terms'
// magnitudes and 1e-9 kg (a store below 1e-10 kg is dropped, which the table does not book).
TEST(BalresWaterBodies, TheReservoirPesticideClosesEveryDayInWaterAndBed) {
  e2e::ProjectRun run("examples/basic");
  run.replace("file.cio", "plant.ini       soil_plant.ini  om_water.ini    null            null            path_hru.ini",
           "plant.ini       soil_plant.ini  om_water.ini    null            pest_water.ini  path_hru.ini");
  run.replace("initial.res", "ini_pond  null     null", "ini_pond  null     pest_start");
  run.write_file("pest_water.ini", "pest_water.ini: starting pesticide of the pond\nname\npest_start\nwater  5.0\nbenthic  20.0\n");
  ASSERT_EQ(run.run(), 0) << run.console();

  // Values after the pesticide's name: tot_in, sol_out, sor_out, react_h2o, metab_h2o, volat,
  // settle, resuspend, diffuse, react_benth, metab_benth, bury_benth, water_stor, benthic (kg).
  const auto lines = test_support::lines_of(run.file("reservoir_pest_day.txt"));
  double water = 5.0, bed = 20.0;  // the starting set
  double decayed = 0.0, buried = 0.0, up = 0.0, down = 0.0;
  int days = 0;
  for (std::size_t k = 2; k < lines.size(); ++k) {
    std::istringstream f(lines[k]);
    std::vector<std::string> w;
    for (std::string s; f >> s;) w.push_back(s);
    if (w.size() < 22 || w[6] != "north_pond" || w[7] != "atrazine") continue;
    ++days;
    double v[14];
    for (int i = 0; i < 14; ++i) v[i] = e2e::table_number(w[8 + i]);
    const double tot_in = v[0], sol_out = v[1], sor_out = v[2], react_h2o = v[3], metab_h2o = v[4], volat = v[5],
                 settle = v[6], resus = v[7], diffuse = v[8], react_b = v[9], metab_b = v[10], bury = v[11],
                 water1 = v[12], bed1 = v[13];
    const double rw = water + tot_in + metab_h2o + resus + diffuse - sol_out - sor_out - react_h2o - volat - settle - water1;
    const double rb = bed + settle + metab_b - resus - diffuse - react_b - bury - bed1;
    const double tw = 5.0e-4 * (water + tot_in + metab_h2o + resus + std::fabs(diffuse) + sol_out + sor_out +
                                react_h2o + volat + settle + water1) + 1.0e-9;
    const double tb = 5.0e-4 * (bed + settle + metab_b + resus + std::fabs(diffuse) + react_b + bury + bed1) + 1.0e-9;
    EXPECT_NEAR(rw, 0.0, tw) << "water " << w[3] << " day " << w[0];
    EXPECT_NEAR(rb, 0.0, tb) << "bed " << w[3] << " day " << w[0];
    decayed += react_h2o + react_b;
    buried += bury;
    (diffuse > 0.0 ? up : down) += std::fabs(diffuse);
    water = water1;
    bed = bed1;
  }
  EXPECT_EQ(days, 365 + 366);
  std::printf("atrazine: decayed %.3f kg, buried %.3f kg, diffused up %.3f kg and down %.3f kg\n", decayed, buried, up,
              down);
  EXPECT_GT(decayed, 1.0);
  EXPECT_GT(buried, 1.0);
}

}  // namespace
