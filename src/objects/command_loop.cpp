// The daily pass over every spatial object in command order: each object's inflows are summed
// from the outflows its sources computed earlier the same day, then its process runs.
#include "objects/command_loop.h"

#include <cmath>
#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/run_needs_module.h"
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
#include "output/cs/cs_output_writers.h"
#include "output/pesticide/hyd_constituent_outputs.h"
#include "output/routing/routing_output_writers.h"
#include "output/salt/salt_output_writers.h"
#include "platform/farray.h"
#include "platform/stop.h"
#include "platform/sysutil.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/channel_day_shared.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"
#include "water_bodies/water_body_daily.h"

using namespace objects_module;
using hydrograph_module::HYDROGRAPH;
using hydrograph_module::hyd_add_scaled;
using hydrograph_module::hyd_zero;

GROUNDWATER_DAY_ROUTINES groundwater_day{gwflow_simulate, karstel_daily_link};

namespace {


bool land_receiver(int itype) { return itype == OBJ_HRU || itype == OBJ_RU || itype == OBJ_HRU_LTE; }

// hd(k) of a link's source, read from its place in the outflow pool. Test builds read it through
// the source's own list and check that the place found at set-up is still the source's.
const HYDROGRAPH& source_hd(const INFLOW_LINK& link, int k) {
#ifdef PLOV_BOUNDS_CHECK
  const HYD_LIST& hd = spatial_object(link.src).hd;
  const int at = hd.offset() + link.k - 1;
  if (link.hd_at != at) plat::bounds_fail("inflow link place in the outflow pool", link.hd_at, at, at);
  return hd(k);
#else
  return hd_pool.data()[link.hd_at + (k - link.k)];
#endif
}

// Adds f x the source's sub-daily outflow carried by the link to sub(0..steps-1), m^3 per step.
void add_link_steps(float* sub, const INFLOW_LINK& link, int steps) {
  const float f = link.frac;
  const float n = static_cast<float>(steps);
  switch (link.sub) {
    case SUB_SPREAD: {
      const float v = source_hd(link, link.k).flo / n;
      for (int j = 0; j < steps; ++j) sub[j] += f * v;
      return;
    }
    case SUB_LAND_TOT: {
      // Surface volumes of the source's current kept day, lateral and tile spread evenly.
      const SPATIAL_OBJECT& s = spatial_object(link.src);
      const float spread = (source_hd(link, HYD_LAT).flo + source_hd(link, HYD_TIL).flo) / n;
      for (int j = 1; j <= steps; ++j) sub[j - 1] += f * (s.hyd_flo(s.day_cur, j) + spread);
      return;
    }
    case SUB_LAND_SUR: {
      const SPATIAL_OBJECT& s = spatial_object(link.src);
      for (int j = 1; j <= steps; ++j) sub[j - 1] += f * s.hyd_flo(s.day_cur, j);
      return;
    }
    case SUB_CHANDEG: {
      const SPATIAL_OBJECT& s = spatial_object(link.src);
      for (int j = 1; j <= steps; ++j) sub[j - 1] += f * s.hyd_flo(1, j);
      return;
    }
    case SUB_RECALL: {
      const SPATIAL_OBJECT& s = spatial_object(link.src);
      if (recall_is_subdaily(s.num)) {
        for (int j = 1; j <= steps; ++j) sub[j - 1] += f * s.hyd_flo(s.day_cur, j);
      } else {
        const float v = s.hd(1).flo / n;
        for (int j = 0; j < steps; ++j) sub[j] += f * v;
      }
      return;
    }
    default:  // every other source adds nothing below the day
      return;
  }
}

// Zeroes the day's inflows of an object.
void clear_inflows(int iob, SPATIAL_OBJECT& o, bool cs) {
  // Only the inflow sums below write an object's inflows, and only for its inflow links: an
  // object without links keeps the zeros they were made with, and clearing them again would
  // change nothing. (The sums of an HRU or routing unit without area divide the zeros by that
  // area; they clear them first themselves.)
  if (o.in_tot <= 0) return;
  o.hin = hyd_zero;
  // The surface, lateral, tile and aquifer inflows (and their masses) are written only for land
  // receivers; every other object's stay at their zero start values.
  const bool land = land_receiver(o.itype);
  if (land) {
    o.hin_sur = hyd_zero;
    o.hin_lat = hyd_zero;
    o.hin_til = hyd_zero;
    o.hin_aqu = hyd_zero;
  }
  if (cs) {
    OBJECT_CONSTITUENTS& c = object_constituents(iob);
    constituent_mass_module::cs_mass_clear(c.hin_cs(1));
    if (land) {
      constituent_mass_module::cs_mass_clear(c.hin_sur_cs(1));
      constituent_mass_module::cs_mass_clear(c.hin_lat_cs(1));
      constituent_mass_module::cs_mass_clear(c.hin_til_cs(1));
      constituent_mass_module::cs_mass_clear(c.hin_aqu_cs(1));
    }
  }
  for (float& v : o.hin_sub) v = 0.0f;
}

// Sums the inflow links of a land receiver (HRU, routing unit, "hru_lte") into its surface,
// lateral, tile and aquifer inflows; it keeps no total inflow.
void sum_land_inflows(int iob, SPATIAL_OBJECT& o, bool cs, int steps) {
  const int n = o.in_tot;
  PLAT_CHECK_BOUND("inflow links", n, 0, o.in_link.size());
  PLAT_CHECK_BOUND("sub-daily inflow steps", steps, 0, o.hin_sub.size());
  PLAT_CHECK_BOUND("inflow hydrographs of the day", n, 0, o.hin_d.size());
  const INFLOW_LINK* links = o.in_link.begin();
  HYDROGRAPH* hin_d = o.hin_d.begin();
  float* sub = o.hin_sub.begin();
  using constituent_mass_module::cs_mass_add_scaled;
  for (int i = 0; i < n; ++i) {
    const INFLOW_LINK& link = links[i];
    const float f = link.frac;
    const int k = link.k;
    // What the link brought today, whichever inflow it is booked into.
    hin_d[i] = hydrograph_module::hyd_mult_const(f, source_hd(link, k));
    const bool src_cs = cs && cs_on(link.src) == 1;
    OBJECT_CONSTITUENTS* c = src_cs ? &object_constituents(iob) : nullptr;
    const OBJECT_CONSTITUENTS* sc = src_cs ? &object_constituents(link.src) : nullptr;
    // Adds f x the source's hd(from) and its masses to one inflow of the receiver.
    auto book = [&](HYDROGRAPH& into, plat::Array1<CONSTITUENT_MASS> OBJECT_CONSTITUENTS::*into_cs, int from) {
      hyd_add_scaled(into, f, source_hd(link, from));
      if (c) cs_mass_add_scaled((c->*into_cs)(1), f, sc->hd_cs(from));
    };
    switch (link.book) {
      case HYD_TOT:
        if (link.split) {
          // A land source's total splits into its surface, lateral and tile parts.
          book(o.hin_sur, &OBJECT_CONSTITUENTS::hin_sur_cs, HYD_SUR);
          book(o.hin_lat, &OBJECT_CONSTITUENTS::hin_lat_cs, HYD_LAT);
          book(o.hin_til, &OBJECT_CONSTITUENTS::hin_til_cs, HYD_TIL);
        } else {
          // Any other source's total arrives on the surface.
          book(o.hin_sur, &OBJECT_CONSTITUENTS::hin_sur_cs, HYD_TOT);
        }
        break;
      case HYD_SUR: book(o.hin_sur, &OBJECT_CONSTITUENTS::hin_sur_cs, k); break;
      case HYD_LAT: book(o.hin_lat, &OBJECT_CONSTITUENTS::hin_lat_cs, k); break;
      case HYD_TIL: book(o.hin_til, &OBJECT_CONSTITUENTS::hin_til_cs, k); break;
      case BOOK_AQU: book(o.hin_aqu, &OBJECT_CONSTITUENTS::hin_aqu_cs, k); break;
      default:  // recharge ("rhg") books nothing into the daily inflows
        break;
    }
    if (link.sub != SUB_NONE) add_link_steps(sub, link, steps);
  }
  if (n > 0) last_summed_source = links[n - 1].src;

  if (o.itype == OBJ_HRU || o.itype == OBJ_RU) {
    // Flow to mm of depth over the object, masses per ha. Without inflow links the inflows hold
    // the zeros they keep, and zero over a positive area is zero again: nothing to divide.
    const float a = o.area_ha;
    if (n <= 0 && a > 0.0f) return;
    if (n <= 0) {
      // Without links the inflows were not cleared with the others: cleared here, before the
      // division by an area that is not positive.
      o.hin_sur = hyd_zero;
      o.hin_lat = hyd_zero;
      o.hin_til = hyd_zero;
      o.hin_aqu = hyd_zero;
    }
    o.hin_sur = hydrograph_module::hyd_div_const(o.hin_sur, a);
    o.hin_lat = hydrograph_module::hyd_div_const(o.hin_lat, a);
    o.hin_til = hydrograph_module::hyd_div_const(o.hin_til, a);
    o.hin_sur.flo /= 10.0f;
    o.hin_lat.flo /= 10.0f;
    o.hin_til.flo /= 10.0f;
  }
}

// The link's masses of the day, day = f x source, kept and added to the receiver's total inflow
// masses in one pass over each list: total + 1 x day is total + day to the bit, as the two
// separate steps (set, then add with factor 1) form it. Lists not yet made are made at the
// catalog counts, as those steps make them.
void keep_and_add_link_masses(constituent_mass_module::CONSTITUENT_MASS& day,
                              constituent_mass_module::CONSTITUENT_MASS& total, float f,
                              const constituent_mass_module::CONSTITUENT_MASS& source) {
  using constituent_mass_module::CONSTITUENT_MASS;
  const auto& c = constituent_mass_module::constituent_catalog;
  const int counts[5] = {c.pest_list.num, c.path_list.num, c.hmet_list.num, c.salt_list.num, c.cs_list.num};
  plat::Array1<float> CONSTITUENT_MASS::* const lists[5] = {&CONSTITUENT_MASS::pest, &CONSTITUENT_MASS::path,
                                                           &CONSTITUENT_MASS::hmet, &CONSTITUENT_MASS::salt,
                                                           &CONSTITUENT_MASS::cs};
  const bool made = &day != &total && &source != &day && &source != &total && day.pest.allocated() &&
                    total.pest.allocated() && day.path.allocated() && total.path.allocated() &&
                    day.hmet.allocated() && total.hmet.allocated() && day.salt.allocated() &&
                    total.salt.allocated() && day.cs.allocated() && total.cs.allocated();
  if (!made) {
    // A list to be made first (or one record given twice): the two steps as they are.
    constituent_mass_module::cs_mass_set_scaled(day, f, source);
    constituent_mass_module::cs_mass_add_scaled(total, 1.0f, day);
    return;
  }
  for (int g = 0; g < 5; ++g) {
    const int n = counts[g];
    if (n <= 0) continue;
    plat::Array1<float>& d = day.*lists[g];
    plat::Array1<float>& t = total.*lists[g];
    const plat::Array1<float>& s = source.*lists[g];
    PLAT_CHECK_BOUND("constituent list", n, 1, d.ubound());
    PLAT_CHECK_BOUND("constituent list", n, 1, t.ubound());
    PLAT_CHECK_BOUND("constituent list", n, 1, s.ubound());
    float* const dp = &d(1);
    float* const tp = &t(1);
    const float* const sp = &s(1);
    for (int i = 0; i < n; ++i) {
      const float v = f * sp[i];
      dp[i] = v;
      tp[i] = tp[i] + v;
    }
  }
}

// Sums the inflow links of any other receiver into its total inflow, keeping each link's
// hydrograph of the day and summing the sources' exchange values.
void sum_total_inflows(int iob, SPATIAL_OBJECT& o, bool cs, int steps) {
  const int n = o.in_tot;
  if (n <= 0) return;
  PLAT_CHECK_BOUND("inflow links", n, 0, o.in_link.size());
  PLAT_CHECK_BOUND("inflow hydrographs of the day", n, 0, o.hin_d.size());
  PLAT_CHECK_BOUND("sub-daily inflow steps", steps, 0, o.hin_sub.size());
  const INFLOW_LINK* links = o.in_link.begin();
  HYDROGRAPH* hin_d = o.hin_d.begin();
  float* sub = o.hin_sub.begin();
  // The sums are kept aside and stored once: no source is the receiver itself.
  HYDROGRAPH hin = o.hin;
  AUX_VALUES aux = aux_in_of(iob);
  for (int i = 0; i < n; ++i) {
    const INFLOW_LINK& link = links[i];
    const float f = link.frac;
    const HYDROGRAPH h = hydrograph_module::hyd_mult_const(f, source_hd(link, link.k));
    hin = hydrograph_module::hyd_add(hin, h);
    hin_d[i] = h;
    const AUX_VALUES& from = aux_out_of(link.src);
    for (int m = 0; m < 7; ++m) aux.v[m] += f * from.v[m];
    if (cs && cs_on(link.src) == 1) {
      OBJECT_CONSTITUENTS& c = object_constituents(iob);
      const OBJECT_CONSTITUENTS& sc = object_constituents(link.src);
      keep_and_add_link_masses(c.hin_d_cs(i + 1), c.hin_cs(1), f, sc.hd_cs(link.k));
    }
    if (link.sub != SUB_NONE) add_link_steps(sub, link, steps);
  }
  o.hin = hin;
  aux_in_of(iob) = aux;
  last_summed_source = links[n - 1].src;
}

// A channel without length passes its inflow on unchanged.
void channel_pass_through(int iob, SPATIAL_OBJECT& o, bool cs, vk_channel_module::CHANNEL_DAY& day) {
  using namespace vk_channel_module;
  const int c = o.num;
  // Besides its links the channel takes the water returned to it by water allocation and its
  // share of the linked aquifer's baseflow, as a routed channel does; it passes them on with the
  // rest, so that the aquifer's and the allocation's water is not lost.
  channel_day_begin(day, c, o.props2);
  day.iob = iob;
  channel_take_inflow(day, iob, o, cs);
  channel_aquifer_share(day, o, vk_ch(c), cs);
  const HYDROGRAPH in = day.ht_in;
  o.hd(1) = in;
  HYDROGRAPH rate = in;
  rate.flo = in.flo / 86400.0f;
  ch_in_d(c) = rate;
  ch_outflow_d(c) = rate;
  VK_MORPH_RECORD& w = ch_morph_d(c);
  w(1) = rate.flo;
  w(3) = rate.flo;
  w(5) = in.sed;
  w(6) = in.sed;
  w(13) = vk_ch(c).chw;
  w(14) = vk_ch(c).chd;
  w(15) = vk_ch(c).chs;
  w(4) = 0.0f;
  for (int m = 7; m <= 12; ++m) w(m) = 0.0f;
  for (int m = 16; m <= 18; ++m) w(m) = 0.0f;
  if (cs) constituent_mass_module::cs_mass_set_scaled(object_constituents(iob).hd_cs(1), 1.0f, day.cs_in_work);
}

// The work records of the routing water bodies, owned by the day's pass: the day of the chandeg
// channel and of the reservoir being processed. The pass begins neither: each object's step
// begins the record of its kind for its own day. Their lists keep their sizes from one object to
// the next within the day. The HRU's day record is held here too, so that each HRU's day begins
// it once rather than a fresh record being cleared first.
struct WaterBodyDays {
  vk_channel_module::CHANNEL_DAY channel;
  reservoir_module::WATER_BODY_DAY water_body;
  hru_module::HRU_DAY hru{};
};

// The object's daily process by type. A channel's and a reservoir's step runs on the work record
// of its kind that the day's pass holds.
void run_process(int iob, SPATIAL_OBJECT& o, bool cs, WaterBodyDays& days, bool& gwflow_done, bool& karstel_done) {
  switch (o.itype) {
    case OBJ_HRU:
      hru_daily(o.num, days.hru);
      if (o.in_tot > 0) write_deposition_outputs(o);
      break;
    case OBJ_HRU_LTE: {
      int j = o.num;
      hru_lte_daily(j);
      break;
    }
    case OBJ_RU:
      ru_control(iob);
      if (o.in_tot > 0) write_deposition_outputs(o);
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
      if (o.elem_tot == 0) aquifer_daily(iob);
      break;
    case OBJ_RES:
      if (o.in_tot > 0) {
        int i = o.num;
        res_control(i, days.water_body);
      }
      break;
    case OBJ_RECALL:
      recall_daily_step(iob);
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
      if (vk_channel_module::vk_ch(o.num).chl > 0.001f) {
        if (basin_module::basin_codes.channel_routing == 0) {
          vk_channel_control(iob, days.channel);
        } else {
          vk_channel_control_alt(iob, days.channel);
        }
      } else {
        channel_pass_through(iob, o, cs, days.channel);
      }
      break;
    default:  // "chan", "exco" and records without a type keep their outflows
      break;
  }
}

// What the end of an object's turn writes, fixed for the whole pass.
struct TurnOutputs {
  bool fdc = false;       // flow-duration output of chandeg channels
  bool outflows = false;  // outflow lines of every link (years past the warm-up)
};

// Flow-duration sums and the outflow lines of the object.
void after_process(SPATIAL_OBJECT& o, const TurnOutputs& out) {
  if (out.fdc && o.itype == OBJ_CHANDEG) {
    write_flow_duration_output(o);
    const float q = o.hd(1).flo;
    o.fdc_sum_q += q;
    // The flashiness index sums the day-to-day changes without their sign: signed, they would
    // add up to the last day's flow whatever came between.
    o.fdc_sum_dq += std::abs(q - o.fdc_q_prev);
    o.fdc_q_prev = q;
  }
  if (out.outflows && o.src_tot > 0) {
    for (int i = 1; i <= o.src_tot; ++i) {
      ht1 = hydrograph_module::hyd_mult_const(o.frac_out(i), o.hd(o.ihtyp_out(i)));
      write_hydout_outputs(o, i, ht1);
    }
  }
}

// The command order as a list, taken again from the chain cmd_first, next_cmd, ... when the
// list does not start at cmd_first (a network linked without the connection set-up). Test
// builds compare the whole list with the chain.
const std::vector<int>& current_command_order() {
  const int first = object_counts_module::object_counts.cmd_first;
  bool same = first == 0 ? command_order.empty() : !command_order.empty() && command_order.front() == first;
#ifdef PLOV_BOUNDS_CHECK
  if (same) {
    std::size_t n = 0;
    for (int i = first; i != 0 && same; i = spatial_object(i).next_cmd, ++n) {
      same = n < command_order.size() && command_order[n] == i;
    }
    same = same && n == command_order.size();
  }
#endif
  if (!same) {
    command_order.clear();
    for (int i = first; i != 0; i = spatial_object(i).next_cmd) {
      command_order.push_back(i);
      if (command_order.size() > static_cast<std::size_t>(spatial_object.size())) {
        plat::stop("The command order does not end: object " + std::to_string(i) + " leads back into it");
      }
    }
  }
  return command_order;
}

}  // namespace

