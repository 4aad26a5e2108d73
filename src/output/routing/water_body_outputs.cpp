// Writers of the reservoir, HRU wetland and aquifer tables and of the basin reservoir and basin
// aquifer tables. Each adds the day into its month sums, writes the lines that are due and rolls
// the month into the year and the year into the whole run. Every mean divides by what was
// summed: a month's by the days summed into it, a year's by the days summed into the year, the
// whole run's by the printed days; totals of the whole run are divided by the printed years.
// The run's last day closes its month, so its days reach the year and whole-run lines. The
// whole-run sums are cleared at the run's end, so a following run of the time loop starts clean.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/routing/routing_output_writers.h"
#include "output/routing/water_body_output_module.h"
#include "platform/format.h"
#include "platform/unit_numbers.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"

namespace {

namespace wbo = water_body_output_module;
namespace lo = landscape_output_module;
namespace ll = landscape_lines;
using hydrograph_module::HYDROGRAPH;
using lo::WATER_BODY_BALANCE;
using wbo::AQUIFER_OUTPUT_RECORD;
using Switches = basin_module::PRINT_PERIOD_SWITCHES;

constexpr std::string_view WATER_BODY_FORMAT = "(4i6,2i10,2x,a,63e15.4)";
constexpr std::string_view BASIN_RES_FORMAT = "(4i6,i8,2x,a,2x,a17,f14.4,59(1x,e14.4))";
constexpr std::string_view AQUIFER_FORMAT = "(4i6,2i8,2x,a,20f15.3)";
constexpr std::string_view BASIN_AQU_DAY_FORMAT = "(4i6,a,2x,a,2x,a16,17f15.3)";
constexpr std::string_view BASIN_AQU_YEAR_FORMAT = "(4i6,2x,2a,2x,a16,17f15.3)";

bool period_switch(const Switches& sw, int p) {
  switch (p) {
    case ll::day: return basin_module::print_on(sw.d);
    case ll::month: return basin_module::print_on(sw.m);
    case ll::year: return basin_module::print_on(sw.y);
    default: return basin_module::print_on(sw.a);
  }
}

// One line of a table: today's date, the identity items that `lead` writes and the values, in
// the text layout on `unit` and, with csv output on, in comma form four units further on.
template <class Lead>
void table_line(int unit, std::string_view text_format, bool csv, const Lead& lead, const float* v, int n) {
  const auto date = ll::today();
  {
    plat::FmtWriter w(unit, plat::format(text_format));
    w << date[0] << date[1] << date[2] << date[3];
    lead(w);
    w.items(v, n);
  }
  if (!csv) return;
  plat::FmtWriter w(unit + plat::TABLE_CSV_OFFSET, plat::format(ll::csv_format));
  w << date[0] << date[1] << date[2] << date[3];
  lead(w);
  w.items(v, n);
}

// The 58 values of a water-body line: balance, storage, inflow, outflow.
std::array<float, 58> water_body_values(const WATER_BODY_BALANCE& wb, const HYDROGRAPH& stor, const HYDROGRAPH& in,
                                        const HYDROGRAPH& out) {
  std::array<float, 58> v{};
  std::memcpy(v.data(), &wb, sizeof wb);
  std::memcpy(v.data() + 4, &stor, sizeof stor);
  std::memcpy(v.data() + 22, &in, sizeof in);
  std::memcpy(v.data() + 40, &out, sizeof out);
  return v;
}

// The day record and the month, year and whole-run sums of one water body.
struct WaterBodySums {
  std::array<HYDROGRAPH, 4> in{}, out{};
  std::array<WATER_BODY_BALANCE, 4> wb{};
};

// A hydrograph whose water is a mean over `days` (the masses stay totals).
HYDROGRAPH flow_mean(HYDROGRAPH h, float days) {
  h.flo /= days;
  return h;
}

// The period steps of a reservoir or wetland. The area is a mean in every period; with
// `mean_flow` so is the water of the inflow and outflow. `line(period, wb, in, out)` writes a
// line that its switch asks for.
template <class Line>
void water_body_periods(WaterBodySums& s, const ll::PeriodClock& c, const Switches& sw, bool mean_flow,
                        const Line& line) {
  using lo::wbody_bal_add;
  using lo::wbody_bal_area_avg;
  if (c.daily_due && period_switch(sw, ll::day)) line(ll::day, s.wb[0], s.in[0], s.out[0]);
  s.in[1] = hydrograph_module::hyd_add(s.in[1], s.in[0]);
  s.out[1] = hydrograph_module::hyd_add(s.out[1], s.out[0]);
  s.wb[1] = wbody_bal_add(s.wb[1], s.wb[0]);
  // A period's sums reach the next longer period whole; its line shows the means.
  auto close = [&](int p, float days) {
    s.in[p + 1] = hydrograph_module::hyd_add(s.in[p + 1], s.in[p]);
    s.out[p + 1] = hydrograph_module::hyd_add(s.out[p + 1], s.out[p]);
    s.wb[p + 1] = wbody_bal_add(s.wb[p + 1], s.wb[p]);
    if (period_switch(sw, p)) {
      line(p, wbody_bal_area_avg(s.wb[p], days), mean_flow ? flow_mean(s.in[p], days) : s.in[p],
           mean_flow ? flow_mean(s.out[p], days) : s.out[p]);
    }
    s.in[p] = {};
    s.out[p] = {};
    s.wb[p] = {};
  };
  if (c.month_end) close(ll::month, c.month_days);
  if (c.year_end) close(ll::year, c.year_days);
  if (c.run_end) {
    if (period_switch(sw, ll::average_annual)) {
      WATER_BODY_BALANCE wb = lo::wbody_bal_div(s.wb[3], c.printed_years);
      wb.area = s.wb[3].area / c.printed_days;
      HYDROGRAPH in = hydrograph_module::hyd_div_const(s.in[3], c.printed_years);
      HYDROGRAPH out = hydrograph_module::hyd_div_const(s.out[3], c.printed_years);
      if (mean_flow) {
        in.flo = s.in[3].flo / c.printed_days;
        out.flo = s.out[3].flo / c.printed_days;
      }
      line(ll::average_annual, wb, in, out);
    }
    s.in[3] = {};
    s.out[3] = {};
    s.wb[3] = {};
  }
}

WATER_BODY_BALANCE as_balance(const reservoir_module::WATER_BODY_BALANCE& r) { return {r.area, r.precip, r.evap, r.seep}; }
reservoir_module::WATER_BODY_BALANCE as_reservoir(const WATER_BODY_BALANCE& r) {
  return {r.area, r.precip, r.evap, r.seep};
}

// The states of an aquifer record (depth to water, storage, nitrate stored) divided by x.
AQUIFER_OUTPUT_RECORD states_div(AQUIFER_OUTPUT_RECORD r, float x) {
  r.dep_wt /= x;
  r.stor /= x;
  r.no3_st /= x;
  return r;
}

// The period steps of an aquifer record: the states are means, the other fields totals, orgn
// the value of the last day. `line(period, record)` writes a line that its switch asks for.
template <class Line>
void aquifer_periods(std::array<AQUIFER_OUTPUT_RECORD*, 4> r, const ll::PeriodClock& c, const Switches& sw,
                     const Line& line) {
  using wbo::aqu_out_add;
  *r[1] = aqu_out_add(*r[1], *r[0]);
  if (c.daily_due && period_switch(sw, ll::day)) line(ll::day, *r[0]);
  auto close = [&](int p, float days) {
    *r[p + 1] = aqu_out_add(*r[p + 1], *r[p]);
    if (period_switch(sw, p)) line(p, states_div(*r[p], days));
    *r[p] = {};
  };
  if (c.month_end) close(ll::month, c.month_days);
  if (c.year_end) close(ll::year, c.year_days);
  if (c.run_end) {
    if (period_switch(sw, ll::average_annual)) {
      AQUIFER_OUTPUT_RECORD a = wbo::aqu_out_div(*r[3], c.printed_years);
      const AQUIFER_OUTPUT_RECORD m = states_div(*r[3], c.printed_days);
      a.dep_wt = m.dep_wt;
      a.stor = m.stor;
      a.no3_st = m.no3_st;
      line(ll::average_annual, a);
    }
    *r[3] = {};
  }
}

const float* aquifer_values(const AQUIFER_OUTPUT_RECORD& r) {
  static_assert(sizeof(AQUIFER_OUTPUT_RECORD) == 17 * sizeof(float), "the aquifer record is 17 packed reals");
  return &r.flo;
}

}  // namespace

