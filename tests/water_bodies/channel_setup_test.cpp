// Channel set-up: the "channel-lte.cha" reader, the chandeg initialisation, the flood-plain
// HRU lists and the geometry and bed material of "cha" channels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "calibration/cal_parm_update.h"
#include "channel_support.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/salt_module.h"
#include "constituents/water_body_ini_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "input/channel_db.h"
#include "input/channel_read.h"
#include "input/database_counts_module.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"
#include "support/stop_capture.h"
#include "water_bodies/cha_sed_module.h"
#include "water_bodies/cha_sediment.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/channel_init.h"
#include "water_bodies/channel_setup.h"
#include "water_bodies/floodplain_lists.h"
#include "water_bodies/vk_channel_module.h"

using namespace vk_channel_module;
using channel_test::con_file;
using channel_test::con_line;

namespace {

const char* hyd_sed_file =
    "hyd-sed-lte.cha: test\n"
    "name order wd dp slp len mann k erod cov sinu vcr d50 clay carbon dry_bd side_slp bankfull fps fpn n_conc p_conc p_bio\n"
    "hs_main main 8.0 1.2 0.002 3.0 0.04 1.0 0.001 0.2 1.2 0.5 5.0 20 0.04 1.4 2.0 0 0.001 0.1 0 0 0\n"
    "hs_flat flat 4.0 1.0 0.0 0.0005 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0 0 1.4 1.0 0 0.0 0.1 0 0 0\n";

}  // namespace

TEST(ChannelSetup, LteRecordsByIdAndNamesResolvedOrReported) {
  channel_test::ChannelProject p(3);
  p.put("hyd-sed-lte.cha", hyd_sed_file);
  p.put("channel-lte.cha",
        "channel-lte.cha: test\nid name init hyd sed nut\n"
        "1 c1 null hs_main null null\n"
        "2 c2 null hs_flat null null\n"
        "5 c5 null hs_main null null\n"
        "x broken line\n");
  hyd_sed_lte_read();
  channel_lte_read();
  ASSERT_EQ(vk_lte.lbound(), 0);
  ASSERT_EQ(vk_lte.ubound(), 5);  // ids need not be consecutive
  EXPECT_EQ(vk_lte(1).hyd_idx, 1);
  EXPECT_EQ(vk_lte(2).hyd_idx, 2);
  EXPECT_EQ(vk_lte(3).name, "");  // no line: the defaults
  EXPECT_EQ(vk_lte(5).hyd_idx, 1);
  plat::close_unit(9001);
  const std::string diag = p.get("diagnostics.out");
  EXPECT_NE(diag.find("channel-lte.cha"), std::string::npos);  // the line without an id
}

// A hydrology-sediment record that "hyd-sed-lte.cha" lacks would run the channel on its first
// record: the read stops at the channel's line, naming the name and the file searched.
TEST(ChannelSetup, LteRecordNamingAMissingHydrologyStops) {
  channel_test::ChannelProject p(3);
  p.put("hyd-sed-lte.cha", hyd_sed_file);
  p.put("channel-lte.cha", "channel-lte.cha: test\nid name init hyd sed nut\n1 c1 null hs_main null null\n"
                           "5 c5 null hs_missing null null\n");
  hyd_sed_lte_read();
  test_support::expect_stop_with(test_support::run_capturing_stop([] { channel_lte_read(); }),
                                 "channel-lte.cha line 4: channel record c5 names channel hydrology-sediment "
                                 "\"hs_missing\", but the channel hydrology-sediment database \"hyd-sed-lte.cha\" "
                                 "does not hold it");
}

