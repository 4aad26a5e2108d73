/*
 * Replaces basin parameters that are too small to be real settings with defaults, then derives the
 * plant-uptake constants from the completed values, so it has to run after parameters_bsn_read.
 */
#include "input/basin_param_defaults.h"

#include <cmath>

#include "input/basin_module.h"
#include "plant/plant_module.h"

namespace {

// A value left at 0 (or below 1e-6, negative values included) takes its default.
inline void at_least(float& v, float dflt) {
  if (v < 1.e-6f) v = dflt;
}

}  // namespace

void basin_param_defaults() {
  auto& p = basin_module::basin_parameters;
  at_least(p.evlai, 3.f);
  // With a default of 0 the call acts as a floor: -0.5 becomes 0, while 0.3 stays.
  at_least(p.ffcb, 0.f);
  at_least(p.surlag, 4.f);
  at_least(p.adj_pkr, 1.f);
  at_least(p.prf, 1.f);
  at_least(p.cmn, 0.0003f);
  at_least(p.n_updis, 20.f);
  at_least(p.p_updis, 20.f);
  at_least(p.nperco, 0.1f);
  at_least(p.pperco, 10.f);
  at_least(p.phoskd, 175.f);
  at_least(p.psp, 0.4f);
  at_least(p.rsdco, 0.05f);
  at_least(p.percop, 0.5f);
  at_least(p.msk_co1, 0.75f);
  // Tested apart from msk_co1, so a pair read as 1 and 0 becomes 1 and 0.25.
  at_least(p.msk_co2, 0.25f);
  at_least(p.msk_x, 0.2f);
  at_least(p.nperco_lchtile, 0.5f);
  at_least(p.cdn, 1.4f);
  at_least(p.sdnco, 1.3f);
  at_least(p.spare_r25, 0.15f);
  at_least(p.tb_adj, 0.f);
  at_least(p.frozen_cn_coef, 0.000862f);
  at_least(p.n_fix_max, 20.f);
  at_least(p.rsd_decomp_min, 0.01f);
  at_least(p.spare_r33, 0.3f);
  at_least(p.urban_abst_max, 0.f);
  at_least(p.uh_gamma_alpha, 1.f);
  at_least(p.splash_depth_coef, 0.f);
  at_least(p.rill_erod_mult, 0.f);
  at_least(p.rill_shear_exp, 0.f);
  at_least(p.rill_erod_adj, 0.f);
  at_least(p.spare_r41, 0.f);
  // The limit here is 100, not 1e-6: 99 becomes 400, 100 is kept.
  if (p.co2_ppm < 100.f) p.co2_ppm = 400.f;

  plant_module::uptake_water_dist = 10.f;
  plant_module::uptake_water_norm = 0.9999546f;  // 1 - exp(-10)
  // Needs n_updis already defaulted, since 0 would give a norm of 0; 20 gives 1 in float
  // precision.
  plant_module::uptake_n_norm = 1.f - std::exp(-p.n_updis);
  plant_module::uptake_p_norm = 1.f - std::exp(-p.p_updis);

  // Set unconditionally, replacing whatever the file gave.
  p.subday_days = 2;
}
