#include "output/routing/routing_output_files.h"

void open_vk_channel_outputs() {}
