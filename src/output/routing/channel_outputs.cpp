// The "cha" channel tables and their basin sums: every channel's day record is added into its
// month, year and whole-run sums, and the basin record adds up every channel of the day.
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/routing/channel_output_module.h"
#include "output/routing/routing_output_writers.h"
#include "platform/format.h"
#include "platform/unit_numbers.h"

using namespace channel_output_module;

namespace {

using landscape_lines::PeriodClock;

bool period_switch(const basin_module::PRINT_PERIOD_SWITCHES& sw, int p) {
  using basin_module::print_on;
  return print_on(p == 0 ? sw.d : p == 1 ? sw.m : p == 2 ? sw.y : sw.a);
}

// One channel line of period p: text on base + p and, with csv on, the comma line on base + 4 + p.
void channel_line(int p, bool csv, int i, const objects_module::SPATIAL_OBJECT& o, const CHANNEL_OUTPUT_RECORD& r) {
  static const plat::Format& text = plat::format("(4i6,2i8,2x,a,60e15.4)");
  static const plat::Format& comma = plat::format(landscape_lines::csv_format);
  const auto& t = time_module::sim_time;
  const auto v = chan_out_values(r);
  auto items = [&](plat::FmtWriter& w) {
    w << t.jday << t.mon << t.day << t.yr << i << o.gis_id << o.name;
    w.items(v.data(), CHAN_OUT_COUNT);
  };
  {
    plat::FmtWriter w(plat::CHANNEL_BASE + p, text);
    items(w);
  }
  if (csv) {
    plat::FmtWriter w(plat::CHANNEL_BASE + plat::TABLE_CSV_OFFSET + p, comma);
    items(w);
  }
}

// One basin line of period p: the fixed unit and GIS texts and the project name.
void basin_line(int p, bool csv, const CHANNEL_OUTPUT_RECORD& r) {
  static const plat::Format& text = plat::format("(4i6,2x,2a,2x,a17,f14.4,59(1x,e14.4))");
  static const plat::Format& comma = plat::format(landscape_lines::csv_format);
  const auto& t = time_module::sim_time;
  const auto v = chan_out_values(r);
  auto items = [&](plat::FmtWriter& w) {
    w << t.jday << t.mon << t.day << t.yr << "       1" << "     1" << object_counts_module::project_name;
    w.items(v.data(), CHAN_OUT_COUNT);
  };
  {
    plat::FmtWriter w(plat::BASIN_CHA_BASE + p, text);
    items(w);
  }
  if (csv) {
    plat::FmtWriter w(plat::BASIN_CHA_BASE + plat::TABLE_CSV_OFFSET + p, comma);
    items(w);
  }
}

// The period steps shared by a channel and the basin: the day into the month, the day line
// when due, and the month, year and run closed on their last days. `line` writes a record of
// a period.
template <class Line>
void channel_periods(const CHANNEL_OUTPUT_RECORD& d, CHANNEL_OUTPUT_RECORD& m, CHANNEL_OUTPUT_RECORD& y,
                     CHANNEL_OUTPUT_RECORD& a, const basin_module::PRINT_PERIOD_SWITCHES& sw, const PeriodClock& c,
                     const Line& line) {
  m = chan_out_add(m, d);
  if (c.daily_due && period_switch(sw, 0)) line(0, d);
  if (c.month_end) {
    y = chan_out_add(y, m);
    if (period_switch(sw, 1)) line(1, m);
    m = CHANNEL_OUTPUT_RECORD{};
  }
  if (c.year_end) {
    a = chan_out_add(a, y);
    if (period_switch(sw, 2)) line(2, y);
    y = CHANNEL_OUTPUT_RECORD{};
  }
  if (c.run_end && period_switch(sw, 3)) {
    a = chan_out_div(a, c.printed_years);
    line(3, a);
  }
}

}  // namespace

void write_channel_outputs(int i) {
  const auto& oc = object_counts_module::object_counts;
  ch_out_allocate(oc.cha);
  const PeriodClock c = landscape_lines::period_clock();
  const auto& o = objects_module::spatial_object(oc.first_cha + i - 1);
  const int n = i;
  channel_periods(cha_output_d(i), cha_output_m(i), cha_output_y(i), cha_output_a(i), basin_module::basin_print_codes.channel, c,
                  [&](int p, const CHANNEL_OUTPUT_RECORD& r) { channel_line(p, c.csv, n, o, r); });
}

void write_basin_cha_outputs() {
  const int n = object_counts_module::object_counts.cha;
  ch_out_allocate(n);
  // The day's records of every channel are taken into the basin day and cleared.
  bsn_cha_d = CHANNEL_OUTPUT_RECORD{};
  for (int i = 1; i <= n; ++i) {
    bsn_cha_d = chan_out_add(bsn_cha_d, cha_output_d(i));
    cha_output_d(i) = CHANNEL_OUTPUT_RECORD{};
  }
  const PeriodClock c = landscape_lines::period_clock();
  channel_periods(bsn_cha_d, bsn_cha_m, bsn_cha_y, bsn_cha_a, basin_module::basin_print_codes.basin_cha, c,
                  [&](int p, const CHANNEL_OUTPUT_RECORD& r) { basin_line(p, c.csv, r); });
}
