#include "output/routing/routing_output_files.h"

void open_water_allo_outputs() {}
