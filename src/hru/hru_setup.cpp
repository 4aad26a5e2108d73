#include "hru/hru_setup.h"

#include "hru/hru_allocate.h"
#include "input/channel_read.h"

// HRU set-up: the HRU arrays first; its last step, taken also without HRUs, reads the route
// nutrient records.
void hru_setup() {
  hru_allocate();
  cha_nut_read();
}

void hru_dtbl_alloc() {}

void hru_init_hyd_copy() {}

void sched_dtbl_resolve() {}
