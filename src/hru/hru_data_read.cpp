#include "hru/hru_data_read.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_allocate.h"
#include "hru/hru_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/con_support.h"
#include "input/hru_hydrology_module.h"
#include "input/landuse_db.h"
#include "input/name_index.h"
#include "input/named_record.h"
#include "input/object_record.h"
#include "input/record_check.h"
#include "input/soil_db.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"
#include "platform/listio.h"
#include "platform/numeric_routines.h"
#include "platform/stop.h"

namespace {

// The fields of an hru-data.hru line, in file order, for the message of a line cut short.
constexpr const char* hru_data_fields[] = {"id",  "name",          "topo",      "hydro", "soil",
                                           "lu_mgt", "soil_plant_init", "surf_stor", "snow", "field"};

// The records of tab(1..) by name: a look-up gives the first record whose name matches, or 0.
// Names compare with trailing blanks ignored, so a long name never matches a shorter database
// name. Formed once for the file, as the tables may hold a record for every HRU.
template <class T, int LB>
dbio::NameIndex hru_table_names(const plat::Array1<T, LB>& tab) {
  return dbio::NameIndex(tab, tab.ubound());
}

// Resolves one name into idx; an unmatched name keeps the default and, when reported, writes the
// name and "not found (<label>)" to "diagnostics.out". An unmatched name that names a record of a
// database holding records then stops the run at the line: the HRU would run on the database's
// first record (another land use's schedule and chemicals, another soil) with nothing but the
// diagnostics line to tell. A database missing or empty as a whole is the set-up check's
// (`check_named_databases`): it stops only where "file.cio" names the database.
template <class N>
void resolve(const dbio::NameIndex& tab, const N& name, int& idx, std::string_view label, bool report,
             dbio::Place at, const std::string& user, const dbio::NamedDatabase& db) {
  const int i = tab.find(name.view());
  if (i > 0) {
    idx = i;
    return;
  }
  if (report) dbio::diag(plat::NoteEffect::changes_results, name.str(), " not found (" + std::string(label) + ")");
  // The name's record is required rather than left on the default number.
  if (db.count > 0) dbio::require_named_record(at, user, db, name.view(), 0);
}

}  // namespace

