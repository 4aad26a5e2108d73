/*
 * Hands HRU j unchanged to the management schedule's year-end step.
 */
#include "hru/hru_sched_year_end.h"

#include "management/mgt_schedule.h"

void hru_sched_year_end(int j) { mgt_sched_year_end(j); }
