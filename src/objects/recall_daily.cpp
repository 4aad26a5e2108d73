// The day of a recall object: today's hydrograph from its series, withdrawals limited to what
// the receiving channel holds and gives, and the salt loads of its salt series.
#include "objects/recall_daily.h"

#include <string>

#include "constituents/constituent_mass_module.h"
#include "constituents/recall_cs.h"
#include "constituents/recall_cs_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/recall_module.h"
#include "input/con_support.h"
#include "input/named_record.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "platform/stop.h"
#include "water_bodies/vk_channel_module.h"

using namespace objects_module;
using hydrograph_module::HYDROGRAPH;
using hydrograph_module::hyd_zero;

namespace {

void link_exco_loads() {
  using recall_module::recall;
  const auto& oc = object_counts_module::object_counts;
  for (int n = recall.lbound(); n <= recall.ubound(); ++n) {
    auto& rec = recall(n);
    if (rec.time_code != 4) continue;
    bool found = false;
    for (int k = 1; k <= oc.exco; ++k) {
      const SPATIAL_OBJECT& ex = spatial_object(oc.first_exco + k - 1);
      if (ex.name == rec.file_name.trim()) {
        rec.series(1, 1) = ex.hd(1);
        found = true;
        break;
      }
    }
    // An export-coefficient object that the project lacks stops the run instead of a zero series.
    if (!found) {
      const auto& files = input_file_module::input_file_names;
      dbio::require_named_record({files.recall.recall_rec.trim(), rec.list_line},
                                 "recall entry " + std::to_string(n) + " (" + rec.name.str() + ")",
                                 {files.connect.exco_con.view(), oc.exco, "export-coefficient object"},
                                 rec.file_name.view(), 0);
      plat::note(plat::NoteEffect::changes_results, "recall entry " + std::to_string(n) +
                                                        ": export-coefficient object " + rec.file_name.str() +
                                                        " not found; its constant series is zero");
    }
  }
  recall_module::exco_loads_linked = true;
}

// The chandeg channel that receives a recall's first outflow link, or 0 when that receiver is
// not a chandeg channel.
int receiving_channel(const SPATIAL_OBJECT& o) {
  if (o.src_tot < 1 || o.obj_out(1) <= 0) return 0;
  if (spatial_object(o.obj_out(1)).itype != OBJ_CHANDEG) return 0;
  return o.obtyp_noout(1);
}

// A tabulated salt load as it enters the outflow: a negative load is no load (a withdrawal is
// given by a negative water flow, not by negative masses).
float load(float v) { return v > 0.0f ? v : 0.0f; }

// Years of the run that a series holds, and whether the day's calendar year lies in its span.
bool in_series_years(const recall_module::RECALL_INPUT& rec, int y) {
  const auto& t = time_module::sim_time;
  if (t.yr < rec.start_yr || t.yr > rec.end_yr) return false;
  return y >= 1 && y <= rec.series.ubound(2);
}

}  // namespace

bool recall_is_subdaily(int irec) {
  const auto& recall = recall_module::recall;
  return recall.in_bounds(irec) && recall(irec).time_code == 0;
}

void recall_hyd_adjust(int iob) {
  SPATIAL_OBJECT& o = spatial_object(iob);
  HYDROGRAPH& h = o.hd(1);
  const int c = receiving_channel(o);
  const float v = c > 0 ? vk_channel_module::ch_stor(c).flo : 0.0f;
  if (v <= 10.0f) {
    h.orgn = 0.0f;
    h.no3 = 0.0f;
    h.solp = 0.0f;
    h.nh3 = 0.0f;
    h.no2 = 0.0f;
    h.dox = 0.0f;
    return;
  }
  // The withdrawn volume takes the stored water's concentration of each dissolved form.
  const float q = h.flo;  // negative: the tabulated withdrawal
  HYDROGRAPH& st = vk_channel_module::ch_stor(c);
  auto take = [&](float& x) {
    const float t = (1000.0f * x / v) * q / 1000.0f;
    x = t < -x ? 0.0f : x + t;
  };
  take(st.no3);
  take(st.solp);
  take(st.nh3);
  take(st.no2);
  take(st.dox);
  take(st.orgn);
}

