/*
 * Copies the linkage's live state into qlnk_state_module once and copies it back before each
 * re-run, so both functions must cover the same seven items.
 */
#include "linkage/qlnk_state.h"

#include "linkage/qlnk_state_module.h"
#include "platform/stop.h"

namespace st = qlnk_state_module;
namespace vk = vk_channel_module;

void qlnk_state_save() {
  if (st::qlnk_state_saved) return;
  st::qlnk_control_saved = qlnk_module::qlnk_control;
  st::qlnk_day_saved = qlnk_module::qlnk_day;
  st::qlnk_output_sums_saved = qlnk_module::qlnk_output_sums;
  st::ch_gwx_d_saved = vk::ch_gwx_d;
  st::ch_gwx_m_saved = vk::ch_gwx_m;
  st::ch_gwx_y_saved = vk::ch_gwx_y;
  st::ch_gwx_a_saved = vk::ch_gwx_a;
  st::qlnk_state_saved = true;
}

// The saved flag and copies stay untouched, so any number of re-runs can start from the same
// state.
void qlnk_state_restore() {
  if (!st::qlnk_state_saved) plat::stop("calibration re-run without a saved linkage state");
  qlnk_module::qlnk_control = st::qlnk_control_saved;
  qlnk_module::qlnk_day = st::qlnk_day_saved;
  qlnk_module::qlnk_output_sums = st::qlnk_output_sums_saved;
  vk::ch_gwx_d = st::ch_gwx_d_saved;
  vk::ch_gwx_m = st::ch_gwx_m_saved;
  vk::ch_gwx_y = st::ch_gwx_y_saved;
  vk::ch_gwx_a = st::ch_gwx_a_saved;
}
