// Constituents of the aquifer day: the linear sorption of the other constituents, salt ions and
// other constituents leaving with baseflow and seepage, and pesticides with their metabolites.
#include <gtest/gtest.h>

#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_reactions_module.h"
#include "control/object_counts_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "objects/aqu_cha_module.h"
#include "objects/objects_module.h"
#include "water_bodies/aquifer_cs_sorption.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/aquifer_support.h"

namespace {

using namespace aquifer_module;
using aquifer_test::AquiferProject;
using aquifer_test::AquiferRecord;

class AquiferConstituents : public AquiferProject {
 protected:
  // Constituents simulated from the set-up on: salt ions, other constituents and pesticides.
  void simulate(int nsalt, int ncs, int npest) {
    auto& cat = constituent_mass_module::constituent_catalog;
    cat.salt_list.num = nsalt;
    cat.cs_list.num = ncs;
    cat.pest_list.num = npest;
    cat.pest_list.db_index.allocate(1, npest);
    for (int p = 1; p <= npest; ++p) cat.pest_list.db_index(p) = p;
    cat.total = nsalt + ncs + npest;
  }
  // Dissolved masses (kg) of the other constituents of aquifer i, their concentrations from the
  // water held, and their sorbed masses (kg/ha).
  void hold_cs(int i, const std::vector<float>& dissolved, const std::vector<float>& sorbed) {
    AQU_CONSTITUENTS& c = cs_aqu(i);
    const float vol = aqu_d(i).stor * 10.f * object(i).area_ha;
    for (int k = 1; k <= static_cast<int>(dissolved.size()); ++k) {
      c.cs(k) = dissolved[static_cast<std::size_t>(k - 1)];
      c.cs_conc(k) = vol > 0.f ? 1000.f * c.cs(k) / vol : 0.f;
      c.cs_sorb(k) = sorbed[static_cast<std::size_t>(k - 1)];
    }
  }
  // Partition coefficients (L/kg) of seo4, seo3 and boron of aquifer 1.
  void partition(float seo4, float seo3, float boron) {
    auto& sets = cs_reactions_module::aqu_cs_reaction_sets;
    sets.allocate(1, object_counts_module::object_counts.aqu);
    sets(1).kd_seo4 = seo4;
    sets(1).kd_seo3 = seo3;
    sets(1).kd_born = boron;
  }
  void sorb(int i) {
    aqu_cs_sorption(object_counts_module::object_counts.first_aqu + i - 1);
  }
  // Dissolved plus sorbed mass of other constituent k of aquifer i, kg.
  float cs_total(int i, int k) { return cs_aqu(i).cs(k) + cs_aqu(i).cs_sorb(k) * object(i).area_ha; }
};

// One ha holding 100 mm (1000 m^3 of water) in 1 m of material of specific yield 0.2:
// 8000 m^3 of solids, 1.6e7 kg. A partition coefficient Kd leaves 1 / (1 + 16 Kd) dissolved.
const AquiferRecord one_ha_aquifer{.dep_bot = 1.f, .dep_wt = 0.5f, .sp_yld = 0.2f};

TEST_F(AquiferConstituents, OtherConstituentsSorbLinearly) {
  simulate(0, 3, 0);
  build({one_ha_aquifer}, 1.f);
  ASSERT_FLOAT_EQ(aqu_d(1).stor, 100.f);
  partition(0.5f, 0.f, 2.f);
  hold_cs(1, {0.9f, 0.2f, 0.1f}, {0.f, 0.3f, 3.2f});
  struct Case {
    const char* what;
    float cs, csc, cs_sorb, csc_sorb, sorb;  // kg, mg/L, kg/ha, mg/kg, kg
  };
  const Case cases[] = {
      // 0.9 kg at Kd 0.5: a ninth stays dissolved, 8e5 mg on 1.6e7 kg of material.
      {"seo4, Kd 0.5", 0.1f, 0.1f, 0.8f, 0.05f, 0.8f},
      {"seo3, Kd 0: everything dissolves", 0.5f, 0.5f, 0.f, 0.f, -0.3f},
      {"boron, Kd 2, already in equilibrium", 0.1f, 0.1f, 3.2f, 0.2f, 0.f},
  };
  sorb(1);
  for (int k = 1; k <= 3; ++k) {
    const Case& c = cases[k - 1];
    const AQU_CONSTITUENTS& m = cs_aqu(1);
    EXPECT_NEAR(m.cs(k), c.cs, 1.e-6f) << c.what;
    EXPECT_NEAR(m.cs_conc(k), c.csc, 1.e-6f) << c.what;
    EXPECT_NEAR(m.cs_sorb(k), c.cs_sorb, 1.e-6f) << c.what;
    EXPECT_NEAR(m.cs_sorb_conc(k), c.csc_sorb, 1.e-7f) << c.what;
    EXPECT_NEAR(aqu_cs_d(1)(k).sorb, c.sorb, 1.e-6f) << c.what;
    EXPECT_NEAR(aqu_cs_d(1)(k).srbd, c.cs_sorb, 1.e-6f) << c.what;
  }
}

TEST_F(AquiferConstituents, SorptionConservesMassAndRepeatingChangesNothing) {
  simulate(0, 3, 0);
  // A second aquifer of 25 ha whose water is gone: everything moves onto the material.
  build({one_ha_aquifer, {.dep_bot = 4.f, .dep_wt = 4.f, .sp_yld = 0.3f}}, 25.f);
  auto& sets = cs_reactions_module::aqu_cs_reaction_sets;
  sets.allocate(1, 2);
  for (auto& s : sets) {
    s.kd_seo4 = 0.7f;
    s.kd_seo3 = 3.f;
    s.kd_born = 0.05f;
  }
  hold_cs(1, {12.f, 0.4f, 7.f}, {0.1f, 0.f, 2.f});
  hold_cs(2, {5.f, 1.f, 0.f}, {0.f, 0.2f, 0.f});
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(testing::Message() << "aquifer " << i);
    float before[3];
    for (int k = 1; k <= 3; ++k) before[k - 1] = cs_total(i, k);
    sorb(i);
    // Without water (aquifer 2) the whole dissolved mass moves onto the material.
    if (i == 2) {
      EXPECT_FLOAT_EQ(aqu_cs_d(2)(1).sorb, 5.f);
    }
    float once[3], sorbed[3];
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(cs_total(i, k), before[k - 1], 2.e-6f * before[k - 1]) << k;
      EXPECT_NEAR(aqu_cs_d(i)(k).srbd, cs_aqu(i).cs_sorb(k) * 25.f, 1.e-6f * before[k - 1]) << k;
      once[k - 1] = cs_aqu(i).cs(k);
      sorbed[k - 1] = cs_aqu(i).cs_sorb(k);
    }
    sorb(i);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(cs_aqu(i).cs(k), once[k - 1], 2.e-6f * before[k - 1]) << k;
      EXPECT_NEAR(cs_aqu(i).cs_sorb(k), sorbed[k - 1], 2.e-6f * before[k - 1]) << k;
      EXPECT_NEAR(aqu_cs_d(i)(k).sorb, 0.f, 2.e-6f * before[k - 1]) << k;
    }
  }
  // Without water nothing stays dissolved.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FLOAT_EQ(cs_aqu(2).cs(k), 0.f);
    EXPECT_FLOAT_EQ(cs_aqu(2).cs_conc(k), 0.f);
  }
  EXPECT_FLOAT_EQ(cs_aqu(2).cs_sorb(1), 5.f / 25.f);
}

