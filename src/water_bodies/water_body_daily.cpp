#include "water_bodies/water_body_daily.h"

void vk_channel_control() {}

void vk_channel_control_alt() {}
