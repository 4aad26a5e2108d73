// Channel processes not yet built: they leave the work records as the daily step set them.
#include "water_bodies/channel_processes.h"

#include "water_bodies/water_body_daily.h"

void channel_water_quality() {}
void channel_pesticide_step() {}
void channel_pesticide_balance() {}
void channel_pathogen_step() {}
void channel_cs_aquifer_share(int, float) {}
void channel_cs_seepage(float, float) {}
void channel_cs_routing(float) {}
void channel_cs_balance(float) {}
void vk_channel_muskingum_init(int) {}
void vk_channel_control_alt() {}
