#include "karstel/karstel_support.h"

#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_module.h"

namespace karstel_test {

RunFolder::RunFolder(const std::string& fixture)
    : TestFolder(fixture.empty() ? std::string() : "tests/fixtures/karstel/" + fixture, true) {
  reset_karstel_state();
}

void reset_karstel_state() {
  karstel_day_clock::NDAYSPERCALL = 1;
  karstel_grid_block::ILISTUNIT = 0;
  karstel_grid_block::IRESTART = 0;
  auto& q = qlnk_module::qlnk_control;
  q.evt_switch = q.resv_switch = q.obs_switch = q.obs_cell_count = 0;
  q.wel_file_well_count = 0;
  kv4n_module::kv4n_control = kv4n_module::KV4N_CONTROL{};
}

}  // namespace karstel_test
