#include "hru/no3_soil_water.h"

#include <algorithm>
#include <cmath>

#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "linkage/qlnk_module.h"
#include "plant/nutrient_day_module.h"

namespace {

// Share of the layer nitrate that a water depth w (mm) flushes from mobile water ul_mobile (mm);
// a layer without mobile water gives all of it.
float flushed_share(float w, float ul_mobile) {
  if (ul_mobile <= 0.0f) return 1.0f;
  return 1.0f - std::exp(-w / ul_mobile);
}

// The same for the layer l's own water w, reading the exponential the layer keeps when the day's
// argument is the one it was formed from (a day without percolation or lateral flow gives the
// argument of the day before).
float flushed_share(float w, float ul_mobile, const soil_module::SOILAYER& l) {
  if (ul_mobile <= 0.0f) return 1.0f;
  const float x = -w / ul_mobile;
  if (!(l.flush_arg == x)) {
    l.flush_exp = std::exp(x);
    l.flush_arg = x;
  }
  return 1.0f - l.flush_exp;
}

// The movement over any per-layer nitrate store; no3(ly) gives the layer's nitrate by reference.
// The day's water and the results stay in locals through the layers, and the layer's nitrate in a
// local through its own steps: the stores to the layers' memos and pools would otherwise make each
// of them be read again from memory.
template <class Store>
void move_layers(const soil_module::SOIL_PROFILE& sol, Store&& no3, NO3_WATER_MOVE& m) {
  const float mobile = 1.0f - sol.anion_excl;
  m.surqno3 = 0.0f;
  m.tileno3 = 0.0f;
  m.percn = 0.0f;
  float carry = 0.0f;
  const int nly = sol.nly;
  if (nly < 1) return;
  const float surq = m.surq;
  const float qtile = m.qtile;
  const int drain_layer = m.drain_layer;
  float latno3 = m.latno3;
  // The layers' records, layer 1 first.
  PLAT_CHECK_BOUND("soil layers", nly, sol.phys.lbound(), sol.phys.ubound());
  PLAT_CHECK_BOUND("soil layers", nly, sol.ly.lbound(), sol.ly.ubound());
  const soil_module::SOIL_PHYSICAL_PROPERTIES* const phys = &sol.phys(1);
  const soil_module::SOILAYER* const lys = &sol.ly(1);
  for (int ly = 1; ly <= nly; ++ly) {
    const auto& p = phys[ly - 1];
    const auto& l = lys[ly - 1];
    float n3 = no3(ly) + carry;
    if (n3 < 1.0e-6f) n3 = 0.0f;
    const bool drain = ly == drain_layer && qtile > 0.0f;
    float w = l.prk + 1.0e-10f + l.flat;
    if (ly == 1) w += surq;
    if (ly == drain_layer) w += qtile;
    float conc = std::max(0.0f, n3 * flushed_share(w, p.ul * mobile, l) / w);

    if (ly == 1) {
      m.surqno3 = std::min(n3, m.nperco * surq * conc);
      n3 = std::max(0.0001f, n3 - m.surqno3);
    }

    if (drain) {
      // Tile flow draws on the layers from the drain down.
      no3(ly) = n3;
      float u = 0.0f, n = 0.0f;
      for (int k = ly; k <= nly; ++k) {
        u += phys[k - 1].ul;
        n += no3(k);
      }
      conc = std::max(0.0f, flushed_share(qtile, u * mobile) * n / qtile);
      const float want = m.nperco_tile * qtile * conc;
      float left = want;
      for (int k = ly; k <= nly && left > 0.0f; ++k) {
        const float take = std::min(left, no3(k));
        no3(k) -= take;
        left -= take;
      }
      m.tileno3 = want - left;
      n3 = no3(ly);
    }

    const float lat = std::min(n3, l.flat * conc);
    latno3 += lat;
    const float rest = std::max(0.0001f, n3 - lat);
    const float perc = std::min(rest, l.prk * conc);
    no3(ly) = std::max(0.0001f, rest - perc);
    carry = perc;
  }
  m.latno3 = latno3;
  // What leaves the bottom layer is leached below the profile.
  m.percn = carry;
}
}  // namespace

// The nitrate stores of layers 1..nly are reached from the store of layer 1.
void no3_move_layers(const soil_module::SOIL_PROFILE& sol, plat::Array1<float>& no3, NO3_WATER_MOVE& m) {
  if (sol.nly < 1) return move_layers(sol, [&](int ly) -> float& { return no3(ly); }, m);
  PLAT_CHECK_BOUND("nitrate layers", sol.nly, no3.lbound(), no3.ubound());
  float* const n = &no3(1);
  move_layers(sol, [n](int ly) -> float& { return n[ly - 1]; }, m);
}

void no3_move_layers(const soil_module::SOIL_PROFILE& sol,
                     plat::Array1<organic_mineral_mass_module::MINERAL_NITROGEN>& mn, NO3_WATER_MOVE& m) {
  if (sol.nly < 1) return move_layers(sol, [&](int ly) -> float& { return mn(ly).no3; }, m);
  PLAT_CHECK_BOUND("nitrate layers", sol.nly, mn.lbound(), mn.ubound());
  organic_mineral_mass_module::MINERAL_NITROGEN* const n = &mn(1);
  move_layers(sol, [n](int ly) -> float& { return n[ly - 1].no3; }, m);
}

void hru_leach_hand_over(int j) {
  const float no3 = hru_module::percn.in_bounds(j) ? hru_module::percn(j) : 0.0f;
  const auto& rech_p = nutrient_day_module::solp_recharge;
  const float p = rech_p.in_bounds(j) ? rech_p(j) : 0.0f;
  if (basin_module::basin_codes.gwflow_on == 1 && gwflow_module::gw_control.solute_flag == 1) {
    auto& pm = gwflow_module::hru_perc_mass;
    if (pm.allocated() && j >= pm.lbound(1) && j <= pm.ubound(1)) {
      if (pm.ubound(2) >= 1) pm(j, 1) = no3;
      if (pm.ubound(2) >= 2) pm(j, 2) = p;
    }
  }
  // The linkage keeps its leaching loads only while transport runs.
  auto& leach = qlnk_module::qlnk_control.hru_leach_load;
  if (basin_module::basin_codes.karstel_coupling == 1 && leach.allocated() && j >= leach.lbound(1) &&
      j <= leach.ubound(1)) {
    leach(j, 1) = no3;
    leach(j, 2) = p;
  }
}
