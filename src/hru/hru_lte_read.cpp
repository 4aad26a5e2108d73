#include "hru/hru_lte_read.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "climate/climate_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_lte_module.h"
#include "input/con_support.h"
#include "input/named_record.h"
#include "input/object_record.h"
#include "input/plant_db.h"
#include "input/record_check.h"
#include "input/soil_db.h"
#include "input/table_reader.h"
#include "management/decision_table_module.h"
#include "objects/objects_module.h"
#include "platform/listio.h"
#include "platform/numeric_routines.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"

using namespace hru_lte_module;

namespace {

// Potential heat units of a year of the generator's monthly mean temperatures above tbase,
// summed over the days d1 < day < d2 (or, when d2 <= d1, day > d1 or day < d2).
float window_heat_units(int iwgn, float tbase, int d1, int d2) {
  const auto& wgn = climate_module::wgn;
  if (!wgn.in_bounds(iwgn)) return 0.0f;
  const auto& g = wgn(iwgn);
  const auto& nd = time_module::ndays;
  float sum = 0.0f;
  for (int day = 1; day <= 365; ++day) {
    const bool in = d2 > d1 ? (day > d1 && day < d2) : (day > d1 || day < d2);
    if (!in) continue;
    int mon = 1;
    while (mon < 12 && day > nd(mon + 1)) ++mon;
    sum += std::max(0.0f, (g.tmax_mean(mon) + g.tmin_mean(mon)) / 2.0f - tbase);
  }
  return sum;
}

}  // namespace

namespace {

// The values of a record line in file order: the record number and the 34 fields.
constexpr const char* hru_lte_field_names[] = {
    "the record number", "name", "area_km2", "cn2", "cn3_swf", "tc", "soildep", "perco", "slope", "slopelen",
    "etco", "sy", "abf", "revapc", "percc", "sw", "gw", "gwflow", "gwdeep", "snow", "lat", "texture", "text_spare",
    "dtbl_start", "dtbl_end", "plant", "bio_fac", "pet_formula", "irr", "irr_src", "tile_ttime", "uslek", "uslec",
    "uslep", "uslels"};
constexpr int hru_lte_fields = static_cast<int>(std::size(hru_lte_field_names));

}  // namespace

