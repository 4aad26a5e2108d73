#include "output/routing/routing_output_year_end.h"

void vk_channel_output_year_reset() {}
