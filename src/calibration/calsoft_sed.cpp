#include "calibration/calsoft_steps.h"

void calsoft_hyd_step() {}
