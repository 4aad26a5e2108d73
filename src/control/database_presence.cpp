#include "control/database_presence.h"

#include <string>
#include <string_view>
#include <vector>

#include "climate/climate_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "input/aquifer_db.h"
#include "input/cio_files.h"
#include "input/con_support.h"
#include "input/database_counts_module.h"
#include "input/landuse_db.h"
#include "input/named_record.h"
#include "input/name_index.h"
#include "input/plant_db.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"
#include "platform/fchar.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

// Classes of "file.cio" (from 0, in file order) that hold the names checked here.
constexpr int kClimateClass = 2;
constexpr int kChannelClass = 4;
constexpr int kReservoirClass = 5;
constexpr int kRoutingUnitClass = 6;
constexpr int kHruClass = 7;
constexpr int kAquiferClass = 11;
constexpr int kHruHydrologyClass = 15;
constexpr int kParameterDbClass = 17;
constexpr int kLanduseClass = 19;
constexpr int kInitClass = 21;
constexpr int kSoilsClass = 22;

bool names_a_record(std::string_view name) {
  const std::string_view n = plat::rtrim(name);
  return !n.empty() && !dbio::is_null_name(n);
}

// Stops when the database `file` of class `cio_class` is named in "file.cio", holds no record
// (`count` 0) and the user that `user_of()` words names record `record` of it (the user's words
// are formed only then).
// `needed` words what the user names when it is not "<what> \"<record>\"" (a record number).
template <class UserOf>
void require_of(std::string_view file, int cio_class, int count, std::string_view what, UserOf&& user_of,
                std::string_view record, std::string_view needed = {}) {
  // A database missing as a whole would otherwise give its default record quietly: that is kept
  // for the standard names (no "file.cio") and for names a present database lacks, but a file
  // that "file.cio" names and that is missing or empty is a mistake of the project.
  if (count > 0 || !names_a_record(record)) return;
  const long line = input_file_module::file_cio_class_line[cio_class];
  if (line <= 0 || !names_a_record(file)) return;  // the standard names, or the class switched off
  const std::string f(plat::rtrim(file));
  const std::string state = dbio::database_state(f, 0, std::string(what) + " records");
  const std::string names = needed.empty() ? std::string(what) + " \"" + std::string(plat::rtrim(record)) + "\""
                                           : std::string(needed);
  plat::stop("file.cio line " + std::to_string(line) + ": the " + std::string(what) + " database \"" + f + "\" " +
             state + ", but " + user_of() + " names " + names + " of it");
}

void require(std::string_view file, int cio_class, int count, std::string_view what, std::string_view user,
             std::string_view record, std::string_view needed = {}) {
  require_of(file, cio_class, count, what, [&] { return std::string(user); }, record, needed);
}

// "<data file> line <n> (HRU data record <r>, <name>)": the line of "hru-data.hru" that names
// an HRU's soil, land use, topography and hydrology. The file is read again only for a message.
std::string hru_data_user(int record, std::string_view name) {
  const std::string file(plat::rtrim(input_file_module::input_file_names.hru.hru_data_hru.view()));
  const std::string rec = "HRU data record " + std::to_string(record) + ", " + std::string(plat::rtrim(name));
  std::vector<dbio::TextLine> lines;
  if (dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines) > 0) {
    for (const auto& l : lines) {
      plat::ListReader r{std::string_view(l.text)};
      int id = 0;
      r >> id;
      if (r.ok() && id == record) return file + " line " + std::to_string(l.number) + " (" + rec + ")";
    }
  }
  return file + " (" + rec + ")";
}

// "<connection file> line <n> (<kind> <k>)" for object iob, the k-th of its type.
std::string object_user(int iob, const char* kind, int k) {
  const auto& so = objects_module::spatial_object;
  const std::string obj = std::string(kind) + " " + std::to_string(k);
  return so.in_bounds(iob) ? con_where(iob) + " (" + obj + ")" : obj;
}

}  // namespace

