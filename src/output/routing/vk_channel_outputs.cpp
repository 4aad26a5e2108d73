// Writers of the vk-channel tables: per channel the morphology lines and the water, quality and
// exchange lines with the sub-daily flows, and the basin sums of all vk channels. Each writer adds
// the day into its month sums, writes the lines that are due and rolls the month into the year
// and the year into the whole run; means divide by the days actually summed.
#include <array>
#include <cmath>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/routing/routing_output_writers.h"
#include "output/routing/vk_output_module.h"
#include "platform/format.h"
#include "platform/unit_numbers.h"
#include "water_bodies/channel_subdaily_routing.h"
#include "water_bodies/vk_channel_module.h"

using hydrograph_module::HYDROGRAPH;
using landscape_lines::PeriodClock;
using vk_channel_module::VK_GW_EXCHANGE_RECORD;
using vk_channel_module::VK_MORPH_RECORD;
using namespace vk_output_module;

namespace {

namespace vc = vk_channel_module;
using Switches = basin_module::PRINT_PERIOD_SWITCHES;

enum Period { day = 0, month = 1, year = 2, whole_run = 3 };

bool period_on(const Switches& sw, int p) {
  using basin_module::print_on;
  switch (p) {
    case day: return print_on(sw.d);
    case month: return print_on(sw.m);
    case year: return print_on(sw.y);
    default: return print_on(sw.a);
  }
}

const plat::Format& csv_format() { return plat::format(landscape_lines::csv_format); }

// The first day of the run on which the writers run: the sums a previous run of the time loop
// left behind (a calibration re-run) are dropped then.
bool first_written_day() {
  const auto& t = time_module::sim_time;
  return t.yr_count == basin_module::basin_print_codes.warmup_years + 1 && t.jday == t.day_start;
}

// A channel's identity on its lines.
struct ChannelId {
  int number;
  const objects_module::SPATIAL_OBJECT& object;
};
const objects_module::SPATIAL_OBJECT& channel_object(int ich) {
  return objects_module::spatial_object(object_counts_module::object_counts.first_chandeg + ich - 1);
}

// One channel line, text and (with csv on) comma form: the date, the channel number, its GIS id
// and name, then the values.
void channel_lines(int text_unit, const plat::Format& text, bool csv, const ChannelId& id, const float* v, int n) {
  const auto& t = time_module::sim_time;
  auto put = [&](int unit, const plat::Format& f) {
    plat::FmtWriter w(unit, f);
    w << t.jday << t.mon << t.day << t.yr << id.number << id.object.gis_id << id.object.name;
    w.items(v, n);
  };
  put(text_unit, text);
  if (csv) put(text_unit + plat::TABLE_CSV_OFFSET, csv_format());
}

// One basin line: the date, the fixed unit and GIS id texts and the project name (its first 17
// characters on the text line, whole on the comma line), then the values.
void basin_lines(int text_unit, const plat::Format& text, bool csv, const float* v, int n) {
  const auto& t = time_module::sim_time;
  const auto& name = object_counts_module::project_name;
  auto put = [&](int unit, const plat::Format& f) {
    plat::FmtWriter w(unit, f);
    w << t.jday << t.mon << t.day << t.yr << "       1" << "     1" << name;
    w.items(v, n);
  };
  put(text_unit, text);
  if (csv) put(text_unit + plat::TABLE_CSV_OFFSET, csv_format());
}

// ---- Print floor ----------------------------------------------------------------------------
// A mass that its water holds below 1e-6 mg/L prints as 0, in every channel table and
// period, whichever channel step ran: such a trace, down to 1e-38 t where a store's share is handed
// on day after day, is no figure a measurement knows. Sediment and its size classes are in t, the
// other masses in kg; `water` is the line's volume (m3) that holds the mass; none leaves it as it is.
float vk_printed_mass(float m, double water, bool tons) {
  if (!(water > 0.0)) return m;
  const double mg_l = std::fabs(static_cast<double>(m)) * (tons ? 1.0e6 : 1.0e3) / water;
  return mg_l < 1.0e-6 ? 0.0f : m;
}

// Days of water behind a line's inflow and outflow masses: the masses are the period's totals (a
// whole-run line's per printed year) and the flows the period's mean rates (m3/s).
float vk_mass_days(int period, const PeriodClock& c) {
  switch (period) {
    case day: return 1.0f;
    case month: return c.month_days;
    case year: return c.year_days;
    default: return c.printed_years > 0.0f ? c.printed_days / c.printed_years : c.printed_days;
  }
}

// ---- Channel water, quality and exchange ----------------------------------------------------

constexpr int VK_VALUES = 68;

// The 18 fields of h; its masses held in `water` m3 (the print floor).
void put_hyd(float*& p, const HYDROGRAPH& h, double water) {
  const float* f = &h.flo;
  *p++ = h.flo;
  for (int i = 1; i < 17; ++i) {
    const bool tons = i == 1 || i >= 11;  // sed, then san ... grv
    *p++ = vk_printed_mass(f[i], water, tons);
  }
  *p++ = h.temp;
}
// Water of a store (m3) and of a flow record (mean rate m3/s over `days` days).
double vk_store_water(const HYDROGRAPH& h) { return h.flo; }
double vk_flow_water(const HYDROGRAPH& h, float days) { return 86400.0 * static_cast<double>(h.flo) * days; }

// The values of a "channel_vk" line: balance, storage, inflow, outflow, water temperature and
// exchange.
std::array<float, VK_VALUES> vk_values(const WB& wb, const HYDROGRAPH& stor, const HYDROGRAPH& in,
                                       const HYDROGRAPH& out, const VK_GW_EXCHANGE_RECORD& x, float days) {
  std::array<float, VK_VALUES> v;
  float* p = v.data();
  *p++ = wb.area;
  *p++ = wb.precip;
  *p++ = wb.evap;
  *p++ = wb.seep;
  put_hyd(p, stor, vk_store_water(stor));
  put_hyd(p, in, vk_flow_water(in, days));
  put_hyd(p, out, vk_flow_water(out, days));
  *p++ = stor.temp;
  const float* e = &x.gwsw;
  for (int i = 0; i < 9; ++i) *p++ = e[i];
  return v;
}

void vk_line(int period, const PeriodClock& c, const ChannelId& id, const WB& wb, const HYDROGRAPH& stor,
             const HYDROGRAPH& in, const HYDROGRAPH& out, const VK_GW_EXCHANGE_RECORD& x) {
  static const plat::Format& text = plat::format("(4i6,2i8,2x,a,73e15.4)");
  const bool csv = c.csv;
  const auto v = vk_values(wb, stor, in, out, x, vk_mass_days(period, c));
  channel_lines(plat::VK_CHANNEL_BASE + period, text, csv, id, v.data(), VK_VALUES);
}

// The flows of a period's inflow or outflow as means of their daily rates.
HYDROGRAPH flow_mean(const HYDROGRAPH& h, float days) {
  HYDROGRAPH r = h;
  r.flo = h.flo / days;
  return r;
}

// Whole-run figures: flows and the area as means over the printed days, the volumes, masses
// and exchanges per printed year.
HYDROGRAPH run_hyd(const HYDROGRAPH& h, const PeriodClock& c) {
  HYDROGRAPH r = hydrograph_module::hyd_div_const(h, c.printed_years);
  r.flo = h.flo / c.printed_days;
  return r;
}
WB run_wb(const WB& w, const PeriodClock& c) {
  WB r = wbody_bal_div(w, c.printed_years);
  r.area = w.area / c.printed_days;
  return r;
}

void subdaily_lines(const ChannelId& id) {
  static const plat::Format& text = plat::format("(4i6,3i8,2x,a,e15.4)");
  const auto& t = time_module::sim_time;
  const auto& flows = id.object.hyd_flo;
  for (int s = 1; s <= t.step; ++s) {
    const bool kept = flows.allocated() && flows.ubound(1) >= 1 && s <= flows.ubound(2);
    const float q = kept ? flows(1, s) : 0.0f;
    plat::FmtWriter w(plat::VK_SUBDAY_UNIT, text);
    w << t.jday << t.mon << t.day << t.yr << id.number << id.object.gis_id << s << id.object.name << q;
  }
}

void clear_channel_sums(int ich) {
  for (auto* a : {&vc::ch_in_m, &vc::ch_in_y, &vc::ch_in_a, &vc::ch_outflow_m, &vc::ch_outflow_y, &vc::ch_outflow_a})
    (*a)(ich) = hydrograph_module::hyd_zero;
  for (auto* a : {&vc::ch_wat_m, &vc::ch_wat_y, &vc::ch_wat_a}) (*a)(ich) = WB{};
  for (auto* a : {&vc::ch_gwx_m, &vc::ch_gwx_y, &vc::ch_gwx_a}) (*a)(ich) = VK_GW_EXCHANGE_RECORD{};
}

// ---- Morphology -----------------------------------------------------------------------------

// The masses a morphology line carries in water, through the print floor: the sediment in and out
// of the hydraulics (period totals) in the inflow's water, which carries both, the outflow's N and
// P (daily means) in a day's outflow, the stored sediment in the water `stored` m3 of the store.
VK_MORPH_RECORD morph_printed(const VK_MORPH_RECORD& r, float days, double stored) {
  using namespace vk_channel_module;
  VK_MORPH_RECORD o = r;
  const double in = 86400.0 * static_cast<double>(r(MF_FLO_IN)) * days;
  const double out_day = 86400.0 * static_cast<double>(r(MF_FLO_OUT));
  o(MF_SED_IN) = vk_printed_mass(r(MF_SED_IN), in, true);
  o(MF_SED_OUT) = vk_printed_mass(r(MF_SED_OUT), in, true);
  o(MF_N_TOT) = vk_printed_mass(r(MF_N_TOT), out_day, false);
  o(MF_P_TOT) = vk_printed_mass(r(MF_P_TOT), out_day, false);
  o(MF_SED_STOR) = vk_printed_mass(r(MF_SED_STOR), stored, true);
  return o;
}

void morph_line(int base, int period, const PeriodClock& c, const ChannelId* id, const VK_MORPH_RECORD& rec,
                double stored) {
  static const plat::Format& channel_text = plat::format("(4i6,2i8,2x,a,61e15.4)");
  static const plat::Format& basin_text = plat::format("(4i6,2x,2a,2x,a17,60(1x,e14.4))");
  const VK_MORPH_RECORD r = morph_printed(rec, vk_mass_days(period, c), stored);
  if (id != nullptr) {
    channel_lines(base + period, channel_text, c.csv, *id, r.val, 26);
  } else {
    basin_lines(base + period, basin_text, c.csv, r.val, 26);
  }
}

// The period steps of one morphology record set: day record d, month m, year y, whole run a.
// `stored`: the water (m3) of the stores whose sediment the record holds, at the end of the day.
void morph_periods(int base, const Switches& sw, const PeriodClock& c, const ChannelId* id, const VK_MORPH_RECORD& d,
                   VK_MORPH_RECORD& m, VK_MORPH_RECORD& y, VK_MORPH_RECORD& a, double stored) {
  m = vk_morph_add(m, d);
  if (c.daily_due && period_on(sw, day)) morph_line(base, day, c, id, d, stored);
  if (c.month_end) {
    y = vk_morph_add(y, m);
    m = vk_morph_div_states(m, c.month_days);
    if (period_on(sw, month)) morph_line(base, month, c, id, m, stored);
    m = VK_MORPH_RECORD{};
  }
  if (c.year_end) {
    a = vk_morph_add(a, y);
    y = vk_morph_div_states(y, c.year_days);
    if (period_on(sw, year)) morph_line(base, year, c, id, y, stored);
    y = VK_MORPH_RECORD{};
  }
  if (c.run_end) {
    a = vk_morph_div_fluxes(vk_morph_div_states(a, c.printed_days), c.printed_years);
    if (period_on(sw, whole_run)) morph_line(base, whole_run, c, id, a, stored);
  }
}

}  // namespace

