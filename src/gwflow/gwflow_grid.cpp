// "gwflow.input": the switches, the zone tables, the structured or unstructured grid with its
// neighbours and boundary links, the output times, the observation wells, the streambed values of
// the channel-cell links, and the arrays of the source and sink terms.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "control/time_module.h"
#include "gwflow/gwflow_input.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_nearest.h"
#include "gwflow/gwflow_outputs.h"
#include "gwflow/gwflow_stages.h"
#include "input/named_record.h"
#include "platform/format.h"
#include "platform/stop.h"
#include "platform/sysutil.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

using namespace gwflow_module;
using gwflow_input::GwInput;

namespace gwflow_setup {

namespace {

// Search bound of the nearest active cell of a boundary cell, m.
constexpr float kBoundaryReach = 1000000.0f;

// Reads the switches; returns the cell size of a structured grid.
float read_switches(GwInput& in) {
  auto& c = gw_control;
  float cell_size = 0.0f;
  in.word("the title");
  in.word("the header");
  record("     reading basic information...");
  in.read("the grid type", c.grid_type);
  // The two layouts read different values after the type: any other word stops here.
  dbio::require_choice(in.place(), "the grid", "grid_type", c.grid_type.view(), {"structured", "unstructured"});
  if (c.grid_type == "structured") {
    in.read("the cell size", cell_size);
    if (!(cell_size > 0.0f)) in.fail("the cell size " + std::to_string(cell_size) + " must be above 0");
    // Read as 64-bit values so that the product of rows and columns checked below cannot wrap for
    // counts that have passed their own bounds. build_structured later forms the same product in
    // plain int.
    long long nrow = 0, ncol = 0;
    in.read("the numbers of rows and columns", nrow, ncol);
    const long long most = dbio::values_in_file_at_most(in.name());
    c.nrow = dbio::bounded_count(in.place(), nrow, 0, most, "the number of rows", "more than the file can hold");
    c.ncol = dbio::bounded_count(in.place(), ncol, 0, most, "the number of columns", "more than the file can hold");
    // The status grid alone holds a value for every position.
    dbio::bounded_count(in.place(), nrow * ncol, 0, most, "the number of grid positions", "more than the file can hold");
    // Unknown until build_structured has read the status grid and counted the positions that hold
    // a cell.
    c.ncell = 0;
  } else {
    c.ncell = in.count("the number of cells");
  }
  in.read("the boundary type", c.bc_type);
  in.read("the connection type", c.conn_type);
  in.read("the groundwater-to-soil switch", c.soil_flag);
  in.read("the saturation-excess switch", c.satx_flag);
  in.read("the specified pumping switch", c.pumpex_flag);
  in.read("the tile drainage switch", c.tile_flag);
  in.read("the reservoir exchange switch", c.resv_flag);
  in.read("the wetland exchange switch", c.wetl_flag);
  in.read("the floodplain exchange switch", c.fpln_flag);
  in.read("the canal seepage switch", c.canl_flag);
  in.read("the solute transport switch", c.solute_flag);
  in.read("the time step", c.ts);
  // The head solution divides the day by the time step.
  if (!(c.ts > 0.0f)) in.fail("the time step " + std::to_string(c.ts) + " must be above 0 days");
  in.read("the balance print switches", c.print_day, c.print_yr, c.print_aa);
  in.read("the number of values per line of the grid outputs", c.out_cols);
  if (c.grid_type == "unstructured" && c.out_cols < 1) {
    in.fail("the number of values per line of the grid outputs " + std::to_string(c.out_cols) + " must be 1 or more");
  }
  return cell_size;
}

// Settles whether the cells are linked to HRUs or to LSUs. Type 1 prefers gwflow.hrucell and falls
// back to gwflow.lsucell, type 2 prefers gwflow.lsucell and otherwise clears the LSU flag, and
// other types stop. It must follow read_switches, because it relies on the connection type and may
// overwrite switches read there.
void choose_links() {
  auto& c = gw_control;
  record("     checking for connection (HRU, LSU) files...");
  const bool hrucell = gwflow_input::input_exists("gwflow.hrucell");
  const bool lsucell = gwflow_input::input_exists("gwflow.lsucell");
  // An LSU link overrides the input file: the soil and wetland exchanges are switched off even if
  // gwflow.input asked for them.
  auto use_lsu = [&] {
    c.soil_flag = 0;
    c.wetl_flag = 0;
    c.lsu_link_flag = 1;
  };
  const char* no_soil = "          gwflow.lsucell: gw-->soil transfer not simulated";
  const char* no_wetland = "          gwflow.lsucell: gw-->wetland transfer not simulated";
  if (c.conn_type == 1) {
    if (hrucell) {
      record("          found gwflow.hrucell: proceed");
      c.lsu_link_flag = 0;
    } else if (lsucell) {
      use_lsu();
      record("          gwflow.hrucell not found: using gwflow.lsucell");
      record(no_soil);
      record(no_wetland);
    }
  } else if (c.conn_type == 2) {
    if (lsucell) {
      use_lsu();
      record("          found gwflow.lsucell: proceed");
      record(no_soil);
      record(no_wetland);
    } else {
      c.lsu_link_flag = 0;
      if (hrucell) record("          gwflow.lsucell not found: using gwflow.hrucell");
    }
  } else {
    record("          neither gwflow.hrucell or gwflow.lsucell found; stop simulation");
    plat::stop("gwflow.input: connection type " + std::to_string(c.conn_type) +
               " is neither 1 (gwflow.hrucell) nor 2 (gwflow.lsucell)");
  }
}

// What a zone value must be: anything, 0 or more, or above 0.
enum class ZoneValue { any, not_negative, positive };

// Reads one zone table into `zone`, indexed from 1, and stops at the first value that breaks
// `rule`. With a count of 0 or less the loop reads no zone line.
void read_zones(GwInput& in, plat::Array1<float>& zone, const std::string& what, ZoneValue rule) {
  const int n = in.count("the number of " + what + " zones", INT_MIN);
  zone.allocate(1, n, 0.0f);
  for (int z = 1; z <= n; ++z) {
    // The number on the line is read but not used: values are stored by position, so the third
    // line fills zone 3 whatever number it carries.
    int number = 0;
    in.read_line(what + " zone " + std::to_string(z), number, zone(z));
    // Written as a negated comparison so that a NaN is refused too; `zone(z) <= 0` would let it
    // pass. The test for values below 0 works the same way.
    if (rule == ZoneValue::positive && !(zone(z) > 0.0f)) {
      in.fail(what + " of zone " + std::to_string(z) + " is " + std::to_string(zone(z)) + "; it must be above 0");
    }
    if (rule == ZoneValue::not_negative && !(zone(z) >= 0.0f)) {
      in.fail(what + " of zone " + std::to_string(z) + " is " + std::to_string(zone(z)) + "; it must not be below 0");
    }
  }
}

// The four tables come in fixed file order, and the conductivity and specific yield tables must be
// filled before the cells are built, because cells store the looked-up value and not the zone
// number.
void read_zone_tables(GwInput& in) {
  record("     reading aquifer and streambed parameters...");
  record("          reading aquifer hydraulic conductivity");
  in.word("the aquifer parameter heading");
  in.word("the hydraulic conductivity heading");
  // A negative conductivity would drive the flow between cells up their head difference.
  read_zones(in, zone_k, "hydraulic conductivity", ZoneValue::not_negative);
  record("          reading aquifer specific yield");
  in.word("the specific yield heading");
  // No rule applies here because the specific yield matters only where an active cell uses it:
  // check_storage tests it cell by cell, so a zone used by boundary cells alone may hold 0.
  read_zones(in, zone_sy, "specific yield", ZoneValue::any);
  record("          reading streambed hydraulic conductivity");
  in.word("the streambed conductivity heading");
  // A negative conductivity would turn the channel exchange against its head difference.
  read_zones(in, zone_bed_k, "streambed hydraulic conductivity", ZoneValue::not_negative);
  record("          reading streambed thickness");
  in.word("the streambed thickness heading");
  // The channel exchange divides by the streambed thickness.
  read_zones(in, zone_bed_thk, "streambed thickness", ZoneValue::positive);
}

// Checks a cell's zone number against the bounds of its table, 1 to the last zone, so that the
// result can index the table directly.
int zone_of(const GwInput& in, int zone, const plat::Array1<float>& table, const char* what) {
  return checked_number(in.place(), zone, 1, table.ubound(), what);
}

// An active cell stores water over its area times its specific yield: without either its head
// cannot move and the water it is given is lost. Boundary cells keep their heads as given.
void check_storage(const GwInput& in, const GWFLOW_CELL& g, int cell) {
  if (g.status != 1) return;
  if (!(g.area > 0.0f)) {
    in.fail("the area " + std::to_string(g.area) + " of cell " + std::to_string(cell) + " must be above 0");
  }
  if (!(g.sy > 0.0f)) {
    in.fail("the specific yield " + std::to_string(g.sy) + " of cell " + std::to_string(cell) + " must be above 0");
  }
}

void check_delay(const GwInput& in, float delay, int cell) {
  if (delay < 0.0f) {
    in.fail("the recharge delay " + std::to_string(delay) + " of cell " + std::to_string(cell) +
            " is below 0 days");
  }
}

// One grid of a structured grid: a row a statement; `take(cell, value)` receives the value of
// every position that holds a cell, right after its row is read.
template <class T, class Take>
void read_grid(GwInput& in, const std::string& what, Take&& take) {
  // Relies on grid_cell, which the status pass of build_structured fills. Values at positions
  // without a cell are still read, to keep the place in the file, and are then dropped.
  const auto& c = gw_control;
  std::vector<T> row_values(static_cast<std::size_t>(c.ncol));
  for (int row = 1; row <= c.nrow; ++row) {
    in.read_n(what + ", row " + std::to_string(row), row_values.data(), c.ncol);
    for (int col = 1; col <= c.ncol; ++col) {
      const int cell = grid_cell(row, col);
      if (cell > 0) take(cell, row_values[static_cast<std::size_t>(col - 1)], row, col);
    }
  }
}

// Works in three passes: number the cells from the status grid, then set neighbours, coordinates
// and areas, then read the property grids. The second pass cannot be merged into the first, since
// the neighbours to the east and south have no number yet while their row is being read.
void build_structured(GwInput& in, float d) {
  auto& c = gw_control;
  in.word("the first status heading");
  in.word("the second status heading");
  grid_status.allocate(1, c.nrow, 1, c.ncol, 0);
  grid_cell.allocate(1, c.nrow, 1, c.ncol, 0);
  grid_to_cell.allocate(1, c.nrow * c.ncol, 0);
  std::vector<int> row_values(static_cast<std::size_t>(c.ncol));
  int n = 0;
  for (int row = 1; row <= c.nrow; ++row) {
    in.read_n("the status grid, row " + std::to_string(row), row_values.data(), c.ncol);
    for (int col = 1; col <= c.ncol; ++col) {
      const int status = row_values[static_cast<std::size_t>(col - 1)];
      if (status < 0 || status > 2) {
        in.fail("status " + std::to_string(status) + " at row " + std::to_string(row) + ", column " +
                std::to_string(col) + " is none of 0 (inactive), 1 (active) and 2 (boundary)");
      }
      grid_status(row, col) = status;
      // Active and boundary positions both become cells, numbered row by row. With the rows "1 0
      // 1" and "2 1 1" the numbers are 1, 0, 2 and 3, 4, 5; the boundary cell in row 2, column 1
      // is position (2 - 1) * 3 + 1 = 4, so grid_to_cell(4) is 3.
      if (status >= 1) {
        ++n;
        grid_cell(row, col) = n;
        grid_to_cell((row - 1) * c.ncol + col) = n;
      }
    }
  }
  c.ncell = n;
  gw_cell.allocate(1, n);
  std::vector<std::pair<int, GWFLOW_CELL_NEIGHBOUR>> nbrs;
  // A cell has at most four neighbours here, one across each side.
  nbrs.reserve(static_cast<std::size_t>(n) * 4);
  for (int row = 1; row <= c.nrow; ++row) {
    for (int col = 1; col <= c.ncol; ++col) {
      const int cell = grid_cell(row, col);
      if (cell == 0) continue;
      GWFLOW_CELL& g = gw_cell(cell);
      // Adds the pair and raises nnbr together, so the count of a cell matches its entries in
      // `nbrs`. Both cells of a shared side list each other, because the test depends only on the
      // status of the other position; check_neighbours_mutual is therefore called only for
      // unstructured grids.
      auto neighbour = [&](int r, int k) {
        if (grid_status(r, k) >= 1) {
          nbrs.push_back({cell, GWFLOW_CELL_NEIGHBOUR{grid_cell(r, k)}});
          g.nnbr += 1;
        }
      };
      // The neighbours of a cell are listed in the order north, east, south, west; the row and
      // column tests keep the lookup inside the grid.
      if (row >= 2) neighbour(row - 1, col);
      if (col < c.ncol) neighbour(row, col + 1);
      if (row < c.nrow) neighbour(row + 1, col);
      if (col >= 2) neighbour(row, col - 1);
      // Row 1 is the northern row: y grows upwards.
      g.x = (static_cast<float>(col) - 0.5f) * d;
      // Coordinates are those of the cell centre. With 3 rows and a cell size of 100, row 1 gets y
      // = (2 + 0.5) * 100 = 250 and row 3 gets y = 50.
      g.y = (static_cast<float>(c.nrow - row) + 0.5f) * d;
      g.area = d * d;
      g.status = grid_status(row, col);
    }
  }
  gw_nbr.assign(n, nbrs);
  // Work grids that each following grid overwrites: they hold the values of the grid read last,
  // and positions without a cell stay 0.
  grid_real.allocate(1, c.nrow, 1, c.ncol, 0.0f);
  grid_int.allocate(1, c.nrow, 1, c.ncol, 0);

  // Reads a heading and its grid of real values, copies each cell's value to grid_real and hands
  // it to `set`. The calls below must keep the order of the grids in the file.
  auto reals = [&](const char* heading, const std::string& what, auto&& set) {
    in.word(heading);
    read_grid<float>(in, what, [&](int cell, float v, int row, int col) {
      grid_real(row, col) = v;
      set(cell, v);
    });
  };
  // The counterpart for zone grids: `set` receives the table value of the zone, while grid_int
  // keeps the zone number, with 0 already replaced by 1.
  auto zones = [&](const char* heading, const std::string& what, const char* zone_word,
                   const plat::Array1<float>& table, auto&& set) {
    in.word(heading);
    read_grid<int>(in, what, [&](int cell, int zone, int row, int col) {
      if (zone == 0) zone = 1;  // a zone of 0 stands for zone 1
      grid_int(row, col) = zone;
      set(cell, table(zone_of(in, zone, table, zone_word)));
    });
  };
  // The elevation has to be stored before the thickness grid is read, because the bottom is
  // derived from it: elevation 100 and thickness 30 give a bottom of 70.
  reals("the ground elevation heading", "the ground elevation grid", [](int cell, float v) { gw_cell(cell).elev = v; });
  reals("the aquifer thickness heading", "the aquifer thickness grid",
        [](int cell, float v) { gw_cell(cell).bottom = gw_cell(cell).elev - v; });
  zones("the conductivity zone heading", "the conductivity zone grid", "hydraulic conductivity zone", zone_k,
        [](int cell, float v) { gw_cell(cell).k = v; });
  zones("the specific yield zone heading", "the specific yield zone grid", "specific yield zone", zone_sy,
        [&in](int cell, float v) {
          // The value is stored before the check, which looks at the cell itself; its status and
          // area were set in the neighbour pass.
          gw_cell(cell).sy = v;
          check_storage(in, gw_cell(cell), cell);
        });
  cell_delay.allocate(1, n, 0.0f);
  reals("the recharge delay heading", "the recharge delay grid", [&in](int cell, float v) {
    check_delay(in, v, cell);
    cell_delay(cell) = v;
  });
  reals("the extinction depth heading", "the extinction depth grid", [](int cell, float v) { gw_cell(cell).exdp = v; });
  reals("the initial head heading", "the initial head grid", [](int cell, float v) { gw_cell(cell).head_ini = v; });
}

// Each face's flow is computed from both of its cells, once into each: a cell that lists a
// neighbour which does not list it back (as often) would gain or lose water that no cell gives.
void check_neighbours_mutual(const GwInput& in, const std::vector<std::pair<int, GWFLOW_CELL_NEIGHBOUR>>& nbrs,
                             const std::vector<long>& record_line) {
  const int n = gw_control.ncell;
  // Every cell's neighbours, sorted, so that a count is a binary search.
  std::vector<std::size_t> start(static_cast<std::size_t>(n) + 2, 0);
  // Counts go one slot further than the cell, so the running sum turns start[cell] into the first
  // index of its neighbours and start[cell + 1] into the end. For two cells that list each other,
  // the counts 0, 0, 1, 1 become 0, 0, 1, 2: cell 1 owns index 0 and cell 2 index 1.
  for (const auto& entry : nbrs) start[static_cast<std::size_t>(entry.first) + 1] += 1;
  for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<int> ids(nbrs.size());
  // A separate write position per cell, moved on as ids are placed; `start` must stay unchanged
  // because list() takes the ranges from it.
  std::vector<std::size_t> fill(start.begin(), start.end() - 1);
  for (const auto& [cell, nbr] : nbrs) ids[fill[static_cast<std::size_t>(cell)]++] = nbr.nbr_id;
  // Returns the half-open range of a cell's neighbours in `ids`; it is empty for a cell that has
  // none.
  auto list = [&](int cell) {
    return std::pair{ids.begin() + static_cast<std::ptrdiff_t>(start[static_cast<std::size_t>(cell)]),
                     ids.begin() + static_cast<std::ptrdiff_t>(start[static_cast<std::size_t>(cell) + 1])};
  };
  // The whole array must be sorted before the comparison starts, since checking cell i also
  // searches the range of j, which may come later.
  for (int i = 1; i <= n; ++i) {
    const auto [b, e] = list(i);
    std::sort(b, e);
  }
  for (int i = 1; i <= n; ++i) {
    const auto [b, e] = list(i);
    // Steps through runs of equal ids, so a neighbour listed several times is compared once, by
    // count. If cell 3 lists cell 7 twice and cell 7 lists cell 3 once, `given` is 2 and
    // `returned` is 1. A cell that is listed but does not list back is found from the side that
    // does list it.
    for (auto at = b; at != e;) {
      const int j = *at;
      const auto run_end = std::upper_bound(at, e, j);
      const auto [jb, je] = list(j);
      const auto back = std::equal_range(jb, je, i);
      const long given = run_end - at, returned = back.second - back.first;
      if (given != returned) {
        // The message names the cell with the surplus entries and points to that cell's record,
        // whichever of the two the loop was visiting.
        const int cell = given > returned ? i : j;
        const int other = given > returned ? j : i;
        dbio::stop_at({in.name(), record_line[static_cast<std::size_t>(cell)]},
                      "cell " + std::to_string(cell) + " lists cell " + std::to_string(other) +
                          " as a neighbour more often than cell " + std::to_string(other) + " lists cell " +
                          std::to_string(cell));
      }
      at = run_end;
    }
  }
}

// Reads one record per cell, with its neighbours at the end of the record. Cells are numbered by
// the order of the records; the number given in the record is read but not used.
void build_unstructured(GwInput& in) {
  const auto& c = gw_control;
  const int n = c.ncell;
  gw_cell.allocate(1, n);
  cell_delay.allocate(1, n, 0.0f);
  for (int h = 1; h <= 13; ++h) in.word("heading " + std::to_string(h) + " of the cell records");
  std::vector<std::pair<int, GWFLOW_CELL_NEIGHBOUR>> nbrs;
  std::vector<long> record_line(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    GWFLOW_CELL& g = gw_cell(i);
    const std::string what = "the record of cell " + std::to_string(i);
    in.statement(what, [&](plat::ListReader& r) {
      int number = 0, kzone = 0, syzone = 0;
      long long nnbr = 0;
      r >> number >> g.status >> g.elev >> g.thick >> kzone >> syzone >> cell_delay(i) >> g.exdp >> g.head_ini >> g.x >>
          g.y >> g.area >> nnbr;
      // A record that could not be read completely must not reach the checks and zone lookups
      // below, which would judge values that were never filled.
      if (r.iostat() != 0) return;
      if (g.status < 0 || g.status > 2) {
        in.fail("status " + std::to_string(g.status) + " of cell " + std::to_string(i) +
                " is none of 0 (inactive), 1 (active) and 2 (boundary)");
      }
      g.k = zone_k(zone_of(in, kzone, zone_k, "hydraulic conductivity zone"));
      g.sy = zone_sy(zone_of(in, syzone, zone_sy, "specific yield zone"));
      check_storage(in, g, i);
      check_delay(in, cell_delay(i), i);
      // The count is read as a 64-bit value and limited to the number of cells before it controls
      // the loop over the neighbour ids.
      g.nnbr = checked_number(in.place(), nnbr, 0, n, "the number of neighbours");
      for (int j = 1; j <= g.nnbr; ++j) {
        int id = 0;
        r >> id;
        if (r.iostat() != 0) return;
        nbrs.push_back({i, GWFLOW_CELL_NEIGHBOUR{checked_number(in.place(), id, 1, n, "neighbour cell")}});
      }
    });
    g.bottom = g.elev - g.thick;
    // Lifts an initial head below the aquifer bottom to the bottom: elevation 100, thickness 30
    // and head 65 give a bottom of 70 and a head of 70.
    g.head_ini = std::max(g.bottom, g.head_ini);
    // Kept for check_neighbours_mutual, which runs when the reader has moved past the records but
    // still has to report the line of one of them.
    record_line[static_cast<std::size_t>(i)] = in.line();
  }
  // Has to wait for the last record, because a cell may name neighbours whose own records come
  // later.
  check_neighbours_mutual(in, nbrs, record_line);
  gw_nbr.assign(n, nbrs);
}

// The nearest active cell of every boundary cell (the lowest number among equally near ones).
void link_boundary_cells() {
  // Needs the status and coordinates from either grid builder. Entries of cells that are not
  // boundary cells stay 0.
  const int n = gw_control.ncell;
  bnd_near_cell.allocate(1, n, 0);
  std::vector<NearestPoint::Candidate> active;
  for (int i = 1; i <= n; ++i) {
    // Only status 1 qualifies, so a boundary cell is never linked to another boundary cell or to
    // itself.
    if (gw_cell(i).status == 1) active.push_back({gw_cell(i).x, gw_cell(i).y, i});
  }
  const NearestPoint index(std::move(active));
  for (int i = 1; i <= n; ++i) {
    if (gw_cell(i).status == 2) bnd_near_cell(i) = index.nearest(gw_cell(i).x, gw_cell(i).y, kBoundaryReach);
  }
}

void read_output_times(GwInput& in) {
  auto& c = gw_control;
  record("     reading groundwater output times");
  in.skip("the output time heading");
  c.nout_times = in.count("the number of output times");
  out_year.allocate(1, c.nout_times, 0);
  out_day.allocate(1, c.nout_times, 0);
  for (int k = 1; k <= c.nout_times; ++k) {
    in.read_line("output time " + std::to_string(k) + " (year, day of the year)", out_year(k), out_day(k));
  }
}

// Observed yearly heads of "qern_annual_head": every line (a record of its own) a well id, two values not used and the
// heads of the 101 years from 1920; each observation cell takes the last line of its well.
void read_observed_heads() {
  const auto& c = gw_control;
  constexpr int kYears = 101;
  obs_head_ann.allocate(1, c.nobs, 1, kYears, -9.99f);  // a well on no line has no observation
  // Several observation cells may share one well, so each id maps to a list of cells. Ids are
  // compared as exact doubles, so both files must give the same number.
  std::unordered_map<double, std::vector<int>> cells_of_well;
  for (int k = 1; k <= c.nobs; ++k) cells_of_well[obs_well_id(k)].push_back(k);
  GwInput f("qern_annual_head", plat::GWFLOW_QERN_UNIT);
  f.skip("the heading line");
  double id = 0.0;
  float unused1 = 0.0f, unused2 = 0.0f;
  float heads[kYears];
  while (f.statement_or_end_line("a well line (id, two values, 101 yearly heads)", [&](plat::ListReader& r) {
    r >> id >> unused1 >> unused2;
    r.items(heads, kYears);
  })) {
    const auto it = cells_of_well.find(id);
    // Wells that no observation cell refers to are skipped.
    if (it == cells_of_well.end()) continue;
    for (int k : it->second) {
      // Column 1 is 1920, so the head of 1950 is in column 31 and that of 2020 in column 101. A
      // later line of the same well overwrites these values.
      for (int y = 1; y <= kYears; ++y) obs_head_ann(k, y) = heads[y - 1];
    }
  }
}

void read_observation_wells(GwInput& in) {
  auto& c = gw_control;
  record("     reading observation cells");
  in.skip("the observation cell heading");
  c.nobs = in.count("the number of observation cells");
  obs_cell.allocate(1, c.nobs, 0);
  // The presence of this file also decides the layout of the observation lines in gwflow.input:
  // with it each line holds a cell and a well id, without it only a cell.
  c.qern_found = gwflow_input::input_exists("qern_annual_head");
  if (c.qern_found) obs_well_id.allocate(1, c.nobs, 0.0);
  // Cell numbers are collected apart from the given ones, because the head file opened below still
  // needs the values as they stand in the input.
  plat::Array1<int> converted(1, c.nobs, 0);
  for (int k = 1; k <= c.nobs; ++k) {
    const std::string what = "observation cell " + std::to_string(k);
    if (c.qern_found) {
      in.read_line(what + " (cell, well id)", obs_cell(k), obs_well_id(k));
    } else {
      in.read(what, obs_cell(k));
    }
    converted(k) = input_cell(in.place(), obs_cell(k), "observation cell");
  }
  obs_head_day.allocate(1, c.nobs, 0.0f);
  // The file shows the observation cells as given (grid positions on a structured grid).
  open_obs_head_file(obs_cell);
  c.out_time_next = 1;
  // The given values must be saved before obs_cell is overwritten; from here on obs_cell holds
  // cell numbers.
  obs_cell_given = obs_cell;
  obs_cell = converted;
  in.word("the heading after the observation cells");
  // Read only to move past it, so that the streambed depth heading comes next.
  int unused = 0;
  in.read("the value after the observation cells", unused);
  if (c.qern_found) {
    read_observed_heads();
    open_titled(plat::GWFLOW_STATE_OBS_QERN_UNIT, "gwflow_state_obs_head_qern",
                {"Average annual heads: QERN observed vs. simulated"});
    // At least as many years as the observed record has columns: a run of 30 years still gets 101,
    // a run of 150 gets 150.
    const int years = std::max(time_module::sim_time.nbyr, 101);
    obs_head_doy.allocate(1, c.nobs, 1, 366, 0.0f);
    obs_sat_doy.allocate(1, c.nobs, 1, 366, 0.0f);
    obs_head_yr.allocate(1, c.nobs, 1, years, 0.0f);
    obs_sat_yr.allocate(1, c.nobs, 1, years, 0.0f);
    obs_head_sum.allocate(1, c.nobs, 0.0);
    obs_sat_sum.allocate(1, c.nobs, 0.0);
  }
}

// The cell and the streambed values of every channel-cell link.
void prepare_channel_cells(GwInput& in) {
  // Expects the channel-cell links, with their zones and line numbers, to be loaded already, and
  // the streambed zone tables to be read.
  const auto& c = gw_control;
  record("");
  record("additional gwflow preparation...");
  record("");
  record("     processing channel-cell information");
  const int n = c.nchancell;
  chan_cell.allocate(1, n, 0);
  chan_cell_bed_k.allocate(1, n, 0.0f);
  chan_cell_bed_thk.allocate(1, n, 0.0f);
  for (int k = 1; k <= n; ++k) {
    // Errors are reported at the link's own line in gwflow.chancells, not at the current place in
    // gwflow.input.
    const dbio::Place at{"gwflow.chancells", chan_cell_line(k)};
    chan_cell(k) = input_cell(at, chan_cell_in(k), "channel cell");
    // One zone number indexes both streambed tables, so it must exist in both: with 5 conductivity
    // zones and 3 thickness zones, zone 4 passes the first check and fails the second.
    const int zone = chan_cell_zone(k);
    chan_cell_bed_k(k) = zone_bed_k(checked_number(at, zone, 1, zone_bed_k.ubound(), "streambed conductivity zone"));
    chan_cell_bed_thk(k) = zone_bed_thk(checked_number(at, zone, 1, zone_bed_thk.ubound(), "streambed thickness zone"));
  }
  in.skip("the streambed depth heading");
  in.read("the streambed depth", gw_control.stream_bed);
}

// Sizes its arrays by the final number of cells, so it must run after the grid has been built.
void prepare_terms() {
  const auto& c = gw_control;
  const int nhru = hru_count();
  record("     allocate and prepare source-sink arrays...");
  gw_terms_day.allocate(1, c.ncell);
  gw_terms_mo.allocate(1, c.ncell);
  gw_terms_yr.allocate(1, c.ncell);
  record("          recharge from soil");
  open_flux_files(Term::rech);
  hru_gw_rech.allocate(1, nhru, 0.0f);
  record("          groundwater ET");
  open_flux_files(Term::gwet);
  hru_gw_et.allocate(1, nhru, 0.0f);
  open_lateral_file();
}

}  // namespace

// Runs the whole setup from gwflow.input. The reading steps share one reader, each continuing
// where the previous one stopped, so their order is the order of the file and cannot be changed
// freely.
void gwflow_input_read() {
  auto& c = gw_control;
  c.lsucell_unit = plat::GWFLOW_LSUCELL_UNIT;
  c.pump_obs_unit = plat::GWFLOW_PUMP_OBS_UNIT;
  const plat::DateTime now = plat::wall_clock();
  plat::wfmt(plat::CONSOLE, "(1X,A35,5X,'Time',2X,I2,':',I2,':',I2)", plat::Chr<35>("reading from groundwater file"),
             now.hour, now.minute, now.second);
  record("");
  record("reading from file gwflow.input...");

  GwInput in("gwflow.input", plat::GWFLOW_INPUT_UNIT);
  // Stays 0 for an unstructured grid, where the areas come from the cell records and this value is
  // not used.
  const float cell_size = read_switches(in);
  choose_links();
  read_zone_tables(in);
  record("     reading grid cell information...");
  if (structured()) {
    build_structured(in, cell_size);
  } else {
    build_unstructured(in);
  }
  record("     counting number of active cells");
  // Counts boundary cells as well as active ones, unlike link_boundary_cells, where active means
  // status 1 alone. On a structured grid the result equals ncell, since inactive positions get no
  // cell there.
  c.nactive = 0;
  for (const GWFLOW_CELL& g : gw_cell) {
    if (g.status >= 1) ++c.nactive;
  }
  link_boundary_cells();
  read_output_times(in);
  read_observation_wells(in);
  prepare_channel_cells(in);
  prepare_terms();
}

}  // namespace gwflow_setup
