// Daily steps of the routing water bodies that the command loop runs.
#pragma once

namespace reservoir_module {
struct WATER_BODY_DAY;
}
namespace vk_channel_module {
struct CHANNEL_DAY;
}

// The day of the current object's aquifer (the command loop's current object).
void aquifer_daily();
// The day of reservoir i on the record `day` that its caller holds (begun here).
void res_control(int i, reservoir_module::WATER_BODY_DAY& day);
// The day of the current object's chandeg channel, by the default or the alternative step, on the
// record `day` that its caller holds (begun here).
void vk_channel_control(vk_channel_module::CHANNEL_DAY& day);
void vk_channel_control_alt(vk_channel_module::CHANNEL_DAY& day);