// A bankfull factor of 0 (or below) puts the flood-plain threshold at 0, so that every day with
// flow deposits on the flood plain: the run goes on, and one line of "diagnostics.out" names the
// record that does it.
TEST(ChannelSetup, BankfullFactorOfZeroIsNamedInTheDiagnostics) {
  channel_test::ChannelProject p(2);
  p.put("hyd-sed-lte.cha",
        "hyd-sed-lte.cha: test\n"
        "name order wd dp slp len mann k erod cov sinu vcr d50 clay carbon dry_bd side_slp bankfull fps fpn n_conc p_conc p_bio\n"
        "hs_fit main 8.0 1.2 0.002 3.0 0.04 1.0 0.001 0.2 1.2 0.5 5.0 20 0.04 1.4 2.0 1.0 0.001 0.1 0 0 0\n"
        "hs_zero main 8.0 1.2 0.002 3.0 0.04 1.0 0.001 0.2 1.2 0.5 5.0 20 0.04 1.4 2.0 0.0 0.001 0.1 0 0 0\n");
  hyd_sed_lte_read();
  plat::close_unit(9001);
  const std::string diag = p.get("diagnostics.out");
  const std::string line = "hyd-sed-lte.cha line 4: hs_zero: bankfull is 0 or less";
  EXPECT_NE(diag.find(line), std::string::npos) << diag;
  EXPECT_EQ(diag.find("bankfull is 0 or less"), diag.rfind("bankfull is 0 or less")) << diag;  // one line
  EXPECT_EQ(diag.find("hs_fit"), std::string::npos) << diag;
}

TEST(ChannelSetup, ChandegInitialisationDefaultsAndGuards) {
  channel_test::ChannelProject p(2);
  p.put("chandeg.con", con_file(con_line(1, "main", 100.f, "out 1 tot 1.0", 1) + con_line(2, "flat", 10.f, "out 1 tot 1.0", 2)));
  p.put("outlet.con", con_file(con_line(1, "out", 0.f)));
  p.put("hyd-sed-lte.cha", hyd_sed_file);
  p.put("channel-lte.cha",
        "channel-lte.cha: test\nid name init hyd sed nut\n1 c1 null hs_main null null\n2 c2 null hs_flat null null\n");
  p.connect();
  hyd_sed_lte_read();
  vk_channel_allocate_read();
  vk_channel_init();
  const auto& main = vk_ch(1);
  EXPECT_EQ(main.name, "hs_main");
  EXPECT_FLOAT_EQ(main.fps, 0.001f);       // not steeper than the channel
  EXPECT_FLOAT_EQ(main.shape_co, 1.2f);
  EXPECT_FLOAT_EQ(main.cov, 0.2f);
  EXPECT_EQ(main.obj_no, object_counts_module::object_counts.first_chandeg);
  const auto& flat = vk_ch(2);
  EXPECT_FLOAT_EQ(flat.chs, 1.e-6f);       // no slope
  EXPECT_FLOAT_EQ(flat.chn, 0.05f);        // no roughness
  EXPECT_FLOAT_EQ(flat.fps, 1.e-5f);       // no flood-plain slope
  EXPECT_FLOAT_EQ(flat.shape_co, 1.05f);
  EXPECT_FLOAT_EQ(flat.flood_sedfrac, 0.5f);
  // A channel of 0.5 m holds no water but has its rating table.
  EXPECT_FLOAT_EQ(ch_stor(2).flo, 0.f);
  EXPECT_GT(rating_tables(2).point(2).vol, 0.f);
  // The bottom width of the rating trapezoid: 8 - 2 x 1.2 x 2 = 3.2 m.
  EXPECT_NEAR(vk_ch_geo(1).wid_btm, 3.2f, 1e-5f);
  EXPECT_FLOAT_EQ(vk_ch_geo(1).dep_bf, 1.2f);
}

