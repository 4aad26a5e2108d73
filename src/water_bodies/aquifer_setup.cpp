#include "water_bodies/aquifer_setup.h"

#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/aquifer_db.h"
#include "input/aquifer_read.h"
#include "input/con_support.h"
#include "input/database_counts_module.h"
#include "input/object_record.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"
#include "water_bodies/aquifer_module.h"

using namespace aquifer_module;

namespace {

// The "aquifer.aqu" record r, or the default record when the table does not hold it.
db_module::AQUIFER_PARAMETERS parameter_record(int r) {
  const auto& tab = db_module::aqu_dat;
  if (tab.in_bounds(r)) return tab(r);
  return db_module::AQUIFER_PARAMETERS{};
}

// The balance lists of every aquifer for the four periods, n balances each, laid out in their
// pool period by period: the day lists of all aquifers together, then the month lists, ...
template <class List>
void allocate_period_lists(int naqu, int n, plat::Array1<List>* d, plat::Array1<List>* m, plat::Array1<List>* y,
                           plat::Array1<List>* a) {
  for (auto* list : {d, m, y, a}) {
    list->allocate(1, naqu);
    for (auto& entry : *list) entry.allocate(1, n);
  }
}

}  // namespace

// Creates every aquifer array and starts each aquifer from its "aquifer.aqu" record: the water
// stored between the water table and the bottom, the nitrate that water holds, the recession
// and decay factors.
void aquifer_arrays_init() {
  const auto& oc = object_counts_module::object_counts;
  const auto& cat = constituent_mass_module::constituent_catalog;
  const int naqu = oc.aqu > 0 ? oc.aqu : 0;
  const int npest = cat.pest_list.num;
  const int nsalt = cat.salt_list.num;
  const int ncs = cat.cs_list.num;

  aqu_d_saved.allocate(1, naqu);
  aqu_d.allocate(1, naqu);
  aqu_prm.allocate(1, naqu);
  aqu_fct.allocate(1, naqu);
  aqu_m.allocate(1, naqu);
  aqu_y.allocate(1, naqu);
  aqu_a.allocate(1, naqu);
  cs_aqu.allocate(1, naqu);
  aqu_pest_pool = {};
  aqu_salt_pool = {};
  aqu_cs_pool = {};
  if (npest > 0) {
    allocate_period_lists(naqu, npest, &aqu_pest_d, &aqu_pest_m, &aqu_pest_y, &aqu_pest_a);
  } else {
    for (auto* list : {&aqu_pest_d, &aqu_pest_m, &aqu_pest_y, &aqu_pest_a}) list->allocate(1, naqu);
  }
  if (npest > 0) {
    for (auto* list : {&basin_aqu_pest_d, &basin_aqu_pest_m, &basin_aqu_pest_y, &basin_aqu_pest_a})
      list->allocate(1, npest);
  }
  if (nsalt > 0) allocate_period_lists(naqu, nsalt, &aqu_salt_d, &aqu_salt_m, &aqu_salt_y, &aqu_salt_a);
  if (ncs > 0) allocate_period_lists(naqu, ncs, &aqu_cs_d, &aqu_cs_m, &aqu_cs_y, &aqu_cs_a);

  for (int i = 1; i <= naqu; ++i) {
    // Each constituent group's amounts exist when the group is simulated.
    AQU_CONSTITUENTS& cs = cs_aqu(i);
    if (npest > 0) {
      cs.pest.allocate(1, npest, 0.f);
    }
    if (cat.path_list.num > 0) cs.path.allocate(1, cat.path_list.num, 0.f);
    if (cat.hmet_list.num > 0) cs.hmet.allocate(1, cat.hmet_list.num, 0.f);
    if (nsalt > 0) {
      cs.salt.allocate(1, nsalt, 0.f);
      cs.salt_min.allocate(1, 5, 0.f);
      cs.salt_conc.allocate(1, nsalt, 0.f);
    }
    if (ncs > 0) {
      cs.cs.allocate(1, ncs, 0.f);
      cs.cs_conc.allocate(1, ncs, 0.f);
      cs.cs_sorb.allocate(1, ncs, 0.f);
      cs.cs_sorb_conc.allocate(1, ncs, 0.f);
    }

    const int iob = oc.first_aqu + i - 1;
    const auto& ob = objects_module::spatial_object(iob);
    // Gwflow and KARSTEL replace the aquifer parameters; otherwise a record the aquifer names
    // must be given.
    if (oc.gwflow <= 0 && oc.karstel <= 0) {
      const auto& tab = db_module::aqu_dat;
      const int p = ob.props;
      dbio::require_object_record(con_where(iob) + " (aquifer " + std::to_string(i) + ")",
                                  {input_file_module::input_file_names.aquifer.aquifer_aqu, "aquifer",
                                   database_counts_module::database_counts.aquifer_aqu_count, tab.ubound()},
                                  p, tab.in_bounds(p) && !tab(p).name.blank());
    }
    const db_module::AQUIFER_PARAMETERS& prm = aqu_prm(i) = parameter_record(ob.props);

    AQUIFER_FACTORS& f = aqu_fct(i);
    f.area_ha = ob.area_ha;
    f.bf_recess = std::exp(-prm.alpha);
    // A half-life of -0.1 days or less would let nitrate grow: it all decays within the day.
    const float hl = prm.hlife_n + 0.1f;
    f.no3_keep = hl > 0.f ? std::exp(-0.693f / hl) : 0.f;

    AQUIFER_BALANCE& d = aqu_d(i);
    d.flo = prm.flo_init_mm;
    d.dep_wt = prm.dep_wt_init;
    d.stor = 1000.f * prm.sp_yld * (prm.dep_bot - prm.dep_wt_init);
    // The stored water holds the initial nitrate concentration: mg/L x mm / 100 = kg/ha.
    d.no3_st = d.stor > 0.f ? prm.no3_init * d.stor / 100.f : 0.f;
    d.orgn = prm.cbn_init;
  }
}

// "initial.aqu": a title, a header, then per line a record name and five set names. Nothing
// links these records to the aquifers; they are kept as read.
void initial_aqu_read() {
  const auto& name = input_file_module::input_file_names.aquifer.initial_aqu;
  if (!dbio::input_present(name.view())) {
    aqu_init_links.allocate(0, 0);
    return;
  }
  const int n = dbio::read_table(
      name.view(), aqu_init_names, [](plat::ListReader& r, AQU_INIT_NAMES& a) {
        r >> a.name >> a.ini_set1 >> a.ini_set2 >> a.ini_set3 >> a.ini_set4 >> a.ini_set5;
      },
      dbio::named_layout("aquifer initial set", dbio::water_body_layout(dbio::WATER_BODY_UNIT)));
  aqu_init_links.allocate(0, n);
}

// Aquifer set-up: the aquifer table, the aquifer arrays, initial values and initial constituents.
void aqu_setup() {
  read_aquifer_aqu();
  aquifer_arrays_init();
  initial_aqu_read();
  read_initial_aqu_cs();
}
