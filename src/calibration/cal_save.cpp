#include "calibration/cal_save.h"

#include "calibration/cal_save_module.h"
#include "climate/climate_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_lte_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "karstel/framework/karstel_state.h"
#include "linkage/qlnk_state.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/stop.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/recall_cs_module.h"
#include "constituents/salt_module.h"
#include "objects/aqu_cha_module.h"
#include "input/recall_module.h"
#include "management/decision_table_module.h"
#include "management/mgt_module.h"
#include "management/septic_module.h"
#include "management/water_allocation_module.h"
#include "input/manure_allocation_module.h"
#include "plant/carbon_module.h"
#include "plant/nutrient_day_module.h"
#include "objects/ru_module.h"
#include "water_bodies/ch_pesticide_module.h"
#include "constituents/pathogen_module.h"
#include "objects/objects_module.h"
#include "output/cs/cs_output_module.h"
#include "output/landscape/landscape_output_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "output/routing/channel_output_module.h"
#include "output/routing/manure_output_module.h"
#include "output/routing/psc_output_module.h"
#include "output/routing/vk_output_module.h"
#include "output/routing/water_body_output_module.h"
#include "output/salt/salt_output_module.h"

namespace sv = cal_save_module;

namespace {

// The aquifers' state of the save, held in their own saved copy.
struct AQUIFER_STATE_COPY final : sv::SAVED_PART {
  void restore() override { aquifer_module::aqu_d = aquifer_module::aqu_d_saved; }
};

template <class... T>
void keep(T&... state) {
  (sv::run_state_saved.push_back(std::make_shared<sv::SAVED_COPY<T>>(state)), ...);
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
    // The deposition record of the day moves with the run: a re-run starts from the record that
    // the set-up found for the first simulated day.
    keep(atmodep_cntrl);
  }
  keep(hru_lte_module::hlt_day);
  {
    using namespace vk_channel_module;
    keep(ch_stor, fp_stor, tot_stor, wet_stor, ch_wb, ch_water, ch_benthic);
    // The bankfull geometry of the day: a channel without inflow keeps, and reports, the
    // bankfull flow of its last day with flow.
    keep(vk_ch_geo);
    keep(ch_morph_d, ch_morph_m, ch_morph_y, ch_morph_a, ch_wat_d, ch_wat_m, ch_wat_y, ch_wat_a);
    keep(ch_in_d, ch_in_m, ch_in_y, ch_in_a, ch_outflow_d, ch_outflow_m, ch_outflow_y, ch_outflow_a);
    // Salt and other-constituent balances of the channels, by day and period.
    keep(ch_salt_d, ch_salt_m, ch_salt_y, ch_salt_a, ch_cs_d, ch_cs_m, ch_cs_y, ch_cs_a);
  }
  {
    using namespace reservoir_module;
    keep(res_ob, res_stor, res_water_cs, res_benthic_cs, res_rel_state, wet_rel_state);
    keep(res_in_d, res_in_m, res_in_y, res_in_a, res_out_d, res_out_m, res_out_y, res_out_a);
    keep(res_wb_d, res_wb_m, res_wb_y, res_wb_a);
    keep(res_salt_d, res_salt_m, res_salt_y, res_salt_a, res_cs_d, res_cs_m, res_cs_y, res_cs_a);
  }
  {
    using namespace aquifer_module;
    // The aquifers' state goes back from its saved copy, which a calibration step changing an
    // aquifer's state writes too.
    aqu_d_saved = aqu_d;
    sv::run_state_saved.push_back(std::make_shared<AQUIFER_STATE_COPY>());
    keep(aqu_m, aqu_y, aqu_a, aqu_fct, cs_aqu);
    keep(aqu_pest_pool, aqu_salt_pool, aqu_cs_pool, aqu_pest_d, aqu_pest_m, aqu_pest_y, aqu_pest_a);
    keep(basin_aqu_pest_d, basin_aqu_pest_m, basin_aqu_pest_y, basin_aqu_pest_a);
    keep(aqu_salt_d, aqu_salt_m, aqu_salt_y, aqu_salt_a, aqu_cs_d, aqu_cs_m, aqu_cs_y, aqu_cs_a);
    // What each aquifer hands its linked channels of constituents.
    keep(aqu_cha_module::aqu_cha_cs);
  }
  {
    using namespace reservoir_module;
    keep(res_pest_d, res_pest_m, res_pest_y, res_pest_a, bres_pest_d, bres_pest_m, bres_pest_y, bres_pest_a);
  }
  {
    using namespace ch_pesticide_module;
    keep(ch_pest_d, ch_pest_m, ch_pest_y, ch_pest_a, bch_pest_d, bch_pest_m, bch_pest_y, bch_pest_a);
  }
  // The pesticides in the HRUs' soils and on their plants.
  keep(mgt_module::hru_pest);
  {
    // Where each HRU stands in its schedule and its grazing and paddy irrigation, its
    // decision-table counters, its septic system, and the time since its last tillage.
    using namespace mgt_module;
    keep(cur_op, yr_skip, graze_on, graze_days, graze_ndays, irr_dtbl_pos, manure_dtbl_pos, pond_irr_on,
         pond_irr_src, pond_irr_max, pond_irr_min, irr_next_day, dtbl_pos_table);
    keep(septic_module::sep_hru);
    keep(carbon_module::tillage_days, carbon_module::tillage_depth, carbon_module::tillage_factor);
    // The decision tables' own counters (land-use changes, random-day windows).
    using namespace decision_table_module;
    keep(lum_dtbls, res_rel_dtbls, scen_lu_dtbls, flo_con_dtbls, ob_flo_con);
    // Water and manure allocation: what each object holds, has diverted and has delivered.
    using namespace water_allocation_module;
    keep(wallo, wallo_day, wallo_mon, wallo_yr, wallo_aa, div_vol_day, div_vol_cum, div_withdr_cum);
    keep(manure_allocation_module::manure_allocation);
    // The run's nutrient sums and crop yields.
    keep(nutrient_day_module::hnb_run, plant_module::crop_yld_bsn, plant_module::crop_yld_aa);
  }
  keep(ru_module::ru_d, ru_module::ru_m, ru_module::ru_y, ru_module::ru_a);
  keep(recall_module::recall_sum_day, recall_module::recall_sum_mon, recall_module::recall_sum_yr,
       recall_module::recall_sum_aa);
  {
    using namespace hru_cs_module;
    keep(hru_soil_cs, hru_wet_cs, hru_irr_salt, hru_irr_cs, hru_salt_bal, hru_cs_bal, wet_salt_d, wet_cs_d);
    keep(pathogen_module::hru_path);
  }
  {
    // The salt held on the exchangers of the soil layers and aquifers, the HRUs' salt and
    // constituent paths of the day, and the work records of the constituent steps.
    using namespace salt_module;
    keep(hru_salt_exchanger, aqu_salt_exchanger, gwflow_chem_mass, salt_eq, salt_work_conc);
    keep(salt_surq, salt_latq, salt_tile, salt_perc, salt_gwup, salt_wetq, salt_wtsp);
    keep(cs_surq, cs_latq, cs_tile, cs_perc, cs_gwup);
    keep(constituent_mass_module::cs_work1, constituent_mass_module::cs_work2, constituent_mass_module::cs_work3);
    using namespace recall_cs_module;
    keep(recall_salt_ps_day, recall_salt_in_day, recall_cs_ps_day, recall_cs_in_day, cs_div_day);
  }
  {
    // The groundwater grid: heads, temperatures, solutes and minerals of the cells, the delayed
    // recharge, the run's counters and the balance and observation sums.
    using namespace gwflow_module;
    keep(gw_control, gw_cell, gw_terms_day, gw_terms_mo, gw_terms_yr, gw_heat, heat_terms_day, heat_terms_yr);
    keep(gw_solute, gw_minerals, gw_cs, sol_terms_day, sol_terms_yr, hru_rech_mass, hru_perc_mass,
         hru_gw_soil_mass, obs_conc, obs_temp, hru_rech_heat);
    keep(hru_gw_rech, hru_gw_et, hru_rech_delayed, obs_head_day, obs_head_yr, obs_sat_yr, pump_obs_day);
    keep(hru_pump_day, hru_pump_mo, hru_pump_yr, hru_pump_by_month, hru_pump_by_year, huc12_tot, huc12_mo,
         solute_bal_yr, solute_bal_aa, gw_bal_yr, gw_bal_aa, heat_bal_yr, heat_bal_aa);
    keep(wt_depth_avg, temp_avg, rech_unplaced_day, rech_unplaced_total, days_mo, days_yr, tile_group_flow,
         tile_group_mass, tile_group_conc, sim_flow_mo, obs_chan_flow_sum, obs_chan_flow_days, sim_flow_counted,
         obs_head_sum, obs_sat_sum, obs_days_yr);
  }
  {
    // The objects' hydrographs and their inflow and outflow period sums.
    using namespace objects_module;
    keep(hd_pool, hin_d_pool, hin_sub_pool, hout_m_pool, hout_y_pool, hout_a_pool, hin_m_pool, hin_y_pool,
         hin_a_pool, aux_out_pool, aux_in_pool, spatial_object, object_constituents);
  }
  {
    // The period sums of the output tables.
    using namespace landscape_output_module;
    keep(hru_out, hru_carb, hru_scf_d, hru_ncycle_d, hru_nut_carb_d, hru_irr_mark, hru_wb_aa, hru_yield_seen,
         hlt_out, bsn_out, lsu_out, region_lu);
  }
  {
    using namespace pest_balance_module;
    keep(hru_pest_d, hru_path_d, hru_pest_m, hru_pest_y, hru_pest_a, hru_path_m, hru_path_y, hru_path_a);
    keep(bls_pest_d, bls_pest_m, bls_pest_y, bls_pest_a);
  }
  {
    // Sums made on first use go back to not made, all of a family together.
    using namespace cs_output_module;
    keep(hru_cs_m, hru_cs_y, hru_cs_a, wet_cs_m, wet_cs_y, wet_cs_a, basin_cs_d, basin_cs_m, basin_cs_y, basin_cs_a,
         basin_cs_days);
  }
  {
    using namespace salt_output_module;
    keep(hru_salt_m, hru_salt_y, hru_salt_a, wet_salt_m, wet_salt_y, wet_salt_a, bsn_salt_d, bsn_salt_m, bsn_salt_y,
         bsn_salt_a);
  }
  {
    using namespace channel_output_module;
    keep(cha_output_d, cha_output_m, cha_output_y, cha_output_a, bsn_cha_d, bsn_cha_m, bsn_cha_y, bsn_cha_a);
  }
  {
    using namespace psc_output_module;
    keep(basin_psc_d, basin_psc_m, basin_psc_y, basin_psc_a);
  }
  {
    using namespace manure_output_module;
    keep(manure_src_mon, manure_src_yr, manure_src_aa);
  }
  {
    using namespace vk_output_module;
    keep(basin_vk_cha_d, basin_vk_cha_m, basin_vk_cha_y, basin_vk_cha_a, basin_vk_cha_stor, basin_vk_morph_d,
         basin_vk_morph_m, basin_vk_morph_y, basin_vk_morph_a, fdc_day_flows);
  }
  {
    using namespace water_body_output_module;
    keep(wet_in_a, wet_out_a, wet_wb_a, bres_stor, bres_in_a, bres_out_a, bres_wb_a, baqu_a);
  }
}

}  // namespace

void cal_init_save() {
  if (sv::state_saved) return;  // the copies are those of the end of set-up, taken once
  sv::hru_saved = hru_module::hru;
  sv::hru_names_saved = hru_module::hru_names;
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
  sv::state_saved = true;
}

void cal_run_state_save() {
  if (!sv::state_saved || !sv::run_state_saved.empty()) return;
  save_run_state();
  // A coupled run: the aquifer and the linkage start again where the first run started.
  if (object_counts_module::object_counts.karstel > 0) {
    karstel_state_save();
    qlnk_state_save();
  }
}

void calib_state_restore() {
  if (!sv::state_saved) plat::stop("calibration re-run without a saved initial state");
  // The re-run takes its start-of-printing values again after the warm-up years.
  basin_module::basin_print_codes.warmup_done = "n";
  hru_module::hru = sv::hru_saved;
  hru_module::hru_names = sv::hru_names_saved;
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
  if (object_counts_module::object_counts.karstel > 0) {
    karstel_state_restore();
    qlnk_state_restore();
  }
}
