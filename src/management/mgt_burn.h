// Burning of an HRU's plants and residue.
#pragma once

// Burns plant ipl of HRU j with fire record iburn.
void mgt_burn(int j, int ipl, int iburn);
