// Decision-table actions that change what an HRU is: its land use, its element fractions, its
// conservation practices and structures; and the channel change.
#include <cmath>
#include <string>

#include "hru/curve_number.h"
#include "hru/hru_module.h"
#include "hru/hru_setup.h"
#include "hru/soil_module.h"
#include "input/structural_db.h"
#include "input/urban_septic_db.h"
#include "management/dtbl_action_kinds.h"
#include "management/element_fraction_update.h"
#include "management/mgt_log.h"
#include "management/mgt_module.h"
#include "management/mgt_schedule.h"
#include "management/structure_apply.h"
#include "plant/plant_init.h"
#include "water_bodies/vk_channel_module.h"

namespace {

constexpr std::string_view kNoNames = "  null           null";

// The fixed erosion multiplier of HRU j after a change of its support-practice factor.
void usle_mult_update(int j) {
  auto& h = hru_module::hru(j);
  const auto& sol = soil_module::soil(j);
  if (sol.nly < 1) return;
  h.usle_mult = std::exp(-0.053f * sol.phys(1).rock) * 11.8f * sol.ly(1).usle_k * h.usle_p * h.usle_ls;
}

void set_p(DTBL_ACT& x, std::string_view label, float p) {
  auto& h = hru_module::hru(x.j);
  const float old = h.usle_p;
  h.usle_p = p;
  usle_mult_update(x.j);
  lu_log_values(x.j, label, kNoNames, old, p);
}

void act_lu_change(DTBL_ACT& x) {
  auto& h = hru_module::hru(x.j);
  auto& names = hru_module::hru_names(x.j);
  const std::string before(names.land_use_mgt_c.view().substr(0, 25));
  h.db.land_use_mgt = x.db();
  h.land_use_mgt = x.db();
  names.land_use_mgt_c = x.a.target_name.view();
  int jj = x.j;
  hru_landuse_apply(x.j);
  int one = 1;
  plant_community_init(one, jj);
  mgt_cn2_update(jj);
  usle_mult_update(x.j);
  // The new schedule starts from its own first operation due.
  mgt_sched_start(x.j);
  lu_log_names(x.j, "    LU_CHANGE ", before, names.land_use_mgt_c.view());
}

// Index of the record of a structure database whose name is `name`, 0 when none.
template <class Db>
int find_struct(const Db& db, std::string_view name) {
  for (int k = 1; db.allocated() && k <= db.ubound(); ++k)
    if (db(k).name == name) return k;
  return 0;
}

template <class Db>
std::string_view struct_name(const Db& db, int k) {
  static const plat::Chr<16> null_name = "null";
  return db.in_bounds(k) && k > 0 ? db(k).name.view() : null_name.view();
}

template <class Db>
void install(DTBL_ACT& x, const Db& db, const char* type, std::string_view label) {
  const int k = find_struct(db, x.a.target_name.trim());
  const bool tile = std::string_view(type) == "tiledrain";
  const std::string before(tile ? struct_name(db, hru_module::hru(x.j).tiledrain) : struct_name(db, k));
  int jj = x.j;
  if (!(x.a.target_name == "null") && k > 0) {
    mgt_module::act_struct = k;
    int kk = k;
    structure_apply(plat::Chr<16>(type), kk, jj);
    // The installed drain is the HRU's own from now on, so that it flows.
    if (tile) hru_module::hru(x.j).tiledrain = k;
  }
  lu_log_names(x.j, label, before, struct_name(db, k));
}

}  // namespace

void dtbl_landuse_action(DTBL_ACT& x, DtblAct kind) {
  if (kind == DtblAct::hru_fr_update) {
    element_fraction_update(x.a.option.view(), x.a.target_name.view());
    lu_log_names(mgt_module::act_hru, "   HRU_FRACTION_CHANGE ", x.a.option.view(), x.a.target_name.view());
    return;
  }
  if (kind == DtblAct::chan_change) {
    // The channel is the first argument; its use label and the value beside it take the action's
    // file pointer and constant. No line is written.
    vk_channel_module::ich = x.ob;
    auto& ch = vk_channel_module::vk_ch;
    if (!ch.in_bounds(x.ob)) return;
    ch(x.ob).hs_label = x.a.target_name.view();
    ch(x.ob).use_value = x.a.const1;
    return;
  }
  if (!dtbl_hru_ok(x.j)) return;
  const float slope = hru_module::hru(x.j).slope;
  switch (kind) {
    case DtblAct::lu_change: act_lu_change(x); break;
    case DtblAct::p_factor: set_p(x, "     P_FACTOR", x.a.const1); break;
    case DtblAct::contour: set_p(x, "      CONTOUR ", slope * 2.7f + 0.26f); break;
    case DtblAct::stripcrop:
      set_p(x, "    STRIPCROP ", (slope * 2.32f + 0.36f) * (x.a.target_name == "pasture" ? 0.5f : 1.0f));
      break;
    case DtblAct::terrace:
      set_p(x, "      TERRACE ", (slope * 1.4f + 0.13f) * (x.a.target_name == "sod_outlet" ? 2.0f : 1.0f));
      break;
    case DtblAct::tile_install: install(x, db_module::tile_db, "tiledrain", " TILE_INSTALL "); break;
    case DtblAct::septic_install: install(x, db_module::septic_db, "septic", " SEPTIC_INSTALL "); break;
    case DtblAct::fstrip_install: install(x, db_module::filtstrip_db, "fstrip", " FSTRIP_INSTALL "); break;
    case DtblAct::grassww_install: install(x, db_module::grwaterway_db, "grassww", " GRASSWW_INSTALL "); break;
    case DtblAct::user_def_bmp: install(x, db_module::bmpuser_db, "user_def", " USER_DEF_BMP "); break;
    default: break;
  }
}
