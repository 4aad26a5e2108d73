/*
 * Gives write_hydcon_output an empty body, so a call writes nothing.
 */
#include "output/routing_output_writers.h"

void write_hydcon_output() {}
