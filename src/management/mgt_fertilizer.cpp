#include "management/mgt_fertilizer.h"

#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "input/mgt_db.h"
#include "management/mgt_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

struct FertParts {
  float no3 = 0.0f, nh4 = 0.0f, minp = 0.0f, orgn = 0.0f, orgp = 0.0f;
};

// The nutrient parts of `amount` kg/ha of fertilizer record ifrt placed on HRU j; they become
// the day amounts, and the day's N and P are booked in HRU j's nutrient record as fertilizer or
// as manure.
FertParts fert_parts(int j, int ifrt, float amount, FertBooking book) {
  using namespace mgt_module;
  const auto& f = db_module::fertdb(ifrt);
  FertParts p;
  p.no3 = amount * f.fminn * (1.0f - f.fnh3n);
  p.nh4 = amount * f.fminn * f.fnh3n;
  p.minp = amount * f.fminp;
  p.orgn = amount * f.forgn;
  p.orgp = amount * f.forgp;
  fert_no3 = p.no3;
  fert_nh4 = p.nh4;
  fert_orgn = p.orgn;
  fert_minp = p.minp;
  fert_orgp = p.orgp;
  using nutrient_day_module::NUTRIENT_BALANCE_DAY;
  auto& nb = nutrient_day_module::hnb_day;
  if (book == FertBooking::fertilizer) {
    // Booked in the receiving HRU's own day record, so a day-start table's fertilizer is printed too.
    if (nb.in_bounds(j)) {
      nb(j).fertn += amount * (f.fminn + f.forgn);
      nb(j).fertp += amount * (f.fminp + f.forgp);
    }
  } else {
    nutrient_day_module::nb_book(j, &NUTRIENT_BALANCE_DAY::manure_n, fert_no3 + fert_nh4 + fert_orgn);
    nutrient_day_module::nb_book(j, &NUTRIENT_BALANCE_DAY::manure_p, fert_minp + fert_orgp);
  }
  return p;
}

}  // namespace

void fert_to_soil_layers(int j, int ifrt, float& amount, int iapp, FertBooking book) {
  using namespace organic_mineral_mass_module;
  if (!db_module::fertdb.in_bounds(ifrt) || !soil1.in_bounds(j)) return;
  const FertParts p = fert_parts(j, ifrt, amount, book);
  auto& s = soil1(j);
  const float g1 = db_module::chem_app_db.in_bounds(iapp) ? db_module::chem_app_db(iapp).surf_frac : 1.0f;
  const float share[2] = {g1, 1.0f - g1};
  const int carbon = basin_module::basin_codes.carbon_model;
  for (int ly = 1; ly <= 2 && ly <= s.nly; ++ly) {
    // A single-layer soil takes the whole application.
    const float g = s.nly == 1 ? 1.0f : share[ly - 1];
    s.mn(ly).no3 += g * p.no3;
    s.mn(ly).nh4 += g * p.nh4;
    s.mp(ly).lab += g * p.minp;
    if (carbon == 0) {
      // The humus pools that the residue scheme cycles receive all of the organic N and P.
      s.hact(ly).nitrogen += g * p.orgn;
      s.hsta(ly).phosphorus += g * p.orgp;
    } else if (carbon == 1) {
      // Manure carbon is set at ten times its nitrogen.
      s.man(ly).carbon += 10.0f * g * p.orgn;
      s.man(ly).nitrogen += g * p.orgn;
      s.man(ly).phosphorus += g * p.orgp;
    } else if (carbon == 2) {
      // Organic N enters the metabolic and structural litter, together all of it; the
      // organic P goes to the stable humus.
      constexpr float fm = 0.7f;  // metabolic share of the fertilizer mass
      const float m = g * amount;
      s.meta(ly).mass += fm * m;
      s.meta(ly).nitrogen += 0.5f * fm * g * p.orgn;
      s.str(ly).mass += (1.0f - fm) * m;
      s.str(ly).nitrogen += (1.0f - 0.5f * fm) * g * p.orgn;
      s.lig(ly).mass += 0.175f * (1.0f - fm) * m;
      s.tot(ly).nitrogen = s.str(ly).nitrogen + s.meta(ly).nitrogen;
      s.hsta(ly).phosphorus += g * p.orgp;
    }
  }
}

void fert_to_ponded_water(int j, int ifrt, float& amount) {
  if (!db_module::fertdb.in_bounds(ifrt)) return;
  const FertParts p = fert_parts(j, ifrt, amount, FertBooking::fertilizer);
  if (basin_module::basin_codes.carbon_model < 0 || !hru_module::hru_wet_stor.in_bounds(j)) return;
  // The ponded water holds masses: kg/ha over the HRU's area.
  const float a = hru_module::hru(j).area_ha;
  auto add = [&](hydrograph_module::HYDROGRAPH& h) {
    h.nh3 += a * p.nh4;
    h.no3 += a * p.no3;
    h.solp += a * p.minp;
    h.orgn += a * p.orgn;
    h.sedp += a * p.orgp;
  };
  add(hru_module::hru_wet_stor(j));
  // What the pond receives is booked in the pond's inflow, so that its tables show it.
  if (hru_module::hru(j).db.surf_stor > 0 && hru_module::hru_wet_in_d.in_bounds(j)) add(hru_module::hru_wet_in_d(j));
}
