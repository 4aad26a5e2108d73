#include "input/urban_septic_read.h"

#include <string>
#include <string_view>

#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/table_reader.h"
#include "input/urban_septic_db.h"
#include "platform/listio.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

namespace {

// The impervious fractions are parts of the HRU's area: a value outside 0..1 would make runoff
// out of water that never fell (a fraction of 1e20 routes more water than a day's passes end).
void check_urban_fraction(dbio::Place at, std::string_view field, float value) {
  if (value >= 0.0f && value <= 1.0f) return;
  std::string text;
  {
    plat::ListWriter w(text);
    w << value;
  }
  dbio::stop_at(at, std::string(field) + " " + text.substr(text.find_first_not_of(' ')) +
                        " is outside its allowed range 0 to 1 (a fraction of the HRU's area)");
}

}  // namespace

void urban_read() {
  database_counts.urban_count = dbio::read_table_then(
      input_file_names.parameter_db.urban_urb.view(), db::urban_db, [](plat::ListReader& r, db::URBAN_DB& u) {
        r >> u.name >> u.imp_frac >> u.dcimp_frac >> u.curb_den >> u.washoff_co >> u.dirt_max >> u.dirt_half >>
            u.tn_conc >> u.tp_conc >> u.no3_conc >> u.urban_cn;
      },
      [](db::URBAN_DB& u, int, dbio::Place at) {
        check_urban_fraction(at, "imp_frac", u.imp_frac);
        check_urban_fraction(at, "dcimp_frac", u.dcimp_frac);
      },
      dbio::numbers_only(dbio::named_layout("urban", dbio::layout_on(plat::SERIES_UNIT))));
}

void septic_sep_read() {
  database_counts.septic_count = dbio::read_table_then(
      input_file_names.parameter_db.septic_sep.view(), db::septic_db, [](plat::ListReader& r, db::SEPTIC_DB& s) {
        r >> s.name >> s.sep_v1 >> s.sep_dem >> s.sep_grow >> s.sep_nh4 >> s.sep_no3 >> s.sep_no3b >> s.sep_orgn >>
            s.sep_minp >> s.sep_orgp >> s.sep_mix;
      },
      // The effluent's flow is not negative, and its concentrations (mg/L) lie between 0 and the
      // 10^6 mg a litre weighs: beyond them the loads run to no number.
      [](const db::SEPTIC_DB& s, int, dbio::Place at) {
        dbio::check_range(at, "flow_cap", s.sep_v1, plat::at_least(0.0));
        for (const auto& [field, v] : {std::pair{"bod", s.sep_dem}, {"tss", s.sep_grow}, {"nh4", s.sep_nh4},
                                       {"no3", s.sep_no3}, {"no3b", s.sep_no3b}, {"orgn", s.sep_orgn},
                                       {"minp", s.sep_minp}, {"orgp", s.sep_orgp}})
          dbio::check_range(at, field, v, plat::between(0.0, 1.0e6), "(mg/L; a litre weighs 10^6 mg)");
      },
      dbio::numbers_only(dbio::named_layout("septic", dbio::layout_on(plat::SEPTIC_UNIT))));
}
