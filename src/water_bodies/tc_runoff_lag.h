// Time of concentration and surface-runoff lag share of the HRUs, computed once at set-up.
#pragma once

// Time of concentration (h) of an HRU from its own slope and slope length, its overland n, area
// and the slope of its topography record.
float hru_time_of_concentration(float slope, float slope_len, float ovn, float area_ha, float topo_slope);
// Time of concentration (h) of a routing unit from the slope and slope length of its
// topography record, its field length (m), its overland n and its area (km2).
float ru_time_of_concentration(float slope, float slope_len, float field_len, float ovn, float da_km2);
// Share of the stored surface runoff released per step for lag coefficient surlag, time of
// concentration tconc (h), steps per day and minutes per step.
float surface_lag_share(float surlag, float tconc, int steps, float step_minutes);
// Routing units: the area-weighted overland n of their HRU elements (elements of other types
// carry an overland n of 0.1 over their own area) and their times of concentration; run at
// set-up and again when new element fractions change the HRU areas.
void ru_times_of_concentration();
// Sets the area, overland n and time of concentration of every routing unit, and tconc and
// surlag_coef of every HRU.
void tc_runoff_lag_init();
