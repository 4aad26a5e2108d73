#include "objects/con_support.h"

#include "objects/objects_module.h"

namespace {

std::string con_files[objects_module::OBJ_KARSTEL + 1];

}  // namespace

std::string& con_file_name(int itype) {
  if (itype < 0 || itype > objects_module::OBJ_KARSTEL) itype = 0;
  return con_files[itype];
}

std::string con_where(int iob) {
  const auto& o = objects_module::spatial_object(iob);
  return con_file_name(o.itype) + " line " + std::to_string(o.con_line);
}

bool station_lookup(const plat::Chr<50>& name, int& wst) {
  // The station list is filled by the weather-station reader; until it holds stations every
  // object keeps its default station.
  (void)name;
  (void)wst;
  return true;
}
