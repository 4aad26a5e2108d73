// Mineral phosphorus exchange between the soil pools and atmospheric nitrogen deposition.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_nutrient_exchange.h"
#include "hru_support.h"
#include "objects/objects_module.h"
#include "support/same_bits.h"

namespace {

using test_support::value_bits;

using organic_mineral_mass_module::MINERAL_PHOSPHORUS;

TEST(MineralPExchange, HandValuesAndMassKept) {
  plat::Array1<MINERAL_PHOSPHORUS> ly(1, 3);
  ly(1).lab = 10.f;  // above equilibrium with the active pool: a tenth of the gap moves
  ly(1).act = 10.f;
  ly(1).sta = 40.f;
  ly(2).lab = 0.f;  // no labile P: the active pool gives back 0.6 of the gap
  ly(2).act = 6.f;
  ly(2).sta = 10.f;
  // ly(3) empty: nothing moves
  float lab_min_p = 0.f, act_sta_p = 0.f;
  soil_mineral_p_exchange(0.4f, ly, lab_min_p, act_sta_p);
  EXPECT_NEAR(ly(1).lab, 9.66667f, 1e-4f);
  EXPECT_NEAR(ly(1).act, 10.33333f, 1e-4f);
  EXPECT_NEAR(ly(1).sta, 40.f, 1e-5f);
  EXPECT_NEAR(ly(2).lab, 2.4f, 1e-5f);
  EXPECT_NEAR(ly(2).act, 3.5916f, 1e-4f);
  EXPECT_NEAR(ly(2).sta, 10.0084f, 1e-4f);
  EXPECT_NEAR(lab_min_p, 0.333333f - 2.4f, 1e-4f);
  EXPECT_NEAR(act_sta_p, 0.0084f, 1e-5f);
  EXPECT_NEAR(ly(1).lab + ly(1).act + ly(1).sta, 60.f, 1e-4f);
  EXPECT_NEAR(ly(2).lab + ly(2).act + ly(2).sta, 16.f, 1e-4f);
  EXPECT_FLOAT_EQ(ly(3).lab + ly(3).act + ly(3).sta, 0.f);
}

// The exchange one layer at a time, as the model states it: the reference the four-at-a-time
// form is held to, bit for bit.
void p_exchange_one_at_a_time(float psp, plat::Array1<MINERAL_PHOSPHORUS>& layers, float& lab_min_p,
                              float& act_sta_p) {
  lab_min_p = 0.0f;
  act_sta_p = 0.0f;
  if (psp >= 1.0f) return;
  const float k = psp / (1.0f - psp);
  for (auto& p : layers) {
    float r = p.lab - k * p.act;
    r = r > 0.0f ? 0.1f * r : 0.6f * r;
    r = std::min(r, p.lab);
    float s = 0.0006f * (4.0f * p.act - p.sta);
    if (s < 0.0f) s *= 0.1f;
    s = std::min(s, p.act);
    p.sta = std::max(0.0f, p.sta + s);
    p.act = std::max(0.0f, p.act + r - s);
    p.lab = std::max(0.0f, p.lab - r);
    lab_min_p += r;
    act_sta_p += s;
  }
}

TEST(MineralPExchange, FourLayersAtATimeMatchOneAtATime) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Pools (lab, act, sta) of the layers: ordinary and empty layers, signed zeros, a labile pool
  // at and on both sides of its equilibrium, negative pools, a NaN and an infinity in each pool,
  // tiny and huge values; the spare field carries bits that must come back unchanged.
  const float pools[][3] = {{10.f, 10.f, 40.f},   {0.f, 6.f, 10.f},      {0.f, 0.f, 0.f},
                            {-0.f, -0.f, -0.f},   {4.f, 6.f, 24.f},      {1e-30f, 2e-30f, 3e-30f},
                            {3e30f, 1e30f, 2e30f}, {-1.f, 2.f, -3.f},     {nan, 1.f, 1.f},
                            {1.f, nan, 1.f},      {1.f, 1.f, nan},       {inf, 1.f, 1.f},
                            {1.f, inf, 1.f},      {1.f, 1.f, -inf},      {0.5f, 0.25f, 1e-7f},
                            {7.f, 0.f, 100.f},    {2.f, 3.f, 12.f}};
  const int npools = static_cast<int>(sizeof pools / sizeof pools[0]);
  for (const float psp : {0.4f, 0.f, -0.f, 0.05f, 0.7f, 0.999f, 1.f, 2.f, nan}) {
    // Profiles of 0 to 11 layers (whole groups of four and every tail), each starting at another
    // place of the table.
    for (int nly = 0; nly <= 11; ++nly) {
      for (int start = 0; start < npools; start += 3) {
        plat::Array1<MINERAL_PHOSPHORUS> fast(1, nly), plain(1, nly);
        for (int ly = 1; ly <= nly; ++ly) {
          const float* v = pools[(start + ly - 1) % npools];
          MINERAL_PHOSPHORUS m;
          m.spare = std::bit_cast<float>(0x7fc00001u + static_cast<std::uint32_t>(ly));
          m.lab = v[0];
          m.act = v[1];
          m.sta = v[2];
          fast(ly) = m;
          plain(ly) = m;
        }
        float lab_fast = 9.f, act_fast = 9.f, lab_plain = 9.f, act_plain = 9.f;
        soil_mineral_p_exchange(psp, fast, lab_fast, act_fast);
        p_exchange_one_at_a_time(psp, plain, lab_plain, act_plain);
        const std::string where = "psp " + std::to_string(psp) + " layers " + std::to_string(nly) + " from " +
                                  std::to_string(start);
        EXPECT_EQ(value_bits(lab_fast), value_bits(lab_plain)) << where;
        EXPECT_EQ(value_bits(act_fast), value_bits(act_plain)) << where;
        for (int ly = 1; ly <= nly; ++ly) {
          EXPECT_EQ(value_bits(fast(ly).spare), value_bits(plain(ly).spare)) << where << " layer " << ly;
          EXPECT_EQ(value_bits(fast(ly).lab), value_bits(plain(ly).lab)) << where << " layer " << ly;
          EXPECT_EQ(value_bits(fast(ly).act), value_bits(plain(ly).act)) << where << " layer " << ly;
          EXPECT_EQ(value_bits(fast(ly).sta), value_bits(plain(ly).sta)) << where << " layer " << ly;
        }
      }
    }
  }
}

