// Hydrograph operators: sums with flow-weighted temperature, scaling, guarded ratios and the
// conversions between concentration and mass form.
#include <gtest/gtest.h>

#include "objects/hydrograph.h"

using namespace hydrograph_module;

namespace {

// Gives each summed field its own value, rising by one from base in the macro's order, so a
// skipped or swapped field shows up. With base 2, flo is 2, sed is 3 and grv, the seventeenth, is
// 18.
HYDROGRAPH ramp(float base) {
  HYDROGRAPH h;
  float v = base;
#define X(f) h.f = v++;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  h.temp = 10.0f;
  return h;
}

}  // namespace

TEST(Hydrograph, AddMixesTemperatureByFlow) {
  struct Case {
    float flo_a, temp_a, flo_b, temp_b, temp_expected;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 100.0f, 12.0f, 12.0f},     // a zero record takes the other's temperature
      {0.0f, 25.0f, 0.0f, 8.0f, 0.0f},        // no water at all: temperature 0
      {100.0f, 10.0f, 300.0f, 20.0f, 17.5f},  // (1000 + 6000) / 400
      {5.0e-7f, 30.0f, 4.0e-7f, 30.0f, 0.0f},  // 9e-7 m^3 is not above the 1e-6 threshold
  };
  for (const auto& c : cases) {
    HYDROGRAPH a, b;
    a.flo = c.flo_a;
    a.temp = c.temp_a;
    b.flo = c.flo_b;
    b.temp = c.temp_b;
    HYDROGRAPH r = hyd_add(a, b);
    // The flow is summed in every row, even the last, where only the temperature drops to 0.
    EXPECT_FLOAT_EQ(r.flo, c.flo_a + c.flo_b);
    EXPECT_FLOAT_EQ(r.temp, c.temp_expected) << c.flo_a << " " << c.flo_b;
  }
}

TEST(Hydrograph, AddSumsEverySeventeenFields) {
  HYDROGRAPH r = hyd_add(ramp(1.0f), ramp(100.0f));
  // Both counters must start at the bases of the two ramps and step in the same field order: flo
  // gives 1 + 100, sed 2 + 101.
  float va = 1.0f, vb = 100.0f;
#define X(f) EXPECT_FLOAT_EQ(r.f, va++ + vb++) << #f;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
}

TEST(Hydrograph, ScalarOperatorsKeepTemperature) {
  HYDROGRAPH a = ramp(2.0f);
  // Differs from b's 3 below, so the checks show that the first operand's temperature is kept.
  a.temp = 14.0f;
  EXPECT_FLOAT_EQ(hyd_mult_const(0.0f, a).temp, 14.0f);
  EXPECT_FLOAT_EQ(hyd_mult_const(0.0f, a).grv, 0.0f);
  EXPECT_FLOAT_EQ(hyd_mult_const(0.5f, a).sed, 1.5f);
  EXPECT_FLOAT_EQ(hyd_div_const(a, 2.0f).flo, 1.0f);
  EXPECT_FLOAT_EQ(hyd_div_const(a, 2.0f).temp, 14.0f);
  EXPECT_FLOAT_EQ(hyd_add_const(1.0f, a).grv, 19.0f);
  EXPECT_FLOAT_EQ(hyd_add_const(1.0f, a).temp, 14.0f);
  HYDROGRAPH b = ramp(1.0f);
  b.temp = 3.0f;
  EXPECT_FLOAT_EQ(hyd_subtract(a, b).no3, 1.0f);
  EXPECT_FLOAT_EQ(hyd_subtract(a, b).temp, 14.0f);
  EXPECT_FLOAT_EQ(hyd_mult_hyd(a, b).sed, 3.0f * 2.0f);
  EXPECT_FLOAT_EQ(hyd_mult_hyd(a, b).temp, 14.0f);
}

TEST(Hydrograph, GuardedDivisionGivesZeroForSmallDivisors) {
  HYDROGRAPH a = ramp(1.0f), b = ramp(1.0f);
  b.no3 = 0.0f;
  b.sed = 1.0e-6f;  // not strictly above the threshold
  a.flo = 100.0f;
  a.temp = 10.0f;
  b.flo = 100.0f;
  b.temp = 20.0f;
  HYDROGRAPH r = hyd_div_guarded(a, b);
  EXPECT_FLOAT_EQ(r.no3, 0.0f);
  EXPECT_FLOAT_EQ(r.sed, 0.0f);
  EXPECT_FLOAT_EQ(r.flo, 1.0f);
  EXPECT_FLOAT_EQ(r.orgn, 1.0f);
  // Temperature is mixed by flow, not divided: 10 and 20 at equal flows give 15, where a ratio
  // would give 0.5.
  EXPECT_FLOAT_EQ(r.temp, 15.0f);
}

