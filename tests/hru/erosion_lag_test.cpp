// Cover-management factor, sediment yield of the runoff and the lag of sediment and nutrients.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "constituents/constituent_mass_module.h"
#include "constituents/salt_module.h"
#include "control/time_module.h"
#include "hru/hru_init_factors.h"
#include "hru/hru_module.h"
#include "hru/hru_runoff.h"
#include "hru/soil_module.h"
#include "hru/surface_runoff.h"
#include "hru_support.h"
#include "input/basin_module.h"

using namespace hru_module;

TEST(CoverFactor, ResidueAndCanopyTerms) {
  // A community without plants and without leaves leaves the soil bare.
  const COVER_TERMS bare = cover_terms(CANOPY_COVER{});
  EXPECT_FLOAT_EQ(bare.rsd_pctcov, 0.f);
  EXPECT_FLOAT_EQ(bare.rsd_cfac, 1.f);
  EXPECT_FLOAT_EQ(bare.can_cfac, 1.f);
  EXPECT_FLOAT_EQ(bare.c_factor, 1.f);

  CANOPY_COVER c;
  c.npl = 1;
  c.rsd_cover = 1.f;
  c.cover_coef = 0.03f;
  c.lai_sum = 1.5f;
  c.cht_mx = 2.f;
  const COVER_TERMS t = cover_terms(c);
  EXPECT_NEAR(t.rsd_pctcov, 63.212056f, 1e-4f);
  EXPECT_NEAR(t.rsd_cfac, 0.150114f, 1e-5f);
  EXPECT_FLOAT_EQ(t.can_lai3, 0.5f);
  EXPECT_NEAR(t.can_cfac, 0.740539f, 1e-5f);
  EXPECT_NEAR(t.c_factor, 0.111165f, 1e-5f);

  // Full residue cover with a large coefficient never drives the factor to zero.
  c.rsd_cover = 100.f;
  c.cover_coef = 10.f;
  EXPECT_FLOAT_EQ(cover_terms(c).c_factor, 1e-10f);
}

TEST(MusleSediment, YieldUnderSnow) {
  struct Case {
    float surq, sno_mm, sed;
  };
  const Case cases[] = {
      {20.f, 0.f, 37.770575f},    // (10 x 20 mm x 2 m3/s x 100 ha)^0.56 x 0.1
      {20.f, 50.f, 0.1029017f},   // 50 mm of snow water divides it by e^(150/25.4)
      {20.f, 150.f, 0.f},         // more than 100 mm of snow: none
      {1e-15f, 0.f, 0.f},         // below 1e-6 t it is reported as none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sno_mm);
    EXPECT_NEAR(musle_yield(c.surq, 2.f, 100.f, 0.1f, c.sno_mm), c.sed, 1e-4f * c.sed + 1e-9f);
  }
}

TEST(MusleSediment, RecordsTheDayAndItsSums) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(1, 100.f, {{300.f, 60.f, 90.f, 30.f, 10.f}});
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru(1).usle_mult = 0.1f;
  c_factor(1) = 1.f;
  surq_gen(1) = 20.f;
  day.peak_r = 2.f;
  day.w.precip = 30.f;
  musle_sediment(day);
  musle_sediment(day);
  EXPECT_NEAR(sedyld(1), 37.770575f, 4e-3f);
  EXPECT_FLOAT_EQ(erosion_stat(1, 1), sedyld(1));
  EXPECT_FLOAT_EQ(erosion_stat(2, 1), 30.f);
  EXPECT_FLOAT_EQ(erosion_stat(18, 1), 60.f);  // precipitation summed over two calls
}

