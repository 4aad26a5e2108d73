// "hru-lte.hru" and the set-up of the "hru_lte" elements.
#pragma once

void read_hru_lte_hru();
