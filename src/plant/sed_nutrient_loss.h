// Nutrients and carbon that leave the surface layer with the day's eroded sediment, and the
// quality of the water leaving the HRU.
#pragma once

// Organic nitrogen on sediment by carbon code: 0 from the humus pools, 1 from the total
// organic, residue and surface organic pools, 2 from the litter and humus pools with the
// carbon that moves with sediment and water. sed_enrich is the day's enrichment ratio, used
// where the HRU gives none of its own.
void sed_orgn_loss(int j, float sed_enrich);
void sed_orgn_loss_c1(int j, float sed_enrich);
void sed_orgnc_loss_c2(int j, float sed_enrich);
// Organic and mineral phosphorus on sediment (every carbon code).
void sed_orgp_loss(int j, float sed_enrich);
// Chlorophyll-a, carbonaceous oxygen demand and dissolved oxygen of the HRU's water yield on a day
// of mean air temperature tave (deg C); the sediment's carbon is enriched by the day's sed_enrich.
void hru_surq_wq(int j, float sed_enrich, float tave);
// Amount carried by sediment (kg/ha) of a surface-layer pool of `pool` kg/ha, enriched by er, or
// by the day's sed_enrich where er is not above 0.001.
float sed_attached(float pool, float er, float sed_enrich, int j);
