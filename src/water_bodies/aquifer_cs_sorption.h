// Sorption of the other constituents in an aquifer.
#pragma once

// Splits seo4, seo3 and boron (the first three other constituents) of the aquifer of object iob
// between its water and its material by their partition coefficients.
void aqu_cs_sorption(int iob);
