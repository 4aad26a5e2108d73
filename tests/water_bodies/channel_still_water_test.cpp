// Still water in a chandeg channel: the sediment of the water a reach keeps settles through its
// depth, and the day's water evaporates from its own surface.
#include <gtest/gtest.h>

#include <algorithm>

#include "channel_support.h"
#include "control/object_counts_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "water_bodies/channel_bed_settling.h"
#include "water_bodies/channel_day_shared.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/vk_channel_module.h"
#include "water_bodies/water_body_daily.h"

using namespace vk_channel_module;
using channel_test::con_file;
using channel_test::con_line;

namespace {

struct StillReach {
  vk_channel_module::CHANNEL_DAY channel_day;  // the reach's day record
  channel_test::ChannelProject p{1};
  int iob = 0;
  StillReach(float pet, float chw, float chd, float chs, float chl, float chn) {
    p.put("chandeg.con", con_file(con_line(1, "reach", 500.f, "out 1 tot 1.0")));
    p.put("outlet.con", con_file(con_line(1, "out", 0.f)));
    p.connect(0.f, pet, 20.f);
    channel_test::set_channel(1, chw, chd, chs, chl, chn);
    vk_ch(1).chk = 0.f;
    vk_ch(1).cherod = 0.f;  // no bed erosion
    basin_module::basin_parameters.chan_stor_mult = 1.f;
    iob = object_counts_module::object_counts.first_chandeg;
    channel_day.ich = 1;
  }
  objects_module::SPATIAL_OBJECT& ob() const { return objects_module::spatial_object(iob); }
};

}  // namespace

// Stokes' law, v = g (rho_s - rho_w) d^2 / (18 mu) at 20 deg C (mu = 1.0e-3 Pa s): clay of 2 um
// falls 9.81 x 1650 x 4e-12 / 0.018 = 3.5970e-6 m/s, 0.31078 m a day; silt of 10 um 25 times
// that, 7.7695 m; small aggregates of 30 um at 1.8 t/m3 9.81 x 800 x 9e-10 / 0.018 x 86400 = 33.90 m.
TEST(ChannelStillWater, SizeClassesFallAtTheirStokesVelocity) {
  const auto& v = channel_settling_velocities;
  EXPECT_NEAR(v.cla, 0.31078f, 1e-5f);
  EXPECT_NEAR(v.sil, 7.7693f, 2e-3f);
  EXPECT_NEAR(v.sag, 33.904f, 1e-2f);
  EXPECT_GT(v.san, 1000.f);
  EXPECT_GT(v.lag, v.san);
}

