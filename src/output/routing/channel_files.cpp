#include "output/routing/routing_output_files.h"

void open_channel_outputs() {}
