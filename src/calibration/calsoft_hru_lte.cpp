#include "calibration/calsoft_steps.h"

void calsoft_hru_lte() {}
