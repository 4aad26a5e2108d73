// The gwflow set-up: the channel-cell links and their connection file, then the stages of the
// grid and its links in their order.
#include "gwflow/gwflow_setup.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "control/object_counts_module.h"
#include "gwflow/gwflow_input.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_outputs.h"
#include "gwflow/gwflow_stages.h"
#include "input/record_check.h"
#include "objects/objects_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

using namespace gwflow_module;

namespace gwflow_setup {

bool structured() { return gw_control.grid_type == "structured"; }

int checked_number(dbio::Place at, long long n, int lo, int hi, std::string_view what) {
  if (n < lo || n > hi) {
    dbio::stop_at(at, std::string(what) + " " + std::to_string(n) +
           (hi < lo ? " names nothing: there is none" : " is outside " + std::to_string(lo) + " to " + std::to_string(hi)));
  }
  return static_cast<int>(n);
}

int input_cell(dbio::Place at, long long n, std::string_view what, NoCell no_cell) {
  const auto& c = gw_control;
  if (!structured()) return checked_number(at, n, 1, c.ncell, what);
  const long long positions = static_cast<long long>(c.nrow) * c.ncol;
  if (n < 1 || n > positions) {
    dbio::stop_at(at, std::string(what) + " " + std::to_string(n) + " is not a grid position (1 to " + std::to_string(positions) +
           ")");
  }
  const int cell = grid_to_cell(static_cast<int>(n));
  if (cell == 0 && no_cell == NoCell::stop) {
    const long long row = (n - 1) / c.ncol + 1, col = (n - 1) % c.ncol + 1;
    dbio::stop_at(at, std::string(what) + " " + std::to_string(n) + " (row " + std::to_string(row) + ", column " +
           std::to_string(col) + ") holds no cell");
  }
  return cell;
}

int channel_count() { return object_counts_module::object_counts.chandeg; }

// The weather station of chandeg channel `chan` as its connection file names it; "1" before the
// channels are read.
std::string channel_station(int chan) {
  const int iob = object_counts_module::object_counts.first_chandeg + chan - 1;
  const auto& obs = objects_module::spatial_object;
  if (object_counts_module::object_counts.first_chandeg < 1 || !obs.allocated() || !obs.in_bounds(iob)) return "1";
  const std::string name(plat::rtrim(obs(iob).wst_name.view()));
  return name.empty() ? "1" : name;
}
int hru_count() { return object_counts_module::object_counts.hru; }
int reservoir_count() { return object_counts_module::object_counts.res; }
int outlet_count() { return object_counts_module::object_counts.outlet; }

namespace {

// The third heading line of "gwflow.chancells" names the columns. A line that ends in the five
// values of a link (a link joined to the heading, or a heading left out, which makes the first
// link the third heading) would be passed over with the heading, and the object count, which
// counts the lines after the headings, would leave that link out: it stops naming the line.
void check_heading_holds_no_link(dbio::Place at, const std::string& text) {
  std::vector<std::string> items;
  {
    std::string item;
    for (const char ch : text + " ") {
      if (ch == ' ' || ch == '\t' || ch == ',' || ch == '\r') {
        if (!item.empty()) items.push_back(item);
        item.clear();
      } else {
        item += ch;
      }
    }
  }
  constexpr std::size_t link_values = 5;
  if (items.size() < link_values) return;
  std::string tail;
  for (std::size_t k = items.size() - link_values; k < items.size(); ++k) tail += (tail.empty() ? "" : " ") + items[k];
  int cell = 0, chan = 0, zone = 0;
  float elev = 0.0f, len = 0.0f;
  plat::ListReader r(tail);
  r >> cell >> elev >> chan >> len >> zone;
  if (r.end() != 0) return;
  dbio::stop_at(at, "the third heading line ends in the values of a link (\"" + tail +
                        "\"), which would be passed over with it: three heading lines stand before the links, "
                        "each link on a line of its own");
}

}  // namespace

void record(std::string_view text) {
  if (text.empty()) {
    plat::write_line(GWFLOW_RECORD_UNIT, "");
  } else {
    plat::wlist(GWFLOW_RECORD_UNIT, text);
  }
}

}  // namespace gwflow_setup

using namespace gwflow_setup;

