// The gwflow day's balances and grid outputs: the watershed water, heat and solute balances of
// the day, the year and the whole run, the tile-drain cell groups, and the month and year grids.
#include "gwflow/gwflow_day_internal.h"

#include <algorithm>
#include <cmath>

#include "control/time_module.h"
#include "gwflow/gwflow_day_outputs.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_outputs.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

using namespace gwflow_day;

// ---- Balances ------------------------------------------------------------------------------

namespace {

// Row layout of the daily tables: two integers, a real, two values in E16.7, then up to 1000
// values in E13.4, so a row can gain columns without a new format.
constexpr const char* kDayRow = "(I8,I8,F10.3,E16.7,E16.7,1000(E13.4))";
// One integer key (the year, or the HRU number in the pumping tables) followed by values in E13.4.
constexpr const char* kYearRow = "(I8,50(E13.4))";


// `terms` is the signed sum of the day's exchanges, with water, heat or mass leaving the cells
// counted negative, so inflows and outflows go in as one number.
double balance_error(double before, double terms, double after) {
  return gwflow_balance_error(before, terms, after);
}

// Counts cells with status 1, the same test that the sums below apply, so that the averages divide
// by exactly the cells that were added up.
int active_count() {
  int n = 0;
  for (int i = 1; i <= gw_control.ncell; ++i) n += gw_cell(i).status == 1 ? 1 : 0;
  return n;
}

}  // namespace

