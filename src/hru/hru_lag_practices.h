// Late steps of the HRU day: lag of lateral and tile flow, sediment enrichment ratio,
// vegetated filter strip and user-defined practice.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// Sediment and organic nutrients carried by the day's lateral and tile flow.
void lat_tile_sediment(const hru_module::HRU_DAY& day);
// Lag of the lateral flow and its nitrate (day.latno3) and of the tile flow and its nitrate.
void hru_lat_tile_lag(hru_module::HRU_DAY& day);
void hru_bmp_user_reduce(hru_module::HRU_DAY& day);
// Enrichment ratio of the day's sediment (day.sed_enrich) from its concentration in the runoff.
void sed_enrich_ratio(hru_module::HRU_DAY& day);
void filter_strip(const hru_module::HRU_DAY& day);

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
