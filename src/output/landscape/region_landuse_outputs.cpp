// Land-use tables of the landscape calibration regions: for each region (a landscape unit's
// HRUs) and each land use among its HRUs, day, month and year records of the four landscape
// families, and interval records summed from the yearly totals and written as averages when an
// interval of the average-annual year list ends. No step of the day calls this writer and no
// file is opened on its units; it writes only to units that are open.
#include "output/landscape/region_landuse_outputs.h"

#include <algorithm>
#include <vector>

#include "calibration/calibration_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/landuse_db.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/landscape/landscape_output_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace lo = landscape_output_module;
namespace cal = calibration_module;

namespace {

constexpr std::string_view kRegionLine[4] = {
    "(4i6,a16,a16,44f12.3)", "(4i6,a16,a16,20f12.3)", "(4i6,a16,a16,13f12.3)", "(4i6,a16,a16,26f12.3)"};

int landuse_count() { return std::max(0, db_module::lum.allocated() ? db_module::lum.ubound() : 0); }

// The region's HRUs: the HRU elements of the landscape unit of the same number.
void region_setup(int r, lo::REGION_LANDUSE& g) {
  const auto& oc = object_counts_module::object_counts;
  const int nlu = landuse_count();
  std::vector<int> hrus;
  if (cal::lsu_units.in_bounds(r)) {
    const auto& u = cal::lsu_units(r);
    g.name = u.name;
    g.area = u.area;
    for (int i = 1; i <= u.element_count; ++i) {
      const int k = u.elements(i);
      if (!cal::lsu_elements.in_bounds(k)) continue;
      const auto& e = cal::lsu_elements(k);
      if (e.obj_type == "hru" && e.obj_number >= 1 && e.obj_number <= oc.hru && hru_module::hru.in_bounds(e.obj_number))
        hrus.push_back(e.obj_number);
    }
  }
  g.hrus.allocate(1, static_cast<int>(hrus.size()));
  for (std::size_t i = 0; i < hrus.size(); ++i) g.hrus(static_cast<int>(i) + 1) = hrus[i];
  // Land uses present, in ascending number (markers over every land-use number).
  std::vector<char> marker(static_cast<std::size_t>(nlu) + 1, 0);
  for (int h : hrus) {
    const int lu = hru_module::hru(h).land_use_mgt;
    if (lu >= 1 && lu <= nlu) marker[static_cast<std::size_t>(lu)] = 1;
  }
  std::vector<int> lums;
  for (int lu = 1; lu <= nlu; ++lu)
    if (marker[static_cast<std::size_t>(lu)]) lums.push_back(lu);
  const int n = static_cast<int>(lums.size());
  g.lum.allocate(1, n);
  g.lu_area.allocate(1, n, 0.0f);
  g.rec.allocate(1, n);
  for (int p = 1; p <= n; ++p) g.lum(p) = lums[static_cast<std::size_t>(p - 1)];
  for (int h : hrus)
    for (int p = 1; p <= n; ++p)
      if (hru_module::hru(h).land_use_mgt == g.lum(p)) g.lu_area(p) += hru_module::hru(h).area_ha;
  if (!g.lu_area_int.allocated() || g.lu_area_int.ubound() != nlu) {
    g.lu_area_int.allocate(1, nlu, 0.0f);
    g.rec_int.allocate(1, nlu);
  }
  g.months = 0;
}

// The land use's day records: the area-weighted mean of its HRUs' day records.
void region_day(lo::REGION_LANDUSE& g, int p) {
  auto& d = g.rec(p).d;
  d = {};
  const float a = g.lu_area(p);
  if (a <= 0.0f) return;
  for (int i = 1; i <= g.hrus.ubound(); ++i) {
    const int h = g.hrus(i);
    if (hru_module::hru(h).land_use_mgt != g.lum(p) || !lo::hru_out.in_bounds(h)) continue;
    const float f = hru_module::hru(h).area_ha / a;
    const auto& e = lo::hru_out(h).d;
    d.wb = lo::lswb_rec_add(d.wb, lo::lswb_rec_mul(e.wb, f));
    d.nb = lo::lsnb_rec_add(d.nb, lo::lsnb_rec_mul(e.nb, f));
    d.ls = lo::lsls_rec_add(d.ls, lo::lsls_rec_mul(e.ls, f));
    d.pw = lo::lspw_rec_add(d.pw, lo::lspw_rec_mul(e.pw, f));
  }
}

template <class R>
void region_line(int unit, int family, bool csv, const lo::REGION_LANDUSE& g, int lu, float area, const R& r) {
  const auto f = lo::fields(r);
  const auto date = landscape_lines::today();
  const plat::Chr<40> lu_name = db_module::lum.in_bounds(lu) ? db_module::lum(lu).plant_com : plat::Chr<40>("");
  for (const int u : {unit, unit + 1}) {
    if (u == unit + 1 && !csv) break;
    if (!plat::unit_is_open(u)) continue;
    const std::string_view fmt = u == unit ? kRegionLine[family] : landscape_lines::csv_format;
    plat::FmtWriter w(u, plat::format(fmt));
    w << date[0] << date[1] << date[2] << date[3] << g.name;
    if (u == unit) w << lu_name.view().substr(0, 16);
    else w << lu_name;
    w << area;
    w.items(f.data(), static_cast<int>(f.size()));
  }
}

void period_lines(const lo::LANDSCAPE_PERIOD& r, int base, int which, const landscape_lines::PeriodClock& c,
                  const lo::REGION_LANDUSE& g, int lu, float area) {
  const auto& pc = basin_module::basin_print_codes;
  const basin_module::PRINT_PERIOD_SWITCHES* rows[4] = {&pc.hru_wb, &pc.hru_nb, &pc.hru_ls, &pc.hru_pw};
  auto on = [&](int fam) {
    const auto& s = *rows[fam];
    const plat::Chr<1>* sw[4] = {&s.d, &s.m, &s.y, &s.a};
    return basin_module::print_on(*sw[which]);
  };
  if (on(0)) region_line(base + 0, 0, c.csv, g, lu, area, r.wb);
  if (on(1)) region_line(base + 2, 1, c.csv, g, lu, area, r.nb);
  if (on(2)) region_line(base + 4, 2, c.csv, g, lu, area, r.ls);
  if (on(3)) region_line(base + 6, 3, c.csv, g, lu, area, r.pw);
}

// The water-balance states that the region tables average: cn, sw_ave and sw_300.
void divide_wb_states(lo::LANDSCAPE_WB_RECORD& wb, float x) {
  wb.cn /= x;
  wb.sw_ave /= x;
  wb.sw_300 /= x;
}

bool interval_ends_today() {
  const auto& t = time_module::sim_time;
  const auto& pc = basin_module::basin_print_codes;
  if (t.end_yr != 1) return false;
  for (int i = 1; i <= pc.aa_year_count && i <= pc.aa_years.ubound(); ++i)
    if (pc.aa_years(i) == t.yr) return true;
  return false;
}

}  // namespace

