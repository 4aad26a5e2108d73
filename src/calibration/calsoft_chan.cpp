#include "calibration/calsoft_steps.h"

void calsoft_chan_erod() {}
