// "water_allocation.wro" and the daily step of a water-allocation object.
#include "management/water_allocation.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "input/ops_db.h"
#include "input/recall_module.h"
#include "input/named_record.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "input/treatment_db.h"
#include "karstel/framework/karstel_grid_block.h"
#include "management/decision_table_module.h"
#include "management/dtbl_read.h"
#include "management/wallo_constituents.h"
#include "management/wallo_demand.h"
#include "management/wallo_irrigate.h"
#include "management/wallo_return.h"
#include "management/wallo_withdraw.h"
#include "management/water_allocation_module.h"
#include "platform/listio.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace wa = water_allocation_module;
using hydrograph_module::hyd_zero;

namespace {

bool in_range(int n, int hi) { return n >= 1 && n <= hi; }

// Number of the cells a groundwater source may name under gwflow or KARSTEL (0 = the demand's
// linked cells); -1 when groundwater comes from aquifer objects.
int groundwater_cells() {
  const auto& bc = basin_module::basin_codes;
  if (bc.gwflow_on == 1) {
    const auto& c = gwflow_module::gw_control;
    return c.grid_type == "structured" ? c.nrow * c.ncol : c.ncell;
  }
  if (bc.karstel_coupling == 1) return karstel_grid_block::NCOL * karstel_grid_block::NROW;
  return -1;
}

// Checks the object number of a source against the counts of its type. A number the run does not
// have is reported and the source left out (its type cleared, so it gives and books nothing).
void check_source(dbio::InputFile& f, wa::WALLO_SOURCE& s) {
  const auto& oc = object_counts_module::object_counts;
  int hi = 0;
  int lo = 1;
  if (s.typ == "cha") {
    hi = oc.chandeg;
  } else if (s.typ == "res") {
    hi = oc.res;
  } else if (s.typ == "aqu") {
    const int cells = groundwater_cells();
    if (cells >= 0) {
      lo = 0;
      hi = cells;
    } else {
      hi = oc.aqu;
    }
  } else if (s.typ == "div") {
    hi = oc.recall;
  } else {
    return;  // "unl" names no object; an unknown type gives nothing anyway
  }
  if (s.ob_num >= lo && s.ob_num <= hi) return;
  dbio::warn_line(f, "source " + std::to_string(s.num) + " (" + s.typ.str() + ") names object " +
                         std::to_string(s.ob_num) + ", outside " + std::to_string(lo) + " to " + std::to_string(hi) +
                         "; source left out");
  s.typ = "";
  s.ob_num = 0;
}

// Resolves the names of a demand and checks its numbers.
// A demand rule or return treatment that a file holding records lacks would leave the demand
// asking nothing, or returning nothing: the read stops at the demand's line.
// The stop keeps such a demand from running on unnoticed.
template <class Name>
void require_by_name(const dbio::InputFile& f, const wa::WALLO_DEMAND& d, const dbio::NamedDatabase& db,
                     const Name& name, int index) {
  dbio::require_record_of_held_database(f.place(), "demand " + std::to_string(d.num) + " (" + d.typ.str() + ")", db,
                                        name.view(), index);
}

void resolve_demand(dbio::InputFile& f, wa::WALLO_DEMAND& d) {
  namespace dt = decision_table_module;
  const auto& oc = object_counts_module::object_counts;
  const auto& dc = database_counts_module::database_counts;
  if (d.typ == "hru") {
    if (!in_range(d.ob_num, oc.hru) || !hru_module::hru.in_bounds(d.ob_num)) {
      dbio::warn_line(f, "demand " + std::to_string(d.num) + " names HRU " + std::to_string(d.ob_num) +
                             ", outside 1 to " + std::to_string(oc.hru) + "; demand left out");
      d.typ = "";
    } else {
      // The last land-use table of the name raises the HRU's irrigation demand; its first action
      // names the irrigation operation whose efficiency and runoff share apply.
      int found = 0;
      for (int t = 1; t <= dt::lum_dtbls.ubound(); ++t) {
        const auto& tab = dt::lum_dtbls(t);
        if (!(tab.name == d.dmd_rule)) continue;
        found = t;
        hru_module::hru(d.ob_num).irr_dtbl = t;
        if (tab.num_acts < 1 || !tab.acts.in_bounds(1)) continue;
        const std::string_view op = tab.acts(1).option.trim();
        for (int k = 1; k <= db_module::irrop_db.ubound(); ++k) {
          if (db_module::irrop_db(k).name == op) {
            d.irr_eff = db_module::irrop_db(k).irr_eff;
            d.irr_surq = db_module::irrop_db(k).runoff_frac;
            break;
          }
        }
      }
      // Stops where the plain reading leaves the HRU without its table: the HRU would never ask
      // for water. "ave_day" names no table (the HRU's own tables may still raise its demand).
      if (!(d.dmd_rule == "ave_day"))
        dbio::require_named_record(f.place(), "demand " + std::to_string(d.num) + " (hru)",
                                   {input_file_module::input_file_names.decision_table.lum_dtl.view(),
                                    dt::lum_dtbls.allocated() ? dt::lum_dtbls.ubound() : 0, "decision table"},
                                   d.dmd_rule.view(), found);
    }
  } else if (d.typ == "muni" && !(d.dmd_rule == "ave_day")) {
    const auto& rec = recall_module::recall;
    for (int r = 1; r <= rec.ubound(); ++r)
      if (rec(r).name == d.dmd_rule) {
        d.rec_num = r;
        break;
      }
    require_by_name(f, d, {input_file_module::input_file_names.recall.recall_rec.view(), std::max(0, rec.ubound()),
                           "recall series"},
                    d.dmd_rule, d.rec_num);
  } else if (d.typ == "divert" && !(d.dmd_rule == "ave_day")) {
    d.rec_num = dbio::find_name(dt::flo_con_dtbls, dt::flo_con_dtbls.ubound(), d.dmd_rule.view());
    require_by_name(f, d, {input_file_module::input_file_names.decision_table.flo_con_dtl.view(),
                           dt::flo_con_dtbls.allocated() ? std::max(0, dt::flo_con_dtbls.ubound()) : 0,
                           "flow-control decision table"},
                    d.dmd_rule, d.rec_num);
  }
  if (d.treat_typ == "recall") {
    const auto& rec = recall_module::recall;
    for (int r = 1; r <= rec.ubound(); ++r)
      if (rec(r).name == d.treat_name) {
        d.trt_num = r;
        break;
      }
    require_by_name(f, d, {input_file_module::input_file_names.recall.recall_rec.view(), std::max(0, rec.ubound()),
                           "recall series"},
                    d.treat_name, d.trt_num);
  } else if (d.treat_typ == "treat") {
    const auto& names = db_module::trt_name;
    const int n = dc.treatment_count < names.ubound() ? dc.treatment_count : names.ubound();
    for (int r = 1; r <= n; ++r)
      if (names(r) == d.treat_name.trim()) {
        d.trt_num = r;
        break;
      }
    require_by_name(f, d, {"treatment.trt", std::max(0, n), "treatment"}, d.treat_name, d.trt_num);
  }
  int hi = -1;
  if (d.rcv_typ == "cha") hi = oc.chandeg;
  if (d.rcv_typ == "res") hi = oc.res;
  if (d.rcv_typ == "aqu") hi = oc.aqu;
  if (hi >= 0 && !in_range(d.rcv_num, hi)) {
    dbio::warn_line(f, "demand " + std::to_string(d.num) + " returns water to " + d.rcv_typ.str() + " " +
                           std::to_string(d.rcv_num) + ", outside 1 to " + std::to_string(hi) +
                           "; return water left out");
    d.rcv_typ = "null";
  }
}

// Reads one object; false at the end of the file before the object's lines. A file that ends
// inside the object stops the run: the sources and demands it announces are all served daily.
bool read_object(dbio::InputFile& f, int i) {
  auto& w = wa::wallo(i);
  const long long most = dbio::values_in_file_at_most(f.path());
  const char* limit = "the values the file can hold";
  if (!f.skip_line()) return false;
  std::string cha_ob = "n";  // read whole: the field keeps one letter
  {
    plat::ListReader r(f.unit());
    r >> w.name >> w.tag >> w.src_count >> w.dmd_count >> cha_ob;
    // A value that does not read stops the run rather than leaving the rest of the line unread.
    if (!dbio::read_ok(r, dbio::OnBad::stop)) return false;
  }
  // "n" has the time loop run the object every day; any other value leaves it to the channel it
  // takes water from ("y" plainly, any word whose first letter is neither with a counted note).
  w.cha_ob = dbio::yes_no_or_other(f.place(), "water-allocation object " + w.name.str(), "cha_ob", cha_ob, "y",
                                   "the run by the channel it takes water from alone");
  dbio::bounded_count(f.place(), w.src_count, 0, most, "source count of " + w.name.str(), limit);
  dbio::bounded_count(f.place(), w.dmd_count, 0, most, "demand count of " + w.name.str(), limit);
  w.src.allocate(1, w.src_count);
  w.dmd.allocate(1, w.dmd_count);
  for (auto* out : {&wa::wallo_day, &wa::wallo_mon, &wa::wallo_yr, &wa::wallo_aa}) (*out)(i).dmd.allocate(1, w.dmd_count);
  const std::string block = "water-allocation object " + w.name.str() + ", which announces " +
                            dbio::count_of(w.src_count, "source") + " and " + dbio::count_of(w.dmd_count, "demand");
  auto cut = [&] { dbio::stop_file_ends_inside(f, block); };

  // Sources, placed by their own numbers: a number that does not read (a heading written over two
  // lines), lies outside the sources or comes twice stops the run naming the line.
  if (!f.skip_line()) cut();
  plat::Array1<int> given(1, w.src_count, 0);
  for (int n = 1; n <= w.src_count; ++n) {
    int k = 0;
    const int st = dbio::read_entry_number(f, w.src_count, given, k, "source number", dbio::OnBad::stop);
    if (st == 0) cut();
    if (st < 0) continue;
    auto& s = w.src(k);
    plat::ListReader r(f.unit());
    r >> s.num >> s.typ >> s.ob_num;
    // The twelve monthly limits may run on to the following lines.
    r.let_run_on();
    r.items(s.limit_mon, 12);
    // A value that does not read stops the run rather than leaving the rest of the line unread;
    // limits that run on into a heading name the source's line.
    dbio::check_run_on_read(r, "source " + std::to_string(k) + " of " + w.name.str());
    if (!dbio::read_ok(r, dbio::OnBad::stop)) cut();
    s.num = k;
    dbio::require_choice(f.place(), "source " + std::to_string(k) + " of " + w.name.str(), "typ", s.typ.view(),
                         {"cha", "res", "aqu", "div", "unl"});
    check_source(f, s);
    if (s.typ == "cha") {
      w.cha_num = s.ob_num;
      vk_channel_module::vk_channel_records_ensure(object_counts_module::object_counts.chandeg);
      vk_channel_module::vk_ch(s.ob_num).wallo_no = i;
    }
  }

  // Demands, placed by their own numbers.
  if (!f.skip_line()) cut();
  given.allocate(1, w.dmd_count, 0);
  for (int n = 1; n <= w.dmd_count; ++n) {
    int k = 0;
    const int st = dbio::read_entry_number(f, w.dmd_count, given, k, "demand number", dbio::OnBad::stop);
    if (st == 0) cut();
    if (st < 0) continue;
    auto& d = w.dmd(k);
    plat::ListReader r(f.unit());
    r >> d.num >> d.typ >> d.ob_num >> d.dmd_rule >> d.amount >> d.code >> d.treat_typ >> d.treat_name >>
        d.rcv_typ >> d.rcv_num >> d.rcv_code >> d.src_count;
    const long line = f.line();
    // The source triples the count announces may run on to the following lines.
    r.let_run_on();
    if (d.src_count < 0 || d.src_count > most) {
      dbio::bounded_count({f.path(), line}, d.src_count, 0, most, "source count of demand " + std::to_string(k), limit);
    }
    d.dmd_src.allocate(1, d.src_count);
    d.src_ob.allocate(1, d.src_count);
    // The compensation flags are read whole: the field keeps one letter.
    std::vector<std::string> comp(static_cast<std::size_t>(d.src_count) + 1, " ");
    for (int m = 1; m <= d.src_count; ++m) r >> d.dmd_src(m).src_idx >> d.dmd_src(m).frac >> comp[m];
    // A value that does not read stops the run rather than leaving the rest of the line unread;
    // source triples that run on into the next entry name the demand's line.
    dbio::check_run_on_read(r, "demand " + std::to_string(k) + " of " + w.name.str());
    const bool more = dbio::read_ok(r, dbio::OnBad::stop);
    d.num = k;
    const std::string demand = "demand " + std::to_string(k) + " of " + w.name.str();
    const dbio::Place at{f.path(), line};
    dbio::require_choice(at, demand, "typ", d.typ.view(), {"hru", "muni", "divert"});
    dbio::require_choice(at, demand, "treat_typ", d.treat_typ.view(), {"out", "treat", "recall", "null"});
    dbio::require_choice(at, demand, "rcv_typ", d.rcv_typ.view(), {"cha", "res", "aqu", "null"});
    for (int m = 1; m <= d.src_count; ++m)
      d.dmd_src(m).comp = dbio::require_yes_no(at, demand + ", source entry " + std::to_string(m), "comp", comp[m]);
    for (auto* out : {&wa::wallo_day, &wa::wallo_mon, &wa::wallo_yr, &wa::wallo_aa})
      (*out)(i).dmd(k).src.allocate(1, d.src_count);
    resolve_demand(f, d);
    for (int m = 1; m <= d.src_count; ++m) {
      const int idx = d.dmd_src(m).src_idx;
      if (!in_range(idx, w.src_count)) {
        dbio::warn_line(f, "demand " + std::to_string(k) + " names source " + std::to_string(idx) + ", outside 1 to " +
                               std::to_string(w.src_count) + "; that source left out");
        d.dmd_src(m).src_idx = 0;
        d.dmd_src(m).frac = 0.f;
        d.dmd_src(m).comp = "n";
        continue;
      }
      d.src_ob(m).typ = w.src(idx).typ.trim();
      d.src_ob(m).num = w.src(idx).ob_num;
      const auto& t = d.src_ob(m).typ;
      d.src_ob(m).kind = t == "cha"   ? wa::SRC_CHA
                         : t == "res" ? wa::SRC_RES
                         : t == "aqu" ? wa::SRC_AQU
                         : t == "div" ? wa::SRC_DIV
                         : t == "unl" ? wa::SRC_UNL
                                      : wa::SRC_NONE;
    }
    d.kind = d.typ == "hru" ? wa::DMD_HRU : d.typ == "muni" ? wa::DMD_MUNI : d.typ == "divert" ? wa::DMD_DIVERT : wa::DMD_NONE;
    d.ave_day = d.dmd_rule == "ave_day";
    d.treat_out = d.treat_typ == "out";
    d.returns = !(d.rcv_typ == "null");
    if (!more) cut();
  }

  // The diversion lag, after the demands of an object with a diversion source.
  bool has_div = false;
  for (int n = 1; n <= w.src_count; ++n) has_div = has_div || w.src(n).typ == "div";
  if (has_div) {
    const int nrec = object_counts_module::object_counts.recall;
    if (!wa::div_vol_day.allocated()) {
      wa::div_vol_day.allocate(1, nrec, 0.f);
      wa::div_vol_cum.allocate(1, nrec, 0.f);
      wa::div_withdr_cum.allocate(1, nrec, 0.f);
    }
    if (!f.skip_line()) dbio::stop_file_ends_before(f, "the diversion lag line");
    float lag = 0.f;
    plat::ListReader r(f.unit());
    r >> lag;
    if (!dbio::read_ok(r, dbio::OnBad::stop)) dbio::stop_file_ends_before(f, "the diversion lag line");
    wa::div_lag_factor = std::exp(-1.f / (lag + 1.e-6f));
  }
  return true;
}

}  // namespace

