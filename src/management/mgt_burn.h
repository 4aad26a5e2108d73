// Burning of an HRU's plants and residue.
#pragma once

// Burns the current plant of HRU j with fire record iburn.
void mgt_burn(int j, int iburn);
