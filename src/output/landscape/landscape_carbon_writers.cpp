// HRU carbon-flow tables (soil, residue, plant, soil-pool flows) by period, and the carbon status
// snapshots of every HRU and of the basin.
#include <algorithm>
#include <array>
#include <string_view>

#include "calibration/calibration_module.h"
#include "control/object_counts_module.h"
#include "control/run_needs_module.h"
#include "control/time_module.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/landscape/landscape_output_writers.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace lo = landscape_output_module;
namespace om = organic_mineral_mass_module;

namespace {

// Free-form lines: a blank, then the items separated by blanks.
constexpr std::string_view kCarbonLine = "(1x,i6,3(1x,i6),1x,i8,1x,i12,1x,a16,*(1x,g15.7))";
constexpr std::string_view kStatusLine = "(1x,i6,3(1x,i6),1x,i8,1x,i12,1x,a16,*(1x,g15.7))";
constexpr std::string_view kBasinStatusLine = "(1x,i6,1x,i6,a7,3(1x,g15.7))";

// The HRU's number and its object, read only when a line is written.
struct CarbonItems {
  int j;
  const objects_module::SPATIAL_OBJECT* ob;
};

template <class R>
void carbon_line(int unit, std::string_view fmt, const CarbonItems& it, const R& r) {
  if (!plat::unit_is_open(unit)) return;
  const auto& t = time_module::sim_time;
  const auto f = lo::fields(r);
  plat::FmtWriter w(unit, plat::format(fmt));
  w << t.jday << t.mon << t.day << t.yr << it.j << it.ob->gis_id << it.ob->name;
  w.items(f.data(), static_cast<int>(f.size()));
}

// The four records of one period to the text units base+p of the four tables, then, with csv
// output on, to their csv units.
void carbon_period_lines(int p, bool csv, const CarbonItems& it, const lo::HRU_SOILCARB_RECORD& soil,
                         const lo::HRU_RESCARB_RECORD& res, const lo::HRU_PLCARB_RECORD& pl,
                         const lo::HRU_SCF_RECORD& scf) {
  const int csv_off = csv ? 4 : -1;
  for (const int off : {0, csv_off}) {
    if (off < 0) break;
    const std::string_view fmt = off == 0 ? kCarbonLine : landscape_lines::csv_format;
    carbon_line(plat::HRU_SOILCARB_BASE + p + off, fmt, it, soil);
    carbon_line(plat::HRU_RESCARB_BASE + p + off, fmt, it, res);
    carbon_line(plat::HRU_PLCARB_BASE + p + off, fmt, it, pl);
    carbon_line(plat::HRU_SCF_BASE + p + off, fmt, it, scf);
  }
}

// Every carbon field is a period sum: the four records are added as one run of fields.
void add_into(lo::CARBON_PERIOD& to, const lo::CARBON_PERIOD& from) { landscape_lines::add_record_into(to, from); }

// Carbon of the profile's organic pools summed over its layers: the two humus pools that make
// the total with the microbes, and the reported pools.
struct ProfileCarbon {
  float total = 0.0f;
  std::array<float, 7> pools{};  // str, lig, meta, man, slow humus, passive humus, microbes
};
ProfileCarbon profile_carbon(int j) {
  ProfileCarbon pcb;
  if (!om::soil1.in_bounds(j)) return pcb;
  const auto& s = om::soil1(j);
  int nly = s.nly;
  if (soil_module::soil.in_bounds(j)) nly = std::min(nly, soil_module::soil(j).nly);
  auto c = [](const plat::Array1<om::ORGANIC_MASS>& a, int k) { return a.in_bounds(k) ? a(k).carbon : 0.0f; };
  float h1 = 0.0f, h2 = 0.0f;
  for (int k = 1; k <= nly; ++k) {
    h1 += c(s.hact, k);
    h2 += c(s.hsta, k);
    pcb.pools[0] += c(s.str, k);
    pcb.pools[1] += c(s.lig, k);
    pcb.pools[2] += c(s.meta, k);
    pcb.pools[3] += c(s.man, k);
    pcb.pools[4] += c(s.hs, k);
    pcb.pools[5] += c(s.hp, k);
    pcb.pools[6] += c(s.microb, k);
  }
  pcb.total = h1 + h2 + pcb.pools[6];
  return pcb;
}

void status_line(int unit, int j, const objects_module::SPATIAL_OBJECT& ob, const float* v, int n) {
  const auto& t = time_module::sim_time;
  // The text line, then the same items to the csv twin when one was opened beside the table:
  // the twin is headed with its table and would otherwise stay without a line.
  for (const int u : {unit, unit + plat::CARBON_STAT_CSV_OFFSET}) {
    if (!plat::unit_is_open(u)) continue;
    plat::FmtWriter w(u, plat::format(u == unit ? kStatusLine : landscape_lines::csv_format));
    w << t.jday << t.mon << t.day << t.yr << j << ob.gis_id << ob.name;
    w.items(v, n);
  }
}

}  // namespace

void write_hru_carbon_outputs(int j) {
  // The carbon sums feed the carbon tables alone: with every period of them off, nothing reads
  // them and the HRU's carbon is neither summed nor written. The daily pass decides this once for
  // every HRU of the day and calls the writer below only when they are kept.
  if (!run_needs_module::table_sums_kept(basin_module::basin_print_codes.hru_nb)) return;
  write_hru_carbon_outputs(j, landscape_lines::period_clock());
}