void write_reservoir_outputs(int j) {
  namespace rm = reservoir_module;
  // A reservoir whose records were never made has nothing to report.
  if (!rm::res_stor.in_bounds(j) || !rm::res_in_d.in_bounds(j) || !rm::res_wb_d.in_bounds(j)) return;
  const auto c = ll::period_clock();
  const auto& ob = objects_module::spatial_object(object_counts_module::object_counts.first_res + j - 1);
  const HYDROGRAPH& stor = rm::res_stor(j);
  const int num = j;
  auto lead = [&](plat::FmtWriter& w) { w << num << ob.gis_id << ob.name; };
  WaterBodySums s;
  s.in = {rm::res_in_d(j), rm::res_in_m(j), rm::res_in_y(j), rm::res_in_a(j)};
  s.out = {rm::res_out_d(j), rm::res_out_m(j), rm::res_out_y(j), rm::res_out_a(j)};
  s.wb = {as_balance(rm::res_wb_d(j)), as_balance(rm::res_wb_m(j)), as_balance(rm::res_wb_y(j)),
          as_balance(rm::res_wb_a(j))};
  water_body_periods(s, c, basin_module::basin_print_codes.reservoir, false,
                     [&](int p, const WATER_BODY_BALANCE& wb, const HYDROGRAPH& in, const HYDROGRAPH& out) {
                       const auto v = water_body_values(wb, stor, in, out);
                       table_line(plat::RESERVOIR_BASE + p, WATER_BODY_FORMAT, c.csv, lead, v.data(), 58);
                     });
  rm::res_in_m(j) = s.in[1];
  rm::res_in_y(j) = s.in[2];
  rm::res_in_a(j) = s.in[3];
  rm::res_out_m(j) = s.out[1];
  rm::res_out_y(j) = s.out[2];
  rm::res_out_a(j) = s.out[3];
  rm::res_wb_m(j) = as_reservoir(s.wb[1]);
  rm::res_wb_y(j) = as_reservoir(s.wb[2]);
  rm::res_wb_a(j) = as_reservoir(s.wb[3]);
}