void recall_salt_step(int iob, int irec) {
  using namespace constituent_mass_module;
  using recall_cs_module::salt_recall_db;
  const int n = constituent_catalog.salt_list.num;
  if (n <= 0 || !carries_cs(iob)) return;
  SPATIAL_OBJECT& o = spatial_object(iob);
  CONSTITUENT_MASS& h = object_constituents(iob).hd_cs(1);
  for (int j = 1; j <= h.salt.ubound(); ++j) h.salt(j) = 0.0f;

  // Loads of the day go to the point-source or incoming record of the recall; a day outside the
  // series leaves both at zero rather than at an earlier day's loads.
  auto report = [&](bool loads) {
    auto& ps = recall_cs_module::recall_salt_ps_day;
    auto& in = recall_cs_module::recall_salt_in_day;
    const bool incoming = salt_recall_db.in_bounds(irec) && salt_recall_db(irec).source_kind == 2;
    for (auto* rec : {&ps, &in}) {
      if (!rec->in_bounds(irec)) continue;
      auto& salt = (*rec)(irec).salt;
      const bool target = (rec == &in) == incoming;
      for (int j = 1; j <= salt.ubound(); ++j) salt(j) = (loads && target) ? h.salt(j) : 0.0f;
    }
  };

  if (!salt_recall_db.in_bounds(irec) || irec < 1) return;
  const auto& sr = salt_recall_db(irec);
  const auto& rec = recall_module::recall(irec);
  const auto& t = time_module::sim_time;
  const int y = t.yr_count;
  auto clear_all = [&]() {
    cs_mass_clear(h);
    report(false);
  };
  auto series_ok = [&](int p, int yy) {
    return sr.series.allocated() && p >= 1 && p <= sr.series.ubound(1) && yy >= 1 && yy <= sr.series.ubound(2) &&
           sr.series(p, yy).salt.ubound() >= n;
  };
  switch (sr.typ) {
    case 1: {
      if (t.yr < rec.start_yr || t.yr > rec.end_yr) return clear_all();
      // Only a daily water series says on which day water is taken; a monthly, yearly or
      // constant one holds no day of the year.
      const bool daily_water = rec.time_code == 1 && rec.series.allocated() && in_series_years(rec, y) &&
                               t.jday <= rec.series.ubound(1);
      const float q = daily_water ? rec.series(t.jday, y).flo : 0.0f;
      if (q >= 0.0f) {
        if (!series_ok(t.jday, y)) return clear_all();
        for (int j = 1; j <= n; ++j) h.salt(j) = load(sr.series(t.jday, y).salt(j));
      } else {
        // A withdrawal takes salt out of the receiving channel at its concentration.
        const int c = receiving_channel(o);
        if (c > 0) {
          auto& water = vk_channel_module::ch_water(c);
          const float v = vk_channel_module::ch_stor(c).flo;
          if (v > 10.0f) {
            for (int j = 1; j <= n && j <= water.salt.ubound(); ++j) {
              const float m = water.salt(j);
              float r = (m * 1000.0f / v) * q / 1000.0f;
              if (r < -m) r = -m;
              water.salt(j) = m + r;
              // Several withdrawals from one channel on one day add up; the basin salt writer
              // starts the channel's diversion terms from zero every day.
              if (vk_channel_module::ch_salt_d.in_bounds(c) && vk_channel_module::ch_salt_d(c).in_bounds(j)) {
                vk_channel_module::ch_salt_d(c)(j)(vk_channel_module::SF_DIV) += r;
              }
            }
          }
        }
      }
      break;
    }
    case 2:
      if (t.yr < rec.start_yr || t.yr > rec.end_yr || !series_ok(t.mon, y)) return clear_all();
      for (int j = 1; j <= n; ++j) h.salt(j) = load(sr.series(t.mon, y).salt(j));
      break;
    case 3:
      if (t.yr < sr.start_yr || t.yr > sr.end_yr || !series_ok(1, y)) return clear_all();
      for (int j = 1; j <= n; ++j) h.salt(j) = load(sr.series(1, y).salt(j));
      break;
    case 4:
      if (t.yr < rec.start_yr || t.yr > rec.end_yr || !series_ok(1, 1)) return report(false);
      for (int j = 1; j <= n; ++j) h.salt(j) = load(sr.series(1, 1).salt(j));
      break;
    default:
      return;
  }
  report(true);
}

void recall_daily_step(int iob) {
  using recall_module::recall;
  if (!recall_module::exco_loads_linked) link_exco_loads();
  SPATIAL_OBJECT& o = spatial_object(iob);
  const int irec = o.num;
  auto& rec = recall(irec);
  const auto& t = time_module::sim_time;
  const int y = t.yr_count;
  const bool inside = in_series_years(rec, y);
  bool withdrawal = false;
  float tabulated = 0.0f;

  switch (rec.time_code) {
    case 0:
      // Sub-daily steps of today; outside the series' years the recall sends nothing.
      if (inside) {
        const int steps = o.hyd_flo.ubound(2);
        for (int j = 1; j <= steps; ++j) o.hyd_flo(o.day_cur, j) = rec.step_flow((t.jday - 1) * steps + j, y);
        o.hd(1) = rec.series(t.jday, y);
      } else {
        for (int j = 1; j <= o.hyd_flo.ubound(2); ++j) o.hyd_flo(o.day_cur, j) = 0.0f;
        o.hd(1) = hyd_zero;
      }
      break;
    case 1:
      if (!inside) {
        o.hd(1) = hyd_zero;
      } else {
        o.hd(1) = rec.series(t.jday, y);
        tabulated = o.hd(1).flo;
        withdrawal = tabulated < 0.0f;
      }
      break;
    case 2: o.hd(1) = inside ? rec.series(t.mon, y) : hyd_zero; break;
    case 3: o.hd(1) = inside ? rec.series(1, y) : hyd_zero; break;
    case 4: o.hd(1) = rec.series(1, 1); break;
    default: break;
  }

  if (withdrawal) {
    recall_hyd_adjust(iob);
    // The withdrawal is limited to what the receiver passed on when last computed.
    const float w = -tabulated;
    float q = o.obj_out.ubound() >= 1 && o.obj_out(1) > 0 ? spatial_object(o.obj_out(1)).hd(1).flo : 0.0f;
    if (q < 0.0f) q = 0.0f;  // a receiver that sent nothing gives nothing
    o.hd(1).flo = w <= q ? -w : -q;
  }

  if (recall_module::recall_sum_day.in_bounds(irec)) recall_module::recall_sum_day(irec) = o.hd(1);

  const auto& cat = constituent_mass_module::constituent_catalog;
  if (cat.salt_list.num > 0) recall_salt_step(iob, irec);
  if (cat.cs_list.num > 0) {
    int ir = irec;
    recall_cs_load(iob, ir);
  }
}
