// The outflow hydrographs of an HRU's object: volumes from depths and areas, constituent masses
// from the day's balances, temperatures, and the flow by time step.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_outflow_hyds.h"
#include "constituents/salt_module.h"
#include "control/module_reset.h"
#include "hru/hru_module.h"
#include "input/channel_db.h"
#include "objects/objects_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "pest_support.h"
#include "plant/nutrient_day_module.h"
#include "platform/numeric_routines.h"

namespace {

using objects_module::spatial_object;

// The day of HRU 1 that the outflow step reads: its runoff after the lag, melt, saturation
// excess and peak rate.
hru_module::HRU_DAY outflow_day{};

// HRU 1 of 2 ha as object 1, carrying one pesticide and one pathogen, at the start of a dry day
// at 0 deg C.
void make_object() {
  outflow_day = {};
  hru_module::hru_day_begin(outflow_day, 1, 0.f);
  pest_test::make_hru(2.f, 1, 1);
  spatial_object.allocate(1, 1);
  auto& ob = spatial_object(1);
  ob.hd.allocate(1, 5);
  ob.day_cur = 1;
  ob.day_max = 1;
  ob.hyd_flo.allocate(1, 1, 1, 1, 0.f);
  objects_module::object_constituents.allocate(1, 1);
  auto& hd_cs = objects_module::object_constituents(1).hd_cs;
  hd_cs.allocate(1, 5);
  for (int k = 1; k <= 5; ++k) constituent_mass_module::cs_mass_clear(hd_cs(k));
  objects_module::cs_on.allocate(1, 1, 1);
  nutrient_day_module::hls_day.allocate(1, 1);
}

// The outflow step of HRU 1 on its object 1.
void run_outflow() {
  hru_outflow_hyds(outflow_day);
}

const constituent_mass_module::CONSTITUENT_MASS& cs(int k) { return objects_module::object_constituents(1).hd_cs(k); }

}  // namespace

TEST(HruOutflow, VolumesAndMassesFromDepthsAndAreas) {
  make_object();
  outflow_day.surq_out = 5.f;
  hru_module::latq(1) = 1.f;
  outflow_day.qtile_day = 0.5f;
  hru_module::perc(1) = 2.f;
  hru_module::surqsolp(1) = 0.1f;
  nutrient_day_module::hls_day(1).tilelabp = 0.3f;
  auto& b = pest_balance_module::hru_pest_d(1, 1);
  b.sed = 0.2f;
  b.surq = 0.3f;
  b.latq = 0.1f;
  b.tileq = 0.05f;
  b.perc = 1.f;
  pest_balance_module::hru_path_d(1, 1).surq = 9.f;
  run_outflow();
  const auto& ob = spatial_object(1);
  const struct {
    int k;
    float flo, pest;
  } want[] = {{1, 130.f, 1.3f}, {2, 40.f, 2.f}, {3, 100.f, 1.f}, {4, 20.f, 0.2f}, {5, 10.f, 0.1f}};
  for (const auto& w : want) {
    EXPECT_NEAR(ob.hd(w.k).flo, w.flo, 1e-4f) << w.k;
    EXPECT_NEAR(cs(w.k).pest(1), w.pest, 1e-6f) << w.k;
    EXPECT_FLOAT_EQ(cs(w.k).path(1), 0.f) << w.k;  // pathogens never leave through the outflows
  }
  // Soluble P of the tile flow leaves with the tile water, not with the surface runoff.
  EXPECT_NEAR(ob.hd(3).solp, 0.2f, 1e-6f);
  EXPECT_NEAR(ob.hd(5).solp, 0.6f, 1e-6f);
  EXPECT_NEAR(ob.hd(1).solp, 0.8f, 1e-6f);
  EXPECT_NEAR(ob.hyd_flo(1, 1), 130.f, 1e-4f);  // daily step: the day's total volume
  reset_all_modules();
}

