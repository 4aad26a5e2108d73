#include "output/routing/routing_output_files.h"

void open_aquifer_outputs() {}
void open_reservoir_outputs() {}
void open_wetland_outputs() {}
