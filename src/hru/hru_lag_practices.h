// Late steps of the HRU day: lag of lateral and tile flow, sediment enrichment ratio,
// vegetated filter strip and user-defined practice.
#pragma once

// Sediment and organic nutrients carried by the day's lateral and tile flow.
void lat_tile_sediment();
void hru_lat_tile_lag();
void hru_bmp_user_reduce();
void sed_enrich_ratio();
void filter_strip();

// Shares of the day's runoff loads that a vegetated practice lets pass (0..1): dissolved nitrate
// and phosphorus, organic N and P and mineral P on the sediment, pesticides on the sediment and
// in the runoff.
struct RunoffLoadsKept {
  float no3, solp, orgn, orgp, minp, pest_sed, pest_surq;
};
// Reduces HRU j's runoff loads to the kept shares; what is trapped stays on the field, in the
// surface layer: dissolved nitrate and phosphorus in its solution, organic matter in its stable
// humus, sediment mineral phosphorus in its active and stable pools, pesticides in its store.
void keep_trapped_loads_on_field(int j, const RunoffLoadsKept& k);
