#include "input/database_read.h"

#include "input/chem_db_read.h"
#include "input/landuse_read.h"
#include "input/mgt_db_read.h"
#include "input/mgt_sched_read.h"
#include "input/ops_read.h"
#include "input/path_water_read.h"
#include "input/plant_db_read.h"
#include "input/structural_read.h"
#include "input/urban_septic_read.h"

// The order matters: a reader that resolves names finds only the tables read before it.
void read_all_databases() {
  plants_plt_read();
  plant_curves_init();
  transplant_plt_read();
  tillage_til_read();
  read_pesticide_pes();
  read_fertilizer_frt();
  urban_read();
  pathogens_pth_read();
  septic_sep_read();
  irr_ops_read();
  chem_app_ops_read();
  harv_ops_read();
  read_graze_ops();      // manure names: fertilizers
  read_sweep_ops();
  fire_ops_read();
  read_management_sch(); // plants, transplants, tillage, pesticides, fertilizers, operations
  read_puddle_ops();     // "pudl" operations find their record by name when they run
  tiledrain_read();
  read_septic_str();
  grassww_read();
  filterstrip_read();
  bmpuser_read();
  plant_ini_read();      // plant names: plants
  cntable_read();
  cons_practice_read();
  ovn_table_read();
  landuse_lum_read();    // schedules, communities, tables and structural practices
}