// Of each class the share within a day's fall of the bed settles, min(1, velocity / depth); the
// sediment beyond its classes settles as clay; that share f of the sediment, taken of its excess
// over the washload (10 mg/L: 0.01 t in the 1000 m3 here), settles, c_eq + (c - c_eq) (1 - f);
// each class settles its share of the part above the washload, so the classes lose what the
// total loses of them; organic N and sediment P go in the sediment's share.
TEST(ChannelStillWater, EachClassSettlesTheShareWithinADaysFallOfTheBed) {
  struct Case {
    const char* what;
    float depth, sed, cla, sil;
    float settled;            // t, by hand
    float cla_left, sil_left;  // t, by hand
  };
  const float c = 0.310781f;
  ASSERT_FLOAT_EQ(channel_washload_mg_l, 10.f);
  const Case cases[] = {
      {"no depth: all but the washload", 0.f, 2.f, 0.f, 0.f, 1.99f, 0.f, 0.f},
      {"shallower than a day's fall of clay", 0.2f, 2.f, 0.f, 0.f, 1.99f, 0.f, 0.f},
      {"unclassed at 2 m falls as clay", 2.f, 2.f, 0.f, 0.f, 1.99f * c / 2.f, 0.f, 0.f},
      // 1 t of clay (share c / 2) and 0.5 t of silt (all) in 2 t: the other 0.5 t as clay, f =
      // (0.155390 + 0.5 + 0.077695) / 2 = 0.366543 of the 1.99 t above the washload. Of the
      // classes, 1.99 / 2 = 0.995 of their shares settle: 1 - 0.155390 x 0.995 = 0.845387 t of clay
      // and 0.5 - 0.5 x 0.995 = 0.0025 t of silt are left.
      {"classes and the rest", 2.f, 2.f, 1.f, 0.5f, 1.99f * (1.f * c / 2.f + 0.5f + 0.5f * c / 2.f) / 2.f, 0.845387f,
       0.0025f},
      // 0.5 t of clay and 0.3 t of silt, no depth: 0.995 of each settles, 0.0025 and 0.0015 t are left.
      {"classes with no depth", 0.f, 2.f, 0.5f, 0.3f, 1.99f, 0.0025f, 0.0015f},
      // 11 mg/L: of the 1 mg/L above the washload, all at no depth, c / 2 at 2 m.
      {"just above the washload", 0.f, 0.011f, 0.f, 0.f, 0.001f, 0.f, 0.f},
      {"just above the washload, 2 m deep", 2.f, 0.011f, 0.f, 0.f, 0.001f * c / 2.f, 0.f, 0.f},
      {"at the washload", 0.f, 0.01f, 0.f, 0.f, 0.f, 0.f, 0.f},
      // Below the washload nothing settles, of the sediment or of its classes.
      {"below the washload", 0.f, 0.004f, 0.003f, 0.001f, 0.f, 0.003f, 0.001f},
  };
  for (const Case& k : cases) {
    hydrograph_module::HYDROGRAPH h;
    h.flo = 1000.f;
    h.sed = k.sed;
    h.cla = k.cla;
    h.sil = k.sil;
    h.orgn = 4.f;
    h.sedp = 1.f;
    h.no3 = 3.f;
    const float settled = channel_standing_settling(h, k.depth);
    EXPECT_NEAR(settled, k.settled, 2e-5f * std::max(1.f, k.sed)) << k.what;
    EXPECT_NEAR(h.sed, k.sed - k.settled, 2e-5f * std::max(1.f, k.sed)) << k.what;
    EXPECT_GE(h.sed * 1.e6f / h.flo, std::min(k.sed * 1.e6f / h.flo, 10.f) * (1.f - 1e-5f)) << k.what;
    const float share = k.settled / k.sed;
    EXPECT_NEAR(h.orgn, 4.f * (1.f - share), 4e-5f) << k.what;
    EXPECT_NEAR(h.sedp, 1.f * (1.f - share), 2e-5f) << k.what;
    EXPECT_FLOAT_EQ(h.no3, 3.f) << k.what;  // dissolved: stays in the water
    EXPECT_NEAR(h.cla, k.cla_left, 1e-5f) << k.what;
    EXPECT_NEAR(h.sil, k.sil_left, 1e-6f) << k.what;
    EXPECT_LE(h.cla + h.sil, h.sed * (1.f + 1e-6f)) << k.what;  // the classes never hold more than the total
  }
}

// Kept water below the washload takes up from the fines on the reach's bed what it lacks of 10
// mg/L, with the deposit's organic N and sediment P in the same share, never more than the
// deposit holds; water at or above the washload, or without a deposit, takes nothing. A bed of
// 1 t holding 2 kg of organic N and 1 kg of P under 2000 m3 at 2.5 mg/L (0.005 t): 0.02 t are
// wanted, 0.015 t (1.5 % of the bed) taken with 0.03 kg of organic N and 0.015 kg of P.
TEST(ChannelStillWater, KeptWaterTakesItsWashloadFromTheBedsFines) {
  struct Case {
    const char* what;
    float flo, sed, bed;  // m3, t, t
    float taken;          // t, by hand
  };
  const Case cases[] = {
      {"a share of the bed", 2000.f, 0.005f, 1.f, 0.015f},
      {"clear water", 2000.f, 0.f, 1.f, 0.02f},
      {"the whole bed, too little for the washload", 2000.f, 0.005f, 0.01f, 0.01f},
      {"at the washload", 2000.f, 0.02f, 1.f, 0.f},
      {"above it", 2000.f, 0.03f, 1.f, 0.f},
      {"no bed fines", 2000.f, 0.005f, 0.f, 0.f},
      {"no water", 0.f, 0.f, 1.f, 0.f},
  };
  for (const Case& k : cases) {
    ZEVEVIV_CHANNEL_DYNAMIC ch;
    ch.bed_fines_sed = k.bed;
    ch.bed_fines_orgn = 2.f * k.bed;
    ch.bed_fines_sedp = 1.f * k.bed;
    hydrograph_module::HYDROGRAPH h;
    h.flo = k.flo;
    h.sed = k.sed;
    h.orgn = 0.1f;
    h.sedp = 0.05f;
    const float taken = channel_bed_washload(h, ch);
    EXPECT_NEAR(taken, k.taken, 1e-7f) << k.what;
    // What the water took left the bed: sediment, organic N and P each close.
    EXPECT_NEAR(h.sed + ch.bed_fines_sed, k.sed + k.bed, 1e-7f) << k.what;
    EXPECT_NEAR(h.orgn + ch.bed_fines_orgn, 0.1f + 2.f * k.bed, 1e-6f) << k.what;
    EXPECT_NEAR(h.sedp + ch.bed_fines_sedp, 0.05f + k.bed, 1e-6f) << k.what;
    EXPECT_NEAR(h.orgn - 0.1f, 2.f * k.taken, 1e-6f) << k.what;
    EXPECT_NEAR(h.sedp - 0.05f, 1.f * k.taken, 1e-6f) << k.what;
    EXPECT_GE(ch.bed_fines_sed, 0.f) << k.what;
    EXPECT_GE(ch.bed_fines_orgn, 0.f) << k.what;
    EXPECT_GE(ch.bed_fines_sedp, 0.f) << k.what;
  }
}

