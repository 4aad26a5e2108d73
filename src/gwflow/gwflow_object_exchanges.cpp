// The gwflow exchanges that the channels' and the HRUs' daily steps run for their cells:
// streambed, canals, tile drains, saturation excess and floodplain; groundwater into the soil
// profile and into the HRU's wetland.
#include "gwflow/gwflow_daily.h"

#include <algorithm>
#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_day_internal.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/wetland_db.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "water_bodies/vk_channel_module.h"

using namespace gwflow_day;
using hru_module::hru;
using hru_module::gwsoiln;
using hru_module::gwsoilp;
using hru_module::gwsoilq;
using hru_module::hru_wet_area;
using hru_module::hru_wet_bal;
using hru_module::hru_wet_in_d;
using hru_module::hru_wet_stor;

// ---- Exchanges run by the channels ---------------------------------------------------------
// Each moves water between cells and the channel's stored water, so what the cells gain the
// channel loses and the other way round; heat and solute mass travel with the water.

namespace {

bool channel_ok(int ch) {
  using vk_channel_module::ch_stor;
  using vk_channel_module::vk_ch;
  return ch_stor.allocated() && vk_ch.allocated() && ch >= 1 && ch <= ch_stor.ubound() && ch <= vk_ch.ubound();
}

int salt_count() {
  return gw_control.salt_flag == 1 ? constituent_mass_module::constituent_catalog.salt_list.num : 0;
}

// The channel's mass (kg) of solute s, or nullptr when the channel keeps none.
float* channel_mass(int ch, int s) {
  auto& h = vk_channel_module::ch_stor(ch);
  if (s == 1) return &h.no3;
  if (s == 2) return &h.solp;
  if (!vk_channel_module::ch_water.allocated() || ch > vk_channel_module::ch_water.ubound()) return nullptr;
  auto& w = vk_channel_module::ch_water(ch);
  int j = s - 2;
  if (j <= salt_count()) {
    return (w.salt.allocated() && j >= w.salt.lbound() && j <= w.salt.ubound()) ? &w.salt(j) : nullptr;
  }
  j -= salt_count();
  return (gw_control.cs_flag == 1 && w.cs.allocated() && j >= w.cs.lbound() && j <= w.cs.ubound()) ? &w.cs(j)
                                                                                                       : nullptr;
}

// Concentrations (g/m3) of the channel's water at the start of an exchange: 0 when it holds 10 m3
// or less.
void channel_conc(int ch, float v0, float* conc) {
  for (int s = 1; s <= gw_control.n_solutes; ++s) {
    const float* m = v0 > 10.0f ? channel_mass(ch, s) : nullptr;
    conc[s] = m != nullptr ? *m * 1000.0f / v0 : 0.0f;
  }
}

// How one exchange between a channel and a cell treats the cell's stored volume and heat content.
struct ExchangeRule {
  int day_in, day_out, slot_net;       // water slots: day terms by direction, month and year terms
  int sol_in, sol_out, sol_net_yr;     // solute slots likewise (day by direction, year)
  bool stor_in = false;                // water entering the cell raises its stored volume
  bool cap_out = true;                 // water leaving is limited to, and lowers, the stored volume
  bool heat_cap_out = true;            // heat leaving is limited to the cell's heat content
  bool heat_content_in = false;        // heat entering changes the cell's heat content
  bool heat_content_out = false;       // heat leaving changes the cell's heat content
  int table_field = 0;                 // the channel table's exchange field: 0 gwsw, 1 canl, 2 drng
};

// Books in the channel's exchange record, which its table prints, water w (m3) and nitrate and
// soluble phosphorus n, p (kg) that the channel gained from the cells (negative: gave them).
void book_channel_exchange(int ch, int field, float w, float n, float p) {
  auto& x = vk_channel_module::ch_gwx_d;
  if (!x.in_bounds(ch)) return;
  auto& r = x(ch);
  float* const water[3] = {&r.gwsw, &r.canl, &r.drng};
  float* const nitrogen[3] = {&r.gwsw_n, &r.canl_n, &r.drng_n};
  float* const phosphorus[3] = {&r.gwsw_p, &r.canl_p, &r.drng_p};
  *water[field] += w;
  *nitrogen[field] += n;
  *phosphorus[field] += p;
}

// New temperature of a channel that held v_old m3 at temp t (deg C) and now holds v_new m3: water
// that left took the channel's own temperature; `heat_in` J arrived with the cells' water.
// The channel's heat before the exchange is its temperature times the volume it held before the
// exchange, so water leaving leaves the temperature unchanged and water arriving mixes with what
// was there. (Taking the old temperature times the volume after the exchange, as the bookkeeping
// rule states it, loses heat with every outflow and creates heat with every inflow: an empty
// channel receiving groundwater would end at the sum of the two temperatures.)
float channel_mixed_temp(float t, float v_old, float v_new, bool inflow, float heat_in) {
  if (!(v_new > 0.0f)) return 0.0f;
  if (!inflow) return t;
  return (t * rho_c * std::max(0.0f, v_old) + heat_in) / (v_new * rho_c);
}

// Moves q m3 between the channel and an active cell: q >= 0 from the channel into the cell (at most
// the channel's water), q < 0 from the cell into the channel. Returns the volume moved.
float channel_cell_move(int ch, int cell, float q, const ExchangeRule& rule, const float* conc) {
  auto& h = vk_channel_module::ch_stor(ch);
  auto& c = gw_cell(cell);
  if (q >= 0.0f) {
    q = std::min(q, std::max(0.0f, h.flo));
    if (rule.stor_in) c.stor += q;
  } else if (rule.cap_out) {
    q = std::max(q, -std::max(0.0f, c.stor));
    c.stor += q;
  }
  if (q == 0.0f) return 0.0f;
  gw_terms_day(cell)(q >= 0.0f ? rule.day_in : rule.day_out) += q;
  gw_terms_mo(cell)(rule.slot_net) += q;
  gw_terms_yr(cell)(rule.slot_net) += q;
  const float v_old = h.flo;
  h.flo -= q;
  if (heat_on()) {
    // Heat leaving the channel (q > 0) at the channel's temperature, at most the heat it held
    // before the exchange (not the old temperature times the volume left, which would keep heat
    // back from water that left), or arriving from the cell (q < 0) at the cell's temperature, at
    // most the cell's heat content.
    auto& hc = gw_heat(cell);
    float heat;
    if (q >= 0.0f) {
      heat = h.temp > 0.0f ? std::min(h.temp * rho_c * q, h.temp * rho_c * std::max(0.0f, v_old)) : 0.0f;
      if (rule.heat_content_in) hc.heat_start += heat;
      h.temp = channel_mixed_temp(h.temp, v_old, h.flo, false, 0.0f);
    } else {
      heat = hc.temp * rho_c * q;
      if (rule.heat_cap_out) heat = std::max(heat, -std::max(0.0f, hc.heat_start));
      if (rule.heat_content_out) hc.heat_start += heat;
      h.temp = channel_mixed_temp(h.temp, v_old, h.flo, true, -heat);
    }
    heat_terms_day(cell)(kHeatSlot[q >= 0.0f ? rule.day_in : rule.day_out]) += heat;
    heat_terms_yr(cell)(kHeatSlot[rule.slot_net]) += heat;
  }
  float n_gained = 0.0f, p_gained = 0.0f;
  if (solutes_on()) {
    for (int s = 1; s <= gw_control.n_solutes; ++s) {
      float* cm = channel_mass(ch, s);
      const float before = cm != nullptr ? *cm : 0.0f;
      float g;
      if (q >= 0.0f) {
        g = conc[s] * q;
        if (cm != nullptr) {
          g = std::min(g, std::max(0.0f, *cm) * 1000.0f);
          *cm -= g / 1000.0f;
        } else {
          g = 0.0f;
        }
        sol_terms_day(s, cell)(rule.sol_in) += g;
      } else {
        g = -std::min(gw_solute(s, cell).conc * -q, mass_available(s, cell));
        if (cm != nullptr) *cm -= g / 1000.0f;
        sol_terms_day(s, cell)(rule.sol_out) += g;
      }
      sol_terms_yr(s, cell)(rule.sol_net_yr) += g;
      if (cm != nullptr && s == 1) n_gained = *cm - before;
      if (cm != nullptr && s == 2) p_gained = *cm - before;
    }
  }
  // The exchange changes the channel's store, so a field of the channel's tables books it.
  book_channel_exchange(ch, rule.table_field, -q, n_gained, p_gained);
  return q;
}

// The streambed: a gain of the cell keeps its stored volume and heat content; water the cell gives
// lowers both.
const ExchangeRule kStreambed{SWGW, GWSW, GWSW, S_SWGW, S_GWSW, S_GWSW, false, true, true, false, true};
// The floodplain: water and heat change the cell's stored volume and heat content both ways.
const ExchangeRule kFloodplain{FPLN, FPLN, FPLN, S_FPLN, S_FPLN, S_FPLN, true, true, true, true, true};
// Canals fed by a channel: the seepage keeps the cell's stored volume but changes its heat content.
const ExchangeRule kCanal{CANL, CANL, CANL, S_CANL, S_CANL, S_CANL, false, true, true, true, true, 1};
// Tile drains: limited to the stored volume, which falls; the heat is limited to the cell's heat.
const ExchangeRule kTile{TILE, TILE, TILE, S_TILE, S_TILE, S_TILE, false, true, true, false, false, 2};
// Saturation excess: the water above the ground, with no limit and no change of the stored volume
// (the next head solution removes it); its heat is not limited either.
const ExchangeRule kSatExcess{SATX, SATX, SATX, S_SATX, S_SATX, S_SATX, false, false, false, false, false};

}  // namespace

