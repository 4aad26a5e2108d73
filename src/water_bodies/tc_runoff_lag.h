// Time of concentration and surface-runoff lag share of the HRUs, computed once at set-up.
#pragma once

// Time of concentration (h) of an HRU from its own slope and slope length, its overland n, area
// and the slope of its topography record.
float hru_time_of_concentration(float slope, float slope_len, float ovn, float area_ha, float topo_slope);
// Share of the stored surface runoff released per step for lag coefficient surlag, time of
// concentration tconc (h), steps per day and minutes per step.
float surface_lag_share(float surlag, float tconc, int steps, float step_minutes);
// Sets tconc and surlag_coef of every HRU.
void tc_runoff_lag_init();
