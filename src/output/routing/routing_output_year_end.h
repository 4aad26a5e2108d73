// Yearly resets of the routing-object output accumulators.
#pragma once

void vk_channel_output_year_reset();
