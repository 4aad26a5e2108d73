// Soft-data calibration runs.
#pragma once

void calsoft_control();
void calib_region_wb_sum();
