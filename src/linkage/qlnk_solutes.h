// Solutes that the groundwater linkage's seepage carries out of the watershed's water bodies.
#pragma once

// Adds the salt ions and other constituents that the day's seepage carried from each channel and
// reservoir into the aquifer to the seepage terms of their balances, and clears the day's sums.
// Run once a day after every object's step and before the balances are written.
void qlnk_book_aquifer_solutes();
