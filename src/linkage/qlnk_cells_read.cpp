// Readers of the link files. "qlnk.hrucells" ties HRUs to the grid cells they overlie, with the
// recharge delay; "qlnk.chancells" places the river cells in the KARSTEL river list and writes
// "karstel.con", one "karstel" object per river cell; "qlnk.canalcells", "qlnk.drngcells" and
// "qlnk.resvcells" (each optional) place canal cells, drains and reservoir cells. Every number
// that indexes a table or the grid is checked where it is read, and a bad one stops the run
// naming the file and the line.
#include "linkage/qlnk_cells_read.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "control/object_counts_module.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "karstel/boundary/gwf2res7.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_grid_block.h"
#include "linkage/qlnk_link.h"
#include "linkage/qlnk_module.h"
#include "objects/objects_module.h"
#include "platform/fchar.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace bl = karstel_boundary_lists;
using qlnk_module::QLNK_LOG_UNIT;

void log_line(std::string_view text) {
  if (text.empty()) {
    plat::write_line(QLNK_LOG_UNIT, "");
  } else {
    plat::wlist(QLNK_LOG_UNIT, text);
  }
}

// One link file read statement by statement, each free-format statement continuing onto the next
// line when a line runs short. Any problem stops the run naming the file and the line.
class LinkFile {
 public:
  LinkFile(std::string_view name, int unit) : f_(name, unit) {}
  bool is_open() const { return f_.is_open(); }
  const std::string& name() const { return f_.path(); }
  dbio::Place place() const { return f_.place(); }
  [[noreturn]] void fail(std::string_view what) const { dbio::stop_at(place(), what); }
  [[noreturn]] void ends_before(std::string_view what) const { dbio::stop_file_ends_before(place(), what); }

  // A text line read as one word; blank lines before it are passed over with it.
  void text(std::string_view what) {
    if (!f_.skip_item_line()) ends_before(what);
  }
  void texts(int n, std::string_view what) {
    for (int k = 1; k <= n; ++k) text(what);
  }
  // Any one line, blank or not.
  void line(std::string_view what) {
    if (!f_.skip_line()) ends_before(what);
  }
  template <class... T>
  void read(std::string_view what, T&... v) {
    if (!try_read(what, v...)) ends_before(what);
  }
  // False at the end of the file before any value of the statement.
  template <class... T>
  bool try_read(std::string_view what, T&... v) {
    plat::ListReader r(f_.unit());
    static_cast<void>((r >> ... >> v));
    const int st = r.end();
    if (st > 0) fail("unreadable " + std::string(what) + " (" + dbio::line_read_error(r) + ")");
    return st == 0;
  }
  // A count: from 0 up to what the file can hold.
  int count(std::string_view what) {
    long long n = 0;
    read(what, n);
    return dbio::bounded_count(place(), n, 0, dbio::values_in_file_at_most(name()), what,
                               "more than the file can hold");
  }
  // A number that indexes a table of 1..hi entries.
  int index(long long n, int hi, std::string_view what, std::string_view table) const {
    if (n < 1 || n > hi) {
      fail(std::string(what) + " " + std::to_string(n) + " is outside 1 to " + std::to_string(hi) + " (" +
           std::string(table) + ")");
    }
    return static_cast<int>(n);
  }
  // A grid cell numbered row by row from 1: its row and column.
  void cell(long long n, int& row, int& col) const {
    const long long cells = static_cast<long long>(gb::NCOL) * gb::NROW;
    if (n < 1 || n > cells) {
      fail("cell " + std::to_string(n) + " is outside the KARSTEL grid of " + std::to_string(cells) + " cells (" +
           std::to_string(gb::NROW) + " rows of " + std::to_string(gb::NCOL) + " columns)");
    }
    row = static_cast<int>((n - 1) / gb::NCOL + 1);
    col = static_cast<int>(n - static_cast<long long>(row - 1) * gb::NCOL);
  }
  int layer(long long k) const { return index(k, gb::NLAY, "layer", "the layers of the KARSTEL grid"); }
  void positive(float v, std::string_view what) const {
    if (!(v > 0.0f)) fail(std::string(what) + " " + number(v) + " is not above 0");
  }
  void not_negative(float v, std::string_view what) const {
    if (!(v >= 0.0f)) fail(std::string(what) + " " + number(v) + " is below 0");
  }
  static std::string number(float v) {
    std::string s;
    {
      plat::ListWriter w(s);
      w << v;
    }
    return s.substr(s.find_first_not_of(' '));
  }

