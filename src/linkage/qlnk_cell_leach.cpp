// Cell leaching grid: the nitrate and phosphorus leached below the HRU soils reach the water table
// with the recharge delay, spread over the HRUs' cells as the recharge is, and enter the transport
// model as the concentration of the recharge water; the channel water of every river cell gives the
// concentration of river water entering the aquifer. The grid belongs to the day: it is built at
// the day's first transport step and stands for its other steps.
#include "linkage/qlnk_cell_leach.h"

#include <algorithm>

#include "control/object_counts_module.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_module.h"
#include "objects/objects_module.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/vk_channel_module.h"

namespace {

template <class A>
bool cell_in(const A& a, int c, int r) {
  return a.allocated() && c >= a.lbound(1) && c <= a.ubound(1) && r >= a.lbound(2) && r <= a.ubound(2);
}

}  // namespace

void qlnk_cell_leach_write() {
  auto& d = qlnk_module::qlnk_day;
  if (!d.leach_pending) return;
  d.leach_pending = false;
  auto& q = qlnk_module::qlnk_control;
  auto& ss = kv4n_module::kv4n_ssm;
  const int nhru = q.hru_cell_count.allocated() ? q.hru_cell_count.ubound() : 0;

  // Delay, once a day: lagged = (1 - f) x today's leaching + f x yesterday's lagged.
  const bool loads = q.hru_leach_load.allocated() && q.hru_leach_lagged.allocated();
  if (loads)
    for (int h = 1; h <= nhru && h <= q.hru_leach_load.ubound(1); ++h) {
      const float f = q.hru_delay_factor(h);
      for (int i = 1; i <= 2; ++i)
        q.hru_leach_lagged(h, i) = (1.0f - f) * q.hru_leach_load(h, i) + f * q.hru_leach_lagged(h, i);
    }

  if (!plat::unit_is_open(plat::CELL_LEACH_UNIT))
    plat::open_unit(plat::CELL_LEACH_UNIT, "qlnk_out_cell_leach", plat::output_options());
  if (ss.RCHCONC.allocated()) ss.RCHCONC.fill(0.0f);
  if (q.cell_leach_load.allocated()) q.cell_leach_load.fill(0.0f);

  const auto& so = objects_module::spatial_object;
  const int first_hru = object_counts_module::object_counts.first_hru;
  for (int h = 1; h <= nhru && loads && h <= q.hru_leach_lagged.ubound(1); ++h) {
    const int n = q.hru_cell_count(h);
    if (n <= 0) continue;
    const int ob = first_hru + h - 1;
    const float area = so.in_bounds(ob) ? so(ob).area_ha : 0.0f;
    const float N = q.hru_leach_lagged(h, 1) * 1000.0f * area;  // g
    const float P = q.hru_leach_lagged(h, 2) * 1000.0f * area;
    const int first = q.hru_cell_first(h);
    for (int k = first; k < first + n; ++k) {
      const int c = q.hru_cell_col(k), r = q.hru_cell_row(k);
      const float w = q.hru_cell_hru_frac(k);
      if (cell_in(q.cell_leach_load, c, r)) {
        q.cell_leach_load(c, r, 1) += w * N / 1000.0f;
        q.cell_leach_load(c, r, 2) += w * P / 1000.0f;
      }
      const float B = cell_in(q.rech_grid, c, r) ? q.rech_grid(c, r) : 0.0f;
      if (B > 0.0f && cell_in(ss.RCHCONC, c, r)) {
        ss.RCHCONC(c, r, 1) += w * N / B;
        if (ss.RCHCONC.ubound(3) >= 2) ss.RCHCONC(c, r, 2) += w * P / B;
      }
      plat::wlist(plat::CELL_LEACH_UNIT, r, c, w * N / 1000.0f, w * P / 1000.0f);
    }
  }

  // River water entering the aquifer carries the concentration of the channel's stored water.
  const auto& rows = d.karstel_objects;
  const int nriv = rows.allocated() ? rows.ubound() : 0;
  for (int j = 1; j <= nriv && j <= ss.RIVCONC.ubound(1); ++j) {
    const int c = d.riv_row_channel(j);
    float n = 0.0f, p = 0.0f;
    if (c >= 1 && vk_channel_module::ch_stor.in_bounds(c)) {
      const auto& st = vk_channel_module::ch_stor(c);
      // The channel's real concentration: 0 without water or mass (a stock below 0 gave a negative one).
      if (st.flo > 0.0f) {
        if (st.no3 > 0.0f) n = st.no3 * 1000.0f / st.flo;
        if (st.solp > 0.0f) p = st.solp * 1000.0f / st.flo;
      }
    }
    ss.RIVCONC(j, 1) = n;
    if (ss.RIVCONC.ubound(2) >= 2) ss.RIVCONC(j, 2) = p;
  }
}
