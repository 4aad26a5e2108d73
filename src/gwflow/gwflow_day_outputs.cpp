#include "gwflow/gwflow_day_outputs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "control/basin_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_outputs.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/vk_channel_module.h"

using namespace gwflow_module;

namespace {

constexpr float kNotComputed = -9.99f;
constexpr const char* kObsRow = "(I8,I8,1000(F12.3))";

bool heat_on() { return gw_control.heat_flag == 1 && gw_heat.allocated(); }
bool solutes_on() { return gw_control.solute_flag == 1 && gw_control.n_solutes > 0 && gw_solute.allocated(); }

// The water slots summed by a HUC12 unit, in the column order of its files (the boundary term
// is not part of them).
constexpr int kHuc12Slots[15] = {RECH, GWET, GWSW, SWGW, SATX, SOIL, LATL, PPAG, PPEX, TILE, RESV, WETL, CANL, FPLN, PPDF};

}  // namespace

double gwflow_balance_error(double before, double terms, double after) {
  const double residual = after - (before + terms);
  const double scale = after != 0.0 ? after : before;
  if (scale == 0.0) return 0.0;
  return residual / scale * 100.0;
}

// ---- State grids at the listed output times ------------------------------------------------

void gwflow_state_grids_times() {
  auto& c = gw_control;
  const auto& t = time_module::sim_time;
  const int k = c.out_time_next;
  if (k < 1 || k > c.nout_times || t.yr != out_year(k) || t.jday != out_day(k)) return;
  plat::Array1<float>& v = grid_work;
  if (plat::unit_is_open(plat::GWFLOW_STATE_HEAD_UNIT)) {
    const int u = plat::GWFLOW_STATE_HEAD_UNIT;
    for (int i = 1; i <= c.ncell; ++i) v(i) = gw_cell(i).head;
    plat::wlist(u, "Groundwater Head for:", t.yr, t.jday);
    gwflow_setup::gwflow_write_grid(u, v, "F12.3", "F12.3");
    plat::write_line(u, "");
  }
  if (heat_on() && plat::unit_is_open(plat::GWFLOW_STATE_TEMP_UNIT)) {
    const int u = plat::GWFLOW_STATE_TEMP_UNIT;
    for (int i = 1; i <= c.ncell; ++i) v(i) = gw_heat(i).temp;
    plat::wlist(u, "Groundwater Temperature for:", t.yr, t.jday);
    gwflow_setup::gwflow_write_grid(u, v, "F12.3", "F12.3");
    plat::write_line(u, "");
  }
  if (solutes_on() && plat::unit_is_open(plat::GWFLOW_STATE_CONC_UNIT)) {
    const int u = plat::GWFLOW_STATE_CONC_UNIT;
    for (int s = 1; s <= c.n_solutes; ++s) {
      for (int i = 1; i <= c.ncell; ++i) v(i) = gw_solute(s, i).conc;
      plat::wlist(u, solute_name(s), "concentration for:", t.yr, t.jday);
      gwflow_setup::gwflow_write_grid(u, v, "E12.3", "F12.3");
      plat::write_line(u, "");
    }
  }
  c.out_time_next = k + 1;
}

// ---- Observation cells ---------------------------------------------------------------------