// The bare 35 ha slope of 15 % and 25 m worked by hand below: erodibility 0.32, 1 % rock,
// practice 1, LS 2.345642; returns its HRU record with the fixed erosion multiplier set.
namespace {
HRU_RECORD& bare_steep_slope() {
  hru_test_setup(1, 35.f, {{200.f, 60.f, 90.f, 60.f, 15.f}});
  auto& s = soil_module::soil(1);
  s.phys(1).rock = 1.f;
  s.ly(1).usle_k = 0.32f;
  auto& h = hru(1);
  h.usle_p = 1.f;
  h.usle_ls = 2.345642f;
  hru_init_factors();
  return h;
}
}  // namespace

// A snowmelt day on a bare 35 ha slope of 15 % and 25 m (no plants: cover factor 1), worked by
// hand from the soil-loss equation. LS = (65.41 sin^2 a + 4.56 sin a + 0.065) (25 / 22.128)^m with
// a = atan 0.15, m = 0.6 (1 - e^(-35.835 x 0.15)) = 0.597222: LS = 2.345642. Erodibility 0.32, 1 %
// rock (coarse-fragment factor e^-0.053 = 0.948380), practice 1: multiplier 11.8 x 0.948380 x
// 0.32 x 2.345642 = 8.399940. 7.405 mm of runoff with a time of concentration of 2.345829 h peak at
// 484 / 6578.6 x 35 x 7.405 / 2.345829 / 35.3 = 0.230268 m3/s; the runoff volume times the peak,
// 10 x 7.405 x 0.230268 x 35 = 596.797 m3 m3/s, gives 596.797^0.56 x 8.399940 = 301.120 t; 1.566 mm
// of snow water left on the ground divide it by e^(3 x 1.566 / 25.4) = 1.203171: 250.272 t. With a
// lag share of 1 - e^(-4 / 2.345829) = 0.818256 and an empty store, 204.786 t (5.851 t/ha) leave.
TEST(MusleSediment, BareSteepSlopeOnASnowmeltDay) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  auto& h = bare_steep_slope();
  EXPECT_NEAR(h.usle_mult, 8.399940f, 1e-4f);

  basin_module::basin_parameters.prf = 484.f;
  tconc(1) = 2.345829f;
  surq_gen(1) = 7.405f;
  day.surq_out = surq_gen(1);
  hru_peak_rate(day);
  EXPECT_NEAR(day.peak_r, 0.230268f, 1e-5f);

  c_factor(1) = 1.f;
  h.sno_mm = 1.566f;
  musle_sediment(day);
  EXPECT_NEAR(sedyld(1), 250.272f, 0.02f);

  surlag_coef(1) = 0.818256f;
  sed_nutrient_lag(day);
  EXPECT_NEAR(sedyld(1), 204.786f, 0.02f);
  EXPECT_NEAR(sedyld(1) / h.area_ha, 5.851f, 1e-3f);
  EXPECT_NEAR(lag_store(2, 1), 250.272f - 204.786f, 0.02f);
}

// The losses record's soil loss by the universal soil loss equation, worked by hand on the slope
// above: 30 mm of rain, 30 % of it in the wettest half hour, a = -2 ln(0.7) x 30 = 21.4005 and
// EI = 30 x (12.1 + 8.9 (log10 a - 0.4343)) x (2 x 30 x 0.3) / 1000 = 10.84077. With a cover
// factor of 0.2: A = 1.292 x EI x K 0.32 x LS 2.345642 x C 0.2 x P 1 x e^-0.053 = 1.99410 t/ha.
// A day without runoff runs no soil-loss step and leaves it at its daily 0.
TEST(UsleSoilLoss, RainDayOnTheSlopeWorkedByHand) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  bare_steep_slope();
  day.w.precip = 30.f;
  day.w.halfhr_frac = 0.3f;
  hru_rain_erosivity(day);
  EXPECT_NEAR(day.ei_day, 10.84077f, 1e-3f);
  c_factor(1) = 0.2f;
  surq_gen(1) = 7.405f;
  day.peak_r = 0.230268f;
  musle_sediment(day);
  EXPECT_NEAR(day.usle, 1.99410f, 2e-4f);
  EXPECT_FLOAT_EQ(usle_soil_loss(0.f, day.erosion_mult), 0.f);
}

