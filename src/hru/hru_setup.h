// HRU set-up.
#pragma once

void hru_setup();
void hru_dtbl_alloc();
void hru_init_hyd_copy();
void sched_dtbl_resolve();
