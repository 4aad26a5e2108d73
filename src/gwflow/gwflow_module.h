// gwflow module state: the control values, the grid cells with their neighbours and source and
// sink terms, the lookup grids of a structured grid, and the tables that tie the cells to
// channels, HRUs, landscape units, HUC12 areas, reservoirs, wetlands, floodplains, canals, tile
// drains, pumps and observation wells. The set-up fills it once; the daily solution and the
// exchange routines of the objects read and change it.
//
// Units: lengths and elevations m, areas m2, volumes m3, flows m3/day, heat J, solute mass g,
// concentrations g/m3. Signs: positive adds water, heat or mass to the aquifer.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "platform/farray.h"
#include "platform/fchar.h"
#include "platform/unit_numbers.h"

namespace gwflow_module {

using plat::GWFLOW_RECORD_UNIT;

// Lists of groups 1..n (the cells of a channel, the links of an HRU, ...) held one group after
// another in one store, so that a daily walk over a group's list reads contiguous memory.
// Group g owns entries 1..ncon(g), in the order in which they were given. A list that was
// never built answers 0 entries for every group.
template <class T>
class GroupedList {
 public:
  // Builds the list of n groups from (group, entry) pairs, each group's entries in the order
  // of the pairs (a counting pass, the sizing and a filling pass, as one step).
  void assign(int n, const std::vector<std::pair<int, T>>& entries) {
    start_.allocate(1, n + 1, 0);
    for (const auto& e : entries) {
      if (e.first < 1 || e.first > n) plat::bounds_fail("grouped list group", e.first, 1, n);
      start_(e.first + 1) += 1;
    }
    start_(1) = 0;
    for (int g = 1; g <= n; ++g) start_(g + 1) += start_(g);
    std::vector<int> fill(static_cast<std::size_t>(n) + 1, 0);
    v_.assign(entries.size(), T{});
    for (const auto& e : entries) {
      const int g = e.first;
      v_[static_cast<std::size_t>(start_(g) + fill[static_cast<std::size_t>(g)]++)] = e.second;
    }
  }
  // n groups, all empty.
  void allocate_empty(int n) { assign(n, {}); }
  bool allocated() const { return start_.allocated(); }
  int groups() const { return start_.allocated() ? start_.ubound() - 1 : 0; }
  int ncon(int g) const {
    if (!start_.allocated()) return 0;
    PLAT_CHECK_BOUND("grouped list group", g, 1, start_.ubound() - 1);
    return start_(g + 1) - start_(g);
  }
  int total() const { return static_cast<int>(v_.size()); }
  T& operator()(int g, int k) { return v_[index(g, k)]; }
  const T& operator()(int g, int k) const { return v_[index(g, k)]; }

