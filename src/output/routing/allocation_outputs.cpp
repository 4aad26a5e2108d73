#include "output/routing/routing_output_writers.h"

void write_water_allo_outputs(int&) {}
void write_manure_allo_outputs(int&) {}
void write_manure_demand_outputs(int&) {}
void write_recall_outputs(int&) {}
void write_ru_outputs(int&) {}
void write_basin_psc_outputs() {}
