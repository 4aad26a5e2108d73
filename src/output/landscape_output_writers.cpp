/*
 * Supplies an empty wb_init_sw_snow: calling it changes no state and writes nothing.
 */
#include "output/landscape_output_writers.h"

void wb_init_sw_snow() {}
