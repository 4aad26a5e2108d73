#include "control/time_control.h"

#include <algorithm>
#include <string>

#include "calibration/calibration_module.h"
#include "climate/cli_daily.h"
#include "constituents/atmo_dep.h"
#include "control/basin_module.h"
#include "control/day_end_check.h"
#include "control/object_counts_module.h"
#include "control/print_prt.h"
#include "control/run_averages.h"
#include "control/sim_clock.h"
#include "control/time_loop_hooks_module.h"
#include "control/time_module.h"
#include "hru/hru_daily_zero.h"
#include "hru/hru_module.h"
#include "hru/hru_sched_year_end.h"
#include "input/dtl_db.h"
#include "management/biomix.h"
#include "management/crop_yield.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "input/database_counts_module.h"
#include "input/manure_allocation_module.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_module.h"
#include "management/manure_allocation.h"
#include "management/water_allocation.h"
#include "objects/command_loop.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_writers.h"
#include "output/landscape/landscape_output_year_end.h"
#include "output/routing/routing_output_year_end.h"
#include "plant/plant_age.h"
#include "platform/format.h"
#include "platform/run_log.h"
#include "platform/stop.h"
#include "platform/sysutil.h"
#include "platform/units.h"

namespace {

// Progress line of the day, to the console and "simulation.out".
void write_progress_line() { plat::log_line(progress_line(plat::wall_clock())); }

// Groundwater-linkage bookkeeping at the start of the day, before water allocation.
void linkage_day_reset() {
  auto& q = qlnk_module::qlnk_control;
  q.wallo_wells_added = 0;
  q.wallo_well_count = q.wel_file_well_count;
  if (kv4n_module::kv4n_control.active == 1) q.well_load_grid.fill(0.0f);
}

// Object latitude of HRU j, degrees.
float hru_latitude(int j) {
  if (!hru_module::hru.in_bounds(j)) return 0.0f;
  const int ob = hru_module::hru(j).obj_no;
  const auto& so = objects_module::spatial_object;
  return so.in_bounds(ob) ? so(ob).lat : 0.0f;
}

// Decision tables scheduled for every day: "basin" tables run once, "lu_change" tables once
// for every HRU.
void scheduled_decision_tables() {
  using decision_table_module::scen_lu_dtbls;
  const auto& upd = db_module::scen_dtbl_upd;
  int& ob = time_module::dtbl_ob;
  int& iob = time_module::dtbl_iob;
  const int count = database_counts_module::database_counts.scen_dtl_upd_count;
  for (int i = 1; i <= count && upd.in_bounds(i); ++i) {
    int id = upd(i).dtbl;
    if (!scen_lu_dtbls.in_bounds(id)) continue;
    decision_table_module::DECISION_TABLE& table = scen_lu_dtbls(id);
    if (upd(i).typ == "basin") {
      dtbl_conditions(table, ob, id);
      dtbl_actions(table, ob, iob, id);
    } else if (upd(i).typ == "lu_change") {
      for (int j = 1; j <= object_counts_module::object_counts.hru; ++j) {
        ob = j;
        dtbl_conditions(table, ob, id);
        dtbl_actions(table, ob, iob, id);
      }
    }
  }
}

// Year-end work of the accumulators, the soil, the plants and the schedules.
void year_end() {
  const auto& oc = object_counts_module::object_counts;
  if (oc.hru > 0) crop_yield_basin_year_end();
  hru_lte_output_year_reset();
  vk_channel_output_year_reset();
  for (int j = 1; j <= oc.hru; ++j) {
    hru_output_year_reset(j);
    hru_biomix_year_end(j);
    plant_age_year_end(j);
    // South of the equator the schedule year ends on day 181 instead.
    if (hru_latitude(j) >= 0.0f) hru_sched_year_end(j);
  }
}

// One simulated day; the date is in sim_time.jday.
void simulate_day() {
  auto& t = time_module::sim_time;
  const auto& oc = object_counts_module::object_counts;

  jday_to_mon_day(t.jday, t.mon, t.day);
  t.yrs_total = t.yr_end - t.yr_start + 1;
  write_progress_line();

  t.end_mon = (t.jday == time_module::ndays(t.mon + 1)) ? 1 : 0;
  if (t.jday == t.day_end_yr) {
    t.end_yr = 1;
    if (t.yr_count == t.nbyr) {
      // Days printed become years printed; R is 1 only when every simulated year is a leap year.
      const float r = static_cast<float>(t.num_leap / t.nbyr);
      t.yrs_prt = t.yrs_prt / (365.0f + r);
      t.end_sim = 1;
    } else {
      t.end_sim = 0;
    }
  } else {
    t.end_yr = 0;
    t.end_sim = 0;
  }
  print_window_advance(t.jday, t.yr);

  if (oc.hru > 0) hru_daily_zero();
  cli_station_daily();
  atmo_dep_index();
  scheduled_decision_tables();
  linkage_day_reset();

  wallo_time_loop_step();
  for (int i = 1; i <= manure_allocation_module::manure_allo_count; ++i) manure_allo_daily(i);

  object_command_loop();

  if (t.jday == 181) {
    for (int j = 1; j <= oc.hru; ++j) {
      if (hru_latitude(j) < 0.0f) hru_sched_year_end(j);
    }
  }
}

}  // namespace

