// Reservoir pesticides: the water column and bed layer exchange mass by settling, resuspension,
// diffusion and burial, decay forms metabolites, and the balance closes:
// start + inflow (+ metabolites formed) = outflow + stores + reacted + volatilised + buried.
#include <gtest/gtest.h>

#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "input/chem_db.h"
#include "input/reservoir_db.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/reservoir_pesticide.h"
#include "water_bodies/reservoir_support.h"

namespace {

namespace rm = reservoir_module;
namespace db = db_module;
namespace cm = constituent_mass_module;

class ReservoirPesticide : public reservoir_test::ReservoirProject {
 protected:
  // One reservoir holding `vol` m^3 with `sed` tons of sediment over `area` ha and releasing `q`.
  void hold(float vol, float sed, float area, float q) {
    rm::res_stor(1).flo = vol;
    rm::res_stor(1).sed = sed;
    rm::res_wb_d(1).area = area;
    water_day_.res_outflow = {};
    water_day_.res_outflow.flo = q;
    cm::cs_mass_clear(water_day_.res_outflow_cs);
  }
  cm::CONSTITUENT_MASS inflow(float p1, float p2 = 0.f) {
    cm::CONSTITUENT_MASS m = cm::cs_mass_zero_record();
    m.pest(1) = p1;
    if (m.pest.in_bounds(2)) m.pest(2) = p2;
    return m;
  }
};

struct Props {
  float koc, volat, settle, resus, dep, bury, diff;
  float sw, sb;  // survival fractions of a day in water and bed
};

TEST_F(ReservoirPesticide, WaterAndBedBalanceCloses) {
  struct Case {
    const char* what;
    Props p;
    float vol, sed, area, q, carbon;
  };
  const Case cases[] = {
      {"dissolved only", {0.f, 0.1f, 0.5f, 0.01f, 0.1f, 0.001f, 0.f, 0.9f, 0.95f}, 1.0e4f, 0.f, 1.f, 2000.f, 1.f},
      {"sorbing on sediment", {500.f, 0.05f, 1.f, 0.02f, 0.05f, 0.002f, 0.05f, 0.8f, 0.9f}, 1.0e4f, 5.f, 1.f,
       3000.f, 2.f},
      {"outflow beyond the volume", {100.f, 0.f, 0.2f, 0.f, 0.1f, 0.f, 0.1f, 1.f, 1.f}, 1.0e4f, 2.f, 0.5f, 2.0e4f,
       1.f},
      {"no surface", {100.f, 0.5f, 0.5f, 0.1f, 0.1f, 0.01f, 0.1f, 0.9f, 0.9f}, 1.0e4f, 2.f, 0.f, 100.f, 1.f},
      {"no active bed layer", {100.f, 0.1f, 0.5f, 0.1f, 0.f, 0.01f, 0.1f, 0.9f, 0.9f}, 1.0e4f, 2.f, 1.f, 100.f, 1.f},
      {"sediment fills the water", {100.f, 0.1f, 0.5f, 0.1f, 0.1f, 0.01f, 0.1f, 0.9f, 0.9f}, 1.0e3f, 4000.f, 1.f,
       100.f, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    use_constituents(1, 0);
    build({}, 1, "0 0 " + std::to_string(c.carbon) + " 1.5 1 0");
    auto& p = db::pestdb(1);
    p.koc = c.p.koc;
    p.aq_volat = c.p.volat;
    p.aq_settle = c.p.settle;
    p.aq_resus = c.p.resus;
    p.ben_act_dep = c.p.dep;
    p.ben_bury = c.p.bury;
    db::pestcp(1).aq = c.p.sw;
    db::pestcp(1).ben = c.p.sb;
    rm::res_ob(1).pest_diff(1) = c.p.diff;
    hold(c.vol, c.sed, c.area, c.q);
    auto& w = rm::res_water_cs(1).pest(1);
    auto& b = rm::res_benthic_cs(1).pest(1);
    w = 2.f;
    b = 5.f;
    const float start = w + b;
    res_pest(water_day_, 1, inflow(1.f));
    const auto& x = rm::res_pest_d(1).pest(1);
    const float out = water_day_.res_outflow_cs.pest(1);
    EXPECT_FLOAT_EQ(out, x.sol_out + x.sor_out);
    EXPECT_NEAR(start + x.tot_in, out + w + b + x.react_h2o + x.react_benth + x.volat + x.bury_benth, 1e-5f);
    EXPECT_GE(w, 0.f);
    EXPECT_GE(b, 0.f);
    EXPECT_LE(-x.diffuse, 3.f);  // never more than the water column held
    EXPECT_TRUE(std::isfinite(x.volat) && std::isfinite(x.settle) && std::isfinite(x.diffuse));
    TearDown();
    SetUp();
  }
}

// Hand values: without sediment everything is dissolved, so nothing settles and the outflow
// takes the dissolved share Q / V of the water column after decay (0.5 of 10 kg).
TEST_F(ReservoirPesticide, DissolvedOutflowHandValue) {
  use_constituents(1, 0);
  build({});
  db::pestdb(1).aq_settle = 1.f;
  db::pestcp(1).aq = 0.5f;
  hold(1.0e4f, 0.f, 1.f, 5.0e3f);
  rm::res_water_cs(1).pest(1) = 16.f;
  res_pest(water_day_, 1, inflow(4.f));
  const auto& x = rm::res_pest_d(1).pest(1);
  EXPECT_FLOAT_EQ(x.react_h2o, 10.f);
  EXPECT_EQ(x.settle, 0.f);
  EXPECT_FLOAT_EQ(x.sol_out, 5.f);
  EXPECT_EQ(x.sor_out, 0.f);
  EXPECT_FLOAT_EQ(rm::res_water_cs(1).pest(1), 5.f);
}

// Decay in water and bed forms the metabolite by its fraction and molecular-weight ratio; a
// metabolite outside the list forms nothing.
TEST_F(ReservoirPesticide, MetabolitesAndEmptyReservoir) {
  use_constituents(2, 0);
  build({});
  db::pestdb(1).mol_wt = 200.f;
  db::pestdb(2).mol_wt = 100.f;
  auto& cp = db::pestcp(1);
  cp.aq = 0.5f;
  cp.ben = 0.5f;
  cp.num_metab = 2;
  cp.metab.allocate(1, 2);
  cp.metab(1).num = 2;
  cp.metab(1).frac = 0.8f;
  cp.metab(2).num = 0;  // not simulated
  cp.metab(2).frac = 1.f;
  hold(1.0e4f, 0.f, 1.f, 0.f);
  rm::res_water_cs(1).pest(1) = 10.f;
  rm::res_benthic_cs(1).pest(1) = 4.f;
  res_pest(water_day_, 1, inflow(0.f));
  const auto& m = rm::res_pest_d(1).pest(2);
  EXPECT_FLOAT_EQ(m.metab_h2o, 0.8f * 5.f * 0.5f);
  EXPECT_FLOAT_EQ(m.metab_benth, 0.8f * 2.f * 0.5f);

  // 1 m^3 or less: the inflow joins the water and stays, or leaves with any outflow.
  hold(1.f, 0.f, 1.f, 0.f);
  rm::res_water_cs(1).pest(1) = 10.f;
  res_pest(water_day_, 1, inflow(3.f));
  EXPECT_FLOAT_EQ(rm::res_pest_d(1).pest(1).tot_in, 3.f);
  EXPECT_EQ(water_day_.res_outflow_cs.pest(1), 0.f);
  EXPECT_FLOAT_EQ(rm::res_water_cs(1).pest(1), 13.f);
  EXPECT_FLOAT_EQ(rm::res_pest_d(1).pest(1).water_stor, 13.f);
  EXPECT_FLOAT_EQ(rm::res_pest_d(1).pest(1).benthic, rm::res_benthic_cs(1).pest(1));
  hold(1.f, 0.f, 1.f, 0.5f);
  res_pest(water_day_, 1, inflow(2.f));
  EXPECT_FLOAT_EQ(water_day_.res_outflow_cs.pest(1), 15.f);
  EXPECT_FLOAT_EQ(rm::res_pest_d(1).pest(1).sol_out, 15.f);
  EXPECT_EQ(rm::res_water_cs(1).pest(1), 0.f);
}

}  // namespace