namespace gwflow_day {

// Sets wt_depth_avg and temp_avg, which balance_day prints as the last state columns of its water
// and heat rows. Run it first on a given day, or those rows carry the averages of an earlier call.
void day_averages() {
  const int n = active_count();
  double depth = 0.0, temp = 0.0;
  for (int i = 1; i <= gw_control.ncell; ++i) {
    const auto& c = gw_cell(i);
    if (c.status != 1) continue;
    // Depth is ground elevation minus head, so a cell whose head stands above the ground adds a
    // negative depth and lowers the average.
    depth += c.elev - c.head;
    if (heat_on()) temp += gw_heat(i).temp;
  }
  // With no active cell the average is reported as 0 instead of dividing by zero.
  wt_depth_avg = n > 0 ? static_cast<float>(depth / n) : 0.0f;
  temp_avg = (n > 0 && heat_on()) ? static_cast<float>(temp / n) : 0.0f;
}

// Closes the day: stores each active cell's end-of-day state, sums the cells, writes the daily
// rows if asked and adds the day to the year and whole-run sums. It reads the day's term tables
// without clearing them, so every exchange of the day must be filed before the call. The sums grow
// even when daily printing is off, because the yearly and average rows are built from them.
void balance_day() {
  const auto& ctl = gw_control;
  const auto& t = time_module::sim_time;
  for (int i = 1; i <= ctl.ncell; ++i) {
    auto& c = gw_cell(i);
    if (c.status != 1) continue;
    // Stored water is the saturated thickness times area times specific yield. With head 12 m,
    // bottom 2 m, area 10000 m2 and yield 0.2 this gives 20000 m3. The heat line below uses this
    // volume, so it has to be computed first.
    c.vaft = (c.head - c.bottom) * c.area * c.sy;
    if (heat_on()) gw_heat(i).heat_aft = rho_c * gw_heat(i).temp * c.vaft;
    if (solutes_on()) {
      for (int s = 1; s <= ctl.n_solutes; ++s) gw_solute(s, i).mass_aft = gw_solute(s, i).mass;
    }
  }
  gwflow_huc12_day();
  gwflow_group_balance_day();
  // Turns m3 into mm over the watershed, whose area is held in hectares. For 100 ha the factor is
  // 1000 / 1000000 = 0.001, so 500 m3 becomes 0.5 mm.
  const double to_mm = 1000.0 / (static_cast<double>(ctl.watershed_area) * 10000.0);
  // Water.
  double vbef = 0.0, vaft = 0.0, sum[16] = {};
  for (int i = 1; i <= ctl.ncell; ++i) {
    const auto& c = gw_cell(i);
    if (c.status != 1) continue;
    vbef += c.vbef;
    vaft += c.vaft;
    // Sums by slot number here; the order of the output columns is applied only when the row is
    // written.
    for (int k = 0; k < 16; ++k) sum[k] += gw_terms_day(i)(k);
  }
  double terms = 0.0;
  // PPDF is pumping demand that was not satisfied. That water never left a cell, so counting it
  // would produce a false balance error; it is still summed and printed as its own column.
  for (int k = 0; k < 16; ++k) terms += k == PPDF ? 0.0 : sum[k];
  const double error = balance_error(vbef, terms, vaft);
  // Fraction of the active cells counted in satx_count, left at 0 when the grid has no active
  // cell.
  const double satfr = ctl.nactive > 0 ? static_cast<double>(ctl.satx_count) / ctl.nactive : 0.0;
  // Columns in file order: rech gwet gwsw swgw satx soil latl bndr ppag ppex tile resv wetl canl fpln, then ppdf.
  const int order[15] = {RECH, GWET, GWSW, SWGW, SATX, SOIL, LATL, BNDR, PPAG, PPEX, TILE, RESV, WETL, CANL, FPLN};
  if (ctl.print_day == 1) {
    plat::FmtWriter w(plat::GWFLOW_BALANCE_GW_DAY_UNIT, kDayRow);
    w << t.yr << t.jday << ctl.ts << vbef * to_mm << vaft * to_mm;
    for (int k : order) w << sum[k] * to_mm;
    w << error << satfr << static_cast<double>(wt_depth_avg) << sum[PPDF] * to_mm;
  }
  // Element 0 of the water sums is the change in storage, elements 1 to 15 follow `order` and
  // element 16 is PPDF. Those 17 values are what balance_yr and balance_aa print, so a change to
  // `order` moves their columns too.
  const float dvol = static_cast<float>((vaft - vbef) * to_mm);
  gw_bal_yr[0] += dvol;
  gw_bal_aa[0] += dvol;
  for (int k = 0; k < 15; ++k) {
    gw_bal_yr[k + 1] += static_cast<float>(sum[order[k]] * to_mm);
    gw_bal_aa[k + 1] += static_cast<float>(sum[order[k]] * to_mm);
  }
  gw_bal_yr[16] += static_cast<float>(sum[PPDF] * to_mm);
  gw_bal_aa[16] += static_cast<float>(sum[PPDF] * to_mm);

  // Heat, in MJ; columns rech .. bndr are slots 0 .. 8, then ppag ppex tile resv wetl canl fpln.
  if (heat_on()) {
    // Here all 16 slots belong to the balance; heat has no counterpart of the unsatisfied pumping,
    // so nothing is left out of hterms.
    double hbef = 0.0, haft = 0.0, hs[16] = {};
    for (int i = 1; i <= ctl.ncell; ++i) {
      if (gw_cell(i).status != 1) continue;
      hbef += gw_heat(i).heat_bef;
      haft += gw_heat(i).heat_aft;
      for (int k = 0; k < 16; ++k) hs[k] += heat_terms_day(i)(k);
    }
    double hterms = 0.0;
    for (double v : hs) hterms += v;
    const double herr = balance_error(hbef, hterms, haft);
    // Only the last two entries are swapped: slot 15 is canal heat and slot 14 floodplain heat,
    // and the columns put the canal first. The year grids use the same slot numbers.
    const int horder[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14};
    if (ctl.print_day == 1) {
      plat::FmtWriter w(plat::GWFLOW_BALANCE_HEAT_DAY_UNIT, kDayRow);
      w << t.yr << t.jday << ctl.ts << hbef / 1e6 << haft / 1e6;
      for (int k : horder) w << hs[k] / 1e6;
      w << herr << static_cast<double>(temp_avg);
    }
    heat_bal_yr[0] += static_cast<float>((haft - hbef) / 1e6);
    heat_bal_aa[0] += static_cast<float>((haft - hbef) / 1e6);
    for (int k = 0; k < 16; ++k) {
      heat_bal_yr[k + 1] += static_cast<float>(hs[horder[k]] / 1e6);
      heat_bal_aa[k + 1] += static_cast<float>(hs[horder[k]] / 1e6);
    }
  }

  // Solutes, in kg; columns rech gwsw swgw satx soil advn disp rcti rcto minl sorb ppag ppex tile resv wetl canl fpln.
  if (solutes_on()) {
    const int sorder[18] = {S_RECH, S_GWSW, S_SWGW, S_SATX, S_SOIL, S_ADVN, S_DISP, S_RCTI, S_RCTO,
                            S_MINL, S_SORB, S_PPAG, S_PPEX, S_TILE, S_RESV, S_WETL, S_CANL, S_FPLN};
    for (int s = 1; s <= ctl.n_solutes; ++s) {
      // Masses are held in grams per cell and divided by 1000 as they are added, so everything
      // from here to the sums is in kg.
      float mbef = 0.0f, maft = 0.0f, ms[18] = {};
      for (int i = 1; i <= ctl.ncell; ++i) {
        if (gw_cell(i).status != 1) continue;
        mbef += gw_solute(s, i).mass_bef / 1000.0f;
        maft += gw_solute(s, i).mass_aft / 1000.0f;
        for (int k = 0; k < 18; ++k) ms[k] += sol_terms_day(s, i)(k) / 1000.0f;
      }
      // The sorption sum changes sign before it is printed and added to the year and run sums. The
      // balance below skips this slot, so the flip cannot affect merr.
      ms[S_SORB] = -ms[S_SORB];
      float mterms = 0.0f;
      for (int k = 0; k < 18; ++k) mterms += k == S_SORB ? 0.0f : ms[k];
      const double merr = balance_error(mbef, mterms, maft);
      if (ctl.print_day == 1) {
        // Each solute has its own daily file, at the base unit number plus its index; the yearly
        // and average files follow the same scheme.
        plat::FmtWriter w(plat::GWFLOW_SOLUTE_DAY_BASE + s, kDayRow);
        w << t.yr << t.jday << ctl.ts << mbef << maft;
        for (int k : sorder) w << ms[k];
        w << merr;
      }
      // Column 1 is the change in stored mass and columns 2 to 19 are the 18 terms in `sorder`,
      // hence the k + 2 below.
      solute_bal_yr(1, s) += maft - mbef;
      solute_bal_aa(1, s) += maft - mbef;
      for (int k = 0; k < 18; ++k) {
        solute_bal_yr(k + 2, s) += ms[sorder[k]];
        solute_bal_aa(k + 2, s) += ms[sorder[k]];
      }
    }
  }
}

// Prints the year's sums and then zeroes them. The zeroing stays outside the print test: without
// it, a run with yearly printing off would carry one year into the next.
void balance_yr() {
  const auto& ctl = gw_control;
  const int yr = time_module::sim_time.yr;
  if (ctl.print_yr == 1) {
    plat::FmtWriter w(plat::GWFLOW_BALANCE_GW_YR_UNIT, kYearRow);
    w << yr;
    w.items(gw_bal_yr.data(), 17);
  }
  gw_bal_yr = {};
  if (heat_on()) {
    if (ctl.print_yr == 1) {
      plat::FmtWriter w(plat::GWFLOW_BALANCE_HEAT_YR_UNIT, kYearRow);
      w << yr;
      w.items(heat_bal_yr.data(), 17);
    }
    heat_bal_yr = {};
  }
  if (solutes_on()) {
    for (int s = 1; s <= ctl.n_solutes; ++s) {
      if (ctl.print_yr == 1) {
        plat::FmtWriter w(plat::GWFLOW_SOLUTE_YR_BASE + s, kYearRow);
        w << yr;
        for (int k = 1; k <= 19; ++k) w << solute_bal_yr(k, s);
      }
      // Cleared one solute and column at a time, after the row has been written from the same
      // values.
      for (int k = 1; k <= 19; ++k) solute_bal_yr(k, s) = 0.0f;
    }
  }
}

// Whole-run sums turned into yearly averages over the simulated years; the change in storage stays
// the whole-run sum.
void balance_aa() {
  // The division happens in place, so this may run only once, after the last day has been added; a
  // second call would divide the averages again.
  const auto& ctl = gw_control;
  const int yr = time_module::sim_time.yr;
  // At least one year, so the divisor is never zero. A sum of 300 mm over 3 years comes out as 100
  // mm per year.
  const float n = static_cast<float>(std::max(1, time_module::sim_time.nbyr));
  for (int k = 1; k < 17; ++k) gw_bal_aa[k] /= n;
  if (ctl.print_aa == 1) {
    plat::FmtWriter w(plat::GWFLOW_BALANCE_GW_AA_UNIT, kYearRow);
    w << yr;
    w.items(gw_bal_aa.data(), 17);
  }
  if (heat_on()) {
    for (int k = 1; k < 17; ++k) heat_bal_aa[k] /= n;
    if (ctl.print_aa == 1) {
      plat::FmtWriter w(plat::GWFLOW_BALANCE_HEAT_AA_UNIT, kYearRow);
      w << yr;
      w.items(heat_bal_aa.data(), 17);
    }
  }
  if (solutes_on()) {
    for (int s = 1; s <= ctl.n_solutes; ++s) {
      // Starts at column 2 because column 1 holds the change in storage; in the water and heat
      // arrays that is element 0, so their loops start at 1.
      for (int k = 2; k <= 19; ++k) solute_bal_aa(k, s) /= n;
      if (ctl.print_aa == 1) {
        plat::FmtWriter w(plat::GWFLOW_SOLUTE_AA_BASE + s, kYearRow);
        w << yr;
        for (int k = 1; k <= 19; ++k) w << solute_bal_aa(k, s);
      }
    }
  }
  // Written to the record only if some recharge found no active cell. That water is in no cell's
  // terms, so the balance rows above cannot show it.
  if (rech_unplaced_total > 0.0) {
    plat::wlist(plat::GWFLOW_RECORD_UNIT, "recharge that reached no active cell over the run (m3):",
                rech_unplaced_total);
  }
}

// The day's outflow of each tile-drain cell group and the concentration of its water, one row of
// "gwflow_tile_cell_groups".
void tile_groups() {
  const auto& ctl = gw_control;
  // The group count is held to the smallest of the configured number, 50 and the groups in the
  // link table, so g stays within all three.
  const int ngroup = std::min({ctl.ntile_group, 50, tile_group_cell.groups()});
  // At most two solutes are followed per group. With fewer, the unused entries of `mass` stay 0
  // and the concentration columns are still written.
  const int nsol = solutes_on() ? std::min(2, ctl.n_solutes) : 0;
  for (int g = 1; g <= ngroup; ++g) {
    double vol = 0.0;
    double mass[2] = {};
    for (int k = 1; k <= tile_group_cell.ncon(g); ++k) {
      const int cell = tile_group_cell(g, k);
      // Links to a cell number outside the grid are skipped, since they would index past the term
      // tables.
      if (cell < 1 || cell > ctl.ncell) continue;
      vol += gw_terms_day(cell)(TILE);
      for (int s = 0; s < nsol; ++s) mass[s] += sol_terms_day(s + 1, cell)(S_TILE);
    }
    // The drain term is negative for water leaving the cells, so the sign is turned to report
    // outflow as positive, and m3 per day becomes m3 per second: -8640 m3 gives 0.1.
    tile_group_flow[g - 1] = static_cast<float>(-vol / 86400.0);
    for (int s = 0; s < 2; ++s) {
      tile_group_mass[s][g - 1] = static_cast<float>(mass[s]);
      // Grams per day over the group's flow in cubic metres per second: negative when solute
      // leaves through the drains.
      const float flow = tile_group_flow[g - 1];
      // A group that did not flow reports 0 instead of dividing by zero.
      tile_group_conc[s][g - 1] = flow != 0.0f ? tile_group_mass[s][g - 1] / flow : 0.0f;
    }
  }
  plat::FmtWriter w(plat::GWFLOW_TILE_GROUPS_UNIT, kDayRow);
  w << time_module::sim_time.jday << time_module::sim_time.yr;
  for (int g = 0; g < ngroup; ++g) w << tile_group_flow[g];
  if (solutes_on()) {
    for (int s = 0; s < 2; ++s) {
      for (int g = 0; g < ngroup; ++g) w << tile_group_conc[s][g];
    }
  }
}

}  // namespace gwflow_day