TEST_F(AquiferConstituents, SorptionUsesTheCurrentBottomDepth) {
  simulate(0, 3, 0);
  build({one_ha_aquifer}, 1.f);
  partition(0.5f, 0.5f, 0.5f);
  // Calibration deepens the aquifer to 2 m: twice the material, 1 / (1 + 32 Kd) dissolved.
  aqu_prm(1).dep_bot = 2.f;
  hold_cs(1, {1.7f, 0.f, 0.f}, {0.f, 0.f, 0.f});
  sorb(1);
  EXPECT_NEAR(cs_aqu(1).cs(1), 0.1f, 1.e-6f);
  EXPECT_NEAR(cs_aqu(1).cs_sorb_conc(1), 1.6e6f / 3.2e7f, 1.e-7f);
}

TEST_F(AquiferConstituents, WithoutAReactionSetTheSplitStays) {
  simulate(0, 3, 0);
  build({one_ha_aquifer}, 1.f);
  hold_cs(1, {0.9f, 0.2f, 0.1f}, {0.f, 0.3f, 3.2f});
  sorb(1);
  EXPECT_FLOAT_EQ(cs_aqu(1).cs(1), 0.9f);
  EXPECT_FLOAT_EQ(cs_aqu(1).cs_sorb(3), 3.2f);
  EXPECT_FLOAT_EQ(aqu_cs_d(1)(3).sorb, 0.f);
  EXPECT_FLOAT_EQ(aqu_cs_d(1)(3).srbd, 3.2f);
}

