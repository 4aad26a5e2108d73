#include "calibration/cal_read.h"

#include "calibration/cal_apply.h"
#include "calibration/cal_parms_read.h"
#include "calibration/cal_save.h"
#include "calibration/soft_data_read.h"
#include "calibration/calibration_module.h"
#include "calibration/plant_soft_read.h"
#include "input/catunit_read.h"
#include "input/plant_gro_read.h"
#include "input/plant_parms_read.h"

// The parameter changes act on the objects as set up, after the plant-growth soft data; the soft
// data and regions follow, the recall catchment units after the aquifer, channel and reservoir
// ones. The state is saved last, so that it holds the changes.
void cal_read_dispatch() {
  cal_parms_cal_read();
  calibration_cal_read();
  read_plant_gro_sft();
  plant_parms_sft_read();
  plant_calib_init();
  cal_parms_apply();
  calsoft_codes_read();
  water_balance_sft_read();
  wb_parms_sft_read();
  region_def_read();
  ch_catunit_def_read();
  read_res_catunit();
  read_rec_catunit();
  ch_sed_budget_sft_read();
  ch_sed_parms_sft_read();
  if (calibration_module::cal_soft == "y" || calibration_module::cal_hard == "y") cal_init_save();
}
