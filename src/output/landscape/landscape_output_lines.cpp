#include "output/landscape/landscape_output_lines.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "calibration/calibration_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "output/landscape/lsout_files.h"
#include "platform/four_lanes.h"
#include "platform/units.h"

namespace landscape_lines {

PeriodClock period_clock() {
  const auto& t = time_module::sim_time;
  const auto& pc = basin_module::basin_print_codes;
  PeriodClock c;
  c.daily_due = pc.window_on == "y" && pc.interval_counter == pc.interval;
  c.run_end = t.end_sim == 1;
  // The run's last day closes its month, so that its days reach the year and the run.
  c.month_end = t.end_mon == 1 || c.run_end;
  c.year_end = t.end_yr == 1;
  c.csv = basin_module::print_on(pc.csv);
  // Every day of a printed year from its first simulated day on is summed, so the means divide
  // by the days from the later of the month's first day and the year's first simulated day.
  const int first_of_month = time_module::ndays.in_bounds(t.mon) ? time_module::ndays(t.mon) + 1 : 1;
  c.month_days = static_cast<float>(std::max(1, t.jday - std::max(first_of_month, t.day_start) + 1));
  c.year_days = static_cast<float>(std::max(1, t.jday - t.day_start + 1));
  c.printed_years = t.yrs_prt > 0.0f ? t.yrs_prt : 1.0f;
  c.printed_days = t.days_prt > 0.0f ? t.days_prt : 1.0f;
  return c;
}

std::array<int, 4> today() {
  const auto& t = time_module::sim_time;
  return {t.jday, t.mon, t.day, t.yr};
}

void write_values(int unit, std::string_view format, const float* v, int n, const std::array<int, 4>& date,
                  void (*lead)(plat::FmtWriter&, const void*), const void* lead_arg,
                  void (*tail)(plat::FmtWriter&, const void*), const void* tail_arg) {
  if (!plat::unit_is_open(unit)) return;
  plat::FmtWriter w(unit, plat::format(format));
  w << date[0] << date[1] << date[2] << date[3];
  lead(w, lead_arg);
  w.items(v, n);
  tail(w, tail_arg);
}

namespace {

// The addition coefficients of the four records of a period, one after the other.
constexpr int kPeriodFields = lo::field_count<lo::LANDSCAPE_PERIOD>;
static_assert(kPeriodFields == lo::field_count<lo::LANDSCAPE_WB_RECORD> + lo::field_count<lo::LANDSCAPE_NB_RECORD> +
                                   lo::field_count<lo::LANDSCAPE_LS_RECORD> + lo::field_count<lo::LANDSCAPE_PW_RECORD>);
constexpr lo::AddCoefficients<kPeriodFields> kPeriodAdd = [] {
  lo::AddCoefficients<kPeriodFields> c{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < lo::wb_add.keep.size(); ++i, ++n) {
    c.keep[n] = lo::wb_add.keep[i];
    c.take[n] = lo::wb_add.take[i];
  }
  for (int i = 0; i < lo::field_count<lo::LANDSCAPE_NB_RECORD> + lo::field_count<lo::LANDSCAPE_LS_RECORD>; ++i, ++n) {
    c.keep[n] = 1.0f;
    c.take[n] = 1.0f;
  }
  for (std::size_t i = 0; i < lo::pw_add.keep.size(); ++i, ++n) {
    c.keep[n] = lo::pw_add.keep[i];
    c.take[n] = lo::pw_add.take[i];
  }
  return c;
}();

// The fields whose coefficients are not 1 and 1, and their places in the period record.
constexpr int kWeighted = [] {
  int n = 0;
  for (int i = 0; i < kPeriodFields; ++i)
    if (kPeriodAdd.keep[static_cast<std::size_t>(i)] != 1.0f || kPeriodAdd.take[static_cast<std::size_t>(i)] != 1.0f) ++n;
  return n;
}();
constexpr std::array<std::size_t, kWeighted> kWeightedAt = [] {
  std::array<std::size_t, kWeighted> at{};
  std::size_t n = 0;
  for (int i = 0; i < kPeriodFields; ++i)
    if (kPeriodAdd.keep[static_cast<std::size_t>(i)] != 1.0f || kPeriodAdd.take[static_cast<std::size_t>(i)] != 1.0f)
      at[n++] = static_cast<std::size_t>(i);
  return at;
}();

}  // namespace

void add_fields(float* a, const float* b, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    plat::store4(a + i, plat::load4(a + i) + plat::load4(b + i));
  }
  for (; i < n; ++i) a[i] += b[i];
}