TEST_F(AquiferConstituents, DissolvedConstituentsLeaveAtTheConcentrationOfTheWaterLeft) {
  simulate(2, 3, 0);
  // Aquifer 1 keeps water; aquifer 2 loses all its water to baseflow (10 mm held, 20 mm due).
  build({{.flo_init = 4.f, .dep_bot = 10.f, .dep_wt = 5.f, .deep_seep = 0.5f, .sp_yld = 0.2f, .flo_min = 6.f},
         {.flo_init = 20.f, .dep_bot = 0.1f, .sp_yld = 0.1f, .flo_min = 1.f}},
        10.f);
  // Aquifer 1 feeds linked channels: the baseflow masses go to them too.
  auto& link = aqu_cha_module::aq_ch;
  link.allocate(1, 2);
  database_counts_module::database_counts.aqu_cha_link_count = 1;
  auto& to_channels = aqu_cha_module::aqu_cha_cs;
  to_channels.allocate(1, 2);
  for (auto& m : to_channels) {
    m.salt.allocate(1, 2, 0.f);
    m.cs.allocate(1, 3, 0.f);
  }
  for (int i = 1; i <= 2; ++i) {
    cs_aqu(i).salt(1) = 50.f;
    cs_aqu(i).salt(2) = 20.f;
    for (int k = 1; k <= 3; ++k) cs_aqu(i).cs(k) = 1.f;
    auto& in = objects_module::object_constituents(object_counts_module::object_counts.first_aqu + i - 1).hin_cs(1);
    in.salt(1) = 10.f;
    in.salt(2) = 0.f;
    in.cs(2) = 0.5f;
  }
  day(1, 6.f);
  const AQUIFER_BALANCE& s = state(1);
  // 1000 mm + 6 - 4 baseflow - 3 seepage = 999 mm over 10 ha: 99900 m^3.
  ASSERT_FLOAT_EQ(s.stor, 999.f);
  const auto& out = objects_module::object_constituents(object_counts_module::object_counts.first_aqu).hd_cs;
  const float kept[2] = {60.f, 20.f};
  for (int k = 1; k <= 2; ++k) {
    const AQU_SALT_BALANCE& b = aqu_salt_d(1)(k);
    EXPECT_FLOAT_EQ(b.gw, kept[k - 1] * 4.f / 999.f) << k;
    EXPECT_FLOAT_EQ(b.seep, kept[k - 1] * 3.f / 999.f) << k;
    EXPECT_NEAR(b.mass + b.gw + b.seep, (k == 1 ? 50.f : 20.f) + b.rchg, 1.e-5f) << k;
    EXPECT_FLOAT_EQ(b.conc, 1000.f * b.mass / 99900.f) << k;
    EXPECT_FLOAT_EQ(out(1).salt(k), b.gw) << k;
    EXPECT_FLOAT_EQ(out(2).salt(k), b.seep) << k;
    EXPECT_FLOAT_EQ(to_channels(1).salt(k), b.gw) << k;
  }
  EXPECT_FLOAT_EQ(aqu_salt_d(1)(1).rchg, 10.f);
  const AQU_CS_BALANCE& c2 = aqu_cs_d(1)(2);
  EXPECT_FLOAT_EQ(c2.rchg, 0.5f);
  EXPECT_NEAR(c2.mass + c2.gw + c2.seep, 1.5f, 1.e-6f);
  EXPECT_FLOAT_EQ(to_channels(1).cs(2), c2.gw);

  // Baseflow took all the water: it takes the salt and the other constituents along instead of
  // leaving them in an aquifer without water.
  day(2, 0.f);
  ASSERT_FLOAT_EQ(state(2).stor, 0.f);
  ASSERT_GT(state(2).flo, 0.f);
  const auto& out2 = objects_module::object_constituents(object_counts_module::object_counts.first_aqu + 1).hd_cs;
  EXPECT_FLOAT_EQ(aqu_salt_d(2)(1).gw, 60.f);
  EXPECT_FLOAT_EQ(out2(1).salt(1), 60.f);
  EXPECT_FLOAT_EQ(aqu_salt_d(2)(1).conc, 0.f);
  EXPECT_FLOAT_EQ(cs_aqu(2).salt(1), 0.f);
  EXPECT_FLOAT_EQ(aqu_cs_d(2)(2).gw, 1.5f);
  EXPECT_FLOAT_EQ(cs_aqu(2).cs(2), 0.f);
  // With no outflow at all an empty aquifer keeps what it holds.
  auto& in2 = objects_module::object_constituents(object_counts_module::object_counts.first_aqu + 1).hin_cs(1);
  in2.salt(1) = 0.f;
  in2.cs(2) = 0.f;
  cs_aqu(2).salt(1) = 7.f;
  day(2, 0.f);
  ASSERT_FLOAT_EQ(state(2).flo, 0.f);
  EXPECT_FLOAT_EQ(aqu_salt_d(2)(1).gw, 0.f);
  EXPECT_FLOAT_EQ(cs_aqu(2).salt(1), 7.f);
}

