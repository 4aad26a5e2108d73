/*
 * Puts the whole coupled model back to its starting state by calling one reset routine per module,
 * with no logic of its own. The state lives in module-level variables that outlast a run, so
 * whatever is not reset here carries over into the next run of the same process. A module that
 * gains state of its own therefore needs its reset routine called from this list. The calls take
 * no arguments and return nothing, and a new set-up has to follow before the model can be used
 * again.
 */
#include "karstel/framework/karstel_reset.h"

#include "karstel/boundary/karstel_areal_stress_arrays.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/boundary/res_reservoir_block.h"
#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/karstel_state_module.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/huf/gwf2huf7.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/mnw/gwf2mnw17.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "karstel/observations/gage_module.h"
#include "karstel/observations/hyd_module.h"
#include "karstel/observations/lmt7.h"
#include "karstel/observations/obs_module.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/solvers/de47.h"
#include "karstel/solvers/gmres7.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "karstel/solvers/ilu_preconditioners.h"
#include "karstel/solvers/pcg7.h"
#include "karstel/solvers/sip7.h"
#include "karstel/solvers/swr_ilu.h"
#include "karstel/solvers/xmd7.h"
#include "karstel/solvers/xmd_library.h"
#include "karstel/subsidence/gwf2ibs7.h"
#include "karstel/subsidence/gwf2sub7.h"
#include "karstel/subsidence/gwf2swt7.h"
#include "karstel/swr/swr_output_state.h"
#include "karstel/swr/swr_state.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_module.h"

void reset_karstel_modules() {
  reset_karstel_unit_table();
  // This also forgets the recorded grid number; without it, a set-up with another number would be
  // refused.
  reset_karstel_grid_block();
  reset_karstel_budget_table();
  reset_karstel_parameter_block();
  reset_karstel_day_clock();
  reset_karstel_run_record();
  karstel_state_module::reset_karstel_state_module();
  reset_lmt_link_settings();
  reset_obs_module();
  gage_module::reset_gage_module();
  reset_hyd_module();
  reset_bcf_property_block();
  reset_lpf_property_block();
  // This block is reset whether or not UPW was listed, since the set-up allocates its LAYTYP for
  // models without that package too.
  reset_upw_property_block();
  reset_uzf_column_state();
  reset_karstel_areal_stress_arrays();
  reset_karstel_boundary_lists();
  reset_res_reservoir_block();
  reset_huf_unit_properties();
  reset_mnw1_well_data();
  reset_mnw2_well_data();
  reset_mnwi_data();
  reset_sfr_stream_network();
  reset_lak_lake_state();
  reset_zkr_solver_block();
  reset_sip_solver_data();
  reset_de4_solver_data();
  reset_pcg_solver_data();
  reset_gmres_solver_block();
  reset_ilu_work_storage();
  reset_swr_ilu_work();
  reset_xmd_control_values();
  reset_xmd_library_storage();
  reset_ibs_interbed_data();
  reset_sub_interbed_data();
  reset_swt_interbed_data();
  reset_gwfswrmodule();
  reset_swr_output_state();
  kv4n_module::reset_kv4n_module();
  // The set-up turns evt_switch and obs_switch on but has no branch that turns them off, so a
  // second run relies on this call for their starting values.
  qlnk_module::reset_qlnk_module();
}