namespace {

// The month's weighted fields formed with their coefficients (kept), the whole record added,
// and the weighted fields put back; the places are constants, so each field is one step.
template <std::size_t... S>
void add_day_weighted(float* mp, const float* dp, std::index_sequence<S...>) {
  constexpr auto at = kWeightedAt;
  constexpr auto c = kPeriodAdd;
  const float kept[] = {(c.keep[at[S]] * mp[at[S]] + c.take[at[S]] * dp[at[S]])...};
  add_fields(mp, dp, kPeriodFields);
  ((mp[at[S]] = kept[S]), ...);
}

}  // namespace

void add_day_into_month(lo::LANDSCAPE_PERIOD& m, const lo::LANDSCAPE_PERIOD& d) {
  // Every field of a plain sum or mean adds with coefficients 1 and 1, and 1 * m + 1 * d is
  // m + d exactly; the few others (start and end values, reset fields) keep keep * m + take * d.
  add_day_weighted(reinterpret_cast<float*>(&m), reinterpret_cast<const float*>(&d),
                   std::make_index_sequence<static_cast<std::size_t>(kWeighted)>{});
}

void close_month(lo::LANDSCAPE_SET& s, const PeriodClock& c, const PeriodOptions& o) {
  s.y.wb = lo::lswb_rec_add(s.y.wb, s.m.wb);
  s.y.nb = lo::lsnb_rec_add(s.y.nb, s.m.nb);
  s.y.ls = lo::lsls_rec_add(s.y.ls, s.m.ls);
  s.y.pw = lo::lspw_rec_add(s.y.pw, s.m.pw);
  s.m.wb = lo::lswb_rec_div_state(s.m.wb, c.month_days);
  s.m.pw = lo::lspw_rec_div_state(s.m.pw, c.month_days);
  s.m.wb.sw_final = s.d.wb.sw_final;
  s.m.wb.sno_final = s.d.wb.sno_final;
  if (o.plant_np) {
    s.m.pw.nplt = (*o.plant_np)[0];
    s.m.pw.pplnt = (*o.plant_np)[1];
  } else if (o.plant_np_from_day) {
    s.m.pw.nplt = s.d.pw.nplt;
    s.m.pw.pplnt = s.d.pw.pplnt;
  }
}

void close_year(lo::LANDSCAPE_SET& s, const PeriodClock& c, const PeriodOptions& o) {
  s.a.wb = lo::lswb_rec_add(s.a.wb, s.y.wb);
  s.a.nb = lo::lsnb_rec_add(s.a.nb, s.y.nb);
  s.a.ls = lo::lsls_rec_add(s.a.ls, s.y.ls);
  s.a.pw = lo::lspw_rec_add(s.a.pw, s.y.pw);
  s.y.wb = lo::lswb_rec_div_state(s.y.wb, c.year_days);
  s.y.pw = lo::lspw_rec_div_state(s.y.pw, c.year_days);
  s.y.wb.sw_final = s.d.wb.sw_final;
  s.y.wb.sno_final = s.d.wb.sno_final;
  if (o.irr_mark && s.a.wb.irr > 10.0f) *o.irr_mark = 1;
  if (o.plant_np) {
    s.y.pw.nplt = (*o.plant_np)[0];
    s.y.pw.pplnt = (*o.plant_np)[1];
  } else if (o.plant_np_from_day) {
    s.y.pw.nplt = s.d.pw.nplt;
    s.y.pw.pplnt = s.d.pw.pplnt;
  }
}

