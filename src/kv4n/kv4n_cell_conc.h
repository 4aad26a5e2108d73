// Concentrations of the transported species in a KARSTEL cell, for the watershed side.
#pragma once

// Concentration (g/m3) of species `species` (1 nitrate, 2 phosphorus) in cell (column, row,
// layer); 0 until the transport model keeps its concentration grid.
float kv4n_cell_conc(int column, int row, int layer, int species);