namespace {

// ---- Grid outputs --------------------------------------------------------------------------
// Month and year averages divide by the days actually added to the sums, so a run that starts or
// ends inside a period reports true averages.

struct FluxGrid {
  // Output unit; a negative number marks a row that writes no grid and makes flux_grids_yr file
  // the HRU pumping instead.
  int unit;
  int kind;  // 0 water, 1 heat, 2 solute mass
  // Index into the term table chosen by `kind`. The same number means different terms in different
  // kinds: slot 9 is irrigation pumping for heat, while water and solutes use their named
  // constants.
  int slot;
  const char* title;
  int flag;  // option that must be on: 0 none, else the index below
};

enum Flag { F_NONE = 0, F_SATX, F_SOIL, F_TILE, F_PPEX, F_RESV, F_WETL, F_CANL, F_FPLN };

// Decides whether the process behind a grid is switched on. An option that is off only suppresses
// the grid; the callers clear the sums regardless.
bool flag_on(int f) {
  const auto& c = gw_control;
  switch (f) {
    case F_SATX: return c.satx_flag == 1;
    case F_SOIL: return c.soil_flag == 1;
    case F_TILE: return c.tile_flag == 1;
    // This option and the ones below count as on for odd values: 1 and 3 pass, 0 and 2 do not.
    case F_PPEX: return c.pumpex_flag % 2 == 1;
    case F_RESV: return c.resv_flag % 2 == 1;
    case F_WETL: return c.wetl_flag % 2 == 1;
    case F_CANL: return c.canl_flag % 2 == 1;
    case F_FPLN: return c.fpln_flag % 2 == 1;
    // F_NONE lands here, so rows without an option are always allowed; so would a new flag that
    // was not given a case.
    default: return true;
  }
}

constexpr int kH = plat::GWFLOW_HEAT_BASE;
constexpr int kY = plat::GWFLOW_FLUX_YR_BASE;
// Rows are written in this order, but the unit offsets do not follow it: saturation excess is kY +
// 4 and soil transfer kY + 3. Heat slots are plain numbers, so they must be kept in step with the
// heat term table by hand.
const FluxGrid kYearGrids[] = {
    {kY + 0, 0, RECH, "Recharge (m3/day) for year:", F_NONE},
    {kH + 0, 1, 0, "Recharge heat (MJ/day) for year:", F_NONE},
    {plat::GWFLOW_MASS_RECH_UNIT, 2, S_RECH, "recharge flux for year (kg/day):", F_NONE},
    {kY + 1, 0, GWET, "Groundwater ET (m3/day) for year:", F_NONE},
    {kH + 1, 1, 1, "Groundwater ET heat flux (MJ/day) for year:", F_NONE},
    {kY + 2, 0, GWSW, "Groundwater-channel Exchange Rates (m3/day) for year:", F_NONE},
    {kH + 2, 1, 2, "Groundwater-channel heat exchange (MJ/day) for year:", F_NONE},
    {plat::GWFLOW_MASS_GWSW_UNIT, 2, S_GWSW, "gw-channel flux for year (kg/day):", F_NONE},
    {kY + 4, 0, SATX, "Saturation Excess flow rates (m3/day) for:", F_SATX},
    {kH + 3, 1, 4, "Saturation Excess flow heat flux (MJ/day) for:", F_SATX},
    {plat::GWFLOW_MASS_SATX_UNIT, 2, S_SATX, "sat. excess flux for year (kg/day):", F_SATX},
    {kY + 3, 0, SOIL, "Groundwater --> Soil Transfer rates (m3/day) for:", F_SOIL},
    {kH + 4, 1, 5, "Groundwater --> Soil Transfer heat flux (MJ/day) for:", F_SOIL},
    {plat::GWFLOW_MASS_SOIL_UNIT, 2, S_SOIL, "gw-->soil flux for year (kg/day):", F_SOIL},
    {plat::GWFLOW_FLUX_LATL_UNIT, 0, LATL, "Lateral flow for year:", F_NONE},
    {kY + 7, 0, TILE, "Tile Drain Outflow rates (m3/day) for:", F_TILE},
    {kH + 5, 1, 11, "Tile Drain Outflow heat flux (MJ/day) for:", F_TILE},
    {plat::GWFLOW_MASS_TILE_UNIT, 2, S_TILE, "tile drain flux for year (kg/day):", F_TILE},
    {kY + 5, 0, PPAG, "Pumping rates (m3/day) for year:", F_NONE},
    {kH + 6, 1, 9, "Irrigation pumping heat flux (MJ/day) for year:", F_NONE},
    {plat::GWFLOW_MASS_PPAG_UNIT, 2, S_PPAG, "ag pumping flux for year (kg/day):", F_NONE},
    {-1, 0, 0, "", F_NONE},  // the HRU pumping of the year is filed here
    {plat::GWFLOW_FLUX_PPAG_DEFICIENT_UNIT, 0, PPDF, "Pumping rates (m3/day) not satisfied for year:", F_NONE},
    {kY + 6, 0, PPEX, "Pumping rates (m3/day) for year:", F_PPEX},
    {kH + 7, 1, 10, "Pumping heat fluxes (MJ/day) for year:", F_PPEX},
    {plat::GWFLOW_MASS_PPEX_UNIT, 2, S_PPEX, "ex pumping flux for year (kg/day):", F_PPEX},
    {kY + 8, 0, RESV, "Groundwater-Reservoir Exchange rates (m3/day) for:", F_RESV},
    {kH + 8, 1, 12, "Groundwater-Reservoir heat flux (MJ/day) for:", F_RESV},
    {plat::GWFLOW_MASS_RESV_UNIT, 2, S_RESV, "gw-reservoir flux for year (kg/day):", F_RESV},
    {kY + 9, 0, WETL, "Groundwater outflow rates (m3/day) to wetlands for:", F_WETL},
    {kH + 9, 1, 13, "Groundwater heat flux (MJ/day) to wetlands for:", F_WETL},
    {plat::GWFLOW_MASS_WETL_UNIT, 2, S_WETL, "gw-wetland flux for year (kg/day):", F_WETL},
    {kY + 11, 0, CANL, "Groundwater-Canal Exchange rates (m3/day) for:", F_CANL},
    {kH + 11, 1, 15, "Groundwater-Canal heat flux (MJ/day) for:", F_CANL},
    {plat::GWFLOW_MASS_CANL_UNIT, 2, S_CANL, "gw-canal flux for year (kg/day):", F_CANL},
    {kY + 10, 0, FPLN, "Groundwater-Floodplain Exchange rates (m3/day) for:", F_FPLN},
    {kH + 10, 1, 14, "Groundwater-Floodplain heat flux (MJ/day) for:", F_FPLN},
    {plat::GWFLOW_MASS_FPLN_UNIT, 2, S_FPLN, "gw-floodplain flux for year (kg/day):", F_FPLN},
    {plat::GWFLOW_MASS_RCTI_UNIT, 2, S_RCTI, "chem. reaction flux for year (kg/day):", F_NONE},
    {plat::GWFLOW_MASS_RCTO_UNIT, 2, S_RCTO, "chem. reaction flux for year (kg/day):", F_NONE},
    {plat::GWFLOW_MASS_MINL_UNIT, 2, S_MINL, "mineral dissolved mass for year (kg/day):", F_NONE},
    {plat::GWFLOW_MASS_SORB_UNIT, 2, S_SORB, "sorption flux for year (kg/day):", F_NONE},
};

constexpr int kM = plat::GWFLOW_FLUX_MO_BASE;
// Water grids only. flux_grids_mo does not look at `kind` and always reads the water terms, so a
// heat or solute row added here would print water values under its title.
const FluxGrid kMonthGrids[] = {
    {kM + 0, 0, RECH, "Recharge rates (m3/day) for month:", F_NONE},
    {kM + 1, 0, GWET, "Groundwater ET rates (m3/day) for month:", F_NONE},
    {kM + 2, 0, GWSW, "Groundwater-channel Exchange rates (m3/day) for month:", F_NONE},
    {kM + 4, 0, SATX, "Saturation excess flow rates (m3/day) for month:", F_SATX},
    {kM + 3, 0, SOIL, "Groundwater-->Soil Transfer rates (m3/day) for month:", F_SOIL},
    {kM + 7, 0, TILE, "Tile Drain Outflow rates (m3/day) for month:", F_TILE},
    {kM + 5, 0, PPAG, "Pumping rates (m3/day) for month:", F_NONE},
    {kM + 6, 0, PPEX, "Pumping rates (m3/day) for month:", F_PPEX},
    {kM + 8, 0, RESV, "Groundwater-Reservoir Exchange rates (m3/day) for month:", F_RESV},
    {kM + 9, 0, WETL, "Groundwater outflow rates (m3/day) to wetlands for month:", F_WETL},
    {kM + 10, 0, FPLN, "Groundwater-floodplain exchange rates (m3/day) for month:", F_FPLN},
    {kM + 11, 0, CANL, "Groundwater-Canal Exchange rates (m3/day) for month:", F_CANL},
};

// The block of one value per cell, with the work array of cell values.
void grid_block(int unit, const plat::Array1<float>& v, const char* structured) {
  gwflow_setup::gwflow_write_grid(unit, v, structured, "E12.3");
}

}  // namespace

