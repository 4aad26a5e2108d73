#include "calibration/cal_parm_update.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "gwflow/gwflow_module.h"
#include "control/time_module.h"
#include "hru/curve_number.h"
#include "hru/hru_data_read.h"
#include "hru/hru_lte_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru/soil_profile.h"
#include "input/basin_module.h"
#include "input/channel_db.h"
#include "input/chem_db.h"
#include "input/reservoir_db.h"
#include "management/decision_table_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/numeric_routines.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/cha_sed_module.h"
#include "water_bodies/reservoir_initial.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/tc_runoff_lag.h"
#include "water_bodies/vk_channel_module.h"

namespace {

using calibration_module::PARAMETER_CHANGE;

float changed(float v, const PARAMETER_CHANGE& change) {
  return chg_par_value(v, change.chg_typ, change.val, change.absmin, change.absmax);
}

// The gwflow parameters: cell n, HRU n or channel n, or the grid's streambed depth. They change
// only when gwflow is switched on; an object number that names no cell, HRU or channel changes
// nothing. True when the name is one of them.
bool gwflow_parm_update(int n, const PARAMETER_CHANGE& change) {
  using namespace gwflow_module;
  const plat::Chr<16>& name = change.name;
  const bool cell_value = name == "aquifer_K" || name == "aquifer_Sy" || name == "aquifer_exdp";
  const bool channel_value = name == "stream_K" || name == "stream_thk";
  if (!cell_value && !channel_value && !(name == "aquifer_delay") && !(name == "stream_bed")) return false;
  if (basin_module::basin_codes.gwflow_on != 1) return true;
  if (cell_value) {
    if (!gw_cell.in_bounds(n)) return true;
    GWFLOW_CELL& g = gw_cell(n);
    float& v = name == "aquifer_K" ? g.k : name == "aquifer_Sy" ? g.sy : g.exdp;
    v = changed(v, change);
  } else if (name == "aquifer_delay") {
    // The delay factor itself, not the delay in days.
    if (hru_delay_fac.in_bounds(n)) hru_delay_fac(n) = changed(hru_delay_fac(n), change);
  } else if (channel_value) {
    if (n < 1 || n > chan_cells.groups()) return true;
    for (int k = 1; k <= chan_cells.ncon(n); ++k) {
      GWFLOW_CHANNEL_CELL& link = chan_cells(n, k);
      float& v = name == "stream_K" ? link.bed_k : link.bed_thk;
      v = changed(v, change);
    }
  } else {
    gw_control.stream_bed = changed(gw_control.stream_bed, change);
  }
  return true;
}

// Plain HRU values: the name and the field it changes.
struct HruField {
  std::string_view name;
  float hru_module::HRU_RECORD::*field;
};
using HR = hru_module::HRU_RECORD;
constexpr HruField hru_fields[] = {
    {"biomix", &HR::biomix},           {"usle_p", &HR::usle_p},           {"ovn", &HR::ovn},
    {"elev", &HR::elev},               {"slope", &HR::slope},             {"slope_len", &HR::slope_len},
    {"lat_sed", &HR::lat_sed},         {"lat_len", &HR::lat_len},         {"latq_co", &HR::latq_co},
    {"canmx", &HR::canmx},             {"esco", &HR::esco},               {"erorgn", &HR::erorgn},
    {"erorgp", &HR::erorgp},           {"dis_stream", &HR::dis_stream},   {"petco", &HR::petco},
    {"lat_orgn", &HR::lat_orgn},       {"lat_orgp", &HR::lat_orgp},       {"field_len", &HR::field_len},
    {"field_wid", &HR::field_wid},     {"field_ang", &HR::field_ang},     {"snofall_tmp", &HR::snofall_tmp},
    {"snomelt_tmp", &HR::snomelt_tmp}, {"snomelt_max", &HR::snomelt_max}, {"snomelt_min", &HR::snomelt_min},
    {"snomelt_lag", &HR::snomelt_lag}, {"tile_dtime", &HR::tile_dtime},   {"tile_lag", &HR::tile_lag},
    {"tile_rad", &HR::tile_rad},       {"tile_dist", &HR::tile_dist},     {"tile_drain", &HR::tile_drain},
    {"tile_pump", &HR::tile_pump},     {"tile_latk", &HR::tile_latk},
};

// The HRU's fixed erosion multiplier from its top layer's rock and erodibility.
void usle_mult_update(int n) {
  if (!soil_module::soil.in_bounds(n)) return;
  auto& h = hru_module::hru(n);
  const auto& sol = soil_module::soil(n);
  if (sol.nly < 1) return;
  h.usle_mult = 11.8f * std::exp(-0.053f * sol.phys(1).rock) * h.usle_p * h.usle_ls * sol.ly(1).usle_k;
}

// The share of the tile storage released per day, from the drain's lag (h); none without a drain
// layer. A lag of 0.01 h or less releases it all the same day (a factor of 0 would hold the tile
// water for ever).
void tile_lag_update(hru_module::HRU_RECORD& h) {
  if (h.drain_layer > 0) h.tile_lag_coef = h.tile_lag > 0.01f ? 1.0f - std::exp(-24.0f / h.tile_lag) : 1.0f;
  else h.tile_lag_coef = 0.0f;
}

void retention_update(int n) {
  if (!hru_module::cn2.in_bounds(n)) return;
  float cn = hru_module::cn2(n);
  cn2_retention_update(cn, n);
}

// The HRU values, of HRU n. True when the name is one of them.
bool hru_parm_update(int n, const PARAMETER_CHANGE& change) {
  using namespace hru_module;
  const plat::Chr<16>& name = change.name;
  const bool known = name == "cn2" || name == "cn3_swf" || name == "perco" || name == "lat_ttime" ||
                     name == "epco" || name == "tile_dep" ||
                     std::any_of(std::begin(hru_fields), std::end(hru_fields),
                                 [&](const HruField& f) { return name == f.name; });
  if (!known) return false;
  if (n < 1 || !hru.in_bounds(n)) return true;  // an HRU that does not exist
  HR& h = hru(n);
  if (name == "cn2") {
    if (!cn2.in_bounds(n)) return true;
    float cn = changed(cn2(n), change);
    cn2_retention_update(cn, n);
  } else if (name == "cn3_swf") {
    if (h.tiledrain != 0) return true;
    h.cn3_swf = changed(h.cn3_swf, change);
    retention_update(n);
  } else if (name == "perco") {
    if (h.tiledrain != 0) return true;
    h.perco = changed(h.perco, change);
    // Guarded for coefficients of 1e-6 or less and of 1 or more.
    h.perco_lim = perco_limit(h.perco);
  } else if (name == "lat_ttime") {
    // The record holds the lateral lag factor 1 - exp(-1 / t); the change acts on the travel
    // time t (days) the factor stands for, whether the set-up took it from the hydrology record
    // or from the slope length, so that changes build on each other. A travel time of zero or
    // less keeps the factor.
    const float f = h.lat_ttime;
    const float t = f > 0.0f && f < 1.0f ? -1.0f / std::log(1.0f - f) : 0.0f;
    const float v = changed(t, change);
    if (v > 0.0f) h.lat_ttime = 1.0f - std::exp(-1.0f / v);
  } else if (name == "epco") {
    h.epco = changed(h.epco, change);
    if (plant_module::pcom.in_bounds(n)) {
      auto& pc = plant_module::pcom(n);
      for (int p = 1; p <= pc.npl && pc.status.in_bounds(p); ++p) pc.status(p).epco = h.epco;
    }
  } else if (name == "tile_dep") {
    h.tile_dep = changed(h.tile_dep, change);
    if (h.tile_dep > 0.0f) {
      const int nly = soil_module::soil.in_bounds(n) ? soil_module::soil(n).nly : 0;
      for (int k = 1; k <= nly; ++k) {
        const auto& sol = soil_module::soil(n);
        if (sol.phys(k).z > h.tile_dep) {
          h.drain_layer = k;
          break;
        }
      }
    } else {
      h.drain_layer = 0;
    }
    // Departs from changing the depth alone: the tile factor is recomputed for the new drain
    // layer, without which a drain moved into or out of the profile would keep the old factor.
    tile_lag_update(h);
  } else {
    for (const HruField& f : hru_fields) {
      if (!(name == f.name)) continue;
      h.*f.field = changed(h.*f.field, change);
      break;
    }
    // The daily share of the tile storage follows the drain's lag; the erosion multiplier
    // follows the practice factor.
    // Departs from changing the value alone: "tile_lag" recomputes the tile factor, without
    // which the new lag would never reach the drain's daily share and the change would do nothing.
    if (name == "tile_dtime" || name == "tile_lag") tile_lag_update(h);
    if (name == "usle_p") usle_mult_update(n);
  }
  return true;
}

// The soil values of HRU n, layer ly for the layer values. A layer outside the profile
// changes nothing.
bool soil_parm_update(int n, int ly, const PARAMETER_CHANGE& change) {
  const plat::Chr<16>& name = change.name;
  static constexpr std::string_view phys_names[] = {"z", "bd", "awc", "k", "clay", "silt", "sand", "rock"};
  static constexpr std::string_view layer_names[] = {"alb", "usle_k", "ec", "cal", "ph"};
  const bool is_phys = std::any_of(std::begin(phys_names), std::end(phys_names), [&](auto s) { return name == s; });
  const bool is_layer =
      std::any_of(std::begin(layer_names), std::end(layer_names), [&](auto s) { return name == s; });
  const bool is_profile = name == "anion_excl" || name == "crk";
  if (!is_phys && !is_layer && !is_profile && !(name == "cbn")) return false;
  auto& soils = soil_module::soil;
  if (n < 1 || !soils.in_bounds(n)) return true;
  auto& sol = soils(n);
  if (is_profile) {
    float& v = name == "crk" ? sol.crk : sol.anion_excl;
    v = changed(v, change);
    return true;
  }
  if (ly < 1 || ly > sol.nly) return true;
  if (name == "cbn") {
    auto& pools = organic_mineral_mass_module::soil1;
    if (pools.in_bounds(n) && pools(n).cbn.in_bounds(ly)) pools(n).cbn(ly) = changed(pools(n).cbn(ly), change);
    return true;
  }
  if (is_layer) {
    auto& l = sol.ly(ly);
    float& v = name == "alb" ? l.alb : name == "usle_k" ? l.usle_k : name == "ec" ? l.ec : name == "cal" ? l.cal : l.ph;
    v = changed(v, change);
    if (name == "usle_k") usle_mult_update(n);
    return true;
  }
  auto& p = sol.phys(ly);
  float& v = name == "z"      ? p.z
             : name == "bd"   ? p.bd
             : name == "awc"  ? p.awc
             : name == "k"    ? p.k
             : name == "clay" ? p.clay
             : name == "silt" ? p.silt
             : name == "sand" ? p.sand
                              : p.rock;
  v = changed(v, change);
  if (name == "z" || name == "bd" || name == "awc") {
    soil_profile_totals(n);
    retention_update(n);
  } else if (name == "k") {
    // Percolation travel time (h); a conductivity of zero keeps the shortest time.
    p.hk = p.k > 0.0f ? std::max(1.0f, (p.ul - p.fc) / p.k) : 1.0f;
  } else if (name == "clay") {
    soil_profile_totals(n);
    soil_sed_particle_fractions(n);
    retention_update(n);
  } else if (name == "silt" || name == "sand") {
    soil_sed_particle_fractions(n);
  } else if (name == "rock" && ly == 1) {
    usle_mult_update(n);
  }
  return true;
}

// The basin parameters; "surlag" refreshes every HRU's runoff lag share.
bool basin_parm_update(const PARAMETER_CHANGE& change) {
  using BP = basin_module::BASIN_PARAMETERS;
  struct BasinField {
    std::string_view name;
    float BP::*field;
  };
  static constexpr BasinField fields[] = {
      {"plaps", &BP::plaps},     {"tlaps", &BP::tlaps},     {"surlag", &BP::surlag},
      {"adj_pkr", &BP::adj_pkr}, {"prf", &BP::prf},         {"evrch", &BP::evrch},
      {"evlai", &BP::evlai},     {"ffcb", &BP::ffcb},       {"cmn", &BP::cmn},
      {"nperco", &BP::nperco},   {"pperco", &BP::pperco},   {"phoskd", &BP::phoskd},
      {"psp", &BP::psp},         {"rsdco", &BP::rsdco},     {"percop", &BP::percop},
      {"msk_co1", &BP::msk_co1}, {"msk_co2", &BP::msk_co2}, {"msk_x", &BP::msk_x},
      {"nperco_lchtile", &BP::nperco_lchtile},              {"cdn", &BP::cdn},
      {"tb_adj", &BP::tb_adj},   {"sdnco", &BP::sdnco},     {"n_updis", &BP::n_updis},
      {"p_updis", &BP::p_updis}, {"dorm_hr", &BP::dorm_hr},
  };
  auto& bp = basin_module::basin_parameters;
  for (const BasinField& f : fields) {
    if (!(change.name == f.name)) continue;
    bp.*f.field = changed(bp.*f.field, change);
    if (change.name == "surlag") {
      using namespace hru_module;
      for (int h = 1; h <= hru.ubound(); ++h) {
        if (!tconc.in_bounds(h) || !surlag_coef.in_bounds(h)) break;
        // A time of concentration of zero releases the runoff the day it forms.
        surlag_coef(h) = surface_lag_share(bp.surlag, tconc(h), time_module::sim_time.step, time_module::sim_time.dtm);
      }
    }
    return true;
  }
  return false;
}

// The aquifer parameters of aquifer n and the factors and state derived from them.
bool aquifer_parm_update(int n, const PARAMETER_CHANGE& change) {
  using AP = db_module::AQUIFER_PARAMETERS;
  struct AquField {
    std::string_view name;
    float AP::*field;
  };
  static constexpr AquField fields[] = {
      {"flo_init_mm", &AP::flo_init_mm}, {"dep_bot", &AP::dep_bot},     {"dep_wt_init", &AP::dep_wt_init},
      {"no3_init", &AP::no3_init},       {"minp_init", &AP::minp_init}, {"cbn_init", &AP::cbn_init},
      {"flo_dist", &AP::flo_dist},       {"bf_max", &AP::bf_max},       {"alpha", &AP::alpha},
      {"revap_co", &AP::revap_co},       {"deep_seep", &AP::deep_seep}, {"sp_yld", &AP::sp_yld},
      {"hlife_n", &AP::hlife_n},         {"flo_min", &AP::flo_min},     {"revap_min", &AP::revap_min},
  };
  using namespace aquifer_module;
  for (const AquField& f : fields) {
    if (!(change.name == f.name)) continue;
    if (n < 1 || !aqu_prm.in_bounds(n) || !aqu_fct.in_bounds(n) || !aqu_d.in_bounds(n)) return true;
    AP& prm = aqu_prm(n);
    prm.*f.field = changed(prm.*f.field, change);
    if (change.name == "alpha") {
      aqu_fct(n).bf_recess = std::exp(-prm.alpha);
    } else if (change.name == "sp_yld") {
      aqu_d(n).stor = prm.sp_yld * (prm.dep_bot - aqu_d(n).dep_wt) * 1000.0f;
    } else if (change.name == "hlife_n") {
      // A half-life of -0.1 days or less lets all nitrate decay within the day.
      const float hl = prm.hlife_n + 0.1f;
      aqu_fct(n).no3_keep = hl > 0.0f ? std::exp(-0.693f / hl) : 0.0f;
    }
    return true;
  }
  return false;
}

// The values of vk channel n.
bool vk_channel_parm_update(int n, const PARAMETER_CHANGE& change) {
  using VK = vk_channel_module::ZEVEVIV_CHANNEL_DYNAMIC;
  struct VkField {
    std::string_view name;
    float VK::*field;
  };
  static constexpr VkField fields[] = {
      {"chw", &VK::chw},       {"chd", &VK::chd},
      {"chs", &VK::chs},       {"chl", &VK::chl},
      {"chn", &VK::chn},       {"chk", &VK::chk},
      {"cherod", &VK::cherod}, {"cov", &VK::cov},
      {"flood_sedfrac", &VK::flood_sedfrac},
      {"d50", &VK::d50},       {"ch_clay", &VK::ch_clay},
      {"carbon", &VK::carbon}, {"ch_bd", &VK::ch_bd},
      {"chss", &VK::chss},     {"bankfull_flo", &VK::bankfull_flo},
      {"fps", &VK::fps},       {"fpn", &VK::fpn},
      {"hc_kh", &VK::hc_kh},   {"hc_hgt", &VK::hc_hgt},
      {"hc_ini", &VK::hc_ini},
  };
  auto& vk = vk_channel_module::vk_ch;
  for (const VkField& f : fields) {
    if (!(change.name == f.name)) continue;
    if (n >= 1 && vk.in_bounds(n)) vk(n).*f.field = changed(vk(n).*f.field, change);
    return true;
  }
  return false;
}

// The in-stream rates of "nutrients.cha" record n. The changes are in the file's units: the
// rates the record keeps per computation step are changed as daily rates and put back per step.
bool channel_nutrient_parm_update(int n, const PARAMETER_CHANGE& change) {
  using CN = db_module::CHANNEL_NUTRIENT_PARAMS;
  struct NutField {
    std::string_view name;
    float CN::*field;
    bool per_step;
  };
  static constexpr NutField fields[] = {
      {"rs1", &CN::rs1, true}, {"rs2", &CN::rs2, true}, {"rs3", &CN::rs3, true}, {"rs4", &CN::rs4, true},
      {"rs5", &CN::rs5, true}, {"rs6", &CN::rs6, false}, {"rs7", &CN::rs7, false}, {"rk1", &CN::rk1, true},
      {"rk2", &CN::rk2, true}, {"rk3", &CN::rk3, true}, {"rk4", &CN::rk4, true}, {"rk5", &CN::rk5, false},
      {"rk6", &CN::rk6, false}, {"bc1", &CN::bc1, true}, {"bc2", &CN::bc2, true}, {"bc3", &CN::bc3, true},
      {"bc4", &CN::bc4, true},
  };
  auto& nut = db_module::ch_nut;
  for (const NutField& f : fields) {
    if (!(change.name == f.name)) continue;
    if (n < 1 || !nut.in_bounds(n)) return true;
    float& v = nut(n).*f.field;
    const int nstep = time_module::sim_time.step;
    const float steps = f.per_step && nstep > 1 ? static_cast<float>(nstep) : 1.0f;
    v = changed(v * steps, change) / steps;
    return true;
  }
  return false;
}

// The water quality of "cha" channel n; a channel outside the "cha" channels changes nothing.
bool channel_quality_parm_update(int n, const PARAMETER_CHANGE& change) {
  using WQ = cha_sed_module::CHANNEL_WATER_QUALITY;
  struct QualityField {
    std::string_view name;
    float WQ::*field;
  };
  static constexpr QualityField fields[] = {
      {"rch_dox", &WQ::rch_dox},   {"rch_cbod", &WQ::rch_cbod}, {"algae", &WQ::algae},
      {"organicn", &WQ::organicn}, {"ammonian", &WQ::ammonian}, {"nitriten", &WQ::nitriten},
      {"organicp", &WQ::organicp}, {"disolvp", &WQ::disolvp},
  };
  auto& wq = cha_sed_module::cha_wq;
  for (const QualityField& f : fields) {
    if (!(change.name == f.name)) continue;
    if (n < 1 || !wq.in_bounds(n)) return true;
    float& v = wq(n).*f.field;
    v = changed(v, change);
    return true;
  }
  return false;
}

// Fraction of an amount left after one day of decay with the given half-life (days).
float decay_keep(float hlife) { return hlife > 0.0f ? std::exp(-0.693f / hlife) : 0.0f; }

// The properties of pesticide record n; a half-life change refreshes its daily decay factor.
bool pesticide_parm_update(int n, const PARAMETER_CHANGE& change) {
  using PR = db_module::PESTICIDE_RECORD;
  struct PestField {
    std::string_view name;
    float PR::*field;
  };
  static constexpr PestField fields[] = {
      {"pst_koc", &PR::koc},           {"pst_washoff", &PR::washoff},   {"pst_foliar_hlife", &PR::foliar_hlife},
      {"pst_soil_hlife", &PR::soil_hlife}, {"pst_solub", &PR::solub},   {"pst_aq_hlife", &PR::aq_hlife},
      {"pst_aq_volat", &PR::aq_volat}, {"pst_aq_settle", &PR::aq_settle}, {"pst_aq_resus", &PR::aq_resus},
      {"pst_ben_hlife", &PR::ben_hlife}, {"pst_ben_bury", &PR::ben_bury}, {"pst_ben_act_dep", &PR::ben_act_dep},
  };
  auto& db = db_module::pestdb;
  for (const PestField& f : fields) {
    if (!(change.name == f.name)) continue;
    if (n < 1 || !db.in_bounds(n)) return true;
    PR& p = db(n);
    p.*f.field = changed(p.*f.field, change);
    if (db_module::pestcp.in_bounds(n)) {
      auto& d = db_module::pestcp(n);
      d.foliar = decay_keep(p.foliar_hlife);
      d.soil = decay_keep(p.soil_hlife);
      d.aq = decay_keep(p.aq_hlife);
      d.ben = decay_keep(p.ben_hlife);
    }
    return true;
  }
  return false;
}

// The values of reservoir n, reached through the reservoir's own links to the hydrology,
// sediment and nutrient records it uses. Spillway volumes change in ha-m and nutrient settling
// rates in m/year, the units of the input files; the values derived from them follow.
bool reservoir_parm_update(int n, const PARAMETER_CHANGE& change) {
  namespace rm = reservoir_module;
  namespace db = db_module;
  const plat::Chr<16>& name = change.name;
  const bool spillway = name == "esa" || name == "evol" || name == "psa" || name == "pvol";
  const bool hydrology = name == "k_res" || name == "evrsv";
  static constexpr std::string_view stored_names[] = {"vol", "sed", "orgp", "orgn", "solp", "no3", "nh3", "no2"};
  const bool stored = std::any_of(std::begin(stored_names), std::end(stored_names), [&](auto s) { return name == s; });
  static constexpr std::string_view nut_names[] = {"psetlr1", "psetlr2", "nsetlr1", "nsetlr2", "chlar", "seccir"};
  const bool nutrient = std::any_of(std::begin(nut_names), std::end(nut_names), [&](auto s) { return name == s; });
  if (!spillway && !hydrology && !stored && !nutrient && !(name == "nsed")) return false;
  if (n < 1 || !rm::res_ob.in_bounds(n)) return true;
  rm::RESERVOIR_DATA& r = rm::res_ob(n);
  const rm::RES_DATABASE_LINKS link =
      rm::res_links.in_bounds(r.props) ? rm::res_links(r.props) : rm::RES_DATABASE_LINKS{};
  if (spillway) {
    if (name == "psa" || name == "esa") {
      float& a = name == "psa" ? r.psa : r.esa;
      a = changed(a, change);
    } else {
      float& v = name == "pvol" ? r.pvol : r.evol;
      v = changed(v / 10000.0f, change) * 10000.0f;
    }
    r.weir_hgt = r.psa > 0.0f ? r.pvol / (r.psa * 10000.0f) : 0.0f;
    const SurfaceAreaRelation s = res_surface_area_relation(r.psa, r.pvol, r.esa, r.evol);
    r.br1 = s.br1;
    r.br2 = s.br2;
  } else if (hydrology) {
    if (link.hyd < 1 || !db::res_hyddb.in_bounds(link.hyd)) return true;
    auto& h = db::res_hyddb(link.hyd);
    float& v = name == "k_res" ? h.k_res : h.evrsv;
    v = changed(v, change);
  } else if (name == "nsed") {
    if (link.sed < 1 || !db::res_seddb.in_bounds(link.sed)) return true;
    db::res_seddb(link.sed).nsed = changed(db::res_seddb(link.sed).nsed, change);
  } else if (stored) {
    // The water (m^3) and masses (kg) the reservoir holds.
    if (!rm::res_stor.in_bounds(n)) return true;
    hydrograph_module::HYDROGRAPH& st = rm::res_stor(n);
    float& v = name == "vol"    ? st.flo
               : name == "sed"  ? st.sed
               : name == "orgp" ? st.sedp
               : name == "orgn" ? st.orgn
               : name == "solp" ? st.solp
               : name == "no3"  ? st.no3
               : name == "nh3"  ? st.nh3
                                : st.no2;
    v = changed(v, change);
  } else {
    if (link.nut < 1 || !db::res_nut.in_bounds(link.nut)) return true;
    auto& p = db::res_nut(link.nut);
    if (name == "chlar" || name == "seccir") {
      float& v = name == "chlar" ? p.chlar : p.seccir;
      v = changed(v, change);
    } else {
      float& v = name == "psetlr1"   ? p.psetlr1
                 : name == "psetlr2" ? p.psetlr2
                 : name == "nsetlr1" ? p.nsetlr1
                                     : p.nsetlr2;
      v = changed(v * 365.0f, change) / 365.0f;
    }
  }
  return true;
}

// The first two numeric constants of action ly of release table n.
bool release_parm_update(int n, int ly, const PARAMETER_CHANGE& change) {
  const bool first = change.name == "drawdown_days";
  if (!first && !(change.name == "withdraw_rate")) return false;
  auto& tables = decision_table_module::res_rel_dtbls;
  if (n < 1 || !tables.in_bounds(n)) return true;
  auto& d = tables(n);
  if (ly < 1 || ly > d.num_acts || !d.acts.in_bounds(ly)) return true;
  float& v = first ? d.acts(ly).const1 : d.acts(ly).const2;
  v = changed(v, change);
  return true;
}

// The retention of the dry condition and the retention curve of an hru_lte element, from the
// curve number of its record, its available and saturation water and the wet point of its curve.
void hlt_retention_update(hru_lte_module::HRU_LTE_ELEMENT& e, const hru_lte_module::HRU_LTE_DATA& d) {
  const float c = d.cn2;
  e.cn2 = std::clamp(c, 35.0f, 98.0f);
  float cn1 = c - 20.0f * (100.0f - c) / (std::exp(2.533f - 0.063f * (100.0f - c)) + 100.0f - c);
  cn1 = std::max(cn1, 0.4f * c);
  e.smx = cn1 > 0.0f ? 254.0f * (100.0f / cn1 - 1.0f) : 0.0f;
  // Without a soil (texture not found) the element has no curve.
  if (e.ul <= 0.0f) return;
  const float cn3 = c * std::exp(0.00673f * (100.0f - c));
  const float r1 = e.smx > 0.0f && cn3 > 0.0f ? 1.0f - 254.0f * (100.0f / cn3 - 1.0f) / e.smx : 0.0f;
  const float r2 = e.smx > 0.0f ? 1.0f - 2.54f / e.smx : 0.0f;
  const float x1 = e.awc + d.cn3_swf * (e.ul - e.awc);
  scurve_coefficients(r1, r2, x1, e.ul, e.scurve_a, e.scurve_b);
}

// The percolation travel time (h) of an hru_lte element from its water above field capacity.
void hlt_travel_time_update(hru_lte_module::HRU_LTE_ELEMENT& e) {
  if (e.ul <= 0.0f) return;
  e.hk = e.scon > 0.0f ? std::max(2.0f, (e.ul - e.awc) / e.scon) : 2.0f;
}

// The values of hru_lte element n: those of the "hru-lte.hru" record the element uses (elements
// sharing a record share its change) and the element's own values derived from them. Values
// are changed in the file's units: the time of concentration in minutes, the baseflow
// recession as its daily rate.
bool hru_lte_parm_update(int n, const PARAMETER_CHANGE& change) {
  using HD = hru_lte_module::HRU_LTE_DATA;
  struct LteField {
    std::string_view name;
    float HD::*field;
  };
  static constexpr LteField fields[] = {
      {"cn2_lte", &HD::cn2},        {"etco_lte", &HD::etco},         {"tc_lte", &HD::tc},
      {"soildep_lte", &HD::soildep}, {"slope_lte", &HD::slope},      {"slopelen_lte", &HD::slopelen},
      {"sy_lte", &HD::sy},          {"abf_lte", &HD::abf},           {"revapc_lte", &HD::revapc},
      {"percc_lte", &HD::percc},    {"sw_lte", &HD::sw},             {"gw_lte", &HD::gw},
      {"gwflow_lte", &HD::gwflow},  {"gwdeep_lte", &HD::gwdeep},     {"snow_lte", &HD::snow},
      {"uslek_lte", &HD::uslek},    {"uslec_lte", &HD::uslec},       {"uslep_lte", &HD::uslep},
      {"uslels_lte", &HD::uslels},
  };
  const plat::Chr<16>& name = change.name;
  const LteField* field = nullptr;
  for (const LteField& f : fields)
    if (name == f.name) field = &f;
  if (!field && !(name == "awc_lte")) return false;
  auto& elems = hru_lte_module::hlt;
  auto& recs = hru_lte_module::hlt_db;
  if (n < 1 || !elems.in_bounds(n)) return true;
  hru_lte_module::HRU_LTE_ELEMENT& e = elems(n);
  if (e.props < 1 || !recs.in_bounds(e.props)) return true;
  HD& d = recs(e.props);
  if (name == "awc_lte") {
    // Available water (mm): the change value and the upper limit are given per mm of soil.
    PARAMETER_CHANGE scaled = change;
    scaled.val = change.val * e.soildep;
    scaled.absmax = change.absmax * e.soildep;
    e.awc = changed(e.awc, scaled);
    hlt_travel_time_update(e);
    hlt_retention_update(e, d);
    return true;
  }
  float& v = d.*field->field;
  if (name == "tc_lte") {
    v = changed(v / 60.0f, change) * 60.0f;  // seconds once set up
    e.tc = v;
  } else if (name == "abf_lte") {
    // The record keeps the daily recession factor exp(-abf).
    const float rate = v > 0.0f ? -std::log(v) : 0.0f;
    v = std::exp(-changed(rate, change));
  } else {
    v = changed(v, change);
  }
  if (name == "cn2_lte") {
    hlt_retention_update(e, d);
  } else if (name == "etco_lte") {
    e.etco = d.etco;
  } else if (name == "revapc_lte") {
    e.revapc = d.revapc;
  } else if (name == "soildep_lte") {
    // Available and saturation water are shares of the soil depth.
    const float old = e.soildep;
    e.soildep = d.soildep;
    if (old > 0.0f) {
      e.awc *= e.soildep / old;
      e.ul *= e.soildep / old;
    }
    hlt_travel_time_update(e);
    hlt_retention_update(e, d);
  } else if (name == "sw_lte") {
    e.sw = d.sw * e.awc;
  } else if (name == "slope_lte" || name == "slopelen_lte") {
    const float sn = std::sin(std::atan(d.slope));
    d.uslels = std::pow(d.slopelen / 22.128f, 0.6f * (1.0f - std::exp(-35.835f * d.slope))) *
               (65.41f * sn * sn + 4.56f * sn + 0.065f);
  }
  if (name == "slope_lte" || name == "slopelen_lte" || name == "uslek_lte" || name == "uslec_lte" ||
      name == "uslep_lte" || name == "uslels_lte")
    e.usle_mult = d.uslek * 11.8f * d.uslep * d.uslels * d.uslec;
  return true;
}

}  // namespace

void cal_parm_update(int n, int ly, const PARAMETER_CHANGE& change) {
  if (hru_parm_update(n, change)) return;
  if (soil_parm_update(n, ly, change)) return;
  if (basin_parm_update(change)) return;
  if (channel_nutrient_parm_update(n, change)) return;
  if (channel_quality_parm_update(n, change)) return;
  if (pesticide_parm_update(n, change)) return;
  if (vk_channel_parm_update(n, change)) return;
  if (reservoir_parm_update(n, change)) return;
  if (release_parm_update(n, ly, change)) return;
  if (aquifer_parm_update(n, change)) return;
  if (hru_lte_parm_update(n, change)) return;
  if (gwflow_parm_update(n, change)) return;
}
