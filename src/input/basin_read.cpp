#include "input/basin_read.h"

#include <string>

#include "control/input_file_module.h"
#include "input/basin_module.h"
#include "input/named_record.h"
#include "input/table_reader.h"

namespace {

// A code outside the values that select a method takes the default method, with a warning.
void keep_defined(const dbio::InputFile& f, int& code, int lo, int hi, int dflt, const char* field,
                  const char* method) {
  if (code >= lo && code <= hi) return;
  dbio::warn_line(f, std::string(field) + " " + std::to_string(code) + " selects no method; " + method + " (" +
                         std::to_string(dflt) + ") is used");
  code = dflt;
}

}  // namespace

// "codes.bsn" is always read under its standard name: it comes before "file.cio".
void codes_bsn_read() {
  using basin_module::basin_codes;
  dbio::InputFile f("codes.bsn", dbio::INPUT_UNIT);
  if (!f.is_open()) return;  // every code keeps its default
  // A file that is there but empty would switch gwflow and KARSTEL off without a word.
  dbio::require_record_after_header(f, "record of method codes");
  f.skip_title_header_lines();
  auto& c = basin_codes;
  plat::ListReader r(f.unit());
  r >> c.pet_series_file >> c.spare_file >> c.pet_method >> c.spare_04 >> c.crack_flow >> c.dorva_export >>
      c.spare_07 >> c.spare_08 >> c.spare_09 >> c.spare_10 >> c.plant_stress_mode >> c.spare_12 >> c.spare_13 >>
      c.carbon_model >> c.elevation_lapse >> c.unit_hyd_shape >> c.spare_17 >> c.tile_drain_method >>
      c.water_table_method >> c.soil_p_method >> c.subdaily_runoff >> c.spare_22 >> c.spare_23 >> c.channel_routing >>
      c.gwflow_on >> c.karstel_coupling;
  // A code that does not read would leave it and every code after it at its default, switching
  // methods (gwflow, KARSTEL) off without a word: it stops the run. A record cut short by the
  // end of the file still leaves the codes after it at their defaults.
  dbio::read_ok(r, dbio::OnBad::stop, "; every code of codes.bsn must be readable");
  keep_defined(f, c.pet_method, 0, 3, 0, "pet_method", "Priestley-Taylor");
  keep_defined(f, c.unit_hyd_shape, 0, 1, 1, "unit_hyd_shape", "the gamma unit hydrograph");
  keep_defined(f, c.subdaily_runoff, 0, 1, 0, "subdaily_runoff", "daily curve-number runoff");
}

void codes_bsn_presence_check() {
  const long line = input_file_module::file_cio_class_line[1];
  // "null" in file.cio asks for the default codes.
  if (line > 0 && dbio::is_null_name(input_file_module::input_file_names.basin.codes_bsn.view())) return;
  dbio::require_named_control_file("codes.bsn", line, "basin codes");
}

void parameters_bsn_read() {
  using basin_module::basin_parameters;
  const auto& name = input_file_module::input_file_names.basin.parameters_bsn;
  if (!dbio::require_named_control_file(name.view(), input_file_module::file_cio_class_line[1], "basin parameters"))
    return;
  dbio::InputFile f(name.view(), dbio::INPUT_UNIT);
  if (!f.is_open()) return;
  dbio::require_record_after_header(f, "record of basin parameters");
  f.skip_title_header_lines();
  auto& p = basin_parameters;
  float* reals[] = {&p.evlai, &p.ffcb, &p.surlag, &p.adj_pkr, &p.prf, &p.spare_r06, &p.spare_r07, &p.cmn, &p.n_updis, &p.p_updis, &p.nperco, &p.pperco, &p.phoskd, &p.psp, &p.rsdco, &p.percop, &p.msk_co1, &p.msk_co2, &p.msk_x, &p.nperco_lchtile, &p.evrch, &p.chan_stor_mult, &p.cdn, &p.sdnco, &p.spare_r25, &p.tb_adj, &p.frozen_cn_coef, &p.dorm_hr, &p.plaps, &p.tlaps, &p.n_fix_max, &p.rsd_decomp_min, &p.spare_r33, &p.urban_abst_max, &p.spare_r35, &p.uh_gamma_alpha, &p.splash_depth_coef, &p.rill_erod_mult, &p.rill_shear_exp, &p.rill_erod_adj, &p.spare_r41, &p.co2_ppm};
  plat::ListReader r(f.unit());
  for (float* v : reals) r >> *v;
  r >> p.subday_days >> p.rand_cycle_factor;
  // A value that does not read would leave it and every value after it at its default: the run
  // stops naming the field. A record cut short by the end of the file keeps the rest as they are.
  dbio::read_ok(r, dbio::OnBad::stop, "; every value of parameters.bsn must be readable");
}
