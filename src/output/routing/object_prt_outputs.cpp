#include "output/routing/routing_output_files.h"
#include "output/routing/routing_output_writers.h"

void object_prt_read() {}
void write_object_prt_outputs() {}