 private:
  dbio::InputFile f_;
};

// A required link file: its absence stops the run naming it.
void require(const LinkFile& f) {
  if (!f.is_open()) {
    plat::stop(f.name() + ": the file cannot be found; a run with KARSTEL objects in object.cnt needs it");
  }
}

// Row `r` of a KARSTEL list must exist: the package must be listed and hold that many rows.
void check_list_row(const LinkFile& f, const bl::BOUNDARY_LIST& b, int r, int nvals, std::string_view pack,
                    std::string_view what) {
  if (!b.ROWS.allocated() || b.NVALS < nvals || r > b.MXACT) {
    f.fail(std::string(what) + " needs row " + std::to_string(r) + " of the KARSTEL " + std::string(pack) +
           " list, which holds " + std::to_string(b.ROWS.allocated() ? b.MXACT : 0) + " rows" +
           (b.ROWS.allocated() ? "" : " (the name file lists no " + std::string(pack) + " package)"));
  }
}

int chandeg_count() { return object_counts_module::object_counts.chandeg; }

// The weather station of chandeg channel `chan` as its connection file names it; "1" before the
// channels are read.
std::string chandeg_station(int chan) {
  const int iob = object_counts_module::object_counts.first_chandeg + chan - 1;
  const auto& obs = objects_module::spatial_object;
  if (object_counts_module::object_counts.first_chandeg < 1 || !obs.allocated() || !obs.in_bounds(iob)) return "1";
  const std::string name(plat::rtrim(obs(iob).wst_name.view()));
  return name.empty() ? "1" : name;
}

}  // namespace

