#include "input/res_nut_salt_read.h"

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/reservoir_db.h"
#include "input/table_reader.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

// Settling rates are given in m per year and kept in m per day.
void res_nutrient_read() {
  database_counts.nutrients_res_count = dbio::read_table_then(
      input_file_names.reservoir.nutrients_res.view(), db::res_nut, dbio::OnBad::warn,
      [](plat::ListReader& r, db::RES_NUTRIENT_PARAMS& n) {
        r >> n.name >> n.mid_start_mon >> n.mid_end_mon >> n.nsetlr1 >> n.nsetlr2 >> n.psetlr1 >> n.psetlr2 >>
            n.chlar >> n.seccir >> n.theta_n >> n.theta_p >> n.conc_n_min >> n.conc_p_min;
      },
      [](db::RES_NUTRIENT_PARAMS& n, int) {
        n.nsetlr1 /= 365.f;
        n.nsetlr2 /= 365.f;
        n.psetlr1 /= 365.f;
        n.psetlr2 /= 365.f;
      },
      dbio::water_body_layout(dbio::WATER_BODY_UNIT));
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