namespace {

// Streambed exchange (m3) of channel link l at its cell's head: + from the channel into the cell;
// 0 for a cell that is not active or a bed without thickness.
float streambed_exchange(const GWFLOW_CHANNEL_CELL& l, const vk_channel_module::ZEVEVIV_CHANNEL_DYNAMIC& ch) {
  if (l.cell < 1 || l.cell > gw_control.ncell || gw_cell(l.cell).status != 1 || !(l.bed_thk > 0.0f)) return 0.0f;
  const float area = l.len * ch.chw;
  const float bed = l.elev - gw_control.stream_bed;
  const float stage = bed + ch.chd;
  const float h = gw_cell(l.cell).head;
  float q = 0.0f;
  if (h < bed) {
    q = area * l.bed_k * (ch.chd / l.bed_thk);
  } else if (h > stage) {
    q = -(l.bed_k * area * (h - stage) / l.bed_thk);
  } else if (h > bed && h < stage) {
    q = l.bed_k * area * (stage - h) / l.bed_thk;
  }
  return q;
}

// Canal-bed exchange (m3) of canal cell link cc of channel canal cn at the cell's head: + from the
// canal into the cell.
float canal_cell_exchange(const GWFLOW_CHANNEL_CANAL& cn, const GWFLOW_CANAL_CELL_LINK& cc) {
  const float head = gw_cell(cc.cell).head;
  const float area = cn.width * cc.len;
  const float bottom = cc.elev - cn.depth;
  float q = 0.0f;
  if (head > cc.elev) {
    q = -(cc.bed_k * area * (head - cc.elev) / cn.bed_thk);
  } else if (head < bottom) {
    q = cc.bed_k * area * cn.depth / cn.bed_thk;
  } else if (head > bottom && head < cc.elev) {
    q = cc.bed_k * area * (cc.elev - head) / cn.bed_thk;
  }
  return q;
}

// Calls act(cn, cc) for every active cell of every canal that channel `channel` feeds and that is
// open on the day.
template <class ACT>
void each_open_canal_cell(int channel, ACT act) {
  const auto& ctl = gw_control;
  if (ctl.canl_flag != 1 || !channel_ok(channel) || !chan_canals.allocated() || channel > chan_canals.groups() ||
      !canal_cells.allocated()) {
    return;
  }
  const int doy = time_module::sim_time.jday;
  for (int k = 1; k <= chan_canals.ncon(channel); ++k) {
    const auto& cn = chan_canals(channel, k);
    if (doy < cn.day_beg || doy > cn.day_end || !(cn.bed_thk > 0.0f) || cn.canal < 1 ||
        cn.canal > canal_cells.groups()) {
      continue;
    }
    for (int j = 1; j <= canal_cells.ncon(cn.canal); ++j) {
      const auto& cc = canal_cells(cn.canal, j);
      if (cc.cell < 1 || cc.cell > ctl.ncell || gw_cell(cc.cell).status != 1) continue;
      act(cn, cc);
    }
  }
}

}  // namespace

