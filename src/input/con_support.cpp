/*
 * Builds the "file line n" text for messages about an object and turns station names into list
 * positions, reading tables filled elsewhere beforehand.
 */
#include "input/con_support.h"

#include "climate/climate_module.h"
#include "platform/numeric_routines.h"
#include "input/database_counts_module.h"
#include "objects/objects_module.h"

std::string& con_file_name(int itype) {
  // Codes outside 0 to OBJ_KARSTEL, such as -1, share entry 0, so the index stays in range.
  if (itype < 0 || itype > objects_module::OBJ_KARSTEL) itype = 0;
  return objects_module::con_files[static_cast<std::size_t>(itype)];
}

std::string con_where(int iob) {
  const auto& o = objects_module::spatial_object(iob);
  return con_file_name(o.itype) + " line " + std::to_string(o.con_line);
}

// True does not prove wst was set: an empty station list also returns true.
bool station_lookup(const plat::Chr<50>& name, int& wst) {
  const auto& names = climate_module::weather_station_names;
  int count = database_counts_module::database_counts.weather_sta_count;
  if (count > names.ubound()) count = names.ubound();
  // Without stations nothing is looked up: every object keeps its default station.
  if (count < 1) return true;
  int index = 0;
  name_binary_search(names, count, name, index);
  if (index < 1) return false;
  wst = index;
  return true;
}
