// The links of HRUs, landscape units and HUC12 areas to the cells, by overlap area.
#include <string>
#include <utility>
#include <vector>

#include "gwflow/gwflow_input.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_stages.h"
#include "input/record_check.h"
#include "platform/unit_numbers.h"

using namespace gwflow_module;
using gwflow_input::GwInput;

namespace gwflow_setup {

namespace {

// A link line of "gwflow.lsucell" or "gwflow.hrucell": the land unit, its area, the cell as
// given and the overlap area, with the line it stands on.
struct LinkLine {
  long long unit = 0;
  float unit_area = 0.0f;
  long long cell = 0;
  float overlap = 0.0f;
  long line = 0;
};

std::vector<LinkLine> read_link_lines(GwInput& f, const std::string& unit_word) {
  std::vector<LinkLine> lines;
  while (true) {
    LinkLine l;
    if (!f.try_read_line("a link line (" + unit_word + ", " + unit_word + " area, cell, overlap area)", l.unit, l.unit_area,
                    l.cell, l.overlap)) {
      break;
    }
    l.line = f.line();
    lines.push_back(l);
  }
  return lines;
}

// The link lines grouped by land unit: the groups of the listed units 1..n (listed(u) 1) in
// increasing unit number, and no line of any other unit. `store(unit, line, cell)` takes every
// line whose cell exists (a structured position without a cell drops its line).
// The shares of one land unit (overlap area over the unit's area) give the cells the unit's
// recharge, heat and solutes: shares adding up to more than 1 would hand the cells more than the
// unit gives. This much above 1 is taken as rounding of the areas.
constexpr double kShareSumSlack = 1.0e-3;

template <class Store>
void assign_link_lines(const GwInput& f, const std::vector<LinkLine>& lines, const plat::Array1<int>& listed,
                       const std::string& unit_word, Store&& store) {
  std::size_t next = 0;
  for (int u = listed.lbound(); u <= listed.ubound(); ++u) {
    if (listed(u) != 1) continue;
    if (next >= lines.size()) {
      f.fail(dbio::file_ends_before("the links of " + unit_word + " " + std::to_string(u)));
    }
    double shares = 0.0;
    for (bool first = true; next < lines.size() && (first || lines[next].unit == u); first = false, ++next) {
      const LinkLine& l = lines[next];
      const dbio::Place at{f.name(), l.line};
      if (l.unit != u) {
        dbio::stop_at(at, "a link of " + unit_word + " " + std::to_string(l.unit) + " where the links of " + unit_word +
                              " " + std::to_string(u) + " begin (the groups follow the listed " + unit_word +
                              "s in increasing order)");
      }
      if (!(l.unit_area > 0.0f)) {
        dbio::stop_at(at, unit_word + " area " + std::to_string(l.unit_area) + " must be above 0");
      }
      if (!(l.overlap >= 0.0f)) {
        dbio::stop_at(at, "overlap area " + std::to_string(l.overlap) + " must not be below 0");
      }
      shares += static_cast<double>(l.overlap) / static_cast<double>(l.unit_area);
      if (shares > 1.0 + kShareSumSlack) {
        dbio::stop_at(at, "the overlap areas of " + unit_word + " " + std::to_string(u) + " add up to " +
                              std::to_string(shares) + " times its area; they must not exceed its area");
      }
      const int cell = input_cell(at, l.cell, "cell", NoCell::zero);
      if (cell > 0) store(u, l, cell, at);
    }
  }
  if (next < lines.size()) {
    dbio::stop_at({f.name(), lines[next].line}, "a link of " + unit_word + " " + std::to_string(lines[next].unit) +
                                                    ", which is not listed or stands out of order");
  }
}

// The listed land units: a count and one number a line.
void read_listed(GwInput& f, plat::Array1<int>& listed, int n_units, const std::string& unit_word) {
  const int n = f.count("the number of listed " + unit_word + "s");
  listed.allocate(1, n_units, 0);
  for (int k = 1; k <= n; ++k) {
    long long u = 0;
    f.read("listed " + unit_word + " " + std::to_string(k), u);
    listed(checked_number(f.place(), u, 1, n_units, unit_word)) = 1;
  }
}

void lsu_links() {
  auto& c = gw_control;
  record("          LSU-cell connections (gwflow.lsucell)");
  GwInput f("gwflow.lsucell", c.lsucell_unit);
  f.word("the header");
  c.n_lsu = f.count("the number of landscape units");
  read_listed(f, lsu_in_grid, c.n_lsu, "landscape unit");
  f.word("the first heading of the links");
  f.word("the second heading of the links");
  const std::vector<LinkLine> lines = read_link_lines(f, "landscape unit");
  std::vector<std::pair<int, GWFLOW_LSU_CELL>> links;
  assign_link_lines(f, lines, lsu_in_grid, "landscape unit", [&](int u, const LinkLine& l, int cell, dbio::Place) {
    links.push_back({u, GWFLOW_LSU_CELL{cell, l.overlap / l.unit_area}});
  });
  lsu_cells.assign(c.n_lsu, links);
}

// The HRUs of every HUC12 from "out.key" and "hru.con".
void huc12_hrus() {
  const int nout = outlet_count();
  const int nhru = hru_count();
  {
    GwInput f("out.key", plat::GWFLOW_OUT_KEY_UNIT);
    f.skip("the first heading line");
    f.skip("the second heading line");
    huc12_code.allocate(1, nout, 0.0);
    for (int h = 1; h <= nout; ++h) {
      int unused = 0;
      f.read_line("the code of HUC12 " + std::to_string(h), unused, huc12_code(h));
    }
  }
  GwInput f("hru.con", plat::GWFLOW_HRU_CON_UNIT);
  f.skip("the first heading line");
  f.skip("the second heading line");
  // Each line: the HRU number, seven values not used here, the HUC12 code of the HRU.
  struct HruLine {
    long long hru;
    double code;
    long line;
  };
  std::vector<HruLine> lines;
  while (true) {
    HruLine l{0, 0.0, 0};
    const bool more = f.statement_or_end("an HRU line (HRU number, seven values, HUC12 code)", [&](plat::ListReader& r) {
      std::string skipped;
      r >> l.hru;
      for (int k = 0; k < 7; ++k) r >> skipped;
      r >> l.code;
    });
    if (!more) break;
    l.line = f.line();
    lines.push_back(l);
  }
  std::vector<std::pair<int, int>> members;
  std::size_t next = 0;
  for (int h = 1; h <= nout; ++h) {
    if (next >= lines.size()) f.fail(dbio::file_ends_before("the HRUs of HUC12 " + std::to_string(h)));
    for (; next < lines.size() && lines[next].code == huc12_code(h); ++next) {
      members.push_back({h, checked_number({f.name(), lines[next].line}, lines[next].hru, 1, nhru, "HRU")});
    }
  }
  huc12_hru.assign(nout, members);
}

// The cells of every used HUC12 from "gwflow.huc12cell"; a cell belongs to the first HUC12 that
// lists it.
void huc12_cells() {
  const auto& c = gw_control;
  const int nout = outlet_count();
  GwInput f("gwflow.huc12cell", plat::GWFLOW_HUC12CELL_UNIT);
  for (int k = 1; k <= 3; ++k) f.skip("heading line " + std::to_string(k));
  huc12_use.allocate(1, nout, 0);
  for (int h = 1; h <= nout; ++h) {
    double code = 0.0;
    f.read_line("the use switch of HUC12 " + std::to_string(h), code, huc12_use(h));
  }
  cell_in_huc12.allocate(1, c.ncell, 0);
  f.skip("the first heading of the cells");
  f.skip("the second heading of the cells");
  struct CellLine {
    double code;
    long long cell;
    long line;
  };
  std::vector<CellLine> lines;
  while (true) {
    CellLine l{0.0, 0, 0};
    if (!f.try_read_line("a HUC12 cell line (code, cell)", l.code, l.cell)) break;
    l.line = f.line();
    lines.push_back(l);
  }
  std::vector<std::pair<int, int>> members;
  std::size_t next = 0;
  for (int h = 1; h <= nout; ++h) {
    if (huc12_use(h) != 1) continue;
    if (next >= lines.size()) f.fail(dbio::file_ends_before("the cells of HUC12 " + std::to_string(h)));
    for (; next < lines.size() && lines[next].code == huc12_code(h); ++next) {
      const int cell = input_cell({f.name(), lines[next].line}, lines[next].cell, "cell", NoCell::zero);
      if (cell == 0 || cell_in_huc12(cell) == 1) continue;
      cell_in_huc12(cell) = 1;
      members.push_back({h, cell});
    }
  }
  huc12_cell.assign(nout, members);
  cell_rech_flag.allocate(1, c.ncell, 0);
}

// The HRUs of every cell from "gwflow.cellhru"; nothing after the set-up reads them.
void cell_hru_links() {
  const auto& c = gw_control;
  const int nhru = hru_count();
  record("          HRU-cell connections (gwflow.cellhru)");
  GwInput f("gwflow.cellhru", plat::GWFLOW_CELLHRU_UNIT);
  f.skip("the first heading line");
  f.skip("the second heading line");
  const int n = f.count("the number of listed cells");
  f.skip("the heading of the links");
  struct Line {
    long long cell, hru;
    float area, overlap;
    long line;
  };
  std::vector<Line> lines;
  while (true) {
    Line l{0, 0, 0.0f, 0.0f, 0};
    if (!f.try_read_line("a link line (cell, HRU, area, overlap area)", l.cell, l.hru, l.area, l.overlap)) break;
    l.line = f.line();
    lines.push_back(l);
  }
  // A cell given by two groups keeps the later group.
  std::vector<std::vector<GWFLOW_CELL_HRU>> of_cell(static_cast<std::size_t>(c.ncell) + 1);
  std::size_t next = 0;
  for (int g = 1; g <= n; ++g) {
    if (next >= lines.size()) f.fail(dbio::file_ends_before("link group " + std::to_string(g)));
    const long long given = lines[next].cell;
    const int cell = input_cell({f.name(), lines[next].line}, given, "cell");
    std::vector<GWFLOW_CELL_HRU>& links = of_cell[static_cast<std::size_t>(cell)];
    links.clear();
    for (; next < lines.size() && lines[next].cell == given; ++next) {
      const Line& l = lines[next];
      const dbio::Place at{f.name(), l.line};
      if (!(l.area > 0.0f)) dbio::stop_at(at, "area " + std::to_string(l.area) + " must be above 0");
      links.push_back(GWFLOW_CELL_HRU{checked_number(at, l.hru, 1, nhru, "HRU"), l.overlap / l.area});
    }
  }
  std::vector<std::pair<int, GWFLOW_CELL_HRU>> entries;
  for (int i = 1; i <= c.ncell; ++i) {
    for (const GWFLOW_CELL_HRU& l : of_cell[static_cast<std::size_t>(i)]) entries.push_back({i, l});
  }
  cell_hru.assign(c.ncell, entries);
}

void hru_links() {
  auto& c = gw_control;
  const int nhru = hru_count();
  c.huc12_flag = gwflow_input::input_exists("gwflow.huc12cell");
  if (c.huc12_flag) huc12_hrus();
  record("          HRU-cell connections (gwflow.hrucell)");
  {
    GwInput f("gwflow.hrucell", plat::GWFLOW_HRUCELL_UNIT);
    for (int k = 1; k <= 3; ++k) f.skip("heading line " + std::to_string(k));
    read_listed(f, hru_in_grid, nhru, "HRU");
    f.skip("the first heading of the links");
    f.skip("the second heading of the links");
    const std::vector<LinkLine> lines = read_link_lines(f, "HRU");
    std::vector<std::pair<int, GWFLOW_HRU_CELL>> links;
    assign_link_lines(f, lines, hru_in_grid, "HRU", [&](int h, const LinkLine& l, int cell, dbio::Place at) {
      const float cell_area = gw_cell(cell).area;
      if (!(cell_area > 0.0f)) {
        dbio::stop_at(at, "cell " + std::to_string(cell) + " has the area " + std::to_string(cell_area) +
                              "; a linked cell needs an area above 0");
      }
      links.push_back({h, GWFLOW_HRU_CELL{cell, l.overlap / l.unit_area, l.overlap / cell_area}});
    });
    hru_cells.assign(nhru, links);
  }
  if (c.huc12_flag) {
    huc12_cells();
  } else {
    cell_hru_links();
  }
}

}  // namespace

void link_setup() {
  record("     read and prepare connection (HRU-cell or LSU-cell)");
  if (gw_control.lsu_link_flag == 1) {
    lsu_links();
  } else {
    hru_links();
  }
}

}  // namespace gwflow_setup
