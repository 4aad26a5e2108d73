#include "hru/soil_water_routing.h"

#include <algorithm>
#include <cmath>

#include "gwflow/gwflow_daily.h"
#include "hru/hru_module.h"
#include "hru/soil_layer_flow.h"
#include "hru/soil_module.h"
#include "hru/soil_profile.h"
#include "hru/tile_drainage.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "platform/sysutil.h"

namespace {

// Passes of 1000 mm of a day's water at most; what is left after them is routed in the last one.
constexpr int max_route_passes = 10000;

}  // namespace

void soil_fill_from_below(hru_module::HRU_DAY& day) {
  using namespace hru_module;
  const int j = day.ihru;
  auto& sol = soil_module::soil(j);
  day.crack_flow = std::min(day.crack_volume, day.infiltration);
  day.crack_flow_left = day.crack_flow;
  if (day.crack_flow <= 1.0e-4f || sol.nly < 1) return;
  float c = day.crack_flow;
  const int n = sol.nly;
  for (int ly = n; ly >= 1; --ly) {
    if (ly == n) {
      const float top = n > 1 ? sol.phys(n - 1).z : 0.0f;
      const float thick = sol.phys(n).z - top;
      const float l = thick > 0.0f ? 0.5f * sol.ly(n).crack_vol / thick * day.crack_volume : 0.0f;
      const float out = std::min(c, l);
      perc(j) += out;
      sol.ly(n).prk += out;
      c -= out;
    }
    auto& p = sol.phys(ly);
    if (p.fc > p.st) {
      const float g = std::min(c, p.fc - p.st);
      p.st += g;
      c -= g;
      if (ly > 1) sol.ly(ly - 1).prk += g;
    }
    if (c < 1.0e-6f) break;
  }
  // What the layers could not hold leaves the bottom of the profile, however little it is:
  // the caller has taken all of the crack flow out of the infiltration.
  day.crack_flow_left = c;
  if (c > 0.0f) {
    perc(j) += c;
    sol.ly(n).prk += c;
  }
}

