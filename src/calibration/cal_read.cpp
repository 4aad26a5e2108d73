#include "calibration/cal_read.h"

#include <string>
#include <vector>

#include "calibration/cal_apply.h"
#include "calibration/cal_parms_read.h"
#include "calibration/cal_save.h"
#include "calibration/region_ls_read.h"
#include "calibration/soft_data_read.h"
#include "calibration/calibration_module.h"
#include "calibration/plant_soft_read.h"
#include "control/input_file_module.h"
#include "input/catunit_read.h"
#include "input/plant_gro_read.h"
#include "input/plant_parms_read.h"
#include "input/named_record.h"
#include "input/table_reader.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"

void cal_hard_switch_read() {
  const auto name = input_file_module::input_file_names.calibration.codes_sft.view();
  std::vector<dbio::TextLine> lines;
  // Title and header lead; the switch line is the first line after them. The soft-calibration
  // reader of the same file reports a missing file.
  if (dbio::read_text_lines(name, plat::INPUT_UNIT, 2, lines) != 1 || lines.empty()) return;
  plat::ListReader r(lines.front().text);
  std::string sw[9];
  for (auto& s : sw) r >> s;
  // The ninth switch is its first letter in any letter case; any other word is off, with a note
  // counted on the console.
  if (r.iostat() != 0 || plat::rtrim(sw[8]).empty()) return;
  const dbio::Place at{plat::rtrim(name), lines.front().number};
  if (dbio::yes_no_or_other(at, "the calibration switches", "switch 9", sw[8], "n", "the switch off") == "y")
    calibration_module::cal_hard = "y";
}

// The landscape calibration regions come first, so that the "region" conditions of the changes
// can test them. The parameter changes act on the objects as set up, after the plant-growth
// soft data; the soft data and regions follow (the water-balance regions taking the HRUs of the
// landscape regions of their names), the recall catchment units after the aquifer, channel and
// reservoir ones. The state is saved last, so that it holds the changes, when either the soft
// calibration or the hard-calibration re-run will start from it.
void cal_read_dispatch() {
  cal_parms_cal_read();
  calibration_cal_read();
  ls_reg_read();
  read_plant_gro_sft();
  plant_parms_sft_read();
  plant_calib_init();
  cal_parms_apply();
  calsoft_codes_read();
  cal_hard_switch_read();
  water_balance_sft_read();
  ls_reg_wb_regions_assign();
  wb_parms_sft_read();
  region_def_read();
  ch_catunit_def_read();
  read_res_catunit();
  read_rec_catunit();
  ch_sed_budget_sft_read();
  ch_sed_parms_sft_read();
  if (calibration_module::cal_soft == "y" || calibration_module::cal_hard == "y") cal_init_save();
}