void read_hru_lte_hru() {
  const auto& oc = object_counts_module::object_counts;
  const std::string file = input_file_module::input_file_names.hru.hru_lte_hru.str();
  std::vector<dbio::TextLine> lines;
  std::vector<std::string> lead;
  const int status = dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines, &lead);
  if (status < 0) {
    hlt_db.allocate(0, 0);
    // Elements counted in "object.cnt" have no records to be built from.
    if (oc.hru_lte > 0) plat::stop(file + " is missing but object.cnt counts " + std::to_string(oc.hru_lte) + " hru_lte objects");
    return;
  }
  if (status == 0) {
    if (oc.hru_lte > 0) {
      dbio::stop_file_ends_before(dbio::Place{file, static_cast<long>(lead.size()) + 1},
                                  lead.empty() ? "its title line" : "its header line");
    }
    return;
  }

  // Records land at their own numbers; numbers below 1, repeated or beyond the most entries stop.
  const std::vector<int> ids = dbio::line_numbers(file, lines, "record number", 1);
  int largest = 0;
  for (const int id : ids) largest = std::max(largest, id);
  hlt_db.allocate(0, largest);
  std::vector<long> record_line(static_cast<std::size_t>(largest) + 1, 0);  // for messages
  for (std::size_t n = 0; n < lines.size(); ++n) {
    record_line[static_cast<std::size_t>(ids[n])] = lines[n].number;
    auto& d = hlt_db(ids[n]);
    int id = 0;
    std::string pet_formula = "harg";  // read whole, before the field would cut it
    plat::ListReader r{std::string_view(lines[n].text)};
    r >> id >> d.name >> d.area_km2 >> d.cn2 >> d.cn3_swf >> d.tc >> d.soildep >> d.perco >> d.slope >> d.slopelen >>
        d.etco >> d.sy >> d.abf >> d.revapc >> d.percc >> d.sw >> d.gw >> d.gwflow >> d.gwdeep >> d.snow >> d.lat >>
        d.texture >> d.text_spare >> d.dtbl_start >> d.dtbl_end >> d.plant >> d.bio_fac >> pet_formula >> d.irr >>
        d.irr_src >> d.tile_ttime >> d.uslek >> d.uslec >> d.uslep >> d.uslels;
    const dbio::Place at{file, lines[n].number};
    const std::string user = "hru_lte record " + std::to_string(ids[n]) + " (" + d.name.str() + ")";
    // A line that ends before its last field would run the element on zeros in their place.
    dbio::check_line_not_short(r, at, hru_lte_field_names, hru_lte_fields, user);
    dbio::line_read_ok(r, at, dbio::OnBad::warn, {}, "hru_lte value");
    // "harg" (any letter case) selects the Hargreaves form and any other word the
    // Priestley-Taylor form, which a note names; any source but the two aquifers gave the water
    // from outside the basin without a word, so a source none of the choices stops.
    dbio::two_way_switch(at, user, "pet_formula", pet_formula, "harg", "the Hargreaves form",
                         "the Priestley-Taylor form");
    d.pet_formula = dbio::same_word_any_case(pet_formula, "harg") ? std::string_view("harg") : pet_formula;
    dbio::require_choice(at, user, "irr_src", d.irr_src.view(), irrigation_sources);
  }

  // Each record is converted once, also when several elements share it.
  std::vector<bool> converted(static_cast<std::size_t>(largest) + 1, false);
  const int n = std::max(0, oc.hru_lte);
  hlt.allocate(1, n);
  hlt_day.allocate(1, n);
  const auto& pdb = db_module::plant_db;
  const auto& dtbls = decision_table_module::lum_dtbls;
  for (int i = 1; i <= n; ++i) {
    const int iob = oc.first_hru_lte + i - 1;
    if (!objects_module::spatial_object.in_bounds(iob)) continue;
    const auto& ob = objects_module::spatial_object(iob);
    const std::string user = con_where(iob) + " (hru_lte object " + std::to_string(i) + ")";
    if (ob.props < 1) {
      plat::stop(user + " names hru_lte record " + std::to_string(ob.props) + ", below 1: write a record number of " +
                 file + " there");
    }
    dbio::require_object_record(user, {input_file_module::input_file_names.hru.hru_lte_hru, "hru_lte",
                                       static_cast<int>(lines.size()), largest},
                                ob.props, hlt_db.in_bounds(ob.props) && record_line[static_cast<std::size_t>(ob.props)] > 0);
    auto& d = hlt_db(ob.props);
    auto& e = hlt(i);
    e.name = ob.name;
    e.props = ob.props;
    e.obj_no = iob;
    e.area_km2 = d.area_km2;
    e.soildep = d.soildep;
    e.etco = d.etco;
    e.perco = d.perco;
    e.tile_ttime = d.tile_ttime;
    e.revapc = d.revapc;
    e.bio_fac = d.bio_fac;
    e.plant = d.plant;
    e.cn2 = std::clamp(d.cn2, 35.0f, 98.0f);
    e.cn3_swf = d.cn3_swf;
    const bool first = !converted[static_cast<std::size_t>(ob.props)];
    if (first) d.abf = std::exp(-d.abf);

    // Retention of the dry condition and the two points of the retention curve, from the
    // curve number as read; one of 100 or more gives the wet condition's retention 0.
    const float c = d.cn2;
    float cn1 = c - 20.0f * (100.0f - c) / (std::exp(2.533f - 0.063f * (100.0f - c)) + 100.0f - c);
    cn1 = std::max(cn1, 0.4f * c);
    e.smx = cn1 > 0.0f ? 254.0f * (100.0f / cn1 - 1.0f) : 0.0f;
    const float cn3 = c * std::exp(0.00673f * (100.0f - c));
    const float r1 = e.smx > 0.0f && cn3 > 0.0f ? 1.0f - 254.0f * (100.0f / cn3 - 1.0f) / e.smx : 0.0f;
    const float r2 = e.smx > 0.0f ? 1.0f - 2.54f / e.smx : 0.0f;

    e.sin_lat = std::sin(d.lat / 57.3f);
    e.cos_lat = std::cos(d.lat / 57.3f);
    e.phu = 2000.0f;
    e.bioms = 0.0f;
    e.lai = 0.15f;
    e.phu_frac = 0.0f;

    for (int k = 1; k <= pdb.ubound(); ++k) {
      if (pdb(k).name.trim() == d.plant.trim()) {
        e.iplant = k;
        break;
      }
    }
    if (e.iplant == 0) dbio::diag(plat::NoteEffect::changes_results, d.plant.str(), " not found (plants.plt)");
    for (int k = 1; k <= dtbls.ubound(); ++k) {
      if (e.dtbl_start_no == 0 && dtbls(k).name.trim() == d.dtbl_start.trim()) e.dtbl_start_no = k;
      if (e.dtbl_end_no == 0 && dtbls(k).name.trim() == d.dtbl_end.trim()) e.dtbl_end_no = k;
    }
    if (e.dtbl_start_no == 0)
      dbio::diag(plat::NoteEffect::changes_results, d.dtbl_start.str(),
                 " entry in (hru-lte.hru) not found in (lum.dtl)");
    if (e.dtbl_end_no == 0)
      dbio::diag(plat::NoteEffect::changes_results, d.dtbl_end.str(), " entry in (hru-lte.hru) not found in (lum.dtl)");
    // A name that a database holding records lacks (a typo) would leave the element without its
    // plant or its planting and harvest tables: the run stops naming the record's line.
    // It stops rather than only reporting. A database without records is not checked.
    {
      const auto& names = input_file_module::input_file_names;
      const dbio::Place at{file, record_line[static_cast<std::size_t>(ob.props)]};
      const std::string user = "hru_lte record " + std::to_string(ob.props) + " (" + d.name.str() + ")";
      const int plants = std::max(0, pdb.ubound());
      const int tables = dtbls.allocated() ? std::max(0, dtbls.ubound()) : 0;
      if (plants > 0)
        dbio::require_named_record(at, user, {names.parameter_db.plants_plt.view(), plants, "plant"}, d.plant.view(),
                                   e.iplant);
      if (tables > 0) {
        const dbio::NamedDatabase lum_dtl{names.decision_table.lum_dtl.view(), tables, "decision table"};
        dbio::require_named_record(at, user, lum_dtl, d.dtbl_start.view(), e.dtbl_start_no);
        dbio::require_named_record(at, user, lum_dtl, d.dtbl_end.view(), e.dtbl_end_no);
      }
    }

    // Potential heat units of the growing window from the station's generator.
    if (e.iplant > 0) {
      int iwgn = 0;
      if (climate_module::wst.in_bounds(ob.wst)) iwgn = climate_module::wst(ob.wst).gage_ix.wgn;
      const auto& p = pdb(e.iplant);
      e.phu = std::max(500.0f, 0.9f * window_heat_units(iwgn, p.temp_base, e.dtbl_start_no, e.dtbl_end_no));
      // The plant database holds the five classes only (its reader stops on any other word), so
      // the heat units of every annual are capped and those of a perennial are not.
      const auto& cls = p.plant_class;
      if (cls == "warm_annual" || cls == "cold_annual" || cls == "warm_annual_tuber" || cls == "cold_annual_tuber")
        e.phu = std::min(e.phu, 2000.0f);
    }

    if (first) {
      const float s = std::sin(std::atan(d.slope));
      d.uslels = std::pow(d.slopelen / 22.128f, 0.6f * (1.0f - std::exp(-35.835f * d.slope))) *
                 (65.41f * s * s + 4.56f * s + 0.065f);
      // A time of concentration of 0 is computed from the area and slope (minutes); a flat
      // element keeps 0 rather than an infinite time.
      if (d.tc < 1.0e-6f && d.slope > 0.0f)
        d.tc = 0.0078f * std::pow(3210.0f * d.area_km2, 0.77f) * std::pow(d.slope, -0.385f);
      d.tc *= 60.0f;
    }
    e.usle_mult = d.uslek * 11.8f * d.uslep * d.uslels * d.uslec;
    e.tc = d.tc;

    const auto& tex = db_module::soil_lte;
    for (int k = 1; k <= tex.ubound(); ++k) {
      if (!(tex(k).texture.trim() == d.texture.trim())) continue;
      e.awc = tex(k).awc * e.soildep;
      e.ul = tex(k).por * e.soildep;
      e.scon = tex(k).scon;
      e.hk = e.scon > 0.0f ? std::max(2.0f, (e.ul - e.awc) / e.scon) : 2.0f;
      e.sw = d.sw * e.awc;
      const float x1 = e.awc + d.cn3_swf * (e.ul - e.awc);
      scurve_coefficients(r1, r2, x1, e.ul, e.scurve_a, e.scurve_b);
    }
    converted[static_cast<std::size_t>(ob.props)] = true;
  }
}
