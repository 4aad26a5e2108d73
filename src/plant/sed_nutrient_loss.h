// Nutrients and carbon that leave the surface layer with the day's eroded sediment, and the
// quality of the water leaving the HRU.
#pragma once

// Organic nitrogen on sediment by carbon code: 0 from the humus pools, 1 from the total
// organic, residue and surface organic pools, 2 from the litter and humus pools with the
// carbon that moves with sediment and water.
void sed_orgn_loss(int j);
void sed_orgn_loss_c1(int j);
void sed_orgnc_loss_c2(int j);
// Organic and mineral phosphorus on sediment (every carbon code).
void sed_orgp_loss(int j);
// Chlorophyll-a, carbonaceous oxygen demand and dissolved oxygen of the HRU's water yield.
void hru_surq_wq(int j);
// Amount carried by sediment (kg/ha) of a surface-layer pool of `pool` kg/ha.
float sed_attached(float pool, float er, int j);
