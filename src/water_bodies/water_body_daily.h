// Daily steps of the routing water bodies that the command loop runs.
#pragma once

namespace reservoir_module {
struct WATER_BODY_DAY;
}

// The day of the current object's aquifer (the command loop's current object).
void aquifer_daily();
// The day of reservoir i on the record `day` that its caller holds (begun here).
void res_control(int& i, reservoir_module::WATER_BODY_DAY& day);
void vk_channel_control();
void vk_channel_control_alt();
