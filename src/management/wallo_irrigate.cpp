// Irrigation of an HRU from a water-allocation demand.
#include "management/wallo_irrigate.h"

#include <algorithm>

#include "control/basin_module.h"
#include "control/time_module.h"
#include "constituents/constituent_mass_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "management/wallo_constituents.h"
#include "management/water_allocation_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace wa = water_allocation_module;

void wallo_mgt_line(int j, std::string_view name, std::string_view operation, int ipl, const float* vals, int nvals) {
  if (!(basin_module::basin_print_codes.mgt_out == "y") || !plat::unit_is_open(plat::MGT_OUT_UNIT)) return;
  namespace om = organic_mineral_mass_module;
  const auto& t = time_module::sim_time;
  float phu = 0.f, bioms = 0.f, rsd = 0.f, no3 = 0.f, solp = 0.f, sw = 0.f;
  const auto& pc = plant_module::pcom;
  if (pc.in_bounds(j) && pc(j).status.in_bounds(ipl)) phu = pc(j).status(ipl).phu_plant;
  if (om::pl_mass.in_bounds(j) && om::pl_mass(j).tot.in_bounds(ipl)) bioms = om::pl_mass(j).tot(ipl).mass;
  if (om::rsd1.in_bounds(j) && om::rsd1(j).tot.in_bounds(ipl)) rsd = om::rsd1(j).tot(ipl).mass;
  // The profile's mineral N and labile P as summed this morning, as on every management line.
  if (hru_module::soil_no3.in_bounds(j)) no3 = hru_module::soil_no3(j);
  if (hru_module::soil_solp.in_bounds(j)) solp = hru_module::soil_solp(j);
  if (soil_module::soil.in_bounds(j)) sw = soil_module::soil(j).sw;
  const float phubase = hru_module::phubase.in_bounds(j) ? hru_module::phubase(j) : 0.f;
  plat::ListWriter w(plat::MGT_OUT_UNIT);
  w << j << t.yr << t.mon << t.day << name << operation << phubase << phu << sw << bioms << rsd << no3 << solp;
  w.items(vals, nvals);
}

float wallo_irrigation_unused_share(int iwallo, int idmd) {
  const auto& d = wa::wallo(iwallo).dmd(idmd);
  const float e = std::clamp(d.irr_surq, 0.f, 1.f), y = std::clamp(d.irr_eff, 0.f, 1.f);
  return (1.f - e) * (1.f - y);
}

void irrigation_nutrients_to_soil(int j, const hydrograph_module::HYDROGRAPH& w, float share) {
  namespace om = organic_mineral_mass_module;
  if (!hru_module::hru.in_bounds(j) || !om::soil1.in_bounds(j)) return;
  const float a = hru_module::hru(j).area_ha;
  if (a <= 0.f) return;
  const float f = std::clamp(share, 0.f, 1.f) / a;
  auto& s = om::soil1(j);
  float n = 0.f, p = 0.f;  // nitrogen and phosphorus brought in, kg/ha
  if (s.mn.in_bounds(1)) {
    s.mn(1).no3 += f * (w.no3 + w.no2);
    s.mn(1).nh4 += f * w.nh3;
    n += f * (w.no3 + w.no2 + w.nh3);
  }
  if (s.mp.in_bounds(1)) {
    s.mp(1).lab += f * w.solp;
    p += f * w.solp;
  }
  if (s.hsta.in_bounds(1)) {
    s.hsta(1).nitrogen += f * w.orgn;
    s.hsta(1).phosphorus += f * w.sedp;
    n += f * w.orgn;
    p += f * w.sedp;
  }
  nutrient_day_module::nb_book(j, &nutrient_day_module::NUTRIENT_BALANCE_DAY::irr_n, n);
  nutrient_day_module::nb_book(j, &nutrient_day_module::NUTRIENT_BALANCE_DAY::irr_p, p);
}

void wallo_irrigate(int iwallo, int idmd) {
  using namespace hru_module;
  auto& d = wa::wallo(iwallo).dmd(idmd);
  const int j = d.ob_num;
  if (!irrig.in_bounds(j) || !hru.in_bounds(j) || hru(j).area_ha <= 0.f) return;
  if (d.withdr_tot <= 0.f) {
    // No water today: the depth of an earlier irrigation has been taken in by the HRU's day.
    irrig(j).applied = 0.f;
    return;
  }
  const float a = hru(j).area_ha;
  const float depth = d.withdr_tot / (10.f * a);  // the water withdrawn, mm over the HRU
  if (plant_module::pcom.in_bounds(j)) plant_module::pcom(j).days_irr = 1;
  // Runoff follows the water actually withdrawn, as the applied depth does.
  irrig(j).runoff = d.irr_surq * depth;
  irrig(j).applied = (1.f - d.irr_surq) * d.irr_eff * depth;
  // The nitrogen and phosphorus that left the sources with the water (kg) reach the top soil
  // layer with it (kg/ha), as the salt ions and other constituents below do.
  // When the unused water passes on to a receiving object it takes its share of them along.
  const float kept = d.returns && d.treat_out ? 1.f - wallo_irrigation_unused_share(iwallo, idmd) : 1.f;
  irrigation_nutrients_to_soil(j, d.withdr_hyd, kept);
  const auto& cat = constituent_mass_module::constituent_catalog;
  if (cat.salt_list.num > 0) wallo_salt_transfer(iwallo, idmd, j);
  if (cat.cs_list.num > 0) wallo_cs_transfer(iwallo, idmd, j);
  const float applied = irrig(j).applied;
  wallo_mgt_line(j, "        ", "IRRIGATE", 1, &applied, 1);
}
