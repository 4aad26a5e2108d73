// The hydrograph record: the water of a day (or step) and everything it carries, handed from
// object to object. In mass form: flo m^3, sed and the six size classes metric tons, the
// nutrient and oxygen forms kg, temp deg C. In concentration form fields 2..17 hold mg/L
// (g/m^3) with flo still the volume in m^3.
//
// The value operators below are pure, except the three conversions, which change their
// record in place. Temperature is never summed or scaled: sums mix it by flow.
#pragma once

namespace hydrograph_module {

struct HYDROGRAPH {
  float flo = 0.0f;   // water volume, m^3
  float sed = 0.0f;   // sediment, metric tons
  float orgn = 0.0f;  // organic N, kg
  float sedp = 0.0f;  // sediment-bound P, kg
  float no3 = 0.0f;   // nitrate N, kg
  float solp = 0.0f;  // soluble P, kg
  float chla = 0.0f;  // chlorophyll-a, kg
  float nh3 = 0.0f;   // ammonium N, kg
  float no2 = 0.0f;   // nitrite N, kg
  float cbod = 0.0f;  // carbonaceous oxygen demand, kg
  float dox = 0.0f;   // dissolved oxygen, kg
  float san = 0.0f;   // sand, tons
  float sil = 0.0f;   // silt, tons
  float cla = 0.0f;   // clay, tons
  float sag = 0.0f;   // small aggregates, tons
  float lag = 0.0f;   // large aggregates, tons
  float grv = 0.0f;   // gravel, tons
  float temp = 0.0f;  // water temperature, deg C
};

// The 17 fields that the operators sum and scale (all but temp), for field-wise statements.
#define PLOV_HYD_SUM_FIELDS(X) \
  X(flo) X(sed) X(orgn) X(sedp) X(no3) X(solp) X(chla) X(nh3) X(no2) X(cbod) X(dox) X(san) \
  X(sil) X(cla) X(sag) X(lag) X(grv)

static_assert(sizeof(HYDROGRAPH) == 18 * sizeof(float), "HYDROGRAPH is 18 packed reals");

// Column headings and units of the hydrograph outputs, in field order.
inline constexpr const char* hyd_headings[18] = {"flo", "sed", "orgn", "sedp", "no3", "solp",
                                                  "chla", "nh3", "no2", "cbod", "dox", "san",
                                                  "sil", "cla", "sag", "lag", "grv", "temp"};
inline constexpr const char* hyd_units[18] = {"m^3",  "met_tons", "kg_N", "kg_P", "kg_N",
                                               "kg_P", "kg",       "kg_N", "kg_N", "kg",
                                               "kg",   "tons",     "tons", "tons", "tons",
                                               "tons", "tons",     "deg_c"};

// A record of zeros, copied to clear a record.
inline const HYDROGRAPH hyd_zero{};

// Flow-weighted temperature of two waters mixed; 0 when together they hold no water.
inline float hyd_mix_temp(const HYDROGRAPH& a, const HYDROGRAPH& b) {
  const float q = a.flo + b.flo;
  if (q > 1.0e-6f) return (a.flo * a.temp + b.flo * b.temp) / q;
  return 0.0f;
}

// a + b; the temperature is the flow-weighted mean. Always expanded in place: its callers
// build the two records field by field just before, and a call would store them to memory
// only to read them back whole.
[[gnu::always_inline]] inline HYDROGRAPH hyd_add(const HYDROGRAPH& a, const HYDROGRAPH& b) {
  HYDROGRAPH r;
#define X(f) r.f = a.f + b.f;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  r.temp = hyd_mix_temp(a, b);
  return r;
}

// a - b; temperature of a.
inline HYDROGRAPH hyd_subtract(const HYDROGRAPH& a, const HYDROGRAPH& b) {
  HYDROGRAPH r;
#define X(f) r.f = a.f - b.f;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  r.temp = a.temp;
  return r;
}

// Field-by-field product (a ratio record times a hydrograph); temperature of a.
inline HYDROGRAPH hyd_mult_hyd(const HYDROGRAPH& a, const HYDROGRAPH& b) {
  HYDROGRAPH r;
#define X(f) r.f = a.f * b.f;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  r.temp = a.temp;
  return r;
}

// c + a in every summed field; temperature of a.
inline HYDROGRAPH hyd_add_const(float c, const HYDROGRAPH& a) {
  HYDROGRAPH r;
#define X(f) r.f = c + a.f;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  r.temp = a.temp;
  return r;
}

// c x a in every summed field; temperature of a.
inline HYDROGRAPH hyd_mult_const(float c, const HYDROGRAPH& a) {
  HYDROGRAPH r;
#define X(f) r.f = c * a.f;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  r.temp = a.temp;
  return r;
}

// a / c in every summed field; temperature of a.
inline HYDROGRAPH hyd_div_const(const HYDROGRAPH& a, float c) {
  HYDROGRAPH r;
#define X(f) r.f = a.f / c;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  r.temp = a.temp;
  return r;
}

// a / b field by field where that field of b is above 1e-6, else 0; temperature mixed by flow.
inline HYDROGRAPH hyd_div_guarded(const HYDROGRAPH& a, const HYDROGRAPH& b) {
  HYDROGRAPH r;
#define X(f) r.f = b.f > 1.0e-6f ? a.f / b.f : 0.0f;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  r.temp = hyd_mix_temp(a, b);
  return r;
}

// receiver = receiver + f x source, the form in which every inflow is summed. Same values as
// hyd_add(receiver, hyd_mult_const(f, source)) without the temporaries.
inline void hyd_add_scaled(HYDROGRAPH& receiver, float f, const HYDROGRAPH& source) {
  HYDROGRAPH s;
#define X(g) s.g = f * source.g;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  s.temp = source.temp;
  const float t = hyd_mix_temp(receiver, s);
#define X(g) receiver.g += s.g;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  receiver.temp = t;
}

// Concentrations (mg/L) to masses with the record's own volume: sediment and size classes to
// tons, nutrient and oxygen forms to kg. In place.
void hyd_conc_to_mass(HYDROGRAPH& h);
// As hyd_conc_to_mass after the volume has been multiplied by c. In place.
void hyd_conc_to_mass_scaled(HYDROGRAPH& h, float c);
// Masses to concentrations (mg/L) when the volume is above 0.01 m^3 (size classes cleared);
// otherwise the whole record becomes zero. In place.
void hyd_mass_to_conc(HYDROGRAPH& h);

}  // namespace hydrograph_module
