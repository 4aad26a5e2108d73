// Set-up of the degradation ("chandeg") channels: their arrays, parameters, rating tables and
// initial storages.
#pragma once

// Creates the channel arrays at their defaults and reads "channel-lte.cha".
void vk_channel_allocate_read();
// Parameters, rating table, routing coefficients and initial storage of every channel.
void vk_channel_init();
