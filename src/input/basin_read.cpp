#include "input/basin_read.h"

#include <string>

#include "control/input_file_module.h"
#include "input/basin_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {


// Reads the title and header lines; false when the file ends before both are read.
bool skip_title_header() {
  std::string line;
  return plat::read_line(plat::INPUT_UNIT, line) == 0 && plat::read_line(plat::INPUT_UNIT, line) == 0;
}

// A value that cannot be converted ends the record; the fields after it keep their defaults.
void warn_unreadable(const plat::ListReader& r) {
  if (r.iostat() > 0) plat::warning(r.message() + "; the remaining values keep their defaults");
}

// A code outside the values that select a method takes the default method, with a warning.
void keep_defined(int& code, int lo, int hi, int dflt, const char* field, const char* method) {
  if (code >= lo && code <= hi) return;
  plat::warning("codes.bsn: " + std::string(field) + " " + std::to_string(code) + " selects no method; " + method +
                " (" + std::to_string(dflt) + ") is used");
  code = dflt;
}

}  // namespace

// "codes.bsn" is always read under its standard name: it comes before "file.cio".
void codes_bsn_read() {
  using basin_module::basin_codes;
  const std::string name = "codes.bsn";
  if (!plat::file_exists(name)) return;  // every code keeps its default
  if (plat::open_unit(plat::INPUT_UNIT, name, plat::input_options()) != 0) return;
  if (skip_title_header()) {
    auto& c = basin_codes;
    plat::ListReader r(plat::INPUT_UNIT);
    r >> c.pet_series_file >> c.spare_file >> c.pet_method >> c.spare_04 >> c.crack_flow >> c.dorva_export >>
        c.spare_07 >> c.spare_08 >> c.spare_09 >> c.spare_10 >> c.plant_stress_mode >> c.spare_12 >>
        c.spare_13 >> c.carbon_model >> c.elevation_lapse >> c.unit_hyd_shape >> c.spare_17 >>
        c.tile_drain_method >> c.water_table_method >> c.soil_p_method >> c.subdaily_runoff >> c.spare_22 >>
        c.spare_23 >> c.channel_routing >> c.gwflow_on >> c.karstel_coupling;
    warn_unreadable(r);
    r.end();
    keep_defined(c.pet_method, 0, 3, 0, "pet_method", "Priestley-Taylor");
    keep_defined(c.unit_hyd_shape, 0, 1, 1, "unit_hyd_shape", "the gamma unit hydrograph");
    keep_defined(c.subdaily_runoff, 0, 1, 0, "subdaily_runoff", "daily curve-number runoff");
  }
  plat::close_unit(plat::INPUT_UNIT);
}

void parameters_bsn_read() {
  using basin_module::basin_parameters;
  const auto& slot = input_file_module::input_file_names.basin.parameters_bsn;
  const std::string name = slot.str();
  if (input_file_module::is_null_name(slot) || !plat::file_exists(name)) return;
  if (plat::open_unit(plat::INPUT_UNIT, name, plat::input_options()) != 0) return;
  if (skip_title_header()) {
    auto& p = basin_parameters;
    float* reals[] = {&p.evlai, &p.ffcb, &p.surlag, &p.adj_pkr, &p.prf, &p.spare_r06, &p.spare_r07, &p.cmn, &p.n_updis, &p.p_updis, &p.nperco, &p.pperco, &p.phoskd, &p.psp, &p.rsdco, &p.percop, &p.msk_co1, &p.msk_co2, &p.msk_x, &p.nperco_lchtile, &p.evrch, &p.chan_stor_mult, &p.cdn, &p.sdnco, &p.spare_r25, &p.tb_adj, &p.frozen_cn_coef, &p.dorm_hr, &p.plaps, &p.tlaps, &p.n_fix_max, &p.rsd_decomp_min, &p.spare_r33, &p.urban_abst_max, &p.spare_r35, &p.uh_gamma_alpha, &p.splash_depth_coef, &p.rill_erod_mult, &p.rill_shear_exp, &p.rill_erod_adj, &p.spare_r41, &p.co2_ppm};
    plat::ListReader r(plat::INPUT_UNIT);
    for (float* v : reals) r >> *v;
    r >> p.subday_days >> p.rand_cycle_factor;
    warn_unreadable(r);
    r.end();
  }
  plat::close_unit(plat::INPUT_UNIT);
}