void gwflow_obs_day() {
  const auto& c = gw_control;
  const auto& t = time_module::sim_time;
  const bool qern = c.qern_found && obs_head_doy.allocated() && obs_head_sum.allocated();
  for (int k = 1; k <= c.nobs; ++k) {
    const int cell = obs_cell(k);
    if (cell < 1 || cell > c.ncell) continue;
    const auto& g = gw_cell(cell);
    obs_head_day(k) = g.head;
    if (heat_on() && obs_temp.allocated()) obs_temp(k) = gw_heat(cell).temp;
    if (solutes_on() && obs_conc.allocated()) {
      for (int s = 1; s <= c.n_solutes; ++s) obs_conc(k, s) = gw_solute(s, cell).conc;
    }
    if (qern) {
      if (t.jday >= 1 && t.jday <= obs_head_doy.extent(2)) {
        obs_head_doy(k, t.jday) = g.head;
        obs_sat_doy(k, t.jday) = g.head - g.bottom;
      }
      obs_head_sum(k) += g.head;
      obs_sat_sum(k) += g.head - g.bottom;
    }
  }
  if (qern) obs_days_yr += 1;

  if (plat::unit_is_open(plat::GWFLOW_STATE_OBS_HEAD_UNIT)) {
    plat::FmtWriter w(plat::GWFLOW_STATE_OBS_HEAD_UNIT, kObsRow);
    w << t.yr << t.jday;
    for (int k = 1; k <= c.nobs; ++k) w << obs_head_day(k);
  }
  if (heat_on() && obs_temp.allocated() && plat::unit_is_open(plat::GWFLOW_STATE_OBS_TEMP_UNIT)) {
    plat::FmtWriter w(plat::GWFLOW_STATE_OBS_TEMP_UNIT, kObsRow);
    w << t.yr << t.jday;
    for (int k = 1; k <= c.nobs; ++k) w << obs_temp(k);
  }
  if (solutes_on() && obs_conc.allocated() && plat::unit_is_open(plat::GWFLOW_STATE_OBS_CONC_UNIT)) {
    // Nitrate at every observation cell, then soluble phosphorus.
    plat::FmtWriter w(plat::GWFLOW_STATE_OBS_CONC_UNIT, kObsRow);
    w << t.yr << t.jday;
    for (int s = 1; s <= std::min(2, c.n_solutes); ++s) {
      for (int k = 1; k <= c.nobs; ++k) w << obs_conc(k, s);
    }
  }
}

// After all objects of the day: the channels run after the gwflow day in the command order, so
// only now does each observed channel hold its outflow of the day (m3/s, as its daily step leaves
// it). The day joins its month's sum only after the warm-up years, as in the channel tables: a
// warm-up month keeps a simulated flow of 0 and stays out of the fit. At a month end, or on the
// last day of a run that ends within a month, the month's mean over its simulated days is stored;
// on the last day the flow statistics follow.
void gwflow_obs_flow_day() {
  auto& c = gw_control;
  const auto& t = time_module::sim_time;
  if (!c.streamobs_found || c.nobs_chan < 1 || !obs_chan_flow_sum.allocated()) return;
  using vk_channel_module::ch_outflow_d;
  if (t.yr_count > basin_module::basin_print_codes.warmup_years) {
    for (int k = 1; k <= c.nobs_chan; ++k) {
      const int ch = obs_chan(k);
      if (ch_outflow_d.allocated() && ch >= ch_outflow_d.lbound() && ch <= ch_outflow_d.ubound()) {
        obs_chan_flow_sum(k) += static_cast<double>(ch_outflow_d(ch).flo);
      }
    }
    obs_chan_flow_days += 1;
  }
  if (t.end_mon == 1 || t.end_sim == 1) {
    const int m = c.obs_month;
    if (m >= 1 && m <= c.nmonth_sim) {
      const int days = obs_chan_flow_days;
      for (int k = 1; k <= c.nobs_chan; ++k) {
        sim_flow_mo(k, m) = days > 0 ? static_cast<float>(obs_chan_flow_sum(k) / days) : 0.0f;
      }
      sim_flow_counted(m) = days > 0 ? 1 : 0;
    }
    obs_chan_flow_sum.fill(0.0);
    obs_chan_flow_days = 0;
    c.obs_month += 1;
  }
  if (t.end_sim == 1) gwflow_flow_fit_stats();
}

// The year's means divide by the days simulated in the year, so a first year that starts after
// 1 January is not pulled towards 0.
void gwflow_obs_head_year() {
  const auto& c = gw_control;
  if (!c.qern_found || c.nobs < 1 || !obs_head_sum.allocated()) return;
  const int y = time_module::sim_time.yr_count;
  const double days = static_cast<double>(std::max(1, obs_days_yr));
  for (int k = 1; k <= c.nobs; ++k) {
    if (y >= 1 && y <= obs_head_yr.extent(2)) {
      obs_head_yr(k, y) = static_cast<float>(obs_head_sum(k) / days);
      obs_sat_yr(k, y) = static_cast<float>(obs_sat_sum(k) / days);
    }
    obs_head_sum(k) = 0.0;
    obs_sat_sum(k) = 0.0;
  }
  obs_days_yr = 0;
}