TEST(SedNutrientLag, StoresBalanceAndEmptyAtFullRelease) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  for (const float c : {0.25f, 1.f}) {
    SCOPED_TRACE(c);
    hru_test_setup(1, 100.f, {{300.f, 60.f, 90.f, 30.f, 10.f}});
    hru_module::hru_day_begin(day, 1, 0.0f);
    surlag_coef(1) = c;
    lag_store(2, 1) = 4.f;
    lag_store(6, 1) = 2.f;
    lag_store(14, 1) = 1.f;
    sedyld(1) = 8.f;
    surqno3(1) = 1.f;
    sed_san(1) = 3.f;
    sed_nutrient_lag(day);
    // What was stored plus what formed = what left + what stays.
    EXPECT_NEAR(sedyld(1) + lag_store(2, 1), 12.f, 1e-5f);
    EXPECT_NEAR(surqno3(1) + lag_store(6, 1), 3.f, 1e-6f);
    EXPECT_NEAR(sed_san(1) + lag_store(14, 1), 4.f, 1e-6f);
    EXPECT_NEAR(sedyld(1), c * 12.f, 1e-5f);
    if (c == 1.f) {
      EXPECT_FLOAT_EQ(lag_store(2, 1), 0.f);
      EXPECT_FLOAT_EQ(lag_store(6, 1), 0.f);
    }
  }
}

// Salt and other constituents of the runoff wait in the lag like the nutrients, in their own
// slots and without a floor. With c = 0.8 over two days, 10 then 0 kg/ha of an ion in the
// runoff release 8 (2 stay), then 0.8 x 2 = 1.6 (0.4 stay). Ion 2 of the urban runoff and of the
// wetland release take slots 30 and 38; constituents 1 to 3 of each of the four paths take slots
// 45 to 56; a fourth constituent leaves the day it forms.
TEST(SedNutrientLag, SaltAndConstituentsOfTheRunoffAreLagged) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(1, 100.f, {{300.f, 60.f, 90.f, 30.f, 10.f}});
  hru_module::hru_day_begin(day, 1, 0.0f);
  surlag_coef(1) = 0.8f;
  namespace sm = salt_module;
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.salt_list.num = 2;
  cat.cs_list.num = 4;
  for (auto* a : {&sm::salt_surq, &sm::salt_urbq, &sm::salt_wetq}) a->allocate(1, 1, 1, 2, 0.f);
  for (auto* a : {&sm::cs_surq, &sm::cs_sedm, &sm::cs_urbq, &sm::cs_wetq}) a->allocate(1, 1, 1, 4, 0.f);
  struct Path {
    salt_module::HruIonTable* a;
    int i, slot;
  };
  const Path paths[] = {{&sm::salt_surq, 1, 21}, {&sm::salt_urbq, 2, 30}, {&sm::salt_wetq, 2, 38},
                        {&sm::cs_surq, 1, 45},   {&sm::cs_sedm, 2, 49},   {&sm::cs_urbq, 3, 53},
                        {&sm::cs_wetq, 1, 54}};
  for (const auto& p : paths) (*p.a)(1, p.i) = 10.f;
  sm::cs_surq(1, 4) = 10.f;
  sed_nutrient_lag(day);
  for (const auto& p : paths) {
    SCOPED_TRACE(p.slot);
    EXPECT_NEAR((*p.a)(1, p.i), 8.f, 1e-5f);
    EXPECT_NEAR(lag_store(p.slot, 1), 2.f, 1e-5f);
  }
  EXPECT_FLOAT_EQ(sm::cs_surq(1, 4), 10.f);
  for (const auto& p : paths) (*p.a)(1, p.i) = 0.f;
  sed_nutrient_lag(day);
  for (const auto& p : paths) {
    SCOPED_TRACE(p.slot);
    EXPECT_NEAR((*p.a)(1, p.i), 1.6f, 1e-5f);
    EXPECT_NEAR(lag_store(p.slot, 1), 0.4f, 1e-5f);
  }
  cat = {};
}

