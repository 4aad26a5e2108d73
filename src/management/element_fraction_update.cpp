#include "management/element_fraction_update.h"

#include <string>
#include <vector>

#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "input/delratio_module.h"
#include "input/named_record.h"
#include "input/table_reader.h"
#include "input/wetland_db.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/tc_runoff_lag.h"

namespace {

// Reads the data lines of an element file; reports a file that is named but refused or absent.
bool element_lines(std::string_view name, std::vector<dbio::TextLine>& lines) {
  if (dbio::is_null_name(name)) return false;
  const std::string file(plat::rtrim(name));
  if (!element_file_allowed(file)) {
    dbio::diag(plat::NoteEffect::changes_results, file,
               "not read: element files must be existing files of the project folder");
    return false;
  }
  return dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines) == 1;
}

void warn(std::string_view file, long line, std::string_view what) {
  dbio::report(dbio::Place{file, line}, dbio::OnBad::warn, what);
}

// The object types of the elements: a routing unit's elements as its set-up reads them; a
// landscape unit's are HRUs or hru_lte objects.
constexpr std::string_view kRoutingElementTypes[] = {"hru", "hlt", "ru", "cha", "res", "exc", "dr", "out", "vkc"};
constexpr std::string_view kLandscapeElementTypes[] = {"hru", "hlt"};

}  // namespace

bool element_file_allowed(std::string_view name) {
  const std::string_view n = plat::rtrim(name);
  if (n.empty() || n.find('/') != std::string_view::npos || n.find('\\') != std::string_view::npos ||
      n.find("..") != std::string_view::npos)
    return false;
  return plat::file_exists(std::string(n));
}

void element_fraction_update(std::string_view ls_file, std::string_view ru_file) {
  using namespace hru_module;
  std::vector<dbio::TextLine> lines;
  auto& re = ru_module::ru_elem;
  if (element_lines(ru_file, lines)) {
    const std::string f(plat::rtrim(ru_file));
    for (const auto& l : lines) {
      int e = 0;
      ru_module::RU_ELEMENT v;
      plat::Chr<16> type;  // read whole, so that a longer word is not cut to a type's three letters
      plat::ListReader r(l.text);
      r >> e >> v.name >> type >> v.obtyp_no >> v.frac >> v.dr_name;
      if (!r.ok() || !re.in_bounds(e) || e < 1) {
        warn(f, l.number, "element number not in the routing-unit elements; line skipped");
        continue;
      }
      // A type none of the element types took the element out of the unit's sums without a
      // word; it stops.
      dbio::require_choice({f, l.number}, "element " + std::to_string(e), "obj_typ", type.view(),
                           kRoutingElementTypes);
      v.obtyp = type.view();
      auto& el = re(e);
      el.name = v.name;
      el.obtyp = v.obtyp;
      el.obtyp_no = v.obtyp_no;
      el.frac = v.frac;
      el.dr_name = v.dr_name;
      // A delivery-ratio record of the name gives its organic-mineral ratios.
      const auto& dr = delratio_module::delratio_db;
      const auto& pos = delratio_module::dr_om_pos;
      for (int k = 1; dr.allocated() && k <= dr.ubound(); ++k) {
        if (dr(k).name == el.dr_name) {
          if (pos.in_bounds(k) && delratio_module::dr_om.in_bounds(pos(k)) && pos(k) > 0)
            el.dr = delratio_module::dr_om(pos(k)).ratio;
          break;
        }
      }
    }
  }
  lines.clear();
  if (element_lines(ls_file, lines)) {
    const std::string f(plat::rtrim(ls_file));
    const float basin = object_counts_module::ls_area;
    for (const auto& l : lines) {
      int e = 0, num = 0;
      plat::Chr<16> name;
      plat::Chr<16> typ;  // read whole, as the routing-unit types
      float bsn_frac = 0.0f, frac2 = 0.0f;
      plat::ListReader r(l.text);
      r >> e >> name >> typ >> num >> bsn_frac >> frac2;
      if (!r.ok() && !r.eof()) {
        warn(f, l.number, "landscape-unit element line not read; skipped");
        continue;
      }
      // Any type but "hru" left the element's area as it was without a word: a type none of the
      // element types stops ("hlt" elements keep their areas).
      dbio::require_choice({f, l.number}, "element " + std::to_string(e), "obj_typ", typ.view(),
                           kLandscapeElementTypes);
      if (!(typ == "hru")) continue;
      if (!hru.in_bounds(num) || num < 1) {
        warn(f, l.number, "HRU number not in the project; line skipped");
        continue;
      }
      auto& h = hru(num);
      const float area = bsn_frac * basin;
      h.area_ha = area;
      h.km = area / 100.0f;
      if (objects_module::spatial_object.in_bounds(h.obj_no)) objects_module::spatial_object(h.obj_no).area_ha = area;
    }
  }
  // HRU wetlands take their volumes from the new areas.
  for (int j = 1; hru.allocated() && j <= hru.ubound(); ++j) {
    const auto& h = hru(j);
    if (h.db.surf_stor <= 0 || !hru_wet_body.in_bounds(j)) continue;
    const auto& wd = db_module::wet_data;
    if (!wd.in_bounds(h.db.surf_stor)) continue;
    const int ih = wd(h.db.surf_stor).hyd;
    if (!db_module::wet_hyd.in_bounds(ih)) continue;
    const auto& wh = db_module::wet_hyd(ih);
    auto& wb = hru_wet_body(j);
    wb.psa = wh.psa * h.area_ha;
    wb.pvol = 10.0f * h.area_ha * wh.pdep;
    wb.esa = wh.esa * h.area_ha;
    wb.evol = 10.0f * h.area_ha * wh.edep;
  }
  // The routing units' area-weighted sums over their HRU elements follow the new areas.
  ru_times_of_concentration();
}
