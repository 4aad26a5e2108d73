/*
 * Carries out the actions that an evaluated decision table has selected. dtbl_conditions must have
 * filled alt_hit for the same object first; the actions are then taken in table order, and each
 * type text is turned into a kind that decides which of four families does the work. The family
 * receives the action, its object and the counters of that object's HRU in one DTBL_ACT. Through
 * it, limit_ok tests how often the action has run, and the count methods record a run and restart
 * the day clocks that days_act conditions read.
 */
#include <cmath>
#include <vector>

#include "hru/hru_module.h"
#include "management/decision_tables.h"
#include "management/dtbl_action_kinds.h"
#include "management/mgt_module.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

// The names point at string literals, so views of them stay valid for the whole program.
struct KindName {
  std::string_view name;
  DtblAct kind;
};

// In the order in which the action types are compared.
constexpr KindName kKinds[] = {
    {"manure_demand", DtblAct::manure_demand}, {"irr_demand", DtblAct::irr_demand},
    {"irrigate", DtblAct::irrigate},           {"fertilize", DtblAct::fertilize},
    {"fert_future", DtblAct::fert_future},     {"till", DtblAct::till},
    {"plant", DtblAct::plant},                 {"harvest", DtblAct::harvest},
    {"kill", DtblAct::kill},                   {"harvest_kill", DtblAct::harvest_kill},
    {"rot_reset", DtblAct::rot_reset},         {"pest_apply", DtblAct::pest_apply},
    {"graze", DtblAct::graze},                 {"grow_init", DtblAct::grow_init},
    {"grow_end", DtblAct::grow_end},           {"drain_control", DtblAct::drain_control},
    {"divert", DtblAct::divert},               {"flow_control", DtblAct::flow_control},
    {"tile_control", DtblAct::tile_control},   {"impound_off", DtblAct::impound_off},
    {"impound_on", DtblAct::impound_on},       {"weir_height", DtblAct::weir_height},
    {"puddle", DtblAct::puddle},               {"hru_fr_update", DtblAct::hru_fr_update},
    {"lu_change", DtblAct::lu_change},         {"p_factor", DtblAct::p_factor},
    {"contour", DtblAct::contour},             {"stripcrop", DtblAct::stripcrop},
    {"terrace", DtblAct::terrace},             {"tile_install", DtblAct::tile_install},
    {"septic_install", DtblAct::septic_install}, {"fstrip_install", DtblAct::fstrip_install},
    {"grassww_install", DtblAct::grassww_install}, {"user_def_bmp", DtblAct::user_def_bmp},
    {"chan_change", DtblAct::chan_change},     {"burn", DtblAct::burn},
    {"cn_update", DtblAct::cn_update},         {"pheno_reset", DtblAct::pheno_reset},
};

// Counters of HRU j for table d: those at position `pos` when that position holds
// this table, else the position that does; none when the HRU does not run the table.
plant_module::AUTO_OPERATIONS* hru_counters(int j, int pos, const decision_table_module::DECISION_TABLE* d) {
  using namespace mgt_module;
  // dtbl_pos_table gives, for each position of the HRU's counters, the number of the table that
  // runs there.
  if (!plant_module::pcom.in_bounds(j) || !dtbl_pos_table.in_bounds(j)) return nullptr;
  auto& ao = plant_module::pcom(j).auto_ops;
  const auto& tabs = dtbl_pos_table(j);
  if (!ao.allocated() || !tabs.allocated()) return nullptr;
  const auto& lum = decision_table_module::lum_dtbls;
  // Tables are told apart by address within lum_dtbls, so a table from another set finds no
  // counters.
  auto holds = [&](int p) { return lum.in_bounds(tabs(p)) && &lum(tabs(p)) == d; };
  // The caller's position is tried first but belongs to the calling object. If the action names
  // another HRU that runs this table at position 1 and not 2, the search below finds it there.
  if (pos >= 1 && pos <= tabs.ubound() && holds(pos)) return &ao(pos);
  for (int p = 1; p <= tabs.ubound(); ++p)
    if (holds(p)) return &ao(p);
  return nullptr;
}

}  // namespace

const std::vector<std::string_view>& dtbl_action_words() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> w;
    for (const auto& k : kKinds) w.push_back(k.name);
    return w;
  }();
  return words;
}

