#include "input/basin_read.h"

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "input/basin_module.h"
#include "input/named_record.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/units.h"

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
  // File order: two names, then the integer codes.
  static const char* const names[] = {
      "pet_series_file",   "spare_file",    "pet_method",      "spare_04",          "crack_flow",
      "dorva_export",      "spare_07",      "spare_08",        "spare_09",          "spare_10",
      "plant_stress_mode", "spare_12",      "spare_13",        "carbon_model",      "elevation_lapse",
      "unit_hyd_shape",    "spare_17",      "tile_drain_method", "water_table_method", "soil_p_method",
      "subdaily_runoff",   "spare_22",      "spare_23",        "channel_routing",   "gwflow_on",
      "karstel_coupling"};
  int* codes[] = {&c.pet_method,      &c.spare_04,         &c.crack_flow,         &c.dorva_export,  &c.spare_07,
                  &c.spare_08,        &c.spare_09,         &c.spare_10,           &c.plant_stress_mode, &c.spare_12,
                  &c.spare_13,        &c.carbon_model,     &c.elevation_lapse,    &c.unit_hyd_shape, &c.spare_17,
                  &c.tile_drain_method, &c.water_table_method, &c.soil_p_method, &c.subdaily_runoff};
  int* tail[] = {&c.spare_23, &c.channel_routing, &c.gwflow_on, &c.karstel_coupling};
  plat::ListReader r(f.unit());
  r.let_run_on();  // the file's single record, which may run over several lines
  int given = 0;
  auto take = [&](auto& v) {
    if (r.iostat() != 0) return;
    r >> v;
    if (r.iostat() == 0) ++given;
  };
  take(c.pet_series_file);
  take(c.spare_file);
  for (int* v : codes) take(*v);
  take(c.spare_22);
  for (int* v : tail) take(*v);
  // A code that does not read would leave it and every code after it at its default, switching
  // methods (gwflow, KARSTEL) off without a word: it stops the run. A record cut short by the
  // end of the file leaves the codes after it at their defaults, which is said with their names.
  dbio::read_ok(r, dbio::OnBad::stop, "; every code of codes.bsn must be readable");
  dbio::note_record_ends_early(f, r, given, names, static_cast<int>(std::size(names)), "record of method codes");
  keep_defined(f, c.pet_method, 0, 3, 0, "pet_method", "Priestley-Taylor");
  keep_defined(f, c.unit_hyd_shape, 0, 1, 1, "unit_hyd_shape", "the gamma unit hydrograph");
  keep_defined(f, c.subdaily_runoff, 0, 1, 0, "subdaily_runoff", "daily curve-number runoff");
}

// "codes.bsn" is read under its standard name whatever file.cio gives for it (the presence rule
// of file.cio's names notes a name there that is not "codes.bsn"). Without it the default codes
// switch gwflow and KARSTEL off: where file.cio names "codes.bsn" it must be there, and where
// file.cio names another file that is there (a renamed "codes.bsn") the run stops naming both;
// under the standard names of a project without file.cio, or with "null" or an absent file in
// its place, the default codes apply with a note counted on the console.
void codes_bsn_presence_check() {
  if (dbio::input_present("codes.bsn")) return;
  const long line = input_file_module::file_cio_class_line[1];
  const std::string place(plat::rtrim(input_file_module::input_file_names.basin.codes_bsn.view()));
  if (line > 0 && !dbio::is_null_name(place)) {
    if (plat::same_text(place, "codes.bsn")) {
      plat::stop("file.cio line " + std::to_string(line) +
                 ": the basin codes file \"codes.bsn\" is missing; a file that file.cio names must be there (a "
                 "\"codes.bsn\" in the folder is read whatever file.cio names; without one, \"null\" in its place "
                 "runs on the default codes)");
    }
    if (dbio::input_present(place)) {
      plat::stop("file.cio line " + std::to_string(line) + ": the basin codes are read from \"codes.bsn\", which is "
                 "not in the folder; file.cio names \"" + place + "\" in its place, which is there, but the basin "
                 "codes file must be named \"codes.bsn\" (rename \"" + place + "\" to \"codes.bsn\")");
    }
  }
  dbio::note_result_change("codes.bsn not found: the defaults of the basin codes are used");
}