float gwflow_channel_seepage_demand(int channel) {
  if (!channel_ok(channel)) return 0.0f;
  // The streambed's net take: the water its gaining cells give the channel goes to its losing ones.
  float net = 0.0f;
  if (chan_cells.allocated() && channel <= chan_cells.groups()) {
    const auto& ch = vk_channel_module::vk_ch(channel);
    for (int k = 1; k <= chan_cells.ncon(channel); ++k) net += streambed_exchange(chan_cells(channel, k), ch);
  }
  // So do the tile drains and the saturation excess, which the channel's day adds after them.
  const auto& ctl = gw_control;
  if (ctl.tile_flag == 1 && tile_cells.allocated() && channel <= tile_cells.groups()) {
    for (int k = 1; k <= tile_cells.ncon(channel); ++k) {
      const int cell = tile_cells(channel, k);
      if (cell < 1 || cell > ctl.ncell || gw_cell(cell).status != 1) continue;
      const float drain = gw_cell(cell).elev - ctl.tile_depth;
      if (gw_cell(cell).head > drain)
        net -= std::min((gw_cell(cell).head - drain) * ctl.tile_cond1 * ctl.tile_cond2, std::max(0.0f, gw_cell(cell).stor));
    }
  }
  if (ctl.satx_flag == 1 && satx_cells.allocated() && channel <= satx_cells.groups()) {
    for (int k = 1; k <= satx_cells.ncon(channel); ++k) {
      const int cell = satx_cells(channel, k);
      if (cell < 1 || cell > ctl.ncell || gw_cell(cell).status != 1) continue;
      const auto& c = gw_cell(cell);
      if (c.head > c.elev) net -= (c.head - c.elev) * c.area * c.sy;
    }
  }
  float demand = std::max(0.0f, net);
  each_open_canal_cell(channel, [&](const GWFLOW_CHANNEL_CANAL& cn, const GWFLOW_CANAL_CELL_LINK& cc) {
    demand += std::max(0.0f, canal_cell_exchange(cn, cc));
  });
  return demand;
}

