// HRU set-up.
#pragma once

void hru_setup();
// Records the land use's choices (community, schedule, practices, curve-number row) in HRU j.
void hru_landuse_apply(int j);
void hru_init_hyd_copy();
void sched_dtbl_resolve();
