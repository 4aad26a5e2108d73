#include "hru/hru_setup.h"

#include "input/channel_read.h"

// HRU set-up; its last step, taken also without HRUs, reads the route nutrient records.
void hru_setup() { cha_nut_read(); }

void hru_dtbl_alloc() {}

void hru_init_hyd_copy() {}

void sched_dtbl_resolve() {}
