#include "calibration/calsoft_steps.h"

void calsoft_plant() {}
void plant_parms_cal_write() {}
