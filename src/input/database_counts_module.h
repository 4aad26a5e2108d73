// Record counts of the input databases and lists; each reader stores its own count, 0 until
// it has run. Loops over records and name look-ups between files are bounded by these counts.
#pragma once

#include <string>
#include <vector>

#include "platform/stop.h"

namespace database_counts_module {

struct DATABASE_COUNTS {
  // plant, management and substance databases
  int plant_db_count = 0;       // "plants.plt"
  int transplant_count = 0;     // "transplant.plt"
  int plant_community_count = 0;  // "plant.ini" communities
  int plant_parm_region_count = 0;  // "plant_parms.sft" regions
  int tillage_count = 0;        // "tillage.til"
  int harvest_count = 0;        // "harv.ops"
  int chem_app_count = 0;       // "chem_app.ops"
  int pesticide_count = 0;      // "pesticide.pes"
  int fertilizer_count = 0;     // "fertilizer.frt"
  int pathogen_count = 0;       // "pathogens.pth"
  int urban_count = 0;          // "urban.urb"
  int septic_count = 0;         // "septic.sep"
  int irr_ops_count = 0;        // "irr.ops"
  int graze_ops_count = 0;      // "graze.ops"
  int sweep_ops_count = 0;      // "sweep.ops"
  int fire_ops_count = 0;       // "fire.ops"
  int puddle_ops_count = 0;     // "puddle.ops"
  int sched_count = 0;          // "management.sch"
  int landuse_count = 0;        // "landuse.lum"
  int cntable_count = 0;        // "cntable.lum"
  int cons_practice_count = 0;  // "cons_practice.lum"
  int ovn_table_count = 0;      // "ovn_table.lum"
  int tiledrain_count = 0;      // "tiledrain.str"
  int grassww_count = 0;        // "grassedww.str"
  int filterstrip_count = 0;    // "filterstrip.str"
  int bmpuser_count = 0;        // "bmpuser.str"
  int septic_str_count = 0;     // "septic.str"
  int snow_count = 0;           // "snow.sno"
  int soil_count = 0;           // "soils.sol"
  int hru_data_count = 0;       // "hru-data.hru" data lines
  int soil_plant_ini_count = 0; // "soil_plant.ini"
  // decision tables
  int res_rel_dtl_count = 0;    // "res_rel.dtl"
  int scen_lu_dtl_count = 0;    // "scen_lu.dtl"
  int scen_dtl_upd_count = 0;   // "scen_dtl.upd"
  // water bodies
  int hydrology_res_count = 0;  // "hydrology.res"
  int sediment_res_count = 0;   // "sediment.res"
  int weir_res_count = 0;       // "weir.res"
  int cs_res_count = 0;         // "cs_res"
  int salt_res_count = 0;       // "salt_res"
  int reservoir_res_count = 0;  // "reservoir.res"
  int nutrients_res_count = 0;  // "nutrients.res"
  int initial_res_count = 0;    // "initial.res"
  int res_conds_count = 0;      // "res_conds.dat" tables
  int hydrology_cha_count = 0;  // "hydrology.cha"
  int initial_cha_count = 0;    // "initial.cha"
  int nutrients_cha_count = 0;  // "nutrients.cha"
  int nutrients_rte_count = 0;  // "nutrients.rte"
  int sediment_cha_count = 0;   // "sediment.cha"
  int hyd_sed_lte_count = 0;    // "hyd-sed-lte.cha"
  int channel_cha_count = 0;    // "channel.cha": the largest id
  int aquifer_aqu_count = 0;    // "aquifer.aqu": data lines
  int hydrology_wet_count = 0;  // "hydrology.wet"
  int aqu_cs_init_count = 0;    // "initial.aqu_cs"
  int om_water_ini_count = 0;   // "om_water.ini" sets
  int pest_water_ini_count = 0; // "pest_water.ini" sets
  int path_water_count = 0;     // "path_water.ini" sets
  int salt_aqu_init_count = 0;  // "salt_aqu.ini" sets
  int cs_aqu_ini_count = 0;     // "cs_aqu.ini" sets
  int wetland_count = 0;        // "wetland.wet"
  int treatment_count = 0;      // "treatment.trt"
  // export coefficients
  int exco_count = 0;           // "exco.exc"
  int exco_om_count = 0;        // "exco_om.exc"
  int exco_pest_count = 0;      // "exco_pest.exc"
  int exco_hmet_count = 0;      // "exco_hmet.exc"
  int exco_salt_count = 0;      // "exco_salt.exc"
  // connection set-up
  int hydrology_count = 0;      // records of "hydrology.hyd"
  int topography_count = 0;     // records of "topography.hyd"
  int field_count = 0;          // records of "field.fld"
  int delratio_count = 0;       // records of "delratio.del"
  int dr_om_count = 0;          // records of "dr_om.del"
  int dr_path_count = 0;        // records of "dr_path.del"
  int recall_entry_count = 0;   // largest entry number of "recall.rec"
  int aqu_cha_link_count = 0;   // largest aquifer number of "aqu_cha.lin"
  int chan_surf_link_count = 0;  // records of the channel-surface link table
  int aqu_catunit_elem_count = 0;  // elements of "aqu_catunit.ele"
  // climate
  int weather_sta_count = 0;    // "weather-sta.cli": weather stations
  int wgn_count = 0;            // "weather-wgn.cli": generator records
  int pcp_count = 0;            // "pcp.cli": precipitation series
  int tmp_count = 0;            // "tmp.cli": temperature series
  int slr_count = 0;            // "slr.cli": solar-radiation series
  int hmd_count = 0;            // "hmd.cli": relative-humidity series
  int wnd_count = 0;            // "wnd.cli": wind series
  int pet_count = 0;            // "pet.cli": PET series
  int atmodep_count = 0;        // "atmodep.cli": deposition stations
  // The lines passed over and the notes that change results are counted by plat::note
  // (plat::note_tally), which every writer of "diagnostics.out" goes through.
  // Inputs that a reader opened and found empty (no byte at all), in the order first opened,
  // named in "diagnostics.out" once the set-up is done.
  std::vector<std::string> empty_inputs;
  // Notes on inputs that end before all they may hold (a table that ends within or just after
  // its heading, a list that ends before its later groups), written to "diagnostics.out" with
  // the empty ones at the end of the set-up, each once.
  std::vector<std::string> short_input_notes;
};

inline DATABASE_COUNTS database_counts;

inline void reset_database_counts_module() {
  database_counts = {};
  plat::reset_note_tally();
}

}  // namespace database_counts_module
