#include "calibration/ls_unit_read.h"

void ls_unit_read() {}
