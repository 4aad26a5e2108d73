#include "linkage/qlnk_link.h"

#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_out_steps.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

// The linkage's daily outputs: the day's terms and grid additions, the groundwater balance
// lines, the head grids and the flux grids; with KV4N the nitrate and phosphorus balance lines,
// the concentration grids and the load grids.
void qlnk_output_write() {
  // Nothing to write to before the linkage set-up has opened its outputs.
  if (!plat::unit_is_open(plat::QLNK_GW_BALANCE_BASE)) return;
  if (plat::unit_is_open(plat::QLNK_LOG_UNIT)) plat::wlist(plat::QLNK_LOG_UNIT, "     writing output to qlnk files");
  qlnk_out::day_terms();
  qlnk_out::gw_balance_lines();
  qlnk_out::head_grids();
  qlnk_out::flux_grids();
  if (kv4n_module::kv4n_control.active == 1) {
    qlnk_out::nutrient_balance_lines();
    qlnk_out::conc_grids();
    qlnk_out::load_grids();
  }
  qlnk_out::close_day();
}