void hru_data_read() {
  using namespace hru_module;
  const auto& names = input_file_module::input_file_names;
  hru_module_allocate();
  hru_data.allocate(0, 0);
  hru_data_line.allocate(0, 0, 0L);
  auto& count = database_counts_module::database_counts.hru_data_count;
  count = 0;

  const std::string file = names.hru.hru_data_hru.str();
  std::vector<dbio::TextLine> lines;
  if (dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines) <= 0) return;
  count = static_cast<int>(lines.size());

  // Records are stored at their own numbers, 0 (the defaults' place) up to the largest; a
  // negative number, one above the most entries or one given twice stops the run naming the line.
  const std::vector<int> ids = dbio::line_numbers(file, lines, "record number", 0);
  int largest = 0;
  for (const int id : ids) largest = std::max(largest, id);
  hru_data.allocate(0, largest);
  hru_data_line.allocate(0, largest, 0L);

  const dbio::NameIndex lum = hru_table_names(db_module::lum);
  const dbio::NameIndex spi = hru_table_names(db_module::sol_plt_ini);
  const dbio::NameIndex topo = hru_table_names(hru_hydrology_module::topo_db);
  const dbio::NameIndex hyd = hru_table_names(hru_hydrology_module::hyd_db);
  const dbio::NameIndex soil = hru_table_names(db_module::soildb);
  const dbio::NameIndex snow = hru_table_names(db_module::snodb);
  const dbio::NameIndex field = hru_table_names(hru_hydrology_module::field_db);
  const int nread = std::min<int>(static_cast<int>(lines.size()), std::max(0, object_counts_module::object_counts.hru));
  std::vector<dbio::NamedLine> hru_names;
  hru_names.reserve(static_cast<std::size_t>(std::max(0, nread)));
  for (int n = 0; n < nread; ++n) {
    const auto& l = lines[static_cast<std::size_t>(n)];
    const int i = ids[static_cast<std::size_t>(n)];
    auto& d = hru_data(i);
    hru_data_line(i) = l.number;
    int id = 0;
    plat::ListReader r{std::string_view(l.text)};
    r >> id >> d.db_names.name >> d.db_names.topo >> d.db_names.hyd >> d.db_names.soil >> d.db_names.land_use_mgt >>
        d.db_names.soil_plant_init >> d.db_names.surf_stor >> d.db_names.snow >> d.db_names.field;
    const std::string record = "HRU data record " + std::to_string(i) + " (" + d.db_names.name.str() + ")";
    dbio::check_line_not_short(r, {file, l.number}, hru_data_fields, static_cast<int>(std::size(hru_data_fields)), record);
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, {}, "HRU data");
    hru_names.push_back({d.db_names.name.str(), l.number});

    const auto& c = database_counts_module::database_counts;
    const dbio::Place at{file, l.number};
    const std::string user = "HRU data record " + std::to_string(i) + " (" + d.db_names.name.str() + ")";
    resolve(lum, d.db_names.land_use_mgt, d.db.land_use_mgt, names.landuse.landuse_lum.trim(), true, at, user,
            {names.landuse.landuse_lum.view(), c.landuse_count, "land use"});
    // "null" names no initial soil-plant set: nothing to look up, nothing to report.
    const bool spi_named = !(d.db_names.soil_plant_init == "null");
    resolve(spi, d.db_names.soil_plant_init, d.db.soil_plant_init, names.initial.soil_plant_ini.trim(), spi_named,
            at, user, {names.initial.soil_plant_ini.view(), c.soil_plant_ini_count, "soil-plant set"});
    resolve(topo, d.db_names.topo, d.db.topo, names.hru_hydrology.topography_hyd.trim(),
            true, at, user, {names.hru_hydrology.topography_hyd.view(), c.topography_count, "topography"});
    resolve(hyd, d.db_names.hyd, d.db.hyd, names.hru_hydrology.hydrology_hyd.trim(), true,
            at, user, {names.hru_hydrology.hydrology_hyd.view(), c.hydrology_count, "hydrology"});
    resolve(soil, d.db_names.soil, d.db.soil, names.soils.soils_sol.trim(), true, at, user,
            {names.soils.soils_sol.view(), c.soil_count, "soil"});
    const bool snow_named = !(d.db_names.snow == "null");
    resolve(snow, d.db_names.snow, d.db.snow, names.parameter_db.snow_sno.trim(), snow_named, at, user,
            {names.parameter_db.snow_sno.view(), c.snow_count, "snow"});
    const bool field_named = !(d.db_names.field == "null");
    resolve(field, d.db_names.field, d.db.field, names.hru_hydrology.field_fld.trim(),
            field_named, at, user, {names.hru_hydrology.field_fld.view(), c.field_count, "field"});
  }
  dbio::check_names_unique(file, hru_names, "HRU data record");
}

void hru_data_copy() {
  using namespace hru_module;
  const auto& oc = object_counts_module::object_counts;
  const auto& names = input_file_module::input_file_names;
  for (int j = 1; j <= hru.ubound(); ++j) {
    const int iob = oc.first_hru + j - 1;
    if (!objects_module::spatial_object.in_bounds(iob)) continue;
    const auto& ob = objects_module::spatial_object(iob);
    // Record 0 holds the defaults; a record the HRU names that no line gives stops the run.
    const int p = ob.props;
    dbio::require_object_record(con_where(iob) + " (HRU " + std::to_string(j) + ")",
                                {names.hru.hru_data_hru, "HRU data",
                                 database_counts_module::database_counts.hru_data_count, hru_data.ubound()},
                                p, hru_data_line.in_bounds(p) && hru_data_line(p) > 0);
    // Without a data file every HRU takes the default record 0.
    const int k = hru_data.ubound() == 0 ? 0 : p;
    auto& h = hru(j);
    h.db = hru_data(k).db;
    hru_db_names(j) = hru_data(k).db_names;
    h.obj_no = iob;
    h.area_ha = ob.area_ha;
    h.km = h.area_ha / 100.0f;
    hru_names(j).land_use_mgt = hru_data(k).db_names.land_use_mgt;
    hru_names(j).land_use_mgt_c = hru_data(k).db_names.land_use_mgt;
  }
}