void gwflow_chancell_flux(int channel, int cells) {
  if (!channel_ok(channel) || !chan_cells.allocated() || channel > chan_cells.groups()) return;
  const auto& ch = vk_channel_module::vk_ch(channel);
  float conc[101] = {};
  channel_conc(channel, vk_channel_module::ch_stor(channel).flo, conc);
  for (int k = 1; k <= chan_cells.ncon(channel); ++k) {
    const auto& l = chan_cells(channel, k);
    if (l.cell < 1 || l.cell > gw_control.ncell || gw_cell(l.cell).status != 1 || !(l.bed_thk > 0.0f)) continue;
    const float q = streambed_exchange(l, ch);
    if ((cells > 0 && !(q > 0.0f)) || (cells < 0 && !(q < 0.0f))) continue;
    channel_cell_move(channel, l.cell, q, kStreambed, conc);
  }
}

void gwflow_canal_conc(int channel) {
  const auto& ctl = gw_control;
  if (ctl.canl_flag != 1 || !channel_ok(channel) || !chan_canals.allocated() || channel > chan_canals.groups() ||
      !canal_cells.allocated()) {
    return;
  }
  auto& hyd = vk_channel_module::ch_stor(channel);
  const float v0 = hyd.flo;
  float conc[101] = {};
  channel_conc(channel, v0, conc);
  // Ammonium, nitrite, dissolved oxygen and organic nitrogen of the channel's water (g/m3): they
  // leave the channel with the water it gives the canals, and no cell keeps them.
  float* const other[4] = {&hyd.nh3, &hyd.no2, &hyd.dox, &hyd.orgn};
  float other_conc[4] = {};
  for (int j = 0; j < 4; ++j) other_conc[j] = v0 > 10.0f ? *other[j] * 1000.0f / v0 : 0.0f;
  each_open_canal_cell(channel, [&](const GWFLOW_CHANNEL_CANAL& cn, const GWFLOW_CANAL_CELL_LINK& cc) {
    // Groundwater that a canal takes up (q < 0) joins the channel's water, with its heat and
    // solutes, so that the water the cell loses stays in the watershed.
    const float moved = channel_cell_move(channel, cc.cell, canal_cell_exchange(cn, cc), kCanal, conc);
    if (moved > 0.0f) {
      for (int m = 0; m < 4; ++m) {
        const float gone = std::min(other_conc[m] * moved / 1000.0f, std::max(0.0f, *other[m]));
        *other[m] -= gone;
        // The nitrogen forms that leave with the canal water show in the canal's nitrogen.
        if (m != 2) book_channel_exchange(channel, 1, 0.0f, -gone, 0.0f);
      }
    }
  });
}

