// Chandeg channel initialisation: each channel takes the parameters of its "hyd-sed-lte.cha"
// record (through its "channel-lte.cha" record), its rating table and routing coefficients,
// and its initial water and constituents.
#include "water_bodies/channel_init.h"

#include <algorithm>
#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_read.h"
#include "constituents/salt_read.h"
#include "constituents/water_body_ini_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/basin_module.h"
#include "input/channel_db.h"
#include "input/channel_read.h"
#include "input/chem_db.h"
#include "input/con_support.h"
#include "input/database_counts_module.h"
#include "input/object_record.h"
#include "input/path_water_db.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/vk_channel_module.h"
#include "water_bodies/water_body_settling.h"

using namespace vk_channel_module;
using hydrograph_module::hyd_conc_to_mass;
using hydrograph_module::hyd_mult_const;

void vk_channel_allocate_read() {
  vk_channel_records_ensure(object_counts_module::object_counts.chandeg);
  channel_lte_read();
}

namespace {

// The "hyd-sed-lte.cha" record of channel ich, through the "channel-lte.cha" record that its
// object's data number selects. A channel without a "channel-lte.cha" record is reported and
// reads through the default record, which names the first "hyd-sed-lte.cha" record as an
// unresolved name does; without any "hyd-sed-lte.cha" record it keeps the channel defaults.
db_module::CHANNEL_HYD_SED_PARAMS hyd_sed_of(int ich, const objects_module::SPATIAL_OBJECT& ob, int& lte_idx) {
  const auto& hs = db_module::hyd_sed;
  lte_idx = ob.props;
  // A record number that "channel-lte.cha" does not give would run the channel on the default
  // record: the set-up stops at the channel's connection line.
  dbio::require_object_record(con_file_name(ob.itype) + " line " + std::to_string(ob.con_line) + " (channel " +
                                  ob.name.str() + ")",
                              {input_file_module::input_file_names.channel.channel_lte_cha, "channel",
                               vk_lte.ubound() >= 1 ? 1 : 0, vk_lte.ubound()},
                              lte_idx, vk_lte.in_bounds(lte_idx) && !vk_lte(lte_idx).name.blank());
  // Record 0 is the default record, which the channel names or takes without a file: only a
  // record the table does not hold is reported, and the channel takes the default record.
  if (!vk_lte.in_bounds(lte_idx)) {
    dbio::diag(plat::NoteEffect::changes_results, ob.name, " channel record " + std::to_string(ob.props) +
                                                            " not found (channel-lte.cha); the default record is used");
    lte_idx = 0;
  }
  const int h = vk_lte(lte_idx).hyd_idx;
  if (hs.in_bounds(h) && h >= 1 && h <= database_counts_module::database_counts.hyd_sed_lte_count) return hs(h);
  db_module::CHANNEL_HYD_SED_PARAMS d;
  const ZEVEVIV_CHANNEL_DYNAMIC dflt;
  d.name = vk_ch(ich).name.view();
  d.chw = dflt.chw;
  d.chd = dflt.chd;
  d.chs = dflt.chs;
  d.chl = dflt.chl;
  return d;
}

// Pass 1: parameters, rating table and routing coefficients.
void channel_parameters(int ich) {
  const int iob = object_counts_module::object_counts.first_chandeg + ich - 1;
  const auto& ob = objects_module::spatial_object(iob);
  ZEVEVIV_CHANNEL_DYNAMIC& ch = vk_ch(ich);
  ch.obj_no = iob;
  int lte_idx = 0;
  const db_module::CHANNEL_HYD_SED_PARAMS hs = hyd_sed_of(ich, ob, lte_idx);
  ch.name = hs.name.view();
  ch.hs_label = hs.hs_text.view();
  ch.chw = hs.chw;
  ch.chd = hs.chd;
  ch.chl = hs.chl;
  ch.chk = hs.chk;
  ch.cherod = hs.cherod;
  ch.cov = hs.cov;
  ch.d50 = hs.d50;
  ch.ch_clay = hs.ch_clay;
  ch.carbon = hs.carbon;
  ch.ch_bd = hs.ch_bd;
  ch.chss = hs.chss;
  ch.fpn = hs.fpn;
  ch.chs = hs.chs < 1.e-9f ? 1.e-6f : hs.chs;
  ch.chn = hs.chn < 1.e-9f ? 0.05f : hs.chn;
  ch.shape_co = std::max(1.05f, hs.sinuosity);
  ch.flood_sedfrac = hs.flood_sedfrac >= 1.e-6f ? hs.flood_sedfrac : 0.5f;
  ch.bankfull_flo = hs.bankfull_flo > 1.e-6f ? hs.bankfull_flo : 0.0f;
  const float fps = std::min(ch.chs, hs.fps);
  ch.fps = fps > 1.e-6f ? fps : 1.e-5f;
  // The headcut seed holds zeros, so no channel has a headcut unless calibration sets one.
  ch.hc_kh = vk_hc_seed(5);
  ch.hc_hgt = vk_hc_seed(6);
  ch.hc_ini = vk_hc_seed(7);
  ch.hc_co = ch.hc_kh > 1.e-6f ? std::max(0.0f, (17.83f - 15.0f * ch.cov + 16.56f * ch.hc_kh) * 0.37f) : 0.0f;

  rating_table_build(ich);
  VK_CHANNEL_GEOMETRY& g = vk_ch_geo(ich);
  float z = ch.chss;
  g.wid_btm = channel_bottom_width(ch.chw, std::max(ch.chd, 0.0f), z);
  g.dep_bf = ch.chd;
  vk_channel_muskingum_init(ich);
  ch.in1_vol = 0.0f;
  ch.out1_vol = 0.0f;
  // A dry first day routes its storage with the travel time at low flow.
  ch.ttime_last = rating_tables(ich).point(1).ttime;
}

// Pass 2: initial water and organic-mineral masses from the channel's "om_water.ini" record.
void channel_storage(int ich) {
  ZEVEVIV_CHANNEL_DYNAMIC& ch = vk_ch(ich);
  if (ch.chl > 0.001f) {
    const int ob_props = objects_module::spatial_object(ch.obj_no).props;
    const int lte_idx = vk_lte.in_bounds(ob_props) ? ob_props : 0;
    const int iset = vk_lte(lte_idx).init_idx;
    const auto& xref = db_module::ini_xref;
    const int om = xref.in_bounds(iset) ? xref(iset).om_idx : 1;
    const auto& om_ini = water_body_ini_module::om_water_ini;
    HYDROGRAPH init = om_ini.in_bounds(om) ? om_ini(om) : hydrograph_module::hyd_zero;
    water_body_starting_oxygen(init);
    tot_stor(ich) = init;
    rating_by_depth(ich, ch.chd * init.flo);
    VK_RATING_TABLE& t = rating_tables(ich);
    t.in1 = rating_result;
    t.out1 = rating_result;
    tot_stor(ich).flo = rating_result.vol;
    hyd_conc_to_mass(tot_stor(ich));
    // The daily step keeps one store, the reach's, and never reads the flood plain's: water started
    // there would neither flow nor be printed, so above the banks it starts in the reach's store.
    if (init.flo <= 1.0f || rating_result.vol <= 0.0f || basin_module::basin_codes.channel_routing == 0) {
      ch_stor(ich) = tot_stor(ich);
      fp_stor(ich) = hydrograph_module::hyd_zero;
    } else {
      const float f = rating_result.vol_ch / rating_result.vol;
      ch_stor(ich) = hyd_mult_const(f, tot_stor(ich));
      fp_stor(ich) = hyd_mult_const(1.0f - f, tot_stor(ich));
    }
  } else {
    ch_stor(ich) = hydrograph_module::hyd_zero;
    fp_stor(ich) = hydrograph_module::hyd_zero;
  }
  ch_stor_ini(ich) = ch_stor(ich);
  fp_stor_ini(ich) = fp_stor(ich);
}

// Index of channel ich's initial set in the cross-reference table (1 when unresolved).
const db_module::CHANNEL_INIT_LINKS unresolved_links{};

int channel_init_set(int ich) {
  const int ob_props = objects_module::spatial_object(vk_ch(ich).obj_no).props;
  const int lte_idx = vk_lte.in_bounds(ob_props) ? ob_props : 0;
  return vk_lte(lte_idx).init_idx;
}

const db_module::CHANNEL_INIT_LINKS& channel_xref(int ich) {
  const int iset = channel_init_set(ich);
  return db_module::ini_xref.in_bounds(iset) ? db_module::ini_xref(iset) : unresolved_links;
}

// Passes 3 to 5: pesticides in water and bed, pathogens, then the salt ions and other
// constituents from the sets that "initial.cha_cs" names.
void channel_constituents(int ich) {
  const auto& cat = constituent_mass_module::constituent_catalog;
  const ZEVEVIV_CHANNEL_DYNAMIC& ch = vk_ch(ich);
  const auto& x = channel_xref(ich);
  if (cat.pest_list.num > 0) {
    const auto& sets = water_body_ini_module::pest_water_ini;
    for (int p = 1; p <= cat.pest_list.num; ++p) {
      const int idb = cat.pest_list.db_index.in_bounds(p) ? cat.pest_list.db_index(p) : 0;
      const bool have_db = db_module::pestdb.in_bounds(idb) && idb > 0;
      float water = 0.0f, benthic = 0.0f;
      if (sets.in_bounds(x.pest_idx) && sets(x.pest_idx).water.in_bounds(p)) {
        water = sets(x.pest_idx).water(p);
        benthic = sets(x.pest_idx).benthic(p);
      }
      const float act_dep = have_db ? db_module::pestdb(idb).ben_act_dep : 0.0f;
      const float mol_wt = have_db ? db_module::pestdb(idb).mol_wt : 0.0f;
      ch_water(ich).pest(p) = water * ch_stor(ich).flo * 1000.0f;
      ch_benthic(ich).pest(p) = benthic * act_dep * 1.e6f * ch.chw * ch.chl;
      // Benthic mixing velocity; a pesticide without a molecular weight does not mix.
      vk_ch(ich).pest_mix(p) =
          mol_wt > 0.0f ? 0.19f * (1.0f - ch.ch_bd / 2.65f) * std::pow(mol_wt, -0.6666f) : 0.0f;
    }
  }
  if (cat.path_list.num > 0) {
    const auto& sets = db_module::path_water_sets;
    for (int p = 1; p <= cat.path_list.num; ++p) {
      if (sets.in_bounds(x.path_idx) && sets(x.path_idx).water.in_bounds(p)) {
        ch_water(ich).path(p) = sets(x.path_idx).water(p);
        ch_benthic(ich).path(p) = sets(x.path_idx).benthic(p);
      }
    }
  }
  // Salt ions and other constituents are in all the reach's water, banks and flood plain.
  if (cat.salt_list.num > 0)
    salt_channel_initial(channel_init_set(ich), tot_stor(ich).flo, ch_water(ich).salt, ch_water(ich).salt_conc);
  if (cat.cs_list.num > 0) cs_channel_initial(channel_init_set(ich), tot_stor(ich).flo, ch_water(ich).cs);
}

}  // namespace

void vk_channel_init() {
  const int n = object_counts_module::object_counts.chandeg;
  for (int ich = 1; ich <= n; ++ich) channel_parameters(ich);
  for (int ich = 1; ich <= n; ++ich) channel_storage(ich);
  for (int ich = 1; ich <= n; ++ich) channel_constituents(ich);
}
