// Daily steps of the routing water bodies that the command loop runs.
#pragma once

namespace reservoir_module {
struct WATER_BODY_DAY;
}
namespace vk_channel_module {
struct CHANNEL_DAY;
}

// The day of the aquifer of object iob.
void aquifer_daily(int iob);
// The day of reservoir i on the record `day` that its caller holds (begun here).
void res_control(int i, reservoir_module::WATER_BODY_DAY& day);
// The day of the chandeg channel of object iob, by the default or the alternative step, on the
// record `day` that its caller holds (begun here).
void vk_channel_control(int iob, vk_channel_module::CHANNEL_DAY& day);
void vk_channel_control_alt(int iob, vk_channel_module::CHANNEL_DAY& day);
