// The salt-ion balance of a reservoir's water.
#pragma once

// The day's salt-ion balance of reservoir jres: the ions of the inflow join the water and leave
// with the outflow and seepage into the object's outflow constituent record. Not kept yet: the
// reservoir's ions stay as set up and its outflow carries none.
void reservoir_salt_balance(int jres);
