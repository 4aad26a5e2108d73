// Calibration and soft-data inputs.
#pragma once

void cal_read_dispatch();