TEST(ChannelSetup, ChaGeometryAndBedMaterialByHand) {
  channel_test::ChannelProject p(0, 0, 1);
  p.put("channel.con", con_file(con_line(1, "cha1", 10.f, "", 1)));
  p.put("hydrology.cha", "hydrology.cha: test\nname wd dp slp len mann s6 s7 s8 side\nh1 2.0 1.0 0.001 1.0 0.04 0 0 0 2.0\n");
  p.put("channel.cha", "channel.cha: test\nid name init hyd sed nut\n1 cha1 null h1 s1 null\n");
  p.put("sediment.cha",
        "sediment.cha: test\nname fac_opt bed_fac bnk_fac bed_co bnk_co bed_kd bnk_kd bed_d50 bnk_d50 bed_tc bnk_tc m1 m2 m3 m4 m5 m6 m7 m8 m9 m10 m11 m12\n"
        "s1 1 0 0.5 0 0 0 0 3 50 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
  p.connect();
  read_hydrology_cha();
  sediment_cha_read();
  channel_cha_read();
  cha_sed_module::cha_bed.allocate(1, 1);
  cha_sed_module::cha_geo.allocate(1, 1);
  cha_geometry_init(1);
  // w 2, d 1, z 2: the sides would meet, so the bottom is 1 m and the side slope 0.5.
  const auto& g = cha_sed_module::cha_geo(1);
  EXPECT_NEAR(g.wid_btm, 1.f, 1e-6f);
  EXPECT_NEAR(g.area_bf, 1.5f, 1e-6f);
  EXPECT_NEAR(g.flo_bf, 0.6929662f, 1e-5f);
  EXPECT_NEAR(g.vel_bf, 0.4619775f, 1e-5f);
  EXPECT_NEAR(g.cel_bf, 0.7699625f, 1e-5f);
  EXPECT_NEAR(g.tt_bf, 0.3607679f, 1e-5f);
  EXPECT_NEAR(g.vel_01, 0.1500786f, 1e-5f);
  EXPECT_NEAR(g.tt_01, 1.110529f, 1e-4f);

  const int props = objects_module::spatial_object(object_counts_module::object_counts.first_cha).props;
  cha_bed_material_init(props, 1);
  const auto& m = cha_sed_module::cha_bed(1);
  // Bed 3 micrometres: clay; banks 50 micrometres (0.05 mm): silt.
  EXPECT_FLOAT_EQ(m.bed_cla, 0.65f);
  EXPECT_FLOAT_EQ(m.bed_san, 0.15f);
  EXPECT_FLOAT_EQ(m.bnk_sil, 0.65f);
  EXPECT_FLOAT_EQ(m.bnk_gra, 0.05f);
  const auto& s = cha_sed_module::cha_sed(1);
  EXPECT_FLOAT_EQ(s.bed_fac, 1.f);   // factor option: 0 became 1
  EXPECT_FLOAT_EQ(s.mon_fac[6], 1.f);  // no monthly factors: the bed factor
  EXPECT_NEAR(s.bed_tc, 20.2712f, 1e-3f);  // silt + clay 80 %, factor 1
  EXPECT_NEAR(s.bnk_tc, 10.1356f, 1e-3f);  // silt + clay 80 % too, factor 0.5
}

TEST(ChannelSetup, SizeClassBoundaries) {
  struct Case {
    float d50, san, sil, cla, gra;
  } cases[] = {
      {5.f, 0.15f, 0.15f, 0.65f, 0.05f},     // 0.005 mm: clay
      {50.f, 0.15f, 0.65f, 0.15f, 0.05f},    // 0.05 mm: silt
      {2000.f, 0.65f, 0.15f, 0.15f, 0.05f},  // 2 mm: sand
      {2001.f, 0.15f, 0.15f, 0.05f, 0.65f},  // gravel
  };
  for (const Case& c : cases) {
    float san, sil, cla, gra;
    cha_size_fractions(c.d50, san, sil, cla, gra);
    EXPECT_FLOAT_EQ(san, c.san) << c.d50;
    EXPECT_FLOAT_EQ(sil, c.sil) << c.d50;
    EXPECT_FLOAT_EQ(cla, c.cla) << c.d50;
    EXPECT_FLOAT_EQ(gra, c.gra) << c.d50;
  }
}

TEST(ChannelSetup, FloodPlainListsMapRoutingUnitElementsToHrus) {
  channel_test::ChannelProject p(1);
  vk_channel_records_ensure(1);
  hru_module::hru.allocate(0, 5);
  for (int h = 1; h <= 5; ++h) hru_module::hru(h).area_ha = 10.f * static_cast<float>(h);
  // Routing unit 1 lists elements 7, 8, 9: HRUs 2 and 5 and an outlet.
  auto& el = ru_module::ru_elem;
  el.allocate(1, 9);
  el(7).obtyp = "hru";
  el(7).obtyp_no = 2;
  el(8).obtyp = "hru";
  el(8).obtyp_no = 5;
  el(9).obtyp = "out";
  el(9).obtyp_no = 1;
  ru_module::ru_def.allocate(1, 1);
  ru_module::ru_def(1).elem_tot = 3;
  ru_module::ru_def(1).elem.allocate(1, 3);
  ru_module::ru_def(1).elem(1) = 7;
  ru_module::ru_def(1).elem(2) = 8;
  ru_module::ru_def(1).elem(3) = 9;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> elements;
    std::vector<int> hrus;
    float ha;
  } cases[] = {
      {"one routing unit: its HRU elements", {{"ru", 1}}, {2, 5}, 70.f},
      {"an HRU and a routing unit", {{"hru", 1}, {"ru", 1}}, {1, 2, 5}, 80.f},
      {"other types add nothing", {{"res", 1}, {"hru", 3}}, {3}, 30.f},
      {"no elements", {}, {}, 0.f},
  };
  for (const Case& c : cases) {
    auto& fp = vk_ch(1).fp;
    fp = {};
    fp.num = static_cast<int>(c.elements.size());
    fp.obtyp.allocate(1, fp.num);
    fp.obtypno.allocate(1, fp.num, 0);
    for (int m = 1; m <= fp.num; ++m) {
      fp.obtyp(m) = c.elements[m - 1].first;
      fp.obtypno(m) = c.elements[m - 1].second;
    }
    chandeg_hru_list_setup();
    ASSERT_EQ(fp.hru_num, static_cast<int>(c.hrus.size())) << c.what;
    EXPECT_FLOAT_EQ(fp.ha, c.ha) << c.what;
    float sum = 0.f;
    for (int k = 1; k <= fp.hru_num; ++k) {
      EXPECT_EQ(fp.hru(k), c.hrus[k - 1]) << c.what;
      EXPECT_FLOAT_EQ(fp.hru_fr(k), hru_module::hru(fp.hru(k)).area_ha / c.ha) << c.what;
      sum += fp.hru_fr(k);
    }
    if (fp.hru_num > 0) {
      EXPECT_NEAR(sum, 1.f, 1e-6f) << c.what;
    }
  }
  // HRUs without area share their flood plain equally.
  for (int h = 1; h <= 5; ++h) hru_module::hru(h).area_ha = 0.f;
  auto& fp = vk_ch(1).fp;
  fp = {};
  fp.num = 1;
  fp.obtyp.allocate(1, 1);
  fp.obtypno.allocate(1, 1, 1);
  fp.obtyp(1) = "ru";
  chandeg_hru_list_setup();
  ASSERT_EQ(fp.hru_num, 2);
  EXPECT_FLOAT_EQ(fp.hru_fr(1), 0.5f);
  EXPECT_FLOAT_EQ(fp.hru_fr(2), 0.5f);
}