namespace {

// The observed head of an observation cell in a calendar year; -9.99 when missing or when the
// year lies outside the observed columns (1920 to 2020).
float observed_head(int k, int year) {
  const int col = year - 1919;
  if (col < 1 || col > obs_head_ann.extent(2)) return kNotComputed;
  return obs_head_ann(k, col);
}

struct HeadPeriod {
  float mae = kNotComputed, sat_mae = kNotComputed;
  int n = 0;
};

struct WellFit {
  float err = kNotComputed, sat_mae = kNotComputed;
  int n = 0;
};

// Yearly heads of years first..last against their observations: per observation cell (into
// `wells`, 1-based) and over all cells. A statistic whose divisor is 0 is -9.99.
HeadPeriod head_period(int first, int last, std::vector<WellFit>& wells) {
  const auto& c = gw_control;
  const int y0 = time_module::sim_time.yr_start;
  double sum_abs = 0.0, sum_sat = 0.0;
  int total = 0;
  for (int k = 1; k <= c.nobs; ++k) {
    double sum_d = 0.0, sat = 0.0;
    int n = 0;
    for (int y = first; y <= last; ++y) {
      const float obs = observed_head(k, y0 + y - 1);
      if (obs == kNotComputed) continue;
      const double d = static_cast<double>(obs) - obs_head_yr(k, y);
      sum_d += d;
      sat += obs_sat_yr(k, y);
      sum_abs += std::fabs(d);
      sum_sat += obs_sat_yr(k, y);
      ++n;
      ++total;
    }
    WellFit& w = wells[static_cast<std::size_t>(k)];
    w.n = n;
    if (n >= 1) {
      const double err = sum_d / n;
      w.err = static_cast<float>(err);
      w.sat_mae = err != 0.0 ? static_cast<float>(std::fabs(sat / n / err)) : kNotComputed;
    }
  }
  HeadPeriod p;
  p.n = total;
  if (total >= 1) {
    const double mae = sum_abs / total;
    p.mae = static_cast<float>(mae);
    p.sat_mae = mae != 0.0 ? static_cast<float>(sum_sat / total / mae) : kNotComputed;
  }
  return p;
}

void head_fit() {
  const auto& c = gw_control;
  const int u = plat::GWFLOW_STATE_OBS_QERN_UNIT;
  if (!plat::unit_is_open(u) || !obs_head_yr.allocated()) return;
  const auto& t = time_module::sim_time;
  const int nbyr = std::min(t.nbyr, obs_head_yr.extent(2));
  const bool split = c.fit_split != 0;
  const int cal_last = split ? std::min(c.calib_years, nbyr) : nbyr;
  std::vector<WellFit> cal(static_cast<std::size_t>(c.nobs) + 1), tst(static_cast<std::size_t>(c.nobs) + 1);
  const HeadPeriod pc = head_period(1, cal_last, cal);
  const HeadPeriod pt = split ? head_period(cal_last + 1, nbyr, tst) : HeadPeriod{};
  if (split) {
    plat::wlist(u, "MAE_calib,MAE_test,SAT/MAE_calib,SAT_MAE_test,#calib,#test");
    {
      plat::FmtWriter w(u, "(F12.3,F12.3,F12.3,F12.3,I8,I8)");
      w << pc.mae << pt.mae << pc.sat_mae << pt.sat_mae << pc.n << pt.n;
    }
    plat::write_line(u, "");
    plat::wlist(u, "MAE (m), SAT/MAE per well, #Meas per well");
    plat::wlist(u, "Observed values - Simulated values");
    for (int k = 1; k <= c.nobs; ++k) {
      const auto& a = cal[static_cast<std::size_t>(k)];
      const auto& b = tst[static_cast<std::size_t>(k)];
      plat::FmtWriter w(u, "(F20.1,F12.3,F12.3,F12.3,F12.3,I8,I8)");
      w << obs_well_id(k) << a.err << b.err << a.sat_mae << b.sat_mae << a.n << b.n;
    }
  } else {
    plat::wlist(u, "MAE (m), SAT/MAE, #Meas");
    plat::wlist(u, pc.mae, pc.sat_mae, pc.n);
    plat::write_line(u, "");
    plat::wlist(u, "MAE (m), SAT/MAE, #Meas per well");
    plat::wlist(u, "Observed values - Simulated values");
    for (int k = 1; k <= c.nobs; ++k) {
      const auto& a = cal[static_cast<std::size_t>(k)];
      plat::FmtWriter w(u, "(F20.1,F12.3,F12.3,I8)");
      w << obs_well_id(k) << a.err << a.sat_mae << a.n;
    }
  }
  plat::write_line(u, "");
  // The heading names the six columns each line holds: the cell is one column (the position
  // number on a structured grid), not a row and a column.
  plat::wlist(u, "Year, Well, Cell, Obs, Sim, SatThick");
  for (int k = 1; k <= c.nobs; ++k) {
    for (int y = 1; y <= nbyr; ++y) {
      const int year = t.yr_start + y - 1;
      plat::FmtWriter w(u, "(I8,F20.1,I8,F12.3,F12.3,F12.3)");
      // The cell as the input names it, not its active-cell number, so a well is found where it was given.
      w << year << obs_well_id(k) << obs_cell_given(k) << observed_head(k, year) << obs_head_yr(k, y) << obs_sat_yr(k, y);
    }
  }
}

struct FlowFit {
  int n = 0;
  float nse = kNotComputed, nse1 = kNotComputed, nnse = kNotComputed, pbias = kNotComputed, kge = kNotComputed;
};

// The fit of one channel over months first..last: only months with a positive observed flow that
// lie after the warm-up years count; with 30 or fewer, or wherever a divisor is 0, a statistic
// stays -9.99. Sums are four-byte reals.
FlowFit flow_period(int k, int first, int last) {
  FlowFit f;
  auto counted = [&](int m) { return obs_flow_mo(k, m) > 0.0f && sim_flow_counted(m) == 1; };
  float so = 0.0f, ss = 0.0f;
  for (int m = first; m <= last; ++m) {
    if (!counted(m)) continue;
    so += obs_flow_mo(k, m);
    ss += sim_flow_mo(k, m);
    ++f.n;
  }
  if (f.n <= 30) return f;
  const float n = static_cast<float>(f.n);
  const float om = so / n, sm = ss / n;
  float sq_err = 0.0f, abs_err = 0.0f, sq_o = 0.0f, abs_o = 0.0f, sq_s = 0.0f, cross = 0.0f, diff = 0.0f;
  for (int m = first; m <= last; ++m) {
    if (!counted(m)) continue;
    const float o = obs_flow_mo(k, m), s = sim_flow_mo(k, m);
    sq_err += (o - s) * (o - s);
    abs_err += std::fabs(o - s);
    sq_o += (o - om) * (o - om);
    abs_o += std::fabs(o - om);
    sq_s += (s - sm) * (s - sm);
    cross += (o - om) * (s - sm);
    diff += o - s;
  }
  if (sq_o != 0.0f) {
    f.nse = 1.0f - sq_err / sq_o;
    f.nnse = 1.0f / (2.0f - f.nse);
  }
  if (abs_o != 0.0f) f.nse1 = 1.0f - abs_err / abs_o;
  if (so != 0.0f) f.pbias = 100.0f * diff / so;
  // The correlation and the variability ratio need both series to vary.
  if (sq_o != 0.0f && sq_s != 0.0f && om != 0.0f) {
    const float r = cross / (std::sqrt(sq_o) * std::sqrt(sq_s));
    const float alpha = std::sqrt(sq_s / n) / std::sqrt(sq_o / n);
    const float beta = sm / om;
    f.kge = 1.0f - std::sqrt((r - 1.0f) * (r - 1.0f) + (alpha - 1.0f) * (alpha - 1.0f) + (beta - 1.0f) * (beta - 1.0f));
  }
  return f;
}

}  // namespace

