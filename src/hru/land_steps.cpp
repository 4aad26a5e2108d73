/*
 * Empty bodies that leave their arguments and all state unchanged.
 */
#include "hru/land_steps.h"

void soil_temperature() {}
void et_split() {}
void hru_runon_inflow(int&, float&) {}
void hru_bottom_inflow_add(int&) {}