void write_vk_chanmorph_outputs(int ich) {
  if (first_written_day()) {
    vc::ch_morph_m(ich) = VK_MORPH_RECORD{};
    vc::ch_morph_y(ich) = VK_MORPH_RECORD{};
    vc::ch_morph_a(ich) = VK_MORPH_RECORD{};
  }
  const ChannelId id{ich, channel_object(ich)};
  morph_periods(plat::VK_MORPH_BASE, basin_module::basin_print_codes.channel_vk, landscape_lines::period_clock(), &id,
                vc::ch_morph_d(ich), vc::ch_morph_m(ich), vc::ch_morph_y(ich), vc::ch_morph_a(ich),
                vc::ch_stor(ich).flo);
}

void write_vk_channel_outputs(int ich) {
  using namespace vk_channel_module;
  const auto& pc = basin_module::basin_print_codes;
  const auto& sw = pc.channel_vk;
  const auto c = landscape_lines::period_clock();
  const ChannelId id{ich, channel_object(ich)};
  if (first_written_day()) clear_channel_sums(ich);

  HYDROGRAPH& in_m = ch_in_m(ich);
  HYDROGRAPH& out_m = ch_outflow_m(ich);
  WB& wb_m = ch_wat_m(ich);
  VK_GW_EXCHANGE_RECORD& x_m = ch_gwx_m(ich);
  // The reach's store, with the flood plain's water on the sub-daily routing.
  const HYDROGRAPH stor = vk_channel_reach_store(ich);
  in_m = hydrograph_module::hyd_add(in_m, ch_in_d(ich));
  out_m = hydrograph_module::hyd_add(out_m, ch_outflow_d(ich));
  wb_m = wbody_bal_add(wb_m, ch_wat_d(ich));
  x_m = gw_exch_add(x_m, ch_gwx_d(ich));

  if (c.daily_due && basin_module::print_on(sw.d)) {
    if (time_module::sim_time.step > 1) subdaily_lines(id);
    vk_line(day, c, id, ch_wat_d(ich), stor, ch_in_d(ich), ch_outflow_d(ich), ch_gwx_d(ich));
  }
  // The groundwater linkage fills the exchange again during the next day.
  ch_gwx_d(ich) = VK_GW_EXCHANGE_RECORD{};

  if (c.month_end) {
    ch_in_y(ich) = hydrograph_module::hyd_add(ch_in_y(ich), in_m);
    ch_outflow_y(ich) = hydrograph_module::hyd_add(ch_outflow_y(ich), out_m);
    ch_wat_y(ich) = wbody_bal_add(ch_wat_y(ich), wb_m);
    ch_gwx_y(ich) = gw_exch_add(ch_gwx_y(ich), x_m);
    if (period_on(sw, month)) {
      vk_line(month, c, id, wbody_bal_area_avg(wb_m, c.month_days), stor, flow_mean(in_m, c.month_days),
              flow_mean(out_m, c.month_days), x_m);
    }
    in_m = hydrograph_module::hyd_zero;
    out_m = hydrograph_module::hyd_zero;
    wb_m = WB{};
    x_m = VK_GW_EXCHANGE_RECORD{};
  }
  if (c.year_end) {
    // The whole run keeps the undivided sums, so that its means are over all printed days.
    ch_in_a(ich) = hydrograph_module::hyd_add(ch_in_a(ich), ch_in_y(ich));
    ch_outflow_a(ich) = hydrograph_module::hyd_add(ch_outflow_a(ich), ch_outflow_y(ich));
    ch_wat_a(ich) = wbody_bal_add(ch_wat_a(ich), ch_wat_y(ich));
    ch_gwx_a(ich) = gw_exch_add(ch_gwx_a(ich), ch_gwx_y(ich));
    if (period_on(sw, year)) {
      vk_line(year, c, id, wbody_bal_area_avg(ch_wat_y(ich), c.year_days), stor,
              flow_mean(ch_in_y(ich), c.year_days), flow_mean(ch_outflow_y(ich), c.year_days), ch_gwx_y(ich));
    }
    // The time loop clears the year sums after the year's last day.
  }
  if (c.run_end) {
    ch_in_a(ich) = run_hyd(ch_in_a(ich), c);
    ch_outflow_a(ich) = run_hyd(ch_outflow_a(ich), c);
    ch_wat_a(ich) = run_wb(ch_wat_a(ich), c);
    ch_gwx_a(ich) = gw_exch_div(ch_gwx_a(ich), c.printed_years);
    if (period_on(sw, whole_run)) {
      vk_line(whole_run, c, id, ch_wat_a(ich), stor, ch_in_a(ich), ch_outflow_a(ich), ch_gwx_a(ich));
    }
  }
}