namespace gwflow_day {

// Writes the average head, temperature and concentration of the month or year and restarts their
// sums. It uses the day counters without resetting them, and the flux grids divide by the same
// counters, so a reset has to wait until both have run.
void state_grids(bool month) {
  const auto& c = gw_control;
  const auto& t = time_module::sim_time;
  // At least 1, so a call before any day was added gives zeros from empty sums rather than a
  // division by zero.
  const float days = static_cast<float>(std::max(1, month ? days_mo : days_yr));
  // One work array shared by all the grids: each block must be written before the next quantity is
  // loaded into it.
  plat::Array1<float>& v = grid_work;
  auto title = [&](int unit) {
    if (month) {
      plat::wlist(unit, t.yr, t.mon);
    } else {
      plat::wlist(unit, t.yr);
    }
  };
  const int hu = month ? plat::GWFLOW_STATE_HEAD_MO_UNIT : plat::GWFLOW_STATE_HEAD_YR_UNIT;
  for (int i = 1; i <= c.ncell; ++i) {
    // A reference, so that the average is taken and the cell's own sum cleared in one pass. This
    // happens even when the file is closed; otherwise the next period would include this one.
    float& sum = month ? gw_cell(i).head_sum_mo : gw_cell(i).head_sum_yr;
    v(i) = sum / days;
    sum = 0.0f;
  }
  if (plat::unit_is_open(hu)) {
    title(hu);
    grid_block(hu, v, "F12.3");
    plat::write_line(hu, "");
  }
  if (heat_on()) {
    const int tu = month ? plat::GWFLOW_STATE_TEMP_MO_UNIT : plat::GWFLOW_STATE_TEMP_YR_UNIT;
    for (int i = 1; i <= c.ncell; ++i) {
      float& sum = month ? gw_heat(i).temp_sum_mo : gw_heat(i).temp_sum_yr;
      v(i) = sum / days;
      sum = 0.0f;
    }
    if (plat::unit_is_open(tu)) {
      title(tu);
      grid_block(tu, v, "F12.3");
      plat::write_line(tu, "");
    }
  }
  if (solutes_on()) {
    const int cu = month ? plat::GWFLOW_STATE_CONC_MO_UNIT : plat::GWFLOW_STATE_CONC_YR_UNIT;
    // The loop over solutes runs with the file open or not, because it also clears the
    // concentration sums.
    const bool open = plat::unit_is_open(cu);
    if (open) title(cu);
    for (int s = 1; s <= c.n_solutes; ++s) {
      for (int i = 1; i <= c.ncell; ++i) {
        float& sum = month ? gw_solute(s, i).conc_sum_mo : gw_solute(s, i).conc_sum_yr;
        v(i) = sum / days;
        sum = 0.0f;
      }
      if (open) {
        plat::wlist(cu, solute_name(s));
        grid_block(cu, v, "E12.3");
      }
    }
    if (open) plat::write_line(cu, "");
  }
}

// Files the month's pumping of each HRU, writes the monthly water grids and then clears the
// monthly sums.
void flux_grids_mo() {
  const auto& c = gw_control;
  const auto& t = time_module::sim_time;
  if (hru_pump_mo.allocated()) {
    // Months are numbered through the whole run: March of the second year is 3 + 12 * 1 = column
    // 15. A column outside the table is not stored, but the HRU sums are still cleared.
    const int col = t.mon + 12 * (t.yr_count - 1);
    const bool table = hru_pump_by_month.allocated() && col >= 1 && col <= hru_pump_by_month.extent(2);
    for (int h = hru_pump_mo.lbound(); h <= hru_pump_mo.ubound(); ++h) {
      if (table && h <= hru_pump_by_month.extent(1)) hru_pump_by_month(h, col) = hru_pump_mo(h);
      hru_pump_mo(h) = 0.0f;
    }
  }
  const float days = static_cast<float>(std::max(1, days_mo));
  plat::Array1<float>& v = grid_work;
  for (const auto& g : kMonthGrids) {
    for (int i = 1; i <= c.ncell; ++i) v(i) = gw_terms_mo(i)(g.slot) / days;
    if (flag_on(g.flag) && plat::unit_is_open(g.unit)) {
      plat::wlist(g.unit, g.title, t.yr, t.mon);
      grid_block(g.unit, v, "E12.3");
      plat::write_line(g.unit, "");
    }
  }
  // Cleared only after the last grid, since every row of the table reads a different slot of the
  // same cell terms.
  for (int i = 1; i <= c.ncell; ++i) gw_terms_mo(i) = {};
}

// Works through the year table by kind, turning sums into daily averages. Skipped rows lose
// nothing but their output, as the clearing is done once at the end for all cells.
void flux_grids_yr() {
  const auto& c = gw_control;
  const auto& t = time_module::sim_time;
  const float days = static_cast<float>(std::max(1, days_yr));
  plat::Array1<float>& v = grid_work;
  for (const auto& g : kYearGrids) {
    if (g.unit < 0) {
      if (hru_pump_yr.allocated()) {
        const int y = t.yr_count;
        const bool table = hru_pump_by_year.allocated() && y >= 1 && y <= hru_pump_by_year.extent(2);
        for (int h = hru_pump_yr.lbound(); h <= hru_pump_yr.ubound(); ++h) {
          // An HRU beyond the table's extent is not stored, yet its sum is cleared on the next
          // line so that the new year starts at zero.
          if (table && h <= hru_pump_by_year.extent(1)) hru_pump_by_year(h, y) = hru_pump_yr(h);
          hru_pump_yr(h) = 0.0f;
        }
      }
      continue;
    }
    if (!flag_on(g.flag) || !plat::unit_is_open(g.unit)) continue;
    if (g.kind == 0) {
      for (int i = 1; i <= c.ncell; ++i) v(i) = gw_terms_yr(i)(g.slot) / days;
      plat::wlist(g.unit, g.title, t.yr);
      grid_block(g.unit, v, "E12.3");
      plat::write_line(g.unit, "");
    } else if (g.kind == 1 && heat_on()) {
      // Heat sums are in joules: 3.65e8 J over 365 days becomes 1 MJ/day. The branch is skipped
      // when heat is off, as are the solute rows when no solutes are simulated.
      for (int i = 1; i <= c.ncell; ++i) v(i) = heat_terms_yr(i)(g.slot) / 1000000.0f / days;
      plat::wlist(g.unit, g.title, t.yr);
      grid_block(g.unit, v, "E12.3");
      plat::write_line(g.unit, "");
    } else if (g.kind == 2 && solutes_on()) {
      // All solutes share the file of the process, one titled grid after another, unlike the
      // balance tables with their file per solute.
      for (int s = 1; s <= c.n_solutes; ++s) {
        for (int i = 1; i <= c.ncell; ++i) v(i) = sol_terms_yr(s, i)(g.slot) / 1000.0f / days;
        plat::wlist(g.unit, solute_name(s), g.title, t.yr);
        grid_block(g.unit, v, "E12.3");
        plat::write_line(g.unit, "");
      }
    }
  }
  for (int i = 1; i <= c.ncell; ++i) {
    gw_terms_yr(i) = {};
    if (heat_on()) heat_terms_yr(i) = {};
    if (solutes_on()) {
      for (int s = 1; s <= c.n_solutes; ++s) sol_terms_yr(s, i) = {};
    }
  }
}

// Prints one row per HRU with a column for each month or year of the run, so it belongs after the
// last flux_grids_mo and flux_grids_yr have filled the tables. Nothing is written unless both
// tables exist.
void hru_pump_tables_write() {
  if (!hru_pump_by_month.allocated() || !hru_pump_by_year.allocated()) return;
  const bool mo = plat::unit_is_open(plat::GWFLOW_PUMPING_HRU_MO_UNIT);
  const bool yr = plat::unit_is_open(plat::GWFLOW_PUMPING_HRU_YR_UNIT);
  // The monthly table sets the HRU range for both files, so the yearly table must cover the same
  // HRUs.
  for (int h = 1; h <= hru_pump_by_month.extent(1); ++h) {
    if (mo) {
      plat::FmtWriter w(plat::GWFLOW_PUMPING_HRU_MO_UNIT, kYearRow);
      w << h;
      for (int k = 1; k <= hru_pump_by_month.extent(2); ++k) w << hru_pump_by_month(h, k);
    }
    if (yr) {
      plat::FmtWriter w(plat::GWFLOW_PUMPING_HRU_YR_UNIT, kYearRow);
      w << h;
      for (int k = 1; k <= hru_pump_by_year.extent(2); ++k) w << hru_pump_by_year(h, k);
    }
  }
}

}  // namespace gwflow_day
