// What the watershed side reads of the transport model, and the exchange values it clears.
#pragma once

// Concentration (g/m3) of species `species` (1 nitrate, 2 phosphorus) in cell (column, row,
// layer); 0 when the transport model is off, the species does not exist or the cell is inactive.
float kv4n_cell_conc(int column, int row, int layer, int species);
// Clears the river and drain exchange masses and the denitrification grid once the linkage has
// read them.
void kv4n_clear_exchange();
