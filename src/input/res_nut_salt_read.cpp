#include "input/res_nut_salt_read.h"

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/reservoir_db.h"
#include "input/table_reader.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

// Settling rates are given in m per year and kept in m per day. The conversion is made on every
// record once the file is read, so that a last record cut short by the end of the file is
// converted as well (records the file does not reach hold zero rates).
void res_nutrient_read() {
  const int n = dbio::read_table(
      input_file_names.reservoir.nutrients_res.view(), db::res_nut, dbio::OnBad::warn,
      [](plat::ListReader& r, db::RES_NUTRIENT_PARAMS& x) {
        r >> x.name >> x.mid_start_mon >> x.mid_end_mon >> x.nsetlr1 >> x.nsetlr2 >> x.psetlr1 >> x.psetlr2 >>
            x.chlar >> x.seccir >> x.theta_n >> x.theta_p >> x.conc_n_min >> x.conc_p_min;
      },
      dbio::water_body_layout(dbio::WATER_BODY_UNIT));
  for (int i = 1; i <= n; ++i) {
    auto& x = db::res_nut(i);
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
    database_counts.salt_res_count = dbio::read_table("salt_res", db::res_salt_db, dbio::OnBad::warn,
                                                      [&](plat::ListReader& r, db::RES_SALT_INIT& s) {
                                                        sized(s);
                                                        r >> s.name;
                                                        for (int k = 1; k <= nsalt; ++k) r >> s.salt_conc(k);
                                                      },
                                                      lay);
  }
  for (auto& s : db::res_salt_db) sized(s);
}