// What the deposit lacks, a bed with clay gives of its own material, with the P and organic N of
// its soil (here 0.8 kg of P and 1.5 kg of organic N a tonne); a bed without clay gives nothing.
// 2000 m3 at 2.5 mg/L want 0.015 t: from a bare bed all of it, 0.012 kg of P and 0.0225 kg of N;
// from a deposit of 0.01 t (1 kg of P and 2 kg of N a tonne) that deposit and 0.005 t of the
// bed's soil, 0.01 + 0.004 kg of P and 0.02 + 0.0075 kg of N.
TEST(ChannelStillWater, ABedOfClayGivesTheWashloadItsDepositLacks) {
  struct Case {
    const char* what;
    float clay, sed, bed;       // %, t, t
    float taken, p, orgn;       // t, kg, kg by hand
  };
  const Case cases[] = {
      {"bare bed of clay", 20.f, 0.005f, 0.f, 0.015f, 0.012f, 0.0225f},
      {"the deposit, then the bed's soil", 20.f, 0.005f, 0.01f, 0.015f, 0.014f, 0.0275f},
      {"a deposit large enough", 20.f, 0.005f, 1.f, 0.015f, 0.015f, 0.03f},
      {"bed without clay", 0.f, 0.005f, 0.f, 0.f, 0.f, 0.f},
      {"water at the washload", 20.f, 0.02f, 0.f, 0.f, 0.f, 0.f},
  };
  for (const Case& k : cases) {
    ZEVEVIV_CHANNEL_DYNAMIC ch;
    ch.ch_clay = k.clay;
    ch.bank_p = 0.8f;
    ch.bank_orgn = 1.5f;
    ch.bed_fines_sed = k.bed;
    ch.bed_fines_orgn = 2.f * k.bed;
    ch.bed_fines_sedp = 1.f * k.bed;
    hydrograph_module::HYDROGRAPH h;
    h.flo = 2000.f;
    h.sed = k.sed;
    const float taken = channel_bed_washload(h, ch);
    EXPECT_NEAR(taken, k.taken, 1e-7f) << k.what;
    EXPECT_NEAR(h.sed, k.sed + k.taken, 1e-7f) << k.what;
    EXPECT_NEAR(h.sedp, k.p, 1e-6f) << k.what;
    EXPECT_NEAR(h.orgn, k.orgn, 1e-6f) << k.what;
    EXPECT_GE(ch.bed_fines_sed, 0.f) << k.what;
  }
}