void write_hru_carbon_outputs(int j, const landscape_lines::PeriodClock& c) {
  const auto& sw = basin_module::basin_print_codes.hru_nb;
  // The HRUs' carbon sums exist from the first day a carbon writer runs, zero: a run whose carbon
  // tables print no period never holds them.
  if (!lo::hru_carb.allocated()) lo::hru_carb.allocate(1, std::max(0, object_counts_module::object_counts.hru));
  if (!lo::hru_carb.in_bounds(j)) return;
  const auto& oc = object_counts_module::object_counts;
  const int iob = oc.first_hru + j - 1;
  if (!objects_module::spatial_object.in_bounds(iob)) return;
  const auto* ob = &objects_module::spatial_object(iob);
  const auto& nd = nutrient_day_module::soil_c_loss;
  lo::CARBON_PERIOD day;
  if (nd.in_bounds(j)) day.soil = nd(j);
  if (nutrient_day_module::rsd_cflux.in_bounds(j)) day.res = nutrient_day_module::rsd_cflux(j);
  if (nutrient_day_module::pl_cflux.in_bounds(j)) day.pl = nutrient_day_module::pl_cflux(j);
  if (lo::hru_scf_d.in_bounds(j)) day.scf = lo::hru_scf_d(j);

  auto& s = lo::hru_carb(j);
  const CarbonItems it{j, ob};
  add_into(s.m, day);
  // Daily lines on every day the writers run, whatever the print window.
  if (basin_module::print_on(sw.d)) carbon_period_lines(landscape_lines::day, c.csv, it, day.soil, day.res, day.pl, day.scf);
  if (c.month_end) {
    add_into(s.y, s.m);
    if (basin_module::print_on(sw.m)) carbon_period_lines(landscape_lines::month, c.csv, it, s.m.soil, s.m.res, s.m.pl, s.m.scf);
    s.m = {};
  }
  if (c.year_end) {
    add_into(s.a, s.y);
    if (basin_module::print_on(sw.y)) carbon_period_lines(landscape_lines::year, c.csv, it, s.y.soil, s.y.res, s.y.pl, s.y.scf);
    s.y = {};
  }
  if (c.run_end && basin_module::print_on(sw.a)) {
    const float yrs = c.printed_years;
    s.a.soil = lo::rec_div(s.a.soil, yrs);
    s.a.res = lo::rec_div(s.a.res, yrs);
    s.a.pl = lo::rec_div(s.a.pl, yrs);
    s.a.scf = lo::rec_div(s.a.scf, yrs);
    carbon_period_lines(landscape_lines::average_annual, c.csv, it, s.a.soil, s.a.res, s.a.pl, s.a.scf);
    s.a = {};
  }
}

void write_carbon_status_outputs() {
  const auto& oc = object_counts_module::object_counts;
  std::array<float, 3> basin{};  // soil, plant, residue carbon
  for (int j = 1; j <= oc.hru; ++j) {
    const int iob = oc.first_hru + j - 1;
    if (!objects_module::spatial_object.in_bounds(iob)) continue;
    const auto& ob = objects_module::spatial_object(iob);
    if (om::pl_mass.in_bounds(j)) {
      const auto& p = om::pl_mass(j);
      const float v[6] = {p.tot_com.carbon,  p.ab_gr_com.carbon, p.leaf_com.carbon,
                          p.stem_com.carbon, p.seed_com.carbon,  p.root_com.carbon};
      status_line(plat::HRU_PLC_STAT_UNIT, j, ob, v, 6);
    }
    if (om::rsd1.in_bounds(j)) {
      const auto& r = om::rsd1(j);
      const float v[4] = {r.tot_com.carbon, r.meta.carbon, r.str.carbon, r.lig.carbon};
      status_line(plat::HRU_RESC_STAT_UNIT, j, ob, v, 4);
    }
    const auto pcb = profile_carbon(j);
    float v[8] = {pcb.total};
    for (int k = 0; k < 7; ++k) v[k + 1] = pcb.pools[static_cast<std::size_t>(k)];
    status_line(plat::HRU_SOILC_STAT_UNIT, j, ob, v, 8);
  }
  // The basin: every HRU element weighted by its basin share.
  namespace cal = calibration_module;
  for (int k = 1; k <= cal::lsu_elem_count && k <= cal::lsu_elements.ubound(); ++k) {
    const auto& e = cal::lsu_elements(k);
    const int h = e.obj_number;
    if (e.obj_type != "hru" || e.basin_frac <= 1.0e-12f || h < 1 || h > oc.hru) continue;
    const float f = e.basin_frac;
    basin[0] += f * profile_carbon(h).total;
    if (om::pl_mass.in_bounds(h)) basin[1] += f * om::pl_mass(h).tot_com.carbon;
    if (om::rsd1.in_bounds(h)) basin[2] += f * om::rsd1(h).tot_com.carbon;
  }
  if (plat::unit_is_open(plat::BASIN_CARBON_ALL_UNIT)) {
    const auto& t = time_module::sim_time;
    plat::FmtWriter w(plat::BASIN_CARBON_ALL_UNIT, plat::format(kBasinStatusLine));
    w << t.jday << t.yr << " basin ";
    w.items(basin.data(), 3);
  }
}