void check_named_databases() {
  const auto& names = input_file_module::input_file_names;
  const auto& dc = database_counts_module::database_counts;
  const auto& oc = object_counts_module::object_counts;
  const auto& so = objects_module::spatial_object;

  const auto& hru = hru_module::hru;
  const auto& lum = db_module::lum;
  const dbio::NameIndex land_uses(lum, dc.landuse_count);  // formed once for every HRU
  for (int j = 1; j <= hru.ubound(); ++j) {
    const auto& d = hru_module::hru_db_names(j);
    const int iob = oc.first_hru + j - 1;
    const std::string user = object_user(iob, "HRU", j);
    // Without its data file every HRU would run on the default record.
    if (so.in_bounds(iob)) {
      const std::string rec = std::to_string(so(iob).props);
      require(names.hru.hru_data_hru.view(), kHruClass, dc.hru_data_count, "HRU data", user, rec,
              "HRU data record " + rec);
    }
    // The HRU's record of "hru-data.hru" names its soil, land use, topography and hydrology.
    const int record = so.in_bounds(iob) ? so(iob).props : 0;
    const auto data_user = [&] { return hru_data_user(record, d.name.view()); };
    require_of(names.soils.soils_sol.view(), kSoilsClass, dc.soil_count, "soil", data_user, d.soil.view());
    require_of(names.landuse.landuse_lum.view(), kLanduseClass, dc.landuse_count, "land use", data_user,
               d.land_use_mgt.view());
    require_of(names.hru_hydrology.topography_hyd.view(), kHruHydrologyClass, dc.topography_count, "topography",
               data_user, d.topo.view());
    require_of(names.hru_hydrology.hydrology_hyd.view(), kHruHydrologyClass, dc.hydrology_count, "hydrology",
               data_user, d.hyd.view());
    // The plant community and the schedule of the HRU's land use.
    const int k = dc.landuse_count > 0 ? land_uses.find(d.land_use_mgt.view()) : 0;
    if (k >= 1) {
      const std::string lu_user = std::string(plat::rtrim(names.landuse.landuse_lum.view())) + " land use \"" +
                                  std::string(plat::rtrim(lum(k).name.view())) + "\" of " + user;
      require(names.initial.plant_ini.view(), kInitClass, dc.plant_community_count, "plant community", lu_user,
              lum(k).plant_com.view());
      require(names.landuse.management_sch.view(), kLanduseClass, dc.sched_count, "management schedule", lu_user,
              lum(k).mgt_sch.view());
    }
  }

  // Routing units route their elements by their definitions.
  {
    int defined = 0;
    for (int i = 1; i <= ru_module::ru_def.ubound(); ++i)
      if (ru_module::ru_def(i).elem_tot > 0) ++defined;
    for (int k = 1; k <= oc.ru; ++k) {
      const int iob = oc.first_ru + k - 1;
      if (!so.in_bounds(iob)) continue;
      const std::string rec = std::to_string(so(iob).props);
      require(names.routing_unit.rout_unit_def.view(), kRoutingUnitClass, defined, "routing unit definition",
              object_user(iob, "routing unit", k), rec, "routing unit definition " + rec);
    }
  }

  for (int i = 1; i <= so.ubound(); ++i) {
    require(names.climate.weather_sta_cli.view(), kClimateClass, dc.weather_sta_count, "weather station",
            con_where(i), so(i).wst_name.view());
  }
}

