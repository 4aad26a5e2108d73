/*
 * Fills the pesticide database's metabolite lists from a table of blocks, each a parent line with
 * a count followed by that many metabolite lines. Parents are matched against the database and
 * metabolites against the constituent list, so both must be loaded before this runs. A block is
 * stored only once all its lines are read: if the file ends inside one, that parent keeps what it
 * had.
 */
#include "constituents/pest_read.h"

#include <string>

#include "constituents/constituent_mass_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/named_record.h"
#include "input/table_reader.h"
#include "platform/unit_numbers.h"

namespace {

// Position in the pesticide list of the last entry of the name, 0 when none.
int last_in_list(const plat::Chr<16>& name) {
  const auto& l = constituent_mass_module::constituent_catalog.pest_list;
  int at = 0;
  for (int i = 1; i <= l.num; ++i)
    if (plat::same_text(l.names(i).view(), name.view())) at = i;
  return at;
}

}  // namespace

void pest_metab_read() {
  dbio::InputFile f("pest_metabolite.pes", plat::CS_LIST_UNIT);
  if (!f.is_open() || !f.skip_line() || !f.skip_line()) return;
  const int ndb = database_counts_module::database_counts.pesticide_count;
  auto& pestdb = db_module::pestdb;
  auto& pestcp = db_module::pestcp;
  for (;;) {
    plat::Chr<16> parent;
    int k = 0;
    {
      plat::ListReader r(f.unit());
      r >> parent >> k;
      if (r.end() < 0) return;
    }
    // A negative count is taken as 0, so -3 gives the parent an empty list.
    k = dbio::bounded_count(f.place(), k < 0 ? 0 : k, 0, dbio::max_entries, "metabolite count of " + parent.str(),
                            "the most entries a table may hold");
    // A parent that the pesticide database lacks stops instead of giving its
    // metabolites to no pesticide.
    int held = 0;
    // Here held only shows that the parent exists; the storing loop below searches the names
    // again.
    for (int i = 1; i <= ndb && i <= pestdb.ubound(); ++i)
      if (plat::same_text(pestdb(i).name.view(), parent.view())) held = i;
    const auto& files = input_file_module::input_file_names;
    dbio::require_record_of_cio_database(f.place(), "the metabolites of " + parent.str(),
                                         files.parameter_db.pesticide_pes, ndb, "pesticide", parent.view(), held);
    plat::Array1<db_module::PESTICIDE_METABOLITE> list(1, k);
    for (int m = 1; m <= k; ++m) {
      auto& mt = list(m);
      plat::ListReader r(f.unit());
      r >> mt.name >> mt.m1 >> mt.frac >> mt.m3 >> mt.m4;
      if (r.end() < 0) return;
      // A position in the constituent list, not a database index: the daily decay uses it to pick
      // the metabolite's pools and balances.
      mt.num = last_in_list(mt.name);
      // A metabolite that the constituent list lacks stops instead of forming nothing.
      dbio::require_record_of_held_database(f.place(), "metabolite " + std::to_string(m) + " of " + parent.str(),
                                            {files.sim.constituents_cs.view(),
                                             constituent_mass_module::constituent_catalog.pest_list.num, "pesticide"},
                                            mt.name.view(), mt.num);
    }
    // Database records sharing the parent's name all get the list, and a later block for the same
    // parent replaces it.
    for (int i = 1; i <= ndb && i <= pestdb.ubound() && i <= pestcp.ubound(); ++i) {
      if (!plat::same_text(pestdb(i).name.view(), parent.view())) continue;
      pestcp(i).num_metab = k;
      pestcp(i).metab = list;
    }
  }
}