TEST(Hydrograph, AddScaledEqualsAddOfScaled) {
  HYDROGRAPH rec = ramp(3.0f), src = ramp(7.0f);
  rec.temp = 4.0f;
  src.temp = 22.0f;
  // Must be computed before the next call, which changes rec in place.
  HYDROGRAPH expected = hyd_add(rec, hyd_mult_const(0.3f, src));
  hyd_add_scaled(rec, 0.3f, src);
// Exact equality: the in-place form has to round just as the two-step form does.
#define X(f) EXPECT_EQ(rec.f, expected.f) << #f;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  EXPECT_EQ(rec.temp, expected.temp);
}

TEST(Hydrograph, ConcentrationToMass) {
  HYDROGRAPH h;
  h.flo = 1000.0f;  // m^3
  h.sed = 50.0f;    // mg/L
  h.no3 = 2.0f;     // mg/L
  h.san = 10.0f;
  h.dox = 8.0f;
  h.temp = 9.0f;
  // At 1000 m^3, 1 mg/L is 1 kg, so no3 keeps its number, while sed and san come out in tons, a
  // thousandth of theirs.
  hyd_conc_to_mass(h);
  EXPECT_FLOAT_EQ(h.flo, 1000.0f);
  EXPECT_FLOAT_EQ(h.sed, 0.05f);  // tons
  EXPECT_FLOAT_EQ(h.no3, 2.0f);   // kg
  EXPECT_FLOAT_EQ(h.san, 0.01f);
  EXPECT_FLOAT_EQ(h.dox, 8.0f);
  EXPECT_FLOAT_EQ(h.temp, 9.0f);

  HYDROGRAPH s;
  s.flo = 10.0f;
  s.sed = 50.0f;
  s.solp = 0.5f;
  // 10 * 100 gives 1000 m^3, and 50 mg/L in that volume is 0.05 tons.
  hyd_conc_to_mass_scaled(s, 100.0f);  // the volume is scaled first
  EXPECT_FLOAT_EQ(s.flo, 1000.0f);
  EXPECT_FLOAT_EQ(s.sed, 0.05f);
  EXPECT_FLOAT_EQ(s.solp, 0.5f);
}

TEST(Hydrograph, MassToConcentration) {
  HYDROGRAPH h;
  h.flo = 1000.0f;
  h.sed = 0.05f;
  h.no3 = 2.0f;
  h.cla = 3.0f;
  h.temp = 7.0f;
  hyd_mass_to_conc(h);
  EXPECT_FLOAT_EQ(h.sed, 50.0f);
  EXPECT_FLOAT_EQ(h.no3, 2.0f);
  EXPECT_FLOAT_EQ(h.cla, 0.0f);  // size classes are cleared
  EXPECT_FLOAT_EQ(h.flo, 1000.0f);
  EXPECT_FLOAT_EQ(h.temp, 7.0f);

  // The ramp fills every field, so the zeros below come from the clearing and not from empty
  // input.
  HYDROGRAPH small = ramp(1.0f);
  small.flo = 0.01f;  // not strictly above the threshold: the whole record clears
  small.temp = 5.0f;
  hyd_mass_to_conc(small);
  EXPECT_FLOAT_EQ(small.sed, 0.0f);
  EXPECT_FLOAT_EQ(small.flo, 0.0f);
  EXPECT_FLOAT_EQ(small.temp, 0.0f);
}

TEST(Hydrograph, RoundTripConcentrationMass) {
  HYDROGRAPH h;
  h.flo = 250.0f;
  h.sed = 120.0f;
  h.orgn = 1.5f;
  h.cbod = 4.0f;
  hyd_conc_to_mass(h);
  hyd_mass_to_conc(h);
  EXPECT_NEAR(h.sed, 120.0f, 1e-3f);
  EXPECT_NEAR(h.orgn, 1.5f, 1e-5f);
  EXPECT_NEAR(h.cbod, 4.0f, 1e-5f);
}