// A channel that starts above its banks holds salt in all its water, banks and flood plain: the
// initial salt mass is the set's concentration times the whole reach volume. The sub-daily step
// starts the water above the banks on the flood plain; the daily step, which has no flood-plain
// store, starts all of it in the reach's store.
TEST(ChannelSetup, InitialSaltIsInTheWholeReachWater) {
 for (const int routing : {1, 0}) {
  SCOPED_TRACE(routing == 1 ? "sub-daily step" : "daily step");
  auto& cat = constituent_mass_module::constituent_catalog;
  channel_test::ChannelProject p(1);
  basin_module::basin_codes.channel_routing = routing;
  cat.salt_list.num = 1;
  cat.salt_list.names.allocate(1, 1);
  cat.total = 1;
  p.put("chandeg.con", con_file(con_line(1, "main", 100.f, "out 1 tot 1.0", 1)));
  p.put("outlet.con", con_file(con_line(1, "out", 0.f)));
  p.put("hyd-sed-lte.cha", hyd_sed_file);
  p.put("channel-lte.cha", "channel-lte.cha: test\nid name init hyd sed nut\n1 c1 null hs_main null null\n");
  p.connect();
  hyd_sed_lte_read();
  vk_channel_allocate_read();
  // Initial set 1: water 1.5 times the bankfull depth, and the salt set "brackish" of 40 mg/L.
  vk_lte(1).init_idx = 1;
  db_module::ini_xref.allocate(0, 1);
  water_body_ini_module::om_water_ini.allocate(0, 1);
  water_body_ini_module::om_water_ini(1).flo = 1.5f;
  water_body_ini_module::channel_cs_sets.allocate(0, 1);
  water_body_ini_module::channel_cs_sets(1).salt_set = "brackish";
  salt_module::salt_channel_init_db.allocate(1, 1);
  salt_module::salt_channel_init_db(1).name = "brackish";
  salt_module::salt_channel_init_db(1).conc.allocate(1, 1, 40.f);
  salt_module::salt_channel_init_count = 1;
  vk_channel_init();
  const float reach = tot_stor(1).flo;
  ASSERT_GT(reach, rating_tables(1).point(2).vol);  // above the banks
  if (routing == 1) {
    EXPECT_GT(fp_stor(1).flo, 0.f);
  } else {
    EXPECT_EQ(fp_stor(1).flo, 0.f);
  }
  EXPECT_NEAR(reach, ch_stor(1).flo + fp_stor(1).flo, 1e-3f * reach);
  // 40 mg/L = 40 g/m3 over the reach: 40 x volume / 1000 kg.
  EXPECT_FLOAT_EQ(ch_water(1).salt_conc(1), 40.f);
  EXPECT_NEAR(ch_water(1).salt(1), 40.f * reach / 1000.f, 1e-5f * reach);
 }
}

