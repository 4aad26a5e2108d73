// Conversions of a hydrograph between concentration form (mg/L = g/m^3) and mass form.
#include "objects/hydrograph.h"

namespace hydrograph_module {

namespace {

// g to metric tons for sediment and its size classes, g to kg for nutrients and oxygen.
constexpr float SED_FACTOR = 1000000.0f;
constexpr float NUT_FACTOR = 1000.0f;

#define PLOV_HYD_SED_FIELDS(X) X(sed) X(san) X(sil) X(cla) X(sag) X(lag) X(grv)
#define PLOV_HYD_NUT_FIELDS(X) X(orgn) X(sedp) X(no3) X(solp) X(chla) X(nh3) X(no2) X(cbod) X(dox)

void conc_to_mass_with(HYDROGRAPH& h, float f) {
#define X(g) h.g = h.g * f / SED_FACTOR;
  PLOV_HYD_SED_FIELDS(X)
#undef X
#define X(g) h.g = h.g * f / NUT_FACTOR;
  PLOV_HYD_NUT_FIELDS(X)
#undef X
}

}  // namespace

void hyd_conc_to_mass(HYDROGRAPH& h) { conc_to_mass_with(h, h.flo); }

void hyd_conc_to_mass_scaled(HYDROGRAPH& h, float c) {
  h.flo = h.flo * c;
  conc_to_mass_with(h, h.flo);
}

void hyd_mass_to_conc(HYDROGRAPH& h) {
  if (h.flo > 0.01f) {
    const float q = h.flo;
    h.sed = h.sed * SED_FACTOR / q;
#define X(g) h.g = h.g * NUT_FACTOR / q;
    PLOV_HYD_NUT_FIELDS(X)
#undef X
    h.san = 0.0f;
    h.sil = 0.0f;
    h.cla = 0.0f;
    h.sag = 0.0f;
    h.lag = 0.0f;
    h.grv = 0.0f;
  } else {
    h = hyd_zero;
  }
}

}  // namespace hydrograph_module