void write_basin_res_outputs() {
  namespace rm = reservoir_module;
  const auto c = ll::period_clock();
  wbo::bres_stor = {};
  wbo::bres_in_d = {};
  wbo::bres_out_d = {};
  wbo::bres_wb_d = {};
  // Plain sums over the reservoirs; their day inflow and outflow are consumed here, so that a
  // day on which a reservoir does not operate adds nothing.
  for (int j = 1; j <= object_counts_module::object_counts.res; ++j) {
    if (!rm::res_stor.in_bounds(j) || !rm::res_in_d.in_bounds(j) || !rm::res_wb_d.in_bounds(j)) continue;
    wbo::bres_stor = hydrograph_module::hyd_add(wbo::bres_stor, rm::res_stor(j));
    wbo::bres_in_d = hydrograph_module::hyd_add(wbo::bres_in_d, rm::res_in_d(j));
    rm::res_in_d(j) = {};
    wbo::bres_out_d = hydrograph_module::hyd_add(wbo::bres_out_d, rm::res_out_d(j));
    rm::res_out_d(j) = {};
    wbo::bres_wb_d = lo::wbody_bal_add(wbo::bres_wb_d, as_balance(rm::res_wb_d(j)));
  }
  const auto& name = object_counts_module::project_name;
  auto lead = [&](plat::FmtWriter& w) { w << 1 << "     1" << name; };
  WaterBodySums s;
  s.in = {wbo::bres_in_d, wbo::bres_in_m, wbo::bres_in_y, wbo::bres_in_a};
  s.out = {wbo::bres_out_d, wbo::bres_out_m, wbo::bres_out_y, wbo::bres_out_a};
  s.wb = {wbo::bres_wb_d, wbo::bres_wb_m, wbo::bres_wb_y, wbo::bres_wb_a};
  water_body_periods(s, c, basin_module::basin_print_codes.basin_res, false,
                     [&](int p, const WATER_BODY_BALANCE& wb, const HYDROGRAPH& in, const HYDROGRAPH& out) {
                       const auto v = water_body_values(wb, wbo::bres_stor, in, out);
                       table_line(plat::BASIN_RES_BASE + p, BASIN_RES_FORMAT, c.csv, lead, v.data(), 58);
                     });
  wbo::bres_in_m = s.in[1];
  wbo::bres_in_y = s.in[2];
  wbo::bres_in_a = s.in[3];
  wbo::bres_out_m = s.out[1];
  wbo::bres_out_y = s.out[2];
  wbo::bres_out_a = s.out[3];
  wbo::bres_wb_m = s.wb[1];
  wbo::bres_wb_y = s.wb[2];
  wbo::bres_wb_a = s.wb[3];
}