void soil_water_route(hru_module::HRU_DAY& day) {
  using namespace hru_module;
  const int j = day.ihru;
  auto& sol = soil_module::soil(j);
  const auto& codes = basin_module::basin_codes;
  // The layers' records, layer 1 first. Their percolation and lateral flow of the day start at 0
  // here, before the crack flow and the passes add to them.
  const int nly = sol.nly;
  const PROFILE_LAYERS layers = profile_layers(sol);
  soil_module::SOIL_PHYSICAL_PROPERTIES* const phys = layers.phys;
  soil_module::SOILAYER* const lys = layers.ly;
  for (int i = 0; i < nly; ++i) {
    lys[i].prk = 0.0f;
    lys[i].flat = 0.0f;
  }

  if (codes.gwflow_on == 1) gwflow_gw_to_soil(j);

  // A wetland's seepage is already the day's infiltration; the irrigation of an HRU without one
  // joins it.
  float qin = day.infiltration;
  if (hru(j).db.surf_stor == 0) qin += irrig(j).applied;

  // Water running down the cracks fills the profile from the bottom; an amount of 1e-4 mm or
  // less is too small to count and stays in the infiltration.
  day.crack_flow = 0.0f;
  if (codes.crack_flow == 1) {
    soil_fill_from_below(day);
    if (day.crack_flow > 1.0e-4f) qin = std::max(0.0f, qin - day.crack_flow);
  }

  // Septic effluent enters its layer once a day, with the first pass, while the layer is not frozen.
  float effluent = 0.0f;
  const int sl = sep_layer.in_bounds(j) ? sep_layer(j) : 0;
  const int isep = sep_type.in_bounds(j) ? sep_type(j) : 0;
  if (sl >= 1 && sl <= sol.nly && isep > 0 && db_module::sep.in_bounds(isep) && db_module::sep(isep).opt != 0 &&
      sol.phys(sl).tmp > 0.0f) {
    effluent = sep_flow(j);
  }

  // The HRU's lateral flow and percolation, and the day's tile flow, are summed in that order
  // across the passes and stored once after them (the layer step reads none of them).
  const LAYER_FLOW_HRU flow_hru = layer_flow_hru(j);
  float perc_j = perc(j);
  float latq_j = latq(j);
  float qtile_sum = day.qtile_day;

  // Passes of at most 1000 mm. The passes run while water comes in; a day without infiltration
  // still runs one, since the water already above field capacity drains on dry days too.
  bool first = true;
  int passes = 0;
  // The flows of the layer being routed, handed to the day record after the last pass: the
  // record keeps those of the bottom layer's last pass.
  float perc_ly = 0.0f;
  float latq_ly = 0.0f;
  float qtile_ly = 0.0f;
  float excess = 0.0f;
  while (first || qin > 0.0f) {
    plat::poll_interrupt_in_day();
    float w = std::min(qin, 1000.0f);
    // After max_route_passes passes (10^7 mm, beyond any water a day brings) the rest goes in one
    // last pass: above about 1.7e10 mm a pass of 1000 mm no longer lowers qin in single precision,
    // and the passes would never end.
    if (++passes >= max_route_passes) w = qin;
    qin = std::max(0.0f, qin - w);
    if (nly < 1) {
      day.perc_layer = w;
      perc_j += w;
    }
    for (int ly = 1; ly <= nly; ++ly) {
      auto& p = phys[ly - 1];
      auto& l = lys[ly - 1];
      p.st += w;
      if (first && ly == sl) p.st += effluent;
      perc_ly = 0.0f;
      latq_ly = 0.0f;
      qtile_ly = 0.0f;
      excess = p.st - p.fc;
      if (excess > 1.0e-5f) {
        layer_lat_perc(flow_hru, p, ly, excess, perc_ly, latq_ly);
        const float out = perc_ly + latq_ly + qtile_ly;
        // The layer keeps at least 1e-6 mm; what it cannot give is not taken from it.
        const float kept = std::max(1.0e-6f, p.st - out);
        if (p.st - out < 1.0e-6f && out > 0.0f) {
          const float scale = std::max(0.0f, p.st - kept) / out;
          perc_ly *= scale;
          latq_ly *= scale;
          qtile_ly *= scale;
        }
        p.st = kept;
      }
      l.prk += perc_ly;
      latq_j += latq_ly;
      qtile_sum += qtile_ly;
      // The layer's lateral and tile flow of every pass, as its percolation: the last pass alone
      // would leave the water of the earlier passes' lateral flow without its solutes.
      l.flat += latq_ly + qtile_ly;
      w = perc_ly;
    }
    // What leaves the bottom layer leaves the profile.
    if (nly >= 1) perc_j += w;
    first = false;
  }
  if (nly >= 1) {
    day.perc_layer = perc_ly;
    day.latq_layer = latq_ly;
    day.qtile_layer = qtile_ly;
    day.sw_excess = excess;
  }
  perc(j) = perc_j;
  latq(j) = latq_j;
  day.qtile_day = qtile_sum;

  soil_sat_excess(day);
  sol.sw = profile_water_sum(sol);

  // Height of the water table above the bottom of the profile (mm). A profile at or below field
  // capacity, or without a layer below the water-table depth, counts as full to its depth; a
  // frozen second layer leaves the height as it was and gives no tile flow.
  const bool thawed = sol.nly >= 2 ? sol.phys(2).tmp > 0.0f : (sol.nly == 1 && sol.phys(1).tmp > 0.0f);
  day.qtile_day = 0.0f;
  if (thawed) {
    if (codes.water_table_method == 0) {
      day.wt_height = sol.zmx;
      if (sol.sw > sol.sumfc) {
        const float span = std::max(1.1f * sol.sumfc, 0.9f * sol.sumul) - sol.sumfc;
        day.wt_height = span > 0.0f ? sol.zmx * std::min(1.0f, (sol.sw - sol.sumfc) / span) : sol.zmx;
      }
    } else {
      day.wt_height = sol.zmx;
      for (int ly = 1; ly <= sol.nly; ++ly) {
        if (sol.phys(ly).z > sol.wat_tbl) {
          sol.wat_tbl = std::clamp(sol.wat_tbl + (sol.sw_prev - sol.sw) * sol.ly(ly).drain_coef, 0.0f, std::max(0.0f, sol.zmx));
          sol.sw_prev = sol.sw;
          day.wt_height = sol.zmx - sol.wat_tbl;
          break;
        }
      }
    }

    // Tile flow from a drain lying below the water table.
    const auto& h = hru(j);
    if (h.tiledrain > 0 && h.tile_dep > 0.0f && sol.zmx - h.tile_dep < day.wt_height) {
      if (codes.tile_drain_method == 1) {
        hru_tile_drain_hooghoudt(day);
      } else {
        const float above_bottom = sol.zmx - h.tile_dep;
        hru_tile_flow(day, above_bottom);
        day.qtile_day = std::max(0.0f, day.qtile_day);
      }
    }
  }

  // The tile flow is taken from the water above field capacity, from the top down. It is not
  // booked as the layers' lateral flow: what it carries leaves with the tile flow at the drain
  // layer, and counting it in flat as well would send that water's solutes out laterally too.
  if (day.qtile_day > 0.0f) {
    float need = day.qtile_day;
    for (int ly = 1; ly <= sol.nly && need > 0.0f; ++ly) {
      auto& p = sol.phys(ly);
      if (p.st > p.fc) {
        const float give = std::min(need, p.st - p.fc);
        p.st -= give;
        need -= give;
      }
    }
    day.qtile_day = std::max(0.0f, day.qtile_day - need);
    sol.sw = profile_water_sum(sol);
  }
  // Without tile flow the layers keep the water summed above, and so does the profile total.
}