TEST_F(AquiferConstituents, PesticidesDecayIntoMetabolitesAndLeaveWithTheWater) {
  simulate(0, 0, 2);
  auto& db = db_module::pestdb;
  auto& decay = db_module::pestcp;
  db.allocate(0, 2);
  decay.allocate(0, 2);
  db(1).koc = 10.f;
  db(1).solub = 500.f;
  db(1).mol_wt = 200.f;
  db(2).mol_wt = 100.f;
  db(2).solub = 500.f;
  decay(1).soil = std::exp(-0.693f / 10.f);
  decay(2).soil = 1.f;
  // Half of the first pesticide's decayed mass becomes the second; one entry names no
  // simulated pesticide and forms nothing.
  decay(1).num_metab = 2;
  decay(1).metab.allocate(1, 2);
  decay(1).metab(1).num = 2;
  decay(1).metab(1).frac = 0.5f;
  decay(1).metab(2).num = 0;
  decay(1).metab(2).frac = 1.f;
  build({{.flo_init = 4.f, .dep_bot = 10.f, .dep_wt = 5.f, .deep_seep = 0.5f, .sp_yld = 0.2f, .flo_min = 6.f},
         {.dep_bot = 10.f, .dep_wt = 5.f, .sp_yld = 0.2f}},
        10.f);
  for (int i = 1; i <= 2; ++i) {
    cs_aqu(i).pest(1) = 3.f;
    cs_aqu(i).pest(2) = 0.f;
    objects_module::object_constituents(object_counts_module::object_counts.first_aqu + i - 1).hin_cs(1).pest(1) = 1.f;
  }
  day(1, 6.f);
  const auto& out = objects_module::object_constituents(object_counts_module::object_counts.first_aqu).hd_cs;
  const AQUIFER_PEST_BALANCE& b = aqu_pest_d(1)(1);
  EXPECT_FLOAT_EQ(b.stor_init, 3.f);
  EXPECT_FLOAT_EQ(b.tot_in, 1.f);
  EXPECT_NEAR(b.react, 4.f * (1.f - std::exp(-0.0693f)), 1.e-6f);
  // Start + inflow = baseflow + seepage + decayed + end.
  EXPECT_NEAR(3.f + 1.f, b.sol_flo + b.sol_perc + b.react + b.stor_final, 1.e-6f);
  EXPECT_GT(b.sol_flo, 0.f);
  // Baseflow (4 mm) and seepage (3 mm) carry it in proportion to their water.
  EXPECT_FLOAT_EQ(b.sol_flo / b.sol_perc, 4.f / 3.f);
  EXPECT_FLOAT_EQ(out(1).pest(1), b.sol_flo);
  EXPECT_FLOAT_EQ(out(2).pest(1), b.sol_perc);
  // The metabolite gains half the decayed mass at its molecular weight (100 / 200). It held
  // nothing when the day began, and its record closes: start + inflow + formed = out + decayed
  // + end.
  const AQUIFER_PEST_BALANCE& m = aqu_pest_d(1)(2);
  EXPECT_FLOAT_EQ(m.metab, 0.25f * b.react);
  EXPECT_FLOAT_EQ(m.stor_init, 0.f);
  EXPECT_NEAR(m.stor_init + m.tot_in + m.metab, m.sol_flo + m.sol_perc + m.react + m.stor_final, 1.e-6f);

  // No water leaves the second aquifer: the pesticide only decays.
  day(2, 0.f);
  const AQUIFER_PEST_BALANCE& still = aqu_pest_d(2)(1);
  EXPECT_FLOAT_EQ(still.sol_flo + still.sol_perc, 0.f);
  EXPECT_NEAR(still.stor_final, 4.f * std::exp(-0.0693f), 1.e-6f);
}

