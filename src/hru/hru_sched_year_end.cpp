#include "hru/hru_sched_year_end.h"

void hru_sched_year_end(int&) {}
