// Pesticide metabolites.
#pragma once

// Reads "pest_metabolite.pes" (fixed name, read whenever it exists): per parent pesticide the
// metabolites each of its database records forms, with their positions in the pesticide list.
void pest_metab_read();
