#include "plant/plant_graze.h"

#include <algorithm>

#include "input/basin_module.h"
#include "input/chem_db.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

using namespace plant_module;
using organic_mineral_mass_module::ORGANIC_MASS;
using organic_mineral_mass_module::om_mul;
using organic_mineral_mass_module::om_sub;

void plant_graze(int j) {
  auto& pc = pcom(j);
  auto& pm = organic_mineral_mass_module::pl_mass(j);
  const auto& g = graze;

  // The community's above-ground mass at the start of the day.
  float a = 0.0f;
  for (int i = 1; i <= pc.npl; ++i) a += pm.ab_gr(i).mass;
  if (g.biomin > a) return;

  if (a > 0.0f) {
    const float c = std::min(1.0f, g.eat / a);
    const float u = std::min(1.0f, g.tramp / a);
    for (int i = 1; i <= pc.npl; ++i) {
      const float b = pm.ab_gr(i).mass;
      if (b < 1.0e-6f) continue;  // nothing to graze on this plant; the others still are
      // Eaten, then trampled: both leave the HRU.
      for (const float share : {c, u}) {
        const ORGANIC_MASS x = om_mul(share, pm.ab_gr(i));
        nutrient_day_module::nb_book(j, &nutrient_day_module::NUTRIENT_BALANCE_DAY::graze_n, x.nitrogen);
        nutrient_day_module::nb_book(j, &nutrient_day_module::NUTRIENT_BALANCE_DAY::graze_p, x.phosphorus);
        pm.tot(i) = om_sub(pm.tot(i), x);
        pm.ab_gr(i) = om_sub(pm.ab_gr(i), x);
        pm.seed(i) = om_mul(1.0f - share, pm.seed(i));
        pm.leaf(i) = om_mul(1.0f - share, pm.leaf(i));
        pm.stem(i) = om_mul(1.0f - share, pm.stem(i));
      }
      auto& gr = pc.growth(i);
      auto& st = pc.status(i);
      if (b > 1.0f && b < 2500.0f) {
        gr.lai = std::max(0.0f, gr.lai - g.eat / 1000.0f);
        st.phu_plant = std::max(0.0f, 1.0f - g.eat / 1000.0f) * st.phu_plant;
      } else if (b <= 1.0f) {
        gr.lai = 0.05f;
        st.phu_plant = 0.0f;
      }
    }
  }

  // Manure on the surface layer in the form the carbon code keeps.
  const float mn = g.manure;
  if (mn <= 0.0f || !organic_mineral_mass_module::soil1.in_bounds(j)) return;
  auto& s = organic_mineral_mass_module::soil1(j);
  if (s.nly < 1) return;
  db_module::FERTILIZER_RECORD f;
  if (db_module::fertdb.in_bounds(g.manure_id)) f = db_module::fertdb(g.manure_id);
  const float min_n = f.fminn * mn;
  s.mn(1).no3 += (1.0f - f.fnh3n) * min_n;
  s.mn(1).nh4 += f.fnh3n * min_n;
  s.mp(1).lab += f.fminp * mn;
  // Every carbon code puts the manure's mineral and organic N and P into the surface layer; the
  // balance table prints the day record's manure nutrients.
  if (nutrient_day_module::hnb_day.in_bounds(j)) {
    nutrient_day_module::hnb_day(j).grzn = (f.forgn + f.fminn) * mn;
    nutrient_day_module::hnb_day(j).grzp = (f.forgp + f.fminp) * mn;
  }
  const int code = basin_module::basin_codes.carbon_model;
  if (code == 0) {
    s.tot(1).nitrogen += f.forgn * mn;
    s.tot(1).phosphorus += f.forgp * mn;
  } else if (code == 1) {
    s.man(1).carbon += 10.0f * f.forgn * mn;
    s.man(1).nitrogen += f.forgn * mn;
    s.man(1).phosphorus += f.forgp * mn;
  } else if (code == 2) {
    const float cm = 0.35f * mn;
    // Metabolic share from the lignin-to-nitrogen ratio; the manure's N is its mineral and
    // organic N.
    const float nc = f.fminn + f.forgn;
    const float fm = std::clamp(0.85f - 0.018f * 0.06125f / (1.0e-5f + nc), 0.01f, 0.7f);
    auto& meta = s.meta(1);
    auto& str = s.str(1);
    auto& lig = s.lig(1);
    meta.mass += fm * mn;
    meta.carbon += fm * cm;
    meta.nitrogen += fm * f.forgn * mn;
    str.mass += (1.0f - fm) * mn;
    str.carbon += (1.0f - fm) * cm;
    str.nitrogen += (1.0f - fm) * f.forgn * mn;
    lig.mass += 0.175f * (1.0f - fm) * mn;
    lig.carbon += 0.175f * (1.0f - fm) * cm;
    lig.nitrogen += 0.825f * (1.0f - fm) * cm;
    s.tot(1).nitrogen = str.nitrogen + meta.nitrogen;
    s.tot(1).phosphorus += f.forgp * mn;
  }
}