// Chlorophyll-a, oxygen demand and dissolved oxygen of the runoff are concentrations (mg/L): the
// runoff carries concentration x volume. 2 ha with 5 mm of runoff is 100 m3; 2, 30 and 8 mg/L
// give 0.2, 3 and 0.8 kg. A trace of runoff (0.069 m3 from 0.5 ha, 0.0138 mm) at 600 mg/L of
// chlorophyll-a carries 0.0414 kg, not the 300 kg that 600 x 0.5 would make of it.
TEST(HruOutflow, RunoffQualityMassesAreConcentrationTimesRunoffVolume) {
  struct Case {
    float area, surq, chla, cbod, dox;  // ha, mm, mg/L
    float m_chla, m_cbod, m_dox;        // kg
  } cases[] = {{2.f, 5.f, 2.f, 30.f, 8.f, 0.2f, 3.f, 0.8f},
               {0.5f, 0.0138f, 600.f, 1000.f, 0.f, 0.0414f, 0.069f, 0.f},
               {2.f, 0.f, 5.f, 5.f, 5.f, 0.f, 0.f, 0.f}};
  for (const auto& c : cases) {
    make_object();
    hru_module::hru(1).area_ha = c.area;
    outflow_day.surq_out = c.surq;
    hru_module::surq_chla(1) = c.chla;
    hru_module::surq_cbod(1) = c.cbod;
    hru_module::surq_dox(1) = c.dox;
    run_outflow();
    const auto& ob = spatial_object(1);
    for (int k : {1, 3}) {  // the surface runoff and the total that holds it
      EXPECT_NEAR(ob.hd(k).chla, c.m_chla, 1e-5f * std::max(1.f, c.m_chla)) << c.area << " " << k;
      EXPECT_NEAR(ob.hd(k).cbod, c.m_cbod, 1e-5f * std::max(1.f, c.m_cbod)) << c.area << " " << k;
      EXPECT_NEAR(ob.hd(k).dox, c.m_dox, 1e-5f * std::max(1.f, c.m_dox)) << c.area << " " << k;
    }
    EXPECT_FLOAT_EQ(ob.hd(4).chla, 0.f);
    reset_all_modules();
  }
}

TEST(HruOutflow, SnowmeltGivesTheSurfaceRunoffTheMeltWaterTemperature) {
  struct Case {
    float snomlt, temp;
  } cases[] = {{0.f, 8.f}, {0.1f, 8.f}, {0.11f, 2.f}};
  for (const auto& c : cases) {
    make_object();
    db_module::w_temp.temp_sur = 2.f;
    db_module::w_temp.temp_soil = 8.f;
    outflow_day.surq_out = 1.f;
    hru_module::latq(1) = 1.f;
    outflow_day.snomlt = c.snomlt;
    run_outflow();
    const auto& ob = spatial_object(1);
    EXPECT_FLOAT_EQ(ob.hd(3).temp, c.temp) << c.snomlt;
    EXPECT_FLOAT_EQ(ob.hd(4).temp, 8.f);
    EXPECT_FLOAT_EQ(ob.hd(1).temp, (c.temp + 8.f) / 2.f);  // equal volumes mixed
  }
  // No water at all: the total's temperature is defined (0).
  make_object();
  run_outflow();
  EXPECT_FLOAT_EQ(spatial_object(1).hd(1).temp, 0.f);
  reset_all_modules();
}

TEST(HruOutflow, StepFlowsAreDelayedByWholeStepsOfTheLag) {
  struct Case {
    float lag_min;
    float want_today[4];
    float want_next[4];
  } cases[] = {
      {150.f, {0.f, 0.f, 1.f, 2.f}, {3.f, 4.f, 0.f, 0.f}},  // 2.5 h over 60-minute steps: m = 2
      {30.f, {1.f, 2.f, 3.f, 4.f}, {0.f, 0.f, 0.f, 0.f}},   // shorter than a step: in place
      {600.f, {0.f, 0.f, 0.f, 0.f}, {1.f, 2.f, 3.f, 4.f}},  // at most the whole day
  };
  for (const auto& c : cases) {
    plat::Array2<float> buf(1, 2, 1, 4, 9.f);
    for (int s = 1; s <= 4; ++s) buf(1, s) = 0.f;
    const float q[4] = {1.f, 2.f, 3.f, 4.f};
    hru_step_flow_lag(1, q, 4, c.lag_min, 60.f, buf);
    for (int s = 1; s <= 4; ++s) {
      EXPECT_FLOAT_EQ(buf(1, s), c.want_today[s - 1]) << c.lag_min << " step " << s;
      EXPECT_FLOAT_EQ(buf(2, s), c.want_next[s - 1]) << c.lag_min << " step " << s;
    }
  }
}

