#include "hru/land_steps.h"

// Empty until the land-phase steps are built; the driver's order of calls is fixed already.
void soil_temperature() {}
void hru_snow() {}
void hru_pet() {}
void hru_et() {}
void hru_runon(int&, float&) {}
void hru_surface_runoff() {}
void hru_soil_water() {}
void hru_surq_lag() {}