namespace {

// Water leaving an active cell for the channel: tile drains and saturation excess.
void cell_to_channel(int channel, int cell, float q, const ExchangeRule& rule) {
  const float zero[101] = {};
  channel_cell_move(channel, cell, -q, rule, zero);
}

}  // namespace

void gwflow_tile_to_channel(int channel) {
  const auto& ctl = gw_control;
  if (ctl.tile_flag != 1 || !channel_ok(channel) || !tile_cells.allocated() || channel > tile_cells.groups()) return;
  const float cond = ctl.tile_cond1 * ctl.tile_cond2;
  for (int k = 1; k <= tile_cells.ncon(channel); ++k) {
    const int cell = tile_cells(channel, k);
    if (cell < 1 || cell > ctl.ncell || gw_cell(cell).status != 1) continue;
    const auto& c = gw_cell(cell);
    const float drain = c.elev - ctl.tile_depth;
    if (c.head > drain) cell_to_channel(channel, cell, (c.head - drain) * cond, kTile);
  }
}

void gwflow_satexcess_to_channel(int channel) {
  auto& ctl = gw_control;
  if (ctl.satx_flag != 1 || !channel_ok(channel) || !satx_cells.allocated() || channel > satx_cells.groups()) return;
  for (int k = 1; k <= satx_cells.ncon(channel); ++k) {
    const int cell = satx_cells(channel, k);
    if (cell < 1 || cell > ctl.ncell || gw_cell(cell).status != 1) continue;
    const auto& c = gw_cell(cell);
    if (!(c.head > c.elev)) continue;
    cell_to_channel(channel, cell, (c.head - c.elev) * c.area * c.sy, kSatExcess);
    ctl.satx_count += 1;
  }
}

void gwflow_floodplain_exchange(int channel) {
  const auto& ctl = gw_control;
  if (ctl.fpln_flag != 1 || !channel_ok(channel) || !fpln_cells.allocated() || channel > fpln_cells.groups()) return;
  const auto& ch = vk_channel_module::vk_ch(channel);
  float conc[101] = {};
  channel_conc(channel, vk_channel_module::ch_stor(channel).flo, conc);
  for (int k = 1; k <= fpln_cells.ncon(channel); ++k) {
    const auto& f = fpln_cells(channel, k);
    if (f.cell < 1 || f.cell > ctl.ncell || gw_cell(f.cell).status != 1) continue;
    float area = f.area;
    if (f.chan_link != 0 && chan_cell_len.allocated()) area = std::max(f.area - ch.chw * chan_cell_len(f.chan_link), 0.0f);
    const float flux = f.bed_k * area;
    const auto& c = gw_cell(f.cell);
    const float q = c.head > c.elev + ch.chd ? -flux : flux;
    channel_cell_move(channel, f.cell, q, kFloodplain, conc);
  }
}

// ---- Exchanges run by the HRUs -------------------------------------------------------------
// Each takes from the cells exactly what it gives the HRU's soil or wetland, with the heat and
// solute mass of that water, and books it in the cells' day terms so that the next head solution
// and the gwflow balance see it.

namespace {

bool active_cell(int cell) { return cell >= 1 && cell <= gw_control.ncell && gw_cell(cell).status == 1; }

// The thickness of a soil layer (m) that lies below a water table w m below the ground: none when the
// table is at or below the layer's bottom, never more than the layer's thickness.
float layer_part_below(float bottom, float thick, float w) {
  if (w >= bottom) return 0.0f;
  return std::min(thick, bottom - w);
}

}  // namespace

