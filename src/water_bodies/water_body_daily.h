// Daily steps of the routing water bodies that the command loop runs.
#pragma once

// The day of the current object's aquifer (the command loop's current object).
void aquifer_daily();
void res_control(int& i);
void vk_channel_control();
void vk_channel_control_alt();
