// The end of the set-up: balance files, cell groups and HUC12 sums; the HRUs' recharge delay,
// the initial heads and solute masses with the state files; stream observations and the
// hydrograph-separation file.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_input.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_outputs.h"
#include "gwflow/gwflow_stages.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"

using namespace gwflow_module;
using gwflow_input::GwInput;

namespace gwflow_setup {

namespace {

// Columns of the solute balances and terms of the HUC12 balances.
constexpr int kSoluteColumns = 19;
constexpr int kHuc12Terms = 15;
// The group number is written in two columns of the group file's name, and the group files take
// the units 1401 to 1499.
constexpr int kMostGroups = 99;

// Group membership is gathered as (group, cell) pairs across all groups and handed to group_cell
// once at the end. A group's area grows by one cell area for each entry read, so a cell listed in
// two groups counts in full in both, and one listed twice in a group counts twice there.
void read_groups() {
  auto& c = gw_control;
  c.group_flag = gwflow_input::input_exists("gwflow.wbgroups") ? 1 : 0;
  if (c.group_flag == 0) return;
  GwInput f("gwflow.wbgroups", plat::GWFLOW_INPUT_UNIT);
  f.skip("the title");
  c.ngroup = f.count("the number of cell groups", INT_MIN);
  if (c.ngroup > kMostGroups) {
    f.fail(std::to_string(c.ngroup) + " cell groups; at most " + std::to_string(kMostGroups) + " can be reported");
  }
  int most_cells = 0;
  f.read("the largest number of cells of a group", most_cells);
  group_area.allocate(1, c.ngroup, 0.0f);
  std::vector<std::pair<int, int>> members;
  for (int n = 1; n <= c.ngroup; ++n) {
    const std::string group = "cell group " + std::to_string(n);
    f.skip("the label of " + group);
    const int count = f.count("the number of cells of " + group);
    for (int k = 1; k <= count; ++k) {
      long long given = 0;
      f.read(group + ", cell " + std::to_string(k), given);
      const int cell = input_cell(f.place(), given, "cell");
      members.push_back({n, cell});
      group_area(n) += gw_cell(cell).area;
    }
    // Opened only after the cell loop, because the file is given the group's finished area.
    open_group_file(n, group_area(n));
  }
  group_cell.assign(c.ngroup, members);
}

// Weight of the previous day's delayed recharge. gwflow_hru_to_cells forms delayed = (1 - f) x
// today + f x previous, so a delay of 10 days gives f = exp(-0.1) = 0.905 and lets about 9.5 % of
// today's recharge through. The delay must not be 0; callers add a tiny amount.
float delay_factor(float delay) { return std::exp(-1.0f / delay); }

void set_recharge_delay() {
  const auto& c = gw_control;
  const int nhru = hru_count();
  record("");
  record("     final preparations...");
  record("          map recharge delay to HRUs");
  // gwflow_hru_to_cells returns at once while either of these arrays is unallocated. The zero
  // start means that no recharge is carried over from before the first day.
  hru_delay_fac.allocate(1, nhru, 0.0f);
  hru_rech_delayed.allocate(1, nhru, 0.0f);
  // Default: the mean delay of all cells, whatever their status. A grid without cells has no
  // delay: the recharge reaches the water table the same day.
  float sum = 0.0f;
  for (int i = 1; i <= c.ncell; ++i) sum += cell_delay(i);
  const float mean = c.ncell > 0 ? sum / static_cast<float>(c.ncell) : 0.0f;
  // The added 0.000001 keeps a zero delay from dividing by zero: exp(-1000000) underflows to 0, so
  // nothing is carried to the next day.
  hru_delay_fac.fill(delay_factor(mean + 0.000001f));
  // With landscape-unit links every HRU keeps the mean delay, and so does an HRU without linked
  // cells in the other case.
  if (c.lsu_link_flag == 0) {
    // The last listed cell of an HRU decides its delay.
    for (int h = 1; h <= nhru; ++h) {
      const int n = hru_cells.ncon(h);
      if (n >= 1) hru_delay_fac(h) = delay_factor(cell_delay(hru_cells(h, n).cell) + 0.000001f);
    }
  }
}

void set_initial_state() {
  const auto& c = gw_control;
  // Heads come first, since the masses below and the check in check_time_step are computed from
  // them.
  for (GWFLOW_CELL& g : gw_cell) g.head = g.head_ini;
  if (c.solute_flag != 1) return;
  for (int i = 1; i <= c.ncell; ++i) {
    const GWFLOW_CELL& g = gw_cell(i);
    // Boundary cells (status 2) get a mass too; only cells with a status below 1 are passed over.
    if (g.status < 1) continue;
    // Water above the bottom: a head of 12 over a bottom of 2, with area 10000 and sy 0.2, holds
    // 20000 m3; at a concentration of 5 the mass is 100000. solute_step later derives the
    // concentration from the mass, so the two must agree from the start.
    const float volume = g.head > g.bottom ? (g.head - g.bottom) * g.area * g.sy : 0.0f;
    for (int s = 1; s <= c.n_solutes; ++s) gw_solute(s, i).mass = volume * gw_solute(s, i).conc;
  }
}

void stream_observations() {
  auto& c = gw_control;
  const int nchan = channel_count();
  c.streamobs_found = gwflow_input::input_exists("gwflow.streamobs");
  if (c.streamobs_found) {
    GwInput f("gwflow.streamobs", plat::GWFLOW_STREAMOBS_UNIT);
    open_obs_flow_file();
    f.skip("the title");
    c.nobs_chan = f.count("the number of observed channels");
    if (c.nobs_chan >= 1) {
      // A negative number of years becomes 0, which leaves no months to size or read.
      const int nbyr = std::max(time_module::sim_time.nbyr, 0);
      // The file needs one row of flows for each month of each simulated year, so 3 years take 36
      // rows.
      c.nmonth_sim = 12 * nbyr;
      obs_chan.allocate(1, c.nobs_chan, 0);
      obs_flow_mo.allocate(1, c.nobs_chan, 1, c.nmonth_sim, 0.0f);
      sim_flow_mo.allocate(1, c.nobs_chan, 1, c.nmonth_sim, 0.0f);
      sim_flow_counted.allocate(1, c.nmonth_sim, 0);
      obs_chan_flow_sum.allocate(1, c.nobs_chan, 0.0);
      for (int k = 1; k <= c.nobs_chan; ++k) {
        long long chan = 0;
        f.read("observed channel " + std::to_string(k), chan);
        obs_chan(k) = checked_number(f.place(), chan, 1, nchan, "channel");
      }
      f.skip("the heading of the period split");
      f.read("the period split switch", c.fit_split);
      // The number of years stands in the file only when the switch is 1; otherwise the next line
      // read is the heading of the monthly flows.
      if (c.fit_split == 1) {
        long long years = 0;
        f.read("the years of the calibration period", years);
        c.calib_years = checked_number(f.place(), years, 0, nbyr, "the calibration period in years");
      }
      f.skip("the heading of the monthly flows");
      // A month's row is read into this zero-based buffer and then spread over the one-based
      // (channel, month) array.
      std::vector<float> flows(static_cast<std::size_t>(c.nobs_chan));
      for (int m = 1; m <= c.nmonth_sim; ++m) {
        f.read_n("the observed flows of month " + std::to_string(m), flows.data(), c.nobs_chan);
        for (int k = 1; k <= c.nobs_chan; ++k) obs_flow_mo(k, m) = flows[static_cast<std::size_t>(k - 1)];
      }
      c.obs_month = 1;
    }
  }
  // Needed with or without observed flows, so it stands outside the test for the observation file.
  chan_hydsep_flag.allocate(1, nchan, 0);
  open_hydsep_file();
}

}  // namespace

void balance_setup() {
  auto& c = gw_control;
  record("");
  record("     initialize groundwater balance files and arrays");
  c.watershed_area = object_counts_module::tot_area;
  open_water_balance_files();
  read_groups();
  if (c.huc12_flag) {
    open_huc12_files();
    huc12_tot.allocate(1, kHuc12Terms, 1, outlet_count(), 0.0f);
    huc12_mo.allocate(1, kHuc12Terms, 1, outlet_count(), 0.0f);
  }
  if (c.heat_flag == 1) {
    record("");
    record("     initialize groundwater heat balance files and arrays");
    open_heat_balance_files();
  }
  if (c.solute_flag == 1) {
    solute_bal_yr.allocate(1, kSoluteColumns, 1, c.n_solutes, 0.0f);
    solute_bal_aa.allocate(1, kSoluteColumns, 1, c.n_solutes, 0.0f);
    for (int s = 1; s <= c.n_solutes; ++s) open_solute_balance_files(s);
  }
}

// The explicit head solution is stable while a sub-step is shorter than Sy x area over the sum of
// the face conductances of a cell (at the starting heads); a longer time step is warned about.
void check_time_step() {
  const auto& c = gw_control;
  double limit = 0.0;
  bool found = false;
  for (int i = 1; i <= c.ncell; ++i) {
    const auto& ci = gw_cell(i);
    // Boundary cells are held at their initial head by head_step, so they set no limit of their
    // own.
    if (ci.status != 1) continue;
    double cond = 0.0;
    for (int j = 1; j <= gw_nbr.ncon(i); ++j) {
      const auto& cn = gw_cell(gw_nbr(i, j).nbr_id);
      // The same faces that head_step leaves out; the two tests must stay alike for the limit to
      // match the solution.
      if (cn.status == 0 || (cn.status == 2 && c.bc_type == 2)) continue;
      const double w = std::sqrt(std::min(ci.area, cn.area));
      const double d = std::hypot(ci.x - cn.x, ci.y - cn.y);
      // Harmonic mean, as in head_step: conductivities of 10 and 2.5 give 4, and one zero
      // conductivity closes the face.
      const double k = (ci.k + cn.k) > 0.0f ? 2.0 * ci.k * cn.k / (ci.k + cn.k) : 0.0;
      const double b = 0.5 * (std::max(0.0f, ci.head - ci.bottom) + std::max(0.0f, cn.head - cn.bottom));
      if (d > 0.0) cond += k * w * b / d;
    }
    // A cell with no open face or no saturated thickness exchanges nothing and sets no limit.
    if (!(cond > 0.0)) continue;
    // With sy 0.2, area 10000 and four faces of conductance 100, the limit is 2000 / 400 = 5 days.
    const double cell_limit = ci.sy * ci.area / cond;
    if (!found || cell_limit < limit) limit = cell_limit;
    found = true;
  }
  // The sub-step that gwflow_simulate really takes: a ts of 0.3 gives ceil(3.33) = 4 sub-steps of
  // 0.25 days. The small subtraction keeps rounding just above a whole number from adding a
  // sub-step. Change both places together.
  const double step = 1.0 / std::ceil(1.0 / c.ts - 1e-6);
  if (found && step > limit) {
    const std::string text = "gwflow: the time step " + std::to_string(c.ts) +
                             " days exceeds the stable explicit step of " + std::to_string(limit) + " days";
    record(text);
    plat::note(plat::NoteEffect::informs, text);
  }
}

void final_setup() {
  const auto& c = gw_control;
  set_recharge_delay();
  set_initial_state();
  check_time_step();
  // Work array with one value per cell; gwflow_simulate allocates it again if its size does not
  // match the grid.
  grid_work.allocate(1, c.ncell, 0.0f);
  open_head_state_files();
  if (c.heat_flag == 1) open_temp_state_files();
  if (c.solute_flag == 1) open_conc_state_files();
  record("          prepare output files for monthly and annual average groundwater head");
  open_head_average_files();
  if (c.heat_flag == 1) {
    record("          prepare output files for monthly and annual average groundwater temperature");
    open_temp_average_files();
  }
  if (c.solute_flag == 1) {
    record("          prepare output files for monthly and annual average solute conc.");
    open_conc_average_files();
  }
  stream_observations();
  record("");
  record("");
  record("record of daily gwflow use...");
  record("");
}

}  // namespace gwflow_setup
