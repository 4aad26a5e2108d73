// Basic-transport arrays: the starting state of the transport model, and its final print.
#pragma once

// Reads porosity, cell status, starting concentrations (and, with the variably-saturated part,
// water contents) and sets geometry, masses and retardation defaults.
void KV4N_BTN_READ_ARRAYS();
// Writes the concentrations of every species (and the water content) to the listing file.
void KV4N_BTN_FINAL_PRINT();