void qlnk_hrucells_read() {
  auto& q = qlnk_module::qlnk_control;
  const int nhru = object_counts_module::object_counts.hru;
  log_line("     qlnk.hrucells: begin reading");
  LinkFile f("qlnk.hrucells", plat::QLNK_HRUCELLS_UNIT);
  require(f);
  f.texts(2, "its title lines");
  q.hru_delay_factor.allocate(1, nhru, 0.0f);
  q.hru_rech_lagged.allocate(1, nhru, 0.0f);

  // Recharge delay d (days) of each HRU, as the factor of the daily exponential smoother.
  auto delay_factor = [&f](float d) {
    f.not_negative(d, "recharge delay (days)");
    return std::exp(-1.0f / (d + 1.0e-6f));
  };
  int option = 0;
  f.read("delay option", option);
  if (option == 0) {
    float d = 0.0f;
    f.read("delay of every HRU", d);
    const float factor = delay_factor(d);
    for (int h = 1; h <= nhru; ++h) q.hru_delay_factor(h) = factor;
  } else {
    for (int h = 1; h <= nhru; ++h) {
      float d = 0.0f;
      f.read("delay of HRU " + std::to_string(h), d);
      q.hru_delay_factor(h) = delay_factor(d);
    }
  }

  f.text("the heading of the groundwater-to-soil switch");
  f.read("groundwater-to-soil switch", q.gwsoil_switch);
  f.text("the heading of the linked HRUs");
  const int nlinked = f.count("number of linked HRUs");
  q.hru_linked.allocate(1, nhru, 0);
  // Each HRU is listed once: a repeat would take the place of a linked HRU left out.
  std::vector<long> listed_at(static_cast<std::size_t>(std::max(nhru, 0)) + 1, 0);
  for (int n = 1; n <= nlinked; ++n) {
    long long h = 0;
    f.read("linked HRU " + std::to_string(n), h);
    const int i = f.index(h, nhru, "HRU", "the HRUs of object.cnt");
    long& at = listed_at[static_cast<std::size_t>(i)];
    if (at > 0) {
      dbio::stop_given_again(f.place(), "linked HRU " + std::to_string(i), at);
    }
    at = f.place().line;
    q.hru_linked(i) = 1;
  }
  f.texts(2, "the heading of the link records");

  // Link records, grouped by HRU in ascending HRU order: every linked HRU has at least one, and a
  // record belongs to the HRU whose links are being read.
  struct Link {
    int row, col;
    float hru_frac, area_frac;
  };
  std::vector<Link> links;
  q.hru_cell_count.allocate(1, nhru, 0);
  q.hru_cell_first.allocate(1, nhru, 1);
  long long hru = 0, cell = 0;
  float hru_area = 0.0f, overlap = 0.0f;
  bool pending = false;  // a record read but not yet taken
  // The line of each cell's link record of the HRU being read: a cell linked twice would add
  // its share of the HRU's recharge twice.
  std::unordered_map<long long, long> cell_line;
  auto next_record = [&]() {
    hru = LLONG_MIN;
    pending = f.try_read("link record (HRU, HRU area, cell, overlap area)", hru, hru_area, cell, overlap);
    if (!pending && hru != LLONG_MIN) f.fail(dbio::file_ends_inside("a link record"));
  };
  next_record();
  for (int h = 1; h <= nhru; ++h) {
    q.hru_cell_first(h) = static_cast<int>(links.size()) + 1;
    if (q.hru_linked(h) != 1) continue;
    if (!pending) f.ends_before("the link records of HRU " + std::to_string(h));
    if (hru != h) {
      f.fail("link record of HRU " + std::to_string(hru) + " where the records of linked HRU " + std::to_string(h) +
             " are due (records come grouped by HRU, linked HRUs in ascending order)");
    }
    cell_line.clear();
    while (pending && hru == h) {
      const auto [seen, first_time] = cell_line.try_emplace(cell, f.place().line);
      if (!first_time) {
        dbio::stop_given_again(f.place(), "the link of HRU " + std::to_string(h) + " and cell " + std::to_string(cell),
                               seen->second, ": a cell is linked to an HRU once, by its overlap area");
      }
      Link l{};
      f.cell(cell, l.row, l.col);
      f.positive(hru_area, "HRU area");
      f.not_negative(overlap, "overlap area");
      l.hru_frac = overlap / hru_area;
      l.area_frac = overlap / (gb::DELR(l.col) * gb::DELC(l.row));
      links.push_back(l);
      ++q.hru_cell_count(h);
      next_record();
    }
  }
  if (pending) {
    f.fail("link record of HRU " + std::to_string(hru) +
           ", which is not a linked HRU or comes after the records of a higher HRU");
  }

  const int nlinks = static_cast<int>(links.size());
  q.hru_cell_row.allocate(1, nlinks, 0);
  q.hru_cell_col.allocate(1, nlinks, 0);
  q.hru_cell_hru_frac.allocate(1, nlinks, 0.0f);
  q.hru_cell_area_frac.allocate(1, nlinks, 0.0f);
  for (int k = 1; k <= nlinks; ++k) {
    const Link& l = links[static_cast<std::size_t>(k - 1)];
    q.hru_cell_row(k) = l.row;
    q.hru_cell_col(k) = l.col;
    q.hru_cell_hru_frac(k) = l.hru_frac;
    q.hru_cell_area_frac(k) = l.area_frac;
  }
  log_line("     qlnk.hrucells: finished reading");
}

