// After the last object of the day: the writers of every object family (in years past the
// warm-up), the writers that run every day, and the reset of the exchange values. Writers
// only report; the soil-layer carbon lines alone first set each layer's total organic carbon
// (which the layered carbon cycle rewrites before it is read again).
#include "objects/command_loop_output.h"

#include <algorithm>

#include "calibration/calibration_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/run_needs_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_day_outputs.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "input/manure_allocation_module.h"
#include "linkage/qlnk_link.h"
#include "linkage/qlnk_solutes.h"
#include "management/water_allocation_module.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"
#include "output/cs/cs_output_writers.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/landscape/landscape_output_writers.h"
#include "output/pesticide/hyd_constituent_outputs.h"
#include "output/pesticide/pest_output_writers.h"
#include "output/routing/routing_output_writers.h"
#include "output/salt/salt_output_writers.h"
#include "plant/organic_mineral_mass_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/vk_channel_module.h"

using namespace objects_module;

namespace {

// The three calendar days that write the soil-layer carbon lines.
bool soil_carbon_line_day(const time_module::SIM_TIME& t) {
  return (t.yr == 2007 && t.jday == 213) || (t.yr == 2010 && t.jday == 319) || (t.yr == 2011 && t.jday == 324);
}

// One line of "hru_cbn_lyr.txt" for HRU j: the date, the HRU object's type and name, the source
// of the day's last summed inflow link and, per soil layer, the total organic carbon (t/ha) as
// the sum of the active humus, stable humus and microbial carbon.
void write_soil_layer_carbon_line(int j, const SPATIAL_OBJECT& o) {
  if (!plat::unit_is_open(plat::HRU_CBN_LYR_UNIT)) return;
  const auto& t = time_module::sim_time;
  plat::ListWriter w(plat::HRU_CBN_LYR_UNIT);
  w << t.jday << t.mon << t.day << t.yr << o.type << o.name << last_summed_source;
  auto& soil = organic_mineral_mass_module::soil1;
  if (!soil.in_bounds(j)) return;
  auto& s = soil(j);
  for (int k = 1; k <= s.nly && s.tot.in_bounds(k); ++k) {
    s.tot(k).carbon = s.hact(k).carbon + s.hsta(k).carbon + s.microb(k).carbon;
    w << s.tot(k).carbon / 1000.0f;
  }
}

void write_hru_family(int nsalt, int ncs, int total) {
  const auto& oc = object_counts_module::object_counts;
  const auto& t = time_module::sim_time;
  const auto& pc = basin_module::basin_print_codes;
  const bool carbon_lines = soil_carbon_line_day(t);
  // Which periods end today and which day lines are due is the same for every HRU.
  const landscape_lines::PeriodClock hru_clock = hru_outputs_clock();
  const landscape_lines::PeriodClock carbon_clock = landscape_lines::period_clock();
  // The HRU carbon, pesticide, pathogen, salt and cs writers return at once when no period of
  // their table prints, the same for every HRU: decided here once for the day.
  const bool carbon_rows = run_needs_module::table_sums_kept(pc.hru_nb);
  const bool pest_rows = total > 0 && run_needs_module::table_sums_kept(pc.pest);
  const bool path_rows = total > 0 && run_needs_module::table_sums_kept(pc.hru_wb);
  const bool salt_rows = nsalt > 0 && run_needs_module::table_sums_kept(pc.hru_salt);
  const bool cs_rows = ncs > 0 && run_needs_module::table_sums_kept(pc.hru_cs);
  // The HRUs' period sums are formed only when a table or a calibration reads them, and the
  // day's soil-water and snow state only when some sum reads the day records.
  const auto& needs = run_needs_module::run_needs;
  const bool sums_read = needs.hru_period_sums;
  const bool day_read = needs.hru_day_records;
  for (int j = 1; j <= oc.hru; ++j) {
    if (sums_read) write_hru_outputs(j, hru_clock);
    else write_hru_day_outputs(j, hru_clock, day_read);
    if (carbon_rows) write_hru_carbon_outputs(j, carbon_clock);
    const bool wetland = hru_module::hru.in_bounds(j) && hru_module::hru(j).db.surf_stor > 0;
    if (wetland) {
      write_wetland_outputs(j);
      if (nsalt > 0) write_wetland_salt_outputs(j);
      if (ncs > 0) write_wetland_cs_outputs(j);
    }
    if (pest_rows) write_hru_pest_outputs(j);
    if (path_rows) write_hru_path_outputs(j);
    if (salt_rows) write_hru_salt_outputs(j);
    if (cs_rows) write_hru_cs_outputs(j);
    if (basin_module::basin_codes.dorva_export == 1) {
      SPATIAL_OBJECT& o = spatial_object(oc.first_hru + j - 1);
      for (int k = 1; k <= o.hyd_count && k <= 5; ++k) o.hd_sum(k) = hydrograph_module::hyd_add(o.hd_sum(k), o.hd(k));
    }
    if (carbon_lines) write_soil_layer_carbon_line(j, spatial_object(oc.first_hru + j - 1));
  }
  // The carbon status snapshot: once a day, on the days its code selects.
  const char cstat = pc.carbon_status.c[0];
  if (cstat == 'd' || cstat == 'a' || (cstat == 'm' && t.end_mon == 1) || (cstat == 'y' && t.end_yr == 1)) {
    write_carbon_status_outputs();
  }
}

// The day's separation of the flow of every channel flagged for it, by source.
void write_gwflow_hydsep_rows() {
  const auto& t = time_module::sim_time;
  const auto& flag = gwflow_module::chan_hydsep_flag;
  const auto& hydsep = vk_channel_module::ch_hydsep;
  const int last = std::min(object_counts_module::object_counts.chandeg, flag.ubound());
  if (last < 1 || !plat::unit_is_open(plat::GWFLOW_STATE_HYDSEP_UNIT)) return;
  const plat::Format& row = plat::format("(I6,11X,I3,8X,I5,5X,7F16.4)");
  for (int c = 1; c <= last; ++c) {
    if (flag(c) != 1) continue;
    plat::FmtWriter w(plat::GWFLOW_STATE_HYDSEP_UNIT, row);
    w << t.yr << t.jday << c;
    for (int k = 1; k <= 7; ++k) w << hydsep(c, k);
  }
}

}  // namespace