 private:
  std::size_t index(int g, [[maybe_unused]] int k) const {
    PLAT_CHECK_BOUND("grouped list entry", k, 1, ncon(g));
    return static_cast<std::size_t>(start_(g) + k - 1);
  }
  plat::Array1<int> start_;  // 1..n+1: offset of each group's first entry; start_(n + 1) is the total
  std::vector<T> v_;
};

// ---- Control values ------------------------------------------------------------------------

struct GWFLOW_CONTROL {
  plat::Chr<15> grid_type = "";  // "structured" or "unstructured"
  int nrow = 0;                  // rows and columns of a structured grid
  int ncol = 0;
  int ncell = 0;                 // cells
  int nactive = 0;               // cells whose status is 1 or more
  int bc_type = 0;               // 2: no flow across faces to boundary cells
  int conn_type = 0;             // 1 HRU-cell links, 2 landscape-unit links
  int lsu_link_flag = 0;         // 1: the landscape-unit links of "gwflow.lsucell" are in use
  int lsucell_unit = 0;          // unit of "gwflow.lsucell"
  int soil_flag = 0;             // groundwater-to-soil transfer
  int satx_flag = 0;             // saturation-excess flow
  int pumpex_flag = 0;           // specified pumping ("gwflow.pumpex")
  int tile_flag = 0;             // tile drainage ("gwflow.tiles")
  int resv_flag = 0;             // groundwater-reservoir exchange ("gwflow.rescells")
  int wetl_flag = 0;             // groundwater outflow to wetlands
  int fpln_flag = 0;             // floodplain exchange ("gwflow.floodplain")
  int canl_flag = 0;             // canal seepage ("gwflow.canals")
  int solute_flag = 0;           // solute transport ("gwflow.solutes")
  float ts = 0.0f;               // time step of the head solution, days
  int print_day = 0;             // daily, yearly and average-annual balance files
  int print_yr = 0;
  int print_aa = 0;
  int out_cols = 0;              // values per line of the grid outputs of an unstructured grid
  float stream_bed = 0.0f;       // depth of the streambed below a channel cell's channel elevation, m
  int nchancell = 0;             // channel-cell links (gwflow objects)
  int nout_times = 0;            // output times of the state grids
  int out_time_next = 0;         // next output time
  int nobs = 0;                  // observation cells
  bool qern_found = false;       // "qern_annual_head" exists
  int pump_day = 0;              // simulated day of the specified pumping, from 1
  int heat_flag = 0;             // heat transport ("gwflow.heat" exists)
  float heat_cond = 0.0f;        // heat conduction coefficient
  int n_solutes = 0;             // solutes: no3, p, the salt ions, the other constituents
  int salt_flag = 0;             // salt ions join the solutes
  int cs_flag = 0;               // other constituents join the solutes
  bool minerals_flag = false;    // "gwflow.solutes.minerals" exists
  int n_minerals = 0;            // minerals per cell
  int n_tsub = 0;                // transport sub-steps per head step
  float disp_coef = 0.0f;        // dispersion coefficient, m2/day
  int satx_count = 0;            // cell-days of saturation-excess flow since the last report
  bool pump_obs_found = false;   // "gwflow.hru_pump_observe" exists
  int pump_obs_unit = 0;
  int npump_obs = 0;             // HRUs whose daily pumping is written
  int npumpex = 0;               // specified pumps
  float tile_depth = 0.0f;       // drain depth below the ground surface, m
  float tile_cond1 = 0.0f;       // the two factors of the drain conductance
  float tile_cond2 = 0.0f;
  int tile_groups_on = 0;        // 1: tile cell groups are listed
  int ntile_group = 0;           // tile cell groups
  float res_bed_thk = 0.0f;      // reservoir bed thickness, m
  float res_bed_k = 0.0f;        // reservoir bed hydraulic conductivity, m/day
  int nres_cell = 0;             // reservoir-cell lines
  int nfpln_cell = 0;            // floodplain lines
  int ncanal = 0;                // canals
  int ncanal_zone = 0;           // canal bed-conductivity zones
  int ncanal_cell = 0;           // canal-cell lines
  int nunlinked_canal_cell = 0;  // cells of canals that no channel feeds
  int n_lsu = 0;                 // landscape units of "gwflow.lsucell"
  bool huc12_flag = false;       // HUC12 links of "gwflow.huc12cell" are in use
  int group_flag = 0;            // "gwflow.wbgroups" exists
  int ngroup = 0;                // cell groups of the balance
  float watershed_area = 0.0f;   // watershed area, ha
  bool streamobs_found = false;  // "gwflow.streamobs" exists
  int nobs_chan = 0;             // observed channels
  int nmonth_sim = 0;            // months of the run
  int obs_month = 0;             // month whose simulated flows are stored next
  int fit_split = 0;             // 1: calibration and testing periods
  int calib_years = 0;           // years of the calibration period
};

// ---- Cells ---------------------------------------------------------------------------------

// One grid cell: 21 four-byte fields in this order.
struct GWFLOW_CELL {
  float elev = 0.0f;        // ground-surface elevation
  float thick = 0.0f;       // aquifer thickness (unstructured grids only)
  float bottom = 0.0f;      // aquifer bottom elevation
  float x = 0.0f;           // centre
  float y = 0.0f;
  float area = 0.0f;
  float head_ini = 0.0f;    // initial head; a boundary cell keeps it through the run
  float head = 0.0f;
  float k = 0.0f;           // hydraulic conductivity, m/day
  float sy = 0.0f;          // specific yield
  float exdp = 0.0f;        // extinction depth of groundwater evapotranspiration below elev
  int status = 0;           // 0 inactive, 1 active, 2 boundary
  int nnbr = 0;             // neighbour cells
  int tile_cell = 0;        // 1: the cell holds a tile drain
  float head_new = 0.0f;    // head at the end of the current sub-step
  float head_prev = 0.0f;   // head before the latest sub-step
  float stor = 0.0f;        // stored groundwater volume
  float vbef = 0.0f;        // stored volume before the day's solution
  float vaft = 0.0f;        // stored volume after the day's solution
  float head_sum_mo = 0.0f; // sums of the end-of-day heads of the month and the year
  float head_sum_yr = 0.0f;
};

// One neighbour of a cell: its number, the flow from it into the cell in the latest sub-step
// (m3/day) and the mean saturated thickness of the face (m).
struct GWFLOW_CELL_NEIGHBOUR {
  int nbr_id = 0;
  float nbr_q = 0.0f;
  float nbr_b = 0.0f;
};

// Slots of the water terms of a cell.
enum GwTerm {
  RECH = 0, GWET, GWSW, SWGW, SATX, SOIL, LATL, BNDR, PPAG, PPDF, PPEX, TILE, RESV, WETL, FPLN, CANL, TOTAL
};
inline constexpr int GW_TERM_SLOTS = 17;

// Fixed-size sets of terms indexed from slot 0.
template <int N>
struct TERM_SLOTS {
  float val[N] = {};
  float& operator()(int slot) {
    PLAT_CHECK_BOUND("term slot", slot, 0, N - 1);
    return val[slot];
  }
  float operator()(int slot) const {
    PLAT_CHECK_BOUND("term slot", slot, 0, N - 1);
    return val[slot];
  }
};

// The day's, month's or year's source and sink volumes of a cell, slots rech .. canl and total.
using GWFLOW_CELL_TERMS = TERM_SLOTS<GW_TERM_SLOTS>;

// ---- Links to channels and other water bodies ----------------------------------------------

// A channel-cell link of a channel's list.
struct GWFLOW_CHANNEL_CELL {
  int cell = 0;
  float len = 0.0f;      // channel length inside the cell
  float elev = 0.0f;     // channel elevation; the streambed lies stream_bed below it
  float bed_k = 0.0f;    // streambed hydraulic conductivity, m/day
  float bed_thk = 0.0f;  // streambed thickness
};

// A cell of a reservoir's list.
struct GWFLOW_RESERVOIR_CELL {
  int cell = 0;
  float elev = 0.0f;  // the cell's ground elevation
  float bed_k = 0.0f;
  float bed_thk = 0.0f;
};

// A floodplain cell of a channel's list.
struct GWFLOW_FLOODPLAIN_CELL {
  int cell = 0;
  float bed_k = 0.0f;  // floodplain bed hydraulic conductivity, m/day
  float area = 0.0f;   // floodplain area inside the cell, at most the cell's area
  int chan_link = 0;   // highest-numbered channel-cell link in the same cell, 0 for none
};

// A canal fed by a channel.
struct GWFLOW_CHANNEL_CANAL {
  int canal = 0;
  float width = 0.0f;
  float depth = 0.0f;    // water depth
  float bed_thk = 0.0f;
  int day_beg = 0;       // active window, days of the year, both ends included
  int day_end = 0;
};

// A cell of a canal fed by a channel.
struct GWFLOW_CANAL_CELL_LINK {
  int cell = 0;
  float len = 0.0f;    // canal length inside the cell
  float elev = 0.0f;   // water-surface elevation; the bottom lies depth below it
  float bed_k = 0.0f;
};

// A cell of a canal that no channel feeds: nine four-byte fields in this order.
struct GWFLOW_CANAL_CELL {
  int cell = 0;
  float width = 0.0f;
  float depth = 0.0f;
  float bed_thk = 0.0f;
  float len = 0.0f;
  float elev = 0.0f;
  float bed_k = 0.0f;
  int day_beg = 0;
  int day_end = 0;
};

// A pumping period of a specified pump: first and last simulated day and rate (m3/day).
struct GWFLOW_PUMP_PERIOD {
  int day_beg = 0;
  int day_end = 0;
  float rate = 0.0f;
};

// ---- Heat and solutes ----------------------------------------------------------------------

struct GWFLOW_HEAT_CELL {
  float heat_start = 0.0f;   // heat at the start of the step, J
  float temp = 0.0f;         // groundwater temperature, deg C
  float temp_new = 0.0f;     // temperature at the end of the current sub-step
  float temp_prev = 0.0f;    // temperature before the latest sub-step
  float heat_bef = 0.0f;     // heat before and after the day's solution, J
  float heat_aft = 0.0f;
  float temp_sum_mo = 0.0f;  // sums of the end-of-day temperatures of the month and the year
  float temp_sum_yr = 0.0f;
};

// One solute of a cell.
struct GWFLOW_SOLUTE {
  float mass = 0.0f;         // g
  float conc_ini = 0.0f;     // initial concentration, g/m3
  float conc = 0.0f;         // g/m3
  float conc_new = 0.0f;     // concentration at the end of the current sub-step
  float mass_bef = 0.0f;     // mass at the start and the end of the day
  float mass_aft = 0.0f;
  float conc_sum_mo = 0.0f;  // sums of the end-of-day concentrations of the month and the year
  float conc_sum_yr = 0.0f;
};

// Reaction parameters of a cell for the other constituents.
struct GWFLOW_CS_CELL {
  float rxn_par[7] = {};  // rows 1, 3, 4, 5, 6, 8 and 10 of the cell's reaction group
  int nmat = 0;           // reactive materials (their presence and values: mat_on, mat_par)
  float& rxn(int i) {
    PLAT_CHECK_BOUND("reaction parameter", i, 1, 7);
    return rxn_par[i - 1];
  }
};

// ---- Links to HRUs, landscape units and HUC12 areas ----------------------------------------

// A cell linked to an HRU: the share of the HRU's recharge that goes to it (overlap / HRU area)
// and the share of the cell that lies in the HRU (overlap / cell area).
struct GWFLOW_HRU_CELL {
  int cell = 0;
  float hru_cell_frac = 0.0f;
  float cell_hru_frac = 0.0f;
};

// A cell linked to a landscape unit: the share of the unit's recharge that goes to it.
struct GWFLOW_LSU_CELL {
  int cell = 0;
  float lsu_cell_frac = 0.0f;
};

// An HRU linked to a cell: overlap area / the area value of its line.
struct GWFLOW_CELL_HRU {
  int hru = 0;
  float cell_hru_area_frac = 0.0f;
};

// ---- Module state --------------------------------------------------------------------------

inline GWFLOW_CONTROL gw_control;

inline plat::Array1<GWFLOW_CELL> gw_cell;              // 1..ncell
inline GroupedList<GWFLOW_CELL_NEIGHBOUR> gw_nbr;      // neighbours of each cell
inline plat::Array1<GWFLOW_CELL_TERMS> gw_terms_day;   // 1..ncell
inline plat::Array1<GWFLOW_CELL_TERMS> gw_terms_mo;
inline plat::Array1<GWFLOW_CELL_TERMS> gw_terms_yr;

// Lookup grids of a structured grid (row, column), and the cell of each position number.
inline plat::Array2<int> grid_status;
inline plat::Array2<int> grid_cell;
inline plat::Array1<int> grid_to_cell;
inline plat::Array2<float> grid_real;
inline plat::Array2<int> grid_int;

// Zone tables, by zone number.
inline plat::Array1<float> zone_k;        // aquifer hydraulic conductivity, m/day
inline plat::Array1<float> zone_sy;       // specific yield
inline plat::Array1<float> zone_bed_k;    // streambed hydraulic conductivity, m/day
inline plat::Array1<float> zone_bed_thk;  // streambed thickness, m

inline plat::Array1<float> cell_delay;    // recharge delay of each cell, days
inline plat::Array1<int> bnd_near_cell;   // nearest active cell of each boundary cell, 0 for none

// Output times of the state grids: calendar year and day of the year.
inline plat::Array1<int> out_year;
inline plat::Array1<int> out_day;

// Observation wells.
inline plat::Array1<int> obs_cell;
inline plat::Array1<int> obs_cell_given;  // the cells as the input gives them (grid positions on a structured grid)
inline plat::Array1<double> obs_well_id;
inline plat::Array1<float> obs_head_day;
inline plat::Array2<float> obs_head_ann;  // observed yearly heads, column j for year 1919 + j
inline plat::Array2<float> obs_head_doy;  // by observation cell and day of the year
inline plat::Array2<float> obs_sat_doy;
inline plat::Array2<float> obs_head_yr;   // by observation cell and year of the run
inline plat::Array2<float> obs_sat_yr;

// Channel-cell links, one entry per gwflow object.
inline plat::Array1<int> chan_cell_in;      // the cell as read (a position number on a structured grid)
inline plat::Array1<float> chan_cell_elev;
inline plat::Array1<int> chan_cell_chan;
inline plat::Array1<float> chan_cell_len;
inline plat::Array1<int> chan_cell_zone;
inline plat::Array1<int> chan_cell;         // the cell number
inline plat::Array1<float> chan_cell_bed_k;
inline plat::Array1<float> chan_cell_bed_thk;
inline plat::Array1<int> chan_cell_line;    // line of "gwflow.chancells" that gave the link, for messages

// Per-HRU exchange values of the day (mm).
inline plat::Array1<float> hru_gw_rech;
inline plat::Array1<float> hru_gw_et;

// Channel exchange, nearest channels and saturation excess.
inline GroupedList<GWFLOW_CHANNEL_CELL> chan_cells;  // by channel
inline plat::Array1<float> cell_nearest_chan;        // channel number held as a real, 0 for none
inline GroupedList<int> satx_cells;                  // by channel

// Pumping.
inline plat::Array1<float> hru_pump_day;
inline plat::Array1<float> hru_pump_mo;
inline plat::Array1<float> hru_pump_yr;
inline plat::Array2<float> hru_pump_by_month;  // HRU x month of the run
inline plat::Array2<float> hru_pump_by_year;   // HRU x year of the run
inline plat::Array1<int> pump_obs_hru;
inline plat::Array1<float> pump_obs_day;
inline plat::Array1<int> pumpex_cell;
inline GroupedList<GWFLOW_PUMP_PERIOD> pumpex_period;  // by pump; pumpex_nper is its count

// Tile drains.
inline GroupedList<int> tile_group_cell;  // by tile cell group
inline GroupedList<int> tile_cells;       // by channel

// Reservoirs and wetlands.
inline GroupedList<GWFLOW_RESERVOIR_CELL> res_cells;  // by reservoir
// Wetland bed thickness, m, by wetland-hydrology record (one entry per HRU).
inline plat::Array1<float> wetl_bed_thk;

// Floodplains and canals.
inline plat::Array1<int> fpln_cell;
inline plat::Array1<int> fpln_chan;
inline plat::Array1<float> fpln_k;
inline plat::Array1<float> fpln_area;
inline GroupedList<GWFLOW_FLOODPLAIN_CELL> fpln_cells;  // by channel
inline plat::Array1<int> canal_unlinked;                // by canal: 1 when no channel feeds it
inline plat::Array2<float> unlinked_canal_data;         // canal x (width, depth, bed thickness, first day, last day)
inline plat::Array1<float> canal_zone_k;
inline GroupedList<GWFLOW_CHANNEL_CANAL> chan_canals;   // by channel
inline GroupedList<GWFLOW_CANAL_CELL_LINK> canal_cells; // by canal
inline plat::Array1<GWFLOW_CANAL_CELL> unlinked_canal_cells;

// Heat.
inline plat::Array1<GWFLOW_HEAT_CELL> gw_heat;
inline plat::Array1<TERM_SLOTS<17>> heat_terms_day;
inline plat::Array1<TERM_SLOTS<16>> heat_terms_yr;
inline plat::Array1<float> obs_temp;
inline plat::Array1<float> hru_rech_heat;

// Solutes.
inline plat::Array1<plat::Chr<16>> solute_name;     // 1..n_solutes
inline plat::Array1<float> sol_retard;
inline plat::Array1<float> sol_rate;
inline plat::Array1<float> sol_canal_conc;
inline plat::Array2<GWFLOW_SOLUTE> gw_solute;       // solute x cell
inline plat::Array2<float> gw_minerals;             // mineral x cell, weight percent
inline plat::Array1<GWFLOW_CS_CELL> gw_cs;
inline plat::Array2<int> mat_on;                    // material x cell
inline plat::Array2<float> mat_par1;
inline plat::Array2<float> mat_par2;
inline plat::Array2<float> mat_par3;
inline plat::Array1<int> cs_group;
inline plat::Array2<TERM_SLOTS<19>> sol_terms_day;  // solute x cell
inline plat::Array2<TERM_SLOTS<18>> sol_terms_yr;
inline plat::Array2<float> hru_rech_mass;           // HRU x solute, kg/ha
inline plat::Array2<float> hru_perc_mass;
inline plat::Array3<float> hru_gw_soil_mass;        // HRU x soil layer (1..20) x solute
inline plat::Array2<float> obs_conc;                // observation cell x solute

// Links of HRUs, landscape units and HUC12 areas.
inline plat::Array1<int> lsu_in_grid;
inline GroupedList<GWFLOW_LSU_CELL> lsu_cells;      // by landscape unit
inline plat::Array1<int> hru_in_grid;
inline GroupedList<GWFLOW_HRU_CELL> hru_cells;      // by HRU
inline plat::Array1<double> huc12_code;
inline GroupedList<int> huc12_hru;                  // by HUC12
inline plat::Array1<int> huc12_use;
inline GroupedList<int> huc12_cell;                 // by HUC12
inline plat::Array1<int> cell_in_huc12;
inline plat::Array1<int> cell_rech_flag;
inline GroupedList<GWFLOW_CELL_HRU> cell_hru;       // by cell

// Balances.
inline GroupedList<int> group_cell;         // by cell group
inline plat::Array1<float> group_area;      // by cell group, m2
inline plat::Array2<float> huc12_tot;       // term x HUC12
inline plat::Array2<float> huc12_mo;
inline plat::Array2<float> solute_bal_yr;   // column x solute
inline plat::Array2<float> solute_bal_aa;
inline std::array<float, 17> gw_bal_yr = {};    // year sums of dvol, rech .. fpln, ppdf (mm)
inline std::array<float, 17> gw_bal_aa = {};    // whole-run sums of the same columns (mm)
inline std::array<float, 17> heat_bal_yr = {};  // year sums of hdel, rech .. fpln (MJ)
inline std::array<float, 17> heat_bal_aa = {};
inline float wt_depth_avg = 0.0f;   // the day's average depth to the water table, m
inline float temp_avg = 0.0f;       // the day's average groundwater temperature, deg C
// Recharge that found no active cell to enter (m3): the day's volume and the run's total.
inline double rech_unplaced_day = 0.0;
inline double rech_unplaced_total = 0.0;
inline bool rech_unplaced_warned = false;
// The day's tile-drain cell groups: outflow (m3/s), solute mass (g/day, negative leaving the
// aquifer) and concentration (g/m3) of the first two solutes.
// Days added to the month and year sums of heads, temperatures, concentrations and terms.
inline int days_mo = 0;
inline int days_yr = 0;
inline plat::Array1<float> grid_work;  // one value per cell, for the grid outputs
inline std::array<float, 50> tile_group_flow = {};
inline std::array<std::array<float, 50>, 2> tile_group_mass = {};
inline std::array<std::array<float, 50>, 2> tile_group_conc = {};

// Recharge delay.
inline plat::Array1<float> hru_delay_fac;
inline plat::Array1<float> hru_rech_delayed;

// Stream observations and hydrograph separation.
inline plat::Array1<int> obs_chan;
inline plat::Array2<float> obs_flow_mo;   // observed channel x month of the run
inline plat::Array2<float> sim_flow_mo;
inline plat::Array1<int> chan_hydsep_flag;
// The observed channels' flow (m3/s) summed over the days of the current month, with the day
// count, and per stored month 1 when it lies after the warm-up years (only those are compared).
inline plat::Array1<double> obs_chan_flow_sum;
inline int obs_chan_flow_days = 0;
inline plat::Array1<int> sim_flow_counted;
// The observation cells' heads and saturated thickness summed over the days of the current year,
// with the day count.
inline plat::Array1<double> obs_head_sum;
inline plat::Array1<double> obs_sat_sum;
inline int obs_days_yr = 0;

inline void reset_gwflow_module() {
  gw_control = {};
  gw_cell = {};
  gw_nbr = {};
  gw_terms_day = {};
  gw_terms_mo = {};
  gw_terms_yr = {};
  grid_status = {};
  grid_cell = {};
  grid_to_cell = {};
  grid_real = {};
  grid_int = {};
  zone_k = {};
  zone_sy = {};
  zone_bed_k = {};
  zone_bed_thk = {};
  cell_delay = {};
  bnd_near_cell = {};
  out_year = {};
  out_day = {};
  obs_cell = {};
  obs_cell_given = {};
  obs_well_id = {};
  obs_head_day = {};
  obs_head_ann = {};
  obs_head_doy = {};
  obs_sat_doy = {};
  obs_head_yr = {};
  obs_sat_yr = {};
  chan_cell_in = {};
  chan_cell_elev = {};
  chan_cell_chan = {};
  chan_cell_len = {};
  chan_cell_zone = {};
  chan_cell = {};
  chan_cell_bed_k = {};
  chan_cell_bed_thk = {};
  chan_cell_line = {};
  hru_gw_rech = {};
  hru_gw_et = {};
  chan_cells = {};
  cell_nearest_chan = {};
  satx_cells = {};
  hru_pump_day = {};
  hru_pump_mo = {};
  hru_pump_yr = {};
  hru_pump_by_month = {};
  hru_pump_by_year = {};
  pump_obs_hru = {};
  pump_obs_day = {};
  pumpex_cell = {};
  pumpex_period = {};
  tile_group_cell = {};
  tile_cells = {};
  res_cells = {};
  wetl_bed_thk = {};
  fpln_cell = {};
  fpln_chan = {};
  fpln_k = {};
  fpln_area = {};
  fpln_cells = {};
  canal_unlinked = {};
  unlinked_canal_data = {};
  canal_zone_k = {};
  chan_canals = {};
  canal_cells = {};
  unlinked_canal_cells = {};
  gw_heat = {};
  heat_terms_day = {};
  heat_terms_yr = {};
  obs_temp = {};
  hru_rech_heat = {};
  solute_name = {};
  sol_retard = {};
  sol_rate = {};
  sol_canal_conc = {};
  gw_solute = {};
  gw_minerals = {};
  gw_cs = {};
  mat_on = {};
  mat_par1 = {};
  mat_par2 = {};
  mat_par3 = {};
  cs_group = {};
  sol_terms_day = {};
  sol_terms_yr = {};
  hru_rech_mass = {};
  hru_perc_mass = {};
  hru_gw_soil_mass = {};
  obs_conc = {};
  lsu_in_grid = {};
  lsu_cells = {};
  hru_in_grid = {};
  hru_cells = {};
  huc12_code = {};
  huc12_hru = {};
  huc12_use = {};
  huc12_cell = {};
  cell_in_huc12 = {};
  cell_rech_flag = {};
  cell_hru = {};
  group_cell = {};
  group_area = {};
  huc12_tot = {};
  huc12_mo = {};
  solute_bal_yr = {};
  solute_bal_aa = {};
  gw_bal_yr = {};
  gw_bal_aa = {};
  heat_bal_yr = {};
  heat_bal_aa = {};
  wt_depth_avg = 0.0f;
  temp_avg = 0.0f;
  rech_unplaced_day = 0.0;
  rech_unplaced_total = 0.0;
  rech_unplaced_warned = false;
  days_mo = 0;
  days_yr = 0;
  grid_work = {};
  tile_group_flow = {};
  tile_group_mass = {};
  tile_group_conc = {};
  hru_delay_fac = {};
  hru_rech_delayed = {};
  obs_chan = {};
  obs_flow_mo = {};
  sim_flow_mo = {};
  chan_hydsep_flag = {};
  obs_chan_flow_sum = {};
  obs_chan_flow_days = 0;
  sim_flow_counted = {};
  obs_head_sum = {};
  obs_sat_sum = {};
  obs_days_yr = 0;
}

}  // namespace gwflow_module
