// The daily pass over every spatial object in command order: each object's inflows are summed
// from the outflows its sources computed earlier the same day, then its process runs.
#include "objects/command_loop.h"

#include "constituents/constituent_mass_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_daily.h"
#include "hru/hru_daily.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "input/delratio_module.h"
#include "input/recall_module.h"
#include "linkage/qlnk_link.h"
#include "objects/command_loop_output.h"
#include "objects/dr_daily.h"
#include "objects/objects_module.h"
#include "objects/recall_daily.h"
#include "objects/ru_control.h"
#include "objects/ru_module.h"
#include "output/routing_output_writers.h"
#include "platform/farray.h"
#include "platform/units.h"
#include "water_bodies/vk_channel_module.h"
#include "water_bodies/water_body_daily.h"

using namespace objects_module;
using hydrograph_module::HYDROGRAPH;
using hydrograph_module::hyd_add_scaled;
using hydrograph_module::hyd_zero;

GROUNDWATER_DAY_ROUTINES groundwater_day{gwflow_simulate, karstel_daily_link};

namespace {

constexpr int CELL_LEACH_UNIT = 28944;  // "qlnk_out_cell_leach"

// Sub-daily inflow of one link, m^3 per step, before the link fraction.
plat::Array1<float> step_flo;

bool land_receiver(int itype) { return itype == OBJ_HRU || itype == OBJ_RU || itype == OBJ_HRU_LTE; }

// Fills step_flo(1..steps) with the source's sub-daily outflow carried by a link booked as
// `book` (hydrograph index k).
void source_steps(const SPATIAL_OBJECT& s, int book, int k, int steps) {
  switch (s.itype) {
    case OBJ_HRU:
    case OBJ_RU: {
      const int d = s.day_cur;
      switch (book) {
        case HYD_TOT: {
          const float spread = (s.hd(HYD_LAT).flo + s.hd(HYD_TIL).flo) / static_cast<float>(steps);
          for (int j = 1; j <= steps; ++j) step_flo(j) = s.hyd_flo(d, j) + spread;
          return;
        }
        case HYD_SUR:
          for (int j = 1; j <= steps; ++j) step_flo(j) = s.hyd_flo(d, j);
          return;
        case HYD_RHG:
        case HYD_LAT:
        case HYD_TIL: {
          const float v = s.hd(book).flo / static_cast<float>(steps);
          for (int j = 1; j <= steps; ++j) step_flo(j) = v;
          return;
        }
        default:
          break;
      }
      break;
    }
    case OBJ_AQU:
    case OBJ_RES: {
      const float v = s.hd(k).flo / static_cast<float>(steps);
      for (int j = 1; j <= steps; ++j) step_flo(j) = v;
      return;
    }
    case OBJ_CHANDEG:
      for (int j = 1; j <= steps; ++j) step_flo(j) = s.hyd_flo(1, j);
      return;
    case OBJ_RECALL:
      if (recall_is_subdaily(s.num)) {
        for (int j = 1; j <= steps; ++j) step_flo(j) = s.hyd_flo(s.day_cur, j);
      } else {
        const float v = s.hd(1).flo / static_cast<float>(steps);
        for (int j = 1; j <= steps; ++j) step_flo(j) = v;
      }
      return;
    default:
      break;
  }
  for (int j = 1; j <= steps; ++j) step_flo(j) = 0.0f;
}

// Zeroes the day's inflows of an object.
void clear_inflows(int iob, SPATIAL_OBJECT& o, bool cs) {
  o.hin = hyd_zero;
  // The surface, lateral, tile and aquifer inflows are written only for land receivers;
  // every other object's stay at their zero start values.
  if (land_receiver(o.itype)) {
    o.hin_sur = hyd_zero;
    o.hin_lat = hyd_zero;
    o.hin_til = hyd_zero;
    o.hin_aqu = hyd_zero;
  }
  ht1 = hyd_zero;
  if (cs) {
    OBJECT_CONSTITUENTS& c = object_constituents(iob);
    constituent_mass_module::cs_mass_clear(c.hin_cs(1));
    constituent_mass_module::cs_mass_clear(c.hin_sur_cs(1));
    constituent_mass_module::cs_mass_clear(c.hin_lat_cs(1));
    constituent_mass_module::cs_mass_clear(c.hin_til_cs(1));
    constituent_mass_module::cs_mass_clear(c.hin_aqu_cs(1));
  }
  for (float& v : o.hin_sub) v = 0.0f;
}

// Sums the object's inflow links into its inflow hydrographs.
void sum_inflows(int iob, SPATIAL_OBJECT& o, bool cs, int steps) {
  const bool land = land_receiver(o.itype);
  for (int i = 1; i <= o.in_tot; ++i) {
    const INFLOW_LINK& link = o.in_link(i);
    const int s = link.src;
    const SPATIAL_OBJECT& src = spatial_object(s);
    const float f = link.frac;
    const int k = link.k;
    const int book = link.book;
    const bool src_cs = cs && cs_on(s) == 1;

    if (land) {
      // Land receivers book each part into its own inflow; they keep no total inflow.
      using constituent_mass_module::cs_mass_add_scaled;
      OBJECT_CONSTITUENTS* c = src_cs ? &object_constituents(iob) : nullptr;
      const OBJECT_CONSTITUENTS* sc = src_cs ? &object_constituents(s) : nullptr;
      switch (book) {
        case HYD_TOT:
          if (src.hyd_count >= HYD_TIL) {
            // A land source's total splits into its surface, lateral and tile parts.
            hyd_add_scaled(o.hin_sur, f, src.hd(HYD_SUR));
            hyd_add_scaled(o.hin_lat, f, src.hd(HYD_LAT));
            hyd_add_scaled(o.hin_til, f, src.hd(HYD_TIL));
            if (c) {
              cs_mass_add_scaled(c->hin_sur_cs(1), f, sc->hd_cs(HYD_SUR));
              cs_mass_add_scaled(c->hin_lat_cs(1), f, sc->hd_cs(HYD_LAT));
              cs_mass_add_scaled(c->hin_til_cs(1), f, sc->hd_cs(HYD_TIL));
            }
          } else {
            // Any other source's total arrives on the surface.
            hyd_add_scaled(o.hin_sur, f, src.hd(HYD_TOT));
            if (c) cs_mass_add_scaled(c->hin_sur_cs(1), f, sc->hd_cs(HYD_TOT));
          }
          break;
        case HYD_SUR:
          hyd_add_scaled(o.hin_sur, f, src.hd(k));
          if (c) cs_mass_add_scaled(c->hin_sur_cs(1), f, sc->hd_cs(k));
          break;
        case HYD_LAT:
          hyd_add_scaled(o.hin_lat, f, src.hd(k));
          if (c) cs_mass_add_scaled(c->hin_lat_cs(1), f, sc->hd_cs(k));
          break;
        case HYD_TIL:
          hyd_add_scaled(o.hin_til, f, src.hd(k));
          if (c) cs_mass_add_scaled(c->hin_til_cs(1), f, sc->hd_cs(k));
          break;
        case BOOK_AQU:
          hyd_add_scaled(o.hin_aqu, f, src.hd(k));
          if (c) cs_mass_add_scaled(c->hin_aqu_cs(1), f, sc->hd_cs(k));
          break;
        default:  // recharge ("rhg") books nothing into the daily inflows
          break;
      }
    } else {
      const HYDROGRAPH& h = src.hd(k);
      ht1 = hydrograph_module::hyd_mult_const(f, h);
      o.hin = hydrograph_module::hyd_add(o.hin, ht1);
      o.hin_d(i) = ht1;
      for (int m = 0; m < 7; ++m) o.aux_in.v[m] += f * src.aux_out.v[m];
      if (src_cs) {
        OBJECT_CONSTITUENTS& c = object_constituents(iob);
        const OBJECT_CONSTITUENTS& sc = object_constituents(s);
        constituent_mass_module::cs_mass_set_scaled(c.hin_d_cs(i), f, sc.hd_cs(k));
        constituent_mass_module::cs_mass_add_scaled(c.hin_cs(1), 1.0f, c.hin_d_cs(i));
      }
    }

    source_steps(src, book, k, steps);
    for (int j = 1; j <= steps; ++j) o.hin_sub(j) += f * step_flo(j);
  }

  if (o.itype == OBJ_HRU || o.itype == OBJ_RU) {
    // Flow to mm of depth over the object, masses per ha.
    const float a = o.area_ha;
    o.hin_sur = hydrograph_module::hyd_div_const(o.hin_sur, a);
    o.hin_lat = hydrograph_module::hyd_div_const(o.hin_lat, a);
    o.hin_til = hydrograph_module::hyd_div_const(o.hin_til, a);
    o.hin_sur.flo /= 10.0f;
    o.hin_lat.flo /= 10.0f;
    o.hin_til.flo /= 10.0f;
  }
}

// A channel without length passes its inflow on unchanged.
void channel_pass_through(int iob, SPATIAL_OBJECT& o, bool cs) {
  using namespace vk_channel_module;
  const int c = o.num;
  o.hd(1) = o.hin;
  HYDROGRAPH rate = o.hin;
  rate.flo = o.hin.flo / 86400.0f;
  ch_in_d(c) = rate;
  ch_out_d(c) = rate;
  VK_MORPH_RECORD& w = ch_morph_d(c);
  w(1) = rate.flo;
  w(3) = rate.flo;
  w(5) = o.hin.sed;
  w(6) = o.hin.sed;
  w(13) = vk_ch(c).chw;
  w(14) = vk_ch(c).chd;
  w(15) = vk_ch(c).chs;
  w(4) = 0.0f;
  for (int m = 7; m <= 12; ++m) w(m) = 0.0f;
  for (int m = 16; m <= 18; ++m) w(m) = 0.0f;
  if (cs) object_constituents(iob).hd_cs(1) = object_constituents(iob).hin_cs(1);
}

// The object's daily process by type.
void run_process(int iob, SPATIAL_OBJECT& o, bool cs, bool& gwflow_done, bool& karstel_done) {
  switch (o.itype) {
    case OBJ_HRU:
      hru_module::ihru = o.num;
      hru_daily();
      if (o.in_tot > 0) write_deposition_outputs();
      break;
    case OBJ_HRU_LTE: {
      int j = o.num;
      hru_lte_daily(j);
      break;
    }
    case OBJ_RU:
      ru_module::iru = o.num;
      ru_control();
      if (o.in_tot > 0) write_deposition_outputs();
      break;
    case OBJ_GWFLOW:
      // The groundwater model runs once a day, at the first of its objects reached.
      if (!gwflow_done) {
        groundwater_day.gwflow();
        gwflow_done = true;
      }
      break;
    case OBJ_KARSTEL:
      if (!karstel_done) {
        groundwater_day.karstel();
        karstel_done = true;
      }
      break;
    case OBJ_AQU:
      if (o.elem_tot == 0) aquifer_daily();
      break;
    case OBJ_RES:
      if (o.in_tot > 0) {
        int i = o.num;
        res_control(i);
      }
      break;
    case OBJ_RECALL:
      recall_daily_step();
      break;
    case OBJ_DR:
      o.hd(1) = hydrograph_module::hyd_mult_hyd(o.hin, dr_om_ratio(o.props));
      if (constituent_mass_module::constituent_catalog.total > 0) dr_constituent_step(iob, o.props);
      break;
    case OBJ_OUTLET:
      o.hd(1) = o.hin;
      if (cs) object_constituents(iob).hd_cs(1) = object_constituents(iob).hin_cs(1);
      break;
    case OBJ_CHANDEG:
      vk_channel_module::ich = o.num;
      vk_channel_module::ich2 = o.props2;
      if (vk_channel_module::vk_ch(o.num).chl > 0.001f) {
        if (basin_module::basin_codes.channel_routing == 0) {
          vk_channel_control();
        } else {
          vk_channel_control_alt();
        }
      } else {
        channel_pass_through(iob, o, cs);
      }
      break;
    default:  // "chan", "exco" and records without a type keep their outflows
      break;
  }
}

// Flow-duration sums and the outflow lines of the object.
void after_process(SPATIAL_OBJECT& o) {
  const auto& pc = basin_module::basin_print_codes;
  if (o.itype == OBJ_CHANDEG && basin_module::print_on(pc.fdc)) {
    write_flow_duration_output();
    const float q = o.hd(1).flo;
    o.fdc_sum_q += q;
    o.fdc_sum_dq += q - o.fdc_q_prev;
    o.fdc_q_prev = q;
  }
  if (time_module::sim_time.yr_count > pc.warmup_years && o.src_tot > 0) {
    for (int i = 1; i <= o.src_tot; ++i) {
      ht1 = hydrograph_module::hyd_mult_const(o.frac_out(i), o.hd(o.ihtyp_out(i)));
      write_hydout_outputs(i);
    }
  }
}

}  // namespace