void parameters_bsn_read() {
  using basin_module::basin_parameters;
  const auto& name = input_file_module::input_file_names.basin.parameters_bsn;
  if (!dbio::require_named_control_file(name.view(), input_file_module::file_cio_class_line[1], "basin parameters",
                                         true))
    return;
  // The number of names of the heading (line 2), to tell a record that holds fewer values.
  int heading = 0;
  {
    std::vector<dbio::TextLine> rest;
    std::vector<std::string> lead;
    if (dbio::read_text_lines(name.view(), dbio::INPUT_UNIT, 2, rest, &lead) == 1 && lead.size() == 2) {
      std::istringstream words(lead[1]);
      for (std::string w; words >> w;) ++heading;
    }
  }
  dbio::InputFile f(name.view(), dbio::INPUT_UNIT);
  if (!f.is_open()) return;
  dbio::require_record_after_header(f, "record of basin parameters");
  f.skip_title_header_lines();
  auto& p = basin_parameters;
  float* reals[] = {&p.evlai, &p.ffcb, &p.surlag, &p.adj_pkr, &p.prf, &p.spare_r06, &p.spare_r07, &p.cmn, &p.n_updis, &p.p_updis, &p.nperco, &p.pperco, &p.phoskd, &p.psp, &p.rsdco, &p.percop, &p.msk_co1, &p.msk_co2, &p.msk_x, &p.nperco_lchtile, &p.evrch, &p.chan_stor_mult, &p.cdn, &p.sdnco, &p.spare_r25, &p.tb_adj, &p.frozen_cn_coef, &p.dorm_hr, &p.plaps, &p.tlaps, &p.n_fix_max, &p.rsd_decomp_min, &p.spare_r33, &p.urban_abst_max, &p.spare_r35, &p.uh_gamma_alpha, &p.splash_depth_coef, &p.rill_erod_mult, &p.rill_shear_exp, &p.rill_erod_adj, &p.spare_r41, &p.co2_ppm};
  static const char* const names[] = {
      "evlai",          "ffcb",           "surlag",         "adj_pkr",           "prf",            "spare_r06",
      "spare_r07",      "cmn",            "n_updis",        "p_updis",           "nperco",         "pperco",
      "phoskd",         "psp",            "rsdco",          "percop",            "msk_co1",        "msk_co2",
      "msk_x",          "nperco_lchtile", "evrch",          "chan_stor_mult",    "cdn",            "sdnco",
      "spare_r25",      "tb_adj",         "frozen_cn_coef", "dorm_hr",           "plaps",          "tlaps",
      "n_fix_max",      "rsd_decomp_min", "spare_r33",      "urban_abst_max",    "spare_r35",      "uh_gamma_alpha",
      "splash_depth_coef", "rill_erod_mult", "rill_shear_exp", "rill_erod_adj",   "spare_r41",      "co2_ppm",
      "subday_days",    "rand_cycle_factor"};
  static_assert(std::size(names) == std::size(reals) + 2);
  plat::ListReader r(f.unit());
  r.let_run_on();  // the file's single record, which may run over several lines
  int given = 0;
  auto take = [&](auto& v) {
    if (r.iostat() != 0) return;
    r >> v;
    if (r.iostat() == 0) ++given;
  };
  for (float* v : reals) take(*v);
  take(p.subday_days);
  take(p.rand_cycle_factor);
  // A value that does not read would leave it and every value after it at its default: the run
  // stops naming the field. A record cut short by the end of the file keeps the rest as they are
  // (0 before the defaults are applied), which is said with the names of the fields.
  dbio::read_ok(r, dbio::OnBad::stop, "; every value of parameters.bsn must be readable");
  const int count = static_cast<int>(std::size(names));
  if (given <= 0 || given >= count) return;
  // The values are read by position: one left out in the middle moves every later value into the
  // field before its own, and only the last fields are left to their defaults. The note says so
  // beside the fields that keep their defaults (before, it named those fields alone).
  std::string kept;
  for (int k = given; k < count; ++k) kept += (k > given ? ", " : "") + std::string(names[k]);
  const long line = r.first_value_line() > 0 ? r.first_value_line() : f.line();
  std::string note = dbio::where({f.path(), line}) + "the file ends after " + std::to_string(given) + " of the " +
                     std::to_string(count) + " values of its record of basin parameters; " +
                     (count - given == 1 ? "the last field, " : "the fields after the last value given, ") + kept +
                     (count - given == 1 ? ", keeps its default" : ", keep their defaults");
  if (heading > given) {
    note += "; the record holds " + std::to_string(given) + " values, fewer than the " + std::to_string(heading) +
            " its heading (line 2) names: a value missing in the middle moves every later value into the field "
            "before its own";
  }
  plat::write_line(plat::CONSOLE, " " + note);
  dbio::note_short_input(note);
}
