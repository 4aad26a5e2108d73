// Channel processes not yet built: they leave the work records as the daily step set them.
#include "water_bodies/channel_processes.h"

#include "water_bodies/water_body_daily.h"

void vk_channel_control_alt() {}
