// Equilibrium chemistry of the salt ions in aquifer water.
#pragma once

// The day's mineral and ion chemistry of the current object's aquifer: its salt-ion masses,
// minerals and concentrations and the dissolution term of the day.
void aqu_salt_chem();