void write_wetland_outputs(int j) {
  namespace hm = hru_module;
  if (!hm::hru_wet_stor.in_bounds(j) || !hm::hru_wet_bal.in_bounds(j) || !hm::hru_wet_in_d.in_bounds(j)) return;
  const auto c = ll::period_clock();
  const int nhru = object_counts_module::object_counts.hru;
  // The sums are sized on the first call of a run, all zero.
  for (auto* a : {&wbo::wet_in_m, &wbo::wet_in_y, &wbo::wet_in_a, &wbo::wet_out_m, &wbo::wet_out_y, &wbo::wet_out_a})
    if (!a->in_bounds(j)) a->allocate(1, nhru);
  for (auto* a : {&wbo::wet_wb_m, &wbo::wet_wb_y, &wbo::wet_wb_a})
    if (!a->in_bounds(j)) a->allocate(1, nhru);

  const auto& ob = objects_module::spatial_object(object_counts_module::object_counts.first_hru + j - 1);
  const HYDROGRAPH& stor = hm::hru_wet_stor(j);
  const auto& bal = hm::hru_wet_bal(j);
  const int num = j;
  auto lead = [&](plat::FmtWriter& w) { w << num << ob.gis_id << ob.name; };
  const auto& sw = basin_module::basin_print_codes.reservoir;

  // The balance line's end volume is the storage as the line is written: overbank flow that a
  // channel added after the HRU's step is both in it and in the overbank term.
  if (c.daily_due && period_switch(sw, ll::day)) {
    auto b = bal;
    b.vol_end = stor.flo;
    static_assert(sizeof b == 13 * sizeof(float), "the wetland day balance is 13 packed reals");
    table_line(plat::WETLAND_BALANCE_UNIT, WATER_BODY_FORMAT, false, lead, &b.area, 13);
  }

  WaterBodySums s;
  s.in = {hm::hru_wet_in_d(j), wbo::wet_in_m(j), wbo::wet_in_y(j), wbo::wet_in_a(j)};
  s.out = {hm::hru_wet_out_d(j), wbo::wet_out_m(j), wbo::wet_out_y(j), wbo::wet_out_a(j)};
  // The day's water balance, losses as positive volumes.
  s.wb = {WATER_BODY_BALANCE{bal.area, bal.precip, -bal.evap, -bal.seepage}, wbo::wet_wb_m(j), wbo::wet_wb_y(j),
          wbo::wet_wb_a(j)};
  water_body_periods(s, c, sw, true,
                     [&](int p, const WATER_BODY_BALANCE& wb, const HYDROGRAPH& in, const HYDROGRAPH& out) {
                       const auto v = water_body_values(wb, stor, in, out);
                       table_line(plat::WETLAND_BASE + p, WATER_BODY_FORMAT, c.csv, lead, v.data(), 58);
                     });
  wbo::wet_in_m(j) = s.in[1];
  wbo::wet_in_y(j) = s.in[2];
  wbo::wet_in_a(j) = s.in[3];
  wbo::wet_out_m(j) = s.out[1];
  wbo::wet_out_y(j) = s.out[2];
  wbo::wet_out_a(j) = s.out[3];
  wbo::wet_wb_m(j) = s.wb[1];
  wbo::wet_wb_y(j) = s.wb[2];
  wbo::wet_wb_a(j) = s.wb[3];
}

