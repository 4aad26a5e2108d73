// Flow-to-transport link: turns the flow terms of a groundwater time step into what the
// transport terms use.
#pragma once

// Lists the flow source and sink components at set-up.
void KV4N_FLOW_COMPONENTS();
// Concentration a re-wetted cell takes from its neighbours (inverse squared distance); sets the
// cell's status for the species to 0 when no neighbour is active.
float KV4N_REWET_AVERAGE(int j, int i, int k, int s);