// A reach 10 m wide at the top (a 6 m bottom, side slope 2), 1 m deep and 2 km long holds
// yesterday's storm water, 5000 m3 at 1000 mg/L (5 t, with 5 kg of sediment P and 10 kg of
// organic N), and today's flow falls tenfold to 5000 m3 of clean water. The kept water stood
// 2.5 m2 of section deep: between the table's lowest point (0.1 m, 0.62 m2) and bankfull (1 m,
// 8 m2), 0.1 + 0.9 x (2.5 - 0.62) / 7.38 = 0.329268 m, through which clay falls 0.310781 m in a
// day: 0.943854 of the 4.95 t above the washload (10 mg/L, 0.05 t) settles, 4.672077 t, and its P
// and N with it, onto the reach's bed. The day's 10 000 m3 then carry 0.327923 t, 32.79 mg/L,
// instead of the storm's 500 mg/L diluted once.
TEST(ChannelStillWater, AReachAtAThousandMilligramsWhoseFlowFallsTenfold) {
  StillReach r(0.f, 10.f, 1.f, 0.002f, 2.f, 0.04f);
  ch_stor(1) = {};
  ch_stor(1).flo = 5000.f;
  ch_stor(1).sed = 5.f;
  ch_stor(1).sedp = 5.f;
  ch_stor(1).orgn = 10.f;
  vk_ch(1).stor_flo_left = 5000.f;
  ASSERT_NEAR(rating_point_by_volume(1, 5000.f).dep, 0.329268f, 2e-5f);
  r.ob().hin = {};
  r.ob().hin.flo = 5000.f;
  vk_channel_control(r.iob, r.channel_day);
  const auto& out = r.ob().hd(1);
  const auto& st = ch_stor(1);
  const float settled = 4.95f * 0.943854f;
  EXPECT_NEAR(ch_morph_d(1)(MF_DEP), settled, 1e-4f);
  EXPECT_NEAR(out.flo + st.flo, 10000.f, 1e-2f);
  EXPECT_NEAR(out.sed + st.sed, 5.f - settled, 1e-4f);
  EXPECT_NEAR(out.sed * 1.e6f / out.flo, 32.792f, 0.02f);
  EXPECT_NEAR(st.sed * 1.e6f / st.flo, 32.792f, 0.02f);
  // The sediment keeps its 1 kg of P and 2 kg of organic N per tonne: they settled with it.
  EXPECT_NEAR(out.sedp / out.sed, 1.f, 1e-3f);
  EXPECT_NEAR((out.orgn + st.orgn) / (out.sed + st.sed), 2.f, 1e-3f);
  // The day's sediment closes: nothing came in, what settled and what is carried were there.
  EXPECT_NEAR(5.f, out.sed + st.sed + ch_morph_d(1)(MF_DEP), 1e-5f);
  // What settled lies on the reach's bed with its P and N.
  EXPECT_NEAR(vk_ch(1).bed_fines_sed, settled, 1e-4f);
  EXPECT_NEAR(vk_ch(1).bed_fines_sedp, settled, 1e-4f);
  EXPECT_NEAR(vk_ch(1).bed_fines_orgn, 2.f * settled, 2e-4f);
}

// The same reach after its storm, fed 2000 m3 a day of clear groundwater for 30 days: its kept
// water settles to the washload and, once the water comes in clear, takes the washload up from
// the fines the storm left on its bed. Day by day the sediment closes with the deposit: what the
// reach held and received is what it holds, what left and what lies on its bed; the bed holds the
// day's net deposits (to the float rounding of a day's sums); the kept water holds 10 mg/L once it
// has settled and taken up, and the outflow, the kept water mixed with the clear day's water,
// takes up what it lacks of it too, so it carries at most 10 mg/L and does not run clear; and the
// taken-up sediment carries the bed's 1 kg of P and 2 kg of organic N a tonne.
TEST(ChannelStillWater, AReachKeepsItsWashloadFromItsStormDeposit) {
  StillReach r(0.f, 10.f, 1.f, 0.002f, 2.f, 0.04f);
  ch_stor(1) = {};
  ch_stor(1).flo = 5000.f;
  ch_stor(1).sed = 5.f;
  ch_stor(1).sedp = 5.f;
  ch_stor(1).orgn = 10.f;
  vk_ch(1).stor_flo_left = 5000.f;
  double bed_expected = 0.0, out_sed = 0.0, out_p = 0.0;
  for (int d = 1; d <= 30; ++d) {
    const float held = ch_stor(1).sed;
    r.ob().hin = {};
    r.ob().hin.flo = 2000.f;
    vk_channel_control(r.iob, r.channel_day);
    const auto& out = r.ob().hd(1);
    const float dep = ch_morph_d(1)(MF_DEP);
    bed_expected += dep;
    out_sed += out.sed;
    out_p += out.sedp;
    EXPECT_NEAR(held, out.sed + ch_stor(1).sed + dep, 1e-5f) << "day " << d;
    EXPECT_NEAR(vk_ch(1).bed_fines_sed, bed_expected, 3e-5f) << "day " << d;
    EXPECT_GE(vk_ch(1).bed_fines_sed, 0.f) << "day " << d;
    // From the second day the kept water is shallower than a day's fall of clay: it settles to
    // the washload, or takes it up from the bed once the first day's storm water has left; the
    // day's clear 2000 m3 mix with it.
    if (d > 1) {
      if (d > 2) {
        EXPECT_LT(dep, 0.f) << "day " << d << ": the clear water takes up from the bed";
      }
      const float c_out = out.sed * 1.e6f / out.flo;
      EXPECT_GT(c_out, 1.f) << "day " << d;
      EXPECT_LE(c_out, 10.f * 1.0001f) << "day " << d;
      EXPECT_NEAR(out.sedp / out.sed, 1.f, 2e-3f) << "day " << d;
      EXPECT_NEAR(out.orgn / out.sed, 2.f, 4e-3f) << "day " << d;
    }
  }
  // Over the run: 5 t = what left + what is kept + the bed.
  EXPECT_NEAR(5.0, out_sed + ch_stor(1).sed + vk_ch(1).bed_fines_sed, 1e-4);
  EXPECT_NEAR(5.0, out_p + ch_stor(1).sedp + vk_ch(1).bed_fines_sedp, 1e-4);
}