// A metabolite listed before its parent gains the parent's decayed mass after its own turn: the
// day's end store still holds it, so each day's record closes (start + inflow + formed = out +
// decayed + end) and the next day starts from that end.
TEST_F(AquiferConstituents, MetaboliteBeforeItsParentEndsTheDayWithWhatFormed) {
  simulate(0, 0, 2);
  auto& db = db_module::pestdb;
  auto& decay = db_module::pestcp;
  db.allocate(0, 2);
  decay.allocate(0, 2);
  for (int p = 1; p <= 2; ++p) {
    db(p).mol_wt = 100.f;
    db(p).solub = 500.f;
  }
  decay(1).soil = 1.f;
  decay(2).soil = 0.5f;
  decay(2).num_metab = 1;
  decay(2).metab.allocate(1, 1);
  decay(2).metab(1).num = 1;
  decay(2).metab(1).frac = 1.f;
  build({{.flo_init = 1.f, .dep_bot = 10.f, .dep_wt = 5.f, .sp_yld = 0.2f}}, 10.f);
  cs_aqu(1).pest(2) = 8.f;
  float start = 0.f;
  for (int d = 1; d <= 3; ++d) {
    SCOPED_TRACE(d);
    day(1, 0.f);
    const AQUIFER_PEST_BALANCE& m = aqu_pest_d(1)(1);
    EXPECT_FLOAT_EQ(m.stor_init, start);
    EXPECT_GT(m.metab, 0.f);
    EXPECT_NEAR(m.stor_init + m.tot_in + m.metab, m.sol_flo + m.sol_perc + m.react + m.stor_final, 1.e-6f);
    EXPECT_FLOAT_EQ(m.stor_final, cs_aqu(1).pest(1));
    start = m.stor_final;
  }
  // The parent halves each day: 1 kg of 8 is left and 7 kg have become the metabolite.
  EXPECT_FLOAT_EQ(aqu_pest_d(1)(2).stor_final, 1.f);
  EXPECT_FLOAT_EQ(cs_aqu(1).pest(1), 7.f);
}

}  // namespace
