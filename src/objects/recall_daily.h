// The daily step of recall (point-source and inlet) objects.
#pragma once

// The recall object icmd: today's hydrograph from its series, withdrawal limits, the day's
// output record and the constituent loads.
void recall_daily_step();
// Takes the dissolved loads of a withdrawal out of the receiving channel's stored water.
void recall_hyd_adjust(int irec);
// The salt-ion loads of the recall object icmd for the day.
void recall_salt_step(int irec);
// True for a recall entry with a sub-daily series.
bool recall_is_subdaily(int irec);