void check_named_water_body_databases() {
  const auto& names = input_file_module::input_file_names;
  const auto& dc = database_counts_module::database_counts;
  const auto& oc = object_counts_module::object_counts;
  const auto& so = objects_module::spatial_object;
  const auto& res_names = reservoir_module::res_names;
  // Aquifer objects take their parameters from "aquifer.aqu" (gwflow and KARSTEL replace them).
  if (oc.gwflow <= 0 && oc.karstel <= 0) {
    for (int k = 1; k <= oc.aqu; ++k) {
      const int iob = oc.first_aqu + k - 1;
      if (!so.in_bounds(iob)) continue;
      const std::string rec = std::to_string(so(iob).props);
      require(names.aquifer.aquifer_aqu.view(), kAquiferClass, dc.aquifer_aqu_count, "aquifer",
              object_user(iob, "aquifer", k), rec, "aquifer record " + rec);
      // A record the file lacks (an id beyond its largest, or one that no line gives) would run
      // the aquifer on the default record as if it were read, as a missing reservoir record does.
      const int p = so(iob).props;
      const auto& tab = db_module::aqu_dat;
      if (dc.aquifer_aqu_count > 0 && p >= 1 && (!tab.in_bounds(p) || tab(p).name.blank())) {
        const std::string file(plat::rtrim(names.aquifer.aquifer_aqu.view()));
        plat::stop(object_user(iob, "aquifer", k) + " names aquifer record " + rec + ", which no line of " + file +
                   " gives" + (tab.in_bounds(p) ? "" : " (its records run to " + std::to_string(tab.ubound()) + ")"));
      }
    }
  }

  // Chandeg channels take their hydrology and sediment from "hyd-sed-lte.cha".
  const auto& lte = vk_channel_module::vk_lte;
  for (int k = 1; k <= oc.chandeg; ++k) {
    const int iob = oc.first_chandeg + k - 1;
    if (!so.in_bounds(iob) || !lte.in_bounds(so(iob).props) || so(iob).props < 1) continue;
    const auto& c = lte(so(iob).props);
    require(names.channel.hyd_sed_lte_cha.view(), kChannelClass, dc.hyd_sed_lte_count, "channel hydrology-sediment",
            std::string(plat::rtrim(names.channel.channel_lte_cha.view())) + " channel \"" +
                std::string(plat::rtrim(c.name.view())) + "\" of " + object_user(iob, "channel", k),
            c.hyd.view());
  }

  const auto& pcom = db_module::plant_communities;
  for (int c = 1; c <= pcom.ubound() && c <= dc.plant_community_count; ++c) {
    const auto& com = pcom(c);
    for (int k = 1; k <= com.plants.ubound(); ++k) {
      require(names.parameter_db.plants_plt.view(), kParameterDbClass, dc.plant_db_count, "plant",
              std::string(plat::rtrim(names.initial.plant_ini.view())) + " community \"" +
                  std::string(plat::rtrim(com.name.view())) + "\"",
              com.plants(k).name.view());
    }
  }

  for (int k = 1; k <= oc.res; ++k) {
    const int iob = oc.first_res + k - 1;
    if (!so.in_bounds(iob)) continue;
    const std::string user = object_user(iob, "reservoir", k);
    const int p = so(iob).props;
    const std::string rec = std::to_string(p);
    require(names.reservoir.reservoir_res.view(), kReservoirClass, dc.reservoir_res_count, "reservoir", user, rec,
            "reservoir record " + rec);
    if (!res_names.in_bounds(p) || p < 1) continue;
    require(names.reservoir.hydrology_res.view(), kReservoirClass, dc.hydrology_res_count, "reservoir hydrology",
            std::string(plat::rtrim(names.reservoir.reservoir_res.view())) + " record \"" +
                std::string(plat::rtrim(res_names(p).name.view())) + "\" of " + user,
            res_names(p).hyd.view());
  }
}

void check_named_wetlands() {
  const auto& names = input_file_module::input_file_names;
  const auto& dc = database_counts_module::database_counts;
  const auto& oc = object_counts_module::object_counts;
  const auto& hru = hru_module::hru;
  // An HRU whose data name a wetland record would otherwise run without its wetland or paddy.
  for (int j = 1; j <= hru.ubound(); ++j) {
    require(names.reservoir.wetland_wet.view(), kReservoirClass, dc.wetland_count, "wetland",
            object_user(oc.first_hru + j - 1, "HRU", j), hru_module::hru_db_names(j).surf_stor.view());
  }
}

void report_empty_inputs() {
  // A file that file.cio names must be there: the checks above name the objects that need it
  // where they can; every other one stops here, before the run's notes and first day.
  dbio::require_cio_files_present();
  for (const std::string& file : database_counts_module::database_counts.empty_inputs)
    plat::note(plat::NoteEffect::informs, file + ": the file is empty; it is read as holding no records");
  for (const std::string& note : database_counts_module::database_counts.short_input_notes)
    plat::note(plat::NoteEffect::informs, note);
}
