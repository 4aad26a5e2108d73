// Pesticide metabolites.
#pragma once

void pest_metab_read();