void vk_channel_exchange_day_end() {
  auto& x = vk_channel_module::ch_gwx_d;
  if (!x.allocated()) return;
  for (auto& r : x) r = VK_GW_EXCHANGE_RECORD{};
}

void write_basin_vk_chamorph_outputs() {
  const int n = object_counts_module::object_counts.chandeg;
  if (first_written_day()) {
    basin_vk_morph_m = {};
    basin_vk_morph_y = {};
    basin_vk_morph_a = {};
  }
  // The channels' day records are read, not cleared: each channel's step sets every field it
  // reports anew each day.
  basin_vk_morph_d = {};
  double stored = 0.0;
  for (int i = 1; i <= n; ++i) {
    basin_vk_morph_d = vk_morph_add(basin_vk_morph_d, vc::ch_morph_d(i));
    stored += vc::ch_stor(i).flo;
  }
  morph_periods(plat::BASIN_VK_CHAMORPH_BASE, basin_module::basin_print_codes.basin_vk_cha,
                landscape_lines::period_clock(), nullptr, basin_vk_morph_d, basin_vk_morph_m, basin_vk_morph_y,
                basin_vk_morph_a, stored);
}

namespace {

void basin_vk_line(int period, const PeriodClock& c, const BASIN_VK_PERIOD& r, const HYDROGRAPH& stor) {
  static const plat::Format& text = plat::format("(4i6,2x,2a,2x,a17,f16.4,59(1x,e14.4))");
  std::array<float, 58> v;
  float* p = v.data();
  *p++ = r.wb.area;
  *p++ = r.wb.precip;
  *p++ = r.wb.evap;
  *p++ = r.wb.seep;
  const float days = vk_mass_days(period, c);
  put_hyd(p, stor, vk_store_water(stor));
  put_hyd(p, r.in, vk_flow_water(r.in, days));
  put_hyd(p, r.out, vk_flow_water(r.out, days));
  basin_lines(plat::BASIN_VK_CHA_BASE + period, text, c.csv, v.data(), static_cast<int>(v.size()));
}

BASIN_VK_PERIOD basin_add(const BASIN_VK_PERIOD& a, const BASIN_VK_PERIOD& b) {
  return {wbody_bal_add(a.wb, b.wb), hydrograph_module::hyd_add(a.in, b.in), hydrograph_module::hyd_add(a.out, b.out)};
}
// A period's means: the summed channel area and flows over the days summed.
BASIN_VK_PERIOD basin_mean(const BASIN_VK_PERIOD& r, float days) {
  return {wbody_bal_area_avg(r.wb, days), flow_mean(r.in, days), flow_mean(r.out, days)};
}

}  // namespace

