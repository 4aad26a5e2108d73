#include "calibration/calsoft.h"

void calsoft_control() {}

void calib_region_wb_sum() {}