void hru_init_names() {
  using namespace hru_module;
  const auto& topo_db = hru_hydrology_module::topo_db;
  const auto& hyd_db = hru_hydrology_module::hyd_db;
  const auto& field_db = hru_hydrology_module::field_db;
  const auto& snodb = db_module::snodb;
  for (int j = 1; j <= hru.ubound(); ++j) {
    auto& h = hru(j);
    if (topo_db.in_bounds(h.db.topo)) {
      const auto& t = topo_db(h.db.topo);
      h.slope = t.slope;
      h.slope_len = t.slope_len;
      h.lat_len = t.lat_len < 1.0e-6f ? 50.0f : t.lat_len;
      h.dis_stream = t.dis_stream;
      h.dep_co = t.runon_co;
    }
    if (objects_module::spatial_object.in_bounds(h.obj_no)) h.elev = objects_module::spatial_object(h.obj_no).elev;
    if (snodb.in_bounds(h.db.snow)) {
      const auto& s = snodb(h.db.snow);
      h.snofall_tmp = s.falltmp;
      h.snomelt_tmp = s.melttmp;
      h.snomelt_max = s.meltmx;
      h.snomelt_min = s.meltmn;
      h.snomelt_lag = s.timp;
      h.snocov_max = s.covmx;
      h.snocov_50 = s.cov50;
      h.snow_init = s.init_mm;
    }
    scurve_coefficients(0.5f, 0.95f, h.snocov_50, 0.95f, h.snocov_coef1, h.snocov_coef2);
    if (hyd_db.in_bounds(h.db.hyd)) {
      const auto& y = hyd_db(h.db.hyd);
      h.hyd_name = y.name.trim();
      h.lat_ttime = y.lat_ttime;
      h.lat_sed = y.lat_sed;
      h.canmx = y.canmx;
      h.esco = y.esco;
      h.epco = y.epco;
      h.erorgn = y.erorgn;
      h.erorgp = y.erorgp;
      h.cn3_swf = y.cn3_swf;
      h.biomix = y.biomix;
      h.perco = y.perco;
      h.lat_orgn = y.lat_orgn;
      h.lat_orgp = y.lat_orgp;
      h.latq_co = y.latq_co;
      h.petco = y.petco;
      if (h.petco < 1.0e-6f) h.petco = 1.0f;
      if (h.petco < 0.01f) h.petco = h.petco / 0.0023f;
    }
    if (h.tiledrain > 0) {
      h.cn3_swf = 0.95f;
      h.perco = 0.1f;
    }
    h.perco_lim = perco_limit(h.perco);
    if (field_db.in_bounds(h.db.field)) {
      const auto& f = field_db(h.db.field);
      h.field_len = f.field_len;
      h.field_wid = f.field_wid;
      h.field_ang = f.field_ang;
    }
    h.sno_mm = h.snow_init;
  }
}

float perco_limit(float perco) {
  // The inner logarithm needs 0 < perco - 1e-6 < 1: percolation coefficients of 1e-6 or less let
  // nothing leave the profile bottom, those of 1 or more let everything leave.
  if (perco >= 1.0f) return 1.0f;
  if (perco <= 1.0e-6f) return 0.0f;
  return std::min(1.0f, std::exp(-5.6862f - 1.0052f * std::log(-std::log(perco - 1.0e-6f))));
}
