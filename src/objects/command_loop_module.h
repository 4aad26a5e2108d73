// The work records that the daily command loop holds for the routing water bodies: the day of the
// chandeg channel and of the reservoir being processed. The loop begins neither: it hands the
// record to the object's step, which begins it for its own day. Their lists keep their sizes from
// one object and day to the next.
#pragma once

#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace command_loop_module {

inline vk_channel_module::CHANNEL_DAY channel_day;
inline reservoir_module::WATER_BODY_DAY water_body_day;

inline void reset_command_loop_module() {
  channel_day = {};
  water_body_day = {};
}

}  // namespace command_loop_module
