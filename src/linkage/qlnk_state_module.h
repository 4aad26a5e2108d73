// The linkage state taken before the first run of a calibrated coupled project, from which
// every re-run of the time loop starts again.
#pragma once

#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_module.h"
#include "linkage/qlnk_output_module.h"
#include "platform/farray.h"
#include "water_bodies/vk_channel_module.h"

namespace qlnk_state_module {

inline qlnk_module::QLNK_CONTROL qlnk_control_saved;
inline qlnk_module::QLNK_DAY_STATE qlnk_day_saved;
inline qlnk_module::QLNK_OUTPUT_SUMS qlnk_output_sums_saved;
// The channels' groundwater exchange of the day and its period sums.
inline plat::Array1<vk_channel_module::VK_GW_EXCHANGE_RECORD, 0> ch_gwx_d_saved;
inline plat::Array1<vk_channel_module::VK_GW_EXCHANGE_RECORD, 0> ch_gwx_m_saved;
inline plat::Array1<vk_channel_module::VK_GW_EXCHANGE_RECORD, 0> ch_gwx_y_saved;
inline plat::Array1<vk_channel_module::VK_GW_EXCHANGE_RECORD, 0> ch_gwx_a_saved;
inline bool qlnk_state_saved = false;

inline void reset_qlnk_state_module() {
  qlnk_control_saved = {};
  qlnk_day_saved = {};
  qlnk_output_sums_saved = {};
  ch_gwx_d_saved = {};
  ch_gwx_m_saved = {};
  ch_gwx_y_saved = {};
  ch_gwx_a_saved = {};
  qlnk_state_saved = false;
}

}  // namespace qlnk_state_module