std::string progress_line(const plat::DateTime& now) {
  static const plat::Format& fmt =
      plat::format("(1x,a25,2i4,2x,i4,' Yr ',i4,' of ',i4,' Time',2x,i2,':',i2,':',i2)");
  const auto& t = time_module::sim_time;
  std::string line;
  {
    plat::FmtWriter w(line, fmt);
    w << calibration_module::run_label << t.mon << t.day << t.yr << t.yr_count << t.yrs_total << now.hour
      << now.minute << now.second;
  }
  return line;
}

namespace {

// The last day whose work and outputs were finished in this pass of the time loop (jday 0 before
// the first), for the message of a stop inside the next day.
struct EndedDay {
  int jday = 0, yr = 0, mon = 0, day = 0;
};
EndedDay last_ended_day;

std::string ended_day_text(int jday, int yr, int mon, int day) {
  return "day " + std::to_string(jday) + " of " + std::to_string(yr) + " (" + std::to_string(mon) + "/" +
         std::to_string(day) + "/" + std::to_string(yr) + ")";
}

// A signal that a day did not end within the grace ends the run inside the day: the tables hold
// the days up to the one before, and some of them part of this one.
[[noreturn]] void stop_inside_day(int sig) {
  const auto& t = time_module::sim_time;
  const EndedDay& e = last_ended_day;
  const std::string before =
      e.jday == 0 ? std::string("no day was finished, some tables hold part of this one")
                  : "the outputs hold what was simulated up to the end of " +
                        ended_day_text(e.jday, e.yr, e.mon, e.day) + ", some tables part of the day after";
  plat::stop("The run was interrupted by " + plat::signal_name(sig) + " during " +
                 ended_day_text(t.jday, t.yr, t.mon, t.day) + ", which did not end within " +
                 std::to_string(static_cast<int>(plat::interrupt_grace_seconds())) + " s; " + before,
             128 + sig);
}

}  // namespace

void stop_if_interrupted(std::string_view when) {
  const int sig = plat::interrupt_signal();
  if (sig == 0) return;
  // The stop flushes every output written so far; no completion text and no "success.fin".
  plat::stop("The run was interrupted by " + plat::signal_name(sig) + " " + std::string(when) +
                 "; the outputs hold what was simulated before it",
             128 + sig);
}

void time_control() {
  auto& t = time_module::sim_time;
  auto& pc = basin_module::basin_print_codes;

  last_ended_day = {};
  plat::set_in_day_interrupt_stop(stop_inside_day);
  t.yr = t.yr_start;
  t.day_end_yr = is_leap_year(t.yr) ? 366 : 365;
  t.yr_count = 1;
  t.jday = t.day_start;
  // The first day's date (and the weather generated for it) follows the start year's calendar.
  time_module::ndays = month_end_days(t.yr);
  jday_to_mon_day(t.jday, t.mon, t.day);
  // The generated days are counted for this run alone: a calibration re-run counts afresh.
  measured_days_generated_reset();
  cli_pcp_daily(0);

  for (int iyr = 1; iyr <= t.nbyr; ++iyr) {
    t.yr_count = iyr;
    time_module::ndays = month_end_days(t.yr);
    if (is_leap_year(t.yr)) t.num_leap += 1;
    if (iyr > 1) t.day_start = 1;
    const int year_length = time_module::ndays(13);
    t.day_end_yr = (iyr == t.nbyr && t.day_end > 0) ? std::min(year_length, t.day_end) : year_length;

    // Only the days of years past the warm-up count as printed, so average-annual values
    // divide by the years actually printed.
    if (t.yr_count > pc.warmup_years) {
      const float days = static_cast<float>(t.day_end_yr - t.day_start + 1);
      if (days > 0.0f) {
        t.days_prt += days;
        t.yrs_prt += days;
      }
      if (pc.warmup_done == "n") {
        wb_init_sw_snow();
        aqu_pest_stor_init();
        pc.warmup_done = "y";
      }
    }

    for (t.jday = t.day_start; t.jday <= t.day_end_yr; ++t.jday) {
      simulate_day();
      day_end_check();
      // An output that can no longer be written (a full disk, the file-size limit) ends the run
      // with the day: every later day would be simulated for outputs that are lost.
      if (plat::any_write_failed())
        plat::stop_if_write_failed("At the end of " + ended_day_text(t.jday, t.yr, t.mon, t.day));
      last_ended_day = {t.jday, t.yr, t.mon, t.day};
      if (plat::interrupt_signal() != 0) stop_if_interrupted("at the end of " + ended_day_text(t.jday, t.yr, t.mon, t.day));
    }
    // The loop leaves jday one past the year's last day; keep the last simulated day.
    if (t.day_end_yr >= t.day_start) t.jday = t.day_end_yr;

    if (time_loop_hooks_module::year_end_sums != nullptr) time_loop_hooks_module::year_end_sums();
    year_end();
    t.yr += 1;
  }

  if (time_loop_hooks_module::run_end_sums != nullptr) time_loop_hooks_module::run_end_sums();
  calibration_module::yrs_prt_saved = t.yrs_prt;
  t = time_module::saved_time;
}