std::array<bool, 4> divide_run(lo::LANDSCAPE_SET& s, const ObjectTables& tab, const PeriodClock& c,
                               const PeriodOptions& o) {
  std::array<bool, 4> done{};
  const float yrs = c.printed_years, days = c.printed_days;
  done[0] = tab.wb.base != 0 && (o.aa_wb_always || switch_on(tab.wb, average_annual));
  if (done[0] || o.wb_aa_out) {
    // Sums per year, means per day; the start of the printed period and the end of the run.
    const float sw0 = s.a.wb.sw_init, sno0 = s.a.wb.sno_init;
    s.a.wb = lo::lswb_rec_div_state(lo::lswb_rec_div_flux(s.a.wb, yrs), days);
    s.a.wb.sw_init = sw0;
    s.a.wb.sno_init = sno0;
    s.a.wb.sw_final = s.d.wb.sw_final;
    s.a.wb.sno_final = s.d.wb.sno_final;
    done[0] = true;
    if (o.wb_aa_out) {
      const auto& a = s.a.wb;
      *o.wb_aa_out = {a.precip, a.wateryld, a.perc, a.surq_gen, a.latq, a.qtile};
    }
  }
  done[1] = tab.nb.base != 0 && switch_on(tab.nb, average_annual);
  if (done[1]) s.a.nb = lo::lsnb_rec_div(s.a.nb, yrs);
  done[2] = tab.ls.base != 0 && switch_on(tab.ls, average_annual);
  if (done[2]) s.a.ls = lo::lsls_rec_div(s.a.ls, yrs);
  done[3] = tab.pw.base != 0 && switch_on(tab.pw, average_annual);
  if (done[3]) {
    s.a.pw = lo::lspw_rec_div_state(lo::lspw_rec_div_flux(s.a.pw, yrs), days);
    if (o.plant_np) {
      s.a.pw.nplt = (*o.plant_np)[0];
      s.a.pw.pplnt = (*o.plant_np)[1];
    } else if (o.plant_np_from_day && !o.aa_plant_np_mean) {
      s.a.pw.nplt = s.d.pw.nplt;
      s.a.pw.pplnt = s.d.pw.pplnt;
    }
  }
  return done;
}

void reset_run(lo::LANDSCAPE_SET& s, const std::array<bool, 4>& done) {
  if (done[0]) {
    const float sw = s.d.wb.sw_final, sno = s.d.wb.sno_final;
    s.a.wb = {};
    s.a.wb.sw_init = sw;
    s.a.wb.sno_init = sno;
  }
  if (done[1]) s.a.nb = {};
  if (done[2]) s.a.ls = {};
  if (done[3]) s.a.pw = {};
}

// The basin's average-annual water balance: two more blanks before the values, and the label
// and adjustment of the calibration run that wrote it after them. Soft calibration may switch
// the line on after the openers ran: the files are then opened here, with the table's heading.
void basin_wb_aa_line(const FamilyTable& t, const PeriodClock& c, const lo::LANDSCAPE_WB_RECORD& r) {
  if (t.base == 0 || !switch_on(t, average_annual)) return;
  const int text_unit = t.base + average_annual;
  const int csv_unit = t.base + 4 + average_annual;
  if (!plat::unit_is_open(text_unit)) {
    plat::open_unit(text_unit, "basin_wb_aa.txt", plat::output_options());
    lsout::head_basin_wb_aa(text_unit, lsout::TableForm::txt);
  }
  if (c.csv && !plat::unit_is_open(csv_unit)) {
    plat::open_unit(csv_unit, "basin_wb_aa.csv", plat::output_options());
    lsout::head_basin_wb_aa(csv_unit, lsout::TableForm::csv);
  }
  const auto& name = object_counts_module::project_name;
  auto lead = [&](plat::FmtWriter& w) { w << "       1" << "       1" << name; };
  auto tail = [&](plat::FmtWriter& w) { w << calibration_module::run_label << calibration_module::cal_adjust_value; };
  record_lines(t, average_annual, c.csv, lead, r, tail, "(4i6,2x,2a8,2x,a16,43f12.3,a25,f17.3)");
}

}  // namespace landscape_lines
