#include "input/chem_db_read.h"

#include <cmath>
#include <utility>

#include "control/input_file_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/table_reader.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

namespace {

// Fraction remaining after one day of first-order decay with the given half-life (days).
float decay_factor(float hlife) { return hlife > 0.f ? std::exp(-0.693f / hlife) : 0.f; }

}  // namespace

// The decay table has the indices of the pesticide table; its factors come from the
// half-lives of each record (0 for records the file does not fill).
void read_pesticide_pes() {
  int n = dbio::read_table_then(
      input_file_names.parameter_db.pesticide_pes.view(), db::pestdb, [](plat::ListReader& r, db::PESTICIDE_RECORD& x) {
        r >> x.name >> x.koc >> x.washoff >> x.foliar_hlife >> x.soil_hlife >> x.solub >> x.aq_hlife >>
            x.aq_volat >> x.mol_wt >> x.aq_resus >> x.aq_settle >> x.ben_act_dep >> x.ben_bury >> x.ben_hlife >>
            x.pl_uptake >> x.descrip;
      },
      [](const db::PESTICIDE_RECORD& x, int, dbio::Place at) {
        // Coefficients, velocities and depths are quantities of 0 or more: below 0 the daily steps
        // make mass out of nothing. A half-life of 0 or below means decay within the day, and a
        // wash-off fraction above 1 takes what is on the foliage, so those are left as read.
        for (const auto& [field, v] :
             {std::pair{"koc", x.koc}, {"solub", x.solub}, {"volat", x.aq_volat}, {"mol_wt", x.mol_wt},
              {"resus", x.aq_resus}, {"settle", x.aq_settle}, {"act_dep", x.ben_act_dep}, {"bury", x.ben_bury},
              {"uptake", x.pl_uptake}})
          dbio::check_range(at, field, v, plat::at_least(0.0));
      }, dbio::named_layout("pesticide"));
  database_counts.pesticide_count = n;
  db::pestcp.allocate(db::pestdb.lbound(), db::pestdb.ubound());
  for (int i = 1; i <= n; ++i) {
    const auto& p = db::pestdb(i);
    auto& d = db::pestcp(i);
    d.foliar = decay_factor(p.foliar_hlife);
    d.soil = decay_factor(p.soil_hlife);
    d.aq = decay_factor(p.aq_hlife);
    d.ben = decay_factor(p.ben_hlife);
  }
}

void read_fertilizer_frt() {
  database_counts.fertilizer_count =
      dbio::read_table(input_file_names.parameter_db.fertilizer_frt.view(), db::fertdb, [](plat::ListReader& r, db::FERTILIZER_RECORD& x) {
                         r >> x.name >> x.fminn >> x.fminp >> x.forgn >> x.forgp >> x.fnh3n;
                       }, dbio::named_layout("fertilizer"));
}

void read_septic_str() {
  database_counts.septic_str_count =
      dbio::read_table(input_file_names.structural.septic_str.view(), db::sep, [](plat::ListReader& r, db::SEPTIC_STRUCTURE_RECORD& x) {
                         r >> x.name >> x.typ >> x.yr >> x.opt >> x.cap >> x.area >> x.tfail >> x.z >> x.thk;
                         r.items(x.coef, 19);
                       }, dbio::named_layout("septic structure"));
}