void qlnk_chancells_read() {
  auto& q = qlnk_module::qlnk_control;
  auto& riv = bl::RIVLIST;
  const int nriv = object_counts_module::object_counts.karstel;
  log_line("");
  log_line("qlnk.chancells: begin reading");
  log_line("qlnk.chancells: create karstel.con");
  LinkFile f("qlnk.chancells", plat::QLNK_LINK_UNIT);
  require(f);

  const int u = plat::KARSTEL_CON_UNIT;
  if (plat::open_unit(u, "karstel.con", plat::output_options()) != 0) plat::stop("karstel.con: the file cannot be created");
  plat::wlist(u, "karstel.con: channel-cell spatial connections");
  std::string names;
  for (const char* name : {"NUMB", "NAME", "GISID", "AREA", "LAT", "LONG", "ELEV", "CELL", "WST", "CONST", "OVER", "RULE",
                           "SRC_TOT", "OBTYPE_OUT1", "OBTYPNO_OUT1", "HTYPE_OUT1", "FRAC_OUT1"}) {
    names += "  ";
    names += plat::Chr<8>(name).view();
  }
  plat::write_line(u, names);

  f.texts(2, "its title lines");
  const int nzone = f.count("number of streambed zones");
  f.text("the heading of the streambed zones");
  std::vector<float> zone_k(static_cast<std::size_t>(nzone) + 1, 0.0f), zone_thick(zone_k.size(), 0.0f);
  for (int z = 1; z <= nzone; ++z) {
    int number = 0;
    const std::string what = "streambed zone " + std::to_string(z);
    f.read(what + " (zone, conductivity, thickness)", number, zone_k[static_cast<std::size_t>(z)],
           zone_thick[static_cast<std::size_t>(z)]);
    f.not_negative(zone_k[static_cast<std::size_t>(z)], what + ": bed conductivity");
    f.positive(zone_thick[static_cast<std::size_t>(z)], what + ": bed thickness");
  }
  f.texts(8, "the heading of the river cells");

  q.riv_cell_channel.allocate(1, nriv, 0);
  q.riv_cell_length.allocate(1, nriv, 0.0f);
  q.riv_cell_bed_k.allocate(1, nriv, 0.0f);
  q.riv_cell_bed_thick.allocate(1, nriv, 0.0f);
  // Each river cell is numbered by its position and named "river_cell_<position>", and takes the
  // weather station of its channel, so that the file reads back as distinct, named objects of
  // known stations (rather than every object numbered and named 1 with a station "1").
  const plat::Format& line = plat::format("(I5,1X,A16,I6,I5,I4,I5,I5,I10,1X,A,I6,I5,I5,I8,A12,I13,A11,F6.2)");
  for (int r = 1; r <= nriv; ++r) {
    long long cell = 0, layer = 0, channel = 0, zone = 0;
    float bottom = 0.0f, length = 0.0f;
    f.read("river cell " + std::to_string(r) + " (cell, layer, bottom, channel, length, zone)", cell, layer, bottom,
           channel, length, zone);
    int row = 0, col = 0;
    f.cell(cell, row, col);
    const int k = f.layer(layer);
    const int z = f.index(zone, nzone, "streambed zone", "the zones of the file");
    q.riv_cell_channel(r) = f.index(channel, chandeg_count(), "channel", "the chandeg channels of object.cnt");
    f.not_negative(length, "river length");
    check_list_row(f, riv, r, 6, "RIV", "river cell " + std::to_string(r));
    riv.ROWS(1, r) = static_cast<float>(k);
    riv.ROWS(2, r) = static_cast<float>(row);
    riv.ROWS(3, r) = static_cast<float>(col);
    riv.ROWS(6, r) = bottom;
    q.riv_cell_length(r) = length;
    q.riv_cell_bed_k(r) = zone_k[static_cast<std::size_t>(z)];
    q.riv_cell_bed_thick(r) = zone_thick[static_cast<std::size_t>(z)];
    plat::FmtWriter w(u, line);
    w << r << "river_cell_" + std::to_string(r) << 1 << 0 << 0 << 0 << 0 << static_cast<int>(cell)
      << chandeg_station(q.riv_cell_channel(r)) << 0 << 0 << 0 << 1 << "vkc" << q.riv_cell_channel(r) << "tot" << 1.0f;
  }
  plat::close_unit(u);
  q.riv_exchange.allocate(1, nriv, 0.0f);
  log_line("qlnk.chancells: finished reading");
  log_line("");
  log_line("");
}