void write_region_landuse_outputs() {
  const auto& t = time_module::sim_time;
  const int nreg = std::max(0, cal::lsu_count);
  if (!lo::region_lu.allocated() || lo::region_lu.ubound() != nreg) {
    lo::region_lu.allocate(1, nreg);
    for (int r = 1; r <= nreg; ++r) region_setup(r, lo::region_lu(r));
  } else if (t.jday == 1) {
    // Land uses may have changed: the lists and areas are made anew each year.
    for (int r = 1; r <= nreg; ++r) region_setup(r, lo::region_lu(r));
  }
  const auto c = landscape_lines::period_clock();
  const bool interval_end = interval_ends_today();
  const int base = plat::REGION_LU_BASE, ibase = plat::REGION_LU_INTERVAL_BASE;
  for (int r = 1; r <= nreg; ++r) {
    auto& g = lo::region_lu(r);
    if (c.month_end) g.months += 1;
    for (int p = 1; p <= g.lum.ubound(); ++p) {
      region_day(g, p);
      auto& s = g.rec(p);
      s.m.wb = lo::lswb_rec_add(s.m.wb, s.d.wb);
      s.m.nb = lo::lsnb_rec_add(s.m.nb, s.d.nb);
      s.m.ls = lo::lsls_rec_add(s.m.ls, s.d.ls);
      s.m.pw = lo::lspw_rec_add(s.m.pw, s.d.pw);
      if (c.daily_due) period_lines(s.d, base, 0, c, g, g.lum(p), g.lu_area(p));
      if (c.month_end) {
        s.m.pw = lo::lspw_rec_div_state(s.m.pw, c.month_days);
        divide_wb_states(s.m.wb, c.month_days);
        s.y.wb = lo::lswb_rec_add(s.y.wb, s.m.wb);
        s.y.nb = lo::lsnb_rec_add(s.y.nb, s.m.nb);
        s.y.ls = lo::lsls_rec_add(s.y.ls, s.m.ls);
        s.y.pw = lo::lspw_rec_add(s.y.pw, s.m.pw);
        period_lines(s.m, base, 1, c, g, g.lum(p), g.lu_area(p));
        s.m = {};
      }
      if (c.year_end) {
        // The year's states are the mean of its monthly means, over the months summed.
        const float months = static_cast<float>(std::max(1, g.months));
        s.y.pw = lo::lspw_rec_div_state(s.y.pw, months);
        divide_wb_states(s.y.wb, months);
        const float a = g.lu_area(p);
        const int lu = g.lum(p);
        if (a > 0.0f && g.lu_area_int.in_bounds(lu)) {
          g.lu_area_int(lu) += a;
          // Year totals into the interval sums: depths (mm) over the land use's area become m3,
          // kg/ha become kg, and yields and stresses are weighted by the land use's share.
          auto& in = g.rec_int(lu);
          in.wb = lo::lswb_rec_add(in.wb, lo::lswb_rec_div_flux(s.y.wb, 1.0f / (10.0f * a)));
          in.nb = lo::lsnb_rec_add(in.nb, lo::lsnb_rec_mul(s.y.nb, a));
          in.ls = lo::lsls_rec_add(in.ls, lo::lsls_rec_mul(s.y.ls, a));
          if (g.area > 0.0f) in.pw = lo::lspw_rec_add(in.pw, lo::lspw_rec_div_flux(s.y.pw, g.area / a));
        }
        period_lines(s.y, base, 2, c, g, lu, a);
        s.y = {};
      }
    }
    if (c.year_end) {
      g.months = 0;
      g.interval_years += 1;
    }
    if (!interval_end) continue;
    // Interval averages per year of every land use that had an area in the interval, in
    // ascending land-use number, with its area summed over the interval.
    const float years = static_cast<float>(std::max(1, g.interval_years));
    for (int lu = 1; lu <= g.lu_area_int.ubound(); ++lu) {
      if (g.lu_area_int(lu) <= 1.0e-6f) continue;
      auto& in = g.rec_int(lu);
      lo::LANDSCAPE_PERIOD avg;
      avg.wb = lo::lswb_rec_div_flux(in.wb, years);
      avg.nb = lo::lsnb_rec_div(in.nb, years);
      avg.ls = lo::lsls_rec_div(in.ls, years);
      avg.pw = lo::lspw_rec_div_flux(in.pw, years);
      period_lines(avg, ibase, 3, c, g, lu, g.lu_area_int(lu) / years);
      in = {};
    }
    g.lu_area_int.fill(0.0f);
    g.interval_years = 0;
  }
}
