#include "calibration/cal_read.h"

#include "calibration/soft_data_read.h"
#include "input/catunit_read.h"
#include "input/plant_gro_read.h"
#include "input/plant_parms_read.h"

// Plant-growth soft data come before the region files; the recall catchment units after
// the aquifer, channel and reservoir ones.
void cal_read_dispatch() {
  read_plant_gro_sft();
  plant_parms_sft_read();
  calsoft_codes_read();
  water_balance_sft_read();
  wb_parms_sft_read();
  region_def_read();
  read_res_catunit();
  read_rec_catunit();
  ch_catunit_def_read();
  ch_sed_budget_sft_read();
  ch_sed_parms_sft_read();
}