// A path whose storages and arrivals are all +0 is left as it is; a single value that is not +0
// (even -0, the smallest subnormal or a NaN), in either list and at any ion, makes the whole path
// lag: each of its values then takes out = c (store + x), store = (store + x) - out. The eight
// salt ions and the three other constituents of the surface runoff, ion by ion.
TEST(SedNutrientLag, AnyValueThatIsNotPositiveZeroLagsItsWholePath) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  namespace sm = salt_module;
  const float c = 0.3f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float odd[] = {-0.f, std::numeric_limits<float>::denorm_min(), nan, 5.f};
  auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  struct Path {
    salt_module::HruIonTable* a;
    int n, slot;
  };
  for (const Path p : {Path{&sm::salt_surq, 8, 21}, Path{&sm::cs_surq, 3, 45}}) {
    for (int at = 1; at <= p.n; ++at) {
      for (const bool in_store : {false, true}) {
        for (const float v : odd) {
          SCOPED_TRACE(testing::Message() << "slot " << p.slot << " ion " << at << " store " << in_store << " value " << v);
          hru_test_setup(1, 100.f, {{300.f, 60.f, 90.f, 30.f, 10.f}});
          hru_module::hru_day_begin(day, 1, 0.0f);
          surlag_coef(1) = c;
          auto& cat = constituent_mass_module::constituent_catalog;
          cat.salt_list.num = p.a == &sm::salt_surq ? 8 : 0;
          cat.cs_list.num = p.a == &sm::cs_surq ? 3 : 0;
          p.a->allocate(1, 1, 1, p.n, 0.f);
          // The other ions hold values a walk changes to the bit: 1 arrives, 2 is stored.
          const float x0 = 1.f, s0 = 2.f;
          for (int i = 1; i <= p.n; ++i) {
            (*p.a)(1, i) = 0.f;
            lag_store(p.slot + i - 1, 1) = 0.f;
          }
          float& hit = in_store ? lag_store(p.slot + at - 1, 1) : (*p.a)(1, at);
          hit = v;
          sed_nutrient_lag(day);
          const float x = in_store ? 0.f : v;
          const float st = in_store ? v : 0.f;
          const float t = st + x;
          const float out = c * t;
          EXPECT_EQ(bits((*p.a)(1, at)), bits(out));
          EXPECT_EQ(bits(lag_store(p.slot + at - 1, 1)), bits(t - out));
          for (int i = 1; i <= p.n; ++i) {
            if (i == at) continue;
            EXPECT_EQ(bits((*p.a)(1, i)), bits(0.f)) << i;  // +0 + +0 lags to +0
            EXPECT_EQ(bits(lag_store(p.slot + i - 1, 1)), bits(0.f)) << i;
          }
          // The same path with another value set everywhere: every ion is walked.
          for (int i = 1; i <= p.n; ++i) {
            (*p.a)(1, i) = x0;
            lag_store(p.slot + i - 1, 1) = s0;
          }
          sed_nutrient_lag(day);
          for (int i = 1; i <= p.n; ++i) {
            EXPECT_EQ(bits((*p.a)(1, i)), bits(c * (s0 + x0))) << i;
            EXPECT_EQ(bits(lag_store(p.slot + i - 1, 1)), bits((s0 + x0) - c * (s0 + x0))) << i;
          }
          // All +0 again: the path is left as it is and stays +0.
          for (int i = 1; i <= p.n; ++i) {
            (*p.a)(1, i) = 0.f;
            lag_store(p.slot + i - 1, 1) = 0.f;
          }
          sed_nutrient_lag(day);
          for (int i = 1; i <= p.n; ++i) EXPECT_EQ(bits((*p.a)(1, i)) | bits(lag_store(p.slot + i - 1, 1)), 0u) << i;
          cat = {};
          *p.a = {};
        }
      }
    }
  }
}

