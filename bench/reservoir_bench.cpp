// One day of many reservoirs beside many aquifers, carrying one pesticide and the three other
// constituents: every reservoir takes its inflow, releases by its decision table, closes its water
// balance, settles sediment and nutrients and balances its pesticide and constituents; every
// aquifer runs its daily step. One iteration runs the daily step of every reservoir and aquifer
// once. The counter allocs_per_day counts the heap allocations of the daily steps (it must stay 0).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/chem_db.h"
#include "input/reservoir_db.h"
#include "management/decision_table_module.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/allocation_counter.h"
#include "support/bench_folder.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/aquifer_setup.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/reservoir_setup.h"
#include "water_bodies/water_body_daily.h"

namespace {

// nres reservoirs of two hydrology records releasing by one of two tables, and naq aquifers;
// everything flows to one outlet.
void write_project(int nres, int naq, const std::filesystem::path& dir) {
  // The streams are closed by their destructors when the function returns, so the files are
  // complete on disk before the setup routines are called.
  std::ofstream aq(dir / "aquifer.con");
  aq << "generated aquifers\nNUMB NAME GISID AREA LAT LONG ELEV AQU WST CONST OVER RULE SRC_TOT\n";
  // Areas cycle from 50 to 150: aquifer 1 gets 51, aquifer 100 gets 150, aquifer 101 gets 50. With
  // naq at 0 the loop is skipped and the file holds its two heading lines only.
  for (int i = 1; i <= naq; ++i)
    aq << i << " aq" << i << " " << i << " " << 50 + i % 101 << " 45 -93 250 1 sta 0 0 null 1 out 1 tot 1.0\n";
  std::ofstream aqu(dir / "aquifer.aqu");
  aqu << "generated aquifer records\n"
         "id name init gw_flo dep_bot dep_wt no3_n sol_p carbon flo_dist bf_max alpha_bf revap rchg_dp spec_yld "
         "hl_no3n flo_min revap_min\n"
         "1 shallow null 1.0 5.0 1.0 3.0 0.02 0.5 50 1.0 0.05 0.02 0.05 0.1 30 2.0 3.0\n";
  std::ofstream res(dir / "reservoir.con");
  res << "generated reservoirs\nNUMB NAME GISID AREA LAT LONG ELEV RES WST CONST OVER RULE SRC_TOT\n";
  // The RES column alternates between the two records of reservoir.res: odd reservoirs take record
  // 2 (large), even ones record 1 (small).
  for (int i = 1; i <= nres; ++i)
    res << i << " res" << i << " " << i << " 10 45 -93 250 " << 1 + i % 2 << " sta 0 0 null 1 out 1 tot 1.0\n";
  std::ofstream out(dir / "outlet.con");
  out << "generated outlet\nNUMB NAME GISID AREA LAT LONG ELEV OUT WST CONST OVER RULE SRC_TOT\n"
         "1 out1 1 1 45 -93 250 1 sta 0 0 null 0\n";
  std::ofstream hyd(dir / "hydrology.res");
  hyd << "generated\nname yr_op mon_op psa pvol esa evol k evap rise fall\n"
         "small 0 0 5 10 8 20 0.01 0.6 0.5 0.5\n"
         "large 0 0 50 200 60 300 0.02 0.7 0 0\n";
  std::ofstream sed(dir / "sediment.res");
  sed << "generated\nname nsed spare carbon bd decay velocity\nsed1 20 0 1 1.1 0.18 1\n";
  std::ofstream nut(dir / "nutrients.res");
  nut << "generated\nname mid_start mid_end nsetl1 nsetl2 psetl1 psetl2 chla secci theta_n theta_p n_min p_min\n"
         "nut1 5 10 5.5 5.5 10 10 1 1 1.08 1.08 0.1 0.01\n";
  std::ofstream rr(dir / "reservoir.res");
  // The init and rel columns are null, so the benchmark itself sets the starting storage and the
  // release tables after the setup calls.
  rr << "generated\nid name init hyd rel sed nut\n"
        "1 r1 null small null sed1 nut1\n"
        "2 r2 null large null sed1 nut1\n";
}

// The order matters: reset, input files, catalogue and counts, setup routines, then the values
// that build on their results. The timed days follow one another without a restore, so storages
// drift from day to day as in a simulation, while date, weather and the inflows given here are set
// only once.
void BM_ReservoirAquiferDay(benchmark::State& state) {
  const int nres = static_cast<int>(state.range(0));
  const int naq = static_cast<int>(state.range(1));
  reset_all_modules();
  bench_support::BenchFolder folder("plov_reservoir_bench");
  std::filesystem::create_directories(folder.path);
  std::filesystem::current_path(folder.path);
  write_project(nres, naq, folder.path);

  auto& t = time_module::sim_time;
  // Day 180 of 2000, a leap year, is 28 June, so month 6 agrees with the day and lies between the
  // mid_start of 5 and mid_end of 10 in nutrients.res.
  t.step = 1;
  t.nbyr = 1;
  t.yr = t.yr_start = t.yr_end = 2000;
  t.yr_count = 1;
  t.jday = 180;
  t.mon = t.mon_start = 6;
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.pest_list.num = 1;
  cat.pest_list.names.allocate(1, 1);
  cat.pest_list.names(1) = "atrazine";
  cat.pest_list.db_index.allocate(1, 1, 1);
  cat.cs_list.num = 3;
  // The total is the one pesticide plus the three other constituents, and must change with either
  // count.
  cat.total = 4;
  auto& pest = db_module::pestdb;
  pest.allocate(0, 1);
  pest(1) = {};
  pest(1).koc = 100.f;
  pest(1).aq_volat = 0.01f;
  pest(1).mol_wt = 215.f;
  pest(1).aq_resus = 0.002f;
  pest(1).aq_settle = 0.5f;
  pest(1).ben_act_dep = 0.03f;
  pest(1).ben_bury = 0.002f;
  db_module::pestcp.allocate(0, 1);
  db_module::pestcp(1).aq = 0.98f;
  db_module::pestcp(1).ben = 0.99f;
  auto& oc = object_counts_module::object_counts;
  // The counts must match the rows written by write_project. For 1,000 reservoirs and 10,000
  // aquifers, objs is 11,001 with the single outlet.
  oc.aqu = naq;
  oc.res = nres;
  oc.outlet = 1;
  oc.objs = naq + nres + 1;
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  plat::open_unit(plat::AREA_CALC_UNIT, "area_calc.out", plat::output_options());
  // The catalogue and counts have to be in place by now. The code further down relies on what
  // these calls leave behind, such as pvol, psa, first_res, first_aqu and the constituent lists,
  // which it uses without allocating or setting them.
  hyd_connect();
  aqu_setup();
  res_setup();
  climate_module::wst.allocate(0, 1);
  auto& w = climate_module::wst(1).weather;
  w.pet = 4.f;
  w.precip = 3.f;
  w.tave = 22.f;

  // Release tables: 0.5 m^3/s, and a drawdown to the principal volume over 20 days.
  auto& tables = decision_table_module::res_rel_dtbls;
  tables.allocate(0, 2);
  const char* options[2] = {"rate", "days"};
  for (int k = 1; k <= 2; ++k) {
    // Table 1 takes "rate" with 0.5, which over a day makes 43,200 m^3; table 2 takes "days" with
    // 20. The tables count from 1 and the options array from 0, hence k - 1.
    auto& tb = tables(k);
    tb.num_acts = 1;
    tb.acts.allocate(1, 1);
    tb.acts(1).option = options[k - 1];
    tb.acts(1).const1 = k == 1 ? 0.5f : 20.f;
    tb.acts(1).target_name = "pvol";
    tb.act_index.allocate(1, 1, 0);
  }
  // Ties record 1 (small) to the constant rate and record 2 (large) to the drawdown, in place of
  // the null in the rel column.
  for (int i = 1; i <= 2; ++i) reservoir_module::res_links(i).release = i;

  for (int i = 1; i <= nres; ++i) {
    auto& r = reservoir_module::res_ob(i);
    auto& s = reservoir_module::res_stor(i);
    // Each reservoir starts at its principal volume. Sediment and nutrients are fixed shares of
    // that volume, so small and large reservoirs start with equal concentrations.
    s.flo = r.pvol;
    s.sed = 1.e-5f * r.pvol;
    s.no3 = 1.e-3f * r.pvol;
    s.solp = 1.e-4f * r.pvol;
    reservoir_module::res_wb_d(i).area = r.psa;
    reservoir_module::res_water_cs(i).pest(1) = 0.5f;
    // Object numbers run on across object types: if first_res were 10,001, reservoir 3 would be
    // object 10,003.
    const int iob = oc.first_res + i - 1;
    auto& o = objects_module::spatial_object(iob);
    // Inflow cycles from 20,000 (i = 50) to 24,900 (i = 49), so neighbouring reservoirs don't
    // repeat the same balance.
    o.hin.flo = 2.e4f + 100.f * static_cast<float>(i % 50);
    o.hin.sed = 0.5f;
    o.hin.sil = 0.3f;
    o.hin.no3 = 10.f;
    o.hin.solp = 1.f;
    auto& in = objects_module::object_constituents(iob).hin_cs(1);
    in.pest(1) = 0.01f;
    for (int k = 1; k <= 3; ++k) in.cs(k) = 0.1f * static_cast<float>(k);
  }
  for (int i = 1; i <= naq; ++i) {
    auto& o = objects_module::spatial_object(oc.first_aqu + i - 1);
    // Inflow per hectare cycles from 0 to 200. Every 21st aquifer gets no water but still receives
    // nitrate, which covers the case of zero flow.
    o.hin.flo = 10.f * static_cast<float>(i % 21) * o.area_ha;
    o.hin.no3 = 0.5f * o.area_ha;
  }

  // A first day outside the timing, so that every list the steps write exists.
  reservoir_module::WATER_BODY_DAY water_day;
  auto run_day = [&] {
    for (int i = 1; i <= naq; ++i) {
      aquifer_daily(oc.first_aqu + i - 1);
    }
    for (int i = 1; i <= nres; ++i) {
      // The call gets a variable of its own, so the loop counter stays untouched whatever
      // res_control does with its argument.
      int j = i;
      res_control(j, water_day);
    }
  };
  run_day();
  long allocated = 0;
  long days = 0;
  for (auto _ : state) {
    // The counter is read right before and after the day, and the difference is added up, so
    // allocations made in setup or in the first day don't count.
    const long before = bench_support::allocation_count();
    run_day();
    allocated += bench_support::allocation_count() - before;
    ++days;
    // Reads the last reservoir, so nres must be at least 1; naq may be 0.
    benchmark::DoNotOptimize(reservoir_module::res_stor(nres).flo);
  }
  state.counters["reservoirs"] = nres;
  state.counters["aquifers"] = naq;
  state.counters["allocs_per_day"] = days > 0 ? static_cast<double>(allocated) / static_cast<double>(days) : 0.0;
  // Tests the sum and not the mean, so a single allocation in any timed day marks the run as
  // failed.
  if (allocated > 0) state.SkipWithError("the reservoir or aquifer daily step allocated memory");
  // Closes the output files while the folder object still exists; its destructor runs only when
  // the function returns.
  plat::close_all_units();
}

}  // namespace

// 1,000 reservoirs with 10,000 aquifers; the reservoirs alone.
BENCHMARK(BM_ReservoirAquiferDay)->Args({1000, 10000})->Args({1000, 0})->Unit(benchmark::kMicrosecond);