void gwflow_gw_to_soil(int j) {
  const auto& ctl = gw_control;
  if (ctl.soil_flag != 1) return;
  // The masses delivered to the HRU's layers are the day's: cleared before the day's transfer.
  auto& delivered = hru_gw_soil_mass;
  const bool keep_mass = delivered.allocated() && j >= delivered.lbound(1) && j <= delivered.ubound(1);
  if (keep_mass) {
    for (int l = delivered.lbound(2); l <= delivered.ubound(2); ++l) {
      for (int s = delivered.lbound(3); s <= delivered.ubound(3); ++s) delivered(j, l, s) = 0.0f;
    }
  }
  const int nlink = hru_link_count(j);
  if (nlink == 0 || !hru.in_bounds(j) || !soil_module::soil.in_bounds(j)) return;
  auto& sol = soil_module::soil(j);
  const int nly = sol.nly;
  const float area_ha = hru(j).area_ha;
  // An HRU without area or layers has no soil to take the water.
  if (nly < 1 || !(area_ha > 0.0f)) return;
  const float a_hru = area_ha * 10000.0f;
  const float z = sol.phys(nly).z / 1000.0f;
  auto& soil1 = organic_mineral_mass_module::soil1;
  const bool nutrients = soil1.in_bounds(j) && soil1(j).nly >= nly;
  float add[64];
  float part[64];
  const int nl = std::min(nly, 64);
  for (int k = 1; k <= nlink; ++k) {
    const auto& link = hru_cells(j, k);
    const int n = link.cell;
    if (!active_cell(n)) continue;
    auto& c = gw_cell(n);
    const float w = c.elev - c.head;
    if (!(w < z)) continue;
    // A water table above the ground saturates the whole profile and no more.
    const float wt = std::max(w, 0.0f);
    // What the cell's saturated profile holds, at most what the cell still stores today.
    const float want = std::min(link.cell_hru_frac * c.area * c.sy * (z - wt), std::max(0.0f, c.stor));
    if (!(want > 0.0f)) continue;
    float sum = 0.0f;
    for (int l = 1; l <= nl; ++l) {
      const auto& p = sol.phys(l);
      part[l - 1] = layer_part_below(p.z / 1000.0f, p.thick / 1000.0f, wt);
      sum += part[l - 1];
    }
    if (!(sum > 0.0f)) continue;
    // Each layer takes its share by saturated thickness, no more than its room below saturation.
    double taken_mm = 0.0;
    for (int l = 1; l <= nl; ++l) {
      const auto& p = sol.phys(l);
      const float share_mm = want * (part[l - 1] / sum) / a_hru * 1000.0f;
      add[l - 1] = std::clamp(share_mm, 0.0f, std::max(0.0f, p.ul - p.st));
      taken_mm += add[l - 1];
    }
    const float q = static_cast<float>(taken_mm / 1000.0 * a_hru);
    if (!(q > 0.0f)) continue;
    c.stor = std::max(0.0f, c.stor - q);
    book_water(n, SOIL, -q);
    const float t_cell = heat_on() ? gw_heat(n).temp : 0.0f;
    if (heat_on()) book_heat(n, SOIL, -rho_c * t_cell * q);
    for (int l = 1; l <= nl; ++l) {
      if (!(add[l - 1] > 0.0f)) continue;
      auto& p = sol.phys(l);
      const float v_old = std::max(0.0f, p.st) / 1000.0f * a_hru;
      p.st += add[l - 1];
      if (heat_on()) {
        // The layer's water and the arriving groundwater mix to one temperature.
        const float v_add = add[l - 1] / 1000.0f * a_hru;
        const float v_new = v_old + v_add;
        if (v_new > 0.0f) p.tmp = (p.tmp * v_old + t_cell * v_add) / v_new;
      }
    }
    if (gwsoilq.in_bounds(j)) gwsoilq(j) += static_cast<float>(taken_mm);
    if (!solutes_on()) continue;
    for (int s = 1; s <= ctl.n_solutes; ++s) {
      const float g = std::min(gw_solute(s, n).conc * q, mass_available(s, n));
      if (!(g > 0.0f)) continue;
      book_mass(s, n, S_SOIL, -g);
      for (int l = 1; l <= nl; ++l) {
        if (!(add[l - 1] > 0.0f)) continue;
        const float kg_ha = static_cast<float>(g * (add[l - 1] / taken_mm)) / 1000.0f / area_ha;
        if (keep_mass && s <= delivered.ubound(3)) delivered(j, std::min(l, delivered.ubound(2)), s) += kg_ha;
        // Nitrate and soluble phosphorus join the layer's mineral pools; the salt ions and
        // other constituents reach the layers through the delivered masses.
        if (nutrients && s == 1) soil1(j).mn(l).no3 += kg_ha;
        if (nutrients && s == 2) soil1(j).mp(l).lab += kg_ha;
      }
      if (s == 1 && gwsoiln.in_bounds(j)) gwsoiln(j) += g / 1000.0f / area_ha;
      if (s == 2 && gwsoilp.in_bounds(j)) gwsoilp(j) += g / 1000.0f / area_ha;
    }
  }
}

