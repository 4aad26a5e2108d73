#include "control/run_averages.h"

void aqu_pest_stor_init() {}

void calsoft_end_average() {}
