/*
 * Ties the input file names held in input_file_names to the lines of file.cio that give them, and
 * checks that the named files exist. cio_slots lays the names out as a table, one group per
 * file.cio class and the folders last; the other functions build that table afresh and search it.
 * A group's position in the table is also its index into file_cio_class_line, so a name leads to a
 * line number for messages. The lookups by slot compare addresses, while cio_missing_hint compares
 * the text of the name. The presence check also depends on basin_codes and object_counts, so these
 * and the names of file.cio have to be filled before require_cio_files_present runs.
 */
#include "input/cio_files.h"

#include <string>

#include "control/object_counts_module.h"
#include "input/basin_module.h"
#include "input/table_reader.h"
#include "platform/stop.h"

namespace dbio {

namespace {

// The options that leave a named file unread: the reason, or an empty text when it is read.
std::string unread_pet_series() {
  // The method is taken at the time of the call, so codes.bsn has to be read by then; before that
  // the answer would rest on the initial value.
  const int m = basin_module::basin_codes.pet_method;
  // An empty text means that the series list is read, and a missing file is then not excused. With
  // pet_method 3 the text is empty; with pet_method 1 it is "codes.bsn's pet_method 1 computes
  // PET", which require_cio_files_present puts at the end of its note.
  return m == 3 ? std::string() : "codes.bsn's pet_method " + std::to_string(m) + " computes PET";
}

// The count is a template argument and not a function argument, so that each count can have a
// plain function without arguments, the form in which a slot's unread_because is called.
template <int object_counts_module::OBJECT_COUNTS::*count>
std::string unread_objects_of(const char* kind) {
  // The text in kind goes only into the message; the count alone decides. A count of 12 gives an
  // empty text, so the file is needed; a count of 0 gives, for hru, "object.cnt counts no hru
  // objects".
  return object_counts_module::object_counts.*count > 0 ? std::string()
                                                          : "object.cnt counts no " + std::string(kind) + " objects";
}

using OC = object_counts_module::OBJECT_COUNTS;
// These wrappers bind one count and its wording each, and cio_slots names them in the slots of
// files that matter only when such objects exist. A new object type with its own connection file
// needs a wrapper here and its name in that file's slot.
std::string no_hru() { return unread_objects_of<&OC::hru>("hru"); }
// Serves two slots, the hru_lte connection file and the hru_lte database, so both may be missing
// when no hru_lte objects are counted.
std::string no_hru_lte() { return unread_objects_of<&OC::hru_lte>("hru_lte"); }
std::string no_ru() { return unread_objects_of<&OC::ru>("routing unit"); }
std::string no_aqu() { return unread_objects_of<&OC::aqu>("aquifer"); }
std::string no_cha() { return unread_objects_of<&OC::cha>("channel"); }
std::string no_res() { return unread_objects_of<&OC::res>("reservoir"); }
std::string no_recall() { return unread_objects_of<&OC::recall>("recall"); }
std::string no_exco() { return unread_objects_of<&OC::exco>("export coefficient"); }
std::string no_dr() { return unread_objects_of<&OC::dr>("delivery ratio"); }
std::string no_outlet() { return unread_objects_of<&OC::outlet>("outlet"); }
std::string no_chandeg() { return unread_objects_of<&OC::chandeg>("vk channel"); }

}  // namespace

// The slots refer to the storage of n and do not hold copies of the names: cio_place_of recognises
// a name by that address. The argument therefore has to outlive the returned table, and a name
// changed in n afterwards shows through it.
std::vector<std::vector<CioSlot>> cio_slots(input_file_module::INPUT_FILE_NAMES& n) {
  // The order of the groups is part of the contract: group k is looked up in
  // file_cio_class_line[k], so the channel group, fifth in the list, belongs to element 4. A group
  // inserted or moved without the same change in the classes would make messages cite the wrong
  // line. The folder groups have to stay at the end, because the loops below leave out the last
  // cio_folder_lines groups. Within a group the order only has to be the same for every call,
  // which lets two tables be compared slot by slot.
  return {
      {{n.sim.time_sim.ref(), "time control file", CioNeed::standard_name},
       {n.sim.print_prt.ref(), "print control file"},
       {n.sim.object_prt.ref(), "output object list"},
       {n.sim.object_cnt.ref(), "object count file", CioNeed::standard_name},
       {n.sim.constituents_cs.ref(), "constituent list"}},
      {{n.basin.codes_bsn.ref(), "basin codes file", CioNeed::standard_name},
       {n.basin.parameters_bsn.ref(), "basin parameters file"}},
      {{n.climate.weather_sta_cli.ref(), "weather station database"},
       {n.climate.weather_wgn_cli.ref(), "weather generator database"},
       {n.climate.pet_cli.ref(), "PET series list", CioNeed::read, unread_pet_series},
       {n.climate.pcp_cli.ref(), "precipitation list"},
       {n.climate.tmp_cli.ref(), "temperature list"},
       {n.climate.slr_cli.ref(), "solar radiation list"},
       {n.climate.hmd_cli.ref(), "humidity list"},
       {n.climate.wnd_cli.ref(), "wind list"},
       {n.climate.atmodep_cli.ref(), "atmospheric deposition file"}},
      {{n.connect.hru_con.ref(), "HRU connection file", CioNeed::read, no_hru},
       {n.connect.hru_lte_con.ref(), "hru_lte connection file", CioNeed::read, no_hru_lte},
       {n.connect.rout_unit_con.ref(), "routing unit connection file", CioNeed::read, no_ru},
       {n.connect.gwflow_con.ref(), "gwflow connection file", CioNeed::made_by_the_run},
       {n.connect.karstel_con.ref(), "KARSTEL connection file", CioNeed::made_by_the_run},
       {n.connect.aquifer_con.ref(), "aquifer connection file", CioNeed::read, no_aqu},
       {n.connect.aquifer2d_con.ref(), "2-D aquifer connection file", CioNeed::not_read},
       {n.connect.channel_con.ref(), "channel connection file", CioNeed::read, no_cha},
       {n.connect.reservoir_con.ref(), "reservoir connection file", CioNeed::read, no_res},
       {n.connect.recall_con.ref(), "recall connection file", CioNeed::read, no_recall},
       {n.connect.exco_con.ref(), "export coefficient connection file", CioNeed::read, no_exco},
       {n.connect.delratio_con.ref(), "delivery ratio connection file", CioNeed::read, no_dr},
       {n.connect.outlet_con.ref(), "outlet connection file", CioNeed::read, no_outlet},
       {n.connect.chandeg_con.ref(), "vk channel connection file", CioNeed::read, no_chandeg}},
      {{n.channel.initial_cha.ref(), "channel initial state database"},
       {n.channel.channel_cha.ref(), "channel database"},
       {n.channel.hydrology_cha.ref(), "channel hydrology database"},
       {n.channel.sediment_cha.ref(), "channel sediment database"},
       {n.channel.nutrients_cha.ref(), "channel nutrient database"},
       {n.channel.channel_lte_cha.ref(), "vk channel database"},
       {n.channel.hyd_sed_lte_cha.ref(), "channel hydrology-sediment database"},
       {n.channel.temperature_cha.ref(), "channel temperature database"}},
      {{n.reservoir.initial_res.ref(), "reservoir initial state database"},
       {n.reservoir.reservoir_res.ref(), "reservoir database"},
       {n.reservoir.hydrology_res.ref(), "reservoir hydrology database"},
       {n.reservoir.sediment_res.ref(), "reservoir sediment database"},
       {n.reservoir.nutrients_res.ref(), "reservoir nutrient database"},
       {n.reservoir.weir_res.ref(), "weir database"},
       {n.reservoir.wetland_wet.ref(), "wetland database"},
       {n.reservoir.hydrology_wet.ref(), "wetland hydrology database"}},
      {{n.routing_unit.rout_unit_def.ref(), "routing unit definition database"},
       {n.routing_unit.rout_unit_ele.ref(), "routing unit element database"},
       {n.routing_unit.rout_unit_rtu.ref(), "routing unit database"},
       {n.routing_unit.rout_unit_dr.ref(), "routing unit delivery ratio database", CioNeed::not_read}},
      {{n.hru.hru_data_hru.ref(), "HRU data database"},
       {n.hru.hru_lte_hru.ref(), "hru_lte database", CioNeed::read, no_hru_lte}},
      {{n.exco.exco_exc.ref(), "export coefficient database"},
       {n.exco.exco_om_exc.ref(), "organic export coefficient database"},
       {n.exco.exco_pest_exc.ref(), "pesticide export coefficient database"},
       {n.exco.exco_path_exc.ref(), "pathogen export coefficient database"},
       {n.exco.exco_hmet_exc.ref(), "heavy metal export coefficient database"},
       {n.exco.exco_salt_exc.ref(), "salt export coefficient database"}},
      {{n.recall.recall_rec.ref(), "recall database"}},
      {{n.delratio.delratio_del.ref(), "delivery ratio database"},
       {n.delratio.dr_om_del.ref(), "organic delivery ratio database"},
       {n.delratio.dr_pest_del.ref(), "pesticide delivery ratio database"},
       {n.delratio.dr_path_del.ref(), "pathogen delivery ratio database"},
       {n.delratio.dr_hmet_del.ref(), "heavy metal delivery ratio database"},
       {n.delratio.dr_salt_del.ref(), "salt delivery ratio database"}},
      {{n.aquifer.initial_aqu.ref(), "aquifer initial state database"},
       {n.aquifer.aquifer_aqu.ref(), "aquifer database"}},
      {{n.herd.animal_hrd.ref(), "animal database", CioNeed::not_read},
       {n.herd.herd_hrd.ref(), "herd database", CioNeed::not_read},
       {n.herd.ranch_hrd.ref(), "ranch database", CioNeed::not_read}},
      {{n.water_allocation.water_allocation_wro.ref(), "water allocation file"},
       {n.water_allocation.element_wro.ref(), "water allocation element file", CioNeed::not_read},
       {n.water_allocation.water_rights_wro.ref(), "water rights file", CioNeed::not_read}},
      {{n.link.chan_surf_lin.ref(), "channel-surface link file"},
       {n.link.aqu_cha_lin.ref(), "aquifer-channel link file"}},
      {{n.hru_hydrology.hydrology_hyd.ref(), "hydrology database"},
       {n.hru_hydrology.topography_hyd.ref(), "topography database"},
       {n.hru_hydrology.field_fld.ref(), "field database"}},
      {{n.structural.tiledrain_str.ref(), "tile drain database"},
       {n.structural.septic_str.ref(), "septic system database"},
       {n.structural.filterstrip_str.ref(), "filter strip database"},
       {n.structural.grassedww_str.ref(), "grassed waterway database"},
       {n.structural.bmpuser_str.ref(), "user practice database"}},
      {{n.parameter_db.plants_plt.ref(), "plant database"},
       {n.parameter_db.fertilizer_frt.ref(), "fertilizer database"},
       {n.parameter_db.tillage_til.ref(), "tillage database"},
       {n.parameter_db.pesticide_pes.ref(), "pesticide database"},
       {n.parameter_db.pathogens_pth.ref(), "pathogen database"},
       {n.parameter_db.metals_mtl.ref(), "heavy metal database", CioNeed::not_read},
       {n.parameter_db.salt_slt.ref(), "salt database", CioNeed::not_read},
       {n.parameter_db.urban_urb.ref(), "urban land type database"},
       {n.parameter_db.septic_sep.ref(), "septic effluent database"},
       {n.parameter_db.snow_sno.ref(), "snow database"}},
      {{n.operations.harv_ops.ref(), "harvest operation database"},
       {n.operations.graze_ops.ref(), "grazing operation database"},
       {n.operations.irr_ops.ref(), "irrigation operation database"},
       {n.operations.chem_app_ops.ref(), "chemical application database"},
       {n.operations.fire_ops.ref(), "burn operation database"},
       {n.operations.sweep_ops.ref(), "street sweeping operation database"}},
      {{n.landuse.landuse_lum.ref(), "land use database"},
       {n.landuse.management_sch.ref(), "management schedule database"},
       {n.landuse.cntable_lum.ref(), "curve number table database"},
       {n.landuse.cons_practice_lum.ref(), "conservation practice database"},
       {n.landuse.ovn_table_lum.ref(), "overland roughness table database"}},
      {{n.calibration.cal_parms_cal.ref(), "calibration parameter definition file"},
       {n.calibration.calibration_cal.ref(), "calibration change file"},
       {n.calibration.codes_sft.ref(), "soft calibration codes file"},
       {n.calibration.wb_parms_sft.ref(), "water balance calibration parameter file"},
       {n.calibration.water_balance_sft.ref(), "water balance soft data file"},
       {n.calibration.ch_sed_budget_sft.ref(), "channel sediment budget soft data file"},
       {n.calibration.ch_sed_parms_sft.ref(), "channel sediment calibration parameter file"},
       {n.calibration.plant_parms_sft.ref(), "plant calibration parameter file"},
       {n.calibration.plant_gro_sft.ref(), "plant growth soft data file"}},
      {{n.initial.plant_ini.ref(), "plant community database"},
       {n.initial.soil_plant_ini.ref(), "soil-plant set database"},
       {n.initial.om_water_ini.ref(), "organic water initial set database"},
       {n.initial.pest_hru_ini.ref(), "soil pesticide initial set database"},
       {n.initial.pest_water_ini.ref(), "water pesticide initial set database"},
       {n.initial.path_hru_ini.ref(), "soil pathogen initial set database"},
       {n.initial.path_water_ini.ref(), "water pathogen initial set database"},
       {n.initial.hmet_hru_ini.ref(), "soil heavy metal initial set database"},
       {n.initial.hmet_water_ini.ref(), "water heavy metal initial set database", CioNeed::not_read},
       {n.initial.salt_hru_ini.ref(), "salt set database"},
       {n.initial.salt_water_ini.ref(), "water salt initial set database", CioNeed::not_read}},
      {{n.soils.soils_sol.ref(), "soil database"},
       {n.soils.nutrients_sol.ref(), "soil nutrient database"},
       {n.soils.soils_lte_sol.ref(), "hru_lte soil texture database"}},
      {{n.decision_table.lum_dtl.ref(), "decision table database"},
       {n.decision_table.res_rel_dtl.ref(), "reservoir release decision table database"},
       {n.decision_table.scen_lu_dtl.ref(), "land use scenario decision table database"},
       {n.decision_table.flo_con_dtl.ref(), "flow control decision table database"}},
      {{n.regions.ls_unit_ele.ref(), "landscape unit element file"},
       {n.regions.ls_unit_def.ref(), "landscape unit definition file"},
       {n.regions.ls_reg_ele.ref(), "landscape region element file"},
       {n.regions.ls_reg_def.ref(), "landscape region definition file"},
       {n.regions.ls_cal_reg.ref(), "landscape calibration region file", CioNeed::not_read},
       {n.regions.ch_catunit_ele.ref(), "channel catchment unit element file", CioNeed::not_read},
       {n.regions.ch_catunit_def.ref(), "channel catchment unit definition file"},
       {n.regions.ch_reg_def.ref(), "channel region definition file"},
       {n.regions.aqu_catunit_ele.ref(), "aquifer catchment unit element file"},
       {n.regions.aqu_catunit_def.ref(), "aquifer catchment unit definition file"},
       {n.regions.aqu_reg_def.ref(), "aquifer region definition file"},
       {n.regions.res_catunit_ele.ref(), "reservoir catchment unit element file"},
       {n.regions.res_catunit_def.ref(), "reservoir catchment unit definition file"},
       {n.regions.res_reg_def.ref(), "reservoir region definition file"},
       {n.regions.rec_catunit_ele.ref(), "recall catchment unit element file"},
       {n.regions.rec_catunit_def.ref(), "recall catchment unit definition file"},
       {n.regions.rec_reg_def.ref(), "recall region definition file"}},
      {{n.folders.pcp_path.ref(), "precipitation folder"}},
      {{n.folders.tmp_path.ref(), "temperature folder"}},
      {{n.folders.slr_path.ref(), "solar radiation folder"}},
      {{n.folders.hmd_path.ref(), "humidity folder"}},
      {{n.folders.wnd_path.ref(), "wind folder"}},
  };
}

namespace {

// The class and position of `slot` among the slots of `input_file_names`; false when it is none.
bool cio_place_of(const input_file_module::FILE_NAME& slot, std::size_t& cls, std::string_view& role) {
  // The table is built from the global names, so a slot of another INPUT_FILE_NAMES object, or a
  // copy of a FILE_NAME, is not found even when its text is the same.
  const auto lines = cio_slots(input_file_module::input_file_names);
  // Adding cio_folder_lines to k, instead of subtracting it from the unsigned size, keeps the
  // bound from wrapping round if the table were ever shorter than the folder part.
  for (std::size_t k = 0; k + cio_folder_lines < lines.size(); ++k) {
    for (const CioSlot& s : lines[k]) {
      // Addresses are compared because texts are not unique: several slots can hold "null" at
      // once, and a comparison by text would return the first of them.
      if (s.name.p != slot.c) continue;
      cls = k;
      role = s.role;
      return true;
    }
  }
  // cls and role are left untouched here, so callers set them beforehand and must not use them
  // after a false result. A folder name ends here too, as its group is not searched.
  return false;
}

}  // namespace

// Gives the file.cio line that names a real file in this slot, and 0 when there is none to cite.
// The result is also 0 or less when the class has no line recorded, so callers should test for a
// value above 0.
long cio_line_naming(const input_file_module::FILE_NAME& slot) {
  std::size_t cls = 0;
  std::string_view role;
  // The second test guards the array access below: the table's length and file_cio_classes are set
  // in different places, and a group past the last class has no line.
  if (!cio_place_of(slot, cls, role) || cls >= input_file_module::file_cio_classes) return 0;
  // A slot that holds "null" or blanks names no file, so no line can be said to name one;
  // cio_class_line_of leaves this test out.
  if (is_null_name(slot.view()) || plat::rtrim(slot.view()).empty()) return 0;
  return input_file_module::file_cio_class_line[cls];
}

std::string_view cio_role_of(const input_file_module::FILE_NAME& slot) {
  std::size_t cls = 0;
  std::string_view role;
  // A slot outside the searched groups still gets a usable wording, so the result can go into a
  // message without a test.
  return cio_place_of(slot, cls, role) ? role : std::string_view("input file");
}

// Differs from cio_line_naming in that the name itself is not looked at: a slot holding "null" or
// blanks still gives the line of its class, which is where a name would have to be written.
long cio_class_line_of(const input_file_module::FILE_NAME& slot) {
  std::size_t cls = 0;
  std::string_view role;
  if (!cio_place_of(slot, cls, role) || cls >= input_file_module::file_cio_classes) return 0;
  return input_file_module::file_cio_class_line[cls];
}

std::string cio_missing_hint(std::string_view file) {
  file = plat::rtrim(file);
  // The presence test comes before the table is built, so a file that exists costs no search.
  if (file.empty() || input_present(file)) return {};
  const auto lines = cio_slots(input_file_module::input_file_names);
  for (std::size_t k = 0; k + cio_folder_lines < lines.size() && k < input_file_module::file_cio_classes; ++k) {
    const long line = input_file_module::file_cio_class_line[k];
    // A class without a line keeps its standard names, and there is no line of file.cio to send
    // the user to.
    if (line <= 0) continue;
    for (const CioSlot& s : lines[k]) {
      // Only the text of the file name is known here, so the search is by text and the first slot
      // holding it wins; if two slots name the same file, the message gives the role of the
      // earlier one.
      if (plat::rtrim(s.name.view()) != file) continue;
      return "; file.cio line " + std::to_string(line) + " names it as the " + std::string(s.role) +
             ": put the file in the project folder or write the name of the one there";
    }
  }
  return {};
}

// Goes through the classes that file.cio gives a line and sorts each slot into one of three
// outcomes: silence, a note, or plat::stop for a missing file that the run needs. The slots are
// taken in table order, so the stop names the first such file and says nothing of later ones.
void require_cio_files_present() {
  auto& names = input_file_module::input_file_names;
  // A newly made object still holds the standard names, whereas those in names may have been
  // replaced from file.cio. It has to stay alive as long as standard_lines, whose slots refer to
  // it.
  input_file_module::INPUT_FILE_NAMES standard;
  const auto lines = cio_slots(names);
  const auto standard_lines = cio_slots(standard);
  for (std::size_t k = 0; k + cio_folder_lines < lines.size() && k < input_file_module::file_cio_classes; ++k) {
    const long line = input_file_module::file_cio_class_line[k];
    if (line <= 0) continue;  // the standard names: a default that may be absent
    const std::string at = "file.cio line " + std::to_string(line) + ": ";
    // The index is needed, not just the slot: both tables come from cio_slots, so position [k][i]
    // is the same file in each, once under the name given and once under the standard name.
    for (std::size_t i = 0; i < lines[k].size(); ++i) {
      const CioSlot& s = lines[k][i];
      const std::string_view file = plat::rtrim(s.name.view());
      // This branch ends in a continue whatever it finds, so a file of this kind never reaches the
      // stop below, even when it is missing.
      if (s.need == CioNeed::standard_name) {
        // Read before file.cio under its standard name: the name given here chooses nothing.
        const std::string read(plat::rtrim(standard_lines[k][i].name.view()));
        // Both texts have their trailing blanks removed, so padding does not count as a
        // difference. An equal name is what was read anyway, and nothing is reported even if that
        // file is absent.
        if (file == read) continue;
        // The weight of the note depends on the folder. If the standard file is there, the run has
        // its data and the note only informs; if it is not, the user's file goes unread and the
        // note is marked as changing results. "null" together with an absent standard file agrees
        // with what happens, so it stays silent.
        if (input_present(read)) {
          plat::note(plat::NoteEffect::informs,
                     at + "the " + std::string(s.role) + " is named \"" + std::string(file) + "\", but \"" + read +
                         "\" is read, under its standard name, before file.cio; the name given there is not used");
        } else if (!is_null_name(file)) {
          // No file of the standard name: nothing is read, whatever the name given.
          plat::note(plat::NoteEffect::changes_results,
                     at + "the " + std::string(s.role) + " is named \"" + std::string(file) + "\", but it is read "
                          "only under its standard name \"" + read + "\", before file.cio, and the folder holds no \"" +
                          read + "\"; the name given there is not used");
        }
        continue;
      }
      // Files marked not_read or made_by_the_run pass here even when they are absent, as do blank
      // and "null" names, which ask for no file.
      if (s.need != CioNeed::read || file.empty() || is_null_name(file) || input_present(file)) continue;
      // The reason is asked for only once the file is known to be missing, so a present but
      // unneeded file draws no note. An hru connection file that is missing gives a note when
      // object.cnt counts 0 hru objects; with 12 of them the reason is empty and control falls
      // through to the stop.
      if (s.unread_because != nullptr) {
        if (const std::string why = s.unread_because(); !why.empty()) {
          plat::note(plat::NoteEffect::informs, at + "the " + std::string(s.role) + " \"" + std::string(file) +
                                                    "\" is missing; it is not "
                                                    "read, as " +
                                                    why);
          continue;
        }
      }
      plat::stop(at + "the " + std::string(s.role) + " \"" + std::string(file) +
                 "\" is missing; a file that file.cio names must be there (name it \"null\" for none)");
    }
  }
}

}  // namespace dbio
