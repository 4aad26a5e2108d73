#include "calibration/dorva.h"

void dorva_input_write() {}