// The day's water surface: the top width at the flow's depth in the rating table along the reach.
// A channel 3 m wide at the top, 0.6 m deep (a 0.6 m bottom, side slope 2), 2.5 km long: the lowest
// point (0.06 m) is 0.84 m wide at 8.036e-3 m3/s, bankfull (0.6 m) 3 m; a trickle of 30 m3 a day
// (3.472e-4 m3/s, 0.04321 of the lowest point's flow, 0.002593 m deep) covers the bottom 0.6104 m
// wide, 1526 m2; half way between the two points in flow, half way in width.
TEST(ChannelStillWater, WaterEvaporatesFromTheDaysWaterSurface) {
  StillReach r(6.f, 3.f, 0.6f, 0.004f, 2.5f, 0.045f);
  const auto& t = rating_tables(1);
  ASSERT_NEAR(t.point(1).flo, 8.036e-3f, 2e-6f);
  struct Case {
    float flo, m2;
  };
  const float mid = 0.5f * (t.point(1).flo + t.point(2).flo);
  for (const Case k : {Case{0.f, 0.f}, Case{30.f / 86400.f, 1526.0f}, Case{t.point(1).flo, 2100.f},
                       Case{mid, 0.5f * (0.84f + 3.f) * 2500.f}, Case{t.point(2).flo, 7500.f}}) {
    EXPECT_NEAR(channel_water_surface(r.channel_day, k.flo), k.m2, 1e-3f * k.m2 + 0.5f) << k.flo;
  }
  // The coupled valley's head channel at 30 m3 a day and 6 mm of evapotranspiration (evrch 0.6):
  // 0.6 x 0.006 x 1526 = 5.49 m3 evaporate, not the 27 m3 of its 7500 m2 between the banks.
  basin_module::basin_parameters.evrch = 0.6f;
  ch_stor(1) = {};
  r.ob().hin = {};
  r.ob().hin.flo = 30.f;
  r.ob().hin.no3 = 30.f * 15.f / 1000.f;  // 15 mg/L
  vk_channel_control(r.iob, r.channel_day);
  EXPECT_NEAR(ch_wat_d(1).evap, 5.494f, 5e-3f);
  const auto& out = r.ob().hd(1);
  const auto& st = ch_stor(1);
  // What is left keeps the nitrate: 0.45 kg in 24.51 m3, 18.36 mg/L.
  EXPECT_NEAR(1000.f * (out.no3 + st.no3) / (out.flo + st.flo), 15.f * 30.f / (30.f - 5.494f), 0.02f);
}

