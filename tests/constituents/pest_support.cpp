/*
 * Fills the program's shared module arrays with one small HRU, so that the pesticide and pathogen
 * routines can run without a full set of input files. The two counts given size the constituent
 * lists, the databases and the pools alike, which keeps a position in one valid in the others.
 * Tests then overwrite single values before they call a reader or a daily routine.
 */
#include "pest_support.h"

#include "constituents/constituent_mass_module.h"
#include "constituents/pathogen_module.h"
#include "control/module_reset.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/pathogen_db.h"
#include "management/mgt_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

namespace pest_test {

namespace {

// Entry i is named by the stem and its position (pest1, pest2) and points to database record i.
// With n = 0 the loop does not run and the list stays empty.
void make_list(constituent_mass_module::CONSTITUENT_LIST& l, int n, const char* stem) {
  l.num = n;
  l.names.allocate(1, n);
  l.db_index.allocate(1, n, 0);
  for (int i = 1; i <= n; ++i) {
    l.names(i) = std::string(stem) + std::to_string(i);
    l.db_index(i) = i;
  }
}

}  // namespace

// The reset comes first and drops whatever a test set earlier, so values of its own have to be set
// after this call.
void make_hru(float area_ha, int npest, int npath) {
  reset_all_modules();
  using namespace hru_module;
  hru.allocate(0, 1);
  hru(1).area_ha = area_ha;
  hru(1).obj_no = 1;  // on object 1
  for (auto* a : {&sedyld, &surq_gen, &perc, &percn, &latq, &latno3, &tileno3, &surqno3, &surqsolp, &sedorgn,
                  &sedorgp, &sedminp_act, &sedminp_sta, &surq_chla, &surq_cbod, &surq_dox, &sed_san, &sed_sil,
                  &sed_cla, &sed_sag, &sed_lag})
    a->allocate(1, 1, 0.f);
  auto& sol = soil_module::soil;
  sol.allocate(0, 1);
  auto& s = sol(1);
  s.nly = 2;
  s.phys.allocate(1, 2);
  s.ly.allocate(1, 2);
  const float thick[2] = {100.f, 300.f}, ul[2] = {30.f, 60.f}, st[2] = {20.f, 40.f};
  for (int l = 1; l <= 2; ++l) {
    auto& p = s.phys(l);
    p.thick = thick[l - 1];
    // This is the depth of the layer's lower edge: 100 mm, then 100 + 300 = 400 mm.
    p.z = l == 1 ? 100.f : 400.f;
    p.bd = 1.3f;
    p.ul = ul[l - 1];
    p.st = st[l - 1];
    // Turns mg/kg into kg/ha: 1.3 x 100 / 100 = 1.3 for the first layer and 3.9 for the second.
    p.conv_wt = p.bd * p.thick / 100.f;
  }
  auto& s1 = organic_mineral_mass_module::soil1;
  s1.allocate(1, 1);
  s1(1).nly = 2;
  s1(1).cbn.allocate(1, 2, 1.f);
  auto& pc = plant_module::pcom;
  pc.allocate(1, 1);
  pc(1).npl = 2;
  pc(1).status.allocate(1, 2);
  pc(1).growth.allocate(1, 2);
  for (int i = 1; i <= 2; ++i) pc(1).status(i).uptake_layer.allocate(1, 2, 0.f);

  auto& cat = constituent_mass_module::constituent_catalog;
  make_list(cat.pest_list, npest, "pest");
  make_list(cat.path_list, npath, "path");
  cat.total = npest + npath;
  db_module::pestdb.allocate(0, npest);
  db_module::pestcp.allocate(0, npest);
  // Database records take the names of the list, so a lookup by name ends at the same position.
  for (int i = 1; i <= npest; ++i) db_module::pestdb(i).name = cat.pest_list.names(i);
  database_counts_module::database_counts.pesticide_count = npest;
  db_module::pathogen_db.allocate(0, npath);
  database_counts_module::database_counts.pathogen_count = npath;
  // Without pesticides no pools are made here. In the pools the layer or plant comes first and the
  // pesticide second.
  if (npest > 0) {
    auto& pools = mgt_module::hru_pest;
    pools.allocate(1, 1);
    pools(1).soil.allocate(1, 2, 1, npest, 0.f);
    pools(1).plant_on.allocate(1, 2, 1, npest, 0.f);
    pools(1).plant_in.allocate(1, 2, 1, npest, 0.f);
    pools(1).apply_s.allocate(1, npest, 0.f);
    pools(1).apply_f.allocate(1, npest, 0.f);
    // The daily balance is indexed the other way round, by pesticide and then by HRU.
    pest_balance_module::hru_pest_d.allocate(1, npest, 1, 1);
  }
  if (npath > 0) {
    auto& pools = pathogen_module::hru_path;
    pools.allocate(1, 1);
    pools(1).soil.allocate(1, 2, 1, npath, 0.f);
    pools(1).plant_on.allocate(1, 2, 1, npath, 0.f);
    pools(1).plant_in.allocate(1, 2, 1, npath, 0.f);
    pools(1).water.allocate(1, npath, 0.f);
    pest_balance_module::hru_path_d.allocate(1, npath, 1, 1);
  }
}

}  // namespace pest_test