// Salt ions and other constituents leave by the day's paths (kg/ha over the HRU's 2 ha): runoff,
// urban runoff, the sorbed constituents on the sediment and the wetland's release with the
// surface water, percolation as recharge. Surface salt (1 + 0.25 + 0.5) x 2 = 3.5 kg, total
// 3.5 + 2 x 2 + 3 x 2 = 13.5; surface cs (0.1 + 0.05 + 0.15 + 0.1) x 2 = 0.8, total 1.8.
TEST(HruOutflow, SaltAndConstituentMassesFromTheDayPaths) {
  make_object();
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.salt_list.num = 1;
  cat.cs_list.num = 1;
  auto& hd_cs = objects_module::object_constituents(1).hd_cs;
  for (int k = 1; k <= 5; ++k) {
    hd_cs(k) = {};
    constituent_mass_module::cs_mass_clear(hd_cs(k));
  }
  namespace sm = salt_module;
  for (auto* a : {&sm::salt_surq, &sm::salt_latq, &sm::salt_tile, &sm::salt_perc, &sm::salt_wetq, &sm::salt_urbq,
                  &sm::cs_surq, &sm::cs_latq, &sm::cs_tile, &sm::cs_perc, &sm::cs_sedm, &sm::cs_urbq, &sm::cs_wetq})
    a->allocate(1, 1, 1, 1, 0.f);
  sm::salt_urbq(1, 1) = 0.25f;
  sm::cs_sedm(1, 1) = 0.05f;
  sm::cs_urbq(1, 1) = 0.15f;
  sm::cs_wetq(1, 1) = 0.1f;
  sm::salt_surq(1, 1) = 1.f;
  sm::salt_wetq(1, 1) = 0.5f;
  sm::salt_latq(1, 1) = 2.f;
  sm::salt_tile(1, 1) = 3.f;
  sm::salt_perc(1, 1) = 4.f;
  sm::cs_surq(1, 1) = 0.1f;
  sm::cs_latq(1, 1) = 0.2f;
  sm::cs_tile(1, 1) = 0.3f;
  sm::cs_perc(1, 1) = 0.4f;
  run_outflow();
  const struct {
    int k;
    float salt, cs;
  } want[] = {{1, 13.5f, 1.8f}, {2, 8.f, 0.8f}, {3, 3.5f, 0.8f}, {4, 4.f, 0.4f}, {5, 6.f, 0.6f}};
  for (const auto& w : want) {
    EXPECT_NEAR(cs(w.k).salt(1), w.salt, 1e-5f) << w.k;
    EXPECT_NEAR(cs(w.k).cs(1), w.cs, 1e-6f) << w.k;
  }
  reset_all_modules();
}

// The object keeps the day's peak rate and the separated volumes: 2 ha, so 1 mm is 20 m3.
TEST(HruOutflow, PeakRateAndSeparatedVolumesOfTheDay) {
  struct Case {
    float surq, latq, satex, peak;
    float want_sur, want_lat, want_satex;
  } cases[] = {
      {5.f, 0.f, 0.f, 0.f, 100.f, 0.f, 0.f},   // surface runoff alone
      {0.f, 1.5f, 2.f, 0.f, 0.f, 30.f, 40.f},  // lateral flow and saturation excess
      {2.f, 0.5f, 0.25f, 0.7f, 40.f, 10.f, 5.f},
  };
  for (const auto& c : cases) {
    make_object();
    auto& ob = spatial_object(1);
    ob.peak_rate = 9.f;  // yesterday's values are replaced
    ob.sep_surq_m3 = ob.sep_latq_m3 = ob.sep_satex_chan_m3 = 9.f;
    outflow_day.surq_out = c.surq;
    hru_module::latq(1) = c.latq;
    outflow_day.satex_out = c.satex;
    outflow_day.peak_r = c.peak;
    run_outflow();
    EXPECT_FLOAT_EQ(ob.peak_rate, c.peak) << c.surq;
    EXPECT_NEAR(ob.sep_surq_m3, c.want_sur, 1e-4f) << c.surq;
    EXPECT_NEAR(ob.sep_latq_m3, c.want_lat, 1e-4f) << c.surq;
    EXPECT_NEAR(ob.sep_satex_chan_m3, c.want_satex, 1e-4f) << c.surq;
    EXPECT_NEAR(ob.hd(3).flo, c.want_sur, 1e-4f);
    EXPECT_NEAR(ob.hd(1).flo, c.want_sur + c.want_lat, 1e-4f);  // saturation excess is not in the total
  }
  reset_all_modules();
}

