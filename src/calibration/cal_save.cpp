#include "calibration/cal_save.h"

#include "calibration/cal_save_module.h"
#include "climate/climate_module.h"
#include "control/basin_module.h"
#include "hru/hru_lte_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/stop.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace sv = cal_save_module;

namespace {

template <class... T>
void keep(T&... state) {
  (sv::run_state_saved.push_back(std::make_unique<sv::SAVED_COPY<T>>(state)), ...);
}

// State a run changes outside the records calibration changes: storages and their lag stores,
// the weather generator's random streams and windows, and the period sums of the objects.
void save_run_state() {
  {
    using namespace hru_module;
    keep(hru_wet_stor, hru_wet_body, hru_wet_area, hru_wet_bal, hru_wet_seep, hru_wet_in_d, hru_wet_out_d);
    keep(canopy_store, c_factor, surlag_coef, lag_store, lat_lag_store, erosion_stat, satex_lag_store, wfsh,
         ga_wet_start, ga_last_rate, urban_abst, phubase, sep_flow, irrig, urban_dry_days, sstmax, tillage_switch,
         rand_rough, till_cum_ei, till_cum_rain, till_ei_used, till_rain_used, lag_store_step);
  }
  {
    using namespace climate_module;
    keep(wst, rnd_seed, rnd_stream, unif_prev_pcp, unif_prev_res1, unif_prev_res2, unif_prev_res3,
         weather_residual, window_pos, prob_seed, cli_day_count, lapse_day, decl_day, sin_decl, cos_decl, tan_decl,
         sun_dist);
  }
  keep(hru_lte_module::hlt_day);
  {
    using namespace vk_channel_module;
    keep(ch_stor, fp_stor, tot_stor, wet_stor, ch_wb, ch_water, ch_benthic);
    keep(ch_morph_d, ch_morph_m, ch_morph_y, ch_morph_a, ch_wat_d, ch_wat_m, ch_wat_y, ch_wat_a);
    keep(ch_in_d, ch_in_m, ch_in_y, ch_in_a, ch_out_d, ch_out_m, ch_out_y, ch_out_a);
  }
  {
    using namespace reservoir_module;
    keep(res_ob, res_stor, res_water_cs, res_benthic_cs, res_rel_state, wet_rel_state);
    keep(res_in_d, res_in_m, res_in_y, res_in_a, res_out_d, res_out_m, res_out_y, res_out_a);
    keep(res_wb_d, res_wb_m, res_wb_y, res_wb_a);
  }
  {
    using namespace aquifer_module;
    keep(aqu_d, aqu_m, aqu_y, aqu_a, aqu_fct, cs_aqu);
  }
}

}  // namespace

void cal_init_save() {
  if (sv::state_saved) return;  // the copies are those of the end of set-up, taken once
  sv::hru_saved = hru_module::hru;
  sv::soil_saved = soil_module::soil;
  sv::soil_pools_saved = organic_mineral_mass_module::soil1;
  sv::residue_saved = organic_mineral_mass_module::rsd1;
  sv::plant_community_saved = plant_module::pcom;
  sv::plant_mass_saved = organic_mineral_mass_module::pl_mass;
  sv::hru_lte_saved = hru_lte_module::hlt;
  sv::vk_channel_saved = vk_channel_module::vk_ch;
  sv::cn2_saved = hru_module::cn2;
  sv::cn_retention_saved = hru_module::cn_retention;
  sv::cn_shape_saved = hru_module::cn_shape;
  save_run_state();
  sv::state_saved = true;
}

void calib_state_restore() {
  if (!sv::state_saved) plat::stop("calibration re-run without a saved initial state");
  // The re-run takes its start-of-printing values again after the warm-up years.
  basin_module::basin_print_codes.warmup_done = "n";
  hru_module::hru = sv::hru_saved;
  soil_module::soil = sv::soil_saved;
  organic_mineral_mass_module::soil1 = sv::soil_pools_saved;
  organic_mineral_mass_module::rsd1 = sv::residue_saved;
  plant_module::pcom = sv::plant_community_saved;
  organic_mineral_mass_module::pl_mass = sv::plant_mass_saved;
  hru_lte_module::hlt = sv::hru_lte_saved;
  vk_channel_module::vk_ch = sv::vk_channel_saved;
  hru_module::cn2 = sv::cn2_saved;
  hru_module::cn_retention = sv::cn_retention_saved;
  hru_module::cn_shape = sv::cn_shape_saved;
  for (const auto& part : sv::run_state_saved) part->restore();
}