// One HRU on station 1 whose deposition record is 1, on a day of 20 mm of rain.
void deposition_hru(const char* code, int record_ix, int num, hru_module::HRU_DAY& day) {
  hru_test_setup(1, 10.f, {{300.f, 50.f, 100.f, 25.f, 10.f}});
  objects_module::spatial_object.allocate(1, 1);
  hru_module::hru(1).obj_no = 1;
  climate_module::wst.allocate(0, 1);
  climate_module::wst(1).gage_ix.atmodep = 1;
  climate_module::atmodep.allocate(0, 1);
  auto& d = climate_module::atmodep(1);
  d.no3_rain = 1.5f;
  d.nh4_rain = 0.5f;
  d.no3_dry = 3.65f;
  d.nh4_dry = 7.3f;
  d.no3_rain_mo.allocate(1, 2, 1.f);
  d.nh4_rain_mo.allocate(1, 2, 2.f);
  d.no3_dry_mo.allocate(1, 2, 2.9f);
  d.nh4_dry_mo.allocate(1, 2, 0.f);
  climate_module::atmodep_cntrl.time_code = code;
  climate_module::atmodep_cntrl.record_ix = record_ix;
  climate_module::atmodep_cntrl.num = num;
  day.w.precip = 20.f;
}

TEST(AtmosphericDeposition, ByTimeCode) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  struct C {
    const char* code;
    int record_ix, num;
    float no3, nh4;
  };
  // 0.01 x concentration x 20 mm of rain plus the dry load spread over the days; February of a
  // leap year has 29 days.
  const C cases[] = {
      {"aa", 0, 0, 0.3f + 0.01f, 0.1f + 0.02f},
      {"mo", 2, 2, 0.2f + 0.1f, 0.4f},
      {"mo", 0, 2, 0.f, 0.f},
      {"mo", 3, 2, 0.f, 0.f},
      {"xx", 1, 2, 0.f, 0.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.record_ix));
    deposition_hru(c.code, c.record_ix, c.num, day);
    time_module::ndays = time_module::ndays_leap;
    time_module::sim_time.mon = 2;
    day.no3atmo = day.nh4atmo = 9.f;  // a value left by another HRU
    hru_atmo_n_dep(day);
    EXPECT_NEAR(day.no3atmo, c.no3, 1e-5f);
    EXPECT_NEAR(day.nh4atmo, c.nh4, 1e-5f);
  }
}

}  // namespace