void write_aquifer_outputs(int j) {
  namespace am = aquifer_module;
  if (!am::aqu_d.in_bounds(j) || !am::aqu_m.in_bounds(j)) return;
  const auto c = ll::period_clock();
  const auto& ob = objects_module::spatial_object(object_counts_module::object_counts.first_aqu + j - 1);
  const int num = j;
  auto lead = [&](plat::FmtWriter& w) { w << num << ob.gis_id << ob.name; };
  aquifer_periods({&am::aqu_d(j), &am::aqu_m(j), &am::aqu_y(j), &am::aqu_a(j)}, c,
                  basin_module::basin_print_codes.aquifer, [&](int p, const AQUIFER_OUTPUT_RECORD& r) {
                    table_line(plat::AQUIFER_BASE + p, AQUIFER_FORMAT, c.csv, lead, aquifer_values(r), 17);
                  });
}

void write_basin_aqu_outputs() {
  namespace am = aquifer_module;
  const auto c = ll::period_clock();
  const int naqu = std::min(object_counts_module::object_counts.aqu,
                            std::min(am::aqu_d.allocated() ? am::aqu_d.ubound() : 0,
                                     am::aqu_fct.allocated() ? am::aqu_fct.ubound() : 0));
  // Each aquifer counts by its share of the basin area; without a basin area, by its share of
  // the aquifers' area.
  float total = object_counts_module::tot_area;
  if (!(total > 0.0f)) {
    total = 0.0f;
    for (int i = 1; i <= naqu; ++i) total += am::aqu_fct(i).area_ha;
  }
  wbo::baqu_d = {};
  float orgn = 0.0f;
  for (int i = 1; i <= naqu; ++i) {
    const float w = total > 0.0f ? am::aqu_fct(i).area_ha / total : 0.0f;
    wbo::baqu_d = wbo::aqu_out_add(wbo::baqu_d, wbo::aqu_out_mul(am::aqu_d(i), w));
    // Organic N is a per-hectare amount too: the basin's is the area-weighted sum.
    orgn += w * am::aqu_d(i).orgn;
  }
  wbo::baqu_d.orgn = orgn;
  const auto& name = object_counts_module::project_name;
  aquifer_periods({&wbo::baqu_d, &wbo::baqu_m, &wbo::baqu_y, &wbo::baqu_a}, c, basin_module::basin_print_codes.basin_aqu,
                  [&](int p, const AQUIFER_OUTPUT_RECORD& r) {
                    const bool short_lead = p == ll::day || p == ll::month;
                    auto lead = [&](plat::FmtWriter& w) { w << "       1" << "     1" << name; };
                    table_line(plat::BASIN_AQU_BASE + p, short_lead ? BASIN_AQU_DAY_FORMAT : BASIN_AQU_YEAR_FORMAT,
                               c.csv, lead, aquifer_values(r), 17);
                  });
}
