// Calibration state that the time loop and the main program read.
#pragma once

#include "platform/fchar.h"

namespace calibration_module {

// Label of the current run, printed at the start of every progress line.
inline plat::Chr<25> run_label = " Original Simulation     ";
// "y" when any switch of "codes.sft" asks for soft-data calibration.
inline plat::Chr<1> cal_soft = "n";
// Years printed at the end of the last run, kept for the DORVA export.
inline float yrs_prt_saved = 0.0f;
// Landscape units and landscape-unit elements of "ls_unit.def" and "ls_unit.ele".
inline int lsu_count = 0;
inline int lsu_elem_count = 0;

}  // namespace calibration_module
