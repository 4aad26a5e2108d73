// Basin-wide method codes ("codes.bsn") and real parameters ("parameters.bsn").
#pragma once

#include "platform/fchar.h"

namespace basin_module {

// Method switches of "codes.bsn", in file order; initial values are the defaults.
struct BASIN_CODES {
  plat::Chr<16> pet_series_file = "         pet.cli";  // stored, not used
  plat::Chr<16> spare_file;
  int pet_method = 0;          // 0 Priestley-Taylor, 1 Penman-Monteith, 2 Hargreaves, 3 station PET
  int spare_04 = 0;
  int crack_flow = 0;          // 1: soil-crack flow
  int dorva_export = 0;        // 1: HRU outflow sums and the DORVA input set
  int spare_07 = 0;
  int spare_08 = 0;
  int spare_09 = 0;
  int spare_10 = 0;
  int plant_stress_mode = 0;   // 1: no plant stress; 2: no nitrogen/phosphorus stress
  int spare_12 = 0;
  int spare_13 = 0;
  int carbon_model = 0;        // 0 static humus/residue, 1 three surface pools, 2 layered C/N cycle
  int elevation_lapse = 0;     // 1: elevation lapse of the weather
  int unit_hyd_shape = 1;      // 0 triangular, 1 gamma
  int spare_17 = 0;
  int tile_drain_method = 0;   // 1: Hooghoudt and Kirkham drainage equations
  int water_table_method = 0;  // perched water table: 0 from water above field capacity
  int soil_p_method = 0;       // 0: sorption coefficient per layer from its properties
  int subdaily_runoff = 0;     // 0 daily curve number, 1 sub-daily Green-Ampt
  plat::Chr<1> spare_22 = "a";
  int spare_23 = 0;
  int channel_routing = 0;     // 0 daily channel routine, other sub-daily; 2 also initial hydrographs
  int gwflow_on = 0;           // 1: gwflow module
  int karstel_coupling = 0;    // 1: coupling to KARSTEL
};

// Real parameters (42) and two integers of "parameters.bsn", in file order; initial values
// are those before the file is read.
struct BASIN_PARAMETERS {
  float evlai = 3.0f;  // read and calibratable
  float ffcb = 0.0f;  // initial soil water as a fraction of field capacity (0: from annual precipitation)
  float surlag = 4.0f;  // surface-runoff lag coefficient
  float adj_pkr = 1.0f;  // multiplier of the half-hour rainfall fraction
  float prf = 484.0f;  // peak-rate factor
  float spare_r06 = 0.0f;
  float spare_r07 = 0.0f;
  float cmn = 0.003f;  // humus mineralisation rate factor
  float n_updis = 20.0f;  // nitrogen-uptake distribution parameter
  float p_updis = 20.0f;  // phosphorus-uptake distribution parameter
  float nperco = 0.1f;  // nitrate percolation coefficient
  float pperco = 10.0f;  // phosphorus percolation coefficient
  float phoskd = 175.0f;  // phosphorus soil partitioning coefficient
  float psp = 0.4f;  // phosphorus sorption coefficient
  float rsdco = 0.05f;  // residue decomposition coefficient
  float percop = 0.5f;  // pesticide percolation coefficient
  float msk_co1 = 0.75f;  // Muskingum weight of the bankfull travel time
  float msk_co2 = 0.25f;  // Muskingum weight of the low-flow travel time
  float msk_x = 0.2f;  // Muskingum weighting factor X
  float nperco_lchtile = 0.5f;  // nitrate coefficient of tile flow
  float evrch = 0.6f;  // channel evaporation coefficient
  float chan_stor_mult = 1.0f;  // multiplier of the daily channel outflow share
  float cdn = 1.4f;  // denitrification exponential rate coefficient
  float sdnco = 1.3f;  // denitrification soil-water threshold
  float spare_r25 = 0.15f;
  float tb_adj = 0.0f;  // unit-hydrograph time-base adjustment, h
  float frozen_cn_coef = 0.000862f;  // frozen-soil curve-number coefficient
  float dorm_hr = -1.0f;  // dormancy day-length threshold, h (below 1e-6: from latitude)
  float plaps = 0.0f;  // precipitation lapse rate per 1000 m
  float tlaps = 6.5f;  // temperature lapse rate, deg C per 1000 m
  float n_fix_max = 20.0f;  // maximum daily nitrogen fixation
  float rsd_decomp_min = 0.01f;  // minimum daily residue decomposition rate
  float spare_r33 = 0.3f;
  float urban_abst_max = 1.0f;  // largest initial abstraction on impervious urban area, mm
  float spare_r35 = 100.0f;
  float uh_gamma_alpha = 1.0f;  // shape factor of the gamma unit hydrograph
  float splash_depth_coef = 0.0f;  // splash detachment depth coefficient
  float rill_erod_mult = 0.0f;  // rill erodibility factor
  float rill_shear_exp = 0.0f;  // rill shear-stress exponent
  float rill_erod_adj = 0.0f;  // second rill erodibility factor
  float spare_r41 = 0.0f;
  float co2_ppm = 400.0f;  // atmospheric CO2, ppm
  int subday_days = 0;        // days held in the sub-daily buffers (set to 2 at set-up)
  int rand_cycle_factor = 5;  // draws advancing the weather generator streams, per 100
};

inline BASIN_CODES basin_codes;
inline BASIN_PARAMETERS basin_parameters;

inline void reset_basin_module() {
  basin_codes = {};
  basin_parameters = {};
}

}  // namespace basin_module