void gwflow_flow_fit_stats() {
  auto& c = gw_control;
  if (!c.streamobs_found || c.nobs_chan < 1) return;
  const int u = plat::GWFLOW_STATE_OBS_FLOW_UNIT;
  if (!plat::unit_is_open(u) || !sim_flow_counted.allocated()) return;
  const bool split = c.fit_split != 0;
  const int cal_last = split ? std::min(12 * c.calib_years, c.nmonth_sim) : c.nmonth_sim;
  plat::wlist(u, split ? "Statistics for specified channels (calib/testing)" : "Statistics for specified channels");
  plat::wlist(u, "Channel, count, NSE, NSE1, NNSE, PBIAS, KGE");
  auto row = [&](int k, const FlowFit& f) {
    plat::FmtWriter w(u, "(I8,I8,1000(E12.3))");
    w << obs_chan(k) << f.n << f.nse << f.nse1 << f.nnse << f.pbias << f.kge;
  };
  for (int k = 1; k <= c.nobs_chan; ++k) {
    row(k, flow_period(k, 1, cal_last));
    if (split) row(k, flow_period(k, cal_last + 1, c.nmonth_sim));
  }
  plat::write_line(u, "");
  plat::wlist(u, "Monthly values for each specified channel");
  for (int k = 1; k <= c.nobs_chan; ++k) {
    plat::wlist(u, "Channel:", obs_chan(k));
    plat::wlist(u, "Month     Observed     Simulated");
    for (int m = 1; m <= c.nmonth_sim; ++m) {
      plat::FmtWriter w(u, "(I8,1000(F12.3))");
      w << m << obs_flow_mo(k, m) << sim_flow_mo(k, m);
    }
    plat::write_line(u, "");
  }
  c.obs_month = 1;
}

