// Return water of a water-allocation demand.
#pragma once

// Makes the demand's return water from its treatment record ("treat": a share of the water
// withdrawn, with the record's concentrations) or its recall series ("recall"). A record that was
// not found returns nothing.
void wallo_treat_recall(int iwallo, int idmd);

// Hands the demand's return water to its receiving channel (added to what waits to enter it),
// reservoir (added to its storage) or aquifer (water, nitrate and soluble phosphorus).
void wallo_return(int iwallo, int idmd);
