// What the run must compute: the day records and sums that some reader takes, decided once at
// set-up (decide_run_needs, after print.prt, object.prt, the decision tables, the calibration and
// soft data are read and the tables opened, before the first day), and again when the soft
// calibration sets its own print.prt rows for its re-runs. Work that no reader takes is
// skipped by the model code; the model code reads only these fields and never decides for itself.
//
// Consumers and the fields they need:
//   print.prt rows    hru_wb, hru_nb, hru_ls, hru_pw ......... hru_period_sums, hru_day_records
//                     basin_wb, basin_nb, basin_ls, basin_pw . basin_sums (with landscape-unit
//                                                              elements), hru_day_records
//                     lsunit_wb, lsunit_nb, lsunit_ls, lsunit_pw  lsunit_sums (with landscape
//                                                              units), hru_day_records
//                     hru_salt, rout_unit_salt ............... hru_salt_day_record
//                     hru_cs, rout_unit_cs ................... hru_cs_day_record
//                     (the routing units' balances read their HRU elements' copied wetland
//                     seepage, and the constituents' sediment-bound loads)
//                     hru_salt, wetland_salt, rout_unit_salt . hru_salt_day_terms
//                     hru_cs, reservoir_cs (the wetlands), rout_unit_cs  hru_cs_day_terms
//                     basin_salt (its files, opened at set-up)  basin_salt_sums, hru_salt_day_record,
//                                                              hru_salt_day_terms
//                     basin_cs (its files, opened at set-up) . basin_cs_sums, hru_cs_day_record,
//                                                              hru_cs_day_terms
//                     rout_unit_salt ......................... ru_salt_records
//                     rout_unit_cs ........................... ru_cs_records
//                     mgtout ................................. soil_mineral_totals
//                     carbon_status (its plant status lines) .. plant_part_sums
//                     hyd .................................... hyd_link_sums
//                     ru ..................................... ru_day_hydrographs
//   object.prt rows   read their objects' own state at the day's end; they need no day record;
//                     a hydrograph request for a routing unit ....... ru_outflow_read (its unit)
//   connections       a routing unit's receivers and outflow lines, a unit that is an element
//                     of another, the sub-daily steps ................ ru_outflow_read
//   decision tables   a condition "tile_flo" or an action "tile_control" in any set (land use,
//                     release, scenario, flow control) ........ hru_tile_flow
//                     the other conditions and actions read the objects' state, not day records
//   calibration       soft-calibration water-balance regions, plant-calibration regions
//                                                              .... hru_period_sums, hru_day_records
//                     the soft calibration's re-runs, which print basin_wb's average-annual
//                     lines alone ............................ basin_sums, hru_day_records
//   DORVA export      the HRUs' average-annual water balance .. hru_period_sums, hru_day_records
//   balance checks    (balance_checks below) the basin salt and constituent balances and the
//                     routing units' constituent balances ..... basin_salt_sums, basin_cs_sums,
//                     ru_salt_records, ru_cs_records and the HRU day records and terms they sum;
//                     a check of the decision itself asks for every field, the tables' period
//                     sums among them, whatever the rest of the decision gives
//
// Every field starts true: a day that runs before the decision (a test of one step) forms all.
#pragma once

#include "control/basin_module.h"
#include "platform/farray.h"

namespace run_needs_module {

// Which of a routing unit's outflow hydrographs 1..5 (total, recharge, surface, lateral, tile)
// some reader takes, and which of them carry constituent masses that some reader takes.
struct RU_OUTFLOW_READ {
  bool hyd[5] = {true, true, true, true, true};
  bool masses[5] = {true, false, false, false, false};
};

struct RUN_NEEDS {
  bool hru_period_sums = true;      // the HRUs' month, year and run sums of their day records
  bool basin_sums = true;           // the basin sums of the landscape-unit elements' HRUs
  bool lsunit_sums = true;          // the landscape-unit sums of their HRUs
  bool hru_day_records = true;      // the HRUs' day records filled in full
  bool hru_tile_flow = true;        // the HRUs' day tile flow kept even when their records are not
  bool hru_salt_day_record = true;  // the HRUs' salt paths, stores and concentrations copied daily
  bool hru_cs_day_record = true;    // the same for the other constituents (and the soil layers'
                                    // dissolved concentrations, which only that copy reads)
  bool hru_salt_day_terms = true;   // the HRUs' salt day terms cleared after the day's readers
  bool hru_cs_day_terms = true;     // the same for the other constituents
  bool basin_salt_sums = true;      // the basin's salt day record and its period sums
  bool basin_cs_sums = true;        // the basin's constituent day record and its period sums
  bool ru_salt_records = true;      // the routing units' salt day records and their sums
  bool ru_cs_records = true;        // the routing units' constituent day records and their sums
  bool soil_mineral_totals = true;  // the HRUs' profile mineral N and labile P at the day's start
  bool hyd_link_sums = true;        // the objects' outflow-link lines and period sums (with their
                                    // constituents), past the warm-up years
  bool plant_part_sums = true;      // the plant communities' leaf, stem, root and seed sums
  // The tables' period sums kept even when no period of the table prints: in the reference run
  // that skips nothing alone, so that it starts false.
  bool unprinted_table_sums = false;
  bool ru_day_hydrographs = true;   // the routing units' day hydrographs (their table alone)
  // Per routing unit 1..n, what is read of its outflow. Empty until the decision: a unit
  // without an entry sums every hydrograph and takes its masses' readers from its links.
  plat::Array1<RU_OUTFLOW_READ> ru_outflow_read;
};

// Balance checks that read day records while no table prints them ask for them here, before the
// decision.
struct BALANCE_CHECKS {
  bool basin_salt = false;      // the basin salt balance
  bool basin_cs = false;        // the basin constituent balance
  bool ru_constituents = false;  // the routing units' salt and constituent balances
  bool every_record = false;     // a check of the decision itself: every record and sum formed
};

inline RUN_NEEDS run_needs;
inline BALANCE_CHECKS balance_checks;

// Whether a table's period sums are formed: when some period of its print row prints (the sums
// feed that table alone), or in the reference run that skips nothing.
inline bool table_sums_kept(const basin_module::PRINT_PERIOD_SWITCHES& row) {
  return run_needs.unprinted_table_sums || basin_module::prints_any_period(row);
}

inline void reset_run_needs_module() {
  run_needs = {};
  balance_checks = {};
}

}  // namespace run_needs_module
