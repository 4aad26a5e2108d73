#include "input/record_check.h"
#include "input/res_nut_salt_read.h"

#include <string>
#include <utility>

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/reservoir_db.h"
#include "input/table_reader.h"
#include "platform/stop.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

namespace {

// The settling rates of a day are multiplied by theta_n^(T - 20) and theta_p^(T - 20): a theta
// of 0 or below gives an infinite or undefined rate below 20 degrees. Empty when both are sound.
std::string theta_fault(const db::RES_NUTRIENT_PARAMS& x) {
  for (const auto& [what, theta] : {std::pair{"theta_n", x.theta_n}, std::pair{"theta_p", x.theta_p}})
    if (!(theta > 0.f))
      return std::string(what) + " " + std::to_string(theta) + " of record " + x.name.str() + " must be above 0";
  return {};
}

}  // namespace

// Settling rates are given in m per year and kept in m per day. The conversion is made on every
// record once the file is read, so that a last record cut short by the end of the file is
// converted as well (records the file does not reach hold zero rates). A theta of 0 or below
// stops the run naming the file and the line.
void res_nutrient_read() {
  const auto& file = input_file_names.reservoir.nutrients_res;
  const int n = dbio::read_table_then(
      file.view(), db::res_nut, [](plat::ListReader& r, db::RES_NUTRIENT_PARAMS& x) {
        r >> x.name >> x.mid_start_mon >> x.mid_end_mon >> x.nsetlr1 >> x.nsetlr2 >> x.psetlr1 >> x.psetlr2 >>
            x.chlar >> x.seccir >> x.theta_n >> x.theta_p >> x.conc_n_min >> x.conc_p_min;
      },
      [](db::RES_NUTRIENT_PARAMS& x, int, dbio::Place at) {
        if (const std::string fault = theta_fault(x); !fault.empty()) dbio::stop_at(at, fault);
      },
      dbio::numbers_only(dbio::named_layout("reservoir nutrient", dbio::water_body_layout(dbio::WATER_BODY_UNIT))));
  for (int i = 1; i <= n; ++i) {
    auto& x = db::res_nut(i);
    // A last record cut short by the end of the file never reached the check above.
    if (const std::string fault = theta_fault(x); !fault.empty())
      plat::stop(file.str() + ": " + dbio::file_ends_inside("record " + std::to_string(i)) + ": " + fault);
    x.nsetlr1 /= 365.f;
    x.nsetlr2 /= 365.f;
    x.psetlr1 /= 365.f;
    x.psetlr2 /= 365.f;
  }
  database_counts.nutrients_res_count = n;
}

// "salt_res" has a fixed name and is read only while the reservoir nutrient file is switched
// on: a title, a second line, eight lines passed over, a header, then per record a name and
// one initial concentration per salt ion of the constituent list (values after those are not
// read). Every record, element 0 included, holds one concentration per salt ion (0 when not
// read), so that a water body naming no record finds zeros.
void res_salt_read() {
  const int nsalt = constituent_mass_module::constituent_catalog.salt_list.num;
  auto sized = [nsalt](db::RES_SALT_INIT& s) {
    if (!s.salt_conc.allocated()) s.salt_conc.allocate(1, nsalt, 0.f);
  };
  database_counts.salt_res_count = 0;
  db::res_salt_db.allocate(0, 0);
  if (!dbio::is_null_name(input_file_names.reservoir.nutrients_res.view())) {
    dbio::TableLayout lay = dbio::water_body_layout(dbio::WATER_BODY_UNIT);
    lay.lines_after_header = 8;
    lay.second_header = true;
    database_counts.salt_res_count = dbio::read_table("salt_res", db::res_salt_db, [&](plat::ListReader& r, db::RES_SALT_INIT& s) {
                                                        sized(s);
                                                        r >> s.name;
                                                        for (int k = 1; k <= nsalt; ++k) r >> s.salt_conc(k);
                                                      },
                                                      dbio::named_layout("reservoir salt", lay));
  }
  for (auto& s : db::res_salt_db) sized(s);
}
