#include "control/run_needs.h"

#include <string_view>

#include "calibration/calibration_module.h"
#include "calibration/plant_calibration_module.h"
#include "calibration/soft_calibration_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/basin_module.h"
#include "control/run_needs_module.h"
#include "input/basin_module.h"
#include "management/decision_table_module.h"
#include "objects/ru_control.h"
#include "objects/ru_read.h"
#include "output/salt/salt_output_files.h"
#include "platform/fchar.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

using basin_module::prints_any_period;

// A condition on the tile flow of the HRU's latest day, or a tile control action, in a set of
// decision tables, compared as the table reader and the action executor compare them.
bool reads_tile_flow(const plat::Array1<decision_table_module::DECISION_TABLE, 0>& set) {
  namespace dt = decision_table_module;
  for (const auto& t : set) {
    for (const auto& c : t.conds)
      if (c.key == dt::DtblVar::tile_flo || plat::rtrim(c.var.view()) == "tile_flo") return true;
    for (const auto& a : t.acts)
      if (plat::rtrim(a.act_type.view()) == "tile_control") return true;
  }
  return false;
}

// The basin salt and constituent tables print into the files their set-up opened, whatever the
// print rows say later (the soft calibration's re-runs reset the rows, not the files).
bool basin_salt_table_open() {
  for (int p = 0; p <= 3; ++p)
    if (plat::unit_is_open(salt_files::txt_unit(salt_files::basin, p))) return true;
  return false;
}

bool basin_cs_table_open() {
  for (int p = 0; p <= 3; ++p)
    if (plat::unit_is_open(plat::CS_BASIN_BASE + 2 * p)) return true;
  return false;
}

}  // namespace

void decide_run_needs() {
  namespace cal = calibration_module;
  namespace dt = decision_table_module;
  const auto& pc = basin_module::basin_print_codes;
  const auto& checks = run_needs_module::balance_checks;
  const auto& cat = constituent_mass_module::constituent_catalog;
  auto& n = run_needs_module::run_needs;
  // The HRU sums: the HRU tables, the soft calibration of water-balance regions (the year sums
  // and the irrigation mark of the run sums), the plant calibration of its regions (the year's
  // aeration stress) and the DORVA export (the average-annual water balance).
  n.hru_period_sums = prints_any_period(pc.hru_wb) || prints_any_period(pc.hru_nb) || prints_any_period(pc.hru_ls) ||
                      prints_any_period(pc.hru_pw) || cal::wb_region_count > 0 || cal::plant_cal_region_count > 0 ||
                      basin_module::basin_codes.dorva_export == 1;
  // The basin and landscape-unit sums feed their own tables alone.
  n.basin_sums = cal::lsu_elem_count > 0 && (prints_any_period(pc.basin_wb) || prints_any_period(pc.basin_nb) ||
                                             prints_any_period(pc.basin_ls) || prints_any_period(pc.basin_pw));
  n.lsunit_sums = cal::lsu_count > 0 && (prints_any_period(pc.lsunit_wb) || prints_any_period(pc.lsunit_nb) ||
                                         prints_any_period(pc.lsunit_ls) || prints_any_period(pc.lsunit_pw));
  n.hru_day_records = n.hru_period_sums || n.basin_sums || n.lsunit_sums;
  n.hru_tile_flow = reads_tile_flow(dt::lum_dtbls) || reads_tile_flow(dt::res_rel_dtbls) ||
                    reads_tile_flow(dt::scen_lu_dtbls) || reads_tile_flow(dt::flo_con_dtbls);

  // The routing units' salt and constituent records: their tables and the units' balance check.
  n.ru_salt_records = checks.ru_constituents || prints_any_period(pc.rout_unit_salt);
  n.ru_cs_records = checks.ru_constituents || prints_any_period(pc.rout_unit_cs);
  // The basin's: its table (opened at set-up when print.prt asks for it) and its balance check.
  n.basin_salt_sums = checks.basin_salt || basin_salt_table_open();
  n.basin_cs_sums = checks.basin_cs || basin_cs_table_open();
  // The HRUs' day balance copies feed the HRU, routing-unit and basin tables and the checks.
  n.hru_salt_day_record = cat.salt_list.num <= 0 || prints_any_period(pc.hru_salt) ||
                          prints_any_period(pc.rout_unit_salt) || n.basin_salt_sums || checks.ru_constituents;
  n.hru_cs_day_record = cat.cs_list.num <= 0 || prints_any_period(pc.hru_cs) || prints_any_period(pc.rout_unit_cs) ||
                        n.basin_cs_sums || checks.ru_constituents;
  // The HRUs' day terms: the HRU and wetland tables (the wetlands print in the reservoir
  // constituent table's periods), the unit and basin sums and the checks read them. The day
  // copies above write their own entries and read no term. A project without salt ions (other
  // constituents) has no terms to leave: the day's end clears its (empty) terms as always.
  n.hru_salt_day_terms = cat.salt_list.num <= 0 || prints_any_period(pc.hru_salt) ||
                         prints_any_period(pc.wetland_salt) || prints_any_period(pc.rout_unit_salt) ||
                         checks.ru_constituents || n.basin_salt_sums;
  n.hru_cs_day_terms = cat.cs_list.num <= 0 || prints_any_period(pc.hru_cs) || prints_any_period(pc.reservoir_cs) ||
                       prints_any_period(pc.rout_unit_cs) || checks.ru_constituents || n.basin_cs_sums;
  // The profile totals of mineral N and labile P: the management log alone reads them.
  n.soil_mineral_totals = basin_module::print_on(pc.mgt_out);
  // The outflow links' lines and sums: the hydrograph tables alone read them.
  n.hyd_link_sums = prints_any_period(pc.hyd);
  // The communities' leaf, stem, root and seed sums: the plant carbon status lines alone read them.
  const char cstat = pc.carbon_status.c[0];
  n.plant_part_sums = (cstat == 'd' || cstat == 'a' || cstat == 'm' || cstat == 'y') &&
                      (plat::unit_is_open(plat::HRU_PLC_STAT_UNIT) ||
                       plat::unit_is_open(plat::HRU_PLC_STAT_UNIT + plat::CARBON_STAT_CSV_OFFSET));
  n.unprinted_table_sums = false;
  // The routing units' day hydrographs: their table alone reads them.
  n.ru_day_hydrographs = prints_any_period(pc.ru);
  // What the routing units' receivers, outflow lines and print requests read of their outflow.
  decide_ru_outflow_reads(n.ru_outflow_read);

  // A check of the decision itself stands for every reader, whatever the decision above gives:
  // every record and sum is formed, the tables' period sums among them; what the project lacks
  // (landscape units) stays unformed.
  if (checks.every_record) {
    const bool basin = n.basin_sums || cal::lsu_elem_count > 0;
    const bool lsunit = n.lsunit_sums || cal::lsu_count > 0;
    n = run_needs_module::RUN_NEEDS{};
    n.basin_sums = basin;
    n.lsunit_sums = lsunit;
    n.unprinted_table_sums = true;
  }
  // The routing units' salt and constituent records exist for the runs that form them.
  ru_constituent_records_allocate();
}