void gwflow_chancells_read() {
  auto& c = gw_control;
  // The object-count reader opens the record file when "codes.bsn" switches gwflow on; gwflow
  // objects counted in "object.cnt" with the switch off get it here.
  if (!plat::unit_is_open(GWFLOW_RECORD_UNIT)) {
    gwflow_setup::open_titled(GWFLOW_RECORD_UNIT, "gwflow_record", {"Record file for gwflow subroutine", ""});
  }
  record("reading cell-channel connections in gwflow.chancells...");
  gwflow_input::GwInput f("gwflow.chancells", plat::GWFLOW_CHANCELLS_UNIT);
  const int n = object_counts_module::object_counts.gwflow;
  c.nchancell = n;
  chan_cell_in.allocate(1, n, 0);
  chan_cell_elev.allocate(1, n, 0.0f);
  chan_cell_chan.allocate(1, n, 0);
  chan_cell_len.allocate(1, n, 0.0f);
  chan_cell_zone.allocate(1, n, 0);
  chan_cell_line.allocate(1, n, 0);
  f.skip("the first heading line");
  f.skip("the second heading line");
  std::string heading;
  if (plat::read_line(f.unit(), heading) != 0) f.fail(dbio::file_ends_before("the third heading line"));
  check_heading_holds_no_link(f.place(), heading);
  const int nchan = channel_count();
  // A cell links to a channel once: a second line of the same cell and channel would count their
  // exchange twice.
  std::map<std::pair<long long, long long>, long> line_of_link;
  for (int k = 1; k <= n; ++k) {
    const std::string what = "channel-cell link " + std::to_string(k);
    long long chan = 0;
    f.read_line(what + " (cell, elevation, channel, length, streambed zone)", chan_cell_in(k), chan_cell_elev(k), chan,
           chan_cell_len(k), chan_cell_zone(k));
    chan_cell_chan(k) = checked_number(f.place(), chan, 1, nchan, "channel");
    // The streambed area is the length times the channel's width.
    if (!(chan_cell_len(k) >= 0.0f)) {
      f.fail("the channel length " + std::to_string(chan_cell_len(k)) + " in the cell must not be below 0");
    }
    chan_cell_line(k) = static_cast<int>(f.line());
    const auto [at, added] = line_of_link.emplace(std::pair<long long, long long>(chan_cell_in(k), chan), f.line());
    if (!added) {
      dbio::stop_given_again(f.place(), "the link of cell " + std::to_string(chan_cell_in(k)) + " and channel " +
                                            std::to_string(chan), at->second);
    }
  }

  record("writing gwflow.con file...");
  const int u = plat::GWFLOW_CON_UNIT;
  if (plat::open_unit(u, "gwflow.con", plat::output_options()) != 0) plat::stop("gwflow.con: the file cannot be created");
  plat::wlist(u, "gwflow.con: channel-cell spatial connections");
  std::string names;
  for (const char* name : {"NUMB", "NAME", "GISID", "AREA", "LAT", "LONG", "ELEV", "CELL", "WST", "CONST", "OVER", "RULE",
                           "SRC_TOT", "OBTYPE_OUT1", "OBTYPNO_OUT1", "HTYPE_OUT1", "FRAC_OUT1"}) {
    names += "  ";
    names += plat::Chr<8>(name).view();
  }
  plat::write_line(u, names);
  // Each link is numbered by its position and named "chan_cell_<position>", and takes the weather
  // station of its channel, so that the file reads back as distinct objects of known stations
  // (rather than every object numbered and named 1 with a station "1" that no project holds).
  const plat::Format& line = plat::format("(I5,1X,A16,I6,I5,I4,I5,I5,I10,1X,A,I6,I5,I5,I8,A12,I13,A11,F6.2)");
  for (int k = 1; k <= n; ++k) {
    plat::FmtWriter w(u, line);
    w << k << "chan_cell_" + std::to_string(k) << 1 << 0 << 0 << 0 << 0 << chan_cell_in(k)
      << channel_station(chan_cell_chan(k)) << 0 << 0 << 0 << 1 << "vkc" << chan_cell_chan(k) << "tot" << 1.0f;
  }
  plat::close_unit(u);
}

void gwflow_read() {
  gwflow_input_read();
  channel_exchange_setup();
  pumping_setup();
  tile_setup();
  reservoir_wetland_setup();
  floodplain_canal_setup();
  heat_setup();
  solute_setup();
  link_setup();
  balance_setup();
  final_setup();
}

void gwflow_rerun_reset() {
  auto& c = gw_control;
  if (!gw_cell.allocated()) return;  // no gwflow set-up in this run
  // The day counter of the specified pumping starts again at the first day of the run.
  c.pump_day = pumpex_period.allocated() ? 1 : 0;
  c.out_time_next = 1;
  c.obs_month = c.nobs_chan >= 1 ? 1 : 0;
  c.satx_count = 0;
  for (auto* terms : {&gw_terms_day, &gw_terms_mo, &gw_terms_yr}) terms->fill(GWFLOW_CELL_TERMS{});
  for (auto& cell : gw_cell) {
    cell.head_sum_mo = 0.0f;
    cell.head_sum_yr = 0.0f;
  }
  for (auto& h : gw_heat) {
    h.temp_sum_mo = 0.0f;
    h.temp_sum_yr = 0.0f;
  }
  for (auto& s : gw_solute) {
    s.conc_sum_mo = 0.0f;
    s.conc_sum_yr = 0.0f;
  }
  heat_terms_day.fill({});
  heat_terms_yr.fill({});
  sol_terms_day.fill({});
  sol_terms_yr.fill({});
  for (auto* a : {&hru_pump_day, &hru_pump_mo, &hru_pump_yr}) a->fill(0.0f);
  hru_pump_by_month.fill(0.0f);
  hru_pump_by_year.fill(0.0f);
  huc12_tot.fill(0.0f);
  huc12_mo.fill(0.0f);
  solute_bal_yr.fill(0.0f);
  solute_bal_aa.fill(0.0f);
  sim_flow_mo.fill(0.0f);
  sim_flow_counted.fill(0);
  obs_chan_flow_sum.fill(0.0);
  obs_chan_flow_days = 0;
  obs_head_sum.fill(0.0);
  obs_sat_sum.fill(0.0);
  obs_days_yr = 0;
  // The watershed and heat balances of the year and of the whole run, and the days they count.
  gw_bal_yr = {};
  gw_bal_aa = {};
  heat_bal_yr = {};
  heat_bal_aa = {};
  rech_unplaced_day = 0.0;
  rech_unplaced_total = 0.0;
  days_mo = 0;
  days_yr = 0;
}