DtblAct dtbl_action_kind(std::string_view type) {
  // Only trailing blanks are ignored; case and leading blanks must match the listed name.
  const std::string_view t = plat::rtrim(type);
  for (const auto& k : kKinds)
    if (k.name == t) return k.kind;
  return DtblAct::none;
}

bool DTBL_ACT::limit_ok() const {
  // Without counters the answer is false, so an action that asks for this limit does not run.
  if (ops == nullptr || !ops->num_actions.in_bounds(ia)) return false;
  // The limit loses its fraction and is itself still allowed: with const2 = 2.7, a count of 2
  // passes and 3 fails.
  return static_cast<float>(ops->num_actions(ia)) <= std::trunc(a.const2);
}

void DTBL_ACT::count_full() {
  if (ops == nullptr || !ops->num_actions.in_bounds(ia)) return;
  ops->num_actions(ia) += 1;
  // For action 3, clock 3 starts at 1 and clock 2 goes to 0. Action 1 has no predecessor, hence
  // the test below.
  ops->days_act(ia) = 1;
  if (ia >= 2) ops->days_act(ia - 1) = 0;
}

void DTBL_ACT::count_only() {
  if (ops == nullptr || !ops->num_actions.in_bounds(ia)) return;
  // The day clocks are left alone, so days_act conditions keep counting from the last full update.
  ops->num_actions(ia) += 1;
}

bool dtbl_hru_ok(int j) {
  // The lower limit on j turns away 0, which in_bounds alone would accept in an array that starts
  // there.
  return hru_module::hru.in_bounds(j) && j >= 1 && plant_module::pcom.in_bounds(j) &&
         organic_mineral_mass_module::soil1.in_bounds(j) && organic_mineral_mass_module::pl_mass.in_bounds(j);
}

void dtbl_actions(decision_table_module::DECISION_TABLE& d, int ob, int iob, int id, const float* flow_today) {
  for (int ia = 1; ia <= d.num_acts && d.acts.in_bounds(ia); ++ia) {
    // One holding alternative marked "y" is enough, and the search stops there: an action chosen
    // by several alternatives still runs once.
    bool selected = false;
    for (int ial = 1; ial <= d.num_alts && !selected; ++ial)
      selected = d.alt_hit(ial) == "y" && d.act_outcomes(ia, ial) == "y";
    if (!selected) continue;
    const auto& a = d.acts(ia);
    const DtblAct kind = dtbl_action_kind(a.act_type.view());
    // An unknown type is passed over without a message, and the remaining actions still run.
    if (kind == DtblAct::none) continue;
    // Irrigation, deferred fertilizer and manure requests name a source or a record with their
    // object number; they act on, and are counted for, the object of the call.
    const bool on_caller = kind == DtblAct::irrigate || kind == DtblAct::fert_future || kind == DtblAct::manure_demand;
    const int j = on_caller ? ob : dtbl_act_object(a.ob_num, ob);
    // Shared state that names the HRU being acted on; it is set anew for each action, before its
    // family is called.
    mgt_module::act_hru = j;
    // The counters are looked up for j, so an action on another HRU is limited by that HRU's own
    // count.
    DTBL_ACT x{d, ia, a, j, ob, iob, id, hru_counters(j, id, &d), flow_today};
    switch (kind) {
      case DtblAct::plant: case DtblAct::harvest: case DtblAct::kill: case DtblAct::harvest_kill:
      case DtblAct::rot_reset: case DtblAct::grow_init: case DtblAct::grow_end: case DtblAct::pheno_reset:
        dtbl_crop_action(x, kind);
        break;
      case DtblAct::fertilize: case DtblAct::fert_future: case DtblAct::till: case DtblAct::pest_apply:
      case DtblAct::graze: case DtblAct::puddle: case DtblAct::burn: case DtblAct::cn_update:
        dtbl_soil_action(x, kind);
        break;
      case DtblAct::manure_demand: case DtblAct::irr_demand: case DtblAct::irrigate: case DtblAct::drain_control:
      case DtblAct::divert: case DtblAct::flow_control: case DtblAct::tile_control: case DtblAct::impound_off:
      case DtblAct::impound_on: case DtblAct::weir_height:
        dtbl_water_action(x, kind);
        break;
      // Kinds not listed above end up with the land-use family, so a new kind for another family
      // needs its own case label.
      default:
        dtbl_landuse_action(x, kind);
        break;
    }
  }
}