void gwflow_gw_to_wetland(int j) {
  const auto& ctl = gw_control;
  if (ctl.wetl_flag != 1 || !hru.in_bounds(j) || !hru_wet_stor.in_bounds(j) || !hru_wet_area.in_bounds(j) ||
      !hru_wet_bal.in_bounds(j)) {
    return;
  }
  auto& v = hru_wet_stor(j);
  auto& bal = hru_wet_bal(j);
  bal.gw_inflow = 0.0f;
  bal.seepage = 0.0f;
  const int nlink = hru_link_count(j);
  const float a_w = hru_wet_area(j) * 10000.0f;
  // A wetland without surface has no bed to exchange through.
  if (nlink == 0 || !(a_w > 0.0f)) return;
  const auto& h = hru(j);
  const auto& so = objects_module::spatial_object;
  const float elev = so.in_bounds(h.obj_no) ? so(h.obj_no).elev : 0.0f;
  const float vol = std::max(0.0f, v.flo);
  const float stage = vol / a_w + elev;
  const float k_bed = h.pond_seep * 24.0f / 1000.0f;  // m/day
  const auto& wd = db_module::wet_data;
  const int hyd = wd.in_bounds(h.db.surf_stor) ? wd(h.db.surf_stor).hyd : 0;
  const float bed = wetl_bed_thk.allocated() && wetl_bed_thk.in_bounds(hyd) ? wetl_bed_thk(hyd) : 0.25f;
  const bool bed_ok = bed > 0.0f;
  const int nsol = solutes_on() ? std::min(2, ctl.n_solutes) : 0;
  double q_tot = 0.0, n_tot = 0.0, p_tot = 0.0, seep = 0.0;
  for (int k = 1; k <= nlink; ++k) {
    const auto& link = hru_cells(j, k);
    const int n = link.cell;
    if (n < 1 || n > ctl.ncell) continue;
    auto& c = gw_cell(n);
    const float a = link.hru_cell_frac * a_w;
    if (c.head > stage) {
      // Groundwater rises into the wetland: only an active cell holds water to give, and no
      // more than it still stores today.
      if (!active_cell(n)) continue;
      float q = std::max(0.0f, c.stor);
      if (bed_ok) q = std::min(q, k_bed * a * (c.head - stage) / bed);
      if (!(q > 0.0f)) continue;
      c.stor -= q;
      book_water(n, WETL, -q);
      if (heat_on()) book_heat(n, WETL, -rho_c * gw_heat(n).temp * q);
      // The wetland keeps nitrate and soluble phosphorus only; the cell keeps its other solutes.
      for (int s = 1; s <= nsol; ++s) {
        const float g = std::min(gw_solute(s, n).conc * q, mass_available(s, n));
        if (!(g > 0.0f)) continue;
        book_mass(s, n, S_WETL, -g);
        (s == 1 ? n_tot : p_tot) += g / 1000.0;
      }
      q_tot += q;
    } else {
      seep += (stage - c.head) / (bed_ok ? bed : 0.1f) * k_bed * a;
    }
  }
  const float qf = static_cast<float>(q_tot);
  v.flo += qf;
  v.no3 += static_cast<float>(n_tot);
  v.solp += static_cast<float>(p_tot);
  if (hru_wet_in_d.in_bounds(j)) {
    auto& in = hru_wet_in_d(j);
    in.flo += qf;
    in.no3 += static_cast<float>(n_tot);
    in.solp += static_cast<float>(p_tot);
  }
  bal.gw_inflow = qf;
  bal.seepage = -static_cast<float>(std::min(static_cast<double>(std::max(0.0f, v.flo)), seep));
}