TEST(SedNutrientLag, EmptyStoresReleaseNothingOnDaysWithoutErosion) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  // A store drained by a full release, then thirty days without erosion: no sediment, sediment
  // class or nutrient leaves that no day produced.
  hru_test_setup(1, 100.f, {{300.f, 60.f, 90.f, 30.f, 10.f}});
  hru_module::hru_day_begin(hday, 1, 0.0f);
  surlag_coef(1) = 1.f;
  plat::Array1<float>* const lagged[] = {&sedyld,  &sedorgn, &sedorgp, &surqno3, &surqsolp, &sedminp_act,
                                         &sedminp_sta, &sed_san, &sed_sil, &sed_cla, &sed_sag, &sed_lag};
  double released = 0.0;
  for (int d = 0; d < 30; ++d) {
    for (auto* x : lagged) (*x)(1) = 0.f;
    sed_nutrient_lag(hday);
    for (auto* x : lagged) released += (*x)(1);
  }
  EXPECT_EQ(released, 0.0);
  for (const int slot : {2, 4, 5, 6, 7, 8, 9, 14, 15, 16, 17, 18}) EXPECT_EQ(lag_store(slot, 1), 0.f) << slot;
}

TEST(SedNutrientLag, SubDailyStepsCarryTheStoreIntoTheNextDay) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(1, 100.f, {{300.f, 60.f, 90.f, 30.f, 10.f}}, 2);
  hru_module::hru_day_begin(day, 1, 0.0f);
  surlag_coef(1) = 0.5f;
  lag_store_step(2, 1, 2) = 2.f;  // left by yesterday's last step
  sed_step(1, 1) = 2.f;
  sed_step(1, 2) = 0.f;
  sed_nutrient_lag(day);
  EXPECT_FLOAT_EQ(sed_step(1, 1), 2.f);  // half of 2 + 2
  EXPECT_FLOAT_EQ(sed_step(1, 2), 1.f);  // half of what the first step left
  EXPECT_FLOAT_EQ(sedyld(1), 3.f);
  EXPECT_FLOAT_EQ(lag_store_step(2, 1, 2), 1.f);
}

// The runoff lag hands on only water that some day produced: an empty storage on a dry day
// releases nothing, and what leaves plus what stays is what was stored plus what formed.
TEST(SurfaceRunoffLag, ReleasesItsShareAndNothingFromAnEmptyStore) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  struct Case {
    float stored, formed, c, out, left;
  };
  const Case cases[] = {
      {0.f, 0.f, 0.8f, 0.f, 0.f},  // empty storage, no runoff
      {5.f, 0.f, 0.8f, 4.f, 1.f},  // a dry day drains the storage by its share
      {1.f, 9.f, 0.5f, 5.f, 5.f},
      {0.f, 3.f, 1.f, 3.f, 0.f},   // no lag
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored + c.formed);
    hru_test_setup(1, 100.f, {{300.f, 60.f, 90.f, 30.f, 10.f}});
    hru_module::hru_day_begin(hday, 1, 0.0f);
    surlag_coef(1) = c.c;
    lag_store(1, 1) = c.stored;
    surq_gen(1) = c.formed;
    surq_lag(hday);
    EXPECT_FLOAT_EQ(hday.surq_out, c.out);
    EXPECT_FLOAT_EQ(lag_store(1, 1), c.left);
  }
  // Thirty dry days after the storage has emptied: nothing leaves.
  hru_test_setup(1, 100.f, {{300.f, 60.f, 90.f, 30.f, 10.f}});
  hru_module::hru_day_begin(hday, 1, 0.0f);
  surlag_coef(1) = 0.8f;
  double released = 0.0;
  for (int d = 0; d < 30; ++d) {
    surq_gen(1) = 0.f;
    surq_lag(hday);
    released += hday.surq_out;
  }
  EXPECT_EQ(released, 0.0);
  EXPECT_EQ(lag_store(1, 1), 0.f);
}
