// Late steps of the HRU day: lag of lateral and tile flow, sediment enrichment ratio,
// vegetated filter strip and user-defined practice.
#pragma once

// Sediment and organic nutrients carried by the day's lateral and tile flow.
void lat_tile_sediment();
void hru_lat_tile_lag();
void hru_bmp_user_reduce();
void sed_enrich_ratio();
void filter_strip();
