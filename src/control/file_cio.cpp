#include "control/file_cio.h"

#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/fchar.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

// The slots filled by each line after the title, in file order.
std::vector<std::vector<plat::CharRef>> file_cio_lines(input_file_module::INPUT_FILE_NAMES& n) {
  return {
    {n.sim.time_sim.ref(), n.sim.print_prt.ref(), n.sim.object_prt.ref(), n.sim.object_cnt.ref(), n.sim.constituents_cs.ref()},
    {n.basin.codes_bsn.ref(), n.basin.parameters_bsn.ref()},
    {n.climate.weather_sta_cli.ref(), n.climate.weather_wgn_cli.ref(), n.climate.pet_cli.ref(), n.climate.pcp_cli.ref(), n.climate.tmp_cli.ref(), n.climate.slr_cli.ref(), n.climate.hmd_cli.ref(), n.climate.wnd_cli.ref(), n.climate.atmodep_cli.ref()},
    {n.connect.hru_con.ref(), n.connect.hru_lte_con.ref(), n.connect.rout_unit_con.ref(), n.connect.gwflow_con.ref(), n.connect.karstel_con.ref(), n.connect.aquifer_con.ref(), n.connect.aquifer2d_con.ref(), n.connect.channel_con.ref(), n.connect.reservoir_con.ref(), n.connect.recall_con.ref(), n.connect.exco_con.ref(), n.connect.delratio_con.ref(), n.connect.outlet_con.ref(), n.connect.chandeg_con.ref()},
    {n.channel.initial_cha.ref(), n.channel.channel_cha.ref(), n.channel.hydrology_cha.ref(), n.channel.sediment_cha.ref(), n.channel.nutrients_cha.ref(), n.channel.channel_lte_cha.ref(), n.channel.hyd_sed_lte_cha.ref(), n.channel.temperature_cha.ref()},
    {n.reservoir.initial_res.ref(), n.reservoir.reservoir_res.ref(), n.reservoir.hydrology_res.ref(), n.reservoir.sediment_res.ref(), n.reservoir.nutrients_res.ref(), n.reservoir.weir_res.ref(), n.reservoir.wetland_wet.ref(), n.reservoir.hydrology_wet.ref()},
    {n.routing_unit.rout_unit_def.ref(), n.routing_unit.rout_unit_ele.ref(), n.routing_unit.rout_unit_rtu.ref(), n.routing_unit.rout_unit_dr.ref()},
    {n.hru.hru_data_hru.ref(), n.hru.hru_lte_hru.ref()},
    {n.exco.exco_exc.ref(), n.exco.exco_om_exc.ref(), n.exco.exco_pest_exc.ref(), n.exco.exco_path_exc.ref(), n.exco.exco_hmet_exc.ref(), n.exco.exco_salt_exc.ref()},
    {n.recall.recall_rec.ref()},
    {n.delratio.delratio_del.ref(), n.delratio.dr_om_del.ref(), n.delratio.dr_pest_del.ref(), n.delratio.dr_path_del.ref(), n.delratio.dr_hmet_del.ref(), n.delratio.dr_salt_del.ref()},
    {n.aquifer.initial_aqu.ref(), n.aquifer.aquifer_aqu.ref()},
    {n.herd.animal_hrd.ref(), n.herd.herd_hrd.ref(), n.herd.ranch_hrd.ref()},
    {n.water_allocation.water_allocation_wro.ref(), n.water_allocation.element_wro.ref(), n.water_allocation.water_rights_wro.ref()},
    {n.link.chan_surf_lin.ref(), n.link.aqu_cha_lin.ref()},
    {n.hru_hydrology.hydrology_hyd.ref(), n.hru_hydrology.topography_hyd.ref(), n.hru_hydrology.field_fld.ref()},
    {n.structural.tiledrain_str.ref(), n.structural.septic_str.ref(), n.structural.filterstrip_str.ref(), n.structural.grassedww_str.ref(), n.structural.bmpuser_str.ref()},
    {n.parameter_db.plants_plt.ref(), n.parameter_db.fertilizer_frt.ref(), n.parameter_db.tillage_til.ref(), n.parameter_db.pesticide_pes.ref(), n.parameter_db.pathogens_pth.ref(), n.parameter_db.metals_mtl.ref(), n.parameter_db.salt_slt.ref(), n.parameter_db.urban_urb.ref(), n.parameter_db.septic_sep.ref(), n.parameter_db.snow_sno.ref()},
    {n.operations.harv_ops.ref(), n.operations.graze_ops.ref(), n.operations.irr_ops.ref(), n.operations.chem_app_ops.ref(), n.operations.fire_ops.ref(), n.operations.sweep_ops.ref()},
    {n.landuse.landuse_lum.ref(), n.landuse.management_sch.ref(), n.landuse.cntable_lum.ref(), n.landuse.cons_practice_lum.ref(), n.landuse.ovn_table_lum.ref()},
    {n.calibration.cal_parms_cal.ref(), n.calibration.calibration_cal.ref(), n.calibration.codes_sft.ref(), n.calibration.wb_parms_sft.ref(), n.calibration.water_balance_sft.ref(), n.calibration.ch_sed_budget_sft.ref(), n.calibration.ch_sed_parms_sft.ref(), n.calibration.plant_parms_sft.ref(), n.calibration.plant_gro_sft.ref()},
    {n.initial.plant_ini.ref(), n.initial.soil_plant_ini.ref(), n.initial.om_water_ini.ref(), n.initial.pest_hru_ini.ref(), n.initial.pest_water_ini.ref(), n.initial.path_hru_ini.ref(), n.initial.path_water_ini.ref(), n.initial.hmet_hru_ini.ref(), n.initial.hmet_water_ini.ref(), n.initial.salt_hru_ini.ref(), n.initial.salt_water_ini.ref()},
    {n.soils.soils_sol.ref(), n.soils.nutrients_sol.ref(), n.soils.soils_lte_sol.ref()},
    {n.decision_table.lum_dtl.ref(), n.decision_table.res_rel_dtl.ref(), n.decision_table.scen_lu_dtl.ref(), n.decision_table.flo_con_dtl.ref()},
    {n.regions.ls_unit_ele.ref(), n.regions.ls_unit_def.ref(), n.regions.ls_reg_ele.ref(), n.regions.ls_reg_def.ref(), n.regions.ls_cal_reg.ref(), n.regions.ch_catunit_ele.ref(), n.regions.ch_catunit_def.ref(), n.regions.ch_reg_def.ref(), n.regions.aqu_catunit_ele.ref(), n.regions.aqu_catunit_def.ref(), n.regions.aqu_reg_def.ref(), n.regions.res_catunit_ele.ref(), n.regions.res_catunit_def.ref(), n.regions.res_reg_def.ref(), n.regions.rec_catunit_ele.ref(), n.regions.rec_catunit_def.ref(), n.regions.rec_reg_def.ref()},
    {n.folders.pcp_path.ref()},
    {n.folders.tmp_path.ref()},
    {n.folders.slr_path.ref()},
    {n.folders.hmd_path.ref()},
    {n.folders.wnd_path.ref()},
  };
}

