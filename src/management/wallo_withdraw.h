// Withdrawal of water for a demand from one of its sources.
#pragma once

// Takes up to `request` m3 for demand idmd of object iwallo from its source isrc (position in the
// demand's source list): adds what was taken to the source's withdraw and what was not to its
// unmet, adds the water taken to the demand's withdrawn water and lowers its unmet volume.
void wallo_withdraw(int iwallo, int idmd, int isrc, float request);