void gwflow_fit_stats() {
  const auto& c = gw_control;
  if (c.qern_found && c.nobs >= 1) head_fit();
}

// ---- Cell groups and HUC12 units -----------------------------------------------------------

void gwflow_group_balance_day() {
  const auto& c = gw_control;
  const auto& t = time_module::sim_time;
  if (c.group_flag != 1) return;
  for (int n = 1; n <= std::min(c.ngroup, group_cell.groups()); ++n) {
    double vbef = 0.0, vaft = 0.0, depth = 0.0, sum[16] = {};
    const int listed = group_cell.ncon(n);
    for (int k = 1; k <= listed; ++k) {
      const int cell = group_cell(n, k);
      const auto& g = gw_cell(cell);
      if (g.status != 1) continue;
      vbef += g.vbef;
      vaft += g.vaft;
      for (int s = 0; s < 16; ++s) sum[s] += gw_terms_day(cell)(s);
      depth += g.elev - g.head;
    }
    double terms = 0.0;
    for (int s = 0; s < 16; ++s) terms += s == PPDF ? 0.0 : sum[s];
    const double error = gwflow_balance_error(vbef, terms, vaft);
    const double wtdepth = listed > 0 ? depth / listed : 0.0;
    const int u = plat::GWFLOW_GROUP_BASE + n;
    if (!plat::unit_is_open(u)) continue;
    plat::FmtWriter w(u, "(I8,I8,F10.3,E16.7,E16.7,1000(E13.4))");
    w << t.yr << t.jday << c.ts << vbef << vaft;
    for (int s : {RECH, GWET, GWSW, SWGW, SATX, SOIL, LATL, BNDR, PPAG, PPEX, TILE, RESV, WETL, CANL, FPLN}) w << sum[s];
    w << error << wtdepth << sum[PPDF];
  }
}

void gwflow_huc12_day() {
  const auto& c = gw_control;
  if (!c.huc12_flag || !huc12_mo.allocated()) return;
  const int nunit = std::min(huc12_cell.groups(), huc12_mo.extent(2));
  for (int u = 1; u <= nunit; ++u) {
    for (int k = 1; k <= huc12_cell.ncon(u); ++k) {
      const int cell = huc12_cell(u, k);
      if (gw_cell(cell).status != 1) continue;
      const auto& d = gw_terms_day(cell);
      for (int j = 0; j < 15; ++j) {
        huc12_mo(j + 1, u) += d(kHuc12Slots[j]);
        huc12_tot(j + 1, u) += d(kHuc12Slots[j]);
      }
    }
  }
}

void gwflow_huc12_month() {
  const auto& c = gw_control;
  const auto& t = time_module::sim_time;
  if (!c.huc12_flag || !huc12_mo.allocated() || t.end_mon != 1) return;
  const int unit = plat::GWFLOW_BALANCE_HUC12_MON_UNIT;
  if (plat::unit_is_open(unit)) {
    for (int u = 1; u <= huc12_mo.extent(2); ++u) {
      plat::FmtWriter w(unit, "(3X,I8,2X,I8,7X,F15.1,50(E13.4))");
      w << t.yr << t.mon << (huc12_code.allocated() && u <= huc12_code.ubound() ? huc12_code(u) : 0.0);
      for (int j = 1; j <= 15; ++j) w << huc12_mo(j, u);
    }
  }
  huc12_mo.fill(0.0f);
}

void gwflow_huc12_total() {
  const auto& c = gw_control;
  if (!c.huc12_flag || !huc12_tot.allocated()) return;
  const int unit = plat::GWFLOW_BALANCE_HUC12_UNIT;
  if (!plat::unit_is_open(unit)) return;
  for (int u = 1; u <= huc12_tot.extent(2); ++u) {
    plat::FmtWriter w(unit, "(F15.1,50(E13.4))");
    w << (huc12_code.allocated() && u <= huc12_code.ubound() ? huc12_code(u) : 0.0);
    for (int j = 1; j <= 15; ++j) w << huc12_tot(j, u);
  }
}
