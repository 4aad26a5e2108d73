#include "calibration/calsoft_steps.h"

void calsoft_hyd_wb() {}
void calsoft_hyd_dispatch() {}