void qlnk_canalcells_read() {
  auto& q = qlnk_module::qlnk_control;
  if (!plat::file_exists("qlnk.canalcells")) return;
  log_line("     qlnk.canalcells: begin reading");
  q.canal_switch = 1;
  LinkFile f("qlnk.canalcells", plat::QLNK_LINK_UNIT);
  require(f);
  f.texts(11, "its heading lines");
  const int ncanal = f.count("number of canals");
  f.line("the heading of the canals");
  struct Canal {
    int channel = 0, div = 0, day_start = 0, day_end = 0;
    float width = 0.0f, depth = 0.0f, thick = 0.0f, k = 0.0f;
  };
  std::vector<Canal> canals(static_cast<std::size_t>(ncanal) + 1);
  const int ndiv = object_counts_module::object_counts.recall;
  for (int c = 1; c <= ncanal; ++c) {
    Canal& a = canals[static_cast<std::size_t>(c)];
    int number = 0;
    long long channel = 0, div = 0;
    const std::string what = "canal " + std::to_string(c);
    f.read(what + " (canal, channel, diversion, width, depth, bed thickness, bed conductivity, first day, last day)",
           number, channel, div, a.width, a.depth, a.thick, a.k, a.day_start, a.day_end);
    a.channel = f.index(channel, chandeg_count(), "channel", "the chandeg channels of object.cnt");
    // A diversion account is kept per recall object; 0 or less means no diversion feeds the canal.
    a.div = div <= 0 ? 0 : f.index(div, ndiv, "diversion", "the diversion accounts, one per recall object");
    f.not_negative(a.width, what + ": width");
    f.not_negative(a.depth, what + ": depth");
    f.not_negative(a.k, what + ": bed conductivity");
    f.positive(a.thick, what + ": bed thickness");
  }
  f.text("the heading of the canal cells");
  q.canal_cell_count = f.count("number of canal cells");
  f.texts(7, "the heading of the canal cells");

  const int n = q.canal_cell_count;
  // Canal cells follow the river cells in the river list.
  const int nriv = object_counts_module::object_counts.karstel;
  q.canal_cell_cond.allocate(1, n, 0.0f);
  q.canal_cell_div.allocate(1, n, 0);
  q.canal_cell_channel.allocate(1, n, 0);
  q.canal_cell_day_start.allocate(1, n, 0);
  q.canal_cell_day_end.allocate(1, n, 0);
  auto& riv = bl::RIVLIST;
  for (int i = 1; i <= n; ++i) {
    long long cell = 0, layer = 0, canal = 0;
    float length = 0.0f, surface = 0.0f;
    f.read("canal cell " + std::to_string(i) + " (cell, layer, canal, length, water surface)", cell, layer, canal, length,
           surface);
    int row = 0, col = 0;
    f.cell(cell, row, col);
    const int k = f.layer(layer);
    const Canal& a = canals[static_cast<std::size_t>(f.index(canal, ncanal, "canal", "the canals of the file"))];
    f.not_negative(length, "canal length");
    const int r = nriv + i;
    check_list_row(f, riv, r, 6, "RIV", "canal cell " + std::to_string(i));
    riv.ROWS(1, r) = static_cast<float>(k);
    riv.ROWS(2, r) = static_cast<float>(row);
    riv.ROWS(3, r) = static_cast<float>(col);
    riv.ROWS(4, r) = surface;
    riv.ROWS(6, r) = surface - a.depth;
    q.canal_cell_cond(i) = length * a.width * a.k / a.thick;
    q.canal_cell_div(i) = a.div;
    q.canal_cell_channel(i) = a.channel;
    q.canal_cell_day_start(i) = a.day_start;
    q.canal_cell_day_end(i) = a.day_end;
  }
  q.canal_exchange.allocate(1, n, 0.0f);
  log_line("     qlnk.canalcells: finished reading");
}

