// The reservoir day as a whole, over weeks of changing inflow with a release that now and then
// drains the reservoir, smoothing on, rain, evaporation and seepage: water, sediment, nitrogen,
// phosphorus, a pesticide and two other constituents each close over the run,
// start + inflow (+ rain, + formed) = end + outflow + settled, lost or reacted.
#include <gtest/gtest.h>

#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "control/object_counts_module.h"
#include "input/chem_db.h"
#include "input/reservoir_db.h"
#include "management/decision_table_module.h"
#include "objects/hydrograph.h"
#include "objects/objects_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/reservoir_support.h"

namespace {

namespace rm = reservoir_module;
namespace db = db_module;
using hydrograph_module::HYDROGRAPH;

class ReservoirRun : public reservoir_test::ReservoirProject {};

// The first term is widened to double, so the whole sum runs in double and adds no float rounding
// to the balances.
double nitrogen(const HYDROGRAPH& h) { return double(h.orgn) + h.no3 + h.nh3 + h.no2; }
double phosphorus(const HYDROGRAPH& h) { return double(h.sedp) + h.solp; }

TEST_F(ReservoirRun, EveryMassClosesOverWeeksOfFillingAndDraining) {
  use_constituents(1, 2);
  build({.k_res = 0.05f, .evrsv = 0.6f, .rise_co = 0.5f, .fall_co = 0.3f}, 1, "20 0 1.5 1.4 0.6 0.5");
  // Release 0.05 m^3/s (4320 m^3 a day) by a decision table without alternatives.
  auto& t = decision_table_module::res_rel_dtbls;
  t.allocate(0, 1);
  t(1).num_acts = 1;
  t(1).acts.allocate(1, 1);
  t(1).acts(1).option = "rate";
  t(1).acts(1).const1 = 0.05f;
  t(1).act_index.allocate(1, 1, 0);
  rm::res_links(1).release = 1;
  db::res_nut.allocate(0, 0);
  auto& nut = db::res_nut(0);
  nut.mid_start_mon = 4;
  nut.mid_end_mon = 9;
  nut.nsetlr1 = 0.02f;
  nut.nsetlr2 = 0.01f;
  nut.psetlr1 = 0.05f;
  nut.psetlr2 = 0.02f;
  db::res_csdb.allocate(0, 0);
  auto& p = db::pestdb(1);
  p.koc = 300.f;
  p.aq_volat = 0.02f;
  p.aq_settle = 0.3f;
  p.aq_resus = 0.01f;
  p.ben_act_dep = 0.05f;
  p.ben_bury = 0.001f;
  db::pestcp(1).aq = 0.95f;
  db::pestcp(1).ben = 0.98f;
  rm::res_ob(1).pest_diff(1) = 0.05f;

  // This reference and those to the water and bed constituents below are live records that each
  // day changes, so the starting amounts have to be taken before the loop.
  HYDROGRAPH& s = rm::res_stor(1);
  s.flo = 2.0e4f;
  s.sed = 0.6f;
  s.sil = 0.3f;
  s.no3 = 20.f;
  s.orgn = 8.f;
  s.solp = 1.f;
  s.sedp = 2.f;
  rm::res_wb_d(1).area = 1.5f;
  auto& w = rm::res_water_cs(1);
  auto& bed = rm::res_benthic_cs(1);
  w.pest(1) = 1.f;
  bed.pest(1) = 2.f;
  w.cs(1) = 40.f;
  // Mass and concentration must agree, since the first day's losses use the concentration: 40 kg
  // in 20,000 m^3 is 2 g/m^3, and 20 kg is 1 g/m^3.
  w.cs_conc(1) = 2.f;
  w.cs(2) = 20.f;
  w.cs_conc(2) = 1.f;

  const HYDROGRAPH start = s;
  // Water and bed count as one pesticide store, so settling, resuspension and diffusion between
  // them cancel out and are not booked as losses.
  const double pest_start = double(w.pest(1)) + bed.pest(1);
  const double cs_start = double(w.cs(1)) + w.cs(2);
  double water_in = 0, water_out = 0, rain = 0, evap = 0, seep = 0;
  double sed_in = 0, sed_out = 0, sed_settled = 0, n_in = 0, n_out = 0, n_settled = 0, p_in = 0, p_out = 0,
         p_settled = 0;
  double pest_in = 0, pest_out = 0, pest_lost = 0, cs_in = 0, cs_out = 0, cs_lost = 0;
  bool drained = false;
  auto& oc = objects_module::object_constituents(object_counts_module::object_counts.first_res);
  for (int d = 1; d <= 60; ++d) {
    SCOPED_TRACE(d);
    HYDROGRAPH in;
    // Ten days bring 3 x 9000 + 7 x 800 = 32,600 m^3 against a release rate of 43,200 m^3, so the
    // store fills on the wet days and runs down over the dry ones.
    in.flo = d % 10 < 3 ? 9000.f : 800.f;
    in.sed = 0.002f * in.flo / 100.f;
    in.sil = 0.5f * in.sed;
    in.no3 = 0.002f * in.flo;
    in.orgn = 0.001f * in.flo;
    in.solp = 0.0002f * in.flo;
    in.sedp = 0.0003f * in.flo;
    // Inflowing constituents must be set before the day runs. The pesticide comes in six pulses of
    // 0.5, on days 10 to 60.
    oc.hin_cs(1).pest(1) = d % 10 == 0 ? 0.5f : 0.f;
    oc.hin_cs(1).cs(1) = 0.003f * in.flo;
    oc.hin_cs(1).cs(2) = 0.001f * in.flo;
    day(1, in, d % 4 == 0 ? 12.f : 0.f, 5.f, 12.f + 0.2f * d);

    const HYDROGRAPH& o = object(1).hd(1);
    const auto& wb = rm::res_wb_d(1);
    const HYDROGRAPH& st = water_day_.wbody_settled;
    water_in += in.flo;
    water_out += o.flo;
    rain += wb.precip;
    evap += wb.evap;
    seep += wb.seep;
    sed_in += in.sed;
    sed_out += o.sed;
    sed_settled += st.sed;
    n_in += nitrogen(in);
    n_out += nitrogen(o);
    n_settled += nitrogen(st);
    p_in += phosphorus(in);
    p_out += phosphorus(o);
    p_settled += phosphorus(st);
    const auto& pb = rm::res_pest_d(1).pest(1);
    pest_in += pb.tot_in;
    pest_out += oc.hd_cs(1).pest(1);
    pest_lost += double(pb.react_h2o) + pb.react_benth + pb.volat + pb.bury_benth;
    for (int k = 1; k <= 2; ++k) {
      const auto& cb = rm::res_cs_d(1)(k);
      // What the first constituent loses by reaction and the second gains is counted in both sums:
      // 0.5 kg passed on adds 0.5 to `cs_in` and 0.5 to `cs_lost`, so the joint balance still
      // closes.
      cs_in += cb.in + cb.prod;
      cs_out += oc.hd_cs(1).cs(k);
      cs_lost += double(cb.seep) + cb.setl + cb.rctn;
      EXPECT_FLOAT_EQ(oc.hd_cs(1).cs(k), cb.out);
    }
    // The run must reach an exactly empty store at least once, or the balances would say nothing
    // about draining.
    if (s.flo == 0.f) drained = true;
    // Checked every day, because a negative store could recover later and still close at the end.
    for (float v : {s.flo, s.sed, s.no3, s.orgn, s.solp, s.sedp, w.pest(1), bed.pest(1), w.cs(1), w.cs(2)})
      EXPECT_GE(v, 0.f);
  }
  EXPECT_TRUE(drained);
  // The tolerance grows with the water handled: 20,000 + 18 x 9000 + 42 x 800 = 215,600 m^3 allows
  // about 2.2 m^3.
  EXPECT_NEAR(start.flo + water_in + rain, s.flo + water_out + evap + seep, 1e-5 * (water_in + start.flo));
  EXPECT_NEAR(start.sed + sed_in, s.sed + sed_out + sed_settled, 1e-5 * (start.sed + sed_in));
  EXPECT_NEAR(nitrogen(start) + n_in, nitrogen(s) + n_out + n_settled, 1e-5 * (nitrogen(start) + n_in));
  EXPECT_NEAR(phosphorus(start) + p_in, phosphorus(s) + p_out + p_settled, 1e-5 * (phosphorus(start) + p_in));
  EXPECT_NEAR(pest_start + pest_in, double(w.pest(1)) + bed.pest(1) + pest_out + pest_lost, 1e-5);
  EXPECT_NEAR(cs_start + cs_in, double(w.cs(1)) + w.cs(2) + cs_out + cs_lost, 1e-4 * (cs_start + cs_in));
  // The balances would also close if nothing ever left with the water, so each outflow must be
  // above zero.
  EXPECT_GT(sed_out, 0.0);
  EXPECT_GT(n_out, 0.0);
  EXPECT_GT(pest_out, 0.0);
  EXPECT_GT(cs_out, 0.0);
}

}  // namespace
