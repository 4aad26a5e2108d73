#include "plant/nutrients_sol_read.h"

#include "control/input_file_module.h"
#include "input/soil_read.h"
#include "input/table_reader.h"
#include "plant/nutrients_sol_db.h"

// "nutrients.sol": record 0 keeps the defaults; a missing file or "null" leaves it alone.
void nutrients_sol_read() {
  auto& tab = db_module::sol_nut;
  const int n = dbio::read_table_then(
      input_file_module::input_file_names.soils.nutrients_sol.view(), tab, [](plat::ListReader& r, db_module::NUTRIENTS_SOL_RECORD& x) {
        r >> x.name >> x.exp_co >> x.lab_p >> x.nitrate >> x.fr_hum_act;
        for (float& v : x.spare) r >> v;
      },
      [](db_module::NUTRIENTS_SOL_RECORD& x, int) {
        // A decay faster than 0.005 per mm empties the profile within a metre: the default is used.
        if (x.exp_co > 0.005f) x.exp_co = 0.001f;
      }, dbio::named_layout("soil nutrient"));
  // The soil and plant initial sets name their nutrient record; resolve those names now.
  SOIL_PLANT_SET_LOOKUPS find;
  find.nut = [n](std::string_view name) { return dbio::find_name(db_module::sol_nut, n, name); };
  find.nut_count = n;
  soil_plant_ini_link(find);
}
