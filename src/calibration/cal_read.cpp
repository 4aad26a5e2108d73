#include "calibration/cal_read.h"

void cal_read_dispatch() {}