// The size classes move with the sediment wherever it leaves the water or joins it. Water that is
// lost (share 0.4 of 1000 m3 holding 2 t: 0.4 t of sand, 0.6 of silt, 0.8 of clay, 3 kg of organic
// N and 1 kg of P) leaves 0.8 t on the bed with 1.2 kg of organic N and 0.4 kg of P, and every
// class loses 0.4 of its mass: 0.24, 0.36 and 0.48 t are left. A flood-plain deposit of 1 t out of
// an inflow of 4 t takes a quarter of every class: 0.3, 0.45 and 0.6 t are left.
TEST(ChannelStillWater, ClassesLeaveWithTheSedimentThatSettles) {
  const auto classed = [] {
    hydrograph_module::HYDROGRAPH h;
    h.flo = 1000.f;
    h.sed = 2.f;
    h.san = 0.4f;
    h.sil = 0.6f;
    h.cla = 0.8f;
    h.orgn = 3.f;
    h.sedp = 1.f;
    return h;
  };
  ZEVEVIV_CHANNEL_DYNAMIC ch;
  hydrograph_module::HYDROGRAPH lost = classed();
  EXPECT_NEAR(channel_loss_settling(lost, ch, 1000.f, 600.f), 0.8f, 1e-6f);
  EXPECT_NEAR(lost.sed, 1.2f, 1e-6f);
  EXPECT_NEAR(lost.san, 0.24f, 1e-6f);
  EXPECT_NEAR(lost.sil, 0.36f, 1e-6f);
  EXPECT_NEAR(lost.cla, 0.48f, 1e-6f);
  // The lost water's sediment lies on the bed as the rest of the reach's deposit.
  EXPECT_NEAR(ch.bed_fines_sed, 0.8f, 1e-6f);
  EXPECT_NEAR(ch.bed_fines_orgn, 1.2f, 1e-6f);
  EXPECT_NEAR(ch.bed_fines_sedp, 0.4f, 1e-6f);
  // Water that keeps all of itself settles nothing and books nothing.
  hydrograph_module::HYDROGRAPH kept = classed();
  EXPECT_EQ(channel_loss_settling(kept, ch, 1000.f, 1000.f), 0.f);
  EXPECT_NEAR(ch.bed_fines_sed, 0.8f, 1e-6f);

  hydrograph_module::HYDROGRAPH out = classed();
  channel_deposit_bound(out, 1.f, 4.f);
  EXPECT_NEAR(out.san, 0.3f, 1e-6f);
  EXPECT_NEAR(out.sil, 0.45f, 1e-6f);
  EXPECT_NEAR(out.cla, 0.6f, 1e-6f);
  EXPECT_NEAR(out.orgn, 2.25f, 1e-6f);
  EXPECT_NEAR(out.sedp, 0.75f, 1e-6f);
}

// What the water takes up from its bed joins its clay class as it joins its sediment. 2000 m3
// at 2.5 mg/L (0.005 t, of which 0.001 t clay) want 0.015 t: from a deposit of 0.01 t and the clay
// of the bed's own material, 0.005 t: the clay class holds 0.016 t, the sediment 0.02 t. Whatever
// the water held of classes, they stay at or below its sediment.
TEST(ChannelStillWater, WashloadFromTheBedJoinsTheClayClass) {
  struct Case {
    const char* what;
    float bed, clay;   // t of fines on the bed, % clay of the bed's material
    float cla_after;   // t, by hand
  };
  const Case cases[] = {
      {"the deposit and the bed's clay", 0.01f, 20.f, 0.016f},
      {"the deposit alone", 1.f, 20.f, 0.016f},
      {"the part of the deposit a bed without clay has", 0.004f, 0.f, 0.005f},
  };
  for (const Case& k : cases) {
    ZEVEVIV_CHANNEL_DYNAMIC ch;
    ch.ch_clay = k.clay;
    ch.bank_p = 0.8f;
    ch.bank_orgn = 1.5f;
    ch.bed_fines_sed = k.bed;
    hydrograph_module::HYDROGRAPH h;
    h.flo = 2000.f;
    h.sed = 0.005f;
    h.cla = 0.001f;
    h.sil = 0.002f;
    const float taken = channel_bed_washload(h, ch);
    EXPECT_NEAR(h.cla, k.cla_after, 1e-8f) << k.what;
    EXPECT_NEAR(h.cla - 0.001f, taken, 1e-8f) << k.what;
    EXPECT_FLOAT_EQ(h.sil, 0.002f) << k.what;
    EXPECT_LE(h.san + h.sil + h.cla + h.sag + h.lag + h.grv, h.sed * (1.f + 1e-6f)) << k.what;
  }
}