// "water_allocation.wro": a title and the object count, then per object a heading, the object
// line, a heading and its source lines, a heading and its demand lines, and, for an object with
// a diversion source, a heading and the diversion lag in days.
namespace {

void wro_file_read() {
  wa::wallo_count = 0;
  wa::wallo.allocate(0, 0);
  const auto& name = input_file_module::input_file_names.water_allocation.water_allocation_wro;
  // Each line is read as its own record; a source's monthly fractions and a demand's source list
  // alone run on over lines (see read_object).
  dbio::InputFile f(name.view(), dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_line()) return;
  int n = 0;
  {
    plat::ListReader r(f.unit());
    r >> n;
    if (!dbio::read_ok(r, dbio::OnBad::stop)) return;
  }
  dbio::bounded_count(f.place(), n, 0, dbio::values_in_file_at_most(f.path()), "water-allocation object count",
                      "the values the file can hold");
  wa::wallo_count = n;
  wa::wallo.allocate(0, n);
  for (auto* out : {&wa::wallo_day, &wa::wallo_mon, &wa::wallo_yr, &wa::wallo_aa}) out->allocate(1, n);
  // Every object the count announces is served each day: a file that ends before one stops.
  for (int i = 1; i <= n; ++i)
    if (!read_object(f, i))
      dbio::stop_file_ends_inside(f, "its " + dbio::count_of(n, "water-allocation object") + " (" +
                                         std::to_string(i - 1) + " read)");

  // The channel that runs each object: the channel of a "cha" source that records the object.
  for (int i = 1; i <= n; ++i) {
    auto& w = wa::wallo(i);
    for (int k = 1; k <= w.src_count; ++k) {
      const auto& s = w.src(k);
      if (s.typ == "cha" && vk_channel_module::vk_ch.in_bounds(s.ob_num) &&
          vk_channel_module::vk_ch(s.ob_num).wallo_no == i)
        w.chan_run = s.ob_num;
    }
  }
}

}  // namespace

