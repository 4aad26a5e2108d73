// Reader of the constituent lists.
#pragma once

// Fills the constituent catalogue from "constituents.cs" and links the pesticide and pathogen
// names to their database records.
void read_constituents_cs();