// Masses left on the outflows from an earlier day never survive: pathogens and heavy metals
// are 0, and pesticides are 0 when the HRU has no pesticide balance of the day.
TEST(HruOutflow, StaleMassesAreClearedWhetherOrNotTheDayWritesThem) {
  make_object();
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.hmet_list.num = 2;
  cat.total += 2;
  auto& hd_cs = objects_module::object_constituents(1).hd_cs;
  for (int k = 1; k <= 5; ++k) {
    hd_cs(k).hmet = {};  // created by the outflow step at the count
    hd_cs(k).pest.fill(7.f);
    hd_cs(k).path.fill(7.f);
  }
  pest_balance_module::hru_pest_d(1, 1).perc = 1.f;
  run_outflow();
  for (int k = 1; k <= 5; ++k) {
    EXPECT_FLOAT_EQ(cs(k).path(1), 0.f) << k;
    ASSERT_EQ(cs(k).hmet.size(), 2) << k;
    EXPECT_FLOAT_EQ(cs(k).hmet(2), 0.f) << k;
    EXPECT_FLOAT_EQ(cs(k).pest(1), k == 2 ? 2.f : 0.f) << k;  // 1 kg/ha of percolation over 2 ha
  }
  // Without the day's pesticide balance every outflow carries no pesticide.
  for (int k = 1; k <= 5; ++k) hd_cs(k).pest.fill(7.f);
  pest_balance_module::hru_pest_d = {};
  run_outflow();
  for (int k = 1; k <= 5; ++k) EXPECT_FLOAT_EQ(cs(k).pest(1), 0.f) << k;
  reset_all_modules();
}

// Lateral and tile water carry oxygen at saturation for the day's water temperature from the air
// (5 + 0.75 x the mean, at least 0.1 deg C): at 20 deg C of air the water is 20 deg C, 9.0925 mg/L
// (the standard solubility), so 20 m3 of lateral flow carry 0.18185 kg and 10 m3 of tile flow
// 0.090925 kg; at -20 deg C of air the water is held at 0.1 deg C, 14.5797 mg/L.
TEST(HruOutflow, SoilWaterLeavesWithOxygenAtSaturation) {
  const std::pair<float, float> cases[] = {{20.f, 9.0925f}, {-20.f, 14.5797f}};
  for (const auto& [tave, sat] : cases) {
    make_object();
    hru_module::latq(1) = 1.f;
    outflow_day.qtile_day = 0.5f;
    outflow_day.w.tave = tave;
    run_outflow();
    const auto& ob = spatial_object(1);
    EXPECT_NEAR(ob.hd(4).dox, sat * 20.f / 1000.f, 3e-5f) << tave;
    EXPECT_NEAR(ob.hd(5).dox, sat * 10.f / 1000.f, 2e-5f) << tave;
    EXPECT_NEAR(ob.hd(1).dox, sat * 30.f / 1000.f, 5e-5f) << tave;
    EXPECT_FLOAT_EQ(ob.hd(2).dox, 0.f);  // percolation recharges the aquifer, no stream
    reset_all_modules();
  }
}

// HRUs one after another, as those of stations with different air temperatures on one day: each
// carries the saturation at its own temperature (at 4 deg C of air the water is 8 deg C, 11.843 mg/L).
TEST(HruOutflow, EachHruSoilWaterTakesTheSaturationOfItsOwnTemperature) {
  make_object();
  const std::pair<float, float> in_turn[] = {{20.f, 9.0925f}, {4.f, 11.843f}, {4.f, 11.843f}, {-20.f, 14.5797f},
                                             {20.f, 9.0925f}};
  for (const auto& [tave, sat] : in_turn) {
    hru_module::latq(1) = 1.f;
    outflow_day.w.tave = tave;
    run_outflow();
    EXPECT_NEAR(spatial_object(1).hd(4).dox, sat * 20.f / 1000.f, 3e-5f) << tave;
  }
  reset_all_modules();
}

