#include "control/database_presence.h"

#include <string>
#include <string_view>

#include "climate/climate_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "input/con_support.h"
#include "input/database_counts_module.h"
#include "input/plant_db.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"
#include "platform/fchar.h"
#include "platform/stop.h"

namespace {

// Classes of "file.cio" (from 0, in file order) that hold the names checked here.
constexpr int kClimateClass = 2;
constexpr int kHruHydrologyClass = 15;
constexpr int kParameterDbClass = 17;
constexpr int kLanduseClass = 19;
constexpr int kSoilsClass = 22;

bool names_a_record(std::string_view name) {
  const std::string_view n = plat::rtrim(name);
  return !n.empty() && !dbio::is_null_name(n);
}

// Stops when the database `file` of class `cio_class` is named in "file.cio", holds no record
// (`count` 0) and `user` names record `record` of it.
void require(std::string_view file, int cio_class, int count, std::string_view what, std::string_view user,
             std::string_view record) {
  // A database missing as a whole would otherwise give its default record quietly: that is kept
  // for the standard names (no "file.cio") and for names a present database lacks, but a file
  // that "file.cio" names and that is missing or empty is a mistake of the project.
  if (count > 0 || !names_a_record(record)) return;
  const long line = input_file_module::file_cio_class_line[cio_class];
  if (line <= 0 || !names_a_record(file)) return;  // the standard names, or the class switched off
  const std::string f(plat::rtrim(file));
  const std::string state = dbio::input_present(f) ? "holds no " + std::string(what) + " records" : "is missing";
  plat::stop("file.cio line " + std::to_string(line) + ": the " + std::string(what) + " database \"" + f + "\" " +
             state + ", but " + std::string(user) + " names " + std::string(what) + " \"" +
             std::string(plat::rtrim(record)) + "\" of it");
}

}  // namespace

void check_named_databases() {
  const auto& names = input_file_module::input_file_names;
  const auto& dc = database_counts_module::database_counts;
  const auto& oc = object_counts_module::object_counts;
  const auto& so = objects_module::spatial_object;

  const auto& hru = hru_module::hru;
  for (int j = 1; j <= hru.ubound(); ++j) {
    const auto& d = hru(j).db_names;
    const int iob = oc.first_hru + j - 1;
    const std::string user = so.in_bounds(iob) ? con_where(iob) + " (HRU " + std::to_string(j) + ")"
                                               : "HRU " + std::to_string(j);
    require(names.soils.soils_sol.view(), kSoilsClass, dc.soil_count, "soil", user, d.soil.view());
    require(names.landuse.landuse_lum.view(), kLanduseClass, dc.landuse_count, "land use", user,
            d.land_use_mgt.view());
    require(names.hru_hydrology.topography_hyd.view(), kHruHydrologyClass, dc.topography_count, "topography", user,
            d.topo.view());
    require(names.hru_hydrology.hydrology_hyd.view(), kHruHydrologyClass, dc.hydrology_count, "hydrology", user,
            d.hyd.view());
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

  for (int i = 1; i <= so.ubound(); ++i) {
    require(names.climate.weather_sta_cli.view(), kClimateClass, dc.weather_sta_count, "weather station",
            con_where(i), so(i).wst_name.view());
  }
}