void command_loop_end_of_day() {
  const auto& oc = object_counts_module::object_counts;
  const auto& t = time_module::sim_time;
  const auto& pc = basin_module::basin_print_codes;
  const auto& cat = constituent_mass_module::constituent_catalog;
  const int nsalt = cat.salt_list.num;
  const int ncs = cat.cs_list.num;
  const int npest = cat.pest_list.num;
  const int total = cat.total;

  // The salts and constituents that the groundwater linkage's seepage carried off join the
  // balances of their water bodies, whose own steps of the day have run.
  qlnk_book_aquifer_solutes();
  if (t.yr_count > pc.warmup_years) {
    write_object_prt_outputs();
    for (int i = 1; i <= water_allocation_module::wallo_count; ++i) write_water_allo_outputs(i);
    for (int i = 1; i <= manure_allocation_module::manure_allo_count; ++i) {
      write_manure_allo_outputs(i);
      write_manure_demand_outputs(i);
    }
    for (int j = 1; j <= oc.hru_lte; ++j) write_hru_lte_outputs(j);
    write_hru_family(nsalt, ncs, total);
    for (int i = 1; i <= oc.aqu; ++i) {
      write_aquifer_outputs(i);
      if (nsalt > 0) write_aquifer_salt_outputs(i);
      if (ncs > 0) write_aquifer_cs_outputs(i);
      if (total > 0) write_aquifer_pest_outputs(i);
    }
    for (int i = 1; i <= oc.cha; ++i) {
      vk_channel_module::ich = i;
      write_channel_outputs(i);
    }
    for (int i = 1; i <= oc.chandeg; ++i) {
      vk_channel_module::ich = i;
      write_vk_chanmorph_outputs(i);
      write_vk_channel_outputs(i);
      if (total > 0) write_channel_pest_outputs(i);
      if (nsalt > 0) write_channel_salt_outputs(i);
      if (ncs > 0) write_channel_cs_outputs(i);
    }
    if (ncs > 0) write_cs_streamobs_output();
    for (int i = 1; i <= oc.res; ++i) {
      write_reservoir_outputs(i);
      if (total > 0) {
        write_reservoir_pest_outputs(i);
        if (nsalt > 0) write_reservoir_salt_outputs(i);
        if (ncs > 0) write_reservoir_cs_outputs(i);
      }
    }
    for (int i = 1; i <= oc.ru; ++i) {
      write_ru_outputs(i);
      if (nsalt > 0) write_ru_salt_outputs(i);
      if (ncs > 0) write_ru_cs_outputs(i);
    }
    for (int i = 1; i <= oc.recall; ++i) write_recall_outputs(i);
    write_hydin_outputs();
    if (total > 0) write_hydin_constituent_outputs();
    if (npest > 0) {
      if (oc.chandeg > 0) write_basin_ch_pest_outputs();
      if (oc.res > 0) write_basin_res_pest_outputs();
      if (oc.hru > 0) write_basin_ls_pest_outputs();
      if (oc.aqu > 0) write_basin_aqu_pest_outputs();
    }
    // The basin and landscape-unit sums feed their own tables alone: formed when one prints.
    if (run_needs_module::run_needs.basin_sums) write_basin_outputs();
    if (run_needs_module::run_needs.lsunit_sums) write_lsunit_outputs();
    // The basin aquifer sums need only the aquifers: a run with aquifers and no "aqu_catunit.ele"
    // writes them too, instead of leaving the tables that print.prt opened with headings only.
    if (database_counts_module::database_counts.aqu_catunit_elem_count > 0 || oc.aqu > 0) write_basin_aqu_outputs();
    if (oc.res > 0) write_basin_res_outputs();
    if (oc.cha > 0) write_basin_cha_outputs();
    if (oc.chandeg > 0) {
      write_basin_vk_chamorph_outputs();
      write_basin_vk_cha_outputs();
    }
    if (oc.recall > 0) write_basin_psc_outputs();
    if (oc.karstel > 0) qlnk_output_write();
  } else {
    // The writers consume the day records that the steps add to or set only on some days (the
    // vk channels' linkage exchange, the manure movements); a warm-up day's must not reach the
    // first printed day.
    vk_channel_exchange_day_end();
    manure_allocation_day_end();
  }

  if (nsalt > 0) write_basin_salt_outputs();
  if (ncs > 0) write_basin_cs_outputs();

  // The gwflow day counter of the specified pumping counts every simulated day.
  gwflow_module::gw_control.pump_day += 1;
  if (basin_module::basin_codes.gwflow_on == 1) {
    write_gwflow_hydsep_rows();
    gwflow_obs_flow_day();
  }

  // The exchange values live for one day (the pass has just walked this order).
  for (const int i : command_order) {
    aux_out_of(i) = AUX_VALUES{};
    aux_in_of(i) = AUX_VALUES{};
  }
}