// The calibration's channel water-quality names change the water quality of "cha" channel n,
// which the channel set-up creates for every "cha" channel.
TEST(ChannelSetup, ChaChannelWaterQualityTakesTheCalibrationChanges) {
  channel_test::ChannelProject p(0, 0, 2);
  p.put("channel.con", con_file(con_line(1, "cha1", 10.f, "", 1) + con_line(2, "cha2", 10.f, "", 1)));
  p.connect();
  channel_setup();
  ASSERT_EQ(cha_sed_module::cha_wq.ubound(), 2);
  auto change = [](const char* name, const char* type, float val) {
    calibration_module::PARAMETER_CHANGE c;
    c.name = name;
    c.chg_typ = type;
    c.val = val;
    c.absmin = 0.f;
    c.absmax = 20.f;
    return c;
  };
  cal_parm_update(2, 0, change("rch_dox", "absval", 7.5f));
  cal_parm_update(2, 0, change("rch_cbod", "absval", 4.f));
  cal_parm_update(2, 0, change("rch_cbod", "pctchg", 50.f));  // (50 / 100 + 1) x 4 = 6
  cal_parm_update(1, 0, change("algae", "abschg", 2.f));      // 0 + 2
  cal_parm_update(1, 0, change("disolvp", "absval", 30.f));   // above the limit 20
  cal_parm_update(1, 0, change("organicn", "absval", 1.f));
  cal_parm_update(1, 0, change("ammonian", "absval", 0.5f));
  cal_parm_update(1, 0, change("nitriten", "absval", 0.25f));
  cal_parm_update(1, 0, change("organicp", "absval", 0.125f));
  cal_parm_update(3, 0, change("rch_dox", "absval", 9.f));    // no "cha" channel 3: nothing
  const auto& c1 = cha_sed_module::cha_wq(1);
  const auto& c2 = cha_sed_module::cha_wq(2);
  EXPECT_FLOAT_EQ(c2.rch_dox, 7.5f);
  EXPECT_FLOAT_EQ(c2.rch_cbod, 6.f);
  EXPECT_FLOAT_EQ(c2.algae, 0.f);
  EXPECT_FLOAT_EQ(c1.rch_dox, 0.f);
  EXPECT_FLOAT_EQ(c1.algae, 2.f);
  EXPECT_FLOAT_EQ(c1.disolvp, 20.f);
  EXPECT_FLOAT_EQ(c1.organicn, 1.f);
  EXPECT_FLOAT_EQ(c1.ammonian, 0.5f);
  EXPECT_FLOAT_EQ(c1.nitriten, 0.25f);
  EXPECT_FLOAT_EQ(c1.organicp, 0.125f);
}