void write_basin_vk_cha_outputs() {
  using namespace vk_channel_module;
  const int n = object_counts_module::object_counts.chandeg;
  const auto& sw = basin_module::basin_print_codes.basin_vk_cha;
  const auto c = landscape_lines::period_clock();
  if (first_written_day()) {
    basin_vk_cha_m = {};
    basin_vk_cha_y = {};
    basin_vk_cha_a = {};
  }
  BASIN_VK_PERIOD d;
  HYDROGRAPH stor;
  for (int i = 1; i <= n; ++i) {
    stor = hydrograph_module::hyd_add(stor, vk_channel_reach_store(i));
    d.in = hydrograph_module::hyd_add(d.in, ch_in_d(i));
    d.out = hydrograph_module::hyd_add(d.out, ch_outflow_d(i));
    d.wb = wbody_bal_add(d.wb, ch_wat_d(i));
  }
  basin_vk_cha_d = d;
  basin_vk_cha_stor = stor;
  basin_vk_cha_m = basin_add(basin_vk_cha_m, d);
  if (c.daily_due && period_on(sw, day)) basin_vk_line(day, c, d, stor);
  if (c.month_end) {
    basin_vk_cha_y = basin_add(basin_vk_cha_y, basin_vk_cha_m);
    if (period_on(sw, month)) basin_vk_line(month, c, basin_mean(basin_vk_cha_m, c.month_days), stor);
    basin_vk_cha_m = {};
  }
  if (c.year_end) {
    basin_vk_cha_a = basin_add(basin_vk_cha_a, basin_vk_cha_y);
    if (period_on(sw, year)) basin_vk_line(year, c, basin_mean(basin_vk_cha_y, c.year_days), stor);
    basin_vk_cha_y = {};
  }
  if (c.run_end) {
    const BASIN_VK_PERIOD& a = basin_vk_cha_a;
    basin_vk_cha_a = {run_wb(a.wb, c), run_hyd(a.in, c), run_hyd(a.out, c)};
    if (period_on(sw, whole_run)) basin_vk_line(whole_run, c, basin_vk_cha_a, stor);
  }
}