bool is_null_word(std::string_view name) {
  name = plat::rtrim(name);
  if (name.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if ((name[i] | 0x20) != "null"[i]) return false;
  return true;
}

// The folder lines of the weather series come last; one folder may well serve every series.
constexpr std::size_t kFolderLines = 5;

// A file named for two roles would be read as both (time.sim as the print control): the run
// stops naming the file and both roles, each role by its standard name and the line naming it.
// The names are otherwise taken as they stand.
void check_one_role_per_file() {
  input_file_module::INPUT_FILE_NAMES standard;
  const auto given = file_cio_lines(input_file_module::input_file_names);
  const auto roles = file_cio_lines(standard);
  struct Role {
    std::string_view file;
    std::string_view role;
    long line;
  };
  std::vector<Role> seen;
  for (std::size_t k = 0; k + kFolderLines < given.size(); ++k) {
    const long line = k < input_file_module::file_cio_classes ? input_file_module::file_cio_class_line[k] : 0;
    for (std::size_t i = 0; i < given[k].size(); ++i) {
      const std::string_view file = plat::rtrim(given[k][i].view());
      if (file.empty() || dbio::is_null_name(file)) continue;
      const Role here{file, plat::rtrim(roles[k][i].view()), line};
      for (const Role& r : seen) {
        if (r.file != file) continue;
        auto role_text = [](const Role& x) {
          return "the " + std::string(x.role) + " entry" +
                 (x.line > 0 ? " (line " + std::to_string(x.line) + ")" : std::string(" (standard name)"));
        };
        plat::stop("file.cio: \"" + std::string(file) + "\" is named for two roles, " + role_text(r) + " and " +
                   role_text(here) + "; each role needs a file of its own");
      }
      seen.push_back(here);
    }
  }
}

}  // namespace

// Each line is a label (ignored) and the names of its class. Reading ends at the end of the
// file, so the classes after it keep their standard names, which "diagnostics.out" says; an
// unreadable value is reported with its file and line and leaves the rest of its line unchanged.
void file_cio_read() {
  dbio::InputFile f("file.cio", plat::INPUT_UNIT);
  if (!f.is_open()) {
    plat::write_line(plat::CONSOLE, " file.cio not found: the standard file names are used");
    return;
  }
  if (!f.skip_line()) plat::stop("file.cio: the file is empty (no title line)");
  int k = 0;
  const auto lines = file_cio_lines(input_file_module::input_file_names);
  for (const auto& slots : lines) {
    plat::Chr<15> label;
    plat::ListReader r(f.unit());
    r >> label;
    int given = 0;
    for (const auto& s : slots) {
      r >> s;
      if (r.iostat() == 0) ++given;
    }
    // "null" switches a file off in any case ("NULL", "Null"); every later test of a name
    // compares it with the lower-case word, so that its case never matters.
    for (const auto& s : slots)
      if (is_null_word(s.view())) s.assign("null");
    if (!dbio::read_ok(r, dbio::OnBad::warn)) {
      // A file that ends early leaves the names after its last one standard: the user hears
      // which class line it ends in or before.
      if (r.value_records() > 0 && r.iostat() < 0) {
        dbio::note_short_input(dbio::where({f.path(), r.first_value_line()}) +
                               "the file ends inside the line of class " + std::to_string(k + 1) + " (" + label.str() + "), after " + std::to_string(given) +
                               " of its " + std::to_string(slots.size()) +
                               " file names; the names after them and the classes after it keep their standard "
                               "file names");
      } else if (r.iostat() < 0) {
        dbio::note_short_input(f.path() + ": the file ends after " + std::to_string(k) + " of its " +
                               std::to_string(lines.size()) +
                               " class lines; the classes after them keep their standard file names");
      }
      break;
    }
    if (k < input_file_module::file_cio_classes) input_file_module::file_cio_class_line[k] = f.line();
    ++k;
  }
  check_one_role_per_file();
}
