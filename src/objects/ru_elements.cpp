#include "objects/ru_elements.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "control/input_file_module.h"
#include "hru/hru_lte_module.h"
#include "hru/hru_module.h"
#include "input/delratio_module.h"
#include "input/name_index.h"
#include "input/named_record.h"
#include "input/result_note.h"
#include "objects/dr_daily.h"
#include "objects/ru_module.h"
#include "platform/stop.h"

using namespace ru_module;

namespace {

// Ratio of an element's time of concentration to its unit's; 1 where it is not defined.
float time_ratio(const RU_ELEMENT& el, int unit) {
  const float tc_unit = ru_tc.in_bounds(unit) ? ru_tc(unit) : 0.0f;
  if (tc_unit <= 0.0f) return 1.0f;
  if (el.obtyp == "hru") {
    const auto& tc = hru_module::tconc;
    return tc.in_bounds(el.obtyp_no) ? tc(el.obtyp_no) / tc_unit : 1.0f;
  }
  if (el.obtyp == "hlt") {
    const auto& hlt = hru_lte_module::hlt;
    return hlt.in_bounds(el.obtyp_no) ? hlt(el.obtyp_no).tc / 3600.0f / tc_unit : 1.0f;
  }
  return 1.0f;  // channels, routing units and every other element pass whole
}

void set_ratio(hydrograph_module::HYDROGRAPH& dr, float flo, float rest) {
#define X(f) dr.f = rest;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  dr.flo = flo;
  dr.temp = 0.0f;
}

// The words of an element's delivery ratio that name no record: "calc" (or "0") computes the
// ratio from the element's travel time, "full" (or "1") passes everything.
constexpr std::string_view kRatioWords[] = {"calc", "full", "0", "1"};

}  // namespace

void ru_elem_delratio_calc() {
  // Elements naming a delivery-ratio record take its organic-mineral ratios; the records are
  // read after the routing units, so they are linked here.
  const auto& db = delratio_module::delratio_db;
  const dbio::NameIndex ratios(db, db.ubound());  // formed once: the file may hold a record per element
  for (int e = ru_elem.lbound(); e <= ru_elem.ubound(); ++e) {
    RU_ELEMENT& el = ru_elem(e);
    if (el.obtyp.blank()) continue;
    if (dbio::is_choice(el.dr_name.view(), kRatioWords)) continue;
    const auto name = el.dr_name.trim();
    const int found = ratios.find(name);
    // A delivery-ratio record that "delratio.del" lacks stops the run instead of passing nothing.
    const auto& files = input_file_module::input_file_names;
    dbio::require_named_record({files.routing_unit.rout_unit_ele.trim(), el.ele_line},
                               "element " + el.name.str(),
                               {files.delratio.delratio_del.view(), db.ubound(), "delivery ratio"},
                               el.dr_name.view(), found);
    if (found > 0) {
      el.dr = dr_om_ratio(found);
    } else {
      dbio::note_result_change(std::string(files.routing_unit.rout_unit_ele.trim()) + " line " +
                               std::to_string(el.ele_line) + ": delivery ratio " + el.dr_name.str() +
                               " not found (it is none of " + dbio::list_of_choices(kRatioWords) +
                               ", and names no record of the delivery ratios); the element passes nothing but its "
                               "recharge");
    }
  }

  for (int i = 1; i <= ru_def.ubound(); ++i) {
    const RU_DEFINITION& d = ru_def(i);
    for (int k = 1; k <= d.elem_tot; ++k) {
      RU_ELEMENT& el = ru_elem(d.elem(k));
      const auto name = el.dr_name.trim();
      if (name == "calc" || name == "0") {
        const float ratio = std::min(1.0f, std::sqrt(time_ratio(el, i)));
        set_ratio(el.dr, 1.0f, ratio);
      }
      if (name == "full" || name == "1") set_ratio(el.dr, 1.0f, 1.0f);
    }
  }
}
