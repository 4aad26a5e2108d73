// The daily step of recall (point-source and inlet) objects.
#pragma once

// The recall object iob: today's hydrograph from its series, withdrawal limits, the day's
// output record and the constituent loads.
void recall_daily_step(int iob);
// Takes the dissolved loads of the withdrawal of recall object iob out of the receiving
// channel's stored water.
void recall_hyd_adjust(int iob);
// The salt-ion loads of recall irec (spatial object iob) for the day.
void recall_salt_step(int iob, int irec);
// True for a recall entry with a sub-daily series.
bool recall_is_subdaily(int irec);