void water_allocation_wro_read() {
  wro_file_read();
  // Decision-table conditions on allocation objects can be checked now that they are known.
  dtbl_check_wro_objects();
}

void wallo_time_loop_step() {
  for (int i = 1; i <= wa::wallo_count; ++i) wa::wallo(i).day_run = -1;
  for (int i = 1; i <= wa::wallo_count; ++i) {
    const auto& w = wa::wallo(i);
    if (w.cha_ob == "n" && w.chan_run == 0) wallo_control(i);
  }
}

void wallo_channel_step(int ich, hydrograph_module::HYDROGRAPH& water) {
  if (!vk_channel_module::vk_ch.in_bounds(ich)) return;
  int i = vk_channel_module::vk_ch(ich).wallo_no;
  if (i < 1 || i > wa::wallo_count) return;
  wa::ch_work_hyd = &water;
  wa::ch_work_ob = vk_channel_module::vk_ch(ich).obj_no;
  wallo_control(i);
  wa::ch_work_hyd = nullptr;
  wa::ch_work_ob = 0;
}

void wallo_control(int iwallo) {
  if (iwallo < 1 || iwallo > wa::wallo_count) return;
  auto& w = wa::wallo(iwallo);
  const auto& t = time_module::sim_time;
  const long stamp = static_cast<long>(t.yr) * 1000L + t.jday;
  if (w.day_run == stamp) return;
  w.day_run = stamp;
  wa::iwallo_cur = iwallo;
  w.tot_demand = 0.f;
  w.tot_withdraw = 0.f;
  w.tot_unmet = 0.f;

  // Diversion sources: the day's recall volume enters the canal storage through a first-order
  // lag. A diversion series gives withdrawals from the river as negative flows, so -q is the
  // volume diverted; a series written with positive flows diverts its magnitude the same way.
  for (int k = 1; k <= w.src_count; ++k) {
    const auto& s = w.src(k);
    if (!(s.typ == "div") || !wa::div_vol_day.in_bounds(s.ob_num)) continue;
    const int g = s.ob_num;
    hydrograph_module::HYDROGRAPH q{};
    if (!wallo_recall_day(g, q)) continue;
    const float f = wa::div_lag_factor;
    float l = f * wa::div_vol_day(g) + (1.f - f) * std::fabs(q.flo);
    if (l < 1.e-6f) l = 0.f;
    wa::div_vol_day(g) = l;
    wa::div_vol_cum(g) += l;
  }

  for (int idmd = 1; idmd <= w.dmd_count; ++idmd) {
    wa::idmd_cur = idmd;
    auto& d = w.dmd(idmd);
    auto& out = wa::wallo_day(iwallo).dmd(idmd);
    for (int m = 1; m <= d.src_count; ++m) out.src(m) = {};
    wallo_demand(iwallo, idmd);
    d.withdr_tot = 0.f;
    d.withdr_hyd = hyd_zero;
    if (out.demand > 0.f) {
      for (int m = 1; m <= d.src_count; ++m) {
        wa::isrc_cur = m;
        if (out.src(m).demand > 1.e-6f) wallo_withdraw(iwallo, idmd, m, out.src(m).demand);
      }
      for (int m = 1; m <= d.src_count; ++m) {
        wa::isrc_cur = m;
        if (d.dmd_src(m).comp == "y" && d.unmet_m3 > 1.e-6f) wallo_withdraw(iwallo, idmd, m, d.unmet_m3);
      }
      for (int m = 1; m <= d.src_count; ++m) d.withdr_tot += out.src(m).withdraw;
    }
    if (d.kind == wa::DMD_HRU) wallo_irrigate(iwallo, idmd);
    if (d.treat_out) {
      d.rtn_hyd = d.withdr_hyd;
    } else {
      wallo_treat_recall(iwallo, idmd);
    }
    // An irrigated HRU keeps the water it took in and the runoff it shed: only the unused share
    // of the withdrawal can return, so no water reaches both the field and the receiver. A
    // measured return series ("recall") stands for itself.
    if (d.kind == wa::DMD_HRU && d.returns && d.withdr_tot > 0.f) {
      const float room = wallo_irrigation_unused_share(iwallo, idmd) * d.withdr_hyd.flo;
      if (d.treat_out) {
        d.rtn_hyd = hydrograph_module::hyd_mult_const(wallo_irrigation_unused_share(iwallo, idmd), d.withdr_hyd);
      } else if (d.treat_typ == "treat" && d.rtn_hyd.flo > room) {
        d.rtn_hyd = hydrograph_module::hyd_mult_const(room / d.rtn_hyd.flo, d.rtn_hyd);
      }
    }
    if (d.returns) wallo_return(iwallo, idmd);
    w.tot_demand += out.demand;
    w.tot_withdraw += d.withdr_tot;
    w.tot_unmet += d.unmet_m3;
  }
}