// The soil water's oxygen, formed again only when the air temperature's bits change, gives the
// bits of oxygen_saturation(channel_water_temp(tave)) formed for each call, over temperatures in
// turn, repeated, alternating, of both zero signs (the same value from different bits), below the
// water's 0.1 deg C floor, and NaN and the infinities.
TEST(HruOutflow, SoilWaterOxygenHasTheBitsOfTheSaturationFormedEachTime) {
  const float k_inf = std::numeric_limits<float>::infinity();
  const float k_nan = std::numeric_limits<float>::quiet_NaN();
  const float in_turn[] = {20.f, 20.f, 4.f, 20.f, 4.f, 4.f, 0.f, -0.f, 0.f, -6.5f, -40.f, -6.5f,
                           k_nan, k_nan, 35.25f, k_inf, -k_inf, -k_inf, 1.0e-40f, 20.f};
  for (const float t : in_turn) {
    const float plain = oxygen_saturation(channel_water_temp(t));
    const float memo = soil_water_oxygen(t);
    if (plain != plain) {
      EXPECT_NE(memo, memo) << t;
    } else {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(memo), std::bit_cast<std::uint32_t>(plain)) << t;
    }
  }
}

// Every ion count from 1 to 9, around the four ions the outflows take at a time: ion i of every
// outflow has the value its own day paths give it, formed one ion at a time (surface: +0 plus
// the surface rows in order, times the area), bit for bit, and the places past the count are
// untouched; salt ions have three surface rows (runoff, urban runoff, wetland release), the
// other constituents four (runoff, sediment, urban runoff, wetland release).
TEST(HruOutflow, EveryIonCountTakesEachIonsOwnPaths) {
  namespace sm = salt_module;
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    make_object();
    auto& cat = constituent_mass_module::constituent_catalog;
    cat.salt_list.num = n;
    cat.cs_list.num = n;
    auto& hd_cs = objects_module::object_constituents(1).hd_cs;
    for (int k = 1; k <= 5; ++k) {
      hd_cs(k).salt.allocate(1, n + 2, 7.f);
      hd_cs(k).cs.allocate(1, n + 2, 7.f);
    }
    sm::HruIonTable* const tables[] = {&sm::salt_surq, &sm::salt_urbq, &sm::salt_wetq, &sm::salt_latq,
                                       &sm::salt_tile, &sm::salt_perc, &sm::cs_surq,  &sm::cs_sedm,
                                       &sm::cs_urbq,   &sm::cs_wetq,   &sm::cs_latq,  &sm::cs_tile,
                                       &sm::cs_perc};
    // Path t of ion i: a value of its own, and -0 for some paths.
    auto path = [](int t, int i) { return (t + i) % 5 == 0 ? -0.f : 0.37f * static_cast<float>(t + 1) + 0.011f * i; };
    for (int t = 0; t < 13; ++t) {
      tables[t]->allocate(1, 1, 1, n, 0.f);
      for (int i = 1; i <= n; ++i) (*tables[t])(1, i) = path(t, i);
    }
    run_outflow();
    const float area = 2.f;
    for (const bool salt : {true, false}) {
      const int first = salt ? 0 : 6, surface = salt ? 3 : 4;
      for (int i = 1; i <= n; ++i) {
        float s = 0.f;
        for (int t = first; t < first + surface; ++t) s += path(t, i);
        const float to_sur = s * area;
        const float to_lat = path(first + surface, i) * area;
        const float to_til = path(first + surface + 1, i) * area;
        const float to_rhg = path(first + surface + 2, i) * area;
        const float want[5] = {to_sur + to_lat + to_til, to_rhg, to_sur, to_lat, to_til};
        for (int k = 1; k <= 5; ++k) {
          const auto& list = salt ? cs(k).salt : cs(k).cs;
          EXPECT_EQ(std::bit_cast<std::uint32_t>(list(i)), std::bit_cast<std::uint32_t>(want[k - 1]))
              << (salt ? "salt" : "cs") << " outflow " << k << " ion " << i;
        }
      }
      for (int k = 1; k <= 5; ++k)
        for (int i = n + 1; i <= n + 2; ++i) EXPECT_EQ((salt ? cs(k).salt : cs(k).cs)(i), 7.f) << k << " " << i;
    }
    reset_all_modules();
  }
}