void object_command_loop() {
  if (plat::unit_is_open(CELL_LEACH_UNIT)) plat::write_line(CELL_LEACH_UNIT, "");

  const int steps = time_module::sim_time.step > 0 ? time_module::sim_time.step : 1;
  if (!step_flo.allocated() || step_flo.size() != steps) step_flo.allocate(1, steps, 0.0f);
  const bool any_cs = constituent_mass_module::constituent_catalog.total > 0;
  bool gwflow_done = false;
  bool karstel_done = false;

  icmd = object_counts_module::object_counts.cmd_first;
  while (icmd != 0) {
    SPATIAL_OBJECT& o = spatial_object(icmd);
    const bool cs = any_cs && cs_on(icmd) == 1;

    // Today's kept day of the sub-daily ring: land objects ring through their kept days.
    if (o.itype == OBJ_HRU || o.itype == OBJ_RU) {
      o.day_cur += 1;
      if (o.day_cur > o.day_max) o.day_cur = 1;
    } else {
      o.day_cur = o.day_max < 2 ? 1 : 2;
    }

    clear_inflows(icmd, o, cs);
    sum_inflows(icmd, o, cs, steps);
    run_process(icmd, o, cs, gwflow_done, karstel_done);
    after_process(spatial_object(icmd));
    icmd = spatial_object(icmd).next_cmd;
  }

  command_loop_end_of_day();
  icmd = 0;
}