void object_command_loop() {
  if (plat::unit_is_open(plat::CELL_LEACH_UNIT)) plat::write_line(plat::CELL_LEACH_UNIT, "");

  const int steps = time_module::sim_time.step > 0 ? time_module::sim_time.step : 1;
  const bool any_cs = constituent_mass_module::constituent_catalog.total > 0;
  const auto& pc = basin_module::basin_print_codes;
  TurnOutputs out;
  out.fdc = basin_module::print_on(pc.fdc);
  // The outflow lines only add to period sums while no hydrograph table is printed: skipped.
  out.outflows = time_module::sim_time.yr_count > pc.warmup_years && run_needs_module::run_needs.hyd_link_sums;
  bool gwflow_done = false;
  bool karstel_done = false;
  WaterBodyDays days;

  const std::vector<int>& order = current_command_order();
  const std::size_t count = order.size();
  for (std::size_t n = 0; n < count; ++n) {
    // A run asked to stop whose day goes on long after the request ends between two objects.
    plat::poll_interrupt_in_day();
    const int iob = order[n];
    icmd = iob;
    SPATIAL_OBJECT& o = spatial_object(iob);
    const bool cs = any_cs && cs_on(iob) == 1;

    // Today's kept day of the sub-daily ring: land objects ring through their kept days.
    if (o.itype == OBJ_HRU || o.itype == OBJ_RU) {
      o.day_cur += 1;
      if (o.day_cur > o.day_max) o.day_cur = 1;
    } else {
      o.day_cur = o.day_max < 2 ? 1 : 2;
    }

    clear_inflows(iob, o, cs);
    if (land_receiver(o.itype)) {
      sum_land_inflows(iob, o, cs, steps);
    } else {
      sum_total_inflows(iob, o, cs, steps);
    }
    run_process(iob, o, cs, days, gwflow_done, karstel_done);
    after_process(o, out);
  }
  if (out.outflows && any_cs) write_hydout_constituent_outputs();

  command_loop_end_of_day();
  icmd = 0;
}