void qlnk_drngcells_read() {
  auto& q = qlnk_module::qlnk_control;
  if (!plat::file_exists("qlnk.drngcells")) return;
  log_line("     qlnk.drngcells: begin reading");
  q.drain_switch = 1;
  LinkFile f("qlnk.drngcells", plat::QLNK_LINK_UNIT);
  require(f);
  f.texts(2, "its title lines");
  const int nzone = f.count("number of drain zones");
  f.text("the heading of the drain zones");
  std::vector<float> zone_cond(static_cast<std::size_t>(nzone) + 1, 0.0f);
  for (int z = 1; z <= nzone; ++z) {
    int number = 0;
    f.read("drain zone " + std::to_string(z) + " (zone, conductance)", number, zone_cond[static_cast<std::size_t>(z)]);
    f.not_negative(zone_cond[static_cast<std::size_t>(z)], "drain conductance");
  }
  f.text("the heading of the drains");
  q.drain_count = f.count("number of drains");
  f.texts(7, "the heading of the drains");

  auto& drn = bl::DRNLIST;
  q.drain_channel.allocate(1, q.drain_count, 0);
  for (int j = 1; j <= q.drain_count; ++j) {
    long long cell = 0, layer = 0, channel = 0, zone = 0;
    float depth = 0.0f;
    f.read("drain " + std::to_string(j) + " (cell, layer, depth, channel, zone)", cell, layer, depth, channel, zone);
    int row = 0, col = 0;
    f.cell(cell, row, col);
    const int k = f.layer(layer);
    const int z = f.index(zone, nzone, "drain zone", "the zones of the file");
    q.drain_channel(j) = f.index(channel, chandeg_count(), "channel", "the chandeg channels of object.cnt");
    check_list_row(f, drn, j, 5, "DRN", "drain " + std::to_string(j));
    drn.ROWS(1, j) = static_cast<float>(k);
    drn.ROWS(2, j) = static_cast<float>(row);
    drn.ROWS(3, j) = static_cast<float>(col);
    drn.ROWS(4, j) = gb::BOTELEV(col, row, 0) - depth;
    drn.ROWS(5, j) = zone_cond[static_cast<std::size_t>(z)];
  }
  drn.NACT = q.drain_count;
  q.drain_flow.allocate(1, q.drain_count, 0.0f);
  log_line("     qlnk.drngcells: finished reading");
}

void qlnk_resvcells_read() {
  auto& q = qlnk_module::qlnk_control;
  if (!plat::file_exists("qlnk.resvcells")) return;
  log_line("     qlnk.resvcells: being reading");
  q.resv_switch = 1;
  LinkFile f("qlnk.resvcells", plat::QLNK_LINK_UNIT);
  require(f);
  f.texts(2, "its title lines");
  const int n = f.count("number of reservoir cells");
  q.resv_cell_count = n;
  // The linkage supplies the reservoir package's reservoirs, one per cell, on the top layer.
  res_link_reservoirs(n);
  f.texts(8, "the heading of the reservoir cells");
  q.resv_cell_res.allocate(1, n, 0);
  q.resv_cell_row.allocate(1, n, 0);
  q.resv_cell_col.allocate(1, n, 0);
  const int nres = object_counts_module::object_counts.res;
  for (int j = 1; j <= n; ++j) {
    long long cell = 0, res = 0;
    float stage = 0.0f, depth = 0.0f, bed_k = 0.0f, bed_thick = 0.0f;
    const std::string what = "reservoir cell " + std::to_string(j);
    f.read(what + " (cell, reservoir, stage, depth, bed conductivity, bed thickness)", cell, res, stage, depth, bed_k,
           bed_thick);
    int row = 0, col = 0;
    f.cell(cell, row, col);
    q.resv_cell_res(j) = f.index(res, nres, "reservoir", "the reservoirs of object.cnt");
    f.not_negative(depth, what + ": reservoir depth");
    f.not_negative(bed_k, what + ": bed conductivity");
    f.positive(bed_thick, what + ": bed thickness");
    q.resv_cell_row(j) = row;
    q.resv_cell_col(j) = col;
    res_link_cell(j, static_cast<int>(cell), stage, stage - depth, bed_thick, bed_k);
  }
  q.resv_exchange.allocate(1, n, 0.0f);
  log_line("     qlnk.resvcells: finished reading");
}
