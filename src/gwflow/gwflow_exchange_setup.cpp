// Set-up of the exchanges between the cells and the channels, soils, pumps, tile drains,
// reservoirs, wetlands, floodplains and canals.
#include <string>
#include <utility>
#include <vector>

#include "control/time_module.h"
#include "gwflow/gwflow_input.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_nearest.h"
#include "gwflow/gwflow_outputs.h"
#include "gwflow/gwflow_stages.h"
#include "platform/unit_numbers.h"

using namespace gwflow_module;
using gwflow_input::GwInput;

namespace gwflow_setup {

namespace {

// Search bound of a cell's nearest channel cell, m.
constexpr float kChannelReach = 1000000.0f;

// The channel of the channel-cell link nearest to every active or boundary cell (the lowest link
// number among equally near ones); 0 for a cell with no link within reach.
void find_nearest_channels() {
  const int n = gw_control.ncell;
  // Channel numbers are held as reals here, and nearest_channel_of cuts them back to integers. A
  // real holds whole numbers exactly up to 16777216, so a channel number in that range comes back
  // unchanged. The fill value 0 is what a cell without a channel keeps.
  cell_nearest_chan.allocate(1, n, 0.0f);
  std::vector<NearestPoint::Candidate> links;
  links.reserve(static_cast<std::size_t>(gw_control.nchancell));
  for (int k = 1; k <= gw_control.nchancell; ++k) {
    const GWFLOW_CELL& g = gw_cell(chan_cell(k));
    // The candidate carries the link number k, not the channel. The search can then settle ties by
    // link number, and the channel is looked up from the winning link afterwards.
    links.push_back({g.x, g.y, k});
  }
  const NearestPoint index(std::move(links));
  for (int i = 1; i <= n; ++i) {
    const GWFLOW_CELL& g = gw_cell(i);
    // Cells with a status below 1 keep the 0 from the allocation, so the lists built from
    // nearest_channel_of leave them out.
    if (g.status < 1) continue;
    const int best = index.nearest(g.x, g.y, kChannelReach);
    // For example, if link 7 is the nearest to cell 42 and belongs to channel 3, cell 42 gets 3,
    // not 7.
    if (best > 0) cell_nearest_chan(i) = static_cast<float>(chan_cell_chan(best));
  }
}

// The channel whose list a cell joins: the integer part of its nearest channel (0: none).
int nearest_channel_of(int cell) { return static_cast<int>(cell_nearest_chan(cell)); }

}  // namespace

// Regroups the flat channel-cell links by channel, then finds the nearest channel of the cells. It
// must run before tile_setup, which reads the nearest channels found here to decide where a drain
// flows, and before anything that walks chan_cells.
void channel_exchange_setup() {
  const auto& c = gw_control;
  const int nchan = channel_count();
  record("          groundwater-channel exchange");
  open_flux_files(Term::gwsw);
  std::vector<std::pair<int, GWFLOW_CHANNEL_CELL>> links;
  links.reserve(static_cast<std::size_t>(c.nchancell));
  for (int k = 1; k <= c.nchancell; ++k) {
    // The first member of the pair is the group, the second the entry. A channel that crosses
    // several cells gets one entry per link, and a channel without links is left with an empty
    // group.
    links.push_back({chan_cell_chan(k), GWFLOW_CHANNEL_CELL{chan_cell(k), chan_cell_len(k), chan_cell_elev(k),
                                                            chan_cell_bed_k(k), chan_cell_bed_thk(k)}});
  }
  chan_cells.assign(nchan, links);
  if (c.soil_flag == 1) {
    record("          groundwater-->soil transfer");
    open_flux_files(Term::soil);
  }
  // This stands outside the saturation-excess switch because the tile drains use the same nearest
  // channels when that switch is off.
  find_nearest_channels();
  if (c.satx_flag == 1) {
    record("          groundwater saturation excess flow");
    std::vector<std::pair<int, int>> cells;
    for (int i = 1; i <= c.ncell; ++i) {
      // Boundary cells (status 2) pass this test as well as active ones, unlike the tile drains,
      // which take status 1 alone. A cell with no channel within reach joins no list, as group 0
      // does not exist.
      if (gw_cell(i).status >= 1 && nearest_channel_of(i) >= 1) cells.push_back({nearest_channel_of(i), i});
    }
    satx_cells.assign(nchan, cells);
    gw_control.satx_count = 0;
    open_flux_files(Term::satx);
  }
}

// Sets up two independent kinds of pumping. The irrigation part runs on every call and sizes its
// sums by HRU; the external part needs both its switch and its input file, and leaves early
// without them, after the irrigation arrays are already in place.
void pumping_setup() {
  auto& c = gw_control;
  const int nhru = hru_count();
  // A year count of 0 or less becomes 0, which gives the month and year tables below no columns
  // instead of a negative extent.
  const int nbyr = time_module::sim_time.nbyr > 0 ? time_module::sim_time.nbyr : 0;
  record("          groundwater pumping for irrigation");
  open_flux_files(Term::ppag);
  open_titled(plat::GWFLOW_FLUX_PPAG_DEFICIENT_UNIT, "gwflow_flux_ppag_deficient",
              {"Annual rate (m3/day) not satisfied (irrigation)"});
  hru_pump_day.allocate(1, nhru, 0.0f);
  hru_pump_mo.allocate(1, nhru, 0.0f);
  hru_pump_yr.allocate(1, nhru, 0.0f);
  // Months run on through the simulation rather than restarting in January: a run of 3 years has
  // 36 columns, and the first month of its second year is column 13.
  hru_pump_by_month.allocate(1, nhru, 1, 12 * nbyr, 0.0f);
  hru_pump_by_year.allocate(1, nhru, 1, nbyr, 0.0f);
  open_pumping_files();

  c.pump_obs_found = gwflow_input::input_exists("gwflow.hru_pump_observe");
  // The list of observed HRUs is optional, and its presence alone turns the observation output on.
  // Entry k of pump_obs_day belongs to the HRU in entry k of pump_obs_hru, so both arrays have the
  // same length and order.
  if (c.pump_obs_found) {
    GwInput f("gwflow.hru_pump_observe", c.pump_obs_unit);
    f.skip("the heading line");
    c.npump_obs = f.count("the number of HRUs");
    pump_obs_hru.allocate(1, c.npump_obs, 0);
    for (int k = 1; k <= c.npump_obs; ++k) {
      long long h = 0;
      f.read("HRU " + std::to_string(k) + " of the list", h);
      // The number is read as a wide integer and checked against 1 to nhru before it is narrowed,
      // so an oversized value cannot wrap round into a valid HRU.
      pump_obs_hru(k) = checked_number(f.place(), h, 1, nhru, "HRU");
    }
    pump_obs_day.allocate(1, c.npump_obs, 0.0f);
    open_pump_obs_file();
  }

  if (c.pumpex_flag != 1) return;
  if (!gwflow_input::input_exists("gwflow.pumpex")) {
    record("          gwflow.pumpex not found; pumping not simulated");
    return;
  }
  record("          groundwater pumping external (gwflow.pumpex found)");
  // Pumps have differing numbers of periods, so the periods are gathered in one flat list tagged
  // with the pump number and grouped once the file has been read.
  std::vector<std::pair<int, GWFLOW_PUMP_PERIOD>> periods;
  {
    GwInput f("gwflow.pumpex", plat::GWFLOW_INPUT_UNIT);
    f.word("the title");
    c.npumpex = f.count("the number of pumps");
    pumpex_cell.allocate(1, c.npumpex, 0);
    for (int p = 1; p <= c.npumpex; ++p) {
      const std::string pump = "pump " + std::to_string(p);
      f.skip("the heading line of " + pump);
      long long cell = 0, nper = 0;
      f.read_line(pump + " (cell, number of periods)", cell, nper);
      pumpex_cell(p) = input_cell(f.place(), cell, "pump cell");
      // The count is held against the number of values the file could contain before the loop
      // starts, so a mistyped count is caught here and not after a long run of reads. A count of 0
      // is accepted and leaves the pump with an empty group.
      const int n = dbio::bounded_count(f.place(), nper, 0, dbio::values_in_file_at_most(f.name()),
                                        "the number of pumping periods", "more than the file can hold");
      for (int j = 1; j <= n; ++j) {
        GWFLOW_PUMP_PERIOD period;
        f.read_line(pump + ", period " + std::to_string(j) + " (first day, last day, rate)", period.day_beg,
               period.day_end, period.rate);
        periods.push_back({p, period});
      }
    }
  }
  pumpex_period.assign(c.npumpex, periods);
  c.pump_day = 1;
  open_flux_files(Term::ppex);
}

// Reads the drain properties, the optional output groups and the tile flags, then lists the
// drained cells under their nearest channel. The reads follow the order of the file, so the group
// section has to be consumed, when its switch is 1, before the flags can be read.
void tile_setup() {
  auto& c = gw_control;
  if (c.tile_flag != 1) return;
  if (!gwflow_input::input_exists("gwflow.tiles")) {
    record("          gwflow.tiles not found; tile drainage not simulated");
    return;
  }
  record("          groundwater-tile drainage outflow (gwflow.tiles found)");
  {
    GwInput f("gwflow.tiles", plat::GWFLOW_INPUT_UNIT);
    f.word("the title");
    f.read("the drain depth", c.tile_depth);
    f.read("the first conductance factor", c.tile_cond1);
    f.read("the second conductance factor", c.tile_cond2);
    // A negative conductance would turn the drains into sources fed by the channels.
    if (!(c.tile_cond1 >= 0.0f) || !(c.tile_cond2 >= 0.0f)) {
      // The test is a negated >=, so a value that is not a number ends up here too; a plain < 0
      // would let it through.
      f.fail("the conductance factors " + std::to_string(c.tile_cond1) + " and " + std::to_string(c.tile_cond2) +
             " must not be below 0");
    }
    f.read("the tile group switch", c.tile_groups_on);
    if (c.tile_groups_on == 1) {
      c.ntile_group = f.count("the number of tile cell groups");
      std::vector<std::pair<int, int>> members;
      for (int g = 1; g <= c.ntile_group; ++g) {
        const std::string group = "tile cell group " + std::to_string(g);
        f.skip("the heading line of " + group);
        const int n = f.count("the number of cells of " + group);
        for (int k = 1; k <= n; ++k) {
          long long cell = 0;
          f.read(group + ", cell " + std::to_string(k), cell);
          // Group cells are cell numbers on either grid.
          members.push_back({g, checked_number(f.place(), cell, 1, c.ncell, "tile group cell")});
        }
      }
      // These groups are independent of the drain lists below: a member need not carry a tile
      // flag, and a cell named twice is entered twice.
      tile_group_cell.assign(c.ntile_group, members);
      open_tile_groups_file();
    }
    f.word("the heading of the tile flags");
    if (structured()) {
      std::vector<int> row_values(static_cast<std::size_t>(c.ncol));
      for (int row = 1; row <= c.nrow; ++row) {
        // A whole row is read even where grid positions hold no cell, which keeps the file
        // position right for the next row. The flag is copied to a cell where grid_cell gives a
        // cell number of 1 or more.
        f.read_n("the tile flags, row " + std::to_string(row), row_values.data(), c.ncol);
        for (int col = 1; col <= c.ncol; ++col) {
          grid_int(row, col) = row_values[static_cast<std::size_t>(col - 1)];
          if (grid_cell(row, col) >= 1) gw_cell(grid_cell(row, col)).tile_cell = grid_int(row, col);
        }
      }
    } else {
      // Without a grid the flags come one per cell in cell-number order, so no position lookup is
      // needed.
      for (int i = 1; i <= c.ncell; ++i) f.read("the tile flag of cell " + std::to_string(i), gw_cell(i).tile_cell);
    }
  }
  std::vector<std::pair<int, int>> drains;
  for (int i = 1; i <= c.ncell; ++i) {
    // A drained cell must be active, have the flag exactly 1 and have a channel within reach. A
    // flagged cell that fails one of the other conditions keeps its flag but joins no list.
    if (gw_cell(i).status == 1 && gw_cell(i).tile_cell == 1 && nearest_channel_of(i) >= 1) {
      drains.push_back({nearest_channel_of(i), i});
    }
  }
  tile_cells.assign(channel_count(), drains);
  open_flux_files(Term::tile);
}

// The reservoir links come from an input file and are grouped by reservoir; the wetlands need no
// file, just a bed thickness per HRU. The two parts do not depend on each other, so a missing
// reservoir file does not stop the wetland set-up.
void reservoir_wetland_setup() {
  auto& c = gw_control;
  if (c.resv_flag == 1) {
    if (!gwflow_input::input_exists("gwflow.rescells")) {
      record("          gwflow.rescells not found (groundwater-res exchange not simulated)");
    } else {
      record("          groundwater-reservoir exchange (gwflow.rescells found)");
      const int nres = reservoir_count();
      std::vector<std::pair<int, GWFLOW_RESERVOIR_CELL>> cells;
      {
        GwInput f("gwflow.rescells", plat::GWFLOW_RESCELLS_UNIT);
        f.word("the title");
        f.word("the second title");
        f.read("the reservoir bed thickness", c.res_bed_thk);
        f.read("the reservoir bed conductivity", c.res_bed_k);
        // This counts lines of the file, including those passed over below, so it can be larger
        // than the number of links that reach res_cells.
        c.nres_cell = f.count("the number of reservoir-cell lines");
        f.word("the heading of the reservoir cells");
        for (int k = 1; k <= c.nres_cell; ++k) {
          long long cell = 0, res = 0;
          float unused = 0.0f;
          // The third value has to be read to match the layout of the line, but the link does not
          // use it.
          f.read_line("reservoir-cell line " + std::to_string(k) + " (cell, reservoir, value)", cell, res, unused);
          if (res < 1) continue;  // a line of no reservoir is passed over
          const int r = checked_number(f.place(), res, 1, nres, "reservoir");
          // The cell is checked after the skip above, so a line of no reservoir may hold an
          // invalid cell number without stopping the run.
          const int i = input_cell(f.place(), cell, "reservoir cell");
          // The elevation comes from the cell, and the bed conductivity and thickness are the
          // single pair read at the top of the file, so the links of all reservoirs share the same
          // bed.
          cells.push_back({r, GWFLOW_RESERVOIR_CELL{i, gw_cell(i).elev, c.res_bed_k, c.res_bed_thk}});
        }
      }
      res_cells.assign(nres, cells);
      open_flux_files(Term::resv);
    }
  }
  if (c.wetl_flag == 1) {
    record("          groundwater-->wetland exchange");
    // Each HRU starts with the same bed thickness of 0.25, whether or not it holds a wetland, so
    // the array can be indexed by HRU number directly.
    wetl_bed_thk.allocate(1, hru_count(), 0.25f);
    open_flux_files(Term::wetl);
  }
}

// Builds the floodplain links by channel, then the canal links. The channel-cell links must
// already be loaded, since the floodplain part looks up the link that shares its cell. The canal
// part comes last because it returns early when it is off or its file is missing.
void floodplain_canal_setup() {
  auto& c = gw_control;
  const int nchan = channel_count();
  if (c.fpln_flag == 1) {
    if (!gwflow_input::input_exists("gwflow.floodplain")) {
      record("          gwflow.floodplain not found (groundwater-fp exchange not simulated)");
    } else {
      record("          groundwater-floodplain exchange (gwflow.floodplain found)");
      // The highest-numbered channel-cell link of every cell.
      std::vector<int> last_link(static_cast<std::size_t>(c.ncell) + 1, 0);
      // Going upwards lets a later link overwrite an earlier one: if links 4 and 9 both lie in
      // cell 12, entry 12 ends as 9. A cell without a link stays 0.
      for (int j = 1; j <= c.nchancell; ++j) last_link[static_cast<std::size_t>(chan_cell(j))] = j;
      std::vector<std::pair<int, GWFLOW_FLOODPLAIN_CELL>> cells;
      {
        GwInput f("gwflow.floodplain", plat::GWFLOW_FLOODPLAIN_UNIT);
        f.word("the title");
        c.nfpln_cell = f.count("the number of floodplain lines");
        fpln_cell.allocate(1, c.nfpln_cell, 0);
        fpln_chan.allocate(1, c.nfpln_cell, 0);
        fpln_k.allocate(1, c.nfpln_cell, 0.0f);
        fpln_area.allocate(1, c.nfpln_cell, 0.0f);
        f.word("the heading of the floodplain cells");
        for (int k = 1; k <= c.nfpln_cell; ++k) {
          long long cell = 0, chan = 0;
          f.read_line("floodplain line " + std::to_string(k) + " (cell, channel, conductivity, area)", cell, chan, fpln_k(k),
                 fpln_area(k));
          fpln_cell(k) = input_cell(f.place(), cell, "floodplain cell");
          fpln_chan(k) = checked_number(f.place(), chan, 1, nchan, "channel");
          // A negative conductivity would turn the exchange against the overbank flow.
          if (!(fpln_k(k) >= 0.0f)) {
            f.fail("the floodplain bed conductivity " + std::to_string(fpln_k(k)) + " must not be below 0");
          }
          const float cell_area = gw_cell(fpln_cell(k)).area;
          // The floodplain part of a cell cannot exceed the cell: an area of 12500 in a cell of
          // 10000 becomes 10000. The cap comes before the link is built, so the flat array and the
          // grouped copy hold the same value.
          if (cell_area < fpln_area(k)) fpln_area(k) = cell_area;
          cells.push_back({fpln_chan(k), GWFLOW_FLOODPLAIN_CELL{fpln_cell(k), fpln_k(k), fpln_area(k),
                                                                last_link[static_cast<std::size_t>(fpln_cell(k))]}});
        }
      }
      fpln_cells.assign(nchan, cells);
      open_flux_files(Term::fpln);
    }
  }

  if (c.canl_flag != 1) return;
  if (!gwflow_input::input_exists("gwflow.canals")) {
    record("          gwflow.canals not found (canal seepage not simulated)");
    return;
  }
  record("          canal-->groundwater seepage (gwflow.canals found)");
  // A canal is handled in one of two ways. One fed by channels is reached from the channel through
  // chan_canals and then canal_cells; one without a channel has its properties copied into each of
  // its cells, which stand in a plain list.
  std::vector<std::pair<int, GWFLOW_CHANNEL_CANAL>> fed;
  std::vector<std::pair<int, GWFLOW_CANAL_CELL_LINK>> linked_cells;
  std::vector<GWFLOW_CANAL_CELL> unlinked;
  {
    GwInput f("gwflow.canals", plat::GWFLOW_CANALS_UNIT);
    f.word("the title of the canals");
    c.ncanal = f.count("the number of canals");
    f.word("the column heading of the canals");
    canal_unlinked.allocate(1, c.ncanal, 0);
    unlinked_canal_data.allocate(1, c.ncanal, 1, 5, 0.0f);
    struct CanalLine {
      int id, chan;
      GWFLOW_CHANNEL_CANAL canal;
    };
    // The lines are held back until the whole section is read, because a canal may be named on
    // several lines and a later one can still mark it as unlinked.
    std::vector<CanalLine> canals;
    for (int k = 1; k <= c.ncanal; ++k) {
      long long id = 0, chan = 0;
      GWFLOW_CHANNEL_CANAL canal;
      f.read_line("canal line " + std::to_string(k) + " (id, channel, width, depth, bed thickness, first day, last day)", id,
             chan, canal.width, canal.depth, canal.bed_thk, canal.day_beg, canal.day_end);
      canal.canal = checked_number(f.place(), id, 1, c.ncanal, "canal id");
      // The seeping area is the width times the length in the cell; the canal bottom lies the
      // depth below its water surface.
      if (!(canal.width >= 0.0f) || !(canal.depth >= 0.0f)) {
        f.fail("the width " + std::to_string(canal.width) + " and depth " + std::to_string(canal.depth) +
               " of canal " + std::to_string(canal.canal) + " must not be below 0");
      }
      // The seepage divides by the bed thickness.
      if (!(canal.bed_thk > 0.0f)) {
        f.fail("the bed thickness " + std::to_string(canal.bed_thk) + " of canal " + std::to_string(canal.canal) +
               " must be above 0");
      }
      // Exactly 0 means no channel. Other values, negative ones included, must pass the check
      // against 1 to nchan.
      const int ch = chan == 0 ? 0 : checked_number(f.place(), chan, 1, nchan, "channel");
      if (ch == 0) {
        canal_unlinked(canal.canal) = 1;
        // The two days are stored as reals to share one table with the sizes, and are turned back
        // into integers when the canal's cells are read. If a canal has several lines without a
        // channel, the last one sets its data.
        const float data[5] = {canal.width, canal.depth, canal.bed_thk, static_cast<float>(canal.day_beg),
                               static_cast<float>(canal.day_end)};
        for (int j = 1; j <= 5; ++j) unlinked_canal_data(canal.canal, j) = data[j - 1];
      }
      canals.push_back({canal.canal, ch, canal});
    }
    // A canal that some line leaves without a channel is fed by none.
    for (const CanalLine& l : canals) {
      // For example, if canal 2 is listed with channel 5 and again with channel 0, neither line is
      // added, and its cells go to the unlinked list.
      if (canal_unlinked(l.id) == 0) fed.push_back({l.chan, l.canal});
    }
    f.word("the title of the canal zones");
    c.ncanal_zone = f.count("the number of canal zones");
    canal_zone_k.allocate(1, c.ncanal_zone, 0.0f);
    for (int z = 1; z <= c.ncanal_zone; ++z) {
      int number = 0;
      // Zones are told apart by their order in the file; the number on the line is read but does
      // not choose the entry.
      f.read_line("canal zone " + std::to_string(z), number, canal_zone_k(z));
      if (!(canal_zone_k(z) >= 0.0f)) {
        f.fail("the bed conductivity " + std::to_string(canal_zone_k(z)) + " of canal zone " + std::to_string(z) +
               " must not be below 0");
      }
    }
    f.word("the title of the canal cells");
    c.ncanal_cell = f.count("the number of canal-cell lines");
    f.word("the heading of the canal cells");
    for (int k = 1; k <= c.ncanal_cell; ++k) {
      long long cell = 0, id = 0, zone = 0;
      float len = 0.0f, elev = 0.0f;
      f.read_line("canal-cell line " + std::to_string(k) + " (cell, canal, length, elevation, zone)", cell, id, len, elev,
             zone);
      const int canal = checked_number(f.place(), id, 1, c.ncanal, "canal id");
      if (!(len >= 0.0f)) f.fail("the canal length " + std::to_string(len) + " in the cell must not be below 0");
      // Canal, length and zone are checked before the cell is looked at, so even a line that is
      // passed over for having no cell must hold valid values for them.
      const float bed_k = canal_zone_k(checked_number(f.place(), zone, 1, c.ncanal_zone, "canal zone"));
      // A line of no cell (0 or less, or a grid position that holds no cell) is passed over.
      const int i = cell < 1 ? 0 : input_cell(f.place(), cell, "canal cell", NoCell::zero);
      if (i == 0) continue;
      // This relies on the canal section having been read in full, as the mark and the five stored
      // values are final only then.
      if (canal_unlinked(canal) == 1) {
        GWFLOW_CANAL_CELL u;
        u.cell = i;
        u.width = unlinked_canal_data(canal, 1);
        u.depth = unlinked_canal_data(canal, 2);
        u.bed_thk = unlinked_canal_data(canal, 3);
        u.len = len;
        u.elev = elev;
        u.bed_k = bed_k;
        u.day_beg = static_cast<int>(unlinked_canal_data(canal, 4));
        u.day_end = static_cast<int>(unlinked_canal_data(canal, 5));
        unlinked.push_back(u);
      } else {
        // The link keeps what differs from cell to cell; width, depth, bed thickness and days stay
        // with the canal entry in chan_canals.
        linked_cells.push_back({canal, GWFLOW_CANAL_CELL_LINK{i, len, elev, bed_k}});
      }
    }
  }
  // A canal listed with two channels appears in both of their groups, while its cells are stored
  // once under the canal number.
  chan_canals.assign(nchan, fed);
  canal_cells.assign(c.ncanal, linked_cells);
  c.nunlinked_canal_cell = static_cast<int>(unlinked.size());
  unlinked_canal_cells.allocate(1, c.nunlinked_canal_cell);
  // The vector counts from 0 and the module array from 1, hence the shift. With no unlinked cells
  // the array is empty and the loop does not run.
  for (int k = 1; k <= c.nunlinked_canal_cell; ++k) unlinked_canal_cells(k) = unlinked[static_cast<std::size_t>(k - 1)];
  open_flux_files(Term::canl);
}

}  // namespace gwflow_setup
